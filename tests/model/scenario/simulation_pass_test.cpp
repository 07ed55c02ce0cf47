// The simulation pass on the real document: a generated scenario opened in
// the headless application and played by the runner on a scripted clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "common/record_lines.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/if_ammo_capability.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/combat_support.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_weapon.h"
#include "tests/display/display_test_util.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"

namespace {

using qor::runner::Options;

// A base folder holding the generated small scenario (written once per
// test through a throwaway application).
class Pass : public ::testing::Test {
 protected:
  // Derived fixtures call this first and then open the scenario. The Data folder has to exist
  // before Write, which puts the scenario there.
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    std::filesystem::create_directories(base.path() / "Data");
    Write();
  }
  // Can be called again after a test changes options: it writes a new scenario and points the path
  // at it. The writing application lives in an inner block, so it is gone before a test opens its
  // own. A failed assertion here returns from Write only, leaving the path as it was.
  void Write() {
    {
      qor::testing::FakeApp writer;
      writer.GetFolders().SetBase(base.path());
      writer.GetFolders().SetCurrentToData();
      std::string error;
      ASSERT_TRUE(qor::mapgen::WriteSmallScenario(options, &error)) << error;
    }
    scenario = (base.path() / "Data" / qor::mapgen::ScenarioFileName(options)).string();
  }

  // A fresh application with the scenario opened on a scripted clock.
  std::unique_ptr<qor::HeadlessApp> Open() { return OpenAs<qor::HeadlessApp>(); }
  // Returns null when the scenario does not open, so callers must check the result. The advance
  // function is rebound to the application made last; after a second call it no longer drives the
  // clock of the first. The fixed seed makes the random draws repeat from test to test.
  template <class App>
  std::unique_ptr<App> OpenAs() {
    auto app = std::make_unique<App>(base.path());
    advance = qor::runner::MakeScriptedClock(*app);
    if (!app->Document().OnOpenDocument(scenario)) return nullptr;
    app->GetRandom().Seed(7);
    app->GetScenarioClock().SetRate(8.0f);
    return app;
  }

  // Passes of 100 ms until `seconds` of game time have passed.
  int Play(qor::HeadlessApp& app, int seconds) {
    // The limit is total elapsed game time, not time added by this call: after Play(app, 30),
    // another Play(app, 30) runs no pass. The scenario clock must be running, because the loop
    // ends only when game time reaches the limit. The last pass may go somewhat beyond it.
    int passes = 0;
    Options o;
    while (app.GetElapsedGameTime().GetTotalSeconds() < seconds) {
      advance(100);
      qor::runner::RunPass(app, o);
      ++passes;
    }
    return passes;
  }

  qor::testing::TempDir base;
  qor::mapgen::ScenarioOptions options;
  std::string scenario;
  std::function<void(uint32_t)> advance;
};

// The holes of every side that hold a unit.
int OccupiedHoles(CQorDoc& doc) {
  // A document without a holes component counts as 0, and a side without a list or an empty slot
  // in a list is skipped.
  int occupied = 0;
  if (CQorHoles* holes = doc.GetHoles()) {
    for (int side : {0, 1, 2}) {
      const CHoleArray* list = holes->GetSideArray(side);
      for (int k = 0; list && k < list->GetSize(); ++k) {
        const CHole* hole = list->GetAt(k);
        if (hole && hole->m_occupantIndex != qor::kNotSet) ++occupied;
      }
    }
  }
  return occupied;
}

// Friendly unit 0 halted at a stop on a new vehicle hole of its side.
void HaltOnAHole(CQorDoc& doc) {
  // Needs a holes component with a friendly list, because the new hole is added to it directly.
  // The unit's path becomes a single stop node at its own position and m_stopped is set by hand,
  // so the unit counts as halted on the hole without a pass having to bring it there.
  CUnit* unit = doc.GetUnits()->GetUnit(0, 0, 0);
  auto hole = std::make_unique<CHole>();
  hole->m_x = unit->m_x;
  hole->m_y = unit->m_y;
  hole->m_kind = CHole::kVehicle;
  doc.GetHoles()->GetSideArray(0)->Add(std::move(hole));
  CNodeArray halt;
  halt.Add(std::make_unique<CNode>(unit->m_x, unit->m_y, nullptr));
  halt.GetAt(0)->SetStop(false, CTimeSpan());
  unit->ReplacePath(0, 0, &halt, doc.GetDatabase());
  unit->m_stopped = 1;
}

// Clears the occupants but keeps the holes, so a count taken afterwards shows just what the next
// step assigned. The document must have a holes component.
void EmptyHoles(CQorDoc& doc) {
  for (int side : {0, 1, 2}) {
    if (CHoleArray* list = doc.GetHoles()->GetSideArray(side)) list->ClearOccupancy();
  }
}

// Each run gets a new application, so nothing carries over but the scenario file and the seed;
// equal digests then mean the simulation depends on those alone. Three minutes give the 180
// seconds expected below.
TEST_F(Pass, OneSeedTwoRunsOneDigest) {
  Options o;
  o.seed = 11;
  o.minutes = 3;
  uint64_t digests[2] = {0, 0};
  for (uint64_t& d : digests) {
    qor::HeadlessApp app(base.path());
    const auto result = qor::runner::Run(app, scenario, o);
    ASSERT_TRUE(result.opened);
    EXPECT_GE(result.elapsedSeconds, 180);
    EXPECT_GT(result.passes, 200);
    d = result.digest;
  }
  EXPECT_EQ(digests[0], digests[1]);
  // A stop and restart of the clock plays on to the same end time.
  o.stopAtMinute = 1;
  qor::HeadlessApp app(base.path());
  // The digest of the interrupted run is not compared with the others; the test asks only that the
  // scenario opens and that play reaches the same 180 seconds.
  const auto stopped = qor::runner::Run(app, scenario, o);
  ASSERT_TRUE(stopped.opened);
  EXPECT_GE(stopped.elapsedSeconds, 180);
}

