#include "model/forces/unit_ref_array.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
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

void CUnitRefArray::ClearForRefill() {
  Items& items = Elements();
  // The list's entries become the spares as they stand, those kept before
  // go after them: a pass empties every unit's list, and moving each entry
  // cost more than the few left over. The two vectors' storage passes back
  // and forth, each soon large enough for both. An empty slot among the
  // spares is passed over when an entry is taken.
  m_spare.swap(items);
  for (auto& item : items) {
    if (item) m_spare.push_back(std::move(item));
  }
  items.clear();
}

std::unique_ptr<CUnitRef> CUnitRefArray::NewEntry(const CUnitRef& ref) {
  while (!m_spare.empty() && !m_spare.back()) m_spare.pop_back();
  if (m_spare.empty()) return std::make_unique<CUnitRef>(ref);
  std::unique_ptr<CUnitRef> entry = std::move(m_spare.back());
  m_spare.pop_back();
  *entry = ref;
  return entry;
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

thread_local std::vector<qor::IndexedRefInserts::State*> t_indexed;

// One key that orders entries as a list in its order holds them: the most
// valuable first, then the nearest (ranges compared as floats).
uint64_t OrderKey(int value, float range) {
  const uint32_t v = ~(static_cast<uint32_t>(value) ^ 0x80000000u);  // the highest first
  const uint32_t bits = std::bit_cast<uint32_t>(range + 0.0f);       // no -0: it ties with 0
  const uint32_t r = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  return (static_cast<uint64_t>(v) << 32) | r;
}

// A newcomer's place in a sort of newcomers: by its key, the newest first
// among ties.
struct Waiting {
  uint64_t key;    // its value, then its range
  uint32_t newer;  // lower for a later newcomer
  uint32_t at;     // among the newcomers
};

void SortWaiting(std::vector<Waiting>& waiting) {
  std::sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
    return a.key != b.key ? a.key < b.key : a.newer < b.newer;
  });
}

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

  // A listed entry as the tables place it: its value never changes while
  // listed, its range only by a sharpening.
  struct Entry {
    int value = 0;
    float range = 0.0f;         // as the order compares it; kept up to date while `ordered`
    CUnitRef* entry = nullptr;  // null for an empty slot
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

  // With `found`, the entry's slot as Find gave it since the tables last
  // changed.
  void Note(CUnitRef* entry, Slot* found = nullptr) {
    const uint64_t key = Key(*entry);
    Slot& slot = found ? *found : Find(key);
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

  // The tables, for the listed entries and room for `more`, of at least
  // `least` slots (a power of two).
  void Index(size_t least = 16, size_t more = 0) {
    size_t capacity = least;
    while (capacity < 2 * (order.size() + pending.size() + more) + 16) capacity *= 2;
    slots.assign(capacity, Slot());
    plans.assign(capacity, PlanSlot());
    noted = 0;
    for (const Entry& e : order) {
      if (e.entry) Note(e.entry);
    }
    for (const Entry& e : pending) Note(e.entry);
  }

  // Takes the list as it stands.
  void Build() {
    built = true;
    dirty = false;
    order.clear();
    pending.clear();
    ordered = true;
    Entry previous;
    for (const auto& entry : list->Elements()) {
      if (!entry) {
        ordered = false;
        order.push_back({0, 0.0f, nullptr});
        continue;
      }
      const Entry e{entry->m_targetValue, static_cast<float>(entry->m_range), entry.get()};
      if (previous.entry &&
          (previous.value < e.value || (previous.value == e.value && previous.range > e.range)))
        ordered = false;
      order.push_back(e);
      previous = e;
    }
    // The lists a pass indexes in turn grow to about the same size and take
    // about as many newcomers: the tables start at half the last one's, and
    // with room for as many newcomers as the last list took, sparing most
    // regrowths.
    Index(std::max<size_t>(16, slots.size() / 2), added);
    added = 0;
  }

  // The first entry in the list naming the same unit; null when none, with
  // `free` set to the empty slot the unit's key would take.
  CUnitRef* Match(const CUnitRef& ref, Slot** free) {
    const uint64_t key = Key(ref);
    Slot& slot = Find(key);
    *free = nullptr;
    if (!slot.used) {
      *free = &slot;
      return nullptr;
    }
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
    Place();
    for (const Entry& e : order) {
      if (e.entry && e.entry->NamesSameUnit(ref)) return e.entry;
    }
    return nullptr;
  }

  // The walk's place: before the first entry the newcomer goes before.
  int PlaceByWalk(const CUnitRef& ref) const {
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i].entry && GoesBefore(ref, *order[i].entry)) return static_cast<int>(i);
    }
    return -1;
  }

  // The walk's place, found by halving a list in its order: past the more
  // valuable entries and the equally valuable nearer ones. The halving
  // picks its half without a branch: which half is a coin toss to the
  // processor.
  int PlaceByHalving(const CUnitRef& ref) const {
    if (order.empty()) return -1;
    const int value = ref.m_targetValue;
    const auto range = static_cast<float>(ref.m_range);
    auto past = [&](const Entry& e) {
      return static_cast<int>(e.value > value) |
             (static_cast<int>(e.value == value) & static_cast<int>(e.range < range));
    };
    const Entry* base = order.data();
    for (size_t n = order.size(); n > 1; n -= n / 2) base = past(base[n / 2]) != 0 ? base + n / 2 : base;
    const auto at = static_cast<size_t>(base - order.data()) + static_cast<size_t>(past(*base));
    return at == order.size() ? -1 : static_cast<int>(at);
  }

  // After `entry`'s range was lowered from `was` in a list that was in
  // order: whether it still is, its kept range brought up to date if so.
  // Only the entry's predecessor can now be out of order with it.
  bool StillOrdered(const CUnitRef* entry, int was) {
    const int value = entry->m_targetValue;
    const auto old = static_cast<float>(was);
    auto at = std::partition_point(order.begin(), order.end(), [&](const Entry& e) {
      return e.value > value || (e.value == value && e.range < old);
    });
    for (; at != order.end() && at->entry != entry; ++at) {
      if (at->value != value || at->range != old) return false;
    }
    if (at == order.end()) return false;
    const auto range = static_cast<float>(entry->m_range);
    if (at != order.begin()) {
      const Entry& previous = *(at - 1);
      if (previous.value == value && previous.range > range) return false;
    }
    at->range = range;
    return true;
  }

  int Insert(const CUnitRef& ref) {
    // Many lists indexed for a turn take nothing in it.
    if (!built) Build();
    Slot* free = nullptr;
    if (CUnitRef* match = Match(ref, &free)) {
      const int was = match->m_range;
      if (Sharpen(match, ref) && ordered) {
        // The waiting newcomers take their places as the list stood.
        Place();
        ordered = StillOrdered(match, was);
      }
      return 0;
    }
    ++added;
    auto copy = list->NewEntry(ref);
    CUnitRef* newcomer = copy.get();
    const Entry kept{ref.m_targetValue, static_cast<float>(ref.m_range), newcomer};
    if (later && ordered) {
      // Its place is worked out with the others' when the list is put in
      // order: the order the insertions one by one would give.
      pending.push_back(kept);
      dirty = true;
      list->Add(std::move(copy));
      NoteNewcomer(newcomer, free);
      return 1;
    }
    const int place = ordered ? PlaceByHalving(ref) : PlaceByWalk(ref);
    if (place >= 0) {
      order.insert(order.begin() + place, kept);
      if (later) {
        dirty = true;
      } else {
        // The entries from the place on move up one, each swapped with the
        // one carried: no entry is deleted on the way, so no check for one.
        for (auto& entry : std::span(list->Elements()).subspan(static_cast<size_t>(place))) entry.swap(copy);
      }
    } else {
      order.push_back(kept);
    }
    list->Add(std::move(copy));
    NoteNewcomer(newcomer, free);
    return 1;
  }

  // `free` is the slot Match found for it, null when the key is used.
  void NoteNewcomer(CUnitRef* newcomer, Slot* free) {
    if (2 * (noted + 1) > slots.size()) {
      Index();
    } else {
      Note(newcomer, free);
    }
  }

  // Whether entry `a` stays before `b` in a list in its order.
  static bool Before(const Entry& a, const Entry& b) {
    return a.value > b.value || (a.value == b.value && a.range < b.range);
  }

  // Puts the waiting newcomers of a list in its order into `order`. Each
  // would have gone before the first entry it does not stay behind: in the
  // list's order, a newcomer goes before the entries it ties with, the
  // newest before the older.
  void Place() {
    if (pending.empty()) return;
    // Sorted by one key that orders as Before does, the newest first
    // among ties.
    waiting.clear();
    for (size_t k = 0; k < pending.size(); ++k) {
      const Entry& e = pending[k];
      waiting.push_back({OrderKey(e.value, e.range), ~static_cast<uint32_t>(k), static_cast<uint32_t>(k)});
    }
    SortWaiting(waiting);
    merged.clear();
    merged.reserve(order.size() + pending.size());
    size_t i = 0;
    for (const Waiting& w : waiting) {
      const Entry& n = pending[w.at];
      while (i < order.size() && Before(order[i], n)) merged.push_back(order[i++]);
      merged.push_back(n);
    }
    merged.insert(merged.end(), order.begin() + static_cast<std::ptrdiff_t>(i), order.end());
    order.swap(merged);
    pending.clear();
  }

  // Puts the list's entries in their order.
  void Flush() {
    if (!dirty) return;
    Place();
    dirty = false;
    auto& items = list->Elements();
    assert(items.size() == order.size());
    // Every entry is held once in each: the list takes them back in order.
    for (auto& item : items) static_cast<void>(item.release());
    for (size_t i = 0; i < items.size(); ++i) items[i].reset(order[i].entry);
  }

  CUnitRefArray* list;
  std::vector<Slot> slots;
  std::vector<PlanSlot> plans;
  std::vector<Entry> order;  // the list's entries in its order, but for those waiting
  // Newcomers to a list in its order that puts them in order later, as they
  // came, waiting for their places in `order`.
  std::vector<Entry> pending;
  // Scratch for the placing: each waiting newcomer's place in the sort.
  std::vector<Waiting> waiting;
  std::vector<Entry> merged;
  size_t noted = 0;     // entries in the tables; each table holds no more keys
  size_t added = 0;     // newcomers to the list since it was indexed
  bool ordered = true;  // by value, then range, with no empty slot
  bool built = false;   // the tables are worked out at the first insertion
  bool later = false;   // newcomers are appended and put in order at Flush
  bool dirty = false;   // the list's entries are not yet in their order
};

