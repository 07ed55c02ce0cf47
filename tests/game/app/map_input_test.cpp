// Map input of AI order data in the running game: each datum kind's entry
// and limits, when OK becomes available, the map notice's buttons, the
// graphic drawn over the frame and the view's mouse routed to the input.
#include "game/app/map_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "display/gdi_objects.h"
#include "game/app/qor_app.h"
#include "game/view/qor_view.h"
#include "gui/small_dialogs.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

// Gives the platoon an "Attack" order whose rally point (100, 200) is
// pointed out on the map; answers the stored datum.
CUOrdAIOrderDataORP* AddAttackWithRallyPoint(CHierarchyPlatoon* platoon, CUOrdAIOrder** placed) {
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = "Attack";
  order->m_echelonMask = platoon->GetUnitSize();
  auto orp = std::make_unique<CUOrdAIOrderDataORP>();
  orp->m_dataName = "ORP";
  orp->m_mouseInput = 1;
  orp->m_mouseInputText = "Click the rally point";
  orp->m_orpX = 100.0f;
  orp->m_orpY = 200.0f;
  CUOrdAIOrderDataORP* stored = orp.get();
  order->Data()->Add(std::move(orp));
  if (placed) *placed = order.get();
  platoon->m_aiOrders->Add(std::move(order));
  return stored;
}

class MapInput : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeApp();
    ASSERT_TRUE(Start({WriteScenario()}));
    view = ActiveMapView();
    ASSERT_NE(view, nullptr);
    map = m_app->Document().GetGameMap();
    ASSERT_NE(map, nullptr);
  }
  bool Begin(int kind, float limitX, float limitY) {
    return m_app->BeginMapInput("Objective", "Drag the objective", kind, limitX, limitY, 500.0f, 500.0f);
  }
  const AppServices::MapInputState& Points() { return m_app->MapInput(); }
  bool OkShown() {
    CMessageBoxDialog* notice = m_app->MapInputWindow();
    return notice && notice->OkButton()->isEnabled();
  }

  CQorView* view = nullptr;
  CQorGameMap* map = nullptr;
};

TEST_F(MapInput, DragKindsTakeTheirPointsWithinTheLimits) {
  struct Case {
    const char* what;
    int kind;
    float limitX, limitY;
    float mx, my;  // the move, relative to the press
    float rx, ry;  // the release, relative to the press
    float x2, y2;  // the second point, relative to the press
  } cases[] = {
      {"line capped in x, y inside", kInputLine, 100, 50, 300, 20, 300, 20, 100, 20},
      {"line capped in both", kInputLine, 100, 50, -300, -90, -300, -90, -100, -50},
      {"ellipse capped", kInputEllipse, 100, 50, 10, 10, 150, 70, 100, 50},
      {"circle on the box diagonal", kInputCircle, 60, 60, 10, 10, 30, -80, 60, -60},
      {"no limit with limit X 0", kInputLine, 0, 0, 5, 5, 700, -650, 700, -650},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Begin(c.kind, c.limitX, c.limitY));
    EXPECT_TRUE(m_app->IsMapInputAwaitingClick());
    EXPECT_FALSE(m_app->IsMapInputOKEnabled());
    EXPECT_TRUE(m_app->OnMapInputMouse(kInputPress, 500, 500));
    EXPECT_TRUE(m_app->IsMapInputDragging());
    EXPECT_FALSE(m_app->IsMapInputAwaitingClick());
    EXPECT_TRUE(m_app->OnMapInputMouse(kInputMove, 500 + c.mx, 500 + c.my));
    if (c.kind != kInputCircle) {
      EXPECT_FALSE(m_app->IsMapInputOKEnabled()) << "not complete yet";
    }
    // A second press while dragging is ignored.
    EXPECT_FALSE(m_app->OnMapInputMouse(kInputPress, 10, 10));
    EXPECT_TRUE(m_app->OnMapInputMouse(kInputRelease, 500 + c.rx, 500 + c.ry));
    EXPECT_FLOAT_EQ(Points().x1, 500);
    EXPECT_FLOAT_EQ(Points().y1, 500);
    EXPECT_FLOAT_EQ(Points().x2, 500 + c.x2);
    EXPECT_FLOAT_EQ(Points().y2, 500 + c.y2);
    EXPECT_TRUE(m_app->IsMapInputOKEnabled());
    EXPECT_TRUE(OkShown());
    EXPECT_TRUE(m_app->MapInputStatus().complete);
    // Moves after completion change nothing; a new press starts again.
    EXPECT_FALSE(m_app->OnMapInputMouse(kInputMove, 0, 0));
    EXPECT_TRUE(m_app->OnMapInputMouse(kInputPress, 400, 400));
    EXPECT_FALSE(m_app->IsMapInputOKEnabled());
    m_app->EndMapInput();
    EXPECT_FALSE(m_app->IsMapInputActive());
  }
}

