#include "display/dc.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "common/random.h"
#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/gdi_objects.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/surface.h"
#include "tests/display/display_test_util.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A memory context on a white bitmap.
class DcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 120, 80));
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 120, 80, kWhite);
  }
  int Count(const CRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) == c;
    return n;
  }

  CSafeDC dc;
  CBitmap bitmap;
};

TEST(SafeDcBezier, PointsForRectangles) {
  struct Case {
    CRect r;
    CPoint expected[13];
  } cases[] = {
      {{10, 10, 110, 60},
       {{10, 35},
        {10, 22},
        {33, 10},
        {60, 10},
        {87, 10},
        {110, 22},
        {110, 35},
        {110, 48},
        {87, 60},
        {60, 60},
        {33, 60},
        {10, 48},
        {10, 35}}},
      {{0, 0, 100, 100},
       {{0, 50},
        {0, 23},
        {23, 0},
        {50, 0},
        {77, 0},
        {100, 23},
        {100, 50},
        {100, 77},
        {77, 100},
        {50, 100},
        {23, 100},
        {0, 77},
        {0, 50}}},
      // Centres divide toward zero: (-21 + 20) / 2 = 0.
      {{-21, -10, 20, 11},
       {{-21, 0},
        {-21, -5},
        {-11, -10},
        {0, -10},
        {11, -10},
        {20, -5},
        {20, 0},
        {20, 5},
        {11, 11},
        {0, 11},
        {-11, 11},
        {-21, 5},
        {-21, 0}}},
      {{5, 5, 5, 5},
       {{5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5},
        {5, 5}}},
  };
  for (const Case& c : cases) {
    CPoint points[13];
    CSafeDC::GetEllipseBezier(c.r, points);
    for (int i = 0; i < 13; ++i) {
      EXPECT_EQ(points[i], c.expected[i]) << c.r.left << "," << c.r.top << " point " << i;
    }
  }
}

TEST_F(DcTest, EllipseBeyondTheCoordinateRangeIsStillDrawnAsAnOutline) {
  CPen pen(PS_SOLID, 1, kRed);
  CBrush brush(kBlue);
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  // Centre (60, 40), far wider than 16-bit coordinates reach.
  CRect huge{60 - 50000, 10, 60 + 50000, 70};
  CDC& plain = dc;
  EXPECT_FALSE(plain.CDC::Ellipse(huge.left, huge.top, huge.right, huge.bottom));
  EXPECT_EQ(Count({0, 0, 120, 80}, kRed), 0);
  EXPECT_TRUE(dc.Ellipse(huge));
  EXPECT_GT(Count({40, 8, 80, 13}, kRed), 10);   // the top of the outline
  EXPECT_EQ(Count({0, 20, 120, 60}, kBlue), 0);  // not filled
  // Through a CDC pointer the safe ellipse is still the one drawn.
  plain.Ellipse(huge.left, huge.top - 5, huge.right, huge.bottom - 5);
  EXPECT_GT(Count({40, 3, 80, 8}, kRed), 10);
}

TEST_F(DcTest, ReversedRectangleDrawsTheNormalisedEllipse) {
  CBrush brush(kBlue);
  dc.SelectObject(&brush);
  dc.Ellipse(10, 10, 60, 40);
  CSafeDC other;
  CBitmap otherBitmap;
  ASSERT_TRUE(other.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(otherBitmap.CreateCompatibleBitmap(&other, 120, 80));
  other.SelectObject(&otherBitmap);
  other.FillSolidRect(0, 0, 120, 80, kWhite);
  other.SelectObject(&brush);
  other.Ellipse(60, 40, 10, 10);
  int differ = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) differ += dc.GetPixel(x, y) != other.GetPixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(dc.GetPixel(35, 25), kBlue);
  EXPECT_EQ(dc.GetPixel(11, 11), kWhite);
}

