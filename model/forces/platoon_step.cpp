// A platoon's part of each real-time pass: its order tick, its units'
// events, the post-step that keeps its path with its lead unit, and the
// path operations and node orders these use.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/date_time.h"
#include "model/battlefield/hole.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/order_services.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

namespace t = qor::order_type;

// The plain bits are what TestToggleOrder and ApplyOrderToPlatoon take; searching, adding or
// removing the order itself in m_orders needs the bit joined with kToggle, as in kStopToggle.
constexpr int kStopBit = 0x1;
constexpr int kSprintBit = 0x8;
constexpr int kMarchSpeedBit = 0x200;
constexpr int kDoNotEmplaceBit = 0x4000;
constexpr int kStopToggle = kStopBit | t::kToggle;
// Passed for a position or heading that the caller does not give, and preset in coordinates before
// a leader's point is looked up.
constexpr float kNone = -99.0f;
// The unit event bit that asks for the next conditional start.
constexpr int kConditionalStartEvent = 0x1;
// The unit event of an element moved in the force tree.
constexpr int kMovedInTreeEvent = 0x10;
// "Until released": the Start Time of a held enemy or neutral node.
constexpr int64_t kWaitIndefinitely = 999;

// Both coordinates must be 0 or more, so a point left at -99 fails.
bool IsValid(float x, float y) { return x >= 0.0f && y >= 0.0f; }

bool FirstNodeHasStop(const CNodeArray& path) {
  return !path.IsEmpty() && path.GetAt(0) && path.GetAt(0)->HasStop();
}

// The menu index of a formation node order's name among the templates of
// the node's size (-99 "Support By Fire", -1 the empty name and names not
// listed); -1 without templates.
int FormationListIndex(const std::string& name, const CHierarchyPlatoon& node, qor::UnitsComponent* units) {
  const CFormationTemplateArray* templates = units ? units->GetFormationTemplates() : nullptr;
  return templates ? templates->GetListIndex(name, node.GetUnitSize(), node.m_c2Mask) : -1;
}

// The formation node orders that a node applies: a listed template, or the
// empty and area names (which reach the node as -1, so the formation ends).
bool AppliesAtNode(const std::string& name, int index) {
  return index >= 0 || name.empty() || qor::area_formation::IsAreaName(name);
}

// The order stays owned by the node, so the pointer lasts no longer than the node's order list
// does.
CNOrdFormationOrder* FirstFormationNodeOrder(const CNode& node) {
  for (int i = 0; i < node.Orders().GetSize(); ++i) {
    if (auto* f = dynamic_cast<CNOrdFormationOrder*>(node.Orders().GetAt(i))) return f;
  }
  return nullptr;
}

}  // namespace

// --- entry points of the pass ------------------------------------------------------

int CHierarchyPlatoon::OrdersTick(const qor::OrderServices& services) {
  if (IsLocked(qor::lock::kSetup)) {
    // The setup lock ends at the first pass of play.
    SetLock(qor::lock::kSetup, false);
    CHierarchyArray* array = services.units ? services.units->GetHierarchy(m_side) : nullptr;
    if (array) array->UpdatePlatoonItem(this, "");
  }
  // A node whose count is zero loses its AI orders, formation and conditional starts before the
  // tick below, so that tick no longer sees them.
  if (CountUnitsWithCapability(0, services.units, services.db, false) == 0) {
    ClearAIOrders();
    ResetOrders(services, nullptr);
  }
  // The hold is applied again at each pass while the first node has a stop. ownOnly keeps it to
  // this node; the nodes below are held by their own ticks.
  if (FirstNodeHasStop(*m_path)) HoldAtStopNode(services, true);
  return m_orders->Tick(this, services);
}

