// The indirect-fire capability's firing cycle, its missions and ammunition.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"

namespace {

// The vehicle's indirect-fire capability, else its moving one, nested
// capabilities searched too.
CVCapIndirectFire* FireRecordOf(CVehicle* vehicle) {
  if (vehicle == nullptr) return nullptr;
  CVehicleCapability* found = vehicle->FindCapability(qor::vcap::kIndirectFire);
  if (found == nullptr) found = vehicle->FindCapability(qor::vcap::kMovingIndirectFire);
  // The cast is unchecked, so records of both kinds have to be CVCapIndirectFire objects. A null
  // from both searches passes through as null.
  return static_cast<CVCapIndirectFire*>(found);
}

// Null when there is no database or no vehicle list. FireRecordOf accepts that null, so the two
// calls can be chained without a test in between.
CVehicle* VehicleAt(CQorDatabase* db, int vehicleIndex) {
  return db != nullptr && db->GetVehicleList() != nullptr ? db->GetVehicle(vehicleIndex) : nullptr;
}

CIFAmmoArray* AmmoListOf(CQorDatabase* db) {
  CVehicleArray* vehicles = db != nullptr ? db->GetVehicleList() : nullptr;
  return vehicles != nullptr ? vehicles->GetIFAmmo() : nullptr;
}

// Without an application object the answer is no, so callers then behave as in normal play.
bool DeploymentPhase() { return qor::HasApp() && qor::App().IsDeploymentPhase(); }

// Counts one phase down by the seconds left; true when it ended, the unused
// seconds passed on.
bool CountDown(int& timer, int& seconds) {
  // With 10 on the timer and 4 seconds to spend, 6 stay on the timer and nothing is passed on.
  // With 5 on the timer and 8 to spend, the phase ends and 3 seconds go to the next one. An exact
  // match ends the phase with 0 left over.
  const int left = timer - seconds;
  if (left > 0) {
    timer = left;
    seconds = 0;
    return false;
  }
  seconds = std::max(0, seconds - timer);
  timer = 0;
  return true;
}

}  // namespace

// Gives the position in m_ammunition, not the index into the ammunition list that the entry itself
// holds; the two must not be mixed up. The first entry of the type wins, even with no rounds left,
// so callers check the number themselves. -1 means no match.
int CUCapIndirectFire::FindEntryOfType(int roundType, CQorDatabase* db) const {
  CIFAmmoArray* list = AmmoListOf(db);
  if (list == nullptr || roundType < 0) return -1;
  for (size_t i = 0; i < m_ammunition.size(); ++i) {
    const AmmoEntry* e = m_ammunition[i].get();
    // An entry may be missing or point outside the current ammunition list; it is passed over
    // before GetAt is asked for it.
    if (e == nullptr || e->index < 0 || e->index >= list->GetSize()) continue;
    const CIFAmmo* ammo = list->GetAt(e->index);
    if (ammo != nullptr && ammo->m_munitionType == roundType) return static_cast<int>(i);
  }
  return -1;
}

int CUCapIndirectFire::FindAmmoForMission(int roundType, CQorDatabase* db) {
  return FindEntryOfType(roundType, db);
}

int CUCapIndirectFire::GetRoundsOfType(int roundType, CQorDatabase* db) const {
  const int at = FindEntryOfType(roundType, db);
  return at < 0 ? 0 : m_ammunition[static_cast<size_t>(at)]->number;
}

// Unlike FindAmmoForMission, this answers with the ammunition list index, the value that UseRound
// and GetIFAmmo work with.
int CUCapIndirectFire::FindAmmoIndexOfType(int roundType, CQorDatabase* db) const {
  const int at = FindEntryOfType(roundType, db);
  return at < 0 ? -1 : m_ammunition[static_cast<size_t>(at)]->index;
}

// Takes one round from the first entry that holds this list index. The firing sound depends on the
// record: without one, or without a sound manager, the round is spent silently.
void CUCapIndirectFire::UseRound(int ammoIndex, const CVCapIndirectFire* vcap) {
  if (ammoIndex < 0) return;
  for (auto& e : m_ammunition) {
    if (!e || e->index != ammoIndex) continue;
    if (vcap != nullptr) {
      if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayArtillerySound(vcap->m_fireSoundName);
    }
    --e->number;
    return;
  }
}

