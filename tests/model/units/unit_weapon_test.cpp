/*
 * Checks how a unit's weapons count down, are stored, collected for fire, resupplied, listed as
 * text and rebuilt from the vehicle. The unit's own entries carry rounds and countdowns, while
 * names, penetrations and full loads come from the database. Hull weapons are reached through
 * m_weapons and turret weapons through m_capabilities, and both can add to the same list.
 */
#include "model/units/unit_weapon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::LoadRecord;
using qor::testing::StoreRecord;

// The result is what the reload left over, not what the wait left: for 3/4/5 the reload takes 3,
// the other 2 bring the wait from 4 to 2, and 2 is returned. For 0/4/5 the wait uses 4 and the
// result is still 5.
TEST(UnitWeapons, CountDownRunsTheReloadFirst) {
  struct Case {
    int reload, fire, seconds;
    int reloadAfter, fireAfter, left;
  };
  const Case cases[] = {
      {3, 4, 5, 0, 2, 2},   // the reload ends and its spare seconds wait for the round
      {7, 4, 5, 2, 4, 0},   // the reload takes every second
      {0, 4, 5, 0, 0, 5},   // the wait stops at 0
      {5, 4, 5, 0, 4, 0},   // exactly the reload
      {-9, 4, 3, 0, 1, 3},  // a negative reload (damaged file) gives back only the seconds given
  };
  for (const Case& c : cases) {
    CUnitWeapon w;
    w.m_reloadCountdown = c.reload;
    w.m_fireCountdown = c.fire;
    EXPECT_EQ(w.CountDown(c.seconds), c.left);
    EXPECT_EQ(w.m_reloadCountdown, c.reloadAfter) << c.reload << "/" << c.fire;
    EXPECT_EQ(w.m_fireCountdown, c.fireAfter) << c.reload << "/" << c.fire;
  }
}

TEST(UnitWeapons, StoredAsFourWords) {
  CUnitWeapon w;
  w.m_rounds = -2;
  w.m_fireCountdown = 70000;
  w.m_reloadCountdown = 3;
  w.m_roundsInLoad = 4;
  const std::vector<uint8_t> bytes = StoreRecord(w);
  // Each word is the low 16 bits, low byte first: -2 is FE FF, and 70000 - 65536 = 4464 = 0x1170
  // is 70 11. A count too large for 16 bits therefore does not survive a save.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFE, 0xFF, 0x70, 0x11, 3, 0, 4, 0}));
  CUnitWeapon read;
  LoadRecord(read, bytes);
  EXPECT_EQ(read.m_rounds, -2);
  EXPECT_EQ(read.m_fireCountdown, 4464);
  // These three are not among the eight stored bytes, so a loaded weapon does not know its place.
  EXPECT_EQ(read.m_weaponIndex, -99);
  EXPECT_EQ(read.m_listIndex, -99);
  EXPECT_EQ(read.m_onTurret, -99);
}

class WeaponsOfAUnit : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture.loaded); }
  qor::testing::TwoVehicleDatabase fixture;
  // Bound to fixture, which must stay declared above it. Edits to the lists last for one test, as
  // gtest builds a new fixture for each.
  CQorDatabase& db = fixture.db;
};

TEST_F(WeaponsOfAUnit, CollectedByRisingPenetration) {
  // Hull weapons W0 (5) and W2 (3), turret weapon W1 (1).
  CUnit tank(&db, 0);
  qor::UnitWeaponRefs fire;
  tank.m_weapons->CollectForFire(0, &fire, &db, 0);
  tank.m_capabilities->CollectWeapons(0, &fire, &db, 0);
  ASSERT_EQ(fire.size(), 3u);
  std::vector<int> order;
  for (const CUnitWeapon* w : fire)
    order.push_back(db.GetWeaponList()->GetAt(w->m_weaponIndex)->m_penetration);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));
  // m_listIndex counts within the hull's or the turret's own array, so 0 occurs twice here and
  // m_onTurret tells the two apart.
  EXPECT_EQ(fire[0]->m_onTurret, 1);
  EXPECT_EQ(fire[0]->m_listIndex, 0);
  EXPECT_EQ(fire[2]->m_onTurret, 0);
  EXPECT_EQ(fire[2]->m_listIndex, 0);
  EXPECT_EQ(fire[1]->m_listIndex, 1);

  // Equal penetrations keep the order they came in.
  db.GetWeaponList()->GetAt(2)->m_penetration = 5;
  qor::UnitWeaponRefs equal;
  tank.m_weapons->CollectForFire(0, &equal, &db, 0);
  ASSERT_EQ(equal.size(), 2u);
  EXPECT_EQ(equal[0], tank.m_weapons->GetAt(0));

  // Without the vehicle list only the positions are marked.
  CQorDatabase none;
  qor::UnitWeaponRefs nothing;
  // Passing 2 shows that this call writes the mark, since the earlier calls passed 0 for the hull.
  tank.m_weapons->CollectForFire(0, &nothing, &none, 2);
  EXPECT_TRUE(nothing.empty());
  EXPECT_EQ(tank.m_weapons->GetAt(1)->m_onTurret, 2);
}

