#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "model/battlefield/terrain_array.h"

namespace qor {
class TerrainIndex;

// For each elevation cell, the square between posts (i, j) and (i + 1, j + 1)
// that ElevationAt reads for points with trunc(x) / 10 == i and
// trunc(y) / 10 == j: the highest ground any such point can read, and whether
// any terrain area may hold one of the whole-unit points such a point rounds
// to (10i..10i+10 x 10j..10j+10). A line of sight uses it to pass over
// samples that lie clearly below its line without reading them. Only cells
// with all four posts inside the grid are kept (columns - 1 by rows - 1).
// One byte a cell, so that the whole map stays in the nearer caches: the
// ground bound is rounded up to a step of the map's own range.
class ElevationBound {
 public:
  // A cell's packed value: the ground bound's steps above the lowest, times
  // two, plus one when an area may cover it.
  int Ground(uint8_t cell) const { return m_base + m_step * (cell >> 1); }
  static bool MayHaveCover(uint8_t cell) { return (cell & 1) != 0; }

  // Cells across and up.
  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  // i < Columns(), j < Rows().
  uint8_t At(int i, int j) const { return m_cells[static_cast<size_t>(i) * m_rows + j]; }

  // The coarse level: blocks of kBlockCells x kBlockCells cells (fewer at
  // the last column and row of blocks), cell (i, j) in block
  // (i >> kBlockShift, j >> kBlockShift). For each block, the highest ground
  // bound of its cells, and that of its cells that may have cover, so that a
  // line can pass over a whole run of samples with one comparison and still
  // add its cover allowance only where cover may stand.
  static constexpr int kBlockShift = 3;
  static constexpr int kBlockCells = 1 << kBlockShift;
  struct Block {
    uint8_t ground;  // steps of the highest cell
    uint8_t cover;   // steps of the highest cell that may have cover, plus one; 0 for none
  };
  int BlockColumns() const { return m_blockColumns; }
  int BlockRows() const { return m_blockRows; }
  // bi < BlockColumns(), bj < BlockRows().
  Block BlockAt(int bi, int bj) const { return m_blocks[static_cast<size_t>(bi) * m_blockRows + bj]; }
  int BlockGround(Block block) const { return m_base + m_step * block.ground; }
  static bool BlockMayHaveCover(Block block) { return block.cover != 0; }
  // Only for a block that may have cover.
  int BlockCoverGround(Block block) const { return m_base + m_step * (block.cover - 1); }

  // From the posts (post (i, j) at i * rows + j) and the terrain's index.
  void Build(const std::vector<int16_t>& posts, int columns, int rows, const TerrainIndex& index);

 private:
  int m_columns = 0;
  int m_rows = 0;
  int m_base = 0;
  int m_step = 1;
  std::vector<uint8_t> m_cells;  // cell (i, j) at i * m_rows + j
  int m_blockColumns = 0;
  int m_blockRows = 0;
  std::vector<Block> m_blocks;  // block (bi, bj) at bi * m_blockRows + bj
};

// The bound of a map, built on first use and again after its posts, the
// area list or an area's outline changed (the same marks its terrain index
// follows). Lines of sight may ask it from several threads while the map
// stays unchanged; the build is done once, under a lock.
class ElevationBoundCache {
 public:
  ElevationBoundCache() = default;
  // A copy starts empty: it builds its own bound on first use.
  ElevationBoundCache(const ElevationBoundCache&) {}
  ElevationBoundCache& operator=(const ElevationBoundCache&) { return *this; }

  // postStamp changes whenever the posts or the grid's size change.
  // Inline: every line of sight asks it.
  const ElevationBound& Get(uint64_t postStamp, const std::vector<int16_t>& posts, int columns, int rows,
                            const CTerrainArray& terrain) const {
    if (m_postStamp.load(std::memory_order_acquire) == postStamp &&
        m_listStamp.load(std::memory_order_acquire) == terrain.m_areas.Stamp() &&
        m_epoch.load(std::memory_order_acquire) == TerrainGeometryEpoch()) {
      return m_bound;
    }
    return Rebuild(postStamp, posts, columns, rows, terrain);
  }

 private:
  const ElevationBound& Rebuild(uint64_t postStamp, const std::vector<int16_t>& posts, int columns, int rows,
                                const CTerrainArray& terrain) const;

  mutable std::mutex m_mutex;
  mutable std::atomic<uint64_t> m_postStamp{0};
  mutable std::atomic<uint64_t> m_listStamp{0};
  mutable std::atomic<uint64_t> m_epoch{0};
  mutable ElevationBound m_bound;
};

}  // namespace qor
