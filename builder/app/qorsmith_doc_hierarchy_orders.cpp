// The document's side of the platoon and company menus: a toggle on the tree
// window's selected node or on a node a map menu was opened for, the
// selection's highlight and the data tip under the cursor. The author edits
// locked nodes too, so no lock is tested here.
#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"

namespace {

// Stands in for the float arguments ToggleNodeOrder has no value for, and is what its range holds
// before the call.
constexpr float kUnset = -99.0f;

// Gathers the document's current component pointers for one call. The callers here test units and
// database first, but not obstacles or holes, so those two may be null in the result.
qor::OrderServices ServicesOf(const CQorsmithDoc& d) {
  qor::OrderServices services;
  services.units = d.GetUnits();
  services.obstacles = d.GetObstacles();
  services.holes = d.GetHoles();
  services.db = d.GetDatabase();
  services.map = d.GetGameMap();
  return services;
}

}  // namespace

// The caller's node is cleared before any test and set only on success, so after a false return it
// reads null and not a stale platoon.
bool CQorsmithDoc::ToggleHierarchyOrder(CHierarchyPlatoon** node, int bit,
                                        std::unique_ptr<CTaskOrgArray>* list) {
  if (node) *node = nullptr;
  if (!list || !GetUnits() || !GetDatabase() || !GetGameMap()) return false;
  CHierarchyPlatoon* toggled = nullptr;
  // A true result that names no node still counts as failure, and the modified flag stays as it
  // was.
  if (!GetUnits()->ToggleSelectionSop(&toggled, bit, list, ServicesOf(*this)) || !toggled) return false;
  if (node) *node = toggled;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::ToggleNodeOrder(int bit, CTaskOrgArray* list, CHierarchyPlatoon* node) {
  if (!list || !node || !GetUnits() || !GetDatabase()) return false;
  int state = 0;
  float range = kUnset;
  // An empty list has no side of its own yet and takes the node's; a list with entries keeps the
  // side it has.
  if (list->IsEmpty()) list->m_side = node->m_side;
  // state and range only receive results here; neither is read afterwards.
  if (!GetUnits()->ApplyOrderToPlatoon(bit, list, node, ServicesOf(*this), false, &state, kUnset, kUnset,
                                       &range, false, false))
    return false;
  SetModifiedFlag(true);
  return true;
}

void CQorsmithDoc::DrawSelectionFunctionMarkers(CTaskOrgArray* selection, bool vehicles, bool platoons,
                                                bool companies) {
  if (!selection || !GetUnits()) return;
  GetUnits()->DrawSelection(GetDatabase(), GetGameMap(), selection, vehicles, platoons, companies);
}

// The map is not handed on to GetTipText, yet without one the tip is empty, as it is without units
// or database.
std::string CQorsmithDoc::GetUnitTipText(int vx, int vy, bool vehicles, bool platoons, bool companies) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return {};
  return GetUnits()->GetTipText(vx, vy, GetDatabase(), vehicles, platoons, companies);
}

bool CQorsmithDoc::DetachUnitFromMenu(int unitIndex, int arrayIndex, int side) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return false;
  // No result is tested here, so once the three components exist the command reports success.
  // RejoinUnit and RecallDetached can refuse, and then neither Rebind nor the modified flag
  // follows.
  GetUnits()->DetachUnit(unitIndex, arrayIndex, side, ServicesOf(*this));
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::RejoinUnitFromMenu(int unitIndex, int arrayIndex, int side) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return false;
  if (!GetUnits()->RejoinUnit(unitIndex, arrayIndex, side, ServicesOf(*this))) return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::RecallDetachedOfNode(CHierarchyPlatoon* node) {
  if (!node || !GetUnits() || !GetDatabase() || !GetGameMap()) return false;
  if (!GetUnits()->RecallDetached(node, ServicesOf(*this))) return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}
