// Commands on units and orders to platoons, companies and sides: a command
// bit on a selection, the node's own record of it (toggle order, lock word,
// Stop node, suppress and dismount orders), the tree windows and the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node.h"
#include "model/orders/node_order.h"
#include "model/orders/node_order_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/scenario/units_fixtures.h"

namespace qor::testing {
namespace {

// Friendly units 0..6 (tanks but 2 and 6, which are teams) in the force:
//   platoon "1st" {0, 1, 2}, platoon "2nd" {3, 4},
//   company "Alpha" {platoon "3rd" {5, 6}};
// an enemy plan of two tanks in platoon "Red" {0, 1}.
class UnitCommands : public ::testing::Test {
 protected:
  // Units go in before the force trees, because the tree elements name units only by index. The
  // raw node pointers are taken while the unique_ptr that owns the tree is still in hand; the
  // later moves pass on ownership and leave the nodes where they are.
  void SetUp() override {
    // A fatal failure here returns from SetUp, and gtest then skips the test body, so no test runs
    // with the node pointers still null.
    ASSERT_TRUE(fixture.loaded);
    // Each number is a vehicle index and its position is the unit index, so the 1s at positions 2
    // and 6 make units 2 and 6 the teams.
    units.SetFriendlyUnits(List({0, 0, 1, 0, 0, 0, 1}, 0));
    units.AddPlan(1, List({0, 0}, 1), "e.unt");
    auto friendly = std::make_unique<CHierarchyArray>();
    friendly->AdoptChild(Platoon("1st", {0, 1, 2}));
    first = friendly->GetPlatoon(0);
    friendly->AdoptChild(Platoon("2nd", {3, 4}));
    second = friendly->GetPlatoon(1);
    auto alpha = std::make_unique<CHierarchyCompany>();
    alpha->m_name = "Alpha";
    alpha->AdoptChild(Platoon("3rd", {5, 6}));
    // Taken before the move below, which leaves alpha empty.
    company = alpha.get();
    friendly->AdoptChild(std::move(alpha));
    friendly->SetSide(0);
    units.SetHierarchy(0, std::move(friendly));
    auto enemy = std::make_unique<CHierarchyArray>();
    enemy->AdoptChild(Platoon("Red", {0, 1}));
    enemy->SetSide(1);
    red = enemy->GetPlatoon(0);
    units.SetHierarchy(1, std::move(enemy));
    services.units = &units;
    services.db = &db;
    fixture.app.unitsComponent = &units;
    fixture.app.database = &db;
  }

  // Builds one unit per entry of vehicles, in that order, and sets the side once the list is
  // complete, since SetSideAll works on the units already added.
  std::unique_ptr<CUnitArray> List(const std::vector<int>& vehicles, int side) {
    auto list = std::make_unique<CUnitArray>();
    for (int v : vehicles) list->Add(std::make_unique<CUnit>(&db, v));
    list->SetSideAll(side);
    return list;
  }
  // Child n of the platoon stands for unit indices[n], which lets the tests reach a unit's element
  // with GetChild. Element names begin with the platoon's name ("1st 0"), so a search of the tree
  // by prefix also matches elements, while an exact match finds the platoon alone.
  static std::unique_ptr<CHierarchyPlatoon> Platoon(const std::string& name,
                                                    const std::vector<int>& indices) {
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = name;
    for (int i : indices) {
      auto element = std::make_unique<CHierarchyElement>();
      element->m_unitIndex = i;
      element->m_unitArrayIndex = 0;
      element->m_name = name + " " + std::to_string(i);
      platoon->InsertChild(platoon->GetChildCount(), std::move(element));
    }
    return platoon;
  }
  // A selection of friendly units.
  static std::unique_ptr<CTaskOrgArray> Selection(const std::vector<int>& indices, int side = 0) {
    // Indices are not checked against the unit list, so a test can put in an entry that names no
    // unit, such as 9 or 12.
    auto list = std::make_unique<CTaskOrgArray>();
    list->m_side = side;
    for (int i : indices) list->Add(std::make_unique<CTaskOrg>(i, 0));
    return list;
  }
  CUnit* Unit(int i, int side = 0) { return units.GetUnit(i, 0, side); }
  // Sets the bit to the given state instead of toggling it, and passes -99 where a map point would
  // go. The answer of ApplyCommandToUnits is dropped, so callers check the units themselves.
  void Explicit(CTaskOrgArray* list, int bit, int state, bool respectLocks = false) {
    units.ApplyCommandToUnits(list, bit, &db, nullptr, true, state, -99.0f, -99.0f, -99.0f, respectLocks);
  }
  // state is both input and output: after the call it holds the state the order ended with, which
  // several tests read. With explicitState false the order toggles against the node's own record.
  // A caller that passes no reached list gets a throwaway one, and the range written back is
  // discarded.
  int Order(int bit, CHierarchyPlatoon* node, int* state, bool explicitState = false, float x = -99.0f,
            float y = -99.0f, CTaskOrgArray* reached = nullptr) {
    CTaskOrgArray own;
    float range = -99.0f;
    return units.ApplyOrderToPlatoon(bit, reached ? reached : &own, node, services, explicitState, state, x,
                                     y, &range, true, false);
  }
  // Replaces whatever path the node had with two nodes, at x 10 and x 50. A drag of 5 to the east
  // therefore shows as 15 on the first node.
  static void GivePath(CHierarchyPlatoon* node) {
    node->m_path->RemoveAll();
    node->m_path->Add(std::make_unique<CNode>(10.0f, 10.0f, nullptr));
    node->m_path->Add(std::make_unique<CNode>(50.0f, 10.0f, nullptr));
  }

