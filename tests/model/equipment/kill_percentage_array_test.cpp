/*
 * Checks a table of kill percentages whose entry i belongs to weapon i of a weapon list: look-ups
 * by aspect, storage, trimming to the weapon count and the HTML page built from it. Null entries
 * are legal: they survive storage, count as 0 in look-ups and get no row in the page. A loaded
 * table is read both by value and through entry pointers, and a change made through a pointer must
 * show in both. The page needs a template in the data folder, without which a fixed notice is
 * returned.
 */
#include "model/equipment/kill_percentage_array.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/testing/fake_app.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/weapon_array.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::KillAspect;
using qor::testing::Bytes;
using qor::testing::FakeApp;
using qor::testing::Load;
using qor::testing::Store;

// Takes ownership of the raw pointers. They are raw because elements of an initializer list are
// const, so a unique_ptr could not be moved out; a nullptr stays in the table as a null entry.
CKillPercentageArray Table(std::initializer_list<CWeaponPercentages*> entries) {
  CKillPercentageArray table;
  for (CWeaponPercentages* e : entries) table.Add(std::unique_ptr<CWeaponPercentages>(e));
  return table;
}

CWeaponArray Weapons(std::initializer_list<const char*> names) {
  CWeaponArray list;
  for (const char* n : names) {
    auto w = std::make_unique<CWeapon>();
    w->m_name = n;
    list.Add(std::move(w));
  }
  return list;
}

TEST(KillTable, LookUpsByStoredAspectAndByAspectCode) {
  // The constructor takes front, back, right, left, top, while the aspect codes run front, right,
  // back, left from 1, so code 2 reads 30 and code 3 reads 20.
  CWeaponPercentages e(10, 20, 30, 40, 50);
  EXPECT_EQ(e.GetValue(KillAspect::Front), 10);
  EXPECT_EQ(e.GetValue(KillAspect::Back), 20);
  EXPECT_EQ(e.GetValue(KillAspect::Right), 30);
  EXPECT_EQ(e.GetValue(KillAspect::Left), 40);
  EXPECT_EQ(e.GetValue(KillAspect::Top), 50);

  CKillPercentageArray table = Table({new CWeaponPercentages(10, 20, 30, 40, 50), nullptr});
  struct Case {
    int weapon;
    int code;
    int percent;
  } cases[] = {
      {0, 1, 10},                          // front
      {0, 2, 30},                          // right
      {0, 3, 20},                          // back
      {0, 4, 40},                          // left
      {0, 0, 0},  {0, 5, 0},  {0, -1, 0},  // other codes: the top is not read by direct fire
      {1, 1, 0},                           // a null entry
      {2, 1, 0},  {-1, 1, 0},              // outside the table
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.GetKillPercentage(c.weapon, c.code), c.percent) << c.weapon << "/" << c.code;
  }
  EXPECT_EQ(table.GetEntry(1), nullptr);
  EXPECT_EQ(table.GetEntry(5), nullptr);
}

TEST(KillTable, StoresFiveSignedShortsInOrder) {
  CKillPercentageArray table = Table({new CWeaponPercentages(1, 2, 3, 4, -5), nullptr});
  std::vector<uint8_t> bytes = Store(table);
  // Count 2, new-class tag, schema 1, name length 18 and the name, then five values with the low
  // byte first, -5 being FB FF. The null entry is the bare tag 0.
  EXPECT_EQ(bytes, Bytes({2, 0, 0xFF, 0xFF, 1,    0,    18, 0, "CWeaponPercentages", 1, 0, 2, 0,
                          3, 0, 4,    0,    0xFB, 0xFF, 0,  0}));
  CKillPercentageArray back;
  Load(back, bytes);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0]->m_top, -5);
  EXPECT_EQ(back[1], nullptr);
}

