/*
 * Runs units with emplacing, mine-laying, breaching and engineer capabilities over a flat map and
 * checks their countdowns, the lanes they cut and the records sent to other players. A capability
 * takes its times and sizes from the vehicle's record, so a test adds or changes that record
 * before it builds the unit. Halting and moving off start emplacing and displacing, and Update or
 * StepSeconds then counts the seconds down. Breaches begin inside a movement tick when the step
 * meets an obstacle. A breacher extends its lane as it drives, while an engineer halts and opens
 * the whole lane when its time is up.
 */
#include "model/units/ucap_engineering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "model/battlefield/breach.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_type.h"
#include "model/equipment/vcap_engineering.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/battlefield/obstacle_fixtures.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {
namespace {

// Units of the play database's "Mover" (which emplaces) on the flat map,
// with the clock running.
class Engineering : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    ASSERT_TRUE(flat.loaded);
    fixture.app.SetClockRunning(true);
    fixture.app.SetElapsed(CTimeSpan(600));
    emplaceRecord = dynamic_cast<CVCapEmplace*>(fixture.Vehicle(0)->FindCapability(vcap::kEmplace));
    ASSERT_NE(emplaceRecord, nullptr);
    // These times sit in the vehicle's record, so they hold for the units of vehicle 0 that a test
    // builds afterwards. The expected countdowns of 30, 60 and 20 seconds all derive from the 30
    // here.
    emplaceRecord->m_timeToEmplace = 30;
    emplaceRecord->m_timeToDisplace = 10;
  }
  // A unit at (x, y) driving to the points, or halted there without any.
  std::unique_ptr<CUnit> UnitAt(float x, float y, std::vector<std::pair<float, float>> nodes) {
    auto u = std::make_unique<CUnit>(db, 0);
    u->m_x = x;
    u->m_y = y;
    // The path is rebuilt with the unit's own position as node 0, so the first point to drive to
    // is node 1. The heading is worked out last because it depends on these nodes.
    u->m_path->RemoveAll();
    u->m_path->Add(std::make_unique<CNode>(x, y, nullptr));
    for (auto [nx, ny] : nodes) u->m_path->Add(std::make_unique<CNode>(nx, ny, nullptr));
    u->m_stopped = 0;
    u->m_timeToMove = 0;
    u->UpdateHeading(0, 0, db);
    return u;
  }
  CUCapEmplace* Emplace(CUnit& u) {
    // The unit keeps ownership of the capability, so the pointer is good for as long as the unit
    // lives.
    return dynamic_cast<CUCapEmplace*>(u.m_capabilities->FindCapability(vcap::kEmplace));
  }
  // Moves the unit for the given milliseconds and returns the flags of the tick; the arrival
  // result is dropped. The breach tests rely on the scale: 6 m/s for 1000 ms is 0.6 map units, so
  // one unit is 10 m.
  int Tick(CUnit& u, uint32_t ms, MapObstacles* obstacles) {
    int flags = 0;
    int arrived = 0;
    u.MoveOneTick(CTimeSpan(600), ms, u.GetVehicle(db), &flat.map, db, obstacles, false, &arrived, &flags,
                  &units, 0, 0);
    return flags;
  }

  // Members are built in the order they are declared. The map and the ground below take this
  // object's app, and db points into it, so it has to stay first.
  PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
  FlatMap flat{fixture.app};
  ScriptedGround ground{fixture.app};
  FakeUnits units;
  CVCapEmplace* emplaceRecord = nullptr;
};

