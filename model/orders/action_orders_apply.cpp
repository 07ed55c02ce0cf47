// What the orient, detach, recalculate, assign-path and suppress orders do
// when data are handed to them, when they are applied and when they run.

#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// A Stop that holds a computer side until something releases it.
const CTimeSpan kHeldStop(999);

// Side 0 is the one that isn't held. The result is passed on as the stop flag when a path gets its
// first node or a facing node.
bool Holds(const CHierarchyPlatoon& node) { return node.m_side != 0; }

// Tests for a shared bit, not an equal mask, so an order whose type mask carries several bits
// still matches. Empty slots in the list are skipped.
bool HasOrderBit(const CUnitOrderArray& orders, int bit) {
  for (int i = 0; i < orders.GetSize(); ++i) {
    if (orders.GetAt(i) && (orders.GetAt(i)->TypeMask() & bit)) return true;
  }
  return false;
}

}  // namespace

namespace qor {

// Turns an order's target into the nodes that get it. A single node is returned as it is, without
// a lookup. For a force array, each platoon or company child is looked up by name among the units'
// own nodes, so orders land on the live node and not on the array's child. A child with no live
// match drops out, and a null target gives an empty list, so callers' loops simply do nothing. The
// pointers are borrowed.
std::vector<CHierarchyPlatoon*> ReceivingNodes(CHierarchyPlatoon* target, UnitsComponent* units) {
  std::vector<CHierarchyPlatoon*> nodes;
  if (!target) return nodes;
  auto* array = dynamic_cast<CHierarchyArray*>(target);
  // Both tests must hold before the target is split up: an array object whose unit size is not
  // kArray is treated as one node.
  if (!array || target->GetUnitSize() != echelon::kArray) {
    nodes.push_back(target);
    return nodes;
  }
  for (int i = 0; i < array->GetChildCount(); ++i) {
    CHierarchyPlatoon* child = array->GetPlatoon(i);
    if (!child) child = array->GetCompany(i);
    if (!child || !units) continue;
    if (CHierarchyPlatoon* live = units->FindPlatoonByName(child->m_name)) nodes.push_back(live);
  }
  return nodes;
}

// Gives the named element a lane to drive to. Its own complete lane comes first and sets hasEnd;
// otherwise it gets the next usable start in rotation, with hasEnd false. Taking an own lane does
// not advance the rotation, and the rotation ignores names, so the same lane can also be dealt to
// another element. When the result is false the coordinates are left untouched.
bool BreachLaneCursor::Next(const std::string& name, float* sx, float* sy, float* ex, float* ey,
                            bool* hasEnd) {
  const auto& names = m_lanes.m_laneNames;
  const auto& lanes = m_lanes.m_lanes;
  // Names and lanes are parallel lists, so the shorter one sets the limit. With a count of zero
  // both loops are skipped, which also keeps m_next from indexing an empty list.
  const size_t count = std::min(names.size(), lanes.size());
  *hasEnd = false;
  // An element's own lane, when all its points are there; a lane named after
  // it but incomplete counts as no lane of its own.
  for (size_t i = 0; i < count; ++i) {
    // The first lane with a matching name decides; a later duplicate is not looked at, because the
    // loop ends after this one either way.
    if (names[i] != name) continue;
    const auto& l = lanes[i];
    if (l.startX > 0.0f && l.startY > 0.0f && l.endX > 0.0f && l.endY > 0.0f) {
      *sx = l.startX;
      *sy = l.startY;
      *ex = l.endX;
      *ey = l.endY;
      *hasEnd = true;
      return true;
    }
    break;
  }
  // The next usable start in turn; one full cycle without one ends the
  // search instead of going round for ever.
  for (size_t tries = 0; tries < count; ++tries) {
    const auto& l = lanes[m_next];
    if (++m_next == count) {
      m_next = 0;
      // The offset grows only when a negative pass ends, so each size is used on both sides:
      // offset 1 with sign +1 is followed by 1 with -1, then 2 with +1.
      if (m_cycleSign < 0.0f) ++m_cycleOffset;
      m_cycleSign = -m_cycleSign;
    }
    // m_next has already moved on, so an unusable start uses up one try and the search goes to the
    // following lane.
    if (l.startX <= 0.0f || l.startY <= 0.0f) continue;
    // Spreads elements that share a start when there are more of them than lanes. Offset 2 with
    // sign -1 gives a shift of -20; with a lane direction of 0 the sine is 0 and the cosine 1, so
    // the start moves by -20 in y alone.
    const float shift = static_cast<float>(m_cycleOffset) * m_cycleSign * 10.0f;
    *sx = l.startX + std::sin(m_lanes.m_laneDirection) * shift;
    *sy = l.startY + std::cos(m_lanes.m_laneDirection) * shift;
    return true;
  }
  return false;
}

}  // namespace qor

