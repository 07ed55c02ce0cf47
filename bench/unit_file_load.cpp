// Loading a unit file of 2,000 units through the unit-file loader, against
// its floor: one fread of the same file, and making the same objects with
// nothing read. The ratios are printed at the end, with the allocations one
// load makes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/orders/node_order.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit_array.h"

// Every allocation the general allocator makes is counted: loading is mostly
// making objects, and their number is what the allocator is charged for.
// Blocks the small-object pool hands out are not among them (only its
// chunks). One thread loads, so a plain counter serves.
namespace {
uint64_t g_allocations = 0;
}  // namespace

// Out of line, so that the compiler sees no delete freeing what it did not
// see allocated.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kUnits = 2000;
const char kFileName[] = "force.unt";

// A force of tanks, guns on turrets and carriers with their paths: the
// objects of the file, each list made at its final size, as a loader that
// knows the counts makes them.
std::unique_ptr<CUnitArray> MakeForce() {
  auto force = std::make_unique<CUnitArray>();
  force->Elements().reserve(kUnits);
  for (int i = 0; i < kUnits; ++i) {
    auto unit = std::make_unique<CUnit>();
    unit->m_name = "Unit " + std::to_string(i);
    unit->m_vehicleIndex = i % 12;
    unit->m_x = static_cast<float>(i % 200) * 10.0f;
    unit->m_y = static_cast<float>(i / 200) * 10.0f;
    unit->m_weapons->Elements().reserve(2);
    for (int w = 0; w < 2; ++w) {
      auto weapon = std::make_unique<CUnitWeapon>();
      weapon->m_rounds = 40;
      unit->m_weapons->Add(std::move(weapon));
    }
    const bool gun = i % 4 == 0;
    const bool carrier = i % 3 == 0;
    unit->m_capabilities->Elements().reserve(carrier ? 2 : 1);
    auto turret = std::make_unique<CUCapTurret>();
    turret->m_weapons->Elements().reserve(1);
    turret->m_weapons->Add(std::make_unique<CUnitWeapon>());
    if (gun) {
      auto indirect = std::make_unique<CUCapIndirectFire>();
      indirect->m_ammunition.reserve(1);
      indirect->m_ammunition.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 40}));
      turret->m_capabilities->Elements().reserve(1);
      turret->m_capabilities->Add(std::move(indirect));
    }
    unit->m_capabilities->Add(std::move(turret));
    if (carrier) unit->m_capabilities->Add(std::make_unique<CUCapPersonnelCarrier>());
    // Three nodes, each with a Stop; the last also waits for a Start Time.
    unit->m_path->Elements().reserve(3);
    for (int n = 0; n < 3; ++n) {
      auto node = std::make_unique<CNode>();
      node->m_x = unit->m_x + static_cast<float>(n) * 50.0f;
      node->m_y = unit->m_y;
      CNodeOrderArray& orders = node->Orders();
      orders.Elements().reserve(n == 2 ? 2 : 1);
      orders.Add(std::make_unique<CNOrdStop>());
      if (n == 2) {
        auto start = std::make_unique<CNOrdStartTime>();
        start->m_startTime = CTimeSpan(600);
        orders.Add(std::move(start));
      }
      unit->m_path->Add(std::move(node));
    }
    force->Add(std::move(unit));
  }
  return force;
}

std::vector<uint8_t> ForceBytes() {
  std::unique_ptr<CUnitArray> force = MakeForce();
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes, "bench");
  force->Serialize(ar);
  ar.Flush();
  return bytes;
}

struct Setup {
  Setup() {
    path = app.UseTempBase() / "Data" / kFileName;
    bytes = ForceBytes();
    qor::testing::WriteBytes(path, bytes);
  }
  qor::testing::FakeApp app;
  std::filesystem::path path;
  std::vector<uint8_t> bytes;
};

Setup& Files() {
  static Setup setup;
  return setup;
}

void BM_UnitFileLoad(benchmark::State& state) {
  Files();
  uint64_t allocations = 0;
  for (auto _ : state) {
    auto force = std::make_unique<CUnitArray>();
    const uint64_t before = g_allocations;
    if (LoadUnitFile(force.get(), kFileName) != 1 || force->GetSize() != kUnits) {
      state.SkipWithError("the unit file did not load");
      break;
    }
    allocations += g_allocations - before;
    // The units are freed outside the timed part.
    state.PauseTiming();
    force.reset();
    qor::bench::SettleFreedMemory();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files().bytes.size()));
  state.SetItemsProcessed(state.iterations() * kUnits);
  if (state.iterations() > 0) {
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_UnitFileLoad)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
  const std::string path = Files().path.string();
  std::vector<uint8_t> buffer(Files().bytes.size());
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const size_t n = f ? std::fread(buffer.data(), 1, buffer.size(), f) : 0;
    if (f) std::fclose(f);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// What no loader can avoid beside reading the file: making the same objects
// of the same classes in the same lists, each list at its final size, with
// the same names and positions, and nothing read.
void BM_MakeObjects(benchmark::State& state) {
  Files();
  for (auto _ : state) {
    std::unique_ptr<CUnitArray> force = MakeForce();
    benchmark::DoNotOptimize(force.get());
    state.PauseTiming();
    force.reset();
    qor::bench::SettleFreedMemory();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_MakeObjects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double load = times.NsPerIteration("BM_UnitFileLoad");
    const double plain = times.NsPerIteration("BM_PlainRead");
    const double make = times.NsPerIteration("BM_MakeObjects");
    if (load > 0 && plain > 0) {
      std::printf("unit file load / fread of %zu bytes, %d units: %.1fx\n", Files().bytes.size(), kUnits,
                  load / plain);
      const double loadCpu = times.CpuNsPerIteration("BM_UnitFileLoad");
      const double plainCpu = times.CpuNsPerIteration("BM_PlainRead");
      if (loadCpu > 0 && plainCpu > 0) {
        std::printf("the same in processor time: %.1fx (%.3f ms / %.3f ms)\n", loadCpu / plainCpu,
                    loadCpu / 1e6, plainCpu / 1e6);
      }
    }
    if (load > 0 && plain > 0 && make > 0) {
      // The floor: the file read once and its objects made with nothing read.
      std::printf("unit file load / (fread + making its objects, %.3f ms + %.3f ms): %.2fx\n", plain / 1e6,
                  make / 1e6, load / (plain + make));
      const double loadCpu = times.CpuNsPerIteration("BM_UnitFileLoad");
      const double plainCpu = times.CpuNsPerIteration("BM_PlainRead");
      const double makeCpu = times.CpuNsPerIteration("BM_MakeObjects");
      if (loadCpu > 0 && plainCpu > 0 && makeCpu > 0) {
        std::printf("the same in processor time: %.2fx (%.3f ms / (%.3f ms + %.3f ms))\n",
                    loadCpu / (plainCpu + makeCpu), loadCpu / 1e6, plainCpu / 1e6, makeCpu / 1e6);
      }
    }
  });
}
