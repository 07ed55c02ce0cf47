// Breachers driving lanes through obstacles and structures, and engineers
// opening them after a time of work.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/map_obstacles.h"
#include "model/battlefield/map_sprite.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_type.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/units/sync_records.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "model/units/unit_drawing_support.h"

namespace {

// The turn away from the lane, 45 degrees either way, that a breach survives.
constexpr float kQuarterPi = 0.7853982f;
constexpr float kPi = 3.14159265f;

// What the two vehicle records of breaching have in common.
struct BreachValues {
  float speed = 0.0f;  // m/s; an engineer does not drive through
  float width = 0.0f;  // map units
  int types = 0;       // obstacle kinds it works on
  // Map units the lane reaches ahead of an engineer; a breacher leaves it 0 because its lane grows
  // as it drives.
  float length = 0.0f;
  // Seconds of work before the training factor is applied.
  int timeToBreach = 0;
};

// Tells the two kinds of record apart by their class. Null or any other capability gives false and
// leaves `out` as it was.
bool ValuesOf(const CVehicleCapability* vcap, BreachValues* out) {
  if (const auto* b = dynamic_cast<const CVCapBreacher*>(vcap)) {
    *out = {b->m_breachSpeed, static_cast<float>(b->m_breachWidth), b->m_obstacleTypes, 0.0f, 0};
    return true;
  }
  if (const auto* e = dynamic_cast<const CVCapEngineer*>(vcap)) {
    *out = {0.0f, static_cast<float>(e->m_breachWidth), e->m_obstacleTypes,
            static_cast<float>(e->m_breachLength), e->m_timeToBreach};
    return true;
  }
  return false;
}

// A lane's direction in mils, 0..6400.
float LaneMils(float radians) {
  // Radians times 3200 / pi, rounded to the nearest mil. A quarter turn gives 1600; a quarter turn
  // the other way gives -1600, which becomes 4800.
  float mils = std::floor(radians * 3200.0f * 0.31831014f + 0.5f);
  if (mils < 0.0f) mils += 6400.0f;
  if (mils > 6400.0f) mils -= 6400.0f;
  return mils;
}

// The lane reaches to the unit plus `ahead` along the breach; its angle
// follows its ends and it is at least the breach width.
void ExtendLane(CBreach& lane, float x, float y, float angle, float ahead, float width) {
  // Angles are measured from the +y axis towards +x, hence sine for x and cosine for y, and atan2
  // with x first. The near end stays put, and a lane already wider keeps its width.
  lane.m_x2 = x + ahead * std::sin(angle);
  lane.m_y2 = y + ahead * std::cos(angle);
  lane.m_angle = LaneMils(std::atan2(lane.m_x2 - lane.m_x1, lane.m_y2 - lane.m_y1));
  lane.m_width = std::max(lane.m_width, width);
}

// A new lane from four map units behind (x, y), its far end still open.
int AddLane(CBreachArray& lanes, float x, float y, float angle, float width) {
  // The far end is only a placeholder at 0, 0, so ExtendLane must follow before the lane is used
  // or sent. Returns the new lane's index.
  lanes.Add(std::make_unique<CBreach>(x - 4.0f * std::sin(angle), y - 4.0f * std::cos(angle), 0.0f, 0.0f,
                                      width, LaneMils(angle), 0));
  return lanes.GetSize() - 1;
}

}  // namespace

namespace qor {

// An obstacle takes precedence over terrain, so the Breach methods clear the one they do not mean.
CBreachArray* LanesOf(const BreachContext& context) {
  if (context.obstacle) return context.obstacle->GetBreaches();
  return context.terrain ? &context.terrain->m_breaches : nullptr;
}

// Expects objectIndex, obstacleSide and laneIndex to describe the lane already. The side alone
// decides the kind: 0 or more is an obstacle, negative is terrain.
void SendBreachRecord(const BreachContext& context, const CBreach& lane) {
  if (!HasApp() || !App().State().multiplayerSession) return;
  BreachRecord record;
  record.onObstacle = context.obstacleSide >= 0;
  if (record.onObstacle) {
    // The other players know the obstacle only by the scenario's number for
    // it (the local key); its global key is its place in our arrays.
    const CGlobalIndex* id = context.obstacleIds ? context.obstacleIds->FindByGlobal(context.objectIndex, -99,
                                                                                     context.obstacleSide)
                                                 : nullptr;
    // An obstacle without a shared identity could not be found by the other players, so nothing is
    // sent.
    if (!id) return;
    record.object = {id->m_localIndex, id->m_localSub, id->m_localOwner};
  } else {
    record.object = {context.objectIndex, -99, -99};
  }
  record.laneIndex = context.laneIndex;
  record.x1 = lane.m_x1;
  record.x2 = lane.m_x2;
  record.y1 = lane.m_y1;
  record.y2 = lane.m_y2;
  record.width = lane.m_width;
  App().SendSyncPayload(kBreachType, EncodeBreach(record));
}

}  // namespace qor

