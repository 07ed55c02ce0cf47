// The document's operations for the map view: the view never reaches a
// component itself. Each operation checks what it needs, hands the work to a
// component and keeps the scenario consistent afterwards.

#include <utility>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/order_services.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace {

// The maximum range and field of fire standing orders of a platoon.
constexpr int kMaxRangeBit = 128;
constexpr int kFieldOfFireBit = 256;
// Locked against player input, to fire missions only, or invisible.
constexpr int kInputLocks = 0x700000;

}  // namespace

// --- shared steps ----------------------------------------------------------------------------

qor::OrderServices CQorDoc::Services() const {
  // The bundle is filled from the getters on each call, so any of its pointers may be null and
  // whoever uses it must allow for that. Fetch a new one for each operation instead of keeping it:
  // a stored copy would not follow a component that is replaced.
  qor::OrderServices services;
  services.units = GetUnits();
  services.obstacles = GetObstacles();
  services.holes = GetHoles();
  services.db = GetDatabase();
  services.map = GetGameMap();
  return services;
}

void CQorDoc::AfterChange(bool holePass) {
  // The hole pass matches units to holes again and needs all three components; if one is absent it
  // is skipped, but the document is still marked as modified. Callers run this after a change has
  // succeeded, and ask for the pass when holes, or the units that may occupy them, could be
  // affected.
  if (holePass && GetUnits() && GetHoles() && GetDatabase())
    m_holes->AssignUnitsToHoles(m_units.get(), m_database.get());
  SetModifiedFlag(true);
}

bool CQorDoc::ViewToMap(int vx, int vy, float* x, float* y) const {
  CQorGameMap* map = GetGameMap();
  // On false the outputs have not been written, so callers must test the result before they use
  // the coordinates.
  if (!map) return false;
  int px = 0;
  int py = 0;
  // The conversion takes two steps, from view to map bitmap pixel and from pixel to map units. The
  // second depends on the elevation data: without it, pixel 150, 80 becomes the map point 300,
  // 160.
  map->ViewToMapPixel(vx, vy, &px, &py);
  if (CElevationMap* elevation = map->GetElevationMap()) {
    elevation->PixelToMap(px, py, x, y);
  } else {
    // Without elevation data the map's units are twice its pixels.
    *x = static_cast<float>(px) * 2.0f;
    *y = static_cast<float>(py) * 2.0f;
  }
  return true;
}

void CQorDoc::MapToView(float x, float y, int* vx, int* vy) const {
  *vx = 0;
  *vy = 0;
  CQorGameMap* map = GetGameMap();
  if (!map) return;
  // Without elevation data the point is taken as map-bitmap pixels.
  if (!map->MapToView(x, y, vx, vy)) map->MapPixelToView(qor::TruncToInt(x), qor::TruncToInt(y), vx, vy);
}

// --- obstacles and holes ----------------------------------------------------------------------

int CQorDoc::DragObstacle(CTaskOrgArray* selection, float x1, float y1, float x2, float y2) {
  // The deployment phase is not asked about here, unlike in the find and place operations below.
  if (!GetObstacles() || !selection) return 0;
  const int moved = m_obstacles->MoveSelection(selection, x1, y1, x2, y2, GetGameMap());
  // A result of 0 leaves the document unmodified. Moving obstacles does not change where the holes
  // are, so no hole pass is asked for.
  if (moved) AfterChange(false);
  return moved;
}

int CQorDoc::DragHole(CTaskOrgArray* selection, float x1, float y1, float x2, float y2) {
  if (!GetHoles() || !selection) return 0;
  const int moved = m_holes->MoveSelection(selection, x1, y1, x2, y2, GetGameMap());
  // A hole that has moved may now suit different units, so the units are matched to the holes
  // again.
  if (moved) AfterChange(true);
  return moved;
}

int CQorDoc::FindObstacleAt(float x, float y, int* side) {
  // Outside the deployment phase nothing is found, which keeps obstacles from being picked during
  // play. The side output is then left as the caller had it, so look at the returned index first.
  if (!GetObstacles() || !qor::App().IsDeploymentPhase()) return qor::kNotSet;
  return m_obstacles->FindObstacleAt(x, y, side, GetGameMap(), 0);
}

int CQorDoc::FindHoleAt(float x, float y, int* side) {
  if (!GetHoles() || !qor::App().IsDeploymentPhase()) return qor::kNotSet;
  return m_holes->FindHoleAt(x, y, GetGameMap(), side);
}

