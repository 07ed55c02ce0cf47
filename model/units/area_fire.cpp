// Shells and bursts: every unit near a point of impact may be suppressed,
// destroyed or driven from its position.

#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/spot_report.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_capability.h"
#include "model/orders/node.h"
#include "model/orders/node_order.h"
#include "model/units/combat_hits.h"
#include "model/units/combat_support.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// Compared for equality with the whole munition type, not tested as a bit.
constexpr int kPgm = 0x200;

// The indirect-fire modifier of the structure the unit stands in; -99 when
// it stands in none.
float StructureModifier(const CUnit& unit, const CVehicle& vehicle, CQorGameMap* map) {
  // The -99 values stand when there is no map, elevation or terrain, and when the look-up writes
  // nothing. Callers therefore apply only a modifier above 0. The other three outputs are needed
  // for the call alone.
  float indirect = -99.0f;
  float direct = -99.0f;
  float size = -99.0f;
  int altitude = -99;
  const CElevationMap* ground = map ? map->GetElevationMap() : nullptr;
  if (ground && ground->GetTerrain()) {
    ground->GetTerrain()->GetStructureAt(unit.m_x, unit.m_y, vehicle.GetMoverClass(), &indirect, &direct,
                                         &size, &altitude);
  }
  return indirect;
}

// The suppression a round adds: protection counts for more inside a
// structure; never negative.
int ImpactSuppression(const CVehicle& vehicle, float modifier, float responseFactor) {
  float protection = static_cast<float>(vehicle.m_protectionValue);
  // With protection 50 and modifier 0.5 the protection counts as 100, leaving 150 - 100 = 50; in
  // the open it would leave 100. The test for a positive modifier keeps both 0 and -99 out of the
  // division.
  if (modifier > 0.0f) protection /= modifier;
  float s = 150.0f - protection;
  if (s < 0.0f) s = 0.0f;
  // A better trained unit takes less: 50 at a factor of 1.25 adds 40. The factor must not be 0.
  return static_cast<int>(s / responseFactor + 0.5f);
}

// The kill roll of a munition; true when the unit is destroyed.
bool KillRoll(const CUnit& unit, const CVehicle& vehicle, int munition, float killFactor, float modifier) {
  // Vulnerability 60 with a kill factor of 1 gives 60; dug in, 30; under a modifier of 0.5 as
  // well, 15. Rolls of 0 to 15 then kill.
  float p = vehicle.GetMunitionVulnerability(munition) * killFactor;
  if (unit.m_dugIn) p *= 0.5f;
  if (modifier > 0.0f) p *= modifier;
  // A roll of 0 would meet a chance of 0: a unit the munition cannot harm
  // is never killed.
  const int chance = static_cast<int>(p + 0.5f);
  // A chance of 0 ends the test before the roll, so no random number is drawn for it. A chance of
  // 100 or more meets every roll.
  return chance > 0 && chance >= qor::CombatRoll();
}

}  // namespace

// Applies one round to this unit: the checks first, then suppression, then the kill roll. True
// means that the round reached the unit, not that it was destroyed.
bool CUnit::ApplyImpact(int unitIndex, int arrayIndex, const CFireMission* impact, CQorDatabase* db,
                        CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                        qor::UnitsComponent* units, CTimeSpan now) {
  if (IsUnavailable(0) || !impact || !db || !map) return false;
  const CElevationMap* ground = map->GetElevationMap();
  if (!ground || !ground->GetTerrain() || !db->GetVehicleList()) return false;
  CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return false;
  const float m = StructureModifier(*this, *vehicle, map);
  // A modifier of exactly 0 shelters the unit completely, from suppression too. The -99 of a unit
  // in the open passes this test.
  if (m == 0.0f || (GetCapabilityBits() & qor::vcap::kFixedWing)) return false;
  const CIFAmmo* ammo = db->GetIFAmmo(impact->m_ammoIndex);
  if (!ammo) return false;
  // Kept as it stands: a precision-guided round reaches a unit at any
  // distance from its point of impact.
  if (ammo->m_munitionType != kPgm && std::hypot(m_x - impact->m_targetX, m_y - impact->m_targetY) >
                                          static_cast<float>(ammo->m_blastRadius)) {
    return false;
  }
  // Suppression adds up over successive rounds, and is added before the kill roll, whatever that
  // decides.
  m_suppression += ImpactSuppression(
      *vehicle, m, qor::SkillFactor(unitIndex, arrayIndex, m_side, qor::kFireResponseSkill));
  RollImpactKill(unitIndex, arrayIndex, impact, db, map, obstacles, holes, units, now, m);
  return true;
}

