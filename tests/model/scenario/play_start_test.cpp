// The document's start of play and what a loaded game or a chosen battle
// plan must hold for it: the leaders' fire-direction flags, the units' holes
// and the platoons' orders at the first start, the unit events the
// hierarchies wait on, the spot report of a chemical loss and the state a
// new document clears. Each runs on the generated small scenario opened in
// the headless application.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/display/display_test_util.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"

namespace {

class PlayStart : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    std::filesystem::create_directories(base.path() / "Data");
  }
  void Write() {
    qor::HeadlessApp writer(base.path());
    std::string error;
    ASSERT_TRUE(qor::mapgen::WriteSmallScenario(options, &error)) << error;
    scenario = (base.path() / "Data" / qor::mapgen::ScenarioFileName(options)).string();
  }
  // A fresh application with the scenario opened on a scripted clock.
  std::unique_ptr<qor::HeadlessApp> Open() {
    if (scenario.empty()) Write();
    auto app = std::make_unique<qor::HeadlessApp>(base.path());
    advance = qor::runner::MakeScriptedClock(*app);
    if (!app->Document().OnOpenDocument(scenario)) return nullptr;
    app->GetRandom().Seed(7);
    app->GetScenarioClock().SetRate(8.0f);
    return app;
  }
  // Passes of 100 ms until `seconds` of game time have passed, or `done`.
  void Play(qor::HeadlessApp& app, int seconds, const std::function<bool()>& done = nullptr) {
    qor::runner::Options o;
    while (app.GetElapsedGameTime().GetTotalSeconds() < seconds && !(done && done())) {
      advance(100);
      qor::runner::RunPass(app, o);
    }
  }

  qor::testing::TempDir base;
  qor::mapgen::ScenarioOptions options;
  std::string scenario;
  std::function<void(uint32_t)> advance;
};

// Every element of the side's hierarchy: name, leader and fire-direction flags.
using ElementFlags = std::vector<std::tuple<std::string, int, int>>;

void CollectElements(const CHierarchyPlatoon& node, ElementFlags* out) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (const CHierarchyElement* e = node.GetChild(i))
      out->emplace_back(e->m_name, e->m_isLeader, e->m_fireDirection);
  }
  if (const auto* company = dynamic_cast<const CHierarchyCompany*>(&node)) {
    for (int i = 0; i < company->GetChildCount(); ++i) {
      if (const CHierarchyPlatoon* p = company->GetPlatoon(i)) CollectElements(*p, out);
    }
  }
  if (const auto* array = dynamic_cast<const CHierarchyArray*>(&node)) {
    for (int i = 0; i < array->GetChildCount(); ++i) {
      if (const CHierarchyCompany* c = array->GetCompany(i)) CollectElements(*c, out);
    }
  }
}

ElementFlags Flags(CQorDoc& doc, int side) {
  ElementFlags flags;
  if (CHierarchyArray* h = doc.GetUnits() ? doc.GetUnits()->GetHierarchy(side) : nullptr)
    CollectElements(*h, &flags);
  return flags;
}

int CountFireDirection(const ElementFlags& flags) {
  return static_cast<int>(
      std::count_if(flags.begin(), flags.end(), [](const auto& f) { return std::get<2>(f) != 0; }));
}

