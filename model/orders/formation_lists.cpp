// A node's units and sub-platoons sorted into the groups a formation lays
// out: combat vehicles (those with a sort rank) first, the others after.
#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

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

namespace {

// One unit with its element copy and the keys it is placed by.
struct Entry {
  CUnit* unit;
  std::unique_ptr<CHierarchyElement> element;
  int rank;
  int protection;
};

// Leaders go first; any other newcomer goes before the first non-leader
// that ranks below it (a lower sort rank, or the same with less protection;
// among unranked units less protection), else last. Equal keys keep their
// arrival order.
void InsertByRank(std::vector<Entry>* list, Entry entry) {
  auto at = list->begin();
  if (!entry.element->m_isLeader) {
    at = std::find_if(list->begin(), list->end(), [&](const Entry& e) {
      return !e.element->m_isLeader &&
             std::tie(e.rank, e.protection) < std::tie(entry.rank, entry.protection);
    });
  }
  list->insert(at, std::move(entry));
}

}  // namespace

bool SortFormationLists(const CHierarchyPlatoon* node, UnitsComponent* units, CQorDatabase* db,
                        FormationLists* out) {
  if (!node || !units || !db || !out) return false;
  std::vector<Entry> ranked;
  std::vector<Entry> unranked;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CHierarchyElement* e = node->GetChild(i);
    if (!e || !CHierarchyPlatoon::IsUsable(*e)) continue;
    CUnit* unit = node->GetUnitOf(*e, units);
    const CVehicle* vehicle = unit && !unit->IsUnavailable(0) ? unit->GetVehicle(db) : nullptr;
    if (!vehicle) continue;
    const int rank = VehicleSortRank(vehicle->m_bosFlags);
    // Unranked units are ordered by protection alone: their rank is 0.
    InsertByRank(rank != 0 ? &ranked : &unranked,
                 {unit, std::make_unique<CHierarchyElement>(*e), rank, vehicle->m_protectionValue});
  }
  for (Entry& entry : ranked) {
    out->combatUnits.push_back(entry.unit);
    out->combatElements->AddChild(std::move(entry.element));
  }
  for (Entry& entry : unranked) {
    out->adminUnits.push_back(entry.unit);
    out->adminElements->AddChild(std::move(entry.element));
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
    CHierarchyPlatoon* p = company->GetPlatoon(i);
    // A platoon with no element left to place takes no place either.
    if (!p || !p->HasFreeElement()) continue;
    int rank = 0;
    const int protection = p->GetMeanProtection(units, db, &rank);
    ranked.push_back({p, rank, protection});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return std::tie(a.rank, a.protection) > std::tie(b.rank, b.protection);
  });
  for (const Ranked& r : ranked) (r.rank != 0 ? combat : admin)->push_back(r.platoon);
}

}  // namespace qor
