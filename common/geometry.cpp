#include "common/geometry.h"

#include <algorithm>
#include <cstdint>

namespace qor {

float WrapAngle(float a, const AngleWrap& wrap) {
  if (!std::isfinite(a)) a = 0.0f;
  // Within this many turns the loops below run as they always have; beyond,
  // each step of a float would lose the angle anyway (or never change it).
  constexpr float kFewTurns = 64.0f;
  if (std::fabs(a) > kFewTurns * wrap.turn) {
    a = static_cast<float>(std::fmod(static_cast<double>(a), static_cast<double>(wrap.turn)));
  }
  auto above = [&wrap](float v) { return wrap.highOpen ? v >= wrap.high : v > wrap.high; };
  auto below = [&wrap](float v) { return wrap.lowOpen ? v <= wrap.low : v < wrap.low; };
  if (wrap.lowFirst) {
    while (below(a)) a += wrap.turn;
    while (above(a)) a -= wrap.turn;
  } else {
    while (above(a)) a -= wrap.turn;
    while (below(a)) a += wrap.turn;
  }
  return a;
}

bool RectContains(const CRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

namespace {

// Below this size every product of the crossing test is exact, in 64-bit
// integers as in doubles, and a crossing that is not exactly at the pixel
// centre lies further from it than the doubles' rounding reaches: both forms
// give the same answer.
constexpr int64_t kExactLimit = int64_t{1} << 20;

bool Small(int64_t v) { return v > -kExactLimit && v < kExactLimit; }

}  // namespace

bool PolygonContains(const std::vector<CPoint>& points, int x, int y, FillMode mode) {
  const size_t n = points.size();
  if (n < 3) return false;
  if (Small(x) && Small(y)) {
    // The test below in whole numbers, on doubled coordinates: no division.
    const int64_t px2 = 2 * int64_t{x} + 1;
    const int64_t py2 = 2 * int64_t{y} + 1;
    int crossings = 0;
    int winding = 0;
    bool small = true;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const int64_t xi = points[i].x, yi = points[i].y;
      const int64_t xj = points[j].x, yj = points[j].y;
      if (!(Small(xi) && Small(yi) && Small(xj) && Small(yj))) {
        small = false;
        break;
      }
      if ((yj <= y) != (yi <= y)) {
        const int64_t d = yi - yj;
        const int64_t lhs = (px2 - 2 * xj) * d;
        const int64_t rhs = (py2 - 2 * yj) * (xi - xj);
        if (d > 0 ? lhs < rhs : lhs > rhs) {
          ++crossings;
          winding += yi > yj ? 1 : -1;
        }
      }
    }
    if (small) return mode == FillMode::Alternate ? (crossings % 2) == 1 : winding != 0;
  }
  const double px = x + 0.5;
  const double py = y + 0.5;
  int crossings = 0;
  int winding = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = points[i].x, yi = points[i].y;
    const double xj = points[j].x, yj = points[j].y;
    // Edge from j to i; half-open in y so shared vertices count once.
    if ((yj <= py) != (yi <= py)) {
      const double xCross = xj + (py - yj) * (xi - xj) / (yi - yj);
      if (px < xCross) {
        ++crossings;
        winding += yi > yj ? 1 : -1;
      }
    }
  }
  return mode == FillMode::Alternate ? (crossings % 2) == 1 : winding != 0;
}

bool EllipseContains(const CRect& r, int x, int y) {
  const double w = static_cast<double>(r.right) - r.left;
  const double h = static_cast<double>(r.bottom) - r.top;
  if (w <= 0 || h <= 0) return false;
  const double cx = r.left + w / 2;
  const double cy = r.top + h / 2;
  const double dx = (x + 0.5 - cx) / (w / 2);
  const double dy = (y + 0.5 - cy) / (h / 2);
  return dx * dx + dy * dy <= 1.0;
}

CRect BoundingBox(const std::vector<CPoint>& points) {
  if (points.empty()) return {};
  // One past the last pixel, except at the very edge of an int.
  auto past = [](int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; };
  CRect r{points[0].x, points[0].y, past(points[0].x), past(points[0].y)};
  for (const CPoint& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, past(p.x));
    r.bottom = std::max(r.bottom, past(p.y));
  }
  return r;
}

}  // namespace qor
