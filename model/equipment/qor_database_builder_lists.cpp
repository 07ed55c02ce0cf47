// The Database menu's weapon and vehicle list commands: new, open, append,
// add, edit, copy, delete and save, each keeping the vehicle list's weapon
// references, kill lists and weapon-list name in line with the weapon list.
#include <algorithm>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/list_file.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace {

bool AskYesNo(const std::string& text, const char* caption, qor::MsgIcon icon) {
  return qor::AfxMessageBox(text, caption, qor::MsgButtons::YesNo, icon) == qor::MsgResult::Yes;
}

// Any answer other than OK counts as a refusal.
bool AskOkCancel(const std::string& text) {
  return qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) ==
         qor::MsgResult::Ok;
}

// Only tells the user; the weapons themselves are changed later, by the append and the pruning
// after it.
void TellWeaponsAltered() {
  qor::AfxMessageBox(
      "The weapons in the new Vehicle List are being altered.\nCheck the weapons for these new vehicles "
      "after "
      "APPEND is complete",
      "Warning!", qor::MsgButtons::Ok, qor::MsgIcon::Information);
}

}  // namespace

// --- weapons -------------------------------------------------------------------------------------

bool CQorDatabase::NewWeaponList() {
  // Both questions come before the first change, so a No to either leaves both lists as they were.
  if (m_vehiclesLoaded && !AskYesNo("All of the vehicle weapons will be erased.\nDo you want to continue?",
                                    "NOTICE", qor::MsgIcon::Question))
    return false;
  if (m_weaponsLoaded &&
      !AskYesNo("This will erase the current list.  Are you sure?", "NOTICE", qor::MsgIcon::Warning))
    return false;
  m_weapons = std::make_unique<CWeaponArray>();
  m_weaponsLoaded = true;
  if (m_vehiclesLoaded) {
    // The new list is empty and defines no weapon, so this pruning takes the weapons of every
    // loaded vehicle.
    m_vehicles->RemoveUndefinedWeapons(m_weapons.get());
    m_vehicles->SetWeaponListName(m_weapons->m_fileName);
  }
  return true;
}

bool CQorDatabase::OpenWeaponList() {
  if (m_weaponsLoaded && !AskOkCancel("This will destroy the current weapons list.")) return false;
  // Asked separately because the new list also costs the vehicles the weapons it does not define.
  if (m_vehiclesLoaded &&
      !AskOkCancel(
          "You are about to change your vehicle list's weapons.\nAll undefined weapons will be erased."))
    return false;
  auto weapons = std::make_unique<CWeaponArray>();
  // An empty name asks at once; a damaged file is reported by the loader.
  if (!weapons->LoadFile(std::string())) return false;
  m_weapons = std::move(weapons);
  m_weaponsLoaded = true;
  if (m_vehiclesLoaded) {
    // Pruning reads the new list, so it must come after the swap above.
    m_vehicles->RemoveUndefinedWeapons(m_weapons.get());
    m_vehicles->SetWeaponListName(m_weapons->m_fileName);
  }
  m_weaponListName = m_weapons->m_fileName;
  return true;
}

bool CQorDatabase::LoadWeaponsFromFile() {
  if (!m_weaponsLoaded || !m_weapons->ImportWeaponList()) return false;
  // The import can change which weapons there are, so the vehicles' kill lists are brought in line
  // with the list afterwards.
  if (m_vehiclesLoaded) m_vehicles->SyncKillPercentages(m_weapons.get());
  return true;
}

bool CQorDatabase::AddWeapon() {
  // Remembers that the list was made only for this command. If adding then fails or is cancelled,
  // the list is dropped again and the flag cleared, so the database does not end up with an empty
  // list it did not have before.
  const bool made = !m_weaponsLoaded;
  if (made) {
    m_weapons = std::make_unique<CWeaponArray>();
    m_weaponsLoaded = true;
  }
  if (!m_weapons->AddWeapon(this)) {
    if (made) {
      m_weapons.reset();
      m_weaponsLoaded = false;
    }
    return false;
  }
  if (m_vehiclesLoaded) {
    // Every kill list gains a blank entry for the new weapon.
    m_vehicles->SyncKillPercentages(m_weapons.get());
    m_vehicles->RemoveUndefinedWeapons(m_weapons.get());
  }
  return true;
}

// The flag is tested first, since m_weapons may be null while it is clear.
bool CQorDatabase::EditWeapon() { return m_weaponsLoaded && m_weapons->EditWeapon(this); }

bool CQorDatabase::CopyWeapon() {
  if (!m_weaponsLoaded) return false;
  int chosen = -1;
  if (!m_weapons->CopyWeapon(chosen)) return false;
  // The vehicles are told which weapon was copied, so that their per-weapon data can follow the
  // longer list.
  if (m_vehiclesLoaded) m_vehicles->OnWeaponCopied(chosen);
  return true;
}

