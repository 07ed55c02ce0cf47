// DX Convert's source picture: the bytes read as a bitmap, cut into a tile
// sheet and tile map, and the game map written over them loaded back and
// drawn.
#include <filesystem>
#include <vector>

#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "fuzz/fuzz_support.h"
#include "model/battlefield/dx_convert_builder.h"
#include "model/battlefield/game_map.h"

namespace qor::fuzz {

int DxConvertPicture(const uint8_t* data, size_t size) {
  testing::FakeApp& app = Application();
  BitmapImage picture;
  if (!ReadPictureBmpBytes(std::vector<uint8_t>(data, data + size), &picture)) return 0;
  const std::filesystem::path folder = app.GetFolders().Data();
  TileLayout layout;
  if (!WriteTileFiles(picture, (folder / "fuzz_tiles.bmp").string(), (folder / "fuzz_tiles.map").string(),
                      &layout)) {
    return 0;
  }
  // What the search took must cut the picture exactly into a sheet that fits.
  if (layout.tileWidth * layout.columns != picture.Width() ||
      layout.tileHeight * layout.rows != picture.Height() || layout.SheetWidth() > 640 ||
      layout.SheetHeight() > 32767 || layout.perRow * layout.sheetRows < layout.Count() + 1) {
    std::abort();
  }
  CQorGameMap made;
  made.m_tileWidth = layout.tileWidth;
  made.m_tileHeight = layout.tileHeight;
  made.m_tileCount = layout.Count() + 1;
  made.m_colourTileName = "fuzz_tiles.bmp";
  made.m_tileMapName = "fuzz_tiles.map";
  if (!made.SaveFile("fuzz_tiles.gmp")) return 0;
  static CScreen screen;
  static const bool created = screen.Create(64, 48);
  if (!created) return 0;
  CQorGameMap game;
  if (!game.LoadFile("fuzz_tiles.gmp") || !game.LoadParts(&screen)) std::abort();
  game.Draw(screen.GetBackBuffer(), 0);
  // The first tile shown is the picture's top left.
  if ((screen.GetBackBuffer()->GetImage()->Row(0)[0] ^ picture.Row(0)[0]) & 0xFFFFFFu) std::abort();
  return 0;
}

}  // namespace qor::fuzz
