#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/fire_mission_link.h"
#include "model/battlefield/indirect_fire_gun.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/scenario/document_services.h"
#include "model/units/units_component.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/scenario/fake_document.h"
#include "tests/model/units/unit_fixtures.h"

namespace qor::testing {

// Rounds of the fixture's ammunition list, by index.
enum FixtureAmmo {
  kAmmoHE,
  kAmmoSmoke,
  kAmmoIllum,
  kAmmoFascam,
  kAmmoChem,
  kAmmoPGM,
  kAmmoNoRange,
  kAmmoEvery
};

// A database whose vehicle list holds one round of each kind (range 1000
// map units), a round without range and a round of every type bit.
inline void WriteFireDatabase(FakeApp& app, CQorDatabase& db) {
  WriteWeapons(app.GetFolders().Data() / "w.wep", {1});
  CVehicleArray list;
  auto howitzer = std::make_unique<CVehicle>();
  howitzer->m_name = "M109";
  howitzer->m_targetValue = 20;
  list.Add(std::move(howitzer));
  struct Round {
    const char* name;
    int type;
    int range;
  } rounds[] = {{"HE", 0x1, 1000},   {"Smoke", 0x10, 1000}, {"Illum", 0x80, 1000}, {"Mines", 0x100, 1000},
                {"Gas", 0x20, 1000}, {"PGM", 0x200, 1000},  {"Dud", 0x1, 0},       {"All", 0x3FF, 1000}};
  for (const Round& r : rounds) {
    auto ammo = std::make_unique<CIFAmmo>();
    ammo->m_name = r.name;
    ammo->m_munitionType = r.type;
    ammo->m_range = r.range;
    ammo->m_lethality = 1.6f;
    ammo->m_impactSound = std::string(r.name) + ".wav";
    ammo->m_burstGraphic = "Burst";
    auto smoke = std::make_unique<CIFCapSmoke>();
    smoke->m_radius = 15.0f;
    smoke->m_duration = 120;
    smoke->m_percentIR = 80;
    ammo->m_capabilities.Add(std::move(smoke));
    auto illum = std::make_unique<CIFCapIllum>();
    illum->m_radius = 40.0f;
    illum->m_duration = 60;
    illum->m_percentIR = 70;
    ammo->m_capabilities.Add(std::move(illum));
    auto fascam = std::make_unique<CIFCapFASCAM>();
    fascam->m_length = 40;
    fascam->m_width = 10;
    fascam->m_density = 100;
    fascam->m_duration = 14400;
    fascam->m_limitedDuration = true;
    ammo->m_capabilities.Add(std::move(fascam));
    auto chem = std::make_unique<CIFCapChem>();
    chem->m_radius = 5;
    chem->m_density = 30;
    chem->m_duration = 600;
    ammo->m_capabilities.Add(std::move(chem));
    list.GetIFAmmo()->Add(std::move(ammo));
  }
  list.SetWeaponListName("w.wep");
  WriteFile(app.GetFolders().Data() / "fire.veh", list);
  db.LoadVehicleList("fire.veh");
}

// A gun whose stock, readiness and training a test sets; it records the
// rounds it spends.
class ScriptedGun : public IndirectFireGun {
 public:
  FiringCycle* GetFiringCycle() override { return &cycle; }
  int FindAmmoForMission(int roundType, CQorDatabase*) override { return roundType == missingType ? -1 : 0; }
  int GetAmmoCount(int stockIndex) override { return stockIndex == 0 ? rounds : 0; }
  void SpendRound(int ammoIndex, const CIFAmmo&) override {
    spent.push_back(ammoIndex);
    --rounds;
  }
  bool IsReadyToFire(int, CQorDatabase*) override { return ready; }
  float GetTrainingFactor() override { return training; }

  // The gun's own count-down, run to the ready pass.
  void FinishCountDown() {
    cycle.traversing = cycle.computing = cycle.firing = false;
    cycle.ready = true;
    cycle.readyPasses = 1;
  }

  FiringCycle cycle;
  int rounds = 10;
  int missingType = -1;
  bool ready = true;
  float training = 1.0f;
  std::vector<int> spent;
};

// The document's side: it keeps the rounds in the air and records the
// effects asked of it.
using ScriptedDocument = FakeDocument;

// The units component, with the round effects written into a shared log.
class ScriptedUnits : public FakeUnits {
 public:
  explicit ScriptedUnits(std::vector<std::string>& log) { effectLog = &log; }
};

}  // namespace qor::testing
