// The game map's movement tests: may a unit stand at a point, what stops it
// along a corridor, and what route takes it past what is in its way.
#include <cmath>

#include "common/geometry.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_obstacles.h"
#include "model/battlefield/terrain.h"

// Asks each source of blocking in turn and returns 1 at the first that objects: the structures in
// the elevation data, the map's bounds, the AI help map, then the caller's obstacles. A null
// `obstacles` just leaves out the last test.
int CQorGameMap::IsPositionBlocked(float x, float y, qor::MapObstacles* obstacles, int moverClass,
                                   int obstacleArgA, int obstacleArgB) {
  // Without elevation data every point counts as free, and this return also keeps `m_elevation`
  // from being used below.
  if (!m_elevationLoaded) return 0;
  if (m_elevation->IsStructureBlocking(x, y, moverClass)) return 1;
  // The far edges themselves are on the map.
  if (x < 0 || y < 0 || x > float(m_elevation->m_width) || y > float(m_elevation->m_height)) return 1;
  // `found` and `obstacle` only receive what the tests report; the caller learns that the point is
  // blocked, not by what.
  CAITerrain* found = nullptr;
  if (m_aiLoaded && m_aiHelpMap->FindBlockingAt(x, y, &found, moverClass)) return 1;
  CObstacle* obstacle = nullptr;
  if (obstacles && obstacles->TestRoute(x, y, this, moverClass, &obstacle, obstacleArgA, obstacleArgB))
    return 1;
  return 0;
}

// Sweeps the corridor as a set of parallel lines and returns 1 at the first line that meets
// something. The hit is therefore the first in testing order, centre line first, and not
// necessarily the one nearest the start. `hx` and `hy` must be given; the other output pointers
// may be null.
int CQorGameMap::FindCorridorObstruction(qor::MapObstacles* obstacles, float x1, float y1, float x2, float y2,
                                         float* hx, float* hy, float width, float extension, int moverClass,
                                         int obstacleArgA, CAITerrain** aiFound, CObstacle** obstacleFound,
                                         int* regionFlag, int obstacleArgB, CTerrain** areaFound,
                                         int skipAIHelpMap) {
  // The outputs are set first: a map without elevation answers with them too.
  *hx = *hy = qor::kNotSetF;
  if (regionFlag) *regionFlag = 0;
  if (aiFound) *aiFound = nullptr;
  if (obstacleFound) *obstacleFound = nullptr;
  if (areaFound) *areaFound = nullptr;
  if (!m_elevationLoaded) return 0;
  // Two equal points give no direction to sweep, so the corridor counts as clear whatever
  // `extension` says.
  if (x1 == x2 && y1 == y2) return 0;

  // The x difference comes first, so the bearing runs clockwise from the +y axis and sine gives x,
  // cosine y. From (0, 0) to (0, 100) it is 0, and `side` then points along +x, to the right.
  const float bearing = std::atan2(x2 - x1, y2 - y1);
  const float side = bearing + 1.5707964f;
  const float length = qor::Distance(x1, y1, x2, y2) + extension;
  // A width of 30 gives 3, so lines run at 0, 10 and 20 units on both sides; a width of 4 gives 0,
  // raised to 1 for the centre line alone.
  const int n = std::max(static_cast<int>(width * 0.1f + 0.5f), 1);
  const float ax = length * std::sin(bearing), ay = length * std::cos(bearing);
  const float sx = std::sin(side), sy = std::cos(side);

  // The centre line, then 10, 20, ... units to the right and to the left.
  auto testLine = [&](float offset) {
    float lx1 = x1 + offset * sx, ly1 = y1 + offset * sy;
    float lx2 = lx1 + ax, ly2 = ly1 + ay;
    // The obstacles are tested only through this call, so skipping the AI help map skips them too.
    if (!skipAIHelpMap && m_aiLoaded &&
        m_aiHelpMap->FindLineObstruction(lx1, ly1, lx2, ly2, hx, hy, aiFound, regionFlag, obstacles, this,
                                         moverClass, obstacleArgA, obstacleArgB, obstacleFound)) {
      return true;
    }
    CTerrain* area = nullptr;
    if (m_elevation->FindObstructionAlongLine(lx1, ly1, lx2, ly2, hx, hy, &area, moverClass)) {
      if (areaFound) *areaFound = area;
      return true;
    }
    return false;
  };
  if (testLine(0.0f)) return 1;
  for (int k = 1; k < n; ++k) {
    if (testLine(10.0f * float(k)) || testLine(-10.0f * float(k))) return 1;
  }
  return 0;
}

