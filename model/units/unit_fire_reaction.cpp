// One shot of direct fire and what it does to the unit it was fired at;
// engagements that a peer resolved for its own shooter.

#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/equipment/weapon_capability.h"
#include "model/orders/node.h"
#include "model/orders/node_order.h"
#include "model/scenario/document_services.h"
#include "model/units/combat_hits.h"
#include "model/units/combat_support.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

// Resolves direct fire between units as percentages compared with combat rolls. ResolveShot asks
// HitChance for the chance, spends ammunition, reports the shot, and then rolls for a hit and for
// a kill; a hit that does not kill adds suppression and goes to the target's capabilities. In a
// multiplayer game it leaves the target alone and just raises the caller's flag.
// ApplyRemoteEngagement takes a peer's shot and hit counts, bounds them, rolls for kills locally
// and hands a surviving target to OnFiredUpon, which uses CanReturnFire to decide whether the unit
// should stop.
float CUnit::HitChance(const CWeapon* record, int range, CVehicle* targetVehicle, CUnit* target,
                       CVehicle* ownVehicle, CQorDatabase* db, qor::UnitsComponent* units, float bearing,
                       bool unidentified, float sizeModifier, float ft) const {
  // An unidentified contact is area fire: no hit is possible.
  if (unidentified) return -1.0f;
  // Range is a divisor in the movement losses below, so 0 is treated as 1.
  const float r = range == 0 ? 1.0f : static_cast<float>(range);
  float s = target->GetTargetVolume(targetVehicle, db, units) * 0.018066194f;
  if (sizeModifier > 0.0f) s *= sizeModifier;
  const int targetBits = target->GetCapabilityBits();
  const bool targetAircraft = (targetBits & qor::vcap::kAircraft) != 0;
  // Cover counts once the countdown has run out; a unit still moving into defilade gets none of
  // its effects.
  const bool targetDefilade = target->m_defilade && target->m_defiladeCountdown == 0;

  const float weaponRange = static_cast<float>(record->m_range);
  // The base falls linearly from about 100 at the muzzle to 50 at the weapon's full range. With a
  // range of 2000, a target at 500 gives (0.75 + 1) * 50 = 87.5. Beyond twice the range it is
  // negative.
  float p = ((weaponRange - r) / weaponRange + 1.0f) * 50.0f;
  if (targetAircraft) {
    const bool rotary = (targetBits & qor::vcap::kRotaryWing) != 0;
    if (const auto* ada = qor::AirDefenseOf(record)) {
      p += rotary ? static_cast<float>(ada->m_rotaryWingBonus) : static_cast<float>(ada->m_fixedWingBonus);
    } else {
      // Weapons without air defence data lose 35 against rotary-wing aircraft and 90 in total
      // against other aircraft.
      p -= 35.0f;
      if (!rotary) p -= 55.0f;
    }
  }
  // The size factor flattens out at 0.5 for tiny targets and grows with the square root for larger
  // ones: 0.2 gives 0.54 and 4 gives 2.
  const float f = s < 0.5f ? s * s + 0.5f : std::sqrt(s);
  // A negative chance is divided so that a bigger target still helps: -20 with a factor of 2
  // becomes -10, where multiplying would give -40.
  p = p >= 0.0f ? p * f : p / f;
  if (m_defilade && m_defiladeCountdown == 0) p += 25.0f;
  if (m_mopp4) {
    const float c = static_cast<float>(ownVehicle->m_chemicalEffect);
    // The chemical effect enters twice, so the loss grows with its square. An effect of 10 and a
    // degradation of 50 give 0.5 * 10 * 5 = 25 points.
    p -= 0.5f * c * (m_moppDegradation * c * 0.01f);
  }
  // Suppression counts up to 100, worth 15 points at most. It makes a target in the open easier to
  // hit, but one on the ground in defilade harder, hence the change of sign.
  float q = std::min(target->m_suppression * 0.01f, 1.0f);
  if (targetDefilade && !targetAircraft) q = -q;
  p += 15.0f * q;
  if (target->m_sprint && !targetAircraft) p += 25.0f;
  const float m = record->m_magnification == 0 ? 1.0f : static_cast<float>(record->m_magnification);
  if (m_speed > 0.0f) {
    // Only movement across the line of fire costs accuracy; driving straight along the bearing
    // gives a sine of 0. Crossing squarely at speed 20 with magnification 4 at range 500 costs 4 *
    // 20 * 15.6 / 500, about 2.5 points. The target's own movement weighs about twice as much.
    float loss = std::fabs(std::sin(bearing - m_heading)) * m * m_speed * 15.6f / r;
    if (GetCapabilityBits() & qor::vcap::kFixedWing) loss *= 0.25f;
    p -= loss;
  }
  if (target->m_speed > 0.0f)
    p -= std::fabs(std::sin(bearing - target->m_heading)) * m * target->m_speed * 31.3f / r;
  // The cover factors multiply what the additions left, so they come after them: 60 becomes 30 in
  // defilade and 20 if the target is also dug in.
  if (targetDefilade) p *= 0.5f;
  if (target->m_dugIn) p *= 0.6666667f;
  if (target->m_holdFire && !target->IsFixedWingInFlight(db, true)) p *= 0.75f;
  // The result is not clamped; it may be negative or above 100, and the caller compares it with a
  // roll as it is.
  p *= ft;
  return p;
}

