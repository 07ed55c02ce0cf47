// The builder's map view: construction, the title picture, scrolling and
// zoom over the shared base, the enable rules of its commands, map notices
// and the overview map.
#include "builder/view/ui/qorsmith_view.h"

#include <QPainter>

#include "builder/app/builder_commands.h"
#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "common/app_services.h"
#include "display/tile_map.h"
#include "gui/overview_map_dialog.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"

namespace {

// False when there is no builder object, so the ordinary builder rules then apply.
bool IsVantageSuite() { return qor::Builder() && qor::Builder()->IsVantageSuiteMode(); }

}  // namespace

// The input is created before the document learns of the view, because the document may then call
// CancelToolModes() or ClearSelection(), and both go through Input().
CQorsmithView::CQorsmithView(QWidget* parent)
    : qor::MapScrollView(parent),
      m_properties(std::make_unique<CViewProperties>(qor::ViewPropertiesOwner::Builder)),
      m_overview(std::make_unique<COverviewMapDialog>(this)) {
  CreateInput();
  if (CQorsmithDoc* doc = GetBuilderDocument()) doc->SetBuilderView(this);
  OnInitialUpdate();
}

// The document's pointer is cleared only if it still names this view, so another view registered
// meanwhile keeps its place.
CQorsmithView::~CQorsmithView() {
  if (CQorsmithDoc* doc = GetBuilderDocument(); doc && doc->GetBuilderView() == this)
    doc->SetBuilderView(nullptr);
  // The author's options outlive the view; a damaged file is replaced here.
  if (qor::HasApp()) StoreViewSettings(true);
  if (m_overviewShown) m_overview->Close();
}

// Null both without a document and when the document is of another type, so one test by the caller
// covers the two cases.
CQorsmithDoc* CQorsmithView::GetBuilderDocument() const { return dynamic_cast<CQorsmithDoc*>(GetDocument()); }

CQorUnits* CQorsmithView::PresentUnits() const {
  CQorDoc* doc = GetDocument();
  return doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
}

// The fixed scroll sizes are only for the time before a map; with one loaded they would override
// the map's own extent.
void CQorsmithView::OnInitialUpdate() {
  if (GetMap()) return;
  SetInitialScrollSizes(5);
}

void CQorsmithView::PaintWithoutMap(QPainter& painter) {
  if (!m_titleLoaded) {
    // Once: a picture that does not load is not tried again.
    m_titleLoaded = true;
    LoadTitlePicture(IsVantageSuite() ? "[vantage title bitmap]" : "[build title bitmap]");
  }
  qor::MapScrollView::PaintWithoutMap(painter);
}

// The map's position and the scroll bars are separate, so both are reset; without a map only the
// scroll position is.
void CQorsmithView::ScrollToOrigin() {
  if (CQorGameMap* map = GetMap()) map->ScrollToMapPixel(0, 0);
  SetScrollPosition(0, 0);
}

// Converts map units to map pixels through the elevation map, then centres on the pixel. Nothing
// moves when either the map or its elevation is missing.
bool CQorsmithView::CenterOnMapPoint(float x, float y) {
  CQorGameMap* map = GetMap();
  if (!map || !map->GetElevationMap()) return false;
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(x, y, &px, &py);
  return CenterOnMapPixel(px, py);
}

void CQorsmithView::OnZoomed() {
  // Obstacle markers are sized for the zoom.
  if (CQorDoc* doc = GetDocument()) doc->RebuildObstacleMarkers();
}

// Only the outward step at the lowest level and the inward step at the highest are refused. With
// six levels, a factor at level 5 refuses +1 but allows -1. Comparing with <= and >= also covers
// factors beyond the ends.
bool CQorsmithView::MayStepZoom(int step) const {
  const CQorGameMap* map = GetMap();
  if (!map) return false;
  const float z = map->GetZoomFactor();
  if (step == -1 && z <= qor::ZoomLevelToFactor(0)) return false;
  if (step == +1 && z >= qor::ZoomLevelToFactor(qor::kZoomLevels - 1)) return false;
  return true;
}

void CQorsmithView::RestoreZoomLevel() {
  if (!GetMap()) return;
  StepZoomTowards(qor::ZoomLevelToFactor(m_properties->m_defaultZoomLevel));
}

// --- tool modes ---------------------------------------------------------------------------------

void CQorsmithView::CancelToolModes(bool finishOverlayStep) { Input().CancelToolModes(finishOverlayStep); }

void CQorsmithView::ClearSelection() { Input().ClearSelection(); }

// --- the enable rules -----------------------------------------------------------------------------

