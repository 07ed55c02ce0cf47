#pragma once

// The document's units component: the friendly unit list, one unit list per
// enemy and neutral battle plan, a hierarchy per side, the task
// organisation, the formation templates and the order SOP list, and the
// contact lists detection fills each pass. Everything that turns a unit
// address (unit index, plan index, side) or a platoon name into a unit or a
// node goes through it.
//
// Its record names the files; `ResolveUnits` loads them when a scenario
// opens. A saved game stores the record followed by the loaded lists and
// hierarchies (`SerializeUnitArrays`).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "display/gdi_types.h"
#include "model/units/sync_records.h"
#include "model/units/units_component.h"

class CBrush;
class CDC;
class CNodeArray;
class CPieceArray;
class CTaskOrg;

namespace qor {

class LineListWindow;
struct SharedId;

// The unit list's file names as the Edit Unit List dialog shows them:
// friendly units, enemy and neutral unit files, templates, SOP list, and
// the friendly, enemy and neutral hierarchies.
struct UnitListNames {
  std::string friendlyFile, templateFile, sopFile;
  std::vector<std::string> enemyFiles, neutralFiles;
  std::string hierarchyFiles[3];
};

// An area units are counted in: a rectangle, or the ellipse inscribed in
// it. Corners in any order (normalised as the drawing system's regions are);
// a point is tested by the region rules of common: a rectangle holds its
// left and top edges, not its right and bottom.
struct UnitRegion {
  CRect box;
  bool ellipse = false;
  bool Contains(int x, int y) const;
};

}  // namespace qor

class CFireMission;
class CFireMissionArray;
class CFormationTemplateArray;
class CGlobalMap;
class CSyncUnitListMessage;
class CSyncUnitStateArray;
class CSmokeArray;
class CWeapon;
class CHierarchyArray;
class CTaskOrgArrayArray;
class CUnitArray;
class CUnitOrderArray;
class CUnitRefArray;
class CUOrdAIOrder;
class CHierarchyPlatoon;

class CQorUnits : public CObject, public qor::UnitsComponent {
  QOR_DECLARE_SERIAL(CQorUnits)

 public:
  // The friendly list's plan index in places that ask for one.
  static constexpr int kFriendlyPlan = 0;

  // The contact lists, by who sees whom.
  enum ContactList {
    kEnemySeenByFriendly = 0,
    kNeutralSeenByFriendly = 1,
    kFriendlySeenByEnemy = 2,
    kNeutralSeenByEnemy = 3,
    kEnemySeenByNeutral = 4,
    // Kept beside the others; no detection fills it.
    kFriendlySeenByNeutral = 5,
    kContactListCount = 6
  };

  // Empty: no names, nothing loaded, every flag 0; the contact lists and the
  // global index map already made.
  CQorUnits();
  // The builder's deep copy (the clock test's snapshot): the record, every
  // present list and hierarchy with its flag and name, the templates and the
  // SOP list. The copy has no tree window shown, no fire-mission log and
  // fresh run-time state.
  CQorUnits(const CQorUnits& other);
  CQorUnits& operator=(const CQorUnits&) = delete;
  ~CQorUnits() override;

  // --- the stored record ----------------------------------------------------
  // The component record (".unl", and inside the scenario file): neutral plan
  // files, enemy plan files, the task organisation, the friendly unit file,
  // the template file, the SOP file, the own file name and the three
  // hierarchy files. Written in place. Reading changes nothing unless the
  // whole record was read; the loaded lists stay as they were.
  void Serialize(CArchive& ar) override;

  // The component's part of a saved game: the record, six 16-bit flags
  // (friendly units, enemy plans, neutral plans, friendly, enemy and neutral
  // hierarchy present), then the friendly list, each enemy plan, each
  // neutral plan and the present hierarchies, each in place. Reading replaces
  // the record, the lists and the hierarchies only when all of it was read;
  // the templates and the SOP list are not part of it and stay.
  void SerializeUnitArrays(CArchive& ar);

  // Loads every file the record names, in the order friendly units, enemy
  // plans, neutral plans, templates, SOP list, hierarchies (friendly, enemy,
  // neutral); each loaded list's own file name goes back into the record.
  // 1 when all loaded; 0 at the first that did not (the user gave up or the
  // file was refused), what loaded before staying loaded. A failed enemy or
  // neutral plan leaves that side without plans. A damaged template or
  // hierarchy file throws qor::ArchiveError, as its loader does; the
  // component then stays as a failed load would leave it.
  int ResolveUnits();

  // Each present hierarchy elects its leaders and sets the fire-direction
  // flags of the units they direct: the step after resolving, once the
  // database is at hand.
  void ElectAllLeaders(CQorDatabase* db);

  // --- the builder's file set (qor_units_file_set.cpp) ----------------------
  // Every present piece takes a name formed from the scenario title: the
  // unit list title + ".unl", units title + "_friendly.unt" and, per enemy
  // or neutral array i of n, title + "_enemy" (or "_neutral") + i + ".unt"
  // with i only when n > 1, hierarchies title + "_<side>.hra". A side whose
  // battle plan is open keeps its names. Nothing is written.
  void NameFileSet(const std::string& title);
  // A new component's contents: the templates of "qor1.frm" and the SOP
  // list of "qor_orders.sop" from the data folder (their loaders ask for
  // another file when one does not open), an empty friendly array, one
  // empty enemy and neutral array each and three empty hierarchies. False,
  // nothing installed, when either list was not loaded.
  bool SetDefaults();
  // The unit list chosen in an open dialog ("*.unl" in the data folder),
  // then as LoadUnitList; false on Cancel.
  bool OpenUnitListWithDialog();
  // Reads the ".unl" record (the dialog asking while the name does not
  // open) and resolves every file it names. A damaged record is reported
  // naming the file and changes nothing; false then, on Cancel and when a
  // named file did not load (what loaded before stays, as ResolveUnits
  // leaves it).
  bool LoadUnitList(const std::string& name);
  // Writes every piece under its own name, friendly, enemy and neutral unit
  // files, templates, SOP list, friendly, enemy and neutral hierarchies,
  // then the unit list under `name`, each through the data folder's writer
  // (a dialog asking for a name where needed). The record keeps the names
  // written, except those of a side whose battle plan is open. False at the
  // first piece not written; the unit list is then not written.
  bool SaveFileSet(const std::string& name);
  // The ".unl" record alone under `name` (a dialog asking where needed); the
  // own file name then is the name written.
  bool SaveUnitList(const std::string& name);
  // The database file name every loaded array names (arrays naming none
  // are passed over); empty when two arrays name different databases.
  std::string GetCommonDatabaseName() const;
  // Every array's units take their headings again.
  void UpdateHeadings(CQorDatabase* db);
  // The task organisation becomes a copy of the friendly lists of `lists`
  // (pruned first); lists of the other sides are not kept.
  void StoreTaskOrganisation(CTaskOrgArrayArray* lists);
  // Appends the names of the friendly, neutral and enemy hierarchy's
  // companies, platoons and elements (present ones).
  void ListHierarchyNames(std::vector<std::string>* names) const;
  // Database sweeps: after a weapon edit, before a vehicle is deleted (its
  // units unload their cargo or leave their carrier) and after it was
  // deleted (units renumbered, then the after-load checks).
  void RelinkUnitWeapons(CQorDatabase* db);
  void UnloadUnitsOfVehicle(int vehicle, CQorDatabase* db, CQorGameMap* map);
  void RenumberVehicleIndexes(int deleted, int replacement, CQorDatabase* db, CQorGameMap* map);
  // The checks after a load or a database change: undefined vehicles
  // rebuilt and reported (one text window), units kept on the map, names
  // unique across sides, hierarchy symbols rebuilt, open trees shown again,
  // carrier links checked and the fire missions prepared.
  void ValidateWithDatabase(CQorDatabase* db, CQorGameMap* map);
  // A platoon or company name used by another side's hierarchy is asked
  // about and renamed until no clash is left or the user gives up.
  void MakeHierarchyNamesUnique();

