// What a moving unit does about obstacles and terrain in its way.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_obstacles.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/vehicle.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"

namespace {

// Fractions of the way to the target: a leg of 40 is tested at 10, 20, 30 and 40. The unit's own
// position is not among them.
constexpr float kLegSamples[] = {0.25f, 0.5f, 0.75f, 1.0f};

bool IsAircraft(const CUnit& unit) { return (unit.GetCapabilityBits() & qor::vcap::kAircraft) != 0; }

}  // namespace

// A quick first test that ignores lanes. MoveOneTick calls MeetObstacle after a hit, and that
// decides whether a lane lets the unit through.
bool CUnit::IsObstacleOnLeg(float x, float y, CQorGameMap* map, qor::MapObstacles* obstacles, bool) const {
  if (!obstacles || IsAircraft(*this)) return false;
  for (float t : kLegSamples) {
    int side = -1;
    if (obstacles->FindObstacleAt(m_x + (x - m_x) * t, m_y + (y - m_y) * t, &side, map, 0) >= 0) return true;
  }
  return false;
}

// Returns true for an obstacle even when a lane through it was found, so the caller must look at
// laneIndex as well: zero or more means the way is open, -99 that it is not.
bool CUnit::FindObstacleOnLeg(float x, float y, qor::MapObstacles* obstacles, CQorGameMap* map,
                              int* obstacleIndex, int* obstacleSide, CObstacle** obstacle, int* laneIndex,
                              bool) const {
  *obstacleIndex = *obstacleSide = *laneIndex = -99;
  *obstacle = nullptr;
  if (!obstacles || IsAircraft(*this)) return false;
  for (float t : kLegSamples) {
    const float sx = m_x + (x - m_x) * t;
    const float sy = m_y + (y - m_y) * t;
    // The first obstacle met is kept for the rest of the leg; later samples just look for a lane
    // through it.
    if (!*obstacle) {
      int side = -1;
      const int index = obstacles->FindObstacleAt(sx, sy, &side, map, 0);
      if (index < 0) continue;
      *obstacle = obstacles->GetObstacle(index, side);
      if (!*obstacle) continue;
      *obstacleIndex = index;
      *obstacleSide = side;
    }
    // Past the obstacle's edge, a lane through it lets the unit on.
    const CBreachArray* lanes = (*obstacle)->GetBreaches();
    const int lane = lanes ? lanes->FindBreachAt(sx, sy) : -99;
    if (lane >= 0) {
      *laneIndex = lane;
      break;
    }
  }
  return *obstacle != nullptr;
}

// True ends the unit's move for this tick, because a breach has begun or the unit was halted.
// False lets MoveOneTick carry on with the step.
bool CUnit::MeetObstacle(CTimeSpan gameTime, int* flags, float x, float y, CQorGameMap* map, CQorDatabase* db,
                         CVehicle* vehicle, qor::MapObstacles* obstacles, float dt, int unitIndex,
                         int arrayIndex, bool toNode1) {
  if (IsAircraft(*this) || !obstacles || !vehicle || !map || m_path->GetSize() < 2) return false;
  int index = -99;
  int side = -99;
  int lane = -99;
  CObstacle* obstacle = nullptr;
  if (!FindObstacleOnLeg(x, y, obstacles, map, &index, &side, &obstacle, &lane, toNode1) || lane >= 0) {
    return false;
  }
  qor::BreachTarget breach;
  // Breaching comes before halting, and both calls must succeed. If the breach cannot start, the
  // unit halts as one without a breacher would.
  if (FindBreachTarget(vehicle, obstacles, map, &breach) &&
      StartObstacleBreach(flags, x, y, map, db, vehicle, obstacles, obstacle, index, side, lane, unitIndex,
                          arrayIndex)) {
    return true;
  }
  *flags |= kMetObstacle;
  return HaltAtObstruction(gameTime, x, y, map, db, obstacle, vehicle, dt, true, unitIndex, arrayIndex);
}

