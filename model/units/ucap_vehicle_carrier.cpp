// The vehicle carrier: limits by number, weight and area, and what its cargo
// adds to it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/weapon_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/units/combat_hits.h"
#include "model/units/combat_support.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// The carriers whose cargo is being walked now, outermost first. Cargo
// lists come from files: one may name its own carrier, or carriers may name
// each other, and a walk must still end.
std::vector<const CUnitCapability*>& OnWalk() {
  // One list shared by all carriers and kept without a lock, so walks must not run on two threads
  // at once.
  static std::vector<const CUnitCapability*> carriers;
  return carriers;
}

// Puts a carrier on the walk for the length of a scope, so that early returns take it off again
// too. Guards must end in the reverse order of their making, which local variables do by
// themselves. A copy would take off an entry twice, hence no copying.
class WalkGuard {
 public:
  explicit WalkGuard(const CUnitCapability* carrier) { OnWalk().push_back(carrier); }
  ~WalkGuard() { OnWalk().pop_back(); }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;
};

}  // namespace

// Turns the stored references into units, leaving out empty entries, units that can't be found,
// repeats and carriers that would close a circle. The result is a separate list in the order of
// m_carried, but its entry pointers still point to the objects held there and last only as long as
// those do.
std::vector<CUCapVehicleCarrier::Cargo> CUCapVehicleCarrier::CargoEntries(qor::UnitsComponent* units) const {
  std::vector<Cargo> cargo;
  if (!units) return cargo;
  // True only if the caller holds a WalkGuard for this carrier. If A carries B and B's list names
  // A, then A's walk reaches B, and B's walk finds A already on the list and skips it. Outside a
  // walk only the carrier itself is filtered.
  const bool walking = std::find(OnWalk().begin(), OnWalk().end(), this) != OnWalk().end();
  for (const auto& entry : m_carried) {
    CUnit* u = entry ? units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, entry->m_side) : nullptr;
    // A unit named twice is taken once, so its weight, area and hits are not doubled.
    if (!u || std::any_of(cargo.begin(), cargo.end(), [u](const Cargo& c) { return c.unit == u; })) continue;
    const CUnitCapability* carrier = u->m_capabilities->FindCapability(qor::vcap::kVehicleCarrier);
    if (carrier == this ||
        (walking && carrier && std::find(OnWalk().begin(), OnWalk().end(), carrier) != OnWalk().end())) {
      continue;
    }
    cargo.push_back({entry.get(), u});
  }
  return cargo;
}

// Makes no guard of its own: callers that go on into the cargo's own loads must hold one first.
std::vector<CUnit*> CUCapVehicleCarrier::CargoUnits(qor::UnitsComponent* units) const {
  std::vector<CUnit*> cargo;
  for (const Cargo& c : CargoEntries(units)) cargo.push_back(c.unit);
  return cargo;
}

bool CUCapVehicleCarrier::OnIndirectFireHit(const qor::AreaHit& hit) {
  CUnit* carrier = hit.unit;
  CVehicle* vehicle = carrier && hit.db ? carrier->GetVehicle(hit.db) : nullptr;
  const auto* vcap =
      vehicle ? dynamic_cast<const CVCapVehicleCarrier*>(vehicle->FindCapability(qor::vcap::kVehicleCarrier))
              : nullptr;
  // Cargo that is not unprotected takes nothing from the hit, and the answer is still true.
  if (!vcap || !(vcap->m_carrierFlags & CVCapVehicleCarrier::kUnprotected)) return true;
  WalkGuard guard(this);
  const CTimeSpan now(hit.elapsedSeconds);
  // The loop runs over its own list, so DropWreck may shorten m_carried on the way.
  for (const Cargo& c : CargoEntries(hit.units)) {
    CUnit* cargo = c.unit;
    const int index = c.entry->m_unitIndex;
    const int array = c.entry->m_unitArrayIndex;
    // A direct impact goes before a burst: when both are given, only the impact is rolled.
    if (hit.impact) {
      cargo->RollImpactKill(index, array, hit.impact, hit.db, hit.map, hit.obstacles, hit.holes, hit.units,
                            now, hit.structureModifier);
    } else if (hit.burstWeapon) {
      // Aboard, the cargo counts as unavailable: it takes the burst as cargo.
      cargo->ApplyBurstImpact(carrier->m_x, carrier->m_y, index, array, hit.burstWeapon, now, hit.map, hit.db,
                              hit.units, hit.obstacles, hit.holes, true);
    }
    // Has to come last for this cargo, since DropWreck removes the entry that c points to.
    if (cargo->m_destroyed) DropWreck(c, *carrier);
  }
  return true;
}

