// Hierarchy look-ups by name and by unit, unit events passed to the side's
// hierarchy, and the statistics asked of a selection or a platoon.

#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/formation_template.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// Returned by GetSlowestSpeed when no unit counts, so callers must not take it for a real speed.
constexpr float kNoUnitSpeed = 10000.0f;
// Added to the availability test when a strict speed is asked.
constexpr int kNoInputLock = 0x100000;

}  // namespace

// The common gate to a side's hierarchy: null unless HasHierarchy accepts the side, so callers
// need only test the pointer.
CHierarchyArray* CQorUnits::PresentHierarchy(int side) const {
  return HasHierarchy(side) ? m_hierarchies[side].get() : nullptr;
}

// --- look-ups ------------------------------------------------------------------------

CHierarchyPlatoon* CQorUnits::FindPlatoonByName(const std::string& name) {
  // Sides are searched from 0 to 2, so when two sides use the same name the lower side's node is
  // returned.
  for (int side = 0; side < 3; ++side) {
    if (const CHierarchyArray* hierarchy = PresentHierarchy(side)) {
      if (CHierarchyPlatoon* node = hierarchy->FindUnitNamed(name)) return node;
    }
  }
  return nullptr;
}

// For callers that do not need the level; the value found is dropped.
CHierarchyElement* CQorUnits::FindHierarchyEntry(int unitIndex, int arrayIndex, int side) {
  int level = 0;
  return FindHierarchyEntry(unitIndex, arrayIndex, side, &level);
}

CHierarchyElement* CQorUnits::FindHierarchyEntry(int unitIndex, int arrayIndex, int side, int* level) const {
  const CHierarchyArray* hierarchy = PresentHierarchy(side);
  int found = 0;
  CHierarchyElement* element =
      hierarchy ? hierarchy->FindElementOfUnit(unitIndex, arrayIndex, side, &found) : nullptr;
  // The level is written only on a find, so a caller's own starting value survives a miss.
  if (element && level) *level = found;
  return element;
}

// Unlike PresentHierarchy this returns the stored pointer whatever the present flag says, and
// hands out the flag's address so that the caller can read or change it. A side outside 0 to 2
// sets both to null.
CHierarchyArray* CQorUnits::GetHierarchy(int side, int** flag) {
  if (side < 0 || side > 2) {
    if (flag) *flag = nullptr;
    return nullptr;
  }
  if (flag) *flag = &m_hierarchyPresent[side];
  return m_hierarchies[side].get();
}

// --- unit events and tree items -------------------------------------------------------------

void CQorUnits::RefreshUnitTreeItem(int unitIndex, int arrayIndex, int side) {
  CHierarchyArray* hierarchy = PresentHierarchy(side);
  int level = 0;
  CHierarchyElement* element = FindHierarchyEntry(unitIndex, arrayIndex, side, &level);
  if (hierarchy && element) hierarchy->UpdateElementItem(this, element, level, std::string());
}

void CQorUnits::UpdatePlatoonTreeItem(CHierarchyPlatoon* node) {
  if (!node) return;
  if (CHierarchyArray* hierarchy = PresentHierarchy(node->m_side))
    hierarchy->UpdatePlatoonItem(node, std::string());
}

void CQorUnits::MarkUnitDestroyed(int unitIndex, int arrayIndex, int side, CQorDatabase* db) {
  if (CHierarchyArray* hierarchy = PresentHierarchy(side))
    hierarchy->MarkDestroyed(unitIndex, arrayIndex, side, db, this);
}

