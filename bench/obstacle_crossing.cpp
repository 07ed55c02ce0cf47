// The computer side's crossing search over a side's 200 obstacles on a
// generated map, against the same number of bare IsPositionBlocked calls
// (each obstacle's search asks that test several times). The ratio of the
// two is printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/generated_map.h"
#include "common/random.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/obstacle_array.h"
#include "tools/mapgen/map_generator.h"

namespace {

constexpr int kObstacles = 200;
constexpr int kUnits = 50;

// Members are built in this order and destroyed in reverse, so the fake app exists before the
// screen and map and outlives them both.
struct Scene {
  qor::testing::FakeApp app;
  CScreen screen;
  CQorGameMap map;
  qor::mapgen::Layout layout;
  CObstacleArray obstacles;
  std::vector<std::pair<float, float>> units;
};

// Builds the scene on the first call and returns the same one afterwards, so both benchmarks
// measure the same map and obstacles. The fixed seed keeps the random draws repeatable between
// runs.
const Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    s->app.UseTempBase();
    qor::bench::LoadGeneratedMap(&s->layout, &s->screen, &s->map);
    qor::Random random(5);
    qor::bench::ScatterObstacles(&s->obstacles, s->layout, random, kObstacles);
    // Scales a draw to the map's extent: 16384 with an extent of 2000 gives about 1000.
    auto coord = [&](int extent) { return float(random.Rand()) / 32767.0f * float(extent); };
    for (int i = 0; i < kUnits; ++i) s->units.emplace_back(coord(s->layout.width), coord(s->layout.height));
    return s;
  }();
  return *scene;
}

void BM_ObstacleArrayFindCrossing(benchmark::State& state) {
  const Scene& scene = TheScene();
  // The scene is handed out as const but was not created const, so casting that away for the map
  // pointer is well defined.
  auto* map = const_cast<CQorGameMap*>(&scene.map);
  int k = 0;
  for (auto _ : state) {
    auto [x, y] = scene.units[size_t(k++ % kUnits)];
    float ex = 0.0f, ey = 0.0f;
    std::unique_ptr<CAITerrainRoute> route;
    // k has already moved on here: the first pass takes unit 0 with 0.01. This argument cycles
    // from 0 to 6.27 while the units repeat every 50 passes, so a pairing recurs only after
    // 15,700.
    const int found = scene.obstacles.FindCrossing(x, y, 0, 0, float(k % 628) / 100.0f, 1, false, 0, map,
                                                   nullptr, &ex, &ey, route);
    benchmark::DoNotOptimize(found);
    // Left to its destructor, the route would be freed at the end of the loop body, after timing
    // has resumed.
    state.PauseTiming();
    route.reset();  // freed outside the timed part
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ObstacleArrayFindCrossing)->Unit(benchmark::kMicrosecond);

void BM_BarePositionTests(benchmark::State& state) {
  const Scene& scene = TheScene();
  auto* map = const_cast<CQorGameMap*>(&scene.map);
  for (auto _ : state) {
    int blocked = 0;
    // One iteration covers the whole array, a call per obstacle at a point 30 map units along x
    // from it, whereas a search iteration handles a single unit.
    for (const auto& o : scene.obstacles)
      blocked += map->IsPositionBlocked(o->m_x + 30.0f, o->m_y, nullptr, 1, 0, -99);
    benchmark::DoNotOptimize(blocked);
  }
}
BENCHMARK(BM_BarePositionTests)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Loads the map and scatters the obstacles before any benchmark starts.
  TheScene();
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double search = times.NsPerIteration("BM_ObstacleArrayFindCrossing");
    const double bare = times.NsPerIteration("BM_BarePositionTests");
    // Needs both times above zero, which also guards the division.
    if (search > 0 && bare > 0) {
      std::printf("CObstacleArray::FindCrossing / %d bare IsPositionBlocked calls: %.2fx\n", kObstacles,
                  search / bare);
    }
  });
}
