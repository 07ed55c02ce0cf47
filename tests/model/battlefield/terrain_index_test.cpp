// The terrain look-ups and the line of sight ask only the areas of a point's
// cell; here they are checked against a plain scan over every area of the
// generator's realistic map, at random points and on the areas' own corners
// and edges, where rounding and the polygon rule matter most.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/random.h"
#include "model/battlefield/elevation_map.h"
#include "tests/model/battlefield/ground_fixtures.h"
#include "tools/mapgen/plain_terrain.h"
#include "tools/mapgen/realistic_map.h"

namespace {

namespace mapgen = qor::mapgen;

const CElevationMap& RealisticMap() {
  static const std::unique_ptr<CElevationMap> map = mapgen::BuildRealisticMap({7, 0});
  return *map;
}

// The crossing rule of the drawing system's alternate-fill region, worked in
// doubles edge by edge: a point is inside when its pixel centre has an odd
// number of edge crossings to its right.
bool CrossingRuleContains(const std::vector<CPoint>& points, int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const double xi = points[i].x, yi = points[i].y, xj = points[j].x, yj = points[j].y;
    if ((yj <= py) != (yi <= py) && px < xj + (py - yj) * (xi - xj) / (yi - yj)) inside = !inside;
  }
  return inside;
}

// Random points over the map and a little beyond, every corner of every
// area and the points around it, and points along the edges.
std::vector<std::pair<float, float>> TestPoints(const CTerrainArray& terrain) {
  std::vector<std::pair<float, float>> points;
  qor::Random rng(5);
  auto coordinate = [&] { return static_cast<float>(rng.Rand() % 22000) / 10.0f - 100.0f; };
  for (int k = 0; k < 3000; ++k) points.emplace_back(coordinate(), coordinate());
  for (const auto& area : terrain.m_areas) {
    const std::vector<CPoint>& corners = area->GetPoints();
    for (size_t i = 0; i < corners.size(); i += 3) {
      const CPoint a = corners[i];
      const CPoint b = corners[(i + 1) % corners.size()];
      for (float dx : {-1.0f, -0.5f, 0.0f, 0.49f, 1.0f}) {
        points.emplace_back(static_cast<float>(a.x) + dx, static_cast<float>(a.y) - dx);
      }
      for (float t : {0.25f, 0.5f}) {
        points.emplace_back(static_cast<float>(a.x) + t * static_cast<float>(b.x - a.x),
                            static_cast<float>(a.y) + t * static_cast<float>(b.y - a.y));
      }
    }
  }
  for (float edge : {0.0f, 2000.0f}) {
    points.emplace_back(edge, edge);
    points.emplace_back(edge, 2000.0f - edge);
  }
  return points;
}

TEST(TerrainIndex, PointLookUpsAnswerAsAPlainScanOfEveryArea) {
  CTerrainArray& terrain = *RealisticMap().GetTerrain();
  ASSERT_GT(terrain.m_areas.GetSize(), 300);
  const CTerrain* someArea = terrain.m_areas[terrain.m_areas.GetSize() / 2];
  int inside = 0;
  for (const auto& [x, y] : TestPoints(terrain)) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    inside += mapgen::PlainAreasAt(terrain, x, y).empty() ? 0 : 1;
    EXPECT_EQ(terrain.GetHeightAt(x, y), mapgen::PlainHeightAt(terrain, x, y));
    for (const CTerrain* excluded : {static_cast<const CTerrain*>(nullptr), someArea}) {
      EXPECT_EQ(terrain.GetSightFactor(x, y, excluded), mapgen::PlainSightFactor(terrain, x, y, excluded));
    }
    EXPECT_EQ(terrain.GetTerrainNameAt(x, y), mapgen::PlainTerrainName(terrain, x, y));
    for (int moverClass :
         {int{qor::kMoverVehicle}, int{qor::kMoverDismount}, int{qor::kMoverAny}, 0x41, 0x12}) {
      float indirect = 0, direct = 0, size = 0, plainSize = 0;
      int altitude = 0, plainAltitude = 0;
      const CTerrain* structure =
          terrain.GetStructureAt(x, y, moverClass, &indirect, &direct, &size, &altitude);
      EXPECT_EQ(structure, mapgen::PlainStructureAt(terrain, x, y, moverClass, &plainSize, &plainAltitude));
      EXPECT_EQ(size, plainSize);
      EXPECT_EQ(altitude, plainAltitude);
      EXPECT_EQ(terrain.GetMoveFactor(x, y, moverClass, 0),
                mapgen::PlainMoveFactor(terrain, x, y, moverClass, 0));
      CTerrain* refusing = nullptr;
      const int refused = terrain.FindRefusingTerrainAt(x, y, &refusing, moverClass);
      const int plainRefusing = mapgen::PlainRefusingArea(terrain, x, y, moverClass);
      EXPECT_EQ(refused, plainRefusing >= 0 ? 1 : 0);
      if (plainRefusing >= 0) {
        EXPECT_EQ(refusing, terrain.m_areas[plainRefusing]);
      }
    }
    for (int filter :
         {int{qor::kFilterAny}, int{qor::kFilterHeight}, int{qor::kFilterSight}, int{qor::kFilterMovement}}) {
      std::vector<int> visited;
      terrain.m_cursor = -1;
      for (int i = terrain.FindTerrainAt(x, y, filter); i != qor::kNotSet;
           i = terrain.FindTerrainAt(x, y, filter)) {
        visited.push_back(i);
      }
      EXPECT_EQ(visited, mapgen::PlainFindSequence(terrain, x, y, filter)) << "filter " << filter;
    }
  }
  // The points reach into areas and out of them.
  EXPECT_GT(inside, 1000);
}

