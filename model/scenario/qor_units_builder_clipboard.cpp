// The builder's unit clipboard: units copied and cut with their hierarchy
// items, deleted with the later entries renumbered, pasted back into any
// side through one merge that asks for every clashing name, and the tree's
// cut, paste and detach.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_package.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

bool WizardMode() { return qor::HasApp() && qor::App().IsBuilder() && qor::App().State().builderWizardMode; }

// The New Name dialog preset with `name`; false on Cancel.
bool AskNewName(std::string& name) {
  return qor::HasApp() && qor::App().AskText("Enter a new name", "New Name", name);
}

// The text a designation prompt gives: "/ x" + " " for platoon and company,
// nothing for an empty entry; false when the prompt is cancelled.
bool AskDesignation(const char* level, bool battalion, std::string* text) {
  qor::AfxMessageBox(std::string("Enter a ") + level + " for units and hierarchies in this package.",
                     "Question", qor::MsgButtons::Ok, qor::MsgIcon::Question);
  std::string entry;
  if (!AskNewName(entry)) return false;
  *text = qor::PackageLevelText(entry, battalion);
  return true;
}

using NameSet = std::unordered_set<std::string>;

// The platoon and company names of the given hierarchies as
// CQorUnits::FindPlatoonByName finds them (platoons and companies under a
// hierarchy, and the platoons of its companies). The merge asks once per
// pasted element while the sides stay as they are: one walk answers all.
NameSet NodeNames(std::initializer_list<const CHierarchyArray*> hierarchies) {
  NameSet names;
  for (const CHierarchyArray* hierarchy : hierarchies) {
    if (!hierarchy) continue;
    for (int i = 0; i < hierarchy->GetChildCount(); ++i) {
      if (const CHierarchyPlatoon* p = hierarchy->GetPlatoon(i)) {
        names.insert(p->m_name);
      } else if (const CHierarchyCompany* c = hierarchy->GetCompany(i)) {
        names.insert(c->m_name);
        for (int k = 0; k < c->GetChildCount(); ++k) {
          if (const CHierarchyPlatoon* inner = c->GetPlatoon(k)) names.insert(inner->m_name);
        }
      }
    }
  }
  return names;
}

// Whether no unit entry of the list stands for every unit list (a
// negative unit-array index).
bool NamesOneListEach(const CTaskOrgArray& list) {
  for (const auto& e : list) {
    if (e && !e->IsHierarchyKind() && e->m_unitArrayIndex < 0) return false;
  }
  return true;
}

// The entries of a selection for its unique adds, answered as
// CTaskOrgArray::AddUnique answers (a unit entry matches on its unit index
// and on an equal unit-array index, or any when either is negative; a
// hierarchy entry on its name) without walking the list for each add: a
// paste of hundreds of units adds an entry for each, then its list.
class SelectionIndex {
 public:
  explicit SelectionIndex(const CTaskOrgArray& list) { Rebuild(list); }
  void Rebuild(const CTaskOrgArray& list) {
    m_units.clear();
    m_anyArray.clear();
    m_unitIndexes.clear();
    m_names.clear();
    for (const auto& e : list) {
      if (e) Note(*e);
    }
  }
  // CTaskOrgArray::AddUnique on `list`, whose entries this index holds.
  void AddUnique(CTaskOrgArray& list, std::unique_ptr<CTaskOrg> entry) {
    if (!entry) return;
    bool found;
    if (entry->IsHierarchyKind()) {
      const auto* h = dynamic_cast<const CHierarchyTaskOrg*>(entry.get());
      found = m_names.count(h ? h->m_name : std::string()) != 0;
    } else {
      const int unit = entry->m_unitIndex, array = entry->m_unitArrayIndex;
      found = array < 0 ? m_unitIndexes.count(unit) != 0
                        : m_units.count(Key(unit, array)) != 0 || m_anyArray.count(unit) != 0;
    }
    if (found) return;
    Note(*entry);
    list.Add(std::move(entry));
  }
  // Whether no unit entry stands for every unit list (a negative index).
  bool NamesOneListEach() const { return m_anyArray.empty(); }
  // CTaskOrgArray::Merge of `other` into `list`.
  void Merge(CTaskOrgArray& list, const CTaskOrgArray& other) {
    for (const auto& e : other) {
      if (!e) continue;
      const auto* h = e->IsHierarchyKind() ? dynamic_cast<const CHierarchyTaskOrg*>(e.get()) : nullptr;
      if (h) {
        AddUnique(list, std::make_unique<CHierarchyTaskOrg>(h->m_unitIndex, h->m_unitArrayIndex, h->m_name));
      } else {
        AddUnique(list, std::make_unique<CTaskOrg>(e->m_unitIndex, e->m_unitArrayIndex));
      }
    }
  }

