/*
 * Checks how each kind of order datum works out its result from a platoon or company, from the
 * other data it refers to and from the services handed to it. A test sets up units and a database,
 * puts named data with known values into a CUOrdAIOrderDataArray, lists those names in the
 * m_dataReferences of the datum under test, calls Calculate and reads the members it filled.
 * DataCalc runs on faked units with no map set in its services; the two fixtures on RouteMapTest
 * add a map with houses, which UseMap has to build before services.map is pointed at it. The later
 * DataCalc tests drive the map input: BeginMouseInput, Draw and TakeMapInput.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/weapon_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/orders/route_fixture.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::FakeUnits;
using qor::testing::TwoVehicleDatabase;

// Platoons of units of the two-vehicle database: vehicle 0 (the tank) and
// vehicle 1 (the team) take the BOS flags a test gives them.
class DataCalc : public ::testing::Test {
 protected:
  // The services hold pointers to the fixture's own members, so a test can change the fake or a
  // vehicle at any time and the next Calculate sees it.
  DataCalc() {
    services.units = &fake;
    services.db = &base.db;
  }
  // A platoon of units of those vehicle kinds, all at (x, y).
  std::unique_ptr<CHierarchyPlatoon> Platoon(const std::string& name, const std::vector<int>& kinds,
                                             float x = 100, float y = 100) {
    auto p = std::make_unique<CHierarchyPlatoon>();
    p->m_name = name;
    for (int kind : kinds) {
      // The index comes from the fixture-wide list of units, not from the platoon, so several
      // platoons built in one test never share a unit index.
      const int index = static_cast<int>(units.size());
      units.push_back(std::make_unique<CUnit>(&base.db, kind));
      units.back()->m_x = x;
      units.back()->m_y = y;
      // The fake keeps a raw pointer. It stays good when the vector grows, because the vector
      // holds unique_ptrs and the units themselves do not move.
      fake.units[{index, 0, 0}] = units.back().get();
      auto e = std::make_unique<CHierarchyElement>();
      // The child count is read before the element is added, so the elements of platoon P are
      // called P-0, P-1 and so on.
      e->m_name = name + "-" + std::to_string(p->GetChildCount());
      e->m_unitIndex = index;
      p->AddChild(std::move(e));
    }
    return p;
  }
  // Each platoon name of the divided forces with the force holding it.
  static std::map<std::string, int> ForceOf(const CUOrdAIOrderDataDivideForce& d) {
    // A platoon that landed in no force has no entry, so the at() of the caller throws and the
    // test fails. One held by two forces shows the higher force number, since the later write
    // replaces the earlier one.
    std::map<std::string, int> where;
    for (int f = 0; f < 4; ++f) {
      const CHierarchyArray& force = *d.m_forces[static_cast<size_t>(f)];
      for (int i = 0; i < force.GetChildCount(); ++i)
        where[static_cast<CHierarchyPlatoon*>(force.GetChildObject(i))->m_name] = f;
    }
    return where;
  }
  // Every unit of the database shares these weapons, so the ranges count for all platoons of the
  // test, whether built before or after the call.
  void SetWeaponRanges(int w0, int w1, int w2) {
    CWeaponArray* weapons = base.db.GetWeaponList();
    weapons->GetAt(0)->m_range = w0;
    weapons->GetAt(1)->m_range = w1;
    weapons->GetAt(2)->m_range = w2;
  }

  // Members are destroyed from the last to the first: the units go before the fake that points to
  // them and before the database they were built on. Keep base at the top.
  TwoVehicleDatabase base;
  FakeUnits fake;
  std::vector<std::unique_ptr<CUnit>> units;
  qor::OrderServices services;
  CUOrdAIOrderDataArray data;
};

TEST_F(DataCalc, DivideForceSplitsACompanyByMissionAndExclusions) {
  // One row is one company: kinds gives the vehicle of each platoon, platoonBos goes into each
  // platoon's own m_bosFlags, and expected is read by the same index as kinds.
  struct Case {
    const char* what;
    int division;
    std::vector<int> kinds;  // one single-unit platoon per entry
    int platoonBos;
    bool noSupport;
    std::vector<int> expected;  // the force of each platoon, in order
  };
  // Row one: P0 has the engineers and takes force 0, P1 goes to force 2 and P2 to force 1. Five
  // like platoons in defence go round the forces as 0, 1, 2, 0, 1; with noSupport set, each 1 of
  // that round becomes a 2, giving 0, 2, 2, 0, 2.
  const Case cases[] = {
      {"breach: one engineer platoon, two others", 0x4, {0, 1, 1}, 1, false, {0, 2, 1}},
      {"breach: all engineers, support then assault borrow", 0x4, {0, 0, 0}, 1, false, {0, 2, 1}},
      {"defend: five manoeuvre platoons", 0x20, {1, 1, 1, 1, 1}, 1, false, {0, 1, 2, 0, 1}},
      {"defend without support or center", 0x20, {1, 1, 1, 1, 1}, 1, true, {0, 2, 2, 0, 2}},
      {"defend: artillery platoons to the reserve", 0x20, {0, 1}, 1, false, {3, 0}},
  };
  base.Vehicle(0)->m_bosFlags = qor::bos::kEngineer;
  base.Vehicle(1)->m_bosFlags = qor::bos::kAttack;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Vehicle 0 turns from engineer to artillery at the first defence row and is never turned
    // back, so the breach rows must stay ahead of the defence rows in the table.
    if (c.division == 0x20) base.Vehicle(0)->m_bosFlags = qor::bos::kArtillery;
    CHierarchyCompany company;
    company.m_name = "Co";
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      // Company and platoons are new for each row, while their units pile up in the fixture under
      // fresh indexes. The names P0, P1 can therefore be used again.
      auto p = Platoon("P" + std::to_string(i), {c.kinds[i]});
      p->m_bosFlags = c.platoonBos;
      company.AdoptChild(std::move(p));
    }
    CUOrdAIOrderDataDivideForce divide;
    divide.m_division = c.division;
    divide.m_noSupportOrCenter = c.noSupport;
    ASSERT_EQ(divide.Calculate(&data, &company, services, 0), 1);
    const auto where = ForceOf(divide);
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(where.at("P" + std::to_string(i)), c.expected[i]) << i;
  }
}

TEST_F(DataCalc, DivideForceOnAPlatoonLeavesEmptyForcesAndPlatoonBitsNameNone) {
  auto p = Platoon("P", {1});
  CUOrdAIOrderDataDivideForce divide;
  divide.m_division = 0x4;
  // A lone platoon has nothing to divide, yet the call succeeds and leaves all four forces present
  // but empty.
  EXPECT_EQ(divide.Calculate(&data, p.get(), services, 0), 1);
  for (const auto& f : divide.m_forces) EXPECT_EQ(f->GetChildCount(), 0);
  EXPECT_EQ(divide.GetDividedForce(0x1), nullptr);
  // The force for 0x4 is returned although it is empty, so a caller must tell a null force from
  // one without children.
  EXPECT_NE(divide.GetDividedForce(0x4), nullptr);
  // A null node is a failure, 0, not a division into empty forces.
  EXPECT_EQ(divide.Calculate(&data, nullptr, services, 0), 0);
}

TEST_F(DataCalc, ForcePercentageRoundsInSinglePrecision) {
  auto p = Platoon("P", {1, 1, 1, 1, 1});
  // Five vehicles: 50 percent is 2.5 and goes up to 3, -10 percent is -0.5 and gives 0, not a
  // negative count.
  const std::pair<int, int> cases[] = {{50, 3}, {0, 0}, {-10, 0}, {100, 5}};
  for (const auto& [percentage, expected] : cases) {
    CUOrdAIOrderDataForcePercentage d;
    d.m_percentage = percentage;
    ASSERT_EQ(d.Calculate(&data, p.get(), services, 0), 1);
    // The total counts all vehicles of the platoon and does not depend on the percentage, even
    // where that is 0 or negative.
    EXPECT_EQ(d.m_totalVehicles, 5) << percentage;
    EXPECT_EQ(d.m_vehiclesForPercentage, expected) << percentage;
    EXPECT_TRUE(d.m_force.ownsForce);
  }
}

TEST_F(DataCalc, ModeOfTravelWalksWhenTransportIsShort) {
  struct Case {
    // The summary is the mover bits of the whole force, places the room on carriers and teams the
    // number that need it. The expected mode is in the same kind of bits.
    int summary, places, teams, forceDismounted, mode;
  };
  // Rows one and two differ only in the places: 1 for 2 teams gives 0x2, 3 for 2 teams gives 0x1.
  // Row three has the room and still gives 0x2 because of the order. Of 0x41 only 0x40 is kept,
  // whereas 0x21 comes through whole.
  const Case cases[] = {
      {0x3, 1, 2, 0, 0x2},    // too few places: on foot
      {0x3, 3, 2, 0, 0x1},    // room for all: mounted
      {0x3, 3, 2, 1, 0x2},    // ordered on foot
      {0x41, 0, 0, 0, 0x40},  // amphibious first
      {0x21, 0, 0, 0, 0x21},  // the water bits ride along
      {0x4, 0, 0, 0, 0x4},
  };
  auto p = Platoon("P", {0});
  for (const Case& c : cases) {
    fake.moverClasses = c.summary;
    // The fake answers by flag: key 1 yields the places and key 2 the teams, the two numbers that
    // are set against each other.
    fake.carrierPlacesByFlags = {{1, c.places}, {2, c.teams}};
    CUOrdAIOrderDataModeOfTravel d;
    d.m_forceDismounted = c.forceDismounted;
    ASSERT_EQ(d.Calculate(&data, p.get(), services, 0), 1);
    EXPECT_EQ(d.m_mode, c.mode) << c.summary << " " << c.places;
    // The summary is kept as it was found, also where the chosen mode drops some of its bits, as
    // with 0x41.
    EXPECT_EQ(d.m_moverSummary, c.summary);
  }
}

TEST_F(DataCalc, CommonWeaponRangeMeansTheCountedRanges) {
  // The tank carries W0 (penetration 5), W2 (3) and W1 (1) on its turret.
  SetWeaponRanges(300, 50, 200);
  auto p = Platoon("P", {0});
  // At a minimum of 3, W0 (300) and W2 (200) count, W2 just reaching the limit: the mean is 250
  // and half of it 125. At a minimum of 6 no weapon counts, and the result is 0 rather than a
  // division by zero.
  const std::pair<int, float> cases[] = {{3, 125.0f}, {6, 0.0f}};
  for (const auto& [penetration, expected] : cases) {
    CUOrdAIOrderDataCommonWeaponRange d;
    d.m_minimumPenetration = penetration;
    d.m_fraction = 0.5f;
    ASSERT_EQ(d.Calculate(&data, p.get(), services, 0), 1);
    EXPECT_FLOAT_EQ(d.m_commonRange, expected) << penetration;
  }
}

// A datum added to the list under a name, already calculated so that its
// values stand.
template <class T>
T* AddDatum(CUOrdAIOrderDataArray& data, const std::string& name) {
  auto d = std::make_unique<T>();
  d->m_dataName = name;
  d->m_calculated = 1;
  // The list takes ownership, so the pointer is fetched before the move. It is good for as long as
  // the list keeps the datum, and tests use it to fill in values.
  T* raw = d.get();
  data.Add(std::move(d));
  return raw;
}

TEST_F(DataCalc, OrpStandsBackFromTheCandidateTowardTheNode) {
  SetWeaponRanges(100, 100, 100);
  auto p = Platoon("P", {0}, 100, 100);
  auto* sbf = AddDatum<CUOrdAIOrderDataSBFLocation>(data, "sbf");
  sbf->m_sbfX = 150;  // 50 from the node
  sbf->m_sbfY = 100;
  auto* range = AddDatum<CUOrdAIOrderDataCommonWeaponRange>(data, "range");
  // Cleared again so that the ORP has to get this datum calculated first. The distance of 100
  // expected below then comes from the weapon ranges set above and not from a value written by the
  // test.
  range->m_calculated = 0;
  CUOrdAIOrderDataORP orp;
  orp.m_dataReferences = {"range", "sbf"};
  ASSERT_EQ(orp.Calculate(&data, p.get(), services, 0), 1);
  // The full distance of 100 is more than the 50 between node and candidate and would put the ORP
  // behind the node. It therefore stands back by half the gap: 150 - 25 = 125.
  EXPECT_FLOAT_EQ(orp.m_defaultDistance, 100.0f);
  EXPECT_NEAR(orp.m_orpX, 125.0f, 1e-3);  // half the 50 to the candidate
  EXPECT_NEAR(orp.m_orpY, 100.0f, 1e-3);
  // No travel datum is among the references, and the travel word still comes out as 1.
  EXPECT_EQ(orp.m_travelWord, 1);

  // Without a distance the node's own position stands.
  CUOrdAIOrderDataORP bare;
  // With no references at all the call succeeds; neither a distance nor a candidate is required.
  ASSERT_EQ(bare.Calculate(&data, p.get(), services, 0), 1);
  EXPECT_FLOAT_EQ(bare.m_orpX, 100.0f);
}

TEST_F(DataCalc, RoutesStartAtTheApproachPointOrTheOrp) {
  auto p = Platoon("P", {0}, 100, 100);
  // The route looks its node up by name among the live platoons, so the pointer passed to
  // Calculate is not enough. The last check empties this table and gets 0.
  fake.platoons["P"] = p.get();
  auto* objective = AddDatum<CUOrdAIOrderDataObjective>(data, "obj");
  // The centre is (220, 100) and the node lies due west of it, so the route starts on the west
  // side, at x = 200, and ends at the centre.
  objective->m_rect = CRect{200, 80, 240, 120};
  CUOrdAIOrderDataRoute toObjective;
  toObjective.m_dataReferences = {"obj"};
  ASSERT_EQ(toObjective.Calculate(&data, p.get(), services, 0), 1);
  EXPECT_NEAR(toObjective.m_startX, 200.0f, 1e-3);  // the outline facing the node
  EXPECT_NEAR(toObjective.m_startY, 100.0f, 1e-3);
  EXPECT_FLOAT_EQ(toObjective.m_endX, 220.0f);
  EXPECT_FLOAT_EQ(toObjective.m_endY, 100.0f);
  EXPECT_GE(toObjective.m_path->GetSize(), 1);

  auto* orp = AddDatum<CUOrdAIOrderDataORP>(data, "orp");
  orp->m_orpX = 150;
  orp->m_orpY = 150;
  // With a line among the references the route ends at x = 300, where the line stands; with an ORP
  // it starts from there and not from an approach point.
  auto* line = AddDatum<CUOrdAIOrderDataObstacleLine>(data, "line");
  line->m_x1 = 300;
  line->m_y1 = 50;
  line->m_x2 = 300;
  line->m_y2 = 250;
  CUOrdAIOrderDataRoute fromOrp;
  fromOrp.m_dataReferences = {"orp", "line"};
  ASSERT_EQ(fromOrp.Calculate(&data, p.get(), services, 0), 1);
  EXPECT_EQ(fromOrp.m_startFromORP, 1);
  EXPECT_FLOAT_EQ(fromOrp.m_startX, 150.0f);
  EXPECT_FLOAT_EQ(fromOrp.m_startY, 150.0f);
  EXPECT_FLOAT_EQ(fromOrp.m_endX, 300.0f);

  // No live node of the name: no route.
  fake.platoons.clear();
  EXPECT_EQ(fromOrp.Calculate(&data, p.get(), services, 0), 0);
}

TEST_F(DataCalc, BreachLanesCrossTheLineAtAlternatingOffsets) {
  // Vehicle 0 must count as an engineer here: the three such units of the platoon give three
  // lanes, and the single one of the next test gives one.
  base.Vehicle(0)->m_bosFlags = qor::bos::kEngineer;
  struct Case {
    float nodeY;
    // Both are measured from the line and add up to 200, the length of a lane. From y = 140 the
    // lane starts level with the node, 60 before the line. From y = 190 the node is only 10 away,
    // so the lane starts 25 before the line and runs 175 beyond it.
    float before, beyond;
  };
  // The line runs east-west at y = 200; the force comes from the south.
  const Case cases[] = {{140.0f, 60.0f, 140.0f}, {190.0f, 25.0f, 175.0f}};
  for (const Case& c : cases) {
    // Each case has a list of its own. In a shared one the second case would add another datum
    // named line beside the first.
    CUOrdAIOrderDataArray list;
    auto p = Platoon("P", {0, 0, 0}, 200, c.nodeY);
    fake.platoons["P"] = p.get();
    auto* line = AddDatum<CUOrdAIOrderDataObstacleLine>(list, "line");
    line->m_x1 = 100;
    line->m_y1 = 200;
    line->m_x2 = 300;
    line->m_y2 = 200;
    CUOrdAIOrderDataBreachLane lanes;
    lanes.m_dataReferences = {"line"};
    ASSERT_EQ(lanes.Calculate(&list, p.get(), services, 0), 1);
    ASSERT_EQ(lanes.m_laneNames.size(), 3u);
    EXPECT_NEAR(lanes.m_approachAngle, 0.0f, 1e-5);  // north, across the line
    // The first lane goes through the middle of the line at x = 200, the second 20 to its east and
    // the third 20 to its west.
    const float offsets[] = {0.0f, 20.0f, -20.0f};
    for (size_t j = 0; j < 3; ++j) {
      const auto& lane = lanes.m_lanes[j];
      EXPECT_NEAR(lane.startX, 200.0f + offsets[j], 1e-3) << j;
      EXPECT_NEAR(lane.startY, 200.0f - c.before, 1e-3) << j;
      EXPECT_NEAR(lane.endY, 200.0f + c.beyond, 1e-3) << j;
    }
    float x = 0.0f;
    float y = 0.0f;
    // The point lies 1 west of the start of the middle lane, so that start is found at distance 1;
    // the far end of the same lane is 200 away.
    EXPECT_NEAR(lanes.FindNearestLaneEnd(199, 200 - c.before, &x, &y), 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(x, 200.0f);
  }
  // Without lanes the distance is -99 and both coordinates are overwritten with -99. Callers must
  // test for that before they use the point as a place on the map.
  CUOrdAIOrderDataBreachLane none;
  float x = 0.0f;
  float y = 0.0f;
  EXPECT_FLOAT_EQ(none.FindNearestLaneEnd(10, 10, &x, &y), -99.0f);
  EXPECT_FLOAT_EQ(x, -99.0f);
  EXPECT_FLOAT_EQ(y, -99.0f);
}

TEST_F(DataCalc, BreachLanesFromTheNorthKeepTheirSenseAcrossSouth) {
  base.Vehicle(0)->m_bosFlags = qor::bos::kEngineer;
  CUOrdAIOrderDataArray list;
  auto p = Platoon("P", {0}, 200, 260);
  fake.platoons["P"] = p.get();
  // Heading just west of due south: -pi plus a little, the approach +pi.
  p->m_path->Add(std::make_unique<CNode>(200.0f, 260.0f, nullptr));
  // Only 0.01 west over 160 south, so the heading is about 0.00006 from -pi. Subtracted as plain
  // numbers, heading and approach differ by nearly 2 pi although they point the same way. Unless
  // that difference is brought back into range, the lane would be taken for one running the other
  // way.
  p->m_path->Add(std::make_unique<CNode>(199.99f, 100.0f, nullptr));
  auto* line = AddDatum<CUOrdAIOrderDataObstacleLine>(list, "line");
  line->m_x1 = 100;
  line->m_y1 = 200;
  line->m_x2 = 300;
  line->m_y2 = 200;
  CUOrdAIOrderDataBreachLane lanes;
  lanes.m_dataReferences = {"line"};
  ASSERT_EQ(lanes.Calculate(&list, p.get(), services, 0), 1);
  // Plus and minus pi are the same direction, so only the size of the angle is checked.
  EXPECT_NEAR(std::fabs(lanes.m_approachAngle), 3.14159f, 1e-3) << "south, across the line";
  ASSERT_EQ(lanes.m_lanes.size(), 1u);
  EXPECT_GT(lanes.m_lanes[0].startY, 200.0f) << "starting on the force's side";
}

TEST_F(DataCalc, SupportPlatoonsSpreadOnTheBackBearing) {
  // Four support platoons of equal range with no help map: the area lies
  // north of the node (mission heading 0), the platoons fan out behind it.
  auto node = Platoon("Co", {0}, 100, 100);
  auto* divide = AddDatum<CUOrdAIOrderDataDivideForce>(data, "div");
  for (const char* name : {"A", "B", "C", "D"}) {
    auto p = std::make_unique<CHierarchyPlatoon>();
    p->m_name = name;
    divide->m_forces[1]->AddChild(std::move(p));
    // The first number is the direct fire range: two ranges of 100 put the area 200 ahead. The 10
    // is the platoon's radius, and four of them make the area radius of 40. The -99 entries stand
    // for no indirect fire.
    fake.platoonStates[name] = {100, 1, 10.0f, -99, -99.0f};
  }
  CUOrdAIOrderDataSBFLocation sbf;
  sbf.m_dataReferences = {"div"};
  ASSERT_EQ(sbf.Calculate(&data, node.get(), services, 0), 1);
  ASSERT_EQ(sbf.m_platoonNames, (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_FLOAT_EQ(sbf.m_areaRadius, 40.0f);
  EXPECT_NEAR(sbf.m_areaY, 300.0f, 1e-3);  // 200 (the two ranges) north
  const float kTen = 0.1745329f;
  // Ten degrees in radians. Bearings are taken from the area centre, with 0 north and growing to
  // the east, which is why x goes with the sine and y with the cosine.
  const float bearings[] = {3.14159265f, 3.14159265f - kTen, 3.14159265f + kTen, 3.14159265f + 2 * kTen};
  // Each facing is the bearing turned by pi, so the platoon looks back at the area. Platoon A at
  // bearing pi stands at (100, 180) and faces 0, north; D at pi plus 20 degrees faces 20 degrees.
  // Unreduced, these would come out near 2 pi.
  const float facings[] = {0.0f, -kTen, kTen, 2 * kTen};  // within (-pi, pi]
  for (size_t i = 0; i < 4; ++i) {
    const auto& e = sbf.m_entries[i];
    EXPECT_NEAR(e.x, 100.0f + 120.0f * std::sin(bearings[i]), 1e-3) << i;
    EXPECT_NEAR(e.y, 300.0f + 120.0f * std::cos(bearings[i]), 1e-3) << i;
    EXPECT_NEAR(e.facing, facings[i], 1e-5) << i;
    EXPECT_FLOAT_EQ(e.fireRadius, 40.0f);
  }
  float x = 0.0f;
  float y = 0.0f;
  float r = 0.0f;
  EXPECT_EQ(sbf.FindPlatoonEntry("C", &x, &y, &r), 1);
  EXPECT_EQ(sbf.FindPlatoonEntry("Z", &x, &y, &r), 0);
}

TEST_F(DataCalc, ADefenceOrdersItsSupportPlatoonsByRangeAcrossTheForces) {
  auto node = Platoon("Co", {0}, 100, 100);
  auto* divide = AddDatum<CUOrdAIOrderDataDivideForce>(data, "div");
  // Marks the division as a defence. The platoons of forces 0, 1 and 2 are then gathered into one
  // list, sorted by range from near to far: 30, 40, 60, 90.
  divide->m_division = 0x20;
  struct Entry {
    const char* name;
    int force;
    int range;
  };
  // The rows are mixed on purpose: neither the order of adding nor the order of the forces gives
  // the expected list, so only a sort by range passes.
  for (const Entry& e :
       {Entry{"F0 far", 0, 90}, Entry{"F1 mid", 1, 60}, Entry{"F2 near", 2, 30}, Entry{"F0 near", 0, 40}}) {
    auto p = std::make_unique<CHierarchyPlatoon>();
    p->m_name = e.name;
    divide->m_forces[static_cast<size_t>(e.force)]->AddChild(std::move(p));
    fake.platoonStates[e.name] = {e.range, 1, 10.0f, -99, -99.0f};
  }
  CUOrdAIOrderDataSBFLocation sbf;
  sbf.m_dataReferences = {"div"};
  ASSERT_EQ(sbf.Calculate(&data, node.get(), services, 0), 1);
  EXPECT_EQ(sbf.m_platoonNames, (std::vector<std::string>{"F2 near", "F0 near", "F1 mid", "F0 far"}));
}

TEST_F(DataCalc, IndirectFireHalfArcIsCappedAtAQuarterTurn) {
  // Reference 200 north of the node; a far distance of 100 would give a half
  // arc of 2.0 rad: capped, the two platoons stand due west and due east.
  auto node = Platoon("Co", {0}, 100, 100);
  auto* orp = AddDatum<CUOrdAIOrderDataORP>(data, "orp");
  orp->m_orpX = 100;
  orp->m_orpY = 300;
  auto* divide = AddDatum<CUOrdAIOrderDataDivideForce>(data, "div");
  for (const char* name : {"G1", "G2"}) {
    auto p = std::make_unique<CHierarchyPlatoon>();
    p->m_name = name;
    divide->m_forces[3]->AddChild(std::move(p));
    // The direct fire range is -99 here. The indirect range is 125 and the radius 6, and two such
    // platoons give the area radius of 12.
    fake.platoonStates[name] = {-99, 0, 0.0f, 125, 6.0f};
  }
  CUOrdAIOrderDataIFPositionArea area;
  area.m_dataReferences = {"orp", "div"};
  ASSERT_EQ(area.Calculate(&data, node.get(), services, 0), 1);
  EXPECT_FLOAT_EQ(area.m_areaRadius, 12.0f);
  // The firing band for a range of 125 runs from half of it, 62.5, to four fifths, 100. Its middle
  // is 81.25, so the platoons stand at x = 18.75 and x = 181.25, level with the reference.
  // Uncapped at 2.0 rad they would lie north of it or south of it, not beside it.
  const float middle = (62.5f + 100.0f) * 0.5f;
  EXPECT_NEAR(area.m_entries[0].x, 100.0f - middle, 1e-3);
  EXPECT_NEAR(area.m_entries[0].y, 300.0f, 1e-3);
  EXPECT_NEAR(area.m_entries[1].x, 100.0f + middle, 1e-3);
}

// The map input each kind starts, seeds and draws.
TEST_F(DataCalc, MapInputStartsSeedsAndDrawsEachKind) {
  auto p = Platoon("P", {0});
  fake.platoons["P"] = p.get();
  auto& app = base.app;
  struct Case {
    // Seeded tells whether the datum already holds a usable shape. Only then is the tool given
    // that shape in advance and something drawn.
    std::unique_ptr<CUOrdAIOrderData> datum;
    int kind;
    bool seeded;
  };
  auto objective = std::make_unique<CUOrdAIOrderDataObjective>();
  objective->m_rect = CRect{10, 20, 50, 60};
  auto flat = std::make_unique<CUOrdAIOrderDataObjective>();
  flat->m_rect = CRect{10, 20, 10, 60};  // a zero side
  // This datum holds no coordinates, only a name. It is seeded because the fake has a live platoon
  // P under that name.
  auto named = std::make_unique<CUOrdAIOrderDataSpecifiedForce>();
  named->m_hierarchyName = "P";
  auto orp = std::make_unique<CUOrdAIOrderDataORP>();
  orp->m_orpX = 30;
  orp->m_orpY = 40;
  auto line = std::make_unique<CUOrdAIOrderDataObstacleLine>();
  line->m_x1 = 1;
  line->m_y1 = 2;
  line->m_x2 = 3;
  line->m_y2 = 4;
  auto lane = std::make_unique<CUOrdAIOrderDataBreachLane>();
  lane->m_centreX = 120;
  lane->m_centreY = 120;
  lane->m_radius = 20;
  std::vector<Case> cases;
  cases.push_back({std::move(objective), 1, true});
  cases.push_back({std::move(flat), 1, false});
  cases.push_back({std::move(named), 32, true});
  cases.push_back({std::move(orp), 4, true});
  cases.push_back({std::move(line), 8, true});
  cases.push_back({std::move(lane), 16, true});
  auto sbf = std::make_unique<CUOrdAIOrderDataSBFLocation>();
  sbf->m_sbfX = 70;
  sbf->m_sbfY = 80;
  cases.push_back({std::move(sbf), 2, true});
  for (Case& c : cases) {
    SCOPED_TRACE(c.datum->GetKindName());
    c.datum->m_mouseInput = 1;
    c.datum->m_dataName = "d";
    // The application is shared by all rows, so its records are cleared before each one; the size
    // checks below count the calls of one datum only.
    app.mapInputStarts.clear();
    app.mapInputGraphics.clear();
    app.mapInputOK = false;
    // The input starts in each row, also for the flat rectangle: a missing shape leaves out the
    // seed but does not stop the user from drawing one.
    ASSERT_EQ(c.datum->BeginMouseInput(services, p.get(), -99.0f, -99.0f), 1);
    ASSERT_EQ(app.mapInputStarts.size(), 1u);
    EXPECT_EQ(app.mapInputStarts[0].kind, c.kind);
    EXPECT_EQ(app.mapInputOK, c.seeded);
    EXPECT_EQ(app.MapInput().seeded[0], c.seeded);
    c.datum->Draw(p.get(), services);
    // Draw follows the same rule as the seed: the flat rectangle adds no graphic, each other datum
    // exactly one of its own kind.
    ASSERT_EQ(app.mapInputGraphics.size(), c.seeded ? 1u : 0u);
    if (c.seeded) {
      EXPECT_EQ(app.mapInputGraphics[0].kind, c.kind);
    }
  }
  // The support-by-fire datum asks for its fire area next: a circle.
  CUOrdAIOrderDataSBFLocation sbf2;
  sbf2.m_mouseInput = 1;
  int more = 0;
  int second = -1;
  app.MapInput().x1 = 70;
  app.MapInput().y1 = 80;
  // Taking the input has two steps here. The first call takes x1, y1 as the location and sets more
  // to 1, and the datum remembers that the area is still open. The order Take, Begin, Take
  // matters, since the next Begin starts a circle instead of a point.
  ASSERT_EQ(sbf2.TakeMapInput(services, p.get(), -99.0f, -99.0f, &more, &second), 1);
  EXPECT_EQ(more, 1);
  EXPECT_FLOAT_EQ(sbf2.m_sbfX, 70.0f);
  app.mapInputStarts.clear();
  ASSERT_EQ(sbf2.BeginMouseInput(services, p.get(), -99.0f, -99.0f), 1);
  EXPECT_EQ(app.mapInputStarts.back().kind, 16);
  app.MapInput().x1 = 100;
  // From 100 to 140 is 40 across, which gives a radius of 20. More goes back to 0, so the input of
  // this datum is complete.
  app.MapInput().x2 = 140;
  ASSERT_EQ(sbf2.TakeMapInput(services, p.get(), -99.0f, -99.0f, &more, &second), 1);
  EXPECT_EQ(more, 0);
  EXPECT_FLOAT_EQ(sbf2.m_areaRadius, 20.0f);
  // Without map input the datum hands over to the next one.
  CUOrdAIOrderDataModeOfTravel plain;
  plain.m_dataName = "plain";
  EXPECT_EQ(plain.BeginMouseInput(services, p.get(), -99.0f, -99.0f), 1);
  // This list is never cleared in the test. A size of 1 therefore also shows that none of the data
  // before it reported itself as finished.
  ASSERT_EQ(app.finishedInputs.size(), 1u);
  EXPECT_EQ(app.finishedInputs[0], "plain");
}

TEST_F(DataCalc, BreachAreaDrawnAsASquareKeepsItsRadius) {
  auto p = Platoon("P", {0});
  CUOrdAIOrderDataBreachLane lane;
  lane.m_mouseInput = 1;
  auto& tool = base.app.MapInput();
  tool.x1 = 100;
  tool.y1 = 100;
  tool.x2 = 140;
  tool.y2 = 140;
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int more = -1;
  int second = -1;
  ASSERT_EQ(lane.TakeMapInput(services, p.get(), -99.0f, -99.0f, &more, &second), 1);
  EXPECT_EQ(more, 0);
  // The radius is half the side of 40, not half the diagonal, which would be about 28.3. The
  // centre lies midway at 120.
  EXPECT_FLOAT_EQ(lane.m_radius, 20.0f);
  EXPECT_FLOAT_EQ(lane.m_centreX, 120.0f);
  ASSERT_EQ(lane.BeginMouseInput(services, p.get(), -99.0f, -99.0f), 1);
  // The circle goes back into the tool as the same square: 120 - 20 = 100 and 120 + 20 = 140.
  // Opening and closing the input again and again must not make the area grow.
  EXPECT_FLOAT_EQ(base.app.MapInput().x1, 100.0f);
  EXPECT_FLOAT_EQ(base.app.MapInput().y2, 140.0f);
}

// Obstacle lines on the flat route map (400 x 200), laid toward the east.
class ObstacleLineOnMap : public qor::testing::RouteMapTest {
 protected:
  // Adds the objective and the ORP that the line needs, then calculates it. Call it after UseMap,
  // because it takes the map pointer at that moment.
  int Lay(CUOrdAIOrderDataObstacleLine* line) {
    services.units = &units;
    services.db = &db;
    services.map = map.get();
    auto* objective = AddDatum<CUOrdAIOrderDataObjective>(list, "obj");
    objective->m_rect = CRect{40, 90, 60, 110};  // placement at (50, 100)
    auto* orp = AddDatum<CUOrdAIOrderDataORP>(list, "orp");
    orp->m_orpX = 100;  // facing east
    orp->m_orpY = 100;
    line->m_dataReferences = {"obj", "orp"};
    return line->Calculate(&list, &platoon, services, 0);
  }
  CQorDatabase db;
  qor::OrderServices services;
  CUOrdAIOrderDataArray list;
};

TEST_F(ObstacleLineOnMap, LaysTheLineAcrossTheFacingAtTheStandOff) {
  UseMap({});
  CUOrdAIOrderDataObstacleLine line;
  ASSERT_EQ(Lay(&line), 1);
  // 200 east of the placement, 300 north and south along the line; the
  // ends are truncated after adding a half, so -200 becomes -199.
  EXPECT_EQ(line.m_x1, 250);
  // The ends are not cut off at the map: 400 and -199 both lie outside its 200 in y.
  EXPECT_EQ(line.m_y1, 400);
  EXPECT_EQ(line.m_x2, 250);
  EXPECT_EQ(line.m_y2, -199);
}

TEST_F(ObstacleLineOnMap, MovesItsMiddleOntoTheFirstFreePoint) {
  // The house covers the middle of the line at (250, 100). To the north it reaches y = 125, so 110
  // and 120 are blocked too; to the south it ends at 95, so y = 90 is free.
  UseMap({{240, 95, 260, 125}});
  CUOrdAIOrderDataObstacleLine line;
  ASSERT_EQ(Lay(&line), 1);
  // The first free point lies 10 south; -10 truncated after adding a half
  // moves both ends by -9.
  EXPECT_EQ(line.m_y1, 391);
  EXPECT_EQ(line.m_y2, -208);
}

TEST_F(ObstacleLineOnMap, FailsWithoutAPlacementUnlessDrawn) {
  UseMap({});
  // Lay is not used here, since it would add the objective and the ORP. The list stays empty and
  // no references are set.
  services.units = &units;
  services.db = &db;
  CUOrdAIOrderDataObstacleLine line;
  EXPECT_EQ(line.Calculate(&list, &platoon, services, 0), 0);
  // A drawn line has its ends already, so the same call with the same empty list now succeeds.
  line.m_mouseInput = 1;
  EXPECT_EQ(line.Calculate(&list, &platoon, services, 0), 1);
}

// A platoon "P" of one tank of the two-vehicle database at (100, 100),
// heading east, on the flat route map.
class DataOnRouteMap : public qor::testing::RouteMapTest {
 protected:
  DataOnRouteMap() {
    tank = std::make_unique<CUnit>(&vehicles.db, 0);
    tank->m_x = 100;
    tank->m_y = 100;
    // A quarter turn from north, which is east, as angles are measured from north toward east.
    tank->m_heading = 1.5707964f;
    units.units[{0, 0, 0}] = tank.get();
    platoon.m_name = "P";
    auto e = std::make_unique<CHierarchyElement>();
    e->m_name = "P-0";
    e->m_unitIndex = 0;
    e->m_isLeader = 1;
    platoon.AddChild(std::move(e));
    units.platoons["P"] = &platoon;
    // The map is left out here. UseMap builds it for each test or case, and services.map has to be
    // set again after each such call.
    services.units = &units;
    services.db = &vehicles.db;
  }
  std::unique_ptr<CUnit> tank;
  std::vector<std::unique_ptr<CUnit>> others;
  qor::OrderServices services;
  CUOrdAIOrderDataArray list;
};

TEST_F(DataOnRouteMap, IndirectFirePlatoonsNeverShareAFiringPosition) {
  // One artillery position 80 south of the reference at (200, 190): in the
  // firing band of both platoons (62.5 .. 100 for a range of 125).
  CAITerrainArray aim;
  auto position = std::make_unique<CAITerrainSBF>();
  position->m_x = {200};
  position->m_y = {110};
  position->m_angle = {0};
  position->m_bos = {qor::bos::kArtillery};
  // Called once the points, the angle and the flags are in place, and before the position is added
  // and stored.
  position->Recompute();
  aim.Add(std::move(position));
  // The file has to be on disk before UseMap is called with its name.
  aim.StoreFile((set.data / "guns.aim").string());
  UseMap({}, "guns.aim");
  services.map = map.get();
  tank->m_x = 200;
  tank->m_y = 10;
  auto* orp = AddDatum<CUOrdAIOrderDataORP>(list, "orp");
  orp->m_orpX = 200;
  orp->m_orpY = 190;
  auto* divide = AddDatum<CUOrdAIOrderDataDivideForce>(list, "div");
  for (const char* name : {"G1", "G2"}) {
    auto p = std::make_unique<CHierarchyPlatoon>();
    p->m_name = name;
    divide->m_forces[3]->AddChild(std::move(p));
    units.platoonStates[name] = {-99, 0, 0.0f, 125, 6.0f};
  }
  CUOrdAIOrderDataIFPositionArea area;
  area.m_dataReferences = {"orp", "div"};
  ASSERT_EQ(area.Calculate(&list, &platoon, services, 0), 1);
  ASSERT_EQ(area.m_entries.size(), 2u);
  // An entry of -99 means that the platoon has a position from the map and needs no computed
  // point. The second platoon finds that position taken and so gets real coordinates.
  EXPECT_EQ(area.m_entries[0].x, -99.0f) << "the first takes the position";
  EXPECT_NE(area.m_entries[1].x, -99.0f) << "the second stands on the arc";
}

TEST_F(DataOnRouteMap, OrpOnBlockedGroundTriesTenAndTwentyToEachSide) {
  // From the candidate at (300, 100) the ORP stands 35 back toward the
  // node, at (265, 100); the search runs north (plus) and south.
  auto* sbf = AddDatum<CUOrdAIOrderDataSBFLocation>(list, "sbf");
  sbf->m_sbfX = 300;
  sbf->m_sbfY = 100;
  // The datum counts as calculated, so the 35 is used as it stands. It is less than the 200
  // between node and candidate, so the full distance applies: 300 - 35 = 265.
  AddDatum<CUOrdAIOrderDataCommonWeaponRange>(list, "range")->m_commonRange = 35.0f;
  AddDatum<CUOrdAIOrderDataModeOfTravel>(list, "travel")->m_mode = 0x1;
  struct Case {
    const char* what;
    Box house;
    float y;
  };
  // Each house but the first spans x = 265. With y from 85 to 125 the points 110, 120 and 90 are
  // blocked and 80 is free. With y from 75 to 125 all four tries fail, and the ORP stays at 100,
  // on blocked ground, while Calculate still returns 1.
  const Case cases[] = {
      {"free ground stands", {10, 10, 20, 20}, 100.0f},
      {"the first step north", {260, 95, 270, 105}, 110.0f},
      {"twenty north", {260, 85, 270, 115}, 120.0f},
      {"twenty south when north is blocked", {260, 85, 270, 125}, 80.0f},
      {"no further than twenty (n = 3)", {260, 75, 270, 125}, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap({c.house});
    services.map = map.get();
    CUOrdAIOrderDataORP orp;
    orp.m_dataReferences = {"range", "sbf", "travel"};
    ASSERT_EQ(orp.Calculate(&list, &platoon, services, 0), 1);
    EXPECT_FLOAT_EQ(orp.m_defaultDistance, 35.0f);
    EXPECT_NEAR(orp.m_orpX, 265.0f, 1e-3);
    EXPECT_NEAR(orp.m_orpY, c.y, 1e-3);
  }
}

TEST_F(DataOnRouteMap, ObstructedLaneTakesTheNextOffsetOrEndsAtALateObstruction) {
  // A north-south line at x = 200 and the node 100 west of its middle: the
  // lane runs east from (100, 100) to (300, 100), 200 long.
  vehicles.Vehicle(0)->m_bosFlags = qor::bos::kEngineer;
  auto* line = AddDatum<CUOrdAIOrderDataObstacleLine>(list, "line");
  line->m_x1 = 200;
  line->m_y1 = 20;
  line->m_x2 = 200;
  line->m_y2 = 180;
  struct Case {
    const char* what;
    Box house;
    float y, endX;
  };
  // The house at x = 200 is met halfway, so the lane is given up and the one 20 further along the
  // line is tried. The house at x = 280 is met after 180 of the 200, past the line, so the lane is
  // kept and shortened to end there.
  const Case cases[] = {
      {"clear", {10, 10, 20, 20}, 100.0f, 300.0f},
      {"obstructed 100 from the start: the next offset", {200, 95, 210, 105}, 120.0f, 300.0f},
      {"obstructed 180 from the start: ends there", {280, 95, 290, 105}, 100.0f, 280.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap({c.house});
    services.map = map.get();
    CUOrdAIOrderDataBreachLane lanes;
    lanes.m_dataReferences = {"line"};
    ASSERT_EQ(lanes.Calculate(&list, &platoon, services, 0), 1);
    ASSERT_EQ(lanes.m_lanes.size(), 1u);
    EXPECT_NEAR(lanes.m_approachAngle, 1.5707964f, 1e-5);
    const auto& lane = lanes.m_lanes[0];
    EXPECT_NEAR(lane.startX, 100.0f, 1e-3);
    EXPECT_NEAR(lane.startY, c.y, 1e-3);
    EXPECT_NEAR(lane.endX, c.endX, 2.0f);
    EXPECT_NEAR(lane.endY, c.y, 1e-3);
  }
}

TEST_F(DataOnRouteMap, RouteIsLaidWithTheNamedFormationsExtent) {
  // Three tanks whose current formation is a column in place (no extent),
  // ordered on to the ORP at (220, 50) in "Wide": 30 to each side of the
  // leader. A house 16 north of the straight route only meets a corridor of
  // that width.
  vehicles.Vehicle(0)->m_bosFlags = qor::bos::kAttack;
  // Template positions are multiplied by the spacing: 3 times 10 gives the half width of 30 for
  // Wide.
  platoon.m_spacing = 10;
  for (int i = 1; i < 3; ++i) {
    others.push_back(std::make_unique<CUnit>(&vehicles.db, 0));
    units.units[{i, 0, 0}] = others.back().get();
    auto e = std::make_unique<CHierarchyElement>();
    e->m_name = "P-" + std::to_string(i);
    e->m_unitIndex = i;
    platoon.AddChild(std::move(e));
  }
  tank->m_x = 20;
  tank->m_y = 50;
  for (size_t i = 0; i < others.size(); ++i) {
    others[i]->m_x = 20;
    others[i]->m_y = 40.0f - 10.0f * float(i);
  }
  units.AddTemplate(CFormationPlatoonTemplate::kPlatoonKind, 0, "Column");
  units.AddTemplate(CFormationPlatoonTemplate::kPlatoonKind, 0, "Wide");
  CFormationPlatoonTemplate* column = units.ownTemplates->FindByName("Column");
  CFormationPlatoonTemplate* wide = units.ownTemplates->FindByName("Wide");
  ASSERT_TRUE(column && wide);
  column->m_combatY = {0, -1, -2};
  wide->m_combatX = {0, -3, 3};
  ASSERT_NE(platoon.m_orders->SetFormationFromTemplate(column), nullptr);
  // These checks secure the premise. If both formations had the same extent, the comparison of the
  // routes below would prove nothing.
  float radius = 0, halfWidth = 0, depth = 0;
  ASSERT_TRUE(platoon.MeasureFormation("Wide", &radius, &halfWidth, &depth, &units, &vehicles.db));
  EXPECT_FLOAT_EQ(halfWidth, 30.0f);
  float current = 0, unused = 0;
  platoon.GetFormationExtent(&current, &unused, &unused);
  EXPECT_EQ(current, 0.0f) << "the column in place has no extent";

  UseMap({{118, 66, 125, 80}});
  services.map = map.get();
  auto* orp = AddDatum<CUOrdAIOrderDataORP>(list, "orp");
  orp->m_orpX = 220;
  orp->m_orpY = 50;
  // Only the name is ordered. The column remains the platoon's formation in place, so the route
  // has to measure Wide from its template and not ask the platoon for its current extent.
  AddDatum<CUOrdAIOrderDataFormation>(list, "form")->m_platoonFormation = "Wide";
  CUOrdAIOrderDataRoute route;
  route.m_dataReferences = {"orp", "form"};
  ASSERT_EQ(route.Calculate(&list, &platoon, services, 0), 1);
  ASSERT_EQ(route.m_formationNames, std::vector<std::string>{"Wide"});

  // The same route as the builder lays it for that extent: wide enough to
  // meet the house, it turns away from it. For the column's extent it runs
  // straight along y = 50.
  auto Laid = [&](float width, float lookAhead) {
    CNodeArray laid;
    // Start and goal are fixed, and the end, formation names and travel mode come from the route
    // under test, so that only the extent differs between two calls. It reads those members when
    // called and is therefore of use only after route.Calculate.
    laid.BuildRoute(platoon.GetUnitSize(), width, lookAhead, 20, 50, 220, 50, route.m_endX, route.m_endY,
                    &units, nullptr, &platoon, -99, map.get(), route.m_formationNames, "",
                    route.m_travelMode);
    return laid;
  };
  auto Nodes = [](const CNodeArray& path) {
    std::vector<std::string> nodes;
    for (int i = 0; i < path.GetSize(); ++i) {
      const CNode* n = path.GetAt(i);
      // Coordinates are cut to whole numbers and joined with the formation at the node, so two
      // paths match if they agree to the unit and change formation at the same nodes.
      nodes.push_back(std::to_string(int(n->m_x)) + "," + std::to_string(int(n->m_y)) + FormationAt(n));
    }
    return nodes;
  };
  const auto got = Nodes(*route.m_path);
  EXPECT_EQ(got, Nodes(Laid(radius, halfWidth)));
  // Three nodes at least, so that node 1 lies between start and end and can show the turn.
  ASSERT_GE(got.size(), 3u);
  EXPECT_NE(route.m_path->GetAt(1)->m_y, 50.0f) << "turns away from the house";
  const CNodeArray straight = Laid(0, 0);
  // The last node is left out; only the nodes before it have to lie on y = 50.
  for (int i = 0; i < straight.GetSize() - 1; ++i) EXPECT_NEAR(straight.GetAt(i)->m_y, 50.0f, 0.01f) << i;
  EXPECT_NE(got, Nodes(straight));
}

}  // namespace
