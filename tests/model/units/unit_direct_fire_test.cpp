/*
 * Tests direct fire from the geometry up to the whole fire step: first the sector and aspect
 * functions on bare angles, then hit and kill chances, single shots, the engagement of one
 * contact, the walk along a unit's contacts, and how a unit answers fire. The fixture's scene
 * holds the units, map and vehicle data, and contacts are built by hand, so no detection pass has
 * to run first. Shooter and target mostly share vehicle 0, so a change to its data touches both.
 * Googletest builds a new fixture for each test, but within a test such changes last until they
 * are undone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/orders/node.h"
#include "model/orders/node_order.h"
#include "model/units/combat_support.h"
#include "model/units/sync_records.h"
#include "tests/model/units/combat_fixtures.h"

namespace {

using qor::testing::CombatScene;

// One mil in radians with 6400 mils to the full turn: 6.2831853 / 6400 = 0.0009817477.
constexpr float kMil = 0.0009817477f;

// A sector runs clockwise from left to right and both edges belong to it. When left is the larger
// number the sector crosses north: 6000..400 holds 6200, 0 and 400 but not 401. Negative limits
// gain one turn first, so -2400..-1400 is the same sector as 4000..5000.
TEST(Sector, EdgesAreBroughtIntoOneTurnFirst) {
  struct Case {
    int left, right, target;  // mils
    bool inside;
  };
  const Case cases[] = {
      {4000, 5000, 4500, true},
      {4000, 5000, 3000, false},
      {4000, 5000, 4000, true},
      {4000, 5000, 5000, true},
      {6000, 400, 0, true},
      {6000, 400, 3200, false},
      {6000, 400, 6200, true},
      {6000, 400, 6000, true},
      {6000, 400, 400, true},
      {6000, 400, 401, false},
      // A carrier's limits come as -3199 .. 3200 and agree after the same step.
      {-400, 400, 0, true},
      {-400, 400, 3200, false},
      {-400, 400, 6200, true},
      {-2400, -1400, 4500, true},
      {-2400, -1400, 3000, false},
  };
  for (const Case& c : cases) {
    // Bearings come as radians in (-pi, pi].
    float bearing = c.target * kMil;
    // Without this step the target angles past half a turn would leave the range that bearings
    // have. For example 6200 mils is 6.087 radians, which becomes -0.196 and must still be found
    // inside -400..400.
    if (bearing > 3.1415927f) bearing -= 6.2831855f;
    EXPECT_EQ(qor::InSector(bearing, c.left, c.right), c.inside)
        << c.left << ".." << c.right << " at " << c.target;
  }
}

// The aspect comes from the shot's bearing less the target's heading, brought into one turn. Up to
// 30 degrees (0.5236) either way is 3, a shot from behind; from 150 degrees (2.618) on it is 1;
// between them the positive side is 4 and the negative side 2. So -4.0 becomes 2.283 and gives 4,
// and a full turn gives 3 again.
TEST(Aspect, BoundsOfEachSide) {
  struct Case {
    float u;
    int aspect;
  };
  const Case cases[] = {{0.0f, 3},      {0.523599f, 3},  {-0.523599f, 3}, {0.5237f, 4},
                        {-0.5237f, 2},  {2.6179f, 4},    {-2.6179f, 2},   {2.61799f, 1},
                        {-2.61799f, 1}, {3.1415927f, 1}, {6.2831855f, 3}, {-4.0f, 4}};
  for (const Case& c : cases) EXPECT_EQ(qor::AspectOf(c.u, 0.0f), c.aspect) << c.u;
  EXPECT_EQ(qor::AspectOf(1.0f, 1.0f), 3) << "relative to the target's heading";
}

class DirectFire : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene.flat.loaded && scene.fixture.loaded);
    // A target of exactly size 1 to a gunner.
    scene.db->GetVehicle(0)->m_length = 55.352f;
  }
  // Builds the sighting a detection pass would have left. Range and bearing are taken as given and
  // not worked out from where the units stand, so a test can choose a range that differs from the
  // real distance. The default bearing is due east, which fits a shooter at x 20 and a target at x
  // 30 on the same row.
  CUnitRef Contact(const CUnit& target, int index, int range, float bearing = 1.5707964f) {
    CUnitRef ref(index, 0, target.m_side);
    ref.m_vehicleIndex = target.m_vehicleIndex;
    ref.m_range = range;
    ref.m_bearing = bearing;
    return ref;
  }
  // A result of 1 means the fire step ends with this contact, whether or not a shot was fired; 0
  // means the step goes on to the next contact.
  int Engage(CUnit& shooter, CUnit& target, const CUnitRef& ref, int seconds) {
    return shooter.Engage(0, 0, &target, &ref, scene.db, &scene.flat.map, nullptr, nullptr, &scene.units,
                          seconds, false, false, -99, -99);
  }
  CWeapon* Cannon() { return scene.db->GetWeaponList()->GetAt(0); }
  CombatScene scene;
};

// The chance falls in a straight line from 100 at the muzzle to 50 at the cannon's range of 40,
// which is 1.25 for each unit of range: 98.75 at 1 and 50 at 40. A dug-in target keeps two thirds
// of that, 33.3 at range 40.
TEST_F(DirectFire, HitChanceFallsFromTheMuzzleToHalfAtRange) {
  CUnit& shooter = scene.Place(0, 0, 20, 80);
  CUnit& target = scene.Place(0, 1, 30, 80);
  CVehicle* v = scene.db->GetVehicle(0);
  auto chance = [&](int range) {
    return shooter.HitChance(Cannon(), range, v, &target, v, scene.db, &scene.units, 1.5707964f, false,
                             -99.0f, 1.0f);
  };
  EXPECT_FLOAT_EQ(chance(0), chance(1)) << "range 0 counts as 1";
  EXPECT_FLOAT_EQ(chance(1), 98.75f);
  EXPECT_FLOAT_EQ(chance(40), 50.0f);
  target.m_dugIn = 1;
  EXPECT_FLOAT_EQ(chance(40), 50.0f * 0.6666667f);
  EXPECT_LT(shooter.HitChance(Cannon(), 1, v, &target, v, scene.db, &scene.units, 0.0f, true, -99.0f, 1.0f),
            0.0f)
      << "no hit on an unidentified contact";
}

// Each obstacle is set alone and cleared again before the next one, so that every 0 has a single
// cause. The change to the cannon's range comes last because it is not undone.
TEST_F(DirectFire, WeaponKillChanceSkipsWeaponsThatCannotFireNow) {
  CUnit& shooter = scene.Place(0, 0, 20, 80);
  CVehicle* v = scene.db->GetVehicle(0);
  // The entries as the fire step collects them (with their list keys).
  CUnitWeapon& w = *shooter.CollectFireWeapons(scene.db).at(0);
  auto kill = [&](int range) {
    return shooter.WeaponKillChance(&w, v, scene.db, 3, range, 1.0f, nullptr, false, false);
  };
  EXPECT_EQ(kill(40), 30) << "back column, at the edge of range";
  EXPECT_EQ(kill(41), 0);
  w.m_fireCountdown = 1;
  EXPECT_EQ(kill(10), 0);
  w.m_fireCountdown = 0;
  w.m_reloadCountdown = 2;
  EXPECT_EQ(kill(10), 0);
  w.m_reloadCountdown = 0;
  const int rounds = w.m_rounds;
  w.m_rounds = 0;
  EXPECT_EQ(kill(10), 0);
  w.m_rounds = rounds;
  // At range 0 the target is not beyond a reach of 0, so comparing the two ranges alone would let
  // this weapon through.
  Cannon()->m_range = 0;
  EXPECT_EQ(kill(0), 0) << "a weapon without reach";
}

TEST_F(DirectFire, ShotsFollowTheSecondsAndMultiplayerSendsTheEngagement) {
  scene.fixture.app.State().multiplayerSession = true;
  CGlobalMap global;
  // The scenario's numbering (local) of each unit's place here (global):
  // our friendly unit 0 is shared (0, 7, 2), the enemy's unit 0 (4, 1, 3).
  global.AddIdentity(1, 7, 2, 0, 0);
  // The engagement meets the target as unit 0 of side 1, which are the global fields here. The
  // record must carry the local ones instead, so the checks below expect index 4 and owner 3.
  auto enemy = std::make_unique<CGlobalIndex>();
  enemy->m_localIndex = 4;
  enemy->m_localSub = 1;
  enemy->m_localOwner = 3;
  enemy->m_globalIndex = 0;
  enemy->m_globalSub = 0;
  enemy->m_globalOwner = 1;
  global.Add(std::move(enemy));
  scene.units.globalMap = &global;
  struct Case {
    int seconds;
    int shots;
  };
  // The shots are half the seconds, rounded down, with at least 1 and at most 10: 7 seconds give
  // 3, 0 and 1 second still give 1, and 500 seconds stop at 10.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{7, 3}, Case{20, 10}, Case{500, 10}}) {
    SCOPED_TRACE(c.seconds);
    // Sent records pile up in the application, so they are cleared for the check below that one
    // engagement sends exactly one record, with its shots as a count.
    scene.fixture.app.syncSent.clear();
    CUnit& shooter = scene.Place(0, 0, 20, 80);
    CUnit& target = scene.Place(0, 1, 30, 80);
    shooter.m_defilade = 1;  // in place: every shot hits
    shooter.m_defiladeCountdown = 0;
    const int before = shooter.m_weapons->GetAt(0)->m_rounds;
    EXPECT_EQ(Engage(shooter, target, Contact(target, 0, 10), c.seconds), 1);
    EXPECT_EQ(before - shooter.m_weapons->GetAt(0)->m_rounds, c.shots);
    EXPECT_FALSE(target.m_destroyed) << "the peer resolves kills of its own units";
    EXPECT_EQ(shooter.m_lastTargetUnit, 0);
    EXPECT_EQ(shooter.m_shotMarkerTime, 2);
    ASSERT_EQ(scene.fixture.app.syncSent.size(), 1u);
    EXPECT_EQ(scene.fixture.app.syncSent[0].first, qor::kEngagementType);
    auto r = qor::DecodeEngagement(scene.fixture.app.syncSent[0].second.data(), 24);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->shooter.index, 0);
    EXPECT_EQ(r->shooter.sub, 7);
    EXPECT_EQ(r->target.index, 4);
    EXPECT_EQ(r->target.owner, 3);
    EXPECT_EQ(r->shots, c.shots);
    EXPECT_EQ(r->hits, c.shots);
    // The bearing of 1.5708 against a heading of 0 lies between 30 and 150 degrees, so the aspect
    // is 4 and the fourth kill percentage, 40, is sent.
    EXPECT_EQ(r->kill, 40) << "the left side faces a shooter due east of a target heading north";
  }
}

TEST_F(DirectFire, CertainHitsWithKill100AlwaysKillAndBurstsBecomeMissions) {
  CVehicle* v = scene.db->GetVehicle(0);
  for (int seed = 1; seed <= 20; ++seed) {
    // With certain hits and a kill chance of 100 the outcome must not hang on the random numbers,
    // so twenty different seeds are tried.
    scene.fixture.app.GetRandom().Seed(static_cast<uint32_t>(seed));
    *v->m_killPercentages->GetAt(0) = CWeaponPercentages(100, 100, 100, 100, 0);
    CUnit& shooter = scene.Place(0, 0, 20, 80);
    CUnit& target = scene.Place(0, 1, 30, 80);
    shooter.m_defilade = 1;
    shooter.m_defiladeCountdown = 0;
    EXPECT_EQ(Engage(shooter, target, Contact(target, 0, 10), 0), 1);
    EXPECT_TRUE(target.m_destroyed) << seed;
  }
  // One mark for each engagement: a target is reported destroyed once.
  EXPECT_EQ(scene.units.markedDestroyed.size(), 20u);

  // The cannon cannot hurt it: the mortar's burst makes a fire mission.
  *v->m_killPercentages->GetAt(0) = CWeaponPercentages(0, 0, 0, 0, 0);
  CUnit& shooter = scene.Place(0, 0, 20, 80);
  CUnit& target = scene.Place(0, 1, 30, 80);
  EXPECT_EQ(Engage(shooter, target, Contact(target, 0, 10), 0), 1);
  ASSERT_EQ(scene.document.calls.size(), 1u);
  EXPECT_EQ(scene.document.calls[0], "mission W1 at 30,80");
  EXPECT_FALSE(target.m_destroyed);
}

// The protection decides the sign of the rise: 100 leaves 50, so suppression goes up; 150 leaves
// 0; 300 would leave -150, which must not pull the 20 down.
TEST_F(DirectFire, SuppressionNeverFallsAgainstHeavyProtection) {
  struct Case {
    int protection;
    int suppression;  // after one missed shot into the suppress area, from 20; -1 more than 20
  };
  // Rises with (150 - protection), never falls.
  for (const Case& c : {Case{100, -1}, Case{150, 20}, Case{300, 20}}) {
    SCOPED_TRACE(c.protection);
    CVehicle* v = scene.db->GetVehicle(0);
    v->m_protectionValue = c.protection;
    CUnit& shooter = scene.Place(0, 0, 20, 80);
    CUnit& target = scene.Place(0, 1, 30, 80);
    target.m_suppression = 20;
    const CUnitRef ref = Contact(target, 0, 10);
    int killFlag = 0;
    // An unidentified contact is never hit: the shot only suppresses.
    CUnitWeapon* gun = shooter.CollectFireWeapons(scene.db).at(0);
    EXPECT_EQ(shooter.ResolveShot(0, 0, &ref, gun, 10, v, &target, v, scene.db, &scene.flat.map, nullptr,
                                  nullptr, &scene.units, 40, 1.5707964f, true, true, 3, &killFlag, -99.0f),
              1);
    if (c.suppression < 0) {
      // Only the direction is checked here, not the size of the rise.
      EXPECT_GT(target.m_suppression, 20);
    } else {
      EXPECT_EQ(target.m_suppression, c.suppression);
    }
  }
}

TEST_F(DirectFire, LimitsEndTheStepOrSkipTheContact) {
  CUnit& shooter = scene.Place(0, 0, 20, 80);
  CUnit& target = scene.Place(0, 1, 30, 80);
  shooter.m_maxEngageRangeSet = 1;
  shooter.m_maxEngageRange = 5;
  EXPECT_EQ(Engage(shooter, target, Contact(target, 0, 10), 0), 1)
      << "beyond the maximum range ends the step";
  // The range limit has to go first, as it would end the step with 1 before the sector is looked
  // at. The contact's bearing, due east, is 1600 mils and so lies outside 4000..5000.
  shooter.m_maxEngageRangeSet = 0;
  shooter.m_fieldOfFireSet = 1;
  shooter.m_sectorLeft = 4000;
  shooter.m_sectorRight = 5000;
  EXPECT_EQ(Engage(shooter, target, Contact(target, 0, 10), 0), 0) << "outside the sector: the next contact";
  CUnitRef unidentified = Contact(target, 0, 10);
  unidentified.m_unidentified = 1;
  shooter.m_fieldOfFireSet = 0;
  EXPECT_EQ(Engage(shooter, target, unidentified, 0), 0) << "no suppress area";
  EXPECT_EQ(shooter.m_weapons->GetAt(0)->m_rounds,
            scene.db->GetVehicle(0)->m_weapons->GetAt(0)->m_ammunition);
}

// A contact the shooter would pass over (unidentified, outside its sector)
// still ends the step when the step ends anyway: beyond the maximum range,
// holding fire, sprinting or pinned down; otherwise it is passed over.
TEST_F(DirectFire, TheEndOfTheStepComesBeforeAContactPassedOver) {
  struct Case {
    const char* what;
    bool unidentified, outsideSector, beyondRange, holdFire, sprint, pinned;
    int result;
  };
  const Case cases[] = {
      {"unidentified, beyond range", true, false, true, false, false, false, 1},
      {"outside the sector, beyond range", false, true, true, false, false, false, 1},
      {"unidentified, holding fire", true, false, false, true, false, false, 1},
      {"outside the sector, sprinting", false, true, false, false, true, false, 1},
      {"unidentified, pinned down", true, false, false, false, false, true, 1},
      {"unidentified", true, false, false, false, false, false, 0},
      {"outside the sector", false, true, false, false, false, false, 0},
      {"unidentified and outside the sector", true, true, false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    CUnit& shooter = scene.Place(0, 0, 20, 80);
    CUnit& target = scene.Place(0, 1, 30, 80);
    shooter.m_maxEngageRangeSet = c.beyondRange ? 1 : 0;
    shooter.m_maxEngageRange = 5;
    shooter.m_fieldOfFireSet = c.outsideSector ? 1 : 0;
    shooter.m_sectorLeft = 4000;
    shooter.m_sectorRight = 5000;
    shooter.m_holdFire = c.holdFire ? 1 : 0;
    shooter.m_sprint = c.sprint ? 1 : 0;
    shooter.m_suppression = c.pinned ? 100 : 0;
    CUnitRef contact = Contact(target, 0, 10);
    contact.m_unidentified = c.unidentified ? 1 : 0;
    EXPECT_EQ(Engage(shooter, target, contact, 0), c.result) << c.what;
    // A result of 1 also comes back after firing, so only the untouched ammunition shows that the
    // step ended without a shot.
    EXPECT_EQ(shooter.m_weapons->GetAt(0)->m_rounds,
              scene.db->GetVehicle(0)->m_weapons->GetAt(0)->m_ammunition)
        << c.what << ": no round fired";
  }
}

// The fire step walks the list: an unidentified contact ahead of one it
// can hit is passed over, out of play or not, unless the step ends at it.
TEST_F(DirectFire, AnUnidentifiedContactAheadIsPassedOverUnlessTheStepEndsAtIt) {
  struct Case {
    const char* what;
    bool beyondRange, aheadOutOfPlay;
    bool fires;
  };
  const Case cases[] = {
      {"passed over", false, false, true},
      {"out of play, passed over", false, true, true},
      {"beyond the maximum range: the step ends", true, false, false},
      {"out of play and beyond range: passed over", true, true, true},
  };
  for (const Case& c : cases) {
    CUnit& shooter = scene.Place(0, 0, 20, 80);
    CUnit& ahead = scene.Place(1, 1, 25, 80);
    CUnit& target = scene.Place(0, 1, 30, 80);
    ahead.m_destroyed = c.aheadOutOfPlay ? 1 : 0;
    shooter.m_maxEngageRangeSet = 1;
    // With a limit of 12 the contact ahead, at range 20, is too far while the target at 10 is
    // within reach. The gun then stays silent only because the step ends at the first contact. If
    // that one is out of play it is dropped before its range counts, and the target is fired at.
    shooter.m_maxEngageRange = c.beyondRange ? 12 : 50;
    CUnitRef unidentified = Contact(ahead, 1, 20);
    unidentified.m_unidentified = 1;
    // The list must hold just these two in this order, the farther one first, since the step takes
    // contacts as they stand in the list.
    shooter.m_detections->RemoveAll();
    shooter.m_detections->Add(std::make_unique<CUnitRef>(unidentified));
    shooter.m_detections->Add(std::make_unique<CUnitRef>(Contact(target, 0, 10)));
    const int rounds = shooter.m_weapons->GetAt(0)->m_rounds;
    shooter.FireStep(0, 0, &scene.units, scene.db, &scene.flat.map, nullptr, nullptr, false, false, -99, -99);
    EXPECT_EQ(shooter.m_weapons->GetAt(0)->m_rounds < rounds, c.fires) << c.what;
  }
}

TEST_F(DirectFire, ReactionsToFire) {
  // A weapon that answers the shooter: it counts only when it cannot fire
  // on the move.
  CUnit& enemy = scene.Place(0, 1, 30, 80);
  CVehicle* v = scene.db->GetVehicle(0);
  EXPECT_FALSE(enemy.CanReturnFire(v, v, scene.db, 10.0f, false)) << "its weapons shoot moving";
  // Whether a weapon shoots on the move belongs to the vehicle's mounts and so holds for every
  // unit of that vehicle, while the countdowns set below belong to this one unit.
  for (const auto& mount : *v->m_weapons) mount->m_shootMoving = 0;
  EXPECT_TRUE(enemy.CanReturnFire(v, v, scene.db, 10.0f, false));
  // Both weapons have to be counting down, or the other one could still answer.
  enemy.m_weapons->GetAt(0)->m_fireCountdown = 2;
  enemy.m_weapons->GetAt(1)->m_fireCountdown = 2;
  // A weapon still counting down has no kill chance, whichever is asked.
  EXPECT_FALSE(enemy.CanReturnFire(v, v, scene.db, 10.0f, false));
  EXPECT_FALSE(enemy.CanReturnFire(v, v, scene.db, 10.0f, true));

  // Hiding units halt; another side waits 300 s from now, a friendly unit
  // keeps its start times.
  scene.fixture.app.SetElapsed(CTimeSpan(1000));
  for (int side : {1, 0}) {
    SCOPED_TRACE(side);
    CUnit& u = scene.Place(5, side, 40, 80);
    u.m_stopped = 0;
    u.m_path->Add(std::make_unique<CNode>(60.0f, 80.0f, nullptr));
    // With a stop order on its first node the unit would count as halted from the start, and the
    // check after the fire would prove nothing.
    u.m_path->GetAt(0)->RemoveNodeOrders(qor::node_order::kStop);
    u.m_hideOnContact = 1;
    u.OnFiredUpon(v, 5, 0, v, scene.db, 30, 10.0f);
    EXPECT_TRUE(u.IsHaltedAtNode());
    EXPECT_TRUE(u.m_holdFire);
    EXPECT_EQ(u.m_defiladeCountdown, v->m_timeToEnterDefilade);
    const auto* start = dynamic_cast<const CNOrdStartTime*>(
        u.m_path->GetAt(0)->Orders().FindOrderOfType(qor::node_order::kStartTime));
    if (side != 0) {
      ASSERT_NE(start, nullptr);
      // The clock stands at 1000 s, and 300 s of waiting make 1300.
      EXPECT_EQ(start->m_startTime.GetTotalSeconds(), 1300);
    } else {
      EXPECT_TRUE(start == nullptr || start->m_startTime.GetTotalSeconds() != 1300);
    }
  }
}

// A hull weapon that shoots on the move gives no reason to halt, as the test above shows, but a
// turret gun does. The unit is not told to hide on contact, so whether it halts follows from
// whether it can return fire.
TEST_F(DirectFire, AMovingTurretGunThatShootsMovingAnswersFire) {
  // No hull weapon: the cannon sits on the turret and shoots on the move.
  CVehicle* own = scene.db->GetVehicle(0);
  own->m_weapons->RemoveAll();
  auto turret = std::make_unique<CVCapTurret>();
  auto mount = qor::testing::Mount(0, 50);
  mount->m_shootMoving = 1;
  turret->m_turretWeapons->Add(std::move(mount));
  own->m_capabilities->Add(std::move(turret));
  CVehicle* shooter = scene.db->GetVehicle(1);
  scene.fixture.app.SetElapsed(CTimeSpan(1000));
  struct Case {
    const char* what;
    float range;
    int killFromBehind;  // the cannon against the shooter
    bool halts;
  };
  const Case cases[] = {
      {"a shooter within reach that the gun kills", 30.0f, 30, true},
      {"a shooter beyond the gun's range", 41.0f, 30, false},
      {"a shooter the gun cannot hurt", 30.0f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A vehicle's kill table holds what each weapon does to that vehicle, so the strength of the
    // answering gun is set on the shooter it would hit. The shooter is vehicle 1, which keeps its
    // table apart from that of the unit under fire.
    shooter->m_killPercentages->GetAt(0)->m_back = c.killFromBehind;
    CUnit& u = scene.Place(7, 1, 40, 80);
    u.m_stopped = 0;
    u.m_path->Add(std::make_unique<CNode>(60.0f, 80.0f, nullptr));
    u.m_path->GetAt(0)->RemoveNodeOrders(qor::node_order::kStop);
    ASSERT_FALSE(u.IsHaltedAtNode());
    // Makes sure that the turret gun is found although the hull has no weapons left; otherwise the
    // cases that expect no halt would pass for the wrong reason.
    ASSERT_EQ(u.CollectFireWeapons(scene.db).size(), 1u);
    EXPECT_EQ(u.CanReturnFire(shooter, own, scene.db, c.range, false), c.halts);
    u.OnFiredUpon(shooter, 7, 0, own, scene.db, 30, c.range);
    EXPECT_EQ(u.IsHaltedAtNode(), c.halts);
    const auto* start = dynamic_cast<const CNOrdStartTime*>(
        u.m_path->GetAt(0)->Orders().FindOrderOfType(qor::node_order::kStartTime));
    if (c.halts) {
      ASSERT_NE(start, nullptr);
      EXPECT_EQ(start->m_startTime.GetTotalSeconds(), 1300) << "it waits five minutes";
    } else {
      // Both nodes are still there: the starting one and the one added at x 60.
      EXPECT_EQ(u.m_path->GetSize(), 2) << "it drives on";
    }
  }
}

}  // namespace
