// The small questions the rest of the game asks a unit, and the state
// changes that go with them.
#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

constexpr int kRadarKinds[] = {qor::vcap::kRadar, qor::vcap::kDismountRadar, qor::vcap::kWaterRadar,
                               qor::vcap::kCounterfireRadar, qor::vcap::kAirRadar};

// The cast is unchecked, so T must be the class stored under that bit. A missing capability stays
// null through the cast, and callers have to test for it.
template <class T>
T* Cap(const CUnitCapArray& caps, int bit) {
  return static_cast<T*>(caps.FindCapability(bit));
}

}  // namespace

// A mask of zero asks for any lock; otherwise just the locks named in the mask count. With
// 0x300000, m_lockedNoPlayerInput or m_lockedFireMissionsOnly gives true while m_lockedInvisible
// does not. The two arrays are matched by index, so their order must agree.
bool CUnit::IsLocked(int lockMask) const {
  const bool locks[] = {m_lockedCantMoveAtSetup != 0, m_lockedNoPlayerInput != 0,
                        m_lockedFireMissionsOnly != 0, m_lockedInvisible != 0};
  const int bits[] = {0x80000, 0x100000, 0x200000, 0x400000};
  for (int i = 0; i < 4; ++i) {
    if (locks[i] && (lockMask == 0 || (lockMask & bits[i]))) return true;
  }
  return false;
}

// Tells whether a standing order makes sense for the unit at this moment. Bits without a case are
// available. ApplyCommand relies on the answer to turn a request into a switch-off.
bool CUnit::IsToggleAvailable(int bit, CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units,
                              bool honourLocks) const {
  // m_lockedCantMoveAtSetup is left out: that lock does not make toggles unavailable.
  if (honourLocks && (m_lockedNoPlayerInput || m_lockedFireMissionsOnly || m_lockedInvisible)) return false;
  const int caps = GetCapabilityBits();
  switch (bit) {
    // A halt is withheld while the aircraft is on its way to an orbit point, whereas 0x200 below
    // is withheld from fixed-wing units in play altogether, unless they are VTOL.
    case 0x1: return !IsFixedWingInFlight(db, false);
    // Defilade needs a halted unit, so ApplyCommand can clear it on a moving one but not set it.
    case 0x4: return IsHaltedAtNode() && !(caps & qor::vcap::kFixedWing);
    case 0x8: return !(caps & qor::vcap::kDismount);
    case 0x20: return HasSmokeLeft();
    case 0x40: return CanRadiate(db);
    case 0x200: return !IsFixedWingInFlight(db, true);
    case 0x2000: return (caps & (qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier)) != 0;
    case 0x4000: return (caps & qor::vcap::kEmplace) != 0;
    case 0x8000: return CanLoadOrUnload(db, true, false, units, map, false, false, nullptr);
    default: return true;
  }
}

bool CUnit::CanExecute(int command, CQorDatabase* db) const {
  return m_capabilities->CanExecute(command, m_vehicleIndex, db, false);
}

// With any set, a fixed-wing unit that is not VTOL counts as flying throughout play. Without it,
// the unit must have an orbit point that differs from its position. In deployment the answer is
// false.
bool CUnit::IsFixedWingInFlight(CQorDatabase* db, bool any) const {
  if (!db || qor::App().IsDeploymentPhase()) return false;
  const auto* wing = Cap<CUCapFixedWing>(*m_capabilities, qor::vcap::kFixedWing);
  if (!wing) return false;
  const CVehicle* vehicle = GetVehicle(db);
  const auto* vwing =
      vehicle ? dynamic_cast<CVCapFixedWing*>(vehicle->FindCapability(qor::vcap::kFixedWing)) : nullptr;
  if (vwing && vwing->m_VTOL) return false;
  if (any) return true;
  return wing->m_orbitX > 0 && wing->m_orbitY > 0 && (wing->m_orbitX != m_x || wing->m_orbitY != m_y);
}

bool CUnit::IsGroundVehicle() const {
  return (GetCapabilityBits() & (qor::vcap::kAircraft | qor::vcap::kDismount)) == 0;
}

bool CUnit::IsDismount() const { return m_capabilities->FindCapability(qor::vcap::kDismount) != nullptr; }