// A full table: entries after the first are read in place from the buffer,
// the rest the ordinary way; both give the values and nulls stored, and a
// table cut short fails wherever the cut falls.
TEST(KillTable, LongTableReadsBackAndFailsWhenCut) {
  CKillPercentageArray table;
  for (int i = 0; i < 40; ++i) {
    // Nulls fall at 3, 10, 17 and so on to 38, and the left value alternates between the two ends
    // of the signed 16-bit range.
    if (i % 7 == 3) {
      table.Add(nullptr);
    } else {
      table.Add(std::make_unique<CWeaponPercentages>(i, -i, 300 * i, i % 2 == 0 ? -32768 : 32767, 100 - i));
    }
  }
  const std::vector<uint8_t> bytes = Store(table);
  CKillPercentageArray back;
  Load(back, bytes);
  ASSERT_EQ(back.GetSize(), 40);
  for (int i = 0; i < 40; ++i) {
    const CWeaponPercentages* e = back.GetAt(i);
    if (i % 7 == 3) {
      EXPECT_EQ(e, nullptr) << i;
      continue;
    }
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->m_front, i);
    EXPECT_EQ(e->m_back, -i);
    EXPECT_EQ(e->m_right, 300 * i);
    EXPECT_EQ(e->m_left, i % 2 == 0 ? -32768 : 32767);
    EXPECT_EQ(e->m_top, 100 - i);
  }
  EXPECT_EQ(Store(back), bytes);
  // The table takes 444 bytes: 2 for the count, 34 for the first entry with its class name, 12 for
  // each of the other 33 entries and 2 for each of the 6 nulls. The cuts drop the last byte, end
  // inside the last entry, and at 222 fall exactly after entry 18, where the next tag is missing.
  for (size_t cut : {bytes.size() - 1, bytes.size() - 6, bytes.size() / 2}) {
    CArchive in(bytes.data(), cut, "cut");
    CKillPercentageArray partial;
    EXPECT_THROW(partial.Serialize(in), qor::ArchiveError) << cut;
  }
}

// A loaded table answers by value what it answers by address, through a
// file read in several buffers (runs of entries end at each refill) and
// with nulls between the runs; once an entry is changed through its
// address, every look-up and the stored bytes show the change, and a new
// load replaces it.
TEST(KillTable, LoadedTableReadsTheSameByValueAndByAddress) {
  CKillPercentageArray table;
  const int n = 30000;  // about 360 KB
  for (int i = 0; i < n; ++i) {
    if (i % 1000 == 999) {
      table.Add(nullptr);
    } else {
      // i % 32768 equals i throughout, since i stays below 30000, so the right value tells the
      // entries apart and would reveal one read from the wrong place.
      table.Add(std::make_unique<CWeaponPercentages>(i % 101, -(i % 7), i % 32768, 5, -32768 + i % 3));
    }
  }
  const std::vector<uint8_t> bytes = Store(table);
  FakeApp app;
  const auto path = app.UseTempBase() / "table.dat";
  qor::testing::WriteBytes(path, bytes);
  CKillPercentageArray back;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  {
    // The inner scope ends the archive before fclose, so it cannot touch a closed file.
    CArchive in(f, CArchive::load, "table.dat");
    back.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
  }
  std::fclose(f);
  ASSERT_EQ(back.GetSize(), n);
  for (int i = 0; i < n; ++i) {
    CWeaponPercentages e;
    // GetValues copies an entry into e and returns false for a null one, here at 999, 1999 and so
    // on to 29999.
    ASSERT_EQ(back.GetValues(i, e), i % 1000 != 999) << i;
    if (i % 1000 == 999) continue;
    ASSERT_EQ(e.m_front, i % 101) << i;
    ASSERT_EQ(e.m_back, -(i % 7)) << i;
    ASSERT_EQ(e.m_right, i % 32768) << i;
    ASSERT_EQ(e.m_left, 5) << i;
    ASSERT_EQ(e.m_top, -32768 + i % 3) << i;
    ASSERT_EQ(back.GetKillPercentage(i, qor::kAspectCodeFront), i % 101) << i;
  }
  CWeaponPercentages none;
  EXPECT_FALSE(back.GetValues(-1, none));
  EXPECT_FALSE(back.GetValues(n, none));
  EXPECT_EQ(Store(back), bytes);

  const CKillPercentageArray& seen = back;
  ASSERT_NE(seen.GetEntry(5), nullptr);
  EXPECT_EQ(seen.GetEntry(5)->m_front, 5);
  EXPECT_EQ(seen.GetEntry(999), nullptr);
  // Writing through this pointer must reach the look-up, the const view and the stored bytes, so
  // no values kept from loading may go on answering.
  back.GetAt(5)->m_front = 77;
  EXPECT_EQ(back.GetKillPercentage(5, qor::kAspectCodeFront), 77);
  EXPECT_EQ(seen.GetEntry(5)->m_front, 77);
  EXPECT_NE(Store(back), bytes);

  // Loading into the filled table drops the changed 77; entry 5 answers 5 % 101 = 5 again.
  Load(back, bytes);
  EXPECT_EQ(back.GetKillPercentage(5, qor::kAspectCodeFront), 5);
  EXPECT_EQ(Store(back), bytes);
}

