// The builder's hierarchy building over the units: a side's hierarchy made
// from its units, and the element of one unit added to a node with the
// checks that keep one element per unit and every name unique.
#include <memory>
#include <string>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_name_index.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// One element per unit of the array directly under the hierarchy, keyed
// by the unit's index and `arrayIndex`; units whose vehicle is missing get
// none.
void AddElementsOfArray(const CUnitArray& units, int arrayIndex, CHierarchyArray& hierarchy,
                        CQorDatabase& db) {
  // The loop index becomes half of the element's key, so it has to be the unit's position in the
  // array. A unit skipped for a missing vehicle leaves a gap in the keys, and the ones after it
  // are not renumbered.
  for (int i = 0; i < units.GetSize(); ++i) {
    const CUnit* unit = units.GetAt(i);
    const CVehicle* vehicle = unit ? db.GetVehicle(unit->m_vehicleIndex) : nullptr;
    if (!vehicle) continue;
    // The third unit of the second plan gets the key (2, 1), the same pair AddElementForUnit later
    // passes to GetUnit to find the unit again.
    hierarchy.AddChild(std::make_unique<CHierarchyElement>(CTaskOrg(i, arrayIndex), *unit, *vehicle));
  }
}

}  // namespace

// Builds the new hierarchy completely in a local object and swaps it in only after the user
// agrees, so a refusal leaves the stored one as it was. With `empty` set, the side gets a
// hierarchy without elements.
bool CQorUnits::NewHierarchy(int side, CQorDatabase* db, bool empty) {
  // Elements are made from vehicles and the tree is shown with the piece list, so both must be
  // loaded before anything starts.
  if (side < 0 || side > 2 || !db || !db->AreVehiclesLoaded() || !db->ArePiecesLoaded()) return false;
  auto hierarchy = std::make_unique<CHierarchyArray>();
  hierarchy->SetSide(side);
  if (!empty) {
    // The friendly side has a single array, which is given index 0. The other sides walk their
    // plans and use the plan's position as the array index, so equal unit indices of two plans
    // stay apart.
    if (side == 0) {
      if (const CUnitArray* units = GetFriendlyUnits()) AddElementsOfArray(*units, 0, *hierarchy, *db);
    } else if (HasUnitsLoaded(side)) {
      for (int a = 0; a < GetPlanCount(side); ++a) {
        if (const CUnitArray* units = (*Plans(side))[static_cast<size_t>(a)].get())
          AddElementsOfArray(*units, a, *hierarchy, *db);
      }
    }
  }
  if (m_treeShown) ShowHierarchyTree(m_treeSide, db->GetPieceList());
  // The question is asked only when there is something to lose. On Cancel the hierarchy built
  // above is simply dropped with its unique_ptr.
  if (HasHierarchy(side) &&
      qor::AfxMessageBox(
          "This operation will delete the currently loaded Hierarchy.\nDo you wish to continue?", "Warning!",
          qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  // The pointer and the present mark are set together, before the change is announced and the tree
  // shown, so that both see the new hierarchy.
  m_hierarchies[side] = std::move(hierarchy);
  m_hierarchyPresent[side] = 1;
  qor::NoteHierarchyChange();
  ShowHierarchyTree(side, db->GetPieceList());
  return true;
}

// Returns true once the preconditions hold, even if single units were refused: AddElementForUnit
// turns down each one on its own, and the loop goes on with the next.
bool CQorUnits::AddUnitsAsElements(CHierarchyPlatoon* node, const CTaskOrgArray* selection,
                                   CQorDatabase* db) {
  CHierarchyArray* hierarchy = TreeHierarchy();
  // Unit indices mean something only within a side, so a selection of another side than the tree's
  // is refused before any entry is looked up.
  if (!node || !selection || !db || !db->AreVehiclesLoaded() || !hierarchy ||
      hierarchy->m_side != selection->m_side)
    return false;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    if (entry && !entry->IsHierarchyKind()) AddElementForUnit(*entry, node, hierarchy, db);
  }
  return true;
}

// Returns the added element, still owned by the node, or null if nothing was added. The element
// stays in a local unique_ptr through every check, so each early return frees it and leaves the
// tree untouched.
CHierarchyElement* CQorUnits::AddElementForUnit(const CTaskOrg& entry, CHierarchyPlatoon* node,
                                                CHierarchyArray* hierarchy, CQorDatabase* db) {
  if (!node || !hierarchy || !db) return nullptr;
  const int side = hierarchy->m_side;
  CUnit* unit = GetUnit(entry.m_unitIndex, entry.m_unitArrayIndex, side);
  const CVehicle* vehicle = unit ? db->GetVehicle(unit->m_vehicleIndex) : nullptr;
  if (!vehicle) return nullptr;
  auto element = std::make_unique<CHierarchyElement>(entry, *unit, *vehicle);
  // A full platoon or company refuses without a word; the side has no limit.
  if (node != hierarchy && node->m_maxUnits != qor::kNotSet && node->GetChildCount() >= node->m_maxUnits)
    return nullptr;
  // The name is tested again after each answer, so a second name already in use brings the
  // question back. The loop ends with a free name or with the user giving up, which adds nothing.
  while (hierarchy->IsNameUsed(element->m_name, nullptr)) {
    if (qor::AfxMessageBox("This element name already exists.\nDo you want to choose another one?", "Error!",
                           qor::MsgButtons::YesNo, qor::MsgIcon::Error) != qor::MsgResult::Yes)
      return nullptr;
    std::string name = element->m_name;
    if (!qor::HasApp() || !qor::App().AskText("Enter a new name", "New Name", name)) return nullptr;
    element->m_name = name;
  }
  int level = 0;
  // Searches the whole hierarchy and not just `node`, since a unit may have one element anywhere
  // in the tree.
  if (hierarchy->FindElementOfUnit(entry.m_unitIndex, entry.m_unitArrayIndex, side, &level)) {
    qor::AfxMessageBox("This unit already has an associated element", "Error!", qor::MsgButtons::Ok,
                       qor::MsgIcon::Error);
    return nullptr;
  }
  // The raw pointer is taken before the move, because `element` is empty once the node owns the
  // object.
  CHierarchyElement* added = element.get();
  node->AddChild(std::unique_ptr<CObject>(std::move(element)));
  qor::NoteHierarchyChange();
  return added;
}
