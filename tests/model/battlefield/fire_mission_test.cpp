/*
 * Follows a fire mission from the gun's queue to the splash. StepFirstMission takes the first
 * mission of the queue through the gun's cycle; a volley puts a round into the document's
 * in-flight list, where updates apply the ammunition's effects and later remove it. The fixture's
 * scripted gun, weapon record and small database fix the times that the expected numbers are built
 * from. A step gives 13 when a cycle starts, 1 while it is busy, 2 while the mission waits and 5
 * when a volley was fired or a mission dropped, with 16 set once the queue is empty.
 */
#include "model/battlefield/fire_mission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/model/battlefield/fire_mission_fixtures.h"

namespace {

using namespace qor::testing;

// A gun at the origin with no traverse limits: compute 6 s, shot 3 s, time
// of flight 20 s, 4 s per traverse step.
class FireMissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    WriteFireDatabase(app, db);
    ASSERT_NE(db.GetIFAmmo(kAmmoEvery), nullptr);
    record.m_computeTime = 6;
    record.m_shotTime = 3;
    record.m_timeOfFlight = 20;
    record.m_traverseTime = 4;
    record.m_fireSoundName = "gun.wav";
    app.documentServices = &doc;
    app.unitsComponent = &units;
  }

  // The target lies on the x axis, so with the gun at the origin x is also the range. The sheaf or
  // side is 0 here, so a 1 on the fired round must come from Step.
  std::unique_ptr<CFireMission> Mission(float x, int ammo, int type, int volleys, int method,
                                        CTimeSpan tot = {}) {
    return std::make_unique<CFireMission>(x, 0.0f, type, ammo, CTimeSpan(), tot, volleys, 0, 1600, method, 0,
                                          "AA0000");
  }
  int Step(int now, bool mayFire = true) {
    return queue.StepFirstMission(CTimeSpan(now), 0.0f, 0.0f, 0.0f, &gun, &record, &db, mayFire, &heading, 1);
  }

  FakeApp app;
  CQorDatabase db;
  CVCapIndirectFire record;
  ScriptedGun gun;
  // Both scripted objects record into this one list, so the order of calls between them can be
  // checked. It must stand before doc and units, which are constructed from it.
  std::vector<std::string> calls;
  ScriptedDocument doc{calls};
  ScriptedUnits units{calls};
  CFireMissionArray queue;
  float heading = -1.0f;
};

TEST_F(FireMissionTest, ThreeVolleysWhenReadyRunTheCycle) {
  queue.AddMission(Mission(100.0f, kAmmoHE, 0x1, 3, qor::kMethodWhenReady));
  // Flight: 100 of 1000 map units gives round((0.05 + 0.5) * 20) = 11 s.
  EXPECT_EQ(Step(10), 13);
  // 1600 of the 6400 mils in a circle is a quarter turn, about 1.5708 radians.
  EXPECT_NEAR(heading, 1600 * 0.0009817478, 1e-6);  // due east
  EXPECT_TRUE(gun.cycle.computing);
  EXPECT_FALSE(gun.cycle.traversing);
  EXPECT_EQ(gun.cycle.computeSeconds, 6);
  EXPECT_EQ(gun.cycle.fireSeconds, 3);
  EXPECT_EQ(queue[0]->m_missionTime.GetTotalSeconds(), 10 + 11 + 6 + 3);

  EXPECT_EQ(Step(11), 1);  // busy computing
  gun.FinishCountDown();
  EXPECT_EQ(Step(20), 5);  // a volley, and the next cycle goes straight to firing
  EXPECT_EQ(queue[0]->m_count, 2);
  EXPECT_EQ(queue[0]->m_methodOfControl, qor::kMethodWhenReady);
  EXPECT_TRUE(gun.cycle.firing);
  // The aim is already computed, so the six seconds drop out: 20 + 11 + 3 = 34.
  EXPECT_EQ(queue[0]->m_missionTime.GetTotalSeconds(), 20 + 11 + 3);
  EXPECT_EQ(gun.spent, std::vector<int>{kAmmoHE});
  ASSERT_EQ(doc.inFlight.GetSize(), 1);
  const CFireMission& round = *doc.inFlight[0];
  EXPECT_EQ(round.m_missionTime.GetTotalSeconds(), 31);
  EXPECT_EQ(round.m_sheafOrSide, 1);
  // In a queued mission m_count is the volleys left; in a round in the air it counts updates from
  // the splash on, starting at 0.
  EXPECT_EQ(round.m_count, 0);
  EXPECT_LE(std::fabs(round.m_targetX - 100.0f), 5.0f);
  EXPECT_LE(std::fabs(round.m_targetY), 5.0f);
}

