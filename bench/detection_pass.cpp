// One detection pass of two sides against each other on the generator's
// realistic 20 x 20 km map, with 200 and 2,000 units spread over the map or
// standing in two facing bands, with the pairs too far apart skipped (the
// way play runs it) and with every pair looked at. Passes run one after
// another: without the answers of the last pass kept, with them kept and
// every unit standing still, and with them kept and every unit moving
// between passes (no line is as it was: every one is walked). Each is set against a
// bare loop of exactly the line-of-sight calls the pass makes, and the
// number of those calls is reported: what detection costs beyond its lines.
// Beside it, the same lines between ends taken once per unit a pass.
// Under both, bare bilinear look-ups of exactly the samples those lines
// look at: what any walk of every sample costs at the least. The passes run
// again with every line walked plainly, without first testing the sample
// likely to block it. Last, the least the lines cost: the pass's own lines
// noted as they read the ground and work out their lengths and bearings,
// and bare look-ups and bearings of exactly those; beside it the same
// reckoned from plain walks, a bearing for every line. And the work the
// rules ask of each pair beyond its line, its apparent distance, over
// exactly the pairs the pass looks at.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_times.h"
#include "bench/pair_floor.h"
#include "bench/read_floor.h"
#include "bench/sight_samples.h"
#include "common/archive.h"
#include "common/random.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/units/combat_support.h"
#include "model/units/detection_counts.h"
#include "model/units/sight_memo.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/plain_terrain.h"
#include "tools/mapgen/realistic_map.h"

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
  CQorDatabase db;
  float width = 0, height = 0;  // map units
};

// The generated map set with the realistic ground model in place of its
// elevation map. Ends the program when it cannot be made.
void LoadRealisticMap(Scene* s) {
  std::string error;
  qor::mapgen::Layout layout;
  const qor::mapgen::Options options{3, "bench"};
  if (!qor::mapgen::WriteMapSet(options, &layout, &error) ||
      !qor::mapgen::BuildRealisticMap({1, 0})->SaveFile(qor::mapgen::FileNames(options).elevation) ||
      !s->screen.Create(640, 480) || !s->map.LoadFile("bench.gmp") || !s->map.LoadParts(&s->screen) ||
      !s->map.GetElevationMap()) {
    std::fprintf(stderr, "the realistic map did not load: %s\n", error.c_str());
    std::exit(1);
  }
  s->width = static_cast<float>(s->map.GetElevationMap()->m_width);
  s->height = static_cast<float>(s->map.GetElevationMap()->m_height);
}

Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    s->app.UseTempBase();
    LoadRealisticMap(s.get());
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

enum Layout { kSpread, kBands };
const char* const kLayoutNames[] = {"spread", "bands"};

// Two sides of n / 2 units each: spread over the whole map, or in two bands
// across the map, 2 km deep with 3 km between them; a third of them moving.
struct Forces {
  CUnitArray sides[2];
};

std::unique_ptr<Forces> MakeForces(Scene& scene, int n, Layout layout) {
  auto f = std::make_unique<Forces>();
  qor::Random random(9);
  auto uniform = [&](float lo, float hi) { return lo + float(random.Rand()) / 32767.0f * (hi - lo); };
  const float middle = scene.height * 0.5f;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < n / 2; ++i) {
      auto u = std::make_unique<CUnit>(&scene.db, i % 5 == 0 ? 1 : 0);
      u->SetSide(side);
      u->m_x = uniform(1.0f, scene.width - 1.0f);
      if (layout == kSpread) {
        u->m_y = uniform(1.0f, scene.height - 1.0f);
      } else {
        u->m_y =
            side == 0 ? uniform(middle - 350.0f, middle - 150.0f) : uniform(middle + 150.0f, middle + 350.0f);
      }
      u->m_path->ResetToPoint(u->m_x, u->m_y, false);
      u->m_stopped = i % 3 != 0;
      f->sides[side].Add(std::move(u));
    }
  }
  return f;
}

