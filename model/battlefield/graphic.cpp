/*
 * Draws, stores, moves and hit-tests the figures laid over the game map: polylines, rectangles,
 * ellipses and texts. Positions are kept in map-bitmap pixels and turned into view pixels at each
 * draw, so zooming and scrolling never alter a figure. CRectangle carries the common path for
 * shapes with two corners: its Draw checks visibility, selects the pen and leaves the outline to
 * DrawShape, and CCircle brings its own outline, handles and hit test. Hit tests and moves work in
 * map-bitmap pixels as well.
 */
#include "model/battlefield/graphic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "display/dc.h"
#include "display/safe_dc.h"
#include "model/battlefield/game_map.h"

QOR_IMPLEMENT_SERIAL(CGraphic, CObject, 1)
QOR_IMPLEMENT_SERIAL(CStroke, CObject, 1)
QOR_IMPLEMENT_SERIAL(CStrokeArray, CGraphic, 1)
QOR_IMPLEMENT_SERIAL(CRectangle, CGraphic, 1)
QOR_IMPLEMENT_SERIAL(CCircle, CRectangle, 1)
QOR_IMPLEMENT_SERIAL(CText, CGraphic, 1)

namespace {

// Figures may be stored with their corners in any order, while the tests below need left <= right
// and top <= bottom: (50, 10) and (20, 40) become 20, 10, 50, 40.
CRect Normalised(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

CPoint ToView(const CQorGameMap* map, int px, int py) {
  CPoint v;
  map->MapPixelToView(px, py, &v.x, &v.y);
  return v;
}

// The view rectangle meets the drawing area (an empty intersection does not).
bool MeetsView(const CQorGameMap* map, const CRect& r) {
  return std::max(r.left, 0) < std::min(r.right, map->GetViewWidth()) &&
         std::max(r.top, 0) < std::min(r.bottom, map->GetViewHeight());
}

bool InView(const CQorGameMap* map, CPoint p) {
  return p.x >= 0 && p.x < map->GetViewWidth() && p.y >= 0 && p.y < map->GetViewHeight();
}

bool Within(int v, int low, int high) { return v >= low && v <= high; }

// A normalised box lies inside the bounds, bounds included.
bool BoxWithin(const CRect& box, int left, int top, int right, int bottom) {
  return Within(box.left, left, right) && Within(box.right, left, right) && Within(box.top, top, bottom) &&
         Within(box.bottom, top, bottom);
}

// Selects a pen and the hollow brush for one drawing step and puts back what
// was selected before.
class PenScope {
 public:
  // The hollow brush leaves shapes unfilled, so the map shows through them.
  PenScope(CDC* dc, CPen* pen)
      : m_dc(dc), m_oldPen(dc->SelectObject(pen)), m_oldBrush(dc->SelectStockObject(HOLLOW_BRUSH)) {}
  ~PenScope() {
    // A null means that the selection failed, so there is nothing to put back.
    if (m_oldBrush) m_dc->SelectObject(m_oldBrush);
    if (m_oldPen) m_dc->SelectObject(m_oldPen);
  }
  // A copy would restore the old pen and brush a second time, so copying is ruled out.
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* m_dc;
  CPen* m_oldPen;
  CGdiObject* m_oldBrush;
};

// A view rectangle outlined with the heavy and then the light green pen.
void DrawHandleBox(CDC* dc, const CQorGameMap* map, const CRect& r) {
  // The order matters: the light line has to be drawn on top of the heavy one.
  for (int pen : {CQorGameMap::kPenHeavyGreen, CQorGameMap::kPenLightGreen}) {
    PenScope scope(dc, map->GetPen(pen));
    dc->Rectangle(r);
  }
}

// The 8 x 8 handles of map-bitmap points that lie in the drawing area.
void DrawHandles(CQorGameMap* map, const std::vector<CPoint>& points) {
  qor::CanvasDC dc(map);
  if (dc.get() == nullptr) return;
  for (const CPoint& p : points) {
    CPoint v = ToView(map, p.x, p.y);
    // The 4 pixels each way are added after the conversion, so handles keep their size at every
    // zoom. Only the centre is tested, so a handle whose point is just outside the view is left
    // out.
    if (InView(map, v)) DrawHandleBox(dc.get(), map, {v.x - 4, v.y - 4, v.x + 4, v.y + 4});
  }
}

// Inside the ellipse inscribed in the rectangle; nothing is inside an empty one.
bool InEllipse(double left, double top, double right, double bottom, double x, double y) {
  const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
  // This also guards the divisions below against a zero half-axis.
  if (a <= 0.0 || b <= 0.0) return false;
  const double dx = (x - (left + a)) / a, dy = (y - (top + b)) / b;
  return dx * dx + dy * dy <= 1.0;
}

// A text box of the extent centred on (x, y).
CRect CentredBox(CSize extent, int x, int y) {
  // The halves are whole numbers: a text 41 wide centred on 100 runs from 80 to 121.
  const int left = x - extent.cx / 2, top = y - extent.cy / 2;
  return {left, top, left + extent.cx, top + extent.cy};
}

}  // namespace

CGraphic::~CGraphic() = default;

// --- points ---------------------------------------------------------------------------

void CStroke::Serialize(CArchive& ar) {
  ar.Short(m_x);
  ar.Short(m_y);
}

// --- polyline ---------------------------------------------------------------------------

CStrokeArray::~CStrokeArray() = default;

void CStrokeArray::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CStrokeArray");
  if (ar.IsStoring()) {
    ar.Short(m_width);
    m_points.SerializeItems(ar);
  } else {
    int width = 1;
    ar.Short(width);
    // A stored null point is dropped: the line runs through the others.
    auto points = qor::ReadObjects<CStroke>(ar, qor::NullElements::Drop);
    // The members are assigned only after both the width and the points have been read.
    m_width = width;
    m_points.Elements() = std::move(points);
  }
}

