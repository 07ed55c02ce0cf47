#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/dialog_members.h"

class CEventArray;
class CQorDoc;

namespace qor {

// 150 "Mission Edit" (333 in the Scenario Builder mode, without the plan
// lists): the working copies the dialog edits and CMission::Edit takes back
// on OK. Entry i of a side's four lists is that side's plan i; index 0 is
// the enemy side, 1 the neutral one.
struct MissionEditMembers : DialogMembers {
  static constexpr int kTemplate = 150;
  static constexpr int kReducedTemplate = 333;
  MissionEditMembers();
  ~MissionEditMembers() override;
  MissionEditMembers(const MissionEditMembers&) = delete;
  MissionEditMembers& operator=(const MissionEditMembers&) = delete;
  int TemplateId() const override { return kTemplate; }

  CQorDoc* document = nullptr;  // the conditions' editors look in it
  std::string name;
  std::string description;
  std::string victoryMessage;
  std::string lossMessage;
  int direction = 0;  // mils, 0 to 6400
  std::vector<std::string> unitPlans[2];
  std::vector<std::string> holePlans[2];
  std::vector<std::string> obstaclePlans[2];
  std::vector<std::string> hierarchyPlans[2];
  std::unique_ptr<CEventArray> events;  // never null
};

}  // namespace qor
