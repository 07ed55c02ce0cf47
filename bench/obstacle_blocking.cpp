// Whether a point is blocked by one of a side's obstacles, the question unit
// movement asks on every step: the array's search over 200 obstacles with
// lanes, against a bare loop of the same footprint and lane tests. The ratio
// of the two is printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_times.h"
#include "common/random.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/obstacle_array.h"

namespace {

constexpr int kObstacles = 200;
constexpr int kPoints = 1000;
constexpr float kMapSize = 2000.0f;  // 20 x 20 km in map units

struct Field {
  CObstacleArray array;
  std::vector<std::pair<float, float>> points;
};

// Obstacles of every kind scattered over the map, each with two lanes; the
// points are spread alike, so most of them lie in no obstacle and the whole
// array is searched.
const Field& TheField() {
  static const std::unique_ptr<Field> field = [] {
    auto f = std::make_unique<Field>();
    qor::Random random(11);
    auto coord = [&] { return float(random.Rand()) / 32767.0f * kMapSize; };
    const int types[] = {CObstacle::kMineField, CObstacle::kTankDitch, CObstacle::kWire,
                         CObstacle::kRoadCrater};
    for (int i = 0; i < kObstacles; ++i) {
      const float x = coord();
      const float y = coord();
      auto o = std::make_unique<CObstacle>(x, y, random.Rand() % 6400, 10 + i % 20, 40 + i % 60, 100,
                                           types[i % 4], CTimeSpan(), nullptr);
      o->GetBreaches()->Add(std::make_unique<CBreach>(x - 5.0f, y, x + 5.0f, y, 6.0f, 1600.0f, 0));
      o->GetBreaches()->Add(std::make_unique<CBreach>(x, y - 8.0f, x, y + 8.0f, 4.0f, 0.0f, 0));
      f->array.Add(std::move(o));
    }
    for (int i = 0; i < kPoints; ++i) f->points.emplace_back(coord(), coord());
    return f;
  }();
  return *field;
}

void BM_FindBlockingObstacle(benchmark::State& state) {
  const Field& field = TheField();
  for (auto _ : state) {
    int blocked = 0;
    for (auto [x, y] : field.points) {
      CObstacle* found = nullptr;
      blocked += field.array.FindBlockingObstacle(x, y, nullptr, 1, &found, false, 0);
    }
    benchmark::DoNotOptimize(blocked);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FindBlockingObstacle)->Unit(benchmark::kMicrosecond);

void BM_BareFootprintLoop(benchmark::State& state) {
  const Field& field = TheField();
  std::vector<const CObstacle*> obstacles;
  for (const auto& o : field.array) obstacles.push_back(o.get());
  for (auto _ : state) {
    int blocked = 0;
    for (auto [x, y] : field.points) {
      for (const CObstacle* o : obstacles) {
        if (o->InFootprint(x, y) && o->GetBreaches()->FindBreachAt(x, y) < 0) {
          ++blocked;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(blocked);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_BareFootprintLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qor::testing::FakeApp app;
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double search = times.NsPerIteration("BM_FindBlockingObstacle");
    const double bare = times.NsPerIteration("BM_BareFootprintLoop");
    if (search > 0 && bare > 0) {
      std::printf("FindBlockingObstacle / bare footprint loop over %d obstacles, %d points: %.2fx\n",
                  kObstacles, kPoints, search / bare);
    }
  });
}