int CUnit::ResolveShot(int unitIndex, int arrayIndex, const CUnitRef* entry, CUnitWeapon* weapon, int range,
                       CVehicle* targetVehicle, CUnit* target, CVehicle* ownVehicle, CQorDatabase* db,
                       CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                       qor::UnitsComponent* units, int kill, float bearing, bool inSuppressArea,
                       bool unidentified, int aspect, int* killFlag, float sizeModifier) {
  // A return of 0 means no shot took place and no ammunition was spent. Past these checks the
  // result is 1, hit or miss.
  if (!entry || !targetVehicle || !target || !ownVehicle || !db || !units || !weapon) return 0;
  if (!db->GetWeaponList() || !db->GetVehicleList()) return 0;
  if (target->m_destroyed || target->m_lockedInvisible) return 0;
  CWeapon* record = db->GetWeaponList()->GetAt(weapon->m_weaponIndex);
  if (!record) return 0;
  const float ft = qor::SkillFactor(unitIndex, arrayIndex, m_side, qor::kDirectFireSkill);
  const float tt =
      qor::SkillFactor(entry->m_unitIndex, entry->m_arrayIndex, entry->m_side, qor::kFireResponseSkill);
  *killFlag = 0;
  const bool multiplayer = qor::InMultiplayerGame();

  const float p = HitChance(record, range, targetVehicle, target, ownVehicle, db, units, bearing,
                            unidentified, sizeModifier, ft);

  // Ammunition.
  const int delay = static_cast<int>(record->m_timeToFire / ft + 0.5f);
  const bool reloads = record->m_roundsToReload > 0;
  // A load no larger than one burst is used up as it stands. With 2 rounds loaded, 3 per burst and
  // 20 in total, the total drops to 18 and not 17.
  if (reloads && record->m_roundsPerFire >= weapon->m_roundsInLoad) {
    weapon->m_rounds -= weapon->m_roundsInLoad;
    weapon->m_roundsInLoad = 0;
  } else {
    weapon->m_rounds -= record->m_roundsPerFire;
    weapon->m_roundsInLoad -= record->m_roundsPerFire;
    weapon->m_reloadCountdown = 0;
  }
  weapon->m_rounds = std::max(weapon->m_rounds, 0);
  weapon->m_roundsInLoad = std::max(weapon->m_roundsInLoad, 0);
  // The next load is entered at once and the reload countdown holds the waiting time, so a full
  // load does not by itself mean the weapon is ready. Weapons that never reload keep a load of 0.
  if (weapon->m_roundsInLoad == 0 && reloads) {
    weapon->m_roundsInLoad = record->m_roundsToReload;
    weapon->m_reloadCountdown = static_cast<int>(record->m_timeToReload / ft + 0.5f);
  } else if (!reloads) {
    weapon->m_roundsInLoad = 0;
    weapon->m_reloadCountdown = 0;
  }
  weapon->m_fireCountdown = delay;

  CVehicleWeapon* mount =
      CUnitWeaponArray::FindVehicleWeapon(m_vehicleIndex, weapon->m_listIndex, weapon->m_onTurret, db);
  // A coaxial weapon points where its turret points, so firing one aims the unit's capabilities
  // along the bearing.
  if (mount && mount->m_coaxial && weapon->m_onTurret != 0) {
    m_capabilities->AimAt(ownVehicle, m_heading, bearing, false);
  }

  qor::PlayWeaponSoundNamed(record->m_firingSound);
  const CTimeSpan now = qor::App().GetElapsedGameTime();
  qor::PostSpotReport(qor::MakeFireContactReport(this, ownVehicle, unitIndex, arrayIndex, target,
                                                 targetVehicle, record, now));

  // Without a mount the radius is 0, and the shot then adds no suppression.
  const int radius = mount ? mount->m_suppressionRadius : 0;
  // Protection above 150 suppresses nothing; it never lifts suppression.
  const int unprotected = std::max(0, 150 - targetVehicle->m_protectionValue);
  // Protection 50 leaves 100 unprotected; with radius 10, kill 50 and a response factor of 1 this
  // is 100 * 10 * 50 / 1000 = 50. A target with a higher response skill takes less.
  const int added = static_cast<int>(unprotected * radius * kill / (tt * 1000.0f) + 0.5f);

  // Bursting weapons skip the hit and kill rolls. Outside multiplayer the document receives a fire
  // mission at the target's position.
  if (qor::BurstOf(record)) {
    if (multiplayer) {
      *killFlag = 1;
      return 1;
    }
    if (qor::DocumentServices* doc = qor::App().GetDocumentServices()) {
      doc->AddFireMission(unitIndex, arrayIndex, m_side, target->m_x, target->m_y, *record);
    }
    return 1;
  }
  // Below 1 percent, which includes the -1 of an unidentified contact, the shot misses without a
  // roll. It can still suppress if it fell in the suppression area.
  if (p < 1.0f && !multiplayer) {
    if (inSuppressArea) target->m_suppression += added;
    return 1;
  }
  if (qor::CombatRoll() > p) {
    if (inSuppressArea && !multiplayer) target->m_suppression += added;
    return 1;
  }
  // The flag reports a hit and not a kill; the kill roll below is not made in a multiplayer game.
  if (multiplayer) {
    *killFlag = 1;
    return 1;
  }
  if (kill >= qor::CombatRoll()) {
    target->Destroy(entry->m_unitIndex, entry->m_arrayIndex, units, db, map, obstacles, holes);
    qor::PostSpotReport(
        qor::MakeKillReport(this, ownVehicle, unitIndex, arrayIndex, target, targetVehicle, record, now));
    return 1;
  }
  // A hit that does not kill suppresses whether or not the target lies in the suppression area,
  // unlike the misses above.
  target->m_suppression += added;
  qor::DirectHit hit{aspect, entry,  targetVehicle, units,      db,        map,       obstacles,
                     holes,  target, this,          ownVehicle, unitIndex, arrayIndex};
  hit.weaponIndex = weapon->m_weaponIndex;
  target->m_capabilities->OnHit(hit);
  return 1;
}

