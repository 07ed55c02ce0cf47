// What each kind of radar finds, and how: sector, line of sight, range and
// identification.
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vehicle.h"
#include "model/forces/unit_ref_array.h"
#include "model/units/combat_support.h"
#include "model/units/sight_memo.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_radar.h"
#include "model/units/unit.h"

namespace {

// The braces fill RadarParams in its declared order: left limit, right limit, range,
// identification range, ignore terrain, ignore line of sight, moving only. A change to the order
// of the fields there must be made here too, since two neighbouring ints could swap unnoticed.
qor::RadarParams FirstSet(const CVCapRadar& v) {
  return {v.m_leftLimit,     v.m_rightLimit, v.m_range,           v.m_possitiveIdentificationRange,
          v.m_ignoreTerrain, v.m_ignoreLOS,  v.m_detectMovingOnly};
}

// The second set serves the other case of radars that know two: water of negative depth, low-angle
// fire, or fixed-wing aircraft, as chosen by the DetectByRadar overrides below.
qor::RadarParams SecondSet(const CVCapWaterRadar& v) {
  return {v.m_leftLimit2,     v.m_rightLimit2, v.m_range2,           v.m_possitiveIdentificationRange2,
          v.m_ignoreTerrain2, v.m_ignoreLOS2,  v.m_detectMovingOnly2};
}

// Compares the whole value instead of testing bits, so 4 and 8 match but 12 does not.
bool IsAircraftClass(int moverClass) { return moverClass == 4 || moverClass == 8; }

}  // namespace

// Runs the tests in turn: movement, sector, line of sight, then range. A failed test returns 0
// before the observer's detections, the reports or the query's found flag are touched.
int CUCapRadar::RadarDetect(qor::RadarQuery& q, const qor::RadarParams& p, float heading,
                            float signature) const {
  CUnit* observer = q.observer;
  CUnit* target = q.target;
  if (!observer || !target) return 0;
  if (p.detectMovingOnly && target->IsHaltedAtNode()) return 0;
  const float dx = target->m_x - observer->m_x;
  const float dy = target->m_y - observer->m_y;
  // With dx first, the angle runs from the +y axis towards +x: a target straight along +x gives
  // pi/2.
  const float bearing = std::atan2(dx, dy);
  // The sector applies only when both limits are set; a single -99 leaves the radar looking all
  // round.
  if (p.leftLimit != -99 && p.rightLimit != -99) {
    const float facing = heading != -99.0f ? heading : observer->m_heading;
    // 1018.5916 is 6400 / (2 * pi), radians to mils, rounded to the nearest mil. A bearing of pi/2
    // with a facing of 0 gives 1600, which is inside limits of -1700 and 1700 but outside -800 and
    // 800.
    const int t = qor::WrapRelativeMils(static_cast<int>(std::floor((bearing - facing) * 1018.5916f + 0.5f)));
    if (t < qor::WrapRelativeMils(p.leftLimit) || t > qor::WrapRelativeMils(p.rightLimit)) return 0;
  }
  float distance = 0.0f;
  float visibility = 1.0f;
  // Without the line of sight test the plain map distance counts and visibility stays 1, so this
  // path needs neither the map nor the vehicles.
  if (p.ignoreLOS) {
    distance = std::hypot(dx, dy);
  } else {
    const CElevationMap* ground = q.map ? q.map->GetElevationMap() : nullptr;
    // The sight line needs the elevation map and the heights of both vehicles; lacking one of
    // them, nothing is found.
    if (!ground || !q.observerVehicle || !q.targetVehicle) return 0;
    const float ownHeight = q.observerVehicle->GetTotalHeight();
    const float targetHeight = q.targetVehicle->GetTotalHeight();
    const qor::UnitSight sight(*target);
    float lineBearing = 0.0f;
    float range = 0.0f;
    float factor = 0.0f;
    int clear = 0;
    const bool aircraft = IsAircraftClass(q.observerClass) || IsAircraftClass(q.targetClass);
    // Sight lines supplied with the query replace the calls on the elevation map and fill the same
    // four values.
    if (q.lines) {
      qor::SightAnswer answer;
      q.lines->Line(IsAircraftClass(q.observerClass), IsAircraftClass(q.targetClass), &answer);
      clear = answer.clear;
      lineBearing = answer.bearing;
      range = answer.range;
      factor = answer.visibility;
    } else if (aircraft) {
      // If either side is an aircraft, both ends are taken at their altitudes; the heights
      // returned beside them are not used here.
      int height = 0;
      int ownAltitude = -99;
      int targetAltitude = -99;
      observer->GetAircraftAltitude(&height, &ownAltitude);
      target->GetAircraftAltitude(&height, &targetAltitude);
      clear = ground->LineOfSightAtElevation(
          observer->m_x, observer->m_y, ownAltitude, target->m_x, target->m_y, targetAltitude, ownHeight,
          targetHeight, &lineBearing, &range, &factor, &sight, q.observerClass, q.targetClass);
    } else {
      clear =
          ground->LineOfSight(observer->m_x, observer->m_y, target->m_x, target->m_y, ownHeight, targetHeight,
                              &lineBearing, &range, &factor, &sight, q.observerClass, q.targetClass);
    }
    if (!clear) return 0;
    // The sight line's range is in tenths of a map unit, while the radar's limits are in map
    // units: 250 becomes 25.0.
    distance = range * 0.1f;
    if (!p.ignoreTerrain) visibility = factor;
  }
  // Keeps zero out of the division below; written with the negation, it also turns away a NaN.
  if (!(visibility > 0.0f)) return 0;
  // Poor visibility counts as extra distance: 20 units at a visibility of 0.5 are tested as 40.
  float d = distance / visibility;
  if (signature != -99.0f) {
    if (!(signature > 0.0f)) return 0;
    // A stronger signature brings the target nearer: 40 with a signature of 2 is tested as 20.
    d /= signature;
  }
  if (d > p.range) return 0;
  // Identification uses the same adjusted distance and must be strictly inside its range. With -99
  // for that range the target is found but never identified.
  const bool unidentified = !(p.identificationRange != -99.0f && d < p.identificationRange);

  CUnitRef ref(q.targetUnit, q.targetArray, q.targetSide);
  ref.m_vehicleIndex = target->m_vehicleIndex;
  // An unidentified target is listed with zero target and threat values, so the entry does not
  // give away what it is.
  ref.m_targetValue = unidentified || !q.targetVehicle ? 0 : q.targetVehicle->m_targetValue;
  ref.m_threatValue = unidentified || !q.targetVehicle ? 0 : q.targetVehicle->m_threatValue;
  ref.m_bearing = bearing;
  // The adjusted distance is stored, rounded to the nearest unit, not the true one.
  ref.m_range = static_cast<int>(d + 0.5f);
  ref.m_unidentified = unidentified ? 1 : 0;
  if (observer->m_detections) observer->m_detections->InsertByRange(ref);
  // Sighting reports are posted for observers of side 0 alone; the detections above are kept for
  // either side.
  if (observer->m_side == 0)
    qor::PostSightingReport(unidentified, observer, target, q.targetVehicle, q.heldReports);
  // These flags are only set here, not cleared, so they keep what an earlier call on the same
  // query left.
  q.found = 1;
  if (unidentified) q.keepSearching = 1;
  return 1;
}

