#include <gtest/gtest.h>

#include <cmath>

#include "display/screen.h"
#include "model/battlefield/map_obstacles.h"
#include "tests/model/battlefield/game_map_fixture.h"

namespace {

using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::SmallMapSet;

// Records where the map asks about obstacles; blocks where told to.
class ScriptedObstacles : public qor::MapObstacles {
 public:
  int TestRoute(float x, float y, CQorGameMap*, int, CObstacle** found, int side, int param) override {
    asked.push_back({x, y});
    sides.push_back({side, param});
    *found = nullptr;
    return blockAt && std::fabs(x - blockX) < 1 && std::fabs(y - blockY) < 1;
  }
  // A step meets the scripted block where it first passes within it.
  int TestStep(float x1, float y1, float x2, float y2, CQorGameMap*, int, CObstacle** found, float* hx,
               float* hy, int, int) override {
    *found = nullptr;
    *hx = *hy = -99.0f;
    for (int k = 0; blockAt && k <= 100; ++k) {
      const float x = x1 + (x2 - x1) * float(k) / 100.0f, y = y1 + (y2 - y1) * float(k) / 100.0f;
      if (std::fabs(x - blockX) < 1 && std::fabs(y - blockY) < 1) {
        *hx = x;
        *hy = y;
        return 1;
      }
    }
    return 0;
  }
  int FindCrossing(float, float, float, int, int, CQorGameMap*, CObstacle*, float* ex, float* ey,
                   CAITerrainRoute** route) override {
    if (!crossing) return 0;
    *ex = 33;
    *ey = 44;
    auto* r = new CAITerrainRoute();
    r->m_points = {{33, 44, 0, 0}, {50, 44, 0, 0}};
    *route = r;
    return 1;
  }
  // The map's tests ask nothing of these.
  int FindObstacleAt(float, float, int*, CQorGameMap*, int) override { return -99; }
  CObstacle* GetObstacle(int, int) override { return nullptr; }
  int FindChemicalAreaAt(float, float, int*, CQorGameMap*) override { return -99; }
  CChem* GetChemicalArea(int, int) override { return nullptr; }
  const CGlobalMap* GetObstacleIds() override { return nullptr; }
  std::vector<std::pair<float, float>> asked;
  std::vector<std::pair<int, int>> sides;
  bool blockAt = false;
  float blockX = 0, blockY = 0;
  bool crossing = false;
};

class GameMapMovementTest : public ::testing::Test {
 protected:
  GameMapMovementTest() : set(app) {
    screen.Create(400, 300);
    map.LoadFile("small.gmp");
    EXPECT_EQ(map.LoadParts(&screen), 1);
  }
  void UseWall() {
    app.AnswerMessages({MsgResult::Yes});
    ASSERT_EQ(map.LoadAIHelpMap("wall.aim"), 1);
  }

