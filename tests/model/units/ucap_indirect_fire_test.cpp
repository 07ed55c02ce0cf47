/*
 * Takes a gun through its fire missions, from queueing and cancelling to the texts that report
 * them, and checks the choice of ammunition and of targets. Missions wait in a queue whose head is
 * the one being worked on. Update runs the cycle of traversing, computing, firing and the ready
 * flash, and returns bits that tell the unit what happened. The ammunition and the phase times
 * come from the vehicle's record, so the fixture completes that record before it builds the unit.
 * Moving, suppression, relocation and cancelling each interfere with the cycle in their own way.
 */
#include "model/units/ucap_indirect_fire.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/equipment/if_ammo_array.h"
#include "model/equipment/vehicle_array.h"
#include "model/orders/node.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit_array.h"
#include "tests/model/battlefield/fire_mission_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {
namespace {

std::unique_ptr<AmmoEntry> Entry(int index, int rounds) {
  auto e = std::make_unique<AmmoEntry>();
  e->index = index;
  e->number = rounds;
  return e;
}

// A howitzer ("M109", traverse 2 s a step, compute 3 s, shot 5 s) carrying
// 12 HE and 4 Smoke, halted at a stop; its vehicle directs its own fire.
class IndirectFireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(flat.loaded);
    WriteFireDatabase(app, db);
    CVehicle* howitzer = db.GetVehicle(0);
    howitzer->m_heEffect = 50;
    auto rec = std::make_unique<CVCapIndirectFire>();
    rec->m_traverseTime = 2;
    rec->m_computeTime = 3;
    rec->m_shotTime = 5;
    rec->m_timeOfFlight = 10;
    rec->m_ifAmmo.push_back(Entry(kAmmoHE, 12));
    rec->m_ifAmmo.push_back(Entry(kAmmoSmoke, 4));
    // The plain pointer is taken before the record is moved into the vehicle, which owns it from
    // then on. Tests use it to change the record under a gun that already exists.
    record = rec.get();
    howitzer->m_capabilities->Add(std::move(rec));
    howitzer->m_capabilities->Add(std::make_unique<CVCapFDC>());
    // Built last, so that the gun is loaded from the finished record: entry 0 is the HE and entry
    // 1 the smoke.
    unit = std::make_unique<CUnit>(&db, 0);
    unit->m_name = "ABCDE";
    unit->m_x = 100.0f;
    unit->m_y = 100.0f;
    auto node = std::make_unique<CNode>(100.0f, 100.0f, nullptr);
    node->SetStop(false, CTimeSpan());
    unit->m_path->Add(std::move(node));
    unit->m_stopped = 1;
    gun = static_cast<CUCapIndirectFire*>(unit->m_capabilities->FindCapability(vcap::kIndirectFire));
    ASSERT_NE(gun, nullptr);
    app.SetClockRunning(true);
  }

  // Advances the gun alone, with the clock reading fixed at 100 s, and returns the bits that the
  // tests mask.
  int Step(int seconds) {
    return gun->Update(0, seconds, CTimeSpan(100), nullptr, &db, nullptr, unit->m_heading, unit.get(), &units,
                       0, 0);
  }
  // Puts an HE mission straight into the queue, past the checks on range, ammunition and player
  // locks that a fire order goes through.
  void Queue(float x, float y, int method) {
    gun->m_missions->AddMission(std::make_unique<CFireMission>(x, y, kMunitionHE, kAmmoHE, CTimeSpan(),
                                                               CTimeSpan(), 2, 0, 1600, method, 0, "AA0001"));
  }

  FakeApp app;
  // The comma expression lets an initializer make the call. Members are built in order, so it runs
  // after app exists and before flat and db are set up.
  bool inTempBase = (app.UseTempBase(), true);  // the files below go there
  FlatMap flat{app};                            // missions are found under a point on a map
  CQorDatabase db;
  FakeUnits units;
  CVCapIndirectFire* record = nullptr;
  std::unique_ptr<CUnit> unit;
  CUCapIndirectFire* gun = nullptr;
};

