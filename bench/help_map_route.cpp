// A route a unit builds across the demo's map (a friendly tank of the demo
// to the map's north-west corner, around the river and woods), with
// three AI help maps in turn: the demo's own, the damaged one fuzzing found
// (one region of 1,447 corners whose bounds span the whole coordinate
// range, fuzz/regressions/aim) and none at all, the floor: the route's own
// work without a help map to consult. The summary prints each against the
// floor and the found map against the demo's.
//
// Under them, the cost of one hit test of that region: the corridor
// samples of the routes above, tested through the region's bands and
// through the plain polygon test over all its edges.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/geometry.h"
#include "common/polygon_bands.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/demo_scenario.h"

namespace {

namespace fs = std::filesystem;

enum HelpMap { kDemo, kFound, kNone };

struct Scene {
  qor::testing::TempDir base;
  std::unique_ptr<qor::HeadlessApp> app;
  std::unique_ptr<CUnit> unit;
  float sx = 0, sy = 0, dx = 0, dy = 0;
  int nodes[3] = {0, 0, 0};
  CAITerrainArray found;                     // the found help map, for its region alone
  const CAITerrainRegion* region = nullptr;  // the found map's largest region
  std::vector<CPoint> samples;               // rounded points that region was tested at
};

const char* const kFiles[3] = {"demo.aim", "found.aim", "none.aim"};

CQorGameMap* Map(Scene& s) { return s.app->Document().GetGameMap(); }

// The help map in the map's place, loaded as the builder loads one.
void Use(Scene& s, HelpMap which) {
  if (Map(s)->LoadAIHelpMap(kFiles[which]) != 1) {
    std::fprintf(stderr, "the help map %s did not load\n", kFiles[which]);
    std::exit(1);
  }
}

int Route(Scene& s) {
  s.unit->m_x = s.sx;
  s.unit->m_y = s.sy;
  s.unit->m_path->ResetToPoint(s.sx, s.sy, false);
  s.unit->BuildRouteTo(s.dx, s.dy, 0, 0, s.app->Document().GetDatabase(), Map(s), nullptr, -99.0f, false,
                       false, true);
  return s.unit->m_path->GetSize();
}

Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    fs::create_directories(s->base.path() / "Data");
    std::string scenario;
    {
      qor::testing::FakeApp writer;
      writer.GetFolders().SetBase(s->base.path());
      qor::mapgen::DemoOptions options;
      qor::mapgen::DemoFiles files;
      std::string error;
      if (!qor::mapgen::WriteDemoScenario(options, &files, &error)) {
        std::fprintf(stderr, "the demo was not written: %s\n", error.c_str());
        std::exit(1);
      }
      scenario = (s->base.path() / "Data" / qor::mapgen::DemoScenarioFileName(options)).string();
    }
    s->app = std::make_unique<qor::HeadlessApp>(s->base.path());
    s->app->GetRandom().Seed(1);
    if (!s->app->Document().OnOpenDocument(scenario)) {
      std::fprintf(stderr, "the demo did not open\n");
      std::exit(1);
    }
    CQorDoc& doc = s->app->Document();
    if (!Map(*s)->GetAIHelpMap()) {
      std::fprintf(stderr, "the demo has no help map\n");
      std::exit(1);
    }
    const fs::path data = s->base.path() / "Data";
    fs::copy_file(
        fs::path(QOR_SOURCE_DIR) / "fuzz" / "regressions" / "aim" / "slow_route_one_region_1447_points.aim",
        data / kFiles[kFound]);
    if (!Map(*s)->GetAIHelpMap()->StoreFile((data / kFiles[kDemo]).string()) ||
        !CAITerrainArray().StoreFile((data / kFiles[kNone]).string())) {
      std::fprintf(stderr, "the help maps were not written\n");
      std::exit(1);
    }
    // The builder's question before a help map replaces the loaded one.
    s->app->SetDefaultReply(qor::MsgResult::Yes);
    // The route the help-map fuzz target builds, where the found map cost
    // 0.6 s: (50, 50) to (900, 400), here over the demo's south-west.
    s->sx = 50.0f, s->sy = 50.0f, s->dx = 900.0f, s->dy = 400.0f;
    // The demo's vehicle whose route the found region costs most: the one
    // whose mover class it lets pass, so that the route is built, its
    // corridors sampled over the region, not refused at its start.
    Use(*s, kFound);
    double slowest = -1.0;
    for (int v = 0; v < doc.GetDatabase()->GetVehicleList()->GetSize(); ++v) {
      auto unit = std::make_unique<CUnit>(doc.GetDatabase(), v);
      std::swap(unit, s->unit);
      const auto start = std::chrono::steady_clock::now();
      const int nodes = Route(*s);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::fprintf(stderr, "vehicle %d: %d nodes, %.2f ms with the found help map\n", v, nodes, ms);
      if (ms > slowest) {
        slowest = ms;
      } else {
        std::swap(unit, s->unit);
      }
    }
    if (!s->found.LoadFile(kFiles[kFound])) {
      std::fprintf(stderr, "the found help map did not load\n");
      std::exit(1);
    }
    for (int i = 0; i < s->found.GetSize(); ++i) {
      const auto* r = dynamic_cast<const CAITerrainRegion*>(s->found.GetAt(i));
      if (r && (!s->region || r->m_points.size() > s->region->m_points.size())) s->region = r;
    }
    if (!s->region) {
      std::fprintf(stderr, "the found help map holds no region\n");
      std::exit(1);
    }
    for (HelpMap which : {kDemo, kNone, kFound}) {
      Use(*s, which);
      s->nodes[which] = Route(*s);
    }
    std::fprintf(stderr,
                 "route (%.0f, %.0f) to (%.0f, %.0f): %d nodes (demo's help map), %d (found), %d (none)\n",
                 s->sx, s->sy, s->dx, s->dy, s->nodes[kDemo], s->nodes[kFound], s->nodes[kNone]);
    // The points of the straight line and a band either side, a map unit
    // apart: what the corridor tests sample.
    const float length = qor::Distance(s->sx, s->sy, s->dx, s->dy);
    for (float t = 0; t <= length; t += 1.0f) {
      for (float side : {-12.0f, 0.0f, 12.0f}) {
        const float ux = (s->dx - s->sx) / length, uy = (s->dy - s->sy) / length;
        s->samples.push_back(
            {qor::Round(s->sx + ux * t - uy * side), qor::Round(s->sy + uy * t + ux * side)});
      }
    }
    return s;
  }();
  return *scene;
}

