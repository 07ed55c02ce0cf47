#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "common/worker_pool.h"
#include "model/battlefield/smoke.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/units/detection_counts.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "model/units/unit_capability.h"
#include "tests/model/units/combat_fixtures.h"

namespace {

using qor::testing::CombatScene;

// A capability that counts the sightings handed to the unit's radars.
class CountingRadar : public CUnitCapability {
 public:
  explicit CountingRadar(int* count) : m_count(count) {}
  void DetectByRadar(qor::RadarQuery& query) override { ++*m_count; }

 private:
  int* m_count;
};

class Detection : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scene.flat.loaded && scene.fixture.loaded); }
  void Observe(CUnit& observer, CUnit& target, int targetIndex, const CSmokeArray* smoke = nullptr,
               float light = 1.0f) {
    observer.Observe(&target, &scene.flat.map, scene.db, &scene.units, smoke, light, targetIndex, 0,
                     target.m_side);
  }
  CombatScene scene;
};

TEST_F(Detection, ApparentDistanceGrowsInTheDarkAndShrinksForHaltedTeams) {
  CUnit& eye = scene.Place(0, 0, 20, 80);
  CUnit& tank = scene.Place(0, 1, 30, 80);
  CVehicle* own = scene.db->GetVehicle(0);
  struct Case {
    float light;
    float apparent;
  };
  // Both halted at stops, size exactly 1: only the light counts.
  for (const Case& c : {Case{1.0f, 100.0f}, Case{0.5f, 130.0f}, Case{0.1f, 250.0f}, Case{1.5f, 100.0f}}) {
    EXPECT_FLOAT_EQ(eye.GetApparentDistance(&tank, scene.db, &scene.units, own, own, 100.0f, c.light),
                    c.apparent)
        << c.light;
  }
  // A dismount team of 1 m^3: its size squared, and squared again while it
  // is halted at a stop (once would give 5986).
  CUnit& team = scene.Place(1, 1, 30, 80, 1);
  CVehicle* teamVehicle = scene.db->GetVehicle(1);
  EXPECT_FLOAT_EQ(eye.GetApparentDistance(&team, scene.db, &scene.units, teamVehicle, own, 1000.0f, 1.0f),
                  6000.0f);
  team.m_stopped = 0;
  EXPECT_FLOAT_EQ(eye.GetApparentDistance(&team, scene.db, &scene.units, teamVehicle, own, 1000.0f, 1.0f),
                  5736.0f);
  EXPECT_EQ(eye.GetApparentDistance(nullptr, scene.db, &scene.units, teamVehicle, own, 1000.0f, 1.0f), 0.0f);
}

TEST_F(Detection, ViewRangeBoundsDecideIdentifiedUnidentifiedOrRadar) {
  struct Case {
    float x;  // target on the observer's row; view range 10
    int listed;
    int unidentified;
    int radar;
  };
  const Case cases[] = {
      {30.0f, 1, 0, 0},  // exactly the view range: identified, the eye is enough
      {35.0f, 1, 1, 1},  // between one and two view ranges: listed unidentified, radar too
      {40.0f, 1, 1, 1},  // exactly twice the view range: still a candidate
      {41.0f, 0, 0, 1},  // beyond: only the radars may find it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    CombatScene fresh;
    CUnit& eye = fresh.Place(0, 0, 20, 80);
    CUnit& target = fresh.Place(3, 1, c.x, 80);
    int radar = 0;
    eye.m_capabilities->Add(std::make_unique<CountingRadar>(&radar));
    eye.Observe(&target, &fresh.flat.map, fresh.db, &fresh.units, nullptr, 1.0f, 3, 0, 1);
    ASSERT_EQ(eye.m_detections->GetSize(), c.listed);
    EXPECT_EQ(radar, c.radar);
    if (!c.listed) continue;
    const CUnitRef& ref = *eye.m_detections->GetAt(0);
    EXPECT_EQ(ref.m_unitIndex, 3);
    EXPECT_EQ(ref.m_side, 1);
    EXPECT_EQ(ref.m_unidentified, c.unidentified);
    EXPECT_EQ(ref.m_range, static_cast<int>(c.x - 20.0f + 0.5f));
    EXPECT_NEAR(ref.m_bearing, 1.5707964f, 1e-4) << "due east";
    ASSERT_EQ(fresh.document.reports.size(), 1u) << "a friendly observer reports";
  }
}

