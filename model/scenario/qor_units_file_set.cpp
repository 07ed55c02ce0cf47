// The builder's side of the units component as one file set: naming it
// after a scenario title, a new component's defaults, the unit list (".unl")
// read and written with every file it names, the deep copy of the clock
// test and the sweeps that follow database edits.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/battlefield/global_map.h"
#include "model/equipment/list_file.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_unit_list.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// While a side's battle plan is open its arrays and hierarchy belong to the
// plan: the scenario's names of that side stay.
bool PlanOpen(int side) {
  // Without an application no plan counts as open. The friendly side has no such flag and gives
  // false.
  if (!qor::HasApp()) return false;
  const qor::AppState& state = qor::App().State();
  return side == 1 ? state.enemyPlanOpen : side == 2 ? state.neutralPlanOpen : false;
}

// Any side other than 0 and 1 gets the neutral suffix, so callers must pass 0, 1 or 2.
const char* SideSuffix(int side) { return side == 0 ? "_friendly" : side == 1 ? "_enemy" : "_neutral"; }

// A deep copy of a unit array, its units taking the side.
std::unique_ptr<CUnitArray> CopyUnitArray(const CUnitArray& source, int side) {
  auto copy = std::make_unique<CUnitArray>(source);
  copy->SetSideAll(side);
  return copy;
}

}  // namespace

// --- the deep copy -----------------------------------------------------------------

CQorUnits::CQorUnits(const CQorUnits& other)
    : CObject(),
      qor::UnitsComponent(),
      m_ownFileName(other.m_ownFileName),
      m_neutralPlanFiles(other.m_neutralPlanFiles),
      m_enemyPlanFiles(other.m_enemyPlanFiles),
      m_friendlyUnitFile(other.m_friendlyUnitFile),
      m_templateFile(other.m_templateFile),
      m_sopFile(other.m_sopFile),
      m_taskOrganisation(std::make_unique<CTaskOrgArrayArray>()),
      m_globalMap(std::make_unique<CGlobalMap>()) {
  // Contacts are not taken over from the source; the copy begins with new lists.
  for (auto& list : m_contacts) list = std::make_unique<CUnitRefArray>();
  for (int i = 0; i < other.m_taskOrganisation->GetSize(); ++i) {
    if (const CTaskOrgArray* list = other.m_taskOrganisation->GetAt(i))
      m_taskOrganisation->Add(std::make_unique<CTaskOrgArray>(*list));
  }
  // A part is copied when both its flag and its pointer are set, and the copy's flag is raised
  // after the part exists. The other parts below keep the same pairing.
  if (other.m_friendlyPresent && other.m_friendlyUnits) {
    m_friendlyUnits = CopyUnitArray(*other.m_friendlyUnits, 0);
    m_friendlyPresent = 1;
  }
  for (int side : {2, 1}) {
    // PlansFlag is not a const method, hence the cast; the source's flag is just read.
    if (!*const_cast<CQorUnits&>(other).PlansFlag(side)) continue;
    for (const auto& plan : *other.Plans(side)) {
      if (plan) Plans(side)->push_back(CopyUnitArray(*plan, side));
    }
    *PlansFlag(side) = 1;
  }
  if (other.m_templatesPresent && other.m_templates) {
    m_templates = qor::CopyByRecord(*other.m_templates);
    m_templatesPresent = 1;
  }
  if (other.m_sopPresent && other.m_sopList) {
    m_sopList = std::make_unique<CUnitOrderArray>(*other.m_sopList);
    // Set explicitly, so the name does not depend on what the array's own copy takes along.
    // SaveFileSet needs it to write the list.
    m_sopList->m_sopFileName = other.m_sopList->m_sopFileName;
    m_sopPresent = 1;
  }
  for (int s = 0; s < 3; ++s) {
    // Copied before the presence test, so the copy keeps the name of a hierarchy that is not
    // loaded.
    m_hierarchyFiles[s] = other.m_hierarchyFiles[s];
    if (!other.m_hierarchyPresent[s] || !other.m_hierarchies[s]) continue;
    m_hierarchies[s] = std::make_unique<CHierarchyArray>(*other.m_hierarchies[s], false);
    m_hierarchyPresent[s] = 1;
  }
  m_treeSide = other.m_treeSide;
  // The copy starts with its tree marked as closed, whatever the source shows, while the side of
  // the tree is kept.
  m_treeShown = 0;
  m_ruleCode[0] = other.m_ruleCode[0];
  m_ruleCode[1] = other.m_ruleCode[1];
  m_ruleCode[2] = other.m_ruleCode[2];
  for (int s = 0; s < 3; ++s) m_ruleColour[s] = other.m_ruleColour[s];
}

