// The mount, dismount and suppress orders drawn offscreen on the small map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/sprite.h"
#include "model/orders/action_orders.h"
#include "tests/model/equipment/piece_fixtures.h"
#include "tests/model/units/unit_drawing_test_base.h"

namespace {

using qor::testing::UnitDrawingTest;

// A platoon led by a tank at (100, 50); the database's pieces gain a list
// holding the two carrier markers (the first two cells of the symbol sheet).
class ActionOrderMarkers : public UnitDrawingTest {
 protected:
  static constexpr COLORREF kMounting = RGB(248, 248, 0);
  static constexpr COLORREF kDismounting = RGB(248, 248, 8);

  void SetUp() override {
    UnitDrawingTest::SetUp();
    db.GetPieceList()->Add(qor::testing::List("Order Marks", "symbols.bmp",
                                              {"Carrier Mounting Grey", "Carrier Dismounting Grey"}));
    db.GetPieceList()->PreloadPieces({"Order Marks"});
    tank = Make(0, 100, 50);
    fake.units[{0, 0, 0}] = tank.get();
    auto leader = std::make_unique<CHierarchyElement>();
    leader->m_unitIndex = 0;
    leader->m_isLeader = 1;
    leader->m_platoonLeaderCapable = 1;
    platoon.AddChild(std::move(leader));
    services.units = &fake;
    services.db = &db;
    services.map = &map;
  }

  qor::testing::FakeUnits fake;
  std::unique_ptr<CUnit> tank;
  CHierarchyPlatoon platoon;
  qor::OrderServices services;
};

TEST_F(ActionOrderMarkers, CarrierMarkersAtTheNodeByOrderKind) {
  CUOrdMount mount;
  CUOrdDismount dismount;
  mount.Draw(&platoon, services, 1.0f, 0, 1, 0, 0);
  EXPECT_EQ(mount.m_marker, nullptr) << "skipped: nothing made or drawn";
  EXPECT_EQ(Count(kMounting), 0);
  mount.Draw(&platoon, services, 1.0f, 0, 0, 0, 0);
  dismount.Draw(&platoon, services, 1.0f, 0, 0, 0, 0);
  ASSERT_NE(mount.m_marker, nullptr);
  ASSERT_NE(dismount.m_marker, nullptr);
  // The dismount draws over the mount at the same point.
  EXPECT_EQ(AtMap(100, 50), kDismounting);
  EXPECT_EQ(Count(kMounting), 0);
  Clear();
  mount.Draw(&platoon, services, 1.0f, 0, 0, 0, 0);
  EXPECT_EQ(AtMap(100, 50), kMounting);
  Save("mount_marker");
  // A made marker only takes the new scale; a copy has none of its own.
  mount.UpdateMarker(0.5f, &db);
  EXPECT_FLOAT_EQ(mount.m_marker->m_scale, 0.5f);
  CUOrdMount copy(mount);
  EXPECT_EQ(copy.m_marker, nullptr);
  // Off the view nothing is drawn.
  Clear();
  tank->m_x = 5000;
  mount.Draw(&platoon, services, 1.0f, 0, 0, 0, 0);
  EXPECT_EQ(Count(kMounting), 0);
}

TEST_F(ActionOrderMarkers, SuppressedAreaOutlinedForTheSuppressViewOnly) {
  struct Case {
    const char* what;
    int value1, skip, value2, value3;
    float radius;
    bool drawn;
  };
  const Case cases[] = {
      {"the suppress view of a platoon", 0x10000, 0, 1, 0, 20.0f, true},
      {"another standing order's view", 0x1, 0, 1, 1, 20.0f, false},
      {"platoons not shown", 0x10000, 0, 0, 1, 20.0f, false},
      {"skipped", 0x10000, 1, 1, 1, 20.0f, false},
      {"no area", 0x10000, 0, 1, 1, 0.0f, false},
  };
  const COLORREF heavy = RGB(0, 128, 0);
  const COLORREF light = RGB(128, 255, 128);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    CUOrdSuppress suppress(100.0f, 50.0f, c.radius);
    suppress.Draw(&platoon, services, 1.0f, c.value1, c.skip, c.value2, c.value3);
    EXPECT_EQ(Count(heavy) + Count(light) > 0, c.drawn);
    if (c.drawn) {
      // The outline passes 20 west of the centre and leaves the middle clear.
      const COLORREF west = AtMap(80, 50);
      EXPECT_TRUE(west == heavy || west == light);
      EXPECT_EQ(AtMap(100, 50), kWhite);
      Save("suppress_area");
    }
  }
}

}  // namespace