TEST_F(Detection, ASightingNamesTheTargetsVehicle) {
  CUnit& eye = scene.Place(0, 0, 20, 80);
  CUnit& team = scene.Place(1, 1, 22, 80, 1);
  Observe(eye, team, 1);
  ASSERT_EQ(eye.m_detections->GetSize(), 1);
  EXPECT_EQ(eye.m_detections->GetAt(0)->m_vehicleIndex, 1);
}

TEST_F(Detection, UnavailableUnitsAndSmokeBlind) {
  CUnit& eye = scene.Place(0, 0, 20, 80);
  CUnit& target = scene.Place(0, 1, 28, 80);
  int radar = 0;
  eye.m_capabilities->Add(std::make_unique<CountingRadar>(&radar));
  target.m_destroyed = 1;
  Observe(eye, target, 0);
  target.m_destroyed = 0;
  eye.m_lockedInvisible = 1;
  Observe(eye, target, 0);
  eye.m_lockedInvisible = 0;
  EXPECT_EQ(eye.m_detections->GetSize(), 0);
  EXPECT_EQ(radar, 0) << "no entry and no hand-off";

  // A cloud of 50 % between them blinds an observer whose best infra-red
  // sight is below it; one at 60 % sees through.
  CSmokeArray smoke;
  smoke.AddCloud(24, 80, 2, 600, 50, &scene.flat.map);
  Observe(eye, target, 0, &smoke);
  EXPECT_EQ(eye.m_detections->GetSize(), 0);
  EXPECT_EQ(radar, 1);
  scene.db->GetVehicle(0)->m_weapons->GetAt(0)->m_percentIR = 60;
  Observe(eye, target, 0, &smoke);
  EXPECT_EQ(eye.m_detections->GetSize(), 1);
}

TEST_F(Detection, AFlaresPercentageLightsOnTheLightFactorsScale) {
  // At night (light 0.1) a target 7 away looks 17.5 away: past the view
  // range of 10, so unidentified, unless a flare lights it up.
  struct Case {
    int flare;  // percent; -1 none
    int unidentified;
  };
  for (const Case& c : {Case{-1, 1}, Case{1, 1}, Case{100, 0}}) {
    SCOPED_TRACE(c.flare);
    CombatScene fresh;
    CUnit& eye = fresh.Place(0, 0, 20, 80);
    CUnit& target = fresh.Place(3, 1, 27, 80);
    CSmokeArray flares;
    if (c.flare >= 0) flares.AddIllumCloud(27, 80, 5, 600, c.flare, &fresh.flat.map);
    eye.Observe(&target, &fresh.flat.map, fresh.db, &fresh.units, &flares, 0.1f, 3, 0, 1);
    ASSERT_EQ(eye.m_detections->GetSize(), 1);
    EXPECT_EQ(eye.m_detections->GetAt(0)->m_unidentified, c.unidentified);
  }
}

TEST_F(Detection, OnlyFriendlyObserversReport) {
  CUnit& enemy = scene.Place(0, 1, 20, 80);
  CUnit& friendly = scene.Place(0, 0, 28, 80);
  Observe(enemy, friendly, 0);
  EXPECT_EQ(enemy.m_detections->GetSize(), 1);
  EXPECT_TRUE(scene.document.reports.empty());
}