TEST_F(FireMissionTest, ZeroVolleysFireOnceAndDrop) {
  // A count of 0 still gives one volley. The drop then resets the cycle, so the second mission
  // needs its own count-down.
  queue.AddMission(Mission(100.0f, kAmmoHE, 0x1, 0, qor::kMethodWhenReady));
  queue.AddMission(Mission(200.0f, kAmmoHE, 0x1, 1, qor::kMethodWhenReady));
  gun.FinishCountDown();
  EXPECT_EQ(Step(5), 5);  // dropped after its one volley; the next waits its turn
  EXPECT_EQ(doc.inFlight.GetSize(), 1);
  EXPECT_FALSE(gun.cycle.ready);
  ASSERT_EQ(queue.GetSize(), 1);
  EXPECT_EQ(queue[0]->m_targetX, 200.0f);
  gun.FinishCountDown();
  EXPECT_EQ(Step(6), 5 | 16);  // its last volley empties the queue
  EXPECT_EQ(Step(7), 16);
}

TEST_F(FireMissionTest, ImmediateMissionsJumpTheQueue) {
  EXPECT_EQ(queue.AddMission(Mission(1.0f, kAmmoHE, 0x1, 1, qor::kMethodWhenReady)), 0);
  EXPECT_EQ(queue.AddMission(Mission(2.0f, kAmmoHE, 0x1, 1, qor::kMethodWhenReady)), 1);
  EXPECT_EQ(queue.AddMission(Mission(3.0f, kAmmoHE, 0x1, 1, qor::kMethodImmediate)), 0);
  EXPECT_EQ(queue[0]->m_targetX, 3.0f);
  EXPECT_EQ(queue[2]->m_targetX, 2.0f);
}

// The round type multiplies the base times of 6 and 3 s, by 4 for 0x100 and by 2 for 0x200.
// Training divides them: 3 / 2 = 1.5 becomes 2. A training of 0 leaves the times as they are.
TEST_F(FireMissionTest, RoundTypeAndTrainingScaleTheCycleTimes) {
  struct Case {
    int ammo, type;
    float training;
    int compute, shot;
  } cases[] = {{kAmmoHE, 0x1, 1.0f, 6, 3},
               {kAmmoFascam, 0x100, 1.0f, 24, 12},
               {kAmmoPGM, 0x200, 1.0f, 12, 6},
               {kAmmoHE, 0x1, 2.0f, 3, 2},  // 1.5 rounds up
               {kAmmoHE, 0x1, 0.0f, 6, 3}};
  for (const Case& c : cases) {
    CFireMissionArray q;
    q.AddMission(Mission(100.0f, c.ammo, c.type, 1, qor::kMethodWhenReady));
    // The queue is new for each case but the gun is shared, so its cycle must be cleared or the
    // step would find it busy.
    gun.cycle.Reset();
    gun.training = c.training;
    EXPECT_EQ(q.StepFirstMission(CTimeSpan(0), 0, 0, 0, &gun, &record, &db, true, &heading, 0), 13) << c.type;
    EXPECT_EQ(gun.cycle.computeSeconds, c.compute) << c.type;
    EXPECT_EQ(gun.cycle.fireSeconds, c.shot) << c.type;
  }
}

TEST_F(FireMissionTest, FlightTimeGrowsFromHalfAtTheGunToFullAtRange) {
  struct Case {
    float x;
    int splash;
  } cases[] = {{0.0f, 100 + 10}, {500.0f, 100 + 15}, {1000.0f, 100 + 20}};
  for (const Case& c : cases) {
    doc.inFlight.RemoveAll();
    queue.RemoveAll();
    // Two volleys, so one is left after the step and the result stays 5 without the 16.
    queue.AddMission(Mission(c.x, kAmmoHE, 0x1, 2, qor::kMethodWhenReady));
    gun.FinishCountDown();
    EXPECT_EQ(Step(100), 5) << c.x;
    ASSERT_EQ(doc.inFlight.GetSize(), 1);
    // Half the range gives (0.25 + 0.5) * 20 = 15 s; the finished count-down leaves no compute or
    // shot time to add.
    EXPECT_EQ(doc.inFlight[0]->m_missionTime.GetTotalSeconds(), c.splash) << c.x;
  }
}

