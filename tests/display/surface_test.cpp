/*
 * Checks blits, colour keys, drawing contexts and error reports of surfaces against a 40 x 30
 * display. The blit tests fill a source with one colour and the back buffer with another, blit,
 * and read single pixels on either side of the expected edges. BltTo also writes the rectangles it
 * settled on into the source surface, so a test sets them anew before blitting again. The names of
 * DirectDraw result codes are tested apart, without a screen.
 */
#include "display/surface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/testing/fake_app.h"
#include "display/safe_dc.h"
#include "display/screen.h"

namespace {

// As a COLORREF this is 0x0000FF and as a pixel value 0xFF0000, the reverse of blue, so confusing
// the two forms shows.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen.Create(40, 30)); }
  qor::testing::FakeApp app;
  CScreen screen;
};

TEST_F(SurfaceTest, BlankSurfaceIsCutToTheDisplayWidth) {
  // Only the width is cut, from 100 to 40. The height stays 70 although the display is 30 high.
  CSurface wide(&screen, 100, 70);
  EXPECT_EQ(wide.GetWidth(), 40);
  EXPECT_EQ(wide.GetHeight(), 70);
  EXPECT_EQ(wide.m_srcRect, (CRect{0, 0, 40, 70}));
  EXPECT_EQ(wide.GetColorKey(), 0u);
  EXPECT_EQ(screen.GetMaxSurfaceWidth(), 40);
}

TEST_F(SurfaceTest, BltToLosesTheLastColumnAndRowOfARectangleEndingAtTheEdge) {
  CSurface src(&screen, 10, 10);
  src.Fill(kRed);
  CSurface* back = screen.GetBackBuffer();
  back->Fill(kBlue);
  src.m_srcRect = CRect{0, 0, 10, 10};
  src.m_destRect = CRect{5, 5, 15, 15};
  // Source right and bottom become 9: nine pixels stretched onto ten.
  ASSERT_EQ(src.BltTo(back), DD_OK);
  EXPECT_EQ(src.m_srcRect, (CRect{0, 0, 9, 9}));
  EXPECT_EQ(back->GetPixel(14, 14), kRed);
  EXPECT_EQ(back->GetPixel(15, 15), kBlue);
  // The destination is clamped to the display.
  src.m_srcRect = CRect{-4, -4, 5, 5};
  src.m_destRect = CRect{-10, 20, 80, 90};
  ASSERT_EQ(src.BltTo(back), DD_OK);
  EXPECT_EQ(src.m_srcRect, (CRect{0, 0, 5, 5}));
  // Left is raised from -10 to 0, while right and bottom are cut to 39 and 29, one less than the
  // display's width and height.
  EXPECT_EQ(src.m_destRect, (CRect{0, 20, 39, 29}));
}

TEST_F(SurfaceTest, KeyedClippedBlitStaysInsideTheClip) {
  CSurface src(&screen, 8, 8);
  src.Fill(kRed);
  src.SetColorKey(MatchSurfaceColor(&src, kColorKeyMagenta));
  CSurface* back = screen.GetBackBuffer();
  back->Fill(kBlue);
  // The surface placed at (8, 8) reaches to 15 and so overlaps the clip on all sides. Right and
  // bottom are exclusive: 13 is drawn, 14 is not.
  CRect clip{10, 10, 14, 14};
  src.BltFastKeyedClipped(8, 8, back, &clip);
  EXPECT_EQ(back->GetPixel(9, 9), kBlue);
  EXPECT_EQ(back->GetPixel(10, 10), kRed);
  EXPECT_EQ(back->GetPixel(13, 13), kRed);
  EXPECT_EQ(back->GetPixel(14, 14), kBlue);
  EXPECT_EQ(src.m_srcRect, (CRect{0, 0, 8, 8}));  // the surface's own rectangle is kept
}

