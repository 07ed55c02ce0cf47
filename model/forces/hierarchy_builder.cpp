// The builder's additions to a side's force tree: one element per unit,
// unique names through the New Name dialog, and nodes fitted for a merge
// into another side. Names are the keys by which the tree, the orders and
// the packages find nodes, so every add keeps them unique.

#include "model/forces/hierarchy_builder.h"

#include <functional>
#include <memory>
#include <string>

#include "common/app_services.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_name_index.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// An add settles the names first and hands over ownership last: the newcomer arrives in a
// unique_ptr, its names go through RenameUntilFree, and only then does the tree take it. A refused
// add returns kNotSet and the newcomer is destroyed with its pointer. The caller passes in the
// test for a used name, so platoon, company and side search differently while sharing one dialog
// loop. The side answers from a cached name index tied to a change stamp, so a rename has to move
// that stamp. PrepareForMerge instead edits a node in place against a target side and attaches
// nothing.
constexpr const char* kElementTaken = "This element name already exists.\nDo you want to choose another one?";
constexpr const char* kPlatoonTaken = "This platoon name already exists.\nDo you want to choose another one?";
constexpr const char* kCompanyTaken = "This company name already exists.\nDo you want to choose another one?";
constexpr const char* kUnitHasElement = "This unit already has an associated element";

void ReportUnitHasElement() {
  // Without an application there is nobody to tell, and the caller still gets its refusal through
  // the return value.
  if (qor::HasApp())
    qor::App().MessageBox(kUnitHasElement, "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
}

// The rename loop: while `used` finds the name, ask; No or Cancel gives up
// (false) and the name stays as it was; OK takes the text and asks again.
// An empty name counts as used.
bool RenameUntilFree(std::string& name, const char* question,
                     const std::function<bool(const std::string&)>& used) {
  // The loop works on a copy, so giving up after several tries leaves the caller's name untouched.
  std::string candidate = name;
  while (candidate.empty() || used(candidate)) {
    // With no application to ask, a taken name is a plain refusal.
    if (!qor::HasApp()) return false;
    qor::AppServices& app = qor::App();
    if (app.MessageBox(question, "Error!", qor::MsgButtons::YesNo, qor::MsgIcon::Error) !=
        qor::MsgResult::Yes)
      return false;
    std::string entered = candidate;
    if (!app.AskText("Enter a new name", "New Name", entered)) return false;
    candidate = entered;
  }
  // The stamp moves only on a real change, since each move makes the side rebuild its name index.
  // If "Alpha" is taken and the user enters "Bravo", the name is stored and the stamp moves; if
  // "Alpha" was free, neither happens.
  if (candidate != name) {
    name = candidate;
    qor::NoteHierarchyChange();
  }
  return true;
}

}  // namespace

// --- elements for units ---------------------------------------------------------------

CHierarchyElement::CHierarchyElement(const CTaskOrg& entry, const CUnit& unit, const CVehicle& vehicle)
    : CTaskOrg(entry.m_unitIndex, entry.m_unitArrayIndex),
      m_natoPiece(vehicle.m_natoPiece),
      m_graphicPiece(vehicle.m_pieceGraphic),
      m_name(unit.m_name),
      m_key(0),
      m_destroyed(unit.m_destroyed != 0 ? 1 : 0),
      m_mounted(unit.IsMounted() ? 1 : 0),
      m_fireDirection(0),
      m_rank(-99) {}

// The element's own flag decides first and needs no lookup. With null units, or no unit found,
// only that flag counts.
bool CHierarchyElement::IsLocked(qor::UnitsComponent* units, int side) const {
  if (m_locked) return true;
  CUnit* unit = units ? units->GetUnit(m_unitIndex, m_unitArrayIndex, side) : nullptr;
  return unit && unit->IsLocked(0);
}

// The upper bound is applied before the lower one, and the order matters for an empty list. With
// count 3, index 5 becomes 2. With count 0, index 0 becomes -1, which stays -1 without a list and
// is raised to 0 with one.
void CHierarchyElement::ClampUnitArrayIndex(int count, bool withList) {
  if (m_unitArrayIndex >= count) m_unitArrayIndex = count - 1;
  if (withList && m_unitArrayIndex < 0) m_unitArrayIndex = 0;
}

bool CHierarchyElement::PrepareForMerge(CHierarchyArray* target) {
  if (!target) return false;
  // The unit is tested before the name, so the user is not asked to rename an element that would
  // be refused anyway.
  if (target->HasElementOfUnit(m_unitIndex, m_unitArrayIndex)) {
    ReportUnitHasElement();
    return false;
  }
  return RenameUntilFree(m_name, kElementTaken,
                         [target](const std::string& n) { return target->IsNameUsed(n, nullptr); });
}

// --- the platoon level ------------------------------------------------------------------

