/*
 * Draws sprites from a small two-frame sheet onto a 100 x 60 back buffer and compares rectangles,
 * pixels and hit tests with values worked out by hand. SetUp writes the sheet to disk, loads it,
 * makes magenta its colour key and fills the back buffer green, so a pixel that is still green was
 * not drawn. A sprite holds position, frame and scale, while ComputeRects leaves its result in the
 * sheet, where the next sprite using that sheet overwrites it.
 */
#include "display/sprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "tests/display/display_test_util.h"

namespace {

using qor::testing::TempDir;

// Occurs in neither frame, so it marks untouched pixels without doubt.
constexpr COLORREF kGreen = RGB(0, 200, 0);

// Frame 0 of the sheet: column x has red x * 30 + 15, with a magenta pixel at (3, 3).
COLORREF Frame0(int x, int y) { return (x == 3 && y == 3) ? kColorKeyMagenta : RGB(x * 30 + 15, 40, 40); }
// Blue encodes the position and differs for every x and y from 0 to 7: (3, 5) gives 100 + 30 + 5 =
// 135. A wrong source pixel therefore cannot pass for the right one.
COLORREF Frame1(int x, int y) { return RGB(20, 20, 100 + x * 10 + y); }

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Create(100, 60));
    // Two frames of 8 x 8 side by side.
    path = qor::testing::WriteImage(dir.path() / "marker.bmp", 16, 8,
                                    [](int x, int y) { return x < 8 ? Frame0(x, y) : Frame1(x - 8, y); });
    // The two numbers may be read as columns and rows or as a cell size. Here 2 and 1 are taken as
    // columns and rows, giving cells of 8 x 8 pixels.
    ASSERT_TRUE(sheet.LoadSheet(&screen, path.c_str(), 2, 1, 2));
    // The key is a pixel value of the surface and not a COLORREF, hence the conversion.
    sheet.SetColorKey(MatchSurfaceColor(&sheet, kColorKeyMagenta));
    screen.GetBackBuffer()->Fill(kGreen);
  }
  COLORREF At(int x, int y) { return screen.GetBackBuffer()->GetPixel(x, y); }

  qor::testing::FakeApp app;
  TempDir dir;
  CScreen screen;
  // Declared after screen, so it is destroyed before the screen it was loaded on.
  CSpriteSheet sheet;
  std::string path;
};

TEST_F(SpriteTest, RectanglesAreClippedToTheDisplay) {
  // The far edge comes from the unclipped position: at x = -3 it is -3 + 8 = 5, so six source
  // columns land on five pixels. In the last case the sprite would end at 50 + 16 = 66, which is 6
  // past the bottom; 6 / 2 = 3 source rows go and 5 remain.
  struct Case {
    int x, y, frame;
    float scale;
    CRect src, dest;
  } cases[] = {
      {10, 10, 0, 1.0f, {0, 0, 8, 8}, {10, 10, 18, 18}},
      {10, 10, 1, 2.0f, {8, 0, 16, 8}, {10, 10, 26, 26}},
      // Left of the screen: -3 / 1.0 rounds to -2, so the source moves by 2.
      {-3, 5, 0, 1.0f, {2, 0, 8, 8}, {0, 5, 5, 13}},
      // Above it at scale 2: -4 / 2 = -2 rounds to -1 (truncated toward zero).
      {5, -4, 0, 2.0f, {0, 1, 8, 8}, {5, 0, 21, 12}},
      // 10 pixels past the right edge at scale 2: the source loses 5.
      {94, 0, 0, 2.0f, {0, 0, 3, 8}, {94, 0, 100, 16}},
      {0, 50, 0, 2.0f, {0, 0, 8, 5}, {0, 50, 16, 60}},
  };
  for (const Case& c : cases) {
    CSprite sprite(&sheet);
    sprite.m_x = c.x;
    sprite.m_y = c.y;
    sprite.m_frame = c.frame;
    sprite.m_scale = c.scale;
    sprite.ComputeRects();
    EXPECT_EQ(sheet.m_srcRect, c.src) << c.x << "," << c.y << " s" << c.scale;
    EXPECT_EQ(sheet.m_destRect, c.dest) << c.x << "," << c.y << " s" << c.scale;
  }
}