// The unit must have no carrier link and no pending mount. The -99 test matters because
// m_dismounted is also zero for a team already aboard.
bool CUnit::IsFreeDismount(CQorDatabase*) const {
  if (IsUnavailable(0)) return false;
  const auto* team = Cap<CUCapDismount>(*m_capabilities, qor::vcap::kDismount);
  return team && team->m_dismounted == 0 && team->m_carrierUnit == -99;
}

// Goes with ResumeFromStop: after a stop is lifted in play, m_timeToMove must still run out before
// the unit may move.
bool CUnit::CanMoveOn() const { return !IsHaltedAtNode() && m_timeToMove <= 0; }

// The two results are filled together or not at all: they stay at -99 unless the height is at
// least 1 and the altitude is known. Both pointers are written without a test, so they must be
// valid. A fixed wing is asked before a rotary wing.
void CUnit::GetAircraftAltitude(int* heightAboveGround, int* altitude) const {
  *heightAboveGround = *altitude = -99;
  int height = 0;
  int alt = -99;
  if (const auto* wing = Cap<CUCapFixedWing>(*m_capabilities, qor::vcap::kFixedWing)) {
    height = wing->m_heightAboveGround;
    alt = wing->m_altitude;
  } else if (const auto* rotor = Cap<CUCapRotaryWing>(*m_capabilities, qor::vcap::kRotaryWing)) {
    height = rotor->m_heightAboveGround;
    alt = rotor->m_altitude;
  } else {
    return;
  }
  if (height >= 1 && alt != -99) {
    *heightAboveGround = height;
    *altitude = alt;
  }
}

void CUnit::ListWeaponLines(std::vector<std::string>* lines, CVehicle* vehicle, CQorDatabase* db) const {
  if (!lines) return;
  m_weapons->AppendWeaponLines(lines, vehicle, db, 0);
  m_capabilities->ListWeapons(lines, vehicle, db);
}

// A height of zero comes back as -99 as well, so above zero is the whole test.
bool CUnit::IsAircraftAloft() const {
  int height = -99;
  int altitude = -99;
  GetAircraftAltitude(&height, &altitude);
  return height > 0;
}

// Both halves are needed. In play m_stopped outlasts the removal of the stop order, and a stop
// order can be on the node before the unit has halted.
bool CUnit::IsHaltedAtNode() const {
  const CNode* first = m_path ? m_path->GetAt(0) : nullptr;
  return m_stopped != 0 && first != nullptr && first->HasStop();
}

bool CUnit::IsMountTransition() const {
  // As cargo: linked to a carrier but still on the way to it.
  if (const auto* team = static_cast<CUCapDismount*>(m_capabilities->FindCapability(qor::vcap::kDismount))) {
    // A carrier link with m_dismounted still set means that the team has been assigned but is not
    // yet aboard; SetCarrierRef stores its pending flag there.
    if (team->m_carrierUnit != -99 && team->m_dismounted != 0) return true;
  } else if (m_carrierUnit != -99 && m_mountPending != 0) {
    return true;
  }
  // As carrier: a load or an unload is running.
  for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    if (const auto* carrier = static_cast<CUCapPersonnelCarrier*>(m_capabilities->FindCapability(bit))) {
      if (carrier->m_mounting != 0 || carrier->m_disembarking != 0) return true;
    }
  }
  return false;
}

// Without a units component the link is taken at its word; with one, the carrier must still be
// found. A dismount's link is read from its capability, any other unit's from the unit itself.
bool CUnit::IsRidingCarrier(qor::UnitsComponent* units) const {
  if (!IsMounted()) return false;
  if (!units) return true;
  if (const auto* team = Cap<CUCapDismount>(*m_capabilities, qor::vcap::kDismount)) {
    return units->GetUnit(team->m_carrierUnit, team->m_carrierArray, team->m_carrierSide) != nullptr;
  }
  return units->GetUnit(m_carrierUnit, m_carrierArray, m_carrierSide) != nullptr;
}

// The vehicle carrier is asked as well when the personnel carrier is empty, since a unit may have
// both.
bool CUnit::CarriesUnits() const {
  if (const auto* pc = Cap<CUCapPersonnelCarrier>(*m_capabilities, qor::vcap::kPersonnelCarrier)) {
    if (!pc->m_carried.IsEmpty()) return true;
  }
  const auto* vc = Cap<CUCapPersonnelCarrier>(*m_capabilities, qor::vcap::kVehicleCarrier);
  return vc && !vc->m_carried.IsEmpty();
}

