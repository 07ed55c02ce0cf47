// The builder view's frame: the map, then every object the author edits in
// a fixed order, composed in the back buffer and presented in one go.
#include <algorithm>

#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/app_services.h"
#include "display/gdi_objects.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"

namespace {

// Candidate codes of the tool markers (the units' function tests).
constexpr int kDismountCandidates = 1;
constexpr int kMountCandidates = 2;
constexpr int kCarrierCandidates = 4;
constexpr int kFireMissionCandidates = 8;
constexpr int kSmokeCandidates = 64;
constexpr int kMineCandidates = 128;
constexpr int kRadiateCandidates = 256;
constexpr int kSmokeBit = 0x20;
constexpr int kRadiateBit = 0x40;

// The map's pens for condition areas: a wide dark line under two lighter
// ones, so that the area shows on every map picture.
constexpr int kConditionPens[3] = {CQorGameMap::kPenHeavyBlack, CQorGameMap::kPenYellow2,
                                   CQorGameMap::kPenRed2};

}  // namespace

int CQorsmithView::MapDrawFlags() const {
  CQorGameMap* map = GetMap();
  if (!map) return 0;
  const int flags = m_properties->GetOverlayFlagsAtZoom(map->GetZoomFactor());
  return ((flags & 1) ? CQorGameMap::kDrawGrid : 0) | ((flags & 2) ? CQorGameMap::kDrawAIHelpMap : 0);
}