// --- naming -------------------------------------------------------------------------

void CQorUnits::NameFileSet(const std::string& title) {
  // Names are given here and nothing is written; SaveFileSet later saves the pieces under them.
  m_ownFileName = qor::NewDataName(title + ".unl");
  if (m_friendlyPresent && m_friendlyUnits) {
    m_friendlyUnits->m_fileName = qor::NewDataName(title + "_friendly.unt");
    m_friendlyUnitFile = m_friendlyUnits->m_fileName;
  }
  // Neutral before enemy, as the record lists them.
  for (int side : {2, 1}) {
    if (!*PlansFlag(side) || PlanOpen(side)) continue;
    PlanList& plans = *Plans(side);
    std::vector<std::string>& names = *PlanNames(side);
    // The list of names may be shorter than the list of plans. It is grown so that names[i] is
    // valid for each plan, and it is not shortened here.
    if (names.size() < plans.size()) names.resize(plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
      std::string name = title + SideSuffix(side);
      // A number is added when there are several plans. For the title Alpha, two enemy plans ask
      // for Alpha_enemy0.unt and Alpha_enemy1.unt, a single one for Alpha_enemy.unt.
      if (plans.size() > 1) name += std::to_string(i);
      name = qor::NewDataName(name + ".unt");
      if (plans[i]) plans[i]->m_fileName = name;
      names[i] = name;
    }
  }
  for (int side : {0, 1, 2}) {
    if (!m_hierarchyPresent[side] || !m_hierarchies[side] || PlanOpen(side)) continue;
    m_hierarchies[side]->m_fileName = qor::NewDataName(title + SideSuffix(side) + ".hra");
    m_hierarchyFiles[side] = m_hierarchies[side]->m_fileName;
  }
}

// --- defaults -------------------------------------------------------------------------

bool CQorUnits::SetDefaults() {
  // Comes first because the two default files below are given as bare names, without a folder.
  qor::App().GetFolders().SetCurrentToData();
  auto templates = std::make_unique<CFormationTemplateArray>();
  bool loaded = false;
  try {
    loaded = LoadFormationTemplateFile(templates.get(), "qor1.frm") != 0;
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
  }
  // Both files are read into locals before any member changes, so if either load reports failure
  // the component keeps its old contents.
  if (!loaded) return false;
  auto sop = std::make_unique<CUnitOrderArray>();
  if (!LoadOrderSOPFile(sop.get(), "qor_orders.sop")) return false;

  SetFormationTemplates(std::move(templates));
  SetOrderSOPList(std::move(sop));
  SetFriendlyUnits(std::make_unique<CUnitArray>());
  for (int side : {2, 1}) {
    ClearPlans(side);
    // Enemy and neutral each start with one empty plan that has no file name yet.
    AddPlan(side, std::make_unique<CUnitArray>(), std::string());
  }
  for (int side : {0, 1, 2}) {
    auto hierarchy = std::make_unique<CHierarchyArray>();
    hierarchy->m_side = side;
    SetHierarchy(side, std::move(hierarchy));
  }
  return true;
}

// --- the unit list ----------------------------------------------------------------------

bool CQorUnits::OpenUnitListWithDialog() {
  // An empty name never opens: the dialog asks at once.
  return LoadUnitList(std::string());
}

