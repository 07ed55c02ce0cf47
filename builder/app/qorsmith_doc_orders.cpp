// The document's services for orders set on the map: one unit's orders and
// locks, a selection's orders, planned fire missions added and removed, and
// a pasted path on one unit.
#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace {

// The one order bit after which ToggleUnitOrder also updates the unit's group.
constexpr int kStopBit = 0x1;
// A unit locked against the player's input keeps its path.
constexpr int kNoPlayerInputLock = 0x100000;

// The present components as the orders take them.
qor::OrderServices ServicesOf(CQorsmithDoc& doc) {
  // Gathered afresh for each call, since components can be made, dropped or replaced between calls
  // and a kept set would go stale. Callers check units, database and map first, but obstacles and
  // holes may be null here.
  qor::OrderServices services;
  services.units = doc.GetUnits();
  services.obstacles = doc.GetObstacles();
  services.holes = doc.GetHoles();
  services.db = doc.GetDatabase();
  services.map = doc.GetGameMap();
  return services;
}

}  // namespace

// Applies one order bit to a single unit and returns false, with the document unmarked, when the
// unit is not found or does not take the command.
bool CQorsmithDoc::ToggleUnitOrder(int unitIndex, int arrayIndex, int side, int bit) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return false;
  CUnit* u = m_units->GetUnit(unitIndex, arrayIndex, side);
  if (!u) return false;
  if (!u->ApplyCommand(bit, m_database.get(), m_gameMap.get(), m_units.get(), unitIndex, arrayIndex, false,
                       false))
    return false;
  // The group is updated only for the stop bit, and only once the unit itself has accepted it.
  if (bit == kStopBit) m_units->UpdateUnitGroup(unitIndex, arrayIndex, side, ServicesOf(*this), true);
  Rebind();
  SetModifiedFlag(true);
  return true;
}

// Gives an order either to the selection's units or to its platoons, never both: toUnits picks
// which kind of entry counts, and the other kind is skipped. Returns true when at least one of
// them took the order, even if others refused. The values a and b are used only for platoons.
bool CQorsmithDoc::SetSelectionOrders(CTaskOrgArray* selection, int value, bool toUnits, int a, int b) {
  if (!GetUnits() || !GetGameMap() || !GetDatabase() || !selection) return false;
  bool any = false;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    if (!entry) continue;
    if (toUnits) {
      if (entry->IsHierarchyKind()) continue;
      CUnit* u = m_units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side);
      if (u && u->ApplyCommand(value, m_database.get(), m_gameMap.get(), m_units.get(), entry->m_unitIndex,
                               entry->m_unitArrayIndex, false, false))
        any = true;
      continue;
    }
    if (!entry->IsHierarchyKind()) continue;
    // The cast relies on the hierarchy test just above, so that test has to stay ahead of it.
    const auto* named = static_cast<const CHierarchyTaskOrg*>(entry);
    // Platoons are looked up by name, not by index, and a name that finds no platoon is passed
    // over.
    CHierarchyPlatoon* node = m_units->FindPlatoonByName(named->m_name);
    if (node && m_units->ApplyOrderToPlatoon(value, nullptr, node, ServicesOf(*this), false, false, -99.0f,
                                             -99.0f, -99.0f, a, b))
      any = true;
  }
  return any;
}

// Queues a fire mission at one point for each selected unit able to fire it. Platoon entries are
// skipped, not expanded into their units.
bool CQorsmithDoc::PlanSelectionFireMission(CTaskOrgArray* selection, float x, float y) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !selection) return false;
  bool planned = false;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    if (!entry || entry->IsHierarchyKind()) continue;
    CUnit* u = m_units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side);
    // Queued only: the author plans the mission, the run fires it.
    if (u && u->CanFireMission(m_database.get()) && u->QueueFireMissionAt(x, y, m_database.get()) == 1)
      planned = true;
  }
  // The side's log is refreshed once after the loop, since all entries share the selection's side.
  // If nothing was queued, neither the log nor the modified flag is touched.
  if (planned) {
    m_units->RefreshFireMissionLog(selection->m_side, m_gameMap.get(), GetFireMissions());
    SetModifiedFlag(true);
  }
  return planned;
}

bool CQorsmithDoc::DeleteUnitFireMissionAt(int unitIndex, int arrayIndex, int side, float x, float y) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return false;
  CUnit* u = m_units->GetUnit(unitIndex, arrayIndex, side);
  if (!u || !u->CancelFireMissionAt(x, y, m_gameMap.get(), m_database.get(), unitIndex, arrayIndex))
    return false;
  // The log is rebuilt from the units' missions, so it must follow the cancellation or it would
  // still list the cancelled one.
  m_units->RefreshFireMissionLog(side, m_gameMap.get(), GetFireMissions());
  return true;
}

// Runs DeleteUnitFireMissionAt for each unit entry. Units with no mission at the point simply do
// not count towards the result.
bool CQorsmithDoc::DeleteSelectionFireMissionsAt(CTaskOrgArray* selection, float x, float y) {
  if (!selection) return false;
  bool any = false;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    if (entry && !entry->IsHierarchyKind() &&
        DeleteUnitFireMissionAt(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side, x, y))
      any = true;
  }
  // Set once for the whole selection, and only if some mission really went.
  if (any) SetModifiedFlag(true);
  return any;
}

// Appends a copied path to one unit and returns what AppendPathPoint reports as taken. Returns 0
// when the path is missing or empty, the unit is not found, or it is locked against player input.
int CQorsmithDoc::PasteFireControls(const CNodeArray* path, int unitIndex, int arrayIndex, int side,
                                    bool inLine) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !path || path->IsEmpty()) return 0;
  CUnit* u = m_units->GetUnit(unitIndex, arrayIndex, side);
  if (!u || u->IsLocked(kNoPlayerInputLock)) return 0;
  const int taken =
      u->AppendPathPoint(unitIndex, arrayIndex, path, m_database.get(), m_gameMap.get(), inLine);
  // Nothing taken means nothing changed, so the group update, Rebind and modified flag are
  // skipped.
  if (!taken) return 0;
  m_units->UpdateUnitGroup(unitIndex, arrayIndex, side, ServicesOf(*this), false);
  Rebind();
  SetModifiedFlag(true);
  return taken;
}
