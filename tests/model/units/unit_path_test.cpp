/*
 * Checks how a unit follows its path: arriving at nodes, turning toward the next one, halting and
 * resuming, taking over another path, and starting the game. Node 0 stands for the place where the
 * unit is and the later nodes for the way ahead, so arriving drops node 0 and the reached node
 * takes its place, orders included. The tests build moving units with OnPath and then change
 * single nodes. The last ones run such steps over a unit array, which has to hand each unit's own
 * index on to its capabilities.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_capability.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace {

using qor::testing::StartSeconds;
namespace kind = qor::node_order;

class UnitPaths : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a database that did not load.
  void SetUp() override { ASSERT_TRUE(fixture.loaded); }
  // A moving unit at (x0, 10) with further nodes along y = 10.
  std::unique_ptr<CUnit> OnPath(std::vector<float> xs, int side = 0) {
    // Vehicle 1 is the Team, which gives the 3 m/s and the 3 seconds to move expected below.
    auto u = std::make_unique<CUnit>(db, 1);
    u->m_side = side;
    u->m_x = xs[0];
    u->m_y = 10.0f;
    // A new unit comes with one node holding a Stop and starts halted; both have to go before it
    // counts as moving.
    u->m_path->RemoveAll();
    for (float x : xs) u->m_path->Add(std::make_unique<CNode>(x, 10.0f, nullptr));
    u->m_stopped = 0;
    u->m_timeToMove = 0;
    return u;
  }
  qor::testing::PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
};

TEST_F(UnitPaths, ArrivingRunsTheNodesOrders) {
  fixture.app.SetClockRunning(true);
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    auto u = OnPath({10.0f, 20.0f, 30.0f}, side);
    CNode* node = u->m_path->GetAt(1);
    node->SetStartTime(CTimeSpan(700));
    auto hold = std::make_unique<CNOrdToggleOrder>();
    hold->SetToggle(0x2, true);
    node->Orders().AddOrder(std::move(hold));
    EXPECT_TRUE(u->AdvanceToNextNode(db, nullptr, nullptr, 0, 0));
    EXPECT_EQ(u->m_x, 20.0f);
    ASSERT_EQ(u->m_path->GetSize(), 2);
    EXPECT_EQ(u->m_holdFire, 1) << "the toggle switched Hold Fire on";
    EXPECT_LT(u->m_path->GetAt(0)->Orders().FindToggleIndex(0x2), 0) << "and was used up";
    EXPECT_TRUE(u->IsHaltedAtNode());
    EXPECT_EQ(StartSeconds(u->m_path->GetAt(0)), 700);
    EXPECT_EQ(u->m_timeToMove, 3) << "the vehicle's time to move";
  }
  auto last = OnPath({10.0f, 20.0f}, 1);
  EXPECT_TRUE(last->AdvanceToNextNode(db, nullptr, nullptr, 0, 0)) << "the end of the path stops";
  EXPECT_EQ(last->m_path->GetSize(), 1);
  EXPECT_FALSE(OnPath({10.0f})->AdvanceToNextNode(db, nullptr, nullptr, 0, 0));
}

TEST_F(UnitPaths, HeadingPassesNodesLyingOnTheUnit) {
  // Node 1 has the unit's own position, so no direction leads to it. It is dropped and the heading
  // is taken toward (40, 10), due east, which is pi / 2 clockwise from north.
  auto u = OnPath({10.0f, 10.0f, 40.0f});
  u->m_path->GetAt(1)->AddNodeOrder(kind::kStop);
  u->UpdateHeading(0, 0, db);
  EXPECT_EQ(u->m_path->GetSize(), 2);
  EXPECT_TRUE(u->IsHaltedAtNode()) << "the passed stop halts the unit";
  EXPECT_NEAR(u->m_heading, 1.5707964f, 1e-6);
}

TEST_F(UnitPaths, HaltsHoldNonFriendlyStops) {
  fixture.app.SetClockRunning(true);
  auto enemy = OnPath({10.0f, 40.0f}, 2);
  enemy->Halt(0, 0, db);
  EXPECT_TRUE(enemy->IsHaltedAtNode());
  EXPECT_EQ(StartSeconds(enemy->m_path->GetAt(0)), qor::kHoldStartTime) << "held until released";
  // With the last flag false the node's Stop goes at once but the unit stays stopped; with true
  // the unit moves off in the same call.
  enemy->ResumeFromStop(0, 0, db, false);
  EXPECT_FALSE(enemy->m_path->GetAt(0)->HasStop());
  EXPECT_EQ(enemy->m_stopped, 1) << "its time to move runs first";
  enemy->ResumeFromStop(0, 0, db, true);
  EXPECT_EQ(enemy->m_stopped, 0);
  auto friendly = OnPath({10.0f, 40.0f});
  friendly->Halt(0, 0, db);
  EXPECT_EQ(StartSeconds(friendly->m_path->GetAt(0)), -1);
  friendly->Halt(0, 0, nullptr);
  EXPECT_TRUE(friendly->IsHaltedAtNode());
}

TEST_F(UnitPaths, ReplacingAndMovingThePath) {
  auto u = OnPath({10.0f, 40.0f});
  CNodeArray empty;
  EXPECT_EQ(u->ReplacePath(0, 0, &empty, db), -99);
  CNodeArray stop;
  stop.ResetToPoint(5.0f, 5.0f, false);
  stop.Add(std::make_unique<CNode>(5.0f, 50.0f, nullptr));
  EXPECT_EQ(u->ReplacePath(0, 0, &stop, db), 0);
  EXPECT_TRUE(u->IsHaltedAtNode());
  EXPECT_NEAR(u->m_heading, 0.0f, 1e-6);
  // The unit that lends the path is destroyed at the end of this statement, so its nodes cannot
  // simply be pointed to. The path runs from x 0 to 30 and is shifted by 10 to begin at the unit,
  // which puts its end at 40.
  u->AdoptPath(0, 0, OnPath({0.0f, 30.0f})->m_path.get(), db, nullptr, false);
  EXPECT_EQ(u->m_path->GetAt(1)->m_x, 40.0f) << "moved to start at the unit";
  EXPECT_FALSE(u->IsHaltedAtNode()) << "the deployment phase resumes at once";

  qor::testing::FlatMap flat(fixture.app);
  ASSERT_TRUE(flat.loaded);
  u->m_suppression = 40;
  u->m_carrierUnit = 3;
  EXPECT_EQ(u->SetPosition(-4.0f, 70.0f, 0, 0, db, &flat.map, true, false), 1);
  EXPECT_EQ(u->m_x, 0.0f);
  EXPECT_EQ(u->m_path->GetAt(0)->m_x, 10.0f) << "position only";
  // With the position-only flag false the path goes along: node 0 moves from 10 to 190, a shift of
  // 180, and node 1 from 40 to 220, which is cut to the map's edge at 200. Suppression and carrier
  // do not outlast the move.
  u->SetPosition(190.0f, 95.0f, 0, 0, db, &flat.map, false, false);
  EXPECT_EQ(u->m_previousX, 190.0f);
  EXPECT_EQ(u->m_path->GetAt(0)->m_x, 190.0f);
  ASSERT_EQ(u->m_path->GetSize(), 2);
  EXPECT_EQ(u->m_path->GetAt(1)->m_x, 200.0f) << "the path kept on the map";
  EXPECT_EQ(u->m_suppression, 0);
  EXPECT_EQ(u->m_carrierUnit, -99);
}

TEST_F(UnitPaths, StartingTheGameCollectsTheCapabilitiesSounds) {
  CVehicle* team = fixture.Vehicle(1);
  team->m_vehicleSound = "Walk";
  team->m_destroyedSound = "Fall";
  auto engineer = std::make_unique<CVCapEngineer>();
  engineer->m_breachSoundName = "Dig";
  // Added before OnPath, since the unit takes its capabilities from the record when it is built.
  // The sound list already holds Dig, so only Walk and Fall are appended.
  team->m_capabilities->Add(std::move(engineer));
  auto u = OnPath({10.0f, 40.0f});
  std::vector<std::string> sounds{"Dig"};
  u->StartGame(0, 0, 1, 0, db, &sounds);
  EXPECT_EQ(sounds, (std::vector<std::string>{"Dig", "Walk", "Fall"})) << "each name once";
}

TEST_F(UnitPaths, StartingTheGame) {
  auto u = OnPath({10.0f, 40.0f});
  u->m_mopp4 = 1;
  u->m_moppDegradation = 0.5f;
  u->m_holeIndex = 2;
  std::vector<std::string> sounds;
  u->StartGame(0, 0, 1234, 0, db, &sounds);
  EXPECT_EQ(u->m_clockStamp, 1234u);
  EXPECT_EQ(u->m_fireClockStamp, 1234u);
  EXPECT_EQ(u->m_speed, 3.0f) << "moving off at the vehicle's speed";
  EXPECT_EQ(u->m_mopp4, 0);
  EXPECT_EQ(u->m_holeIndex, -99);
  auto halted = OnPath({10.0f, 40.0f});
  halted->m_path->GetAt(0)->AddNodeOrder(kind::kStop);
  halted->m_stopped = 1;
  halted->StartGame(0, 0, 1, 0, db, nullptr);
  EXPECT_TRUE(halted->IsHaltedAtNode());
  EXPECT_EQ(halted->m_speed, 0.0f);
}

// A capability that notes the unit keys its unit halts and moves off under.
class HaltKeys : public CUnitCapability {
 public:
  void OnHalt(CQorDatabase*, int, int unitIndex, int arrayIndex, int) override {
    keys.push_back({unitIndex, arrayIndex});
  }
  void OnMoveStart(CQorDatabase*, int, int unitIndex, int arrayIndex, int) override {
    keys.push_back({unitIndex, arrayIndex});
  }
  std::vector<std::pair<int, int>> keys;
};

TEST_F(UnitPaths, ListAndUnitPassesGiveTheUnitsOwnKeys) {
  // Node 1 lies on the unit and holds a Stop: the heading update passes on
  // to it and the unit halts there.
  CUnitArray array;
  array.Add(OnPath({10.0f, 40.0f}));
  array.Add(OnPath({10.0f, 10.0f, 40.0f}));
  array.GetUnit(1)->m_path->GetAt(1)->AddNodeOrder(kind::kStop);
  auto made = std::make_unique<HaltKeys>();
  // The unit's capability list takes ownership below; this raw pointer stays valid as long as the
  // array holds the unit.
  HaltKeys* keys = made.get();
  array.GetUnit(1)->m_capabilities->Add(std::move(made));
  // The 3 is the array index, and the unit's position in the list gives the 1.
  array.UpdateHeadingAll(db, 3);
  ASSERT_FALSE(keys->keys.empty());
  EXPECT_EQ(keys->keys.back(), (std::pair<int, int>{1, 3}));
  // Clearing the standing orders of the halted unit moves it off under its keys.
  keys->keys.clear();
  array.GetUnit(1)->ClearStandingOrders(db, nullptr, nullptr, nullptr, nullptr, false, 1, 3);
  ASSERT_FALSE(keys->keys.empty());
  EXPECT_EQ(keys->keys.front(), (std::pair<int, int>{1, 3}));
}

TEST_F(UnitPaths, ListPasses) {
  CUnitArray array;
  array.Add(OnPath({10.0f, 40.0f}));
  array.Add(OnPath({10.0f, 10.0f, 40.0f}));
  array.UpdateHeadingAll(db, 0);
  EXPECT_EQ(array.GetUnit(1)->m_path->GetSize(), 2);
  CNodeArray one;
  one.ResetToPoint(1.0f, 1.0f, false);
  EXPECT_TRUE(array.ReplacePathAt(0, 0, &one, db));
  EXPECT_FALSE(array.ReplacePathAt(2, 0, &one, db));
  EXPECT_TRUE(array.GetUnit(0)->IsHaltedAtNode());
  array.GetUnit(1)->m_lastTargetUnit = array.GetUnit(1)->m_lastTargetSide = 0;
  array.GetUnit(1)->m_shotMarkerTime = 1;
  array.TickRemote();
  EXPECT_EQ(array.GetUnit(1)->m_lastTargetUnit, -99);
  EXPECT_FALSE(array.MajorityPieceFlag(db));
  array.GetUnit(0)->m_carrierUnit = 4;
  array.GetUnit(0)->m_carrierArray = 0;
  array.GetUnit(0)->m_carrierSide = 1;
  // A unit index of -99 stands for the whole array, so carrier 4 of side 1, array 0 is cleared
  // rather than renumbered.
  array.RenumberCarrierRefsAll(1, 0, -99);
  EXPECT_EQ(array.GetUnit(0)->m_carrierUnit, -99) << "the whole carrier array went";
}

}  // namespace
