// The map view's core: coordinate spaces, zoom, scrolling and centring,
// refreshing, the command test and the services the application calls.
#include "game/view/qor_view.h"

#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/screen.h"
#include "display/tile_map.h"
#include "game/windows/data_tip_wnd.h"
#include "game/windows/overview_map_dialog.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace qor {

// Keeps the map view's tool state, ties the view's lifetime to the document and the screen, and
// decides which commands may run. Construction registers the view as the active one and with the
// document before the title picture is loaded; destruction stores the settings and undoes those
// links. The command test only reads the tool state, the document and the application. The
// scenario and spot report services change zoom, options or selection first and then refresh, so
// that one frame shows the result.
ViewToolState::ViewToolState() = default;
// Defined here because the unique_ptr members point to types the header only forward-declares, and
// deleting them needs the full types.
ViewToolState::~ViewToolState() = default;

// An index of -99 means nothing is picked, so the side and plan beside it may keep old values. The
// working path is dropped without being applied: a caller that wants it kept must commit it first.
// Besides the selection, both clipboards and the information sheet's unit survive.
void ViewToolState::CancelModes() {
  rubberBandOpen = false;
  losFanMode = false;
  losUnit = -99;
  losX = losY = -99.0f;
  groupLos = false;
  maxRangePick = fieldOfFirePick = false;
  maxRangeUnit = fieldOfFireUnit = -99;
  fireMissionMode = firingUnitChosen = false;
  firingUnit = -99;
  pathEdit = false;
  pathUnit = -99;
  pathPlatoon.clear();
  workingPath.reset();
  nodeDrag = nodeAppend = false;
  holeDrag = obstacleDrag = unitDrag = false;
  singleHoleMove = singleObstacleMove = singleUnitMove = false;
  mountMode = mountStage1 = mountStage2 = false;
  mountUnit = -99;
  mountingList.reset();
  dismountMode = false;
  uploadMode = uploadStage1 = uploadStage2 = false;
  carrierUnit = -99;
  carrierList.reset();
  deployMinesMode = mineStage1 = mineStage2 = false;
  mineUnit = -99;
  mineLayerList.reset();
  orderPickBits = 0;
  toolModeBit = 0;
  suppressPick = false;
  suppressUnit = -99;
  deleteNodes = false;
  dragNodeIndex = appendNodeIndex = -99;
  moveUnit = -99;
  moveObstacle = moveHole = -99;
  moveObstacleSide = moveHoleSide = -1;
  // These nodes are not owned here, so they are only forgotten, while the lists above are deleted
  // by their reset.
  mountingNode = carrierNode = nullptr;
  mountFit[0] = 0;
  mountFit[1] = -99;
  mountFitValue = -99.0f;
}

// The narrow test: a tool mode merely waiting for a click does not count, and neither does
// unitDrag, which IsAnyModeActive adds.
bool ViewToolState::IsBusy() const {
  return holeDrag || obstacleDrag || singleHoleMove || singleObstacleMove || nodeDrag || rubberBandOpen ||
         singleUnitMove;
}

bool ViewToolState::IsAnyModeActive() const {
  return rubberBandOpen || losFanMode || groupLos || maxRangePick || fieldOfFirePick || suppressPick ||
         fireMissionMode || pathEdit || mountMode || dismountMode || uploadMode || deployMinesMode ||
         orderPickBits != 0 || IsBusy() || holeDrag || obstacleDrag || unitDrag;
}

namespace {

// Not owned; the view constructed last holds it.
CQorView* g_activeView = nullptr;

}  // namespace

CQorView* ActiveMapView() { return g_activeView; }

}  // namespace qor

CQorView::CQorView(QWidget* parent)
    : qor::MapScrollView(parent),
      m_properties(std::make_unique<CViewProperties>()),
      m_overview(std::make_unique<COverviewMapDialog>(this)),
      m_dataTip(std::make_unique<CDataTipWnd>()) {
  m_dataTip->SetOffsets(20, 20);
  // Moves without a button feed the status bar and the data tip.
  viewport()->setMouseTracking(true);
  // Set before OnInitialUpdate, so code reached from there already finds the view.
  qor::g_activeView = this;
  if (qor::HasApp()) {
    if (CQorDoc* doc = qor::App().GetDocument()) doc->SetView(this);
  }
  // A virtual call during construction runs this class's version, never an override in a derived
  // class.
  OnInitialUpdate();
}