void CStrokeArray::Draw(CQorGameMap* map, bool situation) {
  if (map == nullptr || m_points.IsEmpty()) return;
  qor::CanvasDC dc(map);
  if (dc.get() == nullptr) return;
  // The scope lasts for the whole loop, so all legs share one pen. A line of a single point only
  // moves the pen position and draws nothing.
  PenScope scope(dc.get(), map->GetGraphicsPen(m_width, situation ? 1 : 0));
  CPoint from = ToView(map, m_points[0]->m_x, m_points[0]->m_y);
  dc.get()->MoveTo(from);
  for (int i = 1; i < m_points.GetSize(); ++i) {
    const CPoint to = ToView(map, m_points[i]->m_x, m_points[i]->m_y);
    CRect leg = Normalised(from.x, from.y, to.x, to.y);
    // A level or upright leg still has an area to meet the view with.
    if (leg.left == leg.right) ++leg.right;
    if (leg.top == leg.bottom) ++leg.bottom;
    // A leg out of sight is not drawn, but the next one starts at its end.
    if (MeetsView(map, leg)) {
      dc.get()->LineTo(to);
    } else {
      dc.get()->MoveTo(to);
    }
    from = to;
  }
}

// This is the middle of the bounding box, not the average of the points: x values of 0, 10 and 100
// give 50.
CPoint CStrokeArray::GetCentre() const {
  if (m_points.IsEmpty()) return {};
  int left = m_points[0]->m_x, right = left, top = m_points[0]->m_y, bottom = top;
  for (const auto& p : m_points) {
    left = std::min(left, p->m_x);
    right = std::max(right, p->m_x);
    top = std::min(top, p->m_y);
    bottom = std::max(bottom, p->m_y);
  }
  return {(left + right) / 2, (top + bottom) / 2};
}

void CStrokeArray::Offset(int dx, int dy) {
  for (const auto& p : m_points) {
    p->m_x += dx;
    p->m_y += dy;
  }
}

void CStrokeArray::MoveCentreTo(int x, int y) {
  if (m_points.IsEmpty()) return;
  // The shift is the wanted centre minus the present one, applied to every point so that the shape
  // is kept: from (50, 20) to (80, 10) it is (30, -10).
  const CPoint c = GetCentre();
  Offset(x - c.x, y - c.y);
}

void CStrokeArray::MoveBy(int x, int y) {
  // The shift applied is the one ShiftFromReference hands to the lambda, not x and y themselves.
  ShiftFromReference(x, y, [this](int dx, int dy) { Offset(dx, dy); });
}

void CStrokeArray::DrawSelected(CQorGameMap* map) {
  if (map == nullptr) return;
  std::vector<CPoint> points;
  for (const auto& p : m_points) points.push_back({p->m_x, p->m_y});
  DrawHandles(map, points);
}

