#pragma once

#include <memory>

#include "common/archive.h"
#include "model/forces/unit_ref.h"

// A contact list: owned unit references, the most valuable targets first and,
// among equal values, the nearest first. Never stored.
class CUnitRefArray : public qor::ObArray<CUnitRef> {
 public:
  CUnitRefArray() = default;
  CUnitRefArray(const CUnitRefArray& other);
  CUnitRefArray& operator=(const CUnitRefArray&) = delete;

  // Inserts a copy in order and returns 1; when the unit is already listed
  // merges the sighting into that entry instead (the lower range, and an
  // identification) and returns 0.
  int InsertByRange(const CUnitRef& ref);
  // Inserts copies of every entry of `other`; the number that were new.
  int MergeFrom(const CUnitRefArray* other);
  // The entry with exactly these three values; null when none.
  CUnitRef* Find(int unitIndex, int arrayIndex, int side) const;
  // 1 with that entry's unidentified flag written out; 0 when none.
  int FindFlag(int unitIndex, int arrayIndex, int side, int* unidentified) const;
};
