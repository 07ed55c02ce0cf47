// The builder's cut and delete of tree nodes, the name lists and the
// clamping of unit-array indexes when battle-plan unit lists go.

#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"

// --- name lists ----------------------------------------------------------------------------

void CHierarchyPlatoon::ListNames(std::vector<std::string>* names) const {
  // Walks the force tree level by level to gather names, clamp unit-array indexes and look for
  // detached elements, and takes the selected node out of it. The company and side versions run
  // the platoon version for what they hold directly, then descend into their children. A removed
  // node is either destroyed or kept as the pending node, after which the tree is filled again.
  if (!names) return;
  // Names are appended and the list is not cleared, which lets the levels above collect into one
  // list.
  names->push_back(m_name);
  ForEachElement([&](const CHierarchyElement& e, int) { names->push_back(e.m_name); });
}

void CHierarchyCompany::ListNames(std::vector<std::string>* names) const {
  if (!names) return;
  CHierarchyPlatoon::ListNames(names);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) { p.ListNames(names); });
}

void CHierarchyArray::ListNames(std::vector<std::string>* names) const {
  if (!names) return;
  CHierarchyPlatoon::ListNames(names);
  // A child that is neither platoon nor company is passed over here; direct elements are left to
  // the call above.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (const CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->ListNames(names);
    } else if (const CHierarchyCompany* c = GetCompany(i)) {
      c->ListNames(names);
    }
  }
}

// --- unit-array indexes ----------------------------------------------------------------------

void CHierarchyPlatoon::SetUnitArrayList(bool withList, int count) {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) e->ClampUnitArrayIndex(count, withList);
  }
}

void CHierarchyCompany::SetUnitArrayList(bool withList, int count) {
  // The company's direct elements are clamped here, those inside its platoons in the loop.
  CHierarchyPlatoon::SetUnitArrayList(withList, count);
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyPlatoon* p = GetPlatoon(i)) p->SetUnitArrayList(withList, count);
  }
}

void CHierarchyArray::SetUnitArrayList(bool withList, int count) {
  CHierarchyPlatoon::SetUnitArrayList(withList, count);
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->SetUnitArrayList(withList, count);
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      c->SetUnitArrayList(withList, count);
    }
  }
}

// --- detached elements -------------------------------------------------------------------------

bool CHierarchyPlatoon::HasDetachedElement() const {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    // A destroyed element does not count, even if it is still marked detached.
    if (e && e->m_detached && !e->m_destroyed) return true;
  }
  return false;
}

bool CHierarchyCompany::HasDetachedElement() const {
  if (CHierarchyPlatoon::HasDetachedElement()) return true;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && p->HasDetachedElement()) return true;
  }
  return false;
}

// --- cut and delete ---------------------------------------------------------------------------

void CHierarchyArray::ReopenTree(qor::UnitsComponent* units) {
  FillTree(units);
  // A closed window stays closed; an open one is closed and opened again after the refill.
  if (m_treeWindow && m_treeWindow->IsOpen()) {
    m_treeWindow->Close();
    m_treeWindow->Open();
  }
}

bool CHierarchyArray::RemoveSelected(qor::UnitsComponent* units, bool deleteNode) {
  CObject* node = nullptr;
  int kind = 0;
  if (!GetSelectedItem(&node, &kind) || !node) return false;
  // A company has nowhere to be pasted but the side itself: it is deleted only.
  if (kind == qor::echelon::kCompany && !deleteNode) return false;
  int index = -1;
  CHierarchyPlatoon* parent = HolderOf(node, &index);
  // The slot must really hold the selected node, otherwise a stale index would detach a different
  // child.
  if (!parent || index < 0 || parent->GetChildObject(index) != node) return false;
  // Ownership moves from the parent to this pointer, so from here on the node lives only as long
  // as its new owner keeps it.
  std::unique_ptr<CObject> removed = parent->DetachChild(index);
  if (deleteNode) {
    // The node is destroyed before the tree is refilled; the raw node pointer must not be used
    // after this.
    removed.reset();
  } else {
    // On a cut the pending slot takes ownership, together with the kind of node it holds.
    SetPendingNode(std::move(removed), kind);
  }
  ReopenTree(units);
  return true;
}