TEST_F(MapInput, FacingTakesTheAngleFromTheFirstPoint) {
  ASSERT_TRUE(Begin(kInputFacing, 80, 0));
  m_app->OnMapInputMouse(kInputPress, 500, 500);
  m_app->OnMapInputMouse(kInputMove, 500, 600);
  EXPECT_NEAR(Points().direction, 0.0f, 1e-6);
  EXPECT_TRUE(m_app->IsMapInputOKEnabled());
  m_app->OnMapInputMouse(kInputRelease, 600, 500);
  EXPECT_NEAR(Points().direction, std::numbers::pi / 2, 1e-6);
  EXPECT_TRUE(m_app->MapInputStatus().complete);
}

TEST_F(MapInput, ClickKindsAreUsableAtOnceAndAPlatoonMustBeHit) {
  ASSERT_TRUE(Begin(kInputPoint, 30, 0));
  EXPECT_TRUE(m_app->OnMapInputMouse(kInputPress, 321, 654));
  EXPECT_FLOAT_EQ(Points().x1, 321);
  EXPECT_FLOAT_EQ(Points().y2, 654);
  EXPECT_TRUE(m_app->IsMapInputOKEnabled());
  EXPECT_FALSE(m_app->IsMapInputDragging());
  m_app->EndMapInput();

  ASSERT_TRUE(Begin(kInputPlatoon, 30, 0));
  // Away from any platoon the input keeps waiting.
  EXPECT_TRUE(m_app->OnMapInputMouse(kInputPress, 5, 5));
  EXPECT_FALSE(m_app->IsMapInputOKEnabled());
  EXPECT_TRUE(Points().selectedName.empty());
  EXPECT_TRUE(m_app->IsMapInputAwaitingClick());
}

// Platoons with marker pictures: a click on a shown marker picks its platoon
// through the view.
class MapInputOnMarkers : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeApp();
    ASSERT_TRUE(Start({WriteScenario(4, true)}));
    view = ActiveMapView();
    ASSERT_NE(view, nullptr);
    map = m_app->Document().GetGameMap();
  }
  CQorView* view = nullptr;
  CQorGameMap* map = nullptr;
};

TEST_F(MapInputOnMarkers, AClickOnAPlatoonMarkerPicksThePlatoon) {
  CQorUnits* units = m_app->Document().GetUnits();
  CHierarchyPlatoon* platoon = units->GetHierarchy(0)->FindPlatoon("Blue 2");
  ASSERT_NE(platoon, nullptr);
  float x = 0, y = 0;
  ASSERT_TRUE(platoon->GetPosition(units, &x, &y, true));
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(x, y, &px, &py);
  view->CenterOnMapPixel(px, py);
  view->m_options.showPlatoons = true;
  view->RenderNow();
  int vx = 0, vy = 0;
  map->MapToView(x, y, &vx, &vy);
  ASSERT_TRUE(m_app->BeginMapInput("Platoon", "Click the platoon", kInputPlatoon, 30, 0, x, y));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(vx, vy));
  EXPECT_EQ(m_app->MapInput().selectedName, "Blue 2");
  EXPECT_TRUE(m_app->IsMapInputOKEnabled());
  ASSERT_NE(m_app->MapInputWindow(), nullptr);
  EXPECT_TRUE(m_app->MapInputWindow()->OkButton()->isEnabled());
  m_app->EndMapInput();
}

