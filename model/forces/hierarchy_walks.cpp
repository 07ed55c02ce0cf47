// The array's versions of the shared operations that take in its companies:
// the company's version (the array's own elements and platoons), then each
// company child in child order.
#include <memory>
#include <string>

#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/order_services.h"

int CHierarchyArray::AddToTaskOrg(CTaskOrgArray* list, bool addName, bool includeDetached,
                                  bool includeMounted) {
  // Without a list nothing is added and 0 comes back, before the company's version is reached.
  if (!list) return 0;
  int added = CHierarchyCompany::AddToTaskOrg(list, addName, includeDetached, includeMounted);
  ForEachCompany([&](CHierarchyCompany& c, int) {
    added += c.AddToTaskOrg(list, addName, includeDetached, includeMounted);
  });
  // Set after the walk, so the list ends up with the array's side whatever side it had before.
  list->m_side = m_side;
  return added;
}

float CHierarchyArray::SumWeaponValue(int bosMask, int minPenetration, qor::UnitsComponent* units,
                                      CQorDatabase* db, int* count) const {
  // The one count pointer is handed on to each call and not touched here, so it has to be prepared
  // by the caller. Only the value sum is built up in this method.
  float sum = CHierarchyCompany::SumWeaponValue(bosMask, minPenetration, units, db, count);
  ForEachCompany(
      [&](CHierarchyCompany& c, int) { sum += c.SumWeaponValue(bosMask, minPenetration, units, db, count); });
  return sum;
}

void CHierarchyArray::RemoveElementsWithoutBos(int mask, qor::UnitsComponent* units, CQorDatabase* db) {
  CHierarchyCompany::RemoveElementsWithoutBos(mask, units, db);
  ForEachCompany([&](CHierarchyCompany& c, int) { c.RemoveElementsWithoutBos(mask, units, db); });
}

// Empties the array's own elements into the list, then does the same for each company and drops
// the company itself. Platoons that are direct children stay, and the result is the number of
// children left.
int CHierarchyArray::MoveElementsTo(qor::HierarchyChildren* list) {
  CHierarchyCompany::MoveElementsTo(list);
  // The index moves on only when nothing was removed, since the next child slides into the freed
  // place. With company, platoon, company: the first goes at 0, the platoon is then at 0 and
  // passed over, the last company goes at 1, and 1 is returned.
  for (int i = 0; i < GetChildCount();) {
    if (CHierarchyCompany* c = GetCompany(i)) {
      c->MoveElementsTo(list);
      // Removal comes after the company has handed over its elements; c must not be used past this
      // point.
      m_children.RemoveAt(i);
    } else {
      ++i;
    }
  }
  return GetChildCount();
}

int CHierarchyArray::CountUnitsWithCapability(int categoryMask, qor::UnitsComponent* units, CQorDatabase* db,
                                              bool includeDestroyed) const {
  int count = CHierarchyCompany::CountUnitsWithCapability(categoryMask, units, db, includeDestroyed);
  ForEachCompany([&](CHierarchyCompany& c, int) {
    count += c.CountUnitsWithCapability(categoryMask, units, db, includeDestroyed);
  });
  return count;
}

int CHierarchyArray::CountUnitsMatching(qor::UnitsComponent* units, CQorDatabase* db,
                                        int obstacleKinds) const {
  int count = CHierarchyCompany::CountUnitsMatching(units, db, obstacleKinds);
  ForEachCompany([&](CHierarchyCompany& c, int) { count += c.CountUnitsMatching(units, db, obstacleKinds); });
  return count;
}

