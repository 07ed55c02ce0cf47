#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/gdi_types.h"

namespace qor {

// Where a picture was written since a point in time, as a grid of small
// cells: every cell a noted rectangle touches counts as written whole. It
// says "everything" from the start, once anything unbounded was written,
// and once the cells written pass half the picture (copying them all back
// is no cheaper than copying the picture then).
class WrittenCells {
 public:
  static constexpr int kCellShift = 3;  // cells of 8 x 8 pixels
  static constexpr int kCell = 1 << kCellShift;

  // Nothing written, for a picture of this size.
  void Reset(int width, int height);
  // The rectangle (right and bottom exclusive) cut to the picture.
  void Note(int64_t left, int64_t top, int64_t right, int64_t bottom);
  void Note(const CRect& r) { Note(r.left, r.top, r.right, r.bottom); }
  void MarkAll() { m_all = true; }
  bool All() const { return m_all; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // Calls f(left, top, right, bottom) for rectangles, inside the picture,
  // that together hold every pixel written (meaningless once All()).
  template <class F>
  void ForEachRect(F&& f) const {
    for (int row = m_firstRow; row <= m_lastRow; ++row) {
      const uint8_t* cells = m_cells.data() + static_cast<size_t>(row) * m_columns;
      const int top = row << kCellShift, bottom = std::min(m_height, top + kCell);
      int c = 0;
      while (c < m_columns) {
        if (!cells[c]) {
          ++c;
          continue;
        }
        const int first = c;
        while (c < m_columns && cells[c]) ++c;
        f(first << kCellShift, top, std::min(m_width, c << kCellShift), bottom);
      }
    }
  }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_columns = 0;
  int m_rows = 0;
  std::vector<uint8_t> m_cells;
  size_t m_written = 0;  // cells set
  size_t m_most = 0;     // cells set beyond which everything counts
  int m_firstRow = 0;    // the rows of cells that may hold a set one
  int m_lastRow = -1;
  bool m_all = true;
};

}  // namespace qor
