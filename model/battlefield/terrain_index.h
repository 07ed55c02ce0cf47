#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "common/archive.h"

class CTerrain;

namespace qor {

// A fresh value for every change of every area list (see TerrainAreaList).
uint64_t NextTerrainListStamp();
// Counts the changes of any area's outline; an index built before a change
// is built again.
uint64_t TerrainGeometryEpoch();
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

// Where the areas lie: a grid of square cells (320 m on a usual map), each
// listing, in list order, the areas whose bounding box meets it. A point can
// lie only in the areas of its own cell, so a look-up asks those alone and
// visits them in the order a scan of the whole list would.
class TerrainIndex {
 public:
  struct Entry {
    int minX, maxX, minY, maxY;  // the area's bounding box when the index was built
    int index;                   // in the list
    const CTerrain* area;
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
  int CellSize() const { return 1 << m_shift; }

 private:
  int64_t m_originX = 0;
  int64_t m_originY = 0;
  int m_shift = 7;
  int64_t m_columns = 0;
  int64_t m_rows = 0;
  std::vector<uint32_t> m_start;  // per cell, into m_entries; one more at the end
  std::vector<Entry> m_entries;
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
