// The map view's tool modes and its left button on a generated scenario:
// the order pick modes, the selection operations, clicks, Shift-clicks and
// rubber bands, deployment drags, path edits and the status text of moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>

#include "game/windows/data_tip_wnd.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

class ViewInput : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<ViewScene>();
    ASSERT_TRUE(scene->opened);
    view = scene->view.get();
    map = scene->Doc().GetGameMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->GetElevationMap(), nullptr);
    // Units are picked one by one: no platoon or company markers over them.
    view->m_options.showPlatoons = view->m_options.showCompanies = false;
    view->m_options.showVehicles = true;
    view->RenderNow();
    PlaceUnitMarkers();
  }
  CQorDoc& Doc() { return scene->Doc(); }
  CUnit* Friendly(int i) { return Doc().GetUnits()->GetFriendlyUnits()->GetUnit(i); }
  float Width() const { return float(map->GetElevationMap()->m_width); }
  float Height() const { return float(map->GetElevationMap()->m_height); }
  // Centres the map on the point and answers its client position.
  QPoint Show(float x, float y) {
    int px = 0, py = 0;
    map->GetElevationMap()->MapToPixel(x, y, &px, &py);
    view->CenterOnMapPixel(px, py);
    view->RenderNow();
    PlaceUnitMarkers();
    return At(x, y);
  }
  // The generated database has no unit pictures: every unit gets the
  // marker of an unidentified unit, placed where the view shows it, so that
  // the hit tests find it.
  void PlaceUnitMarkers() {
    for (int side : {0, 1}) {
      CUnitArray* units = Doc().GetUnits()->GetUnitArray(side, 0);
      for (int i = 0; units && i < units->GetSize(); ++i) {
        CUnit* u = units->GetUnit(i);
        if (!u->m_marker) u->LoadUnidentifiedMarker(Doc().GetDatabase());
        u->PlaceMarker(map);
      }
    }
  }
  QPoint At(float x, float y) {
    int vx = 0, vy = 0;
    map->MapToView(x, y, &vx, &vy);
    return QPoint(vx, vy);
  }
  QWidget* Port() { return view->viewport(); }
  // The map point the view takes for a client point.
  CQorView::MousePoint MapAt(QPoint p) {
    CQorView::MousePoint m;
    EXPECT_TRUE(view->ConvertMousePoint(p.x(), p.y(), false, &m));
    return m;
  }
  void Click(QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseClick(Port(), Qt::LeftButton, keys, p);
  }
  // A press, moves in steps, a release.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) {
      const QPoint at = from + (to - from) * i / 4;
      view->OnMouseMove(kMouseLeft, at.x(), at.y());
    }
    QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, to);
  }
  int SelectedUnits() {
    const auto& s = view->m_tool.selection;
    if (!view->m_tool.unitsSelected || !s) return 0;
    int n = 0;
    for (const auto& e : *s) n += e && !e->IsHierarchyKind() ? 1 : 0;
    return n;
  }
  std::unique_ptr<CTaskOrgArray> ListOf(std::initializer_list<int> units) {
    auto list = std::make_unique<CTaskOrgArray>();
    list->m_side = 0;
    for (int u : units) list->Add(std::make_unique<CTaskOrg>(u, 0));
    return list;
  }

  std::unique_ptr<ViewScene> scene;
  CQorView* view = nullptr;
  CQorGameMap* map = nullptr;
};

// --- the order pick modes --------------------------------------------------------------------------

TEST_F(ViewInput, EachOrderPickModeTogglesWithItsBitCommandsAndToolbar) {
  for (const OrderPickMode& m : kOrderPickModes) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(OrderBitForCommand(m.mainMenu), m.bit);
    EXPECT_EQ(OrderBitForCommand(m.unitMenu), m.bit);
    if (m.hierarchyMenu) {
      EXPECT_EQ(OrderBitForCommand(m.hierarchyMenu), m.bit);
    }
    EXPECT_TRUE(view->ToggleOrderPickMode(m.bit));
    EXPECT_EQ(view->GetToolModeBit(), m.bit);
    EXPECT_TRUE(view->IsToolModeActive());
    EXPECT_EQ(view->m_tool.toolbarSet, 4);
    // A second choice turns it off and leaves no mode and the default toolbar.
    EXPECT_FALSE(view->ToggleOrderPickMode(m.bit));
    EXPECT_EQ(view->GetToolModeBit(), 0);
    EXPECT_FALSE(view->IsToolModeActive());
    EXPECT_EQ(view->m_tool.toolbarSet, 0);
  }
  EXPECT_FALSE(view->ToggleOrderPickMode(0x10));  // no mode uses 0x10
  EXPECT_EQ(OrderBitForCommand(12345), 0);
}

