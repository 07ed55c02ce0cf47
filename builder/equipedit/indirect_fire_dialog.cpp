/*
 * Edits an indirect-fire capability together with the ammunition it carries. EditIndirectFire
 * loads the dialog with SetFrom, runs it and calls WriteTo only after OK, so the dialog works on
 * copies. m_entries is the real ammunition list and m_rows just its displayed text; FillRows must
 * follow each change to the entries so that row and entry numbers agree. Ammunition types
 * themselves live in the database's vehicle list, and entries refer to them by index.
 */
#include "builder/equipedit/indirect_fire_dialog.h"

#include "common/app_services.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_dialogs.h"

namespace qor {

// A type with 40 rounds gives its name, the separator and 40; a null name gives "(missing type)"
// in its place.
std::string AmmoRow(const std::string* typeName, const char* separator, int rounds) {
  return (typeName ? *typeName : std::string("(missing type)")) + separator + std::to_string(rounds);
}

namespace {

// Yes 1, No 0; false for Cancel.
bool AskFlag(const char* text, const char* caption, int& flag) {
  // The flag is written only for Yes or No, so Cancel leaves the earlier value standing.
  switch (AfxMessageBox(text, caption, MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case MsgResult::Yes: flag = 1; return true;
    case MsgResult::No: flag = 0; return true;
    default: return false;
  }
}

}  // namespace

// For the moving kind, false does not mean unchanged. After OK, Yes to the first question and
// Cancel on the second, the dialog's values and m_noTraverse = 1 are already stored, yet the
// result is false. moving must be true only for a CVCapMovingIndirectFire, because the cast below
// is unchecked.
bool EditIndirectFire(CVCapIndirectFire& fire, CQorDatabase* db, bool moving) {
  CIndirectFireDialog dialog(db, moving);
  dialog.SetFrom(fire);
  const bool ok = App().RunDialog(dialog);
  if (ok) dialog.WriteTo(fire);
  if (!moving) return ok;
  // Asked whether the dialog was confirmed or not; the answers stay even
  // when it was cancelled.
  auto& mover = static_cast<CVCapMovingIndirectFire&>(fire);
  if (!AskFlag("Do you want this vehicle to be incapable of traversing?", "No Traverse?", mover.m_noTraverse))
    return false;
  if (!AskFlag("Do you want to restrict this vehicle to firing on the move only?", "Shoot Moving Only?",
               mover.m_shootMovingOnly)) {
    return false;
  }
  return ok;
}

}  // namespace qor

CIndirectFireDialog::CIndirectFireDialog(CQorDatabase* database, bool moving)
    : m_database(database), m_moving(moving) {
  m_pieces = database ? database->GetPieceList() : nullptr;
}

void CIndirectFireDialog::SetFrom(const CVCapIndirectFire& f) {
  m_accuracy = f.m_accuracy;
  m_leftLimit = f.m_leftLimit;
  m_rightLimit = f.m_rightLimit;
  m_computeTime = f.m_computeTime;
  m_traverseTime = f.m_traverseTime;
  m_shotTime = f.m_shotTime;
  m_timeOfFlight = f.m_timeOfFlight;
  m_smokeRadius = f.m_smokeRadius;
  m_smokeDuration = f.m_smokeDuration;
  m_noGraphicTraverse = f.m_noGraphicTraverse;
  m_highAngle = f.m_highAngle;
  m_minRange = f.m_minRange;
  m_graphicRadius = f.m_graphicRadius;
  for (int i = 0; i < 3; ++i) m_flash[i] = f.m_muzzleFlashPieceNames[i];
  m_fireSound = f.m_fireSoundName;
  m_entries.clear();
  for (const auto& e : f.m_ifAmmo) {
    // Empty slots are skipped, so they are gone from the capability after the next WriteTo.
    if (e) m_entries.push_back(*e);
  }
}

void CIndirectFireDialog::WriteTo(CVCapIndirectFire& f) const {
  f.m_accuracy = m_accuracy;
  f.m_leftLimit = m_leftLimit;
  f.m_rightLimit = m_rightLimit;
  f.m_computeTime = m_computeTime;
  f.m_traverseTime = m_traverseTime;
  f.m_shotTime = m_shotTime;
  f.m_timeOfFlight = m_timeOfFlight;
  f.m_smokeRadius = m_smokeRadius;
  f.m_smokeDuration = m_smokeDuration;
  f.m_noGraphicTraverse = m_noGraphicTraverse;
  f.m_highAngle = m_highAngle;
  f.m_minRange = m_minRange;
  f.m_graphicRadius = m_graphicRadius;
  for (int i = 0; i < 3; ++i) f.m_muzzleFlashPieceNames[i] = m_flash[i];
  f.m_fireSoundName = m_fireSound;
  // The list is rebuilt with new objects, so pointers to the old entries do not survive an OK.
  f.m_ifAmmo.clear();
  for (const AmmoEntry& e : m_entries) f.m_ifAmmo.push_back(std::make_unique<AmmoEntry>(e));
}

void CIndirectFireDialog::DoDataExchange(qor::DataExchange& dx) {
  qor::AnyFloat(dx, kAccuracy, m_accuracy);
  qor::AnyInt(dx, kLeftLimit, m_leftLimit);
  qor::AnyInt(dx, kRightLimit, m_rightLimit);
  qor::AnyInt(dx, kComputeTime, m_computeTime);
  qor::AnyInt(dx, kTraverseTime, m_traverseTime);
  qor::AnyInt(dx, kShotTime, m_shotTime);
  qor::AnyInt(dx, kTimeOfFlight, m_timeOfFlight);
  qor::AnyInt(dx, kSmokeRadius, m_smokeRadius);
  qor::AnyInt(dx, kSmokeDuration, m_smokeDuration);
  dx.Check(kNoGraphicTraverse, m_noGraphicTraverse);
  dx.Check(kHighAngle, m_highAngle);
  // The only number here passed with limits, -99 and 5000; -99 is also the member's default.
  dx.Int(kMinRange, m_minRange, -99, 5000);
  qor::AnyInt(dx, kGraphicRadius, m_graphicRadius);
  dx.Text(kFlash1, m_flash[0]);
  dx.Text(kFlash2, m_flash[1]);
  dx.Text(kFlash3, m_flash[2]);
  dx.Text(kFireSound, m_fireSound);
}

void CIndirectFireDialog::OnInitDialog() {
  // The base goes first because FillRows calls UpdateData(true), which reads the controls into the
  // members.
  CapabilityDialog::OnInitDialog();
  FillRows();
}

CIFAmmoArray* CIndirectFireDialog::Ammo() const {
  CVehicleArray* vehicles = m_database ? m_database->GetVehicleList() : nullptr;
  return vehicles ? vehicles->GetIFAmmo() : nullptr;
}

void CIndirectFireDialog::FillRows() {
  // If there is no ammunition list or the controls cannot be read, the rows stay empty while
  // m_entries is kept.
  m_rows.clear();
  const CIFAmmoArray* ammo = Ammo();
  if (ammo && UpdateData(true)) {
    for (const AmmoEntry& e : m_entries) {
      const CIFAmmo* type = ammo->GetAt(e.index);
      const std::string name = type ? type->GetDisplayName() : std::string();
      m_rows.push_back(qor::AmmoRow(type ? &name : nullptr, "\t\t\t", e.number));
    }
  }
  // Comes last since it checks against the new row count: with row 2 selected and only two rows
  // left, the selection becomes -1.
  SelectRow(m_selectedRow);
}

void CIndirectFireDialog::Add() {
  CIFAmmoArray* ammo = Ammo();
  // At most one type of each munition kind: those sharing a bit with what
  // is carried are not offered.
  int mask = 0;
  // Kinds are joined bit by bit: carried types with bits 1 and 4 give mask 5, and a type sharing
  // either is withheld.
  for (const AmmoEntry& e : m_entries) {
    if (const CIFAmmo* type = ammo ? ammo->GetAt(e.index) : nullptr) mask |= type->m_munitionType;
  }
  if (!ammo || !UpdateData(true)) return;
  std::vector<std::string> names;
  ammo->GetIFAmmoNames(&names, mask);
  const int chosen = qor::App().Choose("Choose an ammo type from the List", names, -1);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return;
  // Looked up by name because the list is filtered: with type 0 withheld, position 0 is some other
  // type.
  const int index = ammo->FindIFAmmoByName(names[static_cast<size_t>(chosen)]);
  if (index < 0) return;
  int rounds = 1;
  if (!qor::AskNumber("Select the number of rounds of this type you wish to add to this vehicle.", rounds, 1,
                      10000)) {
    return;
  }
  m_entries.push_back(AmmoEntry{index, rounds});
  FillRows();
  UpdateData(false);
}

void CIndirectFireDialog::Edit() {
  if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_entries.size())) return;
  CIFAmmoArray* ammo = Ammo();
  if (!ammo || !UpdateData(true)) return;
  AmmoEntry& entry = m_entries[static_cast<size_t>(m_selectedRow)];
  std::vector<std::string> names;
  // Mask 0 withholds nothing, so the entry's own type is listed too. The position is used directly
  // as the type index, both to preselect and to store, which relies on the names coming in index
  // order.
  ammo->GetIFAmmoNames(&names, 0);
  const int chosen = qor::App().Choose("Choose an ammo type from the List", names, entry.index);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return;
  // Both answers are collected before the entry is assigned, so cancelling either prompt changes
  // nothing.
  int rounds = entry.number;
  if (!qor::AskNumber("How many rounds does this capability carry?", rounds, 1, 10000)) return;
  entry = AmmoEntry{chosen, rounds};
  FillRows();
  UpdateData(false);
}

