// A company's own additions (releasing and sorting its platoons, its
// children's leader position) and its versions of the orders, paths and
// recalls, which take in its platoons.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "model/battlefield/holes_component.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/units_component.h"

namespace {

// Marks an unknown coordinate or heading. Being negative, it also fails IsValid.
constexpr float kNone = -99.0f;
constexpr int kMarchSpeedBit = 0x200;

// Zero is a valid coordinate, as the map's edge; only negative values are refused.
bool IsValid(float x, float y) { return x >= 0.0f && y >= 0.0f; }

}  // namespace

// --- the company's additions ---------------------------------------------------------

void CHierarchyCompany::DeleteAllPlatoons(qor::HierarchyChildren* released) {
  // Without a list from the caller, the elements land in this local one and are destroyed on
  // return.
  qor::HierarchyChildren dropped;
  qor::HierarchyChildren& out = released ? *released : dropped;
  // The platoons' elements must be moved out first, because RemoveAll below destroys the platoons
  // with whatever they still hold. The company's own elements follow them into the list.
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.MoveElementsTo(&out); });
  for (auto& child : m_children.Elements()) {
    if (ExactChild<CHierarchyElement>(child.get())) out.Add(std::move(child));
  }
  m_children.RemoveAll();
}

// Reorders the children: platoons with engineers first, most engineers leading, then the others by
// falling mean protection, then the company's own elements. The count receives the number of
// platoons without engineers, and stays untouched if units or database is null. For example, A (no
// engineers, protection 50), B (2 engineers), C (none, 80) and D (3) become D, B, C, A, with a
// count of 2.
void CHierarchyCompany::SortPlatoons(qor::UnitsComponent* units, CQorDatabase* db, int* count) {
  if (!units || !db) return;
  if (count) *count = 0;
  struct Placed {
    std::unique_ptr<CObject> platoon;
    int engineers;
    int key;  // mean protection of a platoon without engineers
  };
  std::vector<Placed> order;
  qor::HierarchyChildren elements;
  // The children are taken out whole and the member emptied, so that it can be refilled in the new
  // order below.
  qor::HierarchyChildren::Items children = std::move(m_children.Elements());
  m_children.RemoveAll();
  for (auto& child : children) {
    const CHierarchyPlatoon* p = ExactChild<CHierarchyPlatoon>(child.get());
    if (!p) {
      // Children of any other class are not carried over.
      if (ExactChild<CHierarchyElement>(child.get())) elements.Add(std::move(child));
      continue;
    }
    const int engineers = p->CountUnitsWithCapability(qor::bos::kEngineer, units, db, false);
    const int key = engineers > 0 ? 0 : p->GetMeanProtection(units, db, nullptr);
    if (engineers == 0 && count) ++*count;
    auto before = order.begin();
    for (; before != order.end(); ++before) {
      // Finds the first platoon that must come after this one. A platoon with engineers passes
      // those with as many or more; one without passes all that have engineers, then those of
      // equal or higher protection. The strict comparisons keep equal platoons in their old order.
      if (engineers > 0 ? before->engineers < engineers : before->engineers == 0 && before->key < key) break;
    }
    order.insert(before, Placed{std::move(child), engineers, key});
  }
  for (Placed& placed : order) m_children.Add(std::move(placed.platoon));
  for (auto& e : elements.Elements()) m_children.Add(std::move(e));
}

// A result of 1 means only that a platoon was found and asked; x and y may still be kNone, so
// callers must check them. Both pointers are written without a test and must not be null.
int CHierarchyCompany::GetChildLeaderPosition(float* x, float* y, qor::UnitsComponent* units) const {
  *x = kNone;
  *y = kNone;
  if (units) {
    for (int i = 0; i < GetChildCount(); ++i) {
      const CHierarchyPlatoon* p = GetPlatoon(i);
      if (!p) continue;
      // Only the first platoon is asked, even when it gives no position.
      p->GetLeaderPosition(x, y, units, false);
      if (*x == kNone || *y == kNone) p->GetLeaderPosition(x, y, units, true);
      return 1;
    }
  }
  // Reached without units or without a platoon among the children. The result is then the child
  // count, and the position stays kNone.
  return GetChildCount();
}

// --- orders and paths ------------------------------------------------------------------

