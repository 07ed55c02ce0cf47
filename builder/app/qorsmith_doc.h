#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/scenario/qor_doc.h"

class CDC;
class CGraphic;
class CHierarchyArray;
class CHierarchyPlatoon;
class CHoleArray;
class CObstacleArray;
class CGraphicArray;
class CQorUnits;
class CNodeArray;
class CTaskOrgArray;
class CUnitArray;

namespace qor {
class BuilderView;
struct UnitListNames;
}  // namespace qor

// The builder's document: one scenario under construction, up to eight
// components each kept in files of its own, and the scenario file (".kzn")
// that names them. It carries the game document's slots, scenario file and
// services; it opens a scenario without setting a game up, and saves every
// present component's files before the scenario file. One document serves
// the program's whole run, emptied by DeleteContents between scenarios.
class CQorsmithDoc : public CQorDoc {
 public:
  CQorsmithDoc();
  ~CQorsmithDoc() override;

  // An empty scenario: no component, an empty task organisation and fire
  // missions, the clock's base time and the application's scenario values
  // reset. False only while the game's pass runs (never in the builder).
  bool OnNewDocument() override;
  // Every component, the units snapshot, fire missions and task
  // organisation deleted; base time, clock and scenario values reset.
  void DeleteContents() override;
  // Reads the scenario file and resolves the present components in slot
  // order with the builder's steps; never picks a battle plan, counts
  // forces or starts the clock. True only when every present component
  // resolved. At the first that fails, it and the ones after it leave the
  // document; those resolved before stay whole.
  bool OnOpenDocument(const std::string& path) override;
  // Each present component writes its own files in slot order under the
  // names it holds, then the scenario file is written to `path` (a full
  // path, or a name in the data folder). False at the first component that
  // is not saved: the files written before stay, the scenario file is not
  // written and the document stays modified.
  bool OnSaveDocument(const std::string& path) override;
  // Asks to save before the scenario is left; false to stay.
  bool SaveModified() override;

  // The map's save under its own name (parts first, then the ".gmp"), or
  // its Save As with a dialog when that name cannot be used.
  bool SaveMap();
  // File > Save: under the document's path, or asking for one first.
  bool DoFileSave();
  // File > Save As: asks for a scenario file name, then saves under it.
  bool DoSaveAs();

  // --- the components' file names (qorsmith_doc_file_sets.cpp) ---------------
  // The side file-set dialog over the obstacles', holes' or missions' side
  // files: a changed name is loaded into its side, an emptied one drops the
  // side and its stored name. False on Cancel (nothing changed), without
  // the component, and at the first file that does not load.
  bool EditObstacleFileNames();
  bool EditHoleFileNames();
  bool EditMissionFileNames();
  // Edit OPORD over the order and the two graphics files: changed names are
  // loaded, emptied ones ignored. False on Cancel and at a file not loaded.
  bool EditOpordFileNames();

  // --- the Scenario Wizard's scenario (qorsmith_doc_wizard.cpp) --------------------
  // An empty scenario on a map the author picks (Map > Open) with the
  // database of the "[database name]" setting, every other component made
  // empty, base time 0. False (the document left as far as it came) when
  // no map was picked or the database did not load.
  bool CreateNewScenario();
  // The scenario named: its path in the data folder (title + ".kzn", on the
  // recent-file list), its title the display name, the caption, and every
  // present component's file set named after the title. Writes nothing.
  void SaveScenarioAs(const std::string& fileTitle, const std::string& displayName);

  const std::string& GetTitle() const { return m_title; }
  void SetTitle(const std::string& title) { m_title = title; }

  // The copy of the units taken before a clock test; null when none.
  CQorUnits* GetUnitsSnapshot() const { return m_snapshotPresent ? m_snapshot.get() : nullptr; }
  void SetUnitsSnapshot(std::unique_ptr<CQorUnits> snapshot);
  void DeleteUnitsSnapshot();

  void SetBuilderView(qor::BuilderView* view) { m_builderView = view; }
  qor::BuilderView* GetBuilderView() const { return m_builderView; }