TEST_F(Pass, UnitsStartMoveAndSeeEachOther) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  ASSERT_NE(units, nullptr);
  CUnit* tank = units->GetUnit(0, 0, 0);
  ASSERT_NE(tank, nullptr);
  const float startX = tank->m_x;
  // Moves the millisecond clock on before the start, so a stamp left over from opening the
  // scenario could not pass for the stamp of the start tick.
  advance(10);
  qor::runner::StartClock(*app);
  // The units took the start tick; the deployment phase is over.
  EXPECT_EQ(tank->m_clockStamp, app->GetMilliClock().Now());
  EXPECT_TRUE(doc.IsModified());
  Play(*app, 600);
  EXPECT_GT(tank->m_x, startX + 10.0f);
  // Both sides close on the middle: the friendly side sees the enemy and
  // the contact lists are rebuilt with what it sees.
  CUnitRefArray* enemySeen = units->GetContactList(CQorUnits::kEnemySeenByFriendly);
  ASSERT_NE(enemySeen, nullptr);
  EXPECT_GT(enemySeen->GetSize(), 0);
  EXPECT_GT(units->GetContactList(CQorUnits::kFriendlySeenByEnemy)->GetSize(), 0);
}

TEST_F(Pass, InAMultiplayerGameOnlyTheFriendlySideSteps) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  CUnit* enemy = units->GetUnit(0, 0, 1);
  CUnit* friendly = units->GetUnit(0, 0, 0);
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(friendly, nullptr);
  // Set after opening but before the clock starts, so both sides are loaded as usual and the flag
  // governs the whole run.
  app->State().multiplayerSession = true;
  const float enemyX = enemy->m_x;
  const float friendlyX = friendly->m_x;
  qor::runner::StartClock(*app);
  Play(*app, 900);
  // An exact comparison of floats is right here: a unit that is not stepped keeps the very same
  // value, and even a tiny movement should fail the test.
  EXPECT_EQ(enemy->m_x, enemyX);
  EXPECT_NE(friendly->m_x, friendlyX);
  // Only the friendly side looks; the others' lists stay empty.
  EXPECT_EQ(units->GetContactList(CQorUnits::kFriendlySeenByEnemy)->GetSize(), 0);
  EXPECT_EQ(units->GetContactList(CQorUnits::kEnemySeenByNeutral)->GetSize(), 0);
  EXPECT_EQ(enemy->m_detections->GetSize(), 0);
}

TEST_F(Pass, EventsDuringThePassCannotRestructureTheGame) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  qor::runner::StartClock(*app);
  const int friendly = doc.GetUnits()->GetFriendlyUnits()->GetSize();
  // The flags reopened and deleted start at the opposite of what is expected, and asked counts the
  // calls, so an event that was not run cannot look like one whose commands were refused.
  int asked = 0;
  bool reopened = true, emptied = true;
  int deleted = 1;
  // A player's commands arriving while the units tick.
  app->QueueEvent([&] {
    ++asked;
    reopened = doc.OnOpenDocument(scenario);
    deleted = doc.GetUnits()->DeleteUnit(0, 0, 0, false, false);
    // The result is negated: true means that OnNewDocument refused. DeleteContents gives no result
    // to keep, so its refusal is shown below by the units component still being there with the
    // same number of friendly units.
    emptied = !doc.OnNewDocument();
    doc.DeleteContents();
  });
  advance(100);
  qor::runner::RunPass(*app, Options());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(reopened);
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(emptied);
  ASSERT_NE(doc.GetUnits(), nullptr);
  EXPECT_EQ(doc.GetUnits()->GetFriendlyUnits()->GetSize(), friendly);
  EXPECT_FALSE(doc.IsPassRunning());
  // After the pass the same commands go through.
  EXPECT_EQ(doc.GetUnits()->DeleteUnit(0, 0, 0, false, false), 1);
}

TEST_F(Pass, StopAndRestartRearmsTimersButAssignsHolesOnce) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  qor::runner::StartClock(*app);
  Play(*app, 30);
  app->StopScenarioClock();
  // Time passes while the scenario clock is stopped, which sets the restart reading apart from the
  // last tick of the first run. The checks below then prove that the timers were set to the
  // restart time, so the pause is not played as simulated time.
  advance(5000);
  const uint32_t restart = app->GetMilliClock().Now();
  // A unit halted on an empty hole stays beside it: the document's start
  // of a later run does not assign holes (the loop's own start step does).
  ASSERT_NE(doc.GetHoles(), nullptr);
  // Halting the unit comes before emptying the holes, so the unit is ready to be assigned and a
  // count of 0 means that StartRun did not assign it. FirstStartOfTheClockAssignsHoles uses the
  // same preparation without an earlier run and gets 1.
  HaltOnAHole(doc);
  EmptyHoles(doc);
  doc.StartRun(app->GetScenarioClock().Start());
  EXPECT_EQ(OccupiedHoles(doc), 0);
  EXPECT_EQ(doc.GetFireMissions()->m_lastTick, restart);
  EXPECT_EQ(doc.GetSmoke()->m_lastTick, restart);
  EXPECT_EQ(doc.GetSmoke()->m_carry, 0u);
  EXPECT_EQ(doc.GetUnits()->GetUnit(0, 0, 0)->m_clockStamp, restart);
}