TEST_F(MapInput, BeginRefusesANegativeKindAndEndsTheViewsModes) {
  EXPECT_FALSE(Begin(-1, 0, 0));
  EXPECT_FALSE(m_app->IsMapInputActive());
  view->ToggleOrderPickMode(0x1);
  ASSERT_TRUE(Begin(kInputLine, 100, 100));
  EXPECT_EQ(view->GetToolModeBit(), 0);
  // The view's mode tests see the input.
  EXPECT_TRUE(view->IsToolModeActive());
  m_app->OnMapInputMouse(kInputPress, 500, 500);
  EXPECT_TRUE(view->IsDragInProgress());
  ASSERT_NE(m_app->MapInputWindow(), nullptr);
  EXPECT_EQ(m_app->MapInputWindow()->findChild<QLabel*>()->text().toStdString(), "Drag the objective");
  EXPECT_EQ(m_app->MapInputWindow()->windowTitle().toStdString(), "Objective");
}

TEST_F(MapInput, CancelAndOkOfTheNoticeEndTheInput) {
  ASSERT_TRUE(Begin(kInputPoint, 30, 0));
  ASSERT_NE(m_app->MapInputWindow(), nullptr);
  EXPECT_FALSE(m_app->MapInputWindow()->OkButton()->isEnabled());
  m_app->OnMapInputMouse(kInputPress, 400, 400);
  QTest::mouseClick(m_app->MapInputWindow()->CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(m_app->IsMapInputActive());
  EXPECT_EQ(m_app->MapInputWindow(), nullptr);
  EXPECT_FLOAT_EQ(Points().x1, -99.0f);

  ASSERT_TRUE(Begin(kInputPoint, 30, 0));
  m_app->OnMapInputMouse(kInputPress, 400, 400);
  QTest::mouseClick(m_app->MapInputWindow()->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(m_app->IsMapInputActive());
  EXPECT_EQ(m_app->MapInputWindow(), nullptr);
}

// The map notice is the input's one window: it opens with the input, carries
// the prompt under the datum's name and follows the input's OK; its Cancel or
// close box ends the input and leaves the order's stored data as it was.
TEST_F(MapInput, TheNoticeIsTheInputsOneWindow) {
  auto shown = [] {
    std::set<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) out.insert(w);
    return out;
  };
  auto opened = [&](const std::set<QWidget*>& before) {
    std::vector<QWidget*> out;
    for (QWidget* w : shown())
      if (!before.count(w)) out.push_back(w);
    return out;
  };
  CQorUnits* units = m_app->Document().GetUnits();
  CHierarchyPlatoon* platoon = nullptr;
  CHierarchyArray* hierarchy = units->GetHierarchy(0);
  for (int i = 0; hierarchy && !platoon && i < hierarchy->GetChildCount(); ++i)
    platoon = dynamic_cast<CHierarchyPlatoon*>(hierarchy->GetChildObject(i));
  ASSERT_NE(platoon, nullptr);
  // An order on the platoon whose rally point is pointed out on the map.
  CUOrdAIOrder* placed = nullptr;
  CUOrdAIOrderDataORP* stored = AddAttackWithRallyPoint(platoon, &placed);

  OrderServices services;
  services.units = units;
  services.db = m_app->Document().GetDatabase();
  services.map = map;
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    const std::set<QWidget*> before = shown();
    ASSERT_EQ(units->BeginAIOrderInput(placed, services, platoon, 300.0f, 300.0f), 1);
    ASSERT_TRUE(m_app->IsMapInputActive());
    CMessageBoxDialog* notice = m_app->MapInputWindow();
    ASSERT_NE(notice, nullptr);
    const std::vector<QWidget*> windows = opened(before);
    ASSERT_EQ(windows.size(), 1u) << "one window while the datum is entered";
    EXPECT_EQ(windows[0], notice);
    EXPECT_EQ(notice->windowTitle().toStdString(), "ORP");
    EXPECT_EQ(notice->findChild<QLabel*>()->text().toStdString(), "Click the rally point");
    // A stored point makes the datum usable at once; OK follows the input.
    EXPECT_TRUE(notice->OkButton()->isEnabled());
    m_app->EnableMapInputOK(false);
    EXPECT_FALSE(notice->OkButton()->isEnabled());
    m_app->OnMapInputMouse(kInputPress, 700.0f, 800.0f);
    EXPECT_TRUE(notice->OkButton()->isEnabled());
    if (closeBox) {
      notice->close();
    } else {
      QTest::mouseClick(notice->CancelButton(), Qt::LeftButton);
    }
    EXPECT_FALSE(m_app->IsMapInputActive());
    EXPECT_FALSE(units->IsAIOrderBeingPlaced());
    EXPECT_EQ(m_app->MapInputWindow(), nullptr);
    EXPECT_TRUE(opened(before).empty());
    EXPECT_FLOAT_EQ(stored->m_orpX, 100.0f);
    EXPECT_FLOAT_EQ(stored->m_orpY, 200.0f);
  }
}

