#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"
#include "model/scenario/environment_dialog_members.h"

// The dialogs of the scenario's rules and of a group training level. Codes
// are shown as radio indexes and turned back into codes on OK; a code
// outside a dialog's table opens on the group's first button.

class CAIIndirectFireRuleDialog : public qor::DialogController, public qor::AIIndirectFireRuleMembers {
 public:
  enum : int {
    kNeutralThreat = 1529,
    kNeutralClearance = 1530,
    kNeutralAlly = 1084,
    kEnemyThreat = 1531,
    kEnemyClearance = 1532,
    kEnemyAlly = 1086
  };
  std::string Caption() const override { return "AI Indirect Fire Rule"; }
  // -99 Ignore, -1 None, 0 Friendly, 1 Enemy, 2 Neutral.
  static int AllyIndex(int code);
  static int AllyCode(int index);

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  int m_allyIndex[2] = {0, 0};  // neutral, enemy
};

class CDismountRadiusRuleDialog : public qor::DialogController, public qor::DismountRadiusRuleMembers {
 public:
  enum : int { kPersonnel = 1513, kVehicle = 1514, kMount = 1515 };
  std::string Caption() const override { return "Dismount Radius Rule"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CForceColorRuleDialog : public qor::DialogController, public qor::ForceColorRuleMembers {
 public:
  // The first button of each group, by side.
  static constexpr int kPromotion[3] = {1538, 1565, 1568};
  static constexpr int kColor[3] = {1531, 1545, 1555};
  std::string Caption() const override { return "Force Color Rule Dialog"; }
  // -1 Default, 0 Blue, 1 Red, 2 Green, 4 Orange, 8 Purple, 16 Yellow.
  static int ColorIndex(int code);
  static int ColorCode(int index);
  // -1 Default, 0 Do Not Promote, 1 Promote.
  static int PromotionIndex(int code);
  static int PromotionCode(int index);

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  int m_colorIndex[3] = {0, 0, 0};
  int m_promotionIndex[3] = {0, 0, 0};
};

// "Group Training Level": every skill must lie in 0.00001..100, the
// indirect fire and mine laying skills as well as the other six.
class CTrainingLevelDialog : public qor::DialogController, public qor::TrainingLevelMembers {
 public:
  enum : int { kName = 1087, kFirstSkill = 1513 };  // skills 1513..1520 in stored order
  static const char* const kSkillLabels[8];
  std::string Caption() const override { return "Group Training Level"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};
