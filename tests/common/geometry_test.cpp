#include "common/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "common/polygon_bands.h"

namespace {

using qor::FillMode;

struct PointCase {
  int x;
  int y;
  bool in;
};

TEST(Geometry, RoundAddsHalfAndTruncatesTowardZero) {
  EXPECT_EQ(qor::Round(2.5f), 3);
  EXPECT_EQ(qor::Round(2.49f), 2);
  EXPECT_EQ(qor::Round(-0.4f), 0);
  EXPECT_EQ(qor::Round(-0.6f), 0);
  EXPECT_EQ(qor::Round(-1.7f), -1);
  EXPECT_EQ(qor::Round(-2.5), -2);
  // The half is added exactly: in float arithmetic these sums round up to
  // the next integer.
  EXPECT_EQ(qor::Round(0.49999997f), 0);
  EXPECT_EQ(qor::Round(8388609.0f), 8388609);
  // Values from damaged files: beyond an int they clamp, NaN gives 0.
  EXPECT_EQ(qor::Round(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(qor::Round(-1e20), std::numeric_limits<int>::min());
  EXPECT_EQ(qor::Round(std::nanf("")), 0);
}

TEST(Geometry, BearingsDistancesAndMils) {
  EXPECT_FLOAT_EQ(qor::Bearing(0, 0, 0, 5), 0.0f);
  EXPECT_FLOAT_EQ(qor::Bearing(0, 0, 5, 0), qor::kPi / 2);
  EXPECT_FLOAT_EQ(qor::Bearing(0, 0, 0, -5), qor::kPi);
  EXPECT_FLOAT_EQ(qor::Bearing(0, 0, -5, 0), -qor::kPi / 2);
  EXPECT_FLOAT_EQ(qor::Bearing(1, 1, 2, 2), qor::kPi / 4);  // north-east
  EXPECT_FLOAT_EQ(qor::Distance(1, 1, 4, 5), 5.0f);
  EXPECT_NEAR(qor::RadiansToMils(qor::kPi / 2), 1600.0f, 0.01f);
  EXPECT_NEAR(qor::MilsToRadians(3200), qor::kPi, 1e-5f);
}

TEST(Geometry, RectangleHoldsLeftAndTopEdgesOnly) {
  const CRect r{10, 20, 30, 40};
  const PointCase cases[] = {
      {10, 20, true},  {29, 39, true}, {10, 39, true},  {29, 20, true},  {30, 20, false},
      {10, 40, false}, {9, 20, false}, {10, 19, false}, {30, 40, false},
  };
  for (const PointCase& c : cases) EXPECT_EQ(qor::RectContains(r, c.x, c.y), c.in) << c.x << "," << c.y;
  EXPECT_FALSE(qor::RectContains(CRect{5, 5, 5, 9}, 5, 6));  // empty
}

TEST(Geometry, PolygonEdgesFollowTheRectangleRule) {
  const std::vector<CPoint> square = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
  for (int x = 5; x < 35; ++x) {
    for (int y = 15; y < 45; ++y) {
      for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
        EXPECT_EQ(qor::PolygonContains(square, x, y, mode), qor::RectContains(CRect{10, 20, 30, 40}, x, y))
            << x << "," << y;
      }
    }
  }
  EXPECT_FALSE(qor::PolygonContains({{0, 0}, {10, 10}}, 5, 5));  // not an area
}

TEST(Geometry, SelfOverlappingStarByFillMode) {
  // A five-pointed star drawn in one stroke: its centre pentagon is wound
  // twice, so alternate fill leaves it out and winding fill keeps it.
  std::vector<CPoint> star;
  for (int k : {0, 2, 4, 1, 3}) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    star.push_back({static_cast<int32_t>(std::lround(100 + 100 * std::cos(a))),
                    static_cast<int32_t>(std::lround(100 + 100 * std::sin(a)))});
  }
  struct StarCase {
    int x;
    int y;
    bool alternate;
    bool winding;
  };
  const StarCase cases[] = {
      {100, 100, false, true},   // centre
      {100, 20, true, true},     // top point
      {10, 10, false, false},    // outside
      {100, 199, false, false},  // between the two lower points
  };
  for (const StarCase& c : cases) {
    EXPECT_EQ(qor::PolygonContains(star, c.x, c.y, FillMode::Alternate), c.alternate) << c.x << "," << c.y;
    EXPECT_EQ(qor::PolygonContains(star, c.x, c.y, FillMode::Winding), c.winding) << c.x << "," << c.y;
  }
}

// The banded test answers as the plain one at every point, for outlines of
// every kind: jagged, self-crossing, with level and vertical edges, beyond
// the whole-number range, and tiny next to their span.
TEST(Geometry, PolygonBandsAnswerAsThePlainTest) {
  std::mt19937_64 rng(12345);
  auto next = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct Shape {
    const char* what;
    int corners;
    int lo;
    int hi;
  };
  const Shape shapes[] = {
      {"triangle", 3, 0, 40},
      {"jagged", 60, -50, 50},
      {"many corners", 1500, -32768, 32767},
      {"grid-like", 40, 0, 6},
      {"huge", 20, -2000000, 2000000},
      {"near the int's end", 8, -2147483000, 2147483000},
  };
  for (const Shape& shape : shapes) {
    for (int round = 0; round < 5; ++round) {
      std::vector<CPoint> points;
      for (int k = 0; k < shape.corners; ++k)
        points.push_back({next(shape.lo, shape.hi), next(shape.lo, shape.hi)});
      if (round == 1 && points.size() > 3) points[1].y = points[0].y;  // a level edge
      if (round == 2 && points.size() > 3) points[2].x = points[1].x;  // a vertical edge
      const qor::PolygonBands bands(points);
      EXPECT_EQ(bands.PointCount(), points.size());
      for (int probe = 0; probe < 2000; ++probe) {
        // Corners and their neighbours as well as points anywhere.
        int x = next(shape.lo, shape.hi), y = next(shape.lo, shape.hi);
        if (probe % 3 == 0) {
          const CPoint& c = points[size_t(next(0, shape.corners - 1))];
          x = int(std::clamp<int64_t>(int64_t{c.x} + next(-1, 1), INT32_MIN, INT32_MAX));
          y = int(std::clamp<int64_t>(int64_t{c.y} + next(-1, 1), INT32_MIN, INT32_MAX));
        }
        for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
          ASSERT_EQ(bands.Contains(x, y, mode), qor::PolygonContains(points, x, y, mode))
              << shape.what << " round " << round << " at " << x << "," << y;
        }
      }
    }
  }
  // Fewer than three corners, or none: no area.
  EXPECT_FALSE(qor::PolygonBands({{0, 0}, {10, 10}}).Contains(5, 5));
  EXPECT_FALSE(qor::PolygonBands().Contains(0, 0));
  // All corners on one row: no row is crossed.
  EXPECT_FALSE(qor::PolygonBands({{0, 5}, {10, 5}, {20, 5}}).Contains(5, 5));
}