 private:
  void Note(const CTaskOrg& e) {
    if (e.IsHierarchyKind()) {
      // An entry of the hierarchy kind that is no hierarchy entry names nothing.
      if (const auto* h = dynamic_cast<const CHierarchyTaskOrg*>(&e)) m_names.insert(h->m_name);
      return;
    }
    m_unitIndexes.insert(e.m_unitIndex);
    if (e.m_unitArrayIndex < 0) {
      m_anyArray.insert(e.m_unitIndex);
    } else {
      m_units.insert(Key(e.m_unitIndex, e.m_unitArrayIndex));
    }
  }
  static uint64_t Key(int unit, int array) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(unit)) << 32) | static_cast<uint32_t>(array);
  }

  std::unordered_set<uint64_t> m_units;  // unit and unit-array index, the index not negative
  std::unordered_set<int> m_anyArray;
  std::unordered_set<int> m_unitIndexes;
  NameSet m_names;
};

constexpr const char* kElementTaken = "This element name already exists.\nDo you want to choose another one?";
constexpr const char* kPlatoonTaken = "This platoon name already exists.\nDo you want to choose another one?";
constexpr const char* kCompanyTaken = "This company name already exists.\nDo you want to choose another one?";

// The name made free of `used` as the hierarchy editors ask for it: No or
// Cancel gives up. The name taken joins `used`.
bool FreeName(std::string& name, const char* question, NameSet& used) {
  while (name.empty() || used.count(name)) {
    if (qor::AfxMessageBox(question, "Error!", qor::MsgButtons::YesNo, qor::MsgIcon::Error) !=
        qor::MsgResult::Yes)
      return false;
    std::string entered = name;
    if (!AskNewName(entered)) return false;
    name = entered;
  }
  used.insert(name);
  return true;
}

bool FreeNodeNames(CHierarchyPlatoon& node, NameSet& used) {
  const bool company = node.GetUnitSize() == qor::echelon::kCompany;
  if (!FreeName(node.m_name, company ? kCompanyTaken : kPlatoonTaken, used)) return false;
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (CHierarchyElement* e = node.GetChild(i)) {
      if (!FreeName(e->m_name, kElementTaken, used)) return false;
    } else if (company) {
      CHierarchyPlatoon* p = static_cast<CHierarchyCompany&>(node).GetPlatoon(i);
      if (p && !FreeNodeNames(*p, used)) return false;
    }
  }
  return true;
}

// The working hierarchy's items moved into the destination, each name made
// free of the destination's once (one set for the whole graft, so that a
// large side is not walked again for every item): companies at the top,
// platoons under a target company, elements under the target; each item's
// units and nested nodes go to `pasted`. An item whose rename is given up
// stays behind. False, with nothing moved, when the target cannot take
// what would go under it.
bool GraftItems(CHierarchyArray& dest, CHierarchyArray& working, CHierarchyPlatoon* target,
                CTaskOrgArray* pasted, SelectionIndex& pastedIndex) {
  CHierarchyCompany* targetCompany =
      target && target != &dest && target->GetUnitSize() == qor::echelon::kCompany
          ? static_cast<CHierarchyCompany*>(target)
          : nullptr;
  if (target && target != &dest) {
    int incoming = 0;
    for (int i = 0; i < working.GetChildCount(); ++i) {
      if (working.GetChild(i) || (targetCompany && working.GetPlatoon(i))) ++incoming;
    }
    if (target->m_maxUnits > 0 && target->GetChildCount() + incoming > target->m_maxUnits) return false;
  }
  std::vector<std::string> names;
  dest.ListNames(&names);
  NameSet used(names.begin(), names.end());
  for (int i = 0; i < working.GetChildCount();) {
    CHierarchyCompany* company = working.GetCompany(i);
    CHierarchyPlatoon* platoon = company ? nullptr : working.GetPlatoon(i);
    CHierarchyElement* element = company || platoon ? nullptr : working.GetChild(i);
    CHierarchyPlatoon* node = company ? company : platoon;
    const bool free =
        node ? FreeNodeNames(*node, used) : element && FreeName(element->m_name, kElementTaken, used);
    if (!free) {
      ++i;
      continue;
    }
    // The item's own list first, then taken into the pasted list: the same
    // entries as the item adding them there one by one when every entry
    // names one unit list (entries then match only their equals).
    auto addTo = [&](CTaskOrgArray* list) {
      if (node) {
        node->AddToTaskOrg(list, true, true, true);
      } else {
        element->AddToTaskOrg(list);
      }
    };
    CTaskOrgArray own;
    addTo(&own);
    if (pastedIndex.NamesOneListEach() && NamesOneListEach(own)) {
      pastedIndex.Merge(*pasted, own);
    } else {
      addTo(pasted);
      pastedIndex.Rebuild(*pasted);
    }
    std::unique_ptr<CObject> child = working.DetachChild(i);
    if (company) {
      dest.AdoptCompany(std::unique_ptr<CHierarchyCompany>(static_cast<CHierarchyCompany*>(child.release())));
    } else if (platoon) {
      (targetCompany ? static_cast<CHierarchyCompany*>(targetCompany) : &dest)
          ->AdoptChild(std::unique_ptr<CHierarchyPlatoon>(static_cast<CHierarchyPlatoon*>(child.release())));
    } else {
      (target ? target : &dest)->AddChild(std::move(child));
    }
  }
  return true;
}

