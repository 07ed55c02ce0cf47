#include "model/battlefield/terrain_index.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

#include "model/battlefield/terrain.h"

namespace qor {

namespace {

std::atomic<uint64_t> g_listStamps{1};

// Blocks per side at most, and entries per area on average before the blocks
// grow: an area with a vast bounding box must not fill millions of blocks.
constexpr int64_t kMaxCellsPerSide = 1024;
constexpr int64_t kEntriesPerArea = 256;
constexpr int kSmallestShift = 3;  // 8 map units: 80 m
static_assert(kSmallestShift == TerrainIndex::kMaskShift);
constexpr int kLargestShift = 40;

bool HasBounds(const CTerrain* area) {
  return area != nullptr && area->m_minX <= area->m_maxX && area->m_minY <= area->m_maxY;
}

// Blocks of at most 32 units a side are sorted out by their points: those
// the area holds wholly, in part or not at all.
constexpr int kLargestSortedShift = 5;

// Which points of each block of the grid an area holds, worked out exactly
// from the crossings of its row test: along each row the answer changes only
// at a crossing, so the row splits into runs of points all inside or all
// outside. Each band of blocks across the area's box is drawn into one bit
// row per unit row, then cut into blocks. An outline tested the plain way,
// or blocks too large, leave every block of the box to the outline.
class BlockClassifier {
 public:
  // emit(block, byOutline, mask) for each block the area may hold points
  // of: the mask of its points when blocks are 8 units a side, all set when
  // it holds the whole block.
  template <typename Emit>
  void Classify(const CTerrain& area, int64_t originX, int64_t originY, int shift, int64_t columns,
                Emit&& emit) {
    const int64_t side = int64_t{1} << shift;
    const int64_t minX = area.m_minX, maxX = area.m_maxX, minY = area.m_minY, maxY = area.m_maxY;
    const int64_t cx0 = (minX - originX) >> shift, cx1 = (maxX - originX) >> shift;
    const int64_t cy0 = (minY - originY) >> shift, cy1 = (maxY - originY) >> shift;
    if (!area.HasRows() || shift > kLargestSortedShift) {
      for (int64_t cy = cy0; cy <= cy1; ++cy) {
        for (int64_t cx = cx0; cx <= cx1; ++cx) emit(static_cast<size_t>(cy * columns + cx), true, 0);
      }
      return;
    }
    const int64_t across = cx1 - cx0 + 1;
    const size_t rowWords = static_cast<size_t>((across * side + 63) / 64);
    const int64_t left = originX + cx0 * side;  // x of bit 0 of a bit row
    const uint64_t full = (uint64_t{1} << side) - 1;
    for (int64_t cy = cy0; cy <= cy1; ++cy) {
      const int64_t bandTop = originY + cy * side;
      m_rows.assign(rowWords * static_cast<size_t>(side), 0);
      for (int64_t y = std::max(minY, bandTop); y <= std::min(maxY, bandTop + side - 1); ++y) {
        uint64_t* row = m_rows.data() + static_cast<size_t>(y - bandTop) * rowWords;
        const std::span<const int32_t> crossings = area.RowCrossings(static_cast<int>(y));
        m_sorted.assign(crossings.begin(), crossings.end());
        std::sort(m_sorted.begin(), m_sorted.end());
        // Run i holds the x from crossing i - 1 up to below crossing i;
        // k - i crossings exceed each of them: inside when that is odd.
        const size_t k = m_sorted.size();
        for (size_t i = 0; i <= k; ++i) {
          if ((k - i) % 2 == 0) continue;
          const int64_t lo = i == 0 ? minX : std::max<int64_t>(minX, m_sorted[i - 1]);
          const int64_t hi = i == k ? maxX : std::min<int64_t>(maxX, int64_t{m_sorted[i]} - 1);
          if (lo <= hi) SetBits(row, lo - left, hi - left);
        }
      }
      for (int64_t j = 0; j < across; ++j) {
        const size_t word = static_cast<size_t>(j * side) >> 6;
        const int offset = static_cast<int>((j * side) & 63);
        uint64_t mask = 0;
        bool any = false, all = true;
        for (int64_t r = 0; r < side; ++r) {
          const uint64_t bits = (m_rows[static_cast<size_t>(r) * rowWords + word] >> offset) & full;
          any = any || bits != 0;
          all = all && bits == full;
          if (side == 8) mask |= bits << (8 * r);
        }
        if (!any) continue;
        const size_t block = static_cast<size_t>(cy * columns + cx0 + j);
        if (all) {
          emit(block, false, ~uint64_t{0});
        } else {
          emit(block, side != 8, mask);
        }
      }
    }
  }

