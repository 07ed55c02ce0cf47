#pragma once

class CDC;
class CPen;
class CSprite;
class CQorGameMap;

namespace qor {

// Markers and outlines placed at map positions on the game map's view.
// Nothing is placed, drawn or hit without an elevation map in use and a tile
// map: every answer is then false.

// The game map can place map positions on its view.
bool CanPlaceOnMap(const CQorGameMap* map);
// The map-bitmap pixel of a map position.
bool MapPointToPixel(const CQorGameMap* map, float x, float y, int* px, int* py);
// The view pixel of a map position.
bool MapPointToView(const CQorGameMap* map, float x, float y, int* vx, int* vy);
// Centres the sprite on the map position at the view's zoom and scroll.
bool PlaceSpriteAtMapPoint(CSprite& sprite, const CQorGameMap* map, float x, float y);
// The placed sprite's scaled rectangle meets the view.
bool SpriteMeetsView(const CSprite& sprite, const CQorGameMap* map);
// Draws the placed sprite into the back buffer when it meets the view; true
// when drawn.
bool DrawPlacedSprite(CSprite& sprite, CQorGameMap* map);
// Places and draws; true when drawn.
bool DrawSpriteAtMapPoint(CSprite& sprite, CQorGameMap* map, float x, float y);

// A line drawn twice, first with the heavy pen of a pair, then with the light.
void DrawLinePair(CDC* dc, CPen* heavy, CPen* light, int x1, int y1, int x2, int y2);
// An ellipse outline in the box, drawn the same way with the hollow brush.
void DrawEllipsePair(CDC* dc, CPen* heavy, CPen* light, int left, int top, int right, int bottom);
// The two ends lie off the view beyond one and the same edge.
bool BothBeyondOneEdge(int x1, int y1, int x2, int y2, int width, int height);

}  // namespace qor