TEST_F(Detection, ListPassFillsSideSightingsAndPumpsOnePerObserver) {
  CUnitArray friendly;
  CUnitArray enemy;
  const float friendlyX[] = {20.0f, 22.0f, 75.0f};
  const float enemyX[] = {26.0f, 60.0f};
  for (float x : friendlyX) {
    friendly.Add(std::make_unique<CUnit>(scene.db, 0));
    CUnit& u = *friendly.GetAt(friendly.GetSize() - 1);
    u.m_x = x;
    u.m_y = 80;
    u.m_stopped = 1;
    u.m_path->ResetToPoint(x, 80, false);
  }
  for (float x : enemyX) {
    enemy.Add(std::make_unique<CUnit>(scene.db, 0));
    CUnit& u = *enemy.GetAt(enemy.GetSize() - 1);
    u.SetSide(1);
    u.m_x = x;
    u.m_y = 80;
    u.m_stopped = 1;
    u.m_path->ResetToPoint(x, 80, false);
  }
  CUnitRefArray sightings;
  scene.fixture.app.SetClockRunning(true);
  friendly.ClearDetections();
  friendly.DetectUnits(0, &enemy, &sightings, 1.0f, &scene.flat.map, scene.db, &scene.units, nullptr, 1);
  EXPECT_EQ(scene.fixture.app.pumpedEvents, 3);
  EXPECT_EQ(friendly.GetAt(0)->m_detections->GetSize(), 1);
  EXPECT_EQ(friendly.GetAt(1)->m_detections->GetSize(), 1);
  EXPECT_EQ(friendly.GetAt(2)->m_detections->GetSize(), 1) << "x 75 sees the one at 60 unidentified";
  // Both enemies, once each; the nearer sighting of unit 0 kept.
  ASSERT_EQ(sightings.GetSize(), 2);
  EXPECT_EQ(sightings.GetAt(0)->m_unitIndex, 0);
  EXPECT_EQ(sightings.GetAt(0)->m_range, 4);
  friendly.ClearDetections();
  EXPECT_EQ(friendly.GetAt(0)->m_detections->GetSize(), 0);
}

// On several threads no event is let through between observers: a command
// that arrives during the call (here one that takes the nearer enemy out of
// play) runs when the caller next lets events through, and acts on the
// next call.
TEST_F(Detection, ThreadedPassLetsACommandThroughOnlyAfterItsEnd) {
  if (qor::WorkerPool::MachineCores() < 2) GTEST_SKIP() << "one core: detection runs on one thread";
  CUnitArray friendly;
  CUnitArray enemy;
  for (int side = 0; side < 2; ++side) {
    for (float x : side == 0 ? std::vector<float>{20.0f, 22.0f, 75.0f} : std::vector<float>{26.0f, 60.0f}) {
      CUnitArray& list = side == 0 ? friendly : enemy;
      list.Add(std::make_unique<CUnit>(scene.db, 0));
      CUnit& u = *list.GetAt(list.GetSize() - 1);
      u.SetSide(side);
      u.m_x = x;
      u.m_y = 80;
      u.m_stopped = 1;
      u.m_path->ResetToPoint(x, 80, false);
    }
  }
  scene.fixture.app.SetClockRunning(true);
  int commands = 0;
  scene.fixture.app.onPump = [&] {
    if (commands++ == 0) enemy.GetAt(0)->m_destroyed = 1;
    return true;
  };
  friendly.DetectWithThreads(4);
  auto pass = [&] {
    CUnitRefArray sightings;
    friendly.ClearDetections();
    friendly.DetectUnits(0, &enemy, &sightings, 1.0f, &scene.flat.map, scene.db, &scene.units, nullptr, 1);
    return sightings.GetSize();
  };
  EXPECT_EQ(pass(), 2);
  EXPECT_EQ(commands, 0) << "the command waits";
  EXPECT_EQ(friendly.GetAt(0)->m_detections->GetSize(), 1) << "the enemy at 26 as it stood";
  EXPECT_EQ(friendly.GetAt(1)->m_detections->GetSize(), 1);
  // The loop lets events through once the pass is over.
  ASSERT_TRUE(qor::App().PumpOneEvent());
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(pass(), 1) << "the next call sees what the command did";
  EXPECT_EQ(friendly.GetAt(0)->m_detections->GetSize(), 0);
  EXPECT_EQ(friendly.GetAt(1)->m_detections->GetSize(), 0);
  EXPECT_EQ(commands, 1);
  scene.fixture.app.onPump = nullptr;
}

}  // namespace

