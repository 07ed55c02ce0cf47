// The builder's clock test over the demo scaled to 2,000 units (1,000 a
// side) with the map view open: one pass of Time > Start's loop (the units'
// step, the fire missions, the path being edited read again, a repaint
// asked for) at 8x, 16 ms of real time a pass, against the game's pass of
// the real-time loop over the same units at the same rate, which also
// detects and fires. The builder's pass moves the units only, so it should
// take no longer than the game's. Both runs are opened afresh, outside the
// timed part, every 300 passes. The ratio of the medians is printed at the
// end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStyle>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bench/bench_times.h"
#include "bench/demo_files.h"
#include "bench/scaled_units.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "builder/view/builder_order_commands.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/orders/node_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/runner/runner.h"

namespace {

constexpr int kW = 1280;
constexpr int kH = 800;
constexpr uint32_t kStepMs = 16;
constexpr int kPassesPerRound = 300;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

void Scale(CQorUnits* units) {
  qor::bench::ScaleUnitList(units->GetFriendlyUnits(), 1000, 12.0f);
  qor::bench::ScaleUnitList(units->GetPlan(1, 0), 1000, -12.0f);
}

class BenchApp : public qor::testing::FakeApp {
 public:
  CQorDoc* GetDocument() override { return doc.get(); }
  std::unique_ptr<CQorsmithDoc> doc;
};

// The builder with its view over the scaled demo, the clock window on and a
// unit's path being edited, as an author proofs a scenario.
struct BuilderScene {
  qor::testing::TempDir base;
  std::string scenario;
  BenchApp app;
  CScreen screen;
  std::unique_ptr<CQorsmithView> view;
  qor::testing::FakeMilliClock* milli = nullptr;
  int passes = 0;

  BuilderScene() {
    scenario = qor::bench::WriteDemoBase(base.path());
    app.GetFolders().SetBase(base.path());
    app.GetFolders().SetCurrentToData();
    app.State().builder = true;
    if (!screen.Create(kW, kH)) Fail("no display");
    app.SetScreen(&screen);
    app.State().displayReady = true;
    auto clock = std::make_unique<qor::testing::FakeMilliClock>();
    milli = clock.get();
    app.SetMilliClock(std::move(clock));
    app.doc = std::make_unique<CQorsmithDoc>();
    view = std::make_unique<CQorsmithView>();
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view->setFixedSize(kW + bar, kH + bar);
    view->show();
    QApplication::processEvents();
    Reopen();
  }
  ~BuilderScene() {
    view.reset();
    app.doc.reset();
    app.SetScreen(nullptr);
  }
  void Reopen() {
    qor::SetApp(&app);
    app.StopScenarioClock();
    app.doc->DeleteUnitsSnapshot();
    if (!app.doc->OnOpenDocument(scenario)) Fail("the demo did not open in the builder");
    Scale(app.doc->GetUnits());
    const CUnit* first = app.doc->GetUnits()->GetFriendlyUnits()->GetAt(0);
    view->CenterOnMapPoint(first->m_x, first->m_y);
    app.GetScenarioClock().SetRate(8.0f);
    app.GetScenarioClock().SetElapsed(CTimeSpan(0));
    app.SetClockDisplayOn(true);
    app.doc->TakeUnitsSnapshot();
    qor::BuilderToolState& tool = view->m_tool;
    tool.CancelToolModes();
    tool.pathEdit = true;
    tool.pathUnit = {0, 0, 0};
    tool.editedPath = std::make_unique<CNodeArray>(*app.doc->GetUnitPath(0, 0, 0));
    app.doc->StartClockRun(app.GetScenarioClock().Start());
    passes = 0;
  }
};

// The game's headless application over the same scaled demo.
struct GameScene {
  qor::testing::TempDir base;
  std::string scenario;
  std::unique_ptr<qor::HeadlessApp> app;
  std::function<void(uint32_t)> advance;
  int passes = 0;

  GameScene() {
    scenario = qor::bench::WriteDemoBase(base.path());
    app = std::make_unique<qor::HeadlessApp>(base.path());
    advance = qor::runner::MakeScriptedClock(*app);
    Reopen();
  }
  void Reopen() {
    qor::SetApp(app.get());
    app->StopScenarioClock();
    if (!app->Document().OnOpenDocument(scenario)) Fail("the demo did not open in the game");
    Scale(app->Document().GetUnits());
    app->GetRandom().Seed(5);
    app->GetScenarioClock().SetRate(8.0f);
    advance(10);
    qor::runner::StartClock(*app);
    passes = 0;
  }
};

// Made at their first benchmark, freed before the application object.
std::unique_ptr<BuilderScene> g_builder;
std::unique_ptr<GameScene> g_game;

BuilderScene& TheBuilder() {
  if (!g_builder) g_builder = std::make_unique<BuilderScene>();
  return *g_builder;
}

GameScene& TheGame() {
  if (!g_game) g_game = std::make_unique<GameScene>();
  return *g_game;
}

void BM_BuilderClockTestPass(benchmark::State& state) {
  BuilderScene& scene = TheBuilder();
  qor::SetApp(&scene.app);
  qor::BuilderOrderCommands& commands = scene.view->OrderCommands();
  for (auto _ : state) {
    if (scene.passes >= kPassesPerRound) {
      state.PauseTiming();
      scene.Reopen();
      state.ResumeTiming();
    }
    scene.milli->now += kStepMs;
    commands.ClockPass();
    ++scene.passes;
  }
}
BENCHMARK(BM_BuilderClockTestPass)->Unit(benchmark::kMillisecond);

void BM_GameSimulationPass(benchmark::State& state) {
  GameScene& scene = TheGame();
  qor::SetApp(scene.app.get());
  const qor::runner::Options options;
  for (auto _ : state) {
    if (scene.passes >= kPassesPerRound) {
      state.PauseTiming();
      scene.Reopen();
      state.ResumeTiming();
    }
    scene.advance(kStepMs);
    qor::runner::RunPass(*scene.app, options);
    ++scene.passes;
  }
}
BENCHMARK(BM_GameSimulationPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication gui(qtArgc, argv);
  const int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double builder = times.NsPerIteration("BM_BuilderClockTestPass");
    const double game = times.NsPerIteration("BM_GameSimulationPass");
    if (builder <= 0 || game <= 0) return;
    std::printf("\nbuilder clock-test pass %.3f ms, game pass %.3f ms (medians): builder / game = %.4f\n",
                builder / 1e6, game / 1e6, builder / game);
    std::fflush(stdout);
  });
  g_builder.reset();
  g_game.reset();
  return result;
}
