#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/order_services.h"
#include "model/scenario/condition_array.h"

class CHierarchyPlatoon;
class CQorDoc;
class CUOrdAIOrderData;
class CUOrdAIOrderDataArray;

// Type masks of the order kinds. A toggle's mask is its standing value with
// kToggle, a cancel toggle's with kCancelToggle.
namespace qor::order_type {
constexpr int kToggle = 0x4000;
constexpr int kPlatoonFormation = 0x8000;
constexpr int kCompanyFormation = 0x10000;
constexpr int kConditionalStart = 0x20000;
constexpr int kAIOrder = 0x80000;
constexpr int kPhase = 0x100000;
constexpr int kPhaseOrder = 0x200000;
constexpr int kHierarchyOrder = 0x400000;
constexpr int kCancelToggle = 0x800000;
constexpr int kMount = 0x1000000;
constexpr int kDismount = 0x2000000;
constexpr int kOrientDirection = 0x4000000;
constexpr int kDetachUnits = 0x8000000;
constexpr int kRecalculateData = 0x10000000;
constexpr int kAssignPath = 0x20000000;
constexpr int kSuppress = 0x40000000;
}  // namespace qor::order_type

// Everything a platoon, company or force is told to do beyond following its
// path. A plain order (type mask 0) is valid: it holds start conditions and
// does nothing. `platoon` is the node whose list holds the order (a platoon,
// company or array); `data` the data list of the AI order it runs under.
class CUnitOrder : public CObject {
  QOR_DECLARE_SERIAL(CUnitOrder)
 public:
  CUnitOrder();
  // Copies the start conditions.
  CUnitOrder(const CUnitOrder& src);
  CUnitOrder& operator=(const CUnitOrder&) = delete;
  ~CUnitOrder() override;

  // The start conditions' object array.
  void Serialize(CArchive& ar) override;

  // A unit event for the order's call-back conditions: true when one fired.
  virtual int NotifyConditions(int eventBits, int unitIndex, int unitArrayIndex, int side,
                               qor::UnitsComponent* units, int value1, int value2);
  // Draws the order's marker at its node.
  virtual void Draw(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float scale, int value1,
                    int skip, int value2, int value3);
  // One pass of the real-time loop; 0 when the order is finished.
  virtual int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services);
  // Before a phase starts; 0 stops the preparing.
  virtual int Prepare(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                      const qor::OrderServices& services);
  // Carries the order out on `target` for `issuer`; 0 when failed or finished.
  virtual int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
                    const qor::OrderServices& services);
  // A datum of the AI order handed to the order before it is applied.
  virtual int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                          const qor::OrderServices& services);
  // The line the node's status list shows; empty for none.
  virtual std::string StatusText(int value1, int value2) const;
  virtual int TypeMask() const { return 0; }
  virtual std::string TypeName() const { return {}; }

  CConditionArray& Conditions() const { return *m_conditions; }

  // --- builder (unit_order_builder.cpp) ----------------------------------------
  // The builder's edit of the order's own values with `document`; true when
  // the order was accepted. An order with nothing to edit accepts at once.
  virtual bool Edit(CQorDoc* document);
  // Appends the order's lines of the text list; a plain order adds none.
  virtual void AppendText(std::string& text) const;
  // Appends the names of the order's own conditions.
  void ListConditionNames(std::vector<std::string>* names) const;
  // A new order condition chosen and edited into the order's own list, with
  // the AI order's data list (or null) to take references from.
  bool AddCondition(CQorDoc* document, CUOrdAIOrderDataArray* data);
  // Deletes the condition at the index; an index outside the list is ignored.
  void DeleteConditionAt(int index);

 protected:
  std::unique_ptr<CConditionArray> m_conditions;  // never null
};

// The type mask of an order type name of the order type chooser; 0 for a
// name it does not offer.
int OrderTypeFromName(const std::string& typeName);
