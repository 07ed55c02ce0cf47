// A whole 1920 x 1080 frame of the builder's map view over the demo scaled
// to 2,000 units (1,000 a side), vehicles, platoons and companies shown, at
// every zoom level, against one blit of the back buffer: the least a frame
// can cost. The ratios of the medians are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStyle>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_times.h"
#include "bench/demo_files.h"
#include "bench/scaled_units.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/surface.h"
#include "gui/view_properties.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"

namespace {

constexpr int kW = 1920;
constexpr int kH = 1080;

// Hands out the scene's own document, so code that asks the application for one gets what Scene
// opened; it is null until Scene's constructor makes it.
class BenchApp : public qor::testing::FakeApp {
 public:
  CQorDoc* GetDocument() override { return doc.get(); }
  std::unique_ptr<CQorsmithDoc> doc;
};

// Members are destroyed in reverse order, so the target surface goes before the screen it was
// created on, and the temporary folder goes last.
struct Scene {
  qor::testing::TempDir base;
  BenchApp app;
  CScreen screen;
  std::unique_ptr<CQorsmithView> view;
  std::unique_ptr<CSurface> target;

  Scene() {
    const std::string scenario = qor::bench::WriteDemoBase(base.path());
    app.GetFolders().SetBase(base.path());
    app.GetFolders().SetCurrentToData();
    app.State().builder = true;
    if (!screen.Create(kW, kH)) Fail("no display");
    app.SetScreen(&screen);
    app.State().displayReady = true;
    app.doc = std::make_unique<CQorsmithDoc>();
    view = std::make_unique<CQorsmithView>();
    // The widget is made larger by one scroll bar each way, so that the map area inside the bars
    // comes out at kW x kH.
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view->setFixedSize(kW + bar, kH + bar);
    view->show();
    QApplication::processEvents();
    if (!app.doc->OnOpenDocument(scenario)) Fail("the demo did not open");
    CQorUnits* units = app.doc->GetUnits();
    qor::bench::ScaleUnitList(units->GetFriendlyUnits(), 1000, 12.0f);
    qor::bench::ScaleUnitList(units->GetPlan(1, 0), 1000, -12.0f);
    if (screen.GetWidth() != kW) Fail("the display is not the view's size");
    target = std::make_unique<CSurface>();
    target->Create(&screen, kW, kH);
  }
  // The view goes before the document it shows. The screen is declared after the application and
  // so dies first, hence the pointer to it is cleared here.
  ~Scene() {
    view.reset();
    app.doc.reset();
    app.SetScreen(nullptr);
  }
  static void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
  }
  void ZoomTo(int level) {
    // Runs share one view, so each starts from the far end of the zoom range, whatever the last
    // run left; level 3 is then three single steps in.
    view->StepZoom(-99, true);
    for (int l = 0; l < level; ++l) view->StepZoom(+1, true);
    view->m_options.showVehicles = view->m_options.showPlatoons = view->m_options.showCompanies = true;
    CRect rect;
    app.doc->GetGameMap()->GetMapRect(&rect);
    view->CenterOnMapPixel(rect.right / 2, rect.bottom / 2);
  }
};

// Built at the first call and shared by both benchmarks. The owning pointer is returned by
// reference so that main can free the scene.
std::unique_ptr<Scene>& TheScene() {
  static std::unique_ptr<Scene> scene;
  if (!scene) scene = std::make_unique<Scene>();
  return scene;
}

void BM_Blit(benchmark::State& state) {
  Scene& scene = *TheScene();
  CSurface* back = scene.screen.GetBackBuffer();
  back->m_srcRect = {0, 0, kW, kH};
  for (auto _ : state) back->BltFastAt(0, 0, scene.target.get());
}
BENCHMARK(BM_Blit)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
  Scene& scene = *TheScene();
  // Zoomed and centred before the loop, so only the drawing of an unchanged view is timed.
  scene.ZoomTo(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.view->RenderNow();
}
// The runs are named BM_Frame/0 to BM_Frame/5, and main looks the times up by those names.
BENCHMARK(BM_Frame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is constructed, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees the program name alone, which leaves the benchmark flags to RunBenchmarks.
  // QApplication keeps a reference to this count, so it must outlive gui.
  int qtArgc = 1;
  QApplication gui(qtArgc, argv);
  const int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double blit = times.NsPerIteration("BM_Blit");
    // The blit is the divisor of every ratio below. With a blit of 0.5 ms, a 6 ms frame prints as
    // 12.0x.
    if (blit <= 0) return;
    std::printf("\nbuilder frame, 2000 units / one blit of the back buffer (%.3f ms), medians:\n",
                blit / 1e6);
    for (int level = 0; level < qor::kZoomLevels; ++level) {
      const double ns = times.NsPerIteration("BM_Frame/" + std::to_string(level));
      if (ns > 0)
        std::printf("  z%-5g %6.1fx %8.2f ms\n", qor::ZoomLevelToFactor(level), ns / blit, ns / 1e6);
    }
    std::fflush(stdout);
  });
  // Left to static destruction, the view would outlive gui, and a widget must be destroyed while
  // the QApplication still exists.
  TheScene().reset();
  return result;
}
