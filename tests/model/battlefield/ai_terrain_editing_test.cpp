// Drawing AI help map objects point by point, as the builder's clicks do.
#include <gtest/gtest.h>

#include <cmath>

#include "common/testing/fake_app.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::FakeApp;

// Clicks at each point after the first press, the last one left trailing.
template <class Shape>
void Click(Shape& shape, std::initializer_list<std::pair<float, float>> points) {
  // AddPoint settles the trailing point at the click and appends a new trailing one, so the first
  // click on an empty shape stores two points and n clicks store n + 1.
  for (auto [x, y] : points) EXPECT_TRUE(shape.AddPoint(x, y));
}

TEST(AITerrainEditing, RegionCompletesWithThreePointsBesidesTheTrailingOne) {
  const struct {
    int clicks;
    bool completes;
  } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}};
  const std::pair<float, float> corners[] = {{10.4f, 10.6f}, {50, 10}, {50, 40}, {10, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicks);
    CAITerrainRegion region;
    for (int i = 0; i < c.clicks; ++i) {
      EXPECT_TRUE(region.AddPoint(corners[i].first, corners[i].second));
      // The rubber band follows the mouse.
      EXPECT_TRUE(region.SetLastPoint(70, 70));
    }
    const size_t before = region.m_points.size();
    EXPECT_EQ(before, c.clicks == 0 ? 0u : size_t(c.clicks) + 1);
    // RemoveLastPoint completes a region only if three settled corners remain. Two clicks store
    // three points and are refused; three clicks store four, and the trailing (70, 70) goes.
    EXPECT_EQ(region.RemoveLastPoint(), c.completes);
    EXPECT_EQ(region.m_finished, c.completes);
    if (!c.completes) {
      // A refused removal must leave the trailing point in place, so that drawing can go on.
      EXPECT_EQ(region.m_points.size(), before);
      continue;
    }
    EXPECT_EQ(region.m_points.size(), before - 1);
    EXPECT_EQ(region.m_points[0], (CPoint{10, 11}));  // rounded
    // CRect takes left, top, right, bottom, and top holds the larger y because map y grows
    // northwards. No 70 shows up here, so the trailing point has left the bounds too.
    EXPECT_EQ(region.m_bounds, (CRect{10, 40, 50, 10}));
    // With three corners the slanted edge from (50, 40) to (10, 11) passes x = 30 at y = 25.5, so
    // (30, 20) lies inside the triangle as well as the four-cornered shape.
    EXPECT_TRUE(region.HitTest(30, 20));
    // Once finished it stays finished.
    EXPECT_TRUE(region.RemoveLastPoint());
    // The second call reports success without taking a real corner away.
    EXPECT_EQ(region.m_points.size(), before - 1);
  }
  // Nothing to move on an empty shape.
  CAITerrainRegion empty;
  EXPECT_FALSE(empty.SetLastPoint(1, 1));
  EXPECT_TRUE(empty.m_points.empty());
}

