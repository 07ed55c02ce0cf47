#pragma once

#include <string>

#include "builder/mapedit/condition_dialog_groups.h"
#include "common/dialogs/dialog_controller.h"
#include "model/orders/ai_order_data_dialog_members.h"

// The AI order data dialogs. Each is its members (preset by the caller,
// read back after OK) and the controls they are exchanged with.

class COrderDataEditDialog : public qor::DialogController, public qor::OrderDataEditMembers {
 public:
  enum : int {
    kName = 1381,
    kPageText = 1382,
    kMouseText = 1385,
    kUser = 1383,
    kMouse = 1386,
    kCalculate = 1384
  };
  std::string Caption() const override { return "Order Data Edit Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CObjectiveDataDialog : public qor::DialogController, public qor::ObjectiveDataMembers {
 public:
  enum : int { kName = 1229, kMaxWidth = 1382, kMaxLength = 1109 };
  std::string Caption() const override { return "Order Data Objective Edit Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  // Takes the selected event ellipse, saying so either way.
  void OnInitDialog() override;
};

class CDivideForceDialog : public qor::DialogController, public qor::DivideForceMembers {
 public:
  // The radio groups by their first buttons: Breach ... IndirectFire (0x4
  // up), Platoon and Company (0x1, 0x2).
  enum : int { kMission = 1341, kEchelon = 1260, kNo1 = 1395, kNo2 = 1396, kNo3 = 1397, kNo4 = 1398 };
  enum : int { kMissionButtons = 9, kEchelonButtons = 2 };
  static const char* const kMissionTexts[kMissionButtons];
  std::string Caption() const override { return "AI Order Data Divide Force Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  int m_mission = -1;
  int m_echelon = -1;
};

class CFormationDataDialog : public qor::DialogController, public qor::FormationDataMembers {
 public:
  enum : int { kPlatoon = 1349, kCompany = 1399, kPlatoonButton = 1348, kCompanyButton = 1400 };
  std::string Caption() const override { return "Order Data Formation Edit Dialog"; }
  bool PressButton(int id) override;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// The force groups of 299, 301 and 304: the referenced-force and BOS boxes,
// "Fill All" and "Hierarchy Name...".
class ForceGroupsDialog : public qor::DialogController {
 public:
  bool PressButton(int id) override;

 protected:
  ForceGroupsDialog(int& word, int& bos, std::string& hierarchyName, CQorDoc*& document)
      : m_word(word), m_bos(bos), m_hierarchyName(hierarchyName), m_document(document) {}
  void ExchangeGroups(qor::DataExchange& dx);
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void WordsFromBoxes();

  int& m_word;
  int& m_bos;
  std::string& m_hierarchyName;
  CQorDoc*& m_document;
  qor::MissionBoxes m_missionBoxes{qor::kMissionBoxes};
  qor::BosBoxes m_bosBoxes{qor::kBosBoxes};
};

class CForcePercentageDialog : public qor::ForcePercentageMembers, public ForceGroupsDialog {
 public:
  enum : int { kValue = 1401, kLabel = 1404 };
  CForcePercentageDialog() : ForceGroupsDialog(referencedForce, bosWord, hierarchyName, document) {}
  std::string Caption() const override { return "AI Order Data Force Percentage Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CSpecifiedForceDialog : public qor::SpecifiedForceMembers, public ForceGroupsDialog {
 public:
  CSpecifiedForceDialog() : ForceGroupsDialog(referencedForce, bosWord, hierarchyName, document) {}
  std::string Caption() const override { return "AI Order Data Specified Force Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CCommonWeaponRangeDialog : public qor::CommonWeaponRangeMembers, public ForceGroupsDialog {
 public:
  enum : int { kFriendly = 1083, kEnemy = 1098, kNeutral = 1099, kFraction = 1419, kPenetration = 1420 };
  CCommonWeaponRangeDialog() : ForceGroupsDialog(referencedForce, bosWord, hierarchyName, document) {}
  std::string Caption() const override { return "AI Order Data Common Weapon Range Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  bool m_friendly = false, m_enemy = false, m_neutral = false;
};

namespace qor {
// The formation chooser of the Formation dialog's buttons: the templates of
// the kind (2 platoon, 4 company) followed by ".None.", ".SBF/Defense." and
// ".Position Area."; empty on Cancel.
std::string ChooseFormationTemplateName(CQorDoc* document, int kind);
}  // namespace qor
