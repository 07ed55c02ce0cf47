// The texts and scores of the player's spot reports.
#include "common/geometry.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/weapon.h"
#include "model/units/unit.h"

namespace qor {

namespace {

// Only the text, score and time are set here. The caller then adds either a unit through ShowUnit
// or a map position.
std::unique_ptr<CSpotReport> Report(std::string text, int score, CTimeSpan time) {
  auto r = std::make_unique<CSpotReport>();
  r->m_text = std::move(text);
  r->m_score = score;
  r->m_time = time;
  return r;
}

// Ties the report to a unit by its indexes instead of a map place. The callers have checked that
// the side is 0, so m_kind ends up 0.
void ShowUnit(CSpotReport& r, int unitIndex, int arrayIndex, int side) {
  r.m_a = unitIndex;
  r.m_b = arrayIndex;
  r.m_kind = side;
}

// Fire between two units the player has no part in goes unreported.
bool ConcernsThePlayer(const CUnit* firer, const CUnit* target) {
  return firer->m_side == 0 || target->m_side == 0;
}

}  // namespace

// Gives null when a pointer is missing or neither unit is on side 0. The firer's side then picks
// the wording: own fire names the target's vehicle and the weapon, while enemy fire names only the
// firing vehicle.
std::unique_ptr<CSpotReport> MakeFireContactReport(const CUnit* firer, const CVehicle* firerVehicle,
                                                   int firerIndex, int firerArrayIndex, const CUnit* target,
                                                   const CVehicle* targetVehicle, const CWeapon* weapon,
                                                   CTimeSpan time) {
  if (!firer || !firerVehicle || !target || !targetVehicle || !weapon || !ConcernsThePlayer(firer, target)) {
    return nullptr;
  }
  // Fire ranks 256 below the destruction of the same vehicle: a target value of 40 scores 296 here
  // and 552 in MakeKillReport.
  const int score = targetVehicle->m_targetValue + 256;
  if (firer->m_side == 0) {
    auto r = Report(
        firer->m_name + " is firing on an enemy " + targetVehicle->m_name + " with " + weapon->m_name + ".",
        score, time);
    ShowUnit(*r, firerIndex, firerArrayIndex, firer->m_side);
    return r;
  }
  auto r =
      Report(target->m_name + " is taking fire from an enemy " + firerVehicle->m_name + ".", score, time);
  // The place shown is the firer's, where the fire comes from; a kill report shows the target's
  // instead.
  r->SetMapPosition(firer->m_x, firer->m_y);
  return r;
}

// Takes the same checks and the same split by the firer's side as MakeFireContactReport, so the
// two give null for the same input.
std::unique_ptr<CSpotReport> MakeKillReport(const CUnit* firer, const CVehicle* firerVehicle, int firerIndex,
                                            int firerArrayIndex, const CUnit* target,
                                            const CVehicle* targetVehicle, const CWeapon* weapon,
                                            CTimeSpan time) {
  if (!firer || !firerVehicle || !target || !targetVehicle || !weapon || !ConcernsThePlayer(firer, target)) {
    return nullptr;
  }
  const int score = targetVehicle->m_targetValue + 512;
  if (firer->m_side == 0) {
    auto r = Report(
        firer->m_name + " has destroyed an enemy " + targetVehicle->m_name + " with " + weapon->m_name + ".",
        score, time);
    ShowUnit(*r, firerIndex, firerArrayIndex, firer->m_side);
    return r;
  }
  auto r = Report(target->m_name + " was destroyed by an enemy " + firerVehicle->m_name + ".", score, time);
  // The loss is shown where the destroyed unit stood, not where the shot came from.
  r->SetMapPosition(target->m_x, target->m_y);
  return r;
}

std::unique_ptr<CSpotReport> MakeArtilleryImpactReport(const CFireMission* impact, CQorDatabase* db,
                                                       CTimeSpan time) {
  if (!impact || impact->m_sheafOrSide == 0 || !db || !db->GetVehicleList()) return nullptr;
  const CIFAmmo* ammo = db->GetIFAmmo(impact->m_ammoIndex);
  if (ammo == nullptr) return nullptr;
  // Adding 0.5 before cutting off the fraction rounds to the nearest whole number: a lethality of
  // 12.6 becomes 13 and scores 141.
  auto r = Report("Enemy artillery impact detected.", TruncToInt(ammo->m_lethality + 0.5) + 128, time);
  r->SetMapPosition(impact->m_targetX, impact->m_targetY);
  return r;
}

std::unique_ptr<CSpotReport> MakeArtilleryEffectReport(bool destroyed, const CUnit* unit, int unitIndex,
                                                       int arrayIndex, const CFireMission* mission,
                                                       CQorDatabase* db, CTimeSpan time,
                                                       const CIFAmmo* munition, float x, float y) {
  if (!unit || unit->m_side != 0 || !db || !db->GetVehicleList()) return nullptr;
  const CVehicle* vehicle = db->GetVehicle(unit->m_vehicleIndex);
  // A vehicle missing from the database counts as 0 and does not stop the report, which then
  // scores 256 for suppression or 512 for destruction.
  const int value = vehicle ? vehicle->m_targetValue : 0;
  // The munition is named only together with a usable impact point. If either coordinate is
  // negative, the text falls back to "incoming artillery" and the point is not used below.
  const bool named = munition != nullptr && x >= 0.0f && y >= 0.0f;
  const std::string cause = named ? "a " + munition->m_name : std::string("incoming artillery");
  if (!destroyed) {
    auto r = Report(unit->m_name + " is being suppressed by " + cause + ".", value + 256, time);
    ShowUnit(*r, unitIndex, arrayIndex, unit->m_side);
    return r;
  }
  auto r = Report(unit->m_name + " was destroyed by " + cause + ".", value + 512, time);
  // The best known place wins: the munition's impact point, then the mission's target, then the
  // unit's own position.
  if (named) {
    r->SetMapPosition(x, y);
  } else if (mission != nullptr) {
    r->SetMapPosition(mission->m_targetX, mission->m_targetY);
  } else {
    r->SetMapPosition(unit->m_x, unit->m_y);
  }
  return r;
}

// A result of -99 means that there is nothing to report. The vehicle may be null only for an
// unidentified target.
int SightingReportScore(bool unidentified, const CUnit* observer, const CUnit* target,
                        const CVehicle* targetVehicle) {
  if (!observer || observer->m_side != 0 || !target || (!unidentified && !targetVehicle)) return -99;
  if (unidentified) return 30;
  // Side 1 counts in full, other sides a quarter in whole numbers: a value of 50 gives 50 or 12.
  return target->m_side == 1 ? targetVehicle->m_targetValue : targetVehicle->m_targetValue / 4;
}

std::unique_ptr<CSpotReport> MakeSightingReport(bool unidentified, const CUnit* observer, const CUnit* target,
                                                const CVehicle* targetVehicle, CTimeSpan time) {
  const int score = SightingReportScore(unidentified, observer, target, targetVehicle);
  // Passing this test also means that observer and target are set, and the vehicle too when
  // identified, so the lines below use them unchecked.
  if (score == -99) return nullptr;
  std::string seen = "an unknown vehicle or team";
  if (!unidentified) seen = (target->m_side == 1 ? "an enemy " : "a(n) ") + targetVehicle->m_name;
  auto r = Report(observer->m_name + " has detected " + seen + ".", score, time);
  r->SetMapPosition(target->m_x, target->m_y);
  return r;
}

// Needs the vehicle for its text, so unlike MakeArtilleryEffectReport it gives no report without
// one. The score uses the same 512 as other losses.
std::unique_ptr<CSpotReport> MakeChemicalReport(const CUnit* unit, const CVehicle* vehicle, CTimeSpan time) {
  if (!unit || unit->m_side != 0 || !vehicle) return nullptr;
  auto r = Report(unit->m_name + " (" + vehicle->m_name + ") was destroyed by chemical agents.",
                  vehicle->m_targetValue + 512, time);
  r->SetMapPosition(unit->m_x, unit->m_y);
  return r;
}

}  // namespace qor
