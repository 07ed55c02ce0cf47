/*
 * Decides how terrain and slope affect movement for amphibious, limited-mobility, fixed-wing and
 * rotary-wing vehicles. GetMovementFactor returns -99 when the capability has no say, -1 when the
 * step is stopped, and 1 when it takes the movement over. The speed, blocked and area pointers
 * carry the rest of the answer; area is also an input for the two ground kinds, while the two wing
 * kinds overwrite it with null. IsTerrainImpassable answers for a terrain type alone, without a
 * position or map.
 */
#include "model/equipment/vcap_mobility.h"

#include <cmath>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_type.h"
#include "model/equipment/ground_mobility.h"

QOR_IMPLEMENT_SERIAL(CVCapAmphibious, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapLimitedMobility, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapFixedWing, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapRotaryWing, CVehicleCapability, 1)

namespace {
// Vehicles with either bit are left alone by the ground rules of both GetMovementFactor overrides
// that use this mask.
constexpr int kAirOrTeam = qor::vcap::kAircraft | qor::vcap::kDismount;
}

void CVCapAmphibious::Serialize(CArchive& ar) {
  ar.Flag(m_waterOnly);
  ar.Flag(m_shallowWaterOnly);
  ar.Flag(m_deepWaterOnly);
  ar.Float(m_shallowWaterSpeed);
  ar.Float(m_deepWaterSpeed);
}

bool CVCapAmphibious::IsTerrainImpassable(CTerrainType* type, int typeBits) {
  if (!type || (typeBits & qor::vcap::kAircraft)) return false;
  const float mf = type->m_moveFactor;
  // Dismounts are exempt on land and in shallow water, but a negative factor still goes through
  // the tests below.
  if ((typeBits & qor::vcap::kDismount) && mf >= 0.0f) return false;
  // On land the water-only flag decides first; otherwise a factor of 0 or less stops the vehicle.
  if (type->GetWater() == nullptr) return m_waterOnly || mf <= 0.0f;
  // Shallow water has a move factor of 0.0 or more, deep water a negative one.
  return (m_shallowWaterOnly && mf < 0.0f) || (m_deepWaterOnly && mf >= 0.0f);
}

float CVCapAmphibious::GetMovementFactor(float, float, float, float, int typeBits, CQorGameMap* map, float,
                                         float* speed, int* blocked, CTerrain** area) {
  if (!map || (typeBits & kAirOrTeam)) return -99.0f;
  CTerrain* where = *area;
  float mf = -99.0f;
  // IsWater also delivers the move factor through mf, whose sign separates shallow from deep water
  // below.
  const bool water = where && where->IsWater(qor::GroundOf(map), &mf);
  if (m_waterOnly) {
    if (!water) {
      *blocked = 1;
      return -1.0f;
    }
  } else if (!water) {
    return -99.0f;  // land movement is left to the others
  }
  // With m_shallowWaterOnly set, a factor of -0.5 is deep water and is refused, while 0 is still
  // shallow and passes.
  if ((m_shallowWaterOnly && mf < 0.0f) || (m_deepWaterOnly && mf >= 0.0f)) {
    *blocked = 1;
    return -1.0f;
  }
  *blocked = 0;
  *speed = mf >= 0.0f ? m_shallowWaterSpeed : m_deepWaterSpeed;
  // A factor of 1 together with the water speed set above, so speed depends on depth and not on
  // the size of the move factor.
  return 1.0f;
}

void CVCapLimitedMobility::Serialize(CArchive& ar) {
  ar.Flag(m_slopeRestriction);
  ar.Flag(m_moveReductionRestriction);
  ar.Flag(m_heightRestriction);
  ar.Flag(m_bothRequired);
  ar.Float(m_maxSlope);
  ar.Float(m_minSlope);
  ar.Float(m_minMoveReduction);
  ar.Float(m_maxTerrainHeight);
}

