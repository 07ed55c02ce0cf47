// Every kept input that once broke a parser runs through its fuzz target
// again; a fault shows as a crash or a sanitizer report here.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/fake_app.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/play_world.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/orders/route_tests.h"
#include "model/units/unit.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, KeptInputsLoadCleanly) {
  const fs::path root = fs::path(QOR_SOURCE_DIR) / "fuzz" / "regressions";
  int inputs = 0;
  for (const auto& target : qor::fuzz::Targets()) {
    const fs::path folder = root / target.name;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      SCOPED_TRACE(entry.path().string());
      const std::vector<uint8_t> bytes = qor::testing::ReadBytes(entry.path());
      EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0) << "no regression inputs under " << root;
}

// The help-map items a route can meet, sub-objects included.
int CountHelpMapItems(const CAITerrainArray* items) {
  int n = 0;
  for (int i = 0; items && i < items->GetSize(); ++i) {
    ++n;
    if (const auto* region = dynamic_cast<const CAITerrainRegion*>(items->GetAt(i)))
      n += CountHelpMapItems(region->m_subObjects.get());
  }
  return n;
}

// A damaged help map whose river region blocks the whole small map: every
// detour around it fails, and refining a unit's route once walked around it
// some three thousand times (half a minute under the sanitizers). Each area
// is now walked around at most once for each leg the route came with.
TEST(FuzzRegressions, RouteRefinementWalksAroundEachAreaOncePerLeg) {
  const auto input =
      fs::path(QOR_SOURCE_DIR) / "fuzz" / "regressions" / "aim" / "river_no_detour_gets_past.aim";
  const std::vector<uint8_t> bytes = qor::testing::ReadBytes(input);
  const qor::fuzz::Target* aim = qor::fuzz::FindTarget("aim");
  ASSERT_NE(aim, nullptr);
  const long before = qor::RouteWork().detours;
  EXPECT_EQ(aim->run(bytes.data(), bytes.size()), 0);
  const long inTarget = qor::RouteWork().detours - before;

  // The target's route again, on the help map it loaded: one leg.
  qor::fuzz::Play play;
  CQorGameMap& map = play.world.HelpMapWorld();
  ASSERT_NE(map.GetAIHelpMap(), nullptr);
  const int areas =
      CountHelpMapItems(map.GetAIHelpMap()) + map.GetElevationMap()->GetTerrain()->m_areas.GetSize();
  CUnit unit(&play.world.db, 0);
  unit.m_x = 50.0f;
  unit.m_y = 50.0f;
  play.world.units.units[{0, 0, 0}] = &unit;
  const long start = qor::RouteWork().detours;
  ASSERT_TRUE(
      unit.BuildRouteTo(900.0f, 400.0f, 0, 0, &play.world.db, &map, nullptr, -99.0f, false, false, true));
  const long detours = qor::RouteWork().detours - start;
  EXPECT_GT(detours, 0) << "the route meets the river";
  EXPECT_LE(detours, areas);
  EXPECT_LE(inTarget, areas) << "the target refines one route of one leg";
}

TEST(FuzzRegressions, EveryTargetTakesEmptyAndShortInput) {
  const uint8_t few[] = {0x01, 0x00, 0xFF, 0xFF};
  for (const auto& target : qor::fuzz::Targets()) {
    SCOPED_TRACE(target.name);
    EXPECT_EQ(target.run(few, 0), 0);
    EXPECT_EQ(target.run(few, sizeof few), 0);
  }
}

}  // namespace