// A gun with a fire-direction centre leads the support platoon of each side:
// its element directs fire after the open, after a saved game is loaded, and
// after a battle plan's hierarchy is installed.
TEST_F(PlayStart, FireDirectionIsElectedAfterALoadAndAfterABattlePlan) {
  options.platoonMarkers = true;
  ElementFlags opened, continuing;
  {
    auto app = Open();
    ASSERT_NE(app, nullptr);
    opened = Flags(app->Document(), 0);
    ASSERT_GT(CountFireDirection(opened), 0) << "the scenario's gun directs its own fire";
    qor::runner::StartClock(*app);
    Play(*app, 60);
    app->StopScenarioClock();
    ASSERT_TRUE(app->Document().OnSaveDocument("battle.asg"));
    continuing = Flags(app->Document(), 0);
  }
  {
    qor::HeadlessApp app(base.path());
    ASSERT_TRUE(LoadSavedGame(app.Document(), "battle.asg"));
    EXPECT_EQ(Flags(app.Document(), 0), continuing);
  }

  // The enemy's own hierarchy file as a battle plan's, with a plan unit
  // file whose first unit names a carrier that is not there.
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  const ElementFlags enemy = Flags(doc, 1);
  ASSERT_GT(CountFireDirection(enemy), 0);
  CUnitArray* plan = doc.GetUnits()->GetPlan(1, 0);
  ASSERT_NE(plan, nullptr);
  plan->GetUnit(0)->m_carrierUnit = 40;
  plan->GetUnit(0)->m_carrierArray = 0;
  plan->GetUnit(0)->m_carrierSide = 1;
  {
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    plan->Serialize(ar);
    ar.Flush();
    std::string error;
    ASSERT_TRUE(qor::mapgen::WriteDataBytes(bytes, "plan.unt", &error)) << error;
  }
  doc.ApplyBattlePlan(1, "plan.unt", "", "", doc.GetUnits()->GetHierarchyFile(1));
  EXPECT_EQ(Flags(doc, 1), enemy);
  ASSERT_NE(doc.GetUnits()->GetUnit(0, 0, 1), nullptr);
  EXPECT_EQ(doc.GetUnits()->GetUnit(0, 0, 1)->m_carrierUnit, -99) << "a carrier that is not there";
}

// A platoon whose conditional start waits until each of its two tanks has
// stopped at the end of its leg: one runs into wire it cannot breach and is
// held there, then the other stops. The held tank can never report, so it
// leaves the wait, which the other's stop then ends.
TEST_F(PlayStart, AUnitHeldByAnObstacleLeavesItsPlatoonsWait) {
  options.friendlyObstacle = true;
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  CHierarchyPlatoon* platoon = units->FindPlatoonByName("Blue 1");
  ASSERT_NE(platoon, nullptr);
  ASSERT_EQ(platoon->GetChildCount(), 2);
  CUnit* stops = units->GetUnit(platoon->GetChild(0)->m_unitIndex, 0, 0);
  CUnit* held = units->GetUnit(platoon->GetChild(1)->m_unitIndex, 0, 0);
  ASSERT_NE(stops, nullptr);
  ASSERT_NE(held, nullptr);
  // The wire stands at (0.3, 0.5) of the map, 30 long across the way.
  const CObstacle* wire = doc.GetObstacles()->GetObstacle(0, 0);
  ASSERT_NE(wire, nullptr);
  auto drive = [&](CUnit* unit, int index, float x0, float y0, float x1, float y1) {
    unit->m_x = x0;
    unit->m_y = y0;
    CNodeArray path;
    path.Add(std::make_unique<CNode>(x0, y0, nullptr));
    path.Add(std::make_unique<CNode>(x1, y1, nullptr));
    path.GetAt(1)->SetStop(false, CTimeSpan());
    unit->ReplacePath(index, 0, &path, doc.GetDatabase());
  };
  // Given after the first start, which moves the platoon's path to its leader.
  qor::runner::StartClock(*app);
  drive(held, platoon->GetChild(1)->m_unitIndex, wire->m_x - 40.0f, wire->m_y, wire->m_x + 40.0f, wire->m_y);
  platoon->m_orders->Add(std::make_unique<CUOrdConditionalStart>(0, 0, platoon, units));
  auto waiting = [&] { return platoon->m_orders->FindByMask(qor::order_type::kConditionalStart) != nullptr; };
  Play(*app, 60, [&] { return held->m_stopped != 0 && held->m_x > wire->m_x - 20.0f; });
  ASSERT_NE(held->m_stopped, 0);
  EXPECT_LT(held->m_x, wire->m_x) << "held before the wire";
  // Then the other stops at the end of its leg.
  drive(stops, platoon->GetChild(0)->m_unitIndex, stops->m_x, stops->m_y, stops->m_x, stops->m_y + 20.0f);
  Play(*app, 180, [&] { return !waiting(); });
  EXPECT_FALSE(waiting()) << "the wait ends";
}