CQorView::~CQorView() {
  if (qor::HasApp()) {
    // The player's options outlive the view; a damaged file is replaced here.
    StoreViewSettings(true);
    if (CQorDoc* doc = qor::App().GetDocument()) doc->SetView(nullptr);
    if (CScreen* screen = qor::App().GetScreen()) {
      // The screen may outlive the view, so its hooks are emptied before the view goes.
      screen->SetPresentHook(nullptr);
      screen->SetFrameHook(nullptr);
    }
  }
  // A newer view may have registered itself meanwhile; its registration must stay.
  if (qor::g_activeView == this) qor::g_activeView = nullptr;
}

void CQorView::OnInitialUpdate() {
  // With a map loaded there is nothing to set up. Without one, the scroll sizes are set on each
  // call, but the tip window and title picture come only once.
  if (GetMap()) return;
  SetInitialScrollSizes(25);
  if (!m_initialised) {
    m_initialised = true;
    m_dataTip->Create(viewport());
    LoadTitlePicture("[title bitmap]");
  }
}

void CQorView::OnCentring() {
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayPickSound();
}

// Unit labels are not laid out here; they wait for SettleUnitLabels.
void CQorView::OnZoomed() {
  if (CQorDoc* doc = GetDocument()) {
    doc->RebuildObstacleMarkers();
    doc->RebuildSmokeMarkers();
  }
}

void CQorView::ApplyDefaultZoom() { StepZoomTowards(m_options.defaultZoom); }

void CQorView::ScrollToOrigin() {
  // The map moves first because the scroll bars follow its position.
  if (CQorGameMap* map = GetMap()) map->ScrollToMapPixel(0, 0);
  SetScrollPosition(0, 0);
}

// --- the command test -------------------------------------------------------------------------------

bool CQorView::IsCommandEnabled(unsigned id) const {
  CQorDoc* doc = GetDocument();
  CQorUnits* units = doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
  // An AI order's data being entered on the map holds every command.
  if (units && units->GetPendingAIOrder()) return false;
  // The input-blocked flag: a tree label being edited, the pre-game window.
  if (qor::HasApp() && qor::App().State().labelEditing) return false;
  const bool busy = m_tool.IsBusy();
  const bool haveUnits = units && (units->HasUnits(0) || units->HasUnits(1) || units->HasUnits(2));
  // Stays null without an application, so the clock, options and log commands below come out
  // disabled.
  const qor::AppServices* app = qor::HasApp() ? &qor::App() : nullptr;
  switch (id) {
    case qor::kCmdZoomIn: return !m_atMaxZoomIn && GetMap();
    case qor::kCmdZoomOut: return !m_atMaxZoomOut && GetMap();
    case qor::kCmdFireMission:
    case qor::kCmdShowPath:
    case qor::kCmdFmLog: return haveUnits && !busy;
    case qor::kCmdPaste:
    case qor::kCmdPasteInLine:
      // Paste accepts more targets than Copy and Cut: with pathUnit -99 and no platoon named,
      // selected units are enough. With pathUnit 7, neither a platoon nor a selection is needed.
      return m_tool.hasPathClipboard && m_tool.pathEdit &&
             ((m_tool.pathUnit == -99 && (!m_tool.pathPlatoon.empty() || m_tool.unitsSelected)) ||
              m_tool.pathUnit != -99) &&
             !busy;
    case qor::kCmdDelete: return m_tool.pathEdit && !busy;
    case qor::kCmdCopy:
    case qor::kCmdCut:
      return m_tool.pathEdit && (m_tool.pathUnit != -99 || !m_tool.pathPlatoon.empty()) && !busy;
    case qor::kCmdStart: return app && app->IsClockDisplayOn() && !app->IsClockRunning() && !busy;
    // Stop ignores the busy test, so a running clock can be stopped in the middle of a drag.
    case qor::kCmdStop: return app && app->IsClockDisplayOn() && app->IsClockRunning();
    case qor::kCmdOptions: return app && !app->IsClockRunning();
    case qor::kCmdOverviewMap: return HasOverviewPictures();
    case qor::kCmdSpotReportLog: return app && qor::App().SpotReportLogSlot() != nullptr;
    case qor::kCmdHierarchyTree: {
      // The tree is offered for side 0 alone, and only when it has at least one child.
      if (!units || !doc->IsPresent(CQorDoc::kDatabase) || !units->HasHierarchy(0)) return false;
      const CHierarchyArray* tree = units->GetHierarchy(0);
      return tree && tree->GetChildCount() > 0;
    }
    case qor::kCmdEsc: return units != nullptr;
    default: return false;
  }
}

