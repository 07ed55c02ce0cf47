// The commands of the hierarchy tree window and of the platoon and company
// menus: standing-order toggles on the selected node, formation, mission and
// tactical SOP rows with their check marks, paths given to a named platoon,
// dragging units and nodes, detaching and rejoining elements, and the bulk
// updates after a scenario opens.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// The one order bit that ToggleSelectionSop treats specially, because a Stop is also kept on the
// path's nodes.
constexpr int kStopBit = 0x1;
// Units unavailable under this mask stay where they are during a drag.
constexpr int kLockedSetup = 0x80000;
// Three neighbouring bits, 0x100000, 0x200000 and 0x400000. A unit locked under this mask takes no
// pasted path and cannot be offered a rejoin.
constexpr int kInputLocks = 0x700000;
constexpr float kNone = -99.0f;
// The reason a recall gives: the player's command.
constexpr int kPlayerRecall = 8;
// The unit event that tells a hierarchy a path was given to the units.
constexpr int kPathGivenEvent = 16;

bool TreeOpen(const CHierarchyArray* hierarchy) {
  return hierarchy && hierarchy->GetTree() && hierarchy->GetTree()->IsShown();
}

// What one drag has moved already: each unit and each path moves once, so
// that a platoon dragged with its company, or a unit with its platoon, is
// not moved twice.
struct DragMoved {
  // Objects are known by address. An insert that reports false means that this drag has already
  // dealt with the object.
  std::set<const CUnit*> units;
  std::set<const CNodeArray*> paths;
};

// The node moves with its units by the drag's offset (a company with its
// platoons' units too); its path, and a company's platoons' paths, follow
// unless the units keep theirs.
void MoveNodeByDrag(CHierarchyPlatoon* node, float dx, float dy, const qor::OrderServices& services,
                    bool movePath, DragMoved* moved) {
  // The insert comes last in the test, so a unit is marked only when it is really going to move.
  // With an offset of 30, -10 a unit at 100, 200 goes to 130, 190; without the mark a second visit
  // would take it on to 160, 180.
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CHierarchyElement* e = node->GetChild(i);
    CUnit* unit = e && CHierarchyPlatoon::IsUsable(*e) ? node->GetUnitOf(*e, services.units) : nullptr;
    if (!unit || unit->IsUnavailable(kLockedSetup) || !moved->units.insert(unit).second) continue;
    // The flag is the reverse of movePath, which makes it the same keepPath value that DragUnits
    // passes for loose units.
    unit->SetPosition(unit->m_x + dx, unit->m_y + dy, e->m_unitIndex, e->m_unitArrayIndex, services.db,
                      services.map, !movePath, false);
  }
  // movePath is tested first, so a path that stays behind is not marked as moved. Null nodes in
  // the path are skipped.
  if (movePath && moved->paths.insert(node->m_path.get()).second) {
    for (int i = 0; i < node->m_path->GetSize(); ++i) {
      if (CNode* n = node->m_path->GetAt(i)) {
        n->m_x += dx;
        n->m_y += dy;
      }
    }
  }
  // The company's own units were moved by the first loop; its platoons go through this function
  // again with the same record of what has moved. Children that are not platoons give null here
  // and are passed over.
  if (auto* company = dynamic_cast<CHierarchyCompany*>(node)) {
    for (int i = 0; i < company->GetChildCount(); ++i) {
      if (CHierarchyPlatoon* platoon = company->GetPlatoon(i))
        MoveNodeByDrag(platoon, dx, dy, services, movePath, moved);
    }
  }
}

}  // namespace

// --- the selected node of the tree window ------------------------------------------------------

CHierarchyArray* CQorUnits::TreeHierarchy() const {
  // The commands on the selected node get their hierarchy here. Null means that no tree is shown
  // for a valid side, and those commands then do nothing or report their row as off.
  if (!m_treeShown || m_treeSide < 0 || m_treeSide > 2) return nullptr;
  CHierarchyArray* hierarchy = PresentHierarchy(m_treeSide);
  return TreeOpen(hierarchy) ? hierarchy : nullptr;
}