// Every element of the hierarchy by the unit index it names (unit-array
// index 0), found in one walk.
void IndexElements(CHierarchyPlatoon& node, std::vector<CHierarchyElement*>& byUnit) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (CHierarchyElement* e = node.GetChild(i)) {
      const int u = e->m_unitIndex;
      if (e->m_unitArrayIndex == 0 && u >= 0 && u < static_cast<int>(byUnit.size()) && !byUnit[u])
        byUnit[static_cast<size_t>(u)] = e;
    } else if (node.GetUnitSize() >= qor::echelon::kCompany) {
      if (CHierarchyPlatoon* p = static_cast<CHierarchyCompany&>(node).GetPlatoon(i))
        IndexElements(*p, byUnit);
    }
  }
}

// A copy of `source` whose companies gave way to their platoons and
// elements, for a destination that refuses companies where they would go.
std::unique_ptr<CHierarchyArray> DissolveCompanies(const CHierarchyArray& source) {
  auto flat = std::make_unique<CHierarchyArray>();
  flat->m_side = source.m_side;
  for (int i = 0; i < source.GetChildCount(); ++i) {
    if (const CHierarchyCompany* company = source.GetCompany(i)) {
      for (int k = 0; k < company->GetChildCount(); ++k) {
        if (const CHierarchyPlatoon* platoon = company->GetPlatoon(k)) {
          flat->AdoptChild(std::make_unique<CHierarchyPlatoon>(*platoon, false));
        } else if (const CHierarchyElement* element = company->GetChild(k)) {
          flat->AddChild(std::make_unique<CHierarchyElement>(*element, false));
        }
      }
    } else if (const CHierarchyPlatoon* platoon = source.GetPlatoon(i)) {
      flat->AdoptChild(std::make_unique<CHierarchyPlatoon>(*platoon, false));
    } else if (const CHierarchyElement* element = source.GetChild(i)) {
      flat->AddChild(std::make_unique<CHierarchyElement>(*element, false));
    }
  }
  return flat;
}

// Removes the element itself, whatever another element's name became.
void RemoveElement(CHierarchyArray& hierarchy, CHierarchyElement* element) {
  if (!element) return;
  element->m_name = std::string("\x01removed");
  hierarchy.RemoveElementByLabel(element->m_name);
}

void ReopenIfOpen(CHierarchyArray* hierarchy, qor::UnitsComponent* units) {
  const qor::HierarchyTreeWindow* window = hierarchy ? hierarchy->GetTreeWindow() : nullptr;
  if (window && window->IsOpen()) hierarchy->ReopenTree(units);
}

}  // namespace

// --- copy, cut and delete ------------------------------------------------------------------------

