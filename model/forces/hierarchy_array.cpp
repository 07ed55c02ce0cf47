/*
 * Keeps one side's force as a tree of companies, platoons and elements, and keeps the tree window
 * in step with it. The methods tell children apart through GetChild, GetPlatoon and GetCompany,
 * and look-ups keep the first match in their own search order. Look-ups by unit go through
 * LocateUnit, whose indices the other methods turn back into nodes. The tree model links the force
 * to the screen: its shown hook opens and closes the window, and the update methods reach its
 * items through the handles stored in the nodes.
 */
#include "model/forces/hierarchy_array.h"

#include <utility>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/orders/node_array.h"
#include "model/units/unit.h"

QOR_IMPLEMENT_SERIAL(CHierarchyArray, CHierarchyCompany, 1)

CHierarchyArray::CHierarchyArray() : m_tree(std::make_unique<qor::HierarchyTree>()) {
  m_key = kDefaultArrayKey;
  HookTree();
}

CHierarchyArray::CHierarchyArray(const CHierarchyArray& src, bool structureOnly)
    : m_fileName(src.m_fileName) {
  // The copied scalar fields are the company copy's: a structural copy keeps
  // the key of a default node.
  m_key = kDefaultKey;
  CopyFieldsOf(src, structureOnly);
  // A full copy gets an empty tree model of its own, with a hook to this array and not to the
  // source. A structural copy leaves m_tree null, which is why the destructor and the item updates
  // test it.
  if (!structureOnly) {
    m_tree = std::make_unique<qor::HierarchyTree>();
    HookTree();
  }
  for (int i = 0; i < src.GetChildCount(); ++i) {
    if (const CHierarchyElement* e = src.GetChild(i)) {
      m_children.Add(std::make_unique<CHierarchyElement>(*e, structureOnly));
    } else if (const CHierarchyPlatoon* p = src.GetPlatoon(i)) {
      m_children.Add(std::make_unique<CHierarchyPlatoon>(*p, structureOnly));
    } else if (const CHierarchyCompany* c = src.GetCompany(i)) {
      m_children.Add(std::make_unique<CHierarchyCompany>(*c, structureOnly));
    }
  }
}

CHierarchyArray::~CHierarchyArray() {
  // The window goes first: it must not outlive the tree it shows.
  m_treeWindow.reset();
  // The hook holds a pointer to this array, so it is cleared before the members go; the tree could
  // otherwise call OnTreeShown on an array being destroyed.
  if (m_tree) m_tree->SetShownHook(nullptr);
}

// --- the tree window ----------------------------------------------------------------------

void CHierarchyArray::HookTree() {
  // Needs m_tree to exist already, as it is used untested. The captured pointer stays good because
  // the array cannot be copied or assigned, and the destructor removes the hook.
  m_tree->SetShownHook([this](bool shown) { OnTreeShown(shown); });
}

void CHierarchyArray::OnTreeShown(bool shown) {
  if (shown) {
    // The window is made at the first showing and kept after it closes, so later showings reuse
    // it. Without an application, or when it gives no window, showing the tree does nothing more.
    if (!m_treeWindow && qor::HasApp()) m_treeWindow = qor::App().CreateHierarchyTreeWindow(this);
    if (m_treeWindow) m_treeWindow->Open();
  } else if (m_treeWindow && m_treeWindow->IsOpen()) {
    m_treeWindow->Close();
  }
}

// --- children by kind -----------------------------------------------------------------------

CHierarchyCompany* CHierarchyArray::GetCompany(int index) const {
  return ExactChild<CHierarchyCompany>(m_children.GetAt(index));
}

// Takes ownership and answers the new child's index, or kNotSet for null. The side is set before
// the company joins, so no child ever sits in the tree with a foreign side.
int CHierarchyArray::AdoptCompany(std::unique_ptr<CHierarchyCompany> company) {
  qor::NoteHierarchyChange();
  if (!company) return qor::kNotSet;
  company->SetSide(m_side);
  return m_children.Add(std::move(company));
}

// --- look-ups by name ------------------------------------------------------------------------

CHierarchyElement* CHierarchyArray::FindElementByLabel(const std::string& name) const {
  // The qualified call runs the platoon's version on the array itself; a plain call would come
  // straight back to this override and never end.
  if (CHierarchyElement* own = CHierarchyPlatoon::FindElementByLabel(name)) return own;
  CHierarchyElement* found = nullptr;
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    // The walk does not stop at a match, so the test on found keeps the first one and spares the
    // later platoons a search.
    if (!found) found = p.FindElementByLabel(name);
  });
  ForEachCompany([&](CHierarchyCompany& c, int) {
    if (!found) found = c.FindElementByLabel(name);
  });
  return found;
}

