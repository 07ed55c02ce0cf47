// What the lines of sight of the last detection pass answered, pair by
// pair, kept for the next pass: a line whose ends and ground are exactly as
// they were is not walked again.
//
// The answer of a line of sight is a function of the call's inputs (the
// two ends: place, height, mover class, altitude, whether the target halts
// at a stop node) and of the ground it walks: the elevation map and its
// terrain areas (the area list, each area's outline and type). Each end is
// kept bit for bit with a version that changes whenever any of its inputs
// does; the ground is kept as the elevation map and terrain it walks, the
// area list's stamp and the areas' geometry epoch. A kept answer is given
// only when both versions and the ground are those it was walked with, so
// it is the answer the walk would give. Smoke, light and weather are not
// read by the walk; detection takes them afresh each pass.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

class CElevationMap;
class CTerrainArray;
class CUnitArray;

namespace qor {

// One end of a line of sight, exactly as the call takes it.
struct SightEnd {
  uint32_t x = 0;  // float bits
  uint32_t y = 0;
  uint32_t height = 0;  // float bits
  int32_t moverClass = 0;
  int32_t altitude = 0;  // -99 unless an aircraft above the ground
  uint32_t flags = 0;    // kAircraftEnd, kHaltedEnd

  static constexpr uint32_t kAircraftEnd = 1;
  static constexpr uint32_t kHaltedEnd = 2;

  static SightEnd Of(float x, float y, float height, int moverClass, int altitude, bool aircraft,
                     bool halted) {
    return {std::bit_cast<uint32_t>(x),
            std::bit_cast<uint32_t>(y),
            std::bit_cast<uint32_t>(height),
            moverClass,
            altitude,
            (aircraft ? kAircraftEnd : 0u) | (halted ? kHaltedEnd : 0u)};
  }
  // Bit for bit, a few words at a time: a pass compares both ends of every
  // pair.
  bool operator==(const SightEnd& other) const { return std::memcmp(this, &other, sizeof(SightEnd)) == 0; }
};
static_assert(sizeof(SightEnd) == 24 && std::has_unique_object_representations_v<SightEnd>);

// The outputs of one line of sight. A line that stopped below its
// caller's bar is not clear, and its visibility is only a bound: the whole
// line would leave no more.
struct SightAnswer {
  float bearing = 0.0f;
  float range = 0.0f;
  float visibility = 0.0f;
  int clear = 0;
  // The sample whose ground blocked the line, 0 when none did: a hint for
  // the same pair's next line, which the units' moves seldom clear.
  int blocker = 0;
  bool belowBar = false;
};

// The ground a line of sight walks, as far as it can change: the elevation
// map (its size and the stamp of its posts), its terrain areas (the list's stamp, the outlines' epoch) and
// what the walk reads of the terrain types and of each area's type (kept as a generation that moves whenever
// any of it changed in place).
struct SightGround {
  const void* elevation = nullptr;
  int width = 0;
  int height = 0;
  uint64_t posts = 0;
  const void* terrain = nullptr;
  uint64_t areaStamp = 0;
  uint64_t geometryEpoch = 0;
  uint64_t readings = 0;
  bool operator==(const SightGround&) const = default;
};

// What a line of sight and a structure look-up read of the terrain types
// (height, sight factor, structure rules) and of each area (its type),
// copied word for word.
class TerrainReadings {
 public:
  // A number that changes whenever anything read changed since the last
  // call; the first call gives 1.
  uint64_t Generation(const CTerrainArray* terrain);

 private:
  std::vector<uint32_t> m_words;
  std::vector<uint32_t> m_scratch;
  uint64_t m_generation = 0;
};

// The kept answers of one observer list looking at the lists of the other
// sides; owned by the observer list. Each observer keeps, per target list,
// the answers of the pairs it walked in its last turn, in target order: at
// most one answer per pair walked in the last pass (28 bytes each).
class SightMemo {
 public:
  // One kept answer.
  struct Entry {
    uint32_t target;  // index in the target list; the top bit holds `clear`, the next whether the
                      // walk stopped below its bar (the visibility then a bound)
    uint32_t observerVersion;
    uint32_t targetVersion;
    float bearing;
    float range;
    float visibility;
    int32_t blocker;  // SightAnswer::blocker
  };