  // --- editing services (qorsmith_doc_<family>.cpp) -------------------------------
  // The view and the menus change the scenario only through these. Each
  // checks the components it needs and answers its failure value (false,
  // null, -99, an empty new list) without them; one that may start from
  // nothing creates its component and drops it again when it fails. Sides
  // are 0 friendly, 1 enemy, 2 neutral; points named vx, vy are view
  // pixels, the others map units.

  // The game document's forms stay reachable beside the builder's.
  using CQorDoc::FindHoleAt;
  using CQorDoc::FindObstacleAt;
  using CQorDoc::SelectHolesInRect;
  using CQorDoc::SelectObstaclesInRect;

  // Holes (editing one is the game document's EditHole).
  bool DeleteSelectedHoles(const CTaskOrgArray* selection);
  void SelectHolesInRect(const CTaskOrgArray* selection);
  std::unique_ptr<CTaskOrgArray> FindHolesInRect(int vx1, int vy1, int vx2, int vy2);
  bool DeleteHoleAt(int index, int side);
  int FindHoleAt(int side, float x, float y, int* foundSide);
  bool OpenHoleList();
  bool OpenHoleArray();
  bool EditHoleList();
  bool NewHoleArray(int side, bool confirm);
  int AddHole(int side);
  bool MoveHole(int index, int side, float x, float y);
  bool HasAnyHoles() const;
  // Obstacles.
  bool DeleteSelectedObstacles(const CTaskOrgArray* selection);
  void SelectObstaclesInRect(const CTaskOrgArray* selection);
  std::unique_ptr<CTaskOrgArray> FindObstaclesInRect(int vx1, int vy1, int vx2, int vy2);
  bool DeleteObstacleAt(int index, int side);
  int FindObstacleAt(int side, float x, float y, int* foundSide);
  bool OpenObstacleList();
  bool OpenObstacleArray();
  bool EditObstacleList();
  void UpdateObstacleMarkers();
  void DrawObstacles();
  bool MoveObstacle(int index, int side, float x, float y);
  bool NewObstacleArray(int side, bool confirm);
  int AddObstacle(int side);
  bool HasAnyObstacles() const;

  // --- obstacle and hole rows, conversion, fire-mission clock test
  // (qorsmith_doc_obstacles.cpp) ---------------------------------------------
  // Block Add: the builder's Obstacle dialog (or Hole Properties) makes the
  // template, then the rows are laid from the map's north-west corner. The
  // new selection for the view to move, or null when anything was
  // cancelled (nothing added, a side array made for it dropped again).
  std::unique_ptr<CTaskOrgArray> BlockAddObstacleRows(int side);
  std::unique_ptr<CTaskOrgArray> BlockAddHoleRows(int side);
  // The attitude of every selected obstacle through the Obstacle dialog's
  // attitude-only mode; the direction of every selected hole through Hole
  // Properties. False on Cancel or for an empty selection.
  bool EditObstacleSelectionAttitude(const CTaskOrgArray* selection);
  bool EditHoleSelectionDirection(const CTaskOrgArray* selection);
  // A new obstacle or hole of the side through the builder's dialogs, at
  // the map's origin for the view to move; its index, or -99 on Cancel
  // (nothing made).
  int AddObstacleInDialog(int side);
  int AddHoleInDialog(int side);
  // One obstacle or hole through the builder's dialogs; false on Cancel.
  bool EditObstacleInDialog(int index, int side);
  bool EditHoleInDialog(int index, int side);
  // Obstacle > Obstacle Array > Convert: Friendly to Enemy (true) or Enemy
  // to Friendly; needs the game map. The scenario's obstacles stay.
  bool ConvertObstacleArrays(bool toEnemy);
  bool CanConvertObstacleArrays() const;
  // The clock test's fire-mission step: once the scenario clock has
  // advanced, every mission of the document's list is stepped and those
  // done are removed. The number removed.
  int StepFireMissionClockTest();