TEST_F(Pass, WithoutEnvironmentNoDayPhaseNoDetectionYetFire) {
  // The scenario written by SetUp has the default options, so it is written again here before
  // being opened.
  options.environment = false;
  options.obstacles = false;
  Write();
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  ASSERT_EQ(doc.GetEnvironmentComponent(), nullptr);
  qor::runner::StartClock(*app);
  const int passes = Play(*app, 600);
  EXPECT_GT(passes, 0);
  // With no environment component the step reports 0 and does not fail; the contact lists stay
  // empty although 600 seconds were played.
  EXPECT_EQ(doc.StepEnvironment(), 0);
  CQorUnits* units = doc.GetUnits();
  EXPECT_EQ(units->GetContactList(CQorUnits::kEnemySeenByFriendly)->GetSize(), 0);
  EXPECT_EQ(units->GetContactList(CQorUnits::kFriendlySeenByEnemy)->GetSize(), 0);
  // The units still moved, and the computer's fire step still answers.
  EXPECT_EQ(doc.StepAIIndirectFire(), 1);
}

TEST_F(Pass, FirstStartOfTheClockAssignsHoles) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  ASSERT_NE(doc.GetHoles(), nullptr);
  HaltOnAHole(doc);
  EmptyHoles(doc);
  doc.StartRun(app->GetScenarioClock().Start());
  // Exactly one hole is taken: the lists were emptied just before, so this occupant can only come
  // from the StartRun above.
  EXPECT_EQ(OccupiedHoles(doc), 1);
}

TEST_F(Pass, WithoutElevationNoDetection) {
  // The elevation map is gone and its file dialog cancelled: the map opens
  // without elevation.
  for (const auto& entry : std::filesystem::directory_iterator(base.path() / "Data")) {
    if (entry.path().extension() == ".emp") std::filesystem::remove(entry.path());
  }
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  ASSERT_NE(doc.GetGameMap(), nullptr);
  ASSERT_EQ(doc.GetGameMap()->GetElevationMap(), nullptr);
  ASSERT_NE(doc.GetEnvironmentComponent(), nullptr);
  CQorUnits* units = doc.GetUnits();
  // An enemy tank beside a friendly one.
  CUnit* friendly = units->GetUnit(0, 0, 0);
  CUnit* enemy = units->GetUnit(0, 0, 1);
  ASSERT_NE(friendly, nullptr);
  ASSERT_NE(enemy, nullptr);
  // The tanks stand 5 map units apart, so distance does not explain the empty lists below. The
  // environment component is checked to be present for the same reason: its absence would stop
  // detection too.
  enemy->m_x = friendly->m_x + 5.0f;
  enemy->m_y = friendly->m_y;
  qor::runner::StartClock(*app);
  Play(*app, 30);
  // Goes through the six contact lists by number; a list that does not exist counts as empty.
  for (int list = 0; list < 6; ++list) {
    const CUnitRefArray* contacts = units->GetContactList(list);
    EXPECT_TRUE(contacts == nullptr || contacts->GetSize() == 0) << list;
  }
  EXPECT_EQ(friendly->m_detections->GetSize(), 0);
  EXPECT_EQ(enemy->m_detections->GetSize(), 0);
}

// Offered reports compete for one pending place and do not reach the log until
// PostPendingSpotReport. Of the scores 10, 10, 30 and 2, the 30 wins. The second post adds
// nothing, as the log grows by one entry, not two.
TEST_F(Pass, PendingSpotReportKeepsTheHigherScoreOncePerPass) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  auto report = [](int score, const char* text) {
    auto r = std::make_unique<CSpotReport>();
    r->m_score = score;
    r->m_text = text;
    return r;
  };
  auto* log = dynamic_cast<CSpotReportArray*>(app->SpotReportLogSlot().get());
  ASSERT_NE(log, nullptr);
  const int before = log->GetSize();
  doc.AddSpotReport(report(10, "first"));
  doc.AddSpotReport(report(10, "equal"));
  doc.AddSpotReport(report(30, "higher"));
  doc.AddSpotReport(report(2, "lower"));
  EXPECT_EQ(log->GetSize(), before);
  ASSERT_NE(doc.GetLatestSpotReport(), nullptr);
  EXPECT_EQ(doc.GetLatestSpotReport()->m_text, "higher");
  doc.PostPendingSpotReport();
  doc.PostPendingSpotReport();
  ASSERT_EQ(log->GetSize(), before + 1);
  EXPECT_EQ(log->GetAt(log->GetSize() - 1)->m_text, "higher");
  // More than a second later any report takes its place.
  app->GetScenarioClock().SetElapsed(CTimeSpan(5));
  doc.AddSpotReport(report(1, "later"));
  EXPECT_EQ(doc.GetLatestSpotReport()->m_text, "later");
  EXPECT_TRUE(doc.IsSpotReportPending());
}

