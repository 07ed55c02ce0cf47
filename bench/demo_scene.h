// The demo scenario opened in the map view as the game opens it (1920 x 1080,
// zoom 1, centred on the objective, the clock at 8x and started), optionally
// with the demo's forces scaled up (bench/scaled_units.h). Shared by the
// benchmarks that play the demo.
#pragma once

#include <QApplication>
#include <QStyle>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/demo_files.h"
#include "bench/scaled_units.h"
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
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/demo_scenario.h"
#include "tools/runner/runner.h"

namespace qor::bench {

constexpr int kDemoViewWidth = 1920;
constexpr int kDemoViewHeight = 1080;

// The demo written to a temporary base folder, the application and the map
// view over it; Open() (re)opens the scenario ready to play, its map's
// picture prepared as the game prepares it.
struct DemoScene {
  qor::testing::TempDir base;
  std::unique_ptr<qor::HeadlessApp> app;
  std::unique_ptr<CQorView> view;
  std::function<void(uint32_t)> advance;
  std::string scenario;
  int units = 0;  // 0: the demo as it is
  uint32_t lastTick = 0;
  uint32_t carry = 0;

  explicit DemoScene(int total) : units(total) {
    scenario = WriteDemoBase(base.path());
    app = std::make_unique<qor::HeadlessApp>(base.path(), kDemoViewWidth, kDemoViewHeight);
    advance = qor::runner::MakeScriptedClock(*app);
    if (!qor::LoadBitmapSet()) {
      std::fprintf(stderr, "the marker pictures did not load\n");
      std::exit(1);
    }
    view = std::make_unique<CQorView>();
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view->setFixedSize(kDemoViewWidth + bar, kDemoViewHeight + bar);
    view->show();
    QApplication::processEvents();
    Open();
  }

  void Open() {
    OpenScenario();
    // As the game's start of a scenario does: the first frame copies the
    // map's picture prepared here for the view's zoom and centre.
    view->PrepareMapPicture();
  }

  // Open() without preparing the map's picture.
  void OpenScenario() {
    app->GetRandom().Seed(1);
    if (!app->Document().OnOpenDocument(scenario)) {
      std::fprintf(stderr, "the demo did not open\n");
      std::exit(1);
    }
    CQorUnits* u = app->Document().GetUnits();
    if (units > 0) {
      // Half each side; the friendly copies stand east, the enemy's west.
      ScaleUnitList(u->GetFriendlyUnits(), units / 2, 12.0f);
      ScaleUnitList(u->GetPlan(1, 0), units - units / 2, -12.0f);
    }
    // Zoom 1, centred on the objective.
    view->StepZoom(-99, true);
    for (int level = 0; level < qor::kZoomLevels && qor::ZoomLevelToFactor(level) < 1.0f; ++level)
      view->StepZoom(+1, true);
    const qor::mapgen::DemoLayout layout;
    int px = 0, py = 0;
    app->Document().GetGameMap()->GetElevationMap()->MapToPixel(
        float(layout.objective.left + layout.objective.right) / 2.0f,
        float(layout.objective.top + layout.objective.bottom) / 2.0f, &px, &py);
    view->CenterOnMapPixel(px, py);
    app->GetScenarioClock().SetRate(8.0f);
    advance(10);
    // As Time > Start does.
    qor::BeginFirstPasses(app->State());
    CQorDoc& doc = app->Document();
    if (doc.GetHoles() && doc.GetUnits())
      doc.GetHoles()->AssignUnitsToHoles(doc.GetUnits(), doc.GetDatabase());
    lastTick = app->GetScenarioClock().Start();
    doc.StartRun(lastTick);
    carry = 0;
  }

  int Units() {
    int n = 0;
    CQorUnits* u = app->Document().GetUnits();
    if (CUnitArray* f = u->GetFriendlyUnits()) n += f->GetSize();
    for (int plan = 0; plan < u->GetPlanCount(1); ++plan) n += u->GetPlan(1, plan)->GetSize();
    return n;
  }

  // One pass of the real-time loop `stepMs` of real time on, without its
  // frame; false when the mission ended in it.
  bool PassWithoutFrame(uint32_t stepMs) {
    CQorDoc& doc = app->Document();
    advance(stepMs);
    CTimeSpan elapsed;
    uint32_t scaled = 0;
    int seconds = 0;
    app->ReadClock(&elapsed, &scaled, &carry, &lastTick, &seconds);
    qor::CountFirstPass(app->State());
    doc.StepEnvironment();
    doc.StepSimulation(-99, -99, -99);
    CUnitRefArray* enemy = nullptr;
    CUnitRefArray* neutral = nullptr;
    doc.RebuildSideLists(&enemy, &neutral);
    doc.StepDetection();
    doc.StepEngagement();
    doc.StepAIIndirectFire();
    doc.PostPendingSpotReport();
    int won = 0;
    return doc.CheckMissionEnd(&won, app->GetElapsedGameTime()) == 0;
  }
};

}  // namespace qor::bench
