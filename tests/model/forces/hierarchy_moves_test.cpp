// Drag-and-drop moves, the pending node's paste, the selection's check
// marks and the unit events of a side's tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/node_array.h"
#include "model/units/unit.h"
#include "tests/model/forces/tree_fixtures.h"
#include "tests/model/scenario/fake_document.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using namespace qor;
using qor::testing::FakeApp;

using qor::testing::TreeElement;
using qor::testing::TreeNode;

// "Force": company "A Co" (platoons "A1", max 2, full, and "A2"), platoon
// "P1" (max 4, full), platoon "P2", element "HQ", platoon "P0" (max 0).
// Units 0..8 are friendly units of the scripted component.
struct ForceTree {
  ForceTree() {
    // The model reaches the units and the document through the application object, so both are
    // hooked up before the tree is built.
    app.unitsComponent = &units;
    app.documentServices = &document;
    array.m_name = "Force";
    array.m_maxUnits = 0;  // the array is never full
    auto company = TreeNode<CHierarchyCompany>("A Co", {}, -99);
    company->AdoptChild(TreeNode<CHierarchyPlatoon>("A1", {{"a1", 0}, {"a2", 1}}, 2));
    company->AdoptChild(TreeNode<CHierarchyPlatoon>("A2", {{"a3", 2}}, -99));
    array.AdoptCompany(std::move(company));
    array.AdoptChild(TreeNode<CHierarchyPlatoon>("P1", {{"p1", 3}, {"p2", 4}, {"p3", 5}, {"p4", 6}}, 4));
    array.AdoptChild(TreeNode<CHierarchyPlatoon>("P2", {{"q1", 7}}, -99));
    array.AddChild(TreeElement("HQ", 8));
    array.AdoptChild(TreeNode<CHierarchyPlatoon>("P0", {}, 0));
    for (int i = 0; i < 9; ++i) {
      unitList.push_back(std::make_unique<CUnit>());
      // The map holds borrowed pointers and unitList owns the units. The key starts with the unit
      // number, followed by 0 and 0 for the unit list and the friendly side.
      units.units[{i, 0, 0}] = unitList.back().get();
    }
  }
  // Who holds the named node; "" when nobody.
  std::string HolderName(const std::string& name) {
    // The index is required by the call but of no interest here.
    int index = 0;
    const CHierarchyPlatoon* holder = array.FindParentOf(name, &index);
    return holder ? holder->m_name : "";
  }
  static std::string Shape(const CHierarchyPlatoon& node) { return qor::testing::TreeShape(node); }
  // Puts an item with the node's name into the tree by hand and selects it. The tree is marked as
  // shown first, because the selection queries give nothing while it is hidden.
  void Select(const std::string& text) {
    HierarchyTree* tree = array.GetTree();
    tree->SetShown(true);
    tree->SelectItem(tree->InsertItem(kNoTreeItem, text, 0, 0));
  }

  FakeApp app;
  qor::testing::FakeUnits units;
  qor::testing::FakeDocument document;
  std::vector<std::unique_ptr<CUnit>> unitList;
  // Declared last and so destroyed first, while the units, the document and the application are
  // still there.
  CHierarchyArray array;
};

