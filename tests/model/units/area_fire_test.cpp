/*
 * Checks what indirect-fire rounds and weapon bursts do to units near the point of impact:
 * suppression, kills, cargo losses, shelter in structures, and the move out of the fire. Each test
 * sets effect and protection values on the shared vehicle records, places a unit and fires one
 * impact through ApplyImpact or ApplyBurstImpact, then reads the unit's state. Kill results depend
 * on a random roll, so tests at the kill threshold first work out the roll of a seed and then give
 * the application's generator the same seed just before the impact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/battlefield/fire_mission.h"
#include "model/equipment/vcap_carriers.h"
#include "model/orders/node.h"
#include "model/orders/node_order.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_support.h"
#include "tests/model/battlefield/ground_fixtures.h"
#include "tests/model/units/combat_fixtures.h"

namespace {

using qor::testing::CombatScene;

// GoogleTest builds a new fixture for each test, so vehicle, terrain and document changes last for
// one test only. Within a test they carry over from case to case, which is why the cases set what
// they depend on again.
class AreaFire : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a database or map that did not load.
  void SetUp() override { ASSERT_TRUE(scene.flat.loaded && scene.fixture.loaded); }
  CFireMission Round(float x, float y, int ammo) {
    CFireMission round;
    round.m_targetX = x;
    round.m_targetY = y;
    round.m_ammoIndex = ammo;
    return round;
  }
  // The default clock of 100 s matters to the waiting tests, because a wait is measured from this
  // time.
  bool Impact(CUnit& u, const CFireMission& round, int64_t now = 100) {
    return u.ApplyImpact(0, 0, &round, scene.db, &scene.flat.map, nullptr, nullptr, &scene.units,
                         CTimeSpan(now));
  }
  // A seed whose first percentage roll lies in 20 .. 80, and that roll.
  static int Roll(uint32_t seed) {
    // A separate generator finds the roll without drawing from the application's one.
    qor::Random probe(seed);
    // Adding 0.5 before the cast rounds to the nearest percent: a draw of 16000 gives 48.83, then
    // 49.33, so 49.
    return static_cast<int>(probe.Rand() / 32767.0 * 100.0 + 0.5);
  }
  static uint32_t MidSeed() {
    // The search starts at 1 each time, so every run gets the same seed. A roll of at least 20
    // keeps derived effects such as r - 1 and 2 * r - 2 well above zero.
    uint32_t seed = 1;
    while (Roll(seed) < 20 || Roll(seed) > 80) ++seed;
    return seed;
  }
  CombatScene scene;
};

TEST_F(AreaFire, TheBurstRadiusIsInclusiveAndPrecisionRoundsReachAnywhere) {
  CVehicle* v = scene.db->GetVehicle(0);
  // With both effects at zero the unit survives, leaving suppression as the result to compare.
  v->m_heEffect = 0;
  v->m_pgmEffect = 0;
  v->m_protectionValue = 50;
  struct Case {
    float x;
    int ammo;
    bool hit;
  };
  // The unit stands at x 20 and the radius is 5, so 25.0 is just inside and 25.01 just outside.
  // Ammunition 1 is the precision round, which hits from 70 away.
  for (const Case& c : {Case{25.0f, 0, true}, Case{25.01f, 0, false}, Case{90.0f, 1, true}}) {
    SCOPED_TRACE(c.x);
    CUnit& u = scene.Place(0, 0, 20, 80);
    EXPECT_EQ(Impact(u, Round(c.x, 80, c.ammo)), c.hit);
    EXPECT_EQ(u.m_suppression, c.hit ? 100 : 0) << "150 - protection 50";
  }
  // Protection above 150 never lowers suppression.
  v->m_protectionValue = 200;
  // 150 - 200 would be -50, so the earlier suppression of 30 has to stay.
  CUnit& armoured = scene.Place(0, 0, 20, 80);
  armoured.m_suppression = 30;
  EXPECT_TRUE(Impact(armoured, Round(20, 80, 0)));
  EXPECT_EQ(armoured.m_suppression, 30);
}

TEST_F(AreaFire, FixedWingAircraftAreNeverHit) {
  CUnit& plane = scene.Place(0, 0, 20, 80);
  plane.m_capabilities->Add(std::make_unique<CUCapFixedWing>());
  // The round lands right on the aircraft, and vehicle 0 keeps its effect of 100, so a hit would
  // show in the checks below.
  EXPECT_FALSE(Impact(plane, Round(20, 80, 0)));
  EXPECT_FALSE(plane.ApplyBurstImpact(20, 80, 0, 0, scene.db->GetWeaponList()->GetAt(1), CTimeSpan(100),
                                      &scene.flat.map, scene.db, &scene.units, nullptr, nullptr));
  EXPECT_FALSE(plane.m_destroyed);
  EXPECT_EQ(plane.m_suppression, 0);
}

TEST_F(AreaFire, DiggingInHalvesTheKillChance) {
  const uint32_t seed = MidSeed();
  const int r = Roll(seed);
  CVehicle* v = scene.db->GetVehicle(0);
  struct Case {
    int effect;
    bool dugIn;
    bool destroyed;
  };
  // p = effect x kill factor 1, halved when dug in; destroyed when p >= r.
  const Case cases[] = {
      {2 * r, true, true}, {2 * r - 2, true, false}, {r, false, true}, {r - 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    v->m_heEffect = c.effect;
    // Seeding again for each case makes r the roll that every kill chance meets. Dug in, 2 * r
    // halves to r and kills, while 2 * r - 2 halves to r - 1 and falls one short.
    scene.fixture.app.GetRandom().Seed(seed);
    CUnit& u = scene.Place(0, 1, 20, 80);
    u.m_dugIn = c.dugIn;
    EXPECT_TRUE(Impact(u, Round(20, 80, 0)));
    EXPECT_EQ(u.m_destroyed != 0, c.destroyed);
  }
  // Bursts of a direct-fire weapon roll the same way.
  v->m_heEffect = 2 * r - 2;
  scene.fixture.app.GetRandom().Seed(seed);
  CUnit& u = scene.Place(0, 0, 20, 80);
  u.m_dugIn = 1;
  // Offsets of 4 and 3 from the unit give a distance of exactly 5.
  EXPECT_TRUE(u.ApplyBurstImpact(24, 83, 0, 0, scene.db->GetWeaponList()->GetAt(1), CTimeSpan(100),
                                 &scene.flat.map, scene.db, &scene.units, nullptr, nullptr))
      << "exactly at the burst radius";
  EXPECT_FALSE(u.m_destroyed);
  // The units hit in the loop were on side 1, so a count of one also shows that their impacts
  // added no report.
  EXPECT_EQ(scene.document.reports.size(), 1u) << "a friendly unit hears of it";
}

TEST_F(AreaFire, NoVulnerabilityNoKillEvenOnARollOfZero) {
  uint32_t seed = 1;
  while (Roll(seed) != 0) ++seed;
  // A chance of 0 against a roll of 0 would pass the p >= r rule, so zero vulnerability has to
  // rule out the kill by itself.
  scene.db->GetVehicle(0)->m_heEffect = 0;
  scene.fixture.app.GetRandom().Seed(seed);
  CUnit& u = scene.Place(0, 1, 20, 80);
  EXPECT_TRUE(Impact(u, Round(20, 80, 0)));
  EXPECT_FALSE(u.m_destroyed);
  scene.fixture.app.GetRandom().Seed(seed);
  CUnit& burst = scene.Place(0, 1, 20, 80);
  EXPECT_TRUE(burst.ApplyBurstImpact(20, 80, 0, 0, scene.db->GetWeaponList()->GetAt(1), CTimeSpan(100),
                                     &scene.flat.map, scene.db, &scene.units, nullptr, nullptr));
  EXPECT_FALSE(burst.m_destroyed);
}

TEST_F(AreaFire, BurstsOnAnUnprotectedVehicleCarrierReachItsCargo) {
  auto record = std::make_unique<CVCapVehicleCarrier>();
  record->m_carrierFlags = CVCapVehicleCarrier::kUnprotected;
  CVehicle* carrierVehicle = scene.db->GetVehicle(0);
  carrierVehicle->m_capabilities->Add(std::move(record));
  carrierVehicle->m_heEffect = 0;  // the carrier itself survives
  CUnit& carrier = scene.Place(0, 1, 20, 80);
  // The team's vehicle keeps its effect of 100, so its loss needs no chosen seed.
  CUnit& cargo = scene.Place(1, 1, 60, 80, 1);  // its stored place lies far off
  auto* cap =
      dynamic_cast<CUCapVehicleCarrier*>(carrier.m_capabilities->FindCapability(qor::vcap::kVehicleCarrier));
  ASSERT_NE(cap, nullptr);
  // The link is set from both ends: the carrier lists unit (1, 0, 1), and the cargo refers back to
  // (0, 0, 1), matching the keys under which Place registered them.
  cap->m_carried.Add(std::make_unique<CCarriedUnit>(1, 0, 1));
  cargo.SetCarrierRef(0, 0, 1, true);
  ASSERT_TRUE(cargo.IsMounted());
  EXPECT_TRUE(carrier.ApplyBurstImpact(20, 80, 0, 0, scene.db->GetWeaponList()->GetAt(1), CTimeSpan(100),
                                       &scene.flat.map, scene.db, &scene.units, nullptr, nullptr));
  EXPECT_FALSE(carrier.m_destroyed);
  EXPECT_TRUE(cargo.m_destroyed) << "the team aboard takes the burst";
  EXPECT_EQ(cap->m_carried.GetSize(), 0);
  EXPECT_EQ(cargo.m_x, 20.0f) << "its wreck lies at the carrier";
}

TEST_F(AreaFire, LongWaitingOtherSidesMoveOutOfTheFire) {
  CVehicle* v = scene.db->GetVehicle(0);
  v->m_heEffect = 0;
  struct Case {
    int side;
    int64_t waitUntil;
    bool dugIn;
    bool moves;
  };
  // The clock stands at 100, so 701 is 601 s ahead and 700 exactly 600. Only the longer wait moves
  // a unit, and only if it is not dug in and not on side 0.
  const Case cases[] = {
      {1, 701, false, true}, {2, 701, false, true},  {1, 700, false, false},
      {1, 701, true, false}, {0, 701, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " " << c.waitUntil << " " << c.dugIn);
    CUnit& u = scene.Place(0, c.side, 20, 80);
    u.m_path->GetAt(0)->SetStartTime(CTimeSpan(c.waitUntil));
    u.m_dugIn = c.dugIn;
    // Set beforehand so that the move can be seen to clear it.
    u.m_defilade = 1;
    EXPECT_TRUE(Impact(u, Round(20, 80, 0), 100));
    if (!c.moves) {
      EXPECT_EQ(u.m_path->GetSize(), 1);
      continue;
    }
    ASSERT_EQ(u.m_path->GetSize(), 2);
    const CNode* next = u.m_path->GetAt(1);
    const float moved = std::hypot(next->m_x - 20.0f, next->m_y - 80.0f);
    // Five burst radii away, unless the map's edge holds it back.
    EXPECT_LE(moved, 25.01f);
    EXPECT_TRUE(next->m_x >= 0 && next->m_x <= 200 && next->m_y >= 0 && next->m_y <= 100);
    // The wait passes from the old node to the new one, so the unit can leave at once.
    EXPECT_FALSE(u.m_path->GetAt(0)->HasStop());
    EXPECT_FALSE(u.m_defilade);
    const auto* start =
        dynamic_cast<const CNOrdStartTime*>(next->Orders().FindOrderOfType(qor::node_order::kStartTime));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->m_startTime.GetTotalSeconds(), c.waitUntil) << "it waits there as long";
  }
  // Near the corner the new node stays on the map.
  for (int seed = 1; seed <= 8; ++seed) {
    scene.fixture.app.GetRandom().Seed(static_cast<uint32_t>(seed));
    // One unit from two edges, a move of up to 25 could easily leave the map; several seeds vary
    // the random outcome.
    CUnit& u = scene.Place(0, 1, 1, 99);
    u.m_path->GetAt(0)->SetStartTime(CTimeSpan(5000));
    EXPECT_TRUE(Impact(u, Round(1, 99, 0), 100));
    ASSERT_EQ(u.m_path->GetSize(), 2);
    const CNode* next = u.m_path->GetAt(1);
    EXPECT_TRUE(next->m_x >= 0 && next->m_x <= 200 && next->m_y >= 0 && next->m_y <= 100) << seed;
  }
}

TEST_F(AreaFire, AWaitOfAtMost600SecondsIsKept) {
  scene.db->GetVehicle(0)->m_heEffect = 0;
  struct Case {
    int64_t now;
    int64_t waitUntil;
    bool kept;
  };
  // The limit counts from the current time, not from zero: 1600 is kept at 1000, 1601 is not. At
  // 5000 the difference is negative, which also counts as short.
  const Case cases[] = {
      {1000, 1600, true},   // exactly 600 s ahead
      {1000, 1601, false},  //
      {1000, 1300, true},   // the five minutes a unit fired upon waits
      {0, 600, true},       //
      {5000, 1600, true},   // a wait already over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now << " " << c.waitUntil);
    CUnit& u = scene.Place(0, 1, 20, 80);
    u.m_path->GetAt(0)->SetStartTime(CTimeSpan(c.waitUntil));
    u.m_defilade = 1;
    EXPECT_TRUE(Impact(u, Round(20, 80, 0), c.now));
    if (!c.kept) {
      EXPECT_EQ(u.m_path->GetSize(), 2);
      continue;
    }
    ASSERT_EQ(u.m_path->GetSize(), 1);
    const CNode* first = u.m_path->GetAt(0);
    EXPECT_TRUE(first->HasStop());
    EXPECT_TRUE(u.IsHaltedAtNode());
    EXPECT_TRUE(u.m_defilade);
    EXPECT_EQ(first->m_x, 20.0f);
    const auto* start =
        dynamic_cast<const CNOrdStartTime*>(first->Orders().FindOrderOfType(qor::node_order::kStartTime));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->m_startTime.GetTotalSeconds(), c.waitUntil);
  }
}

}  // namespace

namespace {

// The house (x 160 .. 180, y 60 .. 80) shelters dismount teams; its
// indirect-fire modifier for them is set per case.
TEST_F(AreaFire, StructuresShelterByTheirModifier) {
  const uint32_t seed = MidSeed();
  const int r = Roll(seed);
  CTerrainType* house = scene.flat.map.GetElevationMap()->GetTerrain()->m_types.GetAt(1);
  ASSERT_NE(house, nullptr);
  CVehicle* team = scene.db->GetVehicle(1);
  team->m_protectionValue = 50;
  struct Case {
    float modifier;
    int effect;
    bool affected;
    int suppression;
    bool destroyed;
  };
  // Protection is divided by the modifier and the kill chance multiplied by it. At 0.5, protection
  // 50 becomes 100 and suppression 150 - 100 = 50, while an effect of 2 * r becomes r and kills.
  // At 0 the impact reports no effect at all, even with an effect of 1000.
  const Case cases[] = {
      {0.0f, 1000, false, 0, false},  // neither suppression nor a kill roll
      {0.5f, 2 * r, true, 50, true},  // protection counts double; the kill chance halves
      {0.5f, 2 * r - 2, true, 50, false},
      {1.0f, r, true, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifier);
    qor::testing::StructureOf(house)->m_indirectFire[CTTCapStructure::kDismount] = c.modifier;
    team->m_heEffect = c.effect;
    scene.fixture.app.GetRandom().Seed(seed);
    // The point lies inside the house, and the last argument picks the dismount team, whose
    // modifier was just set.
    CUnit& u = scene.Place(0, 1, 170, 70, 1);
    EXPECT_EQ(Impact(u, Round(170, 70, 0)), c.affected);
    EXPECT_EQ(u.m_suppression, c.suppression);
    EXPECT_EQ(u.m_destroyed != 0, c.destroyed);
  }
}

}  // namespace
