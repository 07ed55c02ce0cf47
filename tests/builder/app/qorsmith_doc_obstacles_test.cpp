// The document's obstacle and hole rows through the builder's dialogs, the
// conversion command and the clock test's fire-mission step, on the bundled
// demo.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "builder/mapedit/builder_obstacle_dialog.h"
#include "builder/mapedit/hole_properties_dialog.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

using qor::DialogController;
using qor::MsgResult;
using qor::testing::BuilderOnDemo;
using qor::testing::FakeApp;

// Exercises adding, editing and converting obstacles and holes, and the stepping of fire missions,
// with queued dialog answers. Number and Cancel build such answers, and a list of them is used up
// in order: for a block add, first the properties dialog, then two numbers. Block adds return a
// selection of the new items, which the selection edits then take as input. Tests call Open
// themselves, because the conversion test must first see the document without a map.
FakeApp::DialogAnswer Number(int value) {
  return [value](DialogController& d) {
    ASSERT_NE(dynamic_cast<CEnterNumberDialog*>(&d), nullptr);
    d.SetControlText(CEnterNumberDialog::kValue, std::to_string(value));
    d.PressOK();
  };
}
FakeApp::DialogAnswer Cancel() {
  return [](DialogController& d) { d.PressCancel(); };
}

class DocObstaclesTest : public ::testing::Test {
 protected:
  void Open() {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    ASSERT_NE(doc.GetGameMap(), nullptr);
    demo.app.messages.clear();
  }
  // Gives -1 when the obstacles or the side's array are absent, which keeps a missing array apart
  // from an empty one.
  int Count(int side) const {
    CObstacleArray* a = doc.GetObstacles() ? doc.GetObstacles()->GetPresentArray(side) : nullptr;
    return a ? a->GetSize() : -1;
  }
  BuilderOnDemo demo;
  CQorsmithDoc doc;
};

TEST_F(DocObstaclesTest, BlockAddLaysTheDialogsTemplateInRows) {
  Open();
  const int before = Count(1);
  demo.app.AnswerDialogs({[](DialogController& d) {
                            auto* dialog = dynamic_cast<CBuilderObstacleDialog*>(&d);
                            ASSERT_NE(dialog, nullptr);
                            d.PressButton(CBuilderObstacleDialog::kTankDitch);
                            d.SetControlText(CBuilderObstacleDialog::kDensity, "60");
                            d.PressOK();
                          },
                          Number(3), Number(2)});
  auto selection = doc.BlockAddObstacleRows(1);
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->m_side, 1);
  // The answers 3 and 2 give three obstacles, not six: the first number is the total and the
  // second does not multiply it.
  ASSERT_EQ(selection->GetSize(), 3);
  // A side without an array counts as -1, which is raised to 0 here so that the sum is right
  // whether or not the demo had one.
  EXPECT_EQ(Count(1), std::max(before, 0) + 3);
  // The selection holds indexes into the side's array, not the obstacles, so the last one laid is
  // looked up through its m_unitIndex.
  const CObstacle* laid = doc.GetObstacles()->GetObstacle(selection->GetAt(2)->m_unitIndex, 1);
  ASSERT_NE(laid, nullptr);
  EXPECT_EQ(laid->GetRuntimeClass(), &CEnemyObstacle::kClass);
  EXPECT_EQ(laid->m_type, CObstacle::kTankDitch);
  EXPECT_EQ(laid->m_density, 60);
  EXPECT_TRUE(doc.IsModified());

  // Cancelled at the dialog or at a number: nothing is added.
  const int now = Count(1);
  demo.app.AnswerDialogs({Cancel()});
  EXPECT_EQ(doc.BlockAddObstacleRows(1), nullptr);
  // The dialog and the first number are accepted and only the second number is cancelled. None of
  // the four obstacles may be left behind.
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }, Number(4), Cancel()});
  EXPECT_EQ(doc.BlockAddObstacleRows(1), nullptr);
  EXPECT_EQ(Count(1), now);
}