std::unique_ptr<CHierarchyElement> CHierarchyArray::RemoveElementByLabel(const std::string& name) {
  if (auto own = CHierarchyPlatoon::RemoveElementByLabel(name)) return own;
  std::unique_ptr<CHierarchyElement> found;
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    // Here the test also protects data: without it a second element of the same name would be
    // removed too, and assigning it would delete the first.
    if (!found) found = p.RemoveElementByLabel(name);
  });
  ForEachCompany([&](CHierarchyCompany& c, int) {
    if (!found) found = c.RemoveElementByLabel(name);
  });
  return found;
}

CHierarchyPlatoon* CHierarchyArray::FindPlatoon(const std::string& name) const {
  CHierarchyPlatoon* found = nullptr;
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    if (!found && p.m_name == name) found = &p;
  });
  ForEachCompany([&](CHierarchyCompany& c, int) {
    // Companies are asked only after every direct platoon, so a direct platoon wins over one of
    // the same name inside a company, whatever the child order.
    if (!found) found = c.CHierarchyCompany::FindChildPlatoon(name);
  });
  return found;
}

std::unique_ptr<CHierarchyPlatoon> CHierarchyArray::RemovePlatoon(const std::string& name) {
  // Qualified because the virtual RemoveChildPlatoon of this class calls RemovePlatoon, which
  // would recurse without end.
  if (auto own = CHierarchyCompany::RemoveChildPlatoon(name)) return own;
  std::unique_ptr<CHierarchyPlatoon> found;
  ForEachCompany([&](CHierarchyCompany& c, int) {
    if (!found) found = c.CHierarchyCompany::RemoveChildPlatoon(name);
  });
  return found;
}

CHierarchyCompany* CHierarchyArray::FindCompany(const std::string& name) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyCompany* c = GetCompany(i);
    if (c && c->m_name == name) return c;
  }
  return nullptr;
}

std::unique_ptr<CHierarchyCompany> CHierarchyArray::RemoveCompany(const std::string& name) {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyCompany* c = GetCompany(i);
    if (c && c->m_name == name) {
      // The cast is sound because GetCompany has just found a company at this index. Returning at
      // once matters as well: detaching a child changes the list being walked.
      return std::unique_ptr<CHierarchyCompany>(
          static_cast<CHierarchyCompany*>(m_children.Detach(i).release()));
    }
  }
  return nullptr;
}

// Goes strictly in child order, unlike FindPlatoon. With company A holding a platoon "1st" as
// child 0 and a direct platoon "1st" as child 1, this finds the one in A, while FindPlatoon finds
// the direct one.
CHierarchyPlatoon* CHierarchyArray::FindUnitNamed(const std::string& name) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      if (p->m_name == name) return p;
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      if (c->m_name == name) return c;
      if (CHierarchyPlatoon* inner = c->CHierarchyCompany::FindChildPlatoon(name)) return inner;
    }
  }
  return nullptr;
}

CHierarchyPlatoon* CHierarchyArray::FindPlatoonAndCompany(const std::string& name,
                                                          CHierarchyCompany** company) const {
  if (company) *company = nullptr;
  // The company's version is named on purpose: the array's own override also searches inside
  // companies, and a match there would return with *company still null.
  if (CHierarchyPlatoon* own = CHierarchyCompany::FindChildPlatoon(name)) return own;
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyCompany* c = GetCompany(i);
    if (CHierarchyPlatoon* p = c ? c->CHierarchyCompany::FindChildPlatoon(name) : nullptr) {
      if (company) *company = c;
      return p;
    }
  }
  return nullptr;
}

CHierarchyElement* CHierarchyArray::FindElementByName(const std::string& name, CHierarchyPlatoon** platoon,
                                                      CHierarchyCompany** company) const {
  CHierarchyPlatoon* localPlatoon = nullptr;
  CHierarchyCompany* localCompany = nullptr;
  // The references stand for the caller's variables or for local ones, so the walk can write both
  // outs without testing for null each time.
  CHierarchyPlatoon*& outPlatoon = platoon ? *platoon : localPlatoon;
  CHierarchyCompany*& outCompany = company ? *company : localCompany;
  for (int i = 0; i < GetChildCount(); ++i) {
    // Outs left by children passed over do not describe the match.
    outPlatoon = nullptr;
    outCompany = nullptr;
    if (CHierarchyElement* e = GetChild(i)) {
      if (e->m_name == name) return e;
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      outPlatoon = p;
      // A null answer with an out set means the name belongs to that platoon or company, not to an
      // element.
      if (p->m_name == name) return nullptr;
      if (CHierarchyElement* found = p->FindElementByLabel(name)) return found;
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      outCompany = c;
      if (c->m_name == name) return nullptr;
      CHierarchyPlatoon* inner = nullptr;
      CHierarchyElement* found = c->FindNamedInPlatoons(name, &inner);
      // An element found without a platoon sits directly in the company. When found is null, inner
      // must be set to get here, so the name test below never reads through a null pointer.
      if (found || inner) {
        outPlatoon = inner;
        // A platoon of the company bearing the name ends the search too.
        if (found || inner->m_name == name) return found;
      }
    }
  }
  // Clears what the last child left, so null in both outs together with a null answer means that
  // nothing bears the name.
  outPlatoon = nullptr;
  outCompany = nullptr;
  return nullptr;
}

