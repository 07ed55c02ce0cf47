// A unit's fire-mission requests: queueing, cancelling, listing and the
// check before a mission's first round.
#include "common/app_services.h"
#include "model/battlefield/fire_mission.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/units_component.h"

namespace {

// The unit's indirect-fire capability, else its moving one.
CUCapIndirectFire* GunOf(const CUnitCapArray& caps) {
  // The stationary capability wins when a unit has both. The result is null when it has neither,
  // so callers must test it; the cast is unchecked and relies on both bits belonging to
  // indirect-fire capabilities.
  CUnitCapability* found = caps.FindCapability(qor::vcap::kIndirectFire);
  if (found == nullptr) found = caps.FindCapability(qor::vcap::kMovingIndirectFire);
  return static_cast<CUCapIndirectFire*>(found);
}

}  // namespace

// Locked units take no fire orders, unless their lock leaves fire missions to
// the player.
static bool FireMissionsLocked(const CUnit& unit) {
  return (unit.m_lockedNoPlayerInput || unit.m_lockedInvisible) && !unit.m_lockedFireMissionsOnly;
}

// Returns 0 when the request is refused, otherwise whatever the gun's AddFireMission returns.
int CUnit::QueueFireMissionAt(float x, float y, CQorDatabase* db) {
  if (FireMissionsLocked(*this)) return 0;
  CUCapIndirectFire* gun = GunOf(*m_capabilities);
  CVehicle* vehicle = GetVehicle(db);
  if (gun == nullptr || vehicle == nullptr) return 0;
  const bool halted = IsHaltedAtNode();
  // True when GunOf had to fall back on the moving capability.
  const bool onlyMoving = m_capabilities->FindCapability(qor::vcap::kIndirectFire) == nullptr;
  // A gun that can fire now passes at once. One that cannot may still queue a mission if the unit
  // is not halted, passes the emplacement check, has no time left before moving and owns the
  // stationary capability. Failing any one of these refuses the request.
  if (!gun->CanFireNow(halted, vehicle) &&
      (halted || !CheckEmplaced(true) || m_timeToMove != 0 || onlyMoving)) {
    return 0;
  }
  if (IsCarrierUnloading() || IsMountTransition() || IsUnavailable(0)) return 0;
  return gun->AddFireMission(m_x, m_y, x, y, db);
}

bool CUnit::CanFireMission(CQorDatabase* db) const {
  if (FireMissionsLocked(*this)) return false;
  CUCapIndirectFire* gun = GunOf(*m_capabilities);
  if (gun == nullptr || !qor::HasApp()) return false;
  // The rounds counted are those of the type in the application's current fire order, which is why
  // the application must exist before this is reached.
  return gun->CanFireNow(IsHaltedAtNode(), GetVehicle(db)) &&
         gun->GetRoundsOfType(qor::App().State().fireOrder.roundType, db) > 0;
}

int CUnit::CancelFireMissionAt(float x, float y, CQorGameMap* map, CQorDatabase* db, int unitIndex,
                               int arrayIndex) {
  // The fire-order locks are not consulted for a cancellation, unlike queueing and planning.
  CUCapIndirectFire* gun = GunOf(*m_capabilities);
  if (gun == nullptr) return 0;
  return gun->CancelFireMission(x, y, map, db, m_vehicleIndex, unitIndex, arrayIndex, m_side);
}

// A return of 1 means that a gun was asked for its missions, not that any line was added.
// Destroyed and invisibly locked units return 0 and leave both lists alone.
int CUnit::ListFireMissions(CQorGameMap* map, std::vector<std::string>& lines,
                            std::vector<qor::FireLogPoint>& records, int arrayIndex, int unitIndex) {
  if (m_destroyed || m_lockedInvisible) return 0;
  CUCapIndirectFire* gun = GunOf(*m_capabilities);
  if (gun == nullptr) return 0;
  gun->ListMissions(m_name, map, lines, records, arrayIndex, unitIndex, m_side);
  return 1;
}

bool CUnit::PlanFireMission(int arrayIndex, int unitIndex, const std::string& ammoName, CQorDatabase* db,
                            qor::UnitsComponent* units) const {
  if (db == nullptr || units == nullptr || db->GetVehicleList() == nullptr) return false;
  if (FireMissionsLocked(*this)) return false;
  CUCapIndirectFire* gun = GunOf(*m_capabilities);
  if (gun == nullptr) return false;
  bool carried = false;
  // Looks for the requested ammunition by exact name among the kinds the gun carries. Empty
  // entries and indices the database does not know are passed over.
  for (const auto& e : gun->m_ammunition) {
    const CIFAmmo* ammo = e ? db->GetIFAmmo(e->index) : nullptr;
    if (ammo != nullptr && ammo->m_name == ammoName) carried = true;
  }
  if (!carried) return false;
  CVehicle* vehicle = GetVehicle(db);
  if (vehicle == nullptr || IsUnavailable(0) || !gun->CanFireNow(IsHaltedAtNode(), vehicle)) return false;
  // The unit's element must have been given fire direction, unless the unit
  // directs its own fire.
  if (CHierarchyArray* hierarchy = units->GetHierarchy(m_side)) {
    int level = 0;
    const CHierarchyElement* element = hierarchy->FindElementOfUnit(unitIndex, arrayIndex, m_side, &level);
    // An element that is destroyed, mounted or without fire direction does not refuse the mission;
    // control falls through to the vehicle's own capability below. The same happens when the side
    // has no hierarchy.
    if (element != nullptr && !element->m_destroyed && !element->m_mounted && element->m_fireDirection) {
      return true;
    }
  }
  return vehicle->FindCapability(qor::vcap::kFDC) != nullptr;
}

