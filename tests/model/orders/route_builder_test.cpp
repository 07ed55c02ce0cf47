/*
 * Tests the building of routes over maps with houses: whole routes to a destination, refinement of
 * an existing path, points taken from a terrain route, facing nodes, and a unit's own route to a
 * point. Each test first lays out a map with UseMap, which takes houses as rectangles of two
 * corners, then builds into the fixture's path or a local one. Where the exact detour is not
 * fixed, the tests check that every leg is open and where the path ends, rather than each node.
 * Stops are compared together with their start times, since the side decides whether a stop is
 * held.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/equipment/qor_database.h"
#include "model/orders/route_tests.h"
#include "model/units/unit.h"
#include "tests/model/orders/route_fixture.h"

namespace {

using qor::testing::RouteMapTest;
constexpr int64_t kHeld = qor::kHoldStartTime;

// Gives -1 for a node without a Start Time, which keeps "no time" apart from a time of 0.
int64_t StartSeconds(const CNode* node) {
  const CNOrdStartTime* t = node->Orders().FirstStartTime();
  return t ? t->m_startTime.GetTotalSeconds() : -1;
}

class RouteBuilding : public RouteMapTest {
 protected:
  RouteBuilding() {
    // Pairs each formation with the picture its node order carries; FormationAt prints both, as in
    // "[Line|Line Mark]".
    units.formationMarkers = {{"Line", "Line Mark"}, {"Column", "Column Mark"}, {"Wedge", "Wedge Mark"}};
  }

  void ExpectNode(int i, float x, float y, const std::string& formation, bool stop) {
    const CNode* n = path.GetAt(i);
    // A failed assertion leaves this helper only, not the test that called it; it keeps the lines
    // below from using a null node.
    ASSERT_NE(n, nullptr) << "node " << i;
    EXPECT_NEAR(n->m_x, x, 0.01f) << "node " << i;
    EXPECT_NEAR(n->m_y, y, 0.01f) << "node " << i;
    EXPECT_EQ(FormationAt(n), formation) << "node " << i;
    EXPECT_EQ(n->HasStop(), stop) << "node " << i;
  }

  // Every leg of the path is open to a vehicle as a line.
  void ExpectLegsOpen() {
    const qor::RouteTests tests{map.get(), nullptr, 1, platoon.m_side, qor::kNotSet};
    for (int i = 0; i + 1 < path.GetSize(); ++i) {
      const CNode* a = path.GetAt(i);
      const CNode* b = path.GetAt(i + 1);
      // Corridor answers true when something is in the way. Both widths are 0, so only the line
      // between the nodes is tested. A path of fewer than two nodes passes with nothing checked.
      EXPECT_FALSE(tests.Corridor(a->m_x, a->m_y, b->m_x, b->m_y, 0, 0))
          << "leg " << i << " (" << a->m_x << ", " << a->m_y << ") to (" << b->m_x << ", " << b->m_y << ")";
    }
  }
};

TEST_F(RouteBuilding, StartOnDestinationHoldsThereAndFaces) {
  UseMap({});
  struct Case {
    int side;
    int64_t start;
  };
  // Side 0 stops without a time; the other two sides hold at the stop. The second node only gives
  // the direction to face.
  for (const Case& c : {Case{0, -1}, Case{1, kHeld}, Case{2, kHeld}}) {
    EXPECT_EQ(Build(50, 50, 50, 50, 60, 70, 25, 10, c.side), 1);
    ASSERT_EQ(path.GetSize(), 2);
    ExpectNode(0, 50, 50, "none", true);
    EXPECT_EQ(StartSeconds(path.GetAt(0)), c.start) << "side " << c.side;
    ExpectNode(1, 60, 70, "none", false);
  }
}

TEST_F(RouteBuilding, FreeRouteStepsAKilometreAtATime) {
  UseMap({});
  // The 250 units are laid in steps of 100 with the rest as a last leg: 20, 120, 220, 270. The
  // fifth node is the facing point.
  EXPECT_EQ(Build(20, 50, 270, 50, 280, 60, 25, 10, 1), 1);
  ASSERT_EQ(path.GetSize(), 5);
  ExpectNode(0, 20, 50, "none", false);
  ExpectNode(1, 120, 50, "none", false);
  ExpectNode(2, 220, 50, "none", false);
  ExpectNode(3, 270, 50, "[Wedge|Wedge Mark]", true);
  EXPECT_EQ(StartSeconds(path.GetAt(3)), kHeld);
  ExpectNode(4, 280, 60, "none", false);
  // A facing point on the destination adds no node; a start off the map is
  // brought onto it.
  EXPECT_EQ(Build(-30, 50, 100, 50, 100, 50, 0, 0), 1);
  ExpectNode(0, 0, 50, "none", false);
}

// The line y = 70 of a 25-unit corridor meets a house just beyond the first
// step; the centre line is free.
TEST_F(RouteBuilding, NarrowPassageClosesTheFormationAndOpensItAfter) {
  UseMap({{118, 66, 125, 80}});
  EXPECT_EQ(Build(20, 50, 220, 50, 230, 50, 25, 0), 1);
  ASSERT_EQ(path.GetSize(), 4);
  // A formation order with an empty name switches the formation off. The unit covers the tight
  // first leg without one, forms a line at 120 and takes the wedge at the destination.
  ExpectNode(0, 20, 50, "[|Node Order Turn Off Red]", false);
  ExpectNode(1, 120, 50, "[Line|Line Mark]", false);
  ExpectNode(2, 220, 50, "[Wedge|Wedge Mark]", true);
}

TEST_F(RouteBuilding, DestinationInsideAHouseIsReached) {
  // The destination (170, 70) lies within the house, which spans 150 to 190 by 40 to 100.
  UseMap({{150, 40, 190, 100}});
  EXPECT_EQ(Build(20, 50, 170, 70, 180, 70, 0, 0), 1);
  ASSERT_GE(path.GetSize(), 3);
  // The facing point is the last node, so the destination is the one before it.
  ExpectNode(path.GetSize() - 2, 170, 70, "[Wedge|Wedge Mark]", true);
}

TEST_F(RouteBuilding, WalksAroundAHouseInTheWay) {
  // The house covers y from 20 to 80 and so cuts the direct line at y = 50.
  UseMap({{100, 20, 140, 80}});
  EXPECT_EQ(Build(20, 50, 220, 50, 230, 50, 0, 0), 1);
  ExpectNode(path.GetSize() - 2, 220, 50, "[Wedge|Wedge Mark]", true);
  ExpectLegsOpen();
}

TEST_F(RouteBuilding, JoinsAnAIHelpMapRoutePastAWall) {
  // A wall across the map with one gap at y 90..110, and a route through it.
  CAITerrainArray aim;
  auto route = std::make_unique<CAITerrainRoute>();
  // The third number is the room at a point: 30 in the open and 5 in the gap.
  route->m_points = {{150, 100, 30, 0}, {200, 100, 5, 0}, {250, 100, 30, 0}};
  route->m_flags = 0xF;
  route->Recompute();
  aim.Add(std::move(route));
  // Written before UseMap, which is given the file by name.
  aim.StoreFile((set.data / "gap.aim").string());
  UseMap({{195, 0, 205, 90}, {195, 110, 205, 200}}, "gap.aim");
  const int built = Build(20, 100, 380, 100, 390, 100, 20, 0);
  EXPECT_EQ(built, 1);
  ExpectLegsOpen();
  // Ending east of the wall shows that the path went through the gap and did not stop short of it.
  EXPECT_GT(path.GetAt(path.GetSize() - 1)->m_x, 205);
}

TEST_F(RouteBuilding, MissingPartsAndABlockedStartFail) {
  // The house covers the start (20, 20) of the last call; the starts at (20, 50) lie clear of it.
  UseMap({{0, 0, 40, 40}});
  // Put there so that a call which fails early can be seen to leave the path alone.
  path.Add(std::make_unique<CNode>(1.0f, 2.0f, nullptr));
  EXPECT_EQ(path.BuildRoute(2, 0, 0, 20, 50, 100, 50, 100, 50, nullptr, nullptr, &platoon, 0, map.get(),
                            formations, "Wedge", 1),
            0);
  EXPECT_EQ(path.BuildRoute(2, 0, 0, 20, 50, 100, 50, 100, 50, &units, nullptr, nullptr, 0, map.get(),
                            formations, "Wedge", 1),
            0);
  EXPECT_EQ(path.GetSize(), 1) << "left alone";
  // A blocked start is found later than a missing part: the build fails, but one node is left in
  // the path.
  EXPECT_EQ(Build(20, 20, 100, 50, 100, 50, 0, 0), 0);
  EXPECT_EQ(path.GetSize(), 1) << "the start stays";
}

// A closed ring of houses around the destination: no sound route exists,
// and the search gives up within its bounds.
TEST_F(RouteBuilding, AMazeThatDefeatsTheBuildersStillReturns) {
  UseMap({{250, 50, 350, 60},
          {250, 140, 350, 150},
          {250, 50, 260, 150},
          {340, 50, 350, 150},
          {150, 0, 160, 120},
          {180, 80, 190, 200}});
  // Success and failure are both accepted here. What must hold is the bound on the path's length
  // and, if success is reported, that every leg is open.
  const int built = Build(20, 100, 300, 100, 310, 100, 20, 10);
  EXPECT_LE(path.GetSize(), 41);
  if (built == 1) ExpectLegsOpen();
  float x = 0, y = 0;
  CNodeArray refine;
  refine.Add(std::make_unique<CNode>(20.0f, 100.0f, nullptr));
  refine.Add(std::make_unique<CNode>(300.0f, 100.0f, nullptr));
  // Refining returns 1 even though the ring leaves no open way, so the result does not prove a
  // clear path. The two floats receive the place of the last node.
  EXPECT_EQ(refine.RefineRoute(2, 20, 10, &x, &y, &units, nullptr, &platoon, 0, map.get(), formations, "", 1,
                               qor::kNotSet, false, -1, false),
            1);
  EXPECT_FLOAT_EQ(x, refine.GetAt(refine.GetSize() - 1)->m_x);
}

TEST_F(RouteBuilding, RefineOneNodeOnlyHolds) {
  UseMap({});
  struct Case {
    CHierarchyPlatoon* platoon;
    int64_t start;
  };
  CHierarchyPlatoon friendly;
  // With a single node there is no leg to lay, only a stop to set. Without a platoon the stop is
  // held; with a default platoon it has no time.
  for (const Case& c : {Case{nullptr, kHeld}, Case{&friendly, -1}}) {
    CNodeArray one;
    one.Add(std::make_unique<CNode>(30.0f, 40.0f, nullptr));
    float x = -1, y = -1;
    EXPECT_EQ(one.RefineRoute(2, 20, 10, &x, &y, &units, nullptr, c.platoon, 0, map.get(), formations, "", 1,
                              qor::kNotSet, false, -1, false),
              1);
    ASSERT_EQ(one.GetSize(), 1);
    EXPECT_TRUE(one.GetAt(0)->HasStop());
    EXPECT_EQ(StartSeconds(one.GetAt(0)), c.start);
    EXPECT_EQ(x, 30.0f);
    EXPECT_EQ(y, 40.0f);
  }
  CNodeArray empty;
  float x = -1, y = -1;
  // An empty path is given one node, so the caller always gets a place back.
  EXPECT_EQ(empty.RefineRoute(2, 20, 10, &x, &y, &units, nullptr, nullptr, 0, map.get(), formations, "", 1,
                              qor::kNotSet, false, -1, false),
            1);
  ASSERT_EQ(empty.GetSize(), 1);
  EXPECT_EQ(x, 0.0f);
}

TEST_F(RouteBuilding, RefineLaysLegsAroundWhatBlocks) {
  // The first house blocks the leg from 20 to 220; the second covers the last node.
  UseMap({{100, 20, 140, 80}, {300, 90, 320, 110}});
  platoon.m_side = 1;
  path.Add(std::make_unique<CNode>(20.0f, 50.0f, nullptr));
  path.Add(std::make_unique<CNode>(220.0f, 50.0f, nullptr));
  path.Add(std::make_unique<CNode>(310.0f, 100.0f, nullptr));  // inside the second house
  path.GetAt(1)->SetStop(true, CTimeSpan(600));
  float x = 0, y = 0;
  // The first of the closing flags is set in this call alone; with it the stop at the middle node
  // is gone afterwards.
  EXPECT_EQ(path.RefineRoute(2, 0, 0, &x, &y, &units, nullptr, &platoon, 0, map.get(), formations, "", 1,
                             qor::kNotSet, true, -1, false),
            1);
  ExpectLegsOpen();
  EXPECT_FLOAT_EQ(x, path.GetAt(path.GetSize() - 1)->m_x);
  // The blocked end moved sideways off the house, 10 units at a time.
  EXPECT_FALSE(map->IsPositionBlocked(x, y, nullptr, 1, 1, qor::kNotSet));
  // The distance from the old end must be a multiple of 10, the size of the sideways steps.
  EXPECT_NEAR(std::fmod(qor::Distance(x, y, 310, 100), 10.0f), 0.0f, 0.01f);
  // The cleared stop kept its time.
  for (int i = 1; i < path.GetSize(); ++i) {
    EXPECT_FALSE(path.GetAt(i)->HasStop()) << i;
  }
}

TEST_F(RouteBuilding, SkippingTheLastLegLeavesItAlone) {
  UseMap({{100, 20, 140, 80}});
  path.Add(std::make_unique<CNode>(20.0f, 50.0f, nullptr));
  path.Add(std::make_unique<CNode>(220.0f, 50.0f, nullptr));
  float x = 0, y = 0;
  // The last argument skips the final leg. It is the only leg here, so the path stays at two nodes
  // although a house blocks it.
  path.RefineRoute(2, 0, 0, &x, &y, &units, nullptr, &platoon, 0, map.get(), formations, "", 1, qor::kNotSet,
                   false, -1, true);
  EXPECT_EQ(path.GetSize(), 2);
}

TEST(RouteNodes, TruncateAtNearestKeepsTheFirstOfEquals) {
  qor::testing::FakeApp app;
  CNodeArray path;
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {30.0f, 10.0f}, {40.0f, 0.0f}, {30.0f, -10.0f}}) {
    path.Add(std::make_unique<CNode>(x, y, nullptr));
  }
  float x = -1, y = -1;
  // Nodes 1, 2 and 3 all lie 10 units from (30, 0). The first of them wins, and the nodes after it
  // are dropped.
  path.TruncateAtNearest(30, 0, &x, &y);
  EXPECT_EQ(path.GetSize(), 2);
  EXPECT_EQ(x, 30.0f);
  EXPECT_EQ(y, 10.0f);
  CNodeArray empty;
  x = y = -5;
  // With no nodes the outputs are not written and keep the caller's values.
  empty.TruncateAtNearest(1, 1, &x, &y);
  EXPECT_EQ(x, -5.0f);
}

TEST_F(RouteBuilding, FacingNode) {
  UseMap({});
  struct Case {
    std::vector<std::pair<float, float>> nodes;
    int stopAt;  // -1: none
    float heading;
    int size;      // after
    int facingAt;  // where the new node is, -1 none
    float fx, fy;
  };
  // Headings are taken as atan2(dx, dy), so 0 points along +y and a quarter turn along +x.
  const float east = std::atan2(1.0f, 0.0f);
  // The facing node goes 10 units from the first stop, in the wanted heading: from (50, 50) east
  // to (60, 50). Without a stop, the last node becomes one and the new node follows it. From x =
  // 395 the new node would be at 405 and is cut to the map edge at 400.
  const Case cases[] = {
      {{{50, 50}, {50, 60}}, 0, 0.0f, 2, -1, 0, 0},             // already followed in that heading
      {{{50, 50}, {50, 60}, {70, 60}}, 0, east, 4, 1, 60, 50},  // after the first stop
      {{{50, 50}, {50, 60}}, -1, east, 3, 2, 60, 60},           // the last node stops
      {{{395, 50}}, -1, east, 2, 1, 400, 50},                   // kept on the map
  };
  for (const Case& c : cases) {
    CNodeArray p;
    for (auto [x, y] : c.nodes) p.Add(std::make_unique<CNode>(x, y, nullptr));
    if (c.stopAt >= 0) p.GetAt(c.stopAt)->SetStop(false, CTimeSpan());
    EXPECT_EQ(p.InsertFacingNode(c.heading, map.get(), true), 1);
    ASSERT_EQ(p.GetSize(), c.size);
    if (c.facingAt >= 0) {
      EXPECT_NEAR(p.GetAt(c.facingAt)->m_x, c.fx, 0.01f);
      EXPECT_NEAR(p.GetAt(c.facingAt)->m_y, c.fy, 0.01f);
      EXPECT_TRUE(p.GetAt(c.facingAt - 1)->HasStop());
    }
  }
  CNodeArray empty;
  EXPECT_EQ(empty.InsertFacingNode(0, map.get(), false), 0);
}

TEST_F(RouteBuilding, RoutePointsNarrowWhereTheRouteIsTight) {
  UseMap({});
  CAITerrainRoute route;
  route.m_points = {{10, 10, 30, 0}, {20, 10, 5, 0}, {30, 10, 5, 0}, {40, 10, 30, 0}};
  struct Case {
    bool reverse;
    int start;
    float threshold;
    std::vector<std::string> formations;  // of the nodes laid, in order
  };
  // A point with less room than the threshold is tight: the first tight one gets the column, the
  // first wide one after it the line, and points in between nothing. With threshold 0 the whole
  // route counts as tight, from its first point to its last. Going in reverse, a start of -1
  // begins at the route's last point.
  const Case cases[] = {
      {false, 0, 20, {"none", "[Column|Column Mark]", "none", "[Line|Line Mark]"}},
      {false, 2, 20, {"[Column|Column Mark]", "[Line|Line Mark]"}},
      {true, -1, 20, {"none", "[Column|Column Mark]", "none", "[Line|Line Mark]"}},
      {false, 9, 0, {"[Column|Column Mark]", "none", "none", "[Line|Line Mark]"}},  // past the end: from 0
  };
  for (const Case& c : cases) {
    CNodeArray p;
    p.Add(std::make_unique<CNode>(0.0f, 0.0f, nullptr));
    float x = 0, y = 0;
    p.AppendRoutePoints(formations, &units, c.threshold, c.reverse, c.start, &route, map.get(), 1, &x, &y);
    std::vector<std::string> got;
    // Node 0 was in the path beforehand, so the comparison starts at 1.
    for (int i = 1; i < p.GetSize(); ++i) got.push_back(FormationAt(p.GetAt(i)));
    EXPECT_EQ(got, c.formations) << c.reverse << " " << c.start;
    // The outputs hold the last point laid: x = 40 going forward, 10 in reverse.
    EXPECT_EQ(x, float(c.reverse ? 10 : 40));
  }
  // Inserted in a path, nodes the route passes are dropped.
  CNodeArray p;
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {60.0f, 30.0f}, {50.0f, 10.0f}}) {
    p.Add(std::make_unique<CNode>(x, y, nullptr));
  }
  int at = 0, end = 3;
  float x = 0, y = 0;
  // Four route points go in after node 0 and (60, 30) drops out, so 3 + 4 - 1 = 6 nodes remain.
  // The first index moves to the last inserted node, 4, the second to the new end, 6.
  p.InsertRoutePoints(formations, &units, 20, false, 0, &route, map.get(), 1, &x, &y, &at, &end);
  EXPECT_EQ(at, 4);
  EXPECT_EQ(end, 6);
  EXPECT_EQ(p.GetSize(), 6);
  EXPECT_EQ(p.GetAt(5)->m_x, 50.0f);
}

TEST_F(RouteBuilding, FirstLegLengthAndAppend) {
  UseMap({});
  CNodeArray a;
  EXPECT_EQ(a.GetFirstLegLength(), 0.0f);
  a.Add(std::make_unique<CNode>(0.0f, 0.0f, nullptr));
  a.Add(std::make_unique<CNode>(3.0f, 4.0f, nullptr));
  EXPECT_FLOAT_EQ(a.GetFirstLegLength(), 5.0f);
  CNodeArray b;
  b.Add(std::make_unique<CNode>(9.0f, 9.0f, nullptr));
  b.Add(std::make_unique<CNode>(7.0f, 8.0f, nullptr));
  b.GetAt(1)->SetFormationOrder("Line", "");
  // The first node of the appended path is left out, so 2 + 2 - 1 gives 3 nodes; a null path adds
  // nothing.
  a.AppendFrom(&b);
  a.AppendFrom(nullptr);
  ASSERT_EQ(a.GetSize(), 3);
  // An empty picture name in a formation order turns into the turn-off picture.
  EXPECT_EQ(FormationAt(a.GetAt(2)), "[Line|Node Order Turn Off Red]");
}

}  // namespace

namespace {

TEST_F(RouteBuilding, UnitRouteToAPointIsClampedAndRunsOnAlongTheMission) {
  UseMap({});
  // Indexed by side, so it applies to the unit on side 1 below.
  app.State().missionDirection[1] = 1600;  // east
  CQorDatabase db;
  CUnit unit;
  unit.m_side = 1;
  unit.m_x = 50;
  unit.m_y = 60;
  // Without a database the build fails and the bypass flag stays unset.
  EXPECT_FALSE(unit.BuildRouteTo(-30, 60, 0, 0, nullptr, map.get(), nullptr, -99, false, true, false));
  EXPECT_FALSE(unit.m_bypassObstacles);

  ASSERT_TRUE(unit.BuildRouteTo(-30, 60, 0, 0, &db, map.get(), nullptr, -99, false, true, false));
  CNodeArray& p = *unit.m_path;
  ASSERT_EQ(p.GetSize(), 3);
  EXPECT_EQ(p.GetAt(0)->m_x, 50.0f);
  EXPECT_EQ(p.GetAt(1)->m_x, 0.0f) << "clamped onto the map";
  EXPECT_TRUE(p.GetAt(1)->HasStop());
  EXPECT_EQ(StartSeconds(p.GetAt(1)), kHeld);
  // Past the stop at x = 0 the path runs on 30 units in the mission's direction, ending without a
  // Stop of its own.
  EXPECT_NEAR(p.GetAt(2)->m_x, 30.0f, 0.001f);
  EXPECT_NEAR(p.GetAt(2)->m_y, 60.0f, 0.001f);
  EXPECT_FALSE(p.GetAt(2)->HasStop());
  EXPECT_TRUE(unit.m_bypassObstacles);
  EXPECT_TRUE(p.GetAt(0)->HasStop()) << "it waits until moved";

  CUnit mover;
  mover.m_x = 50;
  mover.m_y = 60;
  // All three closing flags are the opposite of the first build's. The path ends at the goal with
  // no run-on node, the start does not wait, and obstacles are not bypassed.
  ASSERT_TRUE(mover.BuildRouteTo(120, 60, 0, 0, &db, map.get(), nullptr, 60, true, false, true));
  ASSERT_EQ(mover.m_path->GetSize(), 2);
  EXPECT_EQ(mover.m_path->GetAt(1)->m_x, 120.0f);
  EXPECT_EQ(StartSeconds(mover.m_path->GetAt(1)), -1) << "a friendly stop is not held";
  EXPECT_FALSE(mover.m_path->GetAt(0)->HasStop()) << "moving at once";
  EXPECT_FALSE(mover.m_bypassObstacles);
}

}  // namespace
