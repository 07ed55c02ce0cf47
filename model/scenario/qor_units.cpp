#include "model/scenario/qor_units.h"

#include <cassert>
#include <utility>

#include "common/app_services.h"
#include "model/battlefield/global_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/sync_unit_list.h"
#include "model/units/unit_array.h"

QOR_IMPLEMENT_SERIAL(CQorUnits, CObject, 1)

namespace {

const std::string kNoName;
const std::vector<std::string> kNoNames;

bool IsSide(int side) { return side >= 0 && side <= 2; }

}  // namespace

CQorUnits::CQorUnits()
    : m_taskOrganisation(std::make_unique<CTaskOrgArrayArray>()),
      m_globalMap(std::make_unique<CGlobalMap>()) {
  for (auto& list : m_contacts) list = std::make_unique<CUnitRefArray>();
}

CQorUnits::~CQorUnits() = default;

// --- the stored record ---------------------------------------------------------

void CQorUnits::SerializeRecord(CArchive& ar) {
  ar.StringArray(m_neutralPlanFiles);
  ar.StringArray(m_enemyPlanFiles);
  ar.SerializeInline(*m_taskOrganisation);
  ar.String(m_friendlyUnitFile);
  ar.String(m_templateFile);
  ar.String(m_sopFile);
  ar.String(m_ownFileName);
  for (std::string& name : m_hierarchyFiles) ar.String(name);
}

void CQorUnits::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SerializeRecord(ar);
    return;
  }
  // Read into a fresh record: nothing changes unless all of it was read.
  CQorUnits fresh;
  fresh.SerializeRecord(ar);
  // Loaded plans keep their names: a record that names another number of
  // plans than are loaded is taken only for a side without plans.
  if (!m_enemyPlansPresent) m_enemyPlanFiles = std::move(fresh.m_enemyPlanFiles);
  if (!m_neutralPlansPresent) m_neutralPlanFiles = std::move(fresh.m_neutralPlanFiles);
  m_taskOrganisation = std::move(fresh.m_taskOrganisation);
  m_friendlyUnitFile = std::move(fresh.m_friendlyUnitFile);
  m_templateFile = std::move(fresh.m_templateFile);
  m_sopFile = std::move(fresh.m_sopFile);
  m_ownFileName = std::move(fresh.m_ownFileName);
  for (int i = 0; i < 3; ++i) m_hierarchyFiles[i] = std::move(fresh.m_hierarchyFiles[i]);
}

void CQorUnits::SerializeUnitArrays(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteUnitArrays(ar);
    return;
  }
  CQorUnits fresh;
  fresh.ReadUnitArrays(ar);
  AdoptSavedParts(fresh);
}

void CQorUnits::WriteUnitArrays(CArchive& ar) {
  assert(m_enemyPlans.size() == m_enemyPlanFiles.size() || !m_enemyPlansPresent);
  assert(m_neutralPlans.size() == m_neutralPlanFiles.size() || !m_neutralPlansPresent);
  SerializeRecord(ar);
  // A side's plans are written only with as many names as plans, so that the
  // reader knows how many to read.
  const bool friendly = m_friendlyPresent && m_friendlyUnits;
  const bool enemy = m_enemyPlansPresent && !m_enemyPlans.empty();
  const bool neutral = m_neutralPlansPresent && !m_neutralPlans.empty();
  bool hierarchy[3];
  for (int s = 0; s < 3; ++s) hierarchy[s] = m_hierarchyPresent[s] && m_hierarchies[s];
  for (bool flag : {friendly, enemy, neutral, hierarchy[0], hierarchy[1], hierarchy[2]})
    ar.WriteInt16(flag ? 1 : 0);
  if (friendly) ar.SerializeInline(*m_friendlyUnits);
  if (enemy) {
    for (const auto& plan : m_enemyPlans) ar.SerializeInline(*plan);
  }
  if (neutral) {
    for (const auto& plan : m_neutralPlans) ar.SerializeInline(*plan);
  }
  for (int s = 0; s < 3; ++s) {
    if (hierarchy[s]) ar.SerializeInline(*m_hierarchies[s]);
  }
}

