// Map input of AI order data: the datum being entered on the map, its mouse
// steps and limits, and its graphic.
#include "model/orders/map_input.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/geometry.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_canvas.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"

namespace qor {

namespace {

// These kinds are entered by press, move and release; a point or a platoon needs only a press.
bool IsDragKind(int kind) {
  return kind == kInputEllipse || kind == kInputFacing || kind == kInputLine || kind == kInputCircle;
}

CQorGameMap* GameMapOf(CQorDoc* doc) {
  return doc && doc->IsPresent(CQorDoc::kGameMap) ? doc->GetGameMap() : nullptr;
}

}  // namespace

// The points are held by reference, so the shared state must outlive the controller.
MapInputController::MapInputController(AppServices::MapInputState& points, MapInputHooks hooks)
    : m_points(points), m_hooks(std::move(hooks)) {}

// --- the state ---------------------------------------------------------------------------------------

const MapInputEntry& MapInputController::Status() const {
  // With no entry the caller gets one shared resting entry, reset at each call. A reference to a
  // live entry dangles once Begin, End or Accept replaces it, so it must not be kept across those
  // calls.
  static MapInputEntry rest;
  if (m_entry) return *m_entry;
  rest = MapInputEntry{};
  return rest;
}

bool MapInputController::IsDragging() const {
  const MapInputEntry& e = Status();
  return e.active && IsDragKind(e.kind) && e.firstSet && !e.complete;
}

// A point or platoon input waits for a click as long as it is active, since each press replaces
// the last pick. A drag kind waits before its first press and again after the release, when a new
// press starts the figure over.
bool MapInputController::IsAwaitingClick() const {
  const MapInputEntry& e = Status();
  if (!e.active) return false;
  if (e.kind == kInputPoint || e.kind == kInputPlatoon) return true;
  return IsDragKind(e.kind) && !(e.firstSet && !e.complete);
}

// Both failure checks come before any change, so a false return leaves a running input as it was.
bool MapInputController::Begin(const std::string& dataName, const std::string& prompt, int kind, float limitX,
                               float limitY, float noticeX, float noticeY) {
  if (kind < 0) return false;
  CQorGameMap* map = GameMapOf(Document());
  if (!map) return false;
  if (m_hooks.cancelToolModes) m_hooks.cancelToolModes();
  // One input at a time: a notice still open goes without dropping the order.
  CloseNotice();
  // Points, angle and picked name of the previous datum must not show up in the new one.
  m_points = AppServices::MapInputState{};
  m_entry = std::make_unique<MapInputEntry>();
  MapInputEntry& e = *m_entry;
  e.prompt = prompt;
  e.dataName = dataName;
  e.kind = kind;
  e.limitX = limitX;
  e.limitY = limitY;
  e.active = true;
  // The prompt is the map notice, at the map point on the view; without a
  // point on the view it is centred there.
  int vx = -99, vy = -99;
  // Any failure sets both coordinates back to -99, so the notice is not placed by a half-converted
  // point.
  if (map->GetElevationMap() && !map->MapToView(noticeX, noticeY, &vx, &vy)) vx = vy = -99;
  if (m_hooks.openNotice) m_hooks.openNotice(prompt, dataName, vx, vy);
  Refresh();
  return true;
}

void MapInputController::EnableOK(bool enable) {
  if (!IsActive()) return;
  // The state is recorded at once; the notice need not be showing yet.
  m_entry->okEnabled = enable;
  if (m_hooks.enableNoticeOk) m_hooks.enableNoticeOk(enable);
}

// The entry goes before any hook or document call, so IsActive is already false while they run and
// an Accept or mouse event arriving from them does nothing.
void MapInputController::End() {
  m_entry.reset();
  m_points = AppServices::MapInputState{};
  CloseNotice();
  // The AI order being placed goes with its input; dropping it may close
  // windows that end the input again.
  if (!m_ending) {
    // A nested End still clears the state and refreshes, but it does not cancel the order a second
    // time.
    m_ending = true;
    if (CQorDoc* doc = Document()) doc->CancelAIOrderInput();
    m_ending = false;
  }
  Refresh();
}

void MapInputController::Accept(const std::string& text) {
  if (!IsActive()) return;
  // The entry stops being active before the notice closes and the document is called, yet the
  // points stay in place for the document to read.
  m_entry->active = false;
  CloseNotice();
  // The datum reads the points; the next datum may start a new input here.
  if (CQorDoc* doc = Document()) doc->TakeAIOrderMapInput(text);
  // An active entry here was started by Begin during the hand-over. It and the shared points
  // belong to the next datum, so they are cleared only when no such input exists.
  if (!IsActive()) {
    m_entry.reset();
    m_points = AppServices::MapInputState{};
  }
  Refresh();
}

// Needs an entry. A limitX of zero or less switches off both limits. Each axis is cut separately
// on the side of the mouse: with x1 100 and limitX 50, an x2 of 180 becomes 150 and an x2 of 20
// becomes 50.
void MapInputController::LimitPoint() {
  const MapInputEntry& e = *m_entry;
  if (e.limitX <= 0.0f) return;
  AppServices::MapInputState& p = m_points;
  if (std::fabs(p.x2 - p.x1) > e.limitX) p.x2 = p.x2 > p.x1 ? p.x1 + e.limitX : p.x1 - e.limitX;
  if (std::fabs(p.y2 - p.y1) > e.limitY) p.y2 = p.y2 > p.y1 ? p.y1 + e.limitY : p.y1 - e.limitY;
}

bool MapInputController::OnMouse(int event, float x, float y) {
  if (!IsActive()) return false;
  MapInputEntry& e = *m_entry;
  AppServices::MapInputState& p = m_points;
  if (event == kInputPress) {
    if (IsDragKind(e.kind)) {
      // A second press in the middle of a drag is refused; after the release it begins a new
      // figure.
      if (e.firstSet && !e.complete) return false;
      p.x1 = p.x2 = x;
      p.y1 = p.y2 = y;
      // The user's own point replaces any seeded ones, which Draw shows before the first press.
      p.seeded[0] = p.seeded[1] = false;
      e.firstSet = true;
      e.complete = e.step2 = e.step3 = false;
      // OK is off again until the new figure is usable: a circle or facing enables it on the first
      // move, an ellipse or line on the release.
      EnableOK(false);
      return true;
    }
    if (e.kind == kInputPoint) {
      p.x1 = p.x2 = x;
      p.y1 = p.y2 = y;
      e.firstSet = true;
      e.complete = false;
      EnableOK(true);
      return true;
    }
    if (e.kind == kInputPlatoon) {
      CQorDoc* doc = Document();
      CQorUnits* units = doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
      CQorGameMap* map = GameMapOf(doc);
      // From here a press that finds no platoon still counts as used, and the earlier pick and OK
      // state stay.
      if (!units || !map) return true;
      int vx = 0, vy = 0, side = -1;
      if (!map->MapToView(x, y, &vx, &vy)) return true;
      CHierarchyPlatoon* node = units->FindPlatoonAtPoint(vx, vy, &side, true, true, false, false);
      if (!node) return true;
      // The name is kept, not the node pointer; drawing looks the platoon up again by name.
      p.selectedName = node->m_name;
      e.firstSet = true;
      e.complete = false;
      EnableOK(true);
      return true;
    }
    return false;
  }
  if (event != kInputMove && event != kInputRelease) return false;
  // Moves and releases count only between the press and the release of a drag.
  if (!e.firstSet || e.complete) return false;
  switch (e.kind) {
    case kInputEllipse:
    case kInputLine:
      p.x2 = x;
      p.y2 = y;
      LimitPoint();
      break;
    case kInputCircle: {
      const float dx = x - p.x1, dy = y - p.y1;
      // The larger offset serves both axes, so the two points span a square with the pressed point
      // at a corner. A press at (100, 100) and a mouse at (130, 80) give d = 30 and a second point
      // of (130, 70); a limitX of 20 makes it (120, 80). limitY plays no part.
      float d = std::max(std::fabs(dx), std::fabs(dy));
      if (e.limitX > 0.0f && d > e.limitX) d = e.limitX;
      p.x2 = p.x1 + (dx < 0.0f ? -d : d);
      p.y2 = p.y1 + (dy < 0.0f ? -d : d);
      EnableOK(true);
      break;
    }
    case kInputFacing:
      // The x offset comes first, so the angle is 0 toward growing y and turns toward growing x:
      // an offset of (10, 0) gives about 1.571.
      p.direction = std::atan2(x - p.x1, y - p.y1);
      EnableOK(true);
      break;
    default: return false;
  }
  // The release has already set its own position above, so a press and release without a move also
  // completes the figure.
  if (event == kInputRelease) {
    e.firstSet = true;
    e.complete = true;
    EnableOK(true);
  }
  return true;
}

// --- drawing -------------------------------------------------------------------------------------------

void MapInputController::Draw() {
  const MapInputEntry& e = Status();
  CQorDoc* doc = Document();
  if (!doc) return;
  // Seeded points are drawn even before the first press.
  if (e.active && (e.firstSet || m_points.seeded[0])) {
    DrawMapInputGraphic(doc, m_points.x1, m_points.y1, m_points.x2, m_points.y2, e.kind, e.limitX,
                        m_points.direction, m_points.selectedName, true);
  }
  doc->DrawPendingAIOrderData();
}

void DrawMapInputGraphic(CQorDoc* doc, float x1, float y1, float x2, float y2, int kind, float size,
                         float angle, const std::string& name, bool highlight) {
  CQorGameMap* map = GameMapOf(doc);
  if (!map || !map->GetElevationMap()) return;
  if (kind == kInputPlatoon) {
    CQorUnits* units = doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
    CHierarchyPlatoon* node = units && !name.empty() ? units->FindPlatoonByName(name) : nullptr;
    // The platoon's position replaces the x1 and y1 passed in.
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
  // The first corner is repeated at the end to close the outline.
  auto square = [&](float cx, float cy) {
    const float h = size / 2.0f;
    lines.push_back({view(cx - h, cy - h), view(cx + h, cy - h), view(cx + h, cy + h), view(cx - h, cy + h),
                     view(cx - h, cy - h)});
  };
  switch (kind) {
    case kInputEllipse:
    case kInputCircle: {
      // The corners are sorted because the drag may run in any direction.
      const CPoint a = view(x1, y1), b = view(x2, y2);
      ellipses.push_back(
          CRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
      break;
    }
    case kInputFacing: {
      // -99 marks an angle not set; it is drawn as 0.
      if (angle == -99.0f) angle = 0.0f;
      const float s = std::sin(angle), c = std::cos(angle);
      // The bar lies across the facing, the shaft along it.
      const float h = size / 2.0f;
      // At angle 0 and size 100 the bar runs from x1 - 50 to x1 + 50 at y1 and the shaft ends at
      // y1 + 50. Each head stroke then ends about 10.6 units to the side of the tip and 10.6
      // behind it.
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
  // The whole figure is traced once per pen, the second over the first, so their order decides
  // which colour lies on top.
  const int pens[2] = {highlight ? CQorGameMap::kPenHeavyBlack : CQorGameMap::kPenHeavyNavy,
                       highlight ? CQorGameMap::kPenYellow2 : CQorGameMap::kPenLightBlue};
  // Without a fill the map stays visible inside the ellipses.
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  CPen* oldPen = dc->GetCurrentPen();
  for (const int index : pens) {
    CPen* pen = map->GetPen(index);
    if (!pen) continue;
    dc->SelectObject(pen);
    for (const auto& line : lines) dc->Polyline(line);
    for (const CRect& r : ellipses) dc->Ellipse(r);
  }
  // The map's pen must not stay selected in the canvas context after drawing.
  if (oldPen) dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
}

}  // namespace qor
