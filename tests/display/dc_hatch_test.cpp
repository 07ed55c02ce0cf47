// Hatched fills of regions (the context writes the pattern's pixels itself)
// cover the very pixels the painter's own pattern fill gives: every hatch,
// both background modes, any pattern origin, shapes cut by the picture's
// edges or by a clip of strips, and shapes taller than one pass of the
// context's mask.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "common/random.h"
#include "display/dc.h"
#include "display/draw_clip.h"
#include "display/gdi_objects.h"
#include "tests/display/display_test_util.h"

namespace {

constexpr int kW = 1920, kH = 1080;

struct HatchedFill {
  std::vector<CPoint> points;
  int fillMode;    // ALTERNATE or WINDING
  bool cutToView;  // combined with the picture's rectangle, as the map's areas are
  int hatch;
  COLORREF colour;
  bool opaque;
  COLORREF back;
  bool selected;  // PaintRgn with the brush selected, else FillRgn
};

struct Setting {
  CPoint origin;
  std::vector<CRect> strips;  // none: not clipped
  std::vector<HatchedFill> fills;
};

QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void DrawThrough(CDC& dc, const HatchedFill& f) {
  CRgn polygon, view, region;
  ASSERT_TRUE(polygon.CreatePolygonRgn(f.points.data(), int(f.points.size()), f.fillMode));
  const CRgn* used = &polygon;
  if (f.cutToView) {
    view.CreateRectRgn(0, 0, kW, kH);
    region.CombineRgn(&polygon, &view, RGN_AND);
    used = &region;
  }
  CBrush brush(f.hatch, f.colour);
  dc.SetBkMode(f.opaque ? OPAQUE : TRANSPARENT);
  dc.SetBkColor(f.back);
  if (f.selected) {
    CBrush* old = dc.SelectObject(&brush);
    EXPECT_TRUE(dc.PaintRgn(used));
    dc.SelectObject(old);
  } else {
    EXPECT_TRUE(dc.FillRgn(used, &brush));
  }
}

// The painter's own hatched fill of the same shape.
void PaintPlainly(QPainter& painter, const HatchedFill& f) {
  static const Qt::BrushStyle kStyles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                           Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  QPolygonF polygon;
  for (const CPoint& p : f.points) polygon << QPointF(p.x + 0.5, p.y + 0.5);
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  path.setFillRule(f.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  if (f.cutToView) {
    QPainterPath view;
    view.addRect(QRectF(0, 0, kW, kH));
    path = path.intersected(view);
  }
  painter.setBackgroundMode(f.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter.setBackground(QBrush(Colour(f.back)));
  painter.fillPath(path, QBrush(Colour(f.colour), kStyles[f.hatch]));
}

TEST(DcHatchedFills, MatchThePainterPixelForPixel) {
  qor::Random random(83);
  auto pick = [&](int lo, int hi) { return lo + int(random.Rand() % unsigned(hi - lo + 1)); };
  const COLORREF colours[] = {RGB(0, 128, 0), RGB(255, 255, 128), RGB(0, 0, 0), RGB(12, 200, 99)};
  auto fill = [&](std::vector<CPoint> points, int k) {
    return HatchedFill{std::move(points), k % 2 ? WINDING : ALTERNATE, k % 3 != 0, k % 6, colours[k % 4],
                       k % 5 == 0,        colours[(k + 1) % 4],        k % 4 < 2};
  };
  std::vector<HatchedFill> fixed;
  int k = 0;
  // Taller than a pass of the mask, over the edges, a star crossing itself,
  // a thin sliver and a rectangle, in every hatch and both modes.
  const std::vector<std::vector<CPoint>> shapes = {
      {{100, 20}, {1800, 60}, {1700, 1060}, {60, 900}},
      {{-300, 500}, {900, -200}, {2300, 600}, {1000, 1400}},
      {{960, 100}, {1100, 900}, {500, 350}, {1400, 350}, {820, 900}},
      {{10, 10}, {1900, 1070}, {1901, 1068}},
      {{300, 300}, {700, 300}, {700, 600}, {300, 600}},
      {{5, 5}, {9, 5}, {7, 9}},
  };
  for (const auto& shape : shapes) {
    for (int i = 0; i < 12; ++i) fixed.push_back(fill(shape, k++));
  }
  std::vector<HatchedFill> scattered;
  for (int i = 0; i < 150; ++i) {
    std::vector<CPoint> points;
    const int cx = pick(-100, kW + 100), cy = pick(-100, kH + 100), r = pick(2, 400);
    for (int n = pick(3, 12); n > 0; --n) points.push_back({cx + pick(-r, r), cy + pick(-r, r)});
    scattered.push_back(fill(points, pick(0, 1000)));
  }
  const std::vector<Setting> settings = {
      {{0, 0}, {}, fixed},
      {{5, 3}, {}, scattered},
      {{7, 6}, {{0, 0, 150, kH}, {150, 0, kW, 90}, {1900, 400, kW, 401}}, fixed},
      {{2, 1}, {{0, kH - 100, kW, kH}, {kW - 33, 0, kW, kH - 100}}, scattered},
  };
  for (const Setting& setting : settings) {
    qor::testing::PictureContext picture(kW, kH);
    ASSERT_TRUE(picture.made);
    CDC& dc = picture.dc;
    QImage expected = qor::testing::LayPatternedGround(dc, kW, kH);
    {
      const qor::ScopedPatternOrigin origin(dc.GetTargetImage(), setting.origin);
      std::unique_ptr<qor::ScopedDrawClip> clip;
      if (!setting.strips.empty())
        clip = std::make_unique<qor::ScopedDrawClip>(dc.GetTargetImage(), setting.strips);
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setBrushOrigin(setting.origin.x, setting.origin.y);
      if (!setting.strips.empty()) painter.setClipRegion(qor::testing::RegionOf(setting.strips));
      for (const HatchedFill& f : setting.fills) {
        DrawThrough(dc, f);
        PaintPlainly(painter, f);
      }
    }
    EXPECT_EQ(qor::testing::PixelsDiffering(dc, expected), 0)
        << "origin " << setting.origin.x << ", " << setting.origin.y << ", " << setting.strips.size()
        << " strips";
  }
}

}  // namespace