bool CQorDatabase::DeleteWeapon() {
  if (!m_weaponsLoaded) return false;
  // Loaded vehicles are corrected below, so the warning is needed only when no vehicle list is
  // there to correct.
  if (!m_vehiclesLoaded &&
      !AskYesNo(
          "If any vehicle lists are based on this weapon list, they will become invalid.\r\nLoad the lists "
          "before you delete weapons.  Do you want to continue?",
          "Warning!", qor::MsgIcon::Warning))
    return false;
  const int removed = m_weapons->DeleteWeapon();
  // A negative index means that no weapon was removed, and the vehicles must then stay untouched.
  if (removed < 0) return false;
  if (m_vehiclesLoaded) {
    // Takes the index the weapon had before its removal. This comes before the pruning, which
    // compares the vehicles with the list as it is now.
    m_vehicles->OnWeaponDeleted(removed);
    m_vehicles->RemoveUndefinedWeapons(m_weapons.get());
  }
  return true;
}

bool CQorDatabase::SaveWeaponList(bool askName) {
  if (!m_weaponsLoaded) return false;
  // An empty name makes the save ask for one. The name is read back from the list below, so the
  // vehicles and the database both record the one it was saved under.
  if (!m_weapons->SaveAs(askName ? std::string() : m_weapons->m_fileName)) return false;
  if (m_vehiclesLoaded) m_vehicles->SetWeaponListName(m_weapons->m_fileName);
  m_weaponListName = m_weapons->m_fileName;
  return true;
}

// --- vehicles ------------------------------------------------------------------------------------

bool CQorDatabase::NewVehicleList() {
  if (m_vehiclesLoaded &&
      !AskYesNo("This will erase the current vehicle list.  Are you sure?", "NOTICE", qor::MsgIcon::Warning))
    return false;
  m_vehicles = std::make_unique<CVehicleArray>();
  m_vehiclesLoaded = true;
  // Without a weapon list the new vehicle list keeps the weapon-list name it was constructed with.
  if (m_weaponsLoaded) m_vehicles->SetWeaponListName(m_weapons->m_fileName);
  return true;
}

void CQorDatabase::DiscardVehicleList() {
  m_vehicles.reset();
  m_vehiclesLoaded = false;
}

bool CQorDatabase::AddVehicle() {
  if (!m_vehiclesLoaded) return false;
  std::vector<std::string> names;
  // The template is built anew for each vehicle and padded to the current weapons, so a new
  // vehicle starts with a kill list that fits them. Without a weapon list both the names and the
  // template stay empty.
  CKillPercentageArray killTemplate;
  if (m_weaponsLoaded) {
    m_weapons->GetNameList(&names);
    m_weapons->PadKillPercentages(&killTemplate);
  }
  return m_vehicles->AddVehicle(names, this, killTemplate);
}

bool CQorDatabase::EditVehicle() {
  // GetWeaponList gives null while no weapon list is loaded, so vehicles can be edited without
  // one.
  return m_vehiclesLoaded && m_vehicles->EditVehicle(GetWeaponList(), this);
}

bool CQorDatabase::EditVehicleAt(int index) {
  return m_vehiclesLoaded && m_vehicles->EditVehicleAt(index, GetWeaponList(), this);
}

bool CQorDatabase::CopyVehicle() {
  if (!m_vehiclesLoaded) return false;
  const std::vector<std::string> names = m_vehicles->GetNames();
  const int chosen = qor::App().Choose("Choose the vehicle to copy from list", names, -1);
  if (chosen < 0 || chosen >= m_vehicles->GetSize() || !m_vehicles->GetAt(chosen)) return false;
  // The list is both source and target here, and the copy goes to the end: with 5 vehicles,
  // copying index 1 puts the copy at index 5, which is the new size less one.
  if (!m_vehicles->MergeVehicle(*m_vehicles, chosen)) return false;
  const int copy = m_vehicles->GetSize() - 1;
  // Padding comes before the editor opens, so the copy's kill list already covers the current
  // weapons.
  if (m_weaponsLoaded) m_weapons->PadKillPercentages(m_vehicles->GetAt(copy)->m_killPercentages.get());
  if (EditVehicleAt(copy)) return true;
  // A copy the author did not confirm leaves the list as it was.
  m_vehicles->RemoveAt(copy);
  return false;
}

bool CQorDatabase::AppendVehicleList() {
  if (!m_vehiclesLoaded) return false;
  return AppendVehicleListFile(std::string());
}