TEST_F(IndirectFireTest, CountdownRunsThePhasesInTurnAndPassesOnUnusedSeconds) {
  gun->m_cycle.traversing = true;
  gun->m_cycle.traverseSeconds = 2;
  gun->m_cycle.computeSeconds = 3;
  gun->m_cycle.fireSeconds = 4;
  // The three phases take 2 + 3 + 4 = 9 of the 10 seconds. The second left over already counts as
  // the first pass of the ready flash.
  Step(10);
  EXPECT_FALSE(gun->m_cycle.traversing || gun->m_cycle.computing || gun->m_cycle.firing);
  EXPECT_EQ(gun->m_cycle.traverseSeconds + gun->m_cycle.computeSeconds + gun->m_cycle.fireSeconds, 0);
  EXPECT_TRUE(gun->m_cycle.ready);
  EXPECT_EQ(gun->m_cycle.readyPasses, 1);

  gun->m_cycle.Reset();
  gun->m_cycle.firing = true;
  gun->m_cycle.fireSeconds = 3;
  Step(1);
  EXPECT_TRUE(gun->m_cycle.firing);
  EXPECT_EQ(gun->m_cycle.fireSeconds, 2);
}

TEST_F(IndirectFireTest, FlashShowsForThreeWholeSeconds) {
  gun->m_cycle.ready = true;
  std::vector<int> passes;
  // The step of 0 seconds leaves the count at 1, so a paused clock does not shorten the flash. The
  // fourth whole second ends it.
  for (int s : {1, 0, 1, 1, 1}) {
    Step(s);
    passes.push_back(gun->m_cycle.ready ? gun->m_cycle.readyPasses : -1);
  }
  EXPECT_EQ(passes, (std::vector<int>{1, 1, 2, 3, -1}));
}

TEST_F(IndirectFireTest, SuppressionFreezesAndMovingDropsThePreparation) {
  gun->m_cycle.computing = true;
  gun->m_cycle.computeSeconds = 3;
  gun->m_cycle.fireSeconds = 5;
  unit->m_suppression = 20;
  // Under suppression the step returns no bits and the countdown stays at 3, so the work goes on
  // from there once the suppression is gone.
  EXPECT_EQ(Step(2), 0);
  EXPECT_TRUE(gun->m_cycle.computing);
  EXPECT_EQ(gun->m_cycle.computeSeconds, 3);

  unit->m_suppression = 0;
  unit->m_stopped = 0;
  // The second round has nothing left to drop and must still report 0x200.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Step(1) & 0x200, 0x200);
    EXPECT_TRUE(gun->IsIdle());
    EXPECT_EQ(gun->m_cycle.fireSeconds, 0);
  }
}

TEST_F(IndirectFireTest, StartingAMissionTurnsTheUnitUnlessNoGraphicTraverse) {
  Queue(100.0f, 600.0f, kMethodWhenReady);
  // Stands for a direction no mission would give, so any traverse shows as a change.
  gun->m_fireDirection = -5.0f;
  const int result = Step(1);
  EXPECT_EQ(result & 0x180, 0x180);
  EXPECT_NE(gun->m_fireDirection, -5.0f);
  EXPECT_FALSE(gun->IsIdle());

  gun->m_cycle.Reset();
  gun->m_missions->RemoveAll();
  // The gun now aims without turning the unit: neither bit of 0x300 comes back and the direction
  // stays at 2, although the new target lies off to the east.
  record->m_noGraphicTraverse = 1;
  gun->m_fireDirection = 2.0f;
  Queue(600.0f, 100.0f, kMethodWhenReady);
  EXPECT_EQ(Step(1) & 0x300, 0);
  EXPECT_EQ(gun->m_fireDirection, 2.0f);
  gun->m_missions->RemoveAll();
  gun->m_cycle.Reset();
  EXPECT_EQ(Step(1) & 0x300, 0);
}

