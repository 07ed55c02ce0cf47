/*
 * Keeps a byte for each 8 x 8 block of a picture and turns noted rectangles into set bytes, so
 * that a reader can later visit only the touched blocks. Reset with a positive size has to come
 * first; until then m_all is true and Note returns at once. Once m_all is set the bytes are no
 * longer kept up, and only such a Reset clears it.
 */
#include "display/written_cells.h"

#include <cstring>

namespace qor {

void WrittenCells::Reset(int width, int height) {
  if (width <= 0 || height <= 0) {
    m_width = m_height = m_columns = m_rows = 0;
    m_cells.clear();
    m_all = true;
    return;
  }
  const int columns = (width + kCell - 1) >> kCellShift;
  const int rows = (height + kCell - 1) >> kCellShift;
  if (columns != m_columns || rows != m_rows || m_all) {
    m_columns = columns;
    m_rows = rows;
    m_cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  } else if (m_firstRow <= m_lastRow) {
    // Only the rows written since the last reset hold set cells.
    std::memset(m_cells.data() + static_cast<size_t>(m_firstRow) * m_columns, 0,
                static_cast<size_t>(m_lastRow - m_firstRow + 1) * m_columns);
  }
  m_width = width;
  m_height = height;
  m_written = 0;
  // Half, rounded down: a 20 x 20 picture has 3 x 3 cells, so m_most is 4 and the fifth set cell
  // sets m_all.
  m_most = m_cells.size() / 2;
  m_firstRow = m_rows;
  m_lastRow = -1;
  m_all = false;
}

void WrittenCells::Note(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (m_all) return;
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, m_width);
  bottom = std::min<int64_t>(bottom, m_height);
  if (right <= left || bottom <= top) return;
  const int c0 = static_cast<int>(left >> kCellShift), c1 = static_cast<int>((right - 1) >> kCellShift);
  const int r0 = static_cast<int>(top >> kCellShift), r1 = static_cast<int>((bottom - 1) >> kCellShift);
  if (static_cast<size_t>(c1 - c0 + 1) * static_cast<size_t>(r1 - r0 + 1) > m_most) {
    m_all = true;
    return;
  }
  for (int r = r0; r <= r1; ++r) {
    uint8_t* cells = m_cells.data() + static_cast<size_t>(r) * m_columns;
    for (int c = c0; c <= c1; ++c) {
      // Adds 1 only for a cell still 0, so overlapping rectangles do not count a cell twice.
      m_written += cells[c] ^ 1u;
      cells[c] = 1;
    }
  }
  m_firstRow = std::min(m_firstRow, r0);
  m_lastRow = std::max(m_lastRow, r1);
  if (m_written > m_most) m_all = true;
}

}  // namespace qor
