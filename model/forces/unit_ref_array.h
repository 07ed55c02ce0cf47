#pragma once

#include <memory>
#include <span>

#include "common/archive.h"
#include "model/forces/unit_ref.h"

class CQorDatabase;

namespace qor {
class UnitsComponent;
}

// A contact list: owned unit references, the most valuable targets first and,
// among equal values, the nearest first. Never stored. Every unit holds
// one: their blocks come from the small-object pool.
class CUnitRefArray : public qor::ObArray<CUnitRef>, public qor::FromSmallObjectPool {
 public:
  CUnitRefArray() = default;
  CUnitRefArray(const CUnitRefArray& other);
  CUnitRefArray& operator=(const CUnitRefArray&) = delete;

  // Empties the list, keeping its entries' storage for the entries it takes
  // next: a detection pass empties every unit's list and fills it again to
  // about its size.
  void ClearForRefill();
  // A new entry for the list, a copy of `ref`, in storage it kept if any.
  std::unique_ptr<CUnitRef> NewEntry(const CUnitRef& ref);

  // Fills the list, which must be empty, with copies of `refs`, no two
  // naming the same unit: as InsertByRange of each in turn would.
  void FillInOrder(std::span<const CUnitRef> refs);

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

  // Appends to `out` copies of the identified entries whose unit is in play
  // and within `radius` of (x, y). 0 (nothing done) unless `go`, the units
  // and the output are given and x, y and the radius are not negative.
  int CollectWithinRadius(CUnitRefArray* out, float x, float y, int radius, qor::UnitsComponent* units,
                          bool go) const;
  // Appends copies of the identified entries whose unit is in play and
  // whose vehicle shares a bit with `mask` (any vehicle for a mask of 0 or
  // less). 0 unless the database, units, output and `go` are given.
  int CollectByVehicleFlags(CUnitRefArray* out, bool go, qor::UnitsComponent* units, int mask, int unused,
                            CQorDatabase* db) const;
  // The mean position of the entries' units inside the ellipse of the
  // rectangle (only unidentified entries with `unidentifiedOnly`; vehicles
  // filtered by `mask` as above): 1 with the mean, 0 when none counted (the
  // outputs then hold the sums and count).
  int GetCentroidInEllipse(int left, int top, int right, int bottom, CQorDatabase* db,
                           qor::UnitsComponent* units, int mask, bool unidentifiedOnly, float* x, float* y,
                           int* count) const;

 private:
  Items m_spare;  // entries given up by ClearForRefill, to be written again
};
