// The units component's operations that open the builder's unit and
// hierarchy dialogs: new and renamed unit arrays, a unit added with its
// element, units edited, and hierarchy levels added and edited from the
// tree. They live with the dialogs so that the game never links them.
#include <memory>
#include <string>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_builder.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace {

// The wizard flag counts only in the builder; elsewhere it is ignored.
bool WizardMode() { return qor::App().IsBuilder() && qor::App().State().builderWizardMode; }

const char* WizardSuffix(int side) { return side == 0 ? "_friendly_" : side == 1 ? "_enemy_" : "_neutral_"; }

}  // namespace

// The new array is attached to its side before it has a name, so a cancelled name dialog has to
// take it off again. A friendly array replaces the current one after a warning; the other sides
// append to their list of plans.
bool CQorUnits::NewUnitArray(int side, CQorDatabase* db, const std::string& scenarioTitle) {
  if (side < 0 || side > 2) return false;
  CUnitArray* array = nullptr;
  bool listMade = false;
  if (side == 0) {
    if (GetFriendlyUnits()) {
      if (qor::AfxMessageBox("Only one Friendly Unit Array may be loaded at a time.\nThis will destroy the "
                             "currently loaded Friendly Unit Array.\nDo you wish to continue?",
                             "Warning!", qor::MsgButtons::YesNo,
                             qor::MsgIcon::Warning) != qor::MsgResult::Yes)
        return false;
    }
    m_friendlyUnits = std::make_unique<CUnitArray>();
    m_friendlyPresent = 1;
    m_friendlyUnitFile.clear();
    array = m_friendlyUnits.get();
  } else {
    PlanList& plans = *Plans(side);
    // A cleared flag means the side has no list in use, so leftover entries are dropped. listMade
    // remembers this, letting a cancel put the flag back.
    if (!*PlansFlag(side)) {
      plans.clear();
      *PlansFlag(side) = 1;
      listMade = true;
    }
    plans.push_back(std::make_unique<CUnitArray>());
    array = plans.back().get();
  }
  // The new array is already counted. The first enemy array under the title "Hill" therefore gets
  // the name "1" and the file "Hill_enemy_1.unt", while a friendly one uses 0.
  const int count = side == 0 ? 0 : static_cast<int>(Plans(side)->size());
  // Named after the scenario on the wizard's first pass, else in the Unit
  // Array dialog until the name is free on the side.
  bool firstPass = true;
  for (;;) {
    if (WizardMode() && firstPass) {
      array->m_arrayValue = 0;
      array->m_arrayName = std::to_string(count);
      array->m_fileName = scenarioTitle + WizardSuffix(side) + array->m_arrayName + ".unt";
    } else if (array->EditName() != 1) {
      if (side == 0) {
        m_friendlyUnits.reset();
        m_friendlyPresent = 0;
      } else {
        Plans(side)->pop_back();
        if (listMade) *PlansFlag(side) = 0;
      }
      return false;
    }
    // If the generated name is already taken, the next pass must ask the user; generating it again
    // would give the same name forever.
    firstPass = false;
    // count - 1 is the new array's own index, and -1 as the answer means the name is free. The
    // friendly side holds a single array, so it needs no check.
    if (side == 0 || FindUnitArrayName(side, array->m_arrayName, count - 1) == -1) break;
    qor::AfxMessageBox("This name has been used.\nChoose another.\n", "Error");
  }
  array->m_auxName = db ? db->m_fileName : std::string();
  return true;
}

bool CQorUnits::RenameUnitArray(int side) {
  int index = qor::kNotSet;
  CUnitArray* array = GetSideUnitArray(side, &index);
  return array && array->EditName() == 1;
}