// Walks the task organization of this node. Hierarchy entries get a stop on their first path node
// and the stop toggle; single units are halted, unless ownOnly is set. The answer 1 means the walk
// was made, even if nothing was held.
int CHierarchyPlatoon::HoldAtStopNode(const qor::OrderServices& services, bool ownOnly) {
  if (!services.units || !services.db) return 0;
  CTaskOrgArray list;
  AddToTaskOrg(&list, true, false, false);
  for (int i = 0; i < list.GetSize(); ++i) {
    const CTaskOrg* entry = list.GetAt(i);
    if (!entry) continue;
    if (entry->IsHierarchyKind()) {
      const auto& named = static_cast<const CHierarchyTaskOrg&>(*entry);
      CHierarchyPlatoon* node = services.units->FindPlatoonByName(named.m_name);
      // Entries carry names, so the node is looked up and then compared by address to find out
      // whether it is this one.
      if (!node || (ownOnly && node != this)) continue;
      if (!node->m_path->IsEmpty()) {
        // The enemy and neutral sides wait until they are released.
        node->m_path->GetAt(0)->SetStop(node->m_side != 0, CTimeSpan(kWaitIndefinitely));
      }
      int on = 1;
      node->TestToggleOrder(kStopBit, &on, true, false);
    } else if (!ownOnly) {
      if (CUnit* unit = services.units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, list.m_side)) {
        unit->Halt(entry->m_unitIndex, entry->m_unitArrayIndex, services.db);
      }
    }
  }
  return 1;
}

// Fires the conditional starts that the event satisfies, one per round, and answers 1 if there was
// any. A fired start either moves a formation on to its next path node or lets the units resume
// from their stops.
int CHierarchyPlatoon::OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                   const qor::OrderServices& services) {
  int fired = 0;
  for (;;) {
    CUOrdConditionalStart* start =
        m_orders->NotifyConditions(eventBits, unitIndex, unitArrayIndex, side, services.units, 0, 0);
    if (!start) break;
    // The bit is cleared after the first hit, so one such event does not release a whole chain of
    // waiting starts. Other bits stay set for the next round.
    eventBits &= ~kConditionalStartEvent;
    // The key is copied because the removal below can destroy the order that start points to. That
    // removal is also what lets the loop end: a start left in place could be found again.
    const int key = start->m_key;
    CUOrdPlatoonFormation* formation = GetFormationOrder();
    m_orders->RemoveConditionalStarts(key);
    if (key != 0 && formation) {
      // With nodes A, B, C the first is dropped and B's node orders run. With A, B just B remains,
      // the end of the path, and its orders are not run.
      if (m_path->GetSize() > 1) {
        m_path->RemoveAt(0);
        if (m_path->GetSize() > 1) RunNodeOrders(m_path->GetAt(0), services);
      }
      qor::App().OnPlatoonPathChanged(this);
      SetPathStart(services.units);
      // The node orders may have ended the formation or put another in place.
      if (GetFormationOrder() == formation) {
        // A copy is needed: ApplyFormationOrder takes the name by reference and removes the
        // formation order that holds it before reading the name.
        const std::string name = formation->m_formationName;
        ApplyFormationOrder(name, services, services.units ? services.units->GetHierarchy(m_side) : nullptr,
                            true, kNone, kNone, kNone);
      }
    } else {
      ResumeUnits(services);
    }
    fired = 1;
  }
  return fired;
}

void CHierarchyPlatoon::ResumeUnits(const qor::OrderServices& services) {
  if (!services.units) return;
  ForEachElement([&](const CHierarchyElement& e, int) {
    CUnit* unit = IsUsable(e) ? GetUnitOf(e, services.units) : nullptr;
    // A unit whose own path does not begin with a stop is left alone, since it has nothing to
    // resume from.
    if (!unit || unit->IsUnavailable(0) || !unit->m_path || !FirstNodeHasStop(*unit->m_path)) return;
    unit->ResumeFromStop(e.m_unitIndex, e.m_unitArrayIndex, services.db, false);
  });
}

// The leader wins wherever it stands among the children; without a usable leader the first usable
// child in order stands in. Null means no unit can lead.
CUnit* CHierarchyPlatoon::GetFirstUsableUnit(qor::UnitsComponent* units) const {
  if (!units) return nullptr;
  auto usable = [&](const CHierarchyElement& e) -> CUnit* {
    CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
    return unit && !unit->IsUnavailable(0) ? unit : nullptr;
  };
  if (const CHierarchyElement* leader = GetLeaderElement()) {
    if (CUnit* unit = usable(*leader)) return unit;
  }
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (CUnit* unit = e ? usable(*e) : nullptr) return unit;
  }
  return nullptr;
}

