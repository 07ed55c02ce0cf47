// Mounting and dismounting: whether a carrier may load or unload and a
// unit may board, the load and unload themselves, and where a dismounted
// unit stands around its carrier.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// The unload spreads passengers over this angle, a shade short of a turn.
constexpr float kUnloadTurn = 6.2813849f;
constexpr int kCarrierSkill = 4;

// Both carrier bits lead to the same class, and the cast is unchecked, so pass only
// kPersonnelCarrier or kVehicleCarrier. A capability the unit lacks comes back as null.
CUCapPersonnelCarrier* CarrierCap(const CUnitCapArray& caps, int bit) {
  return static_cast<CUCapPersonnelCarrier*>(caps.FindCapability(bit));
}

bool IsDeployment() { return qor::App().IsDeploymentPhase(); }

// Better training shortens the time, rounded to the nearest second: 30 seconds at 1.25 become 24,
// at 0.8 they become 38. A factor of zero or less leaves the time as it is and avoids the
// division.
int ScaledTime(int seconds, float training) {
  return training > 0.0f ? static_cast<int>(static_cast<float>(seconds) / training + 0.5f) : seconds;
}

// Null when there is no vehicle, no such capability, or one of another class, so callers test one
// pointer.
const CVCapVehicleCarrier* VehicleCarrierOf(const CVehicle* vehicle) {
  return vehicle
             ? dynamic_cast<const CVCapVehicleCarrier*>(vehicle->FindCapability(qor::vcap::kVehicleCarrier))
             : nullptr;
}

}  // namespace

// Asks the personnel and the vehicle capability separately. With both present, either may accept,
// but under strict the personnel answer alone counts. With just one present, strict changes
// nothing, and with neither the answer is false.
bool CUnit::CarrierAccepts(bool onlyIfEmpty, int* bits, qor::UnitsComponent* units, CQorDatabase* db,
                           bool strict) const {
  CUCapPersonnelCarrier* pc = CarrierCap(*m_capabilities, qor::vcap::kPersonnelCarrier);
  CUCapPersonnelCarrier* vc = CarrierCap(*m_capabilities, qor::vcap::kVehicleCarrier);
  bool pcYes = false;
  if (pc) pcYes = pc->HasRoom(units, db, pc->FindVehicleCap(db, m_vehicleIndex), onlyIfEmpty, bits);
  if (!vc) return pcYes;
  const bool vcYes = vc->HasRoom(units, db, vc->FindVehicleCap(db, m_vehicleIndex), onlyIfEmpty, bits);
  if (!pc) return vcYes;
  return pcYes || (vcYes && !strict);
}

// Deployment skips the tests for halting, being mounted, being busy and being aloft; the locks and
// the final test of cargo or room still apply. For an unload, ignoreBusy also skips the search for
// a place to dismount.
bool CUnit::CanLoadOrUnload(CQorDatabase* db, bool loading, bool ignoreBusy, qor::UnitsComponent* units,
                            CQorGameMap* map, bool checkLocks, bool onlyIfEmpty, int* bits) const {
  if (!db) return false;
  if (checkLocks && (m_lockedNoPlayerInput || m_lockedFireMissionsOnly || m_lockedInvisible)) return false;
  if (!IsDeployment()) {
    if (!IsHaltedAtNode()) {
      // A carrier on the move passes only if its vehicle allows this direction, as mounting and
      // dismounting on the move are separate permissions.
      const CVCapVehicleCarrier* vc = VehicleCarrierOf(GetVehicle(db));
      if (!vc || !(loading ? vc->m_mountMoving : vc->m_dismountMoving)) return false;
    }
    if (IsMounted()) return false;
    if (!ignoreBusy) {
      const CUCapPersonnelCarrier* pc = CarrierCap(*m_capabilities, qor::vcap::kPersonnelCarrier);
      const CUCapPersonnelCarrier* vc = CarrierCap(*m_capabilities, qor::vcap::kVehicleCarrier);
      // An open carrier is busy even when nobody is boarding, because m_open stays set while the
      // door is still closing.
      if (IsMountTransition() || (pc && pc->m_open) || (vc && vc->m_open)) return false;
    }
    if (IsAircraftAloft()) return false;
  }
  if (!loading) {
    return CarriesUnits() && units && map && (ignoreBusy || CarrierCanDismountAt(units, db, map));
  }
  return CarrierAccepts(onlyIfEmpty, bits, units, db, false);
}

