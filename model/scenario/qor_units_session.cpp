// The sides of a multiplayer session: every player's own force is his
// friendly side, and the global index map names each unit alike for all.
#include <memory>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "model/battlefield/global_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

void CQorUnits::PrepareUnitsForSession(CQorDatabase* db, CQorGameMap* map) {
  if (!db || !map) return;
  for (int side : {0, 2, 1}) {
    if (CHierarchyArray* h = PresentHierarchy(side)) h->ResetOrdersAndPath();
  }
  if (m_friendlyPresent && m_friendlyUnits) m_friendlyUnits->ResetAllForGame(db, map);
  for (int side : {1, 2}) {
    if (!*PlansFlag(side)) continue;
    for (auto& plan : *Plans(side))
      if (plan) plan->ResetAllForGame(db, map);
  }
}

void CQorUnits::RebuildGlobalMap() {
  m_globalMap = std::make_unique<CGlobalMap>();
  if (m_friendlyPresent && m_friendlyUnits) m_globalMap->AddIdentity(m_friendlyUnits->GetSize(), 0, 0, 0, 0);
  for (int side : {1, 2}) {
    if (!*PlansFlag(side)) continue;
    const PlanList& plans = *Plans(side);
    for (size_t i = 0; i < plans.size(); ++i) {
      if (plans[i]) m_globalMap->AddIdentity(plans[i]->GetSize(), int(i), side, int(i), side);
    }
  }
}

int CQorUnits::MoveUnitsIntoSide(int side, CUnitArray* list, CHierarchyArray* hierarchy, int sourcePlan,
                                 int sourceSide, bool keepHierarchySide, bool noGlobalMap) {
  if (!list || !hierarchy || side < 0 || side > 2) return 0;
  if (!keepHierarchySide) hierarchy->SetSide(side);
  CUnitArray* target = nullptr;
  int targetPlan = 0;
  if (side == 0) {
    if (!m_friendlyUnits) m_friendlyUnits = std::make_unique<CUnitArray>();
    m_friendlyPresent = 1;
    target = m_friendlyUnits.get();
  } else {
    PlanList& plans = *Plans(side);
    if (!*PlansFlag(side) || plans.empty() || !plans.front()) {
      plans.push_back(std::make_unique<CUnitArray>());
      targetPlan = int(plans.size()) - 1;
      *PlansFlag(side) = 1;
    }
    target = plans[size_t(targetPlan)].get();
  }
  if (!m_hierarchies[side]) {
    m_hierarchies[side] = std::make_unique<CHierarchyArray>();
    m_hierarchies[side]->SetSide(side);
  }
  m_hierarchyPresent[side] = 1;
  CHierarchyArray* targetHierarchy = m_hierarchies[side].get();
  if (target == list) return 0;

  // Every element is looked up before any is re-pointed, so that a moved
  // element is never taken for a later unit of the same number.
  const int count = list->GetSize();
  std::vector<CHierarchyElement*> elements(size_t(count), nullptr);
  for (int i = 0; i < count; ++i) {
    int level = 0;
    elements[size_t(i)] = hierarchy->FindElementOfUnit(i, sourcePlan, side, &level);
  }
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CUnit> unit = std::move(list->Elements()[size_t(i)]);
    const int k = target->Add(std::move(unit));
    if (CHierarchyElement* element = elements[size_t(i)]) {
      element->m_unitIndex = k;
      element->m_unitArrayIndex = targetPlan;
    } else {
      auto added = std::make_unique<CHierarchyElement>();
      added->m_unitIndex = k;
      added->m_unitArrayIndex = targetPlan;
      hierarchy->AddChild(std::move(added));
    }
    if (!noGlobalMap && m_globalMap) {
      if (CGlobalIndex* record = m_globalMap->FindByLocal(i, sourcePlan, sourceSide)) {
        record->m_globalIndex = k;
        record->m_globalSub = targetPlan;
        record->m_globalOwner = side;
      }
    }
  }
  list->RemoveAll();
  if (hierarchy != targetHierarchy) targetHierarchy->AppendCopiesOf(*hierarchy);
  return 0;
}

