// The demo scenario played as the game plays it at 8x with the map view
// open (1920 x 1080, zoom 1, centred on the battle): each pass of the
// real-time loop and the frame drawn after it, 16 ms of real time a pass
// (60 passes a second at 8x). Each stage of the pass is timed on its own and
// shown as a counter; the summary prints passes per second on one core, the
// share of a pass per stage, the frame time and the slowest pass and frame.
// The same again with the demo's forces scaled to 2,000 units: copies of
// each side's units (carrier links cut) set out in a grid behind their
// originals. The battle goes on across the repetitions; it is opened
// afresh, outside the timed part, once the mission is over. The scaled
// run plays only a few passes a repetition: its thousand units a side all
// stand within sight of each other, and a pass takes over a second. The
// detection stage's work is shown with it: the pairs whose apparent
// distance is worked out, the lines of sight walked for those within twice
// the view range (each a walk over the elevation grid and the terrain, as
// bench/line_of_sight.cpp times it), the sightings and the radar hand-offs,
// and under it the floor no pass of that size goes below: the bearings its
// lines take, and their sines and cosines, computed alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/demo_scene.h"
#include "bench/frame_copy_floor.h"
#include "common/archive.h"
#include "common/first_passes.h"
#include "common/testing/fake_app.h"
#include "game/view/qor_view.h"
#include "gui/marker_bitmaps.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_units.h"
#include "model/units/detection_counts.h"
#include "model/units/sight_memo.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/demo_scenario.h"
#include "tools/runner/runner.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kStepMs = 16;

enum Stage {
  kClock,
  kEnvironment,
  kSimulation,
  kSideLists,
  kDetection,
  kEngagement,
  kIndirectFire,
  kReports,
  kEndTest,
  kFrame,
  kStages
};
const char* const kStageNames[kStages] = {"clock",     "environment", "simulation",    "side lists",
                                          "detection", "engagement",  "indirect fire", "reports",
                                          "end test",  "frame"};

// The demo scene with the pass timed stage by stage.
struct Scene : qor::bench::DemoScene {
  using DemoScene::DemoScene;

  // One pass and its frame, each stage's nanoseconds added to `ns` and the
  // detection pass's work to `work`; false when the mission ended in it.
  bool Pass(double* ns, qor::DetectionCounts* work) {
    CQorDoc& doc = app->Document();
    auto t = Clock::now();
    auto lap = [&](Stage s) {
      const auto now = Clock::now();
      ns[s] += double(std::chrono::duration_cast<std::chrono::nanoseconds>(now - t).count());
      t = now;
    };
    advance(kStepMs);
    CTimeSpan elapsed;
    uint32_t scaled = 0;
    int seconds = 0;
    app->ReadClock(&elapsed, &scaled, &carry, &lastTick, &seconds);
    qor::CountFirstPass(app->State());
    lap(kClock);
    doc.StepEnvironment();
    lap(kEnvironment);
    doc.StepSimulation(-99, -99, -99);
    lap(kSimulation);
    CUnitRefArray* enemy = nullptr;
    CUnitRefArray* neutral = nullptr;
    doc.RebuildSideLists(&enemy, &neutral);
    lap(kSideLists);
    const qor::DetectionCounts before = qor::DetectionTally();
    doc.StepDetection();
    lap(kDetection);
    const qor::DetectionCounts& after = qor::DetectionTally();
    work->pairs += after.pairs - before.pairs;
    work->sightLines += after.sightLines - before.sightLines;
    work->sightLinesRecalled += after.sightLinesRecalled - before.sightLinesRecalled;
    work->sightLinesBelowBar += after.sightLinesBelowBar - before.sightLinesBelowBar;
    work->sightings += after.sightings - before.sightings;
    work->radarHandOffs += after.radarHandOffs - before.radarHandOffs;
    doc.StepEngagement();
    lap(kEngagement);
    doc.StepAIIndirectFire();
    lap(kIndirectFire);
    doc.PostPendingSpotReport();
    lap(kReports);
    int won = 0;
    const bool over = doc.CheckMissionEnd(&won, app->GetElapsedGameTime()) != 0;
    lap(kEndTest);
    view->RenderNow();
    lap(kFrame);
    return !over;
  }

  // What detection keeps of the last pass's lines of sight, in bytes.
  size_t SightMemoBytes() {
    size_t bytes = 0;
    auto add = [&](CUnitArray* list) {
      if (const qor::SightMemo* memo = list ? list->GetSightMemo() : nullptr) bytes += memo->Bytes();
    };
    CQorUnits* u = app->Document().GetUnits();
    add(u->GetFriendlyUnits());
    for (int side : {1, 2}) {
      for (int plan = 0; plan < u->GetPlanCount(side); ++plan) add(u->GetPlan(side, plan));
    }
    return bytes;
  }
};