TEST_F(FireMissionTest, DispersionAtAccuracyZeroIsThatOfAccuracyOne) {
  for (float accuracy : {1.0f, 0.0f, -2.0f, 2.0f}) {
    app.GetRandom().Seed(7);
    auto r = CFireMission::MakeInFlight(50.0f, 60.0f, 1600, 0, 0x1, CTimeSpan(9), 2, accuracy);
    // The same seed replays the draws, x before y; MakeInFlight has to draw in this order for the
    // results to match.
    app.GetRandom().Seed(7);
    const double ex = Random01() * 10 - 5;
    const double ey = Random01() * 10 - 5;
    // Offsets run from -5 to 5 and are divided by the accuracy, so 2 halves them to 2.5 at most.
    // Zero and negative values count as 1, which also keeps zero out of the division.
    const double a = accuracy > 0 ? accuracy : 1.0;
    EXPECT_FLOAT_EQ(r->m_targetX, static_cast<float>(50.0 + ex / a)) << accuracy;
    EXPECT_FLOAT_EQ(r->m_targetY, static_cast<float>(60.0 + ey / a)) << accuracy;
    EXPECT_EQ(r->m_sheafOrSide, 2);
    EXPECT_EQ(r->m_attitude, 1600);
  }
}

TEST_F(FireMissionTest, TimeOnTargetWaitsOrIsDroppedWhenLate) {
  // Flight 11 + compute 6 + shot 3: the cycle must start 20 s before the time.
  queue.AddMission(Mission(100.0f, kAmmoHE, 0x1, 1, qor::kMethodTimeOnTarget, CTimeSpan(100)));
  EXPECT_EQ(Step(50), 2);
  EXPECT_EQ(queue[0]->m_startTime.GetTotalSeconds(), 80);
  EXPECT_EQ(Step(79), 2);
  EXPECT_EQ(Step(80), 13);
  // Once the cycle has started the waiting time is cleared, and the splash falls on the wanted
  // second: 80 + 20 = 100.
  EXPECT_EQ(queue[0]->m_startTime.GetTotalSeconds(), 0);
  EXPECT_EQ(queue[0]->m_missionTime.GetTotalSeconds(), 100);

  CFireMissionArray late;
  late.AddMission(Mission(100.0f, kAmmoHE, 0x1, 1, qor::kMethodTimeOnTarget, CTimeSpan(100)));
  gun.cycle.Reset();
  gun.cycle.ready = true;
  // Ready but off its firing pass, so the 5 below is a drop and not a volley. At 81 the earliest
  // splash would be 101, one second late.
  gun.cycle.readyPasses = 2;
  EXPECT_EQ(late.StepFirstMission(CTimeSpan(81), 0, 0, 0, &gun, &record, &db, true, &heading, 0), 5 | 16);
  EXPECT_FALSE(gun.cycle.ready);  // reset
}

TEST_F(FireMissionTest, MissionsTheGunCannotServeAreDropped) {
  struct Case {
    const char* what;
    float x;
    int ammo;
    int rounds;
    bool ready;
    int result;
  } cases[] = {
      {"no range", 10.0f, kAmmoNoRange, 10, true, 5 | 16},
      {"ammunition outside the list", 10.0f, 99, 10, true, 5 | 16},
      {"beyond range", 1001.0f, kAmmoHE, 10, true, 5 | 16},
      {"at range, truncated", 1000.9f, kAmmoHE, 10, true, 13},
      {"no rounds left", 10.0f, kAmmoHE, 0, true, 5 | 16},
      {"unit not ready", 10.0f, kAmmoHE, 10, false, 5 | 16},
  };
  // 1000.9 is cut to 1000 and still in range, 1001 is not. For the mission in range, starting a
  // cycle also clears the ready flag that the last check reads.
  for (const Case& c : cases) {
    CFireMissionArray q;
    q.AddMission(Mission(c.x, c.ammo, 0x1, 1, qor::kMethodWhenReady));
    gun.cycle.Reset();
    gun.cycle.ready = true;  // not on its firing pass
    gun.cycle.readyPasses = 2;
    gun.rounds = c.rounds;
    gun.ready = c.ready;
    EXPECT_EQ(q.StepFirstMission(CTimeSpan(0), 0, 0, 0, &gun, &record, &db, true, &heading, 0), c.result)
        << c.what;
    // The readiness test leaves the cycle as it was; the other drops reset it.
    EXPECT_EQ(gun.cycle.ready, !c.ready) << c.what;
  }
  // The gun cannot fire now: the mission waits.
  queue.AddMission(Mission(10.0f, kAmmoHE, 0x1, 1, qor::kMethodWhenReady));
  // The last case left the unit not ready, which would drop this mission instead of keeping it.
  gun.rounds = 10;
  gun.ready = true;
  EXPECT_EQ(Step(0, false), 2);
  EXPECT_EQ(queue.GetSize(), 1);
}