void CQorUnits::ArrangeSidesForSession(CQorDatabase* db, CQorGameMap* map) {
  if (!db || !map || !qor::HasApp()) return;
  qor::AppServices& app = qor::App();
  const int e = app.IsPlayingEnemy() ? 1 : 0;
  RebuildGlobalMap();
  CGlobalMap& global = *m_globalMap;

  // The enemy plans become one force for a player commanding the enemy.
  // The merge runs while the enemy hierarchy still has its side, so that
  // its elements are found; each plan is looked up under the number it was
  // read with, which its elements and records still carry while the plans
  // before it are merged away.
  bool merged = false;
  CHierarchyArray* enemyHierarchy = m_hierarchyPresent[1] ? m_hierarchies[1].get() : nullptr;
  if (m_enemyPlansPresent && e == 1 && enemyHierarchy) {
    int original = 1;
    while (m_enemyPlans.size() > 1) {
      MoveUnitsIntoSide(1, m_enemyPlans[1].get(), enemyHierarchy, original++, 1, true, false);
      m_enemyPlans.erase(m_enemyPlans.begin() + 1);
      merged = true;
    }
  }

  // Hierarchy sides.
  if (e == 1) {
    if (m_hierarchies[0]) m_hierarchies[0]->SetSide(1);
    if (m_hierarchies[1]) m_hierarchies[1]->SetSide(0);
  }
  if (m_hierarchies[2]) m_hierarchies[2]->SetSide(e);

  // The friendly list.
  if (m_friendlyPresent && m_friendlyUnits) {
    if (e == 1) m_friendlyUnits->SetSideAll(1);
    global.RebindGlobal(m_friendlyUnits->GetSize(), 0, 0, 0, e, 0);
  }

  // The enemy plans name the opponent's side.
  if (m_enemyPlansPresent) {
    for (size_t i = 0; i < m_enemyPlans.size(); ++i) {
      CUnitArray* plan = m_enemyPlans[i].get();
      if (!plan) continue;
      if (e == 1) plan->SetSideAll(0);
      if (!merged) {
        global.RebindGlobal(plan->GetSize(), int(i), 1, 0, 1 - e, 0);
      } else {
        // Merged units kept their global numbers in the first plan; every
        // record of the enemy force now names this player's opponent side.
        for (auto& record : global.Elements())
          if (record && record->m_localOwner == 1) record->m_globalOwner = 1 - e;
      }
    }
  }

  // Neutral plans join the side of the neutral force's friend.
  if (m_neutralPlansPresent) {
    for (auto& plan : m_neutralPlans)
      if (plan) plan->SetSideAll(e);
    if (m_hierarchyPresent[2] && m_hierarchies[2]) {
      while (!m_neutralPlans.empty()) {
        MoveUnitsIntoSide(e, m_neutralPlans.front().get(), m_hierarchies[2].get(), 0, 2, true, false);
        m_neutralPlans.erase(m_neutralPlans.begin());
      }
      m_hierarchies[2].reset();
    }
    m_neutralPlans.clear();
  }
  m_neutralPlansPresent = 0;
  m_hierarchyPresent[2] = 0;
  m_hierarchies[2].reset();

  // Friendly and enemy change places for the player commanding the enemy.
  if (e == 1) {
    std::unique_ptr<CUnitArray> oldList;
    std::unique_ptr<CHierarchyArray> oldHierarchy;
    if (m_friendlyPresent && m_hierarchyPresent[0] && m_friendlyUnits && m_hierarchies[0]) {
      oldList = std::move(m_friendlyUnits);
      oldHierarchy = std::move(m_hierarchies[0]);
    }
    m_friendlyUnits.reset();
    m_hierarchies[0].reset();
    m_friendlyPresent = 0;
    m_hierarchyPresent[0] = 0;
    if (m_enemyPlansPresent && m_hierarchyPresent[1] && !m_enemyPlans.empty() && m_hierarchies[1]) {
      m_friendlyUnits = std::move(m_enemyPlans.front());
      m_hierarchies[0] = std::move(m_hierarchies[1]);
      m_friendlyPresent = 1;
      m_hierarchyPresent[0] = 1;
    }
    m_enemyPlans.clear();
    m_enemyPlansPresent = 0;
    m_hierarchies[1].reset();
    m_hierarchyPresent[1] = 0;
    if (oldList && oldHierarchy) {
      m_enemyPlans.push_back(std::move(oldList));
      m_enemyPlansPresent = 1;
      m_hierarchies[1] = std::move(oldHierarchy);
      m_hierarchyPresent[1] = 1;
    }
  }

  // A joined player parks his own force on the neutral side until it is
  // passed to him.
  const bool joined = !app.IsSessionServer() && !app.State().multiplayerSetup;
  if (joined && m_friendlyPresent && m_friendlyUnits && m_hierarchies[0]) {
    m_hierarchies[0]->SetSide(2);
    m_friendlyUnits->SetSideAll(2);
    global.RebindGlobal(m_friendlyUnits->GetSize(), 0, 0, 0, 2, 1);
    MoveUnitsIntoSide(2, m_friendlyUnits.get(), m_hierarchies[0].get(), 0, 0, true, true);
    m_friendlyUnits.reset();
    m_hierarchies[0].reset();
    m_friendlyPresent = 0;
    m_hierarchyPresent[0] = 0;
  }
}
