// One pass of the unit tick over 1,000 moving units on a generated map,
// against a bare loop that reads what every tick reads first (each unit's
// position and clock stamps). The ratio of the two is printed at the end.
#include <benchmark/benchmark.h>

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
#include "game/display/screen.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"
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
};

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
    auto coord = [&](int extent) { return float(random.Rand()) / 32767.0f * float(extent); };
    for (int i = 0; i < kUnits; ++i) {
      auto u = std::make_unique<CUnit>(&s->db, 0);
      u->m_x = coord(s->layout.width);
      u->m_y = coord(s->layout.height);
      u->m_path->RemoveAll();
      u->m_path->Add(std::make_unique<CNode>(u->m_x, u->m_y, nullptr));
      for (int n = 0; n < 3; ++n) {
        u->m_path->Add(std::make_unique<CNode>(coord(s->layout.width), coord(s->layout.height), nullptr));
      }
      u->m_stopped = 0;
      u->m_timeToMove = 0;
      u->StartGame(i, 0, s->clock->now, 0, &s->db, nullptr);
      s->units.push_back(std::move(u));
    }
    return s;
  }();
  return *scene;
}

void BM_UnitTickPass(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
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
