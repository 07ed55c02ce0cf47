// Orders to platoons, companies and whole sides: the command bit recorded
// on each node and carried down to its units, the menu states, the tree
// window of a side, detaching units from their group, and the AI orders
// the nodes hand to the units component.

#include <algorithm>

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace {

constexpr int kStopBit = 0x1;
constexpr int kDismountBit = 0x8000;
constexpr int kSuppressBit = 0x10000;
constexpr int kMountBit = 0x20000;
constexpr int kLockedInvisible = 0x400000;
constexpr int kInputLocks = 0x700000;
constexpr float kNone = -99.0f;

bool IsLockBit(int bit) { return bit == 0x80000 || bit == 0x100000 || bit == 0x200000 || bit == 0x400000; }

bool TreeOpen(const CHierarchyArray* hierarchy) {
  return hierarchy && hierarchy->GetTree() && hierarchy->GetTree()->IsShown();
}

}  // namespace

int CQorUnits::ApplyOrderToPlatoon(int standingBit, CTaskOrgArray* list, CHierarchyPlatoon* node,
                                   const qor::OrderServices& services, bool given, bool on, float x, float y,
                                   float radius, int value1, int value2) {
  int state = on ? 1 : 0;
  float range = radius;
  return ApplyOrderToPlatoon(standingBit, list, node, services, given, &state, x, y, &range, value1 != 0,
                             value2 != 0);
}