// A mission given from the node's menu is placed the same way: its datum is
// asked on the map before the platoon takes the order.
TEST_F(MapInputOnMarkers, AMissionFromTheMenuAsksItsDataOnTheMap) {
  CQorUnits* units = m_app->Document().GetUnits();
  CHierarchyPlatoon* platoon = units->GetHierarchy(0)->FindPlatoon("Blue 2");
  ASSERT_NE(platoon, nullptr);
  CUOrdAIOrderDataORP* stored = AddAttackWithRallyPoint(platoon, nullptr);
  OrderServices services;
  services.units = units;
  services.db = m_app->Document().GetDatabase();
  services.map = map;
  ASSERT_EQ(platoon->IssueAIOrder("Attack", services, false), 1);
  EXPECT_TRUE(units->IsAIOrderBeingPlaced());
  ASSERT_TRUE(m_app->IsMapInputActive());
  ASSERT_NE(m_app->MapInputWindow(), nullptr);
  EXPECT_EQ(m_app->MapInputWindow()->windowTitle().toStdString(), "ORP");
  QTest::mouseClick(m_app->MapInputWindow()->CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(units->IsAIOrderBeingPlaced());
  EXPECT_FLOAT_EQ(stored->m_orpX, 100.0f);
}

TEST_F(MapInput, TheViewsMouseFeedsTheInputAndTheGraphicIsDrawn) {
  const float cx = float(map->GetElevationMap()->m_width) / 2,
              cy = float(map->GetElevationMap()->m_height) / 2;
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(cx, cy, &px, &py);
  view->CenterOnMapPixel(px, py);
  view->RenderNow();
  ASSERT_TRUE(Begin(kInputLine, 0, 0));
  int ax = 0, ay = 0, bx = 0, by = 0;
  map->MapToView(cx - 60, cy, &ax, &ay);
  map->MapToView(cx + 60, cy, &bx, &by);
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(ax, ay));
  view->OnMouseMove(kMouseLeft, bx, by);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(bx, by));
  EXPECT_TRUE(m_app->MapInputStatus().complete);
  EXPECT_NEAR(Points().x1, cx - 60, 3.0f);
  EXPECT_NEAR(Points().x2, cx + 60, 3.0f);
  view->RenderNow();
  const QImage frame = view->LastFrame();
  const COLORREF pen = map->GetPen(CQorGameMap::kPenYellow2)->GetColor();
  const QRgb want = qRgb(GetRValue(pen), GetGValue(pen), GetBValue(pen));
  int hits = 0;
  for (int x = ax + 5; x < bx - 5; ++x) {
    for (int y = ay - 2; y <= ay + 2; ++y)
      hits += (frame.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF) ? 1 : 0;
  }
  EXPECT_GE(hits, (bx - ax - 10) / 2) << "the line in the input pen";
  // Once ended nothing is drawn.
  m_app->EndMapInput();
  view->RenderNow();
  const QImage after = view->LastFrame();
  int left = 0;
  for (int x = ax + 5; x < bx - 5; ++x) left += (after.pixel(x, ay) & 0xFFFFFF) == (want & 0xFFFFFF) ? 1 : 0;
  EXPECT_LT(left, (bx - ax - 10) / 4);
}