void CQorUnits::ReadUnitArrays(CArchive& ar) {
  SerializeRecord(ar);
  int flags[6];
  for (int& flag : flags) flag = ar.ReadInt16() != 0 ? 1 : 0;
  for (int s = 0; s < 3; ++s) {
    if (flags[3 + s]) {
      m_hierarchyPresent[s] = 1;
      m_hierarchies[s] = std::make_unique<CHierarchyArray>();
    }
  }
  if (flags[0]) {
    m_friendlyPresent = 1;
    m_friendlyUnits = std::make_unique<CUnitArray>();
    ar.SerializeInline(*m_friendlyUnits);
  }
  // As many plans as the record names; a set flag over no names is damage.
  for (int side : {1, 2}) {
    if (!flags[side]) continue;
    const std::vector<std::string>& names = *PlanNames(side);
    if (names.empty()) ar.Fail(qor::ArchiveError::Kind::BadValue, "a plans flag set over no plan names");
    PlanList& plans = *Plans(side);
    for (size_t i = 0; i < names.size(); ++i) {
      auto plan = std::make_unique<CUnitArray>();
      ar.SerializeInline(*plan);
      plans.push_back(std::move(plan));
    }
    *PlansFlag(side) = plans.empty() ? 0 : 1;
  }
  for (int s = 0; s < 3; ++s) {
    if (m_hierarchyPresent[s]) ar.SerializeInline(*m_hierarchies[s]);
  }
}

void CQorUnits::AdoptSavedParts(CQorUnits& other) {
  m_ownFileName = std::move(other.m_ownFileName);
  m_neutralPlanFiles = std::move(other.m_neutralPlanFiles);
  m_enemyPlanFiles = std::move(other.m_enemyPlanFiles);
  m_friendlyUnitFile = std::move(other.m_friendlyUnitFile);
  m_templateFile = std::move(other.m_templateFile);
  m_sopFile = std::move(other.m_sopFile);
  m_taskOrganisation = std::move(other.m_taskOrganisation);
  other.m_taskOrganisation = std::make_unique<CTaskOrgArrayArray>();
  for (int s = 0; s < 3; ++s) {
    m_hierarchyFiles[s] = std::move(other.m_hierarchyFiles[s]);
    m_hierarchyPresent[s] = other.m_hierarchyPresent[s];
    m_hierarchies[s] = std::move(other.m_hierarchies[s]);
  }
  m_friendlyPresent = other.m_friendlyPresent;
  m_friendlyUnits = std::move(other.m_friendlyUnits);
  m_enemyPlansPresent = other.m_enemyPlansPresent;
  m_enemyPlans = std::move(other.m_enemyPlans);
  m_neutralPlansPresent = other.m_neutralPlansPresent;
  m_neutralPlans = std::move(other.m_neutralPlans);
}

// --- resolving -------------------------------------------------------------------

int CQorUnits::ResolvePlans(int side) {
  std::vector<std::string>& names = *PlanNames(side);
  if (names.empty()) return 1;
  int& flag = *PlansFlag(side);
  PlanList& plans = *Plans(side);
  flag = 1;
  plans.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    auto list = std::make_unique<CUnitArray>();
    if (!LoadUnitFile(list.get(), names[i])) {
      // The side keeps no plan at all, not even those read before.
      flag = 0;
      plans.clear();
      return 0;
    }
    list->SetSideAll(side);
    names[i] = list->m_fileName;
    plans.push_back(std::move(list));
  }
  return 1;
}

int CQorUnits::ResolveUnits() {
  if (!m_friendlyUnitFile.empty()) {
    auto list = std::make_unique<CUnitArray>();
    if (!LoadUnitFile(list.get(), m_friendlyUnitFile)) return 0;
    list->SetSideAll(0);
    m_friendlyUnitFile = list->m_fileName;
    m_friendlyPresent = 1;
    m_friendlyUnits = std::move(list);
  }
  if (!ResolvePlans(1)) return 0;
  if (!ResolvePlans(2)) return 0;
  if (!m_templateFile.empty()) {
    auto templates = std::make_unique<CFormationTemplateArray>();
    if (!LoadFormationTemplateFile(templates.get(), m_templateFile)) return 0;
    SetFormationTemplates(std::move(templates));
  }
  if (!m_sopFile.empty()) {
    auto sop = std::make_unique<CUnitOrderArray>();
    if (!LoadOrderSOPFile(sop.get(), m_sopFile)) return 0;
    SetOrderSOPList(std::move(sop));
  }
  for (int s = 0; s < 3; ++s) {
    if (m_hierarchyFiles[s].empty()) continue;
    std::unique_ptr<CHierarchyArray> hierarchy;
    if (!LoadHierarchyPackage(hierarchy, m_hierarchyFiles[s])) return 0;
    SetHierarchy(s, std::move(hierarchy));
  }
  return 1;
}

void CQorUnits::ElectAllLeaders(CQorDatabase* db) {
  for (int side = 0; side < 3; ++side) {
    if (m_hierarchyPresent[side] && m_hierarchies[side]) m_hierarchies[side]->ElectAllLeaders(db, this);
  }
}

// --- names and slots ---------------------------------------------------------------

int* CQorUnits::PlansFlag(int side) {
  if (side == 1) return &m_enemyPlansPresent;
  if (side == 2) return &m_neutralPlansPresent;
  return nullptr;
}

