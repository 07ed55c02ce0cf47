// Units found at a point, in a rectangle or a region; the counts of the
// victory conditions and the force count; the map's data-tip texts.
//
// The friendly player sees enemy and neutral units only through the
// friendly side's contact lists: hit tests, selections and labels go
// through them, while counts and addresses reach every unit.

#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// The system's tooltip background, where a tip has no side colour.
constexpr COLORREF kTipBackground = RGB(255, 255, 225);

}  // namespace

// The corners may come in either order: a box with left 40 and right 10 is tested as 10 to 40.
// Only the local copy is sorted; the region itself stays as given.
bool qor::UnitRegion::Contains(int x, int y) const {
  // Regions are normalised as the drawing system's are.
  const CRect r{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
                std::max(box.top, box.bottom)};
  return ellipse ? qor::EllipseContains(r, x, y) : qor::RectContains(r, x, y);
}

// For side 0 the result holds the one friendly list, or nothing when there is none. For the other
// sides entry p is plan p, and FindDestroyedUnitAt reports that position as the plan number, so
// leaving out a plan here would shift the numbers.
std::vector<CUnitArray*> CQorUnits::SideLists(int side) const {
  std::vector<CUnitArray*> lists;
  if (side == 0) {
    if (CUnitArray* friendly = GetFriendlyUnits()) lists.push_back(friendly);
  } else {
    for (int plan = 0; plan < GetPlanCount(side); ++plan) lists.push_back(GetPlan(side, plan));
  }
  return lists;
}

// The unit keeps ownership of the path; the pointer must not outlive it. Null when there is no
// such unit.
CNodeArray* CQorUnits::GetUnitPath(int unitIndex, int arrayIndex, int side) {
  CUnit* unit = GetUnit(unitIndex, arrayIndex, side);
  return unit ? unit->m_path.get() : nullptr;
}

// Side -1 asks about all three sides together; any other value outside 0 to 2 matches none and
// gives false. Only the lists are looked at, not the state of the units in them.
bool CQorUnits::HasUnits(int side) const {
  for (int s = 0; s < 3; ++s) {
    if (side != -1 && side != s) continue;
    for (const CUnitArray* list : SideLists(s)) {
      if (!list->IsEmpty()) return true;
    }
  }
  return false;
}

// --- hit tests ------------------------------------------------------------------------

int CQorUnits::FindUnitAtPoint(int x, int y, int* plan, int* side, bool includeFriendly,
                               bool includeUnidentified) {
  // The side argument works both ways: on entry it limits the search (-1 or a null pointer means
  // any side), on a hit it receives the side found. It is read once here, before anything writes
  // to it. On a miss plan and side keep the caller's values.
  const int wanted = side ? *side : -1;
  // Neutral contacts, then enemy contacts, then the player's own units.
  for (int s : {2, 1}) {
    if (wanted != -1 && wanted != s) continue;
    const CUnitRefArray* seen = GetSideContacts(s);
    for (int p = 0; p < GetPlanCount(s); ++p) {
      const int index = GetPlan(s, p)->HitTest(x, y, false);
      if (index == qor::kNotSet) continue;
      int unidentified = 0;
      // The hit must also be on the side's contact list, which tells in the same call whether the
      // contact is still unidentified. Otherwise the search goes on with the next plan.
      if (!seen->FindFlag(index, p, s, &unidentified)) continue;
      if (unidentified && !includeUnidentified) continue;
      if (plan) *plan = p;
      if (side) *side = s;
      return index;
    }
  }
  if (includeFriendly && (wanted == -1 || wanted == 0)) {
    if (const CUnitArray* friendly = GetFriendlyUnits()) {
      const int index = friendly->HitTest(x, y, false);
      const CUnit* unit = friendly->GetUnit(index);
      if (unit && !unit->IsUnavailable(0)) {
        if (plan) *plan = kFriendlyPlan;
        if (side) *side = 0;
        return index;
      }
    }
  }
  return qor::kNotSet;
}

// Here side is only an output, unlike in FindUnitAtPoint: its value on entry does not narrow the
// search.
int CQorUnits::FindDestroyedUnitAt(int x, int y, int* plan, int* side) {
  // Every side's wrecks are found, seen or not.
  for (int s : {2, 1, 0}) {
    const std::vector<CUnitArray*> lists = SideLists(s);
    for (size_t p = 0; p < lists.size(); ++p) {
      const int index = lists[p]->HitTest(x, y, true);
      const CUnit* unit = lists[p]->GetUnit(index);
      if (!unit || !unit->m_destroyed) continue;
      // The position in SideLists is the plan number; for a friendly wreck it is 0.
      if (plan) *plan = static_cast<int>(p);
      if (side) *side = s;
      return index;
    }
  }
  return qor::kNotSet;
}