  // Declared first so that it is built before, and destroyed after, db, which refers into it, and
  // units.
  TwoVehicleDatabase fixture;
  CQorDatabase& db = fixture.db;
  CQorUnits units;
  OrderServices services;
  CHierarchyPlatoon* first = nullptr;
  CHierarchyPlatoon* second = nullptr;
  CHierarchyCompany* company = nullptr;
  CHierarchyPlatoon* red = nullptr;
};

// --- commands on a selection ------------------------------------------------------------

TEST_F(UnitCommands, HoldFireTogglesAgainstWhatEveryCapableUnitHas) {
  // The toggle is decided once for the whole selection, not unit by unit. With units 0 and 2
  // holding and unit 1 not, a toggle per unit would give 0, 1, 0; the expected result is 1 for all
  // three.
  const struct {
    const char* what;
    std::vector<int> holding;
    int expected;
  } cases[] = {
      {"all hold fire: toggled off for all", {0, 1, 2}, 0},
      {"one does not: toggled on for all", {0, 2}, 1},
      {"none does: on for all", {}, 1},
  };
  for (const auto& c : cases) {
    // Clears what the previous case left behind, so that only the units in holding start with the
    // flag.
    for (int i : {0, 1, 2}) Unit(i)->m_holdFire = 0;
    for (int i : c.holding) Unit(i)->m_holdFire = 1;
    auto selection = Selection({0, 1, 2});
    // explicitState is false, so the state of 0 passed here is not what gets applied: two of the
    // cases end at 1.
    EXPECT_EQ(units.ApplyCommandToUnits(selection.get(), 0x2, &db, nullptr, false, 0, -99.0f, -99.0f, -99.0f,
                                        false),
              1)
        << c.what;
    for (int i : {0, 1, 2}) EXPECT_EQ(Unit(i)->m_holdFire, c.expected) << c.what << ", unit " << i;
  }
}

TEST_F(UnitCommands, UnavailableUnitsTakeOnlyLockBits) {
  Unit(1)->m_destroyed = 1;
  Unit(2)->m_lockedNoPlayerInput = 1;
  // The units of the selection stop at index 6. Entry 9 must be passed over without keeping the
  // command from the other units.
  auto selection = Selection({0, 1, 2, 9});  // 9 names no unit
  Explicit(selection.get(), 0x2, 1, true);
  EXPECT_EQ(Unit(0)->m_holdFire, 1);
  EXPECT_EQ(Unit(1)->m_holdFire, 0) << "destroyed";
  EXPECT_EQ(Unit(2)->m_holdFire, 0) << "no player input, locks respected";
  // The same command without respect for locks reaches unit 2, while the destroyed unit 1 is still
  // left out: destruction is checked whatever the flag says.
  Explicit(selection.get(), 0x2, 1, false);
  EXPECT_EQ(Unit(2)->m_holdFire, 1) << "locks not respected";
  EXPECT_EQ(Unit(1)->m_holdFire, 0) << "destroyed still";

  // Locks are respected in this call, yet the destroyed unit and the one without player input both
  // take the set-up lock. A lock bit has to get through, or a locked unit could not have its locks
  // changed.
  Explicit(selection.get(), 0x80000, 1, true);
  for (int i : {0, 1, 2}) EXPECT_EQ(Unit(i)->m_lockedCantMoveAtSetup, 1) << "unit " << i;
}

// Three calls with the same bit: a toggle and an explicit set are refused with 0 and leave the
// flag as it was; only the explicit clear answers 1 and changes it.
TEST_F(UnitCommands, RangeAndSectorAreOnlyCleared) {
  CUnit* unit = Unit(0);
  unit->m_maxEngageRangeSet = 1;
  auto selection = Selection({0});
  EXPECT_EQ(
      units.ApplyCommandToUnits(selection.get(), 0x80, &db, nullptr, false, 0, -99.0f, -99.0f, -99.0f, false),
      0);
  EXPECT_EQ(unit->m_maxEngageRangeSet, 1) << "a toggle may not set or clear it";
  EXPECT_EQ(
      units.ApplyCommandToUnits(selection.get(), 0x80, &db, nullptr, true, 1, -99.0f, -99.0f, -99.0f, false),
      0)
      << "setting needs a map point";
  EXPECT_EQ(
      units.ApplyCommandToUnits(selection.get(), 0x80, &db, nullptr, true, 0, -99.0f, -99.0f, -99.0f, false),
      1);
  EXPECT_EQ(unit->m_maxEngageRangeSet, 0);
}

// Unit 0 has vehicle 0 with speed 20 and unit 2 has vehicle 1 with speed 4. The pace of the group
// is the smaller one, so even the tank is given 4.
TEST_F(UnitCommands, MarchSpeedIsTheSlowestUsableVehicles) {
  db.GetVehicle(0)->m_speed = 20.0f;
  db.GetVehicle(1)->m_speed = 4.0f;
  auto selection = Selection({0, 2});
  Explicit(selection.get(), 0x200, 1);
  EXPECT_EQ(Unit(0)->m_marchSpeedSet, 1);
  EXPECT_FLOAT_EQ(Unit(0)->m_marchSpeed, 4.0f) << "the team's pace";

  // Destroyed units do not count towards the slowest speed. With both gone there is no speed to
  // set, and the command is refused.
  Unit(0)->m_destroyed = Unit(2)->m_destroyed = 1;
  // Reset by hand, because the first command left it at 1 and a refused command could not be told
  // from one that worked.
  Unit(0)->m_marchSpeedSet = 0;
  EXPECT_EQ(
      units.ApplyCommandToUnits(selection.get(), 0x200, &db, nullptr, true, 1, -99.0f, -99.0f, -99.0f, false),
      0)
      << "no usable unit: refused";
  EXPECT_EQ(Unit(0)->m_marchSpeedSet, 0);
  // An empty selection and a null one are both answered with 0, so callers need not test for
  // either first.
  auto empty = Selection({});
  EXPECT_EQ(units.ApplyCommandToUnits(empty.get(), 0x2, &db, nullptr, true, 1, -99.0f, -99.0f, -99.0f, false),
            0);
  EXPECT_EQ(units.ApplyCommandToUnits(nullptr, 0x2, &db, nullptr, true, 1, -99.0f, -99.0f, -99.0f, false), 0);
}

// Reads whether the order is in force on the selection. The first flag switches from "every unit
// has it" to "at least one has it"; the second leaves locked units out of the count.
TEST_F(UnitCommands, CanAllExecuteStrictAndAny) {
  auto selection = Selection({0, 1, 2});
  Unit(1)->m_holdFire = 1;
  EXPECT_EQ(units.CanAllExecute(selection.get(), &db, 0x2, false, false), 0);
  EXPECT_EQ(units.CanAllExecute(selection.get(), &db, 0x2, true, false), 1);
  // Only unit 1 is left unlocked, and it holds fire, so the strict question that was answered 0
  // above now gives 1.
  Unit(0)->m_lockedNoPlayerInput = Unit(2)->m_lockedInvisible = 1;
  EXPECT_EQ(units.CanAllExecute(selection.get(), &db, 0x2, false, true), 1) << "locked units skipped";
  Unit(1)->m_holdFire = 0;
  EXPECT_EQ(units.CanAllExecute(selection.get(), &db, 0x2, true, true), 0);
  // No units means 0 even in strict mode, so an empty selection never counts as all of them having
  // the order.
  auto empty = Selection({});
  EXPECT_EQ(units.CanAllExecute(empty.get(), &db, 0x2, false, false), 0);
}

// Five tanks share one vehicle entry and so one piece name, which must come out once. The wreck
// piece is expected although no tank is destroyed, since a unit may need it later.
TEST_F(UnitCommands, StartUnitsListsEachPieceOnce) {
  db.GetVehicle(0)->m_pieceGraphic = "Tank";
  db.GetVehicle(0)->m_destroyedGraphic = "Wreck";
  db.GetVehicle(1)->m_pieceGraphic = "Team";
  Unit(2)->m_destroyed = 1;
  Unit(6)->m_destroyed = 1;  // every team destroyed: its piece is still listed
  std::vector<std::string> pieces;
  units.StartUnits(0, nullptr, &db, &pieces);
  for (const char* name : {"Tank", "Wreck", "Team"})
    EXPECT_EQ(std::count(pieces.begin(), pieces.end(), name), 1) << name;
  // A null list is accepted: the call must run through without writing any names.
  units.StartUnits(0, nullptr, &db, nullptr);
}

// Of the four mixed entries, unit 9 and node "Gone" exist nowhere, which leaves unit 0 and "1st"
// in their old order. Both entries of the second list are dead, so that list goes as a whole.
TEST_F(UnitCommands, PruningDropsDeadEntriesAndEmptyLists) {
  auto lists = std::make_unique<CTaskOrgArrayArray>();
  auto mixed = Selection({0, 9});
  mixed->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "1st"));
  mixed->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "Gone"));
  lists->Add(std::move(mixed));
  auto dead = Selection({12});
  dead->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "Nobody"));
  lists->Add(std::move(dead));
  units.PruneTaskOrganisation(lists.get());
  ASSERT_EQ(lists->GetSize(), 1) << "the list left empty went";
  const CTaskOrgArray* kept = lists->GetAt(0);
  ASSERT_EQ(kept->GetSize(), 2);
  EXPECT_EQ(kept->GetAt(0)->m_unitIndex, 0);
  // The static_cast holds only because the order of entries is kept: index 1 has to be the node
  // entry, not a plain unit entry.
  EXPECT_EQ(static_cast<const CHierarchyTaskOrg*>(kept->GetAt(1))->m_name, "1st");
  units.PruneTaskOrganisation(nullptr);
}

