// The map view's path, tool, lock and clock-test commands without a window,
// on the bundled demo: each test arranges the view's tool state, runs the
// commands and checks the scenario and the state they leave.
#include "builder/view/builder_order_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/qorsmith_doc.h"
#include "common/scenario_clock.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/node_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

using qor::BuilderOrderCommands;
using qor::UnitTriple;
using Pick = BuilderOrderCommands::PickTool;

// Each constant is a separate bit, but the tests expect the tool mode to hold one of them at a
// time. Toggling 0x4 and then 0x2 has to leave 0x2, not 0x6.
constexpr int kDefilade = 0x4, kHoldFire = 0x2, kInvisible = 0x400000, kFireMissionsOnly = 0x200000;

// Stands in for the window that BuilderInput talks to. It keeps the last tool bar mode and a count
// of refreshes, ignores the other requests, and hands back whatever echelon flags a test has set.
class Host : public qor::BuilderInputHost {
 public:
  void RefreshView() override { ++refreshes; }
  void SetToolBarMode(int mode) override { toolBar = mode; }
  void SetStatusText(const std::string&) override {}
  int TrackMenu(const qor::PopupMenu&, int, int) override { return 0; }
  void RunCommand(int) override {}
  void Scroll(qor::ViewKey) override {}
  bool CenterOnMapPoint(float, float) override { return true; }
  Echelons GetEchelons() const override { return echelons; }

  int refreshes = 0;
  // Starts at -1 because 0 is a mode the commands really set, so a tool bar that was never touched
  // can be told from one that was switched off.
  int toolBar = -1;
  // The flags are read through GetEchelons at the time of a command, so a test may change them at
  // any point before the paste it wants to influence.
  Echelons echelons{true, false, false, false};
};

// Wires the commands to a real document and a plain tool state. Tests write straight into tool, as
// mouse clicks would, then call cmds and read the result from tool, doc or host. The same tool
// object is shared by the test, the input and the commands, so nothing has to be passed on by
// hand.
class OrderCommandsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so the tests may use the
    // document's units without checking that the demo loaded.
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    input.SetDocument(&doc);
    // The application's pointers are filled after the document has opened, so that they refer to
    // the loaded objects. They are plain pointers into doc.
    demo.app.database = doc.GetDatabase();
    demo.app.gameMap = doc.GetGameMap();
    demo.app.unitsComponent = doc.GetUnits();
    demo.app.documentServices = &doc;
  }
  CQorUnits* Units() { return doc.GetUnits(); }
  CUnit* Unit(const UnitTriple& u) { return Units()->GetUnit(u.unit, u.array, u.side); }
  // Returns the first unit whose name begins with the prefix: rfind with position 0 can match at
  // the start of the string and nowhere else. Side 0 is read from the friendly list and other
  // sides from their plan 0, and the array index in the result is always 0.
  UnitTriple Find(int side, const std::string& prefix) {
    const CUnitArray* list = side == 0 ? Units()->GetFriendlyUnits() : Units()->GetPlan(side, 0);
    for (int i = 0; list && i < list->GetSize(); ++i)
      if (list->GetAt(i) && list->GetAt(i)->m_name.rfind(prefix, 0) == 0) return {side, 0, i};
    // This failure is not fatal, so the caller carries on with a default triple and the test may
    // report further failures that follow from it.
    ADD_FAILURE() << "no unit " << prefix;
    return {};
  }
  // Path editing on with the unit as its target, as its first click leaves it.
  void EditPathOf(const UnitTriple& u) {
    // ShowPath is a toggle, so in a fresh fixture the first call turns path editing on. The target
    // and its working path are then set directly, in place of a click on the map.
    cmds.ShowPath();
    tool.pathUnit = u;
    // The working path is a separate copy, so edits to it do not reach the unit's own path. The
    // unit must have a path, because the pointer is dereferenced unchecked.
    tool.editedPath = std::make_unique<CNodeArray>(*doc.GetUnitPath(u.unit, u.array, u.side));
  }
  // The side is stored once on the list and not in its entries, so u.side is dropped here and the
  // units passed in must all belong to the given side.
  std::unique_ptr<CTaskOrgArray> ListOf(int side, const std::vector<UnitTriple>& units) {
    auto list = std::make_unique<CTaskOrgArray>();
    list->m_side = side;
    for (const UnitTriple& u : units) list->AddUnique(std::make_unique<CTaskOrg>(u.unit, u.array));
    return list;
  }

  // Members are built in this order and destroyed in reverse. The input is built from tool and
  // host, and the commands from the input, so those have to be declared first.
  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  qor::BuilderToolState tool;
  Host host;
  qor::BuilderInput input{tool, host};
  BuilderOrderCommands cmds{input};
};