void RunRoute(benchmark::State& state, HelpMap which) {
  Scene& s = TheScene();
  Use(s, which);
  int nodes = 0;
  for (auto _ : state) {
    nodes = Route(s);
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = nodes;
}

void BM_RouteDemoHelpMap(benchmark::State& state) { RunRoute(state, kDemo); }
BENCHMARK(BM_RouteDemoHelpMap)->Unit(benchmark::kMillisecond);

void BM_RouteFoundHelpMap(benchmark::State& state) { RunRoute(state, kFound); }
BENCHMARK(BM_RouteFoundHelpMap)->Unit(benchmark::kMillisecond);

void BM_RouteNoHelpMap(benchmark::State& state) { RunRoute(state, kNone); }
BENCHMARK(BM_RouteNoHelpMap)->Unit(benchmark::kMillisecond);

void BM_RegionHitTestBands(benchmark::State& state) {
  Scene& s = TheScene();
  int inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (const CPoint& p : s.samples) inside += s.region->HitTest(float(p.x), float(p.y)) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  state.counters["samples"] = double(s.samples.size());
  state.counters["inside"] = inside;
}
BENCHMARK(BM_RegionHitTestBands)->Unit(benchmark::kMicrosecond);

void BM_RegionHitTestAllEdges(benchmark::State& state) {
  Scene& s = TheScene();
  int inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (const CPoint& p : s.samples) inside += qor::PolygonContains(s.region->m_points, p.x, p.y) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  state.counters["inside"] = inside;
}
BENCHMARK(BM_RegionHitTestAllEdges)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication gui(argc, argv);
  TheScene();
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double demo = times.NsPerIteration("BM_RouteDemoHelpMap");
    const double found = times.NsPerIteration("BM_RouteFoundHelpMap");
    const double none = times.NsPerIteration("BM_RouteNoHelpMap");
    if (none > 0) {
      std::printf("route with the demo's help map / without a help map (floor): %.2fx\n", demo / none);
      std::printf("route with the found help map / without a help map (floor): %.2fx\n", found / none);
    }
    if (demo > 0) std::printf("route with the found help map / with the demo's: %.2fx\n", found / demo);
    const double bands = times.NsPerIteration("BM_RegionHitTestBands");
    const double all = times.NsPerIteration("BM_RegionHitTestAllEdges");
    if (bands > 0) std::printf("region hit test, all edges / by bands: %.1fx\n", all / bands);
  });
}