TEST_F(Engineering, EmplacingTakesTheSkilledTime) {
  struct Case {
    int skill;  // 0 halves the factor, 2 raises it by half
    int countdown;
  };
  // The plain 30 s are divided by the training factor: 30 / 0.5 = 60, 30 / 1 = 30 and 30 / 1.5 =
  // 20.
  for (const Case& c : {Case{0, 60}, Case{1, 30}, Case{2, 20}}) {
    SCOPED_TRACE(c.skill);
    fixture.app.State().skill[0] = c.skill;
    auto u = UnitAt(20.0f, 20.0f, {{80.0f, 20.0f}});
    CUCapEmplace* e = Emplace(*u);
    e->SetEmplacedNow(false);
    u->Halt(0, 0, db);
    EXPECT_EQ(e->m_isEmplacing, 1);
    EXPECT_EQ(e->m_emplaceCountdown, c.countdown);
    // One second short of the countdown the unit must not be dug in yet. The next call brings 5
    // seconds for the one that is left, and the surplus must do no harm.
    e->Update(0, c.countdown - 1, CTimeSpan(), nullptr, db, nullptr, 0.0f, u.get(), nullptr, 0, 0);
    EXPECT_EQ(e->m_isEmplaced, 0);
    e->Update(0, 5, CTimeSpan(), nullptr, db, nullptr, 0.0f, u.get(), nullptr, 0, 0);
    EXPECT_EQ(e->m_isEmplaced, 1);
    EXPECT_EQ(e->m_isEmplacing, 0);
  }
}

TEST_F(Engineering, DoNotEmplaceAndMovingOff) {
  auto u = UnitAt(20.0f, 20.0f, {{80.0f, 20.0f}});
  CUCapEmplace* e = Emplace(*u);
  e->SetEmplacedNow(false);
  // The order is given before the halt, because the halt is what would start the digging.
  u->SetEmplaced(db, 0, 0, false);
  u->Halt(0, 0, db);
  EXPECT_EQ(e->m_isEmplacing, 0) << "told not to, it stays as it is at the halt";
  EXPECT_EQ(e->m_isEmplaced, 0);
  u->SetEmplaced(db, 0, 0, true);
  EXPECT_EQ(e->m_doNotEmplace, 0);
  EXPECT_EQ(e->m_emplaceCountdown, 30) << "cleared, it starts digging in";

  // Moving off while emplacing drops it without displacing.
  u->ResumeFromStop(0, 0, db, false);
  EXPECT_EQ(e->m_isEmplacing + e->m_isDisplacing + e->m_isEmplaced, 0);

  // Moving off while emplaced displaces first, and the unit waits for it.
  u->Halt(0, 0, db);
  // Sets the finished state directly, so the test need not run the 30 s countdown before moving
  // off.
  e->SetEmplacedNow(true);
  u->m_timeToMove = 2;
  u->ResumeFromStop(0, 0, db, false);
  EXPECT_EQ(e->m_isDisplacing, 1);
  EXPECT_EQ(e->m_displaceCountdown, 10);
  EXPECT_EQ(e->m_isEmplaced, 0);
  // The stop is set by hand so that the time to move has something to end. The 12 seconds that
  // follow go 4 and 6 to displacing, 10 to 6 to 0, and then 2 to the time to move.
  u->m_stopped = 1;
  u->StepSeconds(4, CTimeSpan(604), &flat.map, db, nullptr, &units, 0, 0);
  EXPECT_EQ(u->m_timeToMove, 2) << "no countdown while displacing";
  EXPECT_EQ(e->m_displaceCountdown, 6);
  u->StepSeconds(6, CTimeSpan(610), &flat.map, db, nullptr, &units, 0, 0);
  EXPECT_EQ(e->m_isDisplacing, 0);
  u->StepSeconds(2, CTimeSpan(612), &flat.map, db, nullptr, &units, 0, 0);
  EXPECT_EQ(u->m_stopped, 0) << "then the time to move runs out";

  // Told not to emplace while emplaced: it displaces.
  u->Halt(0, 0, db);
  e->SetEmplacedNow(true);
  u->SetEmplaced(db, 0, 0, false);
  EXPECT_EQ(e->m_isDisplacing, 1);
}

