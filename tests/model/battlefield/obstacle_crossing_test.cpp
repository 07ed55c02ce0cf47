// Crossings for the computer side: through breach lanes, around an obstacle
// along or across it, the array's nearest crossing, and the path test
// through a terrain area's lane.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/obstacle_array.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/battlefield/obstacle_fixtures.h"

namespace {

using namespace qor::testing;

constexpr float kNorth = 0.0f;
constexpr float kEast = 1.5707964f;
constexpr float kSouth = 3.1415927f;

// A flat 1000 x 1000 map; a house refusing vehicles at x 600..700,
// y 100..200 has a lane cut through it from south to north.
class Crossings : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    ASSERT_TRUE(screen.Create(320, 240));
    SmallMapSet set(app);
    CElevationMap emp;
    emp.m_originSquare = "NV";
    emp.CreateGrid(1000, 1000, 100);
    emp.ComputeGridLineOffsets();
    CTerrainType* house = AddType(emp, "House", 1.0f, 1.0f, 8, true);
    StructureOf(house)->m_accept[CTTCapStructure::kDismount] = true;
    CTerrain* area = AddArea(emp, 0, 600, 100, 700, 200);
    area->m_breaches.Add(std::make_unique<CBreach>(650.0f, 95.0f, 650.0f, 205.0f, 6.0f, 0.0f, 0));
    emp.SaveFile("big.emp");
    set.WriteManifest("big.gmp", "big.emp", "empty.aim");
    ASSERT_EQ(map.LoadFile("big.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    obstacles.arrays = {&friendly, nullptr, nullptr};
  }
  // A mine field 40 long and 10 wide whose length runs east and west.
  CObstacle* AddMineField(float x, float y, int attitude = 1600) {
    return friendly.AddObstacle(x, y, attitude, 10, 40, 100, 0, 0, 0, &map);
  }
  struct Result {
    int found;
    float x, y;
    std::unique_ptr<CAITerrainRoute> route;
  };
  Result Cross(const CObstacle& o, float x, float y, float heading, bool knownOnly = false) {
    Result r;
    r.found = o.FindCrossing(x, y, 0, 0, heading, 1, knownOnly, 0, &map, &obstacles, &r.x, &r.y, r.route);
    return r;
  }
  static void ExpectRoute(const Result& r, int ex, int ey, int qx, int qy) {
    ASSERT_EQ(r.found, 1);
    ASSERT_NE(r.route, nullptr);
    EXPECT_EQ(r.route->m_flags, 3);
    ASSERT_EQ(r.route->m_points.size(), 2u);
    EXPECT_EQ(r.route->m_points[0], (AIRoutePoint{ex, ey, 0, 0}));
    EXPECT_EQ(r.route->m_points[1], (AIRoutePoint{qx, qy, 0, 0}));
  }
  static void ExpectNone(const Result& r) {
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.x, -99.0f);
    EXPECT_EQ(r.y, -99.0f);
    EXPECT_EQ(r.route, nullptr);
  }

  FakeApp app;
  CScreen screen;
  CQorGameMap map;
  CObstacleArray friendly;
  ArrayObstacles obstacles;
};

