// The units component's drawing entry points: units and contacts on the map,
// their fire lines, wrecks, function and selection markers, the hierarchy
// symbols and paths, and the overview map's dots.

#include <map>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/dc.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_symbols.h"

namespace {

// The overview brushes by position.
enum OverviewBrush { kRed = 0, kBlue, kOrange, kGreen, kYellow, kPurple };

}  // namespace

// Enemy and neutral units are drawn from the friendly side's contacts, not from their own unit
// lists, so units that have not been seen stay off the map. The friendly units follow, and the
// fire lines come last, when the clock runs outside the deployment phase.
void CQorUnits::DrawUnits(CQorGameMap* map, CQorDatabase* db, int toggleBit, int flags, bool drawFriendly) {
  if (HasUnitsLoaded(1)) DrawContacts(m_contacts[kEnemySeenByFriendly].get(), map, db, 1, toggleBit);
  if (HasUnitsLoaded(2)) DrawContacts(m_contacts[kNeutralSeenByFriendly].get(), map, db, 2, toggleBit);
  if (drawFriendly) {
    if (CUnitArray* friendly = GetFriendlyUnits())
      friendly->DrawUnits(map, db, kFriendlyPlan, 0, PresentHierarchy(0), toggleBit, flags);
  }
  if (qor::HasApp() && !qor::App().IsDeploymentPhase() && qor::App().IsClockRunning()) DrawFireLines(map);
}

// Looks up the unit behind each contact and draws it with the symbol of its hierarchy element.
// Contacts whose unit cannot be found are skipped, and the result is 1 in all cases, a null list
// included.
int CQorUnits::DrawContacts(const CUnitRefArray* contacts, CQorGameMap* map, CQorDatabase* db, int side,
                            int toggleBit) {
  if (!contacts) return 1;
  const CHierarchyArray* hierarchy = PresentHierarchy(side);
  // The hierarchy element of every unit of a list, found once a frame per
  // list rather than by a search of the hierarchy per contact.
  std::map<int, std::vector<const CHierarchyElement*>> elementsByList;
  // The lambda returns a reference, so the empty name must outlive the call; a local string would
  // leave it dangling.
  static const std::string kNone;
  auto symbolOf = [&](int unitIndex, int arrayIndex) -> const std::string& {
    if (!hierarchy) return kNone;
    auto found = elementsByList.find(arrayIndex);
    // The first contact of a list fills the table for that whole list. Twenty contacts from plan 1
    // thus cost one ElementsOfUnits call and twenty lookups by index.
    if (found == elementsByList.end()) {
      // A list that is not there counts as size 0; an index beyond the resulting table is then
      // searched for directly.
      const CUnitArray* list = side == 0 ? GetFriendlyUnits() : GetPlan(side, arrayIndex);
      found = elementsByList
                  .emplace(arrayIndex,
                           qor::ElementsOfUnits(hierarchy, list ? list->GetSize() : 0, arrayIndex, side))
                  .first;
    }
    const std::vector<const CHierarchyElement*>& elements = found->second;
    const CHierarchyElement* element = nullptr;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. Indexes outside the table fall back to the search.
    if (unitIndex >= 0 && static_cast<size_t>(unitIndex) < elements.size()) {
      element = elements[static_cast<size_t>(unitIndex)];
    } else {
      int level = 0;
      element = hierarchy->FindElementOfUnit(unitIndex, arrayIndex, side, &level);
    }
    return element ? element->m_natoPiece : kNone;
  };
  for (const auto& contact : *contacts) {
    if (!contact) continue;
    CUnit* unit = GetUnit(contact->m_unitIndex, contact->m_arrayIndex, side);
    if (!unit) continue;
    unit->Draw(db, map, toggleBit, 0, symbolOf(contact->m_unitIndex, contact->m_arrayIndex),
               contact->m_unidentified != 0);
  }
  return 1;
}

void CQorUnits::DrawFireLines(CQorGameMap* map) {
  // Friendly, then neutral, then enemy; the lists skip a map without
  // elevation.
  for (int side : {0, 2, 1}) {
    for (CUnitArray* list : SideLists(side)) list->DrawShotLinesAll(map, this);
  }
}