 private:
  // Sets bits lo to hi of a bit row.
  static void SetBits(uint64_t* row, int64_t lo, int64_t hi) {
    for (int64_t w = lo >> 6; w <= hi >> 6; ++w) {
      const int64_t from = std::max(lo, w * 64) - w * 64, to = std::min(hi, w * 64 + 63) - w * 64;
      const uint64_t upper = to == 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1;
      row[w] |= upper & ~((uint64_t{1} << from) - 1);
    }
  }

  std::vector<uint64_t> m_rows;
  std::vector<int32_t> m_sorted;
};

// The sets of areas met while the blocks are sorted out, each grown from a
// shorter one by one area later in the list: the same list is always grown
// along the same path, so equal sets get one id.
class SetTrie {
 public:
  static constexpr uint32_t kNone = ~uint32_t{0};

  SetTrie() : m_slots(1024, Slot{kEmptyKey, 0}) {
    m_parent.push_back(kNone);
    m_area.push_back(0);
    m_final.push_back(0);  // the empty set
    m_finalNodes.push_back(0);
  }

  // The set made of `node`'s areas and then area `area`.
  uint32_t Child(uint32_t node, uint32_t area) {
    const uint64_t key = uint64_t{node} << 32 | area;
    size_t mask = m_slots.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      if (m_slots[i].key == key) return m_slots[i].node;
      if (m_slots[i].key != kEmptyKey) continue;
      const auto child = static_cast<uint32_t>(m_parent.size());
      m_parent.push_back(node);
      m_area.push_back(area);
      m_final.push_back(kNone);
      m_slots[i] = {key, child};
      if (2 * m_parent.size() > m_slots.size()) Grow();
      return child;
    }
  }

  // The id the index gives the set, in the order the sets are first used.
  uint32_t FinalId(uint32_t node) {
    if (m_final[node] == kNone) {
      m_final[node] = static_cast<uint32_t>(m_finalNodes.size());
      m_finalNodes.push_back(node);
    }
    return m_final[node];
  }

  // The areas of each set by final id, in list order.
  void Write(const std::vector<const CTerrain*>& areas, std::vector<uint32_t>* start,
             std::vector<const CTerrain*>* lists) const {
    start->assign(1, 0);
    lists->clear();
    for (uint32_t node : m_finalNodes) {
      const size_t from = lists->size();
      for (uint32_t n = node; n != 0; n = m_parent[n]) lists->push_back(areas[m_area[n]]);
      std::reverse(lists->begin() + static_cast<std::ptrdiff_t>(from), lists->end());
      start->push_back(static_cast<uint32_t>(lists->size()));
    }
  }

 private:
  static constexpr uint64_t kEmptyKey = ~uint64_t{0};
  struct Slot {
    uint64_t key;
    uint32_t node;
  };
  static size_t Hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20); }
  void Grow() {
    std::vector<Slot> old(2 * m_slots.size(), Slot{kEmptyKey, 0});
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
      if (s.key == kEmptyKey) continue;
      size_t i = Hash(s.key) & mask;
      while (m_slots[i].key != kEmptyKey) i = (i + 1) & mask;
      m_slots[i] = s;
    }
  }

  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_parent;  // per node: the set it grew from
  std::vector<uint32_t> m_area;    // per node: the area it added
  std::vector<uint32_t> m_final;   // per node: its final id, or kNone
  std::vector<uint32_t> m_finalNodes;
};

}  // namespace

uint64_t NextTerrainListStamp() { return g_listStamps.fetch_add(1, std::memory_order_relaxed) + 1; }

std::atomic<uint64_t> g_terrainGeometryEpoch{1};

void NoteTerrainGeometryChanged() { g_terrainGeometryEpoch.fetch_add(1, std::memory_order_acq_rel); }

