// A platoon's orders given as a whole: AI orders, tactical SOPs,
// suppression, and the return of detached elements to its control.
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/battlefield/holes_component.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

namespace t = qor::order_type;

// Start value for positions and filler for float arguments a call leaves unset. GetPosition's
// result is not checked below, so a position it leaves untouched goes on as -99.
constexpr float kNone = -99.0f;
constexpr int kMarchSpeedBit = 0x200;
// The toggle form is what JoinUnitToOrders looks for among the platoon's orders; the bare bit is
// what it then applies to the single unit.
constexpr int kMarchSpeedToggle = kMarchSpeedBit | t::kToggle;

// The AI order of that name: the node's own store first, then the SOP list.
CUOrdAIOrder* FindAIOrderNamed(const CHierarchyPlatoon& node, const std::string& name,
                               qor::UnitsComponent* units) {
  // A stored order hides an SOP order of the same name, so data merged into the node's store wins.
  // With null units the search ends at the store.
  if (CUOrdAIOrder* stored = node.m_aiOrders->FindNamedAIOrder(name)) return stored;
  CUnitOrderArray* sop = units ? units->GetOrderSOPList() : nullptr;
  return sop ? sop->FindNamedAIOrder(name) : nullptr;
}

// The name at a mission or TACSOP menu index: "" for a negative index;
// false for an index past the names or without the SOP list.
bool MenuOrderName(const CHierarchyPlatoon& node, int index, qor::UnitsComponent* units, std::string* name) {
  CUnitOrderArray* sop = units ? units->GetOrderSOPList() : nullptr;
  if (!sop) return false;
  name->clear();
  if (index < 0) return true;
  std::vector<std::string> names;
  // The names are requested with this node's mask, size and flags, so an index belongs to the node
  // whose menu it came from and may mean another order elsewhere.
  sop->ListAIOrderNames(&names, node.m_c2Mask, node.GetUnitSize(), node.m_bosFlags);
  // With three names, indexes 0 to 2 pass and 3 fails; the name has been cleared by then, so no
  // stale text is left behind.
  if (index >= static_cast<int>(names.size())) return false;
  *name = names[static_cast<size_t>(index)];
  return true;
}

// An empty path and a null first node both count as having no Stop.
bool FirstNodeHasStop(const CNodeArray& path) {
  return !path.IsEmpty() && path.GetAt(0) && path.GetAt(0)->HasStop();
}

}  // namespace

// --- AI orders --------------------------------------------------------------------

int CHierarchyPlatoon::AssignAIOrder(CUOrdAIOrder* order, const qor::OrderServices& services) {
  // The order is merged into the store before any start is tried, so it stays available by name
  // even when this returns 0 because the start failed.
  if (!order) return 0;
  m_aiOrders->MergeAIOrder(order);
  CUOrdAIOrder* running = m_orders->FindAIOrder();
  // The order of these tests matters: Start runs only after the new data values are copied in. If
  // a step fails, the running order is dropped and a fresh copy is started instead.
  if (running && running->m_orderName == order->m_orderName && running->CopyDataValuesFrom(order) &&
      running->Start(this, services)) {
    return 1;
  }
  m_orders->RemoveAIOrders();
  return RunAIOrderCopy(order, services);
}

// The object started is the one ReplaceAIOrder hands back, not the caller's order, which stays
// unchanged.
int CHierarchyPlatoon::RunAIOrderCopy(const CUOrdAIOrder* order, const qor::OrderServices& services) {
  CUOrdAIOrder* copy = m_orders->ReplaceAIOrder(order);
  if (!copy || !copy->Start(this, services)) {
    // A failed start leaves no AI order behind.
    m_orders->RemoveAIOrders();
    return 0;
  }
  return 1;
}

// Merges without starting anything. The order waits in the store until it is looked up by name,
// while AssignAIOrder both merges and runs it.
int CHierarchyPlatoon::StoreAIOrder(const CUOrdAIOrder* order) {
  m_aiOrders->MergeAIOrder(order);
  return 1;
}

// An empty name is the request to clear the AI orders and counts as success. Unless direct is set,
// a platoon whose leader has no unit also returns 1, with nothing issued.
int CHierarchyPlatoon::IssueAIOrder(const std::string& name, const qor::OrderServices& services,
                                    bool direct) {
  if (name.empty()) {
    ClearAIOrders();
    return 1;
  }
  if (!direct) {
    const CHierarchyElement* leader = GetLeaderElement();
    if (!leader || !GetUnitOf(*leader, services.units)) return 1;
  }
  if (!services.units) return 0;
  CUOrdAIOrder* order = FindAIOrderNamed(*this, name, services.units);
  // The platoon's size must share a bit with the order's echelon mask; a mask of 0 fits no
  // platoon.
  if (!order || (GetUnitSize() & order->m_echelonMask) == 0) return 0;
  float x = kNone;
  float y = kNone;
  GetPosition(services.units, &x, &y, false);
  services.units->ApplyAIOrderToPlatoon(order, services, this, x, y, direct);
  return 1;
}

