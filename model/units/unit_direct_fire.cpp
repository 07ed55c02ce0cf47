// Direct fire: a unit engages the first suitable contact of its detection
// list with the first weapon that can hurt it.

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/spot_report.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/equipment/weapon_capability.h"
#include "model/scenario/document_services.h"
#include "model/units/combat_hits.h"
#include "model/units/combat_support.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

constexpr float kHalfTurn = 3.141593f;
constexpr float kTurn = 6.2831855f;

int MilsIntoTurn(int mils) {
  mils %= 6400;
  return mils < 0 ? mils + 6400 : mils;
}

bool HasLoadedGround(CQorGameMap* map) {
  const CElevationMap* ground = map ? map->GetElevationMap() : nullptr;
  return ground && ground->GetTerrain();
}

// Kept as it stands: a contact beyond the maximum range ends the whole
// step, though a nearer one may follow in the list.
bool EndsTheStep(const CUnit& shooter, int range) {
  return shooter.m_holdFire || shooter.m_sprint || shooter.m_suppression >= 100 ||
         (shooter.m_maxEngageRangeSet && range > shooter.m_maxEngageRange);
}

bool HasSuppressArea(const CUnit& shooter) {
  return shooter.m_suppressY > 0.0f && shooter.m_suppressX > 0.0f;
}

}  // namespace

namespace qor {

// The side of the target that faces the shooter: 1 front, 2 right, 3 back,
// 4 left.
int AspectOf(float bearing, float targetHeading) {
  float u = bearing - targetHeading;
  if (u < -kHalfTurn) u += kTurn;
  if (u > kHalfTurn) u -= kTurn;
  const float a = std::fabs(u);
  if (a >= 2.61799f) return kAspectCodeFront;
  if (a <= 0.523599f) return kAspectCodeBack;
  return u < 0.0f ? kAspectCodeRight : kAspectCodeLeft;
}

// Whether a bearing (radians) lies in the sector between the two edges
// (mils, clockwise from left to right). Everything is brought into
// 0 .. 6400 first, so a sector over north wraps and one to the west works.
bool InSector(float bearing, int left, int right) {
  const int t = MilsIntoTurn(static_cast<int>(std::floor(bearing * 1018.5916f + 0.5f)));
  left = MilsIntoTurn(left);
  right = MilsIntoTurn(right);
  if (left <= right) return left <= t && t <= right;
  return t >= left || t <= right;
}

}  // namespace qor

qor::UnitWeaponRefs CUnit::CollectFireWeapons(CQorDatabase* db) {
  qor::UnitWeaponRefs list;
  m_weapons->CollectForFire(m_vehicleIndex, &list, db, 0);
  m_capabilities->CollectWeapons(m_vehicleIndex, &list, db, 0);
  return list;
}

void CUnit::FireStep(int unitIndex, int arrayIndex, qor::UnitsComponent* units, CQorDatabase* db,
                     CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                     bool fromCarrier, bool carrierHalted, int sectorLeftOverride, int sectorRightOverride) {
  CTimeSpan elapsed;
  uint32_t scaled = 0;
  auto carry = static_cast<uint32_t>(m_fireCarryMs);
  int seconds = 0;
  qor::App().ReadClock(&elapsed, &scaled, &carry, &m_fireClockStamp, &seconds);
  m_fireCarryMs = static_cast<int>(carry);
  if (scaled == 0) seconds = 0;
  if (!units || !db || m_destroyed) return;
  if (IsMounted() && !fromCarrier) return;
  if (m_lockedInvisible || m_holdFire || m_sprint || m_suppression >= 100) return;
  if (CVehicle* vehicle = GetVehicle(db)) {
    const auto* emplace = dynamic_cast<const CVCapEmplace*>(vehicle->FindCapability(qor::vcap::kEmplace));
    if (emplace && emplace->m_directFireRestrict && !CheckEmplaced(false)) return;
  }
  if (m_detections->GetSize() == 0) return;
  // Orders handled while firing may rebuild the list: walk it by index.
  for (int i = 0; i < m_detections->GetSize(); ++i) {
    // The entries lie apart in memory and most are passed over at once:
    // one a few places on is fetched while this one is looked at.
    if (i + 8 < m_detections->GetSize()) __builtin_prefetch(m_detections->GetAt(i + 8));
    const CUnitRef* entry = m_detections->GetAt(i);
    if (!entry) continue;
    const bool hostile = entry->m_side == 1 || m_side == 1;
    if (!hostile && !entry->m_unidentified) continue;
    // Engaging would pass over an unidentified contact with no area to
    // suppress, in play or not, unless the step ends at it.
    if (entry->m_unidentified && !HasSuppressArea(*this) && !EndsTheStep(*this, entry->m_range)) continue;
    CUnit* target = units->GetUnit(entry->m_unitIndex, entry->m_arrayIndex, entry->m_side);
    if (!target || target->IsUnavailable(0)) continue;
    const CUnitRef contact = *entry;
    if (Engage(unitIndex, arrayIndex, target, &contact, db, map, obstacles, holes, units, seconds,
               fromCarrier, carrierHalted, sectorLeftOverride, sectorRightOverride) != 0) {
      break;
    }
  }
  qor::CarriedFireStep step{this, units, db, map, obstacles, holes};
  m_capabilities->FireStep(step);
}

