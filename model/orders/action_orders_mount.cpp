// What the mount and dismount orders do: carriers collect their cargo group
// by group, troop carriers unload once the node has stopped.

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// Whether some element of the force can ride now: on foot, not detached,
// not destroyed, a dismount team (any unit when a vehicle carrier loads).
bool HasRiders(const CHierarchyPlatoon& force, bool anyUnit, const qor::OrderServices& s) {
  bool found = false;
  qor::data::ForEachNode(force, [&](const CHierarchyPlatoon& node) {
    for (int i = 0; !found && i < node.GetChildCount(); ++i) {
      const CHierarchyElement* e = node.GetChild(i);
      if (!e || e->m_detached) continue;
      const CUnit* unit = s.units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, node.m_side);
      if (!unit || unit->m_destroyed) continue;
      if ((unit->GetCapabilityBits() & 0x2) || anyUnit) found = !unit->IsMounted();
    }
  });
  return found;
}

}  // namespace

namespace qor {

void MarkDismountedTravel(CHierarchyPlatoon* platoon) {
  if (!platoon) return;
  for (int i = 0; i < platoon->m_orders->GetSize(); ++i) {
    CUnitOrder* order = platoon->m_orders->GetAt(i);
    if (!order || order->TypeMask() != order_type::kAIOrder) continue;
    CUOrdAIOrderDataArray* data = static_cast<CUOrdAIOrder*>(order)->Data();
    for (int j = 0; data && j < data->GetSize(); ++j) {
      CUOrdAIOrderData* d = data->GetAt(j);
      if (!d || d->GetKindBit() != data_kind::kModeOfTravel) continue;
      auto* travel = static_cast<CUOrdAIOrderDataModeOfTravel*>(d);
      if (travel->m_moverSummary & 0x2) travel->m_mode = 0x2;
    }
  }
}

}  // namespace qor

// --- mount ---------------------------------------------------------------------

int CUOrdMount::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                            const qor::OrderServices& services) {
  if (!platoon) return 0;
  if (!datum) return 1;
  if (datum->GetKindBit() == qor::data_kind::kModeOfTravel) {
    if (static_cast<CUOrdAIOrderDataModeOfTravel*>(datum)->m_mode & 0x2) m_skip = 1;
  } else if (datum->GetKindBit() == qor::data_kind::kSpecifiedForce) {
    const auto* force = static_cast<CUOrdAIOrderDataSpecifiedForce*>(datum);
    m_dismountForce =
        SelectOrderRecipients(qor::data::FirstDivideForce(data), services.units, services.db, platoon,
                              force->m_referencedForce, force->m_bosFilter, force->m_hierarchyName, -99);
    m_ownsDismountForce = m_dismountForce ? 1 : 0;
  }
  return 1;
}

int CUOrdMount::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                      const qor::OrderServices& services) {
  if (!target || !services.units) return 0;
  if (m_skip) return 1;
  if (!m_mountGroups) m_mountGroups = std::make_unique<CHierarchyArray>();
  CHierarchyPlatoon* cargo = m_ownsDismountForce && m_dismountForce ? m_dismountForce.get() : target;
  bool vehicleCarrier = false;
  {
    CTaskOrgArray carriers;
    target->AddToTaskOrg(&carriers, false, false, false);
    // Some carrier able to load now takes any unit as cargo, not only teams.
    vehicleCarrier = services.units->ApplySelectionOrders(0x1, -99, -99, -99, &carriers);
  }
  if (!HasRiders(*cargo, vehicleCarrier, services)) return 1;
  if (qor::App().IsDeploymentPhase()) {
    // Before the clock runs everybody boards at once; nothing stays behind
    // in the order lists.
    CTaskOrgArray riders;
    CTaskOrgArray carriers;
    cargo->AddToTaskOrg(&riders, false, false, false);
    target->AddToTaskOrg(&carriers, false, false, false);
    services.units->MountUnits(-99, -99, &riders, -99, -99, -99, &carriers, true, services);
    return 1;
  }
  // In play the carriers collect their cargo group by group. Each
  // application plans afresh: groups of an earlier one would send carriers
  // after cargo already aboard or planned again.
  m_mountGroups = std::make_unique<CHierarchyArray>();
  if (!m_mountGroups->PlanMountGroups(target, cargo, services.units, services.db)) return 0;
  {
    // The cargo waits where it stands for its carrier.
    CTaskOrgArray list;
    services.units->ApplyOrderToPlatoon(0x1, &list, cargo, services, true, true, -99.0f, -99.0f, -99.0f, 1,
                                        0);
  }
  {
    // The carriers drive to their cargo past obstacles.
    CTaskOrgArray list;
    services.units->ApplyOrderToPlatoon(0x1000, &list, target, services, true, true, -99.0f, -99.0f, -99.0f,
                                        0, 0);
  }
  for (CHierarchyPlatoon* node : qor::ReceivingNodes(target, services.units)) {
    // A later mount replaces an earlier one.
    node->m_orders->RemoveOrdersOfType(qor::order_type::kMount);
    node->m_orders->AddOrder(std::make_unique<CUOrdMount>(*this));
  }
  return 1;
}

