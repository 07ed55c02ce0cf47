// The context's lines, shapes, fills and paths.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/dc.h"
#include "display/draw_clip.h"
#include "display/internal/axis_lines.h"
#include "display/internal/dc_state.h"
#include "display/internal/hatch_fill.h"
#include "display/internal/thin_lines.h"

using namespace qor::drawing;

namespace {

// The system's drawing takes 16-bit coordinates.
bool InCoordinateRange(int v) { return v >= -32768 && v <= 32767; }

QRect Normalised(int left, int top, int right, int bottom) {
  return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
               QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

// Path of a region, for filling.
QPainterPath RegionPath(const CRgn& rgn) {
  QPainterPath path;
  const CRect& r = rgn.GetRect();
  switch (rgn.GetShape()) {
    case CRgn::Shape::Empty: break;
    case CRgn::Shape::Rect: path.addRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top)); break;
    case CRgn::Shape::Ellipse:
      path.addEllipse(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top));
      break;
    case CRgn::Shape::Polygon: {
      QPolygonF poly;
      for (const CPoint& p : rgn.GetPoints()) poly << QPointF(p.x + 0.5, p.y + 0.5);
      path.addPolygon(poly);
      path.closeSubpath();
      path.setFillRule(rgn.GetFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
      break;
    }
    case CRgn::Shape::Combined: {
      QPainterPath a = RegionPath(*rgn.GetPartA());
      QPainterPath b = RegionPath(*rgn.GetPartB());
      switch (rgn.GetCombineMode()) {
        case RGN_AND: path = a.intersected(b); break;
        case RGN_OR: path = a.united(b); break;
        case RGN_XOR: path = a.united(b).subtracted(a.intersected(b)); break;
        case RGN_DIFF: path = a.subtracted(b); break;
        default: path = a; break;
      }
      break;
    }
  }
  return path;
}

// The arc angle (degrees, counter-clockwise on the screen) of the ellipse
// point on the radial through (x, y), in the ellipse's own parameter.
double ArcAngle(const QRectF& r, int x, int y) {
  double a = r.width() / 2, b = r.height() / 2;
  if (a <= 0 || b <= 0) return 0;
  double dx = x - r.center().x(), dy = r.center().y() - y;
  return std::atan2(dy / b, dx / a) * 180.0 / M_PI;
}

// Fills the path with the brush, a hatched one written by the layer itself.
void FillShape(QPainter* p, HDC dc, const QPainterPath& path, const QBrush& brush) {
  if (dc->target && qor::drawing::FillHatched(p, *dc->target, path, brush)) return;
  p->fillPath(path, brush);
}

// --- solid lines kept as runs of pixels ---
// A solid line in the copy mode, wholly inside the picture, covers the same
// pixels relative to its start point wherever it lies: the painter's shape
// for one offset and width is kept, once the line is drawn a second time,
// as runs of pixels, and later lines of that shape fill the runs in the
// pen's colour. Wide lines (round caps, stroked as outlines) cost the painter
// many times what filling their runs costs.
struct LineRun {
  int dy, x0, count;  // from the start point
};

// The painter draws a thin line of no length as a pixel over a transparent
// background and not at all over an opaque one: the mode is part of a shape.
struct LineShapeKey {
  int dx, dy, width;
  bool opaque;
  bool operator==(const LineShapeKey&) const = default;
};

struct LineShapeKeyHash {
  size_t operator()(const LineShapeKey& k) const {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int v : {k.dx, k.dy, k.width, k.opaque ? 1 : 0})
      h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

struct LineShape {
  bool built = false;
  std::vector<LineRun> runs;
};

struct KeptLines {
  std::unordered_map<LineShapeKey, LineShape, LineShapeKeyHash> shapes;
  size_t runs = 0;
};

constexpr int kMostLinePen = 16;            // widths kept
constexpr int64_t kMostLineArea = 1 << 18;  // the scratch picture a shape is drawn in
constexpr size_t kMostLineShapes = 16384;
constexpr size_t kMostLineRuns = size_t{1} << 20;

// The runs of the pixels the painter draws for a line from the origin to
// (dx, dy) with pen q over a background of the given mode, drawn on a
// scratch picture.
bool MakeLineShape(const QPen& q, bool opaque, int dx, int dy, int margin, std::vector<LineRun>* runs) {
  const int w = std::abs(dx) + 2 * margin + 1, h = std::abs(dy) + 2 * margin + 1;
  const int ox = margin + std::max(0, -dx), oy = margin + std::max(0, -dy);
  QImage scratch(w, h, QImage::Format_RGB32);
  if (scratch.isNull()) return false;
  constexpr QRgb kClear = 0xFF000000u;
  scratch.fill(kClear);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen white = q;
    white.setColor(Qt::white);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.setBackground(QBrush(QColor::fromRgb(kClear)));
    p.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.drawLine(ox, oy, ox + dx, oy + dy);
  }
  runs->clear();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (row[x] == kClear) continue;
      const int x0 = x;
      while (x < w && row[x] != kClear) ++x;
      runs->push_back({y - oy, x0 - ox, x - x0});
    }
  }
  // A shape touching the scratch picture's edge may have been cut by it.
  for (const LineRun& r : *runs) {
    if (r.dy + oy == 0 || r.dy + oy == h - 1 || r.x0 + ox == 0 || r.x0 + ox + r.count == w) return false;
  }
  return true;
}

