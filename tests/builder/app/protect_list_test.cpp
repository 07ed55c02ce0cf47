/*
 * Tests the lists of protected names read from "protect.txt" and the refusal that rests on them
 * when a file is saved. ProtectLists::Read sorts the names into one list per ProtectKind;
 * IsProtectedSaveName then compares a file name with the list of its kind and shows an error
 * message when it refuses. The first tests look at the lists after reading, the later ones at the
 * refusals, either on lists filled by hand or on lists that went through the reader. The last one
 * runs the demo's own list through the same reader.
 */
#include "builder/app/protect_list.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/fake_app.h"
#include "tools/mapgen/demo_scenario.h"

namespace {

using qor::ProtectKind;
using qor::ProtectLists;

class ProtectFile : public ::testing::Test {
 protected:
  ProtectLists Read(const std::string& text) {
    const auto path = m_dir.path() / "protect.txt";
    qor::testing::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    ProtectLists lists;
    // A true result means that the file could be read, not that it held names: the binary file
    // further down passes here too.
    EXPECT_TRUE(lists.Read(path));
    return lists;
  }
  qor::testing::TempDir m_dir;
};

using Names = std::vector<std::string>;

// The first line ends in a carriage return and line feed, yet the entry is plain "demo_file", so
// the return must not become part of a name. The second "[Game Map Name]" adds to its list instead
// of replacing the first entry.
TEST_F(ProtectFile, EachKeyFillsItsListInFileOrder) {
  const ProtectLists lists = Read(
      "[File Name]demo_file\r\n[Scenario Name]Demo Mission\n[Game Map Name]demo\n[Elevation Map Name]demo_e\n"
      "[AI Map Name]demo_ai\n[Database Name]database1\n[Weapon Name]weapons\n[Vehicle Name]vehicles\n"
      "[Game Map Name]second\n");
  EXPECT_EQ(lists.List(ProtectKind::FileName), Names{"demo_file"});
  EXPECT_EQ(lists.List(ProtectKind::ScenarioName), Names{"Demo Mission"});
  EXPECT_EQ(lists.List(ProtectKind::GameMap), (Names{"demo", "second"}));
  EXPECT_EQ(lists.List(ProtectKind::ElevationMap), Names{"demo_e"});
  EXPECT_EQ(lists.List(ProtectKind::AIMap), Names{"demo_ai"});
  EXPECT_EQ(lists.List(ProtectKind::Database), Names{"database1"});
  EXPECT_EQ(lists.List(ProtectKind::WeaponList), Names{"weapons"});
  EXPECT_EQ(lists.List(ProtectKind::VehicleList), Names{"vehicles"});
}

TEST_F(ProtectFile, TwoKeysOnALineShareTheName) {
  // Every key found is removed before the rest is taken as the name, so a key may stand before or
  // after it. "[Database Name]x[Weapon Name]" leaves "x" for both lists.
  const ProtectLists lists = Read("[File Name][Game Map Name]alpha\n[Database Name]x[Weapon Name]\n");
  EXPECT_EQ(lists.List(ProtectKind::FileName), Names{"alpha"});
  EXPECT_EQ(lists.List(ProtectKind::GameMap), Names{"alpha"});
  EXPECT_EQ(lists.List(ProtectKind::Database), Names{"x"});
  EXPECT_EQ(lists.List(ProtectKind::WeaponList), Names{"x"});
}

TEST_F(ProtectFile, ABlankLineEndsTheList) {
  // The reading stops at the blank line, so "beta" must not appear although its own line is well
  // formed.
  const ProtectLists lists = Read("[Game Map Name]alpha\n\n[Game Map Name]beta\n");
  EXPECT_EQ(lists.List(ProtectKind::GameMap), Names{"alpha"});
}

TEST_F(ProtectFile, AKeyAloneAddsAnEmptyNameAndEndsTheReading) {
  const ProtectLists lists = Read("[Game Map Name]alpha\n[Database Name]\n[Game Map Name]beta\n");
  EXPECT_EQ(lists.List(ProtectKind::GameMap), Names{"alpha"});
  // This is one entry holding an empty string, not an empty list. The name is stored before the
  // reading ends, and "beta" on the following line is lost.
  EXPECT_EQ(lists.List(ProtectKind::Database), Names{""});
}

TEST_F(ProtectFile, AMissingFileLeavesTheListsEmpty) {
  ProtectLists lists;
  EXPECT_FALSE(lists.Read(m_dir.path() / "protect.txt"));
  // A directory in place of the file counts as a failed reading too.
  EXPECT_FALSE(lists.Read(m_dir.path()));
  for (int k = 0; k < qor::kProtectKindCount; ++k)
    EXPECT_TRUE(lists.List(static_cast<ProtectKind>(k)).empty());
}

TEST_F(ProtectFile, DamagedFilesNeverCrash) {
  std::string binary(8192, '\0');
  // The odd step 131 puts every byte value into each run of 256 bytes, so the reader meets zeros,
  // line ends and high bytes in a pattern that repeats exactly from run to run.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 + 7);
  Read(binary);
  // Carriage returns alone do not end lines; no final line end.
  const ProtectLists lists = Read("[Game Map Name]alpha\r[Game Map Name]beta");
  // The whole text is one line, so the key standing twice gives a single entry, joined from both
  // names once the keys and the carriage return are removed.
  EXPECT_EQ(lists.List(ProtectKind::GameMap), Names{"alphabeta"});
}

// The six save-side tests over mode, kind and letter case.
TEST(ProtectedSaveNames, RefusedOnlyInTheVantageSuiteModeIgnoringCase) {
  qor::testing::FakeApp app;
  ProtectLists lists;
  // The entries carry no extension. The check adds the one that belongs to the kind, so "demo"
  // stands for "demo.gmp" here and for "demo.emp" in the next list.
  lists.List(ProtectKind::GameMap) = {"demo"};
  lists.List(ProtectKind::ElevationMap) = {"demo"};
  lists.List(ProtectKind::AIMap) = {"demo"};
  lists.List(ProtectKind::Database) = {"database1"};
  lists.List(ProtectKind::WeaponList) = {"weapons"};
  lists.List(ProtectKind::VehicleList) = {"vehicles"};
  lists.List(ProtectKind::FileName) = {"demo"};
  struct Case {
    bool vantage;
    ProtectKind kind;
    const char* name;
    const char* refusal;  // null: accepted
  };
  // A refusal needs the Vantage Suite mode, the right extension and the whole name, in any letter
  // case. So "demo.emp" passes as a game map, as does "demo2.gmp", and "vehicles" passes because
  // its extension is missing.
  const Case cases[] = {
      {true, ProtectKind::GameMap, "demo.gmp", "Game Map file name"},
      {true, ProtectKind::GameMap, "DEMO.GMP", "Game Map file name"},
      {false, ProtectKind::GameMap, "demo.gmp", nullptr},
      {true, ProtectKind::GameMap, "demo.emp", nullptr},
      {true, ProtectKind::GameMap, "demo2.gmp", nullptr},
      {true, ProtectKind::ElevationMap, "Demo.Emp", "Elevation Map file name"},
      {false, ProtectKind::ElevationMap, "demo.emp", nullptr},
      {true, ProtectKind::AIMap, "demo.aim", "AI Terrain Map file name"},
      {true, ProtectKind::Database, "DataBase1.dbs", "Database name"},
      {false, ProtectKind::Database, "database1.dbs", nullptr},
      {true, ProtectKind::WeaponList, "weapons.WEP", "Weapon List name"},
      {true, ProtectKind::VehicleList, "vehicles.veh", "Vehicle List name"},
      {true, ProtectKind::VehicleList, "vehicles", nullptr},
      // The scenario lists belong to the wizard, not to the savers.
      {true, ProtectKind::FileName, "demo", nullptr},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because the checks below count exactly one message for a refusal and
    // none for an accepted name.
    app.messages.clear();
    const bool refused = qor::IsProtectedSaveName(lists, c.vantage, c.kind, c.name);
    EXPECT_EQ(refused, c.refusal != nullptr) << c.name;
    if (c.refusal == nullptr) {
      EXPECT_TRUE(app.messages.empty()) << c.name;
      // An accepted name has no message, so the loop must go on before messages[0] is touched.
      continue;
    }
    ASSERT_EQ(app.messages.size(), 1u) << c.name;
    EXPECT_EQ(app.messages[0].caption, "Error");
    EXPECT_EQ(app.messages[0].icon, qor::MsgIcon::Error);
    // The message quotes the name as the caller typed it: "DEMO.GMP" stays in capitals although it
    // matched the entry "demo".
    EXPECT_EQ(app.messages[0].text, "The file name, \"" + std::string(c.name) + "\", is a protected " +
                                        c.refusal +
                                        ".\r\nIt is reserved for use by Brannock Company.  Please choose "
                                        "another name.");
  }
}

// Entries as "protect.txt" gives them: a blank kept from the line, a name
// under two keys, an empty list.
TEST_F(ProtectFile, EntriesAreTakenAsTheLinesGiveThem) {
  qor::testing::FakeApp app;
  // The blank after the bracket is kept, so the entry is " blank" and refuses " blank.gmp" but not
  // "blank.gmp". The second line puts "armor" into two lists, each of which refuses it only with
  // its own extension.
  const ProtectLists lists = Read("[Game Map Name] blank\n[Game Map Name][Elevation Map Name]armor\n");
  struct Case {
    ProtectKind kind;
    const char* name;
    const char* refusal;
  };
  const Case cases[] = {
      {ProtectKind::GameMap, "blank.gmp", nullptr},
      {ProtectKind::GameMap, " blank.gmp", "Game Map file name"},
      {ProtectKind::GameMap, "Armor.GMP", "Game Map file name"},
      {ProtectKind::ElevationMap, "armor.emp", "Elevation Map file name"},
      {ProtectKind::GameMap, "armor.emp", nullptr},
      {ProtectKind::GameMap, "armor", nullptr},
      {ProtectKind::AIMap, "armor.aim", nullptr},  // an empty list refuses nothing
  };
  for (const Case& c : cases) {
    app.messages.clear();
    EXPECT_EQ(qor::IsProtectedSaveName(lists, true, c.kind, c.name), c.refusal != nullptr) << c.name;
    if (c.refusal == nullptr) continue;
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].text,
              "The file name, \"" + std::string(c.name) + "\", is a protected " + c.refusal +
                  ".\r\nIt is reserved for use by Brannock Company.  Please choose another name.");
  }
}

}  // namespace

