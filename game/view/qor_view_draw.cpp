// The map view's frame: the map picture, the battlefield, the units and the
// interaction graphics in a fixed order, composed in the back buffer and
// shown with one present; the title picture while no scenario is open.

#include "common/app_services.h"
#include "display/gdi_objects.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/surface.h"
#include "game/app/qor_app.h"
#include "game/view/qor_view.h"
#include "gui/view_properties.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"

namespace {

// Candidate codes of the tool-mode markers.
constexpr int kDismountCandidates = 1;
constexpr int kMountCandidates = 2;
constexpr int kMountTargets = 4;
constexpr int kFireMissionCandidates = 8;
constexpr int kFiringUnits = 16;
constexpr int kUploadCandidates = 32;
constexpr int kSmokeCandidates = 64;
constexpr int kMineCandidates = 128;
constexpr int kRadiateCandidates = 256;
constexpr int kSmokeBit = 0x20;
constexpr int kRadiateBit = 0x40;

}  // namespace

int CQorView::MapPictureFlags() const {
  CQorGameMap* map = GetMap();
  if (!map) return 0;
  const float z = map->GetZoomFactor();
  const bool grid = qor::ZoomFactorToLevel(z) >= 0 && m_properties->GetGridLinesAtZoom(z);
  return grid ? CQorGameMap::kDrawGrid : 0;
}

void CQorView::SettleUnitLabels() {
  if (!m_labelsPending) return;
  m_labelsPending = false;
  if (CQorDoc* doc = GetDocument(); doc && doc->GetUnits()) doc->UpdateUnitLabels(m_labelsAsSymbols);
}

void CQorView::RequestMapPicture() {
  if (m_picturePending) return;
  m_picturePending = true;
  // Queued: runs once the opening command has returned, before the frame it
  // asked for; a view gone by then takes the call with it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (m_picturePending) PrepareMapPicture();
      },
      Qt::QueuedConnection);
}

void CQorView::PrepareMapPicture() {
  m_picturePending = false;
  SettleUnitLabels();
  CQorGameMap* map = GetMap();
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  if (!map || !screen || !screen->IsCreated()) return;
  m_mapPicture.Prepare(*map, *screen, MapPictureFlags());
  // The program's first text on the map loads the font and draws its
  // glyphs for the first time: done here once, on a scratch picture.
  static bool textLoaded = false;
  if (!textLoaded) {
    textLoaded = true;
    CSurface scratch;
    if (scratch.Create(screen, 512, 32)) {
      if (CSafeDC* dc = scratch.GetDC()) {
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789-./()");
        scratch.ReleaseDC();
      }
    }
  }
}