int CQorDoc::PlaceObstacleAt(int index, int side, float x, float y) {
  // The phase is tested again and not left to the find operation, because the index may have been
  // obtained in another way or earlier.
  if (!GetObstacles() || !qor::App().IsDeploymentPhase()) return 0;
  const int moved = m_obstacles->MoveObstacle(index, side, x, y, GetGameMap());
  if (moved) AfterChange(false);
  return moved;
}

int CQorDoc::PlaceHoleAt(int index, int side, float x, float y) {
  if (!GetHoles() || !qor::App().IsDeploymentPhase()) return 0;
  const int moved = m_holes->MoveHole(index, side, x, y, GetGameMap());
  // As with dragging, the units are matched again once the hole stands at its new place, and not
  // if the move was refused.
  if (moved) AfterChange(true);
  return moved;
}

std::unique_ptr<CTaskOrgArray> CQorDoc::SelectObstaclesInRect(int vx1, int vy1, int vx2, int vy2) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Both corners must convert before the search runs. A failed test gives an empty array and not
  // null, so the caller can loop over the result without a special case. The corners are passed on
  // in the order given, unsorted.
  if (!GetObstacles() || !qor::App().IsDeploymentPhase() || !ViewToMap(vx1, vy1, &x1, &y1) ||
      !ViewToMap(vx2, vy2, &x2, &y2)) {
    return std::make_unique<CTaskOrgArray>();
  }
  return m_obstacles->SelectObstaclesInRect(x1, y1, x2, y2);
}

std::unique_ptr<CTaskOrgArray> CQorDoc::SelectHolesInRect(int vx1, int vy1, int vx2, int vy2) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!GetHoles() || !qor::App().IsDeploymentPhase() || !ViewToMap(vx1, vy1, &x1, &y1) ||
      !ViewToMap(vx2, vy2, &x2, &y2)) {
    return std::make_unique<CTaskOrgArray>();
  }
  return m_holes->SelectHolesInRect(x1, y1, x2, y2);
}

void CQorDoc::MarkObstacleSelection(CTaskOrgArray* selection) {
  // Marking and unmarking are the same rebuild of the selection's markers; the last argument, 1 or
  // 0, makes the difference.
  if (GetObstacles() && selection) m_obstacles->RebuildSelectionMarkers(selection, GetGameMap(), 1);
}

void CQorDoc::UnmarkObstacleSelection(CTaskOrgArray* selection) {
  if (GetObstacles() && selection) m_obstacles->RebuildSelectionMarkers(selection, GetGameMap(), 0);
}

void CQorDoc::MarkHoleSelection(CTaskOrgArray* selection) {
  // Holes follow the same scheme as obstacles: 1 builds the markers as selected, 0 as unselected.
  if (GetHoles() && selection) m_holes->RebuildSelectionMarkers(selection, GetGameMap(), 1);
}

void CQorDoc::UnmarkHoleSelection(CTaskOrgArray* selection) {
  if (GetHoles() && selection) m_holes->RebuildSelectionMarkers(selection, GetGameMap(), 0);
}

int CQorDoc::EditObstacleSelection(CTaskOrgArray* selection) {
  if (!GetObstacles() || !selection) return 0;
  const int changed = m_obstacles->EditSelection(selection, GetGameMap());
  // An edit that reports 0 has changed nothing worth saving, so the modified flag stays as it was.
  if (changed) AfterChange(false);
  return changed;
}

int CQorDoc::EditHoleSelection(CTaskOrgArray* selection) {
  if (!GetHoles() || !selection) return 0;
  const int changed = m_holes->EditSelection(selection);
  // An edit of several holes can alter which units fit them, hence the hole pass.
  if (changed) AfterChange(true);
  return changed;
}

int CQorDoc::EditObstacle(int index, int side) {
  if (!GetObstacles()) return 0;
  const int changed = m_obstacles->EditObstacle(index, side, GetGameMap());
  if (changed) AfterChange(false);
  return changed;
}

int CQorDoc::EditHole(int index, int side) {
  if (!GetHoles()) return 0;
  const int changed = m_holes->EditHole(index, side, GetGameMap());
  if (changed) AfterChange(false);
  return changed;
}

// --- units and nodes under the cursor ------------------------------------------------------------

