#include "model/battlefield/elevation_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/model/battlefield/ground_fixtures.h"

namespace {

using qor::testing::AddArea;
using qor::testing::AddType;

// 40 x 30 map units: 4 columns and 3 rows of posts, e(i, j) = 100 + 7i + 3j.
class ElevationGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    map.CreateGrid(40, 30);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 3; ++j) map.SetPost(i, j, static_cast<int16_t>(100 + 7 * i + 3 * j));
    }
  }
  CElevationMap map;
};

TEST_F(ElevationGrid, ElevationAtPostsBetweenPostsAndAtTheEdges) {
  struct Case {
    float x, y;
    int expected;
    const char* what;
  } cases[] = {
      {0, 0, 100, "post (0, 0)"},
      {20, 10, 117, "post (2, 1)"},
      {30, 20, 127, "last post"},
      {5, 0, 104, "half way along x: 103.5 rounds up"},
      {0, 5, 102, "half way along y: 101.5 rounds up"},
      {5, 5, 105, "middle of a square"},
      {35, 0, 121, "last strip east: the last column is its own neighbour"},
      {0, 25, 106, "last strip north: the last row is its own neighbour"},
      {39.4f, 29.4f, 127, "last point that rounds onto the map"},
      {39.5f, 0, -99, "rounds to x = W"},
      {40, 0, -99, "x = W"},
      {0, 30, -99, "y = H"},
      {-0.5f, 0, 100, "rounds to x = 0"},
      {-1.5f, 0, -99, "rounds to x = -1"},
      {0, -1.5f, -99, "rounds to y = -1"},
      {1e12f, 0, -99, "far beyond the map"},
  };
  for (const Case& c : cases) EXPECT_EQ(map.ElevationAt(c.x, c.y), c.expected) << c.what;
}

TEST_F(ElevationGrid, EveryPostReadsBackItsStoredValue) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(map.ElevationAt(10.0f * i, 10.0f * j), map.PostAt(i, j));
  }
}

TEST_F(ElevationGrid, PostBelowSeaLevelReadsOneMetreHigher) {
  // The look-up's truncating arithmetic is kept on purpose; saving does not
  // use it (see the file tests).
  map.SetPost(0, 0, -5);
  EXPECT_EQ(map.ElevationAt(0, 0), -4);
}

TEST(ElevationMapEdges, LookUpsStayInsideTheGrid) {
  CElevationMap none;
  EXPECT_EQ(none.ElevationAt(0, 0), -99);
  // A size that is no multiple of 10 (never loaded from a file, but a map
  // can be made so): the strip beyond the last post reads that post.
  CElevationMap odd;
  odd.CreateGrid(15, 25, 30);
  odd.SetPost(0, 1, 50);
  EXPECT_EQ(odd.ElevationAt(14, 24), 50);
  EXPECT_EQ(odd.ElevationAt(14, 5), 40);
}

// The look-up for points known to lie inside the grid's cells leaves out
// the edge tests; wherever it may be used it must answer as the full one:
// at and just either side of every cell edge and half unit (where the
// truncations and roundings turn), on maps whose size is no multiple of 10,
// with posts below sea level.
TEST(ElevationMapEdges, LookUpInsideACellAnswersAsTheFullOne) {
  const struct { int width, height; } sizes[] = {{40, 30}, {35, 45}, {25, 25}, {60, 10}};
  for (const auto& size : sizes) {
    CElevationMap map;
    map.CreateGrid(size.width, size.height);
    const int columns = size.width / 10;
    const int rows = size.height / 10;
    uint32_t seed = 12345;
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) {
        seed = seed * 1664525u + 1013904223u;
        map.SetPost(i, j, static_cast<int16_t>(static_cast<int>(seed >> 20) - 800));
      }
    }
    // The part of the map where the look-up may be used.
    const double xLimit = std::min(10.0 * (columns - 1), size.width - 0.5);
    const double yLimit = std::min(10.0 * (rows - 1), size.height - 0.5);
    auto places = [](int extent) {
      std::vector<float> v;
      for (int u = 0; u <= extent; ++u) {
        for (float base : {static_cast<float>(u), u + 0.05f, u + 0.5f}) {
          v.push_back(base);
          v.push_back(std::nextafter(base, -INFINITY));
          v.push_back(std::nextafter(base, INFINITY));
        }
      }
      return v;
    };
    int inside = 0;
    for (float x : places(size.width)) {
      for (float y : places(size.height)) {
        if (!(x >= 0.0f && y >= 0.0f && x < xLimit && y < yLimit)) continue;
        ++inside;
        ASSERT_EQ(map.ElevationInCell(x, y, static_cast<int>(x) / 10, static_cast<int>(y) / 10),
                  map.ElevationAt(x, y))
            << size.width << " x " << size.height << " at " << x << ", " << y;
      }
    }
    EXPECT_EQ(inside > 0, columns > 1 && rows > 1) << size.width << " x " << size.height;
  }
}