// --- Edit menu -------------------------------------------------------------------------------------

TEST_F(OrderCommandsTest, CutLeavesOneStopHeldIndefinitelyOnlyOnTheComputersSides) {
  struct Row {
    int side;
    const char* unit;
    bool held;
  };
  for (const Row& row : {Row{0, "Scout", false}, Row{1, "R11", true}}) {
    SCOPED_TRACE(row.unit);
    const UnitTriple u = Find(row.side, row.unit);
    EditPathOf(u);
    const int before = tool.editedPath->GetSize();
    // With at least two nodes before the cut, the single node expected afterwards shows that the
    // path really was shortened.
    ASSERT_GE(before, 2);
    cmds.CutPath();
    ASSERT_TRUE(tool.pathClipboard);
    EXPECT_EQ(tool.pathClipboard->GetSize(), before);
    ASSERT_EQ(tool.editedPath->GetSize(), 1);
    const CNode* node = tool.editedPath->GetAt(0);
    // The remaining node sits where the unit stands, not at some node of the old path.
    EXPECT_FLOAT_EQ(node->m_x, Unit(u)->m_x);
    EXPECT_TRUE(node->HasStop());
    const auto* wait =
        static_cast<const CNOrdStartTime*>(node->Orders().FindOrderOfType(qor::node_order::kStartTime));
    // The lookup gives null when the node carries no such order. Stopping here on a mismatch keeps
    // the friendly row, which expects null, apart from the side 1 row, which expects a wait and
    // goes on to read its time.
    ASSERT_EQ(wait != nullptr, row.held);
    if (wait) {
      EXPECT_EQ(wait->m_startTime.GetTotalSeconds(), 86346549);
    }
    // The unit keeps its own path until path editing ends.
    EXPECT_EQ(doc.GetUnitPath(u.unit, u.array, u.side)->GetSize(), before);
  }
}

TEST_F(OrderCommandsTest, CutOnAVanishedPlatoonChangesOnlyTheClipboard) {
  cmds.ShowPath();
  // This name matches no platoon in the demo, so the command has a target by name but cannot find
  // it.
  tool.selectedHierarchy = "No Such Platoon";
  tool.editedPath = std::make_unique<CNodeArray>(*doc.GetUnitPath(0, 0, 0));
  // The pointer shows whether the working path was replaced by another object, and the size below
  // shows whether it was changed in place. Either check alone would miss the other case.
  const CNodeArray* working = tool.editedPath.get();
  const int size = working->GetSize();
  cmds.CutPath();
  EXPECT_TRUE(tool.hasCopiedPath);
  EXPECT_EQ(tool.editedPath.get(), working);
  EXPECT_EQ(tool.editedPath->GetSize(), size);
  EXPECT_EQ(tool.selectedHierarchy, "No Such Platoon");
}

TEST_F(OrderCommandsTest, SelectionPasteWhoseFirstEntryIsANodeLeavesNoUnitTarget) {
  // The first flag is on here and off in the next test. The two tests together show that this
  // flag, along with the order of the entries, decides what happens to the path target.
  host.echelons = {true, true, true, false};
  const UnitTriple scout = Find(0, "Scout"), tank = Find(0, "A11");
  EditPathOf(scout);
  cmds.CopyPath();
  tool.pathUnit = tank;
  tool.editedPath = std::make_unique<CNodeArray>(*doc.GetUnitPath(tank.unit, tank.array, tank.side));
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = 0;
  // The platoon node is added before the tank so that it becomes entry 0. It carries -99 for both
  // indexes and is known by name alone, so it cannot serve as a unit target even though a real
  // unit follows it.
  list->AddUnique(std::make_unique<CHierarchyTaskOrg>(-99, -99, "1 Platoon"));
  list->AddUnique(std::make_unique<CTaskOrg>(tank.unit, tank.array));
  tool.selection = std::move(list);
  tool.selectionFlag = true;
  cmds.PastePath(false);
  // The target was the tank, which is also in the selection, and still it is cleared together with
  // its working path. Keeping one without the other would leave an edit with no owner.
  EXPECT_FALSE(tool.pathUnit.IsSet());
  EXPECT_FALSE(tool.editedPath);
}