void CQorView::OnDraw() {
  CQorDoc* doc = GetDocument();
  CQorGameMap* map = GetMap();
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  if (!doc || !map || !screen || !screen->IsCreated()) return;
  HookFrames(screen);
  qor::AppServices& app = qor::App();
  SettleUnitLabels();
  // A picture asked for and not drawn yet is drawn by this frame.
  m_picturePending = false;
  // 1. The map picture, copied from the last frame's while the map neither
  // moved nor changed.
  m_mapPicture.Draw(*map, *screen, MapPictureFlags());
  // 2. Without elevation data, or while a scenario opens, the picture alone.
  if (map->GetElevationMap() && !m_opening) {
    const bool haveUnits = doc->IsPresent(CQorDoc::kUnits) && doc->GetUnits();
    const bool vehicles = m_options.showVehicles;
    const bool echelons = m_options.showPlatoons || m_options.showCompanies;
    const int arrows = (m_options.directionArrows ? 1 : 0) | (m_options.turretArrows ? 2 : 0);
    // 3. Overlays: the situation, then the manoeuvre graphics.
    if (doc->IsPresent(CQorDoc::kOpord)) {
      if (m_options.enemySittemp) doc->DrawOverlay(1);
      if (m_options.maneuverGraphics) doc->DrawOverlay(0);
    }
    // 4. Friendly obstacles.
    if (doc->IsPresent(CQorDoc::kObstacles)) doc->DrawFriendlyObstacles();
    // 5. Holes.
    if (doc->IsPresent(CQorDoc::kHoles) && haveUnits) doc->DrawHoles();
    // 6. Wrecks.
    if (haveUnits && m_options.destroyedVehicles)
      doc->DrawDestroyedMarkers(m_options.iconStyle, m_options.iconSize);
    // 7. The level of the platoon whose path is edited.
    int namedLevel = -1;
    if (!m_tool.pathPlatoon.empty() && haveUnits) {
      if (CHierarchyPlatoon* node = doc->GetUnits()->FindPlatoonByName(m_tool.pathPlatoon))
        namedLevel = node->GetUnitSize();
    }
    auto drawPaths = [&] {
      if (m_options.showAllPaths) doc->DrawFriendlyPaths(vehicles, echelons ? 1 : 0, m_options.showCompanies);
      const bool target = !m_tool.pathPlatoon.empty() || m_tool.pathUnit != -99;
      if (m_tool.pathEdit && target && m_tool.workingPath) {
        const int ground =
            doc->GetUnitOrPlatoonState(m_tool.pathUnit, m_tool.pathPlan, m_tool.pathSide, m_tool.pathPlatoon);
        m_tool.workingPath->Draw(map, ground != 0, true, !m_tool.pathPlatoon.empty(), namedLevel);
      }
    };
    const bool pathsUnderMarkers = vehicles && echelons;
    CTaskOrgArray* selection = m_tool.unitsSelected ? m_tool.selection.get() : nullptr;
    // 8-11. Units, early paths and selection, hierarchy markers.
    if (haveUnits) {
      doc->DrawUnits(m_tool.toolModeBit, arrows, vehicles);
      if (pathsUnderMarkers) drawPaths();
      if (vehicles && selection)
        doc->DrawSelection(selection, vehicles, m_options.showPlatoons, m_options.showCompanies);
      // The markers' graphic mode is the picture style (0); style 1 draws
      // the nodes' NATO symbols.
      doc->DrawHierarchies(m_options.iconStyle == 0, m_options.showPlatoons, m_options.showCompanies,
                           m_options.iconSize, m_tool.toolModeBit, arrows);
      if (!vehicles && selection)
        doc->DrawSelection(selection, false, m_options.showPlatoons, m_options.showCompanies);
    }
    // 12. Obstacles of the other sides.
    if (doc->IsPresent(CQorDoc::kObstacles)) doc->DrawOtherObstacles();
    // 13. Tool-mode markers.
    DrawToolMarkers();
    // 14. Paths, unless drawn under the markers.
    if (!pathsUnderMarkers) drawPaths();
    // 15. Planned fire missions of the firing units.
    if (m_tool.fireMissionMode && m_tool.firingUnitChosen) {
      if (selection)
        doc->DrawFireMissionsOfSelection(selection);
      else
        doc->DrawUnitFireMissions(m_tool.firingUnit, m_tool.firingPlan, m_tool.firingSide);
    }
    // 16-17. Fire missions in flight and smoke, once the battle runs.
    if (!app.IsDeploymentPhase() && app.IsClockRunning()) doc->DrawFireMissions();
    if (doc->GetSmoke() && !app.IsDeploymentPhase()) doc->DrawSmoke();
    // 18. Detection lines of the unit in the information sheet.
    if (m_tool.infoUnit != -99) doc->DrawDetectionLines(m_tool.infoUnit, m_tool.infoPlan, m_tool.infoSide);
    // 19. Rubber band.
    if (m_tool.rubberBandOpen) DrawRubberBand(m_tool.anchorX, m_tool.anchorY, m_tool.cornerX, m_tool.cornerY);
    // 20. LOS fan and group line of sight.
    if (m_tool.losFanMode && (m_tool.losUnit != -99 || m_tool.losX != -99.0f)) DrawLosFan(false);
    if (m_tool.groupLos && selection)
      doc->DrawLinesOfSight(selection, m_options.showFireControls, m_options.fcExclude, m_options.rangeArcs);
    // 21. Pick fans.
    if ((m_tool.maxRangePick && m_tool.maxRangeUnit != -99) ||
        (m_tool.fieldOfFirePick && m_tool.fieldOfFireUnit != -99))
      DrawLosFan(true);
    // 22. The order datum being entered on the map.
    if (auto* game = dynamic_cast<qor::QorApp*>(&app)) {
      game->DrawMapInput();
    } else if (doc->IsPresent(CQorDoc::kUnits)) {
      doc->DrawPendingAIOrderData();
    }
  }
  // 23. Present.
  screen->Present();
}

