/*
 * Cuts a picture into equal tiles, lays them out on a sheet and writes that sheet and an optional
 * tile map. WriteTileFiles drives the steps: FindTileLayout picks the sizes, and MakeTileSheet and
 * TileMapCells both work from that one layout, so cell numbers and sheet slots agree. The bitmap
 * readers and the writer go through CDib.
 */
#include "model/battlefield/dx_convert_builder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/app_services.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "display/tile_map.h"

namespace qor {

namespace {

constexpr int kWidestTile = 640;
constexpr int kTallestTile = 500;
constexpr int kTallestSheet = 32767;

bool FromDib(const CDib& dib, BitmapImage* picture) {
  CSize size{};
  std::unique_ptr<CBitmap> bitmap = dib.MakeBitmap(&size);
  // The caller's picture is assigned only after this check, so a failed conversion leaves it as it
  // was.
  if (!bitmap || bitmap->GetImage() == nullptr || bitmap->GetImage()->IsNull()) return false;
  *picture = *bitmap->GetImage();
  return true;
}

}  // namespace

// Tries sizes from the largest down and returns the first that fits. A 1280 x 1000 picture gives
// 640 x 500 tiles, 2 columns by 2 rows, on a sheet of one tile per row and five rows.
bool FindTileLayout(int width, int height, TileLayout* layout) {
  if (width <= 0 || height <= 0) return false;
  for (int w = std::min(kWidestTile, width); w >= 1; --w) {
    if (width % w != 0) continue;
    for (int h = std::min(kTallestTile, height); h >= 1; --h) {
      if (height % h != 0) continue;
      // Counted in 64 bits, since tiny tiles on a huge picture could overflow an int before the
      // sheet limit rejects them.
      const int64_t columns = width / w, rows = height / h;
      const int64_t n = columns * rows;
      for (int k = 1; k <= kWidestTile / w; ++k) {
        // Rounds up, with one extra slot for the black slot 0: 4 tiles at 2 per row need (4 + 1 +
        // 1) / 2 = 3 rows.
        const int64_t sheetRows = (n + 1 + k - 1) / k;
        // Too tall a sheet moves on to more tiles per row. A 641 x 500 picture ends with 1 x 500
        // tiles at 10 per row, 65 rows or 32500 pixels high.
        if (sheetRows * h > kTallestSheet) continue;
        *layout = {w, h, k, static_cast<int>(sheetRows), static_cast<int>(columns), static_cast<int>(rows)};
        return true;
      }
    }
  }
  return false;
}

BitmapImage MakeTileSheet(const BitmapImage& picture, const TileLayout& layout) {
  // A new picture is black: slot 0 and the slots after the last tile stay so.
  BitmapImage sheet(layout.SheetWidth(), layout.SheetHeight());
  // A null sheet goes back to the caller before any row is touched; WritePictureBmp then reports
  // it as a failure.
  if (sheet.IsNull()) return sheet;
  const size_t rowBytes = size_t(layout.tileWidth) * sizeof(uint32_t);
  for (int r = 0; r < layout.rows; ++r) {
    for (int c = 0; c < layout.columns; ++c) {
      // With 2 columns and one tile per row, tile (1, 1) gets slot 4 and lands at y = 4 *
      // tileHeight.
      const int slot = 1 + r * layout.columns + c;
      const int dx = (slot % layout.perRow) * layout.tileWidth;
      const int dy = (slot / layout.perRow) * layout.tileHeight;
      for (int y = 0; y < layout.tileHeight; ++y) {
        std::memcpy(sheet.Row(dy + y) + dx, picture.Row(r * layout.tileHeight + y) + c * layout.tileWidth,
                    rowBytes);
      }
    }
  }
  return sheet;
}

std::vector<int32_t> TileMapCells(const TileLayout& layout) {
  std::vector<int32_t> cells(size_t(layout.Count()));
  // Must follow the slot numbering in MakeTileSheet, which starts at 1 behind the black slot.
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int32_t>(i + 1);
  return cells;
}

std::string TileLayoutStatistics(const TileLayout& layout) {
  return "Tile Width:  " + std::to_string(layout.tileWidth) +
         "\r\nTile Height:  " + std::to_string(layout.tileHeight) +
         "\r\nNumber of Tiles:  " + std::to_string(layout.Count());
}

bool WritePictureBmp(const BitmapImage& picture, const std::string& path) {
  CDC dc;
  CBitmap bitmap;
  if (picture.IsNull() || !dc.CreateCompatibleDC(nullptr)) return false;
  // The bitmap takes ownership of what it adopts, so it is given a copy and the caller keeps the
  // picture.
  bitmap.Adopt(std::make_unique<BitmapImage>(picture));
  dc.SelectObject(&bitmap);
  CDib dib(&dc, 24, false);
  return !dib.IsEmpty() && dib.WritePath(path);
}

bool ReadPictureBmp(const std::string& path, BitmapImage* picture) {
  CDib dib;
  return dib.ReadPath(path) && FromDib(dib, picture);
}

bool ReadPictureBmpBytes(const std::vector<uint8_t>& bytes, BitmapImage* picture) {
  CDib dib;
  return dib.ReadBytes(bytes) && FromDib(dib, picture);
}

std::string NoTileSizeText(int width, int height) {
  return "No tile size fits a picture of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels.\r\nThe tiles must divide the picture exactly, and their sheet may be no wider than 640\r\n"
         "and no taller than 32767 pixels.";
}

bool WriteTileFiles(const BitmapImage& picture, const std::string& sheetPath, const std::string& mapPath,
                    TileLayout* layout) {
  if (!FindTileLayout(picture.Width(), picture.Height(), layout)) {
    AfxMessageBox(NoTileSizeText(picture.Width(), picture.Height()), "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  // The sheet goes first; if the map then fails, the sheet file is already on disk though the
  // result is false.
  if (!WritePictureBmp(MakeTileSheet(picture, *layout), sheetPath)) {
    AfxMessageBox("The tile sheet could not be written to " + sheetPath + ".", "Error", MsgButtons::Ok,
                  MsgIcon::Error);
    return false;
  }
  // No map path means only the sheet was wanted, which counts as success.
  if (mapPath.empty()) return true;
  CTileMap tiles(nullptr, nullptr);
  if (!tiles.SetCells(layout->columns, layout->rows, TileMapCells(*layout)) ||
      !tiles.WriteFile(mapPath.c_str())) {
    AfxMessageBox("The tile map could not be written to " + mapPath + ".", "Error", MsgButtons::Ok,
                  MsgIcon::Error);
    return false;
  }
  return true;
}

}  // namespace qor