void CIndirectFireDialog::ChooseFireSound() {
  if (!UpdateData(true)) return;
  std::vector<std::string> sounds;
  if (const CSoundManager* manager = qor::GetSoundManager()) {
    for (const auto& sound : manager->GetArtillerySounds()) sounds.push_back(sound ? sound->GetName() : "");
  }
  // Without a sound manager or any artillery sounds there is no prompt, and the present sound
  // stays.
  if (sounds.empty()) return;
  const int chosen = qor::App().Choose("Choose a sound from the List", sounds, -1);
  if (chosen < 0 || chosen >= static_cast<int>(sounds.size())) return;
  m_fireSound = sounds[static_cast<size_t>(chosen)];
  UpdateData(false);
}

bool CIndirectFireDialog::PressButton(int id) {
  switch (id) {
    case kAdd: Add(); return true;
    case kEdit: Edit(); return true;
    case kDelete:
      // Without a valid selection the press is reported as not handled, unlike kEdit, which
      // returns true even then.
      if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_entries.size())) return false;
      m_entries.erase(m_entries.begin() + m_selectedRow);
      FillRows();
      return true;
    case kNewType:
      // Acts on the shared ammunition list, not on m_entries, so cancelling this dialog does not
      // take it back.
      if (Ammo() && UpdateData(true)) Ammo()->AddIFAmmo(m_database);
      return true;
    case kFlash1Button: ChoosePiece(m_flash[0]); return true;
    case kFlash2Button: ChoosePiece(m_flash[1]); return true;
    case kFlash3Button: ChoosePiece(m_flash[2]); return true;
    case kFireSoundButton: ChooseFireSound(); return true;
    default: return false;
  }
}
