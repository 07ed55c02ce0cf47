// Movement along the path in one tick, and chemical areas met on the way.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_obstacles.h"
#include "model/battlefield/obstacle.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

void CUnit::MoveOneTick(CTimeSpan gameTime, uint32_t ms, CVehicle* vehicle, CQorGameMap* map,
                        CQorDatabase* db, qor::MapObstacles* obstacles, bool isNamedUnit, int* arrived,
                        int* flags, qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  // No time, no way covered; the speed shown stays as it was.
  if (ms == 0) return;
  const float dt = static_cast<float>(ms) * 0.001f;
  // A breach under way sets the way and the pace itself.
  if (IsBreaching() && ContinueBreach(flags, map, obstacles, db, vehicle, unitIndex, arrayIndex, dt)) return;
  float speed = m_marchSpeedSet ? m_marchSpeed : m_sprint ? vehicle->m_sprintSpeed : vehicle->m_speed;
  m_previousX = m_x;
  m_previousY = m_y;
  const CNode* next = m_path->GetAt(1);
  if (!next) return;
  float dist = std::hypot(next->m_x - m_x, next->m_y - m_y);
  if (dist == 0.0f) {
    // The last step ended on the node (within rounding): the unit arrives
    // there now, so its orders run and the arrival is reported, instead of
    // the heading update passing the node unseen.
    // Node 0 lies on node 1: it goes first, so that a halt there does not
    // pass node 1 as well.
    if (isNamedUnit) *arrived = 1;
    const int removed = m_path->RemoveFirstNode(false);
    CNode* reached = m_path->GetAt(0);
    RunNodeOrders(reached, db, map, units, unitIndex, arrayIndex);
    if (m_path->GetSize() > 1) UpdateHeading(unitIndex, arrayIndex, db);
    reached = m_path->GetAt(0);
    if (removed || (reached && reached->HasStop())) *flags |= kArrivedAtStop;
    m_speed = 0.0f;
    return;
  }
  // Closing on the node, the unit already turns toward the next leg.
  if (2.0f * speed > dist) UpdateHeading(unitIndex, arrayIndex, db);
  next = m_path->GetAt(1);
  if (!next) return;
  // The update may have passed a node lying on the next one.
  dist = std::hypot(next->m_x - m_x, next->m_y - m_y);

  const float probe = std::min(10.0f, dist);
  float limit = -99.0f;
  int blocked = 0;
  CTerrain* area = nullptr;
  float factor = vehicle->GetMovementFactor(m_x, m_y, m_x + probe * std::sin(m_heading),
                                            m_y + probe * std::cos(m_heading), map, &limit, &blocked, &area);
  if (factor < 0.0f) {
    factor = 0.0f;
  } else if (limit >= 0.0f) {
    // A march speed is a ceiling a capability's limit may only lower.
    if (!m_marchSpeedSet || limit < m_marchSpeed) speed = limit;
  }
  float move = speed * dt * 0.1f;
  if (factor > 0.0f) move *= factor;
  move = std::min(move, dist);
  if (CheckTerrainAhead(gameTime, flags, map, db, vehicle, dt, move, &factor, unitIndex, arrayIndex)) return;
  if (factor == 0.0f) {
    *flags |= kBlocked;
    HaltAtObstruction(gameTime, -99.0f, -99.0f, map, db, nullptr, vehicle, dt, false, unitIndex, arrayIndex);
    return;
  }
  // The terrain may have lowered the factor; the step is not clamped again.
  move = factor * speed * dt * 0.1f;
  if (move >= dist) {
    if (isNamedUnit) *arrived = 1;
    if (obstacles && IsObstacleOnLeg(next->m_x, next->m_y, map, obstacles, true) &&
        MeetObstacle(gameTime, flags, next->m_x, next->m_y, map, db, vehicle, obstacles, dt, unitIndex,
                     arrayIndex, true)) {
      return;
    }
    if (AdvanceToNextNode(db, map, units, unitIndex, arrayIndex)) *flags |= kArrivedAtStop;
    m_speed = dist * 10.0f / dt;
    return;
  }
  const float nx = m_x + std::sin(m_heading) * move;
  const float ny = m_y + std::cos(m_heading) * move;
  if (obstacles && IsObstacleOnLeg(nx, ny, map, obstacles, false) &&
      MeetObstacle(gameTime, flags, nx, ny, map, db, vehicle, obstacles, dt, unitIndex, arrayIndex, false)) {
    return;
  }
  m_x = nx;
  m_y = ny;
  if (CNode* first = m_path->GetAt(0)) {
    first->m_x = nx;
    first->m_y = ny;
  }
  m_speed = move * 10.0f / dt;
}

void CUnit::ChemicalStep(int seconds, CVehicle* vehicle, CQorGameMap* map, CQorDatabase* db,
                         qor::MapObstacles* obstacles, qor::HolesComponent* holes, qor::UnitsComponent* units,
                         int unitIndex, int arrayIndex) {
  int side = -1;
  const int index =
      // An aircraft off the ground takes no notice of what lies on it.
      obstacles && !IsAircraftAloft() ? obstacles->FindChemicalAreaAt(m_x, m_y, &side, map) : -99;
  CChem* area = index >= 0 ? obstacles->GetChemicalArea(index, side) : nullptr;
  if (!area) {
    if (m_mopp4) {
      m_mopp4 = 0;
      m_moppDegradation = 0.0f;
    }
    return;
  }
  if (m_mopp4) {
    if (!m_stopped) area->AddContact(m_x, m_y, map);
    return;
  }
  if (seconds <= 0 || !vehicle) return;
  if (!area->DetectionRoll(seconds, vehicle->m_nbcDetectFactor)) return;
  ChemicalCasualtyRoll(unitIndex, arrayIndex, vehicle->m_chemicalEffect, area, db, map, units, obstacles,
                       holes);
  area->AddContact(m_x, m_y, map);
}
