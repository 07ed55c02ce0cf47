/*
 * Holds at most one mission per side, kept as a file name, a presence flag and an owned CMission,
 * with side 0 friendly, 1 enemy and 2 neutral. Serialize carries file names only; ResolveMissions
 * then loads the named files through LoadMission, which stores each by way of SetMission. Battle
 * plans, the end check, the results and the mission name come from the friendly mission alone.
 */
#include "model/scenario/qor_missions.h"

#include "common/app_services.h"
#include "model/scenario/condition.h"
#include "model/scenario/mission.h"

QOR_IMPLEMENT_SERIAL(CQorMissions, CObject, 1)

CQorMissions::CQorMissions() = default;

CQorMissions::~CQorMissions() = default;

// The names are told apart only by their position, and neutral comes before enemy, unlike the side
// numbers. Changing the order would mix up the sides of existing records.
void CQorMissions::Serialize(CArchive& ar) {
  ar.String(m_fileName);
  ar.String(m_friendlyFile);
  ar.String(m_neutralFile);
  ar.String(m_enemyFile);
}

std::string* CQorMissions::SideFile(int side) {
  return side == 0 ? &m_friendlyFile : side == 1 ? &m_enemyFile : side == 2 ? &m_neutralFile : nullptr;
}

int* CQorMissions::SideFlag(int side) {
  return side == 0   ? &m_friendlyPresent
         : side == 1 ? &m_enemyPresent
         : side == 2 ? &m_neutralPresent
                     : nullptr;
}

std::unique_ptr<CMission>* CQorMissions::SideSlot(int side) {
  return side == 0 ? &m_friendly : side == 1 ? &m_enemy : side == 2 ? &m_neutral : nullptr;
}

CMission* CQorMissions::GetMission(int side) const {
  const std::unique_ptr<CMission>* slot = const_cast<CQorMissions*>(this)->SideSlot(side);
  return slot ? slot->get() : nullptr;
}

int CQorMissions::ResolveMissions() {
  for (int side : {0, 1, 2}) {
    std::string* file = SideFile(side);
    if (file->empty()) continue;
    // The first failure ends the loop; sides loaded before it stay loaded.
    if (!LoadMission(side, *file)) return 0;
    *file = GetMission(side)->m_fileName;
  }
  return 1;
}

int CQorMissions::LoadMission(int side, const std::string& fileName, bool quiet) {
  auto mission = std::make_unique<CMission>();
  // The file is read into a new mission, so a failed read leaves the side's present one untouched.
  if (!ReadMissionFile(*mission, fileName, quiet)) return 0;
  if (side < 0 || side > 2) return 0;
  // Taken now because the mission pointer is given away to SetMission before the direction is
  // stored.
  const int direction = mission->m_direction;
  SideSlot(side)->reset();
  *SideFlag(side) = 0;
  SetMission(side, std::move(mission));
  qor::App().State().missionDirection[side] = direction;
  return 1;
}

// A null mission empties the slot: the name is cleared and the flag becomes 0.
int CQorMissions::SetMission(int side, std::unique_ptr<CMission> mission) {
  std::unique_ptr<CMission>* slot = SideSlot(side);
  if (!slot) return 0;
  *SideFile(side) = mission ? mission->m_fileName : std::string();
  *slot = std::move(mission);
  *SideFlag(side) = *slot ? 1 : 0;
  return 1;
}

void CQorMissions::PickBattlePlan(int side, std::string* unitFile, std::string* holeFile,
                                  std::string* obstacleFile, std::string* hierarchyFile) {
  // Cleared first, so no old names remain when there is no friendly mission. Null outputs are
  // skipped here.
  for (std::string* o : {unitFile, holeFile, obstacleFile, hierarchyFile}) {
    if (o) o->clear();
  }
  if (m_friendly) m_friendly->PickBattlePlan(side, unitFile, holeFile, obstacleFile, hierarchyFile);
}

int CQorMissions::CheckGameEnd(int* won, const qor::VictoryContext& context) {
  // Without a friendly mission the result is 0 and *won is not written.
  return m_friendly ? m_friendly->CheckGameEnd(won, context) : 0;
}

void CQorMissions::ExportResults(CQorUnits* units, CQorDatabase* db, const int startingForces[6],
                                 const std::vector<int>* opponentTable, const std::vector<int>* ownTable,
                                 const std::vector<int>* neutralTable, CTimeSpan elapsed, CTime baseTime) {
  if (m_friendly) {
    ExportMissionResults(*m_friendly, units, db, startingForces, opponentTable, ownTable, neutralTable,
                         elapsed, baseTime);
  }
}

std::string CQorMissions::GetMissionName() const { return m_friendly ? m_friendly->m_name : std::string(); }
