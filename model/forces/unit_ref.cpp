/*
 * Decides whether two entries name one unit; on side 0 the unit-array index is ignored.
 */
#include "model/forces/unit_ref.h"

bool CUnitRef::NamesSameUnit(const CUnitRef& other) const {
  if (m_unitIndex != other.m_unitIndex || m_side != other.m_side) return false;
  return m_arrayIndex == other.m_arrayIndex || m_arrayIndex < 0 || other.m_arrayIndex < 0 ||
         other.m_side == 0;
}
