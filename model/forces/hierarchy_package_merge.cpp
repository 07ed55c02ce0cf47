// Unit packages: a package's hierarchy and unit list built from a selection,
// and an imported hierarchy appended to a side.

#include <memory>
#include <string>

#include "model/equipment/vehicle_capability.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_builder.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_package.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"

namespace {

// A copy of a platoon or company without its orders: new empty order lists
// and a new path.
template <class Node>
std::unique_ptr<Node> CopyWithoutOrders(const CHierarchyPlatoon& source) {
  // The copy is made with structureOnly false because a structure-only copy stops before the
  // symbol names, m_maxUnits, m_hasLeader and m_key (see CHierarchyPlatoon::CopyFieldsOf). The
  // orders and path come along with them and have to be dropped afterwards.
  auto copy = std::make_unique<Node>(source, false);
  copy->ResetOrdersAndPath();
  return copy;
}

}  // namespace

// A package unit stands alone: no carrier it rides and nothing it carries.
void qor::ClearPackageCarrierLinks(CUnit& unit) {
  bool mounted = false;
  for (const auto& cap : *unit.m_capabilities) {
    if (!cap) continue;
    const int bit = cap->GetTypeBit();
    if (bit == qor::vcap::kDismount) {
      // The type bit alone vouches for the class here; the static_cast does no check of its own.
      auto& dismount = static_cast<CUCapDismount&>(*cap);
      dismount.ClearCarrier();
      dismount.m_dismountTime = CTimeSpan(999);
      mounted = true;
    } else if (bit == qor::vcap::kPersonnelCarrier || bit == qor::vcap::kVehicleCarrier) {
      cap->ClearCarrierLinks();
    }
  }
  // A unit with a dismount capability was dealt with through that capability and skips this reset.
  // In the others -99 stands for no carrier.
  if (!mounted) {
    unit.m_carrierUnit = -99;
    unit.m_mountPending = 0;
  }
}

namespace qor {

int MergeTaskOrg(CHierarchyArray& package, CHierarchyArray* source, const CTaskOrgArray* list,
                 bool removeFromSource) {
  if (!source || !list) return 0;
  // The side's unit-array list is not kept by the hierarchy; the side is.
  package.m_side = source->m_side;
  // Platoons and companies go before single elements. An element selected together with its
  // platoon is then either found by label in the package or has already left the source with the
  // platoon, so it is not added twice.
  for (const auto& entry : *list) {
    if (!entry || !entry->IsHierarchyKind()) continue;
    const std::string name = static_cast<const CHierarchyTaskOrg&>(*entry).m_name;
    CHierarchyPlatoon* node = source->FindUnitNamed(name);
    if (!node) continue;
    // Read before the removal below, after which `node` may no longer exist.
    const bool company = node->GetUnitSize() == qor::echelon::kCompany;
    if (!package.FindUnitNamed(name)) {
      if (company)
        package.AddCompany(CopyWithoutOrders<CHierarchyCompany>(*node));
      else
        package.AddPlatoon(CopyWithoutOrders<CHierarchyPlatoon>(*node));
    }
    // Outside the name check on purpose of the rule: a node whose name the package already holds
    // still leaves the source.
    if (removeFromSource) {
      if (company)
        source->RemoveCompany(name);
      else
        source->RemovePlatoon(name);
    }
  }
  for (const auto& entry : *list) {
    if (!entry || entry->IsHierarchyKind()) continue;
    int level = 0;
    const CHierarchyElement* element =
        source->FindElementOfUnit(entry->m_unitIndex, entry->m_unitArrayIndex, source->m_side, &level);
    if (!element) continue;
    // A copy of the name, not a reference into the element: the removal at the end of the turn can
    // destroy the element while the name is still in use.
    const std::string name = element->m_name;
    if (!package.FindElementByLabel(name))
      package.AddChild(std::make_unique<CHierarchyElement>(*element), true);
    if (removeFromSource) source->RemoveElementByLabel(name);
  }
  // Entries that were skipped or not found count as well, so this is not the number of nodes
  // copied.
  return list->GetSize();
}

bool AppendCopyOf(CHierarchyArray& side, CHierarchyArray* source, CHierarchyPlatoon* target) {
  if (!source) return false;
  // All names are settled before the second loop adds anything. A rename given up at the third
  // child therefore leaves `side` without new children, though the first two may already carry new
  // names in `source`.
  for (int i = 0; i < source->GetChildCount(); ++i) {
    if (CHierarchyCompany* company = source->GetCompany(i)) {
      if (!side.EnsureUniqueCompanyNames(*company)) return false;
    } else if (CHierarchyPlatoon* platoon = source->GetPlatoon(i)) {
      if (!side.EnsureUniquePlatoonNames(*platoon)) return false;
    } else if (CHierarchyElement* element = source->GetChild(i)) {
      if (!side.EnsureUniqueElementName(*element)) return false;
    }
  }
  CHierarchyCompany* targetCompany = nullptr;
  // Stays null for a platoon target. Platoons of the source then go to `side` itself, while its
  // elements still go into the target platoon.
  if (target && target->GetUnitSize() >= qor::echelon::kCompany)
    targetCompany = static_cast<CHierarchyCompany*>(target);
  for (int i = 0; i < source->GetChildCount(); ++i) {
    if (CHierarchyCompany* company = source->GetCompany(i)) {
      side.AddCompany(CopyWithoutOrders<CHierarchyCompany>(*company));
    } else if (CHierarchyPlatoon* platoon = source->GetPlatoon(i)) {
      (targetCompany ? targetCompany : &side)->AddPlatoon(CopyWithoutOrders<CHierarchyPlatoon>(*platoon));
    } else if (CHierarchyElement* element = source->GetChild(i)) {
      // Into a node of the side, its names checked against the whole side.
      qor::AddElementInSide(target ? *target : side, std::make_unique<CHierarchyElement>(*element), true,
                            &side);
    }
  }
  return true;
}

bool CopyTaskOrgUnits(const CUnitArray& source, int key, const CTaskOrgArray* list, CUnitArray* target,
                      CHierarchyArray* targetHierarchy) {
  if (!list || !target || !targetHierarchy) return false;
  // The look-ups go to a copy: the target's elements are renumbered as the
  // units are copied.
  const CHierarchyArray lookup(*targetHierarchy, false);
  for (const auto& entry : *list) {
    if (!entry || entry->IsHierarchyKind()) continue;
    // A negative array index in the entry matches any key, just as a negative key matches any
    // entry.
    if (key >= 0 && entry->m_unitArrayIndex >= 0 && entry->m_unitArrayIndex != key) continue;
    const CUnit* unit = source.GetUnit(entry->m_unitIndex);
    if (!unit) continue;
    auto copy = std::make_unique<CUnit>(*unit);
    ClearPackageCarrierLinks(*copy);
    const int index = target->Add(std::move(copy));
    int level = 0;
    const CHierarchyElement* found =
        lookup.FindElementOfUnit(entry->m_unitIndex, entry->m_unitArrayIndex, lookup.m_side, &level);
    // The unit has been appended by now and stays in `target` even when no element names it.
    if (!found) continue;
    // The label links the look-up copy to the live hierarchy, so it must be unique there for the
    // right element to be renumbered.
    if (CHierarchyElement* named = targetHierarchy->FindElementByLabel(found->m_name)) {
      named->m_unitIndex = index;
      named->m_unitArrayIndex = 0;
    }
  }
  return true;
}

}  // namespace qor
