/*
 * Holds one unit's place in the force tree: the keys that name the unit, a label, role flags, and
 * a record of whether it is destroyed, mounted or detached. The live unit is looked up by its keys
 * and a side at each use, so the methods must cope with it being gone. RefreshState marks the
 * element detached and takes over the unit's state, then updates leaders and the tree and reports
 * an event; Rejoin ends the detachment. The tree methods turn the same flags into a picture
 * number.
 */
#include "model/forces/hierarchy_element.h"

#include <memory>

#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_cap_array.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CHierarchyElement, CTaskOrg, 1)

namespace qor {

// The comparison is exact, including case. A miss gives -1, not kNotSet, and callers test for a
// negative result.
int FindSymbolName(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace qor

// The flag has no effect on an element: state and role are copied either way. m_treeItem is not in
// the list, so the copy does not take over the source's tree item here.
CHierarchyElement::CHierarchyElement(const CHierarchyElement& src, bool /*structureOnly*/)
    : CTaskOrg(src),
      m_natoPiece(src.m_natoPiece),
      m_graphicPiece(src.m_graphicPiece),
      m_destroyedNatoPiece(src.m_destroyedNatoPiece),
      m_destroyedGraphicPiece(src.m_destroyedGraphicPiece),
      m_name(src.m_name),
      m_isLeader(src.m_isLeader),
      m_platoonLeaderCapable(src.m_platoonLeaderCapable),
      m_companyCommandCapable(src.m_companyCommandCapable),
      m_key(src.m_key),
      m_destroyed(src.m_destroyed),
      m_mounted(src.m_mounted),
      m_locked(src.m_locked),
      m_detached(src.m_detached),
      m_rank(src.m_rank) {}

// Each element destroyed notes a change, a temporary copy included.
CHierarchyElement::~CHierarchyElement() { qor::NoteHierarchyChange(); }

void CHierarchyElement::Serialize(CArchive& ar) {
  // The order of these calls is the file layout, with the base part first. Moving, adding or
  // dropping one makes existing files read wrongly. It differs from the constructor's order:
  // m_rank comes before the state flags and m_locked is last.
  CTaskOrg::Serialize(ar);
  ar.String(m_natoPiece);
  ar.String(m_graphicPiece);
  ar.String(m_destroyedNatoPiece);
  ar.String(m_destroyedGraphicPiece);
  ar.String(m_name);
  ar.Flag(m_isLeader);
  ar.Flag(m_platoonLeaderCapable);
  ar.Flag(m_companyCommandCapable);
  ar.Short(m_key);
  ar.Short(m_rank);
  ar.Flag(m_destroyed);
  ar.Flag(m_mounted);
  ar.Flag(m_detached);
  ar.Flag(m_locked);
}

int CHierarchyElement::AddToTaskOrg(CTaskOrgArray* list) {
  if (!list) return 0;
  // The list gets a plain unit reference holding just the two keys; the label and state flags stay
  // behind.
  list->AddUnique(std::make_unique<CTaskOrg>(m_unitIndex, m_unitArrayIndex));
  return 1;
}

bool CHierarchyElement::ComputeTreeImage(const CUnit* unit, const std::vector<std::string>& symbolNames,
                                         int level, int* image) const {
  // Each symbol owns eight consecutive pictures; after the n symbols come the mounted block at 8n
  // and the destroyed picture at 8n + 8. With 5 symbols, a locked leader at level 2 whose symbol
  // has index 2 gets 16 + 1 + 4 = 21, a plain mounted element 40 and a destroyed one 48.
  const int n = static_cast<int>(symbolNames.size());
  if (m_destroyed) {
    // The destroyed picture stands alone: no role or lock variant.
    *image = 8 * n + 8;
    return true;
  }
  int base;
  if (m_mounted) {
    base = 8 * n;
  } else {
    const int i = qor::FindSymbolName(symbolNames, GetSymbolName());
    // *image is left untouched on this failure; AddTreeItem then picks a fallback.
    if (i < 0) return false;
    base = 8 * i;
  }
  const bool unitLocked = unit && unit->IsLocked(0x300000);
  // Detached outranks leader, so a detached leader shows no leader mark. These offsets reach 3 at
  // most and the lock adds 4, which keeps the sum within the block of eight.
  if (m_detached || unitLocked) {
    base += 3;
  } else if (m_isLeader) {
    if (level == 2) base += 1;
    if (level == 4) base += 2;
  }
  if (m_locked || (unit && unit->IsLocked(0))) base += 4;
  *image = base;
  return true;
}

void CHierarchyElement::AddTreeItem(qor::UnitsComponent* units, qor::HierarchyTree* tree,
                                    const std::vector<std::string>& symbolNames, qor::TreeItem parent,
                                    int level, int side) {
  if (!tree) return;
  const CUnit* unit = units ? units->GetUnit(m_unitIndex, m_unitArrayIndex, side) : nullptr;
  // No item is inserted and m_treeItem keeps its old value.
  if (unit && unit->m_lockedInvisible) return;
  int image = 0;
  if (!ComputeTreeImage(unit, symbolNames, level, &image)) {
    // A symbol missing from the list shows the first picture, with only the lock mark.
    image = (m_locked || (unit && unit->IsLocked(0))) ? 4 : 0;
  }
  m_treeItem = tree->InsertItem(parent, m_name, image, image);
}

std::string CHierarchyElement::DescribeState(CQorDatabase* db, qor::UnitsComponent* units, int side) const {
  if (!db || !units || m_destroyed) return {};
  const CUnit* unit = units->GetUnit(m_unitIndex, m_unitArrayIndex, side);
  const CVehicle* vehicle = unit ? unit->GetVehicle(db) : nullptr;
  if (!vehicle) return {};
  // A mounted element whose unit is "A11" with vehicle "Truck" gives "A11", two tabs, then
  // "(Truck, mounted)".
  std::string text = unit->m_name + "\t\t(" + vehicle->m_name;
  if (m_mounted) text += ", mounted";
  if (m_detached) text += ", detached";
  return text + ")";
}

int CHierarchyElement::GetVehicleFlags(qor::UnitsComponent* units, CQorDatabase* db, int side) const {
  if (!units || !db || !db->GetVehicleList()) return 0;
  const CUnit* unit = units->GetUnit(m_unitIndex, m_unitArrayIndex, side);
  const CVehicle* vehicle = unit ? unit->GetVehicle(db) : nullptr;
  // Zero stands both for a vehicle without flags and for a unit or vehicle that was not found.
  return vehicle ? vehicle->m_bosFlags : 0;
}

int CHierarchyElement::SumWeaponRanges(int bosMask, int minPenetration, int side, qor::UnitsComponent* units,
                                       CQorDatabase* db, float* sum, int* count) const {
  if (!units || !db || !db->GetVehicleList() || !db->GetWeaponList()) return 0;
  const CUnit* unit = units->GetUnit(m_unitIndex, m_unitArrayIndex, side);
  const CVehicle* vehicle = unit ? unit->GetVehicle(db) : nullptr;
  // A missing vehicle or one filtered out still returns 1, with nothing added; 0 means that a
  // component or list is missing. A mask of zero or less turns the filter off, and otherwise one
  // shared bit is enough.
  if (!vehicle || (bosMask > 0 && (vehicle->m_bosFlags & bosMask) == 0)) return 1;
  for (const CVehicleWeapon* mount : vehicle->GetAllWeapons(db)) {
    const CWeapon* weapon = mount ? mount->GetWeapon(db) : nullptr;
    if (!weapon || weapon->m_penetration < minPenetration) continue;
    // Adds to the caller's totals without resetting them, so they can run over several elements
    // and must be initialised by the caller. Two mounts with ranges 2000 and 3000 add 5000 to the
    // sum and 2 to the count.
    if (sum) *sum += static_cast<float>(weapon->m_range);
    if (count) ++*count;
  }
  return 1;
}

// --- detaching and rejoining ----------------------------------------------------------

namespace {

// Unit event bits reported when an element's state changes.
constexpr int kEventDestroyed = 0x2;
constexpr int kEventMounted = 0x4;
constexpr int kEventDetached = 0x8;

}  // namespace

int CHierarchyElement::Rejoin(CHierarchyArray* array, qor::UnitsComponent* units, int level) {
  if (m_destroyed) return 0;
  // An element that is not detached already counts as rejoined, even without an array or units
  // component.
  if (!m_detached) return 1;
  CUnit* unit = array && units ? units->GetUnit(m_unitIndex, m_unitArrayIndex, array->m_side) : nullptr;
  if (!unit) return 0;
  // The unit's state is taken over before the item is updated, so the tree shows it. The flags are
  // only ever set here: a unit that has dismounted does not clear m_mounted.
  if (unit->IsMounted()) m_mounted = 1;
  if (unit->m_destroyed) m_destroyed = 1;
  m_detached = 0;
  array->UpdateElementItem(units, this, level, "");
  return 1;
}

int CHierarchyElement::RefreshState(CHierarchyArray* array, const qor::OrderServices& services, int level) {
  // One set serves the whole walk through carriers and their loads, so each element is handled at
  // most once and a circular chain of carriers ends.
  std::set<const CHierarchyElement*> visited;
  return RefreshStateOnce(array, services, level, &visited);
}

int CHierarchyElement::RefreshStateOnce(CHierarchyArray* array, const qor::OrderServices& services, int level,
                                        std::set<const CHierarchyElement*>* visited) {
  if (!array || !visited->insert(this).second) return 0;
  qor::UnitsComponent* units = services.units;
  // The detached bit goes into every event, also when the element was detached before. If such an
  // element's unit is now found mounted, the bits are 0x8 | 0x4 = 0xC.
  int bits = kEventDetached;
  bool changed = false;
  bool isNew = false;
  if (!m_detached) {
    m_detached = 1;
    // isNew marks a fresh detachment or destruction, the changes that can cost a node its leader;
    // mounting alone does not set it.
    changed = isNew = true;
  }
  const int side = array->m_side;
  CUnit* unit = units ? units->GetUnit(m_unitIndex, m_unitArrayIndex, side) : nullptr;
  if (unit) {
    if (unit->IsMounted() && !m_mounted) {
      m_mounted = 1;
      changed = true;
      bits |= kEventMounted;
    }
    if (unit->m_destroyed && !m_destroyed) {
      m_destroyed = 1;
      changed = isNew = true;
      bits |= kEventDestroyed;
    }
    // The loads are visited even when this element itself has not changed. Each carried unit's
    // element goes through the same steps, so it becomes detached too.
    if (unit->GetCapabilityBits() & (qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier)) {
      for (int kind : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
        const auto* carrier =
            dynamic_cast<const CUCapPersonnelCarrier*>(unit->m_capabilities->FindCapability(kind));
        if (!carrier) continue;
        for (const auto& carried : carrier->m_carried) {
          if (!carried) continue;
          int carriedLevel = 0;
          CHierarchyElement* e = array->FindElementOfUnit(carried->m_unitIndex, carried->m_unitArrayIndex,
                                                          carried->m_side, &carriedLevel);
          if (e) e->RefreshStateOnce(array, services, level, visited);
        }
      }
    }
  }
  // Reports on this element alone: changes made to carried elements above do not alter the result.
  if (!changed) return 0;
  // The election comes before the item update, so the picture is chosen from the leader flags it
  // leaves.
  if (isNew && m_isLeader) array->ElectAllLeaders(services.db, units);
  array->UpdateElementItem(units, this, level, "");
  if (unit) unit->ClearMarchSpeed();
  // The event names the element's unit by its keys: its platoon hears of the
  // detachment also when the unit itself is gone.
  if (!units) return 0;
  return units->OrderHierarchyNode(bits, m_unitIndex, m_unitArrayIndex, side, services.map, services.db,
                                   services.obstacles, services.holes);
}