int CUOrdMount::ReassignMountGroup(int index, CHierarchyPlatoon* platoon,
                                   const qor::OrderServices& services) {
  if (!m_mountGroups || !services.units || !services.db || !services.map || !platoon) return 0;
  CHierarchyCompany* group = m_mountGroups->GetCompany(index);
  if (!group) return 1;
  std::unique_ptr<CObject> removed = m_mountGroups->DetachChild(m_mountGroups->IndexOfChild(group));
  const auto* dissolved = static_cast<CHierarchyCompany*>(removed.get());
  const CHierarchyPlatoon* cargo = nullptr;
  for (int i = 0; !cargo && i < dissolved->GetChildCount(); ++i) cargo = dissolved->GetPlatoon(i);
  if (!cargo) return 1;
  // Cargo still waiting for a ride goes to another carrier's group; aboard
  // or out of play it is dropped with the group.
  for (int i = 0; i < cargo->GetChildCount(); ++i) {
    const CHierarchyElement* e = cargo->GetChild(i);
    const CUnit* unit =
        e ? services.units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, m_mountGroups->m_side) : nullptr;
    if (!unit || unit->IsUnavailable(0) || unit->IsMountTransition()) continue;
    auto passenger = std::make_unique<CHierarchyElement>(*e, false);
    if (!m_mountGroups->AssignPassenger(passenger, platoon, services.units, services.db)) return 0;
  }
  return 1;
}