TEST_F(Engineering, DeploymentStartsHaltedUnitsDugIn) {
  // With the clock stopped and no time elapsed the scenario is still in its deployment phase,
  // unlike the state SetUp leaves.
  fixture.app.SetClockRunning(false);
  fixture.app.SetElapsed(CTimeSpan(0));
  for (bool told : {false, true}) {
    auto u = UnitAt(20.0f, 20.0f, {});
    // The unit's single node carries a stop order and the unit is marked as stopped, which makes
    // it a halted unit and not one that has run out of path.
    u->m_path->GetAt(0)->AddNodeOrder(node_order::kStop);
    u->m_stopped = 1;
    CUCapEmplace* e = Emplace(*u);
    e->SetEmplacedNow(false);
    e->m_doNotEmplace = told ? 1 : 0;
    // Starting the clock turns the halt into a finished position at once. A unit told not to
    // emplace stays in the open, and neither case leaves a countdown behind.
    e->OnClockStart(0, db, u.get());
    EXPECT_EQ(e->m_isEmplaced, told ? 0 : 1);
    EXPECT_EQ(e->m_emplaceCountdown, 0) << "no digging time in the deployment phase";
  }
}

TEST_F(Engineering, BreachDroppedWhenTurnedOffItsDirection) {
  struct Case {
    float angle;
    float heading;
    bool kept;
  };
  // The limit lies between 0.78 and 0.79 rad, in keeping with a quarter of pi (0.785), and holds
  // to both sides. The angles 3.1 and -3.1 are 6.2 apart as numbers but 0.08 apart on the circle,
  // so the difference has to be wrapped before it is compared.
  const Case cases[] = {
      {0.0f, 0.79f, false}, {0.0f, 0.78f, true}, {0.0f, -0.79f, false},
      {3.1f, -3.1f, true},  {-3.1f, 3.1f, true}, {3.1f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + " to " + std::to_string(c.heading));
    CUCapBreacher b;
    b.m_isBreaching = 1;
    // Index 0 is a real lane, obstacle and side, so a dropped breach can be told from a kept one
    // by the -99 it leaves.
    b.m_breachIndex = b.m_obstacleIndex = b.m_obstacleSide = 0;
    b.m_breachAngle = c.angle;
    b.SetHeadingAndSector(nullptr, c.heading, nullptr, -99, -99);
    EXPECT_EQ(b.m_isBreaching, c.kept ? 1 : 0);
    EXPECT_EQ(b.m_breachIndex, c.kept ? 0 : -99);
  }
}

TEST_F(Engineering, StatusTextsAndNothingLeft) {
  CUCapEngineer engineer;
  EXPECT_EQ(engineer.GetStatusText(), "- Cannot breach.  No breaches remaining\r\n");
  CVCapEngineer record;
  // The wire matches the types this record can breach and the unit stands one map unit from the
  // contact point, so the used-up count is what stops the breach.
  record.m_obstacleTypes = CObstacle::kWire;
  CObstacle wire(50.0f, 20.0f, 1600, 20, 20, 100, CObstacle::kWire, CTimeSpan(), nullptr);
  BreachContext c;
  c.vcap = &record;
  c.obstacle = &wire;
  c.pointX = 40.0f;
  c.pointY = 20.0f;
  c.unitX = 39.0f;
  c.unitY = 20.0f;
  EXPECT_EQ(engineer.BreachObstacle(c), 0) << "no breaches left";
  engineer.m_breachesRemaining = 2;
  engineer.m_isBreaching = 1;
  engineer.m_breachCountdown = 12;
  EXPECT_EQ(engineer.GetStatusText(), "- Breaching\r\n- Time to breach: 12 s\r\n");
  // At 0 the time line disappears while the breaching line stays, so the text never shows a wait
  // of 0 s.
  engineer.m_breachCountdown = 0;
  EXPECT_EQ(engineer.GetStatusText(), "- Breaching\r\n");
  engineer.m_isBreaching = 0;
  EXPECT_EQ(engineer.GetStatusText(), "");

  CUCapMineLayer layer;
  EXPECT_EQ(layer.GetStatusText(), "- Cannot deploy.  No minefields remaining\r\n");
  // The layer still has no minefields, but a running deployment is reported in place of the
  // refusal.
  layer.m_isDeploying = 1;
  layer.m_deployCountdown = 7;
  EXPECT_EQ(layer.GetStatusText(), "- Deploying mines\r\n- Time to deploy: 7 s\r\n");
}

