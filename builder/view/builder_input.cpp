// The builder view's input: the helpers every command and handler relies on
// (ending the tools, the selection and what a selection does to the waiting
// tool), the busy tests and the lookups of the handlers.
#include "builder/view/builder_input.h"

#include <cmath>

#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/carrier_boarding.h"
#include "model/units/unit.h"

namespace qor {

namespace {

// The carriers a cargo may board: personnel and vehicle carriers.
constexpr int kCarrierKinds = 0x4 | 0x10000;

// Toolbar sets of the main frame.
constexpr int kToolBarRest = 0;
// CancelToolModes returns to this set instead of the rest set while either overlay is being
// edited.
constexpr int kToolBarOverlay = 8;

}  // namespace

// Fills the map pixel, the map units and the view pixel. The client point and Shift are left as
// they were, for the caller to set, and on false nothing is written.
bool MakeMapPoint(const CQorGameMap* map, int px, int py, MapPoint* out) {
  if (!map || !map->GetElevationMap() || !out) return false;
  out->px = px;
  out->py = py;
  map->GetElevationMap()->PixelToMap(px, py, &out->fx, &out->fy);
  map->MapPixelToView(px, py, &out->vx, &out->vy);
  return true;
}

// Goes through the pixel to get the view point, so px, py, vx and vy carry the pixel's rounding,
// and fx and fy alone are exact.
bool MakeMapPointAt(const CQorGameMap* map, float fx, float fy, MapPoint* out) {
  if (!map || !map->GetElevationMap() || !out) return false;
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(fx, fy, &px, &py);
  if (!MakeMapPoint(map, px, py, out)) return false;
  // The exact position, not the pixel's corner.
  out->fx = fx;
  out->fy = fy;
  return true;
}

// Holds references to the tool state and the host, so both must outlive this object. There is no
// document until SetDocument is called.
BuilderInput::BuilderInput(BuilderToolState& tool, BuilderInputHost& host) : m_tool(tool), m_host(host) {}
BuilderInput::~BuilderInput() = default;

// --- lookups ------------------------------------------------------------------------------------------

CQorGameMap* BuilderInput::Map() const {
  // The component's presence flag is tested before its pointer is fetched, as in Units(), so
  // callers need only a null test.
  return m_doc && m_doc->IsPresent(CQorDoc::kGameMap) ? m_doc->GetGameMap() : nullptr;
}

CQorUnits* BuilderInput::Units() const {
  return m_doc && m_doc->IsPresent(CQorDoc::kUnits) ? m_doc->GetUnits() : nullptr;
}

bool BuilderInput::UnitsBusy() const {
  CQorUnits* units = Units();
  return m_doc && (m_doc->IsUnitsBusy() || (units && units->IsBusy()));
}

bool BuilderInput::ClockRunning() const { return HasApp() && App().IsClockRunning(); }

bool BuilderInput::HasMapAndElevation() const {
  const CQorGameMap* map = Map();
  return map && map->GetElevationMap();
}

// The hit test works in view pixels, not map pixels. On a miss the answer is -99 and the outputs
// are left untouched; either output may be null.
int BuilderInput::UnitAt(const MapPoint& p, int* array, int* side) const {
  if (!Units()) return -99;
  int a = 0, s = 0;
  const int index = m_doc->FindUnitAtPoint(p.vx, p.vy, &a, &s);
  if (index < 0) return -99;
  if (array) *array = a;
  if (side) *side = s;
  return index;
}

// Sides run from 0 to 2. Negative indexes give null, so a -99 from UnitAt can be passed on without
// a test; upper bounds of unit and array are left to GetUnit.
CUnit* BuilderInput::ResolveUnit(int unit, int array, int side) const {
  CQorUnits* units = Units();
  if (!units || unit < 0 || array < 0 || side < 0 || side > 2) return nullptr;
  return units->GetUnit(unit, array, side);
}

// `side` works both ways: its value goes into the search, with -1 when it is null, and on a hit it
// receives the node's own side. On a miss it keeps its value. With both platoons and companies
// switched off in the view, nothing is found.
CHierarchyPlatoon* BuilderInput::MarkerAt(const MapPoint& p, int* side) const {
  const BuilderInputHost::Echelons e = m_host.GetEchelons();
  if (!Units() || (!e.platoons && !e.companies)) return nullptr;
  int s = side ? *side : -1;
  CHierarchyPlatoon* node = m_doc->FindPlatoonAtPoint(p.vx, p.vy, &s, e.platoons, e.companies, false, false);
  if (node && side) *side = node->m_side;
  return node;
}

// The tool state keeps nodes by name and side instead of by pointer, so a node that has gone gives
// null here. Platoons are searched first and win over a company of the same name.
CHierarchyPlatoon* BuilderInput::FindNode(const std::string& name, int side) const {
  CQorUnits* units = Units();
  if (!units || name.empty() || side < 0 || side > 2) return nullptr;
  CHierarchyArray* hierarchy = units->GetHierarchy(side);
  if (!hierarchy) return nullptr;
  if (CHierarchyPlatoon* platoon = hierarchy->FindPlatoon(name)) return platoon;
  return hierarchy->FindCompany(name);
}

// Obstacle and hole selections use the same list, and their indexes could match a unit's by
// chance, so they are ruled out before the search.
bool BuilderInput::SelectionHasUnit(int unit, int array, int side) const {
  const CTaskOrgArray* s = m_tool.selectionFlag ? m_tool.selection.get() : nullptr;
  return s && !m_tool.obstaclesSelected && !m_tool.holesSelected && s->m_side == side &&
         s->FindUnit(unit, array) >= 0;
}

// Looks in array 0 and ignores the selection's kind and flag, so the caller must already know what
// the list holds.
bool BuilderInput::SelectionHasIndex(int index, int side) const {
  const CTaskOrgArray* s = m_tool.selection.get();
  return s && s->m_side == side && s->FindUnit(index, 0) >= 0;
}

void BuilderInput::SelectNodeUnits(CHierarchyPlatoon* node) {
  if (!node) return;
  auto list = std::make_unique<CTaskOrgArray>();
  // Entries carry a unit and array index but no side; later lookups take the side from the list,
  // so it has to be set.
  list->m_side = node->m_side;
  node->AddToTaskOrg(list.get(), false, false, false);
  int mode = 0;
  SelectTaskOrg(node, std::move(list), &mode, false, true);
}

// After a change to the scenario the stored indexes may lead to a different unit, so the name
// noted with them must match too. If unit 3 was noted and another unit now stands at index 3 under
// another name, the answer is null.
CUnit* BuilderInput::ContextUnit() const {
  CUnit* unit = ResolveUnit(m_tool.contextUnit);
  return unit && unit->m_name == m_tool.contextUnitName ? unit : nullptr;
}

CHierarchyPlatoon* BuilderInput::ContextNode() const {
  return FindNode(m_tool.contextNodeName, m_tool.contextNodeSide);
}

// --- busy tests ------------------------------------------------------------------------------------

bool BuilderInput::IsDragInProgress() const {
  const BuilderToolState& t = m_tool;
  const bool selection = t.selection != nullptr;
  // A drag flag counts only together with its target: obstacleDrag with a negative dragObstacle is
  // no drag, and a group move without a selection is none either.
  return t.rubberBand || (t.pathEdit && t.HasPathTarget() && (t.nodeDrag || t.newNodeDrag)) ||
         (t.unitDragPending && t.dragUnit.IsSet()) || (t.obstacleDrag && t.dragObstacle >= 0) ||
         (t.holeDrag && t.dragHole >= 0) ||
         ((t.unitGroupMove || t.obstacleGroupMove || t.holeGroupMove) && selection) ||
         (Builder() && Builder()->IsMapInputDragging());
}

// Tells whether a tool already holds what it will act on. Fire Mission counts once its gun is
// chosen, and the range, field-of-fire and suppress tools once their unit is set; path editing,
// mounting, mine laying and the line-of-sight fan count as soon as they are on.
bool BuilderInput::HasPendingToolTarget() const {
  const BuilderToolState& t = m_tool;
  return t.pathEdit || t.mountMode || t.deployMinesMode || (t.fireMissionMode && t.fireMissionUnitChosen) ||
         t.losFanMode || (t.maxRangeTool && t.maxRangeUnit.IsSet()) ||
         (t.fieldOfFireTool && t.fieldOfFireUnit.IsSet()) || (t.suppressTool && t.suppressUnit.IsSet()) ||
         t.cargoChosen || t.MountWaitingForCargo() || (Builder() && Builder()->IsMapInputPending());
}

// Wider than HasPendingToolTarget for the unit tools: an armed Fire Mission or range tool counts
// even before it has a unit, and so do a waiting order bit and busy units.
bool BuilderInput::IsUnitToolActive() const {
  const BuilderToolState& t = m_tool;
  return t.pathEdit || t.mountMode || t.fireMissionMode || t.losFanMode || t.deployMinesMode ||
         t.orderTools != 0 || t.fieldOfFireTool || t.maxRangeTool || t.suppressTool || UnitsBusy();
}

bool BuilderInput::IsViewBusy() const {
  return ClockRunning() || IsDragInProgress() || HasPendingToolTarget() || IsUnitToolActive();
}

// --- ending the tools and the selection ---------------------------------------------------------

void BuilderInput::ClearSelection() {
  BuilderToolState& t = m_tool;
  t.unitGroupMove = t.obstacleGroupMove = t.holeGroupMove = false;
  // The marks are removed through the list, so this must come before the list is destroyed and
  // before the flags that tell its kind are cleared.
  if (m_doc && t.selection) {
    if (t.obstaclesSelected) m_doc->UnmarkObstacleSelection(t.selection.get());
    if (t.holesSelected) m_doc->UnmarkHoleSelection(t.selection.get());
  }
  t.selection.reset();
  t.selectionFlag = t.obstaclesSelected = t.holesSelected = false;
  t.graphicsSelection = false;
  t.overlay.selection.reset();
  t.currentGraphic = -99;
}

// ClearSelection and EndPathEdit are deliberately not called: the first would unmark objects and
// the second would apply the edited path, both in the document. The mode flags stay as they are,
// so this does not replace CancelToolModes.
void BuilderInput::ForgetScenarioObjects() {
  BuilderToolState& t = m_tool;
  t.editedPath.reset();
  t.pathUnit = {};
  t.selectedHierarchy.clear();
  t.selection.reset();
  t.selectionFlag = t.obstaclesSelected = t.holesSelected = false;
  t.unitPickList.reset();
  t.hierarchyPickList.clear();
  t.hierarchyPickPending = false;
  t.contextUnit = {};
  t.contextUnitName.clear();
  t.contextNodeName.clear();
  t.contextNodeSide = -1;
  // The overlay's graphics may go with the scenario: what names them goes,
  // and an undo copy of the old overlay must not replace the new one.
  t.overlay.selection.reset();
  t.graphicsSelection = false;
  t.currentGraphic = -99;
  t.overlay.EndSteps();
  t.overlay.undo.reset();
  t.overlay.undoSlot = -1;
}

// A set unit takes precedence over a hierarchy name. False also covers the case with no document,
// no path or neither target.
bool BuilderInput::ApplyEditedPath() {
  BuilderToolState& t = m_tool;
  if (!m_doc || !t.editedPath) return false;
  if (t.pathUnit.IsSet())
    return m_doc->ApplyPathToUnit(t.pathUnit.unit, t.pathUnit.array, t.pathUnit.side, t.editedPath.get()) !=
           0;
  if (!t.selectedHierarchy.empty())
    return m_doc->ApplyPathToPlatoon(t.selectedHierarchy, t.editedPath.get()) != 0;
  return false;
}

void BuilderInput::ApplyLivePathEdit() {
  // While the clock runs the unit goes on along the path as it is edited.
  if (!ClockRunning()) return;
  BuilderToolState& t = m_tool;
  bool ok = false;
  if (m_doc && t.editedPath) {
    // For a hierarchy this uses the node order by name, not the ApplyPathToPlatoon call that ends
    // an edit.
    ok = t.pathUnit.IsSet()
             ? m_doc->ApplyPathToUnit(t.pathUnit.unit, t.pathUnit.array, t.pathUnit.side,
                                      t.editedPath.get()) != 0
             : m_doc->ApplyNodeOrderByName(t.editedPath.get(), t.selectedHierarchy, false) != 0;
  }
  // Reached when the document refuses the path and also when there is no path to apply. The cancel
  // runs EndPathEdit, which tries the path once more before dropping it.
  if (!ok) CancelToolModes(false);
}

// Applies the path only while pathEdit is still set, so it must run before the mode flags are
// reset. The answer is ignored: a refused path is dropped like an accepted one. pathEdit itself is
// left for the caller to clear.
void BuilderInput::EndPathEdit() {
  BuilderToolState& t = m_tool;
  if (t.pathEdit && t.editedPath) ApplyEditedPath();
  t.editedPath.reset();
  t.selectedHierarchy.clear();
  t.pathUnit = {};
  t.nodeDelete = false;
}

// With a point, the selection makes its last move from the last position noted (moveX, moveY) to
// that point. With null the group stays where it stands, and the moves just end.
void BuilderInput::FinishGroupMoves(const MapPoint* at) {
  BuilderToolState& t = m_tool;
  if (m_doc && t.selection && at) {
    if (t.unitGroupMove) m_doc->DragSelectedUnits(t.selection.get(), t.moveX, t.moveY, at->fx, at->fy);
    if (t.obstacleGroupMove) m_doc->DragObstacle(t.selection.get(), t.moveX, t.moveY, at->fx, at->fy);
    if (t.holeGroupMove) m_doc->DragHole(t.selection.get(), t.moveX, t.moveY, at->fx, at->fy);
  }
  t.unitGroupMove = t.obstacleGroupMove = t.holeGroupMove = false;
}

// Forgets the cargo but keeps mountMode and the carrier, so the tool can take another cargo.
void BuilderInput::ResetMount() {
  BuilderToolState& t = m_tool;
  t.cargoChosen = false;
  t.cargoUnit = {};
  t.cargoList.reset();
  t.cargoPlatoon.clear();
  t.cargoPlatoonSide = -1;
}

// Brings the view back to rest, or to plain overlay editing if an overlay is being edited. The
// order matters: the overlay step ends first, then the selection and path are dealt with while the
// flags describing them still hold, and the tool state is reset last.
void BuilderInput::CancelToolModes(bool finishOverlayStep) {
  BuilderToolState& t = m_tool;
  if (finishOverlayStep) EndOverlayEditStep();
  const bool overlay = t.editingManeuver || t.editingSittemp;
  if (!overlay) ClearSelection();
  m_host.SetToolBarMode(overlay ? kToolBarOverlay : kToolBarRest);
  // Paths are applied before the state goes; a group move ends where it
  // last stood (its steps were applied as the mouse moved).
  EndPathEdit();
  t.unitGroupMove = t.obstacleGroupMove = t.holeGroupMove = false;
  // Overlay editing survives a cancel that the overlay's own steps ask for.
  // While an overlay is edited its selection stays too.
  const bool keepManeuver = t.editingManeuver, keepSittemp = t.editingSittemp;
  const int keepGraphic = t.currentGraphic;
  const bool keepGraphics = t.graphicsSelection;
  // This reset covers the editing flags and the current graphic too, which is why they were saved
  // above and are put back below.
  t.CancelToolModes();
  t.editingManeuver = keepManeuver;
  t.editingSittemp = keepSittemp;
  if (overlay) {
    t.currentGraphic = keepGraphic;
    t.graphicsSelection = keepGraphics;
  }
  Refresh();
}

// --- the selection -----------------------------------------------------------------------------------

bool BuilderInput::SelectTaskOrg(CHierarchyPlatoon* platoon, std::unique_ptr<CTaskOrgArray> list, int* mode,
                                 bool centre, bool skipApply) {
  if (!list) return false;
  // The old selection goes before the new list moves in, so that obstacle or hole marks are
  // removed with the list they belong to.
  ClearSelection();
  if (mode) *mode = GetOrderToolMode();
  m_tool.selection = std::move(list);
  m_tool.selectionFlag = true;
  // The waiting tool may take the list over as cargo or mine layers, or delete its units, so from
  // here on the selection may be null; the centring below tests it again.
  if (!skipApply) ApplySelectionToTool(platoon);
  if (centre) {
    // The start value fails the test for positive coordinates below, so the view does not move
    // when no position was found. A first unit at 120, 80 is centred on; a list whose first entry
    // resolves to no unit leaves the view where it is.
    float x = -99.0f, y = -99.0f;
    if (platoon) {
      platoon->GetLeaderPosition(&x, &y, Units(), true);
    } else if (m_tool.selection && m_tool.selection->GetSize() > 0) {
      const CTaskOrg* first = m_tool.selection->GetAt(0);
      if (CUnit* u = first
                         ? ResolveUnit(first->m_unitIndex, first->m_unitArrayIndex, m_tool.selection->m_side)
                         : nullptr) {
        x = u->m_x;
        y = u->m_y;
      }
    }
    if (x > 0.0f && y > 0.0f) m_host.CenterOnMapPoint(x, y);
  }
  Refresh();
  return true;
}

// The waiting tools' own tests of a unit: a carrier that can unload, a
// unit that may board a carrier, a carrier for the chosen cargo, a gun for
// a fire mission, a mine layer.
bool BuilderInput::UnitFitsTool(const CUnit& u) const {
  const BuilderToolState& t = m_tool;
  CQorUnits* units = Units();
  // Null when the document has no database; the tests below get it as it is.
  CQorDatabase* db = m_doc && m_doc->IsPresent(CQorDoc::kDatabase) ? m_doc->GetDatabase() : nullptr;
  int bits = 0;
  // The tests run one after the other and the first that passes decides, so the answer does not
  // say which tool the unit fits.
  if (t.dismountMode && u.CanLoadOrUnload(db, false, false, units, Map(), false, false, &bits)) return true;
  if (t.fireMissionMode && !t.fireMissionUnitChosen && u.CanFireMission(db)) return true;
  if (t.MountWaitingForCargo() && u.CanBoard(db, units, kCarrierKinds, 0, 0.0f, false, false)) return true;
  if (t.mountMode && t.cargoChosen) {
    const CUnit* cargo = ResolveUnit(t.cargoUnit);
    // A known cargo unit must be able to board this very carrier and cannot board itself. If
    // cargoUnit names no unit, as when the cargo was taken as a list, a general test of whether
    // the carrier can load has to do.
    if (cargo ? cargo != &u && CanBoardCarrier(*cargo, u, db, units)
              : u.CanLoadOrUnload(db, true, false, units, Map(), false, false, &bits))
      return true;
  }
  return t.MinesWaitingForLayer() && u.CanDeployMines(false);
}

// One fitting unit is enough: in a list of three where just the last one fits, the answer is true.
// Hierarchy entries are skipped, since they name no single unit.
bool BuilderInput::SelectionFitsTool() const {
  const CTaskOrgArray* s = m_tool.selection.get();
  if (!s) return false;
  for (int i = 0; i < s->GetSize(); ++i) {
    const CTaskOrg* e = s->GetAt(i);
    const CUnit* u =
        e && !e->IsHierarchyKind() ? ResolveUnit(e->m_unitIndex, e->m_unitArrayIndex, s->m_side) : nullptr;
    if (u && UnitFitsTool(*u)) return true;
  }
  return false;
}

// Offers the selection to the tools in a fixed order: first a tool waiting for such units, then
// unit deletion, then the order tool. The first that applies ends the matter, so one selection
// never serves two tools.
void BuilderInput::ApplySelectionToTool(CHierarchyPlatoon* platoon) {
  BuilderToolState& t = m_tool;
  if (!m_doc || !t.selectionFlag || !t.selection || t.selection->IsEmpty()) return;
  // Read now because the list may be moved out of the selection below.
  const int side = t.selection->m_side;
  const bool fits = SelectionFitsTool();
  if (fits) {
    const BuilderInputHost::Echelons e = m_host.GetEchelons();
    // Follows the order of the tests in UnitFitsTool. Since the fit comes from any single unit,
    // the whole selection is handed over, including units that do not fit.
    if (t.dismountMode) {
      m_doc->ApplyDefaultToolOrder(t.selection.get(), e.vehicles, e.platoons, e.companies);
    } else if (t.fireMissionMode && !t.fireMissionUnitChosen) {
      t.fireMissionUnitChosen = true;
    } else if (t.MountWaitingForCargo()) {
      // Ownership passes to the cargo list, which leaves the selection null, so its flag is
      // cleared too. The platoon is kept by name and side because its node may be gone when the
      // carrier is chosen.
      t.cargoList = std::move(t.selection);
      t.selectionFlag = false;
      t.cargoPlatoon = platoon ? platoon->m_name : std::string();
      t.cargoPlatoonSide = platoon ? platoon->m_side : -1;
      t.cargoChosen = true;
    } else if (t.mountMode && t.cargoChosen) {
      CHierarchyPlatoon* cargoNode = FindNode(t.cargoPlatoon, t.cargoPlatoonSide);
      // If the mount is refused the cargo stays chosen, so another carrier can be tried.
      // ResetMount runs only after success.
      if (m_doc->MountUnits(t.cargoUnit.unit, t.cargoUnit.array, t.cargoList.get(), -99, -99, side,
                            t.selection.get(), cargoNode, platoon)) {
        ResetMount();
      }
    } else if (t.MinesWaitingForLayer()) {
      t.mineLayers = std::move(t.selection);
      t.selectionFlag = false;
    }
    Refresh();
    return;
  }
  if (t.unitDelete) {
    m_doc->DeleteSelectedUnits(t.selection.get());
    // The list names units that have just been deleted, so it must not stay selected.
    ClearSelection();
    Refresh();
    return;
  }
  // With no order tool armed the bit is 0, and the selection simply stays selected.
  const int bit = GetOrderToolMode();
  if (bit != 0) {
    const BuilderInputHost::Echelons e = m_host.GetEchelons();
    if (m_doc->ApplyOrderToSelection(t.selection.get(), bit, e.vehicles, e.platoons, e.companies, 0, 0,
                                     -99.0f, -99.0f))
      Refresh();
  }
}

// The first unit fixes the side of the selection, and a unit of another side is refused: with side
// 0 selected, adding a unit of side 1 answers false and leaves the selection as it was.
bool BuilderInput::AddUnitToSelection(int unit, int array, int side) {
  BuilderToolState& t = m_tool;
  // Obstacles or holes selected give way to units.
  if (t.obstaclesSelected || t.holesSelected) ClearSelection();
  if (!t.selection) {
    t.selection = std::make_unique<CTaskOrgArray>();
    t.selection->m_side = side;
  }
  if (t.selection->m_side != side) {
    if (t.selection->IsEmpty()) {
      t.selection.reset();
      t.selectionFlag = false;
    }
    return false;
  }
  // Indexes that lead to no unit add nothing, and a unit already in the list is not added twice.
  if (ResolveUnit(unit, array, side)) t.selection->AddUnique(std::make_unique<CTaskOrg>(unit, array));
  // A list made above that received nothing is dropped again, so that the flag is never set on an
  // empty selection. With earlier entries the answer is true even if this call added nothing.
  if (t.selection->IsEmpty()) {
    t.selection.reset();
    t.selectionFlag = false;
    return false;
  }
  t.selectionFlag = true;
  return true;
}

// Follows the same rules as AddUnitToSelection, with the node adding its own units. True means the
// selection holds something, not that this node contributed to it.
bool BuilderInput::AddPlatoonToSelection(CHierarchyPlatoon* platoon) {
  BuilderToolState& t = m_tool;
  if (!platoon) return false;
  if (t.obstaclesSelected || t.holesSelected) ClearSelection();
  if (!t.selection) {
    t.selection = std::make_unique<CTaskOrgArray>();
    t.selection->m_side = platoon->m_side;
  }
  if (t.selection->m_side != platoon->m_side) {
    if (t.selection->IsEmpty()) {
      t.selection.reset();
      t.selectionFlag = false;
    }
    return false;
  }
  platoon->AddToTaskOrg(t.selection.get(), false, false, false);
  if (t.selection->IsEmpty()) {
    t.selection.reset();
    t.selectionFlag = false;
    return false;
  }
  t.selectionFlag = true;
  return true;
}

// Stops a drag of the node at index 1 of the named hierarchy's path and forgets both drag indexes.
// Drags of other nodes go on, and an empty name never matches, although selectedHierarchy is empty
// while a unit's path is edited.
void BuilderInput::CancelNodeDragForHierarchy(const std::string& name) {
  BuilderToolState& t = m_tool;
  if (t.selectedHierarchy != name || name.empty()) return;
  if ((t.nodeDrag && t.dragNodeIndex == 1) || (t.newNodeDrag && t.newNodeIndex == 1)) {
    t.nodeDrag = t.newNodeDrag = false;
    t.dragNodeIndex = t.newNodeIndex = -99;
  }
}

// --- the status pane -------------------------------------------------------------------------------

std::string BuilderInput::StatusTextAt(const MapPoint& p) {
  CQorGameMap* map = Map();
  if (!m_doc || !map) return {};
  const BuilderInputHost::Echelons e = m_host.GetEchelons();
  // The unit tip is looked up in view pixels and the position text in map pixels, so both parts of
  // the point must be filled. Without a units component the tip stays empty and the position is
  // shown.
  std::string text =
      Units() ? m_doc->GetUnitTipText(p.vx, p.vy, e.vehicles, e.platoons, e.companies) : std::string();
  if (text.empty()) text = map->MapPositionText(p.px, p.py);
  return text;
}

}  // namespace qor
