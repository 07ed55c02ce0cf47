// The builder's operations on the vehicle list: add, edit, copy and delete
// vehicle types, copy values between them, and keep them in line with the
// weapon, sound and ammunition lists.
#include "common/app_services.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"
#include "model/equipment/weapon_dialogs.h"

namespace {

// Kept apart from the -1 of a failed search: it marks an empty name in FindVehicleByName, and no
// deletion or no replacement in DeleteVehicle.
constexpr int kNone = -99;
constexpr int kVehicleSoundKind = 4;

std::vector<std::string> WeaponNames(const CWeaponArray* weapons) {
  std::vector<std::string> names;
  if (weapons) weapons->GetNameList(&names);
  return names;
}

// The chooser over the vehicles' names: the index chosen, -1 on Cancel.
int ChooseVehicle(const CVehicleArray& list, const std::string& prompt, int initial = -1) {
  const std::vector<std::string> names = list.GetNames();
  const int chosen = qor::App().Choose(prompt, names, initial);
  // The index chosen among the names is used directly as a list index. Choosing the blank line of
  // a missing vehicle counts as Cancel, so callers may use the vehicle at a returned index of 0 or
  // more without a null check.
  return chosen >= 0 && chosen < static_cast<int>(names.size()) && list.GetAt(chosen) ? chosen : -1;
}

void NameUsed() {
  qor::AfxMessageBox("This vehicle name has been used.", "Name Invalid!", qor::MsgButtons::Ok,
                     qor::MsgIcon::Warning);
}

}  // namespace

std::vector<std::string> CVehicleArray::GetNames() const {
  std::vector<std::string> names;
  names.reserve(m_items.size());
  // A missing vehicle still takes a place, because ChooseVehicle needs name i to belong to vehicle
  // i.
  for (const auto& vehicle : m_items) names.push_back(vehicle ? vehicle->m_name : std::string());
  return names;
}

int CVehicleArray::FindVehicleByName(const std::string& name) const {
  // Callers that test for exactly -1 thereby refuse an empty name as well as a used one.
  if (name.empty()) return kNone;
  for (int i = 0; i < GetSize(); ++i) {
    if (const CVehicle* vehicle = GetAt(i); vehicle && vehicle->m_name == name) return i;
  }
  return -1;
}

bool CVehicleArray::AddVehicle(const std::vector<std::string>& weaponNames, CQorDatabase* database,
                               const CKillPercentageArray& killTemplate) {
  auto vehicle = std::make_unique<CVehicle>();
  vehicle->m_killPercentages = std::make_unique<CKillPercentageArray>(killTemplate);
  // The same vehicle goes through every round, so after a refused name the dialog opens again with
  // the values already entered. Cancel in any round discards it, as it joins the list only after
  // the loop.
  for (;;) {
    if (!vehicle->Edit(weaponNames, database)) return false;
    // The new vehicle is not in the list yet, so any index found belongs to another one; an empty
    // name gives -99 and is refused with the same message.
    if (FindVehicleByName(vehicle->m_name) == -1) break;
    NameUsed();
  }
  Add(std::move(vehicle));
  return true;
}

bool CVehicleArray::EditVehicle(const CWeaponArray* weapons, CQorDatabase* database) {
  const int chosen = ChooseVehicle(*this, "Choose the vehicle to edit from list");
  if (chosen < 0) return false;
  return EditVehicleAt(chosen, weapons, database);
}

bool CVehicleArray::EditVehicleAt(int index, const CWeaponArray* weapons, CQorDatabase* database) {
  CVehicle* vehicle = GetAt(index);
  if (vehicle == nullptr) return false;
  // The kill list is filled up before EditWithNameCheck takes its copy, so the added entries stay
  // even when the edit is cancelled.
  if (weapons) weapons->PadKillPercentages(vehicle->m_killPercentages.get());
  return EditWithNameCheck(index, WeaponNames(weapons), database);
}