// A halted unit at (20, 20) whose vehicle lays three 10 x 30 fields within 50
// map units, 20 s after the order.
std::unique_ptr<CUnit> MineLayerAt20(PlayDatabase& fixture) {
  // The record goes onto the shared vehicle, and the builder test calls this helper twice on one
  // fixture. Without the check the vehicle would get a second mine layer.
  if (!fixture.Vehicle(0)->FindCapability(vcap::kMineLayer)) {
    auto layerRecord = std::make_unique<CVCapMineLayer>();
    layerRecord->m_timeToDeploy = 20;
    layerRecord->m_useMinRange = 1;
    layerRecord->m_maxRange = 50;
    layerRecord->m_width = 10;
    layerRecord->m_length = 30;
    layerRecord->m_density = 60;
    layerRecord->m_numberOfMines = 3;
    // Both values are handed through to the laid field, where the expected text shows them as
    // v1,7.
    layerRecord->m_reservedFlag = 1;
    layerRecord->m_reservedValue = 7;
    fixture.Vehicle(0)->m_capabilities->Add(std::move(layerRecord));
  }
  // The unit is built after the record is in place, since it takes its capabilities and its three
  // minefields from the vehicle.
  auto u = std::make_unique<CUnit>(&fixture.db, 0);
  u->m_x = u->m_y = 20.0f;
  u->m_path->RemoveAll();
  u->m_path->Add(std::make_unique<CNode>(20.0f, 20.0f, nullptr));
  u->m_path->GetAt(0)->AddNodeOrder(node_order::kStop);
  u->m_stopped = 1;
  return u;
}

TEST_F(Engineering, MineLayerRangeAndAllFieldsAtOnce) {
  auto u = MineLayerAt20(fixture);
  auto* layer = dynamic_cast<CUCapMineLayer*>(u->m_capabilities->FindCapability(vcap::kMineLayer));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->m_minefieldsRemaining, 3);

  // With a width of 10 and a range of 50, a point 10 away is refused and one 10.5 away is
  // accepted, so the lower limit itself is excluded. The point at 71 is 51 away, one unit too far.
  EXPECT_FALSE(u->DeployMinesAt(30.0f, 20.0f, nullptr, nullptr, db, 0, 0)) << "exactly one mine width away";
  EXPECT_FALSE(u->DeployMinesAt(71.0f, 20.0f, nullptr, nullptr, db, 0, 0)) << "beyond the range";
  EXPECT_TRUE(u->DeployMinesAt(20.0f, 30.5f, nullptr, nullptr, db, 0, 0)) << "just beyond the width";
  EXPECT_EQ(layer->m_deployCountdown, 20);

  // Cancelling the unit's mine laying stops the deployment; the same order
  // may then be given again.
  int cu = 0;
  int ca = 0;
  int cs = 0;
  EXPECT_TRUE(u->CancelCommand(&units, db, 0x40000, &cu, &ca, &cs));
  EXPECT_EQ(layer->m_isDeploying, 0);
  EXPECT_EQ(std::make_tuple(cu, ca, cs), std::make_tuple(-99, -99, -99));
  EXPECT_TRUE(u->DeployMinesAt(20.0f, 30.5f, nullptr, nullptr, db, 0, 0));
  EXPECT_EQ(layer->m_isDeploying, 1);

  std::vector<std::string> laid;
  FakeDocument document(laid);
  fixture.app.documentServices = &document;
  // The step brings 25 seconds for a countdown of 20. The 5 left over are lost: the countdown
  // stops at 0 instead of going negative, and laying waits for the next call.
  layer->Update(0, 25, CTimeSpan(), &flat.map, db, nullptr, 0.0f, u.get(), &units, 0, 0);
  EXPECT_TRUE(laid.empty()) << "the fields go down the step after the countdown";
  EXPECT_EQ(layer->m_deployCountdown, 0);
  layer->Update(0, 1, CTimeSpan(), &flat.map, db, nullptr, 0.0f, u.get(), &units, 0, 0);
  // North of the layer: the field runs east-west, across the line to it.
  const std::string field = "minefield 20,31 10x30 d60 v1,7 o1600 s0";
  EXPECT_EQ(laid, (std::vector<std::string>{field, field, field}));
  EXPECT_EQ(layer->m_minefieldsRemaining, 0);
  EXPECT_EQ(layer->m_isDeploying, 0);
  // The deploy time goes back to 999 days of 86400 s once the fields are down.
  EXPECT_EQ(layer->m_deployTime.GetTotalSeconds(), 86313600);
  // The document above is local to this test, so the app is pointed back at the fixture's ground
  // before it goes out of scope.
  fixture.app.documentServices = &ground;
}

