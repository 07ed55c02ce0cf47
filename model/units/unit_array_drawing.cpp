// The unit list's drawing passes and hit tests.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "display/sprite.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/vcap_carriers.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/units/carrier_boarding.h"
#include "model/units/unit_array.h"
#include "model/units/unit_drawing_support.h"
#include "model/units/unit_symbols.h"
#include "model/units/units_component.h"

namespace {

// The symbol pieces of the hierarchy elements holding the units, by unit
// index; empty for a unit without one.
class UnitSymbols {
 public:
  // The hierarchy is searched once for the whole list here, so each later lookup is a plain index.
  UnitSymbols(const CHierarchyArray* hierarchy, int count, int arrayIndex, int side)
      : m_elements(qor::ElementsOfUnits(hierarchy, count, arrayIndex, side)) {}
  // Returns a reference, hence the static empty string, which outlives the call. A negative index
  // turns into a huge size_t and fails the same bounds test as one past the end.
  const std::string& Of(int unitIndex) const {
    static const std::string kNone;
    const size_t i = static_cast<size_t>(unitIndex);
    return i < m_elements.size() && m_elements[i] != nullptr ? m_elements[i]->m_natoPiece : kNone;
  }

 private:
  // Borrowed from the hierarchy, which must stay alive and unchanged while this object is in use.
  std::vector<const CHierarchyElement*> m_elements;
};

}  // namespace

// The result is either empty, when there is nothing to match, or holds exactly `count` slots, null
// where no element names the unit. When several elements name the same unit the first one visited
// wins, so the walk order below decides which symbol is shown.
std::vector<const CHierarchyElement*> qor::ElementsOfUnits(const CHierarchyArray* hierarchy, int count,
                                                           int arrayIndex, int side) {
  std::vector<const CHierarchyElement*> found;
  if (hierarchy == nullptr || count <= 0 || side != hierarchy->m_side) return found;
  // Side 0 has a single unit array, so whatever index the caller passed is replaced by 0.
  if (side == 0) arrayIndex = 0;
  found.assign(static_cast<size_t>(count), nullptr);
  // The elements of one node, as its FindUnit matches them.
  auto take = [&](const CHierarchyPlatoon& node) {
    for (int i = 0; i < node.GetChildCount(); ++i) {
      const CHierarchyElement* e = node.GetChild(i);
      // An element may name a unit beyond this list; skipping it keeps the write into `found` in
      // bounds.
      if (e == nullptr || e->m_unitIndex < 0 || e->m_unitIndex >= count) continue;
      // The friendly side has a single unit array: its index is not compared.
      if (e->m_unitArrayIndex == arrayIndex || e->m_unitArrayIndex < 0 || arrayIndex < 0 ||
          node.m_side == 0) {
        const CHierarchyElement*& slot = found[static_cast<size_t>(e->m_unitIndex)];
        // Only an empty slot is filled, so a platoon's element is not displaced by one held
        // directly by its company.
        if (slot == nullptr) slot = e;
      }
    }
  };
  for (int i = 0; i < hierarchy->GetChildCount(); ++i) {
    // A child is tried as a company first and as a platoon only if that gives null. A company's
    // platoons are taken before the elements it holds itself.
    if (const CHierarchyCompany* c = hierarchy->GetCompany(i)) {
      for (int j = 0; j < c->GetChildCount(); ++j) {
        if (const CHierarchyPlatoon* p = c->GetPlatoon(j)) take(*p);
      }
      take(*c);
    } else if (const CHierarchyPlatoon* p = hierarchy->GetPlatoon(i)) {
      take(*p);
    }
  }
  // Elements attached directly to the top of the hierarchy come last and only fill slots still
  // empty.
  take(*hierarchy);
  return found;
}