bool CQorUnits::CopyUnitsToClipboard(const CTaskOrgArray* selection, CUnitArray* clipUnits,
                                     CHierarchyArray* clipHierarchy, bool cut,
                                     const std::function<void(int, int, int)>& deleted) {
  if (!selection || !clipUnits || !clipHierarchy) return false;
  const int side = selection->m_side;
  if (side < 0 || side > 2 || !HasUnitsLoaded(side)) return false;
  CHierarchyArray* hierarchy = PresentHierarchy(side);
  clipHierarchy->m_side = side;
  if (hierarchy) qor::MergeTaskOrg(*clipHierarchy, hierarchy, selection, false);
  if (side == 0) {
    if (!qor::CopyTaskOrgUnits(*GetFriendlyUnits(), -1, selection, clipUnits, clipHierarchy)) return false;
  } else {
    for (int a = 0; a < GetPlanCount(side); ++a) {
      const CUnitArray* plan = GetPlan(side, a);
      if (plan && !qor::CopyTaskOrgUnits(*plan, a, selection, clipUnits, clipHierarchy)) return false;
    }
  }
  // A selection that names no unit fills nothing: Paste stays off.
  if (clipUnits->IsEmpty()) return false;
  if (cut) {
    if (hierarchy) {
      CHierarchyArray removed;
      qor::MergeTaskOrg(removed, hierarchy, selection, true);
    }
    DeleteUnits(selection, true, deleted);
  }
  ReopenIfOpen(hierarchy, this);
  return true;
}

bool CQorUnits::DeleteUnits(const CTaskOrgArray* selection, bool noAsk,
                            const std::function<void(int, int, int)>& deleted) {
  if (!selection) return false;
  if (!noAsk &&
      qor::AfxMessageBox("This will permanently delete these units.\nDo you wish to continue?", "Warning!",
                         qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  const int side = selection->m_side;
  struct Entry {
    int unit, array;
    bool done;
  };
  std::vector<Entry> entries;
  for (const auto& e : *selection) {
    if (e && !e->IsHierarchyKind()) entries.push_back({e->m_unitIndex, e->m_unitArrayIndex, false});
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].done) continue;
    const Entry gone = entries[i];
    entries[i].done = true;
    if (!DeleteUnit(gone.unit, gone.array, side, false, false)) continue;
    if (deleted) deleted(side, side == 0 ? 0 : gone.array, gone.unit);
    // The later entries of the same list still name their units; a second
    // entry of the deleted unit names nothing any more.
    for (size_t k = i + 1; k < entries.size(); ++k) {
      Entry& e = entries[k];
      if (e.done || (side != 0 && e.array != gone.array)) continue;
      if (e.unit == gone.unit) {
        e.done = true;
      } else if (e.unit > gone.unit) {
        --e.unit;
      }
    }
  }
  return true;
}

// --- paste and merge ---------------------------------------------------------------------------------

bool CQorUnits::PasteUnits(const CUnitArray* clipUnits, const CHierarchyArray* clipHierarchy, int side,
                           CTaskOrgArray* selection, CQorGameMap* map, CQorDatabase* db) {
  if (!clipUnits || !clipHierarchy || !selection || !db) return false;
  int arrayIndex = qor::kNotSet;
  CUnitArray* dest = GetSideUnitArray(side, &arrayIndex);
  CHierarchyArray* hierarchy = PresentHierarchy(side);
  if (!dest || !hierarchy) return false;
  return MergeUnitSet(side, selection, hierarchy, dest, side == 0 ? 0 : arrayIndex, db, map, true,
                      clipHierarchy, clipUnits, nullptr);
}

