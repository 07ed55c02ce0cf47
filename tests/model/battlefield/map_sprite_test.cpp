// An ellipse pair drawn from its kept pixels writes exactly what the
// painter writes: for rings of several sizes and pens, at positions across
// a picture and over each of its edges, on a patterned background; inside
// a path bracket it joins the path.
#include "model/battlefield/map_sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/gdi_objects.h"

namespace {

constexpr int kW = 96;
constexpr int kH = 72;

// A memory context on a patterned picture.
struct Canvas {
  CBitmap bitmap;
  CDC dc;
  Canvas() {
    bitmap.CreateCompatibleBitmap(nullptr, kW, kH);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    qor::BitmapImage& image = *bitmap.GetImage();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) image.Row(y)[x] = 0xFF000000u | uint32_t(x * 2654435761u ^ y * 40503u);
  }
  std::vector<uint32_t> Pixels() {
    const qor::BitmapImage& image = *bitmap.GetImage();
    return {image.Data(), image.Data() + size_t(kW) * kH};
  }
};

// The pair drawn shape by shape with the painter.
void PaintPair(CDC& dc, CPen* heavy, CPen* light, int left, int top, int right, int bottom) {
  dc.SelectStockObject(HOLLOW_BRUSH);
  for (CPen* pen : {heavy, light}) {
    if (!pen) continue;
    dc.SelectObject(pen);
    dc.Ellipse(left, top, right, bottom);
  }
}

TEST(EllipsePair, KeptPixelsMatchThePainterEverywhere) {
  CPen heavyRed(PS_SOLID, 3, RGB(128, 0, 0)), lightRed(PS_SOLID, 1, RGB(255, 0, 0));
  CPen wide(PS_SOLID, 5, RGB(0, 90, 0)), thin(PS_SOLID, 0, RGB(0, 255, 0));
  CPen dashed(PS_DASH, 1, RGB(0, 0, 255));
  struct Case {
    int w, h;
    CPen* heavy;
    CPen* light;
  };
  const Case cases[] = {{10, 10, &heavyRed, &lightRed}, {7, 13, &wide, &thin},
                        {31, 22, &heavyRed, nullptr},   {1, 9, &thin, &lightRed},
                        {12, 12, &dashed, &thin},       {64, 40, &wide, &lightRed}};
  for (const Case& c : cases) {
    for (int y = -c.h - 20; y < kH + 20; y += 5) {
      for (int x = -c.w - 20; x < kW + 20; x += 7) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " at " << x << ", " << y);
        Canvas kept, painted;
        const std::vector<uint32_t> before = kept.Pixels();
        qor::DrawEllipsePair(&kept.dc, c.heavy, c.light, x, y, x + c.w, y + c.h);
        PaintPair(painted.dc, c.heavy, c.light, x, y, x + c.w, y + c.h);
        kept.dc.DeleteDC();
        painted.dc.DeleteDC();
        ASSERT_EQ(kept.Pixels(), painted.Pixels());
        if (x >= 0 && y >= 0 && x + c.w <= kW && y + c.h <= kH) {
          ASSERT_NE(kept.Pixels(), before) << "the ring was drawn";
        }
      }
    }
  }
}

TEST(EllipsePair, InsideAPathBracketTheRingJoinsThePath) {
  CPen heavy(PS_SOLID, 3, RGB(128, 0, 0)), light(PS_SOLID, 1, RGB(255, 0, 0));
  Canvas canvas;
  const std::vector<uint32_t> before = canvas.Pixels();
  ASSERT_TRUE(canvas.dc.BeginPath());
  EXPECT_TRUE(canvas.dc.IsPathOpen());
  qor::DrawEllipsePair(&canvas.dc, &heavy, &light, 20, 20, 30, 30);
  ASSERT_TRUE(canvas.dc.EndPath());
  EXPECT_FALSE(canvas.dc.IsPathOpen());
  EXPECT_EQ(canvas.Pixels(), before) << "nothing drawn until the path is";
  canvas.dc.SelectObject(&light);
  ASSERT_TRUE(canvas.dc.StrokePath());
  canvas.dc.DeleteDC();
  EXPECT_NE(canvas.Pixels(), before);
}

}  // namespace