namespace {

// A radar that only counts what it is handed.
class ListeningRadar : public CUnitCapability {
 public:
  explicit ListeningRadar(std::vector<std::string>* log) : m_log(log) {}
  int GetTypeBit() const override { return qor::vcap::kRadar; }
  void DetectByRadar(qor::RadarQuery& query) override {
    m_log->push_back(std::to_string(query.targetUnit) + "/" + std::to_string(query.targetSide));
  }

 private:
  std::vector<std::string>* m_log;
};

struct SceneResult {
  std::vector<std::string> lists;
  std::vector<std::string> reports;
  std::vector<std::string> radar;
  int pumped = 0;
};

// Where the units of a scene stand: unit i of a side, drawn at random.
using Placement = std::function<void(int side, int i, qor::Random& random, float* x, float* y)>;

// Commands run between observers: none, one that moves a unit of each
// side somewhere else each time, or one that also deletes a unit of each
// side (the units after it move up a place).
enum class Pump { Quiet, MovesUnits, DeletesUnits };

// How a scene's pass is run: each pair looked at alone with `CUnit::Observe`
// in list order (what the list pass must answer), or the list pass with
// every pair or with the pairs too far apart skipped, or that on four
// threads.
enum class Pass { PairByPair, Plain, Culled, Threads };

// Two sides of 30 units, every kind of posture and size (big vehicles,
// teams halted or moving, helicopters in the air, masked crews, units dug
// in or in defilade), some with radars, some destroyed, placed as the layout
// says, part of them under a flare.
SceneResult RunScene(const Placement& place, uint32_t seed, float light, Pass pass, Pump pump) {
  CombatScene scene;
  scene.db->GetVehicle(1)->m_viewRange = 25;
  scene.db->GetVehicle(1)->m_chemicalEffect = 40;
  qor::Random random(seed);
  SceneResult result;
  CUnitArray sides[2];
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 30; ++i) {
      const int vehicle = random.Rand() % 2;
      auto u = std::make_unique<CUnit>(scene.db, vehicle);
      u->SetSide(side);
      place(side, i, random, &u->m_x, &u->m_y);
      u->m_path->ResetToPoint(u->m_x, u->m_y, false);
      u->m_stopped = random.Rand() % 3 != 0;
      if (random.Rand() % 5 == 0) u->m_lastTargetUnit = 1;
      if (random.Rand() % 7 == 0) u->m_sprint = 1;
      if (random.Rand() % 9 == 0) u->m_defilade = 1;
      if (random.Rand() % 11 == 0) u->m_dugIn = 1;
      if (random.Rand() % 13 == 0) u->m_destroyed = 1;
      if (random.Rand() % 8 == 0) {
        u->m_mopp4 = 1;
        u->m_moppDegradation = 50.0f;
      }
      if (random.Rand() % 6 == 0) u->m_capabilities->Add(std::make_unique<ListeningRadar>(&result.radar));
      if (random.Rand() % 5 == 0) u->m_capabilities->Add(std::make_unique<CUCapDismount>());
      if (random.Rand() % 9 == 0) {
        auto rotor = std::make_unique<CUCapRotaryWing>();
        rotor->m_heightAboveGround = 20;
        rotor->m_altitude = 30;
        u->m_capabilities->Add(std::move(rotor));
      }
      sides[side].Add(std::move(u));
    }
  }
  CSmokeArray flare;
  flare.AddIllumCloud(100.0f, 50.0f, 40.0f, 600, 70, &scene.flat.map);
  scene.fixture.app.SetClockRunning(true);
  qor::Random moves(seed + 100);
  scene.fixture.app.onPump = [&] {
    if (pump == Pump::Quiet) return false;
    for (CUnitArray& units : sides) {
      if (pump == Pump::DeletesUnits && units.GetSize() > 10) units.RemoveAt(moves.Rand() % units.GetSize());
      CUnit* u = units.GetAt(moves.Rand() % units.GetSize());
      u->m_x = moves.Rand() % 300 - 50.0f;
      u->m_y = moves.Rand() % 200 - 50.0f;
      u->m_stopped = moves.Rand() % 2;
    }
    return true;
  };
  CUnitRefArray sightings[2];
  for (int side = 0; side < 2; ++side) {
    CUnitArray& observers = sides[side];
    CUnitArray& targets = sides[1 - side];
    observers.ClearDetections();
    if (pass != Pass::PairByPair) {
      observers.DetectWithThreads(pass == Pass::Threads ? 4 : 1);
      observers.DetectUnits(0, &targets, &sightings[side], light, &scene.flat.map, scene.db, &scene.units,
                            &flare, 1 - side, pass != Pass::Plain);
      continue;
    }
    for (int i = 0; i < observers.GetSize(); ++i) {
      CUnit* observer = observers.GetAt(i);
      const int count = targets.GetSize();
      for (int j = 0; j < count; ++j) {
        observer->Observe(targets.GetAt(j), &scene.flat.map, scene.db, &scene.units, &flare, light, j, 0,
                          1 - side);
      }
      for (const auto& ref : *observer->m_detections) {
        if (ref->m_side == 1 - side) sightings[side].InsertByRange(*ref);
      }
      if (qor::App().IsClockRunning()) qor::App().PumpOneEvent();
    }
  }
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < sides[side].GetSize(); ++i) {
      std::string line;
      for (const auto& ref : *sides[side].GetAt(i)->m_detections) {
        line += std::to_string(ref->m_unitIndex) + ":" + std::to_string(ref->m_range) + ":" +
                std::to_string(ref->m_unidentified) + ":" + std::to_string(ref->m_targetValue) + ":" +
                std::to_string(ref->m_bearing) + " ";
      }
      result.lists.push_back(line);
    }
    for (const auto& ref : sightings[side])
      result.lists.push_back("side " + std::to_string(ref->m_unitIndex) + ":" + std::to_string(ref->m_range));
  }
  for (const auto& r : scene.document.reports) result.reports.push_back(r->m_text);
  result.pumped = scene.fixture.app.pumpedEvents;
  scene.fixture.app.onPump = nullptr;
  return result;
}

