// Line of sight on the generator's realistic 20 x 20 km map: what each 100 m
// sample a line actually looks at costs, against a bare loop of bilinear
// elevation look-ups over exactly those samples (every sample up to the
// answer, also those the line passes over by its bound unread). Then the same ratio as the
// number of terrain areas grows, and by the length of the lines; and what the
// terrain index of each map holds and costs to build. Beside the growth with
// the areas, the least the samples a line reads cost: noted by the lines
// themselves (the sample log), and reckoned from plain walks as before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/read_floor.h"
#include "bench/sight_samples.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/sight_sample_log.h"
#include "tests/model/lcg.h"
#include "tools/mapgen/plain_terrain.h"
#include "tools/mapgen/realistic_map.h"

namespace {

using qor::testing::Lcg;

constexpr float kSide = 2000.0f;  // map units: 20 km
constexpr int kPairs = 2000;
constexpr float kEyeHeight = 2.5f;
const int kAreaSeries[] = {6, 50, 100, 200, 500, 1000, 1500};
struct Band {
  const char* name;
  float lo, hi;  // map units
};
const Band kBands[] = {{"1-2km", 100, 200}, {"2-4km", 200, 400}, {"4-8km", 400, 800}};

struct Pair {
  float x1, y1, x2, y2;
  float sinB, cosB;
  int samples;  // the samples the line looks at before it answers
  int read;     // of them, those whose ground and cover it reads
};

// The maps by number of areas (0: the usual mix), built once.
const CElevationMap& Map(int areas) {
  static std::map<int, std::unique_ptr<CElevationMap>> maps;
  auto& map = maps[areas];
  if (!map) map = qor::mapgen::BuildRealisticMap({1, areas});
  return *map;
}

// Pairs between lo and hi map units apart, wholly on the map, with the
// samples each line looks at on that map.
std::vector<Pair> MakePairs(const CElevationMap& map, float lo, float hi) {
  Lcg rng(11);
  std::vector<Pair> pairs;
  int differ = 0;
  while (static_cast<int>(pairs.size()) < kPairs) {
    const float x1 = rng.Range(0, kSide), y1 = rng.Range(0, kSide);
    const float d = rng.Range(lo, hi);
    const float b = rng.Range(0, 6.2831853f);
    const float x2 = x1 + d * std::sin(b), y2 = y1 + d * std::cos(b);
    if (x2 < 0 || y2 < 0 || x2 >= kSide || y2 >= kSide) continue;
    const qor::mapgen::PlainSight plain = qor::mapgen::PlainLineOfSight(
        map, x1, y1, x2, y2, kEyeHeight, kEyeHeight, qor::kMoverVehicle, qor::kMoverVehicle);
    float bearing = 0, range = 0, visibility = 0;
    const int seen = map.LineOfSight(x1, y1, x2, y2, kEyeHeight, kEyeHeight, &bearing, &range, &visibility,
                                     nullptr, qor::kMoverVehicle, qor::kMoverVehicle);
    if (seen != plain.seen || (seen && visibility != plain.visibility)) ++differ;
    const float dx = (x2 - x1) * 10.0f, dy = (y2 - y1) * 10.0f;
    const float bearingMetres = std::atan2(dx, dy);
    const int read = map.LineOfSightSamplesRead(x1, y1, x2, y2, kEyeHeight, kEyeHeight, qor::kMoverVehicle,
                                                qor::kMoverVehicle);
    pairs.push_back({x1, y1, x2, y2, std::sin(bearingMetres), std::cos(bearingMetres), plain.samples, read});
  }
  if (differ != 0) std::printf("WARNING: %d lines answer unlike the plain scan\n", differ);
  return pairs;
}

struct Case {
  int areas;
  int band;
};

const std::vector<Pair>& Pairs(Case c) {
  static std::map<std::pair<int, int>, std::vector<Pair>> all;
  auto& pairs = all[{c.areas, c.band}];
  if (pairs.empty()) pairs = MakePairs(Map(c.areas), kBands[c.band].lo, kBands[c.band].hi);
  return pairs;
}

int64_t Samples(const std::vector<Pair>& pairs) {
  int64_t n = 0;
  for (const Pair& p : pairs) n += p.samples;
  return n;
}

int64_t SamplesRead(const std::vector<Pair>& pairs) {
  int64_t n = 0;
  for (const Pair& p : pairs) n += p.read;
  return n;
}

// The physical limit: the elevation of each sample looked at, nothing else,
// by the quickest look-up that answers alike: inside the grid's cells the
// one that leaves out the edge tests, as the line does.
void Bare(benchmark::State& state, Case c) {
  const CElevationMap& map = Map(c.areas);
  const std::vector<Pair>& pairs = Pairs(c);
  const qor::ElevationBound& bound = map.SightBound();
  // Whole or half units: exact as floats.
  const auto xLimit = static_cast<float>(std::min(10.0 * bound.Columns(), map.m_width - 0.5));
  const auto yLimit = static_cast<float>(std::min(10.0 * bound.Rows(), map.m_height - 0.5));
  for (auto _ : state) {
    int sum = 0;
    for (const Pair& p : pairs) {
      for (int k = 1; k <= p.samples; ++k) {
        const float r = 100.0f * k;
        const float x = (p.x1 * 10.0f + r * p.sinB) * 0.1f;
        const float y = (p.y1 * 10.0f + r * p.cosB) * 0.1f;
        if (x >= 0.0f && y >= 0.0f && x < xLimit && y < yLimit) {
          sum += map.ElevationInCell(x, y, static_cast<int>(static_cast<unsigned>(static_cast<int>(x)) / 10u),
                                     static_cast<int>(static_cast<unsigned>(static_cast<int>(y)) / 10u));
        } else {
          sum += map.ElevationAt(x, y);
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * Samples(pairs));
}

// The same reckoned from a plain walk: a line that reads the ground of its
// first samples, as many as the line reads (those its bound passes over
// unread left out; see WalkReadSamples), a bearing every line: with `sets`,
// each sample's set of areas found too, whether or not the line asks its
// cover there. Nothing of the cover itself.
void PlainReadFloor(benchmark::State& state, Case c, bool sets) {
  const CElevationMap& map = Map(c.areas);
  const std::vector<Pair>& pairs = Pairs(c);
  const qor::TerrainIndex& index = map.GetTerrain()->GetIndex();
  for (auto _ : state) {
    float sum = 0;
    for (const Pair& p : pairs) {
      sum += qor::bench::WalkReadSamples(p.x1, p.y1, p.x2, p.y2, p.read, [&](float x, float y) {
        const float ground = static_cast<float>(map.ElevationAt(x, y));
        if (!sets) return ground;
        return ground +
               static_cast<float>(index.SetAt(static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f)) & 1);
      });
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * Samples(pairs));
}
void GroundFloor(benchmark::State& state, Case c) { PlainReadFloor(state, c, false); }
void SetFloor(benchmark::State& state, Case c) { PlainReadFloor(state, c, true); }

// The lines of the sight row, each once.
int Look(const CElevationMap& map, const std::vector<Pair>& pairs) {
  int seen = 0;
  for (const Pair& p : pairs) {
    float bearing = 0, range = 0, visibility = 0;
    seen += map.LineOfSight(p.x1, p.y1, p.x2, p.y2, kEyeHeight, kEyeHeight, &bearing, &range, &visibility,
                            nullptr, qor::kMoverVehicle, qor::kMoverVehicle);
  }
  return seen;
}

void Sight(benchmark::State& state, Case c) {
  const CElevationMap& map = Map(c.areas);
  const std::vector<Pair>& pairs = Pairs(c);
  for (auto _ : state) benchmark::DoNotOptimize(Look(map, pairs));
  state.SetItemsProcessed(state.iterations() * Samples(pairs));
}

// What the sight row's lines read, noted by the lines themselves.
const qor::SightSampleLog& Reads(Case c) {
  static std::map<std::pair<int, int>, qor::SightSampleLog> logs;
  const auto key = std::make_pair(c.areas, c.band);
  if (auto it = logs.find(key); it != logs.end()) return it->second;
  const CElevationMap& map = Map(c.areas);
  const std::vector<Pair>& pairs = Pairs(c);
  return logs[key] = qor::bench::RecordSightReads([&] { benchmark::DoNotOptimize(Look(map, pairs)); });
}

// The least the sight row's lines cost, from what they note: the lengths and
// bearings they work out, the ground at their ends and at exactly the places
// they read, and the set of areas at their ends and wherever they ask the
// cover. Nothing of the cover itself, nor of any test: below what any line
// does.
void ReadFloor(benchmark::State& state, Case c) {
  const CElevationMap& map = Map(c.areas);
  const qor::SightSampleLog& log = Reads(c);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qor::bench::WorkOutDirections(log));
    benchmark::DoNotOptimize(qor::bench::LookUpReads(map, log));
    benchmark::DoNotOptimize(qor::bench::LookUpSets(map, log));
  }
  state.counters["lines"] = static_cast<double>(log.lines);
  state.counters["read"] = static_cast<double>(log.points.size());
  state.counters["covers"] = static_cast<double>(log.covers.size());
}

// Building the terrain index of the map's areas, as after a load or an edit.
void BuildIndex(benchmark::State& state, Case c) {
  const CTerrainArray& terrain = *Map(c.areas).GetTerrain();
  for (auto _ : state) {
    qor::TerrainIndex index;
    index.Build(terrain.m_areas.Elements());
    benchmark::DoNotOptimize(index.EntryCount());
  }
}

std::string Name(const char* what, Case c) {
  return std::string(what) + "/areas:" + (c.areas == 0 ? std::string("usual") : std::to_string(c.areas)) +
         "/" + kBands[c.band].name;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int band = 0; band < 3; ++band) cases.push_back({0, band});
  for (int areas : kAreaSeries) cases.push_back({areas, 2});
  return cases;
}

}  // namespace

