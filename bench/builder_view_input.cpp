// Mouse moves during a unit drag in the builder's map view over the demo
// scaled to 2,000 units (1,000 a side): each move shows the unit tip (a hit
// test of every unit), moves the dragged unit and asks for a frame, which is
// then drawn. The floor is a bare hit-test loop over the same units plus
// one frame. The ratio of the medians is printed at the end.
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
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

constexpr int kW = 1280;
constexpr int kH = 800;

class BenchApp : public qor::testing::FakeApp {
 public:
  CQorDoc* GetDocument() override { return doc.get(); }
  std::unique_ptr<CQorsmithDoc> doc;
};

struct Scene {
  qor::testing::TempDir base;
  BenchApp app;
  CScreen screen;
  std::unique_ptr<CQorsmithView> view;
  float x0 = 0.0f, y0 = 0.0f;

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
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view->setFixedSize(kW + bar, kH + bar);
    view->show();
    QApplication::processEvents();
    if (!app.doc->OnOpenDocument(scenario)) Fail("the demo did not open");
    CQorUnits* units = app.doc->GetUnits();
    qor::bench::ScaleUnitList(units->GetFriendlyUnits(), 1000, 12.0f);
    qor::bench::ScaleUnitList(units->GetPlan(1, 0), 1000, -12.0f);
    const CUnit* first = units->GetFriendlyUnits()->GetAt(0);
    x0 = first->m_x;
    y0 = first->m_y;
    // Unit markers alone: a platoon marker would take the press.
    view->m_options.showVehicles = true;
    view->m_options.showPlatoons = view->m_options.showCompanies = false;
    view->CenterOnMapPoint(x0, y0);
    view->RenderNow();
    // The drag of the first friendly unit, as a press on it starts it.
    qor::MapPoint p;
    if (!qor::MakeMapPointAt(app.doc->GetGameMap(), x0, y0, &p)) Fail("no elevation map");
    view->Input().OnLButtonDown(p);
    if (!view->m_tool.unitDragPending) Fail("the press started no drag");
  }
  ~Scene() {
    view.reset();
    app.doc.reset();
    app.SetScreen(nullptr);
  }
  static void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
  }
  // The k-th point of a small circle around the start.
  qor::MapPoint Point(int k) const {
    qor::MapPoint p;
    qor::MakeMapPointAt(app.doc->GetGameMap(), x0 + float(k % 17) * 2.0f, y0 + float(k % 13) * 2.0f, &p);
    return p;
  }
};

std::unique_ptr<Scene>& TheScene() {
  static std::unique_ptr<Scene> scene;
  if (!scene) scene = std::make_unique<Scene>();
  return scene;
}

// Every unit of both sides hit-tested at the point, then one frame.
void BM_HitTestAndFrame(benchmark::State& state) {
  Scene& scene = *TheScene();
  CQorUnits* units = scene.app.doc->GetUnits();
  const CUnitArray* lists[2] = {units->GetFriendlyUnits(), units->GetPlan(1, 0)};
  int k = 0;
  for (auto _ : state) {
    const qor::MapPoint p = scene.Point(k++);
    int hits = 0;
    for (const CUnitArray* list : lists)
      for (int i = 0; i < list->GetSize(); ++i) hits += list->GetAt(i)->HitTest(p.vx, p.vy) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    scene.view->RenderNow();
  }
}
BENCHMARK(BM_HitTestAndFrame)->Unit(benchmark::kMillisecond);

// The view's own move: the status text, the dragged unit, the frame.
void BM_DragMove(benchmark::State& state) {
  Scene& scene = *TheScene();
  int k = 0;
  for (auto _ : state) {
    scene.view->Input().OnMouseMove(scene.Point(k++));
    scene.view->RenderNow();
  }
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication gui(qtArgc, argv);
  const int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double floor = times.NsPerIteration("BM_HitTestAndFrame");
    const double move = times.NsPerIteration("BM_DragMove");
    if (floor <= 0 || move <= 0) return;
    std::printf(
        "\nbuilder drag move, 2000 units / hit-test loop plus one frame (%.3f ms), medians: %.2fx (%.3f "
        "ms)\n",
        floor / 1e6, move / floor, move / 1e6);
    std::fflush(stdout);
  });
  TheScene().reset();
  return result;
}
