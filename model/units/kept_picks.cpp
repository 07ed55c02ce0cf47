/*
 * Remembers which targets each observer picked, so an unchanged question can be answered from
 * stored bits instead of a new search. Begin finds the table for a target list and compares a
 * fresh key per target with the stored ones; a difference moves the generation. Kept then tests
 * one observer's key, which includes that generation. On true the caller can use Recall; on false
 * it must pick again and hand the result to Keep.
 */
#include "model/units/kept_picks.h"

#include <algorithm>
#include <bit>

#include "model/units/detection_looks.h"
#include "model/units/sight_memo.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace qor::detect {

struct KeptPicks::Table {
  const CUnitArray* targets = nullptr;
  int targetArrayIndex = 0;
  int observers = -1;
  int count = -1;
  std::vector<TargetKey> targetKeys;
  // Moves whenever any target's key does: a pick over other keys is not
  // given again.
  uint64_t generation = 0;
  std::vector<ObserverKey> observerKeys;
  size_t words = 0;            // per observer
  std::vector<uint64_t> bits;  // per observer, the targets picked
};

KeptPicks::KeptPicks() = default;
KeptPicks::~KeptPicks() = default;

KeptPicks::Call KeptPicks::Begin(const CUnitArray& targetList, int targetArrayIndex, int observers,
                                 const std::vector<TargetLook>& looks) {
  Table* table = qor::TableOfTargets(m_tables, &targetList, targetArrayIndex);
  const int count = static_cast<int>(looks.size());
  if (table->observers != observers || table->count != count) {
    table->observers = observers;
    table->count = count;
    table->targetKeys.assign(static_cast<size_t>(count), TargetKey{});
    table->observerKeys.assign(static_cast<size_t>(observers), ObserverKey{});
    // Rounds up to whole 64-bit words: 65 targets give (65 + 63) / 64 = 2.
    table->words = (static_cast<size_t>(count) + 63) / 64;
    table->bits.assign(table->words * static_cast<size_t>(observers), 0);
    ++table->generation;
  }
  m_scratch.resize(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    const CUnit* unit = targetList.GetAt(j);
    TargetKey& key = m_scratch[static_cast<size_t>(j)];
    key = {};
    // An empty slot keeps the default key, so a unit appearing or leaving there changes the
    // comparison.
    if (!unit) continue;
    const TargetLook& look = looks[static_cast<size_t>(j)];
    // Floats are compared by their bits, so the match is exact, with no tolerance.
    key.x = std::bit_cast<uint32_t>(unit->m_x);
    key.y = std::bit_cast<uint32_t>(unit->m_y);
    key.least = std::bit_cast<uint32_t>(LeastApparentPerDistance(look));
    key.flags = kPresent | (unit->IsUnavailable(0) ? 0u : kAvailable) | (look.vehicle ? kRecord : 0u);
  }
  if (m_scratch != table->targetKeys) {
    // The swap leaves the old keys in m_scratch, whose storage the next Begin reuses.
    table->targetKeys.swap(m_scratch);
    ++table->generation;
  }
  return Call(table);
}

bool KeptPicks::Call::Kept(int observer, const CUnit& unit, float reach, bool skipFar) {
  const ObserverKey key{std::bit_cast<uint32_t>(unit.m_x), std::bit_cast<uint32_t>(unit.m_y),
                        std::bit_cast<uint32_t>(reach), skipFar ? 1u : 0u, m_table->generation};
  ObserverKey& kept = m_table->observerKeys[static_cast<size_t>(observer)];
  if (kept == key) return true;
  // The new key is stored before the new pick exists; without a following Keep, the next identical
  // call returns true over old bits.
  kept = key;
  return false;
}

void KeptPicks::Call::Recall(int observer, std::vector<int>* pairs) const {
  pairs->clear();
  const uint64_t* row = m_table->bits.data() + m_table->words * static_cast<size_t>(observer);
  for (size_t w = 0; w < m_table->words; ++w) {
    // Clears the lowest set bit each turn, so indices come out ascending whatever order Keep
    // received: 0b1010 gives 1, then 3.
    for (uint64_t bits = row[w]; bits != 0; bits &= bits - 1)
      pairs->push_back(static_cast<int>(w * 64) + std::countr_zero(bits));
  }
}

void KeptPicks::Call::Keep(int observer, const std::vector<int>& pairs) const {
  uint64_t* row = m_table->bits.data() + m_table->words * static_cast<size_t>(observer);
  std::fill(row, row + m_table->words, 0);
  // Target 70 sets bit 6 of word 1; a repeated index has no further effect.
  for (int j : pairs) row[static_cast<size_t>(j) / 64] |= uint64_t{1} << (j % 64);
}

}  // namespace qor::detect
