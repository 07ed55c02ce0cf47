#pragma once

#include "common/archive.h"
#include "common/object.h"

// A point at which a friendly unit found an enemy obstacle.
class CContact : public CObject {
  QOR_DECLARE_SERIAL(CContact)
 public:
  CContact() = default;
  CContact(float x, float y) : m_x(x), m_y(y) {}

  void Serialize(CArchive& ar) override;

  float m_x = 0.0f;
  float m_y = 0.0f;
};

// The contacts of one enemy obstacle, stored inline by their owner.
class CContactArray : public CObject, public qor::ObArray<CContact> {
  QOR_DECLARE_SERIAL(CContactArray)
 public:
  CContactArray() = default;
  // One new contact per contact, at the same point.
  CContactArray(const CContactArray& other);
  CContactArray& operator=(const CContactArray&) = delete;

  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Whether some contact lies nearer than 40 map units (400 m).
  bool IsNearContact(float x, float y) const;
  // The mean of the contacts; -99.0 and -99.0 when there are none.
  virtual void GetCentroid(float* x, float* y) const;
  // True when some contact lies within `range` (inclusive) of the point.
  bool AnyWithin(float x, float y, float range) const;
};
