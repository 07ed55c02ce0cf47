/*
 * Runs the edit dialogs for an indirect-fire round and its effects. The round's dialog works on
 * copied values: SetFrom loads them, OnInitDialog derives what the controls show, PressButton and
 * OnOK read the controls back through DoDataExchange, and WriteTo puts the result into a round.
 * Effects are listed as sorted names, so a selection is an index into those rows and not into the
 * effect array. The effect dialogs hold no logic beyond their exchange, where each number gets its
 * bounds.
 */
#include "model/equipment/if_ammo_dialogs.h"

#include <algorithm>
#include <cfloat>

#include "common/app_services.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon_dialogs.h"

namespace {

// Values stored as 16 bits: "any integer" is any the file can hold.
constexpr int kShortMin = -32768;
constexpr int kShortMax = 32767;

}  // namespace

// --- Indirect Fire Ammunition Data ------------------------------------------------

void CIFAmmoDataDialog::SetFrom(const CIFAmmo& ammo) {
  // The list of effects is copied first and the copy's elements are moved in, so the round keeps
  // its own list while the dialog changes this one.
  m_name = ammo.m_name;
  m_caliberName = ammo.m_caliberName;
  m_impactSound = ammo.m_impactSound;
  m_burstGraphic = ammo.m_burstGraphic;
  m_range = ammo.m_range;
  m_blastRadius = ammo.m_blastRadius;
  m_lethality = ammo.m_lethality;
  m_munitionType = ammo.m_munitionType;
  CIFAmmoCapArray copy(ammo.m_capabilities);
  m_capabilities.Elements() = std::move(copy.Elements());
}

// The munition type follows the radio choice only once OnOK has run; before that this writes back
// the type that SetFrom took.
void CIFAmmoDataDialog::WriteTo(CIFAmmo& ammo) const {
  ammo.m_name = m_name;
  ammo.m_caliberName = m_caliberName;
  ammo.m_impactSound = m_impactSound;
  ammo.m_burstGraphic = m_burstGraphic;
  ammo.m_range = m_range;
  ammo.m_blastRadius = m_blastRadius;
  ammo.m_lethality = m_lethality;
  ammo.m_munitionType = m_munitionType;
  CIFAmmoCapArray copy(m_capabilities);
  ammo.m_capabilities.Elements() = std::move(copy.Elements());
}

// Serves both directions: UpdateData(true) brings the controls into the members and
// UpdateData(false) shows the members. The effects are not exchanged here; the buttons change them
// directly.
void CIFAmmoDataDialog::DoDataExchange(qor::DataExchange& dx) {
  // The numbers have no range of their own beyond what the file holds.
  dx.Text(kName, m_name);
  dx.Text(kCaliber, m_caliberName);
  dx.Int(kRange, m_range, kShortMin, kShortMax);
  dx.Int(kBlastRadius, m_blastRadius, kShortMin, kShortMax);
  dx.Float(kLethality, m_lethality, -FLT_MAX, FLT_MAX);
  dx.Text(kImpactSound, m_impactSound);
  dx.Text(kBurstGraphic, m_burstGraphic);
  dx.Radio(kMunition, m_munitionIndex);
}

// The members and m_database must be set by now. The radio index is derived from the type before
// UpdateData(false), or the controls would show the index left from before.
void CIFAmmoDataDialog::OnInitDialog() {
  m_pieceNames = qor::PieceListFrameNames(m_database);
  FillRows();
  m_munitionIndex = qor::MunitionIndexOf(m_munitionType);
  UpdateData(false);
}

// Called after the effects are added to or deleted from. The selection is cleared because an old
// index could name another row, or none, in the new order.
void CIFAmmoDataDialog::FillRows() {
  std::vector<std::string> names;
  m_capabilities.GetAttributeNames(&names);
  m_rows = qor::SortedRows(std::move(names));
  m_selectedRow = -1;
}

// Picks the first row with this text. Without a match the former selection stays, whereas
// SelectRow clears it on a bad index.
bool CIFAmmoDataDialog::SelectRowText(const std::string& text) {
  auto at = std::find(m_rows.begin(), m_rows.end(), text);
  if (at == m_rows.end()) return false;
  m_selectedRow = static_cast<int>(at - m_rows.begin());
  return true;
}

