#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/units/unit.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/scenario/fake_document.h"

namespace qor::testing {

// The first Start Time of a node in seconds; -1 without one.
inline int64_t StartSeconds(const CNode* node) {
  const CNOrdStartTime* t = node ? node->Orders().FirstStartTime() : nullptr;
  return t ? t->m_startTime.GetTotalSeconds() : -1;
}

// Vehicles for units in play, over weapons "W0" and "W1":
//   0 "Mover": 6 m/s, sprint 9, 5 s to move, 4 s to defilade, chemical
//     vulnerability 40 %, W0 (suppression 10 m) and W1 (15 m), emplaces.
//   1 "Team": a dismount team at 3 m/s, 3 s to move.
class PlayDatabase {
 public:
  PlayDatabase() {
    data = app.UseTempBase() / "Data";
    CWeaponArray weapons;
    for (int i = 0; i < 2; ++i) {
      auto w = std::make_unique<CWeapon>();
      w->m_name = "W" + std::to_string(i);
      weapons.Add(std::move(w));
    }
    WriteFile(data / "play.wep", weapons);

    CVehicleArray vehicles;
    vehicles.SetWeaponListName("play.wep");
    auto mover = std::make_unique<CVehicle>();
    mover->m_name = "Mover";
    mover->m_speed = 6.0f;
    mover->m_sprintSpeed = 9.0f;
    mover->m_timeToMove = 5;
    mover->m_timeToEnterDefilade = 4;
    mover->m_chemicalEffect = 40;
    const int suppression[] = {10, 15};
    for (int i = 0; i < 2; ++i) {
      auto mount = MountOf(i);
      mount->m_suppressionRadius = suppression[i];
      mover->m_weapons->Add(std::move(mount));
    }
    mover->m_capabilities->Add(std::make_unique<CVCapEmplace>());
    vehicles.Add(std::move(mover));
    auto team = std::make_unique<CVehicle>();
    team->m_name = "Team";
    team->m_speed = 3.0f;
    team->m_timeToMove = 3;
    team->m_capabilities->Add(std::make_unique<CVCapDismount>());
    vehicles.Add(std::move(team));
    WriteFile(data / "play.veh", vehicles);
    db.m_vehicleListName = "play.veh";
    loaded = db.LoadVehicleList("play.veh");
  }

  CVehicle* Vehicle(int i) { return db.GetVehicle(i); }

  FakeApp app;
  std::filesystem::path data;
  CQorDatabase db;
  bool loaded = false;
};

// The flat 2 x 1 km map of the map tests, loaded with its elevation map;
// open ground south of y 50 west of x 100.
struct FlatMap {
  explicit FlatMap(FakeApp& app) : set(app) {
    screen.Create(400, 300);
    map.LoadFile("small.gmp");
    loaded = map.LoadParts(&screen) == 1;
  }
  SmallMapSet set;
  CScreen screen;
  CQorGameMap map;
  bool loaded = false;
};

// The open document with an environment (no weather events), so that
// vehicles ask their capabilities' movement rules.
class ScriptedGround : public FakeDocument {
 public:
  explicit ScriptedGround(FakeApp& app) : m_app(app) {
    FakeDocument::environment = &environment;
    app.documentServices = this;
  }
  ~ScriptedGround() override { m_app.documentServices = nullptr; }
  CQorEnvironment environment;

 private:
  FakeApp& m_app;
};

// A vehicle capability whose movement rule answers a fixed factor and speed
// limit (-99.0: none).
class MoveRuleCapability : public CVehicleCapability {
 public:
  MoveRuleCapability(float factor, float limit) : m_factor(factor), m_limit(limit) {}
  float GetMovementFactor(float, float, float, float, int, CQorGameMap*, float, float* speed, int*,
                          CTerrain**) override {
    *speed = m_limit;
    return m_factor;
  }

 private:
  float m_factor;
  float m_limit;
};

}  // namespace qor::testing
