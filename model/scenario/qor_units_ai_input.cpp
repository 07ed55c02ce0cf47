// The AI order a player is pointing out on the map: a private copy of the
// order goes through the map input of each datum flagged for it, then the
// order's data sheet, whose OK gives the order to the node.

#include <algorithm>
#include <utility>

#include "common/app_services.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"

namespace {

// Counts the placing steps running, so that an order dropped inside a datum's
// own call is freed only once that call has returned.
class PlacingStep {
 public:
  PlacingStep(int& depth, std::vector<std::unique_ptr<CUOrdAIOrder>>& dropped)
      : m_depth(depth), m_dropped(dropped) {
    ++m_depth;
  }
  ~PlacingStep() {
    if (--m_depth == 0) m_dropped.clear();
  }
  PlacingStep(const PlacingStep&) = delete;
  PlacingStep& operator=(const PlacingStep&) = delete;

 private:
  int& m_depth;
  std::vector<std::unique_ptr<CUOrdAIOrder>>& m_dropped;
};

}  // namespace

void CQorUnits::DropPendingAIOrder() {
  if (m_placingOrder) {
    if (m_placingDepth > 0) {
      m_droppedOrders.push_back(std::move(m_placingOrder));
    } else {
      m_placingOrder.reset();
    }
  }
  m_placingLines.clear();
  m_placingPlatoon = nullptr;
  m_placingOrderShown = 0;
  m_placingX = -99.0f;
  m_placingY = -99.0f;
}

bool CQorUnits::TakePendingAIOrder(CUOrdAIOrder* order, const qor::OrderServices& services,
                                   CHierarchyPlatoon* node, float x, float y, bool markInUse) {
  if (!order || !node || !services.db) return false;
  if ((node->GetUnitSize() & order->m_echelonMask) == 0) return false;
  // A node that already holds an order of that name has that one edited.
  if (CUOrdAIOrder* own = FindNamedOrder0x80000(node->m_aiOrders.get(), order->m_orderName)) {
    order = own;
    if (markInUse) own->m_inUse = 1;
  }
  auto copy = std::make_unique<CUOrdAIOrder>(*order);
  DropPendingAIOrder();
  m_placingOrder = std::move(copy);
  m_placingOrderShown = 1;
  m_placingPlatoon = node;
  m_placingOrder->ListMouseInputData(&m_placingLines);
  m_placingX = x;
  m_placingY = y;
  return true;
}

int CQorUnits::BeginAIOrderInput(CUOrdAIOrder* order, const qor::OrderServices& services,
                                 CHierarchyPlatoon* node, float x, float y) {
  PlacingStep step(m_placingDepth, m_droppedOrders);
  if (!TakePendingAIOrder(order, services, node, x, y, true)) return 0;
  ContinueAIOrderInput(services);
  return 1;
}

int CQorUnits::BeginAIOrderDataSheet(CUOrdAIOrder* order, const qor::OrderServices& services,
                                     CHierarchyPlatoon* node, float x, float y) {
  PlacingStep step(m_placingDepth, m_droppedOrders);
  if (!TakePendingAIOrder(order, services, node, x, y, false)) return 0;
  qor::OrderServices own = services;
  own.units = this;
  if (!m_placingOrder->ShowDataSheet(own, m_placingPlatoon, m_placingX, m_placingY, true))
    DropPendingAIOrder();
  return 1;
}

void CQorUnits::ContinueAIOrderInput(const qor::OrderServices& services) {
  if (!m_placingOrderShown || !m_placingOrder) return;
  PlacingStep step(m_placingDepth, m_droppedOrders);
  qor::OrderServices own = services;
  own.units = this;
  CUOrdAIOrder* order = m_placingOrder.get();
  if (!m_placingLines.empty()) {
    const std::string name = m_placingLines.front();
    if (order->BeginDataMouseInput(name, own, m_placingPlatoon, m_placingX, m_placingY)) return;
    // A datum that cannot start its input gives way to the sheet; it may
    // also have dropped the order through the application meanwhile.
    if (m_placingOrder.get() != order) return;
  }
  if (!order->ShowDataSheet(own, m_placingPlatoon, m_placingX, m_placingY, false) &&
      m_placingOrder.get() == order) {
    DropPendingAIOrder();
  }
}

void CQorUnits::TakeAIOrderMapInput(const std::string& name, const qor::OrderServices& services) {
  if (!m_placingOrderShown || !m_placingOrder) return;
  PlacingStep step(m_placingDepth, m_droppedOrders);
  if (m_placingLines.empty()) {
    DropPendingAIOrder();
    return;
  }
  qor::OrderServices own = services;
  own.units = this;
  CUOrdAIOrder* order = m_placingOrder.get();
  int again = 0;
  int abandon = 0;
  const int taken =
      order->TakeDataMapInput(name, own, m_placingPlatoon, m_placingX, m_placingY, &again, &abandon);
  if (m_placingOrder.get() != order) return;
  if (again) {
    if (abandon) {
      DropPendingAIOrder();
      return;
    }
    // The same datum asks for one more input; it stays first.
    order->PrepareNextDataInput(name);
    ContinueAIOrderInput(services);
    return;
  }
  if (!taken) {
    DropPendingAIOrder();
    return;
  }
  auto found = std::find(m_placingLines.begin(), m_placingLines.end(), name);
  if (found == m_placingLines.end()) {
    DropPendingAIOrder();
    return;
  }
  m_placingLines.erase(found);
  ContinueAIOrderInput(services);
}

int CQorUnits::GivePendingAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node,
                                  const qor::OrderServices& services, bool start) {
  if (!order || !node) return 0;
  PlacingStep step(m_placingDepth, m_droppedOrders);
  qor::OrderServices own = services;
  own.units = this;
  // The node keeps copies: the order being placed may be the one given.
  const int took = start ? node->AssignAIOrder(order, own) : node->StoreAIOrder(order);
  if (m_placingOrderShown) DropPendingAIOrder();
  return took;
}

int CQorUnits::AssignAndStartPendingAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node,
                                            const qor::OrderServices& services) {
  return GivePendingAIOrder(order, node, services, true);
}

int CQorUnits::AssignPendingAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node,
                                    const qor::OrderServices& services) {
  return GivePendingAIOrder(order, node, services, false);
}

void CQorUnits::DrawPendingAIOrderData(CQorGameMap* map, CQorDatabase* db) {
  if (!m_placingOrderShown || !m_placingOrder || !map || !db) return;
  qor::OrderServices services;
  services.units = this;
  services.db = db;
  services.map = map;
  m_placingOrder->DrawInputData(m_placingPlatoon, services);
}
