// The view's properties open and close the game's windows of a zoom level:
// the fire mission log and the hierarchy tree through their commands.
#include <gtest/gtest.h>

#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "gui/view_properties.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_doc.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

using WindowOptions = GameTest;

TEST_F(WindowOptions, ACommandRunsOnlyWhereTheOptionAndTheWindowDiffer) {
  MakeApp();
  ASSERT_TRUE(Start({WriteScenario()}));
  CQorView* view = ActiveMapView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetMap(), nullptr);
  CommandTable& commands = m_app->MainFrame()->Commands();
  int fireLog = 0, tree = 0;
  // Both handlers are replaced by counters, so a command run here is only counted and neither
  // window is opened or closed by the handler.
  commands.SetHandler(cmd::kFireMissionLog, [&] { ++fireLog; });
  commands.SetHandler(kCmdHierarchyTree, [&] { ++tree; });
  CQorDoc& doc = m_app->Document();
  // Options are stored per zoom level, so the test sets them at the level the map is showing.
  const int level = ZoomFactorToLevel(view->GetMap()->GetZoomFactor());
  CViewProperties& p = *view->Properties();
  struct Case {
    bool fireLogOption, treeOption;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    fireLog = tree = 0;
    p.Set(CViewProperties::kFireMissionLog, level, c.fireLogOption);
    p.Set(CViewProperties::kHierarchyTree, level, c.treeOption);
    view->ApplyViewProperties();
    // The document's state decides the expected count. If it has no fire mission log, the two
    // cases with that option on expect one run and the other two expect none. The counters are
    // zeroed for each case, so a second run would show as 2.
    EXPECT_EQ(fireLog, c.fireLogOption != doc.HasFireMissionLog() ? 1 : 0) << c.fireLogOption;
    EXPECT_EQ(tree, c.treeOption != doc.IsFriendlyHierarchyFlagSet() ? 1 : 0) << c.treeOption;
  }
}

}  // namespace
}  // namespace qor::gametest
