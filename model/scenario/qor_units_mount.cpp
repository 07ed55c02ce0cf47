// Boarding cargo units onto carriers: one pair, or the units of a cargo
// selection spread over the carriers of a carrier selection.

#include <vector>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/carrier_boarding.h"
#include "model/units/unit.h"

namespace {

// A unit of a selection, with the keys it was resolved by.
struct MountCandidate {
  CUnit* unit = nullptr;
  int index = -99;
  int plan = -99;
  int side = -99;
  int key = 0;  // the sort value: protection for carriers, target value for cargo
};

int VehicleValue(CUnit* unit, CQorDatabase* db, bool protection) {
  const CVehicle* vehicle = unit->GetVehicle(db);
  if (!vehicle) return 0;
  return protection ? vehicle->m_protectionValue : vehicle->m_targetValue;
}

// Descending by key; a newcomer goes after the entries of equal key.
void InsertByKey(std::vector<MountCandidate>* list, const MountCandidate& c) {
  auto at = list->begin();
  while (at != list->end() && at->key >= c.key) ++at;
  list->insert(at, c);
}

bool SameUnit(const MountCandidate& a, const MountCandidate& b) {
  return a.index == b.index && a.side == b.side && (a.plan == b.plan || a.side == 0);
}

// Every carrier kind a unit may ride.
constexpr int kAnyCarrier = qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier;

}  // namespace

int CQorUnits::MountUnits(int cargoIndex, int cargoArrayIndex, CTaskOrgArray* cargoList, int carrierIndex,
                          int carrierArrayIndex, int carrierSide, CTaskOrgArray* carrierList,
                          bool useCarrierList, const qor::OrderServices& services) {
  // The player's and the orders' mounts: never the automatic boarding of a
  // carrier's own tick (which loads through the pass), and locked units
  // stay where they are.
  constexpr bool automatic = false;
  constexpr bool checkLocks = true;
  CQorDatabase* db = services.db;
  CQorGameMap* map = services.map;
  const bool deployment = qor::App().IsDeploymentPhase();
  const float radius = qor::App().State().mountRadius;

  MountCandidate single;
  single.unit = GetUnit(carrierIndex, carrierArrayIndex, carrierSide);
  single.index = carrierIndex;
  single.plan = carrierArrayIndex;
  single.side = carrierSide;
  MountCandidate singleCargo;
  singleCargo.unit = GetUnit(cargoIndex, cargoArrayIndex, carrierSide);
  singleCargo.index = cargoIndex;
  singleCargo.plan = cargoArrayIndex;
  singleCargo.side = carrierSide;

  // The carrier test: whether it may take a load now.
  auto carrierReady = [&](CUnit* carrier) {
    return carrier->CanLoadOrUnload(db, true, automatic, this, map, false, false, nullptr);
  };
  // The cargo test: against a carrier's free capacity, or against any
  // carrier kind without one.
  auto cargoFits = [&](CUnit* cargo, CUnit* carrier) {
    if (carrier) return qor::CanBoardCarrier(*cargo, *carrier, db, this);
    return cargo->CanBoard(db, this, kAnyCarrier, -99, -99.0f, automatic, checkLocks);
  };

  std::vector<MountCandidate> carriers;
  if (!single.unit) {
    if (!useCarrierList || !carrierList) return 0;
    for (const auto& entry : *carrierList) {
      if (!entry || entry->IsHierarchyKind()) continue;
      MountCandidate c;
      c.index = entry->m_unitIndex;
      c.plan = entry->m_unitArrayIndex;
      c.side = carrierList->m_side;
      c.unit = GetUnit(c.index, c.plan, c.side);
      if (!c.unit || !carrierReady(c.unit)) continue;
      c.key = VehicleValue(c.unit, db, true);
      InsertByKey(&carriers, c);
    }
  }

  std::vector<MountCandidate> cargo;
  if (singleCargo.unit) {
    cargo.push_back(singleCargo);
  } else {
    if (!cargoList) return 0;
    for (const auto& entry : *cargoList) {
      if (!entry || entry->IsHierarchyKind()) continue;
      MountCandidate c;
      c.index = entry->m_unitIndex;
      c.plan = entry->m_unitArrayIndex;
      c.side = cargoList->m_side;
      bool isCarrier = false;
      for (const MountCandidate& k : carriers) isCarrier = isCarrier || SameUnit(k, c);
      if (isCarrier) continue;
      c.unit = GetUnit(c.index, c.plan, c.side);
      if (!c.unit || !cargoFits(c.unit, single.unit)) continue;
      c.key = VehicleValue(c.unit, db, false);
      InsertByKey(&cargo, c);
    }
  }

  // Whether the carrier may take this cargo now, where both stand.
  auto carrierTakes = [&](const MountCandidate& carrier, CUnit* load) {
    if (!carrierReady(carrier.unit) || !qor::CanBoardCarrier(*load, *carrier.unit, db, this)) return false;
    if (deployment) return true;
    return qor::Distance(carrier.unit->m_x, carrier.unit->m_y, load->m_x, load->m_y) <= radius;
  };

  size_t start = 0;
  for (MountCandidate& load : cargo) {
    // A unit boarded or destroyed by an earlier step is read again.
    load.unit = GetUnit(load.index, load.plan, load.side);
    if (!load.unit || !cargoFits(load.unit, single.unit)) continue;
    if (!deployment && (!load.unit->IsHaltedAtNode() || (!automatic && load.unit->IsMountTransition())))
      continue;

    MountCandidate chosen;
    if (single.unit) {
      single.unit = GetUnit(single.index, single.plan, single.side);
      if (single.unit && carrierTakes(single, load.unit)) chosen = single;
    } else {
      // Consecutive cargo goes to consecutive carriers, wrapping once.
      for (size_t n = 0; n < carriers.size(); ++n) {
        const size_t at = (start + n) % carriers.size();
        MountCandidate& c = carriers[at];
        c.unit = GetUnit(c.index, c.plan, c.side);
        if (c.unit && carrierTakes(c, load.unit)) {
          chosen = c;
          start = (at + 1) % carriers.size();
          break;
        }
      }
      if (!chosen.unit) start = 0;
    }
    if (!chosen.unit || SameUnit(chosen, load)) continue;
    if (!qor::CanBoardCarrier(*load.unit, *chosen.unit, db, this)) continue;

    load.unit->SetCarrierRef(chosen.index, chosen.plan, chosen.side, automatic);
    if (!chosen.unit->LoadCargo(load.index, load.plan, load.side, chosen.index, chosen.plan, this, db,
                                false)) {
      int a = -99, b = -99, c = -99;
      load.unit->ReleaseCarrierLinks(this, db, &a, &b, &c);
      continue;
    }
    if (deployment || automatic) {
      if (CHierarchyArray* hierarchy = PresentHierarchy(load.side)) {
        hierarchy->MarkMounted(this, load.index, load.plan, load.side);
        OrderHierarchyNode(4, load.index, load.plan, load.side, map, db, services.obstacles, services.holes);
      }
    }
  }
  return 1;
}