// A refused move answers 0 and leaves the position alone: x stays 30 after the attempt to go to
// 50. An index past the list is refused the same way.
TEST_F(UnitCommands, MoveUnitRespectsTheSetupLock) {
  EXPECT_EQ(units.MoveUnit(0, 0, 0, 30.0f, 40.0f, &db, nullptr, false), 1);
  EXPECT_FLOAT_EQ(Unit(0)->m_x, 30.0f);
  Unit(0)->m_lockedCantMoveAtSetup = 1;
  EXPECT_EQ(units.MoveUnit(0, 0, 0, 50.0f, 40.0f, &db, nullptr, false), 0);
  EXPECT_FLOAT_EQ(Unit(0)->m_x, 30.0f);
  EXPECT_EQ(units.MoveUnit(40, 0, 0, 50.0f, 40.0f, &db, nullptr, false), 0);
}

// --- orders to platoons and companies -------------------------------------------------------

TEST_F(UnitCommands, StopOnTheFirstNodeFriendlyUntimedEnemyHeld) {
  GivePath(first);
  GivePath(red);
  // All three orders below are toggles on this one variable. The third finds a Stop already on the
  // enemy node, so it takes it off and writes 0 back here.
  int state = 1;
  EXPECT_EQ(Order(0x1, first, &state), 1);
  const CNode* node = first->m_path->GetAt(0);
  EXPECT_TRUE(node->HasStop());
  EXPECT_EQ(node->Orders().FindOrderOfType(node_order::kStartTime), nullptr) << "a friendly Stop is untimed";

  EXPECT_EQ(Order(0x1, red, &state), 1);
  node = red->m_path->GetAt(0);
  EXPECT_TRUE(node->HasStop());
  EXPECT_NE(node->Orders().FindOrderOfType(node_order::kStartTime), nullptr) << "held until released";

  EXPECT_EQ(Order(0x1, red, &state), 1);
  EXPECT_EQ(state, 0) << "given again: taken off";
  node = red->m_path->GetAt(0);
  EXPECT_FALSE(node->HasStop());
  // The start time that held the enemy came with the Stop and has to go with it, or the node would
  // still carry a timed hold.
  EXPECT_EQ(node->Orders().FindOrderOfType(node_order::kStartTime), nullptr);
}

