/*
 * Checks the questions a platoon answers about its units: how many meet a test, whether a scenario
 * condition holds, how strong it is, what it sees and what it can breach. The answers come from
 * walking the elements, finding each unit in the fake units and its vehicle in the database. Which
 * elements take part differs from query to query, so the tests set detached, destroyed and missing
 * units one by one. The collecting queries append to lists given by the caller, and several checks
 * count what earlier calls have left there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/map_obstacles.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/condition_callback_unit.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

namespace test = qor::unit_test;
using qor::testing::PlatoonUnits;
using qor::testing::WestBarrier;

// An order standing for any kind by its type mask.
class ScriptedOrder : public CUnitOrder {
 public:
  explicit ScriptedOrder(int mask) : m_mask(mask) {}
  int TypeMask() const override { return m_mask; }
  int m_mask;
};

// Met and examined are separate numbers: an element the test does not apply to is skipped and adds
// to neither.
TEST(PlatoonQueries, CountsUnitsMeetingEachTest) {
  struct Case {
    const char* what;
    int test;
    std::function<void(PlatoonUnits&, qor::UnitTestContext&)> set;
    int met;
    int examined;
    bool stopAtMet = false;
    bool stopAtFailure = false;
  };
  auto none = [](PlatoonUnits&, qor::UnitTestContext&) {};
  auto halt02 = [](PlatoonUnits& p, qor::UnitTestContext&) {
    p.Halt(0);
    p.Halt(2);
  };
  const std::vector<Case> cases = {
      {"destroyed; a detached element not examined", test::kDestroyed,
       [](PlatoonUnits& p, qor::UnitTestContext&) {
         p.Unit(1).m_destroyed = 1;
         p.Element(3).m_detached = 1;
       },
       1, 3},
      {"mounted, asked of dismounts only", test::kMounted,
       [](PlatoonUnits& p, qor::UnitTestContext&) {
         auto* team = static_cast<CUCapDismount*>(p.Unit(2).m_capabilities->FindCapability(0x2));
         // Index 0 is a real carrier, unit 0, so the team counts as mounted.
         team->m_carrierUnit = 0;
       },
       1, 1},
      {"detached; destroyed units not examined", test::kDetached,
       [](PlatoonUnits& p, qor::UnitTestContext&) {
         // The detached test has to look at detached elements, which the destroyed test above
         // skips. Here the destroyed unit 3 is left out instead, giving 3 examined.
         p.Element(1).m_detached = 1;
         p.Unit(3).m_destroyed = 1;
       },
       1, 3},
      {"within radius", test::kWithinRadius,
       [](PlatoonUnits&, qor::UnitTestContext& c) {
         c.radius = 20;
         c.x = c.y = 10;
       },
       2, 4},
      {"within radius of a negative x", test::kWithinRadius,
       [](PlatoonUnits&, qor::UnitTestContext& c) {
         c.radius = 20;
         // A negative x switches the test off: no element is even examined.
         c.x = -1;
         c.y = 10;
       },
       0, 0},
      {"in a rectangle", test::kInRegion,
       [](PlatoonUnits&, qor::UnitTestContext& c) {
         // The corners are given in reverse, right and bottom first, and still enclose the same
         // square as the next case.
         c.region = CRect{25, 25, 5, 5};
       },
       2, 4},
      {"in its ellipse", test::kInRegion,
       [](PlatoonUnits&, qor::UnitTestContext& c) {
         c.region = CRect{5, 5, 25, 25};
         // A unit at (24, 24) lies in the square but not in its ellipse. The centre is (15, 15)
         // and both half axes are 10, so 0.81 + 0.81 = 1.62 is above 1.
         c.ellipse = true;
       },
       1, 4},
      {"carrier open, asked of carriers only", test::kCarrierOpen,
       [](PlatoonUnits& p, qor::UnitTestContext&) {
         static_cast<CUCapPersonnelCarrier*>(p.Unit(0).m_capabilities->FindCapability(0x4))->m_disembarking =
             1;
       },
       1, 3},
      {"halted at a stop", test::kHaltedAtStop, halt02, 2, 4},
      {"halted, first met ends the walk", test::kHaltedAtStop, halt02, 1, 1, true},
      {"halted, first failure ends the walk", test::kHaltedAtStop, halt02, 1, 2, false, true},
      {"blocked by an obstacle where halted", test::kBlockedByObstacle, halt02, 1, 4},
      {"no obstacles to ask", test::kBlockedByObstacle,
       [](PlatoonUnits& p, qor::UnitTestContext& c) {
         p.Halt(0);
         // Without an obstacle list the test cannot be asked, so even the halted unit is not
         // examined.
         c.obstacles = nullptr;
       },
       0, 0},
      {"breaching, without breachers", test::kBreaching, none, 0, 0},
      {"a test without a meaning", 3, none, 0, 0},
      {"no AI order, the node found by name", test::kNoAIOrder,
       [](PlatoonUnits& p, qor::UnitTestContext&) { p.fake.platoons["1 Plt"] = &p.platoon; }, 1, 1},
      {"an AI order running", test::kNoAIOrder,
       [](PlatoonUnits& p, qor::UnitTestContext&) {
         p.fake.platoons["1 Plt"] = &p.platoon;
         // The order tests look at the platoon found by its name as a single thing, which is why
         // examined is 1 and not 4.
         p.platoon.m_orders->Add(std::make_unique<CUOrdAIOrder>());
       },
       0, 1},
      {"no node of the name", test::kNoAIOrder, none, 0, 0},
      {"halted, but boarding", test::kHaltedAtStopNoMount,
       [](PlatoonUnits& p, qor::UnitTestContext&) {
         p.Halt(0);
         p.fake.platoons["1 Plt"] = &p.platoon;
         p.platoon.m_orders->Add(std::make_unique<ScriptedOrder>(0x1000000));
       },
       0, 1},
  };
  for (const Case& c : cases) {
    PlatoonUnits p;
    ASSERT_TRUE(p.base.loaded);
    qor::UnitTestContext context = p.Context();
    // The context is made before the case changes it, so each case states only what differs from
    // the fixture.
    c.set(p, context);
    // Starting at 10 shows that the function adds to the caller's count and does not set it, so a
    // caller has to start from 0 for one platoon alone.
    int examined = 10;
    EXPECT_EQ(p.platoon.CountUnitsMeeting(c.test, c.stopAtMet, c.stopAtFailure, context, &examined), c.met)
        << c.what;
    EXPECT_EQ(examined, 10 + c.examined) << c.what;
  }
}

TEST(PlatoonQueries, ObstacleTestsPassTheBreacherParameter) {
  PlatoonUnits p;
  p.Halt(0);
  qor::UnitTestContext c = p.Context();
  int examined = 0;
  p.platoon.CountUnitsMeeting(test::kBlockedByObstacle, false, false, c, &examined);
  // The list has one entry for each question put to the obstacles. One entry for four units means
  // that the three still moving were not asked about.
  EXPECT_EQ(p.obstacles.asked, std::vector<int>{-99}) << "asked only for the halted unit";
}

TEST(PlatoonQueries, ConditionsByCountAndByPercentage) {
  struct Case {
    int threshold;
    int percentage;
    int expected;
  };
  // Four units, two destroyed: two count.
  const std::vector<Case> cases = {
      {2, -1, 1},   // by count: 2 destroyed of at least 2
      {3, -1, 0},   // by count: 2 of 3
      {5, 50, 1},   // 5 above the 2 counting: 2 of 4 is 50 %
      {5, 51, 0},   //
      {5, 100, 0},  // every unit
      {5, 0, 1},    // any unit
      {0, -1, 1},   // any unit
      {3, 101, 0},  // no percentage: by count
  };
  for (const Case& c : cases) {
    PlatoonUnits p;
    p.Unit(1).m_destroyed = 1;
    p.Unit(3).m_destroyed = 1;
    EXPECT_EQ(p.platoon.TestCondition(test::kDestroyed, p.Context(), c.threshold, c.percentage), c.expected)
        << c.threshold << " " << c.percentage;
  }
  PlatoonUnits p;
  // A threshold of 0 still needs at least one unit that meets the test, so a test that no unit can
  // meet gives 0.
  EXPECT_EQ(p.platoon.TestCondition(test::kLegacy16, p.Context(), 0, -1), 0);
  qor::UnitTestContext far = p.Context();
  far.radius = -1;
  EXPECT_EQ(p.platoon.TestCondition(test::kWithinRadius, far, 0, -1), 0);
}

TEST(PlatoonQueries, ReachingTheStopNeedsAConditionalStart) {
  PlatoonUnits p;
  for (int i = 0; i < 4; ++i) p.Halt(i);
  EXPECT_EQ(p.platoon.TestCondition(test::kHaltedAtStop, p.Context(), 0, -1), 0)
      << "as if no unit had reached its stop";
  EXPECT_EQ(p.platoon.TestCondition(test::kHaltedAtStopNoMount, p.Context(), 0, 100), 1);
  // The same order turns both answers round: the plain halted test now holds, and the one that
  // excludes boarding stops holding.
  p.platoon.m_orders->Add(std::make_unique<ScriptedOrder>(0x20000));
  EXPECT_EQ(p.platoon.TestCondition(test::kHaltedAtStop, p.Context(), 0, -1), 1);
  EXPECT_EQ(p.platoon.TestCondition(test::kHaltedAtStopNoMount, p.Context(), 0, -1), 0);
}

TEST(PlatoonQueries, MoverClassesStrengthAndFrontage) {
  PlatoonUnits p;
  // Leaves two tanks and the dismount team, the three elements that the expected values below are
  // built on.
  p.platoon.DetachChild(3);
  EXPECT_EQ(p.platoon.GetMoverClasses(&p.fake, &p.base.db), qor::mover::kGround | qor::mover::kDismount);
  EXPECT_EQ(p.platoon.GetBosFlags(&p.fake, &p.base.db), qor::bos::kAttack | qor::bos::kDismount);
  EXPECT_EQ(p.platoon.CountUnitsWithCapability(qor::bos::kAttack, &p.fake, &p.base.db, false), 2);

  // Threat, protection and spacing of 0 each count as 1.
  EXPECT_FLOAT_EQ(p.platoon.GetCombatStrength(&p.fake, &p.base.db), 3.0f);
  p.base.Vehicle(0)->m_threatValue = 3;
  p.base.Vehicle(0)->m_protectionValue = 2;
  p.platoon.m_spacing = 10;
  p.Unit(2).m_destroyed = 1;
  // Each tank gives 3 * 2 * 10 = 60 and the team 1 * 1 * 10 = 10, together 130. The team's unit is
  // already destroyed and still counts.
  EXPECT_FLOAT_EQ(p.platoon.GetCombatStrength(&p.fake, &p.base.db), 3.0f * 2 * 10 * 2 + 10);
  // Only the element's own flag takes the team out, leaving 2 * 60 = 120.
  p.Element(2).m_destroyed = 1;
  EXPECT_FLOAT_EQ(p.platoon.GetCombatStrength(&p.fake, &p.base.db), 120.0f);
  EXPECT_FLOAT_EQ(p.platoon.GetSpeedScaled(&p.fake, &p.base.db), 120.0f * 0.000290023f);
  EXPECT_FLOAT_EQ(p.platoon.GetFrontage(&p.fake, &p.base.db), 20.0f);

  CHierarchyPlatoon empty;
  // An empty platoon is scaled as if its strength were 1, so the result is the bare factor and not
  // 0.
  EXPECT_FLOAT_EQ(empty.GetSpeedScaled(&p.fake, &p.base.db), 0.000290023f);
  EXPECT_EQ(empty.GetMoverClasses(&p.fake, &p.base.db), 0);
}

TEST(PlatoonQueries, RemovingElementsWithoutAFunction) {
  PlatoonUnits p;
  p.platoon.RemoveElementsWithoutBos(0, &p.fake, &p.base.db);
  EXPECT_EQ(p.platoon.GetChildCount(), 4) << "mask 0 removes nothing";
  // Removes unit 3 from the map while its element stays, to show that an element without a unit is
  // removed too.
  p.fake.units.erase({3, 0, 0});
  p.platoon.RemoveElementsWithoutBos(qor::bos::kDismount, &p.fake, &p.base.db);
  ASSERT_EQ(p.platoon.GetChildCount(), 1) << "tanks and the unit that is gone";
  // The children close up after a removal, so E2 is now at index 0.
  EXPECT_EQ(p.Element(0).m_name, "E2");
  p.base.Vehicle(1)->m_bosFlags = -1;
  p.platoon.RemoveElementsWithoutBos(qor::bos::kAttack, &p.fake, &p.base.db);
  EXPECT_EQ(p.platoon.GetChildCount(), 1) << "negative flags keep their element";
}

TEST(PlatoonQueries, CollectionsAndHandOvers) {
  PlatoonUnits p;
  p.Element(1).m_detached = 1;
  qor::ObArray<CConditionCallBackUnit> callbacks;
  p.platoon.AddCallbackUnits(&callbacks, 1, &p.fake, &p.base.db);
  ASSERT_EQ(callbacks.GetSize(), 3);
  // E1 is detached and skipped, so the third entry is unit 3.
  EXPECT_EQ(callbacks[2]->m_unitIndex, 3);
  EXPECT_EQ(callbacks[2]->m_side, 0);
  qor::ObArray<CConditionCallBackUnit> without;
  p.platoon.AddCallbackUnits(&without, 0, &p.fake, &p.base.db);
  EXPECT_TRUE(without.IsEmpty()) << "a flag of 0 with a database takes none";
  p.platoon.AddCallbackUnits(&without, -1, &p.fake, nullptr);
  EXPECT_EQ(without.GetSize(), 3);
  p.platoon.AddCallbackUnits(&without, 1, &p.fake, nullptr);
  // The list keeps the three entries of the call before; this call adds none.
  EXPECT_EQ(without.GetSize(), 3) << "a database is needed unless the flag is negative";

  qor::HierarchyChildren riders;
  EXPECT_EQ(p.platoon.CollectPassengers(&riders, &p.fake, true, 0), 1);
  // With 0x10000 all three attached elements are taken; without it, only one.
  EXPECT_EQ(p.platoon.CollectPassengers(&riders, &p.fake, true, 0x10000), 3);
  EXPECT_EQ(p.platoon.CollectPassengers(&riders, &p.fake, false, 0x10000), 0);
  // Each call returns what it added itself, while the list keeps growing: 1 + 3 + 0 = 4.
  EXPECT_EQ(riders.GetSize(), 4);

  CTaskOrgArray list;
  p.platoon.AddToTaskOrg(&list, true, false, false);
  EXPECT_EQ(list.GetSize(), 4) << "the name and three units in play";
  // Unit 1 belongs to the detached E1 and unit 7 to no element of the platoon, so the removal
  // below has to tell them apart.
  list.Add(std::make_unique<CTaskOrg>(1, 0));
  list.Add(std::make_unique<CTaskOrg>(7, 0));
  list.m_side = 1;
  EXPECT_EQ(p.platoon.RemoveFromTaskOrg(&list), 0) << "another side's list";
  list.m_side = 0;
  // The 1 stands for success and is not a count. Five of the six entries go: the name, the three
  // units in play and unit 1, which is removed although E1 is detached.
  EXPECT_EQ(p.platoon.RemoveFromTaskOrg(&list), 1);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0]->m_unitIndex, 7);

  std::vector<std::string> lines;
  p.Element(2).m_mounted = 1;
  p.Unit(2).m_name = "Team 2";
  p.Element(0).m_destroyed = 1;
  p.platoon.ListElementDescriptions(&p.fake, &p.base.db, &lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Team 2\t\t(Team, mounted)");
  EXPECT_EQ(lines[0], "\t\t(Tank, detached)");
}

TEST(PlatoonQueries, ContactsOfTheUsableUnits) {
  PlatoonUnits p;
  // Unit 0 sees units 2 and 3, unit 3 sees unit 1 but is destroyed.
  auto see = [&](int observer, int target, int value) {
    CUnitRef ref(target, 0, 0);
    ref.m_targetValue = value;
    p.Unit(observer).m_detections->InsertByRange(ref);
  };
  see(0, 2, 5);
  see(0, 3, 9);
  see(3, 1, 7);
  p.Unit(3).m_destroyed = 1;
  // Leaves the tanks without the dismount flag, so that a dismount mask can pick out only unit 2.
  p.base.Vehicle(0)->m_bosFlags = qor::bos::kAttack;
  auto all = p.platoon.CollectUnitRefs(&p.fake, &p.base.db, 0, 0, 0, 0, 0);
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->GetSize(), 1) << "the destroyed unit neither sees nor is seen";
  EXPECT_EQ((*all)[0]->m_unitIndex, 2);
  p.Unit(3).m_destroyed = 0;
  // With unit 3 back, its own sighting of unit 1 and unit 0's sighting of it both return.
  EXPECT_EQ(p.platoon.CountUnitRefs(&p.fake, &p.base.db, 0, 0, 0, 0, 0), 3);
  EXPECT_EQ(p.platoon.CountUnitRefs(&p.fake, &p.base.db, qor::bos::kDismount, 0, 0, 0, 0), 1);
  // Of the three contacts, unit 1 at (24, 24) lies outside the area and drops out.
  EXPECT_EQ(p.platoon.CountUnitRefs(&p.fake, &p.base.db, 0, 100, 100, 40, 40), 2)
      << "units 2 and 3 in the area";
  // Without a database there is no list at all, so a caller has to test for null before asking for
  // a size.
  EXPECT_EQ(p.platoon.CollectUnitRefs(&p.fake, nullptr, 0, 0, 0, 0, 0), nullptr);
}

TEST(PlatoonQueries, FireDirectionForAnIndirectFireUnit) {
  qor::testing::TwoVehicleDatabase base;
  ASSERT_TRUE(base.loaded);
  auto fire = std::make_unique<CVCapIndirectFire>();
  fire->m_highAngle = 1;
  // The vehicles get their capabilities before the units are constructed from them below.
  base.Vehicle(1)->m_capabilities->Add(std::move(fire));
  auto fdc = std::make_unique<CVCapFDC>();
  CVCapFDC* directs = fdc.get();
  fdc->m_highAngle = 0;
  base.Vehicle(0)->m_capabilities->Add(std::move(fdc));
  CUnit centre(&base.db, 0);
  CUnit gun(&base.db, 1);
  qor::testing::FakeUnits fake;
  fake.units[{0, 0, 0}] = &centre;
  fake.units[{1, 0, 0}] = &gun;
  CHierarchyPlatoon platoon;
  auto e = std::make_unique<CHierarchyElement>();
  e->m_unitIndex = 0;
  CHierarchyElement& element = *e;
  // Only the centre joins the platoon. The gun is known to the units alone, so the query can
  // direct a gun from outside the platoon.
  platoon.AddChild(std::move(e));

  EXPECT_EQ(platoon.HasFireDirectionFor(1, 0, &fake, &base.db), 0) << "low angle only, a high-angle gun";
  directs->m_highAngle = 1;
  EXPECT_EQ(platoon.HasFireDirectionFor(1, 0, &fake, &base.db), 1);
  // On the centre's side 0 stands for low angle, 1 for high angle and -1 for both.
  directs->m_highAngle = -1;
  EXPECT_EQ(platoon.HasFireDirectionFor(1, 0, &fake, &base.db), 1) << "both angles";
  EXPECT_EQ(platoon.HasFireDirectionFor(0, 0, &fake, &base.db), 0) << "no indirect fire to direct";
  centre.m_lockedInvisible = 1;
  EXPECT_EQ(platoon.HasFireDirectionFor(1, 0, &fake, &base.db), 0);
  // Cleared again so that the last check fails through the detached element and not through the
  // lock.
  centre.m_lockedInvisible = 0;
  element.m_detached = 1;
  EXPECT_EQ(platoon.HasFireDirectionFor(1, 0, &fake, &base.db), 0);
}

TEST(PlatoonQueries, MeanProtectionAndSortRank) {
  PlatoonUnits p;
  p.base.Vehicle(0)->m_protectionValue = 4;
  p.base.Vehicle(0)->m_bosFlags = qor::bos::kAttack | qor::bos::kRecon;
  // The team's flags are 0, so it counts towards the mean protection but not towards the rank.
  p.base.Vehicle(1)->m_protectionValue = 1;
  p.base.Vehicle(1)->m_bosFlags = 0;
  int rank = -1;
  // Protection (4 + 4 + 1 + 4) / 4 = 3.25; ranks of the three tanks only.
  EXPECT_EQ(p.platoon.GetMeanProtection(&p.fake, &p.base.db, &rank), 3);
  EXPECT_EQ(rank, VehicleSortRank(qor::bos::kAttack | qor::bos::kRecon));
  EXPECT_EQ(p.platoon.GetMeanProtection(nullptr, &p.base.db, &rank), 0);
  // The rank is overwritten even when the units are not given, so an old value does not remain.
  EXPECT_EQ(rank, 0);
}

TEST(PlatoonQueries, BreachersAndEngineersForObstacleKinds) {
  qor::testing::TwoVehicleDatabase base;
  ASSERT_TRUE(base.loaded);
  auto breacher = std::make_unique<CVCapBreacher>();
  breacher->m_obstacleTypes = qor::obstacle_kind::kMines;
  base.Vehicle(0)->m_capabilities->Add(std::move(breacher));
  auto engineer = std::make_unique<CVCapEngineer>();
  engineer->m_obstacleTypes = qor::obstacle_kind::kWire;
  base.Vehicle(1)->m_capabilities->Add(std::move(engineer));
  CUnit tank(&base.db, 0);
  CUnit sappers(&base.db, 1);
  qor::testing::FakeUnits fake;
  fake.units[{0, 0, 0}] = &tank;
  fake.units[{1, 0, 0}] = &sappers;
  CHierarchyPlatoon platoon;
  for (int i = 0; i < 2; ++i) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_unitIndex = i;
    platoon.AddChild(std::move(e));
  }
  // The breaches left belong to the unit and not to the vehicle, so they are set on the unit's own
  // engineer capability.
  auto* team = static_cast<CUCapEngineer*>(sappers.m_capabilities->FindCapability(qor::vcap::kEngineer));
  ASSERT_NE(team, nullptr);
  team->m_breachesRemaining = 0;
  struct Case {
    int kinds;
    int breaches;
    int expected;
  };
  const std::vector<Case> cases = {
      {qor::obstacle_kind::kMines, 0, 1},
      {qor::obstacle_kind::kWire, 0, 0},  // an engineer without breaches left
      {qor::obstacle_kind::kWire, 2, 1},
      {qor::obstacle_kind::kMines | qor::obstacle_kind::kWire, 2, 2},
      {qor::obstacle_kind::kTankDitches, 2, 0},
  };
  for (const Case& c : cases) {
    team->m_breachesRemaining = c.breaches;
    EXPECT_EQ(platoon.CountUnitsMatching(&fake, &base.db, c.kinds), c.expected)
        << c.kinds << " " << c.breaches;
  }
  // The tank's breacher has no limit of its own in these cases; only its destruction stops it from
  // counting.
  tank.m_destroyed = 1;
  EXPECT_EQ(platoon.CountUnitsMatching(&fake, &base.db, qor::obstacle_kind::kMines), 0);
  EXPECT_EQ(platoon.CountUnitsMatching(&fake, nullptr, qor::obstacle_kind::kWire), 0);
}

TEST(PlatoonQueries, WeaponRangesStatesAndElementsMovedOut) {
  PlatoonUnits p;
  // A tank's weapons of penetration 3 or more: W0 and W2, 200 each.
  int count = 0;
  // Mask 0 takes in every element. Three tanks with two such weapons give six, and 3 * 400 = 1200;
  // the team's weapon does not reach penetration 3.
  EXPECT_FLOAT_EQ(p.platoon.SumWeaponValue(0, 3, &p.fake, &p.base.db, &count), 3 * 400.0f);
  EXPECT_EQ(count, 6);
  p.Element(0).m_destroyed = 1;
  count = 0;
  EXPECT_FLOAT_EQ(p.platoon.SumWeaponValue(qor::bos::kDismount, 1, &p.fake, &p.base.db, &count), 200.0f)
      << "every element whatever its state; the mask picks the team";
  EXPECT_EQ(count, 1);

  p.Unit(2).m_name = "Team 2";
  p.Element(2).m_mounted = 1;
  p.Element(2).m_detached = 1;
  EXPECT_EQ(p.Element(2).DescribeState(&p.base.db, &p.fake, 0), "Team 2\t\t(Team, mounted, detached)");
  EXPECT_EQ(p.Element(0).DescribeState(&p.base.db, &p.fake, 0), "") << "destroyed";
  EXPECT_EQ(p.Element(2).DescribeState(nullptr, &p.fake, 0), "");

  qor::HierarchyChildren moved;
  // The result is 0 although all four elements move, so it must not be read as a count.
  EXPECT_EQ(p.platoon.MoveElementsTo(&moved), 0);
  EXPECT_EQ(p.platoon.GetChildCount(), 0);
  ASSERT_EQ(moved.GetSize(), 4);
  // The order of the elements is kept, and the destroyed E0 and the detached E2 move with the
  // others.
  EXPECT_EQ(static_cast<CHierarchyElement*>(moved[3])->m_name, "E3");
}

}  // namespace
