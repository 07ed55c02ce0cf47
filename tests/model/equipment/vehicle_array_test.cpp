/*
 * Checks a vehicle list against its stored form and against the other lists that its vehicles
 * refer to. Lists are built by hand or written to a temporary data folder, then loaded, and
 * storing a loaded list must give back the bytes it came from. The remaining tests hold references
 * up against weapon, ammunition, sound and piece lists, and compare the resulting report as one
 * whole text, so wording, order and line ends all count.
 */
#include "model/equipment/vehicle_array.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/weapon_array.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::Load;
using qor::testing::MakeTank;
using qor::testing::MountOf;
using qor::testing::Store;

// The cast is unchecked, so it fits only vehicles whose first capability is a turret, as in those
// from MakeTank.
CVCapTurret* TurretOf(CVehicle& v) { return static_cast<CVCapTurret*>(v.m_capabilities->GetAt(0)); }

TEST(VehicleList, NestedTurretsRoundTripAndTheNamesComeLast) {
  CVehicleArray list;
  list.Add(MakeTank("T-80"));
  list.Add(nullptr);
  list.Add(MakeTank("M1"));
  list.GetIFAmmo()->Add(std::make_unique<CIFAmmo>());
  list.SetFileName("tanks.veh");
  list.SetWeaponListName("guns.wep");
  const auto bytes = Store(list);
  // Each name follows a byte with its length, 9 for tanks.veh and 8 for guns.wep. A hex escape
  // takes in every hex digit after it, so a name beginning with a digit or a letter from a to f
  // would have to be split off into its own literal.
  const std::string tail = "\x09tanks.veh\x08guns.wep";
  ASSERT_GT(bytes.size(), tail.size());
  EXPECT_EQ(std::string(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);

  CVehicleArray back;
  Load(back, bytes);
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(back.GetAt(1), nullptr);
  EXPECT_EQ(back.GetAt(2)->m_name, "M1");
  EXPECT_NE(TurretOf(*back.GetAt(0))->FindNested(0x8), nullptr);
  // The bits of nested capabilities count too: 0x8 sits inside the turret and still shows in the
  // vehicle's total.
  EXPECT_EQ(back.GetAt(0)->m_capabilities->GetAllTypeBits(), 0x9);
  EXPECT_EQ(back.GetIFAmmo()->GetSize(), 1);
  EXPECT_EQ(back.GetWeaponListName(), "guns.wep");
  EXPECT_EQ(Store(back), bytes);
}

TEST(VehicleList, DamagedFilesFailCleanlyAndLeaveTheList) {
  FakeApp app;
  auto data = app.UseTempBase() / "Data";
  qor::testing::WriteVehicles(data / "tanks.veh", "guns.wep");
  const auto bytes = qor::testing::ReadBytes(data / "tanks.veh");
  CVehicleArray list;
  std::string name = "tanks.veh";
  ASSERT_TRUE(list.LoadFile(name));
  // Starts with an empty file and stays below the full size, so each pass loads a truncated file.
  // The list loaded before must keep its vehicle and its name each time.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    qor::testing::WriteBytes(data / "cut.veh", std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    // Made anew in each pass, since LoadFile takes the name by reference and can change it.
    std::string cutName = "cut.veh";
    EXPECT_FALSE(list.LoadFile(cutName)) << cut;
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetFileName(), "tanks.veh");
  }
  EXPECT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().icon, qor::MsgIcon::Error);
}

