#include "model/forces/unit_ref_array.h"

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