// Unit events reach the hierarchy when the scenario has no holes: the
// holes are only handed on.
TEST_F(PlayStart, UnitEventsReachTheHierarchyWithoutHoles) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  CHierarchyPlatoon* platoon = units->FindPlatoonByName("Blue 1");
  ASSERT_NE(platoon, nullptr);
  platoon->m_orders->Add(std::make_unique<CUOrdConditionalStart>(0, 0, platoon, units));
  int fired = 0;
  for (int i = 0; i < platoon->GetChildCount(); ++i) {
    fired += units->OrderHierarchyNode(0x1, platoon->GetChild(i)->m_unitIndex, 0, 0, doc.GetGameMap(),
                                       doc.GetDatabase(), doc.GetObstacles(), nullptr);
  }
  EXPECT_EQ(fired, 1) << "the last unit's stop ends the wait";
  EXPECT_EQ(platoon->m_orders->FindByMask(qor::order_type::kConditionalStart), nullptr);
}

// The first start of the clock starts the units, then puts them in their
// holes: the units start the battle dug in.
TEST_F(PlayStart, TheFirstStartLeavesUnitsInTheirHoles) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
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
  qor::runner::StartClock(*app);
  EXPECT_NE(unit->m_holeIndex, -99) << "in its hole from the first start on";
}

// The first start moves each platoon's path to its leader and starts its
// orders; a later start leaves the paths where they are.
TEST_F(PlayStart, TheFirstStartMovesPlatoonPathsToTheirLeaders) {
  options.platoonMarkers = true;
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  CHierarchyPlatoon* platoon = units->FindPlatoonByName("Blue 1");
  ASSERT_NE(platoon, nullptr);
  float leaderX = -99.0f, leaderY = -99.0f;
  platoon->GetLeaderPathPoint(units, &leaderX, &leaderY, false);
  ASSERT_GE(leaderX, 0.0f);
  auto setPath = [&] {
    platoon->m_path->RemoveAll();
    platoon->m_path->Add(std::make_unique<CNode>(leaderX + 50.0f, leaderY + 20.0f, nullptr));
    platoon->m_path->Add(std::make_unique<CNode>(leaderX + 150.0f, leaderY + 20.0f, nullptr));
  };
  setPath();
  qor::runner::StartClock(*app);
  ASSERT_GT(platoon->m_path->GetSize(), 0);
  EXPECT_NEAR(platoon->m_path->GetAt(0)->m_x, leaderX, 1e-3f);
  EXPECT_NEAR(platoon->m_path->GetAt(0)->m_y, leaderY, 1e-3f);

  Play(*app, 5);
  app->StopScenarioClock();
  platoon->GetLeaderPathPoint(units, &leaderX, &leaderY, false);
  setPath();
  qor::runner::StartClock(*app);
  EXPECT_NEAR(platoon->m_path->GetAt(0)->m_x, leaderX + 50.0f, 1e-3f) << "only the first start";
}

// A friendly tank standing in a strong chemical area without protection dies
// of it, and the spot report log says so.
TEST_F(PlayStart, AFriendlyChemicalLossIsReported) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CUnit* tank = doc.GetUnits()->GetUnit(0, 0, 0);
  ASSERT_NE(tank, nullptr);
  doc.GetDatabase()->GetVehicleList()->GetAt(tank->m_vehicleIndex)->m_chemicalEffect = 100;
  CNodeArray halt;
  halt.Add(std::make_unique<CNode>(tank->m_x, tank->m_y, nullptr));
  halt.GetAt(0)->SetStop(false, CTimeSpan());
  tank->ReplacePath(0, 0, &halt, doc.GetDatabase());
  doc.GetObstacles()->PlaceChemAreaAt(30, 10000, 3600, tank->m_x, tank->m_y, 1, doc.GetGameMap());
  qor::runner::StartClock(*app);
  Play(*app, 120, [&] { return tank->m_destroyed != 0; });
  ASSERT_NE(tank->m_destroyed, 0);
  auto* log = dynamic_cast<CSpotReportArray*>(app->SpotReportLogSlot().get());
  ASSERT_NE(log, nullptr);
  const std::string expected = tank->m_name + " (" +
                               doc.GetDatabase()->GetVehicleList()->GetAt(tank->m_vehicleIndex)->m_name +
                               ") was destroyed by chemical agents.";
  const std::vector<std::string> lines = log->GetLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(expected) != std::string::npos;
  })) << expected;
}