bool CUnit::IsCarrierUnloading() const {
  if (const auto* pc = Cap<CUCapPersonnelCarrier>(*m_capabilities, qor::vcap::kPersonnelCarrier)) {
    if (pc->m_disembarking) return true;
  }
  const auto* vc = Cap<CUCapPersonnelCarrier>(*m_capabilities, qor::vcap::kVehicleCarrier);
  return vc && vc->m_disembarking;
}

// The link has two homes: a dismount keeps it in its capability, any other unit in its own fields.
// Code that reads or clears a link must choose the same way.
int CUnit::SetCarrierRef(int carrierUnit, int carrierArray, int carrierSide, bool immediate) {
  // Deployment or immediate puts the unit aboard at once with 0; in play 1 marks the mount as
  // pending, which IsMountTransition then reports.
  const int pending = qor::App().IsDeploymentPhase() || immediate ? 0 : 1;
  if (auto* team = Cap<CUCapDismount>(*m_capabilities, qor::vcap::kDismount)) {
    team->m_carrierUnit = carrierUnit;
    team->m_carrierArray = carrierArray;
    team->m_carrierSide = carrierSide;
    team->m_dismounted = pending;
  } else {
    m_carrierUnit = carrierUnit;
    m_carrierArray = carrierArray;
    m_carrierSide = carrierSide;
    m_mountPending = pending;
  }
  return 1;
}

// Resets the link held on the unit itself; a dismount's link is cleared through its capability.
void CUnit::ClearCarrierRef() {
  m_carrierUnit = m_carrierArray = m_carrierSide = -99;
  m_mountPending = 0;
}

// Drops a link whose carrier can no longer be found. True means that a link was dropped; no link,
// or a carrier that still exists, gives false.
bool CUnit::ClearMissingCarrierRef(qor::UnitsComponent* units) {
  if (!units) return false;
  if (auto* team = Cap<CUCapDismount>(*m_capabilities, qor::vcap::kDismount)) {
    if (team->m_carrierUnit == -99 ||
        units->GetUnit(team->m_carrierUnit, team->m_carrierArray, team->m_carrierSide)) {
      return false;
    }
    team->ClearCarrier();
    return true;
  }
  if (m_carrierUnit == -99 || units->GetUnit(m_carrierUnit, m_carrierArray, m_carrierSide)) return false;
  ClearCarrierRef();
  return true;
}

// Keeps stored references valid after a unit is removed from an array. When RenumberUnitRef
// returns false the link cannot be kept and is cleared. The capabilities are told in any case,
// because they hold references of their own.
void CUnit::RenumberCarrierRef(int side, int arrayIndex, int removedIndex) {
  if (m_carrierUnit != -99 &&
      !qor::RenumberUnitRef(side, arrayIndex, removedIndex, m_carrierUnit, m_carrierArray, m_carrierSide)) {
    ClearCarrierRef();
  }
  m_capabilities->RenumberUnitRefs(m_side, side, arrayIndex, removedIndex);
}

void CUnit::RenumberObstacleRefs(int obstacleSide, int removedIndex) {
  m_capabilities->RenumberObstacleRefs(obstacleSide, removedIndex);
}

// Counts down one step per call while a target is recorded. With m_shotMarkerTime at 2, the second
// call brings it to 0 and sets the target to -99, after which further calls return at once.
void CUnit::AgeShotMarker() {
  if (m_lastTargetUnit < 0 || m_lastTargetSide < 0) return;
  if (--m_shotMarkerTime <= 0) m_lastTargetUnit = m_lastTargetArray = m_lastTargetSide = -99;
}

bool CUnit::IsAlternatePiece(CQorDatabase* db) const {
  const CPiece* piece = db ? db->GetVehiclePiece(m_vehicleIndex) : nullptr;
  return piece && piece->IsEnemyPiece();
}

void CUnit::ClampToMap(CQorGameMap* map) {
  const CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  if (!emp) return;
  if (m_x > static_cast<float>(emp->m_width)) m_x = static_cast<float>(emp->m_width);
  if (m_y > static_cast<float>(emp->m_height)) m_y = static_cast<float>(emp->m_height);
}