TEST(HierarchyMoves, DragsMoveWhereTheTreeAllows) {
  struct Case {
    const char* what;
    const char* dragged;
    const char* target;
    std::function<void(ForceTree&)> setup;
    int result;
    int toTop;
    const char* holder;
  };
  // What happens when a target can't take the node depends on where the target is. "P1" is full
  // with 4 of 4 but stands at top level, so the dragged element lands under the array with toTop
  // 1; "A1" is full with 2 of 2 inside a company, and the drag is refused. Locks on the unit, on
  // the platoon it leaves or on the platoon it enters refuse the move as well.
  const std::vector<Case> cases = {
      {"platoon onto a platoon in a company", "P2", "A2", nullptr, 0, 0, "Force"},
      {"platoon onto a top-level platoon", "A2", "P1", nullptr, 1, 1, "Force"},
      {"platoon onto a company", "P2", "A Co", nullptr, 1, 0, "A Co"},
      {"element onto a full top-level platoon", "q1", "P1", nullptr, 1, 1, "Force"},
      {"element onto a full platoon in a company", "q1", "A1", nullptr, 0, 0, "P2"},
      {"element onto a platoon of max units 0", "q1", "P0", nullptr, 1, 1, "Force"},
      {"element into a platoon with room", "HQ", "P2", nullptr, 1, 0, "P2"},
      {"element of a Locked Setup unit", "a3", "P2",
       [](ForceTree& t) { t.unitList[2]->m_lockedCantMoveAtSetup = 1; }, 0, 0, "A2"},
      {"element out of a Locked Fire Missions Only platoon", "p1", "P2",
       [](ForceTree& t) { t.array.FindPlatoon("P1")->m_lockText = "Locked Fire Missions Only"; }, 0, 0, "P1"},
      {"element into a locked platoon", "HQ", "P2",
       [](ForceTree& t) { t.array.FindPlatoon("P2")->m_locked = 1; }, 0, 0, "Force"},
      {"element onto the array's item", "a1", "Force", nullptr, 1, 1, "Force"},
      {"element onto empty space", "a1", "", nullptr, 1, 1, "Force"},
      {"element onto a top-level element", "a1", "HQ", nullptr, 1, 1, "Force"},
      {"element onto an element further down", "HQ", "a1", nullptr, 0, 0, "Force"},
      {"a company", "A Co", "P2", nullptr, 0, 0, "Force"},
      {"a name of nothing", "nobody", "P2", nullptr, 0, 0, ""},
  };
  for (const Case& c : cases) {
    ForceTree t;
    if (c.setup) c.setup(t);
    t.array.FindElementByLabel("p1")->m_isLeader = 1;
    const std::string before = ForceTree::Shape(t.array);
    // A value that is neither 0 nor 1, so the check shows that MoveNode writes the output for
    // refused drags too.
    int toTop = 7;
    const int result = t.array.MoveNode(c.dragged, c.target, &toTop, nullptr, nullptr, nullptr, &t.units);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(toTop, c.toTop) << c.what;
    EXPECT_EQ(t.HolderName(c.dragged), c.holder) << c.what;
    // A refused drag must leave the tree as it was and not touch the document; a successful one
    // marks the document modified exactly once.
    if (!result) {
      EXPECT_EQ(ForceTree::Shape(t.array), before) << c.what;
      EXPECT_TRUE(t.document.calls.empty()) << c.what;
    } else {
      EXPECT_EQ(t.document.calls, std::vector<std::string>{"modified"}) << c.what;
    }
  }

  // A moved element no longer leads.
  ForceTree t;
  t.array.FindElementByLabel("p1")->m_isLeader = 1;
  // The toTop output may be null when the caller doesn't need it.
  ASSERT_EQ(t.array.MoveNode("p1", "P2", nullptr, nullptr, nullptr, nullptr, &t.units), 1);
  EXPECT_EQ(t.array.FindElementByLabel("p1")->m_isLeader, 0);
  // The moved element is appended behind "q1", and the others in "P1" close up.
  EXPECT_EQ(ForceTree::Shape(t.array), "Force[A Co[A1[a1 a2 ] A2[a3 ] ] P1[p2 p3 p4 ] P2[q1 p1 ] HQ P0[] ]");
}

TEST(HierarchyMoves, AMovedElementTakesItsNewPlatoonsPath) {
  ForceTree t;
  CQorGameMap map;
  t.app.gameMap = &map;
  CHierarchyPlatoon* p2 = t.array.FindPlatoon("P2");
  p2->m_path->RemoveAll();
  // Two nodes 40 apart in x and level in y, so the step from first to second is (40, 0).
  p2->m_path->Add(std::make_unique<CNode>(5.0f, 5.0f, nullptr));
  p2->m_path->Add(std::make_unique<CNode>(45.0f, 5.0f, nullptr));
  CUnit& moved = *t.unitList[3];  // "p1" of P1
  moved.m_x = 20.0f;
  moved.m_y = 30.0f;
  moved.m_path->ResetToPoint(20.0f, 30.0f, false);
  moved.m_path->Add(std::make_unique<CNode>(20.0f, 90.0f, nullptr));  // P1's way
  ASSERT_EQ(t.array.MoveNode("p1", "P2", nullptr, nullptr, nullptr, nullptr, &t.units), 1);
  // The unit starts at (20, 30), and its old second node at (20, 90) is dropped. Adding the step
  // of "P2" gives (20 + 40, 30 + 0) = (60, 30): the shape of the platoon's path is taken over, not
  // its position.
  ASSERT_EQ(moved.m_path->GetSize(), 2);
  EXPECT_EQ(moved.m_path->GetAt(1)->m_x, 60.0f) << "P2's path from the unit's place";
  EXPECT_EQ(moved.m_path->GetAt(1)->m_y, 30.0f);
}

