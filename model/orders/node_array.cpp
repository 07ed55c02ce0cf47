/*
 * Edits whole paths: copying, moving, trimming, holding and releasing their nodes, and deriving a
 * unit's path from its platoon's. Nodes are owned by the path, and copies rebuild them with their
 * own order lists, so changing one path's orders leaves the other's alone. Methods that refill the
 * path empty it first, so they check the source beforehand and handle or refuse the path itself as
 * source. Points laid through AppendClamped are kept within the elevation map when there is one.
 */
#include "model/orders/node_array.h"

#include <algorithm>
#include <cmath>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/units/unit.h"

QOR_IMPLEMENT_SERIAL(CNodeArray, CObject, 1)

namespace {

// Keeps a point on the elevation map; unchanged without one.
void ClampToMap(CQorGameMap* map, float& x, float& y) {
  const CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  if (!emp) return;
  x = std::clamp(x, 0.0f, static_cast<float>(emp->m_width));
  y = std::clamp(y, 0.0f, static_cast<float>(emp->m_height));
}

}  // namespace

// Null nodes are skipped, and m_lastNodeProvisional starts at 0 whatever the source has.
CNodeArray::CNodeArray(const CNodeArray& src) : CObject() {
  for (const auto& node : src) {
    if (node) Add(std::make_unique<CNode>(node->m_x, node->m_y, &node->Orders()));
  }
}

CNodeArray::~CNodeArray() = default;

int CNodeArray::SetHoldAtStops(bool hold) {
  for (const auto& node : m_items) {
    if (!node) continue;
    CNodeOrderArray& orders = node->Orders();
    bool had = false;
    if (const CNOrdStartTime* t = orders.FirstStartTime()) {
      node->m_savedStartTime = t->m_startTime;
      had = true;
    }
    orders.SetHold(hold);
    // The first Start Time is looked up afresh, because SetHold may have changed the list and the
    // earlier pointer may no longer hold. Only a node that had a time before gets it back.
    if (CNOrdStartTime* t = orders.FirstStartTime(); t && had) t->m_startTime = node->m_savedStartTime;
  }
  return GetSize();
}

void CNodeArray::ResetToPoint(float x, float y, bool hold) {
  RemoveAll();
  CNodeOrderArray orders;
  orders.AddNodeOrder(qor::node_order::kStop);
  if (hold) {
    auto wait = std::make_unique<CNOrdStartTime>();
    wait->m_startTime = CTimeSpan(qor::kHoldStartTime);
    orders.AddOrder(std::move(wait));
  }
  // The node copies the local list, which ends with this method.
  Add(std::make_unique<CNode>(x, y, &orders));
}

float CNodeArray::GetFirstLegHeading() const {
  const CNode* a = GetAt(0);
  const CNode* b = GetAt(1);
  if (!a || !b) return -99.0f;
  // A leg from (0, 0) to (10, 0) gives about 1.571, a quarter turn from north.
  return static_cast<float>(std::atan2(b->m_x - a->m_x, b->m_y - a->m_y));
}

int CNodeArray::RemoveNodeAt(int index) {
  // The only node is refused, so this call cannot empty a path; RemoveFirstNode can.
  if (index < 0 || index >= GetSize() || GetSize() == 1) return 0;
  RemoveAt(index);
  return 1;
}

void CNodeArray::HoldFirstNode(bool hold) {
  CNode* first = GetAt(0);
  if (!first) return;
  first->AddNodeOrder(qor::node_order::kStop);
  if (!hold) return;
  first->AddNodeOrder(qor::node_order::kStartTime);
  if (CNOrdStartTime* t = first->Orders().FirstStartTime())
    t->m_startTime = CTimeSpan(qor::kPathEndStartTime);
}

int CNodeArray::RemoveFirstNode(bool hold) {
  if (IsEmpty()) return 0;
  RemoveAt(0);
  // With no node left, nothing is held and the result is 0.
  if (GetSize() == 1) HoldFirstNode(hold);
  const CNode* first = GetAt(0);
  return first && first->HasStop() ? 1 : 0;
}

int CNodeArray::ReleaseDueNodes(CTimeSpan now, int extra) {
  if (IsEmpty()) return 0;
  // The Stop is noted before the release, since only a node 0 that had one and lost it counts as
  // freed.
  const bool stopped = GetAt(0)->HasStop();
  const int count = GetSize();
  for (int i = 0; i < count; ++i) {
    if (CNode* node = GetAt(i)) node->Orders().ReleaseIfDue(now, extra);
  }
  const CNode* first = GetAt(0);
  return stopped && first && !first->HasStop() ? 1 : 0;
}

void CNodeArray::AppendClamped(float x, float y, const CNodeOrderArray* orders, CQorGameMap* map) {
  ClampToMap(map, x, y);
  Add(std::make_unique<CNode>(x, y, orders));
}

