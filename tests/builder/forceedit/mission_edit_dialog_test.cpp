/*
 * Runs the mission, order and faction dialogs without windows and checks what reaches the model
 * and the disk. Each test queues its answers first (dialog scripts, message replies, file names,
 * list choices), because the call that opens a dialog consumes them before it returns. An edit
 * that ends in OK returns true and stores the controls; one that is cancelled returns false and
 * leaves its target as it was. The last test saves edited objects, reads them into fresh ones and
 * compares the bytes of a second save with the first.
 */
#include "builder/forceedit/mission_edit_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "builder/app/qorsmith_doc.h"
#include "builder/forceedit/select_faction_dialog.h"
#include "common/dialogs/file_set_dialogs.h"
#include "model/orders/order.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_opord.h"
#include "tests/builder/mapedit/builder_dialog_app.h"

namespace {

namespace fs = std::filesystem;
using D = CMissionEditDialog;
using qor::MsgResult;
using qor::testing::As;
using qor::testing::BuilderDialogApp;

// A mission with two identical enemy plans, one neutral plan and a victory
// condition.
void Fill(CMission& m) {
  m.m_name = "Hold the bridge";
  m.m_direction = 1600;
  // The four plan lists run in parallel: one index across them names the unit, hole, obstacle and
  // hierarchy file of a single plan. A plan without a file of some kind holds an empty string
  // there, so the places still line up. The dialog shows group 0 in its enemy list and group 1 in
  // its neutral list.
  m.m_unitPlans[0] = {"e.unt", "e.unt"};
  m.m_holePlans[0] = {"", ""};
  m.m_obstaclePlans[0] = {"e.eob", "e.eob"};
  m.m_hierarchyPlans[0] = {"e.hra", "e.hra"};
  m.m_unitPlans[1] = {"n.unt"};
  m.m_holePlans[1] = {"n.hoa"};
  m.m_obstaclePlans[1] = {"n.fob"};
  m.m_hierarchyPlans[1] = {"n.hra"};
  m.GetEvents()->FirstEvent(1)->Conditions().Add(CreateConditionOfType(ConditionTypeFromName("Time Limit")));
}

// Edits one mission twice, cancelled first and then confirmed. The second run counts on the first
// having changed nothing, which holds because the dialog works on copies until OK.
TEST(MissionEdit, OkTakesTheWorkingCopiesAndCancelLeavesTheMission) {
  BuilderDialogApp app;
  app.UseTempBase();
  CMission m;
  Fill(m);
  // Cancel after a plan was deleted and a condition removed.
  app.AnswerDialogs({As<D>([](D& d) {
    EXPECT_EQ(d.TemplateId(), 150);
    EXPECT_EQ(d.ControlText(D::kDirection), "1600");
    // A row joins the unit, hole, obstacle and hierarchy names with tabs; the two adjoining tabs
    // after e.unt enclose the empty hole name.
    EXPECT_EQ(d.Rows(D::kEnemyFiles),
              (std::vector<std::string>{"e.unt\t\te.eob\te.hra", "e.unt\t\te.eob\te.hra"}));
    EXPECT_EQ(d.Rows(D::kNeutralFiles), (std::vector<std::string>{"n.unt\tn.hoa\tn.fob\tn.hra"}));
    EXPECT_EQ(d.Rows(D::kVictoryConditions), (std::vector<std::string>{"Time Limit"}));
    d.SelectRow(D::kNeutralFiles, 0);
    EXPECT_TRUE(d.PressButton(D::kNeutralDelete));
    d.SelectRow(D::kVictoryConditions, 0);
    EXPECT_TRUE(d.PressButton(D::kVictoryDelete));
    d.PressCancel();
  })});
  EXPECT_FALSE(m.Edit(nullptr));
  EXPECT_EQ(m.m_unitPlans[1].size(), 1u);
  EXPECT_EQ(m.GetEvents()->FirstEvent(1)->Conditions().GetSize(), 1);

  // OK: Delete of two identical plans removes one of them; texts read back.
  app.AnswerDialogs({As<D>([](D& d) {
    // Both rows read the same, so a delete that removed every match by name would empty the list.
    // One plan has to stay.
    d.SelectRow(D::kEnemyFiles, 1);
    EXPECT_TRUE(d.PressButton(D::kEnemyDelete));
    EXPECT_EQ(d.Rows(D::kEnemyFiles).size(), 1u);
    d.SetControlText(D::kName, "Take the bridge");
    d.SetControlText(D::kLossMessage, "Line one\r\nline two");
    // 6400 is accepted as the top of the range; the next test has 6401 refused.
    d.SetControlText(D::kDirection, "6400");
    d.SelectRow(D::kVictoryConditions, 0);
    EXPECT_TRUE(d.PressButton(D::kVictoryDelete));
    EXPECT_TRUE(d.PressOK());
  })});
  ASSERT_TRUE(m.Edit(nullptr));
  EXPECT_EQ(m.m_name, "Take the bridge");
  EXPECT_EQ(m.m_lossMessage, "Line one\r\nline two");
  EXPECT_EQ(m.m_direction, 6400);
  EXPECT_EQ(m.m_unitPlans[0], (std::vector<std::string>{"e.unt"}));
  // Shrinks from two empty names to one: Delete drops the same place from each parallel list, even
  // where the name there is empty.
  EXPECT_EQ(m.m_holePlans[0], (std::vector<std::string>{""}));
  EXPECT_EQ(m.m_unitPlans[1], (std::vector<std::string>{"n.unt"}));
  EXPECT_EQ(m.GetEvents()->FirstEvent(1)->Conditions().GetSize(), 0);
  EXPECT_NE(m.GetEvents()->FirstEvent(2), nullptr);
}

TEST(MissionEdit, TheDirectionIsCheckedOnOk) {
  BuilderDialogApp app;
  CMission m;
  m.m_direction = 10;
  // One value above the range, one below it and one that is no number. The refused OK leaves the
  // dialog unconfirmed, so Edit returns false and the mission keeps 10.
  for (const char* typed : {"6401", "-1", "x"}) {
    app.AnswerDialogs({As<D>([typed](D& d) {
      d.SetControlText(D::kDirection, typed);
      EXPECT_FALSE(d.PressOK()) << typed;
      EXPECT_EQ(d.FailedControl(), D::kDirection);
    })});
    EXPECT_FALSE(m.Edit(nullptr));
    EXPECT_EQ(m.m_direction, 10);
  }
}

TEST(MissionEdit, AddingANeutralPlanAsksForEachAssociatedFile) {
  BuilderDialogApp app;
  const fs::path data = app.UseTempBase() / "Data";
  CMission m;
  app.AnswerFileDialogs({(data / "n.unt").string(), (data / "n.fob").string(), std::nullopt});
  // The replies interleave with the file choosers: n.unt is chosen, Yes to an obstacle list opens
  // the chooser that gives n.fob, No skips the hole file without a chooser, and Yes to a hierarchy
  // opens a third chooser, which is cancelled. Hence three messages and three choosers.
  app.AnswerMessages({MsgResult::Yes, MsgResult::No, MsgResult::Yes});
  app.AnswerDialogs({As<D>([](D& d) {
    EXPECT_TRUE(d.PressButton(D::kNeutralAdd));
    EXPECT_EQ(d.Rows(D::kNeutralFiles), (std::vector<std::string>{"n.unt\t\tn.fob\t"}));
    EXPECT_TRUE(d.PressOK());
  })});
  ASSERT_TRUE(m.Edit(nullptr));
  EXPECT_EQ(m.m_unitPlans[1], (std::vector<std::string>{"n.unt"}));
  EXPECT_EQ(m.m_obstaclePlans[1], (std::vector<std::string>{"n.fob"}));
  // Declining a file and cancelling its chooser end alike, in an empty string that keeps the lists
  // the same length.
  EXPECT_EQ(m.m_holePlans[1], (std::vector<std::string>{""}));
  EXPECT_EQ(m.m_hierarchyPlans[1], (std::vector<std::string>{""}));
  ASSERT_EQ(app.fileDialogs.size(), 3u);
  EXPECT_EQ(app.fileDialogs[1].defaultExt, "fob");
  EXPECT_EQ(app.fileDialogs[2].initialName, "*.hra");
  ASSERT_EQ(app.messages.size(), 3u);
  EXPECT_EQ(app.messages[0].text, "Do you want to associate a neutral\nobstacle list with this file?");
  EXPECT_EQ(app.messages[2].caption, "Hierarchy?");

  // Cancelling the unit file adds nothing.
  app.AnswerFileDialogs({std::nullopt});
  app.AnswerDialogs({As<D>([](D& d) {
    // The button reports failure when no unit file is chosen, yet the dialog stays usable and OK
    // still succeeds.
    EXPECT_FALSE(d.PressButton(D::kEnemyAdd));
    d.PressOK();
  })});
  ASSERT_TRUE(m.Edit(nullptr));
  EXPECT_TRUE(m.m_unitPlans[0].empty());
}

TEST(MissionEdit, TheReducedTemplateShowsNoPlansAndKeepsThem) {
  BuilderDialogApp app;
  app.State().builderWizardMode = true;
  CMission m;
  Fill(m);
  app.AnswerDialogs({As<D>([](D& d) {
    EXPECT_EQ(d.TemplateId(), 333);
    // The mission has two enemy plans, but this template shows none and its plan buttons do
    // nothing.
    EXPECT_TRUE(d.Rows(D::kEnemyFiles).empty());
    EXPECT_EQ(d.Rows(D::kVictoryConditions).size(), 1u);
    EXPECT_FALSE(d.PressButton(D::kEnemyAdd));
    EXPECT_FALSE(d.PressButton(D::kEnemyDelete));
    EXPECT_TRUE(d.PressOK());
  })});
  ASSERT_TRUE(m.Edit(nullptr));
  // OK must leave the plan lists alone here; storing the empty rows would wipe the plans of the
  // mission.
  EXPECT_EQ(m.m_unitPlans[0].size(), 2u);
  EXPECT_EQ(m.m_hierarchyPlans[1], (std::vector<std::string>{"n.hra"}));
}

TEST(MissionCommands, EditMakesTheMissionAndDropsItAgainOnCancel) {
  BuilderDialogApp app;
  CQorsmithDoc doc;
  // The document starts without missions, so EditMission makes them for the edit and has to drop
  // them again on Cancel.
  app.AnswerDialogs({[](qor::DialogController& d) { d.PressCancel(); }});
  EXPECT_FALSE(doc.EditMission(2));
  EXPECT_EQ(doc.GetMissions(), nullptr);

  app.AnswerDialogs({As<D>([](D& d) {
    d.SetControlText(D::kDirection, "3200");
    EXPECT_TRUE(d.PressOK());
  })});
  ASSERT_TRUE(doc.EditMission(1));
  ASSERT_NE(doc.GetMissions(), nullptr);
  EXPECT_EQ(doc.GetMissions()->GetMission(1)->m_direction, 3200);
  // OK also copies the direction into the application state, under the index of the side.
  EXPECT_EQ(app.State().missionDirection[1], 3200);
  EXPECT_FALSE(doc.HasMissionPlans(1));
  // Sides run from 0 to 2, so 3 is refused.
  EXPECT_FALSE(doc.EditMission(3));
}

// The plans of side 1 are kept in group 0 of the friendly mission, so both HasMissionPlans(1) and
// DeleteBattlePlan(1) work on that group.
TEST(MissionCommands, BattlePlanDeleteRemovesTheChosenPlanOfTheFriendlyMission) {
  BuilderDialogApp app;
  const fs::path data = app.UseTempBase() / "Data";
  std::ofstream(data / "T_enemy_1.unt") << "u";
  CQorsmithDoc doc;
  app.AnswerDialogs({As<D>([](D& d) { d.PressOK(); })});
  ASSERT_TRUE(doc.EditMission(0));
  CMission* friendly = doc.GetMissions()->GetMission(0);
  // Deleting a plan also writes the mission file, so the mission needs a name; f.msn is checked on
  // disk below.
  friendly->m_fileName = "f.msn";
  for (auto* list : {&friendly->m_unitPlans[0], &friendly->m_holePlans[0], &friendly->m_obstaclePlans[0],
                     &friendly->m_hierarchyPlans[0]})
    *list = {"", ""};
  friendly->m_unitPlans[0] = {"T_enemy_0.unt", "T_enemy_1.unt"};
  EXPECT_TRUE(doc.HasMissionPlans(1));
  // The choice counts from zero: 1 picks T_enemy_1.unt, whose file is deleted along with its list
  // entry.
  app.AnswerChoices({1});
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(doc.DeleteBattlePlan(1));
  EXPECT_EQ(friendly->m_unitPlans[0], (std::vector<std::string>{"T_enemy_0.unt"}));
  EXPECT_FALSE(fs::exists(data / "T_enemy_1.unt"));
  EXPECT_TRUE(fs::exists(data / "f.msn"));
  // A choice of -1 stands for a cancelled chooser. The call for side 2 fails as well, as that side
  // has no plans.
  app.AnswerChoices({-1});
  EXPECT_FALSE(doc.DeleteBattlePlan(1));
  EXPECT_FALSE(doc.DeleteBattlePlan(2));
}

TEST(OpordCommands, TheOrderRecordIsEditedAndCancelKeepsIt) {
  BuilderDialogApp app;
  CQorsmithDoc doc;
  app.AnswerDialogs({[](qor::DialogController& d) { d.PressCancel(); }});
  EXPECT_FALSE(doc.EditOpordOrder());
  EXPECT_EQ(doc.GetOpord(), nullptr);
  app.AnswerDialogs({As<COrderPageDialog>([](COrderPageDialog& d) {
    d.SetControlText(COrderPageDialog::kMission, "Attack at dawn");
    d.SetControlText(COrderPageDialog::kPage, "order.htm");
    EXPECT_TRUE(d.PressOK());
  })});
  ASSERT_TRUE(doc.EditOpordOrder());
  // This pointer is read again after the cancelled edit below, so that edit has to leave the same
  // order object in place.
  COrder* order = doc.GetOpord()->GetOrder();
  EXPECT_EQ(order->m_missionName, "Attack at dawn");
  EXPECT_EQ(order->m_documentName, "order.htm");
  app.AnswerDialogs({As<COrderPageDialog>([](COrderPageDialog& d) {
    EXPECT_EQ(d.ControlText(COrderPageDialog::kMission), "Attack at dawn");
    d.SetControlText(COrderPageDialog::kMission, "changed");
    d.PressCancel();
  })});
  EXPECT_FALSE(doc.EditOpordOrder());
  EXPECT_EQ(order->m_missionName, "Attack at dawn");
}

TEST(SelectFaction, TheChosenRadioIsTheSide) {
  BuilderDialogApp app;
  qor::SelectFactionMembers members;
  app.AnswerDialogs({As<CSelectFactionDialog>([](CSelectFactionDialog& d) {
    EXPECT_EQ(d.Caption(), "Select a Faction");
    // The radio group reads and writes as the index of the chosen button in text form, and that
    // index becomes the side.
    EXPECT_EQ(d.ControlText(CSelectFactionDialog::kFaction), "0");
    d.SetControlText(CSelectFactionDialog::kFaction, "2");
    EXPECT_TRUE(d.PressOK());
  })});
  ASSERT_TRUE(app.RunMembersDialog(members));
  EXPECT_EQ(members.side, 2);
}

}  // namespace