TEST(HierarchyMoves, PendingNodesPasteWhereTheirKindFits) {
  struct Case {
    const char* what;
    int kind;
    // A function and not a node, because the array takes ownership of the pending node and each
    // run needs its own.
    std::function<std::unique_ptr<CObject>()> make;
    const char* selected;  // nullptr: not to the selection
    int result;
    const char* holder;
  };
  auto element = [] { return std::unique_ptr<CObject>(TreeElement("new", 20)); };
  auto platoon = [] { return std::unique_ptr<CObject>(TreeNode<CHierarchyPlatoon>("new", {}, -99)); };
  auto company = [] { return std::unique_ptr<CObject>(TreeNode<CHierarchyCompany>("new", {}, -99)); };
  // Kind 1 is an element, 2 a platoon and 4 a company. From the selected node the paste goes to
  // the nearest holder that may contain the kind: with "a3" selected a platoon goes into company
  // "A Co", and a company goes under the array. Unlike a drag, a paste does not stop at the
  // platoon's maximum: "A1" already has 2 of 2 and still takes the new element.
  const std::vector<Case> cases = {
      {"element to the array", 1, element, nullptr, 1, "Force"},
      {"element to a selected element's platoon", 1, element, "a1", 1, "A1"},
      {"element to a selected platoon", 1, element, "P2", 1, "P2"},
      {"element to a selected company", 1, element, "A Co", 1, "A Co"},
      {"platoon to a selected element's company", 2, platoon, "a3", 1, "A Co"},
      {"platoon with a top-level platoon selected", 2, platoon, "P2", 1, "Force"},
      {"company to the selection", 4, company, "a1", 1, "Force"},
      {"a kind its node is not", 2, element, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    ForceTree t;
    t.array.SetPendingNode(c.make(), c.kind);
    if (c.selected) t.Select(c.selected);
    EXPECT_EQ(t.array.PastePendingNode(nullptr, &t.units, c.selected != nullptr), c.result) << c.what;
    EXPECT_EQ(t.HolderName("new"), c.holder) << c.what;
    // A successful paste hands the pending node over to the tree; after a failed one it is still
    // pending.
    EXPECT_EQ(t.array.GetPendingNode() != nullptr, c.result == 0) << c.what;
  }
  ForceTree t;
  EXPECT_EQ(t.array.PastePendingNode(nullptr, &t.units, false), 0) << "nothing pending";
}

TEST(HierarchySelection, ChecksAndCommandsFollowTheSelectedNode) {
  ForceTree t;
  int enabled = 7;
  int locked = 7;
  CTaskOrgArray list;
  CHierarchyPlatoon* out = nullptr;
  // Hidden or nothing selected: nothing at all.
  EXPECT_EQ(t.array.GetSelectedName(false), "");
  EXPECT_EQ(t.array.AddSelectedToTaskOrg(&list, &out, true), 0);

  t.Select("a1");
  // With an element selected, the check mark is off but the command stays enabled. Setting enabled
  // back to 7 before the following queries makes each of them prove that it writes the value.
  EXPECT_EQ(t.array.IsSelectedOrderActive(1, &enabled), 0);
  EXPECT_EQ(enabled, 1);
  enabled = 7;
  EXPECT_EQ(t.array.IsSelectedFormation(0, &t.units, &enabled), 0);
  EXPECT_EQ(enabled, 1);
  enabled = 7;
  EXPECT_EQ(t.array.IsSelectedSpecialFormation(-1, &t.units, &enabled), 0);
  EXPECT_EQ(enabled, 1);
  enabled = 7;
  EXPECT_EQ(t.array.IsSelectedMission(0, &t.units, &locked, &enabled), 0);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(t.array.GetSelectedName(true), "");
  CHierarchyPlatoon* platoon = nullptr;
  CHierarchyCompany* company = nullptr;
  EXPECT_EQ(t.array.GetSelectedElement(&platoon, &company), t.array.FindElementByLabel("a1"));
  EXPECT_EQ(platoon->m_name, "A1");
  EXPECT_EQ(company->m_name, "A Co");
  int state = 1;
  // Pointed at the array beforehand, so the nullptr below shows that the call clears it when it
  // does nothing.
  out = &t.array;
  EXPECT_EQ(t.array.ToggleOrderOnSelection(1, &state, &list, &out), 0);
  EXPECT_EQ(out, nullptr);
  // The last argument decides whether a single element may be added: false refuses "a1" and true
  // takes it. The list then has one entry, so the refused calls left nothing in it.
  EXPECT_EQ(t.array.AddSelectedToTaskOrg(&list, &out, false), 0);
  EXPECT_EQ(t.array.AddSelectedToTaskOrg(&list, &out, true), 1);
  EXPECT_EQ(list.GetSize(), 1);

  // A platoon locked against input: the check is off and disabled.
  ForceTree u;
  // The text combines two locks, and it is the "Locked No Input" part that disables the commands.
  // With "Locked Setup" alone, further down, the command is enabled again.
  u.array.FindPlatoon("P2")->m_lockText = "Locked Setup Locked No Input";
  u.Select("P2");
  EXPECT_EQ(u.array.IsSelectedOrderActive(1, &enabled), 0);
  EXPECT_EQ(enabled, 0);
  CUnitOrderArray sops;
  u.units.sopList = &sops;
  EXPECT_EQ(u.array.IsSelectedMission(0, &u.units, &locked, &enabled), 0);
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(enabled, 0);
  u.array.FindPlatoon("P2")->m_lockText = "Locked Setup";
  u.array.IsSelectedOrderActive(1, &enabled);
  EXPECT_EQ(enabled, 1) << "a setup lock alone keeps the command";
  CTaskOrgArray named;
  // A platoon is added even with the flag off, and the output names it.
  EXPECT_EQ(u.array.AddSelectedToTaskOrg(&named, &out, false), 1);
  EXPECT_EQ(out, u.array.FindPlatoon("P2"));
}

TEST(HierarchyEvents, MarksRemovalsAndTheCentroid) {
  ForceTree t;
  // Two elements of one name in two places: the unit's own element goes.
  t.array.FindPlatoon("P2")->AddChild(TreeElement("HQ", 9));
  // Unit 9 has no object of its own in the fixture, so it borrows that of unit 0.
  t.units.units[{9, 0, 0}] = t.unitList[0].get();
  // With true the removed element is handed to the caller. With false, as for unit 3 below, the
  // element is gone from the tree and the result is nullptr.
  auto kept = t.array.RemoveUnit(9, 0, 0, true);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->m_unitIndex, 9);
  EXPECT_EQ(ForceTree::Shape(t.array), "Force[A Co[A1[a1 a2 ] A2[a3 ] ] P1[p1 p2 p3 p4 ] P2[q1 ] HQ P0[] ]");
  EXPECT_EQ(t.array.RemoveUnit(3, 0, 0, false), nullptr);
  EXPECT_EQ(t.array.FindElementByLabel("p1"), nullptr);
  // Unit 3 was removed, so "p2" moves from 4 to 3, while "a3" with unit 2 is below it and stays.
  EXPECT_EQ(t.array.FindElementByLabel("p2")->m_unitIndex, 3) << "later units renumbered";
  EXPECT_EQ(t.array.FindElementByLabel("a3")->m_unitIndex, 2);

  EXPECT_EQ(t.array.MarkMounted(&t.units, 2, 0, 0), 1);
  EXPECT_EQ(t.array.FindElementByLabel("a3")->m_mounted, 1);
  EXPECT_EQ(t.array.MarkDismounted(&t.units, 2, 0, 0), 1);
  EXPECT_EQ(t.array.FindElementByLabel("a3")->m_mounted, 0);
  EXPECT_EQ(t.array.MarkMounted(&t.units, 2, 0, 1), 0) << "another side";
  EXPECT_EQ(t.array.MarkDestroyed(42, 0, 0, nullptr, &t.units), 0);
  t.array.FindElementByLabel("HQ")->m_fireDirection = 1;
  // "HQ" started with unit 8 and became 7 when unit 3 was removed, which is why 7 is asked for
  // here.
  EXPECT_EQ(t.array.HasFireDirection(7, 0, 0), 1);
  t.array.MarkDestroyed(7, 0, 0, nullptr, &t.units);
  // Once its unit is destroyed, the element no longer counts for fire direction.
  EXPECT_EQ(t.array.HasFireDirection(7, 0, 0), 0);
}

}  // namespace