// Without a formation the units lead and the node copies the path of its first usable unit. With a
// formation the node's path leads, and just its start is moved to the leader.
int CHierarchyPlatoon::PostTick(const qor::OrderServices& services) {
  if (!services.units) return 0;
  std::unique_ptr<CNodeArray> held;
  if (!GetFormationOrder()) {
    if (const CUnit* lead = GetFirstUsableUnit(services.units)) {
      if (lead->m_path) {
        m_path = std::make_unique<CNodeArray>(*lead->m_path);
        // The second copy outlives m_path, which applying a node's formation can replace; the path
        // is issued again from it below.
        held = std::make_unique<CNodeArray>(*lead->m_path);
      }
      if (!m_path->IsEmpty()) {
        const bool stop = FirstNodeHasStop(*m_path);
        // Both states are read before either change, so exactly one correction is made when they
        // differ: a toggle without a stop is removed, a stop without a toggle gets one.
        const bool toggle = m_orders->FindByMask(kStopToggle) != nullptr;
        if (toggle && !stop) m_orders->RemoveOrdersOfType(kStopToggle);
        if (!toggle && stop) m_orders->AddNewOrder(kStopToggle);
        CNode* first = m_path->GetAt(0);
        if (CNOrdFormationOrder* f = first ? FirstFormationNodeOrder(*first) : nullptr) {
          // Copied because the order sits in a node of m_path and would go with it if the path
          // were replaced.
          const std::string name = f->m_formationName;
          const int index = FormationListIndex(name, *this, services.units);
          if (AppliesAtNode(name, index)) {
            CTaskOrgArray list;
            list.m_side = m_side;
            services.units->ApplyNodeFormation(index, &list, this, services);
          }
          if (held) {
            // The formation order is taken off the first node before the path is issued again;
            // left there, it would be found and applied once more.
            if (!held->IsEmpty()) held->GetAt(0)->RemoveNodeOrders(qor::node_order::kFormation);
            CopyPathToPosition(*held, services, true);
            return 1;
          }
        }
      }
    }
  }
  // An empty path becomes one node at the leader.
  SetPathStart(services.units);
  return 1;
}

// --- node orders and paths -----------------------------------------------------------

void CHierarchyPlatoon::RunNodeOrders(CNode* node, const qor::OrderServices& services) {
  // Works in two passes: the toggle orders are applied and removed first, then the first formation
  // order that applies is carried out and stays on the node.
  if (!node || !services.units) return;
  CNodeOrderArray& orders = node->Orders();
  // The index moves on past kept orders alone, because a removal shifts the rest down. From
  // toggle, formation, toggle, index 0 removes the first, steps over the formation, and index 1
  // removes the last.
  for (int i = 0; i < orders.GetSize();) {
    auto* toggle = dynamic_cast<CNOrdToggleOrder*>(orders.GetAt(i));
    if (!toggle) {
      ++i;
      continue;
    }
    // A bit that is no node attribute answers 0 and is dropped unapplied.
    const int bit = IsNodeToggleBit(toggle->m_toggleType);
    if (bit != 0) {
      CTaskOrgArray list;
      list.m_side = m_side;
      services.units->ApplyOrderToPlatoon(bit, &list, this, services, true, toggle->m_switchOn != 0, kNone,
                                          kNone, kNone, 0, 0);
    }
    orders.RemoveAt(i);
  }
  for (int i = 0; i < orders.GetSize(); ++i) {
    auto* formation = dynamic_cast<CNOrdFormationOrder*>(orders.GetAt(i));
    if (!formation) continue;
    const int index = FormationListIndex(formation->m_formationName, *this, services.units);
    // An order naming an unlisted template is passed over, so a later formation order on the same
    // node can still apply.
    if (!AppliesAtNode(formation->m_formationName, index)) continue;
    CTaskOrgArray list;
    list.m_side = m_side;
    services.units->ApplyNodeFormation(index, &list, this, services);
    break;
  }
}

