// The kill-percentage exchange files: names, layout, a round trip, and
// damaged or missing files that must leave the database as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"
#include "tests/model/equipment/database_fixture.h"

namespace {

namespace fs = std::filesystem;
using qor::MsgResult;

// Binary mode keeps the carriage returns, so line ends are compared as written. A file that does
// not open reads as an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file, again in binary, so an edited export keeps its line ends.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Failing when the text is absent keeps a damage case from passing on an undamaged file. ASSERT
// leaves only this function, and the calling test runs on with the failure recorded.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

class KillExchange : public qor::testing::LoadedDatabase {
 protected:
  // The path of one export file, for example "us_army_front.csv" in the Savegame folder.
  fs::path File(const std::string& aspect) const {
    return base / "Savegame" / ("us_army_" + aspect + ".csv");
  }
};

TEST(KillFileNames, BaseIsTheOwnNameInLowerCaseWithoutDbs) {
  // Any folder is dropped, case is folded and the ending is removed in either case, repeatedly if
  // need be: "a.dbs.dbs" gives "a".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"US_Army.dbs", "us_army"}, {"Mixed.DBS", "mixed"}, {"a.dbs.dbs", "a"}, {"sub/Deep.dbs", "deep"}};
  for (const auto& [name, base] : cases) {
    CQorDatabase db;
    db.m_fileName = name;
    EXPECT_EQ(db.KillFileBase(), base) << name;
  }
}

TEST_F(KillExchange, ExportWritesSixFilesTurretRowsAfterTheirVehicle) {
  ASSERT_TRUE(db.ExportKillPercentages());
  EXPECT_EQ(
      app.messages.back().text,
      "Six export files have been created in the 'Savegame'\r\nsub-directory of the Qor install directory.");
  // A row has one value for each entry of its own kill list and not for each weapon: the turret
  // writes 5 and 6 under three weapon columns. Turrets follow their vehicle, outer before nested,
  // and that order is what an import relies on.
  EXPECT_EQ(ReadText(File("front")),
            ",W0,W1,W2,\r\n"
            "T-80,0,1,2,\r\n"
            "    o> Turret,5,6,\r\n"
            "    o> Turret,\r\n"
            "BMP,10,11,12,\r\n")
      << "the nested turret has an empty kill list of its own";
  // Effects belong to vehicles alone, so turrets have no rows here, and these lines end without
  // the comma that closes the other files' lines.
  EXPECT_EQ(ReadText(File("if_effects")),
            ",PGM,DPICM,HE,Nuclear,Chemical\r\n"
            "T-80,0,0,0,0,0\r\n"
            "BMP,1,2,3,4,5\r\n");
  for (const char* aspect : {"rear", "left", "right", "top"}) EXPECT_TRUE(fs::exists(File(aspect))) << aspect;
}

TEST_F(KillExchange, ExportThenImportLeavesEveryValueIncludingEmptyEntries) {
  // A missing entry goes out as an empty field and comes back as one.
  auto gapped = std::make_unique<CKillPercentageArray>();
  gapped->Add(std::make_unique<CWeaponPercentages>(10, 20, 30, 40, 50));
  gapped->Add(nullptr);
  gapped->Add(std::make_unique<CWeaponPercentages>(12, 22, 32, 42, 52));
  db.GetVehicleList()->GetAt(1)->m_killPercentages = std::move(gapped);
  const auto before = ListBytes();
  ASSERT_TRUE(db.ExportKillPercentages());
  EXPECT_NE(ReadText(File("rear")).find("BMP,20,,22,"), std::string::npos) << ReadText(File("rear"));
  ASSERT_TRUE(db.ImportKillPercentages());
  EXPECT_EQ(app.messages.back().text,
            "Six export files have been imported to the\r\ndatabase.New pK's have been applied.");
  // Comparing the serialized lists covers every value of every vehicle, not only the row that was
  // changed.
  EXPECT_EQ(ListBytes(), before);
}

TEST_F(KillExchange, ImportAppliesEditedValuesByPosition) {
  ASSERT_TRUE(db.ExportKillPercentages());
  std::string top = ReadText(File("top"));
  // Only the row's place counts: this is still the row of the second vehicle, whatever name it
  // carries.
  ReplaceFirst(top, "BMP,50,51,52,", "Renamed,7,8,9,");
  WriteText(File("top"), top);
  std::string effects = ReadText(File("if_effects"));
  // 100 and 0 are the ends of the accepted range. The damage cases below show 101 and -1 refused.
  ReplaceFirst(effects, "BMP,1,2,3,4,5", "BMP,100,0,3,4,5");
  WriteText(File("if_effects"), effects);
  ASSERT_TRUE(db.ImportKillPercentages());
  const CVehicle* bmp = db.GetVehicleList()->GetAt(1);
  EXPECT_EQ(bmp->m_name, "BMP") << "names are not compared";
  CWeaponPercentages entry;
  ASSERT_TRUE(bmp->m_killPercentages->GetValues(2, entry));
  // Aspect 4 is the top and aspect 0 the front. The last of 7, 8, 9 belongs to weapon 2.
  EXPECT_EQ(*entry.AspectValue(4), 9);
  EXPECT_EQ(*entry.AspectValue(0), 12) << "other aspects keep their values";
  EXPECT_EQ(bmp->m_pgmEffect, 100);
  EXPECT_EQ(bmp->m_dpicmEffect, 0);
}

TEST_F(KillExchange, DamagedFilesFailWithFileAndLineAndChangeNothing) {
  // A case damages one file by editing its text, and gives the line the message must name.
  struct Case {
    const char* name;
    const char* aspect;
    std::function<void(std::string&)> damage;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"a word", "front", [](std::string& t) { ReplaceFirst(t, "BMP,10,", "BMP,ten,"); }, "line 5"},
      {"101", "rear", [](std::string& t) { ReplaceFirst(t, "BMP,20,", "BMP,101,"); }, "line 5"},
      {"a short row", "left", [](std::string& t) { ReplaceFirst(t, "BMP,40,41,42,", "BMP,40,41,"); },
       "line 5"},
      {"a missing turret row", "right", [](std::string& t) { ReplaceFirst(t, "    o> Turret,5,6,\r\n", ""); },
       "line 3"},
      {"an extra column", "top", [](std::string& t) { ReplaceFirst(t, "BMP,50,51,52,", "BMP,50,51,52,53,"); },
       "line 5"},
      {"an extra effects column", "if_effects",
       [](std::string& t) { ReplaceFirst(t, "BMP,1,2,3,4,5", "BMP,1,2,3,4,5,6"); }, "line 3"},
      {"a row left over", "front", [](std::string& t) { t += "T-72,1,2,3,\r\n"; }, "line 6"},
      {"a negative value", "front", [](std::string& t) { ReplaceFirst(t, "T-80,0,", "T-80,-1,"); }, "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.messages.clear();
    // Exporting again in each round replaces the file damaged in the round before, so one fault is
    // present at a time.
    ASSERT_TRUE(db.ExportKillPercentages());
    std::string text = ReadText(File(c.aspect));
    c.damage(text);
    WriteText(File(c.aspect), text);
    const auto before = ListBytes();
    CVehicleArray* vehicles = db.GetVehicleList();
    EXPECT_FALSE(db.ImportKillPercentages());
    // The pointer is compared as well as the bytes, since other code may hold on to the list.
    EXPECT_EQ(db.GetVehicleList(), vehicles) << "the list was not replaced";
    EXPECT_EQ(ListBytes(), before);
    // The last message is the import's. The export before it left one of its own.
    const std::string& shown = app.messages.back().text;
    EXPECT_NE(shown.find("us_army_" + std::string(c.aspect) + ".csv"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.line), std::string::npos) << shown;
  }
}

TEST_F(KillExchange, AMissingFileIsNamedAfterTheFilesBeforeItWereRead) {
  ASSERT_TRUE(db.ExportKillPercentages());
  std::string front = ReadText(File("front"));
  // A valid edit in the first file. Had it been applied while reading, the missing second file
  // would leave the database half changed, so values may only be applied once all files have been
  // read.
  ReplaceFirst(front, "BMP,10,", "BMP,99,");
  WriteText(File("front"), front);
  fs::remove(File("rear"));
  const auto before = ListBytes();
  EXPECT_FALSE(db.ImportKillPercentages());
  EXPECT_EQ(app.messages.back().text, "Could not open the file us_army_rear.csv.");
  EXPECT_EQ(app.messages.back().caption, "Error");
  EXPECT_EQ(ListBytes(), before);
}

TEST_F(KillExchange, ANameWithACommaIsRefusedAtExport) {
  // A comma inside a name would split it into two fields. Names are checked before any file is
  // created, which the missing front file confirms.
  db.GetWeaponList()->GetAt(1)->m_name = "HEAT,M1";
  EXPECT_FALSE(db.ExportKillPercentages());
  EXPECT_NE(app.messages.back().text.find("HEAT,M1"), std::string::npos);
  EXPECT_FALSE(fs::exists(File("front")));
  // The weapon name is restored so that the second export gets past it and meets the vehicle's
  // name.
  db.GetWeaponList()->GetAt(1)->m_name = "W1";
  db.GetVehicleList()->GetAt(1)->m_name = "BMP,2";
  EXPECT_FALSE(db.ExportKillPercentages());
  EXPECT_NE(app.messages.back().text.find("BMP,2"), std::string::npos);
  EXPECT_FALSE(fs::exists(File("front")));
}

TEST_F(KillExchange, AnUnsetNameIsAskedForAndCancelEndsTheCommand) {
  // The pattern stands for a database that has not been named yet.
  db.m_fileName = "*.dbs";
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_FALSE(db.ExportKillPercentages());
  EXPECT_EQ(db.m_fileName, "*.dbs");
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.front().caption, "Question");
  EXPECT_TRUE(fs::is_empty(base / "Savegame"));
  // A chosen name names the files; nothing is saved.
  app.AnswerFileDialogs({(data / "Mixed.DBS").string()});
  ASSERT_TRUE(db.ExportKillPercentages());
  // Only the bare name is kept from the chosen path, and its lower-case base names the files.
  EXPECT_EQ(db.m_fileName, "Mixed.DBS");
  EXPECT_TRUE(fs::exists(base / "Savegame" / "mixed_front.csv"));
  EXPECT_FALSE(fs::exists(data / "Mixed.DBS"));
}

TEST_F(KillExchange, AMissingSaveFolderIsMade) {
  // The whole folder goes, so the export has to create it before it can open its first file.
  fs::remove_all(base / "Savegame");
  ASSERT_TRUE(db.ExportKillPercentages());
  EXPECT_TRUE(fs::exists(File("if_effects")));
}

}  // namespace