// Draws the line from its kept shape; false when it is not kept (the
// painter draws it then).
bool DrawKeptLine(qor::BitmapImage& target, const CPen& pen, bool opaque, int x1, int y1, int x2, int y2) {
  // The painter's pen for a solid pen is solid, at least one pixel wide.
  if (pen.GetStyle() != PS_SOLID || pen.GetWidth() > kMostLinePen) return false;
  const int width = std::max(1, pen.GetWidth());
  // Far enough inside the picture that nothing of the line is cut.
  const int margin = width + 3;
  const int64_t left = std::min(x1, x2) - int64_t{margin}, right = std::max(x1, x2) + int64_t{margin};
  const int64_t top = std::min(y1, y2) - int64_t{margin}, bottom = std::max(y1, y2) + int64_t{margin};
  if (left < 0 || top < 0 || right >= target.Width() || bottom >= target.Height()) return false;
  // Under a clip only a line wholly inside it (the painter cuts the others).
  if (const std::vector<CRect>* clips = qor::DrawClipOf(&target)) {
    const bool inside = std::any_of(clips->begin(), clips->end(), [&](const CRect& c) {
      return left >= c.left && top >= c.top && right < c.right && bottom < c.bottom;
    });
    if (!inside) return false;
  }
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  if ((std::abs(dx) + 2 * margin + 1) * (std::abs(dy) + 2 * margin + 1) > kMostLineArea) return false;
  thread_local KeptLines kept;
  if (kept.shapes.size() >= kMostLineShapes || kept.runs >= kMostLineRuns) {
    kept.shapes.clear();
    kept.runs = 0;
  }
  auto [it, fresh] = kept.shapes.try_emplace(LineShapeKey{int(dx), int(dy), width, opaque});
  if (fresh) return false;  // seen once: the painter draws it
  LineShape& shape = it->second;
  if (!shape.built) {
    if (!MakeLineShape(ToQPen(pen), opaque, int(dx), int(dy), margin, &shape.runs)) {
      kept.shapes.erase(it);
      return false;
    }
    shape.built = true;
    kept.runs += shape.runs.size();
  }
  const uint32_t pixel = qor::PixelOf(pen.GetColor());
  uint32_t* origin = target.DataWithin(CRect{int(left), int(top), int(right) + 1, int(bottom) + 1}) +
                     static_cast<ptrdiff_t>(y1) * target.Width() + x1;
  const ptrdiff_t stride = target.Width();
  for (const LineRun& r : shape.runs) {
    uint32_t* d = origin + r.dy * stride + r.x0;
    for (int i = 0; i < r.count; ++i) d[i] = pixel;
  }
  return true;
}

// --- ellipses kept as runs of pixels ---
// The same for ellipses and rectangles of a solid or no pen and a solid or
// no brush: the painter's pixels for one shape, size, pen width and mix of
// the two, relative to the box's corner, kept once drawn a second time as
// runs of outline and of fill; later shapes of that kind fill the runs in
// the pen's and the brush's colours.
struct BoxRun {
  int dy, x0, count;
  bool outline;  // in the pen's colour, else the brush's
};

struct BoxShapeKey {
  int width, height, penWidth;  // penWidth 0: no pen
  bool filled, opaque, rectangle;
  bool operator==(const BoxShapeKey&) const = default;
};

