// The questions conditions, orders and reports ask of a platoon's units as a
// group: counts, condition tests, aggregates and hand-overs.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_obstacles.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/condition_callback_unit.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

constexpr int kConditionalStart = 0x20000;
constexpr int kMountOrder = 0x1000000;
// Tested with a bitwise and, so either capability is enough to count as a breacher; kCarriers
// works the same way.
constexpr int kBreachers = qor::vcap::kBreacher | qor::vcap::kEngineer;
constexpr int kCarriers = qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier;

}  // namespace

// Elements hold indexes without a side, so the platoon's own side completes the lookup. Null units
// give null, which lets callers make one check for both cases.
CUnit* CHierarchyPlatoon::GetUnitOf(const CHierarchyElement& element, qor::UnitsComponent* units) const {
  return units ? units->GetUnit(element.m_unitIndex, element.m_unitArrayIndex, m_side) : nullptr;
}

// The mask is compared with the vehicle's flags, not with the unit's capability bits. Other
// methods here pass 0 to get a plain headcount of attached units.
int CHierarchyPlatoon::CountUnitsWithCapability(int categoryMask, qor::UnitsComponent* units,
                                                CQorDatabase* db, bool includeDestroyed) const {
  int count = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    if (e.m_detached || (e.m_destroyed && !includeDestroyed)) return;
    const CUnit* unit = GetUnitOf(e, units);
    // Including destroyed units also lets through those locked invisible, since both tests are
    // lifted together.
    if (!unit || (!includeDestroyed && (unit->m_destroyed || unit->m_lockedInvisible))) return;
    const CVehicle* vehicle = unit->GetVehicle(db);
    if (vehicle && vehicle->HasBosFlags(categoryMask)) ++count;
  });
  return count;
}

int CHierarchyPlatoon::CountUnitsMatching(qor::UnitsComponent* units, CQorDatabase* db,
                                          int obstacleKinds) const {
  if (!units || !db) return 0;
  int count = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    if (unit && !unit->IsUnavailable(0) && unit->CanBreachKind(db, obstacleKinds)) ++count;
  });
  return count;
}

