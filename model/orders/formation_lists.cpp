// A node's units and sub-platoons sorted into the groups a formation lays
// out: combat vehicles (those with a sort rank) first, the others after.
#include <algorithm>
#include <tuple>

#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_order.h"
#include "model/units/unit.h"

namespace qor {

FormationLists::FormationLists()
    : adminElements(std::make_unique<CHierarchyPlatoon>()),
      combatElements(std::make_unique<CHierarchyPlatoon>()) {}

FormationLists::~FormationLists() = default;

bool SortFormationLists(const CHierarchyPlatoon* node, UnitsComponent* units, CQorDatabase* db,
                        FormationLists* out) {
  if (!node || !units || !db || !out) return false;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CHierarchyElement* e = node->GetChild(i);
    if (!e || !CHierarchyPlatoon::IsUsable(*e)) continue;
    CUnit* unit = node->GetUnitOf(*e, units);
    const CVehicle* vehicle = unit && !unit->IsUnavailable(0) ? unit->GetVehicle(db) : nullptr;
    if (!vehicle) continue;
    const bool combat = VehicleSortRank(vehicle->m_bosFlags) > 0;
    (combat ? out->combatUnits : out->adminUnits).push_back(unit);
    (combat ? out->combatElements : out->adminElements)->AddChild(std::make_unique<CHierarchyElement>(*e));
  }
  return true;
}

void SortSubPlatoons(const CHierarchyCompany* company, UnitsComponent* units, CQorDatabase* db,
                     std::vector<CHierarchyPlatoon*>* combat, std::vector<CHierarchyPlatoon*>* admin) {
  if (!company) return;
  struct Ranked {
    CHierarchyPlatoon* platoon;
    int rank;
    int protection;
  };
  std::vector<Ranked> ranked;
  for (int i = 0; i < company->GetChildCount(); ++i) {
    if (CHierarchyPlatoon* p = company->GetPlatoon(i)) {
      int rank = 0;
      const int protection = p->GetMeanProtection(units, db, &rank);
      ranked.push_back({p, rank, protection});
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return std::tie(a.rank, a.protection) > std::tie(b.rank, b.protection);
  });
  for (const Ranked& r : ranked) (r.rank != 0 ? combat : admin)->push_back(r.platoon);
}

}  // namespace qor