bool CVCapLimitedMobility::TerrainStops(const CTerrainType* type) const {
  // A restriction that is switched off, has its limit at -99 or meets a null type counts as not
  // met. With m_bothRequired set, one active restriction therefore never stops the vehicle by
  // itself.
  const bool a = type && m_moveReductionRestriction && m_minMoveReduction != -99.0f &&
                 type->m_moveFactor < m_minMoveReduction;
  const bool b = type && m_heightRestriction && m_maxTerrainHeight != -99.0f &&
                 static_cast<float>(type->m_height) > m_maxTerrainHeight;
  return m_bothRequired ? (a && b) : (a || b);
}

bool CVCapLimitedMobility::IsTerrainImpassable(CTerrainType* type, int typeBits) {
  if (!type || (typeBits & qor::vcap::kAircraft)) return false;
  // Applies whatever the restriction flags say, so switching them all off does not open such
  // terrain.
  if (type->m_moveFactor <= 0.0f) return true;
  if (!m_moveReductionRestriction && !m_heightRestriction) return false;
  return TerrainStops(type);
}

float CVCapLimitedMobility::GetMovementFactor(float x1, float y1, float x2, float y2, int typeBits,
                                              CQorGameMap* map, float, float*, int* blocked,
                                              CTerrain** area) {
  if (!qor::HasLoadedTerrain(map) || (typeBits & kAirOrTeam)) return -99.0f;
  if (m_slopeRestriction) {
    const CElevationMap* ground = qor::GroundOf(map);
    const int e1 = ground->ElevationAt(x1, y1);
    const int e2 = ground->ElevationAt(x2, y2);
    // The rise is taken over 100 m whatever the step's length.
    const float angle = static_cast<float>(std::atan((e2 - e1) * 0.01) * 57.29578);
    // Angles are in degrees and signed, so climbs meet m_maxSlope and descents m_minSlope. A rise
    // from 100 to 120 gives atan(0.2), about 11.3, which a maximum of 10 stops. A slope stop
    // clears blocked, where a terrain stop sets it.
    if ((m_maxSlope != -99.0f && angle > m_maxSlope) || (m_minSlope != -99.0f && angle < m_minSlope)) {
      *blocked = 0;
      return -1.0f;
    }
  }
  if (!m_moveReductionRestriction && !m_heightRestriction) return -99.0f;
  // Without an area the type is null, and TerrainStops then answers false.
  CTerrainType* type = *area ? qor::TerrainTypeOf(map, *area) : nullptr;
  if (TerrainStops(type)) {
    *blocked = 1;
    return -1.0f;
  }
  return -99.0f;
}

void CVCapFixedWing::Serialize(CArchive& ar) {
  ar.Short(m_altitude);
  ar.Short(m_sprintAltitude);
  ar.Flag(m_VTOL);
  // The right turn is stored before the left, the reverse of CollectPieceNames; swapping the two
  // would load each name into the other field.
  ar.String(m_rightTurnPieceName);
  ar.String(m_leftTurnPieceName);
}

float CVCapFixedWing::GetMovementFactor(float, float, float, float, int, CQorGameMap*, float, float* speed,
                                        int* blocked, CTerrain** area) {
  *speed = -99.0f;
  *blocked = 0;
  *area = nullptr;
  // Terrain, map and type bits play no part in flight: the step passes, with -99 in speed and the
  // caller's area cleared.
  return 1.0f;
}

void CVCapFixedWing::CollectPieceNames(std::vector<std::string>* names) {
  qor::AddPieceName(names, m_leftTurnPieceName);
  qor::AddPieceName(names, m_rightTurnPieceName);
}

void CVCapRotaryWing::Serialize(CArchive& ar) {
  ar.Short(m_altitude);
  ar.Short(m_sprintAltitude);
  ar.Short(m_defiladeAltitude);
  ar.Flag(m_defiladePopup);
  ar.Flag(m_landWhenStopped);
  ar.String(m_propellerPieceName);
}

float CVCapRotaryWing::GetMovementFactor(float, float, float, float, int, CQorGameMap*, float, float* speed,
                                         int* blocked, CTerrain** area) {
  *speed = -99.0f;
  *blocked = 0;
  *area = nullptr;
  // The same answer as for fixed wing; the defilade and landing settings do not enter into it.
  return 1.0f;
}

void CVCapRotaryWing::CollectPieceNames(std::vector<std::string>* names) {
  qor::AddPieceName(names, m_propellerPieceName);
}