// Returns how many units meet the test and adds how many were examined to the caller's counter.
// The counter is added to, not set, so it must start at a known value; some early returns leave it
// untouched.
int CHierarchyPlatoon::CountUnitsMeeting(int test, bool stopAtFirstMet, bool stopAtFirstFailure,
                                         const qor::UnitTestContext& c, int* examined) const {
  using namespace qor::unit_test;
  if (test == kWithinRadius && (c.radius < 0.0f || c.x < 0.0f || c.y < 0.0f)) return 0;
  // Answered once for the platoon as a whole, on the node found by name: one examined, and met is
  // 1 or 0. If no node is found, the loop below examines nothing for this test and the result is
  // 0.
  if (test == kNoAIOrder) {
    if (CountUnitsWithCapability(0, c.units, c.db, false) == 0) return 0;
    if (const CHierarchyPlatoon* node = c.units ? c.units->FindPlatoonByName(m_name) : nullptr) {
      if (examined) ++*examined;
      return node->m_orders->FindAIOrder() ? 0 : 1;
    }
  }
  // A mount order fails the whole platoon. Reporting one examined and none met matters to
  // TestCondition: its All mode compares 0 >= 1 and fails, where 0 >= 0 would have passed.
  if (test == kHaltedAtStopNoMount && GetUnitSize() != qor::echelon::kArray &&
      CountUnitsWithCapability(0, c.units, c.db, false) > 0) {
    const CHierarchyPlatoon* node = c.units ? c.units->FindPlatoonByName(m_name) : nullptr;
    if (node && (node->m_orders->GetCombinedTypeMask() & kMountOrder)) {
      if (examined) ++*examined;
      return 0;
    }
  }
  const CElevationMap* elevation = c.map ? c.map->GetElevationMap() : nullptr;
  int met = 0;
  int seen = 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    CUnit* unit = e ? GetUnitOf(*e, c.units) : nullptr;
    const CVehicle* vehicle = unit ? unit->GetVehicle(c.db) : nullptr;
    if (!vehicle) continue;
    const int caps = unit->GetCapabilityBits();
    // Two notions of presence are needed. inPlay leaves out detached elements, whereas shown keeps
    // them so that kDetached has something to count.
    const bool inPlay = !unit->IsUnavailable(0) && !e->m_detached;
    const bool shown = !unit->m_destroyed && !unit->m_lockedInvisible;
    // A breacher at work is left out of both blocked tests, so it neither meets them nor counts as
    // a failure.
    const bool busyBreacher = (caps & kBreachers) && unit->IsBreaching();
    bool examine = false;
    bool meets = false;
    switch (test) {
      case kHaltedAtStop:
      case kHaltedAtStopNoMount:
        examine = inPlay;
        meets = unit->IsHaltedAtNode();
        break;
      // Destroyed units must stay in the examined group here, so neither inPlay nor shown can be
      // used.
      case kDestroyed:
        examine = !e->m_detached && !unit->m_lockedInvisible;
        meets = unit->m_destroyed != 0;
        break;
      case kMounted:
        examine = shown && !e->m_detached && (caps & qor::vcap::kDismount);
        meets = unit->IsMounted();
        break;
      case kDetached:
        examine = shown;
        meets = e->m_detached != 0;
        break;
      case kWithinRadius:
        examine = inPlay;
        // The edge counts as inside: at radius 100 a unit exactly 100 away meets the test.
        meets = qor::Distance(c.x, c.y, unit->m_x, unit->m_y) <= c.radius;
        break;
      case kNotBreaching:
        examine = inPlay && (caps & kBreachers);
        meets = !unit->IsBreaching();
        break;
      case kBlockedByStructure:
        examine = elevation && inPlay && !busyBreacher;
        // Starting with examine keeps a null elevation map from being used, because meets is
        // worked out whether or not the unit is examined.
        meets = examine && unit->IsHaltedAtNode() &&
                elevation->IsStructureBlocking(unit->m_x, unit->m_y, vehicle->GetMoverClass());
        break;
      case kBlockedByObstacle:
        examine = c.obstacles && inPlay && !busyBreacher;
        // The route test is run for halted units alone, and examine guards the obstacles pointer.
        // The obstacle it reports is not used, just the yes or no.
        if (examine && unit->IsHaltedAtNode()) {
          CObstacle* found = nullptr;
          meets = c.obstacles->TestRoute(unit->m_x, unit->m_y, c.map, vehicle->GetMoverClass(), &found,
                                         m_side, unit->GetVehicleCapParameter(c.db)) != 0;
        }
        break;
      case kCarrierOpen:
        examine = shown && !e->m_detached && (caps & kCarriers);
        meets = unit->IsCarrierOpen();
        break;
      case kBreaching:
        examine = inPlay && (caps & kBreachers);
        meets = unit->IsBreaching();
        break;
      case kInRegion: {
        examine = inPlay;
        // The region may be given from any corner: left 50 and right 10 become left 10 and right
        // 50 before the contains test.
        const CRect r{std::min(c.region.left, c.region.right), std::min(c.region.top, c.region.bottom),
                      std::max(c.region.left, c.region.right), std::max(c.region.top, c.region.bottom)};
        const int x = qor::Round(unit->m_x);
        const int y = qor::Round(unit->m_y);
        meets = c.ellipse ? qor::EllipseContains(r, x, y) : qor::RectContains(r, x, y);
        break;
      }
      default: break;
    }
    if (examine) {
      ++seen;
      if (meets) ++met;
    }
    // One met unit settles an "any" question and one failure settles an "all" question. After two
    // met out of three examined, 2 < 3 ends the loop, so the counts are partial whenever a stop
    // flag is set.
    if ((stopAtFirstMet && met > 0) || (stopAtFirstFailure && met < seen)) break;
  }
  if (examined) *examined += seen;
  return met;
}

