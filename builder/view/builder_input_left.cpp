// The left button and the mouse moves of the builder view: a press is
// offered to the tool modes in a fixed order, moves carry the drags and the
// rubber band, the release ends them and hands the band's contents to the
// waiting tool.
#include <algorithm>
#include <cmath>

#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/obstacle.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/carrier_boarding.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "model/units/unit_cap_array.h"

namespace qor {

namespace {

// The order tools that need a point or act on platoons: Max Range, Field of
// Fire, March Speed and Suppress.
bool IsDirectOrder(int bit) {
  return bit != 0 && bit != 0x80 && bit != 0x100 && bit != 0x200 && bit != 0x10000;
}

}  // namespace

// --- the press ----------------------------------------------------------------------------------------

bool BuilderInput::ShiftAdd(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  if (t.editingManeuver || t.editingSittemp) return OverlayShiftAdd(p);
  if (!Units()) return true;
  int side = t.selection && t.selectionFlag ? t.selection->m_side : -1;
  bool added = false;
  CHierarchyPlatoon* node = MarkerAt(p, &side);
  if (node && (!t.selection || !t.selectionFlag || node->m_side == t.selection->m_side)) {
    added = AddPlatoonToSelection(node);
  } else if (!node) {
    int array = 0, unitSide = 0;
    const int unit = UnitAt(p, &array, &unitSide);
    if (unit != -99) added = AddUnitToSelection(unit, array, unitSide);
  }
  if (added) ApplySelectionToTool(node);
  Refresh();
  return true;
}

bool BuilderInput::PathEditStep(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  CQorGameMap* map = Map();
  if (!t.editedPath || !map) return false;
  const int hit = t.editedPath->HitTest(p.fx, p.fy, map);
  if (hit < 0) return false;
  if (t.nodeDelete) {
    if (hit == 0) {
      // The first node cannot go: the path shrinks to a halt there, held
      // indefinitely on the computer's sides.
      const CNode* first = t.editedPath->GetAt(0);
      const float x = first->m_x, y = first->m_y;
      t.editedPath->ResetToPoint(x, y, t.pathUnit.side != 0);
    } else {
      t.editedPath->RemoveNodeAt(hit);
    }
  } else if (!t.nodeDrag && !t.newNodeDrag) {
    const int last = t.editedPath->GetSize() - 1;
    if (hit == last) {
      t.editedPath->InsertClamped(last + 1, p.fx, p.fy, nullptr, map);
      t.newNodeIndex = last + 1;
      t.newNodeDrag = true;
    } else if (hit != 0) {
      t.dragNodeIndex = hit;
      t.nodeDrag = true;
    } else {
      return false;
    }
  } else {
    return false;
  }
  ApplyLivePathEdit();
  m_doc->SetModifiedFlag(true);
  Refresh();
  return true;
}

bool BuilderInput::PlatoonMarkerStep(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  if (!Units()) return false;
  int side = -1;
  CHierarchyPlatoon* node = MarkerAt(p, &side);
  if (!node) return false;
  const bool busy = IsViewBusy();
  bool contains = false;
  if (t.selection && t.selectionFlag && t.selection->m_side == node->m_side) {
    CTaskOrgArray members;
    node->AddToTaskOrg(&members, false, false, false);
    contains = !members.IsEmpty();
    for (int i = 0; i < members.GetSize() && contains; ++i) {
      const CTaskOrg* e = members.GetAt(i);
      contains = e && t.selection->FindUnit(e->m_unitIndex, e->m_unitArrayIndex) >= 0;
    }
  }
  if (contains && !busy) {
    t.unitGroupMove = true;
  } else {
    SelectNodeUnits(node);
    if (!ClockRunning() && !IsViewBusy() && node->GetLeaderElement() && !t.unitDelete) t.unitGroupMove = true;
  }
  if (t.unitGroupMove) {
    t.moveX = p.fx;
    t.moveY = p.fy;
  }
  Refresh();
  return true;
}

bool BuilderInput::MountStep(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  CQorUnits* units = Units();
  CQorDatabase* db = m_doc->IsPresent(CQorDoc::kDatabase) ? m_doc->GetDatabase() : nullptr;
  int array = 0, side = 0;
  const int index = UnitAt(p, &array, &side);
  CUnit* u = ResolveUnit(index, array, side);
  if (!u) return false;
  if (t.mountCarrier.IsSet()) {
    // A carrier's menu chose the carrier first: each unit clicked boards it.
    const UnitTriple c = t.mountCarrier;
    CUnit* carrier = ResolveUnit(c);
    if (!carrier || carrier == u || side != c.side || !CanBoardCarrier(*u, *carrier, db, units)) return false;
    m_doc->MountUnits(index, array, nullptr, c.unit, c.array, side, nullptr, nullptr, nullptr);
    Refresh();
    return true;
  }
  if (t.MountWaitingForCargo()) {
    if (!UnitFitsTool(*u)) return false;
    t.cargoUnit = {side, array, index};
    t.cargoChosen = true;
    Refresh();
    return true;
  }
  if (!t.cargoChosen) return false;
  CUnit* cargo = ResolveUnit(t.cargoUnit);
  const bool fits = cargo ? cargo != u && CanBoardCarrier(*cargo, *u, db, units) : t.cargoList != nullptr;
  if (!fits) return false;
  if (m_doc->MountUnits(t.cargoUnit.unit, t.cargoUnit.array, t.cargoList.get(), index, array, side, nullptr,
                        FindNode(t.cargoPlatoon, t.cargoPlatoonSide), nullptr)) {
    ResetMount();
  }
  Refresh();
  return true;
}

bool BuilderInput::AskLayingTime() {
  const BuilderToolState& t = m_tool;
  // The layer that will take the point: the first of the list that may lay
  // mines now, else the chosen unit.
  CUnit* layer = nullptr;
  int side = t.mineLayer.side;
  if (t.mineLayers) {
    side = t.mineLayers->m_side;
    for (int i = 0; i < t.mineLayers->GetSize() && !layer; ++i) {
      const CTaskOrg* e = t.mineLayers->GetAt(i);
      CUnit* u =
          e && !e->IsHierarchyKind() ? ResolveUnit(e->m_unitIndex, e->m_unitArrayIndex, side) : nullptr;
      if (u && u->CanDeployMines(true)) layer = u;
    }
  } else {
    layer = ResolveUnit(t.mineLayer.unit, t.mineLayer.array, t.mineLayer.side);
    if (layer && !layer->CanDeployMines(true)) layer = nullptr;
  }
  // Computer sides lay their mines at a game time, asked first; the
  // friendly side lays them when the author plays.
  auto* cap =
      layer && (side == 1 || side == 2) && layer->m_capabilities
          ? dynamic_cast<CUCapMineLayer*>(layer->m_capabilities->FindCapability(qor::vcap::kMineLayer))
          : nullptr;
  if (!cap || !qor::HasApp()) return true;
  CTimeEntryDialog dlg;
  dlg.m_total = static_cast<int>(cap->m_deployTime.GetTotalSeconds());
  if (!qor::App().RunDialog(dlg)) return false;
  cap->m_deployTime = CTimeSpan(dlg.m_total);
  return true;
}

bool BuilderInput::DeployMinesStep(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  // Without a layer unit (a list of layers may wait) a layer may be picked.
  if (!t.mineLayer.IsSet()) {
    int array = 0, side = 0;
    const int index = UnitAt(p, &array, &side);
    CUnit* u = ResolveUnit(index, array, side);
    if (u && u->CanDeployMines(false)) {
      t.mineLayer = {side, array, index};
      t.mineLayers.reset();
      Refresh();
      return true;
    }
  }
  if (AskLayingTime()) {
    m_doc->LayMinesAt(t.mineLayer.unit, t.mineLayer.array, t.mineLayer.side, t.mineLayers.get(), p.fx, p.fy);
  }
  t.mineLayer = {};
  t.mineLayers.reset();
  Refresh();
  return false;  // the following steps still run
}

// Steps 24 to 30: the tools that take a unit and then a point. `ended` is
// set when the handler must end even though nothing was hit.
bool BuilderInput::PickToolSteps(const MapPoint& p, bool* ended) {
  BuilderToolState& t = m_tool;
  int array = 0, side = 0;
  const int index = UnitAt(p, &array, &side);
  CUnit* u = ResolveUnit(index, array, side);
  // Dismount.
  if (t.dismountMode && u) {
    int bits = 0;
    CQorDatabase* db = m_doc->IsPresent(CQorDoc::kDatabase) ? m_doc->GetDatabase() : nullptr;
    if (u->CanLoadOrUnload(db, false, false, Units(), Map(), false, false, &bits)) {
      m_doc->DismountUnit(index, array, side);
      Refresh();
      return true;
    }
  }
  // LOS fan: the unit, else the point itself.
  if (t.losFanMode) {
    if (u) {
      t.losUnit = {side, array, index};
      t.fanX = t.fanY = -99.0f;
    } else {
      t.losUnit = {};
      t.fanX = p.fx;
      t.fanY = p.fy;
    }
    Refresh();
    *ended = true;
    return true;
  }
  const int bit = GetOrderToolMode();
  if (IsDirectOrder(bit) && u) {
    m_doc->ToggleUnitOrder(index, array, side, bit);
    Refresh();
    return true;
  }
  if (t.maxRangeTool && !t.maxRangeUnit.IsSet() && u) {
    t.maxRangeUnit = {side, array, index};
    Refresh();
    return true;
  }
  if (t.suppressTool && !t.suppressUnit.IsSet() && !t.selectionFlag && u) {
    t.suppressUnit = {side, array, index};
    Refresh();
    return true;
  }
  if (t.maxRangeTool && t.maxRangeUnit.IsSet()) {
    m_doc->SetUnitFireControl(p.fx, p.fy, t.maxRangeUnit.unit, t.maxRangeUnit.array, t.maxRangeUnit.side, 1);
    Refresh();
    return true;
  }
  if (t.suppressTool && t.suppressUnit.IsSet()) {
    m_doc->SetUnitRangePoint(p.fx, p.fy, -99.0f, t.suppressUnit.unit, t.suppressUnit.array,
                             t.suppressUnit.side);
    Refresh();
    return true;
  }
  if (t.suppressTool && t.selectionFlag && t.selection) {
    const BuilderInputHost::Echelons e = m_host.GetEchelons();
    m_doc->ApplyOrderToSelection(t.selection.get(), 0x10000, e.vehicles, e.platoons, e.companies, 0, 0, p.fx,
                                 p.fy);
    Refresh();
    return true;
  }
  if (t.fieldOfFireTool) {
    if (!t.fieldOfFireUnit.IsSet() && u) {
      t.fieldOfFireUnit = {side, array, index};
      Refresh();
      return true;
    }
    if (t.fieldOfFireUnit.IsSet()) {
      m_doc->SetUnitFireControl(p.fx, p.fy, t.fieldOfFireUnit.unit, t.fieldOfFireUnit.array,
                                t.fieldOfFireUnit.side, 0);
      Refresh();
      return true;
    }
  }
  return false;
}

bool BuilderInput::DragStartStep(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  if (IsViewBusy()) return false;
  int array = 0, side = 0;
  const int index = UnitAt(p, &array, &side);
  if (index != -99) {
    if (SelectionHasUnit(index, array, side)) {
      t.unitGroupMove = true;
      t.moveX = p.fx;
      t.moveY = p.fy;
    } else {
      t.dragUnit = {side, array, index};
      t.unitDragPending = true;
    }
    Refresh();
    return true;
  }
  int found = -1;
  const int obstacle = m_doc->FindObstacleAt(-1, p.fx, p.fy, &found);
  if (obstacle >= 0) {
    if (t.obstaclesSelected && SelectionHasIndex(obstacle, found)) {
      // The group first jumps so that the pressed obstacle sits under the
      // cursor, then follows the mouse.
      CObstacle* o = m_doc->GetObstacles()->GetObstacle(obstacle, found);
      if (o) {
        float ox = 0.0f, oy = 0.0f;
        o->GetPosition(&ox, &oy, false);
        m_doc->DragObstacle(t.selection.get(), ox, oy, p.fx, p.fy);
      }
      t.obstacleGroupMove = true;
      t.moveX = p.fx;
      t.moveY = p.fy;
    } else {
      t.obstacleDrag = true;
      t.dragObstacle = obstacle;
      t.dragObstacleSide = found;
    }
    Refresh();
    return true;
  }
  found = -1;
  const int hole = m_doc->FindHoleAt(-1, p.fx, p.fy, &found);
  if (hole >= 0) {
    if (t.holesSelected && SelectionHasIndex(hole, found)) {
      if (CHole* h = m_doc->GetHoles()->GetHoleArrayItem(hole, found))
        m_doc->DragHole(t.selection.get(), h->m_x, h->m_y, p.fx, p.fy);
      t.holeGroupMove = true;
      t.moveX = p.fx;
      t.moveY = p.fy;
    } else {
      t.holeDrag = true;
      t.dragHole = hole;
      t.dragHoleSide = found;
    }
    Refresh();
    return true;
  }
  return false;
}

bool BuilderInput::PassToMapInput(int kind, const MapPoint& p) {
  // In map-input state the application has every left-button event.
  if (!HasApp() || !App().IsInMapInputState()) return false;
  App().HandleMapInputMouse(kind, p.fx, p.fy);
  Refresh();
  return true;
}

bool BuilderInput::OnLButtonDown(const MapPoint& p) {
  if (!m_doc || !HasMapAndElevation()) return false;
  BuilderToolState& t = m_tool;
  const bool overlay = t.editingManeuver || t.editingSittemp;
  // 1. An AI order datum being entered on the map takes the press.
  if (PassToMapInput(1, p)) return true;
  // 2. An overlay whose graphics are missing takes nothing.
  if (overlay && !m_doc->GetOverlayGraphics(t.editingSittemp ? 1 : 0)) return true;
  // 3. Shift adds to the selection.
  if (p.shift && (!IsToolModeActive() || overlay)) return ShiftAdd(p);
  // 4. Overlay editing: drawing, selecting, moving and placing graphics.
  if (overlay) return OverlayLeftStep(p);
  // 5-12. Terrain polygons and AI help-map objects; these modes always end
  // the press.
  if (MapToolLeftStep(p)) return true;
  // 13-14. Delete the obstacle or hole hit.
  if (t.obstacleDelete) {
    int side = -1;
    const int index = m_doc->FindObstacleAt(-1, p.fx, p.fy, &side);
    if (index >= 0 && m_doc->DeleteObstacleAt(index, side)) {
      Refresh();
      return true;
    }
  }
  if (t.holeDelete) {
    int side = -1;
    const int index = m_doc->FindHoleAt(-1, p.fx, p.fy, &side);
    if (index >= 0 && m_doc->DeleteHoleAt(index, side)) {
      Refresh();
      return true;
    }
  }
  // 15. Fire Mission: the firing unit, then one mission per click.
  if (t.fireMissionMode) {
    if (!t.fireMissionUnitChosen) {
      int array = 0, side = 0;
      const int index = m_doc->FindFireUnitAt(p.vx, p.vy, &array, &side, true);
      if (index >= 0) {
        t.fireMissionUnit = {side, array, index};
        t.fireMissionUnitChosen = true;
        Refresh();
        return true;
      }
    } else {
      // Planned, not fired: the clock test fires them.
      if (t.selectionFlag && t.selection) {
        m_doc->PlanSelectionFireMission(t.selection.get(), p.fx, p.fy);
      } else {
        CTaskOrgArray one;
        one.m_side = t.fireMissionUnit.side;
        one.AddUnique(std::make_unique<CTaskOrg>(t.fireMissionUnit.unit, t.fireMissionUnit.array));
        m_doc->PlanSelectionFireMission(&one, p.fx, p.fy);
      }
      Refresh();
      return true;
    }
  }
  // 16-18. The object just added goes where the press is; the mode ends.
  if (t.obstaclePlace) {
    m_doc->MoveObstacle(t.placeObstacle, t.placeObstacleSide, p.fx, p.fy);
    t.obstaclePlace = false;
    t.placeObstacle = -99;
    Refresh();
    return true;
  }
  if (t.holePlace) {
    m_doc->MoveHole(t.placeHole, t.placeHoleSide, p.fx, p.fy);
    t.holePlace = false;
    t.placeHole = -99;
    Refresh();
    return true;
  }
  if (t.unitPlace) {
    m_doc->MoveUnitTo(t.placeUnitTarget.unit, t.placeUnitTarget.array, t.placeUnitTarget.side, p.fx, p.fy,
                      false);
    t.unitPlace = false;
    t.placeUnitTarget = {};
    Refresh();
    return true;
  }
  // 19. Path edit: delete, append or drag a node.
  if (t.pathEdit && t.HasPathTarget() && PathEditStep(p)) return true;
  // 20. A platoon or company marker: its units, perhaps a group move.
  if (PlatoonMarkerStep(p)) return true;
  // 21. Unit delete ends the press whether or not a unit was hit.
  if (t.unitDelete) {
    int array = 0, side = 0;
    const int index = UnitAt(p, &array, &side);
    if (index != -99 && m_doc->DeleteUnitAt(index, array, side)) Refresh();
    return true;
  }
  // 22. Mount: the cargo, then its carrier.
  if (t.mountMode && MountStep(p)) return true;
  // 23. Deploy Mines: the layer, else the target point.
  if (t.deployMinesMode && DeployMinesStep(p)) return true;
  // 24-30. Dismount, the LOS fan, the order tools and the fire controls.
  bool ended = false;
  if (PickToolSteps(p, &ended) || ended) return true;
  // 31. A drag of a unit, obstacle or hole, or a group move.
  if (DragStartStep(p)) return true;
  // 32. A rubber band from the point.
  if (!t.rubberBand && !t.unitGroupMove && !t.obstacleGroupMove && !t.holeGroupMove && !t.unitDragPending &&
      !t.unitPlace && !t.pathEdit) {
    ClearSelection();
    t.rubberBand = true;
    t.bandStartX = t.bandX = p.px;
    t.bandStartY = t.bandY = p.py;
    Refresh();
  }
  return true;
}

// --- moves ---------------------------------------------------------------------------------------------

bool BuilderInput::OnMouseMove(const MapPoint& p) {
  if (!m_doc || !HasMapAndElevation()) return false;
  m_host.SetStatusText(StatusTextAt(p));
  // 1. The datum being entered follows the cursor.
  if (PassToMapInput(2, p)) return true;
  BuilderToolState& t = m_tool;
  CQorGameMap* map = Map();
  // 2. The overlay's drawing steps, drags and placings.
  if (t.editingManeuver || t.editingSittemp) return OverlayMove(p);
  // 3-5. The polygon and AI object being drawn, the clipboard being pasted.
  if (MapToolMove(p)) return true;
  // 6. A node being dragged.
  if (t.pathEdit && (t.nodeDrag || t.newNodeDrag) && t.editedPath) {
    CNode* node = t.editedPath->GetAt(t.nodeDrag ? t.dragNodeIndex : t.newNodeIndex);
    if (node) {
      node->m_x = p.fx;
      node->m_y = p.fy;
      ApplyLivePathEdit();
    }
    Refresh();
    return true;
  }
  // 7. An obstacle or hole being placed or dragged.
  if (t.obstaclePlace) {
    m_doc->MoveObstacle(t.placeObstacle, t.placeObstacleSide, p.fx, p.fy);
    Refresh();
    return true;
  }
  if (t.holePlace || t.holeDrag) {
    if (t.holePlace) {
      m_doc->MoveHole(t.placeHole, t.placeHoleSide, p.fx, p.fy);
    } else {
      m_doc->MoveHole(t.dragHole, t.dragHoleSide, p.fx, p.fy);
    }
    Refresh();
    return true;
  }
  // 8. Group moves stay on the map; drags and places follow the cursor.
  CRect rect;
  m_doc->GetMapSize(&rect);
  const CElevationMap* elevation = map->GetElevationMap();
  const bool onMap = p.fx < float(elevation->m_width) && p.fy >= 0.0f;
  auto groupStep = [&](auto drag) {
    if (onMap && t.selection) {
      drag(t.selection.get(), t.moveX, t.moveY, p.fx, p.fy);
      t.moveX = p.fx;
      t.moveY = p.fy;
    }
    Refresh();
    return true;
  };
  if (t.holeGroupMove)
    return groupStep(
        [&](CTaskOrgArray* s, float a, float b, float c, float d) { m_doc->DragHole(s, a, b, c, d); });
  if (t.obstacleDrag) {
    m_doc->MoveObstacle(t.dragObstacle, t.dragObstacleSide, p.fx, p.fy);
    Refresh();
    return true;
  }
  if (t.obstacleGroupMove)
    return groupStep(
        [&](CTaskOrgArray* s, float a, float b, float c, float d) { m_doc->DragObstacle(s, a, b, c, d); });
  if (t.unitPlace) {
    m_doc->MoveUnitTo(t.placeUnitTarget.unit, t.placeUnitTarget.array, t.placeUnitTarget.side, p.fx, p.fy,
                      false);
    Refresh();
    return true;
  }
  if (t.unitGroupMove)
    return groupStep([&](CTaskOrgArray* s, float a, float b, float c, float d) {
      m_doc->DragSelectedUnits(s, a, b, c, d);
    });
  // 9. The dragged unit.
  if (t.unitDragPending && t.dragUnit.IsSet()) {
    m_doc->MoveUnitTo(t.dragUnit.unit, t.dragUnit.array, t.dragUnit.side, p.fx, p.fy, false);
    Refresh();
    return true;
  }
  // 10. The band's moving corner.
  if (t.rubberBand) {
    t.bandX = p.px;
    t.bandY = p.py;
    Refresh();
  }
  return true;
}

// --- the release --------------------------------------------------------------------------------------

void BuilderInput::ReleaseBand(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  CQorGameMap* map = Map();
  t.bandX = p.px;
  t.bandY = p.py;
  t.rubberBand = false;
  ClearSelection();
  if (t.editingManeuver || t.editingSittemp) {
    OverlayBandSelection();
    return;
  }
  if (t.eventBox || t.eventEllipse) {
    MapPoint a, b;
    MakeMapPoint(map, t.bandStartX, t.bandStartY, &a);
    MakeMapPoint(map, t.bandX, t.bandY, &b);
    StoredArea area;
    area.left = float(Round(std::min(a.fx, b.fx)));
    area.right = float(Round(std::max(a.fx, b.fx)));
    area.top = float(Round(std::max(a.fy, b.fy)));
    area.bottom = float(Round(std::min(a.fy, b.fy)));
    if (area.left != area.right && area.top != area.bottom) {
      area.stored = true;
      (t.eventBox ? t.conditionBox : t.conditionEllipse) = area;
      // The condition editors take the area from the application.
      if (HasApp()) {
        AppState::EventRegion& region = t.eventBox ? App().State().eventBox : App().State().eventEllipse;
        region = {true, Round(area.left), Round(area.top), Round(area.right), Round(area.bottom)};
      }
    }
    ClearSelection();
    CancelToolModes(false);
    return;
  }
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
  map->MapPixelToView(t.bandStartX, t.bandStartY, &vx1, &vy1);
  map->MapPixelToView(t.bandX, t.bandY, &vx2, &vy2);
  const BuilderInputHost::Echelons e = m_host.GetEchelons();
  if (Units()) {
    std::unique_ptr<CTaskOrgArray> units =
        m_doc->FindUnitsInRect(vx1, vy1, vx2, vy2, e.vehicles, e.platoons, e.companies);
    if (units && !units->IsEmpty()) {
      t.selection = std::move(units);
      t.selectionFlag = true;
      ApplySelectionToTool(nullptr);
      return;
    }
  }
  if (m_doc->IsPresent(CQorDoc::kObstacles)) {
    // The builder's obstacle and hole finders take the band's map pixels.
    std::unique_ptr<CTaskOrgArray> obstacles =
        m_doc->FindObstaclesInRect(t.bandStartX, t.bandStartY, t.bandX, t.bandY);
    if (obstacles && !obstacles->IsEmpty()) {
      t.selection = std::move(obstacles);
      t.selectionFlag = t.obstaclesSelected = true;
      m_doc->SelectObstaclesInRect(t.selection.get());
      if (t.obstacleDelete) {
        m_doc->DeleteSelectedObstacles(t.selection.get());
        ClearSelection();
      }
      return;
    }
  }
  if (m_doc->IsPresent(CQorDoc::kHoles)) {
    std::unique_ptr<CTaskOrgArray> holes =
        m_doc->FindHolesInRect(t.bandStartX, t.bandStartY, t.bandX, t.bandY);
    if (holes && !holes->IsEmpty()) {
      t.selection = std::move(holes);
      t.selectionFlag = t.holesSelected = true;
      m_doc->SelectHolesInRect(t.selection.get());
      if (t.holeDelete) {
        m_doc->DeleteSelectedHoles(t.selection.get());
        ClearSelection();
      }
    }
  }
}

bool BuilderInput::OnLButtonUp(const MapPoint& p) {
  if (!m_doc || !HasMapAndElevation()) return false;
  // 1. The datum being entered takes the release.
  if (PassToMapInput(4, p)) return true;
  BuilderToolState& t = m_tool;
  if (t.editingManeuver || t.editingSittemp) return OverlayRelease(p);
  bool dragged = false;
  if (t.unitGroupMove) {
    FinishGroupMoves(&p);
  } else if (t.obstacleDrag) {
    m_doc->MoveObstacle(t.dragObstacle, t.dragObstacleSide, p.fx, p.fy);
    t.obstacleDrag = false;
    t.dragObstacle = -99;
    dragged = true;
  } else if (t.obstacleGroupMove || t.holeGroupMove) {
    FinishGroupMoves(&p);
  } else if (t.holeDrag) {
    m_doc->MoveHole(t.dragHole, t.dragHoleSide, p.fx, p.fy);
    t.holeDrag = false;
    t.dragHole = -99;
    dragged = true;
  } else if (t.unitDragPending) {
    if (t.dragUnit.IsSet())
      m_doc->MoveUnitTo(t.dragUnit.unit, t.dragUnit.array, t.dragUnit.side, p.fx, p.fy, false);
    t.unitDragPending = false;
    t.dragUnit = {};
    dragged = true;
  } else if (t.pathEdit && (t.nodeDrag || t.newNodeDrag)) {
    if (t.editedPath) {
      if (CNode* node = t.editedPath->GetAt(t.nodeDrag ? t.dragNodeIndex : t.newNodeIndex)) {
        node->m_x = p.fx;
        node->m_y = p.fy;
      }
    }
    t.nodeDrag = t.newNodeDrag = false;
    t.dragNodeIndex = t.newNodeIndex = -99;
    ApplyLivePathEdit();
    dragged = true;
  }
  // A fan a right click showed during the drag goes with it.
  if (dragged && t.losFanMode) {
    t.losFanMode = false;
    t.losUnit = {};
    t.fanX = t.fanY = -99.0f;
  }
  if (t.rubberBand) ReleaseBand(p);
  Refresh();
  return true;
}

bool BuilderInput::OnLButtonDblClk(const MapPoint& p) {
  if (!m_doc || !HasMapAndElevation()) return false;
  BuilderToolState& t = m_tool;
  if (!t.pathEdit) return true;
  if (t.editedPath) ApplyEditedPath();
  t.editedPath.reset();
  t.selectedHierarchy.clear();
  t.pathUnit = {};
  int side = -1;
  if (CHierarchyPlatoon* node = MarkerAt(p, &side)) {
    t.selectedHierarchy = node->m_name;
    t.pathUnit = {node->m_side, 0, -99};
    if (CNodeArray* path = m_doc->FindNodePlatoon(node->m_name))
      t.editedPath = std::make_unique<CNodeArray>(*path);
    ClearSelection();
  } else {
    int array = 0, unitSide = 0;
    const int index = UnitAt(p, &array, &unitSide);
    if (index != -99) {
      t.pathUnit = {unitSide, array, index};
      if (CNodeArray* path = m_doc->GetUnitPath(index, array, unitSide))
        t.editedPath = std::make_unique<CNodeArray>(*path);
    }
  }
  Refresh();
  return true;
}

}  // namespace qor
