#include "model/orders/unit_order_array.h"

QOR_IMPLEMENT_DYNAMIC(CUnitOrder, CObject)
QOR_IMPLEMENT_SERIAL(CUnitOrderArray, CObject, 1)

CUnitOrder::~CUnitOrder() = default;

CUnitOrderArray::CUnitOrderArray() = default;

const std::vector<std::string>& CUnitOrderArray::TypeNames() {
  static const std::vector<std::string> names = {
      "Toggle Order",   "Platoon Formation",    "Company Formation",  "Conditional Start",   "AI Order",
      "AI Order Phase", "AI Order Phase Order", "AI Hierarchy Order", "Cancel Toggle Order", "Mount",
      "Dismount",       "Orient Direction",     "Detach Units",       "Recalculate Data",    "Assign Path",
      "Suppress"};
  return names;
}

CUnitOrderArray::~CUnitOrderArray() = default;

int CUnitOrderArray::GetCombinedTypeMask() const {
  int mask = 0;
  for (const auto& order : m_items) {
    if (order) mask |= order->GetTypeMask();
  }
  return mask;
}

CUnitOrder* CUnitOrderArray::FindAIOrder() const {
  for (const auto& order : m_items) {
    if (order && order->GetTypeMask() == 0x80000) return order.get();
  }
  return nullptr;
}