// A list file is read whole and its kill tables keep their entries where
// they lie in the file's bytes: tables after other records, a table longer
// than one part of the read, a table with a null entry (copied instead).
// Each table answers and changes on its own, outlives the list it came in,
// and the list stores back the bytes it was read from.
TEST(VehicleList, KillTablesReadInPlaceFromTheFile) {
  FakeApp app;
  auto data = app.UseTempBase() / "Data";
  CVehicleArray list;
  for (const char* name : {"A", "B", "C", "D"}) list.Add(MakeTank(name));
  // Must stay at or below 32768, because the index is also stored in the right side, which is read
  // back as an int16_t.
  constexpr int kLong = 30000;  // about 360 KB
  for (int i = 0; i < kLong; ++i) {
    list.GetAt(2)->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(i % 101, -(i % 7), i, 1, 2));
  }
  // MakeTank supplies rows 0 to 2, so the null entry is row 3 and the one after it row 4.
  list.GetAt(3)->m_killPercentages->Add(nullptr);
  list.GetAt(3)->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(9, 8, 7, 6, 5));
  list.SetFileName("tanks.veh");
  const auto bytes = Store(list);
  qor::testing::WriteBytes(data / "tanks.veh", bytes);

  auto back = std::make_unique<CVehicleArray>();
  std::string name = "tanks.veh";
  ASSERT_TRUE(back->LoadFile(name));
  ASSERT_EQ(back->GetSize(), 4);
  EXPECT_EQ(Store(*back), bytes);
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    const CVehicle& vehicle = *back->GetAt(v);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vehicle.m_killPercentages->GetKillPercentage(i, 1), i);
    const auto* turret = static_cast<const CVCapTurret*>(vehicle.m_capabilities->GetAt(0));
    EXPECT_EQ(turret->m_killTable->GetKillPercentage(1, 1), 6);
  }
  const CKillPercentageArray& longTable = *back->GetAt(2)->m_killPercentages;
  ASSERT_EQ(longTable.GetSize(), 3 + kLong);
  for (int i = 0; i < kLong; ++i) {
    CWeaponPercentages e;
    // The long run begins behind the three rows from MakeTank, hence the offset of 3.
    ASSERT_TRUE(longTable.GetValues(3 + i, e)) << i;
    ASSERT_EQ(e.m_front, i % 101) << i;
    ASSERT_EQ(e.m_back, -(i % 7)) << i;
    ASSERT_EQ(e.m_right, static_cast<int16_t>(i)) << i;
  }
  const CKillPercentageArray& withNull = *back->GetAt(3)->m_killPercentages;
  ASSERT_EQ(withNull.GetSize(), 5);
  EXPECT_EQ(withNull.GetEntry(3), nullptr);
  EXPECT_EQ(withNull.GetKillPercentage(4, 1), 9);

  // A change through an entry's address is the changed table's alone.
  back->GetAt(0)->m_killPercentages->GetAt(1)->m_front = 55;
  EXPECT_EQ(back->GetAt(0)->m_killPercentages->GetKillPercentage(1, 1), 55);
  EXPECT_EQ(back->GetAt(1)->m_killPercentages->GetKillPercentage(1, 1), 1);
  std::string note;
  CWeaponArray two;
  two.Add(std::make_unique<CWeapon>());
  two.Add(std::make_unique<CWeapon>());
  // This table has three rows and two weapons are given, so the last row is cut; its neighbour in
  // the file must not be touched by that.
  EXPECT_TRUE(back->GetAt(1)->m_killPercentages->TrimToWeaponCount(&two, note));
  EXPECT_EQ(back->GetAt(1)->m_killPercentages->GetSize(), 2);
  EXPECT_EQ(back->GetAt(1)->m_killPercentages->GetKillPercentage(1, 1), 1);

  // A vehicle taken out of the list keeps its table when the list goes.
  std::unique_ptr<CVehicle> kept(back->Elements()[2].release());
  back.reset();
  CWeaponPercentages last;
  ASSERT_TRUE(kept->m_killPercentages->GetValues(2 + kLong, last));
  EXPECT_EQ(last.m_front, (kLong - 1) % 101);
}

TEST(VehicleList, MissingFileAsksAndCancelGivesUp) {
  FakeApp app;
  auto data = app.UseTempBase() / "Data";
  qor::testing::WriteVehicles(data / "Tanks.VEH", "guns.wep");
  CVehicleArray list;
  std::string name = "gone.veh";
  // No file is queued for the dialog, so it ends as Cancel and the load fails.
  EXPECT_FALSE(list.LoadFile(name));
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "veh");
  EXPECT_EQ(app.fileDialogs[0].initialName, "*.veh");
  // A name in another case opens the file, and becomes the name opened.
  name = "tanks.veh";
  ASSERT_TRUE(list.LoadFile(name));
  EXPECT_EQ(list.GetFileName(), name);
}

TEST(VehicleList, RemovesWhatTheListsDoNotDefine) {
  FakeApp app;
  app.State().builder = true;
  CWeaponArray weapons;
  weapons.Add(std::make_unique<CWeapon>());
  CVehicleArray list;
  auto tank = MakeTank("T-80");
  tank->m_weapons->Add(MountOf(-1));  // never followed, but stays
  // Stays valid after the tank is moved into the list, since moving a unique_ptr leaves the object
  // in place; the checks below read through it.
  CVCapIndirectFire* fire = static_cast<CVCapIndirectFire*>(TurretOf(*tank)->FindNested(0x8));
  fire->m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{7, 10}));
  fire->m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{-1, 5}));
  list.Add(std::move(tank));
  // This vehicle has nothing to remove, and the report must not mention it.
  list.Add(std::make_unique<CVehicle>());
  list.GetIFAmmo()->Add(std::make_unique<CIFAmmo>());

  // One weapon and one round are defined, so 0 is the only index that can be resolved. Higher ones
  // such as ammunition 7 are removed, while -1 stays in both kinds of list.
  EXPECT_TRUE(list.RemoveUndefinedWeapons(&weapons));
  CVehicle& v = *list.GetAt(0);
  ASSERT_EQ(v.m_weapons->GetSize(), 2);
  EXPECT_EQ(v.m_weapons->GetAt(0)->m_weaponIndex, 0);
  EXPECT_EQ(v.m_weapons->GetAt(1)->m_weaponIndex, -1);
  EXPECT_EQ(v.m_killPercentages->GetSize(), 1);
  EXPECT_EQ(TurretOf(v)->m_turretWeapons->GetSize(), 0);
  EXPECT_EQ(TurretOf(v)->m_killTable->GetSize(), 1);
  ASSERT_EQ(fire->m_ifAmmo.size(), 2u);
  EXPECT_EQ(fire->m_ifAmmo[0]->index, 0);
  EXPECT_EQ(fire->m_ifAmmo[1]->index, -1);
  ASSERT_EQ(app.textWindows.size(), 1u);
  // The two weapon lines come twice, once for the vehicle's own mounts and kill table and once for
  // the turret's.
  EXPECT_EQ(app.textWindows[0],
            "UNDEFINED AMMUNITION AND/OR WEAPONS FOUND IN VEHICLE ARRAY!\r\n\r\n"
            "The vehicle, T-80, was modified as follows:\r\n"
            "\to One or more weapons is not defined and was removed\r\n"
            "\to Excess weapons have been removed from pK list\r\n"
            "\to One or more weapons is not defined and was removed\r\n"
            "\to Excess weapons have been removed from pK list\r\n"
            "\to One or more unidentified IF ammo types has been removed\r\n\r\n");
  // A second pass finds nothing.
  EXPECT_FALSE(list.RemoveUndefinedWeapons(&weapons));
}

