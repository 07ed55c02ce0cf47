#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/node.h"

class CAITerrain;
class CAITerrainRoute;
class CHierarchyPlatoon;
class CQorGameMap;
class CTerrain;

namespace qor {
class MapObstacles;
class UnitsComponent;
}  // namespace qor

// A path: owned nodes in travel order. Node 0 of a unit's path is the unit's
// own position.
class CNodeArray : public CObject, public qor::ObArray<CNode> {
  QOR_DECLARE_SERIAL(CNodeArray)
 public:
  CNodeArray() = default;
  // Copies every node (position and orders), markers reloaded.
  CNodeArray(const CNodeArray& src);
  CNodeArray& operator=(const CNodeArray&) = delete;
  ~CNodeArray() override;

  // The plain object array of nodes.
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Every stop node holds (or stops holding) until released; a Start Time a
  // node already had is kept. The node count.
  int SetHoldAtStops(bool hold);
  // One node at (x, y) with a Stop, held when `hold`.
  void ResetToPoint(float x, float y, bool hold);

  // --- route building (route_builder.cpp, route_detour.cpp) -----------------
  // A new path from the start to the destination around what blocks the
  // platoon's movers, ending with a Stop (held for a computer side) and a
  // node at the facing point. 1 when built, also when it ends early before
  // an obstruction nothing leads past; 0 on failure, the nodes laid so far
  // kept.
  int BuildRoute(int unitSize, float width, float lookAhead, float startX, float startY, float destX,
                 float destY, float faceX, float faceY, qor::UnitsComponent* units, qor::MapObstacles* obstacles,
                 CHierarchyPlatoon* platoon, int detourValue, CQorGameMap* map,
                 const std::vector<std::string>& formations, const std::string& formationName, int moverClass);
  // Walks the path leg by leg and inserts nodes where a leg is blocked;
  // (*endX, *endY) gets the last node. Always 1.
  int RefineRoute(int unitSize, float width, float lookAhead, float* endX, float* endY,
                  qor::UnitsComponent* units, qor::MapObstacles* obstacles, CHierarchyPlatoon* platoon,
                  int detourValue, CQorGameMap* map, const std::vector<std::string>& formations,
                  const std::string& formationName, int moverClass, int extra, bool clearOrders, float maxStep,
                  bool skipLastLeg);
  // A path around the help-map area (else the terrain object) from one
  // point toward another. 1 when laid (possibly in part), 0 when it cannot
  // start.
  int BuildDetour(CAITerrain* area, CTerrain* terrain, float width, float lookAhead, float fromX, float fromY,
                  float toX, float toY, int side, qor::UnitsComponent* units, qor::MapObstacles* obstacles,
                  CHierarchyPlatoon* platoon, int value, CQorGameMap* map, const std::string& wideName,
                  const std::string& wideMarker, int moverClass, int extra);
  // The route's points from startIndex on (backwards with `reverse`) as
  // nodes, narrowing where the route is no wider than the threshold.
  void AppendRoutePoints(const std::vector<std::string>& formations, qor::UnitsComponent* units,
                         float widthThreshold, bool reverse, int startIndex, const CAITerrainRoute* route,
                         CQorGameMap* map, int moverClass, float* curX, float* curY);
  // The same, inserted after *insertIndex; nodes the route made redundant
  // before node *endIndex - 1 are dropped. Both indices follow.
  void InsertRoutePoints(const std::vector<std::string>& formations, qor::UnitsComponent* units,
                         float widthThreshold, bool reverse, int startIndex, const CAITerrainRoute* route,
                         CQorGameMap* map, int moverClass, float* curX, float* curY, int* insertIndex,
                         int* endIndex);
  // Cuts the path after the node nearest (x, y); the last node's position.
  void TruncateAtNearest(float x, float y, float* outX, float* outY);
  // Copies of the other path's nodes after its first.
  void AppendFrom(const CNodeArray* other);
  // A node 10 units along the heading after the first stop (the last node
  // stops when none does). 0 for an empty path or without a map.
  int InsertFacingNode(float heading, CQorGameMap* map, bool hold);
  float GetFirstLegLength() const;

  int m_lastNodeProvisional = 0;  // the last node is drawn without marker
};
