// Drawing the ground on the map view: terrain areas with their breach lanes,
// the 1 km grid and the sight fans.
#include <algorithm>
#include <vector>

#include "common/geometry.h"
#include "display/dc.h"
#include "display/draw_clip.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/map_canvas.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_outline_edges.h"

namespace qor {

bool MapCanvas::MapToView(float x, float y, int* vx, int* vy) const {
  const CElevationMap* map = GetElevationMap();
  if (map == nullptr) return false;
  int px = 0;
  int py = 0;
  map->MapToPixel(x, y, &px, &py);
  MapPixelToView(px, py, vx, vy);
  return true;
}

}  // namespace qor

using qor::CanvasDC;

namespace {

// A map point in view pixels, rounded down left of and above the view as
// inside it (the view's own conversion rounds toward zero there): a shape
// then moves by exactly the view's own whole-pixel scroll, so that a strip
// drawn again alone joins the picture it was shifted in.
void ViewOfMapPixel(const qor::MapCanvas* map, int px, int py, int* vx, int* vy) {
  constexpr int kLift = 1 << 16;
  const double lift = double(kLift) * double(map->GetZoomFactor());
  const int whole = static_cast<int>(lift);
  if (double(whole) != lift || px > (1 << 28) || py > (1 << 28) || px < -(1 << 28) || py < -(1 << 28)) {
    map->MapPixelToView(px, py, vx, vy);
    return;
  }
  map->MapPixelToView(px + kLift, py + kLift, vx, vy);
  *vx -= whole;
  *vy -= whole;
}

bool ViewPointOf(const qor::MapCanvas* map, float x, float y, int* vx, int* vy) {
  const CElevationMap* ground = map->GetElevationMap();
  if (ground == nullptr) return false;
  int px = 0, py = 0;
  ground->MapToPixel(x, y, &px, &py);
  ViewOfMapPixel(map, px, py, vx, vy);
  return true;
}

// The view box of a set of map points, made from the corners of their map
// box: the conversion keeps the points' order along each axis (map y
// runs up, view y down) but for a pixel of rounding either way, so the box
// is widened by two pixels and holds every point's view pixel. False
// without ground or points.
bool ViewBoxOf(const qor::MapCanvas* map, const std::vector<CPoint>& points, CRect* box) {
  if (points.empty() || map->GetElevationMap() == nullptr) return false;
  int minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
  for (const CPoint& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  CPoint a, b;
  ViewPointOf(map, static_cast<float>(minX), static_cast<float>(maxY), &a.x, &a.y);
  ViewPointOf(map, static_cast<float>(maxX), static_cast<float>(minY), &b.x, &b.y);
  constexpr int kSlack = 2;
  auto widened = [](int v, int by) {
    return static_cast<int>(
        std::clamp<int64_t>(int64_t{v} + by, -qor::kViewCoordLimit, qor::kViewCoordLimit));
  };
  *box = CRect{widened(std::min(a.x, b.x), -kSlack), widened(std::min(a.y, b.y), -kSlack),
               widened(std::max(a.x, b.x), kSlack), widened(std::max(a.y, b.y), kSlack)};
  return true;
}

// Whether a box of view pixels, widened by a margin, can reach the clip in
// force (always, without one).
bool MeetsClip(int left, int top, int right, int bottom, int64_t margin) {
  if (qor::ActiveDrawClipBounds() == nullptr) return true;
  auto at = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -qor::kViewCoordLimit, qor::kViewCoordLimit));
  };
  return qor::MeetsActiveDrawClip(CRect{at(int64_t{left} - margin), at(int64_t{top} - margin),
                                        at(int64_t{right} + margin + 1), at(int64_t{bottom} + margin + 1)});
}

// A lane's three lines, thickest first; the pen selected before is put back.
void DrawLaneLines(CDC* dc, int x1, int y1, int x2, int y2, float zoom, float width) {
  const int w1 = std::max(1, qor::Round(zoom * width / 2.0f));
  const int w2 = std::max(1, w1 - 2);
  const int w3 = std::max(1, w2 - 2);
  CPen pens[3] = {CPen(PS_SOLID, w1, RGB(196, 196, 0)), CPen(PS_SOLID, w2, RGB(255, 255, 0)),
                  CPen(PS_SOLID, w3, RGB(255, 255, 196))};
  CPen* old = dc->GetCurrentPen();
  for (CPen& pen : pens) {
    dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
  }
  dc->SelectObject(old);
}

}  // namespace

