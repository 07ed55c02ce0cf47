#pragma once

#include <memory>
#include <string>
#include <vector>

#include "builder/equipedit/capability_editing.h"
#include "builder/equipedit/vehicle_data_dialog.h"
#include "builder/equipedit/vehicle_weapon_dialog.h"
#include "common/testing/fake_app.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_editors.h"
#include "model/equipment/weapon_array.h"
#include "tests/model/equipment/equipment_files.h"

namespace qor::testing {

// The builder's side of the services: vehicle, mount and capability edits
// run the editor's dialogs, which the script answers.
class VehicleEditorApp : public FakeApp {
 public:
  bool EditVehicleCapability(CVehicleCapability& cap, const std::vector<std::string>* weaponNames,
                             CQorDatabase* db) override {
    return EditCapabilityInDialog(cap, weaponNames, db);
  }
  bool HasVehicleCapabilityEditor(int typeBit) override { return HasCapabilityDialog(typeBit); }

 private:
  ScopedVehicleEditors m_editors{{EditVehicleInDialog, EditVehicleWeaponInDialog}};
};

inline std::unique_ptr<CIFAmmo> IFRound(const std::string& name, int munition) {
  auto a = std::make_unique<CIFAmmo>();
  a->m_name = name;
  a->m_caliberName = "155";
  a->m_munitionType = munition;
  return a;
}

// A database whose weapon and vehicle lists were loaded from the temporary
// data folder: weapons "Gun", "MG" and "ATGM", one vehicle "Tank" and the
// rounds HE, Smoke and DPICM (HE and DPICM share the HE bit here, so only
// one of them can be carried).
struct LoadedDatabase {
  explicit LoadedDatabase(FakeApp& app) {
    const auto data = app.UseTempBase() / "Data";
    CWeaponArray weapons;
    for (const char* name : {"Gun", "MG", "ATGM"}) {
      auto w = std::make_unique<CWeapon>();
      w->m_name = name;
      weapons.Add(std::move(w));
    }
    WriteFile(data / "t.wep", weapons);
    CVehicleArray vehicles;
    auto tank = std::make_unique<CVehicle>();
    tank->m_name = "Tank";
    vehicles.Add(std::move(tank));
    vehicles.GetIFAmmo()->Add(IFRound("HE", 0x1));
    vehicles.GetIFAmmo()->Add(IFRound("Smoke", 0x10));
    vehicles.GetIFAmmo()->Add(IFRound("DPICM", 0x1 | 0x4));
    vehicles.SetWeaponListName("t.wep");
    WriteFile(data / "t.veh", vehicles);
    loaded = db.LoadVehicleList("t.veh");
  }
  std::vector<std::string> WeaponNames() const {
    std::vector<std::string> names;
    db.GetWeaponList()->GetNameList(&names);
    return names;
  }
  CQorDatabase db;
  bool loaded = false;
};

}  // namespace qor::testing
