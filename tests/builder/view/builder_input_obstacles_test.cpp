// The Obstacle, Hole and Battle Plan commands through the builder view's
// input, headless on the bundled demo: placing one object with a click,
// a laid-out block that moves from the northern edge, the delete modes and
// the commands' rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "common/dialogs/entry_dialogs.h"
#include "display/tile_map.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/view/quiet_input_host.h"

namespace {

namespace bid = qor::bid;
using qor::DialogController;
using qor::MapPoint;
using qor::MsgResult;

// These three helpers build the queued dialog answers. A command that opens several dialogs takes
// one answer for each, in order, so a Cancel can be put at any step of the sequence.
qor::testing::FakeApp::DialogAnswer Ok() {
  return [](DialogController& d) { d.PressOK(); };
}
qor::testing::FakeApp::DialogAnswer Cancel() {
  return [](DialogController& d) { d.PressCancel(); };
}
qor::testing::FakeApp::DialogAnswer Number(int value) {
  return [value](DialogController& d) {
    d.SetControlText(CEnterNumberDialog::kValue, std::to_string(value));
    d.PressOK();
  };
}

// The document with its components dropped at will.
class TestDoc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;
};

// Commands are called on input directly, and the results are read from tool and from the
// document's obstacle and hole components. The document is a TestDoc, so a test can remove a
// component and see how the rules and commands cope without it.
class ObstacleCommands : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    input.SetDocument(&doc);
    // Messages from opening the scenario are thrown away, so a later check for an empty list
    // speaks only of the commands.
    demo.app.messages.clear();
  }
  MapPoint At(float x, float y) {
    MapPoint p;
    EXPECT_TRUE(qor::MakeMapPointAt(doc.GetGameMap(), x, y, &p));
    return p;
  }
  void Click(const MapPoint& p) {
    input.OnLButtonDown(p);
    input.OnLButtonUp(p);
  }
  // Asks the menu's rule for a command. It does not run the command, and the tests show that a
  // command called directly can still act while its rule says no.
  bool On(int id) const { return input.IsObstacleCommandEnabled(id); }
  CObstacle* Obstacle(int index, int side) { return doc.GetObstacles()->GetObstacle(index, side); }

  qor::testing::BuilderOnDemo demo;
  TestDoc doc;
  qor::BuilderToolState tool;
  qor::testing::QuietInputHost host;
  qor::BuilderInput input{tool, host};
};

TEST_F(ObstacleCommands, AddWithoutTheComponentCreatesItAndTheClickPutsTheObstacleDown) {
  doc.DropComponent(CQorDoc::kObstacles);
  ASSERT_TRUE(On(bid::kObstacleObstaclesAddFriendly)) << "a named map is all Add needs";
  EXPECT_FALSE(On(bid::kObstacleObstaclesDelete));
  // Cancelled in its dialog: nothing made, no mode.
  demo.app.AnswerDialogs({Cancel()});
  // The component is created only once the dialog is accepted, so a cancelled Add leaves the
  // document without one.
  EXPECT_FALSE(input.AddObstacleCommand(0));
  EXPECT_EQ(doc.GetObstacles(), nullptr);
  EXPECT_FALSE(tool.obstaclePlace);

  // The delete mode is set by hand, so that its end can be put down to the Add.
  tool.obstacleDelete = true;
  demo.app.AnswerDialogs({Ok()});
  ASSERT_TRUE(input.AddObstacleCommand(0));
  ASSERT_NE(doc.GetObstacles(), nullptr);
  EXPECT_TRUE(tool.obstaclePlace);
  EXPECT_FALSE(tool.obstacleDelete) << "the delete mode goes with an Add";
  EXPECT_FALSE(On(bid::kObstacleObstaclesAddEnemy)) << "busy while the obstacle is placed";
  // The obstacle is first carried to another place. The position checked below is the one of the
  // click.
  input.OnMouseMove(At(1100.0f, 1000.0f));
  Click(At(1300.0f, 1230.0f));
  EXPECT_FALSE(tool.obstaclePlace);
  // The index may already be back at -99, meaning none, after the click. Index 0 is right in that
  // case, because the component was made by this very Add and holds nothing else on side 0.
  CObstacle* placed = Obstacle(tool.placeObstacle == -99 ? 0 : tool.placeObstacle, 0);
  ASSERT_NE(placed, nullptr);
  float x = 0.0f, y = 0.0f;
  placed->GetPosition(&x, &y, false);
  EXPECT_NEAR(x, 1300.0f, 2.0f);
  EXPECT_NEAR(y, 1230.0f, 2.0f);
  EXPECT_TRUE(On(bid::kObstacleObstaclesDelete));
}