// --- orient direction --------------------------------------------------------

int CUOrdOrientDirection::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*,
                                      CHierarchyPlatoon* platoon, const qor::OrderServices&) {
  if (!platoon) return 0;
  if (!datum) return 1;
  // Each kind handled here supplies the point to face. Another kind leaves the earlier point as it
  // was and still returns 1.
  switch (datum->GetKindBit()) {
    case qor::data_kind::kObjective:
    case qor::data_kind::kObstacleLine: datum->GetCentre(&m_x, &m_y); break;
    // The target is copied unchecked. If a coordinate is negative, Tick ignores the point and may
    // use the mission heading instead.
    case qor::data_kind::kIFPositionArea:
      m_x = static_cast<CUOrdAIOrderDataSBFLocation*>(datum)->m_targetX;
      m_y = static_cast<CUOrdAIOrderDataSBFLocation*>(datum)->m_targetY;
      break;
    case qor::data_kind::kSBFLocation: {
      const auto* sbf = static_cast<CUOrdAIOrderDataSBFLocation*>(datum);
      // A negative coordinate means no target was given, and the centre of the area is faced
      // instead. Zero counts as given, in line with the test in Tick.
      const bool target = sbf->m_targetX >= 0.0f && sbf->m_targetY >= 0.0f;
      m_x = target ? sbf->m_targetX : sbf->m_areaX;
      m_y = target ? sbf->m_targetY : sbf->m_areaY;
      break;
    }
    default: break;
  }
  return 1;
}

// Queues a separate copy on each receiving node, since Tick writes m_heading and the nodes turn
// from different places at different times.
int CUOrdOrientDirection::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                                const qor::OrderServices& services) {
  if (!target || !services.units) return 0;
  for (CHierarchyPlatoon* node : qor::ReceivingNodes(target, services.units))
    node->m_orders->AddOrder(std::make_unique<CUOrdOrientDirection>(*this));
  return 1;
}

// Returns 1 while the node has to wait and 0 once the order is over, whether or not a turn was
// added.
int CUOrdOrientDirection::Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon || !services.units || !services.map || !services.db) return 0;
  qor::UnitTestContext context;
  context.units = services.units;
  context.obstacles = services.obstacles;
  context.db = services.db;
  context.map = services.map;
  // The node turns once its units have stopped and its teams are out.
  if (!platoon->TestCondition(qor::unit_test::kHaltedAtStopNoMount, context, 99999, 100)) return 1;
  // A dismount order still in the node's list means that unloading is not finished, so the turn
  // waits for it.
  if (HasOrderBit(*platoon->m_orders, qor::order_type::kDismount)) return 1;
  if (platoon->m_path->GetSize() == 0) return 0;
  platoon->SetPathStart(services.units);
  // The size is tested again because SetPathStart works on the path between the two checks.
  const CNode* first = platoon->m_path->GetSize() > 0 ? platoon->m_path->GetAt(0) : nullptr;
  if (!first) return 0;
  if (m_x >= 0.0f && m_y >= 0.0f) {
    // The arguments are x first, then y, so heading 0 points along positive y and grows towards
    // positive x. A point 100 further in x at the same y gives atan2(100, 0), about 1.57.
    m_heading = std::atan2(m_x - first->m_x, m_y - first->m_y);
  } else if (m_useMissionDirection) {
    m_heading = qor::App().GetMissionHeading(platoon->m_side);
  }
  // No heading to turn to: the order ends with the path as it was.
  if (m_heading == -99.0f) return 0;
  CNodeArray copy(*platoon->m_path);
  // The facing node is tried on a copy, and the node's path is replaced only if the insertion
  // succeeds.
  if (copy.InsertFacingNode(m_heading, services.map, Holds(*platoon))) platoon->SetPath(copy, services);
  return 0;
}

