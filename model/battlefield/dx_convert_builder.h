#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

class BitmapImage;

// How DX Convert cuts a picture: tiles of tileWidth x tileHeight, columns x
// rows of them, laid perRow to a row of the sheet behind a black slot 0.
struct TileLayout {
  int tileWidth = 0;
  int tileHeight = 0;
  int perRow = 0;
  int sheetRows = 0;
  int columns = 0;
  int rows = 0;

  int Count() const { return columns * rows; }
  int SheetWidth() const { return perRow * tileWidth; }
  int SheetHeight() const { return sheetRows * tileHeight; }
};

// The widest tile (then the tallest, then the fewest per sheet row) that
// divides the picture exactly and gives a sheet no wider than 640 and no
// taller than 32767 pixels; false when none does.
bool FindTileLayout(int width, int height, TileLayout* layout);

// The sheet: slot 0 black, tile (c, r) of the picture in slot
// 1 + r * columns + c, the slots after the last tile black.
BitmapImage MakeTileSheet(const BitmapImage& picture, const TileLayout& layout);

// The tile map's cells, row by row: cell (c, r) shows slot 1 + r * columns + c.
std::vector<int32_t> TileMapCells(const TileLayout& layout);

// The statistics box's text.
std::string TileLayoutStatistics(const TileLayout& layout);

// Writes a picture as an uncompressed 24-bit ".bmp" at a full path; false
// when it cannot be written.
bool WritePictureBmp(const BitmapImage& picture, const std::string& path);

// Reads a ".bmp" file (full path) into a picture; false with the bitmap
// reader's message when it is not a readable bitmap.
bool ReadPictureBmp(const std::string& path, BitmapImage* picture);
bool ReadPictureBmpBytes(const std::vector<uint8_t>& bytes, BitmapImage* picture);

}  // namespace qor

namespace qor {

// The files of DX Convert from a picture read: the sheet as a ".bmp" and,
// when mapPath is not empty, the tile map. False (after a message) when no
// tile size fits or a file cannot be written; `layout` holds what was used.
bool WriteTileFiles(const BitmapImage& picture, const std::string& sheetPath, const std::string& mapPath,
                    TileLayout* layout);

// The message of a picture no tile size fits.
std::string NoTileSizeText(int width, int height);

}  // namespace qor
