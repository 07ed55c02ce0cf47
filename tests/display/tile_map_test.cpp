/*
 * Draws small maps into a screen's back buffer and compares single pixels with colours worked out
 * from tile number and position, so that a wrong cell, offset or scale shows as a wrong colour.
 * The fixture writes and loads the sheet; a test then calls Prepare, which builds screen and map
 * and paints the background, before it scrolls, scales and draws. Scroll limits, the record of
 * written pixels and the map's file format are checked through the same map class. Scale has to be
 * set before the scroll position, since the limit of the scroll depends on it.
 */
#include "display/tile_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "tests/display/display_test_util.h"

namespace {

using qor::testing::TempDir;

constexpr int kTile = 32;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBackground = RGB(0, 200, 0);

// Tile n's pixel (x, y): every tile and every pixel of it tells itself apart.
COLORREF TilePixel(int n, int x, int y) { return RGB(10 + n * 20, x * 7 + 1, y * 7 + 1); }

// Builds a map file by hand: width and height as 32-bit integers, then 32-bit cells. The size is
// not checked against the number of cells, so a caller can make headers that disagree with the
// data. An empty list skips the last copy, as its data pointer may be null.
std::vector<uint8_t> MapBytes(int32_t w, int32_t h, const std::vector<int32_t>& cells) {
  std::vector<uint8_t> bytes(8 + cells.size() * 4);
  std::memcpy(bytes.data(), &w, 4);
  std::memcpy(bytes.data() + 4, &h, 4);
  if (!cells.empty()) std::memcpy(bytes.data() + 8, cells.data(), cells.size() * 4);
  return bytes;
}

// The map is given the addresses of the sheet and the screen. It is declared last and therefore
// destroyed first, while both still exist; keep that order when adding members.
class TileMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A sheet of 8 tiles in 4 columns and 2 rows.
    sheetPath = qor::testing::WriteImage(dir.path() / "tiles.bmp", 4 * kTile, 2 * kTile, [](int x, int y) {
      // Tiles are numbered along the rows: sheet pixel (40, 33) gives 1 * 4 + 1 = tile 5, at its
      // own pixel (8, 1).
      return TilePixel((y / kTile) * 4 + x / kTile, x % kTile, y % kTile);
    });
    ASSERT_TRUE(sheet.LoadSheet(&screen, sheetPath.c_str(), kTile, kTile, 8));
  }

  // Makes the screen and a new map, so calling it again within a test drops the earlier scale and
  // scroll. The background goes in last, over a back buffer that exists by then, and lets a test
  // tell a pixel left alone from one painted black. A failed ASSERT here leaves this helper, not
  // the calling test.
  void Prepare(int screenW, int screenH, int w, int h, const std::vector<int32_t>& cells) {
    ASSERT_TRUE(screen.Create(screenW, screenH));
    map = std::make_unique<CTileMap>(&sheet, &screen);
    ASSERT_TRUE(map->SetCells(w, h, cells));
    screen.GetBackBuffer()->Fill(kBackground);
  }

  COLORREF At(int x, int y) { return screen.GetBackBuffer()->GetPixel(x, y); }

  qor::testing::FakeApp app;
  TempDir dir;
  CScreen screen;
  CSpriteSheet sheet;
  std::string sheetPath;
  std::unique_ptr<CTileMap> map;
};

TEST_F(TileMapTest, UnscaledDrawShowsTilesLeavesEmptyCellsAndBlacksTheRest) {
  Prepare(160, 100, 3, 2, {5, 0, -99, 7, 7, 1});
  map->DrawUnscaled(screen.GetBackBuffer(), false);
  struct Case {
    // Cells run row by row, so the map covers 96 x 64 pixels of the 160 x 100 screen. Cell 0 keeps
    // the green background, -99 paints black, and so does the area right of and below the map.
    int x, y;
    COLORREF expected;
  } cases[] = {
      {0, 0, TilePixel(5, 0, 0)},
      {31, 31, TilePixel(5, 31, 31)},
      {32, 0, kBackground},
      {63, 31, kBackground},
      {64, 0, kBlack},
      {95, 31, kBlack},
      {0, 32, TilePixel(7, 0, 0)},
      {40, 40, TilePixel(7, 8, 8)},
      {64, 32, TilePixel(1, 0, 0)},
      {95, 63, TilePixel(1, 31, 31)},
      {96, 0, kBlack},
      {159, 99, kBlack},
      {10, 64, kBlack},
      {120, 50, kBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y), c.expected) << c.x << "," << c.y;
  screen.GetBackBuffer()->SavePng(qor::testing::OutputPath("tile_map_unscaled.png"));
}

