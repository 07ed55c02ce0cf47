#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "common/archive.h"
#include "model/battlefield/terrain.h"

namespace qor {

// A fresh value for every change of every area list (see TerrainAreaList).
uint64_t NextTerrainListStamp();
// Counts the changes of any area's outline; an index built before a change
// is built again.
// Inline: every line of sight asks it (through its index and bound).
extern std::atomic<uint64_t> g_terrainGeometryEpoch;
inline uint64_t TerrainGeometryEpoch() { return g_terrainGeometryEpoch.load(std::memory_order_acquire); }
void NoteTerrainGeometryChanged();

// A map's terrain areas, in list order. Every change to the list gives it a
// new stamp, so that the spatial index built over it knows it is out of date.
class TerrainAreaList : private ObArray<CTerrain> {
  using Base = ObArray<CTerrain>;

 public:
  using Items = Base::Items;

  TerrainAreaList() = default;
  TerrainAreaList(TerrainAreaList&& other) noexcept : Base(std::move(other)) { other.Touch(); }
  TerrainAreaList& operator=(TerrainAreaList&& other) noexcept {
    Base::operator=(std::move(other));
    Touch();
    other.Touch();
    return *this;
  }

  using Base::begin;
  using Base::end;
  using Base::GetAt;
  using Base::GetSize;
  using Base::IsEmpty;
  using Base::operator[];
  const Items& Elements() const { return m_items; }

  int Add(std::unique_ptr<CTerrain> area) {
    Touch();
    return Base::Add(std::move(area));
  }
  void InsertAt(int i, std::unique_ptr<CTerrain> area) {
    Touch();
    Base::InsertAt(i, std::move(area));
  }
  std::unique_ptr<CTerrain> Detach(int i) {
    Touch();
    return Base::Detach(i);
  }
  void RemoveAt(int i) {
    Touch();
    Base::RemoveAt(i);
  }
  void RemoveAll() {
    Touch();
    Base::RemoveAll();
  }
  void SerializeItems(CArchive& ar) {
    if (ar.IsLoading()) Touch();
    Base::SerializeItems(ar);
  }

  uint64_t Stamp() const { return m_stamp; }

 private:
  void Touch() { m_stamp = NextTerrainListStamp(); }

  uint64_t m_stamp = NextTerrainListStamp();
};

// Where the areas lie: a grid of square blocks of whole-unit points (80 m on
// a usual map), each listing, in list order, the areas that hold at least one
// of its points. Each entry carries a mask of the block's points its area
// holds, worked out from the area's own outline test, so that a look-up
// needs no outline test; where a mask cannot say (an outline tested the plain
// way, or blocks grown past 8 units on a vast map and held only in part) the
// entry asks the outline. A point can lie only in the areas of its own block,
// so a look-up asks those alone and visits them in the order a scan of the
// whole list would.
//
// Where every entry of a block answers by its mask, the index also knows
// each point's set of holding areas outright: a set id per block when all
// its points share one set, else a record of the block's points: a code
// each of 1, 2 or 4 bits (for up to 2, 4 or 16 sets) and the ids of its
// sets, 16, 32 or 64 bytes, within one cache line. A line of sight then
// visits only the areas that hold its samples. Blocks that need an outline
// test, that have more than 16 sets, or that come after the budget of
// records is spent, are asked through their entries.
class TerrainIndex {
 public:
  static constexpr int kMaskShift = 3;  // a mask covers a block of 8 x 8 points
  // SetAt: the point's block must be asked through At.
  static constexpr uint32_t kAskEntries = ~uint32_t{0};
  // Bytes of point records at most: 16 MB, every block of a 40 x 40 km map
  // at the largest record. Later blocks are asked through their entries.
  static constexpr size_t kMaxRecordBytes = size_t{1} << 24;

  struct Entry {
    uint64_t mask;       // point (x, y) of the block at bit 8 * (y % 8) + x % 8; all set: the whole block
    uint32_t index;      // in the list
    uint32_t byOutline;  // 1: ask the outline, not the mask
  };

