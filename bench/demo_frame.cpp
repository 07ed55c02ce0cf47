// The map view's frame alone while the demo plays at 8x (1920 x 1080, zoom 1,
// centred on the battle), the passes played outside the timed part: the
// demo as it is, one pass of 16 ms of real time before each frame; and the
// demo's forces scaled to 2,000 units, a few passes played first to bring
// the battle to contact, then either frame after frame of that battle or a
// pass before each frame. Frames handed over to the view (as the game shows
// them) are measured against frames copied out of the back buffer. Prints the median and slowest frame of
// each, the first frame after the scenario opened, and how much of the kept
// map picture each frame copied back (only what the last overlays on the
// frame's store covered, while the picture stays the same). Then the frames that
// follow a change of the view in the 2,000-unit battle: the first after the
// scenario opened again (and the time opening took), after a scroll and
// after a zoom change, each next to the frame of the same view unchanged
// (the kept map picture copied), with the slowest of the few frames after.
// The view kept for a few states, a scroll or zoom back to where the view
// was is a copy; the onward scroll and zoom go somewhere new every time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/demo_scene.h"
#include "bench/files_opened.h"
#include "bench/frame_copy_floor.h"
#include "display/bitmap_image.h"
#include "display/draw_clip.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/scenario/released_sightings.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kStepMs = 16;

double Ns(Clock::time_point since) {
  return double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - since).count());
}

// This thread's processor time, in nanoseconds.
double ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The whole process's, every thread's: what the opening hands to threads
// of its own counts too.
double ProcessCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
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
  double copiedShare = 0;  // of the kept picture, copied back per frame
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
  CScreen& screen = *scene->app->Display();
  const uint64_t pixels = screen.PicturePixelsCopied(), copies = screen.PictureCopies();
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
  if (screen.PictureCopies() > copies) {
    run.copiedShare = double(screen.PicturePixelsCopied() - pixels) /
                      double(screen.PictureCopies() - copies) /
                      (double(screen.GetWidth()) * double(screen.GetHeight()));
  }
  scene->view->SetFrameHandOver(true);
}

enum Change { kNone = 0, kOpen = 1, kScroll = 2, kZoom = 3, kScrollOnward = 4, kZoomOnward = 5 };
constexpr int kFramesAfter = 4;

struct ChangeRun {
  int units = 0;
  double openNs = 0;     // summed over the openings
  double openCpuNs = 0;  // the same in processor time
  double prepareNs = 0;  // of them, preparing the picture for the view shown
  // Every thread's processor time, the work handed to threads included
  // (waited for after the opening); and the wait, the part of that work
  // still running when the opening had ended.
  double openAllCpuNs = 0;
  double aheadLeftNs = 0;
  int opened = 0;
  double slowestAfter = 0;  // the frames after the first
  // Every thread's processor time in the timed frames (the painter hands
  // large fills to a pool of its own), and how many there were.
  double frameAllCpuNs = 0;
  int frames = 0;
};
std::map<int64_t, ChangeRun>& ChangeRuns() {
  static std::map<int64_t, ChangeRun> runs;
  return runs;
}

// Moves the view as the change before frame k does (around the map pixel
// px, py shown first); opening is not a move.
void MoveView(CQorView& view, Change change, int k, int px, int py) {
  switch (change) {
    case kScroll:
      // A drag of a few tiles one way, then back.
      view.CenterOnMapPixel(px + (k % 2 ? 75 : 0), py + (k % 2 ? -45 : 0));
      break;
    case kZoom: view.StepZoom(k % 2 ? +1 : -1, true); break;
    case kScrollOnward:
      // Seven places a drag passes through in turn, none of the last few.
      view.CenterOnMapPixel(px + 75 * (k % 7 - 3), py - 45 * (3 * k % 7 - 3));
      break;
    case kZoomOnward:
      // In and out a step closer in than the whole map, around a centre
      // that moves on each time.
      view.StepZoom(k % 2 ? +1 : -1, true);
      view.CenterOnMapPixel(px + 60 * (k % 7 - 3), py - 35 * (3 * k % 7 - 3));
      break;
    default: break;
  }
}

