// DX Convert's cutting of a picture: the tile-size search, the sheet with
// its black slot, the tile map, and the converted map as the game shows it.
#include "model/battlefield/dx_convert_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "model/battlefield/game_map.h"

namespace qor::testing {
namespace {

TEST(TileLayoutSearch, TheFirstFittingWidthHeightAndRowCount) {
  struct Case {
    int width, height;
    int tileWidth, tileHeight, perRow, sheetRows;
  };
  const Case cases[] = {
      {1280, 1000, 640, 500, 1, 5},  // the worked example
      {641, 10, 1, 10, 1, 642},      // a prime width over 640: one pixel wide
      {20, 32500, 20, 500, 2, 33},   // one tile a row would be too tall: two a row
      {1200, 300, 600, 300, 1, 3},  {7, 3, 7, 3, 1, 2},
  };
  for (const Case& c : cases) {
    TileLayout layout;
    ASSERT_TRUE(FindTileLayout(c.width, c.height, &layout)) << c.width << " x " << c.height;
    EXPECT_EQ(layout.tileWidth, c.tileWidth) << c.width << " x " << c.height;
    EXPECT_EQ(layout.tileHeight, c.tileHeight) << c.width << " x " << c.height;
    EXPECT_EQ(layout.perRow, c.perRow) << c.width << " x " << c.height;
    EXPECT_EQ(layout.sheetRows, c.sheetRows) << c.width << " x " << c.height;
    EXPECT_LE(layout.SheetWidth(), 640);
    EXPECT_LE(layout.SheetHeight(), 32767);
    EXPECT_GE(layout.perRow * layout.sheetRows, layout.Count() + 1);
  }
}

TEST(TileLayoutSearch, PicturesTooLargeForAnySheetHaveNone) {
  TileLayout layout;
  EXPECT_FALSE(FindTileLayout(1283, 20000, &layout));  // more pixels than a sheet holds
  EXPECT_FALSE(FindTileLayout(0, 100, &layout));
  EXPECT_FALSE(FindTileLayout(100, -1, &layout));
}

// Each quarter of the worked example's picture a colour of its own.
BitmapImage Quarters() {
  BitmapImage picture(1280, 1000);
  const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1280; ++x) picture.Row(y)[x] = colours[(y / 500) * 2 + x / 640];
  return picture;
}

TEST(TileSheet, TheWorkedExampleHasABlackSlotThenTheQuarters) {
  TileLayout layout;
  ASSERT_TRUE(FindTileLayout(1280, 1000, &layout));
  const BitmapImage sheet = MakeTileSheet(Quarters(), layout);
  ASSERT_EQ(sheet.Width(), 640);
  ASSERT_EQ(sheet.Height(), 2500);
  const uint32_t expected[5] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  for (int slot = 0; slot < 5; ++slot) {
    for (auto [x, y] : {std::pair{0, 0}, {639, 499}, {320, 250}})
      EXPECT_EQ(sheet.Row(slot * 500 + y)[x], expected[slot]) << "slot " << slot;
  }
  EXPECT_EQ(TileMapCells(layout), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(TileLayoutStatistics(layout), "Tile Width:  640\r\nTile Height:  500\r\nNumber of Tiles:  4");
}

TEST(TileSheet, SlotsAfterTheLastTileAreBlack) {
  BitmapImage picture(20, 1500);
  picture.Fill(0xFF808080u);
  TileLayout layout{20, 500, 2, 3, 1, 3};  // six slots, three tiles
  const BitmapImage sheet = MakeTileSheet(picture, layout);
  EXPECT_EQ(sheet.Row(0)[0], 0xFF000000u);      // slot 0
  EXPECT_EQ(sheet.Row(0)[20], 0xFF808080u);     // slot 1
  EXPECT_EQ(sheet.Row(999)[39], 0xFF808080u);   // slot 3, the last tile
  EXPECT_EQ(sheet.Row(1000)[0], 0xFF000000u);   // slot 4
  EXPECT_EQ(sheet.Row(1499)[39], 0xFF000000u);  // slot 5
}

// A picture cut, written, loaded as a game map and drawn at zoom 1 shows
// the picture again, pixel for pixel.
TEST(DxConvertedMap, TheGameDrawsItAsThePicture) {
  FakeApp app;
  const std::filesystem::path& base = app.UseTempBase();
  const std::filesystem::path data = app.GetFolders().Data();
  BitmapImage picture(1200, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 1200; ++x)
      picture.Row(y)[x] = 0xFF000000u | uint32_t(x % 251) << 16 | uint32_t(y) << 8 | uint32_t(x / 5);
  const std::string source = (base / "source.bmp").string();
  ASSERT_TRUE(WritePictureBmp(picture, source));
  BitmapImage read;
  ASSERT_TRUE(ReadPictureBmp(source, &read));

  TileLayout layout;
  ASSERT_TRUE(WriteTileFiles(read, (data / "cut.bmp").string(), (data / "cut.map").string(), &layout));
  EXPECT_EQ(layout.tileWidth, 600);
  CQorGameMap out;
  out.m_tileWidth = layout.tileWidth;
  out.m_tileHeight = layout.tileHeight;
  out.m_tileCount = layout.Count() + 1;
  out.m_colourTileName = "cut.bmp";
  out.m_tileMapName = "cut.map";
  ASSERT_TRUE(out.SaveFile("cut.gmp"));

  CScreen screen;
  ASSERT_TRUE(screen.Create(640, 480));
  CQorGameMap game;
  ASSERT_TRUE(game.LoadFile("cut.gmp"));
  ASSERT_TRUE(game.LoadParts(&screen));
  EXPECT_TRUE(app.messages.empty());  // every cell names a tile the sheet holds
  game.Draw(screen.GetBackBuffer(), 0);
  const BitmapImage& shown = *screen.GetBackBuffer()->GetImage();
  int differing = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 640; ++x) differing += shown.Row(y)[x] != picture.Row(y)[x];
  EXPECT_EQ(differing, 0);
}

TEST(DxConvertedMap, APictureThatIsNoBitmapIsRefused) {
  FakeApp app;
  BitmapImage picture;
  EXPECT_FALSE(ReadPictureBmpBytes({'B', 'M', 1, 2, 3}, &picture));
  EXPECT_FALSE(ReadPictureBmpBytes({}, &picture));
  EXPECT_FALSE(app.messages.empty());
}

}  // namespace
}  // namespace qor::testing
