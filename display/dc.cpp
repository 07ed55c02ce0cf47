#include "display/dc.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "display/bitmap_image.h"
#include "display/blit.h"

// The state of a drawing context: what it draws on, what it draws with, and
// the painter while drawing is in progress.
struct HDC__ {
  qor::BitmapImage* target = nullptr;
  bool memory = false;
  std::unique_ptr<qor::BitmapImage> memoryDefault;  // 1 x 1 picture of a memory context
  CBitmap* bitmap = nullptr;                        // selected into a memory context

  CPen pen;
  CPen* penObject = nullptr;
  CBrush brush;
  CBrush* brushObject = nullptr;
  CFont font;
  CFont* fontObject = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  unsigned textAlign = TA_LEFT | TA_TOP;
  int polyFill = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  CPoint position;

  bool inPath = false;
  bool pathClosed = false;
  QPainterPath path;

  std::unique_ptr<QImage> wrapper;
  std::unique_ptr<QPainter> painter;

  // The painter on the target, begun when first needed; null without a
  // target. The painting that follows stays inside *written, or may reach
  // anywhere without it.
  QPainter* Painter(const CRect* written) {
    if (!target || target->IsNull()) return nullptr;
    // The painter writes the picture: it counts as changed.
    uint32_t* pixels = written ? target->DataWithin(*written) : target->Data();
    if (!painter) {
      wrapper = std::make_unique<QImage>(reinterpret_cast<uchar*>(pixels), target->Width(), target->Height(),
                                         target->Width() * 4, QImage::Format_RGB32);
      painter = std::make_unique<QPainter>(wrapper.get());
      painter->setRenderHint(QPainter::Antialiasing, false);
    }
    return painter.get();
  }
  void Finish() {
    if (painter) painter->end();
    painter.reset();
    wrapper.reset();
  }
};

namespace qor {

HDC NewImageDC(BitmapImage* image) {
  auto* dc = new HDC__;
  dc->target = image;
  // The context's own copies are plain objects; the stock ones are only
  // what SelectObject answers.
  dc->pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  dc->penObject = static_cast<CPen*>(CGdiObject::GetStockObject(BLACK_PEN));
  dc->brush.CreateSolidBrush(RGB(255, 255, 255));
  dc->brushObject = static_cast<CBrush*>(CGdiObject::GetStockObject(WHITE_BRUSH));
  dc->fontObject = static_cast<CFont*>(CGdiObject::GetStockObject(SYSTEM_FONT));
  dc->font = *dc->fontObject;
  return dc;
}

void DeleteImageDC(HDC dc) {
  if (!dc) return;
  dc->Finish();
  delete dc;
}

void FinishDrawing(HDC dc) {
  if (dc) dc->Finish();
}

void ResetImageDC(HDC dc) {
  if (!dc) return;
  dc->Finish();
  std::unique_ptr<HDC__> fresh(NewImageDC(dc->target));
  fresh->memory = dc->memory;
  fresh->memoryDefault = std::move(dc->memoryDefault);
  fresh->bitmap = dc->bitmap;
  *dc = std::move(*fresh);
}

}  // namespace qor

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The text bytes (Windows-1252) as a string to show.
QString FromAnsi(const char* text, int count) {
  static const char16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  QString s;
  s.reserve(count);
  for (int i = 0; i < count; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    s.append(c >= 0x80 && c < 0xA0 ? QChar(kHigh[c - 0x80]) : QChar(c));
  }
  return s;
}

QPen ToQPen(const CPen& pen) {
  if (pen.GetStyle() == PS_NULL) return QPen(Qt::NoPen);
  QPen q(ToQColor(pen.GetColor()));
  q.setWidth(std::max(1, pen.GetWidth()));
  switch (pen.GetStyle()) {
    case PS_DASH: q.setStyle(Qt::DashLine); break;
    case PS_DOT: q.setDashPattern({1, 1}); break;
    case PS_DASHDOT: q.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: q.setStyle(Qt::DashDotDotLine); break;
    default: q.setStyle(Qt::SolidLine); break;
  }
  // Thin lines leave out their last pixel; wide ones are round, as the
  // system's geometric pens.
  if (q.width() <= 1) {
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
  } else {
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  }
  return q;
}

