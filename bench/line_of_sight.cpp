// Line of sight over a generated 20 x 20 km map: the cost of each 100 m
// sample against a bare loop of the same bilinear elevation look-ups, and the
// look-ups per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "model/battlefield/elevation_map.h"

namespace {

// A small generator of our own so the map and the pairs never change.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : m_state(seed) {}
  float Next01() {
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

 private:
  uint32_t m_state;
};

constexpr int kSize = 2000;  // map units: 20 km
constexpr int kPairs = 2000;

// Rolling hills up to ~200 m with scattered woods and a few villages.
std::unique_ptr<CElevationMap> MakeMap() {
  auto map = std::make_unique<CElevationMap>();
  map->CreateGrid(kSize, kSize);
  for (int i = 0; i < kSize / 10; ++i) {
    for (int j = 0; j < kSize / 10; ++j) {
      const double h = 100 + 60 * std::sin(i * 0.07) * std::cos(j * 0.05) +
                       30 * std::sin(i * 0.21 + j * 0.13) + 10 * std::cos(j * 0.4);
      map->SetPost(i, j, static_cast<int16_t>(h));
    }
  }
  CTerrainArray& terrain = *map->GetTerrain();
  auto wood = std::make_unique<CTerrainType>();
  wood->m_name = "Wood";
  wood->m_sightFactor = 0.6f;
  wood->m_height = 12;
  terrain.m_types.Add(std::move(wood));
  auto village = std::make_unique<CTerrainType>();
  village->m_name = "Village";
  village->m_height = 8;
  village->m_attributes.Add(std::make_unique<CTTCapStructure>());
  terrain.m_types.Add(std::move(village));
  Lcg rng(7);
  for (int k = 0; k < 60; ++k) {
    const int cx = static_cast<int>(rng.Range(50, kSize - 50));
    const int cy = static_cast<int>(rng.Range(50, kSize - 50));
    const int r = static_cast<int>(rng.Range(10, 40));
    auto area = std::make_unique<CTerrain>();
    area->m_typeIndex = k % 6 == 0 ? 1 : 0;
    area->SetPoints({{cx - r, cy}, {cx - r / 2, cy + r}, {cx + r, cy + r / 2}, {cx + r / 2, cy - r}});
    terrain.m_areas.Add(std::move(area));
  }
  return map;
}

struct Pair {
  float x1, y1, x2, y2;
  int samples;  // 100 m samples along the line
};

std::vector<Pair> MakePairs() {
  Lcg rng(11);
  std::vector<Pair> pairs;
  while (static_cast<int>(pairs.size()) < kPairs) {
    const float x1 = rng.Range(0, kSize);
    const float y1 = rng.Range(0, kSize);
    const float d = rng.Range(100, 400);  // 1 to 4 km
    const float b = rng.Range(0, 6.2831853f);
    const float x2 = x1 + d * std::sin(b);
    const float y2 = y1 + d * std::cos(b);
    if (x2 < 0 || y2 < 0 || x2 >= kSize || y2 >= kSize) continue;
    const int n = static_cast<int>(d * 10.0f * 0.01f);
    pairs.push_back({x1, y1, x2, y2, n > 1 ? n - 1 : 0});
  }
  return pairs;
}

const CElevationMap& Map() {
  static const std::unique_ptr<CElevationMap> map = MakeMap();
  return *map;
}

const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = MakePairs();
  return pairs;
}

int64_t SamplesPerPass() {
  int64_t n = 0;
  for (const Pair& p : Pairs()) n += p.samples;
  return n;
}

// The baseline: the same samples along the same lines, only their elevations.
void BM_BareElevationLoop(benchmark::State& state) {
  const CElevationMap& map = Map();
  for (auto _ : state) {
    int sum = 0;
    for (const Pair& p : Pairs()) {
      const float dx = (p.x2 - p.x1) * 10.0f;
      const float dy = (p.y2 - p.y1) * 10.0f;
      const float b = std::atan2(dx, dy);
      const float s = std::sin(b);
      const float c = std::cos(b);
      for (int k = 1; k <= p.samples; ++k) {
        const float r = 100.0f * k;
        sum += map.ElevationAt((p.x1 * 10.0f + r * s) * 0.1f, (p.y1 * 10.0f + r * c) * 0.1f);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * SamplesPerPass());
}
BENCHMARK(BM_BareElevationLoop)->Unit(benchmark::kMicrosecond);

void BM_LineOfSight(benchmark::State& state) {
  const CElevationMap& map = Map();
  int seen = 0;
  for (auto _ : state) {
    seen = 0;
    for (const Pair& p : Pairs()) {
      float bearing = 0, range = 0, visibility = 0;
      seen += map.LineOfSight(p.x1, p.y1, p.x2, p.y2, 2.5f, 2.5f, &bearing, &range, &visibility, nullptr,
                              qor::kMoverVehicle, qor::kMoverVehicle);
    }
    benchmark::DoNotOptimize(seen);
  }
  state.SetItemsProcessed(state.iterations() * SamplesPerPass());
  state.counters["seen"] = static_cast<double>(seen) / kPairs;
}
BENCHMARK(BM_LineOfSight)->Unit(benchmark::kMicrosecond);

void BM_ElevationAt(benchmark::State& state) {
  const CElevationMap& map = Map();
  std::vector<std::pair<float, float>> points;
  Lcg rng(3);
  for (int k = 0; k < 4096; ++k) points.emplace_back(rng.Range(0, kSize - 1), rng.Range(0, kSize - 1));
  for (auto _ : state) {
    int sum = 0;
    for (const auto& [x, y] : points) sum += map.ElevationAt(x, y);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_ElevationAt);

}  // namespace

// The line of sight's cost per sample as a ratio of the bare look-ups'.
int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double bare = times.NsPerIteration("BM_BareElevationLoop");
    const double los = times.NsPerIteration("BM_LineOfSight");
    const double lookups = times.NsPerIteration("BM_ElevationAt");
    const double samples = static_cast<double>(SamplesPerPass());
    if (bare > 0 && los > 0) {
      std::printf("\n%d pairs 1-4 km apart, %.0f samples of 100 m\n", kPairs, samples);
      std::printf("bare elevation look-ups:  %8.2f ns per sample\n", bare / samples);
      std::printf("line of sight:            %8.2f ns per sample\n", los / samples);
      std::printf("ratio line of sight / bare look-ups: %.2f\n", los / bare);
    }
    if (lookups > 0) std::printf("elevation look-ups per second: %.3g\n", 4096.0 / (lookups * 1e-9));
  });
}
