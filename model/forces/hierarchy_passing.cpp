// Units handed between players in a session, and the carrier groups of a
// mount order.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/geometry.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/hierarchy_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

// --- sending ---------------------------------------------------------------------------

int CHierarchyArray::ListPassedUnit(const std::string& name, std::vector<std::string>* names,
                                    std::vector<int>* counts, int position, int* removedBefore,
                                    int* removedAll, CTaskOrgArray* list) const {
  // Cleared before the first exit, so a name that is not found reports no removed entries to the
  // caller.
  if (removedBefore) *removedBefore = 0;
  if (removedAll) *removedAll = 0;
  if (!names || !counts) return 0;
  if (const CHierarchyPlatoon* node = FindUnitNamed(name)) {
    node->ListWithCounts(names, counts, position, removedBefore, removedAll, list);
    return 1;
  }
  if (!FindElementByLabel(name)) return 0;
  names->push_back(name);
  // names and counts run in parallel. A count of 0 tells the receiver that no children of this
  // entry follow.
  counts->push_back(0);
  return 1;
}

void CHierarchyArray::CollectPassedUnits(CTaskOrgArray* list, std::vector<std::string>* names,
                                         std::vector<int>* counts) const {
  if (!list || !names || !counts) return;
  // The size is read again at each turn because ListPassedUnit may take entries out of `list`.
  for (int i = 0; i < list->GetSize(); ++i) {
    const CTaskOrg* entry = list->GetAt(i);
    if (!entry || !entry->IsHierarchyKind()) continue;
    const std::string name = static_cast<const CHierarchyTaskOrg*>(entry)->m_name;
    int before = 0;
    int all = 0;
    // The walk goes on with the first entry not yet looked at.
    if (ListPassedUnit(name, names, counts, i, &before, &all, list)) i -= before;
  }
}

// --- receiving --------------------------------------------------------------------------

namespace {

// One level of nesting during the walk through a passed list. The last one on the stack receives
// the next name.
struct OpenContainer {
  int kind;
  int expected;  // names still to come; the destination takes any number
};

}  // namespace

int CHierarchyArray::PassedKindIn(const CHierarchyArray& source, const std::string& name) {
  // A platoon or company is preferred to an element of the same name. 0 means that the source
  // holds neither.
  if (const CHierarchyPlatoon* node = source.FindUnitNamed(name)) return node->GetUnitSize();
  return source.FindElementByLabel(name) ? qor::echelon::kElement : 0;
}

bool CHierarchyArray::IsPassedListSound(const CHierarchyArray& source, const std::vector<std::string>& names,
                                        const std::vector<int>& counts) {
  if (names.empty() || names.size() != counts.size()) return false;
  // A dry run of RebuildPassedUnits on a stack of kinds. Example: a company, a platoon and two
  // elements with counts 1, 2, 0, 0. The company opens for one name, the platoon uses it up and
  // opens for two, and after the second element both close. The destination at the bottom has -1,
  // which is not counted down and so does not close.
  std::vector<OpenContainer> open{{qor::echelon::kArray, -1}};
  std::set<std::string> taken;
  const int n = static_cast<int>(names.size());
  for (int i = 0; i < n; ++i) {
    const int count = counts[static_cast<size_t>(i)];
    // n - i - 1 names are left after this one, so a larger count could not be filled. With four
    // names, the last may only have the count 0.
    if (count < 0 || count > n - i - 1) return false;
    const std::string& name = names[static_cast<size_t>(i)];
    // A name met a second time counts as not held, since the rebuild will already have moved it
    // out of the source. A skipped name uses up no place in the open container, here and in the
    // rebuild alike.
    const int kind = taken.count(name) ? 0 : PassedKindIn(source, name);
    if (kind == 0) continue;  // not held: skipped
    taken.insert(name);
    OpenContainer& into = open.back();
    // Platoons hold elements; companies platoons and elements.
    if (into.kind == qor::echelon::kPlatoon && kind != qor::echelon::kElement) return false;
    if (into.kind == qor::echelon::kCompany && kind == qor::echelon::kCompany) return false;
    if (into.expected > 0) --into.expected;
    if (kind != qor::echelon::kElement && count > 0) {
      // Destination, company and platoon are the deepest nesting there is.
      if (open.size() >= 3) return false;
      // `into` is not used after this point: push_back may move the vector's storage and leave the
      // reference dangling.
      open.push_back({kind, count});
    }
    while (open.size() > 1 && open.back().expected == 0) open.pop_back();
  }
  return true;
}

