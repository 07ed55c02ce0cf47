/*
 * Drives a platoon's order handling against a fake units component and checks what it does to
 * paths, orders and units. A StepScene ties the platoon, the fake, a map and the services record
 * together; a test then queues orders or edits the path and calls a step such as OrdersTick,
 * OnUnitEvent, IssuePath or PostTick. Results are read back from the platoon's path and order
 * array, from the units' own paths, and from the fake's logs of calls and of orders sent to
 * platoons. Those logs keep growing within a scene, so tests clear them before a step whose
 * entries must be told apart. Service pointers are set to null to pin down the refusing return
 * values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/condition.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

using qor::testing::PlatoonUnits;

// A condition every unit event meets.
class AlwaysMet : public CCondition {
 public:
  // The class has no state, so a fresh object is a full copy. Whether the condition is met is left
  // to the base class.
  std::unique_ptr<CCondition> Clone() const override { return std::make_unique<AlwaysMet>(); }
};

// The platoon "1 Plt" of PlatoonUnits led by E1 (the tank at (24, 24)),
// known to the units component by name, with a path of `nodes` nodes
// along y = 5 from x = 5 on, 4 apart.
struct StepScene {
  // The default gives nodes at x = 5 and 9, a count of 3 adds one at 13, and 0 adds none. The
  // expected coordinates in the tests depend on these numbers.
  explicit StepScene(int nodes = 2) {
    p.Element(1).m_isLeader = 1;
    p.Element(1).m_platoonLeaderCapable = 1;
    // From here on the scene stores pointers into its own members, so it must stay where it was
    // built: a copy's services would still point at the original.
    p.fake.platoons["1 Plt"] = &p.platoon;
    services.units = &p.fake;
    services.db = &p.base.db;
    services.map = &map;
    for (int i = 0; i < nodes; ++i)
      p.platoon.m_path->Add(std::make_unique<CNode>(5.0f + 4 * i, 5.0f, nullptr));
  }
  CNodeArray& Path() { return *p.platoon.m_path; }
  // Matches the whole recorded text, so a call logged with an argument has to be asked for with
  // that argument, as in "place Wedge".
  bool Called(const std::string& call) const {
    return std::find(p.fake.calls.begin(), p.fake.calls.end(), call) != p.fake.calls.end();
  }
  // Queues a start whose condition is met at once, so the outcome of the next unit event depends
  // on the event's bits and on the key.
  void AddStart(int key) {
    auto start = std::make_unique<CUOrdConditionalStart>(key, 0);
    start->Conditions().Add(std::make_unique<AlwaysMet>());
    p.platoon.m_orders->Add(std::move(start));
  }

  PlatoonUnits p;
  CQorGameMap map;
  // Declared last because it points into the two members above; members are destroyed in reverse
  // order, so it goes first.
  qor::OrderServices services;
};

// The lock text holds "Locked" both as a word of its own and inside "SetupLocked". The tick must
// take out the setup word alone and leave the other in place.
TEST(PlatoonStep, FirstTickEndsSetupLockAndAPlatoonWithoutUnitsLosesItsOrders) {
  StepScene s;
  s.p.platoon.m_lockText = "Locked SetupLocked No Input";
  // Makes the fake report bit 0x2 as still on among the units. That is what lets the toggle order,
  // found under 0x4002, survive the tick.
  s.p.fake.standingOn.insert(0x2);
  int on = 1;
  s.p.platoon.TestToggleOrder(0x2, &on, true, false);
  EXPECT_EQ(s.p.platoon.OrdersTick(s.services), 1);
  EXPECT_EQ(s.p.platoon.m_lockText, "Locked No Input");
  EXPECT_NE(s.p.platoon.m_orders->FindByMask(0x4002), nullptr) << "kept while a unit keeps it";

  s.p.platoon.m_orders->Add(std::make_unique<CUOrdAIOrder>());
  s.p.platoon.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  // With all four units destroyed nobody is left to carry out orders, so the next tick must empty
  // the array whatever kinds of order it holds.
  for (int i = 0; i < 4; ++i) s.p.Unit(i).m_destroyed = 1;
  // Drops what the first toggle and tick sent, so the indexes checked below count from the second
  // tick.
  s.p.fake.ordersToPlatoons.clear();
  EXPECT_EQ(s.p.platoon.OrdersTick(s.services), 1);
  EXPECT_TRUE(s.p.platoon.m_orders->IsEmpty());
  ASSERT_EQ(s.p.fake.ordersToPlatoons.size(), 2u) << "march speed and do not emplace end";
  EXPECT_EQ(s.p.fake.ordersToPlatoons[0].bit, 0x200);
  EXPECT_EQ(s.p.fake.ordersToPlatoons[1].bit, 0x4000);
  EXPECT_FALSE(s.p.fake.ordersToPlatoons[0].on);
}

// The same stop node is held differently by side: side 0 gets a plain Stop, while side 1 also gets
// a start time of kHoldStartTime.
TEST(PlatoonStep, HoldingAtAStopNodeBySide) {
  for (int side : {0, 1}) {
    StepScene s;
    s.p.platoon.m_side = side;
    for (int i = 0; i < 4; ++i) {
      // The fake looks units up by unit index, array index and side, so the entries must be filed
      // under the platoon's new side or it would find no units. For side 0 this puts the same
      // entry back.
      s.p.fake.units.erase({i, 0, 0});
      s.p.fake.units[{i, 0, side}] = &s.p.Unit(i);
    }
    s.p.fake.standingOn.insert(0x1);
    s.Path().GetAt(0)->SetStop(false, CTimeSpan(0));
    s.p.platoon.OrdersTick(s.services);
    CNode& first = *s.Path().GetAt(0);
    EXPECT_TRUE(first.HasStop());
    EXPECT_NE(s.p.platoon.m_orders->FindByMask(0x4001), nullptr) << side;
    const CNOrdStartTime* start = first.Orders().FirstStartTime();
    if (side == 0) {
      EXPECT_EQ(start, nullptr) << "a plain Stop";
    } else {
      ASSERT_NE(start, nullptr);
      EXPECT_EQ(start->m_startTime.GetTotalSeconds(), qor::kHoldStartTime);
    }
    EXPECT_EQ(s.p.Unit(0).m_stopped, 0) << "the tick renews only the platoon's own Stop";
    // Called directly, the hold does reach the units, unlike the tick just before, which left
    // m_stopped at 0.
    EXPECT_EQ(s.p.platoon.HoldAtStopNode(s.services, false), 1);
    EXPECT_EQ(s.p.Unit(0).m_stopped, 1);
    EXPECT_EQ(s.p.Unit(3).m_stopped, 1);
  }
  StepScene s;
  // Without the database the hold is refused with 0.
  s.services.db = nullptr;
  EXPECT_EQ(s.p.platoon.HoldAtStopNode(s.services, false), 0);
}

// The key 0 start releases the units where they stand: both platoon nodes remain, and the start
// itself is used up.
TEST(PlatoonStep, ConditionalStartOfKeyZeroResumesWithoutDroppingANode) {
  StepScene s;
  s.Path().GetAt(0)->SetStop(false, CTimeSpan(0));
  // ResetToPoint leaves each unit a single node with a Stop at its own position, which gives the
  // start something to release.
  for (int i = 0; i < 4; ++i) s.p.Unit(i).m_path->ResetToPoint(s.p.Unit(i).m_x, s.p.Unit(i).m_y, false);
  // One unit gets no path at all, to check that resuming copes with an empty path and does not add
  // a node to it.
  s.p.Unit(2).m_path->RemoveAll();
  s.AddStart(0);
  EXPECT_EQ(s.p.platoon.OnUnitEvent(0x2, 0, 0, 0, s.services), 0) << "only bit 1 asks for the start";
  EXPECT_EQ(s.p.platoon.OnUnitEvent(0x1, 0, 0, 0, s.services), 1);
  EXPECT_EQ(s.Path().GetSize(), 2);
  EXPECT_FALSE(s.p.Unit(0).m_path->GetAt(0)->HasStop()) << "resumed";
  EXPECT_FALSE(s.p.Unit(3).m_path->GetAt(0)->HasStop());
  EXPECT_TRUE(s.p.Unit(2).m_path->IsEmpty()) << "no Stop of its own";
  EXPECT_EQ(s.p.platoon.m_orders->FindByMask(0x20000), nullptr);
}

// Traced by x: the path 5, 9, 13 loses its first node, the node at 9 becomes the first and is
// moved to the leader at 24, and 13 stays, giving 24, 13.
TEST(PlatoonStep, ConditionalStartWithAFormationMovesToTheNextNode) {
  StepScene s(3);
  s.p.fake.AddTemplate(2, 0, "Wedge");
  // The switch sits on the second node, the one that becomes first. Its order must be sent to the
  // platoon once and then removed from the node.
  auto toggle = std::make_unique<CNOrdToggleOrder>();
  toggle->SetToggle(0x2, true);
  s.Path().GetAt(1)->Orders().AddOrder(std::move(toggle));
  s.p.platoon.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  s.AddStart(3);
  EXPECT_EQ(s.p.platoon.OnUnitEvent(0x1, 0, 0, 0, s.services), 1);
  ASSERT_EQ(s.Path().GetSize(), 2) << "the reached node is dropped";
  EXPECT_EQ(s.Path().GetAt(1)->m_x, 13.0f);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 24.0f) << "the path starts at the leader";
  EXPECT_EQ(s.Path().GetAt(0)->Orders().GetSize(), 0) << "the node's switch is used up";
  ASSERT_FALSE(s.p.fake.ordersToPlatoons.empty());
  EXPECT_EQ(s.p.fake.ordersToPlatoons[0].bit, 0x2);
  EXPECT_TRUE(s.p.fake.ordersToPlatoons[0].on);
  EXPECT_TRUE(s.Called("place Wedge")) << "the formation is applied again";
}

// Follows one platoon through running a node's orders, taking a new path, adding and removing
// conditional starts, and a full reset. The steps share one scene, so their order matters.
TEST(PlatoonStep, NodeOrdersAndPaths) {
  StepScene s;
  CNode& node = *s.Path().GetAt(0);
  auto stop = std::make_unique<CNOrdToggleOrder>();
  stop->SetToggle(0x1, true);  // no node attribute: dropped unapplied
  node.Orders().AddOrder(std::move(stop));
  node.SetFormationOrder(".SBF/Defense.", "");
  s.p.platoon.RunNodeOrders(&node, s.services);
  EXPECT_TRUE(s.p.fake.ordersToPlatoons.empty());
  // Two orders went in, the toggle and the formation. Running the node removes the toggle and
  // keeps the formation, which leaves one.
  EXPECT_EQ(node.Orders().GetSize(), 1) << "the formation order stays";
  EXPECT_TRUE(s.Called("node formation -1")) << "an area name ends the formation";

  // An empty node list changes nothing.
  CNodeArray none;
  EXPECT_EQ(s.p.platoon.SetPath(none, s.services), 0);
  EXPECT_EQ(s.Path().GetSize(), 2);
  CHierarchyArray side;
  // SetPath passes the path on to the units, and the fake hands out the side's hierarchy by side
  // number, so side 0 needs one here.
  s.p.fake.hierarchies[0] = &side;
  CNodeArray three;
  for (int i = 0; i < 3; ++i) three.Add(std::make_unique<CNode>(40.0f, 10.0f * i, nullptr));
  EXPECT_EQ(s.p.platoon.SetPath(three, s.services), 1);
  EXPECT_EQ(s.Path().GetSize(), 3);
  EXPECT_EQ(s.p.Unit(0).m_path->GetSize(), 3) << "the units take the path";
  EXPECT_TRUE(s.Called("stop state off"));
  ASSERT_FALSE(s.p.fake.ordersToPlatoons.empty());
  EXPECT_EQ(s.p.fake.ordersToPlatoons.back().bit, 0x8) << "sprint ends as march speed starts";

  // Neither call may add a start: the first has a negative key, the second no units component.
  s.p.platoon.AddConditionalStart(-1, &s.p.fake);
  s.p.platoon.AddConditionalStart(2, nullptr);
  EXPECT_EQ(s.p.platoon.m_orders->FindByMask(0x20000), nullptr) << "no start without the units";
  s.p.platoon.AddConditionalStart(2, &s.p.fake);
  s.p.platoon.AddConditionalStart(2, &s.p.fake);
  // Begins at 0 so that the 2 expected below can only have been written by the search.
  int key = 0;
  s.p.platoon.m_orders->FindEarliestConditionalStart(&key);
  EXPECT_EQ(key, 2);
  // The value -99 matches no key that was added, yet it clears the starts of key 2: it stands for
  // all keys.
  s.p.platoon.RemoveConditionalStarts(-99);
  EXPECT_EQ(s.p.platoon.m_orders->FindByMask(0x20000), nullptr);

  // The reset takes no services and so cannot look up the leader's position. The single held node
  // lands at x = 0.
  s.p.platoon.ResetOrdersAndPath();
  ASSERT_EQ(s.Path().GetSize(), 1);
  EXPECT_TRUE(s.Path().GetAt(0)->HasStop());
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 0.0f);
}

TEST(PlatoonStep, PostStepFollowsTheLeadUnitUnlessInFormation) {
  StepScene s;
  // Unit 1 is the leader's tank. Its path differs from the platoon's in the second node, 60
  // against 9, which shows whose path the step kept.
  s.p.Unit(1).m_path->ResetToPoint(24.0f, 24.0f, false);
  s.p.Unit(1).m_path->Add(std::make_unique<CNode>(60.0f, 24.0f, nullptr));
  s.p.platoon.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  EXPECT_EQ(s.p.platoon.PostTick(s.services), 1);
  ASSERT_EQ(s.Path().GetSize(), 2);
  EXPECT_EQ(s.Path().GetAt(1)->m_x, 9.0f) << "the formation keeps its own path";
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 24.0f) << "starting at the leader";

  // With the formation order gone, the platoon takes over the lead unit's path instead of keeping
  // its own.
  s.p.platoon.m_orders->RemoveAll();
  s.p.Unit(1).m_path->ResetToPoint(24.0f, 24.0f, false);
  EXPECT_EQ(s.p.platoon.PostTick(s.services), 1);
  ASSERT_EQ(s.Path().GetSize(), 1) << "the lead unit's path";
  EXPECT_NE(s.p.platoon.m_orders->FindByMask(0x4001), nullptr) << "its Stop brings the Stop order";
  // The Stop order follows the lead unit both ways: once its first node has no Stop, the next step
  // removes the platoon's order again.
  s.p.Unit(1).m_path->Add(std::make_unique<CNode>(60.0f, 24.0f, nullptr));
  s.p.Unit(1).m_path->GetAt(0)->ClearStopAndStartTime();
  s.p.platoon.PostTick(s.services);
  EXPECT_EQ(s.p.platoon.m_orders->FindByMask(0x4001), nullptr);
  s.services.units = nullptr;
  EXPECT_EQ(s.p.platoon.PostTick(s.services), 0);
}

// StartOrders refuses with 0 while the setup lock is on or the path is empty. With the second
// argument true it returns 1 but leaves the path where it is.
TEST(PlatoonStep, StartOrdersMovesThePathToTheLeader) {
  StepScene s;
  s.p.platoon.SetLock(qor::lock::kSetup, true);
  EXPECT_EQ(s.p.platoon.StartOrders(s.services, false), 0);
  s.p.platoon.SetLock(qor::lock::kSetup, false);
  EXPECT_EQ(s.p.platoon.StartOrders(s.services, true), 1);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 5.0f) << "skipped";
  EXPECT_EQ(s.p.platoon.StartOrders(s.services, false), 1);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 24.0f);
  // The first node goes from (5, 5) to (24, 24), a shift of 19 each way, so the second goes from
  // (9, 5) to (28, 24).
  EXPECT_EQ(s.Path().GetAt(1)->m_x, 28.0f);
  EXPECT_EQ(s.Path().GetAt(1)->m_y, 24.0f) << "the whole path shifted";
  EXPECT_FALSE(s.Called("path 0")) << "same heading: not issued again";
  s.Path().RemoveAll();
  EXPECT_EQ(s.p.platoon.StartOrders(s.services, false), 0);
}

// Even in formation, where the platoon keeps its own path, the step must not leave that path
// empty.
TEST(PlatoonStep, PostStepGivesAnEmptyPathOneNodeAtTheLeader) {
  StepScene s(0);
  s.p.platoon.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  ASSERT_TRUE(s.Path().IsEmpty());
  EXPECT_EQ(s.p.platoon.PostTick(s.services), 1);
  ASSERT_EQ(s.Path().GetSize(), 1);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 24.0f);
  EXPECT_EQ(s.Path().GetAt(0)->m_y, 24.0f);
}

TEST(PlatoonStep, StartOrdersLeavesThePathWithoutALeaderPoint) {
  StepScene s;
  // The element is still marked as leader; just its unit can no longer be looked up. The start
  // still succeeds, with the path unmoved.
  s.p.fake.units.erase({1, 0, 0});  // the leader's unit is gone: no leader point
  EXPECT_EQ(s.p.platoon.StartOrders(s.services, false), 1);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 5.0f);
  EXPECT_EQ(s.Path().GetAt(0)->m_y, 5.0f);
  EXPECT_EQ(s.Path().GetAt(1)->m_x, 9.0f);
}

TEST(PlatoonStep, FormationsByIndexAndTheEmptyName) {
  StepScene s;
  s.p.fake.AddTemplate(2, 0, "Wedge");
  s.p.fake.AddTemplate(2, 0, "Line");
  // A template of another size, there to show that the index counts the platoon's own size. Three
  // templates exist, yet index 2 is already out of range below.
  s.p.fake.AddTemplate(4, 0, "Company Wedge");
  // The special index -88 is accepted although it is no position in the template list, and it
  // places the platoon by area name.
  EXPECT_EQ(s.p.platoon.ApplyFormationByIndex(-88, s.services, nullptr, false), 1);
  EXPECT_TRUE(s.Called("occupy .Position Area.")) << "no template of the name: the area";
  EXPECT_EQ(s.p.platoon.ApplyFormationByIndex(1, s.services, nullptr, false), 1);
  EXPECT_TRUE(s.Called("place Line"));
  s.p.fake.calls.clear();
  EXPECT_EQ(s.p.platoon.ApplyFormationByIndex(2, s.services, nullptr, false), 0) << "the count of templates";
  EXPECT_TRUE(s.p.fake.calls.empty());
  // With no template list, even index 0 is refused.
  s.p.fake.templates = nullptr;
  EXPECT_EQ(s.p.platoon.ApplyFormationByIndex(0, s.services, nullptr, false), 0);

  // "" ends the formation and keeps the path, rebuilt at the leader.
  s.p.platoon.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  // Unlike the refusals above, an empty name is a valid request and returns 1.
  EXPECT_EQ(s.p.platoon.ApplyFormationOrder("", s.services, nullptr, false, -99.0f, -99.0f, -99.0f), 1);
  EXPECT_EQ(s.p.platoon.GetFormationOrder(), nullptr);
  ASSERT_EQ(s.Path().GetSize(), 2);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 24.0f);
  EXPECT_EQ(s.Path().GetAt(1)->m_x, 9.0f);

  // Offsets: the centroid's from the leader without a conditional start.
  s.p.fake.templates = s.p.fake.ownTemplates.get();
  s.p.platoon.ApplyFormationOrder("Wedge", s.services, nullptr, false, -99.0f, -99.0f, -99.0f);
  // The units stand at x = 10, 24, 50 and 80, so the centroid is 164 / 4 = 41, and 41 - 24 gives
  // an offset of 17 from the leader.
  EXPECT_FLOAT_EQ(s.p.fake.lastOffset[0], (10.0f + 24.0f + 50.0f + 80.0f) / 4 - 24.0f);
}

// A provisional last node holds back the hand-over without counting as a failure: IssuePath
// returns 1 both times, so the return value does not tell whether the units got the path.
TEST(PlatoonStep, APathStillBeingDrawnIsNotHandedToTheUnits) {
  StepScene s;
  CHierarchyArray side;
  s.p.fake.hierarchies[0] = &side;
  s.Path().m_lastNodeProvisional = 1;
  const int before = s.p.Unit(0).m_path->GetSize();
  EXPECT_EQ(s.p.platoon.IssuePath(s.services, false), 1);
  EXPECT_FALSE(s.Called("stop state off"));
  EXPECT_EQ(s.p.Unit(0).m_path->GetSize(), before) << "the unit keeps its own path";
  s.Path().m_lastNodeProvisional = 0;
  EXPECT_EQ(s.p.platoon.IssuePath(s.services, false), 1);
  EXPECT_TRUE(s.Called("stop state off"));
  EXPECT_EQ(s.p.Unit(0).m_path->GetSize(), 2);
}

// The source path is (40, 0), (40, 10), (40, 20). The methods here place it relative to a given
// point or to the leader, and each fallback for a missing input is checked in turn.
TEST(PlatoonStep, PathsSetFromAPointStartedAndResetAtTheLeader) {
  StepScene s;
  CHierarchyArray side;
  s.p.fake.hierarchies[0] = &side;
  CNodeArray three;
  for (int i = 0; i < 3; ++i) three.Add(std::make_unique<CNode>(40.0f, 10.0f * i, nullptr));
  three.GetAt(0)->SetStop(false, CTimeSpan(0));

  EXPECT_EQ(s.p.platoon.SetPathFrom(30.0f, 30.0f, three, nullptr, true), 0) << "no view";
  EXPECT_EQ(s.Path().GetSize(), 2);
  struct Case {
    bool withStart;
    float xs[3];
    float ys[3];
  };
  // With the start flag, the point replaces the first node and the others keep their places.
  // Without it the whole path shifts by (-10, +30), so (40, 10) becomes (30, 40) and (40, 20)
  // becomes (30, 50).
  for (const Case& c : {Case{true, {30, 40, 40}, {30, 10, 20}}, Case{false, {30, 30, 30}, {30, 40, 50}}}) {
    EXPECT_EQ(s.p.platoon.SetPathFrom(30.0f, 30.0f, three, &s.map, c.withStart), 1);
    ASSERT_EQ(s.Path().GetSize(), 3) << c.withStart;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.Path().GetAt(i)->m_x, c.xs[i]) << c.withStart << " " << i;
      EXPECT_EQ(s.Path().GetAt(i)->m_y, c.ys[i]) << c.withStart << " " << i;
    }
    EXPECT_TRUE(s.Path().GetAt(0)->HasStop()) << "the first node's orders come along";
  }
  EXPECT_TRUE(s.p.fake.calls.empty()) << "nothing is issued";
  // An empty list returns 1 here, whereas SetPath answers 0 for one. Both leave the path as it
  // was.
  EXPECT_EQ(s.p.platoon.SetPathFrom(1.0f, 1.0f, CNodeArray(), &s.map, false), 1);
  EXPECT_EQ(s.Path().GetSize(), 3) << "no nodes: the path stays";

  // Unlike StartOrders, which shifts every node, this moves the first one from 30 to 24 and leaves
  // the second at 30.
  s.p.platoon.SetPathStart(&s.p.fake);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 24.0f);
  EXPECT_EQ(s.Path().GetAt(1)->m_x, 30.0f) << "only the first node moves";
  s.Path().RemoveAll();
  s.p.platoon.SetPathStart(&s.p.fake);
  ASSERT_EQ(s.Path().GetSize(), 1);
  EXPECT_TRUE(s.Path().GetAt(0)->HasStop()) << "an empty path becomes a held node at the leader";

  // Reset without issuing: a held node at the leader, the units untouched.
  s.p.Unit(0).m_path->RemoveAll();
  s.p.platoon.ResetPath(s.services, false);
  ASSERT_EQ(s.Path().GetSize(), 1);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 24.0f);
  EXPECT_TRUE(s.Path().GetAt(0)->HasStop());
  EXPECT_TRUE(s.p.Unit(0).m_path->IsEmpty());
  EXPECT_TRUE(s.p.fake.calls.empty());
  // Issued: the units take it and hold.
  s.p.platoon.ResetPath(s.services, true);
  EXPECT_EQ(s.p.Unit(0).m_path->GetSize(), 1);
  EXPECT_TRUE(s.Called("stop state on"));
  // No units component, or no leader's point: at the origin; an enemy's
  // node waits until released.
  s.p.platoon.m_side = 1;
  qor::OrderServices none;
  s.p.platoon.ResetPath(none, true);
  ASSERT_EQ(s.Path().GetSize(), 1);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 0.0f);
  ASSERT_NE(s.Path().GetAt(0)->Orders().FirstStartTime(), nullptr);
  EXPECT_EQ(s.Path().GetAt(0)->Orders().FirstStartTime()->m_startTime.GetTotalSeconds(), qor::kHoldStartTime);
  s.p.platoon.m_side = 0;
  // Removes the leader mark while the units component is present, the second way to end up without
  // a leader point.
  s.p.Element(1).m_isLeader = 0;
  s.p.platoon.ResetPath(s.services, false);
  EXPECT_EQ(s.Path().GetAt(0)->m_x, 0.0f);
  EXPECT_EQ(s.Path().GetAt(0)->m_y, 0.0f);
}

// A side's hierarchy that records the unit events it is told of.
class RecordingArray : public CHierarchyArray {
 public:
  // Notes the event and does nothing else, so no order runs in response and the log holds just
  // what the platoon reported.
  int OnUnitEvent(int bits, int unitIndex, int unitArrayIndex, int side, const qor::OrderServices&) override {
    events.emplace_back(bits, unitIndex, unitArrayIndex, side);
    return 0;
  }
  std::vector<std::tuple<int, int, int, int>> events;
};

// Under a company formation a new path makes the platoon report each of its elements, and issuing
// a path no longer places the platoon's own formation.
TEST(PlatoonStep, APathUnderACompanyFormation) {
  StepScene s;
  RecordingArray array;
  // Replaces the side's hierarchy in the fake, so events sent through the services end up in the
  // recorder.
  s.p.fake.hierarchies[0] = &array;
  s.p.fake.AddTemplate(2, 0, "Wedge");
  auto company = std::make_unique<CHierarchyCompany>();
  company->m_name = "A Co";
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = "2 Plt";
  for (int unit : {0, 3}) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_unitIndex = unit;
    e->m_unitArrayIndex = 0;
    platoon->AddChild(std::move(e));
  }
  // The references are taken before ownership moves on, platoon to company and company to array.
  // The objects stay alive in the tree, while the unique pointers become null.
  CHierarchyPlatoon& held = *platoon;
  company->AdoptChild(std::move(platoon));
  CHierarchyCompany& co = *company;
  array.AdoptCompany(std::move(company));
  CNodeArray two;
  for (int i = 0; i < 2; ++i) two.Add(std::make_unique<CNode>(40.0f, 10.0f * i, nullptr));

  EXPECT_EQ(held.SetPath(two, s.services), 1);
  EXPECT_TRUE(array.events.empty()) << "no company formation";
  co.m_orders->Add(std::make_unique<CUOrdCompanyFormation>());
  EXPECT_EQ(held.SetPath(two, s.services), 1);
  using Event = std::tuple<int, int, int, int>;
  // One event per element, for units 0 and 3, each with bit 0x10, array index 0 and side 0.
  EXPECT_EQ(array.events, (std::vector<Event>{{0x10, 0, 0, 0}, {0x10, 3, 0, 0}})) << "moved in the tree";

  // Kept formations are not placed again under the company's.
  held.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  array.events.clear();
  EXPECT_EQ(held.IssuePath(s.services, true), 1);
  EXPECT_TRUE(array.events.empty());
  EXPECT_FALSE(s.Called("place Wedge"));
  // Ending the company's formation lets the same IssuePath call place the platoon's kept formation
  // again.
  co.m_orders->RemoveFormationOrders();
  EXPECT_EQ(held.IssuePath(s.services, true), 1);
  EXPECT_TRUE(s.Called("place Wedge"));

  // NotifyElements reports to no receiver without complaint.
  EXPECT_EQ(held.NotifyElements(0x10, nullptr, s.services), 1);
}

// A name must match a template of size 2 whose mask suits the platoon's. The cases fit a simple
// rule: both masks are zero, or they share a bit. So mask 3 suits platoon mask 2, but 1 does not,
// and 0 does not suit 1.
TEST(PlatoonStep, FormationByNameNeedsASuitingTemplate) {
  StepScene s;
  s.p.fake.AddTemplate(2, 0, "Wedge");
  s.p.fake.AddTemplate(4, 0, "Company Wedge");
  s.p.fake.AddTemplate(2, 1, "NATO Line");
  s.p.fake.AddTemplate(2, 3, "Any Column");
  struct Case {
    const char* name;
    int c2;
    bool withDb;
    int expected;
  };
  for (const Case& c :
       {Case{"Wedge", 0, true, 1}, Case{"", 0, true, 0}, Case{"Wedge", 0, false, 0},
        Case{"Unknown", 0, true, 0}, Case{"Company Wedge", 0, true, 0}, Case{"NATO Line", 2, true, 0},
        Case{"NATO Line", 0, true, 0}, Case{"Any Column", 2, true, 1}, Case{"Wedge", 1, true, 0}}) {
    s.p.fake.calls.clear();
    s.p.platoon.m_c2Mask = c.c2;
    // A copy for each case, so taking the database away in one does not carry over to the next.
    qor::OrderServices services = s.services;
    if (!c.withDb) services.db = nullptr;
    EXPECT_EQ(s.p.platoon.ApplyFormationByName(c.name, services), c.expected) << c.name << " " << c.c2;
    // A refused name must leave no trace: the template call is logged exactly when the result is
    // 1.
    EXPECT_EQ(s.Called(std::string("template ") + c.name), c.expected == 1) << c.name;
  }
}

// The size check still holds here, so "Company Wedge" is refused, but "NATO Line" passes although
// ApplyFormationByName refused it for platoon masks 0 and 2.
TEST(PlatoonStep, TheFormationOrdersOwnTemplatePlacement) {
  StepScene s;
  s.p.fake.AddTemplate(2, 0, "Wedge");
  s.p.fake.AddTemplate(4, 0, "Company Wedge");
  s.p.fake.AddTemplate(2, 1, "NATO Line");
  struct Case {
    const char* name;
    bool withDb;
    int expected;
  };
  // The kind must be the node's size; the C2 mask is the caller's business.
  for (const Case& c : {Case{"Wedge", true, 1}, Case{"NATO Line", true, 1}, Case{"Company Wedge", true, 0},
                        Case{"Unknown", true, 0}, Case{"", true, 0}, Case{"Wedge", false, 0}}) {
    // Called searches the whole log, so a placement left over from an earlier case could hide a
    // wrong result.
    s.p.fake.calls.clear();
    qor::OrderServices services = s.services;
    if (!c.withDb) services.db = nullptr;
    EXPECT_EQ(s.p.platoon.ApplyFormationTemplate(c.name, services), c.expected) << c.name;
    EXPECT_EQ(s.Called(std::string("template ") + c.name), c.expected == 1) << c.name;
  }
}

}  // namespace
