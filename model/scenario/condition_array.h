#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/order_services.h"
#include "model/scenario/condition.h"

// The owning list of conditions each event, unit order and AI order keeps,
// asked all at once.
class CConditionArray : public CObject, public qor::ObArray<CCondition> {
  QOR_DECLARE_SERIAL(CConditionArray)
 public:
  CConditionArray() = default;
  // A deep copy: every condition copied into a new object of its own class.
  CConditionArray(const CConditionArray& src);
  CConditionArray& operator=(const CConditionArray&) = delete;
  ~CConditionArray() override;

  // The plain object array of conditions.
  // A stored null condition is dropped: a phase ends when every condition
  // of its list is met, and a null one never is.
  void Serialize(CArchive& ar) override { SerializeItems(ar, qor::NullElements::Drop); }

  // Tests every condition for the order; the OR of the type codes of those
  // met. A met one-shot condition is removed after its text was taken.
  // `texts` (emptied first) gets the order text of every met condition, or
  // of every unmet one with `collectUnmet`.
  int TestForOrder(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                   const qor::OrderServices& services, std::vector<std::string>* texts, bool collectUnmet);
  // Lets every condition get ready for the order; always 1.
  int PrepareForOrder(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                      const qor::OrderServices& services);
  // Hands a unit event to the conditions in order until one answers true;
  // false for an empty list.
  int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units,
                  int value1, int value2);

  // The report of an AI order about the conditions' texts; empty for none.
  static std::string FormatOrderReport(const std::vector<std::string>* texts, bool canceled, bool notMet,
                                       bool aborted);
};
