#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/archive.h"
#include "common/geometry.h"
#include "common/object.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/terrain_capability.h"

class CElevationMap;
class CTerrainType;

namespace qor {
class MapCanvas;
}

// One terrain area: a polygon on the map of one terrain type, with the breach
// lanes cut through it.
class CTerrain : public CObject {
  QOR_DECLARE_SERIAL(CTerrain)
 public:
  static constexpr int kNoBoundsMin = 99999;
  static constexpr int kNoBoundsMax = -99999;

  CTerrain() = default;
  // From the polygon tool: takes over the points and both lists.
  CTerrain(int typeIndex, std::vector<CPoint> points, CBreachArray breaches, CTerrainCapArray attributes);
  // The vertices, lanes and attributes copied, region and bounds rebuilt.
  CTerrain(const CTerrain& other);
  CTerrain& operator=(const CTerrain&) = delete;

  void Serialize(CArchive& ar) override;

  // The region (alternate filling) and bounds from the current vertices.
  void BuildRegion() { ComputeBounds(); }
  // Moves the vertices so that their average (integer division) lies at
  // the point; the region and bounds stay as they were. The y offset.
  int MoveCenterTo(float x, float y);

  // The point rounded to whole map units: bounding box first, then the
  // polygon with the alternate fill rule.
  bool ContainsPoint(float x, float y) const;
  // The same for a point already rounded.
  bool ContainsRounded(int x, int y) const {
    if (x < m_minX || x > m_maxX || y < m_minY || y > m_maxY) return false;
    if (!m_rowStart.empty()) return RowsContain(x, y);
    return qor::PolygonContains(m_points, x, y, qor::FillMode::Alternate);
  }
  // Also prepares the rows of the polygon test and tells the terrain indexes
  // that an outline changed.
  void ComputeBounds();

  // Whether ContainsRounded answers by rows (false: by the plain polygon
  // test, for outlines too large for the rows or of fewer than 3 corners).
  bool HasRows() const { return !m_rowStart.empty(); }
  // The crossings of whole-unit row y, in no particular order: a point (x, y)
  // of the bounding box lies inside when an odd number of them exceed x.
  // Empty for a row outside the box or without rows.
  std::span<const int32_t> RowCrossings(int y) const {
    const int64_t row = int64_t{y} - m_rowsTop;
    if (row < 0 || row + 1 >= static_cast<int64_t>(m_rowStart.size())) return {};
    const uint32_t first = m_rowStart[static_cast<size_t>(row)];
    return {m_crossings.data() + first, m_rowStart[static_cast<size_t>(row) + 1] - first};
  }

  void SetPoints(std::vector<CPoint> points);
  const std::vector<CPoint>& GetPoints() const { return m_points; }
  int GetPointCount() const { return static_cast<int>(m_points.size()); }

  // 1 when the area's type is water; *moveFactor = the type's move factor
  // (-99 without the map's elevation map or with a type index outside its list).
  int IsWater(const CElevationMap* map, float* moveFactor) const;

  // Drops every lane.
  void ResetBreaches() { m_breaches.RemoveAll(); }

  // Draws the area and its lanes on the map's back buffer.
  void Draw(qor::MapCanvas* map, const qor::ObArray<CTerrainType>& types) const;

  int m_typeIndex = 0;
  CBreachArray m_breaches;
  CTerrainCapArray m_attributes;
  int m_minX = kNoBoundsMin;
  int m_maxX = kNoBoundsMax;
  int m_minY = kNoBoundsMin;
  int m_maxY = kNoBoundsMax;

 private:
  // The polygon test by rows: for each whole-unit row of the outline's box,
  // the edges crossing the row's pixel centres, each as the first x at which
  // it no longer lies right of the centre. A point is inside when an odd
  // number of its row's crossings exceed its x: the alternate-fill test of
  // qor::PolygonContains, worked out once per row instead of per point.
  // Left empty (and the plain test used) for outlines too large for it.
  void BuildRows();
  bool RowsContain(int x, int y) const {
    const int64_t row = int64_t{y} - m_rowsTop;
    if (row < 0 || row + 1 >= static_cast<int64_t>(m_rowStart.size())) return false;
    bool inside = false;
    for (uint32_t k = m_rowStart[static_cast<size_t>(row)]; k < m_rowStart[static_cast<size_t>(row) + 1];
         ++k) {
      inside ^= m_crossings[k] > x;
    }
    return inside;
  }

  std::vector<CPoint> m_points;  // map units
  int m_rowsTop = 0;             // y of the first row
  std::vector<uint32_t> m_rowStart;
  std::vector<int32_t> m_crossings;
};