void CUCapBreacher::SetHeadingAndSector(CVehicle* vehicle, float heading, CQorDatabase* db, int sectorLeft,
                                        int sectorRight) {
  // Turning more than 45 degrees off the lane gives the breach up. A heading of -3.1 against a
  // lane at 3.1 differs by -6.2, which remainder turns into about 0.08, so that breach goes on.
  if (!m_isBreaching) return;
  // Compared the short way round, so a breach heading south survives the
  // heading's change of sign at pi.
  const float turn = std::remainder(heading - m_breachAngle, 2.0f * kPi);
  if (std::fabs(turn) > kQuarterPi) ResetBreachTarget();
}

// Starts a lane and moves the unit by rewriting the context, which the caller has to take over.
// Returns 1 when the breach began and 0 when it was refused.
int CUCapBreacher::StartBreach(qor::BreachContext& c, int typeMask) {
  BreachValues v;
  if (!ValuesOf(c.vcap, &v)) return 0;
  // The earlier breach is dropped before the kind is checked, so a refusal here also leaves the
  // unit not breaching.
  ResetBreachTarget();
  if (!(typeMask & v.types)) return 0;
  CBreachArray* lanes = qor::LanesOf(c);
  if (!lanes) return 0;
  const float a = std::atan2(c.pointX - c.unitX, c.pointY - c.unitY);
  // A lane the caller found is driven on; a missing or stale index gets a new one. This must
  // happen while unitX and unitY still hold the old position, since the lane starts four units
  // behind it.
  if (c.laneIndex < 0 || !lanes->GetAt(c.laneIndex))
    c.laneIndex = AddLane(*lanes, c.unitX, c.unitY, a, v.width);
  if (c.obstacle && c.obstacleSide != 0) {
    if (CContactArray* contacts = c.obstacle->GetContacts()) {
      contacts->Add(std::make_unique<CContact>(c.pointX, c.pointY));
    }
  }
  m_obstacleIndex = c.objectIndex;
  m_obstacleSide = c.obstacle ? c.obstacleSide : -99;
  m_breachIndex = c.laneIndex;
  m_breachAngle = a;
  m_isBreaching = 1;
  // The unit steps onto the contact point; the lane leads on from there.
  const float ux = c.unitX;
  // The old position is kept because the next two lines overwrite it and the new point is reckoned
  // from it.
  const float uy = c.unitY;
  c.unitX = c.pointX;
  c.unitY = c.pointY;
  c.pointX = ux + 5.0f * std::sin(a);
  c.pointY = uy + 5.0f * std::cos(a);
  CBreach* lane = lanes->GetAt(c.laneIndex);
  // From (100, 100) with contact at (100, 103), a new lane runs from y 96 to 107: four units
  // behind the old position to four beyond the contact.
  ExtendLane(*lane, c.unitX, c.unitY, a, 4.0f, v.width);
  qor::SendBreachRecord(c, *lane);
  return 1;
}

int CUCapBreacher::BreachObstacle(qor::BreachContext& c) {
  if (!c.obstacle || !c.vcap) return 0;
  c.terrain = nullptr;
  return StartBreach(c, c.obstacle->GetType());
}

