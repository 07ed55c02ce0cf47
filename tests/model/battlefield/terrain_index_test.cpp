// The terrain look-ups and the line of sight ask only the areas of a point's
// cell; here they are checked against a plain scan over every area of the
// generator's realistic map, at random points and on the areas' own corners
// and edges, where rounding and the polygon rule matter most.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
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

// Every look-up at the whole-unit point, including the probe a line of sight
// uses, against a plain scan of the whole list.
void ExpectPlainAnswers(CTerrainArray& terrain, float x, float y) {
  SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
  const CTerrain* someArea = terrain.m_areas[terrain.m_areas.GetSize() / 2];
  const qor::TerrainProbe probe(terrain);
  EXPECT_EQ(terrain.GetHeightAt(x, y), mapgen::PlainHeightAt(terrain, x, y));
  for (const CTerrain* excluded : {static_cast<const CTerrain*>(nullptr), someArea}) {
    const float factor = mapgen::PlainSightFactor(terrain, x, y, excluded);
    EXPECT_EQ(terrain.GetSightFactor(x, y, excluded), factor);
    int height = 0;
    float probeFactor = 0.0f;
    probe.CoverAt(x, y, excluded, &height, &probeFactor);
    EXPECT_EQ(height, mapgen::PlainHeightAt(terrain, x, y));
    EXPECT_EQ(probeFactor, factor);
  }
  EXPECT_EQ(terrain.GetTerrainNameAt(x, y), mapgen::PlainTerrainName(terrain, x, y));
  for (int moverClass :
       {int{qor::kMoverVehicle}, int{qor::kMoverDismount}, int{qor::kMoverAny}, 0x41, 0x12}) {
    float indirect = 0, direct = 0, size = 0, probeSize = 0, plainSize = 0;
    int altitude = 0, probeAltitude = 0, plainAltitude = 0;
    const CTerrain* plain = mapgen::PlainStructureAt(terrain, x, y, moverClass, &plainSize, &plainAltitude);
    EXPECT_EQ(terrain.GetStructureAt(x, y, moverClass, &indirect, &direct, &size, &altitude), plain);
    EXPECT_EQ(probe.StructureAt(x, y, moverClass, &indirect, &direct, &probeSize, &probeAltitude), plain);
    EXPECT_EQ(size, plainSize);
    EXPECT_EQ(probeSize, plainSize);
    EXPECT_EQ(altitude, plainAltitude);
    EXPECT_EQ(probeAltitude, plainAltitude);
    EXPECT_EQ(terrain.GetMoveFactor(x, y, moverClass, 0),
              mapgen::PlainMoveFactor(terrain, x, y, moverClass, 0));
    CTerrain* refusing = nullptr;
    const int plainRefusing = mapgen::PlainRefusingArea(terrain, x, y, moverClass);
    EXPECT_EQ(terrain.FindRefusingTerrainAt(x, y, &refusing, moverClass), plainRefusing >= 0 ? 1 : 0);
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

TEST(TerrainIndex, PointLookUpsAnswerAsAPlainScanOfEveryArea) {
  CTerrainArray& terrain = *RealisticMap().GetTerrain();
  ASSERT_GT(terrain.m_areas.GetSize(), 300);
  int inside = 0;
  for (const auto& [x, y] : TestPoints(terrain)) {
    inside += mapgen::PlainAreasAt(terrain, x, y).empty() ? 0 : 1;
    ExpectPlainAnswers(terrain, x, y);
  }
  // The points reach into areas and out of them.
  EXPECT_GT(inside, 1000);
}

// The cover read for points known to lie inside the grid rounds them
// without the guards of Round, and may keep the answer of the last set it
// read: wherever it may be used it must answer as the guarded read, bit for
// bit, for every area left out (a memo for each), with and without a memo,
// at the test points (neighbours one after another, so sets repeat) and at
// the half units either side of which the rounding turns, on the usual map
// and on one dense with areas.
TEST(TerrainIndex, CoverInsideTheGridAnswersAsTheGuardedRead) {
  const std::unique_ptr<CElevationMap> dense = mapgen::BuildRealisticMap({3, 1500});
  for (const CElevationMap* map : {&RealisticMap(), static_cast<const CElevationMap*>(dense.get())}) {
    const CTerrainArray& terrain = *map->GetTerrain();
    const qor::TerrainProbe probe(terrain);
    const CTerrain* building = nullptr;
    for (const auto& area : terrain.m_areas) {
      if (area->m_typeIndex == mapgen::kRealBuilding) building = area.get();
    }
    const CTerrain* middle = terrain.m_areas[terrain.m_areas.GetSize() / 2];
    std::vector<std::pair<float, float>> points;
    for (const auto& [x, y] : TestPoints(terrain)) {
      const float half = std::floor(x) + 0.5f;
      for (float px : {x, half, std::nextafter(half, -INFINITY), std::nextafter(half, INFINITY)}) {
        points.emplace_back(px, y);
        points.emplace_back(y, px);
      }
    }
    const CTerrain* const excludedAreas[] = {nullptr, building, middle};
    qor::TerrainProbe::CoverMemo memos[3];
    const qor::TerrainIndex& index = terrain.GetIndex();
    uint32_t lastSet = qor::TerrainIndex::kAskEntries;
    int covered = 0, repeated = 0;
    for (const auto& [x, y] : points) {
      if (!(x >= 0.0f && y >= 0.0f)) continue;
      const uint32_t set = index.SetAt(qor::Round(x), qor::Round(y));
      repeated += set == lastSet && !index.AreasOf(set).empty() ? 1 : 0;
      lastSet = set;
      for (int e = 0; e < 3; ++e) {
        int height = -1;
        float factor = -1.0f;
        probe.CoverAt(x, y, excludedAreas[e], &height, &factor);
        for (qor::TerrainProbe::CoverMemo* memo :
             {static_cast<qor::TerrainProbe::CoverMemo*>(nullptr), &memos[e]}) {
          int insideHeight = -2;
          float insideFactor = -2.0f;
          probe.CoverAtInside(x, y, excludedAreas[e], &insideHeight, &insideFactor, memo);
          ASSERT_EQ(insideHeight, height) << x << ", " << y;
          ASSERT_EQ(std::bit_cast<uint32_t>(insideFactor), std::bit_cast<uint32_t>(factor)) << x << ", " << y;
        }
        covered += height != 0 ? 1 : 0;
      }
    }
    // The points reach into areas, and the same set comes back.
    EXPECT_GT(covered, 1000);
    EXPECT_GT(repeated, 1000);
  }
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

// A line from an observer 2 m tall must answer as the plain scan of every
// area does; counts the lines seen and those seen through cover.
struct TestLine {
  float x1, y1, x2, y2, height;
  int observerClass, targetClass;
};
void ExpectPlainLine(const CElevationMap& map, const TestLine& l, int* seen, int* covered) {
  float bearing = 0, range = 0, visibility = 0;
  const int answer = map.LineOfSight(l.x1, l.y1, l.x2, l.y2, 2.0f, l.height, &bearing, &range, &visibility,
                                     nullptr, l.observerClass, l.targetClass);
  const mapgen::PlainSight plain =
      mapgen::PlainLineOfSight(map, l.x1, l.y1, l.x2, l.y2, 2.0f, l.height, l.observerClass, l.targetClass);
  ASSERT_EQ(answer, plain.seen);
  if (answer != 1) return;
  EXPECT_EQ(bearing, plain.bearing);
  EXPECT_EQ(range, plain.range);
  EXPECT_EQ(visibility, plain.visibility);
  ++*seen;
  *covered += visibility != 1.0f ? 1 : 0;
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
    SCOPED_TRACE(testing::Message() << k << ": " << x1 << ", " << y1 << " to " << x2 << ", " << y2);
    ASSERT_NO_FATAL_FAILURE(
        ExpectPlainLine(map, {x1, y1, x2, y2, height, observerClass, targetClass}, &seen, &covered));
  }
  // Blocked lines, clear ones and lines through cover all occur.
  EXPECT_GT(seen, 300);
  EXPECT_LT(seen, 2700);
  EXPECT_GT(covered, 100);
}

// Where a block's masks say which areas hold each of its points, the index
// keeps every point's set of areas. On a dense region of a map of 1,500
// areas, crossed by a strip too large for the row test (its blocks are asked
// the plain way), every point's set is the list of areas holding it, and the
// probe's cover and structure answer as the terrain's own look-ups do, with
// a building excluded and again after the types changed.
TEST(TerrainIndex, EveryPointOfADenseRegionKnowsItsAreas) {
  const std::unique_ptr<CElevationMap> map = mapgen::BuildRealisticMap({3, 1500});
  CTerrainArray& terrain = *map->GetTerrain();
  ASSERT_GT(terrain.m_areas.GetSize(), 1200);
  const CTerrain* building = nullptr;
  for (const auto& area : terrain.m_areas) {
    if (area->m_typeIndex == mapgen::kRealBuilding) building = area.get();
  }
  ASSERT_NE(building, nullptr);
  constexpr int kSide = 256;
  const int x0 = building->m_minX - kSide / 2, y0 = building->m_minY - kSide / 2;
  // A zigzag strip over 1,000 rows with 1,100 corners.
  std::vector<CPoint> strip;
  for (int c = 0; c < 550; ++c) strip.push_back({x0 + 60 + 3 * (c % 2), y0 - 372 + 2 * c});
  for (int c = 549; c >= 0; --c) strip.push_back({x0 + 70 + 3 * (c % 2), y0 - 372 + 2 * c});
  auto area = std::make_unique<CTerrain>();
  area->m_typeIndex = mapgen::kRealWood;
  area->SetPoints(std::move(strip));
  ASSERT_FALSE(area->HasRows());
  terrain.m_areas.Add(std::move(area));

  // Every area asked for every point of its box within the region.
  std::vector<std::vector<const CTerrain*>> plain(size_t{kSide} * kSide);
  for (const auto& a : terrain.m_areas) {
    for (int y = std::max(y0, a->m_minY); y <= std::min(y0 + kSide - 1, a->m_maxY); ++y) {
      for (int x = std::max(x0, a->m_minX); x <= std::min(x0 + kSide - 1, a->m_maxX); ++x) {
        if (a->ContainsRounded(x, y)) plain[size_t(y - y0) * kSide + size_t(x - x0)].push_back(a.get());
      }
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as built" : "types changed");
    const qor::TerrainIndex& index = terrain.GetIndex();
    const qor::TerrainProbe probe(terrain);
    int asked = 0, known = 0, several = 0, structures = 0;
    for (int y = y0; y < y0 + kSide; ++y) {
      for (int x = x0; x < x0 + kSide; ++x) {
        const std::vector<const CTerrain*>& holding = plain[size_t(y - y0) * kSide + size_t(x - x0)];
        const uint32_t set = index.SetAt(x, y);
        if (set == qor::TerrainIndex::kAskEntries) {
          ++asked;
        } else {
          const std::span<const CTerrain* const> areas = index.AreasOf(set);
          ASSERT_EQ(std::vector<const CTerrain*>(areas.begin(), areas.end()), holding) << x << ", " << y;
          ++known;
          several += holding.size() > 1 ? 1 : 0;
        }
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        for (const CTerrain* excluded : {static_cast<const CTerrain*>(nullptr), building}) {
          int height = 0;
          float factor = 0.0f;
          probe.CoverAt(fx, fy, excluded, &height, &factor);
          ASSERT_EQ(height, terrain.GetHeightAt(fx, fy)) << x << ", " << y;
          ASSERT_EQ(factor, terrain.GetSightFactor(fx, fy, excluded)) << x << ", " << y;
        }
        float indirect = 0, direct = 0, size = 0, plainSize = 0;
        int altitude = 0, plainAltitude = 0;
        const CTerrain* expected =
            mapgen::PlainStructureAt(terrain, fx, fy, qor::kMoverDismount, &plainSize, &plainAltitude);
        ASSERT_EQ(probe.StructureAt(fx, fy, qor::kMoverDismount, &indirect, &direct, &size, &altitude),
                  expected);
        ASSERT_EQ(size, plainSize);
        ASSERT_EQ(altitude, plainAltitude);
        ASSERT_EQ(terrain.GetStructureAt(fx, fy, qor::kMoverDismount, &indirect, &direct, &size, &altitude),
                  expected);
        structures += expected != nullptr ? 1 : 0;
      }
    }
    // Points of all three kinds of block, overlaps and buildings occur.
    EXPECT_GT(asked, 1000);
    EXPECT_GT(known, 30000);
    EXPECT_GT(several, 1000);
    EXPECT_GT(structures, 100);
    EXPECT_GT(index.PointBlockCount(), 100u);
    // A type's facts are read at each look-up, not kept in the index.
    terrain.m_types[mapgen::kRealRoad]->m_height = 4;
    terrain.m_types[mapgen::kRealRoad]->m_sightFactor = 0.75f;
    terrain.m_types[mapgen::kRealForest]->m_height = 30;
  }
}

// Lines of sight over a map of 1,500 areas answer as the plain scan does.
TEST(TerrainIndex, LinesOfSightOverManyAreasAnswerAsAPlainScan) {
  const std::unique_ptr<CElevationMap> map = mapgen::BuildRealisticMap({5, 1500});
  qor::Random rng(31);
  auto coordinate = [&](int span) { return static_cast<float>(rng.Rand() % (span * 10)) / 10.0f; };
  int seen = 0, covered = 0;
  for (int k = 0; k < 1500; ++k) {
    const float x1 = coordinate(2000), y1 = coordinate(2000);
    const float x2 = x1 + coordinate(600) - 300.0f, y2 = y1 + coordinate(600) - 300.0f;
    const float height = static_cast<float>(k % 4) * 2.5f;
    const int observerClass = k % 2 == 0 ? qor::kMoverDismount : qor::kMoverVehicle;
    SCOPED_TRACE(testing::Message() << k << ": " << x1 << ", " << y1 << " to " << x2 << ", " << y2);
    ASSERT_NO_FATAL_FAILURE(
        ExpectPlainLine(*map, {x1, y1, x2, y2, height, observerClass, qor::kMoverDismount}, &seen, &covered));
  }
  EXPECT_GT(seen, 150);
  EXPECT_GT(covered, 50);
}

// One probe walked along lines of samples, as a line of sight walks it: the
// same set of areas comes back sample after sample while the area left out
// changes between calls (none, a building, a forest the samples stand in);
// every answer must follow both, whatever the probe keeps between calls.
TEST(TerrainIndex, ProbeWalkedAlongLinesAnswersAsAPlainScan) {
  const std::unique_ptr<CElevationMap> map = mapgen::BuildRealisticMap({9, 1500});
  const CTerrainArray& terrain = *map->GetTerrain();
  const CTerrain* building = nullptr;
  const CTerrain* forest = nullptr;
  for (const auto& area : terrain.m_areas) {
    if (area->m_typeIndex == mapgen::kRealBuilding) building = area.get();
    if (area->m_typeIndex == mapgen::kRealForest && forest == nullptr) forest = area.get();
  }
  ASSERT_NE(building, nullptr);
  ASSERT_NE(forest, nullptr);
  qor::Random rng(17);
  auto coordinate = [&](int span) { return static_cast<float>(rng.Rand() % (span * 10)) / 10.0f; };
  int repeated = 0, dimmed = 0;
  for (int k = 0; k < 300; ++k) {
    // Every tenth line starts inside the forest.
    const float x1 =
        k % 10 == 0 ? static_cast<float>(forest->m_minX + forest->m_maxX) / 2.0f : coordinate(2000);
    const float y1 =
        k % 10 == 0 ? static_cast<float>(forest->m_minY + forest->m_maxY) / 2.0f : coordinate(2000);
    const float bearing = coordinate(628) / 100.0f;
    const float step = k % 3 == 0 ? 0.5f : 10.0f;
    const qor::TerrainProbe probe(terrain);
    const qor::TerrainIndex& index = terrain.GetIndex();
    uint32_t lastSet = qor::TerrainIndex::kAskEntries;
    for (int s = 1; s <= 60; ++s) {
      const float x = x1 + step * static_cast<float>(s) * std::sin(bearing);
      const float y = y1 + step * static_cast<float>(s) * std::cos(bearing);
      const uint32_t set = index.SetAt(qor::Round(x), qor::Round(y));
      repeated += set == lastSet && !index.AreasOf(set).empty() ? 1 : 0;
      lastSet = set;
      // Twice at the same point with different areas left out, then the next.
      for (const CTerrain* excluded : {s % 3 == 0 ? building : nullptr, s % 2 == 0 ? forest : nullptr}) {
        int height = 0;
        float factor = 0.0f;
        probe.CoverAt(x, y, excluded, &height, &factor);
        ASSERT_EQ(height, mapgen::PlainHeightAt(terrain, x, y)) << k << ": " << x << ", " << y;
        ASSERT_EQ(factor, mapgen::PlainSightFactor(terrain, x, y, excluded)) << k << ": " << x << ", " << y;
        dimmed += factor != 1.0f ? 1 : 0;
      }
    }
  }
  EXPECT_GT(repeated, 500);
  EXPECT_GT(dimmed, 1000);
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

// Outlines of every kind the look-ups meet, overlapping in one small region:
// concave and self-crossing ones, tiny ones, areas that are their own box,
// outlines of fewer than three corners, types outside the type list, and
// outlines too large for the row test (far corners, or too many rows).
// With the far outline, the blocks grow to keep the grid small.
class MixedAreas : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    map.CreateGrid(100, 100);
    qor::testing::AddType(map, "Forest", 0.5f, 0.5f, 15);
    qor::testing::AddType(map, "Wood", 0.7f, 0.7f, 10);
    qor::testing::AddType(map, "Road", 1.0f, 1.5f, 0);
    qor::testing::AddType(map, "Building", 1.0f, 1.0f, 8, true);
    qor::testing::AddType(map, "Lake", 1.0f, -1.0f, 0, false, true);
    qor::testing::AddType(map, "Scrub", 0.9f, 0.8f, 3);
    qor::Random rng(17);
    auto in = [&](int lo, int hi) { return lo + rng.Rand() % (hi - lo + 1); };
    for (int k = 0; k < 60; ++k) {
      const int type = k % 13 == 12 ? 40 : k % 6;  // now and then a type the list lacks
      std::vector<CPoint> points;
      switch (k % 6) {
        case 0:  // a star: concave
        case 1: {
          const int cx = in(-40, 340), cy = in(-40, 340), corners = in(5, 14);
          for (int c = 0; c < 2 * corners; ++c) {
            const double a = 6.2831853 * c / (2 * corners);
            const double r = (c % 2 == 0 ? in(20, 90) : in(3, 30));
            points.push_back({cx + static_cast<int>(std::lround(r * std::cos(a))),
                              cy + static_cast<int>(std::lround(r * std::sin(a)))});
          }
          break;
        }
        case 2:  // corners anywhere: self-crossing, filled alternately
          for (int c = in(4, 9); c > 0; --c) points.push_back({in(-40, 340), in(-40, 340)});
          break;
        case 3: {  // its own box
          const int x = in(-40, 300), y = in(-40, 300);
          points = {{x, y}, {x + in(0, 80), y}, {x + in(0, 80), y + in(0, 80)}, {x, y + in(0, 80)}};
          break;
        }
        case 4: {  // tiny: a unit triangle, a segment, a single corner
          const int x = in(-40, 340), y = in(-40, 340);
          if (k / 6 % 3 == 0) {
            points = {{x, y}, {x + 1, y}, {x, y + 1}};
          } else if (k / 6 % 3 == 1) {
            points = {{x, y}, {x + in(0, 5), y + in(0, 5)}};
          } else {
            points = {{x, y}, {x, y}, {x, y}};
          }
          break;
        }
        default: {  // a long thin sliver
          const int x = in(-40, 340), y = in(-40, 340);
          points = {{x, y}, {x + in(50, 200), y + in(-3, 3)}, {x + in(50, 200), y + in(1, 4)}};
        }
      }
      Add(type, std::move(points));
    }
    // Far corners: the plain polygon test.
    if (GetParam()) Add(5, {{-3000000, -3000000}, {3000000, -2000000}, {150, 3000000}});
    // Too many rows times corners for the row test: a ring of 600 corners.
    std::vector<CPoint> ring;
    for (int c = 0; c < 600; ++c) {
      const double a = 6.2831853 * c / 600;
      ring.push_back({150 + static_cast<int>(std::lround(1200 * std::cos(a))),
                      150 + static_cast<int>(std::lround(1200 * std::sin(a)))});
    }
    Add(1, std::move(ring));
    // Two large overlapping areas laid over everything, one concave.
    Add(0, {{-30, -30}, {330, -30}, {330, 330}, {-30, 330}});
    Add(3, {{0, 0}, {300, 0}, {300, 300}, {150, 60}, {0, 300}});
  }

  void Add(int type, std::vector<CPoint> points) {
    auto area = std::make_unique<CTerrain>();
    area->m_typeIndex = type;
    area->SetPoints(std::move(points));
    map.GetTerrain()->m_areas.Add(std::move(area));
  }

  // Random points, every point of some whole blocks, and every corner of
  // every area with the points around it and along its edges.
  std::vector<std::pair<float, float>> Points() {
    CTerrainArray& terrain = *map.GetTerrain();
    std::vector<std::pair<float, float>> points;
    auto add = [&](int x, int y) { points.emplace_back(static_cast<float>(x), static_cast<float>(y)); };
    qor::Random rng(23);
    for (int k = 0; k < 1500; ++k) {
      points.emplace_back(static_cast<float>(rng.Rand() % 4200) / 10.0f - 60.0f,
                          static_cast<float>(rng.Rand() % 4200) / 10.0f - 60.0f);
    }
    const int side = std::min(terrain.GetIndex().CellSize(), 32);
    for (int anchor : {-40, 97, 151}) {
      for (int y = anchor; y < anchor + 2 * side; ++y) {
        for (int x = anchor; x < anchor + 2 * side; ++x) add(x, y);
      }
    }
    for (const auto& area : terrain.m_areas) {
      const std::vector<CPoint>& corners = area->GetPoints();
      if (corners.size() > 20) continue;
      for (size_t i = 0; i < corners.size(); ++i) {
        const CPoint a = corners[i], b = corners[(i + 1) % corners.size()];
        for (int d : {-1, 0, 1}) {
          add(a.x + d, a.y);
          add(a.x, a.y + d);
        }
        for (int t = 1; t < 4; ++t) {
          add(a.x + (b.x - a.x) * t / 4, a.y + (b.y - a.y) * t / 4);
          add(a.x + (b.x - a.x) * t / 4 + 1, a.y + (b.y - a.y) * t / 4);
        }
      }
    }
    return points;
  }

  void ExpectPlainAnswersEverywhere() {
    for (const auto& [x, y] : Points()) {
      ExpectPlainAnswers(*map.GetTerrain(), x, y);
      if (HasFailure()) return;
    }
  }

  CElevationMap map;
};

TEST_P(MixedAreas, LookUpsAnswerAsAPlainScanOfEveryArea) {
  ExpectPlainAnswersEverywhere();
  if (GetParam()) return;
  // The blocks drop areas and spare outline tests.
  const CTerrainArray& terrain = *map.GetTerrain();
  const int side = terrain.GetIndex().CellSize();
  int listed = 0, whole = 0, boxes = 0;
  for (int y = -40; y < 340; y += side) {
    for (int x = -40; x < 340; x += side) {
      for (const qor::TerrainIndex::Entry& e : terrain.GetIndex().At(x, y)) {
        ++listed;
        whole += e.byOutline == 0 && e.mask == ~uint64_t{0} ? 1 : 0;
      }
      for (const auto& area : terrain.m_areas) {
        boxes += area->m_minX <= x + side && area->m_maxX >= x - side && area->m_minY <= y + side &&
                         area->m_maxY >= y - side
                     ? 1
                     : 0;
      }
    }
  }
  EXPECT_GT(whole, 200);
  EXPECT_LT(listed, boxes);
}

// The blocks follow a changed outline, a changed list and the same changes
// met by several threads at once.
TEST_P(MixedAreas, LookUpsFollowChangesOfOutlinesAndList) {
  CTerrainArray& terrain = *map.GetTerrain();
  ExpectPlainAnswers(terrain, 150, 150);
  terrain.m_areas[terrain.m_areas.GetSize() - 1]->SetPoints({{100, 100}, {200, 120}, {120, 200}});
  terrain.m_areas[3]->SetPoints({{-20, -20}, {300, 310}, {310, -20}, {-20, 300}});
  ExpectPlainAnswersEverywhere();
  terrain.m_areas.RemoveAt(terrain.m_areas.GetSize() - 2);
  Add(3, {{140, 140}, {170, 140}, {170, 170}, {140, 170}});
  // Threads meet the stale index together: one builds it, all answer.
  constexpr int kThreads = 4;
  std::vector<std::vector<int>> heights(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&terrain, &heights, t] {
      for (int y = 100; y < 200; ++y)
        heights[t].push_back(terrain.GetHeightAt(150.0f, static_cast<float>(y)));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int y = 100; y < 200; ++y) {
      ASSERT_EQ(heights[t][static_cast<size_t>(y - 100)],
                mapgen::PlainHeightAt(terrain, 150.0f, static_cast<float>(y)))
          << y;
    }
  }
  ExpectPlainAnswersEverywhere();
}

INSTANTIATE_TEST_SUITE_P(Blocks, MixedAreas, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("WithFarOutline") : std::string("Near");
                         });

}  // namespace
