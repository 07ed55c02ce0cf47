// Changes to the shape of a side's tree: drag-and-drop moves, the pending
// node's paste, and the unit events that mark or take out elements.
#include <memory>
#include <string>
#include <utility>

#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/document_services.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// A bit of its own beside the state bits 8, 4 and 2 that a unit event can carry, so a move is not
// read as a change of state.
constexpr int kMovedEvent = 0x10;

// A platoon or company that refuses to give up or take nodes.
bool IsNodeLocked(const CHierarchyPlatoon& node) { return node.m_locked || node.IsLocked(0); }

}  // namespace

// --- the node that holds a child --------------------------------------------------------

CHierarchyPlatoon* CHierarchyArray::HolderOf(const CObject* node, int* index) {
  // Searches from the top down: the array's own children, then each top-level platoon, each
  // company and the platoons inside it. *index is written only when a holder is found, so a
  // caller's preset of -1 survives a miss.
  if (!node) return nullptr;
  auto look = [&](CHierarchyPlatoon& holder) {
    const int i = holder.IndexOfChild(node);
    if (i >= 0 && index) *index = i;
    return i >= 0;
  };
  if (look(*this)) return this;
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && look(*p)) return p;
    CHierarchyCompany* c = GetCompany(i);
    if (!c) continue;
    if (look(*c)) return c;
    for (int j = 0; j < c->GetChildCount(); ++j) {
      CHierarchyPlatoon* inner = c->GetPlatoon(j);
      if (inner && look(*inner)) return inner;
    }
  }
  return nullptr;
}

// --- drag-and-drop --------------------------------------------------------------------

