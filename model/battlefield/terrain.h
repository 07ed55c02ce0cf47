#pragma once

#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/terrain_capability.h"

class CTerrainType;
class CQorGameMap;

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

  void Serialize(CArchive& ar) override;

  // The point rounded to whole map units: bounding box first, then the
  // polygon with the alternate fill rule.
  bool ContainsPoint(float x, float y) const;
  void ComputeBounds();

  void SetPoints(std::vector<CPoint> points);
  const std::vector<CPoint>& GetPoints() const { return m_points; }
  int GetPointCount() const { return static_cast<int>(m_points.size()); }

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
  std::vector<CPoint> m_points;  // map units
};
