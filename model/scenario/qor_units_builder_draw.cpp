// The builder's passes over every side of the units component: drawing,
// picking, tips, the clock test's step and the overview map's dots. Drawing
// visits friendly, enemy, neutral; picking neutral, enemy, friendly, so
// that where units of several sides lie under the cursor the first side hit
// wins.
#include <cmath>

#include "common/geometry.h"
#include "display/dc.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// Each side's number also says how its lists are reached: 0 has the single friendly list, 1 and 2
// go through GetPlan. The pick order is the exact reverse of the draw order, so what was painted
// last is tested first; change one and the other has to follow.
constexpr int kDrawOrder[3] = {0, 1, 2};
constexpr int kPathOrder[3] = {0, 2, 1};
constexpr int kPickOrder[3] = {2, 1, 0};

// A filter of -1 lets every side through. A filter outside -1 to 2 matches no side, so the
// caller's loop finds nothing.
bool Wanted(int filter, int side) { return filter == -1 || filter == side; }

// The unit lists of a side: the friendly side has one.
int ArraysOf(const CQorUnits& units, int side) {
  // Answering 1 or 0 for the friendly side lets callers run the same array loop for all three
  // sides, with array index 0 standing for the friendly list. The count is of lists, not units, so
  // an empty list still counts.
  return side == 0 ? (units.GetFriendlyUnits() ? 1 : 0) : units.GetPlanCount(side);
}

// Moves every entry of `part` to the end of `into`.
void AppendEntries(CTaskOrgArray* into, std::unique_ptr<CTaskOrgArray> part) {
  // A null part adds nothing. Otherwise entry 0 is detached until none is left, which keeps the
  // order and hands each entry over without copying; the side noted in `into` is left as it was.
  if (!part) return;
  while (part->GetSize() > 0) into->Add(part->Detach(0));
}

}  // namespace

void CQorUnits::DrawAllUnits(CQorGameMap* map, CQorDatabase* db, int toolBit, int flags) {
  for (int side : kDrawOrder) {
    for (int array = 0; array < ArraysOf(*this, side); ++array) {
      if (CUnitArray* list = side == 0 ? GetFriendlyUnits() : GetPlan(side, array))
        list->DrawUnits(map, db, array, side, PresentHierarchy(side), toolBit, flags);
    }
  }
}

void CQorUnits::DrawPaths(CQorGameMap* map, bool units, bool platoons, bool companies) {
  for (int side : kPathOrder) {
    if (units) {
      for (int array = 0; array < ArraysOf(*this, side); ++array) {
        if (CUnitArray* list = side == 0 ? GetFriendlyUnits() : GetPlan(side, array)) list->DrawPathsAll(map);
      }
    }
    // Hierarchy paths do not depend on `units`, so one call can draw both kinds for a side, the
    // hierarchy's after its units'.
    if ((platoons || companies) && PresentHierarchy(side))
      PresentHierarchy(side)->DrawPath(map, this, platoons, companies);
  }
}

void CQorUnits::DrawHierarchyMarkers(bool graphicMode, bool platoons, bool companies, float scale,
                                     int stateBit, int drawFlags, CQorDatabase* db, CQorGameMap* map) {
  for (int side : kDrawOrder) {
    // Markers stand for units: a side without unit lists shows none.
    CHierarchyArray* hierarchy = PresentHierarchy(side);
    if (!hierarchy || ArraysOf(*this, side) <= 0) continue;
    hierarchy->DrawSymbol(graphicMode, platoons, companies, scale, stateBit, drawFlags, map,
                          db ? db->GetPieceList() : nullptr, this);
  }
}

// `side` is the filter for whose markers are drawn, while `targetSide` belongs to the target and
// is only passed on. `units` takes precedence: platoon and company markers are drawn only when it
// is false.
void CQorUnits::DrawFunctionMarkersOfSides(int testBits, int targetUnit, int targetArray, int targetSide,
                                           CQorDatabase* db, CQorGameMap* map, const std::string& ammoName,
                                           int side, bool units, bool platoons, bool companies) {
  for (int s : kDrawOrder) {
    if (!Wanted(side, s)) continue;
    if (units) {
      for (int array = 0; array < ArraysOf(*this, s); ++array) {
        if (CUnitArray* list = s == 0 ? GetFriendlyUnits() : GetPlan(s, array))
          list->DrawFunctionMarkers(testBits, targetUnit, targetArray, targetSide, db, this, map, array,
                                    ammoName);
      }
    } else if ((platoons || companies) && PresentHierarchy(s) && ArraysOf(*this, s) > 0) {
      PresentHierarchy(s)->DrawFunctionMarker(testBits, targetUnit, targetArray, targetSide, platoons,
                                              companies, map, db ? db->GetPieceList() : nullptr, this);
    }
  }
}

