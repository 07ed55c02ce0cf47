// The unit's once-per-game-second step, chemical casualties and its
// destruction.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_obstacles.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle.h"
#include "model/units/combat_support.h"
#include "model/units/sync_records.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// Does nothing when there is no sound manager, so callers need not check for one.
void PlayVehicleSound(const std::string& name) {
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayVehicleSound(name);
}

}  // namespace

// The chance is density times chemPercent over 100 in whole numbers: 50 and 30 give 15 percent,
// while 3 and 30 give 0 and no roll is made. Only a unit without MOPP 4 can be lost here, and
// surviving puts it in MOPP 4, so later calls leave it alone. A null area means no exposure and
// changes nothing.
void CUnit::ChemicalCasualtyRoll(int unitIndex, int arrayIndex, int chemPercent, CChem* area,
                                 CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units,
                                 qor::MapObstacles* obstacles, qor::HolesComponent* holes) {
  if (!area) return;
  const int p = area->GetDensityLevel() * chemPercent / 100;
  if (p != 0 && !m_mopp4 && PercentRoll(p)) {
    Destroy(unitIndex, arrayIndex, units, db, map, obstacles, holes);
    // A friendly loss is reported.
    if (m_side == 0 && qor::HasApp()) {
      qor::PostSpotReport(qor::MakeChemicalReport(this, GetVehicle(db), qor::App().GetElapsedGameTime()));
    }
    // A lost unit must leave here, or it would go on to be given MOPP 4 below.
    return;
  }
  if (!m_mopp4) {
    m_mopp4 = 1;
    // Degradation starts at a quarter; StepSeconds raises it from there while MOPP 4 lasts.
    m_moppDegradation = 0.25f;
  }
}

