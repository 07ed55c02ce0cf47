// Unit addresses resolved, and the lists and components the model asks for
// by side.

#include "common/geometry.h"
#include "model/battlefield/global_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

// Resolves side and index pairs to units, lists and counts, giving null or zero when the list
// asked for is absent, so callers test the result. Side 0 has a single list, while the other sides
// go through their plans.
CUnit* CQorUnits::GetUnit(int unitIndex, int arrayIndex, int side) {
  // The friendly side has one list: its plan index is not looked at.
  const CUnitArray* list = side == 0 ? GetFriendlyUnits() : GetPlan(side, arrayIndex);
  return list ? list->GetUnit(unitIndex) : nullptr;
}

CHierarchyArray* CQorUnits::GetHierarchy(int side) {
  // The range test guards the subscript: an unset side of -99 gives null.
  return side >= 0 && side <= 2 ? m_hierarchies[side].get() : nullptr;
}

// A list that is held but not flagged present reads as null.
CUnitOrderArray* CQorUnits::GetOrderSOPList() { return m_sopPresent ? m_sopList.get() : nullptr; }

CFormationTemplateArray* CQorUnits::GetFormationTemplates() {
  return m_templatesPresent ? m_templates.get() : nullptr;
}

CGlobalMap* CQorUnits::GetGlobalMap() { return m_globalMap.get(); }

int CQorUnits::GetUnitArrayCount(int side) {
  if (side == 0) return GetFriendlyUnits() ? 1 : 0;
  return GetPlanCount(side);
}

int CQorUnits::GetUnitCount(int side, int arrayIndex) {
  // Stricter than GetUnit: for side 0, plan index 3 counts 0 units here, though GetUnit would
  // still resolve it.
  const CUnitArray* list =
      side == 0 ? (arrayIndex == 0 ? GetFriendlyUnits() : nullptr) : GetPlan(side, arrayIndex);
  return list ? list->GetSize() : 0;
}

// The side is the one seen, not the observer. RebuildContactLists replaces these lists, so a
// pointer kept across it dangles.
CUnitRefArray* CQorUnits::GetSideContacts(int side) {
  if (side == 1) return m_contacts[kEnemySeenByFriendly].get();
  if (side == 2) return m_contacts[kNeutralSeenByFriendly].get();
  return nullptr;
}
