#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "display/sprite.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_name_index.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org_array.h"

class CConditionCallBackUnit;
class CNode;
class CNodeArray;
class CQorDatabase;
class CQorGameMap;
class CUnit;
class CUnitOrderArray;
class CUnitRefArray;
class CUOrdAIOrder;

class CHierarchyArray;
class CPieceArray;
class CSprite;
class CSurface;
class CUOrdPlatoonFormation;

namespace qor {
struct FormationLists;
class MapObstacles;
class PopupMenu;
class UnitsComponent;
struct OrderServices;

// The children of a hierarchy node in child order: elements, and for
// companies and arrays also platoons and companies.
using HierarchyChildren = ObArray<CObject>;

// Unit sizes, also the echelon bits of masks that name levels.
namespace echelon {
constexpr int kElement = 1;
constexpr int kPlatoon = 2;
constexpr int kCompany = 4;
constexpr int kArray = 8;
}  // namespace echelon

// Lock kinds of a node's lock text.
namespace lock {
constexpr int kSetup = 1;
constexpr int kNoInput = 2;
constexpr int kFireMissionsOnly = 4;
constexpr int kInvisible = 8;
}  // namespace lock

// Tests of the platoon's unit counts and condition tests.
namespace unit_test {
constexpr int kHaltedAtStop = 1;
constexpr int kDestroyed = 2;
constexpr int kMounted = 4;
constexpr int kDetached = 8;
constexpr int kLegacy16 = 16;
constexpr int kWithinRadius = 128;
constexpr int kNotBreaching = 256;
constexpr int kHaltedAtStopNoMount = 512;
constexpr int kBlockedByStructure = 1024;
constexpr int kBlockedByObstacle = 2048;
constexpr int kNoAIOrder = 4096;
constexpr int kCarrierOpen = 8192;
constexpr int kBreaching = 0x4000;
constexpr int kInRegion = 0x8000;
}  // namespace unit_test

// What a count of units that meet a test needs besides the test code.
struct UnitTestContext {
  UnitsComponent* units = nullptr;
  MapObstacles* obstacles = nullptr;
  CQorDatabase* db = nullptr;
  CQorGameMap* map = nullptr;
  float radius = -99.0f;
  float x = -99.0f;
  float y = -99.0f;
  CRect region;  // left, top, right, bottom in map units
  bool ellipse = false;
};
}  // namespace qor

// The platoon level of a side's force tree: its elements (one per vehicle
// or team) with a name, lock text, symbol pieces, doctrine and BOS flags, an
// order list, a store of AI orders and a path. Companies and arrays derive
// from it, store exactly its record and answer the same operations.
class CHierarchyPlatoon : public CTaskOrgArray {
  QOR_DECLARE_SERIAL(CHierarchyPlatoon)

 public:
  static constexpr const char* kLockWords[4] = {"Locked Setup", "Locked No Input",
                                                "Locked Fire Missions Only", "Locked Invisible"};
  // The most the record's 16-bit max units can hold.
  static constexpr int kMaxStoredUnits = 32767;

  CHierarchyPlatoon();
  // Name, lock text, spacing, side, BOS flags, C2 mask, command radius and
  // locked always; without `structureOnly` also the pieces, max units, has
  // leader, key and deep copies of both order lists and the path. Each
  // element of the source (its GetChild) is copied.
  CHierarchyPlatoon(const CHierarchyPlatoon& src, bool structureOnly);
  CHierarchyPlatoon(const CHierarchyPlatoon&) = delete;
  CHierarchyPlatoon& operator=(const CHierarchyPlatoon&) = delete;
  ~CHierarchyPlatoon() override;

  // The children with their class records, the key, the path, both order
  // lists, six strings and eight 16-bit values. A child of any class but an
  // element or a hierarchy node fails the read.
  void Serialize(CArchive& ar) override;

  // --- children -------------------------------------------------------------
  int GetChildCount() const { return m_children.GetSize(); }
  CObject* GetChildObject(int index) const { return m_children.GetAt(index); }
  const qor::HierarchyChildren& Children() const { return m_children; }
  // The element at the index: null outside 0..count-1 or for another kind.
  virtual CHierarchyElement* GetChild(int index) const;
  // Appends the child, leaving its side alone; its index.
  virtual int AddChild(std::unique_ptr<CObject> child);
  // Inserts the child before the index (at the end past the last).
  void InsertChild(int index, std::unique_ptr<CObject> child);
  // Takes the child at the index out; the caller owns it.
  std::unique_ptr<CObject> DetachChild(int index) {
    qor::NoteHierarchyChange();
    return m_children.Detach(index);
  }
  // Index of the child object; -1 when it is not a direct child.
  int IndexOfChild(const CObject* child) const;
  // Moves every child in order to the end of `list`; the count left (0).
  virtual int MoveElementsTo(qor::HierarchyChildren* list);

