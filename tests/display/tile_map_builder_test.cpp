// Maps made in memory and written as ".map" files the game reads, cells
// written one by one, and the bitmap files made from a drawing context at
// each depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "display/tile_map.h"
#include "tests/display/display_test_util.h"

namespace {

using qor::testing::TempDir;

class TileMapMaking : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sheetPath =
        qor::testing::WriteImage(dir.path() / "tiles.bmp", 64, 32, [](int x, int y) { return RGB(x, y, 0); });
    ASSERT_TRUE(screen.Create(64, 64));
    // The 64 x 32 picture holds two tiles of 32 x 32. The pixel sizes expected of the maps rest on
    // this cell size.
    ASSERT_TRUE(sheet.LoadSheet(&screen, sheetPath.c_str(), 32, 32, 2));
  }
  qor::testing::FakeApp app;
  TempDir dir;
  CScreen screen;
  CSpriteSheet sheet;
};

TEST_F(TileMapMaking, AMadeMapHasTheFilesBytesAndReadsBack) {
  CTileMap map(&sheet, &screen);
  ASSERT_TRUE(map.Create(3, 2, -99));
  EXPECT_EQ(map.m_cellCount, 6);
  // 3 cells of 32 pixels across, and 2 of them down make 64.
  EXPECT_EQ(map.m_pixelWidth, 96);
  EXPECT_EQ(map.m_pixelHeight, 64);
  const std::string path = (dir.path() / "made.map").string();
  ASSERT_TRUE(map.WriteFile(path.c_str()));
  std::vector<uint8_t> expected;
  // The file is the width, the height and then the cells row by row, each a 32-bit little-endian
  // number: 8 values, 32 bytes. -99 is stored as 9D FF FF FF.
  for (int32_t v : {3, 2, -99, -99, -99, -99, -99, -99}) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  EXPECT_EQ(qor::testing::ReadBytes(path), expected);
  // Cells written one by one read back through the game's reader.
  EXPECT_TRUE(map.SetCell(2, 1, 1));
  EXPECT_TRUE(map.SetCell(0, 0, 0));
  ASSERT_TRUE(map.WriteFile(path.c_str()));
  CTileMap read(&sheet, &screen);
  ASSERT_TRUE(read.ReadFile(path.c_str()));
  // Cell (2, 1) is at index 1 * 3 + 2 = 5, the last one.
  EXPECT_EQ(read.m_cells, (std::vector<int32_t>{0, -99, -99, -99, -99, 1}));
  EXPECT_EQ(read.GetCell(2, 1), 1);
}

TEST_F(TileMapMaking, SizesThatAreNoMapAndCellsOutsideAreRefused) {
  CTileMap map(&sheet, &screen);
  ASSERT_TRUE(map.Create(2, 2, 7));
  // 100000 x 100000 is 10 to the power 10, more than a 32-bit cell count can hold.
  for (auto [w, h] : {std::pair{0, 2}, {2, -1}, {100000, 100000}}) EXPECT_FALSE(map.Create(w, h, 0)) << w;
  EXPECT_EQ(map.m_cellCount, 4);
  // The cells are all 7, so 0 can only be the answer for a place outside the map.
  EXPECT_EQ(map.GetCell(5, 0), 0);
  // In a debug build the call must end the program with a message containing "outside", in a child
  // process that leaves this map alone. In a release build the statement runs here and must return
  // false.
  EXPECT_DEBUG_DEATH(EXPECT_FALSE(map.SetCell(2, 0, 1)), "outside");
  EXPECT_DEBUG_DEATH(EXPECT_FALSE(map.SetCell(0, -1, 1)), "outside");
  EXPECT_EQ(map.m_cells, (std::vector<int32_t>{7, 7, 7, 7}));
}

TEST(DibFromContext, RowsAndColourTablesAtEachDepth) {
  qor::testing::FakeApp app;
  struct Case {
    int bitCount;
    int width;
    int rowBytes;
    int colours;
  };
  // Rows are padded to 4 bytes. A width of 33 at 1 bit needs 5 bytes and takes 8; 13 at 24 bits
  // needs 39 and takes 40. At 24 bits there is no colour table.
  const Case cases[] = {
      {1, 13, 4, 2},    {1, 33, 8, 2},    {4, 13, 8, 16},  {4, 9, 8, 16},
      {8, 10, 12, 256}, {8, 13, 16, 256}, {24, 10, 32, 0}, {24, 13, 40, 0},
  };
  for (const Case& c : cases) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, c.width, 3));
    dc.SelectObject(&bitmap);
    CDib dib(&dc, c.bitCount, true);
    ASSERT_FALSE(dib.IsEmpty()) << c.bitCount;
    EXPECT_EQ(dib.GetBitCount(), c.bitCount);
    const std::vector<uint8_t>& b = dib.GetBytes();
    // At 8 bits this is 14 + 40 + 1024 = 1078, too large for one byte, which is why two bytes of
    // the offset are put together below.
    const size_t header = 14 + 40 + 4 * static_cast<size_t>(c.colours);
    EXPECT_EQ(b.size(), header + static_cast<size_t>(c.rowBytes) * 3) << c.bitCount << " " << c.width;
    ASSERT_GE(b.size(), 54u);
    // Written uncompressed, the bits right after the colour table.
    EXPECT_EQ(b[30], 0) << c.bitCount;
    EXPECT_EQ(b[10] | (b[11] << 8), static_cast<int>(header));
    // Drawn back at an offset.
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(nullptr));
    CBitmap back;
    // Four columns and three rows larger than the picture, so that it fits whole when drawn at (2,
    // 1).
    ASSERT_TRUE(back.CreateCompatibleBitmap(&target, c.width + 4, 6));
    target.SelectObject(&back);
    EXPECT_TRUE(dib.Draw(&target, 2, 1));
  }
  CDib empty;
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  EXPECT_FALSE(empty.Draw(&dc, 0, 0));
  // The bit count can be set and read without a picture being present.
  empty.SetBitCount(8);
  EXPECT_EQ(empty.GetBitCount(), 8);
}

}  // namespace