// Index -1 yields an empty name and so clears the AI orders, while an index past the last name
// returns 0 and leaves them alone.
int CHierarchyPlatoon::IssueAIOrderByIndex(int index, const qor::OrderServices& services) {
  std::string name;
  if (!MenuOrderName(*this, index, services.units, &name)) return 0;
  return IssueAIOrder(name, services, false);
}

// Unlike IssueAIOrder, this gives an empty name no special meaning, does not look for a leader,
// and reports whether the units component applied the order.
int CHierarchyPlatoon::ApplyTacSop(const std::string& name, const qor::OrderServices& services) {
  if (!services.units) return 0;
  CUOrdAIOrder* order = FindAIOrderNamed(*this, name, services.units);
  if (!order || (GetUnitSize() & order->m_echelonMask) == 0) return 0;
  float x = kNone;
  float y = kNone;
  GetPosition(services.units, &x, &y, false);
  return services.units->ApplyTacSopToPlatoon(order, services, this, x, y, false) ? 1 : 0;
}

int CHierarchyPlatoon::ApplyTacSopByIndex(int index, const qor::OrderServices& services) {
  std::string name;
  if (!MenuOrderName(*this, index, services.units, &name)) return 0;
  return ApplyTacSop(name, services);
}

// --- suppression --------------------------------------------------------------------

void CHierarchyPlatoon::TickSuppressOrder(const qor::OrderServices& services) {
  // A tick result of 0 ends the order. It is removed after Tick has returned, so it is not
  // destroyed while its own method is running.
  CUnitOrder* order = m_orders->FindByMask(t::kSuppress);
  if (order && order->Tick(this, services) == 0) m_orders->RemoveOrdersOfType(t::kSuppress);
}

// The coordinates pick out an existing suppression point and value becomes its radius; no point is
// moved. Negative arguments are ignored, but a radius of 0 is accepted.
void CHierarchyPlatoon::SetSuppressPoint(qor::UnitsComponent* units, float x, float y, float value) {
  if (x < 0.0f || y < 0.0f || value < 0.0f) return;
  ForEachElement([&](const CHierarchyElement& e, int) {
    if (e.m_detached || e.m_destroyed) return;
    CUnit* unit = GetUnitOf(e, units);
    // Units suppressing elsewhere keep their own radius; they are matched by x.
    if (unit && !unit->IsUnavailable(0) && unit->m_suppressAreaSet && unit->m_suppressX == x)
      unit->m_suppressRadius = value;
  });
  // The platoon's own order must match in both coordinates. The comparison is exact, so pass the
  // stored values and not recomputed ones.
  if (auto* suppress = dynamic_cast<CUOrdSuppress*>(m_orders->FindByMask(t::kSuppress))) {
    if (suppress->m_x == x && suppress->m_y == y) suppress->m_radius = value;
  }
}

// --- detached elements ----------------------------------------------------------------

int CHierarchyPlatoon::CanRecallDetached() const {
  if (IsInputLocked()) return 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (e && e->IsDetachedAlive()) return 1;
  }
  return 0;
}

// The element must rejoin before its unit is given the platoon's orders; if Rejoin fails, those
// orders are not passed on.
bool CHierarchyPlatoon::RecallElement(CHierarchyElement& element, CHierarchyArray* array,
                                      const qor::OrderServices& services, int level) {
  // An attached element has nothing to come back from.
  if (!element.m_detached || !element.Rejoin(array, services.units, level)) return false;
  JoinUnitToOrders(element, services);
  return true;
}

int CHierarchyPlatoon::RecallAllDetached(CHierarchyArray* array, const qor::OrderServices& services,
                                         int level) {
  bool rejoined = false;
  // The |= keeps calling RecallElement after a success; a short-circuiting || with rejoined on its
  // left would stop at the first element that came back.
  ForEachElement([&](CHierarchyElement& e, int) { rejoined |= RecallElement(e, array, services, level); });
  ElectLeaders(array, services.units);
  if (!rejoined) return 0;
  const CUOrdPlatoonFormation* formation = GetFormationOrder();
  if (formation && !formation->IsAreaFormation()) {
    // Copied because applying a formation may replace the order that holds this string.
    const std::string name = formation->m_formationName;
    ApplyFormationOrder(name, services, array, true, kNone, kNone, kNone);
  }
  return 1;
}