int CHierarchyArray::MoveNode(const std::string& dragged, const std::string& target, int* movedToTop,
                              CQorDatabase* db, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                              qor::UnitsComponent* units) {
  // The checks and lookups down to DetachChild leave the tree as it is, so a return of 0 means
  // nothing moved. toTop is cleared first and gives a valid target even when the caller passes no
  // movedToTop.
  int toTopLocal = 0;
  int& toTop = movedToTop ? *movedToTop : toTopLocal;
  toTop = 0;

  // The source: an element without locks, else an unlocked platoon.
  CHierarchyElement* element = FindElementByLabel(dragged);
  // From here on exactly one of element and platoon is set; a dragged name that matches neither is
  // refused.
  CHierarchyPlatoon* platoon = nullptr;
  if (element) {
    if (element->m_locked) return 0;
    // Without units the unit's own lock cannot be looked up, and only the element's mark counts.
    const CUnit* unit = units ? GetUnitOf(*element, units) : nullptr;
    if (unit && unit->IsLocked(0)) return 0;
  } else {
    platoon = FindPlatoon(dragged);
    if (!platoon || IsNodeLocked(*platoon)) return 0;
  }

  // The destination.
  CHierarchyPlatoon* dest = this;
  // direct says the destination is itself a child of the array, which lets a drop it cannot take
  // fall back to the top level. top says the node ends in the array, and becomes *movedToTop once
  // the move is done.
  bool direct = false;
  bool top = false;
  if (FindElementByLabel(target)) {
    // A drop on an element means the top level, not a place beside it: dest stays the array, and
    // the drop is refused unless ForEachElement meets an element of that name.
    bool underArray = false;
    ForEachElement([&](CHierarchyElement& e, int) { underArray = underArray || e.m_name == target; });
    if (!underArray) return 0;
    top = true;
  } else if (CHierarchyPlatoon* p = FindPlatoon(target)) {
    if (IsNodeLocked(*p)) return 0;
    dest = p;
    direct = IndexOfChild(p) >= 0;
  } else if (CHierarchyCompany* c = FindCompany(target)) {
    if (IsNodeLocked(*c)) return 0;
    dest = c;
    direct = true;
  } else {
    top = true;
  }
  if (platoon && dest->GetUnitSize() == qor::echelon::kPlatoon) {
    // Platoons hold no platoons: one dropped on a top-level platoon joins it
    // at the top level.
    if (!direct) return 0;
    // This also catches a platoon dropped on itself, so a node never becomes its own holder.
    dest = this;
    top = true;
  }
  // The array itself is never full: its max units would otherwise refuse
  // every drop on it.
  if (dest != this && dest->m_maxUnits != qor::kNotSet && dest->GetChildCount() >= dest->m_maxUnits) {
    // With a maximum of 4 and 4 children, a top-level platoon or company passes the drop on to the
    // array, while a platoon inside a company refuses it. A maximum of kNotSet sets no limit.
    if (!direct) return 0;
    dest = this;
    top = true;
  }

  // The holder the source leaves must not be locked.
  CObject* source = element ? static_cast<CObject*>(element) : platoon;
  int index = -1;
  CHierarchyPlatoon* holder = HolderOf(source, &index);
  if (!holder) return 0;
  if (holder != this && IsNodeLocked(*holder)) return 0;
  // The company that held it, directly or through its platoon.
  CHierarchyCompany* oldCompany = nullptr;
  // At most one of the two gets the order after the move: the company when there is one, else the
  // platoon. Both stay null when the source came from the top level.
  CHierarchyPlatoon* oldPlatoon = nullptr;
  if (holder != this) {
    if (holder->GetUnitSize() == qor::echelon::kCompany) {
      oldCompany = static_cast<CHierarchyCompany*>(holder);
    } else {
      oldPlatoon = holder;
      int unused = -1;
      // A platoon is held by the array or by a company, so a holder other than the array can be
      // cast to a company.
      CHierarchyPlatoon* above = HolderOf(holder, &unused);
      if (above && above != this) oldCompany = static_cast<CHierarchyCompany*>(above);
    }
  }
  // The company above a destination platoon, for its AI order.
  CHierarchyCompany* newCompany = nullptr;
  if (dest != this) {
    if (dest->GetUnitSize() == qor::echelon::kCompany) {
      newCompany = static_cast<CHierarchyCompany*>(dest);
    } else {
      int unused = -1;
      CHierarchyPlatoon* above = HolderOf(dest, &unused);
      if (above && above != this) newCompany = static_cast<CHierarchyCompany*>(above);
    }
  }

  const qor::OrderServices services{units, obstacles, holes, db, qor::App().GetGameMap()};
  // taken now owns the node, which keeps the raw pointers element and platoon valid until the
  // destination takes it over. index was found for this holder and must be used before its
  // children change.
  std::unique_ptr<CObject> taken = holder->DetachChild(index);
  if (element) {
    // Sent while the element is in no holder, so a search of the tree made by the event cannot
    // meet it.
    OnUnitEvent(kMovedEvent, element->m_unitIndex, element->m_unitArrayIndex, m_side, services);
    // The role belonged to the old holder; ElectAllLeaders below decides anew who leads.
    element->m_isLeader = 0;
    dest->AddChild(std::move(taken));
  } else {
    platoon->NotifyElements(kMovedEvent, this, services);
    // Both casts hold: taken is the dragged platoon, and the platoon-size check above has left
    // only the array or a company as dest.
    std::unique_ptr<CHierarchyPlatoon> moved(static_cast<CHierarchyPlatoon*>(taken.release()));
    // Into the array or a company; either takes its side.
    static_cast<CHierarchyCompany*>(dest)->AdoptChild(std::move(moved));
  }
  if (top) toTop = 1;

  // The destination takes the moved units under its orders. A recall reaches
  // only detached elements, so an attached element moved here joins the
  // orders of the node that now holds it.
  auto recall = [&](const CHierarchyElement& e) {
    if (!e.m_detached) dest->RecallDetachedByName(e.m_name, this, services, qor::echelon::kArray);
  };
  if (element) {
    // A single element is handed over directly, while a moved platoon has its elements recalled
    // one by one. In both cases a detached element is left as it is.
    if (!element->m_detached) dest->TakeMovedElement(*element, this, services);
  } else {
    for (int i = 0; i < platoon->GetChildCount(); ++i) {
      if (const CHierarchyElement* e = platoon->GetChild(i)) recall(*e);
    }
  }

  // Leaders are elected once the tree has its final shape, and before the nodes that lost or
  // gained units start their AI orders.
  ElectAllLeaders(db, units);
  if (oldCompany) {
    oldCompany->StartAIOrder(services);
  } else if (oldPlatoon) {
    oldPlatoon->StartAIOrder(services);
  }
  // A move to the top level starts no order on the receiving side. A platoon inside a company
  // passes the start to that company.
  if (dest != this) {
    if (newCompany) {
      newCompany->StartAIOrder(services);
    } else {
      dest->StartAIOrder(services);
    }
  }
  if (qor::DocumentServices* doc = qor::App().GetDocumentServices()) doc->SetModifiedFlag();
  qor::App().RefreshActiveView();
  return 1;
}

// --- the pending node ---------------------------------------------------------------------

