// Loading a vehicle list of about 10 MB from its file through the list
// loader, against one fread of the same file: what reading the records
// costs over reading their bytes. Most of the file is kill-percentage
// entries, one for every weapon of every vehicle, as in a full database.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/testing/fake_app.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"

namespace {

// Builds one large vehicle list in memory, serialises it to a file in a temporary base folder,
// then times two ways of reading that file back. The scene is made once and shared, so both
// benchmarks work on the same bytes. One parses the file into a new list, the other copies it into
// a buffer that is already allocated. After the runs, main divides the two medians, first in real
// time and then in processor time.
constexpr int kWeapons = 300;
constexpr int kVehicles = 2800;
const char* const kListName = "big.veh";

struct Scene {
  qor::testing::FakeApp app;
  std::filesystem::path file;

  Scene() {
    // The load passes only the bare list name, so the file has to lie in the folder where that
    // name is looked up.
    file = app.UseTempBase() / "Data" / kListName;
    CVehicleArray list;
    for (int v = 0; v < kVehicles; ++v) {
      auto vehicle = std::make_unique<CVehicle>();
      vehicle->m_name = "Vehicle " + std::to_string(v);
      vehicle->m_natoPiece = "nato.pca";
      vehicle->m_pieceGraphic = "tank" + std::to_string(v % 40);
      vehicle->m_speed = 15.0f + static_cast<float>(v % 10);
      for (int w = 0; w < 2; ++w) {
        auto weapon = std::make_unique<CVehicleWeapon>();
        // Stays in 0 to 299, below the number of kill entries per vehicle: vehicle 43 gives 301 %
        // 300 = 1, then 2.
        weapon->m_weaponIndex = (v * 7 + w) % kWeapons;
        weapon->m_ammunition = 40;
        vehicle->m_weapons->Add(std::move(weapon));
      }
      if (v % 3 == 0) vehicle->m_capabilities->Add(std::make_unique<CVCapTurret>());
      for (int w = 0; w < kWeapons; ++w) {
        // Varies the percentages yet keeps them in 0 to 100: v = 3, w = 5 gives 178 % 101 = 77,
        // stored as 77, 38, 25, 25, 19.
        const int k = (v * 31 + w * 17) % 101;
        vehicle->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(k, k / 2, k / 3, k / 3, k / 4));
      }
      list.Add(std::move(vehicle));
    }
    std::vector<uint8_t> bytes;
    {
      // The archive is flushed and gone before the bytes are written out.
      CArchive ar(&bytes);
      list.Serialize(ar);
      ar.Flush();
    }
    qor::testing::WriteBytes(file, bytes);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_VehicleListLoad(benchmark::State& state) {
  // Builds the scene before the timed loop starts, whichever benchmark runs first.
  TheScene();
  for (auto _ : state) {
    auto list = std::make_unique<CVehicleArray>();
    std::string name = kListName;
    if (!list->LoadFile(name)) {
      state.SkipWithError("the list did not load");
      return;
    }
    benchmark::DoNotOptimize(list->GetSize());
    // Freeing the list, with its 840,000 kill entries, is not part of loading; the reset comes
    // before the settling call so that its blocks are already free.
    state.PauseTiming();
    list.reset();
    qor::bench::SettleFreedMemory();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(TheScene().file)));
}
BENCHMARK(BM_VehicleListLoad)->Unit(benchmark::kMillisecond);

// The physical limit: the same file opened and read in one call.
void BM_FreadFile(benchmark::State& state) {
  const std::string path = TheScene().file.string();
  // Allocated and zero-filled once, outside the timing.
  std::vector<uint8_t> buffer(std::filesystem::file_size(path));
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_FreadFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double load = times.NsPerIteration("BM_VehicleListLoad");
    const double plain = times.NsPerIteration("BM_FreadFile");
    // A time is 0 when the command line filtered that benchmark out; no ratio is printed then.
    if (load > 0 && plain > 0) {
      std::printf("\nvehicle list of %ju bytes (%d vehicles x %d kill entries)\n",
                  static_cast<uintmax_t>(std::filesystem::file_size(TheScene().file)), kVehicles, kWeapons);
      std::printf("load through LoadFile / one fread of the file: %.1fx (median of the repetitions)\n",
                  load / plain);
      const double loadCpu = times.CpuNsPerIteration("BM_VehicleListLoad");
      const double plainCpu = times.CpuNsPerIteration("BM_FreadFile");
      if (loadCpu > 0 && plainCpu > 0) {
        // Nanoseconds over 1e6 are milliseconds: 25,000,000 prints as 25.00.
        std::printf("the same in processor time: %.1fx (%.2f ms / %.3f ms)\n", loadCpu / plainCpu,
                    loadCpu / 1e6, plainCpu / 1e6);
      }
    }
  });
}
