// The platoon and company menus: the hierarchy tree's (acting on the tree's
// selected item) and the map's (acting on the node the menu was opened
// for). Order and SOP toggles, Suppress, the Formation, Mission and TACSOP
// lists, adding levels, Path Edit and Recall Detached. A changed node's
// units become the view's selection, so that the map shows what changed.
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_context_commands.h"
#include "builder/view/builder_input.h"
#include "model/forces/family_commands.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"

namespace qor {

namespace {

// Works out whether a platoon or company command is enabled and checked, and carries it out. Each
// run method first asks its state method and stops if the command is disabled. For orders,
// formations, missions and TACSOPs it then collects the affected units in a task organisation
// list, mostly by having the document change the node, and passes that list to ShowNodeUnits,
// which selects and redraws. Adding levels, Path Edit and Recall Detached finish on their own. The
// tree methods let the document find the node; the map methods pass it in from ContextNode.
constexpr int kSuppressBit = 0x10000;
// The index that means no formation or mission. It comes from a None entry, and the run methods
// also put it in place of a formation that is already set.
constexpr int kIndexNone = kFamilyIndexNone;

// Ties a menu id to the order bit used both in the document's calls and in the tool state's
// orderTools.
struct Toggle {
  int id, bit;
};
// Each row has a single bit of its own, and kMapToggles gives the same command the same bit. The
// rows follow the menu, not the bits: Bypass Obstacles (0x1000) stands before Engage On Contact
// (0x800).
constexpr Toggle kTreeToggles[] = {
    {bid::kTreeMenuStop, 0x1},
    {bid::kTreeMenuSprint, 0x8},
    {bid::kTreeMenuHoldFire, 0x2},
    {bid::kTreeMenuDefilade, 0x4},
    {bid::kTreeMenuSmoke, 0x20},
    {bid::kTreeMenuRadiate, 0x40},
    {bid::kTreeMenuMarchSpeed, 0x200},
    {bid::kTreeMenuHideOnContact, 0x400},
    {bid::kTreeMenuBypassObstacles, 0x1000},
    {bid::kTreeMenuEngageOnContact, 0x800},
    {bid::kTreeMenuDismountOnContact, 0x2000},
    {bid::kTreeMenuDoNotEmplace, 0x4000},
};
constexpr Toggle kMapToggles[] = {
    {bid::kMapMenuStop, 0x1},
    {bid::kMapMenuSprint, 0x8},
    {bid::kMapMenuHoldFire, 0x2},
    {bid::kMapMenuDefilade, 0x4},
    {bid::kMapMenuSmoke, 0x20},
    {bid::kMapMenuRadiate, 0x40},
    {bid::kMapMenuMarchSpeed, 0x200},
    {bid::kMapMenuHideOnContact, 0x400},
    {bid::kMapMenuBypassObstacles, 0x1000},
    {bid::kMapMenuEngageOnContact, 0x800},
    {bid::kMapMenuDismountOnContact, 0x2000},
    {bid::kMapMenuDoNotEmplace, 0x4000},
};

// Zero means that the id is no toggle, which lets callers look up and test in one condition. No
// row may therefore have bit 0. With the tree's table, kTreeMenuSprint gives 0x8 and
// kTreeMenuSuppress, which has no row, gives 0.
template <size_t N>
int BitOf(const Toggle (&table)[N], int id) {
  for (const Toggle& t : table)
    if (t.id == id) return t.bit;
  return 0;
}

// The builder's Formation, Mission and TACSOP lists: the tree's and the
// map's.
const std::vector<FamilyIds>& BuilderFamilies() {
  // The flag after the family is false for the tree and true for the map, and Decode filters on
  // it. After it come the first id of the numbered run and the None id, with zeros where a family
  // has no such entry: TACSOP has no None, and only Formation has the last two.
  static const std::vector<FamilyIds> families = {
      {MenuFamily::kFormation, false, bid::kTreeMenuFormation1, bid::kTreeMenuFormationNone,
       bid::kTreeMenuPositionArea, bid::kTreeMenuSbfDefense},
      {MenuFamily::kMission, false, bid::kTreeMenuMission1, bid::kTreeMenuMissionNone, 0, 0},
      {MenuFamily::kTacSop, false, bid::kTreeMenuTacSop1, 0, 0, 0},
      {MenuFamily::kFormation, true, bid::kMapMenuFormation1, bid::kMapMenuFormationNone,
       bid::kMapMenuPositionArea, bid::kMapMenuSbfDefense},
      {MenuFamily::kMission, true, bid::kMapMenuMission1, bid::kMapMenuMissionNone, 0, 0},
      {MenuFamily::kTacSop, true, bid::kMapMenuTacSop1, 0, 0, 0},
  };
  return families;
}

// A list entry of the tree's (`marker` false) or the map's menu.
struct Entry {
  MenuFamily family = MenuFamily::kNone;
  int value = 0;
};
// An id of the other menu decodes to kNone, just like an id of no list, so a tree command cannot
// be taken for a map one. For example, kMapMenuMission1 with marker false gives an empty Entry.
Entry Decode(bool marker, int id) {
  const FamilyCommand f = DecodeFamilyCommand(id, BuilderFamilies());
  if (f.family == MenuFamily::kNone || f.marker != marker) return {};
  return {f.family, f.index};
}

// How many entries the node's Formation or Mission list holds; a stale id
// past them does nothing.
int ListLength(MenuFamily family, CHierarchyPlatoon* node, CQorUnits* units) {
  // Without a node or units the length is 0, so PastTheList rejects every numbered entry and the
  // command shows as disabled.
  if (!node || !units) return 0;
  std::vector<std::string> names;
  // The names are listed afresh on each call, so the length follows the node as it is now and not
  // as it was when the menu opened. Formations are filtered by unit size and m_c2Mask; the order
  // names are filtered by m_bosFlags as well.
  if (family == MenuFamily::kFormation) {
    const CFormationTemplateArray* templates = units->GetFormationTemplates();
    if (templates) templates->ListNames(node->GetUnitSize(), &names, node->m_c2Mask, false);
  } else if (const CUnitOrderArray* sop = units->GetOrderSOPList()) {
    sop->ListAIOrderNames(&names, node->m_c2Mask, node->GetUnitSize(), node->m_bosFlags);
  }
  return static_cast<int>(names.size());
}

// Indexes count from 0: with three names, 0 to 2 are in the list and 3 is past it. A negative
// value is not a list position and is never rejected here. TACSOP entries are measured against the
// same order names as Mission.
bool PastTheList(const Entry& e, CHierarchyPlatoon* node, CQorUnits* units) {
  return e.value >= 0 &&
         e.value >=
             ListLength(e.family == MenuFamily::kTacSop ? MenuFamily::kMission : e.family, node, units);
}

// Without a builder object the answer is false, so Add Element is not blocked on that account.
bool WizardMode() { return Builder() && Builder()->IsWizardMode(); }

// The node's own entry leads the list; a list without units has nothing
// to suppress with.
bool HasUnitEntry(const CTaskOrgArray& list) {
  // An empty list, or one that holds only null and hierarchy entries, counts as having no units.
  for (int i = 0; i < list.GetSize(); ++i)
    if (list.GetAt(i) && !list.GetAt(i)->IsHierarchyKind()) return true;
  return false;
}

// The side is set before the list is filled or handed to the document. The caller owns the list
// until it moves it into ShowNodeUnits.
std::unique_ptr<CTaskOrgArray> NewList(int side) {
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = side;
  return list;
}

}  // namespace

// --- shared steps ------------------------------------------------------------------------------

bool BuilderContextCommands::IsOrderToolOn(int bit) const {
  // Suppress has a flag of its own and is not kept in orderTools. For the other orders one bit is
  // tested: with orderTools at 0x9, both 0x1 and 0x8 are on and 0x2 is off.
  const BuilderToolState& t = m_input.Tool();
  return bit == kSuppressBit ? t.suppressTool : (t.orderTools & bit) != 0;
}

// The tools are ended first, so that the one switched on next is not ended along with them. The
// bit is assigned and not added, which leaves this order as the only one in orderTools; Suppress
// also starts with no unit chosen.
void BuilderContextCommands::SwitchOrderToolOn(int bit) {
  BuilderToolState& t = m_input.Tool();
  m_input.CancelToolModes(false);
  if (bit == kSuppressBit) {
    t.suppressTool = true;
    t.suppressUnit = {};
  } else {
    t.orderTools = bit;
  }
  m_input.Host().SetToolBarMode(4);
  m_input.ClearSelection();
}

void BuilderContextCommands::ShowNodeUnits(CHierarchyPlatoon* node, std::unique_ptr<CTaskOrgArray> list,
                                           int toolBit) {
  // A toggle while its tool is on keeps the tool and whatever else is set.
  if (toolBit && !IsOrderToolOn(toolBit)) SwitchOrderToolOn(toolBit);
  // Cleared here as well because SwitchOrderToolOn may not have run: toolBit is 0 for formations,
  // missions and TACSOPs, and a tool that is already on is left alone. The list is then moved into
  // the selection, so the caller no longer has it.
  m_input.ClearSelection();
  int mode = 0;
  m_input.SelectTaskOrg(node, std::move(list), &mode, false, true);
  m_input.Host().RefreshView();
}

// --- the tree's menus ----------------------------------------------------------------------------

ContextCommandState BuilderContextCommands::TreeState(int id) const {
  CQorsmithDoc* doc = Doc();
  CQorUnits* units = Units();
  if (!doc) return {};
  const bool treeShown = units && units->m_treeShown;
  const BuilderToolState& t = m_input.Tool();
  // Both are needed: the flag may be set without a list, and RunTreeCommand passes the list on
  // only when the flag is set.
  const bool hasSelection = t.selectionFlag && t.selection;
  switch (id) {
    // An element is added from the selected units, so these two need a selection and are off in
    // wizard mode. A platoon or company needs only the tree to be shown, and its selection
    // argument may be null.
    case bid::kTreeMenuAddElement:
    case bid::kTreeMenuAddElementAtNode: return {hasSelection && !WizardMode() && treeShown, false};
    case bid::kTreeMenuAddPlatoon:
    case bid::kTreeMenuAddCompany:
    case bid::kTreeMenuAddPlatoonAtNode: return {treeShown, false};
    default: break;
  }
  int checked = 0;
  if (const int bit = BitOf(kTreeToggles, id)) {
    const bool enabled = doc->GetSelectionSopFlags(bit, &checked) != 0;
    return {enabled, checked != 0};
  }
  if (id == bid::kTreeMenuSuppress) {
    const bool enabled = doc->GetSelectionSopFlags(kSuppressBit, &checked) != 0;
    return {enabled, checked != 0};
  }
  const Entry e = Decode(false, id);
  // Checked before the document is asked, so that an index the node's list no longer reaches is
  // never passed to it.
  if (e.family != MenuFamily::kNone && PastTheList(e, doc->GetHierarchyPlatoonForNode(), units)) return {};
  switch (e.family) {
    case MenuFamily::kFormation: {
      const bool enabled = doc->GetFormationCheckState(e.value, &checked) != 0;
      return {enabled, checked != 0};
    }
    case MenuFamily::kMission: {
      const bool enabled = doc->GetMissionCheckState(e.value, &checked) != 0;
      return {enabled, checked != 0};
    }
    // TACSOP entries borrow the mission query for their enabled state. The check result is
    // dropped, in line with IsCheckable.
    case MenuFamily::kTacSop: return {doc->GetMissionCheckState(e.value, &checked) != 0, false};
    default: return {};
  }
}

bool BuilderContextCommands::RunTreeCommand(int id) {
  if (!TreeState(id).enabled) return false;
  CQorsmithDoc* doc = Doc();
  const BuilderToolState& t = m_input.Tool();
  const CTaskOrgArray* selection = t.selectionFlag ? t.selection.get() : nullptr;
  switch (id) {
    // Adding levels ends no tool; the document redraws what it changed.
    case bid::kTreeMenuAddElement: return doc->AddHierarchyLevel(1, selection);
    case bid::kTreeMenuAddPlatoon: return doc->AddHierarchyLevel(2, selection);
    case bid::kTreeMenuAddCompany: return doc->AddHierarchyLevel(4, selection);
    case bid::kTreeMenuAddElementAtNode: return doc->AddHierarchyLevelAtNode(1, selection);
    case bid::kTreeMenuAddPlatoonAtNode: return doc->AddHierarchyLevelAtNode(2, selection);
    default: break;
  }
  if (const int bit = BitOf(kTreeToggles, id)) {
    std::unique_ptr<CTaskOrgArray> list = std::make_unique<CTaskOrgArray>();
    CHierarchyPlatoon* node = nullptr;
    // The document is given the address of the owning pointer and may empty or replace the list,
    // hence the second test. It also reports through node which platoon or company it changed.
    if (!doc->ToggleHierarchyOrder(&node, bit, &list) || !list) return false;
    ShowNodeUnits(node, std::move(list), bit);
    return true;
  }
  // No order is changed on this path. The node's units are gathered and become the selection with
  // the Suppress tool on; with no unit among them the command stops before any tool is touched.
  if (id == bid::kTreeMenuSuppress) {
    CHierarchyPlatoon* node = doc->GetHierarchyPlatoonForNode();
    if (!node) return false;
    std::unique_ptr<CTaskOrgArray> list = NewList(node->m_side);
    node->AddToTaskOrg(list.get(), true, false, false);
    if (!HasUnitEntry(*list)) return false;
    ShowNodeUnits(node, std::move(list), kSuppressBit);
    return true;
  }
  const Entry e = Decode(false, id);
  if (e.family == MenuFamily::kNone) return false;
  int value = e.value;
  // Mission None alone leaves the tools as they are.
  if (!(e.family == MenuFamily::kMission && value == kIndexNone)) m_input.CancelToolModes(false);
  if (e.family == MenuFamily::kFormation && value != kIndexNone) {
    // Choosing the node's own formation again takes it off.
    int checked = 0;
    // This has to be asked before the formation is applied, while the answer still describes the
    // old state. If the node has formation 2 and 2 is chosen, checked comes back set and value
    // becomes kIndexNone; choosing 3 leaves value at 3.
    if (doc->GetFormationCheckState(value, &checked) && checked) value = kIndexNone;
  }
  auto list = std::make_unique<CTaskOrgArray>();
  CHierarchyPlatoon* node = nullptr;
  int done = 0;
  switch (e.family) {
    case MenuFamily::kFormation: done = doc->ApplyFormationToSelection(&node, value, list.get()); break;
    case MenuFamily::kMission: done = doc->ApplyMissionToSelection(&node, value, list.get()); break;
    default: done = doc->ApplyTacSopToSelection(&node, value, list.get()); break;
  }
  // On failure the selection is left as it was, but tools ended above stay ended.
  if (!done) return false;
  ShowNodeUnits(node, std::move(list), 0);
  return true;
}

// --- the map's menus of a platoon or company -----------------------------------------------

ContextCommandState BuilderContextCommands::MapState(int id) const {
  CQorsmithDoc* doc = Doc();
  CHierarchyPlatoon* node = doc ? m_input.ContextNode() : nullptr;
  // Answered before the node is looked at, so Path Edit shows as enabled even when there is no
  // node. RunMapCommand tests for the node and its path itself.
  if (id == bid::kMapMenuPathEdit) return {true, false};
  if (!node) return {};
  int checked = 0;
  // Suppress is given its bit here so that it shares the query with the toggles. RunMapCommand has
  // to keep the two apart, because running Suppress does not toggle an order.
  if (const int bit = id == bid::kMapMenuSuppress ? kSuppressBit : BitOf(kMapToggles, id)) {
    const bool enabled = doc->GetPlatoonSopFlags(bit, node, &checked) != 0;
    return {enabled, checked != 0};
  }
  if (id == bid::kMapMenuRecallDetached) return {Units() && CQorUnits::HasDetachedUnits(node) != 0, false};
  const Entry e = Decode(true, id);
  if (e.family != MenuFamily::kNone && PastTheList(e, node, Units())) return {};
  switch (e.family) {
    case MenuFamily::kFormation: {
      const bool enabled = doc->GetNodeFormationCheckState(e.value, node, &checked) != 0;
      return {enabled, checked != 0};
    }
    case MenuFamily::kMission: {
      const bool enabled = doc->GetNodeMissionCheckState(e.value, node, &checked) != 0;
      return {enabled, checked != 0};
    }
    case MenuFamily::kTacSop: return {doc->GetNodeMissionCheckState(e.value, node, &checked) != 0, false};
    default: return {};
  }
}

bool BuilderContextCommands::RunMapCommand(int id) {
  if (!MapState(id).enabled) return false;
  CQorsmithDoc* doc = Doc();
  CHierarchyPlatoon* node = doc ? m_input.ContextNode() : nullptr;
  if (!node) return false;
  BuilderToolState& t = m_input.Tool();
  if (id == bid::kMapMenuPathEdit) {
    // A node without a path has nothing to edit.
    const CNodeArray* path = doc->FindNodePlatoon(node->m_name);
    if (!path) return false;
    // Name and side are copied before the tools end, and the node is not read again after that.
    const std::string name = node->m_name;
    const int side = node->m_side;
    m_input.CancelToolModes(false);
    t.pathEdit = true;
    t.pathUnit = {side, 0, -99};  // a hierarchy path
    t.selectedHierarchy = name;
    // The editor gets its own copy of the path, so changes made there do not reach the document's
    // node array directly.
    t.editedPath = std::make_unique<CNodeArray>(*path);
    m_input.Host().SetToolBarMode(1);
    m_input.Host().RefreshView();
    return true;
  }
  if (id == bid::kMapMenuRecallDetached) {
    m_input.CancelToolModes(false);
    m_input.ClearSelection();
    // The view is redrawn only when the document reports a recall. The command still returns true
    // otherwise, since the tools and the selection have already been cleared.
    if (doc->RecallDetachedOfNode(node)) m_input.Host().RefreshView();
    return true;
  }
  if (id == bid::kMapMenuSuppress) {
    std::unique_ptr<CTaskOrgArray> list = NewList(node->m_side);
    node->AddToTaskOrg(list.get(), true, false, false);
    if (!HasUnitEntry(*list)) return false;
    ShowNodeUnits(node, std::move(list), kSuppressBit);
    return true;
  }
  if (const int bit = BitOf(kMapToggles, id)) {
    std::unique_ptr<CTaskOrgArray> list = NewList(node->m_side);
    // Unlike the tree's toggle, the document fills a list that stays with this method, and the
    // node is passed in, so only the return value needs testing.
    if (!doc->ToggleNodeOrder(bit, list.get(), node)) return false;
    ShowNodeUnits(node, std::move(list), bit);
    return true;
  }
  const Entry e = Decode(true, id);
  if (e.family == MenuFamily::kNone) return false;
  int value = e.value;
  if (!(e.family == MenuFamily::kMission && value == kIndexNone)) m_input.CancelToolModes(false);
  if (e.family == MenuFamily::kFormation && value != kIndexNone) {
    int checked = 0;
    if (doc->GetNodeFormationCheckState(value, node, &checked) && checked) value = kIndexNone;
  }
  // The tools' end may not drop the node: look it up again.
  node = m_input.ContextNode();
  // If the node is gone by now the command ends here, before its side is read for the new list.
  if (!node) return false;
  std::unique_ptr<CTaskOrgArray> list = NewList(node->m_side);
  int done = 0;
  // Entries of no family have already returned, so the default case is reached only for TACSOP.
  switch (e.family) {
    case MenuFamily::kFormation: done = doc->ApplyFormationToNodePlatoon(value, list.get(), node); break;
    case MenuFamily::kMission: done = doc->ApplyMissionToNodePlatoon(value, list.get(), node); break;
    default: done = doc->ApplyTacSopToNodePlatoon(value, list.get(), node); break;
  }
  if (!done) return false;
  // Toolbit 0 switches no order tool on: the changed units are only selected and shown.
  ShowNodeUnits(node, std::move(list), 0);
  return true;
}

}  // namespace qor
