// The Obstacle, Battle Plan and OPORD menus of the map view through the real
// widget on the bundled demo, offscreen: an obstacle added and put down by
// a click, the plan commands' modified flags and files, and an overlay
// drawn and selected with the mouse, kept as a picture with its handles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QObject>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/obstacle.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tests/builder/view/ui/view_on_demo.h"

namespace {

namespace bid = qor::bid;
using qor::MsgResult;

// The document with its components dropped at will.
class TestDoc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;
};

// The builder's application with the scenario's title the plans are named
// after, keeping the plans' open flags where the model reads them.
class TitledHost : public qor::testing::FakeBuilderHost {
 public:
  // The host keeps only a reference, so the app must outlive it.
  explicit TitledHost(qor::testing::FakeApp& app) : m_app(app) {}
  std::string GetScenarioFileTitle() const override { return "Demo"; }
  std::string GetScenarioDisplayName() const override { return "Demo"; }
  // The flags go into the app's state, one for side 1 and one for side 2. A call for side 0 stores
  // nothing.
  void SetBattlePlanOpen(int side, bool open) override {
    if (side == 1) m_app.State().enemyPlanOpen = open;
    if (side == 2) m_app.State().neutralPlanOpen = open;
  }
  // `&&` binds tighter than `?:`, so this reads as side 1's flag, or else "side is 2 and its flag
  // is set". Side 0 therefore answers false.
  bool IsBattlePlanOpen(int side) const override {
    return side == 1 ? m_app.State().enemyPlanOpen : side == 2 && m_app.State().neutralPlanOpen;
  }

 private:
  qor::testing::FakeApp& m_app;
};

// Fixture that fills a command table from the view, so that a test can run a menu command by its
// id and ask its state without a menu. Mouse input goes to the view's viewport, at client points
// worked out from map positions.
class ViewMenus : public qor::testing::BuilderViewTest {
 protected:
  void SetUp() override {
    // The obstacle test casts `app.doc` down to TestDoc with a static_cast, which is valid only
    // because the object made here has that type.
    app.doc = std::make_unique<TestDoc>();
    // The app gets these components as plain pointers into the document, good only while they live
    // there. The obstacle test drops a component that is not among them.
    OpenDemoInView([this] {
      app.database = app.doc->GetDatabase();
      app.gameMap = app.doc->GetGameMap();
      app.unitsComponent = app.doc->GetUnits();
      app.documentServices = app.doc.get();
    });
    // An ASSERT that fails in a helper leaves only that helper, so SetUp has to stop here itself
    // before it uses the view.
    if (HasFatalFailure()) return;
    commands = std::make_unique<qor::CommandTable>(&owner);
    view->RegisterObstacleCommands(*commands);
    view->RegisterOverlayCommands(*commands);
    app.State().enemyPlanOpen = app.State().neutralPlanOpen = false;
  }
  void TearDown() override {
    // The table holds commands registered by the view, so it goes before the base fixture is torn
    // down.
    commands.reset();
    BuilderViewTest::TearDown();
  }
  bool On(int id) const { return commands->StateOf(id).enabled; }
  CQorGameMap* Map() { return app.doc->GetGameMap(); }
  // The client point of a map position and of a map pixel.
  QPoint Client(float x, float y) {
    // The way from map to client runs in three steps: map units to map pixels, map pixels to
    // scroll coordinates, then less the scroll position. The result holds only until the view
    // scrolls again.
    int px = 0, py = 0;
    Map()->GetElevationMap()->MapToPixel(x, y, &px, &py);
    return ClientOfPixel(px, py);
  }
  QPoint ClientOfPixel(int px, int py) {
    int lx = 0, ly = 0;
    view->MapPixelToScroll(px, py, &lx, &ly);
    // With a scroll coordinate of 500 and the view scrolled by 320, the client coordinate is 180.
    return {lx - view->GetScrollX(), ly - view->GetScrollY()};
  }
  void Drag(const QPoint& from, const QPoint& to) {
    QWidget* vp = view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    // The pointer stops halfway and again at the end before the button is released, so a tool that
    // follows moves gets two of them. From (0, 0) to (120, 80) the first stop is (60, 40).
    QTest::mouseMove(vp, (from + to) / 2);
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
  }

 public:
  QObject owner;
  std::unique_ptr<qor::CommandTable> commands;
  TitledHost titled{app};
};

