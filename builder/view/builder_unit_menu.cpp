// The map view's Unit menu without its window: each command's document
// call with the tool state and clipboards around it, and its enabling rule.
#include "builder/view/builder_unit_menu.h"

#include <memory>
#include <utility>

#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_tool_state.h"
#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace qor {

// The document is fetched through the function on each use instead of being stored, so every
// command sees the current one or null. The tool state and the host are held by reference and must
// outlive the menu.
UnitMenu::UnitMenu(std::function<CQorsmithDoc*()> doc, BuilderToolState& tool, UnitMenuHost& host)
    : m_doc(std::move(doc)), m_tool(tool), m_host(host) {}

// Defined here, where the two clipboard array types are complete; the header only declares them,
// and unique_ptr cannot delete an incomplete type.
UnitMenu::~UnitMenu() = default;

// --- rules ---------------------------------------------------------------------------------------

bool UnitMenu::MapNamed() const {
  CQorsmithDoc* doc = m_doc();
  return doc && doc->IsScenarioMapNamed();
}

bool UnitMenu::ToolActive() const { return m_tool.IsToolModeActive(); }

// True also tells the callers that the document and its units component exist, so SideHasUnit()
// and CanRemove() use both without testing again.
bool UnitMenu::SideArraysLoaded(int side) const {
  CQorsmithDoc* doc = m_doc();
  CQorUnits* units = doc ? doc->GetUnits() : nullptr;
  if (!units) return false;
  return side == 0 ? units->GetFriendlyUnits() != nullptr : units->HasUnitsLoaded(side);
}

// Loaded arrays may still be empty, so the sizes are checked. The other sides keep their units in
// several plans, and null or empty ones are passed over: plans of 0, 0 and 3 units give true at
// the third.
bool UnitMenu::SideHasUnit(int side) const {
  if (!SideArraysLoaded(side)) return false;
  CQorUnits* units = m_doc()->GetUnits();
  if (side == 0) return units->GetFriendlyUnits()->GetSize() > 0;
  for (int a = 0; a < units->GetPlanCount(side); ++a) {
    const CUnitArray* plan = units->GetPlan(side, a);
    if (plan && plan->GetSize() > 0) return true;
  }
  return false;
}

// MapNamed() has to come first: it is false for a null document, which keeps doc from being
// dereferenced. An open clock window does not matter here; CanNew() adds that condition.
bool UnitMenu::CanAddUnitOrPackage() const {
  CQorsmithDoc* doc = m_doc();
  return MapNamed() && doc->HasVehicleData() && !ToolActive();
}

bool UnitMenu::CanOpenHierarchy(int side) const {
  return MapNamed() && m_doc()->HasSideUnits(side) && !ClockOpen() && !ToolActive();
}

bool UnitMenu::CanCopy() const {
  return MapNamed() && m_doc()->GetUnits() && m_doc()->HasSideUnits(-1) && m_tool.selectionFlag &&
         !ToolActive();
}

// Testing m_unitsFilled alone is enough, because CopyOrCut() sets and clears the two filled flags
// together.
bool UnitMenu::CanPaste() const {
  return MapNamed() && m_doc()->GetUnits() && m_unitsFilled && !ClockOpen() && !ToolActive();
}

bool UnitMenu::CanEditSide(int side) const { return SideHasUnit(side) && !ClockOpen() && !ToolActive(); }

// Unlike CanCopy(), this asks for no selection, since Delete() without one still switches the
// delete mode on.
bool UnitMenu::CanDelete() const {
  return MapNamed() && m_doc()->GetUnits() && m_doc()->HasSideUnits(-1) && !ClockOpen() && !ToolActive();
}

bool UnitMenu::CanOpen() const { return MapNamed() && !ClockOpen() && !ToolActive(); }

bool UnitMenu::CanEditUnitList() const {
  CQorsmithDoc* doc = m_doc();
  return doc && doc->GetUnits() && !ClockOpen() && !ToolActive();
}

