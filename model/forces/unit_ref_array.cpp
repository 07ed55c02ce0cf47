#include "model/forces/unit_ref_array.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/unit_ref_index.h"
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

namespace {

// A second sighting of a listed unit only sharpens what is known; true when
// it lowered the range.
bool Sharpen(CUnitRef* entry, const CUnitRef& ref) {
  bool lowered = false;
  if (static_cast<float>(entry->m_range) > static_cast<float>(ref.m_range)) {
    entry->m_range = ref.m_range;
    lowered = true;
  }
  if (entry->m_unidentified && !ref.m_unidentified) entry->m_unidentified = 0;
  return lowered;
}

// Whether a newcomer goes before this entry: the entry is worth less, or as
// much and no nearer (equal keys put the newest first).
bool GoesBefore(const CUnitRef& ref, const CUnitRef& entry) {
  return (entry.m_targetValue == ref.m_targetValue &&
          static_cast<float>(entry.m_range) >= static_cast<float>(ref.m_range)) ||
         entry.m_targetValue < ref.m_targetValue;
}

// The index a newcomer is inserted at; -1 to append.
int PlaceByWalk(const CUnitRefArray& list, const CUnitRef& ref) {
  for (int i = 0; i < list.GetSize(); ++i) {
    const CUnitRef* entry = list.GetAt(i);
    if (entry && GoesBefore(ref, *entry)) return i;
  }
  return -1;
}

thread_local std::vector<qor::IndexedRefInserts::State*> t_indexed;

}  // namespace

struct qor::IndexedRefInserts::State {
  // The listed units by unit index and side, in a table of open addressing
  // (a pass fills thousands of entries; one allocation for all of them).
  struct Slot {
    uint64_t key = 0;
    CUnitRef* entry = nullptr;  // the only entry of the key
    bool used = false;
    bool shared = false;  // several entries have the key
    bool wild = false;    // one of them names a plan of any number
  };
  // The same units by plan as well: a unit index is used again in every
  // plan of a side, so a side's list names it several times.
  struct PlanSlot {
    uint64_t key = 0;
    int32_t plan = 0;
    bool used = false;
    bool shared = false;  // several entries have the key and plan
    CUnitRef* entry = nullptr;
  };

  explicit State(CUnitRefArray* l) : list(l) {}

