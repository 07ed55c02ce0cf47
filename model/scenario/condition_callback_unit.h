#pragma once

#include "common/archive.h"
#include "common/object.h"

// One unit a call-back condition waits for, with whether it has reported
// the awaited event.
class CConditionCallBackUnit : public CObject {
  QOR_DECLARE_SERIAL(CConditionCallBackUnit)

 public:
  CConditionCallBackUnit() = default;
  CConditionCallBackUnit(int unitIndex, int unitArrayIndex, int side)
      : m_unitIndex(unitIndex), m_unitArrayIndex(unitArrayIndex), m_side(side) {}
  ~CConditionCallBackUnit() override;

  // Four 16-bit values: unit index, unit-array index, side, reported.
  void Serialize(CArchive& ar) override;

  int m_unitIndex = -99;
  int m_unitArrayIndex = -99;  // ignored for the friendly side
  int m_side = -99;
  int m_reported = 0;
};