bool CQorUnits::MergeUnitSet(int side, CTaskOrgArray* selection, CHierarchyArray* destHierarchy,
                             CUnitArray* destUnits, int arrayIndex, CQorDatabase* db, CQorGameMap* map,
                             bool paste, const CHierarchyArray* srcHierarchy, const CUnitArray* srcUnits,
                             CHierarchyPlatoon* target) {
  if (!selection || !destHierarchy || !destUnits || !db) return false;
  if (paste && (!srcHierarchy || !srcUnits)) return false;
  selection->m_side = side;
  const int key = side == 0 ? 0 : arrayIndex;

  // 1-2. Working copies, and a package's designations.
  std::unique_ptr<CUnitArray> units;
  std::unique_ptr<CHierarchyArray> hierarchy;
  bool platoonUsed = false, companyUsed = false;
  std::string platoonText, companyText, battalionText;
  if (paste) {
    units = std::make_unique<CUnitArray>(*srcUnits);
    hierarchy = std::make_unique<CHierarchyArray>(*srcHierarchy, false);
  } else {
    units = std::make_unique<CUnitArray>();
    hierarchy = std::make_unique<CHierarchyArray>();
    if (!OpenPackage(side, hierarchy.get(), units.get(), &platoonUsed, &companyUsed, db)) return false;
    if (platoonUsed && !AskDesignation("platoon", false, &platoonText)) return false;
    if (companyUsed && !AskDesignation("company", false, &companyText)) return false;
    if (!AskDesignation("battalion and regiment", true, &battalionText)) return false;
    qor::InstantiatePackageNames(*hierarchy, false, platoonUsed, companyUsed, platoonText, companyText,
                                 battalionText);
  }

  // 3. Each unit's element by its old key, found before any key changes.
  std::vector<CHierarchyElement*> elementOf(static_cast<size_t>(units->GetSize()), nullptr);
  IndexElements(*hierarchy, elementOf);

  // 4. The units, each name free in the destination array (its names kept
  // in a set as they are taken, so that a large array is walked once).
  NameSet unitNames;
  for (int i = 0; i < destUnits->GetSize(); ++i) {
    if (const CUnit* u = destUnits->GetUnit(i)) unitNames.insert(u->m_name);
  }
  // The sides' platoon and company names, and the selection's entries,
  // each walked once for the whole paste.
  const NameSet nodeNames = NodeNames({PresentHierarchy(0), PresentHierarchy(1), PresentHierarchy(2)});
  SelectionIndex selected(*selection);
  for (int i = 0; i < units->GetSize(); ++i) {
    CUnit* unit = units->GetUnit(i);
    CHierarchyElement* element = elementOf[static_cast<size_t>(i)];
    if (!unit) {
      RemoveElement(*hierarchy, element);
      continue;
    }
    if (!paste)
      qor::InstantiateUnitName(*unit, side != 0, platoonUsed, companyUsed, platoonText, companyText,
                               battalionText);
    std::string name = unit->m_name;
    bool skipped = false;
    while (unitNames.count(name)) {
      qor::AfxMessageBox("This name has already been used for this faction.\nSelect another one.", "Error");
      if (!AskNewName(name)) {
        skipped = true;
        break;
      }
    }
    if (skipped) {
      RemoveElement(*hierarchy, element);
      continue;
    }
    unit->m_name = name;
    unitNames.insert(name);
    auto copy = std::move(units->Elements()[static_cast<size_t>(i)]);
    copy->SetSide(side);
    const int newIndex = destUnits->Add(std::move(copy));
    selected.AddUnique(*selection, std::make_unique<CTaskOrg>(newIndex, key));
    if (!element) continue;
    element->m_name = name;
    element->m_unitIndex = newIndex;
    element->m_unitArrayIndex = key;
    bool refused = false;
    while (nodeNames.count(element->m_name) || destHierarchy->IsNameUsed(element->m_name, nullptr)) {
      qor::AfxMessageBox("This name has already been used.\nSelect another one.", "Error");
      std::string renamed = element->m_name;
      if (!AskNewName(renamed)) {
        refused = true;
        break;
      }
      element->m_name = renamed;
    }
    if (refused) {
      RemoveElement(*hierarchy, element);
      destUnits->RemoveAt(newIndex);
      unitNames.erase(name);
      const int entry = selection->FindUnit(newIndex, key);
      if (entry != qor::kNotSet) {
        selection->RemoveAt(entry);
        selected.Rebuild(*selection);
      }
    }
  }

  // 5. The items grafted: at the target where they may go, else with their
  // companies dissolved at the top level.
  hierarchy->SetSide(side);
  CTaskOrgArray pasted;
  SelectionIndex pastedIndex(pasted);
  if (!GraftItems(*destHierarchy, *hierarchy, target, &pasted, pastedIndex)) {
    std::unique_ptr<CHierarchyArray> dissolved = DissolveCompanies(*hierarchy);
    GraftItems(*destHierarchy, *dissolved, nullptr, &pasted, pastedIndex);
  }

  // 6. Sides, the elements' pictures and the after-load checks.
  destHierarchy->SetSide(side);
  destUnits->SetSideAll(side);
  destHierarchy->RefreshUnits(this);
  ValidateWithDatabase(db, map);

  // 7. What was pasted becomes the caller's selection.
  pasted.m_side = side;
  selected.Merge(*selection, pasted);

  // 8. The working copies go with this scope.
  ReopenIfOpen(destHierarchy, this);
  qor::NoteHierarchyChange();
  return true;
}