void CUnit::OnFiredUpon(CVehicle* shooterVehicle, int unitIndex, int arrayIndex, CVehicle* ownVehicle,
                        CQorDatabase* db, int kill, float range) {
  // A unit without a path does not react at all; the nodes are needed below for halting and for
  // the start time.
  if (m_path->GetSize() == 0) return;
  const int timeToDefilade = ownVehicle ? ownVehicle->m_timeToEnterDefilade : 0;
  bool reacted = false;
  // Hiding comes before engaging on purpose of order: if both flags are set, the block below
  // clears the fire hold and turns smoke off again, while the reaction noted here stands.
  if (m_hideOnContact) {
    m_sprint = 0;
    m_defilade = 1;
    m_defiladeCountdown = timeToDefilade;
    m_holdFire = 1;
    SetSmoke(true, db);
    reacted = true;
  }
  if (m_engageOnContact) {
    // Weapons still counting down are accepted here. The stance below changes even when no weapon
    // can answer, but that alone does not count as a reaction.
    if (CanReturnFire(shooterVehicle, ownVehicle, db, range, true)) reacted = true;
    m_defilade = 1;
    m_defiladeCountdown = timeToDefilade;
    m_sprint = 0;
    m_holdFire = 0;
    SetSmoke(false, db);
  }
  // Carriers set to let their passengers off on contact start unloading.
  if (IsDismountOnContact()) {
    reacted = true;
    UnloadCargo(db, nullptr, unitIndex, arrayIndex, false);
  }
  // Units of sides other than 0 also stop without any contact setting, provided a weapon that is
  // ready now can answer.
  if (m_side != 0 && CanReturnFire(shooterVehicle, ownVehicle, db, range, false)) reacted = true;
  if (!reacted || IsHaltedAtNode()) return;
  Halt(unitIndex, arrayIndex, db);
  if (m_side != 0) {
    // Another side waits five minutes before it moves on.
    CNode* first = m_path->GetAt(0);
    auto* start =
        first ? dynamic_cast<CNOrdStartTime*>(first->Orders().FindOrderOfType(qor::node_order::kStartTime))
              : nullptr;
    // The 300 seconds count from the current game time. The delay applies only if the first node
    // carries a start-time order.
    if (start) start->m_startTime = qor::App().GetElapsedGameTime() + CTimeSpan(300);
  }
}

