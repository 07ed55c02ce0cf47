#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/geometry.h"

namespace qor {

// PolygonContains for an outline tested at many points: its edges filed by
// horizontal bands of rows, so that a point meets only the edges that reach
// its band, not every edge of the outline. Same answers, bit for bit.
// (Built in common/geometry.cpp, beside the test it shares each edge's
// arithmetic with.)
class PolygonBands {
 public:
  PolygonBands() = default;
  explicit PolygonBands(const std::vector<CPoint>& points) { Build(points); }

  void Build(const std::vector<CPoint>& points);
  void Clear();
  // The corners of the outline it was built from (0 when cleared).
  size_t PointCount() const { return m_pointCount; }
  bool Contains(int x, int y, FillMode mode = FillMode::Alternate) const;

 private:
  struct Edge {
    int32_t xj, yj, xi, yi;  // from corner j to corner i, as PolygonContains walks them
  };
  size_t m_pointCount = 0;
  bool m_small = true;  // every corner within the whole-number test's range
  int64_t m_top = 0;    // the first row any edge crosses
  int64_t m_rows = 0;   // rows from m_top that edges cross
  int64_t m_bandRows = 1;
  std::vector<Edge> m_edges;
  std::vector<uint32_t> m_bandStart;  // per band, its first entry in m_bandEdges; one more at the end
  std::vector<uint32_t> m_bandEdges;
};

}  // namespace qor
