// The commands of the hierarchy tree's menus and of a platoon or company
// marker's map menu: information sheet, path edit, the order and standing
// order toggles, Suppress, Recall Detached, and the formation, mission and
// TACSOP families; and Esc.
#include <memory>

#include "game/view/context_menus.h"
#include "game/view/qor_view.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/forces/ui/hierarchy_info_sheet.h"
#include "model/forces/ui/info_windows.h"
#include "model/forces/ui/unit_info_windows.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"

namespace {

using State = qor::CommandTable::State;

// Gives null both for a null document and for one whose units are not present, so a caller needs
// only one test. GetUnits is reached only after IsPresent has said yes.
CQorUnits* UnitsOf(CQorDoc* doc) {
  return doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
}

CQorDatabase* DatabaseOf(CQorDoc* doc) {
  return doc && doc->IsPresent(CQorDoc::kDatabase) ? doc->GetDatabase() : nullptr;
}

}  // namespace

// Looks the node up again at each call, against the document's current units, instead of keeping a
// pointer from the moment the menu opened. The result can be null, so test it before use.
CHierarchyPlatoon* CQorView::ContextNode() const {
  return m_context.contextNode.Resolve(UnitsOf(GetDocument()));
}

// --- formation, mission and TACSOP families ----------------------------------------------------