int main(int argc, char** argv) {
  for (Case c : Cases()) {
    benchmark::RegisterBenchmark(Name("bare", c).c_str(), Bare, c)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("sight", c).c_str(), Sight, c)->Unit(benchmark::kMicrosecond);
    if (c.band == 2 && c.areas >= 100) {
      benchmark::RegisterBenchmark(Name("plain-ground", c).c_str(), GroundFloor, c)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(Name("plain-sets", c).c_str(), SetFloor, c)->Unit(benchmark::kMicrosecond);
    }
    if (c.band == 2) {
      benchmark::RegisterBenchmark(Name("reads", c).c_str(), ReadFloor, c)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(Name("index", c).c_str(), BuildIndex, c)->Unit(benchmark::kMicrosecond);
    }
  }
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    std::printf("\nline of sight per sample looked at / bare bilinear look-ups of the same samples\n");
    std::printf("%-8s %-7s %7s %7s %9s %9s %8s\n", "areas", "lines", "samples", "read", "bare ns", "sight ns",
                "ratio");
    for (Case c : Cases()) {
      const double bare = times.NsPerIteration(Name("bare", c));
      const double sight = times.NsPerIteration(Name("sight", c));
      if (bare <= 0 || sight <= 0) continue;
      const double samples = static_cast<double>(Samples(Pairs(c)));
      std::printf("%-8d %-7s %7.0f %7lld %9.2f %9.2f %8.2f\n", Map(c.areas).GetTerrain()->m_areas.GetSize(),
                  kBands[c.band].name, samples, static_cast<long long>(SamplesRead(Pairs(c))), bare / samples,
                  sight / samples, sight / bare);
    }
    // The goal's measure: the line per sample it reads, as the lines note
    // them, against the least those reads cost; beside them the old
    // reckoning, per sample of a plain walk against bare look-ups of them.
    std::printf(
        "\nper sample read, by number of areas (4-8 km, processor time): the line over the places it\n"
        "notes reading; the floor of exactly those reads (lengths, bearings, ground of the places and\n"
        "the ends, sets of areas at the ends and where the cover is asked); per sample of a plain walk,\n"
        "the line and the bare look-ups of every such sample (the old floor); growth from the first row\n");
    std::printf("%-6s %6s %6s %7s %8s %8s %6s %8s %8s %8s %7s %7s %7s %7s\n", "areas", "read", "covers",
                "samples", "sight/rd", "floor/rd", "s/f", "sight/sm", "bare/sm", "s/bare", "sight x",
                "floor x", "sm x", "bare x");
    double base[4] = {0, 0, 0, 0};
    for (Case c : Cases()) {
      if (c.areas < 100 || c.band != 2) continue;
      const qor::SightSampleLog& log = Reads(c);
      const double read = static_cast<double>(log.points.size());
      const double samples = static_cast<double>(Samples(Pairs(c)));
      const double sight = times.CpuNsPerIteration(Name("sight", c));
      const double floor = times.CpuNsPerIteration(Name("reads", c));
      const double bare = times.CpuNsPerIteration(Name("bare", c));
      if (sight <= 0 || floor <= 0 || bare <= 0 || read <= 0) continue;
      const double ns[4] = {sight / read, floor / read, sight / samples, bare / samples};
      if (base[0] == 0) std::copy(ns, ns + 4, base);
      std::printf("%-6d %6.0f %6zu %7.0f %8.2f %8.2f %6.2f %8.2f %8.2f %8.2f %7.2f %7.2f %7.2f %7.2f\n",
                  Map(c.areas).GetTerrain()->m_areas.GetSize(), read, log.covers.size(), samples, ns[0],
                  ns[1], sight / floor, ns[2], ns[3], sight / bare, ns[0] / base[0], ns[1] / base[1],
                  ns[2] / base[2], ns[3] / base[3]);
    }
    // The growth with the areas, of the line and of the least its reads
    // cost: more areas leave fewer samples to pass over unread.
    std::printf(
        "\nper sample looked at, by number of areas (4-8 km, processor time): the line, and the least\n"
        "its reads cost reckoned from plain walks: bearing and ground of as many samples as it reads,\n"
        "and with their sets of areas found; each with its growth from the first row\n");
    std::printf("%-8s %7s %9s %9s %9s %8s %8s %8s\n", "areas", "read", "sight ns", "p-ground", "p-sets",
                "sight x", "p-grnd x", "p-sets x");
    double first[3] = {0, 0, 0};
    for (Case c : Cases()) {
      if (c.areas < 100 || c.band != 2) continue;
      const double samples = static_cast<double>(Samples(Pairs(c)));
      const double ns[3] = {times.CpuNsPerIteration(Name("sight", c)) / samples,
                            times.CpuNsPerIteration(Name("plain-ground", c)) / samples,
                            times.CpuNsPerIteration(Name("plain-sets", c)) / samples};
      if (ns[0] <= 0 || ns[1] <= 0 || ns[2] <= 0) continue;
      if (first[0] == 0) std::copy(ns, ns + 3, first);
      std::printf("%-8d %7lld %9.2f %9.2f %9.2f %8.2f %8.2f %8.2f\n",
                  Map(c.areas).GetTerrain()->m_areas.GetSize(), static_cast<long long>(SamplesRead(Pairs(c))),
                  ns[0], ns[1], ns[2], ns[0] / first[0], ns[1] / first[1], ns[2] / first[2]);
    }
    std::printf(
        "\nterrain index by number of areas: block side, entries, area sets, blocks with point records,"
        "\nblocks asked through their entries, bytes, build time\n");
    std::printf("%-8s %6s %8s %7s %7s %7s %10s %9s\n", "areas", "side", "entries", "sets", "points", "asked",
                "bytes", "build us");
    for (Case c : Cases()) {
      const double build = times.NsPerIteration(Name("index", c));
      if (build <= 0) continue;
      const CTerrainArray& terrain = *Map(c.areas).GetTerrain();
      const qor::TerrainIndex& index = terrain.GetIndex();
      std::printf("%-8d %6d %8zu %7zu %7zu %7zu %10zu %9.0f\n", terrain.m_areas.GetSize(), index.CellSize(),
                  index.EntryCount(), index.SetCount(), index.PointBlockCount(), index.EntryBlockCount(),
                  index.MemoryBytes(), build / 1000.0);
    }
  });
}
