#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"

class CMission;
class CQorDatabase;
class CQorUnits;

namespace qor {
struct VictoryContext;
}  // namespace qor

// The scenario's missions component: the mission file of each side and the
// component's own record file name. Only the friendly mission drives play
// (battle plans, the end-of-mission test, the results page); the others are
// read for their direction.
class CQorMissions : public CObject {
  QOR_DECLARE_SERIAL(CQorMissions)
 public:
  CQorMissions();
  ~CQorMissions() override;
  CQorMissions(const CQorMissions&) = delete;
  CQorMissions& operator=(const CQorMissions&) = delete;

  // The record: own file name, friendly, neutral and enemy mission files
  // (an order of its own, unlike the per-side records of the other
  // components).
  void Serialize(CArchive& ar) override;

  // Loads the friendly, enemy and neutral mission, each only when named; 0
  // at the first that fails.
  int ResolveMissions();
  // Reads a mission file for side 0, 1 or 2 into the side's slot,
  // replacing the mission there, and copies its direction to the
  // application. 0 when the file was not read (a damaged one is reported
  // unless `quiet`) or for another side.
  int LoadMission(int side, const std::string& fileName, bool quiet = false);
  // Stores the mission in the side's slot; 0 for another side.
  int SetMission(int side, std::unique_ptr<CMission> mission);
  CMission* GetMission(int side) const;

  // The friendly mission's battle plan for side 1 or 2; the names are
  // emptied first and stay empty without a friendly mission.
  void PickBattlePlan(int side, std::string* unitFile, std::string* holeFile, std::string* obstacleFile,
                      std::string* hierarchyFile);
  // The friendly mission's end-of-mission test; 0 without one.
  int CheckGameEnd(int* won, const qor::VictoryContext& context);
  // The friendly mission's results page; nothing without one.
  void ExportResults(CQorUnits* units, CQorDatabase* db, const int startingForces[6],
                     const std::vector<int>* opponentTable, const std::vector<int>* ownTable,
                     const std::vector<int>* neutralTable, CTimeSpan elapsed, CTime baseTime);
  // The friendly mission's name, "" without one.
  std::string GetMissionName() const;

  // --- the builder's file set (qor_missions_file_set.cpp) --------------------
  // Names the list title + ".ams" and each present mission title +
  // "_<side>.msn"; every mission takes the display name.
  void NameFileSet(const std::string& title, const std::string& displayName);
  // Three empty missions, all present.
  void CreateEmptySet();
  // A list picked in an open dialog, then as LoadList; false on Cancel.
  bool OpenList();
  // Reads the ".ams" record (a dialog asking while the name does not open)
  // and the missions it names; false on Cancel, for a damaged record
  // (reported; nothing changes) and at the first mission not loaded.
  bool LoadList(const std::string& name);
  // A mission picked in an open dialog for the side, asking before it
  // replaces one; its direction goes to the application.
  bool OpenMission(int side);
  // The side's mission under its own name (asking for one with `askName`).
  bool SaveMission(int side, bool askName);
  // Every present mission (enemy, friendly, neutral), then the list record;
  // false at the first not written.
  bool SaveAll(const std::string& listName);
  // A new battle plan of side 1 or 2 in the friendly mission (made when
  // missing), named after the scenario title: title + "_enemy_" + N or
  // title + "_neutral" + N, N the first free number from the side's plan
  // count; its unit, hierarchy, obstacle and hole files are listed. The
  // plan's name; empty for another side.
  std::string AddBattlePlan(int side, const std::string& title);
  // Whether the friendly mission lists a plan for side 1 or 2.
  bool HasPlans(int side) const;
  bool HasContent() const { return m_friendly || m_enemy || m_neutral; }

  std::string m_fileName;
  std::string m_neutralFile;
  std::string m_enemyFile;
  std::string m_friendlyFile;
  int m_friendlyPresent = 0;
  int m_neutralPresent = 0;
  int m_enemyPresent = 0;

 private:
  std::string* SideFile(int side);
  int* SideFlag(int side);
  std::unique_ptr<CMission>* SideSlot(int side);

  std::unique_ptr<CMission> m_friendly;
  std::unique_ptr<CMission> m_neutral;
  std::unique_ptr<CMission> m_enemy;
};

// The name and description of a scenario file's friendly mission, read
// without opening the scenario; nothing is asked or reported. FALSE when the
// scenario, its missions record or the mission file cannot be read.
bool ReadScenarioMissionInfo(const std::string& scenarioFile, std::string* name, std::string* description);

// The name of a scenario file's friendly mission, or the file name itself
// when it cannot be read (the application's service for a hosted game).
std::string GetScenarioMissionName(const std::string& scenarioFile);
