#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "model/scenario/document_services.h"

class CArchive;
class CFireMissionArray;
class CObject;
class CQorDatabase;
class CQorEnvironment;
class CQorGameMap;
class CQorHoles;
class CQorMissions;
class CQorObstacles;
class CQorOpord;
class CQorUnits;
class CSmokeArray;
class CTaskOrgArrayArray;
class CUnitRefArray;

namespace qor {

// What the document asks of the map view while a scenario opens or is
// cleared. A program without a view (the headless application, tests) sets
// none; the game's view implements it.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  // The view's opening flag, set for the length of an open.
  virtual void SetOpening(bool opening) = 0;
  // Every tool mode ends.
  virtual void CancelToolModes() = 0;
  // Closes a shown overview map without storing the view settings; true
  // when it was shown.
  virtual bool CloseOverviewMap() = 0;
  virtual void ReopenOverviewMap() = 0;
  // The unit, unit dialog and hierarchy windows made anew, empty, hidden.
  virtual void ResetInfoWindows() = 0;
  // The overview map takes the document's map and units.
  virtual void TakeNewScenario() = 0;
  // The scale and symbol choice the units' display options take.
  virtual void GetUnitDisplayValues(float* scale, bool* nato) = 0;
  // A new scenario starts: mission-over and end-test suspension cleared,
  // overview map redrawn, default zoom and view properties applied.
  virtual void StartScenario() = 0;
  // Scrolls to the map origin when the window is visible.
  virtual void ScrollToOrigin() = 0;
  virtual void Refresh() = 0;
};

}  // namespace qor

// The scenario in play: up to eight components, each behind a presence
// flag, and what exists only while the scenario is played (base time,
// battle plans of the computer sides, starting forces, fire missions and
// smoke, the task organisation copy). Every other part of the game reaches
// the scenario through it.
class CQorDoc : public qor::DocumentServices {
 public:
  enum Component { kGameMap, kDatabase, kUnits, kObstacles, kHoles, kOpord, kEnvironment, kMissions, kCount };

  CQorDoc();
  ~CQorDoc() override;
  CQorDoc(const CQorDoc&) = delete;
  CQorDoc& operator=(const CQorDoc&) = delete;

