// Point editing of the AI help map's objects, as the builder draws them: the
// trailing point follows the mouse, a click fixes it and starts the next.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "common/geometry.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"

namespace {

// Coordinates moved far off (a wild click, a damaged file) saturate instead
// of wrapping round.
int Shifted(int v, int64_t d) { return static_cast<int>(std::clamp<int64_t>(v + d, INT_MIN, INT_MAX)); }

// The integer centre of the points (integer division, as the points are
// whole map units) and the shift that brings it to trunc(x), trunc(y).
template <class Points>
void ShiftToCentre(const Points& points, float x, float y, int64_t* dx, int64_t* dy) {
  int64_t sx = 0, sy = 0;
  for (const auto& p : points) {
    sx += p.x;
    sy += p.y;
  }
  const auto n = static_cast<int64_t>(points.size());
  *dx = int64_t{qor::TruncToInt(x)} - sx / n;
  *dy = int64_t{qor::TruncToInt(y)} - sy / n;
}

}  // namespace

// --- CAITerrainRegion -------------------------------------------------------

bool CAITerrainRegion::SetLastPoint(float x, float y) {
  if (m_editingSubObject) {
    CAITerrain* last = m_subObjects->GetAt(m_subObjects->GetSize() - 1);
    return last != nullptr && last->SetLastPoint(x, y);
  }
  if (m_points.empty()) return false;
  m_points.back() = {qor::Round(x), qor::Round(y)};
  m_bandsCurrent = false;
  return true;
}

bool CAITerrainRegion::AddPoint(float x, float y) {
  if (m_editingSubObject) {
    CAITerrain* last = m_subObjects->GetAt(m_subObjects->GetSize() - 1);
    return last != nullptr && last->AddPoint(x, y);
  }
  const CPoint p{qor::Round(x), qor::Round(y)};
  GrowPoints(m_points.empty() ? 2 : 1);
  m_points[m_points.size() - 2] = p;
  m_points.back() = p;
  return true;
}

bool CAITerrainRegion::RemoveLastPoint() {
  if (m_editingSubObject) {
    CAITerrain* last = m_subObjects->GetAt(m_subObjects->GetSize() - 1);
    if (last == nullptr) return false;
    if (last->RemoveLastPoint()) {
      m_editingSubObject = false;
      return true;
    }
    // A sub-object that cannot be completed is given up.
    m_subObjects->RemoveLast();
    return false;
  }
  if (m_finished) return true;
  if (m_points.size() < 4) return false;
  m_points.pop_back();
  BuildRegion(nullptr);
  m_finished = true;
  return true;
}

void CAITerrainRegion::GrowPoints(int n) {
  if (n > 0) m_points.resize(m_points.size() + static_cast<size_t>(n));
  m_bandsCurrent = false;
}

void CAITerrainRegion::MoveCentreTo(float x, float y) {
  if (m_points.empty()) return;
  int64_t dx = 0, dy = 0;
  ShiftToCentre(m_points, x, y, &dx, &dy);
  for (CPoint& p : m_points) p = {Shifted(p.x, dx), Shifted(p.y, dy)};
  // Only the routes inside go along; other objects inside stay where they are.
  for (int i = 0; i < m_subObjects->GetSize(); ++i) {
    CAITerrain* sub = m_subObjects->GetAt(i);
    if (sub != nullptr && sub->GetTypeId() == kRoute) static_cast<CAITerrainRoute*>(sub)->Offset(dx, dy);
  }
  // The hit test and the point test follow the region to its new place.
  BuildRegion(nullptr);
}

// --- CAITerrainRoute --------------------------------------------------------

bool CAITerrainRoute::SetLastPoint(float x, float y) {
  if (m_points.empty()) return false;
  AIRoutePoint& p = m_points.back();
  p.x = qor::Round(x);
  p.y = qor::Round(y);
  p.value = m_currentValue;
  return true;
}

bool CAITerrainRoute::AddPoint(float x, float y) {
  GrowPoints(m_points.empty() ? 2 : 1);
  for (size_t i = m_points.size() - 2; i < m_points.size(); ++i) {
    m_points[i].x = qor::Round(x);
    m_points[i].y = qor::Round(y);
    m_points[i].value = m_currentValue;
  }
  return true;
}

bool CAITerrainRoute::RemoveLastPoint() {
  if (m_points.size() < 3) return false;
  m_points.pop_back();
  Recompute();
  return true;
}

void CAITerrainRoute::GrowPoints(int n) {
  if (n > 0) m_points.resize(m_points.size() + static_cast<size_t>(n));
}

void CAITerrainRoute::Offset(int64_t dx, int64_t dy) {
  for (AIRoutePoint& p : m_points) {
    p.x = Shifted(p.x, dx);
    p.y = Shifted(p.y, dy);
  }
}

void CAITerrainRoute::MoveCentreTo(float x, float y) {
  if (m_points.empty()) return;
  int64_t dx = 0, dy = 0;
  ShiftToCentre(m_points, x, y, &dx, &dy);
  Offset(dx, dy);
}

// --- CAITerrainSBF ----------------------------------------------------------

bool CAITerrainSBF::SetLastPoint(float x, float y) {
  if (m_x.empty() || m_y.empty() || m_angle.empty() || m_bos.empty()) return false;
  m_x.back() = x;
  m_y.back() = y;
  m_angle.back() = m_currentAngle;
  m_bos.back() = m_currentBos;
  return true;
}

bool CAITerrainSBF::AddPoint(float x, float y) {
  GrowPoints(m_x.empty() ? 2 : 1);
  for (size_t i = m_x.size() - 2; i < m_x.size(); ++i) {
    m_x[i] = x;
    m_y[i] = y;
    m_angle[i] = m_currentAngle;
    m_bos[i] = m_currentBos;
  }
  return true;
}

bool CAITerrainSBF::RemoveLastPoint() {
  if (!m_x.empty()) {
    m_x.pop_back();
    m_y.pop_back();
    m_angle.pop_back();
    m_bos.pop_back();
  }
  Recompute();
  return true;
}

void CAITerrainSBF::GrowPoints(int n) {
  if (n <= 0) return;
  const size_t size = m_x.size() + static_cast<size_t>(n);
  m_x.resize(size);
  m_y.resize(size);
  m_angle.resize(size);
  m_bos.resize(size);
}

void CAITerrainSBF::MoveCentreTo(float x, float y) {
  if (m_x.empty()) return;
  float sx = 0, sy = 0;
  for (size_t i = 0; i < m_x.size(); ++i) {
    sx += m_x[i];
    sy += m_y[i];
  }
  const float n = static_cast<float>(m_x.size());
  const float dx = x - sx / n, dy = y - sy / n;
  for (size_t i = 0; i < m_x.size(); ++i) {
    m_x[i] += dx;
    m_y[i] += dy;
  }
  // The centre, bounds and facing the selections use follow the move.
  Recompute();
}