bool CHierarchyPlatoon::HasElementOfUnit(int unitIndex, int unitArrayIndex) const {
  return FindUnit(unitIndex, unitArrayIndex) != qor::kNotSet;
}

// Compares the names of the elements held directly, not the node's own name. The flag is unnamed
// because it makes no difference at this level.
bool CHierarchyPlatoon::IsNameUsedBelow(const std::string& name, const CObject* ignore, bool) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (e && e != ignore && e->m_name == name) return true;
  }
  return false;
}

bool CHierarchyPlatoon::EnsureUniqueElementName(CHierarchyElement& element) {
  return RenameUntilFree(element.m_name, kElementTaken,
                         [&](const std::string& n) { return IsNameUsedBelow(n, &element, true); });
}

int CHierarchyPlatoon::AddChild(std::unique_ptr<CHierarchyElement> element, bool report) {
  // A null side limits the name check to what lies below this node.
  return qor::AddElementInSide(*this, std::move(element), report, nullptr);
}

int qor::AddElementInSide(CHierarchyPlatoon& node, std::unique_ptr<CHierarchyElement> element, bool report,
                          const CHierarchyArray* side) {
  if (!element) return kNotSet;
  // A unit may have one element only. The report flag silences just this message; the rename
  // dialog can still appear.
  if (node.HasElementOfUnit(element->m_unitIndex, element->m_unitArrayIndex)) {
    if (report) ReportUnitHasElement();
    return kNotSet;
  }
  // The raw pointer serves the name check while the unique_ptr keeps ownership until the add.
  CHierarchyElement* e = element.get();
  if (!RenameUntilFree(e->m_name, kElementTaken, [&](const std::string& n) {
        return node.IsNameUsedBelow(n, e, true) || (side && side->IsNameUsed(n, e));
      }))
    return kNotSet;
  // The cast to CObject selects the other AddChild overload, which takes the node; the element
  // overload would lead back here.
  return node.AddChild(std::unique_ptr<CObject>(std::move(element)));
}

bool CHierarchyPlatoon::PrepareForMerge(CHierarchyArray* target) {
  if (!target) return false;
  // Giving up on the node's own name refuses the whole node, before any of its elements is
  // touched.
  if (!RenameUntilFree(m_name, kElementTaken,
                       [&](const std::string& n) { return target->IsNameUsed(n, this); }))
    return false;
  // Runs backwards because detaching shifts the later children down: removing index 1 of three
  // moves the third to index 1, already visited. The pointer DetachChild returns is dropped, so a
  // refused element is destroyed while the rest of the platoon still merges.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CHierarchyElement* e = GetChild(i);
    if (e && !e->PrepareForMerge(target)) DetachChild(i);
  }
  return true;
}

// --- the company level ------------------------------------------------------------------

bool CHierarchyCompany::HasElementOfUnit(int unitIndex, int unitArrayIndex) const {
  return FindUnitInPlatoons(unitIndex, unitArrayIndex, nullptr) != qor::kNotSet;
}

bool CHierarchyCompany::IsNameUsedBelow(const std::string& name, const CObject* ignore,
                                        bool withPlatoons) const {
  // The qualified call covers the elements held directly by the company; the loop then looks
  // inside its platoons.
  if (CHierarchyPlatoon::IsNameUsedBelow(name, ignore, withPlatoons)) return true;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    if (!p) continue;
    // With the flag off, platoon names are passed over and only element names count.
    if (withPlatoons && p != ignore && p->m_name == name) return true;
    if (p->CHierarchyPlatoon::IsNameUsedBelow(name, ignore, false)) return true;
  }
  return false;
}

namespace {

bool UniquePlatoonNames(const CHierarchyCompany& company, CHierarchyPlatoon& platoon,
                        const CHierarchyArray* side) {
  // The newcomer's own names count too: two of its elements may not share one.
  auto usedHere = [&](const std::string& n, const CObject* self) {
    if (company.IsNameUsedBelow(n, self, true) || (side && side->IsNameUsed(n, self))) return true;
    // The platoon's name must not clash with itself, but it does count against its elements.
    if (&platoon != self && platoon.m_name == n) return true;
    // The newcomer is not attached yet, so its elements have to be searched separately from the
    // company and the side.
    return platoon.CHierarchyPlatoon::IsNameUsedBelow(n, self, false);
  };
  if (!RenameUntilFree(platoon.m_name, kPlatoonTaken,
                       [&](const std::string& n) { return usedHere(n, &platoon); }))
    return false;
  // Two elements both named "A" show the effect: the first finds the second and is asked to
  // change, say to "B"; the second then finds no other "A" and keeps its name. Giving up midway
  // leaves earlier renames in place on the newcomer.
  for (int i = 0; i < platoon.GetChildCount(); ++i) {
    CHierarchyElement* e = platoon.GetChild(i);
    if (e && !RenameUntilFree(e->m_name, kElementTaken, [&](const std::string& n) { return usedHere(n, e); }))
      return false;
  }
  return true;
}

}  // namespace

