// The document's services for unit files, side arrays, hierarchies and the
// unit list, with the rollbacks that leave a failed change without trace.
#include <algorithm>
#include <map>
#include <vector>

#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

bool WizardMode() {
  qor::BuilderHost* host = qor::Builder();
  // Without a host this is false, so DeleteSelectedUnits then asks both of its questions.
  return host && host->IsWizardMode();
}

}  // namespace

bool CQorsmithDoc::OpenHierarchy(int side) {
  if (!GetUnits()) return false;
  // The plans are closed before the file is opened, so they stay closed even when the opening
  // fails.
  ClosePlans();
  if (!m_units->OpenHierarchy(side, std::string())) return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::NewHierarchy(int side, bool empty) {
  if (!GetUnits() || !m_units->NewHierarchy(side, GetDatabase(), empty)) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::SaveHierarchy(int side, bool saveAs) {
  return GetUnits() && m_units->SaveHierarchy(side, saveAs);
}

CHierarchyArray* CQorsmithDoc::GetTreeHierarchy() const {
  return GetUnits() ? m_units->GetTreeHierarchy() : nullptr;
}

bool CQorsmithDoc::HasTreeSelection() const { return GetUnits() && m_units->HasTreeSelection(); }

bool CQorsmithDoc::EditTreeItem() {
  CQorDatabase* db = GetDatabase();
  // The null test on db stands before the call because the piece list is fetched from db while the
  // arguments are built.
  if (!GetUnits() || !db || !m_units->EditTreeItem(db, db->GetPieceList())) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::AddHierarchyLevel(int level, const CTaskOrgArray* selection) {
  return AddLevel(level, selection, false);
}

bool CQorsmithDoc::AddHierarchyLevelAtNode(int level, const CTaskOrgArray* selection) {
  return AddLevel(level, selection, true);
}

// Common body of AddHierarchyLevel and AddHierarchyLevelAtNode, which differ only in atNode. A
// database alone is not enough: its vehicles must be loaded and a map must be present, otherwise
// nothing is added.
bool CQorsmithDoc::AddLevel(int level, const CTaskOrgArray* selection, bool atNode) {
  CQorDatabase* db = GetDatabase();
  if (!GetUnits() || !db || !db->AreVehiclesLoaded() || !GetGameMap()) return false;
  if (!m_units->AddHierarchyLevel(db->GetPieceList(), level, selection, db, atNode)) return false;
  SetModifiedFlag(true);
  return true;
}

// The services the tree's detach and recall hand the units component.
qor::OrderServices CQorsmithDoc::TreeOrderServices() {
  // Carries plain pointers to components the document goes on owning, so the result should not
  // outlive the call it is made for. Both callers check units, database and map first; obstacles
  // and holes may still be null.
  qor::OrderServices services;
  services.units = GetUnits();
  services.obstacles = GetObstacles();
  services.holes = GetHoles();
  services.db = GetDatabase();
  services.map = GetGameMap();
  return services;
}

bool CQorsmithDoc::RecallDetachedFromTree() {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return false;
  if (!m_units->RecallDetachedFromTree(TreeOrderServices())) return false;
  // The holes are bound again only after the recall succeeded; a failed one leaves the bindings
  // and the modified flag alone.
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::DetachFromTree() {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return false;
  if (!m_units->DetachTreeSelection(TreeOrderServices())) return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::CanDetachFromTree() const {
  CQorUnits* units = GetUnits();
  CHierarchyArray* tree = units ? units->GetTreeHierarchy() : nullptr;
  // A hierarchy without a tree window has no selection to ask about, so the test comes before
  // GetSelectedElement.
  if (!tree || !tree->GetTreeWindow() || !GetDatabase()) return false;
  CHierarchyPlatoon* platoon = nullptr;
  CHierarchyCompany* company = nullptr;
  const CHierarchyElement* element = tree->GetSelectedElement(&platoon, &company);
  // The selected element must come with a platoon or a company and must not be detached already;
  // both pointers start as null, so a selection that sets neither is refused.
  return element && (platoon || company) && element->m_detached == 0;
}

bool CQorsmithDoc::CanRecallDetachedFromTree() const {
  return GetUnits() && m_units->CanRecallDetachedFromTree();
}

// Returns true also when the user declines and the current database stays, so true does not mean
// that a new one was loaded. False means null units or a failed or cancelled load.
bool CQorsmithDoc::LoadUnitsDatabase(CQorUnits* units) {
  if (!units) return false;
  const std::string name = units->GetCommonDatabaseName();
  // The question is asked only when a database would be replaced by a named one. Without a loaded
  // database the named one is loaded silently, and without a name the user goes straight to the
  // file dialog, even if a database is loaded.
  if (GetDatabase() && !name.empty()) {
    const std::string question =
        name != m_database->m_fileName
            ? std::string(
                  "This Unit List refers to a different database.\nDo you want to load a new database?\n"
                  "This will destroy the current database.")
            : std::string(
                  "Do you want to reload the database?  This will\ndestroy any changes you have made to "
                  "the current database.");
    if (qor::AfxMessageBox(question, "Question", qor::MsgButtons::YesNo, qor::MsgIcon::Question) !=
        qor::MsgResult::Yes)
      return true;
  }
  // Loading goes into a separate object that replaces the member only on success, so a failed load
  // keeps the current database.
  auto fresh = std::make_unique<CQorDatabase>();
  if (!(name.empty() ? fresh->OpenWithDialog() : fresh->LoadByName(name))) return false;
  m_database = std::move(fresh);
  m_present[kDatabase] = 1;
  return true;
}

bool CQorsmithDoc::OpenUnitList() {
  if (GetUnits() &&
      qor::AfxMessageBox("You are about to destroy the currently loaded units.\nDo you want to continue?",
                         "Warning", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  // Closed once the user has agreed to lose the units. Cancelling the file dialog afterwards does
  // not open the plans again.
  ClosePlans();
  auto fresh = std::make_unique<CQorUnits>();
  // The units are read first because they name the database to load. Both steps work on the fresh
  // component, so the old units survive if either fails.
  if (!fresh->OpenUnitListWithDialog() || !LoadUnitsDatabase(fresh.get())) return false;
  m_units = std::move(fresh);
  m_present[kUnits] = 1;
  CQorDatabase* db = GetDatabase();
  if (db && GetGameMap()) m_units->StartUnits(0, GetGameMap(), db);
  // The user may have kept a database other than the one the list names, so the list takes the
  // name of the database really loaded.
  if (db) m_units->SetDatabaseName(db->m_fileName);
  // These steps work on m_units and the current database, so they must follow the swap above. The
  // holes are bound last, to the new units.
  RevalidateUnits();
  RebuildTaskOrganisation();
  Rebind();
  SetModifiedFlag(true);
  return true;
}

// Returns false only when there are no units or the dialog is cancelled. Once the names are
// applied there is no way back, so the paths that destroy the unit list also return true and set
// the modified flag.
bool CQorsmithDoc::EditUnitList() {
  if (!GetUnits()) return false;
  qor::UnitListNames names = m_units->GetUnitListNames();
  if (!RunEditUnitListDialog(&names)) return false;
  m_units->ApplyUnitListNames(names, GetDatabase());
  // A failed load matters only when no database is left at all. If one is still loaded, the edited
  // list carries on with it.
  if (!LoadUnitsDatabase(m_units.get()) && !GetDatabase()) {
    if (qor::AfxMessageBox(
            "No database is loaded.  Do you want to load a database?\nIf you answer 'No' the current "
            "Unit List will be destroyed.",
            "Question", qor::MsgButtons::YesNo, qor::MsgIcon::Question) != qor::MsgResult::Yes) {
      DropComponent(kUnits);
      SetModifiedFlag(true);
      return true;
    }
    auto fresh = std::make_unique<CQorDatabase>();
    if (fresh->OpenWithDialog()) {
      m_database = std::move(fresh);
      m_present[kDatabase] = 1;
    }
    // Reached after a cancelled dialog as well as after a successful one, so it catches both a
    // missing database and one without a vehicle list.
    if (!GetDatabase() || !m_database->GetVehicleList()) {
      qor::AfxMessageBox(
          "The currently loaded database has no Vehicle Array.\nThe currently loaded Unit List will "
          "be destroyed.",
          "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
      DropComponent(kUnits);
      SetModifiedFlag(true);
      return true;
    }
  }
  RevalidateUnits();
  Rebind();
  // An edited unit list is a change: without the flag it would be lost
  // without a save question.
  SetModifiedFlag(true);
  return true;
}

// Opening an array can also bring in a database. On failure the steps are undone in reverse: the
// opened array is closed first, then the units component is dropped if this call made it. The
// closed battle plans are not reopened.
bool CQorsmithDoc::OpenSideUnitArray(int side) {
  if (side < 0 || side > 2) return false;
  ClosePlans();
  const bool made = MakeComponent(kUnits);
  std::string database;
  int index = qor::kNotSet;
  bool ok = m_units->OpenUnitArray(side, GetDatabase(), GetGameMap(), &database, &index);
  // The load is skipped only when the array names no database and one is already loaded. A named
  // database is loaded without a question, even over a loaded one.
  if (ok && !(database.empty() && GetDatabase())) {
    auto fresh = std::make_unique<CQorDatabase>();
    if (fresh->LoadByName(database)) {
      m_database = std::move(fresh);
      m_present[kDatabase] = 1;
    } else {
      // Takes back just the array opened above, by the index OpenUnitArray reported; the side's
      // other arrays stay.
      m_units->CloseUnitArray(side, index);
      ok = false;
    }
  }
  if (!ok) {
    DropIfMade(kUnits, made);
    return false;
  }
  // Runs after the database swap, so the units are checked against the database they will be used
  // with.
  RevalidateUnits();
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::NewSideUnitArray(int side) {
  if (side < 0 || side > 2) return false;
  const bool made = MakeComponent(kUnits);
  // The database may be null here; a new array does not require one at this level.
  if (!m_units->NewUnitArray(side, GetDatabase(), ScenarioFileTitle())) {
    DropIfMade(kUnits, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::RemoveSideUnits(int side) {
  if (!GetUnits() || !m_units->DeleteUnitArray(side)) return false;
  // The stored groups may still name units of the removed array, so they are pruned before the
  // holes are bound again.
  if (m_taskOrg) m_units->PruneTaskOrganisation(m_taskOrg.get());
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::SaveSideUnitArray(int side, bool saveAs) {
  return GetUnits() && m_units->SaveUnitArray(side, saveAs);
}

bool CQorsmithDoc::EditSideUnits(int side) {
  if (!GetUnits() || !m_units->EditSideUnits(side, GetDatabase(), GetGameMap())) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::EditUnit(int unitIndex, int arrayIndex, int side) {
  // The indices are not range-checked here; they go to EditUnitAt as they came.
  if (!GetUnits() || !GetDatabase() || !GetGameMap() ||
      !m_units->EditUnitAt(unitIndex, arrayIndex, side, GetDatabase(), GetGameMap()))
    return false;
  SetModifiedFlag(true);
  return true;
}

// Returns the new unit's index, or kNotSet for a side outside 0 to 2 or a failed addition. The
// first unit of a document also creates the units component, which is dropped again if the
// addition fails.
int CQorsmithDoc::AddUnit(int side, int* arrayIndex) {
  if (side < 0 || side > 2) return qor::kNotSet;
  const bool made = MakeComponent(kUnits);
  const int index = m_units->AddUnit(side, arrayIndex, GetDatabase(), ScenarioFileTitle());
  if (index < 0) {
    DropIfMade(kUnits, made);
    return qor::kNotSet;
  }
  Rebind();
  SetModifiedFlag(true);
  return index;
}

bool CQorsmithDoc::DeleteUnitAt(int unitIndex, int arrayIndex, int side) {
  if (!GetUnits() || !m_units->DeleteUnit(unitIndex, arrayIndex, side, true, false)) return false;
  // Renumbering comes before pruning, so that the groups already hold the new indices when they
  // are compared with the shortened array.
  RenumberStoredGroups(side, arrayIndex, unitIndex);
  SetModifiedFlag(true);
  if (m_taskOrg) m_units->PruneTaskOrganisation(m_taskOrg.get());
  Rebind();
  return true;
}

void CQorsmithDoc::RenumberStoredGroups(int side, int arrayIndex, int removedIndex) {
  // The unit groups name units by index: those behind a removed unit move
  // down with it, so that a recalled group gives the units it was made of.
  if (!m_taskOrg) return;
  // With unit 3 of an array removed, a group entry for unit 5 of that array has to become 4. Empty
  // slots in the list are skipped.
  for (int i = 0; i < m_taskOrg->GetSize(); ++i)
    if (CTaskOrgArray* list = m_taskOrg->GetAt(i)) list->RenumberAfterRemoval(side, arrayIndex, removedIndex);
}

// Yes leads on to a second confirmation and removes units with their hierarchies; No removes the
// units at once without asking again; anything else cancels. In wizard mode the first question is
// skipped and hierarchies always go along.
bool CQorsmithDoc::DeleteSelectedUnits(const CTaskOrgArray* selection) {
  if (!GetUnits() || !selection) return false;
  if (!WizardMode()) {
    switch (qor::AfxMessageBox("Do you wish to delete the hierarchies as well as the units?", "Question.",
                               qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question)) {
      case qor::MsgResult::Yes: break;
      case qor::MsgResult::No: {
        // The units alone: their platoons and companies stay.
        if (!m_units->DeleteUnits(selection, false, [this](int side, int array, int index) {
              // The callback lets the stored groups follow the removals inside the units
              // component, where the document cannot see the indices change.
              RenumberStoredGroups(side, array, index);
            }))
          return false;
        SetModifiedFlag(true);
        if (m_taskOrg) m_units->PruneTaskOrganisation(m_taskOrg.get());
        Rebind();
        return true;
      }
      default: return false;
    }
  }
  if (qor::AfxMessageBox("Are you sure you want to delete these units and hierarchies?", "Question.",
                         qor::MsgButtons::YesNoCancel, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  // The selection with its platoons and companies moved into a clipboard
  // pair that nobody keeps.
  CUnitArray units;
  CHierarchyArray hierarchy;
  if (!m_units->CopyUnitsToClipboard(
          selection, &units, &hierarchy, true,
          [this](int side, int array, int index) { RenumberStoredGroups(side, array, index); }))
    return false;
  // From here the steps match the branch for units alone: the groups were renumbered by the
  // callback, then they are pruned, then the holes are bound.
  SetModifiedFlag(true);
  if (m_taskOrg) m_units->PruneTaskOrganisation(m_taskOrg.get());
  Rebind();
  return true;
}

bool CQorsmithDoc::IsUnitsBusy() const { return GetUnits() && m_units->IsBusy(); }

// Never returns null: a miss, missing units or a missing map give an empty array, so callers test
// the size.
std::unique_ptr<CTaskOrgArray> CQorsmithDoc::FindUnitsAtPoint(int vx, int vy) {
  CQorUnits* units = GetUnits();
  if (!units || !GetGameMap()) return std::make_unique<CTaskOrgArray>();
  // Picking visits neutral, enemy, then friendly: the first side hit wins.
  for (int side : {2, 1, 0}) {
    // The friendly side has at most one array, the others one per plan. With two enemy plans the
    // inner loop visits arrays 0 and 1; with no friendly units it does not run for side 0.
    const int count = side == 0 ? (units->GetFriendlyUnits() ? 1 : 0) : units->GetPlanCount(side);
    for (int a = 0; a < count; ++a) {
      const CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(side, a);
      if (!list) continue;
      std::unique_ptr<CTaskOrgArray> found = list->BuildTaskOrgAt(vx, vy, side, side == 0 ? 0 : a);
      // An empty result does not end the search; the next array or side gets its turn.
      if (found && found->GetSize() > 0) return found;
    }
  }
  return std::make_unique<CTaskOrgArray>();
}

// --- one unit's orders and fire controls ----------------------------------------------------

bool CQorsmithDoc::ClearUnitFlag(int unitIndex, int arrayIndex, int side) {
  CUnit* unit = GetUnits() ? m_units->GetUnit(unitIndex, arrayIndex, side) : nullptr;
  if (!unit) return false;
  // The march speed is the only thing cleared, despite the general name of the method.
  unit->ClearMarchSpeed();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::ClearUnitFireControl(int unitIndex, int arrayIndex, int side, int which) {
  // Without a database the unit is not even looked up, and the null pointer takes the same failure
  // path as an unknown unit. Only a which of 1 passes true below; every other value passes false.
  CUnit* unit = GetUnits() && GetDatabase() ? m_units->GetUnit(unitIndex, arrayIndex, side) : nullptr;
  if (!unit || !unit->ClearSectorOrRange(which == 1, GetDatabase(), unitIndex, arrayIndex)) return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::SetUnitFireControl(float x, float y, int unitIndex, int arrayIndex, int side, int which) {
  CUnit* unit = GetUnits() && GetDatabase() ? m_units->GetUnit(unitIndex, arrayIndex, side) : nullptr;
  // The same reading of which as in ClearUnitFireControl: 1 passes true, anything else false.
  if (!unit || !unit->SetEngagementLimitToward(x, y, unitIndex, arrayIndex, which == 1, GetDatabase()))
    return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::DeleteFireControls(CTaskOrgArray* selection) {
  if (!GetUnits() || !selection) return false;
  // This call reports no result, so the document is marked as modified even if the selection had
  // no fire controls.
  DeleteFireControlForSelection(selection);
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::HasIFAmmunition() const {
  const CQorDatabase* db = GetDatabase();
  // The entry at index 0 stands for the whole list: if it is null, the answer is no.
  return db && db->GetVehicleList() && db->GetIFAmmo(0) != nullptr;
}

// Picks in the same order as FindUnitsAtPoint but returns a single unit's index. Either output
// pointer may be null, and on a miss neither is written, so callers must look at the return value
// first.
int CQorsmithDoc::FindUnitAtPoint(int vx, int vy, int* arrayIndex, int* side) {
  CQorUnits* units = GetUnits();
  if (!units || !GetGameMap()) return qor::kNotSet;
  for (int s : {2, 1, 0}) {
    const int count = s == 0 ? (units->GetFriendlyUnits() ? 1 : 0) : units->GetPlanCount(s);
    for (int a = 0; a < count; ++a) {
      const CUnitArray* list = s == 0 ? units->GetFriendlyUnits() : units->GetPlan(s, a);
      const int hit = list ? list->HitTest(vx, vy, false) : qor::kNotSet;
      // Hit indices start at 0, so only negative values count as a miss.
      if (hit < 0) continue;
      if (arrayIndex) *arrayIndex = s == 0 ? 0 : a;
      if (side) *side = s;
      return hit;
    }
  }
  return qor::kNotSet;
}

// --- formation templates and the order SOP list ------------------------------------------------

bool CQorsmithDoc::NewOrderSopList() {
  // The list lives in the units component, so a document without units gets one first. If the list
  // cannot be made, only a component created here is dropped; existing units stay. The three
  // methods below follow the same pattern.
  const bool made = MakeComponent(kUnits);
  if (!m_units->NewOrderSOPList()) {
    DropIfMade(kUnits, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::OpenOrderSopList() {
  const bool made = MakeComponent(kUnits);
  if (!m_units->OpenOrderSOPList()) {
    DropIfMade(kUnits, made);
    // A failed opening leaves the modified flag as it was.
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::NewFormationList() {
  const bool made = MakeComponent(kUnits);
  if (!m_units->NewFormationTemplates()) {
    DropIfMade(kUnits, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::OpenFormationList() {
  const bool made = MakeComponent(kUnits);
  if (!m_units->OpenFormationTemplates()) {
    DropIfMade(kUnits, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}