int CQorUnits::OrderHierarchyNode(int eventBits, int unitIndex, int arrayIndex, int side, CQorGameMap* map,
                                  CQorDatabase* db, qor::MapObstacles* obstacles,
                                  qor::HolesComponent* holes) {
  // The holes are only handed on: a scenario without them hears its units
  // all the same.
  if (!map) return 0;
  CHierarchyArray* hierarchy = PresentHierarchy(side);
  // An event for a unit that no longer resolves is dropped before it reaches the hierarchy.
  if (!hierarchy || !GetUnit(unitIndex, arrayIndex, side)) return 0;
  qor::OrderServices services;
  services.units = this;
  services.obstacles = obstacles;
  services.holes = holes;
  services.db = db;
  services.map = map;
  return hierarchy->OnUnitEvent(eventBits, unitIndex, arrayIndex, side, services);
}

// --- formations --------------------------------------------------------------------------------

std::string CQorUnits::GetFormationName(const std::string& name) {
  // Templates are asked first, so one named like a built-in area formation takes precedence.
  // Without a template array even the two built-in names give an empty string.
  const CFormationTemplateArray* templates = GetFormationTemplates();
  if (!templates) return std::string();
  if (const CFormationPlatoonTemplate* t = templates->FindByName(name)) return t->m_markerPieceName;
  if (name == ".SBF/Defense.") return "Formation Support By Fire Red";
  if (name == ".Position Area.") return "Formation Position Area Red";
  return std::string();
}

// --- selection statistics -------------------------------------------------------------------

std::vector<CUnit*> CQorUnits::ListedUnits(const CTaskOrgArray* list) {
  // Turns a selection into unit pointers in list order. Empty entries, hierarchy entries and units
  // that do not resolve are left out, so the result may be shorter than the list and positions in
  // the two do not match. The units remain owned by their arrays.
  std::vector<CUnit*> units;
  if (!list) return units;
  for (const auto& entry : *list) {
    if (!entry || entry->IsHierarchyKind()) continue;
    if (CUnit* unit = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, list->m_side))
      units.push_back(unit);
  }
  return units;
}

// The selection can move together no faster than this. The strict form also leaves out units under
// the input lock, so that they do not hold the others back.
float CQorUnits::GetSlowestSpeed(CTaskOrgArray* list, CQorDatabase* db, bool strict) {
  float slowest = kNoUnitSpeed;
  if (!list || !db) return slowest;
  for (const CUnit* unit : ListedUnits(list)) {
    if (unit->IsUnavailable(strict ? kNoInputLock : 0)) continue;
    if (const CVehicle* vehicle = unit->GetVehicle(db)) slowest = std::min(slowest, vehicle->m_speed);
  }
  return slowest;
}

// Bit 1 adds the room left in carriers and bit 2 adds one for each free dismount. With both set
// the two are summed into one number, so a caller wanting to compare room with demand asks twice.
int CQorUnits::CountCarrierPlaces(int flags, CTaskOrgArray* list, CQorDatabase* db) {
  if (!list || !db) return 0;
  int places = 0;
  for (const CUnit* unit : ListedUnits(list)) {
    if (flags & 1) places += unit->GetCarryRoom(db, this);
    if ((flags & 2) && unit->IsFreeDismount(db)) ++places;
  }
  return places;
}

// Joins the mover class bits of the usable units: classes 1 and 4 give 5. Destroyed and locked
// invisible units add nothing.
int CQorUnits::GetMoverClasses(CTaskOrgArray* list, CQorDatabase* db) {
  if (!list || !db) return 0;
  int classes = 0;
  for (const CUnit* unit : ListedUnits(list)) {
    if (unit->m_destroyed || unit->m_lockedInvisible) continue;
    if (const CVehicle* vehicle = unit->GetVehicle(db)) classes |= vehicle->GetMoverClass();
  }
  return classes;
}

// --- contacts and units in an area ------------------------------------------------------------

