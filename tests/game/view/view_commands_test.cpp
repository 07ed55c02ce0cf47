// The map view's main-menu commands and keys over a generated scenario: the
// path clipboard on real paths, the fire-control clipboard across units, the
// group keys, the wheel and the scroll bars.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <utility>
#include <vector>

#include "display/tile_map.h"
#include "game/frame/command_ids.h"
#include "gui/command_table.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

using Points = std::vector<std::pair<float, float>>;

Points NodesOf(const CNodeArray* path) {
  Points out;
  for (int i = 0; path && i < path->GetSize(); ++i)
    out.emplace_back(path->GetAt(i)->m_x, path->GetAt(i)->m_y);
  return out;
}

class ViewCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<ViewScene>();
    ASSERT_TRUE(scene->opened);
    view = scene->view.get();
    table = std::make_unique<CommandTable>(&actionOwner);
    view->RegisterMainMenuCommands(*table);
  }
  CQorDoc& Doc() { return scene->Doc(); }
  CUnit* Friendly(int i) { return Doc().GetUnits()->GetFriendlyUnits()->GetUnit(i); }
  Points PathOf(int i) { return NodesOf(Friendly(i)->m_path.get()); }
  bool Enabled(int id) { return table->StateOf(id).enabled; }
  void Select(std::initializer_list<int> units) { SelectFriendly(*view, units); }

  std::unique_ptr<ViewScene> scene;
  CQorView* view = nullptr;
  // Owns the table's actions; it outlives the table.
  QObject actionOwner;
  std::unique_ptr<CommandTable> table;
};

TEST_F(ViewCommands, PathClipboardCutCopyPasteAndUndo) {
  const Points a = PathOf(0);
  const Points b = PathOf(2);
  ASSERT_GE(a.size(), 2u);
  ASSERT_GE(b.size(), 1u);
  // Path edit on without a target: nothing to cut, copy or paste yet.
  ASSERT_TRUE(table->Run(cmd::kShowPath));
  EXPECT_TRUE(view->m_tool.pathEdit);
  EXPECT_FALSE(Enabled(cmd::kCopy));
  EXPECT_FALSE(Enabled(cmd::kPaste));
  EXPECT_TRUE(Enabled(cmd::kDelete));
  ASSERT_TRUE(view->StartPathEditForUnit(0, 0, 0));
  EXPECT_EQ(NodesOf(view->m_tool.workingPath.get()), a);

  ASSERT_TRUE(table->Run(cmd::kCopy));
  EXPECT_EQ(NodesOf(view->m_tool.pathClipboard.get()), a);
  // Cut leaves one stop at the unit and keeps the clipboard as it was.
  ASSERT_TRUE(table->Run(cmd::kCut));
  ASSERT_EQ(view->m_tool.workingPath->GetSize(), 1);
  EXPECT_TRUE(view->m_tool.workingPath->GetAt(0)->HasStop());
  EXPECT_EQ(NodesOf(view->m_tool.workingPath.get()), (Points{{Friendly(0)->m_x, Friendly(0)->m_y}}));
  EXPECT_EQ(NodesOf(view->m_tool.pathClipboard.get()), a);
  EXPECT_EQ(PathOf(0), a) << "the unit keeps its path until the edit ends";
  // Undo takes the unit's path again.
  ASSERT_TRUE(table->Run(cmd::kUndo));
  EXPECT_EQ(NodesOf(view->m_tool.workingPath.get()), a);

  // Paste on another unit: the path moved so that it starts at that unit.
  ASSERT_TRUE(view->StartPathEditForUnit(2, 0, 0));
  const float bx = Friendly(2)->m_x, by = Friendly(2)->m_y;
  ASSERT_TRUE(Enabled(cmd::kPaste));
  ASSERT_TRUE(table->Run(cmd::kPaste));
  Points moved;
  for (auto [x, y] : a) moved.emplace_back(x + bx - a[0].first, y + by - a[0].second);
  const Points pasted = PathOf(2);
  ASSERT_EQ(pasted.size(), moved.size());
  for (size_t i = 0; i < moved.size(); ++i) {
    EXPECT_NEAR(pasted[i].first, moved[i].first, 0.01f) << i;
    EXPECT_NEAR(pasted[i].second, moved[i].second, 0.01f) << i;
  }
  EXPECT_EQ(NodesOf(view->m_tool.workingPath.get()), pasted);
  EXPECT_NE(pasted, b);
  // Paste In Line: the first node onto the unit, the others where they were.
  ASSERT_TRUE(table->Run(cmd::kPasteInLine));
  Points inLine = a;
  inLine[0] = {bx, by};
  EXPECT_EQ(PathOf(2), inLine);
  EXPECT_TRUE(Doc().IsModified());

  // Delete toggles the delete-nodes mode and shows its check mark.
  ASSERT_TRUE(table->Run(cmd::kDelete));
  EXPECT_TRUE(view->m_tool.deleteNodes);
  EXPECT_TRUE(table->StateOf(cmd::kDelete).checked);
  ASSERT_TRUE(table->Run(cmd::kDelete));
  EXPECT_FALSE(view->m_tool.deleteNodes);

  // With a selection the path goes to the selection and its first unit
  // becomes the target (while vehicles are shown); the selection is gone.
  if (!view->m_options.showVehicles) {
    ASSERT_TRUE(table->Run(cmd::kShowVehicles));
  }
  ASSERT_TRUE(view->m_options.showVehicles);
  Select({3});
  ASSERT_TRUE(table->Run(cmd::kPaste));
  EXPECT_FALSE(view->m_tool.unitsSelected);
  EXPECT_EQ(view->m_tool.pathUnit, 3);
  const Points third = PathOf(3);
  ASSERT_EQ(third.size(), a.size());
  EXPECT_NEAR(third.back().first - third[0].first, a.back().first - a[0].first, 0.01f);
  EXPECT_EQ(NodesOf(view->m_tool.workingPath.get()), third);
  // Leaving path edit keeps the clipboard.
  ASSERT_TRUE(table->Run(cmd::kShowPath));
  EXPECT_FALSE(view->m_tool.pathEdit);
  EXPECT_EQ(NodesOf(view->m_tool.pathClipboard.get()), a);
}