// The sound record comes from the unit that Update has set for the current step. Outside a step,
// or without an application, the round still goes but no sound is played.
void CUCapIndirectFire::SpendRound(int ammoIndex, const CIFAmmo&) {
  CVCapIndirectFire* record = nullptr;
  if (m_stepUnit != nullptr && qor::HasApp()) {
    record = FireRecordOf(m_stepUnit->GetVehicle(qor::App().GetDatabase()));
  }
  UseRound(ammoIndex, record);
}

// Answers only within Update's step, since m_stepUnit is null at other times. The decision itself
// is left to the unit's PlanFireMission, which gets the ammunition by name, or an empty name if no
// record is found.
bool CUCapIndirectFire::IsReadyToFire(int roundType, CQorDatabase* db) {
  if (m_stepUnit == nullptr) return false;
  const CIFAmmo* ammo = db != nullptr ? db->GetIFAmmo(FindAmmoIndexOfType(roundType, db)) : nullptr;
  return m_stepUnit->PlanFireMission(m_stepArrayIndex, m_stepUnitIndex, ammo != nullptr ? ammo->m_name : "",
                                     db, m_stepUnits);
}

float CUCapIndirectFire::GetTrainingFactor() {
  // Outside a step no unit is known, and the neutral factor 1 leaves times unchanged.
  if (m_stepUnit == nullptr) return 1.0f;
  return qor::UnitTrainingFactor(m_stepUnitIndex, m_stepArrayIndex, m_stepUnit->m_side, 1);
}

// Moves the first mission on, then spends the seconds on the preparation phases. The result is a
// set of bits: 0x80 when a cycle started, 0x100 when m_fireDirection changed, 0x200 when the queue
// ran empty or the preparation was dropped.
int CUCapIndirectFire::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                              CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                              qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  // A suppressed crew neither lays, loads nor fires.
  if (unit == nullptr || unit->m_suppression != 0) return 0;
  const bool able = unit->IsHaltedAtNode() && unit->CheckEmplaced(false) && !unit->IsCarrierOpen() &&
                    !unit->IsUnavailable(0) && !unit->IsMountTransition();
  CVCapIndirectFire* record = FireRecordOf(VehicleAt(db, vehicleIndex));
  if (record == nullptr) return 0;

  // The step members lend the unit to IsReadyToFire, SpendRound and GetTrainingFactor, which take
  // no unit argument. They are valid only during StepFirstMission and are cleared straight after,
  // so that no pointer to the unit outlives the step.
  m_stepUnit = unit;
  m_stepUnits = units;
  m_stepUnitIndex = unitIndex;
  m_stepArrayIndex = arrayIndex;
  float direction = 0.0f;
  const int q = m_missions->StepFirstMission(gameTime, heading, unit->m_x, unit->m_y, this, record, db, able,
                                             &direction, unit->m_side);
  m_stepUnit = nullptr;
  m_stepUnits = nullptr;

  int result = (q & qor::kCycleStarted) ? 0x80 : 0;
  // Records without a graphic traverse report neither a new heading nor an empty queue here, and
  // m_fireDirection keeps its old value. The 0x200 set further down does not depend on this flag.
  if (!record->m_noGraphicTraverse) {
    if (q & qor::kCycleNewHeading) {
      m_fireDirection = direction;
      result |= 0x100;
    }
    if (q & qor::kCycleQueueEmpty) result |= 0x200;
  }

  if (able) {
    // One step can run through several phases, because each hands its unused seconds to the next.
    // With 4 seconds of traverse, 10 of computing and 5 of firing, a step of 20 leaves 16, then 6,
    // then 1, and the shot is ready at once. The order of the blocks matters: each one sets the
    // flag that the next one tests.
    int left = seconds;
    if (m_cycle.traversing && CountDown(m_cycle.traverseSeconds, left)) {
      m_cycle.traversing = false;
      m_cycle.computing = true;
    }
    if (m_cycle.computing && left > 0 && CountDown(m_cycle.computeSeconds, left)) {
      m_cycle.computing = false;
      m_cycle.firing = true;
    }
    if (m_cycle.firing && left > 0 && CountDown(m_cycle.fireSeconds, left)) {
      m_cycle.firing = false;
      m_cycle.ready = true;
      m_cycle.readyPasses = 0;
    }
    // Unloading borrows fireSeconds as its timer. That works because CancelFireMission clears the
    // firing flag when it starts the unloading, so the block above leaves the timer alone.
    if (m_unloading && left > 0) {
      m_cycle.fireSeconds -= left;
      if (m_cycle.fireSeconds <= 0) {
        ResetPreparation();
        result |= 0x200;
      }
    }
  } else {
    // A unit that moves, is not emplaced or is otherwise unable loses its preparation at once
    // instead of pausing it.
    ResetPreparation();
    result |= 0x200;
  }

  // The ready state lasts for passes, not seconds. The step that completes the shot already counts
  // as pass 1, and the fourth pass ends the state, so passes 1 to 3 remain for the three muzzle
  // flash pictures. A step of zero seconds does not count.
  if (m_cycle.ready) {
    if (seconds != 0) ++m_cycle.readyPasses;
    if (m_cycle.readyPasses > 3) {
      m_cycle.ready = false;
      m_cycle.readyPasses = 0;
    }
  }
  return result;
}

