// The builder's editors of a vehicle type and of its weapon mounts, reached
// through the editors the program installed (the game has none), and the
// mount list's operations.
#include "common/app_services.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_editors.h"
#include "model/equipment/vehicle_weapon.h"

// The static local is built on the first call, so the editors can be installed from code that runs
// at start-up in any order. Installing and editing share this one object.
qor::VehicleEditors& qor::InstalledVehicleEditors() {
  static VehicleEditors editors;
  return editors;
}

bool CVehicle::Edit(const std::vector<std::string>& weaponNames, CQorDatabase* database) {
  if (database == nullptr) return false;
  const auto& edit = qor::InstalledVehicleEditors().editVehicle;
  // An editor that was not installed tests false, so the edit counts as not confirmed instead of
  // being called.
  return edit && edit(*this, weaponNames, database);
}

bool CVehicleWeapon::Edit(const std::vector<std::string>& weaponNames) {
  const auto& edit = qor::InstalledVehicleEditors().editMount;
  return edit && edit(*this, weaponNames);
}

bool CVehicleWeaponArray::AddVehicleWeapon(const std::vector<std::string>& weaponNames) {
  // The new mount stays outside the list until its editor confirms it; on a refusal it is freed
  // here and the list is unchanged.
  auto mount = std::make_unique<CVehicleWeapon>();
  if (!mount->Edit(weaponNames)) return false;
  Add(std::move(mount));
  return true;
}

bool CVehicleWeaponArray::EditVehicleWeapon(int index, const std::vector<std::string>& weaponNames) {
  CVehicleWeapon* mount = GetAt(index);
  return mount != nullptr && mount->Edit(weaponNames);
}

bool CVehicleWeaponArray::DeleteVehicleWeapon(int index) {
  // The index is checked before the question, so the user is never asked about a mount that does
  // not exist.
  if (index < 0 || index >= GetSize()) return false;
  if (qor::AfxMessageBox("Are you sure you want to delete this weapon?", "Question",
                         qor::MsgButtons::OkCancel, qor::MsgIcon::Question) != qor::MsgResult::Ok) {
    return false;
  }
  RemoveAt(index);
  return true;
}