void CHierarchyArray::SetPendingNode(std::unique_ptr<CObject> node, int kind) {
  // Takes ownership; a node still pending from before is destroyed here. kind must name the node's
  // real type, because the paste checks both.
  m_pendingNode = std::move(node);
  m_pendingKind = kind;
}

// Returns 0 with nothing pending or when the node does not fit, and then the node stays pending
// for another try. After a paste it is gone, so a second call returns 0.
int CHierarchyArray::PastePendingNode(CQorDatabase* db, qor::UnitsComponent* units, bool toSelection) {
  if (!m_pendingNode) return 0;
  CHierarchyPlatoon* dest = this;
  if (toSelection) {
    CHierarchyPlatoon* platoon = nullptr;
    CHierarchyCompany* company = nullptr;
    GetSelectedElement(&platoon, &company);
    // The selection redirects the paste only to a node that can hold the kind: an element goes to
    // a platoon or company, a platoon to a company. In other cases, such as a pending company, the
    // array takes it.
    if (m_pendingKind == qor::echelon::kElement && platoon) {
      dest = platoon;
    } else if ((m_pendingKind == qor::echelon::kElement || m_pendingKind == qor::echelon::kPlatoon) &&
               company) {
      dest = company;
    }
  }
  CObject* node = m_pendingNode.get();
  const int size = dest->GetUnitSize();
  // The stored kind and the actual class must agree before ownership leaves m_pendingNode, since
  // the branches below cast on the strength of it.
  if (m_pendingKind == qor::echelon::kElement && ExactChild<CHierarchyElement>(node)) {
    dest->AddChild(std::move(m_pendingNode));
  } else if (m_pendingKind == qor::echelon::kPlatoon && ExactChild<CHierarchyPlatoon>(node) &&
             size != qor::echelon::kPlatoon) {
    static_cast<CHierarchyCompany*>(dest)->AdoptChild(
        std::unique_ptr<CHierarchyPlatoon>(static_cast<CHierarchyPlatoon*>(m_pendingNode.release())));
  } else if (m_pendingKind == qor::echelon::kCompany && ExactChild<CHierarchyCompany>(node) && dest == this) {
    AdoptCompany(
        std::unique_ptr<CHierarchyCompany>(static_cast<CHierarchyCompany*>(m_pendingNode.release())));
  } else {
    return 0;
  }
  m_pendingKind = 0;
  ElectAllLeaders(db, units);
  if (m_tree && m_tree->IsShown()) {
    // The window is made again: the pasted node may bring a symbol its
    // pictures do not hold yet.
    m_tree->SetShown(false);
    m_tree->SetShown(true);
    // Filled after the window is made again, so the items go into the new one.
    FillTree(units);
  }
  return 1;
}

void CHierarchyArray::RefreshUnits(qor::UnitsComponent* units) {
  if (m_tree && m_tree->IsShown()) FillTree(units);
}

void CHierarchyArray::FillTree(qor::UnitsComponent* units) {
  if (!m_tree) return;
  // Cleared first, because the loop inserts the whole tree and a refill would otherwise double its
  // items.
  m_tree->DeleteAllItems();
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) {
      e->AddTreeItem(units, m_tree.get(), m_symbolNames, qor::kNoTreeItem, qor::echelon::kArray, m_side);
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->AddTreeItems(units, m_tree.get(), m_symbolNames, qor::kNoTreeItem);
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      c->AddTreeItems(units, m_tree.get(), m_symbolNames, qor::kNoTreeItem);
    }
  }
}

// --- unit events ------------------------------------------------------------------------

int CHierarchyArray::MarkMounted(qor::UnitsComponent* units, int unitIndex, int unitArrayIndex, int side,
                                 bool mounted) {
  int level = 0;
  // The unit is identified by both indices and the side; level comes back as the unit size of the
  // node holding the element, which the item's picture depends on.
  CHierarchyElement* e = FindElementOfUnit(unitIndex, unitArrayIndex, side, &level);
  if (!e) return 0;
  e->m_mounted = mounted ? 1 : 0;
  UpdateElementItem(units, e, level, "");
  return 1;
}

int CHierarchyArray::MarkDestroyed(int unitIndex, int unitArrayIndex, int side, CQorDatabase* db,
                                   qor::UnitsComponent* units) {
  int level = 0;
  CHierarchyElement* e = FindElementOfUnit(unitIndex, unitArrayIndex, side, &level);
  if (!e) return 0;
  e->m_destroyed = 1;
  UpdateElementItem(units, e, level, "");
  // The mark is set before the election so that the lost leader can be passed over. The loss of a
  // follower changes no leadership.
  if (e->m_isLeader) ElectAllLeaders(db, units);
  return 1;
}