// The hierarchy flips the order on the selected node and reports the new state, the node and its
// units; that state is then applied to the units. The answer is 1 if a path was issued or the
// units took the command.
int CQorUnits::ToggleSelectionSop(CHierarchyPlatoon** node, int bit, std::unique_ptr<CTaskOrgArray>* units,
                                  const qor::OrderServices& services) {
  if (node) *node = nullptr;
  CHierarchyArray* hierarchy = services.db ? TreeHierarchy() : nullptr;
  if (!hierarchy || !units) return 0;
  // A list that already has entries is replaced, so that the command below reaches only the units
  // gathered by this toggle.
  if (!*units || !(*units)->IsEmpty()) *units = std::make_unique<CTaskOrgArray>();
  CHierarchyPlatoon* selected = nullptr;
  int state = 0;
  if (!hierarchy->ToggleOrderOnSelection(bit, &state, units->get(), &selected) || !selected) return 0;
  if (node) *node = selected;
  int result = 0;
  if (bit == kStopBit && !selected->m_path->IsEmpty()) {
    // The toggle put the Stop on the first node or took it off.
    selected->IssuePath(services, true);
    // The first node is read again after the path was issued. The order is requested as on only if
    // that node exists and still carries the Stop.
    const CNode* first = selected->m_path->GetAt(0);
    if (first && first->HasStop()) {
      int on = 1;
      selected->TestToggleOrder(kStopBit, &on, true, false);
    }
    result = 1;
  }
  // The state comes from the toggle above, so the units are set to what the node now has instead
  // of each being flipped on its own.
  if (ApplyCommandToUnits(units->get(), bit, services.db, services.map, true, state, kNone, kNone, kNone,
                          false))
    result = 1;
  return result;
}

// Like the other check-state methods here, it returns whether the row is enabled and puts the
// check mark in ticked. ticked may be null and is cleared first, so an early return leaves no old
// mark.
int CQorUnits::GetSelectionSopFlags(int bit, int* ticked) {
  int localTicked = 0;
  int& t = ticked ? *ticked : localTicked;
  t = 0;
  const CHierarchyArray* hierarchy = TreeHierarchy();
  if (!hierarchy) return 0;
  int enabled = 0;
  t = hierarchy->IsSelectedOrderActive(bit, &enabled);
  return enabled;
}

int CQorUnits::GetNodeFormationCheckState(int index, CHierarchyPlatoon* platoon, int* ticked) {
  int localTicked = 0;
  int& t = ticked ? *ticked : localTicked;
  t = 0;
  if (!platoon || !HasFormationTemplates()) return 0;
  int allowed = 1;
  // Negative indexes stand for area formations, which are asked for directly and do not appear in
  // the list of names.
  if (index < 0) {
    t = platoon->IsAreaFormationSelected(index, &allowed);
    return allowed;
  }
  std::vector<std::string> names;
  // The index is a position in the names listed for this platoon's size and mask, not in the whole
  // template array. With three names, index 2 is the last one and index 3 answers 0.
  m_templates->ListNames(platoon->GetUnitSize(), &names, platoon->m_c2Mask, false);
  if (index >= static_cast<int>(names.size())) return 0;
  t = platoon->HasFormationNamed(names[static_cast<size_t>(index)], &allowed);
  return allowed;
}

int CQorUnits::GetFormationCheckState(int index, int* ticked) {
  int localTicked = 0;
  int& t = ticked ? *ticked : localTicked;
  t = 0;
  const CHierarchyArray* hierarchy = HasFormationTemplates() ? TreeHierarchy() : nullptr;
  if (!hierarchy) return 0;
  int enabled = 1;
  // The sign of the index picks the question, as in GetNodeFormationCheckState, but here the
  // hierarchy answers for its selected node.
  t = index < 0 ? hierarchy->IsSelectedSpecialFormation(index, this, &enabled)
                : hierarchy->IsSelectedFormation(index, this, &enabled);
  return enabled;
}