  // Battle plans of side 1 (enemy) or 2 (neutral); any other side false.
  bool OpenBattlePlan(int side);
  bool NewBattlePlan(int side);
  void CloseBattlePlan(int side, bool discard);
  bool DeleteBattlePlan(int side);
  // Units on the map (qorsmith_doc_unit_drawing.cpp): every unit of every
  // side's unit lists with the active order tool (no paths), and the
  // marker style (0 pictures, 1 NATO symbols) and size of every unit list.
  void DrawAllUnits(int orderTool, int arrowFlags);
  void ApplyIconStyleToUnits(int style);
  void ApplyIconSizeToUnits(float size);
  // The map, and the view's tools.
  bool ResolveMap();
  bool OpenMap(const std::string& fileName);

  // --- the Map menu's game-map commands (qorsmith_doc_map.cpp) --------------------
  // Each answers whether the document changed (the caller then updates the
  // views); the saves of the map itself leave the modified flag alone.
  // DX Convert: a picture into a tile sheet, a tile map and a new game map.
  bool OnMapDxConvert();
  bool OnMapOpen();
  bool OnMapEdit();
  bool OnMapSave();
  bool OnMapSaveAs();
  // Map > New > Export Map, through a memory context made on `viewDc`'s
  // (null: none).
  bool OnMapExport(CDC* viewDc);
  bool OnAIHelpMapNewList();
  bool OnAIHelpMapOpen();
  bool OnAIHelpMapSave(bool ask);
  // kind 0: impassable regions, 1: support-by-fire positions.
  bool OnAIHelpMapAutoGenerate(int kind);
  void ResetViewTools();
  // --- vehicle types (qorsmith_doc_vehicles.cpp) -----------------------------
  // Copy Specs: one vehicle's specs onto another of the database's
  // vehicle list, which is then edited; the document is marked modified.
  // False without a vehicle list of two or more, or when a chooser was
  // cancelled. The view then restyles the units' markers.
  bool CopyVehicleSpecs();
  // The unit menu's Edit Vehicle: the vehicle type at that index of the
  // database's vehicle list in its editor; true when it was changed.
  bool EditUnitVehicle(int vehicleIndex);
  // --- the Database menu (qorsmith_doc_database.cpp) ------------------------
  // One Database menu command by its id (qor::bid): its questions when
  // units are present, the database made when absent (and dropped again when
  // the command fails), the database's operation, then the units re-checked
  // against the changed database (or removed when no vehicles remain) and
  // the document marked modified. True when the operation succeeded; the
  // window layer then redraws (and after Vehicles > Delete restyles the
  // units' markers). False for an id that is no Database command.
  bool OnDatabaseCommand(int id);
  // The services behind Weapons > Open, Vehicles > Open and the
  // application's Sounds commands; each true on success, the document then
  // modified, a database made for it dropped again on failure.
  bool OpenWeaponList();
  bool LoadVehicleList(const std::string& fileName);
  bool OpenSoundList();
  bool NewSoundList();
  // After the application added a sound: the database notes its sound list.
  bool NoteSoundListPresent();
  // After the application removed a sound: no weapon or vehicle keeps it.
  bool RemoveSoundReferences(int soundKind, const std::string& waveName);
  // The operations order's overlay graphics, slot 0 manoeuvre, 1 enemy.
  bool OpenOpord();
  bool OpenOverlayGraphics(int slot);
  bool EditOverlayGraphics(int slot);
  CGraphicArray* GetOverlayGraphics(int slot) const;
  // --- the overlay being edited (qorsmith_doc_overlays.cpp) ---------------------
  // Each needs a named map and the slot's overlay and marks the document
  // modified. A text asked for and added off the map for the view to place
  // (null and *index -99 on Cancel); one graphic deleted; the last stroke's
  // moving end removed (false when the stroke went with it, or there was
  // none) or moved; the overlay replaced by the view's undo copy.
  CGraphic* AddOverlayText(int* index, int slot);
  bool DeleteOverlayGraphic(int index, int slot);
  bool DeleteSelectedOverlayGraphics(int slot);
  bool MoveSelectedOverlayGraphics(int x, int y, int slot);
  bool UndoOverlayGraphics(int slot, std::unique_ptr<CGraphicArray> saved);
  // OPORD > Edit...: the order's and the two overlays' file names, with the
  // OPORD and a named map; modified on OK.
  bool EditOpord();
  // An obstacle placed or dragged to a map point; the game document's form
  // moves a selection by an offset.
  using CQorDoc::DragObstacle;
  bool DragObstacle(int index, int side, float x, float y);