TEST_F(IndirectFireTest, AGunOnATurretTurnsTheTurretUntilItStops) {
  CUCapTurret turret;
  auto nested = std::make_unique<CUCapIndirectFire>(record);
  // Kept before the move, because the turret owns the nested gun afterwards and the test still has
  // to add its mission.
  CUCapIndirectFire* onTurret = nested.get();
  turret.m_capabilities->Add(std::move(nested));
  onTurret->m_missions->AddMission(std::make_unique<CFireMission>(600.0f, 100.0f, kMunitionHE, kAmmoHE,
                                                                  CTimeSpan(), CTimeSpan(), 2, 0, 1600,
                                                                  kMethodWhenReady, 0, "AA0001"));
  unit->m_heading = 0.5f;
  auto step = [&] {
    return turret.Update(0, 1, CTimeSpan(100), nullptr, &db, nullptr, unit->m_heading, unit.get(), &units, 0,
                         0);
  };
  // Bit 0x80 comes through, while 0x100 and 0x200 do not: the turret takes up the turn itself and
  // the unit keeps its heading of 0.5.
  EXPECT_EQ(step() & 0x380, 0x80);
  EXPECT_EQ(turret.m_aimUnitIndex, -88);
  EXPECT_EQ(turret.m_heading, onTurret->m_fireDirection);
  EXPECT_EQ(unit->m_heading, 0.5f);

  // A new heading for the unit must not pull the turret off its target. While the gun holds it,
  // marked by -88, the 1.0 given here is ignored.
  turret.SetHeadingAndSector(db.GetVehicle(0), 1.0f, &db, -99, -99);
  EXPECT_EQ(turret.m_heading, onTurret->m_fireDirection);
  // Moving ends the aim: the index goes back to -99 and the turret swings to the unit's heading.
  unit->m_stopped = 0;
  EXPECT_EQ(step() & 0x300, 0);
  EXPECT_EQ(turret.m_aimUnitIndex, -99);
  EXPECT_EQ(turret.m_heading, 0.5f);
}

TEST_F(IndirectFireTest, RelocatingKeepsAHeadMissionExactlyAtRange) {
  Queue(100.0f, 1100.0f, kMethodWhenReady);
  gun->m_cycle.computing = true;
  // From y 100 the target at 1100 is 1000 away, and the head mission keeps its preparation. From y
  // 99 it is 1001 away and the preparation is dropped.
  gun->OnRelocated(100.0f, 100.0f, &db, nullptr, false);
  EXPECT_TRUE(gun->m_cycle.computing);
  gun->OnRelocated(100.0f, 99.0f, &db, nullptr, false);
  EXPECT_FALSE(gun->m_cycle.computing);
}

TEST_F(IndirectFireTest, CancellingTheHeadWhileLoadingUnloadsTheRound) {
  Queue(100.0f, 600.0f, kMethodWhenReady);
  Queue(300.0f, 600.0f, kMethodWhenReady);
  gun->m_cycle.firing = true;
  gun->m_cycle.fireSeconds = 2;
  // A mission behind the head leaves the round alone.
  EXPECT_EQ(gun->CancelFireMission(300.0f, 600.0f, &flat.map, &db, 0, 0, 0, 0), 1);
  EXPECT_TRUE(gun->m_cycle.firing);
  EXPECT_EQ(gun->CancelFireMission(900.0f, 900.0f, &flat.map, &db, 0, 0, 0, 0), 0);

  EXPECT_EQ(gun->CancelFireMission(100.0f, 600.0f, &flat.map, &db, 0, 0, 0, 0), 1);
  EXPECT_FALSE(gun->m_cycle.firing);
  // With the clock running, a round being loaded cannot just vanish. The gun stays busy for 10 s
  // of unloading, which the steps of 9 and 1 below use up exactly.
  EXPECT_EQ(gun->m_unloading, 1);
  EXPECT_EQ(gun->m_cycle.fireSeconds, 10);
  EXPECT_EQ(gun->GetStatusText(&db, unit.get()),
            "- Unit is unloading a round from canceld fire mission\r\n- Unit has no fire missions pending");
  EXPECT_EQ(Step(9) & 0x200, 0x200);  // the queue is empty
  EXPECT_EQ(gun->m_unloading, 1);
  Step(1);
  EXPECT_TRUE(gun->IsIdle());

  // Before the clock starts the round is simply dropped.
  app.SetClockRunning(false);
  Queue(100.0f, 600.0f, kMethodWhenReady);
  gun->m_cycle.firing = true;
  gun->CancelFireMission(100.0f, 600.0f, &flat.map, &db, 0, 0, 0, 0);
  EXPECT_TRUE(gun->IsIdle());
}

