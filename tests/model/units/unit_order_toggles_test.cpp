#include <gtest/gtest.h>

#include <memory>

#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace {

// A unit takes the standing orders of the toggle orders in a list, switched
// on whatever it held before; cancel toggles and other orders change nothing.
TEST(UnitOrderToggles, ToggleOrdersSwitchTheirStandingOrdersOn) {
  qor::testing::PlayDatabase fixture;
  ASSERT_TRUE(fixture.loaded);
  CQorDatabase* db = &fixture.db;
  CUnit unit(db, 0);
  unit.m_holdFire = 1;
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdToggleOrder>(0x2));
  list.Add(std::make_unique<CUOrdToggleOrder>(0x1000));
  list.Add(std::make_unique<CUOrdCancelToggleOrder>(0x8));
  list.Add(std::make_unique<CUOrdToggleOrder>(0x80000));
  unit.ApplyOrderToggles(&list, db, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(unit.IsToggleOn(0x2));
  EXPECT_TRUE(unit.IsToggleOn(0x1000));
  EXPECT_TRUE(unit.IsToggleOn(0x80000));
  EXPECT_FALSE(unit.IsToggleOn(0x8));
  unit.ApplyOrderToggles(nullptr, db, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(unit.IsToggleOn(0x2));
}

}  // namespace