std::unique_ptr<CTaskOrgArray> CQorDoc::FindUnitsInRect(int vx1, int vy1, int vx2, int vy2, bool units,
                                                        bool platoons, bool companies) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The rectangle is converted to map coordinates first, whereas the point searches below pass
  // view coordinates straight to the units. There is no test of the phase: units can be selected
  // in play as well.
  if (!GetUnits() || !ViewToMap(vx1, vy1, &x1, &y1) || !ViewToMap(vx2, vy2, &x2, &y2))
    return std::make_unique<CTaskOrgArray>();
  return m_units->FindUnitsInRect(x1, y1, x2, y2, units, platoons, companies);
}

std::unique_ptr<CTaskOrgArray> CQorDoc::FindUnitsAtPointList(int vx, int vy) {
  if (!GetUnits()) return std::make_unique<CTaskOrgArray>();
  return m_units->FindUnitsAtPoint(vx, vy);
}

int CQorDoc::FindUnitAtPoint(int vx, int vy, int* plan, int* side, bool includeFriendly,
                             bool includeUnidentified) {
  // The unset index is the sign for no hit. Plan and side are not written in this case, so they
  // mean nothing without a valid index.
  if (!GetUnits()) return qor::kNotSet;
  return m_units->FindUnitAtPoint(vx, vy, plan, side, includeFriendly, includeUnidentified);
}

CHierarchyPlatoon* CQorDoc::FindPlatoonAtPoint(int vx, int vy, int* side, bool platoons, bool companies,
                                               bool inputFilter, bool setupFilter) {
  if (!GetUnits()) return nullptr;
  return m_units->FindPlatoonAtPoint(vx, vy, side, platoons, companies, inputFilter, setupFilter);
}

std::vector<CHierarchyPlatoon*> CQorDoc::FindHierarchiesAtPoint(int vx, int vy, bool platoons,
                                                                bool companies) {
  // A map is required before the search, although it is not passed along. The returned pointers
  // refer to nodes of the hierarchies, so the caller must not delete them.
  if (!GetUnits() || !GetGameMap()) return {};
  return m_units->FindHierarchiesAtPoint(vx, vy, platoons, companies);
}

bool CQorDoc::IsAIOrderBeingPlaced() const { return GetUnits() && m_units->IsAIOrderBeingPlaced(); }

// --- task organisation keys ------------------------------------------------------------------------

int CQorDoc::StoreTaskOrgKey(int key, const CTaskOrgArray* selection) {
  // Keys run from 0 to 9, so -1 and 10 are both refused with 0, as is a null selection.
  if (key < 0 || key > 9 || !selection || !m_taskOrg) return 0;
  // A copy is stored, so the caller keeps its selection and can go on changing it. The key is
  // written to the copy before ownership passes to the task organisation array; after the move the
  // local pointer is empty.
  auto copy = std::make_unique<CTaskOrgArray>(*selection);
  copy->m_key = key;
  m_taskOrg->ReplaceOrAdd(std::move(copy));
  SetModifiedFlag(true);
  return 1;
}

// --- fire control -------------------------------------------------------------------------------------

int CQorDoc::SetUnitRangePoint(float x, float y, float range, int unit, int plan, int side) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  if (!u) return 0;
  u->SetSuppressArea(GetDatabase(), x, y, range);
  // The side's hierarchy is refreshed after the area is set, so that it takes in the unit's new
  // state. HasHierarchy guards the direct use of the pointer from GetHierarchy.
  if (m_units->HasHierarchy(side)) m_units->GetHierarchy(side)->RefreshUnits(m_units.get());
  AfterChange(false);
  return 1;
}

int CQorDoc::ClearUnitRangePoint(int unit, int plan, int side) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  // The mask covers three lock bits, and a locked unit is refused before anything is changed. A
  // missing unit and a locked one both give 0, so the caller cannot tell them apart.
  if (!u || u->IsLocked(kInputLocks)) return 0;
  u->ClearSuppressArea();
  AfterChange(false);
  return 1;
}

int CQorDoc::ClearUnitMarchSpeed(int unit, int plan, int side) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  // Clearing the march speed obeys the same locks as clearing the range point.
  if (!u || u->IsLocked(kInputLocks)) return 0;
  u->ClearMarchSpeed();
  AfterChange(false);
  return 1;
}