TEST_F(FireMissionTest, OutOfRangeUsesTheCycleTest) {
  EXPECT_FALSE(queue.IsFirstOutOfRange(0, 0, &db));
  queue.AddMission(Mission(1000.9f, kAmmoHE, 0x1, 1, qor::kMethodWhenReady));
  EXPECT_FALSE(queue.IsFirstOutOfRange(0, 0, &db));
  // From x = -1 the distance is 1001.9, cut to 1001, past the range of 1000.
  EXPECT_TRUE(queue.IsFirstOutOfRange(-1.0f, 0, &db));
  queue[0]->m_ammoIndex = 99;
  // Ammunition outside the list is not reported as out of range here, although a step drops such a
  // mission.
  EXPECT_FALSE(queue.IsFirstOutOfRange(-1.0f, 0, &db));
}

TEST_F(FireMissionTest, TraverseStepsDelayTheCycle) {
  record.m_leftLimit = -400;  // +-400 mils about the heading
  record.m_rightLimit = 400;
  // Due east is 1600 mils, 1200 beyond the right limit, so the gun must traverse before it
  // computes.
  queue.AddMission(Mission(100.0f, kAmmoHE, 0x1, 1, qor::kMethodWhenReady));
  const int result = Step(0);
  EXPECT_EQ(result, 13);
  const int shifts = record.GetTraverseCount(0.0f, 1600);
  ASSERT_GT(shifts, 0);
  EXPECT_TRUE(gun.cycle.traversing);
  EXPECT_FALSE(gun.cycle.computing);
  EXPECT_EQ(gun.cycle.traverseSeconds, shifts * 4);
  EXPECT_EQ(queue[0]->m_missionTime.GetTotalSeconds(), 11 + shifts * 4 + 6 + 3);
}

