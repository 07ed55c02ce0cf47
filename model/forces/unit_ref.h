#pragma once

#include "common/small_object_pool.h"

// One unit of any side as an observer knows it: who it is, what it is, where
// it was seen and whether it was identified. Held in memory only. Every
// detection pass makes and drops hundreds of thousands: their blocks come
// from the small-object pool.
class CUnitRef : public qor::FromSmallObjectPool {
 public:
  CUnitRef() = default;
  CUnitRef(int unitIndex, int arrayIndex, int side)
      : m_unitIndex(unitIndex), m_arrayIndex(arrayIndex), m_side(side) {}
  CUnitRef(const CUnitRef&) = default;
  CUnitRef& operator=(const CUnitRef&) = default;

  // Whether this entry names the unit `other` names. Friendly units are
  // addressed by unit index alone, and a negative unit-array index on
  // either side matches any.
  bool NamesSameUnit(const CUnitRef& other) const {
    if (m_unitIndex != other.m_unitIndex || m_side != other.m_side) return false;
    return m_arrayIndex == other.m_arrayIndex || m_arrayIndex < 0 || other.m_arrayIndex < 0 ||
           other.m_side == 0;
  }

  int m_unitIndex = -99;
  int m_arrayIndex = -99;
  int m_side = -99;
  int m_vehicleIndex = -99;
  int m_targetValue = 0;  // 0 while unidentified
  int m_threatValue = 0;
  float m_bearing = 0.0f;
  int m_range = 0;
  int m_unidentified = 0;
};