struct BoxShapeKeyHash {
  size_t operator()(const BoxShapeKey& k) const {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int v : {k.width, k.height, k.penWidth, k.filled ? 1 : 0, k.opaque ? 1 : 0, k.rectangle ? 1 : 0})
      h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

struct BoxShape {
  enum class State { kSeen, kBuilt, kRefused } state = State::kSeen;
  std::vector<BoxRun> runs;
};

struct KeptBoxShapes {
  std::unordered_map<BoxShapeKey, BoxShape, BoxShapeKeyHash> shapes;
  size_t runs = 0;
};

// The runs of the pixels the painter draws for the ellipse or rectangle in
// a box of width x height at the origin, drawn on a scratch picture as the
// context draws it, with the pen white and the brush grey, so that each
// pixel tells which drew it.
bool MakeBoxShape(const BoxShapeKey& k, int margin, std::vector<BoxRun>* runs) {
  const int w = k.width + 2 * margin, h = k.height + 2 * margin;
  QImage scratch(w, h, QImage::Format_RGB32);
  if (scratch.isNull()) return false;
  constexpr QRgb kClear = 0xFF000000u, kPen = 0xFFFFFFFFu, kBrush = 0xFF808080u;
  scratch.fill(kClear);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    CPen pen(k.penWidth > 0 ? PS_SOLID : PS_NULL, k.penWidth, RGB(255, 255, 255));
    p.setPen(ToQPen(pen));
    p.setBrush(k.filled ? QBrush(QColor::fromRgb(kBrush)) : QBrush(Qt::NoBrush));
    p.setBackground(QBrush(QColor::fromRgb(kClear)));
    p.setBackgroundMode(k.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    const QRect box(margin, margin, k.width, k.height);
    if (k.rectangle) {
      if (k.filled) p.fillRect(box, p.brush());
      if (k.penWidth > 0) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0, 0, -1, -1));
      }
    } else {
      p.drawEllipse(box.adjusted(0, 0, -1, -1));
    }
  }
  runs->clear();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (row[x] == kClear) continue;
      if (row[x] != kPen && row[x] != kBrush) return false;  // a mix of the two: not kept
      const QRgb kind = row[x];
      const int x0 = x;
      while (x < w && row[x] == kind) ++x;
      runs->push_back({y - margin, x0 - margin, x - x0, kind == kPen});
      --x;
    }
  }
  // A shape touching the scratch picture's edge may have been cut by it.
  for (const BoxRun& r : *runs) {
    if (r.dy + margin == 0 || r.dy + margin == h - 1 || r.x0 + margin == 0 || r.x0 + margin + r.count == w)
      return false;
  }
  return true;
}

// Draws the ellipse or rectangle in box r from its kept shape; false when
// it is not kept (the painter draws it then).
bool DrawKeptBoxShape(qor::BitmapImage& target, const CPen& pen, const CBrush& brush, bool opaque,
                      bool rectangle, const QRect& r) {
  const bool noPen = pen.GetStyle() == PS_NULL;
  if ((!noPen && pen.GetStyle() != PS_SOLID) || pen.GetWidth() > kMostLinePen) return false;
  if (brush.GetStyle() != BS_SOLID && brush.GetStyle() != BS_NULL) return false;
  if (r.width() <= 1 || r.height() <= 1) return false;
  const int penWidth = noPen ? 0 : std::max(1, pen.GetWidth());
  const int margin = penWidth + 3;
  const int64_t left = int64_t{r.left()} - margin, top = int64_t{r.top()} - margin;
  const int64_t right = int64_t{r.left()} + r.width() + margin,
                bottom = int64_t{r.top()} + r.height() + margin;
  if (left < 0 || top < 0 || right >= target.Width() || bottom >= target.Height()) return false;
  if (const std::vector<CRect>* clips = qor::DrawClipOf(&target)) {
    const bool inside = std::any_of(clips->begin(), clips->end(), [&](const CRect& c) {
      return left >= c.left && top >= c.top && right < c.right && bottom < c.bottom;
    });
    if (!inside) return false;
  }
  if ((right - left) * (bottom - top) > kMostLineArea) return false;
  thread_local KeptBoxShapes kept;
  if (kept.shapes.size() >= kMostLineShapes || kept.runs >= kMostLineRuns) {
    kept.shapes.clear();
    kept.runs = 0;
  }
  const BoxShapeKey key{r.width(), r.height(), penWidth, brush.GetStyle() == BS_SOLID, opaque, rectangle};
  auto [it, fresh] = kept.shapes.try_emplace(key);
  if (fresh) return false;  // seen once: the painter draws it
  BoxShape& shape = it->second;
  if (shape.state == BoxShape::State::kRefused) return false;
  if (shape.state == BoxShape::State::kSeen) {
    if (!MakeBoxShape(key, margin, &shape.runs)) {
      shape.runs.clear();
      shape.state = BoxShape::State::kRefused;
      return false;
    }
    shape.state = BoxShape::State::kBuilt;
    kept.runs += shape.runs.size();
  }
  const uint32_t outline = qor::PixelOf(pen.GetColor()), fill = qor::PixelOf(brush.GetColor());
  uint32_t* origin = target.DataWithin(CRect{int(left), int(top), int(right) + 1, int(bottom) + 1}) +
                     static_cast<ptrdiff_t>(r.top()) * target.Width() + r.left();
  const ptrdiff_t stride = target.Width();
  for (const BoxRun& run : shape.runs) {
    uint32_t* d = origin + run.dy * stride + run.x0;
    const uint32_t pixel = run.outline ? outline : fill;
    for (int i = 0; i < run.count; ++i) d[i] = pixel;
  }
  return true;
}

}  // namespace

