// Paths drawn offscreen: the pen pairs of each kind of path, the node
// pictures, the provisional last node, blocked legs and toggle node orders,
// and the node under a point at two zooms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/sprite.h"
#include "model/battlefield/elevation_map.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "tests/model/units/unit_drawing_test_base.h"

namespace {

using qor::testing::UnitDrawingScene;
using qor::testing::UnitDrawingTest;

class PathDrawing : public UnitDrawingTest {
 protected:
  // A straight path west to east across the middle of the map; node 1 stops.
  void SetUp() override {
    UnitDrawingTest::SetUp();
    path.ResetToPoint(40, 50, false);
    path.GetAt(0)->Orders().RemoveOrdersOfType(qor::node_order::kStop);
    CNodeOrderArray stop;
    stop.AddNodeOrder(qor::node_order::kStop);
    path.Add(std::make_unique<CNode>(160.0f, 50.0f, &stop));
  }
  CNodeArray path;
};

TEST_F(PathDrawing, PenPairsAndNodePicturesByKind) {
  const struct {
    bool hierarchy;
    int unitSize;
    bool edited;
    COLORREF heavy, light;
    const char *go, *stop;
  } cases[] = {
      {false, -1, false, RGB(0, 0, 0), RGB(128, 128, 128), "Go Node Grey", "Stop Node Grey"},
      {false, -1, true, RGB(128, 0, 0), RGB(255, 128, 128), "Go Node Red", "Stop Node Red"},
      {true, 2, false, RGB(255, 255, 128), RGB(255, 255, 255), "Go Node Light Yellow",
       "Stop Node Light Yellow"},
      {true, 2, true, RGB(255, 255, 0), RGB(255, 255, 255), "Go Node Yellow", "Stop Node Yellow"},
      {true, 4, false, RGB(128, 128, 255), RGB(255, 255, 255), "Go Node Light Blue", "Stop Node Light Blue"},
      {true, 4, true, RGB(0, 0, 128), RGB(128, 128, 255), "Go Node Blue", "Stop Node Blue"},
  };
  const CPoint mid = View(100, 50);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.go);
    screen.GetBackBuffer()->Fill(RGB(0, 200, 200));
    EXPECT_EQ(path.Draw(&map, false, c.edited, c.hierarchy, c.unitSize), 1);
    EXPECT_EQ(At(mid.x, mid.y), c.light);
    EXPECT_TRUE(At(mid.x, mid.y - 1) == c.heavy || At(mid.x, mid.y + 1) == c.heavy);
    EXPECT_EQ(AtMap(40, 50), List(c.go));
    EXPECT_EQ(AtMap(160, 50), List(c.stop));
  }
  Save("path_company_edited");
}

TEST_F(PathDrawing, ProvisionalLastNodeAndBlockedLegs) {
  path.m_lastNodeProvisional = 1;
  path.Draw(&map, false, false, false, -1);
  EXPECT_EQ(AtMap(40, 50), List("Go Node Grey"));
  EXPECT_NE(AtMap(160, 50), List("Stop Node Grey"));
  EXPECT_EQ(Count(List("Blocked Path Green")), 0);
  // A wall 900 m high at x = 100 stops the leg there; only legs to a
  // drawn node are tested.
  path.m_lastNodeProvisional = 0;
  for (int j = 0; j < qor::testing::SmallMapSet::kH / 10; ++j) map.GetElevationMap()->SetPost(10, j, 1000);
  int bx = 0, by = 0;
  ASSERT_EQ(map.GetElevationMap()->FirstBlockedPoint(40, 50, 160, 50, &bx, &by), 1);
  Clear();
  path.Draw(&map, false, false, false, -1);
  EXPECT_EQ(Count(List("Blocked Path Green")), 0) << "only when asked";
  path.Draw(&map, true, false, false, -1);
  Save("path_blocked");
  EXPECT_EQ(AtMap(float(bx), float(by)), List("Blocked Path Green"));
}

TEST_F(PathDrawing, ToggleNodeOrdersShowTheirTurnOffMarker) {
  CNOrdToggleOrder off;
  off.SetToggle(2, false);
  EXPECT_EQ(off.Draw(100, 50, &map, false), 1);
  EXPECT_EQ(AtMap(100, 50), List("Node Order Turn Off Red"));
  CNOrdToggleOrder on;
  on.SetToggle(2, true);
  Clear();
  EXPECT_EQ(on.Draw(100, 50, &map, false), 1);
  EXPECT_EQ(AtMap(100, 50), List("Node Hold Fire Red"));
  CNOrdToggleOrder none;
  none.SetToggle(16, true);
  Clear();
  EXPECT_EQ(none.Draw(100, 50, &map, true), 0);
  EXPECT_EQ(Count(kWhite), 640 * 480);
  CNOrdStartTime start;
  EXPECT_EQ(start.Draw(100, 50, &map, false), 0) << "a Start Time shows only when asked";
  EXPECT_EQ(start.Draw(100, 50, &map, true), 1);
  EXPECT_EQ(AtMap(100, 50), List("Start Time Icon"));
}

TEST_F(PathDrawing, HitToleranceFollowsTheZoom) {
  // Two view pixels per map pixel: a tolerance of 5 map units.
  EXPECT_EQ(path.HitTest(164.9f, 54.9f, &map), 1);
  EXPECT_EQ(path.HitTest(165.0f, 50.0f, &map), -99);
  for (int i = 0; i < 3; ++i) map.Zoom(-1, nullptr);
  ASSERT_FLOAT_EQ(map.GetZoomFactor(), 0.25f);
  EXPECT_EQ(path.HitTest(120.5f, 50.0f, &map), 1);
  EXPECT_EQ(path.HitTest(79.5f, 50.0f, &map), 0);
  EXPECT_EQ(path.HitTest(100.0f, 50.0f, &map), -99);
  // A drawn node's marker is hit by its pixels.
  ZoomToOnePixelPerUnit();
  path.Draw(&map, false, false, false, -1);
  EXPECT_EQ(path.HitTest(46.0f, 50.0f, &map), 0);
  CNodeArray empty;
  EXPECT_EQ(empty.HitTest(40, 50, &map), -99);
}

}  // namespace
