// Thin solid and dotted lines along a row or a column, which the context
// draws its own way, cover the very pixels the painter gives them: forward,
// back, from a pixel before the picture to its far edge and beyond, over
// either background, under a clip of strips or none.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "common/random.h"
#include "display/dc.h"
#include "display/draw_clip.h"
#include "display/gdi_objects.h"
#include "tests/display/display_test_util.h"

namespace {

constexpr int kW = 640, kH = 480;

struct Clip {
  std::vector<CRect> strips;  // none: not clipped
};

const std::vector<Clip>& Clips() {
  static const std::vector<Clip> clips = {
      {{}},
      {{{0, 0, 90, kH}, {90, 0, kW, 40}, {300, 200, 301, 260}, {kW - 1, 0, kW, kH}}},
      {{{0, kH - 60, kW, kH}, {kW - 70, 0, kW, kH - 60}, {200, 100, 260, 101}}},
  };
  return clips;
}

// Draws through the context and with the painter over the same patterned
// ground, under each clip; the pixels that differ.
template <class Draw, class Paint>
void ExpectSameAsPainter(const Draw& draw, const Paint& paint) {
  for (const Clip& clip : Clips()) {
    qor::testing::PictureContext picture(kW, kH);
    ASSERT_TRUE(picture.made);
    CDC& dc = picture.dc;
    QImage expected = qor::testing::LayPatternedGround(dc, kW, kH);
    {
      std::unique_ptr<qor::ScopedDrawClip> scoped;
      if (!clip.strips.empty())
        scoped = std::make_unique<qor::ScopedDrawClip>(dc.GetTargetImage(), clip.strips);
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing, false);
      if (!clip.strips.empty()) painter.setClipRegion(qor::testing::RegionOf(clip.strips));
      draw(dc);
      paint(painter);
    }
    EXPECT_EQ(qor::testing::PixelsDiffering(dc, expected), 0) << clip.strips.size() << " strips";
  }
}

TEST(DcLines, RowAndColumnLinesMatchThePainter) {
  struct Line {
    int x1, y1, x2, y2, style, width;
    bool opaque;
    COLORREF colour, back;
  };
  std::vector<Line> lines;
  qor::Random random(29);
  auto pick = [&](int lo, int hi) { return lo + int(random.Rand() % unsigned(hi - lo + 1)); };
  const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 30, 90)};
  // The grid's lines (from a pixel before the view to its far edge), then
  // lines every way with ends around both edges.
  for (int x = 3; x < kW; x += 97) lines.push_back({x, -1, x, kH, PS_DOT, 1, false, colours[0], colours[1]});
  for (int y = 5; y < kH; y += 89) lines.push_back({0, y, kW, y, PS_DOT, 1, false, colours[0], colours[1]});
  for (int i = 0; i < 600; ++i) {
    const bool vertical = i % 2 == 0;
    const int size = vertical ? kH : kW;
    const int across = pick(-2, (vertical ? kW : kH) + 1);
    const int a = pick(-3, size + 3), b = pick(-3, size + 3);
    Line l{across,
           a,
           across,
           b,
           i % 3 == 0 ? PS_SOLID : PS_DOT,
           i % 4 == 0 ? 0 : 1,
           i % 5 == 0,
           colours[i % 3],
           colours[(i + 1) % 3]};
    if (!vertical) l = {a, across, b, across, l.style, l.width, l.opaque, l.colour, l.back};
    lines.push_back(l);
  }
  ExpectSameAsPainter(
      [&](CDC& dc) {
        for (const Line& l : lines) {
          CPen pen(l.style, l.width, l.colour);
          CPen* old = dc.SelectObject(&pen);
          dc.SetBkMode(l.opaque ? OPAQUE : TRANSPARENT);
          dc.SetBkColor(l.back);
          dc.MoveTo(l.x1, l.y1);
          dc.LineTo(l.x2, l.y2);
          dc.SelectObject(old);
        }
      },
      [&](QPainter& painter) {
        for (const Line& l : lines) {
          QPen pen = qor::testing::PainterPenOf(l.colour, l.width);
          if (l.style == PS_DOT) pen.setDashPattern({1, 1});
          painter.setPen(pen);
          painter.setBackgroundMode(l.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
          painter.setBackground(QBrush(QColor(GetRValue(l.back), GetGValue(l.back), GetBValue(l.back))));
          painter.drawLine(l.x1, l.y1, l.x2, l.y2);
        }
      });
}

}  // namespace
