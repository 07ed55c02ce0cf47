/*
 * Places a sprite for a map position through the elevation map and the tile map, and draws it only
 * if some part falls inside the view.
 */
#include "model/battlefield/map_marker.h"

#include "common/app_services.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"

namespace qor {

bool DrawMarkerAtMapPoint(CSprite& sprite, float x, float y, CQorGameMap* map) {
  CScreen* screen = HasApp() ? App().GetScreen() : nullptr;
  CSurface* target = screen ? screen->GetBackBuffer() : nullptr;
  const CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  if (emp == nullptr || map->GetTileMap() == nullptr || target == nullptr) return false;
  int px = 0;
  int py = 0;
  emp->MapToPixel(x, y, &px, &py);
  // Must precede the view test, which reads the sprite's placed position.
  sprite.PlaceAtMapPoint(&px, &py, map->GetTileMap());
  const int w = sprite.GetScaledWidth();
  const int h = sprite.GetScaledHeight();
  // Touching an edge is not enough: at x -10 with width 10, nothing shows.
  if (sprite.m_x >= map->GetViewWidth() || sprite.m_y >= map->GetViewHeight() || sprite.m_x + w <= 0 ||
      sprite.m_y + h <= 0) {
    return false;
  }
  return sprite.Draw(target) == DD_OK;
}

}  // namespace qor
