/*
 * Checks how a unit's standing orders, locks, engagement limits and carrier reference change, and
 * which status lines they give. Each test starts with two new units over the play database, a
 * vehicle that can sprint and emplace and a dismount team, and drives them through ApplyCommand or
 * the setters. An order bit such as 0x2 names the same standing order in ApplyCommand, IsToggleOn
 * and IsToggleAvailable. Until a test starts the clock the units are in the deployment phase,
 * where resuming and boarding take effect at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace {

using Lines = std::vector<std::string>;

// Members are initialised in the order they are declared: db points into fixture and both units
// are built from db, so fixture has to stay first.
class StandingOrders : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture.loaded); }
  bool Apply(CUnit& u, int bit, bool keepOn = false, bool keepOff = false) {
    return u.ApplyCommand(bit, db, nullptr, nullptr, 0, 0, keepOn, keepOff);
  }
  qor::testing::PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
  CUnit mover{db, 0};
  CUnit team{db, 1};
};

TEST_F(StandingOrders, FlagsToggleOrAreForcedOnOrOff) {
  struct Case {
    int bit;
    int CUnit::*field;
  };
  const Case cases[] = {{0x2, &CUnit::m_holdFire},
                        {0x8, &CUnit::m_sprint},
                        {0x1000, &CUnit::m_bypassObstacles},
                        {0x80000, &CUnit::m_lockedCantMoveAtSetup},
                        {0x100000, &CUnit::m_lockedNoPlayerInput},
                        {0x200000, &CUnit::m_lockedFireMissionsOnly},
                        {0x400000, &CUnit::m_lockedInvisible}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bit);
    CUnit u(db, 0);
    EXPECT_TRUE(Apply(u, c.bit));
    EXPECT_EQ(u.*c.field, 1);
    EXPECT_TRUE(u.IsToggleOn(c.bit));
    Apply(u, c.bit);
    EXPECT_EQ(u.*c.field, 0) << "twice returns to the first state";
    Apply(u, c.bit, false, true);
    EXPECT_EQ(u.*c.field, 0) << "keep off stays off";
    // The first call turns the flag on from 0 and the second finds it on already; a plain toggle
    // would end at 0.
    Apply(u, c.bit, true, false);
    Apply(u, c.bit, true, false);
    EXPECT_EQ(u.*c.field, 1) << "keep on stays on";
  }
  EXPECT_FALSE(Apply(mover, 0x80)) << "set through its own setter";
  EXPECT_FALSE(Apply(mover, 0x10000));
  CUnit none(db, 7);
  EXPECT_FALSE(Apply(none, 0x2)) << "no vehicle record";
}

TEST_F(StandingOrders, RefusedOrdersCanOnlyBeSwitchedOff) {
  // Set directly, since the command would refuse to switch it on. Even with keepOn the result is
  // 0.
  team.m_sprint = 1;
  Apply(team, 0x8, true, false);
  EXPECT_EQ(team.m_sprint, 0) << "a team cannot sprint: a refused Sprint that is on goes off";
  Apply(team, 0x8);
  EXPECT_EQ(team.m_sprint, 0) << "and stays off";

  mover.m_hideOnContact = 1;
  Apply(mover, 0x800);
  EXPECT_EQ(mover.m_engageOnContact, 1);
  EXPECT_EQ(mover.m_hideOnContact, 0);
  Apply(mover, 0x400);
  EXPECT_EQ(mover.m_engageOnContact, 0);
  EXPECT_EQ(mover.m_hideOnContact, 1);
}

TEST_F(StandingOrders, StopDefiladeAndDoNotEmplace) {
  ASSERT_TRUE(mover.IsHaltedAtNode());
  Apply(mover, 0x1);
  EXPECT_FALSE(mover.IsToggleOn(0x1));
  EXPECT_EQ(mover.m_stopped, 0) << "the deployment phase resumes at once";
  Apply(mover, 0x1);
  EXPECT_TRUE(mover.IsHaltedAtNode());

  // Starting the clock ends the deployment phase, so entering defilade now loads the Mover's 4
  // seconds as a countdown.
  fixture.app.SetClockRunning(true);
  Apply(mover, 0x4);
  EXPECT_EQ(mover.m_defilade, 1);
  EXPECT_EQ(mover.m_defiladeCountdown, 4) << "the vehicle's time to defilade in play";
  Apply(mover, 0x4);
  EXPECT_EQ(mover.m_defilade, 0);

  Apply(mover, 0x4000);
  EXPECT_TRUE(mover.IsDoNotEmplace());
  Apply(mover, 0x4000);
  EXPECT_FALSE(mover.IsDoNotEmplace());
  EXPECT_TRUE(Apply(team, 0x4000)) << "without an Emplace capability nothing changes";
  EXPECT_FALSE(team.IsToggleOn(0x4000));
}

TEST_F(StandingOrders, MarchSpeedUpToTheVehicleSpeed) {
  // The Mover's 6 m/s is itself still allowed. A refused speed leaves the old one in place, and
  // without a database there is no vehicle speed to compare with, so even 1.0 is refused.
  EXPECT_TRUE(mover.SetMarchSpeed(6.0f, db));
  EXPECT_EQ(mover.m_marchSpeed, 6.0f);
  EXPECT_FALSE(mover.SetMarchSpeed(6.1f, db));
  EXPECT_EQ(mover.m_marchSpeed, 6.0f);
  EXPECT_FALSE(mover.SetMarchSpeed(1.0f, nullptr));
  mover.ClearMarchSpeed();
  EXPECT_FALSE(mover.IsToggleOn(0x200));
}

TEST_F(StandingOrders, EngagementLimitTowardAPoint) {
  mover.m_x = mover.m_y = 500.0f;
  // The fifth argument picks the limit: true sets a range, false a sector. A distance of 1000.4 is
  // stored as 1000 and taken, while 1000.6 is refused and leaves the 1000 in place.
  EXPECT_TRUE(mover.SetEngagementLimitToward(500.0f, 1500.4f, 0, 0, true, db));
  EXPECT_EQ(mover.m_maxEngageRange, 1000);
  EXPECT_FALSE(mover.SetEngagementLimitToward(500.0f, 1500.6f, 0, 0, true, db));
  EXPECT_EQ(mover.m_maxEngageRange, 1000);
  EXPECT_FALSE(mover.SetEngagementLimitToward(500.0f, 500.0f, 0, 0, true, db)) << "on the unit";

  struct Case {
    float dx, dy;
    int left, right;
  };
  // The sector is centred on the bearing in mils, 6400 to the circle and clockwise from north. It
  // reaches 4 mils to each side per unit of distance, up to 3199. The point 100 to the east counts
  // as 1599, so the edges are 1599 - 400 = 1199 and 1599 + 400 = 1999. The point 900 to the south
  // counts as 3198, and the cap gives -1, wrapped to 6399, and 6397.
  const Case cases[] = {{100.0f, 0.0f, 1199, 1999}, {0.0f, 10.0f, 6360, 40}, {0.0f, -900.0f, 6399, 6397}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx + c.dy);
    EXPECT_TRUE(mover.SetEngagementLimitToward(500.0f + c.dx, 500.0f + c.dy, 0, 0, false, db));
    EXPECT_EQ(mover.m_sectorLeft, c.left);
    EXPECT_EQ(mover.m_sectorRight, c.right);
  }
  EXPECT_NEAR(mover.m_heading, 3198 * 0.0009817477f, 1e-4) << "the heading faces the last sector";
  EXPECT_TRUE(mover.ClearSectorOrRange(false, db, 0, 0));
  EXPECT_FALSE(mover.ClearSectorOrRange(false, db, 0, 0));
  EXPECT_EQ(mover.m_heading, 0.0f);
}

TEST_F(StandingOrders, SectorsAcrossNorthFaceTheirMiddle) {
  struct Case {
    int left, right;
    float mils;
  };
  // A left edge greater than the right one means that the sector crosses north. From 6000 to 400
  // it is 800 mils wide, so its middle is 6000 + 400 = 6400, which is 0; a plain average would
  // give 3200.
  for (const Case& c : {Case{6000, 400, 0.0f}, Case{400, 6000, 3200.0f}, Case{1000, 2000, 1500.0f}}) {
    mover.SetEngagementLimits(false, 0, true, c.left, c.right);
    mover.UpdateHeading(0, 0, db);
    EXPECT_NEAR(mover.m_heading, c.mils * 0.0009817477f, 1e-4) << c.left << ".." << c.right;
  }
}

TEST_F(StandingOrders, StatusLines) {
  auto status = [this](const CUnit& u) {
    Lines lines;
    u.GetStatusText(&lines, db);
    return lines;
  };
  // A level above 100 is shown as 100%, 0.255 rounds to 26%, and the range is kept in tens of
  // metres, so 45 reads 450 m.
  mover.m_suppression = 130;
  mover.m_mopp4 = 1;
  mover.m_moppDegradation = 0.255f;
  mover.m_maxEngageRangeSet = 1;
  mover.m_maxEngageRange = 45;
  mover.m_holdFire = 1;
  EXPECT_EQ(status(mover),
            (Lines{"Stopped", "Suppressed", "Suppression Level: 100%", "MOPP 4", "MOPP Degradation: 26%",
                   "Emplaced", "Hold Fire", "Max Engage Range: 450 m"}));
  mover.m_side = 1;
  EXPECT_EQ(status(mover), (Lines{"Stopped", "Suppressed", "MOPP 4", "Hold Fire"})) << "friendly lines only";
  mover.m_destroyed = 1;
  EXPECT_EQ(status(mover), (Lines{"DESTROYED!"}));
  Lines none;
  mover.GetStatusText(&none, nullptr);
  EXPECT_TRUE(none.empty());
}

TEST_F(StandingOrders, LocksAndAvailability) {
  struct Case {
    int lock;
    int mask;
    bool locked;
  };
  // With mask 0 the set-up lock counts without being named. A nonzero mask counts a lock only if
  // it names it, so 0x80000 against 0x100000 is not locked.
  const Case cases[] = {{0x80000, 0, true},         {0x80000, 0x100000, false}, {0x200000, 0x200000, true},
                        {0x400000, 0x80000, false}, {0x100000, 0x100000, true}, {0, 0, false}};
  for (const Case& c : cases) {
    CUnit u(db, 0);
    u.ApplyCommand(c.lock, db, nullptr, nullptr, 0, 0, true, false);
    EXPECT_EQ(u.IsLocked(c.mask), c.locked) << c.lock << " " << c.mask;
  }
  mover.m_lockedNoPlayerInput = 1;
  for (int bit : {0x1, 0x2, 0x4, 0x8, 0x200, 0x1000, 0x4000}) {
    EXPECT_FALSE(mover.IsToggleAvailable(bit, db, nullptr, nullptr, true)) << bit;
    EXPECT_TRUE(mover.IsToggleAvailable(bit, db, nullptr, nullptr, false)) << bit;
  }
  EXPECT_FALSE(team.IsToggleAvailable(0x8, db, nullptr, nullptr, false));
  EXPECT_FALSE(team.IsToggleAvailable(0x2000, db, nullptr, nullptr, false)) << "no carrier";
}

TEST_F(StandingOrders, SuppressAreaTakesTheWeaponsRadius) {
  // An x of 0 sets no area, even with a radius given.
  mover.SetSuppressArea(db, 0.0f, 40.0f, 5.0f);
  EXPECT_EQ(mover.m_suppressAreaSet, 0);
  mover.SetSuppressArea(nullptr, 30.0f, 40.0f, 0.0f);
  EXPECT_EQ(mover.m_suppressAreaSet, 0) << "no radius to take without a database";
  mover.SetSuppressArea(db, 30.0f, 40.0f, 0.0f);
  EXPECT_EQ(mover.m_suppressAreaSet, 1);
  EXPECT_FLOAT_EQ(mover.m_suppressRadius, 2.5f) << "(10 + 15) x 0.1";
  EXPECT_TRUE(mover.IsToggleOn(0x10000));
  mover.ClearSuppressArea();
  EXPECT_EQ(mover.m_suppressX, -99.0f);
  team.SetSuppressArea(db, 30.0f, 40.0f, 0.0f);
  EXPECT_EQ(team.m_suppressAreaSet, 0) << "a radius of 0 clears the area";
}

TEST_F(StandingOrders, ShotMarkersAndCarrierReferences) {
  mover.m_lastTargetUnit = mover.m_lastTargetSide = 3;
  mover.m_shotMarkerTime = 2;
  mover.AgeShotMarker();
  EXPECT_EQ(mover.m_lastTargetUnit, 3);
  mover.AgeShotMarker();
  EXPECT_EQ(mover.m_lastTargetUnit, -99);

  mover.SetCarrierRef(4, 2, 0, false);
  EXPECT_TRUE(mover.IsMounted()) << "boarding is immediate in the deployment phase";
  // The last argument is the index of the unit taken away. Without unit 1 carrier 4 moves down to
  // 3; taking away unit 3 then hits the carrier itself and clears the reference.
  mover.RenumberCarrierRef(0, 7, 1);
  EXPECT_EQ(mover.m_carrierUnit, 3) << "side 0 renumbers whatever array is named";
  mover.RenumberCarrierRef(0, 7, 3);
  EXPECT_EQ(mover.m_carrierUnit, -99);

  fixture.app.SetClockRunning(true);
  team.SetCarrierRef(1, 0, 0, false);
  EXPECT_FALSE(team.IsMounted());
  EXPECT_TRUE(team.IsMountTransition()) << "walking to the carrier";
  team.SetCarrierRef(1, 0, 0, true);
  EXPECT_TRUE(team.IsMounted());
  EXPECT_EQ(team.m_carrierUnit, -99) << "a team keeps its carrier in its Dismount capability";
}

TEST_F(StandingOrders, ClearingStandingOrdersKeepsLimits) {
  mover.m_sprint = mover.m_holdFire = mover.m_bypassObstacles = mover.m_lockedInvisible = 1;
  mover.SetEngagementLimits(true, 40, false, 0, 0);
  Apply(mover, 0x4000);
  mover.ClearStandingOrders(db, nullptr, nullptr, nullptr, nullptr, false, 0, 0);
  EXPECT_EQ(mover.m_sprint + mover.m_holdFire + mover.m_bypassObstacles, 0);
  EXPECT_FALSE(mover.IsDoNotEmplace());
  EXPECT_FALSE(mover.IsHaltedAtNode());
  EXPECT_EQ(mover.m_lockedInvisible, 1);
  EXPECT_EQ(mover.m_maxEngageRange, 40);
  // With the flag true the locks go as well; with false the invisible lock outlived the orders.
  mover.ClearStandingOrders(db, nullptr, nullptr, nullptr, nullptr, true, 0, 0);
  EXPECT_EQ(mover.m_lockedInvisible, 0);
  EXPECT_EQ(mover.GetVehicleCapParameter(db), -99) << "no Breacher";
}

}  // namespace