// Adds up the units that meet the test over the array's own part and its companies, and can stop
// early. The own part comes first, so with stopAtFirstMet a hit there spares the companies
// altogether.
int CHierarchyArray::CountUnitsMeeting(int test, bool stopAtFirstMet, bool stopAtFirstFailure,
                                       const qor::UnitTestContext& context, int* examined) const {
  // Counts the units examined in this call alone. The stop test below compares it with sum, so it
  // must not start from whatever the caller already has in examined.
  int running = 0;
  int sum = CHierarchyCompany::CountUnitsMeeting(test, stopAtFirstMet, stopAtFirstFailure, context, &running);
  if (!(stopAtFirstMet && sum != 0)) {
    for (int i = 0; i < GetChildCount(); ++i) {
      const CHierarchyCompany* c = GetCompany(i);
      if (!c) continue;
      sum += c->CountUnitsMeeting(test, stopAtFirstMet, stopAtFirstFailure, context, &running);
      // Fewer met than examined means that at least one unit failed: 2 met out of 3 examined ends
      // the walk under stopAtFirstFailure, while 3 out of 3 goes on to the next company.
      if ((stopAtFirstMet && sum != 0) || (stopAtFirstFailure && sum < running)) break;
    }
  }
  // Added rather than stored, so a caller can run one counter through several nodes, as the loop
  // above does with running. Null means the caller does not want the number.
  if (examined) *examined += running;
  return sum;
}

int CHierarchyArray::CollectPassengers(qor::HierarchyChildren* list, qor::UnitsComponent* units, bool enable,
                                       int flags) const {
  if (!list) return 0;
  int added = CHierarchyCompany::CollectPassengers(list, units, enable, flags);
  ForEachCompany(
      [&](CHierarchyCompany& c, int) { added += c.CollectPassengers(list, units, enable, flags); });
  return added;
}

std::unique_ptr<CUnitRefArray> CHierarchyArray::CollectUnitRefs(qor::UnitsComponent* units, CQorDatabase* db,
                                                                int bosMask, int left, int top, int right,
                                                                int bottom) const {
  auto list = CHierarchyCompany::CollectUnitRefs(units, db, bosMask, left, top, right, bottom);
  // The company's version makes the list that everything else is merged into; if it gives none,
  // the companies are not asked.
  if (!list) return nullptr;
  ForEachCompany([&](CHierarchyCompany& c, int) {
    // Each company's refs arrive in a list of their own, which is freed at the end of the visit
    // once merged.
    const auto part = c.CollectUnitRefs(units, db, bosMask, left, top, right, bottom);
    list->MergeFrom(part.get());
  });
  return list;
}

int CHierarchyArray::GetBosFlags(qor::UnitsComponent* units, CQorDatabase* db) const {
  int flags = CHierarchyCompany::GetBosFlags(units, db);
  // Combined with or, not added, because several nodes can carry the same bit: 0x1 and 0x3 give
  // 0x3, where a sum would give 0x4.
  ForEachCompany([&](CHierarchyCompany& c, int) { flags |= c.GetBosFlags(units, db); });
  return flags;
}

// The result is that of the company's version alone; what the company children return is dropped,
// though they are refreshed as well.
int CHierarchyArray::RefreshCarriedUnits(const qor::OrderServices& services, int level, bool detach) {
  int result = CHierarchyCompany::RefreshCarriedUnits(services, level, detach);
  ForEachCompany([&](CHierarchyCompany& c, int) { c.RefreshCarriedUnits(services, level, detach); });
  return result;
}

void CHierarchyArray::ResetOrdersAndPath() {
  CHierarchyCompany::ResetOrdersAndPath();
  ForEachCompany([](CHierarchyCompany& c, int) { c.ResetOrdersAndPath(); });
}

void CHierarchyArray::LoadGraphics(const CPieceArray* pieces, float scale, bool nato) {
  CHierarchyCompany::LoadGraphics(pieces, scale, nato);
  ForEachCompany([&](CHierarchyCompany& c, int) { c.LoadGraphics(pieces, scale, nato); });
  // The tree is refilled last, after the nodes have been told to load their graphics, and only
  // while it is shown.
  if (m_tree && m_tree->IsShown()) FillTree(qor::App().GetUnitsComponent());
}

