// The document's orders for units and platoons from the view: the
// selection's units at once, a platoon through its order list.

#include <memory>

#include "common/app_services.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace {

// Carries orders from the view to the units component, either for a selection, for one platoon or
// for a single unit. A selection is first sorted into a temporary hierarchy, so that whole
// platoons and companies can take an order as nodes before the remaining units take it singly.
// Platoon orders test the input lock first, and what a locked platoon returns differs between
// methods. Methods that change something usually mark the document afterwards, through AfterChange
// or the modified flag, and only when the units component reports success. The check state queries
// at the end of each group change no orders themselves.
constexpr int kDismountBit = 0x8000;
constexpr int kSuppressBit = 0x10000;
constexpr int kMarchSpeedBit = 0x200;
constexpr int kMaxRangeBit = 128;
constexpr int kFieldOfFireBit = 256;
constexpr int kStopBit = 1;

// Whether the temporary hierarchy of a selection holds platoons or companies.
bool HoldsNodes(const CHierarchyArray& nodes) {
  for (int i = 0; i < nodes.GetChildCount(); ++i) {
    if (nodes.GetPlatoon(i) || nodes.GetCompany(i)) return true;
  }
  return false;
}

}  // namespace

int CQorDoc::ApplyOrderToSelection(CTaskOrgArray* selection, int bit, int, bool check1, bool check2, int a,
                                   int b, float c, float d) {
  // The getters are tested up front because the code below uses m_units, m_database and m_gameMap
  // directly.
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !selection) return 0;
  const qor::OrderServices services = Services();
  CHierarchyArray nodes(selection, m_units.get());
  int result = 0;
  if (HoldsNodes(nodes)) {
    if (check1 || check2) {
      // The node check: each platoon or company the player commands takes
      // the order through its own order handling and leaves the temporary
      // array. When a node's locks or a unit refuse it, the units left take
      // it as given and on.
      int blocked = a;
      // A zero return ends the whole order here: the remaining units are not commanded and
      // AfterChange is not called.
      if (!nodes.ApplyOrderToHierarchies(bit, services, &blocked, false, b != 0, a != 0, c, d)) return 0;
      // blocked enters holding a, so a nonzero a that the call leaves unchanged also lands here
      // and turns b on.
      if (blocked != 0) a = b = 1;
    }
    // The units of what is left (nodes locked against input, units of no
    // node) one by one, each unit's own locks checked.
    CTaskOrgArray units;
    units.m_side = selection->m_side;
    nodes.AddToTaskOrg(&units, false, false, false);
    m_units->ApplyCommandToUnits(&units, bit, m_database.get(), m_gameMap.get(), b != 0, a, c, d, -99.0f,
                                 true);
    // Groups are brought up to date after the command, since they have to follow units that have
    // already taken the stop order.
    if (bit == kStopBit) m_units->UpdateUnitGroups(&units, services);
    // With nodes present the order counts as done even if no single unit was left to take it,
    // because the nodes may have taken it themselves.
    result = 1;
  } else {
    // With no platoon or company in the selection, check1 and check2 have no effect and the units'
    // own result decides whether AfterChange runs.
    result = m_units->ApplyCommandToUnits(selection, bit, m_database.get(), m_gameMap.get(), b != 0, a, c, d,
                                          -99.0f, true);
  }
  if (result) AfterChange(true);
  return result;
}

int CQorDoc::ApplyDefaultToolOrder(CTaskOrgArray* selection, int ignored, bool check1, bool check2) {
  return ApplyOrderToSelection(selection, kDismountBit, ignored, check1, check2, 1, 1, -99.0f, -99.0f);
}

// Wraps the platoon's units in a local selection and sends it through ApplyOrderToSelection with
// both checks on. It starts with a = 0 and b = 1; if the node step reports a block, a becomes 1
// for the units that are left. A locked platoon returns 0 here, not the 1 of
// ApplyPlatoonToolOrder.
int CQorDoc::ApplyPlatoonSuppress(CHierarchyPlatoon* platoon) {
  if (!platoon || platoon->IsInputLocked()) return 0;
  CTaskOrgArray units;
  units.m_side = platoon->m_side;
  platoon->AddToTaskOrg(&units, false, false, false);
  return ApplyOrderToSelection(&units, kSuppressBit, 0, true, true, 0, 1, -99.0f, -99.0f);
}

int CQorDoc::ApplyPlatoonToolOrder(CHierarchyPlatoon* platoon, int bit) {
  if (!GetUnits() || !platoon) return 0;
  CTaskOrgArray collected;
  // The collected array serves only as a test that the platoon yields units. It comes before the
  // lock test, so a platoon that yields none returns 0 even when locked.
  if (!platoon->AddToTaskOrg(&collected, false, false, false)) return 0;
  // A platoon the player may not command keeps its orders; the view takes
  // that as done.
  if (platoon->IsInputLocked()) return 1;
  // The order starts from a fresh, empty array, not from the collected one; state and range are
  // scratch outputs dropped on return.
  CTaskOrgArray units;
  int state = 0;
  float range = -99.0f;
  return m_units->ApplyOrderToPlatoon(bit, &units, platoon, Services(), false, &state, -99.0f, -99.0f, &range,
                                      false, true);
}

