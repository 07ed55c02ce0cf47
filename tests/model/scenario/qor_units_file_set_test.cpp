// The builder's units file set: naming, saving in order, the unit list read
// back byte for byte, damaged unit lists, defaults and the checks across
// sides.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "model/forces/hierarchy_company.h"
#include "model/orders/ai_order.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/scenario/units_fixtures.h"

namespace {

namespace fs = std::filesystem;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::ReadBytes;
using qor::testing::WriteBytes;

// Records the names SaveDataFile writes, in order, while it lives.
class WriteRecorder {
 public:
  // The observer captures this object's address, so the recorder must stay where it was built for
  // as long as it is installed.
  WriteRecorder() {
    qor::SetDataFileWriteObserver([this](const std::string& name) { written.push_back(name); });
  }
  // Removes the observer so that later saves do not call into a destroyed object. It clears
  // whatever is installed, so recorders must not overlap.
  ~WriteRecorder() { qor::SetDataFileWriteObserver(nullptr); }
  std::vector<std::string> written;
};

class UnitsFileSet : public qor::testing::UnitsScenario {
 protected:
  // Builder mode is switched on and the units are named and resolved before each test; a failed
  // resolve stops the test here.
  void SetUp() override {
    UnitsScenario::SetUp();
    app.State().builder = true;
    NameAll(units);
    ASSERT_EQ(units.ResolveUnits(), 1);
  }
  // Sorted because a directory iterator gives its entries in no fixed order, and the tests compare
  // two listings directly.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  CQorUnits units;
};

TEST_F(UnitsFileSet, SavesEveryPieceInOrderAndTheUnitListLast) {
  units.NameFileSet("Alpha");
  WriteRecorder recorder;
  ASSERT_TRUE(units.SaveFileSet(units.GetOwnFileName()));
  // Unit arrays come first, then the two shared lists, then the hierarchies. The unit list comes
  // last, so it appears only once the files it names are written. The shared lists keep their own
  // names, since the title renames only the files of a side and the unit list.
  EXPECT_EQ(recorder.written,
            (std::vector<std::string>{"Alpha_friendly.unt", "Alpha_enemy0.unt", "Alpha_enemy1.unt",
                                      "Alpha_neutral.unt", "shapes.frm", "orders.sop", "Alpha_friendly.hra",
                                      "Alpha_enemy.hra", "Alpha_neutral.hra", "Alpha.unl"}));
  // Every file already has a name, so nothing needs to be asked.
  EXPECT_TRUE(app.fileDialogs.empty());
}

TEST_F(UnitsFileSet, AFailureInTheMiddleWritesNoUnitList) {
  units.NameFileSet("Alpha");
  // A folder where the neutral file belongs: it cannot be written, and the
  // save dialog that asks for another name is cancelled.
  fs::create_directories(data / "Alpha_neutral.unt");
  WriteRecorder recorder;
  EXPECT_FALSE(units.SaveFileSet("Alpha.unl"));
  // The save stops at the neutral array: the shared lists, the hierarchies and the unit list that
  // would follow are not written.
  EXPECT_EQ(recorder.written,
            (std::vector<std::string>{"Alpha_friendly.unt", "Alpha_enemy0.unt", "Alpha_enemy1.unt"}));
  EXPECT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_FALSE(fs::exists(data / "Alpha.unl"));
}

TEST_F(UnitsFileSet, AUnitListReadBackWritesTheSameBytes) {
  units.NameFileSet("Alpha");
  ASSERT_TRUE(units.SaveFileSet("Alpha.unl"));
  const std::vector<std::string> files = DataFiles();
  // The bytes are taken into memory now because the saves below write over the same files.
  std::vector<std::vector<uint8_t>> before;
  for (const std::string& f : files) before.push_back(ReadBytes(data / f));

  CQorUnits read;
  ASSERT_TRUE(read.LoadUnitList("Alpha.unl"));
  EXPECT_EQ(read.GetOwnFileName(), "Alpha.unl");
  EXPECT_EQ(read.GetPlanCount(1), 2);
  EXPECT_EQ(read.GetPlan(1, 1)->GetSize(), 3);
  ASSERT_TRUE(read.SaveFileSet(read.GetOwnFileName()));
  // The same listing means that the second save neither added a file nor used another name.
  EXPECT_EQ(DataFiles(), files);
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadBytes(data / files[i]), before[i]) << files[i];