TEST(TerrainIndex, AreasHoldThePointsOfTheCrossingRule) {
  const CTerrainArray& terrain = *RealisticMap().GetTerrain();
  int checked = 0;
  for (int k = 0; k < terrain.m_areas.GetSize(); k += 5) {
    const CTerrain& area = *terrain.m_areas[k];
    for (int y = area.m_minY - 1; y <= area.m_maxY + 1; y += 2) {
      for (int x = area.m_minX - 1; x <= area.m_maxX + 1; ++x) {
        ASSERT_EQ(area.ContainsRounded(x, y), CrossingRuleContains(area.GetPoints(), x, y))
            << "area " << k << " at " << x << ", " << y;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100000);
}

TEST(TerrainIndex, LinesOfSightAnswerAsAPlainScanOfEveryArea) {
  const CElevationMap& map = RealisticMap();
  const CTerrainArray& terrain = *map.GetTerrain();
  qor::Random rng(9);
  auto coordinate = [&](int span) { return static_cast<float>(rng.Rand() % (span * 10)) / 10.0f; };
  int seen = 0, covered = 0;
  for (int k = 0; k < 3000; ++k) {
    float x1 = coordinate(2000), y1 = coordinate(2000);
    // Some lines start on a corner of an area (a house, the edge of a wood).
    if (k % 3 == 0) {
      const CTerrain& area = *terrain.m_areas[rng.Rand() % terrain.m_areas.GetSize()];
      x1 = static_cast<float>(area.GetPoints()[0].x);
      y1 = static_cast<float>(area.GetPoints()[0].y);
    }
    const float x2 = k % 50 == 0 ? 0.0f : x1 + coordinate(900) - 450.0f;
    const float y2 = k % 50 == 0 ? 2000.0f : y1 + coordinate(900) - 450.0f;
    const float height = static_cast<float>(k % 4) * 2.5f;
    const int observerClass = k % 2 == 0 ? qor::kMoverDismount : qor::kMoverVehicle;
    const int targetClass = k % 3 == 0 ? qor::kMoverDismount : qor::kMoverVehicle;
    float bearing = 0, range = 0, visibility = 0;
    const int answer = map.LineOfSight(x1, y1, x2, y2, 2.0f, height, &bearing, &range, &visibility, nullptr,
                                       observerClass, targetClass);
    const mapgen::PlainSight plain =
        mapgen::PlainLineOfSight(map, x1, y1, x2, y2, 2.0f, height, observerClass, targetClass);
    SCOPED_TRACE(testing::Message() << k << ": " << x1 << ", " << y1 << " to " << x2 << ", " << y2);
    ASSERT_EQ(answer, plain.seen);
    if (answer == 1) {
      EXPECT_EQ(bearing, plain.bearing);
      EXPECT_EQ(range, plain.range);
      EXPECT_EQ(visibility, plain.visibility);
      ++seen;
      covered += visibility != 1.0f ? 1 : 0;
    }
  }
  // Blocked lines, clear ones and lines through cover all occur.
  EXPECT_GT(seen, 300);
  EXPECT_LT(seen, 2700);
  EXPECT_GT(covered, 100);
}

// The index follows every change of the list and of an outline.
TEST(TerrainIndex, FollowsChangesOfTheAreas) {
  CElevationMap map;
  map.CreateGrid(1000, 1000);
  qor::testing::AddType(map, "Wood", 0.5f, 1.0f, 10);
  CTerrainArray& terrain = *map.GetTerrain();
  EXPECT_EQ(terrain.GetHeightAt(505, 505), 0);
  CTerrain* wood = qor::testing::AddArea(map, 0, 500, 500, 510, 510);
  EXPECT_EQ(terrain.GetHeightAt(505, 505), 10);
  wood->SetPoints({{700, 700}, {720, 700}, {720, 720}, {700, 720}});
  EXPECT_EQ(terrain.GetHeightAt(505, 505), 0);
  EXPECT_EQ(terrain.GetHeightAt(710, 710), 10);
  std::unique_ptr<CTerrain> taken = terrain.m_areas.Detach(0);
  EXPECT_EQ(terrain.GetHeightAt(710, 710), 0);
  terrain.m_areas.InsertAt(0, std::move(taken));
  EXPECT_EQ(terrain.GetHeightAt(710, 710), 10);
  auto replacement = std::make_unique<qor::TerrainAreaList>();
  terrain.SetTerrains(std::move(replacement));
  EXPECT_EQ(terrain.GetHeightAt(710, 710), 0);
}

}  // namespace
