// The detection stage of the demo scaled to 2,000 units (a thousand a side,
// every unit within sight of the other side), on 1, 2 and 4 threads and on
// every core, the battle held where a few passes of play left it. The demo
// is opened without windows, as the runner plays it. Each repetition times
// whole stages (`CQorDoc::StepDetection`, real time): with every unit half a
// map unit further east or west than in the stage before (every line walked
// again, as in a moving battle), and with every unit standing (the lines
// answered by the last stage's walk). The summary sets beside the real time
// the processor time of the timing thread, which applies every turn: on a
// machine shared with other work it is the part of the stage that no
// thread can take over. Beside them, the floor of a stage on one core: bare
// bilinear look-ups of the 100 m samples of exactly the lines it walks, as
// many as a plain walk looks at before it answers; and bare look-ups of
// exactly the places whose ground a one-thread stage with every unit
// moving read, as its own lines noted them (the samples walked and the
// hints' tries; what the map's elevation bound passes over is not read),
// and nothing else; beside it, each pair's apparent distance over exactly
// the pairs a stage looks at. And the processor time of every thread of the
// stage, against that of the stage on one thread.
//
// After the timings, a check: the scaled demo played for ten game minutes
// (--digest_minutes=N sets the minutes; 0 leaves the check out), once with
// detection on one thread and once on every core; the state digest after
// each pass must be the same in both.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_times.h"
#include "bench/demo_files.h"
#include "bench/pair_floor.h"
#include "bench/scaled_units.h"
#include "bench/sight_samples.h"
#include "common/testing/fake_app.h"
#include "common/worker_pool.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/sight_sample_log.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/detection_counts.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/demo_scenario.h"
#include "tools/runner/runner.h"

namespace {

// Passes of play before the stages are timed: the battle under way.
constexpr int kPlayedPasses = 8;

// The demo written to a temporary base folder and opened without windows,
// its forces scaled to 2,000 units, played a few passes of 250 ms at 8x.
struct Scene {
  qor::testing::TempDir base;
  std::unique_ptr<qor::HeadlessApp> app;