// Whether the unit may board the carrier now, within what the carrier has
// left of its weight and area limits.
bool qor::CanBoardCarrier(const CUnit& unit, const CUnit& carrier, CQorDatabase* db,
                          qor::UnitsComponent* units) {
  // A unit without a carrier capability takes nobody aboard.
  if (!(carrier.GetCapabilityBits() & (qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier)))
    return false;
  int room = 0;
  int flags = 0;
  int weightLeft = 0;
  float areaLeft = 0.0f;
  int numberLeft = 0;
  carrier.GetCarrierLoadStatus(db, units, &room, &flags, &weightLeft, &areaLeft, &numberLeft);
  // An unset limit is passed on as 0, so a used-up limit would look the same to CanBoard. The test
  // below therefore refuses first: with the weight flag set and 0 left the answer is false, while
  // without the flag the 0 goes through.
  const int weightLimit = (flags & CVCapVehicleCarrier::kWeightLimit) ? weightLeft : 0;
  const float areaLimit = (flags & CVCapVehicleCarrier::kAreaLimit) ? areaLeft : 0.0f;
  if (((flags & CVCapVehicleCarrier::kWeightLimit) && weightLimit <= 0) ||
      ((flags & CVCapVehicleCarrier::kAreaLimit) && areaLimit <= 0.0f)) {
    return false;
  }
  return unit.CanBoard(db, units, carrier.GetCargoKinds(db), weightLimit, areaLimit, false, true);
}

void CUnitArray::DrawUnits(CQorGameMap* map, CQorDatabase* db, int arrayIndex, int side,
                           const CHierarchyArray* hierarchy, int toggleBit, int flags) {
  // Built for the current list size, so the list must not grow or be reordered during the pass.
  const UnitSymbols symbols(hierarchy, GetSize(), arrayIndex, side);
  for (int i = 0; i < GetSize(); ++i) {
    if (CUnit* unit = GetAt(i)) unit->Draw(db, map, toggleBit, flags, symbols.Of(i), false);
  }
}

void CUnitArray::SetSymbolModeAll(bool symbols, CQorDatabase* db, int arrayIndex, int side,
                                  const CHierarchyArray* hierarchy) {
  const UnitSymbols pieces(hierarchy, GetSize(), arrayIndex, side);
  for (int i = 0; i < GetSize(); ++i) {
    if (CUnit* unit = GetAt(i)) unit->SetSymbolMode(symbols, db, pieces.Of(i));
  }
}

void CUnitArray::DrawPathsAll(CQorGameMap* map) {
  for (const auto& unit : *this) {
    if (unit) unit->DrawPath(map);
  }
}

// Entries of the hierarchy kind, and those of other unit arrays unless arrayIndex is -1, are
// passed over but still count in the size returned at the end.
int CUnitArray::DrawTaskOrgMarkers(CQorDatabase* db, CQorGameMap* map, CTaskOrgArray* list, int arrayIndex) {
  if (list == nullptr) return 0;
  for (const auto& entry : *list) {
    if (!entry || entry->IsHierarchyKind()) continue;
    if (arrayIndex != -1 && entry->m_unitArrayIndex != arrayIndex) continue;
    // Ends the whole pass, leaving later entries undrawn. With 10 units and an entry naming unit
    // 12, the result is 12; markers of earlier entries are already drawn.
    if (entry->m_unitIndex >= GetSize()) return entry->m_unitIndex;
    if (CUnit* unit = GetAt(entry->m_unitIndex)) unit->DrawTaskOrgMarker(db, map, entry.get());
  }
  return list->GetSize();
}

void CUnitArray::DrawShotLinesAll(CQorGameMap* map, qor::UnitsComponent* units) {
  if (!qor::CanPlaceOnMap(map)) return;
  for (const auto& unit : *this) {
    if (unit) unit->DrawShotLine(map, units);
  }
}

void CUnitArray::DrawDestroyedMarkers(int mode, float scale, CQorDatabase* db, CQorGameMap* map) {
  for (const auto& unit : *this) {
    if (unit) unit->DrawDestroyedMarker(mode, scale, db, map);
  }
}