TEST_F(ViewCommands, PlatoonTargetTakesThePathAtItsLeader) {
  const Points a = PathOf(0);
  ASSERT_TRUE(view->StartPathEditForUnit(0, 0, 0));
  ASSERT_TRUE(table->Run(cmd::kCopy));
  // The second platoon (units 2 and 3) as the target; its leader (the
  // generated tanks are not leader vehicles: made one here) takes the path's
  // first node.
  CHierarchyPlatoon* blue2 = Doc().GetUnits()->FindPlatoonByName("Blue 2");
  ASSERT_NE(blue2, nullptr);
  blue2->GetChild(0)->m_isLeader = 1;
  blue2->GetChild(0)->m_platoonLeaderCapable = 1;
  ASSERT_TRUE(view->StartPathEditForPlatoon("Blue 2", 0));
  ASSERT_TRUE(Enabled(cmd::kPaste)) << "a platoon target takes a paste";
  ASSERT_TRUE(table->Run(cmd::kPaste));
  const Points platoon = NodesOf(Doc().FindNodePlatoon("Blue 2"));
  ASSERT_EQ(platoon.size(), a.size());
  // Moved with its first node, the path keeps its shape.
  EXPECT_NEAR(platoon.back().first - platoon[0].first, a.back().first - a[0].first, 0.01f);
  EXPECT_NEAR(platoon.back().second - platoon[0].second, a.back().second - a[0].second, 0.01f);
  EXPECT_EQ(NodesOf(view->m_tool.workingPath.get()), platoon);
  // Cut: one stop where the platoon stands.
  float x = 0.0f, y = 0.0f;
  int side = -1;
  Doc().CutNodeOrders("Blue 2", &x, &y, &side);
  ASSERT_GE(x, 0.0f);
  ASSERT_TRUE(table->Run(cmd::kCut));
  EXPECT_EQ(NodesOf(view->m_tool.workingPath.get()), (Points{{x, y}}));
  // Undo: the platoon's path again.
  ASSERT_TRUE(table->Run(cmd::kUndo));
  EXPECT_EQ(NodesOf(view->m_tool.workingPath.get()), platoon);
}

TEST_F(ViewCommands, CutOfAnEnemyPathWaitsThere) {
  CUnit* enemy = Doc().GetUnits()->GetUnit(0, 0, 1);
  ASSERT_NE(enemy, nullptr);
  ASSERT_TRUE(view->StartPathEditForUnit(0, 0, 1));
  ASSERT_TRUE(table->Run(cmd::kCut));
  ASSERT_EQ(view->m_tool.workingPath->GetSize(), 1);
  CNodeArray held;
  held.ResetToPoint(enemy->m_x, enemy->m_y, true);
  EXPECT_EQ(view->m_tool.workingPath->GetAt(0)->Orders().GetSize(), held.GetAt(0)->Orders().GetSize());
}