TEST_F(ObstacleCommands, AHoleAddedFollowsTheMouseUntilTheClick) {
  demo.app.AnswerDialogs({Ok()});
  ASSERT_TRUE(input.AddHoleCommand(2));
  // Read while the hole is still being placed; the lookup after the click needs it.
  const int index = tool.placeHole;
  ASSERT_GE(index, 0);
  Click(At(1250.0f, 1200.0f));
  EXPECT_FALSE(tool.holePlace);
  CHole* hole = doc.GetHoles()->GetHoleArrayItem(index, 2);
  ASSERT_NE(hole, nullptr);
  EXPECT_NEAR(hole->m_x, 1250.0f, 2.0f);
  EXPECT_NEAR(hole->m_y, 1200.0f, 2.0f);
}

TEST_F(ObstacleCommands, DeleteIsOfferedOnlyWithObstaclesAndArmsThenDisarms) {
  ASSERT_TRUE(doc.HasAnyObstacles());
  EXPECT_TRUE(On(bid::kObstacleObstaclesDelete));
  // Empty side arrays hold no obstacle.
  CQorObstacles* obstacles = doc.GetObstacles();
  // The component itself stays, but none of its three sides has an array. The next step gives side
  // 1 an array with nothing in it, so the rule has to look for obstacles and not for arrays.
  for (int side : {0, 1, 2}) obstacles->DropSide(side);
  EXPECT_FALSE(On(bid::kObstacleObstaclesDelete));
  ASSERT_TRUE(doc.NewObstacleArray(1, false));
  EXPECT_FALSE(On(bid::kObstacleObstaclesDelete));

  // The rule just refused this command, yet called directly it still switches the mode on, and a
  // second call switches it off.
  ASSERT_TRUE(input.DeleteObstaclesCommand());
  EXPECT_TRUE(tool.obstacleDelete);
  EXPECT_TRUE(input.IsObstacleCommandChecked(bid::kObstacleObstaclesDelete));
  ASSERT_TRUE(input.DeleteObstaclesCommand());
  EXPECT_FALSE(tool.obstacleDelete);
  EXPECT_TRUE(demo.app.messages.empty()) << "nothing selected, nothing asked";
}

TEST_F(ObstacleCommands, DeleteTakesTheSelectedHolesFirst) {
  // The hole's own dialog comes first, then the number of holes, here 2, then a second number. All
  // three must be accepted before the block exists.
  demo.app.AnswerDialogs({Ok(), Number(2), Number(1)});
  ASSERT_TRUE(input.BlockAddHolesCommand(0));
  // Counted after the block was added, so the two new holes are included and the delete leaves
  // before - 2.
  const int before = doc.GetHoles()->GetPresentArray(0)->GetSize();
  // The click puts the block down but keeps it selected, which the delete below depends on.
  Click(At(1300.0f, 1230.0f));
  ASSERT_TRUE(tool.holesSelected);
  demo.app.AnswerMessages({MsgResult::Ok});
  ASSERT_TRUE(input.DeleteHolesCommand());
  EXPECT_EQ(doc.GetHoles()->GetPresentArray(0)->GetSize(), before - 2);
  // Deleting the selection and arming the mode happen in the same command, so further holes can be
  // deleted by clicking.
  EXPECT_TRUE(tool.holeDelete);
  EXPECT_FALSE(tool.holesSelected);
}

TEST_F(ObstacleCommands, ABlockMovesFromTheNorthernEdgeAndACancelledOneLeavesNothing) {
  // The Cancel comes at the last of the three dialogs, when the count of 3 has already been given.
  // Even then no selection and no move may be left over.
  demo.app.AnswerDialogs({Ok(), Number(3), Cancel()});
  EXPECT_FALSE(input.BlockAddObstaclesCommand(1));
  EXPECT_EQ(tool.selection, nullptr);
  EXPECT_FALSE(tool.obstacleGroupMove);
  EXPECT_FALSE(tool.obstaclesSelected);

  demo.app.AnswerDialogs({Ok(), Number(3), Number(1)});
  ASSERT_TRUE(input.BlockAddObstaclesCommand(1));
  ASSERT_NE(tool.selection, nullptr);
  ASSERT_EQ(tool.selection->GetSize(), 3);
  EXPECT_TRUE(tool.obstaclesSelected);
  EXPECT_TRUE(tool.obstacleGroupMove);
  const float height = float(doc.GetGameMap()->GetElevationMap()->m_height);
  EXPECT_EQ(tool.moveX, 0.0f);
  EXPECT_EQ(tool.moveY, height);
  // The selection stores indexes into the side's array, not the obstacles, so the obstacle has to
  // be looked up by index and side.
  const int first = tool.selection->GetAt(0)->m_unitIndex;
  float x0 = 0.0f, y0 = 0.0f;
  Obstacle(first, 1)->GetPosition(&x0, &y0, false);
  // The first move displaces the block from (0, H) to the cursor.
  input.OnMouseMove(At(600.0f, height - 400.0f));
  float x1 = 0.0f, y1 = 0.0f;
  Obstacle(first, 1)->GetPosition(&x1, &y1, false);
  // The shift is the cursor minus the starting point: 600 - 0 = 600 across and (H - 400) - H =
  // -400 down, whatever the height H of the map. The obstacle's own starting place does not
  // matter.
  EXPECT_NEAR(x1 - x0, 600.0f, 2.0f);
  EXPECT_NEAR(y1 - y0, -400.0f, 2.0f);
  Click(At(600.0f, height - 400.0f));
  EXPECT_FALSE(tool.obstacleGroupMove) << "the click puts the block down";
  EXPECT_TRUE(tool.obstaclesSelected);
}

