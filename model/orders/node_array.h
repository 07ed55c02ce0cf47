#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "model/orders/node.h"

class CAITerrain;
class CAITerrainRoute;
class CHierarchyPlatoon;
class CQorDatabase;
class CQorGameMap;
class CTerrain;
class CUnit;

namespace qor {
class MapObstacles;
class UnitsComponent;
}  // namespace qor

// A path: owned nodes in travel order. Node 0 of a unit's path is the unit's
// own position.
// Every unit and platoon holds one: their blocks come from the small-object pool.
class CNodeArray : public CObject,
                   public qor::ObArray<CNode, qor::PooledElements<CNode>>,
                   public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CNodeArray)
 public:
  CNodeArray() = default;
  // Copies every node (position and orders), markers reloaded.
  CNodeArray(const CNodeArray& src);
  CNodeArray& operator=(const CNodeArray&) = delete;
  ~CNodeArray() override;

  // The plain object array of nodes.
  // A stored null node is dropped: a path's walks use every node.
  void Serialize(CArchive& ar) override { SerializeItems(ar, qor::NullElements::Drop); }

  // Every stop node holds (or stops holding) until released; a Start Time a
  // node already had is kept. The node count.
  int SetHoldAtStops(bool hold);
  // One node at (x, y) with a Stop, held when `hold`.
  void ResetToPoint(float x, float y, bool hold);

  // The heading of the leg from node 0 to node 1 (radians, 0 north,
  // clockwise); -99.0 with fewer than two nodes.
  float GetFirstLegHeading() const;
  // 0 without change for an invalid index or the only node; else 1.
  int RemoveNodeAt(int index);
  // Drops the reached node 0. The last node left stops there (and with
  // `hold` waits until released). 1 when the new node 0 has a Stop.
  int RemoveFirstNode(bool hold);
  // Node 0 stops; with `hold` it waits until released.
  void HoldFirstNode(bool hold);
  // Releases every node whose Start Time has come at `now`; 1 when that
  // freed node 0 from its Stop.
  int ReleaseDueNodes(CTimeSpan now, int extra);
  // This path becomes `src` moved so that its node 0 lands on (x, y), the
  // nodes kept on the map. 0 (nothing changed) for an empty source.
  int CopyTranslated(const CNodeArray& src, float x, float y, CQorGameMap* map);
  // This path becomes `src` with node 0 replaced by (x, y); the other nodes
  // keep their places. 0 (nothing changed) for an empty source.
  int CopyWithStart(const CNodeArray& src, float x, float y, CQorGameMap* map);
  void TranslateBy(float dx, float dy, CQorGameMap* map);
  // Every node's Start Time moves earlier (later) by `span`, not below 0.
  virtual void ShiftStartTimesBack(CTimeSpan span);
  virtual void ShiftStartTimesForward(CTimeSpan span);
  // The unit's own path made from its platoon's: the platoon's nodes moved
  // by the unit's offset from the platoon's node 0 (or in their own places
  // with `keepPositions`); the unit runs node 0's orders at once and leaves
  // emplacing until its next stop. 0 without a platoon path, unit or map.
  int BuildFromPlatoonPath(const CNodeArray* platoonPath, CUnit* unit, CQorDatabase* db,
                           qor::UnitsComponent* units, int unitIndex, int arrayIndex, CQorGameMap* map,
                           bool keepPositions);

  // --- the builder's path editing (node_array_builder.cpp) -----------------
  // The unit's path made from its platoon's, as BuildFromPlatoonPath makes
  // it (with `absolute` the later nodes keep the platoon path's places);
  // false when nothing was built.
  bool BuildUnitPathFrom(const CNodeArray* platoonPath, CUnit* unit, int unitIndex, int arrayIndex,
                         CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units, bool absolute) {
    return BuildFromPlatoonPath(platoonPath, unit, db, units, unitIndex, arrayIndex, map, absolute) != 0;
  }
  // The clock test's step for one path: every node's due Start Time goes
  // with its Stops. True when that released node 0 from its Stop.
  bool ExpireStartTimes(CTimeSpan now) { return ReleaseDueNodes(now, 0) != 0; }
  // True when some node stands exactly at (x, y).
  bool HasNodeAt(float x, float y) const;

  // A node kept on the map, inserted at the index; the node.
  CNode* InsertClamped(int index, float x, float y, const CNodeOrderArray* orders, CQorGameMap* map);
  // --- drawing (node_drawing.cpp) -------------------------------------------
  // The legs in the pen pair of the path's kind, then each node's marker
  // (none for a provisional last node) and, with `showBlocked`, the first
  // blocked point of each leg. Nothing (0) without an elevation map in use.
  int Draw(CQorGameMap* map, bool showBlocked, bool edited, bool hierarchy, int unitSize);
  // The last node whose marker or whose square of the zoom's tolerance holds
  // the map point; -99 when none.
  int HitTest(float x, float y, CQorGameMap* map) const;
  // --- route building (route_builder.cpp, route_detour.cpp) -----------------
  // A new path from the start to the destination around what blocks the
  // platoon's movers, ending with a Stop (held for a computer side) and a
  // node at the facing point. 1 when built, also when it ends early before
  // an obstruction nothing leads past; 0 on failure, the nodes laid so far
  // kept.
  int BuildRoute(int unitSize, float width, float lookAhead, float startX, float startY, float destX,
                 float destY, float faceX, float faceY, qor::UnitsComponent* units,
                 qor::MapObstacles* obstacles, CHierarchyPlatoon* platoon, int detourValue, CQorGameMap* map,
                 const std::vector<std::string>& formations, const std::string& formationName,
                 int moverClass);
  // Walks the path leg by leg and inserts nodes where a leg is blocked;
  // (*endX, *endY) gets the last node. Always 1.
  int RefineRoute(int unitSize, float width, float lookAhead, float* endX, float* endY,
                  qor::UnitsComponent* units, qor::MapObstacles* obstacles, CHierarchyPlatoon* platoon,
                  int detourValue, CQorGameMap* map, const std::vector<std::string>& formations,
                  const std::string& formationName, int moverClass, int extra, bool clearOrders,
                  float maxStep, bool skipLastLeg);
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

 private:
  void AppendClamped(float x, float y, const CNodeOrderArray* orders, CQorGameMap* map);
};