int CQorDoc::ApplyPlatoonMarchSpeed(CHierarchyPlatoon* platoon) {
  return ApplyPlatoonToolOrder(platoon, kMarchSpeedBit);
}

// The flag picks which order is cleared: true sends kMaxRangeBit, false kFieldOfFireBit. Both go
// straight to the platoon's units with an a value of 0, bypassing ApplyOrderToPlatoon, and a
// locked platoon returns 0.
int CQorDoc::ClearPlatoonRangeOrSector(CHierarchyPlatoon* platoon, bool range) {
  if (!GetUnits() || !platoon || platoon->IsInputLocked()) return 0;
  CTaskOrgArray units;
  units.m_side = platoon->m_side;
  platoon->AddToTaskOrg(&units, false, false, false);
  return m_units->ApplyCommandToUnits(&units, range ? kMaxRangeBit : kFieldOfFireBit, GetDatabase(),
                                      GetGameMap(), true, 0, -99.0f, -99.0f, -99.0f, true);
}

int CQorDoc::TogglePlatoonSop(int bit, CTaskOrgArray* selection, CHierarchyPlatoon* platoon) {
  if (!GetUnits() || !platoon) return 0;
  // A locked platoon reports 1 although nothing changed, and the modified flag stays as it was.
  if (platoon->IsInputLocked()) return 1;
  CTaskOrgArray own;
  int state = 0;
  float range = -99.0f;
  // The caller's selection is optional; a local array takes its place when it is null, so the call
  // has a list to work with in both cases.
  const int done = m_units->ApplyOrderToPlatoon(bit, selection ? selection : &own, platoon, Services(), false,
                                                &state, -99.0f, -99.0f, &range, false, true);
  if (done) SetModifiedFlag(true);
  return done;
}

int CQorDoc::ToggleSelectionSop(CHierarchyPlatoon** node, int bit,
                                std::unique_ptr<CTaskOrgArray>* selection) {
  // Cleared before the first test, so an early return leaves the caller with null and not a stale
  // platoon.
  if (node) *node = nullptr;
  if (!GetUnits()) return 0;
  CHierarchyPlatoon* selected = GetHierarchyPlatoonForNode();
  if (!selected) return 0;
  if (selected->IsInputLocked()) return 1;
  const int done = m_units->ToggleSelectionSop(node, bit, selection, Services());
  if (done) SetModifiedFlag(true);
  // Once a platoon is selected the answer is 1 whether or not the toggle did anything; done
  // decides only the modified flag.
  return 1;
}

// ticked is zeroed before the units are looked up, so a missing component gives 0 in both answers.
// The other flag and check state queries follow the same pattern.
int CQorDoc::GetSelectionSopFlags(int bit, int* ticked) {
  if (ticked) *ticked = 0;
  return GetUnits() ? m_units->GetSelectionSopFlags(bit, ticked) : 0;
}

int CQorDoc::GetPlatoonSopFlags(int bit, CHierarchyPlatoon* platoon, int* ticked) {
  if (ticked) *ticked = 0;
  return GetUnits() && platoon ? m_units->GetPlatoonSopFlags(bit, platoon, ticked) : 0;
}

// Accepts keys 0 to 9; key 10 returns 0 before any lookup. The stored group is pruned on each
// successful lookup, so a recall can shorten or remove it even when out is null.
int CQorDoc::RecallTaskOrgKey(int key, std::unique_ptr<CTaskOrgArray>* out) {
  if (key < 0 || key > 9 || !m_taskOrg) return 0;
  const int at = m_taskOrg->FindKey(key);
  if (at < 0) return 0;
  CTaskOrgArray* stored = m_taskOrg->GetAt(at);
  if (stored && GetUnits()) m_units->PruneTaskOrgList(stored);
  if (!stored || stored->GetSize() == 0) {
    // Every unit of the group is gone: the key is forgotten.
    m_taskOrg->RemoveAt(at);
    return 0;
  }
  // The caller gets an array of its own, while the stored one stays in the document's list for the
  // next recall.
  if (out) *out = std::make_unique<CTaskOrgArray>(*stored);
  return 1;
}

void CQorDoc::DismountUnit(int unit, int plan, int side) {
  if (GetUnits() && GetDatabase() && GetGameMap())
    m_units->DismountUnit(unit, plan, side, m_database.get(), m_gameMap.get(), false);
}

int CQorDoc::MoveUnitTo(int unit, int plan, int side, float x, float y, bool keepPath) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  const int moved = m_units->MoveUnit(unit, plan, side, x, y, m_database.get(), m_gameMap.get(), keepPath);
  if (moved) AfterChange(true);
  return moved;
}

int CQorDoc::DragSelectedUnits(CTaskOrgArray* selection, float x1, float y1, float x2, float y2) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !selection) return 0;
  const int moved = m_units->DragUnits(selection, x1, y1, x2, y2, Services(), false);
  if (moved) AfterChange(true);
  return moved;
}

// --- formations, missions and tactical SOPs of the menus ---------------------------------------