TEST_F(IndirectFireTest, FireOrdersQueueFromTheUnitImmediateFirst) {
  FireOrderSettings& order = app.State().fireOrder;
  order.roundType = kMunitionHE;
  order.volleys = 3;
  order.methodOfControl = kMethodWhenReady;
  EXPECT_EQ(unit->QueueFireMissionAt(100.0f, 500.0f, &db), 1);
  order.methodOfControl = kMethodImmediate;
  EXPECT_EQ(unit->QueueFireMissionAt(100.0f, 700.0f, &db), 1);
  ASSERT_EQ(gun->m_missions->GetSize(), 2);
  // The immediate mission was ordered second but stands first, ahead of the one that fires when
  // ready.
  EXPECT_EQ(gun->m_missions->GetAt(0)->m_targetY, 700.0f);
  EXPECT_EQ(gun->m_missions->GetAt(0)->m_count, 3);

  // The target is 1100 away, while 400 and 600 were accepted. A refused order returns 0 and adds
  // nothing to the queue.
  EXPECT_EQ(unit->QueueFireMissionAt(100.0f, 1200.0f, &db), 0);  // beyond range
  order.roundType = kMunitionIllum;                              // not carried
  EXPECT_EQ(unit->QueueFireMissionAt(100.0f, 500.0f, &db), 0);
  // The answer depends on the round type in the current fire order, so the same gun can fire again
  // once HE is chosen.
  EXPECT_FALSE(unit->CanFireMission(&db));
  order.roundType = kMunitionHE;
  EXPECT_TRUE(unit->CanFireMission(&db));
  unit->m_lockedNoPlayerInput = 1;
  EXPECT_EQ(unit->QueueFireMissionAt(100.0f, 500.0f, &db), 0);
  // The second flag relaxes the first: a unit closed to player input still takes fire missions
  // when it is locked for those only.
  unit->m_lockedFireMissionsOnly = 1;
  EXPECT_EQ(unit->QueueFireMissionAt(100.0f, 500.0f, &db), 1);

  // Two of the three queued missions aim at this point. One is cancelled and two remain, so a call
  // removes a single mission.
  EXPECT_EQ(unit->CancelFireMissionAt(100.0f, 500.0f, &flat.map, &db, 0, 0), 1);
  EXPECT_EQ(gun->m_missions->GetSize(), 2);
}