// A radius of zero or less asks for the radius of the unit's own weapons. If that is zero too, the
// unit has nothing to suppress with and an earlier area is cleared.
void CUnit::SetSuppressArea(CQorDatabase* db, float x, float y, float radius) {
  // Written as a negated test so that a NaN coordinate is turned away as well. An earlier area
  // stays in force.
  if (!(x > 0 && y > 0)) return;
  if (radius <= 0) {
    if (!db) return;
    radius = GetWeaponsSuppressRadius(db);
    if (radius <= 0) {
      ClearSuppressArea();
      return;
    }
  }
  m_suppressRadius = radius;
  m_suppressX = x;
  m_suppressY = y;
  m_suppressAreaSet = 1;
}

void CUnit::ClearSuppressArea() {
  m_suppressAreaSet = 0;
  m_suppressRadius = m_suppressX = m_suppressY = -99.0f;
}

// Adds up the mounts' suppression radii and takes a tenth of the sum: 30 and 45 give 7.5. Without
// a vehicle the result is 0, which SetSuppressArea treats as no ability to suppress.
float CUnit::GetWeaponsSuppressRadius(CQorDatabase* db) const {
  const CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return 0.0f;
  int sum = 0;
  for (const CVehicleWeapon* mount : vehicle->GetAllWeapons(db)) {
    if (mount) sum += mount->m_suppressionRadius;
  }
  return static_cast<float>(sum) * 0.1f;
}

void CUnit::ClearMarchSpeed() {
  m_marchSpeedSet = 0;
  m_marchSpeed = -99.0f;
}

// Clears the orders directly instead of through ApplyCommand, so availability plays no part.
// Engagement limits, march speed, suppress area and radar are left alone, and the locks go only
// with clearLocks.
void CUnit::ClearStandingOrders(CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units,
                                qor::MapObstacles* obstacles, qor::HolesComponent* holes, bool clearLocks,
                                int unitIndex, int arrayIndex) {
  // Has to come before the emplacement step: once the stop order is off the node, SetEmplaced
  // finds the unit not halted, so it lifts the do-not-emplace order without starting an
  // emplacement.
  if (IsHaltedAtNode()) ResumeFromStop(unitIndex, arrayIndex, db, false);
  m_sprint = m_holdFire = m_defilade = m_engageOnContact = m_bypassObstacles = m_hideOnContact = 0;
  for (int kind : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    if (auto* carrier = Cap<CUCapPersonnelCarrier>(*m_capabilities, kind)) carrier->m_dismountOnContact = 0;
  }
  if (m_capabilities->FindCapability(qor::vcap::kEmplace)) SetEmplaced(db, unitIndex, arrayIndex, true);
  if (IsGeneratingSmoke()) SetSmoke(false, db);
  if (clearLocks) {
    m_lockedCantMoveAtSetup = m_lockedNoPlayerInput = m_lockedFireMissionsOnly = m_lockedInvisible = 0;
  }
}

// The capabilities answer with the direction to the point, or with -99 to leave the heading alone.
// The new heading bypasses the path and the sector, so a later UpdateHeading can replace it.
void CUnit::DesignateTarget(CQorDatabase* db, float x, float y) {
  const float direction = m_capabilities->DesignateTarget(db, m_vehicleIndex, x, y, m_x, m_y);
  if (direction == -99.0f) return;
  m_heading = direction;
  m_capabilities->SetHeadingAndSector(GetVehicle(db), m_heading, db, m_fieldOfFireSet ? m_sectorLeft : -99,
                                      m_fieldOfFireSet ? m_sectorRight : -99);
}

// Needs both halves of the capability, the unit's running state and the vehicle's data; if either
// is missing nothing happens.
void CUnit::SetSmoke(bool on, CQorDatabase* db) {
  auto* smoker = Cap<CUCapSmoker>(*m_capabilities, qor::vcap::kSmoker);
  const CVehicle* vehicle = GetVehicle(db);
  const auto* vcap =
      vehicle ? dynamic_cast<const CVCapSmoker*>(vehicle->FindCapability(qor::vcap::kSmoker)) : nullptr;
  if (smoker && vcap) smoker->SetSmoking(on, vcap);
}

// Switches every radar kind that both the unit and its vehicle have, although IsRadiating reads
// just the first one found.
void CUnit::SetRadiating(bool on, CQorDatabase* db) {
  const CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return;
  for (int kind : kRadarKinds) {
    auto* radar = Cap<CUCapRadar>(*m_capabilities, kind);
    const auto* vcap = dynamic_cast<const CVCapRadar*>(vehicle->FindCapability(kind));
    if (radar && vcap) radar->SetRadiating(on, vcap);
  }
}