// The boarding unit's side of the check, while CarrierAccepts looks at the carrier. A limit of
// zero or less switches that limit off, and a weight or area equal to its limit still passes.
bool CUnit::CanBoard(CQorDatabase* db, qor::UnitsComponent* units, int carrierKindBits, int weightLimit,
                     float areaLimit, bool allowTransition, bool checkLocks) const {
  if (!m_capabilities) return false;
  if (checkLocks && (m_lockedNoPlayerInput || m_lockedFireMissionsOnly || m_lockedInvisible)) return false;
  if (weightLimit > 0 && weightLimit < GetWeight(units, db)) return false;
  if (areaLimit > 0.0f && areaLimit < GetArea(units, db)) return false;
  if (!IsDeployment() && !IsHaltedAtNode()) return false;
  if (!m_capabilities->AllowsCarrying(carrierKindBits)) return false;
  if (!allowTransition && IsMountTransition()) return false;
  return !IsMounted();
}

// Loading takes two calls outside deployment. The first names the cargo, stores it as pending and
// starts the countdowns; the second, with finishPending, moves the pending unit into m_carried.
// During deployment one call does it at once. False means that nothing on the carrier was changed.
bool CUnit::LoadCargo(int cargoIndex, int cargoArray, int cargoSide, int carrierIndex, int carrierArray,
                      qor::UnitsComponent* units, CQorDatabase* db, bool finishPending) {
  if (!units) return false;
  CUCapPersonnelCarrier* carrier = CarrierCap(*m_capabilities, qor::vcap::kPersonnelCarrier);
  CVCapPersonnelCarrier* vcap = carrier ? carrier->FindVehicleCap(db, m_vehicleIndex) : nullptr;
  const float training = qor::UnitTrainingFactor(carrierIndex, carrierArray, m_side, kCarrierSkill);
  // Completing a load names no cargo: the carrier remembers it.
  CUnit* cargo = finishPending ? nullptr : units->GetUnit(cargoIndex, cargoArray, cargoSide);
  if (finishPending && carrier && carrier->m_mountingUnit != -99) {
    cargo = units->GetUnit(carrier->m_mountingUnit, carrier->m_mountingUnitArray, carrier->m_mountingSide);
  }
  // The personnel capability is tried first and takes only units with the dismount bit. Other
  // cargo, or cargo it cannot take, falls through to the vehicle capability, whose own pending
  // unit is then read, since the two keep separate records.
  if (!carrier || !cargo || !(cargo->GetCapabilityBits() & qor::vcap::kDismount) ||
      !carrier->CanTake(vcap, cargo, units, db)) {
    carrier = CarrierCap(*m_capabilities, qor::vcap::kVehicleCarrier);
    vcap = carrier ? carrier->FindVehicleCap(db, m_vehicleIndex) : nullptr;
    if (finishPending && carrier && carrier->m_mountingUnit != -99) {
      cargo = units->GetUnit(carrier->m_mountingUnit, carrier->m_mountingUnitArray, carrier->m_mountingSide);
    }
  }
  if (!carrier || !vcap || !cargo) return false;
  // Room is tested on the finishing call too, before the pending record is touched.
  if (!carrier->HasRoom(units, db, vcap, false, nullptr)) return false;

  if (IsDeployment()) {
    // With no countdown in deployment, timers, flags and the pending unit are cleared together, so
    // that no half-finished load is left to complete later. The value -99 marks that no unit is
    // pending.
    carrier->m_carried.Add(std::make_unique<CCarriedUnit>(cargoIndex, cargoArray, cargoSide));
    carrier->m_mounting = carrier->m_open = 0;
    carrier->m_mountTimer = carrier->m_doorTimer = 0;
    carrier->m_mountingUnit = carrier->m_mountingUnitArray = carrier->m_mountingSide = -99;
    return true;
  }
  if (!finishPending) {
    // A carrier already open skips the door; one already loading keeps its
    // countdown.
    if (!carrier->m_mounting) carrier->m_mountTimer = ScaledTime(vcap->m_timeToMount, training);
    if (!carrier->m_open) carrier->m_doorTimer = vcap->m_timeToOpen;
    carrier->m_mountingUnit = cargoIndex;
    carrier->m_mountingUnitArray = cargoArray;
    carrier->m_mountingSide = cargoSide;
    // Open is set as soon as the door starts to move, not when it is fully open; m_doorTimer tells
    // how far it has come.
    carrier->m_mounting = carrier->m_open = 1;
    carrier->m_disembarking = 0;
    return true;
  }
  // The pending numbers are used here, not the arguments, so this must come before they are reset
  // to -99 below.
  carrier->m_carried.Add(std::make_unique<CCarriedUnit>(carrier->m_mountingUnit, carrier->m_mountingUnitArray,
                                                        carrier->m_mountingSide));
  // The carrier closes behind the new passenger; the door countdown runs
  // while `open` stays set, so the closing is seen through to the end.
  carrier->m_mounting = 0;
  carrier->m_open = 1;
  carrier->m_disembarking = 0;
  carrier->m_mountTimer = 0;
  carrier->m_doorTimer = vcap->m_timeToClose;
  carrier->m_mountingUnit = carrier->m_mountingUnitArray = carrier->m_mountingSide = -99;
  return true;
}