// range(0): the units the demo is scaled to; range(1): the change before
// each timed frame (Change). The timed frame is the first after the change;
// the frames after it are drawn outside the timed part and their slowest
// kept.
void BM_DemoFrameAfter(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  const auto change = static_cast<Change>(state.range(1));
  ChangeRun& run = ChangeRuns()[state.range(1)];
  auto& scene = Scenes()[units];
  if (!scene) {
    scene = std::make_unique<qor::bench::DemoScene>(units);
    for (int i = 0; i < 4; ++i) scene->PassWithoutFrame(kStepMs);
  }
  run.units = scene->Units();
  scene->view->SetFrameHandOver(true);
  CQorView& view = *scene->view;
  CQorGameMap* map = scene->app->Document().GetGameMap();
  // The whole map shows at zoom 1: scrolls are made a step closer in.
  if (change == kScroll || change == kScrollOnward || change == kZoomOnward) view.StepZoom(+1, true);
  // Settled on the view as it stands.
  for (int i = 0; i < 3; ++i) view.RenderNow();
  const float z = map->GetZoomFactor();
  const int px = map->GetScrollOriginX() + int(float(map->GetViewWidth()) / (2.0f * z));
  const int py = map->GetScrollOriginY() + int(float(map->GetViewHeight()) / (2.0f * z));
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++k;
    switch (change) {
      case kNone:
      case kScroll:
      case kZoom:
      case kScrollOnward:
      case kZoomOnward: MoveView(view, change, k, px, py); break;
      case kOpen: {
        const auto t = Clock::now();
        const double cpu = ThreadCpuNs();
        const double all = ProcessCpuNs();
        scene->OpenScenario();
        const auto p = Clock::now();
        view.PrepareMapPicture();
        run.prepareNs += Ns(p);
        run.openNs += Ns(t);
        run.openCpuNs += ThreadCpuNs() - cpu;
        const auto w = Clock::now();
        qor::WaitForReleasedSightings();
        run.aheadLeftNs += Ns(w);
        run.openAllCpuNs += ProcessCpuNs() - all;
        ++run.opened;
        scene->PassWithoutFrame(kStepMs);
        break;
      }
    }
    state.ResumeTiming();
    const double all = ProcessCpuNs();
    view.RenderNow();
    run.frameAllCpuNs += ProcessCpuNs() - all;
    ++run.frames;
    state.PauseTiming();
    for (int i = 0; i < kFramesAfter; ++i) {
      const auto t = Clock::now();
      view.RenderNow();
      run.slowestAfter = std::max(run.slowestAfter, Ns(t));
    }
    state.ResumeTiming();
  }
  if ((change == kZoom || change == kZoomOnward) && k % 2) view.StepZoom(-1, true);
  if (change == kScroll || change == kScrollOnward || change == kZoomOnward) view.StepZoom(-1, true);
}

