/*
 * Pins the stored form of a unit array and exercises the passes that work on the whole array.
 * Scalars, Describe and UnitFile give one and the same unit as a list of values, as object fields
 * and as bytes, so a change to one has to be made in the others too. The UnitFile tests compare
 * bytes and damage them in memory. The UnitFiles tests go through a fixture with a small database
 * and a fake application, write real files into its data folder and check loading, rebuilding,
 * task organisation, counting and resetting.
 */
#include "model/units/unit_array.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "model/forces/task_org_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_turret.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::ArchiveError;
using qor::testing::LoadRecord;
using qor::testing::PutClass;
using qor::testing::PutF32;
using qor::testing::PutI32;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// One stored scalar of a unit: a 16-bit word, a 32-bit integer, a float or a
// string.
struct Word {
  // Wider than the 16 bits that are stored, so that negative values can be written plainly.
  // UnitFile narrows it: -99 goes out as 0xFF9D.
  int v;
};
// A type of its own, because the variant's alternative decides how many bytes UnitFile writes.
// 70000 would lose its upper half as a Word.
struct Long {
  int32_t v;
};
using Scalar = std::variant<Word, Long, float, std::string>;

// The 45 stored scalars of a unit with the values the tests give it, in
// stored order.
std::vector<Scalar> Scalars() {
  // The position and the type of an entry both matter: changing a Word to a Long would shift the
  // bytes of everything after it. Entry 5 is 70000 cut to 16 bits, 70000 - 65536 = 4464, while
  // entry 3 keeps the full 70000.
  return {
      1.5f,    Word{1},    Word{0},    Long{70000}, std::string("A1"), Word{4464},
      Word{0}, Word{2},    Word{1},    Word{9},     Word{0},           Word{25},
      Word{1}, Word{600},  Word{6000}, Word{0},     Word{300},         Word{1},
      Word{0}, 4.0f,       Word{1},    Word{0},     Word{0},           Word{-99},
      Word{0}, Word{1},    Word{1},    100.5f,      200.25f,           Word{1},
      Word{1}, 0.5f,       -99.0f,     Word{1},     Word{0},           Word{0},
      Word{0}, -99.0f,     -99.0f,     -99.0f,      Word{0},           Word{-99},
      Word{1}, Long{3600}, 0.25f,
  };
}

// Indices of some scalars in that list.
constexpr size_t kMountPending = 2, kCarrierUnit = 3, kDefilade = 6, kCarrierArray = 7, kCarrierSide = 8;
// These are bare positions counted from zero, so an entry inserted into Scalars moves them without
// any compile error. Position 33 holds the 1 that Describe puts in m_lockedCantMoveAtSetup.
constexpr size_t kLockSetup = 33, kLockNoInput = 34;

// The unit those scalars describe.
void Describe(CUnit& u) {
  // Fields not set here keep what the CUnit constructor gives them, so the comparison of stored
  // bytes pins those defaults as well, such as the -99 read back from m_holeIndex.
  u.m_speed = 1.5f;
  u.m_sprint = 1;
  u.m_carrierUnit = 70000;
  u.m_name = "A1";
  u.m_timeToMove = 70000;  // keeps its low 16 bits: 4464
  u.m_carrierArray = 2;
  u.m_carrierSide = 1;
  u.m_defiladeCountdown = 9;
  u.m_suppression = 25;
  u.m_fieldOfFireSet = 1;
  u.m_sectorRight = 600;
  u.m_sectorLeft = 6000;
  u.m_maxEngageRange = 300;
  u.m_maxEngageRangeSet = 1;
  u.m_marchSpeed = 4.0f;
  u.m_bypassObstacles = 1;
  u.m_side = 1;
  u.m_vehicleIndex = 1;
  u.m_x = 100.5f;
  u.m_y = 200.25f;
  u.m_holdFire = 1;
  u.m_stopped = 1;
  u.m_heading = 0.5f;
  u.m_lockedCantMoveAtSetup = 1;
  u.m_mopp4 = 1;
  u.m_reservedSpan = CTimeSpan(3600);
  u.m_moppDegradation = 0.25f;
}

