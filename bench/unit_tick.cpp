// One pass of the unit tick over 1,000 units driving along real paths on a
// generated map, against a bare loop that reads what every tick reads first
// (each unit's position and clock stamps). The paths are set as play sets
// them, each unit facing its next node, and stay on the map; the units are
// put back at their starts, outside the timed part, before they arrive.
// The ratio of the two is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/generated_map.h"
#include "common/archive.h"
#include "common/random.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"
#include "model/orders/node.h"
#include "model/units/unit.h"
#include "tools/mapgen/map_generator.h"

namespace {

constexpr int kUnits = 1000;

template <class T>
void WriteList(const std::filesystem::path& path, T& list) {
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    list.Serialize(ar);
    ar.Flush();
  }
  qor::testing::WriteBytes(path, bytes);
}

struct Scene {
  qor::testing::FakeApp app;
  qor::testing::FakeMilliClock* clock = nullptr;
  CScreen screen;
  CQorGameMap map;
  qor::mapgen::Layout layout;
  CQorDatabase db;
  std::vector<std::unique_ptr<CUnit>> units;
  // Each unit's start and path: legs of 0.5 to 1.5 km inside the map.
  std::vector<CPoint> starts;
  std::vector<std::unique_ptr<CNodeArray>> paths;

  // Every unit at its start, on its path as an order sets it.
  void PutOnPaths() {
    for (size_t i = 0; i < units.size(); ++i) {
      CUnit& u = *units[i];
      u.m_x = static_cast<float>(starts[i].x);
      u.m_y = static_cast<float>(starts[i].y);
      u.ReplacePath(static_cast<int>(i), 0, paths[i].get(), &db);
    }
  }
};

// Passes of 50 ms before the units are put back: 150 s of game time, less
// than the shortest path takes at the vehicle's speed.
constexpr int kPassesPerRound = 3000;

// Units of one vehicle type driving along four-node paths across the map.
Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    const auto base = s->app.UseTempBase();
    qor::bench::LoadGeneratedMap(&s->layout, &s->screen, &s->map);
    CWeaponArray weapons;
    WriteList(base / "Data" / "bench.wep", weapons);
    CVehicleArray vehicles;
    vehicles.SetWeaponListName("bench.wep");
    auto v = std::make_unique<CVehicle>();
    v->m_name = "Runner";
    v->m_speed = 8.0f;
    v->m_timeToMove = 0;
    vehicles.Add(std::move(v));
    WriteList(base / "Data" / "bench.veh", vehicles);
    if (!s->db.LoadVehicleList("bench.veh")) {
      std::fprintf(stderr, "the vehicle list did not load\n");
      std::exit(1);
    }
    auto clock = std::make_unique<qor::testing::FakeMilliClock>();
    s->clock = clock.get();
    s->app.SetMilliClock(std::move(clock));
    s->clock->now = 1000;
    s->app.SetClockRunning(true);
    qor::Random random(9);
    auto within = [&](int lo, int hi) { return lo + random.Rand() % (hi - lo + 1); };
    const int margin = 30;
    for (int i = 0; i < kUnits; ++i) {
      CPoint at{within(margin, s->layout.width - margin), within(margin, s->layout.height - margin)};
      auto path = std::make_unique<CNodeArray>();
      path->Add(std::make_unique<CNode>(float(at.x), float(at.y), nullptr));
      CPoint node = at;
      for (int n = 0; n < 3; ++n) {
        // A leg of 50 to 150 map units in some direction, kept on the map.
        const float bearing = float(random.Rand()) / 32767.0f * 6.2831853f;
        const float length = float(within(50, 150));
        node.x =
            std::clamp(int(float(node.x) + length * std::sin(bearing)), margin, s->layout.width - margin);
        node.y =
            std::clamp(int(float(node.y) + length * std::cos(bearing)), margin, s->layout.height - margin);
        path->Add(std::make_unique<CNode>(float(node.x), float(node.y), nullptr));
      }
      auto u = std::make_unique<CUnit>(&s->db, 0);
      u->m_timeToMove = 0;
      u->StartGame(i, 0, s->clock->now, 0, &s->db, nullptr);
      s->starts.push_back(at);
      s->paths.push_back(std::move(path));
      s->units.push_back(std::move(u));
    }
    s->PutOnPaths();
    return s;
  }();
  return *scene;
}

void BM_UnitTickPass(benchmark::State& state) {
  Scene& scene = TheScene();
  int passes = 0;
  int moving = 0;
  for (auto _ : state) {
    if (++passes % kPassesPerRound == 0) {
      state.PauseTiming();
      scene.PutOnPaths();
      state.ResumeTiming();
    }
    scene.clock->now += 50;  // a pass of the real-time loop every 50 ms
    int flags = 0;
    int arrived = 0;
    int result = 0;
    for (int i = 0; i < kUnits; ++i) {
      result |= scene.units[size_t(i)]->Tick(&scene.map, &scene.db, nullptr, nullptr, false, &arrived, &flags,
                                             nullptr, i, 0);
    }
    benchmark::DoNotOptimize(result);
  }
  for (const auto& u : scene.units) moving += u->m_stopped ? 0 : 1;
  state.counters["moving_at_end"] = moving;
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_UnitTickPass)->Unit(benchmark::kMicrosecond);

void BM_BarePositionAndStampLoop(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    float sum = 0.0f;
    uint32_t stamps = 0;
    for (const auto& u : scene.units) {
      sum += u->m_x + u->m_y;
      stamps += u->m_clockStamp + static_cast<uint32_t>(u->m_carryMs);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(stamps);
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_BarePositionAndStampLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double tick = times.NsPerIteration("BM_UnitTickPass");
    const double bare = times.NsPerIteration("BM_BarePositionAndStampLoop");
    if (tick > 0 && bare > 0) {
      std::printf("unit tick pass / bare position and stamp loop over %d units: %.2fx\n", kUnits,
                  tick / bare);
    }
  });
}
