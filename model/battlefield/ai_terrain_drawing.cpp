// Drawing the AI help map on the builder's map view: hatched regions, routes
// with the places where the slope stops movement, the support-by-fire
// symbols and the impassable cells.
#include <algorithm>
#include <memory>
#include <vector>

#include "common/app_services.h"
#include "display/dc.h"
#include "display/sprite.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_canvas.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"

namespace {

using qor::CanvasDC;

// The whole map in view pixels at the current zoom and scroll; false
// without a tile map.
bool MapExtent(const CQorGameMap* map, CRect* out) {
  CRect r;
  if (map->GetMapRect(&r) == 0) return false;
  int left = 0, top = 0, right = 0, bottom = 0;
  map->MapPixelToView(r.left, r.top, &left, &top);
  map->MapPixelToView(r.right, r.bottom, &right, &bottom);
  *out = {left, top, right, bottom};
  return true;
}

// Edges that only touch do not count: a right edge of 100 does not meet a left edge of 100. Both
// rectangles need left below right and top below bottom.
bool Meets(const CRect& a, const CRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The shape's points in view pixels; false without an elevation map.
template <class GetX, class GetY>
bool ToView(const CQorGameMap* map, size_t count, GetX px, GetY py, std::vector<CPoint>* view) {
  view->resize(count);
  for (size_t i = 0; i < count; ++i) {
    // A failure leaves the remaining points unset, so the caller must not use the view after
    // false.
    if (!map->MapToView(px(i), py(i), &(*view)[i].x, &(*view)[i].y)) return false;
  }
  return true;
}

// The outline region of a shape: a pixel for one point, the rectangle
// between two, the polygon of more. True when it meets the map's extent.
bool BuildOutline(const CQorGameMap* map, const std::vector<CPoint>& view, CRgn* outline) {
  CRect extent;
  if (view.empty() || !MapExtent(map, &extent)) return false;
  if (view.size() == 1) {
    outline->CreateRectRgn(view[0].x, view[0].y, view[0].x + 1, view[0].y + 1);
  } else if (view.size() == 2) {
    CRect r{std::min(view[0].x, view[1].x), std::min(view[0].y, view[1].y), std::max(view[0].x, view[1].x),
            std::max(view[0].y, view[1].y)};
    // A region leaves out its right and bottom edges, so a vertical or horizontal line would be
    // empty. One pixel is added: points (5, 3) and (5, 20) give left 5, right 6.
    if (r.left == r.right) ++r.right;
    if (r.top == r.bottom) ++r.bottom;
    outline->CreateRectRgnIndirect(r);
  } else if (!outline->CreatePolygonRgn(view.data(), static_cast<int>(view.size()), WINDING)) {
    return false;
  }
  // The intersection is only a test; the outline handed back stays unclipped.
  CRgn visible, both;
  visible.CreateRectRgnIndirect(extent);
  const int kind = both.CombineRgn(outline, &visible, RGN_AND);
  return kind != NULLREGION && kind != RGN_ERROR;
}

// The shape's points in view pixels and its outline region; false when
// there is nothing to draw.
template <class GetX, class GetY>
bool ShapeOnMap(const CQorGameMap* map, size_t count, GetX px, GetY py, std::vector<CPoint>* view,
                CRgn* outline) {
  return ToView(map, count, px, py, view) && BuildOutline(map, *view, outline);
}

// Puts back the pen, brush, text colour and background mode a drawing step
// changed.
class KeepDCState {
 public:
  // Must be declared after the CanvasDC, so that it is destroyed first and the context is still
  // there to restore. It does not own the pen or brush.
  explicit KeepDCState(CDC* dc)
      : m_dc(dc),
        m_pen(dc->GetCurrentPen()),
        m_brush(dc->GetCurrentBrush()),
        m_text(dc->GetTextColor()),
        m_mode(dc->GetBkMode()) {}
  ~KeepDCState() {
    if (m_pen != nullptr) m_dc->SelectObject(m_pen);
    if (m_brush != nullptr) m_dc->SelectObject(m_brush);
    m_dc->SetTextColor(m_text);
    m_dc->SetBkMode(m_mode);
  }
  KeepDCState(const KeepDCState&) = delete;
  KeepDCState& operator=(const KeepDCState&) = delete;

 private:
  CDC* m_dc;
  CPen* m_pen;
  CBrush* m_brush;
  COLORREF m_text;
  int m_mode;
};

// A closed region is hatched and its line returns to the first point; an open one is just the line
// through its points. The sub-objects are drawn in either case.
void DrawRegion(const CAITerrainRegion& region, CQorGameMap* map, COLORREF colour, bool closed) {
  if (map == nullptr) return;
  const auto& pts = region.m_points;
  std::vector<CPoint> view;
  CRgn outline;
  if (ShapeOnMap(
          map, pts.size(), [&](size_t i) { return float(pts[i].x); },
          [&](size_t i) { return float(pts[i].y); }, &view, &outline)) {
    CanvasDC dc(map);
    if (CDC* d = dc.get()) {
      KeepDCState keep(d);
      d->SetBkMode(TRANSPARENT);
      CPen pen(PS_SOLID, 1, colour);
      d->SelectObject(&pen);
      if (closed) {
        CBrush hatch(HS_DIAGCROSS, colour);
        d->SelectObject(&hatch);
        d->PaintRgn(&outline);
        // Repeats the first point so the polyline closes. The view cannot be empty here, as
        // ShapeOnMap refuses a shape without points.
        view.push_back(view.front());
      }
      d->Polyline(view);
    }
  }
  // Runs even when the region itself lies outside the map, and after the context above is gone,
  // since each sub-object opens its own. They keep their own colours.
  region.m_subObjects->Draw(map);
}

void DrawRoute(const CAITerrainRoute& route, CQorGameMap* map, COLORREF colour) {
  if (map == nullptr) return;
  const auto& pts = route.m_points;
  std::vector<CPoint> view;
  CRgn outline;
  // The outline serves only to skip a route that lies wholly outside the map.
  if (!ShapeOnMap(
          map, pts.size(), [&](size_t i) { return float(pts[i].x); },
          [&](size_t i) { return float(pts[i].y); }, &view, &outline)) {
    return;
  }
  {
    CanvasDC dc(map);
    CDC* d = dc.get();
    if (d == nullptr) return;
    KeepDCState keep(d);
    d->SetBkMode(TRANSPARENT);
    CPen pen(PS_SOLID, 3, colour);
    d->SelectObject(&pen);
    d->Polyline(view);
  }

  // Where a leg climbs a slope that stops movement, the marker shows the
  // first point that cannot be passed. Sprites go on the surface once its
  // context is given back.
  const CElevationMap* elevation = map->GetElevationMap();
  CSurface* surface = map->GetDrawSurface();
  CPieceArray* pieces = qor::HasApp() ? qor::GetMarkerPieces() : nullptr;
  CRect extent;
  if (elevation == nullptr || surface == nullptr || pieces == nullptr || !MapExtent(map, &extent)) return;
  std::unique_ptr<CSprite> marker;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    int bx = 0, by = 0;
    // Each leg gets at most one marker, at its first blocked point.
    if (!elevation->FirstBlockedPoint(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, &bx, &by)) continue;
    // The sprite is made at the first blocked leg and reused for the rest, so a route without
    // blocked legs never builds it.
    if (!marker) marker = qor::MakeCellSprite(*pieces, "Blocked Path Green");
    if (!marker) return;
    int vx = 0, vy = 0;
    map->MapToView(float(bx), float(by), &vx, &vy);
    const int w = marker->GetScaledWidth(), h = marker->GetScaledHeight();
    // The right and bottom edges come from the full size, so an odd size loses no pixel: width 15
    // spans vx - 7 to vx + 8.
    const CRect r{vx - w / 2, vy - h / 2, vx - w / 2 + w, vy - h / 2 + h};
    if (Meets(r, extent)) qor::DrawSpriteCentred(*marker, vx, vy, surface);
  }
}

// The symbol of each BOS flag of a support-by-fire point, centred on it.
void DrawSBFSymbols(CDC* d, int x, int y, int flags, CBrush* solid) {
  auto lines = [d](std::initializer_list<CPoint> points) {
    d->Polyline(points.begin(), static_cast<int>(points.size()));
  };
  if (flags & 0x1) d->Ellipse(x - 8, y - 6, x + 8, y + 6);
  if (flags & 0x2) {
    // The solid brush is selected for this one disc, then the hollow one returns, or the later
    // ellipses and rectangle would be filled too.
    CBrush* hollow = d->SelectObject(solid);
    d->Ellipse(x - 4, y - 4, x + 4, y + 4);
    d->SelectObject(hollow);
  }
  if (flags & 0x4) lines({{x - 4, y + 4}, {x, y - 4}, {x + 4, y + 4}});
  if (flags & 0x8) {
    lines({{x - 4, y + 4}, {x + 4, y - 4}});
    lines({{x + 4, y + 4}, {x - 4, y - 4}});
  }
  if (flags & 0x10) d->TextOut(x, y, "MI");
  if (flags & 0x20) lines({{x + 6, y - 4}, {x - 6, y + 4}});
  // The circle has its centre at (x, y + 16) and radius 20. The last two points only give
  // directions from that centre, so what shows is a shallow cap with its top at y - 4.
  if (flags & 0x40) d->Arc(x - 20, y - 4, x + 20, y + 36, x + 8, y + 4, x - 8, y + 4);
  if (flags & 0x80) {
    // One closed stroke: two crossing diagonals joined by a pointed end on each side, where the
    // next symbol has straight ends.
    lines({{x + 6, y - 6},
           {x - 6, y + 6},
           {x - 8, y},
           {x - 6, y - 6},
           {x + 6, y + 6},
           {x + 8, y},
           {x + 6, y - 6}});
  }
  if (flags & 0x100) lines({{x + 8, y - 6}, {x - 8, y + 6}, {x - 8, y - 6}, {x + 8, y + 6}, {x + 8, y - 6}});
  if (flags & 0x200) d->Rectangle(x - 4, y - 4, x + 4, y + 4);
  if (flags & 0x400) {
    lines({{x + 8, y + 4}, {x + 8, y - 4}, {x - 8, y - 4}, {x - 8, y + 4}});
    lines({{x, y - 4}, {x, y}});
  }
  if (flags & 0x800) d->TextOut(x, y, "CSS");
  if (flags & 0x1000) d->TextOut(x, y, "C2");
  // A ring goes round each of the three text symbols; flag 0x2000 has the ring alone.
  if (flags & (0x10 | 0x800 | 0x1000 | 0x2000)) d->Ellipse(x - 4, y - 4, x + 4, y + 4);
  // A point without flags gets a small cross, so it can still be seen.
  if (flags == 0) {
    lines({{x - 4, y}, {x + 4, y}});
    lines({{x, y - 4}, {x, y + 4}});
  }
}

}  // namespace

