/*
 * Gives an order its base behaviour: it owns a list of conditions, which it saves, copies and
 * passes unit events to, and its other steps do nothing. The steps with a result answer 1, which
 * CUnitOrderArray takes as success when applying and ticking.
 */
#include "model/orders/unit_order.h"

QOR_IMPLEMENT_SERIAL(CUnitOrder, CObject, 1)

CUnitOrder::CUnitOrder() : m_conditions(std::make_unique<CConditionArray>()) {}

// The copy gets a list of its own; src's list is read unchecked, as m_conditions is never null.
CUnitOrder::CUnitOrder(const CUnitOrder& src)
    : CObject(src), m_conditions(std::make_unique<CConditionArray>(*src.m_conditions)) {}

CUnitOrder::~CUnitOrder() = default;

void CUnitOrder::Serialize(CArchive& ar) { ar.SerializeInline(*m_conditions); }

int CUnitOrder::NotifyConditions(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                 qor::UnitsComponent* units, int value1, int value2) {
  return m_conditions->OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2);
}

void CUnitOrder::Draw(CHierarchyPlatoon*, const qor::OrderServices&, float, int, int, int, int) {}

// Answering 0 here would make CUnitOrderArray::Tick remove the order.
int CUnitOrder::Tick(CHierarchyPlatoon*, const qor::OrderServices&) { return 1; }

int CUnitOrder::Prepare(CUOrdAIOrderDataArray*, CHierarchyPlatoon*, const qor::OrderServices&) { return 1; }

int CUnitOrder::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon*, CHierarchyPlatoon*,
                      const qor::OrderServices&) {
  return 1;
}

int CUnitOrder::ReceiveData(CUOrdAIOrderData*, CUOrdAIOrderDataArray*, CHierarchyPlatoon*,
                            const qor::OrderServices&) {
  return 1;
}

std::string CUnitOrder::StatusText(int, int) const { return {}; }