TEST_F(WeaponsOfAUnit, ResupplyUpToTheBasicLoad) {
  CUnit tank(&db, 0);
  CUCapDFAmmoCarrier carrier;
  carrier.m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 10}));
  carrier.m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{-1, 10}));
  CUnitWeapon* gun = tank.m_weapons->GetAt(0);  // weapon 0, basic load 20
  gun->m_rounds = 18;
  const CVehicleWeaponArray* mounts = db.GetVehicle(0)->m_weapons.get();
  // The gun lacks 20 - 18 = 2 rounds, so the entry for weapon 0 drops from 10 to 8; the entry for
  // -1 is untouched.
  EXPECT_TRUE(tank.m_weapons->ResupplyFrom(&carrier, mounts, 1));
  EXPECT_EQ(gun->m_rounds, 20);
  EXPECT_EQ(carrier.m_entries[0]->number, 8);
  EXPECT_EQ(carrier.m_entries[1]->number, 10);

  gun->m_rounds = 25;  // above its load: takes nothing and does not match
  EXPECT_FALSE(tank.m_weapons->ResupplyFrom(&carrier, mounts, 1));
  EXPECT_EQ(carrier.m_entries[0]->number, 8);
  gun->m_rounds = 20;  // full: matches without taking
  EXPECT_TRUE(tank.m_weapons->ResupplyFrom(&carrier, mounts, 1));
  EXPECT_FALSE(tank.m_weapons->ResupplyFrom(&carrier, mounts, 0));
  CUCapIFAmmoCarrier wrongKind;
  EXPECT_FALSE(tank.m_weapons->ResupplyFrom(&wrongKind, mounts, 1));
}

TEST_F(WeaponsOfAUnit, WeaponLines) {
  struct Case {
    const char* name;
    const char* line;
  };
  // Names under 8 characters get a second tab, which lines the counts up at 8-column tab stops. Up
  // to 13 characters stay whole; 14 become the first 10 and three dots, again 13.
  const Case cases[] = {
      {"Seven77", "Seven77\t\t20"},
      {"Eight888", "Eight888\t20"},
      {"Thirteen 1234", "Thirteen 1234\t20"},
      {"Fourteen 12345", "Fourteen 1...\t20"},
  };
  CUnit tank(&db, 0);
  for (const Case& c : cases) {
    db.GetWeaponList()->GetAt(0)->m_name = c.name;
    std::vector<std::string> lines;
    tank.m_weapons->AppendWeaponLines(&lines, db.GetVehicle(0), &db, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.line);
  }
  std::vector<std::string> turret;
  tank.m_capabilities->ListWeapons(&turret, db.GetVehicle(0), &db);
  EXPECT_EQ(turret, std::vector<std::string>{"W1\t\t30"});
  // The unit's page lists the hull weapons, then the turret's.
  std::vector<std::string> all;
  tank.ListWeaponLines(&all, db.GetVehicle(0), &db);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2], "W1\t\t30");
}

TEST_F(WeaponsOfAUnit, MatchingTheVehicleAndANewGame) {
  CUnit tank(&db, 0);
  CUnitWeapon* gun = tank.m_weapons->GetAt(0);
  gun->m_rounds = 3;
  gun->m_fireCountdown = 5;
  EXPECT_EQ(tank.m_weapons->MatchVehicle(db.GetVehicle(0), &db), 2);
  EXPECT_EQ(tank.m_weapons->GetAt(0), gun) << "counts agree: nothing changes";
  tank.m_weapons->ResetForGame();
  EXPECT_EQ(gun->m_rounds, 3);
  EXPECT_EQ(gun->m_fireCountdown, 0);
  EXPECT_EQ(gun->m_roundsInLoad, 0);
  // With one weapon against the vehicle's two the array is rebuilt with full rounds: 20, not 3.
  // gun is not used after this, as it may point at a replaced entry.
  tank.m_weapons->RemoveAt(1);
  EXPECT_EQ(tank.m_weapons->MatchVehicle(db.GetVehicle(0), &db), 2);
  EXPECT_EQ(tank.m_weapons->GetAt(0)->m_rounds, 20);
  tank.m_weapons->GetAt(0)->m_rounds = 1;
  // Rebuilds without a comparison of counts; the 1 picks the turret, which leaves one weapon.
  tank.m_weapons->RebuildFromVehicle(0, &db, 1);
  ASSERT_EQ(tank.m_weapons->GetSize(), 1);
  EXPECT_EQ(tank.m_weapons->GetAt(0)->m_rounds, 30) << "the turret's weapon";
  EXPECT_EQ(CUnitWeaponArray::FindVehicleWeapon(0, 1, 0, &db), db.GetVehicle(0)->m_weapons->GetAt(1));
  EXPECT_EQ(CUnitWeaponArray::FindVehicleWeapon(1, 0, 1, &db), nullptr) << "a team has no turret";
  // Position 2 is past the vehicle's two hull weapons, 0 and 1.
  EXPECT_EQ(CUnitWeaponArray::FindVehicleWeapon(0, 2, 0, &db), nullptr);
}

}  // namespace