// Produces lines for side 0 alone. Each radar adds a pair, its name with a dash and then its
// status; one with an empty status adds neither, so the pairs stay together. kRadarDetector is
// listed here but is not in kRadarKinds, so SetRadiating does not switch it.
void CUnit::ListRadarStatus(std::vector<std::string>* lines, CQorDatabase* db) const {
  const CVehicle* vehicle = GetVehicle(db);
  if (!lines || !vehicle || m_side != 0) return;
  for (int kind : {qor::vcap::kRadar, qor::vcap::kDismountRadar, qor::vcap::kWaterRadar,
                   qor::vcap::kCounterfireRadar, qor::vcap::kAirRadar, qor::vcap::kRadarDetector}) {
    const auto* radar = Cap<CUCapRadar>(*m_capabilities, kind);
    const auto* vcap = dynamic_cast<const CVCapRadar*>(vehicle->FindCapability(kind));
    if (!radar || !vcap) continue;
    const std::string text = radar->GetStatusText(vcap, this);
    if (text.empty()) continue;
    lines->push_back(radar->GetName() + "-");
    lines->push_back(text);
  }
}

bool CUnit::HasSmokeLeft() const {
  const auto* smoker = Cap<CUCapSmoker>(*m_capabilities, qor::vcap::kSmoker);
  return !IsUnavailable(0) && smoker && smoker->m_smokeRemaining != 0;
}

// One radar that can be switched is enough. A radar that is always on does not count, so a unit
// with nothing else is not offered the toggle.
bool CUnit::CanRadiate(CQorDatabase* db) const {
  const CVehicle* vehicle = GetVehicle(db);
  if (IsMounted() || m_destroyed || !vehicle) return false;
  for (int kind : kRadarKinds) {
    const auto* vradar = dynamic_cast<const CVCapRadar*>(vehicle->FindCapability(kind));
    if (m_capabilities->FindCapability(kind) && vradar && !vradar->m_isAlwaysOn) return true;
  }
  return false;
}

bool CUnit::IsDoNotEmplace() const {
  const auto* e = Cap<CUCapEmplace>(*m_capabilities, qor::vcap::kEmplace);
  return e && e->m_doNotEmplace;
}

// The clear argument refers to the do-not-emplace order, not to the emplacement. False sets the
// order and takes an emplaced unit out; true lifts it and emplaces the unit if it is halted.
void CUnit::SetEmplaced(CQorDatabase* db, int unitIndex, int arrayIndex, bool clear) {
  auto* e = Cap<CUCapEmplace>(*m_capabilities, qor::vcap::kEmplace);
  const CVehicle* vehicle = GetVehicle(db);
  const auto* vcap =
      vehicle ? dynamic_cast<const CVCapEmplace*>(vehicle->FindCapability(qor::vcap::kEmplace)) : nullptr;
  if (!e || !vcap) return;
  // In the deployment phase the change is immediate; in play it takes the
  // emplacement's time.
  const bool deployment = qor::App().IsDeploymentPhase();
  if (!clear) {
    e->m_doNotEmplace = 1;
    // A unit that is not emplaced has nothing to take down, so setting the order is enough.
    if (!e->m_isEmplaced) return;
    if (deployment) {
      e->SetEmplacedNow(false);
    } else {
      e->StartTransition(vcap, false, unitIndex, arrayIndex, m_side);
    }
    return;
  }
  e->m_doNotEmplace = 0;
  // The order has been lifted by now even if this returns: a moving unit merely loses the flag,
  // and one already emplaced needs no second transition.
  if (!IsHaltedAtNode() || e->m_isEmplaced) return;
  if (deployment) {
    e->SetEmplacedNow(true);
  } else {
    e->StartTransition(vcap, true, unitIndex, arrayIndex, m_side);
  }
}

bool CUnit::IsDeployingMines() const {
  const auto* layer = Cap<CUCapMineLayer>(*m_capabilities, qor::vcap::kMineLayer);
  return layer && layer->m_isDeploying;
}

// The unit must be available, halted and, if it can emplace at all, emplaced. DeployMinesAt
// repeats these tests but not the locks, so a caller that wants locks respected must ask here
// first.
bool CUnit::CanDeployMines(bool honourLocks) const {
  if (IsUnavailable(0) || !IsHaltedAtNode() || !CheckEmplaced(false)) return false;
  if (honourLocks && (m_lockedNoPlayerInput || m_lockedFireMissionsOnly || m_lockedInvisible)) return false;
  const auto* layer = Cap<CUCapMineLayer>(*m_capabilities, qor::vcap::kMineLayer);
  return layer && layer->m_minefieldsRemaining > 0;
}