TEST_F(ViewCommands, FireControlCopyPasteAndDeleteAcrossUnits) {
  CUnit* a = Friendly(0);
  CUnit* b = Friendly(1);
  a->SetEngagementLimits(true, 150, true, 100, 900);
  b->SetEngagementLimits(false, 0, false, 0, 0);
  EXPECT_FALSE(Enabled(cmd::kFcCopy)) << "no unit picked";
  ASSERT_TRUE(table->Run(cmd::kMaxRange));
  EXPECT_FALSE(Enabled(cmd::kFcCopy));
  EXPECT_FALSE(Enabled(cmd::kFcPaste));
  ASSERT_TRUE(view->StartPickWithUnit(kMaxRangeBit, 0, 0, 0));
  ASSERT_TRUE(Enabled(cmd::kFcCopy));
  ASSERT_TRUE(table->Run(cmd::kFcCopy));
  EXPECT_TRUE(view->m_tool.hasFireControl);
  // The other unit picked takes the five values.
  ASSERT_TRUE(view->StartPickWithUnit(kFieldOfFireBit, 1, 0, 0));
  EXPECT_FALSE(Enabled(cmd::kFcCopy)) << "the picked unit has nothing to copy";
  ASSERT_TRUE(Enabled(cmd::kFcPaste));
  ASSERT_TRUE(table->Run(cmd::kFcPaste));
  EXPECT_EQ(b->m_maxEngageRangeSet, 1);
  EXPECT_EQ(b->m_maxEngageRange, 150);
  EXPECT_EQ(b->m_fieldOfFireSet, 1);
  EXPECT_EQ(b->m_sectorLeft, 100);
  EXPECT_EQ(b->m_sectorRight, 900);
  ASSERT_TRUE(table->Run(cmd::kFcDelete));
  EXPECT_EQ(b->m_maxEngageRangeSet, 0);
  EXPECT_EQ(b->m_fieldOfFireSet, 0);
  EXPECT_EQ(a->m_maxEngageRangeSet, 1) << "only the picked unit";
  // With the pick on and no unit picked, a selection takes the values.
  view->CancelToolModes();
  ASSERT_TRUE(table->Run(cmd::kFieldFire));
  ASSERT_TRUE(view->m_tool.fieldOfFirePick);
  Select({1, 2});
  ASSERT_TRUE(table->Run(cmd::kFcPaste));
  for (CUnit* u : {b, Friendly(2)}) {
    EXPECT_EQ(u->m_maxEngageRange, 150);
    EXPECT_EQ(u->m_sectorRight, 900);
  }
  ASSERT_TRUE(table->Run(cmd::kFcDelete));
  EXPECT_EQ(Friendly(2)->m_fieldOfFireSet, 0);
  EXPECT_EQ(b->m_maxEngageRangeSet, 0);
  // The clipboard outlives the modes.
  view->CancelToolModes();
  EXPECT_TRUE(view->m_tool.hasFireControl);
  EXPECT_FALSE(Enabled(cmd::kFcPaste));
}

TEST_F(ViewCommands, GroupKeysStoreAndRecallSelections) {
  QWidget* port = view->viewport();
  port->setFocus();
  // Shift+5 with no selection stores nothing.
  QTest::keyClick(port, Qt::Key_Percent, Qt::ShiftModifier);
  std::unique_ptr<CTaskOrgArray> recalled;
  EXPECT_EQ(Doc().RecallTaskOrgKey(5, &recalled), 0);
  Select({0, 1});
  Doc().SetModifiedFlag(false);
  // The shifted symbol of a digit key is its group.
  QTest::keyClick(port, Qt::Key_NumberSign, Qt::ShiftModifier);
  EXPECT_TRUE(Doc().IsModified());
  Select({2});
  QTest::keyClick(port, Qt::Key_3);
  ASSERT_TRUE(view->m_tool.unitsSelected);
  ASSERT_EQ(view->m_tool.selection->GetSize(), 2);
  EXPECT_EQ(view->m_tool.selection->GetAt(0)->m_unitIndex, 0);
  EXPECT_EQ(view->m_tool.selection->GetAt(1)->m_unitIndex, 1);
  // The keypad's digits are the same keys.
  Select({2});
  QTest::keyClick(port, Qt::Key_3, Qt::KeypadModifier);
  EXPECT_EQ(view->m_tool.selection->GetSize(), 2);
  // 5 without a group 5: the selection is gone and nothing else happens.
  QTest::keyClick(port, Qt::Key_5);
  EXPECT_FALSE(view->m_tool.unitsSelected);
  EXPECT_EQ(view->m_tool.selection, nullptr);
  // A group whose units are all gone is forgotten.
  CTaskOrgArray gone;
  gone.m_side = 0;
  gone.Add(std::make_unique<CTaskOrg>(99, 0));
  ASSERT_EQ(Doc().StoreTaskOrgKey(7, &gone), 1);
  EXPECT_FALSE(view->OnKeyDown(Qt::Key_7, false));
  EXPECT_EQ(Doc().RecallTaskOrgKey(7, &recalled), 0);
  // In an order pick mode the recalled group takes the order at once.
  Select({0});
  ASSERT_TRUE(view->OnKeyDown(Qt::Key_4, true));
  ASSERT_TRUE(table->Run(cmd::kHoldFire));
  ASSERT_TRUE(view->OnKeyDown(Qt::Key_4, false));
  EXPECT_NE(Friendly(0)->m_holdFire, 0);
}