void CQorView::DrawRubberBand(int x1, int y1, int x2, int y2) {
  CQorGameMap* map = GetMap();
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  if (!map || !screen) return;
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
  map->MapPixelToView(x1, y1, &vx1, &vy1);
  map->MapPixelToView(x2, y2, &vx2, &vy2);
  CSafeDC* dc = screen->GetBackBufferDC();
  if (!dc) return;
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  CPen* oldPen = dc->SelectObject(map->GetOverlayPen(0));
  dc->Rectangle(vx1, vy1, vx2, vy2);
  dc->SelectObject(map->GetOverlayPen(1));
  dc->Rectangle(vx1, vy1, vx2, vy2);
  dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
  screen->ReleaseBackBufferDC();
}

void CQorView::DrawLosFan(bool pickMode) {
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  int side = 0, plan = 0, unit = -99;
  bool controls = true;
  float x = -99.0f, y = -99.0f;
  if (!pickMode) {
    side = m_tool.losSide;
    plan = m_tool.losPlan;
    unit = m_tool.losUnit;
    x = m_tool.losX;
    y = m_tool.losY;
    controls = m_options.showFireControls;
  } else if (m_tool.maxRangePick) {
    side = m_tool.maxRangeSide;
    plan = m_tool.maxRangePlan;
    unit = m_tool.maxRangeUnit;
  } else if (m_tool.fieldOfFirePick) {
    side = m_tool.fieldOfFireSide;
    plan = m_tool.fieldOfFirePlan;
    unit = m_tool.fieldOfFireUnit;
  } else {
    return;
  }
  doc->DrawUnitLine(x, y, unit, plan, side, controls, m_options.fcExclude, m_options.rangeArcs);
}

void CQorView::DrawToolMarkers() {
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  const qor::ViewToolState& t = m_tool;
  int code = t.dismountMode ? kDismountCandidates : 0;
  int targetSide = 0, targetPlan = 0, targetUnit = -99;
  if (t.mountMode && t.mountStage2) {
    code = kMountTargets;
    targetSide = t.mountSide, targetPlan = t.mountPlan, targetUnit = t.mountUnit;
  } else if (t.mountMode && t.mountStage1) {
    code = kMountCandidates;
  }
  if (t.uploadMode && t.uploadStage1) code = kUploadCandidates;
  if (t.uploadMode && t.uploadStage2)
    targetSide = t.carrierSide, targetPlan = t.carrierPlan, targetUnit = t.carrierUnit;
  if (t.fireMissionMode && !t.firingUnitChosen) code = kFireMissionCandidates;
  if (t.orderPickBits & kRadiateBit) {
    code = kRadiateCandidates;
  } else if (t.orderPickBits & kSmokeBit) {
    code = kSmokeCandidates;
  }
  if (t.deployMinesMode && t.mineStage1) code = kMineCandidates;
  if (t.deployMinesMode && t.mineStage2)
    targetSide = t.mineSide, targetPlan = t.minePlan, targetUnit = t.mineUnit;
  if (code != 0)
    doc->DrawFunctionMarkers(code, targetUnit, targetPlan, targetSide, "", targetSide, m_options.showVehicles,
                             m_options.showPlatoons, m_options.showCompanies);
  if (t.fireMissionMode && t.firingUnitChosen)
    doc->DrawFunctionMarkers(kFiringUnits, t.firingUnit, t.firingPlan, t.firingSide, "", t.firingSide,
                             m_options.showVehicles, m_options.showPlatoons, m_options.showCompanies);
}