void TerrainIndex::Build(const TerrainAreaList::Items& areas) {
  m_start.clear();
  m_entries.clear();
  m_areas.clear();
  m_columns = m_rows = 0;
  int64_t lx = std::numeric_limits<int64_t>::max(), ly = lx;
  int64_t hx = std::numeric_limits<int64_t>::min(), hy = hx;
  int64_t count = 0;
  for (const auto& area : areas) {
    if (!HasBounds(area.get())) continue;
    lx = std::min<int64_t>(lx, area->m_minX);
    ly = std::min<int64_t>(ly, area->m_minY);
    hx = std::max<int64_t>(hx, area->m_maxX);
    hy = std::max<int64_t>(hy, area->m_maxY);
    ++count;
  }
  m_start.assign(1, 0);
  m_blockSets.clear();
  m_records.reset();
  m_recordBytes = 0;
  m_recordCount = 0;
  m_setStart.assign(2, 0);
  m_setAreas.clear();
  if (count == 0) return;
  m_originX = lx;
  m_originY = ly;

  // The smallest cells that keep the grid and its entries within bounds.
  int64_t total = 0;
  for (m_shift = kSmallestShift;; ++m_shift) {
    m_columns = ((hx - lx) >> m_shift) + 1;
    m_rows = ((hy - ly) >> m_shift) + 1;
    if (m_columns > kMaxCellsPerSide || m_rows > kMaxCellsPerSide) continue;
    total = 0;
    for (const auto& area : areas) {
      if (!HasBounds(area.get())) continue;
      total += (((area->m_maxX - lx) >> m_shift) - ((area->m_minX - lx) >> m_shift) + 1) *
               (((area->m_maxY - ly) >> m_shift) - ((area->m_minY - ly) >> m_shift) + 1);
    }
    if (total <= kEntriesPerArea * count + 65536 || m_shift >= kLargestShift) break;
  }

  // Each area's blocks with what it holds of them, in list order; then
  // counted per block and placed, so each block lists its areas in list order.
  struct Placed {
    uint32_t block;
    uint32_t area;
    bool byOutline;
    uint64_t mask;
  };
  std::vector<Placed> placed;
  placed.reserve(static_cast<size_t>(total));  // at most one per block of each box
  BlockClassifier classifier;
  for (size_t i = 0; i < areas.size(); ++i) {
    const CTerrain* area = areas[i].get();
    if (!HasBounds(area)) continue;
    classifier.Classify(*area, lx, ly, m_shift, m_columns, [&](size_t block, bool byOutline, uint64_t mask) {
      placed.push_back({static_cast<uint32_t>(block), static_cast<uint32_t>(i), byOutline, mask});
    });
  }
  const size_t blocks = static_cast<size_t>(m_columns * m_rows);
  m_start.assign(blocks + 1, 0);
  for (const Placed& p : placed) ++m_start[p.block + 1];
  for (size_t c = 0; c < blocks; ++c) m_start[c + 1] += m_start[c];
  m_entries.resize(placed.size());
  std::vector<uint32_t> next(m_start.begin(), m_start.end() - 1);
  for (const Placed& p : placed) m_entries[next[p.block]++] = {p.mask, p.area, p.byOutline ? 1u : 0u};
  m_areas.reserve(areas.size());
  for (const auto& area : areas) m_areas.push_back(area.get());
  BuildSets();
}

void TerrainIndex::BuildSets() {
  const size_t blocks = m_start.size() - 1;
  m_blockSets.assign(blocks, kAskEntries);
  m_records.reset();
  m_recordBytes = 0;
  m_recordCount = 0;
  SetTrie trie;
  // The records of each kind, laid out after the blocks are done, the
  // largest first, so that each lies within one cache line.
  std::vector<uint64_t> kinds[3];
  struct Pending {
    size_t block;
    unsigned kind;
    size_t first;  // word in kinds[kind]
  };
  std::vector<Pending> pending;
  size_t recordBytes = 0;
  // The block's points sorted by the set holding them: a bit mask of the
  // points of each class (all 64 bits for a block larger than a mask, whose
  // entries then all hold it wholly) and its set. Each entry, in list
  // order, splits the classes by its mask.
  constexpr int kMaxClasses = 16;
  uint64_t points[kMaxClasses + 1];
  uint32_t node[kMaxClasses + 1];
  for (size_t c = 0; c < blocks; ++c) {
    int classes = 1;
    points[0] = ~uint64_t{0};
    node[0] = 0;
    for (uint32_t k = m_start[c]; k < m_start[c + 1] && classes <= kMaxClasses; ++k) {
      const Entry& e = m_entries[k];
      if (e.byOutline != 0) {
        classes = kMaxClasses + 1;
        break;
      }
      for (int j = 0, n = classes; j < n; ++j) {
        const uint64_t in = points[j] & e.mask;
        if (in == 0) continue;
        const uint64_t out = points[j] & ~e.mask;
        if (out != 0) {
          if (classes == kMaxClasses) {
            classes = kMaxClasses + 1;
            break;
          }
          points[classes] = out;
          node[classes] = node[j];
          ++classes;
          points[j] = in;
        }
        node[j] = trie.Child(node[j], e.index);
      }
    }
    if (classes > kMaxClasses) continue;
    if (classes == 1) {
      const uint32_t set = trie.FinalId(node[0]);
      if (set < kPointRecord) m_blockSets[c] = set;
      continue;
    }
    const unsigned kind = classes <= 2 ? 0 : classes <= 4 ? 1 : 2;
    const size_t words = size_t{2} << kind;
    if (m_shift != kMaskShift || recordBytes + 8 * words > kMaxRecordBytes) continue;
    uint64_t record[8] = {};
    bool fits = true;
    for (int j = 0; j < classes; ++j) {
      const uint32_t set = trie.FinalId(node[j]);
      fits = fits && set <= 0xFFFF;
      record[(1u << kind) + (j >> 2)] |= uint64_t{set & 0xFFFF} << ((j & 3) << 4);
      for (uint64_t bits = points[j]; bits != 0; bits &= bits - 1) {
        const unsigned at = static_cast<unsigned>(std::countr_zero(bits)) << kind;
        record[at >> 6] |= uint64_t(j) << (at & 63);
      }
    }
    if (!fits) continue;
    pending.push_back({c, kind, kinds[kind].size()});
    kinds[kind].insert(kinds[kind].end(), record, record + words);
    recordBytes += 8 * words;
  }
  size_t start[3] = {};  // in words
  start[1] = kinds[2].size();
  start[0] = start[1] + kinds[1].size();
  m_recordBytes = (recordBytes + 63) / 64 * 64;
  if (m_recordBytes != 0) {
    m_records.reset(static_cast<uint64_t*>(std::aligned_alloc(64, m_recordBytes)));
    if (m_records == nullptr) throw std::bad_alloc();
    std::fill_n(m_records.get(), m_recordBytes / 8, 0);
    for (unsigned kind = 0; kind < 3; ++kind) {
      std::copy(kinds[kind].begin(), kinds[kind].end(), m_records.get() + start[kind]);
    }
  }
  for (const Pending& p : pending) {
    m_blockSets[p.block] =
        kPointRecord | p.kind << kKindShift | static_cast<uint32_t>((start[p.kind] + p.first) / 2);
  }
  m_recordCount = pending.size();
  trie.Write(m_areas, &m_setStart, &m_setAreas);
}

