#pragma once

// What units, platoons, orders and the hierarchy ask of the document's units
// component (all units of the three sides, their hierarchies, the SOP and
// template lists). The document's units component implements it; tests
// script it. Reached through qor::App().GetUnitsComponent(), which is null
// while no scenario is open: every caller states what it does then.
//
// Operations are added here as their callers are built, each pure virtual,
// grouped by the area that asks for them.

#include <string>
#include <vector>

#include "common/date_time.h"

class CFireMission;
class CFormationPlatoonTemplate;
class CFormationTemplateArray;
class CGlobalMap;
class CHierarchyArray;
class CHierarchyElement;
class CHierarchyPlatoon;
class CQorDatabase;
class CQorGameMap;
class CTaskOrgArray;
class CUnit;
class CUnitArray;
class CUnitOrderArray;
class CUnitRefArray;
class CUOrdAIOrder;
struct CRect;

namespace qor {

class HolesComponent;
class MapObstacles;
struct OrderServices;

class UnitsComponent {
 public:
  virtual ~UnitsComponent() = default;

  // --- fire missions --------------------------------------------------------
  // A splashing round's high-explosive damage or precision-guided effect on
  // the units at its point.
  virtual void ApplyRoundEffect(const CFireMission& round, CQorDatabase* db, CQorGameMap* map,
                                CTimeSpan now) = 0;

  // --- units (unit records, unit reference lists) -------------------------
  // The unit at (unit index, unit-array index, side): side 0 the friendly
  // array (looked up by unit index alone), sides 1 and 2 the plan array at
  // that unit-array index; null when any key is out of range.
  virtual CUnit* GetUnit(int unitIndex, int arrayIndex, int side) = 0;

  // --- hierarchy (force tree nodes and their unit queries) -----------------
  // The platoon or company of that name in the friendly, then the enemy,
  // then the neutral hierarchy (sides whose hierarchy is present); null.
  virtual CHierarchyPlatoon* FindPlatoonByName(const std::string& name) = 0;

  // --- orders (order lists, toggle orders, AI orders) ----------------------
  // Switches a standing order on (or off) for a node: the node's units go
  // into `list`, the node's standing-order command runs on it (on each
  // platoon of an array) and the units take the standing order. A null
  // node: only the units already in `list` take it. x, y and
  // radius are the area of a suppression (-99.0 for none). Non-zero when
  // carried out.
  virtual int ApplyOrderToPlatoon(int standingBit, CTaskOrgArray* list, CHierarchyPlatoon* node,
                                  const OrderServices& services, bool given, bool on, float x, float y,
                                  float radius, int value1, int value2) = 0;
  // Of the units of the list that exist (and, with `skipLocked`, are not
  // locked against input) and are capable of the standing order: with
  // `anyMode` whether one has it on, else whether all have it on. 0 for an
  // empty list.
  virtual int CanAllExecute(CTaskOrgArray* list, CQorDatabase* db, int standingBit, bool anyMode,
                            bool skipLocked) = 0;
  // The hierarchy of side 0, 1 or 2; null for another side or none.
  virtual CHierarchyArray* GetHierarchy(int side) = 0;
  // The scenario's order SOP list (AI order templates); null when none.
  virtual CUnitOrderArray* GetOrderSOPList() = 0;
  // An AI order or a tactical SOP given to the node's units at (x, y);
  // `direct` when given without regard to the node's leader. Non-zero when
  // given.
  virtual int ApplyAIOrderToPlatoon(CUOrdAIOrder* order, const OrderServices& services,
                                    CHierarchyPlatoon* node, float x, float y, bool direct) = 0;
  virtual int ApplyTacSopToPlatoon(CUOrdAIOrder* order, const OrderServices& services,
                                   CHierarchyPlatoon* node, float x, float y, bool direct) = 0;

  // --- holes -----------------------------------------------------------------
  // The contact list kept for side 1 or 2 (what that side's units have
  // sighted); null for other sides or when none is kept. Enemy and neutral
  // holes are drawn only for the occupants it lists.
  virtual CUnitRefArray* GetSideContacts(int side) = 0;