// A ".unt" of one unit with empty owned lists and the given scalars.
std::vector<uint8_t> UnitFile(const std::vector<Scalar>& scalars, uint16_t arrayValue = 0x9C40) {
  // The order is the format: unit count, class tag, six list counts, the scalars, two file names,
  // the array's name and two closing words. DamagedFilesFailCleanly patches bytes at fixed offsets
  // into this, so a change at the front moves its targets.
  std::vector<uint8_t> b;
  PutU16(b, 1);
  PutClass(b, "CUnit");
  for (int list = 0; list < 6; ++list) PutU16(b, 0);
  for (const Scalar& s : scalars) {
    // get_if gives null unless the variant holds that alternative, so just one of these four lines
    // writes for each scalar.
    if (auto* w = std::get_if<Word>(&s)) PutU16(b, static_cast<uint16_t>(w->v));
    if (auto* l = std::get_if<Long>(&s)) PutI32(b, l->v);
    if (auto* f = std::get_if<float>(&s)) PutF32(b, *f);
    if (auto* t = std::get_if<std::string>(&s)) PutStr(b, *t);
  }
  PutStr(b, "stored.unt");
  PutStr(b, "aux");
  PutStr(b, "Plan A");
  // The default 0x9C40 is 40000, the value StoredLayout puts in m_arrayValue.
  PutU16(b, arrayValue);
  PutU16(b, 7);
  return b;
}

// The store is checked against bytes built by hand and the load then reads those same bytes, so a
// matching mistake in writer and reader cannot cancel out.
TEST(UnitFile, StoredLayout) {
  CUnitArray array;
  auto unit = std::make_unique<CUnit>();
  Describe(*unit);
  array.Add(std::move(unit));
  array.m_fileName = "stored.unt";
  array.m_auxName = "aux";
  array.m_arrayName = "Plan A";
  array.m_arrayValue = 40000;
  array.m_auxValue = 7;
  EXPECT_EQ(StoreRecord(array), UnitFile(Scalars()));

  CUnitArray read;
  LoadRecord(read, UnitFile(Scalars()));
  // Must be fatal: GetUnit gives null for an index outside the array, and the next line
  // dereferences its result.
  ASSERT_EQ(read.GetSize(), 1);
  const CUnit& u = *read.GetUnit(0);
  EXPECT_EQ(u.m_timeToMove, 4464);
  EXPECT_EQ(u.m_carrierUnit, 70000) << "the carrier's unit index is stored in 32 bits";
  EXPECT_EQ(u.m_name, "A1");
  EXPECT_EQ(u.m_sectorLeft, 6000);
  EXPECT_EQ(u.m_holeIndex, -99);
  EXPECT_EQ(u.m_reservedSpan.GetTotalSeconds(), 3600);
  // The word is read back signed: 40000 - 65536 = -25536. Both numbers have the same 16 bits,
  // which is why storing again below gives identical bytes.
  EXPECT_EQ(read.m_arrayValue, -25536);
  EXPECT_EQ(read.m_auxValue, 7);
  EXPECT_EQ(read.m_arrayName, "Plan A");
  EXPECT_EQ(StoreRecord(read), UnitFile(Scalars()));
  EXPECT_EQ(read.GetUnit(1), nullptr);
  EXPECT_EQ(read.GetUnit(-1), nullptr);
}