bool CUnit::DeployMinesAt(float x, float y, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                          CQorDatabase* db, int unitIndex, int arrayIndex) {
  auto* layer = Cap<CUCapMineLayer>(*m_capabilities, qor::vcap::kMineLayer);
  if (!db || !layer || IsUnavailable(0) || !IsHaltedAtNode() || !CheckEmplaced(false)) return false;
  if (layer->m_minefieldsRemaining <= 0) return false;
  // Naming the same point again while mines are being laid there is refused, so the running job is
  // not started over. A different point goes through to StartDeploy.
  if (layer->m_isDeploying && layer->m_targetX == x && layer->m_targetY == y) return false;
  return layer->StartDeploy(db, this, unitIndex, arrayIndex, 1, x, y) != 0;
}

// Stops the laying and hands back the layer, or null when the unit has none, so the caller must
// test the result.
CUCapMineLayer* CUnit::ResetMineLayer() {
  auto* layer = Cap<CUCapMineLayer>(*m_capabilities, qor::vcap::kMineLayer);
  if (layer) layer->StopDeploy();
  return layer;
}

bool CUnit::CanUploadAmmo() const {
  if (IsUnavailable(0) || !IsHaltedAtNode()) return false;
  const auto* e = Cap<CUCapEmplace>(*m_capabilities, qor::vcap::kEmplace);
  // A unit that can emplace must be emplaced first, except under m_lockedFireMissionsOnly, which
  // waives that condition.
  if (e && !e->m_isEmplaced && !m_lockedFireMissionsOnly) return false;
  if (m_lockedNoPlayerInput || m_lockedInvisible) return false;
  // If this capability is present its answer is final: when it is empty the other carrier is not
  // asked.
  if (const auto* df = Cap<CUCapDFAmmoCarrier>(*m_capabilities, qor::vcap::kDFAmmoCarrier)) {
    return df->HasAmmunition();
  }
  const auto* ifc = Cap<CUCapDFAmmoCarrier>(*m_capabilities, qor::vcap::kIFAmmoCarrier);
  return ifc && ifc->HasAmmunition();
}

// More than a question: the call goes on to CanTakeAmmunitionFrom, which performs the resupply. Do
// not use it merely to find out whether a transfer would be possible.
bool CUnit::CanTransferAmmo(CUnit* receiver, CQorDatabase* db) {
  // A carrier passing rounds to itself would count a transfer that moved
  // nothing.
  if (!receiver || receiver == this) return false;
  CUnitCapability* carrier = m_capabilities->FindCapability(qor::vcap::kDFAmmoCarrier);
  if (!carrier) carrier = m_capabilities->FindCapability(qor::vcap::kIFAmmoCarrier);
  return carrier && receiver->CanTakeAmmunitionFrom(carrier, db);
}

// Resupplies this unit from the supplier and returns true if the weapons or the capabilities took
// something.
bool CUnit::CanTakeAmmunitionFrom(CUnitCapability* supplier, CQorDatabase* db) {
  CVehicle* vehicle = GetVehicle(db);
  if (!supplier || !m_weapons || !vehicle || !vehicle->m_weapons) return false;
  // Both take their share: the hull's weapons first, then the turret's
  // weapons, guns and carriers behind the capabilities.
  const bool weapons = m_weapons->ResupplyFrom(supplier, vehicle->m_weapons.get(), 1);
  // Both results are stored before they are combined; calling this inside the or-expression would
  // skip the capabilities whenever the weapons had taken something.
  const bool capabilities = m_capabilities->ResupplyFrom(supplier, vehicle, db);
  return weapons || capabilities;
}

namespace {

// The capability may sit under either of two bits, and the non-moving kind is preferred. Both must
// hold a CUCapIndirectFire, as the cast is unchecked.
CUCapIndirectFire* IndirectFire(const CUnitCapArray& caps) {
  if (auto* fire = Cap<CUCapIndirectFire>(caps, qor::vcap::kIndirectFire)) return fire;
  return Cap<CUCapIndirectFire>(caps, qor::vcap::kMovingIndirectFire);
}

}  // namespace