TEST_F(OrderCommandsTest, SelectionPasteWithVehiclesHiddenKeepsTheTargetsWorkingPath) {
  // The first echelon flag is off, which is the one condition this test adds besides putting the
  // unit ahead of the node.
  host.echelons = {false, true, true, false};
  const UnitTriple scout = Find(0, "Scout"), tank = Find(0, "A11");
  EditPathOf(scout);
  cmds.CopyPath();
  // The reset comes after the copy, so the working path and the clipboard are now two different
  // things. The pointer taken next reveals whether the paste put a new array in place of this one.
  tool.editedPath->ResetToPoint(Unit(scout)->m_x, Unit(scout)->m_y, false);
  const CNodeArray* working = tool.editedPath.get();
  auto list = ListOf(0, {tank});
  list->AddUnique(std::make_unique<CHierarchyTaskOrg>(-99, -99, "1 Platoon"));
  tool.selection = std::move(list);
  tool.selectionFlag = true;
  cmds.PastePath(false);
  EXPECT_EQ(tool.pathUnit.unit, scout.unit);
  EXPECT_EQ(tool.editedPath.get(), working);
}

TEST_F(OrderCommandsTest, TargetPasteAndUndoGiveTheUnitsPath) {
  const UnitTriple scout = Find(0, "Scout"), tank = Find(0, "A11");
  EditPathOf(scout);
  cmds.CopyPath();
  const int copied = tool.pathClipboard->GetSize();
  tool.pathUnit = tank;
  tool.editedPath = std::make_unique<CNodeArray>(*doc.GetUnitPath(tank.unit, tank.array, tank.side));
  cmds.PastePath(false);
  // Unlike a cut, a paste onto the target writes to the unit's own path at once, without waiting
  // for path editing to end.
  const CNodeArray* pasted = doc.GetUnitPath(tank.unit, tank.array, tank.side);
  ASSERT_EQ(pasted->GetSize(), copied);
  // Several edits, then Undo: the path as the paste left it.
  tool.editedPath->ResetToPoint(1.0f, 1.0f, false);
  // A second edit makes sure that Undo goes back to the state after the paste and not just one
  // step to the point (1, 1).
  tool.editedPath->ResetToPoint(2.0f, 2.0f, false);
  // The paste may already have marked the document as changed, so the flag is cleared here. When
  // it is set again below, Undo must have done it.
  doc.SetModifiedFlag(false);
  ASSERT_TRUE(cmds.CanUndoPath());
  cmds.UndoPath();
  ASSERT_EQ(tool.editedPath->GetSize(), copied);
  EXPECT_FLOAT_EQ(tool.editedPath->GetAt(0)->m_x, pasted->GetAt(0)->m_x);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(OrderCommandsTest, APasteIntoALockedOrMissingUnitLeavesItUnchanged) {
  const UnitTriple scout = Find(0, "Scout"), tank = Find(0, "A11");
  // The source is a copy of the scout's path, so the document's own array is not the object handed
  // to the call.
  CNodeArray path(*doc.GetUnitPath(scout.unit, scout.array, scout.side));
  Unit(tank)->m_lockedNoPlayerInput = 1;
  const int before = doc.GetUnitPath(tank.unit, tank.array, tank.side)->GetSize();
  // The call takes a node path, and 0 is the result both for a locked unit and for one that does
  // not exist. The node count is compared as well, so a refusal that still changed the path's
  // length would show.
  EXPECT_EQ(doc.PasteFireControls(&path, tank.unit, tank.array, tank.side, false), 0);
  EXPECT_EQ(doc.GetUnitPath(tank.unit, tank.array, tank.side)->GetSize(), before);
  // Index 9999 lies beyond the friendly list. The call has to refuse it and not read past the end.
  EXPECT_EQ(doc.PasteFireControls(&path, 9999, 0, 0, false), 0);
}

TEST_F(OrderCommandsTest, TheClipboardOutlivesPathEditing) {
  EditPathOf(Find(0, "Scout"));
  // Picking a target and making its working copy does not count as copying. The flag may be set by
  // the copy command, not by path editing itself.
  EXPECT_FALSE(tool.hasCopiedPath);
  cmds.CopyPath();
  cmds.ShowPath();  // off
  EXPECT_FALSE(tool.pathEdit);
  cmds.ShowPath();  // on again
  EXPECT_TRUE(tool.pathEdit);
  EXPECT_EQ(host.toolBar, 1);
  EXPECT_TRUE(tool.hasCopiedPath);
  EXPECT_TRUE(tool.pathClipboard);
}

TEST_F(OrderCommandsTest, NodeDeleteTogglesAndEndsTheDrags) {
  EditPathOf(Find(0, "Scout"));
  // A drag in progress is set up by hand, along with a fan position, so that the toggle has
  // something to end.
  tool.nodeDrag = true;
  tool.dragNodeIndex = 2;
  tool.fanX = 5.0f;
  cmds.ToggleNodeDelete();
  EXPECT_TRUE(tool.nodeDelete);
  EXPECT_FALSE(tool.nodeDrag);
  // The value for no node is -99 and not 0, because 0 is the index of a real first node. The fan
  // position uses the same marker as a float.
  EXPECT_EQ(tool.dragNodeIndex, -99);
  EXPECT_FLOAT_EQ(tool.fanX, -99.0f);
  cmds.ToggleNodeDelete();
  EXPECT_FALSE(tool.nodeDelete);
}

// --- Actions, Orders and SOP tools ---------------------------------------------------------------

TEST_F(OrderCommandsTest, OrderTogglesReplaceEachOtherAndSwitchOff) {
  cmds.ToggleOrderTool(kDefilade);
  // The mode is compared for equality, so a leftover bit from an earlier tool would fail the test.
  EXPECT_EQ(input.GetOrderToolMode(), kDefilade);
  EXPECT_EQ(host.toolBar, 4);
  cmds.ToggleOrderTool(kHoldFire);
  EXPECT_EQ(input.GetOrderToolMode(), kHoldFire);
  EXPECT_FALSE(cmds.IsOrderToolOn(kDefilade));
  // Choosing the tool that is already on switches it off: the mode goes from 0x2 to 0 and the tool
  // bar from 4 to 0.
  cmds.ToggleOrderTool(kHoldFire);
  EXPECT_EQ(input.GetOrderToolMode(), 0);
  EXPECT_EQ(host.toolBar, 0);
  // Locks alike: Invisible replaces Fire Missions Only.
  cmds.ToggleOrderTool(kFireMissionsOnly);
  cmds.ToggleOrderTool(kInvisible);
  EXPECT_FALSE(cmds.IsOrderToolOn(kFireMissionsOnly));
  EXPECT_TRUE(cmds.IsOrderToolOn(kInvisible));
}

TEST_F(OrderCommandsTest, WithoutUnitsEveryToolIsDisabled) {
  EXPECT_TRUE(cmds.UnitsPresentAndIdle());
  for (int side : {0, 1, 2}) {
    // The lists are taken as non-const because the loop removes units from them. Taking index 0
    // repeatedly works since the later units move down, and the loop ends when the list is empty.
    CUnitArray* list = side == 0 ? Units()->GetFriendlyUnits() : Units()->GetPlan(side, 0);
    while (list && list->GetSize() > 0) list->Detach(0);
  }
  EXPECT_FALSE(cmds.UnitsPresentAndIdle());
}

TEST_F(OrderCommandsTest, PickingToolsDropTheSelectionAndForgetTheirUnit) {
  tool.selection = ListOf(0, {Find(0, "A11")});
  // The flag and the list belong together. Both are set here, and both must be gone once the tool
  // is armed.
  tool.selectionFlag = true;
  cmds.TogglePickTool(Pick::kMaxRange);
  EXPECT_TRUE(tool.maxRangeTool);
  EXPECT_FALSE(tool.selectionFlag);
  EXPECT_FALSE(tool.selection);
  tool.maxRangeUnit = Find(0, "A11");
  cmds.TogglePickTool(Pick::kMaxRange);
  EXPECT_FALSE(tool.maxRangeTool);
  // Switching the tool off also forgets its unit, so arming it again later starts without a stale
  // target.
  EXPECT_FALSE(tool.maxRangeUnit.IsSet());
}

TEST_F(OrderCommandsTest, FireControlsCopyOnlyWhatIsSetAndPasteIntoTheSelection) {
  const UnitTriple a = Find(0, "A11"), b = Find(0, "A12"), c = Find(0, "A13");
  // Clears any limits the demo units carry, with -99 for an unset value, so that what b and c hold
  // at the end can only come from the paste.
  for (const UnitTriple& u : {a, b, c}) Unit(u)->SetEngagementLimits(false, -99, false, -99, -99);
  cmds.TogglePickTool(Pick::kMaxRange);
  tool.maxRangeUnit = a;
  EXPECT_FALSE(cmds.CanCopyFireControls());
  // The command is run even though it reports itself as disabled, to show that it leaves the
  // clipboard invalid when the unit has nothing set.
  cmds.CopyFireControls();
  EXPECT_FALSE(tool.fireControls.valid);
  EXPECT_FALSE(cmds.CanPasteFireControls());
  // A unit with a range and a sector: both travel.
  Unit(a)->SetEngagementLimits(true, 45, true, 100, 900);
  ASSERT_TRUE(cmds.CanCopyFireControls());
  cmds.CopyFireControls();
  ASSERT_TRUE(tool.fireControls.valid);
  // No unit picked: the paste goes to every unit of the selection.
  tool.maxRangeUnit = {};
  // With maxRangeUnit reset to an empty triple, the paste falls back to the selection. Unit a is
  // left out of the list because it is the source.
  tool.selection = ListOf(0, {b, c});
  tool.selectionFlag = true;
  ASSERT_TRUE(cmds.CanPasteFireControls());
  cmds.PasteFireControls();
  for (const UnitTriple& u : {b, c}) {
    EXPECT_EQ(Unit(u)->m_maxEngageRange, 45);
    // The sector is compared with the fields of unit a and not with 100 and 900, so the check does
    // not depend on how the setter stores the angles.
    EXPECT_EQ(Unit(u)->m_sectorLeft, Unit(a)->m_sectorLeft);
    EXPECT_EQ(Unit(u)->m_sectorRight, Unit(a)->m_sectorRight);
  }
}

TEST_F(OrderCommandsTest, FireMissionKeepsTheSelectionBothWays) {
  const UnitTriple gun = Find(0, "Hammer"), tank = Find(0, "A11");
  // The mode flips on each pass, from off to on and then back, and armed is the state expected
  // after the toggle. The selection is built anew each time, so a loss in the first pass cannot
  // hide one in the second.
  for (bool armed : {true, false}) {
    tool.selection = ListOf(0, {gun, tank});
    tool.selectionFlag = true;
    cmds.ToggleFireMission();
    EXPECT_EQ(tool.fireMissionMode, armed);
    ASSERT_TRUE(tool.selection);
    EXPECT_TRUE(tool.selectionFlag);
    EXPECT_EQ(tool.selection->GetSize(), 2);
  }
}

TEST_F(OrderCommandsTest, PlannedFireMissionsAreAddedAndRemovedAtThePoint) {
  const UnitTriple gun = Find(0, "Hammer");
  auto list = ListOf(0, {gun, Find(0, "A11")});
  // The offset of 800 on both axes puts the target about 1131 map units from the gun.
  const float x = Unit(gun)->m_x + 800.0f, y = Unit(gun)->m_y + 800.0f;
  ASSERT_TRUE(doc.PlanSelectionFireMission(list.get(), x, y));
  // The gun's stored target is read back into px and py and used for the removal, so the test does
  // not rely on it being exactly the point that was asked for.
  float px = 0.0f, py = 0.0f;
  EXPECT_TRUE(Unit(gun)->GetFireMissionTarget(0, &px, &py));
  // A point 5000 further along x matches no mission. The call returns false and the mission must
  // still be there for the next line to remove.
  EXPECT_FALSE(doc.DeleteSelectionFireMissionsAt(list.get(), x + 5000.0f, y));
  EXPECT_TRUE(doc.DeleteSelectionFireMissionsAt(list.get(), px, py));
  EXPECT_FALSE(Unit(gun)->GetFireMissionTarget(0, &px, &py));
}

TEST_F(OrderCommandsTest, ConditionBoxTogglesAndKeepsTheStoredArea) {
  // The area is marked as stored before any tool is used, so the last check can tell whether
  // switching the tools on and off threw it away.
  tool.conditionBox = {true, 1.0f, 9.0f, 5.0f, 2.0f};
  cmds.ToggleConditionBox(false);
  EXPECT_TRUE(tool.eventBox);
  cmds.ToggleConditionBox(true);
  // The argument picks the shape, false for the box and true for the ellipse. Choosing the other
  // shape replaces the first, and choosing the same one again switches it off.
  EXPECT_FALSE(tool.eventBox);
  EXPECT_TRUE(tool.eventEllipse);
  cmds.ToggleConditionBox(true);
  EXPECT_FALSE(tool.eventEllipse);
  EXPECT_TRUE(tool.conditionBox.stored);
}

// --- locks ----------------------------------------------------------------------------------------

TEST_F(OrderCommandsTest, ALockFromAUnitMenuArmsTheToolAndTogglesTheUnit) {
  const UnitTriple u = Find(0, "A11");
  // Starts from a known unlocked state, since the checks below depend on whether the lock is on.
  Unit(u)->m_lockedInvisible = 0;
  tool.contextUnit = u;
  tool.contextUnitName = Unit(u)->m_name;
  // Starts as true so that the false expected below proves the call wrote to it.
  bool checked = true;
  ASSERT_TRUE(cmds.CanLockContextUnit(kInvisible, &checked));
  EXPECT_FALSE(checked);
  cmds.LockContextUnit(kInvisible);
  EXPECT_NE(Unit(u)->m_lockedInvisible, 0);
  EXPECT_TRUE(cmds.IsOrderToolOn(kInvisible));
  EXPECT_EQ(host.toolBar, 4);
  ASSERT_TRUE(cmds.CanLockContextUnit(kInvisible, &checked));
  EXPECT_TRUE(checked);
  // The author takes the lock off again.
  cmds.LockContextUnit(kInvisible);
  // The second command clears the field again, so the menu item toggles the unit's lock and does
  // not merely set it.
  EXPECT_EQ(Unit(u)->m_lockedInvisible, 0);
}

TEST_F(OrderCommandsTest, ALockFromAPlatoonMenuSelectsItsUnitsAndLeavesTheToolChecked) {
  CHierarchyPlatoon* platoon = Units()->FindPlatoonByName("1 Platoon");
  ASSERT_TRUE(platoon);
  // The menu remembers its platoon by name and side, not by pointer. It therefore has to be looked
  // up again when the command runs, which the last part of this test makes use of.
  tool.contextNodeName = platoon->m_name;
  tool.contextNodeSide = platoon->m_side;
  // The checked argument is optional, and null asks just whether the item is enabled.
  ASSERT_TRUE(cmds.CanLockMenuNode(kFireMissionsOnly, nullptr));
  cmds.LockMenuNode(kFireMissionsOnly);
  EXPECT_TRUE(cmds.IsOrderToolOn(kFireMissionsOnly));
  ASSERT_TRUE(tool.selection);
  EXPECT_TRUE(tool.selectionFlag);
  EXPECT_GT(tool.selection->GetSize(), 0);
  for (int i = 0; i < tool.selection->GetSize(); ++i) {
    const CTaskOrg* e = tool.selection->GetAt(i);
    // Platoon entries in the selection stand for a node and have no unit to look up, so the lock
    // is checked on unit entries alone.
    if (e->IsHierarchyKind()) continue;
    EXPECT_NE(Units()->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, 0)->m_lockedFireMissionsOnly, 0);
  }
  bool checked = false;
  cmds.CanLockMenuNode(kFireMissionsOnly, &checked);
  EXPECT_TRUE(checked);
  // Without the menu's node the item is disabled.
  tool.contextNodeName = "Gone";
  // The flag is still true from the call before, so this also shows that a missing node resets it
  // to false.
  EXPECT_FALSE(cmds.CanLockMenuNode(kFireMissionsOnly, &checked));
  EXPECT_FALSE(checked);
}