// Works in the order array, hierarchy, unit, element, and on failure removes only what this call
// made. Returns the new unit's index or kNotSet. For enemy and neutral units arrayIndex receives
// the array used; for friendly ones it stays kNotSet.
int CQorUnits::AddUnit(int side, int* arrayIndex, CQorDatabase* db, const std::string& scenarioTitle) {
  int none = qor::kNotSet;
  // With a null arrayIndex the local takes the writes, so the code below need not test the
  // pointer.
  int& index = arrayIndex ? *arrayIndex : none;
  index = qor::kNotSet;
  if (side < 0 || side > 2) return qor::kNotSet;
  bool element = true;
  // In the wizard there is no question, and an element is wanted by default.
  if (!WizardMode()) {
    switch (qor::AfxMessageBox("Do you also wish to add an element to the faction hierarchy tree?",
                               "Question.", qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question)) {
      case qor::MsgResult::Cancel: return qor::kNotSet;
      case qor::MsgResult::No: element = false; break;
      default: break;
    }
  }
  bool arrayMade = false;
  if (side == 0) {
    if (!GetFriendlyUnits()) {
      if (!NewUnitArray(0, db, scenarioTitle)) return qor::kNotSet;
      arrayMade = true;
    }
  } else {
    // No array makes a new one at index 0, a single one is used without asking, and from two
    // upwards the user chooses.
    const int count = HasUnitsLoaded(side) ? GetPlanCount(side) : 0;
    if (count == 0) {
      if (!NewUnitArray(side, db, scenarioTitle)) return qor::kNotSet;
      arrayMade = true;
      index = 0;
    } else if (count >= 2) {
      index = ChooseUnitArray(side);
      if (index < 0) return qor::kNotSet;
    } else {
      index = 0;
    }
  }
  bool hierarchyMade = false;
  if (element && !HasHierarchy(side)) hierarchyMade = NewHierarchy(side, db, true);
  CUnitArray* units = side == 0 ? GetFriendlyUnits() : GetPlan(side, index);
  int added = units ? units->AddUnitWithDialog(side, db) : qor::kNotSet;
  // If no hierarchy is available this stays null, and the unit is then kept without an element.
  CHierarchyArray* hierarchy = element && HasHierarchy(side) ? m_hierarchies[side].get() : nullptr;
  if (added >= 0 && hierarchy) {
    const int arrayKey = side == 0 ? 0 : index;
    // The element refers to its unit by unit index and array index; the friendly side has one
    // array, so its key is 0.
    if (AddElementForUnit(CTaskOrg(added, arrayKey), hierarchy, hierarchy, db)) {
      hierarchy->ReopenTree(this);
    } else {
      // No element, no unit: the unit just added goes again.
      units->RemoveAt(added);
      added = qor::kNotSet;
    }
  }
  if (added >= 0) return added;
  // From here on the add has failed. A hierarchy or array that existed before the call is left in
  // place.
  if (hierarchyMade) SetHierarchy(side, nullptr);
  if (arrayMade && side == 0) {
    m_friendlyUnits.reset();
    m_friendlyPresent = 0;
  } else if (arrayMade) {
    // Only the array made here goes; the side's recorded names stay.
    Plans(side)->pop_back();
    if (Plans(side)->empty()) *PlansFlag(side) = 0;
  }
  // The caller must not keep an index to an array that was just removed.
  if (arrayMade) index = qor::kNotSet;
  return qor::kNotSet;
}

int CQorUnits::EditSideUnits(int side, CQorDatabase* db, CQorGameMap*) {
  int index = qor::kNotSet;
  CUnitArray* array = GetSideUnitArray(side, &index);
  return array && array->EditUnit(db, nullptr) ? 1 : 0;
}

// The array index is checked against the plan count for enemy and neutral units. The friendly side
// ignores it and passes kNotSet.
int CQorUnits::EditUnitAt(int unitIndex, int arrayIndex, int side, CQorDatabase* db, CQorGameMap*) {
  int index = side == 0 ? qor::kNotSet : arrayIndex;
  if (side != 0 && (arrayIndex < 0 || arrayIndex >= GetPlanCount(side))) return 0;
  CUnitArray* array = GetSideUnitArray(side, &index);
  return array && array->EditUnitAt(unitIndex, db, nullptr) ? 1 : 0;
}