void CQorUnits::GetContactCentreInArea(float x1, float y1, float x2, float y2, int mask,
                                       CHierarchyPlatoon* node, CQorDatabase* db, float* x, float* y) {
  if (!node || !x || !y) return;
  // The corners are rounded before the size test, so an area from 10.2 to 10.4 becomes empty. In
  // that case the outputs keep their old values; from the loop on, a fruitless search sets them to
  // 0.
  const CRect area{qor::Round(x1), qor::Round(y1), qor::Round(x2), qor::Round(y2)};
  if (area.left == area.right || area.top == area.bottom) return;
  if (area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0) return;
  int count = 0;
  float sumX = 0.0f;
  float sumY = 0.0f;
  // Each list's own centre, weighted by its number of contacts. Of the
  // friendly and neutral sides' lists only the unidentified contacts count.
  const int side = node->m_side;
  const bool unidentifiedOnly = side != 1;
  for (const CUnitRefArray* list : SideContactLists(side)) {
    float cx = 0.0f;
    float cy = 0.0f;
    int n = 0;
    // A list counts only with a usable centre (positive x, y and count).
    if (!list->GetCentroidInEllipse(area.left, area.top, area.right, area.bottom, db, this, mask,
                                    unidentifiedOnly, &cx, &cy, &n)) {
      continue;
    }
    // Multiplying each centre by its count makes the final division a true mean. Three contacts
    // centred on x = 100 and one on x = 200 give (300 + 200) / 4 = 125, not 150.
    count += n;
    sumX += cx * static_cast<float>(n);
    sumY += cy * static_cast<float>(n);
  }
  *x = 0.0f;
  *y = 0.0f;
  if (sumX > 0.0f && sumY > 0.0f && count > 0) {
    *x = sumX / static_cast<float>(count);
    *y = sumY / static_cast<float>(count);
  }
}

void CQorUnits::GetUnitsCentreInArea(const CRect& rect, int bosFilter, CHierarchyPlatoon* node,
                                     CQorDatabase* db, float* x, float* y) {
  if (!node || !x || !y) return;
  if (rect.left == rect.right || rect.top == rect.bottom) return;
  *x = 0.0f;
  *y = 0.0f;
  int count = 0;
  float sumX = 0.0f;
  float sumY = 0.0f;
  for (const CUnitRefArray* list : SideContactLists(node->m_side)) {
    float lx = 0.0f;
    float ly = 0.0f;
    int n = 0;
    // The sums come back with the count whether or not a mean was made.
    if (list->GetCentroidInEllipse(rect.left, rect.top, rect.right, rect.bottom, db, this, bosFilter, false,
                                   &lx, &ly, &n)) {
      // On success lx and ly are means, so they are turned back into sums here. Otherwise they are
      // sums already and must not be multiplied.
      lx *= static_cast<float>(n);
      ly *= static_cast<float>(n);
    }
    sumX += lx;
    sumY += ly;
    count += n;
  }
  // Dividing only for a positive count leaves the outputs at 0 when nothing was found.
  if (count > 0) {
    *x = sumX / static_cast<float>(count);
    *y = sumY / static_cast<float>(count);
  }
}

// The two lists a side keeps of the other sides' units. The pointers are borrowed from m_contacts,
// and an unknown side gives an empty vector, so loops over it do nothing.
std::vector<const CUnitRefArray*> CQorUnits::SideContactLists(int side) const {
  switch (side) {
    case 0: return {m_contacts[kEnemySeenByFriendly].get(), m_contacts[kNeutralSeenByFriendly].get()};
    case 1: return {m_contacts[kFriendlySeenByEnemy].get(), m_contacts[kNeutralSeenByEnemy].get()};
    case 2: return {m_contacts[kEnemySeenByNeutral].get(), m_contacts[kFriendlySeenByNeutral].get()};
    default: return {};
  }
}

// --- carriers -------------------------------------------------------------------------------------