// Takes a destroyed unit off the carrier and leaves it where the carrier stands. c.entry must not
// be used after this call, because the reference it points to has been removed from the list.
void CUCapVehicleCarrier::DropWreck(const Cargo& c, const CUnit& carrier) {
  c.unit->ClearCarrierRef();
  c.unit->InitCarriedUnits();
  c.unit->m_x = carrier.m_x;
  c.unit->m_y = carrier.m_y;
  // Runs from the end so that a removal does not shift the entries still to be compared.
  for (int i = m_carried.GetSize() - 1; i >= 0; --i) {
    if (m_carried.GetAt(i) == c.entry) m_carried.RemoveAt(i);
  }
}

bool CUCapVehicleCarrier::OnHit(const qor::DirectHit& hit) {
  const auto* vcap = hit.targetVehicle ? dynamic_cast<const CVCapVehicleCarrier*>(
                                             hit.targetVehicle->FindCapability(qor::vcap::kVehicleCarrier))
                                       : nullptr;
  // Either flag lets a direct hit through to the cargo, while OnIndirectFireHit asks for
  // kUnprotected alone.
  const int reach = CVCapVehicleCarrier::kUnprotected | CVCapVehicleCarrier::kExternalContainer;
  if (!vcap || !(vcap->m_carrierFlags & reach) || !hit.target || !hit.db) return false;
  WalkGuard guard(this);
  for (const Cargo& c : CargoEntries(hit.units)) {
    CVehicle* cargoVehicle = c.unit->GetVehicle(hit.db);
    const CKillPercentageArray* table = cargoVehicle ? cargoVehicle->m_killPercentages.get() : nullptr;
    // With no table the chance is 0: this cargo can't be killed directly, but what it carries is
    // still tried below.
    const int kill = table ? table->GetKillPercentage(hit.weaponIndex, hit.aspect) : 0;
    // A roll equal to the chance kills: at 30, a roll of 30 destroys and 31 does not. No roll is
    // made for a chance of 0.
    if (kill > 0 && qor::CombatRoll() <= kill) {
      c.unit->Destroy(c.entry->m_unitIndex, c.entry->m_unitArrayIndex, hit.units, hit.db, hit.map,
                      hit.obstacles, hit.holes);
      const CWeaponArray* weapons = hit.db->GetWeaponList();
      if (weapons) {
        qor::PostSpotReport(qor::MakeKillReport(
            hit.shooter, hit.shooterVehicle, hit.shooterUnit, hit.shooterArray, c.unit, cargoVehicle,
            weapons->GetAt(hit.weaponIndex), qor::App().GetElapsedGameTime()));
      }
      // The report and Destroy are done with the cargo's references by now; this call clears them
      // and moves the wreck.
      DropWreck(c, *hit.target);
      // One hit destroys at most one unit aboard, so the cargo after it in the list is not tried.
      return true;
    }
    // The cargo becomes the target in a copy, so that a carrier aboard looks through its own load
    // and drops a wreck at its own position. Shooter, weapon and aspect stay the same.
    qor::DirectHit passed = hit;
    passed.target = c.unit;
    passed.targetVehicle = cargoVehicle;
    if (c.unit->m_capabilities->OnHit(passed)) return true;
  }
  return false;
}

