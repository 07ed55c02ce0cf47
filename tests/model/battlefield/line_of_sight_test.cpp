#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/sight_target.h"
#include "tests/model/battlefield/ground_fixtures.h"

namespace {

using qor::testing::AddArea;
using qor::testing::AddType;
using qor::testing::StructureOf;

struct Halted : qor::SightTarget {
  bool halted = false;
  bool IsHaltedAtNode() const override { return halted; }
};

// Flat ground at 0 m; the observer at (10, 50) looks 2 km east at (210, 50),
// sampling every 100 m at x = 20, 30, ..., 200.
class LineOfSight : public ::testing::Test {
 protected:
  void SetUp() override { map.CreateGrid(300, 100); }
  void Ridge(int x, int metres) {
    for (int j = 0; j < 10; ++j) map.SetPost(x / 10, j, static_cast<int16_t>(metres));
  }
  int Look(float tx = 210, int targetClass = qor::kMoverVehicle, const qor::SightTarget* target = nullptr) {
    bearing = range = -1;
    visibility = -1;
    return map.LineOfSight(10, 50, tx, 50, 2.0f, 2.0f, &bearing, &range, &visibility, target,
                           qor::kMoverVehicle, targetClass);
  }
  CElevationMap map;
  float bearing = -1, range = -1, visibility = -1;
};

TEST_F(LineOfSight, OverFlatGround) {
  ASSERT_EQ(Look(), 1);
  EXPECT_FLOAT_EQ(visibility, 1.0f);
  EXPECT_FLOAT_EQ(bearing, std::atan2(2000.0f, 0.0f));
  EXPECT_FLOAT_EQ(range, 2000.0f);
}

TEST_F(LineOfSight, GroundAtTheTargetAngleDoesNotBlock) {
  // Eye and target top both at 2 m: ground of 3 m is exactly at the target
  // angle after the 1 m allowance.
  Ridge(110, 3);
  EXPECT_EQ(Look(), 1);
  Ridge(110, 4);
  EXPECT_EQ(Look(), 0);
  EXPECT_FLOAT_EQ(range, -1.0f);  // written only when the target is seen
}

TEST_F(LineOfSight, UnderTwoHundredMetresThereAreNoSamples) {
  Ridge(20, 500);
  EXPECT_EQ(Look(29), 1);
  EXPECT_EQ(Look(31), 0);
}

TEST_F(LineOfSight, CoverAlongTheLineAndAtEitherEnd) {
  AddType(map, "Forest", 0.5f, 1.0f, 10);
  AddType(map, "Wood", 0.6f, 1.0f, 10);
  CTerrain* forest = AddArea(map, 0, 105, 40, 115, 60);  // holds the sample at x = 110
  ASSERT_EQ(Look(), 1);
  EXPECT_FLOAT_EQ(visibility, 0.5f);
  // Cover at the target counts half: 0.6 + 0.4 / 2.
  forest->SetPoints({{205, 40}, {215, 40}, {215, 60}, {205, 60}});
  forest->m_typeIndex = 1;
  ASSERT_EQ(Look(), 1);
  EXPECT_FLOAT_EQ(visibility, 0.8f);
  // ...only when the cover stands at least as tall as the target.
  float b = 0, r = 0, v = 0;
  ASSERT_EQ(map.LineOfSight(10, 50, 210, 50, 2.0f, 12.0f, &b, &r, &v, nullptr, 1, 1), 1);
  EXPECT_FLOAT_EQ(v, 1.0f);
  // The same at the observer's end.
  forest->SetPoints({{5, 40}, {15, 40}, {15, 60}, {5, 60}});
  ASSERT_EQ(Look(), 1);
  EXPECT_FLOAT_EQ(visibility, 0.8f);
  // Given elevations skip the end-point rules.
  ASSERT_EQ(map.LineOfSightAtElevation(10, 50, 0, 210, 50, 0, 2.0f, 2.0f, &b, &r, &v, nullptr, 1, 1), 1);
  EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(LineOfSight, DismountInAStructure) {
  CTerrainType* house = AddType(map, "House", 1.0f, 1.0f, 6, /*structure=*/true);
  CTTCapStructure* s = StructureOf(house);
  s->m_accept[CTTCapStructure::kDismount] = true;
  s->m_accept[CTTCapStructure::kVehicle] = true;
  s->m_size[CTTCapStructure::kDismount] = 0.5f;
  s->m_size[CTTCapStructure::kVehicle] = 0.5f;
  AddArea(map, 0, 205, 45, 215, 55);
  Halted target;
  struct Case {
    int targetClass;
    bool halted;
    float visibility;
  } cases[] = {
      {qor::kMoverVehicle, false, 1.0f + (0.5f - 1.0f) * 0.8333333f},
      {qor::kMoverDismount, false, 0.375f},
      {qor::kMoverDismount, true, 1.0f + (0.0625f - 1.0f) * 0.8333333f},
  };
  for (const Case& c : cases) {
    target.halted = c.halted;
    ASSERT_EQ(Look(210, c.targetClass, &target), 1);
    EXPECT_FLOAT_EQ(visibility, c.visibility) << c.targetClass << " halted " << c.halted;
  }
  // A size modifier of 0 hides the target completely; the bearing is not
  // written either.
  s->m_size[CTTCapStructure::kDismount] = 0.0f;
  EXPECT_EQ(Look(210, qor::kMoverDismount, &target), 0);
  EXPECT_FLOAT_EQ(bearing, -1.0f);
  // A class the structure refuses is not inside it: no structure rule.
  EXPECT_EQ(Look(210, qor::kMoverWaterborne, &target), 1);
}

TEST_F(LineOfSight, ObserverInATowerSeesOverARidge) {
  CTerrainType* tower = AddType(map, "Tower", 1.0f, 1.0f, 30, /*structure=*/true);
  StructureOf(tower)->m_accept[CTTCapStructure::kVehicle] = true;
  StructureOf(tower)->m_altitude[CTTCapStructure::kVehicle] = 20;
  Ridge(110, 10);
  EXPECT_EQ(Look(), 0);
  AddArea(map, 0, 5, 45, 15, 55);
  EXPECT_EQ(Look(), 1);
  // A given observer elevation stands in for ground and tower.
  float b = 0, r = 0, v = 0;
  EXPECT_EQ(map.LineOfSightAtElevation(10, 50, 0, 210, 50, -99, 2.0f, 2.0f, &b, &r, &v, nullptr, 1, 1), 0);
}

TEST_F(LineOfSight, EndsFarOffTheMapAnswerWithoutOverflow) {
  for (float x : {-3e9f, 3e9f}) {
    EXPECT_EQ(map.LineOfSight(x, 50, x, 50, 2.0f, 2.0f, &bearing, &range, &visibility, nullptr, 1, 1), 1)
        << x;
    EXPECT_FLOAT_EQ(range, 0.0f) << x;
  }
}

// A line of sight asks only the areas whose boxes meet the line. A box is
// only a quick test before the polygon, so with every box widened to the
// whole plane every area is asked, and no answer may change.
TEST(LineOfSightAreas, AskingOnlyTheAreasNearTheLineChangesNoAnswer) {
  CElevationMap map;
  map.CreateGrid(600, 600);
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  for (int i = 0; i < 60; ++i) {
    for (int j = 0; j < 60; ++j) map.SetPost(i, j, static_cast<int16_t>(next(30)));
  }
  AddType(map, "Forest", 0.5f, 1.0f, 10);
  AddType(map, "Brush", 0.8f, 1.0f, 3);
  CTTCapStructure* house = StructureOf(AddType(map, "House", 1.0f, 1.0f, 6, /*structure=*/true));
  house->m_accept[CTTCapStructure::kDismount] = true;
  house->m_size[CTTCapStructure::kDismount] = 0.5f;
  house->m_altitude[CTTCapStructure::kDismount] = 4;
  AddType(map, "Field", 1.0f, 1.0f, 0);
  for (int k = 0; k < 120; ++k) {
    const int x = next(600) - 20;
    const int y = next(600) - 20;
    const int w = 2 + next(40);
    const int h = 2 + next(40);
    CTerrain* area = AddArea(map, next(5), x, y, x + w, y + h);  // type 4: none such
    if (k % 2 == 0) area->SetPoints({{x, y}, {x + w, y + h / 2}, {x + w / 3, y + h}});
  }
  struct Answer {
    int seen;
    float bearing, range, visibility;
  };
  auto lookAll = [&map]() {
    std::vector<Answer> answers;
    uint32_t lines = 99;
    auto coordinate = [&lines](float span) {
      lines = lines * 1664525u + 1013904223u;
      return static_cast<float>(lines >> 8) / static_cast<float>(1u << 24) * span - 10.0f;
    };
    for (int k = 0; k < 3000; ++k) {
      const float x1 = coordinate(620);
      const float y1 = coordinate(620);
      // Mostly short lines, so that the ends' own cover and structures count.
      const float reach = k % 3 == 0 ? 400.0f : 25.0f;
      const float x2 = x1 + coordinate(reach) - reach / 2 + 10.0f;
      const float y2 = y1 + coordinate(reach) - reach / 2 + 10.0f;
      const int targetClass = k % 2 == 0 ? qor::kMoverDismount : qor::kMoverVehicle;
      const float targetHeight = static_cast<float>(k % 13);
      Answer a{};
      if (k % 4 == 0) {
        a.seen = map.LineOfSightAtElevation(x1, y1, k % 8 == 0 ? 20 : -99, x2, y2, -99, 2.0f, targetHeight,
                                            &a.bearing, &a.range, &a.visibility, nullptr, qor::kMoverDismount,
                                            targetClass);
      } else {
        a.seen = map.LineOfSight(x1, y1, x2, y2, 2.0f, targetHeight, &a.bearing, &a.range, &a.visibility,
                                 nullptr, qor::kMoverDismount, targetClass);
      }
      answers.push_back(a);
    }
    return answers;
  };
  const std::vector<Answer> near = lookAll();
  for (const auto& area : map.GetTerrain()->m_areas) {
    area->m_minX = area->m_minY = -1000000;
    area->m_maxX = area->m_maxY = 1000000;
  }
  const std::vector<Answer> all = lookAll();
  ASSERT_EQ(near.size(), all.size());
  int seen = 0;
  int covered = 0;
  for (size_t k = 0; k < near.size(); ++k) {
    EXPECT_EQ(near[k].seen, all[k].seen) << k;
    EXPECT_EQ(near[k].bearing, all[k].bearing) << k;
    EXPECT_EQ(near[k].range, all[k].range) << k;
    EXPECT_EQ(near[k].visibility, all[k].visibility) << k;
    seen += near[k].seen;
    covered += near[k].seen == 1 && near[k].visibility != 1.0f ? 1 : 0;
  }
  // The lines meet every case: blocked, seen in the clear and through cover.
  EXPECT_GT(seen, 300);
  EXPECT_LT(seen, 2900);
  EXPECT_GT(covered, 100);
}

// A wide flat map with the observer in the middle.
class SightFan : public ::testing::Test {
 protected:
  void SetUp() override { map.CreateGrid(2000, 2000); }
  CElevationMap map;
};

TEST_F(SightFan, FullFanRaysAndSamples) {
  const qor::SightFan fan = map.ComputeSightFan(1000, 1000, 400, -99);
  EXPECT_EQ(fan.range, 400);
  ASSERT_EQ(fan.rays.size(), 36u);
  for (const qor::SightFanRay& ray : fan.rays) {
    ASSERT_EQ(ray.samples.size(), 79u);  // 8 km of ray every 100 m
    for (const qor::SightFanSample& s : ray.samples) EXPECT_TRUE(s.visible);
  }
  // Ray 0 runs north, ray 9 east, clockwise.
  EXPECT_NEAR(fan.rays[0].samples[0].x, 1000.0f, 1e-3);
  EXPECT_NEAR(fan.rays[0].samples[0].y, 1010.0f, 1e-3);
  EXPECT_NEAR(fan.rays[9].samples[78].x, 1790.0f, 1e-3);
  EXPECT_NEAR(fan.rays[9].samples[78].y, 1000.0f, 1e-3);
  EXPECT_NEAR(fan.rays[18].samples[0].y, 990.0f, 1e-3);
}

TEST_F(SightFan, RayEndsAtTheMapEdge) {
  const qor::SightFan fan = map.ComputeSightFan(100, 1000, 400, -99);
  EXPECT_EQ(fan.rays[27].samples.size(), 10u);  // west: x = 90 .. 0
  EXPECT_NEAR(fan.rays[27].samples.back().x, 0.0f, 1e-3);
}

TEST_F(SightFan, GroundAndCoverHideSamples) {
  // A 50 m ridge 500 m east of the observer hides the ground behind it.
  for (int j = 0; j < 200; ++j) map.SetPost(105, j, 50);
  qor::SightFan fan = map.ComputeSightFan(1000, 1000, 400, -99);
  const auto& east = fan.rays[9].samples;
  EXPECT_TRUE(east[4].visible);   // the ridge top, x = 1050
  EXPECT_FALSE(east[5].visible);  // behind it
  EXPECT_FALSE(east[40].visible);
  // A given eye elevation high above sees over it.
  fan = map.ComputeSightFan(1000, 1000, 400, 1000);
  EXPECT_TRUE(fan.rays[9].samples[5].visible);

  // A forest on two samples halves the visibility limit twice: 8 km / 4.
  for (int j = 0; j < 200; ++j) map.SetPost(105, j, 0);
  AddType(map, "Forest", 0.5f, 1.0f, 10);
  AddArea(map, 0, 1028, 995, 1042, 1005);
  fan = map.ComputeSightFan(1000, 1000, 400, -99);
  const auto& through = fan.rays[9].samples;
  EXPECT_TRUE(through[2].visible);   // in the forest: 300 m / 0.75
  EXPECT_TRUE(through[19].visible);  // 2000 m / 0.25 = 8000 m
  EXPECT_FALSE(through[20].visible);
  EXPECT_TRUE(fan.rays[0].samples[78].visible);  // other rays are clear
}

TEST_F(SightFan, ObserverInCoverHasShorterRays) {
  AddType(map, "Forest", 0.5f, 1.0f, 10);
  AddArea(map, 0, 990, 990, 1010, 1010);
  EXPECT_EQ(map.ComputeSightFan(1000, 1000, 400, -99).samplesPerRay, 59);  // 8 km x 0.75
  EXPECT_EQ(map.ComputeSightFan(1000, 1000, 400, 0).samplesPerRay, 79);    // elevation given
}

TEST_F(SightFan, AHugeSightFactorOrRangeStopsAtTheMapDiagonal) {
  // A factor as a damaged file may store it: the ray would be gigabytes long.
  AddType(map, "Glass", 1e30f, 1.0f, 10);
  AddArea(map, 0, 990, 990, 1010, 1010);
  const int diagonalSamples = int(std::sqrt(2.0) * 2000 * 10 / 100) - 1;
  EXPECT_EQ(map.ComputeSightFan(1000, 1000, 400, -99).samplesPerRay, diagonalSamples);
  EXPECT_EQ(map.ComputeSightFan(1000, 1000, 2000000000, 0).samplesPerRay, diagonalSamples);
  EXPECT_EQ(map.ComputeSectorSightFan(1000, 1000, 400, 0, 400, 6000, 2000000000).samplesPerRay,
            diagonalSamples);
}

TEST_F(SightFan, SectorFans) {
  // 800 to 1600 mils: 45 degrees, 4 rays, the first due east, then
  // counter-clockwise.
  qor::SightFan fan = map.ComputeSectorSightFan(1000, 1000, 400, -99, 1600, 800, -99);
  ASSERT_EQ(fan.rays.size(), 4u);
  EXPECT_NEAR(fan.rays[0].samples[0].x, 1010.0f, 1e-3);
  EXPECT_NEAR(fan.rays[0].samples[0].y, 1000.0f, 1e-3);
  EXPECT_NEAR(fan.rays[1].samples[0].x, 1000.0f + 10.0f * std::cos(0.174533f), 1e-3);
  EXPECT_NEAR(fan.rays[1].samples[0].y, 1000.0f + 10.0f * std::sin(0.174533f), 1e-3);
  // A sector across north: 6000 to 400 mils.
  fan = map.ComputeSectorSightFan(1000, 1000, 400, -99, 400, 6000, -99);
  ASSERT_EQ(fan.rays.size(), 4u);
  EXPECT_NEAR(fan.rays[0].samples[9].x, 1000.0f + 100.0f * std::sin(400 * 0.0009817478f), 1e-2);
  // No limits: 36 rays from east; a ray length of its own.
  fan = map.ComputeSectorSightFan(1000, 1000, 400, -99, -99, -99, 100);
  ASSERT_EQ(fan.rays.size(), 36u);
  EXPECT_EQ(fan.rays[0].samples.size(), 9u);
  EXPECT_NEAR(fan.rays[0].samples[0].x, 1010.0f, 1e-3);
}

}  // namespace
