// Detection: which units of the other sides each unit sees in one pass.

#include <cmath>
#include <vector>

#include "common/app_services.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/sight_target.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/ground_mobility.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/scenario/event_array.h"
#include "model/units/combat_support.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_capability.h"

float CUnit::GetSightFactor(const CVehicle* vehicle) const {
  if (!m_capabilities) return 1.0f;
  float w = 1.0f;
  float irReduction = -99.0f;
  float nvReduction = -99.0f;
  if (const CEventArray* weather = qor::ScenarioWeather()) {
    w = weather->GetWeatherViewReduction(GetCapabilityBits(), &irReduction, &nvReduction);
  }
  if (w == -99.0f) w = 1.0f;
  float best = w;
  if (vehicle) {
    float ir = vehicle->GetNightSightPercent(true) * 0.01f;
    float nv = vehicle->GetNightSightPercent(false) * 0.01f;
    if (irReduction != -99.0f) ir *= irReduction;
    if (nvReduction != -99.0f) nv *= nvReduction;
    if (nv > best) best = nv;
    if (ir > best) best = ir;
  }
  return best;
}

float CUnit::GetApparentDistance(CUnit* target, CQorDatabase* db, qor::UnitsComponent* units,
                                 CVehicle* targetVehicle, CVehicle* observerVehicle, float distance,
                                 float light) const {
  if (!target) return 0.0f;
  const float d = distance;
  const int targetBits = target->GetCapabilityBits();
  float size = 0.0f;
  if (db && targetVehicle) size = target->GetTargetVolume(targetVehicle, db, units) * 0.021551723f;
  if (targetBits & qor::vcap::kDismount) {
    size = size * size;
    if (target->IsHaltedAtNode()) size = size * size;
  }
  float r = d;
  if (light < 1.0f) r = d + d * 0.15f / light;
  if (target->m_defilade && target->m_defiladeCountdown == 0 && !(targetBits & qor::vcap::kAircraft)) {
    r += 0.25f * d;
  }
  if (target->m_dugIn) r += 0.125f * d;
  if (!IsHaltedAtNode()) r += 0.125f * d;
  if (m_sprint) r += 0.125f * d;
  if (m_mopp4 && observerVehicle && observerVehicle->m_chemicalEffect != 0) {
    const float c = static_cast<float>(observerVehicle->m_chemicalEffect);
    r += d / (100.0f / (c * (m_moppDegradation * c * 0.01f)));
  }
  r = r / ((size - 1.0f) * 0.8333333f + 1.0f);
  if (!target->IsHaltedAtNode()) r -= 0.25f * d;
  if (target->m_lastTargetUnit != -99) r -= 0.25f * d;
  // A sight factor of 0 or less would divide by nothing: nothing is seen.
  const float sight = GetSightFactor(observerVehicle);
  if (sight <= 0.0f) return 999999.0f;
  return static_cast<float>(static_cast<int>(r / sight + 0.5f));
}

