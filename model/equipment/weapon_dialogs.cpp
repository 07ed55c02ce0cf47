/*
 * Moves values between weapons or their attributes and the builder's entry dialogs, and supplies
 * the name lists and choosers these use. The weapon dialog works on its own copy: SetFrom fills
 * it, the buttons change it, WriteTo puts it into a weapon. A button that sets a value first reads
 * the controls with UpdateData(true), then runs a chooser, then shows the result with
 * UpdateData(false); failure of either of the first two ends the command. Attributes are addressed
 * by display name, because the rows shown are sorted differently from the array.
 */
#include "model/equipment/weapon_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cfloat>

#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon.h"

namespace qor {

// Sorts without regard to case but returns the names as written. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
std::vector<std::string> SortedRows(std::vector<std::string> names) {
  auto lower = [](const std::string& s) {
    std::string l = s;
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  };
  // Stable, so names that differ only in case keep the order they came in.
  std::stable_sort(names.begin(), names.end(),
                   [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  return names;
}

// The inverse of MunitionBitOf for the single bits 1 to 512: 8 gives 3. No bit, or several at once
// such as 6, gives 0, the same answer as bit 1.
int MunitionIndexOf(int bit) {
  for (int i = 0; i < 10; ++i) {
    if (bit == (1 << i)) return i;
  }
  return 0;
}

// Index 3 gives 8; an index outside 0..9 gives 0, no munition at all.
int MunitionBitOf(int index) { return index >= 0 && index <= 9 ? 1 << index : 0; }

// Without a database or a piece list the result is empty, so callers need no check of their own.
std::vector<std::string> SinglePieceNames(const CQorDatabase* database) {
  std::vector<std::string> names;
  const CPieceArray* pieces = database ? database->GetPieceList() : nullptr;
  if (pieces == nullptr) return names;
  for (const auto& piece : *pieces) {
    if (piece && !piece->IsPieceList()) names.push_back(piece->GetPieceName());
  }
  return names;
}

// Unlike SinglePieceNames, a piece here adds its cell names rather than its own name.
std::vector<std::string> PieceListFrameNames(const CQorDatabase* database) {
  std::vector<std::string> names;
  // Only a loaded piece list offers its frames.
  const CPieceArray* pieces = database && database->ArePiecesLoaded() ? database->GetPieceList() : nullptr;
  if (pieces == nullptr) return names;
  for (const auto& piece : *pieces) {
    if (piece) piece->AppendCellNames(names);
  }
  return names;
}

// `value` is both the number first shown and the answer; on Cancel it keeps what the caller passed
// in.
bool AskNumber(const std::string& prompt, int& value, int minimum, int maximum) {
  CEnterNumberDialog dialog;
  dialog.m_prompt = prompt;
  dialog.m_value = value;
  dialog.m_minimum = minimum;
  dialog.m_maximum = maximum;
  if (!App().RunDialog(dialog)) return false;
  value = dialog.m_value;
  return true;
}

}  // namespace qor

namespace {

// Values stored as 16 bits: "any integer" is any the file can hold.
constexpr int kShortMin = -32768;
// Matches the 16 bits that CArchive::Short stores.
constexpr int kShortMax = 32767;

// The list chooser over `names` with the piece prompt; true with the name
// chosen.
bool ChoosePiece(const std::vector<std::string>& names, std::string& chosen) {
  // `chosen` is written only for a valid row, so a cancelled chooser leaves the caller's text
  // alone.
  const int row = qor::App().Choose("Choose a Piece from the List", names, -1);
  if (row < 0 || row >= static_cast<int>(names.size())) return false;
  chosen = names[static_cast<size_t>(row)];
  return true;
}

// The application's sound chooser over the kind's list; false without one.
bool ChooseSoundOf(int kind, std::string& chosen) {
  CSoundManager* sounds = qor::GetSoundManager();
  return sounds != nullptr && sounds->ChooseSound(kind, chosen);
}

}  // namespace

// --- Weapon Data ---------------------------------------------------------------

CWeaponDataDialog::CWeaponDataDialog(CQorDatabase* database)
    : m_database(database), m_pieceNames(qor::SinglePieceNames(database)) {}

// Copies the weapon's fields and attributes into the dialog; nothing done there reaches the weapon
// before WriteTo.
void CWeaponDataDialog::SetFrom(const CWeapon& weapon) {
  m_name = weapon.m_name;
  m_penetration = weapon.m_penetration;
  m_magnification = weapon.m_magnification;
  m_range = weapon.m_range;
  m_firingSound = weapon.m_firingSound;
  m_roundsPerFire = weapon.m_roundsPerFire;
  m_timeToFire = weapon.m_timeToFire;
  m_roundsToReload = weapon.m_roundsToReload;
  m_timeToReload = weapon.m_timeToReload;
  m_flashGraphic = weapon.m_flashGraphic;
  // A deep copy whose elements are then moved over, because the array owns its attributes and
  // sharing them would let dialog edits change the weapon directly.
  CWeaponCapArray copy(weapon.m_capabilities);
  m_capabilities.Elements() = std::move(copy.Elements());
}

// Copies the attributes again instead of handing them over, so the dialog stays complete and can
// be written more than once.
void CWeaponDataDialog::WriteTo(CWeapon& weapon) const {
  weapon.SetName(m_name);
  weapon.m_penetration = m_penetration;
  weapon.m_magnification = m_magnification;
  weapon.m_range = m_range;
  weapon.m_firingSound = m_firingSound;
  weapon.m_roundsPerFire = m_roundsPerFire;
  weapon.m_timeToFire = m_timeToFire;
  weapon.m_roundsToReload = m_roundsToReload;
  weapon.m_timeToReload = m_timeToReload;
  weapon.m_flashGraphic = m_flashGraphic;
  CWeaponCapArray copy(m_capabilities);
  weapon.m_capabilities.Elements() = std::move(copy.Elements());
}

void CWeaponDataDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name, 32);
  dx.Int(kPenetration, m_penetration, 0, 100);
  dx.Int(kMagnification, m_magnification, 0, 100);
  dx.Int(kRange, m_range, 0, 9999);
  dx.Text(kFiringSound, m_firingSound);
  dx.Int(kRoundsPerFire, m_roundsPerFire, 0, 9999);
  dx.Int(kTimeToFire, m_timeToFire, 0, 9999);
  // The two reload fields go down to -1, where the other numbers stop at 0.
  dx.Int(kRoundsToReload, m_roundsToReload, -1, 9999);
  dx.Int(kTimeToReload, m_timeToReload, -1, 9999);
  dx.Text(kFlashGraphic, m_flashGraphic);
}