bool CQorUnits::CanCarry(CUnit* carrier, CHierarchyPlatoon* load, CQorDatabase* db, int* dismountRoom,
                         int* classMask, float* weightLimit, int* countLimit, float* areaLimit) {
  // Tells whether the carrier can take the whole node on top of its present load. The outputs
  // double as running totals: on true they hold what would be left, and on a refusal partway
  // through they hold what was left at that point. All of them are required.
  if (!carrier || !load || !db || !dismountRoom || !classMask || !weightLimit || !countLimit || !areaLimit) {
    return false;
  }
  CTaskOrgArray list;
  // The node is spread into a temporary selection so that ListedUnits can resolve its units.
  load->AddToTaskOrg(&list, false, false, false);
  int seats = qor::kNotSet;
  int flags = 0;
  int weight = qor::kNotSet;
  float area = qor::kNotSetF;
  int count = qor::kNotSet;
  if (!carrier->GetCarrierLoadStatus(db, this, &seats, &flags, &weight, &area, &count)) return false;
  *dismountRoom = seats;
  *classMask = flags;
  *weightLimit = weight == qor::kNotSet ? qor::kNotSetF : static_cast<float>(weight);
  *countLimit = count;
  *areaLimit = area;

  std::vector<CUnit*> units = ListedUnits(&list);
  // Dismount teams take the free seats first.
  for (auto it = units.begin(); it != units.end() && *dismountRoom > 0;) {
    if ((*it)->GetCapabilityBits() & qor::vcap::kDismount) {
      // Erasing moves the later units down, so the iterator is taken from erase and not advanced
      // as well.
      --*dismountRoom;
      it = units.erase(it);
    } else {
      ++it;
    }
  }
  // The rest ride as vehicles, within what the carrier has left.
  const bool vehicleCarrier = (carrier->GetCapabilityBits() & qor::vcap::kVehicleCarrier) != 0;
  for (CUnit* unit : units) {
    // Reached only when someone is still without a place, so a load of dismounts that all found
    // seats is accepted by any carrier.
    if (!vehicleCarrier) return false;
    // A dismount team left without a seat is refused when the carrier's class mask has bit 0x80.
    if ((unit->GetCapabilityBits() & qor::vcap::kDismount) && (*classMask & 0x80)) return false;
    // An unset limit means that this measure is not checked. Otherwise each unit uses part of it:
    // from a limit of 60, units of 25 and 30 leave 5, and a third of 10 is refused.
    if (*weightLimit != qor::kNotSetF) {
      const float w = static_cast<float>(unit->GetWeight(this, db));
      if (w > *weightLimit) return false;
      *weightLimit -= w;
    }
    if (*areaLimit != qor::kNotSetF) {
      const float a = unit->GetArea(this, db);
      if (a > *areaLimit) return false;
      *areaLimit -= a;
    }
    if (*countLimit != qor::kNotSet) {
      // Tested before counting down, so a limit of 1 admits one unit and refuses the next.
      if (*countLimit <= 0) return false;
      --*countLimit;
    }
  }
  return true;
}

// --- platoons by name -----------------------------------------------------------------------------

void CQorUnits::GetPlatoonOrderState(const std::string& name, CQorDatabase* db, int* meanRange,
                                     int* meanThreat, int* meanProtection, float* weaponMeasure,
                                     int* bosFlags) {
  // Every figure starts as not set and the flags as 0, which is what a caller receives when no
  // platoon has the name.
  int range = qor::kNotSet;
  int threat = qor::kNotSet;
  int protection = qor::kNotSet;
  float measure = qor::kNotSetF;
  int bos = 0;
  if (CHierarchyPlatoon* platoon = FindPlatoonByName(name)) {
    int suppression = 0;
    platoon->GetForceStatistics(this, db, &range, &threat, &protection, &suppression, &bos);
    // The measure handed back is the suppression figure of the force statistics, converted to
    // float.
    measure = static_cast<float>(suppression);
  }
  if (meanRange) *meanRange = range;
  if (meanThreat) *meanThreat = threat;
  if (meanProtection) *meanProtection = protection;
  if (weaponMeasure) *weaponMeasure = measure;
  if (bosFlags) *bosFlags = bos;
}