int CUnit::Engage(int unitIndex, int arrayIndex, CUnit* target, const CUnitRef* entry, CQorDatabase* db,
                  CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                  qor::UnitsComponent* units, int seconds, bool fromCarrier, bool carrierHalted,
                  int sectorLeftOverride, int sectorRightOverride) {
  if (!target || !entry || !db || !units || !map) return 0;
  if (!db->GetWeaponList() || !db->GetVehicleList() || !HasLoadedGround(map)) return 0;
  CVehicle* targetVehicle = target->GetVehicle(db);
  if (!targetVehicle) return 0;
  const int range = entry->m_range;
  const float bearing = entry->m_bearing;
  // The training level's look-up costs more than most contacts it would
  // serve: it is made only for a weapon that can hurt the target.
  std::optional<float> ft;

  const bool ends = EndsTheStep(*this, range);
  const bool suppressArea = HasSuppressArea(*this);
  // A contact passed over, whatever the ground under it; the look-up of
  // the ground is spared for it unless the step ends here.
  auto passedOver = [&] {
    if (entry->m_unidentified && !suppressArea) return true;
    if (suppressArea && target->m_suppression >= 110) return true;
    const bool carrierSector = fromCarrier && sectorLeftOverride != -99 && sectorRightOverride != -99;
    if (m_fieldOfFireSet || carrierSector) {
      const int left = carrierSector ? sectorLeftOverride : m_sectorLeft;
      const int right = carrierSector ? sectorRightOverride : m_sectorRight;
      if (!qor::InSector(bearing, left, right)) return true;
    }
    return suppressArea &&
           std::hypot(target->m_x - m_suppressX, target->m_y - m_suppressY) > m_suppressRadius;
  };
  if (!ends && passedOver()) return 0;

  float indirectMod = -99.0f;
  float directMod = -99.0f;
  float sizeMod = -99.0f;
  int altitudeBonus = -99;
  map->GetElevationMap()->GetTerrain()->GetStructureAt(target->m_x, target->m_y,
                                                       targetVehicle->GetMoverClass(), &indirectMod,
                                                       &directMod, &sizeMod, &altitudeBonus);
  // Ground that hides the target wholly comes before the end of the step.
  if (sizeMod == 0.0f || directMod == 0.0f) return 0;
  if (ends) return 1;

  CVehicle* ownVehicle = GetVehicle(db);
  const int aspect = qor::AspectOf(bearing, target->m_heading);
  const bool multiplayer = qor::InMultiplayerGame();
  bool fired = false;
  int countedShots = 0;
  int countedKills = 0;
  int firedKill = 0;
  int firedWeapon = 0;
  for (CUnitWeapon* weapon : CollectFireWeapons(db)) {
    CWeapon* record = nullptr;
    int k = WeaponKillChance(weapon, targetVehicle, db, aspect, range, bearing, &record, fromCarrier,
                             carrierHalted);
    if (directMod > 0.0f) k = static_cast<int>(k * directMod + 0.5f);
    if (k == 0) continue;
    int shots = 1;
    if (record) {
      // A Time to Fire that rounds below one second counts as one.
      if (!ft) ft = qor::SkillFactor(unitIndex, arrayIndex, m_side, qor::kDirectFireSkill);
      const int perShot = std::max(1, static_cast<int>(record->m_timeToFire / *ft + 0.5f));
      shots = std::clamp(seconds / perShot, 1, 10);
    }
    for (int s = 0; s < shots; ++s) {
      int killFlag = 0;
      const int shot = ResolveShot(unitIndex, arrayIndex, entry, weapon, range, targetVehicle, target,
                                   ownVehicle, db, map, obstacles, holes, units, k, bearing, suppressArea,
                                   entry->m_unidentified != 0, aspect, &killFlag, sizeMod);
      if (shot) {
        fired = true;
        if (multiplayer) {
          ++countedShots;
          if (killFlag) ++countedKills;
        }
      }
      if (target->m_destroyed || target->m_lockedInvisible) break;
    }
    m_lastTargetUnit = entry->m_unitIndex;
    m_lastTargetArray = entry->m_arrayIndex;
    m_lastTargetSide = entry->m_side;
    m_shotMarkerTime = 2;
    target->OnFiredUpon(ownVehicle, entry->m_unitIndex, entry->m_arrayIndex, targetVehicle, db, k,
                        static_cast<float>(range));
    if (fired) {
      firedKill = k;
      firedWeapon = weapon->m_weaponIndex;
      break;
    }
  }
  if (fired && multiplayer && (countedShots > 0 || countedKills > 0)) {
    const CGlobalMap* global = units->GetGlobalMap();
    auto shooter = qor::SharedIdOf(global, unitIndex, arrayIndex, m_side);
    auto aimed = qor::SharedIdOf(global, entry->m_unitIndex, entry->m_arrayIndex, entry->m_side);
    if (shooter && aimed) {
      qor::EngagementRecord r{*shooter, *aimed, firedWeapon, countedKills, countedShots, firedKill};
      qor::App().SendSyncPayload(qor::kEngagementType, qor::EncodeEngagement(r));
    }
  }
  return fired ? 1 : 0;
}