bool CVehicleArray::EditWithNameCheck(int index, const std::vector<std::string>& weaponNames,
                                      CQorDatabase* database) {
  CVehicle* vehicle = GetAt(index);
  if (vehicle == nullptr) return false;
  // A refused name has already been written into the vehicle; a Cancel
  // after it puts back what the vehicle was before the first dialog.
  const CVehicle before(*vehicle);
  bool refused = false;
  for (;;) {
    if (!vehicle->Edit(weaponNames, database)) {
      // This destroys the edited object and puts a new one in its slot, so `vehicle` and any other
      // pointer to it must not be used afterwards. A Cancel in the first dialog needs no
      // restoring, since Edit then wrote nothing back.
      if (refused) m_items[static_cast<size_t>(index)] = std::make_unique<CVehicle>(before);
      return false;
    }
    // The vehicle is itself in the list, so a free name finds its own index. Renaming vehicle 3 to
    // the name of vehicle 1 finds 1 and is refused; an empty name gives -99 and is refused too.
    if (FindVehicleByName(vehicle->m_name) == index) return true;
    refused = true;
    NameUsed();
  }
}

bool CVehicleArray::CopyVehicle(const CWeaponArray* weapons, CQorDatabase* database) {
  const int chosen = ChooseVehicle(*this, "Choose the vehicle to copy from list");
  // Merging the list into itself always finds the name in use, so the user is asked for a new one;
  // choosing to ignore the vehicle there ends the copy.
  if (chosen < 0 || !MergeVehicle(*this, chosen)) return false;
  // MergeVehicle appends, so the copy is the last entry. The editor's result is not used: after
  // Cancel the copy stays in the list under its new name.
  EditVehicleAt(GetSize() - 1, weapons, database);
  return true;
}

// Nothing is removed here: the method only asks, and the caller acts on the returned index and the
// two outputs.
int CVehicleArray::DeleteVehicle(int& carrier, int& replacement) const {
  // Both outputs are set before the first question, so every early return leaves them defined.
  replacement = kNone;
  carrier = 0;
  const int chosen = ChooseVehicle(*this, "Choose the vehicle to delete from list");
  if (chosen < 0) return kNone;
  if (qor::AfxMessageBox("If any unit lists are based on this vehicle list,\r\nthey will become invalid.\r\n"
                         "Load the lists before you delete vehicles.\r\nDo you want to continue?",
                         "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes) {
    return kNone;
  }
  if (GetSize() > 1) {
    const int with = ChooseVehicle(*this, "Replace deleted vehicles with what vehicle?");
    if (with < 0) return kNone;
    // Given as it will be numbered once the deleted vehicle is gone.
    if (with == chosen) {
      replacement = kNone;
    } else {
      // Entries behind the deleted one move down by one. Deleting 2 and replacing it with 5 gives
      // 4, while replacing it with 1 gives 1.
      replacement = with > chosen ? with - 1 : with;
      if (replacement < 0) replacement = 0;
    }
  }
  const CVehicle* vehicle = GetAt(chosen);
  const int bits = vehicle->m_capabilities ? vehicle->m_capabilities->GetTypeBits() : 0;
  carrier = (bits & (qor::vcap::kDismount | qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier)) != 0
                ? 1
                : 0;
  return chosen;
}

bool CVehicleArray::CopyKillValues() {
  const int source = ChooseVehicle(*this, "Choose the source vehicle to copy");
  if (source < 0) return false;
  // The second chooser opens on the source just chosen.
  const int target = ChooseVehicle(*this, "Choose the vehicle to copy to", source);
  if (target < 0) return false;
  GetAt(target)->CopyKillValues(*GetAt(source));
  return true;
}

bool CVehicleArray::CopySpecs(const CWeaponArray* weapons, CQorDatabase* database) {
  const int source = ChooseVehicle(*this, "Choose the vehicle from which to copy specs");
  if (source < 0) return false;
  int target = source;
  for (;;) {
    // The previous choice is passed back as the initial one, so the chooser first opens on the
    // source and the question repeats until another vehicle is chosen or the user cancels.
    target = ChooseVehicle(*this, "Choose the vehicle to which to copy specs", target);
    if (target < 0) return false;
    if (target != source) break;
    qor::AfxMessageBox("You must specify a different vehicle to paste stats to", "Error!",
                       qor::MsgButtons::Ok, qor::MsgIcon::Error);
  }
  GetAt(target)->CopySpecs(*GetAt(source));
  // The specs are already written into the target, so cancelling this editor keeps them and the
  // result is still true.
  EditVehicleAt(target, weapons, database);
  return true;
}

bool CVehicleArray::ChangeWeaponPK(int weaponIndex) {
  int change = 0;
  // A change of 0 is treated like Cancel, so callers see false when no entry can have changed.
  if (!qor::AskNumber("Enter a positive or negative change", change, -100, 100) || change == 0) return false;
  for (const auto& vehicle : m_items) {
    if (!vehicle || !vehicle->m_killPercentages) continue;
    if (CWeaponPercentages* entry = vehicle->m_killPercentages->GetAt(weaponIndex)) entry->AddToAll(change);
  }
  return true;
}

void CVehicleArray::OnWeaponCopied(int index) {
  for (const auto& vehicle : m_items) {
    if (!vehicle || !vehicle->m_killPercentages) continue;
    CWeaponPercentages values;
    vehicle->m_killPercentages->GetValues(index, values);
    // An entry is appended whatever GetValues returned, so that each kill list grows by one
    // together with the weapon list, where position ties an entry to its weapon.
    vehicle->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(values));
  }
}

