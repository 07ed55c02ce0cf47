// A whole 1920 x 1080 frame of the map view (map picture, battlefield, units
// and their markers with vehicles, platoons and companies shown) over the
// generated scenario on the realistic ground model, with 200 and 2,000
// units, at every zoom level, against one blit of the back buffer: the least
// a frame can cost. A frame of a view that stands still is measured apart
// from one whose view moved since the last (scrolled by one map pixel each
// frame). The ratios of the medians are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_times.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/surface.h"
#include "game/view/qor_view.h"
#include "gui/marker_bitmaps.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/headless_app.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/realistic_map.h"
#include "tools/mapgen/small_scenario.h"

namespace {

constexpr int kW = 1920;
constexpr int kH = 1080;
constexpr int kCell = 24;

void WritePicture(const std::filesystem::path& path, int rows, int columns) {
  QImage image(columns * kCell, rows * kCell, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool key = (x % kCell) < 3 || (y % kCell) < 3;
      image.setPixel(x, y, key ? qRgb(255, 0, 255) : qRgb(40 + x % 200, 90, 150 + y % 100));
    }
  }
  image.save(QString::fromStdString(path.string()), "BMP");
}

struct Scene {
  qor::testing::TempDir base;
  std::unique_ptr<qor::HeadlessApp> app;
  std::unique_ptr<CQorView> view;
  std::unique_ptr<CSurface> target;

  explicit Scene(int units) {
    qor::mapgen::ScenarioOptions options;
    options.baseName = "bench";
    options.unitsPerSide = units / 2 - 2;  // each side's gun and observer make up the half
    options.platoonSize = 4;
    std::filesystem::create_directories(base.path() / "Data");
    std::filesystem::create_directories(base.path() / "Savegame");
    {
      qor::testing::FakeApp writer;
      writer.GetFolders().SetBase(base.path());
      writer.GetFolders().SetCurrentToData();
      std::string error;
      if (!qor::mapgen::WriteSmallScenario(options, &error) ||
          !qor::mapgen::BuildRealisticMap({1, 0})->SaveFile(
              qor::mapgen::FileNames({options.seed, options.baseName}).elevation)) {
        std::fprintf(stderr, "the scenario was not written: %s\n", error.c_str());
        std::exit(1);
      }
    }
    app = std::make_unique<qor::HeadlessApp>(base.path(), kW, kH);
    for (const auto& sheet : qor::MarkerSheets()) {
      const int n = static_cast<int>(sheet.frames->size());
      WritePicture(app->GetFolders().Data() / sheet.file, (n + 4) / 5, n < 5 ? n : 5);
    }
    for (const auto& piece : qor::MarkerSinglePieces())
      WritePicture(app->GetFolders().Data() / piece.file, piece.rows, piece.columns);
    if (!qor::LoadBitmapSet()) std::exit(1);
    view = std::make_unique<CQorView>();
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view->setFixedSize(kW + bar, kH + bar);
    view->show();
    QApplication::processEvents();
    if (!app->Document().OnOpenDocument(
            (app->GetFolders().Data() / qor::mapgen::ScenarioFileName(options)).string())) {
      std::fprintf(stderr, "the scenario did not open\n");
      std::exit(1);
    }
    target = std::make_unique<CSurface>();
    target->Create(app->Display(), kW, kH);
  }
  // Centres the view on the map's middle, moved by dx map pixels.
  void Centre(int dx) {
    CRect rect;
    app->Document().GetGameMap()->GetMapRect(&rect);
    view->CenterOnMapPixel(rect.right / 2 + dx, rect.bottom / 2);
  }
  void ZoomTo(int level) {
    view->StepZoom(-99, true);
    for (int l = 0; l < level; ++l) view->StepZoom(+1, true);
    view->m_options.showVehicles = true;
    view->m_options.showPlatoons = true;
    view->m_options.showCompanies = true;
    Centre(0);
  }
};

// The scenes, dropped before the application ends.
std::map<int, std::unique_ptr<Scene>>& Scenes() {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  return scenes;
}

Scene& SceneOf(int units) {
  auto& s = Scenes()[units];
  if (!s) s = std::make_unique<Scene>(units);
  return *s;
}

void BM_Blit(benchmark::State& state) {
  Scene& scene = SceneOf(200);
  CSurface* back = scene.app->Display()->GetBackBuffer();
  back->m_srcRect = {0, 0, kW, kH};
  for (auto _ : state) back->BltFastAt(0, 0, scene.target.get());
}
BENCHMARK(BM_Blit)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  scene.ZoomTo(static_cast<int>(state.range(1)));
  for (auto _ : state) scene.view->RenderNow();
}
BENCHMARK(BM_Frame)->ArgsProduct({{200, 2000}, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMillisecond);

// Frames of a view scrolled between two frames, as while the player scrolls
// (at the zoom levels where the map is larger than the view): range(2) 0 to
// scroll back and forth between two places (views the display keeps), 1 to
// scroll on through seven, each drawn afresh.
void BM_ScrolledFrame(benchmark::State& state) {
  const bool onward = state.range(2) != 0;
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  scene.ZoomTo(static_cast<int>(state.range(1)));
  CQorGameMap* map = scene.app->Document().GetGameMap();
  scene.Centre(16);
  const int moved = map->GetScrollOriginX();
  scene.Centre(0);
  if (moved == map->GetScrollOriginX()) {
    state.SkipWithError("the view does not scroll at this zoom");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    ++step;
    scene.Centre(onward ? 16 * (step % 7) : (step & 1) * 16);
    scene.view->RenderNow();
  }
  scene.Centre(0);
}
BENCHMARK(BM_ScrolledFrame)->ArgsProduct({{2000}, {3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication gui(qtArgc, argv);
  const int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double blit = times.NsPerIteration("BM_Blit");
    const double blitCpu = times.CpuNsPerIteration("BM_Blit");
    if (blit <= 0 || blitCpu <= 0) return;
    std::printf("\nframe / one blit of the back buffer (%.3f ms), medians of the repetitions,\n", blit / 1e6);
    std::printf("real time (processor time in brackets):\n");
    auto line = [&](const char* label, const std::string& name, int level) {
      const double ns = times.NsPerIteration(name);
      const double cpu = times.CpuNsPerIteration(name);
      if (ns <= 0) return;
      std::printf("  %-9s z%-5g %6.1fx (%6.1fx) %8.2f ms (%.2f ms)\n", label, qor::ZoomLevelToFactor(level),
                  ns / blit, cpu / blitCpu, ns / 1e6, cpu / 1e6);
    };
    for (int units : {200, 2000}) {
      std::printf("%d units, view standing:\n", units);
      for (int level = 0; level < qor::kZoomLevels; ++level)
        line("standing", "BM_Frame/" + std::to_string(units) + "/" + std::to_string(level), level);
    }
    std::printf("2000 units, view scrolled every frame, back and forth, then onward:\n");
    for (int onward : {0, 1}) {
      for (int level : {3, 4, 5})
        line(onward ? "onward" : "scrolled",
             "BM_ScrolledFrame/2000/" + std::to_string(level) + "/" + std::to_string(onward), level);
    }
    std::fflush(stdout);
  });
  Scenes().clear();
  return result;
}