QBrush ToQBrush(const CBrush& brush) {
  switch (brush.GetStyle()) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
      static const Qt::BrushStyle kHatch[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      return QBrush(ToQColor(brush.GetColor()), kHatch[std::clamp(brush.GetHatch(), 0, 5)]);
    }
    default: return QBrush(ToQColor(brush.GetColor()));
  }
}

QFont ToQFont(const CFont& font) {
  QFont q(QString::fromLatin1(font.GetFaceName().c_str()));
  if (font.GetPixelHeight() > 0) {
    q.setPixelSize(font.GetPixelHeight());
  } else if (font.GetPointSize() > 0) {
    // Tenths of a point at 96 dots per inch.
    q.setPixelSize(std::max(1, static_cast<int>(font.GetPointSize() * 96 / 720.0 + 0.5)));
  } else {
    q.setPixelSize(13);
  }
  q.setWeight(font.GetWeight() >= FW_BOLD ? QFont::Bold : QFont::Normal);
  q.setItalic(font.IsItalic());
  q.setUnderline(font.IsUnderline());
  q.setStyleStrategy(QFont::NoAntialias);
  return q;
}

// What a painting may reach, generously: the shape's box widened by a margin
// (the pen's reach, the rounding of its edges), in coordinates kept well
// inside the integer range.
constexpr double kFar = 1 << 30;
CRect Reach(double left, double top, double right, double bottom, double margin) {
  auto at = [](double v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  if (!(left <= right) || !(top <= bottom)) return CRect{at(-kFar), at(-kFar), at(kFar), at(kFar)};
  return CRect{at(std::floor(left - margin)), at(std::floor(top - margin)), at(std::ceil(right + margin) + 1),
               at(std::ceil(bottom + margin) + 1)};
}
CRect Reach(const QRectF& r, double margin) {
  return Reach(r.left(), r.top(), r.right(), r.bottom(), margin);
}
CRect Reach(const QRect& r, double margin) {
  return Reach(double(r.left()), double(r.top()), double(r.right()) + 1, double(r.bottom()) + 1, margin);
}
CRect Reach(const CPoint* points, int count, double margin) {
  double l = points[0].x, t = points[0].y, r = l, b = t;
  for (int i = 1; i < count; ++i) {
    l = std::min<double>(l, points[i].x), r = std::max<double>(r, points[i].x);
    t = std::min<double>(t, points[i].y), b = std::max<double>(b, points[i].y);
  }
  return Reach(l, t, r, b, margin);
}
// How far a line's pixels reach beyond its path: half the width on the
// sides, as much again for caps and joins (thin lines mitre, no further than
// twice their width), and a pixel or two of rounding.
double PenReach(int width) { return 2.0 * std::max(1, width) + 3.0; }
double PenReach(const CPen& pen) { return PenReach(pen.GetWidth()); }

// Sets up the painter for a shape with the context's pen, brush and mixing;
// the shape stays inside written.
QPainter* Prepare(HDC dc, bool withBrush, const CRect& written) {
  QPainter* p = dc ? dc->Painter(&written) : nullptr;
  if (!p) return nullptr;
  QPen pen = ToQPen(dc->pen);
  QBrush brush = withBrush ? ToQBrush(dc->brush) : QBrush(Qt::NoBrush);
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  switch (dc->rop2) {
    case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_BLACK:
      pen.setColor(Qt::black);
      if (brush.style() != Qt::NoBrush) brush.setColor(Qt::black);
      break;
    case R2_WHITE:
      pen.setColor(Qt::white);
      if (brush.style() != Qt::NoBrush) brush.setColor(Qt::white);
      break;
    default: break;
  }
  p->setCompositionMode(mode);
  p->setPen(pen);
  p->setBrush(brush);
  p->setBackground(QBrush(ToQColor(dc->bkColor)));
  p->setBackgroundMode(dc->bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  return p;
}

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

}  // namespace

// --- the handle ----------------------------------------------------------------

CDC::CDC() = default;

CDC::~CDC() { DeleteDC(); }

bool CDC::Attach(HDC dc) {
  if (!dc || m_hDC) return false;
  m_hDC = dc;
  m_ownsHandle = false;
  return true;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = nullptr;
  m_ownsHandle = false;
  return h;
}

bool CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return false;
  auto one = std::make_unique<qor::BitmapImage>(1, 1);
  m_hDC = qor::NewImageDC(one.get());
  m_hDC->memory = true;
  m_hDC->memoryDefault = std::move(one);
  m_ownsHandle = true;
  return true;
}

