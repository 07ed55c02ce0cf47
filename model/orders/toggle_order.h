#pragma once

#include <string>

#include "model/orders/unit_order.h"

// The toggle mask of a standing-order bit: bits 0x1..0x2000 and the locks
// 0x80000..0x400000 with 0x4000 added, "Do Not Emplace" 0x4000 as 0x44000,
// dismount, suppress and mount their own orders' masks; 0 for any other.
int ToggleBitToOrderType(int standingBit);
// Takes the first standing value set in *bits out of it (0x4000 cleared
// first) and gives its standing-order bit; -1 when none is left.
int PopStandingOrderBit(int* bits);

// A standing order switched on for a node: stays in the node's list while
// some capable unit of the node keeps the standing order.
class CUOrdToggleOrder : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdToggleOrder)
 public:
  CUOrdToggleOrder() = default;
  explicit CUOrdToggleOrder(int standingValue) : m_standingValue(standingValue) {}
  CUOrdToggleOrder(const CUOrdToggleOrder& src) = default;
  ~CUOrdToggleOrder() override;

  // The start conditions, then the standing value as 32 bits.
  void Serialize(CArchive& ar) override;

  // Switches the standing order of each bit of the value on the node and its
  // units (off for a cancel toggle); 0 without node or units component.
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  // 1 while a capable unit of the node still has the standing order on.
  int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) override;
  std::string StatusText(int value1, int value2) const override;
  // The kind bits are never taken from the stored value: a damaged value
  // holding them must not turn a toggle into a cancel toggle or back.
  int TypeMask() const override { return StandingBits() | qor::order_type::kToggle; }
  std::string TypeName() const override { return "Toggle Order"; }
  // The builder: the bits edited in the Toggle Order Edit dialog.
  bool Edit(CQorDoc* document) override;
  void AppendText(std::string& text) const override;
  // "Toggle Order (" + the names of the bits set, joined by ", " + ")".
  std::string GetSummary() const;

  int m_standingValue = 0;

 protected:
  int StandingBits() const {
    return m_standingValue & ~(qor::order_type::kToggle | qor::order_type::kCancelToggle);
  }
};

// Switches a standing order off when applied.
class CUOrdCancelToggleOrder : public CUOrdToggleOrder {
  QOR_DECLARE_SERIAL(CUOrdCancelToggleOrder)
 public:
  CUOrdCancelToggleOrder() = default;
  explicit CUOrdCancelToggleOrder(int standingValue) : CUOrdToggleOrder(standingValue) {}
  CUOrdCancelToggleOrder(const CUOrdCancelToggleOrder& src) = default;
  ~CUOrdCancelToggleOrder() override;

  int TypeMask() const override { return StandingBits() | qor::order_type::kCancelToggle; }
  std::string TypeName() const override { return "Cancel Toggle Order"; }
};
