/*
 * Turns the elevation posts and the terrain index into ceilings that a line of sight can compare
 * itself with: one byte per cell, then a table of blocks folded from those bytes. Build fills the
 * cells first because the blocks are computed from them. Rebuild runs it under the mutex when the
 * post stamp, the list stamp or the geometry epoch has moved, and publishes the new marks once the
 * tables are complete.
 */
#include "model/battlefield/elevation_bound.h"

#include <algorithm>

#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_index.h"

namespace qor {

void ElevationBound::Build(const std::vector<int16_t>& posts, int columns, int rows,
                           const TerrainIndex& index) {
  // Posts that do not match the given size, or a grid under two posts a side, give zero cells, and
  // the loops below do nothing.
  const bool whole = columns > 1 && rows > 1 && posts.size() == static_cast<size_t>(columns) * rows;
  m_columns = whole ? columns - 1 : 0;
  m_rows = whole ? rows - 1 : 0;
  m_cells.assign(static_cast<size_t>(m_columns) * m_rows, 0);
  auto post = [&](int i, int j) -> int { return posts[static_cast<size_t>(i) * rows + j]; };
  // The bilinear value rounds (v + 5) / 10 toward zero, so below 0 m it can
  // come out one metre above the highest post.
  auto ground = [&](int i, int j) {
    const int highest = std::max({post(i, j), post(i, j + 1), post(i + 1, j), post(i + 1, j + 1)});
    return highest < 0 ? highest + 1 : highest;
  };
  int lowest = 0;
  int highest = 0;
  for (int i = 0; i < m_columns; ++i) {
    for (int j = 0; j < m_rows; ++j) {
      const int g = ground(i, j);
      lowest = (i == 0 && j == 0) ? g : std::min(lowest, g);
      highest = (i == 0 && j == 0) ? g : std::max(highest, g);
    }
  }
  m_base = lowest;
  // Rounding up keeps a cell within 127 steps, the most that fits beside the cover bit: a range of
  // 300 m gives a step of 3 and at most 100 steps.
  m_step = std::max(1, (highest - lowest + 126) / 127);
  for (int i = 0; i < m_columns; ++i) {
    for (int j = 0; j < m_rows; ++j) {
      // With a base of 100 and a step of 3, ground at 104 takes 2 steps and reads back as 106.
      const int steps = (ground(i, j) - m_base + m_step - 1) / m_step;  // rounded up
      const bool cover = index.MayHoldAnyIn(10 * i, 10 * j, 10 * i + 10, 10 * j + 10);
      m_cells[static_cast<size_t>(i) * m_rows + j] = static_cast<uint8_t>(steps * 2 + (cover ? 1 : 0));
    }
  }
  m_blockColumns = (m_columns + kBlockCells - 1) >> kBlockShift;
  m_blockRows = (m_rows + kBlockCells - 1) >> kBlockShift;
  m_blocks.assign(static_cast<size_t>(m_blockColumns) * m_blockRows, Block{0, 0});
  for (int i = 0; i < m_columns; ++i) {
    for (int j = 0; j < m_rows; ++j) {
      const uint8_t cell = At(i, j);
      const auto steps = static_cast<uint8_t>(cell >> 1);
      Block& block = m_blocks[static_cast<size_t>(i >> kBlockShift) * m_blockRows + (j >> kBlockShift)];
      block.ground = std::max(block.ground, steps);
      if (MayHaveCover(cell)) block.cover = std::max(block.cover, static_cast<uint8_t>(steps + 1));
    }
  }
}

const ElevationBound& ElevationBoundCache::Rebuild(uint64_t postStamp, const std::vector<int16_t>& posts,
                                                   int columns, int rows,
                                                   const CTerrainArray& terrain) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const uint64_t listStamp = terrain.m_areas.Stamp();
  const uint64_t epoch = TerrainGeometryEpoch();
  // Tested again under the lock: a thread that waited while another built finds the marks current
  // and skips the build.
  if (m_postStamp.load(std::memory_order_relaxed) != postStamp ||
      m_listStamp.load(std::memory_order_relaxed) != listStamp ||
      m_epoch.load(std::memory_order_relaxed) != epoch) {
    // Out of date while it is built: a reader that sees half the new marks
    // comes here and waits.
    m_postStamp.store(0, std::memory_order_relaxed);
    // The index as the list stands now; it rebuilds itself if it must.
    m_bound.Build(posts, columns, rows, terrain.GetIndex());
    m_listStamp.store(listStamp, std::memory_order_release);
    m_epoch.store(epoch, std::memory_order_release);
    // Stored last with release, so a reader in Get that loads this stamp also sees the finished
    // tables.
    m_postStamp.store(postStamp, std::memory_order_release);
  }
  return m_bound;
}

}  // namespace qor