int CUOrdMount::Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon || !services.units || !services.map || !services.db) return 0;
  int result = 1;
  const float radius = qor::App().State().mountRadius;
  for (int j = 0; m_mountGroups && j < m_mountGroups->GetChildCount();) {
    CHierarchyCompany* group = m_mountGroups->GetCompany(j);
    CHierarchyPlatoon* cargo = nullptr;
    CHierarchyElement* carrierElement = nullptr;
    for (int i = 0; group && i < group->GetChildCount(); ++i) {
      if (!cargo) cargo = group->GetPlatoon(i);
      if (!carrierElement) carrierElement = group->GetChild(i);
    }
    if (!cargo || !carrierElement) {
      ++j;
      continue;
    }
    if (cargo->GetChildCount() == 0) {
      m_mountGroups->DetachChild(j);  // the next group takes its place
      continue;
    }
    CUnit* carrier = services.units->GetUnit(carrierElement->m_unitIndex, carrierElement->m_unitArrayIndex,
                                             platoon->m_side);
    if (!carrier) {
      ++j;
      continue;
    }
    // A carrier that takes no more cargo, or is out of play, hands its
    // cargo to the other groups.
    if (!carrier->CarrierAccepts(false, nullptr, services.units, services.db, false) ||
        carrier->IsUnavailable(0)) {
      if (!ReassignMountGroup(j, platoon, services)) {
        qor::MarkDismountedTravel(platoon);
        result = 0;
        break;
      }
      continue;
    }
    if ((!carrier->IsHaltedAtNode() && !carrier->GetVehicleCarrierOption(services.db)) ||
        carrier->IsMountTransition()) {
      ++j;
      continue;
    }
    CHierarchyElement* next = cargo->GetChild(0);
    if (!next) {
      m_mountGroups->DetachChild(j);
      continue;
    }
    CUnit* rider = services.units->GetUnit(next->m_unitIndex, next->m_unitArrayIndex, platoon->m_side);
    if (!rider) {
      ++j;
      continue;
    }
    if (rider->IsMountTransition() || rider->IsUnavailable(0)) {
      cargo->DetachChild(0);  // aboard or out of play: off the list
      ++j;
      continue;
    }
    if (qor::Distance(rider->m_x, rider->m_y, carrier->m_x, carrier->m_y) > radius) {
      // The cargo waits while its carrier drives to it.
      rider->Halt(next->m_unitIndex, next->m_unitArrayIndex, services.db);
      carrier->ClearMarchSpeed();
      // The route is the carrier's: its own unit keys, not the cargo's.
      carrier->BuildRouteTo(rider->m_x, rider->m_y, carrierElement->m_unitIndex,
                            carrierElement->m_unitArrayIndex, services.db, services.map, services.obstacles,
                            radius, true, false, false);
    } else {
      services.units->MountUnits(next->m_unitIndex, next->m_unitArrayIndex, nullptr,
                                 carrierElement->m_unitIndex, carrierElement->m_unitArrayIndex,
                                 platoon->m_side, nullptr, false, services);
    }
    ++j;
  }
  if (m_mountGroups && m_mountGroups->GetChildCount() == 0) result = 0;
  if (result == 0) platoon->ReapplyFormation(services);
  return result;
}

// --- dismount -------------------------------------------------------------------

int CUOrdDismount::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*, CHierarchyPlatoon* platoon,
                               const qor::OrderServices&) {
  if (!platoon) return 0;
  // A node that does not travel dismounted stays aboard.
  if (datum && datum->GetKindBit() == qor::data_kind::kModeOfTravel &&
      !(static_cast<CUOrdAIOrderDataModeOfTravel*>(datum)->m_mode & 0x2))
    m_skip = 1;
  return 1;
}

int CUOrdDismount::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                         const qor::OrderServices& services) {
  if (!target || !services.units) return 0;
  if (m_skip) return 1;
  auto* array = dynamic_cast<CHierarchyArray*>(target);
  if (!array || target->GetUnitSize() != qor::echelon::kArray) return 1;
  if (qor::data::CountForceUnits(*array, qor::bos::kTroopCarriers, services) == 0) return 1;
  for (CHierarchyPlatoon* node : qor::ReceivingNodes(target, services.units)) {
    CTaskOrgArray list;
    services.units->ApplyOrderToPlatoon(0x8000, &list, node, services, true, true, -99.0f, -99.0f, -99.0f, 0,
                                        0);
  }
  return 1;
}

int CUOrdDismount::Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon || !services.units || !services.map || !services.db) return 0;
  // Done once no troop carrier is left or every carrier would take cargo again.
  if (platoon->CountUnitsWithCapability(qor::bos::kTroopCarriers, services.units, services.db, false) == 0 ||
      platoon->AllUnitsSatisfy(services.units, services.db, 64)) {
    platoon->ReapplyFormation(services);
    return 0;
  }
  qor::UnitTestContext context;
  context.units = services.units;
  context.obstacles = services.obstacles;
  context.db = services.db;
  context.map = services.map;
  if (!platoon->TestCondition(qor::unit_test::kHaltedAtStopNoMount, context, 99999, 100) ||
      platoon->TestCondition(qor::unit_test::kCarrierOpen, context, 99999, 0))
    return 1;
  CTaskOrgArray list;
  services.units->ApplyOrderToPlatoon(0x8000, &list, platoon, services, true, true, -99.0f, -99.0f, -99.0f, 0,
                                      0);
  return 1;
}