// Loading corrects some stored words instead of copying them. Each case swaps a few scalars in an
// otherwise good file and checks what the unit holds afterwards.
TEST(UnitFile, StoredWordsThatReadBackOtherwise) {
  struct Case {
    const char* what;
    // Pairs of a position in Scalars and its replacement. The replacement needs the type of the
    // entry it replaces, or the reader loses its place in the bytes that follow.
    std::vector<std::pair<size_t, Scalar>> words;
    void (*check)(const CUnit&);
  };
  const Case cases[] = {
      {"no carrier written as unit 0 of side 0",
       {{kCarrierUnit, Long{0}},
        {kCarrierArray, Word{-99}},
        {kCarrierSide, Word{0}},
        {kMountPending, Word{1}}},
       [](const CUnit& u) {
         // The array word is -99 while unit and side are 0, and all three come back as -99. The
         // next case has the same unit and side with array 0, and there the reference survives.
         EXPECT_EQ(u.m_carrierUnit, -99);
         EXPECT_EQ(u.m_carrierArray, -99);
         EXPECT_EQ(u.m_carrierSide, -99);
         // Stored as 1, but a pending mount is dropped together with the carrier.
         EXPECT_EQ(u.m_mountPending, 0);
       }},
      {"a carrier on array 0 stays",
       {{kCarrierUnit, Long{0}}, {kCarrierArray, Word{0}}, {kCarrierSide, Word{0}}},
       [](const CUnit& u) { EXPECT_EQ(u.m_carrierArray, 0); }},
      {"a lock word of -1 leaves the lock clear",
       {{kLockSetup, Word{-1}}, {kLockNoInput, Word{2}}},
       [](const CUnit& u) {
         // For this word -1 counts as clear, while in the next case the same -1 sets m_defilade.
         // The two kinds of word cannot share one conversion.
         EXPECT_EQ(u.m_lockedCantMoveAtSetup, 0);
         // The stored 2 is reduced to 1.
         EXPECT_EQ(u.m_lockedNoPlayerInput, 1);
       }},
      {"a flag word of -1 sets the flag",
       {{kDefilade, Word{-1}}},
       [](const CUnit& u) { EXPECT_EQ(u.m_defilade, 1); }},
  };
  for (const Case& c : cases) {
    std::vector<Scalar> scalars = Scalars();
    // Works on a fresh copy of the list, so one case's replacements do not reach the next.
    for (const auto& [at, value] : c.words) scalars[at] = value;
    SCOPED_TRACE(c.what);
    CUnitArray read;
    LoadRecord(read, UnitFile(scalars));
    c.check(*read.GetUnit(0));
  }
}

TEST(UnitFile, DamagedFilesFailCleanly) {
  const std::vector<uint8_t> good = UnitFile(Scalars());
  // Runs from an empty file to one that is a single byte short. The full length is left out
  // because it loads.
  for (size_t n = 0; n < good.size(); ++n) {
    CUnitArray array;
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_THROW(LoadRecord(array, cut), ArchiveError) << "cut at " << n;
  }
  // Overwrites bytes in a copy of the good file without changing its length, so what fails is the
  // altered value and not a missing end.
  auto with = [&](std::initializer_list<uint8_t> head, size_t at) {
    std::vector<uint8_t> b = good;
    std::copy(head.begin(), head.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  // A well-formed record of a known class in the wrong place. The four words give the weapon a
  // body, so the class is at fault and not the length.
  std::vector<uint8_t> wrongClass;
  PutU16(wrongClass, 1);
  PutClass(wrongClass, "CUnitWeapon");
  for (int i = 0; i < 4; ++i) PutU16(wrongClass, 0);

  // Turrets nested in turrets beyond the archive's nesting limit.
  std::vector<uint8_t> deep;
  PutU16(deep, 1);
  PutClass(deep, "CUnit");
  PutU16(deep, 0);
  // Past the limit by itself, whatever the unit around the turrets adds to the depth.
  const int levels = CArchive::kMaxDepth + 4;
  PutU16(deep, 1);
  PutClass(deep, "CUCapTurret");
  for (int i = 1; i < levels; ++i) {
    PutU16(deep, 0);  // turret weapons
    PutU16(deep, 1);
    // The high bit marks a reference to a class already met, the rest is its number. Classes and
    // objects are numbered together from 1: class CUnit is 1, the unit 2, class CUCapTurret 3.
    PutU16(deep, 0x8003);  // the turret class again
  }
  std::vector<uint8_t> tail;
  for (int i = 0; i < levels; ++i) {
    PutU16(tail, 0);
    PutU16(tail, 0);
    PutU16(tail, 0);
    PutF32(tail, 0.0f);
    for (int w = 0; w < 4; ++w) PutU16(tail, 0);
    PutF32(tail, 0.0f);
  }
  // The innermost turret has no weapons and nothing nested, which ends the descent.
  PutU16(deep, 0);
  PutU16(deep, 0);
  deep.insert(deep.end(), tail.begin(), tail.end());

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ArchiveError::Kind kind;
  };
  // Offsets into the good file: the unit count is at 0, the name \"CUnit\" at 8 to 12 after the
  // tag's three words, and the first list count at 13. Writing X at 8 makes the class \"XUnit\";
  // FF 7F is the count 32767, low byte first.
  const Case cases[] = {
      {"unknown class", with({'X'}, 8), ArchiveError::Kind::UnknownClass},
      {"a weapon where a unit belongs", wrongClass, ArchiveError::Kind::WrongClass},
      {"unit count beyond the bytes", with({0xFF, 0x7F}, 0), ArchiveError::Kind::BadCount},
      {"weapon count beyond the bytes", with({0xFF, 0x7F}, 13), ArchiveError::Kind::BadCount},
      {"nesting beyond the limit", deep, ArchiveError::Kind::TooDeep},
  };
  for (const Case& c : cases) {
    CUnitArray array;
    // Caught by hand because the kind of the error has to be compared too. ADD_FAILURE is reached
    // only if the load returns normally.
    try {
      LoadRecord(array, c.bytes);
      ADD_FAILURE() << c.what;
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
    }
  }
}

class UnitFiles : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works on a database that
  // did not load.
  void SetUp() override { ASSERT_TRUE(fixture.loaded); }
  qor::testing::TwoVehicleDatabase fixture;
  // Refers to a member of fixture, so it has to stay declared after it.
  qor::testing::FakeApp& app = fixture.app;
};

