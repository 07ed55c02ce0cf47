// Fixed- and rotary-wing aircraft: their height over the ground and the
// fixed wing's return to its orbit point.
#include <algorithm>

#include "common/app_services.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_sprite.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vehicle.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"

namespace {

// The ground's elevation at the unit and the height of what stands on it
// (-99 without a map).
void GroundAt(CQorGameMap* map, const CUnit& unit, int* ground, int* tops) {
  *ground = 0;
  *tops = -99;
  // Without an elevation map the caller gets ground 0 and tops -99, and its test for tops above 0
  // then adds nothing.
  CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  if (!emp) return;
  *ground = emp->ElevationAt(unit.m_x, unit.m_y);
  const CTerrainArray* terrain = emp->GetTerrain();
  *tops = terrain ? terrain->GetHeightAt(unit.m_x, unit.m_y) : 0;
}

// Null when the database, the unit, its vehicle or the capability is missing, or when the record
// is of another class. Callers rely on this as their null check for the unit too.
template <class Record>
const Record* RecordOf(CQorDatabase* db, const CUnit* unit, int kind) {
  CVehicle* vehicle = db && unit ? unit->GetVehicle(db) : nullptr;
  return vehicle ? dynamic_cast<const Record*>(vehicle->FindCapability(kind)) : nullptr;
}

}  // namespace

// The comparison is exact, because OnClockStart and OnRelocated store coordinates without
// rounding. The slightest drift counts as being away from the point.
bool CUCapFixedWing::AtOrbitPoint(const CUnit& unit) const {
  return unit.m_x == m_orbitX && unit.m_y == m_orbitY;
}

// Without a fixed-wing record the outputs stay untouched, so the stored heights keep their last
// values. Either output pointer may be null.
void CUCapFixedWing::GetAltitude(int* heightAboveGround, int* altitude, CQorGameMap* map, CQorDatabase* db,
                                 CUnit* unit) {
  const auto* vcap = RecordOf<CVCapFixedWing>(db, unit, qor::vcap::kFixedWing);
  if (!vcap) return;
  int ground = 0;
  int tops = -99;
  GroundAt(map, *unit, &ground, &tops);
  int height = 0;
  // Only an aircraft halted exactly on its orbit point is down at height 0; halted anywhere else
  // it still flies. With altitude 30, tops 5 and ground 100 the height is 35 and the altitude 135.
  if (!(unit->IsHaltedAtNode() && AtOrbitPoint(*unit)))
    height = unit->m_sprint ? vcap->m_sprintAltitude : vcap->m_altitude;
  if (tops > 0) height += tops;
  if (heightAboveGround) *heightAboveGround = height;
  if (altitude) *altitude = ground + height;
}

void CUCapFixedWing::OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) {
  if (!unit) return;
  // During deployment the orbit point follows the unit at each clock start. Later it is kept,
  // unless a coordinate is not above 0, which counts as unset.
  if (qor::App().IsDeploymentPhase() || !(m_orbitX > 0.0f && m_orbitY > 0.0f)) {
    m_orbitX = unit->m_x;
    m_orbitY = unit->m_y;
  }
  // Must come after the orbit point is settled, since GetAltitude asks whether the unit stands on
  // it.
  GetAltitude(&m_heightAboveGround, &m_altitude, qor::App().GetGameMap(), db, unit);
}

// The orbit point moves along with the unit; otherwise Update would send the aircraft back to the
// old place.
bool CUCapFixedWing::OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) {
  m_orbitX = x;
  m_orbitY = y;
  return true;
}