// The own obstacles and holes take the other palette when this player's
// force is the scenario's enemy (the multiplayer set-up of the enemy
// forces), and not otherwise; a new document forgets it.
TEST_F(PlayStart, PaletteSwapsWhenThePlayersForceIsTheEnemy) {
  Write();
  for (bool enemy : {false, true}) {
    qor::HeadlessApp app(base.path());
    qor::runner::MakeScriptedClock(app);
    app.State().paletteSwap = !enemy;
    app.State().multiplayerSetup = enemy;
    app.State().setupSide = enemy ? 1 : 0;
    ASSERT_TRUE(app.Document().OnOpenDocument(scenario));
    EXPECT_EQ(app.State().paletteSwap, enemy);
    app.Document().OnNewDocument();
    EXPECT_FALSE(app.State().paletteSwap);
  }
}

// How a multiplayer mission ended is not carried into the next document.
TEST_F(PlayStart, ANewDocumentClearsThePerMissionFlags) {
  qor::HeadlessApp app(base.path());
  qor::AppState& state = app.State();
  state.multiplayerSession = true;
  state.opponentSurrendered = true;
  state.teamSurrendered = true;
  state.sessionMissionWon = true;
  app.Document().OnNewDocument();
  EXPECT_FALSE(state.opponentSurrendered);
  EXPECT_FALSE(state.teamSurrendered);
  EXPECT_FALSE(state.sessionMissionWon);
  state.multiplayerSession = false;
}

// An order to a selection of platoons goes through each platoon's own
// orders; a platoon locked against the player's input keeps out of it, and
// so do its units, while the others take it.
TEST_F(PlayStart, AnOrderToPlatoonsGoesThroughTheirOrdersAndPassesLockedOnes) {
  auto app = Open();
  ASSERT_NE(app, nullptr);
  CQorDoc& doc = app->Document();
  CQorUnits* units = doc.GetUnits();
  CHierarchyPlatoon* free = units->FindPlatoonByName("Blue 1");
  CHierarchyPlatoon* locked = units->FindPlatoonByName("Blue 2");
  ASSERT_TRUE(free && locked);
  qor::OrderServices services;
  services.units = units;
  services.obstacles = doc.GetObstacles();
  services.holes = doc.GetHoles();
  services.db = doc.GetDatabase();
  services.map = doc.GetGameMap();
  CTaskOrgArray lockedUnits;
  units->ApplyOrderToPlatoon(0x100000, &lockedUnits, locked, services, true, true, -99.0f, -99.0f, -99.0f, 0,
                             0);
  ASSERT_TRUE(locked->IsInputLocked());

  CTaskOrgArray selection;
  selection.m_side = 0;
  free->AddToTaskOrg(&selection, true, false, false);
  locked->AddToTaskOrg(&selection, true, false, false);
  constexpr int kHoldFire = 0x2;
  EXPECT_EQ(doc.ApplyOrderToSelection(&selection, kHoldFire, 0, true, true, 0, 0, -99.0f, -99.0f), 1);
  EXPECT_NE(free->m_orders->FindByMask(0x4000 | kHoldFire), nullptr) << "the platoon's own standing order";
  EXPECT_EQ(locked->m_orders->FindByMask(0x4000 | kHoldFire), nullptr);
  auto holdsFire = [&](CHierarchyPlatoon* p) {
    int holding = 0;
    for (int i = 0; i < p->GetChildCount(); ++i) {
      if (const CUnit* u = units->GetUnit(p->GetChild(i)->m_unitIndex, 0, 0))
        holding += u->IsToggleOn(kHoldFire);
    }
    return holding;
  };
  EXPECT_EQ(holdsFire(free), free->GetChildCount());
  EXPECT_EQ(holdsFire(locked), 0);
}

}  // namespace