void CUnitArray::DrawFunctionMarkers(int testBits, int targetUnit, int targetArray, int targetSide,
                                     CQorDatabase* db, qor::UnitsComponent* units, CQorGameMap* map,
                                     int arrayIndex, const std::string& ammoName) {
  if (!qor::CanPlaceOnMap(map)) return;
  // One sprite serves every unit in the pass and is freed on return; the units only receive a raw
  // pointer to it.
  std::unique_ptr<CSprite> marker = qor::unit_drawing::MarkerCellSprite("Function Unit Yellow");
  if (!marker) return;
  // Stays null without a units component or a matching unit, and the boarding test is then skipped
  // for every unit.
  CUnit* target = units ? units->GetUnit(targetUnit, targetArray, targetSide) : nullptr;
  for (int i = 0; i < GetSize(); ++i) {
    CUnit* unit = GetAt(i);
    if (!unit || unit->IsUnavailable(0)) continue;
    // Every test asked is made, in this order, before the marker is drawn.
    bool pass = false;
    // The call stands to the left of `|| pass`, so an earlier success does not short-circuit it.
    // With testBits 0x5 both the loading and the boarding test run, and either one is enough for
    // the marker.
    if (testBits & 0x1)
      pass = unit->CanLoadOrUnload(db, true, false, units, map, true, false, nullptr) || pass;
    if (testBits & 0x2)
      pass = unit->CanLoadOrUnload(db, false, false, units, map, true, false, nullptr) || pass;
    if ((testBits & 0x4) && target) pass = qor::CanBoardCarrier(*unit, *target, db, units) || pass;
    // Besides counting as a pass, a possible fire mission draws the range ring, before the unit's
    // marker.
    if ((testBits & 0x8) && unit->PlanFireMission(arrayIndex, i, ammoName, db, units)) {
      unit->DrawIndirectFireAmmoRange(ammoName, db, map);
      pass = true;
    }
    if (testBits & 0x20) pass = unit->CanUploadAmmo() || pass;
    if (testBits & 0x80) pass = unit->CanDeployMines(true) || pass;
    if (testBits & 0x40) pass = unit->HasSmokeLeft() || pass;
    if (testBits & 0x100) pass = unit->CanRadiate(db) || pass;
    if (pass) unit->DrawFunctionMarker(db, map, marker.get());
  }
}

int CUnitArray::HitTestFireMission(int x, int y, int arrayIndex, const std::string& ammoName,
                                   CQorDatabase* db, qor::UnitsComponent* units) const {
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CUnit* unit = GetAt(i);
    // The mission is planned only for units under the point. A unit that is hit but cannot fire
    // does not end the search, so one with a lower index can still be returned.
    if (unit && unit->HitTest(x, y) && unit->PlanFireMission(arrayIndex, i, ammoName, db, units)) return i;
  }
  return -99;
}

int CUnitArray::HitTest(int x, int y, bool includeDestroyed) const {
  // From the end: the unit drawn last lies on top.
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CUnit* unit = GetAt(i);
    // Skipped units do not block those beneath: if units 3 and 7 overlap and 7 is mounted, the
    // result can be 3.
    if (unit == nullptr || unit->IsMounted() || unit->m_lockedInvisible) continue;
    if (unit->m_destroyed && !includeDestroyed) continue;
    if (unit->HitTest(x, y)) return i;
  }
  return -99;
}

std::unique_ptr<CTaskOrgArray> CUnitArray::BuildTaskOrgInRect(float x1, float y1, float x2, float y2,
                                                              int ownerSide, int arrayIndex) const {
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = ownerSide;
  // Sorting the corners lets the rectangle be given from any corner: x1 = 50 and x2 = 20 give left
  // 20 and right 50.
  const float left = std::min(x1, x2);
  const float right = std::max(x1, x2);
  const float bottom = std::min(y1, y2);
  const float top = std::max(y1, y2);
  for (int i = 0; i < GetSize(); ++i) {
    const CUnit* unit = GetAt(i);
    if (unit == nullptr || unit->IsUnavailable(0)) continue;
    // Compares the unit's own position, not its marker, so a marker that merely overlaps the edge
    // does not count. The strict comparisons keep a unit standing exactly on the edge.
    if (unit->m_x < left || unit->m_x > right || unit->m_y < bottom || unit->m_y > top) continue;
    list->AddUnique(std::make_unique<CTaskOrg>(i, arrayIndex));
  }
  return list;
}

// Unlike HitTest, this collects every available unit under the point, not just the topmost, in
// rising index order. With none there the list is empty, not null.
std::unique_ptr<CTaskOrgArray> CUnitArray::BuildTaskOrgAt(int x, int y, int ownerSide, int arrayIndex) const {
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = ownerSide;
  for (int i = 0; i < GetSize(); ++i) {
    const CUnit* unit = GetAt(i);
    if (unit == nullptr || unit->IsUnavailable(0) || !unit->HitTest(x, y)) continue;
    // The entry stores indices, not a pointer, so it names the right unit only while the list
    // keeps its order.
    list->AddUnique(std::make_unique<CTaskOrg>(i, arrayIndex));
  }
  return list;
}