// Adds an element, platoon or company to the current tree. A new platoon or company is edited
// first, then the user may attach the selected units, and only then is its place chosen from the
// tree's selection and atNode. An early return destroys the unplaced node, so the tree changes
// only at the end.
bool CQorUnits::AddHierarchyLevel(const CPieceArray* pieces, int kind, const CTaskOrgArray* selection,
                                  CQorDatabase* db, bool atNode) {
  CHierarchyArray* hierarchy = TreeHierarchy();
  const bool haveUnits = selection && selection->GetSize() > 0;
  if (!pieces || !hierarchy || !db) return false;
  if (kind != qor::echelon::kElement && kind != qor::echelon::kPlatoon && kind != qor::echelon::kCompany)
    return false;
  if (kind == qor::echelon::kElement && !haveUnits) return false;
  std::unique_ptr<CHierarchyPlatoon> node;
  if (kind != qor::echelon::kElement) {
    node = kind == qor::echelon::kCompany ? std::make_unique<CHierarchyCompany>()
                                          : std::make_unique<CHierarchyPlatoon>();
    if (!node->Edit(hierarchy, pieces)) return false;
    qor::OrderServices services;
    services.units = this;
    services.db = db;
    node->ResetPath(services, false);
  }
  // The selected units join only when the author says so, and never in the
  // wizard, where an element request then fails.
  bool withUnits = false;
  if (haveUnits && !WizardMode()) {
    withUnits = qor::AfxMessageBox("Do you wish to add the selected units to the new hierarchy?", "Question.",
                                   qor::MsgButtons::YesNo, qor::MsgIcon::Question) == qor::MsgResult::Yes;
  }
  if (kind == qor::echelon::kElement && !withUnits) return false;
  // The units are put under the node while it is still detached, so they enter the tree together
  // with it.
  if (node && withUnits) AddUnitsAsElements(node.get(), selection, db);

  CObject* selected = nullptr;
  int selectedKind = 0;
  if (!hierarchy->GetSelectedItem(&selected, &selectedKind)) selected = nullptr;
  const bool elementSelected = selected && selectedKind == qor::echelon::kElement;
  // Whatever is selected and is not an element is treated as a platoon or a type derived from it.
  // The cast is unchecked and relies on the reported kind.
  auto* selectedNode = selected && !elementSelected ? static_cast<CHierarchyPlatoon*>(selected) : nullptr;
  bool placed = false;
  if (kind == qor::echelon::kElement) {
    CHierarchyPlatoon* target = hierarchy;
    // Elements go to the top of the hierarchy unless atNode is set and a platoon or company is
    // selected.
    if (!elementSelected && atNode && selectedNode) target = selectedNode;
    placed = AddUnitsAsElements(target, selection, db);
  } else if (elementSelected && withUnits) {
    placed = false;  // an element's place takes units, not a new node
  } else if (kind == qor::echelon::kCompany) {
    // A unique_ptr cannot be cast down, so ownership is released and wrapped again. The kind
    // tested here is the one that made the node a company above.
    auto* company = static_cast<CHierarchyCompany*>(node.release());
    placed = hierarchy->AddCompany(std::unique_ptr<CHierarchyCompany>(company)) != qor::kNotSet;
  } else if (!elementSelected && atNode && selectedNode && selectedKind == qor::echelon::kCompany) {
    placed = qor::AddPlatoonInSide(*static_cast<CHierarchyCompany*>(selectedNode), std::move(node),
                                   hierarchy) != qor::kNotSet;
  } else {
    placed = qor::AddPlatoonInSide(*hierarchy, std::move(node), hierarchy) != qor::kNotSet;
  }
  if (!placed) return false;
  hierarchy->ReopenTree(this);
  return true;
}

bool CQorUnits::EditTreeItem(CQorDatabase* db, const CPieceArray* pieces) {
  CHierarchyArray* hierarchy = TreeHierarchy();
  if (!hierarchy || !db) return false;
  CObject* node = nullptr;
  int kind = 0;
  // Success with a null node is treated as no selection.
  if (!hierarchy->GetSelectedItem(&node, &kind) || !node) return false;
  if (!hierarchy->EditSelected(pieces, this)) return false;
  // An edited element shows its unit's state again.
  if (kind == qor::echelon::kElement) hierarchy->RefreshUnits(this);
  return true;
}
