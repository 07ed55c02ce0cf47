/*
 * Checks how a mission looks after its battle plans, and how its events are copied. A plan is one
 * index across four parallel lists (units, holes, obstacles, hierarchy), held per side, with enemy
 * plans at list index 0 and neutral plans at 1. The tests rename, look up, choose and delete plans
 * against real files in a temporary Data folder, while FakeApp supplies scripted answers and
 * records the messages shown. The last test copies an event array and compares the stored bytes of
 * both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/testing/fake_app.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "tests/model/archive_bytes.h"

namespace {

namespace fs = std::filesystem;
using qor::MsgResult;
using qor::testing::FakeApp;

// Creates missing parent folders, which "sub/p.eob" needs, and replaces the contents of a file
// already there. The stream is a temporary, so the file is written and closed when the statement
// ends.
void Touch(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two enemy plans (the second without a hole file) and one neutral plan,
// each file holding its own name.
void AddPlans(CMission& m, const fs::path& data) {
  m.m_unitPlans[0] = {"a.unt", "b.unt"};
  // The empty string holds the second plan's place; leaving it out would break the match of
  // indexes between the four lists.
  m.m_holePlans[0] = {"a.hoa", ""};
  m.m_obstaclePlans[0] = {"a.eob", "b.eob"};
  m.m_hierarchyPlans[0] = {"a.hra", "b.hra"};
  m.m_unitPlans[1] = {"n.unt"};
  m.m_holePlans[1] = {""};
  m.m_obstaclePlans[1] = {"n.fob"};
  m.m_hierarchyPlans[1] = {""};
  for (const char* f : {"a.unt", "b.unt", "a.hoa", "a.eob", "b.eob", "a.hra", "b.hra", "n.unt", "n.fob"})
    Touch(data / f, f);
}

TEST(MissionPlans, RenamingGivesEachPlanFileTheTitlesNameAndKeepsEmptyEntries) {
  FakeApp app;
  const fs::path data = app.UseTempBase() / "Data";
  CMission m;
  AddPlans(m, data);
  m.RenamePlanFiles("T");
  // The new name is title, side, index in the list and extension, so the second enemy plan becomes
  // "T_enemy_1.unt".
  EXPECT_EQ(m.m_unitPlans[0], (std::vector<std::string>{"T_enemy_0.unt", "T_enemy_1.unt"}));
  EXPECT_EQ(m.m_holePlans[0], (std::vector<std::string>{"T_enemy_0.hoa", ""}));
  EXPECT_EQ(m.m_obstaclePlans[0], (std::vector<std::string>{"T_enemy_0.eob", "T_enemy_1.eob"}));
  EXPECT_EQ(m.m_hierarchyPlans[0], (std::vector<std::string>{"T_enemy_0.hra", "T_enemy_1.hra"}));
  // A neutral obstacle file takes ".eob" as well.
  EXPECT_EQ(m.m_unitPlans[1], (std::vector<std::string>{"T_neutral_0.unt"}));
  EXPECT_EQ(m.m_obstaclePlans[1], (std::vector<std::string>{"T_neutral_0.eob"}));
  EXPECT_EQ(m.m_holePlans[1], (std::vector<std::string>{""}));
  // The contents tell which file was the source: the copy at index 1 still reads "b.unt".
  EXPECT_EQ(Read(data / "T_enemy_1.unt"), "b.unt");
  EXPECT_EQ(Read(data / "T_neutral_0.eob"), "n.fob");
  EXPECT_FALSE(fs::exists(data / "T_enemy_1.hoa"));
  EXPECT_TRUE(fs::exists(data / "a.unt"));  // the old files stay beside their copies
  EXPECT_TRUE(app.messages.empty());

  // Again with the same title: the entries already name their files.
  const auto before = fs::last_write_time(data / "T_enemy_0.unt");
  m.RenamePlanFiles("T");
  EXPECT_EQ(m.m_unitPlans[0][0], "T_enemy_0.unt");
  // An unchanged write time shows that the file was not written again.
  EXPECT_EQ(fs::last_write_time(data / "T_enemy_0.unt"), before);
  EXPECT_TRUE(app.messages.empty());
}

TEST(MissionPlans, ACopyRefusedByAnExistingFileKeepsTheEntryAndIsReported) {
  FakeApp app;
  const fs::path data = app.UseTempBase() / "Data";
  CMission m;
  AddPlans(m, data);
  // Occupies the name that the second obstacle file would be copied to.
  Touch(data / "T_enemy_1.eob", "another scenario's");
  fs::remove(data / "a.hra");  // a plan file not written yet: kept, not reported
  m.RenamePlanFiles("T");
  EXPECT_EQ(m.m_hierarchyPlans[0][0], "a.hra");
  EXPECT_EQ(m.m_obstaclePlans[0][1], "b.eob");
  EXPECT_EQ(Read(data / "T_enemy_1.eob"), "another scenario's");
  // Each file is handled by itself: this plan's unit file gets its new name although its obstacle
  // file kept the old one.
  EXPECT_EQ(m.m_unitPlans[0][1], "T_enemy_1.unt");
  // One message only: the refused copy is reported, the missing "a.hra" is not.
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_NE(app.messages[0].text.find("b.eob -> T_enemy_1.eob"), std::string::npos);
}

// A title differing from the one the plan files were named after only in
// letter case gets files of its own; the others stay as they were.
TEST(MissionPlans, ATitleInOtherCapitalsCopiesThePlansToFilesOfItsOwn) {
  FakeApp app;
  const fs::path data = app.UseTempBase() / "Data";
  CMission m;
  m.m_unitPlans[0] = {"Demo_enemy_0.unt"};
  m.m_holePlans[0] = {""};
  m.m_obstaclePlans[0] = {"Demo_enemy_0.eob"};
  m.m_hierarchyPlans[0] = {"Demo_enemy_0.hra"};
  for (const char* f : {"Demo_enemy_0.unt", "Demo_enemy_0.eob", "Demo_enemy_0.hra"}) Touch(data / f, f);
  // Both spellings have to exist side by side, so the test needs a file system that tells letter
  // case apart.
  m.RenamePlanFiles("DEMO");
  EXPECT_EQ(m.m_unitPlans[0], (std::vector<std::string>{"DEMO_enemy_0.unt"}));
  EXPECT_EQ(m.m_obstaclePlans[0], (std::vector<std::string>{"DEMO_enemy_0.eob"}));
  EXPECT_EQ(m.m_hierarchyPlans[0], (std::vector<std::string>{"DEMO_enemy_0.hra"}));
  EXPECT_EQ(Read(data / "DEMO_enemy_0.unt"), "Demo_enemy_0.unt");
  EXPECT_EQ(Read(data / "Demo_enemy_0.unt"), "Demo_enemy_0.unt");
  EXPECT_TRUE(app.messages.empty());

  // Back to the first title: its files are there, so they are not replaced
  // and the entries keep the copies they name.
  Touch(data / "DEMO_enemy_0.unt", "edited");
  m.RenamePlanFiles("Demo");
  EXPECT_EQ(Read(data / "Demo_enemy_0.unt"), "Demo_enemy_0.unt");
  EXPECT_EQ(m.m_unitPlans[0][0], "DEMO_enemy_0.unt");
  // One message serves the whole call, although all three target names are already taken.
  EXPECT_EQ(app.messages.size(), 1u);
}

TEST(MissionPlans, ATitleIsOneFileNameInTheDataFolder) {
  FakeApp app;
  const fs::path data = app.UseTempBase() / "Data";
  // Slashes of both kinds and pairs of dots are dropped, while a single dot stays: "a..b/." loses
  // its slash to give "a..b.", then the pair to give "ab.".
  EXPECT_EQ(qor::PlanFileTitle("../up\\down/T"), "updownT");
  EXPECT_EQ(qor::PlanFileTitle("a..b/."), "ab.");
  // Dots that meet only once the slash is gone must go too. Taking out pairs first would leave
  // "./.", which turns into ".." without its slash.
  EXPECT_EQ(qor::PlanFileTitle("./..."), "");
  CMission m;
  AddPlans(m, data);
  m.RenamePlanFiles("../x/T");
  EXPECT_EQ(m.m_unitPlans[0][0], "xT_enemy_0.unt");
  EXPECT_TRUE(fs::exists(data / "xT_enemy_0.unt"));
  // The title's folder part became letters of the file name, so no folder appears beside Data.
  EXPECT_FALSE(fs::exists(data.parent_path() / "x"));
}

TEST(MissionPlans, PlanFilesOfASideAndTheChooser) {
  FakeApp app;
  app.UseTempBase();
  CMission m;
  m.m_unitPlans[0] = {"a.unt", "b.unt"};
  m.m_hierarchyPlans[0] = {"a.hra", "b.hra"};
  m.m_obstaclePlans[0] = {"a.eob"};  // a damaged file's shorter list
  m.m_holePlans[0] = {"a.hoa", "b.hoa"};
  // Filled beforehand to show that the call overwrites each string: the missing obstacle entry
  // comes back empty, not as "x".
  std::string u = "x", h = "x", o = "x", ho = "x";
  EXPECT_TRUE(m.GetPlanFiles(1, 1, &u, &h, &o, &ho, false));
  EXPECT_EQ(u + h + o + ho, "b.untb.hrab.hoa");
  // Sides count from 1, so side 1 reads list index 0 and side 0 has no plans. The unit name is
  // cleared on this failure as well.
  EXPECT_FALSE(m.GetPlanFiles(0, 0, &u, &h, &o, &ho, false));
  EXPECT_EQ(u, "");
  EXPECT_FALSE(m.GetPlanFiles(1, -1, &u, &h, &o, &ho, false));
  EXPECT_TRUE(m.HasPlans(1));
  EXPECT_FALSE(m.HasPlans(2));
  EXPECT_FALSE(m.HasPlans(3));

  // The first chooser call takes row 1, the second is cancelled with -1.
  app.AnswerChoices({1, -1});
  EXPECT_EQ(m.ChoosePlan(1), 1);
  ASSERT_EQ(app.choiceItems.size(), 1u);
  // One row per plan, in the order unit, hierarchy, obstacle, hole, separated by tabs. The missing
  // obstacle file leaves an empty column, hence two tabs in a row.
  EXPECT_EQ(app.choiceItems[0],
            (std::vector<std::string>{"a.unt\ta.hra\ta.eob\ta.hoa", "b.unt\tb.hra\t\tb.hoa"}));
  // -99 means that no plan was chosen, both after a cancel and for a side without plans.
  EXPECT_EQ(m.ChoosePlan(1), -99);
  EXPECT_EQ(m.ChoosePlan(0), -99);
}

TEST(MissionPlans, DeletingAPlanDeletesOnlyBareNamesInTheDataFolder) {
  FakeApp app;
  const fs::path base = app.UseTempBase();
  const fs::path data = base / "Data";
  CMission m;
  // Deleting a plan saves the mission, so it needs a file name; the end of the test reads this
  // file back.
  m.m_fileName = "m.msn";
  m.m_unitPlans[0] = {"keep.unt", "p.unt"};
  // The plan to be deleted has entries that leave Data or lie in a subfolder. These are the names
  // that must survive on disk.
  m.m_hierarchyPlans[0] = {"keep.hra", "../outside.hra"};
  m.m_obstaclePlans[0] = {"keep.eob", "sub/p.eob"};
  m.m_holePlans[0] = {"keep.hoa", "P.HOA"};
  for (const char* f : {"keep.unt", "p.unt", "sub/p.eob", "p.hoa"}) Touch(data / f, f);
  Touch(base / "outside.hra", "not ours");

  // Cancel to the question leaves lists and files.
  app.AnswerChoices({1, 1});
  // Only the confirmations take these answers; the plan itself is picked from the choices above.
  // So the first call is cancelled and the second goes through.
  app.AnswerMessages({MsgResult::Cancel, MsgResult::Yes});
  std::string unit = "x";
  EXPECT_FALSE(m.DeletePlan(1, &unit));
  EXPECT_EQ(m.m_unitPlans[0].size(), 2u);
  EXPECT_TRUE(fs::exists(data / "p.unt"));

  EXPECT_TRUE(m.DeletePlan(1, &unit));
  // The caller is told the unit file of the deleted plan.
  EXPECT_EQ(unit, "p.unt");
  EXPECT_EQ(m.m_unitPlans[0], (std::vector<std::string>{"keep.unt"}));
  EXPECT_EQ(m.m_holePlans[0], (std::vector<std::string>{"keep.hoa"}));
  EXPECT_FALSE(fs::exists(data / "p.unt"));
  EXPECT_FALSE(fs::exists(data / "p.hoa"));  // found in another letter case
  EXPECT_TRUE(fs::exists(base / "outside.hra"));
  EXPECT_TRUE(fs::exists(data / "sub/p.eob"));
  EXPECT_TRUE(fs::exists(data / "keep.unt"));
  // Chooser and question twice, then the names left alone.
  ASSERT_EQ(app.messages.size(), 5u);
  EXPECT_EQ(app.messages[3].text,
            "Are you sure you want to permanently delete this battleplan and all associated files?");
  EXPECT_EQ(app.messages[3].buttons, qor::MsgButtons::YesNoCancel);
  // The files left on disk are named in a single message, one per line.
  EXPECT_NE(app.messages[4].text.find("../outside.hra\nsub/p.eob"), std::string::npos);
  // The mission was saved under its own name without the plan.
  CMission read;
  ASSERT_TRUE(ReadMissionFile(read, "m.msn"));
  EXPECT_EQ(read.m_unitPlans[0], (std::vector<std::string>{"keep.unt"}));
}

TEST(MissionEvents, TheCopyKeepsEventsByKindWithTheirOwnConditions) {
  CEventArray source;
  auto victory = std::make_unique<CEventPlayerVictory>();
  victory->Conditions().Add(CreateConditionOfType(ConditionTypeFromName("Time Limit")));
  // The array takes ownership next, so a plain pointer is kept to reach the source event later. It
  // stays valid as long as `source` holds the event.
  CEvent* victorySource = victory.get();
  source.Add(std::move(victory));
  source.Add(std::make_unique<CEventPlayerLoss>());
  auto plain = std::make_unique<CEvent>();
  plain->Conditions().Add(CreateConditionOfType(ConditionTypeFromName("Time Limit")));
  source.Add(std::move(plain));
  source.Add(std::make_unique<CEventArray>());  // not an event: left out

  const auto copy = qor::CopyMissionEvents(source);
  ASSERT_EQ(copy->GetSize(), 3);
  const char* classes[3] = {"CEventPlayerVictory", "CEventPlayerLoss", "CEvent"};
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(copy->GetAt(i)->GetRuntimeClass()->m_lpszClassName, classes[i]);
  const auto* copied = static_cast<CEvent*>(copy->GetAt(0));
  ASSERT_EQ(copied->Conditions().GetSize(), 1);
  // Different addresses show that the condition was copied, not shared between the two arrays.
  EXPECT_NE(copied->Conditions().GetAt(0), victorySource->Conditions().GetAt(0));
  EXPECT_EQ(static_cast<CEvent*>(copy->GetAt(2))->Conditions().GetSize(), 1);
  // The copy stores as the source does, the dropped object aside.
  source.RemoveAt(3);
  EXPECT_EQ(qor::testing::StoreRecord(*copy), qor::testing::StoreRecord(source));
}

}  // namespace