int CQorDoc::ClearUnitSectorOrRange(int unit, int plan, int side, bool range) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  if (!u || u->IsLocked(kInputLocks)) return 0;
  // The range flag chooses which of the two limits goes. The answer is reduced to 0 or 1, and the
  // document counts as modified only if something was really cleared.
  const int cleared = u->ClearSectorOrRange(range, GetDatabase(), unit, plan) ? 1 : 0;
  if (cleared) AfterChange(false);
  return cleared;
}

int CQorDoc::SetUnitFireLimitPoint(float x, float y, int unit, int plan, int side, bool range) {
  if (!GetUnits() || !GetDatabase()) return 0;
  CUnit* u = m_units->GetUnit(unit, plan, side);
  if (!u) return 0;
  // The point serves as a direction or a distance to set the limit by, with the range flag
  // choosing which limit is meant. A refusal by the unit gives 0 and leaves the document
  // unmodified.
  const int set = u->SetEngagementLimitToward(x, y, unit, plan, range, m_database.get()) ? 1 : 0;
  if (set) AfterChange(false);
  return set;
}

int CQorDoc::DeleteFireControl(int unit, int plan, int side) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  if (!u) return 0;
  // The limits are dropped by clearing their two set flags; the stored range and sector values are
  // not touched here.
  u->m_maxEngageRangeSet = 0;
  u->m_fieldOfFireSet = 0;
  AfterChange(false);
  return 1;
}

int CQorDoc::DeleteFireControlForSelection(CTaskOrgArray* selection) {
  if (!GetUnits() || !selection) return 0;
  const int side = selection->m_side;
  for (int i = 0; i < selection->GetSize(); ++i) {
    CTaskOrg* entry = selection->GetAt(i);
    if (!entry) continue;
    if (entry->IsHierarchyKind()) {
      auto* named = static_cast<CHierarchyTaskOrg*>(entry);
      // A platoon or company entry is found by name, and it is the kind test above that makes the
      // cast valid. Its limits are standing orders in the node's list, not flags, so they are
      // removed by order type. A name that is no longer found is passed over.
      if (CHierarchyPlatoon* node = m_units->FindPlatoonByName(named->m_name)) {
        node->m_orders->RemoveOrdersOfType(ToggleBitToOrderType(kMaxRangeBit));
        node->m_orders->RemoveOrdersOfType(ToggleBitToOrderType(kFieldOfFireBit));
      }
    } else if (CUnit* u = m_units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, side)) {
      // A single unit keeps its limits in itself, so here the two flags are cleared as in
      // DeleteFireControl.
      u->m_maxEngageRangeSet = 0;
      u->m_fieldOfFireSet = 0;
    }
  }
  // This runs once after the loop. The document is marked as modified and 1 is returned even if
  // the selection was empty or none of its entries was found.
  AfterChange(false);
  return 1;
}

int CQorDoc::PasteFireControl(int unit, int plan, int side, bool rangeSet, int range, bool sectorSet,
                              int sectorLeft, int sectorRight) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  if (!u) return 0;
  // Range and sector each come with their own set flag, so one call can paste both limits or just
  // one.
  u->SetEngagementLimits(rangeSet, range, sectorSet, sectorLeft, sectorRight);
  AfterChange(false);
  return 1;
}

int CQorDoc::PasteFireControlToSelection(CTaskOrgArray* selection, bool rangeSet, int range, bool sectorSet,
                                         int sectorLeft, int sectorRight) {
  if (!GetUnits() || !selection) return 0;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    if (!entry || entry->IsHierarchyKind()) continue;
    // Each paste marks the document as modified by itself, so nothing remains to be done after the
    // loop. The first unit not found ends it: with three entries and the second missing, the first
    // keeps its new limits, the third is not reached and the result is 0.
    if (!PasteFireControl(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side, rangeSet, range,
                          sectorSet, sectorLeft, sectorRight)) {
      return 0;
    }
  }
  return 1;
}

// --- paths and platoons by name -----------------------------------------------------------------------

CNodeArray* CQorDoc::FindNodePlatoon(const std::string& name) {
  if (!GetUnits()) return nullptr;
  CHierarchyPlatoon* node = m_units->FindPlatoonByName(name);
  if (!node) return nullptr;
  // The path's start is set from the units before the path is handed out, so that the caller does
  // not work with an outdated start. The path stays owned by its node; the returned pointer must
  // not be deleted.
  node->SetPathStart(m_units.get());
  return node->m_path.get();
}

