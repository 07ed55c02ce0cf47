/*
 * Runs action orders and the breach lane cursor against a four-unit platoon and checks what they
 * leave behind. An order is built, may be handed data through ReceiveData, and is then either
 * given out by Apply or advanced for one platoon by Tick. The fake unit service records boardings,
 * calls and orders, and the tests read these records together with the platoon's own order list,
 * path and units. The records and the units live as long as one test, so the table-driven tests
 * reset what a former case changed. The app's clock matters for mounts: until it runs, a mount
 * boards at once, and afterwards it leaves a copy that Tick carries out.
 */
#include "model/orders/action_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/equipment/vcap_carriers.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit_capability.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

using qor::testing::PlatoonUnits;

// "1 Plt" of four units (a team at index 2) with a two-node path north.
class ActionOrders : public ::testing::Test {
 protected:
  // The services only borrow these members by address, so the orders see whatever a test later
  // changes in the units, the database or the map.
  ActionOrders() {
    services.units = &p.fake;
    services.obstacles = &p.obstacles;
    services.db = &p.base.db;
    services.map = &map;
    p.platoon.m_path->Add(std::make_unique<CNode>(10.0f, 10.0f, nullptr));
    p.platoon.m_path->Add(std::make_unique<CNode>(10.0f, 60.0f, nullptr));
  }
  // An orient order waits until the units have halted, so the fixture's Halt is run over all four
  // indices.
  void HaltAll() {
    for (int i = 0; i < 4; ++i) p.Halt(i);
  }
  // A force holding a copy of the platoon, whose live node is the fixture's.
  std::unique_ptr<CHierarchyArray> Force() {
    auto force = std::make_unique<CHierarchyArray>();
    force->AddChild(std::make_unique<CHierarchyPlatoon>(p.platoon, true));
    // An order applied to the force meets only the copy. This entry, keyed by the platoon's name,
    // leads it to the live node, which is where the mount and suppress tests look for the result.
    p.fake.platoons[p.platoon.m_name] = &p.platoon;
    return force;
  }

  PlatoonUnits p;
  CQorGameMap map;
  qor::OrderServices services;
};

