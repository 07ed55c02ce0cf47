// The left button, the double click and the mouse movement of the map view:
// a press is offered to the map input, the selection, the active tool mode
// and the drags of deployment in a fixed order; the release completes drags
// and the rubber band; the movement feeds the status bar, the data tip and
// every drag.
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "game/app/qor_app.h"
#include "game/view/qor_view.h"
#include "game/windows/data_tip_wnd.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/carrier_boarding.h"
#include "model/units/unit.h"

namespace qor {

namespace {

// Turns Qt's mouse events into map points and drives the tool state in m_tool with them. A press
// runs through a fixed list of steps, and a step that takes it normally returns, so the earlier
// steps win. Drags are started by setting flags and indices that the movement and the release read
// later; the release clears them. Movement also refreshes the status text and the data tip. Each
// left-button or move handler converts the cursor through ConvertMousePoint before any hit test,
// and an index of -99 means that nothing was hit.
QorApp* GameApp() { return HasApp() ? dynamic_cast<QorApp*>(&App()) : nullptr; }

// The unit lock kinds the picks test.
constexpr int kUnitLockSetupMove = 0x80000;
// These are masks of several lock bits, and having one of the bits is meant to be enough. The mask
// below holds the same two bits plus 0x200000, so path editing refuses more units than the picks
// do.
constexpr int kUnitLockInputOrInvisible = 0x500000;
constexpr int kUnitLockAnyInput = 0x700000;

}  // namespace

// Reads the buttons held down, not the one that caused the event. In a release event Qt no longer
// lists the released button, so the left flag is absent there.
unsigned KeyFlagsOf(const QMouseEvent* event) {
  unsigned flags = 0;
  if (event->buttons() & Qt::LeftButton) flags |= kMouseLeft;
  if (event->buttons() & Qt::RightButton) flags |= kMouseRight;
  if (event->modifiers() & Qt::ShiftModifier) flags |= kMouseShift;
  if (event->modifiers() & Qt::ControlModifier) flags |= kMouseControl;
  return flags;
}

}  // namespace qor

// --- point conversion and hit tests ------------------------------------------------------------------

bool CQorView::ConvertMousePoint(int cx, int cy, bool clamp, MousePoint* out) const {
  // Fills every coordinate system of the point at once: map pixels, view coordinates and map
  // position. On failure the output is left untouched, so callers must stop when the result is
  // false.
  CQorGameMap* map = GetMap();
  if (!map || map->m_elevationName.empty() || !map->GetElevationMap()) return false;
  const int w = viewport()->width(), h = viewport()->height();
  if (clamp) {
    // A drag that leaves the window keeps to its edge.
    cx = std::clamp(cx, 0, std::max(0, w - 1));
    // The inner max keeps the upper bound from going below 0 when the viewport has no size, since
    // std::clamp needs ordered bounds. In a viewport 600 high, a cursor at 650 becomes 599.
    cy = std::clamp(cy, 0, std::max(0, h - 1));
  } else if (cx < 0 || cy < 0 || cx >= w || cy >= h) {
    return false;
  }
  const CElevationMap* elevation = map->GetElevationMap();
  int px = 0, py = 0;
  LogicalToMapPixel(cx + GetScrollX(), cy + GetScrollY(), &px, &py);
  // Points beyond the map's edge are taken at the edge.
  px = std::clamp(px, 0, std::max(0, elevation->m_width / 2 - 1));
  // Map pixels run at half the elevation map's size: with m_height at 1000 the last valid pixel is
  // 499.
  py = std::clamp(py, 0, std::max(0, elevation->m_height / 2 - 1));
  out->px = px;
  out->py = py;
  // The other two systems are derived from the clamped pixel, so all three describe the same spot.
  map->MapPixelToView(px, py, &out->vx, &out->vy);
  float x = 0.0f, y = 0.0f;
  elevation->PixelToMap(px, py, &x, &y);
  out->x = x;
  out->y = y;
  return true;
}

// The plan and side are both input and output: the document is asked with the wanted side and
// writes back what it found. On a miss the side is set back to the wanted one, so callers can go
// on using it.
int CQorView::UnitAt(const MousePoint& p, int wantedSide, int* plan, int* side) const {
  CQorDoc* doc = GetDocument();
  if (!doc || !doc->IsPresent(CQorDoc::kUnits)) return -99;
  *plan = 0;
  *side = wantedSide;
  const int index = doc->FindUnitAtPoint(p.vx, p.vy, plan, side, m_options.showVehicles, true);
  if (index == -99) *side = wantedSide;
  return index;
}

// Accepts -99 and returns null for it, which lets callers pass the result of UnitAt straight in
// and test just the pointer. The unit stays owned by the document's units.
CUnit* CQorView::ResolveUnit(int index, int plan, int side) const {
  CQorDoc* doc = GetDocument();
  if (index == -99 || !doc || !doc->IsPresent(CQorDoc::kUnits)) return nullptr;
  return doc->GetUnits()->GetUnit(index, plan, side);
}