// --- the tree's cut, paste and detach ----------------------------------------------------------------

bool CQorUnits::CutHierarchyItem(CQorDatabase* db, std::unique_ptr<CHierarchyArray>* clipHierarchy,
                                 std::unique_ptr<CUnitArray>* clipUnits, bool deleteItem) {
  CHierarchyArray* tree = TreeHierarchy();
  if (!tree || !clipHierarchy || !clipUnits) return false;
  const char* verb = deleteItem ? "delete" : "cut";
  if (!WizardMode()) {
    switch (qor::AfxMessageBox(std::string("Do you wish to ") + verb + " units as well as hierarchies?",
                               "Question.", qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question)) {
      case qor::MsgResult::Yes: break;
      case qor::MsgResult::No: return tree->RemoveSelected(this, deleteItem);
      default: return false;
    }
  }
  if (deleteItem &&
      qor::AfxMessageBox("Are you sure you want to delete these units and hierarchies?", "Question.",
                         qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question) != qor::MsgResult::Yes)
    return false;
  const std::string name = tree->GetSelectedName(false);
  CTaskOrgArray selection;
  selection.m_side = m_treeSide;
  if (CHierarchyElement* element = tree->FindElementByLabel(name)) {
    element->AddToTaskOrg(&selection);
  } else if (CHierarchyPlatoon* node = name.empty() ? nullptr : FindPlatoonByName(name)) {
    node->AddToTaskOrg(&selection, true, true, true);
  } else {
    return false;
  }
  selection.m_side = m_treeSide;
  auto hierarchy = std::make_unique<CHierarchyArray>();
  hierarchy->m_side = m_treeSide;
  auto units = std::make_unique<CUnitArray>();
  const bool copied = CopyUnitsToClipboard(&selection, units.get(), hierarchy.get(), true);
  if (!copied) return false;
  if (deleteItem) {
    clipHierarchy->reset();
    clipUnits->reset();
  } else {
    *clipHierarchy = std::move(hierarchy);
    *clipUnits = std::move(units);
  }
  (void)db;
  tree->SetPendingNode(nullptr, 0);
  return true;
}

bool CQorUnits::PasteHierarchyItem(CQorDatabase* db, CQorGameMap* map,
                                   std::unique_ptr<CTaskOrgArray>* selection,
                                   const CHierarchyArray* clipHierarchy, const CUnitArray* clipUnits,
                                   bool atNode) {
  CHierarchyArray* tree = TreeHierarchy();
  if (!tree || !selection) return false;
  if (!clipHierarchy || !clipUnits) return tree->PastePendingNode(db, this, atNode) != 0;
  const int side = clipHierarchy->m_side;
  *selection = std::make_unique<CTaskOrgArray>();
  (*selection)->m_side = side;
  int arrayIndex = qor::kNotSet;
  CUnitArray* dest = GetSideUnitArray(side, &arrayIndex);
  CHierarchyPlatoon* target = nullptr;
  bool ok = dest != nullptr;
  if (ok && atNode) {
    const std::string name = tree->GetSelectedName(true);
    target = name.empty() ? nullptr : FindPlatoonByName(name);
    ok = target != nullptr;
  }
  if (ok)
    ok = MergeUnitSet(side, selection->get(), tree, dest, side == 0 ? 0 : arrayIndex, db, map, true,
                      clipHierarchy, clipUnits, target);
  if (!ok) selection->reset();
  return ok;
}

bool CQorUnits::HasCutHierarchy() const {
  const CHierarchyArray* tree = TreeHierarchy();
  return tree && tree->GetTreeWindow() && tree->GetPendingNode() != nullptr;
}

bool CQorUnits::DetachTreeSelection(const qor::OrderServices& services) {
  CHierarchyArray* tree = services.db ? TreeHierarchy() : nullptr;
  if (!tree || !tree->GetTreeWindow()) return false;
  CHierarchyPlatoon* platoon = nullptr;
  CHierarchyCompany* company = nullptr;
  CHierarchyElement* element = tree->GetSelectedElement(&platoon, &company);
  // Directly under the side it has nothing to leave.
  if (!element || (!platoon && !company)) return false;
  DetachUnit(element->m_unitIndex, element->m_unitArrayIndex, m_treeSide, services);
  return true;
}