// True ends the tick as in MeetObstacle. On false the move goes on, with factor possibly lowered
// by slow ground, and MoveOneTick works out the step again from it.
bool CUnit::CheckTerrainAhead(CTimeSpan gameTime, int* flags, CQorGameMap* map, CQorDatabase* db,
                              CVehicle* vehicle, float dt, float move, float* factor, int unitIndex,
                              int arrayIndex) {
  CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  CTerrainArray* terrain = emp ? emp->GetTerrain() : nullptr;
  if (IsAircraft(*this) || m_path->GetSize() < 2 || !terrain || terrain->m_areas.IsEmpty()) return false;
  const float tx = m_x + move * std::sin(m_heading);
  const float ty = m_y + move * std::cos(m_heading);
  // The scan lowers factor as it goes and may then meet a lane and answer false. Restoring the old
  // value keeps the ground before the lane from slowing the unit.
  const float kept = *factor;
  CTerrain* found = nullptr;
  int foundIndex = -99;
  bool stops = false;
  float stopX = tx;
  float stopY = ty;
  if (!ScanTerrainOnLeg(tx, ty, map, terrain, vehicle, &found, &foundIndex, &stops, &stopX, &stopY, factor)) {
    *factor = kept;
    return false;
  }
  if (!stops) return false;
  qor::BreachTarget breach;
  if (FindBreachTarget(vehicle, nullptr, map, &breach) &&
      StartTerrainBreach(flags, stopX, stopY, map, db, vehicle, found, foundIndex, unitIndex, arrayIndex)) {
    return true;
  }
  *flags |= kBlocked;
  return HaltAtObstruction(gameTime, stopX, stopY, map, db, nullptr, vehicle, dt, false, unitIndex,
                           arrayIndex);
}

// Walks the leg in steps of 10 and keeps the first area that slows or blocks movement. It returns
// true with that area, and stops tells whether the ground is impassable, with stopX and stopY
// giving the sample where it was met.
bool CUnit::ScanTerrainOnLeg(float tx, float ty, CQorGameMap* map, CTerrainArray* terrain, CVehicle* vehicle,
                             CTerrain** area, int* areaIndex, bool* stops, float* stopX, float* stopY,
                             float* factor) const {
  const int moverClass = vehicle->GetMoverClass();
  const float length = std::hypot(tx - m_x, ty - m_y);
  // A damaged position, heading or speed (not a number, or a leg longer
  // than any map) has no ground to scan.
  if (!std::isfinite(length) || length > 1.0e5f) return false;
  // A length of 25 gives 2 steps: samples at 0, 10 and 20, then the end point itself as the extra
  // round. A length of zero samples just the target, which avoids dividing by it.
  const int steps = static_cast<int>(length) / 10;
  CTerrain* found = nullptr;
  *stops = false;
  for (int i = 0; i <= steps + 1 && !*stops; ++i) {
    float sx = tx;
    float sy = ty;
    if (i <= steps && length > 0.0f) {
      sx = m_x + (tx - m_x) * (10.0f * static_cast<float>(i) / length);
      sy = m_y + (ty - m_y) * (10.0f * static_cast<float>(i) / length);
    }
    const float f = terrain->GetMoveFactor(sx, sy, moverClass, 0);
    if (!found) {
      if (f >= 1.0f) continue;
      terrain->m_cursor = -1;
      const int at = terrain->FindTerrainAt(sx, sy, qor::kFilterMovement);
      if (at < 0) continue;
      found = terrain->m_areas.GetAt(at);
      if (!found) continue;
      *areaIndex = at;
    }
    // A lane through the area lets the unit pass as if nothing were there.
    if (found->m_breaches.FindBreachAt(sx, sy) >= 0) return false;
    // The lowest positive factor along the leg wins. A factor of zero does not stop the unit by
    // itself: IsTerrainImpassable decides, and ground it lets through counts as 1.
    if (f > 0.0f) {
      *factor = std::min(*factor, f);
    } else if (vehicle->IsTerrainImpassable(found, map)) {
      *stops = true;
      *stopX = sx;
      *stopY = sy;
    } else {
      *factor = 1.0f;
    }
  }
  *area = found;
  return found != nullptr;
}

