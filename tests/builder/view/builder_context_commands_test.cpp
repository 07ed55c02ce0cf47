// The context menus' commands without a window, on the bundled demo: the
// unit menu's, the hierarchy tree's (on the tree's selected item) and the
// map's platoon and company menus (on the node the menu was opened for).
#include "builder/view/builder_context_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/view/fake_input_host.h"

namespace {

namespace bid = qor::bid;
using qor::UnitTriple;

// A platoon template of four vehicles in a spread.
std::unique_ptr<CFormationPlatoonTemplate> Template(const std::string& name, float dx, float dy, int c2) {
  auto t = std::make_unique<CFormationPlatoonTemplate>();
  t->m_name = name;
  t->m_commandAndControl = c2;
  t->m_markerPieceName = "Formation Line Red";
  for (int i = 0; i < 4; ++i) {
    // The vehicles fan out to alternate sides: i = 0, 1, 2, 3 gives side 0, -1, 1, -2. With dx = 8
    // the combat x values are 0, -8, 8, -16, and with dy = -6 the y values are 0, -6, -6, -12.
    const float side = (i % 2 == 0 ? 1.0f : -1.0f) * float((i + 1) / 2);
    t->m_adminY[size_t(i)] = -5.0f * float(i);
    t->m_combatX[size_t(i)] = dx * side;
    t->m_combatY[size_t(i)] = dy * float((i + 1) / 2);
  }
  return t;
}

// Line and Wedge in that order, then "F3" ... up to `count` templates, for
// nodes of that command-and-control mask.
std::unique_ptr<CFormationTemplateArray> LineAndWedge(int c2, int count = 2) {
  auto list = std::make_unique<CFormationTemplateArray>();
  list->Add(Template("Line", 8.0f, 0.0f, c2));
  list->Add(Template("Wedge", 8.0f, -6.0f, c2));
  // The names count from 3 while the list counts from 0, so "F3" is index 2. The default count of
  // 2 adds nothing here, and a count of 20 ends with "F20" at index 19.
  for (int i = 3; i <= count; ++i) list->Add(Template("F" + std::to_string(i), 6.0f + float(i), -4.0f, c2));
  return list;
}

// Looks at the top level of the given menu only. The title must match exactly, with its ampersand,
// and the pointer returned still belongs to the menu.
const qor::PopupMenu* Popup(const qor::PopupMenu& menu, const std::string& title) {
  for (int i = 0; i < menu.GetCount(); ++i)
    if (menu.GetItem(i)->popup && menu.GetItem(i)->text == title) return menu.GetSubMenu(i);
  return nullptr;
}

// Searches nested popups depth first. An id on an entry that opens a popup does not count, since
// such an entry is not a command.
bool Holds(const qor::PopupMenu& menu, int id) {
  for (int i = 0; i < menu.GetCount(); ++i) {
    const qor::PopupMenu::Item* item = menu.GetItem(i);
    if (item->id == id && !item->popup) return true;
    if (item->popup && Holds(*item->popup, id)) return true;
  }
  return false;
}

// Each test opens the demo in a fresh document and runs commands by id, with no menu on screen.
// Menu, MapMenu and TreeSelect leave the state that opening a menu or selecting a tree item would
// leave, and the commands read it from the tool state and the document. The fake host records the
// toolbar modes asked for, so a test can check the last one or that none was added.
class ContextTest : public ::testing::Test {
 public:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a scenario
    // that did not open.
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    input.SetDocument(&doc);
    // The application's pointers are set after the open, so that they name the objects of the
    // opened scenario.
    demo.app.database = doc.GetDatabase();
    demo.app.gameMap = doc.GetGameMap();
    demo.app.unitsComponent = doc.GetUnits();
    demo.app.documentServices = &doc;
    // Starts every test from an unmodified document, so that IsModified tells what the test's own
    // commands did.
    doc.SetModifiedFlag(false);
  }
  CQorUnits* Units() { return doc.GetUnits(); }
  CUnit* Unit(const UnitTriple& u) { return Units()->GetUnit(u.unit, u.array, u.side); }
  UnitTriple Find(const std::string& name) {
    const CUnitArray* list = Units()->GetFriendlyUnits();
    // Empty places in the list are skipped but still counted, so the index returned is the unit's
    // real place in the friendly array.
    for (int i = 0; list && i < list->GetSize(); ++i)
      if (list->GetAt(i) && list->GetAt(i)->m_name == name) return {0, 0, i};
    ADD_FAILURE() << "no unit " << name;
    return {};
  }
  // The unit whose menu was opened last.
  UnitTriple Menu(const std::string& name) {
    const UnitTriple u = Find(name);
    tool.contextUnit = u;
    // The name is kept beside the place so that a command can notice when a different unit stands
    // there. ACommandWhoseUnitIsGoneDoesNothing depends on this.
    tool.contextUnitName = name;
    return u;
  }
  CHierarchyPlatoon* Node(const std::string& name) {
    CHierarchyArray* force = Units()->GetHierarchy(0);
    // Platoons are searched before companies, so a name borne by both gives the platoon. A name
    // found in neither fails the test and returns null.
    CHierarchyPlatoon* node = force->FindPlatoon(name);
    if (!node) node = force->FindCompany(name);
    EXPECT_TRUE(node) << name;
    return node;
  }
  // The node whose map menu was opened last.
  CHierarchyPlatoon* MapMenu(const std::string& name) {
    CHierarchyPlatoon* node = Node(name);
    tool.contextNodeName = name;
    tool.contextNodeSide = 0;
    return node;
  }
  // The friendly tree shown with the node selected in it.
  CHierarchyPlatoon* TreeSelect(const std::string& name) {
    CHierarchyArray* force = Units()->GetHierarchy(0);
    // The tree has to be filled before the selection below, which goes through the node's
    // m_treeItem.
    force->FillTree(Units());
    force->GetTree()->SetShown(true);
    Units()->m_treeShown = 1;
    Units()->m_treeSide = 0;
    CHierarchyPlatoon* node = Node(name);
    force->GetTree()->SelectItem(node->m_treeItem);
    return node;
  }
  // The state is asked for anew on each call, so the same check before and after a command shows
  // what the command changed.
  bool Checked(int id) { return commands.State(id).checked; }
  bool Enabled(int id) { return commands.State(id).enabled; }

  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  qor::BuilderToolState tool;
  qor::testing::FakeInputHost host;
  // Members are built in the order they are declared: the input refers to the tool state and the
  // host, and the commands refer to the input, so neither may move above what it uses.
  qor::BuilderInput input{tool, host};
  qor::BuilderContextCommands commands{input};
};