// Rolls for the kill, reports it and lets a survivor react. It checks its own arguments and looks
// up ammunition and vehicle again, so it does not lean on ApplyImpact having done so. True means
// that the roll was made; the caller passes the modifier it has already found.
bool CUnit::RollImpactKill(int unitIndex, int arrayIndex, const CFireMission* impact, CQorDatabase* db,
                           CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                           qor::UnitsComponent* units, CTimeSpan now, float structureModifier) {
  if (!impact || !db || !db->GetVehicleList()) return false;
  const CIFAmmo* ammo = db->GetIFAmmo(impact->m_ammoIndex);
  CVehicle* vehicle = GetVehicle(db);
  if (!ammo || !vehicle) return false;
  const bool destroyed =
      KillRoll(*this, *vehicle, ammo->m_munitionType, ammo->m_lethality, structureModifier);
  if (destroyed) Destroy(unitIndex, arrayIndex, units, db, map, obstacles, holes);
  // Only side 0 gets a report, for a survivor as well as for a loss. The two -99 values fill the
  // place arguments, as the fire mission is passed along; ApplyBurstImpact does the reverse.
  if (m_side == 0) {
    qor::PostSpotReport(qor::MakeArtilleryEffectReport(destroyed, this, unitIndex, arrayIndex, impact, db,
                                                       qor::App().GetElapsedGameTime(), nullptr, -99.0f,
                                                       -99.0f));
  }
  if (!destroyed) {
    // Filled by position, so the order must follow the fields of AreaHit. Here the impact is set
    // and the burst weapon is null.
    qor::AreaHit hit{this,
                     impact,
                     nullptr,
                     db,
                     map,
                     obstacles,
                     holes,
                     units,
                     unitIndex,
                     arrayIndex,
                     now.GetTotalSeconds(),
                     structureModifier};
    m_capabilities->OnIndirectFireHit(hit);
  }
  RelocateUnderFire(impact, db, now, unitIndex, arrayIndex, map);
  return true;
}

// Sends a waiting unit to a random place around its first node and moves its waiting time there.
// Units of side 0, units that are dug in and units not halted at a node stay where they are.
void CUnit::RelocateUnderFire(const CFireMission* impact, CQorDatabase* db, CTimeSpan now, int unitIndex,
                              int arrayIndex, CQorGameMap* map) {
  if (m_side == 0 || !IsHaltedAtNode() || m_dugIn || !impact || !db) return;
  const CIFAmmo* ammo = db->GetIFAmmo(impact->m_ammoIndex);
  CNode* first = m_path->GetAt(0);
  if (!ammo || !first) return;
  // The cast of a null order is null, so the one check below covers both a missing order and one
  // of another class.
  const auto* start =
      dynamic_cast<const CNOrdStartTime*>(first->Orders().FindOrderOfType(qor::node_order::kStartTime));
  if (!start) return;
  // Copied by value before the path changes, so the new node's time does not depend on the old
  // order still being there.
  const CTimeSpan waitUntil = start->m_startTime;
  // Only a unit holding its place for long moves out of the fire.
  if (!(waitUntil > now + CTimeSpan(600))) return;
  // A draw of 0 to 32767 is spread over a full circle in radians.
  const float angle = qor::App().GetRandom().Rand() / 32767.0f * 6.2831855f;
  // A blast radius of 50 puts the new place 250 away. Angle 0 points along +y, since sine goes to
  // x and cosine to y.
  const float distance = 5.0f * static_cast<float>(ammo->m_blastRadius);
  // Index 1 places the new node straight after the one the unit is halted at.
  CNode* moved = m_path->InsertClamped(1, first->m_x + distance * std::sin(angle),
                                       first->m_y + distance * std::cos(angle), nullptr, map);
  ResumeFromStop(unitIndex, arrayIndex, db, false);
  // The wait is carried over, so the unit holds at the new place until the time it was to leave
  // the old one.
  moved->SetStartTime(waitUntil);
  UpdateHeading(unitIndex, arrayIndex, db);
}

