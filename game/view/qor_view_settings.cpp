// The map view's display options: loaded at start, applied at every zoom
// level change, stored from the view's and the application's state.
#include "common/app_services.h"
#include "game/app/qor_app.h"
#include "game/view/qor_view.h"
#include "game/windows/data_tip_wnd.h"
#include "game/windows/tool_windows.h"
#include "gui/view_properties.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/sound_manager.h"

// Carries display options between the property set in m_properties, the view's m_options and the
// application's shared state. Many options are held per zoom level, so storing and applying both
// first turn the map's zoom factor into a level; a negative level limits them to the values common
// to all zooms. Applying can open or close windows, and showing or hiding the overview map stores
// the settings again, so the steps there depend on their order. Editing runs the full circle:
// store, dialog, apply, repaint.
bool CQorView::LoadViewProperties() {
  if (!qor::HasApp()) return true;
  if (m_properties->Load()) return true;
  // A failed load may have filled some values, so a fresh set replaces the whole object;
  // references into the old one end here.
  m_properties = std::make_unique<CViewProperties>();
  return false;
}

// Returns 1 only when a save was asked for and succeeded; 0 means either no save or a failed one.
// Without a map, or at a zoom with no level, the per-level entries keep their earlier values.
int CQorView::StoreViewSettings(bool save) {
  qor::AppServices& app = qor::App();
  CViewProperties& p = *m_properties;
  if (CQorGameMap* map = GetMap()) {
    const int level = qor::ZoomFactorToLevel(map->GetZoomFactor());
    if (level >= 0) {
      p.m_defaultZoomLevel = level;
      p.Set(CViewProperties::kOverviewMap, level, m_overviewShown ? 1 : 0);
      CQorDoc* doc = GetDocument();
      p.Set(CViewProperties::kFireMissionLog, level, doc && doc->HasFireMissionLog() ? 1 : 0);
      // The cast is unchecked: the slot must hold a CSpotReportArray or be empty, and an empty one
      // counts as a closed log.
      const auto* log = static_cast<const CSpotReportArray*>(app.SpotReportLogSlot().get());
      p.Set(CViewProperties::kSpotReportLog, level, log && log->IsLogWindowOpen() ? 1 : 0);
      p.Set(CViewProperties::kHierarchyTree, level, doc && doc->IsFriendlyHierarchyFlagSet() ? 1 : 0);
      p.Set(CViewProperties::kShowVehicles, level, m_options.showVehicles ? 1 : 0);
      p.Set(CViewProperties::kShowPlatoons, level, m_options.showPlatoons ? 1 : 0);
      p.Set(CViewProperties::kShowCompanies, level, m_options.showCompanies ? 1 : 0);
    }
  }
  // Without a sound manager the stored sound option stays as it was.
  if (CSoundManager* sounds = qor::GetSoundManager()) p.m_soundOn = sounds->IsEnabled() ? 1 : 0;
  // The game's application keeps the option; the view's copy stands in
  // elsewhere.
  if (auto* game = dynamic_cast<qor::QorApp*>(&app)) m_autoScroll = game->IsAutoScroll();
  p.m_autoScroll = m_autoScroll ? 1 : 0;
  p.m_obstacle = app.State().obstacleDialog;
  p.m_fireOrder = app.State().fireOrder;
  return save ? (p.Save() ? 1 : 0) : 0;
}