// Moves the first node alone, so the first leg can change its length and heading. With nodes (100,
// 100) and (300, 100) and a leader at (150, 120), the path then runs from (150, 120) to (300,
// 100).
void CHierarchyPlatoon::SetPathStart(qor::UnitsComponent* units) {
  float x = kNone;
  float y = kNone;
  GetLeaderPathPoint(units, &x, &y, false);
  // Without a leader's point the path is left untouched, even when it is empty.
  if (!IsValid(x, y)) return;
  if (m_path->IsEmpty()) {
    m_path->ResetToPoint(x, y, m_side != 0);
    return;
  }
  m_path->GetAt(0)->m_x = x;
  m_path->GetAt(0)->m_y = y;
}

// The new path is built aside and swapped in last, so nodes may be the node's current path. It
// must not be read after the call in that case.
bool CHierarchyPlatoon::RebuildPathAt(const CNodeArray& nodes, float x, float y, CQorGameMap* map,
                                      bool withStart) {
  if (nodes.IsEmpty() || !nodes.GetAt(0)) return false;
  auto path = std::make_unique<CNodeArray>();
  const int made = withStart ? path->CopyWithStart(nodes, x, y, map) : path->CopyTranslated(nodes, x, y, map);
  // A copy that failed leaves the path as it was.
  if (!made) return false;
  m_path = std::move(path);
  return true;
}

// Starts the given path at the leader's point and hands it to the units. With no such point or a
// failed copy it answers 0 and the old path stays, unissued.
int CHierarchyPlatoon::CopyPathToPosition(const CNodeArray& nodes, const qor::OrderServices& services,
                                          bool withStart) {
  float x = kNone;
  float y = kNone;
  GetLeaderPathPoint(services.units, &x, &y, false);
  if (!IsValid(x, y) || !RebuildPathAt(nodes, x, y, services.map, withStart)) return 0;
  return IssuePath(services, false);
}

// Stores the path without issuing it to the units. The answer 1 does not tell whether the copy
// succeeded; 0 means there was no map.
int CHierarchyPlatoon::SetPathFrom(float x, float y, const CNodeArray& nodes, CQorGameMap* map,
                                   bool withStart) {
  if (!map) return 0;
  RebuildPathAt(nodes, x, y, map, withStart);
  return 1;
}

// Takes the nodes where they are, without moving them to the leader. The copy is complete before
// the old path is released, so nodes may be the current path.
int CHierarchyPlatoon::SetPath(const CNodeArray& nodes, const qor::OrderServices& services) {
  if (nodes.IsEmpty()) return 0;
  m_path = std::make_unique<CNodeArray>(nodes);
  return IssuePath(services, false);
}

void CHierarchyPlatoon::ResetPath(const qor::OrderServices& services, bool issue) {
  float x = 0.0f;
  float y = 0.0f;
  if (services.units) {
    float lx = kNone;
    float ly = kNone;
    GetLeaderPathPoint(services.units, &lx, &ly, false);
    // Without a leader's point the node stays at the origin rather than off the map.
    if (IsValid(lx, ly)) {
      x = lx;
      y = ly;
    }
  }
  CNodeArray fresh;
  fresh.ResetToPoint(x, y, m_side != 0);
  // Issuing needs units, database and map. If one is missing, the path is just stored and the
  // units keep what they had.
  if (issue && services.units && services.db && services.map) {
    SetPath(fresh, services);
  } else {
    m_path = std::make_unique<CNodeArray>(fresh);
  }
}

// Does nothing while a formation is in force, since the formation then places the units. Otherwise
// each available unit with a path of its own gets it rebuilt from the source's path.
void CHierarchyPlatoon::GiveUnitsPath(const CHierarchyPlatoon& source, const qor::OrderServices& services,
                                      bool mark) {
  if (GetFormationOrder() || !services.units) return;
  ForEachElement([&](const CHierarchyElement& e, int) {
    CUnit* unit = IsUsable(e) ? GetUnitOf(e, services.units) : nullptr;
    if (unit && !unit->IsUnavailable(0) && unit->m_path) {
      unit->m_path->BuildFromPlatoonPath(source.m_path.get(), unit, services.db, services.units,
                                         e.m_unitIndex, e.m_unitArrayIndex, services.map, mark);
    }
  });
  // The toggle follows this node's own path, not the source's, which may be another node. It is
  // passed by address, hence the variable.
  int stop = FirstNodeHasStop(*m_path) ? 1 : 0;
  TestToggleOrder(kStopBit, &stop, true, false);
}

