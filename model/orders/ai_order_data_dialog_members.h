#pragma once

#include <string>

#include "common/dialog_members.h"

class CQorDoc;

// The members of the AI order data dialogs, which the data's edits preset
// and read back after OK. Words use the mission-mask and BOS-mask bits;
// `document` is the builder document the "Hierarchy Name..." and formation
// buttons look in; null offers nothing.
namespace qor {

// 295 "Order Data Edit Dialog"
struct OrderDataEditMembers : DialogMembers {
  static constexpr int kTemplate = 295;
  int TemplateId() const override { return kTemplate; }
  std::string dataName;
  std::string playerEditPageText;
  std::string mouseInputText;
  int userInput = 0;
  int mouseInput = 0;
  int initialCalculate = 0;
};

// 296 "Order Data Objective Edit Dialog". Opening it takes over the stored
// event ellipse, when there is one, with its notice.
struct ObjectiveDataMembers : DialogMembers {
  static constexpr int kTemplate = 296;
  int TemplateId() const override { return kTemplate; }
  std::string objectiveName;
  int left = 0, top = 0, right = 0, bottom = 0;
  int maxLength = 0;  // metres/10, 0 to 5000
  int maxWidth = 0;
};

// 297 "AI Order Data Divide Force Dialog"
struct DivideForceMembers : DialogMembers {
  static constexpr int kTemplate = 297;
  int TemplateId() const override { return kTemplate; }
  int word = 0;  // one echelon bit and one mission code
  int noBreachOrRightFlank = 0;
  int noSupportOrCenter = 0;
  int noAssaultOrLeftFlank = 0;
  int noDefendOrReserveOrIF = 0;
};

// 298 "Order Data Formation Edit Dialog"
struct FormationDataMembers : DialogMembers {
  static constexpr int kTemplate = 298;
  int TemplateId() const override { return kTemplate; }
  std::string platoonFormation;
  std::string companyFormation;
  CQorDoc* document = nullptr;
};

// 299 "AI Order Data Force Percentage Dialog"; the condition edits use it
// too, with their own label.
struct ForcePercentageMembers : DialogMembers {
  static constexpr int kTemplate = 299;
  int TemplateId() const override { return kTemplate; }
  int value = 0;
  int referencedForce = 0;
  int bosWord = 0;
  std::string hierarchyName;
  std::string label = "Force Percentage";
  CQorDoc* document = nullptr;
};

// 301 "AI Order Data Specified Force Dialog"
struct SpecifiedForceMembers : DialogMembers {
  static constexpr int kTemplate = 301;
  int TemplateId() const override { return kTemplate; }
  int referencedForce = 0;
  int bosWord = 0;
  std::string hierarchyName;
  CQorDoc* document = nullptr;
};

// 304 "AI Order Data Common Weapon Range Dialog"
struct CommonWeaponRangeMembers : DialogMembers {
  static constexpr int kTemplate = 304;
  int TemplateId() const override { return kTemplate; }
  int faction = 0;  // 0 friendly; bit 0x1 enemy, bit 0x2 neutral
  int minimumPenetration = 0;
  float fraction = 0.0f;
  int referencedForce = 0;
  int bosWord = 0;
  std::string hierarchyName;
  CQorDoc* document = nullptr;
};

}  // namespace qor