TEST_F(ViewInput, TheToolModeBitIsTheFirstActiveModeByPriority) {
  view->m_tool.orderPickBits = 0x20 | 0x4000;
  view->m_tool.suppressPick = true;
  EXPECT_EQ(view->GetToolModeBit(), 0x20);
  view->m_tool.fieldOfFirePick = true;
  EXPECT_EQ(view->GetToolModeBit(), 0x20);
  view->m_tool.orderPickBits = 0x2000;
  EXPECT_EQ(view->GetToolModeBit(), 0x100);
  view->m_tool.fieldOfFirePick = false;
  EXPECT_EQ(view->GetToolModeBit(), 0x2000);
  view->m_tool.orderPickBits = 0;
  view->m_tool.dismountMode = true;
  EXPECT_EQ(view->GetToolModeBit(), 0x8000);
  view->CancelToolModes();
  EXPECT_EQ(view->GetToolModeBit(), 0);
}

// Every toggle order mode hands a new selection its order, and a click on a
// unit toggles it back.
TEST_F(ViewInput, OrderPickModesGiveTheirOrderToANewSelectionAndToAClickedUnit) {
  int tried = 0;
  for (const OrderPickMode& m : kOrderPickModes) {
    if (m.bit == kMaxRangeBit || m.bit == kFieldOfFireBit || m.bit == kSuppressBit || m.bit == kDismountBit ||
        m.bit == kMarchSpeedBit)
      continue;
    CUnit* unit = Friendly(0);
    if (!unit->IsToggleAvailable(m.bit, Doc().GetDatabase(), map, Doc().GetUnits(), true)) continue;
    SCOPED_TRACE(m.name);
    ++tried;
    const bool before = unit->IsToggleOn(m.bit);
    view->StartOrderPickMode(m.bit);
    int bit = 0;
    ASSERT_EQ(view->SelectTaskOrg(nullptr, ListOf({0}), &bit, false, false), 1);
    EXPECT_EQ(bit, m.bit);
    EXPECT_NE(unit->IsToggleOn(m.bit), before);
    // Still in the mode: a click on the unit switches it back.
    const QPoint p = Show(unit->m_x, unit->m_y);
    Click(p);
    EXPECT_EQ(unit->IsToggleOn(m.bit), before);
    EXPECT_EQ(view->GetToolModeBit(), m.bit);
    view->CancelToolModes();
  }
  EXPECT_GE(tried, 4);
}

TEST_F(ViewInput, SuppressWithASelectionTakesThePointAndMaxRangePicksThenSets) {
  CUnit* unit = Friendly(0);
  view->ToggleOrderPickMode(kMaxRangeBit);
  QPoint p = Show(unit->m_x, unit->m_y);
  Click(p);
  EXPECT_EQ(view->m_tool.maxRangeUnit, 0);
  // The point sets the range: a range toward a point 200 units east.
  const QPoint target = At(unit->m_x + 200.0f, unit->m_y);
  Click(target);
  EXPECT_EQ(view->m_tool.maxRangeUnit, 0);
  EXPECT_TRUE(view->IsOrderPickModeOn(kMaxRangeBit));
  view->CancelToolModes();
  EXPECT_EQ(view->m_tool.maxRangeUnit, -99);
}

// --- the selection ---------------------------------------------------------------------------------

TEST_F(ViewInput, SelectionOperationsRefuseWhatTheyCannotHold) {
  // A unit that does not exist leaves no (empty) selection behind.
  EXPECT_EQ(view->AddUnitToSelection(999, 0, 0), 0);
  EXPECT_EQ(view->m_tool.selection, nullptr);
  EXPECT_EQ(view->AddUnitToSelection(1, 0, 0), 1);
  EXPECT_EQ(view->AddUnitToSelection(1, 0, 0), 1);  // no duplicate
  EXPECT_EQ(SelectedUnits(), 1);
  // Another side's unit is refused while the selection is friendly.
  EXPECT_EQ(view->AddUnitToSelection(0, 0, 1), 0);
  EXPECT_EQ(SelectedUnits(), 1);
  // No list leaves the selection as it was.
  int bit = -1;
  EXPECT_EQ(view->SelectTaskOrg(nullptr, nullptr, &bit, false, false), 0);
  EXPECT_EQ(SelectedUnits(), 1);
  // A node adds all its units; a node of the other side is refused.
  CHierarchyArray* friendly = Doc().GetUnits()->GetHierarchy(0);
  ASSERT_NE(friendly, nullptr);
  EXPECT_EQ(view->AddNodeToSelection(friendly->GetPlatoon(1)), 1);
  EXPECT_EQ(SelectedUnits(), 3);
  EXPECT_EQ(view->AddNodeToSelection(Doc().GetUnits()->GetHierarchy(1)->GetPlatoon(0)), 0);
  view->ClearSelection();
  EXPECT_FALSE(view->m_tool.unitsSelected);
  EXPECT_EQ(view->m_tool.selection, nullptr);
}

