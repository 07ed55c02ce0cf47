// The document's menu commands on the bundled demo: the shared steps
// (presence, confirmation, creation with rollback, the modified flag),
// the component commands' questions and toggles, and the clock test's
// units snapshot.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "builder/app/builder_commands.h"
#include "builder/app/builder_update_rules.h"
#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/environment.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_tree.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

using qor::MsgResult;
using qor::testing::BuilderOnDemo;

class TestDoc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;
};

class DocCommandsTest : public ::testing::Test {
 protected:
  DocCommandsTest() {
    demo.app.State().enemyPlanOpen = false;
    demo.app.State().neutralPlanOpen = false;
  }
  void Open() {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    doc.SetModifiedFlag(false);
    demo.app.messages.clear();
  }
  int Boxes(const std::string& caption) const {
    int n = 0;
    for (const auto& m : demo.app.messages) n += m.caption == caption;
    return n;
  }
  BuilderOnDemo demo;
  TestDoc doc;
};

// The shared steps in their order: a refused warning stops before the
// component is made or the call runs; a component made for a failing call
// goes again, one that existed stays.
TEST_F(DocCommandsTest, TheSharedStepsConfirmCreateAndRollBack) {
  doc.OnNewDocument();
  doc.SetModifiedFlag(false);
  CQorsmithDoc::CommandSteps steps;
  steps.create = CQorDoc::kOpord;
  steps.confirm = "Replace it?";
  int calls = 0;
  auto failing = [&calls] {
    ++calls;
    return false;
  };
  // Absent: no warning is needed, the component is made for the call and
  // dropped again when it fails.
  EXPECT_FALSE(doc.RunCommand(steps, failing));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(demo.app.messages.empty());
  EXPECT_FALSE(doc.IsPresent(CQorDoc::kOpord));
  EXPECT_FALSE(doc.IsModified());
  // Present: Cancel ends it before the call; OK runs it, and a failure
  // keeps the component that was there.
  EXPECT_TRUE(doc.RunCommand(steps, [] { return true; }));
  ASSERT_TRUE(doc.IsPresent(CQorDoc::kOpord));
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  demo.app.AnswerMessages({MsgResult::Cancel, MsgResult::Ok});
  EXPECT_FALSE(doc.RunCommand(steps, failing));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(doc.RunCommand(steps, failing));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(doc.IsPresent(CQorDoc::kOpord));
  ASSERT_EQ(demo.app.messages.size(), 2u);
  EXPECT_EQ(demo.app.messages[0].caption, "Warning");
  EXPECT_FALSE(doc.IsModified());
  // A needed component that is absent ends it silently.
  steps = {};
  steps.needs = {CQorDoc::kDatabase};
  EXPECT_FALSE(doc.RunCommand(steps, failing));
  EXPECT_EQ(calls, 2);
}

TEST_F(DocCommandsTest, EnvironmentOpenAsksOnlyWhenOneIsLoaded) {
  Open();
  CQorEnvironment* loaded = doc.GetEnvironmentComponent();
  ASSERT_NE(loaded, nullptr) << "the demo has an environment";
  // With one: Cancel keeps it, and no file is asked for.
  demo.app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(doc.OnEnvironmentOpen());
  ASSERT_EQ(demo.app.messages.size(), 1u);
  EXPECT_EQ(demo.app.messages[0].text,
            "You are about to destroy the currently loaded Environment.\nDo you want to continue?");
  EXPECT_EQ(demo.app.messages[0].caption, "Warning");
  EXPECT_EQ(doc.GetEnvironmentComponent(), loaded);
  EXPECT_TRUE(demo.app.fileDialogs.empty());
  EXPECT_FALSE(doc.IsModified());
  const std::string file = loaded->m_name;

  // Without one: no question, the file dialog, and the opened file kept.
  doc.DropComponent(CQorDoc::kEnvironment);
  demo.app.messages.clear();
  demo.app.AnswerFileDialogs({(demo.Data() / file).string()});
  EXPECT_TRUE(doc.OnEnvironmentOpen());
  EXPECT_TRUE(demo.app.messages.empty());
  EXPECT_EQ(demo.app.fileDialogs.size(), 1u);
  ASSERT_NE(doc.GetEnvironmentComponent(), nullptr);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocCommandsTest, MissionOpenWithoutMissionsAsksNothingAndACancelChangesNothing) {
  Open();
  ASSERT_NE(doc.GetMissions(), nullptr);
  const std::string list = doc.GetMissions()->m_fileName;
  CQorMissions* before = doc.GetMissions();
  demo.app.AnswerMessages({MsgResult::Ok});
  EXPECT_FALSE(doc.OnMissionOpenList());  // the file dialog cancelled
  EXPECT_EQ(Boxes("Warning"), 1);
  EXPECT_EQ(doc.GetMissions(), before);
  EXPECT_FALSE(doc.IsModified());

  doc.DropComponent(CQorDoc::kMissions);
  demo.app.messages.clear();
  demo.app.AnswerFileDialogs({(demo.Data() / list).string()});
  EXPECT_TRUE(doc.OnMissionOpenList());
  EXPECT_EQ(Boxes("Warning"), 0);
  EXPECT_TRUE(doc.IsPresent(CQorDoc::kMissions));
  EXPECT_TRUE(doc.IsModified());
}