// --- the clock test ----------------------------------------------------------------------------

// Every unit's place and path length: equal digests, equal scenarios as far
// as a run moves them.
std::vector<float> Digest(CQorUnits* units) {
  std::vector<float> d;
  for (int side : {0, 1, 2}) {
    const CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(side, 0);
    for (int i = 0; list && i < list->GetSize(); ++i) {
      const CUnit* u = list->GetAt(i);
      const CNodeArray* path = units->GetUnitPath(i, 0, side);
      // Three numbers per unit, in list order, so ten units give thirty values. A missing path is
      // recorded as -1, which keeps it apart from an empty path with length 0.
      d.insert(d.end(), {u->m_x, u->m_y, float(path ? path->GetSize() : -1)});
    }
  }
  return d;
}

// Adds a hand-driven millisecond clock to the fixture, so a run covers the same amount of time on
// any machine. Run drives the test through the application's event pump, which is also where a
// test can act in the middle of a run.
class ClockTest : public OrderCommandsTest {
 public:
  void SetUp() override {
    OrderCommandsTest::SetUp();
    auto clock = std::make_unique<qor::testing::FakeMilliClock>();
    // The application takes ownership of the clock on the next line. This plain pointer stays
    // behind so that Run can move the time forward.
    milli = clock.get();
    demo.app.SetMilliClock(std::move(clock));
    demo.app.GetScenarioClock().SetRate(8.0f);
    demo.app.SetClockDisplayOn(true);
    // Taken after the document has loaded and before any run, while the units still stand in their
    // starting places.
    doc.TakeUnitsSnapshot();
  }
  // Runs the clock test for `pumps` events of 100 ms each; `first` runs at
  // the first event, as the author's clicks would during the run.
  void Run(int pumps, std::function<void()> first = nullptr) {
    int n = 0;
    // The handler refers to n on this stack frame, so it must not outlive Run. It is removed again
    // once the clock test returns.
    demo.app.onPump = [&, first] {
      if (n == 0 && first) first();
      milli->now += 100;
      // Stopping the clock from inside the pump is what lets RunClockTest return. Run(3) advances
      // the time by 300 ms and stops at the third event, and first is called before any of that
      // time has passed.
      if (++n >= pumps) demo.app.StopScenarioClock();
      return true;
    };
    ASSERT_TRUE(cmds.RunClockTest());
    demo.app.onPump = nullptr;
    EXPECT_FALSE(demo.app.IsClockRunning());
  }
  qor::testing::FakeMilliClock* milli = nullptr;
};