// Tick answers 1 while the order must go on waiting and 0 once it is finished, whether or not it
// had a heading to turn to.
TEST_F(ActionOrders, OrientWaitsForHaltsAndDismountsThenTurnsOnce) {
  struct Case {
    const char* what;
    bool allHalted;
    bool dismountPending;
    float heading, x, y;
    int result;
    float headingAfter;
    bool pathTurned;
  };
  // In the table -99 marks a value that is not given. An x of -5 is no usable point either, so the
  // stored heading 1.0 stays although y is 40. In the last case the point (110, 10) lies level
  // with the path's node at (10, 10) and to its east, and the expected heading is a quarter
  // circle, 1.5707964: headings count from the y axis, and the point wins over the stored 1.0.
  const Case cases[] = {
      {"a unit still moves", false, false, 1.0f, -99.0f, -99.0f, 1, 1.0f, false},
      {"a dismount is pending", true, true, 1.0f, -99.0f, -99.0f, 1, 1.0f, false},
      {"no heading at all", true, false, -99.0f, -99.0f, -99.0f, 0, -99.0f, false},
      {"the stored heading stands", true, false, 1.0f, -5.0f, 40.0f, 0, 1.0f, true},
      {"toward the point", true, false, 1.0f, 110.0f, 10.0f, 0, 1.5707964f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the units, so the halts of one case must be undone before the next decides
    // whether anybody still moves.
    for (int i = 0; i < 4; ++i) p.Unit(i).m_stopped = 0;
    if (c.allHalted) HaltAll();
    // The second case leaves its dismount in the list; without this the later cases would go on
    // waiting for it.
    p.platoon.m_orders->RemoveAll();
    if (c.dismountPending) p.platoon.m_orders->Add(std::make_unique<CUOrdDismount>());
    // A path of one node makes the turn visible: it is expected to grow past one node only where a
    // heading was applied.
    auto path = std::make_unique<CNodeArray>();
    path->Add(std::make_unique<CNode>(10.0f, 10.0f, nullptr));
    p.platoon.m_path = std::move(path);
    CUOrdOrientDirection orient(c.heading, 0, c.x, c.y);
    EXPECT_EQ(orient.Tick(&p.platoon, services), c.result);
    EXPECT_NEAR(orient.m_heading, c.headingAfter, 1e-5);
    EXPECT_EQ(p.platoon.m_path->GetSize() > 1, c.pathTurned);
  }
}

TEST_F(ActionOrders, OrientAppliedLeavesACopyInEachReceivingNode) {
  // This order lives on the stack while the platoon's list owns its entries, so the entry found
  // below has to be a separate object.
  CUOrdOrientDirection orient(0.5f, 0, -99.0f, -99.0f);
  EXPECT_EQ(orient.Apply(nullptr, &p.platoon, &p.platoon, services), 1);
  ASSERT_EQ(p.platoon.m_orders->GetSize(), 1);
  EXPECT_EQ(p.platoon.m_orders->GetAt(0)->TypeMask(), qor::order_type::kOrientDirection);
  // Without the node in the second argument there is no list to put a copy in, and Apply answers
  // 0.
  EXPECT_EQ(orient.Apply(nullptr, nullptr, &p.platoon, services), 0);
}

// The mode of travel reaches the order through ReceiveData and has to be there before Apply. With
// 0x2 the teams travel dismounted and the team at index 2 stays attached; with 0x1 it is detached.
TEST_F(ActionOrders, DetachLeavesTeamsThatTravelDismountedWithTheirElements) {
  CHierarchyArray side;
  p.fake.hierarchies[0] = &side;
  for (int mode : {0x2, 0x1}) {
    // Cleared for each mode, so the flag read below comes from this Apply alone.
    p.Element(2).m_detached = 0;
    CUOrdDetachUnits detach;
    detach.m_kind = 1;
    detach.m_detach = 1;
    CUOrdAIOrderDataModeOfTravel travel;
    travel.m_mode = mode;
    detach.ReceiveData(&travel, nullptr, &p.platoon, services);
    EXPECT_EQ(detach.Apply(nullptr, &p.platoon, &p.platoon, services), 1);
    EXPECT_EQ(p.Element(2).m_detached, mode == 0x2 ? 0 : 1) << mode;
    EXPECT_EQ(p.Element(0).m_detached, 0);  // tanks stay
  }
}

// A datum that notes the nodes it is calculated for.
class NotingDatum : public CUOrdAIOrderData {
 public:
  // Answers 1 whatever it is given, so a 0 from the recalculate order comes from the order itself.
  // A "-" in the notes would reveal a call without a node.
  int Calculate(CUOrdAIOrderDataArray*, CHierarchyPlatoon* node, const qor::OrderServices&, int) override {
    nodes.push_back(node ? node->m_name : "-");
    return 1;
  }
  std::vector<std::string> nodes;
};

TEST_F(ActionOrders, RecalculateRunsForTheCompanyOrTheArraysFirstChild) {
  CUOrdAIOrderDataArray data;
  auto noted = std::make_unique<NotingDatum>();
  noted->m_dataName = "n";
  // Taken before the move: the array owns the datum from then on, and the pointer stays good as
  // long as the array keeps it.
  NotingDatum* n = noted.get();
  data.Add(std::move(noted));
  CHierarchyCompany company;
  company.m_name = "Co";
  CHierarchyArray force;
  for (const char* name : {"P1", "P2"}) {
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = name;
    force.AddChild(std::move(platoon));
  }
  CHierarchyArray empty;
  CUOrdRecalculateData recalc;
  recalc.ReceiveData(n, &data, &company, services);
  recalc.ReceiveData(n, &data, &company, services);  // twice named, twice run
  EXPECT_EQ(recalc.Apply(&data, &company, &company, services), 1);
  EXPECT_EQ(recalc.Apply(&data, &force, &force, services), 1);
  EXPECT_EQ(recalc.Apply(&data, &empty, &empty, services), 0);
  // Each successful Apply ran the datum twice, because it was received twice. The company is
  // passed itself, the force only through its first child, so P2 never appears, and the empty
  // force adds nothing.
  EXPECT_EQ(n->nodes, (std::vector<std::string>{"Co", "Co", "P1", "P1"}));
  EXPECT_EQ(recalc.Apply(nullptr, &company, &company, services), 0);
}

TEST_F(ActionOrders, AssignPathPrefersItsPathAndFallsBackThroughThePositions) {
  // A path beats a datum: the node is routed, no area is occupied.
  CUOrdAssignPath withPath;
  withPath.m_path->Add(std::make_unique<CNode>(30.0f, 30.0f, nullptr));
  withPath.m_path->Add(std::make_unique<CNode>(30.0f, 90.0f, nullptr));
  CUOrdAIOrderDataSBFLocation sbf;
  // This point would be used if there were no path, as the second table case below shows, so the
  // empty call list proves that the path took precedence.
  sbf.m_sbfX = 70;
  sbf.m_sbfY = 80;
  sbf.m_direction = 1.0f;
  withPath.ReceiveData(&sbf, nullptr, &p.platoon, services);
  EXPECT_EQ(withPath.Apply(nullptr, &p.platoon, &p.platoon, services), 1);
  EXPECT_TRUE(p.fake.calls.empty());

  struct Case {
    const char* what;
    bool listed;
    float sbfX;
    float x, y, direction;
  };
  // The platoon's own entry (50, 60, 0.5) wins although the SBF point (70, 80) is set too. In the
  // last case an SBF x of 0 makes the whole point count as missing, even with y at 80 and a
  // direction of 1.0; the area is still occupied, with -99 for all three values, and Apply still
  // answers 1.
  const Case cases[] = {
      {"its own entry", true, 70.0f, 50.0f, 60.0f, 0.5f},
      {"not listed: the SBF point", false, 70.0f, 70.0f, 80.0f, 1.0f},
      {"no SBF point either", false, 0.0f, -99.0f, -99.0f, -99.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CUOrdAIOrderDataSBFLocation datum;
    datum.m_sbfX = c.sbfX;
    datum.m_sbfY = 80;
    datum.m_direction = 1.0f;
    if (c.listed) {
      // The entry is found by the platoon's name. Names, object names and entries are filled to
      // the same length, one of each here.
      datum.m_platoonNames = {"1 Plt"};
      datum.m_objectNames = {""};
      datum.m_entries.assign(1, CUOrdAIOrderDataSBFLocation::Entry{50.0f, 60.0f, 0.5f, 0.0f, 0.0f, 0.0f});
    }
    CUOrdAssignPath assign;
    assign.ReceiveData(&datum, nullptr, &p.platoon, services);
    // Cleared after the datum is received, so only calls made by Apply itself count.
    p.fake.calls.clear();
    EXPECT_EQ(assign.Apply(nullptr, &p.platoon, &p.platoon, services), 1);
    EXPECT_NE(std::find(p.fake.calls.begin(), p.fake.calls.end(), "occupy .SBF/Defense."),
              p.fake.calls.end());
    EXPECT_FLOAT_EQ(p.fake.lastArea[0], c.x);
    EXPECT_FLOAT_EQ(p.fake.lastArea[1], c.y);
    EXPECT_FLOAT_EQ(p.fake.lastArea[2], c.direction);
  }
  // With neither path nor datum there is nothing to assign. A datum without any position was still
  // enough for a 1 in the table's last case.
  CUOrdAssignPath nothing;
  EXPECT_EQ(nothing.Apply(nullptr, &p.platoon, &p.platoon, services), 0);
}

TEST(BreachLaneCursor, HandsOutLanesInTurnWithGrowingSideOffsets) {
  CUOrdAIOrderDataBreachLane lanes;
  lanes.m_laneNames = {"L0", "L1"};
  lanes.m_lanes.resize(2);
  // The first two values of a lane are its start and the next two its end. Both lanes are
  // complete, yet an element whose name matches neither gets only a start.
  lanes.m_lanes[0] = {100.0f, 50.0f, 100.0f, 250.0f, 0, 0};
  lanes.m_lanes[1] = {120.0f, 50.0f, 120.0f, 250.0f, 0, 0};
  lanes.m_laneDirection = 1.5707964f;  // the line runs east: offsets move x
  qor::BreachLaneCursor cursor(lanes);
  float sx = 0.0f;
  float sy = 0.0f;
  float ex = 0.0f;
  float ey = 0.0f;
  // Starts as true, so the false expected below must have been written by Next.
  bool hasEnd = true;
  // Five unnamed elements take lanes 0, 1, 0, 1, 0 with offsets 0, 0, 0,
  // +10, +10.
  const float expectedX[] = {100.0f, 120.0f, 100.0f, 130.0f, 110.0f};
  // Lane 0 starts at x 100 and lane 1 at 120, which gives 100 + 0, 120 + 0, 100 + 0, 120 + 10 and
  // 100 + 10. The first return to lane 0 is therefore not yet shifted; the offset appears from the
  // fourth call on.
  for (float x : expectedX) {
    ASSERT_TRUE(cursor.Next("unnamed", &sx, &sy, &ex, &ey, &hasEnd));
    EXPECT_NEAR(sx, x, 1e-3);
    EXPECT_FLOAT_EQ(sy, 50.0f);
    EXPECT_FALSE(hasEnd);
  }
}

TEST(BreachLaneCursor, OwnLanesWholeIncompleteOnesInTurnAndNoEndlessSearch) {
  CUOrdAIOrderDataBreachLane lanes;
  lanes.m_laneNames = {"Own", "Half"};
  lanes.m_lanes.resize(2);
  lanes.m_lanes[0] = {10.0f, 20.0f, 30.0f, 40.0f, 0, 0};
  // The end x of -1 is what makes this lane incomplete; its start would be usable.
  lanes.m_lanes[1] = {60.0f, 20.0f, -1.0f, 40.0f, 0, 0};
  lanes.m_laneDirection = 0.0f;
  qor::BreachLaneCursor cursor(lanes);
  float sx = 0.0f;
  float sy = 0.0f;
  float ex = 0.0f;
  float ey = 0.0f;
  bool hasEnd = false;
  ASSERT_TRUE(cursor.Next("Own", &sx, &sy, &ex, &ey, &hasEnd));
  EXPECT_TRUE(hasEnd);
  EXPECT_FLOAT_EQ(ex, 30.0f);
  // An incomplete lane of its own counts as none: the next lane in turn.
  ASSERT_TRUE(cursor.Next("Half", &sx, &sy, &ex, &ey, &hasEnd));
  // The start at x 10 is that of lane 0: handing "Own" its own lane did not move the turn on, so
  // the shared lanes still begin at the first one.
  EXPECT_FALSE(hasEnd);
  EXPECT_FLOAT_EQ(sx, 10.0f);

  CUOrdAIOrderDataBreachLane none;
  qor::BreachLaneCursor empty(none);
  EXPECT_FALSE(empty.Next("x", &sx, &sy, &ex, &ey, &hasEnd));
  CUOrdAIOrderDataBreachLane unusable;
  unusable.m_laneNames = {"A", "B"};
  unusable.m_lanes.resize(2);  // no start above 0 anywhere
  qor::BreachLaneCursor stuck(unusable);
  // Next has to give up after finding no usable start; a search that ended only on success would
  // never return here.
  EXPECT_FALSE(stuck.Next("x", &sx, &sy, &ex, &ey, &hasEnd));
}

// The two modes mirror each other. With 0x2 the mount boards nobody and the dismount sends one
// order with bit 0x8000; with 0x1 there is one boarding and no dismount order. Apply answers 1
// throughout, so a disabled order still counts as carried out.
TEST_F(ActionOrders, TravelDismountedDisablesMountsAndKeepsDismounts) {
  p.base.Vehicle(0)->m_bosFlags = qor::bos::kTroopCarriers;
  for (int mode : {0x2, 0x1}) {
    SCOPED_TRACE(mode);
    p.fake.boardings.clear();
    p.fake.ordersToPlatoons.clear();
    CUOrdAIOrderDataModeOfTravel travel;
    travel.m_mode = mode;
    CUOrdMount mount;
    mount.ReceiveData(&travel, nullptr, &p.platoon, services);
    EXPECT_EQ(mount.Apply(nullptr, &p.platoon, &p.platoon, services), 1);
    EXPECT_EQ(p.fake.boardings.size(), mode == 0x2 ? 0u : 1u);
    auto force = Force();
    CUOrdDismount dismount;
    dismount.ReceiveData(&travel, nullptr, &p.platoon, services);
    EXPECT_EQ(dismount.Apply(nullptr, force.get(), force.get(), services), 1);
    ASSERT_EQ(p.fake.ordersToPlatoons.size(), mode == 0x2 ? 1u : 0u);
    if (mode == 0x2) {
      EXPECT_EQ(p.fake.ordersToPlatoons[0].bit, 0x8000);
    }
  }
  // A dismount applied to a single platoon does nothing.
  p.fake.ordersToPlatoons.clear();
  CUOrdDismount single;
  EXPECT_EQ(single.Apply(nullptr, &p.platoon, &p.platoon, services), 1);
  EXPECT_TRUE(p.fake.ordersToPlatoons.empty());
}

TEST_F(ActionOrders, DeploymentPhaseBoardsEverybodyAtOnceAndLeavesNoOrder) {
  // The rest depends on this state. In play the same Apply would plan mount groups and leave a
  // copy in the node's list.
  ASSERT_TRUE(qor::App().IsDeploymentPhase());
  CUOrdMount mount;
  EXPECT_EQ(mount.Apply(nullptr, &p.platoon, &p.platoon, services), 1);
  ASSERT_EQ(p.fake.boardings.size(), 1u);
  // The single boarding names no particular passenger; it passes lists instead, with all four
  // units both as cargo and as carriers.
  EXPECT_EQ(p.fake.boardings[0].cargo, -99);
  EXPECT_EQ(p.fake.boardings[0].cargoListSize, 4);
  EXPECT_EQ(p.fake.boardings[0].carrierListSize, 4);
  EXPECT_EQ(p.platoon.m_orders->GetSize(), 0);
}

// One mount group: the carrier (unit 0 unless named) and the team (unit 2)
// as its cargo.
std::unique_ptr<CHierarchyCompany> Group(PlatoonUnits& p, bool withCargo, int carrier = 0) {
  // Child 0 is the carrier and child 1 the platoon of cargo, and they are read by these positions.
  // The cargo platoon is therefore added even when it stays empty. The elements are copies,
  // because the group owns its children.
  auto group = std::make_unique<CHierarchyCompany>();
  group->AddChild(std::make_unique<CHierarchyElement>(p.Element(carrier)));
  auto cargo = std::make_unique<CHierarchyPlatoon>();
  if (withCargo) cargo->AddChild(std::make_unique<CHierarchyElement>(p.Element(2)));
  group->AddChild(std::move(cargo));
  return group;
}

TEST_F(ActionOrders, MountCopiesDriveToFarCargoBoardNearCargoAndEndWithTheLastGroup) {
  p.base.app.SetClockRunning(true);
  // The cast is not checked at run time, so the fixture must keep the personnel carrier capability
  // at index 2 of this vehicle.
  static_cast<CVCapPersonnelCarrier*>(p.base.Vehicle(0)->m_capabilities->GetAt(2))->m_numberOfDismounts = 4;
  p.Halt(0);
  // A march speed left from before the mount. The far case expects it to be dropped, with the flag
  // at 0 and the speed at -99, when the carrier sets off.
  p.Unit(0).m_marchSpeedSet = 1;
  p.Unit(0).m_marchSpeed = 5.0f;
  struct Case {
    float teamX;
    bool boards;
  };
  // The team stands at (100, 100) and then at (40, 40); the distance within which unit 0 takes it
  // aboard lies between the two.
  for (const Case& c : {Case{100.0f, false}, Case{40.0f, true}}) {
    SCOPED_TRACE(c.teamX);
    p.fake.boardings.clear();
    p.Unit(2).m_x = p.Unit(2).m_y = c.teamX;
    p.Unit(2).m_stopped = 0;
    p.Halt(0);
    CUOrdMount mount;
    mount.m_mountGroups->AddChild(Group(p, true));
    // The answer is 1 in both cases: boarding the cargo does not end the order in the same tick.
    EXPECT_EQ(mount.Tick(&p.platoon, services), 1);
    ASSERT_EQ(p.fake.boardings.size(), c.boards ? 1u : 0u);
    if (c.boards) {
      EXPECT_EQ(p.fake.boardings[0].cargo, 2);
      EXPECT_EQ(p.fake.boardings[0].carrier, 0);
    } else {
      EXPECT_EQ(p.Unit(2).m_stopped, 1);  // the team waits
      EXPECT_EQ(p.Unit(0).m_marchSpeedSet, 0);
      EXPECT_FLOAT_EQ(p.Unit(0).m_marchSpeed, -99.0f);
    }
  }
  // A group whose cargo platoon is empty has nobody left to fetch. Tick drops it, and with no
  // group remaining the order ends with 0.
  CUOrdMount done;
  done.m_mountGroups->AddChild(Group(p, false));
  EXPECT_EQ(done.Tick(&p.platoon, services), 0);
  EXPECT_EQ(done.m_mountGroups->GetChildCount(), 0);
}

// A capability that notes the unit index its unit moves off under.
class MoveKeys : public CUnitCapability {
 public:
  // The vector belongs to the test, so the notes can still be read after the unit has taken over
  // the capability.
  explicit MoveKeys(std::vector<int>* keys) : m_keys(keys) {}
  void OnMoveStart(CQorDatabase*, int, int unitIndex, int, int) override { m_keys->push_back(unitIndex); }
  std::vector<int>* m_keys;
};

TEST_F(ActionOrders, AMountCopyDrivesTheCarrierUnderItsOwnKeys) {
  p.base.app.SetClockRunning(true);
  static_cast<CVCapPersonnelCarrier*>(p.base.Vehicle(0)->m_capabilities->GetAt(2))->m_numberOfDismounts = 4;
  std::vector<int> keys;
  p.Unit(0).m_capabilities->Add(std::make_unique<MoveKeys>(&keys));
  p.Unit(2).m_x = p.Unit(2).m_y = 100.0f;
  p.Halt(0);
  CUOrdMount mount;
  mount.m_mountGroups->AddChild(Group(p, true));
  EXPECT_EQ(mount.Tick(&p.platoon, services), 1);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(keys.empty()) << "the carrier drives to its cargo";
  for (int key : keys) EXPECT_EQ(key, 0) << "the carrier's own index, not the team's (2)";
}

// The Mode Of Travel of an AI order in the platoon's list, with teams
// among its movers and travelling mounted.
CUOrdAIOrderDataModeOfTravel* AddTravelScript(CHierarchyPlatoon& platoon) {
  // The AI order owns the datum and the platoon's list owns the order. The returned pointer is
  // only borrowed and ends with that list entry.
  auto ai = std::make_unique<CUOrdAIOrder>();
  auto travel = std::make_unique<CUOrdAIOrderDataModeOfTravel>();
  travel->m_moverSummary = 0x3;
  travel->m_mode = 0x1;
  CUOrdAIOrderDataModeOfTravel* raw = travel.get();
  ai->Data()->Add(std::move(travel));
  platoon.m_orders->Add(std::move(ai));
  return raw;
}

TEST_F(ActionOrders, MountInPlayPlansGroupsStopsTheCargoAndLeavesOneCopyPerNode) {
  p.base.app.SetClockRunning(true);
  p.fake.carriers[&p.Unit(1)].dismountRoom = 1;  // only unit 1 has room
  auto force = Force();
  p.platoon.m_orders->Add(std::make_unique<CUOrdMount>());  // an earlier mount
  CUOrdMount mount;
  ASSERT_EQ(mount.Apply(nullptr, force.get(), force.get(), services), 1);
  // One group per carrier; the team rides with the carrier that has room.
  ASSERT_EQ(mount.m_mountGroups->GetChildCount(), 3);
  // With unit 2 as the team, the groups belong to units 0, 1 and 3, so group 1 is that of unit 1.
  const CHierarchyCompany* group = mount.m_mountGroups->GetCompany(1);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetChild(0)->m_unitIndex, 1);
  ASSERT_EQ(group->GetPlatoon(1)->GetChildCount(), 1);
  EXPECT_EQ(group->GetPlatoon(1)->GetChild(0)->m_unitIndex, 2);
  EXPECT_EQ(mount.m_mountGroups->GetCompany(0)->GetPlatoon(1)->GetChildCount(), 0);
  // The cargo is stopped, the carriers bypass obstacles.
  ASSERT_EQ(p.fake.ordersToPlatoons.size(), 2u);
  // The stop comes before the bypass. Both are sent to the force as a whole and not to the live
  // platoon.
  EXPECT_EQ(p.fake.ordersToPlatoons[0].bit, 0x1);
  EXPECT_EQ(p.fake.ordersToPlatoons[0].node, force.get());
  EXPECT_EQ(p.fake.ordersToPlatoons[1].bit, 0x1000);
  EXPECT_EQ(p.fake.ordersToPlatoons[1].node, force.get());
  // The live node holds one copy, carrying the groups, in place of the old.
  ASSERT_EQ(p.platoon.m_orders->GetSize(), 1);
  const auto* copy = dynamic_cast<const CUOrdMount*>(p.platoon.m_orders->GetAt(0));
  ASSERT_NE(copy, nullptr);
  // The earlier mount had no groups, so the three groups show that this is the new copy.
  EXPECT_EQ(copy->m_mountGroups->GetChildCount(), 3);
  // Applied again, the groups are planned afresh, not added to.
  ASSERT_EQ(mount.Apply(nullptr, force.get(), force.get(), services), 1);
  EXPECT_EQ(mount.m_mountGroups->GetChildCount(), 3);
  EXPECT_EQ(p.platoon.m_orders->GetSize(), 1);

  // Groups that cannot be planned fail the order before anybody is stopped.
  p.fake.ordersToPlatoons.clear();
  p.platoon.m_orders->RemoveAll();
  // Only this copy of the services loses the database, which planning needs. The order then fails
  // before it sends a stop or replaces anything in the list.
  qor::OrderServices noDatabase = services;
  noDatabase.db = nullptr;
  CUOrdMount failing;
  EXPECT_EQ(failing.Apply(nullptr, force.get(), force.get(), noDatabase), 0);
  EXPECT_TRUE(p.fake.ordersToPlatoons.empty());
  EXPECT_EQ(p.platoon.m_orders->GetSize(), 0);
}

TEST_F(ActionOrders, PassengerNoCarrierTakesSetsTheCarriersScriptsToWalk) {
  // Both plans work on this one datum. The plan with room has to come first, because the second
  // changes the mode to 0x2 and nothing sets it back. A passenger left over does not fail the
  // planning, which still answers 1.
  CUOrdAIOrderDataModeOfTravel* travel = AddTravelScript(p.platoon);
  p.fake.carriers[&p.Unit(1)].dismountRoom = 1;
  CHierarchyArray taken;
  ASSERT_EQ(taken.PlanMountGroups(&p.platoon, &p.platoon, &p.fake, &p.base.db), 1);
  EXPECT_EQ(travel->m_mode, 0x1);
  p.fake.carriers.clear();
  CHierarchyArray leftOver;
  ASSERT_EQ(leftOver.PlanMountGroups(&p.platoon, &p.platoon, &p.fake, &p.base.db), 1);
  EXPECT_EQ(travel->m_mode, 0x2);
}

TEST_F(ActionOrders, LostCarrierHandsItsCargoOnOrEndsTheMountWalking) {
  p.base.app.SetClockRunning(true);
  static_cast<CVCapPersonnelCarrier*>(p.base.Vehicle(0)->m_capabilities->GetAt(2))->m_numberOfDismounts = 4;
  CUOrdAIOrderDataModeOfTravel* travel = AddTravelScript(p.platoon);
  p.Unit(0).m_destroyed = 1;
  struct Case {
    const char* what;
    bool roomOnUnit1;
    int result;
    int groupsLeft;
    int travelMode;
  };
  // Unit 0 is destroyed with the team still in its group, and unit 1 has a group without cargo.
  // With room on unit 1 the team moves into that group and the mount goes on. Without room the
  // lost group is dropped, the mode turns to 0x2 so that the team walks, and Tick answers 0
  // although unit 1's empty group is still there.
  const Case cases[] = {
      {"another carrier takes the team", true, 1, 1, 0x1},
      {"no carrier takes the team", false, 0, 1, 0x2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.fake.carriers.clear();
    if (c.roomOnUnit1) p.fake.carriers[&p.Unit(1)].dismountRoom = 1;
    // The mode is shared by the cases, so it goes back to mounted before each one.
    travel->m_mode = 0x1;
    CUOrdMount mount;
    mount.m_mountGroups->AddChild(Group(p, true, 0));
    mount.m_mountGroups->AddChild(Group(p, false, 1));
    EXPECT_EQ(mount.Tick(&p.platoon, services), c.result);
    ASSERT_EQ(mount.m_mountGroups->GetChildCount(), c.groupsLeft);
    const CHierarchyCompany* left = mount.m_mountGroups->GetCompany(0);
    EXPECT_EQ(left->GetChild(0)->m_unitIndex, 1);
    EXPECT_EQ(left->GetPlatoon(1)->GetChildCount(), c.roomOnUnit1 ? 1 : 0);
    EXPECT_EQ(travel->m_mode, c.travelMode);
  }
}

TEST_F(ActionOrders, SuppressActsOnAForceOnly) {
  CUOrdSuppress suppress(50.0f, 60.0f, 15.0f);
  // Applied to a single platoon the order reports success but sends nothing.
  EXPECT_EQ(suppress.Apply(nullptr, &p.platoon, &p.platoon, services), 1);
  EXPECT_TRUE(p.fake.ordersToPlatoons.empty());
  auto force = Force();
  EXPECT_EQ(suppress.Apply(nullptr, force.get(), force.get(), services), 1);
  ASSERT_EQ(p.fake.ordersToPlatoons.size(), 1u);
  EXPECT_EQ(p.fake.ordersToPlatoons[0].bit, 0x10000);
  // The order goes to the live platoon found by name, not to the copy the force holds.
  EXPECT_EQ(p.fake.ordersToPlatoons[0].node, &p.platoon);
  EXPECT_FLOAT_EQ(p.fake.ordersToPlatoons[0].radius, 15.0f);
  // In a node's list the order ends once none of its units suppresses.
  EXPECT_EQ(suppress.Tick(&p.platoon, services), 0);
}

}  // namespace