TEST_F(DocObstaclesTest, HoleRowsMakeASideArrayOnlyWhenLaid) {
  Open();
  // The side must start without an array, or the check after the cancel would prove nothing.
  if (doc.GetHoles()) doc.GetHoles()->DropSide(2);
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }, Cancel()});
  EXPECT_EQ(doc.BlockAddHoleRows(2), nullptr);
  // The holes component itself may or may not exist after the cancel; only side 2's array must
  // not.
  EXPECT_TRUE(!doc.GetHoles() || !doc.GetHoles()->IsPresent(2));

  demo.app.AnswerDialogs({[](DialogController& d) {
                            d.SetControlText(CHolePropertiesDialog::kKindGroup, "1");
                            d.SetControlText(CHolePropertiesDialog::kDirection, "1600");
                            d.PressOK();
                          },
                          Number(2), Number(1)});
  auto selection = doc.BlockAddHoleRows(2);
  ASSERT_NE(selection, nullptr);
  CHoleArray* holes = doc.GetHoles()->GetPresentArray(2);
  ASSERT_NE(holes, nullptr);
  // As with the obstacles, the first number is the total: 2 and 1 lay two holes.
  ASSERT_EQ(holes->GetSize(), 2);
  EXPECT_EQ(holes->GetAt(1)->m_kind, CHole::kVehicle);
  EXPECT_FLOAT_EQ(holes->GetAt(1)->m_x, 35.0f);

  // The selection's direction through Hole Properties, the kind not offered.
  demo.app.AnswerDialogs({[](DialogController& d) {
    auto* dialog = dynamic_cast<CHolePropertiesDialog*>(&d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsKindEnabled());
    d.SetControlText(CHolePropertiesDialog::kDirection, "3200");
    d.PressOK();
  }});
  ASSERT_TRUE(doc.EditHoleSelectionDirection(selection.get()));
  // 3200 entered is half of a 6400 circle, stored as pi radians, and every hole on the side must
  // have it because both were in the selection.
  for (const auto& hole : *holes) EXPECT_NEAR(hole->m_direction, 3.1415927f, 1e-6);
}

TEST_F(DocObstaclesTest, SelectionAttitudeAndOneObstacleThroughTheBuildersDialog) {
  Open();
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }, Number(2), Number(1)});
  auto selection = doc.BlockAddObstacleRows(0);
  ASSERT_NE(selection, nullptr);
  demo.app.AnswerDialogs({[](DialogController& d) {
    // Editing a selection opens with no type chosen. Confirming it that way changes the attitude
    // and leaves each obstacle's type alone, as the minefield check below shows.
    EXPECT_EQ(d.ControlText(CBuilderObstacleDialog::kTypeGroup), "-1");
    d.SetControlText(CBuilderObstacleDialog::kAttitude, "3200");
    d.PressOK();
  }});
  ASSERT_TRUE(doc.EditObstacleSelectionAttitude(selection.get()));
  const int first = selection->GetAt(0)->m_unitIndex;
  // An obstacle's attitude stays in the entered unit, 3200, whereas a hole's direction is turned
  // into radians.
  EXPECT_EQ(doc.GetObstacles()->GetObstacle(first, 0)->m_attitude, 3200);
  EXPECT_EQ(doc.GetObstacles()->GetObstacle(first, 0)->m_type, CObstacle::kMineField);

  demo.app.AnswerDialogs({[](DialogController& d) {
    d.PressButton(CBuilderObstacleDialog::kRoadCrater);
    d.PressOK();
  }});
  ASSERT_TRUE(doc.EditObstacleInDialog(first, 0));
  EXPECT_EQ(doc.GetObstacles()->GetObstacle(first, 0)->m_type, CObstacle::kRoadCrater);
  // The answer only presses the type button, so the length of 8 comes with the change to a road
  // crater.
  EXPECT_EQ(doc.GetObstacles()->GetObstacle(first, 0)->m_length, 8);
  // No obstacle has this index, so the edit is refused; no dialog answer is queued for it.
  EXPECT_FALSE(doc.EditObstacleInDialog(9999, 0));
}