// The look-up an end of a line of sight uses picks the in-cell look-up where
// the point lies inside the grid's cells and the full one elsewhere: it must
// answer as the full one everywhere, at the edges of that part (either side
// of the last cell, of W - 0.5 on a size no multiple of 10, of 0), off the
// map, on grids too small to have cells, and at values no place has.
TEST(ElevationMapEdges, LookUpViaTheCellAnswersAsTheFullOne) {
  const struct { int width, height; } sizes[] = {{40, 30}, {35, 45}, {25, 25}, {60, 10}, {10, 50}, {0, 0}};
  const float odd[] = {NAN, INFINITY, -INFINITY, 3e9f, -3e9f, 2147483520.0f, -0.25f, -0.5f, -1.0f, -1.5f};
  for (const auto& size : sizes) {
    CElevationMap map;
    if (size.width > 0) map.CreateGrid(size.width, size.height);
    uint32_t seed = 777;
    for (int i = 0; i < size.width / 10; ++i) {
      for (int j = 0; j < size.height / 10; ++j) {
        seed = seed * 1664525u + 1013904223u;
        map.SetPost(i, j, static_cast<int16_t>(static_cast<int>(seed >> 20) - 800));
      }
    }
    auto places = [&](int extent) {
      std::vector<float> v(std::begin(odd), std::end(odd));
      for (int u = -2; u <= extent + 2; ++u) {
        for (float base : {static_cast<float>(u), u + 0.05f, u + 0.5f}) {
          v.push_back(base);
          v.push_back(std::nextafter(base, -INFINITY));
          v.push_back(std::nextafter(base, INFINITY));
        }
      }
      return v;
    };
    for (float x : places(size.width)) {
      for (float y : places(size.height)) {
        ASSERT_EQ(map.ElevationAtViaCell(x, y), map.ElevationAt(x, y))
            << size.width << " x " << size.height << " at " << x << ", " << y;
      }
    }
  }
}

// Two points 100 m apart: the first post at 100 m, the second at the rise
// above it (above ground level, where the look-up is exact).
class Slope : public ::testing::Test {
 protected:
  void SetUp() override { map.CreateGrid(30, 10, 100); }
  void Rise(int metres) { map.SetPost(1, 0, static_cast<int16_t>(100 + metres)); }
  CElevationMap map;
};

TEST_F(Slope, BandsForRisesAndFallsOver100Metres) {
  struct Case {
    int rise;
    float factor;
  } cases[] = {
      {35, 0.0f},  {34, 0.25f},  {21, 0.25f},  {20, 0.5f},   {14, 0.5f},  {13, 1.0f},   {0, 1.0f},
      {-19, 1.0f}, {-20, 1.25f}, {-30, 1.25f}, {-34, 1.25f}, {-35, 0.0f}, {-100, 0.0f},
  };
  for (const Case& c : cases) {
    Rise(c.rise);
    int blocked = -1;
    EXPECT_FLOAT_EQ(map.SlopeMobilityFactor(0, 0, 10, 0, &blocked, qor::kMoverVehicle, 0), c.factor)
        << c.rise;
    EXPECT_EQ(blocked, 0) << c.rise;
    EXPECT_FLOAT_EQ(map.SlopeOnlyFactor(0, 0, 10, 0), c.factor) << c.rise;
  }
}