// Returns true when the button did its work. The choosers read the controls first, so that the
// closing UpdateData(false) does not overwrite what the user has typed with older values.
bool CIFAmmoDataDialog::PressButton(int id) {
  switch (id) {
    case kChooseSound: {
      if (!UpdateData(true)) return false;
      std::string chosen;
      CSoundManager* sounds = qor::GetSoundManager();
      if (sounds == nullptr || !sounds->ChooseSound(CSoundManager::kArtilleryList, chosen)) return false;
      m_impactSound = chosen;
      UpdateData(false);
      return true;
    }
    case kChooseGraphic: {
      if (!UpdateData(true)) return false;
      const int row = qor::App().Choose("Choose a Piece from the List", m_pieceNames, -1);
      // A negative row or one past the end leaves the graphic as it was; with 3 names only 0 to 2
      // pass.
      if (row < 0 || row >= static_cast<int>(m_pieceNames.size())) return false;
      m_burstGraphic = m_pieceNames[static_cast<size_t>(row)];
      UpdateData(false);
      return true;
    }
    case kAdd:
      if (!UpdateData(true) || !m_capabilities.AddAttribute()) return false;
      FillRows();
      return true;
    case kEdit:
      if (!UpdateData(true) || m_selectedRow < 0) return false;
      // The effect is named by its row text, since the sorted position says nothing about its
      // place in the array.
      return m_capabilities.EditAttribute(m_rows[static_cast<size_t>(m_selectedRow)]);
    case kDelete: {
      if (m_selectedRow < 0) return false;
      // The result is kept because FillRows must still run afterwards; it clears the selection
      // even if nothing was deleted.
      const bool deleted = m_capabilities.DeleteAttribute(m_rows[static_cast<size_t>(m_selectedRow)]);
      FillRows();
      return deleted;
    }
    default: return false;
  }
}

// A failed exchange keeps the old munition type. Otherwise the radio index is turned back into the
// type's bit, the reverse of OnInitDialog.
bool CIFAmmoDataDialog::OnOK() {
  if (!UpdateData(true)) return false;
  m_munitionType = qor::MunitionBitOf(m_munitionIndex);
  return true;
}

// --- the effects' dialogs ----------------------------------------------------------

void CIFSmokeDialog::DoDataExchange(qor::DataExchange& dx) {
  // Set on each exchange, so m_illum has to be chosen before the dialog runs.
  SetControlText(kPercentLabel, m_illum ? "Illumination %" : "Infrared Opacity (%)");
  dx.Float(kRadius, m_radius, -FLT_MAX, FLT_MAX);
  dx.Int(kTimeToLive, m_timeToLive, kShortMin, kShortMax);
  dx.Int(kPercent, m_percent, 0, 200);
}

// The duration is exchanged whether or not the limit is checked, so clearing the check does not
// lose the number.
void CIFFASCAMDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Int(kLength, m_length, kShortMin, kShortMax);
  dx.Int(kWidth, m_width, kShortMin, kShortMax);
  dx.Int(kDensity, m_density, kShortMin, kShortMax);
  dx.Check(kLimited, m_limitedDuration);
  dx.Int(kDuration, m_duration, kShortMin, kShortMax);
}

// The minute limit is 32767 / 60 = 546 in whole numbers: 546 * 60 = 32760 fits 16 bits, while 547
// * 60 = 32820 would not.
void CIFChemDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Int(kRadius, m_radius, kShortMin, kShortMax);
  dx.Int(kDensity, m_density, kShortMin, kShortMax);
  // Minutes times 60 must still fit the stored seconds.
  dx.Int(kMinutes, m_minutes, kShortMin / 60, kShortMax / 60);
}

void CIFPGMDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Int(kFootprint, m_footprint, kShortMin, kShortMax);
  dx.Int(kLaserTime, m_laserTime, kShortMin, kShortMax);
  // The lower bound lets -99, the mark for no limit, through; 6400 mils is a full circle.
  dx.Int(kMaxAngle, m_maxAngle, -99, 6400);
}