// Reads the record into a temporary component first, so a failed or cancelled load changes nothing
// here. After that the names are moved over and ResolveUnits loads the files they refer to. If
// that step fails the result is false, but the new names are already in place.
bool CQorUnits::LoadUnitList(const std::string& name) {
  CQorUnits read;
  std::string opened;
  if (!qor::LoadListFile(
          name, "unl", [&](CArchive& ar) { read.SerializeRecord(ar); }, opened))
    return false;
  // The record replaces the names and the task organisation; the loaded
  // pieces are the resolver's to replace.
  m_neutralPlanFiles = std::move(read.m_neutralPlanFiles);
  m_enemyPlanFiles = std::move(read.m_enemyPlanFiles);
  m_taskOrganisation = std::move(read.m_taskOrganisation);
  m_friendlyUnitFile = std::move(read.m_friendlyUnitFile);
  m_templateFile = std::move(read.m_templateFile);
  m_sopFile = std::move(read.m_sopFile);
  for (int s = 0; s < 3; ++s) m_hierarchyFiles[s] = std::move(read.m_hierarchyFiles[s]);
  // Takes the name that was really opened, which differs from the argument when the user picked a
  // file in the dialog.
  m_ownFileName = opened;
  try {
    return ResolveUnits() != 0;
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
}

// Writes the record alone. The unit, template, order and hierarchy files it names are written by
// SaveFileSet.
bool CQorUnits::SaveUnitList(const std::string& name) {
  // The record names the unit list itself: it holds the name being written.
  return qor::SaveOwnRecord(m_ownFileName, name, "unl", [&](CArchive& ar) { SerializeRecord(ar); });
}

// Saves the pieces first and the unit list last, because the record holds the names the pieces
// were saved under. The first failure ends the save with false; files written before it stay as
// they are, and the unit list is not written.
bool CQorUnits::SaveFileSet(const std::string& name) {
  if (m_friendlyPresent && m_friendlyUnits) {
    if (!m_friendlyUnits->SaveAs(m_friendlyUnits->m_fileName)) return false;
    m_friendlyUnitFile = m_friendlyUnits->m_fileName;
  }
  for (int side : {1, 2}) {
    if (!*PlansFlag(side)) continue;
    PlanList& plans = *Plans(side);
    std::vector<std::string>& names = *PlanNames(side);
    for (size_t i = 0; i < plans.size(); ++i) {
      if (!plans[i]) continue;
      if (!plans[i]->SaveAs(plans[i]->m_fileName)) return false;
      // The array of an open plan is saved to its own file, but the scenario's list keeps the name
      // it had.
      if (PlanOpen(side)) continue;
      // Grows the names as far as this plan needs; an empty slot before it keeps whatever name is
      // there.
      if (names.size() <= i) names.resize(i + 1);
      names[i] = plans[i]->m_fileName;
    }
  }
  if (m_templatesPresent && m_templates) {
    if (!m_templates->SaveAs(m_templates->m_fileName)) return false;
    m_templateFile = m_templates->m_fileName;
  }
  if (m_sopPresent && m_sopList) {
    if (!m_sopList->SaveAs(m_sopList->m_sopFileName)) return false;
    m_sopFile = m_sopList->m_sopFileName;
  }
  for (int side : {0, 1, 2}) {
    if (!m_hierarchyPresent[side] || !m_hierarchies[side]) continue;
    if (!m_hierarchies[side]->SaveAs(m_hierarchies[side]->m_fileName)) return false;
    // The same rule as for the plans: an open plan's hierarchy is written without changing the
    // scenario's record.
    if (!PlanOpen(side)) m_hierarchyFiles[side] = m_hierarchies[side]->m_fileName;
  }
  return SaveUnitList(name);
}

// --- queries and the task organisation -----------------------------------------------------

std::string CQorUnits::GetCommonDatabaseName() const {
  // The friendly list's name is the starting point, and lists without a name do not count. If the
  // friendly name is empty and two enemy plans say A, the result is A; a neutral plan saying B
  // makes it empty. An empty result can thus mean no name or conflicting names.
  std::string common = GetFriendlyUnits() ? GetFriendlyUnits()->m_auxName : std::string();
  for (int side : {1, 2}) {
    for (CUnitArray* list : SideLists(side)) {
      const std::string& own = list->m_auxName;
      if (own.empty()) continue;
      if (!common.empty() && own != common) return std::string();
      common = own;
    }
  }
  return common;
}

void CQorUnits::UpdateHeadings(CQorDatabase* db) {
  for (int side : {0, 1, 2}) {
    const std::vector<CUnitArray*> lists = SideLists(side);
    // The position in the side's lists is passed on as the plan number.
    for (size_t i = 0; i < lists.size(); ++i) lists[i]->UpdateHeadingAll(db, static_cast<int>(i));
  }
}

// Replaces the stored groups with deep copies, so later edits to the caller's lists do not reach
// them. The caller's lists are themselves pruned on the way. A null argument leaves an empty
// store.
void CQorUnits::StoreTaskOrganisation(CTaskOrgArrayArray* lists) {
  // The old store is destroyed here, before the argument is read, so the argument must not be the
  // component's own store.
  m_taskOrganisation = std::make_unique<CTaskOrgArrayArray>();
  if (!lists) return;
  PruneTaskOrganisation(lists);
  // Unit > Save keeps the player's own groups only; the scenario's save
  // keeps every side's (the document's own store).
  for (int i = 0; i < lists->GetSize(); ++i) {
    const CTaskOrgArray* list = lists->GetAt(i);
    if (list && list->m_side == 0) m_taskOrganisation->Add(std::make_unique<CTaskOrgArray>(*list));
  }
}

namespace {

// Walks the tree depth first and puts a platoon's name ahead of those below it: a platoon P with
// elements A and B gives P, A, B. The starting node's own name is not added, so a caller passing
// the root gets just what lies under it.
void AppendNodeNames(const CHierarchyPlatoon& node, std::vector<std::string>* names) {
  for (const auto& child : node.Children()) {
    if (const auto* element = dynamic_cast<const CHierarchyElement*>(child.get())) {
      names->push_back(element->m_name);
    } else if (const auto* platoon = dynamic_cast<const CHierarchyPlatoon*>(child.get())) {
      names->push_back(platoon->m_name);
      AppendNodeNames(*platoon, names);
    }
  }
}

}  // namespace

// Adds to the list without clearing it, friendly names first, then neutral, then enemy.
void CQorUnits::ListHierarchyNames(std::vector<std::string>* names) const {
  if (!names) return;
  for (int side : {0, 2, 1}) {
    if (const CHierarchyArray* hierarchy = PresentHierarchy(side)) AppendNodeNames(*hierarchy, names);
  }
}

// --- database sweeps -----------------------------------------------------------------------

void CQorUnits::RelinkUnitWeapons(CQorDatabase* db) {
  if (!db) return;
  // The weapon list changed under the vehicles: every unit's weapons are
  // made again from its vehicle record.
  for (int side : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(side)) {
      for (int i = 0; i < list->GetSize(); ++i) {
        if (CUnit* unit = list->GetAt(i)) unit->RebuildWeapons(db);
      }
    }
  }
}

