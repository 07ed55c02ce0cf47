// Map input of AI order data: the datum being entered on the map, the map
// notice that prompts for it and its graphic.
#include "game/app/map_input.h"

#include <QPushButton>
#include <cmath>

#include "common/geometry.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "game/app/game_view.h"
#include "game/app/map_input_accept.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "gui/small_dialogs.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_canvas.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"

namespace qor {

namespace {

MapInputEntry& RestEntry() {
  static MapInputEntry rest;
  rest = MapInputEntry{};
  return rest;
}

bool IsDragKind(int kind) {
  return kind == kInputEllipse || kind == kInputFacing || kind == kInputLine || kind == kInputCircle;
}

}  // namespace

// --- the state ---------------------------------------------------------------------------------------

const MapInputEntry& QorApp::MapInputStatus() const {
  return m_mapInputEntry ? *m_mapInputEntry : RestEntry();
}

bool QorApp::IsMapInputActive() const { return m_mapInputEntry && m_mapInputEntry->active; }

bool QorApp::IsMapInputOKEnabled() const { return m_mapInputEntry && m_mapInputEntry->okEnabled; }

bool QorApp::IsMapInputDragging() const {
  const MapInputEntry& e = MapInputStatus();
  return e.active && IsDragKind(e.kind) && e.firstSet && !e.complete;
}

bool QorApp::IsMapInputAwaitingClick() const {
  const MapInputEntry& e = MapInputStatus();
  if (!e.active) return false;
  if (e.kind == kInputPoint || e.kind == kInputPlatoon) return true;
  return IsDragKind(e.kind) && !(e.firstSet && !e.complete);
}

bool QorApp::BeginMapInput(const std::string& dataName, const std::string& prompt, int kind, float limitX,
                           float limitY, float noticeX, float noticeY) {
  if (kind < 0) return false;
  CQorDoc* doc = GetDocument();
  CQorGameMap* map = doc && doc->IsPresent(CQorDoc::kGameMap) ? doc->GetGameMap() : nullptr;
  if (!map) return false;
  GameView* view = View();
  if (view) view->CancelToolModes();
  // One input at a time: a notice still open goes without dropping the order.
  CloseMapInputNotice();
  m_mapInput = MapInputState{};
  m_mapInputEntry = std::make_unique<MapInputEntry>();
  MapInputEntry& e = *m_mapInputEntry;
  e.prompt = prompt;
  e.dataName = dataName;
  e.kind = kind;
  e.limitX = limitX;
  e.limitY = limitY;
  e.active = true;
  // The prompt is the map notice, at the map point on the view; without a
  // point on the view it is centred there.
  int vx = -99, vy = -99;
  if (map->GetElevationMap() && !map->MapToView(noticeX, noticeY, &vx, &vy)) vx = vy = -99;
  ShowMapNotice(prompt, dataName, vx, vy, 1);
  RefreshActiveView();
  return true;
}

CMessageBoxDialog* QorApp::MapInputWindow() const {
  return static_cast<CMessageBoxDialog*>(m_mapInputNotice.data());
}

void QorApp::CloseMapInputNotice() {
  CMessageBoxDialog* notice = MapInputWindow();
  m_mapInputNotice.clear();
  if (!notice) return;
  // Closed by the input itself: the notice no longer ends the input.
  notice->m_mapInput = false;
  notice->OnCancel();
}

void QorApp::EnableMapInputOK(bool enable) {
  if (!IsMapInputActive()) return;
  // The state is recorded at once; the notice need not be showing yet.
  m_mapInputEntry->okEnabled = enable;
  if (CMessageBoxDialog* notice = MapInputWindow()) notice->OkButton()->setEnabled(enable);
}

void QorApp::EndMapInput() {
  m_mapInputEntry.reset();
  m_mapInput = MapInputState{};
  CloseMapInputNotice();
  // The AI order being placed goes with its input; dropping it may close
  // windows that end the input again.
  if (!m_endingMapInput) {
    m_endingMapInput = true;
    if (CQorDoc* doc = GetDocument()) doc->CancelAIOrderInput();
    m_endingMapInput = false;
  }
  RefreshActiveView();
}

void QorApp::CancelMapInput() { EndMapInput(); }

void QorApp::AcceptMapInput(const std::string& text) {
  if (!IsMapInputActive()) return;
  m_mapInputEntry->active = false;
  CloseMapInputNotice();
  // The datum reads the points; the next datum may start a new input here.
  if (CQorDoc* doc = GetDocument()) doc->TakeAIOrderMapInput(text);
  if (!IsMapInputActive()) {
    m_mapInputEntry.reset();
    m_mapInput = MapInputState{};
  }
  RefreshActiveView();
}

void QorApp::LimitMapInputPoint() {
  const MapInputEntry& e = *m_mapInputEntry;
  if (e.limitX <= 0.0f) return;
  MapInputState& p = m_mapInput;
  if (std::fabs(p.x2 - p.x1) > e.limitX) p.x2 = p.x2 > p.x1 ? p.x1 + e.limitX : p.x1 - e.limitX;
  if (std::fabs(p.y2 - p.y1) > e.limitY) p.y2 = p.y2 > p.y1 ? p.y1 + e.limitY : p.y1 - e.limitY;
}

bool QorApp::OnMapInputMouse(int event, float x, float y) {
  if (!IsMapInputActive()) return false;
  MapInputEntry& e = *m_mapInputEntry;
  MapInputState& p = m_mapInput;
  if (event == kInputPress) {
    if (IsDragKind(e.kind)) {
      if (e.firstSet && !e.complete) return false;
      p.x1 = p.x2 = x;
      p.y1 = p.y2 = y;
      p.seeded[0] = p.seeded[1] = false;
      e.firstSet = true;
      e.complete = e.step2 = e.step3 = false;
      EnableMapInputOK(false);
      return true;
    }
    if (e.kind == kInputPoint) {
      p.x1 = p.x2 = x;
      p.y1 = p.y2 = y;
      e.firstSet = true;
      e.complete = false;
      EnableMapInputOK(true);
      return true;
    }
    if (e.kind == kInputPlatoon) {
      CQorDoc* doc = GetDocument();
      CQorUnits* units = doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
      if (!units || !doc->IsPresent(CQorDoc::kGameMap)) return true;
      CQorGameMap* map = doc->GetGameMap();
      int vx = 0, vy = 0, side = -1;
      if (!map->MapToView(x, y, &vx, &vy)) return true;
      CHierarchyPlatoon* node = units->FindPlatoonAtPoint(vx, vy, &side, true, true, false, false);
      if (!node) return true;
      p.selectedName = node->m_name;
      e.firstSet = true;
      e.complete = false;
      EnableMapInputOK(true);
      return true;
    }
    return false;
  }
  if (event != kInputMove && event != kInputRelease) return false;
  if (!e.firstSet || e.complete) return false;
  switch (e.kind) {
    case kInputEllipse:
    case kInputLine:
      p.x2 = x;
      p.y2 = y;
      LimitMapInputPoint();
      break;
    case kInputCircle: {
      const float dx = x - p.x1, dy = y - p.y1;
      float d = std::max(std::fabs(dx), std::fabs(dy));
      if (e.limitX > 0.0f && d > e.limitX) d = e.limitX;
      p.x2 = p.x1 + (dx < 0.0f ? -d : d);
      p.y2 = p.y1 + (dy < 0.0f ? -d : d);
      EnableMapInputOK(true);
      break;
    }
    case kInputFacing:
      p.direction = std::atan2(x - p.x1, y - p.y1);
      EnableMapInputOK(true);
      break;
    default: return false;
  }
  if (event == kInputRelease) {
    e.firstSet = true;
    e.complete = true;
    EnableMapInputOK(true);
  }
  return true;
}

// --- drawing -------------------------------------------------------------------------------------------

void QorApp::DrawMapInput() {
  const MapInputEntry& e = MapInputStatus();
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  if (e.active && (e.firstSet || m_mapInput.seeded[0])) {
    DrawMapInputGraphic(m_mapInput.x1, m_mapInput.y1, m_mapInput.x2, m_mapInput.y2, e.kind, e.limitX,
                        m_mapInput.direction, m_mapInput.selectedName, true);
  }
  doc->DrawPendingAIOrderData();
}

void QorApp::DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size,
                                 float direction, const std::string& text) {
  DrawMapInputGraphic(x1, y1, x2, y2, kind, size, direction, text, false);
}