// The whole-list saves mark the document modified even when cancelled; the
// one-side saves only on success.
struct SaveRow {
  const char* name;
  std::function<bool(TestDoc&)> cancelledSave;
  bool marksModified;
};

class CancelledSaveTest : public DocCommandsTest, public ::testing::WithParamInterface<SaveRow> {};

TEST_P(CancelledSaveTest, MarksTheDocumentAsItsFamilyDoes) {
  Open();
  EXPECT_FALSE(GetParam().cancelledSave(doc));
  EXPECT_EQ(doc.IsModified(), GetParam().marksModified);
}

const SaveRow kCancelledSaves[] = {
    {"ObstacleSaveAs", [](TestDoc& d) { return d.OnObstacleSave(true); }, true},
    {"HoleSaveAs", [](TestDoc& d) { return d.OnHoleSave(true); }, true},
    {"EnvironmentSaveAs", [](TestDoc& d) { return d.OnEnvironmentSave(true); }, true},
    {"MissionSaveAs", [](TestDoc& d) { return d.OnMissionSaveAll(true); }, true},
    {"OpordSaveAs", [](TestDoc& d) { return d.OnOpordSave(true); }, true},
    {"FriendlyObstacleArraySaveAs", [](TestDoc& d) { return d.OnObstacleArraySave(0, true); }, false},
    {"FriendlyMissionSaveAs", [](TestDoc& d) { return d.OnMissionSave(0, true); }, false},
    {"FriendlyUnitArraySaveAs", [](TestDoc& d) { return d.OnUnitArraySave(0, true); }, false},
    {"UnitSaveAs", [](TestDoc& d) { return d.OnUnitSave(true); }, false},
};

INSTANTIATE_TEST_SUITE_P(Commands, CancelledSaveTest, ::testing::ValuesIn(kCancelledSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocCommandsTest, NewEnemyUnitArrayMarksTheDocumentEvenWhenItFails) {
  // Without a database no array can be made, for either side.
  doc.OnNewDocument();
  doc.SetModifiedFlag(false);
  EXPECT_FALSE(doc.OnUnitArrayNewList(2));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.IsPresent(CQorDoc::kUnits)) << "the units made for it are dropped again";
  EXPECT_FALSE(doc.OnUnitArrayNewList(1));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.IsPresent(CQorDoc::kUnits));
}

TEST_F(DocCommandsTest, ACommandWhoseComponentIsAbsentDoesNothing) {
  doc.OnNewDocument();
  doc.SetModifiedFlag(false);
  EXPECT_FALSE(doc.OnHierarchyNewList(0, true));
  EXPECT_FALSE(doc.OnObstacleSave(false));
  EXPECT_FALSE(doc.OnMissionSave(1, false));
  EXPECT_FALSE(doc.OnFireMissionLog(0));
  EXPECT_FALSE(doc.OnHierarchyTree(0));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(demo.app.messages.empty());
  EXPECT_TRUE(demo.app.fileDialogs.empty());
}

