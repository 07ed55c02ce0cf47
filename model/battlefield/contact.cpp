/*
 * Stores contact points and answers two questions about a set of them: their mean position and
 * whether one lies within a range.
 */
#include "model/battlefield/contact.h"

#include "common/geometry.h"

QOR_IMPLEMENT_SERIAL(CContact, CObject, 1)
QOR_IMPLEMENT_SERIAL(CContactArray, CObject, 1)

void CContact::Serialize(CArchive& ar) {
  ar.Float(m_x);
  ar.Float(m_y);
}

void CContactArray::GetCentroid(float* x, float* y) const {
  float sx = 0.0f;
  float sy = 0.0f;
  int n = 0;
  for (const auto& c : *this) {
    // Null entries are left out of the count too, so they don't pull the mean towards zero.
    if (c == nullptr) continue;
    sx += c->m_x;
    sy += c->m_y;
    ++n;
  }
  if (n == 0) {
    *x = *y = qor::kNotSetF;
    return;
  }
  *x = sx / float(n);
  *y = sy / float(n);
}

bool CContactArray::AnyWithin(float x, float y, float range) const {
  for (const auto& c : *this) {
    if (c != nullptr && qor::Distance(c->m_x, c->m_y, x, y) <= range) return true;
  }
  return false;
}
