#include "common/geometry.h"

#include <algorithm>
#include <cstdint>

#include "common/polygon_bands.h"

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

struct Crossings {
  int crossings = 0;
  int winding = 0;
  bool Inside(FillMode mode) const {
    return mode == FillMode::Alternate ? (crossings % 2) == 1 : winding != 0;
  }
};

// One edge, from j to i, of the test below in whole numbers, on doubled
// coordinates: no division.
inline void CrossSmall(int64_t xj, int64_t yj, int64_t xi, int64_t yi, int64_t px2, int64_t py2, int64_t y,
                       Crossings& c) {
  if ((yj <= y) != (yi <= y)) {
    const int64_t d = yi - yj;
    const int64_t lhs = (px2 - 2 * xj) * d;
    const int64_t rhs = (py2 - 2 * yj) * (xi - xj);
    if (d > 0 ? lhs < rhs : lhs > rhs) {
      ++c.crossings;
      c.winding += yi > yj ? 1 : -1;
    }
  }
}

// The same edge in doubles, for coordinates beyond the exact range.
inline void CrossDouble(double xj, double yj, double xi, double yi, double px, double py, Crossings& c) {
  // Half-open in y so shared vertices count once.
  if ((yj <= py) != (yi <= py)) {
    const double xCross = xj + (py - yj) * (xi - xj) / (yi - yj);
    if (px < xCross) {
      ++c.crossings;
      c.winding += yi > yj ? 1 : -1;
    }
  }
}

// Entries of the bands at most (edges filed once in each band they reach):
// an outline of long edges gets taller bands instead of more memory.
constexpr uint64_t kMaxBandEntries = uint64_t{1} << 22;

}  // namespace

bool PolygonContains(const std::vector<CPoint>& points, int x, int y, FillMode mode) {
  const size_t n = points.size();
  if (n < 3) return false;
  if (Small(x) && Small(y)) {
    const int64_t px2 = 2 * int64_t{x} + 1;
    const int64_t py2 = 2 * int64_t{y} + 1;
    Crossings c;
    bool small = true;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const int64_t xi = points[i].x, yi = points[i].y;
      const int64_t xj = points[j].x, yj = points[j].y;
      if (!(Small(xi) && Small(yi) && Small(xj) && Small(yj))) {
        small = false;
        break;
      }
      CrossSmall(xj, yj, xi, yi, px2, py2, y, c);
    }
    if (small) return c.Inside(mode);
  }
  const double px = x + 0.5;
  const double py = y + 0.5;
  Crossings c;
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    CrossDouble(points[j].x, points[j].y, points[i].x, points[i].y, px, py, c);
  return c.Inside(mode);
}

void PolygonBands::Clear() {
  m_pointCount = 0;
  m_small = true;
  m_top = m_rows = 0;
  m_bandRows = 1;
  m_edges.clear();
  m_bandStart.clear();
  m_bandEdges.clear();
}

void PolygonBands::Build(const std::vector<CPoint>& points) {
  Clear();
  const size_t n = points.size();
  m_pointCount = n;
  if (n < 3) return;
  int64_t minY = points[0].y, maxY = points[0].y;
  for (const CPoint& p : points) {
    minY = std::min<int64_t>(minY, p.y);
    maxY = std::max<int64_t>(maxY, p.y);
    m_small = m_small && Small(p.x) && Small(p.y);
  }
  // A level edge crosses no row; the others cross rows low .. high - 1.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    if (points[i].y != points[j].y) m_edges.push_back({points[j].x, points[j].y, points[i].x, points[i].y});
  }
  m_top = minY;
  m_rows = maxY - minY;
  if (m_edges.empty() || m_rows <= 0) return;
  // About two bands an edge, each at least a row tall.
  const int64_t bands = std::min<int64_t>(m_rows, std::min<int64_t>(int64_t(2 * m_edges.size()), 1 << 16));
  m_bandRows = (m_rows + bands - 1) / bands;
  auto reach = [this](const Edge& e, int64_t* first, int64_t* last) {
    *first = (std::min(e.yi, e.yj) - m_top) / m_bandRows;
    *last = (std::max(e.yi, e.yj) - 1 - m_top) / m_bandRows;
  };
  for (;;) {
    uint64_t entries = 0;
    for (const Edge& e : m_edges) {
      int64_t first = 0, last = 0;
      reach(e, &first, &last);
      entries += uint64_t(last - first + 1);
    }
    if (entries <= kMaxBandEntries || m_bandRows >= m_rows) break;
    m_bandRows *= 2;
  }
  const int64_t bandCount = (m_rows + m_bandRows - 1) / m_bandRows;
  m_bandStart.assign(size_t(bandCount) + 1, 0);
  for (const Edge& e : m_edges) {
    int64_t first = 0, last = 0;
    reach(e, &first, &last);
    for (int64_t b = first; b <= last; ++b) ++m_bandStart[size_t(b) + 1];
  }
  for (size_t b = 1; b < m_bandStart.size(); ++b) m_bandStart[b] += m_bandStart[b - 1];
  m_bandEdges.resize(m_bandStart.back());
  std::vector<uint32_t> next(m_bandStart.begin(), m_bandStart.end() - 1);
  for (uint32_t k = 0; k < m_edges.size(); ++k) {
    int64_t first = 0, last = 0;
    reach(m_edges[k], &first, &last);
    for (int64_t b = first; b <= last; ++b) m_bandEdges[next[size_t(b)]++] = k;
  }
}

bool PolygonBands::Contains(int x, int y, FillMode mode) const {
  if (m_pointCount < 3) return false;
  const int64_t row = int64_t{y} - m_top;
  // No edge crosses the row: no crossing, no winding.
  if (row < 0 || row >= m_rows || m_bandStart.empty()) return false;
  const size_t band = size_t(row / m_bandRows);
  const uint32_t* k = m_bandEdges.data() + m_bandStart[band];
  const uint32_t* end = m_bandEdges.data() + m_bandStart[band + 1];
  Crossings c;
  if (m_small && Small(x) && Small(y)) {
    const int64_t px2 = 2 * int64_t{x} + 1;
    const int64_t py2 = 2 * int64_t{y} + 1;
    for (; k != end; ++k) {
      const Edge& e = m_edges[*k];
      CrossSmall(e.xj, e.yj, e.xi, e.yi, px2, py2, y, c);
    }
  } else {
    const double px = x + 0.5;
    const double py = y + 0.5;
    for (; k != end; ++k) {
      const Edge& e = m_edges[*k];
      CrossDouble(e.xj, e.yj, e.xi, e.yi, px, py, c);
    }
  }
  return c.Inside(mode);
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
