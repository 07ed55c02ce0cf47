// Leaders of the hierarchy: which element leads a platoon or company, their
// election at every level, and the fire-direction links an election makes.
#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

// A leader that was destroyed or detached no longer leads; the first one
// still in play decides. A platoon's leader must be able to lead a platoon,
// or at least command a company (a company commander riding with the
// platoon); a company's must command a company. The flags stay as they are:
// they change only when leaders are cleared and elected.
CHierarchyElement* CHierarchyPlatoon::GetLeaderElement() const {
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyElement* e = GetChild(i);
    if (!e || !e->m_isLeader || e->m_destroyed || e->m_detached) continue;
    switch (GetUnitSize()) {
      case qor::echelon::kPlatoon:
        return e->m_platoonLeaderCapable || e->m_companyCommandCapable ? e : nullptr;
      case qor::echelon::kCompany: return e->m_companyCommandCapable ? e : nullptr;
      default: return nullptr;
    }
  }
  return nullptr;
}

int CHierarchyPlatoon::ClearLeaders(qor::UnitsComponent* units, CHierarchyArray* array) {
  m_hasLeader = 0;
  ForEachElement([&](CHierarchyElement& e, int) {
    e.m_isLeader = 0;
    e.m_fireDirection = 0;
    if (array) array->UpdateElementItem(units, &e, GetUnitSize(), "");
  });
  return GetChildCount();
}

template <class F>
void CHierarchyPlatoon::ElectAmongElements(CHierarchyArray* array, qor::UnitsComponent* units, int level,
                                           F&& capable) {
  const int side = array ? array->m_side : m_side;
  const bool builder = qor::App().IsBuilder();
  CHierarchyElement* best = nullptr;
  ForEachElement([&](CHierarchyElement& e, int) {
    if (!capable(e) || e.m_destroyed || e.m_detached || e.m_rank < 0) return;
    // The builder elects from the tree alone: its units may not exist yet.
    if (!builder) {
      const CUnit* unit = units ? units->GetUnit(e.m_unitIndex, e.m_unitArrayIndex, side) : nullptr;
      if (!unit || unit->m_destroyed || unit->m_lockedInvisible) return;
    }
    if (!best || e.m_rank < best->m_rank) best = &e;
  });
  if (best) {
    best->m_isLeader = 1;
    m_hasLeader = 1;
    if (array) array->UpdateElementItem(units, best, level, "");
  }
  if (array) array->UpdatePlatoonItem(this, "");
}

void CHierarchyPlatoon::ElectLeaders(CHierarchyArray* array, qor::UnitsComponent* units) {
  ClearLeaders(units, array);
  ElectAmongElements(array, units, qor::echelon::kPlatoon,
                     [](const CHierarchyElement& e) { return e.m_platoonLeaderCapable != 0; });
}

// --- company ----------------------------------------------------------------------

int CHierarchyCompany::ClearLeaders(qor::UnitsComponent* units, CHierarchyArray* array) {
  m_hasLeader = 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) {
      e->m_isLeader = 0;
      e->m_fireDirection = 0;
      if (array) array->UpdateElementItem(units, e, qor::echelon::kCompany, "");
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->ClearLeaders(units, array);
    }
  }
  return GetChildCount();
}

void CHierarchyCompany::ElectLeaders(CHierarchyArray* array, qor::UnitsComponent* units) {
  ClearLeaders(units, array);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.ElectLeaders(array, units); });
  ElectAmongElements(array, units, qor::echelon::kCompany,
                     [](const CHierarchyElement& e) { return e.m_companyCommandCapable != 0; });
}

int CHierarchyCompany::HasFireDirectionFor(int unitIndex, int unitArrayIndex, qor::UnitsComponent* units,
                                           CQorDatabase* db) const {
  if (CHierarchyPlatoon::HasFireDirectionFor(unitIndex, unitArrayIndex, units, db)) return 1;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && p->HasFireDirectionFor(unitIndex, unitArrayIndex, units, db)) return 1;
  }
  return 0;
}

// --- array --------------------------------------------------------------------------

int CHierarchyArray::ClearLeaders(qor::UnitsComponent* units, CHierarchyArray* array) {
  m_hasLeader = 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyElement* e = GetChild(i)) {
      e->m_isLeader = 0;
      e->m_fireDirection = 0;
      if (array) array->UpdateElementItem(units, e, qor::echelon::kArray, "");
    } else if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->ClearLeaders(units, array);
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      c->ClearLeaders(units, array);
    }
  }
  return GetChildCount();
}

void CHierarchyArray::ElectLeaders(CHierarchyArray* array, qor::UnitsComponent* units) {
  CHierarchyCompany::ElectLeaders(array, units);
  ForEachCompany([&](CHierarchyCompany& c, int) { c.ElectLeaders(array, units); });
}

void CHierarchyArray::ElectAllLeaders(CQorDatabase* db, qor::UnitsComponent* units) {
  ClearLeaders(units, this);
  // The array's own elements take part in no election.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->ElectLeaders(this, units);
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      c->ElectLeaders(this, units);
    }
  }
  if (units) {
    // A unit whose platoon or company has a leader that directs its fire
    // may take fire missions.
    const int arrays = units->GetUnitArrayCount(m_side);
    for (int a = 0; a < arrays; ++a) {
      const int count = units->GetUnitCount(m_side, a);
      for (int j = 0; j < count; ++j) {
        int level = 0;
        CHierarchyElement* element = FindElementOfUnit(j, a, m_side, &level);
        if (!element || element->m_destroyed || element->m_detached || !db) continue;
        CHierarchyPlatoon* container = GetContainerOfUnit(j, a);
        if (!container) continue;
        const CHierarchyElement* leader = container->GetLeaderElement();
        if (!leader || leader->m_destroyed || leader->m_detached) continue;
        if (container->HasFireDirectionFor(j, a, units, db)) element->m_fireDirection = 1;
      }
    }
  }
  qor::App().RefreshActiveView();
}