// Runs the timers first, then decides whether a stopped unit may set off, then updates weapons and
// capabilities. Events are gathered as bits in result: some are acted on here and the rest go back
// to the caller. Without a vehicle it returns 0 and no timer moves.
int CUnit::StepSeconds(int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
                       qor::MapObstacles* obstacles, qor::UnitsComponent* units, int unitIndex,
                       int arrayIndex) {
  CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return 0;
  const int bits = GetCapabilityBits();
  int result = 0;

  if (m_shotMarkerTime > 0) {
    if (--m_shotMarkerTime == 0) {
      // The turret swings back from its last target.
      m_capabilities->SetHeadingAndSector(vehicle, m_heading, db, m_sectorLeft, m_sectorRight);
      m_capabilities->AimAt(vehicle, m_heading, 0.0f, true);
      m_capabilities->SetHeadingAndSector(vehicle, m_heading, db, m_sectorLeft, m_sectorRight);
      m_lastTargetUnit = -99;
    }
  } else {
    // With no marker running there is no last target, so -99 is written again in each step.
    m_lastTargetUnit = -99;
  }

  if (m_defilade || (m_stopped && !(bits & qor::vcap::kRotaryWing))) {
    m_defiladeCountdown -= seconds;
    // The test is for below zero, so a countdown of 5 stepped by 5 rests at 0 and the flag is set
    // only by the next step.
    if (m_defiladeCountdown < 0) {
      m_defiladeCountdown = 0;
      m_defilade = 1;
    }
  }

  // This comes before the first node is read, so a stop released now can let the unit start in
  // this same step.
  if (m_path->ReleaseDueNodes(gameTime, 0)) m_defilade = 0;

  const CNode* first = m_path->GetAt(0);
  // A stopped unit whose first node holds no stop is due to move; an empty path counts as no stop
  // too. Loading is settled first, then emplacement, and only a unit with neither runs down its
  // time to move.
  if (m_stopped && !(first && first->HasStop())) {
    m_capabilities->OnMoveStart(db, m_vehicleIndex, unitIndex, arrayIndex, m_side);
    m_defilade = 0;
    auto* pc =
        static_cast<CUCapPersonnelCarrier*>(m_capabilities->FindCapability(qor::vcap::kPersonnelCarrier));
    auto* vc =
        static_cast<CUCapPersonnelCarrier*>(m_capabilities->FindCapability(qor::vcap::kVehicleCarrier));
    const auto* emplace = static_cast<CUCapEmplace*>(m_capabilities->FindCapability(qor::vcap::kEmplace));
    if ((pc && pc->m_mounting) || (vc && vc->m_mounting)) {
      // A loading carrier moving on gives up the load and lets the unit
      // that was walking to it go.
      int released = pc ? pc->CancelTransfer(db, m_vehicleIndex) : -99;
      if (released == -99 && vc) released = vc->CancelTransfer(db, m_vehicleIndex);
      if (released != -99) {
        // The released unit's index waits in this field, and bit 0x10 tells the caller that it is
        // there.
        m_pendingCarriedUnit = released;
        result = 0x10;
      }
    } else if (emplace && (emplace->m_isEmplacing || emplace->m_isEmplaced || emplace->m_isDisplacing)) {
      // Digging out comes first.
    } else {
      // The delay is used up across steps: 7 seconds stepped by 3 leaves 4, then 1, then 0, and
      // the unit moves off in the third step.
      m_timeToMove = std::max(0, m_timeToMove - seconds);
      if (m_timeToMove == 0) {
        m_stopped = 0;
        m_defilade = 0;
        result = 0x1;
        PlayVehicleSound(vehicle->m_vehicleSound);
      }
    }
  }

  // Suppression fades by 10 points a second and stops at zero: 45 after 3 seconds is 15.
  m_suppression = std::max(0, m_suppression - 10 * seconds);
  if (m_mopp4) {
    // The rise is in proportion to the vehicle's chemical effect. With an effect of 100 it takes
    // about 1350 seconds to climb from 0.25 to the cap of 1.0.
    m_moppDegradation =
        std::min(1.0f, m_moppDegradation + static_cast<float>(vehicle->m_chemicalEffect) * 0.00055555f *
                                               0.01f * static_cast<float>(seconds));
  } else {
    m_moppDegradation = 0.0f;
  }
  m_weapons->CountDown(seconds);
  // The bits are joined with OR so that a start or a released unit noted above is not lost.
  result |= m_capabilities->UpdateAll(m_vehicleIndex, seconds, gameTime, map, db, obstacles, m_heading, this,
                                      units, unitIndex, arrayIndex);

  if (result & 0x100) {
    // An indirect-fire piece halted at a stop faces where it fires.
    auto* fire = static_cast<CUCapIndirectFire*>(m_capabilities->FindCapability(qor::vcap::kIndirectFire));
    if (!fire)
      fire = static_cast<CUCapIndirectFire*>(m_capabilities->FindCapability(qor::vcap::kMovingIndirectFire));
    // Only a unit halted at a node with a stop is turned; one under way keeps its heading of
    // travel.
    if (fire && IsHaltedAtNode()) m_heading = fire->m_fireDirection;
  }
  if (result & 0x200) UpdateHeading(unitIndex, arrayIndex, db);
  if ((result & 0x400) && !m_path->IsEmpty()) ResumeFromStop(unitIndex, arrayIndex, db, false);
  // The three bits handled just above are dropped, so the caller cannot act on them a second time.
  return result & 0xFFFF & ~(0x100 | 0x200 | 0x400);
}

// Marks the unit first, so code reached from the later calls already finds it destroyed. With
// tellPeers false nothing is sent, and with units null the steps for the unit list, the hierarchy
// and the log are skipped, while the capabilities are still told.
void CUnit::Destroy(int unitIndex, int arrayIndex, qor::UnitsComponent* units, CQorDatabase* db,
                    CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                    bool tellPeers) {
  m_destroyed = 1;
  m_lastTargetUnit = -99;
  if (tellPeers)
    qor::SendUnitDestroyed(units ? units->GetGlobalMap() : nullptr, unitIndex, arrayIndex, m_side);
  CVehicle* vehicle = GetVehicle(db);
  if (vehicle) PlayVehicleSound(vehicle->m_destroyedSound);
  if (units) {
    units->MarkUnitDestroyed(unitIndex, arrayIndex, m_side, db);
    units->OrderHierarchyNode(2, unitIndex, arrayIndex, m_side, map, db, obstacles, holes);
  }
  // Carriers take their cargo with them.
  m_capabilities->OnUnitDestroyed(units, db, vehicle, unitIndex, arrayIndex);
  // Its planned missions leave the Fire Mission Log.
  if (units && (GetCapabilityBits() & (qor::vcap::kIndirectFire | qor::vcap::kMovingIndirectFire)))
    units->UpdateOpenFireMissionLog();
}