// --- detach units --------------------------------------------------------------

int CUOrdDetachUnits::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*, CHierarchyPlatoon*,
                                  const qor::OrderServices&) {
  // Teams that travel dismounted stay with their elements.
  if (datum && datum->GetKindBit() == qor::data_kind::kModeOfTravel &&
      (static_cast<CUOrdAIOrderDataModeOfTravel*>(datum)->m_mode & 0x2) && m_kind == 1)
    m_skip = 1;
  return 1;
}

// Takes effect at once on the receiving nodes; nothing is queued for a later Tick. A skipped order
// still returns 1, so it counts as handled and not as failed.
int CUOrdDetachUnits::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                            const qor::OrderServices& services) {
  if (!target || !services.units) return 0;
  if (m_skip) return 1;
  for (CHierarchyPlatoon* node : qor::ReceivingNodes(target, services.units))
    node->RefreshCarriedUnits(services, m_kind, m_detach != 0);
  return 1;
}

// --- recalculate data ------------------------------------------------------------

int CUOrdRecalculateData::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*, CHierarchyPlatoon*,
                                      const qor::OrderServices&) {
  // Keeps the name, not the datum, so Apply looks the datum up afresh in the array it is given. A
  // name handed over twice is calculated twice.
  if (datum) m_dataNames.push_back(datum->m_dataName);
  return 1;
}

// Recalculates the named data for one node. A force array is represented by its first platoon or
// company child, and an array without such a child returns 0 before anything is calculated.
int CUOrdRecalculateData::Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                                const qor::OrderServices& services) {
  if (!target || !services.units || !data) return 0;
  CHierarchyPlatoon* node = target;
  if (auto* array = dynamic_cast<CHierarchyArray*>(target);
      array && target->GetUnitSize() == qor::echelon::kArray) {
    node = nullptr;
    for (int i = 0; !node && i < array->GetChildCount(); ++i) {
      node = array->GetPlatoon(i);
      if (!node) node = array->GetCompany(i);
    }
    if (!node) return 0;
  }
  // Runs in the order the names came in, so a later datum is calculated after the earlier ones.
  // Names no longer in the array are passed over.
  for (const std::string& name : m_dataNames) {
    if (CUOrdAIOrderData* d = data->FindByName(name)) d->Calculate(data, node, services, 0);
  }
  return 1;
}

// --- assign path ---------------------------------------------------------------------

int CUOrdAssignPath::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*, CHierarchyPlatoon* platoon,
                                 const qor::OrderServices&) {
  if (!platoon) return 0;
  if (!datum) return 1;
  switch (datum->GetKindBit()) {
    case qor::data_kind::kRoute:
      m_path = std::make_unique<CNodeArray>(*static_cast<CUOrdAIOrderDataRoute*>(datum)->m_path);
      // An empty route has no first node to stop, hence the size test.
      if (m_path->GetSize() > 0) m_path->GetAt(0)->SetStop(Holds(*platoon), kHeldStop);
      break;
    case qor::data_kind::kIFPositionArea:
    case qor::data_kind::kSBFLocation:
    // The order keeps its own clone, because Apply needs the datum's entries or lanes to place
    // each node.
    case qor::data_kind::kBreachLane: m_datum = datum->Clone(); break;
    default: break;
  }
  return 1;
}

