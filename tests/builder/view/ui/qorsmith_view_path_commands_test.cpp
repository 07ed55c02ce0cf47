// The clock test through the builder's real windows, offscreen: the demo
// opened in the started builder, Time > Clock, then the G key runs the
// units while a path is being edited, S stops them and Time > Reset puts
// them back; and the Vantage Suite's refusal of the path keys.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/builder_bitmaps.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/builder_order_commands.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"
#include "gui/game_status_bar.h"
#include "model/battlefield/ui/fire_order_dialog.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/widget_test_support.h"

namespace {

namespace bid = qor::bid;
namespace fs = std::filesystem;

// Flattens the units of each side's first list into three floats each: x, y and the number of path
// nodes, or -1 without a path, which keeps "no path" apart from an empty one. A unit at (100, 50)
// with 40 nodes gives 100, 50, 40. Two digests are equal only if the units stand in the same
// places with paths of the same length.
std::vector<float> Digest(CQorUnits* units) {
  std::vector<float> d;
  for (int side : {0, 1, 2}) {
    const CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(side, 0);
    // A side without a list adds nothing, as the null check is part of the loop's condition.
    for (int i = 0; list && i < list->GetSize(); ++i) {
      const CUnit* u = list->GetAt(i);
      const CNodeArray* path = units->GetUnitPath(i, 0, side);
      d.insert(d.end(), {u->m_x, u->m_y, float(path ? path->GetSize() : -1)});
    }
  }
  return d;
}

void WriteText(const fs::path& file, const std::string& text) {
  qor::testing::WriteBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}

// Fixture that runs the whole builder on a private copy of the demo. A test calls Start first,
// since the frame, the view, Commands and Doc all depend on the application made there.
class BuilderClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureWidgetsApp();
    // The tests work in this copy, so whatever they write leaves the bundled demo as it was.
    fs::copy(qor::testing::BundledDemoBase(), m_dir.path(), fs::copy_options::recursive);
    qor::WriteBuilderInterfaceBitmaps(m_dir.path() / "Data");
  }
  void TearDown() override {
    // The application goes while its directory still exists, as `m_dir` is destroyed only with the
    // fixture. The events it leaves behind are then handled before the next test.
    m_app.reset();
    QApplication::processEvents();
  }
  void Start(const std::string& mode) {
    CQorsmithApp::Options options;
    options.scriptedAnswers = true;
    m_app = std::make_unique<CQorsmithApp>(m_dir.path(), options);
    ASSERT_TRUE(m_app->InitInstance({"qorsmith", mode}));
    ASSERT_TRUE(m_app->OpenDocumentFile((m_dir.path() / "Data" / "Demo.kzn").string()));
    frame = m_app->MainFrame();
    ASSERT_TRUE(frame && frame->MapView());
    view = frame->MapView();
    frame->show();
    frame->activateWindow();
    // Qt's shortcuts fire only in an active window, so no key is sent before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  }
  qor::CommandTable& Commands() { return frame->Commands(); }
  CQorsmithDoc& Doc() { return m_app->BuilderDocument(); }
  // A key to the main window, made active as a click on it would (the
  // overview map's window may have taken the focus), with the commands'
  // states as the idle step leaves them.
  void Key(Qt::Key key) {
    frame->activateWindow();
    Commands().UpdateAll();
    QTest::keyClick(frame, key);
  }

  qor::testing::TempDir m_dir;
  std::unique_ptr<CQorsmithApp> m_app;
  // Both pointers belong to the application and are dead once `m_app` is reset.
  CMainFrame* frame = nullptr;
  CQorsmithView* view = nullptr;
};

