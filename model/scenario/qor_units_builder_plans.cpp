// The builder's battle plans of the enemy and neutral sides, and the
// hierarchy files of a side: new, open and save.
#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/hierarchy_tree.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace {

// The friendly side has no battle plan, so side 0 gives false and callers need not test for it.
bool PlanOpen(int side) {
  const qor::AppState& state = qor::App().State();
  return side == 1 ? state.enemyPlanOpen : side == 2 ? state.neutralPlanOpen : false;
}

// Callers compare the answer with Yes only, so No and Cancel both mean starting without the copy.
qor::MsgResult AskKeep(const std::string& what) {
  return qor::AfxMessageBox("Do you wish to start with a copy of the currently loaded " + what + "?",
                            "Question.", qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question);
}

const char* SideName(int side) { return side == 0 ? "Friendly" : side == 1 ? "Enemy" : "Neutral"; }

}  // namespace

// Leaves the side with at most one unit array and, if the user wants it, its hierarchy. With `ask`
// false both are dropped silently. False means that the side has no plan list.
bool CQorUnits::PrepareSideForPlan(int side, bool ask) {
  PlanList* plans = Plans(side);
  if (!plans) return false;
  // Arrays in a list that is not marked as loaded are leftovers, and they must not be offered as a
  // copy.
  if (!*PlansFlag(side)) {
    plans->clear();
    *PlansFlag(side) = 1;
  }
  // Only the first array may be kept, and only when asked.
  const bool keepFirst = ask && !plans->empty() && AskKeep("unit array") == qor::MsgResult::Yes;
  // With three arrays, keeping the first erases from position 1 and leaves one; otherwise all
  // three go. The offset of 1 is valid because `keepFirst` requires a list that is not empty.
  plans->erase(plans->begin() + (keepFirst ? 1 : 0), plans->end());
  if (HasHierarchy(side)) {
    const bool keep = ask && AskKeep("hierarchy array") == qor::MsgResult::Yes;
    if (!keep) {
      m_hierarchies[side].reset();
      m_hierarchyPresent[side] = 0;
    }
  }
  return true;
}

// Starts from what PrepareSideForPlan left and fills in what is missing, so afterwards the side
// has an array at the front and a hierarchy.
void CQorUnits::NewBattlePlan(int side, const std::string& plan) {
  if (!PrepareSideForPlan(side, true)) return;
  PlanList& plans = *Plans(side);
  if (plans.empty()) {
    auto array = std::make_unique<CUnitArray>();
    array->m_arrayValue = 0;
    array->m_arrayName = plan;
    plans.push_back(std::move(array));
  }
  // Set for a kept array too, so saving the plan writes to its own file and not over the one the
  // copy came from. A plan "P1" uses "P1.unt" and "P1.hra".
  plans.front()->m_fileName = plan + ".unt";
  *PlansFlag(side) = 1;
  if (!HasHierarchy(side)) {
    m_hierarchies[side] = std::make_unique<CHierarchyArray>();
    m_hierarchies[side]->SetSide(side);
  }
  m_hierarchies[side]->m_fileName = plan + ".hra";
  m_hierarchyPresent[side] = 1;
}

// Saves the plan unless `discard` is set, clears the side, and reloads it from the recorded names.
// Those names still describe the scenario, because OpenHierarchy and SaveHierarchy do not record
// one while a plan is open.
void CQorUnits::CloseBattlePlan(int side, CQorDatabase* db, CQorGameMap* map, bool discard) {
  if (!Plans(side)) return;
  if (!discard) {
    // A plan array that was not written does not stop the close: the
    // side comes back from its recorded files all the same.
    if (HasUnitsLoaded(side) && GetPlan(side, 0)) {
      CUnitArray* array = GetPlan(side, 0);
      array->SaveAs(array->m_fileName);
    }
    SaveHierarchy(side, false);
  }
  CloseUnitArray(side, 0);
  // Has to come before OpenHierarchy below, which would otherwise ask whether the plan's hierarchy
  // may be destroyed.
  m_hierarchies[side].reset();
  m_hierarchyPresent[side] = 0;
  // What remains of the plan goes too: the side is the scenario's again.
  Plans(side)->clear();
  *PlansFlag(side) = 0;
  // Loops over a copy of the names, so the loop stays valid if opening an array changes the
  // recorded list. Each call also gets its own string, as it takes a pointer to it.
  for (const std::string& name : std::vector<std::string>(*PlanNames(side))) {
    std::string file = name;
    int index = qor::kNotSet;
    OpenUnitArray(side, db, map, &file, &index);
  }
  // Copied, since OpenHierarchy may assign to this very member while it runs.
  const std::string hierarchy = m_hierarchyFiles[side];
  if (!hierarchy.empty()) OpenHierarchy(side, hierarchy);
}

