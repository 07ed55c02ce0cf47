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

#include "common/date_time.h"

class CFireMission;
class CGlobalMap;
class CHierarchyPlatoon;
class CQorDatabase;
class CQorGameMap;
class CUnit;
class CUnitRefArray;

namespace qor {

class HolesComponent;
class MapObstacles;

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

  // --- the unit tick (movement, standing orders, destruction) ---------------
  // Refreshes the hierarchy tree item of the element holding the unit
  // (after its set-up lock was cleared).
  virtual void RefreshUnitTreeItem(int unitIndex, int arrayIndex, int side) = 0;
  // The side's hierarchy marks the element holding the unit destroyed.
  virtual void MarkUnitDestroyed(int unitIndex, int arrayIndex, int side, CQorDatabase* db) = 0;
  // Passes a unit event to the side's hierarchy; kind 2: destroyed.
  virtual void OrderHierarchyNode(int kind, int unitIndex, int arrayIndex, int side, CQorGameMap* map,
                                  CQorDatabase* db, MapObstacles* obstacles, HolesComponent* holes) = 0;

  // --- detection and fire ---------------------------------------------------
  // The map between this player's unit keys and the keys all players share
  // (index, unit-array index, side); null outside a multiplayer game.
  virtual CGlobalMap* GetGlobalMap() = 0;

  // --- holes -----------------------------------------------------------------
  // The contact list kept for side 1 or 2 (what that side's units have
  // sighted); null for other sides or when none is kept. Enemy and neutral
  // holes are drawn only for the occupants it lists.
  virtual CUnitRefArray* GetSideContacts(int side) = 0;

  // --- hierarchy (force tree nodes and their unit queries) -----------------
  // The platoon or company of that name in the friendly, then the enemy,
  // then the neutral hierarchy (sides whose hierarchy is present); null.
  virtual CHierarchyPlatoon* FindPlatoonByName(const std::string& name) = 0;
};

}  // namespace qor