  // --- look-ups -------------------------------------------------------------
  // Index of the first element naming the unit: unit index equal, and
  // unit-array index equal, either negative, or the platoon friendly; -99.
  int FindUnit(int unitIndex, int unitArrayIndex) const override;
  // The first element anywhere below with exactly that name; null.
  virtual CHierarchyElement* FindElementByLabel(const std::string& name) const;
  // The same element taken out of the node that holds it; the caller owns it.
  virtual std::unique_ptr<CHierarchyElement> RemoveElementByLabel(const std::string& name);
  virtual int HasChildNamed(const std::string& name) const { return FindElementByLabel(name) != nullptr; }
  // Index of the first child with that name; -99.
  virtual int FindChildByLabel(const std::string& name) const;
  // The node that directly holds the named child, with the child's index.
  virtual CHierarchyPlatoon* FindParentOf(const std::string& name, int* index);

  // --- tree, task organisation, side ----------------------------------------
  // Adds to the list the units of the elements in play (and the platoon's
  // name first with `addName`); the list takes the platoon's side.
  virtual int AddToTaskOrg(CTaskOrgArray* list, bool addName, bool includeDetached, bool includeMounted);
  // The first element holding the old item takes the new one; 1 when one did.
  virtual int ReplaceTreeItem(qor::TreeItem oldItem, qor::TreeItem newItem);
  // Inserts the platoon's item under `parent`, then its elements' items;
  // nothing for an invisible platoon. The number of children.
  virtual int AddTreeItems(qor::UnitsComponent* units, qor::HierarchyTree* tree,
                           const std::vector<std::string>& symbolNames, qor::TreeItem parent);
  // Appends the symbol names of the node and its elements not yet listed.
  virtual void ListSymbolNames(std::vector<std::string>* names) const;
  // The tree image of this platoon or company; false when its symbol is not
  // among the names.
  bool ComputeTreeImage(const std::vector<std::string>& symbolNames, int* image) const;
  std::string GetSymbolName() const;
  // Decreases the unit index of every element of the unit's list at or
  // above the removed one (only for the platoon's own side).
  virtual void RenumberAfterUnitRemoved(int removedIndex, int unitArrayIndex, int side);
  // The node's side, and its path's node orders take it.
  virtual void SetSide(int side);

  // --- locks ----------------------------------------------------------------
  int GetLockBits() const;
  // With 0 whether any lock word is present, else whether a kind of the mask is.
  bool IsLocked(int kindMask) const;
  // Every word of the kinds in the mask leaves the lock text; with `on` each
  // is then appended once at the end.
  void SetLock(int kindMask, bool on);
  // Locked against input, to fire missions only or invisible: the player
  // may give it no order.
  bool IsInputLocked() const {
    return IsLocked(qor::lock::kNoInput | qor::lock::kFireMissionsOnly | qor::lock::kInvisible);
  }

  // --- standing orders (platoon_locks.cpp) -------------------------------------
  // Sets, clears or toggles a standing order (or, for bits 0x80000 to
  // 0x400000, a lock kind). *state gives the wanted state with `keepGiven`
  // and receives the state taken. 0 when refused.
  virtual int TestToggleOrder(int bit, int* state, bool keepGiven, bool lockTest);
  // For a lock bit whether the lock is on, else whether the order of the
  // bit is in the list; *inputAllowed 0 while locked against input. With
  // `lockTest` a locked node answers 1 at once.
  int IsOrderAllowed(int bit, bool lockTest, int* inputAllowed) const;
  // 1 when the list holds a formation order of that name.
  virtual int HasFormationNamed(const std::string& name, int* inputAllowed) const;
  // 1 when the list holds an AI order of that name.
  virtual int HasAIOrderNamed(const std::string& name, int* inputAllowed) const;
  // 1 unless dismount, fixed wing or rotary wing is among the BOS flags.
  int IsGroundVehicleForce() const;
  // Deletes every AI order of the running list.
  virtual void ClearAIOrders();
  // Starts the list's AI order on the node; its start's result, 0 without
  // one or without units component, database or map.
  virtual int StartAIOrder(const qor::OrderServices& services);

