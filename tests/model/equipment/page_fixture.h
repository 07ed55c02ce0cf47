/*
 * Supplies the database, folders and expected markup for tests of the generated equipment pages.
 * SetUp fixes the data and save folders under a temporary base, Load writes the weapon and vehicle
 * lists there and reads them back through CQorDatabase, and Template adds page templates beside
 * them. Once a test has built its pages, Page returns one from the save folder with its line ends
 * normalised, ready to compare with the markup blocks and IndexLine. The file name "guns.wep" ties
 * the lists together and has to agree wherever it occurs.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/testing/fake_app.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"
#include "tests/model/equipment/equipment_files.h"

namespace qor::testing {

// The markup blocks of the pages, with the default font.
inline const std::string kNoneBlock =
    "<P ALIGN=CENTER>\r\n<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT "
    "SIZE=\"2\"><B>None</B></FONT></FONT>\r\n</P>\r\n";
// The adjacent literals join into one string, so the space that ends a piece is part of the
// expected text.
inline const std::string kNoPercentages =
    "<P ALIGN=CENTER>\r\n<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><B>No Direct Fire "
    "Percentages "
    "Available</B></FONT></FONT>\r\n</P>\r\n";

// An index line as the index page shows a record.
inline std::string IndexLine(const std::string& page, const std::string& shown) {
  // Both arguments go in unchanged, without any escaping, so the caller passes them just as they
  // should appear in the markup.
  return "<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A HREF=\"" + page + "\">" + shown +
         "</A></FONT></FONT><BR>\r\n";
}

// A small database with pages to write: weapons "Gun" (no attributes),
// "Missile" (one attribute of each kind) and "Chassis MG"; the tank "T-80"
// (chassis weapons, a turret) and the dismount team "Rifle Team" (a help
// picture); a round of each effect kind.
class PageDatabase : public ::testing::Test {
 protected:
  // Runs before each test body. Load, Template and Page depend on the two paths set here.
  void SetUp() override {
    data = app.UseTempBase() / "Data";
    save = data.parent_path() / "Savegame";
  }

  // The order of the list matters: Gun is 0, Missile 1 and Chassis MG 2, the same numbers
  // MakeVehicles hands to MountOf. A weapon inserted in front would shift them.
  static std::unique_ptr<CWeaponArray> MakeWeapons() {
    auto list = std::make_unique<CWeaponArray>();
    auto gun = std::make_unique<CWeapon>();
    gun->m_name = "Gun";
    gun->m_penetration = 50;
    gun->m_magnification = 0;
    gun->m_range = 300;
    gun->m_roundsPerFire = 2;
    gun->m_timeToFire = 8;
    gun->m_roundsToReload = 3;
    gun->m_timeToReload = 6;
    list->Add(std::move(gun));
    auto missile = std::make_unique<CWeapon>();
    // Fields that are not set here keep what the constructor of CWeapon gives them.
    missile->m_name = "Missile";
    missile->m_penetration = 80;
    auto flight = std::make_unique<CWCapTimeOfFlight>();
    flight->m_speed = 300;
    flight->m_seeking = true;
    missile->m_capabilities.Add(std::move(flight));
    missile->m_capabilities.Add(std::make_unique<CWCapMinRange>());
    missile->m_capabilities.Add(std::make_unique<CWCapADA>());
    missile->m_capabilities.Add(std::make_unique<CWCapBurstRadius>());
    list->Add(std::move(missile));
    auto mg = std::make_unique<CWeapon>();
    mg->m_name = "Chassis MG";
    mg->m_penetration = 5;
    list->Add(std::move(mg));
    list->m_fileName = "guns.wep";
    return list;
  }

  static std::unique_ptr<CVehicleArray> MakeVehicles() {
    auto list = std::make_unique<CVehicleArray>();
    auto tank = std::make_unique<CVehicle>();
    tank->m_name = "T-80";
    tank->m_speed = 12.5f;
    tank->m_sprintSpeed = 15.0f;
    tank->m_timeToMove = 3;
    tank->m_timeToEnterDefilade = 20;
    tank->m_targetValue = 7;
    tank->m_threatValue = 8;
    tank->m_protectionValue = 9;
    tank->m_nbcDetectFactor = 0.5f;
    tank->m_reverseSpeed = 4.25f;
    tank->m_turnSpeed = 800;
    tank->m_turnRadius = 0;
    tank->m_viewRange = 300;
    tank->m_height = 2.2f;
    tank->m_length = 7.0f;
    tank->m_width = 3.5f;
    tank->m_weight = 4600;
    tank->m_heEffect = 10;
    tank->m_dpicmEffect = 20;
    tank->m_nuclearEffect = 90;
    tank->m_pgmEffect = 60;
    tank->m_chemicalEffect = 5;
    auto main = MountOf(0);
    main->m_coaxial = 1;
    main->m_shootMoving = 1;
    main->m_ammunition = 40;
    main->m_percentIR = 30;
    main->m_percentNightVision = 20;
    main->m_suppressionRadius = 25;
    tank->m_weapons->Add(std::move(main));
    tank->m_weapons->Add(MountOf(2));
    // One entry against three mounted weapons: the table is deliberately left shorter than the
    // weapon list.
    tank->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(1, 2, 3, 4, 5));
    auto turret = std::make_unique<CVCapTurret>();
    // The turret carries its own weapon list, separate from the two mounts added to the chassis
    // above.
    turret->m_turretWeapons->Add(MountOf(1));
    tank->m_capabilities->Add(std::move(turret));
    list->Add(std::move(tank));

    auto team = std::make_unique<CVehicle>();
    team->m_name = "Rifle Team";
    team->m_helpPicture = "PICS\\team.jpg";
    team->m_weapons->Add(MountOf(2));
    team->m_capabilities->Add(std::make_unique<CVCapDismount>());
    list->Add(std::move(team));

    // Adds a round to the ammunition owned by the vehicle list. The lambda holds the list by
    // reference, so its calls have to come before the list is returned.
    auto round = [&](const char* name, int munition, std::unique_ptr<CIFAmmoCapability> effect) {
      auto r = std::make_unique<CIFAmmo>();
      r->m_name = name;
      r->m_caliberName = "155mm";
      r->m_munitionType = munition;
      r->m_capabilities.Add(std::move(effect));
      list->GetIFAmmo()->Add(std::move(r));
    };
    round("Smoke", kMunitionSmoke, std::make_unique<CIFCapSmoke>());
    round("Mines", kMunitionFASCAM, std::make_unique<CIFCapFASCAM>());
    round("Flare", kMunitionIllum, std::make_unique<CIFCapIllum>());
    round("Gas", kMunitionChemical, std::make_unique<CIFCapChem>());
    round("Copperhead", kMunitionPGM, std::make_unique<CIFCapPGM>());
    // Names the weapon list these vehicles go with, the same file that Load writes.
    list->SetWeaponListName("guns.wep");
    return list;
  }

  // Writes the lists into the data folder and loads them into a database.
  std::unique_ptr<CQorDatabase> Load(std::unique_ptr<CVehicleArray> vehicles = MakeVehicles()) {
    auto weapons = MakeWeapons();
    // Both files must be on disk before LoadLists looks them up by the names set below.
    WriteFile(data / "guns.wep", *weapons);
    WriteFile(data / "tanks.veh", *vehicles);
    auto db = std::make_unique<CQorDatabase>();
    db->m_weaponListName = "guns.wep";
    db->m_vehicleListName = "tanks.veh";
    // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion needs a function that returns
    // void. After a failed load the test goes on with the database as it stands.
    EXPECT_TRUE(db->LoadLists());
    return db;
  }

  void Template(const std::string& name, const std::string& text) {
    WriteBytes(data / name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  // A page as built: the writer puts a carriage return before every line
  // feed, so the "\r\n" of the markup stands as "\r\r\n" on disk.
  std::string Page(const std::string& name) const {
    auto bytes = ReadBytes(save / name);
    std::string text(bytes.begin(), bytes.end());
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      // Skipping one character at the start of a "\r\r\n" leaves "\r\n", which no longer matches
      // at the next position and is copied. So "a\r\r\nb" becomes "a\r\nb", while a plain "\r\n"
      // passes through unchanged.
      if (text.compare(i, 3, "\r\r\n") == 0) continue;
      out += text[i];
    }
    return out;
  }

  // Declared first, so it is destroyed after the two paths. They stay empty until SetUp has run.
  FakeApp app;
  std::filesystem::path data;
  std::filesystem::path save;
};

}  // namespace qor::testing