// Preparation survives a move as long as the first mission is still in range from the new place.
// During deployment nothing is dropped.
bool CUCapIndirectFire::OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) {
  if (!DeploymentPhase() && (m_cycle.traversing || m_cycle.computing || m_cycle.firing) &&
      m_missions->IsFirstOutOfRange(x, y, db)) {
    ResetPreparation();
  }
  return true;
}

// Builds a mission from the fire order settings in the application state and queues it. The answer
// is 1 if it was queued and 0 if anything stood against it: no ammunition of the type, none left,
// the target beyond its range, or a refusal by the mission list.
int CUCapIndirectFire::AddFireMission(float unitX, float unitY, float targetX, float targetY,
                                      CQorDatabase* db) {
  if (!qor::HasApp() || AmmoListOf(db) == nullptr || m_ammunition.empty()) return 0;
  const qor::FireOrderSettings& order = qor::App().State().fireOrder;
  if (order.roundType < 0) return 0;
  const int at = FindEntryOfType(order.roundType, db);
  if (at < 0 || m_ammunition[static_cast<size_t>(at)]->number == 0) return 0;
  const int ammoIndex = m_ammunition[static_cast<size_t>(at)]->index;
  // Only a time-on-target order carries a start time. For other methods it stays zero, which
  // ListMissions relies on to write "When Ready" or "Immediate" instead of a time.
  const CTimeSpan start =
      order.methodOfControl == qor::kMethodTimeOnTarget ? order.timeOnTarget : CTimeSpan();
  const CIFAmmo* ammo = db->GetIFAmmo(ammoIndex);
  if (ammo == nullptr || ammo->m_range < qor::Distance(unitX, unitY, targetX, targetY)) return 0;
  auto mission = std::make_unique<CFireMission>(targetX, targetY, order.roundType, ammoIndex, CTimeSpan(),
                                                start, order.volleys, order.sheaf, order.attitude,
                                                order.methodOfControl, order.orderCode, order.label);
  return m_missions->AddMission(std::move(mission)) < 0 ? 0 : 1;
}