TEST(Geometry, EllipseInsideItsRectangle) {
  const CRect r{0, 0, 10, 20};
  const PointCase cases[] = {
      {5, 10, true}, {0, 10, true}, {9, 10, true},  {10, 10, false}, {-1, 10, false},
      {5, 0, true},  {5, 19, true}, {5, 20, false}, {0, 0, false},   {9, 19, false},
  };
  for (const PointCase& c : cases) EXPECT_EQ(qor::EllipseContains(r, c.x, c.y), c.in) << c.x << "," << c.y;
  EXPECT_FALSE(qor::EllipseContains(CRect{0, 0, 0, 10}, 0, 5));
}

TEST(Geometry, RectCentreHalvesTheCornerSums) {
  struct Case {
    int x1, y1, x2, y2;
    float x, y;
  };
  const int kMax = std::numeric_limits<int>::max();
  const Case cases[] = {
      {0, 0, 10, 20, 5.0f, 10.0f},
      {10, 20, 0, 0, 5.0f, 10.0f},  // corners in either order
      {1, 2, 2, 5, 1.5f, 3.5f},     // halves kept, not truncated
      {-7, -3, 2, 0, -2.5f, -1.5f},
      {kMax, kMax, kMax, kMax, static_cast<float>(kMax), static_cast<float>(kMax)},  // no overflow
  };
  for (const Case& c : cases) {
    float x = 0.0f, y = 0.0f;
    GetRectCentre(c.x1, c.y1, c.x2, c.y2, &x, &y);
    EXPECT_FLOAT_EQ(x, c.x) << c.x1 << "," << c.x2;
    EXPECT_FLOAT_EQ(y, c.y) << c.y1 << "," << c.y2;
  }
}

