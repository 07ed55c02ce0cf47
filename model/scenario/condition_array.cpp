#include "model/scenario/condition_array.h"

QOR_IMPLEMENT_SERIAL(CConditionArray, CObject, 1)

CConditionArray::CConditionArray(const CConditionArray& src) : CObject(src) {
  for (const auto& c : src) {
    if (c) Add(c->Clone());
  }
}

CConditionArray::~CConditionArray() = default;

int CConditionArray::TestForOrder(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                                  const qor::OrderServices& services, std::vector<std::string>* texts,
                                  bool collectUnmet) {
  if (texts) texts->clear();
  int met = 0;
  for (int i = 0; i < GetSize();) {
    CCondition* c = GetAt(i);
    if (!c) {
      ++i;
      continue;
    }
    const bool isMet = c->IsMetForOrder(data, this, platoon, services) != 0;
    if (texts && isMet != collectUnmet) texts->push_back(c->GetOrderText(platoon, services));
    if (isMet) {
      met |= c->GetTypeCode();
      if (c->m_deleteWhenMet) {
        RemoveAt(i);
        continue;
      }
    }
    ++i;
  }
  return met;
}

int CConditionArray::PrepareForOrder(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                                     const qor::OrderServices& services) {
  for (int i = 0; i < GetSize(); ++i) {
    if (CCondition* c = GetAt(i)) c->PrepareForOrder(data, this, platoon, services);
  }
  return 1;
}

int CConditionArray::OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                 qor::UnitsComponent* units, int value1, int value2) {
  for (int i = 0; i < GetSize(); ++i) {
    CCondition* c = GetAt(i);
    if (c && c->OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2)) return 1;
  }
  return 0;
}

std::string CConditionArray::FormatOrderReport(const std::vector<std::string>* texts, bool canceled,
                                               bool notMet, bool aborted) {
  if (!texts || texts->empty()) return {};
  std::string report = aborted    ? "Mission aborted"
                       : canceled ? "Mission canceled"
                                  : "Could not execute mission";
  const bool several = texts->size() > 1;
  report += several ? " because following conditions were" : " because following condition was";
  report += notMet ? " not met:\r\n\r\n" : " met:\r\n\r\n";
  for (size_t i = 0; i < texts->size(); ++i) {
    report += "\t";
    if (several) report += std::to_string(i + 1) + ". ";
    report += (*texts)[i];
    report += "\r\n";
  }
  return report;
}
