// The builder's unit-level operations used while units are placed and
// given elements: path resets, weapons from the vehicle, the element.

#include <memory>

#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/units/unit.h"
#include "model/units/unit_weapon.h"

void CUnit::ResetPathToPosition() { m_path->ResetToPoint(m_x, m_y, m_side != 0); }

bool CUnit::SetPathFrom(const CNodeArray& path, CQorDatabase* db, CQorGameMap* map, bool keepStart) {
  if (path.IsEmpty()) return false;
  // The unit's own path given back to it is copied first.
  const CNodeArray source(path);
  const int made = keepStart ? m_path->CopyWithStart(source, m_x, m_y, map)
                             : m_path->CopyTranslated(source, m_x, m_y, map);
  if (!made) return false;
  const float heading = m_path->GetFirstLegHeading();
  if (heading != -99.0f) SetHeading(heading, db);
  const CNode* first = m_path->GetAt(0);
  m_stopped = first && first->HasStop() ? 1 : 0;
  return true;
}

void CUnit::RebuildWeapons(CQorDatabase* db) {
  CVehicle* vehicle = GetVehicle(db);
  if (!vehicle || !db->GetWeaponList()) {
    m_weapons = std::make_unique<CUnitWeaponArray>();
    return;
  }
  m_weapons = std::make_unique<CUnitWeaponArray>(vehicle->m_weapons.get(), db->GetWeaponList());
}

int CUnit::AddElementTo(CHierarchyPlatoon* node, CQorDatabase* db, int unitIndex, int unitArrayIndex) const {
  CVehicle* vehicle = node ? GetVehicle(db) : nullptr;
  if (!vehicle) return qor::kNotSet;
  const CTaskOrg entry(unitIndex, unitArrayIndex);
  return node->AddChild(std::make_unique<CHierarchyElement>(entry, *this, *vehicle), true);
}
