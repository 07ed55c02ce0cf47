// Editing on the builder's map view through the real widget, offscreen, on
// the bundled demo: a unit dragged with the mouse, bands that select units,
// then obstacles, then holes, the unit menu of a carrier and the pick list
// of overlapping units, and a frame with a band, tool markers and a
// selection kept as a picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "display/screen.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/obstacle.h"
#include "model/forces/task_org_array.h"
#include "model/forces/ui/command_menu.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/view/ui/view_on_demo.h"

namespace {

namespace fs = std::filesystem;
namespace bid = qor::bid;

// What a shown menu held: every command id, submenus included.
std::vector<int> MenuIds(const QMenu& menu) {
  std::vector<int> ids;
  for (QAction* a : qor::CommandActions(menu)) ids.push_back(a->data().toInt());
  return ids;
}
bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

class ViewInput : public qor::testing::BuilderViewTest {
 protected:
  void SetUp() override {
    OpenDemoInView([this] {
      app.database = app.doc->GetDatabase();
      app.gameMap = app.doc->GetGameMap();
      app.unitsComponent = app.doc->GetUnits();
      app.documentServices = app.doc.get();
    });
    if (HasFatalFailure()) return;
    // Unit markers alone: the hierarchy markers would catch the clicks.
    view->m_options.showVehicles = true;
    view->m_options.showPlatoons = view->m_options.showCompanies = false;
    view->SetMenuRunner([this](QMenu& menu, const QPoint& global) -> QAction* {
      shown.push_back(MenuIds(menu));
      shownAt.push_back(view->viewport()->mapFromGlobal(global));
      return choose ? choose(menu) : nullptr;
    });
  }
  CQorGameMap* Map() { return app.doc->GetGameMap(); }
  CQorUnits* Units() { return app.doc->GetUnits(); }
  CUnit* Friendly(int i) { return Units()->GetFriendlyUnits()->GetAt(i); }
  int FindFriendly(const std::string& prefix) {
    const CUnitArray* list = Units()->GetFriendlyUnits();
    for (int i = 0; i < list->GetSize(); ++i)
      if (list->GetAt(i)->m_name.rfind(prefix, 0) == 0) return i;
    ADD_FAILURE() << prefix;
    return 0;
  }
  // The view centred on a map point, one frame drawn so that markers hit.
  void Centre(float x, float y) {
    ASSERT_TRUE(view->CenterOnMapPoint(x, y));
    view->RenderNow();
  }
  // The client point of a map point.
  QPoint Client(float x, float y) {
    int px = 0, py = 0, lx = 0, ly = 0;
    Map()->GetElevationMap()->MapToPixel(x, y, &px, &py);
    view->MapPixelToScroll(px, py, &lx, &ly);
    return {lx - view->GetScrollX(), ly - view->GetScrollY()};
  }
  // A client point near (x, y) on which no unit lies.
  QPoint FreeNear(float x, float y) {
    for (float d = 4.0f; d < 200.0f; d += 4.0f) {
      const QPoint c = Client(x - d, y - d);
      qor::MapPoint p;
      if (!view->ClientToMapPoint(c.x(), c.y(), false, &p)) continue;
      int a = 0, s = 0;
      if (app.doc->FindUnitAtPoint(p.vx, p.vy, &a, &s) < 0 &&
          app.doc->FindObstacleAt(-1, p.fx, p.fy, nullptr) < 0 &&
          app.doc->FindHoleAt(-1, p.fx, p.fy, nullptr) < 0)
        return c;
    }
    ADD_FAILURE() << "no free ground";
    return {};
  }
  void Band(const QPoint& from, const QPoint& to) {
    QWidget* vp = view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
  }
  void RightClick(const QPoint& at) {
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
  }

