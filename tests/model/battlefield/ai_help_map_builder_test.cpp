// The generation of AI help map objects from synthetic elevation maps: the
// impassable grid from the slopes and the support-by-fire positions.
#include "model/battlefield/ai_help_map_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

// A grid of W x H map units whose post (i, j) at (10 i, 10 j) has the
// elevation `at` gives.
std::unique_ptr<CElevationMap> Grid(int w, int h, const std::function<int(int, int)>& at) {
  auto map = std::make_unique<CElevationMap>();
  map->CreateGrid(w, h, 0);
  for (int i = 0; i < w / 10; ++i) {
    for (int j = 0; j < h / 10; ++j) map->SetPost(i, j, int16_t(at(i, j)));
  }
  return map;
}

const CAITerrainImpassibleMap* GridOf(const CAITerrainArray& list) {
  return list.GetSize() == 1 ? dynamic_cast<const CAITerrainImpassibleMap*>(list.GetAt(0)) : nullptr;
}

// --- impassable cells ---------------------------------------------------------------------

// One post 10 units east of the south-west corner raised or lowered: the rise along
// the south edges of the first two cells, a third of it across the
// diagonal of the first.
TEST(ImpassibleTerrain, TheSlopeThresholdLiesBetween33And34Metres) {
  struct Case {
    int rise;
    int16_t cell;
  };
  for (const Case c : {Case{34, 1}, Case{33, 0}, Case{-34, 1}, Case{-33, 0}}) {
    MapAuthoringApp app;
    auto map = Grid(40, 40, [&](int i, int j) { return i == 1 && j == 0 ? 100 + c.rise : 100; });
    CAITerrainArray list;
    ASSERT_TRUE(AnalyzeImpassibleTerrain(&list, map.get()));
    const CAITerrainImpassibleMap* grid = GridOf(list);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCell(0, 0), c.cell) << c.rise;
    EXPECT_EQ(grid->GetCell(1, 0), c.cell) << c.rise;
    EXPECT_EQ(grid->GetCell(0, 1), 0) << c.rise;  // the rise is not on its corners
    EXPECT_EQ(grid->GetCell(2, 2), 0) << c.rise;
    EXPECT_EQ(app.waits, std::vector<std::string>{"Analyzing Impassible Terrain"});
  }
}

// The diagonals count with their own length: 48 m across a cell is 0.339.
TEST(ImpassibleTerrain, DiagonalRisesUseTheDiagonalsLength) {
  MapAuthoringApp app;
  auto map = Grid(40, 40, [](int i, int j) { return (i + j) * 24; });
  CAITerrainArray list;
  ASSERT_TRUE(AnalyzeImpassibleTerrain(&list, map.get()));
  // Edges rise 24 m (0.24), the NE-SW diagonal 48 m over 141 m (0.339).
  EXPECT_EQ(GridOf(list)->GetCell(1, 1), 1);
}

TEST(ImpassibleTerrain, AFlatMapGetsAGridOfZerosOfItsSize) {
  MapAuthoringApp app;
  auto map = Grid(255, 130, [](int, int) { return 200; });
  CAITerrainArray list;
  list.Add(std::make_unique<CAITerrainRoute>());
  ASSERT_TRUE(AnalyzeImpassibleTerrain(&list, map.get()));
  ASSERT_EQ(list.GetSize(), 2);
  const auto* grid = dynamic_cast<const CAITerrainImpassibleMap*>(list.GetAt(1));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetWidth(), 255 / 10 - 1);
  EXPECT_EQ(grid->GetHeight(), 130 / 10 - 1);
  for (int i = 0; i < grid->GetWidth(); ++i)
    for (int j = 0; j < grid->GetHeight(); ++j) ASSERT_EQ(grid->GetCell(i, j), 0);
}

TEST(ImpassibleTerrain, CancelAddsNothing) {
  MapAuthoringApp app;
  app.cancelProgressAt = 0;
  auto map = Grid(400, 400, [](int, int) { return 0; });
  CAITerrainArray list;
  EXPECT_FALSE(AnalyzeImpassibleTerrain(&list, map.get()));
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_FALSE(AnalyzeImpassibleTerrain(&list, nullptr));
}

// --- sector visibility --------------------------------------------------------------------

TEST(SectorVisibility, FlatGroundIsSeenToTheEndOfTheRays) {
  MapAuthoringApp app;
  auto map = Grid(1000, 1000, [](int, int) { return 50; });
  float range = 0;
  EXPECT_TRUE(map->SectorVisibility(500, 500, 0, 200, 400, &range));
  EXPECT_FLOAT_EQ(range, 390.0f);  // the last sample, 39 x 100 m out
  // Near the north edge the rays leave the map before they see enough.
  EXPECT_FALSE(map->SectorVisibility(500, 900, 0, 200, 400, &range));
  EXPECT_TRUE(map->SectorVisibility(500, 900, 3200, 200, 400, &range));
}

TEST(SectorVisibility, AWallHidesWhatLiesBehindIt) {
  MapAuthoringApp app;
  // A 100 m wall 500 m north of the observer, flat ground beyond it.
  auto map = Grid(1000, 1000, [](int, int j) { return j == 55 ? 100 : 0; });
  float range = 0;
  EXPECT_FALSE(map->SectorVisibility(500, 500, 0, 200, 400, &range));
  EXPECT_TRUE(map->SectorVisibility(500, 500, 3200, 200, 400, &range));  // facing away
}