TEST_F(SpriteTest, KeyedDrawLeavesTheTargetUnderMagenta) {
  // Frame and scale are left as constructed; the checks below rely on that meaning frame 0 at
  // scale 1.
  CSprite sprite(&sheet);
  sprite.m_x = 20;
  sprite.m_y = 10;
  ASSERT_EQ(sprite.Draw(screen.GetBackBuffer()), DD_OK);
  EXPECT_EQ(At(23, 13), kGreen);  // the magenta pixel
  EXPECT_EQ(At(20, 10), Frame0(0, 0));
  EXPECT_EQ(At(27, 17), Frame0(7, 7));
  EXPECT_EQ(At(28, 10), kGreen);
  // Partly off the screen on every side: only the visible part, no fault.
  for (int x : {-5, 95}) {
    for (int y : {-5, 55}) {
      sprite.m_x = x;
      sprite.m_y = y;
      sprite.Draw(screen.GetBackBuffer());
    }
  }
  // The last position is (95, 55), so the display's last pixel shows frame pixel (99 - 95, 59 -
  // 55) = (4, 4).
  EXPECT_EQ(At(99, 59), Frame0(4, 4));
  screen.GetBackBuffer()->SavePng(qor::testing::OutputPath("sprites_keyed.png"));
}

TEST_F(SpriteTest, StretchedBlitsPickTheNearestPixel) {
  // Enlarged 1.5 times (12 pixels from 8) and halved (4 from 8), each target
  // pixel shows the source pixel under its centre.
  for (float scale : {1.5f, 0.5f, 3.0f}) {
    // Without a fresh ground, the smaller picture at 0.5 would leave pixels of the 1.5 pass around
    // it.
    screen.GetBackBuffer()->Fill(kGreen);
    CSprite sprite(&sheet);
    sprite.m_frame = 1;
    sprite.m_x = 30;
    sprite.m_y = 20;
    sprite.m_scale = scale;
    sprite.Draw(screen.GetBackBuffer());
    const int size = static_cast<int>(8 * scale + 0.5f);
    for (int i = 0; i < size; ++i) {
      // Takes the centre of target pixel i back into the source. At size 4, i = 0 gives 0.5 * 8 /
      // 4 = 1, so halving shows source pixels 1, 3, 5 and 7.
      int sx = static_cast<int>(std::floor((i + 0.5) * 8 / size));
      EXPECT_EQ(At(30 + i, 20 + i), Frame1(sx, sx)) << scale << " " << i;
    }
    EXPECT_EQ(At(30 + size, 20), kGreen);
  }
}

