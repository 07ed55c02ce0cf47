#pragma once

class CQorGameMap;
class CSprite;

namespace qor {

// Centres a marker on a map position at the map's zoom and scroll and draws
// it on the display's back buffer when it meets the view; true when drawn.
bool DrawMarkerAtMapPoint(CSprite& sprite, float x, float y, CQorGameMap* map);

}  // namespace qor