  static uint64_t Key(const CUnitRef& ref) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(ref.m_unitIndex)) << 32) |
           static_cast<uint32_t>(ref.m_side);
  }

  // Every bit of the unit index, side and plan reaches the low bits the
  // table takes (a multiply alone leaves them to the side's bits).
  static size_t Hash(uint64_t key, int32_t plan) {
    uint64_t h = key ^ (static_cast<uint64_t>(static_cast<uint32_t>(plan)) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }

  Slot& Find(uint64_t key) {
    const size_t mask = slots.size() - 1;
    for (size_t at = Hash(key, 0) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots[at];
      if (!slot.used || slot.key == key) return slot;
    }
  }

  PlanSlot& FindPlan(uint64_t key, int32_t plan) {
    const size_t mask = plans.size() - 1;
    for (size_t at = Hash(key, plan) & mask;; at = (at + 1) & mask) {
      PlanSlot& slot = plans[at];
      if (!slot.used || (slot.key == key && slot.plan == plan)) return slot;
    }
  }

  void Note(CUnitRef* entry) {
    const uint64_t key = Key(*entry);
    Slot& slot = Find(key);
    if (slot.used) {
      slot.shared = true;
    } else {
      slot.used = true;
      slot.key = key;
      slot.entry = entry;
    }
    ++noted;
    if (entry->m_arrayIndex < 0) slot.wild = true;
    PlanSlot& plan = FindPlan(key, entry->m_arrayIndex);
    if (plan.used) {
      plan.shared = true;
    } else {
      plan.used = true;
      plan.key = key;
      plan.plan = entry->m_arrayIndex;
      plan.entry = entry;
    }
  }

  void Build() {
    built = true;
    size_t capacity = 16;
    while (capacity < 2 * static_cast<size_t>(list->GetSize()) + 16) capacity *= 2;
    slots.assign(capacity, Slot());
    plans.assign(capacity, PlanSlot());
    noted = 0;
    ordered = true;
    const CUnitRef* previous = nullptr;
    for (const auto& entry : list->Elements()) {
      if (!entry) {
        ordered = false;
        continue;
      }
      Note(entry.get());
      if (previous && (previous->m_targetValue < entry->m_targetValue ||
                       (previous->m_targetValue == entry->m_targetValue &&
                        static_cast<float>(previous->m_range) > static_cast<float>(entry->m_range))))
        ordered = false;
      previous = entry.get();
    }
  }

  // The first entry in the list naming the same unit; null when none.
  CUnitRef* Match(const CUnitRef& ref) {
    const uint64_t key = Key(ref);
    const Slot& slot = Find(key);
    if (!slot.used) return nullptr;
    if (!slot.shared) return slot.entry->NamesSameUnit(ref) ? slot.entry : nullptr;
    // Several entries name the unit's index on this side, mostly one per
    // plan: without a plan wildcard on either hand, only the entry of the
    // same plan can match.
    if (!slot.wild && ref.m_arrayIndex >= 0 && ref.m_side != 0) {
      const PlanSlot& plan = FindPlan(key, ref.m_arrayIndex);
      if (!plan.used) return nullptr;
      if (!plan.shared) return plan.entry;
    }
    // Otherwise the first in the list takes it.
    for (const auto& entry : list->Elements()) {
      if (entry && entry->NamesSameUnit(ref)) return entry.get();
    }
    return nullptr;
  }

  // The walk's place, found by halving a list in its order: past the more
  // valuable entries, then past the equally valuable nearer ones.
  int PlaceByHalving(const CUnitRef& ref) const {
    const auto& items = list->Elements();
    auto first = std::partition_point(items.begin(), items.end(), [&](const std::unique_ptr<CUnitRef>& e) {
      return e->m_targetValue > ref.m_targetValue;
    });
    auto at = std::partition_point(first, items.end(),
                                   [&](const std::unique_ptr<CUnitRef>& e) { return !GoesBefore(ref, *e); });
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
  }

  // After `entry`'s range was lowered from `was` in a list that was in
  // order: whether it still is. Only the entry's predecessor can now be
  // out of order with it.
  bool StillOrdered(const CUnitRef* entry, int was) const {
    const auto& items = list->Elements();
    const int value = entry->m_targetValue;
    const auto old = static_cast<float>(was);
    auto at = std::partition_point(items.begin(), items.end(), [&](const std::unique_ptr<CUnitRef>& e) {
      return e->m_targetValue > value || (e->m_targetValue == value && static_cast<float>(e->m_range) < old);
    });
    for (; at != items.end() && at->get() != entry; ++at) {
      if ((*at)->m_targetValue != value || static_cast<float>((*at)->m_range) != old) return false;
    }
    if (at == items.end()) return false;
    if (at == items.begin()) return true;
    const CUnitRef& previous = **(at - 1);
    return !(previous.m_targetValue == value &&
             static_cast<float>(previous.m_range) > static_cast<float>(entry->m_range));
  }

  int Insert(const CUnitRef& ref) {
    // Many lists indexed for a turn take nothing in it.
    if (!built) Build();
    if (CUnitRef* match = Match(ref)) {
      const int was = match->m_range;
      if (Sharpen(match, ref) && ordered) ordered = StillOrdered(match, was);
      return 0;
    }
    const int place = ordered ? PlaceByHalving(ref) : PlaceByWalk(*list, ref);
    auto copy = std::make_unique<CUnitRef>(ref);
    CUnitRef* added = copy.get();
    if (place >= 0) {
      // The entries from the place on move up one, each swapped with the
      // one carried: no entry is deleted on the way, so no check for one.
      for (auto& entry : std::span(list->Elements()).subspan(static_cast<size_t>(place))) entry.swap(copy);
    }
    list->Add(std::move(copy));
    if (2 * (noted + 1) > slots.size()) {
      Build();
    } else {
      Note(added);
    }
    return 1;
  }

  CUnitRefArray* list;
  std::vector<Slot> slots;
  std::vector<PlanSlot> plans;
  size_t noted = 0;     // entries in the tables; each table holds no more keys
  bool ordered = true;  // by value, then range, with no empty slot
  bool built = false;   // the tables are worked out at the first insertion
};

qor::IndexedRefInserts::IndexedRefInserts(CUnitRefArray* list) {
  if (!list) return;
  m_state = std::make_unique<State>(list);
  t_indexed.push_back(m_state.get());
}

qor::IndexedRefInserts::~IndexedRefInserts() {
  if (m_state) std::erase(t_indexed, m_state.get());
}

void qor::IndexedRefInserts::Rebuild() {
  if (m_state) m_state->built = false;
}

int CUnitRefArray::InsertByRange(const CUnitRef& ref) {
  for (qor::IndexedRefInserts::State* indexed : t_indexed) {
    if (indexed->list == this) return indexed->Insert(ref);
  }
  int place = -1;
  for (int i = 0; i < GetSize(); ++i) {
    CUnitRef* entry = GetAt(i);
    if (!entry) continue;
    if (entry->NamesSameUnit(ref)) {
      Sharpen(entry, ref);
      return 0;
    }
    if (place < 0 && GoesBefore(ref, *entry)) place = i;
  }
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
