/*
 * Builds, stores and edits one point of a path together with its orders. The copy constructor
 * hands over to the positional one, which copies the orders deeply and loads the marker. The
 * editing methods change the order list by type and then write times into its first Start Time. A
 * Start Time removed through RemoveNodeOrders leaves its time in m_savedStartTime.
 */
#include "model/orders/node.h"

#include "common/stored_values.h"
#include "display/sprite.h"

QOR_IMPLEMENT_SERIAL(CNode, CObject, 1)

CNode::CNode() { LoadNodeSprite(); }

CNode::CNode(float x, float y, const CNodeOrderArray* orders) : m_x(x), m_y(y) {
  // As the list's own copy would: every order copied by kind.
  if (orders) m_orders.AppendCopiesOf(orders);
  LoadNodeSprite();
}

// Only position and orders carry over; the saved start time begins at its default.
CNode::CNode(const CNode& src) : CNode(src.m_x, src.m_y, &src.m_orders) {}

CNode::~CNode() = default;

// The sequence of orders, x and y is the stored layout, so changing it breaks reading existing
// data.
void CNode::Serialize(CArchive& ar) {
  ar.SerializeInline(m_orders);
  ar.FixedFields(8, [this](auto& fields) {
    fields.Float(m_x);
    fields.Float(m_y);
  });
  qor::RequireMapPoint(ar, m_x, m_y, "A path node's");
}

void CNode::LoadNodeSprite() {
  m_markerShown = true;
  qor::LoadMarkerSprite(m_marker, "Go Node Red");
}

bool CNode::HasStop() const { return (m_orders.GetTypeBits() & qor::node_order::kStop) != 0; }

void CNode::RemoveNodeOrders(int type) {
  if (type == qor::node_order::kStartTime) {
    if (const CNOrdStartTime* t = m_orders.FirstStartTime()) m_savedStartTime = t->m_startTime;
  }
  m_orders.RemoveOrdersOfType(type);
}

void CNode::ClearStopAndStartTime() {
  m_orders.RemoveOrdersOfType(qor::node_order::kStop);
  // Goes through RemoveNodeOrders so that the time is saved first.
  RemoveNodeOrders(qor::node_order::kStartTime);
}

int CNode::SetStartTime(CTimeSpan t) {
  m_orders.AddNodeOrder(qor::node_order::kStop);
  m_orders.AddNodeOrder(qor::node_order::kStartTime);
  CNOrdStartTime* start = m_orders.FirstStartTime();
  if (!start) return 0;
  start->m_startTime = t;
  return 1;
}

int64_t CNode::SetStop(bool timed, CTimeSpan t) {
  m_orders.AddNodeOrder(qor::node_order::kStop);
  if (!timed) return 0;
  m_orders.AddNodeOrder(qor::node_order::kStartTime);
  CNOrdStartTime* start = m_orders.FirstStartTime();
  if (!start) return 0;
  // A t of 90 s is stored and returned as 90; 999 s stores the hold value and returns 0.
  if (t.GetTotalSeconds() == 999) {
    start->m_startTime = CTimeSpan(qor::kHoldStartTime);
    return 0;
  }
  start->m_startTime = t;
  return t.GetTotalSeconds();
}

void CNode::SetFormationOrder(const std::string& formationName, const std::string& markerName) {
  // Earlier formation orders go first, so the node ends up with just the new one.
  m_orders.RemoveOrdersOfType(qor::node_order::kFormation);
  auto order = std::make_unique<CNOrdFormationOrder>();
  order->m_formationName = formationName;
  order->m_markerName = markerName;
  order->LoadSprites();
  m_orders.AddOrder(std::move(order));
}
