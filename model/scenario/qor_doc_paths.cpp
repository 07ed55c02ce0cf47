// The document's path pasting for the view's Edit menu, its services around
// the hierarchy tree window and the platoon menus, and fire missions added
// from the map.

#include <string>

#include "common/app_services.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/orders/order.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace {

// Appends paths to units and platoons, serves the hierarchy tree and its menus, and queues fire
// missions at a map point. The methods first check that the components they need are present, and
// otherwise do nothing or answer an empty result. Units are found by index, plan and side,
// platoons by name, and the object found does the work. A path that was taken ends in
// AfterChange(true), while fire missions for a selection only set the modified flag.
constexpr float kNone = -99.0f;

}  // namespace

// --- pasted paths ------------------------------------------------------------------------------

int CQorDoc::PasteSelection(const CNodeArray* path, CTaskOrgArray* selection, bool inLine, bool units,
                            bool platoons, bool companies) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !path || !selection) return 0;
  int unitsPasted = 0;
  const int result = m_units->AddPathPointToSelection(path, selection, Services(), inLine, units, platoons,
                                                      companies, &unitsPasted);
  // Units given the path moved on even when the component answers 0 for
  // units alone: the holes and the modified flag follow them too.
  if (result || unitsPasted > 0) AfterChange(true);
  return result;
}

// Appends the path to one unit and answers what AppendPathPoint took. The unit's group is updated
// only when something was taken, and before AfterChange runs.
int CQorDoc::SetUnitPathPoint(const CNodeArray* path, int unit, int plan, int side, bool inLine) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !path) return 0;
  CUnit* u = m_units->GetUnit(unit, plan, side);
  if (!u) return 0;
  const int taken = u->AppendPathPoint(unit, plan, path, m_database.get(), m_gameMap.get(), inLine);
  if (!taken) return 0;
  m_units->UpdateUnitGroup(unit, plan, side, Services(), false);
  AfterChange(true);
  return taken;
}

int CQorDoc::ApplyNodeOrderByName(const CNodeArray* path, const std::string& name, bool inLine) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !path || path->IsEmpty()) return 0;
  CHierarchyPlatoon* node = m_units->FindPlatoonByName(name);
  // An unknown name and a platoon locked against input both answer 0, before any path is copied.
  if (!node || node->IsInputLocked()) return 0;
  const int result = node->CopyPathToPosition(*path, Services(), inLine);
  if (result) AfterChange(true);
  return result;
}

// Reads the node's position and side; it removes no order and does not mark the document changed.
// Each out pointer may be null. An unknown name gives -99.0, -99.0 and side 0, so side 0 alone
// does not prove that a node was found.
void CQorDoc::CutNodeOrders(const std::string& name, float* x, float* y, int* side) {
  float px = kNone;
  float py = kNone;
  int nodeSide = 0;
  if (CHierarchyPlatoon* node = GetUnits() ? m_units->FindPlatoonByName(name) : nullptr) {
    // A node without a leader in play answers no position (-99.0 stays).
    if (!node->GetPosition(m_units.get(), &px, &py, false)) px = py = kNone;
    nodeSide = node->m_side;
  }
  if (x) *x = px;
  if (y) *y = py;
  if (side) *side = nodeSide;
}

// --- the hierarchy tree window and the node menus ------------------------------------------------

void CQorDoc::DispatchToHierarchy(CHierarchyPlatoon* node, qor::PopupMenu* menu) {
  if (node && menu && GetUnits()) node->BuildNodeMenu(menu, m_units.get());
}

CHierarchyElement* CQorDoc::FindSelectedNodeElement() {
  return GetUnits() ? m_units->GetSelectedElement() : nullptr;
}

void CQorDoc::ShowElementSpecs(const CHierarchyElement* element) {
  if (!GetUnits() || !GetDatabase() || !element) return;
  // A negative side leaves the unit null, and then no page opens.
  const int side = m_units->FindElementSide(element);
  const CUnit* unit =
      side >= 0 ? m_units->GetUnit(element->m_unitIndex, element->m_unitArrayIndex, side) : nullptr;
  // A unit without a vehicle of the list would open the index page instead.
  if (unit && m_database->GetVehicle(unit->m_vehicleIndex)) m_database->ShowSpecPage(unit->m_vehicleIndex);
}

qor::DocumentViewer* CQorDoc::GetOrderWindow() const {
  const COrder* order = GetOpord() ? m_opord->GetOrder() : nullptr;
  return order ? order->GetViewer() : nullptr;
}

// --- fire missions from the map ------------------------------------------------------------------

void CQorDoc::DrawIndirectFireRanges(CTaskOrgArray* selection, int flags) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !selection) return;
  for (const auto& entry : *selection) {
    if (!entry) continue;
    // The kind is tested before the cast, since only a hierarchy entry may be read as
    // CHierarchyTaskOrg. Other entries are looked up by their indexes together with the side of
    // the whole selection.
    if (entry->IsHierarchyKind()) {
      const std::string& name = static_cast<const CHierarchyTaskOrg*>(entry.get())->m_name;
      if (CHierarchyPlatoon* node = m_units->FindPlatoonByName(name))
        node->DrawFunctionCircle(true, true, m_gameMap.get(), m_database->GetPieceList(), m_units.get(),
                                 flags);
    } else if (CUnit* unit =
                   m_units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side)) {
      unit->DrawIndirectFireRange(flags, m_gameMap.get(), m_database.get());
    }
  }
}

// Answers 1 only when the unit accepted the mission, and then refreshes the log of its side. The
// modified flag is not set here; AddFireMissionForSelection sets it once for the whole selection.
int CQorDoc::AddUnitFireMission(int unit, int plan, int side, float x, float y) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  CUnit* u = m_units->GetUnit(unit, plan, side);
  if (!u || u->QueueFireMissionAt(x, y, m_database.get()) != 1) return 0;
  m_units->RefreshFireMissionLog(side, m_gameMap.get(), m_fireMissions.get());
  return 1;
}

int CQorDoc::AddFireMissionForSelection(CTaskOrgArray* selection, float x, float y) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !selection) return 0;
  int taken = 0;
  for (const auto& entry : *selection) {
    // Platoon entries are skipped, not expanded into their units: with two units and one platoon
    // selected, at most two missions are queued.
    if (!entry || entry->IsHierarchyKind()) continue;
    taken += AddUnitFireMission(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side, x, y);
  }
  // The count is reduced to yes or no: if two of three units accept, taken is 2 and the answer is
  // 1.
  if (taken == 0) return 0;
  SetModifiedFlag(true);
  return 1;
}