  // Units, unit files and hierarchies.
  bool OpenHierarchy(int side);
  bool NewHierarchy(int side, bool empty);
  bool SaveHierarchy(int side, bool saveAs);
  // The hierarchy tree window's operations: the selected item edited in its
  // dialog; an element, platoon or company (level 1, 2, 4) added, placed by
  // the tree's selection (the tree menus' form at the selected node).
  CHierarchyArray* GetTreeHierarchy() const;
  bool HasTreeSelection() const;
  bool EditTreeItem();
  bool AddHierarchyLevel(int level, const CTaskOrgArray* selection);
  bool AddHierarchyLevelAtNode(int level, const CTaskOrgArray* selection);
  bool RecallDetachedFromTree();
  bool CanRecallDetachedFromTree() const;
  // The tree's selected element detached from its platoon or company.
  bool DetachFromTree();
  bool CanDetachFromTree() const;
  qor::OrderServices TreeOrderServices();
  bool OpenUnitList();
  bool LoadUnitsDatabase(CQorUnits* units);
  bool EditUnitList();
  bool OpenSideUnitArray(int side);
  bool NewSideUnitArray(int side);
  bool RemoveSideUnits(int side);
  bool SaveSideUnitArray(int side, bool saveAs);
  bool EditSideUnits(int side);
  bool EditUnit(int unitIndex, int arrayIndex, int side);
  int AddUnit(int side, int* arrayIndex);
  bool DeleteUnitAt(int unitIndex, int arrayIndex, int side);
  bool DeleteSelectedUnits(const CTaskOrgArray* selection);
  // The unit clipboard (qorsmith_doc_unit_clipboard.cpp): the selection's
  // units and hierarchy items copied, or moved with `remove`, into the
  // clipboard pair; the pair pasted into a side; a unit package added to a
  // side (the units component made for it when absent); the tree's
  // selected platoon or company written as a package, and whether it can be
  // (`context` is the caller's, handed to the name generalisation).
  bool CutSelectedUnits(const CTaskOrgArray* selection, CUnitArray* clipUnits, CHierarchyArray* clipHierarchy,
                        bool remove);
  bool PasteUnits(const CUnitArray* clipUnits, const CHierarchyArray* clipHierarchy, int side,
                  CTaskOrgArray* selection);
  bool AddUnitPackage(int side, CTaskOrgArray* selection);
  bool CreatePackageFromTree(const void* context);
  bool CanCreatePackageFromTree(const void* context) const;
  // The platoon and company map menus' Create Package... on their node.
  bool CreateUnitPackage(CHierarchyPlatoon* node, const void* context);
  // Unit > New...: an empty units component in place of the loaded one.
  void ReplaceUnitsWithEmpty();
  bool IsUnitsBusy() const;
  // Orders and fire controls of one unit; the author edits locked units too.
  bool ClearUnitFlag(int unitIndex, int arrayIndex, int side);
  bool ClearUnitFireControl(int unitIndex, int arrayIndex, int side, int which);
  bool SetUnitFireControl(float x, float y, int unitIndex, int arrayIndex, int side, int which);
  bool DeleteFireControls(CTaskOrgArray* selection);
  // --- orders, fire missions and pasted paths (qorsmith_doc_orders.cpp) ---------
  // One order, SOP or lock bit switched on the unit (the Stop also moves
  // its group); locked units take it, as the author sets the locks.
  bool ToggleUnitOrder(int unitIndex, int arrayIndex, int side, int bit);
  // `value` to the selection's unit entries (`toUnits`), or with `a` and
  // `b` to the platoons and companies it names.
  bool SetSelectionOrders(CTaskOrgArray* selection, int value, bool toUnits, int a, int b);
  // A planned fire mission at the point, from the application's fire
  // order, for every selected unit that can fire one; no unit moves.
  bool PlanSelectionFireMission(CTaskOrgArray* selection, float x, float y);
  // The planned fire missions under the point removed from the selection's
  // units, or from one unit; true when any went.
  bool DeleteSelectionFireMissionsAt(CTaskOrgArray* selection, float x, float y);
  bool DeleteUnitFireMissionAt(int unitIndex, int arrayIndex, int side, float x, float y);
  // Edit > Paste on a unit target: the view's path clipboard onto the unit
  // (in line: node 0 onto the unit), its group following; 0 refused (no
  // such unit, a unit locked against input, an empty path).
  int PasteFireControls(const CNodeArray* path, int unitIndex, int arrayIndex, int side, bool inLine);
  bool HasIFAmmunition() const;
  // The unit under the view point, neutral plans first, then enemy, then
  // friendly; its index or -99.
  using CQorDoc::FindUnitAtPoint;
  int FindUnitAtPoint(int vx, int vy, int* arrayIndex, int* side);
  // The formation templates and the order SOP list, made with the units
  // component when it is absent.
  bool NewOrderSopList();
  bool OpenOrderSopList();
  bool NewFormationList();
  bool OpenFormationList();
  std::unique_ptr<CTaskOrgArray> FindUnitsAtPoint(int vx, int vy);
  // AI order scripts (qorsmith_doc_ai_orders.cpp): the Order SOP list's
  // Add (which makes the list when there is none and drops it again when
  // nothing was added), Copy and Edit (Delete and Save are the menu
  // commands'), the Text List of one script, and a side's Faction AI script (side 1 enemy, 2 neutral;
  // nothing while the clock window is open). True marks the document
  // modified; the Text List never does.
  bool AddSopAIOrder();
  bool CopySopAIOrder();
  bool EditSopAIOrder();
  bool WriteSopAIOrderText();
  bool CreateFactionAI(int side);
  bool EditFactionAI(int side);
  bool DeleteFactionAI(int side);

