// A scaled tile map keeps its whole tiles scaled between passes: each pass
// draws what a map drawing them afresh draws, also after the sheet's pixels
// changed, keyed or not, at scales below and above one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/random.h"
#include "common/testing/fake_app.h"
#include "game/display/bitmap_image.h"
#include "game/display/screen.h"
#include "game/display/sprite_sheet.h"
#include "game/display/surface.h"
#include "game/display/tile_map.h"
#include "tests/game/display/display_test_util.h"

namespace {

// At the scales used, 0.5, 0.75 and 1.5, a tile comes out 10, 15 and 30 pixels wide, so the scaled
// sizes are whole numbers.
constexpr int kTile = 20;

// The loops follow the size of a, so b must be at least as large.
bool SamePixels(const CSurface& a, const CSurface& b) {
  const qor::BitmapImage& x = *a.GetImage();
  const qor::BitmapImage& y = *b.GetImage();
  for (int r = 0; r < x.Height(); ++r) {
    for (int c = 0; c < x.Width(); ++c) {
      if (x.Row(r)[c] != y.Row(r)[c]) return false;
    }
  }
  return true;
}

TEST(TileMapKept, EveryPassAsDrawnAfresh) {
  qor::testing::FakeApp app;
  qor::testing::TempDir dir;
  CScreen screen;
  ASSERT_TRUE(screen.Create(310, 205));
  const std::string path = qor::testing::WriteImage(
      dir.path() / "tiles.bmp", 4 * kTile, 3 * kTile,
      [](int x, int y) { return (x + y) % 7 == 0 ? RGB(255, 0, 255) : RGB(x * 3, y * 4, (x * y) & 0xFF); });
  CSpriteSheet sheet;
  ASSERT_TRUE(sheet.LoadSheet(&screen, path.c_str(), kTile, kTile, 12));
  sheet.SetColorKey(MatchSurfaceColor(&sheet, RGB(255, 0, 255)));
  qor::Random random(3);
  std::vector<int32_t> cells(40 * 30);
  // The values run from 1 to 11, all below the sheet's 12 tiles, and the fixed seed gives the same
  // map on every run.
  for (int32_t& c : cells) c = 1 + random.Rand() % 11;
  // This map lives through all 24 passes, while its rival is built anew in each one.
  CTileMap kept(&sheet, &screen);
  ASSERT_TRUE(kept.SetCells(40, 30, cells));
  CSurface fresh(&screen, 310, 205);
  CSurface target(&screen, 310, 205);
  for (float scale : {0.75f, 0.5f, 1.5f}) {
    for (bool keyed : {false, true}) {
      for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << " keyed " << keyed << " pass " << pass);
        if (pass == 2) {
          // The sheet's pixels change under the kept tiles.
          qor::BitmapImage& pixels = *sheet.GetImage();
          // Flips one pixel in every third row. With a sheet 80 wide, row 3 changes column 21 and
          // row 12 column 84 % 80 = 4.
          for (int y = 0; y < pixels.Height(); y += 3) pixels.Row(y)[(y * 7) % pixels.Width()] ^= 0x00404040u;
        }
        kept.m_scale = scale;
        // The scroll grows with the pass, up to 39 and 21, so the tiles cut by the edges differ
        // from pass to pass.
        kept.SetScroll(pass * 13, pass * 7);
        CTileMap once(&sheet, &screen);
        ASSERT_TRUE(once.SetCells(40, 30, cells));
        once.m_scale = scale;
        once.SetScroll(pass * 13, pass * 7);
        // Both targets start from the same colour, so pixels left undrawn by the key compare
        // equal.
        target.Fill(RGB(1, 2, 3));
        fresh.Fill(RGB(1, 2, 3));
        kept.DrawScaled(&target, keyed);
        once.DrawScaled(&fresh, keyed);
        EXPECT_TRUE(SamePixels(target, fresh));
      }
    }
  }
}

}  // namespace