void CQorsmithView::OnDraw() {
  CQorDoc* doc = GetDocument();
  CQorsmithDoc* builderDoc = GetBuilderDocument();
  CQorGameMap* map = GetMap();
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  if (!doc || !map || !screen || !screen->IsCreated()) return;
  HookFrames(screen);
  qor::AppServices& app = qor::App();
  // 1. The map with the level's grid and AI help map.
  m_mapPicture.Draw(*map, *screen, MapDrawFlags());
  // 2. Without an elevation map the tiles alone.
  if (map->GetElevationMap()) {
    const qor::BuilderToolState& t = m_tool;
    CQorUnits* units = PresentUnits();
    const bool vehicles = m_options.showVehicles;
    const bool platoons = m_options.showPlatoons;
    const bool companies = m_options.showCompanies;
    const int arrows = (m_options.directionArrows ? 1 : 0) | (m_options.turretArrows ? 2 : 0);
    // 3. The operations order's overlays: the enemy situation, then the
    // manoeuvre graphics.
    if (doc->IsPresent(CQorDoc::kOpord)) {
      if (m_options.enemySittemp) doc->DrawOverlay(1);
      if (m_options.maneuverGraphics) doc->DrawOverlay(0);
    }
    // 4-5. The terrain polygon and AI object being drawn, and the
    // clipboards being pasted.
    Input().DrawMapToolObjects();
    // 6. Obstacles of every side, then holes.
    if (doc->IsPresent(CQorDoc::kObstacles)) {
      doc->DrawFriendlyObstacles();
      doc->DrawOtherObstacles();
    }
    if (doc->IsPresent(CQorDoc::kHoles)) doc->DrawHoles();
    // 7. The state of the selected hierarchy, passed to the path drawing.
    int state = -1;
    if (!t.selectedHierarchy.empty() && units) {
      if (CHierarchyPlatoon* node = units->FindPlatoonByName(t.selectedHierarchy))
        state = node->GetUnitSize();
    }
    auto drawPaths = [&] {
      if (m_options.showAllPaths && units) units->DrawPaths(map, vehicles, platoons, companies);
      if (t.pathEdit && t.HasPathTarget() && t.editedPath) {
        const int ground = doc->GetUnitOrPlatoonState(t.pathUnit.unit, t.pathUnit.array, t.pathUnit.side,
                                                      t.selectedHierarchy);
        t.editedPath->Draw(map, ground != 0, true, !t.selectedHierarchy.empty(), state);
      }
    };
    // With vehicles and markers shown the paths go between the two: over
    // the units, under the platoon and company markers.
    const bool pathsUnderUnits = vehicles && (platoons || companies);
    CTaskOrgArray* selection = t.selectionFlag ? t.selection.get() : nullptr;
    // 8. Units, paths, selection and hierarchy markers.
    if (units && !t.unitsBeingAdded) {
      const int tool = t.GetOrderToolMode();
      CQorDatabase* db = doc->IsPresent(CQorDoc::kDatabase) ? doc->GetDatabase() : nullptr;
      if (vehicles) {
        if (CQorsmithDoc* builderDoc = GetBuilderDocument()) builderDoc->DrawAllUnits(tool, arrows);
        if (pathsUnderUnits) drawPaths();
      }
      if (vehicles && selection && builderDoc)
        builderDoc->DrawSelectionFunctionMarkers(selection, true, platoons, companies);
      // The markers' graphic mode is the picture style (0); style 1 draws
      // the nodes' NATO symbols.
      units->DrawHierarchyMarkers(m_options.markerStyle == 0, platoons, companies, m_options.markerSize, tool,
                                  arrows, db, map);
      if (!vehicles && selection && builderDoc)
        builderDoc->DrawSelectionFunctionMarkers(selection, false, platoons, companies);
    }
    // 9. The candidates of the active tool.
    DrawToolMarkers();
    // 10. The paths, unless drawn under the units.
    if (!pathsUnderUnits) drawPaths();
    // 11. Planned fire missions of the firing units.
    if (t.fireMissionMode && t.fireMissionUnitChosen) {
      if (selection) {
        doc->DrawFireMissionsOfSelection(selection);
      } else {
        doc->DrawUnitFireMissions(t.fireMissionUnit.unit, t.fireMissionUnit.array, t.fireMissionUnit.side);
      }
    }
    // 12. The clock test's fire missions.
    if (app.IsClockDisplayOn()) doc->DrawFireMissions();
    // 13. The overlay being edited.
    if (t.editingSittemp) {
      doc->DrawOverlay(1);
    } else if (t.editingManeuver) {
      doc->DrawOverlay(0);
    }
    // The selected graphics' handles over it.
    Input().DrawOverlaySelection();
    // 14-15. Condition areas, then the rubber band, on top.
    DrawConditionArea();
    if (t.rubberBand)
      DrawRubberBand(t.bandStartX, t.bandStartY, t.bandX, t.bandY, t.eventBox, t.eventEllipse);
    // 16-17. Line-of-sight fans.
    if (t.losFanMode && (t.losUnit.IsSet() || t.fanX != -99.0f)) DrawFireControlFan(false);
    if ((t.fieldOfFireTool && t.fieldOfFireUnit.IsSet()) || (t.maxRangeTool && t.maxRangeUnit.IsSet()))
      DrawFireControlFan(true);
    // 18. The AI order datum being entered on the map, drawn by the
    // application while it takes the map input; the pending order's data.
    auto* builder = dynamic_cast<CQorsmithApp*>(&app);
    if (builder && builder->IsInMapInputState()) {
      builder->DrawMapInput();
    } else if (units && units->GetPendingAIOrder()) {
      doc->DrawPendingAIOrderData();
    }
  }
  // 19. Present.
  screen->Present();
}

void CQorsmithView::DrawToolMarkers() {
  CQorDoc* doc = GetDocument();
  if (!doc || !PresentUnits()) return;
  const qor::BuilderToolState& t = m_tool;
  int code = 0;
  qor::UnitTriple target;
  if (t.dismountMode) code = kDismountCandidates;
  if (t.mountMode) code = kMountCandidates;
  if (t.mountMode && t.cargoChosen) {
    // The carriers in reach of the chosen cargo.
    code = kCarrierCandidates;
    target = t.cargoUnit;
  }
  if (t.fireMissionMode && !t.fireMissionUnitChosen) code = kFireMissionCandidates;
  if (t.orderTools & kRadiateBit) {
    code = kRadiateCandidates;
  } else if (t.orderTools & kSmokeBit) {
    code = kSmokeCandidates;
  }
  if (t.MinesWaitingForLayer()) code = kMineCandidates;
  if (code != 0)
    doc->DrawFunctionMarkers(code, target.unit, target.array, target.side, "", -1, m_options.showVehicles,
                             m_options.showPlatoons, m_options.showCompanies);
}