// Has three ways to work: deployment hands over everyone at once, releaseOne lets one passenger
// out, and otherwise just the door and dismount countdowns start, with nobody leaving yet. Both
// carrier capabilities are handled in turn, so with releaseOne each that has passengers gives up
// one. The result is 1 even when nobody was aboard.
int CUnit::UnloadCargo(CQorDatabase* db, qor::ObArray<CCarriedUnit>* released, int carrierIndex,
                       int carrierArray, bool releaseOne) {
  const float training = qor::UnitTrainingFactor(carrierIndex, carrierArray, m_side, kCarrierSkill);
  for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    CUCapPersonnelCarrier* carrier = CarrierCap(*m_capabilities, bit);
    const CVCapPersonnelCarrier* vcap = carrier ? carrier->FindVehicleCap(db, m_vehicleIndex) : nullptr;
    if (!vcap || carrier->m_carried.IsEmpty()) continue;
    const int count = carrier->m_carried.GetSize();
    // At least eight places are spread around the carrier: 3 passengers stand about 0.785 radians
    // (45 degrees) apart, 12 about 0.523 (30 degrees).
    const float step = kUnloadTurn / static_cast<float>(std::max(count, 8));
    if (IsDeployment()) {
      // Without a list to take them the passengers stay aboard.
      if (!released) continue;
      carrier->m_placementStep = step;
      // Starts one step back because PlaceDismounted adds a step before its first try, which puts
      // the first passenger at angle 0, straight along +y.
      carrier->m_placementAngle = -step;
      for (int i = 0; i < count; ++i)
        released->Add(std::make_unique<CCarriedUnit>(*carrier->m_carried.GetAt(i)));
      carrier->m_carried.RemoveAll();
      carrier->m_mounting = carrier->m_disembarking = carrier->m_open = 0;
      carrier->m_mountTimer = carrier->m_doorTimer = 0;
      carrier->m_mountingUnit = carrier->m_mountingUnitArray = carrier->m_mountingSide = -99;
    } else if (releaseOne) {
      // The last to board is the first out, and the others keep their positions in the list.
      std::unique_ptr<CCarriedUnit> last = carrier->m_carried.Detach(count - 1);
      if (released) released->Add(std::move(last));
      carrier->m_disembarking = 1;
      carrier->m_mounting = 0;
      carrier->m_mountTimer = 0;
      // The count was taken before the detach, so 1 means that the carrier is now empty.
      if (count == 1) {
        // The last one out: the carrier closes.
        carrier->m_disembarking = 0;
        carrier->m_dismountTimer = 0;
        carrier->m_doorTimer = vcap->m_timeToClose;
      } else {
        carrier->m_open = 1;
        carrier->m_dismountTimer = ScaledTime(vcap->m_timeToDismount, training);
        carrier->m_doorTimer = 0;
      }
      carrier->m_mountingUnit = carrier->m_mountingUnitArray = carrier->m_mountingSide = -99;
    } else {
      // Repeating the order does not restart a dismount countdown already running, nor open a door
      // that is already open.
      if (!carrier->m_disembarking) carrier->m_dismountTimer = ScaledTime(vcap->m_timeToDismount, training);
      if (!carrier->m_open) carrier->m_doorTimer = vcap->m_timeToOpen;
      carrier->m_mounting = 0;
      carrier->m_disembarking = carrier->m_open = 1;
      carrier->m_placementStep = step;
      carrier->m_placementAngle = -step;
    }
  }
  return 1;
}