// The plan's own array is the first one, so a match further down the list does not count.
bool CQorUnits::IsOpenPlanFile(int side, const std::string& unitFile) const {
  if (!PlanOpen(side) || !HasUnitsLoaded(side)) return false;
  const CUnitArray* first = GetPlan(side, 0);
  return first && first->m_fileName == unitFile;
}

// The file is read before the question is asked, so an unreadable file neither bothers the user
// nor costs the current hierarchy.
bool CQorUnits::OpenHierarchy(int side, const std::string& fileName) {
  if (side < 0 || side > 2) return false;
  std::unique_ptr<CHierarchyArray> read;
  if (!LoadHierarchyPackage(read, fileName) || !read) return false;
  if (HasHierarchy(side) &&
      qor::AfxMessageBox(std::string("Only one ") + SideName(side) +
                             " Hierarchy Array may be loaded at a time.\nThis will destroy the current " +
                             SideName(side) + " Hierarchy Array.\nDo you wish to continue?",
                         "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  read->SetSide(side);
  // The name is taken before the move, after which `read` is null. It comes from the loaded object
  // and not from the argument.
  const std::string name = read->m_fileName;
  m_hierarchies[side] = std::move(read);
  m_hierarchyPresent[side] = 1;
  // With a plan open, the recorded name must go on naming the scenario's hierarchy, because
  // CloseBattlePlan restores the side from it.
  if (!PlanOpen(side)) m_hierarchyFiles[side] = name;
  return true;
}

// Having nothing to save counts as success. The name is read back after saving, so the record
// follows the name the hierarchy then holds.
bool CQorUnits::SaveHierarchy(int side, bool saveAs) {
  if (side < 0 || side > 2) return false;
  if (!HasHierarchy(side)) return true;
  CHierarchyArray* hierarchy = m_hierarchies[side].get();
  if (!hierarchy->SaveAs(saveAs ? std::string() : hierarchy->m_fileName)) return false;
  if (!PlanOpen(side)) m_hierarchyFiles[side] = hierarchy->m_fileName;
  return true;
}

// --- the showing tree window --------------------------------------------------------------

namespace {

// The platoon or company selected in the tree; null for an element or none.
CHierarchyPlatoon* SelectedNode(const CHierarchyArray* hierarchy) {
  CObject* node = nullptr;
  int kind = 0;
  // The kind must be tested before the cast below: an element is not a platoon, and treating it as
  // one would be undefined.
  if (!hierarchy || !hierarchy->GetSelectedItem(&node, &kind) || kind == qor::echelon::kElement)
    return nullptr;
  return static_cast<CHierarchyPlatoon*>(node);
}

}  // namespace

// Unlike SelectedNode, this also accepts a selected element.
bool CQorUnits::HasTreeSelection() const {
  const CHierarchyArray* hierarchy = TreeHierarchy();
  CObject* node = nullptr;
  int kind = 0;
  return hierarchy && hierarchy->GetSelectedItem(&node, &kind) && node;
}

// SelectedNode accepts a null hierarchy, so a missing tree ends as a null node and gives false.
// The result is also false if the recall returns 0.
bool CQorUnits::RecallDetachedFromTree(const qor::OrderServices& services) {
  const CHierarchyArray* hierarchy = TreeHierarchy();
  CHierarchyPlatoon* node = SelectedNode(hierarchy);
  return node && RecallDetached(node, services) != 0;
}

bool CQorUnits::CanRecallDetachedFromTree() const {
  const CHierarchyArray* hierarchy = TreeHierarchy();
  return hierarchy && HasDetachedUnits(SelectedNode(hierarchy)) != 0;
}
