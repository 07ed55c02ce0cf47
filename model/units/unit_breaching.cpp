// A breaching unit on its leg: starting a lane where an obstacle or a
// structure stops it, and driving along it tick by tick.
#include <cmath>

#include "model/battlefield/breach.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_obstacles.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"

namespace {

// Null when the map, its elevation map or the terrain is missing, so callers need a single test.
CTerrainArray* TerrainOf(CQorGameMap* map) {
  CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  return emp ? emp->GetTerrain() : nullptr;
}

// Metres per second along the lane: an engineer's work is not driving.
float BreachSpeed(const qor::BreachTarget& t, int unitIndex, int arrayIndex, int side) {
  // Training plays no part for an engineer: the rate is fixed, while a breacher's own speed is
  // scaled by the training factor below.
  if (t.engineer) return 1.0f;
  const auto* b = dynamic_cast<const CVCapBreacher*>(t.vcap);
  // The cast gives null for a null capability as well as for one of another class, and both end in
  // speed 0.
  return b ? b->m_breachSpeed * qor::UnitTrainingFactor(unitIndex, arrayIndex, side, 0x8) : 0.0f;
}

}  // namespace

// Finds which capability would do the breaching and, if it is already at work, the obstacle or
// terrain area and the lane it works on. True only promises capability and vcap: obstacle, terrain
// and lane can still be null, so callers test what they need. Though const, it can write to the
// capability, which it reaches through a pointer.
bool CUnit::FindBreachTarget(CVehicle* vehicle, qor::MapObstacles* obstacles, CQorGameMap* map,
                             qor::BreachTarget* target) const {
  *target = {};
  if (!vehicle) return false;
  auto* breacher = dynamic_cast<CUCapBreacher*>(m_capabilities->FindCapability(qor::vcap::kBreacher));
  // The unit and its vehicle must both have the kind. If either lacks the breacher, the pair is
  // looked up again as engineer, so a breacher is preferred when both kinds are present.
  CVehicleCapability* vcap = breacher ? vehicle->FindCapability(qor::vcap::kBreacher) : nullptr;
  if (!breacher || !vcap) {
    breacher = dynamic_cast<CUCapBreacher*>(m_capabilities->FindCapability(qor::vcap::kEngineer));
    vcap = breacher ? vehicle->FindCapability(qor::vcap::kEngineer) : nullptr;
    target->engineer = true;
  }
  if (!breacher || !vcap) {
    *target = {};
    return false;
  }
  target->capability = breacher;
  target->vcap = vcap;
  // With no breach under way the stored indices are not consulted. This is the normal result for
  // StartObstacleBreach and StartTerrainBreach, which supply the obstacle or terrain themselves.
  if (!breacher->m_isBreaching) return true;
  CBreachArray* lanes = nullptr;
  // The side tells how to read m_obstacleIndex: from 0 up it is an obstacle of that side, below 0
  // it is a position among the terrain areas.
  if (breacher->m_obstacleSide >= 0) {
    target->obstacle =
        obstacles ? obstacles->GetObstacle(breacher->m_obstacleIndex, breacher->m_obstacleSide) : nullptr;
    lanes = target->obstacle ? target->obstacle->GetBreaches() : nullptr;
  } else if (CTerrainArray* terrain = TerrainOf(map)) {
    target->terrain =
        breacher->m_obstacleIndex >= 0 ? terrain->m_areas.GetAt(breacher->m_obstacleIndex) : nullptr;
    lanes = target->terrain ? &target->terrain->m_breaches : nullptr;
    // A stored terrain lane that no longer exists is forgotten here. The -99 then fails the >= 0
    // test below, the lane stays null, and ContinueBreach drops the whole target.
    if (lanes && !lanes->GetAt(breacher->m_breachIndex)) breacher->m_breachIndex = -99;
  }
  target->lane = lanes && breacher->m_breachIndex >= 0 ? lanes->GetAt(breacher->m_breachIndex) : nullptr;
  return true;
}