// Picks between a unit count and a percentage, then judges what CountUnitsMeeting returns. The
// count applies when the platoon has enough units to reach it; otherwise a percentage from 0 to
// 100 takes over.
int CHierarchyPlatoon::TestCondition(int test, const qor::UnitTestContext& context, int countThreshold,
                                     int percentage) const {
  using namespace qor::unit_test;
  if (test == kLegacy16) return 0;
  if (test == kWithinRadius && (context.radius < 0.0f || context.x < 0.0f || context.y < 0.0f)) return 0;
  int total = CountUnitsWithCapability(0, context.units, context.db, false);
  int met = -1;  // not counted yet
  // The two halted tests split on this order type: one is forced to 0 without it, the other with
  // it. A forced 0 skips the unit count, and total then stays the headcount.
  const bool hasConditionalStart = (m_orders->GetCombinedTypeMask() & kConditionalStart) != 0;
  // Without its conditional start a platoon has not reached the stop it waits at.
  if (test == kHaltedAtStop && !hasConditionalStart) met = 0;
  if (test == kHaltedAtStopNoMount && hasConditionalStart) met = 0;

  enum class Mode { Any, All, Proportional, Count } mode;
  // With 4 units and a threshold of 6, a percentage of 50 selects Proportional, 100 selects All
  // and 0 selects Any. With a threshold of 3, or a percentage of 150, the count decides.
  if (total < countThreshold && percentage >= 0 && percentage <= 100) {
    mode = percentage == 100 ? Mode::All : percentage == 0 ? Mode::Any : Mode::Proportional;
  } else {
    // A threshold of 0 or less asks for at least one unit, since comparing met with 0 would hold
    // for every platoon.
    mode = countThreshold <= 0 ? Mode::Any : Mode::Count;
  }
  if (met < 0) {
    qor::UnitTestContext c = context;
    c.region = CRect{};
    int examined = 0;
    met = CountUnitsMeeting(test, mode == Mode::Any, mode == Mode::All, c, &examined);
    // The share is taken over the units examined, not over the platoon. If 4 of 6 units can
    // dismount and 2 of those are mounted, kMounted gives 2 / 4, or 50 percent, not 33.
    total = examined;
  }
  switch (mode) {
    case Mode::Any: return met != 0;
    // With nothing examined this holds, as 0 >= 0. Proportional returns false for a total of 0,
    // which also avoids dividing by zero.
    case Mode::All: return met >= total;
    case Mode::Proportional:
      return total != 0 &&
             static_cast<float>(met) / static_cast<float>(total) * 100.0f >= static_cast<float>(percentage);
    case Mode::Count: return met >= countThreshold;
  }
  return 0;
}

// The firer is found by its indexes on this side and need not belong to this platoon; the fire
// direction unit must be an attached, living element of it.
int CHierarchyPlatoon::HasFireDirectionFor(int unitIndex, int unitArrayIndex, qor::UnitsComponent* units,
                                           CQorDatabase* db) const {
  const CUnit* firer = units ? units->GetUnit(unitIndex, unitArrayIndex, m_side) : nullptr;
  const CVehicle* firerVehicle = firer ? firer->GetVehicle(db) : nullptr;
  if (!firerVehicle) return 0;
  const CVehicleCapability* cap = firerVehicle->FindCapability(qor::vcap::kIndirectFire);
  // The moving kind is a fallback, used when the vehicle lacks the ordinary indirect fire
  // capability.
  if (!cap) cap = firerVehicle->FindCapability(qor::vcap::kMovingIndirectFire);
  // A dynamic_cast of null is null, so the check below covers both a missing capability and one of
  // another type.
  const auto* fire = dynamic_cast<const CVCapIndirectFire*>(cap);
  if (!fire) return 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (!e || e->m_destroyed || e->m_detached) continue;
    const CUnit* unit = GetUnitOf(*e, units);
    if (!unit || unit->m_destroyed || unit->m_lockedInvisible ||
        !(unit->GetCapabilityBits() & qor::vcap::kFDC)) {
      continue;
    }
    const CVehicle* vehicle = unit->GetVehicle(db);
    const auto* fdc =
        vehicle ? dynamic_cast<const CVCapFDC*>(vehicle->FindCapability(qor::vcap::kFDC)) : nullptr;
    // One fire direction capability that accepts this weapon is enough; units whose capability
    // does not direct it are passed over and the search goes on.
    if (fdc && fdc->Directs(*fire)) return 1;
  }
  return 0;
}