// --- the unit menu ------------------------------------------------------------------------------

TEST_F(ContextTest, StopTogglesTheUnitAndLeavesTheStopToolOnInToolbarSetFour) {
  const UnitTriple u = Menu("A11");
  // The demo's units stand at their Stop; one released from it.
  if (Unit(u)->IsHaltedAtNode()) doc.ToggleUnitOrder(u.unit, u.array, u.side, 0x1);
  // Releasing the unit may itself mark the document as modified, so the flag is cleared again
  // before the command under test.
  doc.SetModifiedFlag(false);
  ASSERT_FALSE(Unit(u)->IsHaltedAtNode());
  EXPECT_TRUE(Enabled(bid::kUnitMenuStop));
  EXPECT_FALSE(Checked(bid::kUnitMenuStop)) << "not halted at a stop node";
  // Switched on only so that the command has another tool to end.
  tool.losFanMode = true;
  ASSERT_TRUE(commands.Run(bid::kUnitMenuStop));
  EXPECT_EQ(tool.orderTools, 0x1);
  EXPECT_FALSE(tool.losFanMode) << "the other tools ended";
  ASSERT_FALSE(host.toolBarModes.empty());
  EXPECT_EQ(host.toolBarModes.back(), 4);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(Checked(bid::kUnitMenuStop)) << "halted now";
}