// Called on the passenger. It tries points on a circle around the carrier, starting one step past
// the angle stored there, until its vehicle can stand on one. The angle used is stored back, so
// that the next passenger begins beside this one.
bool CUnit::PlaceDismounted(CUnit* carrier, CQorDatabase* db, CQorGameMap* map, int unitIndex,
                            int arrayIndex) {
  if (!carrier) return false;
  CUCapPersonnelCarrier* cap = CarrierCap(*carrier->m_capabilities, qor::vcap::kPersonnelCarrier);
  if (!cap) cap = CarrierCap(*carrier->m_capabilities, qor::vcap::kVehicleCarrier);
  if (!cap) return false;
  const qor::AppState& state = qor::App().State();
  const float radius = (GetCapabilityBits() & qor::vcap::kDismount) ? state.personnelDismountRadius
                                                                    : state.vehicleDismountRadius;
  // A step of zero means no unload has set one; a third of a turn is used instead, which also
  // keeps the division below from dividing by zero.
  const float step = cap->m_placementStep == 0.0f ? 2.0943952f : cap->m_placementStep;
  auto reduce = [](float a) { return qor::WrapAngle(a, {-qor::kNoEnd, kTwoPi, kTwoPi}); };
  float angle = reduce(cap->m_placementAngle + step);
  // The number of further tries, about one full round. As the unload angle is a shade short of a
  // turn, eight places give about 8.002, which truncates to 8; rounding errors cannot make it 7.
  int n = static_cast<int>(kTwoPi / step);
  float width = 1e9f;
  float height = 1e9f;
  const bool extent = map && map->GetMapExtent(&width, &height) && map->GetElevationMap();
  auto pointAt = [&](float a, float* x, float* y) {
    *x = carrier->m_x + radius * std::sin(a);
    *y = carrier->m_y + radius * std::cos(a);
    if (extent) {
      *x = std::clamp(*x, 0.0f, width);
      *y = std::clamp(*y, 0.0f, height);
    }
  };
  const CVCapVehicleCarrier* vc = VehicleCarrierOf(carrier->GetVehicle(db));
  // A carrier that lets its cargo off on the move drops it where it is.
  const bool driving = vc && vc->m_dismountMoving && !carrier->IsHaltedAtNode() && !IsDeployment();
  float x = carrier->m_x;
  float y = carrier->m_y;
  if (!driving) pointAt(angle, &x, &y);
  if (extent) {
    x = std::clamp(x, 0.0f, width);
    y = std::clamp(y, 0.0f, height);
  }
  const CVehicle* vehicle = GetVehicle(db);
  // Deployment, or a unit without a vehicle, takes the first point without testing the ground.
  bool open = !vehicle || IsDeployment() || vehicle->IsPositionOpen(x, y, map);
  if (!open) {
    // While driving, the point just tested was the carrier's own position and not one on the
    // circle. Going back a step and allowing one more try makes the loop include the first angle.
    if (driving) {
      angle -= step;
      ++n;
    }
    for (int i = 0; i < n && !open; ++i) {
      angle = reduce(angle + step);
      pointAt(angle, &x, &y);
      open = vehicle->IsPositionOpen(x, y, map);
    }
  }
  // No open point was found. A halted carrier keeps its passenger, since this returns before the
  // carrier links are cleared, and the next attempt starts a step further round. A driving one
  // lets the unit off at the last point tried.
  if (!open) {
    cap->m_placementAngle += step;
    if (!driving) return false;
  }
  if (auto* team = static_cast<CUCapDismount*>(m_capabilities->FindCapability(qor::vcap::kDismount))) {
    team->ClearCarrier();
  }
  ClearCarrierRef();
  SetPosition(x, y, unitIndex, arrayIndex, db, map, false, false);
  // Stores the angle really used, including the steps skipped over blocked ground.
  cap->m_placementAngle = reduce(angle);
  return true;
}

// Gives the index of the unit whose loading is still pending, not of one already aboard. The
// personnel capability is asked first; -99 means that none is pending.
int CUnit::GetUnitToRelease(qor::UnitsComponent* units) const {
  for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    const CUCapPersonnelCarrier* carrier = CarrierCap(*m_capabilities, bit);
    if (carrier && carrier->m_mounting && carrier->m_mountingUnit != -99) return carrier->m_mountingUnit;
  }
  return -99;
}