  // --- the builder's per-side unit arrays (qor_units_builder_arrays.cpp) ------
  // Sides are 0 friendly (one array), 1 enemy and 2 neutral (a list each,
  // addressed by unit-array index; -99 none chosen yet). Names compare
  // case-sensitively.
  // The side's current array: friendly sets *arrayIndex to -99; for enemy
  // and neutral an index outside the list is chosen (index 0 in wizard
  // mode). Null when the side has none, nothing was chosen, or for another
  // side.
  CUnitArray* GetSideUnitArray(int side, int* arrayIndex);
  // The list chooser over the side's display names; the index, or -99.
  int ChooseUnitArray(int side);
  // A new empty array for the side, named in wizard mode after
  // `scenarioTitle` (the Unit Array dialog names it otherwise, and without
  // that dialog the new array is given up). True when added.
  bool NewUnitArray(int side, CQorDatabase* db, const std::string& scenarioTitle);
  // The index of another array of the side list with that display name, or
  // -1.
  int FindUnitArrayName(int side, const std::string& name, int ownIndex) const;
  // The Unit Array dialog on the side's current array; false without one
  // (and while that dialog does not exist).
  bool RenameUnitArray(int side);
  // Reads a unit file for the side (an empty name asks), refusing one
  // already loaded outside a battle plan, settles its database (*name: the
  // database the caller must load, when it differs) and installs it. The
  // new unit-array index goes to *newIndex (-99 for friendly). False, with
  // nothing kept, when the read, a question or the database choice ends it.
  bool OpenUnitArray(int side, CQorDatabase* db, CQorGameMap* map, std::string* name, int* newIndex);
  // For enemy and neutral requests: 1 for the friendly unit file's name,
  // else the index of the first enemy, then neutral array with that file
  // name; -1 when none.
  int FindLoadedUnitFile(int side, const std::string& fileName) const;
  // The friendly array's file name, then every enemy and neutral array's.
  void ListUnitFileNames(std::vector<std::string>* names) const;
  // Writes the side's current array (Save As: asking for a name); the name
  // written is recorded unless the side's battle plan is open. False
  // without an array or when not written.
  bool SaveUnitArray(int side, bool saveAs);
  // Removes an array: the friendly one, or entry `arrayIndex` of the side
  // (its recorded name too unless the side's plan is open); the last one
  // takes the side's list and flag with it.
  void CloseUnitArray(int side, int arrayIndex);
  // "Are you sure you want to delete this Unit Array?"; Yes removes the
  // side's current array. False without one or on No.
  bool DeleteUnitArray(int side);
  // Asks whether an element goes with the unit (outside wizard mode),
  // resolves or creates the side's array and adds the unit through the
  // unit editor. The new unit's index, or -99 with every array and
  // hierarchy made for it removed again. *arrayIndex: the array used.
  int AddUnit(int side, int* arrayIndex, CQorDatabase* db, const std::string& scenarioTitle);

  // The names the Edit Unit List dialog shows and gives back.
  qor::UnitListNames GetUnitListNames() const;
  // The dialog's names applied (qor_units_builder_list.cpp): each loaded
  // piece whose recorded name the dialog changed or removed is offered for
  // saving and removed; each name the dialog added is loaded. A piece whose
  // name is unchanged is kept as it is. `db` names the database the saved
  // arrays refer to.
  void ApplyUnitListNames(const qor::UnitListNames& names, CQorDatabase* db);

  // --- the builder's battle plans and hierarchy files (qor_units_builder_plans.cpp)
  // Empties side 1 or 2 for a plan (with `ask`, the first array and the
  // hierarchy may be kept as the plan's start); the recorded names stay.
  bool PrepareSideForPlan(int side, bool ask);
  // Starts a plan named `plan`: one array "plan.unt" and a hierarchy
  // "plan.hra", nothing written.
  void NewBattlePlan(int side, const std::string& plan);
  // Ends the open plan (saving its array and hierarchy unless discarding)
  // and loads the side's recorded files again. Called while the side's
  // plan-open flag is still set.
  void CloseBattlePlan(int side, CQorDatabase* db, CQorGameMap* map, bool discard);
  // The side's plan is open and its first array has that file name.
  bool IsOpenPlanFile(int side, const std::string& unitFile) const;
  // A new hierarchy for the side, empty or one element per unit; asks
  // before it replaces one. Nothing without the database's vehicle list
  // and pieces. True when installed.
  bool NewHierarchy(int side, CQorDatabase* db, bool empty);
  // Reads a hierarchy file for the side (an empty name asks), asking before
  // it replaces one; the name is recorded unless the side's plan is open.
  bool OpenHierarchy(int side, const std::string& fileName);
  // Writes the side's hierarchy (Save As: asking); true also without one.
  bool SaveHierarchy(int side, bool saveAs);
  // The hierarchy whose tree window is showing, or null; whether its tree
  // has a selected item; recalling the detached units of the selected
  // platoon or company, and whether it has any.
  CHierarchyArray* GetTreeHierarchy() const { return TreeHierarchy(); }
  bool HasTreeSelection() const;
  bool RecallDetachedFromTree(const qor::OrderServices& services);
  bool CanRecallDetachedFromTree() const;
  // --- hierarchy levels and elements (qor_units_builder_hierarchy.cpp) ------------
  // An element, platoon or company (kind 1, 2, 4) added to the showing
  // tree's hierarchy, placed by the tree's selection; `atNode` is the tree
  // menus' form. The platoon and company dialogs are the builder's.
  bool AddHierarchyLevel(const CPieceArray* pieces, int kind, const CTaskOrgArray* selection,
                         CQorDatabase* db, bool atNode);
  // An element per plain unit entry of the selection under `node`; false
  // without a showing tree of the selection's side.
  bool AddUnitsAsElements(CHierarchyPlatoon* node, const CTaskOrgArray* selection, CQorDatabase* db);
  // The element of the entry's unit added under `node` of `hierarchy`:
  // null when the unit or its vehicle is missing, the node is full, the
  // user gives up renaming a used name, or the unit already has one.
  CHierarchyElement* AddElementForUnit(const CTaskOrg& entry, CHierarchyPlatoon* node,
                                       CHierarchyArray* hierarchy, CQorDatabase* db);
  // The tree's selected element or node in its dialog; the builder's.
  bool EditTreeItem(CQorDatabase* db, const CPieceArray* pieces);
  // The side's current array's chosen unit, or one unit, in the Unit Data
  // dialog; 0 without the array. The builder's.
  int EditSideUnits(int side, CQorDatabase* db, CQorGameMap* map);
  int EditUnitAt(int unitIndex, int arrayIndex, int side, CQorDatabase* db, CQorGameMap* map);

  // --- formation templates and the order SOP list (qor_units_sop_lists.cpp)
  // New replaces a loaded list after asking; Open reads one with a dialog
  // (asking before it replaces one); Save writes it (Save As with a dialog)
  // and records its name; Close drops it. True when done; Save is true
  // without a list.
  bool NewFormationTemplates();
  bool OpenFormationTemplates();
  bool SaveFormationTemplates(bool saveAs);
  bool CloseFormationTemplates();
  bool NewOrderSOPList();
  bool OpenOrderSOPList();
  bool SaveOrderSOPList(bool saveAs);
  bool CloseOrderSOPList();
  // Chooses an AI order (the first one in wizard mode) and deletes it after
  // asking; false when nothing was deleted.
  bool DeleteAIOrder();
  // The builder's template commands by kind (2 platoon, 4 company): Add
  // makes the list when absent (and drops it again when nothing was added);
  // Edit, Copy and Delete need a loaded list. True when the list changed.
  bool AddFormationTemplate(int kind, const CPieceArray* pieces);
  bool EditFormationTemplate(int kind, const CPieceArray* pieces);
  bool CopyFormationTemplate(int kind);
  bool DeleteFormationTemplate(int kind);

  // --- file names -----------------------------------------------------------
  const std::string& GetOwnFileName() const { return m_ownFileName; }
  void SetOwnFileName(const std::string& name) { m_ownFileName = name; }
  const std::string& GetFriendlyUnitFile() const { return m_friendlyUnitFile; }
  void SetFriendlyUnitFile(const std::string& name) { m_friendlyUnitFile = name; }
  const std::string& GetFormationTemplateFile() const { return m_templateFile; }
  void SetFormationTemplateFile(const std::string& name) { m_templateFile = name; }
  const std::string& GetOrderSOPFile() const { return m_sopFile; }
  void SetOrderSOPFile(const std::string& name) { m_sopFile = name; }
  // Side 0, 1 or 2; empty for another side.
  const std::string& GetHierarchyFile(int side) const;
  void SetHierarchyFile(int side, const std::string& name);
  // The plan files of side 1 or 2, in plan order; empty for another side.
  const std::vector<std::string>& GetPlanFiles(int side) const;
  // Replaces the side's plan files. Refused (false) while the side's plans
  // are loaded: names and plans stay in step.
  bool SetPlanFiles(int side, std::vector<std::string> names);