// `side` is read as well as written: the caller must set it to -1 for any side or to the one side
// wanted. On a hit it holds the side found and the result is the index within `arrayIndex`; on a
// miss the result is -99 and both outputs keep their old values.
int CQorUnits::HitTestUnit(int x, int y, int* arrayIndex, int* side) const {
  const int filter = side ? *side : -1;
  for (int s : kPickOrder) {
    if (!Wanted(filter, s)) continue;
    for (int array = 0; array < ArraysOf(*this, s); ++array) {
      const CUnitArray* list = s == 0 ? GetFriendlyUnits() : GetPlan(s, array);
      if (!list) continue;
      const int hit = list->HitTest(x, y, false);
      if (hit == -99) continue;
      if (arrayIndex) *arrayIndex = s == 0 ? 0 : array;
      if (side) *side = s;
      return hit;
    }
  }
  return -99;
}

int CQorUnits::HitTestFireMission(int x, int y, const std::string& ammoName, CQorDatabase* db,
                                  int* arrayIndex, int* side, bool enabled) {
  // When disabled, the outputs stay untouched, just as on a miss.
  if (!enabled) return -99;
  const int filter = side ? *side : -1;
  for (int s : kPickOrder) {
    if (!Wanted(filter, s)) continue;
    for (int array = 0; array < ArraysOf(*this, s); ++array) {
      const CUnitArray* list = s == 0 ? GetFriendlyUnits() : GetPlan(s, array);
      if (!list) continue;
      const int hit = list->HitTestFireMission(x, y, array, ammoName, db, this);
      if (hit == -99) continue;
      if (arrayIndex) *arrayIndex = s == 0 ? 0 : array;
      if (side) *side = s;
      return hit;
    }
  }
  return -99;
}

// The result holds one side only, because a selection carries a single m_side. If a neutral and a
// friendly unit share the point, only the neutral entries return, though gathered from all lists
// of that side.
std::unique_ptr<CTaskOrgArray> CQorUnits::BuildTaskOrgAtPoint(int x, int y) const {
  for (int s : kPickOrder) {
    auto found = std::make_unique<CTaskOrgArray>();
    found->m_side = s;
    for (int array = 0; array < ArraysOf(*this, s); ++array) {
      const CUnitArray* list = s == 0 ? GetFriendlyUnits() : GetPlan(s, array);
      if (!list) continue;
      AppendEntries(found.get(), list->BuildTaskOrgAt(x, y, s, array));
    }
    if (found->GetSize() > 0) return found;
  }
  // A miss gives an empty selection, not null, so callers test its size.
  return std::make_unique<CTaskOrgArray>();
}

std::unique_ptr<CTaskOrgArray> CQorUnits::BuildTaskOrgInRect(float x1, float y1, float x2, float y2,
                                                             bool units, bool platoons, bool companies) {
  for (int s : kPickOrder) {
    auto found = std::make_unique<CTaskOrgArray>();
    found->m_side = s;
    // With `units` set the platoon and company flags are ignored, so a rectangle collects either
    // units or hierarchy nodes, never a mix.
    if (units) {
      for (int array = 0; array < ArraysOf(*this, s); ++array) {
        const CUnitArray* list = s == 0 ? GetFriendlyUnits() : GetPlan(s, array);
        if (!list) continue;
        AppendEntries(found.get(), list->BuildTaskOrgInRect(x1, y1, x2, y2, s, array));
      }
    } else if ((platoons || companies) && PresentHierarchy(s)) {
      AppendEntries(found.get(),
                    PresentHierarchy(s)->CollectInRect(x1, y1, x2, y2, platoons, companies, this));
    }
    if (found->GetSize() > 0) return found;
  }
  return std::make_unique<CTaskOrgArray>();
}

std::string CQorUnits::GetTipText(int x, int y, CQorDatabase* db, bool units, bool platoons, bool companies) {
  // Nodes are tried before units, so a platoon or company under the cursor hides the tip of a unit
  // there.
  if (platoons || companies) {
    int side = -1;
    if (CHierarchyPlatoon* node = FindPlatoonAtPoint(x, y, &side, platoons, companies, false, false))
      return node->m_name;
  }
  if (!units) return {};
  // The side starts at -1 because HitTestUnit reads it as its filter.
  int array = 0, side = -1;
  const int index = HitTestUnit(x, y, &array, &side);
  const CUnit* unit = index == -99 ? nullptr : GetUnit(index, array, side);
  if (!unit) return {};
  const CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  // A unit whose vehicle is not in the list is named alone.
  const CVehicle* vehicle =
      vehicles && unit->m_vehicleIndex >= 0 && unit->m_vehicleIndex < vehicles->GetSize()
          ? vehicles->GetAt(unit->m_vehicleIndex)
          : nullptr;
  return vehicle ? unit->m_name + ", " + vehicle->m_name : unit->m_name;
}