// Moves the unit along its lane for dt seconds. False means this call did not move it. Node 0 of
// the path stands for the unit's own position and node 1 for the point it drives to, so at least
// two nodes are required before node 1 is read.
bool CUnit::ContinueBreach(int* flags, CQorGameMap* map, qor::MapObstacles* obstacles, CQorDatabase* db,
                           CVehicle* vehicle, int unitIndex, int arrayIndex, float dt) {
  if (m_path->GetSize() < 2 || !vehicle || !map || !map->GetElevationMap()) return false;
  qor::BreachTarget t;
  if (!FindBreachTarget(vehicle, obstacles, map, &t)) return false;
  // The obstacle, area or lane is gone, so the capability lets go of its target instead of looking
  // for it again every tick. A unit that is not breaching also leaves here, because
  // FindBreachTarget gives it neither obstacle nor terrain.
  if (!t.vcap || !(t.obstacle || t.terrain) || !t.lane) {
    t.capability->ResetBreachTarget();
    return false;
  }
  if (!t.capability->m_isBreaching) return false;
  CNode* next = m_path->GetAt(1);
  // The context carries values both ways: the point and unit coordinates go in as they are now and
  // are read back after the capability's step. The unit and its path are written only after that
  // step succeeds.
  qor::BreachContext c;
  c.pointX = next->m_x;
  c.pointY = next->m_y;
  c.unitX = m_x;
  c.unitY = m_y;
  c.vcap = t.vcap;
  c.map = map;
  c.obstacle = t.obstacle;
  c.terrain = t.terrain;
  c.seconds = dt;
  c.obstacles = obstacles;
  c.moverClass = vehicle->GetMoverClass();
  c.obstacleIds = obstacles ? obstacles->GetObstacleIds() : nullptr;
  c.unitIndex = unitIndex;
  c.arrayIndex = arrayIndex;
  c.side = m_side;
  if (!t.capability->ContinueBreach(c)) return false;
  next->m_x = c.pointX;
  next->m_y = c.pointY;
  // The old position has to be saved before the new one overwrites it.
  m_previousX = m_x;
  m_previousY = m_y;
  m_x = c.unitX;
  m_y = c.unitY;
  // Node 0 follows the unit, so that the first leg still begins where the unit stands.
  if (CNode* first = m_path->GetAt(0)) {
    first->m_x = m_x;
    first->m_y = m_y;
  }
  m_speed = BreachSpeed(t, unitIndex, arrayIndex, m_side);
  // Comes after the position and both nodes are written, so the heading is worked out from the new
  // state and not from last tick's leg.
  UpdateHeading(unitIndex, arrayIndex, db);
  if (t.obstacle) t.obstacle->CreateMarkers(map, 0);
  *flags |= kBreaching;
  return true;
}

namespace {

// The unit on the breach's start point and the lane's end as its next node.
void FollowBreachStart(CUnit& unit, const qor::BreachContext& c) {
  // Relies on the capability having put the start point in unitX/unitY and the lane's end in
  // pointX/pointY.
  unit.m_previousX = unit.m_x;
  unit.m_previousY = unit.m_y;
  unit.m_x = c.unitX;
  unit.m_y = c.unitY;
  CNodeArray& path = *unit.m_path;
  if (CNode* first = path.GetAt(0)) {
    first->m_x = c.unitX;
    first->m_y = c.unitY;
  }
  // A lone node gets the lane's end appended. With two nodes it is inserted between them, so the
  // destination moves from position 1 to 2 and is kept. With three or more, node 1 is overwritten
  // and the path does not grow.
  if (path.GetSize() == 1) {
    path.Add(std::make_unique<CNode>(c.pointX, c.pointY, nullptr));
  } else if (path.GetSize() == 2) {
    path.InsertAt(1, std::make_unique<CNode>(c.pointX, c.pointY, nullptr));
  } else if (CNode* next = path.GetAt(1)) {
    next->m_x = c.pointX;
    next->m_y = c.pointY;
  }
}

}  // namespace

