// What the units component and the platoons ask of a unit as a carrier:
// its room, its links, and cancelling a transfer.
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// The cast is unchecked and lets one pointer type serve both carrier kinds, so bit must be
// kPersonnelCarrier or kVehicleCarrier. Null comes back when the unit has no such capability.
CUCapPersonnelCarrier* CarrierCap(const CUnitCapArray& caps, int bit) {
  return static_cast<CUCapPersonnelCarrier*>(caps.FindCapability(bit));
}

constexpr int kCarrierKinds = qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier;

}  // namespace

// False means that the unit has no capability list or no vehicle. True does not mean that it can
// carry: a unit with neither carrier kind also gets true, with every output still at its preset,
// where -99 stands for no figure.
bool CUnit::GetCarrierLoadStatus(CQorDatabase* db, qor::UnitsComponent* units, int* personnelRoom, int* flags,
                                 int* weightLeft, float* areaLeft, int* numberLeft) const {
  *personnelRoom = -99;
  *flags = 0;
  *weightLeft = -99;
  *areaLeft = -99.0f;
  *numberLeft = -99;
  const CVehicle* vehicle = GetVehicle(db);
  if (!m_capabilities || !vehicle) return false;
  if (const CUCapPersonnelCarrier* pc = CarrierCap(*m_capabilities, qor::vcap::kPersonnelCarrier)) {
    *personnelRoom = pc->GetFreeCapacity(pc->FindVehicleCap(db, m_vehicleIndex));
  }
  const CUCapPersonnelCarrier* vc = CarrierCap(*m_capabilities, qor::vcap::kVehicleCarrier);
  // The checked cast also covers a failed lookup: without a vehicle carrier record the personnel
  // room found above is all that is reported.
  const auto* record =
      vc ? dynamic_cast<const CVCapVehicleCarrier*>(vc->FindVehicleCap(db, m_vehicleIndex)) : nullptr;
  if (!record) return true;
  *flags = record->m_carrierFlags;
  int weight = 0;
  float area = 0.0f;
  if (units) {
    // The walk is tied to this unit while the cargo is summed. Cargo already on it is skipped, so
    // carrier links that lead back round are not followed again.
    const qor::CarriedUnitWalk walk(this);
    for (const auto& e : vc->m_carried) {
      const CUnit* cargo = e ? units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, e->m_side) : nullptr;
      if (!cargo || qor::CarriedUnitWalk::IsOnWalk(cargo)) continue;
      weight += cargo->GetWeight(units, db);
      area += cargo->GetArea(units, db);
    }
  }
  // A figure is given only for a limit whose flag is set. A limit of 5000 with cargo of 3000 and
  // 1500 leaves 500, and an overload goes below zero. Without a units component no cargo is
  // weighed, so the whole limit is left.
  if (record->m_carrierFlags & CVCapVehicleCarrier::kWeightLimit)
    *weightLeft = record->m_weightLimit - weight;
  if (record->m_carrierFlags & CVCapVehicleCarrier::kAreaLimit) *areaLeft = record->m_areaLimit - area;
  // Counts list entries rather than units found, so an entry whose unit was not looked up still
  // takes a place although it added no weight or area.
  if (record->m_carrierFlags & CVCapVehicleCarrier::kNumberLimit) {
    *numberLeft = record->m_numberOfDismounts - vc->m_carried.GetSize();
  }
  return true;
}

int CUnit::GetCarryRoom(CQorDatabase* db, qor::UnitsComponent* units) const {
  if (IsUnavailable(0)) return 0;
  int p = -99;
  int f = 0;
  int w = -99;
  float a = -99.0f;
  int n = -99;
  // The result can be ignored because a failed call leaves the outputs at -99, which the tests
  // below read as no room.
  GetCarrierLoadStatus(db, units, &p, &f, &w, &a, &n);
  p = std::max(p, 0);
  // One vehicle limit that is exactly used up closes the vehicle side, whatever the others leave:
  // personnel room 4, number 2 and weight 0 give 4. The same answer comes when no limit has
  // anything left.
  if ((n <= 0 && w <= 0 && !(a > 0.0f)) || n == 0 || w == 0 || a == 0.0f) return p;
  // A number limit says how many more fit, so it adds in full: 4 and 2 give 6.
  if (!(f & CVCapVehicleCarrier::kNoDismounts) && n > 0) return p + n;
  // Weight or area shows that there is room but not for how many units, so it counts as one more:
  // personnel room 4 with 500 of weight left gives 5.
  if (((f & CVCapVehicleCarrier::kWeightLimit) && w > 0) ||
      ((f & CVCapVehicleCarrier::kAreaLimit) && a > 0.0f)) {
    return p + 1;
  }
  return p;
}