SceneResult RunScene(const Placement& place, uint32_t seed, float light, bool cull, Pump pump) {
  return RunScene(place, seed, light, cull ? Pass::Culled : Pass::Plain, pump);
}

float Uniform(qor::Random& random, float lo, float hi) { return lo + random.Rand() / 32767.0f * (hi - lo); }

struct Layout {
  const char* name;
  Placement place;
};

// Layouts that put the target grid's edges to the test: units over the map,
// in two facing bands, in a few tight clusters, on one line, all on one
// point, off the map, two groups far apart, and some at positions that are
// not numbers.
const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> layouts = {
      {"scattered",
       [](int, int, qor::Random& r, float* x, float* y) {
         *x = Uniform(r, 0, 200);
         *y = Uniform(r, 0, 100);
       }},
      {"facing bands",
       [](int side, int, qor::Random& r, float* x, float* y) {
         *x = Uniform(r, 0, 200);
         *y = side == 0 ? Uniform(r, 0, 15) : Uniform(r, 60, 75);
       }},
      {"clusters",
       [](int, int i, qor::Random& r, float* x, float* y) {
         *x = 20.0f + 70.0f * (i % 3) + Uniform(r, 0, 2);
         *y = 30.0f + 40.0f * (i % 2) + Uniform(r, 0, 2);
       }},
      {"one line",
       [](int, int, qor::Random& r, float* x, float* y) {
         *x = 50.0f;
         *y = Uniform(r, 0, 100);
       }},
      {"one point",
       [](int, int, qor::Random&, float* x, float* y) {
         *x = 80.0f;
         *y = 40.0f;
       }},
      {"off the map",
       [](int, int, qor::Random& r, float* x, float* y) {
         *x = Uniform(r, -400, 600);
         *y = Uniform(r, -300, 400);
       }},
      {"far apart",
       [](int side, int, qor::Random& r, float* x, float* y) {
         *x = Uniform(r, 0, 100) + (side == 0 ? 0.0f : 1e6f);
         *y = Uniform(r, 0, 100);
       }},
      {"not a number",
       [](int, int i, qor::Random& r, float* x, float* y) {
         *x = i % 7 == 0 ? std::nanf("") : Uniform(r, 0, 200);
         *y = i % 11 == 0 ? INFINITY : Uniform(r, 0, 100);
       }},
  };
  return layouts;
}