TEST_F(ViewMenus, AddObstacleMakesTheComponentAndTheClickPutsItDown) {
  static_cast<TestDoc&>(*app.doc).DropComponent(CQorDoc::kObstacles);
  // With no obstacles component there is nothing to delete, yet Add must stay enabled, since it is
  // what makes the component.
  EXPECT_FALSE(On(bid::kObstacleObstaclesDelete));
  ASSERT_TRUE(On(bid::kObstacleObstaclesAddEnemy));
  // The answer is queued first because the dialog comes up inside Run.
  app.AnswerDialogs({[](qor::DialogController& d) { d.PressOK(); }});
  ASSERT_TRUE(commands->Run(bid::kObstacleObstaclesAddEnemy));
  ASSERT_NE(app.doc->GetObstacles(), nullptr);
  // The dialog's OK does not put the obstacle on the map: it leaves the view in placing mode,
  // which the click below ends.
  ASSERT_TRUE(view->m_tool.obstaclePlace);
  const float x = 1300.0f, y = 1230.0f;
  // Centring comes before the client point is worked out, because Client subtracts the current
  // scroll position.
  ASSERT_TRUE(view->CenterOnMapPoint(x, y));
  const QPoint at = Client(x, y);
  QTest::mouseMove(view->viewport(), at);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_FALSE(view->m_tool.obstaclePlace);
  CObstacle* placed = app.doc->GetObstacles()->GetObstacle(0, 1);
  ASSERT_NE(placed, nullptr);
  float px = 0.0f, py = 0.0f;
  placed->GetPosition(&px, &py, false);
  // Within a pixel of the click at the current zoom.
  EXPECT_NEAR(px, x, 8.0f);
  EXPECT_NEAR(py, y, 8.0f);
  EXPECT_TRUE(On(bid::kObstacleObstaclesDelete));
}

TEST_F(ViewMenus, EnemyPlansKeepTheModifiedFlagOnCloseNeutralPlansSetIt) {
  CQorUnits* units = app.doc->GetUnits();
  // What the side holds now is noted, to be compared once the new plan has been closed.
  const int enemyArrays = units->GetPlanCount(1);
  ASSERT_GE(enemyArrays, 1);
  const std::string firstEnemyArray = units->GetPlan(1, 0)->m_fileName;
  EXPECT_FALSE(On(bid::kMissionBattlePlanCloseEnemy));
  app.doc->SetModifiedFlag(false);
  app.AnswerMessages({MsgResult::Yes, MsgResult::No, MsgResult::Yes, MsgResult::Yes});
  ASSERT_TRUE(commands->Run(bid::kMissionBattlePlanNewEnemy));
  ASSERT_TRUE(titled.IsBattlePlanOpen(1));
  // The new plan stands in for the side's own arrays, so the count is one however many there were
  // before.
  ASSERT_EQ(units->GetPlanCount(1), 1);
  const std::string plan = units->GetPlan(1, 0)->m_fileName;
  // Named by the missions' rule after the scenario's title.
  EXPECT_EQ(plan.rfind("Demo_enemy_", 0), 0u) << plan;
  EXPECT_TRUE(On(bid::kMissionBattlePlanOpenEnemy)) << "the missions list the new plan";
  EXPECT_EQ(On(bid::kMissionBattlePlanOpenNeutral), app.doc->HasMissionPlans(2));
  EXPECT_TRUE(app.doc->IsModified());

  // Cleared after New has set it, so that the check below sees only what Close does.
  app.doc->SetModifiedFlag(false);
  ASSERT_TRUE(On(bid::kMissionBattlePlanCloseEnemy));
  ASSERT_TRUE(commands->Run(bid::kMissionBattlePlanCloseEnemy));
  EXPECT_FALSE(titled.IsBattlePlanOpen(1));
  EXPECT_FALSE(app.doc->IsModified()) << "closing the enemy's plan changes nothing to save";
  EXPECT_TRUE(std::filesystem::exists(m_base.path() / "Data" / plan)) << "the plan was written";
  EXPECT_EQ(units->GetPlanCount(1), enemyArrays) << "the side's own arrays are back";
  EXPECT_EQ(units->GetPlan(1, 0)->m_fileName, firstEnemyArray);

  app.AnswerMessages({MsgResult::No, MsgResult::No, MsgResult::Yes, MsgResult::Yes});
  ASSERT_TRUE(commands->Run(bid::kMissionBattlePlanNewNeutral));
  // Cleared again after New, so the flag found set at the end comes from closing the neutral plan.
  app.doc->SetModifiedFlag(false);
  ASSERT_TRUE(commands->Run(bid::kMissionBattlePlanCloseNeutral));
  EXPECT_FALSE(titled.IsBattlePlanOpen(2));
  EXPECT_TRUE(app.doc->IsModified());
}