TEST_F(SurfaceTest, ScaledKeyedBlitScalesTheFarEdgesOnly) {
  CSurface src(&screen, 4, 4);
  src.Fill(kRed);
  src.SetColorKey(MatchSurfaceColor(&src, kColorKeyMagenta));
  CSurface* back = screen.GetBackBuffer();
  back->Fill(kBlue);
  ASSERT_EQ(src.BltScaledKeyedAt(2, 3, 2.0f, back), DD_OK);
  // The near corner stays at (2, 3), and the far edges are (2 + 4) * 2 = 12 and (3 + 4) * 2 = 14.
  // The 4 x 4 source therefore covers 10 x 11 pixels, not 8 x 8.
  EXPECT_EQ(src.m_destRect, (CRect{2, 3, 12, 14}));
  EXPECT_EQ(back->GetPixel(2, 3), kRed);
  EXPECT_EQ(back->GetPixel(11, 13), kRed);
  EXPECT_EQ(back->GetPixel(12, 13), kBlue);
  EXPECT_EQ(back->GetPixel(1, 3), kBlue);
  // Scales whose edges no integer holds draw nothing.
  back->Fill(kBlue);
  // 1e30 is beyond any integer coordinate, and NaN fails every ordered comparison, so a check has
  // to be written to reject it.
  for (float scale : {0.0f, -2.0f, 1e30f, std::nanf("")}) {
    EXPECT_NE(src.BltScaledKeyedAt(2, 3, scale, back), DD_OK) << scale;
  }
  EXPECT_EQ(back->GetPixel(2, 3), kBlue);
}

TEST_F(SurfaceTest, MirrorsInPlace) {
  // Unequal sides and a single marked corner tell the two mirrors apart: the red pixel goes from
  // (0, 0) to (2, 0) and then to (2, 1).
  CSurface s(&screen, 3, 2);
  CSafeDC* dc = s.GetDC();
  dc->SetPixel(0, 0, kRed);
  s.ReleaseDC();
  s.MirrorLeftRight();
  EXPECT_EQ(s.GetPixel(2, 0), kRed);
  s.MirrorUpDown();
  EXPECT_EQ(s.GetPixel(2, 1), kRed);
  EXPECT_EQ(s.GetPixel(0, 0), RGB(0, 0, 0));
}

TEST_F(SurfaceTest, RectangleIsOnScreenWhenOneCoordinateIsInRange) {
  // The bottom edge of 20 lies within 0 to 30, and that is enough, although the rectangle is
  // wholly left of the display. A true answer therefore does not promise an overlap.
  EXPECT_TRUE(screen.IsRectOnScreen(-50, -50, -10, 20));
  EXPECT_TRUE(screen.IsRectOnScreen(40, -5, 60, -1));  // left on the edge, bounds inclusive
  EXPECT_FALSE(screen.IsRectOnScreen(-50, -50, -10, -5));
  EXPECT_FALSE(screen.IsRectOnScreen(41, 31, 60, 60));
}

TEST_F(SurfaceTest, MatchSurfaceColorGivesThePixelValue) {
  CSurface* back = screen.GetBackBuffer();
  // Magenta reads the same in both byte orders, so this line alone could not show whether the
  // conversion takes place.
  EXPECT_EQ(MatchSurfaceColor(back, kColorKeyMagenta), 0xFF00FFu);
  // Red and blue differ: the pixel value, not the colour's own bytes.
  EXPECT_EQ(MatchSurfaceColor(back, RGB(165, 165, 115)), 0xA5A573u);
  // CLR_INVALID is handed back unchanged instead of being converted to a pixel value.
  EXPECT_EQ(MatchSurfaceColor(back, CLR_INVALID), CLR_INVALID);
}

TEST_F(SurfaceTest, BackBufferContextIsSharedWhileTakenAndPresentShowsTheFrame) {
  CSafeDC* dc = screen.GetBackBufferDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(screen.GetBackBufferDC(), dc);
  CPen pen(PS_SOLID, 1, kRed);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(0, 5);
  dc->LineTo(40, 5);
  // The pen is a local object, so the former one is selected back before it goes.
  dc->SelectObject(old);
  // The context was taken twice above and is given back twice.
  screen.ReleaseBackBufferDC();
  screen.ReleaseBackBufferDC();
  int presented = 0;
  uint32_t seen = 0;
  screen.SetPresentHook([&](const qor::PixelView& frame) {
    ++presented;
    seen = frame.At(20, 5);
  });
  EXPECT_EQ(screen.Present(), DD_OK);
  EXPECT_EQ(presented, 1);
  // The mask drops the top byte, which holds no colour.
  EXPECT_EQ(seen & 0xFFFFFF, 0xFF0000u);
  // A surface blitted to the window shows itself, not the back buffer.
  CSurface other(&screen, 40, 30);
  other.Fill(kBlue);
  // The hook set for Present is called here too, which is why the count goes on to 2.
  EXPECT_EQ(other.BltToWindow(nullptr), DD_OK);
  EXPECT_EQ(presented, 2);
  EXPECT_EQ(seen & 0xFFFFFF, 0x0000FFu);
}