TEST_F(Slope, TerrainAtTheFirstPoint) {
  AddType(map, "Road", 1.0f, 1.5f, 0);
  AddType(map, "Forest", 0.5f, 0.5f, 10);
  AddType(map, "Swamp", 1.0f, -1.0f, 0);
  CTerrain* road = AddArea(map, 0, -2, -2, 2, 2);
  int blocked = -1;

  // A road-like factor overrides even a stopping slope, unless terrain is ignored.
  Rise(35);
  EXPECT_FLOAT_EQ(map.SlopeMobilityFactor(0, 0, 10, 0, &blocked, qor::kMoverVehicle, 0), 1.5f);
  EXPECT_FLOAT_EQ(map.SlopeOnlyFactor(0, 0, 10, 0), 1.5f);
  EXPECT_FLOAT_EQ(map.SlopeMobilityFactor(0, 0, 10, 0, &blocked, qor::kMoverVehicle, 1), 0.0f);

  road->m_typeIndex = 1;  // forest: factor times slope
  Rise(20);
  EXPECT_FLOAT_EQ(map.SlopeMobilityFactor(0, 0, 10, 0, &blocked, qor::kMoverVehicle, 0), 0.25f);
  EXPECT_FLOAT_EQ(map.SlopeOnlyFactor(0, 0, 10, 0), 0.5f);

  road->m_typeIndex = 2;  // swamp: blocked by the terrain on a passable slope...
  Rise(0);
  EXPECT_FLOAT_EQ(map.SlopeMobilityFactor(0, 0, 10, 0, &blocked, qor::kMoverVehicle, 0), -1.0f);
  EXPECT_EQ(blocked, 1);
  // ...and by the slope, not the terrain, on a stopping one.
  Rise(40);
  EXPECT_FLOAT_EQ(map.SlopeMobilityFactor(0, 0, 10, 0, &blocked, qor::kMoverVehicle, 0), 0.0f);
  EXPECT_EQ(blocked, 0);
}

TEST_F(Slope, MoveFactorBetweenReportsTheAreaThatStops) {
  AddType(map, "Town", 1.0f, 1.0f, 8, /*structure=*/true);
  AddType(map, "Forest", 0.5f, 0.5f, 10);
  AddType(map, "Lake", 1.0f, 0.0f, 0, false, /*water=*/true);
  CTerrain* forest = AddArea(map, 1, -2, -2, 2, 2);
  CTerrain* town = AddArea(map, 0, 8, -2, 12, 2);
  int blocked = -1;
  CTerrain* area = nullptr;

  // A structure refusing vehicles at the second point.
  EXPECT_FLOAT_EQ(map.MoveFactorBetween(0, 0, 10, 0, qor::kMoverVehicle, &blocked, &area), -1.0f);
  EXPECT_EQ(blocked, 1);
  EXPECT_EQ(area, town);

  // A stopping second point is reported but the slope factor still comes back.
  town->m_typeIndex = 2;
  EXPECT_FLOAT_EQ(map.MoveFactorBetween(0, 0, 10, 0, qor::kMoverVehicle, &blocked, &area), 0.5f);
  EXPECT_EQ(blocked, 1);
  EXPECT_EQ(area, town);

  // No second area: the first point's area is reported, nothing blocks.
  town->m_typeIndex = 1;
  town->SetPoints({{50, 50}, {60, 50}, {60, 60}});
  EXPECT_FLOAT_EQ(map.MoveFactorBetween(0, 0, 10, 0, qor::kMoverVehicle, &blocked, &area), 0.5f);
  EXPECT_EQ(blocked, 0);
  EXPECT_EQ(area, forest);
}

// A cliff: the post at x = 30 stands 100 m above the others.
class Cliff : public ::testing::Test {
 protected:
  void SetUp() override {
    map.CreateGrid(60, 10);
    map.SetPost(3, 0, 100);
  }
  CElevationMap map;
};

TEST_F(Cliff, FirstBlockedPoint) {
  int bx = -1, by = -1;
  EXPECT_EQ(map.FirstBlockedPoint(0, 0, 45, 0, &bx, &by), 1);
  EXPECT_EQ(bx, 20);
  EXPECT_EQ(by, 0);
  // Less than 10 units apart in both axes: the ground is not looked at.
  EXPECT_EQ(map.FirstBlockedPoint(25, 0, 34, 9, &bx, &by), 0);
  EXPECT_EQ(map.FirstBlockedPoint(0, 0, 15, 0, &bx, &by), 0);
}

TEST_F(Cliff, FindObstructionAlongLine) {
  float hx = -1, hy = -1;
  CTerrain* area = nullptr;
  EXPECT_EQ(map.FindObstructionAlongLine(0, 0, 45, 0, &hx, &hy, &area, qor::kMoverVehicle), 1);
  EXPECT_FLOAT_EQ(hx, 30.0f);
  EXPECT_EQ(area, nullptr);
  // Dismounts climb anything; aircraft are never stopped.
  EXPECT_EQ(map.FindObstructionAlongLine(0, 0, 45, 0, &hx, &hy, &area, qor::kMoverDismount), 0);
  EXPECT_EQ(map.FindObstructionAlongLine(0, 0, 45, 0, &hx, &hy, &area, qor::kMoverRotaryWing), 0);
  // A structure that takes nobody stops dismounts at its first step inside.
  AddType(map, "Bunker", 1.0f, 1.0f, 5, /*structure=*/true);
  CTerrain* bunker = AddArea(map, 0, 38, -5, 52, 5);
  EXPECT_EQ(map.FindObstructionAlongLine(0, 0, 55, 0, &hx, &hy, &area, qor::kMoverDismount), 1);
  EXPECT_FLOAT_EQ(hx, 40.0f);
  EXPECT_EQ(area, bunker);
  EXPECT_EQ(map.IsStructureBlocking(45, 0, qor::kMoverDismount), 1);
  EXPECT_EQ(map.IsStructureBlocking(45, 0, qor::kMoverFixedWing), 0);
}

