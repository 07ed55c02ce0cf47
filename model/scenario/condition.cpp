#include "model/scenario/condition.h"

QOR_IMPLEMENT_DYNAMIC(CCondition, CObject)

CCondition::~CCondition() = default;

void CCondition::Serialize(CArchive& ar) { ar.Flag(m_deleteWhenMet); }

int CCondition::PrepareForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list,
                                CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  CCondition::IsMetForOrder(data, list, platoon, services);
  return 1;
}

int CCondition::IsMetForOrder(CUOrdAIOrderDataArray*, CConditionArray*, CHierarchyPlatoon*,
                              const qor::OrderServices&) {
  return 0;
}

std::string CCondition::GetOrderText(CHierarchyPlatoon*, const qor::OrderServices&) const { return {}; }

int CCondition::OnUnitEvent(int, int, int, int, qor::UnitsComponent*, int, int) { return 1; }