// The result tells only whether the unit steps raised `changed`; the hierarchies' ticks are given
// no counter and do not affect it.
bool CQorUnits::StepClockUnits(CQorGameMap* map, CQorDatabase* db, qor::MapObstacles* obstacles,
                               qor::HolesComponent* holes, int pathSide, int pathArray, int pathUnit) {
  qor::OrderServices services;
  services.units = this;
  services.obstacles = obstacles;
  services.holes = holes;
  services.db = db;
  services.map = map;
  int changed = 0;
  for (int side : kDrawOrder) {
    for (int array = 0; array < ArraysOf(*this, side); ++array) {
      // Only the list that holds the path's unit receives its index. With pathSide 1, pathArray 2
      // and pathUnit 7, enemy list 2 gets 7 and every other list gets -99.
      const int selected = pathSide == side && pathArray == array ? pathUnit : -99;
      StepUnitArray(array, side, map, obstacles, holes, db, selected, &changed, nullptr);
    }
    if (CHierarchyArray* hierarchy = PresentHierarchy(side)) hierarchy->OrdersTick(services);
  }
  // This runs after the loop, when the units and hierarchies of all three sides have been stepped.
  PostStepHierarchies(db, map, obstacles, holes);
  return changed != 0;
}

// Turns a colour code into a position in the brush array. Codes are not positions: code 4 gives 2,
// orange. Every path returns 0 to 5, which is why DrawOverviewDots needs six entries.
int CQorUnits::OverviewBrushOfCode(int code, int side) {
  // Brushes by position: red, blue, orange, green, yellow, purple.
  switch (code) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 4: return 2;
    case 8: return 4;
    case 16: return 5;
    default: break;
  }
  // Any other code falls back to the side's own: friendly 0, enemy 1,
  // neutral 2.
  return side == 0 ? 1 : side == 1 ? 0 : 3;
}

void CQorUnits::DrawOverviewDots(CDC* dc, int height, CBrush* const brushes[6]) {
  if (!dc || !brushes) return;
  for (int side : kDrawOrder) {
    // Without an application the code is -99, which matches no case and so selects the side's own
    // colour.
    const int code = qor::HasApp() ? qor::App().GetForceColorCode(side) : -99;
    CBrush* brush = brushes[OverviewBrushOfCode(code, side)];
    // A null brush leaves out the whole side.
    if (!brush) continue;
    for (int array = 0; array < ArraysOf(*this, side); ++array) {
      const CUnitArray* list = side == 0 ? GetFriendlyUnits() : GetPlan(side, array);
      if (!list) continue;
      for (int i = 0; i < list->GetSize(); ++i) {
        const CUnit* unit = list->GetUnit(i);
        if (!unit || unit->IsMounted()) continue;
        // One pixel covers 20 map units, and adding 0.5 before truncating rounds to the nearest:
        // 108 gives 5.4 and pixel 5, 112 gives 5.6 and pixel 6.
        const int x = qor::TruncToInt(unit->m_x * 0.05 + 0.5);
        // Map y grows upward and pixel rows downward, so y is flipped. With height 200, a unit at
        // y 0 lands on row 199, the bottom one, and a unit at 108 on row 194.
        const int y = height - qor::TruncToInt(unit->m_y * 0.05 + 0.5) - 1;
        // FillRect leaves out the right and bottom edges, so this paints a single pixel.
        dc->FillRect(CRect{x, y, x + 1, y + 1}, brush);
      }
    }
  }
}

float CQorUnits::UnitDistance(const CUnit* a, const CUnit* b) {
  // A missing unit gives -99, which no real distance can be, so callers must check for it before
  // comparing ranges.
  if (!a || !b) return -99.0f;
  // The differences are taken in double and narrowed to float only at the end. Offsets of 30 and
  // 40 give 50; height plays no part.
  const double dy = double(a->m_y) - b->m_y;
  const double dx = double(a->m_x) - b->m_x;
  return static_cast<float>(std::sqrt(dy * dy + dx * dx));
}