int CUnitArray::ListFireMissionsAll(CQorGameMap* map, std::vector<std::string>& lines,
                                    std::vector<qor::FireLogPoint>& records, int arrayIndex) {
  for (int i = 0; i < GetSize(); ++i) {
    CUnit* unit = GetAt(i);
    // Units without any capability bits cannot have a gun, so they are skipped. The loop position
    // is passed on as the unit index.
    if (unit != nullptr && unit->GetCapabilityBits() != 0)
      unit->ListFireMissions(map, lines, records, arrayIndex, i);
  }
  return 1;
}

// Runs from cheap tests to costly ones: emplacement, target value, the unit's own detection range,
// the side's contacts, the target's movement, and last the gun's reach. The order matters, because
// an early acceptance skips the later refusals.
bool CUnit::IsIndirectFireTarget(const CUnitRef* detection, CUnit* target, qor::UnitsComponent* units,
                                 int ownSide, CQorDatabase* db, int minimumValue, int rangeLimit,
                                 int targetSide) const {
  if (!CheckEmplaced(false) || !target || !detection) return false;
  CVehicle* targetVehicle = target->GetVehicle(db);
  if (!targetVehicle) return false;
  // A negative minimum selects the default of 55, so a target valued 54 is refused and one valued
  // 55 goes on.
  if (targetVehicle->m_targetValue < (minimumValue < 0 ? 55 : minimumValue)) return false;
  const int limit = rangeLimit < 0 ? 30 : rangeLimit;
  if (detection->m_range < limit) return true;
  if (ownSide != targetSide && units) {
    // Side 2 may consult its contacts for targets of side 0, 1 or -99, other sides only for side
    // 0. Side 0 therefore never gets past this test, as equal sides were excluded above.
    const bool paired =
        ownSide == 2 ? (targetSide == 0 || targetSide == -99 || targetSide == 1) : targetSide == 0;
    const CUnitRefArray* sighted = paired ? units->GetSideContacts(ownSide) : nullptr;
    const CUnitRef* seen =
        sighted ? sighted->Find(detection->m_unitIndex, detection->m_arrayIndex, detection->m_side) : nullptr;
    // Another observer of the side may hold this target at a shorter range than the unit's own
    // detection does.
    if (seen && seen->m_range < limit) return true;
  }
  if (!target->IsHaltedAtNode() && target->m_timeToMove == 0) return true;
  // Reached only by targets that are halted or still waiting to move; a fixed-wing one is refused
  // before reach is considered.
  if (target->GetCapabilityBits() & qor::vcap::kFixedWing) return false;
  CUCapIndirectFire* gun = GunOf(*m_capabilities);
  return gun && gun->CanReachTarget(m_x, m_y, target->m_x, target->m_y, targetVehicle, db);
}

// Returns -99 with a radius of 0 when the gun, its vehicle counterpart or the piece list is
// missing. The radius is written in either case, so the pointer must not be null.
float CUnit::GetIndirectFireRange(CQorDatabase* db, float* radius) const {
  *radius = 0.0f;
  CUCapIndirectFire* gun = GunOf(*m_capabilities);
  const CVehicle* vehicle = GetVehicle(db);
  // Looking up by the gun's own type bit pairs a stationary gun with the stationary vehicle data
  // and a moving gun with the moving data.
  auto* vcap =
      gun && vehicle ? dynamic_cast<CVCapIndirectFire*>(vehicle->FindCapability(gun->GetTypeBit())) : nullptr;
  if (!vcap || !db->GetPieceList()) return -99.0f;
  return gun->GetAverageAmmoReach(db, vcap, radius);
}

bool CUnit::IsObserverReady() const {
  const auto* observer = static_cast<CUCapObserver*>(m_capabilities->FindCapability(qor::vcap::kObserver));
  // An observer already designating is not ready, even when emplaced.
  return observer && CheckEmplaced(false) && observer->m_isDesignating == 0;
}

// Both outputs are set to the not-set value first, so after a false return they never hold stale
// coordinates.
bool CUnit::GetFireMissionTarget(int number, float* x, float* y) const {
  *x = *y = qor::kNotSetF;
  const CUCapIndirectFire* gun = m_capabilities ? GunOf(*m_capabilities) : nullptr;
  const CFireMission* mission = gun && gun->m_missions ? gun->m_missions->GetAt(number) : nullptr;
  if (mission == nullptr) return false;
  *x = mission->m_targetX;
  *y = mission->m_targetY;
  return true;
}