int CQorUnits::ApplyOrderToPlatoon(int bit, CTaskOrgArray* units, CHierarchyPlatoon* node,
                                   const qor::OrderServices& services, bool explicitState, int* stateInOut,
                                   float x, float y, float* rangeInOut, bool noPlace, bool checkLocks) {
  int localState = 1;
  int& state = stateInOut ? *stateInOut : localState;
  float localRange = kNone;
  float& range = rangeInOut ? *rangeInOut : localRange;
  if (!units) return 0;
  CQorDatabase* db = services.db;
  CQorGameMap* map = services.map;
  // Without a node only the units already listed take the bit (a unit
  // joining its platoon takes the platoon's march speed this way).
  if (!node) return ApplyCommandToUnits(units, bit, db, map, explicitState, state, x, y, range, checkLocks);

  const bool lockChange = IsLockBit(bit);
  node->AddToTaskOrg(units, false, lockChange, lockChange);
  std::vector<CHierarchyPlatoon*> targets;
  if (node->GetUnitSize() == qor::echelon::kArray) {
    const auto* array = static_cast<const CHierarchyArray*>(node);
    for (int i = 0; i < array->GetChildCount(); ++i) {
      const CHierarchyPlatoon* child = array->GetPlatoon(i);
      if (!child) child = array->GetCompany(i);
      if (!child) continue;
      if (CHierarchyPlatoon* found = FindPlatoonByName(child->m_name)) targets.push_back(found);
    }
  } else {
    targets.push_back(node);
  }

  const bool deployment = qor::HasApp() && qor::App().IsDeploymentPhase();
  for (CHierarchyPlatoon* p : targets) {
    int taken = state;
    if (!p->TestToggleOrder(bit, &taken, explicitState, checkLocks)) continue;
    state = taken;
    switch (bit) {
      case kStopBit:
        // The toggle already put the Stop on the first node or took it off.
        if (p->m_path->IsEmpty()) break;
        if (map && !noPlace) p->IssuePath(services, true);
        if (!p->m_path->IsEmpty() && p->m_path->GetAt(0) && p->m_path->GetAt(0)->HasStop()) {
          int stopOn = 1;
          p->TestToggleOrder(kStopBit, &stopOn, true, false);
        }
        break;
      case kDismountBit:
        if (deployment) break;
        if (state != 0) {
          if (p->AllUnitsSatisfy(this, db, 64)) break;
          if (checkLocks) {
            // The platoon halts where it is before its carriers unload.
            CTaskOrgArray halted;
            int stopState = 1;
            float stopRange = kNone;
            ApplyOrderToPlatoon(kStopBit, &halted, p, services, true, &stopState, kNone, kNone, &stopRange,
                                true, false);
          }
          if (!p->m_orders->FindByMask(qor::order_type::kDismount))
            p->m_orders->AddOrder(std::make_unique<CUOrdDismount>());
        } else {
          p->m_orders->RemoveOrdersOfType(qor::order_type::kDismount);
        }
        break;
      case kMountBit:
        if (qor::HasApp() && qor::App().IsClockDisplayOn()) {
          if (state != 0) continue;
          p->m_orders->RemoveOrdersOfType(qor::order_type::kMount);
        }
        if (state == 0 && deployment) {
          // In the set-up a mount taken back is a dismount, for the later
          // targets and the units too.
          bit = kDismountBit;
          state = 1;
        }
        break;
      case kSuppressBit:
        if (state != 0) {
          if (x <= 0.0f || y <= 0.0f) return 0;
          const float r = p->SumUnitValue(this, db, kNone, kNone);
          range = std::max(range, r);
          auto* order = dynamic_cast<CUOrdSuppress*>(p->m_orders->FindByMask(qor::order_type::kSuppress));
          if (!order)
            order = static_cast<CUOrdSuppress*>(p->m_orders->AddOrder(std::make_unique<CUOrdSuppress>()));
          order->m_x = x;
          order->m_y = y;
          order->m_radius = r;
          if (p->GetUnitSize() == qor::echelon::kCompany) {
            const auto* company = static_cast<const CHierarchyCompany*>(p);
            for (int i = 0; i < company->GetChildCount(); ++i) {
              // One suppress order each: the copy takes the place of any other.
              if (CHierarchyPlatoon* platoon = company->GetPlatoon(i))
                platoon->m_orders->AddOrder(std::make_unique<CUOrdSuppress>(*order));
            }
          }
        } else {
          p->m_orders->RemoveOrdersOfType(qor::order_type::kSuppress);
        }
        break;
      default: break;
    }
  }

  const int result = ApplyCommandToUnits(units, bit, db, map, true, state, x, y, range, checkLocks);
  if (result == 0) return 0;
  for (CHierarchyPlatoon* p : targets) {
    if (bit == kDismountBit) {
      if (deployment && state != 0) p->ReapplyFormation(services);
      continue;
    }
    if (!lockChange) continue;
    CHierarchyArray* hierarchy = PresentHierarchy(p->m_side);
    if (!hierarchy) continue;
    if (bit == kLockedInvisible && state == 0) {
      // A node made visible again has no items: its tree is built anew.
      hierarchy->FillTree(this);
      if (p->m_side == 0 && db && db->GetPieceList() && (TreeOpen(hierarchy) || m_treeShown)) {
        ShowHierarchyTree(0, db->GetPieceList());
        ShowHierarchyTree(0, db->GetPieceList());
      }
    } else {
      hierarchy->UpdatePlatoonItem(p, "");
    }
  }
  return result;
}

// --- menus and the tree window -----------------------------------------------------------------

int CQorUnits::GetPlatoonSopFlags(int bit, CHierarchyPlatoon* platoon, int* ticked) {
  int localTicked = 0;
  int& t = ticked ? *ticked : localTicked;
  t = 0;
  if (!platoon) return 0;
  int inputAllowed = 0;
  t = platoon->IsOrderAllowed(bit, false, &inputAllowed);
  // The player never sets locks; the scenario builder's author does.
  if (IsLockBit(bit)) return qor::HasApp() && qor::App().State().builder ? 1 : 0;
  return platoon->IsInputLocked() ? 0 : 1;
}

int CQorUnits::GetNodeMissionCheckState(int index, CHierarchyPlatoon* platoon, int* ticked) {
  int localTicked = 0;
  int& t = ticked ? *ticked : localTicked;
  t = 0;
  if (!platoon || !HasOrderSOPList() || platoon->IsInputLocked()) return 0;
  if (index >= 0) {
    std::vector<std::string> names;
    m_sopList->ListAIOrderNames(&names, platoon->m_c2Mask, platoon->GetUnitSize(), platoon->m_bosFlags);
    if (index >= static_cast<int>(names.size())) return 0;
    t = platoon->HasAIOrderNamed(names[static_cast<size_t>(index)], nullptr);
  }
  // No other mission is given while one is being placed on the map.
  return m_placingOrderShown ? 0 : 1;
}