int CHierarchyArray::FindChildByLabel(const std::string& name) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    const CHierarchyPlatoon* p = e ? nullptr : GetPlatoon(i);
    const CHierarchyCompany* c = e || p ? nullptr : GetCompany(i);
    if ((e && e->m_name == name) || (p && p->m_name == name) || (c && c->m_name == name)) return i;
  }
  return qor::kNotSet;
}

// Elements, platoons and companies share one set of names. The comparison is by object, so a node
// being renamed can be passed as `ignore` and does not clash with itself.
bool CHierarchyArray::IsNameTaken(const std::string& name, const CObject* ignore) const {
  const CObject* element = FindElementByLabel(name);
  if (element && element != ignore) return true;
  const CObject* platoon = FindPlatoon(name);
  if (platoon && platoon != ignore) return true;
  const CObject* company = FindCompany(name);
  return company && company != ignore;
}

CHierarchyPlatoon* CHierarchyArray::FindParentOf(const std::string& name, int* index) {
  if (CHierarchyPlatoon* parent = CHierarchyCompany::FindParentOf(name, index)) return parent;
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyCompany* c = GetCompany(i);
    if (!c) continue;
    if (c->m_name == name) {
      // The index is always a position within the parent returned: here the company's place in the
      // array, below a place within the company or one of its platoons.
      if (index) *index = i;
      return this;
    }
    if (CHierarchyPlatoon* parent = c->FindParentOf(name, index)) return parent;
  }
  return nullptr;
}

// --- look-ups by unit -----------------------------------------------------------------------

int CHierarchyArray::LocateUnit(int unitIndex, int unitArrayIndex, int* platoonIndex,
                                int* companyIndex) const {
  int ownPlatoon = qor::kNotSet;
  int ownCompany = qor::kNotSet;
  int found = qor::kNotSet;
  // Companies and platoons are searched in child order, and the array's own elements only if those
  // fail. For an element at 4 in platoon 1 of the company at child 3, the answer is 4 with platoon
  // 1 and company 3.
  for (int i = 0; i < GetChildCount() && found == qor::kNotSet; ++i) {
    if (const CHierarchyCompany* c = GetCompany(i)) {
      int inner = qor::kNotSet;
      found = c->FindUnitInPlatoons(unitIndex, unitArrayIndex, &inner);
      if (found != qor::kNotSet) {
        ownPlatoon = inner;
        ownCompany = i;
      }
    } else if (const CHierarchyPlatoon* p = GetPlatoon(i)) {
      found = p->FindUnit(unitIndex, unitArrayIndex);
      if (found != qor::kNotSet) ownPlatoon = i;
    }
  }
  if (found == qor::kNotSet) found = FindUnit(unitIndex, unitArrayIndex);
  if (platoonIndex) *platoonIndex = ownPlatoon;
  if (companyIndex) *companyIndex = ownCompany;
  return found;
}

CHierarchyElement* CHierarchyArray::FindElementOfUnit(int unitIndex, int unitArrayIndex, int side,
                                                      int* level) const {
  if (side != m_side) return nullptr;
  if (side == 0) unitArrayIndex = 0;
  int platoonIndex = qor::kNotSet;
  int companyIndex = qor::kNotSet;
  const int index = LocateUnit(unitIndex, unitArrayIndex, &platoonIndex, &companyIndex);
  if (index == qor::kNotSet) return nullptr;
  const CHierarchyCompany* company = companyIndex >= 0 ? GetCompany(companyIndex) : nullptr;
  const CHierarchyPlatoon* platoon = nullptr;
  // The platoon index counts within the company when there is one, else within the array. Platoon
  // 1 with company 3 is child 1 of the company at child 3, not child 1 of the array.
  if (platoonIndex >= 0) platoon = company ? company->GetPlatoon(platoonIndex) : GetPlatoon(platoonIndex);
  int where = qor::echelon::kArray;
  CHierarchyElement* element;
  if (platoon) {
    element = platoon->GetChild(index);
    where = qor::echelon::kPlatoon;
  } else if (company) {
    element = company->GetChild(index);
    where = qor::echelon::kCompany;
  } else {
    element = GetChild(index);
  }
  // The level is written only on success, so a caller must not read it after a null answer.
  if (element && level) *level = where;
  return element;
}