void CQorUnits::GetPlatoonPosition(const std::string& name, CQorDatabase* db, int* meanIFRange,
                                   float* tubes) {
  int mean = qor::kNotSet;
  float sum = qor::kNotSetF;
  // Without a platoon of this name both outputs stay at the not set values.
  if (const CHierarchyPlatoon* platoon = FindPlatoonByName(name))
    platoon->GetMeanUnitValue(this, db, &mean, &sum);
  if (meanIFRange) *meanIFRange = mean;
  if (tubes) *tubes = sum;
}

// --- nodes at a point, the tree window's selection ----------------------------------------

CHierarchyPlatoon* CQorUnits::FindPlatoonAtPoint(int x, int y, int* side, bool platoons, bool companies,
                                                 bool inputFilter, bool setupFilter) {
  // The side is both a filter and a result. A null pointer or a negative value searches all three
  // sides, lowest first, and the side is overwritten only when a node is hit.
  const int wanted = side ? *side : -1;
  for (int s = 0; s < 3; ++s) {
    if (wanted >= 0 && wanted != s) continue;
    CHierarchyArray* hierarchy = PresentHierarchy(s);
    if (!hierarchy) continue;
    // The filters apply to the player's own force only.
    const bool own = s == 0;
    if (CHierarchyPlatoon* node =
            hierarchy->HitTest(x, y, platoons, companies, s, this, own && inputFilter, own && setupFilter)) {
      if (side) *side = s;
      return node;
    }
  }
  return nullptr;
}

std::vector<CHierarchyPlatoon*> CQorUnits::FindHierarchiesAtPoint(int x, int y, bool platoons,
                                                                  bool companies) {
  for (int s = 0; s < 3; ++s) {
    CHierarchyArray* hierarchy = PresentHierarchy(s);
    if (!hierarchy) continue;
    std::vector<CHierarchyPlatoon*> nodes = hierarchy->CollectHitNodes(x, y, platoons, companies, this);
    // Nodes of different sides are never mixed: the first side with a hit supplies the whole
    // result.
    if (!nodes.empty()) return nodes;
  }
  return {};
}

std::string CQorUnits::GetSelectedName(CHierarchyArray** hierarchy) {
  // The selection exists only while the tree window is shown, and belongs to the side it shows.
  // The hierarchy output is set to null when there is none, so it need not be initialised.
  CHierarchyArray* tree = m_treeShown ? PresentHierarchy(m_treeSide) : nullptr;
  if (hierarchy) *hierarchy = tree;
  return tree ? tree->GetSelectedName(true) : std::string();
}

CUnit* CQorUnits::GetSelectedUnit(int* unitIndex, int* arrayIndex) {
  const CHierarchyArray* tree = m_treeShown ? PresentHierarchy(m_treeSide) : nullptr;
  if (!tree) return nullptr;
  const CHierarchyElement* element = tree->GetSelectedElement(nullptr, nullptr);
  if (!element) return nullptr;
  CUnit* unit = GetUnit(element->m_unitIndex, element->m_unitArrayIndex, m_treeSide);
  // The indices are written only when the unit resolves; an element without a unit leaves them
  // untouched.
  if (unit) {
    if (unitIndex) *unitIndex = element->m_unitIndex;
    if (arrayIndex) *arrayIndex = element->m_unitArrayIndex;
  }
  return unit;
}

CHierarchyElement* CQorUnits::GetSelectedElement() {
  const CHierarchyArray* tree = m_treeShown ? PresentHierarchy(m_treeSide) : nullptr;
  return tree ? tree->GetSelectedElement(nullptr, nullptr) : nullptr;
}