void CQorUnits::DrawDestroyedMarkers(int mode, float scale, CQorDatabase* db, CQorGameMap* map) {
  for (int side : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(side)) list->DrawDestroyedMarkers(mode, scale, db, map);
  }
}

// In the builder the call goes on to the markers of all sides. Elsewhere just the friendly force
// gets markers, and units take precedence: platoons and companies are looked at when units is
// false.
void CQorUnits::DrawFunctionMarkers(int testBits, int targetUnit, int targetArray, int targetSide,
                                    CQorDatabase* db, CQorGameMap* map, const std::string& ammoName, int side,
                                    bool units, bool platoons, bool companies) {
  if (qor::HasApp() && qor::App().IsBuilder()) {
    // The author sees every side.
    DrawFunctionMarkersOfSides(testBits, targetUnit, targetArray, targetSide, db, map, ammoName, side, units,
                               platoons, companies);
    return;
  }
  // Outside the builder, side 0 and -1 both lead to the friendly markers; a request for side 1 or
  // 2 draws nothing.
  if (side != 0 && side != -1) return;
  CUnitArray* friendly = GetFriendlyUnits();
  if (!friendly) return;
  if (units) {
    friendly->DrawFunctionMarkers(testBits, targetUnit, targetArray, targetSide, db, this, map, kFriendlyPlan,
                                  ammoName);
  } else if ((platoons || companies) && PresentHierarchy(0)) {
    // A missing database does not stop this branch; the hierarchy is then called with a null piece
    // list.
    PresentHierarchy(0)->DrawFunctionMarker(testBits, targetUnit, targetArray, targetSide, platoons,
                                            companies, map, db ? db->GetPieceList() : nullptr, this);
  }
}

void CQorUnits::DrawSelection(CQorDatabase* db, CQorGameMap* map, CTaskOrgArray* selection, bool units,
                              bool platoons, bool companies) {
  if (!selection) return;
  if (units) {
    if (selection->m_side == 0) {
      // The friendly list's entries match whatever plan index they carry.
      if (CUnitArray* friendly = GetFriendlyUnits()) friendly->DrawTaskOrgMarkers(db, map, selection, -1);
      return;
    }
    // Each plan receives the whole selection together with its own index, so that entries can be
    // matched to the plan they belong to.
    for (int plan = 0; plan < GetPlanCount(selection->m_side); ++plan)
      GetPlan(selection->m_side, plan)->DrawTaskOrgMarkers(db, map, selection, plan);
    return;
  }
  // Status 0 is passed because DrawNodeMarkers draws nothing for any other value.
  if (platoons || companies) DrawNodeMarkers(map, selection, 0, platoons, companies);
}

// A status other than 0 is handed straight back. Otherwise the result is the size of the
// selection, which also counts entries that were skipped, so it does not tell how many markers
// were drawn.
int CQorUnits::DrawNodeMarkers(CQorGameMap* map, CTaskOrgArray* selection, int status, bool platoons,
                               bool companies) {
  if (status != 0) return status;
  if (!selection || (!platoons && !companies)) return 0;
  const CHierarchyArray* hierarchy = PresentHierarchy(selection->m_side);
  for (const auto& entry : *selection) {
    // This test must come before the cast below, which is valid just for hierarchy entries.
    if (!entry || !entry->IsHierarchyKind() || !hierarchy) continue;
    const std::string& name = static_cast<const CHierarchyTaskOrg*>(entry.get())->m_name;
    // Nodes are found by name, so an entry whose name is no longer in the hierarchy draws nothing.
    if (CHierarchyPlatoon* node = hierarchy->FindUnitNamed(name))
      node->DrawMarkers(map, this, platoons, companies);
  }
  return selection->GetSize();
}

void CQorUnits::DrawHierarchies(bool graphicMode, bool platoons, bool companies, float scale, int stateBit,
                                int drawFlags, CQorDatabase* db, CQorGameMap* map) {
  CHierarchyArray* hierarchy = PresentHierarchy(0);
  if (!GetFriendlyUnits() || !hierarchy) return;
  // Only the player's own force is drawn as a hierarchy.
  hierarchy->DrawSymbol(graphicMode, platoons, companies, scale, stateBit, drawFlags, map,
                        db ? db->GetPieceList() : nullptr, this);
}