 public:
  std::vector<std::vector<int>> shown;
  std::vector<QPoint> shownAt;
  std::function<QAction*(QMenu&)> choose;
};

TEST_F(ViewInput, APressDragAndReleaseMovesTheUnitToTheReleasePoint) {
  const int i = FindFriendly("A11");
  const float x = Friendly(i)->m_x, y = Friendly(i)->m_y;
  Centre(x, y);
  QWidget* vp = view->viewport();
  const QPoint from = Client(x, y), to = Client(x + 40.0f, y - 30.0f);
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_TRUE(view->m_tool.unitDragPending);
  QTest::mouseMove(vp, Client(x + 20.0f, y - 10.0f));
  QTest::mouseMove(vp, to);
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_FALSE(view->m_tool.unitDragPending);
  qor::MapPoint release;
  ASSERT_TRUE(view->ClientToMapPoint(to.x(), to.y(), false, &release));
  EXPECT_NEAR(Friendly(i)->m_x, release.fx, 0.01f);
  EXPECT_NEAR(Friendly(i)->m_y, release.fy, 0.01f);
  EXPECT_TRUE(app.doc->IsModified());
}

TEST_F(ViewInput, ABandSelectsUnitsThenObstaclesThenHoles) {
  // Units.
  const int i = FindFriendly("A11");
  const float x = Friendly(i)->m_x, y = Friendly(i)->m_y;
  Centre(x, y);
  Band(FreeNear(x, y), Client(x + 3.0f, y + 3.0f));
  ASSERT_TRUE(view->m_tool.selection);
  EXPECT_FALSE(view->m_tool.obstaclesSelected || view->m_tool.holesSelected);
  EXPECT_GE(view->m_tool.selection->FindUnit(i, 0), 0);
  // Over an obstacle, no unit: the obstacles, marked.
  float ox = 0.0f, oy = 0.0f;
  CObstacle* obstacle = app.doc->GetObstacles()->GetObstacle(0, 0);
  ASSERT_TRUE(obstacle);
  obstacle->GetPosition(&ox, &oy, false);
  Centre(ox, oy);
  for (int side : {0, 1}) {
    const CUnitArray* list = side == 0 ? Units()->GetFriendlyUnits() : Units()->GetPlan(1, 0);
    for (int k = 0; k < list->GetSize(); ++k) {
      const CUnit* near = list->GetAt(k);
      if (std::abs(near->m_x - ox) < 60.0f && std::abs(near->m_y - oy) < 120.0f) {
        ASSERT_TRUE(app.doc->MoveUnitTo(k, 0, side, ox + 300.0f, oy, false));
      }
    }
  }
  Band(Client(ox - 20.0f, oy - 90.0f), Client(ox + 20.0f, oy + 90.0f));
  ASSERT_TRUE(view->m_tool.selection);
  EXPECT_TRUE(view->m_tool.obstaclesSelected);
  EXPECT_GE(view->m_tool.selection->FindUnit(0, 0), 0);
  // Over a hole alone: the holes. The obstacles go, so that none lies there.
  for (int side : {0, 1, 2}) {
    while (app.doc->GetObstacles()->GetObstacle(0, side)) ASSERT_TRUE(app.doc->DeleteObstacleAt(0, side));
  }
  CHole* hole = app.doc->GetHoles()->GetHoleArrayItem(0, 0);
  ASSERT_TRUE(hole);
  const float hx = hole->m_x, hy = hole->m_y;
  // The units near the hole move away, so that only the hole lies there.
  for (int u = 0; u < Units()->GetFriendlyUnits()->GetSize(); ++u) {
    CUnit* unit = Friendly(u);
    if (std::abs(unit->m_x - hx) < 200.0f && std::abs(unit->m_y - hy) < 200.0f) {
      ASSERT_TRUE(app.doc->MoveUnitTo(u, 0, 0, hx + 300.0f, hy + 300.0f, false));
    }
  }
  Centre(hx, hy);
  Band(FreeNear(hx, hy), Client(hx + 3.0f, hy + 3.0f));
  ASSERT_TRUE(view->m_tool.selection);
  EXPECT_TRUE(view->m_tool.holesSelected);
  EXPECT_FALSE(view->m_tool.obstaclesSelected);
}

TEST_F(ViewInput, ARightClickOnACarrierOpensTheUnitMenuWithMountAndDismount) {
  const int i = FindFriendly("Badger 1");
  const float x = Friendly(i)->m_x, y = Friendly(i)->m_y;
  Centre(x, y);
  const QPoint at = Client(x, y);
  RightClick(at);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Holds(shown[0], bid::kUnitMenuEditUnit));
  EXPECT_TRUE(Holds(shown[0], bid::kUnitMenuMount));
  EXPECT_TRUE(Holds(shown[0], bid::kUnitMenuDismount));
  EXPECT_EQ(shownAt[0], at);
  EXPECT_EQ(view->Input().ContextUnit(), Friendly(i));
}