void CUnit::Observe(CUnit* target, CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                    const CSmokeArray* smoke, float light, int targetUnit, int targetArray, int targetSide) {
  if (IsUnavailable(0)) return;
  CVehicle* ownVehicle = GetVehicle(db);
  const CElevationMap* ground = map ? map->GetElevationMap() : nullptr;
  if (!ownVehicle || !target || !ground) return;
  const float eyeHeight = ownVehicle->GetTotalHeight();
  const float nightVision = ownVehicle->GetNightSightPercent(false) * 0.01f;
  if (smoke) {
    // A flare's value is a percentage; the light factor runs 0.1 .. 1.0.
    int value = -99;
    if (smoke->FindIllumAt(target->m_x, target->m_y, &value) != -99 && value * 0.01f > light) {
      light = value * 0.01f;
    }
  }
  if (light < 1.0f && nightVision > light) light = nightVision;
  const int ownBits = GetCapabilityBits();
  if (target->IsUnavailable(0)) return;
  CVehicle* targetVehicle = target->GetVehicle(db);
  if (!targetVehicle) return;
  const float targetHeight = targetVehicle->GetTotalHeight();
  const int targetBits = target->GetCapabilityBits();
  const int ownClass = ownVehicle->GetMoverClass();
  const int targetClass = targetVehicle->GetMoverClass();
  const float d = std::hypot(target->m_x - m_x, target->m_y - m_y);
  const float apparent = GetApparentDistance(target, db, units, targetVehicle, ownVehicle, d, light);
  const float view = static_cast<float>(ownVehicle->m_viewRange);

  if (!(2.0f * view < apparent)) {
    float bearing = 0.0f;
    float range = 0.0f;
    float visibility = 0.0f;
    const qor::UnitSight sight(*target);
    int clear = 0;
    if ((ownBits | targetBits) & qor::vcap::kAircraft) {
      int height = 0;
      int ownAltitude = -99;
      int targetAltitude = -99;
      GetAircraftAltitude(&height, &ownAltitude);
      target->GetAircraftAltitude(&height, &targetAltitude);
      clear = ground->LineOfSightAtElevation(m_x, m_y, ownAltitude, target->m_x, target->m_y, targetAltitude,
                                             eyeHeight, targetHeight, &bearing, &range, &visibility, &sight,
                                             ownClass, targetClass);
    } else {
      clear = ground->LineOfSight(m_x, m_y, target->m_x, target->m_y, eyeHeight, targetHeight, &bearing,
                                  &range, &visibility, &sight, ownClass, targetClass);
    }
    range *= 0.1f;
    const float d2 = visibility == 0.0f ? 999999.0f : apparent / visibility;
    const bool candidate = 2.0f * view >= d2;
    const bool unidentified = view < d2;
    const int obscuration = smoke ? smoke->SmokeOnBearing(m_x, m_y, bearing, static_cast<int>(range)) : 0;
    if (clear && ownVehicle->GetNightSightPercent(true) >= obscuration && candidate) {
      CUnitRef ref(targetUnit, targetArray, targetSide);
      ref.m_vehicleIndex = target->m_vehicleIndex;
      ref.m_targetValue = unidentified ? 0 : targetVehicle->m_targetValue;
      ref.m_threatValue = unidentified ? 0 : targetVehicle->m_threatValue;
      ref.m_bearing = bearing;
      ref.m_range = static_cast<int>(range + 0.5f);
      ref.m_unidentified = unidentified ? 1 : 0;
      m_detections->InsertByRange(ref);
      if (m_side == 0) {
        qor::PostSpotReport(qor::MakeSightingReport(unidentified, this, target, targetVehicle,
                                                    qor::App().GetElapsedGameTime()));
      }
      if (!unidentified) return;
    }
  }

  qor::RadarQuery query;
  query.observer = this;
  query.target = target;
  query.observerVehicle = ownVehicle;
  query.targetVehicle = targetVehicle;
  query.observerClass = ownClass;
  query.targetClass = targetClass;
  query.map = map;
  query.targetUnit = targetUnit;
  query.targetArray = targetArray;
  query.targetSide = targetSide;
  m_capabilities->DetectByRadar(query);
}

void CUnitArray::ClearDetections() {
  for (int i = 0; i < GetSize(); ++i) {
    if (CUnit* unit = GetAt(i)) unit->m_detections = std::make_unique<CUnitRefArray>();
  }
}