int CQorUnits::GetMissionCheckState(int index, int* ticked) {
  int localTicked = 0;
  int& t = ticked ? *ticked : localTicked;
  t = 0;
  const CHierarchyArray* hierarchy = HasOrderSOPList() ? TreeHierarchy() : nullptr;
  if (!hierarchy) return 0;
  int locked = 0;
  int enabled = 1;
  t = hierarchy->IsSelectedMission(index, this, &locked, &enabled);
  // A locked mission or an order being placed turns the row off, yet the check mark found above is
  // still reported.
  return !locked && !m_placingOrderShown ? 1 : 0;
}

// Any kind other than a formation or mission row is taken as a tactical SOP row. With no open
// tree, database or list the answer is 0 and node is null.
int CQorUnits::ApplyToSelection(int kind, CHierarchyPlatoon** node, int index, CTaskOrgArray* units,
                                const qor::OrderServices& services) {
  if (node) *node = nullptr;
  CHierarchyArray* hierarchy = services.db ? TreeHierarchy() : nullptr;
  if (!hierarchy || !units) return 0;
  // The list must carry the tree's side, since its entries name units only by index and plan.
  units->m_side = m_treeSide;
  switch (kind) {
    case kFormationRow: return hierarchy->ApplyFormationToSelection(index, services, units, node);
    case kMissionRow: return hierarchy->IssueMissionToSelection(index, services, units, node);
    default: return hierarchy->ApplyTacSopToSelection(index, services, units, node);
  }
}

// Does for a given node what ApplyToSelection does for the selected one, so no tree window has to
// be open.
int CQorUnits::ApplyToNode(int kind, int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon,
                           const qor::OrderServices& services) {
  if (!platoon || !units) return 0;
  int done = 0;
  switch (kind) {
    case kFormationRow:
      done = platoon->ApplyFormationByIndex(index, services, GetHierarchy(platoon->m_side), false);
      break;
    case kMissionRow: done = platoon->IssueAIOrderByIndex(index, services); break;
    default: done = platoon->ApplyTacSopByIndex(index, services); break;
  }
  // The node's units are added even if the command was not carried out; the answer is 1 only when
  // both steps succeeded.
  const int added = platoon->AddToTaskOrg(units, false, false, false);
  return done && added ? 1 : 0;
}

// --- paths and dragging ------------------------------------------------------------------------------

int CQorUnits::ApplyPathToPlatoon(const std::string& name, const CNodeArray& path,
                                  const qor::OrderServices& services) {
  CHierarchyPlatoon* platoon = FindPlatoonByName(name);
  if (!platoon) return 0;
  // The elements are notified before the new path is set. If the side has no present hierarchy,
  // the notice is skipped but the path is still given.
  if (CHierarchyArray* hierarchy = PresentHierarchy(platoon->m_side))
    platoon->NotifyElements(kPathGivenEvent, hierarchy, services);
  return platoon->SetPath(path, services);
}

// Platoons and companies are served first, through a temporary hierarchy built from the selection,
// and the loose units after them. unitsPasted counts only loose units and stays 0 if that step is
// not reached.
int CQorUnits::AddPathPointToSelection(const CNodeArray* path, CTaskOrgArray* selection,
                                       const qor::OrderServices& services, bool inLine, bool toUnits,
                                       bool platoons, bool companies, int* unitsPasted) {
  if (unitsPasted) *unitsPasted = 0;
  if (!path || path->IsEmpty() || !selection || !services.db || !services.map) return 0;
  CHierarchyArray temporary(selection, this);
  const bool nodes = platoons || companies;
  int result = 0;
  if (nodes) {
    // The selection's platoons and companies take the path; they leave the
    // temporary array, whose remaining elements are the loose units.
    qor::OrderServices withUnits = services;
    withUnits.units = this;
    result = temporary.ApplyPathToHierarchies(*path, inLine, withUnits);
  }
  // When nodes were asked for but none took the path, the loose units are left out too. They get
  // it if a node took it or if neither platoons nor companies were asked for.
  if (toUnits && (result || !nodes)) {
    CTaskOrgArray listed;
    temporary.AddToTaskOrg(&listed, false, false, false);
    int pasted = 0;
    for (const auto& entry : listed) {
      if (!entry || entry->IsHierarchyKind()) continue;
      const int index = entry->m_unitIndex;
      const int plan = entry->m_unitArrayIndex;
      CUnit* unit = GetUnit(index, plan, listed.m_side);
      if (!unit || unit->IsLocked(kInputLocks)) continue;
      // A unit that does not accept the points is neither counted nor has its group updated.
      if (!unit->AppendPathPoint(index, plan, path, services.db, services.map, inLine)) continue;
      UpdateUnitGroup(index, plan, listed.m_side, services, false);
      ++pasted;
    }
    if (unitsPasted) *unitsPasted = pasted;
  }
  // Units alone answer 0 even when they took the path.
  return result;
}