TEST(DetectionCulling, LayoutsGiveTheSameResultsCulledOrNot) {
  int seen = 0;
  for (const Layout& layout : Layouts()) {
    for (Pump pump : {Pump::Quiet, Pump::MovesUnits}) {
      for (uint32_t seed : {1u, 2u, 3u}) {
        for (float light : {1.0f, 0.5f, 0.1f}) {
          SCOPED_TRACE(testing::Message() << layout.name << " pump " << static_cast<int>(pump) << " seed "
                                          << seed << " light " << light);
          const SceneResult naive = RunScene(layout.place, seed, light, false, pump);
          const SceneResult culled = RunScene(layout.place, seed, light, true, pump);
          EXPECT_EQ(naive.lists, culled.lists);
          EXPECT_EQ(naive.reports, culled.reports);
          EXPECT_EQ(naive.radar, culled.radar);
          EXPECT_EQ(naive.pumped, 60);
          EXPECT_EQ(culled.pumped, 60);
          seen += static_cast<int>(naive.reports.size());
        }
      }
    }
  }
  EXPECT_GT(seen, 0) << "the scenes hold sightings";
}

TEST(DetectionCulling, LayoutsGiveWhatEachPairLookedAtAloneGives) {
  int seen = 0;
  int unidentified = 0;
  for (const Layout& layout : Layouts()) {
    for (Pump pump : {Pump::Quiet, Pump::MovesUnits}) {
      for (uint32_t seed : {1u, 2u, 3u}) {
        for (float light : {1.0f, 0.5f, 0.1f}) {
          SCOPED_TRACE(testing::Message() << layout.name << " pump " << static_cast<int>(pump) << " seed "
                                          << seed << " light " << light);
          const SceneResult alone = RunScene(layout.place, seed, light, Pass::PairByPair, pump);
          for (Pass pass : {Pass::Plain, Pass::Culled}) {
            const SceneResult listed = RunScene(layout.place, seed, light, pass, pump);
            EXPECT_EQ(alone.lists, listed.lists);
            EXPECT_EQ(alone.reports, listed.reports);
            EXPECT_EQ(alone.radar, listed.radar);
            EXPECT_EQ(listed.pumped, 60);
          }
          EXPECT_EQ(alone.pumped, 60);
          seen += static_cast<int>(alone.reports.size());
          for (const std::string& r : alone.reports) unidentified += r.find("unknown") != std::string::npos;
        }
      }
    }
  }
  EXPECT_GT(seen, 0) << "the scenes hold sightings";
  EXPECT_GT(unidentified, 0) << "and unidentified ones";
}