  // --- the unit tick (movement, standing orders, destruction) ---------------
  // Refreshes the hierarchy tree item of the element holding the unit
  // (after its set-up lock was cleared).
  virtual void RefreshUnitTreeItem(int unitIndex, int arrayIndex, int side) = 0;
  // The side's hierarchy marks the element holding the unit destroyed.
  virtual void MarkUnitDestroyed(int unitIndex, int arrayIndex, int side, CQorDatabase* db) = 0;
  // Passes a unit's event bits (2 destroyed, 4 mounted, 8 detached) to the
  // side's hierarchy; what its OnUnitEvent answers (1 when an order fired).
  virtual int OrderHierarchyNode(int eventBits, int unitIndex, int arrayIndex, int side, CQorGameMap* map,
                                 CQorDatabase* db, MapObstacles* obstacles, HolesComponent* holes) = 0;
  // Rebuilds the Fire Mission Log when it is open (an indirect-fire unit
  // was destroyed).
  virtual void UpdateOpenFireMissionLog() = 0;

  // --- routes and formations ------------------------------------------------
  // The marker piece of the formation of that name: the template's, else
  // the area formation's; empty when no templates are loaded.
  virtual std::string GetFormationName(const std::string& name) = 0;
  // The scenario's formation templates; null when none are loaded.
  virtual CFormationTemplateArray* GetFormationTemplates() = 0;
  // The smallest vehicle speed (m/s) of the list's units that exist and are
  // available (with `strict`, also not locked against input); 10000.0 for
  // none or no list.
  virtual float GetSlowestSpeed(CTaskOrgArray* list, CQorDatabase* db, bool strict) = 0;

  // --- detection and fire ---------------------------------------------------
  // The map between this player's unit keys and the keys all players share
  // (index, unit-array index, side); null outside a multiplayer game.
  virtual CGlobalMap* GetGlobalMap() = 0;

  // --- platoon step, leaders and menus ---------------------------------------
  // The number of unit arrays of the side: 1 for the friendly side, the
  // plan arrays of a present enemy or neutral side, else 0.
  virtual int GetUnitArrayCount(int side) = 0;
  // The number of units in that array of the side; 0 when there is none.
  virtual int GetUnitCount(int side, int arrayIndex) = 0;
  // The unit array of the side: side 0 the friendly units (array 0), sides
  // 1 and 2 the plan at that index; null when there is none.
  virtual CUnitArray* GetUnitArray(int side, int arrayIndex) = 0;
  // The units of the list take the platoon path's first-node Stop state.
  virtual void ApplyStopStateToUnits(CTaskOrgArray* list, bool stop, const OrderServices& services) = 0;
  // Places the node's units on the formation template of that name for its
  // unit size (offset from the leader, centroid mark, keep flag; x, y and
  // heading -99.0 for the node's own); 0 when there is no such template.
  virtual int PlaceInFormation(const std::string& templateName, CHierarchyPlatoon* node,
                               const OrderServices& services, float offsetX, float offsetY, bool centroidMark,
                               bool keep, float x, float y, float heading) = 0;
  // The node's units occupy a ".SBF/Defense." or ".Position Area." area.
  virtual int OccupyAreaFormation(const std::string& areaName, CHierarchyPlatoon* node,
                                  const OrderServices& services, bool keep, float x, float y,
                                  float heading) = 0;
  // A path node's formation: the node takes the formation of that menu index
  // and, when it did, its units go into `list`. 1 when both happened.
  virtual int ApplyNodeFormation(int formationIndex, CTaskOrgArray* list, CHierarchyPlatoon* node,
                                 const OrderServices& services) = 0;
  // The function test of a node's marker, a query: true when some unit of
  // the list passes one of the tests whose bits are set (0x1 may load, 0x2
  // may unload, 0x4 may board the target unit, 0x8 may plan a fire mission,
  // 0x20 may upload ammunition, 0x40 has smoke left, 0x100 may radiate).
  virtual bool ApplySelectionOrders(int testBits, int targetUnit, int targetArray, int targetSide,
                                    CTaskOrgArray* list) = 0;
  // The node takes the template as its formation order and its units are
  // placed on it; 1 when done.
  virtual int ApplyFormationTemplate(const CFormationPlatoonTemplate& formation, CHierarchyPlatoon* node,
                                     const OrderServices& services) = 0;