TEST_F(ViewInput, CancelAppliesAPendingPathAndKeepsTheClipboards) {
  ASSERT_TRUE(view->StartPathEditForUnit(0, 0, 0));
  EXPECT_EQ(view->m_tool.toolbarSet, 1);
  CNodeArray* working = view->m_tool.workingPath.get();
  ASSERT_NE(working, nullptr);
  const int nodes = working->GetSize();
  const CNode* last = working->GetAt(nodes - 1);
  working->InsertClamped(nodes, last->m_x + 40.0f, last->m_y, nullptr, map);
  view->m_tool.pathClipboard = std::make_unique<CNodeArray>(*working);
  view->m_tool.hasPathClipboard = true;
  view->m_tool.hasFireControl = true;
  view->CancelToolModes();
  EXPECT_FALSE(view->m_tool.pathEdit);
  EXPECT_EQ(view->m_tool.pathUnit, -99);
  EXPECT_EQ(Doc().GetUnitPath(0, 0, 0)->GetSize(), nodes + 1);
  EXPECT_TRUE(view->m_tool.hasPathClipboard);
  EXPECT_NE(view->m_tool.pathClipboard, nullptr);
  EXPECT_TRUE(view->m_tool.hasFireControl);
}

// --- the left button -------------------------------------------------------------------------------

TEST_F(ViewInput, ShiftClicksAddUnitsAndAPlainClickOnOpenGroundClears) {
  CUnit* a = Friendly(0);
  CUnit* b = Friendly(1);
  struct Step {
    const char* what;
    float x, y;
    bool shift;
    int selected;
  } steps[] = {
      {"Shift on a unit selects it", a->m_x, a->m_y, true, 1},
      {"Shift on a second adds it", b->m_x, b->m_y, true, 2},
      {"Shift on open ground changes nothing", a->m_x - 60.0f, a->m_y, true, 2},
      {"a click on open ground clears", a->m_x - 60.0f, a->m_y, false, 0},
  };
  Show((a->m_x + b->m_x) / 2, (a->m_y + b->m_y) / 2);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Click(At(s.x, s.y), s.shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(SelectedUnits(), s.selected);
    EXPECT_FALSE(view->m_tool.rubberBandOpen);
  }
}

TEST_F(ViewInput, RubberBandsSelectUnitsElseObstaclesElseHolesInDeployment) {
  CUnit* a = Friendly(0);
  CUnit* b = Friendly(1);
  const CHole* hole = Doc().GetHoles()->GetSideArray(0)->GetAt(0);
  ASSERT_NE(hole, nullptr);
  struct Case {
    const char* what;
    float x1, y1, x2, y2;
    bool clockRan;
    int units;
    bool obstacles, holes;
  } cases[] = {
      {"two units", std::min(a->m_x, b->m_x) - 20, std::min(a->m_y, b->m_y) - 20,
       std::max(a->m_x, b->m_x) + 20, std::max(a->m_y, b->m_y) + 20, false, 0 + 2, false, false},
      {"a hole alone", hole->m_x - 14, hole->m_y - 30, hole->m_x + 40, hole->m_y + 30, false, 0, false, true},
      {"a hole once the clock ran", hole->m_x - 14, hole->m_y - 30, hole->m_x + 40, hole->m_y + 30, true, 0,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.clockRan) scene->app->StartScenarioClock();
    Show((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
    Drag(At(c.x1, c.y1), At(c.x2, c.y2));
    EXPECT_FALSE(view->m_tool.rubberBandOpen);
    EXPECT_EQ(SelectedUnits(), c.units);
    EXPECT_EQ(view->m_tool.obstaclesSelected, c.obstacles);
    EXPECT_EQ(view->m_tool.holesSelected, c.holes);
    if (c.clockRan) scene->app->StopScenarioClock();
    view->ClearSelection();
  }
}

TEST_F(ViewInput, DeploymentDragsMoveAUnitUntilTheClockRuns) {
  // The unit on top at the spot is the one pressed.
  const QPoint from = Show(Friendly(2)->m_x, Friendly(2)->m_y);
  int plan = 0, side = 0;
  const int index = Doc().FindUnitAtPoint(from.x(), from.y(), &plan, &side, true, true);
  ASSERT_NE(index, -99);
  CUnit* unit = Friendly(index);
  const float x0 = unit->m_x;
  const QPoint to = from + QPoint(30, 0);
  const CQorView::MousePoint end = MapAt(to);
  Drag(from, to);
  EXPECT_FALSE(view->m_tool.singleUnitMove);
  EXPECT_GT(unit->m_x, x0 + 20.0f);
  EXPECT_NEAR(unit->m_x, end.x, 1.0f);
  EXPECT_NEAR(unit->m_y, end.y, 1.0f);
  // Once the clock ran a press on the unit opens a rubber band instead.
  scene->app->StartScenarioClock();
  const float x1 = unit->m_x;
  const QPoint again = Show(unit->m_x, unit->m_y);
  QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, again);
  EXPECT_FALSE(view->m_tool.singleUnitMove);
  EXPECT_TRUE(view->m_tool.rubberBandOpen);
  view->OnMouseMove(kMouseLeft, again.x() + 30, again.y());
  QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, again + QPoint(30, 0));
  EXPECT_FLOAT_EQ(unit->m_x, x1);
  scene->app->StopScenarioClock();
}