// The file says its name is \"stored.unt\", yet the name it was opened under replaces that. The
// array's own name still comes from the file.
TEST_F(UnitFiles, LoaderKeepsTheNameOpened) {
  qor::testing::WriteBytes(fixture.data / "force.unt", UnitFile(Scalars()));
  CUnitArray array;
  EXPECT_EQ(LoadUnitFile(&array, "force.unt"), 1);
  EXPECT_EQ(array.m_fileName, "force.unt");
  EXPECT_EQ(array.m_arrayName, "Plan A");
  ASSERT_EQ(array.GetSize(), 1);

  // A missing file asks for another; the name picked is the one kept.
  app.AnswerFileDialogs({(fixture.data / "force.unt").string()});
  CUnitArray picked;
  EXPECT_EQ(LoadUnitFile(&picked, "missing.unt"), 1);
  // The dialog answered with a full path, of which just the last part is kept.
  EXPECT_EQ(picked.m_fileName, "force.unt");
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "unt");
  EXPECT_EQ(app.fileDialogs[0].initialName, "*.unt");

  // Cancel gives up, even after a file was picked that does not open.
  app.AnswerFileDialogs({(fixture.data / "gone.unt").string(), std::nullopt});
  // The answers are used in order: the first names a file that does not exist, so the loader asks
  // again, and the empty second answer ends it with 0.
  CUnitArray cancelled;
  EXPECT_EQ(LoadUnitFile(&cancelled, "missing.unt"), 0);
  EXPECT_TRUE(cancelled.IsEmpty());
  EXPECT_EQ(cancelled.m_arrayName, "Name");
}

TEST_F(UnitFiles, ADamagedFileIsReportedAndLeavesTheArray) {
  std::vector<uint8_t> bytes = UnitFile(Scalars());
  bytes.resize(bytes.size() / 2);
  qor::testing::WriteBytes(fixture.data / "torn.unt", bytes);
  CUnitArray array;
  array.Add(std::make_unique<CUnit>());
  EXPECT_EQ(LoadUnitFile(&array, "torn.unt"), 0);
  // The failed load neither emptied the array nor added to it. The error reaches the user as a
  // message, not the caller as an exception.
  EXPECT_EQ(array.GetSize(), 1);
  EXPECT_FALSE(app.messages.empty());
}

