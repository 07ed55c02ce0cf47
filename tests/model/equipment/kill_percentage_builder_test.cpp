/*
 * Checks kill percentage tables in two forms: as lists of per-weapon entries that are padded,
 * adjusted, copied and trimmed, and as comma separated rows that a vehicle writes and reads one
 * aspect at a time. Most row tests start from VehicleWithTurret, get text from GetCsvRow and feed
 * text back through ImportCsvRow. Stored bytes are the measure of an unchanged vehicle there, so a
 * difference shows in any stored field, not just in those a test names. A read takes the vehicle's
 * lines from the stream and leaves the next vehicle's row in it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/weapon_array.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

// The order follows the constructor of CWeaponPercentages, with right before left, so Five{1, 2,
// 3, 4, 5} equals an entry built from the same numbers. ValuesOf fills it by position and must
// change along with it.
struct Five {
  int front, back, right, left, top;
  bool operator==(const Five&) const = default;
};

Five ValuesOf(const CWeaponPercentages& e) { return {e.m_front, e.m_back, e.m_right, e.m_left, e.m_top}; }

CWeaponArray Weapons(int n) {
  CWeaponArray weapons;
  for (int i = 0; i < n; ++i) weapons.Add(std::make_unique<CWeapon>());
  return weapons;
}

TEST(KillPercentageBuilder, PaddingFillsUpToOneEntryPerWeaponAndKeepsLongerTables) {
  struct Case {
    int entries, weapons, expected;
  };
  for (const Case c : {Case{2, 5, 5}, Case{6, 5, 6}, Case{0, 3, 3}, Case{4, 4, 4}, Case{1, 0, 1}}) {
    CKillPercentageArray list;
    // Fronts count up from 1, so an entry overwritten or moved by the padding would be noticed.
    for (int i = 0; i < c.entries; ++i) list.Add(std::make_unique<CWeaponPercentages>(i + 1, 2, 3, 4, 5));
    const CWeaponArray weapons = Weapons(c.weapons);
    // The result is the number of weapons, not the new length: six entries against five weapons
    // return 5 while the list stays at six.
    EXPECT_EQ(weapons.PadKillPercentages(&list), c.weapons);
    ASSERT_EQ(list.GetSize(), c.expected) << c.entries << " against " << c.weapons;
    for (int i = 0; i < c.expected; ++i) {
      ASSERT_NE(list.GetAt(i), nullptr);
      if (i < c.entries) {
        EXPECT_EQ(list.GetAt(i)->m_front, i + 1) << "an entry kept its values";
      } else {
        EXPECT_TRUE(list.GetAt(i)->IsAllZero()) << "an appended entry is blank";
      }
    }
  }
  // Without a list there is nothing to pad, yet the weapon count still comes back.
  EXPECT_EQ(Weapons(2).PadKillPercentages(nullptr), 2);
}

TEST(KillPercentageBuilder, AddToAllClampsAndLeavesEntriesThatCannotKill) {
  struct Case {
    int change;
    Five before;
    Five after;
    bool result;
  };
  // Sums are held within 0 to 100: 20 - 30 gives 0 and 80 + 30 gives 100. An entry of five zeros
  // stays at zero even for +50, but a single nonzero value lets the whole entry rise, as in the
  // last case, where a top of 1 turns four zeros into ones. The result is false just for a change
  // of 0; it is true even when the zeros stay as they were.
  const Case cases[] = {
      {-30, {20, 50, 100, 0, 10}, {0, 20, 70, 0, 0}, true},
      {30, {80, 10, 0, 0, 70}, {100, 40, 30, 30, 100}, true},
      {-100, {100, 100, 100, 100, 100}, {0, 0, 0, 0, 0}, true},
      {50, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, true},
      {-50, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, true},
      {0, {20, 50, 100, 0, 10}, {20, 50, 100, 0, 10}, false},
      {1, {0, 0, 0, 0, 1}, {1, 1, 1, 1, 2}, true},
  };
  for (const Case& c : cases) {
    CWeaponPercentages e(c.before.front, c.before.back, c.before.right, c.before.left, c.before.top);
    EXPECT_EQ(e.AddToAll(c.change), c.result) << c.change;
    EXPECT_EQ(ValuesOf(e), c.after) << c.change;
  }
}

TEST(KillPercentageBuilder, CopiesShareNothingAndKeepNullEntries) {
  // A table loaded in place (as a list file loads it), then copied and the
  // source destroyed.
  CKillPercentageArray source;
  source.Add(std::make_unique<CWeaponPercentages>(1, 2, 3, 4, 5));
  source.Add(nullptr);
  source.Add(std::make_unique<CWeaponPercentages>(6, 7, 8, 9, 10));
  auto loaded = std::make_unique<CKillPercentageArray>();
  qor::testing::Load(*loaded, qor::testing::Store(source));
  const CKillPercentageArray copy(*loaded);
  // Destroying the source before the copy is read shows that the copy owns its entries.
  loaded.reset();
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(ValuesOf(*copy.GetAt(0)), (Five{1, 2, 3, 4, 5}));
  EXPECT_EQ(copy.GetAt(1), nullptr);
  CKillPercentageArray second(copy);
  second.GetAt(2)->m_top = 99;
  EXPECT_EQ(copy.GetAt(2)->m_top, 10);
  // Sizes are compared rather than bytes, because m_top of the last entry is now 99 in one table
  // and 10 in the other.
  EXPECT_EQ(qor::testing::Store(second).size(), qor::testing::Store(source).size());

  // Positions past the end or below zero are ignored. Removing position 0 closes the gap, so the
  // null entry moves to the front.
  second.RemoveEntry(7);
  second.RemoveEntry(-1);
  EXPECT_EQ(second.GetSize(), 3);
  second.RemoveEntry(0);
  ASSERT_EQ(second.GetSize(), 2);
  EXPECT_EQ(second.GetAt(0), nullptr);
}

// A vehicle with two weapons' entries and a turret with two of its own.
std::unique_ptr<CVehicle> VehicleWithTurret() {
  auto v = std::make_unique<CVehicle>();
  v->m_name = "T1";
  // The five values within an entry differ, so a number in a row tells which aspect it was taken
  // from.
  v->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(40, 30, 20, 10, 5));
  v->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(0, 1, 2, 3, 4));
  auto turret = std::make_unique<CVCapTurret>();
  turret->m_killTable->Add(std::make_unique<CWeaponPercentages>(40, 41, 42, 43, 44));
  turret->m_killTable->Add(std::make_unique<CWeaponPercentages>(15, 16, 17, 18, 19));
  // The turret must stay the first capability, since tests fetch it with GetAt(0).
  v->m_capabilities->Add(std::move(turret));
  v->m_capabilities->Add(std::make_unique<CVCapFDC>());
  v->m_pgmEffect = 11;
  v->m_dpicmEffect = 22;
  v->m_heEffect = 33;
  v->m_nuclearEffect = 44;
  v->m_chemicalEffect = 55;
  return v;
}

TEST(KillPercentageBuilder, RowsPerAspectCarryTheTurretsRowAfterTheVehicles) {
  const auto v = VehicleWithTurret();
  // Aspect 0 takes the front value of each entry: 40 and 0 from the vehicle, 40 and 15 from the
  // turret.
  EXPECT_EQ(v->GetCsvRow(0), "T1,40,0,\r\n    o> Turret,40,15,\r\n");
  EXPECT_EQ(v->GetCsvRow(1), "T1,30,1,\r\n    o> Turret,41,16,\r\n");
  // The left aspect is the fourth stored value, the right one the third.
  EXPECT_EQ(v->GetCsvRow(2), "T1,10,3,\r\n    o> Turret,43,18,\r\n");
  EXPECT_EQ(v->GetCsvRow(3), "T1,20,2,\r\n    o> Turret,42,17,\r\n");
  EXPECT_EQ(v->GetCsvRow(4), "T1,5,4,\r\n    o> Turret,44,19,\r\n");
  // Number 5 selects the effects instead of an aspect: PGM, DPICM, HE, nuclear and chemical, with
  // no closing comma and no turret row.
  EXPECT_EQ(v->GetCsvRow(5), "T1,11,22,33,44,55\r\n");
  CVehicle bare;
  bare.m_killPercentages.reset();
  EXPECT_EQ(bare.GetCsvRow(0), "");
  std::istringstream in("T1,1,2,\r\n");
  EXPECT_FALSE(bare.ImportCsvRow(in, 0));
}

TEST(KillPercentageBuilder, RowsReadBackUnchangedAndChangedValuesLand) {
  for (int aspect = 0; aspect <= 5; ++aspect) {
    const auto source = VehicleWithTurret();
    const auto target = VehicleWithTurret();
    std::istringstream in(source->GetCsvRow(aspect));
    ASSERT_TRUE(target->ImportCsvRow(in, aspect)) << aspect;
    EXPECT_EQ(qor::testing::Store(*target), qor::testing::Store(*source)) << aspect;
  }
  // Edited in a spreadsheet: another name, no closing commas, "\n" ends.
  const auto v = VehicleWithTurret();
  // Aspect 2 is the left one, so 7 lands in m_left while m_right keeps its 20. The name in the
  // first column need not match the vehicle's.
  std::istringstream in("Renamed,7,8\n    o> Turret,9,100\nT2,1,1,\r\n");
  ASSERT_TRUE(v->ImportCsvRow(in, 2));
  EXPECT_EQ(v->m_killPercentages->GetAt(0)->m_left, 7);
  EXPECT_EQ(v->m_killPercentages->GetAt(0)->m_right, 20);
  auto* turret = dynamic_cast<CVCapTurret*>(v->m_capabilities->GetAt(0));
  EXPECT_EQ(turret->m_killTable->GetAt(1)->m_left, 100);
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "T2,1,1,\r") << "the next vehicle's row is left for it";
}

TEST(KillPercentageBuilder, DamagedRowsFailTheRead) {
  struct Case {
    const char* why;
    int aspect;
    const char* text;
  };
  // With two entries in the vehicle's table a row needs exactly two values, so both one and three
  // fail. Values must be plain numbers from 0 to 100, and an empty one is refused where an entry
  // exists.
  const Case cases[] = {
      {"a word", 0, "T1,40,x,\r\n    o> Turret,1,2,\r\n"},
      {"a value above 100", 0, "T1,101,0,\r\n    o> Turret,1,2,\r\n"},
      {"a negative value", 0, "T1,-1,0,\r\n    o> Turret,1,2,\r\n"},
      {"a short row", 0, "T1,40,\r\n    o> Turret,1,2,\r\n"},
      {"a long row", 0, "T1,40,0,5,\r\n    o> Turret,1,2,\r\n"},
      {"an empty value", 0, "T1,,0,\r\n    o> Turret,1,2,\r\n"},
      {"a value with a blank", 0, "T1, 4,0,\r\n    o> Turret,1,2,\r\n"},
      {"a missing turret row", 0, "T1,40,0,\r\nT2,1,2,\r\n"},
      {"a turret row at the end of the file", 0, "T1,40,0,\r\n"},
      {"a bad turret value", 3, "T1,40,0,\r\n    o> Turret,1,200,\r\n"},
      {"an empty stream", 1, ""},
      {"a short effects row", 5, "T1,1,2,3,4\r\n"},
      {"an effects word", 5, "T1,1,2,x,4,5\r\n"},
      {"an effect above 100", 5, "T1,1,2,3,4,500\r\n"},
      {"an aspect of no file", -1, "T1,40,0,\r\n    o> Turret,1,2,\r\n"},
  };
  for (const Case& c : cases) {
    const auto v = VehicleWithTurret();
    const auto before = qor::testing::Store(*v);
    std::istringstream in(c.text);
    EXPECT_FALSE(v->ImportCsvRow(in, c.aspect)) << c.why;
    // The label also steers the check: the three cases with "turret" in it skip the comparison, as
    // their vehicle row is well formed and the fault comes after it. Keep that word out of the
    // other labels.
    if (std::string(c.why).find("turret") == std::string::npos) {
      EXPECT_EQ(qor::testing::Store(*v), before) << c.why << ": a failed row changes nothing";
    }
  }
}

TEST(KillPercentageBuilder, TurretWithoutKillTableWritesNothingAndFailsItsRead) {
  const auto v = VehicleWithTurret();
  // Without its table the turret adds no line when writing, and the read fails even though the
  // text holds a turret row.
  dynamic_cast<CVCapTurret*>(v->m_capabilities->GetAt(0))->m_killTable.reset();
  EXPECT_EQ(v->GetCsvRow(0), "T1,40,0,\r\n");
  std::istringstream in("T1,40,0,\r\n    o> Turret,1,2,\r\n");
  EXPECT_FALSE(v->ImportCsvRow(in, 0));
}

TEST(KillPercentageBuilder, NullEntriesWriteAnEmptyColumnThatReadsBack) {
  CVehicle v;
  v.m_name = "N";
  v.m_killPercentages->Add(std::make_unique<CWeaponPercentages>(1, 2, 3, 4, 5));
  v.m_killPercentages->Add(nullptr);
  v.m_killPercentages->Add(std::make_unique<CWeaponPercentages>(6, 7, 8, 9, 10));
  // The empty column keeps the later weapons in place: 10 still belongs to the third entry.
  EXPECT_EQ(v.GetCsvRow(4), "N,5,,10,\r\n");
  std::istringstream in("N,50,,60,\r\n");
  ASSERT_TRUE(v.ImportCsvRow(in, 4));
  EXPECT_EQ(v.m_killPercentages->GetAt(2)->m_top, 60);
  EXPECT_EQ(v.m_killPercentages->GetAt(1), nullptr);
  std::istringstream filled("N,50,3,60,\r\n");
  EXPECT_FALSE(v.ImportCsvRow(filled, 4)) << "a value for a weapon without an entry";
}

}  // namespace