TEST_F(ContextTest, AnOverlayBeingEditedDisablesTheTogglesButNotThePickingTools) {
  Menu("Badger 1");
  const std::vector<int> toggles = {bid::kUnitMenuStop,
                                    bid::kUnitMenuSprint,
                                    bid::kUnitMenuHoldFire,
                                    bid::kUnitMenuDefilade,
                                    bid::kUnitMenuHideOnContact,
                                    bid::kUnitMenuBypassObstacles,
                                    bid::kUnitMenuEngageOnContact,
                                    bid::kUnitMenuDismountOnContact};
  const std::vector<int> tools = {bid::kUnitMenuMaxRange, bid::kUnitMenuFieldOfFire, bid::kUnitMenuSuppress,
                                  bid::kUnitMenuMarchSpeed};
  // Checked at rest first, so that the refusals below can come only from the overlay being edited.
  for (int id : toggles) EXPECT_TRUE(Enabled(id)) << id << " at rest";
  tool.editingManeuver = true;
  for (int id : toggles) EXPECT_FALSE(Enabled(id)) << id;
  // Run refuses by itself and does not rely on the menu having greyed the item.
  EXPECT_FALSE(commands.Run(bid::kUnitMenuSprint));
  EXPECT_EQ(tool.orderTools, 0);
  for (int id : tools) EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(ContextTest, TheFireControlClipboardCopiesOneUnitsLimitsToAnother) {
  const UnitTriple a = Menu("A11");
  EXPECT_FALSE(Enabled(bid::kUnitMenuFcCopy)) << "no limits to copy";
  EXPECT_FALSE(Enabled(bid::kUnitMenuFcDelete));
  EXPECT_FALSE(Enabled(bid::kUnitMenuFcPaste)) << "nothing copied yet";
  CUnit* b = Unit(Menu("A12"));
  // The pasted values are later compared with this unit's members and not with these arguments, so
  // the test does not depend on how the limits are stored.
  b->SetEngagementLimits(true, 30, true, 400, 1200);
  ASSERT_TRUE(Enabled(bid::kUnitMenuFcCopy));
  ASSERT_TRUE(commands.Run(bid::kUnitMenuFcCopy));
  EXPECT_FALSE(doc.IsModified()) << "a copy changes nothing";

  // The paste goes to the unit whose menu was opened last, so A11's menu has to be opened again
  // after the copy from A12.
  Menu("A11");
  ASSERT_TRUE(Enabled(bid::kUnitMenuFcPaste));
  ASSERT_TRUE(commands.Run(bid::kUnitMenuFcPaste));
  const CUnit* pasted = Unit(a);
  EXPECT_EQ(pasted->m_maxEngageRangeSet, 1);
  EXPECT_EQ(pasted->m_maxEngageRange, b->m_maxEngageRange);
  EXPECT_EQ(pasted->m_fieldOfFireSet, 1);
  EXPECT_EQ(pasted->m_sectorLeft, b->m_sectorLeft);
  EXPECT_EQ(pasted->m_sectorRight, b->m_sectorRight);
  ASSERT_TRUE(commands.Run(bid::kUnitMenuFcDelete));
  EXPECT_EQ(Unit(a)->m_maxEngageRangeSet, 0);
  EXPECT_EQ(Unit(a)->m_fieldOfFireSet, 0);
  // By now the pasted limits have been deleted from A11 as well, and the copy is still there to be
  // pasted again.
  EXPECT_TRUE(Enabled(bid::kUnitMenuFcPaste)) << "the clipboard outlives the paste";
}

TEST_F(ContextTest, MarchSpeedArmsTheToolAndCancelsOnlyTheUnitsOwnSop) {
  const UnitTriple u = Menu("A11");
  ASSERT_EQ(Unit(u)->m_marchSpeedSet, 0);
  ASSERT_TRUE(commands.Run(bid::kUnitMenuMarchSpeed));
  EXPECT_EQ(tool.orderTools, 0x200);
  EXPECT_EQ(host.toolBarModes.back(), 4);
  EXPECT_FALSE(doc.IsModified()) << "nothing to cancel";

  // Set on the unit directly, past the document, so the document stays unmodified until the
  // command cancels the speed.
  Unit(u)->m_marchSpeedSet = 1;
  EXPECT_TRUE(Checked(bid::kUnitMenuMarchSpeed));
  ASSERT_TRUE(commands.Run(bid::kUnitMenuMarchSpeed));
  EXPECT_EQ(Unit(u)->m_marchSpeedSet, 0);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ContextTest, MountOnACarrierWaitsForUnitsUnlessItIsLoadingAlready) {
  const UnitTriple carrier = Menu("Badger 1");
  ASSERT_TRUE(Enabled(bid::kUnitMenuMount));
  ASSERT_TRUE(commands.Run(bid::kUnitMenuMount));
  EXPECT_TRUE(tool.mountMode);
  // The carrier is remembered while the tool waits for the units that are to mount. The item is
  // checked for as long as this carrier is the menu's unit.
  EXPECT_EQ(tool.mountCarrier.unit, carrier.unit);
  EXPECT_TRUE(Checked(bid::kUnitMenuMount));
  EXPECT_FALSE(doc.IsModified());

  // Already loading: the load completes at once.
  auto* cap = static_cast<CUCapPersonnelCarrier*>(
      Unit(carrier)->m_capabilities->FindCapability(qor::vcap::kPersonnelCarrier));
  ASSERT_TRUE(cap);
  // Puts the carrier into the middle of a load by hand, and the next line confirms that the unit
  // reports it.
  cap->m_mounting = 1;
  ASSERT_TRUE(Unit(carrier)->IsMountTransition());
  ASSERT_TRUE(commands.Run(bid::kUnitMenuMount));
  // The mode stays on in both cases. What differs is the carrier, which is now unset, and with it
  // the item loses its check mark.
  EXPECT_TRUE(tool.mountMode);
  EXPECT_FALSE(tool.mountCarrier.IsSet()) << "no units are waited for";
  EXPECT_FALSE(Checked(bid::kUnitMenuMount));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ContextTest, FireMissionChoosesTheMenusGunAndDeployMinesItsLayer) {
  const UnitTriple gun = Menu("Hammer 1");
  ASSERT_TRUE(Enabled(bid::kUnitMenuFireMission));
  ASSERT_TRUE(commands.Run(bid::kUnitMenuFireMission));
  // Both flags are needed: the tool is on and its gun is already chosen, so the user does not have
  // to pick one.
  EXPECT_TRUE(tool.fireMissionMode && tool.fireMissionUnitChosen);
  EXPECT_EQ(tool.fireMissionUnit.unit, gun.unit);
  EXPECT_EQ(host.toolBarModes.back(), 2);
  EXPECT_TRUE(Checked(bid::kUnitMenuFireMission));
  EXPECT_FALSE(Enabled(bid::kUnitMenuDeployMines)) << "a gun lays no mines";

  const UnitTriple layer = Menu("Mine Layer");
  ASSERT_TRUE(commands.Run(bid::kUnitMenuDeployMines));
  // The fire mission begun above was still on, which shows that Deploy Mines ends the earlier tool
  // before starting its own.
  EXPECT_FALSE(tool.fireMissionMode) << "the tools ended";
  EXPECT_TRUE(tool.deployMinesMode);
  EXPECT_EQ(tool.mineLayer.unit, layer.unit);
}

TEST_F(ContextTest, PathEditAndTheLosFanTakeTheMenusUnit) {
  const UnitTriple scout = Menu("Scout Screen");
  ASSERT_TRUE(commands.Run(bid::kUnitMenuPathEdit));
  EXPECT_TRUE(tool.pathEdit);
  EXPECT_EQ(tool.pathUnit.unit, scout.unit);
  // The path being edited belongs either to a unit or to a hierarchy node. An empty name here
  // means the unit, and the company test below shows the other case.
  EXPECT_TRUE(tool.selectedHierarchy.empty()) << "a unit's path";
  ASSERT_TRUE(tool.editedPath);
  EXPECT_EQ(tool.editedPath->GetSize(), doc.GetUnitPath(scout.unit, scout.array, scout.side)->GetSize());
  // Same number of points but a different object, so edits are made to the copy and not directly
  // to the unit's path.
  EXPECT_NE(tool.editedPath.get(), doc.GetUnitPath(scout.unit, scout.array, scout.side)) << "a copy";
  EXPECT_EQ(host.toolBarModes.back(), 1);

  ASSERT_TRUE(commands.Run(bid::kUnitMenuLosFan));
  EXPECT_FALSE(tool.pathEdit);
  EXPECT_TRUE(tool.losFanMode);
  EXPECT_EQ(tool.losUnit.unit, scout.unit);
  EXPECT_EQ(tool.fanY, -99.0f);
}

TEST_F(ContextTest, DetachAndRejoinMoveTheElementOutOfItsPlatoonsOrdersAndBack) {
  const UnitTriple u = Menu("A11");
  ASSERT_TRUE(Enabled(bid::kUnitMenuDetach));
  EXPECT_FALSE(Enabled(bid::kUnitMenuRejoin));
  // A marker for both commands: Detach must leave it on, while Rejoin must switch it off with the
  // other tools.
  tool.losFanMode = true;
  ASSERT_TRUE(commands.Run(bid::kUnitMenuDetach));
  EXPECT_TRUE(tool.losFanMode) << "Detach leaves the tools";
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(Enabled(bid::kUnitMenuRejoin));
  // This changes only the context node. The context unit is still A11, so the Rejoin below acts on
  // the detached element.
  MapMenu("1 Platoon");
  EXPECT_TRUE(commands.State(bid::kMapMenuRecallDetached).enabled);
  ASSERT_TRUE(commands.Run(bid::kUnitMenuRejoin));
  EXPECT_FALSE(tool.losFanMode);
  EXPECT_FALSE(Enabled(bid::kUnitMenuRejoin));
  EXPECT_TRUE(Enabled(bid::kUnitMenuDetach));
  EXPECT_FALSE(commands.State(bid::kMapMenuRecallDetached).enabled) << "nothing detached";
  (void)u;
}

TEST_F(ContextTest, ACommandWhoseUnitIsGoneDoesNothing) {
  const UnitTriple u = Menu("A11");
  // The place still holds a unit, so only the comparison with the name stored by Menu can tell
  // that the menu's unit is gone.
  Unit(u)->m_name = "Renamed";  // another unit stands at that place now
  for (int id : {bid::kUnitMenuStop, bid::kUnitMenuMaxRange, bid::kUnitMenuFcCopy, bid::kUnitMenuDetach})
    EXPECT_FALSE(Enabled(id)) << id;
  tool.losFanMode = true;
  for (int id : {bid::kUnitMenuStop, bid::kUnitMenuPathEdit, bid::kUnitMenuEditUnit, bid::kUnitMenuMount})
    EXPECT_FALSE(commands.Run(id)) << id;
  EXPECT_TRUE(tool.losFanMode);
  EXPECT_EQ(tool.orderTools, 0);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ContextTest, EditVehicleWaitsForTheClockToStandOutsideTheWizard) {
  Menu("A11");
  EXPECT_TRUE(Enabled(bid::kUnitMenuEditVehicle));
  demo.app.GetScenarioClock().Start();
  EXPECT_FALSE(Enabled(bid::kUnitMenuEditVehicle)) << "the clock runs";
  // The clock is stopped again first, so that wizard mode alone accounts for the next refusal.
  demo.app.GetScenarioClock().Stop();
  demo.host.wizard = true;
  EXPECT_FALSE(Enabled(bid::kUnitMenuEditVehicle)) << "wizard mode";
  EXPECT_FALSE(commands.Run(bid::kUnitMenuEditVehicle));
}

TEST_F(ContextTest, TheCapabilitiesItemsCarryTheBuildersIds) {
  // The menu is built straight from the unit given, so no context unit has to be set for this
  // test.
  std::unique_ptr<qor::PopupMenu> layer = input.BuildUnitMenu(*Unit(Find("Mine Layer")));
  EXPECT_TRUE(Holds(*layer, bid::kUnitMenuDeployMines));
  EXPECT_FALSE(Holds(*layer, 33342));
  std::unique_ptr<qor::PopupMenu> carrier = input.BuildUnitMenu(*Unit(Find("Badger 1")));
  EXPECT_TRUE(Holds(*carrier, bid::kUnitMenuMount));
  EXPECT_TRUE(Holds(*carrier, bid::kUnitMenuDismountOnContact));
}

// --- the tree's and the map's platoon menus ----------------------------------------------------

TEST_F(ContextTest, ATreeToggleSwitchesItsToolOnOnlyWhenItIsOff) {
  CHierarchyPlatoon* node = TreeSelect("1 Platoon");
  ASSERT_TRUE(Enabled(bid::kTreeMenuSprint));
  tool.eventBox = true;
  // An empty selection, which the command must replace with the platoon's three units.
  tool.selection = std::make_unique<CTaskOrgArray>();
  tool.selectionFlag = true;
  ASSERT_TRUE(commands.Run(bid::kTreeMenuSprint));
  EXPECT_EQ(tool.orderTools, 0x8);
  EXPECT_FALSE(tool.eventBox) << "switching the tool on ended the others";
  EXPECT_EQ(host.toolBarModes.back(), 4);
  ASSERT_TRUE(tool.selectionFlag && tool.selection);
  EXPECT_EQ(tool.selection->GetSize(), 3) << "the platoon's units";
  EXPECT_TRUE(Checked(bid::kTreeMenuSprint));
  EXPECT_NE(Unit(Find("A11"))->m_sprint, 0);

  // Again while the tool is on: the other state stays.
  tool.eventBox = true;
  // The number of toolbar requests so far. The second run must not add one, because the tool is
  // already on.
  const size_t modes = host.toolBarModes.size();
  ASSERT_TRUE(commands.Run(bid::kTreeMenuSprint));
  EXPECT_TRUE(tool.eventBox);
  // The tool's bit and the units' own flags are separate: the second run takes the sprint off the
  // units while the tool stays on.
  EXPECT_EQ(tool.orderTools, 0x8);
  EXPECT_EQ(host.toolBarModes.size(), modes);
  EXPECT_FALSE(Checked(bid::kTreeMenuSprint));
  EXPECT_EQ(Unit(Find("A11"))->m_sprint, 0);
  (void)node;
}

TEST_F(ContextTest, TheMapMenusTogglesActOnTheContextNode) {
  MapMenu("1 Platoon");
  ASSERT_TRUE(Enabled(bid::kMapMenuHoldFire));
  EXPECT_FALSE(Checked(bid::kMapMenuHoldFire));
  ASSERT_TRUE(commands.Run(bid::kMapMenuHoldFire));
  EXPECT_EQ(tool.orderTools, 0x2);
  EXPECT_TRUE(Checked(bid::kMapMenuHoldFire));
  EXPECT_NE(Unit(Find("A12"))->m_holdFire, 0);
  ASSERT_TRUE(tool.selection);
  EXPECT_EQ(tool.selection->GetSize(), 3);
  EXPECT_TRUE(doc.IsModified());
  // A node gone since the menu opened.
  tool.contextNodeName = "No Such Platoon";
  // The node is looked up by its name each time, so one that has vanished disables the item and
  // makes Run return false without any reopening of the menu.
  EXPECT_FALSE(Enabled(bid::kMapMenuHoldFire));
  EXPECT_FALSE(commands.Run(bid::kMapMenuHoldFire));
}

TEST_F(ContextTest, FormationEntriesCheckTheNodesFormationAndTakeItOffWhenChosenAgain) {
  // The templates are given the platoon's own mask so that they count as formations for this node.
  // Twenty of them reach the last entries tested below.
  Units()->SetFormationTemplates(LineAndWedge(Node("1 Platoon")->m_c2Mask, 20));
  TreeSelect("1 Platoon");
  MapMenu("1 Platoon");
  // An entry's id is the first entry's id plus the index in the node's list, so Wedge at index 1
  // is the first id plus 1 in either menu.
  const int treeWedge = bid::kTreeMenuFormation1 + 1, mapWedge = bid::kMapMenuFormation1 + 1;
  ASSERT_TRUE(Enabled(treeWedge));
  ASSERT_TRUE(commands.Run(treeWedge));
  EXPECT_TRUE(Checked(treeWedge)) << "tree";
  EXPECT_TRUE(Checked(mapWedge)) << "map";
  EXPECT_FALSE(Checked(bid::kTreeMenuFormation1));
  ASSERT_TRUE(tool.selection);
  EXPECT_EQ(tool.selection->GetSize(), 3);

  // Chosen again: the formation is removed.
  ASSERT_TRUE(commands.Run(mapWedge));
  // Chosen through the tree and removed through the map: the formation belongs to the node, so
  // both menus show the same state.
  EXPECT_FALSE(Checked(mapWedge));
  EXPECT_FALSE(Checked(treeWedge));

  // Index 0 is tried on its own because it must count as a real formation and not as none.
  ASSERT_TRUE(commands.Run(bid::kTreeMenuFormation1));
  EXPECT_TRUE(Checked(bid::kTreeMenuFormation1)) << "Line is index 0";
  // The 17th to 20th entries are indexes 16 to 19.
  for (int n = 17; n <= 20; ++n) {
    ASSERT_TRUE(commands.Run(bid::kMapMenuFormation1 + n - 1)) << n;
    int checked = 0;
    // The document is asked with the same zero-based index, n = 17 being 16, so that the menu's id
    // arithmetic is checked against the node itself.
    doc.GetNodeFormationCheckState(n - 1, Node("1 Platoon"), &checked);
    EXPECT_EQ(checked, 1) << n;
    EXPECT_TRUE(Checked(bid::kTreeMenuFormation1 + n - 1)) << n;
  }
}

TEST_F(ContextTest, AFormationEntryPastTheNodesListDoesNothing) {
  Units()->SetFormationTemplates(LineAndWedge(Node("1 Platoon")->m_c2Mask));
  TreeSelect("1 Platoon");
  MapMenu("1 Platoon");
  tool.eventBox = true;
  // The list holds only Line and Wedge, indexes 0 and 1. Offset 2 is the first past its end and
  // offset 5 lies well beyond it.
  for (int id : {bid::kTreeMenuFormation1 + 2, bid::kMapMenuFormation1 + 5}) {
    EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(commands.Run(id)) << id;
  }
  EXPECT_TRUE(tool.eventBox) << "no tool ended";
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ContextTest, TheAreaFormationsAreListedOnlyForForcesThatTakeThem) {
  Units()->SetFormationTemplates(LineAndWedge(Node("1 Platoon")->m_c2Mask));
  CHierarchyPlatoon* node = Node("1 Platoon");
  // The rows below assume a platoon with a leader, so a demo without one fails here and not in the
  // comparisons.
  ASSERT_NE(node->m_hasLeader, 0);
  struct Row {
    int flags;
    bool sbf, area;
  };
  // Bit 0x1 brings the SBF entry and bit 0x2 the position area. 0x43 is 0x40 + 0x2 + 0x1 and so
  // brings both, while 0x10 holds neither bit and brings none.
  for (const Row& r : {Row{0, false, false}, Row{0x1, true, false}, Row{0x2, false, true},
                       Row{0x43, true, true}, Row{0x10, false, false}}) {
    node->m_bosFlags = r.flags;
    // The menus are built again for every row because their entries are chosen from the flags at
    // the moment of building.
    std::unique_ptr<qor::PopupMenu> tree = qor::BuilderContextCommands::BuildTreeMenu(*node, Units());
    std::unique_ptr<qor::PopupMenu> map = qor::BuilderContextCommands::BuildMapMenu(*node, Units());
    // The built menu wraps its commands in one popup, so the Formation list is looked up inside
    // its first submenu.
    const qor::PopupMenu* treeList = Popup(*tree->GetSubMenu(0), "&Formation");
    const qor::PopupMenu* mapList = Popup(*map->GetSubMenu(0), "&Formation");
    ASSERT_TRUE(treeList && mapList);
    EXPECT_EQ(Holds(*treeList, bid::kTreeMenuSbfDefense), r.sbf) << r.flags;
    EXPECT_EQ(Holds(*treeList, bid::kTreeMenuPositionArea), r.area) << r.flags;
    EXPECT_EQ(Holds(*mapList, bid::kMapMenuSbfDefense), r.sbf) << r.flags;
    EXPECT_EQ(Holds(*mapList, bid::kMapMenuPositionArea), r.area) << r.flags;
    EXPECT_EQ(treeList->GetItem(0)->id, bid::kTreeMenuFormationNone);
    EXPECT_TRUE(Holds(*treeList, bid::kTreeMenuFormation1 + 1));
    EXPECT_TRUE(Holds(*mapList, bid::kMapMenuFormation1 + 1));
  }
}

TEST_F(ContextTest, MissionEntriesGiveTheirPositionAndTacSopFollowsTheirRule) {
  CUnitOrderArray* sop = Units()->GetOrderSOPList();
  ASSERT_TRUE(sop && sop->GetSize() > 0);
  // Enough orders for a ninth entry: copies of the demo's first.
  // One that asks for no map input, so that it is given at once.
  CUOrdAIOrder* first = nullptr;
  for (int i = 0; i < sop->GetSize() && !first; ++i)
    if (auto* o = dynamic_cast<CUOrdAIOrder*>(sop->GetAt(i))) {
      std::vector<std::string> mouse;
      o->ListMouseInputData(&mouse);
      if (mouse.empty()) first = o;
    }
  // The copies below are made from this order, so a demo without a suitable one has to stop the
  // test here.
  ASSERT_TRUE(first);
  for (int i = 0; i < 10; ++i) {
    auto copy = std::make_unique<CUOrdAIOrder>(*first);
    copy->m_orderName = "Order " + std::to_string(i);
    sop->Add(std::move(copy));
  }
  TreeSelect("1 Platoon");
  MapMenu("1 Platoon");
  for (int i = 0; i < bid::kContextListSize; ++i) {
    EXPECT_EQ(Enabled(bid::kTreeMenuTacSop1 + i), Enabled(bid::kTreeMenuMission1 + i)) << i;
    EXPECT_EQ(Enabled(bid::kMapMenuTacSop1 + i), Enabled(bid::kMapMenuMission1 + i)) << i;
  }
  // The demo's two orders and the ten copies fill indexes 0 to 11, so offset 8 lies inside the
  // list and offset 12 is the first past its end.
  EXPECT_TRUE(Enabled(bid::kTreeMenuMission1 + 8));
  EXPECT_FALSE(Enabled(bid::kTreeMenuMission1 + 12)) << "past the node's list";
  ASSERT_TRUE(commands.Run(bid::kTreeMenuMission1 + 8));
  // The ninth entry names index 8 of the node's list: "Order 6", after the
  // demo's two; it waits for its placement on the map.
  ASSERT_FALSE(demo.app.aiOrderSheets.empty());
  EXPECT_EQ(demo.app.aiOrderSheets.back().order->m_orderName, "Order 6");
  EXPECT_TRUE(doc.IsAIOrderBeingPlaced());
  // Giving a mission must not turn into a standing TacSop: the entries are enabled as before, and
  // none is checked in either menu.
  for (int i = 0; i < bid::kContextListSize; ++i) {
    EXPECT_EQ(Enabled(bid::kTreeMenuTacSop1 + i), Enabled(bid::kTreeMenuMission1 + i)) << i;
    EXPECT_FALSE(Checked(bid::kTreeMenuTacSop1 + i)) << i;
    EXPECT_FALSE(Checked(bid::kMapMenuTacSop1 + i)) << i;
  }
}

TEST_F(ContextTest, SuppressOnAPlatoonWithoutUnitsDoesNothing) {
  CHierarchyPlatoon* company = Node("A Company");
  auto empty = std::make_unique<CHierarchyPlatoon>();
  empty->m_name = "Empty Platoon";
  empty->m_side = 0;
  // The platoon has to join the company before TreeSelect, which fills the tree from the hierarchy
  // and then selects the platoon's item in it.
  company->AddChild(std::move(empty));
  TreeSelect("Empty Platoon");
  MapMenu("Empty Platoon");
  EXPECT_FALSE(commands.Run(bid::kTreeMenuSuppress));
  EXPECT_FALSE(commands.Run(bid::kMapMenuSuppress));
  // The tool must not be armed when there is no unit to fire, and the same command on a platoon
  // with units arms it below.
  EXPECT_FALSE(tool.suppressTool);

  MapMenu("1 Platoon");
  ASSERT_TRUE(commands.Run(bid::kMapMenuSuppress));
  EXPECT_TRUE(tool.suppressTool);
  ASSERT_TRUE(tool.selection);
  EXPECT_GE(tool.selection->GetSize(), 3);
}

TEST_F(ContextTest, PathEditOnACompanyEditsTheCompanysOwnPathAsAHierarchyPath) {
  CHierarchyPlatoon* company = MapMenu("A Company");
  ASSERT_TRUE(commands.Run(bid::kMapMenuPathEdit));
  EXPECT_TRUE(tool.pathEdit);
  // A company's path has no unit behind it, so the unit index is -99 and selectedHierarchy names
  // the owner.
  EXPECT_EQ(tool.pathUnit.unit, -99);
  EXPECT_EQ(tool.selectedHierarchy, "A Company");
  ASSERT_TRUE(tool.editedPath);
  EXPECT_EQ(tool.editedPath->GetSize(), company->m_path->GetSize());
  EXPECT_NE(tool.editedPath.get(), company->m_path.get());
  EXPECT_EQ(host.toolBarModes.back(), 1);
}

TEST_F(ContextTest, AddingLevelsFollowsTheTreeAndTheSelection) {
  EXPECT_FALSE(Enabled(bid::kTreeMenuAddPlatoon)) << "no tree shown";
  TreeSelect("1 Platoon");
  EXPECT_TRUE(Enabled(bid::kTreeMenuAddPlatoon));
  EXPECT_TRUE(Enabled(bid::kTreeMenuAddCompany));
  EXPECT_FALSE(Enabled(bid::kTreeMenuAddElement)) << "no selection in the view";
  // The selection is empty, yet the item becomes enabled: it asks whether there is a selection,
  // not how many units it holds.
  tool.selection = std::make_unique<CTaskOrgArray>();
  tool.selectionFlag = true;
  EXPECT_TRUE(Enabled(bid::kTreeMenuAddElementAtNode));
  // Wizard mode blocks adding elements but not adding platoons, even with the tree shown and a
  // selection present.
  demo.host.wizard = true;
  EXPECT_FALSE(Enabled(bid::kTreeMenuAddElementAtNode));
  EXPECT_TRUE(Enabled(bid::kTreeMenuAddPlatoonAtNode));
}

}  // namespace