int CHierarchyPlatoon::HasFreeElement() const {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (e && IsUsable(*e)) return 1;
  }
  return 0;
}

int CHierarchyPlatoon::HasFormationPath() const { return m_path && !m_path->IsEmpty(); }

// Aircraft and dismounts set their classes directly. The other classes are set when their count
// exceeds the aircraft and dismounts together.
int CHierarchyPlatoon::GetMoverClasses(qor::UnitsComponent* units, CQorDatabase* db) const {
  auto count = [&](int mask) { return CountUnitsWithCapability(mask, units, db, false); };
  const int fixedWing = count(qor::bos::kFixedWing);
  const int rotaryWing = count(qor::bos::kRotaryWing);
  const int dismounts = count(qor::bos::kDismount);
  const int deep = count(qor::bos::kDeepWater);
  const int shallow = count(qor::bos::kShallowWater);
  const int waterOnly = count(qor::bos::kWaterOnly);
  const int all = count(0);
  // Units that are neither aircraft nor dismounts decide the ground and water classes.
  const int others = fixedWing + rotaryWing + dismounts;
  // With 2 rotary wing units and 1 dismount, others is 3: a platoon of 5 also gets the ground
  // class because 3 < 5, while a platoon of 3 does not.
  int classes = 0;
  if (rotaryWing > 0) classes |= qor::mover::kRotaryWing;
  if (fixedWing > 0) classes |= qor::mover::kFixedWing;
  if (dismounts > 0) classes |= qor::mover::kDismount;
  if (others < deep) classes |= qor::mover::kDeepWater;
  if (others < shallow) classes |= qor::mover::kShallowWater;
  if (others < waterOnly) classes |= qor::mover::kWaterborne;
  if (others < all) classes |= qor::mover::kGround;
  return classes;
}

// Gives two rounded means over different groups: protection over every available vehicle, sort
// rank over those whose rank is not 0. Both are 0 when there is nothing to average.
int CHierarchyPlatoon::GetMeanProtection(qor::UnitsComponent* units, CQorDatabase* db,
                                         int* meanSortRank) const {
  if (meanSortRank) *meanSortRank = 0;
  if (!units || !db) return 0;
  int protection = 0;
  int counted = 0;
  int ranks = 0;
  int ranked = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    const CVehicle* vehicle = unit && !unit->IsUnavailable(0) ? unit->GetVehicle(db) : nullptr;
    if (!vehicle) return;
    protection += vehicle->m_protectionValue;
    ++counted;
    // Unranked vehicles must not pull the mean down: ranks 2, 0 and 4 give 6 / 2 = 3, not 2.
    if (const int rank = VehicleSortRank(vehicle->m_bosFlags); rank != 0) {
      ranks += rank;
      ++ranked;
    }
  });
  if (meanSortRank && ranked > 0)
    *meanSortRank = qor::Round(static_cast<float>(ranks) / static_cast<float>(ranked));
  return counted > 0 ? qor::Round(static_cast<float>(protection) / static_cast<float>(counted)) : 0;
}

// A union over the available units: a flag is set if at least one vehicle has it, and the result
// is 0 if none is available.
int CHierarchyPlatoon::GetBosFlags(qor::UnitsComponent* units, CQorDatabase* db) const {
  int flags = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    const CVehicle* vehicle = unit && !unit->IsUnavailable(0) ? unit->GetVehicle(db) : nullptr;
    if (vehicle) flags |= vehicle->m_bosFlags;
  });
  return flags;
}

