// A generated map set loads, and the view is drawn at every zoom level and
// display mode; the pictures go to the test output for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "tools/mapgen/map_generator.h"

namespace {

using qor::mapgen::Layout;
using qor::testing::FakeApp;

struct Colour {
  int r, g, b;
};

Colour At(CSurface* s, int x, int y) {
  COLORREF c = s->GetPixel(x, y);
  return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

bool IsGrey(Colour c) {
  return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 80 && c.r < 140;
}
bool IsBlue(Colour c) { return c.b > c.r + 60 && c.b > c.g + 40; }
bool IsDarkGreen(Colour c) { return c.g > c.r + 30 && c.g > c.b + 30 && c.g < 140; }
bool IsRedBrown(Colour c) { return c.r > c.g + 50 && c.r > c.b + 50; }

class GeneratedMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    std::string error;
    ASSERT_TRUE(qor::mapgen::WriteMapSet({17, "gen"}, &layout, &error)) << error;
    ASSERT_TRUE(screen.Create(640, 480));
    ASSERT_EQ(map.LoadFile("gen.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
  }

  // The view pixel of a map position at the current zoom and scroll.
  void ToView(float x, float y, int* vx, int* vy) const {
    int px, py;
    map.GetElevationMap()->MapToPixel(x, y, &px, &py);
    map.MapPixelToView(px, py, vx, vy);
  }
  Colour ColourAt(float x, float y) const {
    int vx, vy;
    ToView(x, y, &vx, &vy);
    return At(screen.GetBackBuffer(), vx, vy);
  }

  FakeApp app;
  Layout layout;
  CScreen screen;
  CQorGameMap map;
};

TEST_F(GeneratedMapTest, LoadsWithoutQuestions) {
  EXPECT_TRUE(app.fileDialogs.empty());
  EXPECT_TRUE(app.messages.empty());
  ASSERT_NE(map.GetElevationMap(), nullptr);
  EXPECT_EQ(map.GetElevationMap()->m_width, layout.width);
  EXPECT_FLOAT_EQ(map.GetMapTileRatio(), 0.5f);
  ASSERT_NE(map.GetAIHelpMap(), nullptr);
  EXPECT_EQ(map.GetAIHelpMap()->GetSize(), 4);
  // The ground answers where the generator put things.
  float roadX = 560, roadY = layout.RoadYAt(560);
  EXPECT_EQ(map.GetElevationMap()->GetTerrain()->GetTerrainNameAt(roadX, roadY), "Road");
  EXPECT_EQ(map.GetElevationMap()->GetTerrain()->GetTerrainNameAt(layout.RiverXAt(50), 50), "River");
  EXPECT_EQ(map.GetElevationMap()->GetTerrain()->GetTerrainNameAt(float(layout.forestCentre.x),
                                                                  float(layout.forestCentre.y)),
            "Forest");
  const CRect& house = layout.buildings[0];
  EXPECT_EQ(
      map.GetElevationMap()->GetTerrain()->GetTerrainNameAt(float(house.left + 3), float(house.bottom + 3)),
      "Building");
  // Vehicles may not stand in the river or a house; dismounts may enter the house.
  EXPECT_EQ(map.IsPositionBlocked(layout.RiverXAt(50), 50, nullptr, 1, 0, 0), 1);
  EXPECT_EQ(map.IsPositionBlocked(float(house.left + 3), float(house.bottom + 3), nullptr, 1, 0, 0), 1);
  EXPECT_EQ(map.IsPositionBlocked(float(house.left + 3), float(house.bottom + 3), nullptr, 2, 0, 0), 0);
  EXPECT_EQ(map.IsPositionBlocked(roadX, roadY, nullptr, 1, 0, 0), 0);
  // The support-by-fire position on the hill faces south over the road.
  auto sbf =
      map.SelectSBFPositionsFacingDirection(float(layout.sbf.x), float(layout.sbf.y), 100, 3.1415927f, 0x4);
  EXPECT_EQ(sbf.size(), 1u);
}

TEST_F(GeneratedMapTest, ViewsAtEveryZoomAndMode) {
  std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
  const char* modeNames[] = {"colour", "contour", "contour_over_colour"};
  const struct {
    int step;  // from the smallest zoom
    const char* name;
  } zooms[] = {{-99, "0.25"}, {0, "0.5"}, {-88, "1"}, {1, "2"}, {1, "4"}, {1, "8"}};

  for (int mode = 0; mode < 3; ++mode) {
    if (mode != map.GetDisplayMode()) {
      ASSERT_EQ(map.SetDisplayMode(mode, &screen), 1);
    }
    map.Zoom(-99, nullptr);
    for (const auto& z : zooms) {
      if (z.step == 0) {
        map.Zoom(-99, nullptr);
        map.Zoom(1, nullptr);
      } else {
        map.Zoom(z.step, nullptr);
      }
      int px, py;
      map.GetElevationMap()->MapToPixel(float(layout.townCentre.x), float(layout.townCentre.y), &px, &py);
      map.CentreOnMapPixel(px, py);
      screen.GetBackBuffer()->Fill(RGB(255, 0, 255));
      map.Draw(screen.GetBackBuffer(), CQorGameMap::kDrawGrid);
      std::string file =
          std::string(QOR_TEST_OUTPUT_DIR) + "/game_map_" + modeNames[mode] + "_zoom_" + z.name + ".png";
      EXPECT_TRUE(screen.GetBackBuffer()->SavePng(file)) << file;
      // Every view pixel is drawn: nothing of the fill is left.
      int left = 0;
      for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 7) left += screen.GetBackBuffer()->GetPixel(x, y) == RGB(255, 0, 255);
      }
      EXPECT_EQ(left, 0) << file;
    }
  }
}

