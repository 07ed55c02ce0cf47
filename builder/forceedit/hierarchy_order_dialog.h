#pragma once

#include <array>
#include <string>

#include "builder/mapedit/condition_dialog_groups.h"
#include "common/dialogs/dialog_controller.h"
#include "model/orders/ai_order_dialog_members.h"

class CUnitOrder;

// Hierarchy Order Dialog: the carried order (chosen by type, then edited),
// the receiving hierarchy's name and the target code's boxes, on the
// caller's copy of a hierarchy order.
class CHierarchyOrderDialog : public qor::DialogController, public qor::HierarchyOrderMembers {
 public:
  enum : int { kOrderType = 1331, kOrderTypeButton = 1332, kHierarchyName = 1333, kHierarchyButton = 1334 };
  static const std::array<qor::MaskBox, 11> kTargetBoxes;
  static const std::array<qor::MaskBox, 4> kEchelonBoxes;

  std::string Caption() const override { return "Hierarchy Order Dialog"; }
  bool PressButton(int id) override;

  std::string m_orderType;
  std::string m_hierarchyName;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  bool ChooseOrderType();

  qor::MaskBoxes<11> m_target{kTargetBoxes};
  qor::MaskBoxes<4> m_echelon{kEchelonBoxes};
};

// The kind of an order as "Order Type..." compares it: a toggle or cancel
// toggle by its kind bit alone, whatever standing bits it carries (a lock
// or suppress bit shares a bit with other kinds' masks), any other order by
// its type mask.
int OrderClassMask(const CUnitOrder& order);

// Toggle Order Edit: one box per toggle bit.
class CToggleOrderDialog : public qor::DialogController, public qor::ToggleOrderMembers {
 public:
  static const std::array<qor::MaskBox, 20> kBoxes;
  std::string Caption() const override { return "Toggle Order Edit"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override { m_boxes.Exchange(dx); }
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  qor::MaskBoxes<20> m_boxes{kBoxes};
};

// Unit Order Orient Direction Properties: the direction in whole mils.
class COrientDirectionDialog : public qor::DialogController, public qor::OrientDirectionMembers {
 public:
  enum : int { kMils = 1439, kCommon = 1440 };
  std::string Caption() const override { return "Unit Order Orient Direction Properties"; }

  int m_mils = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;
};
