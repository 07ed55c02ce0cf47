// A platoon's route across the generated map, around its forest, river,
// AI help areas and a side's 20 obstacles, against one corridor test of the
// straight line over the same distance (the least the builder must ask).
// The ratio of the two is printed at the end, for a route that is found and,
// when one of the lines tried has none, for a refused one.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/generated_map.h"
#include "common/random.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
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

struct Line {
  float sx = 0, sy = 0, dx = 0, dy = 0;
  int built = -1;  // -1: no such line
  int nodes = 0;
};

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
  Line routed;   // the first line with a route
  Line refused;  // the line without one the builder works longest on
};

int Build(Scene& s, const Line& l, CNodeArray* path) {
  return path->BuildRoute(2, kWidth, kLookAhead, l.sx, l.sy, l.dx, l.dy, l.dx + 10, l.dy, &s.units, &s.sides,
                          &s.platoon, 0, &s.map, s.formations, "Wedge", 1);
}

Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    s->app.UseTempBase();
    qor::bench::LoadGeneratedMap(&s->layout, &s->screen, &s->map);
    qor::Random random(5);
    qor::bench::ScatterObstacles(&s->obstacles, s->layout, random, kObstacles);
    s->sides.arrays[1] = &s->obstacles;
    s->platoon.m_side = 0;
    // Some long lines east of the river, past the town and the forest.
    const float w = float(s->layout.width), h = float(s->layout.height);
    const float east = float(s->layout.RiverXAt(h * 0.5f)) + 50;
    const float lines[][4] = {
        {east, 40, w - 20, h - 40}, {east, h - 40, w - 20, 40}, {east, h * 0.5f, w - 20, h * 0.5f}};
    for (const auto& c : lines) {
      Line l{c[0], c[1], c[2], c[3]};
      CNodeArray path;
      l.built = Build(*s, l, &path);
      l.nodes = path.GetSize();
      std::fprintf(stderr, "route (%.0f, %.0f) to (%.0f, %.0f): %s, %d nodes\n", l.sx, l.sy, l.dx, l.dy,
                   l.built == 1 ? "built" : "refused", l.nodes);
      if (l.built == 1 && s->routed.built < 0) s->routed = l;
      if (l.built != 1 && l.nodes > s->refused.nodes) s->refused = l;
    }
    if (s->routed.built < 0) {
      // Without a route found the figure would mean nothing.
      std::fprintf(stderr, "no line has a route\n");
      std::exit(1);
    }
    return s;
  }();
  return *scene;
}

void RunBuild(benchmark::State& state, const Line& line) {
  Scene& scene = TheScene();
  if (line.built < 0) {
    state.SkipWithError("every line has a route");
    return;
  }
  int built = 0;
  for (auto _ : state) {
    CNodeArray path;
    built = Build(scene, line, &path);
    benchmark::DoNotOptimize(built);
    state.PauseTiming();
    path.RemoveAll();  // freed outside the timed part
    state.ResumeTiming();
  }
  state.counters["built"] = built;
}

void BM_BuildRoute(benchmark::State& state) { RunBuild(state, TheScene().routed); }
BENCHMARK(BM_BuildRoute)->Unit(benchmark::kMillisecond);

void BM_BuildRouteRefused(benchmark::State& state) { RunBuild(state, TheScene().refused); }
BENCHMARK(BM_BuildRouteRefused)->Unit(benchmark::kMillisecond);

void BM_StraightCorridor(benchmark::State& state) {
  Scene& scene = TheScene();
  const Line& l = scene.routed;
  for (auto _ : state) {
    float hx = 0, hy = 0;
    CAITerrain* area = nullptr;
    CObstacle* other = nullptr;
    CTerrain* terrain = nullptr;
    int t = 0;
    const int found =
        scene.map.FindCorridorObstruction(&scene.sides, l.sx, l.sy, l.dx, l.dy, &hx, &hy, kWidth, kLookAhead,
                                          1, 0, &area, &other, &t, -99, &terrain, 0);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_StraightCorridor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  TheScene();
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double route = times.NsPerIteration("BM_BuildRoute");
    const double refused = times.NsPerIteration("BM_BuildRouteRefused");
    const double line = times.NsPerIteration("BM_StraightCorridor");
    if (route > 0 && line > 0) {
      std::printf("CNodeArray::BuildRoute (route found) / one straight corridor test: %.2fx\n", route / line);
    }
    if (refused > 0 && line > 0) {
      std::printf("CNodeArray::BuildRoute (refused) / one straight corridor test: %.2fx\n", refused / line);
    }
  });
}
