// A platoon's AI orders: giving it an AI order to run.
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/unit_order_array.h"

int CHierarchyPlatoon::AssignAIOrder(CUOrdAIOrder* order, const qor::OrderServices& services) {
  if (!order) return 0;
  m_aiOrders->MergeAIOrder(order);
  CUOrdAIOrder* running = m_orders->FindAIOrder();
  if (running && running->m_orderName == order->m_orderName && running->CopyDataValuesFrom(order) &&
      running->Start(this, services)) {
    return 1;
  }
  m_orders->RemoveAIOrders();
  CUOrdAIOrder* copy = m_orders->ReplaceAIOrder(order);
  if (!copy || !copy->Start(this, services)) {
    m_orders->RemoveAIOrders();
    return 0;
  }
  return 1;
}
