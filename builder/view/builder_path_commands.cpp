// The Edit menu's path commands and the Time menu's clock test over the
// view's path editing state.
#include <memory>

#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_order_commands.h"
#include "common/app_services.h"
#include "common/scenario_clock.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace qor {

namespace {

// The path-editing toolbar set of the main frame.
constexpr int kToolBarPath = 1;

// Gives the caller an array of its own by copy construction. Null gives null, so a lookup's result
// can be passed straight in.
std::unique_ptr<CNodeArray> CopyOf(const CNodeArray* path) {
  return path ? std::make_unique<CNodeArray>(*path) : nullptr;
}

}  // namespace

// A chosen unit goes before a hierarchy name, and if that unit is not found the result is null,
// with no fallback to the name. The result is the document's own path, so the callers here take a
// CopyOf it for editing.
const CNodeArray* BuilderOrderCommands::TargetPath() const {
  CQorsmithDoc* doc = Doc();
  if (!doc) return nullptr;
  if (m_tool.pathUnit.IsSet()) {
    const UnitTriple& u = m_tool.pathUnit;
    CQorUnits* units = doc->GetUnits();
    const CUnit* unit = units ? units->GetUnit(u.unit, u.array, u.side) : nullptr;
    // A destroyed unit has no path to edit any more.
    if (!unit || unit->m_destroyed) return nullptr;
    return doc->GetUnitPath(u.unit, u.array, u.side);
  }
  if (!m_tool.selectedHierarchy.empty()) return doc->FindNodePlatoon(m_tool.selectedHierarchy);
  return nullptr;
}

// --- Edit menu ---------------------------------------------------------------------------------------

void BuilderOrderCommands::CopyPath() {
  if (!m_tool.editedPath) return;
  m_tool.pathClipboard = CopyOf(m_tool.editedPath.get());
  m_tool.hasCopiedPath = true;
  // The application state keeps a bare pointer, so it is set again after each copy: the assignment
  // to pathClipboard has just destroyed the array that was there before.
  if (HasApp()) App().State().copiedPath = m_tool.pathClipboard.get();
}

// Copies first, because the working copy is then replaced by a path that starts afresh at the
// unit's position, or at the point CutNodeOrders reports for a hierarchy.
void BuilderOrderCommands::CutPath() {
  CQorsmithDoc* doc = Doc();
  if (!doc || !m_tool.HasPathTarget() || !doc->GetUnits()) return;
  CopyPath();
  // Stays at -99 when the unit is not found; the test for x and y below then leaves editedPath as
  // it was.
  float x = -99.0f, y = -99.0f;
  int side = 0;
  if (m_tool.pathUnit.IsSet()) {
    const UnitTriple& u = m_tool.pathUnit;
    if (const CUnit* unit = doc->GetUnits()->GetUnit(u.unit, u.array, u.side)) {
      x = unit->m_x;
      y = unit->m_y;
      side = unit->m_side;
    }
  } else {
    doc->CutNodeOrders(m_tool.selectedHierarchy, &x, &y, &side);
  }
  // The target keeps its own path until path editing ends.
  if (x >= 0.0f && y >= 0.0f) {
    m_tool.editedPath = std::make_unique<CNodeArray>();
    m_tool.editedPath->ResetToPoint(x, y, side != 0);
  }
  Refresh();
}

// Does not cancel the tool modes, so path editing and its target stay on. Both turns of the toggle
// end a node drag and clear the fan.
void BuilderOrderCommands::ToggleNodeDelete() {
  BuilderToolState& t = m_tool;
  t.nodeDelete = !t.nodeDelete;
  t.nodeDrag = t.newNodeDrag = false;
  t.dragNodeIndex = t.newNodeIndex = -99;
  t.losUnit = {};
  t.fanX = t.fanY = -99.0f;
  Refresh();
}