TEST_F(TileMapTest, ScrolledFirstColumnShowsTheRightPartOfItsTiles) {
  Prepare(100, 64, 6, 2, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3});
  // 40 = 32 + 8, so the view starts at pixel 8 of column 1 and shows 32 - 8 = 24 pixels of it. The
  // map is 192 pixels wide, which leaves the request below the clamp; the ASSERT after it makes
  // sure of that before pixels are compared.
  map->SetScroll(40, 0);
  ASSERT_EQ(map->m_scrollX, 40);
  map->DrawUnscaled(screen.GetBackBuffer(), false);
  // 24 pixels of map column 1 from its pixel 8, then column 2 whole.
  EXPECT_EQ(At(0, 0), TilePixel(1, 8, 0));
  EXPECT_EQ(At(23, 5), TilePixel(1, 31, 5));
  EXPECT_EQ(At(24, 5), TilePixel(2, 0, 5));
  EXPECT_EQ(At(99, 40), TilePixel(2, 11, 8));  // map pixel (139, 40): row 1, column 4
}

TEST_F(TileMapTest, ScrollIsClampedToTheMap) {
  struct Case {
    int mapCellsAcross, screenW;
    float scale;
    int askX, expectX;
  } cases[] = {
      {3, 160, 1.0f, 1000, 0},                                   // map smaller than the screen
      {50, 800, 1.0f, 5000, 1199},                               // 2000 pixels on 800: 2000 - 801
      {50, 800, 1.0f, -30, 0},     {50, 800, 2.0f, 5000, 1599},  // 2000 - (400 + 1)
      {50, 800, 1.0f, 700, 700},
  };
  // The limit is the map's width less the visible map pixels and one more, and never below zero: 3
  // cells are 120 pixels, 120 - 161 is negative, so the scroll stays 0. The map is one 40-pixel
  // row under a 100-pixel screen, so the 1000 asked for vertically also ends at 0.
  for (const Case& c : cases) {
    // 40-pixel tiles make 50 cells 2000 pixels.
    CSpriteSheet wide;
    std::string path =
        qor::testing::WriteImage(dir.path() / "wide.bmp", 80, 40, [](int, int) { return kBlack; });
    ASSERT_TRUE(wide.LoadSheet(&screen, path.c_str(), 40, 40, 2));
    ASSERT_TRUE(screen.Create(c.screenW, 100));
    CTileMap m(&wide, &screen);
    ASSERT_TRUE(m.SetCells(c.mapCellsAcross, 1, std::vector<int32_t>(c.mapCellsAcross, 1)));
    // Set before the scroll: at scale 1 a request for 5000 would stop at 1199 instead of 1599.
    m.m_scale = c.scale;
    m.SetScroll(c.askX, 1000);
    EXPECT_EQ(m.m_scrollX, c.expectX) << c.mapCellsAcross << " " << c.scale << " " << c.askX;
    EXPECT_EQ(m.m_scrollY, 0);
  }
}

TEST_F(TileMapTest, BelowScaleOneTheCellIsLookedUpOnePixelFurther) {
  Prepare(64, 32, 10, 1, {2, 3, 4, 5, 6, 7, 1, 2, 3, 4});
  map->m_scale = 0.5f;
  map->SetScroll(31, 0);
  map->DrawScaled(screen.GetBackBuffer(), false);
  // Map pixel 31 belongs to column 0, but the lookup at 32 finds column 1's
  // tile (3), drawn from its pixel 31.
  EXPECT_EQ(At(0, 0), TilePixel(3, 31, 0));
}