// A unit that does not match its vehicle is replaced by a new one. Name, side, place, sector,
// orders flags, locks and path are carried over; what depends on the vehicle is built anew.
TEST_F(UnitFiles, RebuildsUnitsThatNoLongerFit) {
  CQorDatabase& db = fixture.db;
  CUnitArray array;
  auto odd = std::make_unique<CUnit>(&db, 0);  // its vehicle has a kind no unit capability serves
  odd->m_name = "Odd";
  odd->m_side = 1;
  odd->m_x = 30.0f;
  odd->m_y = 40.0f;
  odd->m_fieldOfFireSet = 1;
  odd->m_sectorRight = 100;
  odd->m_sectorLeft = 6300;
  odd->m_maxEngageRange = 250;
  odd->m_maxEngageRangeSet = odd->m_hideOnContact = odd->m_bypassObstacles = odd->m_engageOnContact = 1;
  odd->m_holdFire = 1;
  odd->m_stopped = 0;
  odd->m_lockedNoPlayerInput = odd->m_lockedInvisible = 1;
  // Suppression, carrier and time to move get values a new unit does not have, so the checks below
  // can tell a fresh value from a copied one: 0 instead of 60, -99 instead of 4, 7 instead of 0.
  odd->m_suppression = 60;
  odd->m_carrierUnit = 4;
  odd->m_carrierArray = odd->m_carrierSide = 1;
  odd->m_timeToMove = 0;
  odd->m_path->Add(std::make_unique<CNode>(50.0f, 60.0f, nullptr));
  // Taken now, because the unit is about to be handed over and then replaced.
  const std::vector<uint8_t> path = StoreRecord(*odd->m_path);
  // Good for comparing addresses only. The unit behind it is gone after the rebuild.
  const CUnit* before = odd.get();
  array.Add(std::move(odd));
  array.Add(std::make_unique<CUnit>(&db, 1));
  const CUnit* team = array.GetUnit(1);

  std::string report = "Heading\r\n";
  EXPECT_TRUE(array.RebuildInvalidUnits(0, &db, &report));
  EXPECT_EQ(
      report,
      "Heading\r\nThe unit, Odd, was erased and rebuilt because the Unit and Vehicle Capability Arrays are "
      "not correctly aligned.\r\n");
  const CUnit& rebuilt = *array.GetUnit(0);
  EXPECT_NE(&rebuilt, before);
  EXPECT_EQ(array.GetUnit(1), team);
  EXPECT_EQ(rebuilt.m_name, "Odd");
  EXPECT_EQ(rebuilt.m_side, 1);
  EXPECT_EQ(rebuilt.m_x, 30.0f);
  EXPECT_EQ(rebuilt.m_y, 40.0f);
  EXPECT_EQ(rebuilt.m_sectorLeft, 6300);
  EXPECT_EQ(rebuilt.m_sectorRight, 100);
  EXPECT_EQ(rebuilt.m_maxEngageRange, 250);
  // Six flags were set to 1, so losing a single one makes the sum 5.
  EXPECT_EQ(rebuilt.m_maxEngageRangeSet + rebuilt.m_hideOnContact + rebuilt.m_bypassObstacles +
                rebuilt.m_engageOnContact + rebuilt.m_holdFire + rebuilt.m_fieldOfFireSet,
            6);
  EXPECT_EQ(rebuilt.m_stopped, 0);
  EXPECT_EQ(rebuilt.m_lockedNoPlayerInput, 1);
  EXPECT_EQ(rebuilt.m_lockedInvisible, 1);
  EXPECT_EQ(rebuilt.m_vehicleIndex, 0);
  EXPECT_EQ(StoreRecord(*rebuilt.m_path), path);
  // What the vehicle gives starts afresh.
  EXPECT_EQ(rebuilt.m_suppression, 0);
  EXPECT_EQ(rebuilt.m_carrierUnit, -99);
  EXPECT_EQ(rebuilt.m_timeToMove, 7);
  // It faces along the path it took over.
  EXPECT_NE(rebuilt.m_heading, 0.0f);
  EXPECT_FLOAT_EQ(rebuilt.m_heading, rebuilt.m_path->GetFirstLegHeading());

  CUnitArray fitting;
  fitting.Add(std::make_unique<CUnit>(&db, 1));
  std::string untouched = "Heading\r\n";
  EXPECT_FALSE(fitting.RebuildInvalidUnits(0, &db, &untouched));
  EXPECT_EQ(untouched, "Heading\r\n");
}

