/*
 * Drives single units over flat open ground and checks each stage of movement: the speed chosen,
 * arrival at nodes, halting or sidestepping at blocked ground and obstacles, chemical areas, the
 * countdowns run in whole seconds, and destruction. Driving builds a unit already under way, Move
 * runs one tick and hands back the flags, and StepSeconds covers what changes by the second. A
 * path keeps the unit's own position as node 0 and its next goal as node 1, so many checks read
 * the result from the path. Distances are in map units of ten metres and speeds in metres per
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/scenario/event_array.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "tests/model/battlefield/obstacle_fixtures.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace {

using qor::testing::ArrayObstacles;
using qor::testing::FakeUnits;
using qor::testing::StartSeconds;

// A moving unit on the open ground of the flat map.
class Movement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    ASSERT_TRUE(flat.loaded);
    fixture.app.SetClockRunning(true);
  }
  // The unit at (x, 20) driving east through the given x positions.
  std::unique_ptr<CUnit> Driving(float x, std::vector<float> nodes, int side = 0, int vehicle = 0) {
    auto u = std::make_unique<CUnit>(db, vehicle);
    u->m_side = side;
    u->m_x = x;
    u->m_y = 20.0f;
    // Rebuilt from nothing so that node 0 is the unit's own position and the given nodes are its
    // goals. With no goals the path has one node.
    u->m_path->RemoveAll();
    u->m_path->Add(std::make_unique<CNode>(x, 20.0f, nullptr));
    for (float n : nodes) u->m_path->Add(std::make_unique<CNode>(n, 20.0f, nullptr));
    // A stopped unit would first have to run out its time to move, so both are cleared to let the
    // first tick drive.
    u->m_stopped = 0;
    u->m_timeToMove = 0;
    u->UpdateHeading(0, 0, db);
    return u;
  }
  // Runs one tick of ms milliseconds and returns its flags; whether a node was reached goes to
  // lastArrived. The game time defaults to 600 s, which is where the waiting times checked later
  // start from.
  int Move(CUnit& u, uint32_t ms, qor::MapObstacles* obstacles = nullptr, int seconds = 600) {
    int flags = 0;
    int arrived = 0;
    u.MoveOneTick(CTimeSpan(seconds), ms, u.GetVehicle(db), &flat.map, db, obstacles, true, &arrived, &flags,
                  &units, 0, 0);
    lastArrived = arrived;
    return flags;
  }

  // Declared first because flat and ground are built on fixture.app, and so must be destroyed
  // before it.
  qor::testing::PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
  qor::testing::FlatMap flat{fixture.app};
  qor::testing::ScriptedGround ground{fixture.app};
  FakeUnits units;
  int lastArrived = 0;
};

TEST_F(Movement, SpeedFromVehicleMarchSpeedAndCapabilityLimits) {
  struct Case {
    const char* what;
    float limit;  // a capability's speed limit, -1 none
    float march;  // -1 none
    bool sprint;
    float speed;
  };
  // A capability's limit takes the place of the vehicle's own 6 m/s, even upwards to 8. With a
  // march speed as well, the lower of the two counts: 5 under a limit of 8, but 4 under a limit of
  // 4.
  const Case cases[] = {
      {"the vehicle's speed", -1, -1, false, 6.0f},
      {"sprinting", -1, -1, true, 9.0f},
      {"march speed", -1, 5.0f, false, 5.0f},
      {"march speed under the limit", 8.0f, 5.0f, false, 5.0f},
      {"the limit above the vehicle", 8.0f, -1, false, 8.0f},
      {"the limit lowers a march speed", 4.0f, 5.0f, false, 4.0f},
  };
  CVehicleCapArray* caps = fixture.Vehicle(0)->m_capabilities.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    caps->Add(std::make_unique<qor::testing::MoveRuleCapability>(1.0f, c.limit >= 0 ? c.limit : -99.0f));
    auto u = Driving(20.0f, {80.0f});
    if (c.march >= 0) {
      ASSERT_TRUE(u->SetMarchSpeed(c.march, db));
    }
    u->m_sprint = c.sprint;
    EXPECT_EQ(Move(*u, 1000), 0);
    EXPECT_FLOAT_EQ(u->m_speed, c.speed);
    // One second at 6 m/s is 6 m, or 0.6 map units, hence the factor 0.1.
    EXPECT_FLOAT_EQ(u->m_x, 20.0f + c.speed * 0.1f);
    EXPECT_FLOAT_EQ(u->m_path->GetAt(0)->m_x, u->m_x) << "node 0 moves with the unit";
    EXPECT_EQ(u->m_previousX, 20.0f);
    // The vehicle record is shared by all the cases, so a limit left behind would still act on the
    // next one.
    caps->RemoveAt(caps->GetSize() - 1);
  }
}

TEST_F(Movement, ArrivalLandsOnTheNode) {
  for (bool stop : {false, true}) {
    auto u = Driving(20.0f, {23.0f, 50.0f});
    if (stop) u->m_path->GetAt(1)->AddNodeOrder(qor::node_order::kStop);
    // 6 m/s for 6.667 s: a step of 4 map units, 3 short of node 1.
    const int flags = Move(*u, 6667);
    EXPECT_EQ(flags, stop ? CUnit::kArrivedAtStop : 0);
    EXPECT_EQ(lastArrived, 1);
    EXPECT_EQ(u->m_x, 23.0f);
    // The reached node has become node 0, so three nodes are now two. The rest of the step, 4 - 3
    // = 1 map unit, is not carried on toward the next node.
    EXPECT_EQ(u->m_path->GetSize(), 2);
    // The speed is what was really covered: 30 m in 6.667 s is about 4.5 m/s, and not the 6 m/s
    // the unit could drive.
    EXPECT_NEAR(u->m_speed, 3.0f * 10.0f / 6.667f, 1e-4) << "dist x 10 / dt";
    EXPECT_EQ(u->IsHaltedAtNode(), stop);
  }
  auto u = Driving(20.0f, {23.0f});
  u->m_speed = 4.5f;
  EXPECT_EQ(Move(*u, 0), 0);
  EXPECT_EQ(u->m_x, 20.0f) << "a tick of no time moves nothing";
  EXPECT_EQ(u->m_speed, 4.5f) << "and keeps the speed";
}

TEST_F(Movement, AStepEndingOnANodeArrivesThereNextTick) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "a Stop node" : "a plain node");
    auto u = Driving(20.0f, {23.0f, 50.0f});
    if (stop) u->m_path->GetAt(1)->AddNodeOrder(qor::node_order::kStop);
    // The last step ended on node 1 within rounding.
    u->m_x = 23.0f;
    u->m_path->GetAt(0)->m_x = 23.0f;
    // At 6 m/s this tick would cover 0.06 map units. The arrival uses it up, so the unit stays on
    // the node and a Stop order there is not driven past.
    const int flags = Move(*u, 100);
    EXPECT_EQ(lastArrived, 1);
    EXPECT_EQ(flags, stop ? CUnit::kArrivedAtStop : 0);
    EXPECT_EQ(u->m_x, 23.0f) << "not on to node 2";
    EXPECT_EQ(u->m_path->GetSize(), 2);
    EXPECT_EQ(u->IsHaltedAtNode(), stop);
  }
}

TEST_F(Movement, BlockedGroundHaltsOrSidesteps) {
  // A factor of 0 blocks the ground for this vehicle, where the 1 in the speed cases left it open.
  fixture.Vehicle(0)->m_capabilities->Add(std::make_unique<qor::testing::MoveRuleCapability>(0.0f, -99.0f));
  auto stays = Driving(20.0f, {80.0f});
  EXPECT_EQ(Move(*stays, 1000), CUnit::kBlocked);
  EXPECT_EQ(stays->m_x, 20.0f);
  EXPECT_TRUE(stays->IsHaltedAtNode());
  EXPECT_EQ(stays->m_speed, 0.0f);

  auto bypass = Driving(20.0f, {80.0f});
  bypass->m_bypassObstacles = 1;
  EXPECT_EQ(Move(*bypass, 1000), CUnit::kBlocked);
  // The sidestep is put in between the unit and its goal, so the old goal at x 80 is now node 2.
  ASSERT_EQ(bypass->m_path->GetSize(), 3);
  EXPECT_FALSE(bypass->m_path->GetAt(0)->HasStop()) << "a friendly bypassing unit moves on";
  EXPECT_EQ(bypass->m_path->GetAt(1)->m_x, 20.0f);
  // The leg runs east, so the sidestep keeps x and shifts y by about 30.3, to roughly 50.3.
  // Heading 0 points along +y, toward it.
  EXPECT_NEAR(bypass->m_path->GetAt(1)->m_y, 20.0f + 6.0f * 5.0578036f, 1e-4)
      << "sideways across the leg east";
  EXPECT_NEAR(bypass->m_heading, 0.0f, 1e-6) << "toward the sidestep";
}

TEST_F(Movement, AOneNodePathStillSidestepsAtAnObstruction) {
  struct Case {
    int side;
    int bypass;
    bool sidesteps;
  };
  // Side 0 sidesteps only with m_bypassObstacles set, while side 1 does so without it. The unit
  // halts in all three cases.
  for (const Case& c : {Case{0, 0, false}, Case{0, 1, true}, Case{1, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << c.side << c.bypass);
    auto u = Driving(20.0f, {}, c.side);
    u->m_bypassObstacles = c.bypass;
    ASSERT_EQ(u->m_path->GetSize(), 1);
    EXPECT_TRUE(u->HaltAtObstruction(CTimeSpan(600), -99.0f, -99.0f, &flat.map, db, nullptr,
                                     u->GetVehicle(db), 1.0f, false, 0, 0));
    if (!c.sidesteps) continue;
    ASSERT_EQ(u->m_path->GetSize(), 2);
    // The unit stands at (20, 20), so a node on the same spot would add up to 40.
    EXPECT_NE(u->m_path->GetAt(1)->m_x + u->m_path->GetAt(1)->m_y, 40.0f) << "node 1 moved aside";
  }
}

TEST_F(Movement, ObstaclesHaltAndNonFriendlyUnitsWaitBeforeSidestepping) {
  CObstacleArray enemy;
  enemy.Add(std::make_unique<CEnemyObstacle>(50.0f, 20.0f, 1600, 20, 20, 100, CObstacle::kWire, CTimeSpan(),
                                             nullptr, nullptr));
  ArrayObstacles obstacles;
  obstacles.arrays[1] = &enemy;
  // Unit 0 of side 1 is trained to twice the usual for a blocked unit.
  auto crews = std::make_unique<CTrainingLevelTaskOrgArray>();
  crews->m_side = 1;
  crews->Add(std::make_unique<CTaskOrg>(0, 0));
  crews->m_factors[CTrainingLevelTaskOrgArray::FactorIndex(0x10)] = 2.0f;
  ground.environment.GetEvents()->Add(std::move(crews));

  auto u = Driving(30.0f, {90.0f}, 1);
  // 6 m/s for 20 s: 12 map units, into the obstacle at x 40.
  EXPECT_EQ(Move(*u, 20000, &obstacles), CUnit::kMetObstacle);
  // The step from 30 would end at 42, past the edge at 40. It is refused as a whole and not
  // shortened, so the unit does not close up to the obstacle.
  EXPECT_EQ(u->m_x, 30.0f);
  EXPECT_EQ(StartSeconds(u->m_path->GetAt(0)), 630) << "met at 0:10:00, waits until 0:10:30";
  ASSERT_EQ(u->m_path->GetSize(), 3);
  EXPECT_NEAR(u->m_path->GetAt(1)->m_y, 20.0f + 6.0f * 5.0578036f, 1e-4);
  // One second before its start time the unit is still held; the step at 630 clears the toggle.
  u->StepSeconds(1, CTimeSpan(629), &flat.map, db, &obstacles, &units, 0, 0);
  EXPECT_TRUE(u->IsToggleOn(0x1));
  u->StepSeconds(1, CTimeSpan(630), &flat.map, db, &obstacles, &units, 0, 0);
  EXPECT_FALSE(u->IsToggleOn(0x1)) << "released at its time";

  auto friendly = Driving(30.0f, {90.0f}, 0);
  EXPECT_EQ(Move(*friendly, 20000, &obstacles), CUnit::kMetObstacle);
  EXPECT_TRUE(friendly->IsHaltedAtNode()) << "a friendly unit stays without Bypass Obstacles";
  ASSERT_NE(enemy.GetAt(0)->GetContacts(), nullptr);
  EXPECT_EQ(enemy.GetAt(0)->GetContacts()->GetSize(), 1) << "and reports where it met it";

  auto clear = Driving(30.0f, {90.0f}, 0);
  // 6 m/s for 5 s is 30 m, which ends at x 33, well before the edge at 40.
  EXPECT_EQ(Move(*clear, 5000, &obstacles), 0) << "3 map units: short of the obstacle";
  EXPECT_EQ(clear->m_x, 33.0f);
}

TEST_F(Movement, ChemicalAreas) {
  CObstacleArray enemy;
  enemy.Add(std::make_unique<CEnemyChem>(20.0f, 20.0f, 10, 100, CTimeSpan(3600), nullptr));
  ArrayObstacles obstacles;
  obstacles.arrays[1] = &enemy;
  auto* area = enemy.GetAt(0);
  CVehicle* vehicle = fixture.Vehicle(0);
  auto u = Driving(20.0f, {80.0f});

  // Strength 1 x 40 % is below 100: never a casualty, always MOPP 4.
  fixture.app.GetRandom().Seed(1);
  u->ChemicalStep(10, vehicle, &flat.map, db, &obstacles, nullptr, &units, 0, 0);
  EXPECT_EQ(u->m_mopp4, 1);
  EXPECT_EQ(u->m_moppDegradation, 0.25f);
  EXPECT_EQ(area->GetContacts()->GetSize(), 1);

  u->m_stopped = 1;
  u->ChemicalStep(10, vehicle, &flat.map, db, &obstacles, nullptr, &units, 0, 0);
  EXPECT_EQ(area->GetContacts()->GetSize(), 1) << "a stopped unit in MOPP reports nothing";
  u->m_stopped = 0;
  // No time passes in this step, yet the contact is still reported: moving is what decides it, not
  // the seconds.
  u->ChemicalStep(0, vehicle, &flat.map, db, &obstacles, nullptr, &units, 0, 0);
  EXPECT_EQ(area->GetContacts()->GetSize(), 2) << "a moving one does";

  // Fifteen map units from the centre at x 20, which is outside the area.
  u->m_x = 35.0f;
  u->ChemicalStep(0, vehicle, &flat.map, db, &obstacles, nullptr, &units, 0, 0);
  EXPECT_EQ(u->m_mopp4, 0) << "leaving the area ends MOPP at once";
  EXPECT_EQ(u->m_moppDegradation, 0.0f);

  // Strength 10 x 40 %: a roll of 4 or less kills.
  area->m_density = 1000;
  auto victim = Driving(20.0f, {80.0f});
  victim->m_side = 0;
  fixture.app.GetRandom().Seed(1);  // rolls 0 (detected), then 56: spared
  victim->ChemicalStep(1, vehicle, &flat.map, db, &obstacles, nullptr, &units, 3, 0);
  EXPECT_EQ(victim->m_destroyed, 0);
  EXPECT_EQ(victim->m_mopp4, 1);
  auto killed = Driving(20.0f, {80.0f});
  // The same seed starts the same rolls again. In the step above the 0 went to detection and left
  // 56 for the casualty, but this direct call rolls for the casualty first, and 0 is within 10.
  fixture.app.GetRandom().Seed(1);  // rolls 0: at most 10 x 100 % / 100
  killed->ChemicalCasualtyRoll(3, 0, 100, static_cast<CChem*>(area), db, &flat.map, &units, &obstacles,
                               nullptr);
  EXPECT_EQ(killed->m_destroyed, 1);
  EXPECT_EQ(units.markedDestroyed.size(), 1u);
  victim->ChemicalCasualtyRoll(3, 0, 100, static_cast<CChem*>(area), db, &flat.map, &units, &obstacles,
                               nullptr);
  EXPECT_EQ(victim->m_destroyed, 0) << "a unit in MOPP does not roll";
}

TEST_F(Movement, WholeSecondCountdowns) {
  auto u = Driving(20.0f, {80.0f});
  u->Halt(0, 0, db);
  EXPECT_EQ(u->m_timeToMove, 5);
  EXPECT_EQ(u->m_defiladeCountdown, 4);
  u->m_suppression = 35;
  u->m_mopp4 = 1;
  u->m_moppDegradation = 0.25f;
  EXPECT_EQ(u->StepSeconds(3, CTimeSpan(10), &flat.map, db, nullptr, &units, 0, 0), 0);
  EXPECT_EQ(u->m_timeToMove, 5) << "halted at its stop, the unit does not count down";
  EXPECT_EQ(u->m_defiladeCountdown, 1);
  EXPECT_EQ(u->m_defilade, 0);
  // Suppression falls by 10 a second: 35 - 30 = 5. The next two seconds would take it below zero,
  // so it stops at 0.
  EXPECT_EQ(u->m_suppression, 5);
  // Three seconds in MOPP add about 0.00067 to the 0.25, so the degradation keeps growing for as
  // long as the unit stays in it.
  EXPECT_NEAR(u->m_moppDegradation, 0.25f + 40 * 0.00055555f * 0.01f * 3, 1e-7);
  u->StepSeconds(2, CTimeSpan(12), &flat.map, db, nullptr, &units, 0, 0);
  EXPECT_EQ(u->m_defilade, 1) << "in defilade once the countdown runs out";
  EXPECT_EQ(u->m_suppression, 0);

  u->ApplyCommand(0x1, db, &flat.map, &units, 0, 0, false, false);
  EXPECT_FALSE(u->IsToggleOn(0x1));
  EXPECT_EQ(u->m_stopped, 1) << "in play the time to move still has to run out";
  auto* emplace = static_cast<CUCapEmplace*>(u->m_capabilities->FindCapability(qor::vcap::kEmplace));
  ASSERT_TRUE(emplace && emplace->m_isDisplacing);
  EXPECT_EQ(u->StepSeconds(4, CTimeSpan(16), &flat.map, db, nullptr, &units, 0, 0), 0);
  EXPECT_EQ(u->m_timeToMove, 5) << "an emplaced unit digs out first";
  // Ends the digging out by hand; until then m_timeToMove stays at 5 however many seconds pass.
  emplace->m_isEmplaced = 0;
  EXPECT_EQ(u->StepSeconds(4, CTimeSpan(20), &flat.map, db, nullptr, &units, 0, 0), 0);
  // The first 4 s left 1 of the 5, so these run it out. The flag 0x1 reports that the unit moves
  // off, which also ends its defilade, and the countdown stops at 0 and not at -3.
  EXPECT_EQ(u->StepSeconds(4, CTimeSpan(24), &flat.map, db, nullptr, &units, 0, 0), 0x1);
  EXPECT_EQ(u->m_stopped, 0);
  EXPECT_EQ(u->m_defilade, 0);
  EXPECT_EQ(u->m_timeToMove, 0);
  CUnit none(db, 9);
  EXPECT_EQ(none.StepSeconds(1, CTimeSpan(1), &flat.map, db, nullptr, &units, 0, 0), 0);
}

TEST_F(Movement, DestructionTellsTheHierarchy) {
  // Destroy is given only the indexes 5 and 1. The third number recorded, side 2, comes from the
  // unit itself.
  auto u = Driving(20.0f, {80.0f}, 2);
  // Set beforehand so that the test can see Destroy clear the target to -99.
  u->m_lastTargetUnit = 4;
  u->Destroy(5, 1, &units, db, &flat.map, nullptr, nullptr);
  EXPECT_EQ(u->m_destroyed, 1);
  EXPECT_EQ(u->m_lastTargetUnit, -99);
  EXPECT_EQ(units.markedDestroyed, (std::vector<std::tuple<int, int, int>>{{5, 1, 2}}));
  EXPECT_EQ(units.events, (std::vector<std::tuple<int, int, int>>{{2, 5, 2}}));
}

}  // namespace