bool TerrainIndex::MayHoldAnyIn(int x0, int y0, int x1, int y1) const {
  const int64_t side = int64_t{1} << m_shift;
  const int64_t dx0 = std::max<int64_t>(int64_t{x0} - m_originX, 0);
  const int64_t dy0 = std::max<int64_t>(int64_t{y0} - m_originY, 0);
  const int64_t dx1 = std::min<int64_t>(int64_t{x1} - m_originX, m_columns * side - 1);
  const int64_t dy1 = std::min<int64_t>(int64_t{y1} - m_originY, m_rows * side - 1);
  if (dx0 > dx1 || dy0 > dy1) return false;
  for (int64_t cy = dy0 >> m_shift; cy <= dy1 >> m_shift; ++cy) {
    for (int64_t cx = dx0 >> m_shift; cx <= dx1 >> m_shift; ++cx) {
      const size_t cell = static_cast<size_t>(cy * m_columns + cx);
      if (m_start[cell] == m_start[cell + 1]) continue;
      // Larger blocks hold no point masks: their entries hold the whole
      // block or ask the outline.
      if (m_shift != kMaskShift) return true;
      // The rectangle's points within this block, as a mask.
      const int64_t bx = cx * side, by = cy * side;
      const int64_t lx = std::max(dx0, bx) - bx, hx = std::min(dx1, bx + side - 1) - bx;
      const int64_t ly = std::max(dy0, by) - by, hy = std::min(dy1, by + side - 1) - by;
      const uint64_t row = ((uint64_t{1} << (hx - lx + 1)) - 1) << lx;
      uint64_t mask = 0;
      for (int64_t y = ly; y <= hy; ++y) mask |= row << (8 * y);
      for (uint32_t k = m_start[cell]; k < m_start[cell + 1]; ++k) {
        if (m_entries[k].byOutline != 0 || (m_entries[k].mask & mask) != 0) return true;
      }
    }
  }
  return false;
}

const TerrainIndex& TerrainIndexCache::Rebuild(const TerrainAreaList& areas) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const uint64_t stamp = areas.Stamp();
  const uint64_t epoch = TerrainGeometryEpoch();
  if (m_stamp.load(std::memory_order_relaxed) != stamp || m_epoch.load(std::memory_order_relaxed) != epoch) {
    // Out of date while it is built: a reader that sees half the new marks
    // comes here and waits.
    m_stamp.store(0, std::memory_order_relaxed);
    m_index.Build(areas.Elements());
    m_epoch.store(epoch, std::memory_order_release);
    m_stamp.store(stamp, std::memory_order_release);
  }
  return m_index;
}

}  // namespace qor