// Either carrier kind is enough, and the vehicle carrier is asked only when the personnel carrier
// is absent or refuses. The capability list must exist, as it is used here without a test.
bool CUnit::CarrierCanDismountAt(qor::UnitsComponent* units, CQorDatabase* db, CQorGameMap* map) const {
  const CUCapPersonnelCarrier* pc = CarrierCap(*m_capabilities, qor::vcap::kPersonnelCarrier);
  if (pc && pc->CanDismountAt(m_x, m_y, db, map, units)) return true;
  const CUCapPersonnelCarrier* vc = CarrierCap(*m_capabilities, qor::vcap::kVehicleCarrier);
  return vc && vc->CanDismountAt(m_x, m_y, db, map, units);
}

void CUnit::AddCarriedUnit(const CCarriedUnit& entry, qor::UnitsComponent* units, CQorDatabase* db) {
  const CUnit* cargo =
      units ? units->GetUnit(entry.m_unitIndex, entry.m_unitArrayIndex, entry.m_side) : nullptr;
  // The personnel carrier has first claim, and the return after the insert keeps the unit from
  // being listed in both. When neither can take it, nothing is added and the caller is not told.
  for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    CUCapPersonnelCarrier* carrier = CarrierCap(*m_capabilities, bit);
    if (carrier && carrier->CanTake(carrier->FindVehicleCap(db, m_vehicleIndex), cargo, units, db)) {
      carrier->m_carried.InsertAt(0, std::make_unique<CCarriedUnit>(entry));
      return;
    }
  }
}

// Breaks the links in both directions: those held by this unit's carrier capabilities, then its
// own reference to a carrier.
CUnit* CUnit::ReleaseCarrierLinks(qor::UnitsComponent* units, CQorDatabase* db, int* unitIndex,
                                  int* arrayIndex, int* side) {
  *unitIndex = *arrayIndex = *side = -99;
  for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    CUCapPersonnelCarrier* carrier = CarrierCap(*m_capabilities, bit);
    if (!carrier) continue;
    // Fresh locals for each pass let both carriers release their links while the outputs keep the
    // first one reported, the personnel carrier's before the vehicle carrier's.
    int u = -99;
    int a = -99;
    int s = -99;
    carrier->ReleaseLinks(db, m_vehicleIndex, &u, &a, &s);
    if (*unitIndex == -99 && u != -99) {
      *unitIndex = u;
      *arrayIndex = a;
      *side = s;
    }
  }
  if (auto* team = static_cast<CUCapDismount*>(m_capabilities->FindCapability(qor::vcap::kDismount))) {
    team->ClearCarrier();
  }
  ClearCarrierRef();
  // Without a units component the result is null even if a link was found; the three outputs still
  // name it.
  return units && *unitIndex != -99 ? units->GetUnit(*unitIndex, *arrayIndex, *side) : nullptr;
}

void CUnit::ResetCarrierLoading(CQorDatabase* db) {
  for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    if (CUCapPersonnelCarrier* carrier = CarrierCap(*m_capabilities, bit))
      carrier->StopTransfer(db, m_vehicleIndex);
  }
}

// True means that the kind is known, not that anything was under way. Only 0x20000 can fill the
// three outputs; the other kinds leave them at -99.
bool CUnit::CancelCommand(qor::UnitsComponent* units, CQorDatabase* db, int kind, int* unitIndex,
                          int* arrayIndex, int* side) {
  *unitIndex = *arrayIndex = *side = -99;
  switch (kind) {
    case 0x8000: ResetCarrierLoading(db); return true;
    case 0x20000: ReleaseCarrierLinks(units, db, unitIndex, arrayIndex, side); return true;
    case 0x40000: ResetMineLayer(); return true;
    default: return false;
  }
}

// The condition is compared as a whole value, so two of them combined, such as 1 and 2 as 3, match
// no case and give false. For most conditions a unit without the capability concerned counts as
// meeting it, so it does not hold up its platoon.
bool CUnit::MeetsPlatoonCondition(qor::UnitsComponent* units, CQorDatabase* db, int condition) const {
  if (!db) return false;
  const int caps = GetCapabilityBits();
  const bool team = (caps & qor::vcap::kDismount) != 0;
  switch (condition) {
    case 1: return !team || IsMounted();
    // A team in the middle of mounting or dismounting does not yet count as dismounted.
    case 2: return !team || (!IsMounted() && !IsMountTransition());
    case 4: return !CarrierAccepts(false, nullptr, units, db, false);
    case 8: {
      const auto* emplace = static_cast<CUCapEmplace*>(m_capabilities->FindCapability(qor::vcap::kEmplace));
      return !emplace || emplace->m_isEmplaced;
    }
    case 16: return !(caps & (qor::vcap::kBreacher | qor::vcap::kEngineer)) || IsBreaching();
    case 32: {
      const auto* engineer =
          static_cast<CUCapEngineer*>(m_capabilities->FindCapability(qor::vcap::kEngineer));
      return !engineer || engineer->m_breachesRemaining <= 0;
    }
    case 64: return !(caps & kCarrierKinds) || CarrierAccepts(true, nullptr, units, db, false);
    default: return false;
  }
}
