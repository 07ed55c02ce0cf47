#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/geometry.h"
#include "common/testing/fake_app.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/map_canvas.h"
#include "tests/model/battlefield/ground_fixtures.h"

namespace {

using qor::testing::AddArea;
using qor::testing::AddType;

// The map drawn on an offscreen back buffer at a fixed zoom, not scrolled.
class ScreenCanvas : public qor::MapCanvas {
 public:
  ScreenCanvas(const CElevationMap* map, int width, int height, float zoom) : m_map(map), m_zoom(zoom) {
    EXPECT_TRUE(m_screen.Create(width, height));
    m_screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  }
  const CElevationMap* GetElevationMap() const override { return m_map; }
  void MapPixelToView(int px, int py, int* vx, int* vy) const override {
    *vx = qor::TruncToInt(px * m_zoom + 0.5);
    *vy = qor::TruncToInt(py * m_zoom + 0.5);
  }
  float GetZoomFactor() const override { return m_zoom; }
  int GetViewWidth() const override { return m_screen.GetWidth(); }
  int GetViewHeight() const override { return m_screen.GetHeight(); }
  CDC* GetBackBufferDC() override {
    ++m_taken;
    return m_screen.GetBackBufferDC();
  }
  void ReleaseBackBufferDC(CDC*) override {
    --m_taken;
    m_screen.ReleaseBackBufferDC();
  }

  COLORREF Pixel(int x, int y) const { return m_screen.GetBackBuffer()->GetPixel(x, y); }
  int Count(COLORREF c, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) n += Pixel(x, y) == c ? 1 : 0;
    }
    return n;
  }
  void Save(const std::string& name) const {
    std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
    EXPECT_TRUE(
        m_screen.GetBackBuffer()->SavePng((std::filesystem::path(QOR_TEST_OUTPUT_DIR) / name).string()));
  }
  int Taken() const { return m_taken; }

 private:
  const CElevationMap* m_map;
  float m_zoom;
  CScreen m_screen;
  int m_taken = 0;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A 400 x 300 unit map drawn at two view pixels per map-bitmap pixel: view
// x equals map x, view y is 300 - map y.
class GroundDrawing : public ::testing::Test {
 protected:
  void SetUp() override { map.CreateGrid(400, 300); }
  qor::testing::FakeApp app;
  CElevationMap map;
  ScreenCanvas canvas{&map, 400, 300, 2.0f};
};

TEST_F(GroundDrawing, TerrainAreasAndTheirLanes) {
  CTerrainType* forest = AddType(map, "Forest", 0.5f, 0.5f, 10);
  forest->m_colour = {0, 128, 0, qor::TerrainPattern::kSolid, false};
  CTerrainType* lake = AddType(map, "Lake", 1.0f, -1.0f, 0, false, true);
  lake->m_colour = {0, 0, 255, HS_HORIZONTAL, true};  // a hatch without outline is drawn too
  CTerrainType* town = AddType(map, "Town", 1.0f, 1.0f, 8, true);
  town->m_colour = {200, 0, 0, qor::TerrainPattern::kInvisible, false};
  for (CTerrainType* t : {forest, lake, town}) t->SetPattern(true);
  AddArea(map, 0, 20, 200, 100, 280);
  AddArea(map, 1, 120, 200, 200, 280);
  CTerrain* houses = AddArea(map, 2, 220, 200, 300, 280);
  houses->m_breaches.Add(std::make_unique<CBreach>(240.0f, 240.0f, 280.0f, 240.0f, 6.0f, 1600.0f, 0));
  AddArea(map, 9, 0, 0, 400, 300);  // no such type: not drawn
  // An area outside the view is skipped with its lanes, even one reaching in.
  CTerrain* outside = AddArea(map, 0, -200, 50, -100, 150);
  outside->m_breaches.Add(std::make_unique<CBreach>(-150.0f, 100.0f, 50.0f, 100.0f, 6.0f, 1600.0f, 0));

  map.GetTerrain()->Draw(&canvas);
  canvas.Save("ground_terrain.png");
  EXPECT_EQ(canvas.Taken(), 0);

  EXPECT_EQ(canvas.Pixel(60, 60), RGB(0, 128, 0));
  EXPECT_EQ(canvas.Pixel(10, 60), kWhite);
  const int blue = canvas.Count(RGB(0, 0, 255), 125, 25, 195, 95);
  EXPECT_GT(blue, 200);
  EXPECT_LT(blue, 70 * 70 / 2);                          // hatched, not filled
  EXPECT_EQ(canvas.Pixel(260, 85), kWhite);              // an invisible fill
  EXPECT_EQ(canvas.Pixel(220, 85), RGB(200, 0, 0));      // its outline
  EXPECT_EQ(canvas.Pixel(260, 60), RGB(255, 255, 196));  // the lane's centre line
  EXPECT_EQ(canvas.Pixel(260, 58), RGB(255, 255, 0));    // 4 px wide
  EXPECT_EQ(canvas.Pixel(260, 57), RGB(196, 196, 0));    // 6 px wide
  EXPECT_EQ(canvas.Pixel(260, 56), kWhite);
  EXPECT_EQ(canvas.Pixel(25, 200), kWhite);
}