TEST_F(ObstacleCommands, TheBlockStartsAtTheElevationExtentElseTheTileMapsElseNowhere) {
  CQorGameMap* map = doc.GetGameMap();
  EXPECT_EQ(qor::BuilderInput::BlockStartY(map), map->GetElevationMap()->m_height);
  // Only the name is cleared and the elevation map object is left alone, so the fallback is
  // decided by the name.
  map->m_elevationName.clear();
  if (map->GetTileMap() && !map->m_tileMapName.empty()) {
    const float fromTiles = float(map->GetTileMap()->m_pixelHeight) * 2.0f * map->GetMapTileRatio();
    // Adding a half before the cast rounds to the nearest whole number: 2999.6 becomes 3000. With
    // 1000 pixels and a ratio of 1.5 the start is 1000 * 2 * 1.5 = 3000.
    EXPECT_EQ(qor::BuilderInput::BlockStartY(map), int(fromTiles + 0.5f));
  }
  map->m_tileMapName.clear();
  EXPECT_EQ(qor::BuilderInput::BlockStartY(map), -99);
  EXPECT_EQ(qor::BuilderInput::BlockStartY(nullptr), -99);
}

TEST_F(ObstacleCommands, TheRulesWithoutAMapAndOfTheBattlePlans) {
  struct Row {
    int id;
    bool withMap;
    bool withoutMap;
  };
  // Read from the document, because the expected rules depend on which plans the demo holds. Side
  // 1 is the enemy and side 2 the neutral.
  const bool enemyPlans = doc.HasMissionPlans(1);
  const bool neutralPlans = doc.HasMissionPlans(2);
  const Row rows[] = {
      {bid::kHoleHoleArrayOpen, true, true},
      {bid::kMissionBattlePlanNewEnemy, true, true},
      {bid::kMissionBattlePlanNewNeutral, true, true},
      {bid::kObstacleObstacleArrayOpen, true, false},
      {bid::kHoleOpen, true, false},
      {bid::kHoleHolesBlockAddNeutral, true, false},
      {bid::kObstacleObstacleArrayNewListEnemy, true, false},
      {bid::kMissionBattlePlanOpenEnemy, enemyPlans, enemyPlans},
      {bid::kMissionBattlePlanOpenNeutral, neutralPlans, neutralPlans},
      {bid::kMissionBattlePlanDeleteNeutral, neutralPlans, neutralPlans},
  };
  for (const Row& r : rows) EXPECT_EQ(On(r.id), r.withMap) << r.id;
  // The missions are still there after this, so the Open and Delete rows for battle plans must not
  // change.
  doc.DropComponent(CQorDoc::kGameMap);
  for (const Row& r : rows) EXPECT_EQ(On(r.id), r.withoutMap) << r.id;

  // Open and Delete follow the plans the missions list; Close the side's
  // open plan.
  doc.DropComponent(CQorDoc::kMissions);
  EXPECT_FALSE(On(bid::kMissionBattlePlanOpenEnemy));
  EXPECT_FALSE(On(bid::kMissionBattlePlanDeleteNeutral));
  // This array starts with the enemy at 0 and has the neutral at 1, one below the side numbers
  // used above. Close looks at it even with the missions gone.
  demo.host.planOpen[0] = true;
  demo.host.planOpen[1] = false;
  EXPECT_TRUE(On(bid::kMissionBattlePlanCloseEnemy));
  EXPECT_FALSE(On(bid::kMissionBattlePlanCloseNeutral));
}

}  // namespace