bool CDC::DeleteDC() {
  if (!m_hDC) return false;
  if (m_ownsHandle) qor::DeleteImageDC(m_hDC);
  m_hDC = nullptr;
  m_ownsHandle = false;
  return true;
}

// --- selecting objects ---------------------------------------------------------

CPen* CDC::SelectObject(CPen* pen) {
  if (!m_hDC || !pen || !pen->IsCreated()) return nullptr;
  CPen* old = m_hDC->penObject;
  m_hDC->pen = CPen(pen->GetStyle(), pen->GetWidth(), pen->GetColor());
  m_hDC->penObject = pen;
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!m_hDC || !brush || !brush->IsCreated()) return nullptr;
  CBrush* old = m_hDC->brushObject;
  if (brush->GetStyle() == BS_NULL) {
    m_hDC->brush = CBrush();
    m_hDC->brush.CreateStockObject(NULL_BRUSH);
  } else if (brush->GetStyle() == BS_HATCHED) {
    m_hDC->brush = CBrush(brush->GetHatch(), brush->GetColor());
  } else {
    m_hDC->brush = CBrush(brush->GetColor());
  }
  m_hDC->brushObject = brush;
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  if (!m_hDC || !font || !font->IsCreated()) return nullptr;
  CFont* old = m_hDC->fontObject;
  m_hDC->font = *font;
  m_hDC->fontObject = font;
  return old;
}

namespace {
// Stands for the 1 x 1 bitmap a memory context starts with; selecting it back
// takes the caller's bitmap out.
CBitmap g_defaultBitmap;
}  // namespace

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!m_hDC || !m_hDC->memory || !bitmap) return nullptr;
  const bool toDefault = bitmap == &g_defaultBitmap;
  if (!toDefault && !bitmap->GetImage()) return nullptr;
  m_hDC->Finish();
  CBitmap* old = m_hDC->bitmap ? m_hDC->bitmap : &g_defaultBitmap;
  m_hDC->bitmap = toDefault ? nullptr : bitmap;
  m_hDC->target = toDefault ? m_hDC->memoryDefault.get() : bitmap->GetImage();
  return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  switch (object->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    default: return nullptr;
  }
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(CGdiObject::GetStockObject(index)); }

CPen* CDC::GetCurrentPen() const { return m_hDC ? m_hDC->penObject : nullptr; }
CBrush* CDC::GetCurrentBrush() const { return m_hDC ? m_hDC->brushObject : nullptr; }
CFont* CDC::GetCurrentFont() const { return m_hDC ? m_hDC->fontObject : nullptr; }
CBitmap* CDC::GetCurrentBitmap() const { return m_hDC ? m_hDC->bitmap : nullptr; }

// --- attributes ----------------------------------------------------------------

namespace {
template <class T>
T Swap(HDC dc, T HDC__::*field, T value, T fallback) {
  if (!dc) return fallback;
  T old = dc->*field;
  dc->*field = value;
  return old;
}
}  // namespace