TEST_F(GeneratedMapTest, FeaturesAreWhereTheGeneratorPutThem) {
  // At actual size the whole 300 x 200 map-bitmap fits the view.
  map.Zoom(-88, nullptr);
  map.ScrollToMapPixel(0, 0);
  map.Draw(screen.GetBackBuffer(), 0);
  const CRect& house = layout.buildings[0];
  float riverY = 50;
  Colour road = ColourAt(560, layout.RoadYAt(560));
  Colour river = ColourAt(layout.RiverXAt(riverY), riverY);
  Colour forest = ColourAt(float(layout.forestCentre.x), float(layout.forestCentre.y));
  Colour building = ColourAt(float(house.left + 3), float(house.bottom + 3));
  EXPECT_TRUE(IsGrey(road)) << road.r << "," << road.g << "," << road.b;
  EXPECT_TRUE(IsBlue(river)) << river.r << "," << river.g << "," << river.b;
  EXPECT_TRUE(IsDarkGreen(forest)) << forest.r << "," << forest.g << "," << forest.b;
  EXPECT_TRUE(IsRedBrown(building)) << building.r << "," << building.g << "," << building.b;

  // The contour picture is ground in the contour background colour with
  // lines; over the colour tiles that ground drops out and the colour shows.
  const COLORREF ground = RGB(165, 165, 115);
  Colour grass = ColourAt(30, 380);
  ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContour, &screen), 1);
  map.Draw(screen.GetBackBuffer(), 0);
  int plain = 0, total = 0;
  for (int y = 0; y < 200; y += 3) {
    for (int x = 0; x < 300; x += 3, ++total) plain += screen.GetBackBuffer()->GetPixel(x, y) == ground;
  }
  EXPECT_GT(plain * 2, total);
  ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen), 1);
  map.Draw(screen.GetBackBuffer(), 0);
  Colour over = ColourAt(30, 380);
  EXPECT_EQ(over.r, grass.r);
  EXPECT_EQ(over.g, grass.g);
  EXPECT_EQ(over.b, grass.b);
  EXPECT_TRUE(IsBlue(ColourAt(layout.RiverXAt(riverY), riverY)));
}

TEST(MapGenerator, SameSeedSameFiles) {
  FakeApp app;
  auto base = app.UseTempBase();
  ASSERT_TRUE(qor::mapgen::WriteMapSet({5, "a"}, nullptr, nullptr));
  ASSERT_TRUE(qor::mapgen::WriteMapSet({5, "b"}, nullptr, nullptr));
  ASSERT_TRUE(qor::mapgen::WriteMapSet({6, "c"}, nullptr, nullptr));
  auto data = app.GetFolders().Data();
  using qor::testing::ReadBytes;
  EXPECT_EQ(ReadBytes(data / "a.map"), ReadBytes(data / "b.map"));
  EXPECT_EQ(ReadBytes(data / "a_colour.bmp"), ReadBytes(data / "b_colour.bmp"));
  EXPECT_NE(ReadBytes(data / "a_colour.bmp"), ReadBytes(data / "c_colour.bmp"));
}

// The first kilometre line lies 50 map units east of the west edge (origin
// easting 4150): map-bitmap and view column 25 at actual size.
int BlackInGridColumn(CScreen& screen) {
  int black = 0;
  for (int y = 0; y < 200; ++y) black += screen.GetBackBuffer()->GetPixel(25, y) == RGB(0, 0, 0);
  return black;
}

TEST_F(GeneratedMapTest, ContourGridLinesFollowTheSetting) {
  map.Zoom(-88, nullptr);
  ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContour, &screen), 1);
  map.Draw(screen.GetBackBuffer(), CQorGameMap::kDrawGrid);
  EXPECT_GT(BlackInGridColumn(screen), 60);
  map.Draw(screen.GetBackBuffer(), 0);
  int withoutGrid = BlackInGridColumn(screen);
  EXPECT_LT(withoutGrid, 20);

  app.GetSettings().Set("[no contour grid lines]", "TRUE");
  map.Draw(screen.GetBackBuffer(), CQorGameMap::kDrawGrid);
  EXPECT_EQ(BlackInGridColumn(screen), withoutGrid);
  // The colour map keeps its grid.
  ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kColour, &screen), 1);
  map.Draw(screen.GetBackBuffer(), CQorGameMap::kDrawGrid);
  EXPECT_GT(BlackInGridColumn(screen), 60);
}

}  // namespace