// Returns 1 if a mission was removed and 0 if none was found or the vehicle has no fire record.
// The record is checked before the removal, so a failed call leaves the queue as it was.
int CUCapIndirectFire::CancelFireMission(float x, float y, CQorGameMap* map, CQorDatabase* db,
                                         int vehicleIndex, int unitIndex, int arrayIndex, int side) {
  const float skill = qor::UnitTrainingFactor(unitIndex, arrayIndex, side, 1);
  CVCapIndirectFire* record = FireRecordOf(VehicleAt(db, vehicleIndex));
  if (record == nullptr) return 0;
  const int removed = m_missions->RemoveMissionAt(x, y, map);
  if (removed < 0) return 0;
  // Position 0 is the mission being prepared. Any later one was merely waiting, and removing it
  // does not touch the cycle.
  if (removed != 0) return 1;
  if (m_cycle.firing && !DeploymentPhase()) {
    // The round in the breech has to come out again first.
    m_cycle.firing = false;
    m_unloading = 1;
    // Unloading takes twice the shot time, divided by the training factor: a shot time of 30 with
    // a factor of 1.5 gives 40 seconds. A factor of zero or less counts as 1, which keeps the
    // division valid.
    m_cycle.fireSeconds = qor::Round(record->m_shotTime * 2.0 / (skill > 0.0f ? skill : 1.0f));
  } else {
    ResetPreparation();
  }
  return 1;
}

// Appends one text line and one record per mission, always as a pair, so that a position in one
// list leads to the same mission in the other if both started with equal length. The record keeps
// the mission's position in the queue.
void CUCapIndirectFire::ListMissions(const std::string& unitName, CQorGameMap* map,
                                     std::vector<std::string>& lines, std::vector<qor::FireLogPoint>& records,
                                     int arrayIndex, int unitIndex, int side) {
  std::string name = unitName;
  // The name column is 13 characters wide. Names of 14 or more are cut to 10 plus three dots,
  // shorter ones are filled with blanks, and a name of exactly 13 stays as it is.
  if (name.size() >= 14) {
    name = name.substr(0, 10) + "...";
  } else if (name.size() < 13) {
    name.resize(13, ' ');
  }
  const CElevationMap* emp = map != nullptr ? map->GetElevationMap() : nullptr;
  for (int i = 0; i < m_missions->GetSize(); ++i) {
    const CFireMission* m = m_missions->GetAt(i);
    if (m == nullptr) continue;
    std::string line = name + '\t';
    // Without an elevation map the grid reference is left blank, but the tabs around it keep the
    // columns in place.
    if (emp != nullptr) line += emp->GridReferenceText(m->m_targetX, m->m_targetY);
    line += '\t';
    const std::string volleys = std::to_string(m->m_count);
    line += volleys;
    // A one-digit count gets an extra blank, so that "3" and "12" take up the same width.
    if (volleys.size() != 2) line += ' ';
    line += ' ';
    const std::string round = m->GetRoundName();
    line += round + '\t';
    if (round.rfind("HE ", 0) == 0) line += '\t';
    if (m->m_startTime.GetTotalSeconds() == 0 && m->m_methodOfControl == qor::kMethodWhenReady) {
      line += "When Ready";
    } else if (m->m_startTime.GetTotalSeconds() == 0 && m->m_methodOfControl == qor::kMethodImmediate) {
      line += "Immediate";
    } else {
      line += m->m_startTime.Format("%D, %H:%M:%S");
    }
    lines.push_back(line);
    records.push_back({unitIndex, arrayIndex, i, side});
  }
}

std::string CUCapIndirectFire::GetStatusText(CQorDatabase* db, const CUnit* unit) {
  if (db == nullptr || unit == nullptr) return {};
  CVehicle* vehicle = unit->GetVehicle(db);
  if (vehicle == nullptr) return {};
  std::string text;
  // Stays false while the unit's status blocks firing. The count below then treats every queued
  // mission as pending instead of taking the first as in progress.
  bool inProgress = false;
  if (!CanFireNow(unit->IsHaltedAtNode(), vehicle) || unit->IsCarrierUnloading() || unit->IsUnavailable(0) ||
      unit->IsMountTransition()) {
    text += "- Unit unable to fire missions due to current unit status\r\n";
  } else {
    inProgress = true;
    if (m_cycle.ready) {
      text += "- " + unit->m_name + ", SHOT!\r\n";
    } else if (m_cycle.traversing) {
      text += "- Unit is traversing to fire next mission\r\n";
    } else if (m_cycle.computing) {
      text += "- Unit is computing data to fire next mission\r\n";
    } else {
      if (m_cycle.firing) text += "- Unit is loading a round and preparing to fire mission\r\n";
      if (m_unloading) text += "- Unit is unloading a round from canceld fire mission\r\n";
    }
  }
  int pending = m_missions->GetSize();
  if (pending == 0) return text + "- Unit has no fire missions pending";
  // The first mission is reported as in progress and taken off the count: three queued missions
  // give the processing line and "2 pending". A single one gives the processing line alone.
  if (inProgress) {
    text += "- Unit is processing a fire mission\r\n";
    --pending;
  }
  if (pending > 0) {
    text += "- Unit has ";
    text += pending == 1 ? std::string(" 1 pending fire mission queued\r\n")
                         : std::to_string(pending) + " pending fire missions queued\r\n";
  }
  return text;
}