  FakeApp app;
  std::filesystem::path base = app.UseTempBase();
  SmallMapSet set;
  CScreen screen;
  CQorGameMap map;
};

TEST_F(GameMapMovementTest, PositionTest) {
  UseWall();
  ScriptedObstacles obstacles;
  obstacles.blockAt = true;
  obstacles.blockX = 30;
  obstacles.blockY = 80;
  struct Case {
    float x, y;
    int moverClass;
    int blocked;
    const char* why;
  };
  const Case cases[] = {
      {20, 80, 1, 0, "open ground"},
      {200, 100, 1, 0, "the north-east corner itself is on the map"},
      {200.5f, 50, 1, 1, "east of the map"},
      {50, 100.5f, 1, 1, "north of the map"},
      {-0.1f, 50, 1, 1, "west of the map"},
      {170, 70, 1, 1, "the house refuses vehicles"},
      {170, 70, 2, 0, "... and takes dismounts"},
      {70, 70, 1, 1, "the help map's region blocks vehicles"},
      {70, 70, 2, 0, "... not dismounts"},
      {30, 80, 2, 1, "an obstacle"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map.IsPositionBlocked(c.x, c.y, &obstacles, c.moverClass, 5, 6), c.blocked) << c.why;
  }
  // The obstacles hear the two values passed through.
  ASSERT_FALSE(obstacles.sides.empty());
  EXPECT_EQ(obstacles.sides.back(), (std::pair<int, int>{5, 6}));
}

// The lines of a corridor, seen through the obstacle questions the help
// map's line test asks 5 units into each step: a corridor running east along
// y = 50, the right-hand lines to the south.
TEST_F(GameMapMovementTest, CorridorLines) {
  struct Case {
    float width;
    std::vector<float> lines;  // y of each line, in the order tested
  };
  const Case cases[] = {
      {4, {50}},
      {14, {50}},  // 14 x 0.1 rounds to 1 line
      {15, {50, 40, 60}},
      {25, {50, 40, 60, 30, 70}},
  };
  for (const Case& c : cases) {
    ScriptedObstacles obstacles;
    float hx, hy;
    CAITerrain* ai = nullptr;
    CObstacle* obstacle = nullptr;
    CTerrain* area = nullptr;
    int flag = -1;
    EXPECT_EQ(map.FindCorridorObstruction(&obstacles, 20, 50, 80, 50, &hx, &hy, c.width, 20, 2, 0, &ai,
                                          &obstacle, &flag, 0, &area, 0),
              0);
    EXPECT_EQ(hx, -99.0f);
    std::vector<float> lines;
    for (auto [x, y] : obstacles.asked) {
      if (lines.empty() || std::fabs(lines.back() - y) > 0.01f) lines.push_back(std::round(y));
    }
    EXPECT_EQ(lines, c.lines) << "width " << c.width;
    // Each line runs the length plus the extension: 80 units, 8 steps from x = 25.
    EXPECT_EQ(obstacles.asked.size(), c.lines.size() * 8) << "width " << c.width;
  }
}

TEST_F(GameMapMovementTest, CorridorObstructions) {
  UseWall();  // a region blocking vehicles at x 60..80, y 66..74
  struct Case {
    float width;
    int moverClass;
    int skipHelpMap;
    int found;
    float hx, hy;
  };
  const Case cases[] = {
      {4, 1, 0, 0, -99, -99},   // only the centre line at y = 50
      {25, 1, 0, 1, 60, 70},    // the line 20 units to the left meets it
      {25, 2, 0, 0, -99, -99},  // dismounts pass
      {25, 1, 1, 0, -99, -99},  // the caller skips the help map
  };
  for (const Case& c : cases) {
    float hx, hy;
    CAITerrain* ai = nullptr;
    CObstacle* obstacle = nullptr;
    CTerrain* area = nullptr;
    int flag = -1;
    EXPECT_EQ(map.FindCorridorObstruction(nullptr, 20, 50, 120, 50, &hx, &hy, c.width, 0, c.moverClass, 0,
                                          &ai, &obstacle, &flag, 0, &area, c.skipHelpMap),
              c.found)
        << c.width << " " << c.moverClass;
    EXPECT_NEAR(hx, c.hx, 0.01f);
    EXPECT_NEAR(hy, c.hy, 0.01f);
    EXPECT_EQ(ai, c.found ? map.GetAIHelpMap()->GetAt(0) : nullptr);
  }
  // The house stops vehicles on the centre line through the ground test.
  float hx, hy;
  CTerrain* area = nullptr;
  EXPECT_EQ(map.FindCorridorObstruction(nullptr, 140, 70, 195, 70, &hx, &hy, 4, 0, 1, 0, nullptr, nullptr,
                                        nullptr, 0, &area, 0),
            1);
  EXPECT_NEAR(hx, 160, 0.01f);
  EXPECT_EQ(area, map.GetElevationMap()->GetTerrain()->m_areas.GetAt(1));
  // The same two points: nothing to test.
  EXPECT_EQ(map.FindCorridorObstruction(nullptr, 140, 70, 140, 70, &hx, &hy, 4, 0, 1, 0, nullptr, nullptr,
                                        nullptr, 0, &area, 0),
            0);
}

TEST_F(GameMapMovementTest, PathTest) {
  UseWall();  // a route from (20, 20) to (180, 20) open to every class
  constexpr float kEast = 1.5707964f;
  struct Case {
    float heading;
    bool crossing;
    float x, y;
    int index, flag;
    bool owned;
  };
  const Case cases[] = {
      {kEast, false, 20, 20, 0, 0, false},    // joins the route at its start
      {-kEast, false, 180, 20, 1, 1, false},  // runs it backwards from its end
      {0.0f, false, -99, -99, 0, 0, false},   // across the route: no entry
      {kEast, true, 33, 44, 0, 1, true},      // an obstacle crossing comes first
  };
  for (const Case& c : cases) {
    ScriptedObstacles obstacles;
    obstacles.crossing = c.crossing;
    qor::PathObstruction out;
    int found = map.FindPathObstruction(&obstacles, 10, 25, 0, 0, c.heading, 1, 0, nullptr, nullptr, nullptr,
                                        &out, 0);
    EXPECT_EQ(found, c.x >= 0 ? 1 : 0) << c.heading;
    EXPECT_FLOAT_EQ(out.x, c.x);
    EXPECT_FLOAT_EQ(out.y, c.y);
    EXPECT_EQ(out.flag, c.flag);
    if (found) {
      EXPECT_EQ(out.index, c.index);
    }
    EXPECT_EQ(out.crossingRoute != nullptr, c.owned);
    if (found && !c.owned) {
      EXPECT_EQ(out.route, map.GetAIHelpMap()->GetAt(1));
    }
  }
}

TEST_F(GameMapMovementTest, NoElevationNoAnswers) {
  set.WriteManifest("flat.gmp", "", "");
  CQorGameMap bare;
  ASSERT_EQ(bare.LoadFile("flat.gmp"), 1);
  ASSERT_EQ(bare.LoadParts(&screen), 1);
  float hx = 1, hy = 1;
  int regionFlag = 7;
  auto* stale = reinterpret_cast<CAITerrain*>(0x10);
  CAITerrain* ai = stale;
  CObstacle* obstacle = reinterpret_cast<CObstacle*>(0x10);
  CTerrain* area = reinterpret_cast<CTerrain*>(0x10);
  EXPECT_EQ(bare.IsPositionBlocked(-10, -10, nullptr, 1, 0, 0), 0);
  EXPECT_EQ(bare.FindCorridorObstruction(nullptr, 0, 0, 100, 0, &hx, &hy, 25, 0, 1, 0, &ai, &obstacle,
                                         &regionFlag, 0, &area, 0),
            0);
  // The outputs still say "nothing found".
  EXPECT_EQ(hx, -99.0f);
  EXPECT_EQ(hy, -99.0f);
  EXPECT_EQ(regionFlag, 0);
  EXPECT_EQ(ai, nullptr);
  EXPECT_EQ(obstacle, nullptr);
  EXPECT_EQ(area, nullptr);
  EXPECT_EQ(bare.MapPositionText(1, 1), "");
  EXPECT_TRUE(bare.SelectSBFPositionsFacingDirection(0, 0, 1000, 0, 0).empty());
}

}  // namespace