// The largest single group sets the width; groups are not added up, so a vehicle with several of
// these flags is not counted twice. Groups of 4 and 2 with a spacing of 100 give 400.
float CHierarchyPlatoon::GetFrontage(qor::UnitsComponent* units, CQorDatabase* db) const {
  int most = 0;
  for (int mask : {qor::bos::kAttack, qor::bos::kAntiTank, qor::bos::kDismount, qor::bos::kRotaryWing,
                   qor::bos::kTroopCarriers}) {
    most = std::max(most, CountUnitsWithCapability(mask, units, db, false));
  }
  return static_cast<float>(most * m_spacing);
}

float CHierarchyPlatoon::GetCombatStrength(qor::UnitsComponent* units, CQorDatabase* db) const {
  // A factor of 0 counts as 1: every unit adds at least 1.0.
  auto factor = [](int v) { return v == 0 ? 1.0f : static_cast<float>(v); };
  float strength = 0.0f;
  ForEachElement([&](const CHierarchyElement& e, int) {
    if (e.m_destroyed || e.m_detached) return;
    const CUnit* unit = GetUnitOf(e, units);
    const CVehicle* vehicle = unit ? unit->GetVehicle(db) : nullptr;
    if (!vehicle) return;
    // The factors multiply within a unit and the products add up across units. Threat 3,
    // protection 2 and spacing 0 contribute 3 * 2 * 1 = 6.
    strength += factor(vehicle->m_threatValue) * factor(vehicle->m_protectionValue) * factor(m_spacing);
  });
  return strength;
}

// The result is scaled combat strength; no speed is read. A strength of 0 is replaced by 1, so an
// empty platoon still yields a small positive value.
float CHierarchyPlatoon::GetSpeedScaled(qor::UnitsComponent* units, CQorDatabase* db) const {
  const float strength = GetCombatStrength(units, db);
  return (strength == 0.0f ? 1.0f : strength) * 0.000290023f;
}

// Each element adds its own share to sum through the pointer. The caller's count is passed along
// without being reset here.
float CHierarchyPlatoon::SumWeaponValue(int bosMask, int minPenetration, qor::UnitsComponent* units,
                                        CQorDatabase* db, int* count) const {
  float sum = 0.0f;
  ForEachElement([&](const CHierarchyElement& e, int) {
    e.SumWeaponRanges(bosMask, minPenetration, m_side, units, db, &sum, count);
  });
  return sum;
}

// Gathers what the platoon's available units have detected, not the units themselves. Returns null
// when units or database is missing, and an empty list when nothing fits the filters.
std::unique_ptr<CUnitRefArray> CHierarchyPlatoon::CollectUnitRefs(qor::UnitsComponent* units,
                                                                  CQorDatabase* db, int bosMask, int left,
                                                                  int top, int right, int bottom) const {
  if (!units || !db) return nullptr;
  auto list = std::make_unique<CUnitRefArray>();
  const CRect r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  // A rectangle without width or height means no area limit, so four zeros select detections
  // anywhere on the map.
  const bool everywhere = r.left == r.right || r.top == r.bottom;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    if (!unit || unit->IsUnavailable(0)) return;
    for (const auto& ref : *unit->m_detections) {
      // Each detection is resolved to its unit again, so entries whose target is gone or
      // unavailable drop out.
      const CUnit* seen = ref ? units->GetUnit(ref->m_unitIndex, ref->m_arrayIndex, ref->m_side) : nullptr;
      const CVehicle* vehicle = seen && !seen->IsUnavailable(0) ? seen->GetVehicle(db) : nullptr;
      if (!vehicle) continue;
      // Positions are cut to whole numbers here, while the kInRegion test rounds them: 12.9 is
      // tested as 12 here and as 13 there.
      if (!everywhere && !qor::RectContains(r, static_cast<int>(seen->m_x), static_cast<int>(seen->m_y)))
        continue;
      // A mask of 0 or less switches this filter off; otherwise one shared flag is enough.
      if (bosMask > 0 && (vehicle->m_bosFlags & bosMask) == 0) continue;
      list->InsertByRange(*ref);
    }
  });
  return list;
}