// --- support-by-fire positions --------------------------------------------------------------

// A ridge running east-west at y 310, steep to the south and falling
// gently to the north, on a map wide enough for the rays.
std::unique_ptr<CElevationMap> RidgeMap() {
  return Grid(1000, 1000, [](int, int j) {
    const int y = 10 * j;
    if (y <= 310) return y * 2 / 3;           // up to 206 m at the crest
    return std::max(0, 206 - (y - 310) / 5);  // gently down beyond
  });
}

TEST(SupportByFire, PositionsOnARidgeCarryTheirDirectionFlagsAndAverageRange) {
  MapAuthoringApp app;
  auto map = RidgeMap();
  CAITerrainArray list;
  ASSERT_TRUE(FindSupportByFirePositions(&list, map.get()));
  EXPECT_EQ(app.waits, std::vector<std::string>{"Finding SBF's"});
  ASSERT_GT(list.GetSize(), 0);
  int lastNumber = -1;
  for (int k = 0; k < list.GetSize(); ++k) {
    const auto* sbf = dynamic_cast<const CAITerrainSBF*>(list.GetAt(k));
    ASSERT_NE(sbf, nullptr);
    const std::string& name = sbf->GetName();
    ASSERT_EQ(name.rfind("auto_SBF_", 0), 0u) << name;
    const int number = std::stoi(name.substr(9));
    EXPECT_GT(number, lastNumber) << name;  // running, possibly skipping
    lastNumber = number;
    ASSERT_GE(sbf->GetCount(), 1);
    ASSERT_LE(sbf->GetCount(), 12);
    const float radians = sbf->m_angle[0];
    const int mils = static_cast<int>(std::lround(radians / 0.0009817478));
    EXPECT_EQ(mils % 800, 0) << name;
    float sum = 0;
    for (int p = 0; p < sbf->GetCount(); ++p) {
      EXPECT_EQ(sbf->m_bos[size_t(p)], 0x36D);
      EXPECT_FLOAT_EQ(sbf->m_angle[size_t(p)], radians);
      float range = 0;
      EXPECT_TRUE(map->SectorVisibility(sbf->m_x[size_t(p)], sbf->m_y[size_t(p)], mils, 200, 400, &range));
      sum += range;
      // One block's scan made all points of a position (a scan's first
      // point may stand on the block's far edge).
      EXPECT_LE(std::fabs(sbf->m_x[size_t(p)] - sbf->m_x[0]), 200.0f);
      EXPECT_LE(std::fabs(sbf->m_y[size_t(p)] - sbf->m_y[0]), 200.0f);
    }
    EXPECT_FLOAT_EQ(sbf->m_viewRange, sum / float(sbf->GetCount())) << name;
  }
}

// On open flat ground every point of an inner block sees its sector: a
// block where half the points qualify or more is no position at all.
TEST(SupportByFire, BlocksOfOpenGroundGiveNone) {
  MapAuthoringApp app;
  auto map = Grid(1200, 1200, [](int, int) { return 30; });
  CAITerrainArray list;
  ASSERT_TRUE(FindSupportByFirePositions(&list, map.get()));
  for (int k = 0; k < list.GetSize(); ++k) {
    const auto* sbf = dynamic_cast<const CAITerrainSBF*>(list.GetAt(k));
    const int bx = int(sbf->m_x[0]) / 200, by = int(sbf->m_y[0]) / 200;
    EXPECT_FALSE(bx >= 2 && bx <= 3 && by >= 2 && by <= 3) << sbf->GetName();
  }
}

// A map narrower than a block is one column of blocks of its own width.
TEST(SupportByFire, AMapNarrowerThanABlockIsSearchedInOneColumn) {
  MapAuthoringApp app;
  auto map = Grid(150, 1000, [](int, int j) { return j < 40 ? 0 : 120; });
  CAITerrainArray list;
  ASSERT_TRUE(FindSupportByFirePositions(&list, map.get()));
  for (int k = 0; k < list.GetSize(); ++k) {
    const auto* sbf = dynamic_cast<const CAITerrainSBF*>(list.GetAt(k));
    for (float x : sbf->m_x) EXPECT_LT(x, 200.0f);
  }
}

TEST(SupportByFire, CancelAddsNothing) {
  MapAuthoringApp app;
  app.cancelProgressAt = 0;
  auto map = RidgeMap();
  CAITerrainArray list;
  EXPECT_FALSE(FindSupportByFirePositions(&list, map.get()));
  EXPECT_EQ(list.GetSize(), 0);
}

// Ground the help map blocks for vehicles is no position.
TEST(SupportByFire, BlockedGroundIsSkipped) {
  MapAuthoringApp app;
  auto map = RidgeMap();
  CAITerrainArray list;
  auto region = std::make_unique<CAITerrainRegion>();
  region->m_points = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  region->m_flags = 0x01;
  region->Recompute();
  list.Add(std::move(region));
  ASSERT_TRUE(FindSupportByFirePositions(&list, map.get()));
  EXPECT_EQ(list.GetSize(), 1);
}

}  // namespace
}  // namespace qor::testing