  // The answers kept for one target list.
  struct Table {
    const CUnitArray* targets = nullptr;
    int targetArrayIndex = 0;
    int observers = 0;
    int targetCount = 0;
    // Each end as last asked, with its version (0: none yet).
    std::vector<SightEnd> observerEnds;
    std::vector<uint32_t> observerVersions;
    std::vector<SightEnd> targetEnds;
    std::vector<uint32_t> targetVersions;
    std::vector<std::vector<Entry>> rows;  // per observer, by rising target index
    std::vector<Entry> next;               // the row of the turn under way
    uint32_t nextVersion = 1;
  };

  // The answers of one observer's turn against one target list; the row
  // walked in it replaces the observer's row when the turn ends. Targets
  // are asked in rising index order. While its answers are those of the
  // kept row, entry for entry from the first, none is copied: a turn whose
  // lines all stand leaves the kept row in place.
  class Turn {
   public:
    // Observer `observer` of a list of `observers` looks at the list
    // `targets` (at index `targetArrayIndex` of its side) of `targetCount`
    // units. The memo's table of that list is dropped first when either
    // list's size changed since its last turn. One turn at a time.
    Turn(SightMemo& memo, const CUnitArray* targets, int targetArrayIndex, int observers, int targetCount,
         int observer);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    // The kept answer of the pair, true when its ends and the ground last
    // surveyed are exactly as they were when it was walked. Failing that,
    // `blocker` (when given) takes the blocker kept for the pair whatever
    // its ends were, 0 when none: only a hint, see SightHint.
    bool Recall(const SightEnd& observer, int target, const SightEnd& targetEnd, SightAnswer* answer,
                int* blocker = nullptr);
    // Keeps a walked answer with the ends the last Recall was given; for a
    // pair just recalled, the answer replaces the one recalled.
    void Keep(int target, const SightAnswer& answer);

   private:
    Table* m_table;
    int m_observer;
    size_t m_cursor = 0;  // into the observer's row of its last turn
    uint32_t m_observerVersion = 0;
    uint32_t m_targetVersion = 0;
    int m_lastKept = -1;
    // Until an answer differs from the kept row's: the kept row's first
    // entries the new row equals; after that the new row is the table's
    // `next`.
    size_t m_same = 0;
    bool m_copied = false;
  };

  // The memo as a call on several threads uses it, no event running
  // between its turns: every end is given its version before the turns
  // are walked (a new one when the end differs from the one kept, as when
  // ends are asked one by one), so that any thread may recall and keep a
  // turn's answers exactly; each turn's new row is handed back on the
  // caller's thread. The turns ask with the ends given here; a line asked
  // with other ends (a radar's) is walked without the memo.
  class Stage {
   public:
    // A turn's new row as a thread builds it. While its answers are those
    // of the observer's kept row, entry for entry from the first, none is
    // copied: a turn whose lines all stand leaves the kept row in place
    // (with every unit standing, that is every turn of a stage).
    class Row {
     public:
      void Clear() {
        m_entries.clear();
        m_same = 0;
        m_copied = false;
      }

     private:
      friend class Stage;
      std::vector<Entry> m_entries;  // once copied: the whole new row
      size_t m_same = 0;             // until then: the kept row's first entries it equals
      bool m_copied = false;
    };

    // As Turn: the table is dropped first when either list's size changed.
    Stage(SightMemo& memo, const CUnitArray* targets, int targetArrayIndex, int observers, int targetCount);
    // The caller's thread, before any turn is walked: the end the target's
    // lines take in this call.
    void Target(int target, const SightEnd& end) {
      Give(m_table->targetEnds, m_table->targetVersions, target, end);
    }
    // The caller's thread, before the observer's turn is walked.
    void Observer(int observer, const SightEnd& end) {
      Give(m_table->observerEnds, m_table->observerVersions, observer, end);
    }
    // Any thread, during the observer's turn, the targets asked in rising
    // order: as Turn::Recall for the ends given. `cursor` (0 at the turn's
    // start) runs through the observer's last row.
    bool Recall(int observer, int target, size_t* cursor, SightAnswer* answer, int* blocker) const;
    // Any thread, during the observer's turn: the pair's answer kept in
    // `row`, the observer's new row, which takes rising targets.
    void Keep(int observer, int target, const SightAnswer& answer, Row* row) const;
    // As Keep for the answer Recall just gave, unchanged, where it left
    // `cursor`: that answer is the kept entry itself, bit for bit, so it is
    // neither built again nor compared.
    void KeepRecalled(int observer, size_t cursor, Row* row) const {
      if (!row->m_copied && row->m_same == cursor) {
        ++row->m_same;
        return;
      }
      const std::vector<Entry>& kept = m_table->rows[static_cast<size_t>(observer)];
      Append(kept, &row->m_entries, &row->m_same, &row->m_copied, kept[cursor]);
    }
    // The caller's thread, once the turn's lines are walked and before the
    // next call: `row` becomes the observer's row; `row` takes the storage
    // of the one it replaces.
    void Finish(int observer, Row* row);
    // Any thread, once the observer's new row is kept: gives back the room
    // a kept row may not hold, so that Finish need not.
    static void Fit(Row* row) {
      if (row->m_copied) Fit(&row->m_entries);
    }
    static void Fit(std::vector<Entry>* row) {
      if (row->capacity() - row->size() > row->size() / 4 + kSlackEntries) row->shrink_to_fit();
    }

