// The builder view's display options per zoom level: "default.vpl" loaded,
// applied at every zoom change, and stored from the view's state.
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/app_services.h"
#include "gui/view_properties.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"

// False means only that the defaults were put in place; the properties can be used either way.
// Without an application nothing is read and the result is true.
bool CQorsmithView::LoadViewProperties() {
  if (!qor::HasApp()) return true;
  if (m_properties->Load()) return true;
  // Missing or damaged: every default, written again on close.
  m_properties = std::make_unique<CViewProperties>(qor::ViewPropertiesOwner::Builder);
  return false;
}

// Copies the view's live state into the properties and writes the file only when save is true. The
// result is 1 for a written file and 0 both for a failed save and for none asked.
int CQorsmithView::StoreViewSettings(bool save) {
  CViewProperties& p = *m_properties;
  if (CQorGameMap* map = GetMap()) {
    const int level = qor::ZoomFactorToLevel(map->GetZoomFactor());
    // A zoom factor that matches no level gives a negative number, which must not be used as an
    // index. Only these four options are taken from the view; the others keep the values the
    // properties already hold.
    if (level >= 0) {
      p.m_defaultZoomLevel = level;
      p.Set(CViewProperties::kOverviewMap, level, m_overviewShown ? 1 : 0);
      p.Set(CViewProperties::kShowVehicles, level, m_options.showVehicles ? 1 : 0);
      p.Set(CViewProperties::kShowPlatoons, level, m_options.showPlatoons ? 1 : 0);
      p.Set(CViewProperties::kShowCompanies, level, m_options.showCompanies ? 1 : 0);
    }
  }
  if (qor::HasApp()) {
    qor::AppServices& app = qor::App();
    p.m_obstacle = app.State().obstacleDialog;
    p.m_fireOrder = app.State().fireOrder;
    // Auto scroll belongs to the builder's own application class, so under another application the
    // stored value stays.
    if (auto* builder = dynamic_cast<CQorsmithApp*>(&app)) p.m_autoScroll = builder->m_autoScroll ? 1 : 0;
  }
  return save ? (p.Save() ? 1 : 0) : 0;
}

// The way back from StoreViewSettings: the properties are spread over the application state, the
// view's options, the map and the units.
void CQorsmithView::ApplyViewProperties() {
  const CViewProperties& p = *m_properties;
  CQorGameMap* map = GetMap();
  // Without a map the options of factor 1.0 are used.
  const float z = map ? map->GetZoomFactor() : 1.0f;
  // A zoom that is no level (never one the map gives) keeps the options.
  const int level = qor::ZoomFactorToLevel(z);
  if (qor::HasApp()) {
    qor::AppServices& app = qor::App();
    app.State().obstacleDialog = p.m_obstacle;
    app.State().fireOrder = p.m_fireOrder;
    if (auto* builder = dynamic_cast<CQorsmithApp*>(&app)) {
      builder->m_autoScroll = p.m_autoScroll != 0;
      builder->m_viewGlobalText = p.m_fireOrder.label;
    }
  }
  // The application's values above do not depend on the zoom and are already set; everything below
  // needs a valid level.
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
  m_options.turretArrows = on(CViewProperties::kTurretArrows);
  m_options.showVehicles = on(CViewProperties::kShowVehicles);
  m_options.showPlatoons = on(CViewProperties::kShowPlatoons);
  m_options.showCompanies = on(CViewProperties::kShowCompanies);
  m_options.showAllPaths = on(CViewProperties::kShowAllPaths);
  m_options.showAIHelpMap = on(CViewProperties::kShowAIHelpMap);
  m_options.markerStyle = p.Get(CViewProperties::kUnitIcons, level);
  m_options.markerSize = p.GetIconSize(level);
  if (map) {
    // The level's map picture, when the map has the pictures it needs.
    const int wanted = p.Get(CViewProperties::kMapPicture, level);
    const bool colour = !map->m_colourTileName.empty();
    const bool contour = !map->m_contourTileName.empty();
    // Contour over colour needs both tile names. On a map with only the colour one, a wanted
    // kContourOverColour is not possible and the present picture stays.
    const bool possible = (wanted == CQorGameMap::kColour && colour) ||
                          (wanted == CQorGameMap::kContour && contour) ||
                          (wanted == CQorGameMap::kContourOverColour && colour && contour);
    if (wanted != map->GetDisplayMode() && possible) {
      map->SetDisplayMode(wanted, qor::App().GetScreen());
      // The kept picture was drawn in the former mode and has to be made again.
      m_mapPicture.Clear();
    }
    // The level's overview option read before the toggle stores this level.
    const bool overview = on(CViewProperties::kOverviewMap);
    // Acts only when the wanted and the shown state differ, so applying the same level twice does
    // not toggle the overview.
    if (overview && !m_overviewShown) {
      ShowOverviewMap();
    } else if (!overview && m_overviewShown) {
      HideOverviewMap(true);
    }
  }
  // Comes after the options are filled, because both calls read the marker style and size from
  // m_options.
  if (PresentUnits()) {
    ApplyIconStyleToUnits();
    ApplyIconSizeToUnits();
  }
  RefreshOverviewMap();
}

void CQorsmithView::ApplyIconStyleToUnits() {
  if (CQorsmithDoc* doc = GetBuilderDocument()) doc->ApplyIconStyleToUnits(m_options.markerStyle);
}

void CQorsmithView::ApplyIconSizeToUnits() {
  if (CQorsmithDoc* doc = GetBuilderDocument()) doc->ApplyIconSizeToUnits(m_options.markerSize);
}

// Sets both the stored option and the live one. With m_options alone, the next ApplyViewProperties
// at this zoom would read the old stored value and turn the map off again.
void CQorsmithView::ShowAIHelpMapAtZoom() {
  if (CQorGameMap* map = GetMap()) {
    m_properties->SetAIHelpMapAtZoom(1, map->GetZoomFactor());
    m_options.showAIHelpMap = true;
  }
  RefreshView(false);
}