// True if the unit has rounds of this type that reach the distance and do harm to the target
// vehicle. Vulnerability times lethality has to round to more than zero.
bool CUCapIndirectFire::HasEffectiveAmmo(int roundType, int* ammoIndex, float distance,
                                         CVehicle* targetVehicle, CQorDatabase* db) {
  if (targetVehicle == nullptr || AmmoListOf(db) == nullptr || roundType < 0 || m_ammunition.empty())
    return false;
  const int at = FindEntryOfType(roundType, db);
  // An empty entry is no use: the plan goes on to the next kind of round.
  if (at < 0 || m_ammunition[static_cast<size_t>(at)]->number <= 0) return false;
  *ammoIndex = m_ammunition[static_cast<size_t>(at)]->index;
  // The caller's index has been written by now, even if range or effect fails below. It may be
  // used only after a true result.
  const CIFAmmo* ammo = db->GetIFAmmo(*ammoIndex);
  return ammo != nullptr && ammo->m_range >= distance &&
         qor::Round(targetVehicle->GetMunitionVulnerability(roundType) * ammo->m_lethality) > 0;
}

// True also means that nothing had to be planned, because a vehicle is missing or a mission is
// already queued. False means that no munition suits the target or the mission list refused the
// mission.
bool CUCapIndirectFire::PlanAIFireMission(float targetX, float targetY, float unitX, float unitY,
                                          CVehicle* ownVehicle, CVehicle* targetVehicle, CQorDatabase* db) {
  if (ownVehicle == nullptr || targetVehicle == nullptr || !m_missions->IsEmpty()) return true;
  const float distance = qor::Distance(unitX, unitY, targetX, targetY);
  // The order of kPlannedMunitions is the order of preference: the first type that passes the test
  // is fired as a single volley when ready, and later types are not compared with it.
  for (int type : kPlannedMunitions) {
    int ammoIndex = -1;
    if (!HasEffectiveAmmo(type, &ammoIndex, distance, targetVehicle, db)) continue;
    auto mission = std::make_unique<CFireMission>(targetX, targetY, type, ammoIndex, CTimeSpan(), CTimeSpan(),
                                                  1, 0, 0, qor::kMethodWhenReady, 0, "");
    return m_missions->AddMission(std::move(mission)) >= 0;
  }
  return false;
}

// The same test as in PlanAIFireMission, but it queues nothing and ignores missions already
// waiting. Without a target vehicle it is false.
bool CUCapIndirectFire::CanReachTarget(float unitX, float unitY, float targetX, float targetY,
                                       CVehicle* targetVehicle, CQorDatabase* db) {
  const float distance = qor::Distance(unitX, unitY, targetX, targetY);
  for (int type : kPlannedMunitions) {
    int ammoIndex = -1;
    if (HasEffectiveAmmo(type, &ammoIndex, distance, targetVehicle, db)) return true;
  }
  return false;
}