TEST_F(DcTest, PensDrawSolidDottedAndWideLines) {
  CPen solid(PS_SOLID, 1, kRed), dotted(PS_DOT, 1, kRed), wide(PS_SOLID, 5, kRed);
  CPen* original = dc.SelectObject(&solid);
  dc.MoveTo(10, 10);
  dc.LineTo(110, 10);
  EXPECT_EQ(Count({10, 10, 110, 11}, kRed), 100);  // the last point is left out
  EXPECT_EQ(dc.GetPixel(110, 10), kWhite);
  dc.SelectObject(&dotted);
  dc.MoveTo(10, 20);
  dc.LineTo(110, 20);
  int dots = Count({10, 20, 110, 21}, kRed);
  EXPECT_GT(dots, 30);
  EXPECT_LT(dots, 70);
  dc.SelectObject(&wide);
  dc.MoveTo(10, 40);
  dc.LineTo(110, 40);
  EXPECT_EQ(dc.GetPixel(60, 38), kRed);
  EXPECT_EQ(dc.GetPixel(60, 42), kRed);
  EXPECT_EQ(dc.GetPixel(60, 45), kWhite);
  // Putting the first pen back draws black again.
  EXPECT_EQ(dc.SelectObject(original), &wide);
  dc.MoveTo(10, 60);
  dc.LineTo(20, 60);
  EXPECT_EQ(dc.GetPixel(15, 60), RGB(0, 0, 0));
}