TEST_F(ClockTest, TheEditedPathLosesThePassedNodesAndADraggedNodeStaysTheSame) {
  const UnitTriple scout = Find(0, "Scout");
  CUnit* u = Unit(scout);
  CNodeArray path;
  CNodeOrderArray none;
  // The nodes lie 2 units apart along x with no orders, so node 20 is 40 units from the scout's
  // start.
  for (int i = 0; i < 30; ++i) path.Add(std::make_unique<CNode>(u->m_x + 2.0f * float(i), u->m_y, &none));
  ASSERT_TRUE(doc.ApplyPathToUnit(scout.unit, scout.array, scout.side, &path));
  // The count is read back from the document and not assumed to be 30, since it is the base for
  // the number of passed nodes below.
  const int nodes = doc.GetUnitPath(scout.unit, scout.array, scout.side)->GetSize();
  float draggedX = 0.0f;
  // Path editing switched on again while the units run, node 20 in a drag.
  Run(400, [&] {
    tool.pathEdit = true;
    tool.pathUnit = scout;
    tool.editedPath = std::make_unique<CNodeArray>(*doc.GetUnitPath(scout.unit, scout.array, scout.side));
    tool.nodeDrag = true;
    tool.dragNodeIndex = 20;
    // The dragged node is remembered by its position, because its index will change as nodes in
    // front of it are removed.
    draggedX = tool.editedPath->GetAt(20)->m_x;
  });
  ASSERT_TRUE(tool.editedPath);
  const int d = nodes - tool.editedPath->GetSize();
  // The run must be long enough for the scout to pass a node, yet short enough that node 20 is
  // still ahead of it.
  ASSERT_GT(d, 0) << "the scout passed no node";
  ASSERT_TRUE(tool.nodeDrag);
  // If 30 nodes shrink to 25, d is 5 and the drag index must be 15. That entry still has the x
  // remembered above, so the author keeps hold of the same node.
  EXPECT_EQ(tool.dragNodeIndex, 20 - d);
  EXPECT_FLOAT_EQ(tool.editedPath->GetAt(tool.dragNodeIndex)->m_x, draggedX);
}