TEST(KillTable, TrimToWeaponCount) {
  std::string note = "n:";
  CKillPercentageArray table;
  for (int i = 0; i < 5; ++i) table.Add(std::make_unique<CWeaponPercentages>(i, 0, 0, 0, 0));
  EXPECT_FALSE(table.TrimToWeaponCount(nullptr, note));
  EXPECT_EQ(table.GetSize(), 5);

  CWeaponArray three = Weapons({"a", "b", "c"});
  // Entries go from the end: of the fronts 0 to 4, 0 to 2 stay. The note grows when something was
  // removed, so the second call adds no line.
  EXPECT_TRUE(table.TrimToWeaponCount(&three, note));
  ASSERT_EQ(table.GetSize(), 3);
  EXPECT_EQ(table[2]->m_front, 2);
  EXPECT_EQ(note, "n:\to Excess weapons have been removed from pK list\r\n");
  EXPECT_FALSE(table.TrimToWeaponCount(&three, note));
  EXPECT_EQ(note, "n:\to Excess weapons have been removed from pK list\r\n");
}

// The expected row for weapon Gun with 10, 0, -3, 40, 100: the linked name at 30% width, then
// front, back, right, left and top at 14% each, which makes 100%.
const std::string kRow0 =
    "<TR>\r\n<TD WIDTH=\"30%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<A HREF=\"weapon_Gun.htm\"><FONT "
    "FACE=\"Verdana\"><FONT "
    "SIZE=\"2\">Gun</FONT></FONT></A></TD>\r\n"
    "<TD WIDTH=\"14%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Verdana\"><FONT "
    "SIZE=\"2\">10</FONT></FONT></TD>\r\n"
    "<TD WIDTH=\"14%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Verdana\"><FONT "
    "SIZE=\"2\">0</FONT></FONT></TD>\r\n"
    "<TD WIDTH=\"14%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Verdana\"><FONT "
    "SIZE=\"2\">-3</FONT></FONT></TD>\r\n"
    "<TD WIDTH=\"14%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Verdana\"><FONT "
    "SIZE=\"2\">40</FONT></FONT></TD>\r\n"
    "<TD WIDTH=\"14%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Verdana\"><FONT "
    "SIZE=\"2\">100</FONT></FONT></TD>\r\n"
    "</TR>\r\n";

class KillTablePage : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    app.GetSettings().Set("[html font]", "Verdana");
  }
  // Kept out of SetUp so that NoPercentagesBlock can first see a missing template. The rows go in
  // place of *weapons*.
  void WriteTemplate() {
    qor::testing::WriteBytes(app.GetFolders().Data() / "percentKillArray.htm",
                             Bytes({"<HTML><BODY>\r\n<TABLE>*weapons*</TABLE>\r\n</BODY></HTML>"}));
  }
  std::string NoPercentages() const {
    return "<P ALIGN=CENTER>\r\n<FONT FACE=\"Verdana\"><FONT SIZE=\"2\"><B>No Direct Fire Percentages "
           "Available</B></FONT></FONT>\r\n</P>\r\n";
  }
  FakeApp app;
};