// The status is both the switch for the second kind of path and the fallback result. A status of 3
// reaches DrawPath as true and DrawPath's result is returned; with no hierarchy present the 3
// comes back unchanged.
int CQorUnits::DrawSelectionPaths(CQorGameMap* map, bool paths, int status, bool companyPaths) {
  CUnitArray* friendly = GetFriendlyUnits();
  if (paths && friendly) friendly->DrawPathsAll(map);
  if ((status || companyPaths) && PresentHierarchy(0))
    return PresentHierarchy(0)->DrawPath(map, this, status != 0, companyPaths);
  return status;
}

void CQorUnits::DrawLinesOfSight(CTaskOrgArray* selection, CQorDatabase* db, CQorGameMap* map,
                                 bool drawLimits, bool limitFan, bool drawWeaponRanges) {
  for (CUnit* unit : ListedUnits(selection))
    unit->DrawLineOfSight(db, map, drawLimits, limitFan, drawWeaponRanges);
}

// Draws a dot of one pixel for each available unit: the friendly ones from their list, the others
// from the contacts. With an empty brush slot the dot is left out.
void CQorUnits::DrawOverviewPoints(CDC* dc, int height, CBrush* const brushes[6]) {
  if (!dc || !brushes) return;
  const bool swapped = qor::HasApp() && qor::App().State().paletteSwap;
  // The brush of a side by its colour code; the side's own colour without one.
  auto sideBrush = [&](int side) -> CBrush* {
    // The listed codes fix the colour whatever the palette. Code -1 means the side's own colour,
    // also with swapped palettes.
    switch (m_ruleCode[side]) {
      case 0: return brushes[kBlue];
      case 1: return brushes[kRed];
      case 2: return brushes[kGreen];
      case 4: return brushes[kOrange];
      case 8: return brushes[kPurple];
      case 16: return brushes[kYellow];
      case -1: break;
      default:
        // Reached by unlisted codes alone. Code 3 on side 0 gives red with the swap and falls
        // through to blue without it.
        if (swapped) {
          static constexpr OverviewBrush kSwapped[3] = {kRed, kBlue, kOrange};
          return brushes[kSwapped[side]];
        }
        break;
    }
    static constexpr OverviewBrush kOwn[3] = {kBlue, kRed, kGreen};
    return brushes[kOwn[side]];
  };
  auto dot = [&](const CUnit& unit, CBrush* brush) {
    if (!brush) return;
    const int x = qor::Round(unit.m_x * 0.05f);
    // Map y grows upwards and the picture's rows grow downwards, so y is flipped. With height 400,
    // a unit at (2000, 1000) lands on column 100 and row 400 - 50 - 1 = 349.
    const int y = height - qor::Round(unit.m_y * 0.05f) - 1;
    dc->FillRect(CRect{x, y, x + 1, y + 1}, brush);
  };
  if (const CUnitArray* friendly = GetFriendlyUnits()) {
    CBrush* brush = sideBrush(0);
    for (const auto& unit : *friendly) {
      if (unit && !unit->IsUnavailable(0)) dot(*unit, brush);
    }
  }
  for (int side : {1, 2}) {
    const CUnitRefArray* seen = GetSideContacts(side);
    CBrush* brush = sideBrush(side);
    for (const auto& contact : *seen) {
      if (!contact) continue;
      const CUnit* unit = GetUnit(contact->m_unitIndex, contact->m_arrayIndex, side);
      // An unidentified contact is yellow instead of its side's colour, so the dot does not give
      // the side away.
      if (unit && !unit->IsUnavailable(0)) dot(*unit, contact->m_unidentified ? brushes[kYellow] : brush);
    }
  }
}

// Sides outside 0 to 2 are ignored, which keeps both arrays within bounds. The code chooses the
// brush in DrawOverviewPoints.
void CQorUnits::SetForceColourRule(int side, int code, COLORREF colour) {
  if (side < 0 || side > 2) return;
  m_ruleCode[side] = code;
  m_ruleColour[side] = colour;
}
