#pragma once

// The drawing context's state and what its drawing of shapes and text
// shares. Qt types show here: only the layer's own sources include it.

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <memory>

#include "display/bitmap_image.h"
#include "display/dc.h"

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
  uint64_t clipApplied = 0;  // the clip the painter is cut to (0: none)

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
    clipApplied = 0;
    if (painter) painter->end();
    painter.reset();
    wrapper.reset();
  }
};

namespace qor::drawing {

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QPen ToQPen(const CPen& pen);
QBrush ToQBrush(const CBrush& brush);

// What a painting may reach, generously: the shape's box widened by a margin
// (the pen's reach, the rounding of its edges), in coordinates kept well
// inside the integer range.
constexpr double kFar = 1 << 30;
inline CRect Reach(double left, double top, double right, double bottom, double margin) {
  auto at = [](double v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  if (!(left <= right) || !(top <= bottom)) return CRect{at(-kFar), at(-kFar), at(kFar), at(kFar)};
  return CRect{at(std::floor(left - margin)), at(std::floor(top - margin)), at(std::ceil(right + margin) + 1),
               at(std::ceil(bottom + margin) + 1)};
}
inline CRect Reach(const QRectF& r, double margin) {
  return Reach(r.left(), r.top(), r.right(), r.bottom(), margin);
}
inline CRect Reach(const QRect& r, double margin) {
  return Reach(double(r.left()), double(r.top()), double(r.right()) + 1, double(r.bottom()) + 1, margin);
}
inline CRect Reach(const CPoint* points, int count, double margin) {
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
inline double PenReach(int width) { return 2.0 * std::max(1, width) + 3.0; }
inline double PenReach(const CPen& pen) { return PenReach(pen.GetWidth()); }

// Sets up the painter for a shape with the context's pen, brush and mixing;
// the shape stays inside written.
QPainter* Prepare(HDC dc, bool withBrush, const CRect& written);

}  // namespace qor::drawing