TEST_F(UnitCommands, StopWithoutPathNodesStillReachesTheUnits) {
  // The node has no path to put a Stop on, so each unit gets a one-node path of its own where the
  // halt can be recorded. The platoon's path must stay empty: the order may not invent a node.
  first->m_path->RemoveAll();
  for (int i : {0, 1, 2}) Unit(i)->m_path->Add(std::make_unique<CNode>(5.0f, 5.0f, nullptr));
  int state = 1;
  CTaskOrgArray reached;
  EXPECT_EQ(Order(0x1, first, &state, true, -99.0f, -99.0f, &reached), 1);
  EXPECT_TRUE(first->m_path->IsEmpty());
  EXPECT_EQ(reached.GetSize(), 3);
  for (int i : {0, 1, 2}) EXPECT_TRUE(Unit(i)->IsHaltedAtNode()) << "unit " << i;
}

TEST_F(UnitCommands, SuppressToACompanyAndItsPlatoons) {
  CHierarchyPlatoon* third = company->GetPlatoon(0);
  int state = 1;
  // An x of 0 counts as no point even though y is 50, so the order is refused before anything is
  // recorded.
  EXPECT_EQ(Order(0x10000, company, &state, false, 0.0f, 50.0f), 0) << "no point: refused";
  EXPECT_EQ(Order(0x10000, company, &state, false, 120.0f, 80.0f), 1);
  for (const CHierarchyPlatoon* node : std::vector<const CHierarchyPlatoon*>{company, third}) {
    int count = 0;
    // Counts the orders by type, skipping null entries, because FindByMask returns a single order
    // and would not reveal a second one on the same node.
    for (const auto& order : *node->m_orders) count += order && order->TypeMask() == order_type::kSuppress;
    EXPECT_EQ(count, 1) << node->m_name;
    const auto* suppress =
        dynamic_cast<const CUOrdSuppress*>(node->m_orders->FindByMask(order_type::kSuppress));
    ASSERT_NE(suppress, nullptr) << node->m_name;
    EXPECT_FLOAT_EQ(suppress->m_x, 120.0f);
    EXPECT_FLOAT_EQ(suppress->m_y, 80.0f);
  }
  const auto* own = static_cast<const CUOrdSuppress*>(company->m_orders->FindByMask(order_type::kSuppress));
  const auto* copy = static_cast<const CUOrdSuppress*>(third->m_orders->FindByMask(order_type::kSuppress));
  EXPECT_FLOAT_EQ(copy->m_radius, own->m_radius);
  // Unit 5 belongs to "3rd", not directly to the company, so the order has passed through both
  // levels.
  EXPECT_EQ(Unit(5)->m_suppressAreaSet, 1);

  // The same toggle again finds the company's own record and removes it.
  EXPECT_EQ(Order(0x10000, company, &state, false, 120.0f, 80.0f), 1);
  EXPECT_EQ(company->m_orders->FindByMask(order_type::kSuppress), nullptr) << "given again: removed";
}

// Trace of one order over the whole side: "1st" is handled with state 0, so its Mount order is
// removed. The units take that as a dismount, state becomes 1, and the nodes after it are handled
// with the new state, which leaves their Mount orders in place.
TEST_F(UnitCommands, MountTakenBackInTheSetupIsADismountForLaterPlatoons) {
  // The behaviour belongs to the deployment phase with the clock display on, so both are checked
  // before the order is given.
  ASSERT_TRUE(fixture.app.IsDeploymentPhase());
  ASSERT_TRUE(fixture.app.IsClockDisplayOn());
  for (CHierarchyPlatoon* node : std::vector<CHierarchyPlatoon*>{first, second, company})
    node->m_orders->AddOrder(std::make_unique<CUOrdMount>());
  CHierarchyArray* force = units.GetHierarchy(0);
  int state = 0;
  CTaskOrgArray reached;
  EXPECT_EQ(Order(0x20000, force, &state, true, -99.0f, -99.0f, &reached), 1);
  EXPECT_EQ(first->m_orders->FindByMask(order_type::kMount), nullptr) << "the first handled as Mount";
  EXPECT_NE(second->m_orders->FindByMask(order_type::kMount), nullptr) << "later ones handled as Dismount";
  EXPECT_NE(company->m_orders->FindByMask(order_type::kMount), nullptr);
  EXPECT_EQ(state, 1) << "the units were told to dismount";
  // Three units of "1st", two of "2nd" and two of "3rd" below the company: the whole side is
  // listed although the nodes were handled differently.
  EXPECT_EQ(reached.GetSize(), 7);
}