int CUCapBreacher::BreachTerrain(qor::BreachContext& c) {
  const CElevationMap* emp = c.map ? c.map->GetElevationMap() : nullptr;
  if (!emp || !emp->GetTerrain() || !c.terrain || !c.terrainType || !c.vcap) return 0;
  c.obstacle = nullptr;
  // This value marks a terrain breach from here on, both in the stored side and in the record
  // sent.
  c.obstacleSide = -99;
  // A type whose mask is unset never matches.
  const int mask = c.terrainType->m_obstacleKind;
  return StartBreach(c, mask == CTerrainType::kNoObstacle ? 0 : mask);
}

// Drives one step along the stored angle and lengthens the lane with it. The context must carry
// the obstacle or terrain being breached; without its lane the answer is 0 and nothing moves.
int CUCapBreacher::ContinueBreach(qor::BreachContext& c) {
  BreachValues v;
  CBreachArray* lanes = qor::LanesOf(c);
  CBreach* lane = lanes && m_breachIndex >= 0 ? lanes->GetAt(m_breachIndex) : nullptr;
  if (!ValuesOf(c.vcap, &v) || !lane || m_breachIndex < 0) return 0;
  const float sa = std::sin(m_breachAngle);
  const float ca = std::cos(m_breachAngle);
  c.pointX = c.unitX + 5.0f * sa;
  c.pointY = c.unitY + 5.0f * ca;
  const float factor = qor::UnitTrainingFactor(c.unitIndex, c.arrayIndex, c.side, 0x8);
  // Metres covered in this step; the 0.1 below turns them into map units. Factor 1 at 5 m/s for 2
  // seconds gives d = 10, a step of 1 map unit.
  const float d = factor * v.speed * c.seconds;
  c.unitX += 0.1f * d * sa;
  c.unitY += 0.1f * d * ca;
  ExtendLane(*lane, c.unitX, c.unitY, m_breachAngle, 4.0f, v.width);
  // Stepping may end the breach; the record still goes with what was cut.
  c.laneIndex = m_breachIndex;
  c.objectIndex = m_obstacleIndex;
  c.obstacleSide = m_obstacleSide;
  bool through = false;
  if (c.obstacle) {
    // A copy, since FindObstacleAt takes the side by pointer and the stored one must not change.
    int side = m_obstacleSide;
    // The unit is through once no obstacle is found at its new place; a missing obstacle list
    // counts as through as well.
    through = !c.obstacles || c.obstacles->FindObstacleAt(c.unitX, c.unitY, &side, c.map, 0) < 0;
  } else {
    // The structure itself, lanes aside: on a lane the ground always lets a
    // unit through.
    const CElevationMap* emp = c.map ? c.map->GetElevationMap() : nullptr;
    const CTerrainArray* terrain = emp ? emp->GetTerrain() : nullptr;
    through = !terrain || terrain->GetMoveFactor(c.unitX, c.unitY, c.moverClass, 1) > 0.0f;
  }
  // Comes after the lane was extended, so the finished lane still reaches four units past the
  // unit.
  if (through) ResetBreachTarget();
  // The point was set five units ahead of the old position, so a step of exactly five would land
  // on it and leave no direction. It is then set ahead of the new position.
  if (c.pointX == c.unitX && c.pointY == c.unitY) {
    c.pointX = c.unitX + 5.0f * sa;
    c.pointY = c.unitY + 5.0f * ca;
  }
  qor::SendBreachRecord(c, *lane);
  return 1;
}

// Keeps the stored index right when an obstacle leaves its side's list. With index 5, removing 3
// makes it 4, removing 5 ends the breach and removing 7 changes nothing.
void CUCapBreacher::RenumberObstacleRefs(int obstacleSide, int removedIndex) {
  if (!m_isBreaching || obstacleSide != m_obstacleSide) return;
  if (removedIndex == m_obstacleIndex) {
    ResetBreachTarget();
  } else if (removedIndex < m_obstacleIndex) {
    --m_obstacleIndex;
  }
}

// Ends the breach when its obstacle or its lane can no longer be found, so that no later step
// works on a stale index.
void CUCapBreacher::ValidateObstacleRefs(qor::MapObstacles* obstacles) {
  if (!m_isBreaching) return;
  CObstacle* obstacle = obstacles ? obstacles->GetObstacle(m_obstacleIndex, m_obstacleSide) : nullptr;
  const CBreachArray* lanes = obstacle ? obstacle->GetBreaches() : nullptr;
  if (!lanes || m_breachIndex < 0 || !lanes->GetAt(m_breachIndex)) ResetBreachTarget();
}