TEST_F(KillTablePage, RowOfOneEntry) {
  CWeaponPercentages e(10, 0, -3, 40, 100);
  CWeapon gun;
  gun.m_name = "Gun";
  EXPECT_EQ(e.BuildRow(gun), kRow0);
}

TEST_F(KillTablePage, RowEscapesTheWeaponName) {
  CWeaponPercentages e(1, 1, 1, 1, 1);
  CWeapon gun;
  gun.m_name = "<b>A&B *front*";
  std::string row = e.BuildRow(gun);
  // The link takes two steps: characters unfit for a file name become underscores, then the
  // ampersand is escaped. The visible text is just escaped, and its *front* has to stay as typed
  // rather than be filled with a percentage.
  EXPECT_NE(row.find("HREF=\"weapon__b_A&amp;B _front_.htm\""), std::string::npos) << row;
  EXPECT_NE(row.find(">&lt;b&gt;A&amp;B *front*</FONT>"), std::string::npos) << row;
}

TEST_F(KillTablePage, TableHoldsTheRowsOfEntriesWithAWeaponAndAValue) {
  WriteTemplate();
  CWeaponArray weapons = Weapons({"Gun", "Zero", "Null", "MG"});
  // Gun and MG get rows, MG on its top value of 1 alone. Zero has five zeros, entry 2 is null, and
  // entry 4 has no weapon to name.
  CKillPercentageArray table =
      Table({new CWeaponPercentages(10, 0, -3, 40, 100), new CWeaponPercentages(), nullptr,
             new CWeaponPercentages(0, 0, 0, 0, 1), new CWeaponPercentages(5, 5, 5, 5, 5)});  // no weapon 4
  std::string page = table.BuildTable(&weapons);
  EXPECT_EQ(page.substr(0, 9), "\r\n<TABLE>");
  EXPECT_EQ(page.substr(page.size() - 10), "</TABLE>\r\n");
  EXPECT_NE(page.find(kRow0), std::string::npos);
  EXPECT_EQ(page.find("Zero"), std::string::npos);
  EXPECT_NE(page.find(">MG</FONT>"), std::string::npos);
  EXPECT_EQ(page.find(">5</FONT>"), std::string::npos);
}

TEST_F(KillTablePage, NoPercentagesBlock) {
  CWeaponArray weapons = Weapons({"Gun"});
  CKillPercentageArray filled = Table({new CWeaponPercentages(1, 0, 0, 0, 0)});
  CKillPercentageArray zeros = Table({new CWeaponPercentages(), nullptr});
  CKillPercentageArray empty;
  // No template yet.
  EXPECT_EQ(filled.BuildTable(&weapons), NoPercentages());
  WriteTemplate();
  // The cast picks between the two BuildTable overloads; a bare nullptr would fit both.
  EXPECT_EQ(filled.BuildTable(static_cast<const CWeaponArray*>(nullptr)), NoPercentages());
  EXPECT_EQ(empty.BuildTable(&weapons), NoPercentages());
  EXPECT_EQ(zeros.BuildTable(&weapons), NoPercentages());
  EXPECT_NE(filled.BuildTable(&weapons), NoPercentages());
}

TEST_F(KillTablePage, TableOfTheDatabasesWeaponList) {
  WriteTemplate();
  CKillPercentageArray table = Table({new CWeaponPercentages(10, 0, -3, 40, 100)});
  CQorDatabase database;
  EXPECT_EQ(table.BuildTable(static_cast<const CQorDatabase*>(nullptr)), NoPercentages());
  EXPECT_EQ(table.BuildTable(&database), NoPercentages());  // no weapon list loaded

  CWeaponArray weapons = Weapons({"Gun"});
  // The list reaches the database through a real file, since LoadWeaponList takes a file name and
  // finds it in the data folder.
  qor::testing::WriteBytes(app.GetFolders().Data() / "gun.wep", Store(weapons));
  ASSERT_TRUE(database.LoadWeaponList("gun.wep"));
  EXPECT_NE(table.BuildTable(&database).find(kRow0), std::string::npos);
}

}  // namespace