CHierarchyPlatoon* CQorView::MarkerAt(const MousePoint& p, int* side, bool platoons, bool companies,
                                      bool inputFilter) const {
  CQorDoc* doc = GetDocument();
  // Markers the map does not show cannot be hit.
  if (!doc || (!platoons && !companies)) return nullptr;
  return doc->FindPlatoonAtPoint(p.vx, p.vy, side, platoons, companies, inputFilter, false);
}

// Dragging pieces needs the deployment phase and no other drag or tool mode. Without an
// application there is no phase, so the answer is false.
bool CQorView::MayStartDrag() const {
  CQorDoc* doc = GetDocument();
  if (doc && doc->IsAIOrderBeingPlaced()) return false;
  if (!qor::HasApp() || !qor::App().IsDeploymentPhase()) return false;
  return !IsDragInProgress() && !IsToolModeActive();
}

// Stores the anchor from which DragSelectedUnits measures the movement. The y value loses its
// fraction while x keeps it: a press at (80.5, 120.7) gives the anchor (80.5, 120).
void CQorView::StartSelectionDrag(const MousePoint& p) {
  m_tool.unitDrag = true;
  m_tool.dragX = p.x;
  m_tool.dragY = float(qor::TruncToInt(p.y));
}

// --- Qt's mouse events -------------------------------------------------------------------------------

void CQorView::mousePressEvent(QMouseEvent* event) {
  // Any press hides a shown tip and cancels a pending one: no tip opens
  // over the menu or the drag the press starts.
  if (m_dataTip) m_dataTip->Hide();
  // A scroll area receives its mouse events in viewport coordinates, which is what
  // ConvertMousePoint compares with the viewport's size.
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    OnLButtonDown(qor::KeyFlagsOf(event), at.x(), at.y());
    return;
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void CQorView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    OnLButtonUp(qor::KeyFlagsOf(event), at.x(), at.y());
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

// Qt delivers the second press of a double click here instead of as a press, so OnLButtonDown does
// not see it. The release that follows still reaches OnLButtonUp.
void CQorView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    OnLButtonDblClk(qor::KeyFlagsOf(event), at.x(), at.y());
    return;
  }
  QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CQorView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  OnMouseMove(qor::KeyFlagsOf(event), at.x(), at.y());
}

// --- the left press ---------------------------------------------------------------------------------------

