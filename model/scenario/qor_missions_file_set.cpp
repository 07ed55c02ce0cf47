// The builder's file set of the missions component: an ".ams" list naming
// one ".msn" mission per side, and the battle plans the friendly mission
// lists for the enemy and neutral sides.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/list_file.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"

namespace {

// Side 2 and anything else outside 0 and 1 end up as "_neutral", so callers pass checked sides.
// The title "North" with side 1 gives "North_enemy.msn".
const char* SideSuffix(int side) { return side == 0 ? "_friendly" : side == 1 ? "_enemy" : "_neutral"; }

}  // namespace

void CQorMissions::NameFileSet(const std::string& title, const std::string& displayName) {
  m_fileName = qor::NewDataName(title + ".ams");
  for (int side : {0, 1, 2}) {
    // A mission counts only while its side's flag is set; one in an unflagged slot keeps its old
    // names.
    CMission* mission = *SideFlag(side) ? GetMission(side) : nullptr;
    if (!mission) continue;
    // The mission's own name and the side's entry in the record change together, because
    // SaveMission writes under the first and the list names the second.
    mission->m_fileName = qor::NewDataName(title + SideSuffix(side) + ".msn");
    mission->m_name = displayName;
    *SideFile(side) = mission->m_fileName;
  }
}

void CQorMissions::CreateEmptySet() {
  for (int side : {0, 1, 2}) SetMission(side, std::make_unique<CMission>());
}

bool CQorMissions::OpenList() { return LoadList(std::string()); }

bool CQorMissions::LoadList(const std::string& name) {
  // The record is read into a scratch component, so Cancel or a damaged list leaves this one's
  // names as they were.
  CQorMissions read;
  std::string opened;
  if (!qor::LoadListFile(
          name, "ams", [&](CArchive& ar) { read.Serialize(ar); }, opened))
    return false;
  // From here on the component changes: when a mission then fails to load, the new names stay
  // although the result is false.
  m_fileName = opened;
  m_friendlyFile = read.m_friendlyFile;
  m_enemyFile = read.m_enemyFile;
  m_neutralFile = read.m_neutralFile;
  return ResolveMissions() != 0;
}

bool CQorMissions::OpenMission(int side) {
  if (side < 0 || side > 2) return false;
  auto mission = std::make_unique<CMission>();
  // The file is read before the question is asked, so a cancelled pick neither asks nor touches
  // the slot.
  if (!ReadMissionFile(*mission, std::string())) return false;
  if (GetMission(side) &&
      qor::App().MessageBox(
          "There is already a mission loaded.\nThis will destroy the current mission.\nDo you "
          "wish to continue?",
          "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  // The direction is taken out first, since `mission` is null once it has been moved into the
  // slot.
  const int direction = mission->m_direction;
  SetMission(side, std::move(mission));
  qor::App().State().missionDirection[side] = direction;
  return true;
}

bool CQorMissions::SaveMission(int side, bool askName) {
  CMission* mission = *SideFlag(side) ? GetMission(side) : nullptr;
  if (!mission || !mission->SaveAs(askName ? std::string() : mission->m_fileName)) return false;
  *SideFile(side) = mission->m_fileName;
  return true;
}

bool CQorMissions::SaveAll(const std::string& listName) {
  for (int side : {1, 0, 2}) {
    // Absent sides have to be skipped here: SaveMission answers false for them, which would end
    // the whole save.
    if (*SideFlag(side) && GetMission(side) && !SaveMission(side, false)) return false;
  }
  // The list goes last so that it records the side names as SaveMission has just updated them.
  return qor::SaveOwnRecord(m_fileName, listName, "ams", [&](CArchive& ar) { Serialize(ar); });
}

std::string CQorMissions::AddBattlePlan(int side, const std::string& title) {
  if (side != 1 && side != 2) return std::string();
  if (!m_friendly) SetMission(0, std::make_unique<CMission>());
  CMission& mission = *m_friendly;
  // The plan lists hold only the enemy and neutral sides: side 1 is entry 0, side 2 is entry 1.
  const int plans = side - 1;
  const std::string stem = title + (side == 1 ? "_enemy_" : "_neutral");
  const std::vector<std::string>& units = mission.m_unitPlans[plans];
  // Counting starts at the number of plans, so earlier gaps are not refilled: with
  // "North_enemy_0.unt" and "North_enemy_2.unt" listed, n starts at 2, finds it taken and settles
  // on 3.
  size_t n = units.size();
  auto listed = [&](const std::string& file) {
    return std::find(units.begin(), units.end(), file) != units.end();
  };
  while (listed(stem + std::to_string(n) + ".unt")) ++n;
  const std::string plan = stem + std::to_string(n);
  // The four lists grow by one entry each, so lists of equal length keep one plan's files at the
  // same index.
  mission.m_unitPlans[plans].push_back(plan + ".unt");
  mission.m_hierarchyPlans[plans].push_back(plan + ".hra");
  mission.m_obstaclePlans[plans].push_back(plan + ".eob");
  mission.m_holePlans[plans].push_back(plan + ".hoa");
  return plan;
}

bool CQorMissions::HasPlans(int side) const {
  if ((side != 1 && side != 2) || !m_friendly) return false;
  return !m_friendly->m_unitPlans[side - 1].empty();
}
