#include "model/orders/node_array.h"

QOR_IMPLEMENT_SERIAL(CNodeArray, CObject, 1)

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
  Add(std::make_unique<CNode>(x, y, &orders));
}