   private:
    void Give(std::vector<SightEnd>& ends, std::vector<uint32_t>& versions, int slot, const SightEnd& end) {
      const auto k = static_cast<size_t>(slot);
      if (versions[k] == 0 || !(ends[k] == end)) {
        ends[k] = end;
        versions[k] = m_table->nextVersion++;
      }
    }
    Table* m_table;
  };

  SightMemo() = default;
  SightMemo(const SightMemo&) = delete;
  SightMemo& operator=(const SightMemo&) = delete;

  // Takes the ground as it stands now; answers kept on other ground are
  // not given again. Called before the turns of a pass, and again whenever
  // anything may have run between turns.
  void Survey(const CElevationMap& ground);
  // Drops every kept answer.
  void Clear() { m_tables.clear(); }
  // Bytes held now (answers, rows and ends), and answers held now.
  size_t Bytes() const;
  size_t Answers() const;

 private:
  Table* TableFor(const CUnitArray* targets, int targetArrayIndex, int observers, int targetCount);
  // Gives every end a new version the next time it is asked: no answer
  // kept before is given again.
  void ForgetVersions();
  // Asked for both ends of every pair looked at: mostly an end as it was.
  static uint32_t VersionOf(Table* table, std::vector<SightEnd>& ends, std::vector<uint32_t>& versions,
                            size_t slot, const SightEnd& end) {
    if (versions[slot] != 0 && ends[slot] == end) return versions[slot];
    return NewVersion(table, ends, versions, slot, end);
  }
  static uint32_t NewVersion(Table* table, std::vector<SightEnd>& ends, std::vector<uint32_t>& versions,
                             size_t slot, const SightEnd& end);
  // Drops every answer and version of the table: every version is given again from 1.
  static void StartAfresh(Table* table);

  // An entry's target word: the target index, with whether the line was
  // clear and whether the walk stopped below its caller's bar (the
  // visibility kept then a bound).
  static constexpr uint32_t kClearBit = 0x80000000u;
  static constexpr uint32_t kBelowBarBit = 0x40000000u;
  static constexpr uint32_t kTargetBits = ~(kClearBit | kBelowBarBit);

  // The answer a kept entry holds.
  static void Unpack(const Entry& e, SightAnswer* answer) {
    answer->bearing = e.bearing;
    answer->range = e.range;
    answer->visibility = e.visibility;
    answer->clear = (e.target & kClearBit) != 0 ? 1 : 0;
    answer->blocker = e.blocker;
    answer->belowBar = (e.target & kBelowBarBit) != 0;
  }

  // Adds `entry` to a new row that is the first `*same` entries of `kept`
  // until an entry differs; from then on (`*copied`) the row is `*copy`.
  static void Append(const std::vector<Entry>& kept, std::vector<Entry>* copy, size_t* same, bool* copied,
                     const Entry& entry) {
    static_assert(sizeof(Entry) == 7 * sizeof(uint32_t), "entries compared word for word");
    if (!*copied) {
      if (*same < kept.size() && std::memcmp(&kept[*same], &entry, sizeof(Entry)) == 0) {
        ++*same;
        return;
      }
      copy->assign(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(*same));
      *copied = true;
    }
    copy->push_back(entry);
  }