void CHierarchyArray::RebuildPassedUnits(int side, CHierarchyArray* source,
                                         const std::vector<std::string>* names,
                                         const std::vector<int>* counts) {
  // A peer's lists are checked whole before anything moves.
  if (!source || !names || !counts || !IsPassedListSound(*source, *names, *counts)) return;
  // The node is not owned here. It belongs to this array's tree from the moment it is attached,
  // which happens before it is pushed.
  struct Open {
    CHierarchyPlatoon* node;
    int expected;
  };
  std::vector<Open> open{{this, -1}};
  for (size_t i = 0; i < names->size(); ++i) {
    const std::string& name = (*names)[i];
    std::unique_ptr<CObject> item;
    CHierarchyPlatoon* node = source->FindUnitNamed(name);
    if (node) {
      // HolderOf gives both the parent and the place in it, which is what DetachChild needs to
      // hand over ownership.
      int index = -1;
      CHierarchyPlatoon* holder = source->HolderOf(node, &index);
      if (!holder) continue;
      item = holder->DetachChild(index);
      // Its children wait at the source's top level to be taken by name.
      while (node->GetChildCount() > 0) {
        std::unique_ptr<CObject> child = node->DetachChild(0);
        if (ExactChild<CHierarchyPlatoon>(child.get())) {
          source->AdoptChild(
              std::unique_ptr<CHierarchyPlatoon>(static_cast<CHierarchyPlatoon*>(child.release())));
        } else {
          source->AddChild(std::move(child));
        }
      }
      // SetSide also adjusts the path's hold at stops to the new side, so assigning m_side alone
      // would not do.
      node->SetSide(side);
    } else if (CHierarchyElement* e = source->FindElementByLabel(name)) {
      int index = -1;
      CHierarchyPlatoon* holder = source->HolderOf(e, &index);
      if (!holder) continue;
      item = holder->DetachChild(index);
    } else {
      continue;
    }
    Open& into = open.back();
    const int count = (*counts)[i];
    // The list check has refused a company inside a company or platoon, so the open container is
    // this array and `into` need not be consulted.
    if (node && node->GetUnitSize() == qor::echelon::kCompany) {
      AdoptCompany(std::unique_ptr<CHierarchyCompany>(static_cast<CHierarchyCompany*>(item.release())));
    } else if (node) {
      // The cast holds because the check lets only elements into a platoon: the open node is a
      // company or this array.
      static_cast<CHierarchyCompany*>(into.node)->AdoptChild(
          std::unique_ptr<CHierarchyPlatoon>(static_cast<CHierarchyPlatoon*>(item.release())));
    } else {
      into.node->AddChild(std::move(item));
    }
    if (into.expected > 0) --into.expected;
    // `node` is still valid although `item` was released, as only the owner changed.
    if (node && count > 0) open.push_back({node, count});
    while (open.size() > 1 && open.back().expected == 0) open.pop_back();
  }
}

int CHierarchyArray::TransferElement(CHierarchyArray* source, CHierarchyElement* element) {
  if (!source || !element) return qor::kNotSet;
  int index = -1;
  // This very element, not the first of its name.
  CHierarchyPlatoon* holder = source->HolderOf(element, &index);
  if (!holder) return qor::kNotSet;
  // Ownership passes straight from the old holder to this array and the element keeps its address.
  // The earlier exits leave `source` as it was.
  return AddChild(holder->DetachChild(index));
}

// --- mount groups -------------------------------------------------------------------------

