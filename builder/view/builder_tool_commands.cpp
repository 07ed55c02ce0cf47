// The Actions, Orders, SOP and Event tools, the fire-control clipboard, the
// locks of the context menus and the status bar's clock panes.
#include <memory>

#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_order_commands.h"
#include "common/app_services.h"
#include "common/scenario_clock.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace qor {

namespace {

// Toolbar sets of the main frame.
constexpr int kToolBarFireMission = 2;
constexpr int kToolBarOrders = 4;

}  // namespace

// A tool that is merely armed, such as maximum range, still counts as idle, because
// IsToolModeActive looks at drags, places, drawing and overlay editing.
bool BuilderOrderCommands::UnitsPresentAndIdle() const {
  return Doc() && Doc()->HasSideUnits(-1) && !m_tool.IsToolModeActive();
}

// --- order, SOP and lock toggles ---------------------------------------------------------------------

void BuilderOrderCommands::ToggleOrderTool(int bit) {
  // Read before the cancel, which sets orderTools to 0. With 0x4 on, choosing 0x8 leaves only 0x8
  // on, and choosing 0x4 again leaves none.
  const bool wasOn = (m_tool.orderTools & bit) != 0;
  m_input.CancelToolModes(false);
  if (wasOn) {
    Refresh();
    return;
  }
  m_tool.orderTools |= bit;
  m_input.Host().SetToolBarMode(kToolBarOrders);
  m_input.ClearSelection();
  Refresh();
}

// Any value other than the two named cases reads maxRangeTool, the same fallback that
// TogglePickTool uses when it sets a flag.
bool BuilderOrderCommands::IsPickToolOn(PickTool which) const {
  switch (which) {
    case PickTool::kSuppress: return m_tool.suppressTool;
    case PickTool::kFieldOfFire: return m_tool.fieldOfFireTool;
    default: return m_tool.maxRangeTool;
  }
}

void BuilderOrderCommands::TogglePickTool(PickTool which) {
  BuilderToolState& t = m_tool;
  const bool wasOn = IsPickToolOn(which);
  m_input.CancelToolModes(false);
  // The units picked earlier are forgotten on both turns of the toggle, so a tool switched on
  // again starts without one.
  t.suppressUnit = t.fieldOfFireUnit = t.maxRangeUnit = {};
  if (wasOn) {
    Refresh();
    return;
  }
  (which == PickTool::kSuppress      ? t.suppressTool
   : which == PickTool::kFieldOfFire ? t.fieldOfFireTool
                                     : t.maxRangeTool) = true;
  m_input.Host().SetToolBarMode(kToolBarOrders);
  // The unit selection is dropped as it stands: the tool's first click
  // picks a unit of its own.
  t.selection.reset();
  // Must fall together with the selection: CanDeleteFireControls tests the flag alone and would
  // otherwise be enabled with nothing selected.
  t.selectionFlag = false;
  Refresh();
}

// The old state is read before the cancel clears it, and the new one is set after, or the cancel
// would undo it.
void BuilderOrderCommands::ToggleDismount() {
  const bool wasOn = m_tool.dismountMode;
  m_input.CancelToolModes(false);
  m_tool.dismountMode = !wasOn;
}

void BuilderOrderCommands::ToggleMount() {
  const bool wasOn = m_tool.mountMode;
  // The tools' end also forgets a cargo chosen and the list it owned.
  m_input.CancelToolModes(false);
  // With cargoChosen cleared by the cancel, switching on makes MountWaitingForCargo true, so a
  // cargo is asked for first.
  m_tool.mountMode = !wasOn;
}

void BuilderOrderCommands::ToggleDeployMines() {
  const bool wasOn = m_tool.deployMinesMode;
  m_input.CancelToolModes(false);
  if (!wasOn) {
    // An unset unit and no list make MinesWaitingForLayer true once the mode is on.
    m_tool.mineLayer = {};
    m_tool.mineLayers.reset();
    m_tool.deployMinesMode = true;
  }
  Refresh();
}

void BuilderOrderCommands::ToggleFireMission() {
  BuilderToolState& t = m_tool;
  CQorsmithDoc* doc = Doc();
  const bool wasOn = t.fireMissionMode;
  std::unique_ptr<CTaskOrgArray> kept;
  // The selection is copied before the cancel and put back afterwards, so units selected
  // beforehand stay selected whether the mode goes on or off.
  if (t.selectionFlag && t.selection) kept = std::make_unique<CTaskOrgArray>(*t.selection);
  m_input.CancelToolModes(false);
  if (!wasOn) {
    if (doc) doc->FireMissionHelper();
    t.fireMissionMode = true;
    m_input.Host().SetToolBarMode(kToolBarFireMission);
  }
  if (kept) {
    t.selection = std::move(kept);
    t.selectionFlag = true;
    m_input.ApplySelectionToTool(nullptr);
  }
  Refresh();
}