void CUCapRadar::DetectByRadar(qor::RadarQuery& q) {
  const CVCapRadar* vcap = RecordOf(q.observerVehicle);
  if (!vcap || !IsActive(q.observerVehicle, q.observer)) return;
  // Leaves out aircraft (0x4, 0x8), the 0x2 class that the dismount radar takes, and 0x40.
  if (q.targetClass & (0x2 | 0x4 | 0x8 | 0x40)) return;
  RadarDetect(q, FirstSet(*vcap), q.sensorHeading, -99.0f);
}

void CUCapDismountRadar::DetectByRadar(qor::RadarQuery& q) {
  const CVCapRadar* vcap = RecordOf(q.observerVehicle);
  if (!vcap || !IsActive(q.observerVehicle, q.observer) || !(q.targetClass & 0x2)) return;
  RadarDetect(q, FirstSet(*vcap), q.sensorHeading, -99.0f);
}

void CUCapWaterRadar::DetectByRadar(qor::RadarQuery& q) {
  const auto* vcap = dynamic_cast<const CVCapWaterRadar*>(RecordOf(q.observerVehicle));
  if (!vcap || !q.target || !IsActive(q.observerVehicle, q.observer) || !(q.targetClass & (0x10 | 0x20)))
    return;
  CElevationMap* ground = q.map ? q.map->GetElevationMap() : nullptr;
  CTerrainArray* terrain = ground ? ground->GetTerrain() : nullptr;
  if (!terrain) return;
  // The water under the target, past any other area that changes movement
  // there (a marsh or a ford drawn over it).
  float depth = -99.0f;
  bool onWater = false;
  // The cursor lives in the terrain array and is shared by its searches. It is reset so that this
  // search starts at the beginning, and the repeated calls then step through the areas at the
  // point.
  terrain->m_cursor = -1;
  for (int at = terrain->FindTerrainAt(q.target->m_x, q.target->m_y, qor::kFilterMovement);
       at >= 0 && !onWater; at = terrain->FindTerrainAt(q.target->m_x, q.target->m_y, qor::kFilterMovement)) {
    const CTerrain* area = terrain->m_areas.GetAt(at);
    onWater = area && area->IsWater(ground, &depth);
  }
  if (!onWater) return;
  // A depth of zero or more takes the first set; a negative one, including the initial -99, takes
  // the second.
  RadarDetect(q, depth >= 0.0f ? FirstSet(*vcap) : SecondSet(*vcap), q.sensorHeading, -99.0f);
}