void CVehicleArray::OnWeaponDeleted(int index) {
  for (const auto& vehicle : m_items) {
    if (!vehicle || !vehicle->m_weapons || !vehicle->m_capabilities) continue;
    vehicle->m_weapons->OnWeaponDeleted(index);
    if (vehicle->m_killPercentages) vehicle->m_killPercentages->RemoveEntry(index);
    vehicle->m_capabilities->OnWeaponDeleted(index);
  }
}

void CVehicleArray::SyncKillPercentages(const CWeaponArray* weapons) {
  // AppendVehicleList passes its weapon list on unchecked, so null can arrive here and means there
  // is nothing to match.
  if (weapons == nullptr) return;
  for (const auto& vehicle : m_items) {
    if (!vehicle) continue;
    weapons->PadKillPercentages(vehicle->m_killPercentages.get());
    // Turrets among the capabilities have kill lists of their own, which the call above does not
    // reach.
    if (vehicle->m_capabilities) vehicle->m_capabilities->OnWeaponsAdded(weapons);
  }
}

void CVehicleArray::ClearSound(int soundKind, const std::string& name) {
  if (soundKind != kVehicleSoundKind) return;
  for (const auto& vehicle : m_items) {
    if (!vehicle) continue;
    // Both fields are tested, as one sound may serve a vehicle in both places.
    if (vehicle->m_vehicleSound == name) vehicle->m_vehicleSound.clear();
    if (vehicle->m_destroyedSound == name) vehicle->m_destroyedSound.clear();
  }
}

bool CVehicleArray::AddIFAmmo(CQorDatabase* database) { return m_ifAmmo && m_ifAmmo->AddIFAmmo(database); }

bool CVehicleArray::DeleteIFAmmo(const CWeaponArray* weapons) {
  if (!m_ifAmmo) return false;
  const int removed = m_ifAmmo->DeleteIFAmmo();
  // A negative index means no ammunition was removed, and the vehicles must then keep their
  // references.
  if (removed < 0) return false;
  for (const auto& vehicle : m_items) {
    if (vehicle && vehicle->m_capabilities) vehicle->m_capabilities->OnIFAmmoDeleted(removed);
  }
  // This sweep compares the vehicles with the already shortened ammunition list, so it has to
  // follow the loop that tells the capabilities which index went.
  RemoveUndefinedWeapons(weapons);
  return true;
}

std::string CVehicleArray::GetCsvRow(int vehicleIndex, int aspect) const {
  const CVehicle* vehicle = GetAt(vehicleIndex);
  return vehicle ? vehicle->GetCsvRow(aspect) : std::string();
}
