#include "model/battlefield/terrain.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_index.h"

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
  BuildRows();
  qor::NoteTerrainGeometryChanged();
}

namespace {

// Outlines within this size keep every product below exact in 64 bits, and
// answer as qor::PolygonContains does in its whole-number form.
constexpr int64_t kRowsCoordinateLimit = int64_t{1} << 20;
// Rows times corners at most: a huge outline keeps the plain test.
constexpr int64_t kMaxRowWork = int64_t{1} << 20;

// The smallest whole number at or above a / b, b not 0.
int64_t CeilDiv(int64_t a, int64_t b) {
  if (b < 0) {
    a = -a;
    b = -b;
  }
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

}  // namespace

void CTerrain::BuildRows() {
  m_rowStart.clear();
  m_crossings.clear();
  const size_t n = m_points.size();
  if (n < 3 || m_minX > m_maxX || m_minY > m_maxY) return;
  for (CPoint p : m_points) {
    if (std::abs(int64_t{p.x}) >= kRowsCoordinateLimit || std::abs(int64_t{p.y}) >= kRowsCoordinateLimit)
      return;
  }
  const int64_t rows = int64_t{m_maxY} - m_minY + 1;
  if (rows * static_cast<int64_t>(n) > kMaxRowWork) return;
  m_rowsTop = m_minY;
  m_rowStart.reserve(static_cast<size_t>(rows) + 1);
  m_rowStart.push_back(0);
  for (int64_t y = m_minY; y <= m_maxY; ++y) {
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const int64_t xi = m_points[i].x, yi = m_points[i].y;
      const int64_t xj = m_points[j].x, yj = m_points[j].y;
      if ((yj <= y) == (yi <= y)) continue;
      // The edge lies right of the centre (x + 0.5, y + 0.5) when
      // 2x + 1 - 2xj < (2y + 1 - 2yj)(xi - xj) / (yi - yj), that is for
      // every x below the crossing's threshold.
      const int64_t d = yi - yj;
      const int64_t m = (2 * y + 1 - 2 * yj) * (xi - xj) + (2 * xj - 1) * d;
      m_crossings.push_back(static_cast<int32_t>(CeilDiv(m, 2 * d)));
    }
    m_rowStart.push_back(static_cast<uint32_t>(m_crossings.size()));
  }
}

bool CTerrain::ContainsPoint(float x, float y) const { return ContainsRounded(qor::Round(x), qor::Round(y)); }

int CTerrain::IsWater(const CElevationMap* map, float* moveFactor) const {
  *moveFactor = qor::kNotSetF;
  if (map == nullptr) return 0;
  const CTerrainType* type = map->GetTerrain()->TypeOf(*this);
  if (type == nullptr) return 0;
  *moveFactor = type->m_moveFactor;
  return type->GetWater() != nullptr ? 1 : 0;
}