TEST_F(BuilderClockTest, GRunsTheUnitsWhileAPathIsEditedSStopsAndResetRestores) {
  Start("/rozorer");
  CQorUnits* units = Doc().GetUnits();
  ASSERT_TRUE(units);
  // The scout's path: a string of close nodes, so that it passes some.
  int scout = -99;
  // The loop does not stop at a match, so the last unit whose name begins with "Scout" is taken.
  // -99 is no index and means none was found.
  for (int i = 0; i < units->GetFriendlyUnits()->GetSize(); ++i)
    if (units->GetFriendlyUnits()->GetAt(i)->m_name.rfind("Scout", 0) == 0) scout = i;
  ASSERT_NE(scout, -99);
  {
    const CUnit* u = units->GetUnit(scout, 0, 0);
    CNodeArray path;
    CNodeOrderArray none;
    // The first node is at the unit's own position and the last is 78 map units along x (39 steps
    // of 2).
    for (int i = 0; i < 40; ++i) path.Add(std::make_unique<CNode>(u->m_x + 2.0f * float(i), u->m_y, &none));
    ASSERT_TRUE(Doc().ApplyPathToUnit(scout, 0, 0, &path));
  }
  // Counted from the document's path and not taken as 40, as the nodes passed are worked out from
  // it later.
  const int nodes = Doc().GetUnitPath(scout, 0, 0)->GetSize();
  EXPECT_FALSE(Commands().StateOf(bid::kTimeStart).enabled) << "Start before the clock window";
  Commands().Run(bid::kTimeCompression8);
  Commands().Run(bid::kTimeClock);
  // Taken after the path is given and before the run, so this is the state Reset must bring back.
  const std::vector<float> before = Digest(Doc().GetUnits());

  // While the units run: the scout's path is edited with node 25 in a drag,
  // then S stops the run.
  qor::BuilderToolState& tool = view->m_tool;
  float draggedX = 0.0f;
  // The G key below does not return until the run ends, so whatever must happen during the run is
  // put on timers beforehand.
  QTimer::singleShot(0, frame, [&] {
    Key(Qt::Key_P);  // Show Path
    tool.pathUnit = {0, 0, scout};
    // The editor works on its own copy of the path, so nodes the scout passes must be taken off
    // this copy too, and the drag's index moved with them.
    tool.editedPath = std::make_unique<CNodeArray>(*Doc().GetUnitPath(scout, 0, 0));
    tool.nodeDrag = true;
    tool.dragNodeIndex = 25;
    draggedX = tool.editedPath->GetAt(25)->m_x;
  });
  // At 8X, 1.5 real seconds are about 12 seconds of game time.
  QTimer::singleShot(1500, frame, [&] { Key(Qt::Key_S); });
  // Should S not get through, the test ends all the same.
  QTimer::singleShot(20000, frame, [&] { m_app->StopClock(); });
  Key(Qt::Key_G);
  EXPECT_FALSE(m_app->IsClockRunning());
  EXPECT_GT(m_app->GetElapsedGameTime().GetTotalSeconds(), 0);
  // The limit of 120 game seconds lies between the two ways to stop: about 12 when S works, about
  // 160 when only the 20-second timer ends the run.
  EXPECT_LT(m_app->GetElapsedGameTime().GetTotalSeconds(), 8 * 15) << "S did not stop the run";
  ASSERT_TRUE(tool.pathEdit);
  ASSERT_TRUE(tool.editedPath);
  const int passed = nodes - tool.editedPath->GetSize();
  EXPECT_GT(passed, 0);
  ASSERT_TRUE(tool.nodeDrag);
  // Passed nodes leave from the front, so the index drops by their number: with 5 passed, node 25
  // is now node 20. The x compared next shows that it is still the same node.
  EXPECT_EQ(tool.dragNodeIndex, 25 - passed);
  EXPECT_FLOAT_EQ(tool.editedPath->GetAt(tool.dragNodeIndex)->m_x, draggedX);
  EXPECT_NE(Digest(Doc().GetUnits()), before);

  // Reset, a second short run, Reset again: the state taken before Start.
  Commands().UpdateAll();
  ASSERT_TRUE(Commands().StateOf(bid::kTimeReset).enabled);
  Commands().Run(bid::kTimeReset);
  const std::vector<float> first = Digest(Doc().GetUnits());
  // Compared exactly, with no tolerance: Reset has to put back the stored values themselves.
  EXPECT_EQ(first, before);
  EXPECT_EQ(m_app->GetElapsedGameTime().GetTotalSeconds(), 0);
  // A shorter run, about 2.4 game seconds at 8X. Resetting after it shows that the first Reset did
  // not use up or spoil the saved state.
  QTimer::singleShot(300, frame, [&] { Key(Qt::Key_S); });
  QTimer::singleShot(20000, frame, [&] { m_app->StopClock(); });
  Key(Qt::Key_G);
  EXPECT_LT(m_app->GetElapsedGameTime().GetTotalSeconds(), 8 * 15) << "S did not stop the second run";
  Commands().UpdateAll();
  Commands().Run(bid::kTimeReset);
  EXPECT_EQ(Digest(Doc().GetUnits()), first);
}