// Pastes to a whole selection when there is one and no hierarchy is named; otherwise to the one
// path target, the unit before the hierarchy.
void BuilderOrderCommands::PastePath(bool inLine) {
  CQorsmithDoc* doc = Doc();
  BuilderToolState& t = m_tool;
  if (!doc || !t.hasCopiedPath || !t.pathClipboard) return;
  const CNodeArray* clip = t.pathClipboard.get();
  if (t.selectionFlag && t.selection && t.selectedHierarchy.empty()) {
    const BuilderInputHost::Echelons e = Echelons();
    if (!doc->PasteSelection(clip, t.selection.get(), inLine, e.vehicles, e.platoons, e.companies)) {
      Refresh();
      return;
    }
    if (t.selection->GetSize() > 0 && e.vehicles) {
      const CTaskOrg* first = t.selection->GetAt(0);
      const bool firstIsUnit = first && !first->IsHierarchyKind();
      // The first entry decides what is edited next; a hierarchy entry leaves the triple unset,
      // and path editing then has no target. The triple is filled as side, array, unit, while the
      // document's path calls take unit, array, side.
      const UnitTriple named =
          firstIsUnit ? UnitTriple{t.selection->m_side, first->m_unitArrayIndex, first->m_unitIndex}
                      : UnitTriple{};
      t.selectedHierarchy.clear();
      // The former unit's edits go to the document before editedPath is released below, or they
      // would be lost.
      if (t.pathUnit.IsSet() && t.editedPath)
        doc->ApplyPathToUnit(t.pathUnit.unit, t.pathUnit.array, t.pathUnit.side, t.editedPath.get());
      t.editedPath.reset();
      t.pathUnit = {};
      if (named.IsSet()) {
        t.editedPath = CopyOf(doc->GetUnitPath(named.unit, named.array, named.side));
        // The target moves only if the unit has a path to copy. The triple holds plain indices, so
        // it outlasts the selection cleared here.
        if (t.editedPath) {
          t.pathUnit = named;
          m_input.ClearSelection();
        }
      }
    }
    Refresh();
    return;
  }
  if (t.pathUnit.IsSet()) {
    const UnitTriple u = t.pathUnit;
    doc->PasteFireControls(clip, u.unit, u.array, u.side, inLine);
    // The paste went to the document, so the working copy is taken from there again.
    t.editedPath = CopyOf(doc->GetUnitPath(u.unit, u.array, u.side));
  } else if (!t.selectedHierarchy.empty()) {
    doc->ApplyNodeOrderByName(clip, t.selectedHierarchy, inLine);
    t.editedPath = CopyOf(doc->FindNodePlatoon(t.selectedHierarchy));
  }
  Refresh();
}

void BuilderOrderCommands::ShowPath() {
  // Read before the cancel, because BuilderToolState::CancelToolModes clears pathEdit. If it was
  // on, the command ends with path editing off.
  const bool wasOn = m_tool.pathEdit;
  m_input.CancelToolModes(false);
  m_input.ClearSelection();
  if (!wasOn) {
    m_tool.pathEdit = true;
    // Unit -99 and an empty name make HasPathTarget false, so editing starts with no target.
    m_tool.pathUnit = {0, 0, -99};
    m_tool.selectedHierarchy.clear();
    m_input.Host().SetToolBarMode(kToolBarPath);
  }
  Refresh();
}

// Goes back to the document's path in one step, dropping every edit held only in the working copy.
// With no path to find, editedPath becomes null.
void BuilderOrderCommands::UndoPath() {
  CQorsmithDoc* doc = Doc();
  if (!doc || !m_tool.HasPathTarget()) return;
  m_tool.editedPath = CopyOf(TargetPath());
  doc->SetModifiedFlag(true);
  Refresh();
}

bool BuilderOrderCommands::CanUndoPath() const {
  return m_tool.pathEdit && m_tool.HasPathTarget() && !m_tool.IsToolModeActive();
}

// --- the clock test ------------------------------------------------------------------------------------

void BuilderOrderCommands::StopClockTest() {
  // Only stops the clock; RunClockTest notices at the end of its current pass and leaves its loop.
  if (HasApp()) App().StopScenarioClock();
}

