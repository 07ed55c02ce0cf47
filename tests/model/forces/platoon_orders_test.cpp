/*
 * Checks how platoons, companies and the whole force take AI orders, run suppress orders and keep
 * their elements in step with the units on the map. Fixtures supply fake units that record calls
 * and events, and an OrderServices bundle carries the fake units and the database into the calls
 * under test. AI orders are looked up by name or by menu index and reported at the leader's
 * position. Refreshing works from unit to element: the unit's state is read, the element is marked
 * detached or destroyed, an event is sent, and leaders may be elected again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/unit_order_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit_cap_array.h"
#include "tests/model/forces/company_fixtures.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

using qor::testing::CompanyUnits;
using qor::testing::PlatoonUnits;

// "1 Plt" led by E1 (the tank at (24, 24)), with an SOP list of "Attack"
// (platoons), "Defend" (companies only) and "Screen" (platoons).
struct OrderScene {
  OrderScene() {
    p.Element(1).m_isLeader = 1;
    p.Element(1).m_platoonLeaderCapable = 1;
    // Only the first entry names std::pair; it fixes the element type, and the other braces are
    // converted to it.
    for (auto [name, echelons] : {std::pair{"Attack", 2}, {"Defend", 4}, {"Screen", 2 | 4}}) {
      auto order = std::make_unique<CUOrdAIOrder>();
      order->m_orderName = name;
      order->m_echelonMask = echelons;
      sop.Add(std::move(order));
    }
    // The services and the fake units point at this scene's own members, so it must stay where it
    // was built.
    p.fake.sopList = &sop;
    services.units = &p.fake;
    services.db = &p.base.db;
  }
  // Gives an empty string when nothing has been recorded, so a comparison fails cleanly instead of
  // reading an empty list.
  std::string LastCall() const { return p.fake.calls.empty() ? "" : p.fake.calls.back(); }

  PlatoonUnits p;
  CUnitOrderArray sop;
  qor::OrderServices services;
};

TEST(PlatoonOrders, IssueAIOrdersByNameAndIndex) {
  OrderScene s;
  CHierarchyPlatoon& platoon = s.p.platoon;
  EXPECT_EQ(platoon.IssueAIOrder("Attack", s.services, false), 1);
  EXPECT_EQ(s.LastCall(), "ai Attack at 24,24");
  EXPECT_EQ(platoon.IssueAIOrder("Defend", s.services, false), 0) << "not for platoons";
  EXPECT_EQ(platoon.IssueAIOrder("Nothing", s.services, false), 0);

  // The store is searched before the SOP list.
  CUOrdAIOrder own;
  own.m_orderName = "Defend";
  // Mask 2 makes this "Defend" fit for platoons. The SOP list's order of that name is for
  // companies only, so success shows that the store was used.
  own.m_echelonMask = 2;
  EXPECT_EQ(platoon.StoreAIOrder(&own), 1);
  EXPECT_EQ(platoon.IssueAIOrder("Defend", s.services, false), 1);

  // By menu index: the names for the platoon are "Attack" and "Screen".
  s.p.fake.calls.clear();
  EXPECT_EQ(platoon.IssueAIOrderByIndex(1, s.services), 1);
  EXPECT_EQ(s.LastCall(), "ai Screen at 24,24");
  // The stored "Defend" is not part of the index list, which holds two names from the SOP list, so
  // 2 is already out of range.
  EXPECT_EQ(platoon.IssueAIOrderByIndex(2, s.services), 0) << "index at the count";
  EXPECT_EQ(platoon.ApplyTacSopByIndex(0, s.services), 1);
  EXPECT_EQ(s.LastCall(), "sop Attack at 24,24");
  EXPECT_EQ(platoon.ApplyTacSopByIndex(2, s.services), 0);
  EXPECT_EQ(platoon.ApplyTacSopByIndex(-1, s.services), 0) << "no SOP named \"\"";
  s.p.fake.sopList = nullptr;
  EXPECT_EQ(platoon.IssueAIOrderByIndex(0, s.services), 0) << "without an SOP list";

  // Without a leader nothing is given unless directly; "" clears anyway.
  s.p.Element(1).m_isLeader = 0;
  // Gives the call with an empty name at the end an order to clear.
  platoon.m_orders->AddOrder(std::make_unique<CUOrdAIOrder>());
  s.p.fake.calls.clear();
  // The answer is 1 although no call is recorded, so the result alone does not tell that an order
  // was given. "Defend" can only come from the store here, because the SOP list is still unset.
  EXPECT_EQ(platoon.IssueAIOrder("Defend", s.services, false), 1);
  EXPECT_TRUE(s.p.fake.calls.empty());
  EXPECT_EQ(platoon.IssueAIOrder("Defend", s.services, true), 1);
  EXPECT_EQ(s.p.fake.calls.size(), 1u);
  EXPECT_EQ(platoon.IssueAIOrder("", s.services, false), 1);
  EXPECT_EQ(platoon.m_orders->FindAIOrder(), nullptr);
}

TEST(PlatoonOrders, AssignAIOrderRestartsOrLeavesNone) {
  OrderScene s;
  CHierarchyPlatoon& platoon = s.p.platoon;
  CUOrdAIOrder attack;
  attack.m_orderName = "Attack";
  EXPECT_EQ(platoon.AssignAIOrder(&attack, s.services), 1);
  CUOrdAIOrder* running = platoon.m_orders->FindAIOrder();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(platoon.AssignAIOrder(&attack, s.services), 1);
  // Comparing pointers shows that the order object itself was kept, not replaced by a new one of
  // the same name.
  EXPECT_EQ(platoon.m_orders->FindAIOrder(), running) << "the same name restarts in place";

  CUOrdAIOrder broken;
  broken.m_orderName = "Broken";
  broken.Phases().Add(std::make_unique<CUOrdSuppress>());  // no phase: the start fails
  EXPECT_EQ(platoon.AssignAIOrder(&broken, s.services), 0);
  // The "Attack" that was running is gone as well: a failed start does not bring back the order
  // before it.
  EXPECT_EQ(platoon.m_orders->FindAIOrder(), nullptr);
}

// A suppress order that reports itself finished at its first tick.
class EndingSuppress : public CUnitOrder {
 public:
  int Tick(CHierarchyPlatoon*, const qor::OrderServices&) override { return 0; }
  int TypeMask() const override { return qor::order_type::kSuppress; }
};

TEST(PlatoonOrders, SuppressPointsMatchByX) {
  OrderScene s;
  CHierarchyPlatoon& platoon = s.p.platoon;
  // Units 0 and 1 share x = 30 and differ in y, while unit 2 shares only y with the first. A call
  // for (30, 5) therefore separates matching by x from matching by both.
  const float points[][2] = {{30, 5}, {30, 9}, {31, 5}};
  for (int i = 0; i < 3; ++i) {
    s.p.Unit(i).m_suppressAreaSet = 1;
    s.p.Unit(i).m_suppressX = points[i][0];
    s.p.Unit(i).m_suppressY = points[i][1];
    s.p.Unit(i).m_suppressRadius = 1.0f;
  }
  s.p.Element(0).m_detached = 1;
  platoon.m_orders->AddOrder(std::make_unique<CUOrdSuppress>(30.0f, 9.0f, 1.0f));
  platoon.SetSuppressPoint(&s.p.fake, 30.0f, 5.0f, 4.0f);
  EXPECT_FLOAT_EQ(s.p.Unit(0).m_suppressRadius, 1.0f) << "detached";
  EXPECT_FLOAT_EQ(s.p.Unit(1).m_suppressRadius, 4.0f) << "matched by x alone";
  EXPECT_FLOAT_EQ(s.p.Unit(2).m_suppressRadius, 1.0f);
  // The static_cast is valid because the only suppress order in the list at this point is the
  // CUOrdSuppress added above.
  auto* order = static_cast<CUOrdSuppress*>(platoon.m_orders->FindByMask(qor::order_type::kSuppress));
  EXPECT_FLOAT_EQ(order->m_radius, 1.0f) << "the order's point is matched by x and y";
  platoon.SetSuppressPoint(&s.p.fake, 30.0f, 9.0f, 6.0f);
  EXPECT_FLOAT_EQ(order->m_radius, 6.0f);
  // A negative radius leaves the order's radius at 6.
  platoon.SetSuppressPoint(&s.p.fake, 30.0f, 9.0f, -1.0f);
  EXPECT_FLOAT_EQ(order->m_radius, 6.0f);

  platoon.TickSuppressOrder(s.services);
  EXPECT_NE(platoon.m_orders->FindByMask(qor::order_type::kSuppress), nullptr) << "still running";
  // Put in front of the running order. When it reports its end, the platoon drops the running one
  // behind it too.
  platoon.m_orders->InsertAt(0, std::make_unique<EndingSuppress>());
  platoon.TickSuppressOrder(s.services);
  EXPECT_EQ(platoon.m_orders->FindByMask(qor::order_type::kSuppress), nullptr) << "every suppress order goes";
}

TEST(PlatoonOrders, CompaniesAndTheArrayDropOnlyTheFinishedSuppressOrder) {
  CompanyUnits s;
  // Both are cast to the platoon base so that the list has one element type; the calls still reach
  // each class's own behaviour.
  for (CHierarchyPlatoon* node :
       {static_cast<CHierarchyPlatoon*>(s.co), static_cast<CHierarchyPlatoon*>(&s.array)}) {
    SCOPED_TRACE(node->m_name);
    node->m_orders->Add(std::make_unique<EndingSuppress>());
    node->m_orders->Add(std::make_unique<CUOrdSuppress>(30.0f, 9.0f, 1.0f));
    node->TickSuppressOrder(s.services);
    // Unlike a plain platoon, these nodes lose only the order that ended. One of two is left, and
    // the casts below tell which.
    ASSERT_EQ(node->m_orders->GetSize(), 1);
    EXPECT_NE(dynamic_cast<CUOrdSuppress*>(node->m_orders->GetAt(0)), nullptr) << "the later order stays";
    EXPECT_EQ(dynamic_cast<EndingSuppress*>(node->m_orders->GetAt(0)), nullptr);
  }
}

TEST(PlatoonOrders, RecallAndRejoin) {
  CompanyUnits s;
  CHierarchyElement& e3 = s.Named("E3");
  // Rejoining an attached element answers 1 and leaves everything alone.
  e3.m_treeItem = 77;
  // Null arguments are enough here, because an attached element is answered before they are
  // needed.
  EXPECT_EQ(e3.Rejoin(nullptr, nullptr, 2), 1);
  EXPECT_EQ(e3.m_treeItem, 77);
  EXPECT_EQ(s.p2->CanRecallDetached(), 0);
  EXPECT_EQ(s.p2->RecallDetachedByName("E3", &s.array, s.services, 2), 0);
  EXPECT_EQ(s.holes.reassigned, 0);

  e3.m_detached = 1;
  s.Unit(3).m_destroyed = 1;
  EXPECT_EQ(s.p2->CanRecallDetached(), 1);
  EXPECT_EQ(s.p2->RecallDetachedByName("E3", &s.array, s.services, 2), 1);
  EXPECT_EQ(e3.m_detached, 0);
  EXPECT_EQ(e3.m_destroyed, 1) << "the unit's state is taken over";
  EXPECT_EQ(s.holes.reassigned, 1);
  // The recall has already attached the element again, yet the answer is 0: being destroyed
  // outweighs being attached.
  EXPECT_EQ(e3.Rejoin(&s.array, &s.fake, 2), 0) << "destroyed";
}

// E0's unit is a tank carrying `carried` (unit indices of the fixture).
void Carry(CompanyUnits& s, int carrier, std::vector<int> carried) {
  auto* cap = dynamic_cast<CUCapPersonnelCarrier*>(
      s.Unit(carrier).m_capabilities->FindCapability(qor::vcap::kPersonnelCarrier));
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_NE(cap, nullptr);
  for (int u : carried) cap->m_carried.Add(std::make_unique<CCarriedUnit>(u, 0, 0));
}

TEST(PlatoonOrders, RefreshStateReportsAndFollowsCarriers) {
  {
    // A detached leader whose unit dies: bits 8 | 2, leaders elected again.
    CompanyUnits s;
    s.fake.eventAnswer = 1;
    for (const char* name : {"E0", "E1"}) s.Named(name).m_platoonLeaderCapable = 1;
    // Both are capable, so the ranks decide, and E0 with rank 0 is elected. Its loss then leaves
    // E1 as the one to follow.
    s.Named("E1").m_rank = 1;
    s.Named("E0").m_rank = 0;
    s.array.ElectAllLeaders(&s.base.db, &s.fake);
    ASSERT_EQ(s.Named("E0").m_isLeader, 1);
    s.Named("E0").m_detached = 1;
    s.Unit(0).m_destroyed = 1;
    s.Unit(0).m_marchSpeedSet = 1;
    EXPECT_EQ(s.Named("E0").RefreshState(&s.array, s.services, 2), 1);
    EXPECT_EQ(s.fake.events, (std::vector<std::tuple<int, int, int>>{{10, 0, 0}}));
    EXPECT_EQ(s.Named("E0").m_isLeader, 0);
    EXPECT_EQ(s.Named("E1").m_isLeader, 1);
    EXPECT_EQ(s.Unit(0).m_marchSpeedSet, 0);
    EXPECT_EQ(s.Named("E0").RefreshState(&s.array, s.services, 2), 0) << "nothing changed";
  }
  {
    // Carried units are refreshed through their carrier; a cycle ends.
    CompanyUnits s;
    Carry(s, 0, {2, 4});
    Carry(s, 3, {0});
    Carry(s, 5, {3});
    // This closes the ring: 0 carries 5, 5 carries 3 and 3 carries 0. Without an end to the walk
    // the refresh would go round forever.
    Carry(s, 0, {5});
    s.Named("E0").RefreshState(&s.array, s.services, 2);
    for (const char* name : {"E0", "HQ", "E4", "XO", "E3"}) EXPECT_EQ(s.Named(name).m_detached, 1) << name;
    // Unit 1 is carried by none of them, so the refresh does not reach E1.
    EXPECT_EQ(s.Named("E1").m_detached, 0);
    // Five elements and five events: each is reported once in spite of the ring. The first carries
    // 8 without 2, as no unit was destroyed.
    EXPECT_EQ(s.fake.events.size(), 5u);
    EXPECT_EQ(std::get<0>(s.fake.events.front()), 8);
  }
  {
    // An element whose unit is gone is detached and its platoon still told.
    CompanyUnits s;
    s.fake.eventAnswer = 1;
    s.fake.units.erase({3, 0, 0});
    EXPECT_EQ(s.Named("E3").RefreshState(&s.array, s.services, 2), 1);
    EXPECT_EQ(s.Named("E3").m_detached, 1);
    EXPECT_EQ(s.fake.events, (std::vector<std::tuple<int, int, int>>{{8, 3, 0}}));
  }
}

TEST(PlatoonOrders, CarriedUnitsDetachAndRejoin) {
  CompanyUnits s;
  // Empty services make the call answer 0.
  EXPECT_EQ(s.p2->RefreshCarriedUnits({}, 1, true), 0);
  EXPECT_EQ(s.co->RefreshCarriedUnits(s.services, 1, true), 1);
  // Only the dismount teams: HQ and E4.
  for (const char* name : {"HQ", "E4"}) EXPECT_EQ(s.Named(name).m_detached, 1) << name;
  for (const char* name : {"E0", "E3", "XO"}) EXPECT_EQ(s.Named(name).m_detached, 0) << name;
  // The last argument turned to false reverses the step: the teams that were detached join again.
  EXPECT_EQ(s.co->RefreshCarriedUnits(s.services, 1, false), 1);
  EXPECT_EQ(s.Named("E4").m_detached, 0);
  EXPECT_EQ(s.co->RefreshElements(s.services, &s.array), 1);
  // The force array is required as well as the services; without it the answer is 0.
  EXPECT_EQ(s.co->RefreshElements(s.services, nullptr), 0);
}

TEST(PlatoonOrders, RefreshingTheWholeForceElectsEveryLeaderAgain) {
  CompanyUnits s;
  s.Named("XO").m_companyCommandCapable = 1;
  s.Named("E3").m_platoonLeaderCapable = 1;
  s.Named("XO").m_rank = s.Named("E3").m_rank = 1;
  s.array.ElectAllLeaders(&s.base.db, &s.fake);
  // The starting point has to hold first, or the checks after the refresh would prove nothing.
  ASSERT_EQ(s.Named("XO").m_isLeader, 1);
  // The refresh starts at the top of the force, so the leaders of both levels, the company's and
  // the platoon's, have to come through it.
  s.array.RefreshElements(s.services, &s.array);
  EXPECT_EQ(s.Named("XO").m_isLeader, 1) << "the company's leader";
  EXPECT_EQ(s.co->m_hasLeader, 1);
  EXPECT_EQ(s.Named("E3").m_isLeader, 1) << "a platoon's leader";
}

}  // namespace
