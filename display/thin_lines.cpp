#include "display/internal/thin_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "display/draw_clip.h"

namespace qor::drawing {

namespace {

// Beyond this a point is not drawn by the layer (products of two
// coordinates must stay far inside 64 bits).
constexpr int64_t kFarthest = int64_t{1} << 28;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The pixels of the segment from (x0, y0) to (x1, y1) inside the rectangle
// [left, right) x [top, bottom), in colour. Step i of the longer axis lies
// at its start plus i; the other axis at its start plus i * d / n rounded
// half up: nothing but the ends decides a pixel.
void SegmentIn(uint32_t* pixels, ptrdiff_t stride, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
               const CRect& r, uint32_t colour) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int64_t n = alongX ? std::abs(dx) : std::abs(dy);
  if (n == 0) return;
  // The long axis: start, step, and the rectangle's extent that way; the
  // short axis: start, change over the segment, extent.
  const int64_t a0 = alongX ? x0 : y0, step = (alongX ? dx : dy) > 0 ? 1 : -1;
  const int64_t aLow = alongX ? r.left : r.top, aHigh = alongX ? r.right : r.bottom;
  const int64_t b0 = alongX ? y0 : x0, d = alongX ? dy : dx;
  const int64_t bLow = alongX ? r.top : r.left, bHigh = alongX ? r.bottom : r.right;
  // The steps whose long-axis place lies inside: a0 + step * i in [aLow, aHigh).
  int64_t first = 0, last = n;  // [first, last)
  if (step > 0) {
    first = std::max(first, aLow - a0);
    last = std::min(last, aHigh - a0);
  } else {
    first = std::max(first, a0 - (aHigh - 1));
    last = std::min(last, a0 - aLow + 1);
  }
  if (first >= last) return;
  // The short axis at step i: b0 + floor((2 i d + n) / 2n), kept as its
  // quotient and remainder from step to step.
  const int64_t twoN = 2 * n;
  int64_t num = 2 * first * d + n;
  int64_t q = FloorDiv(num, twoN);
  int64_t rem = num - q * twoN;
  for (int64_t i = first; i < last; ++i) {
    const int64_t b = b0 + q;
    if (b >= bLow && b < bHigh) {
      const int64_t a = a0 + step * i;
      const int64_t x = alongX ? a : b, y = alongX ? b : a;
      pixels[y * stride + x] = colour;
    }
    rem += 2 * d;
    if (rem >= twoN) {
      rem -= twoN;
      ++q;
    } else if (rem < 0) {
      rem += twoN;
      --q;
    }
  }
}

}  // namespace

bool IsThinSolidPen(const CPen& pen) { return pen.GetStyle() == PS_SOLID && pen.GetWidth() <= 1; }

bool DrawThinPolyline(BitmapImage& target, const CPen& pen, const CPoint* points, int count) {
  if (!IsThinSolidPen(pen) || target.IsNull() || points == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    if (std::abs(int64_t{points[i].x}) > kFarthest || std::abs(int64_t{points[i].y}) > kFarthest)
      return false;
  }
  const CRect whole{0, 0, target.Width(), target.Height()};
  // The clip in force, or the whole picture.
  const std::vector<CRect>* clip = DrawClipOf(&target);
  const std::span<const CRect> clips = clip != nullptr ? std::span<const CRect>(*clip) : std::span(&whole, 1);
  const uint32_t colour = PixelOf(pen.GetColor());
  const ptrdiff_t stride = target.Width();
  for (int k = 0; k + 1 < count; ++k) {
    const CPoint p = points[k], q = points[k + 1];
    const int left = std::min(p.x, q.x), right = std::max(p.x, q.x);
    const int top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
    for (const CRect& c : clips) {
      // The rectangle cut to the picture, and met by the segment's box.
      const CRect r{std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, whole.right),
                    std::min(c.bottom, whole.bottom)};
      if (r.left >= r.right || r.top >= r.bottom) continue;
      if (right < r.left || left >= r.right || bottom < r.top || top >= r.bottom) continue;
      // Only the part of the rectangle the segment's box covers counts as
      // written.
      uint32_t* pixels =
          target.DataWithin(CRect{std::max(left, r.left), std::max(top, r.top), std::min(right + 1, r.right),
                                  std::min(bottom + 1, r.bottom)});
      SegmentIn(pixels, stride, p.x, p.y, q.x, q.y, r, colour);
    }
  }
  return true;
}

}  // namespace qor::drawing
