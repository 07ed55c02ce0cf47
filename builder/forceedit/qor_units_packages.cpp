// A unit package added to a side: the array and the hierarchy it needs are
// made first (which may open the Unit Array dialog, so it lives with the
// dialogs) and go again when the package is not added.
#include <memory>
#include <string>

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

bool CQorUnits::AddUnitPackage(int side, CTaskOrgArray* selection, CQorDatabase* db, CQorGameMap* map) {
  if (!selection || !db || side < 0 || side > 2) return false;
  bool arrayMade = false;
  bool listMade = false;
  int arrayIndex = 0;
  if (side == 0) {
    if (!GetFriendlyUnits()) {
      if (!NewUnitArray(0, db, std::string())) return false;
      arrayMade = true;
    }
  } else {
    const int count = HasUnitsLoaded(side) ? GetPlanCount(side) : 0;
    if (count == 0) {
      listMade = !*PlansFlag(side);
      if (!NewUnitArray(side, db, std::string())) return false;
      arrayMade = true;
      arrayIndex = GetPlanCount(side) - 1;
    } else if (count >= 2) {
      arrayIndex = ChooseUnitArray(side);
      if (arrayIndex < 0 || arrayIndex >= count) return false;
    }
  }
  bool hierarchyMade = false;
  if (!HasHierarchy(side)) {
    m_hierarchies[side] = std::make_unique<CHierarchyArray>();
    m_hierarchies[side]->SetSide(side);
    m_hierarchyPresent[side] = 1;
    hierarchyMade = true;
  }
  CUnitArray* dest = side == 0 ? GetFriendlyUnits() : GetPlan(side, arrayIndex);
  if (dest && MergeUnitSet(side, selection, m_hierarchies[side].get(), dest, side == 0 ? 0 : arrayIndex, db,
                           map, false, nullptr, nullptr, nullptr))
    return true;
  // Nothing of a package that was not added stays behind.
  if (arrayMade) {
    if (side == 0) {
      m_friendlyUnits.reset();
      m_friendlyPresent = 0;
    } else {
      Plans(side)->erase(Plans(side)->begin() + arrayIndex);
      if (listMade) *PlansFlag(side) = 0;
    }
  }
  if (hierarchyMade) {
    m_hierarchies[side].reset();
    m_hierarchyPresent[side] = 0;
  }
  return false;
}
