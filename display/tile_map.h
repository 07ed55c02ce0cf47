#pragma once

#include <cstdint>
#include <vector>

#include "display/bitmap_image.h"
#include "display/gdi_types.h"

class CScreen;
class CSpriteSheet;
class CSurface;

namespace qor {

// The pixels of a picture some drawing surely wrote, noted as rectangles;
// one bit a pixel.
class WrittenPixels {
 public:
  // Nothing noted, for a picture of this size.
  void Reset(int width, int height);
  // The rectangle cut to the picture.
  void Note(const CRect& r);
  // True when every pixel of the picture is noted.
  bool All() const;
  // True when every pixel of the rectangle (cut to the picture) is noted.
  bool AllIn(const CRect& r) const;
  bool Noted(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_width && y < m_height &&
           (m_bits[m_rowWords * static_cast<size_t>(y) + static_cast<size_t>(x) / 64] >> (x % 64) & 1) != 0;
  }

 private:
  int m_width = 0;
  int m_height = 0;
  size_t m_rowWords = 0;
  std::vector<uint64_t> m_bits;
};

}  // namespace qor

// The map picture: a grid of cells naming tiles of a tile sheet, read from a
// ".map" file, drawn at the view's scroll position and scale.
class CTileMap {
 public:
  // Cell values with a meaning of their own.
  static constexpr int32_t kEmptyCell = 0;    // nothing drawn
  static constexpr int32_t kBlackCell = -99;  // filled black

  CTileMap(CSpriteSheet* tiles, CScreen* screen);
  ~CTileMap();

  // The ".map" file: int32 width, int32 height, then width x height int32
  // cells row by row. False for a null path, a file that does not open, a
  // width or height that is not positive, or a size that disagrees with the
  // file; the cells held before are then kept.
  bool ReadFile(const char* path);
  // Writes the grid in the same form; false when the file cannot be written.
  bool WriteFile(const char* path) const;
  // Takes a grid in memory (the builder makes maps). False for a size that is
  // not positive or a cell count that disagrees.
  bool SetCells(int width, int height, std::vector<int32_t> cells);
  void FreeCells();
  // --- making maps (tile_map_builder.cpp) ---
  // A grid of width x height cells, every one `fill`; the pixel size
  // follows the tile size. False for a size that is not positive or too
  // large, the grid held before then kept.
  bool Create(int width, int height, int32_t fill);
  // Stores a cell; a cell outside the grid is refused (false), and asserts
  // in a debug build.
  bool SetCell(int column, int row, int32_t value);

  // Clamps to the map: not below 0, nor beyond the last full screen.
  void SetScroll(int x, int y);
  void ScrollByX(int dx) { m_scrollX += dx; }
  void ScrollByY(int dy) { m_scrollY += dy; }
  // The tile size stays; the new sheet must have tiles of the same size.
  void SetTileSheet(CSpriteSheet* sheet) { m_tileSheet = sheet; }
  CSpriteSheet* GetTileSheet() const { return m_tileSheet; }

  // The visible part at scale 1 (callers use it when the scale is 1.0).
  void DrawUnscaled(CSurface* target, bool keyed);
  // The visible part at any other scale.
  void DrawScaled(CSurface* target, bool keyed);
  // The same with every tile stretched whole from the map's own tile grid
  // and cut only by the target, which must be the view's size: a tile
  // gives the same pixels wherever the view is scrolled to, so a picture
  // shifted by whole pixels still matches one drawn anew.
  void DrawScaledWhole(CSurface* target, bool keyed);
  void DrawTile(CSurface* target, int x, int y, int w, int h, int sx, int sy, bool keyed);
  void DrawTileScaled(CSurface* target, int dx, int dy, int w, int h, int sx, int sy, int mx, int my,
                      bool keyed);

  // While set, the plain (unkeyed) drawing notes there the pixels it
  // surely wrote: every pixel of a tile copied or stretched whole from
  // inside the sheet, and of a black fill. Pixels a drawing may have left
  // untouched are not noted.
  void NoteWrittenIn(qor::WrittenPixels* written) { m_written = written; }

  // The cell at (column, row); 0 outside the grid.
  int32_t GetCell(int column, int row) const;
  bool HasCells() const { return !m_cells.empty(); }

  float m_scale = 1.0f;
  int m_scrollX = 0;
  int m_scrollY = 0;
  int m_width = 0;   // cells across
  int m_height = 0;  // cells down
  int m_tileWidth = 0;
  int m_tileHeight = 0;
  int m_pixelWidth = 0;
  int m_pixelHeight = 0;
  int m_tilesAcross = 0;
  int m_tilesDown = 0;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  int m_cellCount = 0;
  std::vector<int32_t> m_cells;
  float m_baseScale = 1.0f;

 private:
  // Fills the rectangle black, cut to the screen.
  void FillBlack(CSurface* target, int left, int top, int right, int bottom);
  // Starts a pass of scaled tiles: false when there is nothing to draw;
  // else the scroll is clamped to the map and (*ox, *oy) is its offset
  // within a tile.
  bool BeginScaledPass(const CSurface* target, int* ox, int* oy);
  // The cell under a tile-map pixel inside the map; black when the cells
  // are missing.
  int32_t GetCellAt(int mapX, int mapY) const;
  // Source rectangle of tile n with offsets; false when the sheet has no tiles.
  bool TileSource(int32_t n, int sx, int sy, int w, int h, CRect* src) const;

  // --- whole tiles kept at the scale they are drawn at ---
  // A tile scaled once, with the pixels it was scaled from.
  struct ScaledTile {
    std::vector<uint32_t> source;
    qor::BitmapImage picture;
    uint64_t checked = 0;  // the pass it was last checked in
    uint64_t stamp = 0;    // the sheet picture's content stamp then
  };
  // The scaled tiles of one sheet picture at one scaled size.
  struct ScaledSheet {
    const uint32_t* pixels = nullptr;  // the sheet picture's pixels
    int sheetWidth = 0, sheetHeight = 0, width = 0, height = 0;
    std::vector<ScaledTile> tiles;  // by tile number
  };
  // Copies tile n, whole and uncut, from its scaled picture into dst of the
  // target: the pixels the scaled blit of src gives. False (nothing drawn)
  // when the tile cannot be kept.
  bool DrawKeptTile(CSurface* target, int32_t n, const CRect& src, const CRect& dst, bool keyed);

  // A source rectangle of positive size wholly inside the sheet's picture.
  bool InsideSheet(const CRect& src) const;

  CSpriteSheet* m_tileSheet = nullptr;
  qor::WrittenPixels* m_written = nullptr;
  bool m_uncut = false;  // tiles drawn whole, cut only by the target
  std::vector<ScaledSheet> m_scaledSheets;
  size_t m_scaledPixels = 0;  // kept pictures and their sources
  uint64_t m_scaledPass = 0;
};