void CBreach::DrawOnMap(CDC* dc, qor::MapCanvas* map) const {
  if (dc == nullptr || map == nullptr || map->GetElevationMap() == nullptr) return;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ViewPointOf(map, m_x1, m_y1, &x1, &y1);
  ViewPointOf(map, m_x2, m_y2, &x2, &y2);
  const float zoom = map->GetZoomFactor();
  // Wide enough to hold a damaged file's lane of any width.
  const int64_t reach = 2 * int64_t{std::max(1, qor::Round(zoom * m_width / 2.0f))} + 4;
  if (!MeetsClip(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), reach)) return;
  DrawLaneLines(dc, x1, y1, x2, y2, zoom, m_width);
}

void CBreach::DrawInPicture(CDC* dc, int pictureWidth, int pictureHeight, float obstacleX, float obstacleY,
                            float zoom) const {
  if (dc == nullptr) return;
  // Picture y grows downward, map y northward. Far-off ends (damaged
  // files) saturate instead of overflowing.
  auto place = [&](float x, float y, int* px, int* py) {
    *px = qor::TruncToInt(double(pictureWidth / 2) + qor::Round((double(x) - obstacleX) * zoom / 2.0));
    *py = qor::TruncToInt(double(pictureHeight / 2) + qor::Round((double(obstacleY) - y) * zoom / 2.0));
  };
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  place(m_x1, m_y1, &x1, &y1);
  place(m_x2, m_y2, &x2, &y2);
  DrawLaneLines(dc, x1, y1, x2, y2, zoom, m_width);
}

int CBreachArray::DrawOnMap(qor::MapCanvas* map) const {
  if (IsEmpty() || map == nullptr) return 1;
  CanvasDC dc(map);
  if (dc.get() == nullptr) return 1;
  for (const auto& lane : *this) {
    if (lane != nullptr) lane->DrawOnMap(dc.get(), map);
  }
  return 1;
}

void CTerrain::Draw(qor::MapCanvas* map, const qor::ObArray<CTerrainType>& types) const {
  const CTerrainType* type = types.GetAt(m_typeIndex);
  if (map == nullptr || type == nullptr || m_points.empty()) return;
  const qor::TerrainPattern& pattern = type->GetActivePattern();
  // Every style is drawn, the horizontal hatch (0) without an outline too.
  const bool filled = pattern.style != qor::TerrainPattern::kInvisible && type->GetBrush().IsCreated();
  const bool outlined = !pattern.outlineInvisible;

  const int64_t reach = 2 * int64_t{std::max(1, type->GetPen().GetWidth())} + 4;
  // Under a clip an area out of its reach is left out (its lanes answer
  // for themselves), found from its box before its points are converted.
  if (CRect box; qor::ActiveDrawClipBounds() != nullptr && ViewBoxOf(map, m_points, &box) &&
                 !MeetsClip(box.left, box.top, box.right, box.bottom, reach)) {
    m_breaches.DrawOnMap(map);
    return;
  }
  std::vector<CPoint> view;
  view.reserve(m_points.size() + 1);
  int left = qor::kViewCoordLimit, top = qor::kViewCoordLimit, right = -qor::kViewCoordLimit,
      bottom = -qor::kViewCoordLimit;
  for (CPoint p : m_points) {
    CPoint v;
    if (!ViewPointOf(map, static_cast<float>(p.x), static_cast<float>(p.y), &v.x, &v.y)) return;
    view.push_back(v);
    left = std::min(left, v.x), right = std::max(right, v.x);
    top = std::min(top, v.y), bottom = std::max(bottom, v.y);
  }
  view.push_back(view.front());
  // Under a clip an area out of its reach is left out (its lanes answer
  // for themselves).
  if (!MeetsClip(left, top, right, bottom, reach)) {
    m_breaches.DrawOnMap(map);
    return;
  }

  CRgn area;
  CRgn visible;
  CRgn clipped;
  if (!area.CreatePolygonRgn(view.data(), static_cast<int>(view.size()), WINDING)) return;
  visible.CreateRectRgn(0, 0, map->GetViewWidth(), map->GetViewHeight());
  const int kind = clipped.CombineRgn(&area, &visible, RGN_AND);
  if (kind == NULLREGION || kind == RGN_ERROR) return;

  {
    CanvasDC dc(map);
    if (dc.get() != nullptr) {
      CDC* d = dc.get();
      CPen* oldPen = d->GetCurrentPen();
      CBrush* oldBrush = d->GetCurrentBrush();
      CBrush brush = type->GetBrush();
      if (filled) {
        d->SelectObject(&brush);
      } else {
        d->SelectStockObject(HOLLOW_BRUSH);
      }
      CPen pen = type->GetPen();
      if (outlined) d->SelectObject(&pen);
      const int oldMode = d->SetBkMode(TRANSPARENT);
      if (filled) d->PaintRgn(&clipped);
      if (outlined) d->Polyline(view.data(), static_cast<int>(view.size()));
      d->SetBkMode(oldMode);
      if (oldPen != nullptr) d->SelectObject(oldPen);
      if (oldBrush != nullptr) d->SelectObject(oldBrush);
    }
  }
  m_breaches.DrawOnMap(map);
}