// Does not return until the run is over, so commands given meanwhile are handled from inside the
// loop. False means that no run was started.
bool BuilderOrderCommands::RunClockTest() {
  CQorsmithDoc* doc = Doc();
  // Start is disabled while the clock runs; this also holds off a key that
  // comes in through the loop's own event handling.
  if (m_running || !doc || !doc->GetUnits() || !HasApp() || App().IsClockRunning()) return false;
  m_running = true;
  m_input.CancelToolModes(false);
  m_input.ClearSelection();
  if (doc->GetHoles() && doc->GetUnits())
    doc->GetHoles()->AssignUnitsToHoles(doc->GetUnits(), doc->GetDatabase());
  doc->StartClockRun(App().GetScenarioClock().Start());
  if (m_clockStarted) m_clockStarted();
  // One pass is made before the clock is first tested. Comparing Doc() with doc ends the run when
  // an event has put another document in place.
  do {
    ClockPass();
    // The units' step lets events through between units; one more here
    // lets Stop in when no unit moves.
    App().PumpOneEvent();
  } while (HasApp() && App().IsClockRunning() && Doc() == doc);
  m_running = false;
  Refresh();
  return true;
}

void BuilderOrderCommands::ClockPass() {
  CQorsmithDoc* doc = Doc();
  BuilderToolState& t = m_tool;
  const UnitTriple& target = t.pathUnit;
  // StepClock takes the array before the unit, unlike GetUnit and GetUnitPath.
  const bool changed = doc->StepClock(target.array, target.unit, target.side);
  doc->StepFireMissionClockTest();
  // The unit reached node 1 while that node is dragged: the drag ends.
  if (changed && (t.nodeDrag || t.newNodeDrag) && (t.dragNodeIndex == 1 || t.newNodeIndex == 1)) {
    t.nodeDrag = t.newNodeDrag = false;
    t.dragNodeIndex = t.newNodeIndex = -99;
  }
  if (t.pathEdit && t.HasPathTarget()) {
    // Read before the reset, since the change in size shows how far the node indices must shift.
    const int before = t.editedPath ? t.editedPath->GetSize() : 0;
    t.editedPath.reset();
    const CNodeArray* now = TargetPath();
    if (!now) {
      // With no path left, as when the unit was destroyed, path editing stays on but loses its
      // target, and drags end.
      t.pathUnit = {};
      t.selectedHierarchy.clear();
      t.nodeDrag = t.newNodeDrag = false;
      t.dragNodeIndex = t.newNodeIndex = -99;
    } else {
      t.editedPath = CopyOf(now);
      const int count = t.editedPath->GetSize();
      const int d = count - before;
      // The nodes the unit passed went from the front: a dragged node keeps
      // being the same node.
      auto shift = [&](bool& flag, int& index) {
        // With 5 nodes before and 4 now, d is -1 and a dragged node 3 becomes node 2. An index of
        // -99 means no drag and must not be shifted.
        if (d == 0 || index == -99) return;
        index += d;
        // Only nodes 1 to count - 1 can go on being dragged; an index shifted to 0 ends the drag.
        if (index < 1 || index > count - 1) {
          flag = false;
          index = -99;
        }
      };
      shift(t.newNodeDrag, t.newNodeIndex);
      shift(t.nodeDrag, t.dragNodeIndex);
    }
  }
  Refresh();
}

void BuilderOrderCommands::ResetClockTest() {
  CQorsmithDoc* doc = Doc();
  if (!doc) return;
  // Restoring comes first: a snapshot taken before it would record the units as the run left them.
  // The holes are assigned last, from the restored units.
  doc->RestoreUnitsSnapshot();
  doc->TakeUnitsSnapshot();
  if (HasApp()) {
    App().GetScenarioClock().SetElapsed(CTimeSpan(0));
    App().GetScenarioClock().RefreshWindow();
  }
  if (doc->GetHoles() && doc->GetUnits())
    doc->GetHoles()->AssignUnitsToHoles(doc->GetUnits(), doc->GetDatabase());
}

}  // namespace qor