// The builder's test clock digs in and out at once, takes the plain time to
// deploy whatever the crew's skill, and uses the minefields up without laying
// any; the game's clock does neither.
TEST_F(Engineering, BuilderClockSkipsTheWaitsAndLaysNoFields) {
  std::vector<std::string> laid;
  FakeDocument document(laid);
  fixture.app.documentServices = &document;
  fixture.app.State().skill[0] = 0;  // half the training factor
  struct Case {
    bool builder;
    int emplaceCountdown, displaceCountdown, deployCountdown;
    size_t fieldsLaid;
  };
  // Half the training factor doubles the plain times on the game's clock: 30 to 60, 10 to 20 and
  // 20 to 40. The builder gets 0 for digging in and out but the undoubled 20 for the mines.
  for (const Case& c : {Case{false, 60, 20, 40, 3}, Case{true, 0, 0, 20, 0}}) {
    SCOPED_TRACE(c.builder ? "builder" : "game");
    fixture.app.State().builder = c.builder;
    // FakeDocument writes into this list for both cases, so it is emptied to count the fields of
    // one case alone.
    laid.clear();
    auto u = UnitAt(20.0f, 20.0f, {{80.0f, 20.0f}});
    CUCapEmplace* e = Emplace(*u);
    e->SetEmplacedNow(false);
    u->Halt(0, 0, db);
    EXPECT_EQ(e->m_emplaceCountdown, c.emplaceCountdown);
    EXPECT_EQ(e->m_isEmplaced, c.builder ? 1 : 0);
    // Forces the dug-in state for the game case, whose countdown has not run. Otherwise moving off
    // would just drop the digging and start no displacing.
    e->SetEmplacedNow(true);
    u->ResumeFromStop(0, 0, db, false);
    EXPECT_EQ(e->m_displaceCountdown, c.displaceCountdown);
    EXPECT_EQ(e->m_isDisplacing, c.builder ? 0 : 1);
    EXPECT_EQ(e->m_isEmplaced, 0);

    auto layerUnit = MineLayerAt20(fixture);
    auto* layer = dynamic_cast<CUCapMineLayer*>(layerUnit->m_capabilities->FindCapability(vcap::kMineLayer));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layerUnit->DeployMinesAt(20.0f, 40.0f, nullptr, nullptr, db, 0, 0));
    EXPECT_EQ(layer->m_deployCountdown, c.deployCountdown);
    // The first call uses up the countdown exactly and the second one lays or discards the fields.
    // In both cases the remaining count ends at 0, and the list of laid fields tells them apart.
    layer->Update(0, c.deployCountdown, CTimeSpan(), &flat.map, db, nullptr, 0.0f, layerUnit.get(), &units, 0,
                  0);
    layer->Update(0, 1, CTimeSpan(), &flat.map, db, nullptr, 0.0f, layerUnit.get(), &units, 0, 0);
    EXPECT_EQ(laid.size(), c.fieldsLaid);
    EXPECT_EQ(layer->m_minefieldsRemaining, 0);
    EXPECT_EQ(layer->m_isDeploying, 0);
  }
  fixture.app.State().builder = false;
  fixture.app.documentServices = &ground;
}