  // The builder's deep copy writes the same set again.
  CQorUnits copy(read);
  ASSERT_TRUE(copy.SaveFileSet(copy.GetOwnFileName()));
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadBytes(data / files[i]), before[i]) << files[i];
}

TEST_F(UnitsFileSet, TheUnitListNamesTheFileAskedForInItsDialog) {
  units.NameFileSet("Alpha");
  app.AnswerFileDialogs({(data / "Other.unl").string()});
  // An empty name makes the save ask for one, and the answer replaces Alpha.unl as the set's own
  // name, without its folder.
  ASSERT_TRUE(units.SaveFileSet(""));
  EXPECT_EQ(units.GetOwnFileName(), "Other.unl");
  CQorUnits read;
  ASSERT_TRUE(read.LoadUnitList("Other.unl"));
  EXPECT_EQ(read.GetOwnFileName(), "Other.unl");
}

// The record of a unit list, cut or changed for the damage cases.
std::vector<uint8_t> UnitListBytes(const std::string& friendly) {
  // Builds a list with one enemy file and no third group, since the number after the enemy name is
  // 0. Only the friendly name varies between cases.
  std::vector<uint8_t> b;
  PutU16(b, 0);
  PutU16(b, 1);
  PutStr(b, "e0.unt");
  PutU16(b, 0);
  PutStr(b, friendly);
  // Six closing names, empty except for the list's own, which matches the file the test writes.
  for (const char* s : {"", "", "list.unl", "", "", ""}) PutStr(b, s);
  return b;
}

TEST_F(UnitsFileSet, DamagedUnitListsFailCleanly) {
  const std::vector<uint8_t> whole = UnitListBytes("friends.unt");
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
    bool reported;  // a message naming the file, no dialog
  };
  std::vector<Case> cases;
  // The cuts run from an empty file to one short of its last byte. With two-byte numbers, a cut at
  // 1 splits the first number, 2 ends after it and 4 ends just before the first enemy name.
  for (size_t cut : {size_t(0), size_t(1), size_t(2), size_t(4), size_t(10), size_t(12), whole.size() - 1})
    cases.push_back({"cut at " + std::to_string(cut), {whole.begin(), whole.begin() + long(cut)}, true});
  std::vector<uint8_t> count = whole;
  // Byte 2 begins the second number, which held 1. With 0xff there it is at least 255, far more
  // names than the record has room for.
  count[2] = 0xff;  // enemy files: more names than bytes
  cases.push_back({"count beyond the bytes", count, true});
  // The record itself is sound here, so the failure comes from the file it names, and a dialog
  // appears where a message would otherwise be.
  cases.push_back({"a file outside the data folder", UnitListBytes("../friends.unt"), false});
  cases.push_back({"a file that does not open", UnitListBytes("missing.unt"), false});
  for (const Case& c : cases) {
    WriteBytes(data / "list.unl", c.bytes);
    // Cleared for each case so that the counts below belong to this load alone.
    app.messages.clear();
    app.fileDialogs.clear();
    CQorUnits read;
    EXPECT_FALSE(read.LoadUnitList("list.unl")) << c.what;
    // A failed load must leave neither friendly nor enemy units behind, wherever it stopped.
    EXPECT_FALSE(read.HasUnitsLoaded(0)) << c.what;
    EXPECT_FALSE(read.HasUnitsLoaded(1)) << c.what;
    if (c.reported) {
      ASSERT_EQ(app.messages.size(), 1u) << c.what;
      EXPECT_NE(app.messages[0].text.find("list.unl"), std::string::npos) << c.what;
      EXPECT_TRUE(read.GetOwnFileName().empty()) << c.what;
    } else {
      // The named file is asked for again; Cancel gives up.
      ASSERT_EQ(app.fileDialogs.size(), 1u) << c.what;
      // The extension shows that the dialog asks for the unit file and not for another unit list.
      EXPECT_EQ(app.fileDialogs[0].defaultExt, "unt") << c.what;
    }
  }
}