// Stops the unit and, unless it is on side 0 without m_bypassObstacles, gives it a sidestep to
// try. Returns false when the unit was not halted, so the caller lets it move on.
bool CUnit::HaltAtObstruction(CTimeSpan gameTime, float contactX, float contactY, CQorGameMap* map,
                              CQorDatabase* db, CObstacle* obstacle, CVehicle* vehicle, float dt,
                              bool makeContact, int unitIndex, int arrayIndex) {
  if (IsAircraft(*this) || !map || !db || !vehicle) return false;
  const float training = qor::UnitTrainingFactor(unitIndex, arrayIndex, m_side, 0x10);
  if (obstacle) {
    // A thin minefield may go unnoticed: the unit drives on into it.
    if (obstacle->GetType() == CObstacle::kMineField &&
        static_cast<int>(Random01() * 100.0 * 0.5) > obstacle->m_density) {
      // With density 20, a random 0.6 gives 30 and the field is missed, while 0.3 gives 15 and it
      // is noticed. Leaving here comes before the contact and the halt, so a missed field leaves
      // no trace.
      return false;
    }
    // Only side 0 records a contact, at the unit's own position rounded to whole coordinates.
    if (m_side == 0 && makeContact) {
      if (CContactArray* contacts = obstacle->GetContacts()) {
        contacts->Add(std::make_unique<CContact>(std::floor(m_x + 0.5f), std::floor(m_y + 0.5f)));
        obstacle->CreateMarkers(map, 0);
      }
    }
  }
  if (m_path->IsEmpty()) return false;
  if (m_path->GetSize() == 1) m_path->Add(std::make_unique<CNode>(m_x, m_y, nullptr));
  Halt(unitIndex, arrayIndex, db);
  m_speed = 0.0f;
  // Without the bypass setting, a side 0 unit stays halted here with its path not sidestepped.
  if (m_side == 0 && !m_bypassObstacles) return true;

  if (m_side != 0) {
    // The wait counts from now: a span alone would be past after the first
    // minute of play.
    const int wait = training > 0.0f ? static_cast<int>(60.0f / training + 0.5f) : 60;
    m_path->GetAt(0)->SetStartTime(gameTime + CTimeSpan(wait));
  }
  // A short path gets a new node at the unit's position to shift, so its old node 1 is kept as the
  // next goal. With five nodes or more, the existing node 1 is shifted instead.
  if (m_path->GetSize() >= 2 && m_path->GetSize() <= 4) {
    m_path->InsertAt(1, std::make_unique<CNode>(m_x, m_y, nullptr));
  } else if (m_path->GetSize() == 1) {
    // The halt's heading update passed the node added above (it lay on the
    // unit): the sidestep needs a node 1 again.
    m_path->Add(std::make_unique<CNode>(m_x, m_y, nullptr));
  }
  // Sidestep across the direction of travel.
  CNode* side = m_path->GetAt(1);
  const float step = vehicle->m_speed * 5.0578036f;
  const float h = m_heading;
  // Headings are in radians from +y, so this is true within 45 degrees of +y or -y. A heading of
  // 0.5 moves the node along x, one of 1.57 along y.
  const bool northSouth = h > 2.35619f || h < -2.35619f || (h > -0.785398f && h < 0.785398f);
  if (northSouth) {
    side->m_x += step;
  } else {
    side->m_y += step;
  }
  // The sidestep adds to a coordinate, so the node is held to the far edges of the map.
  if (const CElevationMap* emp = map->GetElevationMap()) {
    side->m_x = std::min(side->m_x, static_cast<float>(emp->m_width));
    side->m_y = std::min(side->m_y, static_cast<float>(emp->m_height));
  }
  // The heading can be updated only after the node has its final place. Side 0 then sets off at
  // once, while other sides wait for the start time set on node 0.
  UpdateHeading(unitIndex, arrayIndex, db);
  if (m_side == 0) ResumeFromStop(unitIndex, arrayIndex, db, false);
  return true;
}