void CUCapVehicleCarrier::FireStep(qor::CarriedFireStep& step) {
  CUnit* carrier = step.unit;
  CVehicle* vehicle = carrier && step.db ? carrier->GetVehicle(step.db) : nullptr;
  const auto* vcap =
      vehicle ? dynamic_cast<const CVCapVehicleCarrier*>(vehicle->FindCapability(qor::vcap::kVehicleCarrier))
              : nullptr;
  if (!vcap || !vcap->m_carriedUnitsCanFire) return;
  // Both edges stay -99 unless the vehicle sets both limits; one limit alone gives no sector.
  int left = -99;
  int right = -99;
  if (vcap->m_canFireLeftLimit != -99 && vcap->m_canFireRightLimit != -99) {
    // Adding 0.5 and taking the floor rounds to the nearest mil for negative headings too: -10.7
    // gives -11, where a plain cast of -10.2 would give -10.
    const int facing = static_cast<int>(std::floor(carrier->m_heading * qor::kMilsPerRadian + 0.5f));
    // The limits are relative to the carrier's front; adding its facing turns them into map
    // directions.
    left = qor::WrapRelativeMils(facing + vcap->m_canFireLeftLimit);
    right = qor::WrapRelativeMils(facing + vcap->m_canFireRightLimit);
  }
  WalkGuard guard(this);
  for (const Cargo& c : CargoEntries(step.units)) {
    CUnit* cargo = c.unit;
    // Heading and position have to be set before the cargo's FireStep, which would otherwise work
    // from where the cargo was last placed.
    cargo->m_heading = carrier->m_heading;
    cargo->m_x = carrier->m_x;
    cargo->m_y = carrier->m_y;
    // It sees what the carrier sees.
    auto seen = std::make_unique<CUnitRefArray>();
    if (carrier->m_detections) {
      for (const auto& ref : *carrier->m_detections) {
        if (ref) seen->Add(std::make_unique<CUnitRef>(*ref));
      }
    }
    cargo->m_detections = std::move(seen);
    // Whether the firer is halted is asked of the carrier, as the cargo moves with it.
    cargo->FireStep(c.entry->m_unitIndex, c.entry->m_unitArrayIndex, step.units, step.db, step.map,
                    step.obstacles, step.holes, true, carrier->IsHaltedAtNode(), left, right);
  }
}

float CUCapVehicleCarrier::GetLoadArea(int flag, qor::UnitsComponent* units, CQorDatabase* db) {
  // Held for the whole sum: if a cargo's area takes in its own load, that walk leaves this carrier
  // out. The same goes for the weight and volume sums below.
  WalkGuard guard(this);
  float area = 0.0f;
  for (CUnit* u : CargoUnits(units)) area += u->GetArea(units, db);
  return area;
}

int CUCapVehicleCarrier::GetLoadWeight(qor::UnitsComponent* units, CQorDatabase* db) {
  WalkGuard guard(this);
  int weight = 0;
  for (CUnit* u : CargoUnits(units)) weight += u->GetWeight(units, db);
  return weight;
}

float CUCapVehicleCarrier::GetVolumeAddition(CVehicle* vehicle, CQorDatabase* db,
                                             qor::UnitsComponent* units) {
  const auto* vcap =
      vehicle ? dynamic_cast<const CVCapVehicleCarrier*>(vehicle->FindCapability(qor::vcap::kVehicleCarrier))
              : nullptr;
  // Cargo adds to the volume only when it is carried outside; otherwise the carrier's size does
  // not depend on its load.
  if (!vcap || !(vcap->m_carrierFlags & CVCapVehicleCarrier::kExternalContainer)) return 0.0f;
  WalkGuard guard(this);
  float volume = 0.0f;
  for (CUnit* u : CargoUnits(units)) volume += u->GetTargetVolume(u->GetVehicle(db), db, units);
  return volume;
}

// Tells whether there is any room left, without looking at a certain cargo. The amounts left are
// written only when their limit applies and the checks before it have passed, so the caller must
// set them beforehand.
int CUCapVehicleCarrier::CanAccept(const CVCapVehicleCarrier* vcap, bool carryingOnly, int* bits,
                                   int* weightLeft, float* areaLeft, qor::UnitsComponent* units,
                                   CQorDatabase* db) {
  if (!vcap) return 0;
  // With carryingOnly the limits are skipped, and weightLeft and areaLeft stay unwritten.
  if (!carryingOnly) {
    const int flags = vcap->m_carrierFlags;
    // Counts the stored entries, including those CargoEntries would leave out.
    if ((flags & CVCapVehicleCarrier::kNumberLimit) && m_carried.GetSize() >= vcap->m_numberOfDismounts)
      return 0;
    if (flags & CVCapVehicleCarrier::kWeightLimit) {
      const int sum = GetLoadWeight(units, db);
      // Written before the test, so a refusal still reports it: limit 5000 and load 5000 give 0
      // left, while load 4200 gives 800 and goes on.
      if (weightLeft) *weightLeft = vcap->m_weightLimit - sum;
      if (sum >= vcap->m_weightLimit) return 0;
    }
    if (flags & CVCapVehicleCarrier::kAreaLimit) {
      const float sum = GetLoadArea(0, units, db);
      if (areaLeft) *areaLeft = vcap->m_areaLimit - sum;
      if (sum >= vcap->m_areaLimit) return 0;
    }
  }
  // Added to what is there, so one variable can gather the kinds of several carriers; a refusal
  // adds nothing.
  if (bits) *bits |= vcap->GetCarryKinds();
  return 1;
}

