// The map view's frame alone while the demo plays at 8x (1920 x 1080, zoom 1,
// centred on the battle), the passes played outside the timed part: the
// demo as it is, one pass of 16 ms of real time before each frame; and the
// demo's forces scaled to 2,000 units, a few passes played first to bring
// the battle to contact, then either frame after frame of that battle or a
// pass before each frame. Frames handed over to the view (as the game shows
// them) are measured against frames copied out of the back buffer. Prints the median and slowest frame of
// each and the first frame after the scenario opened (the whole map picture drawn).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_times.h"
#include "bench/demo_scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kStepMs = 16;

double Ns(Clock::time_point since) {
  return double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - since).count());
}

std::map<int, std::unique_ptr<qor::bench::DemoScene>>& Scenes() {
  static std::map<int, std::unique_ptr<qor::bench::DemoScene>> scenes;
  return scenes;
}

struct Run {
  double slowest = 0;
  double first = 0;
  int units = 0;
  int reopened = 0;
};
std::map<std::string, Run>& Runs() {
  static std::map<std::string, Run> runs;
  return runs;
}

std::string RunName(int64_t units, int64_t setup, int64_t passes, int64_t handOver) {
  return "BM_DemoFrame/" + std::to_string(units) + "/" + std::to_string(setup) + "/" +
         std::to_string(passes) + "/" + std::to_string(handOver);
}

// range(0): 0 for the demo as it is, else the units it is scaled to;
// range(1): passes played before the first frame; range(2): 1 to play a pass
// before each frame; range(3): 1 for frames handed over to the view as the
// game shows them, 0 for frames copied out of the back buffer (the same
// pixels, for comparison).
void BM_DemoFrame(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  Run& run = Runs()[RunName(state.range(0), state.range(1), state.range(2), state.range(3))];
  auto& scene = Scenes()[units];
  if (!scene) {
    scene = std::make_unique<qor::bench::DemoScene>(units);
    for (int64_t i = 0; i < state.range(1); ++i) scene->PassWithoutFrame(kStepMs);
    const auto t = Clock::now();
    scene->view->RenderNow();
    run.first = Ns(t);
  }
  run.units = scene->Units();
  const bool passes = state.range(2) != 0;
  scene->view->SetFrameHandOver(state.range(3) != 0);
  for (auto _ : state) {
    if (passes) {
      state.PauseTiming();
      if (!scene->PassWithoutFrame(kStepMs)) {
        scene->Open();
        ++run.reopened;
      }
      state.ResumeTiming();
    }
    const auto t = Clock::now();
    scene->view->RenderNow();
    run.slowest = std::max(run.slowest, Ns(t));
  }
  scene->view->SetFrameHandOver(true);
}

BENCHMARK(BM_DemoFrame)->Args({0, 0, 1, 1})->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({0, 0, 1, 0})->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({2000, 4, 0, 1})->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({2000, 4, 0, 0})->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({2000, 4, 1, 1})->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication gui(qtArgc, argv);
  const int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    std::printf(
        "\nThe map view's frame, 1920 x 1080 at zoom 1, the demo at 8x; median of the repetitions (real\n"
        "and processor time), the slowest frame of all, and the first frame after the scenario opened:\n");
    for (const auto& [name, run] : Runs()) {
      const double ns = times.NsPerIteration(name);
      if (ns <= 0) continue;
      std::printf("  %s (%d units): frame %.3f ms (processor %.3f ms), slowest %.3f ms", name.c_str(),
                  run.units, ns / 1e6, times.CpuNsPerIteration(name) / 1e6, run.slowest / 1e6);
      if (run.first > 0) std::printf(", first %.3f ms", run.first / 1e6);
      std::printf(" (%d missions ended)\n", run.reopened);
    }
    std::fflush(stdout);
  });
  Scenes().clear();
  return result;
}