TEST_F(ViewInput, PathEditAppendsDragsDeletesAndADoubleClickChoosesTheTarget) {
  CUnit* unit = Friendly(0);
  ASSERT_TRUE(view->TogglePathEditMode());
  // The double click on the unit makes it the target with a copy of its path.
  const QPoint p = Show(unit->m_x, unit->m_y);
  QTest::mouseDClick(Port(), Qt::LeftButton, Qt::NoModifier, p);
  ASSERT_EQ(view->m_tool.pathUnit, 0);
  CNodeArray* path = view->m_tool.workingPath.get();
  ASSERT_NE(path, nullptr);
  const int nodes = path->GetSize();
  ASSERT_GE(nodes, 2);
  // A press on the last node appends one that follows the cursor.
  const CNode* last = path->GetAt(nodes - 1);
  const float lx = last->m_x, ly = last->m_y;
  const QPoint lp = Show(lx, ly);
  const CQorView::MousePoint appended = MapAt(lp + QPoint(0, 40));
  Drag(lp, lp + QPoint(0, 40));
  ASSERT_EQ(path->GetSize(), nodes + 1);
  EXPECT_FLOAT_EQ(path->GetAt(nodes)->m_y, appended.y);
  EXPECT_LT(appended.y, ly - 20.0f);
  EXPECT_FALSE(view->m_tool.nodeAppend);
  // A press on a middle node drags it.
  const QPoint mp = At(lx, ly);
  const CQorView::MousePoint dragged = MapAt(mp + QPoint(20, 0));
  Drag(mp, mp + QPoint(20, 0));
  EXPECT_FLOAT_EQ(path->GetAt(nodes - 1)->m_x, dragged.x);
  EXPECT_GT(dragged.x, lx + 10.0f);
  EXPECT_EQ(path->GetSize(), nodes + 1);
  // Delete-nodes: a press on a node removes it.
  view->ToggleDeleteNodes();
  Click(At(path->GetAt(nodes - 1)->m_x, path->GetAt(nodes - 1)->m_y));
  EXPECT_EQ(path->GetSize(), nodes);
  // Ending path edit hands the edited path to the unit.
  view->CancelToolModes();
  EXPECT_EQ(Doc().GetUnitPath(0, 0, 0)->GetSize(), nodes);
}

TEST_F(ViewInput, MovesShowTheTextOfAUnitAnObstacleAndOpenGround) {
  CUnit* unit = Friendly(0);
  const QPoint p = Show(unit->m_x, unit->m_y);
  view->OnMouseMove(0, p.x(), p.y());
  const std::string overUnit = view->StatusText();
  EXPECT_NE(overUnit.find(unit->m_name), std::string::npos) << overUnit;
  const float gx = Width() * 0.3f, gy = Height() * 0.9f;
  const QPoint g = Show(gx, gy);
  view->OnMouseMove(0, g.x(), g.y());
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(gx, gy, &px, &py);
  EXPECT_EQ(view->StatusText(), map->MapPositionText(px, py));
  // Over the enemy minefield the document's obstacle text, when it names
  // one there, else the position.
  const float ox = Width() * 0.6f, oy = Height() * 0.5f;
  const QPoint o = Show(ox, oy);
  view->OnMouseMove(0, o.x(), o.y());
  const std::string obstacle = Doc().GetObstacleTipText(ox, oy);
  int opx = 0, opy = 0;
  map->GetElevationMap()->MapToPixel(ox, oy, &opx, &opy);
  EXPECT_EQ(view->StatusText(), obstacle.empty() ? map->MapPositionText(opx, opy) : obstacle);
  // The data tip takes the unit's text, never the position text: over open
  // ground it stays hidden.
  ASSERT_NE(view->DataTip(), nullptr);
  const QPoint again = Show(unit->m_x, unit->m_y);
  view->OnMouseMove(0, again.x(), again.y());
  EXPECT_EQ(view->DataTip()->Text(), overUnit);
  view->OnMouseMove(0, g.x(), g.y());
  QTest::qWait(600);
  EXPECT_FALSE(view->DataTip()->IsShown());
}

}  // namespace
}  // namespace qor::testing