int CQorUnits::ShowHierarchyTree(int side, const CPieceArray* pieces) {
  if (!pieces || side < 0 || side > 2) return 0;
  CHierarchyArray* target = m_hierarchies[side].get();
  if (!target || !target->GetTree()) return 0;
  // Showing or hiding a tree opens or closes its hierarchy's window.
  if (target->GetTree()->IsShown()) {
    target->GetTree()->SetShown(false);
    m_treeShown = 0;
    return 1;
  }
  for (int other = 0; other < 3; ++other) {
    CHierarchyArray* hierarchy = other == side ? nullptr : PresentHierarchy(other);
    if (!TreeOpen(hierarchy)) continue;
    hierarchy->GetTree()->SetShown(false);
  }
  target->FillTree(this);
  target->GetTree()->SetShown(true);
  m_treeShown = 1;
  m_treeSide = side;
  return 1;
}

// --- detaching units from their group -----------------------------------------------------------

bool CQorUnits::CanDetach(int unitIndex, int plan, int side) {
  const CUnit* unit = GetUnit(unitIndex, plan, side);
  if (unit && unit->IsLocked(kInputLocks)) return false;
  const CHierarchyArray* hierarchy = PresentHierarchy(side);
  int level = 0;
  const CHierarchyElement* element =
      hierarchy ? hierarchy->FindElementOfUnit(unitIndex, plan, side, &level) : nullptr;
  return element && level != qor::echelon::kArray && !element->m_detached;
}

void CQorUnits::DetachUnit(int unitIndex, int plan, int side, const qor::OrderServices& services) {
  CHierarchyArray* hierarchy = PresentHierarchy(side);
  int level = 0;
  CHierarchyElement* element =
      hierarchy ? hierarchy->FindElementOfUnit(unitIndex, plan, side, &level) : nullptr;
  if (element) element->RefreshState(hierarchy, services, level);
}

int CQorUnits::UpdateUnitGroup(int unitIndex, int plan, int side, const qor::OrderServices& services,
                               bool respectLocks) {
  if (unitIndex < 0 || side < 0 || (plan < 0 && side != 0) || !services.db) return 0;
  if (respectLocks) {
    const CUnit* unit = GetUnit(unitIndex, plan, side);
    if (unit && unit->IsLocked(kInputLocks)) return 0;
  }
  const CHierarchyArray* hierarchy = PresentHierarchy(side);
  int level = 0;
  const CHierarchyElement* element =
      hierarchy ? hierarchy->FindElementOfUnit(unitIndex, plan, side, &level) : nullptr;
  if (!element) return 0;
  CHierarchyPlatoon* platoon = nullptr;
  CHierarchyCompany* company = nullptr;
  hierarchy->FindElementByName(element->m_name, &platoon, &company);
  auto holdsOrders = [](const CHierarchyPlatoon* node) {
    return node && (node->m_orders->FindFormationOrder() || node->m_orders->FindAIOrder());
  };
  if (!holdsOrders(platoon) && !holdsOrders(company)) return 0;
  DetachUnit(unitIndex, plan, side, services);
  return 1;
}

// --- AI orders and tactical SOPs ----------------------------------------------------------------

int CQorUnits::ApplyAIOrderToPlatoon(CUOrdAIOrder* order, const qor::OrderServices& services,
                                     CHierarchyPlatoon* node, float x, float y, bool direct) {
  if (!order || !node) return 0;
  // A mission the player gives is placed first: its data are pointed out on
  // the map and its sheet filled in before the node takes it.
  if (!direct) return BeginAIOrderInput(order, services, node, x, y);
  return node->AssignAIOrder(order, services);
}

int CQorUnits::ApplyTacSopToPlatoon(CUOrdAIOrder* order, const qor::OrderServices& services,
                                    CHierarchyPlatoon* node, float x, float y, bool) {
  if (!order || !node) return 0;
  // The player sets the order's values on its data sheet, which saves it to
  // the node for later; an order that asks nothing is saved at once.
  return BeginAIOrderDataSheet(order, services, node, x, y);
}