TEST(VehicleList, ReportsUndefinedSoundsAndPieces) {
  FakeApp app;
  CVehicleArray list;
  // Starts with text in it, so a check that finds nothing must clear the report and not just leave
  // it.
  std::string report = "old";
  list.Add(std::make_unique<CVehicle>());
  EXPECT_FALSE(list.ReportUndefinedSounds(report));
  EXPECT_EQ(report, "");
  EXPECT_FALSE(list.ReportUndefinedPieces(report, nullptr));
  EXPECT_EQ(report, "");

  auto v = std::make_unique<CVehicle>();
  v->m_name = "T-80";
  v->m_destroyedSound = "Boom";
  v->m_vehicleSound = "Engine";
  v->m_destroyedGraphic = "Wreck";
  v->m_pieceGraphic = "Hull";
  v->m_natoPiece = "Armor";
  auto engineer = std::make_unique<CVCapEngineer>();
  engineer->m_breachSoundName = "Dig";
  engineer->m_breachingPieceName = "Digging";
  v->m_capabilities->Add(std::move(engineer));
  list.Add(std::move(v));

  EXPECT_TRUE(list.ReportUndefinedSounds(report));
  EXPECT_EQ(report,
            "UNDEFINED SOUNDS FOUND IN VEHICLE ARRAY!\r\n\r\n"
            "The Destroyed Sound for the vehicle, T-80, is undefined\r\n"
            "The Vehicle Sound for the vehicle, T-80, is undefined\r\n"
            "The Engineer Breach Sound, Dig, is undefined\r\n\r\n");
  // An empty piece list defines nothing, so each piece named above is reported.
  CPieceArray pieces;
  EXPECT_TRUE(list.ReportUndefinedPieces(report, &pieces));
  EXPECT_EQ(report,
            "UNDEFINED PIECES FOUND IN VEHICLE ARRAY!\r\n\r\n"
            "The Destroyed Graphic for the vehicle, T-80, is undefined\r\n"
            "The Piece Graphic for the vehicle, T-80, is undefined\r\n"
            "The NATO Piece Graphic for the vehicle, T-80, is undefined\r\n"
            "The Engineer Breaching Graphic , Digging, is undefined\r\n\r\n");
}

// The penetrations 5, 9, 5, 1 belong to weapons 0 to 3. The usable mounts are met as 3, 0, 2 and
// then the turret's 1; sorting by falling penetration gives 1, 0, 2, 3, where 0 stays before 2
// because both have 5 and 0 is mounted first.
TEST(VehicleList, AllWeaponsFallInPenetrationAndKeepTies) {
  FakeApp app;
  auto data = app.UseTempBase() / "Data";
  qor::testing::WriteWeapons(data / "guns.wep", {5, 9, 5, 1});
  CQorDatabase db;
  ASSERT_TRUE(db.LoadWeaponList("guns.wep"));
  CVehicle v;
  v.m_weapons->Add(MountOf(3));
  v.m_weapons->Add(MountOf(0));
  v.m_weapons->Add(MountOf(-1));  // skipped
  v.m_weapons->Add(MountOf(2));
  auto turret = std::make_unique<CVCapTurret>();
  turret->m_turretWeapons->Add(MountOf(1));
  turret->m_turretWeapons->Add(MountOf(9));  // outside the list: skipped
  v.m_capabilities->Add(std::move(turret));
  std::vector<int> order;
  for (CVehicleWeapon* w : v.GetAllWeapons(&db)) order.push_back(w->m_weaponIndex);
  EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 3}));
  EXPECT_TRUE(v.GetAllWeapons(nullptr).empty());

  // Starts at 0, so the -1 checked below shows that the index is written even when no weapon is
  // found.
  int index = 0;
  EXPECT_EQ(v.m_weapons->GetAt(2)->GetWeapon(&db, &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(v.m_weapons->GetAt(1)->GetWeapon(&db)->m_name, "W0");
}

}  // namespace