void CUCapBreacher::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                float scale, float heading) {
  // m_markerLoaded has to be tested before m_marker is dereferenced; DrawMarker and HitTestMarker
  // keep the same order.
  if (m_isBreaching && m_markerLoaded)
    qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale);
}

bool CUCapBreacher::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                               float scale, bool visible, int display, float heading) {
  return m_isBreaching && m_markerLoaded &&
         qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale) &&
         qor::DrawPlacedSprite(*m_marker, map);
}

bool CUCapBreacher::HitTestMarker(int x, int y, bool skip) {
  return m_isBreaching && m_markerLoaded && m_marker->HitTest(x, y);
}

// --- the engineer -----------------------------------------------------------

namespace {

// Unlike the breacher, this cuts nothing and leaves the unit where it is. It stores the target and
// the working time; Update opens the lane when the time is up.
int EngineerStart(CUCapEngineer& e, qor::BreachContext& c, int typeMask) {
  BreachValues v;
  if (!ValuesOf(c.vcap, &v)) return 0;
  const float factor = qor::UnitTrainingFactor(c.unitIndex, c.arrayIndex, c.side, 0x8);
  e.ResetBreachTarget();
  // Refused for a kind of obstacle the vehicle does not work on, or with no breaches left; the
  // earlier breach is already dropped by then.
  if (!(typeMask & v.types) || e.m_breachesRemaining == 0) return 0;
  const float a = std::atan2(c.pointX - c.unitX, c.pointY - c.unitY);
  if (c.obstacle && c.obstacleSide != 0) {
    if (CContactArray* contacts = c.obstacle->GetContacts()) {
      contacts->Add(std::make_unique<CContact>(c.pointX, c.pointY));
    }
  }
  e.m_obstacleIndex = c.objectIndex;
  e.m_obstacleSide = c.obstacle ? c.obstacleSide : -99;
  e.m_breachIndex = c.laneIndex;
  e.m_breachAngle = a;
  e.m_isBreaching = 1;
  // Better training shortens the work: 60 seconds at factor 1.5 become 40, at 0.8 they become 75.
  // A factor of 0 would divide by zero, so the plain time is used.
  e.m_breachCountdown =
      factor > 0.0f ? static_cast<int>(static_cast<float>(v.timeToBreach) / factor + 0.5f) : v.timeToBreach;
  // Only noted here; the lane is added when the work is done, so an abandoned breach leaves none
  // behind.
  e.m_newLaneNeeded = c.laneIndex < 0 ? 1 : 0;
  // One unit past the far end of the lane to come, so the way on leads clear through it.
  c.pointX = c.unitX + (v.length + 1.0f) * std::sin(a);
  c.pointY = c.unitY + (v.length + 1.0f) * std::cos(a);
  return 1;
}

}  // namespace

int CUCapEngineer::BreachObstacle(qor::BreachContext& c) {
  if (!c.obstacle || !c.vcap) return 0;
  c.terrain = nullptr;
  return EngineerStart(*this, c, c.obstacle->GetType());
}

int CUCapEngineer::BreachTerrain(qor::BreachContext& c) {
  const CElevationMap* emp = c.map ? c.map->GetElevationMap() : nullptr;
  if (!emp || !emp->GetTerrain() || !c.terrain || !c.terrainType || !c.vcap) return 0;
  c.obstacle = nullptr;
  c.obstacleSide = -99;
  const int mask = c.terrainType->m_obstacleKind;
  return EngineerStart(*this, c, mask == CTerrainType::kNoObstacle ? 0 : mask);
}