  // --- menu commands (qorsmith_doc_commands*.cpp, qorsmith_doc_clock.cpp) ----------
  // The database holds its piece list and a vehicle list with a vehicle.
  bool HasVehicleData() const;
  // The steps every document command takes, in this order: the view reset,
  // the presence test (silent), a warning to confirm, the component made
  // when absent (dropped again when the call fails), the call, then the
  // modified flag and, after a database change, the units and holes bound
  // again. True when the call ran and succeeded.
  enum class Modified { kOnSuccess, kAlways, kNever };
  struct CommandSteps {
    bool resetView = false;
    std::vector<Component> needs;
    std::string confirm;  // OK/Cancel "Warning" box when non-empty
    bool confirmOnlyWhenPresent = true;
    int create = -1;  // a Component made when absent
    Modified modified = Modified::kOnSuccess;
    bool databaseChanged = false;
  };
  bool RunCommand(const CommandSteps& steps, const std::function<bool()>& call);
  // Unit menu.
  bool OnUnitArrayNewList(int side);
  bool OnUnitArrayEdit(int side);
  bool OnUnitArraySave(int side, bool saveAs);
  bool OnUnitSave(bool saveAs);
  bool OnHierarchyNewList(int side, bool empty);
  bool OnHierarchySave(int side, bool saveAs);
  bool OnAIOrdersSave(bool saveAs);
  bool OnAIOrdersDelete();
  bool OnFormationsSave(bool saveAs);
  // Unit > Formations Add, Edit, Copy and Delete, by template kind (2
  // platoon, 4 company); Add makes the units component when absent.
  enum class FormationCommand { kAdd, kEdit, kCopy, kDelete };
  bool OnFormationTemplate(FormationCommand command, int kind);
  // Obstacle and Hole menus: one side's array, or the whole list.
  bool OnObstacleArraySave(int side, bool saveAs);
  bool OnObstacleSave(bool saveAs);
  bool OnHoleArraySave(int side, bool saveAs);
  bool OnHoleSave(bool saveAs);
  // Environment, Mission, OPORD. An opened environment's rules are applied
  // to the application; the window layer then redraws the units.
  bool OnEnvironmentOpen();
  bool OnEnvironmentSave(bool saveAs);
  bool OnMissionOpenList();
  bool OnMissionOpen(int side);
  bool OnMissionEditFileNames();
  bool OnMissionSaveAll(bool saveAs);
  bool OnMissionSave(int side, bool saveAs);
  bool OnOpordOrderOpen();
  bool OnOpordOrderSave(bool saveAs);
  bool OnOpordGraphicsSave(int slot, bool saveAs);
  bool OnOpordSave(bool saveAs);
  // Actions > FM Log and View > Hierarchy Tree of a side (toggles).
  bool OnFireMissionLog(int side);
  bool OnHierarchyTree(int side);
  // The clock test: the units copied before a run and put back after it,
  // one pass of the run, its start, and the fire missions drawn.
  void TakeUnitsSnapshot();
  void RestoreUnitsSnapshot();
  bool StepClock(int pathArray, int pathUnit, int pathSide);
  void StartClockRun(uint32_t startTick);
  void DrawFireMissions();
  // Missions and the operations order (qorsmith_doc_missions.cpp).
  // Mission > Edit of side 0, 1 or 2, once the map is named and the units
  // are there: the side's mission made when it has
  // none (and dropped again when the edit is cancelled), the Mission Edit
  // dialog, and the accepted direction handed to the application.
  bool EditMission(int side);
  // Whether the friendly mission lists a plan of side 1 or 2 (Battle Plan
  // > Delete is enabled by it).
  bool HasMissionPlans(int side) const;
  // The plan files of every mission copied to the names of the scenario
  // title (run when the file set is named).
  void RenameMissionPlanFiles(const std::string& title);
  // OPORD > Edit...: the order record's Operations Order dialog; an order
  // made here is dropped again on Cancel.
  bool EditOpordOrder();
  // --- the environment's editor (qorsmith_doc_environment.cpp) -------------------------
  // Environment > Edit with the view's current group (null for none): an
  // environment made when the scenario has none and dropped again unless
  // the edit is accepted. True on OK, the document then modified; the
  // window layer then redraws the units with the new rules, as after Open.
  bool OnEnvironmentEdit(CTaskOrgArray* group);