// Every point must lie inside, bounds included. A line without points passes for any rectangle,
// because `all_of` is true of an empty list.
bool CStrokeArray::IsInRect(int left, int top, int right, int bottom) const {
  return std::all_of(m_points.begin(), m_points.end(), [&](const auto& p) {
    return Within(p->m_x, left, right) && Within(p->m_y, top, bottom);
  });
}

// Tests leg by leg with the line width as tolerance on either side. A line with fewer than two
// points has no leg and is never hit.
bool CStrokeArray::HitTest(int x, int y) const {
  const int w = m_width;
  for (int i = 1; i < m_points.GetSize(); ++i) {
    const CStroke& a = *m_points[i - 1];
    const CStroke& b = *m_points[i];
    // An upright leg is handled apart because the slope below would divide by zero.
    if (a.m_x == b.m_x) {
      if (Within(y, std::min(a.m_y, b.m_y) - w, std::max(a.m_y, b.m_y) + w) && std::abs(x - a.m_x) <= w) {
        return true;
      }
      continue;
    }
    if (!Within(x, std::min(a.m_x, b.m_x) - w, std::max(a.m_x, b.m_x) + w)) continue;
    // The distance is measured vertically, at the given x. For a leg from (0, 0) to (100, 50), x =
    // 40 gives 20, so with width 3 any y from 17 to 23 hits.
    const double lineY = a.m_y + double(b.m_y - a.m_y) * double(x - a.m_x) / double(b.m_x - a.m_x);
    if (std::fabs(double(y) - lineY) <= double(w)) return true;
  }
  return false;
}

// --- rectangle and ellipse --------------------------------------------------------------------

CRectangle::~CRectangle() = default;

void CRectangle::Serialize(CArchive& ar) {
  // The order of this list is the stored order, so changing it would break the reading of existing
  // data.
  for (int* v : {&m_x1, &m_y1, &m_x2, &m_y2, &m_width}) ar.Short(*v);
}

CRect CRectangle::GetBounds() const { return Normalised(m_x1, m_y1, m_x2, m_y2); }

void CRectangle::Draw(CQorGameMap* map, bool situation) {
  if (map == nullptr) return;
  const CPoint a = ToView(map, m_x1, m_y1), b = ToView(map, m_x2, m_y2);
  const CRect view = Normalised(a.x, a.y, b.x, b.y);
  // Visibility is settled first, so a figure out of sight never takes a device context.
  if (!MeetsView(map, view)) return;
  qor::CanvasDC dc(map);
  if (dc.get() == nullptr) return;
  PenScope scope(dc.get(), map->GetGraphicsPen(m_width, situation ? 1 : 0));
  DrawShape(dc.get(), view);
}

void CRectangle::DrawShape(CDC* dc, const CRect& view) { dc->Rectangle(view); }

std::vector<CPoint> CRectangle::GetHandles() const {
  return {{m_x1, m_y1}, {m_x2, m_y1}, {m_x2, m_y2}, {m_x1, m_y2}};
}

void CRectangle::DrawSelected(CQorGameMap* map) {
  if (map != nullptr) DrawHandles(map, GetHandles());
}

CPoint CRectangle::GetCentre() const { return {(m_x1 + m_x2) / 2, (m_y1 + m_y2) / 2}; }

void CRectangle::Offset(int dx, int dy) {
  m_x1 += dx;
  m_x2 += dx;
  m_y1 += dy;
  m_y2 += dy;
}

void CRectangle::MoveCentreTo(int x, int y) {
  const CPoint c = GetCentre();
  Offset(x - c.x, y - c.y);
}

void CRectangle::MoveBy(int x, int y) {
  ShiftFromReference(x, y, [this](int dx, int dy) { Offset(dx, dy); });
}

bool CRectangle::IsInRect(int left, int top, int right, int bottom) const {
  return BoxWithin(GetBounds(), left, top, right, bottom);
}

// Only the outline counts, with the width as tolerance on both sides of it. For a box from (10,
// 10) to (110, 60) of width 2, (11, 30) hits the left side, while (50, 30) in the middle misses.
bool CRectangle::HitTest(int x, int y) const {
  const CRect r = GetBounds();
  const int w = m_width;
  const bool nearSide = std::abs(x - r.left) <= w || std::abs(x - r.right) <= w;
  const bool nearEnd = std::abs(y - r.top) <= w || std::abs(y - r.bottom) <= w;
  return (nearSide && Within(y, r.top - w, r.bottom + w)) || (nearEnd && Within(x, r.left - w, r.right + w));
}