// The capability must be idle and any emplacement finished. Being halted is not demanded here but
// passed to CanFireNow, which makes that decision.
bool CUnit::IsReadyToFire(CQorDatabase* db) const {
  CUCapIndirectFire* fire = IndirectFire(*m_capabilities);
  return fire && fire->IsIdle() && CheckEmplaced(false) && fire->CanFireNow(IsHaltedAtNode(), GetVehicle(db));
}

// Both outputs become -99 first, so they are defined even on a false return. An index without a
// mission relies on GetAt giving null.
bool CUnit::GetPlannedMissionPoint(int index, float* x, float* y) const {
  *x = *y = -99.0f;
  const CUCapIndirectFire* fire = IndirectFire(*m_capabilities);
  const CFireMission* mission = fire && fire->m_missions ? fire->m_missions->GetAt(index) : nullptr;
  if (!mission) return false;
  *x = mission->m_targetX;
  *y = mission->m_targetY;
  return true;
}

// Either capability is enough. A breacher is judged by its obstacle types alone, while an engineer
// also needs breaches left. Any shared bit counts: types 0x5 match a mask of 0x4.
bool CUnit::CanBreachKind(CQorDatabase* db, int kindMask) const {
  const CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return false;
  if (m_capabilities->FindCapability(qor::vcap::kBreacher)) {
    const auto* v = dynamic_cast<const CVCapBreacher*>(vehicle->FindCapability(qor::vcap::kBreacher));
    if (v && (v->m_obstacleTypes & kindMask)) return true;
  }
  const auto* engineer = Cap<CUCapEngineer>(*m_capabilities, qor::vcap::kEngineer);
  const auto* v = dynamic_cast<const CVCapEngineer*>(vehicle->FindCapability(qor::vcap::kEngineer));
  return engineer && engineer->m_breachesRemaining > 0 && v && (v->m_obstacleTypes & kindMask);
}

// Without a breacher the result is -99, which has many bits set, so it must be compared before it
// is used as a mask.
int CUnit::GetVehicleCapParameter(CQorDatabase* db) const {
  const CVehicle* vehicle = GetVehicle(db);
  const auto* v =
      vehicle ? dynamic_cast<const CVCapBreacher*>(vehicle->FindCapability(qor::vcap::kBreacher)) : nullptr;
  return v ? v->m_obstacleTypes : -99;
}

// Merges the kinds of both carriers into one mask; zero means that the vehicle can carry nothing.
int CUnit::GetCargoKinds(CQorDatabase* db) const {
  const CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return 0;
  int kinds = 0;
  for (int kind : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    const auto* carrier = dynamic_cast<const CVCapPersonnelCarrier*>(vehicle->FindCapability(kind));
    if (carrier) kinds |= carrier->GetCarryKinds();
  }
  return kinds;
}

bool CUnit::GetVehicleCarrierOption(CQorDatabase* db) const {
  const CVehicle* vehicle = GetVehicle(db);
  const auto* vc =
      vehicle ? dynamic_cast<const CVCapVehicleCarrier*>(vehicle->FindCapability(qor::vcap::kVehicleCarrier))
              : nullptr;
  return vc && vc->m_mountMoving;
}

float CUnit::GetArea(qor::UnitsComponent* units, CQorDatabase* db) const {
  const CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return 0.0f;
  // Not read again, so it matters through its lifetime: as a named object it exists until the
  // load's area has been added, where an unnamed temporary would end on this line.
  const qor::CarriedUnitWalk walk(this);
  return vehicle->m_width * vehicle->m_length + m_capabilities->GetLoadArea(0, units, db);
}

// The vehicle's own weight plus that of its load. A unit without a vehicle counts as 0, load
// included.
int CUnit::GetWeight(qor::UnitsComponent* units, CQorDatabase* db) const {
  const CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return 0;
  // Has to stay alive until the load has been weighed, as in GetArea.
  const qor::CarriedUnitWalk walk(this);
  return vehicle->m_weight + m_capabilities->GetLoadWeight(units, db);
}

// Works on the vehicle the caller passes in and does not look up the unit's own, so the two must
// belong together. A missing vehicle or database gives 0.
float CUnit::GetTargetVolume(CVehicle* vehicle, CQorDatabase* db, qor::UnitsComponent* units) const {
  if (!db || !vehicle) return 0.0f;
  return vehicle->GetVolume() + m_capabilities->GetVolumeAddition(vehicle, db, units);
}
