// Ellipses and rectangles drawn again and again (the context keeps their
// shapes as runs of pixels) cover the very pixels the painter gives them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <vector>

#include "common/random.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "tests/display/display_test_util.h"

namespace {

struct Shape {
  int left, top, width, height, penWidth;  // penWidth -1: no pen
  bool filled, opaque;
  COLORREF pen, brush;
  bool rectangle = false;
};

// The painter's drawing of the shape with the context's pen and brush: a
// rectangle filled inside and outlined on its edge pixels.
void PaintPlainly(QPainter& painter, const Shape& e) {
  if (e.penWidth < 0) {
    painter.setPen(Qt::NoPen);
  } else {
    painter.setPen(qor::testing::PainterPenOf(e.pen, e.penWidth));
  }
  painter.setBrush(e.filled ? QBrush(QColor(GetRValue(e.brush), GetGValue(e.brush), GetBValue(e.brush)))
                            : QBrush(Qt::NoBrush));
  painter.setBackgroundMode(e.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  const QRect box(e.left, e.top, e.width, e.height);
  if (!e.rectangle) {
    painter.drawEllipse(box.adjusted(0, 0, -1, -1));
    return;
  }
  if (e.filled) painter.fillRect(box, painter.brush());
  painter.setBrush(Qt::NoBrush);
  if (e.penWidth >= 0) painter.drawRect(box.adjusted(0, 0, -1, -1));
}

void DrawThrough(CDC& dc, const Shape& e) {
  CPen pen(e.penWidth < 0 ? PS_NULL : PS_SOLID, std::max(0, e.penWidth), e.pen);
  CBrush brush(e.brush);
  if (!e.filled) brush.CreateStockObject(NULL_BRUSH);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.SetBkMode(e.opaque ? OPAQUE : TRANSPARENT);
  if (e.rectangle) {
    dc.Rectangle(e.left, e.top, e.left + e.width, e.top + e.height);
  } else {
    dc.Ellipse(e.left, e.top, e.left + e.width, e.top + e.height);
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

TEST(DcEllipses, RepeatedEllipsesAndRectanglesMatchThePainterPixelForPixel) {
  constexpr int kW = 1920, kH = 1080;
  const COLORREF colours[] = {RGB(128, 0, 0), RGB(255, 255, 128), RGB(0, 0, 0), RGB(12, 200, 99)};
  std::vector<Shape> ellipses;
  // Round and flat, odd and even sizes, tiny ones; every pen and brush mix,
  // near the picture's corners, its middle and cut by its edges.
  const int sizes[][2] = {{2, 2}, {3, 3}, {4, 7}, {9, 9}, {10, 10}, {17, 6}, {24, 24}, {31, 45}, {120, 80}};
  int k = 0;
  for (int penWidth : {-1, 0, 1, 2, 3, 5}) {
    for (bool filled : {true, false}) {
      for (const auto& s : sizes) {
        for (const CPoint at :
             {CPoint{20, 20}, CPoint{1850, 1000}, CPoint{961, 540}, CPoint{-5, 300}, CPoint{1910, 1075}}) {
          ++k;
          ellipses.push_back(
              {at.x, at.y, s[0], s[1], penWidth, filled, k % 3 != 0, colours[k % 4], colours[(k + 1) % 4]});
        }
      }
    }
  }
  qor::Random random(5);
  for (int i = 0; i < 2000; ++i) {
    const int w = int(random.Rand() % 60) + 2, h = int(random.Rand() % 60) + 2;
    ellipses.push_back({int(random.Rand() % (kW + 40)) - 20, int(random.Rand() % (kH + 40)) - 20, w, h,
                        int(random.Rand() % 5) - 1, random.Rand() % 2 == 0, random.Rand() % 2 == 0,
                        colours[i % 4], colours[(i + 2) % 4]});
  }
  // The same boxes as rectangles.
  for (size_t i = 0, n = ellipses.size(); i < n; ++i) {
    ellipses.push_back(ellipses[i]);
    ellipses.back().rectangle = true;
  }
  // Seen twice before: the context then draws each from its kept shape.
  CDC seen;
  CBitmap seenBitmap;
  ASSERT_TRUE(seen.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(seenBitmap.CreateCompatibleBitmap(&seen, kW, kH));
  seen.SelectObject(&seenBitmap);
  for (int round = 0; round < 2; ++round) {
    for (const Shape& e : ellipses) DrawThrough(seen, e);
  }
  qor::testing::PictureContext picture(kW, kH);
  ASSERT_TRUE(picture.made);
  CDC& dc = picture.dc;
  QImage expected = qor::testing::LayPatternedGround(dc, kW, kH);
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Shape& e : ellipses) {
      DrawThrough(dc, e);
      PaintPlainly(painter, e);
    }
  }
  EXPECT_EQ(qor::testing::PixelsDiffering(dc, expected), 0);
}

}  // namespace