bool CQorsmithView::IsCommandEnabled(unsigned id) const {
  CQorUnits* units = PresentUnits();
  if (units && units->IsBusy()) return false;
  // A hierarchy name being edited holds every command.
  if (qor::HasApp() && qor::App().State().labelEditing) return false;
  const bool vantage = IsVantageSuite();
  const bool tool = m_tool.IsToolModeActive();
  const bool haveUnits = units && (units->HasUnits(0) || units->HasUnits(1) || units->HasUnits(2));
  // Without an application both clock values are false, which disables Start and Stop but leaves
  // the view options enabled.
  const qor::AppServices* app = qor::HasApp() ? &qor::App() : nullptr;
  const bool clockOpen = app && app->IsClockDisplayOn();
  const bool running = app && app->IsClockRunning();
  // The pick lists and Escape follow the input's own rule.
  if (id != qor::bid::kEscape && m_input->IsCommandEnabled(static_cast<int>(id))) return true;
  switch (static_cast<int>(id)) {
    case qor::bid::kViewZoomZoomIn: return !m_atMaxZoomIn && GetMap();
    case qor::bid::kViewZoomZoomOut: return !m_atMaxZoomOut && GetMap();
    case qor::bid::kActionsFireMission:
    case qor::bid::kEditShowPath: return !vantage && haveUnits && !tool;
    case qor::bid::kEditPaste:
    case qor::bid::kEditPasteInLine:
      // Pasting accepts either a single path target or a selection, whereas Copy and Cut below
      // need the single target.
      return !vantage && m_tool.hasCopiedPath && m_tool.pathEdit &&
             (m_tool.HasPathTarget() || m_tool.selectionFlag) && !tool;
    case qor::bid::kEditDelete: return !vantage && m_tool.pathEdit && !tool;
    case qor::bid::kEditCopy:
    case qor::bid::kEditCut: return !vantage && m_tool.pathEdit && m_tool.HasPathTarget() && !tool;
    case qor::bid::kTimeStart: return !vantage && clockOpen && !running && !tool;
    // Start needs a stopped clock and Stop a running one, so they are never enabled together. Stop
    // ignores the tool mode, so a running clock can be halted while a tool is active.
    case qor::bid::kTimeStop: return !vantage && clockOpen && running;
    case qor::bid::kViewOptions: return !running;
    case qor::bid::kViewOverviewMap: return HasOverviewBitmaps();
    case qor::bid::kEscape: return units != nullptr;
    default: return false;
  }
}

// --- map notices -----------------------------------------------------------------------------------

int CQorsmithView::ShowMapNotice(const std::string& text, const std::string& caption, float x, float y) {
  CQorDoc* doc = GetDocument();
  const int result = doc ? doc->ShowMapNotice(text, caption, x, y) : 0;
  RefreshView(false);
  return result;
}

// Gives no answer back, unlike ShowMapNotice(), and ends the tool modes without finishing an
// overlay step.
void CQorsmithView::BeginMapNotice(const std::string& text, const std::string& caption, float x, float y) {
  if (CQorDoc* doc = GetDocument()) doc->ShowMapNoticeDisabled(text, caption, x, y);
  CancelToolModes(false);
  RefreshView(false);
}

// --- overview map ----------------------------------------------------------------------------------

bool CQorsmithView::HasOverviewBitmaps() const {
  const CQorGameMap* map = GetMap();
  return map && map->GetTileMap() && (!map->m_colourTileName.empty() || !map->m_contourTileName.empty());
}

// The units may be null here; the overview is then given the map without them.
void CQorsmithView::UpdateOverviewContents() {
  if (!HasOverviewBitmaps()) return;
  m_overview->SetMap(GetMap(), PresentUnits());
}

void CQorsmithView::ShowOverviewMap() {
  if (!HasOverviewBitmaps() || m_overviewShown) return;
  // The contents are set only when the dialog holds another map.
  if (m_overview->Map() != GetMap()) UpdateOverviewContents();
  m_overview->Open();
  // The flag is taken from the dialog rather than assumed, so an overview that did not open can be
  // asked for again.
  m_overviewShown = m_overview->IsShown();
  StoreViewSettings(false);
}

// With store false the hiding is not recorded in the view settings. The document and the unit
// commands hide the overview this way while they replace data, and ApplyViewProperties() can show
// it again.
void CQorsmithView::HideOverviewMap(bool store) {
  if (m_overviewShown) m_overview->Close();
  m_overviewShown = false;
  if (store) StoreViewSettings(false);
}

void CQorsmithView::RefreshOverviewMap() {
  if (!m_overview || !HasOverviewBitmaps()) return;
  // Refreshing would redraw the dialog's old map, so after a change of map the contents are set
  // instead.
  if (m_overview->Map() != GetMap()) {
    UpdateOverviewContents();
    return;
  }
  m_overview->Refresh();
}

// Runs once the dialog has closed, so it only clears the flag and records the setting, without
// calling Close() again.
void CQorsmithView::OnOverviewClosed() {
  m_overviewShown = false;
  StoreViewSettings(false);
}