// Works from the bottom up: the companies, then the direct platoons, then the array's own order.
// Unlike its neighbours it does not go through the company's version but calls the step for its
// own order directly.
void CHierarchyArray::TickSuppressOrder(const qor::OrderServices& services) {
  ForEachCompany([&](CHierarchyCompany& c, int) { c.TickSuppressOrder(services); });
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.TickSuppressOrder(services); });
  TickOwnSuppressOrder(services);
}

// --- recall of detached elements -----------------------------------------------------------

int CHierarchyArray::RecallAllDetached(CHierarchyArray*, const qor::OrderServices& services, int) {
  // The recall is driven from the tree window, so without a shown tree it does nothing and reports
  // 0.
  if (!m_tree || !m_tree->IsShown()) return 0;
  constexpr int kLevel = qor::echelon::kArray;
  // The context text only chooses the branch: when it is empty the whole array is recalled,
  // otherwise the node to recall is looked up by the text of the selected item.
  if (!m_tree->GetContextText().empty()) {
    // The node right-clicked last decides, by the selected item.
    std::string text;
    if (!GetSelectedText(&text)) return 0;
    // The first kind that matches wins: a text that fits both a company and a platoon recalls the
    // company, and element labels are tried last.
    if (CHierarchyCompany* c = FindCompany(text)) return c->RecallAllDetached(this, services, kLevel);
    if (CHierarchyPlatoon* p = FindPlatoon(text)) return p->RecallAllDetached(this, services, kLevel);
    CHierarchyElement* e = FindElementByLabel(text);
    if (!e) return 0;
    for (int i = 0; i < GetChildCount(); ++i) {
      CHierarchyPlatoon* node = GetPlatoon(i);
      // A company can stand in a platoon pointer, so one call below serves both kinds. Children
      // that are elements leave node null and are passed over.
      if (!node) node = GetCompany(i);
      // The first node that recalls an element of this name ends the search. If none does, the
      // element found by its label rejoins on its own and its result is returned.
      if (node && node->RecallDetachedByName(e->m_name, this, services, kLevel)) return 1;
    }
    return e->Rejoin(this, services.units, kLevel);
  }
  // Recalls all direct children, each in the way of its kind. The single results are not gathered,
  // so 1 says that the walk ran, not that something came back.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) {
      e->Rejoin(this, services.units, kLevel);
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->RecallAllDetached(this, services, kLevel);
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      c->RecallAllDetached(this, services, kLevel);
    }
  }
  return 1;
}

int CHierarchyArray::CanRecallDetached() const {
  CObject* node = nullptr;
  int kind = 0;
  // The kind decides the cast, and static_cast checks nothing: any kind other than an element must
  // be a platoon or a class derived from it, such as a company.
  if (!GetSelectedItem(&node, &kind)) return 0;
  if (kind == qor::echelon::kElement) return static_cast<CHierarchyElement*>(node)->IsDetachedAlive();
  return static_cast<CHierarchyPlatoon*>(node)->CanRecallDetached();
}

// --- the rest of the walks -----------------------------------------------------------------

int CHierarchyArray::AllUnitsSatisfy(qor::UnitsComponent* units, CQorDatabase* db, int code) const {
  // The array's own part is asked first and the first failure ends the walk with 0. An array
  // without companies therefore gives the answer of its own part.
  if (!CHierarchyCompany::AllUnitsSatisfy(units, db, code)) return 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyCompany* c = GetCompany(i);
    if (c && !c->AllUnitsSatisfy(units, db, code)) return 0;
  }
  return 1;
}

int CHierarchyArray::CollectCarriers(qor::HierarchyChildren* list, qor::UnitsComponent* units,
                                     CQorDatabase* db, int* cargoKinds) const {
  // The same cargoKinds goes to each call, so the kinds of cargo can gather over the whole array;
  // it is not cleared here.
  int added = CHierarchyCompany::CollectCarriers(list, units, db, cargoKinds);
  ForEachCompany([&](CHierarchyCompany& c, int) { added += c.CollectCarriers(list, units, db, cargoKinds); });
  return added;
}