void BuilderOrderCommands::ToggleConditionBox(bool ellipse) {
  // A reference into the tool state, so the same flag can be read before the cancel and set after
  // it. The cancel clears both flags, which keeps box and ellipse from being on together.
  bool& flag = ellipse ? m_tool.eventEllipse : m_tool.eventBox;
  const bool wasOn = flag;
  m_input.CancelToolModes(false);
  if (!wasOn) {
    flag = true;
    m_input.ClearSelection();
  }
  Refresh();
}

// --- the fire-control clipboard -------------------------------------------------------------------

UnitTriple BuilderOrderCommands::FireControlTarget() const {
  // Field of fire is looked at last and so wins if both tools have a unit. With neither, the
  // triple stays unset and the callers that accept a selection turn to that.
  UnitTriple target;
  if (m_tool.maxRangeTool && m_tool.maxRangeUnit.IsSet()) target = m_tool.maxRangeUnit;
  if (m_tool.fieldOfFireTool && m_tool.fieldOfFireUnit.IsSet()) target = m_tool.fieldOfFireUnit;
  return target;
}

// Needs one picked unit with at least one control set; a selection is not enough here, though it
// is for deleting and pasting.
bool BuilderOrderCommands::CanCopyFireControls() const {
  CQorsmithDoc* doc = Doc();
  CQorUnits* units = doc ? doc->GetUnits() : nullptr;
  const UnitTriple t = FireControlTarget();
  const CUnit* u = units && t.IsSet() ? units->GetUnit(t.unit, t.array, t.side) : nullptr;
  return u && (u->m_maxEngageRangeSet || u->m_fieldOfFireSet) && !m_tool.IsToolModeActive();
}

bool BuilderOrderCommands::CanDeleteFireControls() const {
  const bool tool = m_tool.maxRangeTool || m_tool.fieldOfFireTool;
  return UnitsPresentAndIdle() && tool && (FireControlTarget().IsSet() || m_tool.selectionFlag);
}

bool BuilderOrderCommands::CanPasteFireControls() const {
  return CanDeleteFireControls() && m_tool.fireControls.valid;
}

void BuilderOrderCommands::CopyFireControls() {
  CQorsmithDoc* doc = Doc();
  FireControlClipboard& clip = m_tool.fireControls;
  // Cleared before the unit is looked up, so a copy that finds no unit empties the clipboard and
  // FC Paste is disabled.
  clip.valid = false;
  const UnitTriple t = FireControlTarget();
  CQorUnits* units = doc ? doc->GetUnits() : nullptr;
  const CUnit* u = units && t.IsSet() ? units->GetUnit(t.unit, t.array, t.side) : nullptr;
  if (!u) return;
  clip.rangeSet = u->m_maxEngageRangeSet;
  clip.range = u->m_maxEngageRange;
  clip.sectorSet = u->m_fieldOfFireSet;
  clip.sectorLeft = u->m_sectorLeft;
  clip.sectorRight = u->m_sectorRight;
  // One control is enough. With a range set but no sector, the clipboard is valid and a paste
  // hands on the sector as not set.
  clip.valid = u->m_fieldOfFireSet != 0 || u->m_maxEngageRangeSet != 0;
}

void BuilderOrderCommands::DeleteFireControls() {
  CQorsmithDoc* doc = Doc();
  if (!doc || (!m_tool.maxRangeTool && !m_tool.fieldOfFireTool)) return;
  const UnitTriple t = FireControlTarget();
  bool done = false;
  // A picked unit goes before the selection, so only that unit is changed when both exist.
  if (t.IsSet())
    done = doc->DeleteFireControl(t.unit, t.array, t.side) != 0;
  else if (m_tool.selectionFlag && m_tool.selection)
    done = doc->DeleteFireControls(m_tool.selection.get());
  if (done) Refresh();
}

// Leaves the clipboard valid, so one copy serves any number of pastes. As in DeleteFireControls, a
// picked unit goes before the selection, and the view is redrawn only when the document reports a
// change.
void BuilderOrderCommands::PasteFireControls() {
  CQorsmithDoc* doc = Doc();
  const FireControlClipboard& c = m_tool.fireControls;
  if (!doc || !c.valid) return;
  const bool tool = m_tool.maxRangeTool || m_tool.fieldOfFireTool;
  const UnitTriple t = FireControlTarget();
  bool done = false;
  if (tool && t.IsSet())
    done = doc->PasteFireControl(t.unit, t.array, t.side, c.rangeSet != 0, c.range, c.sectorSet != 0,
                                 c.sectorLeft, c.sectorRight) != 0;
  else if (m_tool.selectionFlag && m_tool.selection)
    done = doc->PasteFireControlToSelection(m_tool.selection.get(), c.rangeSet != 0, c.range,
                                            c.sectorSet != 0, c.sectorLeft, c.sectorRight) != 0;
  if (done) Refresh();
}

// --- locks from the context menus -----------------------------------------------------------------

bool BuilderOrderCommands::CanLockContextUnit(int bit, bool* checked) const {
  CQorsmithDoc* doc = Doc();
  const CUnit* u = m_input.ContextUnit();
  // Written before the enable test, so the tick shows the lock's state even while the menu item is
  // disabled. Callers that need no tick pass null.
  if (checked) *checked = u && u->IsLocked(bit);
  // Every unit takes every lock; the author sets them.
  return doc && u && doc->IsPresent(CQorDoc::kDatabase) && doc->IsPresent(CQorDoc::kGameMap) &&
         !m_tool.IsToolModeActive();
}

