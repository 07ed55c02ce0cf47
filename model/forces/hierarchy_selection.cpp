// What the array does for its tree window: the selected node, the commands
// of the hierarchy menus on it and their check marks. Every look-up goes by
// the selected item's text.
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_template.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/units/units_component.h"

// The look-ups of the selection below start here, because tree items are tied to nodes by their
// label alone. A missing tree window, a hidden one and an empty selection all give false and leave
// the text untouched, so hiding the tree turns the commands off as if nothing were selected.
bool CHierarchyArray::GetSelectedText(std::string* text) const {
  if (!m_tree || !m_tree->IsShown()) return false;
  const qor::TreeItem item = m_tree->GetSelectedItem();
  if (item == qor::kNoTreeItem) return false;
  *text = m_tree->GetItemText(item);
  return true;
}

// The order of the three searches decides which node wins: an element whose label equals a
// platoon's hides that platoon, and a platoon hides a company. The kind tells the caller which
// type the returned CObject really is, so it must be read before casting. It is written without a
// null test and only on a hit.
CObject* CHierarchyArray::FindNodeByText(const std::string& text, int* kind) const {
  if (CHierarchyElement* e = FindElementByLabel(text)) {
    *kind = qor::echelon::kElement;
    return e;
  }
  if (CHierarchyPlatoon* p = FindPlatoon(text)) {
    *kind = qor::echelon::kPlatoon;
    return p;
  }
  if (CHierarchyCompany* c = FindCompany(text)) {
    *kind = qor::echelon::kCompany;
    return c;
  }
  return nullptr;
}

// Both out parameters may be null and are written only on success. The local kind is needed
// because FindNodeByText does not accept a null one.
bool CHierarchyArray::GetSelectedItem(CObject** node, int* kind) const {
  std::string text;
  if (!GetSelectedText(&text)) return false;
  int found = 0;
  CObject* object = FindNodeByText(text, &found);
  if (!object) return false;
  if (node) *node = object;
  if (kind) *kind = found;
  return true;
}

// With platoonsOnly set, company names pass as well, since only elements and texts that match no
// node are turned into an empty string. Without it the item text is returned with no check that a
// node exists.
std::string CHierarchyArray::GetSelectedName(bool platoonsOnly) const {
  std::string text;
  if (!GetSelectedText(&text)) return {};
  if (!platoonsOnly) return text;
  int kind = 0;
  return FindNodeByText(text, &kind) && kind != qor::echelon::kElement ? text : std::string();
}

CHierarchyElement* CHierarchyArray::GetSelectedElement(CHierarchyPlatoon** platoon,
                                                       CHierarchyCompany** company) const {
  // Both owners are cleared before the selection is read, so a caller sees null rather than stale
  // pointers when nothing is selected.
  if (platoon) *platoon = nullptr;
  if (company) *company = nullptr;
  std::string text;
  if (!GetSelectedText(&text)) return nullptr;
  return FindElementByName(text, platoon, company);
}

// The two indices are written only when a unit is found. A caller that ignores a null result must
// not rely on them.
CUnit* CHierarchyArray::GetSelectedUnit(qor::UnitsComponent* units, int* unitIndex,
                                        int* unitArrayIndex) const {
  const CHierarchyElement* e = GetSelectedElement(nullptr, nullptr);
  CUnit* unit = e && units ? GetUnitOf(*e, units) : nullptr;
  if (!unit) return nullptr;
  if (unitIndex) *unitIndex = e->m_unitIndex;
  if (unitArrayIndex) *unitArrayIndex = e->m_unitArrayIndex;
  return unit;
}

// Companies are returned too, through the platoon type, so the cast depends on CHierarchyCompany
// being derived from CHierarchyPlatoon. Elements count as no selection here.
CHierarchyPlatoon* CHierarchyArray::GetSelectedNode() const {
  CObject* node = nullptr;
  int kind = 0;
  if (!GetSelectedItem(&node, &kind) || kind == qor::echelon::kElement) return nullptr;
  return static_cast<CHierarchyPlatoon*>(node);
}

// Shared path of the formation, mission, TacSop and toggle commands. The list is required even
// before the order is tried, so without one the node is left alone. The result is 1 or 0 and does
// not pass on the number that act returned.
int CHierarchyArray::ActOnSelection(CTaskOrgArray* list, CHierarchyPlatoon** out,
                                    const std::function<int(CHierarchyPlatoon&)>& act) {
  if (out) *out = nullptr;
  if (!list) return 0;
  CHierarchyPlatoon* node = GetSelectedNode();
  // The order must take effect first: when act returns 0, the node is neither reported through out
  // nor added to the list.
  if (!node || !act(*node)) return 0;
  if (out) *out = node;
  node->AddToTaskOrg(list, false, false, false);
  return 1;
}

int CHierarchyArray::ApplyFormationToSelection(int index, const qor::OrderServices& services,
                                               CTaskOrgArray* list, CHierarchyPlatoon** out) {
  return ActOnSelection(list, out, [&](CHierarchyPlatoon& node) {
    return node.ApplyFormationByIndex(index, services, this, false);
  });
}

int CHierarchyArray::IssueMissionToSelection(int index, const qor::OrderServices& services,
                                             CTaskOrgArray* list, CHierarchyPlatoon** out) {
  return ActOnSelection(list, out,
                        [&](CHierarchyPlatoon& node) { return node.IssueAIOrderByIndex(index, services); });
}

