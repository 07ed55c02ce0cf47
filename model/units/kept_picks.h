// The targets each observer of a list picked in its last detection turn
// against one target list, kept for the next turn: a pick is a function of
// the observer's place and reach and of each target's place, bound and
// record, so a turn whose inputs are all exactly as they were when it was
// picked takes the same pick again without a search.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CUnit;
class CUnitArray;

namespace qor::detect {

struct TargetLook;

class KeptPicks {
  struct Table;

 public:
  // What a pick reads of one target, bit for bit.
  struct TargetKey {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t least = 0;  // its least apparent distance per unit of distance
    uint32_t flags = 0;  // kPresent, kAvailable, kRecord
    bool operator==(const TargetKey&) const = default;
  };
  // What a pick reads of the observer, with the generation of the targets'
  // keys it was picked over (0: no pick kept).
  struct ObserverKey {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t reach = 0;
    uint32_t skipFar = 0;
    uint64_t generation = 0;
    bool operator==(const ObserverKey&) const = default;
  };

  // The picks of the observers against one target list, for one call.
  class Call {
   public:
    // The caller's thread, before the observer's pick: whether the pick
    // kept for it is the one it would make now. When not, it must be
    // picked and kept (Keep) before the next Begin.
    bool Kept(int observer, const CUnit& unit, float reach, bool skipFar);
    // Any thread, for the observer alone: its kept pick, into `pairs`.
    void Recall(int observer, std::vector<int>* pairs) const;
    // Any thread, for the observer alone: `pairs`, rising, is its pick.
    void Keep(int observer, const std::vector<int>& pairs) const;

   private:
    friend class KeptPicks;
    explicit Call(Table* table) : m_table(table) {}
    Table* m_table;
  };

  KeptPicks();
  ~KeptPicks();
  KeptPicks(const KeptPicks&) = delete;
  KeptPicks& operator=(const KeptPicks&) = delete;

  // Takes the targets as `looks` (null unit: no target) show them; called
  // again whenever they may have changed. A table whose list sizes changed
  // keeps nothing.
  Call Begin(const CUnitArray& targets, int targetArrayIndex, int observers,
             const std::vector<TargetLook>& looks);

  static constexpr uint32_t kPresent = 1;
  static constexpr uint32_t kAvailable = 2;
  static constexpr uint32_t kRecord = 4;

 private:
  std::vector<std::unique_ptr<Table>> m_tables;
  std::vector<TargetKey> m_scratch;
};

}  // namespace qor::detect