void CQorView::OnLButtonDown(unsigned flags, int cx, int cy) {
  // The labels are settled before the hit tests, so that units are hit where the current zoom
  // draws them.
  SettleUnitLabels();
  MousePoint p;
  // Unlike a drag, a press outside the viewport is not moved to the edge but dropped.
  if (!ConvertMousePoint(cx, cy, false, &p)) return;
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  qor::ViewToolState& t = m_tool;
  // 1. An order datum being entered takes the press.
  if (qor::QorApp* app = qor::GameApp(); app && app->IsMapInputActive()) {
    app->OnMapInputMouse(qor::kInputPress, p.x, p.y);
    RefreshView(false);
    return;
  }
  // Units may have gone since the last event, and the steps below use the selection without
  // checking each entry.
  PruneSelection();
  const bool haveUnits = doc->IsPresent(CQorDoc::kUnits);
  // 2. Shift adds the marker, else the unit, to the selection.
  if ((flags & qor::kMouseShift) && !IsBusy()) {
    if (haveUnits) {
      // The search starts from the side already selected, because the add methods refuse units of
      // another side.
      const int selSide = t.unitsSelected && t.selection ? t.selection->m_side : 0;
      int side = selSide;
      CHierarchyPlatoon* node = MarkerAt(p, &side, m_options.showPlatoons, m_options.showCompanies, false);
      int added = 0;
      if (node) {
        added = AddNodeToSelection(node);
      } else {
        int plan = 0, uside = selSide;
        const int index = UnitAt(p, selSide, &plan, &uside);
        if (index != -99) added = AddUnitToSelection(index, plan, uside);
      }
      // The mode is told about the selection only if something was added, so a refused unit does
      // not advance a stage.
      if (added) {
        ApplyPickModeToSelection(node);
        PlayPickSound();
      }
    }
    // A shifted press ends here even when it hits nothing, so it does not open a rubber band.
    RefreshView(false);
    return;
  }
  // 3. Fire mission: the firing unit.
  if (t.fireMissionMode && !t.firingUnitChosen) {
    // A press that hits no firing unit goes on to the later steps. It may hit a marker or open the
    // rubber band there, and either can provide a firing group through ApplyPickModeToSelection.
    int plan = 0, side = 0;
    const int index = doc->FindFireUnitAt(p.vx, p.vy, &plan, &side, m_options.showVehicles);
    if (index != -99) {
      t.firingUnit = index, t.firingPlan = plan, t.firingSide = side;
      t.firingUnitChosen = true;
      PlayPickSound();
      RefreshView(false);
      return;
    }
  } else if (t.fireMissionMode && t.firingUnitChosen) {
    // 4. Fire mission: a target for the selection, else the firing unit.
    const int done = t.unitsSelected && t.selection
                         ? doc->AddFireMissionForSelection(t.selection.get(), p.x, p.y)
                         : doc->AddUnitFireMission(t.firingUnit, t.firingPlan, t.firingSide, p.x, p.y);
    // Every press in this state ends here, and the firing choice stays, so several targets can be
    // given in a row.
    if (done) PlayPickSound();
    RefreshView(false);
    return;
  }
  const bool pathTarget = t.pathUnit != -99 || !t.pathPlatoon.empty();
  CQorGameMap* map = GetMap();
  // 5. Delete-nodes: the node under the cursor goes.
  if (t.pathEdit && t.deleteNodes && pathTarget && t.workingPath) {
    const int n = t.workingPath->HitTest(p.x, p.y, map);
    if (n != -99) {
      // The first node is the path's start and cannot simply be removed. Deleting it reduces the
      // path to one point at that same place.
      if (n == 0) {
        const CNode* first = t.workingPath->GetAt(0);
        t.workingPath->ResetToPoint(first->m_x, first->m_y, t.pathSide != 0);
      } else {
        t.workingPath->RemoveNodeAt(n);
      }
      // This call may cancel the path mode when the commit fails, so nothing after it touches the
      // working path.
      ApplyLivePathEdit();
      doc->SetModifiedFlag(true);
      PlayPickSound();
      RefreshView(false);
      return;
    }
  }
  // 6. The last node appends, another node drags, the first only refreshes.
  if (t.pathEdit && pathTarget && t.workingPath && !t.nodeDrag && !t.nodeAppend && !t.deleteNodes) {
    const int n = t.workingPath->HitTest(p.x, p.y, map);
    if (n != -99) {
      const int last = t.workingPath->GetSize() - 1;
      // The last node is tested before the first. In a path of one node, index 0 is both, and the
      // press appends instead of being ignored.
      if (n == last) {
        t.workingPath->InsertClamped(last + 1, p.x, p.y, nullptr, map);
        t.workingPath->m_lastNodeProvisional = 1;
        // Normally, pressing node 3 of a path of four inserts at 4 and makes this index 4. It is
        // read from the new size, and movement and release use it to find the node.
        t.appendNodeIndex = t.workingPath->GetSize() - 1;
        t.nodeAppend = true;
        ApplyLivePathEdit();
      } else if (n != 0) {
        t.dragNodeIndex = n;
        t.nodeDrag = true;
      }
      RefreshView(false);
      return;
    }
  }
  // 7. A marker: its units are selected (or the selection dragged).
  if (haveUnits) {
    int side = 0;
    CHierarchyPlatoon* node =
        MarkerAt(p, &side, m_options.showPlatoons, m_options.showCompanies, GetToolModeBit() != 0);
    if (node) {
      // Whether a drag may start is worked out before the press changes the selection, and the
      // same answer serves both branches below.
      const bool mayDrag = MayStartDrag() && !node->IsLocked(qor::lock::kSetup);
      // A marker that is already selected drags the whole selection. Selecting it again would
      // reduce the selection to this one marker.
      if (t.unitsSelected && t.selection && mayDrag && t.selection->FindName(node->m_name) != -99) {
        StartSelectionDrag(p);
        RefreshView(false);
        return;
      }
      auto list = std::make_unique<CTaskOrgArray>();
      node->AddToTaskOrg(list.get(), true, false, false);
      // The node's list may hold hierarchy entries alone. Without at least one real unit there is
      // nothing to select, and the press goes on to the unit steps.
      const bool hasUnits = std::any_of(list->begin(), list->end(), [](const std::unique_ptr<CTaskOrg>& e) {
        return e && !e->IsHierarchyKind();
      });
      if (hasUnits) {
        SelectTaskOrg(node, std::move(list), nullptr, false, false);
        PlayPickSound();
        // SelectTaskOrg prunes the list and may leave no selection, so it is tested again before a
        // drag starts.
        if (mayDrag && node->GetLeaderElement() && t.unitsSelected && t.selection) {
          // The platoon's path starts where its leader stands.
          doc->FindNodePlatoon(node->m_name);
          StartSelectionDrag(p);
        }
        RefreshView(false);
        return;
      }
    }
  }
  CQorDatabase* db = doc->GetDatabase();
  CQorUnits* units = haveUnits ? doc->GetUnits() : nullptr;
  // 8. Mount, stage 1: the unit that mounts.
  if (t.mountMode && t.mountStage1 && !t.mountStage2) {
    // If no suitable unit is hit, the press continues and can open the rubber band, whose units
    // then enter the mount stages as a group.
    int plan = 0, side = 0;
    const int index = UnitAt(p, 0, &plan, &side);
    CUnit* u = ResolveUnit(index, plan, side);
    int fit = 0;
    // The second argument separates the two directions: false asks about loading, true in the
    // dismount step about unloading.
    if (u && u->CanLoadOrUnload(db, false, false, units, map, true, false, &fit)) {
      t.mountUnit = index, t.mountPlan = plan, t.mountSide = side;
      t.mountFit[0] = fit;
      t.carrierNode = nullptr;
      t.mountStage1 = false;
      t.mountStage2 = true;
      PlayPickSound();
      RefreshView(false);
      return;
    }
  } else if (t.mountMode && t.mountStage2) {
    // 9. Mount, stage 2: the carrier.
    const int cargoSide = t.mountingList ? t.mountingList->m_side : t.mountSide;
    int plan = 0, side = cargoSide;
    const int index = UnitAt(p, cargoSide, &plan, &side);
    CUnit* carrier = ResolveUnit(index, plan, side);
    // This is null when a group is mounting, since mountUnit is then -99. The boarding test needs
    // a single cargo unit, so for a group the decision is left to MountUnits.
    CUnit* cargo = ResolveUnit(t.mountUnit, t.mountPlan, t.mountSide);
    const bool fits =
        carrier && (cargo ? cargo != carrier && qor::CanBoardCarrier(*cargo, *carrier, db, units)
                          : t.mountingList != nullptr);
    if (fits) {
      if (doc->MountUnits(t.mountUnit, t.mountPlan, t.mountingList.get(), index, plan, side, nullptr,
                          t.mountingNode, t.carrierNode)) {
        // Just a successful mount resets the stage. After a refusal the cargo stays chosen and
        // another carrier can be tried.
        t.mountStage2 = false;
        t.mountStage1 = true;
        t.mountUnit = -99;
        t.mountFit[0] = 0, t.mountFit[1] = -99, t.mountFitValue = -99.0f;
        t.mountingList.reset();
        t.mountingNode = nullptr;
        PlayPickSound();
      }
      RefreshView(false);
      return;
    }
  }
  // 10. Upload: the carrier, then the receiver.
  if (t.uploadMode && !t.uploadStage2) {
    int plan = 0, side = 0;
    const int index = UnitAt(p, 0, &plan, &side);
    CUnit* u = ResolveUnit(index, plan, side);
    if (u && u->CanUploadAmmo()) {
      t.carrierUnit = index, t.carrierPlan = plan, t.carrierSide = side;
      t.uploadStage1 = false;
      t.uploadStage2 = true;
      PlayPickSound();
      RefreshView(false);
      return;
    }
  } else if (t.uploadMode && t.uploadStage2) {
    // The supplier may be a group selected earlier or one picked unit, and its side limits the
    // search for the receiver.
    const int supplierSide = t.carrierList ? t.carrierList->m_side : t.carrierSide;
    int plan = 0, side = supplierSide;
    const int index = UnitAt(p, supplierSide, &plan, &side);
    // The receiver is a single unit here, so its list is null. If nothing was transferred, the
    // press goes on to the later steps and the supplier stays chosen.
    if (index != -99 && doc->TransferAmmunition(index, plan, nullptr, t.carrierUnit, t.carrierPlan, side,
                                                t.carrierList.get()) > 0) {
      t.uploadStage2 = false;
      t.uploadStage1 = true;
      t.carrierUnit = -99;
      t.carrierList.reset();
      doc->SetModifiedFlag(true);
      PlayPickSound();
      RefreshView(false);
      return;
    }
  }
  // 11. Deploy mines: the mine layer, else the minefield's point.
  if (t.deployMinesMode) {
    bool picked = false;
    // After a group was chosen both stages are on. A press on a unit that can lay mines then
    // replaces the group, which is why the list is reset below, while a press elsewhere lays the
    // field.
    if (t.mineStage1) {
      int plan = 0, side = 0;
      const int index = UnitAt(p, 0, &plan, &side);
      CUnit* u = ResolveUnit(index, plan, side);
      if (u && u->CanDeployMines(true)) {
        t.mineUnit = index, t.minePlan = plan, t.mineSide = side;
        t.mineLayerList.reset();
        t.mineStage1 = false;
        t.mineStage2 = true;
        picked = true;
        PlayPickSound();
        RefreshView(false);
        return;
      }
    }
    if (!picked) {
      if (doc->LayMinesAt(t.mineUnit, t.minePlan, t.mineSide, t.mineLayerList.get(), p.x, p.y))
        PlayPickSound();
      // The mode returns to stage 1 whether or not the field was laid, so a layer must be chosen
      // again for the next one.
      t.mineStage1 = true;
      t.mineStage2 = false;
      t.mineUnit = -99;
      t.mineLayerList.reset();
      RefreshView(false);
    }
  }
  // 12. Dismount: the unit under the cursor leaves its carrier.
  if (t.dismountMode) {
    int plan = 0, side = 0;
    const int index = UnitAt(p, 0, &plan, &side);
    CUnit* u = ResolveUnit(index, plan, side);
    int fit = 0;
    if (u && u->CanLoadOrUnload(db, true, false, units, map, true, false, &fit)) {
      doc->DismountUnit(index, plan, side);
      PlayPickSound();
      RefreshView(false);
      return;
    }
  }
  // 13. LOS fan: from the unit under the cursor, else from the point.
  if (t.losFanMode && !t.singleUnitMove && !t.singleHoleMove && !t.singleObstacleMove && !t.nodeDrag &&
      !t.nodeAppend) {
    PlayPickSound();
    int plan = 0, side = 0;
    // A unit under the cursor becomes the origin and the fixed point is cleared. Otherwise the
    // point is stored and the unit cleared, so exactly one origin is set.
    const int index = haveUnits ? UnitAt(p, 0, &plan, &side) : -99;
    if (index != -99) {
      t.losUnit = index, t.losPlan = plan, t.losSide = side;
      t.losX = t.losY = -99.0f;
    } else {
      t.losUnit = -99;
      t.losX = p.x, t.losY = p.y;
    }
    RefreshView(false);
    return;
  }
  // 14. Order toggles on the unit under the cursor.
  const int bit = GetToolModeBit();
  if (bit != 0 && bit != qor::kMaxRangeBit && bit != qor::kFieldOfFireBit && bit != qor::kMarchSpeedBit &&
      bit != qor::kSuppressBit) {
    int plan = 0, side = -1;
    // The hit test is asked with side -1 here, where most picks pass 0. The order goes to the side
    // that UnitAt writes back.
    const int index = UnitAt(p, -1, &plan, &side);
    if (index != -99) {
      if (doc->ToggleUnitOrder(index, plan, side, bit)) PlayPickSound();
      RefreshView(false);
      return;
    }
  }
  // 15, 16. The suppress and max-range picks take a unit.
  auto pickUnit = [&](int wantedSide, int* outIndex, int* outPlan, int* outSide) {
    // Writes the caller's fields only once the unit is accepted. After a miss or a locked unit
    // they stay at -99, so the mode still waits for its unit.
    int plan = 0, side = wantedSide;
    const int index = UnitAt(p, wantedSide, &plan, &side);
    CUnit* u = ResolveUnit(index, plan, side);
    if (!u || u->IsUnavailable(qor::kUnitLockInputOrInvisible)) return false;
    *outIndex = index, *outPlan = plan, *outSide = side;
    PlayPickSound();
    RefreshView(false);
    return true;
  };
  // With a selection present no single unit is needed: the press goes on to step 17 and becomes
  // the group's point.
  if (t.suppressPick && t.suppressUnit == -99 && !(t.unitsSelected && t.selection)) {
    if (pickUnit(-1, &t.suppressUnit, &t.suppressPlan, &t.suppressSide)) return;
  }
  if (t.maxRangePick && t.maxRangeUnit == -99) {
    if (pickUnit(0, &t.maxRangeUnit, &t.maxRangePlan, &t.maxRangeSide)) return;
  }
  // 17. Suppress with a selection: the point is the selection's.
  if (t.suppressPick && t.unitsSelected && t.selection) {
    // Here the order carries the pressed point and two flags of 1. ApplyPickModeToSelection passes
    // zeros and -99 for the same arguments, because no point is known when units are merely
    // selected.
    doc->ApplyOrderToSelection(t.selection.get(), qor::kSuppressBit, m_options.showVehicles,
                               m_options.showPlatoons, m_options.showCompanies, 1, 1, p.x, p.y);
    RefreshView(false);
    return;
  }
  // 18. Max range of the picked unit.
  if (t.maxRangePick && t.maxRangeUnit != -99) {
    // The last argument tells the two users of this call apart: true for the maximum range, false
    // for the field of fire. The unit stays picked, so a further press moves the point.
    if (doc->SetUnitFireLimitPoint(p.x, p.y, t.maxRangeUnit, t.maxRangePlan, t.maxRangeSide, true))
      PlayPickSound();
    RefreshView(false);
    return;
  }
  // 19. Suppression point of the picked unit.
  if (t.suppressPick && t.suppressUnit != -99) {
    if (doc->SetUnitRangePoint(p.x, p.y, -99.0f, t.suppressUnit, t.suppressPlan, t.suppressSide))
      RefreshView(false);
    return;
  }
  // 20. Field of fire: the unit, then the point.
  if (t.fieldOfFirePick) {
    if (t.fieldOfFireUnit == -99) {
      if (pickUnit(0, &t.fieldOfFireUnit, &t.fieldOfFirePlan, &t.fieldOfFireSide)) return;
    } else {
      if (doc->SetUnitFireLimitPoint(p.x, p.y, t.fieldOfFireUnit, t.fieldOfFirePlan, t.fieldOfFireSide,
                                     false))
        PlayPickSound();
      RefreshView(false);
      return;
    }
  }
  // 21. Deployment: units, obstacles and holes are dragged or moved.
  if (MayStartDrag()) {
    // MayStartDrag excludes tool modes, so a mode whose step was missed above cannot move a unit
    // by accident.
    int plan = 0, side = 0;
    const int index = haveUnits ? UnitAt(p, 0, &plan, &side) : -99;
    CUnit* u = ResolveUnit(index, plan, side);
    if (u && !u->IsUnavailable(qor::kUnitLockSetupMove)) {
      // A unit that belongs to the selection moves the whole group; another unit moves alone and
      // leaves the selection as it is.
      if (t.unitsSelected && t.selection && t.selection->m_side == side &&
          t.selection->FindUnit(index, plan) != -99) {
        StartSelectionDrag(p);
      } else {
        t.singleUnitMove = true;
        t.moveUnit = index, t.movePlan = plan, t.moveSide = side;
      }
      return;
    }
    int oside = 0;
    // Obstacles and holes are looked up by map position, whereas units are hit in view
    // coordinates. Units are tried first, then obstacles, then holes.
    const int obstacle = doc->FindObstacleAt(p.x, p.y, &oside);
    if (obstacle != -99) {
      // Obstacles and holes have no plan, so their entries in the selection are found with -99 in
      // its place.
      if (t.obstaclesSelected && t.selection && t.selection->m_side == oside &&
          t.selection->FindUnit(obstacle, -99) != -99) {
        t.obstacleDrag = true;
        t.dragX = p.x;
        t.dragY = float(qor::TruncToInt(p.y));
      } else {
        t.singleObstacleMove = true;
        t.moveObstacle = obstacle;
        t.moveObstacleSide = oside;
      }
      return;
    }
    int hside = 0;
    const int hole = doc->FindHoleAt(p.x, p.y, &hside);
    if (hole != -99) {
      if (t.holesSelected && t.selection && t.selection->m_side == hside &&
          t.selection->FindUnit(hole, -99) != -99) {
        t.holeDrag = true;
        t.dragX = p.x;
        t.dragY = float(qor::TruncToInt(p.y));
      } else {
        t.singleHoleMove = true;
        t.moveHole = hole;
        t.moveHoleSide = hside;
      }
      return;
    }
  }
  // 22. Otherwise the selection goes and a rubber band opens.
  if (!t.unitDrag) ClearSelection();
  if (!t.rubberBandOpen && !t.unitDrag && !t.singleUnitMove) {
    // While a path is being edited, a press beside its nodes does not open a rubber band, though
    // the selection has been cleared.
    if (t.pathEdit && pathTarget) return;
    t.rubberBandOpen = true;
    // The corners are kept in map pixels, not window pixels, so the band stays on the same ground
    // if the view scrolls before the release.
    t.anchorX = t.cornerX = p.px;
    t.anchorY = t.cornerY = p.py;
  }
  RefreshView(false);
}