int CUCapEngineer::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                          CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                          qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  // A call without time passing or without a map also gives the breach up, not only one with
  // nothing under way.
  if (seconds <= 0 || !map || !m_isBreaching) {
    ResetBreachTarget();
    return 0;
  }
  CElevationMap* emp = map->GetElevationMap();
  CTerrainArray* terrain = emp ? emp->GetTerrain() : nullptr;
  CVehicle* vehicle = db && unit ? unit->GetVehicle(db) : nullptr;
  auto* vcap =
      vehicle ? dynamic_cast<CVCapEngineer*>(vehicle->FindCapability(qor::vcap::kEngineer)) : nullptr;
  // The breach stays as it is and its countdown stands still. Past this line the unit is known to
  // exist, since vcap was found through it.
  if (!terrain || !vcap) return 0;
  m_breachCountdown = std::max(m_breachCountdown - seconds, 0);
  if (m_breachCountdown > 0) return 0;

  qor::BreachContext c;
  c.map = map;
  c.objectIndex = m_obstacleIndex;
  c.obstacleSide = m_obstacleSide;
  c.obstacleIds = obstacles ? obstacles->GetObstacleIds() : nullptr;
  // A negative side means the index counts in the terrain list, not in a side's obstacles.
  if (m_obstacleSide < 0) {
    c.terrain = m_obstacleIndex >= 0 ? terrain->m_areas.GetAt(m_obstacleIndex) : nullptr;
  } else {
    c.obstacle = obstacles ? obstacles->GetObstacle(m_obstacleIndex, m_obstacleSide) : nullptr;
  }
  CBreachArray* lanes = qor::LanesOf(c);
  // What was being breached is gone, so no lane is cut and no breach is used up.
  if (!lanes) {
    OnMoveStart(db, vehicleIndex, unitIndex, arrayIndex, unit->m_side);
    return 0;
  }
  const float width = static_cast<float>(vcap->m_breachWidth);
  const float length = static_cast<float>(vcap->m_breachLength);
  // Besides a lane that was asked for, one that vanished during the work is made anew.
  if (m_newLaneNeeded || m_breachIndex < 0 || !lanes->GetAt(m_breachIndex)) {
    m_breachIndex = AddLane(*lanes, unit->m_x, unit->m_y, m_breachAngle, width);
    m_newLaneNeeded = 0;
  }
  CBreach* lane = lanes->GetAt(m_breachIndex);
  // With a length of 10, a new lane is 14 units long: four behind the engineer and ten ahead.
  ExtendLane(*lane, unit->m_x, unit->m_y, m_breachAngle, length, width);
  if (c.obstacle) c.obstacle->CreateMarkers(map, 0);
  // The way on leads through the new lane.
  if (unit->m_path->GetSize() > 1) {
    // Node 1 is the next one on the path. It is moved one unit past the lane's end, so the unit
    // does not turn off inside the obstacle.
    CNode* next = unit->m_path->GetAt(1);
    next->m_x = unit->m_x + (length + 1.0f) * std::sin(m_breachAngle);
    next->m_y = unit->m_y + (length + 1.0f) * std::cos(m_breachAngle);
  }
  c.laneIndex = m_breachIndex;
  qor::SendBreachRecord(c, *lane);
  // Counted only when a lane has been opened; work broken off earlier costs nothing.
  --m_breachesRemaining;
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayVehicleSound(vcap->m_breachSoundName);
  // Nonzero only when this call opened a lane; the other ways out return 0.
  return 0x400;
}

void CUCapEngineer::ValidateObstacleRefs(qor::MapObstacles* obstacles) {
  if (!m_isBreaching) return;
  CObstacle* obstacle = obstacles ? obstacles->GetObstacle(m_obstacleIndex, m_obstacleSide) : nullptr;
  const CBreachArray* lanes = obstacle ? obstacle->GetBreaches() : nullptr;
  const bool laneThere = lanes && m_breachIndex >= 0 && lanes->GetAt(m_breachIndex);
  // Until the work is done a new lane does not exist yet, so its absence must not end the breach;
  // a missing obstacle does.
  if (!obstacle || !(m_newLaneNeeded || laneThere)) ResetBreachTarget();
}

// Work in progress goes before the count, so an engineer on its last breach does not read as
// unable. Idle with breaches left gives an empty text.
std::string CUCapEngineer::GetStatusText() const {
  if (m_isBreaching) {
    std::string text = "- Breaching\r\n";
    if (m_breachCountdown > 0) text += "- Time to breach: " + std::to_string(m_breachCountdown) + " s\r\n";
    return text;
  }
  if (m_breachesRemaining <= 0) return "- Cannot breach.  No breaches remaining\r\n";
  return {};
}
