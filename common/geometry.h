#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "common/archive.h"

namespace qor {

// "Not set", "not found" or "ignore" throughout data, files and operations.
constexpr int kNotSet = -99;
constexpr float kNotSetF = -99.0f;

// Mils: 6400 to the circle.
constexpr float kMilsPerRadian = 1018.5916f;     // 6400 / 2 pi
constexpr float kRadiansPerMil = 0.0009817478f;  // 2 pi / 6400
constexpr float kPi = 3.14159265358979f;

// Truncation toward zero that stays defined for values beyond an int (they
// are clamped) and for NaN (0): values from damaged files reach it.
inline int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// View pixels saturate well inside an int, so that drawing code may add
// widths, take differences and step one past an edge without overflowing,
// however far off the map a damaged file puts a point.
constexpr int kViewCoordLimit = 1 << 27;
inline int ToViewCoord(double v) {
  const int i = TruncToInt(v);
  return i > kViewCoordLimit ? kViewCoordLimit : (i < -kViewCoordLimit ? -kViewCoordLimit : i);
}

// Rounds by adding 0.5 and truncating toward zero (so -1.7 gives -1).
// A float is widened first so that adding the half cannot itself round.
inline int Round(double v) { return TruncToInt(v + 0.5); }
inline int Round(float v) { return Round(static_cast<double>(v)); }

// Bearing from (x1, y1) to (x2, y2) in radians: atan2(dx, dy), 0 towards +y
// (north), growing clockwise.
inline float Bearing(float x1, float y1, float x2, float y2) { return std::atan2(x2 - x1, y2 - y1); }

inline float Distance(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

inline float RadiansToMils(float r) { return r * kMilsPerRadian; }
inline float MilsToRadians(float m) { return m * kRadiansPerMil; }
// A relative direction in mils brought into -3199 .. 3200.
inline int WrapRelativeMils(int v) {
  if (v < -3200) return 3199 - ((3199 - v) % 6400);
  if (v > 3200) return (v + 3199) % 6400 - 3199;
  return v;
}

// How a loop that wraps an angle or a heading by whole turns compares:
//   while (a > high) a -= turn;  while (a < low) a += turn;
// (`>=` / `<=` where an end is open; the loop bringing values up runs first
// where `lowFirst`). A loop without a lower or upper end leaves it infinite.
struct AngleWrap {
  float low;
  float high;
  float turn;
  bool lowOpen = false;
  bool highOpen = false;
  bool lowFirst = false;
};

// The one reduction of angles and headings: gives what the loop above gives
// for every angle within a few dozen turns, and ends for every float. A far
// angle is first reduced by the remainder of a division by the turn; a
// non-finite angle (from a damaged file) counts as 0, straight ahead.
float WrapAngle(float a, const AngleWrap& wrap);
constexpr float kNoEnd = std::numeric_limits<float>::infinity();

// Point tests of the drawing system's regions, on integer points.
// A rectangle holds its left and top edges, not its right and bottom.
bool RectContains(const CRect& r, int x, int y);

enum class FillMode { Alternate, Winding };

// A polygon region holds the points whose pixel (the unit square right of and
// below the point) has its centre inside the outline: alternate fill counts
// crossings, winding fill any non-zero winding number.
bool PolygonContains(const std::vector<CPoint>& points, int x, int y, FillMode mode = FillMode::Alternate);

// An ellipse region inside the rectangle, by the same pixel-centre rule.
bool EllipseContains(const CRect& r, int x, int y);

// The smallest rectangle holding every point, right and bottom exclusive.
CRect BoundingBox(const std::vector<CPoint>& points);

}  // namespace qor

// The centre of an integer rectangle given by two corners, in either order.
// The sums are taken wide so that corners from a damaged file cannot overflow.
inline void GetRectCentre(int x1, int y1, int x2, int y2, float* x, float* y) {
  if (x) *x = static_cast<float>((static_cast<double>(x1) + x2) * 0.5);
  if (y) *y = static_cast<float>((static_cast<double>(y1) + y2) * 0.5);
}