namespace qor {

// One formation, mission or TACSOP item of the tree's or a marker's menu.
bool RunFamilyCommand(CQorView& view, const FamilyCommand& f) {
  CQorDoc* doc = view.GetDocument();
  // For a marker's item the node is an input, resolved below. For a tree item it stays null until
  // the ApplyXxxToSelection call fills it through its address.
  CHierarchyPlatoon* node = nullptr;
  if (f.marker) {
    node = view.ContextNode();
    if (!node) return false;
  }
  if (!doc) return false;
  int index = f.index;
  // Taken before index can change below. A formation that is switched off by choosing it again
  // therefore still ends the tool modes, while the None item itself does not.
  const bool none = index == ctx::kIndexNone;
  // None leaves a running mode alone; every other item ends the modes.
  if (!none) view.CancelToolModes();
  if (f.family == MenuFamily::kFormation && !none) {
    // Choosing the formation the node already has cancels it.
    int ticked = 0;
    const int enabled = f.marker ? doc->GetNodeFormationCheckState(index, node, &ticked)
                                 : doc->GetFormationCheckState(index, &ticked);
    // With formation 3 ticked, choosing 3 again turns index into kIndexNone, and the apply call
    // below then removes the formation. A disabled item keeps its index even if ticked.
    if (enabled && ticked) index = ctx::kIndexNone;
  }
  // The apply call fills this list with the units it concerns, and the list then becomes the new
  // selection. Until that hand-over it is owned here, so an early return frees it.
  auto list = std::make_unique<CTaskOrgArray>();
  int done = 0;
  switch (f.family) {
    case MenuFamily::kFormation:
      done = f.marker ? doc->ApplyFormationToNodePlatoon(index, list.get(), node)
                      : doc->ApplyFormationToSelection(&node, index, list.get());
      break;
    case MenuFamily::kMission:
      done = f.marker ? doc->ApplyMissionToNodePlatoon(index, list.get(), node)
                      : doc->ApplyMissionToSelection(&node, index, list.get());
      break;
    case MenuFamily::kTacSop:
      done = f.marker ? doc->ApplyTacSopToNodePlatoon(index, list.get(), node)
                      : doc->ApplyTacSopToSelection(&node, index, list.get());
      break;
    case MenuFamily::kNone: return false;
  }
  // A refused command leaves the selection alone, but the tool modes may already have ended above.
  if (!done) return false;
  view.ClearSelection();
  int modeBit = 0;
  // Ownership of the list passes to the view here, so it must not be read afterwards. The
  // selection was cleared first so that the old one does not linger beside the new.
  view.SelectTaskOrg(node, std::move(list), &modeBit, false, true);
  if (f.family == MenuFamily::kFormation) view.PlayPickSound();
  view.RefreshView(false);
  return true;
}

// Answers for the menu without changing anything: a marker's item asks about its own node, a tree
// item about the tree's selection. A missing document or marker node gives a disabled, unticked
// item.
State FamilyCommandState(CQorView& view, const FamilyCommand& f) {
  CQorDoc* doc = view.GetDocument();
  if (!doc) return {false, false};
  CHierarchyPlatoon* node = nullptr;
  if (f.marker) {
    node = view.ContextNode();
    if (!node) return {false, false};
  }
  int ticked = 0;
  int enabled = 0;
  switch (f.family) {
    case MenuFamily::kFormation:
      enabled = f.marker ? doc->GetNodeFormationCheckState(f.index, node, &ticked)
                         : doc->GetFormationCheckState(f.index, &ticked);
      return {enabled != 0, ticked != 0};
    case MenuFamily::kMission:
      enabled = f.marker ? doc->GetNodeMissionCheckState(f.index, node, &ticked)
                         : doc->GetMissionCheckState(f.index, &ticked);
      return {enabled != 0, ticked != 0};
    case MenuFamily::kTacSop:
      // Enabled as the mission at that position would be; never ticked.
      enabled = f.marker ? doc->GetNodeMissionCheckState(f.index, node, &ticked)
                         : doc->GetMissionCheckState(f.index, &ticked);
      return {enabled != 0, false};
    case MenuFamily::kNone: break;
  }
  return {false, false};
}

// --- order and standing-order toggles ---------------------------------------------------------

namespace {

// The node's units become the selection without handing them to the mode.
void SelectNodeUnits(CQorView& view, CHierarchyPlatoon* node, std::unique_ptr<CTaskOrgArray> list) {
  view.ClearSelection();
  int modeBit = 0;
  view.SelectTaskOrg(node, std::move(list), &modeBit, false, true);
  view.PlayPickSound();
  view.RefreshView(false);
}

// The order pick mode of the bit on, unless it is on already.
void EnsureOrderPickMode(CQorView& view, int bit) {
  // Starting it ends the other modes, clears the selection and shows the
  // order pick buttons.
  if (!view.IsOrderPickModeOn(bit)) view.StartOrderPickMode(bit);
}

}  // namespace

// The document switches the order first, and only a success touches the view. A refusal thus
// leaves both the running mode and the selection as they were.
bool RunTreeToggle(CQorView& view, int bit) {
  CQorDoc* doc = view.GetDocument();
  if (!doc) return false;
  // The document hands a fresh list of the node's units; a locked node
  // leaves it null.
  std::unique_ptr<CTaskOrgArray> list;
  CHierarchyPlatoon* node = nullptr;
  if (!doc->ToggleSelectionSop(&node, bit, &list) || !list) return false;
  // The mode has to come before the selection: starting it clears the selection, so the reverse
  // order would lose the units just picked.
  EnsureOrderPickMode(view, bit);
  SelectNodeUnits(view, node, std::move(list));
  return true;
}

// The marker's counterpart of RunTreeToggle. Here the caller creates the list and lends it to the
// document to fill, so failure is told by the return value alone and not by a null list.
bool RunNodeToggle(CQorView& view, int bit) {
  CQorDoc* doc = view.GetDocument();
  CHierarchyPlatoon* node = view.ContextNode();
  if (!doc || !node) return false;
  auto list = std::make_unique<CTaskOrgArray>();
  if (!doc->TogglePlatoonSop(bit, list.get(), node)) return false;
  EnsureOrderPickMode(view, bit);
  SelectNodeUnits(view, node, std::move(list));
  return true;
}

// Suppress from a menu: the node's own entry and its usable units become the
// selection in the suppress pick, which takes the point next.
bool RunNodeSuppress(CQorView& view, CHierarchyPlatoon* node) {
  if (!node) return false;
  auto list = std::make_unique<CTaskOrgArray>();
  // The side is set before any units are added, since the new list does not get it from the node
  // by itself.
  list->m_side = node->m_side;
  node->AddToTaskOrg(list.get(), true, false, false);
  // With no usable unit there is nothing to give a target to, so the command stops before it would
  // start the pick mode and clear the selection.
  if (list->IsEmpty()) return false;
  EnsureOrderPickMode(view, kSuppressBit);
  SelectNodeUnits(view, node, std::move(list));
  return true;
}

State TreeToggleState(CQorView& view, int bit) {
  CQorDoc* doc = view.GetDocument();
  if (!doc) return {false, false};
  int ticked = 0;
  const int enabled = doc->GetSelectionSopFlags(bit, &ticked);
  return {enabled != 0, ticked != 0};
}

State NodeToggleState(CQorView& view, int bit) {
  CQorDoc* doc = view.GetDocument();
  CHierarchyPlatoon* node = view.ContextNode();
  if (!doc || !node) return {false, false};
  int ticked = 0;
  const int enabled = doc->GetPlatoonSopFlags(bit, node, &ticked);
  return {enabled != 0, ticked != 0};
}

// --- Info, Path Edit, Recall Detached, Esc -------------------------------------------------------

namespace {

// The hierarchy sheet takes the node; the unit windows close.
void ShowNodeSheet(CQorView& view, CHierarchyPlatoon* node, CQorDatabase* db, CQorUnits* units) {
  InfoWindows& windows = view.InfoWindows();
  windows.UnitDialog().Close();
  windows.UnitSheet().Close();
  // The sheet is given the node's name, not its pointer, together with the units and database to
  // work from.
  windows.ShowNode(node->m_name, db, units);
  view.PlayPickSound();
}

}  // namespace

// A named platoon under the tree's current row wins and gets the hierarchy sheet; otherwise a
// selected element gets the unit window. Neither one present means failure with no redraw. Units
// being non-null also proves that doc is non-null.
bool RunTreeInfo(CQorView& view) {
  CQorDoc* doc = view.GetDocument();
  CQorUnits* units = UnitsOf(doc);
  CQorDatabase* db = DatabaseOf(doc);
  if (!units || !db) return false;
  if (CHierarchyPlatoon* node = doc->GetHierarchyPlatoonForNode(); node && !node->m_name.empty()) {
    ShowNodeSheet(view, node, db, units);
  } else if (CHierarchyElement* element = units->GetSelectedElement()) {
    // -99 stands for no unit and no plan until GetSelectedUnit fills both in.
    int unitIndex = -99, plan = -99;
    if (!units->GetSelectedUnit(&unitIndex, &plan)) return false;
    const int side = units->FindElementSide(element);
    if (side < 0) return false;
    view.InfoWindows().ShowUnit(unitIndex, plan, side, db, units);
  } else {
    return false;
  }
  view.RefreshView(false);
  return true;
}

bool RunNodeInfo(CQorView& view) {
  CQorDoc* doc = view.GetDocument();
  CQorUnits* units = UnitsOf(doc);
  CQorDatabase* db = DatabaseOf(doc);
  CHierarchyPlatoon* node = view.ContextNode();
  if (!units || !db || !node) return false;
  ShowNodeSheet(view, node, db, units);
  view.RefreshView(false);
  return true;
}

// Hands over name and side, which together identify the platoon to the path editor, so the node
// pointer is not passed on.
bool RunNodePathEdit(CQorView& view) {
  CHierarchyPlatoon* node = view.ContextNode();
  if (!node) return false;
  return view.StartPathEditForPlatoon(node->m_name, node->m_side);
}

bool RunNodeRecall(CQorView& view) {
  CQorDoc* doc = view.GetDocument();
  CQorUnits* units = UnitsOf(doc);
  CHierarchyPlatoon* node = view.ContextNode();
  // Units, database and map are required and are tested before anything changes. Obstacles and
  // holes are optional and go into the services as null when absent.
  if (!node || !units || !DatabaseOf(doc) || !doc->IsPresent(CQorDoc::kGameMap)) return false;
  view.CancelToolModes();
  view.ClearSelection();
  OrderServices services;
  services.units = units;
  services.db = doc->GetDatabase();
  services.map = doc->GetGameMap();
  services.obstacles = doc->IsPresent(CQorDoc::kObstacles) ? doc->GetObstacles() : nullptr;
  services.holes = doc->IsPresent(CQorDoc::kHoles) ? doc->GetHoles() : nullptr;
  // Failure here comes after the modes have ended and the selection is gone. It skips the hole
  // assignment, the sound, the redraw and the modified flag.
  if (!units->RecallDetached(node, services)) return false;
  // Runs after the recall, so that the hole assignment is worked out from the units as the recall
  // left them.
  if (CQorHoles* holes = doc->IsPresent(CQorDoc::kHoles) ? doc->GetHoles() : nullptr)
    holes->AssignUnitsToHoles(units, doc->GetDatabase());
  view.PlayPickSound();
  view.RefreshView(false);
  doc->SetModifiedFlag(true);
  return true;
}

State NodeRecallState(CQorView& view) {
  CHierarchyPlatoon* node = view.ContextNode();
  return {node && UnitsOf(view.GetDocument()) && CQorUnits::HasDetachedUnits(node), false};
}

// Checks the same enabled state that the menu shows, so Esc with nothing to end makes no sound and
// reports false.
bool RunEsc(CQorView& view) {
  if (!view.IsCommandEnabled(ctx::kEsc)) return false;
  view.CancelToolModes();
  view.ClearSelection();
  view.PlayPickSound();
  view.RefreshView(false);
  return true;
}

// The hierarchy tree's and the markers' commands; false for any other id.
bool RunHierarchyCommand(CQorView& view, int id, bool* handled) {
  *handled = true;
  // Families are decoded first, then the toggle tables, then the single ids. ToggleBit gives 0 for
  // an id outside its table, so 0 cannot serve as an order bit. The return value tells whether the
  // command worked, while handled tells whether the id belongs here: a failed RunTreeInfo still
  // counts as handled.
  const FamilyCommand f = DecodeFamilyCommand(id);
  if (f.family != MenuFamily::kNone) return RunFamilyCommand(view, f);
  if (int bit = ToggleBit(TreeOrderToggles(), id)) return RunTreeToggle(view, bit);
  if (int bit = ToggleBit(NodeOrderToggles(), id)) return RunNodeToggle(view, bit);
  switch (id) {
    case ctx::kTreeInfo: return RunTreeInfo(view);
    case ctx::kTreeSuppress: {
      CQorDoc* doc = view.GetDocument();
      return doc && RunNodeSuppress(view, doc->GetHierarchyPlatoonForNode());
    }
    case ctx::kNodeInfo: return RunNodeInfo(view);
    case ctx::kNodePathEdit: return RunNodePathEdit(view);
    case ctx::kNodeSuppress: return RunNodeSuppress(view, view.ContextNode());
    case ctx::kNodeRecall: return RunNodeRecall(view);
    case ctx::kEsc: return RunEsc(view);
    default: break;
  }
  *handled = false;
  return false;
}

// Returns whether the id belongs to these menus, not whether it is enabled, and leaves state
// untouched for a foreign id. Its order of tests mirrors RunHierarchyCommand, so a new command
// needs an entry in both.
bool HierarchyCommandState(CQorView& view, int id, State* state) {
  const FamilyCommand f = DecodeFamilyCommand(id);
  if (f.family != MenuFamily::kNone) {
    *state = FamilyCommandState(view, f);
    return true;
  }
  if (int bit = ToggleBit(TreeOrderToggles(), id)) {
    *state = TreeToggleState(view, bit);
    return true;
  }
  if (int bit = ToggleBit(NodeOrderToggles(), id)) {
    *state = NodeToggleState(view, bit);
    return true;
  }
  switch (id) {
    case ctx::kTreeInfo:
    case ctx::kNodeInfo:
    // Shown as enabled without a look at the node; the run functions make their own checks and
    // return false if something is absent.
    case ctx::kNodePathEdit: *state = {true, false}; return true;
    // Suppress borrows the enabled and ticked state of its order bit, although running it goes
    // through RunNodeSuppress and not through a toggle.
    case ctx::kTreeSuppress: *state = TreeToggleState(view, kSuppressBit); return true;
    case ctx::kNodeSuppress: *state = NodeToggleState(view, kSuppressBit); return true;
    case ctx::kNodeRecall: *state = NodeRecallState(view); return true;
    case ctx::kEsc: *state = {view.IsCommandEnabled(ctx::kEsc), false}; return true;
    default: return false;
  }
}

}  // namespace qor
