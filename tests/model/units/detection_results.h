#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/random.h"
#include "display/screen.h"
#include "model/battlefield/game_map.h"
#include "model/units/detection_counts.h"
#include "model/units/unit_array.h"
#include "tests/model/units/combat_fixtures.h"
#include "tests/model/units/realistic_ground.h"

namespace qor::testing {

// What a detection pass left, to compare passes run different ways: each
// unit's list (target, range, flags, value and the bearing's bits), the
// sides' sightings, the reports, and the work counted since `before`.
struct DetectionPassResult {
  std::vector<std::string> lists;
  std::vector<std::string> reports;
  int64_t sightings = 0;
  int64_t radarHandOffs = 0;
  int64_t sightLines = 0;
  int64_t pairs = 0;
  bool operator==(const DetectionPassResult&) const = default;
};

template <class Reports>
DetectionPassResult CollectDetectionPass(const CUnitArray* sides, const CUnitRefArray* sightings,
                                         const Reports& reports, const DetectionCounts& before) {
  const DetectionCounts& after = DetectionTally();
  DetectionPassResult r;
  for (int side = 0; side < 2; ++side) {
    for (const auto& unit : sides[side]) {
      std::string line;
      for (const auto& ref : *unit->m_detections) {
        line += std::to_string(ref->m_unitIndex) + ":" + std::to_string(ref->m_range) + ":" +
                std::to_string(ref->m_unidentified) + ":" + std::to_string(ref->m_targetValue) + ":" +
                std::to_string(std::bit_cast<uint32_t>(ref->m_bearing)) + " ";
      }
      r.lists.push_back(line);
    }
    for (const auto& ref : sightings[side])
      r.lists.push_back("side " + std::to_string(ref->m_unitIndex) + ":" + std::to_string(ref->m_range));
  }
  for (const auto& report : reports) r.reports.push_back(report->m_text);
  r.sightings = after.sightings - before.sightings;
  r.radarHandOffs = after.radarHandOffs - before.radarHandOffs;
  r.sightLines = after.sightLines - before.sightLines;
  r.pairs = after.pairs - before.pairs;
  return r;
}

// Detection on the generator's realistic ground, written under `name`: a
// tank that sees 1.5 km and a team that sees 1 km, the clock running.
class RealisticDetectionTest : public ::testing::Test {
 protected:
  explicit RealisticDetectionTest(std::string name) : m_name(std::move(name)) {}

  void SetUp() override {
    ASSERT_TRUE(scene.fixture.loaded);
    ASSERT_NO_FATAL_FAILURE(LoadRealisticGameMap(m_name, screen, map));
    width = static_cast<float>(map.GetElevationMap()->m_width);
    height = static_cast<float>(map.GetElevationMap()->m_height);
    scene.db->GetVehicle(0)->m_viewRange = 150;
    scene.db->GetVehicle(1)->m_viewRange = 100;
    scene.fixture.app.SetClockRunning(true);
  }

  static float Uniform(qor::Random& random, float lo, float hi) {
    return lo + float(random.Rand()) / 32767.0f * (hi - lo);
  }

  CombatScene scene;
  CScreen screen;
  CQorGameMap map;
  float width = 0, height = 0;

 private:
  std::string m_name;
};

}  // namespace qor::testing