// Takes unitArrayIndex as given and checks no side, unlike FindElementOfUnit. Null covers both a
// unit not found and one directly under the array; LocateUnit tells them apart.
CHierarchyPlatoon* CHierarchyArray::GetContainerOfUnit(int unitIndex, int unitArrayIndex) const {
  int platoonIndex = qor::kNotSet;
  int companyIndex = qor::kNotSet;
  if (LocateUnit(unitIndex, unitArrayIndex, &platoonIndex, &companyIndex) == qor::kNotSet) return nullptr;
  CHierarchyCompany* company = companyIndex >= 0 ? GetCompany(companyIndex) : nullptr;
  if (platoonIndex >= 0) return company ? company->GetPlatoon(platoonIndex) : GetPlatoon(platoonIndex);
  return company;
}

// --- tree, side ------------------------------------------------------------------------------------

int CHierarchyArray::ReplaceTreeItem(qor::TreeItem oldItem, qor::TreeItem newItem) {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) {
      if (e->m_treeItem == oldItem) {
        e->m_treeItem = newItem;
        return 1;
      }
      continue;
    }
    CHierarchyPlatoon* node = GetPlatoon(i);
    if (!node) node = GetCompany(i);
    if (!node) continue;
    if (node->m_treeItem == oldItem) {
      node->m_treeItem = newItem;
      return 1;
    }
    // A node that does not hold the item itself passes the search to its children; the first
    // replacement ends the whole walk.
    if (node->ReplaceTreeItem(oldItem, newItem)) return 1;
  }
  return 0;
}

void CHierarchyArray::RenumberAfterUnitRemoved(int removedIndex, int unitArrayIndex, int side) {
  CHierarchyCompany::RenumberAfterUnitRemoved(removedIndex, unitArrayIndex, side);
  ForEachCompany(
      [&](CHierarchyCompany& c, int) { c.RenumberAfterUnitRemoved(removedIndex, unitArrayIndex, side); });
}

// The companies are given the side as well, so that they agree with the array just as AdoptCompany
// ensures for a newly added one.
void CHierarchyArray::SetSide(int side) {
  CHierarchyCompany::SetSide(side);
  ForEachCompany([&](CHierarchyCompany& c, int) { c.SetSide(side); });
}

void CHierarchyArray::UpdateElementItem(qor::UnitsComponent* units, CHierarchyElement* element, int level,
                                        const std::string& newText) {
  if (!m_tree || !element || !m_tree->Exists(element->m_treeItem)) return;
  const CUnit* unit = units ? GetUnitOf(*element, units) : nullptr;
  // The new text only signals that the text changed; what is shown is the element's name, so a
  // rename must be stored before this call.
  if (!newText.empty()) m_tree->SetItemText(element->m_treeItem, element->m_name);
  int image = 0;
  if (element->ComputeTreeImage(unit, m_symbolNames, level, &image)) {
    m_tree->SetItemImage(element->m_treeItem, image, image);
  }
  if (unit && unit->IsLocked(0x400000)) {
    m_tree->DeleteItem(element->m_treeItem);
    // The handle is cleared along with the item, so the element no longer refers to an item that
    // is gone.
    element->m_treeItem = qor::kNoTreeItem;
  }
}

void CHierarchyArray::UpdatePlatoonItem(CHierarchyPlatoon* node, const std::string& newText) {
  if (!m_tree || !node || !m_tree->Exists(node->m_treeItem)) return;
  const int size = node->GetUnitSize();
  // The array is itself a platoon by inheritance, and its size is kArray, so passing the root here
  // changes nothing.
  if (size != qor::echelon::kPlatoon && size != qor::echelon::kCompany) return;
  if (!newText.empty()) m_tree->SetItemText(node->m_treeItem, node->m_name);
  int image = 0;
  if (node->ComputeTreeImage(m_symbolNames, &image)) m_tree->SetItemImage(node->m_treeItem, image, image);
  // The builder keeps the items of invisible nodes so they can still be edited. With no
  // application running the item is removed, as outside the builder.
  if (node->IsLocked(qor::lock::kInvisible) && !(qor::HasApp() && qor::App().IsBuilder())) {
    m_tree->DeleteItem(node->m_treeItem);
    node->m_treeItem = qor::kNoTreeItem;
  }
}