// Hands m_path on to the units, through the formation if there is one and directly otherwise, then
// brings the toggles into line with the path. Answers 0 when a service is missing.
int CHierarchyPlatoon::IssuePath(const qor::OrderServices& services, bool keepFormation) {
  if (!services.units || !services.db || !services.map) return 0;
  CHierarchyArray* array = services.units->GetHierarchy(m_side);
  const bool deployment = qor::App().IsDeploymentPhase();
  // A path still being drawn (its last node provisional) is not handed on.
  const bool building = m_path->m_lastNodeProvisional != 0;
  if (array && !building) {
    CHierarchyCompany* company = nullptr;
    // company stays null for a node that is in no company, and the company's formation is then
    // treated as absent.
    array->FindPlatoonAndCompany(m_name, &company);
    const CUOrdPlatoonFormation* companyFormation = company ? company->GetFormationOrder() : nullptr;
    CUOrdPlatoonFormation* formation = GetFormationOrder();
    auto apply = [&](int bit, bool on) {
      CTaskOrgArray list;
      list.m_side = m_side;
      services.units->ApplyOrderToPlatoon(bit, &list, this, services, true, on, kNone, kNone, kNone, 0, 0);
    };
    if (!keepFormation) {
      // March speed is switched off first and comes back below only for a path that really moves,
      // so a halted node does not keep it.
      apply(kMarchSpeedBit, false);
      // The company's formation places its platoons anew.
      if (GetUnitSize() == qor::echelon::kPlatoon && companyFormation) {
        NotifyElements(kMovedInTreeEvent, array, services);
      }
    }
    if (formation) {
      // Worked out before the formation is applied again, because that removes the order and
      // formation must not be followed afterwards.
      const bool area = qor::area_formation::IsAreaName(formation->m_formationName);
      // An area formation is placed anew in the deployment phase only. With keepFormation set, a
      // node under a company formation is not placed again either.
      if (!(area && !deployment) && !(keepFormation && companyFormation)) {
        const std::string name = formation->m_formationName;
        ApplyFormationOrder(name, services, array, true, kNone, kNone, kNone);
      }
      if (!m_path->IsEmpty()) {
        const bool stop = FirstNodeHasStop(*m_path);
        // An area is occupied standing still, so a path without a stop gets one, here for the
        // listed nodes and units below as well.
        if (area && !stop) HoldAtStopNode(services, false);
        apply(kDoNotEmplaceBit, !stop);
      }
    } else {
      GiveUnitsPath(*this, services, false);
      m_orders->RemoveConditionalStarts(-99);
      if (!m_path->IsEmpty()) {
        CTaskOrgArray list;
        AddToTaskOrg(&list, false, false, false);
        services.units->ApplyStopStateToUnits(&list, FirstNodeHasStop(*m_path), services);
      }
      // A single node is a place, not a route: march speed needs a second node to go to and no
      // stop on the first.
      if (m_path->GetSize() > 1 && !FirstNodeHasStop(*m_path)) {
        if (!keepFormation) apply(kMarchSpeedBit, true);
        apply(kSprintBit, false);
      }
    }
  }
  // Stands outside the block above so that the stop toggle matches the path even while it is still
  // being drawn or no hierarchy was found.
  if (!m_path->IsEmpty()) {
    int stop = FirstNodeHasStop(*m_path) ? 1 : 0;
    TestToggleOrder(kStopBit, &stop, true, false);
  }
  return 1;
}

// --- resetting --------------------------------------------------------------------------

