#include "model/forces/unit_ref_array.h"

#include <algorithm>

#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// The entry's unit when it is in play.
const CUnit* AvailableUnit(const CUnitRef& ref, qor::UnitsComponent& units) {
  const CUnit* unit = units.GetUnit(ref.m_unitIndex, ref.m_arrayIndex, ref.m_side);
  return unit && !unit->IsUnavailable(0) ? unit : nullptr;
}

bool VehicleMatches(const CVehicle* vehicle, int mask) {
  return mask <= 0 || (vehicle && (vehicle->m_bosFlags & mask) != 0);
}

}  // namespace

CUnitRefArray::CUnitRefArray(const CUnitRefArray& other) {
  for (const auto& ref : other) {
    if (ref) Add(std::make_unique<CUnitRef>(*ref));
  }
}

int CUnitRefArray::InsertByRange(const CUnitRef& ref) {
  const float range = static_cast<float>(ref.m_range);
  int place = -1;
  for (int i = 0; i < GetSize(); ++i) {
    CUnitRef* entry = GetAt(i);
    if (!entry) continue;
    if (entry->NamesSameUnit(ref)) {
      // A second sighting of a listed unit only sharpens what is known.
      if (static_cast<float>(entry->m_range) > range) entry->m_range = ref.m_range;
      if (entry->m_unidentified && !ref.m_unidentified) entry->m_unidentified = 0;
      return 0;
    }
    if (place < 0 &&
        ((entry->m_targetValue == ref.m_targetValue && static_cast<float>(entry->m_range) >= range) ||
         entry->m_targetValue < ref.m_targetValue)) {
      place = i;
    }
  }
  // Equal keys put the newest first.
  if (place < 0) {
    Add(std::make_unique<CUnitRef>(ref));
  } else {
    InsertAt(place, std::make_unique<CUnitRef>(ref));
  }
  return 1;
}

int CUnitRefArray::MergeFrom(const CUnitRefArray* other) {
  if (!other) return 0;
  int added = 0;
  for (const auto& ref : *other) {
    if (ref) added += InsertByRange(*ref);
  }
  return added;
}

CUnitRef* CUnitRefArray::Find(int unitIndex, int arrayIndex, int side) const {
  for (const auto& ref : *this) {
    if (ref && ref->m_unitIndex == unitIndex && ref->m_arrayIndex == arrayIndex && ref->m_side == side) {
      return ref.get();
    }
  }
  return nullptr;
}

int CUnitRefArray::FindFlag(int unitIndex, int arrayIndex, int side, int* unidentified) const {
  const CUnitRef* ref = Find(unitIndex, arrayIndex, side);
  if (!ref) return 0;
  if (unidentified) *unidentified = ref->m_unidentified;
  return 1;
}

int CUnitRefArray::CollectWithinRadius(CUnitRefArray* out, float x, float y, int radius,
                                       qor::UnitsComponent* units, bool go) const {
  if (!go || !units || !out || x < 0.0f || y < 0.0f || radius < 0) return 0;
  for (const auto& ref : *this) {
    if (!ref || ref->m_unidentified) continue;
    const CUnit* unit = AvailableUnit(*ref, *units);
    if (unit && qor::Distance(x, y, unit->m_x, unit->m_y) <= static_cast<float>(radius)) {
      out->Add(std::make_unique<CUnitRef>(*ref));
    }
  }
  return 1;
}

int CUnitRefArray::CollectByVehicleFlags(CUnitRefArray* out, bool go, qor::UnitsComponent* units, int mask,
                                         int unused, CQorDatabase* db) const {
  if (!db || !units || !out || !go) return 0;
  for (const auto& ref : *this) {
    if (!ref || ref->m_unidentified) continue;
    const CUnit* unit = AvailableUnit(*ref, *units);
    if (!unit) continue;
    const CVehicle* vehicle = db->GetVehicle(unit->m_vehicleIndex);
    if (vehicle && VehicleMatches(vehicle, mask)) out->Add(std::make_unique<CUnitRef>(*ref));
  }
  return 1;
}

int CUnitRefArray::GetCentroidInEllipse(int left, int top, int right, int bottom, CQorDatabase* db,
                                        qor::UnitsComponent* units, int mask, bool unidentifiedOnly, float* x,
                                        float* y, int* count) const {
  if (!db || !units) return 0;
  const CRect rect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                   std::max(top, bottom)};
  if (rect.right == rect.left || rect.bottom == rect.top) return 0;
  float sumX = 0.0f;
  float sumY = 0.0f;
  int n = 0;
  for (const auto& ref : *this) {
    if (!ref || (unidentifiedOnly && !ref->m_unidentified)) continue;
    if (!VehicleMatches(db->GetVehicle(ref->m_vehicleIndex), mask)) continue;
    const CUnit* unit = units->GetUnit(ref->m_unitIndex, ref->m_arrayIndex, ref->m_side);
    if (!unit || !qor::EllipseContains(rect, qor::Round(unit->m_x), qor::Round(unit->m_y))) continue;
    sumX += unit->m_x;
    sumY += unit->m_y;
    ++n;
  }
  if (x) *x = sumX;
  if (y) *y = sumY;
  if (count) *count = n;
  if (sumX > 0.0f && sumY > 0.0f && n > 0) {
    if (x) *x = sumX / static_cast<float>(n);
    if (y) *y = sumY / static_cast<float>(n);
    return 1;
  }
  return 0;
}