TEST_F(UnitCommands, LockChangeReachesDetachedAndMountedElements) {
  // One element is detached and one mounted, which leaves element 0 as the only one an ordinary
  // order reaches. A hold fire order thus lists 1 unit and the set-up lock lists 3.
  first->GetChild(1)->m_detached = 1;
  first->GetChild(2)->m_mounted = 1;
  const struct {
    int bit;
    int reached;
  } cases[] = {{0x2, 1}, {0x80000, 3}};
  for (const auto& c : cases) {
    CTaskOrgArray reached;
    int state = 1;
    EXPECT_EQ(Order(c.bit, first, &state, true, -99.0f, -99.0f, &reached), 1);
    EXPECT_EQ(reached.GetSize(), c.reached) << "bit " << c.bit;
  }
  EXPECT_TRUE(first->IsLocked(lock::kSetup));
  EXPECT_EQ(Unit(1)->m_lockedCantMoveAtSetup, 1);
}

TEST_F(UnitCommands, VisibleAgainRebuildsAndReopensTheFriendlyTree) {
  int state = 1;
  Order(0x400000, first, &state, true);
  ASSERT_TRUE(first->IsLocked(lock::kInvisible));
  ASSERT_EQ(units.ShowHierarchyTree(0, db.GetPieceList()), 1);
  // The same tree object is read again after the rebuild, so the test relies on the tree being
  // refilled in place and not replaced.
  const HierarchyTree* tree = units.GetHierarchy(0)->GetTree();
  auto hasItem = [&](const std::string& text) {
    // Item numbers may have gaps, hence the Exists check before each read. rfind with position 0
    // matches only at the start of the text, so anything that follows the name is ignored.
    for (int item = 0; item < 64; ++item)
      if (tree->Exists(item) && tree->GetItemText(item).rfind(text, 0) == 0) return true;
    return false;
  };
  ASSERT_FALSE(hasItem("1st")) << "an invisible platoon has no item";

  state = 0;
  EXPECT_EQ(Order(0x400000, first, &state, true), 1);
  EXPECT_FALSE(first->IsLocked(lock::kInvisible));
  EXPECT_EQ(Unit(0)->m_lockedInvisible, 0);
  EXPECT_TRUE(tree->IsShown()) << "closed and opened again";
  EXPECT_EQ(units.m_treeShown, 1);
  EXPECT_TRUE(hasItem("1st")) << "the tree was built anew";
  const auto& calls = fixture.app.treeWindowCalls;
  // One call comes from opening the tree and two from closing and reopening it. The check also
  // keeps the two indices below inside the list.
  ASSERT_GE(calls.size(), 3u);
  const size_t last = calls.size() - 1;
  EXPECT_FALSE(calls[last - 1].open) << "the window closed";
  EXPECT_TRUE(calls[last].open) << "and opened again";
  EXPECT_EQ(calls[last].hierarchy, units.GetHierarchy(0));
}

TEST_F(UnitCommands, TreeWindowsOnePerSide) {
  const HierarchyTree* own = units.GetHierarchy(0)->GetTree();
  const HierarchyTree* theirs = units.GetHierarchy(1)->GetTree();
  EXPECT_EQ(units.ShowHierarchyTree(0, nullptr), 0) << "no pieces";
  EXPECT_EQ(units.ShowHierarchyTree(3, db.GetPieceList()), 0);
  // Side 2 was given no hierarchy in SetUp, so there is nothing to show.
  EXPECT_EQ(units.ShowHierarchyTree(2, db.GetPieceList()), 0) << "no neutral hierarchy";
  EXPECT_EQ(units.ShowHierarchyTree(0, db.GetPieceList()), 1);
  EXPECT_TRUE(own->IsShown());
  EXPECT_EQ(units.ShowHierarchyTree(1, db.GetPieceList()), 1);
  EXPECT_FALSE(own->IsShown()) << "the other side's window closed";
  EXPECT_TRUE(theirs->IsShown());
  EXPECT_EQ(units.m_treeSide, 1);
  // Asking for the side already shown closes its window, and the answer is still 1: it reports
  // that the request was carried out, not that a window is open.
  EXPECT_EQ(units.ShowHierarchyTree(1, db.GetPieceList()), 1);
  EXPECT_FALSE(theirs->IsShown());
  EXPECT_EQ(units.m_treeShown, 0);
  // The application's windows follow: friendly open; friendly closed and
  // enemy open; enemy closed. Refusals opened nothing.
  std::vector<std::pair<const CHierarchyArray*, bool>> calls;
  // Reduced to pairs so that the full sequence is compared at once; an extra call or a wrong order
  // fails, not just a missing call.
  for (const auto& call : fixture.app.treeWindowCalls) calls.emplace_back(call.hierarchy, call.open);
  const CHierarchyArray* friendly = units.GetHierarchy(0);
  const CHierarchyArray* enemy = units.GetHierarchy(1);
  EXPECT_EQ(calls, (std::vector<std::pair<const CHierarchyArray*, bool>>{
                       {friendly, true}, {friendly, false}, {enemy, true}, {enemy, false}}));
}

