// Thin solid polylines, which the context writes itself: a segment covers
// the same pixels relative to its ends wherever it lies, whatever the
// picture's edge or a clip cuts off, one pixel a step along its longer axis
// and none at its end. Wider pens stay the painter's.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/random.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/draw_clip.h"
#include "display/gdi_objects.h"
#include "tests/display/display_test_util.h"

namespace {

constexpr int kW = 320, kH = 240;
constexpr COLORREF kInk = RGB(200, 30, 90);

// A picture cleared to black with the polyline drawn on it in the ink,
// through (dx, dy) added to every point, under the clip if one is given.
struct Drawn {
  qor::testing::PictureContext picture{kW, kH};
  Drawn(const std::vector<CPoint>& points, int dx, int dy, const std::vector<CRect>* clip = nullptr,
        int width = 1) {
    CDC& dc = picture.dc;
    CBrush black(RGB(0, 0, 0));
    dc.FillRect(CRect{0, 0, kW, kH}, &black);
    std::vector<CPoint> moved;
    for (CPoint p : points) moved.push_back({p.x + dx, p.y + dy});
    std::unique_ptr<qor::ScopedDrawClip> scoped;
    if (clip != nullptr) scoped = std::make_unique<qor::ScopedDrawClip>(dc.GetTargetImage(), *clip);
    CPen pen(PS_SOLID, width, kInk);
    CPen* old = dc.SelectObject(&pen);
    dc.Polyline(moved);
    dc.SelectObject(old);
  }
  bool Inked(int x, int y) {
    return x >= 0 && y >= 0 && x < kW && y < kH && picture.dc.GetPixel(x, y) == kInk;
  }
};

// Polylines with ends inside, around and far off the picture.
std::vector<std::vector<CPoint>> Polylines() {
  qor::Random random(41);
  auto pick = [&](int lo, int hi) { return lo + int(random.Rand() % unsigned(hi - lo + 1)); };
  std::vector<std::vector<CPoint>> lines;
  for (int i = 0; i < 40; ++i) {
    std::vector<CPoint> points;
    const int n = pick(2, 12);
    for (int k = 0; k < n; ++k) {
      if (i % 5 == 4 && k == 0) {
        points.push_back({pick(-200000, 200000), pick(-200000, 200000)});  // far off
      } else {
        points.push_back({pick(-60, kW + 60), pick(-60, kH + 60)});
      }
    }
    points.push_back(points.front());  // closed, as an outline
    lines.push_back(points);
  }
  return lines;
}

TEST(DcPolylines, ThinSegmentsKeepTheirPixelsWhereverTheyAreCut) {
  const std::vector<CRect> strips = {
      {0, 0, 90, kH}, {90, 0, kW, 40}, {150, 120, 151, 200}, {200, 60, 260, 61}};
  for (const auto& line : Polylines()) {
    Drawn whole(line, 0, 0);
    ASSERT_TRUE(whole.picture.made);
    // Under a clip of strips: the very pixels inside them, none outside.
    Drawn clipped(line, 0, 0, &strips);
    int differ = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool inside = std::any_of(strips.begin(), strips.end(), [&](const CRect& r) {
          return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
        differ += clipped.Inked(x, y) != (inside && whole.Inked(x, y));
      }
    }
    EXPECT_EQ(differ, 0) << "clipped, " << line.size() << " points from " << line[0].x << ", " << line[0].y;
    // Moved: the same pixels moved, where both pictures hold them.
    for (const CPoint shift : {CPoint{37, -23}, CPoint{-150, 90}, CPoint{1, 1}}) {
      Drawn moved(line, shift.x, shift.y);
      differ = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const int sx = x - shift.x, sy = y - shift.y;
          if (sx >= 0 && sy >= 0 && sx < kW && sy < kH) differ += moved.Inked(x, y) != whole.Inked(sx, sy);
        }
      }
      EXPECT_EQ(differ, 0) << "moved by " << shift.x << ", " << shift.y;
    }
  }
}

TEST(DcPolylines, ThinSegmentStepsOnePixelAlongItsLongerAxisAndLeavesItsEnd) {
  struct Segment {
    int x1, y1, x2, y2;
  };
  const Segment segments[] = {{10, 10, 60, 25},   {60, 25, 10, 10},   {100, 200, 90, 20}, {5, 5, 45, 45},
                              {200, 30, 140, 31}, {30, 100, 30, 150}, {-40, -10, 40, 30}};
  for (const Segment& s : segments) {
    Drawn drawn({{s.x1, s.y1}, {s.x2, s.y2}}, 0, 0);
    const int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    int inked = 0, inPicture = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (!drawn.Inked(x, y)) continue;
        ++inked;
        // Within half a pixel of the line across its longer axis.
        const double t = std::abs(dx) >= std::abs(dy) ? double(x - s.x1) / dx : double(y - s.y1) / dy;
        const double off = std::abs(dx) >= std::abs(dy) ? y - (s.y1 + t * dy) : x - (s.x1 + t * dx);
        EXPECT_LE(std::abs(off), 0.5 + 1e-9) << x << ", " << y;
        EXPECT_TRUE(t >= 0.0 && t < 1.0) << x << ", " << y;
      }
    }
    for (int i = 0; i < steps; ++i) {
      const int a = std::abs(dx) >= std::abs(dy) ? s.x1 + (dx > 0 ? i : -i) : s.y1 + (dy > 0 ? i : -i);
      const bool alongX = std::abs(dx) >= std::abs(dy);
      if (a >= 0 && a < (alongX ? kW : kH)) ++inPicture;
    }
    EXPECT_EQ(inked, inPicture) << s.x1 << ", " << s.y1 << " to " << s.x2 << ", " << s.y2;
    EXPECT_EQ(drawn.Inked(s.x1, s.y1), s.x1 >= 0 && s.y1 >= 0);
    EXPECT_FALSE(drawn.Inked(s.x2, s.y2));
  }
}

TEST(DcPolylines, WidePolylinesStayThePainters) {
  const std::vector<CPoint> points = {{20, 30}, {200, 60}, {150, 210}, {-30, 100}, {20, 30}};
  Drawn drawn(points, 0, 0, nullptr, 3);
  QImage expected(kW, kH, QImage::Format_RGB32);
  expected.fill(Qt::black);
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(qor::testing::PainterPenOf(kInk, 3));
    QPolygon poly;
    for (CPoint p : points) poly << QPoint(p.x, p.y);
    painter.drawPolyline(poly);
  }
  EXPECT_EQ(qor::testing::PixelsDiffering(drawn.picture.dc, expected), 0);
}

}  // namespace