// --- the release -------------------------------------------------------------------------------------------

void CQorView::OnLButtonUp(unsigned, int cx, int cy) {
  SettleUnitLabels();
  MousePoint p;
  // The clamp lets a release outside the window still end the drag, at the nearest edge.
  if (!ConvertMousePoint(cx, cy, true, &p)) return;
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  qor::ViewToolState& t = m_tool;
  if (qor::QorApp* app = qor::GameApp(); app && app->IsMapInputActive()) {
    app->OnMapInputMouse(qor::kInputRelease, p.x, p.y);
    RefreshView(false);
    return;
  }
  const bool pathTarget = t.pathEdit && (t.pathUnit != -99 || !t.pathPlatoon.empty());
  if (t.singleUnitMove || t.singleObstacleMove || t.singleHoleMove || t.unitDrag || t.obstacleDrag ||
      t.holeDrag || (pathTarget && (t.nodeDrag || t.nodeAppend))) {
    // The end of any move also turns the LOS fan off and clears its origin.
    t.losFanMode = false;
    t.losUnit = -99;
    t.losX = t.losY = -99.0f;
  }
  // Pruning may leave no selection, which is why the unit drag below tests it first. The drag flag
  // is cleared in either case.
  PruneSelection();
  if (t.unitDrag) {
    if (t.selection) doc->DragSelectedUnits(t.selection.get(), t.dragX, t.dragY, p.x, p.y);
    t.unitDrag = false;
  } else if (t.singleObstacleMove) {
    doc->PlaceObstacleAt(t.moveObstacle, t.moveObstacleSide, p.x, p.y);
    t.singleObstacleMove = false;
    t.moveObstacle = -99, t.moveObstacleSide = -1;
  } else if (t.obstacleDrag) {
    if (t.selection) doc->DragObstacle(t.selection.get(), t.dragX, t.dragY, p.x, p.y);
    t.obstacleDrag = false;
  } else if (t.singleHoleMove) {
    doc->PlaceHoleAt(t.moveHole, t.moveHoleSide, p.x, p.y);
    t.singleHoleMove = false;
    t.moveHole = -99, t.moveHoleSide = -1;
  } else if (t.holeDrag) {
    if (t.selection) doc->DragHole(t.selection.get(), t.dragX, t.dragY, p.x, p.y);
    t.holeDrag = false;
  } else if (t.singleUnitMove) {
    // The last argument is false for this final placement, while the movement passes true for each
    // intermediate one.
    doc->MoveUnitTo(t.moveUnit, t.movePlan, t.moveSide, p.x, p.y, false);
    t.singleUnitMove = false;
    t.moveUnit = -99;
  } else if (pathTarget && (t.nodeDrag || t.nodeAppend)) {
    // One of the two flags is set, and it tells which index holds the node that follows the
    // cursor.
    const int n = t.nodeDrag ? t.dragNodeIndex : t.appendNodeIndex;
    if (t.workingPath) {
      if (CNode* node = t.workingPath->GetAt(n)) {
        node->m_x = p.x;
        node->m_y = p.y;
      }
      // The node is settled before ApplyLivePathEdit, so the path is committed without a
      // provisional end.
      t.workingPath->m_lastNodeProvisional = 0;
    }
    t.nodeDrag = t.nodeAppend = false;
    t.dragNodeIndex = t.appendNodeIndex = -99;
    ApplyLivePathEdit();
  } else if (t.rubberBandOpen) {
    t.cornerX = p.px;
    t.cornerY = p.py;
    t.rubberBandOpen = false;
    ClearSelection();
    // The map is used without a test because ConvertMousePoint has already failed if there is
    // none.
    CQorGameMap* map = GetMap();
    int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    map->MapPixelToView(t.anchorX, t.anchorY, &vx1, &vy1);
    map->MapPixelToView(t.cornerX, t.cornerY, &vx2, &vy2);
    auto found = doc->FindUnitsInRect(vx1, vy1, vx2, vy2, m_options.showVehicles, m_options.showPlatoons,
                                      m_options.showCompanies);
    // Units take precedence. Obstacles are searched when no unit was found during deployment, and
    // holes when there were no obstacles either, so a selection holds one kind.
    if (found && !found->IsEmpty()) {
      t.selection = std::move(found);
      t.unitsSelected = true;
      PlayPickSound();
      // From here the mode decides: in the first mount stage, for example, the units found become
      // the cargo and leave the selection.
      ApplyPickModeToSelection(nullptr);
    } else if (qor::HasApp() && qor::App().IsDeploymentPhase()) {
      auto obstacles = doc->SelectObstaclesInRect(vx1, vy1, vx2, vy2);
      if (obstacles && !obstacles->IsEmpty()) {
        t.selection = std::move(obstacles);
        t.obstaclesSelected = true;
        PlayPickSound();
        // The mark in the document is taken back by ClearSelection, so the list and its flag must
        // be in place for it.
        doc->MarkObstacleSelection(t.selection.get());
      } else {
        auto holes = doc->SelectHolesInRect(vx1, vy1, vx2, vy2);
        if (holes && !holes->IsEmpty()) {
          t.selection = std::move(holes);
          t.holesSelected = true;
          PlayPickSound();
          doc->MarkHoleSelection(t.selection.get());
        }
      }
    }
  } else {
    // No drag was open, so nothing changed and the redraw is skipped.
    return;
  }
  RefreshView(false);
}

