// A scaled tile map keeps its whole tiles scaled between passes: each pass
// draws what a map drawing them afresh draws, also after the sheet's pixels
// changed, keyed or not, at scales below and above one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/random.h"
#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "tests/display/display_test_util.h"

namespace {

constexpr int kTile = 20;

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
  for (int32_t& c : cells) c = 1 + random.Rand() % 11;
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
          for (int y = 0; y < pixels.Height(); y += 3) pixels.Row(y)[(y * 7) % pixels.Width()] ^= 0x00404040u;
        }
        kept.m_scale = scale;
        kept.SetScroll(pass * 13, pass * 7);
        CTileMap once(&sheet, &screen);
        ASSERT_TRUE(once.SetCells(40, 30, cells));
        once.m_scale = scale;
        once.SetScroll(pass * 13, pass * 7);
        target.Fill(RGB(1, 2, 3));
        fresh.Fill(RGB(1, 2, 3));
        kept.DrawScaled(&target, keyed);
        once.DrawScaled(&fresh, keyed);
        EXPECT_TRUE(SamePixels(target, fresh));
      }
    }
  }
}

// A copy of a sheet's cells and pixels in a picture of its own, never drawn
// before: what it draws comes from no kept piece.
class SheetCopy : public CSpriteSheet {
 public:
  SheetCopy(CScreen* screen, const CSpriteSheet& of) {
    Create(screen, of.GetWidth(), of.GetHeight());
    m_a = of.GetA();
    m_b = of.GetB();
    m_count = of.GetCount();
    const qor::BitmapImage& from = *of.GetImage();
    for (int y = 0; y < from.Height(); ++y)
      std::copy(from.Row(y), from.Row(y) + from.Width(), GetImage()->Row(y));
    SetColorKey(of.GetColorKey());
  }
};

// Whole frames as the map view draws them (tiles at 0.75 and other scales
// with cut edge tiles, then keyed sprites crossing every edge), drawn again
// and again from kept pieces, are the frames that sheets and a map never
// drawn before give, also after a context painted on the sheets.
TEST(TileMapKept, RepeatedFramesAsDrawnTheFirstTime) {
  qor::testing::FakeApp app;
  qor::testing::TempDir dir;
  CScreen screen;
  ASSERT_TRUE(screen.Create(310, 205));
  const std::string tilePath = qor::testing::WriteImage(
      dir.path() / "tiles.bmp", 4 * kTile, 3 * kTile,
      [](int x, int y) { return (x * y) % 11 == 0 ? RGB(255, 0, 255) : RGB(x * 3, y * 4, (x + y) & 0xFF); });
  constexpr int kFrame = 30;
  const std::string unitPath =
      qor::testing::WriteImage(dir.path() / "units.bmp", 4 * kFrame, 4 * kFrame, [](int x, int y) {
        const int fx = x % kFrame, fy = y % kFrame;
        return fx > 3 && fx < kFrame - 5 && fy > 6 && fy < kFrame - 2 ? RGB(40 + x, 80, 30 + y)
                                                                      : RGB(255, 0, 255);
      });
  CSpriteSheet tiles, units;
  ASSERT_TRUE(tiles.LoadSheet(&screen, tilePath.c_str(), kTile, kTile, 12));
  ASSERT_TRUE(units.LoadSheet(&screen, unitPath.c_str(), 4, 4, 16));
  for (CSpriteSheet* sheet : {&tiles, &units}) sheet->SetColorKey(MatchSurfaceColor(sheet, RGB(255, 0, 255)));
  qor::Random random(8);
  std::vector<int32_t> cells(40 * 30);
  for (int32_t& c : cells) c = 1 + random.Rand() % 11;
  struct Place {
    int x, y, frame;
  };
  std::vector<Place> places;
  for (int i = 0; i < 80; ++i)
    places.push_back({random.Rand() % 350 - 20, random.Rand() % 245 - 20, random.Rand() % 16});

  auto draw = [&](CSpriteSheet& unitSheet, CTileMap& map, CSurface& target, float scale, bool keyed) {
    map.m_scale = scale;
    map.SetScroll(13, 7);
    target.Fill(RGB(1, 2, 3));
    if (scale == 1.0f) {
      map.DrawUnscaled(&target, keyed);
    } else {
      map.DrawScaled(&target, keyed);
    }
    for (const Place& p : places) {
      CSprite sprite(&unitSheet);
      sprite.m_x = p.x;
      sprite.m_y = p.y;
      sprite.m_frame = p.frame;
      sprite.m_scale = scale;
      sprite.Draw(&target);
    }
  };
  CTileMap kept(&tiles, &screen);
  ASSERT_TRUE(kept.SetCells(40, 30, cells));
  CSurface target(&screen, 310, 205), fresh(&screen, 310, 205);
  std::vector<std::unique_ptr<CSpriteSheet>> copies;  // all alive: no picture reuses another's pixels
  for (float scale : {0.75f, 1.0f, 0.5f, 1.25f}) {
    for (bool keyed : {false, true}) {
      for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << " keyed " << keyed << " frame " << frame);
        if (frame == 3) {
          // The painter changes both sheets under their kept pieces.
          for (CSpriteSheet* sheet : {&tiles, &units}) {
            CSafeDC* dc = sheet->GetDC();
            ASSERT_NE(dc, nullptr);
            dc->Ellipse(5 + frame, 3, 50, 41);
            sheet->ReleaseDC();
          }
        }
        draw(units, kept, target, scale, keyed);
        copies.push_back(std::make_unique<SheetCopy>(&screen, tiles));
        CSpriteSheet& tileCopy = *copies.back();
        copies.push_back(std::make_unique<SheetCopy>(&screen, units));
        CSpriteSheet& unitCopy = *copies.back();
        CTileMap once(&tileCopy, &screen);
        ASSERT_TRUE(once.SetCells(40, 30, cells));
        draw(unitCopy, once, fresh, scale, keyed);
        EXPECT_TRUE(SamePixels(target, fresh));
      }
    }
  }
}

}  // namespace