TEST_F(SpriteTest, HitTestIsTrueOnDrawnPixelsAndFalseOnTheKey) {
  CSprite sprite(&sheet);
  sprite.m_x = 20;
  sprite.m_y = 10;
  // The answers fit rounding by adding 0.5 and truncating toward zero: an offset of -1 becomes
  // -0.5 and then 0, which is inside, while -2 becomes -1.5 and then -1, which is outside.
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {
      {20, 10, true},  {27, 17, true}, {23, 13, false},  // magenta
      {19, 10, true},                                    // one left: rounds to pixel 0
      {18, 10, false}, {20, 8, false}, {28, 10, false}, {20, 18, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sprite.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  sprite.m_scale = 2.0f;
  EXPECT_FALSE(sprite.HitTest(26, 16));  // frame pixel (3, 3)
  // (34 - 20) / 2 = 7 and (24 - 10) / 2 = 7, the last pixel of the frame.
  EXPECT_TRUE(sprite.HitTest(34, 24));
}

TEST_F(SpriteTest, DegenerateScalesDrawNothing) {
  // Zero, negative, a size that rounds to nothing, a size of 8e9 that no 32-bit integer holds, and
  // NaN, for which every ordered comparison is false.
  for (float scale : {0.0f, -1.0f, 1e-9f, 1e9f, std::nanf("")}) {
    CSprite sprite(&sheet);
    // Starting left of the screen brings in the clipping that divides by the scale.
    sprite.m_x = -20;
    sprite.m_scale = scale;
    sprite.Draw(screen.GetBackBuffer());
    EXPECT_FALSE(sprite.HitTest(0, 0)) << scale;
    CTileMap map(&sheet, &screen);
    map.m_scale = scale;
    map.DrawScaled(screen.GetBackBuffer(), false);
    map.SetScroll(5, 5);
  }
  for (int x = 0; x < 100; x += 7) EXPECT_EQ(At(x, x % 60), kGreen) << x;
}

TEST_F(SpriteTest, PlacesTheFrameCentredOnAMapPoint) {
  CTileMap map(&sheet, &screen);
  map.m_scale = 2.0f;
  map.m_baseScale = 0.5f;
  map.m_scrollX = 10;
  map.m_scrollY = 3;
  CSprite sprite(&sheet);
  int x = 25, y = 12;
  // x and y go in as a map point and come out as the screen position, which the sprite keeps as
  // well.
  sprite.PlaceAtMapPoint(&x, &y, &map);
  // 25 * 2 / 0.5 = 100, less half a frame (4), less the scroll at the zoom (20).
  EXPECT_EQ(x, 76);
  // 12 * 2 / 0.5 = 48, less half a frame (4), less the scroll of 3 at zoom 2 (6), gives 38.
  EXPECT_EQ(y, 48 - 4 - 6);
  EXPECT_EQ(sprite.m_x, 76);
  EXPECT_EQ(sprite.m_y, 38);
  sprite.m_scale = 1.5f;
  EXPECT_EQ(sprite.GetScaledWidth(), 12);
  EXPECT_EQ(sprite.GetScaledHeight(), 12);
}

TEST_F(SpriteTest, OwnedSheetsAreReleased) {
  auto owned = std::make_unique<CSpriteSheet>(&screen, path.c_str(), 2, 1, 2);
  CSprite sprite;
  // The sprite takes over the sheet through the moved pointer. A sheet passed by plain pointer, as
  // below, is only borrowed.
  sprite.SetOwnedSheet(std::move(owned));
  EXPECT_TRUE(sprite.OwnsSheet());
  sprite.ReleaseSheet();
  EXPECT_EQ(sprite.GetSheet(), nullptr);
  CSprite shared(&sheet);
  shared.ReleaseSheet();
  EXPECT_EQ(shared.GetSheet(), nullptr);
  // Releasing a borrowed sheet drops the sprite's pointer and leaves the sheet loaded.
  EXPECT_TRUE(sheet.HasImage());
}

TEST_F(SpriteTest, BadSheetsFailToLoadAndDrawNothing) {
  struct Case {
    const char* name;
    int a, b, count;
  } cases[] = {
      {"no columns", 0, 1, 1},
      {"no rows", 2, 0, 1},
      {"negative count", 2, 1, -1},
      // 2 x 1 frames, or 64 cells of 2 x 1 pixels: 65 fit neither reading.
      {"more cells than the sheet holds", 2, 1, 65},
      {"more columns than pixels", 17, 1, 1},
  };
  for (const Case& c : cases) {
    // A constructor returns no result, so failure shows as a sheet without an image and with a
    // cell width of 0.
    CSpriteSheet bad(&screen, path.c_str(), c.a, c.b, c.count);
    EXPECT_FALSE(bad.HasImage()) << c.name;
    EXPECT_EQ(bad.GetCellWidth(), 0) << c.name;
    CSprite sprite(&bad);
    EXPECT_NE(sprite.Draw(screen.GetBackBuffer()), DD_OK) << c.name;
    EXPECT_FALSE(sprite.HitTest(0, 0)) << c.name;
  }
  // The same object is used for two failed loads and then a good one, so a failure must not spoil
  // it for later use.
  CSpriteSheet missing;
  EXPECT_FALSE(missing.LoadSheet(&screen, (dir.path() / "none.bmp").string().c_str(), 1, 1, 1));
  EXPECT_FALSE(missing.LoadSheet(&screen, nullptr, 1, 1, 1));
  // A tile sheet of 8 x 8 tiles holds 2 tiles in this picture.
  EXPECT_TRUE(missing.LoadSheet(&screen, path.c_str(), 8, 8, 2));
}

TEST_F(SpriteTest, JpegAndGifSheetsLoad) {
  std::string jpeg = qor::testing::WriteImage(
      dir.path() / "sheet.jpg", 16, 8, [](int, int) { return RGB(0, 0, 255); }, "JPG");
  CSpriteSheet fromJpeg(&screen, jpeg.c_str(), 2, 1, 2);
  ASSERT_TRUE(fromJpeg.HasImage());
  EXPECT_EQ(fromJpeg.GetCellWidth(), 8);
  // JPEG is lossy, so blue is only required to be strong, not exactly 255.
  EXPECT_GT(GetBValue(fromJpeg.GetPixel(4, 4)), 200);
  // One red pixel.
  const std::vector<uint8_t> gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                    0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                    0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  qor::testing::WriteBytes(dir.path() / "dot.gif", gif);
  CSpriteSheet fromGif(&screen, (dir.path() / "dot.gif").string().c_str(), 1, 1, 1);
  ASSERT_TRUE(fromGif.HasImage());
  // GIF keeps its table colours exactly, so equality can be asked for.
  EXPECT_EQ(fromGif.GetPixel(0, 0), RGB(255, 0, 0));
}

TEST_F(SpriteTest, RelativeNamesAreFoundInTheCurrentFolderInAnyCase) {
  app.GetFolders().SetCurrent(dir.path());
  CSpriteSheet byName(&screen, "MARKER.BMP", 2, 1, 2);
  EXPECT_TRUE(byName.HasImage());
  // The name is kept as it was given, not in the spelling found on disk.
  EXPECT_EQ(byName.GetImageName(), "MARKER.BMP");
  // This names the parent of the current folder, where SetUp wrote no such file. The load must not
  // fall back on the file of that name in the current folder.
  CSpriteSheet outside(&screen, "../marker.bmp", 2, 1, 2);
  EXPECT_FALSE(outside.HasImage());
}

}  // namespace