namespace qor {

void AddOutlinesCrossingEdges(const CTerrainArray& terrain, const MapCanvas& map, int dx, int dy,
                              std::vector<CRect>* boxes) {
  const int width = map.GetViewWidth(), height = map.GetViewHeight();
  // A pen's reach past its path, and a pixel of stepping either way.
  auto crosses = [&](int l, int t, int r, int b, int ox, int oy) {
    l -= ox, r -= ox, t -= oy, b -= oy;
    const bool meets = l <= width && r >= -1 && t <= height && b >= -1;
    const bool inside = l >= 1 && t >= 1 && r < width - 1 && b < height - 1;
    return meets && !inside;
  };
  for (const auto& area : terrain.m_areas) {
    if (area == nullptr || area->GetPoints().empty()) continue;
    const CTerrainType* type = terrain.m_types.GetAt(area->m_typeIndex);
    // An outline the drawing layer writes from its ends has nothing cut.
    if (type == nullptr || type->GetActivePattern().outlineInvisible ||
        CDC::DrawsPolylineUncut(type->GetPen()))
      continue;
    const int reach = 2 * std::max(1, type->GetPen().GetWidth()) + 2;
    const std::vector<CPoint>& points = area->GetPoints();
    // An area wholly inside both views' edges, or wholly off both, has no
    // segment crossing one.
    if (CRect box; ViewBoxOf(&map, points, &box) &&
                   !crosses(box.left, box.top, box.right, box.bottom, 0, 0) &&
                   !crosses(box.left, box.top, box.right, box.bottom, dx, dy))
      continue;
    CPoint last{};
    for (size_t i = 0; i <= points.size(); ++i) {
      const CPoint& p = points[i % points.size()];
      CPoint v;
      if (!ViewPointOf(&map, static_cast<float>(p.x), static_cast<float>(p.y), &v.x, &v.y)) return;
      if (i > 0) {
        const int l = std::min(last.x, v.x), r = std::max(last.x, v.x);
        const int t = std::min(last.y, v.y), b = std::max(last.y, v.y);
        if (crosses(l, t, r, b, 0, 0) || crosses(l, t, r, b, dx, dy)) {
          const CRect box{std::max(0, l - reach), std::max(0, t - reach), std::min(width, r + reach + 1),
                          std::min(height, b + reach + 1)};
          if (box.left < box.right && box.top < box.bottom) boxes->push_back(box);
        }
      }
      last = v;
    }
  }
}

}  // namespace qor

void CTerrainArray::Draw(qor::MapCanvas* map) const {
  if (map == nullptr || m_areas.IsEmpty()) return;
  // One context for all the areas: each area's own taking of it nests, so
  // the painter is begun once rather than once an area.
  CanvasDC held(map);
  for (const auto& area : m_areas) {
    if (area != nullptr) area->Draw(map, m_types);
  }
}