TEST_F(UnitCommands, CanDetachOnlyInsideAPlatoonOrCompany) {
  auto loose = std::make_unique<CHierarchyElement>();
  loose->m_unitIndex = 0;
  loose->m_unitArrayIndex = 0;
  // Enemy tank 0 would otherwise be named by two elements. It is added directly under the side
  // first and then taken out of "Red", which moves tank 1 up to child 0 of that platoon.
  units.GetHierarchy(1)->AddChild(std::move(loose));  // enemy tank 0 directly under the side
  red->DetachChild(0);
  EXPECT_FALSE(units.CanDetach(0, 0, 1)) << "level 8";
  EXPECT_TRUE(units.CanDetach(1, 0, 1));
  red->GetChild(0)->m_detached = 1;
  EXPECT_FALSE(units.CanDetach(1, 0, 1)) << "already detached";
  EXPECT_TRUE(units.CanDetach(3, 0, 0));
  Unit(3)->m_lockedFireMissionsOnly = 1;
  EXPECT_FALSE(units.CanDetach(3, 0, 0)) << "locked";
  EXPECT_FALSE(units.CanDetach(30, 0, 0));
}

TEST_F(UnitCommands, MissionItemsDisabledWhileAnAIOrderIsPlaced) {
  auto sop = std::make_unique<CUnitOrderArray>();
  auto attack = std::make_unique<CUOrdAIOrder>();
  attack->m_orderName = "Attack";
  // The echelon mask has to include platoons for the item to be offered to "1st".
  attack->m_echelonMask = echelon::kPlatoon;
  sop->Add(std::move(attack));
  units.SetOrderSOPList(std::move(sop));
  int ticked = -1;
  EXPECT_EQ(units.GetNodeMissionCheckState(0, first, &ticked), 1);
  EXPECT_EQ(ticked, 0);
  EXPECT_EQ(units.GetNodeMissionCheckState(1, first, &ticked), 0) << "past the list";
  // While an order is being placed, row -1 is disabled along with the list rows.
  units.m_placingOrderShown = 1;
  for (int item : {-1, 0}) EXPECT_EQ(units.GetNodeMissionCheckState(item, first, &ticked), 0) << item;
  // Put back so that the last check fails on the lock alone.
  units.m_placingOrderShown = 0;
  first->SetLock(lock::kNoInput, true);
  EXPECT_EQ(units.GetNodeMissionCheckState(0, first, &ticked), 0) << "locked";
}

// The return value says whether the item can be chosen and ticked says whether the order is in
// force. The two are independent: a lock that is set gives 0 with a tick of 1.
TEST_F(UnitCommands, PlatoonMenuFlags) {
  int ticked = -1;
  // With no node the tick is still written, turning the -1 into 0, so a caller never reads a stale
  // value.
  EXPECT_EQ(units.GetPlatoonSopFlags(0x2, nullptr, &ticked), 0);
  EXPECT_EQ(ticked, 0);
  int state = 1;
  Order(0x2, first, &state, true);
  EXPECT_EQ(units.GetPlatoonSopFlags(0x2, first, &ticked), 1);
  EXPECT_EQ(ticked, 1);
  Order(0x100000, first, &state, true);
  EXPECT_EQ(units.GetPlatoonSopFlags(0x100000, first, &ticked), 0) << "a lock is never a menu choice";
  EXPECT_EQ(ticked, 1);
  EXPECT_EQ(units.GetPlatoonSopFlags(0x2, first, &ticked), 0) << "locked against input";
}

// The offset is the end point less the start point: (15 - 10, 13 - 10) = (5, 3). Unit 5 is covered
// by both "Alpha" and "3rd"; being moved twice would put it at x 30 instead of 25. The unknown
// name is passed over and does not change the answer.
TEST_F(UnitCommands, DragMovesUnitsThenPlatoonsThenCompanies) {
  CHierarchyPlatoon* third = company->GetPlatoon(0);
  GivePath(third);
  for (int i : {0, 5, 6}) Unit(i)->m_x = Unit(i)->m_y = 20.0f;
  Unit(6)->m_lockedCantMoveAtSetup = 1;
  auto selection = Selection({0});
  selection->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "Alpha"));
  selection->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "3rd"));
  selection->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "Nobody"));
  EXPECT_EQ(units.DragUnits(selection.get(), 10.0f, 10.0f, 15.0f, 13.0f, services, false), 1);
  EXPECT_FLOAT_EQ(Unit(0)->m_x, 25.0f);
  EXPECT_FLOAT_EQ(Unit(5)->m_x, 25.0f) << "moved once, with its platoon";
  EXPECT_FLOAT_EQ(Unit(5)->m_y, 23.0f);
  EXPECT_FLOAT_EQ(Unit(6)->m_x, 20.0f) << "locked to its set-up place";
  EXPECT_FLOAT_EQ(third->m_path->GetAt(0)->m_x, 15.0f) << "the platoon's path follows";
}