TEST_F(TileMapTest, ScaledDrawPicksNearestPixels) {
  Prepare(128, 64, 2, 1, {1, 2});
  map->m_scale = 2.0f;
  map->DrawScaled(screen.GetBackBuffer(), false);
  // Two screen pixels share one tile pixel: x = 10 and 11 both show tile pixel 5, and y = 4 shows
  // pixel 2.
  for (int x : {0, 1, 10, 11}) EXPECT_EQ(At(x, 4), TilePixel(1, x / 2, 2)) << x;
  EXPECT_EQ(At(64, 0), TilePixel(2, 0, 0));
  // Pieces are drawn one pixel wider and taller so that they overlap, and the
  // source is cut by the rounded overhang at the screen's edges: the last
  // screen pixel shows tile pixel 30.
  EXPECT_EQ(At(127, 63), TilePixel(2, 30, 30));
  screen.GetBackBuffer()->SavePng(qor::testing::OutputPath("tile_map_scale2.png"));
}

TEST_F(TileMapTest, KeyedDrawLaysOneSheetOverAnother) {
  Prepare(64, 32, 2, 1, {1, 2});
  map->DrawUnscaled(screen.GetBackBuffer(), false);
  // The overlay: one tile, magenta on its left half.
  CSpriteSheet overlay;
  std::string path = qor::testing::WriteImage(dir.path() / "overlay.bmp", 2 * kTile, kTile, [](int x, int) {
    return x % kTile < 16 ? kColorKeyMagenta : RGB(255, 255, 0);
  });
  ASSERT_TRUE(overlay.LoadSheet(&screen, path.c_str(), kTile, kTile, 2));
  overlay.SetColorKey(MatchSurfaceColor(&overlay, kColorKeyMagenta));
  // The map object is reused with new cells and another sheet, without clearing the back buffer,
  // so the first drawing shows through wherever the second leaves pixels alone. That happens in
  // two ways: cell 0 is empty, and in cell 1 screen x = 40 is tile pixel 8, in the magenta half,
  // while x = 50 is pixel 18, in the yellow one.
  ASSERT_TRUE(map->SetCells(2, 1, {0, 1}));
  map->SetTileSheet(&overlay);
  map->DrawUnscaled(screen.GetBackBuffer(), true);
  EXPECT_EQ(At(5, 5), TilePixel(1, 5, 5));   // cell 0: the first picture shows
  EXPECT_EQ(At(40, 5), TilePixel(2, 8, 5));  // magenta: not drawn
  EXPECT_EQ(At(50, 5), RGB(255, 255, 0));    // drawn
}

TEST_F(TileMapTest, ScrollLeftOfTheMapAndFreedCellsDrawBlack) {
  Prepare(96, 32, 3, 1, {1, 2, 3});
  // ScrollByX can leave the map where SetScroll would stop at 0; the 40 screen columns before the
  // map's first pixel must then be painted black.
  map->ScrollByX(-40);  // not clamped
  map->DrawUnscaled(screen.GetBackBuffer(), false);
  EXPECT_EQ(At(0, 0), kBlack);
  EXPECT_EQ(At(39, 0), kBlack);
  EXPECT_EQ(At(40, 0), TilePixel(1, 0, 0));
  // Without cells both drawing calls must still run and cover what the tiles left behind; pixel
  // (50, 10) showed a tile before.
  map->FreeCells();
  map->DrawUnscaled(screen.GetBackBuffer(), false);
  map->m_scale = 0.7f;
  map->DrawScaled(screen.GetBackBuffer(), false);
  EXPECT_EQ(At(50, 10), kBlack);
}