// Detection builds a sighting report only when the log would take it; the
// pending report must come out as when every report is built and offered.
TEST_F(Pass, SightingReportsBuiltOnlyWhenTakenLeaveThePendingReportAsEveryOneOffered) {
  // Scores one above, equal to and below the pending one, within a second
  // of it and later.
  struct Step {
    int seconds;
    bool unidentified;
    int targetSide;
    int value;
  };
  // The seconds do not decrease, so reports compete within a second and take over after it. At
  // second 0 the unidentified report survives an enemy of value 30 but gives way to one of value
  // 31; the last two expectations check exactly these steps.
  const Step steps[] = {{0, true, 1, 0},    {0, false, 1, 30},  {0, false, 1, 31},  {0, false, 2, 128},
                        {1, false, 2, 131}, {1, true, 1, 0},    {1, false, 1, 33},  {3, false, 2, 40},
                        {3, true, 1, 0},    {3, false, 2, 124}, {4, false, 2, 127}, {4, false, 1, 32},
                        {9, false, 1, 1},   {9, true, 1, 0},    {9, false, 2, 4},   {9, false, 1, 30}};
  // Plays the whole table on a new application and notes the pending report after each step. With
  // gated set, PostSightingReport decides whether to build a report; without it, every report is
  // built and offered. A failed preparation returns a list that is too short, which the size check
  // after the first run catches.
  auto run = [&](bool gated) {
    std::vector<std::string> pending;
    auto app = Open();
    if (!app) return pending;
    CQorDoc& doc = app->Document();
    CUnit* friendly = doc.GetUnits()->GetUnit(0, 0, 0);
    CUnit* enemy = doc.GetUnits()->GetUnit(0, 0, 1);
    CVehicle* vehicle = enemy ? enemy->GetVehicle(doc.GetDatabase()) : nullptr;
    if (!friendly || !vehicle) return pending;
    for (const Step& step : steps) {
      app->GetScenarioClock().SetElapsed(CTimeSpan(step.seconds));
      // The table's side and value are written onto the same enemy unit and its vehicle at each
      // step, so only these inputs, the time and the unidentified flag differ between steps.
      enemy->m_side = step.targetSide;
      vehicle->m_targetValue = step.value;
      if (gated) {
        qor::PostSightingReport(step.unidentified, friendly, enemy, vehicle);
      } else {
        doc.AddSpotReport(
            qor::MakeSightingReport(step.unidentified, friendly, enemy, vehicle, app->GetElapsedGameTime()));
      }
      const CSpotReport* r = doc.GetLatestSpotReport();
      // Text, score and time are joined into one string, so a difference in one of them at one
      // step is enough to make the two runs unequal.
      pending.push_back(r ? r->m_text + " " + std::to_string(r->m_score) + " " +
                                std::to_string(r->m_time.GetTotalSeconds())
                          : std::string("none"));
    }
    enemy->m_side = 1;
    return pending;
  };
  const std::vector<std::string> offered = run(false);
  ASSERT_EQ(offered.size(), std::size(steps));
  EXPECT_EQ(run(true), offered);
  // The table holds reports taken and reports dropped.
  EXPECT_EQ(offered[1], offered[0]);
  EXPECT_NE(offered[2], offered[1]);
}

TEST_F(Pass, MinesAndSmokeOfUnitsReachTheirComponents) {
  options.obstacles = false;
  Write();
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  // A scenario without obstacles: laying mines makes the component.
  ASSERT_EQ(doc.GetObstacles(), nullptr);
  // The calls go through the services interface of the document, not through its components, so
  // the test covers the way from the interface to the component that stores the result.
  qor::DocumentServices& services = doc;
  services.LayMinefield(10, 40, 50, 0, 0, 200.0f, 150.0f, 0, 0);
  ASSERT_NE(doc.GetObstacles(), nullptr);
  ASSERT_NE(doc.GetObstacles()->GetSideArray(0), nullptr);
  EXPECT_EQ(doc.GetObstacles()->GetSideArray(0)->GetSize(), 1);
  // Nothing at a negative position.
  services.LayMinefield(10, 40, 50, 0, 0, -1.0f, 150.0f, 0, 0);
  // The count is still 1 from the first call: the refused minefield neither adds an entry nor
  // disturbs the one already laid.
  EXPECT_EQ(doc.GetObstacles()->GetSideArray(0)->GetSize(), 1);
  // The clouds present are counted first, so the check does not rely on the scenario starting
  // without smoke.
  const int clouds = doc.GetSmoke()->GetSize();
  services.AddSmoke(100.0f, 100.0f, 10.0f, 60, 50);
  EXPECT_EQ(doc.GetSmoke()->GetSize(), clouds + 1);
}

// The site refuses throughout. During deployment the dismount is accepted all the same; once the
// clock has started it gives 0 unless the last argument forces it. Force does not help for unit
// 99, which does not exist.
TEST_F(Pass, ADismountWithoutForceIsRefusedWhereTheSiteRefusesInBattle) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  // A tank is no carrier: its position never lets passengers off.
  ASSERT_FALSE(units->GetUnit(0, 0, 0)->CarrierCanDismountAt(units, doc.GetDatabase(), doc.GetGameMap()));
  EXPECT_EQ(units->DismountUnit(0, 0, 0, doc.GetDatabase(), doc.GetGameMap(), false), 1);  // deployment
  qor::runner::StartClock(*app);
  Play(*app, 5);
  EXPECT_EQ(units->DismountUnit(0, 0, 0, doc.GetDatabase(), doc.GetGameMap(), false), 0);
  EXPECT_EQ(units->DismountUnit(0, 0, 0, doc.GetDatabase(), doc.GetGameMap(), true), 1);
  EXPECT_EQ(units->DismountUnit(99, 0, 0, doc.GetDatabase(), doc.GetGameMap(), true), 0);
}

