// The map view's core: coordinate spaces, zoom, scrolling and centring,
// refreshing, the command test and the services the application calls.
#include "game/view/qor_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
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

ViewToolState::ViewToolState() = default;
ViewToolState::~ViewToolState() = default;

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
  mountingNode = carrierNode = nullptr;
  mountFit[0] = 0;
  mountFit[1] = -99;
  mountFitValue = -99.0f;
}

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

CQorView* g_activeView = nullptr;

}  // namespace

CQorView* ActiveMapView() { return g_activeView; }

}  // namespace qor

CQorView::CQorView(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_properties(std::make_unique<CViewProperties>()),
      m_overview(std::make_unique<COverviewMapDialog>(this)),
      m_dataTip(std::make_unique<CDataTipWnd>()) {
  m_dataTip->SetOffsets(20, 20);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setFocusPolicy(Qt::StrongFocus);
  // Moves without a button feed the status bar and the data tip.
  viewport()->setMouseTracking(true);
  qor::g_activeView = this;
  if (qor::HasApp()) {
    if (CQorDoc* doc = qor::App().GetDocument()) doc->SetView(this);
  }
  ConnectScrollBars();
  OnInitialUpdate();
}

CQorView::~CQorView() {
  if (qor::HasApp()) {
    // The player's options outlive the view; a damaged file is replaced here.
    StoreViewSettings(true);
    if (CQorDoc* doc = qor::App().GetDocument()) doc->SetView(nullptr);
    if (CScreen* screen = qor::App().GetScreen()) {
      screen->SetPresentHook(nullptr);
      screen->SetFrameHook(nullptr);
    }
  }
  if (qor::g_activeView == this) qor::g_activeView = nullptr;
}

CQorDoc* CQorView::GetDocument() const { return qor::HasApp() ? qor::App().GetDocument() : nullptr; }

CQorGameMap* CQorView::GetMap() const {
  CQorDoc* doc = GetDocument();
  return doc && doc->IsPresent(CQorDoc::kGameMap) ? doc->GetGameMap() : nullptr;
}

// --- coordinates ----------------------------------------------------------------------------------

double CQorView::StretchX() const {
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  if (!screen || screen->GetWidth() <= 0) return 1.0;
  return double(viewport()->width()) / double(screen->GetWidth());
}

double CQorView::StretchY() const {
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  if (!screen || screen->GetHeight() <= 0) return 1.0;
  return double(viewport()->height()) / double(screen->GetHeight());
}

void CQorView::MapPixelToLogical(int px, int py, int* x, int* y) const {
  CQorGameMap* map = GetMap();
  if (!map) return;
  const double z = map->GetZoomFactor();
  // Far-off points saturate instead of overflowing.
  *x = qor::ToViewCoord(StretchX() * px * z + 0.5);
  *y = qor::ToViewCoord(StretchY() * py * z + 0.5);
}

void CQorView::LogicalToMapPixel(int x, int y, int* px, int* py) const {
  CQorGameMap* map = GetMap();
  if (!map) {
    *px = *py = -99;
    return;
  }
  const double z = map->GetZoomFactor();
  *px = qor::ToViewCoord((x / z) / StretchX() + 0.5);
  *py = qor::ToViewCoord((y / z) / StretchY() + 0.5);
}

// --- scrolling --------------------------------------------------------------------------------------

int CQorView::GetScrollX() const { return horizontalScrollBar()->value(); }
int CQorView::GetScrollY() const { return verticalScrollBar()->value(); }

void CQorView::SetScrollPosition(int x, int y) {
  m_settingScroll = true;
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
  m_settingScroll = false;
}

void CQorView::OnInitialUpdate() {
  if (GetMap()) return;
  m_totalWidth = m_totalHeight = 2500;
  m_pageWidth = 625;
  m_pageHeight = 312;
  m_lineWidth = m_lineHeight = 25;
  horizontalScrollBar()->setRange(0, std::max(0, m_totalWidth - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, m_totalHeight - viewport()->height()));
  if (!m_initialised) {
    m_initialised = true;
    m_dataTip->Create(viewport());
    LoadTitleBitmap();
  }
}

void CQorView::LoadTitleBitmap() {
  if (!qor::HasApp()) return;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  const std::string name = qor::App().GetSettings().GetString("[title bitmap]");
  auto path = name.empty() ? std::nullopt : folders.Resolve(name);
  QImage image;
  if (path && image.load(QString::fromStdString(path->string())))
    m_title = image.convertToFormat(QImage::Format_RGB32);
}

void CQorView::OnUpdate() {
  CQorGameMap* map = GetMap();
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  CRect rect;
  if (!map || !screen || !map->GetMapRect(&rect)) return;
  const double z = map->GetZoomFactor();
  int tw = qor::TruncToInt(rect.right * z);
  int th = qor::TruncToInt(rect.bottom * z);
  const int dw = screen->GetWidth(), dh = screen->GetHeight();
  // Room for the scroll bar when only one axis scrolls.
  if (tw > dw && th <= dh) {
    tw += 63;
  } else if (th > dh && tw <= dw) {
    th += 63;
  }
  m_totalWidth = tw;
  m_totalHeight = th;
  const double z2 = z * z;
  m_lineWidth = std::max(1, qor::Round(tw / (100.0 * z2)));
  m_lineHeight = std::max(1, qor::Round(th / (100.0 * z2)));
  m_pageWidth = std::max(1, qor::Round(tw / (4.0 * z2)));
  m_pageHeight = std::max(1, qor::Round(th / (8.0 * z2)));
  m_settingScroll = true;
  horizontalScrollBar()->setRange(0, std::max(0, tw - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, th - viewport()->height()));
  horizontalScrollBar()->setSingleStep(m_lineWidth);
  verticalScrollBar()->setSingleStep(m_lineHeight);
  horizontalScrollBar()->setPageStep(m_pageWidth);
  verticalScrollBar()->setPageStep(m_pageHeight);
  m_settingScroll = false;
}

void CQorView::ScrollToClamped(int x, int y) {
  CQorGameMap* map = GetMap();
  CRect rect;
  if (map && map->GetMapRect(&rect)) {
    const double z = map->GetZoomFactor();
    const int maxX = std::max(0, qor::Round(rect.right * z) - viewport()->width());
    const int maxY = std::max(0, qor::Round(rect.bottom * z) - viewport()->height());
    x = std::min(x, maxX);
    y = std::min(y, maxY);
  }
  SetScrollPosition(x, y);
  RefreshOverviewMap();
}

void CQorView::scrollContentsBy(int, int) {
  if (m_settingScroll) return;
  // The player moved a scroll bar: the map follows.
  CQorGameMap* map = GetMap();
  if (!map || !map->GetTileMap()) return;
  int px = 0, py = 0;
  LogicalToMapPixel(GetScrollX(), GetScrollY(), &px, &py);
  map->ScrollToMapPixel(px, py);
  RefreshView(false);
}

bool CQorView::CenterOnMapPixel(int px, int py) {
  CQorGameMap* map = GetMap();
  if (!map || !map->GetTileMap()) return false;
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayPickSound();
  const double z = map->GetZoomFactor();
  const double r = map->GetMapTileRatio();
  CTileMap* tiles = map->GetTileMap();
  const int x0 = qor::TruncToInt(double(px) - qor::TruncToInt(tiles->m_screenWidth / (2.0 * z) + 1.0));
  const int y0 = qor::TruncToInt(double(py) - qor::TruncToInt(tiles->m_screenHeight / (2.0 * z) + 1.0));
  tiles->SetScroll(qor::TruncToInt(x0 / r), qor::TruncToInt(y0 / r));
  ScrollToClamped(qor::ToViewCoord(x0 * z + 0.5), qor::ToViewCoord(y0 * z + 0.5));
  RefreshView(false);
  return true;
}

bool CQorView::StepZoom(int step, bool keepSettings) {
  CQorGameMap* map = GetMap();
  if (!map) return false;
  m_atMaxZoomIn = m_atMaxZoomOut = false;
  int w0 = 0, h0 = 0;
  LogicalToMapPixel(viewport()->width(), viewport()->height(), &w0, &h0);
  CTileMap* tiles = map->GetTileMap();
  const double r = map->GetMapTileRatio();
  long long sx = -99, sy = -99;
  if (!map->m_tileMapName.empty() && tiles) {
    sx = qor::TruncToInt(tiles->m_scrollX * r);
    sy = qor::TruncToInt(tiles->m_scrollY * r);
  }
  if (!keepSettings) StoreViewSettings(false);
  int limit = 0;
  if (!map->Zoom(step, &limit)) return false;
  OnUpdate();
  int w1 = 0, h1 = 0;
  LogicalToMapPixel(viewport()->width(), viewport()->height(), &w1, &h1);
  const double z = map->GetZoomFactor();
  CScreen* screen = qor::App().GetScreen();
  const int dw = screen ? screen->GetWidth() : viewport()->width();
  const int dh = screen ? screen->GetHeight() : viewport()->height();
  if (tiles) {
    // The centre of the view stays where it was.
    if (qor::Round(tiles->m_pixelWidth * r * z) > dw) {
      sx += (static_cast<long long>(w0) - w1) / 2;
    } else {
      sx = 0;
    }
    if (qor::Round(tiles->m_pixelHeight * r * z) > dh) {
      sy += (static_cast<long long>(h0) - h1) / 2;
    } else {
      sy = 0;
    }
    tiles->SetScroll(qor::TruncToInt(sx / r), qor::TruncToInt(sy / r));
    int lx = 0, ly = 0;
    MapPixelToLogical(qor::TruncToInt(double(sx)), qor::TruncToInt(double(sy)), &lx, &ly);
    ScrollToClamped(lx, ly);
  }
  ApplyViewProperties();
  if (CQorDoc* doc = GetDocument()) {
    doc->RebuildObstacleMarkers();
    doc->RebuildSmokeMarkers();
  }
  if (limit < 0) m_atMaxZoomOut = true;
  if (limit > 0) m_atMaxZoomIn = true;
  RefreshView(false);
  return true;
}

void CQorView::ApplyDefaultZoom() {
  CQorGameMap* map = GetMap();
  if (!map) return;
  OnUpdate();
  // Five steps reach any level from any other; the default factor is always
  // a level's.
  for (int i = 0; i < qor::kZoomLevels - 1 && map->GetZoomFactor() < m_options.defaultZoom; ++i)
    StepZoom(+1, true);
  for (int i = 0; i < qor::kZoomLevels - 1 && map->GetZoomFactor() > m_options.defaultZoom; ++i)
    StepZoom(-1, true);
  OnUpdate();
}

void CQorView::ScrollToOrigin() {
  if (CQorGameMap* map = GetMap()) map->ScrollToMapPixel(0, 0);
  SetScrollPosition(0, 0);
}

void CQorView::RefreshView(bool) {
  RefreshOverviewMap();
  // The info windows are refreshed by their own issue's code once they exist.
  m_refreshPending = true;
  viewport()->update();
}

void CQorView::MatchDisplayToViewport() {
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  const int w = viewport()->width(), h = viewport()->height();
  if (!screen || w <= 0 || h <= 0) return;
  if (screen->GetWidth() != w || screen->GetHeight() != h || !screen->IsCreated()) {
    if (!screen->Create(w, h)) return;
  }
  if (CQorGameMap* map = GetMap()) {
    if (CTileMap* tiles = map->GetTileMap()) {
      // The visible tiles follow the display's new size.
      tiles->m_screenWidth = w;
      tiles->m_screenHeight = h;
      tiles->m_tilesAcross = tiles->m_tileWidth > 0 ? w / tiles->m_tileWidth : 0;
      tiles->m_tilesDown = tiles->m_tileHeight > 0 ? h / tiles->m_tileHeight : 0;
      tiles->SetScroll(tiles->m_scrollX, tiles->m_scrollY);
    }
  }
}

void CQorView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  MatchDisplayToViewport();
  if (GetMap()) {
    OnUpdate();
    int x = 0, y = 0;
    if (CQorGameMap* map = GetMap())
      MapPixelToLogical(map->GetScrollOriginX(), map->GetScrollOriginY(), &x, &y);
    ScrollToClamped(x, y);
  } else {
    OnInitialUpdate();
  }
  RefreshView(false);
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
  const qor::AppServices* app = qor::HasApp() ? &qor::App() : nullptr;
  switch (id) {
    case qor::kCmdZoomIn: return !m_atMaxZoomIn && GetMap();
    case qor::kCmdZoomOut: return !m_atMaxZoomOut && GetMap();
    case qor::kCmdFireMission:
    case qor::kCmdShowPath:
    case qor::kCmdFmLog: return haveUnits && !busy;
    case qor::kCmdPaste:
    case qor::kCmdPasteInLine:
      return m_tool.hasPathClipboard && m_tool.pathEdit &&
             ((m_tool.pathUnit == -99 && (!m_tool.pathPlatoon.empty() || m_tool.unitsSelected)) ||
              m_tool.pathUnit != -99) &&
             !busy;
    case qor::kCmdDelete: return m_tool.pathEdit && !busy;
    case qor::kCmdCopy:
    case qor::kCmdCut:
      return m_tool.pathEdit && (m_tool.pathUnit != -99 || !m_tool.pathPlatoon.empty()) && !busy;
    case qor::kCmdStart: return app && app->IsClockDisplayOn() && !app->IsClockRunning() && !busy;
    case qor::kCmdStop: return app && app->IsClockDisplayOn() && app->IsClockRunning();
    case qor::kCmdOptions: return app && !app->IsClockRunning();
    case qor::kCmdOverviewMap: return HasOverviewPictures();
    case qor::kCmdSpotReportLog: return app && qor::App().SpotReportLogSlot() != nullptr;
    case qor::kCmdHierarchyTree: {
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

void CQorView::GetUnitDisplayValues(float* scale, bool* nato) {
  if (scale) *scale = m_options.iconSize;
  if (nato) *nato = m_options.iconStyle != 0;
}

void CQorView::StartScenario() {
  // The last mission's map position is no place on this map.
  m_statusText.clear();
  MatchDisplayToViewport();
  RefreshOverviewMap();
  ApplyDefaultZoom();
  ApplyViewProperties();
  // The first frame copies the map's picture drawn here.
  PrepareMapPicture();
  RefreshView(false);
}

void CQorView::ShowSpotReport(const CSpotReport* report) {
  if (!report) return;
  CancelToolModes();
  m_tool.unitsSelected = false;
  m_tool.selection.reset();
  CQorDoc* doc = GetDocument();
  float x = 0.0f, y = 0.0f;
  if (report->m_kind < 0) {
    x = float(report->m_a);
    y = float(report->m_b);
  } else {
    CQorUnits* units = doc ? doc->GetUnits() : nullptr;
    CUnit* unit = units ? units->GetUnit(report->m_a, report->m_b, report->m_kind) : nullptr;
    if (!unit || unit->IsMounted()) return;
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
  if (map && map->GetElevationMap()) {
    int px = 0, py = 0;
    map->GetElevationMap()->MapToPixel(x, y, &px, &py);
    CenterOnMapPixel(px, py);
  }
  RefreshView(false);
  m_statusText = report->m_text;
  if (m_statusSink) m_statusSink(m_statusText);
}

void CQorView::SetHierarchyTreeFlag(bool shown) {
  if (CQorGameMap* map = GetMap()) m_properties->SetHierarchyTreeAtZoom(shown ? 1 : 0, map->GetZoomFactor());
}

void CQorView::SetSpotReportLogFlag(bool shown) {
  if (CQorGameMap* map = GetMap()) m_properties->SetSpotReportLogAtZoom(shown ? 1 : 0, map->GetZoomFactor());
}

void CQorView::SetFireMissionLogFlag() {
  CQorGameMap* map = GetMap();
  if (map && GetDocument())
    m_properties->SetFireMissionLogAtZoom(GetDocument()->HasFireMissionLog() ? 1 : 0, map->GetZoomFactor());
}
