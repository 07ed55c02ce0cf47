// The hierarchy tree window's menu commands reach the map view through the
// main window's command table, as the tree posts them.
#include <gtest/gtest.h>

#include <QApplication>

#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "gui/command_table.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

using TreeCommands = GameTest;

TEST_F(TreeCommands, TogglesAndFormationsPostedByTheTreeActOnItsSelectedNode) {
  MakeApp();
  ASSERT_TRUE(Start({WriteScenario()}));
  CQorUnits* units = m_app->Document().GetUnits();
  ASSERT_NE(units, nullptr);
  auto* view = dynamic_cast<CQorView*>(m_app->View()->Widget());
  ASSERT_NE(view, nullptr);
  CommandTable& commands = m_app->MainFrame()->Commands();
  // The view's options may have opened the tree with the mission.
  if (m_app->Document().IsFriendlyHierarchyFlagSet()) {
    ASSERT_EQ(units->ShowHierarchyTree(0, m_app->Document().GetDatabase()->GetPieceList()), 1);
  }
  // Without a tree the tree's commands are disabled and do nothing.
  EXPECT_FALSE(commands.StateOf(33126).enabled);
  EXPECT_FALSE(commands.Run(33126));

  ASSERT_EQ(units->ShowHierarchyTree(0, m_app->Document().GetDatabase()->GetPieceList()), 1);
  CHierarchyArray* hierarchy = units->GetHierarchy(0);
  std::string name;
  for (int i = 0; i < hierarchy->GetChildCount() && name.empty(); ++i) {
    auto* node = dynamic_cast<CHierarchyPlatoon*>(hierarchy->GetChildObject(i));
    if (node && !dynamic_cast<CHierarchyCompany*>(node)) name = node->m_name;
  }
  ASSERT_FALSE(name.empty());
  HierarchyTree* tree = hierarchy->GetTree();
  ASSERT_NE(tree, nullptr);
  tree->SelectItem(tree->FindItemByText(name));
  ASSERT_EQ(m_app->Document().GetHierarchyPlatoonForNode(), hierarchy->FindPlatoon(name));

  // Hold Fire, as the tree posts it once its menu has closed.
  ASSERT_TRUE(commands.StateOf(33128).enabled);
  EXPECT_FALSE(commands.StateOf(33128).checked);
  m_app->PostMenuCommand(33128);
  QApplication::processEvents();
  EXPECT_TRUE(view->IsOrderPickModeOn(0x2));
  ASSERT_NE(view->m_tool.selection, nullptr);
  EXPECT_GT(view->m_tool.selection->GetSize(), 0) << "the node's units are the selection";
  EXPECT_TRUE(commands.StateOf(33128).checked);
  EXPECT_EQ(m_app->MainFrame()->GetToolBarMode(), CMainFrame::kOrders);

  // Formation None leaves the mode alone; Esc ends it and the selection.
  commands.Run(33165);
  EXPECT_TRUE(view->IsOrderPickModeOn(0x2));
  EXPECT_TRUE(commands.Run(33367));
  EXPECT_FALSE(view->IsOrderPickModeOn(0x2));
  EXPECT_FALSE(view->m_tool.unitsSelected);
  // A TACSOP past the order list: refused, nothing selected.
  commands.Run(33308);
  EXPECT_FALSE(view->m_tool.unitsSelected);
}

}  // namespace
}  // namespace qor::gametest
