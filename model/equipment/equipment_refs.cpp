#include "model/equipment/equipment_refs.h"

#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"

namespace qor {

bool IsSoundDefined(int listCode, const std::string& name) {
  const CSoundManager* sounds = GetSoundManager();
  return sounds != nullptr && sounds->FindSound(listCode, name) >= 0;
}

bool IsPieceCellDefined(const CPieceArray* pieces, const std::string& name) {
  return pieces != nullptr && pieces->FindNamedPiece(true, name) >= 0;
}

}  // namespace qor