void CWeaponDataDialog::OnInitDialog() { FillRows(); }

// Must run after any change to the set of attributes: m_rows is a sorted snapshot, and an old
// selection could point at another name or past the end.
void CWeaponDataDialog::FillRows() {
  std::vector<std::string> names;
  m_capabilities.GetAttributeNames(&names);
  m_rows = qor::SortedRows(std::move(names));
  m_selectedRow = -1;
}

// The text must match exactly, case included; when it is not found the earlier selection stays.
bool CWeaponDataDialog::SelectRowText(const std::string& text) {
  auto at = std::find(m_rows.begin(), m_rows.end(), text);
  if (at == m_rows.end()) return false;
  m_selectedRow = static_cast<int>(at - m_rows.begin());
  return true;
}

bool CWeaponDataDialog::PressButton(int id) {
  switch (id) {
    case kChangeSound: {
      // Typed text is read in first; otherwise UpdateData(false) below would overwrite it with the
      // old member values.
      if (!UpdateData(true)) return false;
      std::string chosen;
      if (!ChooseSoundOf(CSoundManager::kWeaponList, chosen)) return false;
      m_firingSound = chosen;
      UpdateData(false);
      return true;
    }
    case kChooseFlash: {
      if (!UpdateData(true)) return false;
      std::string chosen;
      if (!ChoosePiece(m_pieceNames, chosen)) return false;
      m_flashGraphic = chosen;
      UpdateData(false);
      return true;
    }
    case kAdd:
      // The new attribute joins the dialog's own array, and the refill drops the selection.
      if (!UpdateData(true) || !m_capabilities.AddAttribute()) return false;
      FillRows();
      return true;
    case kEdit:
      // The list is not refilled: an edit changes no attribute's name.
      if (!UpdateData(true) || m_selectedRow < 0) return false;
      // The row number is no index into the array: Time Of Flight stored before ADA is shown after
      // it. The name finds the attribute instead.
      return m_capabilities.EditAttribute(m_rows[static_cast<size_t>(m_selectedRow)]);
    case kDelete: {
      // Delete reads no field.
      if (m_selectedRow < 0) return false;
      const bool deleted = m_capabilities.DeleteAttribute(m_rows[static_cast<size_t>(m_selectedRow)]);
      // Refilled even when the deletion was declined, so the selection is gone in both cases.
      FillRows();
      return deleted;
    }
    default: return false;
  }
}