// Builds the full list just to count it. A missing units component or database gives 0, the same
// as an empty result.
int CHierarchyPlatoon::CountUnitRefs(qor::UnitsComponent* units, CQorDatabase* db, int bosMask, int left,
                                     int top, int right, int bottom) const {
  const auto list = CollectUnitRefs(units, db, bosMask, left, top, right, bottom);
  return list ? list->GetSize() : 0;
}

// Adds copies that the list owns, so changing them does not touch the platoon's elements. Returns
// how many were added, and nothing is added unless enable is set.
int CHierarchyPlatoon::CollectPassengers(qor::HierarchyChildren* list, qor::UnitsComponent* units,
                                         bool enable, int flags) const {
  if (!list || !units || !enable) return 0;
  int added = 0;
  ForEachElement([&](const CHierarchyElement& e, int) {
    if (e.m_destroyed || e.m_detached) return;
    const CUnit* unit = GetUnitOf(e, units);
    if (!unit || unit->m_destroyed || unit->m_lockedInvisible) return;
    // The 0x10000 flag admits units that cannot dismount; without it they are passed over.
    if (!(unit->GetCapabilityBits() & qor::vcap::kDismount) && !(flags & 0x10000)) return;
    list->Add(std::make_unique<CHierarchyElement>(e));
    ++added;
  });
  return added;
}

void CHierarchyPlatoon::RemoveElementsWithoutBos(int mask, qor::UnitsComponent* units, CQorDatabase* db) {
  // A mask of 0 shares no bit with any flags, so without this check the loop would remove every
  // element whose flags are not negative.
  if (mask < 1) return;
  for (int i = 0; i < GetChildCount();) {
    const CHierarchyElement* e = GetChild(i);
    const int flags = e ? e->GetVehicleFlags(units, db, m_side) : 0;
    // Negative flags mark a vehicle that serves every function.
    if (e && flags >= 0 && (flags & mask) == 0) {
      // The index stays put after a removal because the next element has moved into this place;
      // stepping on would skip it.
      m_children.RemoveAt(i);
    } else {
      ++i;
    }
  }
}

// Returns 0 with nothing removed if the list belongs to the other side. Otherwise both the
// platoon's entries by name and its elements' entries by unit are taken out.
int CHierarchyPlatoon::RemoveFromTaskOrg(CTaskOrgArray* list) const {
  if (!list || list->m_side != m_side) return 0;
  // The search is repeated after each removal: the name may occur more than once, and the indexes
  // found earlier have shifted.
  for (int i = list->FindName(m_name); i != qor::kNotSet; i = list->FindName(m_name)) list->RemoveAt(i);
  ForEachElement([&](const CHierarchyElement& e, int) {
    // The friendly side's units are named by unit index alone.
    const int arrayIndex = m_side == 0 ? -1 : e.m_unitArrayIndex;
    for (int i = list->FindUnit(e.m_unitIndex, arrayIndex); i != qor::kNotSet;
         i = list->FindUnit(e.m_unitIndex, arrayIndex)) {
      list->RemoveAt(i);
    }
  });
  return 1;
}

// The database may be absent only when flag is negative, and then the vehicle checks are skipped.
// With a database, a flag of 0 adds nothing, and vehicles without any flags are left out.
void CHierarchyPlatoon::AddCallbackUnits(qor::ObArray<CConditionCallBackUnit>* list, int flag,
                                         qor::UnitsComponent* units, CQorDatabase* db) const {
  if (!list || !units || (!db && flag >= 0)) return;
  ForEachElement([&](const CHierarchyElement& e, int) {
    const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    if (!unit || unit->IsUnavailable(0)) return;
    if (db) {
      const CVehicle* vehicle = unit->GetVehicle(db);
      if (!vehicle || vehicle->m_bosFlags == 0 || flag == 0) return;
    }
    list->Add(std::make_unique<CConditionCallBackUnit>(e.m_unitIndex, e.m_unitArrayIndex, m_side));
  });
}

