#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/order_services.h"

class CConditionArray;
class CHierarchyPlatoon;
class CUOrdAIOrderDataArray;

// A question about the battle that victory events and orders ask: is it met,
// and what does it say about itself. Conditions only answer; the lists that
// own them act on the answers. The order side of the interface is here; each
// condition class registers itself for its stored name.
class CCondition : public CObject {
  QOR_DECLARE_DYNAMIC(CCondition)
 public:
  CCondition() = default;
  ~CCondition() override;

  // A copy of the same class, sharing nothing with this one.
  virtual std::unique_ptr<CCondition> Clone() const = 0;

  // The delete-when-met flag first, as every condition class stores it.
  void Serialize(CArchive& ar) override;

  // Lets the condition get ready for the order that holds it; always 1.
  virtual int PrepareForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                              const qor::OrderServices& services);
  // Whether the condition is met for the order run by the platoon.
  virtual int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                            const qor::OrderServices& services);
  // One line without line end saying what the condition asks.
  virtual std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const;
  // One bit naming the condition's kind; 0 for none.
  virtual int GetTypeCode() const { return 0; }
  // A unit event reported by a platoon; true when the condition is satisfied
  // by it. Only the call-back family listens; every other condition answers
  // true.
  virtual int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                          qor::UnitsComponent* units, int value1, int value2);

  int m_deleteWhenMet = 0;  // one-shot: removed from its list once met for an order

 protected:
  CCondition(const CCondition&) = default;
};