TEST_F(ViewCommands, WheelKeysAndScrollBarsMoveTheMapByLinesAndPages) {
  // A window smaller than the map at 1:1, so that lines and pages are whole
  // map pixels: the map is 300 x 200 pixels, the window 200 x 150.
  view->setFixedSize(200 + ViewScene::Bars().width(), 150 + ViewScene::Bars().height());
  QApplication::processEvents();
  ASSERT_EQ(view->viewport()->width(), 200);
  CQorGameMap* map = view->GetMap();
  view->StepZoom(-88, false);
  ASSERT_FLOAT_EQ(map->GetZoomFactor(), 1.0f);
  CRect rect;
  ASSERT_TRUE(map->GetMapRect(&rect));
  ASSERT_EQ(rect.right, 300);
  ASSERT_EQ(rect.bottom, 200);
  // Lines of a hundredth of the map, pages of a quarter across and an
  // eighth down.
  EXPECT_EQ(view->GetLineWidth(), 3);
  EXPECT_EQ(view->GetLineHeight(), 2);
  EXPECT_EQ(view->GetPageWidth(), 75);
  EXPECT_EQ(view->GetPageHeight(), 25);
  const double r = map->GetMapTileRatio();
  CTileMap* tiles = map->GetTileMap();
  auto offsetX = [&] { return int(tiles->m_scrollX * r); };
  auto offsetY = [&] { return int(tiles->m_scrollY * r); };
  QWidget* port = view->viewport();
  port->setFocus();
  QTest::keyClick(port, Qt::Key_Home);
  EXPECT_EQ(offsetX(), 0);
  EXPECT_EQ(offsetY(), 0);

  // The wheel: a line down, a line up.
  const QPoint at(50, 50);
  QWheelEvent down(at, port->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(port, &down);
  EXPECT_EQ(offsetY(), 2);
  EXPECT_EQ(view->GetScrollY(), 2) << "the bar follows the map";
  QWheelEvent up(at, port->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(port, &up);
  EXPECT_EQ(offsetY(), 0);
  // Keys: a line right, a page down, a page left back to the edge.
  QTest::keyClick(port, Qt::Key_Right);
  EXPECT_EQ(offsetX(), 3);
  QTest::keyClick(port, Qt::Key_PageDown);
  EXPECT_EQ(offsetY(), 25);
  QTest::keyClick(port, Qt::Key_Left);
  EXPECT_EQ(offsetX(), 0);
  // The bar's own buttons and its page area take the same way.
  view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(offsetX(), 75);
  EXPECT_EQ(view->GetScrollX(), 75);
  // A page right near the edge stops at the last whole window of the map
  // (the map's right edge on the window's), never beyond it.
  view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  const int right = offsetX();
  EXPECT_GE(right, 99);
  EXPECT_LE(right, 100);
  view->OnHScroll(CQorView::kScrollLineDown, 0);
  EXPECT_EQ(offsetX(), right);
  QTest::keyClick(port, Qt::Key_End);
  EXPECT_EQ(offsetX(), right);
  EXPECT_LE(view->GetScrollX(), view->horizontalScrollBar()->maximum());
  // The thumb: dragged to a point, and past the end.
  view->OnHScroll(CQorView::kScrollThumbTrack, 40);
  EXPECT_EQ(offsetX(), 40);
  view->OnHScroll(CQorView::kScrollThumbPosition, 5000);
  EXPECT_EQ(offsetX(), right);
  // Half a line short of the bottom, a line down ends on it.
  QTest::keyClick(port, Qt::Key_End);
  const int bottom = offsetY();
  EXPECT_GE(bottom, 49);
  view->OnVScroll(CQorView::kScrollThumbPosition, bottom - 1);
  view->OnVScroll(CQorView::kScrollLineDown, 0);
  EXPECT_EQ(offsetY(), bottom);
}

}  // namespace
}  // namespace qor::testing