TEST_F(BuilderClockTest, FireOrderIsDisabledWhileItsWindowIsOpen) {
  Start("/rozorer");
  // Other windows may be open already, so the count is compared with this one and not with zero.
  const int windows = m_app->State().openWindowCount;
  Commands().UpdateAll();
  ASSERT_TRUE(Commands().StateOf(bid::kActionsFireOrder).enabled);
  Commands().Run(bid::kActionsFireOrder);
  ASSERT_TRUE(view->FireOrderDialog() && view->FireOrderDialog()->IsCreated());
  EXPECT_EQ(m_app->State().openWindowCount, windows + 1);
  EXPECT_FALSE(Commands().StateOf(bid::kActionsFireOrder).enabled);
  // Cancel closes it; the same object opens again.
  const CFireOrderDialog* object = view->FireOrderDialog();
  view->FireOrderDialog()->Button(2)->click();
  QApplication::processEvents();
  EXPECT_TRUE(Commands().StateOf(bid::kActionsFireOrder).enabled);
  Commands().Run(bid::kActionsFireOrder);
  EXPECT_EQ(view->FireOrderDialog(), object);
  EXPECT_TRUE(object->IsCreated());
}

TEST_F(BuilderClockTest, TheClockPanesShowTheClockWithTheSetting) {
  // Written before Start, so that the setting is in place when the application comes up.
  WriteText(m_dir.path() / "setup.txt", "[no clock dialog]true\n");
  Start("/rozorer");
  qor::CGameStatusBar* bar = frame->StatusBar();
  ASSERT_TRUE(bar && bar->HasClockPanes());
  Commands().UpdateAll();
  EXPECT_FALSE(bar->IsPaneEnabled(bid::kPaneElapsedTime));
  EXPECT_TRUE(bar->PaneText(bid::kPaneElapsedTime).isEmpty());
  ASSERT_TRUE(bar->LightPane());
  EXPECT_FALSE(bar->LightPane()->isEnabled());
  // A speed other than the 8X of the run test, which must show as the "(2X)" after the elapsed
  // time.
  Commands().Run(bid::kTimeCompression2);
  Commands().Run(bid::kTimeClock);
  // The panes are brought up to date together with the commands' states, so they are read only
  // after this.
  Commands().UpdateAll();
  EXPECT_TRUE(bar->IsPaneEnabled(bid::kPaneElapsedTime));
  EXPECT_EQ(bar->PaneText(bid::kPaneElapsedTime).toStdString(),
            m_app->GetScenarioClock().Window().elapsedText + " (2X)");
  EXPECT_EQ(bar->PaneText(bid::kPaneGameTime).toStdString(), m_app->GetScenarioClock().Window().gameTimeText);
  ASSERT_TRUE(bar->LightPane());
  EXPECT_TRUE(bar->LightPane()->isEnabled());
}

TEST_F(BuilderClockTest, TheVantageSuiteRefusesThePathKeys) {
  Start("/vantage");
  // A path in edit, a unit and a copied path give the commands something to work on, so their
  // being disabled is not for want of it.
  view->m_tool.pathEdit = true;
  view->m_tool.pathUnit = {0, 0, 0};
  view->m_tool.hasCopiedPath = true;
  Commands().UpdateAll();
  for (int id : {bid::kEditCopy, bid::kEditCut, bid::kEditDelete, bid::kEditPaste, bid::kEditPasteInLine,
                 bid::kEditShowPath, bid::kTimeStart})
    EXPECT_FALSE(Commands().StateOf(id).enabled) << id;
  const bool before = view->m_tool.pathEdit;
  // In the other mode P turns path editing on. Here the mode must stay as it was set.
  QTest::keyClick(frame, Qt::Key_P);
  EXPECT_EQ(view->m_tool.pathEdit, before);
}

}  // namespace