void CHierarchyPlatoon::ResetOrders(const qor::OrderServices& services,
                                    std::unique_ptr<CNodeArray>* pathCopy) {
  // With no orders nothing is done at all: the path, the toggles and the turrets keep their state.
  if (m_orders->IsEmpty()) return;
  std::unique_ptr<CNodeArray> kept;
  // Copied before the steps below, which can change m_path. It is skipped when the caller hands in
  // a copy.
  if (!pathCopy || !*pathCopy) kept = std::make_unique<CNodeArray>(*m_path);
  // This must come before the path is issued again. IssuePath applies a formation it finds, and
  // ApplyFormationOrder calls this method, so a formation left in place would send the calls round
  // in a circle.
  m_orders->RemoveFormationOrders();
  // AddConditionalStart refuses negative keys, so -99 cannot be the key of a start added there.
  m_orders->RemoveConditionalStarts(-99);
  if (services.units) {
    for (int bit : {kMarchSpeedBit, kDoNotEmplaceBit}) {
      CTaskOrgArray list;
      list.m_side = m_side;
      services.units->ApplyOrderToPlatoon(bit, &list, this, services, true, false, kNone, kNone, kNone, 0, 0);
    }
    ForEachElement([&](const CHierarchyElement& e, int) {
      if (CUnit* unit = GetUnitOf(e, services.units)) {
        unit->ClearTurretAim(e.m_detached, services.db, e.m_unitIndex, e.m_unitArrayIndex);
      }
    });
  }
  SetPathStart(services.units);
  // A caller that handed in its own copy re-issues the path itself.
  if (kept) CopyPathToPosition(*kept, services, true);
}

// Puts in fresh, empty containers without telling the units. Pointers to the old orders or path
// nodes are dead afterwards, and the path again has one node, at the origin.
void CHierarchyPlatoon::ResetOrdersAndPath() {
  m_orders = std::make_unique<CUnitOrderArray>();
  m_aiOrders = std::make_unique<CUnitOrderArray>();
  m_path = std::make_unique<CNodeArray>();
  m_path->ResetToPoint(0.0f, 0.0f, m_side != 0);
  ForEachElement([](CHierarchyElement& e, int) { e.m_mounted = 0; });
}

void CHierarchyPlatoon::AddConditionalStart(int key, qor::UnitsComponent* units) {
  if (key < 0 || !units) return;
  int earliest = 0;
  m_orders->FindEarliestConditionalStart(&earliest);
  // Just the earliest waiting key is compared: with 1 waiting, a second 1 is not added, but a 3
  // is.
  if (earliest == key) return;
  m_orders->Add(std::make_unique<CUOrdConditionalStart>(key, GetFormationOrder() ? 1 : 0, this, units));
}

void CHierarchyPlatoon::RemoveConditionalStarts(int key) { m_orders->RemoveConditionalStarts(key); }

// Replaces the present formation: it saves the offset, resets the orders, then places the node by
// template or area name. The name must not refer to the string inside the current formation order,
// which the reset removes.
int CHierarchyPlatoon::ApplyFormationOrder(const std::string& name, const qor::OrderServices& services,
                                           CHierarchyArray* array, bool keep, float x, float y,
                                           float heading) {
  if (!m_orders) return 0;
  const CHierarchyElement* leader = GetLeaderElement();
  const CUnit* unit = leader ? GetUnitOf(*leader, services.units) : nullptr;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  bool centroidMark = false;
  // A preset that no waiting start is expected to have, so an unchanged value reads as "none". Key
  // 0 is treated the same way below.
  int key = 99999;
  m_orders->FindEarliestConditionalStart(&key);
  CUOrdPlatoonFormation* formation = GetFormationOrder();
  // A formation with a later start pending keeps its offset. Otherwise the offset is centroid
  // minus leader: a centroid of (220, 140) and a leader at (200, 100) give (20, 40).
  if (formation && key != 99999 && key != 0) {
    formation->GetOffset(&offsetX, &offsetY);
  } else {
    centroidMark = true;
    float cx = 0.0f;
    float cy = 0.0f;
    int count = 0;
    if (unit && GetCentroid(&cx, &cy, &count, services.db, services.units)) {
      offsetX = cx - unit->m_x;
      offsetY = cy - unit->m_y;
    }
  }
  // Must follow the offset reading above, since it removes the order that holds the offset.
  ResetOrders(services, nullptr);
  // An empty name ends the formation: the units get the node's path directly, as no formation
  // order is left.
  if (name.empty()) {
    const CNodeArray copy(*m_path);
    CopyPathToPosition(copy, services, true);
    return 1;
  }
  if ((keep || leader) && services.units) {
    const CFormationTemplateArray* templates = services.units->GetFormationTemplates();
    const CFormationPlatoonTemplate* found = templates ? templates->FindByName(name) : nullptr;
    // The template's kind must equal the node's size exactly; ApplyFormationByName is content with
    // a shared bit.
    if (found && found->GetKind() == GetUnitSize()) {
      services.units->PlaceInFormation(name, this, services, offsetX, offsetY, centroidMark, keep, x, y,
                                       heading);
      SetPathStart(services.units);
    } else if (qor::area_formation::IsAreaName(name)) {
      services.units->OccupyAreaFormation(name, this, services, keep, x, y, heading);
    }
  }
  // Also reached when the name fits neither a template of this size nor an area; the node is then
  // left without a formation.
  return 1;
}