qor::IndexedRefInserts::IndexedRefInserts(CUnitRefArray* list) { Index(list); }

qor::IndexedRefInserts::~IndexedRefInserts() { Index(nullptr); }

void qor::IndexedRefInserts::Index(CUnitRefArray* list, bool orderLater) {
  const bool listed = m_state && m_state->list;
  if (listed) m_state->Flush();
  if (listed && !list) std::erase(t_indexed, m_state.get());
  if (!list) {
    if (m_state) m_state->list = nullptr;
    return;
  }
  if (!m_state) m_state = std::make_unique<State>(nullptr);
  m_state->list = list;
  m_state->built = false;
  m_state->later = orderLater;
  if (!listed) t_indexed.push_back(m_state.get());
}

int qor::IndexedRefInserts::Insert(const CUnitRef& ref) {
  assert(m_state && m_state->list);
  return m_state->Insert(ref);
}

void qor::IndexedRefInserts::Flush() {
  if (m_state && m_state->list) m_state->Flush();
}

void qor::IndexedRefInserts::Rebuild() {
  if (!m_state) return;
  // Newcomers waiting for their place take it first: the tables are then
  // worked out again from the list as it stands.
  if (m_state->list) m_state->Flush();
  m_state->built = false;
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
    Add(NewEntry(ref));
  } else {
    InsertAt(place, NewEntry(ref));
  }
  return 1;
}

void CUnitRefArray::FillInOrder(std::span<const CUnitRef> refs) {
  assert(IsEmpty());
  // No two name the same unit: each would be a newcomer to the list.
  thread_local std::vector<Waiting> waiting;
  waiting.clear();
  for (size_t k = 0; k < refs.size(); ++k) {
    const CUnitRef& ref = refs[k];
    waiting.push_back({OrderKey(ref.m_targetValue, static_cast<float>(ref.m_range)),
                       ~static_cast<uint32_t>(k), static_cast<uint32_t>(k)});
  }
  SortWaiting(waiting);
  Elements().reserve(refs.size());
  for (const Waiting& w : waiting) Add(NewEntry(refs[w.at]));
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
