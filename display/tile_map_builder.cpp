// The builder's side of the tile map: grids made in memory and cells written
// one by one, for the map making that writes ".map" files.
#include <cassert>
#include <cstdint>
#include <vector>

#include "display/tile_map.h"

bool CTileMap::Create(int width, int height, int32_t fill) {
  if (width <= 0 || height <= 0) return false;
  const int64_t count = static_cast<int64_t>(width) * height;
  // A grid this large is no map: refused before allocating it.
  if (count > INT32_MAX / 4) return false;
  return SetCells(width, height, std::vector<int32_t>(static_cast<size_t>(count), fill));
}

bool CTileMap::SetCell(int column, int row, int32_t value) {
  const bool inside = column >= 0 && row >= 0 && column < m_width && row < m_height &&
                      static_cast<size_t>(row) * m_width + column < m_cells.size();
  assert(inside && "tile map cell outside the grid");
  if (!inside) return false;
  m_cells[static_cast<size_t>(row) * m_width + column] = value;
  return true;
}