TEST_F(IndirectFireTest, ADestroyedGunRefreshesTheOpenFireMissionLog) {
  unit->Destroy(0, 0, &units, &db, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(units.fireLogRefreshes, 1);
  // A unit without indirect fire leaves the log alone.
  CUnit none(&db, 9);
  none.Destroy(1, 0, &units, &db, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(units.fireLogRefreshes, 1);
}

TEST_F(IndirectFireTest, LogLinesPadOrCutTheName) {
  Queue(100.0f, 600.0f, kMethodWhenReady);
  gun->m_missions->GetAt(0)->m_count = 12;
  struct Case {
    std::string name;
    std::string shown;
  } cases[] = {
      {"ABCDE", "ABCDE        "}, {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"}, {"ABCDEFGHIJKLMN", "ABCDEFGHIJ..."}};
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    std::vector<FireLogPoint> records;
    gun->ListMissions(c.name, nullptr, lines, records, 2, 7, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.shown + "\t\t12 HE      \t\tWhen Ready");
    EXPECT_EQ(records[0], (FireLogPoint{7, 2, 0, 1}));
  }

  CUnitArray all;
  // An empty unit takes index 0, so the record's 1 can only be the index of the gun's unit. The 3
  // is the number passed in by the caller.
  all.Add(std::make_unique<CUnit>());
  // The fixture's pointer is empty from here on, and the unit has to be reached through the array.
  all.Add(std::move(unit));
  std::vector<std::string> lines;
  std::vector<FireLogPoint> records;
  EXPECT_EQ(all.ListFireMissionsAll(nullptr, lines, records, 3), 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], (FireLogPoint{1, 3, 0, 0}));
  // A destroyed unit keeps its place in the array but gives no more log lines.
  all.GetAt(1)->m_destroyed = 1;
  lines.clear();
  all.ListFireMissionsAll(nullptr, lines, records, 3);
  EXPECT_TRUE(lines.empty());
}

TEST_F(IndirectFireTest, StatusTexts) {
  struct Case {
    int missions;
    bool halted;
    bool traversing;
    bool ready;
    std::string text;
  } cases[] = {
      {0, true, false, false, "- Unit has no fire missions pending"},
      {1, true, false, false, "- Unit is processing a fire mission\r\n"},
      {2, true, true, false,
       "- Unit is traversing to fire next mission\r\n- Unit is processing a fire mission\r\n- Unit has  1 "
       "pending "
       "fire mission queued\r\n"},
      {3, true, false, true,
       "- ABCDE, SHOT!\r\n- Unit is processing a fire mission\r\n- Unit has 2 pending fire missions "
       "queued\r\n"},
      {2, false, false, false,
       "- Unit unable to fire missions due to current unit status\r\n- Unit has 2 pending fire missions "
       "queued\r\n"},
  };
  for (const Case& c : cases) {
    gun->m_missions->RemoveAll();
    for (int i = 0; i < c.missions; ++i) Queue(100.0f, 600.0f, kMethodWhenReady);
    unit->m_stopped = c.halted ? 1 : 0;
    gun->m_cycle.traversing = c.traversing;
    gun->m_cycle.ready = c.ready;
    EXPECT_EQ(gun->GetStatusText(&db, unit.get()), c.text) << c.missions;
  }
}

TEST_F(IndirectFireTest, AmmunitionChoiceReachAndResupply) {
  CIFAmmoArray* list = db.GetVehicleList()->GetIFAmmo();
  auto dpicm = std::make_unique<CIFAmmo>();
  dpicm->m_name = "DPICM";
  dpicm->m_munitionType = kMunitionDPICM;
  dpicm->m_range = 140;
  dpicm->m_blastRadius = 8;
  dpicm->m_lethality = 1.0f;
  const int dpicmIndex = list->Add(std::move(dpicm));
  list->GetAt(kAmmoHE)->m_range = 100;
  list->GetAt(kAmmoHE)->m_blastRadius = 5;
  // The DPICM would have more effect on this target, 80 against 50, but its entry is empty. The
  // plan must pass over it and take the HE.
  gun->m_ammunition.insert(gun->m_ammunition.begin(), Entry(dpicmIndex, 0));
  gun->m_ammunition.push_back(Entry(99, 5));  // names no ammunition: matches nothing

  CVehicle* target = db.GetVehicle(0);
  target->m_dpicmEffect = 80;
  EXPECT_TRUE(gun->PlanAIFireMission(100.0f, 150.0f, 100.0f, 100.0f, target, target, &db));
  ASSERT_EQ(gun->m_missions->GetSize(), 1);
  EXPECT_EQ(gun->m_missions->GetAt(0)->m_roundType, kMunitionHE);
  EXPECT_EQ(gun->m_missions->GetAt(0)->m_count, 1);

  gun->m_ammunition[0]->number = 6;
  gun->m_ammunition[2]->number = 0;  // no smoke counted
  float radius = 0.0f;
  // The entries with rounds are the DPICM and the HE: (140 + 100) / 2 = 120 for the reach and (8 +
  // 5) / 2 = 6.5 for the radius. The empty smoke entry and the unknown index 99 stay out of the
  // average.
  EXPECT_FLOAT_EQ(gun->GetAverageAmmoReach(&db, record, &radius), 120.0f);
  EXPECT_FLOAT_EQ(radius, 6.5f);

  // Resupply fills the HE entry to the vehicle's load of 12 and no further.
  gun->m_ammunition.erase(gun->m_ammunition.begin());
  gun->m_ammunition.pop_back();
  // The two extra entries are gone, so the HE is entry 0 again. It lacks 3 rounds of its 12, which
  // takes the carrier from 5 to 2.
  gun->m_ammunition[0]->number = 9;
  CUCapIFAmmoCarrier carrier;
  carrier.m_entries.push_back(Entry(kAmmoHE, 5));
  carrier.m_entries.push_back(Entry(kAmmoSmoke, 0));
  EXPECT_TRUE(gun->ResupplyFrom(&carrier, db.GetVehicle(0), &db));
  EXPECT_EQ(gun->GetAmmoCount(0), 12);
  EXPECT_EQ(carrier.m_entries[0]->number, 2);
  // The HE is full now. The smoke is still short, but the carrier has none, so nothing changes
  // hands and the answer is false.
  EXPECT_FALSE(gun->ResupplyFrom(&carrier, db.GetVehicle(0), &db));
}

}  // namespace
}  // namespace qor::testing

