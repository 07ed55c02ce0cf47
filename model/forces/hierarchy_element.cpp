#include "model/forces/hierarchy_element.h"

#include <memory>

#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon.h"
#include "model/forces/task_org_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CHierarchyElement, CTaskOrg, 1)

namespace qor {

int FindSymbolName(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace qor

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

CHierarchyElement::~CHierarchyElement() = default;

void CHierarchyElement::Serialize(CArchive& ar) {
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
  list->AddUnique(std::make_unique<CTaskOrg>(m_unitIndex, m_unitArrayIndex));
  return 1;
}

bool CHierarchyElement::ComputeTreeImage(const CUnit* unit, const std::vector<std::string>& symbolNames,
                                         int level, int* image) const {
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
    if (i < 0) return false;
    base = 8 * i;
  }
  const bool unitLocked = unit && unit->IsLocked(0x300000);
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
  std::string text = unit->m_name + "\t\t(" + vehicle->m_name;
  if (m_mounted) text += ", mounted";
  if (m_detached) text += ", detached";
  return text + ")";
}

int CHierarchyElement::GetVehicleFlags(qor::UnitsComponent* units, CQorDatabase* db, int side) const {
  if (!units || !db || !db->GetVehicleList()) return 0;
  const CUnit* unit = units->GetUnit(m_unitIndex, m_unitArrayIndex, side);
  const CVehicle* vehicle = unit ? unit->GetVehicle(db) : nullptr;
  return vehicle ? vehicle->m_bosFlags : 0;
}

int CHierarchyElement::SumWeaponRanges(int bosMask, int minPenetration, int side, qor::UnitsComponent* units,
                                       CQorDatabase* db, float* sum, int* count) const {
  if (!units || !db || !db->GetVehicleList() || !db->GetWeaponList()) return 0;
  const CUnit* unit = units->GetUnit(m_unitIndex, m_unitArrayIndex, side);
  const CVehicle* vehicle = unit ? unit->GetVehicle(db) : nullptr;
  if (!vehicle || (bosMask > 0 && (vehicle->m_bosFlags & bosMask) == 0)) return 1;
  for (const CVehicleWeapon* mount : vehicle->GetAllWeapons(db)) {
    const CWeapon* weapon = mount ? mount->GetWeapon(db) : nullptr;
    if (!weapon || weapon->m_penetration < minPenetration) continue;
    if (sum) *sum += static_cast<float>(weapon->m_range);
    if (count) ++*count;
  }
  return 1;
}
