// Opening a scenario again frees the sighting records the last one held on
// a thread of their own: the new opening plays exactly as the first did,
// and nothing of the old lists is left (under the sanitizers, no leak and
// no use after free).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bench/demo_scene.h"
#include "model/scenario/released_sightings.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// Every unit's sightings: unit, array, side and identification, in order.
std::vector<int> Sightings(bench::DemoScene& scene, size_t* records) {
  std::vector<int> out;
  *records = 0;
  CQorUnits* units = scene.app->Document().GetUnits();
  for (CUnitArray* list : {units->GetFriendlyUnits(), units->GetPlan(1, 0)}) {
    for (int i = 0; list && i < list->GetSize(); ++i) {
      const CUnit* unit = list->GetAt(i);
      out.push_back(-1);
      if (!unit->m_detections) continue;
      for (const auto& ref : *unit->m_detections) {
        out.insert(out.end(), {ref->m_unitIndex, ref->m_arrayIndex, ref->m_side, ref->m_unidentified});
        ++*records;
      }
    }
  }
  return out;
}

TEST(ReopenSightings, ASecondOpeningPlaysAsTheFirstWithTheOldListsFreed) {
  EnsureWidgetsApp();
  bench::DemoScene scene(400);
  std::vector<std::vector<int>> seen;
  for (int opening = 0; opening < 3; ++opening) {
    if (opening > 0) scene.Open();
    for (int pass = 0; pass < 3; ++pass) scene.PassWithoutFrame(16);
    size_t records = 0;
    seen.push_back(Sightings(scene, &records));
    EXPECT_GT(records, 400u) << "opening " << opening;
  }
  WaitForReleasedSightings();
  EXPECT_TRUE(seen[1] == seen[0]);
  EXPECT_TRUE(seen[2] == seen[0]);
}

}  // namespace
}  // namespace qor::testing