TEST_F(Crossings, LaneEndsWithinReach) {
  CBreachArray lanes;
  lanes.Add(std::make_unique<CBreach>(500.0f, 500.0f, 500.4f, 520.6f, 6.0f, 0.0f, 0));
  const struct {
    float x, y;
    int found;
    float ex, ey;
  } cases[] = {
      {500.0f, 300.0f, 1, 500.0f, 500.0f},  // 200.0 away
      {500.0f, 299.9f, 0, -99.0f, -99.0f},  // 200.1 away
      {500.4f, 530.0f, 1, 500.4f, 520.6f},  // the nearer end
      {500.0f, 510.0f, 1, 500.0f, 500.0f},  // the nearer end
  };
  for (const auto& c : cases) {
    Result r;
    r.found = lanes.FindCrossing(c.x, c.y, 0, 0, kNorth, 1, 0, &map, &obstacles, &r.x, &r.y, r.route);
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(r.found, c.found);
    EXPECT_EQ(r.x, c.ex);
    EXPECT_EQ(r.y, c.ey);
    if (c.found) {
      if (c.ey == 500.0f) {
        ExpectRoute(r, 500, 500, 500, 521);
      } else {
        ExpectRoute(r, 500, 521, 500, 500);
      }
    } else {
      EXPECT_EQ(r.route, nullptr);
    }
  }

  // Among equally near ends the first found stays.
  CBreachArray twins;
  twins.Add(std::make_unique<CBreach>(490.0f, 500.0f, 490.0f, 450.0f, 6.0f, 0.0f, 0));
  twins.Add(std::make_unique<CBreach>(510.0f, 500.0f, 510.0f, 450.0f, 6.0f, 0.0f, 0));
  Result r;
  r.found = twins.FindCrossing(500.0f, 520.0f, 0, 0, kSouth, 1, 0, &map, &obstacles, &r.x, &r.y, r.route);
  ExpectRoute(r, 490, 500, 490, 450);

  // An end that a mover may not stand on, or lying west or south of the
  // map, is no way through.
  AddMineField(500.0f, 522.0f, 0);
  Result blocked;
  blocked.found = lanes.FindCrossing(500.0f, 300.0f, 0, 0, kNorth, 1, 0, &map, &obstacles, &blocked.x,
                                     &blocked.y, blocked.route);
  ExpectNone(blocked);
  CBreachArray outside;
  outside.Add(std::make_unique<CBreach>(-5.0f, 10.0f, -5.0f, 30.0f, 6.0f, 0.0f, 0));
  outside.Add(std::make_unique<CBreach>(-5.0f, 40.0f, 5.0f, 40.0f, 6.0f, 1600.0f, 0));
  Result off;
  off.found =
      outside.FindCrossing(0.0f, 20.0f, 0, 0, kNorth, 1, 0, &map, &obstacles, &off.x, &off.y, off.route);
  ExpectNone(off);
  Result empty;
  empty.found = CBreachArray().FindCrossing(0.0f, 20.0f, 0, 0, kNorth, 1, 0, &map, &obstacles, &empty.x,
                                            &empty.y, empty.route);
  ExpectNone(empty);
}

TEST_F(Crossings, AroundTheNearerEndOrPastTheLongSide) {
  const CObstacle& o = *AddMineField(500.0f, 500.0f);
  // Across it, heading north: around the nearer end, south to north.
  ExpectRoute(Cross(o, 510.0f, 400.0f, kNorth), 523, 485, 523, 515);
  ExpectRoute(Cross(o, 490.0f, 400.0f, kNorth), 478, 485, 478, 515);
  Result west = Cross(o, 490.0f, 400.0f, kNorth);
  EXPECT_FLOAT_EQ(west.x, 477.5f);
  EXPECT_FLOAT_EQ(west.y, 485.0f);
  // Along it, heading east: past its long side, west to east.
  ExpectRoute(Cross(o, 400.0f, 500.0f, kEast), 470, 493, 530, 493);
  // A crossing behind the unit is refused even when it is the only one.
  ExpectNone(Cross(o, 500.0f, 400.0f, kSouth));
  ExpectNone(Cross(o, 490.0f, 400.0f, kEast + 1.2f));
}

TEST_F(Crossings, AnObstaclesOwnCrossingIsStrictlyWithinReach) {
  const CObstacle& o = *AddMineField(500.0f, 500.0f);
  // Along it, on the line of its southern side 30 west of its end.
  Result near = Cross(o, 270.1f, 492.5f, kEast);
  EXPECT_EQ(near.found, 1);
  EXPECT_FLOAT_EQ(near.x, 470.0f);
  ExpectNone(Cross(o, 270.0f, 492.5f, kEast));
}