int CNodeArray::CopyTranslated(const CNodeArray& src, float x, float y, CQorGameMap* map) {
  if (src.IsEmpty()) return 0;
  if (&src == this) {
    // RemoveAll would destroy the nodes still to be read, so a path copied onto itself works from
    // a temporary copy.
    const CNodeArray copy(src);
    return CopyTranslated(copy, x, y, map);
  }
  RemoveAll();
  // With source nodes at (100, 100) and (150, 120) and a target of (300, 200), the offset is (200,
  // 100) and the second node lands on (350, 220). Each point is clamped separately, so a path
  // pushed over the map's edge loses its shape.
  const float dx = x - src.GetAt(0)->m_x;
  const float dy = y - src.GetAt(0)->m_y;
  for (const auto& node : src) {
    if (node) AppendClamped(node->m_x + dx, node->m_y + dy, &node->Orders(), map);
  }
  return 1;
}

int CNodeArray::CopyWithStart(const CNodeArray& src, float x, float y, CQorGameMap* map) {
  if (src.IsEmpty()) return 0;
  if (&src == this) {
    const CNodeArray copy(src);
    return CopyWithStart(copy, x, y, map);
  }
  RemoveAll();
  // The new start keeps the orders of the source's node 0; only its place differs.
  Add(std::make_unique<CNode>(x, y, &src.GetAt(0)->Orders()));
  for (int i = 1; i < src.GetSize(); ++i) {
    if (const CNode* node = src.GetAt(i)) Add(std::make_unique<CNode>(*node));
  }
  return 1;
}

void CNodeArray::TranslateBy(float dx, float dy, CQorGameMap* map) {
  for (const auto& node : m_items) {
    if (!node) continue;
    node->m_x += dx;
    node->m_y += dy;
    ClampToMap(map, node->m_x, node->m_y);
  }
}

// Moving back is moving forward by the negated span, so the floor at zero holds here too: back by
// 60 s, a start of 90 s becomes 30 s and one of 45 s becomes 0.
void CNodeArray::ShiftStartTimesBack(CTimeSpan span) { ShiftStartTimesForward(CTimeSpan() - span); }

void CNodeArray::ShiftStartTimesForward(CTimeSpan span) {
  for (const auto& node : m_items) {
    CNOrdStartTime* t = node ? node->Orders().FirstStartTime() : nullptr;
    if (!t) continue;
    t->m_startTime += span;
    if (t->m_startTime < CTimeSpan()) t->m_startTime = CTimeSpan();
  }
}

int CNodeArray::BuildFromPlatoonPath(const CNodeArray* platoonPath, CUnit* unit, CQorDatabase* db,
                                     qor::UnitsComponent* units, int unitIndex, int arrayIndex,
                                     CQorGameMap* map, bool keepPositions) {
  // Everything is checked before RemoveAll, so a 0 leaves the path unchanged. The path itself is
  // refused as source because emptying it would destroy the nodes to copy.
  if (!platoonPath || !unit || !map || platoonPath->IsEmpty() || platoonPath == this) return 0;
  RemoveAll();
  const CNode* origin = platoonPath->GetAt(0);
  Add(std::make_unique<CNode>(unit->m_x, unit->m_y, &origin->Orders()));
  // A unit at (120, 90) with the platoon's node 0 at (100, 100) has the offset (20, -10), so a
  // platoon node at (200, 300) becomes (220, 290).
  const float dx = unit->m_x - origin->m_x;
  const float dy = unit->m_y - origin->m_y;
  for (int i = 1; i < platoonPath->GetSize(); ++i) {
    const CNode* node = platoonPath->GetAt(i);
    if (!node) continue;
    if (keepPositions) {
      AppendClamped(node->m_x, node->m_y, &node->Orders(), map);
    } else {
      AppendClamped(node->m_x + dx, node->m_y + dy, &node->Orders(), map);
    }
  }
  // Node 0's orders act on the unit at once; they are the platoon's, so the
  // unit's own copy is not consumed.
  CNode start(origin->m_x, origin->m_y, &origin->Orders());
  unit->RunNodeOrders(&start, db, map, units, unitIndex, arrayIndex);

  // A unit on the move does not dig in at every short halt: Do Not Emplace
  // holds until the next stop, which switches it off again.
  constexpr int kDoNotEmplace = 0x4000;
  // A unit that starts at a stop, or has nowhere further to go, gets no toggle order on its path.
  if (GetAt(0)->HasStop() || GetSize() == 1) {
    unit->ApplyCommand(kDoNotEmplace, db, map, units, unitIndex, arrayIndex, false, true);
    return 1;
  }
  unit->ApplyCommand(kDoNotEmplace, db, map, units, unitIndex, arrayIndex, true, false);
  // The last node is the fallback, so the toggle has a place even when no later node stops.
  CNode* target = GetAt(GetSize() - 1);
  for (int i = 1; i < GetSize(); ++i) {
    if (GetAt(i)->HasStop()) {
      target = GetAt(i);
      break;
    }
  }
  auto toggle = std::make_unique<CNOrdToggleOrder>();
  toggle->SetToggle(kDoNotEmplace, false);
  // The order goes into the unit's own copy of the node; the platoon's path does not receive it.
  target->Orders().AddOrder(std::move(toggle));
  return 1;
}