namespace {

// Reads the file unaltered: binary mode keeps the line ends, and the stream buffer iterator does
// not skip white space. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Compares a first save with the save of a freshly read copy, so a field lost or changed on the
// way in or out shows up as different bytes.
TEST(EditedFiles, MissionOrderAndHierarchyStoreBackByteForByte) {
  BuilderDialogApp app;
  const fs::path data = app.UseTempBase() / "Data";
  CMission mission;
  Fill(mission);
  app.AnswerDialogs({As<D>([](D& d) {
    d.SetControlText(D::kDescription, "Two lines\r\nof text");
    d.PressOK();
  })});
  ASSERT_TRUE(mission.Edit(nullptr));
  ASSERT_TRUE(mission.SaveFile("edited.msn"));
  const auto written = Bytes(data / "edited.msn");
  CMission read;
  ASSERT_TRUE(ReadMissionFile(read, "edited.msn"));
  EXPECT_EQ(read.m_description, "Two lines\r\nof text");
  // Reading has set the file name, so this save overwrites the file whose bytes were taken above.
  ASSERT_TRUE(read.SaveFile(read.m_fileName));
  EXPECT_EQ(Bytes(data / "edited.msn"), written);

  COrder order;
  app.AnswerDialogs({As<COrderPageDialog>([](COrderPageDialog& d) {
    d.SetControlText(COrderPageDialog::kMission, "Defend");
    d.SetControlText(COrderPageDialog::kPage, "page.htm");
    d.PressOK();
  })});
  ASSERT_TRUE(order.Edit());
  ASSERT_TRUE(order.SaveAs("edited.ord"));
  const auto orderBytes = Bytes(data / "edited.ord");
  COrder readOrder;
  // The loader returns 1 on success, not a bool.
  ASSERT_EQ(LoadOperationsOrderFile(&readOrder, "edited.ord"), 1);
  EXPECT_EQ(readOrder.m_documentName, "page.htm");
  ASSERT_TRUE(readOrder.SaveAs(readOrder.m_fileName));
  EXPECT_EQ(Bytes(data / "edited.ord"), orderBytes);
  EXPECT_TRUE(app.messages.empty());
}

}  // namespace
