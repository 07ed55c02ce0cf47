// Sums over a platoon's units, the hand-overs of its units to the units
// component and the texts lists show of it.
#include <memory>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

constexpr int kCarriers = qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier;
constexpr int kIndirectFire = qor::vcap::kIndirectFire | qor::vcap::kMovingIndirectFire;
// Weapons that count for a force's reach.
constexpr int kStatisticsPenetration = 5;

// The count must be above 0; the callers test that before they divide.
int RoundedMean(float sum, int count) { return qor::Round(sum / static_cast<float>(count)); }

}  // namespace

// Looks for a unit that fails the condition. Destroyed or detached elements, elements without a
// unit and units destroyed or locked invisible are passed over, so a platoon with nothing left to
// test returns 1. Without units or a database the answer is 0.
int CHierarchyPlatoon::AllUnitsSatisfy(qor::UnitsComponent* units, CQorDatabase* db, int code) const {
  if (!units || !db) return 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (!e || e->m_destroyed || e->m_detached) continue;
    const CUnit* unit = GetUnitOf(*e, units);
    if (!unit || unit->m_destroyed || unit->m_lockedInvisible) continue;
    if (!unit->MeetsPlatoonCondition(units, db, code)) return 0;
  }
  return 1;
}

float CHierarchyPlatoon::SumUnitValue(qor::UnitsComponent* units, CQorDatabase* db, float x, float y) const {
  // The point filter works only with both coordinates above 0; otherwise the units count wherever
  // they suppress.
  const bool atPoint = x > 0.0f && y > 0.0f;
  const bool nodeInputLocked = IsLocked(qor::lock::kNoInput | qor::lock::kFireMissionsOnly);
  int sum = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    if (!unit || unit->IsUnavailable(0) || !unit->GetVehicle(db)) return;
    // A unit held against input still suppresses for a node held the same way.
    if (unit->IsUnavailable(0x100000) && !(unit->m_lockedNoPlayerInput && nodeInputLocked)) return;
    if (atPoint && !(unit->m_suppressAreaSet && unit->m_suppressX == x)) return;
    // Each radius is rounded before it is added, so the total is a sum of whole numbers: radii of
    // 2.4 and 2.4 give 4, not 4.8.
    sum += qor::Round(unit->GetWeaponsSuppressRadius(db));
  });
  return static_cast<float>(sum);
}

// One walk gathers everything except suppression, which comes from SumUnitValue with its own
// choice of units. Each output pointer may be null.
void CHierarchyPlatoon::GetForceStatistics(qor::UnitsComponent* units, CQorDatabase* db, int* meanRange,
                                           int* meanThreat, int* meanProtection, int* suppression,
                                           int* bosFlags) const {
  float ranges = 0.0f;
  int armed = 0;
  float threat = 0.0f;
  float protection = 0.0f;
  int counted = 0;
  int flags = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    const CVehicle* vehicle = unit && !unit->IsUnavailable(0) ? unit->GetVehicle(db) : nullptr;
    if (!vehicle) return;
    float sum = 0.0f;
    int weapons = 0;
    e.SumWeaponRanges(0, kStatisticsPenetration, m_side, units, db, &sum, &weapons);
    if (weapons > 0) {
      // Each element adds the mean of its own weapons, so many weapons give it no extra weight.
      // Ranges of 1000 and 3000 on one element and 4000 on another give (2000 + 4000) / 2 = 3000.
      ranges += sum / static_cast<float>(weapons);
      ++armed;
    }
    threat += static_cast<float>(vehicle->m_threatValue);
    protection += static_cast<float>(vehicle->m_protectionValue);
    flags |= vehicle->m_bosFlags;
    ++counted;
  });
  // The range is divided by the elements that have counting weapons, threat and protection by all
  // elements counted. An unarmed element thus lowers no range, and a divisor of 0 turns into
  // kNotSet.
  if (meanRange) *meanRange = armed > 0 ? RoundedMean(ranges, armed) : qor::kNotSet;
  if (meanThreat) *meanThreat = counted > 0 ? RoundedMean(threat, counted) : qor::kNotSet;
  if (meanProtection) *meanProtection = counted > 0 ? RoundedMean(protection, counted) : qor::kNotSet;
  if (suppression) *suppression = qor::Round(SumUnitValue(units, db, qor::kNotSetF, qor::kNotSetF));
  if (bosFlags) *bosFlags = flags;
}