// The hierarchy tree's and the Fire Mission Log's calls reach the view.
TEST_F(MapInput, TheModelsWindowsSelectOnTheMapThroughTheApplication) {
  auto group = std::make_unique<CTaskOrgArray>();
  group->m_side = 0;
  group->Add(std::make_unique<CTaskOrg>(1, 0));
  EXPECT_EQ(m_app->SelectTaskOrgInView(nullptr, std::move(group), false), 0);
  ASSERT_TRUE(view->m_tool.unitsSelected);
  EXPECT_NE(view->m_tool.selection->FindUnit(1, 0), -99);
  // In an order pick mode the tree learns the mode's bit.
  view->StartOrderPickMode(0x2);
  auto second = std::make_unique<CTaskOrgArray>();
  second->Add(std::make_unique<CTaskOrg>(0, 0));
  EXPECT_EQ(m_app->SelectTaskOrgInView(nullptr, std::move(second), true), 0x2);
  // The tree's order for a group goes to the document.
  CQorUnits* units = m_app->Document().GetUnits();
  CUnit* unit = units->GetUnit(2, 0, 0);
  ASSERT_NE(unit, nullptr);
  const bool before = unit->IsToggleOn(0x2);
  CTaskOrgArray forOrder;
  forOrder.Add(std::make_unique<CTaskOrg>(2, 0));
  EXPECT_EQ(m_app->ApplyOrderToGroup(0x2, &forOrder), 1);
  EXPECT_NE(unit->IsToggleOn(0x2), before);

  // The log: another side's line is refused; a round's point centres.
  EXPECT_FALSE(view->ShowFireMissionLogEntry(1, 0, 0, 1));
  EXPECT_TRUE(view->ShowFireMissionLogEntry(200, 200, -1, -1));
  EXPECT_FALSE(view->m_tool.unitsSelected);
  // A gone mission of a unit is refused.
  EXPECT_FALSE(view->ShowFireMissionLogEntry(0, 0, 7, 0));
  float x = 0, y = 0;
  EXPECT_FALSE(units->GetUnit(0, 0, 0)->GetFireMissionTarget(0, &x, &y));
  EXPECT_FLOAT_EQ(x, -99.0f);
}

// A platoon's path moved on in play (a conditional start): the game tells
// the map view, which drops its node selection of that platoon and takes
// the path anew.
TEST_F(MapInput, AMovedPlatoonPathReachesTheViewEditingIt) {
  CHierarchyPlatoon* platoon = m_app->Document().GetUnits()->FindPlatoonByName("Blue 1");
  ASSERT_NE(platoon, nullptr);
  platoon->m_path->RemoveAll();
  for (float x : {100.0f, 200.0f, 300.0f}) platoon->m_path->Add(std::make_unique<CNode>(x, 150.0f, nullptr));
  ViewToolState& t = view->m_tool;
  t.pathEdit = true;
  t.pathPlatoon = "Blue 1";
  t.workingPath = std::make_unique<CNodeArray>(*platoon->m_path);
  t.nodeDrag = true;
  t.dragNodeIndex = 2;
  platoon->m_path->RemoveAt(0);
  qor::App().OnPlatoonPathChanged(platoon);
  EXPECT_FALSE(t.nodeDrag);
  EXPECT_EQ(t.dragNodeIndex, -99);
  ASSERT_NE(t.workingPath, nullptr);
  ASSERT_EQ(t.workingPath->GetSize(), 2);
  EXPECT_FLOAT_EQ(t.workingPath->GetAt(0)->m_x, 200.0f);

  // Another platoon's path leaves the selection alone.
  t.nodeDrag = true;
  t.dragNodeIndex = 1;
  if (CHierarchyPlatoon* other = m_app->Document().GetUnits()->FindPlatoonByName("Blue 2"))
    qor::App().OnPlatoonPathChanged(other);
  EXPECT_TRUE(t.nodeDrag);
  EXPECT_EQ(t.dragNodeIndex, 1);
  t.CancelModes();
}

}  // namespace
}  // namespace qor::gametest