// --- the double click ------------------------------------------------------------------------------------

void CQorView::OnLButtonDblClk(unsigned, int cx, int cy) {
  SettleUnitLabels();
  qor::ViewToolState& t = m_tool;
  if (!t.pathEdit) return;
  MousePoint p;
  if (!ConvertMousePoint(cx, cy, false, &p)) return;
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  // 1. The current target keeps its edited path.
  if (t.pathUnit != -99 || !t.pathPlatoon.empty()) CommitWorkingPath();
  // The old copy is released after the commit above. From here the mode has no target, and it
  // stays so if the double click hits nothing usable.
  t.workingPath.reset();
  t.pathUnit = -99;
  t.pathPlan = t.pathSide = 0;
  t.pathPlatoon.clear();
  t.nodeDrag = t.nodeAppend = false;
  t.dragNodeIndex = t.appendNodeIndex = -99;
  if (doc->IsPresent(CQorDoc::kUnits)) {
    // 2. A marker becomes the platoon target.
    int side = 0;
    CHierarchyPlatoon* node = MarkerAt(p, &side, m_options.showPlatoons, m_options.showCompanies, false);
    if (node) {
      // A locked platoon is not taken as a target, and the press does not fall back to a unit
      // beneath the marker.
      if (node->IsLocked(qor::lock::kNoInput | qor::lock::kFireMissionsOnly | qor::lock::kInvisible)) {
        ClearSelection();
      } else {
        t.pathPlatoon = node->m_name;
        t.pathSide = side;
        if (CNodeArray* path = doc->FindNodePlatoon(node->m_name)) {
          ClearSelection();
          t.workingPath = std::make_unique<CNodeArray>(*path);
        } else {
          // The name is withdrawn when no path is found, because a name on its own would count as
          // a target without a working path.
          t.pathPlatoon.clear();
        }
      }
    } else {
      // 3. Else the unit under the cursor becomes the unit target.
      int plan = 0, uside = 0;
      const int index = UnitAt(p, 0, &plan, &uside);
      CUnit* u = ResolveUnit(index, plan, uside);
      CNodeArray* path =
          u && !u->IsLocked(qor::kUnitLockAnyInput) ? doc->GetUnitPath(index, plan, uside) : nullptr;
      // A miss, a locked unit and a unit without a path all give null here and leave the mode
      // without a target.
      if (path) {
        t.pathUnit = index, t.pathPlan = plan, t.pathSide = uside;
        t.workingPath = std::make_unique<CNodeArray>(*path);
      }
    }
  }
  PlayPickSound();
  RefreshView(false);
}

