// One detection pass of two sides against each other on a generated map,
// with 200 and 2,000 units, looking at every pair and with the pairs too
// far apart skipped, each against a bare loop computing the same pairs'
// distances. The ratios are printed at the end.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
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
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/map_generator.h"

namespace {

void WriteArchive(CObject& object, const std::string& name) {
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes);
  object.Serialize(ar);
  ar.Flush();
  qor::testing::WriteBytes(qor::App().GetFolders().Data() / name, bytes);
}

struct Scene {
  qor::testing::FakeApp app;
  CScreen screen;
  CQorGameMap map;
  qor::mapgen::Layout layout;
  CQorDatabase db;
};

Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    s->app.UseTempBase();
    qor::bench::LoadGeneratedMap(&s->layout, &s->screen, &s->map);
    CWeaponArray weapons;
    weapons.Add(std::make_unique<CWeapon>());
    WriteArchive(weapons, "w.wep");
    // A tank seeing 1.5 km and a team seeing 1 km.
    CVehicleArray vehicles;
    vehicles.SetWeaponListName("w.wep");
    auto tank = std::make_unique<CVehicle>();
    tank->m_length = 7.0f;
    tank->m_width = 3.5f;
    tank->m_height = 2.5f;
    tank->m_viewRange = 150;
    vehicles.Add(std::move(tank));
    auto team = std::make_unique<CVehicle>();
    team->m_length = 2.0f;
    team->m_width = 2.0f;
    team->m_height = 1.8f;
    team->m_viewRange = 100;
    vehicles.Add(std::move(team));
    WriteArchive(vehicles, "v.veh");
    s->db.m_weaponListName = "w.wep";
    s->db.m_vehicleListName = "v.veh";
    if (!s->db.LoadLists()) {
      std::fprintf(stderr, "the lists did not load\n");
      std::exit(1);
    }
    return s;
  }();
  return *scene;
}

// Two sides of n / 2 units each, spread over the map, some moving.
struct Forces {
  CUnitArray sides[2];
};

std::unique_ptr<Forces> MakeForces(Scene& scene, int n) {
  auto f = std::make_unique<Forces>();
  qor::Random random(9);
  auto coord = [&](int extent) { return float(random.Rand()) / 32767.0f * float(extent - 1); };
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < n / 2; ++i) {
      auto u = std::make_unique<CUnit>(&scene.db, i % 5 == 0 ? 1 : 0);
      u->SetSide(side);
      u->m_x = coord(scene.layout.width);
      u->m_y = coord(scene.layout.height);
      u->m_path->ResetToPoint(u->m_x, u->m_y, false);
      u->m_stopped = i % 3 != 0;
      f->sides[side].Add(std::move(u));
    }
  }
  return f;
}

void Pass(Scene& scene, Forces& f, bool cull) {
  for (int side = 0; side < 2; ++side) {
    f.sides[side].ClearDetections();
    f.sides[side].DetectUnits(0, &f.sides[1 - side], nullptr, 1.0f, &scene.map, &scene.db, nullptr, nullptr,
                              1 - side, cull);
  }
}

void BM_DetectionPass(benchmark::State& state) {
  Scene& scene = TheScene();
  auto forces = MakeForces(scene, static_cast<int>(state.range(0)));
  const bool cull = state.range(1) != 0;
  for (auto _ : state) Pass(scene, *forces, cull);
  int listed = 0;
  for (const auto& side : forces->sides) {
    for (const auto& u : side) listed += u->m_detections->GetSize();
  }
  state.counters["listed"] = listed;
}
BENCHMARK(BM_DetectionPass)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);

// The same pairs' distances and nothing else.
void BM_BarePairDistances(benchmark::State& state) {
  Scene& scene = TheScene();
  auto forces = MakeForces(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    float sum = 0.0f;
    for (int side = 0; side < 2; ++side) {
      for (const auto& o : forces->sides[side]) {
        for (const auto& t : forces->sides[1 - side]) sum += std::hypot(t->m_x - o->m_x, t->m_y - o->m_y);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BarePairDistances)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    for (int n : {200, 2000}) {
      const std::string size = std::to_string(n);
      const double bare = times.NsPerIteration("BM_BarePairDistances/" + size);
      const double naive = times.NsPerIteration("BM_DetectionPass/" + size + "/0");
      const double culled = times.NsPerIteration("BM_DetectionPass/" + size + "/1");
      if (bare > 0 && naive > 0 && culled > 0) {
        std::printf("%d units: every pair / bare distances %.1fx, culled / bare distances %.1fx\n", n,
                    naive / bare, culled / bare);
      }
    }
  });
}