  // --- the loaded lists -----------------------------------------------------
  // The friendly list while present; null otherwise.
  CUnitArray* GetFriendlyUnits() const;
  // The number of plans loaded for side 1 or 2 (0 while the flag is clear).
  int GetPlanCount(int side) const;
  // A plan's unit list while the side's plans are present; null otherwise.
  CUnitArray* GetPlan(int side, int plan) const;
  // Presence flags: 0 friendly units, 1 enemy plans, 2 neutral plans.
  bool HasUnitsLoaded(int side) const;
  bool HasHierarchy(int side) const;
  bool HasFormationTemplates() const { return m_templatesPresent != 0; }
  bool HasOrderSOPList() const { return m_sopPresent != 0; }

  // Stores a loaded list in place of what the slot held, with its flag
  // (null clears the slot); the record's name follows the list's own.
  void SetFriendlyUnits(std::unique_ptr<CUnitArray> list);
  void SetHierarchy(int side, std::unique_ptr<CHierarchyArray> hierarchy);
  void SetFormationTemplates(std::unique_ptr<CFormationTemplateArray> templates);
  void SetOrderSOPList(std::unique_ptr<CUnitOrderArray> list);
  // Appends a plan to side 1 or 2 under `fileName` (the plans flag is set);
  // its index, or -99 for another side or no list.
  int AddPlan(int side, std::unique_ptr<CUnitArray> list, const std::string& fileName);
  // Drops every plan of side 1 or 2 and their names; the flag is cleared.
  void ClearPlans(int side);

  // The scenario's task organisation (always present).
  CTaskOrgArrayArray* GetTaskOrganisation() const { return m_taskOrganisation.get(); }
  void SetTaskOrganisation(std::unique_ptr<CTaskOrgArrayArray> lists);

  // A contact list; null for an index outside the six.
  CUnitRefArray* GetContactList(int which) const;

  // --- hierarchy look-ups -----------------------------------------------------
  // The side's hierarchy whatever its flag, and where its flag lives; null
  // (and a null flag) for a side other than 0, 1, 2.
  CHierarchyArray* GetHierarchy(int side, int** flag);
  // The element of the unit in its side's present hierarchy with its level
  // (8 under the array, 4 in a company, 2 in a platoon); null.
  CHierarchyElement* FindHierarchyEntry(int unitIndex, int arrayIndex, int side, int* level) const;
  // The node's side hierarchy rewrites the node's tree item.
  void UpdatePlatoonTreeItem(CHierarchyPlatoon* node);
  // The platoon or company whose symbol is hit: the friendly hierarchy (side
  // in 0 or negative; with the two filters), then the enemy (1 or negative),
  // then the neutral (2 or negative). *side out: the node's. Null.
  CHierarchyPlatoon* FindPlatoonAtPoint(int x, int y, int* side, bool platoons, bool companies,
                                        bool inputFilter, bool setupFilter);
  // The nodes hit in the first present hierarchy (friendly, enemy, neutral)
  // that has any; empty when none.
  std::vector<CHierarchyPlatoon*> FindHierarchiesAtPoint(int x, int y, bool platoons, bool companies);
  // With the tree window shown: the selected item's text (with its parent)
  // and the tree side's hierarchy; empty otherwise.
  std::string GetSelectedName(CHierarchyArray** hierarchy);
  // With the tree window shown: the unit of the selected element; null.
  CUnit* GetSelectedUnit(int* unitIndex, int* arrayIndex);
  // With the tree window shown: the selected element; null.
  CHierarchyElement* GetSelectedElement();
  // The side (0, 1, 2) whose present hierarchy holds this very element;
  // -99 when none does.
  int FindElementSide(const CHierarchyElement* element) const;
  // Each present hierarchy's post-step (friendly, then, outside a
  // multiplayer session, enemy and neutral); 0 at the first that answers 0.
  int PostStepHierarchies(CQorDatabase* db, CQorGameMap* map, qor::MapObstacles* obstacles,
                          qor::HolesComponent* holes);
  // Every unit's capabilities renumber their references to the obstacles of
  // that side after the one at `removedIndex` went.
  void RenumberObstacleRefs(int obstacleSide, int removedIndex);
  // Only with friendly units and the friendly hierarchy: its symbols.
  void DrawHierarchies(bool graphicMode, bool platoons, bool companies, float scale, int stateBit,
                       int drawFlags, CQorDatabase* db, CQorGameMap* map);
  // With `paths` the friendly units' paths; then, with either option, the
  // friendly hierarchy's (its answer); else `status`.
  int DrawSelectionPaths(CQorGameMap* map, bool paths, int status, bool companyPaths);
  // A non-zero status is answered at once; nothing with neither option;
  // else the named nodes of the selection's side draw their markers. The
  // selection's entry count.
  int DrawNodeMarkers(CQorGameMap* map, CTaskOrgArray* selection, int status, bool platoons, bool companies);
  // Every unit of the selection draws its line-of-sight area.
  void DrawLinesOfSight(CTaskOrgArray* selection, CQorDatabase* db, CQorGameMap* map, bool drawLimits,
                        bool limitFan, bool drawWeaponRanges);
  // 0 for a unit (when it exists) that flies or walks, or for the named
  // platoon whose BOS flags say so; else 1.
  int IsUnitOrPlatoonGrounded(const std::string& name, int unitIndex, int arrayIndex, int side);
  // Releases the carrier links of the unit and of each unit its chain
  // names next.
  void LinkCarrierChain(CQorDatabase* db, int unitIndex, int arrayIndex, int side);

  // --- set-up and the database check ---------------------------------------------
  // Rebuilds every unit whose vehicle no longer fits the database (reported
  // once in a text window), keeps units on the map, clears carrier links to
  // nothing and rebuilds the hierarchies' trees.
  void CheckUndefinedVehicles(CQorDatabase* db, CQorGameMap* map);
  // Every unit list keeps the database's name.
  void SetDatabaseName(const std::string& name);
  // The hierarchies' symbols and the units' pictures at the scale, then
  // every unit's label (its element's symbol with `nato`) and marker scale.
  void SetDisplayOptions(CQorDatabase* db, float scale, bool nato);
  // Every unit shows its hierarchy element's symbol (with `symbols`) or its
  // vehicle's picture.
  void UpdateUnitLabels(bool symbols, CQorDatabase* db);
  // Every unit's markers take the scale.
  void SetMarkerScale(float scale);
  // Side 1 or 2 gets the unit file as its only plan; 1, or 0 with the side
  // unchanged.
  int LoadOnlyPlan(int side, const std::string& fileName);
  // More than half of the player's own units show their vehicle's flagged
  // piece: the friendly list, or for a player who joined another's session
  // the units parked in the first neutral plan.
  bool ShouldSwapSideColours(CQorDatabase* db, bool joinedSession) const;
  // The list of (side, plan): the friendly list (*plan -99) or a plan; null.
  // *flag: where the side's presence flag lives.
  CUnitArray* GetSideUnitList(int side, int* plan, int** flag);
  // Removes the unit after asking when `confirm`; every reference and the
  // hierarchy follow. With `keepUnit` the unit and its element are handed
  // to *kept and *keptElement (when given) instead of being deleted. 1 when
  // removed, 0 otherwise (also for an index outside the list).
  int DeleteUnit(int unitIndex, int plan, int side, bool confirm, bool keepUnit,
                 std::unique_ptr<CUnit>* kept = nullptr,
                 std::unique_ptr<CHierarchyElement>* keptElement = nullptr);
  // Every unit renumbers its references to units of (side, plan) after the
  // one at `removedIndex`.
  void RenumberUnitRefs(int side, int plan, int removedIndex);
  // Carrier references that name no unit are cleared.
  void RelinkCarriers();