// On several threads the lines of a call are walked over the units as they
// stand when it begins, and the rest is done in observer order as on one:
// every list, report and radar hand-off as one thread gives them. A command
// that arrives meanwhile is not let through between observers: it waits for
// the call's end, so the call gives what it gives with no command at all,
// and the command then acts on the next call.
TEST(DetectionOnThreads, LayoutsGiveWhatOneThreadGivesAndCommandsWaitForTheEnd) {
  if (qor::WorkerPool::MachineCores() < 2) GTEST_SKIP() << "one core: detection runs on one thread";
  int seen = 0;
  for (const Layout& layout : Layouts()) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      for (float light : {1.0f, 0.5f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << layout.name << " seed " << seed << " light " << light);
        const SceneResult one = RunScene(layout.place, seed, light, Pass::Culled, Pump::Quiet);
        for (Pump pump : {Pump::Quiet, Pump::MovesUnits, Pump::DeletesUnits}) {
          const SceneResult threads = RunScene(layout.place, seed, light, Pass::Threads, pump);
          EXPECT_EQ(one.lists, threads.lists);
          EXPECT_EQ(one.reports, threads.reports);
          EXPECT_EQ(one.radar, threads.radar);
          EXPECT_EQ(threads.pumped, 0) << "no command runs inside the call";
        }
        seen += static_cast<int>(one.reports.size());
      }
    }
  }
  EXPECT_GT(seen, 0) << "the scenes hold sightings";
}

// Units deleted between observers: the targets left move up a place, and
// what was worked out for the targets of the turn before must not be taken
// for theirs.
TEST(DetectionCulling, UnitsDeletedBetweenObserversGiveWhatEachPairLookedAtAloneGives) {
  int seen = 0;
  for (const Layout& layout : Layouts()) {
    for (uint32_t seed : {4u, 5u}) {
      for (float light : {1.0f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << layout.name << " seed " << seed << " light " << light);
        const SceneResult alone = RunScene(layout.place, seed, light, Pass::PairByPair, Pump::DeletesUnits);
        for (Pass pass : {Pass::Plain, Pass::Culled}) {
          const SceneResult listed = RunScene(layout.place, seed, light, pass, Pump::DeletesUnits);
          EXPECT_EQ(alone.lists, listed.lists);
          EXPECT_EQ(alone.reports, listed.reports);
          EXPECT_EQ(alone.radar, listed.radar);
          EXPECT_EQ(alone.pumped, listed.pumped);
        }
        seen += static_cast<int>(alone.reports.size());
      }
    }
  }
  EXPECT_GT(seen, 0) << "the scenes hold sightings";
}

}  // namespace

namespace {

// The forest (x 100 .. 150, y 0 .. 50) hides what stands in it once its
// sight factor is 0: a clear line with visibility 0 goes to the radars.
TEST_F(Detection, VisibilityZeroHandsOverToRadar) {
  CTerrainType* forest = scene.flat.map.GetElevationMap()->GetTerrain()->m_types.GetAt(0);
  ASSERT_NE(forest, nullptr);
  scene.db->GetVehicle(0)->m_viewRange = 50;
  for (float sight : {0.5f, 0.0f}) {
    SCOPED_TRACE(sight);
    forest->m_sightFactor = sight;
    CUnit& eye = scene.Place(0, 0, 96, 30);
    CUnit& target = scene.Place(0, 1, 116, 30);
    int radar = 0;
    eye.m_capabilities->Add(std::make_unique<CountingRadar>(&radar));
    Observe(eye, target, 0);
    // Half the sight through the trees doubles the distance: unidentified.
    EXPECT_EQ(eye.m_detections->GetSize(), sight > 0 ? 1 : 0);
    EXPECT_EQ(radar, 1);
  }
}

}  // namespace

