/*
 * Stores breach lanes and answers which lane holds a point. A lane is tested as a rectangle about
 * the midpoint of its ends, and the array asks its lanes in turn until one claims the point.
 */
#include "model/battlefield/breach.h"

#include <cmath>

#include "common/geometry.h"

QOR_IMPLEMENT_SERIAL(CBreach, CObject, 1)
QOR_IMPLEMENT_SERIAL(CBreachArray, CObject, 1)

CBreach::CBreach(float x1, float y1, float x2, float y2, float width, float angle, int flag)
    : m_x1(x1), m_x2(x2), m_y1(y1), m_y2(y2), m_width(width), m_angle(angle), m_flag(flag) {}

void CBreach::Serialize(CArchive& ar) {
  // The stored order is x1, y1, x2, y2, unlike the members' order; changing it would misread
  // existing files.
  ar.Float(m_x1);
  ar.Float(m_y1);
  ar.Float(m_x2);
  ar.Float(m_y2);
  ar.Float(m_width);
  ar.Float(m_angle);
  if (ar.IsStoring()) {
    ar.WriteInt16(m_flag != 0 ? 1 : 0);
  } else {
    // Only a stored 1 sets the flag.
    m_flag = ar.ReadInt16() == 1 ? 1 : 0;
  }
}

bool CBreach::Contains(float x, float y) const {
  const float cx = (m_x1 + m_x2) / 2.0f;
  const float cy = (m_y1 + m_y2) / 2.0f;
  const float dx = x - cx;
  const float dy = y - cy;
  const float length = qor::Distance(m_x1, m_y1, m_x2, m_y2);
  // The length axis follows the angle, not the end points.
  const float phi = qor::MilsToRadians(m_angle);
  // Turns the offset into along-lane and across-lane parts. At angle 0 the lane runs along y: 10
  // long and 4 wide, it holds offset (1, 4) but not (3, 0).
  const float s = std::sin(phi);
  const float c = std::cos(phi);
  return std::fabs(dx * s + dy * c) <= length / 2.0f && std::fabs(dx * c - dy * s) <= m_width / 2.0f;
}

int CBreachArray::FindBreachAt(float x, float y) const {
  // Later lanes win.
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CBreach* lane = GetAt(i);
    if (lane != nullptr && lane->Contains(x, y)) return i;
  }
  return qor::kNotSet;
}
