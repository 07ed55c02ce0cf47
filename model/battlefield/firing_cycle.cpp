// The firing cycle of a planned fire mission: traverse, compute, fire, ready.
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/fire_mission_link.h"
#include "model/battlefield/indirect_fire_gun.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/scenario/document_services.h"

namespace {

// A time of the record scaled by the crew's training, in whole seconds.
int Trained(double seconds, float trainingFactor) { return qor::Round(seconds / trainingFactor); }

}  // namespace

bool CFireMission::IsBeyondRange(float unitX, float unitY, const CIFAmmo& ammo) const {
  // The distance is cut to whole units first: with a range of 150, a target at 150.9 is still in
  // range and one at 151 is not.
  return qor::TruncToInt(qor::Distance(unitX, unitY, m_targetX, m_targetY)) > ammo.m_range;
}

// One step per call: the timers between calls live in the gun's firing cycle, so this method only
// starts a stage, waits or sends a volley. A return of 0 makes StepFirstMission remove the
// mission.
int CFireMission::StepPlanned(CTimeSpan now, float heading, float unitX, float unitY,
                              qor::IndirectFireGun* gun, CVCapIndirectFire* record, CQorDatabase* db,
                              bool mayFire, float* newHeading, int side) {
  qor::FiringCycle* cycle = gun ? gun->GetFiringCycle() : nullptr;
  if (cycle == nullptr || record == nullptr || db == nullptr) return 0;

  float training = gun->GetTrainingFactor();
  // Written as a negated test so that a NaN factor also becomes 1; Trained divides by it.
  if (!(training > 0.0f)) training = 1.0f;
  int computeTime = Trained(record->m_computeTime, training);
  int shotTime = Trained(record->m_shotTime, training);
  if (m_roundType == qor::kMunitionFASCAM) {
    computeTime *= 4;
    shotTime *= 4;
  } else if (m_roundType == qor::kMunitionPGM) {
    computeTime *= 2;
    shotTime *= 2;
  }
  const int stock = gun->FindAmmoForMission(m_roundType, db);

  const CIFAmmo* ammo = db->GetIFAmmo(m_ammoIndex);
  if (ammo == nullptr) {
    cycle->Reset();
    return 0;
  }
  // The flight time divides by the range: a round without one cannot be fired.
  if (ammo->m_range <= 0) {
    cycle->Reset();
    return 0;
  }

  const double distance = qor::Distance(unitX, unitY, m_targetX, m_targetY);
  double mils = qor::RadiansToMils(qor::Bearing(unitX, unitY, m_targetX, m_targetY));
  // A circle is 6400 mils; a bearing of -1600 becomes 4800.
  if (mils < 0.0) mils += 6400.0;
  if (mils >= 6400.0) mils -= 6400.0;
  const int azimuth = qor::Round(mils);
  // Flight takes half the record's time at no distance and all of it at full range. With 40 s and
  // a target at half range it is (0.25 + 0.5) * 40 = 30 s.
  const int flightTime = qor::Round((distance / ammo->m_range * 0.5 + 0.5) * record->m_timeOfFlight);

  // While the cycle is busy, the range, stock and readiness tests below are not reached.
  if (cycle->IsBusy()) return qor::kCycleBusy;

  bool fired = false;
  if (cycle->ready && cycle->readyPasses == 1) {
    auto round = MakeInFlight(m_targetX, m_targetY, m_attitude, m_ammoIndex, m_roundType,
                              now + CTimeSpan(flightTime), side, record->m_accuracy);
    gun->SpendRound(m_ammoIndex, *ammo);
    if (qor::HasApp()) {
      const CFireMission* sent = round.get();  // alive in the list, or in `round` without one
      // Without an open document the volley is spent but lands nowhere.
      if (qor::DocumentServices* doc = qor::App().GetDocumentServices()) {
        if (CFireMissionArray* inFlight = doc->GetRoundsInFlight())
          inFlight->AddInFlight(std::move(round), db);
      }
      if (qor::App().State().multiplayerSession) {
        if (qor::FireMissionLink* link = qor::App().GetFireMissionLink()) {
          link->SendRound(*sent, record->m_fireSoundName);
        }
      }
    }
    // The last volley takes the count from 1 to 0 and ends the mission. One that began at 0 fires
    // once, reaches -1 and is ended below with its count set back to 0.
    --m_count;
    if (m_count == 0) {
      cycle->Reset();
      return 0;
    }
    if (m_count < 0) {
      m_count = 0;
      cycle->Reset();
      return 0;
    }
    // Later volleys follow without a set time: the end of this method clears the start time and
    // overwrites the mission time, so neither holds the ordered time on target any longer.
    m_methodOfControl = qor::kMethodWhenReady;
    fired = true;
  }

  if (!fired && m_methodOfControl == qor::kMethodTimeOnTarget) {
    // Zero marks a start not yet worked out.
    if (m_startTime.GetTotalSeconds() == 0) {
      const int shifts = record->GetTraverseCount(heading, azimuth);
      if (shifts == -99) {
        cycle->Reset();
        return 0;
      }
      const int traverseTime =
          shifts == 0 ? 0 : Trained(static_cast<double>(shifts) * record->m_traverseTime, training);
      // Counts back from the splash: flight 30, traverse 20, shot 10 and compute 60 put the start
      // 120 s before it. A start already past drops the mission.
      m_startTime = m_missionTime - CTimeSpan(flightTime + traverseTime + shotTime + computeTime);
      if (m_startTime < now) {
        cycle->Reset();
        return 0;
      }
      return qor::kCycleWaiting;
    }
    if (now < m_startTime) return qor::kCycleWaiting;
  }

  // Tested again after a volley, so a mission with volleys left ends when its ammunition runs out.
  if (IsBeyondRange(unitX, unitY, *ammo) || gun->GetAmmoCount(stock) <= 0) {
    cycle->Reset();
    return 0;
  }
  if (!fired && !gun->IsReadyToFire(m_roundType, db)) return 0;
  if (!mayFire) return qor::kCycleWaiting;

  int result = qor::kCycleBusy | qor::kCycleStarted;
  int expected = flightTime + shotTime;
  if (!fired) {
    const int shifts = record->GetTraverseCount(heading, azimuth);
    if (shifts == -99) return qor::kCycleWaiting;
    // Computing waits for the traverse to end; with no shift to make it begins at once.
    if (shifts > 0) {
      cycle->traversing = true;
      cycle->traverseSeconds = shifts * Trained(record->m_traverseTime, training);
      cycle->computing = false;
    } else {
      cycle->traversing = false;
      cycle->traverseSeconds = 0;
      cycle->computing = true;
    }
    cycle->computeSeconds = computeTime;
    cycle->firing = false;
    expected += cycle->traverseSeconds + computeTime;
    *newHeading = qor::MilsToRadians(static_cast<float>(azimuth));
    result |= qor::kCycleNewHeading;
  } else {
    // The gun is already laid on the target, so a further volley needs only its shot time.
    cycle->traversing = false;
    cycle->traverseSeconds = 0;
    cycle->computing = false;
    cycle->computeSeconds = 0;
    cycle->firing = true;
  }
  cycle->ready = false;
  cycle->readyPasses = 0;
  cycle->fireSeconds = shotTime;
  m_startTime = CTimeSpan();
  // From here on this is the expected splash of the next volley: flight and shot time, plus
  // traverse and compute on the first.
  m_missionTime = now + CTimeSpan(expected);
  return result;
}
