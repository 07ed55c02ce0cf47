// The builder pasting 500 units in 125 platoons, no name clashing, into the
// demo's enemy side grown to 500, 1,000 and 2,000 units, against copying
// the same 500 units once (the merge's own first step) in the same run. The
// ratios are printed at the end: the paste's growth with the destination
// shows whether a look-up walks more than it must, the after-load checks
// the paste runs over the whole side are measured alone, and a floor row
// gives what those checks' per-unit work costs on the grown side.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_times.h"
#include "bench/demo_files.h"
#include "builder/app/qorsmith_doc.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

constexpr int kPasted = 500;
constexpr int kPlatoonSize = 4;

// `count` copies of the demo's first enemy unit named prefix + k, and a
// hierarchy of platoons of four keyed to them (unit-array index `key`).
void MakeForce(const CUnit& model, const CQorDatabase& db, int side, int count, int key,
               const std::string& prefix, CUnitArray* units, CHierarchyArray* hierarchy) {
  hierarchy->SetSide(side);
  std::unique_ptr<CHierarchyPlatoon> platoon;
  for (int k = 0; k < count; ++k) {
    auto unit = std::make_unique<CUnit>(model);
    unit->m_name = prefix + std::to_string(k);
    unit->m_x += static_cast<float>(k % 40);
    auto element =
        std::make_unique<CHierarchyElement>(CTaskOrg(k, key), *unit, *db.GetVehicle(unit->m_vehicleIndex));
    if (!platoon) {
      platoon = std::make_unique<CHierarchyPlatoon>();
      platoon->m_name = prefix + "Platoon " + std::to_string(k / kPlatoonSize);
      platoon->m_side = side;
    }
    platoon->AddChild(std::unique_ptr<CObject>(std::move(element)));
    units->Add(std::move(unit));
    if (platoon->GetChildCount() == kPlatoonSize || k + 1 == count) hierarchy->AdoptChild(std::move(platoon));
  }
}

struct Scene {
  qor::testing::TempDir base;
  std::unique_ptr<qor::testing::FakeApp> app;
  CScreen screen;
  std::unique_ptr<CQorsmithDoc> doc;
  CUnitArray clipUnits;
  CHierarchyArray clipHierarchy;

  Scene() {
    const std::string scenario = qor::bench::WriteDemoBase(base.path());
    app = std::make_unique<qor::testing::FakeApp>();
    app->GetFolders().SetBase(base.path());
    app->State().builder = true;
    // One enemy array is taken without the chooser.
    app->State().builderWizardMode = true;
    if (screen.Create(640, 480)) {
      app->SetScreen(&screen);
      app->State().displayReady = true;
    }
    doc = std::make_unique<CQorsmithDoc>();
    if (!doc->OnOpenDocument(scenario)) Fail("the demo did not open");
    const CUnit* model = doc->GetUnits()->GetPlan(1, 0)->GetUnit(0);
    if (!model) Fail("the demo has no enemy unit");
    // The clipboard names its units from 0 with unit-array index 0.
    MakeForce(*model, *doc->GetDatabase(), 1, kPasted, 0, "Pasted ", &clipUnits, &clipHierarchy);
  }
  ~Scene() {
    doc.reset();
    app->SetScreen(nullptr);
  }
  static void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
  }
  // The enemy side replaced by `count` units of its own.
  void ResetEnemy(int count) {
    CQorUnits* units = doc->GetUnits();
    const CUnit* model = clipUnits.GetUnit(0);
    auto array = std::make_unique<CUnitArray>();
    auto hierarchy = std::make_unique<CHierarchyArray>();
    MakeForce(*model, *doc->GetDatabase(), 1, count, 0, "Side ", array.get(), hierarchy.get());
    units->ClearPlans(1);
    units->AddPlan(1, std::move(array), "side.unt");
    units->SetHierarchy(1, std::move(hierarchy));
  }
};

std::unique_ptr<Scene> theScene;

Scene& TheScene() {
  if (!theScene) theScene = std::make_unique<Scene>();
  return *theScene;
}

void BM_PasteUnits(benchmark::State& state) {
  Scene& scene = TheScene();
  const int destination = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    scene.ResetEnemy(destination);
    CTaskOrgArray selection;
    state.ResumeTiming();
    const bool pasted = scene.doc->PasteUnits(&scene.clipUnits, &scene.clipHierarchy, 1, &selection);
    state.PauseTiming();
    if (!pasted || scene.doc->GetUnits()->GetPlan(1, 0)->GetSize() != destination + kPasted)
      Scene::Fail("the paste did not add every unit");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PasteUnits)->Arg(500)->Arg(1000)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the paste's after-load checks cost alone on the grown side.
void BM_ValidateSide(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.ResetEnemy(static_cast<int>(state.range(0)) + kPasted);
  for (auto _ : state)
    scene.doc->GetUnits()->ValidateWithDatabase(scene.doc->GetDatabase(), scene.doc->GetGameMap());
}
BENCHMARK(BM_ValidateSide)->Arg(500)->Arg(1000)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// A floor: the after-load checks' own work on each unit of the grown side
// (the vehicle check that rebuilds a unit it finds wrong, the pictures
// loaded for the database, the map's bounds), a bare loop over the array
// without the hierarchies' parts. Whatever the paste does, the checks the
// merge ends with cost at least this.
void BM_UnitChecksFloor(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.ResetEnemy(static_cast<int>(state.range(0)) + kPasted);
  CUnitArray* side = scene.doc->GetUnits()->GetPlan(1, 0);
  std::string report;
  for (auto _ : state) {
    report.clear();
    side->RebuildInvalidUnits(0, scene.doc->GetDatabase(), &report);
    side->ReloadGraphicsAll(scene.doc->GetDatabase());
    side->ClampToMapAll(scene.doc->GetGameMap());
  }
}
BENCHMARK(BM_UnitChecksFloor)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor: the same 500 units copied once.
void BM_CopyUnitsOnce(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    auto copy = std::make_unique<CUnitArray>(scene.clipUnits);
    benchmark::DoNotOptimize(copy.get());
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyUnitsOnce)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication gui(qtArgc, argv);
  const int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double copy = times.NsPerIteration("BM_CopyUnitsOnce");
    if (copy <= 0) return;
    std::printf(
        "\npasting 500 units into the enemy side, medians of the repetitions, against one copy of "
        "the 500:\n");
    std::printf("  destination  paste   of which the after-load checks of the whole side   the rest\n");
    for (const char* size : {"500", "1000", "2000"}) {
      const double paste = times.NsPerIteration(std::string("BM_PasteUnits/") + size);
      const double validate = times.NsPerIteration(std::string("BM_ValidateSide/") + size);
      if (paste <= 0 || validate <= 0) continue;
      std::printf("  %11s %6.2fx %6.2fx %50.2fx%s\n", size, paste / copy, validate / copy,
                  (paste - validate) / copy, std::string(size) == "2000" ? "   (goal: within 3x)" : "");
    }
    const double floor = times.NsPerIteration("BM_UnitChecksFloor/2000");
    if (floor > 0)
      std::printf("  floor: the checks' own work on the 2,500 units alone: %6.2fx\n", floor / copy);
  });
  theScene.reset();
  return result;
}