void CElevationMap::DrawGrid(qor::MapCanvas* map) const {
  if (map == nullptr || m_grid.empty()) return;
  CanvasDC dc(map);
  CDC* d = dc.get();
  if (d == nullptr) return;
  CPen minor(PS_DOT, 1, RGB(0, 0, 0));
  CPen major(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* oldPen = d->GetCurrentPen();
  const int oldMode = d->SetBkMode(TRANSPARENT);
  const int viewWidth = map->GetViewWidth();
  const int viewHeight = map->GetViewHeight();
  // The dotted lines start a pixel before the view where need be, so that
  // their dots keep to the ground as it scrolls.
  int anchorX = 0, anchorY = 0;
  ViewOfMapPixel(map, 0, 0, &anchorX, &anchorY);
  const int startX = (anchorX & 1) != 0 ? -1 : 0;
  const int startY = (anchorY & 1) != 0 ? -1 : 0;

  // A counter from the label start picks the pen: every tenth line is a
  // 10 km line.
  int counter = m_eastLabelStart;
  for (int k = 0; k < m_width / 100; ++k) {
    const float x = static_cast<float>(100 * k + m_eastOffset);
    int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    map->MapToView(x, 1.0f, &vx1, &vy1);
    map->MapToView(x, static_cast<float>(m_height), &vx2, &vy2);
    if (vx1 > 0 && vx1 < viewWidth) {
      d->SelectObject(counter == 0 ? &major : &minor);
      d->MoveTo(vx1, startY);
      d->LineTo(vx2, viewHeight);
    }
    if (--counter < 0) counter = 9;
  }
  counter = m_northLabelStart;
  for (int k = 0; k < m_height / 100; ++k) {
    const float y = static_cast<float>(100 * k + m_northOffset);
    int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    map->MapToView(1.0f, y, &vx1, &vy1);
    map->MapToView(static_cast<float>(m_width), y, &vx2, &vy2);
    if (vy1 > 0 && vy1 < viewHeight) {
      d->SelectObject(counter == 0 ? &major : &minor);
      d->MoveTo(startX, vy1);
      d->LineTo(viewWidth, vy2);
    }
    if (--counter < 0) counter = 9;
  }
  d->SetBkMode(oldMode);
  if (oldPen != nullptr) d->SelectObject(oldPen);
}

void CElevationMap::DrawSightFan(qor::MapCanvas* map, float x, float y, int range,
                                 int observerElevation) const {
  if (map == nullptr || m_terrain == nullptr) return;
  DrawFan(map, ComputeSightFan(x, y, range, observerElevation));
}

void CElevationMap::DrawSectorSightFan(qor::MapCanvas* map, float x, float y, int range,
                                       int observerElevation, int rightLimit, int leftLimit,
                                       int rayLength) const {
  if (map == nullptr || m_terrain == nullptr) return;
  DrawFan(map, ComputeSectorSightFan(x, y, range, observerElevation, rightLimit, leftLimit, rayLength));
}

void CElevationMap::DrawFan(qor::MapCanvas* map, const qor::SightFan& fan) const {
  CanvasDC dc(map);
  CDC* d = dc.get();
  if (d == nullptr) return;
  CPen rayPen(PS_SOLID, 3, RGB(255, 255, 0));
  CPen ringPens[3] = {CPen(PS_SOLID, 5, RGB(128, 0, 128)), CPen(PS_SOLID, 3, RGB(255, 0, 255)),
                      CPen(PS_SOLID, 1, RGB(255, 128, 255))};
  CPen* oldPen = d->GetCurrentPen();
  CBrush* oldBrush = d->GetCurrentBrush();

  const float r = static_cast<float>(fan.range);
  int left = 0, top = 0, right = 0, bottom = 0;
  map->MapToView(fan.x - r, fan.y + r, &left, &top);
  map->MapToView(fan.x + r, fan.y - r, &right, &bottom);
  d->SelectStockObject(HOLLOW_BRUSH);
  for (CPen& pen : ringPens) {
    d->SelectObject(&pen);
    d->Ellipse(left, top, right, bottom);
  }
  d->SelectObject(&rayPen);

  int ox = 0, oy = 0;
  map->MapToView(fan.x, fan.y, &ox, &oy);
  for (const qor::SightFanRay& ray : fan.rays) {
    d->MoveTo(ox, oy);
    for (const qor::SightFanSample& s : ray.samples) {
      int vx = 0, vy = 0;
      map->MapToView(s.x, s.y, &vx, &vy);
      if (s.visible) {
        d->LineTo(vx, vy);
      } else {
        d->MoveTo(vx, vy);
      }
    }
  }
  if (oldPen != nullptr) d->SelectObject(oldPen);
  if (oldBrush != nullptr) d->SelectObject(oldBrush);
}