bool CQorDatabase::AppendVehicleListFile(const std::string& name) {
  if (!m_vehiclesLoaded) return false;
  CVehicleArray incoming;
  std::string used = name;
  // An empty name shows the open dialog at once; Cancel gives up.
  if (!incoming.LoadFile(used)) return false;
  // Stays empty unless a merge is chosen. Like `incoming` it lives only for this call.
  CWeaponArray incomingWeapons;
  bool merge = false;
  if (m_weaponsLoaded && incoming.GetWeaponListName() != m_weapons->m_fileName) {
    if (AskYesNo("New vehicle list uses a different weapon list.\nDo you want to MERGE the new and old "
                 "weapon list?",
                 "Warning!", qor::MsgIcon::Question)) {
      // A weapon list that cannot be read turns the merge off but does not stop the append. It
      // then goes on as if the user had answered No, with the same notice.
      merge = incomingWeapons.LoadFile(incoming.GetWeaponListName());
      if (!merge) TellWeaponsAltered();
    } else {
      TellWeaponsAltered();
    }
  }
  // The second weapon list is passed only for a merge, otherwise null. Pruning and renaming follow
  // the append, so they also cover the vehicles just added.
  m_vehicles->AppendVehicleList(incoming, GetWeaponList(), merge ? &incomingWeapons : nullptr, merge);
  m_vehicles->RemoveUndefinedWeapons(GetWeaponList());
  if (m_weaponsLoaded) m_vehicles->SetWeaponListName(m_weapons->m_fileName);
  return true;
}

bool CQorDatabase::SaveVehicleList() {
  // The list's current name is used; WriteVehicleList turns an unset one into a question.
  return m_vehiclesLoaded && SaveVehicleListAs(m_vehicles->GetFileName());
}

void CQorDatabase::SortVehicleWeapons() {
  if (!m_vehiclesLoaded || !m_weaponsLoaded) return;
  auto penetration = [this](const auto& mount) {
    const CWeapon* weapon = mount ? m_weapons->GetAt(mount->m_weaponIndex) : nullptr;
    // An empty mount or an index without a weapon counts as penetration 0 and so sorts to the
    // front.
    return weapon ? weapon->m_penetration : 0;
  };
  for (const auto& vehicle : m_vehicles->Elements()) {
    if (!vehicle || !vehicle->m_weapons || vehicle->m_weapons->GetSize() < 2) continue;
    auto& mounts = vehicle->m_weapons->Elements();
    // Mounts with penetrations 90, 40, 90 become 40, 90, 90, with the two 90s in their former
    // order. The vehicle's own list is reordered, so an index into its weapons kept elsewhere may
    // afterwards mean another mount.
    std::stable_sort(mounts.begin(), mounts.end(),
                     [&](const auto& a, const auto& b) { return penetration(a) < penetration(b); });
  }
}

bool CQorDatabase::SaveVehicleListAs(const std::string& name) {
  if (!m_vehiclesLoaded) return false;
  // The sorting happens in memory before the save, so it remains even when the save is cancelled.
  SortVehicleWeapons();
  return WriteVehicleList(name);
}

bool CQorDatabase::WriteVehicleList(const std::string& name) {
  if (!m_vehiclesLoaded) return false;
  // The weapon list goes first under its own name; its result does not
  // stop the vehicle list.
  if (m_weaponsLoaded) m_weapons->SaveAs(m_weapons->m_fileName);
  // Set after the weapon save and before the vehicles are serialized, so that their file carries
  // the weapon list's current name.
  if (m_weaponsLoaded) m_vehicles->SetWeaponListName(m_weapons->m_fileName);
  std::string stored = qor::IsUnsetDataName(name) ? std::string() : name;
  CVehicleArray& vehicles = *m_vehicles;
  // The list holds the name it is written under.
  const auto store = [&vehicles](CArchive& ar, const std::string& as) {
    // The target name is put in only while writing and the old one restored at once, so a save
    // that fails leaves the list's name unchanged. The new name is adopted further down, after
    // success.
    const std::string own = vehicles.GetFileName();
    vehicles.SetFileName(as);
    vehicles.Serialize(ar);
    vehicles.SetFileName(own);
  };
  if (!qor::SaveRecordFile(stored, "veh", store, qor::RefuseProtected(qor::ProtectKind::VehicleList)))
    return false;
  vehicles.SetFileName(stored);
  m_vehicleListName = stored;
  return true;
}

bool CQorDatabase::CopyVehicleSpecs() {
  // Needs both lists, as the weapons are passed on to the copy.
  return m_vehiclesLoaded && m_weaponsLoaded && m_vehicles->CopySpecs(m_weapons.get(), this);
}

bool CQorDatabase::ChangeWeaponPK() {
  if (!m_vehiclesLoaded || !m_weaponsLoaded) return false;
  const int chosen = m_weapons->ChooseWeapon();
  // A negative choice means that no weapon was picked, and the vehicles are then not touched.
  return chosen >= 0 && m_vehicles->ChangeWeaponPK(chosen);
}

bool CQorDatabase::DeleteIFAmmo() { return m_vehiclesLoaded && m_vehicles->DeleteIFAmmo(GetWeaponList()); }