// Gets units of one vehicle type off their carriers, or their cargo off them. The carrier is
// looked up before it is used; if the link leads to no unit, the unit itself is passed to
// DismountUnit instead.
void CQorUnits::UnloadUnitsOfVehicle(int vehicle, CQorDatabase* db, CQorGameMap* map) {
  for (int side : {0, 1, 2}) {
    const std::vector<CUnitArray*> lists = SideLists(side);
    // Counted by index because DismountUnit needs the plan number and the unit's place in the
    // list.
    for (size_t plan = 0; plan < lists.size(); ++plan) {
      for (int i = 0; i < lists[plan]->GetSize(); ++i) {
        CUnit* unit = lists[plan]->GetAt(i);
        if (!unit || unit->m_vehicleIndex != vehicle) continue;
        // A mounted unit leaves through its carrier; a carrier unloads.
        if (unit->m_carrierUnit >= 0 &&
            GetUnit(unit->m_carrierUnit, unit->m_carrierArray, unit->m_carrierSide))
          DismountUnit(unit->m_carrierUnit, unit->m_carrierArray, unit->m_carrierSide, db, map, true);
        else
          DismountUnit(i, static_cast<int>(plan), side, db, map, true);
      }
    }
  }
}

// Passes the deleted vehicle's index and its replacement to the lists of all three sides. Without
// a database nothing is changed or checked.
void CQorUnits::RenumberVehicleIndexes(int deleted, int replacement, CQorDatabase* db, CQorGameMap* map) {
  if (!db) return;
  for (int side : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(side)) list->RemapVehicleIndex(deleted, replacement, db);
  }
  // Runs after all lists have been remapped, since an earlier check would still meet units with
  // the old indexes.
  ValidateWithDatabase(db, map);
}