void CHierarchyCompany::ResetOrders(const qor::OrderServices& services, std::unique_ptr<CNodeArray>*) {
  // Copied before the reset, so that the path can be issued again at the end from the company's
  // position after it.
  auto kept = std::make_unique<CNodeArray>(*m_path);
  // With a copy supplied the platoon version neither keeps nor re-issues the path.
  auto supplied = std::make_unique<CNodeArray>(*m_path);
  CHierarchyPlatoon::ResetOrders(services, &supplied);
  // Without children the reset ends here and the kept path is not issued again.
  if (GetChildCount() == 0) return;
  // Each platoon is likewise given a copy of its own path, which stops it from issuing that path
  // itself. The company's path is laid once for all of them below.
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    auto copy = std::make_unique<CNodeArray>(*p.m_path);
    p.ResetOrders(services, &copy);
  });
  SetPathStart(services.units);
  if (!kept->IsEmpty()) {
    // Obstacles and holes are left out for the re-issue only; the caller's services stay as they
    // are.
    qor::OrderServices plain = services;
    plain.obstacles = nullptr;
    plain.holes = nullptr;
    CopyPathToPosition(*kept, plain, true);
  }
}

// The company's own elements decide if they have a heading. Otherwise the first platoon with a
// known one does; headings are not averaged.
float CHierarchyCompany::GetHeading(qor::UnitsComponent* units) const {
  const float own = CHierarchyPlatoon::GetHeading(units);
  if (own != kNone) return own;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    const float heading = p ? p->GetHeading(units) : kNone;
    if (heading != kNone) return heading;
  }
  return kNone;
}

int CHierarchyCompany::CopyPathToPosition(const CNodeArray& nodes, const qor::OrderServices& services,
                                          bool withStart) {
  float x = kNone;
  float y = kNone;
  GetLeaderPathPoint(services.units, &x, &y, false);
  // Without a leader position or a first node there is nothing to shift the path to, so the old
  // path stays and nothing is issued.
  if (!IsValid(x, y) || nodes.IsEmpty() || !nodes.GetAt(0)) return 0;
  auto path = std::make_unique<CNodeArray>();
  const int made = withStart ? path->CopyWithStart(nodes, x, y, services.map)
                             : path->CopyTranslated(nodes, x, y, services.map);
  if (made) {
    m_path = std::move(path);
    // A formation order places the units itself, so the platoons get paths of their own only
    // without one. Each then fits the company's new path to its own position.
    if (!GetFormationOrder()) {
      const CNodeArray copy(*m_path);
      ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.CopyPathToPosition(copy, services, true); });
    }
  }
  // Also runs when no new path was made; m_path is then still the earlier one.
  IssuePath(services, false);
  return made;
}

// Returns 1 whenever units, database and map are present, even for an empty node list. In that
// case the path itself is not replaced, but the path start and the march speed order are still
// set.
int CHierarchyCompany::SetPath(const CNodeArray& nodes, const qor::OrderServices& services) {
  if (!services.units || !services.db || !services.map) return 0;
  SetPathStart(services.units);
  if (!nodes.IsEmpty()) {
    m_path = std::make_unique<CNodeArray>(nodes);
    // The platoons follow only if the company's own path could be issued and no formation order
    // places them.
    if (IssuePath(services, false) && !GetFormationOrder()) {
      ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
        float x = kNone;
        float y = kNone;
        p.GetLeaderPathPoint(services.units, &x, &y, true);
        // Leaves out just this platoon; the others still get their path.
        if (!IsValid(x, y)) return;
        p.SetPathFrom(x, y, nodes, services.map, true);
        p.IssuePath(services, true);
      });
    }
  }
  CTaskOrgArray list;
  list.m_side = m_side;
  services.units->ApplyOrderToPlatoon(kMarchSpeedBit, &list, this, services, true, true, kNone, kNone, kNone,
                                      0, 0);
  return 1;
}

void CHierarchyCompany::TickSuppressOrder(const qor::OrderServices& services) {
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.TickSuppressOrder(services); });
  TickOwnSuppressOrder(services);
}

void CHierarchyCompany::TickOwnSuppressOrder(const qor::OrderServices& services) {
  CUnitOrder* order = m_orders->FindByMask(qor::order_type::kSuppress);
  // A tick that returns 0 has ended the order, which is then removed from the list. Other results
  // leave it running.
  if (!order || order->Tick(this, services) != 0) return;
  // Found again by identity: the tick may have changed the list.
  for (int i = 0; i < m_orders->GetSize(); ++i) {
    if (m_orders->GetAt(i) == order) {
      m_orders->RemoveAt(i);
      break;
    }
  }
}

