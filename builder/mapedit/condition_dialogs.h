/*
 * Declares a dialog for each kind of condition, made of a members struct with the stored values
 * and a DialogController that runs the controls. The caller fills the inherited members, runs the
 * dialog and reads them afterwards. Dialogs with masks or one-bit codes also hold private working
 * state, which is set in OnInitDialog and turned back into the members in OnOK. Ids of the shared
 * box groups come from the tables in condition_dialog_groups, so the enums list only a dialog's
 * own controls.
 */
#pragma once

#include <string>

#include "builder/mapedit/condition_dialog_groups.h"
#include "common/dialogs/dialog_controller.h"
#include "model/scenario/condition_dialog_members.h"

// The condition property dialogs. Each is its members (preset by the
// caller, read back after OK) and the controls they are exchanged with;
// the masks are shown as check boxes and rebuilt from them on OK.

class CObjectiveEllipseDialog : public qor::DialogController, public qor::ObjectiveEllipseMembers {
 public:
  // These ids are repeated in the next three dialogs for the same kinds of field, so they are
  // unique only within a dialog.
  enum : int {
    kName = 1229,
    kFriendly = 1230,
    kFriendlyManeuver = 1228,
    kEnemy = 1231,
    kEnemyManeuver = 1232
  };
  std::string Caption() const override { return "Objective Ellipse Properties"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// The enemy half of the objective ellipse dialog, with the same ids and the same range of 0 to
// 20000.
class CEnemyNumbersDialog : public qor::DialogController, public qor::EnemyNumbersMembers {
 public:
  enum : int { kEnemy = 1231, kEnemyManeuver = 1232 };
  std::string Caption() const override { return "Enemy Numbers Properties"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Uses the friendly ids of the objective ellipse dialog, but its count has to be at least 1.
class CFriendlyNumbersDialog : public qor::DialogController, public qor::FriendlyNumbersMembers {
 public:
  enum : int { kFriendly = 1230, kFriendlyManeuver = 1228 };
  std::string Caption() const override { return "Friendly Numbers Properties"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CPreventPenetrationBoxDialog : public qor::DialogController, public qor::PreventPenetrationBoxMembers {
 public:
  // The name control has an id of its own here, 1233 and not the 1229 of the objective ellipse.
  enum : int { kName = 1233, kEnemy = 1231, kEnemyManeuver = 1232 };
  std::string Caption() const override { return "Prevent Penetration Box Properties"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Needs the OnInitDialog and OnOK pair because the mission mask is edited as boxes; the count and
// the name are exchanged directly.
class CConditionHierarchyCountDialog : public qor::DialogController, public qor::HierarchyCountMembers {
 public:
  enum : int { kCount = 1418 };
  std::string Caption() const override { return "Condition Hierarchy Count Dialog"; }
  bool PressButton(int id) override;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  // Holds a reference to the table, which has to outlive the dialog; the namespace-level constant
  // does.
  qor::MissionBoxes m_missionBoxes{qor::kMissionBoxes};
};

// Edits two masks side by side, each through its own set of boxes, along with the distance and the
// hierarchy name.
class CConditionDistanceDialog : public qor::DialogController, public qor::DistanceMembers {
 public:
  enum : int { kDistance = 1421 };
  std::string Caption() const override { return "Condition Distance Dialog"; }
  bool PressButton(int id) override;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  qor::MissionBoxes m_missionBoxes{qor::kMissionBoxes};
  qor::ComparisonBoxes m_comparisonBoxes{qor::kComparisonBoxes};
};

class CConditionCallbackDialog : public qor::DialogController, public qor::CallbackMembers {
 public:
  // kButtons is the number of buttons and not a control id; it sizes the text table and bounds the
  // bits searched in the code. kCode names the whole radio group.
  enum : int { kCode = 1424, kButtons = 15 };
  static const char* const kButtonTexts[kButtons];
  std::string Caption() const override { return "Condition Callback Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  // The checked button, or -1 for none. It is valid only between OnInitDialog and OnOK; callers
  // use callbackCode.
  int m_index = -1;
};

// Combines a mission mask, where many bits may be set, with a capability code, where OK stores one
// bit at most.
class CConditionUnitStatusDialog : public qor::DialogController, public qor::UnitStatusMembers {
 public:
  // kCheckTrue lies within nine ids of kType, so the ids of the radio buttons cannot be an
  // unbroken run starting at kType.
  enum : int { kType = 1432, kButtons = 9, kCheckTrue = 1438 };
  static const char* const kButtonTexts[kButtons];
  std::string Caption() const override { return "Condition Unit Status Dialog"; }
  bool PressButton(int id) override;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  qor::MissionBoxes m_missionBoxes{qor::kMissionBoxes};
  // Working index for capabilityCode, converted on opening and on OK.
  int m_index = -1;
};

// Its controls are the four comparison boxes alone, so it has no enum of ids.
class CConditionNumberOfTargetsDialog : public qor::DialogController, public qor::NumberOfTargetsMembers {
 public:
  std::string Caption() const override { return "Condition Number Of Targets Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  qor::ComparisonBoxes m_comparisonBoxes{qor::kComparisonBoxes};
};

// The mask may name several obstacle types at once, unlike the radio group of the obstacle dialog.
class CConditionNumberOfBreachersDialog : public qor::DialogController, public qor::NumberOfBreachersMembers {
 public:
  std::string Caption() const override { return "Condition Number Of Breachers Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  qor::ObstacleBoxes m_obstacleBoxes{qor::kObstacleBoxes};
};

// The comparison boxes work as in the targets dialog, with the name of the box to compare added.
class CConditionCompareEventBoxesDialog : public qor::DialogController, public qor::CompareEventBoxesMembers {
 public:
  enum : int { kName = 1490 };
  std::string Caption() const override { return "Condition Compare Event Boxes Dialog"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  qor::ComparisonBoxes m_comparisonBoxes{qor::kComparisonBoxes};
};

// Holds three masks, kept in step through MasksFromBoxes, because "Fill All" updates them as well
// as OK.
class CConditionEventBoxDialog : public qor::DialogController, public qor::EventBoxMembers {
 public:
  enum : int { kName = 1491, kVehicles = 1492, kCheckEnemy = 1493, kEllipse = 1494, kUnidentified = 1495 };
  std::string Caption() const override { return "Condition Event Box Properties"; }
  // "Fill All" and "Hierarchy Name...".
  bool PressButton(int id) override;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  // Copies the three box groups into the inherited masks; the controls must have been read before.
  void MasksFromBoxes();

  qor::MissionBoxes m_missionBoxes{qor::kMissionBoxes};
  qor::BosBoxes m_bosBoxes{qor::kBosBoxes};
  qor::ComparisonBoxes m_comparisonBoxes{qor::kComparisonBoxes};
};