// How passes follow each other: answers of the last pass forgotten or kept,
// units standing still or every one moving between passes.
enum Passes { kForget, kStill, kMoving, kMovingForget };

void Remember(Forces& f, bool on) {
  for (auto& side : f.sides) side.RememberSightLines(on);
}

void Hint(Forces& f, bool on) {
  for (auto& side : f.sides) side.HintSightLines(on);
}

// Every unit half a map unit east, then back west the next time.
void MoveAll(Forces& f, int64_t pass) {
  const float dx = pass % 2 == 0 ? 0.5f : -0.5f;
  for (auto& side : f.sides) {
    for (const auto& u : side) u->m_x += dx;
  }
}

void Pass(Scene& scene, Forces& f, bool cull) {
  for (int side = 0; side < 2; ++side) {
    f.sides[side].ClearDetections();
    f.sides[side].DetectUnits(0, &f.sides[1 - side], nullptr, 1.0f, &scene.map, &scene.db, nullptr, nullptr,
                              1 - side, cull);
  }
}

using qor::bench::SampleCount;
using qor::bench::SampleRun;
using qor::bench::SightCall;

// The line-of-sight calls the pass makes (no aircraft, no smoke, full
// daylight here).
std::vector<SightCall> SightCalls(Scene& scene, Forces& f) {
  return qor::bench::SightCalls(&scene.db, f.sides[0], f.sides[1]);
}