// The result never mixes sides: own units at the point win, then neutral contacts, then enemy
// ones. The caller owns the list, which may be empty but is never null.
std::unique_ptr<CTaskOrgArray> CQorUnits::FindUnitsAtPoint(int x, int y) {
  if (const CUnitArray* friendly = GetFriendlyUnits()) {
    std::unique_ptr<CTaskOrgArray> own = friendly->BuildTaskOrgAt(x, y, 0, kFriendlyPlan);
    if (own && !own->IsEmpty()) return own;
  }
  for (int s : {2, 1}) {
    if (!HasUnitsLoaded(s)) continue;
    auto list = std::make_unique<CTaskOrgArray>();
    AddContactsAt(x, y, s, list.get());
    if (!list->IsEmpty()) return list;
  }
  return std::make_unique<CTaskOrgArray>();
}

// Walks the contacts rather than the units, so an unseen unit cannot get in; unidentified contacts
// are passed over too. The list takes the side even when nothing is added.
void CQorUnits::AddContactsAt(int x, int y, int side, CTaskOrgArray* list) {
  const CUnitRefArray* seen = GetSideContacts(side);
  if (!list || !seen) return;
  list->m_side = side;
  for (const auto& contact : *seen) {
    if (!contact || contact->m_unidentified) continue;
    const CUnit* unit = GetUnit(contact->m_unitIndex, contact->m_arrayIndex, side);
    if (!unit || unit->IsUnavailable(0) || !unit->HitTest(x, y)) continue;
    list->AddUnique(std::make_unique<CTaskOrg>(contact->m_unitIndex, contact->m_arrayIndex));
  }
}

std::unique_ptr<CTaskOrgArray> CQorUnits::FindUnitsInRect(float x1, float y1, float x2, float y2, bool units,
                                                          bool platoons, bool companies) {
  auto list = std::make_unique<CTaskOrgArray>();
  const CUnitArray* friendly = GetFriendlyUnits();
  if (!friendly) return list;
  list->m_side = 0;
  if (units) {
    // Two opposite corners in any order will do, and the edges count as inside: corners (5, 9) and
    // (2, 4) take units with x from 2 to 5 and y from 4 to 9.
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    const float low = std::min(y1, y2), high = std::max(y1, y2);
    CTaskOrgArray inside;
    for (int i = 0; i < friendly->GetSize(); ++i) {
      const CUnit* unit = friendly->GetUnit(i);
      if (!unit || unit->IsUnavailable(0)) continue;
      if (unit->m_x >= left && unit->m_x <= right && unit->m_y >= low && unit->m_y <= high) {
        inside.AddUnique(std::make_unique<CTaskOrg>(i, kFriendlyPlan));
      }
    }
    list->Merge(inside);
  }
  if ((platoons || companies) && PresentHierarchy(0)) {
    list->Merge(*PresentHierarchy(0)->CollectInRect(x1, y1, x2, y2, platoons, companies, this));
  }
  return list;
}

// --- data tips ------------------------------------------------------------------------------

COLORREF CQorUnits::DefaultSideColour(int side) {
  // The swap exchanges the light blue and light red of sides 0 and 1 and turns the neutral light
  // green into light yellow.
  const bool swapped = qor::HasApp() && qor::App().State().paletteSwap;
  switch (side) {
    case 0: return swapped ? RGB(255, 128, 128) : RGB(128, 128, 255);
    case 1: return swapped ? RGB(128, 128, 255) : RGB(255, 128, 128);
    case 2: return swapped ? RGB(255, 255, 128) : RGB(128, 255, 128);
    default: return kTipBackground;
  }
}

// A rule colour wins over the default and its palette swap. Zero means no rule colour, so pure
// black, RGB(0, 0, 0), cannot be set as one.
COLORREF CQorUnits::SideColour(int side) const {
  if (side >= 0 && side <= 2 && m_ruleColour[side] != 0) return m_ruleColour[side];
  return DefaultSideColour(side);
}