// Everything moves by the difference between the two points, not to the second point, so the
// selection keeps its shape. The answer is 1 whatever was moved.
int CQorUnits::DragUnits(CTaskOrgArray* selection, float x1, float y1, float x2, float y2,
                         const qor::OrderServices& services, bool keepPath) {
  if (!selection) return 1;
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  DragMoved moved;
  for (const auto& entry : *selection) {
    if (!entry || entry->IsHierarchyKind()) continue;
    CUnit* unit = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side);
    // Loose units go first and are marked, so a platoon moved later leaves them alone.
    if (!unit || unit->IsUnavailable(kLockedSetup) || !moved.units.insert(unit).second) continue;
    unit->SetPosition(unit->m_x + dx, unit->m_y + dy, entry->m_unitIndex, entry->m_unitArrayIndex,
                      services.db, services.map, keepPath, false);
  }
  // Platoons first, then companies, so that a company moved with one of its
  // platoons lays out around where the platoon went.
  for (int level : {qor::echelon::kPlatoon, qor::echelon::kCompany}) {
    // With a company and its first platoon both selected, the first pass moves the platoon and the
    // second moves the company with its remaining platoons; the first one's units and path are
    // already marked.
    for (const auto& entry : *selection) {
      if (!entry || !entry->IsHierarchyKind()) continue;
      // The cast relies on the IsHierarchyKind test above. The entry holds only a name, so the
      // real node has to be looked up, and a name that is not found is skipped.
      CHierarchyPlatoon* node = FindPlatoonByName(static_cast<const CHierarchyTaskOrg*>(entry.get())->m_name);
      if (node && node->GetUnitSize() == level) MoveNodeByDrag(node, dx, dy, services, !keepPath, &moved);
    }
  }
  return 1;
}

// --- detaching and rejoining ------------------------------------------------------------------------

int CQorUnits::CanRejoin(int unitIndex, int plan, int side) {
  const CUnit* unit = GetUnit(unitIndex, plan, side);
  // Only a unit that exists and is locked refuses here; a missing unit leaves the decision to its
  // element.
  if (unit && unit->IsLocked(kInputLocks)) return 0;
  const CHierarchyArray* hierarchy = PresentHierarchy(side);
  int level = 0;
  const CHierarchyElement* element =
      hierarchy ? hierarchy->FindElementOfUnit(unitIndex, plan, side, &level) : nullptr;
  return element && element->IsDetachedAlive() ? 1 : 0;
}

// A negative plan is accepted for the friendly side only, as that side has a single list.
int CQorUnits::RejoinUnit(int unitIndex, int plan, int side, const qor::OrderServices& services) {
  if (unitIndex < 0 || side < 0 || (plan < 0 && side != 0) || !services.db) return 0;
  CHierarchyArray* hierarchy = PresentHierarchy(side);
  int level = 0;
  CHierarchyElement* element =
      hierarchy ? hierarchy->FindElementOfUnit(unitIndex, plan, side, &level) : nullptr;
  if (!element) return 0;
  // Copied, so that the search below does not depend on the element while nodes are recalling it.
  const std::string name = element->m_name;
  // Each top-level node, platoon or company, is asked to recall the element by name, and the first
  // success ends the search. If none does, the element is asked to rejoin by itself.
  for (int i = 0; i < hierarchy->GetChildCount(); ++i) {
    CHierarchyPlatoon* node = hierarchy->GetPlatoon(i);
    if (!node) node = hierarchy->GetCompany(i);
    if (node && node->RecallDetachedByName(name, hierarchy, services, kPlayerRecall)) return 1;
  }
  return element->Rejoin(hierarchy, this, kPlayerRecall);
}