void CHierarchyPlatoon::GetMeanUnitValue(qor::UnitsComponent* units, CQorDatabase* db, int* mean,
                                         float* sum) const {
  // Both outputs are marked as not set first, so the early returns below leave a defined answer.
  if (mean) *mean = qor::kNotSet;
  if (sum) *sum = qor::kNotSetF;
  if (!units || !db) return;
  float ranges = 0.0f;
  float seconds = 0.0f;
  int counted = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    if (!unit || unit->IsUnavailable(0) || !unit->GetVehicle(db)) return;
    if (!(unit->GetCapabilityBits() & kIndirectFire)) return;
    float second = 0.0f;
    const float range = unit->GetIndirectFireRange(db, &second);
    // A unit that gives no range is left out of the mean and of the seconds.
    if (range == qor::kNotSetF) return;
    ranges += range;
    seconds += second;
    ++counted;
  });
  if (counted == 0) return;
  // The two outputs measure different things: mean is the average range, while sum totals the
  // second value that GetIndirectFireRange delivers.
  if (mean) *mean = RoundedMean(ranges, counted);
  if (sum) *sum = seconds;
}

int CHierarchyPlatoon::CollectCarriers(qor::HierarchyChildren* list, qor::UnitsComponent* units,
                                       CQorDatabase* db, int* cargoKinds) const {
  if (!list || !units) return 0;
  int added = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    if (!unit || unit->IsUnavailable(0) || !(unit->GetCapabilityBits() & kCarriers)) return;
    // The list gets a copy of its own; the platoon keeps its element, and entries already in the
    // list stay.
    list->Add(std::make_unique<CHierarchyElement>(e));
    // Merged with or, so the caller's mask grows over several platoons and must start at 0 if only
    // this one is to count.
    if (cargoKinds) *cargoKinds |= unit->GetCargoKinds(db);
    ++added;
  });
  return added;
}

int CHierarchyPlatoon::ApplyUnitsQuery(int flags, qor::UnitsComponent* units, CQorDatabase* db) {
  if (!units) return 0;
  // A list made for this one query: the platoon's elements are written into it, the units
  // component counts over it, and it is gone on return.
  CTaskOrgArray list;
  AddToTaskOrg(&list, false, false, false);
  return units->CountCarrierPlaces(flags, &list, db);
}

int CHierarchyPlatoon::PassTaskOrgToUnits(qor::UnitsComponent* units, CQorDatabase* db, bool withoutMounted) {
  if (!units) return 0;
  CTaskOrgArray list;
  // The last argument asks for mounted elements to be included, hence the negation.
  AddToTaskOrg(&list, false, false, !withoutMounted);
  return units->GetMoverClasses(&list, db);
}

void CHierarchyPlatoon::GetRoutePoint(float x1, float y1, float x2, float y2, int mask,
                                      qor::UnitsComponent* units, CQorDatabase* db, float* x, float* y) {
  float px = qor::kNotSetF;
  float py = qor::kNotSetF;
  // Before play starts nothing has been seen yet: the area's middle serves.
  const bool deployment = qor::App().IsDeploymentPhase();
  if (!deployment && units) {
    units->GetContactCentreInArea(x1, y1, x2, y2, mask, this, db, &px, &py);
  }
  // Written as a negated comparison so that a value that is not a number also falls back to the
  // middle. An area from (100, 40) to (300, 80) then gives (200, 60).
  if (deployment || !(px > 0.0f)) {
    px = (x1 + x2) * 0.5f;
    py = (y1 + y2) * 0.5f;
  }
  if (x) *x = px;
  if (y) *y = py;
}

int CHierarchyPlatoon::NotifyElements(int eventBits, CHierarchyPlatoon* receiver,
                                      const qor::OrderServices& services) {
  // Having nobody to tell counts as done, so the result is 1 either way.
  if (!receiver) return 1;
  // The receiver may act on the event: walk a snapshot of the units named.
  std::vector<std::pair<int, int>> named;
  ForEachElement(
      [&](const CHierarchyElement& e, int) { named.emplace_back(e.m_unitIndex, e.m_unitArrayIndex); });
  // The snapshot holds index pairs, not pointers to elements, so it stays valid even if the
  // receiver changes the child list.
  for (const auto& [unitIndex, arrayIndex] : named) {
    receiver->OnUnitEvent(eventBits, unitIndex, arrayIndex, m_side, services);
  }
  return 1;
}

void CHierarchyPlatoon::GetOrderStatusTexts(std::vector<std::string>* out, int value1, int value2,
                                            bool renameEchelons) const {
  m_orders->ListStatusTexts(out, value1, value2, renameEchelons);
}
