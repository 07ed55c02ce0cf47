// A platoon's route across the generated map, around its forest, river,
// AI help areas and a side's 20 obstacles, against one corridor test of the
// straight line over the same distance (the least the builder must ask).
// The ratio of the two is printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/generated_map.h"
#include "common/random.h"
#include "common/testing/fake_app.h"
#include "game/display/screen.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/obstacle_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/node_array.h"
#include "tests/model/battlefield/obstacle_fixtures.h"
#include "tests/model/units/unit_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace {

constexpr int kObstacles = 20;
constexpr float kWidth = 25.0f;
constexpr float kLookAhead = 10.0f;

struct Scene {
  qor::testing::FakeApp app;
  CScreen screen;
  CQorGameMap map;
  qor::mapgen::Layout layout;
  CObstacleArray obstacles;
  qor::testing::ArrayObstacles sides;
  qor::testing::FakeUnits units;
  CHierarchyPlatoon platoon;
  std::vector<std::string> formations = {"Line", "Column"};
  float sx = 0, sy = 0, dx = 0, dy = 0;
};

const Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    s->app.UseTempBase();
    qor::bench::LoadGeneratedMap(&s->layout, &s->screen, &s->map);
    qor::Random random(5);
    qor::bench::ScatterObstacles(&s->obstacles, s->layout, random, kObstacles);
    s->sides.arrays[1] = &s->obstacles;
    s->platoon.m_side = 0;
    // The first of some long lines east of the river, past the town and
    // the forest, that has a route; "built" shows whether one had.
    const float w = float(s->layout.width), h = float(s->layout.height);
    const float east = float(s->layout.RiverXAt(h * 0.5f)) + 50;
    const float lines[][4] = {
        {east, 40, w - 20, h - 40}, {east, h - 40, w - 20, 40}, {east, h * 0.5f, w - 20, h * 0.5f}};
    // Otherwise the line the builder works longest on.
    int most = -1;
    for (const auto& l : lines) {
      CNodeArray path;
      const int built = path.BuildRoute(2, kWidth, kLookAhead, l[0], l[1], l[2], l[3], l[2], l[3], &s->units,
                                        &s->sides, &s->platoon, 0, &s->map, s->formations, "Wedge", 1);
      if (built == 1 || path.GetSize() > most) {
        most = path.GetSize();
        s->sx = l[0], s->sy = l[1], s->dx = l[2], s->dy = l[3];
      }
      if (built == 1) break;
    }
    return s;
  }();
  return *scene;
}

void BM_BuildRoute(benchmark::State& state) {
  Scene& scene = const_cast<Scene&>(TheScene());
  int built = 0;
  for (auto _ : state) {
    CNodeArray path;
    built = path.BuildRoute(2, kWidth, kLookAhead, scene.sx, scene.sy, scene.dx, scene.dy, scene.dx + 10,
                            scene.dy, &scene.units, &scene.sides, &scene.platoon, 0, &scene.map,
                            scene.formations, "Wedge", 1);
    benchmark::DoNotOptimize(built);
    state.PauseTiming();
    path.RemoveAll();  // freed outside the timed part
    state.ResumeTiming();
  }
  state.counters["built"] = built;
}
BENCHMARK(BM_BuildRoute)->Unit(benchmark::kMillisecond);

void BM_StraightCorridor(benchmark::State& state) {
  Scene& scene = const_cast<Scene&>(TheScene());
  for (auto _ : state) {
    float hx = 0, hy = 0;
    CAITerrain* area = nullptr;
    CObstacle* other = nullptr;
    CTerrain* terrain = nullptr;
    int t = 0;
    const int found =
        scene.map.FindCorridorObstruction(&scene.sides, scene.sx, scene.sy, scene.dx, scene.dy, &hx, &hy,
                                          kWidth, kLookAhead, 1, 0, &area, &other, &t, -99, &terrain, 0);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_StraightCorridor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  TheScene();
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double route = times.NsPerIteration("BM_BuildRoute");
    const double line = times.NsPerIteration("BM_StraightCorridor");
    if (route > 0 && line > 0) {
      std::printf("CNodeArray::BuildRoute / one straight corridor test: %.2fx\n", route / line);
    }
  });
}