COLORREF CDC::SetTextColor(COLORREF c) { return Swap(m_hDC, &HDC__::textColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF CDC::GetTextColor() const { return m_hDC ? m_hDC->textColor : CLR_INVALID; }
COLORREF CDC::SetBkColor(COLORREF c) { return Swap(m_hDC, &HDC__::bkColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF CDC::GetBkColor() const { return m_hDC ? m_hDC->bkColor : CLR_INVALID; }
int CDC::SetBkMode(int mode) {
  return (mode == TRANSPARENT || mode == OPAQUE) ? Swap(m_hDC, &HDC__::bkMode, mode, 0) : 0;
}
int CDC::GetBkMode() const { return m_hDC ? m_hDC->bkMode : 0; }
int CDC::SetROP2(int mode) { return (mode >= 1 && mode <= 16) ? Swap(m_hDC, &HDC__::rop2, mode, 0) : 0; }
int CDC::GetROP2() const { return m_hDC ? m_hDC->rop2 : 0; }
unsigned CDC::SetTextAlign(unsigned flags) { return Swap(m_hDC, &HDC__::textAlign, flags, 0u); }
unsigned CDC::GetTextAlign() const { return m_hDC ? m_hDC->textAlign : 0; }
int CDC::SetPolyFillMode(int mode) {
  return (mode == ALTERNATE || mode == WINDING) ? Swap(m_hDC, &HDC__::polyFill, mode, 0) : 0;
}
int CDC::SetStretchBltMode(int mode) { return Swap(m_hDC, &HDC__::stretchMode, mode, 0); }

int CDC::GetDeviceCaps(int index) const {
  CSize size = GetTargetSize();
  switch (index) {
    case HORZRES: return size.cx;
    case VERTRES: return size.cy;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
  }
}

qor::BitmapImage* CDC::GetTargetImage() const { return m_hDC ? m_hDC->target : nullptr; }

CSize CDC::GetTargetSize() const {
  const qor::BitmapImage* image = GetTargetImage();
  return image ? CSize{image->Width(), image->Height()} : CSize{};
}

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
      DrawKeptLine(*m_hDC->target, m_hDC->pen, m_hDC->bkMode == OPAQUE, from.x, from.y, x, y)) {
    return true;
  }
  const CPoint ends[2] = {from, {x, y}};
  QPainter* p = Prepare(m_hDC, false, Reach(ends, 2, PenReach(m_hDC->pen)));
  if (!p) return false;
  p->drawLine(from.x, from.y, x, y);
  return true;
}

CPoint CDC::GetCurrentPosition() const { return m_hDC ? m_hDC->position : CPoint{}; }

bool CDC::Polyline(const CPoint* points, int count) {
  if (!m_hDC || !points || count < 2) return false;
  if (m_hDC->inPath) {
    m_hDC->path.moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) m_hDC->path.lineTo(points[i].x, points[i].y);
    return true;
  }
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
  p->fillPath(path, ToQBrush(*brush));
  return true;
}

bool CDC::PaintRgn(const CRgn* region) {
  if (!region || !region->IsCreated() || !m_hDC) return false;
  const QPainterPath path = RegionPath(*region);
  QPainter* p = Prepare(m_hDC, true, Reach(path.controlPointRect(), 3));
  if (!p) return false;
  p->fillPath(path, p->brush());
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
  if (fill) p->fillPath(path, p->brush());
  if (stroke) p->strokePath(path, p->pen());
  return true;
}
}  // namespace

bool CDC::StrokePath() { return UsePath(m_hDC, true, false); }
bool CDC::FillPath() { return UsePath(m_hDC, false, true); }
bool CDC::StrokeAndFillPath() { return UsePath(m_hDC, true, true); }

// --- text ----------------------------------------------------------------------

namespace {
// Fonts come with the program's window system; without it (a headless tool
// or test) text is not drawn and measures nothing.
bool HasFonts() { return qGuiApp != nullptr; }
}  // namespace

bool CDC::TextOut(int x, int y, const std::string& text) {
  return TextOut(x, y, text.data(), static_cast<int>(text.size()));
}

bool CDC::TextOut(int x, int y, const char* text, int count) {
  if (!m_hDC || !text || count < 0 || !HasFonts()) return false;
  QFont font = ToQFont(m_hDC->font);
  QFontMetrics fm(font);
  QString s = FromAnsi(text, count);
  int w = fm.horizontalAdvance(s);
  unsigned align = m_hDC->textAlign;
  int left = x;
  if ((align & TA_CENTER) == TA_CENTER) {
    left = x - w / 2;
  } else if (align & TA_RIGHT) {
    left = x - w;
  }
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top = y - fm.ascent();
  } else if (align & TA_BOTTOM) {
    top = y - fm.height();
  }
  // Glyphs may reach out of their advance and line (italics, accents,
  // underlines): a line's height more on every side.
  const int more = fm.height() + 2;
  QPainter* p = Prepare(m_hDC, false, Reach(QRect(left, top, w, fm.height()), more));
  if (!p) return false;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (m_hDC->bkMode == OPAQUE) p->fillRect(QRect(left, top, w, fm.height()), ToQColor(m_hDC->bkColor));
  p->setFont(font);
  p->setPen(ToQColor(m_hDC->textColor));
  p->setBackgroundMode(Qt::TransparentMode);
  p->drawText(QPoint(left, top + fm.ascent()), s);
  return true;
}