// --- lines and shapes ----------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
  if (!m_hDC) return {};
  CPoint old = m_hDC->position;
  m_hDC->position = {x, y};
  if (m_hDC->inPath) m_hDC->path.moveTo(x, y);
  return old;
}

bool CDC::LineTo(int x, int y) {
  if (!m_hDC) return false;
  CPoint from = m_hDC->position;
  m_hDC->position = {x, y};
  if (m_hDC->inPath) {
    m_hDC->path.lineTo(x, y);
    return true;
  }
  if (m_hDC->rop2 == R2_COPYPEN && m_hDC->target && !m_hDC->target->IsNull() &&
      (qor::drawing::DrawAxisLine(*m_hDC->target, m_hDC->pen, m_hDC->bkMode == OPAQUE, m_hDC->bkColor, from.x,
                                  from.y, x, y) ||
       DrawKeptLine(*m_hDC->target, m_hDC->pen, m_hDC->bkMode == OPAQUE, from.x, from.y, x, y))) {
    return true;
  }
  const CPoint ends[2] = {from, {x, y}};
  QPainter* p = Prepare(m_hDC, false, Reach(ends, 2, PenReach(m_hDC->pen)));
  if (!p) return false;
  p->drawLine(from.x, from.y, x, y);
  return true;
}

bool CDC::DrawsPolylineUncut(const CPen& pen) { return qor::drawing::IsThinSolidPen(pen); }

CPoint CDC::GetCurrentPosition() const { return m_hDC ? m_hDC->position : CPoint{}; }

bool CDC::Polyline(const CPoint* points, int count) {
  if (!m_hDC || !points || count < 2) return false;
  if (m_hDC->inPath) {
    m_hDC->path.moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) m_hDC->path.lineTo(points[i].x, points[i].y);
    return true;
  }
  if (m_hDC->rop2 == R2_COPYPEN && m_hDC->target &&
      qor::drawing::DrawThinPolyline(*m_hDC->target, m_hDC->pen, points, count))
    return true;
  QPainter* p = Prepare(m_hDC, false, Reach(points, count, PenReach(m_hDC->pen)));
  if (!p) return false;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  p->drawPolyline(poly);
  return true;
}

bool CDC::Polygon(const CPoint* points, int count) {
  if (!m_hDC || !points || count < 2) return false;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  if (m_hDC->inPath) {
    m_hDC->path.addPolygon(poly);
    m_hDC->path.closeSubpath();
    return true;
  }
  QPainter* p = Prepare(m_hDC, true, Reach(points, count, PenReach(m_hDC->pen)));
  if (!p) return false;
  p->drawPolygon(poly, m_hDC->polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  return true;
}

bool CDC::PolyBezier(const CPoint* points, int count) {
  // One start point, then three points per curve.
  if (!m_hDC || !points || count < 4 || (count - 1) % 3 != 0) return false;
  QPainterPath path;
  path.moveTo(points[0].x, points[0].y);
  for (int i = 1; i + 2 < count; i += 3) {
    path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                 points[i + 2].y);
  }
  if (m_hDC->inPath) {
    m_hDC->path.addPath(path);
    return true;
  }
  // A curve stays inside the box of its control points.
  QPainter* p = Prepare(m_hDC, false, Reach(points, count, PenReach(m_hDC->pen)));
  if (!p) return false;
  p->drawPath(path);
  return true;
}