namespace {

// What a breach start hands the capability: the contact point, the unit
// and its keys.
qor::BreachContext StartContext(const CUnit& unit, float x, float y, CQorGameMap* map,
                                const qor::BreachTarget& t, int unitIndex, int arrayIndex) {
  // Only what both kinds of breach share is filled in. The caller adds the obstacle or the
  // terrain, its index and the lane before handing the context on.
  qor::BreachContext c;
  c.pointX = x;
  c.pointY = y;
  c.unitX = unit.m_x;
  c.unitY = unit.m_y;
  c.vcap = t.vcap;
  c.map = map;
  c.unitIndex = unitIndex;
  c.arrayIndex = arrayIndex;
  c.side = unit.m_side;
  return c;
}

}  // namespace

// The breach started: the unit stands at its start; an engineer halts there
// to work, a breacher drives on at its breach speed.
void CUnit::FollowBreach(const qor::BreachContext& c, const qor::BreachTarget& t, int* flags,
                         CQorDatabase* db, int unitIndex, int arrayIndex) {
  // The unit is placed first, so that an engineer's Halt takes effect at the breach's start and
  // not at the point where it met the obstacle.
  FollowBreachStart(*this, c);
  if (t.engineer) {
    Halt(unitIndex, arrayIndex, db);
  } else {
    m_speed = BreachSpeed(t, unitIndex, arrayIndex, m_side);
  }
  *flags |= kBreaching;
}

// Begins a breach at the contact point x, y. The caller supplies the lane index, and each refusal
// returns before this method has touched the unit, its path or the flags.
bool CUnit::StartObstacleBreach(int* flags, float x, float y, CQorGameMap* map, CQorDatabase* db,
                                CVehicle* vehicle, qor::MapObstacles* obstacles, CObstacle* obstacle,
                                int obstacleIndex, int obstacleSide, int laneIndex, int unitIndex,
                                int arrayIndex) {
  qor::BreachTarget t;
  if (!obstacle || !FindBreachTarget(vehicle, obstacles, map, &t)) return false;
  qor::BreachContext c = StartContext(*this, x, y, map, t, unitIndex, arrayIndex);
  c.obstacle = obstacle;
  c.objectIndex = obstacleIndex;
  c.obstacleSide = obstacleSide;
  c.laneIndex = laneIndex;
  c.obstacleIds = obstacles ? obstacles->GetObstacleIds() : nullptr;
  // The capability accepts or refuses. On success FollowBreach reads the start point and lane end
  // back from the same context, so it must not be rebuilt in between.
  if (!t.capability->BreachObstacle(c)) return false;
  FollowBreach(c, t, flags, db, unitIndex, arrayIndex);
  obstacle->CreateMarkers(map, 0);
  UpdateHeading(unitIndex, arrayIndex, db);
  return true;
}

// The terrain counterpart of StartObstacleBreach. It passes no obstacles to FindBreachTarget,
// which does no harm because only the capability, its vehicle counterpart and the engineer flag
// are used from the result.
bool CUnit::StartTerrainBreach(int* flags, float x, float y, CQorGameMap* map, CQorDatabase* db,
                               CVehicle* vehicle, CTerrain* terrain, int terrainIndex, int unitIndex,
                               int arrayIndex) {
  CTerrainArray* all = TerrainOf(map);
  qor::BreachTarget t;
  if (!terrain || !all || !FindBreachTarget(vehicle, nullptr, map, &t)) return false;
  qor::BreachContext c = StartContext(*this, x, y, map, t, unitIndex, arrayIndex);
  c.terrain = terrain;
  c.terrainType = all->TypeOf(*terrain);
  c.objectIndex = terrainIndex;
  // Where an obstacle's lane is named by the caller, here the area's own breaches are asked for
  // one at the contact point.
  c.laneIndex = terrain->m_breaches.FindBreachAt(x, y);
  if (!t.capability->BreachTerrain(c)) return false;
  FollowBreach(c, t, flags, db, unitIndex, arrayIndex);
  UpdateHeading(unitIndex, arrayIndex, db);
  return true;
}
