// The main menu over the command table: its items and texts, the enabling
// rule of every item through the mission's states, the accelerators taking
// the same test as the menu, the weather pane and Restart Mission.
#include "game/frame/main_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>

#include "game/app/document_commands.h"
#include "game/app/game_view.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "gui/game_status_bar.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

class MainMenu : public GameTest {
 protected:
  CMainFrame& Frame() { return *m_app->MainFrame(); }
  CommandTable& Commands() { return Frame().Commands(); }
  CQorView* View() { return ActiveMapView(); }
  bool Enabled(int id) {
    Commands().UpdateAll();
    return Commands().Action(id)->isEnabled();
  }
  // The first friendly unit becomes the units selection.
  void SelectFirstFriendly() {
    auto selection = std::make_unique<CTaskOrgArray>();
    selection->m_side = 0;
    selection->Add(std::make_unique<CTaskOrg>(0, 0));
    View()->m_tool.selection = std::move(selection);
    View()->m_tool.unitsSelected = true;
  }
};

void CollectIds(const std::vector<MainMenuItem>& items, std::map<int, int>* count) {
  for (const MainMenuItem& item : items) {
    if (item.id) ++(*count)[item.id];
    CollectIds(item.items, count);
  }
}

TEST_F(MainMenu, EveryCommandOnceWithItsTextAndKey) {
  ASSERT_TRUE(Start());
  std::map<int, int> count;
  CollectIds(MainMenuLayout(), &count);
  for (auto [id, n] : count) EXPECT_EQ(n, 1) << id;
  EXPECT_EQ(count.count(cmd::kCreep), 1u);
  QMenuBar* bar = Frame().menuBar();
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Actions", "&Orders", "S&OP", "&Time",
                                 "&Multiplayer", "&Help"}));
  // The menu shows the command table's own action: one action per command.
  QMenu* view = bar->actions()[2]->menu();
  QAction* zoomIn = nullptr;
  for (QAction* a : view->actions()) {
    if (a->data().toInt() == cmd::kZoomIn) zoomIn = a;
  }
  ASSERT_EQ(zoomIn, Commands().Action(cmd::kZoomIn));
  EXPECT_EQ(zoomIn->text(), "Zoom &In");
  EXPECT_EQ(zoomIn->shortcut(), QKeySequence(Qt::Key_Z));
  EXPECT_EQ(Commands().Action(cmd::kHierarchyTree)->text(), "&Hierarchy Tree\t    H");
  EXPECT_EQ(Commands().Action(cmd::kPasteInLine)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
  EXPECT_EQ(Commands().Action(cmd::kHelp)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  // Every accelerator names a command of the menu or the toolbar.
  for (const Accelerator& a : AcceleratorTable()) {
    const bool inMenu = count.count(a.id) != 0;
    bool onToolbar = false;
    for (int mode : {0, 1, 2, 4}) {
      for (int id : CMainFrame::ButtonSet(mode)) onToolbar = onToolbar || id == a.id;
    }
    EXPECT_TRUE(inMenu || onToolbar || a.id == cmd::kEscape || a.id == cmd::kHelpF1) << a.id;
  }
}

// The enabling of each main-menu item through the mission's states:
// no mission, deployment, running, stopped after running, mission over,
// and the last four again with a units selection.
TEST_F(MainMenu, EnablingRuleOfEveryItemOverTheMissionStates) {
  const std::string scenario = WriteScenario();
  ASSERT_TRUE(Start());
  enum StateIndex {
    kNone,
    kDeploy,
    kRunning,
    kStopped,
    kOver,
    kDeploySel,
    kRunningSel,
    kStoppedSel,
    kOverSel
  };
  // One character per state in that order: 1 enabled, 0 disabled.
  struct Row {
    int id;
    const char* enabled;
  };
  const Row rows[] = {
      {cmd::kRestartMission, "000110011"},  // modified or loaded, clock stopped
      {cmd::kQuitMission, "110111011"},     // clock stopped
      {cmd::kShowPath, "011111111"},        // units held, nothing dragged
      {cmd::kUndo, "000000000"},            // path edit with a target
      {cmd::kCut, "000000000"},
      {cmd::kCopy, "000000000"},
      {cmd::kPaste, "000000000"},
      {cmd::kPasteInLine, "000000000"},
      {cmd::kDelete, "000000000"},  // path edit
      {cmd::kColor, "011111111"},   // the map names a colour picture
      {cmd::kMaxIn, "011111111"},
      {cmd::kMaxOut, "011111111"},
      {cmd::kNoZoom, "000000000"},  // the zoom is 1:1
      {cmd::kZoomIn, "011111111"},
      {cmd::kZoomOut, "011111111"},
      {cmd::kShowVehicles, "011111111"},
      {cmd::kShowPlatoons, "011111111"},
      {cmd::kShowCompanies, "011111111"},
      {cmd::kGroupLos, "011111111"},
      {cmd::kLosFan, "011111111"},
      {cmd::kOverviewMap, "011111111"},
      {cmd::kHierarchyTree, "011111111"},
      {cmd::kAutoScroll, "111111111"},
      {cmd::kOptions, "110111011"},  // clock stopped
      {cmd::kFireMission, "011111111"},
      {cmd::kFireOrder, "111111111"},
      {cmd::kFireMissionLog, "011111111"},
      {cmd::kMount, "011111111"},
      {cmd::kDismount, "011111111"},
      {cmd::kUpload, "001110111"},  // not in the deployment phase
      {cmd::kDeployMines, "011111111"},
      {cmd::kStop, "011111111"},
      {cmd::kSprint, "011111111"},
      {cmd::kHoldFire, "011111111"},
      {cmd::kDefilade, "011111111"},
      {cmd::kSmoke, "011111111"},
      {cmd::kRadiate, "011111111"},
      {cmd::kCreep, "000000000"},  // never
      {cmd::kSuppress, "011111111"},
      {cmd::kMaxRange, "011111111"},
      {cmd::kFieldFire, "011111111"},
      {cmd::kFcCopy, "000000000"},  // a picked unit with fire control
      {cmd::kFcPaste, "000000000"},
      {cmd::kFcDelete, "000000000"},  // the max-range or field-of-fire pick
      {cmd::kMarchSpeed, "011111111"},
      {cmd::kHideOnContact, "011111111"},
      {cmd::kEngageOnContact, "011111111"},
      {cmd::kBypassObstacles, "011111111"},
      {cmd::kDismountOnContact, "011111111"},
      {cmd::kDoNotEmplace, "011111111"},
      {cmd::kStartTime, "010111011"},  // clock display on, clock stopped
      {cmd::kStopTime, "001000100"},   // clock running
      {cmd::kRate1, "111111111"},
      {cmd::kChatLog, "000000000"},  // a multiplayer session
      {cmd::kSurrender, "000000000"},
      {cmd::kVehicleSpecs, "011111111"},  // the database's vehicle list
      {cmd::kOnlineHelp, "111111111"},
      {cmd::kTutorial, "111111111"},
  };
  auto check = [&](int state) {
    SCOPED_TRACE(state);
    Commands().UpdateAll();
    for (const Row& row : rows) {
      EXPECT_EQ(Commands().Action(row.id)->isEnabled(), row.enabled[state] == '1')
          << row.id << " " << Commands().Action(row.id)->text().toStdString();
    }
  };
  check(kNone);
  m_app->OpenScenarioFile(scenario);
  ASSERT_TRUE(m_app->IsMissionOpen());
  for (bool selected : {false, true}) {
    if (selected) SelectFirstFriendly();
    m_app->GetScenarioClock().SetElapsed(CTimeSpan(0));
    m_app->Document().SetModifiedFlag(false);
    m_app->Loop().SetMissionOver(false);
    check(selected ? kDeploySel : kDeploy);
    m_app->StartScenarioClock();
    check(selected ? kRunningSel : kRunning);
    m_app->StopScenarioClock();
    // A run leaves elapsed time and a changed document behind.
    m_app->GetScenarioClock().SetElapsed(CTimeSpan(0, 0, 5, 0));
    m_app->Document().SetModifiedFlag(true);
    check(selected ? kStoppedSel : kStopped);
    m_app->Loop().SetMissionOver(true);
    check(selected ? kOverSel : kOver);
    EXPECT_EQ(View()->m_tool.unitsSelected, selected);
  }
}

TEST_F(MainMenu, AcceleratorsTakeTheMenusTest) {
  ASSERT_TRUE(Start({WriteScenario()}));
  CQorView* view = View();
  ASSERT_NE(view, nullptr);
  CQorGameMap* map = view->GetMap();
  ASSERT_NE(map, nullptr);
  Frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  view->viewport()->setFocus();
  const float z = map->GetZoomFactor();
  // The enabling is worked out afresh before the key is matched, even when
  // the action was left disabled by an earlier update.
  Commands().Action(cmd::kZoomIn)->setEnabled(false);
  QTest::keyClick(view->viewport(), Qt::Key_Z);
  EXPECT_FLOAT_EQ(map->GetZoomFactor(), z * 2.0f);
  ASSERT_TRUE(view->StepZoom(99, false));
  EXPECT_TRUE(view->AtMaxZoomIn());
  // At the most zoomed-in level Z is refused like the menu item.
  QTest::keyClick(view->viewport(), Qt::Key_Z);
  EXPECT_FLOAT_EQ(map->GetZoomFactor(), 8.0f);
  EXPECT_FALSE(Commands().Action(cmd::kZoomIn)->isEnabled());
  QTest::keyClick(view->viewport(), Qt::Key_X);
  EXPECT_FLOAT_EQ(map->GetZoomFactor(), 4.0f);
  // P toggles path editing like Edit > Show Path.
  QTest::keyClick(view->viewport(), Qt::Key_P);
  EXPECT_TRUE(view->m_tool.pathEdit);
  EXPECT_TRUE(Commands().Action(cmd::kShowPath)->isChecked());
  QTest::keyClick(view->viewport(), Qt::Key_P);
  EXPECT_FALSE(view->m_tool.pathEdit);
}

TEST_F(MainMenu, ModeItemsToggleTheirModeAndTheToolbar) {
  ASSERT_TRUE(Start({WriteScenario()}));
  CQorView* view = View();
  // Orders > Stop twice: on with the orders toolbar, then no mode at all.
  ASSERT_TRUE(Commands().Run(cmd::kStop));
  EXPECT_TRUE(view->IsOrderPickModeOn(0x1));
  EXPECT_TRUE(Commands().Action(cmd::kStop)->isChecked());
  EXPECT_EQ(Frame().GetToolBarMode(), CMainFrame::kOrders);
  ASSERT_TRUE(Commands().Run(cmd::kStop));
  EXPECT_FALSE(view->IsOrderPickModeOn(0x1));
  EXPECT_FALSE(view->IsToolModeActive());
  EXPECT_EQ(Frame().GetToolBarMode(), CMainFrame::kBase);
  // Another mode's item ends the first.
  ASSERT_TRUE(Commands().Run(cmd::kMount));
  ASSERT_TRUE(Commands().Run(cmd::kSprint));
  EXPECT_FALSE(view->m_tool.mountMode);
  EXPECT_TRUE(view->IsOrderPickModeOn(0x8));
  // Fire Mission with a selection: the selection fires at once.
  SelectFirstFriendly();
  ASSERT_TRUE(Commands().Run(cmd::kFireMission));
  EXPECT_TRUE(view->m_tool.fireMissionMode);
  EXPECT_FALSE(view->IsOrderPickModeOn(0x8));
  EXPECT_EQ(Frame().GetToolBarMode(), CMainFrame::kFireMission);
  ASSERT_TRUE(Commands().Run(cmd::kFireMission));
  EXPECT_FALSE(view->m_tool.fireMissionMode);
}

TEST_F(MainMenu, WeatherPaneFollowsTheClockDisplay) {
  MakeApp("[no clock dialog]true\r\n");
  ASSERT_TRUE(Start({WriteScenario()}));
  CGameStatusBar* bar = Frame().StatusBar();
  // The scenario's shower comes an hour into the battle.
  m_app->UpdateFrame();
  EXPECT_EQ(bar->PaneText(cmd::kPaneWeather), "");
  EXPECT_FALSE(bar->IsPaneEnabled(cmd::kPaneWeather));
  m_app->GetScenarioClock().SetElapsed(CTimeSpan(0, 1, 30, 0));
  m_app->UpdateFrame();
  EXPECT_EQ(bar->PaneText(cmd::kPaneWeather), "Rain");
  EXPECT_TRUE(bar->IsPaneEnabled(cmd::kPaneWeather));
  EXPECT_TRUE(bar->IsPaneEnabled(cmd::kPaneGameTime));
  m_app->HideClockWindow();
  m_app->UpdateFrame();
  EXPECT_FALSE(bar->IsPaneEnabled(cmd::kPaneWeather));
  EXPECT_FALSE(bar->IsPaneEnabled(cmd::kPaneGameTime));
  EXPECT_EQ(bar->PaneText(cmd::kPaneGameTime), "");
}

TEST_F(MainMenu, RestartMissionAsksThenReopensTheScenario) {
  ASSERT_TRUE(Start({WriteScenario()}));
  CQorUnits* units = m_app->Document().GetUnits();
  ASSERT_NE(units, nullptr);
  const float x0 = units->GetFriendlyUnits()->GetUnit(0)->m_x;
  // Nothing done yet: nothing to restart.
  EXPECT_FALSE(Commands().Run(cmd::kRestartMission));
  units->GetFriendlyUnits()->GetUnit(0)->m_x = x0 + 50.0f;
  m_app->Document().SetModifiedFlag(true);
  // Cancelling the save question leaves the mission as it was.
  m_app->SetReply("Save Game?", MsgResult::Cancel);
  EXPECT_TRUE(Commands().Run(cmd::kRestartMission));
  EXPECT_EQ(Asked("Save Game?"), 1);
  EXPECT_EQ(m_app->Document().GetUnits(), units);
  EXPECT_FLOAT_EQ(units->GetFriendlyUnits()->GetUnit(0)->m_x, x0 + 50.0f);
  EXPECT_TRUE(m_app->Document().IsModified());
  // Not saving: the scenario opens afresh.
  m_app->SetReply("Save Game?", MsgResult::No);
  EXPECT_TRUE(Commands().Run(cmd::kRestartMission));
  EXPECT_EQ(Asked("Save Game?"), 2);
  ASSERT_TRUE(m_app->IsMissionOpen());
  CQorUnits* fresh = m_app->Document().GetUnits();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FLOAT_EQ(fresh->GetFriendlyUnits()->GetUnit(0)->m_x, x0);
  EXPECT_FALSE(m_app->Document().IsModified());
  EXPECT_TRUE(m_app->IsDeploymentPhase());
  EXPECT_FALSE(Enabled(cmd::kRestartMission));
  // While the clock runs it is refused.
  m_app->Document().SetModifiedFlag(true);
  EXPECT_TRUE(Enabled(cmd::kRestartMission));
  m_app->StartScenarioClock();
  EXPECT_FALSE(Commands().Run(cmd::kRestartMission));
  m_app->StopScenarioClock();
}

TEST_F(MainMenu, DocumentCommandsShowAndHideTheirWindows) {
  ASSERT_TRUE(Start({WriteScenario()}));
  CQorUnits* units = m_app->Document().GetUnits();
  ASSERT_NE(units, nullptr);
  HierarchyTree* tree = units->GetHierarchy(0)->GetTree();
  ASSERT_NE(tree, nullptr);
  // The view's options may have opened the tree with the mission.
  if (tree->IsShown()) {
    ASSERT_TRUE(Commands().Run(cmd::kHierarchyTree));
  }
  ASSERT_FALSE(tree->IsShown());
  // View > Hierarchy Tree (H) shows the friendly tree and checks the item;
  // again hides it.
  ASSERT_TRUE(Commands().Run(cmd::kHierarchyTree));
  EXPECT_TRUE(tree->IsShown());
  EXPECT_TRUE(Commands().Action(cmd::kHierarchyTree)->isChecked());
  ASSERT_TRUE(Commands().Run(cmd::kHierarchyTree));
  EXPECT_FALSE(tree->IsShown());
  EXPECT_FALSE(Commands().Action(cmd::kHierarchyTree)->isChecked());
  // Actions > FM Log the same for the friendly Fire Mission Log.
  ASSERT_TRUE(Commands().Run(cmd::kFireMissionLog));
  EXPECT_TRUE(units->HasFireMissionLog());
  EXPECT_TRUE(Commands().Action(cmd::kFireMissionLog)->isChecked());
  ASSERT_TRUE(Commands().Run(cmd::kFireMissionLog));
  EXPECT_FALSE(units->HasFireMissionLog());
  // The scenario has no operations order: View > Order stays off.
  EXPECT_FALSE(Enabled(cmd::kOrder));
  // Nothing selected in the tree: nothing to detach or rejoin.
  EXPECT_FALSE(Enabled(cmd::kDetach));
  EXPECT_FALSE(Enabled(cmd::kRejoin));
  EXPECT_FALSE(OnDetach(*m_app));
  // TACSOP items outside their twenty ids are never enabled.
  EXPECT_FALSE(TacSopItemState(*m_app, cmd::kTacSopFirst - 1).enabled);
  EXPECT_FALSE(TacSopItemState(*m_app, cmd::kTacSopLast + 1).enabled);
  // While an information window's label is being edited every view-tested
  // command waits.
  m_app->State().labelEditing = true;
  EXPECT_FALSE(Enabled(cmd::kHierarchyTree));
  EXPECT_FALSE(Enabled(cmd::kZoomIn));
  EXPECT_FALSE(Enabled(cmd::kShowPath));
  m_app->State().labelEditing = false;
}

}  // namespace
}  // namespace qor::gametest