  // --- area services ---------------------------------------------------------------
  // The distinct contacts in play of the side's contact lists inside the
  // area (the ellipse inscribed in it with `elliptic`), vehicles sharing a
  // BOS bit with `flags` when positive. 0 for a side other than 0, 1, 2.
  int CountContactsInArea(int left, int top, int right, int bottom, bool elliptic, int flags, int flag2,
                          CQorDatabase* db, int side);
  // The conditions' form of the same count; the map is not needed.
  int CountContactsInArea(const CRect& box, bool elliptic, int bosFilter, int markedFilter, CQorDatabase* db,
                          CQorGameMap* map, int side) override;
  // A new list of the side: its units in play with capabilities that share
  // a bit with `capabilityBits` and vehicles sharing a BOS bit with
  // `vehicleFlags` (each when positive).
  std::unique_ptr<CTaskOrgArray> CollectUnitsWithCapability(CQorDatabase* db, int side, int vehicleFlags,
                                                            int capabilityBits);

  // --- look-ups and queries (points are the view points unit markers are hit
  // at; areas are in map units) ----------------------------------------------
  // The unit's path; null when the address resolves to no unit.
  CNodeArray* GetUnitPath(int unitIndex, int arrayIndex, int side);
  // Whether side 0, 1, 2 (-1: any) holds a unit; a side not loaded is empty.
  bool HasUnits(int side) const;
  // The map's hit test: neutral contacts, then enemy contacts (seen by the
  // friendly side; unidentified ones only when asked), then, when asked, the
  // friendly units in play. *side in: the side to search (-1 any); out with
  // *plan the unit's. The unit index, or -99.
  int FindUnitAtPoint(int x, int y, int* plan, int* side, bool includeFriendly, bool includeUnidentified);
  // The destroyed unit at the point, of any side, seen or not; -99.
  int FindDestroyedUnitAt(int x, int y, int* plan, int* side);
  // A new list: the friendly units hit, else the neutral contacts hit, else
  // the enemy contacts hit; empty when none.
  std::unique_ptr<CTaskOrgArray> FindUnitsAtPoint(int x, int y);
  // Appends the identified contacts of side 1 or 2 in play that are hit
  // (once each) and gives the list the side.
  void AddContactsAt(int x, int y, int side, CTaskOrgArray* list);
  // A new list of side 0: the friendly units in play inside the rectangle
  // (edges included) with `units`, and the friendly platoons and companies
  // there with either option.
  std::unique_ptr<CTaskOrgArray> FindUnitsInRect(float x1, float y1, float x2, float y2, bool units,
                                                 bool platoons, bool companies);
  // The map's data tip: a platoon's or company's name (with either option),
  // else the unit's "name, vehicle" (friendly), its vehicle's name
  // (identified contact) or unidentified name. *colour: the side's colour,
  // or the tip background.
  std::string GetUnitTipText(int x, int y, CQorDatabase* db, bool includeFriendly, bool platoons,
                             bool companies, COLORREF* colour);
  // "Destroyed " and the vehicle's name of the wreck at the point, in the
  // side's default colour.
  std::string GetDestroyedUnitText(int x, int y, CQorDatabase* db, COLORREF* colour);
  // Counts of the victory conditions. In a region or a rectangle: the side's
  // units in play, positions rounded. Live: neither destroyed nor invisible.
  // 0 for a side not loaded or other than 0, 1, 2.
  int CountUnitsInRegion(int side, const qor::UnitRegion& region) const;
  // The conditions' forms: the ellipse inscribed in the box, the box.
  int CountUnitsInRegion(int side, const CRect& box) override;
  int CountUnitsInRect(int side, const CRect& box) override;
  int CountLiveUnits(int side) override;
  // The side's units not destroyed: both totals, and per vehicle type of the
  // database in *table. 1 when counted; 0 (no table) without the vehicle
  // list, for a side not loaded, or for a side other than 0, 1, 2.
  int CountForces(int side, CQorDatabase* db, int* total, int* second, std::vector<int>* table) const;

  // The force colour rule of the scenario, as the document reads it: each
  // side's colour code (-99 none) and colour (0 none).
  void SetForceColourRule(int side, int code, COLORREF colour);
  // A side's colour for tips: the rule's, else the default (swapped while
  // the application's palette swap is set).
  COLORREF SideColour(int side) const;
  static COLORREF DefaultSideColour(int side);

  // --- drawing ----------------------------------------------------------------
  // Enemy and neutral contacts, the friendly units (`drawFriendly`), then,
  // once play runs, the lines to each unit's last target.
  void DrawUnits(CQorGameMap* map, CQorDatabase* db, int toggleBit, int flags, bool drawFriendly);
  // Each contact's unit with its hierarchy element's symbol, as seen. 1.
  int DrawContacts(const CUnitRefArray* contacts, CQorGameMap* map, CQorDatabase* db, int side,
                   int toggleBit);
  void DrawFireLines(CQorGameMap* map);
  void DrawDestroyedMarkers(int mode, float scale, CQorDatabase* db, CQorGameMap* map);
  // For side 0 or -1: the friendly units that can take the pending command
  // (with `units`), else the friendly hierarchy's nodes.
  void DrawFunctionMarkers(int testBits, int targetUnit, int targetArray, int targetSide, CQorDatabase* db,
                           CQorGameMap* map, const std::string& ammoName, int side, bool units, bool platoons,
                           bool companies);
  // The selection's markers: its units (`units`), else its named nodes.
  void DrawSelection(CQorDatabase* db, CQorGameMap* map, CTaskOrgArray* selection, bool units, bool platoons,
                     bool companies);
  // One dot per friendly unit in play and per contact in play seen by the
  // friendly side, at (round(x * 0.05), height - round(y * 0.05) - 1). The
  // brushes: red, blue, orange, green, yellow, purple.
  void DrawOverviewPoints(CDC* dc, int height, CBrush* const brushes[6]);

  // --- the builder's passes over every side (qor_units_builder_draw.cpp) ------
  // Drawing visits friendly, enemy, neutral; picking neutral, enemy,
  // friendly, so that the first side hit wins. A side filter of -1 is any.
  // Every unit of every side's unit lists.
  void DrawAllUnits(CQorGameMap* map, CQorDatabase* db, int toolBit, int flags);
  // Friendly, neutral, enemy: the units' paths (`units`), the hierarchies'
  // (either hierarchy flag).
  void DrawPaths(CQorGameMap* map, bool units, bool platoons, bool companies);
  // The markers of each side that has unit lists and a hierarchy.
  void DrawHierarchyMarkers(bool graphicMode, bool platoons, bool companies, float scale, int stateBit,
                            int drawFlags, CQorDatabase* db, CQorGameMap* map);
  // The builder's branch of DrawFunctionMarkers: each side the filter lets
  // through, units or else hierarchy nodes.
  void DrawFunctionMarkersOfSides(int testBits, int targetUnit, int targetArray, int targetSide,
                                  CQorDatabase* db, CQorGameMap* map, const std::string& ammoName, int side,
                                  bool units, bool platoons, bool companies);
  // The unit under the view point on `*side` (-1 any); its index, with
  // *arrayIndex and *side set, or -99.
  int HitTestUnit(int x, int y, int* arrayIndex, int* side) const;
  // The same among the units that may fire the named rounds; -99 at once
  // unless `enabled`.
  int HitTestFireMission(int x, int y, const std::string& ammoName, CQorDatabase* db, int* arrayIndex,
                         int* side, bool enabled);
  // The available units at the point of the first side that has any; an
  // empty selection when none has.
  std::unique_ptr<CTaskOrgArray> BuildTaskOrgAtPoint(int x, int y) const;
  // Units (`units`) or hierarchy nodes in the rectangle (map units), of the
  // first side that has any.
  std::unique_ptr<CTaskOrgArray> BuildTaskOrgInRect(float x1, float y1, float x2, float y2, bool units,
                                                    bool platoons, bool companies);
  // A hierarchy node's name, else a unit's name with its vehicle's; empty.
  std::string GetTipText(int x, int y, CQorDatabase* db, bool units, bool platoons, bool companies);
  // One pass of the builder's clock test: each side's units ticked (no
  // detection, no fire), each side's hierarchy orders, then the post-step.
  // The unit whose path is edited knows it. True when a tick changed
  // something.
  bool StepClockUnits(CQorGameMap* map, CQorDatabase* db, qor::MapObstacles* obstacles,
                      qor::HolesComponent* holes, int pathSide, int pathArray, int pathUnit);
  // One dot per unmounted unit of every side, one overview pixel per 20 map
  // units; brushes as DrawOverviewPoints takes them.
  void DrawOverviewDots(CDC* dc, int height, CBrush* const brushes[6]);
  // The brush index of a side's force colour code (-99 the side's own).
  static int OverviewBrushOfCode(int code, int side);
  // Map units between two units; -99.0 when either is missing.
  static float UnitDistance(const CUnit* a, const CUnit* b);
  // The builder's busy word: set while a package or paste is placed.
  int m_builderBusy = 0;
  bool IsBusy() const { return m_builderBusy != 0; }