TEST_F(ViewInput, ThePickListsSecondEntryOpensThatUnitsMenuAtTheRightClick) {
  const int a = FindFriendly("A11"), b = FindFriendly("A12"), c = FindFriendly("A13");
  const float x = 1300.0f, y = 1230.0f;
  for (int u : {a, b, c}) ASSERT_TRUE(app.doc->MoveUnitTo(u, 0, 0, x, y, false));
  Centre(x, y);
  const QPoint at = Client(x, y);
  int picks = 0;
  choose = [&](QMenu& menu) -> QAction* {
    if (picks++ > 0) return nullptr;  // the unit menu is looked at, not used
    const std::vector<QAction*> actions = qor::CommandActions(menu);
    return actions.size() > 1 ? actions[1] : nullptr;
  };
  RightClick(at);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (std::vector<int>{bid::kUnitPick1, bid::kUnitPick1 + 1, bid::kUnitPick1 + 2}));
  EXPECT_TRUE(Holds(shown[1], bid::kUnitMenuEditUnit));
  EXPECT_EQ(shownAt[1], at);
  // The second entry's unit is the context unit, and the list is gone.
  const CTaskOrgArray* none = view->m_tool.unitPickList.get();
  EXPECT_EQ(none, nullptr);
  CUnit* target = view->Input().ContextUnit();
  ASSERT_NE(target, nullptr);
  std::unique_ptr<CTaskOrgArray> under = app.doc->FindUnitsAtPoint(0, 0);
  qor::MapPoint p;
  ASSERT_TRUE(view->ClientToMapPoint(at.x(), at.y(), false, &p));
  under = app.doc->FindUnitsAtPoint(p.vx, p.vy);
  ASSERT_TRUE(under && under->GetSize() == 3);
  EXPECT_EQ(target, Units()->GetUnit(under->GetAt(1)->m_unitIndex, under->GetAt(1)->m_unitArrayIndex, 0));
  EXPECT_FALSE(view->RunPickOrEscape(bid::kUnitPick1 + 1));
}

TEST_F(ViewInput, AFrameWithABandToolMarkersAndASelectionIsKept) {
  const int i = FindFriendly("Rifle Team 1");
  const float x = Friendly(i)->m_x, y = Friendly(i)->m_y;
  Centre(x, y);
  view->RenderNow();
  const QImage plain = view->LastFrame().copy();
  // Mount waiting for cargo marks the units that may mount; a selection and
  // a band in progress lie over them.
  view->m_tool.mountMode = true;
  ASSERT_TRUE(view->Input().AddUnitToSelection(FindFriendly("Badger 1"), 0, 0));
  const QPoint from = FreeNear(x, y);
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  ASSERT_TRUE(view->m_tool.rubberBand);
  QTest::mouseMove(view->viewport(), Client(x + 30.0f, y + 30.0f));
  // The press cleared the selection; it is made again for the picture.
  ASSERT_TRUE(view->Input().AddUnitToSelection(FindFriendly("Badger 1"), 0, 0));
  view->RenderNow();
  const QImage frame = view->LastFrame().copy();
  ASSERT_EQ(frame.size(), plain.size());
  EXPECT_NE(frame, plain);
  frame.save(
      QString::fromStdString((qor::testing::ArtefactDir("view") / "view_input_band_markers.png").string()));
}

}  // namespace