// What a frame after an onward scroll or zoom costs with the map's drawing
// as it is, beyond moving and copying the kept picture
// (BM_ShiftedFrameFloor) and the overlays an unchanged frame draws too: the
// ground the move uncovered, drawn once by the map's own drawing (tiles, areas, grid) cut to exactly
// the strips the shift left bare, nothing more (none of the strips a
// shifted picture draws again for outlines or grid lines at the view's
// edges). range(0): the change (kScrollOnward or kZoomOnward), the view
// moved as before BM_DemoFrameAfter's frames; the strips are those from
// the last view at the same zoom.
void BM_DemoUncoveredGround(benchmark::State& state) {
  const auto change = static_cast<Change>(state.range(0));
  auto& scene = Scenes()[2000];
  if (!scene) {
    scene = std::make_unique<qor::bench::DemoScene>(2000);
    for (int i = 0; i < 4; ++i) scene->PassWithoutFrame(kStepMs);
  }
  CQorView& view = *scene->view;
  CQorGameMap* map = scene->app->Document().GetGameMap();
  view.StepZoom(+1, true);
  for (int i = 0; i < 3; ++i) view.RenderNow();
  const int width = map->GetViewWidth(), height = map->GetViewHeight();
  CSurface picture;
  if (!picture.Create(scene->app->Display(), width, height) || !picture.GetImage()) {
    state.SkipWithError("no picture");
    return;
  }
  float z = map->GetZoomFactor();
  const int px = map->GetScrollOriginX() + int(float(width) / (2.0f * z));
  const int py = map->GetScrollOriginY() + int(float(height) / (2.0f * z));
  // The view's corner at each zoom when last shown.
  std::map<float, std::pair<int, int>> last{{z, {map->GetScrollOriginX(), map->GetScrollOriginY()}}};
  std::vector<CRect> strips;
  double share = 0;
  double allCpuNs = 0;  // every thread's processor time
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++k;
    MoveView(view, change, k, px, py);
    z = map->GetZoomFactor();
    const std::pair<int, int> now{map->GetScrollOriginX(), map->GetScrollOriginY()};
    const auto before = last.find(z);
    const int dx = before == last.end() ? width : int(float(before->second.first - now.first) * z);
    const int dy = before == last.end() ? height : int(float(before->second.second - now.second) * z);
    last[z] = now;
    strips.clear();
    auto add = [&](int l, int t, int r, int b) {
      l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, width), b = std::min(b, height);
      if (l < r && t < b) strips.push_back(CRect{l, t, r, b});
    };
    if (std::abs(dx) >= width || std::abs(dy) >= height) {
      add(0, 0, width, height);
    } else {
      // The columns across the whole height, then the rows between them.
      if (dx > 0) add(0, 0, dx, height);
      if (dx < 0) add(width + dx, 0, width, height);
      const int l = std::max(0, dx), r = width + std::min(0, dx);
      if (dy > 0) add(l, 0, r, dy);
      if (dy < 0) add(l, height + dy, r, height);
    }
    for (const CRect& r : strips)
      share += double(r.right - r.left) * double(r.bottom - r.top) / (double(width) * double(height));
    state.ResumeTiming();
    const double cpu = ProcessCpuNs();
    {
      const qor::ScopedDrawClip clip(picture.GetImage(), strips);
      map->Draw(&picture, CQorGameMap::kDrawGrid);
    }
    allCpuNs += ProcessCpuNs() - cpu;
    benchmark::DoNotOptimize(picture.GetImage()->Data());
  }
  state.counters["uncovered %"] = k > 0 ? 100.0 * share / k : 0;
  state.counters["all threads ms"] = k > 0 ? allCpuNs / k / 1e6 : 0;
  if (change == kZoomOnward && k % 2) view.StepZoom(-1, true);
  view.StepZoom(-1, true);
}

// What the opening of the 2,000-unit scene cannot go below: every file of
// the data folder it reads, read whole once (one fread each), and the map's
// two tile sheets decoded from their files, nothing else.
struct OpenFloor {
  std::vector<std::string> files;
  size_t bytes = 0;
  std::vector<std::string> sheets;
};
OpenFloor& Floor() {
  static OpenFloor floor;
  return floor;
}

// range(0): 0 reads the files, 1 decodes the tile sheets.
void BM_DemoOpenFloor(benchmark::State& state) {
  auto& scene = Scenes()[2000];
  if (!scene) scene = std::make_unique<qor::bench::DemoScene>(2000);
  OpenFloor& floor = Floor();
  if (floor.files.empty()) {
    const std::filesystem::path data = scene->base.path() / "Data";
    for (const std::string& name : qor::bench::FilesOpenedDuring(data, [&] { scene->Open(); })) {
      floor.files.push_back((data / name).string());
      floor.bytes += size_t(std::filesystem::file_size(floor.files.back()));
    }
    CQorGameMap* map = scene->app->Document().GetGameMap();
    for (const std::string& name : {map->m_colourTileName, map->m_contourTileName}) {
      if (auto path = scene->app->GetFolders().Resolve(name)) floor.sheets.push_back(path->string());
    }
  }
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      for (const std::string& path : floor.files) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) continue;
        buffer.resize(size_t(std::filesystem::file_size(path)));
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
      }
    } else {
      for (const std::string& path : floor.sheets) {
        qor::BitmapImage sheet;
        benchmark::DoNotOptimize(sheet.Load(path));
      }
    }
  }
  state.counters["files"] = double(state.range(0) == 0 ? floor.files.size() : floor.sheets.size());
}

