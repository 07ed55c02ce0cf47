/*
 * Widens the platoon operations to a company, whose one child list mixes single elements with
 * platoons. The loops ask GetChild and GetPlatoon for the same index and branch on which one
 * answers, so child indices count both kinds together. Searches and updates treat the company's
 * own elements here and hand the rest to each platoon's version of the same method. A node joining
 * through AdoptChild takes the company's side first, and SetSide later carries a change down to
 * the platoons.
 */
#include "model/forces/hierarchy_company.h"

#include <utility>

#include "common/geometry.h"
#include "model/orders/node_array.h"

QOR_IMPLEMENT_SERIAL(CHierarchyCompany, CHierarchyPlatoon, 1)

CHierarchyCompany::CHierarchyCompany(const CHierarchyPlatoon& src, bool structureOnly) {
  // The platoon base is default-constructed here, not copied from the source, so both the fields
  // and the children have to be brought over explicitly.
  CopyFieldsOf(src, structureOnly);
  CopyChildrenOf(src, structureOnly);
}

CHierarchyCompany::~CHierarchyCompany() = default;

void CHierarchyCompany::CopyChildrenOf(const CHierarchyPlatoon& src, bool structureOnly) {
  // The source may be a plain platoon, which has no GetPlatoon; the cast then gives null and only
  // its elements are copied. Since skipped children leave no gap, an index in the copy can be
  // lower than in the source.
  const auto* company = dynamic_cast<const CHierarchyCompany*>(&src);
  for (int i = 0; i < src.GetChildCount(); ++i) {
    if (const CHierarchyElement* e = src.GetChild(i)) {
      m_children.Add(std::make_unique<CHierarchyElement>(*e, structureOnly));
    } else if (const CHierarchyPlatoon* p = company ? company->GetPlatoon(i) : nullptr) {
      m_children.Add(std::make_unique<CHierarchyPlatoon>(*p, structureOnly));
    }
  }
}

// --- children by kind ---------------------------------------------------------------

CHierarchyElement* CHierarchyCompany::GetChild(int index) const {
  return ExactChild<CHierarchyElement>(m_children.GetAt(index));
}

CHierarchyPlatoon* CHierarchyCompany::GetPlatoon(int index) const {
  // The match is on the exact class, so an element gives null here, and so would a child of a
  // class derived from the platoon.
  return ExactChild<CHierarchyPlatoon>(m_children.GetAt(index));
}

int CHierarchyCompany::AdoptChild(std::unique_ptr<CHierarchyPlatoon> node) {
  qor::NoteHierarchyChange();
  // A null node is refused with kNotSet, but the change has already been noted by then.
  if (!node) return qor::kNotSet;
  node->SetSide(m_side);
  return m_children.Add(std::move(node));
}

// --- look-ups ------------------------------------------------------------------------

int CHierarchyCompany::FindUnitInPlatoons(int unitIndex, int unitArrayIndex, int* platoonIndex) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    // Platoons come before the company's own elements. If child 2 is a platoon whose element 1
    // names the unit, the result is 1 and *platoonIndex is 2; the two indices belong to different
    // lists.
    const int found = p ? p->FindUnit(unitIndex, unitArrayIndex) : qor::kNotSet;
    if (found != qor::kNotSet) {
      if (platoonIndex) *platoonIndex = i;
      return found;
    }
  }
  if (platoonIndex) *platoonIndex = qor::kNotSet;
  return FindUnit(unitIndex, unitArrayIndex);
}

CHierarchyElement* CHierarchyCompany::FindNamedInPlatoons(const std::string& name,
                                                          CHierarchyPlatoon** platoon) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    // Cleared on each round, so an own element found after a platoon that had no match is not
    // reported with that platoon.
    if (platoon) *platoon = nullptr;
    if (CHierarchyElement* e = GetChild(i)) {
      if (e->m_name == name) return e;
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      if (platoon) *platoon = p;
      // A platoon bearing the name ends the search: the caller learns where it is.
      if (p->m_name == name) return nullptr;
      if (CHierarchyElement* found = p->FindElementByLabel(name)) return found;
    }
  }
  if (platoon) *platoon = nullptr;
  return nullptr;
}

CHierarchyPlatoon* CHierarchyCompany::FindChildPlatoon(const std::string& name) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && p->m_name == name) return p;
  }
  return nullptr;
}

std::unique_ptr<CHierarchyPlatoon> CHierarchyCompany::RemoveChildPlatoon(const std::string& name) {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && p->m_name == name) {
      // Detach takes the child out of the list and release hands on its ownership. The downcast
      // holds because GetPlatoon has just matched this child's class. The loop ends here, so the
      // shifted indices do no harm.
      return std::unique_ptr<CHierarchyPlatoon>(
          static_cast<CHierarchyPlatoon*>(m_children.Detach(i).release()));
    }
  }
  return nullptr;
}

CHierarchyElement* CHierarchyCompany::FindElementByLabel(const std::string& name) const {
  // The qualified call runs the platoon's version on this node; without the qualifier the method
  // would call itself without end. An own element therefore wins over one of the same name in a
  // platoon.
  if (CHierarchyElement* own = CHierarchyPlatoon::FindElementByLabel(name)) return own;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    if (CHierarchyElement* e = p ? p->FindElementByLabel(name) : nullptr) return e;
  }
  return nullptr;
}

