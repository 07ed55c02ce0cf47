// The view over a scenario whose vehicles have pictures: units draw as
// picture icons or NATO symbols, and smoke lies over them.
#include <gtest/gtest.h>

#include <QApplication>

#include "display/screen.h"
#include "display/surface.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/smoke.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// Checks unit drawing by counting pixels of a known colour around a unit, before and after smoke
// covers it. The scene owns the view and the map, so both pointers end with it.
class UnitLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<ViewScene>(4, true);
    ASSERT_TRUE(scene->opened);
    view = scene->view.get();
    map = scene->Doc().GetGameMap();
  }
  COLORREF At(int x, int y) { return scene->app->Display()->GetBackBuffer()->GetPixel(x, y); }
  // Pixels of the colour in a square around the point.
  int Count(CPoint p, COLORREF colour, int r) {
    int n = 0;
    // Both ends are included: a radius of 8 covers 17 x 17 = 289 pixels.
    for (int y = p.y - r; y <= p.y + r; ++y) {
      for (int x = p.x - r; x <= p.x + r; ++x) n += At(x, y) == colour;
    }
    return n;
  }

  std::unique_ptr<ViewScene> scene;
  CQorView* view = nullptr;
  CQorGameMap* map = nullptr;
};

// Units shown as picture icons (style 0) and as their NATO symbols (style 1),
// each in its own colour, and smoke over them.
TEST_F(UnitLayers, SmokeCoversTheUnitsOwnPictures) {
  struct Case {
    int style;
    COLORREF colour;
  } cases[] = {{0, mapgen::kVehiclePictureColour}, {1, mapgen::kVehicleSymbolColour}};
  // The first call goes to factor 1 and the two single steps lead to 4, whose level number is also
  // the 4 used for the properties below.
  view->StepZoom(-88, false);
  view->StepZoom(+1, false);
  view->StepZoom(+1, false);
  ASSERT_FLOAT_EQ(map->GetZoomFactor(), 4.0f);
  const CUnit* unit = scene->Doc().GetUnits()->GetFriendlyUnits()->GetUnit(0);
  ASSERT_NE(unit, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Undoes what the previous case left behind. With its clock still running and its smoke in
    // place, the second style would be covered before its first count.
    scene->app->StopScenarioClock();
    scene->app->GetScenarioClock().SetElapsed(CTimeSpan(0));
    scene->Doc().GetSmoke()->RemoveAll();
    view->Properties()->Set(CViewProperties::kShowVehicles, 4, 1);
    view->Properties()->Set(CViewProperties::kUnitIcons, 4, c.style);
    view->Properties()->SetIconSize(4, 1.0f);
    view->ApplyViewProperties();
    int px = 0, py = 0;
    map->GetElevationMap()->MapToPixel(unit->m_x, unit->m_y, &px, &py);
    view->CenterOnMapPixel(px, py);
    view->RenderNow();
    // Taken after centring, because scrolling changes where the unit appears in the view.
    CPoint at;
    map->MapToView(unit->m_x, unit->m_y, &at.x, &at.y);
    const int before = Count(at, c.colour, 8);
    EXPECT_GT(before, 10) << "the unit is drawn with its own picture";
    // The other style's colour must be absent, which shows that the style setting selects the
    // picture and that the two are not both drawn.
    const COLORREF other = c.style == 0 ? mapgen::kVehicleSymbolColour : mapgen::kVehiclePictureColour;
    EXPECT_EQ(Count(at, other, 8), 0) << "and not with the other style's";
    view->LastFrame().save(QString::fromStdString(
        (gametest::OutputDir() / ("view_unit_style" + std::to_string(c.style) + ".png")).string()));

    scene->Doc().AddSmoke(unit->m_x, unit->m_y, 20.0f, 600, 1);
    scene->app->StartScenarioClock();
    scene->app->GetScenarioClock().SetElapsed(CTimeSpan(5));
    view->RenderNow();
    // The quarter is a whole-number division: a count of 40 before leaves at most 9 after. As more
    // than 10 are expected at first, the limit is at least 2 and complete cover passes.
    EXPECT_LT(Count(at, c.colour, 8), before / 4) << "smoke lies over the unit";
    view->LastFrame().save(QString::fromStdString(
        (gametest::OutputDir() / ("view_unit_smoke" + std::to_string(c.style) + ".png")).string()));
    scene->app->StopScenarioClock();
  }
}

}  // namespace
}  // namespace qor::testing