void CUCapCounterfireRadar::DetectByRadar(qor::RadarQuery& q) {
  const auto* vcap = dynamic_cast<const CVCapWaterRadar*>(RecordOf(q.observerVehicle));
  if (!vcap || !q.target || !q.targetVehicle || !IsActive(q.observerVehicle, q.observer)) return;
  // The unit's gun and the vehicle's record are looked up with the same kind. If either is
  // missing, both are looked up again as moving indirect fire, so the pair always matches.
  int kind = qor::vcap::kIndirectFire;
  auto* gun = dynamic_cast<CUCapIndirectFire*>(q.target->m_capabilities->FindCapability(kind));
  const CVehicleCapability* gunRecord = q.targetVehicle->FindCapability(kind);
  if (!gun || !gunRecord) {
    kind = qor::vcap::kMovingIndirectFire;
    gun = dynamic_cast<CUCapIndirectFire*>(q.target->m_capabilities->FindCapability(kind));
    gunRecord = q.targetVehicle->FindCapability(kind);
  }
  const auto* fire = dynamic_cast<const CVCapIndirectFire*>(gunRecord);
  // The radar tracks the shell of a round being fired (the shot and its
  // flash), not a gun that is only loading.
  if (!gun || !fire || !gun->m_cycle.ready) return;
  // High-angle fire is judged by the first set, other fire by the second.
  RadarDetect(q, fire->m_highAngle ? FirstSet(*vcap) : SecondSet(*vcap), q.sensorHeading, -99.0f);
}

void CUCapAirRadar::DetectByRadar(qor::RadarQuery& q) {
  const auto* vcap = dynamic_cast<const CVCapAirRadar*>(RecordOf(q.observerVehicle));
  if (!vcap || !q.target || !IsActive(q.observerVehicle, q.observer)) return;
  const int bits = q.target->GetCapabilityBits();
  // A target with both wing bits counts as rotary wing and so gets the first set and its altitude
  // limits.
  const bool fixed = (bits & qor::vcap::kFixedWing) && !(bits & qor::vcap::kRotaryWing);
  if (!fixed && !(bits & qor::vcap::kRotaryWing)) return;
  int height = 0;
  int altitude = -99;
  q.target->GetAircraftAltitude(&height, &altitude);
  const int low = fixed ? vcap->m_minDetectAltitude2 : vcap->m_minDetectAltitude;
  const int high = fixed ? vcap->m_maxDetectAltitude2 : vcap->m_maxDetectAltitude;
  // The limits apply to the height, not the altitude, and -99 leaves that end open: with 50 and
  // -99, a height of 30 is missed and 500 passes.
  if ((low != -99 && height < low) || (high != -99 && height > high)) return;
  RadarDetect(q, fixed ? SecondSet(*vcap) : FirstSet(*vcap), q.sensorHeading, -99.0f);
}

void CUCapRadarDetector::DetectByRadar(qor::RadarQuery& q) {
  const auto* vcap = dynamic_cast<const CVCapRadarDetector*>(RecordOf(q.observerVehicle));
  if (!vcap || !q.target || !q.targetVehicle || !IsDetectorActive(q.observerVehicle, q.observer)) return;
  for (int kind : {qor::vcap::kRadar, qor::vcap::kDismountRadar, qor::vcap::kWaterRadar,
                   qor::vcap::kCounterfireRadar, qor::vcap::kAirRadar}) {
    if (!(vcap->m_detectedKinds & kind)) continue;
    auto* emitter = dynamic_cast<CUCapRadar*>(q.target->m_capabilities->FindCapability(kind));
    // The record comes from the target's vehicle, since its signature strength describes the
    // emitter; the sector and range used below are the detector's own.
    const CVCapRadar* emitterRecord = emitter ? emitter->RecordOf(q.targetVehicle) : nullptr;
    // A radar of a listed kind is heard only while it is emitting, so a silent one stays hidden
    // from the detector.
    if (!emitterRecord || !emitter->IsActive(q.targetVehicle, q.target)) continue;
    if (RadarDetect(q, FirstSet(*vcap), q.sensorHeading, emitterRecord->m_signatureStrength) &&
        q.keepSearching) {
      return;
    }
  }
}
