#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

namespace qor {
struct MissionEditMembers;
}  // namespace qor

// Dialog 150 "Mission Edit" over a mission's working copies: the texts and
// direction, the enemy and neutral battle plans (one line per plan: unit,
// hole, obstacle and hierarchy file joined by tabs) and the victory and loss
// conditions. In the Scenario Builder mode it is the reduced 333, without
// the plan lists and their buttons.
class CMissionEditDialog : public qor::DialogController {
 public:
  enum : int {
    kName = 1224,
    kDirection = 1228,
    kDescription = 1225,
    kVictoryMessage = 1226,
    kLossMessage = 1227,
    kEnemyFiles = 1219,
    kNeutralFiles = 1220,
    kVictoryConditions = 1221,
    kLossConditions = 1222,
    kEnemyAdd = 1086,
    kEnemyDelete = 1087,
    kNeutralAdd = 1091,
    kNeutralDelete = 1093,
    kVictoryAdd = 1054,
    kVictoryEdit = 1050,
    kVictoryDelete = 1051,
    kLossAdd = 1057,
    kLossEdit = 1055,
    kLossDelete = 1056,
  };

  // `reduced`: the Scenario Builder mode's template.
  CMissionEditDialog(qor::MissionEditMembers& members, bool reduced);

  std::string Caption() const override { return "Mission Edit"; }
  bool PressButton(int id) override;
  bool IsReduced() const { return m_reduced; }
  int TemplateId() const;

  // The lines of one of the four lists and its selected line (-1 none).
  const std::vector<std::string>& Rows(int listId) const;
  int SelectedRow(int listId) const;
  void SelectRow(int listId, int row);

  // A plan's line as the dialog shows it.
  static std::string PlanLine(const qor::MissionEditMembers& m, int plans, size_t index);

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  struct List {
    std::vector<std::string> rows;
    int selected = -1;
  };
  List* ListOf(int listId);
  void Refresh();
  bool AddPlan(int plans);
  bool DeletePlan(int plans);
  bool ConditionAction(int kind, int action);

  qor::MissionEditMembers& m_members;
  bool m_reduced;
  List m_lists[4];  // enemy, neutral, victory, loss
};