bool CDC::Rectangle(int left, int top, int right, int bottom) {
  if (!m_hDC) return false;
  QRect r = Normalised(left, top, right, bottom);
  if (m_hDC->inPath) {
    m_hDC->path.addRect(r);
    return true;
  }
  if (m_hDC->rop2 == R2_COPYPEN && m_hDC->target && !m_hDC->target->IsNull() &&
      DrawKeptBoxShape(*m_hDC->target, m_hDC->pen, m_hDC->brush, m_hDC->bkMode == OPAQUE, true, r)) {
    return true;
  }
  QPainter* p = Prepare(m_hDC, true, Reach(r, PenReach(m_hDC->pen)));
  if (!p) return false;
  // Filled inside, outlined on the edge pixels; right and bottom exclusive.
  if (p->brush().style() != Qt::NoBrush) p->fillRect(r, p->brush());
  if (p->pen().style() != Qt::NoPen) {
    QBrush keep = p->brush();
    p->setBrush(Qt::NoBrush);
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setBrush(keep);
  }
  return true;
}

bool CDC::Ellipse(int left, int top, int right, int bottom) {
  if (!m_hDC) return false;
  if (!InCoordinateRange(left) || !InCoordinateRange(top) || !InCoordinateRange(right) ||
      !InCoordinateRange(bottom)) {
    return false;
  }
  QRect r = Normalised(left, top, right, bottom);
  if (m_hDC->inPath) {
    m_hDC->path.addEllipse(r);
    return true;
  }
  if (m_hDC->rop2 == R2_COPYPEN && m_hDC->target && !m_hDC->target->IsNull() &&
      DrawKeptBoxShape(*m_hDC->target, m_hDC->pen, m_hDC->brush, m_hDC->bkMode == OPAQUE, false, r)) {
    return true;
  }
  QPainter* p = Prepare(m_hDC, true, Reach(r, PenReach(m_hDC->pen)));
  if (!p) return false;
  p->drawEllipse(r.adjusted(0, 0, -1, -1));
  return true;
}

namespace {

enum class ArcKind { Arc, Pie, Chord };

bool DrawArc(HDC dc, ArcKind kind, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  if (!dc) return false;
  QRect ri = Normalised(left, top, right, bottom);
  QRectF r(ri.left(), ri.top(), ri.width() - 1, ri.height() - 1);
  double start = ArcAngle(r, x3, y3);
  double span = ArcAngle(r, x4, y4) - start;
  while (span <= 0) span += 360.0;  // equal radials draw the whole ellipse
  QPainter* p = Prepare(dc, kind != ArcKind::Arc, Reach(ri, PenReach(dc->pen)));
  if (!p) return false;
  switch (kind) {
    case ArcKind::Arc: p->drawArc(r, qRound(start * 16), qRound(span * 16)); break;
    case ArcKind::Pie: p->drawPie(r, qRound(start * 16), qRound(span * 16)); break;
    case ArcKind::Chord: p->drawChord(r, qRound(start * 16), qRound(span * 16)); break;
  }
  return true;
}

}  // namespace

bool CDC::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  return DrawArc(m_hDC, ArcKind::Arc, left, top, right, bottom, x3, y3, x4, y4);
}

bool CDC::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  return DrawArc(m_hDC, ArcKind::Pie, left, top, right, bottom, x3, y3, x4, y4);
}

bool CDC::Chord(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  return DrawArc(m_hDC, ArcKind::Chord, left, top, right, bottom, x3, y3, x4, y4);
}

// --- fills ---------------------------------------------------------------------

void CDC::FillRect(const CRect& r, CBrush* brush) {
  const QRect box = Normalised(r.left, r.top, r.right, r.bottom);
  QPainter* p = brush && m_hDC ? Prepare(m_hDC, true, Reach(box, 2)) : nullptr;
  if (!p) return;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->fillRect(box, ToQBrush(*brush));
}