  // --- leaders and position (platoon_leader.cpp, platoon_position.cpp) --------
  // The leader element (see the source): a query, no flag changes.
  virtual CHierarchyElement* GetLeaderElement() const;
  // Clears the has-leader flag and every element's leader and fire-direction
  // flags, rewriting their tree items; the number of children.
  virtual int ClearLeaders(qor::UnitsComponent* units, CHierarchyArray* array);
  // Elects the leader element afresh (lowest rank of the capable elements
  // whose units are in play).
  virtual void ElectLeaders(CHierarchyArray* array, qor::UnitsComponent* units);
  // The formation order: the first platoon formation, else company formation.
  CUOrdPlatoonFormation* GetFormationOrder() const;
  // The formation order's offset pair; 0 and 0 (and false) without one.
  bool GetFormationOffset(float* x, float* y) const;
  // The leader's position (see the source); 1 when a valid one was found.
  bool GetPosition(qor::UnitsComponent* units, float* x, float* y, bool strict) const;
  // The first element in play (the leader, or any with `anyElement`) with
  // an available unit: its position plus the formation offset; -99.0 when
  // none. 0 without units component, else 1.
  virtual int GetLeaderPosition(float* x, float* y, qor::UnitsComponent* units, bool anyElement) const;
  // Where the path starts: the leader unit's position (with the offset when
  // the formation places the leader); -99.0 when none.
  virtual void GetLeaderPathPoint(qor::UnitsComponent* units, float* x, float* y, bool fallback) const;
  // Mean position of the units in play (sort-ranked vehicles first); 1
  // when any counted.
  virtual int GetCentroid(float* x, float* y, int* count, CQorDatabase* db, qor::UnitsComponent* units) const;
  // Radians: the path's first leg, else the leader unit's path or heading.
  virtual float GetHeading(qor::UnitsComponent* units) const;
  // A new list of the node's side holding the node and its units when its
  // leader stands within the rectangle (corners in either order, edges in).
  std::unique_ptr<CTaskOrgArray> CollectInRect(float x1, float y1, float x2, float y2, bool include,
                                               qor::UnitsComponent* units);
  // Menu check of "&None" (-1), "&SBF/Defense" (-99) and "&Position Area" (-88).
  int IsAreaFormationSelected(int key, int* inputAllowed) const;