TEST_F(Pass, AmmunitionPassesToReceiversUpToSixtyMapUnitsAway) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  CQorDatabase* db = doc.GetDatabase();
  auto truck = std::make_unique<CVehicle>();
  truck->m_name = "Supply";
  auto load = std::make_unique<CVCapDFAmmoCarrier>();
  auto rounds = std::make_unique<AmmoEntry>();
  rounds->index = 0;
  rounds->number = 200;
  load->m_entries.push_back(std::move(rounds));
  truck->m_capabilities->Add(std::move(load));
  // The unit made below refers to its vehicle by this index in the database, so the truck must be
  // in the list before the unit is constructed.
  const int vehicle = db->GetVehicleList()->Add(std::move(truck));
  CUnitArray* friendly = units->GetFriendlyUnits();
  const int supply = friendly->Add(std::make_unique<CUnit>(db, vehicle));
  CUnit* supplier = friendly->GetUnit(supply);
  supplier->m_x = 100.0f;
  supplier->m_y = 100.0f;
  CNodeArray halt;
  halt.Add(std::make_unique<CNode>(100.0f, 100.0f, nullptr));
  halt.GetAt(0)->SetStop(false, CTimeSpan());
  // The supplier has to be halted for this test: it gets a path of one stop node at its own
  // position and the stopped flag, and the assertion below confirms that it may hand out
  // ammunition.
  supplier->ReplacePath(supply, 0, &halt, db);
  supplier->m_stopped = 1;
  ASSERT_TRUE(supplier->CanUploadAmmo());
  struct Case {
    float x;
    int pairs;
  };
  // The supplier is at x 100, so 160.0 is exactly 60 map units away and still served, while 160.1
  // is just beyond. The limit is therefore inclusive.
  for (const Case& c : {Case{160.0f, 1}, Case{160.1f, 0}}) {
    CUnit* tank = units->GetUnit(0, 0, 0);
    tank->m_x = c.x;
    tank->m_y = 100.0f;
    // Emptied for each case, because the first case fills the weapon; without this the second
    // could not show that no rounds arrived.
    tank->m_weapons->GetAt(0)->m_rounds = 0;
    EXPECT_EQ(units->TransferAmmunition(0, 0, nullptr, supply, 0, 0, nullptr, db), c.pairs) << c.x;
    EXPECT_EQ(tank->m_weapons->GetAt(0)->m_rounds > 0, c.pairs == 1) << c.x;
  }
}

// A Fire Mission Log window that keeps what each line stands for.
struct RecordingLog : qor::LineListWindow, qor::RecordLineWindow {
  void SetLines(const std::vector<std::string>& l) override { lines = l; }
  bool IsOpen() const override { return true; }
  void SetRecordLines(const std::vector<std::string>& l, const std::vector<LineRecord>& r, int s) override {
    lines = l;
    records = r;
    side = s;
    ++refreshes;
  }
  std::vector<std::string> lines;
  std::vector<LineRecord> records;
  int side = -1;
  int refreshes = 0;
};

// The headless application whose Fire Mission Log keeps the records.
class LogApp : public qor::HeadlessApp {
 public:
  using HeadlessApp::HeadlessApp;
  std::unique_ptr<qor::LineListWindow> CreateFireMissionLog() override {
    auto window = std::make_unique<RecordingLog>();
    // The plain pointer is kept before ownership passes to the caller, and it is valid only as
    // long as that window exists; it stays null until the log is first opened.
    log = window.get();
    return window;
  }
  RecordingLog* log = nullptr;  // owned by the units component
};

// Three guns halted side by side, the selection naming them.
class FireOrder : public Pass {
 protected:
  void SetUp() override {
    Pass::SetUp();
    // Opened as LogApp, then held through the base class pointer. The typed pointer must be taken
    // before the move, since the tests reach the recording log through it.
    auto opened = OpenAs<LogApp>();
    logApp = opened.get();
    app = std::move(opened);
    ASSERT_NE(app, nullptr);
    units = app->Document().GetUnits();
    db = app->Document().GetDatabase();
    // The guns also carry guided rounds.
    auto ammo = std::make_unique<CIFAmmo>();
    ammo->m_name = "Guided";
    ammo->m_munitionType = qor::kMunitionPGM;
    ammo->m_range = 1500;
    auto entry = std::make_unique<AmmoEntry>();
    // The vehicle's ammunition entry names the round by its index in the database list, so the
    // round is added there first and the returned index is stored in the entry.
    entry->index = db->GetVehicleList()->GetIFAmmo()->Add(std::move(ammo));
    entry->number = 4;
    // The guided rounds are added to vehicle type 1 itself, not to one unit, and this must happen
    // before the three guns are built from that type below.
    auto* fire =
        dynamic_cast<CVCapIndirectFire*>(db->GetVehicle(1)->FindCapability(qor::vcap::kIndirectFire));
    ASSERT_NE(fire, nullptr);
    fire->m_ifAmmo.push_back(std::move(entry));
    CUnitArray* friendly = units->GetFriendlyUnits();
    selection.m_side = 0;
    for (int k = 0; k < 3; ++k) {
      // The scenario already has friendly units, so the index returned by Add is what the path and
      // the selection need, not k. The guns stand at x 50, 60 and 70 on the line y 100.
      const int index = friendly->Add(std::make_unique<CUnit>(db, 1));
      CUnit* gun = friendly->GetUnit(index);
      gun->m_x = 50.0f + 10.0f * float(k);
      gun->m_y = 100.0f;
      CNodeArray halt;
      halt.Add(std::make_unique<CNode>(gun->m_x, gun->m_y, nullptr));
      halt.GetAt(0)->SetStop(false, CTimeSpan());
      gun->ReplacePath(index, 0, &halt, db);
      gun->m_stopped = 1;
      guns.push_back(gun);
      selection.Add(std::make_unique<CTaskOrg>(index, 0));
    }
    // A precondition of the tests built on this fixture: an order that reaches no gun would
    // otherwise look like a fault in the aim points.
    ASSERT_TRUE(guns[0]->CanFireMission(db));
  }
  // Counts by asking for mission 0, 1, 2 and so on until the unit answers that there is none, so a
  // gun without missions gives 0.
  int Missions(const CUnit* gun) const {
    int n = 0;
    float x = 0, y = 0;
    while (gun->GetPlannedMissionPoint(n, &x, &y)) ++n;
    return n;
  }
  std::unique_ptr<qor::HeadlessApp> app;
  LogApp* logApp = nullptr;
  CQorUnits* units = nullptr;
  CQorDatabase* db = nullptr;
  CTaskOrgArray selection;
  std::vector<CUnit*> guns;
};