void CQorsmithView::DrawFireControlFan(bool toolFan) {
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  const qor::BuilderToolState& t = m_tool;
  qor::UnitTriple unit;
  bool flag = true;
  float x = -99.0f, y = -99.0f;
  if (toolFan) {
    unit = t.maxRangeTool ? t.maxRangeUnit : t.fieldOfFireUnit;
  } else {
    unit = t.losUnit;
    x = t.fanX;
    y = t.fanY;
    flag = m_options.showFireControls;
  }
  doc->DrawUnitLine(x, y, unit.unit, unit.array, unit.side, flag, m_options.fcExclude, m_options.rangeArcs);
}

namespace {

// Draws a rectangle or an ellipse three times, one pen at a time, on the
// back buffer.
void DrawThreeTimes(CScreen* screen, CPen* const pens[3], bool ellipse, int x1, int y1, int x2, int y2) {
  CSafeDC* dc = screen->GetBackBufferDC();
  if (!dc) return;
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  CPen* oldPen = nullptr;
  for (int k = 0; k < 3; ++k) {
    if (!pens[k]) continue;
    CPen* previous = dc->SelectObject(pens[k]);
    if (!oldPen) oldPen = previous;
    if (ellipse) {
      dc->Ellipse(x1, y1, x2, y2);
    } else {
      dc->Rectangle(x1, y1, x2, y2);
    }
  }
  if (oldPen) dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
  screen->ReleaseBackBufferDC();
}

}  // namespace

void CQorsmithView::DrawConditionArea() {
  CQorGameMap* map = GetMap();
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  if (!map || !map->GetElevationMap() || !screen) return;
  CPen* const pens[3] = {map->GetPen(kConditionPens[0]), map->GetPen(kConditionPens[1]),
                         map->GetPen(kConditionPens[2])};
  auto draw = [&](const qor::StoredArea& area, bool ellipse) {
    const float left = std::min(area.left, area.right), right = std::max(area.left, area.right);
    const float top = std::max(area.top, area.bottom), bottom = std::min(area.top, area.bottom);
    int px1 = 0, py1 = 0, px2 = 0, py2 = 0, vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    map->GetElevationMap()->MapToPixel(left, top, &px1, &py1);
    map->GetElevationMap()->MapToPixel(right, bottom, &px2, &py2);
    map->MapPixelToView(px1, py1, &vx1, &vy1);
    map->MapPixelToView(px2, py2, &vx2, &vy2);
    DrawThreeTimes(screen, pens, ellipse, vx1, vy1, vx2, vy2);
  };
  if (m_tool.eventBox && m_tool.conditionBox.stored) draw(m_tool.conditionBox, false);
  if (m_tool.eventEllipse && m_tool.conditionEllipse.stored) draw(m_tool.conditionEllipse, true);
}

void CQorsmithView::DrawRubberBand(int startX, int startY, int x, int y, bool box, bool ellipse) {
  CQorGameMap* map = GetMap();
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  if (!map || !screen) return;
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
  map->MapPixelToView(startX, startY, &vx1, &vy1);
  map->MapPixelToView(x, y, &vx2, &vy2);
  if (box || ellipse) {
    CPen* const pens[3] = {map->GetPen(kConditionPens[0]), map->GetPen(kConditionPens[1]),
                           map->GetPen(kConditionPens[2])};
    DrawThreeTimes(screen, pens, ellipse && !box, vx1, vy1, vx2, vy2);
    return;
  }
  CPen* const pens[3] = {map->GetOverlayPen(0), map->GetOverlayPen(1), map->GetOverlayPen(2)};
  DrawThreeTimes(screen, pens, false, vx1, vy1, vx2, vy2);
}