namespace {

// The node takes the support-by-fire or position-area formation at its own
// entry of the datum, else at the datum's point.
void PlaceOnPosition(CHierarchyPlatoon& node, const CUOrdAIOrderDataSBFLocation& datum, const char* formation,
                     const qor::OrderServices& s) {
  // -99 stands for no position or direction and is what the formation call receives if no usable
  // point is found.
  float x = -99.0f;
  float y = -99.0f;
  float direction = -99.0f;
  for (size_t i = 0; i < datum.m_platoonNames.size() && i < datum.m_entries.size(); ++i) {
    if (datum.m_platoonNames[i] != node.m_name) continue;
    // The list of object names may be shorter than the entries; a missing name is treated as
    // empty, and the entry's own coordinates are used.
    const std::string object = i < datum.m_objectNames.size() ? datum.m_objectNames[i] : std::string();
    if (object.empty() || !qor::data::FindHelpObject(s.map, object, &x, &y, &direction)) {
      x = datum.m_entries[i].x;
      y = datum.m_entries[i].y;
      direction = datum.m_entries[i].facing;
    }
    break;
  }
  // Covers both a node without an entry and an entry without a usable point: x 0 with y 500 is
  // rejected as a whole, so coordinates from two sources are not mixed.
  if (x <= 0.0f || y <= 0.0f) {
    x = datum.m_sbfX;
    y = datum.m_sbfY;
    direction = datum.m_direction;
  }
  // The direction is dropped together with the point, so a facing is not passed on without a
  // place.
  if (x <= 0.0f || y <= 0.0f) x = y = direction = -99.0f;
  node.ResetPath(s, true);
  node.ApplyFormationOrder(formation, s, nullptr, true, x, y, direction);
}

// Each element of the node drives to its breach lane.
void RouteToLanes(CHierarchyPlatoon& node, const CUOrdAIOrderDataBreachLane& lanes,
                  qor::BreachLaneCursor* cursor, const qor::OrderServices& s) {
  node.ResetPath(qor::OrderServices{}, true);
  // A scratch force holding a copy of the node lets CollectChildren gather its elements into one
  // list without disturbing the live hierarchy. The live units are then reached through the
  // element's indices.
  CHierarchyArray force;
  force.m_side = node.m_side;
  if (node.GetUnitSize() == qor::echelon::kPlatoon) {
    force.AddChild(std::make_unique<CHierarchyPlatoon>(node, false));
  } else {
    force.AddChild(std::make_unique<CHierarchyCompany>(node, false));
  }
  CollectChildren(force);
  for (int i = 0; i < force.GetChildCount(); ++i) {
    const CHierarchyElement* e = force.GetChild(i);
    // Elements that cannot drive are passed over before the cursor is asked, so they do not use up
    // a turn in the lane rotation.
    if (!e || e->m_destroyed || e->m_mounted || e->m_detached) continue;
    CUnit* unit = s.units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, node.m_side);
    if (!unit || unit->IsUnavailable(0)) continue;
    float sx = 0.0f;
    float sy = 0.0f;
    float ex = 0.0f;
    float ey = 0.0f;
    bool hasEnd = false;
    if (!cursor->Next(e->m_name, &sx, &sy, &ex, &ey, &hasEnd)) continue;
    unit->BuildRouteTo(sx, sy, e->m_unitIndex, e->m_unitArrayIndex, s.db, s.map, s.obstacles, -99.0f, true,
                       false, true);
    if (!unit->m_path) continue;
    if (hasEnd && unit->m_path->GetSize() > 0) {
      // The lane start was the last node of the route. Its stop is cleared so that the unit drives
      // on to the lane's end, where the new node carries the stop instead.
      unit->m_path->GetAt(unit->m_path->GetSize() - 1)->ClearStopAndStartTime();
      auto end = std::make_unique<CNode>(ex, ey, nullptr);
      end->SetStop(unit->m_side != 0, kHeldStop);
      unit->m_path->Add(std::move(end));
    }
    // Comes after the end node is added, so the facing is worked out on the complete path.
    unit->m_path->InsertFacingNode(lanes.m_approachAngle, s.map, unit->m_side != 0);
  }
}

}  // namespace