CQorUnits::PlanList* CQorUnits::Plans(int side) {
  if (side == 1) return &m_enemyPlans;
  if (side == 2) return &m_neutralPlans;
  return nullptr;
}

std::vector<std::string>* CQorUnits::PlanNames(int side) {
  if (side == 1) return &m_enemyPlanFiles;
  if (side == 2) return &m_neutralPlanFiles;
  return nullptr;
}

const std::string& CQorUnits::GetHierarchyFile(int side) const {
  return IsSide(side) ? m_hierarchyFiles[side] : kNoName;
}

void CQorUnits::SetHierarchyFile(int side, const std::string& name) {
  if (IsSide(side)) m_hierarchyFiles[side] = name;
}

const std::vector<std::string>& CQorUnits::GetPlanFiles(int side) const {
  if (side == 1) return m_enemyPlanFiles;
  if (side == 2) return m_neutralPlanFiles;
  return kNoNames;
}

bool CQorUnits::SetPlanFiles(int side, std::vector<std::string> names) {
  std::vector<std::string>* own = PlanNames(side);
  if (!own || *PlansFlag(side)) return false;
  *own = std::move(names);
  return true;
}

CUnitArray* CQorUnits::GetFriendlyUnits() const {
  return m_friendlyPresent ? m_friendlyUnits.get() : nullptr;
}

int CQorUnits::GetPlanCount(int side) const {
  if (side == 1) return m_enemyPlansPresent ? static_cast<int>(m_enemyPlans.size()) : 0;
  if (side == 2) return m_neutralPlansPresent ? static_cast<int>(m_neutralPlans.size()) : 0;
  return 0;
}

CUnitArray* CQorUnits::GetPlan(int side, int plan) const {
  if (plan < 0 || plan >= GetPlanCount(side)) return nullptr;
  return (*Plans(side))[static_cast<size_t>(plan)].get();
}

bool CQorUnits::HasUnitsLoaded(int side) const {
  switch (side) {
    case 0: return m_friendlyPresent != 0;
    case 1: return m_enemyPlansPresent != 0;
    case 2: return m_neutralPlansPresent != 0;
    default: return false;
  }
}

bool CQorUnits::HasHierarchy(int side) const {
  return IsSide(side) && m_hierarchyPresent[side] && m_hierarchies[side];
}

void CQorUnits::SetFriendlyUnits(std::unique_ptr<CUnitArray> list) {
  m_friendlyPresent = list ? 1 : 0;
  if (list) m_friendlyUnitFile = list->m_fileName;
  m_friendlyUnits = std::move(list);
}

void CQorUnits::SetHierarchy(int side, std::unique_ptr<CHierarchyArray> hierarchy) {
  if (!IsSide(side)) return;
  m_hierarchyPresent[side] = hierarchy ? 1 : 0;
  if (hierarchy) m_hierarchyFiles[side] = hierarchy->m_fileName;
  m_hierarchies[side] = std::move(hierarchy);
}

void CQorUnits::SetFormationTemplates(std::unique_ptr<CFormationTemplateArray> templates) {
  m_templatesPresent = templates ? 1 : 0;
  if (templates) m_templateFile = templates->m_fileName;
  m_templates = std::move(templates);
}

void CQorUnits::SetOrderSOPList(std::unique_ptr<CUnitOrderArray> list) {
  m_sopPresent = list ? 1 : 0;
  if (list) m_sopFile = list->m_sopFileName;
  m_sopList = std::move(list);
}

int CQorUnits::AddPlan(int side, std::unique_ptr<CUnitArray> list, const std::string& fileName) {
  PlanList* plans = Plans(side);
  if (!plans || !list) return qor::kNotSet;
  // A side whose flag is clear holds no plans and no names of loaded plans.
  if (!*PlansFlag(side)) {
    plans->clear();
    PlanNames(side)->clear();
  }
  plans->push_back(std::move(list));
  PlanNames(side)->push_back(fileName);
  *PlansFlag(side) = 1;
  return static_cast<int>(plans->size()) - 1;
}

void CQorUnits::ClearPlans(int side) {
  if (!Plans(side)) return;
  Plans(side)->clear();
  PlanNames(side)->clear();
  *PlansFlag(side) = 0;
}

void CQorUnits::SetTaskOrganisation(std::unique_ptr<CTaskOrgArrayArray> lists) {
  m_taskOrganisation = lists ? std::move(lists) : std::make_unique<CTaskOrgArrayArray>();
}

CUnitRefArray* CQorUnits::GetContactList(int which) const {
  return which >= 0 && which < kContactListCount ? m_contacts[which].get() : nullptr;
}