// Averages range and effect radius over the HE, DPICM and smoke rounds still in stock. -99 means
// that the database or the record is missing, 0 that no ammunition counted. The radius is zeroed
// first, so it is defined on every return.
float CUCapIndirectFire::GetAverageAmmoReach(CQorDatabase* db, CVCapIndirectFire* vcap, float* radius) {
  *radius = 0.0f;
  if (db == nullptr || vcap == nullptr) return -99.0f;
  if (AmmoListOf(db) == nullptr) return 0.0f;
  int counted = 0;
  float rangeSum = 0.0f;
  float radiusSum = 0.0f;
  for (int type : {qor::kMunitionHE, qor::kMunitionDPICM, qor::kMunitionSmoke}) {
    const int at = FindEntryOfType(type, db);
    if (at < 0 || m_ammunition[static_cast<size_t>(at)]->number == 0) continue;
    const CIFAmmo* ammo = db->GetIFAmmo(m_ammunition[static_cast<size_t>(at)]->index);
    if (ammo == nullptr) continue;
    float reach = static_cast<float>(ammo->m_blastRadius);
    if (type == qor::kMunitionSmoke) {
      const CIFCapSmoke* smoke = nullptr;
      for (int i = 0; i < ammo->m_capabilities.GetSize() && smoke == nullptr; ++i) {
        smoke = dynamic_cast<const CIFCapSmoke*>(ammo->m_capabilities.GetAt(i));
      }
      // Smoke without a smoke capability is left out before the count goes up, so its range does
      // not enter the average either. With HE of range 18000 and radius 50 and smoke of 16000 and
      // 150, the result is 17000 and 100.
      if (smoke == nullptr) continue;
      reach = smoke->m_radius;
    }
    ++counted;
    rangeSum += static_cast<float>(ammo->m_range);
    radiusSum += reach;
  }
  if (counted == 0) return 0.0f;
  *radius = radiusSum / static_cast<float>(counted);
  return rangeSum / static_cast<float>(counted);
}

// Fills the unit's ammunition up to the full load in its vehicle record, as far as the carrier's
// stock goes. True only if at least one round changed hands.
bool CUCapIndirectFire::ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) {
  if (supplier == nullptr || ownVehicle == nullptr || db == nullptr ||
      supplier->GetTypeBit() != qor::vcap::kIFAmmoCarrier)
    return false;
  auto* record = static_cast<CVCapIndirectFire*>(ownVehicle->FindCapability(qor::vcap::kIndirectFire));
  // Own entries and full load are compared position by position, so both lists need the same
  // length. An entry whose index differs from its counterpart is skipped.
  if (record == nullptr || record->m_ifAmmo.size() != m_ammunition.size()) return false;
  auto* carrier = dynamic_cast<CUCapIFAmmoCarrier*>(supplier);
  if (carrier == nullptr) return false;
  qor::AmmoEntryList* stock = &carrier->m_entries;
  bool taken = false;
  for (size_t i = 0; i < m_ammunition.size(); ++i) {
    AmmoEntry* own = m_ammunition[i].get();
    const AmmoEntry* full = record->m_ifAmmo[i].get();
    if (own == nullptr || full == nullptr || own->index != full->index) continue;
    for (auto& from : *stock) {
      if (!from || from->index != own->index || from->number <= 0) continue;
      // The need is worked out anew for each stock entry, since an earlier one may have covered
      // part of it. With a full load of 40, 25 on hand and stocks of 10 and 20, the first gives
      // all 10 and the second gives 5 and keeps 15.
      const int need = full->number - own->number;
      if (need <= 0) continue;
      const int take = std::min(need, from->number);
      own->number += take;
      from->number -= take;
      taken = true;
    }
  }
  return taken;
}

void CUCapIndirectFire::ListAmmunition(std::vector<std::string>* lines, CQorDatabase* db) {
  CIFAmmoArray* list = AmmoListOf(db);
  if (list == nullptr || lines == nullptr) return;
  for (const auto& e : m_ammunition) {
    // The same index checks as in FindEntryOfType, so a stale entry is left out of the list. An
    // entry with no rounds left is still listed, with 0.
    if (!e || e->index < 0 || e->index >= list->GetSize() || list->GetAt(e->index) == nullptr) continue;
    lines->push_back(list->GetAt(e->index)->m_name + "\t" + std::to_string(e->number));
  }
}