  // --- orders of the tree's and the map's platoon menus, the selection's
  // markers and the data tips (qorsmith_doc_hierarchy_orders.cpp) ------------------
  // The tree window's selected platoon or company toggles the order, SOP
  // or lock bit; *node gets it and *list a fresh list of its units. Needs
  // units, database and map; true (and modified) when it was applied.
  bool ToggleHierarchyOrder(CHierarchyPlatoon** node, int bit, std::unique_ptr<CTaskOrgArray>* list);
  // The same on a given node (a map menu's), its units added to `list`.
  // Needs units and database.
  bool ToggleNodeOrder(int bit, CTaskOrgArray* list, CHierarchyPlatoon* node);
  // A unit menu's Detach and Rejoin and a map menu's Recall Detached, with
  // database and map; the holes follow the units. Detach's result is not
  // reported: the holes are bound again and the document marked modified
  // whatever it did. False without the components or when nothing changed.
  bool DetachUnitFromMenu(int unitIndex, int arrayIndex, int side);
  bool RejoinUnitFromMenu(int unitIndex, int arrayIndex, int side);
  bool RecallDetachedOfNode(CHierarchyPlatoon* node);
  // The selection's highlight: its units with `vehicles`, else its nodes.
  void DrawSelectionFunctionMarkers(CTaskOrgArray* selection, bool vehicles, bool platoons, bool companies);
  // The tip of the unit or node under the view point, any side; empty.
  using CQorDoc::GetUnitTipText;
  std::string GetUnitTipText(int vx, int vy, bool vehicles, bool platoons, bool companies);