// Asks for arrays, not units: an empty friendly array can be removed although CanEditSide()
// refuses it. The other sides need at least one plan.
bool UnitMenu::CanRemove(int side) const {
  if (!SideArraysLoaded(side) || ClockOpen() || ToolActive()) return false;
  return side == 0 || m_doc()->GetUnits()->GetPlanCount(side) > 0;
}

bool UnitMenu::IsDeleteArmed() const { return m_tool.unitDelete; }

// --- adding ----------------------------------------------------------------------------------------

void UnitMenu::AddPackage(int side) {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  m_host.CancelToolModes();
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = side;
  // Stays set during the document call and the redraw after it. Both outcomes reach the reset at
  // the end, so a return added in between would leave the flag on.
  m_tool.unitsBeingAdded = true;
  if (doc->AddUnitPackage(side, list.get())) {
    m_host.ApplyIconStyleAndSize();
    m_host.ClearSelection();
    // The old selection is cleared before this line; clearing afterwards would hit the new list.
    // Ownership passes to the tool state.
    m_tool.selection = std::move(list);
    m_tool.selectionFlag = true;
    // The package's units follow the mouse until a click puts them down.
    if (!m_host.IsViewBusy()) {
      m_tool.unitGroupMove = true;
      m_tool.moveX = 1.0f;
      m_tool.moveY = 1.0f;
    }
    m_host.UpdateOverviewContents();
    m_host.RefreshView();
  }
  m_tool.unitsBeingAdded = false;
}

void UnitMenu::AddUnit(int side) {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  m_host.CancelToolModes();
  m_tool.unitsBeingAdded = true;
  int arrayIndex = 0;
  // A negative index means that no unit was added, and then placement mode is not started.
  const int index = doc->AddUnit(side, &arrayIndex);
  if (index >= 0) {
    m_host.ApplyIconStyleAndSize();
    m_tool.unitPlace = true;
    // The friendly side has a single array, so its array index is forced to 0. Side 1 with array 2
    // and unit 5 gives {1, 2, 5}; side 0 with unit 5 gives {0, 0, 5}.
    m_tool.placeUnitTarget = {side, side == 0 ? 0 : arrayIndex, index};
    m_host.UpdateOverviewContents();
    m_host.RefreshView();
  }
  m_tool.unitsBeingAdded = false;
}

// --- the clipboard -------------------------------------------------------------------------------

void UnitMenu::CopyOrCut(bool cut) {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  auto units = std::make_unique<CUnitArray>();
  auto hierarchy = std::make_unique<CHierarchyArray>();
  // The old pair goes first: a failed copy leaves the clipboard empty.
  m_units.reset();
  m_hierarchy.reset();
  m_unitsFilled = m_hierarchyFilled = false;
  if (!doc->CutSelectedUnits(m_tool.selection.get(), units.get(), hierarchy.get(), cut)) return;
  m_units = std::move(units);
  m_hierarchy = std::move(hierarchy);
  m_unitsFilled = m_hierarchyFilled = true;
  // After a cut the selection would still list units taken out of the document. A plain copy
  // leaves the selection and the view as they are.
  if (cut) {
    m_host.ClearSelection();
    m_host.RefreshView();
  }
}

// The document gets plain pointers and the menu keeps the arrays, so one copy can be pasted
// repeatedly and to different sides. Tool modes are not cancelled here, unlike in the two Add
// commands.
void UnitMenu::Paste(int side) {
  CQorsmithDoc* doc = m_doc();
  if (!doc || !HasClipboard()) return;
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = side;
  m_tool.unitsBeingAdded = true;
  if (doc->PasteUnits(m_units.get(), m_hierarchy.get(), side, list.get())) {
    m_host.ClearSelection();
    m_tool.selection = std::move(list);
    m_tool.selectionFlag = true;
    // Has to follow the change of selection, because the armed tool is applied to the units just
    // pasted.
    m_host.ApplySelectionToTool();
    m_host.ApplyIconStyleAndSize();
    m_host.UpdateOverviewContents();
    m_host.RefreshView();
  }
  m_tool.unitsBeingAdded = false;
}

