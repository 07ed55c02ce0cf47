// The Mission Edit dialog's working copies made from a mission and taken
// back on OK.

#include "common/app_services.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "model/scenario/mission_dialog_members.h"

namespace qor {

MissionEditMembers::MissionEditMembers() : events(std::make_unique<CEventArray>()) {}
MissionEditMembers::~MissionEditMembers() = default;

}  // namespace qor

bool CMission::Edit(CQorDoc* doc) {
  qor::MissionEditMembers members;
  members.document = doc;
  members.name = m_name;
  members.description = m_description;
  members.victoryMessage = m_victoryMessage;
  members.lossMessage = m_lossMessage;
  members.direction = m_direction;
  for (int s = 0; s < 2; ++s) {
    // Entry by entry for each plan of the unit list: a damaged file's
    // shorter list gives empty names, never a plan line out of step.
    const size_t plans = m_unitPlans[s].size();
    auto entry = [plans](const std::vector<std::string>& list, std::vector<std::string>& into) {
      into.clear();
      for (size_t i = 0; i < plans; ++i) into.push_back(i < list.size() ? list[i] : std::string());
    };
    entry(m_unitPlans[s], members.unitPlans[s]);
    entry(m_holePlans[s], members.holePlans[s]);
    entry(m_obstaclePlans[s], members.obstaclePlans[s]);
    entry(m_hierarchyPlans[s], members.hierarchyPlans[s]);
  }
  if (m_events) members.events = qor::CopyMissionEvents(*m_events);
  if (!qor::App().RunMembersDialog(members)) return false;
  m_name = members.name;
  m_description = members.description;
  m_victoryMessage = members.victoryMessage;
  m_lossMessage = members.lossMessage;
  m_direction = members.direction;
  for (int s = 0; s < 2; ++s) {
    m_unitPlans[s] = members.unitPlans[s];
    m_holePlans[s] = members.holePlans[s];
    m_obstaclePlans[s] = members.obstaclePlans[s];
    m_hierarchyPlans[s] = members.hierarchyPlans[s];
  }
  m_events = qor::CopyMissionEvents(*members.events);
  return true;
}
