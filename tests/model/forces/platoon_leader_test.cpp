/*
 * Checks how platoons, companies and a whole array pick their leader, and how a platoon's
 * position, heading and rectangle selection then depend on that leader. Leadership is a mark on an
 * element: some tests set it by hand, others run an election, and the queries read it back
 * together with the state of the element or its unit. Each test builds its own tree and fake
 * units, so nothing carries over between tests. Within a test the changes add up, so later
 * expectations rely on the marks and damage set earlier and the blocks cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/equipment/vcap_fire_support.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

using qor::testing::PlatoonUnits;

// Builds a loose element that the caller moves into a container. Array index 0 matches the keys
// under which the tests register their fake units, so the unit number alone decides which unit is
// found.
std::unique_ptr<CHierarchyElement> Element(const std::string& name, int unit, int rank, bool platoonLeader,
                                           bool commander) {
  auto e = std::make_unique<CHierarchyElement>();
  e->m_name = name;
  e->m_unitIndex = unit;
  e->m_unitArrayIndex = 0;
  e->m_rank = rank;
  e->m_platoonLeaderCapable = platoonLeader ? 1 : 0;
  e->m_companyCommandCapable = commander ? 1 : 0;
  return e;
}

TEST(PlatoonLeader, LeaderQueryKeepsTheFlags) {
  PlatoonUnits p;
  // A company commander riding with a platoon leads it without being able
  // to lead a platoon; asking twice gives the same answer.
  p.Element(1).m_isLeader = 1;
  p.Element(1).m_companyCommandCapable = 1;
  EXPECT_EQ(p.platoon.GetLeaderElement(), &p.Element(1));
  EXPECT_EQ(p.platoon.GetLeaderElement(), &p.Element(1));
  EXPECT_EQ(p.Element(1).m_isLeader, 1);

  // A destroyed leader is passed over; the next flagged one decides.
  p.Element(0).m_isLeader = 1;
  // Element 0 comes before element 1 and is fully able to lead, so being destroyed is the one
  // thing that keeps it from being the answer.
  p.Element(0).m_platoonLeaderCapable = 1;
  p.Element(0).m_destroyed = 1;
  EXPECT_EQ(p.platoon.GetLeaderElement(), &p.Element(1));
  // A flagged element able to lead nothing ends the search.
  p.Element(1).m_companyCommandCapable = 0;
  // Element 0 is still destroyed, so element 1 is the first flagged candidate, and it now has
  // neither capability.
  EXPECT_EQ(p.platoon.GetLeaderElement(), nullptr);

  // A company's leader must be able to command it.
  CHierarchyCompany company;
  // Able to lead a platoon but not to command: the first capability must not count for a company.
  company.AddChild(Element("C", 0, 1, true, false));
  company.GetChild(0)->m_isLeader = 1;
  EXPECT_EQ(company.GetLeaderElement(), nullptr);
  company.GetChild(0)->m_companyCommandCapable = 1;
  EXPECT_EQ(company.GetLeaderElement(), company.GetChild(0));
}

TEST(PlatoonLeader, ElectsTheLowestRankInPlay) {
  PlatoonUnits p;
  // The lowest number wins, but -99 stands outside the contest although it is numerically the
  // smallest. The two 3s test the tie.
  const int ranks[] = {5, 3, 3, -99};
  for (int i = 0; i < 4; ++i) {
    p.Element(i).m_platoonLeaderCapable = 1;
    p.Element(i).m_rank = ranks[i];
    p.Element(i).m_fireDirection = 1;
  }
  // An old mark on an earlier element. The election has to clear it, or the leader query would
  // meet element 0 before the new leader.
  p.Element(0).m_isLeader = 1;
  CHierarchyArray array;
  p.platoon.ElectLeaders(&array, &p.fake);
  EXPECT_EQ(p.platoon.GetLeaderElement(), &p.Element(1)) << "the earlier of two rank 3";
  EXPECT_EQ(p.platoon.m_hasLeader, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.Element(i).m_isLeader, i == 1 ? 1 : 0) << i;
    EXPECT_EQ(p.Element(i).m_fireDirection, 0) << i;
  }

  p.Unit(1).m_lockedInvisible = 1;
  p.platoon.ElectLeaders(&array, &p.fake);
  EXPECT_EQ(p.platoon.GetLeaderElement(), &p.Element(2)) << "an invisible unit does not lead";

  // Only rank -99 left: no leader.
  p.Element(0).m_destroyed = 1;
  // Now 0 is destroyed, 1 invisible and 2 detached, which leaves element 3 with its rank of -99.
  p.Element(2).m_detached = 1;
  p.platoon.ElectLeaders(&array, &p.fake);
  EXPECT_EQ(p.platoon.GetLeaderElement(), nullptr);
  EXPECT_EQ(p.platoon.m_hasLeader, 0);

  // The builder elects from the tree alone.
  p.base.app.State().builder = true;
  // Unit 1 was invisible and is now gone altogether, yet element 1 wins with rank 3. Elements 0
  // and 2 stay out because their marks are in the tree itself.
  p.fake.units.erase({1, 0, 0});
  p.platoon.ElectLeaders(&array, &p.fake);
  EXPECT_EQ(p.platoon.GetLeaderElement(), &p.Element(1));
  p.base.app.State().builder = false;
}

TEST(PlatoonLeader, CompanyElectsByCommandAndItsPlatoonsByTheirRule) {
  PlatoonUnits p;
  CHierarchyCompany company;
  company.AddChild(Element("Able", 0, 1, true, false));
  company.AddChild(Element("Baker", 1, 2, false, true));
  company.AddChild(Element("Charlie", 2, 0, false, true));
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->AddChild(Element("Dog", 3, 4, true, false));
  // Taken before the move, because the company owns the platoon afterwards. It stays usable as
  // long as the company lives.
  CHierarchyPlatoon* child = platoon.get();
  company.AdoptChild(std::move(platoon));
  // Charlie's unit is not in play; Able may not command.
  p.Unit(2).m_destroyed = 1;
  CHierarchyArray array;
  company.ElectLeaders(&array, &p.fake);
  // Charlie has rank 0 and Able rank 1, but both are ruled out, so Baker wins with rank 2.
  EXPECT_EQ(company.GetLeaderElement(), company.GetChild(1));
  EXPECT_EQ(company.m_hasLeader, 1);
  EXPECT_EQ(company.GetChild(0)->m_isLeader, 0);
  EXPECT_EQ(child->GetLeaderElement(), child->GetChild(0));

  EXPECT_EQ(company.ClearLeaders(&p.fake, &array), 4);
  EXPECT_EQ(company.m_hasLeader, 0);
  // Clearing reaches down into the child platoon, not just the company's own elements.
  EXPECT_EQ(child->m_hasLeader, 0);
  EXPECT_EQ(child->GetChild(0)->m_isLeader, 0);
}

// A side of an array: company "A Co" holding platoon "1 Plt" (a fire
// direction centre 0 and a gun 1) and its commander 2; a gun 3 directly
// under the array; platoon "2 Plt" with a gun 4 and no one able to lead.
TEST(PlatoonLeader, ArrayElectsEveryLevelAndLinksFireDirection) {
  qor::testing::TwoVehicleDatabase base;
  // Stops the test here if the database did not load, before its vehicles are used.
  ASSERT_TRUE(base.loaded);
  auto fdc = std::make_unique<CVCapFDC>();
  fdc->m_highAngle = -1;  // directs both angles
  base.Vehicle(0)->m_capabilities->Add(std::move(fdc));
  auto fire = std::make_unique<CVCapIndirectFire>();
  fire->m_highAngle = 1;
  base.Vehicle(1)->m_capabilities->Add(std::move(fire));
  std::vector<std::unique_ptr<CUnit>> units;
  qor::testing::FakeUnits fake;
  // Capabilities sit on the vehicle, so units 0 and 2 share the fire direction centre and units 1,
  // 3 and 4 are guns.
  const int kinds[] = {0, 1, 0, 1, 1};
  for (int i = 0; i < 5; ++i) {
    units.push_back(std::make_unique<CUnit>(&base.db, kinds[i]));
    fake.units[{i, 0, 0}] = units.back().get();
  }
  CHierarchyArray array;
  auto company = std::make_unique<CHierarchyCompany>();
  company->m_name = "A Co";
  auto first = std::make_unique<CHierarchyPlatoon>();
  first->m_name = "1 Plt";
  first->AddChild(Element("FDC", 0, 1, true, false));
  first->AddChild(Element("Gun1", 1, 2, false, false));
  company->AdoptChild(std::move(first));
  company->AddChild(Element("CO", 2, 1, false, true));
  array.AdoptCompany(std::move(company));
  // Rank 0 and both capabilities, so only its place directly under the array can keep this element
  // from being elected.
  array.AddChild(Element("Gun3", 3, 0, true, true));
  auto second = std::make_unique<CHierarchyPlatoon>();
  second->m_name = "2 Plt";
  second->AddChild(Element("Gun4", 4, 1, false, false));
  array.AdoptChild(std::move(second));
  // Stale flags from the file.
  array.FindElementByLabel("Gun3")->m_isLeader = 1;
  array.FindElementByLabel("Gun4")->m_fireDirection = 1;

  array.ElectAllLeaders(&base.db, &fake);
  EXPECT_EQ(array.FindPlatoon("1 Plt")->GetLeaderElement(), array.FindElementByLabel("FDC"));
  EXPECT_EQ(array.FindCompany("A Co")->GetLeaderElement(), array.FindElementByLabel("CO"));
  EXPECT_EQ(array.FindElementByLabel("Gun3")->m_isLeader, 0) << "the array's own elements are not elected";
  EXPECT_EQ(array.FindPlatoon("2 Plt")->m_hasLeader, 0);
  EXPECT_EQ(array.m_hasLeader, 0);
  // Gun1's platoon has an elected leader whose vehicle can direct fire, and that centre's -1
  // covers the gun's high angle of 1.
  EXPECT_EQ(array.FindElementByLabel("Gun1")->m_fireDirection, 1);
  EXPECT_EQ(array.FindElementByLabel("FDC")->m_fireDirection, 0) << "nothing to direct";
  EXPECT_EQ(array.FindElementByLabel("Gun3")->m_fireDirection, 0) << "no container";
  EXPECT_EQ(array.FindElementByLabel("Gun4")->m_fireDirection, 0) << "a container without leader";

  // Without a database no link is made; leaders are still elected.
  array.ElectAllLeaders(nullptr, &fake);
  // The first run had set this to 1, so the second run must also take old links away.
  EXPECT_EQ(array.FindElementByLabel("Gun1")->m_fireDirection, 0);
  EXPECT_EQ(array.FindPlatoon("1 Plt")->m_hasLeader, 1);
}

TEST(PlatoonPosition, LeaderPositionWithOffsetAndMountedLeader) {
  PlatoonUnits p;
  float x = 0.0f;
  float y = 0.0f;
  EXPECT_FALSE(p.platoon.GetPosition(&p.fake, &x, &y, true)) << "no leader";
  EXPECT_TRUE(p.platoon.GetPosition(&p.fake, &x, &y, false)) << "any element";
  // Without insisting on a leader, the position comes from element 0 at (10, 10).
  EXPECT_EQ(x, 10.0f);
  EXPECT_FALSE(p.platoon.GetPosition(nullptr, &x, &y, false));
  // A failed query overwrites the earlier 10 with -99, so callers cannot keep a stale position by
  // accident.
  EXPECT_EQ(x, -99.0f);

  p.Element(1).m_isLeader = 1;
  p.Element(1).m_platoonLeaderCapable = 1;
  auto formation = std::make_unique<CUOrdPlatoonFormation>("Wedge");
  formation->m_offsetX = 3.0f;
  formation->m_offsetY = 4.0f;
  p.platoon.m_orders->AddOrder(std::move(formation));
  EXPECT_TRUE(p.platoon.GetPosition(&p.fake, &x, &y, true));
  // The leader stands at (24, 24) and the formation offset is (3, 4), giving (27, 28).
  EXPECT_EQ(x, 27.0f);
  EXPECT_EQ(y, 28.0f);

  // A mounted leader: no position unless mounted hierarchies are drawn,
  // even though other units are available.
  p.Unit(1).m_carrierUnit = 3;
  // Together with carrier unit 3 this names the tank at (80, 80).
  p.Unit(1).m_carrierArray = 0;
  p.Unit(1).m_carrierSide = 0;
  ASSERT_TRUE(p.Unit(1).IsMounted());
  EXPECT_FALSE(p.platoon.GetPosition(&p.fake, &x, &y, false));
  p.base.app.GetSettings().Set("[draw mounted hierarchies]", "TRUE");
  EXPECT_TRUE(p.platoon.GetPosition(&p.fake, &x, &y, true));
  // Adding the offset of 3 would have given 83.
  EXPECT_EQ(x, 80.0f) << "the carrier's position, no offset";
  // Only units 0 to 3 are registered, so this lookup finds nothing.
  p.Unit(1).m_carrierUnit = 9;
  EXPECT_FALSE(p.platoon.GetPosition(&p.fake, &x, &y, true)) << "a carrier not found";
  EXPECT_EQ(x, -99.0f);
}

TEST(PlatoonPosition, PathPointCentroidAndHeading) {
  PlatoonUnits p;
  p.Element(1).m_isLeader = 1;
  p.Element(1).m_platoonLeaderCapable = 1;
  float x = 0.0f;
  float y = 0.0f;
  auto formation = std::make_unique<CUOrdPlatoonFormation>("Line");
  formation->m_offsetX = 2.0f;
  auto place = std::make_unique<CUOrdPlatoonFormationPlace>();
  place->m_leader = 1;
  place->m_elementName = "E3";
  formation->m_places.Add(std::move(place));
  // Kept so the order can still be edited once the platoon's order list owns it.
  CUOrdPlatoonFormation* order = formation.get();
  p.platoon.m_orders->AddOrder(std::move(formation));
  p.platoon.GetLeaderPathPoint(&p.fake, &x, &y, false);
  EXPECT_EQ(x, 24.0f) << "the formation does not place this leader";
  order->m_places.GetAt(0)->m_elementName = "E1";
  p.platoon.GetLeaderPathPoint(&p.fake, &x, &y, false);
  // The place now names the leader E1, so the offset applies: 24 + 2 = 26.
  EXPECT_EQ(x, 26.0f);

  int count = 0;
  ASSERT_EQ(p.platoon.GetCentroid(&x, &y, &count, &p.base.db, &p.fake), 1);
  EXPECT_EQ(count, 4);
  // 164 / 4 = 41.
  EXPECT_FLOAT_EQ(x, (10.0f + 24.0f + 50.0f + 80.0f) / 4);
  p.base.Vehicle(1)->m_bosFlags = 0;  // the team has no sort rank now
  ASSERT_EQ(p.platoon.GetCentroid(&x, &y, &count, &p.base.db, &p.fake), 1);
  EXPECT_EQ(count, 3);
  // Leaving out the team at 50 gives 114 / 3 = 38.
  EXPECT_FLOAT_EQ(x, (10.0f + 24.0f + 80.0f) / 3);
  p.base.Vehicle(0)->m_bosFlags = 0;
  ASSERT_EQ(p.platoon.GetCentroid(&x, &y, &count, &p.base.db, &p.fake), 1);
  EXPECT_EQ(count, 4) << "none ranked: all count";
  EXPECT_EQ(p.platoon.GetCentroid(&x, &y, &count, nullptr, &p.fake), 0);

  // A halted platoon faces where its leader faces.
  p.platoon.m_path->ResetToPoint(24.0f, 24.0f, false);
  p.Unit(1).m_path->RemoveAll();
  p.Unit(1).m_heading = 1.25f;
  EXPECT_FLOAT_EQ(p.platoon.GetHeading(&p.fake), 1.25f);
  // This gives the path its first leg, from (24, 24) to (34, 24), which now outranks the leader's
  // own 1.25. Headings run from the y axis towards the x axis, so due east is a quarter turn.
  p.platoon.m_path->Add(std::make_unique<CNode>(34.0f, 24.0f, nullptr));
  EXPECT_NEAR(p.platoon.GetHeading(&p.fake), 1.5707964f, 1e-6f) << "east along the first leg";
  p.platoon.m_path->RemoveAll();
  p.Unit(1).m_destroyed = 1;
  // With no path and the leader's unit destroyed, there is nothing left to take a heading from.
  EXPECT_EQ(p.platoon.GetHeading(&p.fake), 0.0f);
}

TEST(PlatoonPosition, CollectedByItsLeaderInARectangle) {
  PlatoonUnits p;
  p.Element(1).m_isLeader = 1;
  p.Element(1).m_platoonLeaderCapable = 1;
  p.Element(3).m_detached = 1;
  struct Case {
    float x1, y1, x2, y2;
    bool include;
    int entries;
  };
  // The name entry and the three units in play; corners either way, edges in.
  for (const Case& c : {Case{0, 0, 30, 30, true, 4}, Case{30, 30, 24, 24, true, 4},
                        Case{25, 0, 90, 90, true, 0}, Case{0, 0, 30, 30, false, 0}}) {
    // Only the leader at (24, 24) decides. The first rectangle takes the whole platoon although
    // the team at (50, 50) lies outside it; the third holds the team but starts at x = 25, so it
    // takes nothing.
    auto list = p.platoon.CollectInRect(c.x1, c.y1, c.x2, c.y2, c.include, &p.fake);
    // A miss gives an empty list, not a null one.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSize(), c.entries) << c.x1 << " " << c.x2;
    EXPECT_EQ(list->m_side, 0);
  }
  // The rectangle below still covers the leader, but an invisible leader selects nothing, and no
  // other element steps in.
  p.Unit(1).m_lockedInvisible = 1;
  EXPECT_EQ(p.platoon.CollectInRect(0, 0, 30, 30, true, &p.fake)->GetSize(), 0);
}

}  // namespace