CNodeArray* CQorDoc::GetUnitPath(int unit, int plan, int side) {
  return GetUnits() ? m_units->GetUnitPath(unit, plan, side) : nullptr;
}

CHierarchyPlatoon* CQorDoc::GetHierarchyPlatoonForNode() {
  if (!GetUnits()) return nullptr;
  // The selection is known by name, so the node is looked up anew on each call. An empty name
  // means that nothing is selected and gives null.
  const std::string name = m_units->GetSelectedName(nullptr);
  return name.empty() ? nullptr : m_units->FindPlatoonByName(name);
}

// --- mounting ---------------------------------------------------------------------------------------------

int CQorDoc::MountUnits(int cargoIndex, int cargoPlan, CTaskOrgArray* cargo, int carrierIndex,
                        int carrierPlan, int side, CTaskOrgArray* carriers, CHierarchyPlatoon* cargoPlatoon,
                        CHierarchyPlatoon* carrierPlatoon) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  const qor::OrderServices services = Services();
  qor::AppServices& app = qor::App();
  int result = 0;
  // An order is given only in play and only with both lists at hand. The other cases, deployment
  // or a single unit on either side, mount directly in the branch below.
  if (!app.IsDeploymentPhase() && cargo && carriers) {
    // In play the carriers go and collect their cargo: a mount order.
    CHierarchyArray cargoArray(cargo, m_units.get());
    CHierarchyArray carrierArray(carriers, m_units.get());
    CUOrdMount order;
    // The order gets its own copy of the cargo array, because the local one ends with this block.
    // The ownership flag on the next line belongs to that copy and must be set with it.
    order.m_dismountForce = std::make_unique<CHierarchyArray>(cargoArray, false);
    order.m_ownsDismountForce = 1;
    result = order.Apply(nullptr, &carrierArray, nullptr, services);
  } else {
    // A negative side is taken from the cargo list, or else from the carriers. With side -1, no
    // cargo list and carriers of side 1 it becomes 1; without either list it stays -1.
    if (side < 0) side = cargo ? cargo->m_side : (carriers ? carriers->m_side : side);
    result = m_units->MountUnits(cargoIndex, cargoPlan, cargo, carrierIndex, carrierPlan, side, carriers,
                                 carriers != nullptr, services);
    // The side's tree shows who rides now, refused or not.
    if (m_units->HasHierarchy(side)) m_units->GetHierarchy(side)->RefreshUnits(m_units.get());
    // A refused mount leaves here, after the tree refresh but before formations, hole pass and
    // modified flag.
    if (!result) return 0;
    if (app.IsDeploymentPhase()) {
      if (cargoPlatoon) cargoPlatoon->ReapplyFormation(services);
      // If cargo and carriers belong to the same platoon, its formation is applied once, not
      // twice.
      if (carrierPlatoon && carrierPlatoon != cargoPlatoon) carrierPlatoon->ReapplyFormation(services);
    }
  }
  // The test still matters for the mount order, whose result may be 0; a refused direct mount has
  // already returned.
  if (result) AfterChange(true);
  return result;
}

// --- mines, ammunition and fire missions ----------------------------------------------------------------

int CQorDoc::LayMinesAt(int unit, int plan, int side, CTaskOrgArray* selection, float x, float y) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  // Units, database and map are required, but obstacles and holes are passed on as they are.
  // Laying can affect both, so success is followed by a hole pass.
  if (!m_units->LayMinesAt(unit, plan, side, selection, x, y, m_database.get(), GetObstacles(), GetHoles()))
    return 0;
  AfterChange(true);
  return 1;
}

int CQorDoc::TransferAmmunition(int receiver, int receiverPlan, CTaskOrgArray* receivers, int supplier,
                                int supplierPlan, int side, CTaskOrgArray* suppliers) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  const int pairs = m_units->TransferAmmunition(receiver, receiverPlan, receivers, supplier, supplierPlan,
                                                side, suppliers, m_database.get());
  // The number of supplier and receiver pairs is returned as it is; with 0 pairs there was no
  // transfer and the document stays unmodified.
  if (pairs > 0) AfterChange(true);
  return pairs;
}

int CQorDoc::FindFireUnitAt(int vx, int vy, int* plan, int* side, bool includeFriendly) {
  if (!GetUnits()) return qor::kNotSet;
  return m_units->FindFireUnitAt(vx, vy, GetDatabase(), plan, side, includeFriendly);
}