// The counterpart of ApplyImpact for a weapon's burst at (x, y). It has no exception for a
// munition type that ignores distance, and the unit does not relocate afterwards.
bool CUnit::ApplyBurstImpact(float x, float y, int unitIndex, int arrayIndex, const CWeapon* weapon,
                             CTimeSpan now, CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                             qor::MapObstacles* obstacles, qor::HolesComponent* holes, bool aboard) {
  // A unit aboard is turned away only if destroyed; the wider availability test applies to the
  // others.
  if ((aboard ? m_destroyed != 0 : IsUnavailable(0)) || !weapon || !db || !db->GetVehicleList()) return false;
  CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return false;
  const float m = StructureModifier(*this, *vehicle, map);
  if (m == 0.0f || (GetCapabilityBits() & qor::vcap::kFixedWing)) return false;
  const CWCapBurstRadius* burst = qor::BurstOf(weapon);
  // The distance is not tested for a unit aboard. For the rest the edge counts as inside: 30
  // across and 40 up is 50, which a radius of 50 reaches.
  if (!burst || (!aboard && std::hypot(m_x - x, m_y - y) > static_cast<float>(burst->m_blastRadius)))
    return false;
  m_suppression += ImpactSuppression(
      *vehicle, m, qor::SkillFactor(unitIndex, arrayIndex, m_side, qor::kFireResponseSkill));
  const bool destroyed = KillRoll(*this, *vehicle, burst->m_munitionType, burst->m_lethality, m);
  if (destroyed) Destroy(unitIndex, arrayIndex, units, db, map, obstacles, holes);
  if (m_side == 0) {
    qor::PostSpotReport(qor::MakeArtilleryEffectReport(destroyed, this, unitIndex, arrayIndex, nullptr, db,
                                                       qor::App().GetElapsedGameTime(), nullptr, x, y));
  }
  if (!destroyed) {
    // Here the impact is null and the weapon is set, which is how the capabilities can tell a
    // burst from a fire mission.
    qor::AreaHit hit{
        this, nullptr, weapon, db, map, obstacles, holes, units, unitIndex, arrayIndex, now.GetTotalSeconds(),
        m};
    m_capabilities->OnIndirectFireHit(hit);
  }
  return true;
}

// Offers the impact to each unit, which decides for itself whether it is reached. The loop index
// is the unit index used for skills and reports, so empty slots are skipped but still counted.
void CUnitArray::ApplyImpactAll(int arrayIndex, const CFireMission* impact, CQorDatabase* db,
                                CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                                qor::UnitsComponent* units, CTimeSpan now) {
  for (int i = 0; i < GetSize(); ++i) {
    if (CUnit* unit = GetAt(i))
      unit->ApplyImpact(i, arrayIndex, impact, db, map, obstacles, holes, units, now);
  }
}

void CUnitArray::ApplyBurstImpactAll(int arrayIndex, float x, float y, const CWeapon* weapon, CTimeSpan now,
                                     CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                                     qor::MapObstacles* obstacles, qor::HolesComponent* holes) {
  for (int i = 0; i < GetSize(); ++i) {
    // The last argument, aboard, is left to its default.
    if (CUnit* unit = GetAt(i))
      unit->ApplyBurstImpact(x, y, i, arrayIndex, weapon, now, map, db, units, obstacles, holes);
  }
}