// Checks one certain cargo: first its kind, then the limits with its own weight and area added to
// the load.
int CUCapVehicleCarrier::CanCarry(const CVCapVehicleCarrier* vcap, const CUnit* cargo,
                                  qor::UnitsComponent* units, CQorDatabase* db) {
  if (!vcap || !cargo) return 0;
  const int cargoBits = cargo->GetCapabilityBits();
  // Aircraft are refused whatever kinds the carrier takes.
  if (cargoBits & qor::vcap::kAircraft) return 0;
  const int kinds = vcap->GetCarryKinds();
  // Dismounts need the personnel kind; everything else needs the vehicle kind.
  const int needed =
      (cargoBits & qor::vcap::kDismount) ? qor::vcap::kPersonnelCarrier : qor::vcap::kVehicleCarrier;
  if (!(kinds & needed)) return 0;
  const int flags = vcap->m_carrierFlags;
  if ((flags & CVCapVehicleCarrier::kNumberLimit) && m_carried.GetSize() >= vcap->m_numberOfDismounts)
    return 0;
  // Filling the limit exactly is allowed: with limit 5000 and load 4200, a cargo of 800 fits and
  // one of 801 does not.
  if ((flags & CVCapVehicleCarrier::kWeightLimit) &&
      cargo->GetWeight(units, db) + GetLoadWeight(units, db) > vcap->m_weightLimit) {
    return 0;
  }
  if ((flags & CVCapVehicleCarrier::kAreaLimit) &&
      cargo->GetArea(units, db) + GetLoadArea(0, units, db) > vcap->m_areaLimit) {
    return 0;
  }
  return 1;
}

std::string CUCapVehicleCarrier::GetStatusText(CVCapPersonnelCarrier* vcap,
                                               qor::UnitsComponent* units) const {
  const auto* own = dynamic_cast<const CVCapVehicleCarrier*>(vcap);
  // A null vcap, or one that is not a vehicle carrier's, gives an empty text.
  if (!own) return {};
  return StatusText(own->m_numberOfDismounts, "personnel/equipment", units);
}

// The load sums walk the cargo without changing it; CanAccept and CanCarry
// are not const only because those sums are shared with the update.
bool CUCapVehicleCarrier::HasRoom(qor::UnitsComponent* units, CQorDatabase* db,
                                  const CVCapPersonnelCarrier* vcap, bool onlyIfEmpty, int* bits) const {
  const auto* own = dynamic_cast<const CVCapVehicleCarrier*>(vcap);
  // The emptiness test looks at the stored entries, so one whose unit can't be found still counts
  // as load.
  if (!own || (onlyIfEmpty && !m_carried.IsEmpty())) return false;
  return const_cast<CUCapVehicleCarrier*>(this)->CanAccept(own, false, bits, nullptr, nullptr, units, db) !=
         0;
}

bool CUCapVehicleCarrier::CanTake(const CVCapPersonnelCarrier* vcap, const CUnit* cargo,
                                  qor::UnitsComponent* units, CQorDatabase* db) const {
  const auto* own = dynamic_cast<const CVCapVehicleCarrier*>(vcap);
  return own && const_cast<CUCapVehicleCarrier*>(this)->CanCarry(own, cargo, units, db) != 0;
}

// Moves the mounting and dismounting timers on, but only when the unit stands still or its vehicle
// allows the current action while moving.
int CUCapVehicleCarrier::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                                CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                                qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  if (!unit) return 0;
  // A stopped unit skips the vehicle lookup, so its timers run even without a database.
  if (!unit->m_stopped) {
    const auto* vcap = dynamic_cast<const CVCapVehicleCarrier*>(
        db && unit->GetVehicle(db) ? unit->GetVehicle(db)->FindCapability(qor::vcap::kVehicleCarrier)
                                   : nullptr);
    if (!vcap) return 0;
    // While mounting, only leave to mount on the move helps, and likewise for dismounting. With
    // neither under way but the carrier open, either permission is enough.
    const bool onTheMove =
        (m_mounting && vcap->m_mountMoving) || (m_disembarking && vcap->m_dismountMoving) ||
        (!m_mounting && !m_disembarking && m_open && (vcap->m_mountMoving || vcap->m_dismountMoving));
    // The timers are not stepped here, so they keep their values until the unit stops or the
    // action is allowed.
    if (!onTheMove) return 0;
  }
  return StepTimers(seconds);
}