TEST_F(UnitFiles, AUnitWithoutAVehicleToBuildFromIsKept) {
  CQorDatabase empty;
  CUnitArray array;
  array.Add(std::make_unique<CUnit>());
  array.GetUnit(0)->m_name = "Lost";
  const CUnit* before = array.GetUnit(0);
  std::string report;
  // True here although nothing was rebuilt: the result says that a unit did not fit, and the
  // report says what became of it.
  EXPECT_TRUE(array.RebuildInvalidUnits(0, &empty, &report));
  EXPECT_EQ(report, "The unit, Lost, was not rebuilt because DATABASE NOT COMPLETE.\r\n");
  EXPECT_EQ(array.GetUnit(0), before);
}

TEST_F(UnitFiles, TaskOrganisationFromARectangle) {
  CQorDatabase& db = fixture.db;
  CUnitArray array;
  // The first three lie on the diagonal, the two outer ones exactly on corners. The fourth is
  // inside but gets destroyed, and the fifth is outside by 1 in x.
  const float places[][2] = {{10, 10}, {20, 20}, {30, 30}, {20, 25}, {31, 20}};
  for (const auto& p : places) {
    auto u = std::make_unique<CUnit>(&db, 0);
    u->m_x = p[0];
    u->m_y = p[1];
    array.Add(std::move(u));
  }
  array.GetUnit(3)->m_destroyed = 1;
  // Corners in either order, bounds included; the destroyed unit is left out.
  auto list = array.BuildTaskOrgInRect(30, 30, 10, 10, 1, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_side, 1);
  ASSERT_EQ(list->GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list->GetAt(i)->m_unitIndex, i);
    EXPECT_EQ(list->GetAt(i)->m_unitArrayIndex, 2);
  }
  // The smaller rectangle shuts out 10 and 30, which leaves the unit at (20, 20).
  EXPECT_EQ(array.BuildTaskOrgInRect(11, 11, 29, 29, 0, 0)->GetSize(), 1);
}

TEST_F(UnitFiles, ListPasses) {
  CQorDatabase& db = fixture.db;
  CUnitArray array;
  // The array under test gets vehicle numbers 5 and -1 as well, which lie outside the two counters
  // below. Those units count in the totals but must not touch perVehicle.
  for (int v : {0, 1, 1, 5}) array.Add(std::make_unique<CUnit>(&db, v));
  array.Add(std::make_unique<CUnit>(&db, -1));
  array.GetUnit(2)->m_destroyed = 1;
  // The totals are added to what is already there, not set: four live units turn 0 into 4 and 10
  // into 14.
  int a = 0, b = 10;
  int perVehicle[2] = {0, 0};
  array.CountLiveUnits(&a, &b, perVehicle, 2);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 14);
  EXPECT_EQ(perVehicle[0], 1);
  EXPECT_EQ(perVehicle[1], 1);

  array.SetSideAll(2);
  array.ResetAllForGame(&db, nullptr);
  for (const auto& u : array) {
    EXPECT_EQ(u->m_side, 2);
    EXPECT_NE(u->m_path->GetAt(0)->Orders().FirstStartTime(), nullptr);
  }
  // The reset gives the path a start time but does not bring a destroyed unit back.
  EXPECT_EQ(array.GetUnit(2)->m_destroyed, 1);
}

}  // namespace
