#pragma once

#include <string>

#include "builder/forceedit/order_list_rows.h"
#include "common/dialogs/dialog_controller.h"
#include "model/orders/ai_order_dialog_members.h"

// AI Order Phase Edit: a phase's name and description, its initiate
// hierarchy orders, sustain orders and end conditions, on the caller's copy.
class CAIOrderPhaseDialog : public qor::DialogController,
                            public qor::AIOrderPhaseMembers,
                            public qor::OrderListRows {
 public:
  enum : int {
    kName = 1357,
    kDescription = 1358,
    kInitiate = 1359,
    kInitiateAdd = 1360,
    kInitiateEdit = 1361,
    kInitiateDelete = 1362,
    kSustain = 1363,
    kSustainAdd = 1364,
    kSustainEdit = 1365,
    kSustainDelete = 1366,
    kEndConditions = 1367,
    kEndConditionAdd = 1368,
    kEndConditionEdit = 1369,
    kEndConditionDelete = 1370,
  };
  std::string Caption() const override { return "AI Order Phase Edit"; }
  bool PressButton(int id) override;

  std::string m_name;
  std::string m_description;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void RefillLists();
};

// AI Phase Order Edit: a sustain order's last order text, delete flag,
// execute conditions and hierarchy orders. Works without a data list (a
// phase order outside an AI order): its hierarchy orders then choose no
// references.
class CAIPhaseOrderDialog : public qor::DialogController,
                            public qor::AIPhaseOrderMembers,
                            public qor::OrderListRows {
 public:
  enum : int {
    kText = 1371,
    kDeleteAfter = 1372,
    kConditions = 1373,
    kConditionAdd = 1374,
    kConditionEdit = 1375,
    kConditionDelete = 1376,
    kOrders = 1377,
    kOrderAdd = 1379,
    kOrderEdit = 1378,
    kOrderDelete = 1380,
  };
  std::string Caption() const override { return "AI Phase Order Edit"; }
  bool PressButton(int id) override;

  std::string m_text;
  int m_deleteAfter = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void RefillLists();
};