void QorApp::DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size, float angle,
                                 const std::string& name, bool highlight) {
  CQorDoc* doc = GetDocument();
  CQorGameMap* map = doc && doc->IsPresent(CQorDoc::kGameMap) ? doc->GetGameMap() : nullptr;
  if (!map || !map->GetElevationMap()) return;
  if (kind == kInputPlatoon) {
    CQorUnits* units = doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
    CHierarchyPlatoon* node = units && !name.empty() ? units->FindPlatoonByName(name) : nullptr;
    if (!node || !node->GetPosition(units, &x1, &y1, false)) return;
  }
  // The figure as polylines and ellipses in view pixels.
  std::vector<std::vector<CPoint>> lines;
  std::vector<CRect> ellipses;
  auto view = [&](float x, float y) {
    int vx = 0, vy = 0;
    map->MapToView(x, y, &vx, &vy);
    return CPoint{vx, vy};
  };
  auto square = [&](float cx, float cy) {
    const float h = size / 2.0f;
    lines.push_back({view(cx - h, cy - h), view(cx + h, cy - h), view(cx + h, cy + h), view(cx - h, cy + h),
                     view(cx - h, cy - h)});
  };
  switch (kind) {
    case kInputEllipse:
    case kInputCircle: {
      const CPoint a = view(x1, y1), b = view(x2, y2);
      ellipses.push_back(
          CRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
      break;
    }
    case kInputFacing: {
      if (angle == -99.0f) angle = 0.0f;
      const float s = std::sin(angle), c = std::cos(angle);
      // The bar lies across the facing, the shaft along it.
      const float h = size / 2.0f;
      lines.push_back({view(x1 - h * c, y1 + h * s), view(x1 + h * c, y1 - h * s)});
      const float tx = x1 + 50.0f * s, ty = y1 + 50.0f * c;
      lines.push_back({view(x1, y1), view(tx, ty)});
      constexpr float kTurn = 2.35619449f;  // 135 degrees
      for (const float turn : {kTurn, -kTurn}) {
        lines.push_back(
            {view(tx, ty), view(tx + 15.0f * std::sin(angle + turn), ty + 15.0f * std::cos(angle + turn))});
      }
      break;
    }
    case kInputPoint:
    case kInputPlatoon: square(x1, y1); break;
    case kInputLine: lines.push_back({view(x1, y1), view(x2, y2)}); break;
    default: return;
  }
  CanvasDC canvas(map);
  CDC* dc = canvas.get();
  if (!dc) return;
  const int pens[2] = {highlight ? CQorGameMap::kPenHeavyBlack : CQorGameMap::kPenHeavyNavy,
                       highlight ? CQorGameMap::kPenYellow2 : CQorGameMap::kPenLightBlue};
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  CPen* oldPen = dc->GetCurrentPen();
  for (const int index : pens) {
    CPen* pen = map->GetPen(index);
    if (!pen) continue;
    dc->SelectObject(pen);
    for (const auto& line : lines) dc->Polyline(line);
    for (const CRect& r : ellipses) dc->Ellipse(r);
  }
  if (oldPen) dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
}

// --- the view's selection for the model's windows -----------------------------------------------------

int QorApp::SelectTaskOrgInView(CHierarchyPlatoon* node, std::unique_ptr<CObject> group, bool centre) {
  CQorView* view = ActiveMapView();
  auto* list = dynamic_cast<CTaskOrgArray*>(group.get());
  if (!view || !list) return 0;
  group.release();
  int bit = 0;
  // Centred selections take their order from the tree (ApplyOrderToGroup),
  // so the mode does not apply it a second time.
  view->SelectTaskOrg(node, std::unique_ptr<CTaskOrgArray>(list), &bit, centre, centre);
  return bit;
}

int QorApp::ApplyOrderToGroup(int order, CObject* group) {
  CQorView* view = ActiveMapView();
  auto* list = dynamic_cast<CTaskOrgArray*>(group);
  CQorDoc* doc = GetDocument();
  if (!view || !list || !doc) return 0;
  return doc->ApplyOrderToSelection(list, order, view->m_options.showVehicles, view->m_options.showPlatoons,
                                    view->m_options.showCompanies, 0, 0, -99.0f, -99.0f);
}

void QorApp::OnPlatoonPathChanged(const CHierarchyPlatoon* platoon) {
  if (GameView* view = View(); view && platoon) view->OnPlatoonPathChanged(platoon->m_name);
}

// The map notice's OK in input mode: the entered datum goes to the AI order
// being placed, as the instruction box's OK does.
void AcceptMapInputFromNotice(QorApp& app, const std::string& text) { app.AcceptMapInput(text); }

}  // namespace qor