TEST_F(UnitsFileSet, OpenWithDialogAsksForAUnitListInTheDataFolder) {
  units.NameFileSet("Alpha");
  ASSERT_TRUE(units.SaveFileSet("Alpha.unl"));
  app.fileDialogs.clear();
  app.AnswerFileDialogs({(data / "Alpha.unl").string()});
  CQorUnits read;
  ASSERT_TRUE(read.OpenUnitListWithDialog());
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "unl");
  // The dialog starts from a pattern in the data folder, so the player sees the unit lists there.
  EXPECT_EQ(app.fileDialogs[0].initialName, (data / "*.unl").string());
  EXPECT_TRUE(read.HasHierarchy(2));
  // The one scripted answer has been used up, so this dialog counts as cancelled and the open
  // fails.
  CQorUnits cancelled;
  EXPECT_FALSE(cancelled.OpenUnitListWithDialog());
}

// Naming after one title: array numbers only with more than one array, and
// a side with an open battle plan untouched.
TEST(UnitsNaming, NamesFollowTheTitleAndTheArrayCount) {
  struct Case {
    int enemyArrays;
    bool enemyPlanOpen;
    std::vector<std::string> enemyNames;
    std::string enemyHierarchy;
  };
  // One array gets no number, three are numbered from 0, and with the enemy plan open its arrays
  // and hierarchy keep their names. The friendly and neutral sides are renamed in each case.
  const Case cases[] = {
      {1, false, {"Alpha_enemy.unt"}, "Alpha_enemy.hra"},
      {3, false, {"Alpha_enemy0.unt", "Alpha_enemy1.unt", "Alpha_enemy2.unt"}, "Alpha_enemy.hra"},
      {2, true, {"plan_a.unt", "plan_b.unt"}, "plan.hra"},
  };
  for (const Case& c : cases) {
    qor::testing::FakeApp app;
    app.State().builder = true;
    app.State().enemyPlanOpen = c.enemyPlanOpen;
    CQorUnits units;
    units.SetFriendlyUnits(std::make_unique<CUnitArray>());
    const char* planNames[] = {"plan_a.unt", "plan_b.unt", "plan_c.unt"};
    for (int i = 0; i < c.enemyArrays; ++i) {
      auto list = std::make_unique<CUnitArray>();
      // The name is held twice, by the array and by the plan's entry in the units component.
      // Naming has to change both, so both are checked below.
      list->m_fileName = planNames[i];
      units.AddPlan(1, std::move(list), planNames[i]);
    }
    units.AddPlan(2, std::make_unique<CUnitArray>(), "");
    for (int side : {0, 1, 2}) {
      auto hierarchy = std::make_unique<CHierarchyArray>();
      // All three sides start from the same name, so one that naming left alone is easy to tell
      // from one it changed.
      hierarchy->m_fileName = "plan.hra";
      units.SetHierarchy(side, std::move(hierarchy));
    }
    units.NameFileSet("Alpha");
    EXPECT_EQ(units.GetOwnFileName(), "Alpha.unl");
    EXPECT_EQ(units.GetFriendlyUnitFile(), "Alpha_friendly.unt");
    EXPECT_EQ(units.GetFriendlyUnits()->m_fileName, "Alpha_friendly.unt");
    EXPECT_EQ(units.GetPlanFiles(1), c.enemyNames) << c.enemyArrays;
    for (int i = 0; i < c.enemyArrays; ++i)
      EXPECT_EQ(units.GetPlan(1, i)->m_fileName, c.enemyNames[size_t(i)]);
    EXPECT_EQ(units.GetPlanFiles(2), (std::vector<std::string>{"Alpha_neutral.unt"}));
    EXPECT_EQ(units.GetHierarchyFile(0), "Alpha_friendly.hra");
    EXPECT_EQ(units.GetHierarchyFile(1), c.enemyHierarchy);
    EXPECT_EQ(units.GetHierarchyFile(2), "Alpha_neutral.hra");
  }
}