// --- Time Of Flight ------------------------------------------------------------

void CTimeOfFlightDialog::DoDataExchange(qor::DataExchange& dx) {
  // The colour is shown, not typed: its texts are written whichever way.
  SetControlText(kRed, std::to_string(m_red));
  SetControlText(kGreen, std::to_string(m_green));
  SetControlText(kBlue, std::to_string(m_blue));
  dx.Int(kRoundLength, m_roundLength, 0, 99);
  dx.Check(kSeeking, m_seeking);
  dx.Int(kSpeed, m_speed, 0, 9999);
}

bool CTimeOfFlightDialog::PressButton(int id) {
  if (id != kColors || !UpdateData(true)) return false;
  // Packs the colour with red in the lowest byte: 255, 128, 0 becomes 0x0080FF. The masks keep an
  // out-of-range part from spilling into its neighbour.
  uint32_t colour = static_cast<uint32_t>(m_red & 0xFF) | (static_cast<uint32_t>(m_green & 0xFF) << 8) |
                    (static_cast<uint32_t>(m_blue & 0xFF) << 16);
  if (!qor::App().ChooseColor(colour)) return false;
  m_red = static_cast<int>(colour & 0xFF);
  m_green = static_cast<int>((colour >> 8) & 0xFF);
  m_blue = static_cast<int>((colour >> 16) & 0xFF);
  // Runs the exchange again, which rewrites the three colour texts from the new members.
  UpdateData(false);
  return true;
}

// --- Burst Radius ---------------------------------------------------------------

void CBurstRadiusDialog::OnInitDialog() {
  m_pieceNames = qor::PieceListFrameNames(m_database);
  // The radio buttons work with an index, the record with a bit. The index has to be set before
  // UpdateData(false) shows it.
  m_munitionIndex = qor::MunitionIndexOf(m_munitionType);
  UpdateData(false);
}

void CBurstRadiusDialog::DoDataExchange(qor::DataExchange& dx) {
  // The blast radius may be any 16-bit value, negative ones included, and the lethality any finite
  // float.
  dx.Int(kBlastRadius, m_blastRadius, kShortMin, kShortMax);
  dx.Float(kLethality, m_lethality, -FLT_MAX, FLT_MAX);
  dx.Text(kImpactSound, m_impactSound);
  dx.Text(kBurstGraphic, m_burstGraphic);
  dx.Radio(kMunition, m_munitionIndex);
}

bool CBurstRadiusDialog::PressButton(int id) {
  if (id != kChooseSound && id != kChooseGraphic) return false;
  // Checked after the id, so an unknown button does not read the controls.
  if (!UpdateData(true)) return false;
  std::string chosen;
  if (id == kChooseSound) {
    if (!ChooseSoundOf(CSoundManager::kArtilleryList, chosen)) return false;
    m_impactSound = chosen;
  } else {
    // Offers the frame names gathered in OnInitDialog; with no pieces loaded the list is empty.
    if (!ChoosePiece(m_pieceNames, chosen)) return false;
    m_burstGraphic = chosen;
  }
  UpdateData(false);
  return true;
}

bool CBurstRadiusDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // The exchange fills just the index, so m_munitionType changes nowhere but here. A type of 0 was
  // shown as the first button and, if left so, comes back as 1.
  m_munitionType = qor::MunitionBitOf(m_munitionIndex);
  return true;
}