// A zoom change between the levels that show the colour picture alone and
// contour over colour (zoom 1 and the step out from it), timed with the
// command itself and the frame after it: the map's picture changes kind.
void BM_DemoZoomAcrossPictures(benchmark::State& state) {
  auto& scene = Scenes()[2000];
  if (!scene) scene = std::make_unique<qor::bench::DemoScene>(2000);
  CQorView& view = *scene->view;
  view.SetFrameHandOver(true);
  for (int i = 0; i < 3; ++i) view.RenderNow();
  int k = 0;
  for (auto _ : state) {
    view.StepZoom(++k % 2 ? -1 : +1, true);
    view.RenderNow();
  }
  if (k % 2) view.StepZoom(+1, true);
}

// A figure of this process's status ("VmRSS", "VmHWM"), in bytes; 0 when
// unknown.
double StatusBytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0)
      return std::stod(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

struct MemoryRun {
  int units = 0;
  double growth = 0;  // of the first repetition: the most memory came new then
  double peak = 0;    // the process's, the most of any repetition
};
MemoryRun& Memory() {
  static MemoryRun run;
  return run;
}

// The memory the 2,000-unit scene takes at its peak: the scene built and
// opened, four passes played and a few frames drawn, then freed. Peak
// resident memory is reset (clear_refs) before the scene, so that it is the
// peak while this scene lived; the growth is that peak over what the
// process held before. Runs first, before any other scene is kept.
void BM_DemoScenePeakMemory(benchmark::State& state) {
  MemoryRun& run = Memory();
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = StatusBytes("VmRSS");
    state.ResumeTiming();
    auto scene = std::make_unique<qor::bench::DemoScene>(int(state.range(0)));
    for (int i = 0; i < 4; ++i) scene->PassWithoutFrame(kStepMs);
    for (int i = 0; i < 3; ++i) scene->view->RenderNow();
    state.PauseTiming();
    const double peak = StatusBytes("VmHWM");
    run.units = scene->Units();
    if (run.growth == 0) run.growth = peak - before;
    run.peak = std::max(run.peak, peak);
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["peak MB"] = run.peak / 1e6;
  state.counters["growth MB"] = run.growth / 1e6;
}
BENCHMARK(BM_DemoScenePeakMemory)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DemoFrame)->Args({0, 0, 1, 1})->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({0, 0, 1, 0})->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({2000, 4, 0, 1})->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({2000, 4, 0, 0})->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({2000, 4, 1, 1})->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrameAfter)->Args({2000, kNone})->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrameAfter)->Args({2000, kScroll})->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrameAfter)->Args({2000, kZoom})->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrameAfter)->Args({2000, kScrollOnward})->Iterations(14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrameAfter)->Args({2000, kZoomOnward})->Iterations(14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoUncoveredGround)->Arg(kScrollOnward)->Iterations(14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoUncoveredGround)->Arg(kZoomOnward)->Iterations(14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrameAfter)->Args({2000, kOpen})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoZoomAcrossPictures)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoOpenFloor)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoOpenFloor)->Arg(1)->Unit(benchmark::kMillisecond);
using qor::bench::BM_WholeFrameCopyFloor;
BENCHMARK(BM_WholeFrameCopyFloor)->Unit(benchmark::kMillisecond);
using qor::bench::BM_ShiftedFrameFloor;
BENCHMARK(BM_ShiftedFrameFloor)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftedFrameFloor)->Arg(1)->Unit(benchmark::kMillisecond);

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
      std::printf(" (%d missions ended); kept picture copied back: %.1f%% of the frame\n", run.reopened,
                  100.0 * run.copiedShare);
    }
    std::printf(
        "\nThe first frame after a change of the view, 2,000 units, median of the repetitions; the\n"
        "slowest of the %d frames after it; opening's own time:\n",
        kFramesAfter);
    static const char* const kWhat[] = {"unchanged (kept picture copied)",
                                        "after opening",
                                        "after a scroll",
                                        "after a zoom change",
                                        "after an onward scroll",
                                        "after an onward zoom change"};
    for (const auto& [change, run] : ChangeRuns()) {
      const std::string name = "BM_DemoFrameAfter/2000/" + std::to_string(change);
      const double ns = times.NsPerIteration(name);
      if (ns <= 0) continue;
      std::printf("  %-32s frame %.3f ms (processor %.3f ms, every thread's %.3f ms), slowest after %.3f ms",
                  kWhat[change], ns / 1e6, times.CpuNsPerIteration(name) / 1e6,
                  run.frames > 0 ? run.frameAllCpuNs / run.frames / 1e6 : 0.0, run.slowestAfter / 1e6);
      if (run.opened > 0)
        std::printf(
            ", opening %.1f ms (processor %.1f ms, every thread's %.1f ms; goal <= 100 ms; preparing the"
            " picture %.1f ms; work on threads still running at its end %.1f ms)",
            run.openNs / run.opened / 1e6, run.openCpuNs / run.opened / 1e6,
            run.openAllCpuNs / run.opened / 1e6, run.prepareNs / run.opened / 1e6,
            run.aheadLeftNs / run.opened / 1e6);
      std::printf("\n");
    }
    const double across = times.CpuNsPerIteration("BM_DemoZoomAcrossPictures");
    if (across > 0)
      std::printf(
          "  a zoom change between the colour picture and contour over colour, the command and its frame:"
          " processor %.3f ms\n",
          across / 1e6);
    const double readFloor = times.CpuNsPerIteration("BM_DemoOpenFloor/0");
    const double decodeFloor = times.CpuNsPerIteration("BM_DemoOpenFloor/1");
    const auto open = ChangeRuns().find(kOpen);
    if (readFloor > 0 && decodeFloor > 0) {
      const OpenFloor& floor = Floor();
      std::printf(
          "  floor of opening (processor time): reading the %zu files it reads (%.1f MB), one fread each,"
          " %.1f ms; decoding its %zu tile sheets %.1f ms",
          floor.files.size(), double(floor.bytes) / 1e6, readFloor / 1e6, floor.sheets.size(),
          decodeFloor / 1e6);
      if (open != ChangeRuns().end() && open->second.opened > 0)
        std::printf("; opening / floor %.1fx",
                    open->second.openCpuNs / open->second.opened / (readFloor + decodeFloor));
      std::printf("\n");
    }
    const double copyFloor = times.CpuNsPerIteration("BM_WholeFrameCopyFloor");
    if (copyFloor > 0)
      std::printf(
          "  floor of a frame showing a picture anew: the picture copied whole into the frame %.3f ms\n",
          copyFloor / 1e6);
    const double shiftFloor = times.CpuNsPerIteration("BM_ShiftedFrameFloor/0");
    const double shiftCopyFloor = times.CpuNsPerIteration("BM_ShiftedFrameFloor/1");
    if (shiftFloor > 0 && shiftCopyFloor > 0)
      std::printf(
          "  floor of a frame showing a kept picture shifted: its pixels moved once %.3f ms; with the copy"
          " into the frame %.3f ms\n",
          shiftFloor / 1e6, shiftCopyFloor / 1e6);
    // The frames after an onward move against their parts.
    const double unchanged = times.CpuNsPerIteration("BM_DemoFrameAfter/2000/0");
    for (const auto& [change, what] :
         {std::pair{kScrollOnward, "scroll"}, std::pair{kZoomOnward, "zoom change"}}) {
      const double uncovered = times.CpuNsPerIteration("BM_DemoUncoveredGround/" + std::to_string(change));
      const double frame = times.CpuNsPerIteration("BM_DemoFrameAfter/2000/" + std::to_string(change));
      if (uncovered <= 0 || shiftCopyFloor <= 0 || unchanged <= 0) continue;
      const double parts = uncovered + shiftCopyFloor + unchanged;
      // Not a floor of the work: the uncovered ground is timed as the map's
      // drawing draws it now.
      std::printf(
          "  a frame after an onward %s against its parts as drawn now (processor time): the uncovered "
          "ground drawn alone %.3f ms + the picture moved and copied %.3f ms + an unchanged frame (its "
          "overlays and the copy of what they covered) %.3f ms = %.3f ms",
          what, uncovered / 1e6, shiftCopyFloor / 1e6, unchanged / 1e6, parts / 1e6);
      if (frame > 0) std::printf("; the frame / its parts %.2fx", frame / parts);
      std::printf("\n");
    }
    const MemoryRun& memory = Memory();
    if (memory.peak > 0) {
      std::printf(
          "\nPeak resident memory with the %d-unit scene open and played: %.1f MB for the whole process"
          " (goal <= 200 MB: %s), %.1f MB of it taken by the scene\n",
          memory.units, memory.peak / 1e6, memory.peak <= 200e6 ? "met" : "NOT met", memory.growth / 1e6);
    }
    std::fflush(stdout);
  });
  Scenes().clear();
  return result;
}