TEST_F(FireOrder, TheLogListsPlannedMissionsAndRoundsWithWhatEachStandsFor) {
  CQorDoc& doc = app->Document();
  // The log is opened before the order is given, so the lines checked right after the order come
  // from a refresh made by the order itself and not from opening the window.
  units->ShowFireMissionLog(0, doc.GetGameMap(), doc.GetFireMissions());
  RecordingLog* log = logApp->log;
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->side, 0);
  advance(10);
  qor::runner::StartClock(*app);
  app->State().fireOrder.sheaf = 0;
  app->State().fireOrder.volleys = 1;
  ASSERT_EQ(units->OrderFireMission(&selection, 300.0f, 200.0f, db, doc.GetGameMap(), doc.GetFireMissions()),
            1);
  // One planned mission of each gun: the unit and its place in the queue.
  ASSERT_EQ(log->records.size(), log->lines.size());
  int planned = 0;
  for (const auto& r : log->records) {
    if (r[3] == 0 && r[2] == 0 && r[1] == 0) ++planned;
  }
  EXPECT_EQ(planned, 3);
  // The pass refreshes the log: the rounds in the air stand for their
  // impact points.
  bool inTheAir = false;
  Options o;
  // The limit on passes ends the loop if no round is ever seen in the air; the check after it then
  // fails instead of the test running on without end.
  for (int pass = 0; pass < 4000 && !inTheAir; ++pass) {
    advance(100);
    qor::runner::RunPass(*app, o);
    ASSERT_EQ(log->records.size(), log->lines.size());
    for (size_t i = 0; i < log->lines.size(); ++i) {
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // prefix test. For such a line the first two record fields are the impact point, and -1 in
      // the other two sets it apart from a planned mission.
      if (log->lines[i].rfind("In the air...       \t", 0) != 0) continue;
      inTheAir = true;
      // The impact point may lie up to 10 map units from the ordered target on either axis, so the
      // test does not depend on the exact scatter of a round.
      EXPECT_NEAR(log->records[i][0], 300, 10);
      EXPECT_NEAR(log->records[i][1], 200, 10);
      EXPECT_EQ(log->records[i][2], -1);
      EXPECT_EQ(log->records[i][3], -1);
    }
  }
  EXPECT_TRUE(inTheAir);
  // A destroyed gun leaves the log at once.
  const int before = log->refreshes;
  // No pass runs between the two readings of the counter, so the one extra refresh comes from
  // Destroy itself.
  guns[0]->Destroy(selection.GetAt(0)->m_unitIndex, 0, units, db, doc.GetGameMap(), nullptr, nullptr, false);
  EXPECT_EQ(log->refreshes, before + 1);
}

TEST_F(FireOrder, ConvergedEveryGunAtTheTarget) {
  app->State().fireOrder.sheaf = 0;
  ASSERT_EQ(units->OrderFireMission(&selection, 300.0f, 200.0f, db, app->GetGameMap(),
                                    app->Document().GetFireMissions()),
            1);
  for (const CUnit* gun : guns) {
    float x = 0, y = 0;
    ASSERT_TRUE(gun->GetPlannedMissionPoint(0, &x, &y));
    EXPECT_FLOAT_EQ(x, 300.0f);
    EXPECT_FLOAT_EQ(y, 200.0f);
  }
}

TEST_F(FireOrder, LinearSheafSpreadsTheGuns) {
  app->State().fireOrder.sheaf = 1;
  app->State().fireOrder.attitude = 1600;
  app->State().fireOrder.length = 300;
  ASSERT_EQ(units->OrderFireMission(&selection, 300.0f, 200.0f, db, app->GetGameMap(),
                                    app->Document().GetFireMissions()),
            1);
  // The ordered length of 300 is 30 map units. Three guns divide it into 3 + 1 = 4 parts of 7.5,
  // centred on the target: 300 - 7.5, 300 and 300 + 7.5. With attitude 1600 the line runs along x,
  // so y stays at 200.
  const float expected[3] = {292.5f, 300.0f, 307.5f};
  for (int k = 0; k < 3; ++k) {
    float x = 0, y = 0;
    ASSERT_TRUE(guns[size_t(k)]->GetPlannedMissionPoint(0, &x, &y));
    EXPECT_NEAR(x, expected[k], 0.01f);
    EXPECT_NEAR(y, 200.0f, 0.01f);
  }
}

TEST_F(FireOrder, PrecisionRoundsGoConvergedToTheFirstTakerOnly) {
  // A linear sheaf is ordered on purpose: the first gun's point must still be the target itself,
  // which shows that the sheaf is ignored for precision rounds. The other two guns could fire as
  // well but get no mission.
  app->State().fireOrder.sheaf = 1;
  app->State().fireOrder.roundType = qor::kMunitionPGM;
  ASSERT_EQ(units->OrderFireMission(&selection, 300.0f, 200.0f, db, app->GetGameMap(),
                                    app->Document().GetFireMissions()),
            1);
  float x = 0, y = 0;
  ASSERT_TRUE(guns[0]->GetPlannedMissionPoint(0, &x, &y));
  EXPECT_FLOAT_EQ(x, 300.0f);
  EXPECT_EQ(Missions(guns[1]), 0);
  EXPECT_EQ(Missions(guns[2]), 0);
}

// --- the units component's fire order -------------------------------------------