TEST_F(DocObstaclesTest, SingleObstaclesAndHolesThroughTheBuildersDialogs) {
  Open();
  const int before = Count(2);
  demo.app.AnswerDialogs({Cancel()});
  // -99 is the result when nothing was added; a successful add returns the new item's index, which
  // is 0 or more.
  EXPECT_EQ(doc.AddObstacleInDialog(2), -99);
  EXPECT_EQ(Count(2), before);
  demo.app.AnswerDialogs({[](DialogController& d) {
    ASSERT_NE(dynamic_cast<CBuilderObstacleDialog*>(&d), nullptr);
    d.PressButton(CBuilderObstacleDialog::kWire);
    d.PressOK();
  }});
  const int index = doc.AddObstacleInDialog(2);
  ASSERT_GE(index, 0);
  EXPECT_EQ(doc.GetObstacles()->GetObstacle(index, 2)->m_type, CObstacle::kWire);
  // Side 2 uses the enemy class too, just as side 1 does in the block add.
  EXPECT_EQ(doc.GetObstacles()->GetObstacle(index, 2)->GetRuntimeClass(), &CEnemyObstacle::kClass);

  demo.app.AnswerDialogs({[](DialogController& d) {
    ASSERT_NE(dynamic_cast<CHolePropertiesDialog*>(&d), nullptr);
    d.SetControlText(CHolePropertiesDialog::kKindGroup, "1");
    d.PressOK();
  }});
  const int hole = doc.AddHoleInDialog(0);
  ASSERT_GE(hole, 0);
  EXPECT_EQ(doc.GetHoles()->GetHoleArrayItem(hole, 0)->m_kind, CHole::kVehicle);
  // The tests use sides 0 to 2, and 3 is refused with the same -99.
  EXPECT_EQ(doc.AddHoleInDialog(3), -99);
}

TEST_F(DocObstaclesTest, ConvertNeedsTheMap) {
  // Nothing is open yet, so there is no map. The command must refuse before it asks for a file,
  // which the empty dialog record confirms.
  EXPECT_FALSE(doc.CanConvertObstacleArrays());
  EXPECT_FALSE(doc.ConvertObstacleArrays(true));
  EXPECT_TRUE(demo.app.fileDialogs.empty());
  Open();
  EXPECT_TRUE(doc.CanConvertObstacleArrays());
  // An empty optional is the answer of a cancelled file dialog: the command did ask, but converts
  // nothing.
  demo.app.AnswerFileDialogs({std::nullopt});
  EXPECT_FALSE(doc.ConvertObstacleArrays(false));
  ASSERT_EQ(demo.app.fileDialogs.size(), 1u);
  EXPECT_EQ(demo.app.fileDialogs[0].defaultExt, "eob");
}

TEST_F(DocObstaclesTest, ClockTestStepsFireMissionsOncePerAdvance) {
  Open();
  CFireMissionArray* missions = doc.GetFireMissions();
  ASSERT_NE(missions, nullptr);
  // Clears the demo's own missions so that index 0 and the removal count concern only the one
  // added here.
  missions->RemoveAll();
  missions->Add(
      std::make_unique<CFireMission>(1.0f, 1.0f, 1, 0, CTimeSpan(0), CTimeSpan(60), 0, 0, 1600, 0, 0, "X"));
  int removed = 0;
  // The step acts on a change of the elapsed time, not on each call. After these five calls the
  // count is 3 and the mission is still there; the next new second, 63, removes it, and the call
  // returns 1 for the one removed.
  for (int64_t t : {59, 60, 60, 61, 62}) {
    demo.app.SetElapsed(CTimeSpan(t));
    removed += doc.StepFireMissionClockTest();
  }
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(missions->GetAt(0)->m_count, 3);  // the repeated 60 was no step
  demo.app.SetElapsed(CTimeSpan(63));
  EXPECT_EQ(doc.StepFireMissionClockTest(), 1);
  EXPECT_TRUE(missions->IsEmpty());
}

}  // namespace