int CUnit::WeaponKillChance(const CUnitWeapon* entry, CVehicle* targetVehicle, CQorDatabase* db, int aspect,
                            int range, float bearing, CWeapon** weaponOut, bool fromCarrier,
                            bool carrierHalted) const {
  if (!entry || !targetVehicle || !db || !db->GetWeaponList()) return 0;
  const CKillPercentageArray* table = targetVehicle->m_killPercentages.get();
  CWeaponPercentages row;
  if (!table || !table->GetValues(entry->m_weaponIndex, row)) return 0;
  const int k = row.GetValueForAspectCode(aspect);
  if (k == 0) return 0;
  CVehicleWeapon* mount =
      CUnitWeaponArray::FindVehicleWeapon(m_vehicleIndex, entry->m_listIndex, entry->m_onTurret, db);
  CWeapon* weapon = db->GetWeaponList()->GetAt(entry->m_weaponIndex);
  if (!mount || !weapon) return 0;
  // A weapon without reach hurts nothing.
  if (weapon->m_range <= 0 || range > weapon->m_range) return 0;
  if (entry->m_rounds < weapon->m_roundsPerFire) return 0;
  if (entry->m_fireCountdown != 0 || entry->m_reloadCountdown != 0) return 0;
  const bool moving = !IsHaltedAtNode() || (fromCarrier && !carrierHalted);
  if (moving && !mount->m_shootMoving) return 0;

  const int L = mount->m_leftLimit;
  const int R = mount->m_rightLimit;
  const bool coaxial = mount->m_coaxial != 0;
  bool limited = false;
  int lower = 0;
  int upper = 0;
  const CVehicle* ownVehicle = GetVehicle(db);
  const auto* turret =
      ownVehicle ? dynamic_cast<const CVCapTurret*>(ownVehicle->FindCapability(qor::vcap::kTurret)) : nullptr;
  if (((L != -99 && R != -99) || coaxial) && entry->m_onTurret != 0 && turret) {
    if (turret->m_leftLimit != -99 && turret->m_rightLimit != -99) {
      limited = true;
      lower = turret->m_leftLimit + (coaxial ? 0 : L);
      upper = turret->m_rightLimit + (coaxial ? 0 : R);
    }
  } else if (L != -99 && R != -99) {
    limited = true;
    lower = L;
    upper = R;
  }
  if (limited) {
    auto wrap = [](float a) {
      return qor::WrapAngle(a, {-3.14159f, 3.14159f, 6.283185f, false, false, true});
    };
    const float lo = wrap(lower * 0.0009817477f);
    const float hi = wrap(upper * 0.0009817477f);
    const float u = wrap(bearing - m_heading);
    if (!(lo <= u && u <= hi)) return 0;
  }
  if (weaponOut) *weaponOut = weapon;
  return k;
}
