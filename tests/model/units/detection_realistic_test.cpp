// Detection on the generator's realistic 20 x 20 km ground (hills, forests,
// towns, rivers): the pass that skips pairs too far apart gives exactly the
// sightings, lists and spot reports of the pass that looks at every pair,
// with the units spread over the map and in two facing bands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "display/screen.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/units/unit_array.h"
#include "tests/model/units/combat_fixtures.h"
#include "tests/model/units/detection_results.h"
#include "tests/model/units/realistic_ground.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/realistic_map.h"

namespace {

using qor::testing::CombatScene;

struct Result {
  std::vector<std::string> lists;
  std::vector<std::string> reports;
  int sightings = 0;
  int listed = 0;
};

class RealisticDetection : public qor::testing::RealisticDetectionTest {
 protected:
  RealisticDetection() : RealisticDetectionTest("real") {}

  // Two sides of 150 units, spread or in bands 50 map units apart, every
  // posture; one pass of each side culled or not.
  Result Run(bool bands, uint32_t seed, float light, bool cull) {
    qor::Random random(seed);
    auto uniform = [&](float lo, float hi) { return lo + float(random.Rand()) / 32767.0f * (hi - lo); };
    CUnitArray sides[2];
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < 150; ++i) {
        auto u = std::make_unique<CUnit>(scene.db, random.Rand() % 2);
        u->SetSide(side);
        u->m_x = uniform(1.0f, width - 1.0f);
        const float middle = height * 0.5f;
        u->m_y = !bands      ? uniform(1.0f, height - 1.0f)
                 : side == 0 ? uniform(middle - 150.0f, middle - 25.0f)
                             : uniform(middle + 25.0f, middle + 150.0f);
        u->m_path->ResetToPoint(u->m_x, u->m_y, false);
        u->m_stopped = random.Rand() % 3 != 0;
        if (random.Rand() % 7 == 0) u->m_sprint = 1;
        if (random.Rand() % 9 == 0) u->m_defilade = 1;
        if (random.Rand() % 13 == 0) u->m_destroyed = 1;
        sides[side].Add(std::move(u));
      }
    }
    scene.document.reports.clear();
    scene.fixture.app.SetClockRunning(true);
    CUnitRefArray sightings[2];
    for (int side = 0; side < 2; ++side) {
      sides[side].ClearDetections();
      sides[side].DetectUnits(0, &sides[1 - side], &sightings[side], light, &map, scene.db, &scene.units,
                              nullptr, 1 - side, cull);
    }
    Result result;
    for (int side = 0; side < 2; ++side) {
      for (const auto& unit : sides[side]) {
        std::string line;
        for (const auto& ref : *unit->m_detections) {
          line += std::to_string(ref->m_unitIndex) + ":" + std::to_string(ref->m_range) + ":" +
                  std::to_string(ref->m_unidentified) + " ";
        }
        result.lists.push_back(line);
        result.listed += unit->m_detections->GetSize();
      }
      for (const auto& ref : sightings[side])
        result.lists.push_back("side " + std::to_string(ref->m_unitIndex));
      result.sightings += sightings[side].GetSize();
    }
    for (const auto& r : scene.document.reports) result.reports.push_back(r->m_text);
    return result;
  }
};

TEST_F(RealisticDetection, CulledPassSeesWhatEveryPairSees) {
  for (bool bands : {false, true}) {
    for (uint32_t seed : {1u, 2u}) {
      for (float light : {1.0f, 0.3f}) {
        SCOPED_TRACE(testing::Message()
                     << (bands ? "bands" : "spread") << " seed " << seed << " light " << light);
        const Result every = Run(bands, seed, light, false);
        const Result culled = Run(bands, seed, light, true);
        EXPECT_EQ(every.lists, culled.lists);
        EXPECT_EQ(every.reports, culled.reports);
        EXPECT_GT(every.listed, 0) << "the scene holds sightings";
      }
    }
  }
}

}  // namespace