TEST_F(ClockTest, ATargetWhosePathWentIsCleared) {
  const UnitTriple scout = Find(0, "Scout");
  Run(3, [&] {
    tool.pathEdit = true;
    tool.pathUnit = scout;
    tool.editedPath = std::make_unique<CNodeArray>(*doc.GetUnitPath(scout.unit, scout.array, scout.side));
    // The unit is lost after path editing has taken it as target, so the events that follow must
    // notice and drop both the target and its working path.
    Unit(scout)->m_destroyed = 1;
  });
  EXPECT_FALSE(tool.pathUnit.IsSet());
  EXPECT_FALSE(tool.editedPath);
}

TEST_F(ClockTest, ResetTwiceGivesBackTheStateTakenBeforeStart) {
  const std::vector<float> before = Digest(Units());
  Run(300);
  // Without this check the comparison after the reset would also pass if the run had moved
  // nothing.
  EXPECT_NE(Digest(Units()), before) << "nothing moved";
  EXPECT_GT(demo.app.GetElapsedGameTime().GetTotalSeconds(), 0);
  cmds.ResetClockTest();
  EXPECT_EQ(Digest(Units()), before);
  EXPECT_EQ(demo.app.GetElapsedGameTime().GetTotalSeconds(), 0);
  // A second run and reset show that the first reset did not use up or alter the saved state.
  Run(100);
  cmds.ResetClockTest();
  EXPECT_EQ(Digest(Units()), before);
}