std::unique_ptr<CTaskOrgArray> CHierarchyArray::CollectInRect(float x1, float y1, float x2, float y2,
                                                              bool platoonFlag, bool companyFlag,
                                                              qor::UnitsComponent* units) {
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = m_side;
  // The array's own elements are not collected.
  for (int i = 0; i < GetChildCount(); ++i) {
    // Stays null when the flags leave a child out, and the merge below then skips it.
    std::unique_ptr<CTaskOrgArray> part;
    if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      if (platoonFlag) part = p->CollectInRect(x1, y1, x2, y2, true, units);
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      // Either flag is enough for a company, because it holds platoons as well: with platoonFlag
      // alone it is still asked, and is told that companies are not wanted. Direct platoons need
      // platoonFlag.
      if (platoonFlag || companyFlag)
        part = c->CollectInRect(x1, y1, x2, y2, platoonFlag, companyFlag, units);
    }
    if (part) list->Merge(*part);
  }
  return list;
}

int CHierarchyArray::DrawPath(CQorGameMap* map, qor::UnitsComponent* units, bool platoonPaths,
                              bool companyPath) {
  // The array's own path is not drawn.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      if (platoonPaths) p->DrawPath(map, units);
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      // With both flags set a company is drawn in two passes, first for the platoon paths and then
      // for the company path.
      if (platoonPaths) c->DrawPath(map, units, true, false, true);
      if (companyPath) c->DrawPath(map, units, false, true, false);
    }
  }
  // The number of children, whatever the flags let through, not the number of paths drawn.
  return GetChildCount();
}

// --- carrier groups of a mount order ----------------------------------------------------------

int CHierarchyArray::PlanMountGroups(CHierarchyPlatoon* carrierNode, CHierarchyPlatoon* passengerNode,
                                     qor::UnitsComponent* units, CQorDatabase* db) {
  // Only a missing argument gives 0. From here on the result is 1, also when there are no carriers
  // or passengers or when some passengers find no place.
  if (!carrierNode || !passengerNode || !units || !db) return 0;
  m_side = carrierNode->m_side;
  qor::HierarchyChildren carriers;
  qor::HierarchyChildren passengers;
  int cargoKinds = 0;
  // Carriers come first because their walk fills cargoKinds, which the passenger walk then takes
  // as its flags.
  carrierNode->CollectCarriers(&carriers, units, db, &cargoKinds);
  passengerNode->CollectPassengers(&passengers, units, true, cargoKinds);
  if (carriers.IsEmpty() || passengers.IsEmpty()) return 1;
  // One group per carrier: the carrier leading a company, its load a platoon.
  for (const auto& object : carriers) {
    const auto* carrier = ExactChild<CHierarchyElement>(object.get());
    if (!carrier) continue;
    // The group gets a copy of the carrier, marked as leader and as able to command a company, so
    // the elements in the lists keep their own flags.
    auto lead = std::make_unique<CHierarchyElement>(*carrier, true);
    lead->m_companyCommandCapable = 1;
    lead->m_isLeader = 1;
    auto group = std::make_unique<CHierarchyCompany>();
    group->AddChild(std::move(lead));
    // The load platoon starts empty. All groups are complete and adopted before the first
    // passenger is assigned, so each passenger can be weighed against all of them.
    group->AdoptChild(std::make_unique<CHierarchyPlatoon>());
    AdoptCompany(std::move(group));
  }
  for (const auto& object : passengers) {
    const auto* passenger = ExactChild<CHierarchyElement>(object.get());
    if (!passenger) continue;
    // The copy is handed over by reference, so a group that accepts it can take ownership; a copy
    // nobody took is freed at the end of the pass.
    auto copy = std::make_unique<CHierarchyElement>(*passenger, true);
    // A passenger no group takes walks: the carriers' scripts move
    // dismounted from now on.
    if (!AssignPassenger(copy, passengerNode, units, db)) qor::MarkDismountedTravel(carrierNode);
  }
  return 1;
}