void CQorView::ApplyViewProperties() {
  qor::AppServices& app = qor::App();
  const CViewProperties& p = *m_properties;
  CQorGameMap* map = GetMap();
  // With no map, factor 1.0 picks the level whose options are applied.
  const float z = map ? map->GetZoomFactor() : 1.0f;
  const int level = qor::ZoomFactorToLevel(z);
  if (level >= 0) m_options.defaultZoom = qor::ZoomLevelToFactor(p.m_defaultZoomLevel);
  // The common values go to the application.
  m_autoScroll = p.m_autoScroll != 0;
  if (auto* game = dynamic_cast<qor::QorApp*>(&app)) game->SetAutoScroll(m_autoScroll);
  app.State().obstacleDialog = p.m_obstacle;
  app.State().fireOrder = p.m_fireOrder;
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->SetEnabled(p.m_soundOn != 0);
  // The common values are already applied by now; everything below needs a valid level as its
  // index.
  if (level < 0) return;
  auto on = [&](int option) { return p.Get(option, level) != 0; };
  m_options.destroyedVehicles = on(CViewProperties::kDestroyedVehicles);
  m_options.directionArrows = on(CViewProperties::kDirectionArrows);
  m_options.enemySittemp = on(CViewProperties::kEnemySittemp);
  m_options.fcExclude = on(CViewProperties::kFcExclude);
  m_options.gridLines = on(CViewProperties::kGridLines);
  m_options.maneuverGraphics = on(CViewProperties::kManeuverGraphics);
  m_options.rangeArcs = on(CViewProperties::kRangeArcs);
  m_options.showFireControls = on(CViewProperties::kShowFireControls);
  m_options.spotReportLog = on(CViewProperties::kSpotReportLog);
  m_options.unitToolTips = on(CViewProperties::kUnitToolTips);
  m_options.showAllPaths = on(CViewProperties::kShowAllPaths);
  m_options.turretArrows = on(CViewProperties::kTurretArrows);
  m_options.showVehicles = on(CViewProperties::kShowVehicles);
  m_options.showPlatoons = on(CViewProperties::kShowPlatoons);
  m_options.showCompanies = on(CViewProperties::kShowCompanies);
  m_dataTip->SetEnabled(m_options.unitToolTips);
  if (map) {
    // The map picture: the first of contour, colour, contour over colour
    // the map has and is not showing already.
    const int mode = map->GetDisplayMode();
    // If the wanted picture is missing or already showing, next stays -1 and the map is left
    // alone: wanting contour on a map with only a colour picture changes nothing.
    const int wanted = p.Get(CViewProperties::kMapPicture, level);
    const bool contour = !map->m_contourTileName.empty();
    const bool colour = !map->m_colourTileName.empty();
    int next = -1;
    if (wanted == CQorGameMap::kContour && contour && mode != CQorGameMap::kContour) {
      next = CQorGameMap::kContour;
    } else if (wanted == CQorGameMap::kColour && colour && mode != CQorGameMap::kColour) {
      next = CQorGameMap::kColour;
    } else if (wanted == CQorGameMap::kContourOverColour && contour && colour &&
               mode != CQorGameMap::kContourOverColour &&
               !app.GetSettings().GetBool("[disable contour over color]", false)) {
      next = CQorGameMap::kContourOverColour;
    }
    if (next >= 0) {
      map->SetDisplayMode(next, app.GetScreen());
      m_properties->SetMapPictureAtZoom(next, z);
      RefreshView(false);
    }
    // Must follow the m_options assignments above: changing the overview map calls
    // StoreViewSettings, which writes the vehicle, platoon and company flags back under this
    // level. Run earlier, it would store the previous level's flags there.
    ApplyWindowOptions(level);
  }
  m_options.iconStyle = p.Get(CViewProperties::kUnitIcons, level);
  m_options.iconSize = p.GetIconSize(level);
  if (CQorDoc* doc = GetDocument(); doc && doc->GetUnits()) {
    doc->SetMarkerScale(m_options.iconSize);
    // Laid out by the next frame: zoom steps one after another lay out the
    // labels once, for the level shown.
    m_labelsPending = true;
    m_labelsAsSymbols = m_options.iconStyle != 0;
  }
  RefreshOverviewMap();
}

void CQorView::ApplyWindowOptions(int level) {
  // The options are read before any toggle: a toggle stores the settings of
  // this level anew.
  const CViewProperties& p = *m_properties;
  const bool fireLog = p.Get(CViewProperties::kFireMissionLog, level) != 0;
  const bool tree = p.Get(CViewProperties::kHierarchyTree, level) != 0;
  const bool spotLog = p.Get(CViewProperties::kSpotReportLog, level) != 0;
  const bool overview = p.Get(CViewProperties::kOverviewMap, level) != 0;
  if (CQorDoc* doc = GetDocument()) {
    // The command flips the window's state, so it runs only when wanted and actual differ; wanted
    // open and already open does nothing.
    if (fireLog != doc->HasFireMissionLog()) qor::RunFrameCommand(qor::kCmdFmLog);
    if (tree != doc->IsFriendlyHierarchyFlagSet()) qor::RunFrameCommand(qor::kCmdHierarchyTree);
  }
  if (spotLog != qor::IsSpotReportLogOpen()) qor::ToggleSpotReportLog();
  if (!overview && m_overviewShown) {
    HideOverviewMap(true);
  } else if (overview && !m_overviewShown && IsCommandEnabled(qor::kCmdOverviewMap) &&
             HasOverviewPictures()) {
    // The window gets its map and units before it opens.
    UpdateOverviewMap();
    ShowOverviewMap(true);
  }
}

void CQorView::EditViewOptions() {
  CQorGameMap* map = GetMap();
  // Brings the set up to date with the screen, without saving, so the dialog starts from what is
  // shown. Any result but 1 leaves the view as it is.
  StoreViewSettings(false);
  if (m_properties->EditOptions(map ? map->GetZoomFactor() : 1.0f, window()) != 1) return;
  ApplyViewProperties();
  RefreshView(false);
}
