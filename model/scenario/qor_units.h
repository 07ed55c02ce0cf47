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

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/units/units_component.h"

class CFormationTemplateArray;
class CGlobalMap;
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
  CQorUnits(const CQorUnits&) = delete;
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

  // --- the hierarchy tree window and the AI order being placed --------------
  int m_treeSide = 0;
  int m_treeShown = 0;
  CUOrdAIOrder* m_placingOrder = nullptr;  // not owned: an order of a platoon's list
  int m_placingOrderShown = 0;
  float m_placingX = -99.0f;
  float m_placingY = -99.0f;
  std::vector<std::string> m_placingLines;
  CHierarchyPlatoon* m_placingPlatoon = nullptr;  // not owned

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
  int GetUnitArrayCount(int side) override;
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

 private:
  using PlanList = std::vector<std::unique_ptr<CUnitArray>>;

  // The (flag, list, names) of side 1 or 2; null for another side.
  int* PlansFlag(int side);
  PlanList* Plans(int side);
  std::vector<std::string>* PlanNames(int side);
  const PlanList* Plans(int side) const { return const_cast<CQorUnits*>(this)->Plans(side); }
  // The side's hierarchy while its flag is set; null otherwise.
  CHierarchyArray* PresentHierarchy(int side) const;
  // The units a selection's unit entries name (with the list's side) that
  // resolve, in list order; hierarchy-name entries are passed over.
  std::vector<CUnit*> ListedUnits(const CTaskOrgArray* list);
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
  std::vector<std::vector<uint8_t>> m_receivedUnitStates;
  std::vector<uint8_t> m_unitListMessage;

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
};