// Looks up the element's unit numbers in each hierarchy and compares addresses. The same numbers
// can occur on several sides, so a match of numbers alone would not tell the side. A copy of an
// element is not found and gives -99.
int CQorUnits::FindElementSide(const CHierarchyElement* element) const {
  if (!element) return -99;
  for (int side = 0; side < 3; ++side) {
    const CHierarchyArray* hierarchy = PresentHierarchy(side);
    int level = 0;
    if (hierarchy && hierarchy->FindElementOfUnit(element->m_unitIndex, element->m_unitArrayIndex, side,
                                                  &level) == element)
      return side;
  }
  return -99;
}

// --- the pass and renumbering ------------------------------------------------------------------

int CQorUnits::PostStepHierarchies(CQorDatabase* db, CQorGameMap* map, qor::MapObstacles* obstacles,
                                   qor::HolesComponent* holes) {
  qor::OrderServices services;
  services.units = this;
  services.obstacles = obstacles;
  services.holes = holes;
  services.db = db;
  services.map = map;
  // Side 0 has to come first, because the session test leaves the loop at the next side.
  for (int side : {0, 1, 2}) {
    // In a multiplayer game the other players step their own forces.
    if (side != 0 && qor::HasApp() && qor::App().State().multiplayerSession) return 1;
    CHierarchyArray* hierarchy = PresentHierarchy(side);
    // A result of 0 ends the pass at once and is passed on, so later sides are not stepped.
    if (hierarchy && hierarchy->PostTick(services) == 0) return 0;
  }
  return 1;
}

void CQorUnits::RenumberObstacleRefs(int obstacleSide, int removedIndex) {
  // obstacleSide tells whose obstacle was removed, not whose units to visit, so every plan of all
  // three sides is passed the change.
  for (int side : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(side)) list->RenumberObstacleRefsAll(obstacleSide, removedIndex);
  }
}

// --- platoons by name, carriers --------------------------------------------------------------

int CQorUnits::IsUnitOrPlatoonGrounded(const std::string& name, int unitIndex, int arrayIndex, int side) {
  constexpr int kAirOrFoot = qor::vcap::kFixedWing | qor::vcap::kRotaryWing | qor::vcap::kDismount;
  // A unit that resolves settles the answer and the name is not looked at. The platoon is asked
  // only without one, and when neither is found the answer is 1.
  if (const CUnit* unit = GetUnit(unitIndex, arrayIndex, side))
    return (unit->GetCapabilityBits() & kAirOrFoot) ? 0 : 1;
  if (const CHierarchyPlatoon* platoon = FindPlatoonByName(name)) {
    constexpr int kAirOrFootForce = qor::bos::kDismount | qor::bos::kFixedWing | qor::bos::kRotaryWing;
    // One air or dismount bit in the force flags is enough for 0, even when the platoon has ground
    // vehicles too.
    return (platoon->m_bosFlags & kAirOrFootForce) ? 0 : 1;
  }
  return 1;
}

// Walks from one unit to the next, releasing the carrier links of each. The next address comes out
// of the release itself, so it must be taken from that call and not read from the unit afterwards.
void CQorUnits::LinkCarrierChain(CQorDatabase* db, int unitIndex, int arrayIndex, int side) {
  if (!db) return;
  CUnit* unit = GetUnit(unitIndex, arrayIndex, side);
  // A chain names each unit at most once; the guard stops a chain that
  // damaged links would close into a ring.
  std::vector<const CUnit*> seen;
  // If A leads to B and B back to A, both are released once and the second visit to A ends the
  // walk.
  while (unit && std::find(seen.begin(), seen.end(), unit) == seen.end()) {
    seen.push_back(unit);
    // Reset on each pass, so that a unit that names no successor cannot pass on the previous
    // one's.
    int next = qor::kNotSet;
    int nextArray = qor::kNotSet;
    int nextSide = qor::kNotSet;
    unit->ReleaseCarrierLinks(this, db, &next, &nextArray, &nextSide);
    if (next < 0 || nextSide < 0) return;
    unit = GetUnit(next, nextArray, nextSide);
  }
}