// Gives each receiving node its path at once, from the stored route or from the position or lane
// datum. With neither at hand it returns 0 and changes nothing.
int CUOrdAssignPath::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                           const qor::OrderServices& services) {
  if (!target || !services.units) return 0;
  const bool hasPath = m_path && m_path->GetSize() > 0;
  if (!m_datum && !hasPath) return 0;
  std::unique_ptr<qor::BreachLaneCursor> cursor;
  // One cursor serves all nodes of this call, so the second node continues the lane rotation where
  // the first left off. A cursor per node would start again at the same lanes.
  if (m_datum && m_datum->GetKindBit() == qor::data_kind::kBreachLane)
    cursor =
        std::make_unique<qor::BreachLaneCursor>(*static_cast<CUOrdAIOrderDataBreachLane*>(m_datum.get()));
  for (CHierarchyPlatoon* node : qor::ReceivingNodes(target, services.units)) {
    // A route wins over a datum when both were received. Without a datum the check above has
    // already made sure that m_path exists and is not empty.
    if (!m_datum || hasPath) {
      node->CopyPathToPosition(*m_path, services, true);
      continue;
    }
    switch (m_datum->GetKindBit()) {
      case qor::data_kind::kSBFLocation:
        PlaceOnPosition(*node, *static_cast<CUOrdAIOrderDataSBFLocation*>(m_datum.get()), ".SBF/Defense.",
                        services);
        break;
      case qor::data_kind::kIFPositionArea:
        PlaceOnPosition(*node, *static_cast<CUOrdAIOrderDataSBFLocation*>(m_datum.get()), ".Position Area.",
                        services);
        break;
      case qor::data_kind::kBreachLane:
        RouteToLanes(*node, *static_cast<CUOrdAIOrderDataBreachLane*>(m_datum.get()), cursor.get(), services);
        break;
      default: break;
    }
  }
  return 1;
}

// --- suppress ------------------------------------------------------------------------

int CUOrdSuppress::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*, CHierarchyPlatoon* platoon,
                               const qor::OrderServices&) {
  if (!platoon) return 0;
  if (datum && datum->GetKindBit() == qor::data_kind::kSBFLocation) {
    // The copy keeps the per-platoon entries for Apply, while the area below becomes the default
    // for nodes without an entry of their own. Other kinds leave the earlier area in place.
    m_datum =
        std::make_unique<CUOrdAIOrderDataSBFLocation>(*static_cast<CUOrdAIOrderDataSBFLocation*>(datum));
    m_ownsDatum = 1;
    m_x = m_datum->m_areaX;
    m_y = m_datum->m_areaY;
    m_radius = m_datum->m_areaRadius;
  }
  return 1;
}

int CUOrdSuppress::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                         const qor::OrderServices& services) {
  if (!target || !services.units) return 0;
  const bool ownArea = m_x > 0.0f && m_y > 0.0f && m_radius > 0.0f;
  const bool datum = m_ownsDatum && m_datum;
  // Having nothing to suppress is not a failure: the order returns 1 without touching a node.
  if (!ownArea && !datum) return 1;
  // Only a whole force is told to suppress.
  if (target->GetUnitSize() != qor::echelon::kArray) return 1;
  for (CHierarchyPlatoon* node : qor::ReceivingNodes(target, services.units)) {
    float x = m_x;
    float y = m_y;
    float r = m_radius;
    float fx = 0.0f;
    float fy = 0.0f;
    float fr = 0.0f;
    // A node's own entry replaces the common area only when x, y and radius are all positive. An
    // entry of 300, 400 with radius 0 is ignored as a whole.
    if (datum && m_datum->FindPlatoonEntry(node->m_name, &fx, &fy, &fr) && fx > 0.0f && fy > 0.0f &&
        fr > 0.0f) {
      x = fx;
      y = fy;
      r = fr;
    }
    // Still needed after the check at the top, which also lets an order through that has a datum
    // but no usable common area; a node without its own entry then has nowhere to fire.
    if (x <= 0.0f || y <= 0.0f || r <= 0.0f) continue;
    // A fresh list for each node keeps the units of one node out of the next node's call.
    CTaskOrgArray list;
    services.units->ApplyOrderToPlatoon(0x10000, &list, node, services, true, true, x, y, r, 0, 0);
  }
  return 1;
}

// Works out the radius again on each run from the node's units and the fixed point, then passes it
// on with that point. A sum of exactly 0 ends the order and leaves the last radius and suppress
// point as they were.
int CUOrdSuppress::Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon || !services.units || !services.db) return 0;
  const float r = platoon->SumUnitValue(services.units, services.db, m_x, m_y);
  if (r == 0.0f) return 0;
  m_radius = r;
  platoon->SetSuppressPoint(services.units, m_x, m_y, r);
  return 1;
}