TEST_F(Crossings, LanesComeBeforeGoingAround) {
  CObstacle* o = AddMineField(500.0f, 500.0f);
  o->GetBreaches()->Add(std::make_unique<CBreach>(505.0f, 490.0f, 505.0f, 510.0f, 6.0f, 0.0f, 0));
  Result r = Cross(*o, 500.0f, 400.0f, kNorth);
  ExpectRoute(r, 505, 490, 505, 510);
  EXPECT_EQ(r.x, 505.0f);
}

TEST_F(Crossings, WhatTheSideKnowsOfAnEnemyObstacle) {
  CEnemyObstacle unknown(500.0f, 500.0f, 1600, 10, 40, 100, 1, CTimeSpan(), nullptr, &map);
  ExpectNone(Cross(unknown, 490.0f, 400.0f, kNorth, true));
  EXPECT_EQ(Cross(unknown, 490.0f, 400.0f, kNorth, false).found, 1);

  // Known by one contact, it is taken as 160 long and 40 wide around it.
  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(500.0f, 500.0f));
  CEnemyObstacle known(500.0f, 500.0f, 1600, 10, 40, 100, 1, CTimeSpan(), &contacts, &map);
  ExpectRoute(Cross(known, 490.0f, 350.0f, kNorth, true), 418, 470, 418, 530);
}

TEST_F(Crossings, DamagedObstaclesAndNoMapGiveNone) {
  const struct {
    int width, length;
  } extents[] = {{-10, 40}, {10, -40}, {-32768, -32768}, {32767, 32767}, {10, 32767}};
  for (const auto& e : extents) {
    CObstacle o(500.0f, 500.0f, 1600, e.width, e.length, 100, 1, CTimeSpan(), nullptr);
    SCOPED_TRACE(::testing::Message() << e.width << " x " << e.length);
    ExpectNone(Cross(o, 490.0f, 400.0f, kNorth));
  }
  const CObstacle& o = *AddMineField(500.0f, 500.0f);
  ExpectNone(Cross(o, 490.0f, 400.0f, std::nanf("")));

  Result r{1, 5.0f, 5.0f, std::make_unique<CAITerrainRoute>()};
  r.found =
      o.FindCrossing(490.0f, 400.0f, 0, 0, kNorth, 1, false, 0, nullptr, &obstacles, &r.x, &r.y, r.route);
  ExpectNone(r);
}

TEST_F(Crossings, TheArrayGivesTheNearestCrossing) {
  AddMineField(500.0f, 500.0f);
  AddMineField(500.0f, 450.0f);
  AddMineField(900.0f, 900.0f);
  Result r;
  r.found =
      friendly.FindCrossing(490.0f, 400.0f, 0, 0, kNorth, 1, false, 0, &map, &obstacles, &r.x, &r.y, r.route);
  ExpectRoute(r, 478, 435, 478, 465);

  // Nothing within reach: no crossing, no route.
  r.found =
      friendly.FindCrossing(100.0f, 100.0f, 0, 0, kNorth, 1, false, 0, &map, &obstacles, &r.x, &r.y, r.route);
  ExpectNone(r);
  CObstacleArray none;
  r.found =
      none.FindCrossing(490.0f, 400.0f, 0, 0, kNorth, 1, false, 0, &map, &obstacles, &r.x, &r.y, r.route);
  ExpectNone(r);
}