// Each case ends with the same positions for units 5 and 6, whatever the order or overlap of the
// entries. A second move would show as x 30 for a unit and 20 for the path of "3rd".
TEST_F(UnitCommands, ACompanyDraggedWithOneOfItsPlatoonsMovesEachUnitAndPathOnce) {
  CHierarchyPlatoon* third = company->GetPlatoon(0);
  const struct {
    const char* what;
    std::vector<std::string> nodes;
    std::vector<int> units;
  } cases[] = {
      {"company listed before its platoon", {"Alpha", "3rd"}, {}},
      {"platoon listed before its company", {"3rd", "Alpha"}, {}},
      {"the company alone takes its platoon's units", {"Alpha"}, {}},
      {"a unit listed with its platoon", {"3rd"}, {5}},
  };
  for (const auto& c : cases) {
    // Paths and positions are set back for each case, since the drag changes them in place.
    GivePath(third);
    GivePath(company);
    for (int i : {5, 6}) Unit(i)->m_x = Unit(i)->m_y = 20.0f;
    auto selection = Selection(c.units);
    for (const std::string& name : c.nodes)
      selection->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, name));
    EXPECT_EQ(units.DragUnits(selection.get(), 10.0f, 10.0f, 15.0f, 13.0f, services, false), 1) << c.what;
    for (int i : {5, 6}) {
      EXPECT_FLOAT_EQ(Unit(i)->m_x, 25.0f) << c.what << ", unit " << i;
      EXPECT_FLOAT_EQ(Unit(i)->m_y, 23.0f) << c.what << ", unit " << i;
    }
    EXPECT_FLOAT_EQ(third->m_path->GetAt(0)->m_x, 15.0f) << c.what << ": the platoon's path once";
    // True for the first three cases. In the last one only "3rd" is dragged, so the company's own
    // path must stay at 10: a platoon does not pull its company along.
    const bool companyDragged = c.nodes.size() > 1 || c.nodes[0] == "Alpha";
    EXPECT_FLOAT_EQ(company->m_path->GetAt(0)->m_x, companyDragged ? 15.0f : 10.0f) << c.what;
  }
}

TEST_F(UnitCommands, APastedPathReachesNodesThenTheUnitsTheSelectionCovers) {
  CQorGameMap map;
  services.map = &map;
  // Spread from (20, 20) to (26, 26), so that no two units start at the same place.
  for (int i = 0; i < 7; ++i) Unit(i)->m_x = Unit(i)->m_y = 20.0f + float(i);
  // A node's path starts at its leader.
  first->GetChild(0)->m_isLeader = first->GetChild(0)->m_platoonLeaderCapable = 1;
  CNodeArray path;
  path.Add(std::make_unique<CNode>(100.0f, 100.0f, nullptr));
  path.Add(std::make_unique<CNode>(140.0f, 100.0f, nullptr));
  // The answer reports the node step, not whether anything was pasted. Units that take the path by
  // themselves give 0, while a locked node that refuses it still gives 1.
  const struct {
    const char* what;
    std::vector<int> loose;     // unit entries
    const char* node;           // a node entry, or null
    bool toUnits, nodeOptions;  // the view's vehicle and echelon options
    bool lockFirst;             // "1st" locked against input
    int answer;
    std::vector<int> pasted;  // units whose path now ends at the path's end
  } cases[] = {
      {"units alone take it but answer 0", {3, 4}, nullptr, true, false, false, 0, {3, 4}},
      {"the node's option off: its units take it as units", {}, "1st", true, false, false, 0, {0, 1, 2}},
      {"a node takes it, then the loose unit", {3}, "1st", true, true, false, 1, {0, 1, 2, 3}},
      {"a locked node keeps its path; the loose unit still takes it", {3}, "1st", true, true, true, 1, {3}},
      {"nodes only", {3}, "1st", false, true, false, 1, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    // Every path is cut back to a single node at the unit's position, so a size above 1 afterwards
    // can only come from the paste.
    for (int i = 0; i < 7; ++i) Unit(i)->m_path->ResetToPoint(Unit(i)->m_x, Unit(i)->m_y, false);
    first->m_path->ResetToPoint(20.0f, 20.0f, false);
    first->SetLock(lock::kNoInput, c.lockFirst);
    auto selection = Selection(c.loose);
    if (c.node) selection->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, c.node));
    int unitsPasted = -1;
    EXPECT_EQ(units.AddPathPointToSelection(&path, selection.get(), services, false, c.toUnits, c.nodeOptions,
                                            false, &unitsPasted),
              c.answer)
        << c.what;
    for (int i = 0; i < 7; ++i) {
      const bool pasted = std::count(c.pasted.begin(), c.pasted.end(), i) > 0;
      EXPECT_EQ(Unit(i)->m_path->GetSize() > 1, pasted) << c.what << ", unit " << i;
    }
    // The node's own path grows only if the node option is on and the node is not locked. In the
    // second case its units take the path while the node keeps its single point.
    EXPECT_EQ(first->m_path->GetSize() > 1, c.nodeOptions && !c.lockFirst) << c.what;
  }
  first->SetLock(lock::kNoInput, false);
  auto selection = Selection({3});
  EXPECT_EQ(units.AddPathPointToSelection(&path, selection.get(), services, true, true, true, true), 1)
      << "the node step answers 1 even when no node is listed";
  EXPECT_EQ(units.AddPathPointToSelection(nullptr, selection.get(), services, true, true, true, true), 0);
  // The map is checked as well as the path. Without one the call is refused, although the same
  // arguments were accepted just before.
  services.map = nullptr;
  EXPECT_EQ(units.AddPathPointToSelection(&path, selection.get(), services, true, true, true, true), 0)
      << "no map";
}