int CHierarchyPlatoon::StartOrders(const qor::OrderServices& services, bool skipped) {
  if (!services.map || !services.units || !services.db || m_path->IsEmpty() || IsLocked(qor::lock::kSetup)) {
    return 0;
  }
  // The conditions above are still checked, so a skipped node answers 0 or 1 as it would
  // otherwise, but nothing is moved or issued.
  if (skipped) return 1;
  // Read before the path is moved, to be compared with the heading afterwards.
  const float heading = m_path->GetFirstLegHeading();
  float x = kNone;
  float y = kNone;
  GetLeaderPathPoint(services.units, &x, &y, false);
  // Without a leader's point (-99) the path stays where it is: clamped into
  // the map, "no point" would move it to the map's corner.
  if (IsValid(x, y)) {
    float width = 0.0f;
    float height = 0.0f;
    if (qor::GetMapExtent(services.map, &width, &height)) {
      // A leader outside the map is brought to its edge: x = 10250 on a map 10000 wide becomes
      // 10000.
      x = std::clamp(x, 0.0f, width);
      y = std::clamp(y, 0.0f, height);
    }
    const CNode* first = m_path->GetAt(0);
    // Shifts the path as a whole, by the distance from its first node to the leader: (100, 100) to
    // (130, 90) is a shift of (30, -10).
    if (first) m_path->TranslateBy(x - first->m_x, y - first->m_y, services.map);
  }
  const CUOrdPlatoonFormation* formation = GetFormationOrder();
  const bool area = formation && qor::area_formation::IsAreaName(formation->m_formationName);
  // A plain shift keeps the first leg's heading, so the path is issued again only if that heading
  // changed or an area must be occupied. Otherwise the AI order starts.
  if (m_path->GetFirstLegHeading() != heading || area) {
    IssuePath(services, false);
  } else {
    StartAIOrder(services);
  }
  return 1;
}

int CHierarchyPlatoon::ReapplyFormation(const qor::OrderServices& services) {
  if (!m_orders || !services.units || !services.db || !services.map) return 0;
  const CUOrdPlatoonFormation* formation = GetFormationOrder();
  if (!formation) return 0;
  // Outside the deployment phase an area formation stays where it was occupied; IssuePath keeps
  // the same rule.
  if (qor::area_formation::IsAreaName(formation->m_formationName) && !qor::App().IsDeploymentPhase())
    return 0;
  const std::string name = formation->m_formationName;
  ApplyFormationOrder(name, services, services.units->GetHierarchy(m_side), true, kNone, kNone, kNone);
  return 1;
}

int CHierarchyPlatoon::ApplyFormationByName(const std::string& name, const qor::OrderServices& services) {
  if (!services.units || !services.db || name.empty()) return 0;
  const CFormationTemplateArray* templates = services.units->GetFormationTemplates();
  const CFormationPlatoonTemplate* found = templates ? templates->FindByName(name) : nullptr;
  // A template may serve several sizes, so one shared bit is enough.
  if (!found || (found->GetKind() & GetUnitSize()) == 0) return 0;
  const int c2 = found->m_commandAndControl;
  // Either neither side names a command and control kind, or they share a bit. A template with 6
  // suits a node with 2, but not one with 1 or 0.
  if (!((c2 <= 0 && m_c2Mask <= 0) || (c2 & m_c2Mask) != 0)) return 0;
  return services.units->ApplyFormationTemplate(*found, this, services);
}