TEST_F(Crossings, TheSidesSearchTriesTheGivenObstacleThenEachSide) {
  CObstacle* given = AddMineField(500.0f, 500.0f);
  AddMineField(500.0f, 450.0f);  // nearer, but the given one is tried first
  auto ask = [&](CObstacle* first, int side) {
    Result r;
    CAITerrainRoute* route = nullptr;
    r.found = obstacles.FindCrossing(490.0f, 400.0f, kNorth, 1, side, &map, first, &r.x, &r.y, &route);
    r.route.reset(route);
    return r;
  };
  ExpectRoute(ask(given, 0), 478, 485, 478, 515);
  ExpectRoute(ask(nullptr, 0), 478, 435, 478, 465);
  // Another side's unknown obstacle is no crossing for side 1; for itself it is.
  CObstacleArray enemy;
  enemy.Add(
      std::make_unique<CEnemyObstacle>(500.0f, 500.0f, 1600, 10, 40, 100, 1, CTimeSpan(), nullptr, &map));
  obstacles.arrays = {nullptr, &enemy, nullptr};
  ExpectNone(ask(nullptr, 0));
  EXPECT_EQ(ask(nullptr, 1).found, 1);
  obstacles.arrays = {nullptr, nullptr, nullptr};
  ExpectNone(ask(nullptr, 0));
}

TEST_F(Crossings, PathTestGoesThroughATerrainAreasLane) {
  CTerrain* house = map.GetElevationMap()->GetTerrain()->m_areas.GetAt(0);
  ASSERT_NE(house, nullptr);
  qor::PathObstruction out;
  EXPECT_EQ(
      map.FindPathObstruction(nullptr, 650.0f, 50.0f, 0, 0, kNorth, 1, 1, nullptr, house, nullptr, &out, 0),
      1);
  EXPECT_EQ(out.x, 650.0f);
  EXPECT_EQ(out.y, 95.0f);
  EXPECT_EQ(out.flag, 1);
  ASSERT_NE(out.crossingRoute, nullptr);
  EXPECT_EQ(out.route, out.crossingRoute.get());
  EXPECT_EQ(out.crossingRoute->m_points[1], (AIRoutePoint{650, 205, 0, 0}));

  // Out of reach of both ends the path test finds nothing there.
  EXPECT_EQ(
      map.FindPathObstruction(nullptr, 650.0f, 900.0f, 0, 0, kNorth, 1, 1, nullptr, house, nullptr, &out, 0),
      0);
  EXPECT_EQ(out.crossingRoute, nullptr);
}

}  // namespace

// A wire 2 wide lies across a line running east from x 100: the line test's
// points 5 units into each step (x 105, 115, 125, ...) straddle it, so only
// the step from 120 to 130 meets it, at x 121.
TEST_F(Crossings, TheLineTestStopsAtAnObstacleBetweenItsPoints) {
  CObstacleArray enemy;
  CObstacle* wire = friendly.AddObstacle(122, 500, 0, 2, 40, 100, 0, 0, 0, &map);
  CObstacle* enemyWire = enemy.AddObstacle(122, 500, 0, 2, 40, 100, 0, 0, 1, &map);
  struct Case {
    bool enemyArray;
    int askingSide, mover;
    bool met;
    const char* why;
  };
  const Case cases[] = {
      {false, 0, 1, true, "the side's own wire"},
      {false, 0, 2, true, "... stops dismounts too"},
      {true, 0, 1, false, "an enemy wire the side has not met"},
      {true, 1, 1, true, "... its own side knows it"},
      {true, -1, 1, true, "... and every obstacle counts for no side"},
  };
  CAITerrainArray help;
  for (const Case& c : cases) {
    obstacles.arrays = {c.enemyArray ? nullptr : &friendly, c.enemyArray ? &enemy : nullptr, nullptr};
    float hx = 0, hy = 0;
    CAITerrain* found = nullptr;
    int second = -1;
    CObstacle* met = nullptr;
    EXPECT_EQ(help.FindLineObstruction(100, 500, 300, 500, &hx, &hy, &found, &second, &obstacles, &map,
                                       c.mover, c.askingSide, 0, &met),
              c.met)
        << c.why;
    EXPECT_EQ(met, c.met ? (c.enemyArray ? enemyWire : wire) : nullptr) << c.why;
    if (c.met) {
      EXPECT_NEAR(hx, 121.0f, 0.01f) << c.why;
      EXPECT_NEAR(hy, 500.0f, 0.01f) << c.why;
    }
  }
}