// Later objects cover earlier ones, the order FindTopmostAt relies on.
void CAITerrainArray::Draw(CQorGameMap* map) const {
  for (const auto& item : m_items) {
    if (item) item->Draw(map);
  }
}

void CAITerrainRegion::Draw(CQorGameMap* map) const { DrawRegion(*this, map, GetColor(), true); }

// The colour applies to this region's line only, which is left open and without hatching.
void CAITerrainRegion::DrawInColour(uint32_t colour, CQorGameMap* map) const {
  DrawRegion(*this, map, colour, false);
}

void CAITerrainRoute::Draw(CQorGameMap* map) const { DrawRoute(*this, map, GetColor()); }

void CAITerrainRoute::DrawInColour(uint32_t colour, CQorGameMap* map) const { DrawRoute(*this, map, colour); }

void CAITerrainSBF::Draw(CQorGameMap* map) const {
  if (map == nullptr) return;
  std::vector<CPoint> view;
  CRgn outline;
  // Coordinates sit in two separate arrays, and the shorter sets the number of points.
  if (!ShapeOnMap(
          map, std::min(m_x.size(), m_y.size()), [&](size_t i) { return m_x[i]; },
          [&](size_t i) { return m_y[i]; }, &view, &outline)) {
    return;
  }
  CanvasDC dc(map);
  CDC* d = dc.get();
  if (d == nullptr) return;
  KeepDCState keep(d);
  const COLORREF colour = GetColor();
  d->SetBkMode(TRANSPARENT);
  d->SetTextColor(colour);
  CPen pen(PS_SOLID, 1, colour);
  CBrush solid(colour);
  d->SelectObject(&pen);
  // Keeps the symbols' ellipses and rectangles open, so the map shows through.
  d->SelectStockObject(HOLLOW_BRUSH);
  for (size_t i = 0; i < view.size(); ++i) {
    // Where the flag array is shorter than the point list, the point is drawn with flags 0, as a
    // cross.
    DrawSBFSymbols(d, view[i].x, view[i].y, i < m_bos.size() ? m_bos[i] : 0, &solid);
  }
}

