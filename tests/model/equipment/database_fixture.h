// A database with every list loaded from files in a temporary data folder:
// three weapons (penetrations 30, 10, 20), a tank with a turret and a plain
// vehicle, a round of ammunition, an empty sound and piece list.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/equipment/test_bytes.h"

namespace qor::testing {

inline std::unique_ptr<CVehicle> MakePlainVehicle(const std::string& name) {
  auto v = std::make_unique<CVehicle>();
  v->m_name = name;
  v->m_weapons->Add(MountOf(1));
  for (int i = 0; i < 3; ++i)
    v->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(10 + i, 20 + i, 30 + i, 40 + i, 50 + i));
  v->m_pgmEffect = 1;
  v->m_dpicmEffect = 2;
  v->m_heEffect = 3;
  v->m_nuclearEffect = 4;
  v->m_chemicalEffect = 5;
  return v;
}

class LoadedDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    base = app.UseTempBase();
    data = base / "Data";
    CSoundManager sounds;
    WriteFile(data / "sounds.smg", sounds);
    CPieceArray pieces;
    WriteFile(data / "pieces.pca", pieces);
    WriteWeapons(data / "guns.wep", {30, 10, 20});
    CVehicleArray list;
    list.Add(MakeTank("T-80"));
    list.Add(MakePlainVehicle("BMP"));
    auto round = std::make_unique<CIFAmmo>();
    round->m_name = "HE";
    list.GetIFAmmo()->Add(std::move(round));
    list.SetWeaponListName("guns.wep");
    WriteFile(data / "tanks.veh", list);
    ASSERT_TRUE(db.LoadWeaponList("guns.wep"));
    ASSERT_TRUE(db.LoadVehicleList("tanks.veh"));
    db.m_fileName = "US_Army.dbs";
    app.messages.clear();
  }

  // The lists as they would be stored.
  std::vector<uint8_t> ListBytes() {
    std::vector<uint8_t> bytes = Store(*db.GetVehicleList());
    const std::vector<uint8_t> weapons = Store(*db.GetWeaponList());
    bytes.insert(bytes.end(), weapons.begin(), weapons.end());
    return bytes;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : app.messages) texts.push_back(m.text);
    return texts;
  }

  FakeApp app;
  std::filesystem::path base;
  std::filesystem::path data;
  CQorDatabase db;
};

}  // namespace qor::testing