TEST(FireTurns, OneUnitOfEachSideInTurn) {
  qor::testing::FakeApp app;
  CQorUnits units;
  auto list = [](int n) {
    auto l = std::make_unique<CUnitArray>();
    for (int i = 0; i < n; ++i) l->Add(std::make_unique<CUnit>());
    return l;
  };
  // Sides of unequal size bring out the turn order: three friendly units, one neutral, and enemy
  // plans of 2, 0 and 3 units. The empty plan checks that the enemy's count passes over it without
  // losing a turn.
  units.SetFriendlyUnits(list(3));
  units.AddPlan(2, list(1), "n.unt");
  units.AddPlan(1, list(2), "e0.unt");
  units.AddPlan(1, list(0), "empty.unt");
  units.AddPlan(1, list(3), "e2.unt");
  std::vector<std::string> turns;
  // Writes a turn as side letter, plan and unit. The side number picks the letter from the string,
  // so 0 gives F, 1 gives E and 2 gives N; unit 1 of enemy plan 2 becomes "E2.1".
  auto record = [&](int unit, int plan, int side) {
    turns.push_back(std::string("FEN").substr(size_t(side), 1) + std::to_string(plan) + "." +
                    std::to_string(unit));
  };
  units.ForEachFireTurn(record);
  // F0, N0, E0, F1, E1, F2, E2, E3, E4 over the enemy's plans.
  EXPECT_EQ(turns, (std::vector<std::string>{"F0.0", "N0.0", "E0.0", "F0.1", "E0.1", "F0.2", "E2.0", "E2.1",
                                             "E2.2"}));
  // In a multiplayer game only this player's units fire here.
  app.State().multiplayerSession = true;
  turns.clear();
  units.ForEachFireTurn(record);
  EXPECT_EQ(turns, (std::vector<std::string>{"F0.0", "F0.1", "F0.2"}));
}

TEST(Sheaf, LinearOpenAndConvergedAimPoints) {
  struct Case {
    int sheaf, attitude, length, n;
    std::vector<std::pair<float, float>> points;
  };
  // Linear, four units, length 300: 30 map units in 4 + 1 parts give steps of 6, so the offsets
  // are -9, -3, 3 and 9, along x for attitude 1600 and along y for 0. Open, length 200: the points
  // lie on a circle 20 map units across, a quarter turn apart.
  const Case cases[] = {
      {1, 1600, 300, 4, {{991, 1000}, {997, 1000}, {1003, 1000}, {1009, 1000}}},
      {1, 0, 300, 4, {{1000, 991}, {1000, 997}, {1000, 1003}, {1000, 1009}}},
      {2, 1600, 200, 4, {{1000, 990}, {990, 1000}, {1000, 1010}, {1010, 1000}}},
      // A single unit aims at the target whatever the sheaf.
      {1, 1600, 300, 1, {{1000, 1000}}},
      {0, 1600, 300, 3, {{1000, 1000}, {1000, 1000}, {1000, 1000}}},
  };
  for (const Case& c : cases) {
    // Units are numbered from 1 to n in SheafPoint, while the table of points is indexed from 0.
    for (int k = 1; k <= c.n; ++k) {
      float x = 0, y = 0;
      CQorUnits::SheafPoint(c.n == 1 ? 1 : c.sheaf, c.attitude, c.length, k, c.n, 1000.0f, 1000.0f, &x, &y);
      EXPECT_NEAR(x, c.points[size_t(k - 1)].first, 0.01f) << c.sheaf << " " << c.attitude << " k " << k;
      EXPECT_NEAR(y, c.points[size_t(k - 1)].second, 0.01f) << c.sheaf << " " << c.attitude << " k " << k;
    }
  }
}

// A request for another side switches the open log to that side; a request for the side already
// shown closes it. After closing, the application no longer offers the log's lines.
TEST_F(Pass, FireMissionLogClosesWhenAskedAgainForItsSide) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  units->ShowFireMissionLog(0, doc.GetGameMap(), doc.GetFireMissions());
  EXPECT_TRUE(units->HasFireMissionLog());
  ASSERT_NE(app->FireMissionLogLines(), nullptr);
  units->ShowFireMissionLog(1, doc.GetGameMap(), doc.GetFireMissions());
  EXPECT_TRUE(units->HasFireMissionLog());
  EXPECT_EQ(units->GetFireMissionLogSide(), 1);
  units->ShowFireMissionLog(1, doc.GetGameMap(), doc.GetFireMissions());
  EXPECT_FALSE(units->HasFireMissionLog());
  EXPECT_EQ(app->FireMissionLogLines(), nullptr);
  // A side without units opens nothing.
  units->ShowFireMissionLog(2, doc.GetGameMap(), doc.GetFireMissions());
  EXPECT_FALSE(units->HasFireMissionLog());
}

// A precision round of the friendly side guided by its observer onto the
// enemy tanks the side has in its contact lists.
class Guidance : public Pass {
 protected:
  void SetUp() override {
    Pass::SetUp();
    app = Open();
    ASSERT_NE(app, nullptr);
    doc = &app->Document();
    units = doc->GetUnits();
    db = doc->GetDatabase();
    auto ammo = std::make_unique<CIFAmmo>();
    ammo->m_name = "Guided";
    ammo->m_munitionType = qor::kMunitionPGM;
    auto guidance = std::make_unique<CIFCapPGM>();
    guidance->m_footprint = 50;
    ammo->m_capabilities.Add(std::move(guidance));
    // The mission below names its round by this index, so the capability has to be in place and
    // the round added to the database list before the mission is filled in.
    pgm = db->GetVehicleList()->GetIFAmmo()->Add(std::move(ammo));
    for (int side : {0, 1}) {
      CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(1, 0);
      for (int i = 0; i < list->GetSize(); ++i) {
        // Without a break, the last unit of the list that has this bit is kept, and -1 remains
        // when there is none. Only the friendly observer is required by the assertion after the
        // loops.
        if (list->GetUnit(i)->GetCapabilityBits() & 0x80) observer[side] = i;
      }
    }
    ASSERT_GE(observer[0], 0);
    // Two enemy tanks close to the aim point, the observer 100 m off.
    for (int i : {0, 1}) {
      CUnit* tank = units->GetUnit(i, 0, 1);
      // The tanks stand at (300, 200) and (310, 200), while the mission aims at (320, 210). The
      // three points differ in x and y, so the final target tells whether the round was guided and
      // to which tank.
      tank->m_x = 300.0f + 10.0f * float(i);
      tank->m_y = 200.0f;
      tank->m_stopped = 1;
    }
    CUnit* eye = units->GetUnit(observer[0], 0, 0);
    eye->m_x = 300.0f;
    eye->m_y = 190.0f;
    mission.m_ammoIndex = pgm;
    mission.m_sheafOrSide = 0;
    mission.m_targetX = 320.0f;
    mission.m_targetY = 210.0f;
  }
  // Detection has two levels, and guidance needs both: the side's contact list names the possible
  // targets, and the observer's own detections say which of them it can designate. With false the
  // tank is known to the side but not seen by this observer.
  void Contact(int tank, bool seenByObserver) {
    CUnitRef ref(tank, 0, 1);
    units->GetContactList(CQorUnits::kEnemySeenByFriendly)->InsertByRange(ref);
    if (seenByObserver) units->GetUnit(observer[0], 0, 0)->m_detections->InsertByRange(ref);
  }
  std::unique_ptr<qor::HeadlessApp> app;
  CQorDoc* doc = nullptr;
  CQorUnits* units = nullptr;
  CQorDatabase* db = nullptr;
  int pgm = -1;
  int observer[2] = {-1, -1};
  CFireMission mission;
};