TEST(UnitsDatabaseName, TheNameEveryArrayShares) {
  struct Case {
    std::string friendly;
    std::vector<std::string> enemy;
    std::vector<std::string> neutral;
    std::string expected;
  };
  // Empty names do not count: "" with "" and "b.dbs" gives b.dbs. Two different names on any sides
  // give an empty result, as a.dbs with c.dbs does even though the enemy has none, and so do no
  // names at all.
  const Case cases[] = {
      {"a.dbs", {"a.dbs"}, {"a.dbs"}, "a.dbs"},
      {"", {"", "b.dbs"}, {""}, "b.dbs"},
      {"a.dbs", {"b.dbs"}, {}, ""},
      {"a.dbs", {""}, {"c.dbs"}, ""},
      {"", {}, {}, ""},
  };
  for (const Case& c : cases) {
    qor::testing::FakeApp app;
    CQorUnits units;
    auto friendly = std::make_unique<CUnitArray>();
    friendly->m_auxName = c.friendly;
    units.SetFriendlyUnits(std::move(friendly));
    for (int side : {1, 2}) {
      // Both branches are lists inside the case, so the loop walks the chosen one in place without
      // copying it.
      for (const std::string& name : side == 1 ? c.enemy : c.neutral) {
        auto list = std::make_unique<CUnitArray>();
        list->m_auxName = name;
        units.AddPlan(side, std::move(list), "");
      }
    }
    EXPECT_EQ(units.GetCommonDatabaseName(), c.expected) << c.friendly;
  }
}

// Builds a hierarchy for one side whose children are platoons with nothing set but a name. Each
// platoon is handed over to the hierarchy.
std::unique_ptr<CHierarchyArray> HierarchyWith(int side, const std::vector<std::string>& platoons) {
  auto hierarchy = std::make_unique<CHierarchyArray>();
  hierarchy->m_side = side;
  for (const std::string& name : platoons) {
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = name;
    hierarchy->AdoptChild(std::move(platoon));
  }
  return hierarchy;
}

TEST(UnitsHierarchyNames, ARenameToAThirdSidesNameIsAskedAgain) {
  qor::testing::FakeApp app;
  CQorUnits units;
  units.SetHierarchy(0, HierarchyWith(0, {"1st Plt"}));
  units.SetHierarchy(1, HierarchyWith(1, {"1st Plt"}));
  units.SetHierarchy(2, HierarchyWith(2, {"2nd Plt"}));
  // One Yes for each expected question; the texts below are used in the same order.
  app.AnswerMessages({qor::MsgResult::Yes, qor::MsgResult::Yes});
  // The first new name is the neutral side's: the next walk asks again.
  app.AnswerText({"2nd Plt", "3rd Plt"});
  units.MakeHierarchyNamesUnique();
  int questions = 0;
  for (const auto& m : app.messages) {
    // Matched by its text so that other messages do not disturb the count.
    if (m.text == "This hierarchy name exists in another faction.\nDo you want to choose another one?") {
      EXPECT_EQ(m.caption, "Error!");
      ++questions;
    }
  }
  EXPECT_EQ(questions, 2);
  std::vector<std::string> names;
  units.ListHierarchyNames(&names);
  // Three different names remain: the first answer, "2nd Plt", was already taken, so only "3rd
  // Plt" settles the clash.
  EXPECT_EQ(names, (std::vector<std::string>{"3rd Plt", "2nd Plt", "1st Plt"}));
}