CCircle::~CCircle() = default;

void CCircle::DrawShape(CDC* dc, const CRect& view) {
  // The wrapper uses the same device context handle, so the pen and hollow brush selected in
  // CRectangle::Draw still apply.
  CSafeDC safe(dc->GetSafeHdc());
  safe.Ellipse(view);
}

std::vector<CPoint> CCircle::GetHandles() const {
  // The handles sit at the middle of each side, where the ellipse touches its box; the corners
  // would lie off the curve.
  const int midX = m_x1 + (m_x2 - m_x1) / 2, midY = m_y1 + (m_y2 - m_y1) / 2;
  return {{midX, m_y1}, {m_x2, midY}, {midX, m_y2}, {m_x1, midY}};
}

bool CCircle::HitTest(int x, int y) const {
  const CRect r = GetBounds();
  const double w = m_width;
  // A hit lies inside the ellipse grown by the width and outside the one shrunk by it. For a
  // circle 100 across with width 2, a point 49 from the centre hits and one 40 away misses. If
  // shrinking leaves nothing, the whole inside hits.
  return InEllipse(r.left - w, r.top - w, r.right + w, r.bottom + w, x, y) &&
         !InEllipse(r.left + w, r.top + w, r.right - w, r.bottom - w, x, y);
}

// --- text ------------------------------------------------------------------------------

CText::~CText() = default;

void CText::Serialize(CArchive& ar) {
  ar.String(m_text);
  ar.Short(m_x);
  ar.Short(m_y);
}

CRect CText::GetBox() const {
  // Measured as on the back buffer: a context with the stock font.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  return CentredBox(dc.GetTextExtent(m_text), m_x, m_y);
}

void CText::Draw(CQorGameMap* map, bool situation) {
  if (map == nullptr) return;
  qor::CanvasDC dc(map);
  if (dc.get() == nullptr) return;
  // The box is measured in view pixels but laid out in map-bitmap pixels.
  const CRect box = CentredBox(dc.get()->GetTextExtent(m_text), m_x, m_y);
  // Both corners are converted only to test visibility; the text itself starts at `a`.
  const CPoint a = ToView(map, box.left, box.top), b = ToView(map, box.right, box.bottom);
  if (!MeetsView(map, Normalised(a.x, a.y, b.x, b.y))) return;
  const COLORREF oldColour = dc.get()->SetTextColor(map->GetGraphicsColor(situation ? 1 : 0));
  const int oldMode = dc.get()->SetBkMode(TRANSPARENT);
  // With this alignment the point given to TextOut is the text's top left corner. The colour, mode
  // and alignment replaced here are put back below, as the context is used by other drawing too.
  const unsigned oldAlign = dc.get()->SetTextAlign(TA_LEFT | TA_TOP);
  dc.get()->TextOut(a.x, a.y, m_text);
  dc.get()->SetTextAlign(oldAlign);
  dc.get()->SetBkMode(oldMode);
  dc.get()->SetTextColor(oldColour);
}

void CText::DrawSelected(CQorGameMap* map) {
  if (map == nullptr) return;
  qor::CanvasDC dc(map);
  if (dc.get() == nullptr) return;
  const CRect box = CentredBox(dc.get()->GetTextExtent(m_text), m_x, m_y);
  const CPoint a = ToView(map, box.left, box.top), b = ToView(map, box.right, box.bottom);
  const CRect view = Normalised(a.x, a.y, b.x, b.y);
  // A text is marked by one frame around its whole box instead of separate handles.
  if (MeetsView(map, view)) DrawHandleBox(dc.get(), map, view);
}

void CText::MoveCentreTo(int x, int y) {
  // The stored point is already the centre of the box, so no shift has to be worked out.
  m_x = x;
  m_y = y;
}

void CText::MoveBy(int x, int y) {
  ShiftFromReference(x, y, [this](int dx, int dy) {
    m_x += dx;
    m_y += dy;
  });
}

bool CText::IsInRect(int left, int top, int right, int bottom) const {
  return BoxWithin(GetBox(), left, top, right, bottom);
}

// The whole box counts, not just an outline. The right and bottom edges are outside it, unlike in
// IsInRect, where the bounds are included.
bool CText::HitTest(int x, int y) const {
  const CRect box = GetBox();
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}
