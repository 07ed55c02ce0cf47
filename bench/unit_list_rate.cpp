// The bytes of unit states one player of a session sends per game minute of
// the demo: the list at most every 200 ms of real time (as the game sends
// it) against a list on every pass of a loop passing every 16 ms (as it was
// sent before), and the time a pass spends on it against the floor of one
// copy of the list's bytes. Multiplayer runs at game rate 1, so a game
// minute is a real minute: 3750 passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/demo_files.h"
#include "common/testing/fake_app.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_unit_list.h"

namespace {

constexpr uint32_t kPassMs = 16;
constexpr int kPassesPerGameMinute = 60000 / int(kPassMs);

// The hosting player's program, counting what it sends.
class CountingApp : public qor::HeadlessApp {
 public:
  using HeadlessApp::HeadlessApp;
  void SendSyncPayload(int, const std::vector<uint8_t>& payload) override { bytes += payload.size(); }
  uint64_t bytes = 0;
};

struct Session {
  Session() {
    const std::string scenario = qor::bench::WriteDemoBase(base.path());
    app = std::make_unique<CountingApp>(base.path(), 64, 48);
    auto clock = std::make_unique<qor::testing::FakeMilliClock>();
    ms = clock.get();
    app->SetMilliClock(std::move(clock));
    app->State().multiplayerSession = true;
    app->State().sessionServer = true;
    if (!app->Document().OnOpenDocument(scenario) || !app->Document().GetUnits()) {
      std::fprintf(stderr, "the demo did not open\n");
      std::exit(1);
    }
    units = app->Document().GetUnits();
  }
  qor::testing::TempDir base;
  std::unique_ptr<CountingApp> app;
  qor::testing::FakeMilliClock* ms = nullptr;
  CQorUnits* units = nullptr;
};

Session& Demo() {
  static Session session;
  return session;
}

// A game minute of passes, the list sent as the game sends it.
void BM_AtFixedRate(benchmark::State& state) {
  Session& s = Demo();
  uint64_t bytes = 0;
  for (auto _ : state) {
    s.app->bytes = 0;
    for (int pass = 0; pass < kPassesPerGameMinute; ++pass) {
      s.ms->now += kPassMs;
      s.units->SendUnitStateList();
    }
    bytes = s.app->bytes;
  }
  state.counters["bytes_per_game_minute"] = double(bytes);
}
BENCHMARK(BM_AtFixedRate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

// The same minute with a list on every pass.
void BM_EveryPass(benchmark::State& state) {
  Session& s = Demo();
  uint64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int pass = 0; pass < kPassesPerGameMinute; ++pass) {
      for (const std::vector<uint8_t>& frame : s.units->PackUnitStateList(qor::kSyncPayloadLimit))
        bytes += frame.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_game_minute"] = double(bytes);
}
BENCHMARK(BM_EveryPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

// The floor of what a minute at the fixed rate must cost: one copy of the
// list's bytes for each list sent.
void BM_CopyFloor(benchmark::State& state) {
  Session& s = Demo();
  std::vector<uint8_t> list;
  for (const std::vector<uint8_t>& frame : s.units->PackUnitStateList(qor::kSyncPayloadLimit))
    list.insert(list.end(), frame.begin(), frame.end());
  std::vector<uint8_t> into(list.size());
  const int lists = kPassesPerGameMinute * int(kPassMs) / int(qor::kUnitListIntervalMs);
  for (auto _ : state) {
    for (int i = 0; i < lists; ++i) {
      std::memcpy(into.data(), list.data(), list.size());
      benchmark::ClobberMemory();
    }
  }
  state.counters["bytes_per_game_minute"] = double(list.size()) * lists;
}
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qor::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double fixed = reporter.NsPerIteration("BM_AtFixedRate");
  const double every = reporter.NsPerIteration("BM_EveryPass");
  const double floor = reporter.NsPerIteration("BM_CopyFloor");
  if (fixed > 0 && floor > 0)
    std::printf("a game minute at the fixed rate: %.1f x the copy floor, %.3f x every pass\n", fixed / floor,
                every > 0 ? fixed / every : 0.0);
  benchmark::Shutdown();
  return 0;
}
