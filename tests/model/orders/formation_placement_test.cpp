/*
 * Checks how formation orders turn a template or an area formation into a place for each unit of a
 * platoon. Placement builds the platoon, the template and the services, sorts the units into an
 * admin and a combat list, and Place() then has the platoon's order array make the order and runs
 * it over those lists. Results are read back from unit positions, unit paths, conditional starts
 * and the requests that the fake records. The sorted lists must be rebuilt when a test changes
 * what they are sorted by. The last two tests leave geometry aside and check which datum, node
 * size and doctrine an order accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

using qor::testing::PlatoonUnits;

// The place each unit of PlatoonUnits takes: the dismount (unit 2, the
// lowest sort rank) goes behind the three attack vehicles.
constexpr int kPlaceOf[4] = {0, 1, 3, 2};

// The four units of PlatoonUnits placed by a template whose place k stands
// k spacings to the right and k back (spacing 5).
struct Placement {
  // Template places are counted in spacings, so place 3 holds (3, -3) and comes out 15 right and
  // 15 back at spacing 5. Only the combat tables are filled, as the four units all sort as combat
  // units by default.
  Placement() {
    p.platoon.m_spacing = 5;
    for (int i = 0; i < 20; ++i) {
      line.m_combatX[size_t(i)] = float(i);
      line.m_combatY[size_t(i)] = -float(i);
      line.m_combatDirection[size_t(i)] = 0.25f;
    }
    line.m_name = "Echelon";
    // services points into this same object, so a Placement has to stay where it was built.
    services.units = &p.fake;
    services.db = &p.base.db;
    services.map = &map;
    Sort();
  }
  // Builds a new set of lists instead of adding to the old one. The constructor has already sorted
  // once, so a test that changes a unit's flags afterwards has to call this again.
  void Sort() {
    lists = std::make_unique<qor::FormationLists>();
    qor::SortFormationLists(&p.platoon, &p.fake, &p.base.db, lists.get());
  }
  // Leaving out x and y passes -99, meaning that no point is given and the reference point must be
  // found from the units. A heading of -99 likewise means none was given. The order belongs to the
  // platoon's order array; the member only borrows it.
  int Place(float x = -99.0f, float y = -99.0f, float heading = -99.0f) {
    order = p.platoon.m_orders->SetFormationFromTemplate(&line);
    return order->PlaceFromTemplate(&lists->adminUnits, &lists->combatUnits, lists->adminElements.get(),
                                    lists->combatElements.get(), 0, 0, &p.platoon, &line, services, false, x,
                                    y, heading);
  }
  // Keys come out in list order, so a comparison with {0, 1} also checks which start stands first.
  std::vector<int> StartKeys() const {
    std::vector<int> keys;
    for (const auto& o : *p.platoon.m_orders) {
      if (const auto* s = dynamic_cast<const CUOrdConditionalStart*>(o.get())) keys.push_back(s->m_key);
    }
    return keys;
  }

  // p and map are declared ahead of the members that point into them, and so are destroyed after
  // them.
  PlatoonUnits p;
  CQorGameMap map;
  CFormationPlatoonTemplate line;
  qor::OrderServices services;
  std::unique_ptr<qor::FormationLists> lists;
  CUOrdPlatoonFormation* order = nullptr;
};

TEST(FormationPlacement, SortedListsByRankThenChildOrder) {
  Placement s;
  // Later checks index both lists, which have to run parallel: unit 2 sorts last, so
  // combatUnits[3] is unit 2 and child 3 of combatElements is its element E2.
  ASSERT_EQ(s.lists->combatUnits.size(), 4u) << "attack vehicles and dismounts have a sort rank";
  EXPECT_TRUE(s.lists->adminUnits.empty());
  for (int k = 0; k < 4; ++k) {
    const size_t place = static_cast<size_t>(kPlaceOf[k]);
    EXPECT_EQ(s.lists->combatUnits[place], &s.p.Unit(k)) << k;
    EXPECT_EQ(s.lists->combatElements->GetChild(kPlaceOf[k])->m_name, "E" + std::to_string(k));
  }
}

TEST(FormationPlacement, DeploymentJumpsOutsideItUnitsMoveAndStop) {
  // Path north from (10, 10) to (10, 110); the first combat unit stands on
  // (10, 10). Centre of the places' y: -7.5; combat depth 15.
  struct Case {
    bool deployment;
    float leadY;            // the lead distance added along the heading
    std::vector<int> keys;  // conditional starts added
  };
  const Case cases[] = {{true, 0.0f, {1}}, {false, 30.0f, {0, 1}}};
  for (const Case& c : cases) {
    Placement s;
    // With no time elapsed the units are set straight on their places; ten seconds in they have to
    // travel there.
    s.p.base.app.SetElapsed(CTimeSpan(c.deployment ? 0 : 10));
    s.p.Unit(3).m_side = 1;  // a computer side's unit waits until released
    s.p.platoon.m_path->Add(std::make_unique<CNode>(10.0f, 10.0f, nullptr));
    s.p.platoon.m_path->Add(std::make_unique<CNode>(10.0f, 110.0f, nullptr));
    ASSERT_EQ(s.Place(), 1);
    for (int k = 0; k < 4; ++k) {
      const int place = kPlaceOf[k];
      // Unit 3 has place 2: x = 10 + 10 = 20, and y = 10 + 7.5 - 10 = 7.5 at deployment or 37.5
      // with the lead of 30. Adding 7.5 puts the centre of the places, not the first place, on the
      // reference point.
      const float tx = 10.0f + 5.0f * place, ty = 10.0f + c.leadY + 7.5f - 5.0f * place;
      const CUnit& u = s.p.Unit(k);
      const CNodeArray& path = *u.m_path;
      if (c.deployment) {
        EXPECT_FLOAT_EQ(u.m_x, tx) << k;
        EXPECT_FLOAT_EQ(u.m_y, ty) << k;
        ASSERT_EQ(path.GetSize(), 2) << "the place node, then the next platoon node";
      } else {
        EXPECT_FALSE(u.m_x == tx && u.m_y == ty) << "moves there itself";
        // The place node sits at index 1, between the path's first node and the platoon's next
        // node.
        ASSERT_EQ(path.GetSize(), 3) << k;
        const CNode& place = *path.GetAt(1);
        EXPECT_FLOAT_EQ(place.m_x, tx) << k;
        EXPECT_FLOAT_EQ(place.m_y, ty) << k;
        EXPECT_TRUE(place.HasStop()) << k;
        const CNOrdStartTime* wait = place.Orders().FirstStartTime();
        // Only unit 3 was put on side 1, so the place nodes of the other units must carry no Start
        // Time.
        if (k == 3) {
          ASSERT_NE(wait, nullptr);
          EXPECT_EQ(wait->m_startTime.GetTotalSeconds(), qor::kHoldStartTime);
        } else {
          EXPECT_EQ(wait, nullptr) << k;
        }
      }
      const CNode& next = *path.GetAt(path.GetSize() - 1);
      // No lead is added at this node, so both cases expect the same point: place 3 gets (25,
      // 102.5).
      EXPECT_FLOAT_EQ(next.m_x, 10.0f + 5.0f * place) << "the platoon's next node plus the place";
      EXPECT_FLOAT_EQ(next.m_y, 110.0f + 7.5f - 5.0f * place);
      EXPECT_TRUE(next.HasStop());
    }
    EXPECT_EQ(s.StartKeys(), c.keys);
    // The leader is none here: no offset.
    float ox = 1, oy = 1;
    // ox starts at 1, so reading 0 shows that GetOffset wrote it.
    s.order->GetOffset(&ox, &oy);
    EXPECT_EQ(ox, 0.0f);
    const auto& asked = s.p.fake.ordersToPlatoons;
    // The fake keeps the requests in the order they were made, so the indices below check that
    // order too.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].bit, 0x200);
    EXPECT_TRUE(asked[0].on);
    EXPECT_EQ(asked[1].bit, 0x8);
    EXPECT_FALSE(asked[1].on);
    EXPECT_EQ(asked[2].bit, 0x4000) << "a moving node does not dig in";
  }
}

TEST(FormationPlacement, AStoppedNodeStandsNorthWithoutAHeadingAndDigsIn) {
  Placement s;
  s.p.base.app.SetElapsed(CTimeSpan(10));
  s.p.platoon.m_path->ResetToPoint(40.0f, 40.0f, false);  // one node with a Stop; no leader
  ASSERT_EQ(s.Place(40.0f, 40.0f), 1);
  // The clock is past deployment, so the place is read from the unit's path and not from its
  // position. Unit 1 has place 1: x = 40 + 5 = 45 and y = 40 + 7.5 - 5 = 42.5.
  const CNode& place = *s.p.Unit(1).m_path->GetAt(1);
  EXPECT_FLOAT_EQ(place.m_x, 45.0f) << "heading -99 and none of the platoon's: north";
  EXPECT_FLOAT_EQ(place.m_y, 40.0f + 7.5f - 5.0f);
  const int t = place.Orders().FindToggleIndex(0x4000);
  ASSERT_GE(t, 0);
  const auto* toggle = dynamic_cast<const CNOrdToggleOrder*>(place.Orders().GetAt(t));
  ASSERT_NE(toggle, nullptr);
  // Digging in is allowed by switching 0x4000 off on the node; for a moving platoon the same bit
  // is asked for as on.
  EXPECT_EQ(toggle->m_switchOff, 1);
  EXPECT_TRUE(s.StartKeys().empty());
  EXPECT_NE(s.p.platoon.m_orders->FindByMask(0x4001), nullptr) << "Stopped";
  EXPECT_EQ(s.p.fake.ordersToPlatoons.size(), 2u) << "no do-not-emplace for a node that stops";

  // Turned: heading east puts place 1 one spacing south of the centre line.
  Placement e;
  e.p.platoon.m_path->ResetToPoint(40.0f, 40.0f, false);
  // Place 1 lies 5 right and 2.5 ahead of the centre. Facing east, ahead is +x and right is -y,
  // which gives (42.5, 35). The tolerance covers rounding in the rotation.
  ASSERT_EQ(e.Place(40.0f, 40.0f, 3.14159265f / 2), 1);
  EXPECT_NEAR(e.p.Unit(1).m_x, 40.0f + 2.5f, 1e-4f);
  EXPECT_NEAR(e.p.Unit(1).m_y, 40.0f - 5.0f, 1e-4f);
}

TEST(FormationPlacement, NothingWithoutAUnitOrAPoint) {
  Placement s;
  std::vector<CUnit*> none;
  CHierarchyPlatoon noElements;
  CUOrdPlatoonFormation f("Echelon");
  EXPECT_EQ(f.PlaceFromTemplate(&none, &none, &noElements, &noElements, 0, 0, &s.p.platoon, &s.line,
                                s.services, false, -99, -99, 0),
            0);
  // Units at negative positions give no reference point.
  for (int i = 0; i < 4; ++i) s.p.Unit(i).m_x = s.p.Unit(i).m_y = -5.0f;
  EXPECT_EQ(s.Place(), 0);
  // A call that fails must not leave a partly filled formation behind.
  EXPECT_TRUE(s.order->m_places.IsEmpty());
  // A usable point is given this time, so the missing map alone causes the 0.
  s.services.map = nullptr;
  EXPECT_EQ(s.Place(50, 50), 0);
}

TEST(FormationPlacement, ReferencePointOfTheGameAndTheBuilder) {
  // The team (unit 2 at (50, 50)) is admin here; the tank E1 leads. The game
  // takes the first admin unit only when its element leads, the builder
  // whenever the node has a leader.
  for (bool builder : {false, true}) {
    Placement s;
    s.p.base.Vehicle(1)->m_bosFlags = 0x800;
    // The lists were sorted before the flag was set, and the admin list would stay empty without
    // this.
    s.Sort();
    ASSERT_EQ(s.lists->adminUnits.size(), 1u);
    s.p.Element(1).m_isLeader = 1;
    s.p.Element(1).m_platoonLeaderCapable = 1;
    s.p.base.app.State().builder = builder;
    s.p.platoon.m_path->ResetToPoint(0.0f, 0.0f, false);
    ASSERT_EQ(s.Place(), 1);
    // The path began at (0, 0) and its first node is moved to the reference point, so it shows
    // which unit was chosen: the team at (50, 50) or the first combat unit at (10, 10).
    const CNode& start = *s.p.platoon.m_path->GetAt(0);
    EXPECT_EQ(start.m_x, builder ? 50.0f : 10.0f) << builder;
    EXPECT_EQ(start.m_y, builder ? 50.0f : 10.0f) << builder;
  }
}

TEST(FormationPlacement, MeasuredAroundTheWeightedCentre) {
  Placement s;
  float r, w, d;
  CUOrdPlatoonFormation f("Echelon");
  // The places' y values are 0, -5, -10 and -15, with their centre at -7.5. Place 0 is 7.5 ahead
  // of it, which gives d, and x runs from 0 to 15, which gives w. Place 3 lies 15 right and 7.5
  // behind, so r is the root of 281.25, about 16.77.
  ASSERT_EQ(f.MeasureTemplate(&s.lists->adminUnits, &s.lists->combatUnits, s.lists->adminElements.get(),
                              s.lists->combatElements.get(), &s.p.platoon, &s.p.fake, &s.line, &s.p.base.db,
                              &r, &w, &d),
            1);
  EXPECT_FLOAT_EQ(d, 7.5f) << "signed: the place furthest ahead of the centre";
  EXPECT_FLOAT_EQ(w, 15.0f);
  EXPECT_FLOAT_EQ(r, std::sqrt(15.0f * 15.0f + 7.5f * 7.5f));

  // Admin places naming no sub-platoon do not count.
  CUOrdPlatoonFormation admin("Echelon");
  auto place = std::make_unique<CUOrdPlatoonFormationPlace>();
  place->m_admin = 1;
  // If this place were counted, the centre would come out as 12 and not 0.
  place->m_y = 12;
  admin.m_places.Add(std::move(place));
  EXPECT_EQ(admin.GetWeightedCentreY(&s.p.platoon, &s.p.fake, &s.p.base.db), 0.0f);
}

TEST(FormationPlacement, AreaUnitsGoToTheirPlacesAndTheNodeStops) {
  Placement s;
  s.p.platoon.m_spacing = 4;
  s.p.Element(1).m_isLeader = 1;
  s.p.base.app.SetElapsed(CTimeSpan(10));
  s.p.platoon.m_orders->SetAreaFormation(qor::area_formation::kSupportByFire);
  CUOrdPlatoonFormation* f = s.p.platoon.GetFormationOrder();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->PlaceArea(&s.lists->adminUnits, &s.lists->combatUnits, s.lists->adminElements.get(),
                         s.lists->combatElements.get(), &s.p.platoon, s.services, 60.0f, 60.0f, -99.0f),
            1);
  // North: 60, then 4 left, 4 right, 8 left.
  const float xs[] = {60, 56, 64, 52};
  // Places alternate around the point at a spacing of 4. kPlaceOf swaps the last two units, so
  // unit 3 goes to 64 and unit 2 to 52.
  for (int k = 0; k < 4; ++k) {
    const CNodeArray& path = *s.p.Unit(k).m_path;
    ASSERT_GE(path.GetSize(), 2) << k;
    EXPECT_FLOAT_EQ(path.GetAt(1)->m_x, xs[kPlaceOf[k]]) << k;
    EXPECT_FLOAT_EQ(path.GetAt(1)->m_y, 60.0f) << k;
    EXPECT_TRUE(path.GetAt(1)->HasStop()) << k;
  }
  float ox, oy;
  // The leader is unit 1 at x = 56, so the offset is 60 - 56 = 4.
  f->GetOffset(&ox, &oy);
  EXPECT_FLOAT_EQ(ox, 4.0f) << "from the leader's place to the point";
  EXPECT_FLOAT_EQ(oy, 0.0f);
  EXPECT_NE(s.p.platoon.m_orders->FindByMask(0x4001), nullptr) << "Stopped";
  // Unlike the moving template case, 0x200 is asked for as off, and there is no request for
  // 0x4000.
  ASSERT_EQ(s.p.fake.ordersToPlatoons.size(), 2u);
  EXPECT_EQ(s.p.fake.ordersToPlatoons[0].bit, 0x200);
  EXPECT_FALSE(s.p.fake.ordersToPlatoons[0].on);
  EXPECT_EQ(s.p.fake.ordersToPlatoons[1].bit, 0x8);

  std::vector<CUnit*> none;
  CHierarchyPlatoon noElements;
  EXPECT_EQ(f->PlaceArea(&none, &none, &noElements, &noElements, &s.p.platoon, s.services, 60, 60, 0), 0);
}

TEST(FormationOrders, TakeTheFormationDatumOnly) {
  CUOrdPlatoonFormation platoonOrder("Wedge");
  CUOrdCompanyFormation companyOrder("Vee");
  CHierarchyPlatoon node;
  CUOrdAIOrderDataFormation formation;
  formation.m_platoonFormation = "Line";
  formation.m_companyFormation = "Column";
  CUOrdAIOrderDataORP orp;
  orp.m_platoonFormation = "File";
  qor::OrderServices none;
  // An answer of 1 does not mean that the datum was used: the ORP datum gets 1 and changes
  // nothing. A null node gets 0.
  EXPECT_EQ(platoonOrder.ReceiveData(&orp, nullptr, &node, none), 1);
  EXPECT_EQ(platoonOrder.m_formationName, "Wedge") << "an ORP datum does not count";
  EXPECT_EQ(platoonOrder.ReceiveData(&formation, nullptr, nullptr, none), 0);
  EXPECT_EQ(platoonOrder.ReceiveData(&formation, nullptr, &node, none), 1);
  EXPECT_EQ(platoonOrder.m_formationName, "Line");
  // The datum carries both names, so this shows that each order picks the one for its own size.
  companyOrder.ReceiveData(&formation, nullptr, &node, none);
  EXPECT_EQ(companyOrder.m_formationName, "Column");
}

TEST(FormationOrders, ApplyChecksSizeAndDoctrine) {
  Placement s;
  CFormationTemplateArray templates;
  auto wedge = std::make_unique<CFormationPlatoonTemplate>();
  wedge->m_name = "Wedge";
  wedge->m_commandAndControl = 2;
  templates.Add(std::move(wedge));
  CHierarchyArray hierarchy;
  s.p.fake.hierarchies[0] = &hierarchy;

  CUOrdPlatoonFormation order("Wedge");
  EXPECT_EQ(order.Apply(nullptr, &s.p.platoon, nullptr, s.services), 0) << "no template list";
  s.p.fake.templates = &templates;
  CUOrdCompanyFormation companyOrder("Wedge");
  EXPECT_EQ(companyOrder.Apply(nullptr, &s.p.platoon, nullptr, s.services), 0) << "a platoon node";
  EXPECT_TRUE(s.p.fake.calls.empty());

  s.p.Element(1).m_isLeader = 1;
  // The template is listed for doctrine 2, so a node with mask 2 finds it and one with mask 1 does
  // not.
  s.p.platoon.m_c2Mask = 2;
  EXPECT_EQ(order.Apply(nullptr, &s.p.platoon, nullptr, s.services), 1);
  EXPECT_EQ(order.m_formationName, "Wedge");
  EXPECT_EQ(s.p.fake.calls, std::vector<std::string>{"place Wedge"});
  s.p.platoon.m_c2Mask = 1;  // another doctrine: the name is not listed
  EXPECT_EQ(order.Apply(nullptr, &s.p.platoon, nullptr, s.services), 1);
  // Occurrences are counted here because ending the formation may log calls of its own.
  EXPECT_EQ(std::count(s.p.fake.calls.begin(), s.p.fake.calls.end(), "place Wedge"), 1)
      << "the formation command ends the formation";
  EXPECT_EQ(order.m_formationName, "Wedge") << "emptied for that node only";
  s.p.platoon.m_c2Mask = 2;  // a later node of the listing doctrine
  // One order can be applied to several nodes in turn. Had the mismatch wiped its name, this
  // second placement could not happen.
  EXPECT_EQ(order.Apply(nullptr, &s.p.platoon, nullptr, s.services), 1);
  EXPECT_EQ(std::count(s.p.fake.calls.begin(), s.p.fake.calls.end(), "place Wedge"), 2);
}

}  // namespace
