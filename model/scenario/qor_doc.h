#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "display/gdi_types.h"
#include "model/scenario/document_services.h"

class CArchive;
class CHierarchyArray;
class CHierarchyElement;
class CHierarchyPlatoon;
class CNodeArray;
class CTaskOrgArray;
class CUOrdAIOrder;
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
class DocumentViewer;
class PopupMenu;
class TerrainAreaList;

struct OrderServices;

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
  virtual void Serialize(CArchive& ar);

  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified);
  void SetModifiedFlag() override { SetModifiedFlag(true); }
  const std::string& GetPathName() const { return m_pathName; }
  void SetPathName(const std::string& path) { m_pathName = path; }

  // An empty scenario: no component, clock and application state reset.
  virtual bool OnNewDocument();
  // Deletes every component and the play state; harmless twice.
  virtual void DeleteContents();
  // Reads the scenario file, resolves every component in order and, unless
  // a saved game is being merged, sets the game up. False when the file is
  // damaged (reported, document emptied) or a component did not resolve.
  virtual bool OnOpenDocument(const std::string& path);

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
  // The unit file of the battle plan chosen for side 1 or 2; empty: none.
  const std::string& GetPlanUnitFile(int side) const { return m_planUnitFile[side == 2 ? 1 : 0]; }

  void SetView(qor::DocumentView* view) { m_view = view; }

  // --- saved games ---------------------------------------------------------
  // Writes a saved game (a name in the save folder, or a full path) through
  // a new file that replaces the old one only once complete. False, with no
  // message, when it cannot be written; the old file then stays.
  virtual bool OnSaveDocument(const std::string& path);
  // Asks for a save name, then saves under it; false when either fails.
  bool DoSave(const std::string& path, bool replace);
  // The question on leaving a modified game: true to go on, false to stay.
  virtual bool SaveModified();
  // Re-opens the scenario the saved game names without setting the game up
  // and swaps in what the saved game brought. False (document emptied) when
  // the scenario does not open.
  bool MergeSavedGame();
  // The units component's task organisation becomes copies of the
  // document's copy, pruned of entries that name nothing.
  void RestoreTaskOrganisation();
  // The same, under the name the scenario builder's save uses.
  void StoreTaskOrganisation() { RestoreTaskOrganisation(); }
  // The saved terrain areas waiting for the merge; null otherwise.
  qor::TerrainAreaList* GetSavedTerrain() const { return m_savedTerrain.get(); }
  // The application's save-question flag: set, the next save question is
  // skipped (and the flag cleared). Kept here, where the question is asked,
  // until the game's application sets it.
  bool m_skipSaveQuestion = false;
  friend void SerializeSaveGame(CQorDoc& doc, CArchive& ar);
  friend bool LoadSavedGame(CQorDoc& doc, const std::string& path);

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
  bool TakesSpotReport(int score) override;
  void AddSmoke(float x, float y, float radius, int duration, int irOpacity) override;
  void LayMinefield(int width, int length, int density, int value1, int value2, float x, float y,
                    int orientation, int side) override;

  // --- objects passed between players (qor_doc_passing.cpp) -------------------
  // Passes the selection's units, else obstacles, else holes (the first flag
  // set) to the player of that number in the session's list, once the holes
  // are re-assigned; what went out leaves this player, the view's tool modes
  // end and the document is marked modified. 1 when passed, else 0.
  int PassObjectsToPlayer(int playerNumber, bool units, bool obstacles, bool holes,
                          const CTaskOrgArray* selection);
  // A pass received (message type 11 units, 21 obstacles, 22 holes): the
  // archive is read through its checks and the component of its kind takes
  // the objects over, announced with `senderName` (the archive's own name
  // when empty). False (nothing changed) for a damaged archive, a missing
  // component, or a pass naming nothing this player may take.
  bool ReceivePassedObjects(int type, const uint8_t* bytes, size_t length, const std::string& senderName);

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

  // --- operations for the map view -------------------------------------------
  // Each checks the components it needs (answering 0, -99, null or an empty
  // list without them), hands the work to a component and, after a change,
  // re-occupies the holes and marks the document modified. They keep nothing
  // between calls: the view may call them between two units of a pass.
  // Points named `vx`, `vy` are view pixels; the others map units. Unit
  // addresses are (unit index, plan index, side).

  // Orders for units and platoons. A selection's platoons and companies
  // hand the order to their units; a platoon locked against input keeps its
  // orders (tool orders, standing orders and march speed still answer 1).
  // Values a and b of a selection order: the wanted state and whether it is
  // wanted rather than toggled; c and d the order's point (-99.0 unset).
  int ApplyOrderToSelection(CTaskOrgArray* selection, int bit, int unused, bool check1, bool check2, int a,
                            int b, float c, float d);
  int ApplyDefaultToolOrder(CTaskOrgArray* selection, int ignored, bool check1, bool check2);
  int ApplyPlatoonSuppress(CHierarchyPlatoon* platoon);
  int ApplyPlatoonToolOrder(CHierarchyPlatoon* platoon, int bit);
  int ApplyPlatoonMarchSpeed(CHierarchyPlatoon* platoon);
  int ClearPlatoonRangeOrSector(CHierarchyPlatoon* platoon, bool range);
  int TogglePlatoonSop(int bit, CTaskOrgArray* selection, CHierarchyPlatoon* platoon);
  // The tree window's selected node toggles the standing order; 0 without one.
  int ToggleSelectionSop(CHierarchyPlatoon** node, int bit, std::unique_ptr<CTaskOrgArray>* selection);
  int GetSelectionSopFlags(int bit, int* ticked);
  int GetPlatoonSopFlags(int bit, CHierarchyPlatoon* platoon, int* ticked);
  // A copy of the list under the key, its gone units dropped; a key whose
  // units are all gone is forgotten (0), as is any key outside 0 to 9.
  int RecallTaskOrgKey(int key, std::unique_ptr<CTaskOrgArray>* out);
  void DismountUnit(int unit, int plan, int side);
  int MoveUnitTo(int unit, int plan, int side, float x, float y, bool keepPath);
  int DragSelectedUnits(CTaskOrgArray* selection, float x1, float y1, float x2, float y2);

  // The formation, mission and tactical SOP rows of the tree's and the
  // markers' menus, on a node or on the tree's selected node; the node's
  // units go into `units`.
  int ApplyFormationToNodePlatoon(int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon);
  int ApplyFormationToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units);
  int ApplyMissionToNodePlatoon(int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon);
  int ApplyMissionToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units);
  int ApplyTacSopToNodePlatoon(int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon);
  int ApplyTacSopToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units);
  int GetNodeFormationCheckState(int index, CHierarchyPlatoon* platoon, int* ticked);
  int GetFormationCheckState(int index, int* ticked);
  int GetNodeMissionCheckState(int index, CHierarchyPlatoon* platoon, int* ticked);
  int GetMissionCheckState(int index, int* ticked);
  // Paths: a named platoon's, a unit's (refused while it rides or boards).
  int ApplyPathToPlatoon(const std::string& name, const CNodeArray* path);
  int ApplyPathToUnit(int unit, int plan, int side, const CNodeArray* path);
  // A unit's standing order switched (the Stop also updates its group).
  int ToggleUnitOrder(int unit, int plan, int side, int bit);
  // The Fire Mission command: every hierarchy tree filled anew.
  void FireMissionHelper();

  // Obstacles and holes. Finding, placing and rectangle selection work only
  // in the deployment phase; dragging does not test the phase.
  int DragObstacle(CTaskOrgArray* selection, float x1, float y1, float x2, float y2);
  int DragHole(CTaskOrgArray* selection, float x1, float y1, float x2, float y2);
  int FindObstacleAt(float x, float y, int* side);
  int FindHoleAt(float x, float y, int* side);
  int PlaceObstacleAt(int index, int side, float x, float y);
  int PlaceHoleAt(int index, int side, float x, float y);
  std::unique_ptr<CTaskOrgArray> SelectObstaclesInRect(int vx1, int vy1, int vx2, int vy2);
  std::unique_ptr<CTaskOrgArray> SelectHolesInRect(int vx1, int vy1, int vx2, int vy2);
  void MarkObstacleSelection(CTaskOrgArray* selection);
  void UnmarkObstacleSelection(CTaskOrgArray* selection);
  void MarkHoleSelection(CTaskOrgArray* selection);
  void UnmarkHoleSelection(CTaskOrgArray* selection);
  int EditObstacleSelection(CTaskOrgArray* selection);
  int EditHoleSelection(CTaskOrgArray* selection);
  int EditObstacle(int index, int side);
  int EditHole(int index, int side);

  // Units and nodes under the cursor. Unit markers are hit in view pixels;
  // rectangles are converted to map units.
  std::unique_ptr<CTaskOrgArray> FindUnitsInRect(int vx1, int vy1, int vx2, int vy2, bool units,
                                                 bool platoons, bool companies);
  std::unique_ptr<CTaskOrgArray> FindUnitsAtPointList(int vx, int vy);
  int FindUnitAtPoint(int vx, int vy, int* plan, int* side, bool includeFriendly, bool includeUnidentified);
  CHierarchyPlatoon* FindPlatoonAtPoint(int vx, int vy, int* side, bool platoons, bool companies,
                                        bool inputFilter, bool setupFilter);
  // The nodes hit, of the first hierarchy that has any; empty without units.
  std::vector<CHierarchyPlatoon*> FindHierarchiesAtPoint(int vx, int vy, bool platoons, bool companies);
  bool IsAIOrderBeingPlaced() const;

  // Task organisation keys 0 to 9: the selection's copy under the key.
  int StoreTaskOrgKey(int key, const CTaskOrgArray* selection);

  // Fire control of units (refused for a unit locked against input where
  // marked).
  int SetUnitRangePoint(float x, float y, float range, int unit, int plan, int side);
  int ClearUnitRangePoint(int unit, int plan, int side);
  int ClearUnitMarchSpeed(int unit, int plan, int side);
  int ClearUnitSectorOrRange(int unit, int plan, int side, bool range);
  int SetUnitFireLimitPoint(float x, float y, int unit, int plan, int side, bool range);
  int DeleteFireControl(int unit, int plan, int side);
  int DeleteFireControlForSelection(CTaskOrgArray* selection);
  int PasteFireControl(int unit, int plan, int side, bool rangeSet, int range, bool sectorSet, int sectorLeft,
                       int sectorRight);
  // Every unit entry in turn; 0 at the first that refuses (one that no
  // longer resolves), those before it keeping the new values.
  int PasteFireControlToSelection(CTaskOrgArray* selection, bool rangeSet, int range, bool sectorSet,
                                  int sectorLeft, int sectorRight);

  // Paths and platoons by name.
  CNodeArray* FindNodePlatoon(const std::string& name);
  CNodeArray* GetUnitPath(int unit, int plan, int side);
  CHierarchyPlatoon* GetHierarchyPlatoonForNode();

  // Mounting: cargo and carrier (unit or selection each), the side, and the
  // two platoons whose formations follow in the deployment phase.
  int MountUnits(int cargoIndex, int cargoPlan, CTaskOrgArray* cargo, int carrierIndex, int carrierPlan,
                 int side, CTaskOrgArray* carriers, CHierarchyPlatoon* cargoPlatoon,
                 CHierarchyPlatoon* carrierPlatoon);

  // --- mines, ammunition and fire missions from the view -------------------------
  // The first mine layer of the selection (the unit without one) that can lay
  // now takes the point; 1 when one did.
  int LayMinesAt(int unit, int plan, int side, CTaskOrgArray* selection, float x, float y);
  // Suppliers pass ammunition to receivers within reach: the pairs between
  // which any moved.
  int TransferAmmunition(int receiver, int receiverPlan, CTaskOrgArray* receivers, int supplier,
                         int supplierPlan, int side, CTaskOrgArray* suppliers);
  // The friendly unit under the view point that may fire the current fire
  // order; -99.
  int FindFireUnitAt(int vx, int vy, int* plan, int* side, bool includeFriendly);
  // One unit takes a fire mission at the point when it can; 1 taken.
  int OrderFireMission(int unit, int plan, int side, float x, float y);
  // The current fire order to the selection's firing units; 1 ordered.
  int OrderFireMissionForSelection(CTaskOrgArray* selection, float x, float y);
  bool HasFireMissionLog() const;
  // A unit's running deploy-mines (0x40000), mount (0x20000) or dismount
  // (0x8000) action undone; refused for a unit locked against input, and a
  // mount only for a carrier that is mounting or dismounting. 1 done.
  int ApplyUnitToolOrder(int unit, int plan, int side, int bit);
  // Whether some unit of the selection can carry out one of the requested
  // actions (the component's request bits) for the pending tool order;
  // changes nothing.
  int SelectionCanPerform(int testBits, int targetUnit, int targetPlan, int targetSide,
                          CTaskOrgArray* selection);
  // Whether the friendly hierarchy's tree window is shown.
  bool IsFriendlyHierarchyFlagSet() const;
  // The markers of the friendly units (or nodes) able to take a pending
  // command.
  void DrawFunctionMarkers(int testBits, int targetUnit, int targetPlan, int targetSide,
                           const std::string& ammoName, int side, bool units, bool platoons, bool companies);

  // --- paths pasted, hierarchy services and fire missions added
  // (qor_doc_paths.cpp) --------------------------------------------------------
  // Edit > Paste and Paste In Line to a selection: its platoons and
  // companies take the path (with `platoons` or `companies`), then its
  // units (`units`); the component's answer (0 for units alone). The hole
  // pass and the modified flag follow whenever a node or a unit took it.
  int PasteSelection(const CNodeArray* path, CTaskOrgArray* selection, bool inLine, bool units, bool platoons,
                     bool companies);
  // A unit takes a pasted path (in line: node 0 onto the unit, the others
  // kept) and leaves a group under formation or AI order. The unit's answer.
  int SetUnitPathPoint(const CNodeArray* path, int unit, int plan, int side, bool inLine);
  // The named platoon or company, unless locked against input, takes a
  // pasted path at its leader. The node's answer; 0 refused.
  int ApplyNodeOrderByName(const CNodeArray* path, const std::string& name, bool inLine);
  // Edit > Cut on a platoon target: its position and side (-99.0, -99.0
  // and 0 when no such platoon).
  void CutNodeOrders(const std::string& name, float* x, float* y, int* side);
  // The node fills its map menu's formation, mission and TACSOP items.
  void DispatchToHierarchy(CHierarchyPlatoon* node, qor::PopupMenu* menu);
  // The selection's guns ring the reach of the fire order's rounds;
  // platoon and company entries ask their node.
  void DrawIndirectFireRanges(CTaskOrgArray* selection, int flags);
  // The current fire order to one unit, or to every unit entry of a
  // selection; the Fire Mission Log follows each unit that took it. 1 when
  // any took it; only the selection form marks the document modified.
  int AddUnitFireMission(int unit, int plan, int side, float x, float y);
  int AddFireMissionForSelection(CTaskOrgArray* selection, float x, float y);
  // The loaded operations order's window; null.
  qor::DocumentViewer* GetOrderWindow() const;
  // The element selected in the open hierarchy tree window; null.
  CHierarchyElement* FindSelectedNodeElement();
  // The Vehicle Specs page of the element's vehicle; nothing for an
  // element that names no unit of a present hierarchy.
  void ShowElementSpecs(const CHierarchyElement* element);

  // --- drawing and texts for the view (no change to the game) ----------------
  void DrawUnits(int toggleBit, int flags, bool drawFriendly);
  void DrawDestroyedMarkers(int mode, float scale);
  void DrawSelection(CTaskOrgArray* selection, bool units, bool platoons, bool companies);
  int DrawFriendlyPaths(bool paths, int status, bool companyPaths);
  void DrawHierarchies(bool graphicMode, bool platoons, bool companies, float scale, int stateBit,
                       int drawFlags);
  void DrawLinesOfSight(CTaskOrgArray* selection, bool drawLimits, bool limitFan, bool weaponRanges);
  void DrawDetectionLines(int unit, int plan, int side);
  // With unit index -99 the sight fan of the point (radius 400).
  void DrawUnitLine(float x, float y, int unit, int plan, int side, bool drawLimits, bool limitFan,
                    bool weaponRanges);
  void DrawFireMissions();
  void DrawFireMissionsOfSelection(CTaskOrgArray* selection);
  void DrawUnitFireMissions(int unit, int plan, int side);
  void DrawRangeRingForUnit(int unit, int plan, int side, int flags, float radius);
  void DrawIndirectFireRangeForUnit(int unit, int plan, int side, int flags);
  void DrawHoles();
  void DrawFriendlyObstacles();
  void DrawOtherObstacles();
  void DrawOverlay(int slot);
  void DrawSmoke();
  void DrawPendingAIOrderData();
  // 0 for a unit or named platoon that flies or walks; 1 else and without
  // units.
  int GetUnitOrPlatoonState(int unit, int plan, int side, const std::string& platoon);
  // Tip texts at a view point; the colour starts as the tool-tip colour.
  std::string GetUnitTipText(int vx, int vy, bool includeFriendly, bool platoons, bool companies,
                             COLORREF* colour);
  std::string GetDestroyedUnitText(int vx, int vy, COLORREF* colour);
  std::string GetObstacleTipText(float x, float y);
  // The map's zoomed rectangle; 0 without map.
  int GetMapSize(CRect* out);
  bool IsScenarioMapNamed() const;
  bool HasSideUnits(int side) const;
  // After a zoom or view-property change.
  void RebuildSmokeMarkers();
  void RebuildObstacleMarkers();
  void UpdateUnitLabels(bool symbols);
  void SetMarkerScale(float scale);

  // --- services to the application --------------------------------------------
  // The friendly mission's name, else the operations order's, else empty.
  std::string GetScenarioTitle();
  // The data sheet's OK: the node takes the order (started, or kept for
  // later); the document is marked modified.
  int AssignAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node);
  int AssignAndStartAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node);
  void TakeAIOrderMapInput(const std::string& name);
  void CancelAIOrderInput();
  std::string GetSelectedNodeName(CHierarchyArray** hierarchy);
  // The hierarchy tree window closed.
  void OnHierarchyTreeClosed();
  // The notice window at a map point: plain (Cancel hidden), or the map
  // input's prompt (OK disabled). 0 without map.
  int ShowMapNotice(const std::string& text, const std::string& caption, float x, float y);
  int ShowMapNoticeDisabled(const std::string& text, const std::string& caption, float x, float y);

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

 protected:
  // Everything a scenario file holds, read before it replaces the document.
  struct Contents;
  // Reads a scenario file whole into fresh components that replace the
  // document's only once all of it was read; a damaged file throws
  // qor::ArchiveError and leaves the document as it was.
  void ReadScenarioInto(CArchive& ar);
  void WriteScenarioFile(CArchive& ar);
  // The resolving steps both programs share, one per component, each 1 when
  // the component's files loaded (the component must be present).
  int ResolveGameMapStep();
  int ResolveDatabaseStep();
  // The unit, hierarchy, template and SOP files; needs map and database.
  int ResolveUnitFilesStep();
  int ResolveObstaclesStep();
  int ResolveHolesStep();
  int ResolveOpordStep();
  int ResolveEnvironmentStep();
  int ResolveMissionsStep();
  // The component leaves the document (its flag cleared first).
  void DropComponent(Component c);

  std::unique_ptr<CQorGameMap> m_gameMap;
  std::unique_ptr<CQorDatabase> m_database;
  std::unique_ptr<CQorUnits> m_units;
  std::unique_ptr<CQorObstacles> m_obstacles;
  std::unique_ptr<CQorHoles> m_holes;
  std::unique_ptr<CQorOpord> m_opord;
  std::unique_ptr<CQorEnvironment> m_environment;
  std::unique_ptr<CQorMissions> m_missions;
  std::unique_ptr<CFireMissionArray> m_fireMissions;
  std::unique_ptr<CTaskOrgArrayArray> m_taskOrg;
  int m_fireMissionsOwned = 0;
  int m_present[kCount] = {0, 0, 0, 0, 0, 0, 0, 0};
  bool m_modified = false;
  std::string m_pathName;

 private:
  void Take(Contents&& read);
  void ReadScenarioFile(CArchive& ar, Contents& into);
  int ResolveComponents();
  void SetUpGame();
  void PreloadPieces();
  void ResetApplicationState();
  // View pixels to map units through the game map (saturating far off the
  // map); false without map.
  bool ViewToMap(int vx, int vy, float* x, float* y) const;
  // A map point to view pixels.
  void MapToView(float x, float y, int* vx, int* vy) const;
  // After a change: the hole pass (with `holePass`, when units, holes and
  // database are present) and the modified flag.
  void AfterChange(bool holePass);
  // One formation, mission or tactical SOP row of the menus.
  enum MenuRow { kFormationRow, kMissionRow, kTacSopRow };
  int ApplyMenuRowToNode(int row, int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon);
  int ApplyMenuRowToSelection(int row, CHierarchyPlatoon** node, int index, CTaskOrgArray* units);
  // The present components as the orders take them.
  qor::OrderServices Services() const;
  int OpenMapNotice(const std::string& text, const std::string& caption, float x, float y, int mode);
  // What the open's set-up and a loaded saved game do alike once the
  // environment is in place: day phase, the units' display options, the
  // overview map and the view.
  void ApplyEnvironmentSetUp();
  // Carrier references of every unit list that name no unit are cleared.
  void ClearMissingCarrierRefs();

  std::unique_ptr<CSmokeArray> m_smoke;
  std::unique_ptr<qor::TerrainAreaList> m_savedTerrain;  // what a saved game carried
  qor::DocumentView* m_view = nullptr;

  // The simulation pass.
  struct PassGuard;
  int m_passDepth = 0;
  std::unique_ptr<CSpotReport> m_latestReport;
  bool m_reportPending = false;
};

// The saved game (".asg", and the set-ups ".set", ".est"): written from the
// document, or read into an emptied new document. A damaged file throws
// qor::ArchiveError; the skill levels reach the application only once the
// whole file was read.
void SerializeSaveGame(CQorDoc& doc, CArchive& ar);
// What each unit holds of the play outside its record (last target, shot
// marker time, detection list), after a saved game's records: written when
// the document has units; read when the file holds it, and given to the
// units at once. A damaged block throws qor::ArchiveError.
void SerializePlayState(CQorDoc& doc, CArchive& ar);
// Loads a saved game (a name in the save folder, or a full path) into the
// document. False with nothing changed when the file does not open; false
// with a message and an empty new document when it is damaged or its
// scenario does not open.
bool LoadSavedGame(CQorDoc& doc, const std::string& path);