// Stops at the first successful recall. If two elements share the name and the first cannot
// rejoin, the second is still tried.
int CHierarchyPlatoon::RecallDetachedByName(const std::string& name, CHierarchyArray* array,
                                            const qor::OrderServices& services, int level) {
  bool rejoined = false;
  for (int i = 0; i < GetChildCount() && !rejoined; ++i) {
    CHierarchyElement* e = GetChild(i);
    if (e && e->m_name == name) rejoined = RecallElement(*e, array, services, level);
  }
  ElectLeaders(array, services.units);
  if (!rejoined) return 0;
  ReissueAfterRecall(array, services);
  return 1;
}

// For an element already attached to this platoon, so there is no Rejoin step; only its orders and
// the platoon's movement are brought up to date.
int CHierarchyPlatoon::TakeMovedElement(const CHierarchyElement& element, CHierarchyArray* array,
                                        const qor::OrderServices& services) {
  if (element.m_detached || element.m_destroyed || !services.units || IndexOfChild(&element) < 0) return 0;
  JoinUnitToOrders(element, services);
  ReissueAfterRecall(array, services);
  return 1;
}

// Without a formation the path is issued again. A formation is reapplied unless it is an area
// formation outside deployment, which is left as it stands.
void CHierarchyPlatoon::ReissueAfterRecall(CHierarchyArray* array, const qor::OrderServices& services) {
  const bool deployment = qor::App().IsDeploymentPhase();
  // A node held at a Stop stays held once play has begun.
  if (!FirstNodeHasStop(*m_path) || deployment) {
    const CUOrdPlatoonFormation* formation = GetFormationOrder();
    if (!formation) {
      IssuePath(services, false);
    } else if (!formation->IsAreaFormation() || deployment) {
      const std::string formationName = formation->m_formationName;
      ApplyFormationOrder(formationName, services, array, true, kNone, kNone, kNone);
    }
  }
  // Runs even when the platoon is held at a Stop and neither path nor formation was reissued.
  if (services.holes) services.holes->AssignUnitsToHoles(services.units, services.db);
}

// Recalls at platoon level and resets the path start after the leaders are elected, but reissues
// neither path nor formation.
int CHierarchyPlatoon::RefreshElements(const qor::OrderServices& services, CHierarchyArray* array) {
  bool rejoined = false;
  ForEachElement([&](CHierarchyElement& e, int) {
    rejoined |= RecallElement(e, array, services, qor::echelon::kPlatoon);
  });
  ElectLeaders(array, services.units);
  SetPathStart(services.units);
  return rejoined ? 1 : 0;
}

// Returns 0 when units, database or the side's hierarchy is absent. A level other than 1 returns 1
// with no element touched.
int CHierarchyPlatoon::RefreshCarriedUnits(const qor::OrderServices& services, int level, bool detach) {
  CHierarchyArray* array = services.units && services.db ? services.units->GetHierarchy(m_side) : nullptr;
  if (!array) return 0;
  if (level != 1) return 1;
  ForEachElement([&](CHierarchyElement& e, int) {
    if (e.m_destroyed) return;
    const CUnit* unit = GetUnitOf(e, services.units);
    // What remains are living, visible units that can dismount and are not mounted at present.
    if (!unit || unit->m_destroyed || unit->m_lockedInvisible || unit->IsMounted() ||
        !(unit->GetCapabilityBits() & qor::vcap::kDismount)) {
      return;
    }
    if (detach) {
      e.RefreshState(array, services, GetUnitSize());
    } else {
      e.Rejoin(array, services.units, GetUnitSize());
    }
  });
  return 1;
}

void CHierarchyPlatoon::JoinUnitToOrders(const CHierarchyElement& element,
                                         const qor::OrderServices& services) {
  CUnit* unit = GetUnitOf(element, services.units);
  if (!unit) return;
  // Under a formation order the unit gets no path of its own here; RecallAllDetached and
  // ReissueAfterRecall can reapply the formation instead.
  if (!GetFormationOrder() && !m_path->IsEmpty()) {
    if (!unit->m_path) unit->m_path = std::make_unique<CNodeArray>();
    unit->m_path->BuildFromPlatoonPath(m_path.get(), unit, services.db, services.units, element.m_unitIndex,
                                       element.m_unitArrayIndex, services.map, false);
  }
  if (m_orders->FindByMask(kMarchSpeedToggle)) {
    // A list with this one unit keeps the march speed order from being addressed to the whole
    // platoon.
    CTaskOrgArray list;
    list.m_side = m_side;
    list.Add(std::make_unique<CTaskOrg>(element.m_unitIndex, element.m_unitArrayIndex));
    services.units->ApplyOrderToPlatoon(kMarchSpeedBit, &list, nullptr, services, true, true, kNone, kNone,
                                        kNone, 0, 0);
  }
  unit->ApplyOrderToggles(m_orders.get(), services.db, services.map, services.units, element.m_unitIndex,
                          element.m_unitArrayIndex);
}