// The hierarchy is taken from the node's own side, so the node need not belong to the tree being
// shown.
int CQorUnits::RecallDetached(CHierarchyPlatoon* node, const qor::OrderServices& services) {
  if (!node) return 0;
  return node->RecallAllDetached(PresentHierarchy(node->m_side), services, kPlayerRecall);
}

int CQorUnits::HasDetachedUnits(const CHierarchyPlatoon* node) {
  return node ? node->CanRecallDetached() : 0;
}

int CQorUnits::UpdateUnitGroups(CTaskOrgArray* units, const qor::OrderServices& services) {
  if (!units) return 0;
  int any = 0;
  for (const auto& entry : *units) {
    if (!entry || entry->IsHierarchyKind()) continue;
    // The loop does not stop at the first success, because each listed unit needs its group
    // updated; any only remembers that one of them changed.
    if (UpdateUnitGroup(entry->m_unitIndex, entry->m_unitArrayIndex, units->m_side, services, false)) any = 1;
  }
  return any;
}

// One node that refuses the order is enough for 0, and so is an empty selection. Loose units and
// names that match no node have no say, so a selection of loose units alone answers 1.
int CQorUnits::PlatoonsAllowOrder(CTaskOrgArray* selection, int bit) {
  if (!selection || selection->IsEmpty()) return 0;
  for (const auto& entry : *selection) {
    if (!entry || !entry->IsHierarchyKind()) continue;
    const CHierarchyPlatoon* node =
        FindPlatoonByName(static_cast<const CHierarchyTaskOrg*>(entry.get())->m_name);
    if (node && !node->IsOrderAllowed(bit, true, nullptr)) return 0;
  }
  return 1;
}

// --- bulk updates ----------------------------------------------------------------------------------

void CQorUnits::SetUnitsDatabase(CQorDatabase* db) {
  // During a multiplayer session only side 0, the player's own force, is updated; otherwise all
  // three sides are.
  const bool session = qor::HasApp() && qor::App().State().multiplayerSession;
  for (int side = 0; side < (session ? 1 : 3); ++side) {
    const std::vector<CUnitArray*> lists = SideLists(side);
    for (size_t plan = 0; plan < lists.size(); ++plan)
      lists[plan]->UpdateHeadingAll(db, static_cast<int>(plan));
  }
}

void CQorUnits::RefreshHierarchyTrees(CQorDatabase*) {
  for (int side = 0; side < 3; ++side) {
    if (CHierarchyArray* hierarchy = PresentHierarchy(side)) hierarchy->FillTree(this);
  }
}

// The answer is 1 as soon as an element is selected; what DetachUnit made of it is not reported.
int CQorUnits::DetachSelection(const qor::OrderServices& services) {
  CHierarchyArray* hierarchy = services.db ? TreeHierarchy() : nullptr;
  CHierarchyElement* element = hierarchy ? hierarchy->GetSelectedElement(nullptr, nullptr) : nullptr;
  if (!element) return 0;
  // m_treeSide is known to be in range here, because TreeHierarchy returned a hierarchy.
  DetachUnit(element->m_unitIndex, element->m_unitArrayIndex, m_treeSide, services);
  return 1;
}

int CQorUnits::CanDetachSelection() {
  const CHierarchyArray* hierarchy = TreeHierarchy();
  const CHierarchyElement* element = hierarchy ? hierarchy->GetSelectedElement(nullptr, nullptr) : nullptr;
  return element && !element->m_detached ? 1 : 0;
}

// The request goes to the hierarchy with -1 as the reason, where the other recalls in these
// commands give kPlayerRecall.
int CQorUnits::RejoinSelection(const qor::OrderServices& services) {
  CHierarchyArray* hierarchy = services.db ? TreeHierarchy() : nullptr;
  return hierarchy ? hierarchy->RecallAllDetached(hierarchy, services, -1) : 0;
}

// Answers for the same hierarchy that RejoinSelection recalls from, and 0 when no tree is open.
int CQorUnits::CanRejoinSelection() {
  const CHierarchyArray* hierarchy = TreeHierarchy();
  return hierarchy ? hierarchy->CanRecallDetached() : 0;
}