// Unlike ToggleOrderTool, this leaves the tool armed even if its bit was on already; only the
// unit's own order is toggled.
void BuilderOrderCommands::LockContextUnit(int bit) {
  CQorsmithDoc* doc = Doc();
  // Taken by value, so nothing done to the tool state below can change which unit is toggled.
  const UnitTriple target = m_tool.contextUnit;
  if (!doc || !m_input.ContextUnit()) return;
  m_input.CancelToolModes(false);
  m_input.ClearSelection();
  // Further clicks lock other units alike.
  m_tool.orderTools |= bit;
  m_input.Host().SetToolBarMode(kToolBarOrders);
  if (doc->ToggleUnitOrder(target.unit, target.array, target.side, bit)) Refresh();
}

// Common end of both node locks: arms the tool for the bit and hands the list, which it owns, to
// the input as the new selection. Without a list it does nothing.
void BuilderOrderCommands::AfterNodeLock(int bit, CHierarchyPlatoon* node,
                                         std::unique_ptr<CTaskOrgArray> list) {
  if (!list) return;
  // Name and side are taken while the node is at hand, as it is looked up again by them after the
  // tool is armed.
  const std::string name = node ? node->m_name : std::string();
  const int side = node ? node->m_side : -1;
  // Called only when the bit is off, because ToggleOrderTool would switch off a tool that is
  // already on.
  if (!(m_tool.orderTools & bit)) ToggleOrderTool(bit);
  m_input.ClearSelection();
  // The tool's arming may have moved nothing, but find the node again.
  CHierarchyPlatoon* again = nullptr;
  if (CQorUnits* units = Doc() && !name.empty() ? Doc()->GetUnits() : nullptr) {
    again = units->FindPlatoonByName(name);
    // The lookup goes by name alone, so a platoon of the same name on another side is refused and
    // null is passed on.
    if (again && again->m_side != side) again = nullptr;
  }
  int count = 0;
  m_input.SelectTaskOrg(again, std::move(list), &count, false, true);
  Refresh();
}

bool BuilderOrderCommands::CanLockTreeNode(int bit, bool* checked) const {
  int ticked = 0;
  // Without a document the call is skipped and ticked stays 0, so the item is disabled and
  // unticked.
  const bool enabled = Doc() && Doc()->GetSelectionSopFlags(bit, &ticked) != 0;
  if (checked) *checked = ticked != 0;
  return enabled;
}

void BuilderOrderCommands::LockTreeNode(int bit) {
  CQorsmithDoc* doc = Doc();
  if (!doc) return;
  CHierarchyPlatoon* node = nullptr;
  std::unique_ptr<CTaskOrgArray> list;
  // The document finds the node from its own selection and fills in the list; on failure no tool
  // is armed.
  if (!doc->ToggleHierarchyOrder(&node, bit, &list)) return;
  AfterNodeLock(bit, node, std::move(list));
}

bool BuilderOrderCommands::CanLockMenuNode(int bit, bool* checked) const {
  int ticked = 0;
  CHierarchyPlatoon* node = m_input.ContextNode();
  const bool enabled = Doc() && node && Doc()->GetPlatoonSopFlags(bit, node, &ticked) != 0;
  // Tick and enabling are separate answers: a node can be ticked while its item is disabled.
  if (checked) *checked = node && ticked != 0;
  return enabled;
}

void BuilderOrderCommands::LockMenuNode(int bit) {
  CQorsmithDoc* doc = Doc();
  CHierarchyPlatoon* node = m_input.ContextNode();
  if (!doc || !node) return;
  // The list is made here with the node's side, lent to the document as a bare pointer, and moved
  // to AfterNodeLock only if the toggle succeeded. On failure it is freed on return.
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = node->m_side;
  if (!doc->ToggleNodeOrder(bit, list.get(), node)) return;
  AfterNodeLock(bit, node, std::move(list));
}

// --- the clock panes ------------------------------------------------------------------------------

ClockPanes MakeClockPanes(bool noClockDialog, const CClockWnd& clock, const std::string& weather,
                          const std::string& lastDrawnPhase) {
  ClockPanes p;
  const bool shown = noClockDialog && clock.shown;
  p.light.enabled = p.elapsed.enabled = p.gameTime.enabled = shown;
  // A hidden clock leaves every text, the weather pane and redrawLight at their defaults.
  if (!shown) return p;
  p.redrawLight = lastDrawnPhase != clock.dayPhaseText;
  p.elapsed.text = clock.elapsedText;
  // An elapsed text of "0:05" and a speed text of "x2" give "0:05 (x2)"; an empty speed adds no
  // brackets.
  if (!clock.speedText.empty()) p.elapsed.text += " (" + clock.speedText + ")";
  p.gameTime.text = clock.gameTimeText;
  p.weather.enabled = !weather.empty();
  p.weather.text = weather;
  return p;
}

}  // namespace qor