TEST(UnitsHierarchyNames, NoEndsTheCheckWithTheNamesAsTheyWere) {
  qor::testing::FakeApp app;
  CQorUnits units;
  units.SetHierarchy(0, HierarchyWith(0, {"A"}));
  units.SetHierarchy(2, HierarchyWith(2, {"A"}));
  app.AnswerMessages({qor::MsgResult::No});
  units.MakeHierarchyNamesUnique();
  // After No there is no second question, although the clash is still there.
  EXPECT_EQ(app.messages.size(), 1u);
  std::vector<std::string> names;
  units.ListHierarchyNames(&names);
  // Both sides keep "A": refusing leaves the duplicate in place and does not invent a name.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A"}));
}

std::unique_ptr<CUOrdAIOrder> AIOrder(const std::string& name) {
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = name;
  return order;
}

TEST(UnitsSopList, DeleteAIOrderTakesTheFirstOrderInWizardMode) {
  qor::testing::FakeApp app;
  app.State().builder = true;
  app.State().builderWizardMode = true;
  CQorUnits units;
  auto sop = std::make_unique<CUnitOrderArray>();
  sop->Add(AIOrder("Attack"));
  sop->Add(AIOrder("Defend"));
  units.SetOrderSOPList(std::move(sop));
  app.AnswerMessages({qor::MsgResult::Yes});
  // The one message is the confirmation, so wizard mode picks the order without showing the
  // chooser. "Attack" was added first and is the one removed.
  ASSERT_TRUE(units.DeleteAIOrder());
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Are you sure you want to delete this order?");
  EXPECT_EQ(app.messages[0].buttons, qor::MsgButtons::YesNoCancel);
  ASSERT_EQ(units.GetOrderSOPList()->GetSize(), 1);
  EXPECT_NE(units.GetOrderSOPList()->FindNamedAIOrder("Defend"), nullptr);

  // Outside wizard mode the chooser asks; No keeps the order.
  app.State().builderWizardMode = false;
  app.messages.clear();
  app.AnswerChoices({0});
  app.AnswerMessages({qor::MsgResult::No});
  EXPECT_FALSE(units.DeleteAIOrder());
  // The chooser is recorded along with the messages, so the count is two: the choice and then the
  // confirmation.
  ASSERT_EQ(app.messages.size(), 2u);
  EXPECT_EQ(app.messages[0].text, "Choose the AI Order to delete from the list");
  EXPECT_EQ(units.GetOrderSOPList()->GetSize(), 1);
}

TEST_F(UnitsFileSet, SetDefaultsInstallsTheDataFoldersListsOrNothing) {
  CQorUnits fresh;
  // Without "qor1.frm" its loader asks; Cancel leaves no defaults.
  EXPECT_FALSE(fresh.SetDefaults());
  EXPECT_FALSE(fresh.HasFormationTemplates());
  // The missing template file also keeps the default units from being installed, so a failed call
  // leaves nothing half set up.
  EXPECT_FALSE(fresh.HasUnitsLoaded(0));
  // Copies the fixture's own lists to the names the defaults are read from, which gives the second
  // call valid files.
  fs::copy_file(data / "shapes.frm", data / "qor1.frm");
  fs::copy_file(data / "orders.sop", data / "qor_orders.sop");
  ASSERT_TRUE(fresh.SetDefaults());
  EXPECT_EQ(fresh.GetFormationTemplateFile(), "qor1.frm");
  EXPECT_EQ(fresh.GetOrderSOPFile(), "qor_orders.sop");
  EXPECT_TRUE(fresh.HasUnitsLoaded(0));
  EXPECT_EQ(fresh.GetPlanCount(1), 1);
  EXPECT_EQ(fresh.GetPlanCount(2), 1);
  for (int side : {0, 1, 2}) {
    // Stops before the next line would use a hierarchy that is not there.
    ASSERT_TRUE(fresh.HasHierarchy(side));
    EXPECT_EQ(fresh.GetHierarchy(side)->m_side, side);
  }
}