TEST(AITerrainEditing, RouteAndSupportByFirePointsTakeTheCurrentValues) {
  CAITerrainRoute route;
  EXPECT_FALSE(route.SetLastPoint(5, 5));
  // The value is read at the time of each edit: the click stores 7 in both points, then
  // SetLastPoint overwrites the trailing one with 9.
  route.m_currentValue = 7;
  Click(route, {{0, 0}});
  route.m_currentValue = 9;
  EXPECT_TRUE(route.SetLastPoint(100.5f, -0.5f));
  // Halves round upwards: 100.5 becomes 101 and -0.5 becomes 0.
  EXPECT_EQ(route.m_points, (std::vector<AIRoutePoint>{{0, 0, 7, 0}, {101, 0, 9, 0}}));

  // Fewer than three points: the trailing point cannot go.
  EXPECT_FALSE(route.RemoveLastPoint());
  Click(route, {{100, 100}});
  EXPECT_EQ(route.m_points.size(), 3u);
  // A route needs one settled point fewer than a region: three stored points are enough, and two
  // remain.
  EXPECT_TRUE(route.RemoveLastPoint());
  EXPECT_EQ(route.m_points, (std::vector<AIRoutePoint>{{0, 0, 7, 0}, {100, 100, 9, 0}}));
  // Directions are in mils, 6400 to a turn, clockwise from north. From (0, 0) to (100, 100) is an
  // eighth of a turn, 800.
  EXPECT_EQ(route.m_direction, 800);  // north-east

  CAITerrainSBF sbf;
  EXPECT_FALSE(sbf.SetLastPoint(1, 1));
  sbf.m_currentAngle = 0.5f;
  sbf.m_currentBos = 0x20;
  Click(sbf, {{1.25f, 2.5f}});
  sbf.m_currentBos = 0x4;
  EXPECT_TRUE(sbf.SetLastPoint(3.75f, 4));
  // Unlike regions and routes, these positions keep their coordinates as unrounded floats.
  EXPECT_EQ(sbf.m_x, (std::vector<float>{1.25f, 3.75f}));
  EXPECT_EQ(sbf.m_y, (std::vector<float>{2.5f, 4.0f}));
  EXPECT_EQ(sbf.m_angle, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_EQ(sbf.m_bos, (std::vector<int>{0x20, 0x4}));
  // The support-by-fire position drops points down to none.
  EXPECT_TRUE(sbf.RemoveLastPoint());
  EXPECT_TRUE(sbf.RemoveLastPoint());
  // Two points were stored, so this third call finds none left and still returns true.
  EXPECT_TRUE(sbf.RemoveLastPoint());
  EXPECT_EQ(sbf.GetCount(), 0);
}

TEST(AITerrainEditing, GrowingKeepsThePointsAndIgnoresCountsBelowOne) {
  CAITerrainRegion region;
  region.m_points = {{1, 2}};
  CAITerrainRoute route;
  route.m_points = {{1, 2, 3, 4}};
  CAITerrainSBF sbf;
  sbf.m_x = {1};
  sbf.m_y = {2};
  sbf.m_angle = {3};
  sbf.m_bos = {4};
  // A count of 0 or below must be a no-op, neither shrinking the shape nor failing.
  for (int n : {0, -3}) {
    region.GrowPoints(n);
    route.GrowPoints(n);
    sbf.GrowPoints(n);
  }
  EXPECT_EQ(region.m_points.size(), 1u);
  EXPECT_EQ(route.m_points.size(), 1u);
  EXPECT_EQ(sbf.GetCount(), 1);
  region.GrowPoints(2);
  route.GrowPoints(2);
  sbf.GrowPoints(2);
  // GrowPoints appends the given number of zeroed points behind the existing ones, so 1 + 2 gives
  // 3.
  EXPECT_EQ(region.m_points, (std::vector<CPoint>{{1, 2}, {0, 0}, {0, 0}}));
  EXPECT_EQ(route.m_points[0], (AIRoutePoint{1, 2, 3, 4}));
  EXPECT_EQ(route.m_points.size(), 3u);
  // The position keeps x, y, angle and flags in four parallel arrays, which must grow together or
  // an index would no longer name one point in all of them.
  EXPECT_EQ(sbf.m_bos, (std::vector<int>{4, 0, 0}));
  EXPECT_EQ(sbf.m_angle.size(), 3u);
}

// Recompute takes the mean of the points as centre and twice the largest distance from it as size.
// In the three-point case the centre is (10, 20) and the farthest point is sqrt(500) away. The
// direction is the mean angle in mils, 6400 / 2 pi = 1018.5916 to the radian, less a quarter turn,
// with a whole turn added when negative.
TEST(AITerrainEditing, SupportByFireRecompute) {
  const struct {
    std::vector<float> x, y, angle;
    float centreX, centreY, size;
    int direction;
    CRect bounds;
  } cases[] = {
      // One point: its place, size 1, direction 0.
      {{10.4f}, {20.6f}, {2.0f}, 10.4f, 20.6f, 1.0f, 0, {10, 21, 10, 21}},
      // round(2.0 x 1018.5916) - 1600 = 437.
      {{0, 20}, {0, 0}, {1.5f, 2.5f}, 10, 0, 20, 437, {0, 0, 20, 0}},
      // round(0.75 x 1018.5916) - 1600 = -836, plus a turn.
      {{0, 0, 30}, {0, 40, 20}, {0.5f, 1.0f, 0.75f}, 10, 20, 2 * std::sqrt(500.0f), 5564, {0, 40, 30, 0}},
      // round(-1.5 x 1018.5916) rounds toward zero: -1527 - 1600 + 6400.
      {{0, 0}, {0, 10}, {-1.0f, -2.0f}, 0, 5, 10, 3273, {0, 10, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    CAITerrainSBF sbf;
    sbf.m_x = c.x;
    sbf.m_y = c.y;
    sbf.m_angle = c.angle;
    // The flags do not enter the expected results, but their array must be as long as the others.
    sbf.m_bos.assign(c.x.size(), 0);
    EXPECT_TRUE(sbf.Recompute());
    EXPECT_FLOAT_EQ(sbf.m_centreX, c.centreX);
    EXPECT_FLOAT_EQ(sbf.m_centreY, c.centreY);
    EXPECT_FLOAT_EQ(sbf.m_size, c.size);
    EXPECT_EQ(sbf.m_direction, c.direction);
    EXPECT_EQ(sbf.m_bounds, c.bounds);
  }
  CAITerrainSBF empty;
  EXPECT_FALSE(empty.Recompute());
}

TEST(AITerrainEditing, MovingToACentre) {
  // Integer centre of the region: (20 / 3, 11 / 3) = (6, 3); to (100, 50).
  CAITerrainArray array;
  auto owned = std::make_unique<CAITerrainRegion>();
  // The array takes over ownership below; moving the unique_ptr leaves the object where it is, so
  // this reference stays valid as long as the array keeps it.
  CAITerrainRegion& region = *owned;
  region.m_points = {{0, 0}, {10, 0}, {10, 11}};
  region.m_flags = 0x01;
  auto route = std::make_unique<CAITerrainRoute>();
  route->m_points = {{2, 2, 5, 6}, {4, 4, 0, 0}};
  CAITerrainRoute* inner = route.get();
  region.m_subObjects->Add(std::move(route));
  auto sbf = std::make_unique<CAITerrainSBF>();
  sbf->m_x = {3};
  sbf->m_y = {3};
  sbf->m_angle = {0};
  sbf->m_bos = {0};
  sbf->Recompute();
  CAITerrainSBF* innerSbf = sbf.get();
  region.m_subObjects->Add(std::move(sbf));
  // The points were assigned directly, so the bounds that the searches rely on have to be derived
  // by hand.
  region.Recompute();
  array.Add(std::move(owned));

  EXPECT_TRUE(array.FindBlockingAt(8, 2, nullptr, 1));
  // The target is truncated to (100, 50). Less the old centre (6, 3) that gives an offset of (94,
  // 47), added to each corner and to the route inside.
  region.MoveCentreTo(100.9f, 50.7f);
  EXPECT_EQ(region.m_points, (std::vector<CPoint>{{94, 47}, {104, 47}, {104, 58}}));
  // Routes inside go along; other objects inside stay.
  EXPECT_EQ(inner->m_points, (std::vector<AIRoutePoint>{{96, 49, 5, 6}, {98, 51, 0, 0}}));
  EXPECT_EQ(innerSbf->m_x[0], 3.0f);
  // The region is found at its new place only.
  EXPECT_EQ(region.m_bounds, (CRect{94, 58, 104, 47}));
  EXPECT_TRUE(region.HitTest(102, 49));
  EXPECT_FALSE(region.HitTest(8, 2));
  EXPECT_TRUE(array.FindBlockingAt(102, 49, nullptr, 1));
  EXPECT_FALSE(array.FindBlockingAt(8, 2, nullptr, 1));

  // A route: centre (-7 / 2, 1 / 2) = (-3, 0), to trunc(-5.7) = -5.
  CAITerrainRoute alone;
  alone.m_points = {{-10, 0, 1, 1}, {3, 1, 2, 2}};
  alone.MoveCentreTo(-5.7f, 2.2f);
  // The offset is (-5 - -3, 2 - 0) = (-2, 2); the points' other two values do not change.
  EXPECT_EQ(alone.m_points, (std::vector<AIRoutePoint>{{-12, 2, 1, 1}, {1, 3, 2, 2}}));

  // A support-by-fire position moves by its float mean, and the selections
  // find it where it went.
  CAITerrainArray positions;
  auto spot = std::make_unique<CAITerrainSBF>();
  spot->m_x = {0, 10};
  spot->m_y = {0, 0};
  spot->m_angle = {0, 0};
  spot->m_bos = {2, 2};
  spot->Recompute();
  CAITerrainSBF* moved = spot.get();
  positions.Add(std::move(spot));
  moved->MoveCentreTo(500.5f, 300);
  // The mean was (5, 0), so the offset is (495.5, 300) and the fraction survives. Only the derived
  // bounds are rounded, 495.5 to 496.
  EXPECT_EQ(moved->m_x, (std::vector<float>{495.5f, 505.5f}));
  EXPECT_FLOAT_EQ(moved->m_centreX, 500.5f);
  EXPECT_FLOAT_EQ(moved->m_centreY, 300.0f);
  EXPECT_EQ(moved->m_bounds, (CRect{496, 300, 506, 300}));
  // The centre (500.5, 300) is half a unit from the search point, well within the radius of 5.
  EXPECT_EQ(positions.SelectSBFFacingDirection(500, 300, 5, 0, 0).size(), 1u);
  EXPECT_TRUE(positions.SelectSBFFacingDirection(5, 0, 5, 0, 0).empty());

  // Shapes without points stay as they are.
  CAITerrainRegion emptyRegion;
  emptyRegion.MoveCentreTo(10, 10);
  CAITerrainSBF emptySbf;
  emptySbf.MoveCentreTo(10, 10);
  EXPECT_TRUE(emptyRegion.m_points.empty());
  EXPECT_EQ(emptySbf.GetCount(), 0);
}

TEST(AITerrainEditing, RegionForwardsToTheObjectInside) {
  CAITerrainRegion region;
  Click(region, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  ASSERT_TRUE(region.RemoveLastPoint());

  // Editing inside with nothing inside: nothing happens.
  region.m_editingSubObject = true;
  // While the flag is set, edits go to the object inside and never fall back to the region, whose
  // four corners must survive.
  EXPECT_FALSE(region.SetLastPoint(5, 5));
  EXPECT_FALSE(region.AddPoint(5, 5));
  EXPECT_FALSE(region.RemoveLastPoint());
  EXPECT_EQ(region.m_points.size(), 4u);

  // A route too short to complete is given up.
  region.m_subObjects->Add(std::make_unique<CAITerrainRoute>());
  Click(region, {{10, 10}});
  EXPECT_TRUE(region.SetLastPoint(20, 20));
  auto* route = static_cast<CAITerrainRoute*>(region.m_subObjects->GetAt(0));
  EXPECT_EQ(route->m_points.size(), 2u);
  EXPECT_EQ(route->m_points[1].x, 20);
  EXPECT_EQ(region.m_points.size(), 4u);
  // The route holds one settled and one trailing point, too few to complete, so the region deletes
  // it. The local route pointer dangles from here on.
  EXPECT_FALSE(region.RemoveLastPoint());
  EXPECT_EQ(region.m_subObjects->GetSize(), 0);
  // The mode stays on, so a new route can be added and drawn straight away.
  EXPECT_TRUE(region.m_editingSubObject);

  // One that completes ends the editing inside.
  region.m_subObjects->Add(std::make_unique<CAITerrainRoute>());
  Click(region, {{10, 10}, {30, 30}});
  // Two clicks store three points, enough for the route to complete; the region then takes edits
  // itself again.
  EXPECT_TRUE(region.RemoveLastPoint());
  EXPECT_FALSE(region.m_editingSubObject);
  EXPECT_EQ(region.m_subObjects->GetSize(), 1);
  EXPECT_EQ(region.m_points.size(), 4u);
}

// A help map drawn click by click is written and read back unchanged.
TEST(AITerrainEditing, AHelpMapBuiltByClicksRoundTrips) {
  FakeApp app;
  app.UseTempBase();
  CAITerrainArray built;

  auto region = std::make_unique<CAITerrainRegion>();
  region->m_flags = 0x03;
  Click(*region, {{100, 100}, {300, 100}, {300, 250}, {100, 250}});
  ASSERT_TRUE(region->RemoveLastPoint());
  region->m_subObjects->Add(std::make_unique<CAITerrainRoute>());
  region->m_editingSubObject = true;
  // Must be set before the clicks, since each point copies the value when it is placed.
  static_cast<CAITerrainRoute*>(region->m_subObjects->GetAt(0))->m_currentValue = 3;
  Click(*region, {{120, 120}, {200, 150}, {280, 230}});
  ASSERT_TRUE(region->RemoveLastPoint());
  built.Add(std::move(region));

  auto sbf = std::make_unique<CAITerrainSBF>();
  sbf->m_currentAngle = 3.1f;
  sbf->m_currentBos = 0x3;
  Click(*sbf, {{400.5f, 80.25f}, {420, 90}});
  ASSERT_TRUE(sbf->RemoveLastPoint());
  built.Add(std::move(sbf));

  auto grid = std::make_unique<CAITerrainImpassibleMap>();
  grid->SetSize(4, 3);
  grid->SetCell(1, 2, 0x01);
  grid->SetCell(3, 0, 0x0F);
  built.Add(std::move(grid));

  built.SetName("built.aim");  // the name a load gives it
  const std::string path = (app.GetFolders().Data() / "built.aim").string();
  ASSERT_TRUE(built.StoreFile(path));
  CAITerrainArray loaded;
  ASSERT_TRUE(loaded.LoadFile("built.aim"));
  ASSERT_EQ(loaded.GetSize(), 3);
  // Storing the loaded array again and comparing bytes also covers fields that the checks below do
  // not look at.
  EXPECT_EQ(qor::testing::StoreRecord(loaded), qor::testing::ReadBytes(path));

  auto* r = dynamic_cast<CAITerrainRegion*>(loaded.GetAt(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_points, (std::vector<CPoint>{{100, 100}, {300, 100}, {300, 250}, {100, 250}}));
  auto* inner = dynamic_cast<CAITerrainRoute*>(r->m_subObjects->GetAt(0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->m_points,
            (std::vector<AIRoutePoint>{{120, 120, 3, 0}, {200, 150, 3, 0}, {280, 230, 3, 0}}));
  auto* s = dynamic_cast<CAITerrainSBF*>(loaded.GetAt(1));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_x, (std::vector<float>{400.5f, 420.0f}));
  EXPECT_EQ(s->GetBosFlags(), 0x3);
  // Grid cells are 10 map units wide, so (15, 25) falls in column 1, row 2, whose 0x01 matches the
  // mask.
  EXPECT_TRUE(loaded.FindBlockingAt(15, 25, nullptr, 1));
}

}  // namespace