  // The scenario file: eight 16-bit presence flags, the base time and the
  // present components' records in flag order. Reading creates each present
  // component before its record; a damaged file throws qor::ArchiveError.
  void Serialize(CArchive& ar);

  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified);
  void SetModifiedFlag() override { SetModifiedFlag(true); }
  const std::string& GetPathName() const { return m_pathName; }
  void SetPathName(const std::string& path) { m_pathName = path; }

  // An empty scenario: no component, clock and application state reset.
  bool OnNewDocument();
  // Deletes every component and the play state; harmless twice.
  void DeleteContents();
  // Reads the scenario file, resolves every component in order and, unless
  // a saved game is being merged, sets the game up. False when the file is
  // damaged (reported, document emptied) or a component did not resolve.
  bool OnOpenDocument(const std::string& path);

  // Chooses and loads a battle plan for a computer side (1 or 2).
  void PickBattlePlan(int side);
  // Loads a chosen plan's files for side 1 or 2: each named file replaces
  // what the side had; one that does not load is simply not used.
  void ApplyBattlePlan(int side, const std::string& unitFile, const std::string& holeFile,
                       const std::string& obstacleFile, const std::string& hierarchyFile);
  // Counts the starting forces after picking the battle plans.
  void ComputeStartingForces(int keepOwn);
  // Replaces the task organisation copy from the units component.
  void RebuildTaskOrganisation();

  // Components, null unless present.
  CQorGameMap* GetGameMap() const;
  CQorDatabase* GetDatabase() const;
  CQorUnits* GetUnits() const;
  CQorObstacles* GetObstacles() const;
  CQorHoles* GetHoles() const;
  CQorOpord* GetOpord() const;
  CQorEnvironment* GetEnvironmentComponent() const;
  CQorMissions* GetMissions() const;
  bool IsPresent(Component c) const { return m_present[c] != 0; }

  CSmokeArray* GetSmoke() const { return m_smoke.get(); }
  CFireMissionArray* GetFireMissions() const { return m_fireMissions.get(); }
  CTaskOrgArrayArray* GetTaskOrganisationCopy() const { return m_taskOrg.get(); }

  void SetView(qor::DocumentView* view) { m_view = view; }

  // --- missions: end of the mission, results, force colours ---------------
  // The end-of-mission test of the friendly mission: true when the mission
  // is over, `won` then set. False without missions or units.
  bool CheckMissionEnd(int* won, CTimeSpan elapsed);
  // The results page; unless `gameOver`, asks first whether to view it.
  // False without missions, units and database, during deployment, or when
  // the player does not want it.
  bool ShowMissionResults(CTimeSpan elapsed, bool gameOver);
  // The six starting counts as the victory conditions receive them:
  // opponent, opponent, neutral, neutral, own, own.
  void GetStartingForces(int out[6]) const;
  // The environment's force colour rule: the side's symbol name of a kind,
  // colour code and echelon setting, colour; "", -99, -99 and 0 without it.
  std::string GetForceSymbolName(int side, int kind) const;
  int GetForceColorCode(int side) const;
  int GetForceEchelonSetting(int side) const;
  int GetForceColorRGB(int side, uint32_t* rgb) const;

  // --- qor::DocumentServices ---------------------------------------------
  CQorEnvironment* GetEnvironment() override { return GetEnvironmentComponent(); }
  CFireMissionArray* GetRoundsInFlight() override { return m_fireMissions.get(); }
  void AddSmokeFromRound(const CFireMission& round) override;
  void AddIllumFromRound(const CFireMission& round) override;
  CObstacle* LayFascamMinefield(const CFireMission& round) override;
  void LayChemicalArea(const CFireMission& round) override;
  void AddFireMission(int unitIndex, int arrayIndex, int side, float targetX, float targetY,
                      const CWeapon& weapon) override;
  void AddSpotReport(std::unique_ptr<CSpotReport> report) override;
  void AddSmoke(float x, float y, float radius, int duration, int irOpacity) override;
  void LayMinefield(int width, int length, int density, int value1, int value2, float x, float y,
                    int orientation, int side) override;

  // --- the simulation pass (qor_doc_pass.cpp) --------------------------------
  // True while a pass operation runs (events let through between units run
  // inside it): the document is then neither replaced nor emptied and no
  // unit list is restructured; the game's loop does that after the pass.
  bool IsPassRunning() const { return m_passDepth > 0; }
  // Each time the clock starts, with the start tick.
  void StartRun(uint32_t startTick);
  int StepEnvironment();
  // 1 when the selected unit's (index, plan, side) path moved on.
  int StepSimulation(int selectedIndex, int selectedPlan, int selectedSide);
  void RebuildSideLists(CUnitRefArray** enemySeen, CUnitRefArray** neutralSeen);
  void StepDetection();
  void StepEngagement();
  int StepAIIndirectFire();
  // The pending spot report (one per pass, the higher score winning) goes
  // into the log; nothing when none is pending.
  void PostPendingSpotReport();
  const CSpotReport* GetLatestSpotReport() const { return m_latestReport.get(); }
  bool IsSpotReportPending() const { return m_reportPending; }
  // Effects of units and fire missions on other components.
  int AddUnitObstacle(int width, int length, int density, int value1, int value2, float x, float y,
                      int orientation, int side);
  int AddUnitSmoke(float x, float y, float radius, int duration, int irOpacity);

  CTime m_baseTime;
  // The battle plans chosen for the enemy (0) and neutral (1) side.
  std::string m_planUnitFile[2];
  std::string m_planHoleFile[2];
  std::string m_planObstacleFile[2];
  // Starting forces: of the side the player fights, the neutral side and
  // the player's own side; both counts of a pair hold the same number.
  int m_opponentStart[2] = {0, 0};
  int m_neutralStart[2] = {0, 0};
  int m_ownStart[2] = {0, 0};
  CTimeSpan m_elapsedAtSave;
  // Per vehicle type of the database, the starting units of that type.
  std::vector<int> m_opponentTypes;
  std::vector<int> m_ownTypes;
  std::vector<int> m_neutralTypes;
  int m_opponentTypesOwned = 0;
  int m_ownTypesOwned = 0;
  int m_neutralTypesOwned = 0;
  int m_vehicleTypeCount = 0;
  int m_loadedFromSave = 0;
  // 1: opening a scenario also sets up the game; the saved-game merge
  // clears it for one open.
  int m_setUp = 1;
  // Piece names the units named while this scenario opened; made ready
  // once the components are read.
  std::vector<std::string> m_pieceNames;

 private:
  // Everything a scenario file holds, read before it replaces the document.
  struct Contents;
  void Take(Contents&& read);
  void ReadScenarioFile(CArchive& ar, Contents& into);
  void WriteScenarioFile(CArchive& ar);
  int ResolveComponents();
  void SetUpGame();
  void PreloadPieces();
  void ResetApplicationState();

  std::unique_ptr<CQorGameMap> m_gameMap;
  std::unique_ptr<CQorDatabase> m_database;
  std::unique_ptr<CQorUnits> m_units;
  std::unique_ptr<CQorObstacles> m_obstacles;
  std::unique_ptr<CQorHoles> m_holes;
  std::unique_ptr<CQorOpord> m_opord;
  std::unique_ptr<CQorEnvironment> m_environment;
  std::unique_ptr<CQorMissions> m_missions;
  std::unique_ptr<CSmokeArray> m_smoke;
  std::unique_ptr<CFireMissionArray> m_fireMissions;
  std::unique_ptr<CTaskOrgArrayArray> m_taskOrg;
  std::vector<std::unique_ptr<CObject>> m_savedTerrain;  // what a saved game carried
  int m_fireMissionsOwned = 0;
  int m_present[kCount] = {0, 0, 0, 0, 0, 0, 0, 0};
  bool m_modified = false;
  std::string m_pathName;
  qor::DocumentView* m_view = nullptr;

  // The simulation pass.
  struct PassGuard;
  int m_passDepth = 0;
  std::unique_ptr<CSpotReport> m_latestReport;
  bool m_reportPending = false;
};