  Scene() {
    const std::string scenario = qor::bench::WriteDemoBase(base.path());
    app = std::make_unique<qor::HeadlessApp>(base.path());
    qor::runner::Options options;
    options.stepMs = 250;
    const auto advance = qor::runner::MakeScriptedClock(*app);
    app->GetRandom().Seed(options.seed);
    if (!app->Document().OnOpenDocument(scenario)) {
      std::fprintf(stderr, "the demo did not open\n");
      std::exit(1);
    }
    CQorUnits* u = app->Document().GetUnits();
    // Half each side; the friendly copies stand east, the enemy's west.
    qor::bench::ScaleUnitList(u->GetFriendlyUnits(), 1000, 12.0f);
    qor::bench::ScaleUnitList(u->GetPlan(1, 0), 1000, -12.0f);
    app->GetScenarioClock().SetRate(options.rate);
    qor::runner::StartClock(*app);
    for (int pass = 0; pass < kPlayedPasses; ++pass) {
      advance(options.stepMs);
      qor::runner::RunPass(*app, options);
    }
  }
};

// Made on first use, freed before the application.
std::unique_ptr<Scene> theScene;

Scene& TheScene() {
  if (!theScene) theScene = std::make_unique<Scene>();
  return *theScene;
}

void ForEachUnit(Scene& scene, const std::function<void(CUnit&)>& visit) {
  CQorUnits* units = scene.app->Document().GetUnits();
  for (CUnitArray* list : {units->GetFriendlyUnits(), units->GetPlan(1, 0)}) {
    for (int i = 0; list && i < list->GetSize(); ++i) {
      if (CUnit* u = list->GetAt(i)) visit(*u);
    }
  }
}

// The processor time of every thread of the program, in nanoseconds.
double ProcessCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// By run name, each repetition's processor time of all threads a stage.
std::map<std::string, std::vector<double>>& AllThreadsCpu() {
  static std::map<std::string, std::vector<double>> cpu;
  return cpu;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

int ThreadsOf(int64_t arg) { return arg == 0 ? qor::WorkerPool::MachineCores() : static_cast<int>(arg); }

// range(0): threads (0: every core); range(1): 1 with every unit moving
// between stages, 0 with every unit standing.
void BM_DemoDetection(benchmark::State& state) {
  Scene& scene = TheScene();
  CQorDoc& doc = scene.app->Document();
  const int threads = ThreadsOf(state.range(0));
  const bool moving = state.range(1) != 0;
  scene.app->GetSettings().Set("[detection threads]", std::to_string(threads));
  doc.StepDetection();
  const qor::DetectionCounts before = qor::DetectionTally();
  int64_t n = 0;
  const double cpuBefore = ProcessCpuNs();
  for (auto _ : state) {
    if (moving) {
      const float dx = n % 2 == 0 ? 0.5f : -0.5f;
      ForEachUnit(scene, [dx](CUnit& u) { u.m_x += dx; });
    }
    doc.StepDetection();
    ++n;
  }
  // Back where play left them.
  if (moving && n % 2 == 1) ForEachUnit(scene, [](CUnit& u) { u.m_x -= 0.5f; });
  const qor::DetectionCounts& after = qor::DetectionTally();
  const double stages = static_cast<double>(std::max<int64_t>(n, 1));
  AllThreadsCpu()["BM_DemoDetection/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1))]
      .push_back((ProcessCpuNs() - cpuBefore) / stages);
  state.counters["threads"] = threads;
  state.counters["pairs"] = static_cast<double>(after.pairs - before.pairs) / stages;
  state.counters["lines"] = static_cast<double>(after.sightLines - before.sightLines) / stages;
  state.counters["recalled"] =
      static_cast<double>(after.sightLinesRecalled - before.sightLinesRecalled) / stages;
  state.counters["sightings"] = static_cast<double>(after.sightings - before.sightings) / stages;
}
BENCHMARK(BM_DemoDetection)
    ->ArgsProduct({{1, 2, 4, 0}, {1, 0}})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The samples of the lines a stage asks for, looked up bare.
void BM_DemoSampleFloor(benchmark::State& state) {
  Scene& scene = TheScene();
  CQorDoc& doc = scene.app->Document();
  CQorUnits* units = doc.GetUnits();
  const CElevationMap& ground = *doc.GetGameMap()->GetElevationMap();
  static const std::vector<qor::bench::SampleRun> runs = qor::bench::SampleRuns(
      ground, qor::bench::SightCalls(doc.GetDatabase(), *units->GetFriendlyUnits(), *units->GetPlan(1, 0)));
  for (auto _ : state) benchmark::DoNotOptimize(qor::bench::LookUpSamples(ground, runs));
  state.counters["lines"] = static_cast<double>(runs.size());
  state.counters["samples"] = static_cast<double>(qor::bench::SampleCount(runs));
}
BENCHMARK(BM_DemoSampleFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

// The places whose ground one stage on one thread reads with every unit
// half a map unit east of where the stage before saw it (every line walked
// again, as in the moving rows), noted by the stage's own lines; the units
// then go back where play left them.
const qor::SightSampleLog& StageReads(Scene& scene) {
  static const qor::SightSampleLog log = [&scene] {
    CQorDoc& doc = scene.app->Document();
    scene.app->GetSettings().Set("[detection threads]", "1");
    doc.StepDetection();
    ForEachUnit(scene, [](CUnit& u) { u.m_x += 0.5f; });
    qor::SightSampleLog noted = qor::bench::RecordSightReads([&doc] { doc.StepDetection(); });
    ForEachUnit(scene, [](CUnit& u) { u.m_x -= 0.5f; });
    return noted;
  }();
  return log;
}

// Bare look-ups of exactly the places a one-thread stage reads, in its
// order, and nothing else.
void BM_DemoStageSampleFloor(benchmark::State& state) {
  Scene& scene = TheScene();
  const CElevationMap& ground = *scene.app->Document().GetGameMap()->GetElevationMap();
  const qor::SightSampleLog& log = StageReads(scene);
  for (auto _ : state) benchmark::DoNotOptimize(qor::bench::LookUpReads(ground, log));
  state.counters["lines"] = static_cast<double>(log.lines);
  state.counters["samples"] = static_cast<double>(log.points.size());
}
BENCHMARK(BM_DemoStageSampleFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

// The pairs of a stage as its lists look at each other (see
// CQorUnits::StepDetection), found by the pass's own pick where play left
// the units, and the rules' work on each beyond its line (bench/pair_floor.h).
void BM_DemoPairFloor(benchmark::State& state) {
  Scene& scene = TheScene();
  static const qor::bench::PairWork work = [&scene] {
    CQorDoc& doc = scene.app->Document();
    CQorUnits* units = doc.GetUnits();
    const CElevationMap& ground = *doc.GetGameMap()->GetElevationMap();
    const float light = doc.GetEnvironmentComponent()->GetLightFactor();
    qor::bench::PairWork w;
    auto add = [&](CUnitArray* observers, CUnitArray* targets) {
      if (observers && targets)
        qor::bench::AddPassPairs(&w, *observers, *targets, doc.GetDatabase(), units, doc.GetSmoke(), light,
                                 ground);
    };
    for (int side : {1, 2}) {
      for (int plan = 0; plan < units->GetPlanCount(side); ++plan)
        add(units->GetFriendlyUnits(), units->GetPlan(side, plan));
    }
    for (int plan = 0; plan < units->GetPlanCount(2); ++plan) {
      for (int target = 0; target < units->GetPlanCount(1); ++target)
        add(units->GetPlan(2, plan), units->GetPlan(1, target));
    }
    for (int plan = 0; plan < units->GetPlanCount(1); ++plan) {
      for (int target = 0; target < units->GetPlanCount(2); ++target)
        add(units->GetPlan(1, plan), units->GetPlan(2, target));
      add(units->GetPlan(1, plan), units->GetFriendlyUnits());
    }
    return w;
  }();
  qor::bench::TimeApparentDistances(state, work);
}
BENCHMARK(BM_DemoPairFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

// The scaled demo played for `minutes` of game time with detection on
// `threads`: the state digest after every pass, and the real time it took.
struct Played {
  std::vector<uint64_t> digests;
  int64_t gameSeconds = 0;
  bool missionOver = false;
  double seconds = 0;
};

Played PlayScaledDemo(int threads, int minutes) {
  qor::testing::TempDir base;
  const std::string scenario = qor::bench::WriteDemoBase(base.path());
  Played played;
  qor::HeadlessApp app(base.path());
  app.GetSettings().Set("[detection threads]", std::to_string(threads));
  qor::runner::Options options;
  options.minutes = minutes;
  options.stepMs = 250;
  options.afterPass = [&](int pass) {
    CQorUnits* units = app.Document().GetUnits();
    if (pass == 0) {
      // As the timed scene: a thousand a side, all within sight.
      qor::bench::ScaleUnitList(units->GetFriendlyUnits(), 1000, 12.0f);
      qor::bench::ScaleUnitList(units->GetPlan(1, 0), 1000, -12.0f);
      return;
    }
    played.digests.push_back(qor::runner::StateDigest(app.Document()));
  };
  const auto start = std::chrono::steady_clock::now();
  const qor::runner::Result result = qor::runner::Run(app, scenario, options);
  played.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  played.gameSeconds = result.elapsedSeconds;
  played.missionOver = result.missionOver;
  return played;
}

// The check's verdict, printed; false when the digests differ.
bool DigestCheck(int minutes) {
  const int cores = qor::WorkerPool::MachineCores();
  std::printf("\nstate digest of the scaled demo (2,000 units) over %d game minutes, 1 against %d threads:\n",
              minutes, cores);
  std::fflush(stdout);
  const Played one = PlayScaledDemo(1, minutes);
  const Played many = PlayScaledDemo(cores, minutes);
  size_t differ = 0;
  while (differ < one.digests.size() && differ < many.digests.size() &&
         one.digests[differ] == many.digests[differ])
    ++differ;
  const bool same = !one.digests.empty() && one.digests == many.digests;
  std::printf("  1 thread: %zu passes, %lld game s%s, %.1f s; %d threads: %zu passes, %lld game s, %.1f s\n",
              one.digests.size(), static_cast<long long>(one.gameSeconds),
              one.missionOver ? " (mission over)" : "", one.seconds, cores, many.digests.size(),
              static_cast<long long>(many.gameSeconds), many.seconds);
  if (same)
    std::printf("  the same digest after every pass; last %s\n",
                qor::runner::DigestText(one.digests.back()).c_str());
  else
    std::printf("  DIGESTS DIFFER, first after pass %zu\n", differ + 1);
  std::fflush(stdout);
  return same;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication gui(qtArgc, argv);
  int digestMinutes = 10;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    constexpr std::string_view kFlag = "--digest_minutes=";
    if (std::string_view(argv[i]).substr(0, kFlag.size()) == kFlag)
      digestMinutes = std::atoi(argv[i] + kFlag.size());
    else
      args.push_back(argv[i]);
  }
  argc = static_cast<int>(args.size());
  argv = args.data();
  int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    std::printf(
        "\ndetection stage of the demo scaled to 2,000 units, medians of the repetitions (real time);\n"
        "load average at the end: %s, %d cores\n",
        LoadAverage().c_str(), qor::WorkerPool::MachineCores());
    // Real time counts other programs' turns on the cores too; the caller's
    // own processor time (the thread that times, which applies every turn)
    // bounds the stage on a quiet machine from below. The processor time of
    // all threads against one thread's is the work the threads add: on a
    // machine whose cores are taken by other work too, N threads can go at
    // most N / that ratio times as fast, however free the cores.
    const double floor = times.NsPerIteration("BM_DemoSampleFloor");
    const double floorCpu = times.CpuNsPerIteration("BM_DemoSampleFloor");
    for (int moving : {1, 0}) {
      std::printf("%s\n", moving ? "every unit moving between stages (every line walked):"
                                 : "every unit standing (lines answered by the last stage's walk):");
      std::printf("  %8s %10s %10s %11s %14s %12s %16s %15s %12s\n", "threads", "stage ms", "speed-up",
                  "goal 0.7 N", "caller cpu ms", "cpu speed-up", "cpu stage/floor", "all-thread cpu",
                  "work vs 1");
      const std::string tail = "/" + std::to_string(moving);
      const double one = times.NsPerIteration("BM_DemoDetection/1" + tail);
      const double oneCpu = times.CpuNsPerIteration("BM_DemoDetection/1" + tail);
      const double oneAll = Median(AllThreadsCpu()["BM_DemoDetection/1" + tail]);
      for (int arg : {1, 2, 4, 0}) {
        const std::string name = "BM_DemoDetection/" + std::to_string(arg) + tail;
        const double ns = times.NsPerIteration(name);
        const double cpu = times.CpuNsPerIteration(name);
        if (ns <= 0 || one <= 0 || cpu <= 0) continue;
        const int n = ThreadsOf(arg);
        const double all = Median(AllThreadsCpu()[name]);
        std::printf("  %8d %10.2f %9.2fx %10.2fx %14.2f %11.2fx %16.2f %15.2f %11.2fx\n", n, ns / 1e6,
                    one / ns, 0.7 * n, cpu / 1e6, oneCpu / cpu, floorCpu > 0 ? cpu / floorCpu : 0.0,
                    all / 1e6, oneAll > 0 ? all / oneAll : 0.0);
      }
    }
    if (floor > 0)
      std::printf("floor: the samples' bare look-ups, one core: %.2f ms (processor time %.2f ms)\n",
                  floor / 1e6, floorCpu / 1e6);
    // The nearer floor: a stage's one-core processor time against it.
    const double readCpu = times.CpuNsPerIteration("BM_DemoStageSampleFloor");
    const double oneMovingCpu = times.CpuNsPerIteration("BM_DemoDetection/1/1");
    if (readCpu > 0)
      std::printf(
          "floor of the places a one-core stage reads: processor time %.2f ms; "
          "one-core stage (units moving) against it %.2fx\n",
          readCpu / 1e6, oneMovingCpu > 0 ? oneMovingCpu / readCpu : 0.0);
    // With the rules' work on each pair beyond its line added to that floor.
    const double pairCpu = times.CpuNsPerIteration("BM_DemoPairFloor");
    if (readCpu > 0 && pairCpu > 0)
      std::printf(
          "floor of each pair's apparent distance: processor time %.2f ms; with the places read %.2f ms, "
          "one-core stage (units moving) against both %.2fx\n",
          pairCpu / 1e6, (readCpu + pairCpu) / 1e6,
          oneMovingCpu > 0 ? oneMovingCpu / (readCpu + pairCpu) : 0.0);
    std::fflush(stdout);
  });
  theScene.reset();
  if (result == 0 && digestMinutes > 0 && !DigestCheck(digestMinutes)) result = 1;
  return result;
}
