/*
 * Supplies the names behind the piece and sound buttons and runs those buttons. Piece names are
 * gathered once, when the dialog opens, while sound names are read afresh at each press. Either
 * way the chosen name itself is stored in the member, so positions in these lists need not match
 * those in the source arrays.
 */
#include "builder/equipedit/capability_dialog.h"

#include <cfloat>
#include <climits>

#include "common/app_services.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"

namespace qor {

std::vector<std::string> SinglePieceNames(const CPieceArray* pieces) {
  std::vector<std::string> names;
  if (!pieces) return names;
  for (const auto& piece : *pieces) {
    if (piece && !piece->IsPieceList()) names.push_back(piece->GetPieceName());
  }
  return names;
}

std::vector<std::string> PieceListCellNames(const CPieceArray* pieces) {
  std::vector<std::string> names;
  if (!pieces) return names;
  for (const auto& piece : *pieces) {
    if (piece && piece->IsPieceList()) piece->AppendCellNames(names);
  }
  return names;
}

std::vector<std::string> VehicleSoundNames() {
  std::vector<std::string> names;
  if (const CSoundManager* sounds = GetSoundManager()) {
    for (const auto& sound : sounds->GetVehicleSounds())
      names.push_back(sound ? sound->GetName() : std::string());
  }
  return names;
}

void CapabilityDialog::OnInitDialog() { m_pieceNames = GatherPieceNames(); }

void CapabilityDialog::ChoosePiece(std::string& member) {
  // Typed values have to reach the members first: UpdateData(false) below rewrites the controls
  // from the members and would otherwise discard them.
  if (!UpdateData(true)) return;
  const int chosen = App().Choose("Choose a Piece from the List", m_pieceNames, -1);
  // Covers a negative answer as well as an empty name list.
  if (chosen < 0 || chosen >= static_cast<int>(m_pieceNames.size())) return;
  member = m_pieceNames[static_cast<size_t>(chosen)];
  UpdateData(false);
}

void CapabilityDialog::ChooseSound(std::string& member) {
  if (!UpdateData(true)) return;
  const std::vector<std::string> sounds = VehicleSoundNames();
  if (sounds.empty()) return;
  const int chosen = App().Choose("Choose a sound from the List", sounds, -1);
  if (chosen < 0 || chosen >= static_cast<int>(sounds.size())) return;
  member = sounds[static_cast<size_t>(chosen)];
  UpdateData(false);
}

// The full int range, so the limits refuse no int value.
void AnyInt(DataExchange& dx, int id, int& value) { dx.Int(id, value, INT_MIN, INT_MAX); }

// The lower limit is -FLT_MAX because FLT_MIN is the smallest positive normal float, not the most
// negative one.
void AnyFloat(DataExchange& dx, int id, float& value) { dx.Float(id, value, -FLT_MAX, FLT_MAX); }

}  // namespace qor