TEST_F(SurfaceTest, EachTakingOfTheContextStartsFromANewContextsState) {
  CSurface* back = screen.GetBackBuffer();
  {
    // Left selected on release, then gone.
    CPen pen(PS_SOLID, 3, kRed);
    CBrush brush(kRed);
    CSafeDC* dc = back->GetDC();
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    dc->SetTextColor(kRed);
    dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(7, 7);
    back->ReleaseDC();
  }
  // The pen and brush no longer exist at this point, so a context that still pointed to them would
  // draw with destroyed objects.
  CSafeDC* dc = back->GetDC();
  EXPECT_EQ(dc->GetCurrentPen(), CGdiObject::GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc->GetCurrentBrush(), CGdiObject::GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(dc->GetTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(dc->GetBkMode(), OPAQUE);
  EXPECT_EQ(dc->GetCurrentPosition(), (CPoint{0, 0}));
  back->Fill(kBlue);
  dc->MoveTo(0, 10);
  dc->LineTo(20, 10);
  EXPECT_EQ(back->GetPixel(5, 10), RGB(0, 0, 0));
  EXPECT_EQ(back->GetPixel(5, 11), kBlue);  // one pixel wide, not the gone pen's three
  back->ReleaseDC();
}

TEST_F(SurfaceTest, ASurfaceThatCannotBeMadeIsReportedAndEndsTheProgram) {
  CSurface tooTall;
  // 1 << 20 is 1048576 rows. The height is what fails, since a width of 10 fits the display.
  EXPECT_FALSE(tooTall.Create(&screen, 10, 1 << 20));
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "DirectDraw Error DDERR_OUTOFMEMORY");
  EXPECT_EQ(app.messages[0].caption, "Error");
  EXPECT_EQ(app.quitRequests, 1);
  CScreen empty;
  EXPECT_FALSE(empty.Create(0, 10));
  EXPECT_EQ(app.messages.back().text, "DirectDraw Error DDERR_INVALIDPARAMS");
  // After a failed Create there is no back buffer to draw on, and the caller gets null.
  EXPECT_EQ(empty.GetBackBufferDC(), nullptr);
  EXPECT_EQ(std::string(DirectDrawErrorName(12345)), "Unknown Error");
}

TEST(DirectDrawErrorNames, EveryCodeHasItsName) {
  // Builds a DirectDraw result from its code number: dd(5) is 0x88760005. The first two cases are
  // general COM results outside this range and are written in full.
  auto dd = [](unsigned code) { return static_cast<HRESULT>(0x88760000u + code); };
  const struct {
    HRESULT code;
    const char* name;
  } cases[] = {
      {static_cast<HRESULT>(0x80004001u), "DDERR_UNSUPPORTED"},
      {static_cast<HRESULT>(0x800401F0u), "DDERR_NOTINITIALIZED"},
      {dd(5), "DDERR_ALREADYINITIALIZED"},
      {dd(255), "DDERR_NOTFOUND"},
      {dd(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
      {dd(435), "DDERR_CANTLOCKSURFACE"},
      {dd(540), "DDERR_WASSTILLDRAWING"},
      {dd(561), "DDERR_INVALIDDIRECTDRAWGUID"},
      {dd(592), "DDERR_INVALIDSURFACETYPE"},
      {dd(620), "DDERR_DCALREADYCREATED"},
      {dd(680), "DDERR_NOTPAGELOCKED"},
      {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
      {dd(1), "Unknown Error"},
  };
  // EXPECT_STREQ compares the text; EXPECT_EQ would compare the two pointers.
  for (const auto& c : cases) EXPECT_STREQ(DirectDrawErrorName(c.code), c.name);
}

}  // namespace