TEST_F(DocCommandsTest, TheHierarchyTreeItemShowsThenHidesWithItsMark) {
  Open();
  CQorUnits* units = doc.GetUnits();
  int side = -1;
  for (int s : {1, 0, 2})
    if (side < 0 && units->HasUnits(s) && units->HasHierarchy(s)) side = s;
  ASSERT_GE(side, 0);
  qor::HierarchyTree* tree = units->GetHierarchy(side)->GetTree();
  auto mark = [&] { return qor::EvaluateUpdateRule(qor::UpdateRule::kTree, side, {&doc, false}).checked; };
  EXPECT_FALSE(mark());
  EXPECT_TRUE(doc.OnHierarchyTree(side));
  EXPECT_TRUE(tree->IsShown());
  EXPECT_TRUE(mark());
  EXPECT_TRUE(doc.OnHierarchyTree(side));
  EXPECT_FALSE(tree->IsShown());
  EXPECT_FALSE(mark());
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocCommandsTest, TheFireMissionLogOpensForASideWithUnits) {
  Open();
  CQorUnits* units = doc.GetUnits();
  for (int side = 0; side < 3; ++side) {
    SCOPED_TRACE(side);
    const qor::RuleResult r = qor::EvaluateUpdateRule(qor::UpdateRule::kFmLog, side, {&doc, false});
    EXPECT_EQ(r.enabled, units->HasUnits(side));
    if (!r.enabled) continue;
    EXPECT_TRUE(doc.OnFireMissionLog(side));
    EXPECT_TRUE(qor::EvaluateUpdateRule(qor::UpdateRule::kFmLog, side, {&doc, false}).checked);
    EXPECT_TRUE(doc.OnFireMissionLog(side));  // asked again: it closes
    EXPECT_FALSE(qor::EvaluateUpdateRule(qor::UpdateRule::kFmLog, side, {&doc, false}).checked);
  }
}

// The clock window on, off and on: a new copy each time it goes on, and
// off puts the units back where they were.
TEST_F(DocCommandsTest, EachClockTestStartsFromANewSnapshot) {
  Open();
  CUnit* unit = doc.GetUnits()->GetFriendlyUnits()->GetAt(0);
  ASSERT_NE(unit, nullptr);
  const float x = unit->m_x;
  doc.TakeUnitsSnapshot();
  CQorUnits* first = doc.GetUnitsSnapshot();
  ASSERT_NE(first, nullptr);
  doc.TakeUnitsSnapshot();
  EXPECT_EQ(doc.GetUnitsSnapshot(), first) << "one copy per clock test";
  unit->m_x = x + 500.0f;
  doc.RestoreUnitsSnapshot();
  EXPECT_EQ(doc.GetUnitsSnapshot(), nullptr);
  EXPECT_FLOAT_EQ(doc.GetUnits()->GetFriendlyUnits()->GetAt(0)->m_x, x);
  // Without a copy, turning off leaves the units as they are.
  doc.GetUnits()->GetFriendlyUnits()->GetAt(0)->m_x = x + 7.0f;
  doc.RestoreUnitsSnapshot();
  EXPECT_FLOAT_EQ(doc.GetUnits()->GetFriendlyUnits()->GetAt(0)->m_x, x + 7.0f);
  doc.TakeUnitsSnapshot();
  ASSERT_NE(doc.GetUnitsSnapshot(), nullptr);
  EXPECT_FLOAT_EQ(doc.GetUnitsSnapshot()->GetFriendlyUnits()->GetAt(0)->m_x, x + 7.0f);
}

TEST_F(DocCommandsTest, DeletingAnAIOrderAsksWhichAndThenWhetherSure) {
  Open();
  CUnitOrderArray* sop = doc.GetUnits()->GetOrderSOPList();
  ASSERT_TRUE(sop && sop->GetSize() > 0) << "the demo has an order SOP list";
  const int before = sop->GetSize();
  demo.app.AnswerChoices({-1});
  EXPECT_FALSE(doc.OnAIOrdersDelete());
  EXPECT_EQ(sop->GetSize(), before);
  EXPECT_FALSE(doc.IsModified());
  demo.app.AnswerChoices({0});
  demo.app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(doc.OnAIOrdersDelete());
  EXPECT_EQ(doc.GetUnits()->GetOrderSOPList()->GetSize(), before - 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocCommandsTest, VehicleDataNeedsPiecesAndAVehicle) {
  doc.OnNewDocument();
  EXPECT_FALSE(doc.HasVehicleData());
  Open();
  EXPECT_TRUE(doc.HasVehicleData());
  doc.DropComponent(CQorDoc::kDatabase);
  EXPECT_FALSE(doc.HasVehicleData());
}

}  // namespace
