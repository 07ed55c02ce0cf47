#include "display/internal/axis_lines.h"

#include <algorithm>
#include <vector>

#include "display/draw_clip.h"

namespace qor::drawing {

bool DrawAxisLine(BitmapImage& target, const CPen& pen, bool opaque, COLORREF back, int x1, int y1, int x2,
                  int y2) {
  const int style = pen.GetStyle();
  if ((style != PS_SOLID && style != PS_DOT) || pen.GetWidth() > 1 || target.IsNull()) return false;
  const bool vertical = x1 == x2;
  if (vertical == (y1 == y2)) return false;  // slanted, or of no length
  // Along the line: from, to, and the picture's size that way.
  const int from = vertical ? y1 : x1, to = vertical ? y2 : x2;
  const int across = vertical ? x1 : y1;
  const int length = vertical ? target.Height() : target.Width();
  if (from < -1 || from > length || to < -1 || to > length) return false;
  // The painter draws from the lower end: a line drawn forward ends a pixel
  // short of its end, one drawn back starts a pixel short of its start, and
  // its dots are laid from the first pixel it draws.
  const bool forward = from < to;
  const int first = forward ? from : from - 1;
  const int low = forward ? from : to, high = forward ? to : from;  // pixels [low, high)
  const bool dotted = style == PS_DOT;
  const uint32_t ink = PixelOf(pen.GetColor()), paper = PixelOf(back);
  if (across < 0 || across >= (vertical ? target.Width() : target.Height())) return true;
  // The pixels [a, b) along the line, each as the painter gives it.
  auto draw = [&](uint32_t* pixels, int a, int b) {
    const ptrdiff_t step = vertical ? target.Width() : 1;
    uint32_t* p = pixels + (vertical ? ptrdiff_t(across) : ptrdiff_t(across) * target.Width());
    for (int c = a; c < b; ++c) {
      const bool on = !dotted || ((c - first) & 1) == 0;
      if (on || opaque) p[c * step] = on ? ink : paper;
    }
  };
  const int a = std::max(low, 0), b = std::min(high, length);
  if (a >= b) return true;
  auto box = [&](int l, int h) {
    return vertical ? CRect{across, l, across + 1, h} : CRect{l, across, h, across + 1};
  };
  const std::vector<CRect>* clips = DrawClipOf(&target);
  if (clips == nullptr) {
    draw(target.DataWithin(box(a, b)), a, b);
    return true;
  }
  for (const CRect& c : *clips) {
    // The stretch of the line inside this rectangle.
    const bool meets =
        vertical ? (across >= c.left && across < c.right) : (across >= c.top && across < c.bottom);
    if (!meets) continue;
    const int l = std::max(a, vertical ? c.top : c.left), h = std::min(b, vertical ? c.bottom : c.right);
    if (l < h) draw(target.DataWithin(box(l, h)), l, h);
  }
  return true;
}

}  // namespace qor::drawing
