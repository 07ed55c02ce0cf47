#pragma once

#include <memory>

#include "model/battlefield/global_map.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_capability.h"
#include "model/units/unit.h"
#include "tests/model/scenario/fake_document.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {

// Units in combat on the open ground of the flat map (north of y 50, west
// of x 100), with the document and the units component installed.
//   Vehicle 0 "Mover": 46.4 m^3 (detection size 1), view range 10, hull
//     weapons W0 and W1 on mounts that shoot moving.
//   Vehicle 1 "Team": a dismount team.
//   W0 "cannon": range 40, a shot every 2 s, single rounds. W1 "mortar":
//     bursts of radius 5 (HE, kill factor 1).
//   Kill tables of both vehicles: W0 front 10, back 30, right 20, left 40;
//     W1 50 all round.
//   Indirect-fire ammunition 0: HE, burst radius 5, kill factor 1; 1: PGM.
class CombatScene {
 public:
  CombatScene() {
    fixture.app.unitsComponent = &units;
    fixture.app.documentServices = &document;
    CWeapon* cannon = db->GetWeaponList()->GetAt(0);
    cannon->m_range = 40;
    cannon->m_timeToFire = 2;
    cannon->m_roundsPerFire = 1;
    cannon->m_roundsToReload = 0;
    cannon->m_magnification = 1;
    CWeapon* mortar = db->GetWeaponList()->GetAt(1);
    mortar->m_range = 40;
    mortar->m_timeToFire = 2;
    mortar->m_roundsToReload = 0;
    auto burst = std::make_unique<CWCapBurstRadius>();
    burst->m_blastRadius = 5;
    burst->m_lethality = 1.0f;
    burst->m_munitionType = kMunitionHE;
    mortar->m_capabilities.Add(std::move(burst));
    for (int v = 0; v < 2; ++v) {
      CVehicle* vehicle = db->GetVehicle(v);
      vehicle->m_viewRange = 10;
      vehicle->m_heEffect = 100;
      vehicle->m_pgmEffect = 100;
      vehicle->m_killPercentages = std::make_unique<CKillPercentageArray>();
      vehicle->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(10, 30, 20, 40, 0));
      vehicle->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(50, 50, 50, 50, 0));
      for (const auto& mount : *vehicle->m_weapons) {
        mount->m_shootMoving = 1;
        mount->m_ammunition = 50;
      }
    }
    db->GetVehicle(0)->m_length = 46.4f;
    const int munitions[] = {kMunitionHE, kMunitionPGM};
    for (int m : munitions) {
      auto ammo = std::make_unique<CIFAmmo>();
      ammo->m_blastRadius = 5;
      ammo->m_lethality = 1.0f;
      ammo->m_munitionType = m;
      db->GetVehicleList()->GetIFAmmo()->Add(std::move(ammo));
    }
  }
  ~CombatScene() {
    fixture.app.unitsComponent = nullptr;
    fixture.app.documentServices = nullptr;
  }

  // A unit of the side halted at a stop node at (x, y), registered under
  // (index, 0, side).
  CUnit& Place(int index, int side, float x, float y, int vehicle = 0) {
    auto u = std::make_unique<CUnit>(db, vehicle);
    u->SetSide(side);
    u->m_x = x;
    u->m_y = y;
    u->m_stopped = 1;
    u->m_path->ResetToPoint(x, y, false);
    CUnit& ref = *u;
    units.units[{index, 0, side}] = u.get();
    owned.push_back(std::move(u));
    return ref;
  }

  PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
  FlatMap flat{fixture.app};
  FakeUnits units;
  FakeDocument document;
  std::vector<std::unique_ptr<CUnit>> owned;
};

}  // namespace qor::testing