// Does two jobs: deletes the selection if there is one, then toggles the delete mode. From the
// unarmed state the mode ends up on whether or not anything was deleted.
void UnitMenu::Delete() {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  // Read before the tool modes are cancelled, so the toggle at the end goes by the state in which
  // the command was chosen.
  const bool armed = m_tool.unitDelete;
  if (!armed && m_tool.selectionFlag && m_tool.selection &&
      doc->DeleteSelectedUnits(m_tool.selection.get())) {
    m_host.ClearSelection();
    m_host.RefreshView();
  }
  m_host.CancelToolModes();
  m_host.ClearSelection();
  // Choosing Delete again switches the mode off without deleting.
  m_tool.unitDelete = !armed;
}

// --- unit lists, arrays and hierarchies ----------------------------------------------------------

void UnitMenu::NewUnits() {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  m_host.CancelToolModes();
  m_host.ClearSelection();
  if (doc->GetUnits() &&
      AfxMessageBox("You are about to destroy the currently loaded units.\nDo you want to continue?",
                    "Warning", MsgButtons::OkCancel, MsgIcon::Warning) != MsgResult::Ok)
    return;
  // The overview was given the old units, so it is hidden before they are replaced.
  if (m_host.IsOverviewShown()) m_host.HideOverviewMap();
  doc->ReplaceUnitsWithEmpty();
  m_host.UpdateOverviewContents();
  m_host.RefreshView();
  // Shows the overview again when the zoom level's options want it.
  m_host.ApplyViewProperties();
}

void UnitMenu::OpenUnits() {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  m_host.CancelToolModes();
  m_host.ClearSelection();
  if (m_host.IsOverviewShown()) m_host.HideOverviewMap();
  if (!doc->OpenUnitList()) return;
  m_host.ApplyIconStyleAndSize();
  m_host.UpdateOverviewContents();
  m_host.ApplyViewProperties();
  // Repeated because ApplyViewProperties() may have brought the overview back after the first
  // update.
  m_host.UpdateOverviewContents();
  m_host.RefreshView();
}

// The document reports no result, so icons, overview and view are brought up to date even if
// nothing was edited.
void UnitMenu::EditUnitList() {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  m_host.CancelToolModes();
  m_tool.unitsBeingAdded = true;
  doc->EditUnitList();
  m_tool.unitsBeingAdded = false;
  m_host.ApplyIconStyleAndSize();
  m_host.UpdateOverviewContents();
  m_host.RefreshView();
}

void UnitMenu::NewFriendlyList() {
  CQorsmithDoc* doc = m_doc();
  if (!doc || !doc->NewSideUnitArray(0)) return;
  m_host.UpdateOverviewContents();
  m_host.RefreshView();
}

void UnitMenu::OpenArray(int side) {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  m_host.CancelToolModes();
  if (side == 0) m_host.ClearSelection();
  if (m_host.IsOverviewShown()) m_host.HideOverviewMap();
  if (!doc->OpenSideUnitArray(side)) return;
  m_host.ApplyIconStyleAndSize();
  m_host.UpdateOverviewContents();
  m_host.ApplyViewProperties();
  m_host.UpdateOverviewContents();
  m_host.RefreshView();
}

// The selection may list units of the side being removed, so it is cleared before the document
// drops them.
void UnitMenu::Remove(int side) {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  m_host.CancelToolModes();
  m_host.ClearSelection();
  if (!doc->RemoveSideUnits(side)) return;
  m_host.UpdateOverviewContents();
  m_host.RefreshView();
}

void UnitMenu::OpenHierarchy(int side) {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  m_host.CancelToolModes();
  if (!doc->OpenHierarchy(side)) return;
  m_host.ApplyViewProperties();
  m_host.UpdateOverviewContents();
  m_host.RefreshView();
}

// Cancels no tool mode itself; CanEditSide() is what keeps it from running during one.
void UnitMenu::EditSide(int side) {
  CQorsmithDoc* doc = m_doc();
  if (!doc) return;
  if (!doc->EditSideUnits(side)) return;
  m_host.ApplyIconStyleAndSize();
  m_host.RefreshView();
}

}  // namespace qor
