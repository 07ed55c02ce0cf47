// Carrier transfers seen from the carrier capability: stopping and
// releasing a load or unload, room to let passengers off, and what the
// passengers weigh.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace qor {
namespace {

// The units on the walk now; walks are short and run on one thread.
thread_local std::vector<const CUnit*> t_walk;

}  // namespace

CarriedUnitWalk::CarriedUnitWalk(const CUnit* unit) { t_walk.push_back(unit); }

// The last entry is removed without looking at which unit it is, so walk objects must end in the
// reverse order of their creation, as local variables in nested calls do.
CarriedUnitWalk::~CarriedUnitWalk() { t_walk.pop_back(); }

bool CarriedUnitWalk::IsOnWalk(const CUnit* unit) {
  // Only addresses are compared; the units on the walk are not read.
  return std::find(t_walk.begin(), t_walk.end(), unit) != t_walk.end();
}

}  // namespace qor

int CUCapPersonnelCarrier::GetLoadWeight(qor::UnitsComponent* units, CQorDatabase* db) {
  if (units == nullptr || db == nullptr) return 0;
  int sum = 0;
  for (int i = 0; i < m_carried.GetSize(); ++i) {
    const CCarriedUnit* e = m_carried.GetAt(i);
    const CUnit* cargo = e ? units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, e->m_side) : nullptr;
    // A unit already on the walk adds 0 and the sum goes on with the next entry, so a ring of
    // carriers still gives a finite weight.
    if (cargo == nullptr || qor::CarriedUnitWalk::IsOnWalk(cargo)) continue;
    sum += cargo->GetWeight(units, db);
  }
  return sum;
}

// The three outputs are written before anything else and must not be null. In the deployment phase
// they stay at -99 even if a unit was mounting.
void CUCapPersonnelCarrier::ReleaseLinks(CQorDatabase* db, int vehicleIndex, int* unitIndex, int* arrayIndex,
                                         int* side) {
  *unitIndex = *arrayIndex = *side = -99;
  if (qor::App().IsDeploymentPhase()) {
    m_mounting = m_disembarking = m_open = 0;
    return;
  }
  // The link is copied out before CancelTransfer runs, because that call overwrites m_mountingUnit
  // with -99.
  if (m_mounting) {
    *unitIndex = m_mountingUnit;
    *arrayIndex = m_mountingUnitArray;
    *side = m_mountingSide;
    CancelTransfer(db, vehicleIndex);
  } else if (m_disembarking || m_open) {
    // For a carrier that is open with no transfer, CancelTransfer returns at once, so a closing
    // under way keeps its remaining time.
    CancelTransfer(db, vehicleIndex);
  } else {
    m_mounting = m_disembarking = m_open = 0;
  }
}

void CUCapPersonnelCarrier::StopTransfer(CQorDatabase* db, int vehicleIndex) {
  if (qor::App().IsDeploymentPhase() || (!m_mounting && !m_disembarking && !m_open)) {
    m_mounting = m_disembarking = m_open = 0;
    return;
  }
  // The number of the unit that was mounting is dropped here; ReleaseLinks is the call that hands
  // it back.
  CancelTransfer(db, vehicleIndex);
}

bool CUCapPersonnelCarrier::CanDismountAt(float x, float y, CQorDatabase* db, CQorGameMap* map,
                                          qor::UnitsComponent* units) const {
  if (db == nullptr || map == nullptr || units == nullptr) return false;
  // In the deployment phase the answer is yes at any place, even for an empty carrier; afterwards
  // an empty carrier gets no.
  if (qor::App().IsDeploymentPhase()) return true;
  // At least three points around the carrier are tried, even for one or two passengers.
  const int n = std::max(3, m_carried.GetSize());
  // The step is in radians, just under a full circle divided by n: four passengers give about
  // 1.5703, or points near 90, 180, 270 and 360 degrees.
  const float step = 6.281385f / static_cast<float>(n);
  // Without an extent the points are only kept off the negative side.
  float width = 1e9f;
  float height = 1e9f;
  map->GetMapExtent(&width, &height);
  const qor::AppState& state = qor::App().State();
  for (int i = 0; i < m_carried.GetSize(); ++i) {
    const CCarriedUnit* e = m_carried.GetAt(i);
    CUnit* cargo = e ? units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, e->m_side) : nullptr;
    const CVehicle* vehicle = cargo ? cargo->GetVehicle(db) : nullptr;
    if (vehicle == nullptr) continue;
    const float radius = (cargo->GetCapabilityBits() & qor::vcap::kDismount) ? state.personnelDismountRadius
                                                                             : state.vehicleDismountRadius;
    for (int j = 1; j <= n; ++j) {
      const float angle =
          qor::WrapAngle(static_cast<float>(j) * step, {-qor::kNoEnd, 6.2831855f, 6.2831855f});
      // Sine goes with x and cosine with y, so angle 0 points along positive y. A point beyond the
      // map is moved to its edge and tested there.
      const float px = std::clamp(x + std::sin(angle) * radius, 0.0f, width);
      const float py = std::clamp(y + std::cos(angle) * radius, 0.0f, height);
      // One open point for one passenger settles it; the others may still have no room.
      if (vehicle->IsPositionOpen(px, py, map)) return true;
    }
  }
  return false;
}

void CUCapPersonnelCarrier::ListCarriedNames(std::vector<std::string>& names,
                                             qor::UnitsComponent* units) const {
  if (units == nullptr) return;
  for (int i = 0; i < m_carried.GetSize(); ++i) {
    const CCarriedUnit* e = m_carried.GetAt(i);
    // Entries whose unit is not found are skipped, so the names keep boarding order but their
    // positions need not match those in m_carried.
    if (const CUnit* cargo = e ? units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, e->m_side) : nullptr) {
      names.push_back(cargo->m_name);
    }
  }
}