class Coordinates : public ::testing::Test {
 protected:
  void SetUp() override {
    map.CreateGrid(100, 80);
    map.m_originEasting = 9950;
    map.m_originNorthing = 9990;
    map.m_originSquare = "OR";
    map.m_eastSquare = "EA";
    map.m_northSquare = "NO";
    map.m_northEastSquare = "NE";
    map.ComputeGridLineOffsets();
  }
  CElevationMap map;
};

TEST_F(Coordinates, GridReferences) {
  struct Case {
    float x, y;
    const char* text;
  } cases[] = {
      {0, 0, "OR99509990"},         // origin square
      {12.5f, 3.4f, "OR99639993"},  // rounded to 10 m
      {50, 0, "EA00009990"},        // easting exactly 10000 wraps
      {0, 10, "NO99500000"},        // northing wraps
      {60, 20, "NE00100010"},       // both wrap
      {100, 80, "NE00500070"},      // the far corner is on the map
      {100.4f, 0, "EA00509990"},    // rounds onto the far edge
      {100.5f, 0, "Off of map"},    // just beyond the east edge
      {0, 80.5f, "Off of map"},     // just beyond the north edge
      {-0.6f, 0, "OR99509990"},     // rounds toward zero onto the west edge
      {-1.5f, 0, "Off of map"},
  };
  for (const Case& c : cases) EXPECT_EQ(map.GridReferenceText(c.x, c.y), c.text) << c.x << ", " << c.y;
}

TEST_F(Coordinates, PixelConversionsBothWays) {
  struct ToPixel {
    float x, y;
    int px, py, onMap;
  } toPixel[] = {
      {0, 0, 0, 40, 1},  {100, 80, 50, 0, 1}, {2, 78, 1, 1, 1}, {3, 0, 2, 40, 1},  {101, 0, 51, 40, 0},
      {-2, 0, 0, 40, 1}, {-3, 0, -1, 40, 0},  {0, 82, 0, 0, 1}, {0, 83, 0, -1, 0},
  };
  for (const ToPixel& c : toPixel) {
    int px = 0, py = 0;
    EXPECT_EQ(map.MapToPixel(c.x, c.y, &px, &py), c.onMap) << c.x << ", " << c.y;
    EXPECT_EQ(px, c.px) << c.x << ", " << c.y;
    EXPECT_EQ(py, c.py) << c.x << ", " << c.y;
  }
  struct ToMap {
    int px, py;
    float x, y;
    int onMap;
  } toMap[] = {
      {0, 0, 0, 80, 1}, {50, 40, 100, 0, 1}, {10, 5, 20, 70, 1}, {51, 0, 102, 80, 0}, {0, 41, 0, -2, 0},
  };
  for (const ToMap& c : toMap) {
    float x = 0, y = 0;
    EXPECT_EQ(map.PixelToMap(c.px, c.py, &x, &y), c.onMap) << c.px << ", " << c.py;
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
  }
  // Inverse on every whole pixel of the map.
  for (int px = 0; px <= 50; ++px) {
    for (int py = 0; py <= 40; ++py) {
      float x = 0, y = 0;
      int bx = -1, by = -1;
      ASSERT_EQ(map.PixelToMap(px, py, &x, &y), 1);
      ASSERT_EQ(map.MapToPixel(x, y, &bx, &by), 1);
      ASSERT_EQ(bx, px);
      ASSERT_EQ(by, py);
    }
  }
}

TEST_F(Coordinates, GridLineOffsets) {
  EXPECT_EQ(map.m_eastOffset, 50);
  EXPECT_EQ(map.m_northOffset, 10);
  EXPECT_EQ(map.m_eastLabelStart, 0);
  EXPECT_EQ(map.m_northLabelStart, 0);
  map.m_originEasting = 1234;
  map.m_originNorthing = 500;
  map.ComputeGridLineOffsets();
  EXPECT_EQ(map.m_eastOffset, 66);
  EXPECT_EQ(map.m_northOffset, 100);
  EXPECT_EQ(map.m_eastLabelStart, 7);
  EXPECT_EQ(map.m_northLabelStart, 4);
}

}  // namespace