// A breacher and an engineer meeting an enemy wire obstacle (x 40..60) and the
// house (y 60..80, no vehicles) of the flat map, in a multiplayer game.
class Breaching : public Engineering {
 protected:
  void SetUp() override {
    // The base part runs first because it checks that the map loaded, and the terrain types
    // changed below belong to that map.
    Engineering::SetUp();
    enemy.Add(std::make_unique<CEnemyObstacle>(50.0f, 20.0f, 1600, 20, 20, 100, CObstacle::kWire, CTimeSpan(),
                                               nullptr, nullptr));
    // The obstacle stands under side 1, which is why the tests below name side 1 and index 0 for
    // it.
    obstacles.arrays[1] = &enemy;
    ids.Add(std::make_unique<CGlobalIndex>());
    CGlobalIndex* id = ids.GetAt(0);
    // The scenario's obstacle 5 of side 2 lies at 0 of our side 1.
    id->m_localIndex = 5;
    id->m_localSub = 0;
    id->m_localOwner = 2;
    id->m_globalIndex = 0;
    id->m_globalSub = -99;
    id->m_globalOwner = 1;
    obstacles.ids = &ids;
    // Gives the house's terrain type an obstacle kind, so a capability that lists tank ditches can
    // breach it. The sessions flag below makes breaches go out as sync records.
    flat.map.GetElevationMap()->GetTerrain()->m_types.GetAt(1)->m_obstacleKind = CObstacle::kTankDitch;
    fixture.app.State().multiplayerSession = true;
  }
  // Builds the 36 bytes expected on the wire: tag and obstacle flag of 4 each, four 16-bit values
  // and five floats. The order x1, x2, y1, y2, width matters, as the tests compare whole byte
  // vectors. A negative owner wraps into 16 bits, so -99 is stored as 65437.
  static std::vector<uint8_t> Record(int onObstacle, int index, int owner, int lane, const CBreach& l) {
    std::vector<uint8_t> b;
    PutI32(b, static_cast<int32_t>(kBreachTag));
    PutI32(b, onObstacle);
    PutU16(b, static_cast<uint16_t>(index));
    PutU16(b, static_cast<uint16_t>(owner));
    PutU16(b, static_cast<uint16_t>(lane));
    PutU16(b, 0);
    for (float f : {l.m_x1, l.m_x2, l.m_y1, l.m_y2, l.m_width}) PutF32(b, f);
    return b;
  }

  CObstacleArray enemy;
  ArrayObstacles obstacles;
  CGlobalMap ids;
};

TEST_F(Breaching, BreacherDrivesALaneThroughAnObstacle) {
  auto record = std::make_unique<CVCapBreacher>();
  record->m_breachSpeed = 2.0f;
  record->m_breachWidth = 3;
  record->m_obstacleTypes = CObstacle::kWire | CObstacle::kTankDitch;
  // Added before the unit is built, so that the unit gets a breacher of its own.
  fixture.Vehicle(0)->m_capabilities->Add(std::move(record));
  // 6 m/s for 1 s: from x 39.7 onto the obstacle's edge at 40.
  auto u = UnitAt(39.7f, 20.0f, {{90.0f, 20.0f}});
  EXPECT_EQ(Tick(*u, 1000, &obstacles), CUnit::kBreaching);
  EXPECT_NEAR(u->m_x, 40.3f, 1e-5) << "on the contact point";
  // The lane's node is put between the unit's position and the old destination, which moves to
  // index 2 and is kept.
  ASSERT_EQ(u->m_path->GetSize(), 3);
  EXPECT_NEAR(u->m_path->GetAt(1)->m_x, 44.7f, 1e-5) << "the lane's way on";
  EXPECT_EQ(u->m_path->GetAt(2)->m_x, 90.0f);
  const CBreach* lane = enemy.GetAt(0)->GetBreaches()->GetAt(0);
  ASSERT_NE(lane, nullptr);
  // The lane reaches from 4 units behind the step's start, 39.7 - 4, to 4 units ahead of the
  // contact point, 40.3 + 4.
  EXPECT_NEAR(lane->m_x1, 35.7f, 1e-5);
  EXPECT_NEAR(lane->m_x2, 44.3f, 1e-5);
  EXPECT_EQ(lane->m_y1, 20.0f);
  EXPECT_EQ(lane->m_y2, 20.0f);
  EXPECT_EQ(lane->m_width, 3.0f);
  EXPECT_EQ(lane->m_angle, 1600.0f);
  EXPECT_EQ(enemy.GetAt(0)->GetContacts()->GetSize(), 1);
  ASSERT_EQ(fixture.app.syncSent.size(), 1u);
  EXPECT_EQ(fixture.app.syncSent[0].first, kBreachType);
  // The record carries the scenario's numbers, 5 of side 2, although the lane was cut in obstacle
  // 0 of side 1.
  EXPECT_EQ(fixture.app.syncSent[0].second, Record(1, 5, 2, 0, *lane));

  // On along the lane at the breach speed: 0.2 map units a second.
  EXPECT_EQ(Tick(*u, 1000, &obstacles), CUnit::kBreaching);
  EXPECT_NEAR(u->m_x, 40.5f, 1e-5);
  // The lane pointer from the first tick is still in use: the same lane grows with the unit, to
  // 40.5 + 4, and its new length is sent again.
  EXPECT_NEAR(lane->m_x2, 44.5f, 1e-5);
  EXPECT_NEAR(u->m_path->GetAt(1)->m_x, 45.3f, 1e-5);
  EXPECT_EQ(u->m_speed, 2.0f);
  EXPECT_EQ(fixture.app.syncSent.size(), 2u);
  // Out at the far side the breach ends.
  u->m_x = u->m_path->GetAt(0)->m_x = 59.9f;
  EXPECT_EQ(Tick(*u, 1000, &obstacles), CUnit::kBreaching);
  EXPECT_FALSE(u->IsBreaching());
  EXPECT_NEAR(lane->m_x2, 64.1f, 1e-4);
}