TEST_F(FireMissionTest, SplashAppliesTheAmmunitionsEffectsInOrder) {
  // An accuracy of 1000 holds the scatter to 0.005 of a unit, so the recorded positions read
  // 300,400.
  auto round = CFireMission::MakeInFlight(300.0f, 400.0f, 1600, kAmmoEvery, 0x1, CTimeSpan(10), 0, 1000.0f);
  doc.inFlight.AddInFlight(std::move(round), &db);
  bool changed = false;
  CFireMission& r = *doc.inFlight[0];
  EXPECT_TRUE(r.UpdateInFlight(CTimeSpan(9), nullptr, &db, &units, &changed));  // still in the air
  EXPECT_FALSE(changed);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(r.UpdateInFlight(CTimeSpan(10), nullptr, &db, &units, &changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(calls, (std::vector<std::string>{"units 300,400 at 10", "units 300,400 at 10", "smoke 300,400",
                                             "illum 300,400", "mines 300,400", "chemical 300,400"}));
  calls.clear();
  for (int i = 0; i < 2; ++i) {
    // On the first pass changed is still true from the splash, so the update has to write false
    // itself. The effects are not applied again.
    EXPECT_TRUE(r.UpdateInFlight(CTimeSpan(11 + i), nullptr, &db, &units, &changed));
    EXPECT_FALSE(changed);
  }
  EXPECT_FALSE(r.UpdateInFlight(CTimeSpan(13), nullptr, &db, &units, &changed));  // removed after three
  EXPECT_TRUE(changed);
  EXPECT_TRUE(calls.empty());

  // The mission's own round type does not matter; an unknown round is removed unheard.
  auto smoke = CFireMission::MakeInFlight(1.0f, 2.0f, 0, kAmmoSmoke, 0x1, CTimeSpan(0), 0, 1000.0f);
  EXPECT_TRUE(smoke->UpdateInFlight(CTimeSpan(0), nullptr, &db, &units, &changed));
  EXPECT_EQ(calls, std::vector<std::string>{"smoke 1,2"});
  auto lost = CFireMission::MakeInFlight(1.0f, 2.0f, 0, 99, 0x1, CTimeSpan(0), 0, 1000.0f);
  EXPECT_FALSE(lost->UpdateInFlight(CTimeSpan(0), nullptr, &db, &units, &changed));
  EXPECT_FALSE(smoke->UpdateInFlight(CTimeSpan(0), nullptr, &db, nullptr, &changed));  // no units component
}

TEST_F(FireMissionTest, BurstMarkerAppliesNoEffectAndGoesAfterThreeUpdates) {
  auto burst = CFireMission::MakeBurst(5.0f, 6.0f, nullptr, &db, CTimeSpan(30));
  // A round starts at 0; from 1 the marker is past its splash, so no effect is applied and the
  // third update removes it.
  EXPECT_EQ(burst->m_count, 1);
  EXPECT_EQ(burst->m_ammoIndex, -99);
  EXPECT_EQ(burst->m_roundType, -99);
  EXPECT_EQ(burst->m_attitude, -99);
  EXPECT_EQ(burst->m_missionTime.GetTotalSeconds(), 30);
  bool changed = false;
  EXPECT_TRUE(burst->UpdateInFlight(CTimeSpan(31), nullptr, &db, &units, &changed));
  EXPECT_TRUE(burst->UpdateInFlight(CTimeSpan(32), nullptr, &db, &units, &changed));
  EXPECT_FALSE(burst->UpdateInFlight(CTimeSpan(33), nullptr, &db, &units, &changed));
  EXPECT_TRUE(calls.empty());
}

TEST_F(FireMissionTest, RoundsInTheAirWaitForAWholeGameSecond) {
  auto clock = std::make_unique<FakeMilliClock>();
  FakeMilliClock* ms = clock.get();
  app.SetMilliClock(std::move(clock));
  ms->now = 5000;
  app.SetElapsed(CTimeSpan(100));
  app.SetClockRunning(true);
  doc.inFlight.AddInFlight(
      CFireMission::MakeInFlight(1.0f, 1.0f, 0, kAmmoHE, 0x1, CTimeSpan(100), 0, 1000.0f), &db);
  ms->now += 999;
  // The round was due at 100, the game time when it was added, yet nothing happens until a whole
  // second has passed.
  EXPECT_FALSE(doc.inFlight.Update(nullptr, &db, &units));
  EXPECT_EQ(doc.inFlight[0]->m_count, 0);
  ms->now += 1;  // with the 999 carried, a second has passed
  EXPECT_TRUE(doc.inFlight.Update(nullptr, &db, &units));
  EXPECT_EQ(doc.inFlight[0]->m_count, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"units 1,1 at 101"});
  // Stopped, the clock lets no time pass however long it stands.
  app.SetClockRunning(false);
  ms->now += 60000;
  EXPECT_FALSE(doc.inFlight.Update(nullptr, &db, &units));
  app.SetClockRunning(true);
  ms->now += 500;
  // The 60 s spent stopped must not be made up after the restart; only the 500 ms count, and game
  // time stays at 101.
  EXPECT_FALSE(doc.inFlight.Update(nullptr, &db, &units));
  EXPECT_EQ(app.GetElapsedGameTime().GetTotalSeconds(), 101);
}

TEST_F(FireMissionTest, EffectParametersComeFromTheFirstEffectOfTheirKind) {
  CFireMission m;
  m.m_ammoIndex = kAmmoFascam;
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  ASSERT_TRUE(m.GetMinefieldParameters(&db, &a, &b, &c, &d, &e));
  EXPECT_EQ(std::vector<int>({a, b, c, d, e}), std::vector<int>({100, 14400, 40, 10, 1}));
  ASSERT_TRUE(m.GetChemicalParameters(&db, &a, &b, &c));
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({5, 30, 600}));
  m.m_ammoIndex = -1;
  EXPECT_FALSE(m.GetMinefieldParameters(&db, &a, &b, &c, &d, &e));
  EXPECT_FALSE(m.GetChemicalParameters(nullptr, &a, &b, &c));
}

TEST_F(FireMissionTest, RoundNames) {
  const char* names[] = {"HE      ", "HERAP   ", "DPICM   ", "BBDPICM ", "Smoke   ",
                         "Chemical", "Nuclear ", "Illum   ", "FASCAM  ", "PGM     "};
  CFireMission m;
  for (int i = 0; i < 10; ++i) {
    m.m_roundType = 1 << i;
    EXPECT_EQ(m.GetRoundName(), names[i]);
  }
  // 3 has two bits set and 0x400 lies one past the last name; only a single known bit gives a
  // name, padded to eight characters.
  for (int other : {0, 3, 0x400, -99}) {
    m.m_roundType = other;
    EXPECT_EQ(m.GetRoundName(), "");
  }
}

}  // namespace