// Lines drawn again and again (the context keeps their shapes) cover the
// very pixels the painter gives them: every width, length and direction,
// lines of no length, lines cut by the picture's edges and lines beyond it.
TEST(DcLines, RepeatedLinesMatchThePainterPixelForPixel) {
  // As large as a full view: shapes are kept from lines near the origin.
  constexpr int kW = 1920, kH = 1080;
  struct Line {
    int width, x1, y1, x2, y2;
    COLORREF colour;
  };
  std::vector<Line> lines;
  const COLORREF colours[] = {RGB(128, 0, 0), RGB(255, 255, 128), RGB(0, 0, 0), RGB(12, 200, 99)};
  // Directions with ties on the stroke's edges: along the axes, the diagonals
  // and 3-4-5 triangles; and none at all.
  const int steps[][2] = {{0, 0},   {17, 0},   {0, 23}, {-9, 0}, {0, -14}, {10, 10}, {-12, 12},
                          {30, 40}, {-40, 30}, {3, 4},  {4, -3}, {1, 0},   {0, 1},   {1, 1}};
  for (int width : {0, 1, 2, 3, 4, 5, 8}) {
    for (const auto& d : steps) {
      for (const CPoint at : {CPoint{150, 100}, CPoint{1850, 1000}, CPoint{960, 540}})
        lines.push_back({width, at.x, at.y, at.x + d[0], at.y + d[1], colours[width % 4]});
    }
  }
  qor::Random random(11);
  for (int i = 0; i < 3000; ++i) {
    const int x1 = random.Rand() % (kW + 40) - 20, y1 = random.Rand() % (kH + 40) - 20;
    const int reach = i % 3 == 0 ? 250 : 40;
    const int x2 = x1 + random.Rand() % (2 * reach + 1) - reach,
              y2 = y1 + random.Rand() % (2 * reach + 1) - reach;
    lines.push_back({int(random.Rand() % 5), x1, y1, x2, y2, colours[i % 4]});
  }
  // Seen once before: the context then draws each from its kept shape.
  CDC seen;
  CBitmap seenBitmap;
  ASSERT_TRUE(seen.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(seenBitmap.CreateCompatibleBitmap(&seen, kW, kH));
  seen.SelectObject(&seenBitmap);
  qor::testing::PictureContext picture(kW, kH);
  ASSERT_TRUE(picture.made);
  CDC& dc = picture.dc;
  QImage expected = qor::testing::LayPatternedGround(dc, kW, kH);
  for (int round = 0; round < 2; ++round) {
    for (const Line& l : lines) {
      CPen pen(PS_SOLID, l.width, l.colour);
      seen.SelectObject(&pen);
      seen.MoveTo(l.x1, l.y1);
      seen.LineTo(l.x2, l.y2);
    }
  }
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The context's background mode, opaque unless told otherwise.
    painter.setBackgroundMode(Qt::OpaqueMode);
    for (const Line& l : lines) {
      CPen pen(PS_SOLID, l.width, l.colour);
      dc.SelectObject(&pen);
      dc.MoveTo(l.x1, l.y1);
      dc.LineTo(l.x2, l.y2);
      painter.setPen(qor::testing::PainterPenOf(l.colour, l.width));
      painter.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
  }
  EXPECT_EQ(qor::testing::PixelsDiffering(dc, expected), 0);
}

// A line's first drawing (the painter's) and its later ones (from the kept
// shape) give the same pixels, over an opaque background and a transparent
// one, lines of no length among them. Each mode starts on a thread of its
// own, where no shape is kept yet.
TEST(DcLines, FirstAndLaterDrawingsOfALineAreTheSame) {
  constexpr int kW = 320, kH = 200;
  const int steps[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {7, 0}, {0, -9}, {5, 5}, {3, 4}, {-4, 3}};
  for (const int mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
    std::thread([&] {
      CDC dc;
      ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
      dc.SetBkMode(mode);
      dc.SetBkColor(RGB(255, 0, 255));
      CBitmap rounds[3];
      std::vector<COLORREF> drawn[3];
      for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(rounds[round].CreateCompatibleBitmap(&dc, kW, kH));
        dc.SelectObject(&rounds[round]);
        for (int y = 0; y < kH; ++y) {
          for (int x = 0; x < kW; ++x) dc.SetPixel(x, y, RGB(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
        }
        int at = 0;
        for (int width : {0, 1, 2, 3, 5}) {
          CPen pen(PS_SOLID, width, RGB(255, 255, 255));
          dc.SelectObject(&pen);
          for (const auto& d : steps) {
            const int x = 20 + (at % 14) * 20, y = 20 + (at / 14) * 40;
            ++at;
            dc.MoveTo(x, y);
            dc.LineTo(x + d[0], y + d[1]);
          }
        }
        for (int y = 0; y < kH; ++y) {
          for (int x = 0; x < kW; ++x) drawn[round].push_back(dc.GetPixel(x, y));
        }
      }
      int differ = 0;
      for (int round = 1; round < 3; ++round) {
        for (size_t i = 0; i < drawn[0].size(); ++i) differ += drawn[round][i] != drawn[0][i];
      }
      EXPECT_EQ(differ, 0);
    }).join();
  }
}

// A picture a context paints on between two stretched blits of it is
// stretched anew: the kept scaled copy of the first blit is not used for
// pixels the painter changed, nor for pixels the kept lines changed.
TEST(DcLines, PaintingOnAPictureRenewsItsKeptStretches) {
  CDC dc;
  CBitmap bitmap;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 30));
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 40, 30, kWhite);
  CPen wide(PS_SOLID, 3, kBlue), thin(PS_SOLID, 1, kRed);
  dc.SelectObject(&wide);
  dc.Ellipse(2, 2, 20, 20);  // the painter is on the picture from here on
  const qor::BitmapImage& picture = *bitmap.GetImage();
  qor::BitmapImage target(60, 45), fresh(60, 45);
  const CRect from{0, 0, 40, 30}, to{0, 0, 60, 45};
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    if (step == 2) dc.Ellipse(10, 5, 38, 28);
    if (step >= 3) {
      // Seen once, then drawn from the kept shape.
      dc.SelectObject(&thin);
      dc.MoveTo(2 + step, 21 + step);
      dc.LineTo(27 + step, 2 + step);
    }
    ASSERT_TRUE(qor::StretchPixels(picture, from, target, to, nullptr));
    // The same pixels in a picture of their own: never kept before.
    const qor::BitmapImage copy = picture;
    ASSERT_TRUE(qor::StretchPixels(copy, from, fresh, to, nullptr));
    EXPECT_EQ(std::memcmp(target.Data(), fresh.Data(), 60 * 45 * 4), 0);
  }
}

TEST_F(DcTest, BrushesFillSolidHatchedOrNothing) {
  CPen none(PS_NULL, 1, 0);
  dc.SelectObject(&none);
  CBrush solid(kBlue), hatched(HS_CROSS, kRed);
  CGdiObject* old = dc.SelectStockObject(HOLLOW_BRUSH);
  dc.Rectangle(0, 0, 30, 30);
  EXPECT_EQ(Count({0, 0, 30, 30}, kWhite), 900);
  dc.SelectObject(&solid);
  dc.Rectangle(0, 0, 30, 30);
  EXPECT_EQ(Count({0, 0, 30, 30}, kBlue), 900);
  EXPECT_EQ(dc.GetPixel(30, 30), kWhite);
  // Hatched, transparent background: the blue shows between the lines.
  dc.SelectObject(&hatched);
  dc.SetBkMode(TRANSPARENT);
  dc.Rectangle(0, 0, 30, 30);
  EXPECT_GT(Count({0, 0, 30, 30}, kRed), 50);
  EXPECT_GT(Count({0, 0, 30, 30}, kBlue), 400);
  // Opaque: the background colour fills between the lines.
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(kGrey);
  dc.Rectangle(40, 0, 70, 30);
  EXPECT_GT(Count({40, 0, 70, 30}, kGrey), 400);
  EXPECT_EQ(dc.SelectObject(old), &hatched);
}