bool CHierarchyCompany::EnsureUniquePlatoonNames(CHierarchyPlatoon& platoon) {
  return UniquePlatoonNames(*this, platoon, nullptr);
}

int CHierarchyCompany::AddPlatoon(std::unique_ptr<CHierarchyPlatoon> platoon) {
  return qor::AddPlatoonInSide(*this, std::move(platoon), nullptr);
}

int qor::AddPlatoonInSide(CHierarchyCompany& company, std::unique_ptr<CHierarchyPlatoon> platoon,
                          const CHierarchyArray* side) {
  if (!platoon) return kNotSet;
  // The names are checked while the function still owns the platoon, so a refusal leaves the
  // company unchanged.
  if (!UniquePlatoonNames(company, *platoon, side)) return kNotSet;
  return company.AdoptChild(std::move(platoon));
}

bool CHierarchyCompany::PrepareForMerge(CHierarchyArray* target) {
  if (!target) return false;
  if (!RenameUntilFree(m_name, kElementTaken,
                       [&](const std::string& n) { return target->IsNameUsed(n, this); }))
    return false;
  // The company's direct elements are dropped one by one when refused, backwards for the same
  // reason as in the platoon.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CHierarchyElement* e = GetChild(i);
    if (e && !e->PrepareForMerge(target)) DetachChild(i);
  }
  // A refused platoon, unlike a refused element, stops the whole company. Nothing is detached from
  // the company here, so going forwards is fine.
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && !p->PrepareForMerge(target)) return false;
  }
  return true;
}

// --- the side ----------------------------------------------------------------------------

bool CHierarchyArray::IsNameUsed(const std::string& name, const CObject* ignore) const {
  if (name.empty()) return true;
  // The index is built on first use and again whenever the stamp has moved, so this const method
  // may replace m_nameIndex. The stamp is not tied to one side, so a rename elsewhere costs a
  // rebuild too.
  if (!m_nameIndex || m_nameIndex->Stamp() != qor::HierarchyChangeStamp())
    m_nameIndex = std::make_unique<qor::HierarchyNameIndex>(*this);
  return m_nameIndex->IsUsed(name, ignore);
}

bool CHierarchyArray::HasElementOfUnit(int unitIndex, int unitArrayIndex) const {
  return LocateUnit(unitIndex, unitArrayIndex, nullptr, nullptr) != qor::kNotSet;
}

bool CHierarchyArray::IsNameUsedBelow(const std::string& name, const CObject* ignore, bool) const {
  // Every node of the side counts: names are the side's keys.
  return IsNameUsed(name, ignore);
}

bool CHierarchyArray::EnsureUniqueCompanyNames(CHierarchyCompany& company) {
  // The newcomer's own names count too.
  auto usedHere = [&](const std::string& n, const CObject* self) {
    if (IsNameUsed(n, self)) return true;
    if (&company != self && company.m_name == n) return true;
    // Covers the newcomer's direct elements, its platoons and their elements, none of which the
    // side knows yet.
    return company.IsNameUsedBelow(n, self, true);
  };
  if (!RenameUntilFree(company.m_name, kCompanyTaken,
                       [&](const std::string& n) { return usedHere(n, &company); }))
    return false;
  // Each platoon is settled before its elements, so an element is tested against the platoon's
  // final name.
  for (int i = 0; i < company.GetChildCount(); ++i) {
    CHierarchyPlatoon* p = company.GetPlatoon(i);
    if (!p) continue;
    if (!RenameUntilFree(p->m_name, kPlatoonTaken, [&](const std::string& n) { return usedHere(n, p); }))
      return false;
    for (int j = 0; j < p->GetChildCount(); ++j) {
      CHierarchyElement* e = p->GetChild(j);
      if (e &&
          !RenameUntilFree(e->m_name, kElementTaken, [&](const std::string& n) { return usedHere(n, e); }))
        return false;
    }
  }
  // Elements directly under the company belong to no platoon, so the loop above misses them.
  for (int i = 0; i < company.GetChildCount(); ++i) {
    CHierarchyElement* e = company.GetChild(i);
    if (e && !RenameUntilFree(e->m_name, kElementTaken, [&](const std::string& n) { return usedHere(n, e); }))
      return false;
  }
  return true;
}

int CHierarchyArray::AddCompany(std::unique_ptr<CHierarchyCompany> company) {
  if (!company) return qor::kNotSet;
  // Adoption comes last, so a cancelled rename leaves the side without a half-named company.
  if (!EnsureUniqueCompanyNames(*company)) return qor::kNotSet;
  return AdoptCompany(std::move(company));
}
