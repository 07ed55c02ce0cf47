#include "model/battlefield/terrain.h"

#include <algorithm>
#include <string>

#include "common/geometry.h"

QOR_IMPLEMENT_SERIAL(CTerrain, CObject, 1)

void CTerrain::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    m_breaches.Serialize(ar);
    m_attributes.Serialize(ar);
    ar.Short(m_typeIndex);
    int count = GetPointCount();
    ar.Short(count);
    for (CPoint p : m_points) {
      ar.WriteInt16(static_cast<int16_t>(p.x));
      ar.WriteInt16(static_cast<int16_t>(p.y));
    }
    return;
  }
  m_breaches.Serialize(ar);
  m_attributes.Serialize(ar);
  ar.Short(m_typeIndex);
  int count = 0;
  ar.Short(count);
  if (count < 0) ar.Fail(qor::ArchiveError::Kind::BadValue, "Negative point count " + std::to_string(count));
  if (uint64_t{static_cast<uint32_t>(count)} * 4 > ar.BytesLeft()) {
    ar.Fail(qor::ArchiveError::Kind::BadCount,
            "Point count of " + std::to_string(count) + " beyond the end of the file");
  }
  std::vector<CPoint> points(static_cast<size_t>(count));
  for (CPoint& p : points) {
    p.x = ar.ReadInt16();
    p.y = ar.ReadInt16();
  }
  SetPoints(std::move(points));
}

void CTerrain::SetPoints(std::vector<CPoint> points) {
  m_points = std::move(points);
  ComputeBounds();
}

void CTerrain::ComputeBounds() {
  m_minX = m_minY = kNoBoundsMin;
  m_maxX = m_maxY = kNoBoundsMax;
  for (CPoint p : m_points) {
    m_minX = std::min(m_minX, p.x);
    m_maxX = std::max(m_maxX, p.x);
    m_minY = std::min(m_minY, p.y);
    m_maxY = std::max(m_maxY, p.y);
  }
}

bool CTerrain::ContainsPoint(float x, float y) const {
  const int xi = qor::Round(x);
  const int yi = qor::Round(y);
  if (xi < m_minX || xi > m_maxX || yi < m_minY || yi > m_maxY) return false;
  return qor::PolygonContains(m_points, xi, yi, qor::FillMode::Alternate);
}