TEST_F(DcTest, TextIsDrawnInItsColourAndMeasured) {
  qor::testing::EnsureGuiApp();
  CSize shortText = dc.GetTextExtent("A");
  CSize longText = dc.GetTextExtent("AAAA");
  EXPECT_GT(shortText.cx, 0);
  EXPECT_GT(shortText.cy, 0);
  EXPECT_GT(longText.cx, shortText.cx * 3);
  dc.SetTextColor(kRed);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(10, 10, "HELLO");
  CSize extent = dc.GetTextExtent("HELLO");
  CRect box{10, 10, 10 + extent.cx, 10 + extent.cy};
  EXPECT_GT(Count(box, kRed), 10);
  EXPECT_EQ(Count(box, kRed) + Count(box, kWhite), extent.cx * extent.cy);
  // Opaque background fills the text's box.
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(kGrey);
  dc.TextOut(10, 40, "HELLO");
  EXPECT_EQ(Count({10, 40, 10 + extent.cx, 40 + extent.cy}, kWhite), 0);
  // Centred alignment puts the middle at x.
  dc.SetTextAlign(TA_CENTER);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(100, 60, "I");
  EXPECT_GT(Count({95, 60, 105, 60 + extent.cy}, kRed), 3);
  bitmap.SavePng(qor::testing::OutputPath("dc_text.png"));
}

// Measures are kept by font and text: each font, asked again after others,
// measures as Qt's metrics of that font do, and a text drawn right and
// bottom aligned fills the box those metrics place before the point.
TEST_F(DcTest, TextMeasuresStayThoseOfEachFontAcrossFonts) {
  qor::testing::EnsureGuiApp();
  struct Case {
    int height;
    int weight;
    BYTE italic;
    BYTE underline;
  } cases[] = {{-13, FW_NORMAL, 0, 0}, {-13, FW_BOLD, 0, 0},   {-20, FW_NORMAL, 0, 0},
               {-13, FW_NORMAL, 1, 0}, {-13, FW_NORMAL, 0, 1}, {-9, FW_BOLD, 1, 0}};
  const char* texts[] = {"HELLO", "Hill 213", "\x80 \x93quoted\x94", ""};
  auto expected = [](const Case& c, const char* text) {
    QFont q(QStringLiteral("Arial"));
    q.setPixelSize(-c.height);
    q.setWeight(c.weight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    q.setItalic(c.italic != 0);
    q.setUnderline(c.underline != 0);
    q.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(q);
    QString shown;
    for (const char* p = text; *p; ++p) {
      const auto b = static_cast<unsigned char>(*p);
      shown.append(b == 0x80   ? QChar(0x20AC)
                   : b == 0x93 ? QChar(0x201C)
                   : b == 0x94 ? QChar(0x201D)
                               : QChar(b));
    }
    return CSize{fm.horizontalAdvance(shown), fm.height()};
  };
  // Twice round every font: the second round is answered from what the
  // first kept.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      CFont font;
      ASSERT_TRUE(
          font.CreateFont(c.height, 0, 0, 0, c.weight, c.italic, c.underline, 0, 0, 0, 0, 0, 0, "Arial"));
      CFont* old = dc.SelectObject(&font);
      for (const char* text : texts) {
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ", height " << c.height << ", weight " << c.weight << ", italic "
                     << int(c.italic) << ", underline " << int(c.underline) << ", text \"" << text << "\"");
        const CSize want = expected(c, text);
        const CSize got = dc.GetTextExtent(text);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
      }
      // Right and bottom aligned, the text ends at the point given.
      dc.FillSolidRect(0, 0, 120, 80, kWhite);
      dc.SetTextColor(kRed);
      dc.SetBkMode(OPAQUE);
      dc.SetBkColor(kGrey);
      dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
      dc.TextOut(100, 70, "HELLO");
      const CSize size = expected(c, "HELLO");
      const CRect box{100 - size.cx, 70 - size.cy, 100, 70};
      EXPECT_EQ(Count(box, kWhite), 0);
      EXPECT_GT(Count(box, kRed), 10);
      EXPECT_EQ(Count({0, 0, 120, 80}, kGrey), Count(box, kGrey));
      dc.SetTextAlign(TA_LEFT | TA_TOP);
      dc.SelectObject(old);
    }
  }
}