TEST(Geometry, BoundingBoxIsRightAndBottomExclusive) {
  const CRect box = qor::BoundingBox({{3, 9}, {-2, 4}, {7, 5}});
  EXPECT_EQ(box, (CRect{-2, 4, 8, 10}));
  EXPECT_TRUE(qor::RectContains(box, 7, 9));
  EXPECT_EQ(qor::BoundingBox({}), CRect{});
  // A point at the edge of an int keeps its edge instead of overflowing.
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_EQ(qor::BoundingBox({{kMax, 0}, {0, kMax}}), (CRect{0, 0, kMax, kMax}));
}

// Every way the code wraps an angle or a heading, with the loop it replaced:
// ordinary angles come out exactly as the loop gave them, and every float,
// however far or not a number, comes back inside the range.
struct WrapCase {
  const char* name;
  qor::AngleWrap wrap;
};

float LoopWrap(float a, const qor::AngleWrap& w) {
  auto above = [&w](float v) { return w.highOpen ? v >= w.high : v > w.high; };
  auto below = [&w](float v) { return w.lowOpen ? v <= w.low : v < w.low; };
  if (w.lowFirst) {
    while (below(a)) a += w.turn;
    while (above(a)) a -= w.turn;
  } else {
    while (above(a)) a -= w.turn;
    while (below(a)) a += w.turn;
  }
  return a;
}

TEST(Geometry, WrapAngleEndsForEveryFloatAndKeepsOrdinaryAngles) {
  using qor::kNoEnd;
  const WrapCase cases[] = {
      {"closed pi", {-qor::kPi, qor::kPi, 2.0f * qor::kPi}},
      {"half-open pi", {-qor::kPi, qor::kPi, 2.0f * qor::kPi, true}},
      {"help-map search", {-3.14159f, 3.14159f, 6.283185f, true}},
      {"route entry", {-3.14159265f, 3.14159265f, 6.2831855f, true}},
      {"company formation, turret", {-3.14159f, 3.14159f, 6.283185f}},
      {"direct fire arcs", {-3.14159f, 3.14159f, 6.283185f, false, false, true}},
      {"upper end only", {-kNoEnd, 3.14159f, 6.283185f}},
      {"turn, upper end only", {-kNoEnd, 6.2831855f, 6.2831855f}},
      {"lower end only", {-qor::kPi, kNoEnd, 2.0f * qor::kPi}},
      {"minefield across", {0.0f, 6.2831855f, 6.2831855f, false, true, true}},
      {"unit drawing", {0.0f, 6.28319f, 6.28319f, false, false, true}},
      {"fire support mils", {-3200.0f, 3200.0f, 6400.0f}},
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float far[] = {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f, 3e9f, -3e9f};
  const float ordinary[] = {0.0f,  1.0f,     -1.0f,  3.14159f, -3.14159f, 3.1416f,  -3.1416f,
                            4.5f,  -4.5f,    6.3f,   -6.3f,    12.0f,     -20.0f,   100.0f,
                            250.f, -3199.0f, 3201.f, -9000.0f, 6400.0f,   0.087266f};
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (float a : ordinary) {
      if (std::fabs(a) > 64.0f * c.wrap.turn) continue;
      EXPECT_EQ(qor::WrapAngle(a, c.wrap), LoopWrap(a, c.wrap)) << a;
    }
    for (float a : far) {
      const float got = qor::WrapAngle(a, c.wrap);
      EXPECT_TRUE(std::isfinite(got)) << a;
      EXPECT_LE(std::fabs(got), 2.0f * c.wrap.turn) << a;
      if (std::isfinite(c.wrap.low)) {
        EXPECT_GE(got, c.wrap.low) << a;
      }
      if (std::isfinite(c.wrap.high)) {
        EXPECT_LE(got, c.wrap.high) << a;
      }
    }
    // A heading that is not a number counts as straight ahead.
    EXPECT_EQ(qor::WrapAngle(std::numeric_limits<float>::quiet_NaN(), c.wrap), LoopWrap(0.0f, c.wrap));
  }
}

}  // namespace