std::string CQorUnits::GetUnitTipText(int x, int y, CQorDatabase* db, bool includeFriendly, bool platoons,
                                      bool companies, COLORREF* colour) {
  // Set first, so that every early return leaves a usable colour.
  if (colour) *colour = kTipBackground;
  if (platoons || companies) {
    int side = -1;
    if (CHierarchyPlatoon* node = FindPlatoonAtPoint(x, y, &side, platoons, companies, false, false)) {
      if (colour) *colour = SideColour(side);
      return node->m_name;
    }
  }
  int plan = 0;
  int side = -1;
  const int index = FindUnitAtPoint(x, y, &plan, &side, includeFriendly, true);
  // After a miss side is still -1 and index is kNotSet; the empty text then depends on GetUnit
  // finding no unit for them.
  const CUnit* unit = GetUnit(index, plan, side);
  if (!unit || !db) return std::string();
  int unidentified = 0;
  if (side == 0) {
    if (!includeFriendly) return std::string();
  } else {
    // FindUnitAtPoint was told to accept unidentified contacts but does not hand the flag back, so
    // it is looked up again.
    GetSideContacts(side)->FindFlag(index, plan, side, &unidentified);
  }
  const CVehicle* vehicle = db->GetVehicle(unit->m_vehicleIndex);
  if (!vehicle) return std::string();
  if (side == 0) {
    if (colour) *colour = SideColour(0);
    return unit->m_name + ", " + vehicle->m_name;
  }
  // Returns before the side colour is set: the neutral background keeps the tip from giving away
  // whose unit it is.
  if (unidentified) return vehicle->GetUnidentifiedName();
  if (colour) *colour = SideColour(side);
  return vehicle->m_name;
}

std::string CQorUnits::GetDestroyedUnitText(int x, int y, CQorDatabase* db, COLORREF* colour) {
  if (colour) *colour = kTipBackground;
  int plan = 0;
  int side = -1;
  const int index = FindDestroyedUnitAt(x, y, &plan, &side);
  const CUnit* unit = GetUnit(index, plan, side);
  const CVehicle* vehicle = unit && db ? db->GetVehicle(unit->m_vehicleIndex) : nullptr;
  if (!vehicle) return std::string();
  // Wrecks take the default colour, not a rule colour from m_ruleColour.
  if (colour) *colour = DefaultSideColour(side);
  return "Destroyed " + vehicle->m_name;
}

// --- counts ---------------------------------------------------------------------------------

int CQorUnits::CountUnitsInRegion(int side, const qor::UnitRegion& region) const {
  int count = 0;
  for (const CUnitArray* list : SideLists(side)) {
    for (const auto& unit : *list) {
      if (!unit || unit->IsUnavailable(0)) continue;
      // Positions are rounded to whole units before the test, so a unit at x 10.4 counts as being
      // at 10 and one at 10.6 as being at 11.
      if (region.Contains(qor::Round(unit->m_x), qor::Round(unit->m_y))) ++count;
    }
  }
  return count;
}

// A plain box means an ellipse in this overload; CountUnitsInRect is the one that counts in the
// rectangle.
int CQorUnits::CountUnitsInRegion(int side, const CRect& box) {
  return CountUnitsInRegion(side, qor::UnitRegion{box, true});
}

int CQorUnits::CountUnitsInRect(int side, const CRect& box) {
  return CountUnitsInRegion(side, qor::UnitRegion{box, false});
}

int CQorUnits::CountLiveUnits(int side) {
  int count = 0;
  for (const CUnitArray* list : SideLists(side)) {
    for (const auto& unit : *list) {
      // Tests two flags directly instead of IsUnavailable: wrecks and units locked invisible are
      // left out.
      if (unit && !unit->m_destroyed && !unit->m_lockedInvisible) ++count;
    }
  }
  return count;
}

int CQorUnits::CountForces(int side, CQorDatabase* db, int* total, int* second,
                           std::vector<int>* table) const {
  // Without a vehicle list the outputs are not touched. The later refusals also return 0, but with
  // the totals already cleared and the table unchanged.
  const CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  if (!vehicles) return 0;
  if (total) *total = 0;
  if (second) *second = 0;
  if (side < 0 || side > 2) return 0;
  if (!HasUnitsLoaded(side)) return 0;
  // One counter per entry of the vehicle list. Counters and totals are cleared once, before the
  // loop, because the lists of all plans share them.
  std::vector<int> counts(static_cast<size_t>(vehicles->GetSize()), 0);
  for (const CUnitArray* list : SideLists(side)) {
    list->CountLiveUnits(total, second, counts.data(), static_cast<int>(counts.size()));
  }
  if (table) *table = std::move(counts);
  return 1;
}
