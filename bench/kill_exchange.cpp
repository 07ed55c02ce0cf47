// The kill-percentage exchange of a database of 200 vehicles and 300
// weapons (every fourth vehicle with a turret of its own kill list): the
// export of the six files and their import, against one write and one read
// of the same bytes. The ratios of the medians are printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace {

// These sizes give 250 kill lists, 200 for vehicles and 50 for turrets, so 75,000 entries at 300
// weapons a list.
constexpr int kVehicles = 200;
constexpr int kWeapons = 300;

template <class T>
void WriteList(const std::filesystem::path& path, T& list) {
  // The list is serialised into memory first. The inner scope ends the archive, already flushed,
  // before the bytes it filled go to the file.
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes, "bench");
    list.Serialize(ar);
    ar.Flush();
  }
  qor::testing::WriteBytes(path, bytes);
}

std::unique_ptr<CKillPercentageArray> KillList(int seed) {
  auto list = std::make_unique<CKillPercentageArray>();
  for (int w = 0; w < kWeapons; ++w) {
    // Repeatable values from 0 to 100, the five of an entry running on from v and wrapping at 101.
    // Seed 1 and weapon 7 give 7 + 91 = 98, so the entry is 98, 99, 100, 0, 1.
    const int v = (seed * 7 + w * 13) % 101;
    list->Add(
        std::make_unique<CWeaponPercentages>(v, (v + 1) % 101, (v + 2) % 101, (v + 3) % 101, (v + 4) % 101));
  }
  return list;
}

struct Setup {
  Setup() {
    const std::filesystem::path data = app.UseTempBase() / "Data";
    CWeaponArray weapons;
    for (int w = 0; w < kWeapons; ++w) {
      auto weapon = std::make_unique<CWeapon>();
      weapon->m_name = "Weapon " + std::to_string(w);
      weapons.Add(std::move(weapon));
    }
    WriteList(data / "bench.wep", weapons);
    CVehicleArray vehicles;
    for (int v = 0; v < kVehicles; ++v) {
      auto vehicle = std::make_unique<CVehicle>();
      vehicle->m_name = "Vehicle " + std::to_string(v);
      vehicle->m_killPercentages = KillList(v);
      // Vehicles 0, 4, up to 196 get a turret. Its seed v + 1 gives it the same values as the next
      // vehicle's own list.
      if (v % 4 == 0) {
        auto turret = std::make_unique<CVCapTurret>();
        turret->m_killTable = KillList(v + 1);
        vehicle->m_capabilities->Add(std::move(turret));
      }
      vehicles.Add(std::move(vehicle));
    }
    vehicles.SetWeaponListName("bench.wep");
    WriteList(data / "bench.veh", vehicles);
    // The weapon list is loaded first, and if that fails the vehicles are not tried. A failed
    // setup ends the program, as there would be nothing to measure.
    if (!db.LoadWeaponList("bench.wep") || !db.LoadVehicleList("bench.veh")) std::abort();
    db.m_fileName = "bench.dbs";
    // This untimed export creates the files, so the import and the plain read find them even when
    // a filter leaves BM_Export out.
    if (!db.ExportKillPercentages()) std::abort();
    for (int f = 0; f < 6; ++f) {
      const std::filesystem::path path = Path(f);
      // Binary mode keeps line ends untranslated, so the sizes summed below are those on disk.
      std::ifstream in(path, std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      bytes += files.back().size();
    }
  }
  std::filesystem::path Path(int f) {
    return app.GetFolders().Save() / ("bench_" + std::string(CQorDatabase::kKillFileAspects[f]) + ".csv");
  }
  // Members are built in this order and destroyed in reverse, so the app outlives the database.
  qor::testing::FakeApp app;
  CQorDatabase db;
  std::vector<std::string> files;
  size_t bytes = 0;
};

// Built on the first call and shared from then on. The benchmarks call it ahead of their loops,
// which keeps the setup out of the measured time.
Setup& Files() {
  static Setup setup;
  return setup;
}

void BM_Export(benchmark::State& state) {
  Setup& s = Files();
  for (auto _ : state) {
    if (!s.db.ExportKillPercentages()) {
      state.SkipWithError("the export failed");
      // SkipWithError does not leave the loop by itself, hence the break.
      break;
    }
    // Messages gathered by the app are dropped with the clock stopped, so they neither pile up
    // over the iterations nor count as export time.
    state.PauseTiming();
    s.app.messages.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
  Setup& s = Files();
  for (auto _ : state) {
    if (!s.db.ImportKillPercentages()) {
      state.SkipWithError("the import failed");
      break;
    }
    state.PauseTiming();
    s.app.messages.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

// The floor of the export: the same six files' bytes written.
void BM_PlainWrite(benchmark::State& state) {
  Setup& s = Files();
  for (auto _ : state) {
    for (int f = 0; f < 6; ++f) {
      // Rewrites the files with the contents kept from the setup, so later benchmarks still find
      // the same bytes. Closing within the loop counts the flush of stdio's buffer as well.
      std::FILE* file = std::fopen(s.Path(f).c_str(), "wb");
      if (file) {
        std::fwrite(s.files[static_cast<size_t>(f)].data(), 1, s.files[static_cast<size_t>(f)].size(), file);
        std::fclose(file);
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

// The floor of the import: the same six files read.
void BM_PlainRead(benchmark::State& state) {
  Setup& s = Files();
  // Allocated once, outside the timing, with room for the six files end to end; `at` marks where
  // the next one starts.
  std::vector<char> buffer(s.bytes);
  for (auto _ : state) {
    size_t at = 0;
    for (int f = 0; f < 6; ++f) {
      std::FILE* file = std::fopen(s.Path(f).c_str(), "rb");
      if (file) {
        at += std::fread(buffer.data() + at, 1, buffer.size() - at, file);
        std::fclose(file);
      }
    }
    // Keeps the compiler from discarding reads whose result is otherwise unused.
    benchmark::DoNotOptimize(at);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    // Times are looked up by the registered function names, so renaming a benchmark means changing
    // its string here too.
    const double exportNs = times.NsPerIteration("BM_Export");
    const double importNs = times.NsPerIteration("BM_Import");
    const double write = times.NsPerIteration("BM_PlainWrite");
    const double read = times.NsPerIteration("BM_PlainRead");
    std::printf("six files, %zu bytes, %d vehicles, %d weapons\n", Files().bytes, kVehicles, kWeapons);
    // A ratio is printed only when both times are positive, which also rules out dividing by zero.
    // An export of 12,000,000 ns against a write of 3,000,000 ns prints 4.0x (12.00 ms / 3.00 ms).
    if (exportNs > 0 && write > 0)
      std::printf("export / write of the same bytes: %.1fx (%.2f ms / %.2f ms)\n", exportNs / write,
                  exportNs / 1e6, write / 1e6);
    if (importNs > 0 && read > 0)
      std::printf("import / read of the same bytes: %.1fx (%.2f ms / %.2f ms)\n", importNs / read,
                  importNs / 1e6, read / 1e6);
  });
}