// --- services ------------------------------------------------------------------------------------------

void CQorView::TakeNewScenario() {
  MatchDisplayToViewport();
  UpdateOverviewMap();
}

// Either pointer may be null when the caller wants one value. Icon style 0 gives false, any other
// style true.
void CQorView::GetUnitDisplayValues(float* scale, bool* nato) {
  if (scale) *scale = m_options.iconSize;
  if (nato) *nato = m_options.iconStyle != 0;
}

void CQorView::StartScenario() {
  // The last mission's map position is no place on this map.
  m_statusText.clear();
  MatchDisplayToViewport();
  RefreshOverviewMap();
  // The zoom is set before the properties are applied, because the display options belong to the
  // zoom level shown.
  ApplyDefaultZoom();
  ApplyViewProperties();
  // The first frame copies the map's picture, drawn once for the view it
  // shows.
  RequestMapPicture();
  RefreshView(false);
}

void CQorView::ShowSpotReport(const CSpotReport* report) {
  if (!report) return;
  CancelToolModes();
  m_tool.unitsSelected = false;
  m_tool.selection.reset();
  CQorDoc* doc = GetDocument();
  float x = 0.0f, y = 0.0f;
  // The kind decides what the two numbers mean. Kind -1 with 1200 and 800 is the map point (1200,
  // 800); kind 0 with 5 and 1 is unit 5 of plan 1 on side 0.
  if (report->m_kind < 0) {
    x = float(report->m_a);
    y = float(report->m_b);
  } else {
    CQorUnits* units = doc ? doc->GetUnits() : nullptr;
    CUnit* unit = units ? units->GetUnit(report->m_a, report->m_b, report->m_kind) : nullptr;
    // A missing or mounted unit ends the call with the old selection already dropped and the view
    // not centred.
    if (!unit || unit->IsMounted()) return;
    // Only an available unit of side 0 becomes the selection; for other units the view just
    // centres.
    if (report->m_kind == 0 && !unit->IsUnavailable(0)) {
      auto selection = std::make_unique<CTaskOrgArray>();
      selection->m_side = 0;
      selection->Add(std::make_unique<CTaskOrg>(report->m_a, report->m_b));
      m_tool.selection = std::move(selection);
      m_tool.unitsSelected = true;
    }
    x = unit->m_x;
    y = unit->m_y;
  }
  CQorGameMap* map = GetMap();
  // Without an elevation map the point cannot be converted, so the view stays put, but the text is
  // still shown.
  if (map && map->GetElevationMap()) {
    int px = 0, py = 0;
    map->GetElevationMap()->MapToPixel(x, y, &px, &py);
    CenterOnMapPixel(px, py);
  }
  RefreshView(false);
  m_statusText = report->m_text;
  if (m_statusSink) m_statusSink(m_statusText);
}

// The flag is stored for the current zoom factor only, so without a map nothing is stored.
void CQorView::SetHierarchyTreeFlag(bool shown) {
  if (CQorGameMap* map = GetMap()) m_properties->SetHierarchyTreeAtZoom(shown ? 1 : 0, map->GetZoomFactor());
}

void CQorView::SetSpotReportLogFlag(bool shown) {
  if (CQorGameMap* map = GetMap()) m_properties->SetSpotReportLogAtZoom(shown ? 1 : 0, map->GetZoomFactor());
}

// Takes no argument: the document itself tells whether the log exists.
void CQorView::SetFireMissionLogFlag() {
  CQorGameMap* map = GetMap();
  if (map && GetDocument())
    m_properties->SetFireMissionLogAtZoom(GetDocument()->HasFireMissionLog() ? 1 : 0, map->GetZoomFactor());
}