  // --- the step of the real-time pass and paths (platoon_step.cpp) -------------
  // Ends the setup lock, drops the orders of a node without units, holds at
  // a Stop node, then runs the order list's pass; its result.
  virtual int OrdersTick(const qor::OrderServices& services);
  // A unit's event bits: the orders hear them and a conditional start that
  // fires moves the node on. 1 when one fired.
  virtual int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                          const qor::OrderServices& services);
  // After every side moved: the path follows the lead unit. 0 without units.
  virtual int PostTick(const qor::OrderServices& services);
  // Halts the units at the first node's Stop (see the source); 0 without
  // units component or database.
  int HoldAtStopNode(const qor::OrderServices& services, bool ownOnly);
  // Every usable unit halted at a Stop of its own path resumes.
  virtual void ResumeUnits(const qor::OrderServices& services);
  // The first usable unit: the leader's, else the first in child order.
  CUnit* GetFirstUsableUnit(qor::UnitsComponent* units) const;
  // A reached node's orders: its standing-order switches (used up), then
  // its first formation that applies.
  void RunNodeOrders(CNode* node, const qor::OrderServices& services);
  // The path: a copy of the nodes, issued to the units. 0 for no nodes.
  virtual int SetPath(const CNodeArray& nodes, const qor::OrderServices& services);
  // Hands the path to the units (or re-applies the formation); 1, 0
  // without units component, database or map.
  int IssuePath(const qor::OrderServices& services, bool keepFormation);
  // Each usable unit takes a copy of `source`'s path, unless this node
  // holds a formation; then the Stop order follows the first node.
  void GiveUnitsPath(const CHierarchyPlatoon& source, const qor::OrderServices& services, bool mark);
  // The path rebuilt from the nodes at the leader's path point (with
  // `withStart` the first node moved there, else the whole path shifted),
  // then issued. 0 without a valid point.
  virtual int CopyPathToPosition(const CNodeArray& nodes, const qor::OrderServices& services, bool withStart);
  // The path rebuilt from the nodes at (x, y) as CopyPathToPosition does,
  // not issued. 0 without a view.
  int SetPathFrom(float x, float y, const CNodeArray& nodes, CQorGameMap* map, bool withStart);
  // The path's first node moves to the leader's path point (an empty path
  // becomes one held node there); nothing without a valid point.
  void SetPathStart(qor::UnitsComponent* units);
  // A one-node held path at the leader's path point (at (0, 0) without one),
  // set through SetPath with `issue` when units, database and map are
  // given, else taken as it is.
  void ResetPath(const qor::OrderServices& services, bool issue);
  // Formation orders and conditional starts go; march speed and do not
  // emplace end for the units. `pathCopy` (in-out) keeps the path when given.
  virtual void ResetOrders(const qor::OrderServices& services, std::unique_ptr<CNodeArray>* pathCopy);
  // New empty order lists, a one-node path at (0, 0), no element mounted.
  virtual void ResetOrdersAndPath();
  // A conditional start of the key (none for a negative key or when the
  // earliest one already has it).
  void AddConditionalStart(int key, qor::UnitsComponent* units);
  void RemoveConditionalStarts(int key);
  // Moves the path to the leader (kept on the map), then re-issues it when
  // its first leg turned or the formation is an area, else starts the AI
  // order. 0 without map, units component or database, for an empty path or
  // a setup lock; 1 at once with `skipped`.
  virtual int StartOrders(const qor::OrderServices& services, bool skipped);
  // The formation order applied again by its name; 0 without one, and for an
  // area formation after the deployment phase.
  int ReapplyFormation(const qor::OrderServices& services);
  // The formation of a menu index: -99 and -88 the areas, any other
  // negative index none, else the templates of the node's size listed for
  // its C2 mask. 0 without templates or for an index past the list.
  virtual int ApplyFormationByIndex(int index, const qor::OrderServices& services, CHierarchyArray* array,
                                    bool keep);
  // The template of that name applied through the units component when it
  // suits the node's size and C2 mask; its result, 0 without units
  // component or database, for "" or a template that does not suit.
  int ApplyFormationByName(const std::string& name, const qor::OrderServices& services);
  // The formation order's own placement: the units component places the
  // node on the template of that name when its kind is the node's unit size.
  // 1 when applied; 0 without units component, database or such a template.
  int ApplyFormationTemplate(const std::string& name, const qor::OrderServices& services);
  // The formation of that name (see the source); 1 with an order list.
  int ApplyFormationOrder(const std::string& name, const qor::OrderServices& services, CHierarchyArray* array,
                          bool keep, float x, float y, float heading);

  // --- formation measuring and preparing (platoon_formation.cpp) -----------------
  // The extent (signed depth) of the named template laid out for this node:
  // a template of the node's size whose doctrine suits the node's. False
  // and zeros when there is none, or without units component or database.
  bool MeasureFormation(const std::string& name, float* radius, float* halfWidth, float* depth,
                        qor::UnitsComponent* units, CQorDatabase* db);
  // The node's formation order becomes that of the named template, laid out
  // without moving a unit and keeping the present order's leader offset;
  // `lists` receives the node's sorted lists. False when there is no such
  // template or no place results.
  bool PrepareFormation(const std::string& name, qor::FormationLists* lists,
                        const qor::OrderServices& services, int value);
  // The extent (unsigned depth) of the node's formation order; that order,
  // or null with zeros.
  CUOrdPlatoonFormation* GetFormationExtent(float* radius, float* halfWidth, float* depth) const;

  // --- symbol, markers and hit tests (platoon_drawing.cpp) ----------------------
  // Whether the level flag of the node's unit size is set (the platoon flag
  // for a platoon, the company flag for a company or array).
  bool IsLevelShown(bool platoonFlag, bool companyFlag) const;
  // The NATO symbol from the list and the force-symbol frame from the
  // application's pieces; 0 without the symbol.
  int LoadSymbolSprites(const CPieceArray* pieces, int side, float scale);
  // The graphic piece and its label; 0 without the graphic piece.
  int LoadGraphicSprites(const CPieceArray* pieces, float scale);
  virtual void LoadGraphics(const CPieceArray* pieces, float scale, bool nato);
  // The symbol of the formation order's template or area, from the
  // application's pieces; kept (only scaled) while the piece is the same.
  // 1 when a new one was made.
  int LoadFormationSprite(float scale, qor::UnitsComponent* units);
  // The marker of a standing order that is on; kept while the bit is the same.
  void LoadStateMarker(float scale, int bit);
  // The markers of the three locks that show (the builder also shows the
  // invisible lock), made once each.
  void LoadLockMarkers();
  // Every sprite at the platoon's position; 0 without one.
  int UpdateSpritePlacement(bool graphicMode, float scale, CQorGameMap* map, qor::UnitsComponent* units);
  // The symbol with its frame and, in NATO mode, its state and lock markers
  // and hull arrow (draw flag 1), when it meets the view.
  virtual void DrawSymbol(bool graphicMode, bool platoonFlag, bool companyFlag, float scale, int stateBit,
                          int drawFlags, CQorGameMap* map, const CPieceArray* pieces,
                          qor::UnitsComponent* units);
  // The task-organisation marker at the leader unit.
  virtual void DrawMarkers(CQorGameMap* map, qor::UnitsComponent* units, bool platoonFlag, bool companyFlag);
  void DrawLockMarkers(CSurface* target);
  // The path, drawn as a ground vehicle's unless the force flies or walks,
  // while the node has a position.
  virtual void DrawPath(CQorGameMap* map, qor::UnitsComponent* units);
  // The leader unit's heading as a line and arrow from its position.
  void DrawHullArrow(CQorGameMap* map, qor::UnitsComponent* units);
  // "Function Unit Yellow" on the symbol when the units component's function
  // test holds for the node's units with the function flags' test bits and
  // the target unit (index, array index, side); with 0x8 the units' guns
  // then ring the reach of the fire order's rounds.
  virtual void DrawFunctionMarker(int functionFlags, int targetUnit, int targetArray, int targetSide,
                                  bool platoonFlag, bool companyFlag, CQorGameMap* map,
                                  const CPieceArray* pieces, qor::UnitsComponent* units);
  // "Function Circle Blue" on the symbol; with flags 0x10 the units' guns
  // ring the reach of the fire order's rounds.
  virtual void DrawFunctionCircle(bool platoonFlag, bool companyFlag, CQorGameMap* map,
                                  const CPieceArray* pieces, qor::UnitsComponent* units, int flags);
  // The node when its symbol is hit at the screen point (see the source).
  virtual CHierarchyPlatoon* HitTest(int x, int y, bool platoonFlag, bool companyFlag, int side,
                                     qor::UnitsComponent* units, bool inputFilter, bool setupFilter);
  // Appends the node to the list when its symbol is hit, locks aside.
  virtual void CollectHits(int x, int y, bool platoonFlag, bool companyFlag,
                           std::vector<CHierarchyPlatoon*>* hits, qor::UnitsComponent* units);

  // --- menus (platoon_menus.cpp) -------------------------------------------------
  // Fill the formation, mission and TACSOP submenus of the loaded hierarchy
  // (node) menu's first popup; 0 when a submenu is missing or without units.
  virtual int BuildHierarchyMenu(qor::PopupMenu* menu, qor::UnitsComponent* units);
  virtual int BuildNodeMenu(qor::PopupMenu* menu, qor::UnitsComponent* units);
  // The builder's tree (279, 280) and map (281, 282) menus: the same lists
  // with the tree's or the map's ids, into the first popup's "&Formation",
  // "Mission" and "TACSOP" submenus wherever that menu places them.
  int FillTreeMenuLists(qor::PopupMenu* menu, qor::UnitsComponent* units);
  int FillMapMenuLists(qor::PopupMenu* menu, qor::UnitsComponent* units);

  // --- what the node is ------------------------------------------------------
  virtual int GetUnitSize() const { return qor::echelon::kPlatoon; }
  virtual int IsReservedEntry() const { return 0; }
  virtual int GetNodeMenuId() const { return 281; }
  virtual int GetHierarchyMenuId() const { return 279; }

  // --- counts, tests and aggregates of the platoon's units -------------------
  // The element's unit, looked up with the platoon's side.
  CUnit* GetUnitOf(const CHierarchyElement& element, qor::UnitsComponent* units) const;
  // An element that counts for the platoon: neither destroyed, detached nor mounted.
  static bool IsUsable(const CHierarchyElement& element) {
    return !element.m_destroyed && !element.m_detached && !element.m_mounted;
  }
  virtual int CountUnitsWithCapability(int categoryMask, qor::UnitsComponent* units, CQorDatabase* db,
                                       bool includeDestroyed) const;
  // The usable units whose breacher or engineer works on obstacles of one
  // of the kinds; 0 without units or database.
  virtual int CountUnitsMatching(qor::UnitsComponent* units, CQorDatabase* db, int obstacleKinds) const;
  // The number of units that met the test; adds the number examined to *examined.
  virtual int CountUnitsMeeting(int test, bool stopAtFirstMet, bool stopAtFirstFailure,
                                const qor::UnitTestContext& context, int* examined) const;
  virtual int TestCondition(int test, const qor::UnitTestContext& context, int countThreshold,
                            int percentage) const;
  virtual int HasFireDirectionFor(int unitIndex, int unitArrayIndex, qor::UnitsComponent* units,
                                  CQorDatabase* db) const;
  int HasFreeElement() const;
  int HasFormationPath() const;
  // The mean protection value of the usable units, rounded, with the
  // rounded mean of their non-zero vehicle sort ranks; 0 and 0 without
  // units or database.
  int GetMeanProtection(qor::UnitsComponent* units, CQorDatabase* db, int* meanSortRank) const;
  virtual int GetMoverClasses(qor::UnitsComponent* units, CQorDatabase* db) const;
  virtual int GetBosFlags(qor::UnitsComponent* units, CQorDatabase* db) const;
  virtual float GetFrontage(qor::UnitsComponent* units, CQorDatabase* db) const;
  virtual float GetCombatStrength(qor::UnitsComponent* units, CQorDatabase* db) const;
  float GetSpeedScaled(qor::UnitsComponent* units, CQorDatabase* db) const;
  virtual float SumWeaponValue(int bosMask, int minPenetration, qor::UnitsComponent* units, CQorDatabase* db,
                               int* count) const;
  // A new contact list (the caller owns it) of what the usable units see.
  virtual std::unique_ptr<CUnitRefArray> CollectUnitRefs(qor::UnitsComponent* units, CQorDatabase* db,
                                                         int bosMask, int left, int top, int right,
                                                         int bottom) const;
  int CountUnitRefs(qor::UnitsComponent* units, CQorDatabase* db, int bosMask, int left, int top, int right,
                    int bottom) const;
  // Appends copies of the elements whose units can ride; their number.
  virtual int CollectPassengers(qor::HierarchyChildren* list, qor::UnitsComponent* units, bool enable,
                                int flags) const;
  virtual void RemoveElementsWithoutBos(int mask, qor::UnitsComponent* units, CQorDatabase* db);
  virtual int RemoveFromTaskOrg(CTaskOrgArray* list) const;
  virtual void AddCallbackUnits(qor::ObArray<CConditionCallBackUnit>* list, int flag,
                                qor::UnitsComponent* units, CQorDatabase* db) const;
  // Reports each element's unit to the receiver's unit events with the
  // code and the node's side; 1.
  int NotifyElements(int code, CHierarchyPlatoon* receiver, const qor::OrderServices& services) const;
  virtual int ListElementDescriptions(qor::UnitsComponent* units, CQorDatabase* db,
                                      std::vector<std::string>* lines) const;
  // "name\t\t(Platoon)" or "name\t\t(Company)" as the side's echelon
  // setting names the node; empty without units component or database.
  std::string DescribeForList(qor::UnitsComponent* units, CQorDatabase* db) const;
  // Appends the name with its count of children and the names of the
  // children whose units the list holds; see the hand-over of units.
  virtual int ListWithCounts(std::vector<std::string>* names, std::vector<int>* counts, int position,
                             int* positionInOut, int* removedInOut, CTaskOrgArray* list) const;

  // --- sums, hand-overs and texts of the platoon's units (platoon_aggregates.cpp)
  // 1 when every unit in play (its element neither destroyed nor detached,
  // the unit neither destroyed nor invisible) meets the unit condition of
  // that code; 0 without units component or database.
  virtual int AllUnitsSatisfy(qor::UnitsComponent* units, CQorDatabase* db, int code) const;
  // The suppression width (map units, rounded per unit) of the usable units;
  // with x and y both positive only of those suppressing at that x.
  virtual float SumUnitValue(qor::UnitsComponent* units, CQorDatabase* db, float x, float y) const;
  // Rounded means over the usable units of their mean weapon range
  // (penetration 5 or more), threat and protection values; the suppression
  // width of all of them and the OR of their BOS flags. Means stay -99 and
  // the flags 0 when no unit counts.
  virtual void GetForceStatistics(qor::UnitsComponent* units, CQorDatabase* db, int* meanRange,
                                  int* meanThreat, int* meanProtection, int* suppression,
                                  int* bosFlags) const;
  // Over the usable indirect-fire units: the rounded mean of their ranges
  // and the sum of their second values; -99 both when none counts.
  void GetMeanUnitValue(qor::UnitsComponent* units, CQorDatabase* db, int* mean, float* sum) const;
  // Appends copies of the usable carrier elements and ORs the kinds of cargo
  // they take (0x4 teams, 0x10000 vehicles) into *cargoKinds; their number.
  virtual int CollectCarriers(qor::HierarchyChildren* list, qor::UnitsComponent* units, CQorDatabase* db,
                              int* cargoKinds) const;
  // The units component's carrier places of the units in play (flags 1
  // free places, 2 free dismount teams); 0 without the component.
  virtual int ApplyUnitsQuery(int flags, qor::UnitsComponent* units, CQorDatabase* db);
  // The mover classes of the units in play (mounted ones too unless
  // `withoutMounted`), from the units component; 0 without it.
  int PassTaskOrgToUnits(qor::UnitsComponent* units, CQorDatabase* db, bool withoutMounted);
  // Where to head for in the area of the two corners: the centre of the
  // side's contacts there (vehicles filtered by `mask`) once play runs, else
  // or without one the area's middle.
  void GetRoutePoint(float x1, float y1, float x2, float y2, int mask, qor::UnitsComponent* units,
                     CQorDatabase* db, float* x, float* y);
  // Reports the event for every element's unit to `receiver`'s unit events; 1.
  virtual int NotifyElements(int eventBits, CHierarchyPlatoon* receiver, const qor::OrderServices& services);
  // The status texts of the running orders.
  void GetOrderStatusTexts(std::vector<std::string>* out, int value1, int value2, bool renameEchelons) const;

  // --- AI orders ------------------------------------------------------------
  // Keeps the order in the AI order store and runs a copy of it in place of
  // the running AI order (or has the running one of the same name take its
  // data and start again). 1 when the node runs it afterwards.
  virtual int AssignAIOrder(CUOrdAIOrder* order, const qor::OrderServices& services);
  // Keeps a copy of the order in the AI order store (by name); 1.
  int StoreAIOrder(const CUOrdAIOrder* order);
  // The AI order of that name (from the store, else the units component's
  // SOP list) given to the node's units at its position; "" clears the AI
  // orders. Without `direct`, a node without a leader whose unit exists
  // gives nothing (1). 0 for no order, an order not for the node's echelon,
  // or without units component.
  int IssueAIOrder(const std::string& name, const qor::OrderServices& services, bool direct);
  // The same for the name at the mission menu's index (negative: ""); 0 for
  // an index past the names or without the SOP list.
  int IssueAIOrderByIndex(int index, const qor::OrderServices& services);
  // A tactical SOP found and checked as an AI order, applied to the node's
  // units by the units component; 1 when applied.
  int ApplyTacSop(const std::string& name, const qor::OrderServices& services);
  int ApplyTacSopByIndex(int index, const qor::OrderServices& services);
  // Ticks the first suppress order once; every suppress order goes when it
  // has ended.
  virtual void TickSuppressOrder(const qor::OrderServices& services);
  // The suppress radius of the units suppressing at x (and of the suppress
  // order at (x, y)) becomes `value`; nothing unless all three are >= 0.
  virtual void SetSuppressPoint(qor::UnitsComponent* units, float x, float y, float value);

  // --- detached elements (hierarchy_platoon_orders.cpp) ------------------------
  // 1 when a child is detached and alive, unless the node is input-locked.
  virtual int CanRecallDetached() const;
  // Every detached child rejoins (items at `level`) and takes the node's
  // orders; leaders elected again and the formation re-applied. 1 when one
  // rejoined.
  virtual int RecallAllDetached(CHierarchyArray* array, const qor::OrderServices& services, int level);
  // The first detached child of that name rejoins; the path or formation is
  // issued again and the holes reassigned. 1 when it rejoined.
  virtual int RecallDetachedByName(const std::string& name, CHierarchyArray* array,
                                   const qor::OrderServices& services, int level);
  // Every child rejoins and takes the orders, leaders are elected and the
  // path starts at the leader. 1 when one rejoined.
  virtual int RefreshElements(const qor::OrderServices& services, CHierarchyArray* array);
  // With level 1, each child whose unit is alive, visible, on foot and able
  // to dismount is detached (`detach`) or rejoined. 0 without units
  // component, database or the side's hierarchy, else 1.
  virtual int RefreshCarriedUnits(const qor::OrderServices& services, int level, bool detach);
  // The element's unit takes the node's path (outside a formation), its
  // march speed and its standing orders.
  void JoinUnitToOrders(const CHierarchyElement& element, const qor::OrderServices& services);
  // An attached element moved in from another node leaves its old path and
  // orders for this node's, as a recalled one does. 1 when it joined.
  int TakeMovedElement(const CHierarchyElement& element, CHierarchyArray* array,
                       const qor::OrderServices& services);

  // --- the builder (hierarchy_builder*.cpp) -------------------------------------
  // Appends the element under one element per unit: -99 when the node (or
  // a node below it) already has one for the unit (with `report`, "This
  // unit already has an associated element"), or when the user gives up
  // renaming a used name; else its index.
  int AddChild(std::unique_ptr<CHierarchyElement> element, bool report);
  // The rename loop through the New Name dialog until no element below this
  // node (nor, under a company or the side, a platoon) bears the element's
  // name; false, the name as it was, when the user gives up.
  bool EnsureUniqueElementName(CHierarchyElement& element);
  // Whether a node below this one other than `ignore` bears the name: the
  // elements, and with `withPlatoons` also platoons below a company; the
  // side answers for all its nodes.
  virtual bool IsNameUsedBelow(const std::string& name, const CObject* ignore, bool withPlatoons) const;
  // Whether an element of the unit is held here or below.
  virtual bool HasElementOfUnit(int unitIndex, int unitArrayIndex) const;
  // The platoon's name through the loop against the target side, then every
  // element, each refused element deleted; false when its own name was
  // given up.
  virtual bool PrepareForMerge(CHierarchyArray* target);
  // The platoon or company dialog 288 on a copy of the fields, written back
  // on OK, then the label graphics reloaded. Defined with the builder's
  // dialogs.
  bool Edit(CHierarchyArray* side, const CPieceArray* pieces);
  // The node's name, its elements' names, then each platoon's and company's list.
  virtual void ListNames(std::vector<std::string>* names) const;
  // Clamps every element's unit-array index to the side's `count` unit
  // arrays (with a list, negative ones to 0), here and below. The arrays are
  // reached through the units component, so no list is kept.
  virtual void SetUnitArrayList(bool withList, int count);
  // Some element here (or in a platoon) is detached and not destroyed.
  virtual bool HasDetachedElement() const;
  // Drops every loaded sprite (symbol, label, state and formation markers,
  // the lock markers) of this node and of each platoon and company below,
  // so that the next drawing builds them again, e.g. for another database.
  // True.
  bool ReleaseGraphics();
  // The formation order is an area (support by fire or position area).
  bool HasAreaFormation() const;
  bool IsLockedForEditing() const { return m_locked != 0 || GetLockBits() != 0; }
  // 0 asks any lock; else whether the mask shares a bit with the lock bits.
  bool IsLockedFor(int mask) const { return mask == 0 ? IsLockedForEditing() : (mask & GetLockBits()) != 0; }
  // A command's lock bit: 0x80000 .. 0x400000 give 1, 2, 4 and 8.
  static int LockBitOfCommand(int commandFlags) { return (commandFlags >> 19) & 0xF; }

  // --- stored fields ----------------------------------------------------------
  std::string m_natoPiece;
  std::string m_graphicPiece;
  std::string m_destroyedNatoPiece;
  std::string m_lockText;
  std::string m_name;
  std::unique_ptr<CUnitOrderArray> m_orders;    // never null
  std::unique_ptr<CUnitOrderArray> m_aiOrders;  // never null
  std::unique_ptr<CNodeArray> m_path;           // never null
  int m_maxUnits = 0;                           // -99 no limit
  int m_spacing = 0;                            // m/10
  int m_c2Mask = 0;
  int m_bosFlags = 0;
  int m_commandRadius = 0;  // m/10
  int m_locked = 0;
  std::string m_graphicLabelPiece;
  int m_hasLeader = 0;
  qor::TreeItem m_treeItem = qor::kNoTreeItem;  // not stored

  // Run-time sprites (never stored); a null sprite is one not present.
  std::unique_ptr<CSprite> m_mainSprite;    // NATO symbol or graphic piece; its scale is every marker's
  std::unique_ptr<CSprite> m_secondSprite;  // force-symbol frame or graphic label
  std::unique_ptr<CSprite> m_stateMarker;
  std::unique_ptr<CSprite> m_formationSprite;
  std::unique_ptr<CSprite> m_fmLockMarker;
  std::unique_ptr<CSprite> m_inputLockMarker;
  std::unique_ptr<CSprite> m_setupLockMarker;
  std::unique_ptr<CSprite> m_invisibleLockMarker;  // the builder's only
  std::string m_formationSpriteName;
  int m_symbolsLoaded = 0;
  int m_graphicsLoaded = 0;
  int m_stateMarkerBit = 0;

 protected:
  // DrawSymbol's sprites: loaded when missing, placed, and drawn when they
  // meet the view.
  void DrawSymbolSprites(bool graphicMode, float scale, int stateBit, int drawFlags, CQorGameMap* map,
                         const CPieceArray* pieces, qor::UnitsComponent* units);
  // A marker piece of the application's at the main sprite's scale on the
  // node's position; false without a position or the piece.
  bool DrawMarkerOnSymbol(const char* piece, CQorGameMap* map, qor::UnitsComponent* units);
  // Every element's gun draws the reach of the fire order's rounds.
  void DrawElementFireRanges(CQorGameMap* map, qor::UnitsComponent* units);
  // The hit test of the symbol with the leader's unit looked up on `side`.
  bool IsSymbolHit(int x, int y, int side, qor::UnitsComponent* units) const;

  // Fills the menu's first popup with the submenus at `firstPosition`
  // (formation), +1 (mission) and +2 (TACSOP) and the given command numbers.
  int FillOrderMenus(qor::PopupMenu* menu, qor::UnitsComponent* units, int firstPosition, int sbfId,
                     int positionAreaId, int formationId, int missionId, int tacSopId);
  // The best candidate by rank among the elements passing `capable`; the
  // winner is flagged and its item rewritten at `level`.
  template <class F>
  void ElectAmongElements(CHierarchyArray* array, qor::UnitsComponent* units, int level, F&& capable);
  // The elements among the children, in child order, with their indices.
  template <class F>
  void ForEachElement(F&& f) const {
    for (int i = 0; i < GetChildCount(); ++i) {
      if (CHierarchyElement* e = GetChild(i)) f(*e, i);
    }
  }
  // The path becomes a copy of the nodes at (x, y): with `withStart` a first
  // node there carrying the first node's orders, else the nodes shifted so
  // the first lands there. False (the path kept) when no copy was made.
  bool RebuildPathAt(const CNodeArray& nodes, float x, float y, CQorGameMap* map, bool withStart);
  // The copied fields of the copy constructor, children aside.
  void CopyFieldsOf(const CHierarchyPlatoon& src, bool structureOnly);
  // Appends copies of the source's elements (its GetChild).
  void CopyElementsOf(const CHierarchyPlatoon& src, bool structureOnly);
  void SerializeChildren(CArchive& ar);
  // Own elements renumbered, when the side is the node's.
  void RenumberOwnElements(int removedIndex, int unitArrayIndex, int side);
  // A copy of the order in place of the running AI order, started; a failed
  // start leaves none. 1 when it runs.
  int RunAIOrderCopy(const CUOrdAIOrder* order, const qor::OrderServices& services);
  // A detached element rejoined (item at `level`) and joined to the orders.
  bool RecallElement(CHierarchyElement& element, CHierarchyArray* array, const qor::OrderServices& services,
                     int level);
  // After a recall by name: the path issued or the formation applied again
  // (not past a Stop once play began), and the holes reassigned.
  void ReissueAfterRecall(CHierarchyArray* array, const qor::OrderServices& services);

  qor::HierarchyChildren m_children;

 private:
  // A node's entries are its children: the task organisation's own entry
  // list stays empty and is out of reach, so no caller counts or fills it
  // by mistake.
  using qor::ObArray<CTaskOrg>::GetSize;
  using qor::ObArray<CTaskOrg>::IsEmpty;
  using qor::ObArray<CTaskOrg>::GetAt;
  using qor::ObArray<CTaskOrg>::operator[];
  using qor::ObArray<CTaskOrg>::Add;
  using qor::ObArray<CTaskOrg>::InsertAt;
  using qor::ObArray<CTaskOrg>::Detach;
  using qor::ObArray<CTaskOrg>::RemoveAt;
  using qor::ObArray<CTaskOrg>::RemoveAll;
  using qor::ObArray<CTaskOrg>::Elements;
  using qor::ObArray<CTaskOrg>::begin;
  using qor::ObArray<CTaskOrg>::end;
};

// The child when it is exactly of class T (an object of a derived class is
// not its base's kind); null otherwise.
template <class T>
T* ExactChild(CObject* child) {
  return child && child->GetRuntimeClass() == &T::kClass ? static_cast<T*>(child) : nullptr;
}