int CHierarchyArray::AssignPassenger(std::unique_ptr<CHierarchyElement>& element,
                                     CHierarchyPlatoon* passengerNode, qor::UnitsComponent* units,
                                     CQorDatabase* db) {
  // On success the element is moved into a group's load and the caller's pointer is left null.
  // With the result 0 the caller still owns it.
  if (!element || !units || !db) return 0;
  const int passengerSide = passengerNode ? passengerNode->m_side : m_side;
  CUnit* passenger = units->GetUnit(element->m_unitIndex, element->m_unitArrayIndex, passengerSide);
  if (!passenger) return 0;
  const bool dismount = (passenger->GetCapabilityBits() & qor::vcap::kDismount) != 0;

  // Whether carrier and passenger sit in one platoon of the passenger node.
  auto samePlatoon = [&](const CHierarchyElement& carrier) {
    // Without a passenger node there is no platoon to prefer, so the first pass already accepts
    // any group.
    if (!passengerNode) return true;
    if (passengerNode->GetUnitSize() == qor::echelon::kCompany) {
      const auto* company = static_cast<const CHierarchyCompany*>(passengerNode);
      int a = qor::kNotSet;
      int b = qor::kNotSet;
      const int fa = company->FindUnitInPlatoons(carrier.m_unitIndex, carrier.m_unitArrayIndex, &a);
      const int fb = company->FindUnitInPlatoons(element->m_unitIndex, element->m_unitArrayIndex, &b);
      // a >= 0 demands a real platoon index; two equal values alone would not prove a shared
      // platoon.
      return fa != qor::kNotSet && fb != qor::kNotSet && a >= 0 && a == b;
    }
    if (passengerNode->GetUnitSize() == qor::echelon::kArray) {
      const auto* array = static_cast<const CHierarchyArray*>(passengerNode);
      int pa = qor::kNotSet, ca = qor::kNotSet, pb = qor::kNotSet, cb = qor::kNotSet;
      const int fa = array->LocateUnit(carrier.m_unitIndex, carrier.m_unitArrayIndex, &pa, &ca);
      const int fb = array->LocateUnit(element->m_unitIndex, element->m_unitArrayIndex, &pb, &cb);
      // Two units directly under the array have the same pair of unset indices, which would
      // otherwise pass as one platoon. Both indices must agree: platoon 0 of company 0 is not
      // platoon 0 of company 1.
      const bool underArray =
          (pa == qor::kNotSet && ca == qor::kNotSet) || (pb == qor::kNotSet && cb == qor::kNotSet);
      return fa != qor::kNotSet && fb != qor::kNotSet && !underArray && pa == pb && ca == cb;
    }
    return true;
  };

  // The first pass takes only carriers from the passenger's own platoon, the second any carrier
  // that fits.
  for (const bool firstPass : {true, false}) {
    for (int g = 0; g < GetChildCount(); ++g) {
      CHierarchyCompany* group = GetCompany(g);
      const CHierarchyElement* carrierElement = nullptr;
      CHierarchyPlatoon* load = nullptr;
      // In a group the first direct element is the carrier and the first platoon its load. A child
      // that is not a company gives a null group and is passed over below.
      for (int i = 0; group && i < group->GetChildCount(); ++i) {
        if (!carrierElement) carrierElement = group->GetChild(i);
        if (!load) load = group->GetPlatoon(i);
      }
      if (!carrierElement || !load) continue;
      CUnit* carrier =
          units->GetUnit(carrierElement->m_unitIndex, carrierElement->m_unitArrayIndex, group->m_side);
      if (!carrier || carrier->m_destroyed || carrier->m_lockedInvisible) continue;
      int room = 0;
      int classMask = 0;
      // -99 means no limit. The value is later compared exactly, which works because it is a set
      // marker and not a computed result.
      float weightLimit = -99.0f;
      int countLimit = qor::kNotSet;
      float areaLimit = -99.0f;
      if (!units->CanCarry(carrier, load, db, &room, &classMask, &weightLimit, &countLimit, &areaLimit))
        continue;
      bool acceptable = dismount && room != 0;
      const int refusedClass = dismount ? 0x80 : 0x100;
      // For a vehicle carrier that does not refuse this class, the limits replace the verdict from
      // `room`. Example: a dismount of weight 12 under a limit of 10 is turned down even if room
      // is 3. A count limit bars the passenger only at 0.
      if ((carrier->GetCapabilityBits() & qor::vcap::kVehicleCarrier) && !(classMask & refusedClass)) {
        const float weight = static_cast<float>(passenger->GetWeight(units, db));
        const float area = passenger->GetArea(units, db);
        acceptable = countLimit != 0 && (weightLimit == -99.0f || weight <= weightLimit) &&
                     (areaLimit == -99.0f || area <= areaLimit);
      }
      if (!acceptable || (firstPass && !samePlatoon(*carrierElement))) continue;

      // The load stays ordered by distance from the carrier.
      const float distance = qor::Distance(carrier->m_x, carrier->m_y, passenger->m_x, passenger->m_y);
      // Example: with loads at distances 10 and 30, a passenger at 20 goes to place 1. At equal
      // distance the newcomer goes first, and one farther than all the others stays at the end.
      // Entries whose unit is not found are passed over.
      int place = load->GetChildCount();
      for (int i = 0; i < load->GetChildCount(); ++i) {
        const CHierarchyElement* other = load->GetChild(i);
        const CUnit* unit =
            other ? units->GetUnit(other->m_unitIndex, other->m_unitArrayIndex, passengerSide) : nullptr;
        if (unit && qor::Distance(carrier->m_x, carrier->m_y, unit->m_x, unit->m_y) >= distance) {
          place = i;
          break;
        }
      }
      load->InsertChild(place, std::move(element));
      return 1;
    }
  }
  return 0;
}