// --- the mouse movement ----------------------------------------------------------------------------------

void CQorView::OnMouseMove(unsigned, int cx, int cy) {
  // The tip and the drag hit the units where this zoom places them.
  SettleUnitLabels();
  MousePoint p;
  // While something is dragged the cursor is followed to the window's edge.
  const bool dragging = IsDragInProgress();
  // The drag state is read before the conversion because it chooses the clamping. Without a drag,
  // a cursor outside the viewport fails and the tip is hidden.
  if (!ConvertMousePoint(cx, cy, dragging, &p)) {
    ShowDataTip("", 0, cx, cy);
    return;
  }
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  qor::ViewToolState& t = m_tool;
  // 1. Status text: unit or marker, destroyed unit, obstacle, else the
  // map position.
  const bool haveUnits = doc->IsPresent(CQorDoc::kUnits);
  uint32_t colour = qor::HasApp() ? qor::App().GetTipBackgroundColour() : 0x00E1FFFFu;
  std::string text;
  if (haveUnits) {
    text = doc->GetUnitTipText(p.vx, p.vy, m_options.showVehicles, m_options.showPlatoons,
                               m_options.showCompanies, &colour);
    // A destroyed unit is described just when no live unit or marker gave a text.
    if (text.empty()) text = doc->GetDestroyedUnitText(p.vx, p.vy, &colour);
  }
  if (text.empty()) text = doc->GetObstacleTipText(p.x, p.y);
  bool positionText = false;
  if (text.empty()) {
    if (CQorGameMap* map = GetMap()) text = map->MapPositionText(p.px, p.py);
    // The calls above were handed the colour and may have changed it, so it is set back to the
    // default for the position text.
    colour = qor::HasApp() ? qor::App().GetTipBackgroundColour() : 0x00E1FFFFu;
    // The position is meant for the status text; this flag keeps it from appearing in the data
    // tip.
    positionText = true;
  }
  m_statusText = text;
  if (m_statusSink) m_statusSink(m_statusText);
  // 2. An order datum being entered follows the cursor.
  if (qor::QorApp* app = qor::GameApp(); app && app->IsMapInputActive()) {
    app->OnMapInputMouse(qor::kInputMove, p.x, p.y);
    RefreshView(false);
    return;
  }
  // 3. The data tip (the right button's context-menu block holds it too).
  if (positionText || !m_options.unitToolTips || IsDragInProgress() || IsToolModeActive() ||
      IsContextMenuBlocked()) {
    ShowDataTip("", 0, cx, cy);
  } else {
    ShowDataTip(text, colour, cx, cy);
  }
  // 4. A dragged or appended node follows the cursor.
  const bool pathTarget = t.pathEdit && (t.pathUnit != -99 || !t.pathPlatoon.empty());
  if (pathTarget && (t.nodeDrag || t.nodeAppend)) {
    const int n = t.nodeDrag ? t.dragNodeIndex : t.appendNodeIndex;
    if (t.workingPath) {
      if (CNode* node = t.workingPath->GetAt(n)) {
        node->m_x = p.x;
        node->m_y = p.y;
        // While the clock runs, each movement commits the path. A failed commit cancels the mode
        // and may free the node, so the pointer is not used after this call.
        ApplyLivePathEdit();
      }
    }
    RefreshView(false);
    return;
  }
  // 5. Moves and drags; the selection drags only while on the map.
  const CElevationMap* elevation = GetMap()->GetElevationMap();
  // The position is rounded to the nearest whole number before the test: with a width of 1000, an
  // x of 999.6 becomes 1000 and counts as off the map.
  const bool onMap = qor::TruncToInt(p.x + 0.5f) < elevation->m_width && qor::TruncToInt(p.y + 0.5f) >= 0;
  // Moves the selection by one step and then advances the anchor, so each call covers only the new
  // distance. Dragging x from 100 to 104 and on to 107 makes the second call start at 104. Off the
  // map the anchor stays, and the next step back on it covers the whole gap.
  auto dragStep = [&](auto&& move) {
    if (!onMap) return;
    if (t.selection) move();
    t.dragX = p.x;
    t.dragY = float(qor::TruncToInt(p.y));
  };
  if (t.singleHoleMove) {
    doc->PlaceHoleAt(t.moveHole, t.moveHoleSide, p.x, p.y);
  } else if (t.holeDrag) {
    dragStep([&] { doc->DragHole(t.selection.get(), t.dragX, t.dragY, p.x, p.y); });
  } else if (t.singleObstacleMove) {
    doc->PlaceObstacleAt(t.moveObstacle, t.moveObstacleSide, p.x, p.y);
  } else if (t.obstacleDrag) {
    dragStep([&] { doc->DragObstacle(t.selection.get(), t.dragX, t.dragY, p.x, p.y); });
  } else if (t.unitDrag) {
    // Units may disappear during a long drag. If none are left, the step below moves just the
    // anchor and no document call is made.
    PruneSelection();
    dragStep([&] { doc->DragSelectedUnits(t.selection.get(), t.dragX, t.dragY, p.x, p.y); });
  } else if (t.singleUnitMove) {
    doc->MoveUnitTo(t.moveUnit, t.movePlan, t.moveSide, p.x, p.y, true);
  } else if (t.rubberBandOpen) {
    t.cornerX = p.px;
    t.cornerY = p.py;
  } else {
    // Without a drag the picture is unchanged, so plain movement does not cause a redraw.
    return;
  }
  RefreshView(false);
}

void CQorView::ShowDataTip(const std::string& text, uint32_t colour, int vx, int vy) {
  // An empty text is how callers hide the tip: the last argument then becomes false.
  if (m_dataTip) m_dataTip->OnViewMouseMove(QPoint(vx, vy), text, colour, !text.empty());
}