namespace {

// The demo's "protect.txt" keeps every shipped name of the demo from the
// Vantage Suite's savers, and its scenario names from the wizard.
TEST_F(ProtectFile, TheDemosListProtectsWhatShips) {
  // The text comes from the demo generator with its default options, so a change of the names
  // there has to keep the list in step with the files below.
  const ProtectLists lists = Read(qor::mapgen::DemoProtectListText(qor::mapgen::DemoOptions{}));
  EXPECT_EQ(lists.List(ProtectKind::FileName), Names{"Demo"});
  EXPECT_EQ(lists.List(ProtectKind::ScenarioName), Names{"Hold the Iron Ridge"});
  const struct {
    ProtectKind kind;
    const char* file;
  } shipped[] = {{ProtectKind::GameMap, "Demo.gmp"},       {ProtectKind::ElevationMap, "Demo.emp"},
                 {ProtectKind::AIMap, "Demo.aim"},         {ProtectKind::Database, "Demo.dbs"},
                 {ProtectKind::Database, "database1.dbs"}, {ProtectKind::WeaponList, "Demo.wep"},
                 {ProtectKind::VehicleList, "Demo.veh"}};
  // Matches takes the full file name with its extension and needs no mode, unlike
  // IsProtectedSaveName. The database kind is asked twice because the list must hold both of its
  // names.
  for (const auto& s : shipped) EXPECT_TRUE(lists.Matches(s.kind, s.file)) << s.file;
}

}  // namespace