void CAITerrainImpassibleMap::Draw(CQorGameMap* map) const {
  CRect extent;
  // MapToView fails without an elevation map. Checking for one here is why its result is not
  // tested for every cell.
  if (map == nullptr || map->GetElevationMap() == nullptr || !MapExtent(map, &extent)) return;
  CanvasDC dc(map);
  CDC* d = dc.get();
  if (d == nullptr) return;
  KeepDCState keep(d);
  const COLORREF colour = GetColor();
  d->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 1, colour);
  CBrush hatch(HS_DIAGCROSS, colour);
  d->SelectObject(&pen);
  d->SelectObject(&hatch);
  for (int row = 0; row < m_height; ++row) {
    for (int column = 0; column < m_width; ++column) {
      if (GetCell(column, row) == 0) continue;
      CRect r;
      // A cell is 10 map units wide, and map y grows upwards while view y grows downwards, so the
      // top edge comes from row + 1. Cell (2, 3) runs from (20, 40) at top left to (30, 30) at
      // bottom right. With the rows swapped, top would lie below bottom and Meets could reject
      // visible cells.
      map->MapToView(10.0f * float(column), 10.0f * float(row + 1), &r.left, &r.top);
      map->MapToView(10.0f * float(column + 1), 10.0f * float(row), &r.right, &r.bottom);
      if (Meets(r, extent)) d->Rectangle(r);
    }
  }
}