CSize CDC::GetTextExtent(const std::string& text) const {
  return GetTextExtent(text.data(), static_cast<int>(text.size()));
}

CSize CDC::GetTextExtent(const char* text, int count) const {
  if (!m_hDC || !text || count < 0 || !HasFonts()) return {};
  QFontMetrics fm(ToQFont(m_hDC->font));
  return CSize{fm.horizontalAdvance(FromAnsi(text, count)), fm.height()};
}

int CDC::DrawText(const std::string& text, CRect* r, unsigned format) {
  if (!m_hDC || !r || !HasFonts()) return 0;
  QFont font = ToQFont(m_hDC->font);
  int flags = 0;
  flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
  }
  if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  QString s = FromAnsi(text.data(), static_cast<int>(text.size()));
  QRect box(r->left, r->top, r->right - r->left, r->bottom - r->top);
  QFontMetrics fm(font);
  QRect needed = fm.boundingRect(box, flags, s);
  if (format & DT_CALCRECT) {
    r->right = r->left + needed.width();
    r->bottom = r->top + needed.height();
    return needed.height();
  }
  // The background fills the measured box; the text stays inside the box
  // given, or without clipping, a line's height around the measured one.
  const bool clip = !(format & DT_NOCLIP);
  const int more = fm.height() + 2;
  CRect reach = Reach(needed, more);
  if (clip) {
    const CRect inBox = Reach(box, 2), back = Reach(needed, 2);
    reach = CRect{std::min(inBox.left, back.left), std::min(inBox.top, back.top),
                  std::max(inBox.right, back.right), std::max(inBox.bottom, back.bottom)};
  }
  QPainter* p = Prepare(m_hDC, false, reach);
  if (!p) return 0;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (m_hDC->bkMode == OPAQUE) p->fillRect(needed, ToQColor(m_hDC->bkColor));
  p->setFont(font);
  p->setPen(ToQColor(m_hDC->textColor));
  p->setBackgroundMode(Qt::TransparentMode);
  if (clip) p->setClipRect(box);
  p->drawText(box, flags, s);
  p->setClipping(false);
  return needed.height();
}

// --- pixels and pictures -------------------------------------------------------

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  qor::BitmapImage* image = GetTargetImage();
  if (!image || !image->Contains(x, y)) return CLR_INVALID;
  image->DataWithin(CRect{x, y, x + 1, y + 1})[static_cast<size_t>(y) * image->Width() + x] =
      qor::PixelOf(color);
  return color & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const {
  const qor::BitmapImage* image = GetTargetImage();
  if (!image || !image->Contains(x, y)) return CLR_INVALID;
  return qor::ColorOf(image->Row(y)[x]);
}

namespace {
bool RopOp(DWORD rop, qor::BlitOp* op) {
  switch (rop) {
    case SRCCOPY: *op = qor::BlitOp::Copy; return true;
    case SRCPAINT: *op = qor::BlitOp::Or; return true;
    case SRCAND: *op = qor::BlitOp::And; return true;
    case SRCINVERT: *op = qor::BlitOp::Xor; return true;
    case BLACKNESS: *op = qor::BlitOp::Black; return true;
    case WHITENESS: *op = qor::BlitOp::White; return true;
    default: return false;
  }
}
}  // namespace

bool CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop) {
  return StretchBlt(x, y, width, height, src, srcX, srcY, width, height, rop);
}

bool CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                     int srcHeight, DWORD rop) {
  qor::BlitOp op;
  qor::BitmapImage* dst = GetTargetImage();
  if (!dst || !RopOp(rop, &op)) return false;
  if (op == qor::BlitOp::Black || op == qor::BlitOp::White) {
    qor::FillPixels(*dst, CRect{x, y, x + width, y + height},
                    op == qor::BlitOp::Black ? 0xFF000000u : 0xFFFFFFFFu);
    return true;
  }
  qor::BitmapImage* from = src ? src->GetTargetImage() : nullptr;
  if (!from) return false;
  qor::StretchPixels(*from, CRect{srcX, srcY, srcX + srcWidth, srcY + srcHeight}, *dst,
                     CRect{x, y, x + width, y + height}, nullptr, op);
  return true;
}
