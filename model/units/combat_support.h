#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/sight_target.h"
#include "model/units/unit.h"

class CSpotReport;
class CWCapBurstRadius;
class CWCapADA;
class CWeapon;

namespace qor {

// What detection, direct fire and area fire share of the application.

// The percentage roll of combat: 0 .. 100 from the application's generator.
int CombatRoll();
// The unit's training factor for the skill; 1.0 without an application.
float SkillFactor(int unitIndex, int arrayIndex, int side, int skillBit);
bool InMultiplayerGame();
// Posts the report to the open document's log; dropped without a document
// or a report.
void PostSpotReport(std::unique_ptr<CSpotReport> report);
// Reports a sighting as PostSpotReport(MakeSightingReport(...)) does, with
// the game time now; the text is built only when the log would take it.
void PostSightingReport(bool unidentified, const CUnit* observer, const CUnit* target,
                        const CVehicle* targetVehicle);
// As PostSightingReport, or held in `held` (when given) for the caller's
// thread to post later, in order; one no log takes is not held.
void PostSightingReport(bool unidentified, const CUnit* observer, const CUnit* target,
                        const CVehicle* targetVehicle, std::vector<HeldSightingReport>* held);
// The held reports, in order, as PostSightingReport posts each.
void PostSightingReports(const std::vector<HeldSightingReport>& held);
void PlayWeaponSoundNamed(const std::string& name);

// The side of the target facing a shooter on the bearing (radians): 1
// front, 2 right, 3 back, 4 left.
int AspectOf(float bearing, float targetHeading);
// Whether the bearing (radians) lies in the sector from the left to the
// right edge (mils, clockwise), edges included.
bool InSector(float bearing, int left, int right);

// The weapon's Burst Radius and Air Defense attributes; null when it has
// none (or without a weapon).
const CWCapBurstRadius* BurstOf(const CWeapon* weapon);
const CWCapADA* AirDefenseOf(const CWeapon* weapon);

// How line of sight asks the target whether it stands at a stop.
class UnitSight : public SightTarget {
 public:
  explicit UnitSight(const CUnit& unit) : m_unit(unit) {}
  bool IsHaltedAtNode() const override { return m_unit.IsHaltedAtNode(); }

 private:
  const CUnit& m_unit;
};

constexpr int kDirectFireSkill = 0x20;
constexpr int kFireResponseSkill = 0x40;

}  // namespace qor
