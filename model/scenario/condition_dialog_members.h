#pragma once

#include <string>
#include <vector>

#include "common/dialog_members.h"

class CConditionArray;
class CQorDoc;
class CUOrdAIOrderDataArray;

// The members of the condition property dialogs and of Add Data References,
// which the conditions' edits preset and read back after OK. Flags are 0 or
// 1; masks use the bits of the condition fields they stand for. `context`
// is the builder document a "Hierarchy Name..." button lists the hierarchy
// names of; null lists nothing.
namespace qor {

// 151 "Objective Ellipse Properties"
struct ObjectiveEllipseMembers : DialogMembers {
  static constexpr int kTemplate = 151;
  int TemplateId() const override { return kTemplate; }
  std::string objectiveName;
  int numberOfFriendly = 1;
  int friendlyManeuverOnly = 0;
  int numberOfEnemy = 0;
  int enemyManeuverOnly = 0;
};

// 285 "Enemy Numbers Properties"
struct EnemyNumbersMembers : DialogMembers {
  static constexpr int kTemplate = 285;
  int TemplateId() const override { return kTemplate; }
  int numberOfEnemy = 0;
  int enemyManeuverOnly = 0;
};

// 286 "Friendly Numbers Properties"
struct FriendlyNumbersMembers : DialogMembers {
  static constexpr int kTemplate = 286;
  int TemplateId() const override { return kTemplate; }
  int numberOfFriendly = 0;
  int friendlyManeuverOnly = 0;
};

// 287 "Prevent Penetration Box Properties"
struct PreventPenetrationBoxMembers : DialogMembers {
  static constexpr int kTemplate = 287;
  int TemplateId() const override { return kTemplate; }
  std::string boxName;
  int numberOfEnemy = 1;
  int enemyManeuverOnly = 0;
};

// 303 "Condition Hierarchy Count Dialog"
struct HierarchyCountMembers : DialogMembers {
  static constexpr int kTemplate = 303;
  int TemplateId() const override { return kTemplate; }
  int missionMask = 0;
  std::string hierarchyName;
  int hierarchyCount = 0;
  CQorDoc* context = nullptr;
};

// 305 "Condition Distance Dialog"
struct DistanceMembers : DialogMembers {
  static constexpr int kTemplate = 305;
  int TemplateId() const override { return kTemplate; }
  int missionMask = 0;
  std::string hierarchyName;
  float compareDistance = 0.0f;  // tens of metres
  int comparisonMask = 0;
  CQorDoc* context = nullptr;
};

// 306 "Condition Callback Dialog"
struct CallbackMembers : DialogMembers {
  static constexpr int kTemplate = 306;
  int TemplateId() const override { return kTemplate; }
  int callbackCode = 0;  // one bit, 0x1 to 0x4000
};

// 307 "Condition Unit Status Dialog"
struct UnitStatusMembers : DialogMembers {
  static constexpr int kTemplate = 307;
  int TemplateId() const override { return kTemplate; }
  int missionMask = 0;
  std::string hierarchyName;
  int capabilityCode = 0;  // one bit, 0x1 to 0x100
  int checkTrue = 0;
  CQorDoc* context = nullptr;
};

// 308 "Condition Number Of Targets Dialog"
struct NumberOfTargetsMembers : DialogMembers {
  static constexpr int kTemplate = 308;
  int TemplateId() const override { return kTemplate; }
  int comparisonMask = 0;
};

// 309 "Condition Number Of Breachers Dialog"
struct NumberOfBreachersMembers : DialogMembers {
  static constexpr int kTemplate = 309;
  int TemplateId() const override { return kTemplate; }
  int obstacleMask = 0;
};

// 330 "Condition Compare Event Boxes Dialog"
struct CompareEventBoxesMembers : DialogMembers {
  static constexpr int kTemplate = 330;
  int TemplateId() const override { return kTemplate; }
  std::string compareBoxName;
  int comparisonMask = 0;
};

// 331 "Condition Event Box Properties"
struct EventBoxMembers : DialogMembers {
  static constexpr int kTemplate = 331;
  int TemplateId() const override { return kTemplate; }
  std::string boxName;
  int numberOfVehicles = 0;
  int checkEnemy = 0;
  int boxIsEllipse = 0;
  int countUnidentified = 0;
  int missionMask = 0;
  int bosMask = 0;
  int comparisonMask = 0;
  std::string hierarchyName;
  CQorDoc* context = nullptr;
};

// 302 "Add Data References": names of data of `dataSource`, or, in the
// event-box variant, the box names of the Event Box conditions of
// `eventBoxSource`. A null source adds nothing.
struct DataReferencesMembers : DialogMembers {
  static constexpr int kTemplate = 302;
  int TemplateId() const override { return kTemplate; }
  std::vector<std::string> names;
  CUOrdAIOrderDataArray* dataSource = nullptr;
  bool eventBoxes = false;
  CConditionArray* eventBoxSource = nullptr;
};

}  // namespace qor