TEST_F(ViewMenus, AnOverlayDrawnAndSelectedWithTheMouseShowsItsHandles) {
  // The demo's own graphics stay out of the picture's way.
  app.doc->GetOpord()->SetOverlay(0, nullptr);
  // Drawing and pasting wait for the overlay's edit mode, which the next command turns on.
  EXPECT_FALSE(On(bid::kOpordRectangle));
  EXPECT_FALSE(On(bid::kOpordPaste));
  ASSERT_TRUE(commands->Run(bid::kOpordManeuverGraphicsEdit));
  EXPECT_TRUE(commands->StateOf(bid::kOpordManeuverGraphicsEdit).checked);
  ASSERT_TRUE(On(bid::kOpordRectangle));
  EXPECT_FALSE(On(bid::kObstacleObstaclesAddFriendly)) << "the overlay keeps the other tools off";

  qor::MapPoint centre;
  ASSERT_TRUE(view->ClientToMapPoint(320, 240, false, &centre));
  // The box is 120 by 80 map pixels around the view's middle. A centre of (500, 400) gives left
  // 440, top 360, right 560 and bottom 440.
  const int left = centre.px - 60, top = centre.py - 40, right = centre.px + 60, bottom = centre.py + 40;
  view->m_tool.penWidth = 2;
  ASSERT_TRUE(commands->Run(bid::kOpordRectangle));
  // Drawn backwards, from the bottom right to the top left, so the bounds checked below must have
  // been put in order: left is where the drag ended.
  Drag(ClientOfPixel(right, bottom), ClientOfPixel(left, top));
  CGraphicArray* overlay = app.doc->GetOverlayGraphics(0);
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->GetSize(), 1);
  auto* box = dynamic_cast<CRectangle*>(overlay->GetAt(0));
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->GetBounds().left, left, 1);
  EXPECT_NEAR(box->GetBounds().bottom, bottom, 1);
  EXPECT_TRUE(On(bid::kOpordUndo));

  ASSERT_TRUE(commands->Run(bid::kOpordCircle));
  // The circle lies 20 pixels inside each side of the box, so a band around the box takes in both.
  Drag(ClientOfPixel(left + 20, top + 20), ClientOfPixel(right - 20, bottom - 20));
  ASSERT_EQ(overlay->GetSize(), 2);

  // Selected by a band around both; the frame shows their handles.
  view->Input().ClearSelection();
  view->RenderNow();
  // A deep copy, so that later rendering cannot change the picture kept for the comparison.
  const QImage plain = view->LastFrame().copy();
  // The band starts and ends 10 pixels outside the box, so the press does not land on either
  // shape.
  Drag(ClientOfPixel(left - 10, top - 10), ClientOfPixel(right + 10, bottom + 10));
  ASSERT_TRUE(view->m_tool.graphicsSelection);
  EXPECT_TRUE(On(bid::kOpordCopy));
  view->RenderNow();
  const QImage selected = view->LastFrame().copy();
  EXPECT_NE(selected, plain);
  selected.save(
      QString::fromStdString((qor::testing::ArtefactDir("view") / "view_overlay_selection.png").string()));

  // Cut and Undo through the menu.
  ASSERT_TRUE(commands->Run(bid::kOpordCut));
  // Going from two graphics to none shows that the band had selected both. The overlay is asked of
  // the document again, so the check does not depend on the earlier pointer outliving Cut and
  // Undo.
  EXPECT_EQ(app.doc->GetOverlayGraphics(0)->GetSize(), 0);
  ASSERT_TRUE(commands->Run(bid::kOpordUndo));
  EXPECT_EQ(app.doc->GetOverlayGraphics(0)->GetSize(), 2);
  // One Undo uses up what there is to undo: the drawing of the two shapes can no longer be taken
  // back.
  EXPECT_FALSE(On(bid::kOpordUndo));

  // The Delete key takes a selection made again, and Undo brings it back.
  Drag(ClientOfPixel(left - 10, top - 10), ClientOfPixel(right + 10, bottom + 10));
  ASSERT_TRUE(view->m_tool.graphicsSelection);
  view->setFocus();
  // The key goes to the view widget and not through the command table, so this covers the
  // keyboard's own way to Delete.
  QTest::keyClick(view.get(), Qt::Key_Delete);
  EXPECT_EQ(app.doc->GetOverlayGraphics(0)->GetSize(), 0);
  ASSERT_TRUE(commands->Run(bid::kOpordUndo));
  EXPECT_EQ(app.doc->GetOverlayGraphics(0)->GetSize(), 2);
}

}  // namespace