// Looks for a way past in a fixed order: breaches of the terrain area, the obstacles, the region's
// own routes, then the whole AI help map. The first usable answer fills `out` and returns 1. The
// two unnamed parameters are ignored.
int CQorGameMap::FindPathObstruction(qor::MapObstacles* obstacles, float x, float y, int, int, float heading,
                                     int moverClass, int side, CAITerrainRegion* region, CTerrain* area,
                                     CObstacle* obstacle, qor::PathObstruction* out, int longSearch) {
  out->x = out->y = qor::kNotSetF;
  out->route = nullptr;
  out->crossingRoute.reset();
  out->index = 0;
  out->flag = 0;
  // A reported find counts only with a route and a point whose coordinates are not negative.
  auto valid = [&]() { return out->x >= 0 && out->y >= 0 && out->route != nullptr; };
  auto reset = [&]() {
    out->x = out->y = qor::kNotSetF;
    out->route = nullptr;
    out->crossingRoute.reset();
  };

  // Crossings of breach lanes and obstacles make a route the caller owns.
  auto crossing = [&](bool found, CAITerrainRoute* made) {
    // `crossingRoute` takes ownership even when nothing was found, so that `reset()` frees the
    // route; `out->route` is a plain pointer to the same object.
    out->crossingRoute.reset(made);
    out->route = made;
    if (found && valid()) {
      out->flag = 1;
      out->index = 0;
      return true;
    }
    reset();
    return false;
  };
  if (area) {
    // A terrain area's lanes are asked directly, with or without obstacles.
    std::unique_ptr<CAITerrainRoute> made;
    int found = area->m_breaches.FindCrossing(x, y, 0, 0, heading, moverClass, side, this, obstacles, &out->x,
                                              &out->y, made);
    if (crossing(found != 0, made.release())) return 1;
  }
  if (obstacles) {
    CAITerrainRoute* made = nullptr;
    int found =
        obstacles->FindCrossing(x, y, heading, moverClass, side, this, obstacle, &out->x, &out->y, &made);
    if (crossing(found != 0, made)) return 1;
  }

  // Here only `out->route` is filled and `crossingRoute` stays empty, so the caller gets no
  // ownership of the route.
  auto entry = [&](const CAITerrainArray* routes) {
    if (!routes) return false;
    bool found = routes->FindRouteEntry(x, y, heading, moverClass, obstacles, side, this, &out->x, &out->y,
                                        &out->route, &out->index, &out->flag, longSearch);
    if (found && valid()) return true;
    reset();
    return false;
  };
  if (region && entry(region->m_subObjects.get())) return 1;
  if (m_aiLoaded && entry(m_aiHelpMap.get())) return 1;
  return 0;
}

std::vector<CAITerrainSBF*> CQorGameMap::SelectSBFPositionsFacingTarget(float x, float y, float radius,
                                                                        float targetX, float targetY) const {
  if (!m_aiLoaded) return {};
  return m_aiHelpMap->SelectSBFFacingTarget(x, y, radius, targetX, targetY);
}

std::vector<CAITerrainSBF*> CQorGameMap::SelectSBFPositionsInSector(float x, float y, float fromBearing,
                                                                    float toBearing, float minDistance,
                                                                    float maxDistance) const {
  if (!m_aiLoaded) return {};
  return m_aiHelpMap->SelectSBFInSector(x, y, fromBearing, toBearing, minDistance, maxDistance);
}

std::vector<CAITerrainSBF*> CQorGameMap::SelectSBFPositionsFacingDirection(float x, float y, float radius,
                                                                           float heading, int bosMask) const {
  if (!m_aiLoaded) return {};
  return m_aiHelpMap->SelectSBFFacingDirection(x, y, radius, heading, bosMask);
}