  // --- platoon queries (hand-overs of a node's units) -------------------------
  // Of the list's units: with flag 1 the sum of their free carrier places,
  // with flag 2 one for each free dismount team. 0 without a list or
  // database.
  virtual int CountCarrierPlaces(int flags, CTaskOrgArray* list, CQorDatabase* db) = 0;
  // The OR of the mover classes of the list's units that are neither
  // destroyed nor locked invisible; 0 without a list or database.
  virtual int GetMoverClasses(CTaskOrgArray* list, CQorDatabase* db) = 0;
  // The centre of the contacts that the node's side sees in the area of the
  // two corners (vehicles filtered by `mask`), weighted by their number;
  // x and y are left as they are when none is seen.
  virtual void GetContactCentreInArea(float x1, float y1, float x2, float y2, int mask,
                                      CHierarchyPlatoon* node, CQorDatabase* db, float* x, float* y) = 0;

  // --- hierarchy building and mount groups ------------------------------------
  // The element of that unit in the side's hierarchy; null when none.
  virtual CHierarchyElement* FindHierarchyEntry(int unitIndex, int arrayIndex, int side) = 0;
  // Whether the carrier can take more besides the load, with its limits:
  // room for dismounts, the class mask (0x80 no dismounts, 0x100 no
  // vehicles), weight, count and area; -99 for no limit.
  virtual bool CanCarry(CUnit* carrier, CHierarchyPlatoon* load, CQorDatabase* db, int* dismountRoom,
                        int* classMask, float* weightLimit, int* countLimit, float* areaLimit) = 0;

  // --- AI order data ---------------------------------------------------------
  // The named platoon's state: the mean over its present units of the mean
  // range of their weapons with penetration 5 or more (rounded), the mean
  // threat and protection, the weapon measure and the OR of its units' BOS
  // flags; -99 (-99.0) in each when there is no such platoon.
  virtual void GetPlatoonOrderState(const std::string& name, CQorDatabase* db, int* meanRange,
                                    int* meanThreat, int* meanProtection, float* weaponMeasure,
                                    int* bosFlags) = 0;
  // The named platoon's indirect fire: the rounded mean indirect-fire range
  // of its usable units and the sum of their tube values; -99 both when
  // there is no such platoon.
  virtual void GetPlatoonPosition(const std::string& name, CQorDatabase* db, int* meanIFRange,
                                  float* tubes) = 0;
  // The mean position of the units of the node's side whose vehicles share a
  // BOS bit with the filter (any for 0 or less) inside the ellipse of the
  // rectangle; (0, 0) when none, untouched for an empty rectangle or no node.
  virtual void GetUnitsCentreInArea(const CRect& rect, int bosFilter, CHierarchyPlatoon* node,
                                    CQorDatabase* db, float* x, float* y) = 0;

  // --- counts of the victory and area conditions ----------------------------
  // The side's units (friendly list; every plan of the side otherwise) that
  // are neither destroyed nor locked invisible; mounted units count. 0 for
  // a side not loaded.
  virtual int CountLiveUnits(int side) = 0;
  // The side's units that are not unavailable and whose position, each
  // coordinate rounded, lies inside the ellipse inscribed in the box (its
  // corners in any order).
  virtual int CountUnitsInRegion(int side, const CRect& box) = 0;
  // The same against the box itself, normalised first; its left and top
  // edges are inside, its right and bottom edges outside.
  virtual int CountUnitsInRect(int side, const CRect& box) = 0;
  // The distinct units in the side's contact lists that resolve, are
  // available and lie inside the area (the ellipse inscribed in the box when
  // `elliptic`, else the box) and, with `bosFilter` above 0, whose vehicles
  // share a BOS bit with it (`markedFilter` as the contact lists' marked
  // test). 0 for a side other than 0, 1 or 2.
  virtual int CountContactsInArea(const CRect& box, bool elliptic, int bosFilter, int markedFilter,
                                  CQorDatabase* db, CQorGameMap* map, int side) = 0;

  // --- mount and dismount orders ---------------------------------------------
  // Boards a cargo unit (or each unit of `cargoList`, in order) onto a
  // carrier (or onto the carriers of `carrierList` in turn, with
  // `useCarrierList`), each pair checked by the carrier's load test and the
  // cargo's boarding test; outside the deployment phase both must be halted
  // within the mount radius. Non-zero when something boarded.
  virtual int MountUnits(int cargoIndex, int cargoArrayIndex, CTaskOrgArray* cargoList, int carrierIndex,
                         int carrierArrayIndex, int carrierSide, CTaskOrgArray* carrierList,
                         bool useCarrierList, const OrderServices& services) = 0;
};

}  // namespace qor