namespace qor::testing {
namespace {

// The computer side's choice of targets for its guns: a target worth a
// round (value 55 by default) that is close, sighted close by the side,
// moving, or (unless a fixed-wing aircraft) within reach of an HE round.
TEST_F(IndirectFireTest, TargetsTheComputerSidesFireAt) {
  db.GetVehicleList()->GetIFAmmo()->GetAt(kAmmoHE)->m_range = 100;
  CVehicle* targetType = db.GetVehicle(0);
  targetType->m_targetValue = 60;
  CUnit target(&db, 0);
  target.m_x = 100.0f;
  target.m_y = 150.0f;  // 50 away: within the HE round's reach
  auto stop = std::make_unique<CNode>(100.0f, 150.0f, nullptr);
  stop->SetStop(false, CTimeSpan());
  target.m_path->RemoveAll();
  target.m_path->Add(std::move(stop));
  target.m_stopped = 1;
  CUnitRef seen(3, 0, 0);
  seen.m_range = 50;
  // Asks as side 1 about a target of side 0. A minimum of -1 falls back to the default value, and
  // a limit of -1 leaves the test on the detection range out.
  auto ask = [&](int minimum, int limit) {
    return unit->IsIndirectFireTarget(&seen, &target, &units, 1, &db, minimum, limit, 0);
  };
  EXPECT_TRUE(ask(-1, -1));
  EXPECT_FALSE(ask(61, -1)) << "below the value asked";
  targetType->m_targetValue = 54;
  EXPECT_FALSE(ask(-1, -1)) << "below the default value of 55";
  targetType->m_targetValue = 60;
  // The target is now 150 away and the HE reaches 100, so another reason is needed to fire at it.
  target.m_y = 250.0f;  // out of reach
  EXPECT_FALSE(ask(-1, -1));
  // The detection at range 50 passes a limit of 51 although the target itself stays out of reach.
  EXPECT_TRUE(ask(-1, 51)) << "the detection is nearer than the limit";
  CUnitRef close = seen;
  close.m_range = 10;
  // The same target at range 10 goes into the side's sighting list, which counts even though the
  // detection passed in still says 50.
  units.contacts[0].InsertByRange(close);
  EXPECT_TRUE(ask(-1, -1)) << "the side sighted it close by";
  EXPECT_FALSE(unit->IsIndirectFireTarget(&seen, &target, &units, 0, &db, -1, -1, 1))
      << "side 0 keeps no sighting list of side 1";
  target.m_stopped = 0;
  target.m_timeToMove = 0;
  EXPECT_TRUE(ask(-1, -1)) << "a moving target";
  EXPECT_FALSE(unit->IsIndirectFireTarget(&seen, nullptr, &units, 1, &db, -1, -1, 0));
}

TEST_F(IndirectFireTest, ObserverReadiness) {
  EXPECT_FALSE(unit->IsObserverReady());
  auto observer = std::make_unique<CUCapObserver>();
  CUCapObserver* eye = observer.get();
  unit->m_capabilities->Add(std::move(observer));
  EXPECT_TRUE(unit->IsObserverReady());
  // An observer is ready while it is free: without the capability there is none, and one that is
  // designating is taken up with that.
  eye->m_isDesignating = 1;
  EXPECT_FALSE(unit->IsObserverReady());
}

}  // namespace
}  // namespace qor::testing