std::unique_ptr<CHierarchyElement> CHierarchyArray::RemoveUnit(int unitIndex, int unitArrayIndex, int side,
                                                               bool keep) {
  std::unique_ptr<CHierarchyElement> kept;
  int level = 0;
  // The very element of the unit leaves its holder: a namesake elsewhere in
  // the tree stays where it is.
  if (CHierarchyElement* e = FindElementOfUnit(unitIndex, unitArrayIndex, side, &level)) {
    int index = -1;
    if (CHierarchyPlatoon* holder = HolderOf(e, &index)) {
      // The index belongs to the element just found, so the released child is that element and the
      // cast holds.
      kept.reset(static_cast<CHierarchyElement*>(holder->DetachChild(index).release()));
    }
  }
  // Its item goes with it: a shown tree keeps no item of a removed unit.
  if (kept && m_tree) {
    m_tree->DeleteItem(kept->m_treeItem);
    kept->m_treeItem = qor::kNoTreeItem;
  }
  // Runs even when the tree held no element of the unit, since the other elements name their units
  // by index too. A kept element has already left the tree by then.
  RenumberAfterUnitRemoved(unitIndex, unitArrayIndex, side);
  if (!keep) kept.reset();
  return kept;
}

int CHierarchyArray::HasFireDirection(int unitIndex, int unitArrayIndex, int side) const {
  int level = 0;
  const CHierarchyElement* e = FindElementOfUnit(unitIndex, unitArrayIndex, side, &level);
  // A destroyed or detached element answers 0 whatever its flag holds.
  if (!e || e->m_destroyed || e->m_detached) return 0;
  return e->m_fireDirection;
}

// --- the force's centre and hits ----------------------------------------------------------

int CHierarchyArray::GetForceCentroid(float* x, float* y, qor::UnitsComponent* units,
                                      CQorDatabase* db) const {
  *x = -99.0f;
  *y = -99.0f;
  // The result is a mean weighted by unit count. Three units at x 100 and a lone element at x 200
  // give (300 + 200) / 4 = 125, and the return value is 4.
  if (!units || !db) return 0;
  double sumX = 0.0;
  double sumY = 0.0;
  int total = 0;
  auto add = [&](float px, float py, int weight) {
    // A negative coordinate means no position. Such a node is dropped together with its weight, or
    // the -99 would pull the centre off.
    if (px < 0.0f || py < 0.0f || weight <= 0) return;
    sumX += static_cast<double>(px) * weight;
    sumY += static_cast<double>(py) * weight;
    total += weight;
  };
  for (int i = 0; i < GetChildCount(); ++i) {
    float px = -99.0f;
    float py = -99.0f;
    if (const CHierarchyCompany* c = GetCompany(i)) {
      // A company without a position of its own falls back to that of a child leader.
      if (!c->GetPosition(units, &px, &py, true)) c->GetChildLeaderPosition(&px, &py, units);
      add(px, py, c->CountUnitsWithCapability(0, units, db, false));
    } else if (const CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->GetPosition(units, &px, &py, false);
      add(px, py, p->CountUnitsWithCapability(0, units, db, false));
    } else if (const CHierarchyElement* e = GetChild(i)) {
      if (!IsUsable(*e)) continue;
      const CUnit* unit = GetUnitOf(*e, units);
      if (unit && !unit->IsUnavailable(0)) add(unit->m_x, unit->m_y, 1);
    }
  }
  // With nothing counted the division is skipped and both results stay at -99.
  if (total > 0) {
    *x = static_cast<float>(sumX / total);
    *y = static_cast<float>(sumY / total);
  }
  return total;
}

std::vector<CHierarchyPlatoon*> CHierarchyArray::CollectHitNodes(int x, int y, bool platoonFlag,
                                                                 bool companyFlag,
                                                                 qor::UnitsComponent* units) {
  std::vector<CHierarchyPlatoon*> hits;
  if (!platoonFlag && !companyFlag) return hits;
  // Goes from the last child to the first, so nodes later in the tree come earlier in the result.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CHierarchyPlatoon* node = platoonFlag ? GetPlatoon(i) : nullptr;
    // Companies are visited even when only platoons are wanted, as they may hold some; CollectHits
    // gets both flags to choose by. A top-level element yields no node and is passed over.
    if (!node) node = GetCompany(i);
    if (node) node->CollectHits(x, y, platoonFlag, companyFlag, &hits, units);
  }
  return hits;
}
