// The kill-percentage exchange files as the builder imports them: the input
// split at NUL bytes into the six files of a two-vehicle database (one with
// a turret holding a turret) in the save folder, then imported. A failed
// import must leave the database storing exactly what it stored before; a
// successful one must export and import again to the same values.
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace qor::fuzz {

namespace {

template <class T>
void WriteList(const std::filesystem::path& path, T& list) {
  std::vector<uint8_t> bytes = testing::StoreRecord(list);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<CVehicle> Vehicle(const std::string& name, bool turret) {
  auto v = std::make_unique<CVehicle>();
  v->m_name = name;
  for (int i = 0; i < 3; ++i)
    v->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(i, i + 1, 7, 8, 9));
  if (turret) {
    auto outer = std::make_unique<CVCapTurret>();
    outer->m_killTable->Add(std::make_unique<CWeaponPercentages>(50, 50, 50, 50, 50));
    outer->m_killTable->Add(nullptr);
    outer->m_killTable->Add(std::make_unique<CWeaponPercentages>(60, 60, 60, 60, 60));
    auto inner = std::make_unique<CVCapTurret>();
    for (int i = 0; i < 3; ++i) inner->m_killTable->Add(std::make_unique<CWeaponPercentages>());
    outer->m_capabilities->Add(std::move(inner));
    v->m_capabilities->Add(std::move(outer));
  }
  return v;
}

// The database, its lists written to the data folder and read from there
// (written on every call: other targets may change the folders).
bool LoadDatabase(CQorDatabase& db) {
  testing::FakeApp& app = Application();
  CWeaponArray weapons;
  for (const char* name : {"Gun", "Missile", "Rifle"}) {
    auto w = std::make_unique<CWeapon>();
    w->m_name = name;
    weapons.Add(std::move(w));
  }
  WriteList(app.GetFolders().Data() / "fuzz.wep", weapons);
  CVehicleArray vehicles;
  vehicles.Add(Vehicle("Tank", true));
  vehicles.Add(Vehicle("Truck", false));
  vehicles.SetWeaponListName("fuzz.wep");
  WriteList(app.GetFolders().Data() / "fuzz.veh", vehicles);
  if (!db.LoadWeaponList("fuzz.wep") || !db.LoadVehicleList("fuzz.veh")) return false;
  db.m_fileName = "fuzz.dbs";
  return true;
}

std::vector<uint8_t> Stored(CQorDatabase& db) {
  std::vector<uint8_t> bytes = testing::StoreRecord(*db.GetVehicleList());
  const std::vector<uint8_t> weapons = testing::StoreRecord(*db.GetWeaponList());
  bytes.insert(bytes.end(), weapons.begin(), weapons.end());
  return bytes;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int KillExchangeFiles(const uint8_t* data, size_t size) {
  testing::FakeApp& app = Application();
  CQorDatabase db;
  if (!LoadDatabase(db)) std::abort();
  const std::filesystem::path folder = app.GetFolders().Save();
  std::filesystem::create_directories(folder);
  // Up to six parts; the files the input does not reach are missing.
  size_t start = 0;
  for (int file = 0; file < 6; ++file) {
    const std::filesystem::path path =
        folder / ("fuzz_" + std::string(CQorDatabase::kKillFileAspects[file]) + ".csv");
    std::filesystem::remove(path);
    if (start > size) continue;
    size_t end = start;
    while (end < size && data[end] != 0) ++end;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + start), static_cast<std::streamsize>(end - start));
    start = end + 1;
  }
  const std::vector<uint8_t> before = Stored(db);
  if (!db.ImportKillPercentages()) {
    if (Stored(db) != before) std::abort();
    return 0;
  }
  // What was taken exports and imports again unchanged.
  const std::vector<uint8_t> imported = Stored(db);
  if (!db.ExportKillPercentages() || !db.ImportKillPercentages() || Stored(db) != imported) std::abort();
  return 0;
}

std::vector<uint8_t> KillExchangeSeed() {
  CQorDatabase db;
  if (!LoadDatabase(db) || !db.ExportKillPercentages()) return {};
  std::vector<uint8_t> seed;
  for (int file = 0; file < 6; ++file) {
    if (file > 0) seed.push_back(0);
    const std::string text = ReadText(Application().GetFolders().Save() /
                                      ("fuzz_" + std::string(CQorDatabase::kKillFileAspects[file]) + ".csv"));
    seed.insert(seed.end(), text.begin(), text.end());
  }
  return seed;
}

}  // namespace qor::fuzz