// An order of its own detaches a unit only if its group is under a formation or AI order. "1st"
// has neither at first, so unit 0 stays attached; once the Wedge order is added, unit 1 is
// detached by the same step.
TEST_F(UnitCommands, AUnitWithAnOrderOfItsOwnLeavesAGroupUnderFormation) {
  CNodeArray path;
  path.Add(std::make_unique<CNode>(30.0f, 30.0f, nullptr));
  EXPECT_EQ(units.ReplaceUnitPath(0, 0, 0, path, services), 1);
  EXPECT_EQ(first->GetChild(0)->m_detached, 0) << "a group without formation or AI order keeps it";
  EXPECT_EQ(units.ReplaceUnitPath(40, 0, 0, path, services), 0);

  first->m_orders->AddOrder(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  EXPECT_EQ(units.UpdateUnitGroup(1, 0, 0, services, false), 1);
  EXPECT_EQ(first->GetChild(1)->m_detached, 1);
  // Rejoining and detaching exclude each other: a detached unit can go back but cannot be detached
  // again.
  EXPECT_EQ(units.CanRejoin(1, 0, 0), 1);
  EXPECT_FALSE(units.CanDetach(1, 0, 0));
  Unit(2)->m_lockedNoPlayerInput = 1;
  EXPECT_EQ(units.UpdateUnitGroup(2, 0, 0, services, true), 0) << "locks respected";
  EXPECT_EQ(units.UpdateUnitGroup(-1, 0, 0, services, false), 0);

  EXPECT_EQ(units.RejoinUnit(1, 0, 0, services), 1);
  EXPECT_EQ(first->GetChild(1)->m_detached, 0);
  // Unit 1 was the only one detached, as the locked unit 2 was refused, so nothing is left outside
  // the group.
  EXPECT_EQ(CQorUnits::HasDetachedUnits(first), 0);
}

TEST_F(UnitCommands, PathToANamedPlatoon) {
  CNodeArray path;
  EXPECT_EQ(units.ApplyPathToPlatoon("2nd", path, services), 0) << "an empty path";
  path.Add(std::make_unique<CNode>(30.0f, 30.0f, nullptr));
  path.Add(std::make_unique<CNode>(60.0f, 30.0f, nullptr));
  EXPECT_EQ(units.ApplyPathToPlatoon("Nobody", path, services), 0);
  // The result is judged by the platoon's path in the next line, not by the answer of this call.
  units.ApplyPathToPlatoon("2nd", path, services);
  EXPECT_EQ(second->m_path->GetSize(), 2);
}

TEST_F(UnitCommands, TheTreeSelectionTakesAToggle) {
  std::unique_ptr<CTaskOrgArray> reached = std::make_unique<CTaskOrgArray>();
  CHierarchyPlatoon* node = nullptr;
  EXPECT_EQ(units.ToggleSelectionSop(&node, 0x2, &reached, services), 0) << "no tree shown";
  ASSERT_EQ(units.ShowHierarchyTree(0, db.GetPieceList()), 1);
  HierarchyTree* tree = units.GetHierarchy(0)->GetTree();
  for (int item = 0; item < 64; ++item) {
    // An exact comparison, because the names of the platoon's elements also begin with "2nd" and
    // would otherwise be selected in its place.
    if (tree->Exists(item) && tree->GetItemText(item) == "2nd") tree->SelectItem(item);
  }
  // Stops the test if the platoon was not found in the tree; the toggle below works on the
  // selected item.
  ASSERT_NE(tree->GetSelectedItem(), kNoTreeItem);
  EXPECT_EQ(units.ToggleSelectionSop(&node, 0x2, &reached, services), 1);
  EXPECT_EQ(node, second);
  // The toggle hands back the node it found and the units it reached: the two of "2nd", and no
  // unit of another platoon.
  EXPECT_EQ(reached->GetSize(), 2);
  for (int i : {3, 4}) EXPECT_EQ(Unit(i)->m_holdFire, 1) << "unit " << i;
  EXPECT_EQ(Unit(0)->m_holdFire, 0);
  int ticked = 0;
  EXPECT_EQ(units.GetSelectionSopFlags(0x2, &ticked), 1);
  EXPECT_EQ(ticked, 1);
}

// Row -1 stands for no formation and rows from 0 up for the templates in list order. With one
// template, row 1 is already past the end and disabled.
TEST_F(UnitCommands, FormationRowsOfANode) {
  int ticked = -1;
  EXPECT_EQ(units.GetNodeFormationCheckState(0, first, &ticked), 0) << "no templates";
  auto templates = std::make_unique<CFormationTemplateArray>();
  auto wedge = std::make_unique<CFormationPlatoonTemplate>();
  wedge->m_name = "Wedge";
  templates->Add(std::move(wedge));
  units.SetFormationTemplates(std::move(templates));
  EXPECT_EQ(units.GetNodeFormationCheckState(-1, first, &ticked), 1);
  EXPECT_EQ(ticked, 1) << "no formation: the None item";
  EXPECT_EQ(units.GetNodeFormationCheckState(0, first, &ticked), 1);
  EXPECT_EQ(ticked, 0);
  EXPECT_EQ(units.GetNodeFormationCheckState(1, first, &ticked), 0) << "past the list";
  // The order is matched to its row by name, so this has to be the name given to the template
  // above.
  first->m_orders->AddOrder(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  EXPECT_EQ(units.GetNodeFormationCheckState(0, first, &ticked), 1);
  EXPECT_EQ(ticked, 1);
  CTaskOrgArray reached;
  // The units are collected before the row is checked, so a refused call with answer 0 still fills
  // the list. A caller must go by the answer, not by the list's size.
  EXPECT_EQ(units.ApplyNodeFormation(5, &reached, first, services), 0) << "past the list";
  EXPECT_EQ(reached.GetSize(), 3) << "the units are listed all the same";
}

}  // namespace
}  // namespace qor::testing