  // --- the hierarchy tree window and the AI order being placed --------------
  int m_treeSide = 0;
  int m_treeShown = 0;

  // --- the AI order being placed on the map ------------------------------------
  // One AI order at a time: a private copy, the node it is for and the names
  // of its data still waiting for the player's map input. Every failure
  // drops it silently; the node keeps the orders it had.
  // Starts placing a copy of the order (the node's own order of that name
  // when it holds one, marked in use) and asks for its first datum. 0 (and
  // nothing dropped) without order, node or database, or when the node's
  // size is not among the order's.
  int BeginAIOrderInput(CUOrdAIOrder* order, const qor::OrderServices& services, CHierarchyPlatoon* node,
                        float x, float y);
  // The same, but straight to the order's data sheet.
  int BeginAIOrderDataSheet(CUOrdAIOrder* order, const qor::OrderServices& services, CHierarchyPlatoon* node,
                            float x, float y);
  // The next datum's map input, else the data sheet, else the order drops.
  void ContinueAIOrderInput(const qor::OrderServices& services);
  // The application's map input was accepted for the datum of that name.
  void TakeAIOrderMapInput(const std::string& name, const qor::OrderServices& services);
  // The map input was cancelled or closed: the order drops.
  void CancelAIOrderInput() { DropPendingAIOrder(); }
  // The data sheet's OK: the node takes the order and starts it, or keeps it
  // for later; the order being placed drops. Whether the node took it; 0
  // without order or node.
  int AssignAndStartPendingAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node,
                                   const qor::OrderServices& services);
  int AssignPendingAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node, const qor::OrderServices& services);
  // The datums of the order being placed draw their map input.
  void DrawPendingAIOrderData(CQorGameMap* map, CQorDatabase* db);
  bool IsAIOrderBeingPlaced() const { return m_placingOrderShown != 0; }
  CUOrdAIOrder* GetPendingAIOrder() const { return m_placingOrder.get(); }
  CHierarchyPlatoon* GetPendingAIOrderNode() const { return m_placingPlatoon; }
  const std::vector<std::string>& GetPendingInputNames() const { return m_placingLines; }

  std::unique_ptr<CUOrdAIOrder> m_placingOrder;
  int m_placingOrderShown = 0;
  float m_placingX = -99.0f;
  float m_placingY = -99.0f;
  std::vector<std::string> m_placingLines;
  CHierarchyPlatoon* m_placingPlatoon = nullptr;  // not owned

  // --- the simulation pass (qor_units_pass.cpp, qor_units_fire.cpp) ---------------
  // While the document runs a pass, unit lists are not restructured
  // (deleting a unit, loading a plan, taking passed units are refused).
  void SetPassRunning(bool running) { m_passRunning = running; }
  bool IsPassRunning() const { return m_passRunning; }
  // Every unit of every side is made ready for a run of the clock started
  // at `startTick` (weapons to their basic load at the first start).
  void StartUnits(uint32_t startTick, CQorGameMap* map, CQorDatabase* db);
  // The first start of play: every platoon and company of the sides this
  // player runs moves its path to its leader and starts its orders.
  void StartHierarchyOrders(const qor::OrderServices& services);
  // One step of every side's units and hierarchies; 1 when a tick of the
  // selected unit (index, plan, side; -99 none) reported a change.
  int StepUnits(CQorGameMap* map, CQorDatabase* db, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                int selectedIndex, int selectedPlan, int selectedSide, CFireMissionArray* missions);
  void StepUnitArray(int plan, int side, CQorGameMap* map, qor::MapObstacles* obstacles,
                     qor::HolesComponent* holes, CQorDatabase* db, int selectedIndex, int* changed,
                     CFireMissionArray* missions);
  // The follow-ups of a unit's tick result bits: 0x1 a unit leaving its
  // boarding, 0x2 the next passenger out, 0x4 the boarding one aboard, 0x8
  // a computer side's passenger asking to get off, 0x10 the waiting cargo
  // let go, 0x80 the Fire Mission Log.
  void ApplyTickResults(int bits, int unitIndex, int plan, int side, CQorGameMap* map,
                        qor::MapObstacles* obstacles, qor::HolesComponent* holes, CQorDatabase* db,
                        CFireMissionArray* missions);
  // Unloads the carrier's passengers around it; outside the deployment
  // phase a site that refuses stops it unless `force`. 1 when every
  // passenger was placed.
  int DismountUnit(int carrierIndex, int plan, int side, CQorDatabase* db, CQorGameMap* map, bool force);
  // New empty contact lists; the enemy and neutral units the friendly side
  // sees through the outs (the second is also answered).
  CUnitRefArray* RebuildContactLists(CUnitRefArray** enemySeen, CUnitRefArray** neutralSeen);
  void StepDetection(CQorGameMap* map, CQorDatabase* db, const CSmokeArray* smoke, float light);
  // One unit of each side in turn until every unit has fired: friendly,
  // neutral, enemy, then again from each side's next unit (a side whose
  // units are used up drops out; in a multiplayer game only the friendly
  // side fires here).
  void ForEachFireTurn(const std::function<void(int unitIndex, int plan, int side)>& turn);
  void StepDirectFire(CQorDatabase* db, CQorGameMap* map, qor::MapObstacles* obstacles,
                      qor::HolesComponent* holes);
  // The computer sides' guns (neutral, then enemy) fire at their contacts
  // by the side's three rule values (-99 each: none). 1.
  int StepAIIndirectFire(CQorDatabase* db, const int neutralRule[3], const int enemyRule[3]);
  void StepAIIndirectFireUnit(int unitIndex, int plan, int side, CQorDatabase* db, const int rule[3]);

  // --- fire missions (qor_units_fire.cpp) -----------------------------------------
  // The last friendly unit under the view point that may plan a mission
  // with the current fire order there; -99.
  int FindFireUnitAt(int x, int y, CQorDatabase* db, int* plan, int* side, bool includeFriendly);
  // The fire order (munition, sheaf) given to the selection's units at
  // the target; 1 ordered.
  int OrderFireMission(CTaskOrgArray* selection, float x, float y, CQorDatabase* db, CQorGameMap* map,
                       CFireMissionArray* missions);
  // A linear or open sheaf over the selection's firing units.
  int DistributeSheaf(CTaskOrgArray* selection, float x, float y, CQorDatabase* db);
  // The aim point of the k-th of n firing units of a sheaf of `length`
  // metres at `attitude` mils (0: converged, 1: linear, 2: open).
  static void SheafPoint(int sheaf, int attitude, int length, int k, int n, float x, float y, float* ax,
                         float* ay);
  // The Fire Mission Log: one side at a time, its lines collected only
  // while it is shown.
  int RefreshFireMissionLog(int side, CQorGameMap* map, CFireMissionArray* missions);
  void ShowFireMissionLog(int side, CQorGameMap* map, CFireMissionArray* missions);
  int UpdateFireMissionLog(CQorGameMap* map, CFireMissionArray* missions);
  // The same with the open document's map and rounds in the air.
  void UpdateOpenFireMissionLog() override;
  bool HasFireMissionLog() const { return m_fireLog != nullptr; }
  int GetFireMissionLogSide() const { return m_fireLogSide; }
  // A direct-fire burst at (x, y): every unit of every side takes its
  // effect (the other players' units stay theirs in a multiplayer game).
  int AnnounceFireMission(float x, float y, const CWeapon* weapon, CTimeSpan now, CQorGameMap* map,
                          CQorDatabase* db, qor::MapObstacles* obstacles, qor::HolesComponent* holes);
  // The guidance of a precision round onto a target its side designates.
  void GuidePrecisionMunition(CFireMission* mission, CQorDatabase* db);
  // Orders targets by their vehicle's target value against the listed
  // entries' threat value.
  void SortTargetsByValue(CUnitRefArray* targets, CQorDatabase* db);
  // The first target an observer of the mission's side holds in its
  // detection list within its range; 1 when designated.
  int FindDesignatedTarget(CFireMission* mission, CUnitRefArray* targets, CQorDatabase* db);
  // Suppliers pass ammunition to receivers within 60 map units; the pairs
  // between which any moved.
  int TransferAmmunition(int receiverIndex, int receiverPlan, CTaskOrgArray* receivers, int supplierIndex,
                         int supplierPlan, int side, CTaskOrgArray* suppliers, CQorDatabase* db);
  // The first unit that can deploy mines takes the point; TRUE.
  bool LayMinesAt(int unitIndex, int plan, int side, CTaskOrgArray* selection, float x, float y,
                  CQorDatabase* db, qor::MapObstacles* obstacles, qor::HolesComponent* holes);

  // --- qor::UnitsComponent ---------------------------------------------------
  void ApplyRoundEffect(const CFireMission& round, CQorDatabase* db, CQorGameMap* map,
                        CTimeSpan now) override;
  CUnit* GetUnit(int unitIndex, int arrayIndex, int side) override;
  CHierarchyPlatoon* FindPlatoonByName(const std::string& name) override;
  int ApplyOrderToPlatoon(int standingBit, CTaskOrgArray* list, CHierarchyPlatoon* node,
                          const qor::OrderServices& services, bool given, bool on, float x, float y,
                          float radius, int value1, int value2) override;
  int CanAllExecute(CTaskOrgArray* list, CQorDatabase* db, int standingBit, bool anyMode,
                    bool skipLocked) override;
  // The side's hierarchy whatever its presence flag; null for another side.
  CHierarchyArray* GetHierarchy(int side) override;
  CUnitOrderArray* GetOrderSOPList() override;
  int ApplyAIOrderToPlatoon(CUOrdAIOrder* order, const qor::OrderServices& services, CHierarchyPlatoon* node,
                            float x, float y, bool direct) override;
  int ApplyTacSopToPlatoon(CUOrdAIOrder* order, const qor::OrderServices& services, CHierarchyPlatoon* node,
                           float x, float y, bool direct) override;
  // Side 1: the enemy units the friendly side sees; side 2: the neutral ones.
  CUnitRefArray* GetSideContacts(int side) override;
  void RefreshUnitTreeItem(int unitIndex, int arrayIndex, int side) override;
  void MarkUnitDestroyed(int unitIndex, int arrayIndex, int side, CQorDatabase* db) override;
  int OrderHierarchyNode(int eventBits, int unitIndex, int arrayIndex, int side, CQorGameMap* map,
                         CQorDatabase* db, qor::MapObstacles* obstacles, qor::HolesComponent* holes) override;
  std::string GetFormationName(const std::string& name) override;
  CFormationTemplateArray* GetFormationTemplates() override;
  float GetSlowestSpeed(CTaskOrgArray* list, CQorDatabase* db, bool strict) override;
  CGlobalMap* GetGlobalMap() override;

  // --- sides for a multiplayer session ------------------------------------------
  // Before the arrangement: every node's orders and paths dropped, every
  // unit reset for play. Nothing without a database or a map.
  void PrepareUnitsForSession(CQorDatabase* db, CQorGameMap* map);
  // This player's own force becomes the friendly side and the opponent's
  // the enemy side; the global index map records where each unit went. A
  // joined player's own units wait on the neutral side until passed to him.
  void ArrangeSidesForSession(CQorDatabase* db, CQorGameMap* map);
  // Identity records: the friendly units, then every enemy and neutral plan.
  void RebuildGlobalMap();

  // --- unit states and unit events between players (qor_units_sync.cpp) ------
  // `senderSide` is the side the sender's units stand on here: 1 an
  // opponent's, 2 a team-mate's, -1 when the session cannot tell (either,
  // never this player's own side 0).
  // This player's friendly units' states, as payloads of at most `maxBytes`
  // each (a long list is cut into several whole lists); nothing without
  // friendly units or the global index map.
  std::vector<std::vector<uint8_t>> PackUnitStateList(size_t maxBytes);
  // Sends them to the other players (each pass of a session).
  // At most once every qor::kUnitListIntervalMs of real time.
  void SendUnitStateList();
  // The same at once, whenever the last list went (before a pass, so that
  // its receiver knows who commands what it is given).
  void SendUnitStateListNow();
  // Keeps the received states of the sender's units; in the deployment
  // phase, with the clock stopped, they are set on the units at once, else
  // by the next pass. The number of states kept.
  // A team-mate's list (`senderName` as the session knows him) also names
  // him the commander of the units it carries, unless another team-mate's
  // lists still carry them (see CommanderOf).
  int ReceiveUnitStateList(const uint8_t* bytes, size_t length, int senderSide, CQorGameMap* map,
                           const std::string& senderName = {});
  // Every kept state set on its unit; the number of units changed.
  int ApplyReceivedUnitStates(CQorGameMap* map);
  CSyncUnitStateArray* GetReceivedStates() const { return m_receivedStates.get(); }
  // A peer's unit destroyed, or one that fired: applied only to units the
  // sender commands; an engagement needs the shooter's kept state and
  // keeps the rule of qor::CheckEngagement. kNone when applied, else why not.
  qor::PeerRefusal ReceiveUnitDestroyed(const uint8_t* bytes, size_t length, int senderSide, CQorDatabase* db,
                                        CQorGameMap* map, qor::MapObstacles* obstacles,
                                        qor::HolesComponent* holes);
  qor::PeerRefusal ReceiveEngagement(const uint8_t* bytes, size_t length, int senderSide, CQorDatabase* db,
                                     CQorGameMap* map, qor::MapObstacles* obstacles,
                                     qor::HolesComponent* holes);
  // Appends the list's units to the side's list (friendly, or the side's
  // first plan, made when absent), re-points the source hierarchy's
  // elements, rebinds the moved units' global records (unless
  // `noGlobalMap`), empties the list and copies the hierarchy's nodes into
  // the side's hierarchy. 0.
  int MoveUnitsIntoSide(int side, CUnitArray* list, CHierarchyArray* hierarchy, int sourcePlan,
                        int sourceSide, bool keepHierarchySide, bool noGlobalMap);

  // --- units passed between players (qor_units_passing.cpp) ---------------------------
  // Hands the selection's friendly units (and the platoons and companies it
  // names) to the player of that number: the pass goes out, and only once
  // it went do the units leave this player for the neutral side. 1 when
  // passed; 0 outside a session, for a selection not of the friendly side,
  // a negative number, a selection naming no passable unit, or a pass the
  // session did not take.
  int PassUnitsToPlayer(int playerNumber, const CTaskOrgArray* selection);
  // The selection's units, just passed away, leave the friendly side.
  void RemovePassedUnits(const CTaskOrgArray* selection);
  // Moves the units the entries name (by their shared identity) between the
  // friendly and the neutral side: received units (`passedAway` false) come
  // from the neutral side, the units this player passed go to it. Every
  // moved unit is appended to its new list and leaves its old one, the
  // later units of that list moving down; its element (and the named
  // platoons and companies with their values as unit counts) changes
  // hierarchy, and its record names its new place. Entries naming no
  // record, no unit, or a unit not on the source side are dropped.
  // Received units are announced with the sender's name. Refused while a
  // pass walks the lists. The number of units moved.
  // A received unit is taken only when its sender commands it here
  // (CommanderOf): a team-mate never hands over another's units.
  int TakePassedUnits(const std::string& playerName, const std::vector<std::string>& names,
                      const std::vector<uint16_t>& values, std::vector<qor::SharedId>& entries,
                      bool passedAway);
  // The team-mate who commands the unit of that shared identity, as this
  // player last heard: the one it was passed to from here, or the one whose
  // unit lists carry it. Another team-mate's list takes the unit over only
  // once its commander's lists have left it out for kCommandHandOverMs of
  // real time, as they do after he passed it on. Empty when unknown.
  std::string CommanderOf(const qor::SharedId& shared) const;
  void NoteCommander(const qor::SharedId& shared, const std::string& name, uint32_t nowMs);
  static constexpr uint32_t kCommandHandOverMs = 1000;
  int GetUnitArrayCount(int side) override;
  CUnitArray* GetUnitArray(int side, int arrayIndex) override;
  int GetUnitCount(int side, int arrayIndex) override;
  void ApplyStopStateToUnits(CTaskOrgArray* list, bool stop, const qor::OrderServices& services) override;
  int PlaceInFormation(const std::string& templateName, CHierarchyPlatoon* node,
                       const qor::OrderServices& services, float offsetX, float offsetY, bool centroidMark,
                       bool keep, float x, float y, float heading) override;
  int OccupyAreaFormation(const std::string& areaName, CHierarchyPlatoon* node,
                          const qor::OrderServices& services, bool keep, float x, float y,
                          float heading) override;
  int ApplyNodeFormation(int formationIndex, CTaskOrgArray* list, CHierarchyPlatoon* node,
                         const qor::OrderServices& services) override;
  bool ApplySelectionOrders(int testBits, int targetUnit, int targetArray, int targetSide,
                            CTaskOrgArray* list) override;
  int ApplyFormationTemplate(const CFormationPlatoonTemplate& formation, CHierarchyPlatoon* node,
                             const qor::OrderServices& services) override;
  int CountCarrierPlaces(int flags, CTaskOrgArray* list, CQorDatabase* db) override;
  int GetMoverClasses(CTaskOrgArray* list, CQorDatabase* db) override;
  void GetContactCentreInArea(float x1, float y1, float x2, float y2, int mask, CHierarchyPlatoon* node,
                              CQorDatabase* db, float* x, float* y) override;
  CHierarchyElement* FindHierarchyEntry(int unitIndex, int arrayIndex, int side) override;
  bool CanCarry(CUnit* carrier, CHierarchyPlatoon* load, CQorDatabase* db, int* dismountRoom, int* classMask,
                float* weightLimit, int* countLimit, float* areaLimit) override;
  void GetPlatoonOrderState(const std::string& name, CQorDatabase* db, int* meanRange, int* meanThreat,
                            int* meanProtection, float* weaponMeasure, int* bosFlags) override;
  void GetPlatoonPosition(const std::string& name, CQorDatabase* db, int* meanIFRange, float* tubes) override;
  void GetUnitsCentreInArea(const CRect& rect, int bosFilter, CHierarchyPlatoon* node, CQorDatabase* db,
                            float* x, float* y) override;
  int MountUnits(int cargoIndex, int cargoArrayIndex, CTaskOrgArray* cargoList, int carrierIndex,
                 int carrierArrayIndex, int carrierSide, CTaskOrgArray* carrierList, bool useCarrierList,
                 const qor::OrderServices& services) override;

  // --- commands on units, orders to platoons and formation placement -------
  // A command bit for every unit entry of the selection (hierarchy-name
  // entries skipped): with `explicitState` on for a non-zero `state`, off
  // for 0, else toggled against what every capable unit already has. Max
  // Engage Range Set and Field Of Fire Set are only cleared here. A unit
  // that is unavailable (with Locked No Input when `respectLocks`) takes
  // only the lock bits. 0 refused, or aborted by a unit's refusal (units
  // changed before it stay changed); 1 done.
  int ApplyCommandToUnits(CTaskOrgArray* selection, int bit, CQorDatabase* db, CQorGameMap* map,
                          bool explicitState, int state, float x, float y, float range, bool respectLocks);
  // The central order to a platoon, company or side hierarchy (its
  // platoons and companies in turn): each target records the bit (its
  // toggle order or lock word) and its own order (Stop on the first node,
  // dismount, mount, suppress), then the collected units take the bit.
  // *state in: the wanted state with `explicitState`; out: the state
  // taken. *range collects the largest suppress radius. 0 refused.
  int ApplyOrderToPlatoon(int bit, CTaskOrgArray* units, CHierarchyPlatoon* node,
                          const qor::OrderServices& services, bool explicitState, int* state, float x,
                          float y, float* range, bool noPlace, bool checkLocks);
  // Opens the side's tree window, closing the other sides' (pieces needed),
  // or closes it when open. 1 when a window was opened or closed.
  int ShowHierarchyTree(int side, const CPieceArray* pieces);
  // Menu state of a platoon's standing-order item: enabled answered,
  // *ticked written (a lock bit: the lock is on, never enabled).
  int GetPlatoonSopFlags(int bit, CHierarchyPlatoon* platoon, int* ticked);
  // Mission menu item `index` of a platoon or company (negative: the
  // no-mission item): enabled answered, 0 while an AI order is being placed
  // or for a locked node; *ticked written.
  int GetNodeMissionCheckState(int index, CHierarchyPlatoon* platoon, int* ticked);
  // The unit's element can leave its platoon's orders: not locked
  // (0x700000), found, not directly under the side and not detached.
  bool CanDetach(int unitIndex, int plan, int side);
  // The unit's element leaves its platoon's or company's orders.
  void DetachUnit(int unitIndex, int plan, int side, const qor::OrderServices& services);
  // A unit given an order of its own leaves a group that holds a formation
  // or AI order (detached); 1 when detached.
  int UpdateUnitGroup(int unitIndex, int plan, int side, const qor::OrderServices& services,
                      bool respectLocks);
  // Moves one unit in the deployment phase (not one locked to its set-up
  // place); carriers forget the cargo waiting to board. 1 moved.
  int MoveUnit(int unitIndex, int plan, int side, float x, float y, CQorDatabase* db, CQorGameMap* map,
               bool keepPath);
  // The unit takes a copy of the path and leaves a group under a formation
  // or AI order. 1 replaced, 0 for no such unit.
  int ReplaceUnitPath(int unitIndex, int plan, int side, const CNodeArray& path,
                      const qor::OrderServices& services);
  // Every unit of every list ready for the clock; with `pieceNames` each
  // vehicle's pieces listed once first (destroyed units' too).
  void StartUnits(uint32_t start, CQorGameMap* map, CQorDatabase* db, std::vector<std::string>* pieceNames);
  // Adds the names of the pieces the units' vehicles need, each once.
  void CollectPieceNames(CQorDatabase* db, std::vector<std::string>* pieceNames);
  static void CollectPieceNames(const CUnitArray* list, CQorDatabase* db,
                                std::vector<std::string>* pieceNames);
  // Drops entries naming units or nodes that no longer resolve.
  void PruneTaskOrgList(CTaskOrgArray* list);
  // Prunes each list and drops the lists left empty.
  void PruneTaskOrganisation(CTaskOrgArrayArray* lists);
  // The tree window's selected node (the tree side's hierarchy while its
  // window is shown) toggles the bit; `units` is replaced by a fresh list
  // of the node's units, which take the bit. 1 when done.
  int ToggleSelectionSop(CHierarchyPlatoon** node, int bit, std::unique_ptr<CTaskOrgArray>* units,
                         const qor::OrderServices& services);
  // Menu states, each: enabled answered, *ticked written.
  int GetSelectionSopFlags(int bit, int* ticked);
  int GetNodeFormationCheckState(int index, CHierarchyPlatoon* platoon, int* ticked);
  int GetFormationCheckState(int index, int* ticked);
  int GetMissionCheckState(int index, int* ticked);
  // Formation, mission and tactical SOP rows of the menus, on a node or on
  // the tree's selected node: the row's command, then the node's units go
  // into `units`. 1 when both happened.
  int ApplyMissionToNodePlatoon(int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon,
                                const qor::OrderServices& services) {
    return ApplyToNode(kMissionRow, index, units, platoon, services);
  }
  int ApplyTacSopToNodePlatoon(int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon,
                               const qor::OrderServices& services) {
    return ApplyToNode(kTacSopRow, index, units, platoon, services);
  }
  int ApplyFormationToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units,
                                const qor::OrderServices& services) {
    return ApplyToSelection(kFormationRow, node, index, units, services);
  }
  int ApplyMissionToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units,
                              const qor::OrderServices& services) {
    return ApplyToSelection(kMissionRow, node, index, units, services);
  }
  int ApplyTacSopToSelection(CHierarchyPlatoon** node, int index, CTaskOrgArray* units,
                             const qor::OrderServices& services) {
    return ApplyToSelection(kTacSopRow, node, index, units, services);
  }
  // The node's units placed on the template through a temporary formation
  // order; the node's own order stays. 0 when refused.
  int PlaceNodeWithTemplate(const CFormationPlatoonTemplate& formation, CHierarchyPlatoon* node,
                            const qor::OrderServices& services);
  // The selection's units that pass the tool mode's test draw their range
  // ring: 0x10004 may load, 0x600 may upload ammunition, 0x4000 may deploy mines.
  void DrawToolRangeRings(int mode, CTaskOrgArray* selection, CQorDatabase* db, CQorGameMap* map);
  // The named platoon or company tells its hierarchy its units take a path,
  // then takes a copy and issues it. 0 for no such node or an empty path.
  int ApplyPathToPlatoon(const std::string& name, const CNodeArray& path, const qor::OrderServices& services);
  // Edit > Paste and Paste In Line: with `platoons` or `companies` the
  // selection's platoons and companies not locked against input take the
  // path (moved onto each, in line keeping its nodes); with `toUnits`, when
  // that succeeded or no node option was given, every unit the selection
  // covers that is not locked against input takes it and leaves a group
  // under formation or AI order. 1 when the nodes took it; 0 without node
  // options even when units did (*unitsPasted counts those).
  int AddPathPointToSelection(const CNodeArray* path, CTaskOrgArray* selection,
                              const qor::OrderServices& services, bool inLine, bool toUnits, bool platoons,
                              bool companies, int* unitsPasted = nullptr);
  // The node's units, its platoons' too and flattened into one list, sorted
  // and placed by the node's formation order of that name. 0 without such
  // an order, its template or vehicles, or for a node neither platoon nor
  // company.
  int PlaceNodeAsOneFormation(const std::string& name, CHierarchyPlatoon* node,
                              const qor::OrderServices& services);
  // Moves the selection's units, then its platoons, then its companies (with
  // their platoons' units and paths) by the drag's offset, each unit and
  // path once (units locked to their set-up place stay). 1.
  int DragUnits(CTaskOrgArray* selection, float x1, float y1, float x2, float y2,
                const qor::OrderServices& services, bool keepPath);
  int CanRejoin(int unitIndex, int plan, int side);
  // The unit's element rejoins the first platoon or company of its side
  // that takes it back, else rejoins where it is. 1 when rejoined.
  int RejoinUnit(int unitIndex, int plan, int side, const qor::OrderServices& services);
  int RecallDetached(CHierarchyPlatoon* node, const qor::OrderServices& services);
  static int HasDetachedUnits(const CHierarchyPlatoon* node);
  int DetachSelection(const qor::OrderServices& services);
  int CanDetachSelection();
  int RejoinSelection(const qor::OrderServices& services);
  int CanRejoinSelection();
  // UpdateUnitGroup for every unit entry, locks not respected; 1 when any
  // was detached.
  int UpdateUnitGroups(CTaskOrgArray* units, const qor::OrderServices& services);
  // Every platoon the selection names allows the order; 0 for none listed.
  int PlatoonsAllowOrder(CTaskOrgArray* selection, int bit);
  // Every unit's heading from its path or field of fire (in a session the
  // friendly units only).
  void SetUnitsDatabase(CQorDatabase* db);
  // Every present hierarchy fills its tree anew.
  void RefreshHierarchyTrees(CQorDatabase* db);

  // --- force count page (results) -------------------------------------------
  // The results page's force counts from the data folder's "counts.htm",
  // cut to its body: per side a row for each vehicle type it started with,
  // with the starting and the current count. Empty without the database's
  // vehicle list or the template.
  std::string BuildForceCountPage(CQorDatabase* db, const std::vector<int>* enemyStart,
                                  const std::vector<int>* friendlyStart,
                                  const std::vector<int>* neutralStart) const;

  // --- menu rows, reached by the document as well
  // The menu rows' shared steps (the node formation row is ApplyNodeFormation).
  enum MenuRow { kFormationRow, kMissionRow, kTacSopRow };
  int ApplyToNode(int kind, int index, CTaskOrgArray* units, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services);
  int ApplyToSelection(int kind, CHierarchyPlatoon** node, int index, CTaskOrgArray* units,
                       const qor::OrderServices& services);

 private:
  using PlanList = std::vector<std::unique_ptr<CUnitArray>>;

  // The (flag, list, names) of side 1 or 2; null for another side.
  int* PlansFlag(int side);
  PlanList* Plans(int side);
  std::vector<std::string>* PlanNames(int side);
  const PlanList* Plans(int side) const { return const_cast<CQorUnits*>(this)->Plans(side); }
  // The side's hierarchy while its flag is set; null otherwise.
  CHierarchyArray* PresentHierarchy(int side) const;
  // The tree side's hierarchy while its tree window is shown; null.
  CHierarchyArray* TreeHierarchy() const;
  // The units a selection's unit entries name (with the list's side) that
  // resolve, in list order; hierarchy-name entries are passed over.
  std::vector<CUnit*> ListedUnits(const CTaskOrgArray* list);
  // The side's unit lists: the friendly list, or each plan in order.
  std::vector<CUnitArray*> SideLists(int side) const;
  // The contact lists a side's units see, in the order they are searched:
  // friendly: enemy, neutral; enemy: friendly, neutral; neutral: enemy and
  // the list no detection fills. None for another side.
  std::vector<const CUnitRefArray*> SideContactLists(int side) const;
  // Step 2 or 3 of resolving: every plan file of the side, or none.
  int ResolvePlans(int side);
  // The record's ten values, in place.
  void SerializeRecord(CArchive& ar);
  // Reads a saved-game part into this fresh component.
  void ReadUnitArrays(CArchive& ar);
  void WriteUnitArrays(CArchive& ar);
  // Takes over everything a saved game holds from `other`.
  void AdoptSavedParts(CQorUnits& other);
  // The first steps of placing an AI order: checks, the order to copy, the
  // previous one dropped, the copy and its input names kept. False when
  // refused (nothing dropped then).
  bool TakePendingAIOrder(CUOrdAIOrder* order, const qor::OrderServices& services, CHierarchyPlatoon* node,
                          float x, float y, bool markInUse);
  void DropPendingAIOrder();
  int GivePendingAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node, const qor::OrderServices& services,
                         bool start);
  // Orders dropped while one of their own calls is still running (a datum
  // that ends its input at once has the next step run inside its call):
  // freed when the outermost placing step returns.
  std::vector<std::unique_ptr<CUOrdAIOrder>> m_droppedOrders;
  int m_placingDepth = 0;

  // The record.
  std::string m_ownFileName;
  std::vector<std::string> m_neutralPlanFiles;
  std::vector<std::string> m_enemyPlanFiles;
  std::string m_friendlyUnitFile;
  std::string m_templateFile;
  std::string m_sopFile;
  std::unique_ptr<CTaskOrgArrayArray> m_taskOrganisation;
  std::string m_hierarchyFiles[3];  // friendly, enemy, neutral

  // Multiplayer: the numbering of units passed between players, the latest
  // states received of other players' units and the payload this player
  // sends of its own each pass. Empty until a session runs.
  std::unique_ptr<CGlobalMap> m_globalMap;
  std::unique_ptr<CSyncUnitStateArray> m_receivedStates;
  std::unique_ptr<CSyncUnitListMessage> m_unitListMessage;
  // When this player's states last went out.
  bool m_unitListSent = false;
  uint32_t m_unitListSentMs = 0;
  // Who commands each team-mate unit, by shared identity, and when his
  // lists last carried it.
  struct Commander {
    std::string name;
    uint32_t heardMs = 0;
  };
  std::map<std::tuple<int, int, int>, Commander> m_commanders;
  // The shots each remote shooter may still report (its weapon's rate).
  qor::PeerBudget m_peerFire = qor::MakeEngagementBudget();

  // Loaded objects with their presence flags; an object is used only while
  // its flag is set.
  int m_hierarchyPresent[3] = {0, 0, 0};  // friendly, enemy, neutral
  std::unique_ptr<CHierarchyArray> m_hierarchies[3];
  int m_friendlyPresent = 0;
  int m_neutralPlansPresent = 0;
  int m_enemyPlansPresent = 0;
  int m_templatesPresent = 0;
  int m_sopPresent = 0;
  std::unique_ptr<CUnitArray> m_friendlyUnits;
  PlanList m_neutralPlans;
  PlanList m_enemyPlans;
  std::unique_ptr<CFormationTemplateArray> m_templates;
  std::unique_ptr<CUnitOrderArray> m_sopList;

  std::unique_ptr<CUnitRefArray> m_contacts[kContactListCount];

  // The force colour rule: per side a colour code and a colour.
  int m_ruleCode[3] = {-99, -99, -99};
  COLORREF m_ruleColour[3] = {0, 0, 0};

  // The simulation pass: its guard and the Fire Mission Log window.
  bool m_passRunning = false;
  std::unique_ptr<qor::LineListWindow> m_fireLog;
  int m_fireLogSide = 0;
};