// Elements whose description is empty get no line, so positions in the output need not match child
// indexes.
int CHierarchyPlatoon::ListElementDescriptions(qor::UnitsComponent* units, CQorDatabase* db,
                                               std::vector<std::string>* lines) const {
  if (!lines) return 1;
  ForEachElement([&](const CHierarchyElement& e, int) {
    std::string text = e.DescribeState(db, units, m_side);
    if (!text.empty()) lines->push_back(std::move(text));
  });
  return 1;
}

// An unset setting of -99 reads as a platoon on side 0, where zero and below qualify, but as a
// company on side 1, where only 0 does.
std::string CHierarchyPlatoon::DescribeForList(qor::UnitsComponent* units, CQorDatabase* db) const {
  if (!units || !db) return {};
  const int echelon = qor::App().GetForceEchelonSetting(m_side);
  // The enemy's unset setting (-99) already counts as one echelon up.
  const bool platoon = m_side == 1 ? echelon == 0 : echelon <= 0;
  return m_name + (platoon ? "\t\t(Platoon)" : "\t\t(Company)");
}

// Fills two parallel lists: first the platoon's own row, then a row with count 0 for each element
// the task organisation list names. Matching platoon entries are removed from that list on the
// way.
int CHierarchyPlatoon::ListWithCounts(std::vector<std::string>* names, std::vector<int>* counts, int position,
                                      int* positionInOut, int* removedInOut, CTaskOrgArray* list) const {
  if (!names || !counts) return 0;
  names->push_back(m_name);
  counts->push_back(GetChildCount());
  // An index is kept because the rows added below may reallocate the vector and would invalidate a
  // pointer or reference.
  const size_t own = counts->size() - 1;
  if (list) {
    // Adding removed to i restores an entry's original index. With position 3 and matches at 1 and
    // 5, the second is met at i = 4; 4 + 1 = 5 is past 3, so positionInOut rises once and
    // removedInOut twice.
    int removed = 0;
    for (int i = 0; i < list->GetSize();) {
      const auto* h = list->GetAt(i) && list->GetAt(i)->IsHierarchyKind()
                          ? dynamic_cast<const CHierarchyTaskOrg*>(list->GetAt(i))
                          : nullptr;
      if (h && h->m_name == m_name) {
        // Entries at or before the caller's place move it back.
        if (i + removed <= position && positionInOut) ++*positionInOut;
        if (removedInOut) ++*removedInOut;
        list->RemoveAt(i);
        ++removed;
      } else {
        ++i;
      }
    }
  }
  // Each element not named in the list lowers the platoon's own count: with 5 children and 2
  // named, 3 are subtracted and the row shows 2.
  int count = GetChildCount();
  ForEachElement([&](const CHierarchyElement& e, int) {
    const int arrayIndex = m_side == 0 ? -1 : e.m_unitArrayIndex;
    if (list && list->FindUnit(e.m_unitIndex, arrayIndex) != qor::kNotSet) {
      names->push_back(e.m_name);
      counts->push_back(0);
    } else {
      --count;
    }
  });
  (*counts)[own] = static_cast<int16_t>(count);
  return 1;
}

// The elements come from this platoon but the event goes to the receiver, with this platoon's
// side. Detached and destroyed elements are not filtered here, so the receiver gets their events
// too.
int CHierarchyPlatoon::NotifyElements(int code, CHierarchyPlatoon* receiver,
                                      const qor::OrderServices& services) const {
  if (!receiver) return 1;
  ForEachElement([&](const CHierarchyElement& e, int) {
    receiver->OnUnitEvent(code, e.m_unitIndex, e.m_unitArrayIndex, m_side, services);
  });
  return 1;
}