std::map<int, std::unique_ptr<Scene>>& Scenes() {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  return scenes;
}

Scene& SceneOf(int units) {
  auto& s = Scenes()[units];
  if (!s) s = std::make_unique<Scene>(units);
  return *s;
}

// Over every repetition: the slowest pass and frame and each stage's total.
struct Worst {
  double pass = 0;
  double frame = 0;
  int units = 0;
  double stage[kStages] = {};
  int64_t passes = 0;
  int reopened = 0;
  qor::DetectionCounts work;
  size_t memoBytes = 0;
};
std::map<int, Worst>& Worsts() {
  static std::map<int, Worst> w;
  return w;
}

// range(0): 0 for the demo as it is, else the units it is scaled to.
void BM_DemoPass(benchmark::State& state) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  double total[kStages] = {};
  Worst& worst = Worsts()[static_cast<int>(state.range(0))];
  worst.units = scene.Units();
  int64_t passes = 0;
  qor::DetectionCounts work;
  for (auto _ : state) {
    double ns[kStages] = {};
    const bool going = scene.Pass(ns, &work);
    double pass = 0;
    for (int s = 0; s < kFrame; ++s) pass += ns[s];
    worst.pass = std::max(worst.pass, pass);
    worst.frame = std::max(worst.frame, ns[kFrame]);
    for (int s = 0; s < kStages; ++s) {
      total[s] += ns[s];
      worst.stage[s] += ns[s];
    }
    ++passes;
    ++worst.passes;
    if (!going) {
      state.PauseTiming();
      scene.Open();
      ++worst.reopened;
      state.ResumeTiming();
    }
  }
  for (int s = 0; s < kStages; ++s)
    state.counters[kStageNames[s]] =
        benchmark::Counter(total[s] / 1e6 / double(std::max<int64_t>(passes, 1)));
  // What bounds the detection stage: the pairs whose apparent distance is
  // worked out and the lines of sight walked for those within twice the
  // view range, a pass on average.
  const double n = double(std::max<int64_t>(passes, 1));
  state.counters["pairs"] = benchmark::Counter(double(work.pairs) / n);
  state.counters["sight lines"] = benchmark::Counter(double(work.sightLines) / n);
  state.counters["recalled"] = benchmark::Counter(double(work.sightLinesRecalled) / n);
  state.counters["below bar"] = benchmark::Counter(double(work.sightLinesBelowBar) / n);
  state.counters["sightings"] = benchmark::Counter(double(work.sightings) / n);
  state.counters["radar"] = benchmark::Counter(double(work.radarHandOffs) / n);
  worst.work.pairs += work.pairs;
  worst.work.sightLines += work.sightLines;
  worst.work.sightLinesRecalled += work.sightLinesRecalled;
  worst.work.sightLinesBelowBar += work.sightLinesBelowBar;
  worst.memoBytes = std::max(worst.memoBytes, scene.SightMemoBytes());
  worst.work.sightings += work.sightings;
  worst.work.radarHandOffs += work.radarHandOffs;
  state.counters["game s"] = double(scene.app->GetElapsedGameTime().GetTotalSeconds());
}
BENCHMARK(BM_DemoPass)->Arg(0)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoPass)->Arg(2000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The first pass after the scenario opened, and its frame, stage by stage:
// each repetition opens the demo afresh outside the timed part (as the
// game's start of a scenario does, its map picture prepared) and times the
// one pass that follows. The pass after it is played and timed on its own,
// outside the repetition's time: the same scene one step on, with what the
// first pass kept (lines of sight, lists), so that what the first pass pays
// only because it is the first shows beside what its scene costs any pass.
std::map<int, Worst>& Firsts() {
  static std::map<int, Worst> w;
  return w;
}
std::map<int, Worst>& SecondPasses() {
  static std::map<int, Worst> w;
  return w;
}
// The frames of the fourth passes, added.
double fourthFrames = 0;

void BM_DemoFirstPass(benchmark::State& state) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  Worst& first = Firsts()[static_cast<int>(state.range(0))];
  Worst& second = SecondPasses()[static_cast<int>(state.range(0))];
  first.units = scene.Units();
  auto add = [](Worst& to, const double* ns) {
    double pass = 0;
    for (int s = 0; s < kFrame; ++s) pass += ns[s];
    to.pass = std::max(to.pass, pass);
    to.frame = std::max(to.frame, ns[kFrame]);
    for (int s = 0; s < kStages; ++s) to.stage[s] += ns[s];
    ++to.passes;
  };
  for (auto _ : state) {
    state.PauseTiming();
    scene.Open();
    state.ResumeTiming();
    double ns[kStages] = {};
    scene.Pass(ns, &first.work);
    add(first, ns);
    state.PauseTiming();
    double next[kStages] = {};
    scene.Pass(next, &second.work);
    add(second, next);
    // The frames of the next two passes copy the whole picture too, each
    // into a store of the display not drawn in before; the fourth's does
    // not.
    for (int more = 0; more < 2; ++more) {
      std::fill(next, next + kStages, 0.0);
      qor::DetectionCounts work;
      scene.Pass(next, &work);
    }
    fourthFrames += next[kFrame];
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DemoFirstPass)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond);