namespace {

// A unit's capabilities as they may stand towards radar queries: members
// that never act on one (the plain capability, a turret with nothing that
// senses), and counting radars in the hull or in a turret, before or after
// those.
struct RadarLayout {
  const char* name;
  // Adds the members to `caps`, each counting radar counting into `count`.
  std::function<void(CUnitCapArray& caps, int* count)> build;
  bool passedOver;  // whether every member passes over a query
  bool counts;      // whether a counting radar is among them
};

std::vector<RadarLayout> RadarLayouts() {
  auto plain = [](CUnitCapArray& caps) { caps.Add(std::make_unique<CUnitCapability>()); };
  auto radar = [](CUnitCapArray& caps, int* count) { caps.Add(std::make_unique<CountingRadar>(count)); };
  auto turret = [](CUnitCapArray& caps, const std::function<void(CUnitCapArray&)>& nested) {
    auto t = std::make_unique<CUCapTurret>();
    nested(*t->m_capabilities);
    caps.Add(std::move(t));
  };
  return {
      {"none", [](CUnitCapArray&, int*) {}, true, false},
      {"plain",
       [&](CUnitCapArray& c, int*) {
         plain(c);
         plain(c);
       },
       true, false},
      {"plain then radar",
       [&](CUnitCapArray& c, int* n) {
         plain(c);
         radar(c, n);
       },
       false, true},
      {"radar then plain",
       [&](CUnitCapArray& c, int* n) {
         radar(c, n);
         plain(c);
       },
       false, true},
      {"empty turret then radar",
       [&](CUnitCapArray& c, int* n) {
         turret(c, [](CUnitCapArray&) {});
         radar(c, n);
       },
       false, true},
      {"radar in the turret",
       [&](CUnitCapArray& c, int* n) {
         turret(c, [&](CUnitCapArray& in) {
           plain(in);
           radar(in, n);
         });
       },
       false, true},
      {"plain in the turret, plain after",
       [&](CUnitCapArray& c, int*) {
         turret(c, [&](CUnitCapArray& in) { plain(in); });
         plain(c);
       },
       true, false},
  };
}

TEST(RadarHandOff, AUnitIsPassedOverOnlyWhenNoMemberSenses) {
  for (const RadarLayout& layout : RadarLayouts()) {
    SCOPED_TRACE(layout.name);
    CUnitCapArray caps;
    int count = 0;
    layout.build(caps, &count);
    qor::RadarQuery query;
    caps.DetectByRadar(query);
    EXPECT_EQ(query.passedOver, layout.passedOver);
    EXPECT_EQ(count, layout.counts ? 1 : 0);
  }
}

// A list pass stops handing a turn's targets to capabilities that passed
// over one query: every radar still gets each target it gets pair by pair,
// and every hand-off is still counted.
TEST(RadarHandOff, EveryRadarOfAPassGetsEveryTargetBeyondSight) {
  CombatScene scene;
  const std::vector<RadarLayout> layouts = RadarLayouts();
  std::vector<int> counts(layouts.size(), 0);
  CUnitArray observers;
  CUnitArray targets;
  for (size_t i = 0; i < layouts.size(); ++i) {
    auto u = std::make_unique<CUnit>(scene.db, 0);
    u->SetSide(0);
    u->m_x = 20.0f;
    u->m_y = 60.0f + static_cast<float>(i);
    u->m_path->ResetToPoint(u->m_x, u->m_y, false);
    u->m_capabilities->RemoveAll();
    layouts[i].build(*u->m_capabilities, &counts[i]);
    observers.Add(std::move(u));
  }
  // Beyond twice the view range of 10: none seen, each handed to the radars.
  constexpr int kTargets = 5;
  for (int j = 0; j < kTargets; ++j) {
    auto u = std::make_unique<CUnit>(scene.db, 0);
    u->SetSide(1);
    u->m_x = 60.0f + 5.0f * static_cast<float>(j);
    u->m_y = 70.0f;
    u->m_path->ResetToPoint(u->m_x, u->m_y, false);
    targets.Add(std::move(u));
  }
  observers.ClearDetections();
  const int64_t before = qor::DetectionTally().radarHandOffs;
  // Every pair looked at: the counting radars show no radar bit to the cull.
  observers.DetectUnits(0, &targets, nullptr, 1.0f, &scene.flat.map, scene.db, &scene.units, nullptr, 1,
                        false);
  EXPECT_EQ(qor::DetectionTally().radarHandOffs - before, static_cast<int64_t>(layouts.size()) * kTargets);
  for (size_t i = 0; i < layouts.size(); ++i) {
    EXPECT_EQ(counts[i], layouts[i].counts ? kTargets : 0) << layouts[i].name;
    EXPECT_EQ(observers.GetAt(static_cast<int>(i))->m_detections->GetSize(), 0) << layouts[i].name;
  }
}

}  // namespace