void CDC::FillSolidRect(const CRect& r, COLORREF color) {
  if (!m_hDC || !m_hDC->target) return;
  // The background colour becomes the colour, as the system's own does.
  m_hDC->bkColor = color & 0xFFFFFF;
  qor::FillPixels(*m_hDC->target, r, qor::PixelOf(color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  FillSolidRect(CRect{x, y, x + cx, y + cy}, color);
}

void CDC::FrameRect(const CRect& r, CBrush* brush) {
  if (!brush) return;
  FillRect(CRect{r.left, r.top, r.right, r.top + 1}, brush);
  FillRect(CRect{r.left, r.bottom - 1, r.right, r.bottom}, brush);
  FillRect(CRect{r.left, r.top, r.left + 1, r.bottom}, brush);
  FillRect(CRect{r.right - 1, r.top, r.right, r.bottom}, brush);
}

void CDC::DrawFocusRect(const CRect& r) {
  const QRect box = Normalised(r.left, r.top, r.right, r.bottom);
  QPainter* p = m_hDC ? Prepare(m_hDC, false, Reach(box, 3)) : nullptr;
  if (!p) return;
  QPen pen(Qt::white);
  pen.setWidth(1);
  pen.setDashPattern({1, 1});
  pen.setCapStyle(Qt::FlatCap);
  p->setPen(pen);
  p->setBackgroundMode(Qt::TransparentMode);
  p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p->drawRect(box.adjusted(0, 0, -1, -1));
}

bool CDC::FillRgn(const CRgn* region, CBrush* brush) {
  if (!region || !brush || !region->IsCreated() || !m_hDC) return false;
  const QPainterPath path = RegionPath(*region);
  QPainter* p = Prepare(m_hDC, true, Reach(path.controlPointRect(), 3));
  if (!p) return false;
  FillShape(p, m_hDC, path, ToQBrush(*brush));
  return true;
}

bool CDC::PaintRgn(const CRgn* region) {
  if (!region || !region->IsCreated() || !m_hDC) return false;
  const QPainterPath path = RegionPath(*region);
  QPainter* p = Prepare(m_hDC, true, Reach(path.controlPointRect(), 3));
  if (!p) return false;
  FillShape(p, m_hDC, path, p->brush());
  return true;
}

bool CDC::FrameRgn(const CRgn* region, CBrush* brush, int width, int height) {
  if (!region || !brush || !region->IsCreated() || !m_hDC) return false;
  const QPainterPath path = RegionPath(*region);
  const int penWidth = std::max(1, std::max(width, height));
  QPainter* p = Prepare(m_hDC, false, Reach(path.controlPointRect(), PenReach(penWidth)));
  if (!p) return false;
  QPen pen(ToQColor(brush->GetColor()));
  pen.setWidth(penWidth);
  p->strokePath(path, pen);
  return true;
}

bool CDC::InvertRgn(const CRgn* region) {
  if (!region || !region->IsCreated() || !m_hDC) return false;
  const QPainterPath path = RegionPath(*region);
  QPainter* p = Prepare(m_hDC, true, Reach(path.controlPointRect(), 3));
  if (!p) return false;
  p->setCompositionMode(QPainter::RasterOp_NotDestination);
  p->fillPath(path, QBrush(Qt::black));
  return true;
}

// --- paths ---------------------------------------------------------------------

bool CDC::IsPathOpen() const { return m_hDC && m_hDC->inPath; }

bool CDC::BeginPath() {
  if (!m_hDC) return false;
  m_hDC->path = QPainterPath();
  m_hDC->path.moveTo(m_hDC->position.x, m_hDC->position.y);
  m_hDC->inPath = true;
  m_hDC->pathClosed = false;
  return true;
}

bool CDC::EndPath() {
  if (!m_hDC || !m_hDC->inPath) return false;
  m_hDC->inPath = false;
  m_hDC->pathClosed = true;
  return true;
}

bool CDC::AbortPath() {
  if (!m_hDC) return false;
  m_hDC->inPath = false;
  m_hDC->pathClosed = false;
  m_hDC->path = QPainterPath();
  return true;
}

namespace {
bool UsePath(HDC dc, bool stroke, bool fill) {
  if (!dc || !dc->pathClosed) return false;
  QPainter* p = Prepare(dc, fill, Reach(dc->path.controlPointRect(), PenReach(dc->pen)));
  dc->pathClosed = false;
  QPainterPath path = std::move(dc->path);
  dc->path = QPainterPath();
  if (!p) return false;
  path.setFillRule(dc->polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  if (fill) FillShape(p, dc, path, p->brush());
  if (stroke) p->strokePath(path, p->pen());
  return true;
}
}  // namespace

bool CDC::StrokePath() { return UsePath(m_hDC, true, false); }
bool CDC::FillPath() { return UsePath(m_hDC, false, true); }
bool CDC::StrokeAndFillPath() { return UsePath(m_hDC, true, true); }
