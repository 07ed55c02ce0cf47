// Platoon markers on the map view over a scenario whose platoons have a
// marker picture: the marker is drawn at its platoon, and a click on it
// selects the platoon only while the view shows platoon markers.
#include <gtest/gtest.h>

#include <QTest>

#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

class PlatoonMarkers : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<ViewScene>(4, true, true);
    ASSERT_TRUE(scene->opened);
    view = scene->view.get();
    map = scene->Doc().GetGameMap();
    units = scene->Doc().GetUnits();
    view->m_options.showVehicles = true;
    view->m_options.showCompanies = false;
    // The platoons' marker picture is what the picture style draws.
    view->m_options.iconStyle = 0;
  }
  QPoint At(float x, float y) {
    int vx = 0, vy = 0;
    map->MapToView(x, y, &vx, &vy);
    return QPoint(vx, vy);
  }
  // Back-buffer pixels of the colour in a square around the point.
  int Count(QPoint p, COLORREF colour, int r) {
    CSurface* back = scene->app->Display()->GetBackBuffer();
    int n = 0;
    for (int y = p.y() - r; y <= p.y() + r; ++y) {
      for (int x = p.x() - r; x <= p.x() + r; ++x) n += back->GetPixel(x, y) == colour;
    }
    return n;
  }
  bool PlatoonSelected(const std::string& name) {
    const auto& s = view->m_tool.selection;
    return view->m_tool.unitsSelected && s && s->FindName(name) != -99;
  }
  int SelectedUnits() {
    const auto& s = view->m_tool.selection;
    if (!view->m_tool.unitsSelected || !s) return 0;
    int n = 0;
    for (const auto& e : *s) n += e && !e->IsHierarchyKind() ? 1 : 0;
    return n;
  }

  std::unique_ptr<ViewScene> scene;
  CQorView* view = nullptr;
  CQorGameMap* map = nullptr;
  CQorUnits* units = nullptr;
};

TEST_F(PlatoonMarkers, AClickOnAShownMarkerSelectsItsPlatoon) {
  CHierarchyPlatoon* platoon = units->GetHierarchy(0)->FindPlatoon("Blue 1");
  ASSERT_NE(platoon, nullptr);
  float x = 0, y = 0;
  ASSERT_TRUE(platoon->GetPosition(units, &x, &y, true));
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(x, y, &px, &py);
  view->CenterOnMapPixel(px, py);
  const QPoint at = At(x, y);
  const COLORREF marker = mapgen::kPlatoonMarkerColour;

  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "markers shown" : "markers hidden");
    view->ClearSelection();
    view->m_options.showPlatoons = shown;
    view->RenderNow();
    if (shown) {
      EXPECT_GT(Count(at, marker, 6), 20) << "the marker is drawn at its platoon";
    } else {
      EXPECT_EQ(Count(at, marker, 6), 0);
    }
    // A click selects the platoon with its two units.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(PlatoonSelected("Blue 1"), shown);
    EXPECT_EQ(SelectedUnits(), shown ? 2 : 0);
    // Shift adds the marker, else the unit under it.
    view->ClearSelection();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_EQ(PlatoonSelected("Blue 1"), shown);
    if (!shown) {
      EXPECT_EQ(SelectedUnits(), 1);
    }
  }
}

}  // namespace
}  // namespace qor::testing