  void Build(const TerrainAreaList::Items& areas);
  // The areas that may hold the whole-unit point, in list order.
  std::span<const Entry> At(int x, int y) const {
    const int64_t dx = int64_t{x} - m_originX;
    const int64_t dy = int64_t{y} - m_originY;
    if (dx < 0 || dy < 0) return {};
    const int64_t cx = dx >> m_shift;
    const int64_t cy = dy >> m_shift;
    if (cx >= m_columns || cy >= m_rows) return {};
    const size_t cell = static_cast<size_t>(cy * m_columns + cx);
    return {m_entries.data() + m_start[cell], m_start[cell + 1] - m_start[cell]};
  }
  // The set of the areas holding the whole-unit point (see AreasOf), or
  // kAskEntries when its block's entries must be asked.
  uint32_t SetAt(int x, int y) const {
    const int64_t dx = int64_t{x} - m_originX;
    const int64_t dy = int64_t{y} - m_originY;
    if (dx < 0 || dy < 0) return 0;
    const int64_t cx = dx >> m_shift;
    const int64_t cy = dy >> m_shift;
    if (cx >= m_columns || cy >= m_rows) return 0;
    const uint32_t block = m_blockSets[static_cast<size_t>(cy * m_columns + cx)];
    if (block < kPointRecord || block == kAskEntries) return block;
    // A record of kind k: 64 codes of 2^k bits in 2^k words, then the
    // sets, 16 bits each, four to a word.
    const unsigned kind = (block >> kKindShift) & 3;
    const uint64_t* record = RecordOf(block);
    const unsigned bit = static_cast<unsigned>((dy & 7) << 3 | (dx & 7));
    const unsigned at = bit << kind;
    const unsigned code = static_cast<unsigned>(record[at >> 6] >> (at & 63)) & ((1u << (1u << kind)) - 1);
    return static_cast<uint32_t>(record[(1u << kind) + (code >> 2)] >> ((code & 3) << 4)) & 0xFFFF;
  }
  // The areas of a set, in list order.
  std::span<const CTerrain* const> AreasOf(uint32_t set) const {
    return {m_setAreas.data() + m_setStart[set], m_setStart[set + 1] - m_setStart[set]};
  }
  const CTerrain* AreaOf(const Entry& e) const { return m_areas[e.index]; }
  // Whether the area of an entry of At(x, y) holds the whole-unit point, the
  // answer of its ContainsRounded: MayHold (from the mask, at no cost) and
  // OutlineHolds (the outline test, for entries that need it).
  bool Holds(const Entry& e, int x, int y) const { return MayHold(e, x, y) && OutlineHolds(e, x, y); }
  bool MayHold(const Entry& e, int x, int y) const {
    const int64_t bit = ((int64_t{y} - m_originY) & 7) << 3 | ((int64_t{x} - m_originX) & 7);
    return e.byOutline != 0 || ((e.mask >> bit) & 1) != 0;
  }
  bool OutlineHolds(const Entry& e, int x, int y) const {
    return e.byOutline == 0 || AreaOf(e)->ContainsRounded(x, y);
  }
  // Whether an area may hold any whole-unit point of the rectangle x0..x1 x
  // y0..y1 (inclusive): some entry of At at one of those points answers
  // MayHold there.
  bool MayHoldAnyIn(int x0, int y0, int x1, int y1) const;
  int CellSize() const { return 1 << m_shift; }
  // Bytes held by the blocks, their lists and the sets.
  size_t MemoryBytes() const {
    return m_start.capacity() * sizeof(uint32_t) + m_entries.capacity() * sizeof(Entry) +
           m_areas.capacity() * sizeof(const CTerrain*) + m_blockSets.capacity() * sizeof(uint32_t) +
           m_recordBytes + m_setStart.capacity() * sizeof(uint32_t) +
           m_setAreas.capacity() * sizeof(const CTerrain*);
  }
  size_t EntryCount() const { return m_entries.size(); }
  size_t SetCount() const { return m_setStart.size() - 1; }
  size_t PointBlockCount() const { return m_recordCount; }
  // Blocks asked through their entries.
  size_t EntryBlockCount() const {
    return static_cast<size_t>(std::count(m_blockSets.begin(), m_blockSets.end(), kAskEntries));
  }

 private:
  // m_blockSets: below kPointRecord the set of every point of the block;
  // from it on, the kind of the block's point record (bits 29 and 30) and
  // where it starts, in 16-byte units.
  static constexpr uint32_t kPointRecord = uint32_t{1} << 31;
  static constexpr int kKindShift = 29;
  static constexpr uint32_t kUnitMask = (uint32_t{1} << kKindShift) - 1;
  const uint64_t* RecordOf(uint32_t block) const {
    return m_records.get() + 2 * static_cast<size_t>(block & kUnitMask);
  }
  struct FreeAligned {
    void operator()(uint64_t* p) const { std::free(p); }
  };
  void BuildSets();

  int64_t m_originX = 0;
  int64_t m_originY = 0;
  int m_shift = 7;
  int64_t m_columns = 0;
  int64_t m_rows = 0;
  std::vector<uint32_t> m_start;  // per block, into m_entries; one more at the end
  std::vector<Entry> m_entries;
  std::vector<const CTerrain*> m_areas;  // the list's areas, by index
  std::vector<uint32_t> m_blockSets;     // per block
  // The records, the largest first on cache-line bounds: none crosses a line.
  std::unique_ptr<uint64_t[], FreeAligned> m_records;
  size_t m_recordBytes = 0;
  size_t m_recordCount = 0;
  std::vector<uint32_t> m_setStart{0, 0};  // per set, into m_setAreas; one more at the end; set 0 is empty
  std::vector<const CTerrain*> m_setAreas;
};

// The index of an area list, built on first use and again after the list or
// an area's outline changed. Look-ups may come from several threads while
// the terrain stays unchanged; the build is done once, under a lock.
class TerrainIndexCache {
 public:
  TerrainIndexCache() = default;
  // A copy starts empty: it builds its own index on first use.
  TerrainIndexCache(const TerrainIndexCache&) {}
  TerrainIndexCache& operator=(const TerrainIndexCache&) { return *this; }

  const TerrainIndex& Get(const TerrainAreaList& areas) const {
    if (m_stamp.load(std::memory_order_acquire) == areas.Stamp() &&
        m_epoch.load(std::memory_order_acquire) == TerrainGeometryEpoch()) {
      return m_index;
    }
    return Rebuild(areas);
  }

 private:
  const TerrainIndex& Rebuild(const TerrainAreaList& areas) const;

  mutable std::mutex m_mutex;
  mutable std::atomic<uint64_t> m_stamp{0};
  mutable std::atomic<uint64_t> m_epoch{0};
  mutable TerrainIndex m_index;
};

}  // namespace qor