std::unique_ptr<CHierarchyElement> CHierarchyCompany::RemoveElementByLabel(const std::string& name) {
  if (auto own = CHierarchyPlatoon::RemoveElementByLabel(name)) return own;
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    if (auto e = p ? p->RemoveElementByLabel(name) : nullptr) return e;
  }
  return nullptr;
}

int CHierarchyCompany::HasChildNamed(const std::string& name) const {
  // Takes in elements inside the platoons as well as the platoons' own names, whereas
  // FindChildByLabel looks at direct children alone.
  return FindElementByLabel(name) != nullptr || FindChildPlatoon(name) != nullptr;
}

int CHierarchyCompany::FindChildByLabel(const std::string& name) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    const CHierarchyPlatoon* p = e ? nullptr : GetPlatoon(i);
    if ((e && e->m_name == name) || (p && p->m_name == name)) return i;
  }
  return qor::kNotSet;
}

CHierarchyPlatoon* CHierarchyCompany::FindParentOf(const std::string& name, int* index) {
  // Own elements get a full pass before any platoon is entered. With "A" in the platoon at child 0
  // and another "A" as the company's own child 3, the result is the company and index 3. The index
  // always refers to the returned parent's children.
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (e && e->m_name == name) {
      if (index) *index = i;
      return this;
    }
  }
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    if (!p) continue;
    if (p->m_name == name) {
      if (index) *index = i;
      return this;
    }
    if (CHierarchyPlatoon* parent = p->FindParentOf(name, index)) return parent;
  }
  return nullptr;
}

// --- tree, task organisation, side ------------------------------------------------------

int CHierarchyCompany::AddToTaskOrg(CTaskOrgArray* list, bool addName, bool includeDetached,
                                    bool includeMounted) {
  if (!list) return 0;
  list->m_side = m_side;
  if (addName) list->AddUnique(std::make_unique<CHierarchyTaskOrg>(qor::kNotSet, qor::kNotSet, m_name));
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) {
      // A destroyed element is left out whatever the flags. One that is both mounted and detached
      // needs both include flags to be listed.
      if (e->m_destroyed || (e->m_mounted && !includeMounted) || (e->m_detached && !includeDetached))
        continue;
      e->AddToTaskOrg(list);
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->AddToTaskOrg(list, addName, includeDetached, includeMounted);
    }
  }
  return 1;
}

int CHierarchyCompany::ReplaceTreeItem(qor::TreeItem oldItem, qor::TreeItem newItem) {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) {
      if (e->m_treeItem == oldItem) {
        e->m_treeItem = newItem;
        return 1;
      }
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      // A platoon's own item is compared here, before its children are searched, because this
      // method does not test the item of the node it is called on. The caller has to check the
      // company's own item itself.
      if (p->m_treeItem == oldItem) {
        p->m_treeItem = newItem;
        return 1;
      }
      if (p->ReplaceTreeItem(oldItem, newItem)) return 1;
    }
  }
  return 0;
}

int CHierarchyCompany::AddTreeItems(qor::UnitsComponent* units, qor::HierarchyTree* tree,
                                    const std::vector<std::string>& symbolNames, qor::TreeItem parent) {
  // An invisible company hides everything under it too.
  if (!tree || IsLocked(qor::lock::kInvisible)) return 0;
  int image = 0;
  if (!ComputeTreeImage(symbolNames, &image)) image = 0;
  // The company's item must exist before the loop, since the children are inserted under
  // m_treeItem.
  m_treeItem = tree->InsertItem(parent, m_name, image, image);
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) {
      e->AddTreeItem(units, tree, symbolNames, m_treeItem, qor::echelon::kCompany, m_side);
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->AddTreeItems(units, tree, symbolNames, m_treeItem);
    }
  }
  // Counts all children, including those that added no item because they are invisible.
  return GetChildCount();
}

void CHierarchyCompany::ListSymbolNames(std::vector<std::string>* names) const {
  if (!names) return;
  auto addOnce = [names](const std::string& name) {
    // A name's position in this list selects its block of tree pictures, so new names go at the
    // end and the earlier positions stay valid.
    if (qor::FindSymbolName(*names, name) < 0) names->push_back(name);
  };
  addOnce(GetSymbolName());
  for (int i = 0; i < GetChildCount(); ++i) {
    if (const CHierarchyElement* e = GetChild(i)) {
      addOnce(e->GetSymbolName());
    } else if (const CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->ListSymbolNames(names);
    }
  }
}

void CHierarchyCompany::RenumberAfterUnitRemoved(int removedIndex, int unitArrayIndex, int side) {
  RenumberOwnElements(removedIndex, unitArrayIndex, side);
  ForEachPlatoon(
      [&](CHierarchyPlatoon& p, int) { p.RenumberAfterUnitRemoved(removedIndex, unitArrayIndex, side); });
}

void CHierarchyCompany::SetSide(int side) {
  // The platoon's version runs on this node first; the platoons are then set one by one, so a
  // company changes side as a whole.
  CHierarchyPlatoon::SetSide(side);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.SetSide(side); });
}