int CQorDoc::ApplyMenuRowToNode(int row, int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon) {
  // The platoon is required here, whereas units is passed on unchecked. Rows other than formation
  // and mission fall to the default, which applies a tactical SOP. Success sets the modified flag
  // without going through AfterChange.
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !platoon) return 0;
  const qor::OrderServices services = Services();
  int done = 0;
  switch (row) {
    case kFormationRow: done = m_units->ApplyNodeFormation(index, units, platoon, services); break;
    case kMissionRow: done = m_units->ApplyMissionToNodePlatoon(index, units, platoon, services); break;
    default: done = m_units->ApplyTacSopToNodePlatoon(index, units, platoon, services); break;
  }
  if (done) SetModifiedFlag(true);
  return done;
}

// The selection counterpart of ApplyMenuRowToNode: the units component finds the platoon and may
// report it through node, which is null after an early return.
int CQorDoc::ApplyMenuRowToSelection(int row, CHierarchyPlatoon** node, int index, CTaskOrgArray* units) {
  if (node) *node = nullptr;
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  const qor::OrderServices services = Services();
  int done = 0;
  switch (row) {
    case kFormationRow: done = m_units->ApplyFormationToSelection(node, index, units, services); break;
    case kMissionRow: done = m_units->ApplyMissionToSelection(node, index, units, services); break;
    default: done = m_units->ApplyTacSopToSelection(node, index, units, services); break;
  }
  if (done) SetModifiedFlag(true);
  return done;
}

int CQorDoc::ApplyFormationToNodePlatoon(int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon) {
  return ApplyMenuRowToNode(kFormationRow, index, units, platoon);
}
int CQorDoc::ApplyFormationToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units) {
  return ApplyMenuRowToSelection(kFormationRow, node, index, units);
}
int CQorDoc::ApplyMissionToNodePlatoon(int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon) {
  return ApplyMenuRowToNode(kMissionRow, index, units, platoon);
}
int CQorDoc::ApplyMissionToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units) {
  return ApplyMenuRowToSelection(kMissionRow, node, index, units);
}
int CQorDoc::ApplyTacSopToNodePlatoon(int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon) {
  return ApplyMenuRowToNode(kTacSopRow, index, units, platoon);
}
int CQorDoc::ApplyTacSopToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units) {
  return ApplyMenuRowToSelection(kTacSopRow, node, index, units);
}

int CQorDoc::GetNodeFormationCheckState(int index, CHierarchyPlatoon* platoon, int* ticked) {
  if (ticked) *ticked = 0;
  return GetUnits() && platoon ? m_units->GetNodeFormationCheckState(index, platoon, ticked) : 0;
}
int CQorDoc::GetFormationCheckState(int index, int* ticked) {
  if (ticked) *ticked = 0;
  return GetUnits() ? m_units->GetFormationCheckState(index, ticked) : 0;
}
int CQorDoc::GetNodeMissionCheckState(int index, CHierarchyPlatoon* platoon, int* ticked) {
  if (ticked) *ticked = 0;
  return GetUnits() && platoon ? m_units->GetNodeMissionCheckState(index, platoon, ticked) : 0;
}
int CQorDoc::GetMissionCheckState(int index, int* ticked) {
  if (ticked) *ticked = 0;
  return GetUnits() ? m_units->GetMissionCheckState(index, ticked) : 0;
}

// --- paths, unit orders and trees ---------------------------------------------------------------

int CQorDoc::ApplyPathToPlatoon(const std::string& name, const CNodeArray* path) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !path) return 0;
  const int done = m_units->ApplyPathToPlatoon(name, *path, Services());
  if (done) AfterChange(true);
  return done;
}

int CQorDoc::ApplyPathToUnit(int unit, int plan, int side, const CNodeArray* path) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap() || !path) return 0;
  // The unit is looked up before the path is replaced because its mount state can forbid the
  // change; a failed lookup also returns 0.
  CUnit* u = m_units->GetUnit(unit, plan, side);
  // A unit aboard a carrier, or on its way to board one, keeps its path.
  if (!u || u->IsMounted() || u->m_mountPending || u->IsMountTransition()) return 0;
  const int done = m_units->ReplaceUnitPath(unit, plan, side, *path, Services());
  if (done) AfterChange(true);
  return done;
}

// Commands the unit directly and returns 1 once it is found and available. The command's own
// result is not consulted, so AfterChange runs even if the unit's state stayed the same.
int CQorDoc::ToggleUnitOrder(int unit, int plan, int side, int bit) {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  CUnit* u = m_units->GetUnit(unit, plan, side);
  if (!u || u->IsUnavailable(0)) return 0;
  u->ApplyCommand(bit, m_database.get(), m_gameMap.get(), m_units.get(), unit, plan, false, false);
  if (bit == kStopBit) m_units->UpdateUnitGroup(unit, plan, side, Services(), true);
  AfterChange(true);
  return 1;
}

// Does no more than refresh the hierarchy trees, which needs units and database but no map.
void CQorDoc::FireMissionHelper() {
  if (GetUnits() && GetDatabase()) m_units->RefreshHierarchyTrees(m_database.get());
}
