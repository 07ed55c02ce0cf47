#pragma once

// The map tests the route builders ask, bound to one mover class, side and
// breach value.
#include <algorithm>
#include <string>

#include "common/geometry.h"
#include "model/battlefield/game_map.h"

class CAITerrain;
class CObstacle;
class CTerrain;

namespace qor {

class UnitsComponent;

// What a corridor test found.
struct CorridorHit {
  float x = kNotSetF;
  float y = kNotSetF;
  CAITerrain* area = nullptr;
  CTerrain* terrain = nullptr;
  CObstacle* other = nullptr;
  int t = 0;
};

struct RouteTests {
  CQorGameMap* map = nullptr;
  MapObstacles* obstacles = nullptr;
  int moverClass = 1;
  int side = 0;
  int extra = kNotSet;

  bool Blocked(float x, float y) const {
    return map->IsPositionBlocked(x, y, obstacles, moverClass, side, extra) != 0;
  }
  // Whether the corridor of that width from (x1, y1) toward (x2, y2),
  // lengthened by the look-ahead, is obstructed.
  bool Corridor(float x1, float y1, float x2, float y2, float width, float lookAhead,
                CorridorHit* hit = nullptr) const {
    CorridorHit local;
    CorridorHit& h = hit ? *hit : local;
    h = CorridorHit();
    return map->FindCorridorObstruction(obstacles, x1, y1, x2, y2, &h.x, &h.y, width, lookAhead, moverClass,
                                        side, &h.area, &h.other, &h.t, extra, &h.terrain, 0) != 0;
  }
};

// Brings a point onto the map: never below 0, and not beyond the map's
// extent when it has one.
inline void ClampToMapExtent(const CQorGameMap* map, float* x, float* y) {
  float w = 0, h = 0;
  const bool bounded = map && map->GetMapExtent(&w, &h);
  *x = std::max(*x, 0.0f);
  *y = std::max(*y, 0.0f);
  if (bounded) {
    *x = std::min(*x, w);
    *y = std::min(*y, h);
  }
}

// The marker piece of a formation, empty without the units component.
std::string FormationMarker(UnitsComponent* units, const std::string& name);

// The work the route builders did on this thread since it started, for the
// tests that bound it: the detours walked around an area.
struct RouteWorkCount {
  long detours = 0;
};
RouteWorkCount& RouteWork();

}  // namespace qor
