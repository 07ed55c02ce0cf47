#include "model/battlefield/map_sprite.h"

#include "display/dc.h"
#include "display/gdi_objects.h"
#include "display/sprite.h"
#include "display/tile_map.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"

namespace qor {

bool CanPlaceOnMap(const CQorGameMap* map) {
  return map != nullptr && map->GetElevationMap() != nullptr && map->GetTileMap() != nullptr;
}

bool MapPointToPixel(const CQorGameMap* map, float x, float y, int* px, int* py) {
  if (!CanPlaceOnMap(map)) return false;
  map->GetElevationMap()->MapToPixel(x, y, px, py);
  return true;
}

bool MapPointToView(const CQorGameMap* map, float x, float y, int* vx, int* vy) {
  int px = 0, py = 0;
  if (!MapPointToPixel(map, x, y, &px, &py)) return false;
  map->MapPixelToView(px, py, vx, vy);
  return true;
}

bool PlaceSpriteAtMapPoint(CSprite& sprite, const CQorGameMap* map, float x, float y) {
  int px = 0, py = 0;
  if (!MapPointToPixel(map, x, y, &px, &py)) return false;
  sprite.PlaceAtMapPoint(&px, &py, map->GetTileMap());
  return true;
}

bool SpriteMeetsView(const CSprite& sprite, const CQorGameMap* map) {
  if (map == nullptr || sprite.GetSheet() == nullptr) return false;
  const int w = sprite.GetScaledWidth();
  const int h = sprite.GetScaledHeight();
  return w > 0 && h > 0 && sprite.m_x < map->GetViewWidth() && sprite.m_y < map->GetViewHeight() &&
         sprite.m_x + w > 0 && sprite.m_y + h > 0;
}

bool DrawPlacedSprite(CSprite& sprite, CQorGameMap* map) {
  if (!SpriteMeetsView(sprite, map)) return false;
  CSurface* target = map->GetDrawSurface();
  return target != nullptr && sprite.Draw(target) == DD_OK;
}

bool DrawSpriteAtMapPoint(CSprite& sprite, CQorGameMap* map, float x, float y) {
  return PlaceSpriteAtMapPoint(sprite, map, x, y) && DrawPlacedSprite(sprite, map);
}

void DrawLinePair(CDC* dc, CPen* heavy, CPen* light, int x1, int y1, int x2, int y2) {
  if (dc == nullptr) return;
  CPen* old = dc->GetCurrentPen();
  for (CPen* pen : {heavy, light}) {
    if (pen == nullptr) continue;
    dc->SelectObject(pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
  }
  if (old != nullptr) dc->SelectObject(old);
}

void DrawEllipsePair(CDC* dc, CPen* heavy, CPen* light, int left, int top, int right, int bottom) {
  if (dc == nullptr) return;
  CPen* oldPen = dc->GetCurrentPen();
  CBrush* oldBrush = dc->GetCurrentBrush();
  dc->SelectStockObject(HOLLOW_BRUSH);
  for (CPen* pen : {heavy, light}) {
    if (pen == nullptr) continue;
    dc->SelectObject(pen);
    dc->Ellipse(left, top, right, bottom);
  }
  if (oldPen != nullptr) dc->SelectObject(oldPen);
  if (oldBrush != nullptr) dc->SelectObject(oldBrush);
}

bool BothBeyondOneEdge(int x1, int y1, int x2, int y2, int width, int height) {
  return (x1 < 0 && x2 < 0) || (x1 >= width && x2 >= width) || (y1 < 0 && y2 < 0) ||
         (y1 >= height && y2 >= height);
}

}  // namespace qor