int CQorDoc::OrderFireMission(int unit, int plan, int side, float x, float y) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !m_fireMissions) return 0;
  CUnit* u = m_units->GetUnit(unit, plan, side);
  // The order of the tests matters: queueing changes the unit, so it is reached only when the unit
  // exists and can fire. Any result of the queueing other than 1 counts as a refusal.
  if (!u || !u->CanFireMission(m_database.get()) || u->QueueFireMissionAt(x, y, m_database.get()) != 1)
    return 0;
  SetModifiedFlag(true);
  // The log is rebuilt after the mission has been queued, so that the new mission is included.
  m_units->RefreshFireMissionLog(side, m_gameMap.get(), m_fireMissions.get());
  return 1;
}

int CQorDoc::OrderFireMissionForSelection(CTaskOrgArray* selection, float x, float y) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !m_fireMissions || !selection) return 0;
  // For a selection the map and the log are passed to the units along with the orders, so there is
  // no separate refresh of the log here.
  const int ordered =
      m_units->OrderFireMission(selection, x, y, m_database.get(), m_gameMap.get(), m_fireMissions.get());
  if (ordered) SetModifiedFlag(true);
  return ordered;
}

bool CQorDoc::HasFireMissionLog() const { return GetUnits() && m_units->HasFireMissionLog(); }

// --- a unit's tool order undone, the tree flag and the command markers -----------------------------------

int CQorDoc::ApplyUnitToolOrder(int unit, int plan, int side, int bit) {
  if (!GetUnits() || !GetDatabase()) return 0;
  CUnit* u = m_units->GetUnit(unit, plan, side);
  if (!u || u->IsLocked(kInputLocks)) return 0;
  // Just these three bits are handled; any other value, including a combination of them, is
  // refused before the unit is touched.
  if (bit != 0x40000 && bit != 0x20000 && bit != 0x8000) return 0;
  if (bit == 0x20000) {
    const int carrierKinds = qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier;
    // For this bit the unit must be in the middle of mounting and be a carrier of personnel or of
    // vehicles; one of the two capabilities is enough.
    if (!u->IsMountTransition() || !(u->GetCapabilityBits() & carrierKinds)) return 0;
  }
  // The value -99 marks that no linked unit was reported. CancelCommand can overwrite the three,
  // and testing the unit index is enough to decide whether a carrier chain has to be linked again.
  int linkedUnit = -99, linkedPlan = -99, linkedSide = -99;
  u->CancelCommand(m_units.get(), m_database.get(), bit, &linkedUnit, &linkedPlan, &linkedSide);
  if (linkedUnit != -99) m_units->LinkCarrierChain(m_database.get(), linkedUnit, linkedPlan, linkedSide);
  // In the deployment phase the unit is also dismounted at once. This comes after the cancelling
  // and relinking, which work on the state before the dismount.
  if (bit == 0x20000 && qor::App().IsDeploymentPhase())
    m_units->DismountUnit(unit, plan, side, m_database.get(), GetGameMap(), false);
  SetModifiedFlag(true);
  return 1;
}

int CQorDoc::SelectionCanPerform(int testBits, int targetUnit, int targetPlan, int targetSide,
                                 CTaskOrgArray* selection) {
  // An empty set of bits is refused at once. Otherwise the units decide through
  // ApplySelectionOrders, and their answer is reduced to 0 or 1.
  if (testBits == 0 || !selection || !GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  return m_units->ApplySelectionOrders(testBits, targetUnit, targetPlan, targetSide, selection) ? 1 : 0;
}

bool CQorDoc::IsFriendlyHierarchyFlagSet() const {
  if (!GetUnits()) return false;
  // Side 0 is the friendly one. Its hierarchy and its tree may each be missing, which counts as
  // not shown; OnHierarchyTreeClosed clears the tree's flag when the window is closed.
  const CHierarchyArray* friendly = m_units->GetHierarchy(0);
  return friendly && friendly->GetTree() && friendly->GetTree()->IsShown();
}

void CQorDoc::DrawFunctionMarkers(int testBits, int targetUnit, int targetPlan, int targetSide,
                                  const std::string& ammoName, int side, bool units, bool platoons,
                                  bool companies) {
  // All three components are required, since the map and the database are passed by their member
  // pointers.
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return;
  m_units->DrawFunctionMarkers(testBits, targetUnit, targetPlan, targetSide, m_database.get(),
                               m_gameMap.get(), ammoName, side, units, platoons, companies);
}