TEST_F(GroundDrawing, AreasDrawnTogetherAsEachAlone) {
  // Overlapping areas of every kind of fill and outline, some reaching out
  // of the view, with lanes: drawn as one array, and area by area each with
  // a context of its own.
  const int styles[] = {qor::TerrainPattern::kSolid, HS_HORIZONTAL, HS_DIAGCROSS, HS_BDIAGONAL,
                        qor::TerrainPattern::kInvisible};
  for (int i = 0; i < 10; ++i) {
    CTerrainType* type = AddType(map, "T" + std::to_string(i), 1.0f, 1.0f, i);
    type->m_colour = {40 * (i % 6), 25 * i, 255 - 20 * i, styles[i % 5], i % 3 == 2};
    type->SetPattern(true);
  }
  for (int i = 0; i < 24; ++i) {
    const int x = (i * 53) % 460 - 40, y = (i * 37) % 340 - 30;
    CTerrain* area = AddArea(map, i % 11, x, y, x + 30 + (i * 17) % 90, y + 20 + (i * 29) % 70);
    if (i % 4 == 1) area->SetPoints({{x, y}, {x + 77, y + 11}, {x + 23, y + 61}, {x + 50, y + 30}});
    if (i % 5 == 2)
      area->m_breaches.Add(std::make_unique<CBreach>(float(x), float(y + 5), float(x + 60), float(y + 40),
                                                     5.0f + float(i % 3), 1600.0f, 0));
  }
  ScreenCanvas alone{&map, 400, 300, 2.0f};
  map.GetTerrain()->Draw(&canvas);
  for (const auto& area : map.GetTerrain()->m_areas) area->Draw(&alone, map.GetTerrain()->m_types);
  EXPECT_EQ(canvas.Taken(), 0);
  int differ = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) differ += canvas.Pixel(x, y) != alone.Pixel(x, y);
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(canvas.Count(kWhite, 0, 0, 400, 300), 0);
  EXPECT_LT(canvas.Count(kWhite, 0, 0, 400, 300), 400 * 300 - 5000);  // the areas drew
}

TEST_F(GroundDrawing, GridLines) {
  map.m_originEasting = 9950;  // first kilometre line 500 m in, a 10 km line
  map.m_originNorthing = 9990;
  map.ComputeGridLineOffsets();
  map.DrawGrid(&canvas);
  canvas.Save("ground_grid.png");
  // Major lines solid, minor dotted.
  EXPECT_EQ(canvas.Count(kBlack, 50, 0, 51, 300), 300);
  const int dotted = canvas.Count(kBlack, 150, 0, 151, 300);
  EXPECT_GT(dotted, 50);
  EXPECT_LT(dotted, 250);
  EXPECT_EQ(canvas.Count(kBlack, 0, 290, 400, 291), 400);  // map y = 10
  EXPECT_GT(canvas.Count(kBlack, 0, 190, 400, 191), 100);  // map y = 110
  EXPECT_EQ(canvas.Count(kBlack, 100, 0, 101, 85), 0);     // between the lines
}

TEST_F(GroundDrawing, SightFanRaysAndRing) {
  for (int j = 0; j < 30; ++j) map.SetPost(25, j, 50);  // a ridge at x = 250
  map.DrawSightFan(&canvas, 200, 150, 50, -99);
  canvas.Save("ground_fan.png");
  EXPECT_EQ(canvas.Taken(), 0);
  const COLORREF ray = RGB(255, 255, 0);
  EXPECT_EQ(canvas.Pixel(200, 110), ray);     // north ray, inside the ring
  EXPECT_EQ(canvas.Pixel(200, 70), ray);      // and beyond it
  EXPECT_EQ(canvas.Pixel(230, 150), ray);     // east ray before the ridge
  EXPECT_EQ(canvas.Pixel(275, 150), kWhite);  // hidden behind it
  // The ring, 50 units out, under the rays: between the north ray and the next.
  EXPECT_GT(canvas.Count(RGB(255, 128, 255), 203, 98, 206, 103), 0);
  EXPECT_GT(canvas.Count(RGB(128, 0, 128), 203, 96, 206, 105), 0);
  EXPECT_EQ(canvas.Pixel(204, 90), kWhite);
}

TEST_F(GroundDrawing, SectorFanWithinItsLimits) {
  // North-east quarter: from 0 to 1600 mils, rays of 600 m (samples to 500 m).
  map.DrawSectorSightFan(&canvas, 200, 150, 50, -99, 1600, 0, 60);
  canvas.Save("ground_sector_fan.png");
  const COLORREF ray = RGB(255, 255, 0);
  EXPECT_EQ(canvas.Pixel(240, 150), ray);             // the first ray, due east
  EXPECT_EQ(canvas.Pixel(248, 150), ray);             // 480 m out
  EXPECT_EQ(canvas.Pixel(255, 150), kWhite);          // beyond the last sample
  EXPECT_EQ(canvas.Count(ray, 0, 0, 195, 300), 0);    // nothing to the west
  EXPECT_EQ(canvas.Count(ray, 0, 155, 400, 300), 0);  // nor to the south
}

}  // namespace