void CHierarchyCompany::SetSuppressPoint(qor::UnitsComponent* units, float x, float y, float value) {
  CHierarchyPlatoon::SetSuppressPoint(units, x, y, value);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.SetSuppressPoint(units, x, y, value); });
}

// A running order of the same name is updated in place and restarted, leaving the platoons' orders
// alone. If there is none, or copying the values or starting fails, the AI orders of the platoons
// and the company are cleared and a copy of the new one is run.
int CHierarchyCompany::AssignAIOrder(CUOrdAIOrder* order, const qor::OrderServices& services) {
  if (!order) return 0;
  m_aiOrders->MergeAIOrder(order);
  CUOrdAIOrder* running = m_orders->FindAIOrder();
  if (running && running->m_orderName == order->m_orderName && running->CopyDataValuesFrom(order) &&
      running->Start(this, services)) {
    return 1;
  }
  ForEachPlatoon([](CHierarchyPlatoon& p, int) { p.ClearAIOrders(); });
  m_orders->RemoveAIOrders();
  return RunAIOrderCopy(order, services);
}

// --- detached elements ---------------------------------------------------------------------

int CHierarchyCompany::CanRecallDetached() const {
  // Locked input hides detached elements: the answer is 0 even if some could be recalled.
  if (IsInputLocked()) return 0;
  if (CHierarchyPlatoon::CanRecallDetached()) return 1;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && p->CanRecallDetached()) return 1;
  }
  return 0;
}

int CHierarchyCompany::RecallAllDetached(CHierarchyArray* array, const qor::OrderServices& services,
                                         int level) {
  // Read once, before elements rejoin, so that the whole recall follows one rule.
  const bool formation = GetFormationOrder() != nullptr;
  bool rejoined = false;
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    if (formation) {
      // The company's formation places every unit: they take its orders.
      for (int i = 0; i < p.GetChildCount(); ++i) {
        CHierarchyElement* e = p.GetChild(i);
        if (e && e->m_detached && e->Rejoin(array, services.units, qor::echelon::kPlatoon)) {
          JoinUnitToOrders(*e, services);
          rejoined = true;
        }
      }
    } else {
      rejoined |= p.RecallAllDetached(array, services, qor::echelon::kPlatoon) != 0;
    }
  });
  // Leaders are chosen again once the platoons' elements are back and before the company recalls
  // its own.
  ElectLeaders(array, services.units);
  // The compound assignment makes the call even when rejoined is already true; a short-circuiting
  // test would leave the company's own elements detached.
  rejoined |= CHierarchyPlatoon::RecallAllDetached(array, services, level) != 0;
  return rejoined ? 1 : 0;
}

int CHierarchyCompany::RecallDetachedByName(const std::string& name, CHierarchyArray* array,
                                            const qor::OrderServices& services, int level) {
  const bool formation = GetFormationOrder() != nullptr;
  bool rejoined = false;
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    if (!formation) {
      rejoined |= p.RecallDetachedByName(name, array, services, qor::echelon::kPlatoon) != 0;
      return;
    }
    for (int i = 0; i < p.GetChildCount(); ++i) {
      CHierarchyElement* e = p.GetChild(i);
      if (!e || e->m_name != name || !e->m_detached) continue;
      if (e->Rejoin(array, services.units, qor::echelon::kPlatoon)) {
        JoinUnitToOrders(*e, services);
        rejoined = true;
        // Ends the search in this platoon only. The other platoons are still searched, so one
        // element of that name may rejoin in each.
        break;
      }
    }
  });
  ElectLeaders(array, services.units);
  // The company's own elements are searched only if no platoon had a match.
  if (!rejoined) return CHierarchyPlatoon::RecallDetachedByName(name, array, services, level);
  ReissueAfterRecall(array, services);
  return 1;
}

int CHierarchyCompany::RefreshElements(const qor::OrderServices& services, CHierarchyArray* array) {
  if (!services.units || !array) return 0;
  CHierarchyPlatoon::RefreshElements(services, array);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.RefreshElements(services, array); });
  // Order matters: elements are refreshed first, then leaders are chosen among them, and only then
  // is the path start set.
  ElectLeaders(array, services.units);
  SetPathStart(services.units);
  return 1;
}

int CHierarchyCompany::RefreshCarriedUnits(const qor::OrderServices& services, int level, bool detach) {
  const int own = CHierarchyPlatoon::RefreshCarriedUnits(services, level, detach);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.RefreshCarriedUnits(services, level, detach); });
  // Reports the company's own elements only; the platoons' results are dropped.
  return own;
}