using qor::bench::BM_WholeFrameCopyFloor;
BENCHMARK(BM_WholeFrameCopyFloor)->Unit(benchmark::kMillisecond);

// Lines a pass took a bearing for, on average: every line of sight but those
// answered by the last pass's walk, and those stopped before or during the
// walk once too dim (some of the latter take one too; none is counted).
double BearingLines(const Worst& worst) {
  if (worst.passes == 0) return 0.0;
  const qor::DetectionCounts& w = worst.work;
  return double(w.sightLines - w.sightLinesRecalled - w.sightLinesBelowBar) / double(worst.passes);
}

// The floor under the detection stage of the scaled run: every line that
// walks takes its bearing and that bearing's sine and cosine from the
// library, exactly as the walk does (they place each sample, and the
// bearing is what a sighting reports). Here only that, for as many lines as
// a pass took bearings for, between the scene's own units across the sides.
void BM_BearingFloor(benchmark::State& state) {
  const auto found = Worsts().find(static_cast<int>(state.range(0)));
  const int64_t lines = found == Worsts().end() ? 0 : int64_t(BearingLines(found->second));
  if (lines <= 0) {
    state.SkipWithError("run BM_DemoPass with the same units first");
    return;
  }
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  CQorUnits* u = scene.app->Document().GetUnits();
  std::vector<std::pair<float, float>> friendly, enemy;
  auto collect = [](CUnitArray* list, std::vector<std::pair<float, float>>* to) {
    for (int i = 0; list && i < list->GetSize(); ++i) {
      if (const CUnit* unit = list->GetAt(i)) to->emplace_back(unit->m_x, unit->m_y);
    }
  };
  collect(u->GetFriendlyUnits(), &friendly);
  for (int plan = 0; plan < u->GetPlanCount(1); ++plan) collect(u->GetPlan(1, plan), &enemy);
  if (friendly.empty() || enemy.empty()) {
    state.SkipWithError("no units on a side");
    return;
  }
  // The pairs' offsets in metres, as the walk takes them, worked out
  // outside the timed loop; each pair both ways.
  std::vector<std::pair<float, float>> offsets;
  offsets.reserve(size_t(lines));
  for (size_t k = 0; int64_t(offsets.size()) < lines; ++k) {
    const auto& a = friendly[k % friendly.size()];
    const auto& b = enemy[(k / friendly.size() + k) % enemy.size()];
    const bool back = (k & 1) != 0;
    const auto& from = back ? b : a;
    const auto& to = back ? a : b;
    offsets.emplace_back((to.first - from.first) * 10.0f, (to.second - from.second) * 10.0f);
  }
  for (auto _ : state) {
    float sum = 0.0f;
    for (const auto& [dx, dy] : offsets) {
      const float bearing = std::atan2(dx, dy);
      sum += std::sin(bearing) + std::cos(bearing);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["bearings"] = double(lines);
}
BENCHMARK(BM_BearingFloor)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication gui(qtArgc, argv);
  const int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    std::printf(
        "\nThe demo at 8x, view 1920 x 1080 at zoom 1, %u ms of real time a pass; medians of the\n"
        "repetitions (real time), the slowest pass and frame of all repetitions:\n",
        kStepMs);
    for (const auto& [arg, worst] : Worsts()) {
      const double ns = times.NsPerIteration("BM_DemoPass/" + std::to_string(arg));
      if (ns <= 0 || worst.passes == 0) continue;
      double pass = 0;
      for (int s = 0; s < kFrame; ++s) pass += worst.stage[s];
      const double n = double(worst.passes);
      std::printf("  %4d units: pass and frame %7.3f ms, %7.1f passes a second (%d missions ended)\n",
                  worst.units, ns / 1e6, 1e9 / ns, worst.reopened);
      std::printf("    pass %.3f ms on average, slowest %.3f ms; frame %.3f ms on average, slowest %.3f ms\n",
                  pass / n / 1e6, worst.pass / 1e6, worst.stage[kFrame] / n / 1e6, worst.frame / 1e6);
      std::printf("    share of a pass:");
      for (int s = 0; s < kFrame; ++s)
        std::printf(" %s %.1f%%", kStageNames[s], pass > 0 ? 100.0 * worst.stage[s] / pass : 0.0);
      std::printf("\n");
      const double lines = double(worst.work.sightLines) / n;
      std::printf(
          "    detection a pass: %.0f pairs, %.0f lines of sight, %.0f sightings, %.0f radar hand-offs;"
          " %.0f ns a line of sight\n",
          double(worst.work.pairs) / n, lines, double(worst.work.sightings) / n,
          double(worst.work.radarHandOffs) / n, lines > 0 ? worst.stage[kDetection] / n / lines : 0.0);
      std::printf(
          "    lines of sight answered by the last pass's walk of the same line: %.1f%%; stopped once too dim"
          " for a sighting: %.1f%%; kept answers at most %.1f MB\n",
          lines > 0 ? 100.0 * double(worst.work.sightLinesRecalled) / n / lines : 0.0,
          lines > 0 ? 100.0 * double(worst.work.sightLinesBelowBar) / n / lines : 0.0,
          double(worst.memoBytes) / 1e6);
      const double floor = times.NsPerIteration("BM_BearingFloor/" + std::to_string(arg));
      if (floor > 0)
        std::printf(
            "    floor: the bearing, its sine and its cosine of the %.0f lines a pass took bearings for,"
            " alone: %.3f ms\n",
            BearingLines(worst), floor / 1e6);
    }
    for (const auto& [arg, first] : Firsts()) {
      const double ns = times.NsPerIteration("BM_DemoFirstPass/" + std::to_string(arg));
      if (ns <= 0 || first.passes == 0) continue;
      const double n = double(first.passes);
      std::printf(
          "  %4d units: first pass after opening, with its frame: %.3f ms (goal <= 2 ms: %s);"
          " slowest pass %.3f ms, slowest frame %.3f ms\n    its stages on average:",
          first.units, ns / 1e6, ns <= 2e6 ? "met" : "NOT met", first.pass / 1e6, first.frame / 1e6);
      for (int s = 0; s < kStages; ++s) std::printf(" %s %.3f ms", kStageNames[s], first.stage[s] / n / 1e6);
      std::printf("\n");
      // Its detection against the next pass's, line for line: the first
      // pass has no kept line to recall, and the scene's units all start
      // within sight of each other.
      auto lines = [](const Worst& w, const char* what) {
        const double n = double(std::max<int64_t>(w.passes, 1));
        const double walked = double(w.work.sightLines - w.work.sightLinesRecalled) / n;
        std::printf(
            "    %s: detection %.3f ms, %.0f pairs, %.0f lines of sight, %.0f of them recalled, %.0f ns a "
            "line"
            " of sight, %.0f ns a line walked\n",
            what, w.stage[kDetection] / n / 1e6, double(w.work.pairs) / n, double(w.work.sightLines) / n,
            double(w.work.sightLinesRecalled) / n,
            w.work.sightLines > 0 ? w.stage[kDetection] / double(w.work.sightLines) : 0.0,
            walked > 0 ? w.stage[kDetection] / n / walked : 0.0);
      };
      lines(first, "first pass");
      const auto next = SecondPasses().find(arg);
      if (next != SecondPasses().end() && next->second.passes > 0) {
        const Worst& second = next->second;
        lines(second, "the pass after it (not in the row's time)");
        const double m = double(second.passes);
        std::printf("      its stages on average:");
        for (int s = 0; s < kStages; ++s)
          std::printf(" %s %.3f ms", kStageNames[s], second.stage[s] / m / 1e6);
        std::printf(" (its frame copies the whole picture: the store it draws in holds none yet)\n");
        std::printf("    the fourth pass's frame (its store holds the picture): %.3f ms\n",
                    fourthFrames / m / 1e6);
        // What the scene costs a pass with nothing left to do the first
        // time: the pass after it, with a frame that copies no picture.
        double warm = fourthFrames;
        for (int s = 0; s < kFrame; ++s) warm += second.stage[s];
        std::printf(
            "    a pass with nothing first-time about it: the pass after it without its frame, with the "
            "fourth"
            " pass's frame:"
            " %.3f ms\n",
            warm / m / 1e6);
      }
      const double copy = times.NsPerIteration("BM_WholeFrameCopyFloor");
      if (copy > 0)
        std::printf(
            "    floor of its frame: the picture prepared at opening copied whole into the frame %.3f ms\n",
            copy / 1e6);
    }
    std::fflush(stdout);
  });
  Scenes().clear();
  return result;
}