int CHierarchyArray::ApplyTacSopToSelection(int index, const qor::OrderServices& services,
                                            CTaskOrgArray* list, CHierarchyPlatoon** out) {
  return ActOnSelection(list, out,
                        [&](CHierarchyPlatoon& node) { return node.ApplyTacSopByIndex(index, services); });
}

int CHierarchyArray::ToggleOrderOnSelection(int bit, int* state, CTaskOrgArray* list,
                                            CHierarchyPlatoon** out) {
  return ActOnSelection(list, out, [&](CHierarchyPlatoon& node) {
    // A company hands the state it took to each of its platoons.
    return node.TestToggleOrder(bit, state, false, true);
  });
}

// Puts the selection on the list without giving it an order. Unlike ActOnSelection it also accepts
// elements when the caller asks for them; in that case the result is 1 while out stays null, so
// out alone does not tell success.
int CHierarchyArray::AddSelectedToTaskOrg(CTaskOrgArray* list, CHierarchyPlatoon** out, bool elements) {
  if (out) *out = nullptr;
  if (!list) return 0;
  // The side is set before the selection is looked up, so it changes even when the call then
  // returns 0.
  list->m_side = m_side;
  CObject* node = nullptr;
  int kind = 0;
  if (!GetSelectedItem(&node, &kind)) return 0;
  if (kind == qor::echelon::kElement) {
    if (!elements) return 0;
    static_cast<CHierarchyElement*>(node)->AddToTaskOrg(list);
    return 1;
  }
  auto* platoon = static_cast<CHierarchyPlatoon*>(node);
  if (out) *out = platoon;
  platoon->AddToTaskOrg(list, true, false, false);
  return 1;
}

// --- check marks of the hierarchy menus ---------------------------------------------------

CHierarchyPlatoon* CHierarchyArray::SelectedForCheck(int* enabled) const {
  // Starting from 1 means that a command stays enabled when nothing is selected; only a selected
  // node with locked input clears the flag. The check functions call this before their own early
  // returns, so enabled is filled in even when they answer 0.
  if (enabled) *enabled = 1;
  CHierarchyPlatoon* node = GetSelectedNode();
  // "Locked Setup" alone keeps the commands enabled.
  if (node && enabled && node->IsInputLocked()) *enabled = 0;
  return node;
}

int CHierarchyArray::IsSelectedOrderActive(int bit, int* enabled) const {
  const CHierarchyPlatoon* node = SelectedForCheck(enabled);
  if (!node) return 0;
  // A lock is the node's own word, not a toggle order; only the builder's
  // author sets locks, so only its menus show them.
  if (bit == 0x80000 || bit == 0x100000 || bit == 0x200000 || bit == 0x400000)
    return qor::HasApp() && qor::App().State().builder ? node->IsOrderAllowed(bit, false, nullptr) : 0;
  // A bit without an order type gives 0, which is tested first so that the node's orders are never
  // searched with an empty mask.
  const int type = ToggleBitToOrderType(bit);
  return type != 0 && node->m_orders->FindByMask(type) ? 1 : 0;
}

// The index counts within the names listed for this node's unit size and m_c2Mask, not within all
// templates, so the same index can mean another formation on another node. With three names
// listed, 0 to 2 are looked up and 3 gives 0.
int CHierarchyArray::IsSelectedFormation(int index, qor::UnitsComponent* units, int* enabled) const {
  const CHierarchyPlatoon* node = SelectedForCheck(enabled);
  const CFormationTemplateArray* templates = units ? units->GetFormationTemplates() : nullptr;
  if (!node || !templates) return 0;
  std::vector<std::string> names;
  templates->ListNames(node->GetUnitSize(), &names, node->m_c2Mask, false);
  if (index < 0 || index >= static_cast<int>(names.size())) return 0;
  return node->HasFormationNamed(names[static_cast<size_t>(index)], nullptr);
}

int CHierarchyArray::IsSelectedSpecialFormation(int key, qor::UnitsComponent* units, int* enabled) const {
  const CHierarchyPlatoon* node = SelectedForCheck(enabled);
  // The key goes straight to the node; the templates only have to exist.
  if (!node || !units || !units->GetFormationTemplates()) return 0;
  return node->IsAreaFormationSelected(key, nullptr);
}

// Works like IsSelectedFormation, but the names are also filtered by m_bosFlags, and a node with
// locked input is reported through locked instead of being checked.
int CHierarchyArray::IsSelectedMission(int index, qor::UnitsComponent* units, int* locked,
                                       int* enabled) const {
  if (locked) *locked = 0;
  const CHierarchyPlatoon* node = SelectedForCheck(enabled);
  const CUnitOrderArray* sops = units ? units->GetOrderSOPList() : nullptr;
  if (!node || !sops) return 0;
  // This comes after the test for the order list, so without units or their list a locked node
  // still leaves locked at 0.
  if (node->IsInputLocked()) {
    if (locked) *locked = 1;
    return 0;
  }
  std::vector<std::string> names;
  sops->ListAIOrderNames(&names, node->m_c2Mask, node->GetUnitSize(), node->m_bosFlags);
  if (index < 0 || index >= static_cast<int>(names.size())) return 0;
  return node->HasAIOrderNamed(names[static_cast<size_t>(index)], nullptr);
}
