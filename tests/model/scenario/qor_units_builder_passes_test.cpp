// The builder's passes over every side: picking in the order neutral, enemy,
// friendly, side filters, point selections, tips, the overview dots of
// every unmounted unit and the distance between units.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/dc.h"
#include "display/gdi_objects.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tests/model/units/unit_drawing_test_base.h"

namespace qor::testing {
namespace {

// A friendly and an enemy tank at (100, 100), a second enemy tank at
// (200, 100) and a neutral one at (300, 100), every marker placed by the
// builder's drawing pass.
class BuilderPasses : public UnitDrawingTest {
 protected:
  void SetUp() override {
    UnitDrawingTest::SetUp();
    fixture.app.State().builder = true;
    auto friendly = std::make_unique<CUnitArray>();
    friendly->Add(Make(0, 100, 100, 0));
    friendly->GetUnit(0)->m_name = "F0";
    units.SetFriendlyUnits(std::move(friendly));
    auto enemy = std::make_unique<CUnitArray>();
    enemy->Add(Make(0, 100, 100, 1));
    enemy->Add(Make(0, 200, 100, 1));
    enemy->GetUnit(1)->m_name = "E1";
    units.AddPlan(1, std::move(enemy), "e.unt");
    auto neutral = std::make_unique<CUnitArray>();
    neutral->Add(Make(0, 300, 100, 2));
    units.AddPlan(2, std::move(neutral), "n.unt");
    units.DrawAllUnits(&map, &db, 0, 0);
  }
  void TearDown() override { fixture.app.State().builder = false; }

  CQorUnits units;
};

TEST_F(BuilderPasses, TheFirstSideInPickingOrderWinsAndTheFilterHolds) {
  const CPoint p = View(100, 100);
  struct Case {
    int filter;
    int unit, array, side;
  };
  const Case cases[] = {
      {-1, 0, 0, 1},    // enemy before friendly
      {0, 0, 0, 0},     // only the friendly side looked at
      {1, 0, 0, 1},     //
      {2, -99, -1, 2},  // no neutral unit there
  };
  for (const Case& c : cases) {
    int array = -1, side = c.filter;
    EXPECT_EQ(units.HitTestUnit(p.x, p.y, &array, &side), c.unit) << c.filter;
    EXPECT_EQ(array, c.array) << c.filter;
    EXPECT_EQ(side, c.side) << c.filter;
  }
  // A point selection of the enemy unit alone.
  std::unique_ptr<CTaskOrgArray> selection = units.BuildTaskOrgAtPoint(p.x, p.y);
  ASSERT_EQ(selection->GetSize(), 1);
  EXPECT_EQ(selection->m_side, 1);
  const CPoint nowhere = View(500, 400);
  EXPECT_EQ(units.BuildTaskOrgAtPoint(nowhere.x, nowhere.y)->GetSize(), 0);
  int array = -1, side = -1;
  EXPECT_EQ(units.HitTestUnit(nowhere.x, nowhere.y, &array, &side), -99);
  // Neutral found first where it stands alone.
  const CPoint n = View(300, 100);
  side = -1;
  EXPECT_EQ(units.HitTestUnit(n.x, n.y, &array, &side), 0);
  EXPECT_EQ(side, 2);
  // Fire-mission picking is off unless enabled.
  side = -1;
  EXPECT_EQ(units.HitTestFireMission(p.x, p.y, "", &db, &array, &side, false), -99);
}

TEST_F(BuilderPasses, ARectangleSelectionTakesTheFirstSideWithUnits) {
  std::unique_ptr<CTaskOrgArray> all = units.BuildTaskOrgInRect(50, 150, 350, 50, true, false, false);
  EXPECT_EQ(all->m_side, 2);
  EXPECT_EQ(all->GetSize(), 1);
  std::unique_ptr<CTaskOrgArray> west = units.BuildTaskOrgInRect(50, 150, 250, 50, true, false, false);
  EXPECT_EQ(west->m_side, 1);
  EXPECT_EQ(west->GetSize(), 2);
  EXPECT_EQ(units.BuildTaskOrgInRect(500, 500, 600, 450, true, false, false)->GetSize(), 0);
}

TEST_F(BuilderPasses, TipsNameTheUnitAndAVehicleInTheList) {
  const CPoint p = View(200, 100);
  const CVehicleArray* vehicles = db.GetVehicleList();
  ASSERT_NE(vehicles, nullptr);
  ASSERT_GT(vehicles->GetSize(), 0);
  EXPECT_EQ(units.GetTipText(p.x, p.y, &db, true, false, false), "E1, " + vehicles->GetAt(0)->m_name);
  units.GetPlan(1, 0)->GetUnit(1)->m_vehicleIndex = vehicles->GetSize() + 5;
  EXPECT_EQ(units.GetTipText(p.x, p.y, &db, true, false, false), "E1");
  EXPECT_EQ(units.GetTipText(p.x, p.y, &db, false, false, false), "");
  const CPoint nowhere = View(500, 400);
  EXPECT_EQ(units.GetTipText(nowhere.x, nowhere.y, &db, true, true, true), "");
}

TEST_F(BuilderPasses, OverviewDotsPlotEveryUnmountedUnitOfEverySide) {
  // One overview pixel is 20 map units: (1000, 500) on a picture 200 high
  // is column 50, row 174.
  units.GetFriendlyUnits()->GetUnit(0)->m_x = 1000;
  units.GetFriendlyUnits()->GetUnit(0)->m_y = 500;
  constexpr COLORREF kBlank = RGB(255, 255, 255);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 80, 200));
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 80, 200, kBlank);
  CBrush red(RGB(255, 0, 0)), blue(RGB(0, 0, 255)), orange(RGB(255, 128, 0)), green(RGB(0, 255, 0)),
      yellow(RGB(255, 255, 0)), purple(RGB(196, 0, 196));
  CBrush* const brushes[6] = {&red, &blue, &orange, &green, &yellow, &purple};
  units.DrawOverviewDots(&dc, 200, brushes);
  EXPECT_EQ(dc.GetPixel(50, 174), RGB(0, 0, 255));
  // The enemy units the friendly side has not seen are plotted too.
  EXPECT_EQ(dc.GetPixel(5, 194), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(10, 194), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(15, 194), RGB(0, 255, 0));
}

TEST(BuilderPassRules, OverviewBrushesByColourCode) {
  struct Case {
    int code, side, brush;
  };
  const Case cases[] = {{0, 1, 1},  {1, 0, 0},   {2, 0, 3}, {4, 0, 2}, {8, 0, 4},
                        {16, 0, 5}, {-99, 0, 1}, {3, 1, 0}, {-1, 2, 3}};
  for (const Case& c : cases) EXPECT_EQ(CQorUnits::OverviewBrushOfCode(c.code, c.side), c.brush) << c.code;
}

TEST(BuilderPassRules, UnitDistanceIsInMapUnits) {
  CUnit a, b;
  a.m_x = 10;
  a.m_y = 20;
  b.m_x = 13;
  b.m_y = 24;
  EXPECT_FLOAT_EQ(CQorUnits::UnitDistance(&a, &b), 5.0f);
  EXPECT_FLOAT_EQ(CQorUnits::UnitDistance(&a, nullptr), -99.0f);
}

}  // namespace
}  // namespace qor::testing
