// The per-pass vehicle queries of a hundred units (vehicle look-up, mover
// class, BOS test, vulnerability and movement factor) against a bare loop
// that reads one field of each unit's vehicle through a plain bounds-checked
// array. The ratio says what the queries cost over touching the records.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace {

constexpr int kUnits = 100;

// Eight vehicle types: plain, turreted, turret with nested indirect fire,
// amphibious, team, helicopter, limited mobility, carrier.
void WriteLists(const std::filesystem::path& data) {
  CWeaponArray weapons;
  weapons.Add(std::make_unique<CWeapon>());
  {
    // The braces end the archive's life before the outer scope goes on. Flush comes before
    // WriteBytes so that nothing the archive still holds is missing from the file.
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    weapons.Serialize(ar);
    ar.Flush();
    qor::testing::WriteBytes(data / "w.wep", bytes);
  }
  CVehicleArray list;
  for (int i = 0; i < 8; ++i) {
    auto v = std::make_unique<CVehicle>();
    // Type i gets bit i alone, so the mask 0x20 used in the timed loop equals the flags of type 5
    // (1 << 5 = 32).
    v->m_bosFlags = 1 << i;
    auto& caps = *v->m_capabilities;
    switch (i) {
      case 1: caps.Add(std::make_unique<CVCapTurret>()); break;
      case 2: {
        auto t = std::make_unique<CVCapTurret>();
        // The nested capability is added while t still owns the turret; after the move below t is
        // null.
        t->m_capabilities->Add(std::make_unique<CVCapIndirectFire>());
        caps.Add(std::move(t));
        break;
      }
      case 3: caps.Add(std::make_unique<CVCapAmphibious>()); break;
      case 4: caps.Add(std::make_unique<CVCapDismount>()); break;
      case 5: caps.Add(std::make_unique<CVCapRotaryWing>()); break;
      case 6: caps.Add(std::make_unique<CVCapLimitedMobility>()); break;
      case 7: caps.Add(std::make_unique<CVCapVehicleCarrier>()); break;
      default: break;
    }
    list.Add(std::move(v));
  }
  list.SetWeaponListName("w.wep");
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    list.Serialize(ar);
    ar.Flush();
  }
  qor::testing::WriteBytes(data / "v.veh", bytes);
}

void BM_UnitPassQueries(benchmark::State& state) {
  qor::testing::FakeApp app;
  WriteLists(app.UseTempBase() / "Data");
  CQorDatabase db;
  db.m_weaponListName = "w.wep";
  db.m_vehicleListName = "v.veh";
  // Without the lists there is nothing to measure, so the run is marked as an error and ends
  // before the timing loop.
  if (!db.LoadLists()) {
    state.SkipWithError("lists did not load");
    return;
  }
  std::vector<int> unitTypes;
  // With 100 units and 8 types, types 0 to 3 get 13 units each and types 4 to 7 get 12.
  for (int u = 0; u < kUnits; ++u) unitTypes.push_back(u % 8);
  // These are borrowed pointers, so db has to outlive them. They are fetched before timing starts,
  // which keeps the look-up out of the baseline.
  std::vector<const CVehicle*> plain;
  for (int i = 0; i < 8; ++i) plain.push_back(db.GetVehicle(i));

  using Clock = std::chrono::steady_clock;
  Clock::duration queries{};
  Clock::duration baseline{};
  for (auto _ : state) {
    // Three clock readings split a pass: t0 to t1 is the queries, t1 to t2 the baseline. The
    // library's own reported time covers both, so only the ratio counter tells them apart.
    auto t0 = Clock::now();
    int sum = 0;
    for (int type : unitTypes) {
      const CVehicle* v = db.GetVehicle(type);
      if (!v) continue;
      float speed;
      int blocked;
      CTerrain* area;
      // The results are added up only to give the calls a use; the sum itself has no meaning.
      sum += v->GetMoverClass() + v->HasBosFlags(0x20) + v->GetMunitionVulnerability(0x4);
      sum +=
          static_cast<int>(v->GetMovementFactor(0.0f, 0.0f, 0.0f, 10.0f, nullptr, &speed, &blocked, &area));
    }
    // Marks the sum as used, so the compiler cannot drop the loop above as dead code.
    benchmark::DoNotOptimize(sum);
    auto t1 = Clock::now();
    int base = 0;
    for (int type : unitTypes) {
      // The range check and null test mirror the checked look-up, leaving one field read as the
      // real work.
      const CVehicle* v = type >= 0 && type < static_cast<int>(plain.size()) ? plain[type] : nullptr;
      if (v) base += v->m_bosFlags;
    }
    benchmark::DoNotOptimize(base);
    auto t2 = Clock::now();
    queries += t1 - t0;
    baseline += t2 - t1;
  }
  const double q = std::chrono::duration<double>(queries).count();
  const double b = std::chrono::duration<double>(baseline).count();
  // A baseline of zero gives 0 instead of a division by zero. Queries of 30 ms against a baseline
  // of 2 ms give 15.
  state.counters["ratio_to_baseline"] = b > 0 ? q / b : 0.0;
  // The library multiplies the 100 units by the iteration count and divides by the measured time,
  // baseline loop included.
  state.counters["units_per_s"] =
      benchmark::Counter(static_cast<double>(kUnits), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UnitPassQueries);

}  // namespace

BENCHMARK_MAIN();
