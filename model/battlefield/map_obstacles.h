#pragma once

class CAITerrainRoute;
class CChem;
class CObstacle;
class CQorGameMap;

namespace qor {

// What the map's movement tests ask of the document's obstacles (the
// obstacle arrays of the three sides). The document implements it; a test
// may script it.
class MapObstacles {
 public:
  virtual ~MapObstacles() = default;

  // Non-zero with the obstacle when one blocks a unit of the mover class at
  // the point; aircraft are never blocked.
  virtual int TestRoute(float x, float y, CQorGameMap* map, int moverClass, CObstacle** found, int askingSide,
                        int param) = 0;
  // Non-zero with the obstacle and the point where the step from (x1, y1) to
  // (x2, y2) meets one.
  virtual int TestStep(float x1, float y1, float x2, float y2, CQorGameMap* map, int moverClass,
                       CObstacle** found, float* hx, float* hy, int askingSide, int param) {
    return 0;
  }
  // The crossing of the obstacles in the way of a unit at (x, y) heading on:
  // non-zero with its entry point and a new route the caller owns. `given`
  // is tried first. Route building leads units through obstacles only by
  // these crossings, so every implementation answers it
  // (qor::FindCrossingOfSides over the sides' arrays).
  virtual int FindCrossing(float x, float y, float heading, int moverClass, int side, CQorGameMap* map,
                           CObstacle* given, float* ex, float* ey, CAITerrainRoute** route) = 0;
  // --- look-ups of the unit tick ------------------------------------------
  // The index of the obstacle (not a chemical area) at the point in its
  // side's array, searching enemy, friendly, then neutral, each only when
  // present; *side is the side to search in (-1 any) and receives the side
  // found. -99 when none.
  virtual int FindObstacleAt(float x, float y, int* side, CQorGameMap* map, int flag) = 0;
  // The obstacle at that index of the side's array, not a chemical area;
  // null otherwise.
  virtual CObstacle* GetObstacle(int index, int side) = 0;
  // The same two for chemical areas.
  virtual int FindChemicalAreaAt(float x, float y, int* side, CQorGameMap* map) = 0;
  virtual CChem* GetChemicalArea(int index, int side) = 0;
};

}  // namespace qor
