// The Unit menu without a window, on the bundled demo: the clipboards that
// Copy fills and Paste keeps, the selection each Paste makes, the delete
// mode's toggle, and a cancelled package that leaves nothing to move.
#include "builder/view/builder_unit_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_tool_state.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

using qor::MsgResult;

// Replaces the view behind the Unit menu. Cancelling modes and clearing the selection act on the
// real tool state, so their effects can be checked there, while refreshes and applied selections
// are just counted. The tool pointer must be set before the menu runs a command.
struct RecordingHost : qor::UnitMenuHost {
  void CancelToolModes() override {
    ++cancels;
    tool->CancelToolModes();
  }
  void ClearSelection() override {
    tool->selection.reset();
    tool->selectionFlag = false;
  }
  void ApplyIconStyleAndSize() override {}
  void UpdateOverviewContents() override {}
  void RefreshView() override { ++refreshes; }
  void ApplyViewProperties() override {}
  bool IsOverviewShown() const override { return false; }
  void HideOverviewMap() override {}
  bool IsViewBusy() const override { return false; }
  void ApplySelectionToTool() override { ++applied; }
  bool IsClockWindowOpen() const override { return clockOpen; }

  qor::BuilderToolState* tool = nullptr;
  int cancels = 0, refreshes = 0, applied = 0;
  bool clockOpen = false;
};

// Puts the menu on top of the loaded demo, with a tool state shared by the test, the host and the
// menu. Dialog answers are queued on demo.app before a command and are used up as it runs.
class UnitMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    host.tool = &tool;
    // Drops messages left from opening the document, so that a test sees just the ones its own
    // commands cause.
    demo.app.messages.clear();
  }
  // Replaces the selection with units from array 0 of one side. The indexes are not checked, which
  // lets a test select a unit that does not exist.
  void Select(int side, std::initializer_list<int> unitIndexes) {
    tool.selection = std::make_unique<CTaskOrgArray>();
    tool.selection->m_side = side;
    for (int u : unitIndexes) tool.selection->Add(std::make_unique<CTaskOrg>(u, 0));
    tool.selectionFlag = true;
  }

  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  qor::BuilderToolState tool;
  RecordingHost host;
  // The menu asks for the document through a function each time and does not hold it directly.
  qor::UnitMenu menu{[this] { return &doc; }, tool, host};
};

TEST_F(UnitMenuTest, CopyOfASelectionThatYieldsNothingLeavesPasteOff) {
  EXPECT_FALSE(menu.CanCopy()) << "no selection";
  // No unit has index 999. Copy is still offered because a selection exists, but it finds nothing
  // to put on the clipboard.
  Select(1, {999});
  ASSERT_TRUE(menu.CanCopy());
  menu.Copy();
  EXPECT_FALSE(menu.HasClipboard());
  EXPECT_FALSE(menu.CanPaste());
}

TEST_F(UnitMenuTest, PasteTwiceGivesTwoSetsEachSelectedInTurn) {
  CUnitArray* enemy = doc.GetUnits()->GetPlan(1, 0);
  const int count = enemy->GetSize();
  Select(1, {18});  // Recon
  menu.Copy();
  ASSERT_TRUE(menu.HasClipboard());
  EXPECT_TRUE(menu.CanPaste());
  for (int round = 0; round < 2; ++round) {
    // The queued answers are a pick of entry 0 and a name that differs per round, so the two
    // pasted sets can be told apart.
    demo.app.AnswerChoices({0});
    demo.app.AnswerText({"Recon " + std::to_string(round)});
    menu.Paste(1);
    ASSERT_EQ(enemy->GetSize(), count + round + 1) << round;
    ASSERT_TRUE(tool.selectionFlag);
    ASSERT_TRUE(tool.selection);
    EXPECT_GE(tool.selection->FindUnit(count + round, 0), 0) << round;
    // With 20 units at first, round 0 adds index 20 and checks that 21 is absent. Round 1 adds 21
    // and checks that 20, from the first paste, is no longer selected. FindUnit gives -99 for a
    // unit it does not find.
    EXPECT_EQ(tool.selection->FindUnit(count + 1 - round, 0), -99) << "only this paste's set";
    EXPECT_TRUE(menu.HasClipboard()) << "Paste keeps the clipboard";
    EXPECT_FALSE(tool.unitsBeingAdded);
  }
  EXPECT_EQ(enemy->GetUnit(count)->m_name, "Recon 0");
  EXPECT_EQ(host.applied, 2);
}

TEST_F(UnitMenuTest, CutEmptiesTheSelectionAndPasteStaysOnWhileTheClockIsClosed) {
  Select(1, {18});
  menu.Cut();
  EXPECT_TRUE(menu.HasClipboard());
  EXPECT_FALSE(tool.selectionFlag);
  EXPECT_TRUE(menu.CanPaste());
  // An open clock window disables pasting even though the clipboard is still filled.
  host.clockOpen = true;
  EXPECT_FALSE(menu.CanPaste());
  EXPECT_FALSE(menu.CanCut());
}

TEST_F(UnitMenuTest, DeleteWithoutASelectionOnlyArmsTheModeAndAgainDisarmsIt) {
  const int count = doc.GetUnits()->GetPlan(1, 0)->GetSize();
  ASSERT_TRUE(menu.CanDelete());
  menu.Delete();
  EXPECT_TRUE(menu.IsDeleteArmed());
  menu.Delete();
  EXPECT_FALSE(menu.IsDeleteArmed());
  // The count is unchanged after both calls, so arming and disarming the mode deletes nothing.
  EXPECT_EQ(doc.GetUnits()->GetPlan(1, 0)->GetSize(), count);
  EXPECT_TRUE(demo.app.messages.empty());
}

TEST_F(UnitMenuTest, ACancelledPackageChooserLeavesNoSelectionAndNoMove) {
  ASSERT_TRUE(menu.CanAddUnitOrPackage());
  Select(1, {0});
  // No choice is queued here, unlike in the paste test, so the chooser comes back without a pick.
  menu.AddPackage(1);
  EXPECT_FALSE(tool.unitGroupMove);
  EXPECT_FALSE(tool.unitsBeingAdded);
  EXPECT_GE(host.cancels, 1);
  EXPECT_EQ(demo.app.choiceItems.size(), 1u);
}

TEST_F(UnitMenuTest, UnitNewAsksBeforeReplacingTheLoadedUnits) {
  doc.SetModifiedFlag(false);
  // The answers are used in order: the first NewUnits is cancelled and must leave the units and
  // the modified flag alone, and the second is confirmed.
  demo.app.AnswerMessages({MsgResult::Cancel, MsgResult::Ok});
  menu.NewUnits();
  EXPECT_TRUE(doc.HasSideUnits(-1));
  EXPECT_FALSE(doc.IsModified());
  menu.NewUnits();
  // After the confirmed command the document still has a units object, but one without units in
  // it.
  ASSERT_NE(doc.GetUnits(), nullptr);
  EXPECT_FALSE(doc.HasSideUnits(-1));
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
