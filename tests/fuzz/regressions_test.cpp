// Every kept input that once broke a parser runs through its fuzz target
// again; a fault shows as a crash or a sanitizer report here.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/fake_app.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/play_world.h"
#include "fuzz/scenario_play.h"
#ifdef QOR_FUZZ_VIEW
#include "common/archive.h"
#include "gui/view_properties.h"
#endif
#include "common/archive.h"
#include "common/geometry.h"
#include "common/polygon_bands.h"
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

// A help map of one region of 1,447 corners whose bounds span the whole
// coordinate range: every corridor sample of a route walked all its edges
// (0.6 s a route). Its hit test now meets only the edges of the point's
// band, and answers as the test over every edge did, at the corners, at
// their neighbours and anywhere on the map, while the shape is redrawn too.
TEST(FuzzRegressions, AHugeRegionAnswersItsHitTestAsEveryEdgeDoes) {
  const auto input =
      fs::path(QOR_SOURCE_DIR) / "fuzz" / "regressions" / "aim" / "slow_route_one_region_1447_points.aim";
  const std::vector<uint8_t> bytes = qor::testing::ReadBytes(input);
  qor::testing::FakeApp app;
  CAITerrainArray map;
  {
    CArchive ar(bytes.data(), bytes.size(), "found.aim");
    map.Serialize(ar);
  }
  std::vector<CAITerrainRegion*> regions;
  for (int i = 0; i < map.GetSize(); ++i) {
    if (auto* r = dynamic_cast<CAITerrainRegion*>(map.GetAt(i))) regions.push_back(r);
  }
  ASSERT_FALSE(regions.empty());
  uint32_t state = 7;
  auto next = [&state](int lo, int hi) {
    state = state * 214013u + 2531011u;
    return lo + int((state >> 8) % uint32_t(hi - lo + 1));
  };
  // The hit test over every edge, on the point rounded as the hit test
  // rounds it (half up, toward zero).
  auto plain = [](const CAITerrainRegion& r, int px, int py) {
    const int x = qor::Round(float(px)), y = qor::Round(float(py));
    if (r.m_points.size() < 3) return false;
    if (x < r.m_bounds.left || x >= r.m_bounds.right || y < r.m_bounds.bottom || y >= r.m_bounds.top)
      return false;
    return qor::PolygonContains(r.m_points, x, y, qor::FillMode::Alternate);
  };
  int inside = 0;
  for (CAITerrainRegion* r : regions) {
    for (int probe = 0; probe < 200000; ++probe) {
      int x = next(-33000, 33000), y = next(-33000, 33000);
      if (probe % 2 == 0 && !r->m_points.empty()) {
        const CPoint& c = r->m_points[size_t(next(0, int(r->m_points.size()) - 1))];
        x = c.x + next(-2, 2);
        y = c.y + next(-2, 2);
      }
      const bool hit = r->HitTest(float(x), float(y));
      ASSERT_EQ(hit, plain(*r, x, y)) << "at " << x << "," << y;
      inside += hit ? 1 : 0;
    }
    // While the shape is drawn its trailing point moves: the test follows.
    CAITerrainRegion drawn(*r);
    drawn.SetLastPoint(0.0f, 0.0f);
    drawn.AddPoint(1000.0f, -1000.0f);
    for (int probe = 0; probe < 2000; ++probe) {
      const int x = next(-2000, 2000), y = next(-2000, 2000);
      ASSERT_EQ(drawn.HitTest(float(x), float(y)), plain(drawn, x, y)) << "drawn, at " << x << "," << y;
    }
  }
  EXPECT_GT(inside, 0);
}

// The whole-scenario, saved-game and player-record targets take the seeds
// the project's writers make for them, and play them.
TEST(FuzzRegressions, ScenarioTargetsPlayTheirSeeds) {
  int seeds = 0;
  for (const auto& target : qor::fuzz::Targets()) {
    for (const auto& [name, bytes] : qor::fuzz::ScenarioSeeds(target.name)) {
      SCOPED_TRACE(std::string(target.name) + "/" + name);
      EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
      ++seeds;
    }
  }
  EXPECT_GE(seeds, 6);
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

#ifdef QOR_FUZZ_VIEW
// The view settings target over the defaults, the defaults cut at every
// length, and values that load but must not upset the view: an icon size
// that is not a number or huge, a default level far out of range, flags
// of 5 and a map picture of -7.
TEST(FuzzRegressions, ViewSettingsTargetTakesDamagedAndOddFiles) {
  const qor::fuzz::Target* vpl = qor::fuzz::FindTarget("vpl");
  ASSERT_NE(vpl, nullptr);
  std::vector<uint8_t> defaults;
  {
    qor::testing::FakeApp app;
    CViewProperties p;
    CArchive ar(&defaults);
    p.Serialize(ar);
    ar.Flush();
  }
  const size_t common = defaults.size() - 6 * 46;
  for (size_t cut = 0; cut <= defaults.size(); cut += 7) EXPECT_EQ(vpl->run(defaults.data(), cut), 0) << cut;
  std::vector<uint8_t> odd = defaults;
  // The default level (the common part's third word from its end).
  odd[common - 6] = 0x63;
  odd[common - 5] = 0x00;
  for (int level = 0; level < 6; ++level) {
    uint8_t* record = odd.data() + common + 46 * level;
    record[0] = 0xF9;  // map picture -7
    record[1] = 0xFF;
    const uint8_t size[4] = {0x00, 0x00, uint8_t(level % 2 ? 0xC0 : 0x80), uint8_t(level % 2 ? 0x7F : 0x7F)};
    std::copy(size, size + 4, record + 4);  // not a number, or infinite
    for (int flag = 0; flag < 19; ++flag) record[8 + 2 * flag] = 5;
  }
  EXPECT_EQ(vpl->run(odd.data(), odd.size()), 0);
}
#endif