TEST_F(Breaching, BreacherAndEngineerAtAStructure) {
  auto record = std::make_unique<CVCapBreacher>();
  record->m_breachSpeed = 2.0f;
  record->m_breachWidth = 3;
  record->m_obstacleTypes = CObstacle::kTankDitch;
  fixture.Vehicle(0)->m_capabilities->Add(std::move(record));
  // The house starts where positions round to y 60: the step from 59.0
  // stops at 59.6.
  auto u = UnitAt(170.0f, 59.0f, {{170.0f, 95.0f}});
  EXPECT_EQ(Tick(*u, 1000, &obstacles), CUnit::kBreaching);
  EXPECT_NEAR(u->m_y, 59.6f, 1e-5);
  EXPECT_NEAR(u->m_path->GetAt(1)->m_y, 64.0f, 1e-5);
  // A structure's lane is kept with its terrain area and not in an obstacle array. The lengths
  // follow the same rule as at the wire: 59.0 - 4 behind and 59.6 + 4 ahead.
  const CBreach* lane = flat.map.GetElevationMap()->GetTerrain()->m_areas.GetAt(1)->m_breaches.GetAt(0);
  ASSERT_NE(lane, nullptr);
  EXPECT_NEAR(lane->m_y1, 55.0f, 1e-5);
  EXPECT_NEAR(lane->m_y2, 63.6f, 1e-5);
  EXPECT_EQ(lane->m_x1, 170.0f);
  EXPECT_EQ(lane->m_angle, 0.0f);
  ASSERT_EQ(fixture.app.syncSent.size(), 1u);
  EXPECT_EQ(fixture.app.syncSent[0].second, Record(0, 1, -99, 0, *lane)) << "the terrain object by its index";
}