// range(3): how passes follow each other (Passes). With `hints` off every
// line is walked from its first sample, as before lines tested a likely
// blocker first.
void DetectionPass(benchmark::State& state, bool hints) {
  Scene& scene = TheScene();
  auto forces = MakeForces(scene, static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
  const bool cull = state.range(2) != 0;
  const auto passes = static_cast<Passes>(state.range(3));
  Remember(*forces, passes == kStill || passes == kMoving);
  Hint(*forces, hints);
  // The first pass keeps what the next ones recall.
  Pass(scene, *forces, cull);
  const qor::DetectionCounts before = qor::DetectionTally();
  int64_t n = 0;
  for (auto _ : state) {
    if (passes == kMoving || passes == kMovingForget) MoveAll(*forces, n);
    Pass(scene, *forces, cull);
    ++n;
  }
  const qor::DetectionCounts& after = qor::DetectionTally();
  int listed = 0;
  size_t bytes = 0;
  for (const auto& side : forces->sides) {
    for (const auto& u : side) listed += u->m_detections->GetSize();
    if (const qor::SightMemo* memo = side.GetSightMemo()) bytes += memo->Bytes();
  }
  state.counters["listed"] = listed;
  state.counters["sight_calls"] = static_cast<double>(SightCalls(scene, *forces).size());
  const double asked = static_cast<double>(after.sightLines - before.sightLines);
  state.counters["recalled"] =
      asked > 0 ? static_cast<double>(after.sightLinesRecalled - before.sightLinesRecalled) / asked : 0.0;
  state.counters["hinted"] =
      asked > 0 ? static_cast<double>(after.sightLinesHinted - before.sightLinesHinted) / asked : 0.0;
  state.counters["memo_bytes"] = static_cast<double>(bytes);
  const double passesRun = static_cast<double>(std::max<int64_t>(n, 1));
  state.counters["pairs"] = static_cast<double>(after.pairs - before.pairs) / passesRun;
  state.counters["lines"] = static_cast<double>(after.sightLines - before.sightLines) / passesRun;
  state.counters["below_bar"] =
      static_cast<double>(after.sightLinesBelowBar - before.sightLinesBelowBar) / passesRun;
  state.counters["sightings"] = static_cast<double>(after.sightings - before.sightings) / passesRun;
  state.counters["radar"] = static_cast<double>(after.radarHandOffs - before.radarHandOffs) / passesRun;
}
void BM_DetectionPass(benchmark::State& state) { DetectionPass(state, true); }
BENCHMARK(BM_DetectionPass)
    ->ArgsProduct({{200, 2000}, {kSpread, kBands}, {1}, {kForget, kStill, kMoving, kMovingForget}})
    ->Args({200, kSpread, 0, kForget})
    ->Args({2000, kSpread, 0, kForget})
    ->Unit(benchmark::kMillisecond);

// The same passes walking every line plainly.
void BM_DetectionPassUnhinted(benchmark::State& state) { DetectionPass(state, false); }
BENCHMARK(BM_DetectionPassUnhinted)
    ->ArgsProduct({{200, 2000}, {kSpread, kBands}, {1}, {kForget, kStill, kMoving, kMovingForget}})
    ->Unit(benchmark::kMillisecond);

// The same line-of-sight calls and nothing else.
void BM_BareSightCalls(benchmark::State& state) {
  Scene& scene = TheScene();
  auto forces = MakeForces(scene, static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
  const std::vector<SightCall> calls = SightCalls(scene, *forces);
  const CElevationMap* ground = scene.map.GetElevationMap();
  std::vector<qor::UnitSight> targets;
  targets.reserve(calls.size());
  for (const SightCall& c : calls) targets.emplace_back(*c.target);
  for (auto _ : state) {
    int clear = 0;
    for (size_t k = 0; k < calls.size(); ++k) {
      const SightCall& c = calls[k];
      float bearing = 0, range = 0, visibility = 0;
      clear += ground->LineOfSight(c.x1, c.y1, c.x2, c.y2, c.eye, c.top, &bearing, &range, &visibility,
                                   &targets[k], c.observerClass, c.targetClass);
    }
    benchmark::DoNotOptimize(clear);
  }
  state.counters["sight_calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_BareSightCalls)->ArgsProduct({{200, 2000}, {kSpread, kBands}})->Unit(benchmark::kMillisecond);

// The same lines between ends taken once per unit a pass, as the pass
// takes them: every unit's end and one terrain probe, then the lines.
void BM_KeptEndSightCalls(benchmark::State& state) {
  Scene& scene = TheScene();
  auto forces = MakeForces(scene, static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
  const std::vector<SightCall> calls = SightCalls(scene, *forces);
  const CElevationMap* ground = scene.map.GetElevationMap();
  // Each unit's slot, and the calls by slot.
  std::vector<const CUnit*> units;
  std::vector<float> heights;
  std::vector<int> classes;
  for (const auto& side : forces->sides) {
    for (const auto& u : side) {
      CVehicle* v = u->GetVehicle(&scene.db);
      units.push_back(u.get());
      heights.push_back(v->GetTotalHeight());
      classes.push_back(v->GetMoverClass());
    }
  }
  auto slotOf = [&units](const CUnit* u) {
    return static_cast<size_t>(std::find(units.begin(), units.end(), u) - units.begin());
  };
  std::vector<std::pair<size_t, size_t>> slots;
  std::vector<qor::UnitSight> targets;
  targets.reserve(calls.size());
  for (const SightCall& c : calls) {
    slots.emplace_back(slotOf(c.observer), slotOf(c.target));
    targets.emplace_back(*c.target);
  }
  std::vector<qor::LineEnd> ends(units.size());
  for (auto _ : state) {
    const qor::TerrainProbe probe(*ground->GetTerrain());
    for (size_t u = 0; u < units.size(); ++u)
      ends[u] = ground->LineEndAt(units[u]->m_x, units[u]->m_y, heights[u], classes[u], &probe);
    int clear = 0;
    for (size_t k = 0; k < calls.size(); ++k) {
      float bearing = 0, range = 0, visibility = 0;
      clear += ground->LineOfSightBetween(ends[slots[k].first], ends[slots[k].second], &bearing, &range,
                                          &visibility, &targets[k], &probe);
    }
    benchmark::DoNotOptimize(clear);
  }
  state.counters["sight_calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_KeptEndSightCalls)->ArgsProduct({{200, 2000}, {kSpread, kBands}})->Unit(benchmark::kMillisecond);

// The 100 m samples those lines look at before they answer: the floor
// under any walk that looks at every one of them.
std::vector<SampleRun> SampleRuns(Scene& scene, Forces& f) {
  return qor::bench::SampleRuns(*scene.map.GetElevationMap(), SightCalls(scene, f));
}

// Bare bilinear look-ups of exactly those samples and nothing else.
void BM_BareSamples(benchmark::State& state) {
  Scene& scene = TheScene();
  auto forces = MakeForces(scene, static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
  const std::vector<SampleRun> runs = SampleRuns(scene, *forces);
  const CElevationMap& ground = *scene.map.GetElevationMap();
  for (auto _ : state) benchmark::DoNotOptimize(qor::bench::LookUpSamples(ground, runs));
  state.counters["samples"] = static_cast<double>(SampleCount(runs));
}
BENCHMARK(BM_BareSamples)->ArgsProduct({{200, 2000}, {kSpread, kBands}})->Unit(benchmark::kMillisecond);

// Reckoned from plain walks: for every line its bearing, the sine and
// cosine of it and its length, then as many bilinear look-ups along it as a
// walk without hints reads the ground of (the samples its bound passes over
// are not read), the line's first ones standing in for them. Above the
// pass's own work: it settles many lines from their direction, before any
// sample and without a bearing.
struct ReadRun {
  float x1, y1, x2, y2;
  int read;
};

std::vector<ReadRun> ReadRuns(Scene& scene, Forces& f) {
  const CElevationMap& ground = *scene.map.GetElevationMap();
  std::vector<ReadRun> runs;
  for (const SightCall& c : SightCalls(scene, f)) {
    runs.push_back({c.x1, c.y1, c.x2, c.y2,
                    ground.LineOfSightSamplesRead(c.x1, c.y1, c.x2, c.y2, c.eye, c.top, c.observerClass,
                                                  c.targetClass)});
  }
  return runs;
}

void BM_PlainReadFloor(benchmark::State& state) {
  Scene& scene = TheScene();
  auto forces = MakeForces(scene, static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
  const std::vector<ReadRun> runs = ReadRuns(scene, *forces);
  const CElevationMap& ground = *scene.map.GetElevationMap();
  int64_t read = 0;
  for (const ReadRun& r : runs) read += r.read;
  for (auto _ : state) {
    float sum = 0;
    for (const ReadRun& run : runs) {
      sum += qor::bench::WalkReadSamples(run.x1, run.y1, run.x2, run.y2, run.read, [&](float x, float y) {
        return static_cast<float>(ground.ElevationAt(x, y));
      });
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["read"] = static_cast<double>(read);
}
BENCHMARK(BM_PlainReadFloor)->ArgsProduct({{200, 2000}, {kSpread, kBands}})->Unit(benchmark::kMillisecond);

// What the pass BM_DetectionPass/n/layout/1/0 times reads, noted by its own
// lines: the same forces, after the same first pass, all on this thread.
const qor::SightSampleLog& PassReads(int n, Layout layout) {
  static std::map<std::pair<int, int>, qor::SightSampleLog> logs;
  const auto key = std::make_pair(n, static_cast<int>(layout));
  if (auto it = logs.find(key); it != logs.end()) return it->second;
  Scene& scene = TheScene();
  auto forces = MakeForces(scene, n, layout);
  Remember(*forces, false);
  Hint(*forces, true);
  Pass(scene, *forces, true);
  return logs[key] = qor::bench::RecordSightReads([&] { Pass(scene, *forces, true); });
}

// The least the pass's lines cost: the lengths and bearings they work out
// and bare look-ups of exactly the places whose ground they read, in their
// order. Below what the pass does: no cover (see BM_CoverFloor), no pairing.
void BM_ReadFloor(benchmark::State& state) {
  const qor::SightSampleLog& log =
      PassReads(static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
  const CElevationMap& ground = *TheScene().map.GetElevationMap();
  for (auto _ : state) {
    benchmark::DoNotOptimize(qor::bench::WorkOutDirections(log));
    benchmark::DoNotOptimize(qor::bench::LookUpReads(ground, log));
  }
  state.counters["lines"] = static_cast<double>(log.lines);
  state.counters["bearings"] = static_cast<double>(log.bearings.size());
  state.counters["read"] = static_cast<double>(log.points.size());
}
BENCHMARK(BM_ReadFloor)->ArgsProduct({{200, 2000}, {kSpread, kBands}})->Unit(benchmark::kMillisecond);

// The cover the pass's lines asked, looked up bare at exactly those places:
// the areas' part of the least its lines cost.
void BM_CoverFloor(benchmark::State& state) {
  const qor::SightSampleLog& log =
      PassReads(static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
  const CElevationMap& ground = *TheScene().map.GetElevationMap();
  for (auto _ : state) benchmark::DoNotOptimize(qor::bench::LookUpCovers(ground, log));
  state.counters["covers"] = static_cast<double>(log.covers.size());
}
BENCHMARK(BM_CoverFloor)->ArgsProduct({{200, 2000}, {kSpread, kBands}})->Unit(benchmark::kMillisecond);

// The pairs the pass BM_DetectionPass/n/layout/1/0 looks at, found by its
// own pick, with what each unit shows the other side worked out once.
const qor::bench::PairWork& ThePassPairs(int n, Layout layout) {
  static std::map<std::pair<int, int>, qor::bench::PairWork> kept;
  // The looks point into them.
  static std::vector<std::unique_ptr<Forces>> forcesKept;
  const auto key = std::make_pair(n, static_cast<int>(layout));
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  Scene& scene = TheScene();
  forcesKept.push_back(MakeForces(scene, n, layout));
  Forces& f = *forcesKept.back();
  qor::bench::PairWork& work = kept[key];
  for (int side = 0; side < 2; ++side) {
    qor::bench::AddPassPairs(&work, f.sides[side], f.sides[1 - side], &scene.db, nullptr, nullptr, 1.0f,
                             *scene.map.GetElevationMap());
  }
  return work;
}

// The work the rules ask of every pair the pass looks at beyond its line
// (see bench/pair_floor.h).
void BM_PairWorkFloor(benchmark::State& state) {
  const qor::bench::PairWork& work =
      ThePassPairs(static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
  qor::bench::TimeApparentDistances(state, work);
}
BENCHMARK(BM_PairWorkFloor)->ArgsProduct({{200, 2000}, {kSpread, kBands}})->Unit(benchmark::kMillisecond);

std::string Args(int n, int layout) { return std::to_string(n) + "/" + std::to_string(layout); }

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    std::printf("\ndetection pass on the realistic map, medians of the repetitions in processor time\n");
    std::printf(
        "(pass: answers of the last pass not kept; still / moving: kept, every unit standing still /\n"
        "moving between passes; mv forget: moving, not kept)\n");
    std::printf("%-6s %-7s %10s %10s %10s %10s %10s %10s %10s %9s %9s %10s %11s %9s %9s\n", "units", "layout",
                "calls", "pass ms", "every ms", "still ms", "moving ms", "mv forget", "bare ms", "pass/bare",
                "real p/b", "samples", "samples ms", "ns/line", "kept ns");
    for (int layout : {kSpread, kBands}) {
      for (int n : {200, 2000}) {
        const std::string bareName = "BM_BareSightCalls/" + Args(n, layout);
        const std::string passName = "BM_DetectionPass/" + Args(n, layout) + "/1/0";
        const double bare = times.CpuNsPerIteration(bareName);
        const double culled = times.CpuNsPerIteration(passName);
        const double every = times.CpuNsPerIteration("BM_DetectionPass/" + Args(n, layout) + "/0/0");
        const double still = times.CpuNsPerIteration("BM_DetectionPass/" + Args(n, layout) + "/1/1");
        const double moving = times.CpuNsPerIteration("BM_DetectionPass/" + Args(n, layout) + "/1/2");
        const double movingForget = times.CpuNsPerIteration("BM_DetectionPass/" + Args(n, layout) + "/1/3");
        if (bare <= 0 || culled <= 0) continue;
        auto forces = MakeForces(TheScene(), n, static_cast<Layout>(layout));
        const double samples = times.CpuNsPerIteration("BM_BareSamples/" + Args(n, layout));
        const double kept = times.CpuNsPerIteration("BM_KeptEndSightCalls/" + Args(n, layout));
        const size_t calls = SightCalls(TheScene(), *forces).size();
        const double perCall = calls > 0 ? 1.0 / static_cast<double>(calls) : 0.0;
        std::printf(
            "%-6d %-7s %10zu %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %9.2f %9.2f %10lld %11.2f %9.0f "
            "%9.0f\n",
            n, kLayoutNames[layout], calls, culled * 1e-6, every * 1e-6, still * 1e-6, moving * 1e-6,
            movingForget * 1e-6, bare * 1e-6, culled / bare,
            times.NsPerIteration(passName) / times.NsPerIteration(bareName),
            static_cast<long long>(SampleCount(SampleRuns(TheScene(), *forces))), samples * 1e-6,
            bare * perCall, kept * perCall);
      }
    }
    // What the pass cannot go below on one core, whatever its walk: the
    // lengths and bearings its lines work out and the ground they read;
    // beside it the same reckoned from plain walks, a bearing every line.
    std::printf(
        "\nthe pass against the least its lines cost (processor time, ms): the lengths and bearings\n"
        "its lines work out and the ground they read, nothing else; plain: reckoned from walks\n"
        "without hints, a bearing for every line\n");
    std::printf("%-6s %-7s %10s %10s %10s %10s %10s %10s %10s %10s %10s\n", "units", "layout", "pass ms",
                "lines", "bearings", "read", "plain read", "floor ms", "plain ms", "pass/floor",
                "pass/plain");
    for (int layout : {kSpread, kBands}) {
      for (int n : {200, 2000}) {
        const double pass = times.CpuNsPerIteration("BM_DetectionPass/" + Args(n, layout) + "/1/0");
        const double floor = times.CpuNsPerIteration("BM_ReadFloor/" + Args(n, layout));
        const double plain = times.CpuNsPerIteration("BM_PlainReadFloor/" + Args(n, layout));
        if (pass <= 0 || floor <= 0 || plain <= 0) continue;
        auto forces = MakeForces(TheScene(), n, static_cast<Layout>(layout));
        int64_t plainRead = 0;
        for (const ReadRun& r : ReadRuns(TheScene(), *forces)) plainRead += r.read;
        const qor::SightSampleLog& log = PassReads(n, static_cast<Layout>(layout));
        std::printf("%-6d %-7s %10.2f %10lld %10zu %10zu %10lld %10.2f %10.2f %10.2f %10.2f\n", n,
                    kLayoutNames[layout], pass * 1e-6, log.lines, log.bearings.size(), log.points.size(),
                    static_cast<long long>(plainRead), floor * 1e-6, plain * 1e-6, pass / floor,
                    pass / plain);
      }
    }
    // What the pass cannot go below on one core with the cover its lines ask
    // and the rules' work per pair added: the least its lines cost, the
    // cover at each place it asks it and each pair's apparent distance.
    std::printf(
        "\nthe pass against the least its pairs and lines cost (processor time, ms): the read floor above,\n"
        "the cover looked up where its lines ask it and, for every pair it looks at, the distance and\n"
        "apparent distance that decide its line\n");
    std::printf("%-6s %-7s %10s %10s %10s %10s %10s %10s %10s %10s\n", "units", "layout", "pass ms", "pairs",
                "covers", "floor ms", "covers ms", "pairs ms", "all ms", "pass/all");
    for (int layout : {kSpread, kBands}) {
      for (int n : {200, 2000}) {
        const double pass = times.CpuNsPerIteration("BM_DetectionPass/" + Args(n, layout) + "/1/0");
        const double floor = times.CpuNsPerIteration("BM_ReadFloor/" + Args(n, layout));
        const double covers = times.CpuNsPerIteration("BM_CoverFloor/" + Args(n, layout));
        const double pairs = times.CpuNsPerIteration("BM_PairWorkFloor/" + Args(n, layout));
        if (pass <= 0 || floor <= 0 || covers <= 0 || pairs <= 0) continue;
        const double all = floor + covers + pairs;
        std::printf("%-6d %-7s %10.2f %10zu %10zu %10.2f %10.2f %10.2f %10.2f %10.2f\n", n,
                    kLayoutNames[layout], pass * 1e-6,
                    ThePassPairs(n, static_cast<Layout>(layout)).pairs.size(),
                    PassReads(n, static_cast<Layout>(layout)).covers.size(), floor * 1e-6, covers * 1e-6,
                    pairs * 1e-6, all * 1e-6, pass / all);
      }
    }
    // Every pair within reach needs its own line, so the pass grows with the
    // pairs: the growth of its time set beside the growth of its lines and
    // of its sightings, whose lines are walked whole, and what a line costs
    // at each size.
    std::printf(
        "\ngrowth from 200 to 2,000 units, pass with nothing kept: its time against its lines and "
        "sightings\n");
    std::printf("%-7s %8s %8s %10s %12s %12s\n", "layout", "time", "lines", "sightings", "ns/line 200",
                "ns/line 2000");
    for (int layout : {kSpread, kBands}) {
      double ms[2] = {0, 0};
      double lines[2] = {0, 0};
      double sightings[2] = {0, 0};
      for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 200 : 2000;
        ms[k] = times.CpuNsPerIteration("BM_DetectionPass/" + Args(n, layout) + "/1/0") * 1e-6;
        auto forces = MakeForces(TheScene(), n, static_cast<Layout>(layout));
        const qor::DetectionCounts before = qor::DetectionTally();
        Pass(TheScene(), *forces, true);
        const qor::DetectionCounts& after = qor::DetectionTally();
        lines[k] = static_cast<double>(after.sightLines - before.sightLines);
        sightings[k] = static_cast<double>(after.sightings - before.sightings);
      }
      if (ms[0] <= 0 || ms[1] <= 0 || lines[0] <= 0) continue;
      // Two hundred units in bands may see nothing at all.
      const std::string sightingGrowth =
          sightings[0] > 0 ? std::to_string(static_cast<int>(sightings[1] / sightings[0] + 0.5)) + "x"
                           : std::to_string(static_cast<int>(sightings[0])) + " to " +
                                 std::to_string(static_cast<int>(sightings[1]));
      std::printf("%-7s %7.1fx %7.1fx %10s %12.0f %12.0f\n", kLayoutNames[layout], ms[1] / ms[0],
                  lines[1] / lines[0], sightingGrowth.c_str(), ms[0] * 1e6 / lines[0],
                  ms[1] * 1e6 / lines[1]);
    }
    std::printf(
        "\nthe same passes with lines testing a likely blocker first / walking every line plainly (ms)\n");
    std::printf("%-6s %-7s %19s %19s %19s %19s\n", "units", "layout", "pass", "still", "moving", "mv forget");
    for (int layout : {kSpread, kBands}) {
      for (int n : {200, 2000}) {
        std::printf("%-6d %-7s", n, kLayoutNames[layout]);
        for (int passes : {kForget, kStill, kMoving, kMovingForget}) {
          const std::string args = Args(n, layout) + "/1/" + std::to_string(passes);
          const double hinted = times.CpuNsPerIteration("BM_DetectionPass/" + args);
          const double plain = times.CpuNsPerIteration("BM_DetectionPassUnhinted/" + args);
          std::printf(" %9.2f/%9.2f", hinted * 1e-6, plain * 1e-6);
        }
        std::printf("\n");
      }
    }
  });
}
