#include "model/battlefield/terrain_index.h"

#include <algorithm>
#include <limits>

#include "model/battlefield/terrain.h"

namespace qor {

namespace {

std::atomic<uint64_t> g_listStamps{1};
std::atomic<uint64_t> g_geometryEpoch{1};

// Cells per side at most, and entries per area on average before the cells
// grow: an area with a vast bounding box must not fill millions of cells.
constexpr int64_t kMaxCellsPerSide = 1024;
constexpr int64_t kEntriesPerArea = 64;
constexpr int kSmallestShift = 5;  // 32 map units: 320 m
constexpr int kLargestShift = 40;

bool HasBounds(const CTerrain* area) {
  return area != nullptr && area->m_minX <= area->m_maxX && area->m_minY <= area->m_maxY;
}

}  // namespace

uint64_t NextTerrainListStamp() { return g_listStamps.fetch_add(1, std::memory_order_relaxed) + 1; }

uint64_t TerrainGeometryEpoch() { return g_geometryEpoch.load(std::memory_order_acquire); }

void NoteTerrainGeometryChanged() { g_geometryEpoch.fetch_add(1, std::memory_order_acq_rel); }

void TerrainIndex::Build(const TerrainAreaList::Items& areas) {
  m_start.clear();
  m_entries.clear();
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

  // Count per cell, then place the areas in list order.
  const size_t cells = static_cast<size_t>(m_columns * m_rows);
  m_start.assign(cells + 1, 0);
  auto forCells = [&](const CTerrain& area, auto&& visit) {
    const int64_t cx0 = (area.m_minX - lx) >> m_shift, cx1 = (area.m_maxX - lx) >> m_shift;
    const int64_t cy0 = (area.m_minY - ly) >> m_shift, cy1 = (area.m_maxY - ly) >> m_shift;
    for (int64_t cy = cy0; cy <= cy1; ++cy) {
      for (int64_t cx = cx0; cx <= cx1; ++cx) visit(static_cast<size_t>(cy * m_columns + cx));
    }
  };
  for (const auto& area : areas) {
    if (HasBounds(area.get())) forCells(*area, [&](size_t cell) { ++m_start[cell + 1]; });
  }
  for (size_t c = 0; c < cells; ++c) m_start[c + 1] += m_start[c];
  m_entries.resize(m_start[cells]);
  std::vector<uint32_t> next(m_start.begin(), m_start.end() - 1);
  for (size_t i = 0; i < areas.size(); ++i) {
    const CTerrain* area = areas[i].get();
    if (!HasBounds(area)) continue;
    const Entry entry{area->m_minX, area->m_maxX, area->m_minY, area->m_maxY, static_cast<int>(i), area};
    forCells(*area, [&](size_t cell) { m_entries[next[cell]++] = entry; });
  }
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