TEST_F(ClockTest, ASecondStartIsRefusedWhileTheClockRuns) {
  // The clock is started directly, without the command, so the refusal depends on the running
  // clock and not on an earlier clock test.
  demo.app.GetScenarioClock().Start();
  EXPECT_FALSE(cmds.RunClockTest());
}

// --- the clock panes ------------------------------------------------------------------------------

TEST(ClockPanes, FollowTheSettingTheWindowAndTheWeather) {
  CClockWnd clock;
  clock.shown = true;
  clock.elapsedText = "Day 1, 00:10:00";
  clock.gameTimeText = "120600ZJUN";
  clock.speedText = "2X";
  clock.dayPhaseText = "NIGHT";
  struct Row {
    const char* name;
    bool setting, shown;
    const char* speed;
    const char* weather;
    bool enabled;
    const char* elapsed;
    bool weatherEnabled;
  };
  // The elapsed, time and light panes need both the setting and the window. The weather pane also
  // needs a text, and the speed appears in brackets when there is one, as in "Day 1, 00:10:00
  // (2X)".
  const Row rows[] = {
      {"without the setting", false, true, "2X", "Rain", false, "", false},
      {"window off", true, false, "2X", "Rain", false, "", false},
      {"with speed", true, true, "2X", "Rain", true, "Day 1, 00:10:00 (2X)", true},
      {"no speed", true, true, "", "Rain", true, "Day 1, 00:10:00", true},
      {"no weather", true, true, "", "", true, "Day 1, 00:10:00", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    clock.shown = row.shown;
    clock.speedText = row.speed;
    // The last argument equals the clock's own day phase, so no redraw is expected in these rows.
    // The call after the loop passes an empty phase, which differs from NIGHT and asks for one.
    const qor::ClockPanes p = qor::MakeClockPanes(row.setting, clock, row.weather, "NIGHT");
    EXPECT_EQ(p.elapsed.enabled, row.enabled);
    EXPECT_EQ(p.gameTime.enabled, row.enabled);
    EXPECT_EQ(p.light.enabled, row.enabled);
    EXPECT_EQ(p.elapsed.text, row.elapsed);
    EXPECT_EQ(p.gameTime.text, row.enabled ? "120600ZJUN" : "");
    EXPECT_EQ(p.weather.enabled, row.weatherEnabled);
    EXPECT_EQ(p.weather.text, row.weatherEnabled ? row.weather : "");
    EXPECT_FALSE(p.redrawLight);
  }
  // A new day phase asks for the illumination picture again.
  clock.shown = true;
  EXPECT_TRUE(qor::MakeClockPanes(true, clock, "", "").redrawLight);
}

}  // namespace