  // A battle plan's four files as the missions component lists them.
  struct PlanFiles {
    std::string unitFile, hierarchyFile, obstacleFile, holeFile;
  };

 protected:
  // --- seams: dialogs and editors other parts of the builder provide ------------
  // Each answers as a cancelled dialog until its part is wired in.
  // The Edit Unit List dialog (template 213) over the units component's
  // names; true on OK with the names the user left.
  virtual bool RunEditUnitListDialog(qor::UnitListNames* names);
  // The missions component's plan chooser and remover of a side.
  virtual bool ChooseMissionPlan(int side, PlanFiles* files);
  virtual bool RemoveMissionPlan(int side, std::string* planName);
  // Every present component's file set named again after the scenario
  // file title and display name the application holds.
  virtual void NameScenarioFileSets();

  // --- steps of the units and list components ---------------------------------
  // Each is one call of the units, obstacles, holes, OPORD or missions
  // component; virtual so that a test can follow the order of the save.
  // The units after their files loaded: undefined vehicles reported against
  // the database and map, headings recomputed.
  virtual void ValidateUnits();
  virtual void UpdateUnitHeadings();
  // The component's whole file set under the names it holds; false when
  // the user gave up.
  virtual bool SaveUnitsFileSet();
  virtual bool SaveObstaclesFileSet();
  virtual bool SaveHolesFileSet();
  virtual bool SaveOpordFileSet();
  virtual bool SaveMissionsFileSet();

 private:
  // --- the services' shared conventions (qorsmith_doc_services.cpp) --------------
  // Create: the component made empty when absent; true when this call made
  // it. Dropped again by DropIfMade when the call failed.
  bool MakeComponent(Component c);
  void DropIfMade(Component c, bool made);
  // Rebind: occupied holes follow the units.
  void Rebind();
  // Close plans: an open enemy or neutral plan closes both, without
  // discarding.
  void ClosePlans();
  bool IsPlanOpen(int side) const;
  void SetPlanOpen(int side, bool open);
  // The application's scenario file title (wizard names).
  std::string ScenarioFileTitle() const;
  bool AddLevel(int level, const CTaskOrgArray* selection, bool atNode);
  // The units re-checked after a unit file or database change.
  void RevalidateUnits();
  // The stored unit groups follow a unit removed from its array.
  void RenumberStoredGroups(int side, int arrayIndex, int removedIndex);

  // The slot's overlay while the map is named; null otherwise.
  CGraphicArray* EditableOverlay(int slot) const;
  // The Database menu's shared steps (qorsmith_doc_database.cpp).
  struct DatabaseSteps;
  bool RunDatabaseSteps(const DatabaseSteps& steps, const std::function<bool(CQorDatabase&)>& call);
  // The units re-resolved against the database, then the holes bound again.
  void RebindDatabase();
  // With units present: rebound when the database has vehicles, else the
  // error box and the units removed.
  void RebindOrRemoveUnits();
  bool OnVehiclesDelete();
  // Vehicles > Add and IF Ammo > Add: New List first when there is no
  // vehicle list, dropped again when the call then fails.
  bool AddToVehicleList(const std::function<bool(CQorDatabase&)>& call);
  bool OnDatabaseNewOrOpen(bool open);

  // The elapsed time of the last fire-mission clock-test step; -1 before any.
  int64_t m_fireMissionStepAt = -1;

  // The present components resolved in slot order; 0 at the first failure,
  // which leaves the document with it and those after it.
  int ResolveBuilderComponents();
  int ResolveBuilderStep(Component c);
  // The scenario file written to `path`; false when it cannot be.
  bool WriteScenario(const std::string& path);
  // The Vantage Suite's close: the map's question, then the database's.
  bool SaveModifiedVantageSuite();
  // The scenario's display name as title, and the caption refreshed.
  void RefreshTitle();

  std::unique_ptr<CQorUnits> m_snapshot;
  bool m_snapshotPresent = false;
  std::string m_title;
  qor::BuilderView* m_builderView = nullptr;
};