TEST_F(Breaching, EngineerWorksThenOpensTheWholeLane) {
  auto record = std::make_unique<CVCapEngineer>();
  record->m_breachLength = 25;
  record->m_breachWidth = 4;
  record->m_obstacleTypes = CObstacle::kWire;
  record->m_timeToBreach = 40;
  record->m_numberBreaches = 2;
  fixture.Vehicle(0)->m_capabilities->Add(std::move(record));
  auto u = UnitAt(39.7f, 20.0f, {{90.0f, 20.0f}});
  auto* engineer = dynamic_cast<CUCapEngineer*>(u->m_capabilities->FindCapability(vcap::kEngineer));
  ASSERT_NE(engineer, nullptr);
  EXPECT_EQ(Tick(*u, 1000, &obstacles), CUnit::kBreaching);
  EXPECT_EQ(u->m_x, 39.7f) << "the engineer stays where it is";
  EXPECT_TRUE(u->IsHaltedAtNode());
  EXPECT_EQ(engineer->m_breachCountdown, 40);
  EXPECT_EQ(engineer->m_newLaneNeeded, 1);
  // The way on ends one unit past the lane: 25 for the breach length plus 1, counted from where
  // the engineer halted.
  EXPECT_NEAR(u->m_path->GetAt(1)->m_x, 39.7f + 26.0f, 1e-4);
  EXPECT_TRUE(enemy.GetAt(0)->GetBreaches()->IsEmpty()) << "no lane while it works";
  EXPECT_TRUE(fixture.app.syncSent.empty());

  // After 39 of the 40 seconds nothing is reported. The last second opens the lane, uses up one
  // breach, sends the record and returns 0x400.
  EXPECT_EQ(engineer->Update(0, 39, CTimeSpan(), &flat.map, db, &obstacles, 0.0f, u.get(), &units, 0, 0), 0);
  EXPECT_EQ(engineer->Update(0, 1, CTimeSpan(), &flat.map, db, &obstacles, 0.0f, u.get(), &units, 0, 0),
            0x400);
  const CBreach* lane = enemy.GetAt(0)->GetBreaches()->GetAt(0);
  ASSERT_NE(lane, nullptr);
  EXPECT_NEAR(lane->m_x1, 35.7f, 1e-5);
  // The full length counts from the engineer's position, 39.7 + 25, which takes the lane beyond
  // the wire's far edge at 60.
  EXPECT_NEAR(lane->m_x2, 64.7f, 1e-4);
  EXPECT_EQ(lane->m_width, 4.0f);
  EXPECT_EQ(engineer->m_breachesRemaining, 1);
  ASSERT_EQ(fixture.app.syncSent.size(), 1u);
  EXPECT_EQ(fixture.app.syncSent[0].second, Record(1, 5, 2, 0, *lane));
}

// A breach read from a file may name an obstacle, terrain object or lane
// that is not there: the unit forgets it and drives on.
TEST_F(Breaching, BreachesOfMissingObjectsAreDropped) {
  auto record = std::make_unique<CVCapBreacher>();
  record->m_breachSpeed = 2.0f;
  record->m_obstacleTypes = CObstacle::kWire;
  fixture.Vehicle(0)->m_capabilities->Add(std::move(record));
  struct Case {
    int object, side, lane;
  };
  // The cases are a missing obstacle, a missing lane in a real obstacle, terrain indexes above and
  // below the range (side -99 marks terrain), and a side that does not exist.
  for (const Case& c : {Case{40, 1, 0}, Case{0, 1, 7}, Case{99, -99, 0}, Case{-5, -99, 0}, Case{0, 9, 0}}) {
    SCOPED_TRACE(std::to_string(c.object) + " of side " + std::to_string(c.side) + ", lane " +
                 std::to_string(c.lane));
    auto u = UnitAt(20.0f, 20.0f, {{30.0f, 20.0f}});
    auto* b = dynamic_cast<CUCapBreacher*>(u->m_capabilities->FindCapability(vcap::kBreacher));
    b->m_isBreaching = 1;
    b->m_obstacleIndex = c.object;
    b->m_obstacleSide = c.side;
    b->m_breachIndex = c.lane;
    Tick(*u, 1000, &obstacles);
    EXPECT_FALSE(u->IsBreaching());
    EXPECT_NEAR(u->m_x, 20.6f, 1e-5) << "and moves on as usual";
    // The tick has already cleared the breach, so the same bad references are set again to show
    // that ValidateObstacleRefs drops them without any movement.
    b->m_isBreaching = 1;
    b->m_obstacleIndex = c.object;
    b->m_obstacleSide = c.side;
    b->m_breachIndex = c.lane;
    b->ValidateObstacleRefs(&obstacles);
    EXPECT_EQ(b->m_isBreaching, 0);
  }
}

}  // namespace
}  // namespace qor::testing