// Stricter on size than ApplyFormationByName, as the kind must match exactly, but it does not look
// at the command and control mask.
int CHierarchyPlatoon::ApplyFormationTemplate(const std::string& name, const qor::OrderServices& services) {
  if (!services.units || !services.db || name.empty()) return 0;
  const CFormationTemplateArray* templates = services.units->GetFormationTemplates();
  const CFormationPlatoonTemplate* found = templates ? templates->FindByName(name) : nullptr;
  if (!found || found->GetKind() != GetUnitSize()) return 0;
  return services.units->ApplyFormationTemplate(*found, this, services) ? 1 : 0;
}

int CHierarchyPlatoon::ApplyFormationByIndex(int index, const qor::OrderServices& services,
                                             CHierarchyArray* array, bool keep) {
  if (!m_orders || !services.units) return 0;
  const CFormationTemplateArray* templates = services.units->GetFormationTemplates();
  if (!templates) return 0;
  std::vector<std::string> names;
  // The same filter as in FillOrderMenus, so an index counts the names in the order in which the
  // menu shows them. Changing one call without the other would pick the wrong template.
  templates->ListNames(GetUnitSize(), &names, m_c2Mask, false);
  std::string name;
  if (index == -99) {
    name = qor::area_formation::kSupportByFire;
  } else if (index == -88) {
    name = qor::area_formation::kPositionArea;
  } else if (index >= 0) {
    // An index past the list is refused before anything is reset. Other negative indexes, such as
    // -1, leave the name empty, which ends the formation.
    if (index >= static_cast<int>(names.size())) return 0;
    name = names[static_cast<size_t>(index)];
  }
  return ApplyFormationOrder(name, services, array, keep, kNone, kNone, kNone);
}

// --- company and array walks ---------------------------------------------------------------

int CHierarchyCompany::OrdersTick(const qor::OrderServices& services) {
  // The platoons tick before the company, whose own orders thus run on what the platoons have just
  // done.
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.OrdersTick(services); });
  return CHierarchyPlatoon::OrdersTick(services);
}

int CHierarchyCompany::StartOrders(const qor::OrderServices& services, bool skipped) {
  // Here the company goes first: if it cannot start, none of its platoons is started.
  if (!CHierarchyPlatoon::StartOrders(services, skipped)) return 0;
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.StartOrders(services, skipped); });
  return 1;
}

int CHierarchyCompany::OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                   const qor::OrderServices& services) {
  // The event goes to the first node that reacts: the company itself, then its platoons in child
  // order. Later platoons do not hear of it.
  if (CHierarchyPlatoon::OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, services)) return 1;
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && p->OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, services)) return 1;
  }
  return 0;
}

int CHierarchyCompany::PostTick(const qor::OrderServices& services) {
  // The platoons settle their paths before the company adjusts its own.
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.PostTick(services); });
  CHierarchyPlatoon::PostTick(services);
  return 1;
}

void CHierarchyCompany::ResumeUnits(const qor::OrderServices& services) {
  CHierarchyPlatoon::ResumeUnits(services);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.ResumeUnits(services); });
}

void CHierarchyCompany::ResetOrdersAndPath() {
  CHierarchyPlatoon::ResetOrdersAndPath();
  ForEachPlatoon([](CHierarchyPlatoon& p, int) { p.ResetOrdersAndPath(); });
}

int CHierarchyArray::OrdersTick(const qor::OrderServices& services) {
  // Works from the bottom up: companies with their platoons, then the platoons directly under the
  // array, then the array's own orders.
  ForEachCompany([&](CHierarchyCompany& c, int) { c.OrdersTick(services); });
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.OrdersTick(services); });
  return CHierarchyPlatoon::OrdersTick(services);
}

int CHierarchyArray::OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                 const qor::OrderServices& services) {
  // Conditions on this side's nodes are not notified of the other sides' events.
  if (side != m_side) return 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    // A child that is not a platoon answers null here and is asked for as a company; a child that
    // is neither is passed over.
    CHierarchyPlatoon* node = GetPlatoon(i);
    if (!node) node = GetCompany(i);
    if (node && node->OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, services)) return 1;
  }
  return 0;
}

int CHierarchyArray::PostTick(const qor::OrderServices& services) {
  // Walks the children in their order, companies and platoons mixed. The array's own path is not
  // adjusted here, unlike its orders in OrdersTick.
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyPlatoon* node = GetPlatoon(i);
    if (!node) node = GetCompany(i);
    if (node) node->PostTick(services);
  }
  return 1;
}