int CUCapFixedWing::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                           CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                           qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  if (!db || !unit || !qor::App().IsClockRunning()) return 0;
  if (!unit->m_path) unit->m_path = std::make_unique<CNodeArray>();
  // The path needs at least the node the unit stands on, as takeOff works on node 0.
  if (unit->m_path->IsEmpty()) unit->m_path->Add(std::make_unique<CNode>(unit->m_x, unit->m_y, nullptr));
  const auto* vcap = RecordOf<CVCapFixedWing>(db, unit, qor::vcap::kFixedWing);
  const bool halted = unit->IsHaltedAtNode();
  const bool shortPath = unit->m_path->GetSize() < 2;
  if (vcap && (halted || shortPath || unit->m_stopped || unit->m_timeToMove != 0)) {
    const bool orbitSet = m_orbitX > 0.0f && m_orbitY > 0.0f;
    // Clears everything that holds the unit in place, then lets its capabilities react to the
    // start of a move.
    auto takeOff = [&] {
      if (CNode* first = unit->m_path->GetAt(0)) first->RemoveNodeOrders(qor::node_order::kStop);
      unit->m_defilade = unit->m_timeToMove = unit->m_stopped = 0;
      unit->m_capabilities->OnMoveStart(db, vehicleIndex, unitIndex, arrayIndex, unit->m_side);
    };
    // With nowhere left to go, the aircraft gets a two-node path, from here to the orbit point,
    // with a stop at its end.
    if (shortPath && orbitSet && !AtOrbitPoint(*unit)) {
      unit->m_path->ResetToPoint(unit->m_x, unit->m_y, false);
      auto home = std::make_unique<CNode>(m_orbitX, m_orbitY, nullptr);
      home->SetStop(unit->m_side != 0, CTimeSpan(999));
      unit->m_path->Add(std::move(home));
      takeOff();
      unit->UpdateHeading(unitIndex, arrayIndex, db);
    }
    // The halt is asked for again because takeOff may just have removed the stop order. An
    // aircraft without VTOL may not stand still away from its orbit point, even with more path
    // ahead; a VTOL one may.
    if (!vcap->m_VTOL && (unit->IsHaltedAtNode() || unit->m_stopped) && orbitSet && !AtOrbitPoint(*unit))
      takeOff();
  }
  GetAltitude(&m_heightAboveGround, &m_altitude, map, db, unit);
  return 0;
}

// As for the fixed wing, a missing record leaves the outputs alone.
void CUCapRotaryWing::GetAltitude(int* heightAboveGround, int* altitude, CQorGameMap* map, CQorDatabase* db,
                                  CUnit* unit) {
  const auto* vcap = RecordOf<CVCapRotaryWing>(db, unit, qor::vcap::kRotaryWing);
  if (!vcap) return;
  int ground = 0;
  int tops = -99;
  GroundAt(map, *unit, &ground, &tops);
  const bool halted = unit->IsHaltedAtNode();
  int height = vcap->m_altitude;
  // The order of the cases matters: landing goes before defilade, and defilade before sprint.
  // Landing needs clear ground, so a halted helicopter over a wood stays up.
  if (halted && vcap->m_landWhenStopped && tops <= 0) {
    height = 0;
  } else if (halted && unit->m_defilade && unit->m_defiladeCountdown == 0 && vcap->m_defiladePopup) {
    height = vcap->m_defiladeAltitude;
  } else if (unit->m_sprint) {
    height = vcap->m_sprintAltitude;
  }
  // Heights count from the top of what stands below: a defilade altitude of 3 over trees of 10
  // gives 13.
  if (tops > 0) height += tops;
  if (heightAboveGround) *heightAboveGround = height;
  if (altitude) *altitude = ground + height;
}

int CUCapRotaryWing::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                            CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                            qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  // The rotor turns three frames a call, whatever the seconds passed. A sheet of 8 frames shows 0,
  // 3, 6 and then 0 again; without a sheet the frame stays 0.
  m_rotorFrame += 3;
  const int frames = m_rotor && m_rotor->GetSheet() ? m_rotor->GetSheet()->GetCount() : 0;
  if (m_rotorFrame >= frames) m_rotorFrame = 0;
  if (unit) GetAltitude(&m_heightAboveGround, &m_altitude, map, db, unit);
  return 0;
}

namespace {

// The rotor at the frame it has turned to, within the picture's frames.
bool PlaceRotor(CSprite& rotor, int frame, CQorGameMap* map, float x, float y) {
  const int frames = rotor.GetSheet() ? rotor.GetSheet()->GetCount() : 0;
  // Clamped here as well, since the sheet may have fewer frames than when the frame was last
  // advanced.
  rotor.m_frame = frames > 0 ? std::min(frame, frames - 1) : 0;
  return qor::PlaceSpriteAtMapPoint(rotor, map, x, y);
}

}  // namespace

void CUCapRotaryWing::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                  float scale, float heading) {
  if (m_rotorLoaded && m_rotor) PlaceRotor(*m_rotor, m_rotorFrame, map, x, y);
}

bool CUCapRotaryWing::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                 float scale, bool visible, int display, float heading) {
  // Placed again before drawing, so the rotor follows the unit and shows its current frame. A
  // failed placement draws nothing.
  if (!m_rotorLoaded || !m_rotor || !PlaceRotor(*m_rotor, m_rotorFrame, map, x, y)) return false;
  return qor::DrawPlacedSprite(*m_rotor, map);
}

bool CUCapRotaryWing::HitTestMarker(int x, int y, bool skip) {
  return !skip && m_rotorLoaded && m_rotor && m_rotor->HitTest(x, y);
}