TEST_F(Guidance, NoContactInTheRadiusKeepsTheAimPoint) {
  units->GuidePrecisionMunition(&mission, db);
  EXPECT_EQ(mission.m_targetX, 320.0f);
  EXPECT_EQ(mission.m_targetY, 210.0f);
  // The enemy's guided round with nothing to guide it lands where it was
  // aimed, and the friendly side hears it land.
  mission.m_sheafOrSide = 1;
  ASSERT_EQ(doc->GetLatestSpotReport(), nullptr);
  units->GuidePrecisionMunition(&mission, db);
  EXPECT_EQ(mission.m_targetX, 320.0f);
  EXPECT_EQ(mission.m_targetY, 210.0f);
  ASSERT_NE(doc->GetLatestSpotReport(), nullptr);
  EXPECT_EQ(doc->GetLatestSpotReport()->m_text, "Enemy artillery impact detected.");
}

// The tank is in the friendly contact list, so it passes as a candidate, but the observer has no
// detection of it and the aim point stays as ordered.
TEST_F(Guidance, AnUnseenTargetIsNotDesignated) {
  Contact(0, false);
  units->GuidePrecisionMunition(&mission, db);
  EXPECT_EQ(mission.m_targetX, 320.0f);
}

TEST_F(Guidance, TheObserverDesignatesATargetItSees) {
  Contact(0, false);
  Contact(1, true);
  units->GuidePrecisionMunition(&mission, db);
  // Tank 1 at x 310 is chosen although tank 0 is listed too, because only tank 1 is among the
  // observer's detections.
  EXPECT_EQ(mission.m_targetX, 310.0f);
  EXPECT_EQ(mission.m_targetY, 200.0f);
}

TEST_F(Guidance, OfTwoObserversTheFirstInUnitOrderDesignates) {
  CUnitArray* friendly = units->GetFriendlyUnits();
  // Appended to the list, so its index is higher than that of the fixture's observer. Both see
  // tank 1 and both are ready beforehand, which leaves unit order as the deciding difference.
  const int second = friendly->Add(std::make_unique<CUnit>(db, 2));
  CUnit* first = units->GetUnit(observer[0], 0, 0);
  CUnit* other = units->GetUnit(second, 0, 0);
  other->m_x = 290.0f;
  other->m_y = 180.0f;
  Contact(1, true);
  other->m_detections->InsertByRange(CUnitRef(1, 0, 1));
  ASSERT_TRUE(first->IsObserverReady());
  ASSERT_TRUE(other->IsObserverReady());
  units->GuidePrecisionMunition(&mission, db);
  EXPECT_EQ(mission.m_targetX, 310.0f);
  // The designating observer is busy with the target; the other is not.
  EXPECT_FALSE(first->IsObserverReady());
  EXPECT_TRUE(other->IsObserverReady());
}

TEST_F(Guidance, SortComparesTheNewcomersTargetValueWithTheListedThreat) {
  // Tank: target 50, threat 10; gun: target 40, threat 60. The gun comes
  // first although the tank is worth more: its value 40 is above the
  // tank's threat.
  CVehicle* tank = db->GetVehicle(0);
  CVehicle* gun = db->GetVehicle(1);
  tank->m_targetValue = 50;
  tank->m_threatValue = 10;
  gun->m_targetValue = 40;
  gun->m_threatValue = 60;
  gun->m_pgmEffect = 10;
  // Enemy units are numbered from 0, so this index is the one after the first unitsPerSide units.
  // The assertion confirms that the unit there is of vehicle type 1, whose values were set above.
  const int enemyGun = options.unitsPerSide;
  ASSERT_EQ(units->GetUnit(enemyGun, 0, 1)->m_vehicleIndex, 1);
  CUnitRefArray targets;
  // The tank is listed first, so the sort has to move the gun ahead of it. Comparing target value
  // with target value would leave the tank in front, as 40 is below 50; 40 against the tank's
  // threat of 10 puts the gun first.
  targets.Add(std::make_unique<CUnitRef>(0, 0, 1));
  targets.Add(std::make_unique<CUnitRef>(enemyGun, 0, 1));
  targets.Add(std::make_unique<CUnitRef>(0, 0, 1));  // listed once
  units->SortTargetsByValue(&targets, db);
  ASSERT_EQ(targets.GetSize(), 2);
  EXPECT_EQ(targets.GetAt(0)->m_unitIndex, enemyGun);
  EXPECT_EQ(targets.GetAt(1)->m_unitIndex, 0);
}

}  // namespace
