/*
 * Builds a small sprite sheet in memory, with a distinct colour for each cell, and pieces that use
 * it, so drawing tests can tell from one pixel which cell was drawn.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/gdi_types.h"
#include "model/equipment/piece.h"
#include "tests/model/equipment/equipment_fixtures.h"

namespace qor::testing {

constexpr int kCell = 4;  // cells of 4 x 4 pixels, 3 columns, 2 rows

// Good for cells 0 to 5: cell 5 gives (220, 50, 100), while red for cell 6 would be 260 and no
// longer fit a byte. Blue stays at 100, so no cell is mistaken for magenta.
inline COLORREF CellColor(int cell) { return RGB(40 * cell + 20, 200 - 30 * cell, 100); }

// A 24-bit bottom-up bitmap file of 3 x 2 cells, each filled with its colour
// and with a magenta top-left pixel.
inline std::vector<uint8_t> SheetBmp() {
  // Bitmap rows are padded to a multiple of 4 bytes. Here 12 pixels x 3 bytes = 36 needs no
  // padding.
  const int w = 3 * kCell, h = 2 * kCell, stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b = {'B', 'M'};
  PutU32(b, static_cast<uint32_t>(54 + stride * h));
  PutU32(b, 0);
  PutU32(b, 54);
  PutU32(b, 40);
  PutU32(b, w);
  PutU32(b, h);
  PutU16(b, 1);
  PutU16(b, 24);
  for (int i = 0; i < 6; ++i) PutU32(b, 0);
  // Rows are stored from the bottom up, each pixel as blue, green, red.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      int cell = (y / kCell) * 3 + x / kCell;
      COLORREF c = (x % kCell == 0 && y % kCell == 0) ? kColorKeyMagenta : CellColor(cell);
      b.push_back(GetBValue(c));
      b.push_back(GetGValue(c));
      b.push_back(GetRValue(c));
    }
    b.resize(b.size() + static_cast<size_t>(stride - w * 3), 0);
  }
  return b;
}

inline std::unique_ptr<CPiece> Plain(const std::string& name, const std::string& file, int rows, int cols,
                                     int count) {
  auto p = std::make_unique<CPiece>();
  p->SetPieceName(name);
  p->SetBitmapFile(file);
  p->SetGrid(rows, cols, count);
  return p;
}

inline std::unique_ptr<CPieceList> List(const std::string& name, const std::string& file,
                                        const std::vector<std::string>& cells) {
  auto p = std::make_unique<CPieceList>();
  p->SetPieceName(name);
  p->SetBitmapFile(file);
  // The grid is fixed to the sheet's six cells, however many names are given.
  p->SetGrid(2, 3, 6);
  p->CellNames() = cells;
  return p;
}

}  // namespace qor::testing