TEST_F(TileMapTest, PixelsNotedAsWrittenAreWrittenAtEveryScaleAndScroll) {
  // Cells of every kind: tiles, empty, black, past the sheet, negative.
  std::vector<int32_t> whole(13 * 9), mixed(13 * 9);
  // One cell in four of the mixed map takes the next entry of the list: i = 8 gives 8 / 4 % 6 = 2,
  // the black cell, and i = 12 gives 9, beyond the sheet's tiles 0 to 7.
  for (size_t i = 0; i < whole.size(); ++i) {
    whole[i] = static_cast<int32_t>(1 + i % 7);
    const int32_t kinds[] = {whole[i], CTileMap::kEmptyCell, CTileMap::kBlackCell, 9, -5, whole[i]};
    mixed[i] = i % 4 == 0 ? kinds[i / 4 % 6] : whole[i];
  }
  constexpr uint32_t kMark = 0x00000000u;  // no tile or fill gives it
  const int w = 333, h = 217;
  for (const auto* cells : {&whole, &mixed}) {
    for (float scale : {0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 4.0f, 8.0f}) {
      for (const auto& [sx, sy] :
           std::vector<std::pair<int, int>>{{0, 0}, {5, 3}, {37, 61}, {1 << 20, 1 << 20}}) {
        Prepare(w, h, 13, 9, *cells);
        map->m_scale = scale;
        map->SetScroll(sx, sy);
        if (sx == 5) map->ScrollByX(-9);  // left of the map
        qor::BitmapImage& image = *screen.GetBackBuffer()->GetImage();
        // The marks replace the background before the record is attached, so this fill cannot
        // count as a write of the map.
        qor::FillPixels(image, CRect{0, 0, w, h}, kMark);
        qor::WrittenPixels written;
        written.Reset(w, h);
        map->NoteWrittenIn(&written);
        if (scale == 1.0f) {
          map->DrawUnscaled(screen.GetBackBuffer(), false);
        } else {
          map->DrawScaled(screen.GetBackBuffer(), false);
        }
        int wrong = 0, unmarked = 0;
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            // The check goes one way: a noted pixel that still holds the mark is an error, while a
            // written pixel that was not noted is allowed. Noting too little costs work, noting
            // too much would leave stale pixels.
            wrong += written.Noted(x, y) && image.Row(y)[x] == kMark;
            unmarked += image.Row(y)[x] != kMark;
          }
        }
        const std::string what = std::string(cells == &whole ? "whole" : "mixed") + " at scale " +
                                 std::to_string(scale) + ", scroll " + std::to_string(sx);
        EXPECT_EQ(wrong, 0) << what;
        // A map drawn whole, and inside the view, is noted whole.
        if (cells == &whole && sx != 5 && scale >= 0.75f) {
          EXPECT_TRUE(written.All()) << what;
        }
        if (written.All()) {
          EXPECT_EQ(unmarked, w * h) << what;
        }
        // The keyed pass notes nothing.
        written.Reset(w, h);
        if (scale == 1.0f) {
          map->DrawUnscaled(screen.GetBackBuffer(), true);
        } else {
          map->DrawScaled(screen.GetBackBuffer(), true);
        }
        EXPECT_FALSE(written.Noted(w / 2, h / 2)) << what;
        // The record is local to this loop body, so the map has to let go of it before it
        // disappears.
        map->NoteWrittenIn(nullptr);
      }
    }
  }
}

TEST_F(TileMapTest, MapFileRoundTripsAndBadFilesFailKeepingTheCells) {
  Prepare(64, 64, 2, 2, {1, 2, 3, 4});
  std::string good = (dir.path() / "good.map").string();
  ASSERT_TRUE(map->WriteFile(good.c_str()));
  CTileMap read(&sheet, &screen);
  ASSERT_TRUE(read.ReadFile(good.c_str()));
  EXPECT_EQ(read.m_cells, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(read.m_pixelWidth, 64);
  EXPECT_EQ(read.GetCell(1, 1), 4);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"zero width", MapBytes(0, 2, {})},
      {"negative height", MapBytes(2, -1, {1, 2})},
      {"more cells promised than held", MapBytes(3, 3, {1, 2, 3, 4})},
      {"cells left over", MapBytes(1, 1, {1, 2})},
      {"huge size", MapBytes(0x7FFFFFFF, 0x7FFFFFFF, {1})},
      {"header cut short", {1, 0, 0, 0, 1}},
      {"empty", {}},
  };
  // The same map object reads each bad file, and its cells are compared after each one, so a
  // reader that stores the size or cells before it has checked them fails here. For example, a 3 x
  // 3 header needs 8 + 36 = 44 bytes and gets 24, and 1 x 1 needs 12 and gets 16.
  for (const Case& c : cases) {
    std::filesystem::path p = dir.path() / "bad.map";
    qor::testing::WriteBytes(p, c.bytes);
    EXPECT_FALSE(read.ReadFile(p.string().c_str())) << c.name;
    EXPECT_EQ(read.m_cells, (std::vector<int32_t>{1, 2, 3, 4})) << c.name;
  }
  EXPECT_FALSE(read.ReadFile(nullptr));
  EXPECT_FALSE(read.ReadFile((dir.path() / "missing.map").string().c_str()));
}

}  // namespace