  // Unused room a kept row may hold before it is given back.
  static constexpr size_t kSlackEntries = 16;
  std::vector<std::unique_ptr<Table>> m_tables;
  SightGround m_ground;
  TerrainReadings m_readings;
};

// The table of `tables` kept for the target list `targets` (at index
// `targetArrayIndex` of its side), added when there is none: what detection
// keeps of an observer list, it keeps per target list.
template <class Table>
Table* TableOfTargets(std::vector<std::unique_ptr<Table>>& tables, const CUnitArray* targets,
                      int targetArrayIndex) {
  for (const auto& t : tables) {
    if (t->targets == targets && t->targetArrayIndex == targetArrayIndex) return t.get();
  }
  tables.push_back(std::make_unique<Table>());
  Table* table = tables.back().get();
  table->targets = targets;
  table->targetArrayIndex = targetArrayIndex;
  return table;
}

// Asked for every pair a pass looks at: inline.
inline bool SightMemo::Turn::Recall(const SightEnd& observer, int target, const SightEnd& targetEnd,
                                    SightAnswer* answer, int* blocker) {
  Table& t = *m_table;
  if (blocker != nullptr) *blocker = 0;
  m_observerVersion =
      VersionOf(&t, t.observerEnds, t.observerVersions, static_cast<size_t>(m_observer), observer);
  m_targetVersion = VersionOf(&t, t.targetEnds, t.targetVersions, static_cast<size_t>(target), targetEnd);
  const std::vector<Entry>& row = t.rows[static_cast<size_t>(m_observer)];
  // A table started afresh for a new version holds no row: nothing kept
  // before stands.
  if (!m_copied && m_same > row.size()) m_same = 0;
  const auto index = static_cast<uint32_t>(target);
  while (m_cursor < row.size() && (row[m_cursor].target & kTargetBits) < index) ++m_cursor;
  if (m_cursor >= row.size()) return false;
  const Entry& e = row[m_cursor];
  if ((e.target & kTargetBits) != index) return false;
  if (e.observerVersion != m_observerVersion || e.targetVersion != m_targetVersion) {
    if (blocker != nullptr) *blocker = e.blocker;
    return false;
  }
  Unpack(e, answer);
  if (target > m_lastKept) {
    if (!m_copied && m_cursor == m_same) {
      ++m_same;
    } else {
      Append(row, &t.next, &m_same, &m_copied, e);
    }
    m_lastKept = target;
  }
  return true;
}

inline void SightMemo::Turn::Keep(int target, const SightAnswer& answer) {
  // Rows stay in rising target order; versions 0 were never given.
  if (target < m_lastKept || m_observerVersion == 0 || m_targetVersion == 0) return;
  const uint32_t flags = (answer.clear != 0 ? kClearBit : 0u) | (answer.belowBar ? kBelowBarBit : 0u);
  const Entry entry{static_cast<uint32_t>(target) | flags,
                    m_observerVersion,
                    m_targetVersion,
                    answer.bearing,
                    answer.range,
                    answer.visibility,
                    answer.blocker};
  const std::vector<Entry>& row = m_table->rows[static_cast<size_t>(m_observer)];
  if (target == m_lastKept) {
    // The pair was recalled and walked again: the walk's answer replaces it.
    if (m_copied) {
      m_table->next.back() = entry;
      return;
    }
    --m_same;
  }
  Append(row, &m_table->next, &m_same, &m_copied, entry);
  m_lastKept = target;
}

// Asked for every pair a threaded stage looks at: inline.
inline bool SightMemo::Stage::Recall(int observer, int target, size_t* cursor, SightAnswer* answer,
                                     int* blocker) const {
  *blocker = 0;
  const Table& t = *m_table;
  const std::vector<Entry>& row = t.rows[static_cast<size_t>(observer)];
  const auto index = static_cast<uint32_t>(target);
  size_t c = *cursor;
  while (c < row.size() && (row[c].target & kTargetBits) < index) ++c;
  *cursor = c;
  if (c >= row.size()) return false;
  const Entry& e = row[c];
  if ((e.target & kTargetBits) != index) return false;
  if (e.observerVersion != t.observerVersions[static_cast<size_t>(observer)] ||
      e.targetVersion != t.targetVersions[static_cast<size_t>(target)]) {
    *blocker = e.blocker;
    return false;
  }
  Unpack(e, answer);
  return true;
}

}  // namespace qor
