/*
 * Edits one weapon mount through a dialog that holds its own copies of the mount's values.
 * EditVehicleWeaponInDialog fills it with SetFrom, runs it, and calls WriteTo only after RunDialog
 * succeeds, so a cancelled edit leaves the mount untouched. The weapon is kept as an index into a
 * list of names, and the name on screen is derived from it and not written back. The same lookup
 * labels the rows of mount lists.
 */
#include "builder/equipedit/vehicle_weapon_dialog.h"

#include "builder/equipedit/capability_dialog.h"
#include "common/app_services.h"
#include "model/equipment/vehicle_weapon.h"

namespace qor {

std::string MountedWeaponName(const std::vector<std::string>& weaponNames, int weaponIndex) {
  // The list check of a loaded list removes such mounts; one made since
  // still needs a row to be edited or deleted.
  if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weaponNames.size())) return "(undefined weapon)";
  return weaponNames[static_cast<size_t>(weaponIndex)];
}

std::vector<std::string> MountRows(const CVehicleWeaponArray* mounts,
                                   const std::vector<std::string>& weaponNames) {
  std::vector<std::string> rows;
  if (!mounts) return rows;
  // A null mount is looked up as -1 and gets the placeholder text, so it still has a row and row i
  // stays matched to mount i.
  for (const auto& mount : *mounts)
    rows.push_back(MountedWeaponName(weaponNames, mount ? mount->m_weaponIndex : -1));
  return rows;
}

bool EditVehicleWeaponInDialog(CVehicleWeapon& mount, const std::vector<std::string>& weaponNames) {
  CVehicleWeaponDialog dialog(weaponNames);
  dialog.SetFrom(mount);
  if (!App().RunDialog(dialog)) return false;
  dialog.WriteTo(mount);
  return true;
}

}  // namespace qor

void CVehicleWeaponDialog::SetFrom(const CVehicleWeapon& m) {
  m_weaponIndex = m.m_weaponIndex;
  m_ammo = m.m_ammunition;
  m_leftLimit = m.m_leftLimit;
  m_rightLimit = m.m_rightLimit;
  m_percentIR = m.m_percentIR;
  m_percentNightVision = m.m_percentNightVision;
  m_coaxial = m.m_coaxial;
  m_shootMoving = m.m_shootMoving;
  m_flashOffsetX = m.m_flashOffsetX;
  m_flashOffsetY = m.m_flashOffsetY;
  m_suppressionRadius = m.m_suppressionRadius;
}

void CVehicleWeaponDialog::WriteTo(CVehicleWeapon& m) const {
  m.m_weaponIndex = m_weaponIndex;
  m.m_ammunition = m_ammo;
  m.m_leftLimit = m_leftLimit;
  m.m_rightLimit = m_rightLimit;
  m.m_percentIR = m_percentIR;
  m.m_percentNightVision = m_percentNightVision;
  m.m_coaxial = m_coaxial;
  m.m_shootMoving = m_shootMoving;
  m.m_flashOffsetX = m_flashOffsetX;
  m.m_flashOffsetY = m_flashOffsetY;
  m.m_suppressionRadius = m_suppressionRadius;
}

void CVehicleWeaponDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kWeaponName, m_weaponName);
  qor::AnyInt(dx, kAmmo, m_ammo);
  qor::AnyInt(dx, kLeftLimit, m_leftLimit);
  qor::AnyInt(dx, kRightLimit, m_rightLimit);
  qor::AnyInt(dx, kPercentIR, m_percentIR);
  qor::AnyInt(dx, kPercentNightVision, m_percentNightVision);
  dx.Check(kCoaxial, m_coaxial);
  dx.Check(kShootMoving, m_shootMoving);
  qor::AnyInt(dx, kFlashOffsetX, m_flashOffsetX);
  qor::AnyInt(dx, kFlashOffsetY, m_flashOffsetY);
  // The suppression radius is the one number here exchanged with explicit limits.
  dx.Int(kSuppressionRadius, m_suppressionRadius, 0, 1000);
}

void CVehicleWeaponDialog::OnInitDialog() {
  // The name must be looked up before UpdateData(false), which puts the members into the controls.
  m_weaponName = qor::MountedWeaponName(m_weaponNames, m_weaponIndex);
  UpdateData(false);
}

bool CVehicleWeaponDialog::PressButton(int id) {
  // Typed values are read into the members first, since the UpdateData(false) at the end rewrites
  // every control from them. If the read fails, the chooser is not opened.
  if (id != kChooseWeapon || !UpdateData(true)) return false;
  const int chosen = qor::App().Choose("Choose a weapon from the List", m_weaponNames, m_weaponIndex);
  // With three names only 0 to 2 are accepted; any other result keeps the current weapon.
  if (chosen < 0 || chosen >= static_cast<int>(m_weaponNames.size())) return false;
  m_weaponIndex = chosen;
  m_weaponName = m_weaponNames[static_cast<size_t>(chosen)];
  UpdateData(false);
  return true;
}
