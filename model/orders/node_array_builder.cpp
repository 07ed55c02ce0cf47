// The builder's own path operations: copying node orders as a unit's path
// takes them, drawing a node's order markers, a node's start time through
// the time entry, and the look-up of a node by its exact place.
#include <memory>

#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order_array.h"

void CNodeOrderArray::AppendCopiesOf(const CNodeOrderArray* src, CUnit* /*unit*/, CUnit* /*other*/,
                                     CQorDatabase* /*db*/) {
  if (!src || src == this) return;
  for (const auto& o : *src) {
    if (!o) continue;
    switch (o->GetTypeId()) {
      case qor::node_order::kFormation: break;  // the platoon's formation is not the unit's
      case qor::node_order::kStop:
      case qor::node_order::kStartTime:
      case qor::node_order::kToggle: AddOrder(o->Copy()); break;
      default: AddOrder(std::make_unique<CNodeOrder>()); break;
    }
  }
}

int CNodeOrderArray::DrawAll(float x, float y, CQorGameMap* map, bool show) {
  int drawn = 0;
  for (const auto& o : *this) {
    if (o && o->Draw(x, y, map, show)) ++drawn;
  }
  return drawn;
}

int CNode::EditStartTime() {
  if (!qor::HasApp()) return 1;
  CTimeEntryDialog dlg;
  dlg.m_total = static_cast<int>(m_savedStartTime.GetTotalSeconds());
  if (!qor::App().RunDialog(dlg)) return 1;
  m_savedStartTime = CTimeSpan(static_cast<int64_t>(dlg.m_total));
  m_orders.AddNodeOrder(qor::node_order::kStartTime);
  if (CNOrdStartTime* start = m_orders.FirstStartTime()) start->m_startTime = m_savedStartTime;
  return 1;
}

bool CNodeArray::HasNodeAt(float x, float y) const {
  for (const auto& node : m_items) {
    if (node && node->m_x == x && node->m_y == y) return true;
  }
  return false;
}