// Answers whether stopping would let the unit shoot back. The first weapon that can hurt the
// shooter and passes the countdown test decides alone: if it can fire on the move the answer is
// false, and later weapons are not looked at.
bool CUnit::CanReturnFire(CVehicle* shooterVehicle, CVehicle* ownVehicle, CQorDatabase* db, float range,
                          bool anyCountdown) {
  if (!ownVehicle || !ownVehicle->m_weapons) return false;
  for (CUnitWeapon* entry : CollectFireWeapons(db)) {
    if (WeaponKillChance(entry, shooterVehicle, db, qor::kAspectCodeBack, static_cast<int>(range), 0.0f,
                         nullptr, false, false) <= 0) {
      continue;
    }
    if (!anyCountdown && entry->m_fireCountdown != 0) continue;
    const CVehicleWeapon* mount = ownVehicle->m_weapons->GetAt(entry->m_listIndex);
    // A weapon without a mount record is taken as unable to fire while moving, so the answer is
    // true.
    return !(mount && mount->m_shootMoving);
  }
  return false;
}

void CUnit::ApplyRemoteEngagement(int shooterUnit, int shooterArray, int shooterSide, int targetUnit,
                                  int targetArray, int targetSide, CUnit* target, CQorDatabase* db,
                                  CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                                  qor::UnitsComponent* units, int weaponIndex, int kill, int shots,
                                  int hits) {
  // Shots by side 0 are ignored here, as is any call outside a multiplayer game.
  if (!qor::InMultiplayerGame() || shooterSide == 0 || !target || !db) return;
  CWeaponArray* weapons = db->GetWeaponList();
  // A peer's numbers are held to what this game allows.
  if (!weapons || weaponIndex < 0 || weaponIndex >= weapons->GetSize()) return;
  CWeapon* record = weapons->GetAt(weaponIndex);
  if (!record) return;
  CVehicle* shooterVehicle = GetVehicle(db);
  CVehicle* targetVehicle = target->GetVehicle(db);
  shots = std::clamp(shots, 0, 10);
  // Hits are bounded by the already bounded shots: a message of 25 shots and 12 hits becomes 10
  // and 10.
  hits = std::clamp(hits, 0, shots);
  // The peer's message carries no aspect, so the best local value over the aspects serves as the
  // ceiling. A target without a kill table leaves it at 0, which rules out a kill.
  int localMax = 0;
  if (targetVehicle && targetVehicle->m_killPercentages) {
    for (int aspect = qor::kAspectCodeFront; aspect <= qor::kAspectCodeLeft; ++aspect) {
      localMax = std::max(localMax, targetVehicle->m_killPercentages->GetKillPercentage(weaponIndex, aspect));
    }
  }
  kill = std::clamp(kill, 0, std::min(100, localMax));

  qor::PlayWeaponSoundNamed(record->m_firingSound);
  m_lastTargetUnit = targetUnit;
  m_lastTargetArray = targetArray;
  m_lastTargetSide = targetSide;
  m_shotMarkerTime = 2;
  // A bursting weapon ends here, before the side test, so its fire mission is added whichever side
  // the target is on.
  if (qor::BurstOf(record)) {
    if (qor::DocumentServices* doc = qor::App().GetDocumentServices()) {
      doc->AddFireMission(shooterUnit, shooterArray, shooterSide, target->m_x, target->m_y, *record);
    }
    return;
  }
  // Direct-fire results are applied to targets of side 0 alone, which is why the skill lookup
  // below can pass 0 for the side.
  if (targetSide != 0) return;
  bool destroyed = false;
  // A weapon our own table says cannot kill never kills, even on a roll of 0.
  for (int i = 0; kill > 0 && i < hits; ++i) {
    // Each hit gets its own roll, and the loop stops at the first success so that the target is
    // destroyed once.
    if (qor::CombatRoll() <= kill) {
      target->Destroy(targetUnit, targetArray, units, db, map, obstacles, holes);
      destroyed = true;
      break;
    }
  }
  if (!destroyed) {
    // With a suppression area set the misses count too. For 6 shots, 2 hits, kill 40 and a
    // response factor of 1, that adds 240 instead of 80.
    const int n = std::max(0, m_suppressAreaSet ? shots : hits);
    const float tt = qor::SkillFactor(targetUnit, targetArray, 0, qor::kFireResponseSkill);
    target->m_suppression += static_cast<int>(n * kill / tt + 0.5f);
    target->OnFiredUpon(shooterVehicle, targetUnit, targetArray, targetVehicle, db, kill,
                        std::hypot(target->m_x - m_x, target->m_y - m_y));
  }
  // The report names both vehicles, so it is skipped when either is unknown; the damage above has
  // been applied by then.
  if (shooterVehicle && targetVehicle) {
    const CTimeSpan now = qor::App().GetElapsedGameTime();
    auto report = destroyed ? qor::MakeKillReport(this, shooterVehicle, shooterUnit, shooterArray, target,
                                                  targetVehicle, record, now)
                            : qor::MakeFireContactReport(this, shooterVehicle, shooterUnit, shooterArray,
                                                         target, targetVehicle, record, now);
    qor::PostSpotReport(std::move(report));
  }
}