TEST_F(DcTest, ArcsPiesPolygonsAndRegions) {
  CPen none(PS_NULL, 1, 0);
  CBrush red(kRed), blue(kBlue);
  dc.SelectObject(&none);
  dc.SelectObject(&red);
  // From the right radial counter-clockwise to the top one: the top right quarter.
  dc.Pie(0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_EQ(dc.GetPixel(28, 12), kRed);
  EXPECT_EQ(dc.GetPixel(12, 28), kWhite);
  EXPECT_EQ(dc.GetPixel(12, 12), kWhite);
  CPoint triangle[] = {{50, 5}, {90, 5}, {50, 35}};
  dc.Polygon(triangle, 3);
  EXPECT_EQ(dc.GetPixel(55, 10), kRed);
  EXPECT_EQ(dc.GetPixel(85, 30), kWhite);
  CRgn poly, ellipse, both;
  CPoint square[] = {{0, 45}, {30, 45}, {30, 75}, {0, 75}};
  ASSERT_TRUE(poly.CreatePolygonRgn(square, 4, ALTERNATE));
  ASSERT_TRUE(ellipse.CreateEllipticRgn(40, 45, 100, 75));
  EXPECT_TRUE(dc.FillRgn(&poly, &blue));
  EXPECT_TRUE(dc.FillRgn(&ellipse, &blue));
  EXPECT_EQ(dc.GetPixel(15, 60), kBlue);
  EXPECT_EQ(dc.GetPixel(70, 60), kBlue);
  EXPECT_EQ(dc.GetPixel(41, 46), kWhite);  // corner of the ellipse's box
  EXPECT_TRUE(ellipse.PtInRegion(70, 60));
  EXPECT_FALSE(ellipse.PtInRegion(41, 46));
  EXPECT_NE(both.CombineRgn(&poly, &ellipse, RGN_OR), RGN_ERROR);
  EXPECT_TRUE(both.PtInRegion(5, 50));
  EXPECT_TRUE(both.PtInRegion(70, 60));
  EXPECT_FALSE(both.PtInRegion(35, 60));
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  dc.SelectObject(&pen);
  dc.Arc(60, 0, 100, 40, 60, 20, 100, 20);  // the lower half, left to right counter-clockwise
  EXPECT_EQ(Count({60, 30, 100, 40}, RGB(0, 0, 0)) > 5, true);
  bitmap.SavePng(qor::testing::OutputPath("dc_shapes.png"));
}

TEST_F(DcTest, PixelsAndBlitsBetweenContexts) {
  EXPECT_EQ(dc.SetPixel(3, 4, kRed), kRed);
  EXPECT_EQ(dc.GetPixel(3, 4), kRed);
  EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
  EXPECT_EQ(dc.GetPixel(120, 0), CLR_INVALID);
  EXPECT_EQ(dc.SetPixel(500, 0, kRed), CLR_INVALID);
  CScreen screen;
  ASSERT_TRUE(screen.Create(60, 40));
  CSafeDC* back = screen.GetBackBufferDC();
  // Stretched twice as large, each pixel a 2 x 2 block.
  EXPECT_TRUE(back->StretchBlt(0, 0, 20, 20, &dc, 0, 0, 10, 10, SRCCOPY));
  EXPECT_EQ(back->GetPixel(6, 8), kRed);
  EXPECT_EQ(back->GetPixel(7, 9), kRed);
  EXPECT_EQ(back->GetPixel(8, 8), kWhite);
  EXPECT_TRUE(back->BitBlt(-5, -5, 200, 200, &dc, 0, 0, SRCCOPY));  // clipped, no fault
  screen.ReleaseBackBufferDC();
}

}  // namespace