namespace {

constexpr int kRadarBits = qor::vcap::kRadar | qor::vcap::kDismountRadar | qor::vcap::kWaterRadar |
                           qor::vcap::kCounterfireRadar | qor::vcap::kAirRadar | qor::vcap::kRadarDetector;

// The least apparent distance per unit of true distance a target can show
// any observer: the apparent distance is at least D / (the size term)
// less a quarter D for moving and a quarter D for having fired, before the
// observer's sight factor. 0 when nothing bounds it (never skipped).
float LeastApparentPerDistance(CUnit& target, CQorDatabase* db, qor::UnitsComponent* units) {
  if (target.IsUnavailable(0)) return 0.0f;
  CVehicle* vehicle = target.GetVehicle(db);
  if (!vehicle) return 0.0f;
  float size = target.GetTargetVolume(vehicle, db, units) * 0.021551723f;
  if (target.GetCapabilityBits() & qor::vcap::kDismount) {
    size = size * size;
    if (target.IsHaltedAtNode()) size = size * size;
  }
  const float divisor = (size - 1.0f) * 0.8333333f + 1.0f;
  if (!(divisor > 0.0f)) return 0.0f;
  float least = 1.0f / divisor;
  if (!target.IsHaltedAtNode()) least -= 0.25f;
  if (target.m_lastTargetUnit != -99) least -= 0.25f;
  return least > 0.0f ? least : 0.0f;
}

// With a target's least apparent distance per unit of distance, the true
// distance beyond which the observer cannot take it for a candidate is this
// reach over it: its apparent distance then exceeds twice the view range,
// and an observer without radars does nothing more with it. Infinity when
// every pair must be looked at.
float ObserverReach(CUnit& observer, CQorDatabase* db, float light) {
  if (!(light > 0.0f)) return INFINITY;
  // Masks can lower the apparent distance through a negative degradation.
  if (observer.m_mopp4 || (observer.GetCapabilityBits() & kRadarBits)) return INFINITY;
  CVehicle* vehicle = observer.GetVehicle(db);
  if (!vehicle) return 0.0f;  // such an observer sees nothing at all
  const float sight = observer.GetSightFactor(vehicle);
  if (sight <= 0.0f) return 0.0f;
  return (2.0f * vehicle->m_viewRange + 1.0f) * sight;
}

float SkipBeyond(float reach, float leastPerDistance) {
  if (leastPerDistance <= 0.0f || reach == INFINITY) return INFINITY;
  // A margin well beyond the float rounding of the exact computation.
  return reach / leastPerDistance * 1.001f + 1.0f;
}

}  // namespace

void CUnitArray::DetectUnits(int targetArrayIndex, CUnitArray* targets, CUnitRefArray* sideSightings,
                             float light, CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                             const CSmokeArray* smoke, int targetSide, bool cull) {
  if (!targets) return;
  const int observers = GetSize();
  // Per target, read again whenever commands may have run between observers.
  std::vector<float> least;
  bool stale = true;
  for (int i = 0; i < observers; ++i) {
    // Commands handled between observers may have removed units.
    CUnit* observer = GetAt(i);
    if (!observer) continue;
    const int count = targets->GetSize();
    if (cull && stale) {
      least.assign(static_cast<size_t>(count), 0.0f);
      for (int j = 0; j < count; ++j) {
        if (CUnit* target = targets->GetAt(j))
          least[static_cast<size_t>(j)] = LeastApparentPerDistance(*target, db, units);
      }
      stale = false;
    }
    const float reach = cull ? ObserverReach(*observer, db, light) : INFINITY;
    for (int j = 0; j < count && j < targets->GetSize(); ++j) {
      CUnit* target = targets->GetAt(j);
      if (!target) continue;
      if (cull) {
        const float beyond = SkipBeyond(reach, least[static_cast<size_t>(j)]);
        if (std::hypot(target->m_x - observer->m_x, target->m_y - observer->m_y) > beyond) continue;
      }
      observer->Observe(target, map, db, units, smoke, light, j, targetArrayIndex, targetSide);
    }
    if (sideSightings) {
      for (const auto& ref : *observer->m_detections) {
        if (ref && ref->m_side == targetSide) sideSightings->InsertByRange(*ref);
      }
    }
    if (qor::App().IsClockRunning()) {
      qor::App().PumpOneEvent();
      stale = true;
    }
  }
}