TEST_F(UnitsFileSet, StoreTaskOrganisationKeepsTheFriendlyListsOnly) {
  CTaskOrgArrayArray lists;
  // An enemy list stands between two friendly ones, so the filter must skip it and carry on to the
  // third.
  for (int side : {0, 1, 0}) {
    auto list = std::make_unique<CTaskOrgArray>();
    list->m_side = side;
    // The size is read before the list is added, so the keys are 20, 21 and 22.
    list->m_key = 20 + lists.GetSize();
    list->Add(std::make_unique<CTaskOrg>(0, 0));
    lists.Add(std::move(list));
  }
  units.StoreTaskOrganisation(&lists);
  ASSERT_EQ(units.GetTaskOrganisation()->GetSize(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(units.GetTaskOrganisation()->GetAt(i)->m_side, 0);
}

TEST_F(UnitsFileSet, UndefinedNeutralVehiclesAreReportedUnderTheEnemyHeader) {
  // Only the neutral side is loaded.
  units.SetFriendlyUnits(nullptr);
  units.ClearPlans(1);
  // A neutral unit of a vehicle the database does not hold.
  units.GetPlan(2, 0)->GetAt(0)->m_vehicleIndex = 40;
  units.ValidateWithDatabase(&db, nullptr);
  ASSERT_EQ(app.textWindows.size(), 1u);
  // A reverse search limited to position 0 matches only at the start of the text, so this checks
  // that the report begins with the enemy header.
  EXPECT_EQ(app.textWindows[0].rfind("UNDEFINED VEHICLES FOUND IN ENEMY UNIT ARRAY!\r\n\r\n", 0), 0u)
      << app.textWindows[0];
  // The report names the neutral unit itself, which shows whose vehicle was undefined despite the
  // header.
  EXPECT_NE(app.textWindows[0].find("N0-0"), std::string::npos);
  EXPECT_EQ(app.textWindows[0].find("FRIENDLY"), std::string::npos);
}

TEST_F(UnitsFileSet, TemplateAndSopListsKeepTheirRecordedNames) {
  // Open answered No to the replace question keeps the loaded list.
  app.AnswerFileDialogs({(data / "shapes.frm").string()});
  app.AnswerMessages({qor::MsgResult::No});
  CFormationTemplateArray* loaded = units.GetFormationTemplates();
  EXPECT_FALSE(units.OpenFormationTemplates());
  // The same pointer shows that the list was kept and not replaced by an equal one read from the
  // file.
  EXPECT_EQ(units.GetFormationTemplates(), loaded);
  EXPECT_EQ(units.GetFormationTemplateFile(), "shapes.frm");
  // Checked first because taking the last element of an empty list is undefined.
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text,
            "This will destroy the current Formation Template Array.\nDo you wish to continue?");
  // Save As of the SOP list records the name chosen.
  app.AnswerFileDialogs({(data / "mine.sop").string()});
  // The list already has a file name, so it is the true argument that brings up the dialog.
  ASSERT_TRUE(units.SaveOrderSOPList(true));
  EXPECT_EQ(units.GetOrderSOPFile(), "mine.sop");
  EXPECT_TRUE(fs::exists(data / "mine.sop"));
  // New asks before it replaces; the new list has no name until saved.
  app.AnswerMessages({qor::MsgResult::Yes});
  ASSERT_TRUE(units.NewOrderSOPList());
  EXPECT_TRUE(units.GetOrderSOPFile().empty());
  EXPECT_TRUE(units.HasOrderSOPList());
  // Closing drops the list and its recorded name together, so no name is left pointing at a list
  // that is gone.
  ASSERT_TRUE(units.CloseFormationTemplates());
  EXPECT_FALSE(units.HasFormationTemplates());
  EXPECT_TRUE(units.GetFormationTemplateFile().empty());
}

}  // namespace
