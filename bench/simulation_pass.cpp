// Passes of the real-time loop over the generated scenario with 200 and
// 2,000 units (half on each side, driving to contact across the map, with
// dug positions and a minefield) at rate 8, each pass 100 ms of real time:
// the whole pass, with the time of each stage as counters, against a bare
// loop reading every unit's position and clock stamps. The scenario is
// opened afresh, outside the timed part, every ten game minutes. The ratios
// and the growth from 200 to 2,000 units are printed at the end, and the
// same for passes timed only while the sides are in contact.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench/bench_times.h"
#include "common/testing/fake_app.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"

namespace {

constexpr uint32_t kStepMs = 100;
// Ten game minutes at rate 8 and 100 ms a pass.
constexpr int kPassesPerRound = 750;

struct Scene {
  explicit Scene(int units) {
    base = std::make_unique<qor::testing::TempDir>();
    std::filesystem::create_directories(base->path() / "Data");
    {
      qor::testing::FakeApp writer;
      writer.GetFolders().SetBase(base->path());
      writer.GetFolders().SetCurrentToData();
      qor::mapgen::ScenarioOptions options;
      options.baseName = "bench";
      options.unitsPerSide = units / 2 - 2;  // each side's gun and observer make up the half
      options.platoonSize = 4;
      std::string error;
      if (!qor::mapgen::WriteSmallScenario(options, &error)) {
        std::fprintf(stderr, "the scenario was not written: %s\n", error.c_str());
        std::exit(1);
      }
      scenario = (base->path() / "Data" / qor::mapgen::ScenarioFileName(options)).string();
    }
    app = std::make_unique<qor::HeadlessApp>(base->path());
    advance = qor::runner::MakeScriptedClock(*app);
    Reopen();
  }
  void Reopen() {
    if (!app->Document().OnOpenDocument(scenario)) {
      std::fprintf(stderr, "the scenario did not open\n");
      std::exit(1);
    }
    app->GetRandom().Seed(5);
    app->GetScenarioClock().SetRate(8.0f);
    advance(10);
    qor::runner::StartClock(*app);
    passes = 0;
  }
  std::unique_ptr<qor::testing::TempDir> base;
  std::string scenario;
  std::unique_ptr<qor::HeadlessApp> app;
  std::function<void(uint32_t)> advance;
  int passes = 0;
};

// One scene per benchmark and unit count: a scene's progress through its
// round is its own.
Scene& SceneOf(const std::string& name, int units) {
  static std::map<std::pair<std::string, int>, std::unique_ptr<Scene>> scenes;
  auto& s = scenes[{name, units}];
  if (!s) s = std::make_unique<Scene>(units);
  return *s;
}

using Clock = std::chrono::steady_clock;

// The friendly side's contacts after the last pass.
int Contacts(CQorDoc& doc) {
  CQorUnits* units = doc.GetUnits();
  CUnitRefArray* seen = units ? units->GetContactList(CQorUnits::kEnemySeenByFriendly) : nullptr;
  return seen ? seen->GetSize() : 0;
}

// One pass as the real-time loop makes it, adding each stage's time.
void TimedPass(Scene& scene, double ns[4]) {
  CQorDoc& doc = scene.app->Document();
  ++scene.passes;
  scene.advance(kStepMs);
  const auto t0 = Clock::now();
  doc.StepEnvironment();
  doc.StepSimulation(-99, -99, -99);
  const auto t1 = Clock::now();
  CUnitRefArray* enemy = nullptr;
  CUnitRefArray* neutral = nullptr;
  doc.RebuildSideLists(&enemy, &neutral);
  const auto t2 = Clock::now();
  doc.StepDetection();
  const auto t3 = Clock::now();
  doc.StepEngagement();
  doc.StepAIIndirectFire();
  doc.PostPendingSpotReport();
  const auto t4 = Clock::now();
  ns[0] += std::chrono::duration<double, std::nano>(t1 - t0).count();
  ns[1] += std::chrono::duration<double, std::nano>(t2 - t1).count();
  ns[2] += std::chrono::duration<double, std::nano>(t3 - t2).count();
  ns[3] += std::chrono::duration<double, std::nano>(t4 - t3).count();
}

void BM_Pass(benchmark::State& state) {
  Scene& scene = SceneOf("round", static_cast<int>(state.range(0)));
  CQorDoc& doc = scene.app->Document();
  double ns[4] = {0, 0, 0, 0};  // simulation, contact lists, detection, fire
  int64_t passes = 0;
  for (auto _ : state) {
    if (scene.passes == kPassesPerRound) {
      state.PauseTiming();
      scene.Reopen();
      state.ResumeTiming();
    }
    ++passes;
    TimedPass(scene, ns);
  }
  const double n = passes > 0 ? static_cast<double>(passes) : 1.0;
  state.counters["sim_ms"] = ns[0] / n / 1e6;
  state.counters["lists_ms"] = ns[1] / n / 1e6;
  state.counters["detect_ms"] = ns[2] / n / 1e6;
  state.counters["fire_ms"] = ns[3] / n / 1e6;
  state.counters["contacts_at_end"] = Contacts(doc);
}
BENCHMARK(BM_Pass)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Passes once the two sides are in contact, the dearest part of a round:
// the scene is played untimed until the friendly side sees the enemy, and
// again from the start whenever its round ends.
void BM_PassInContact(benchmark::State& state) {
  Scene& scene = SceneOf("contact", static_cast<int>(state.range(0)));
  CQorDoc& doc = scene.app->Document();
  double ns[4] = {0, 0, 0, 0};
  int64_t passes = 0;
  for (auto _ : state) {
    if (scene.passes == kPassesPerRound || Contacts(doc) == 0) {
      state.PauseTiming();
      if (scene.passes == kPassesPerRound) scene.Reopen();
      double untimed[4] = {0, 0, 0, 0};
      while (Contacts(doc) == 0 && scene.passes < kPassesPerRound) TimedPass(scene, untimed);
      state.ResumeTiming();
    }
    ++passes;
    TimedPass(scene, ns);
  }
  const double n = passes > 0 ? static_cast<double>(passes) : 1.0;
  state.counters["sim_ms"] = ns[0] / n / 1e6;
  state.counters["lists_ms"] = ns[1] / n / 1e6;
  state.counters["detect_ms"] = ns[2] / n / 1e6;
  state.counters["fire_ms"] = ns[3] / n / 1e6;
  state.counters["contacts_at_end"] = Contacts(doc);
}
BENCHMARK(BM_PassInContact)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_BarePositionAndStampLoop(benchmark::State& state) {
  Scene& scene = SceneOf("round", static_cast<int>(state.range(0)));
  CQorUnits* units = scene.app->Document().GetUnits();
  for (auto _ : state) {
    float sum = 0.0f;
    uint32_t stamps = 0;
    for (int side : {0, 1}) {
      CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(1, 0);
      for (int i = 0; list && i < list->GetSize(); ++i) {
        const CUnit* u = list->GetUnit(i);
        sum += u->m_x + u->m_y;
        stamps += u->m_clockStamp + static_cast<uint32_t>(u->m_carryMs) + u->m_fireClockStamp;
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(stamps);
  }
}
BENCHMARK(BM_BarePositionAndStampLoop)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double small = times.CpuNsPerIteration("BM_Pass/200");
    const double large = times.CpuNsPerIteration("BM_Pass/2000");
    for (int n : {200, 2000}) {
      const double pass = times.CpuNsPerIteration("BM_Pass/" + std::to_string(n));
      const double bare = times.CpuNsPerIteration("BM_BarePositionAndStampLoop/" + std::to_string(n));
      if (pass > 0 && bare > 0)
        std::printf("pass at %d units: %.3f ms; bare loop %.3f us; ratio %.0fx\n", n, pass / 1e6, bare / 1e3,
                    pass / bare);
    }
    if (small > 0 && large > 0) std::printf("growth 200 -> 2000 units: %.1fx (linear: 10x)\n", large / small);
    const double smallContact = times.CpuNsPerIteration("BM_PassInContact/200");
    const double largeContact = times.CpuNsPerIteration("BM_PassInContact/2000");
    if (smallContact > 0 && largeContact > 0)
      std::printf("in contact: %.3f ms at 200 units, %.3f ms at 2000; growth %.1fx\n", smallContact / 1e6,
                  largeContact / 1e6, largeContact / smallContact);
  });
}
