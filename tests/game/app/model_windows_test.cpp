// The windows the model asks the game for are the real ones, made under the
// main window.
#include <gtest/gtest.h>

#include <QApplication>

#include "game/app/qor_app.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

using ModelWindows = GameTest;

// Checks that windows requested through the model and the app really open and close, and that a
// posted menu command waits for the event loop before it runs.
TEST_F(ModelWindows, TheForcesTreeAndTheFireMissionLogAreRealWindows) {
  MakeApp();
  ASSERT_TRUE(Start({WriteScenario()}));
  CQorUnits* units = m_app->Document().GetUnits();
  ASSERT_NE(units, nullptr);
  // The view's options may have opened the tree with the mission.
  if (m_app->Document().IsFriendlyHierarchyFlagSet()) {
    // Closes a tree that the mission opened, since the call toggles. The next call then always
    // opens it and the one after closes it, each returning 1.
    ASSERT_EQ(units->ShowHierarchyTree(0, m_app->Document().GetDatabase()->GetPieceList()), 1);
  }
  ASSERT_EQ(units->ShowHierarchyTree(0, m_app->Document().GetDatabase()->GetPieceList()), 1);
  HierarchyTreeWindow* tree = units->GetHierarchy(0)->GetTreeWindow();
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->IsOpen());
  ASSERT_EQ(units->ShowHierarchyTree(0, m_app->Document().GetDatabase()->GetPieceList()), 1);
  EXPECT_FALSE(tree->IsOpen());

  std::unique_ptr<LineListWindow> log = m_app->CreateFireMissionLog();
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->IsOpen());
}

TEST_F(ModelWindows, AWindowsMenuCommandRunsOnceItsMenuHasClosed) {
  MakeApp();
  ASSERT_TRUE(Start({WriteScenario()}));
  // Auto scroll may start either way, so the test compares with this value instead of expecting on
  // or off.
  const bool before = m_app->IsAutoScroll();
  m_app->PostMenuCommand(cmd::kAutoScroll);
  EXPECT_EQ(m_app->IsAutoScroll(), before) << "not while the menu is still open";
  // The posted command is still queued until this call delivers it, and only then does the flag
  // flip.
  QApplication::processEvents();
  EXPECT_NE(m_app->IsAutoScroll(), before);
}

}  // namespace
}  // namespace qor::gametest
