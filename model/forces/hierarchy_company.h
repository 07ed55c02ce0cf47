#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_platoon.h"

// The company level of a side's force tree: platoons and single elements
// under one name, lock text, path and order lists of its own. It stores the
// platoon record; what makes it a company is its class, its unit size and
// its versions of the shared operations, which take in its platoons.
class CHierarchyCompany : public CHierarchyPlatoon {
  QOR_DECLARE_SERIAL(CHierarchyCompany)

 public:
  CHierarchyCompany() = default;
  // The platoon copy's fields; then each child of the source that is an
  // element (its GetChild) or a platoon (its GetPlatoon) is copied with the
  // same flag, other children are skipped.
  CHierarchyCompany(const CHierarchyPlatoon& src, bool structureOnly);
  CHierarchyCompany(const CHierarchyCompany&) = delete;
  CHierarchyCompany& operator=(const CHierarchyCompany&) = delete;
  ~CHierarchyCompany() override;

  // --- children by kind (decided by the exact class) ---------------------------
  CHierarchyElement* GetChild(int index) const override;
  virtual CHierarchyPlatoon* GetPlatoon(int index) const;
  // Gives the node the company's side and appends it; its index.
  virtual int AdoptChild(std::unique_ptr<CHierarchyPlatoon> node);

  // --- look-ups ------------------------------------------------------------------
  // Index within its platoon of the element naming the unit, with the
  // platoon's index; else the index among the company's own elements with
  // *platoonIndex -99; -99 when none.
  virtual int FindUnitInPlatoons(int unitIndex, int unitArrayIndex, int* platoonIndex) const;
  // The element of that name among the children or in a platoon (which
  // *platoon then names); null, also when a platoon bears the name itself.
  virtual CHierarchyElement* FindNamedInPlatoons(const std::string& name, CHierarchyPlatoon** platoon) const;
  // The first platoon child with that name; null.
  virtual CHierarchyPlatoon* FindChildPlatoon(const std::string& name) const;
  // The same platoon taken out; the caller owns it.
  virtual std::unique_ptr<CHierarchyPlatoon> RemoveChildPlatoon(const std::string& name);
  virtual CHierarchyPlatoon* FindPlatoonNamed(const std::string& name) const {
    return FindChildPlatoon(name);
  }

  CHierarchyElement* FindElementByLabel(const std::string& name) const override;
  std::unique_ptr<CHierarchyElement> RemoveElementByLabel(const std::string& name) override;
  int HasChildNamed(const std::string& name) const override;
  int FindChildByLabel(const std::string& name) const override;
  CHierarchyPlatoon* FindParentOf(const std::string& name, int* index) override;

  // --- tree, task organisation, side ------------------------------------------------
  int AddToTaskOrg(CTaskOrgArray* list, bool addName, bool includeDetached, bool includeMounted) override;
  int ReplaceTreeItem(qor::TreeItem oldItem, qor::TreeItem newItem) override;
  int AddTreeItems(qor::UnitsComponent* units, qor::HierarchyTree* tree,
                   const std::vector<std::string>& symbolNames, qor::TreeItem parent) override;
  void ListSymbolNames(std::vector<std::string>* names) const override;
  void RenumberAfterUnitRemoved(int removedIndex, int unitArrayIndex, int side) override;
  void SetSide(int side) override;

  // --- leaders, position, standing and AI orders ---------------------------------
  // Own flags and elements (rewritten at level 4), then each platoon's.
  int ClearLeaders(qor::UnitsComponent* units, CHierarchyArray* array) override;
  // Each platoon elects by its rule; the company's own elements by the
  // company-command flag.
  void ElectLeaders(CHierarchyArray* array, qor::UnitsComponent* units) override;
  int HasFireDirectionFor(int unitIndex, int unitArrayIndex, qor::UnitsComponent* units,
                          CQorDatabase* db) const override;
  // Own and platoons' centroids weighted by their unit counts.
  int GetCentroid(float* x, float* y, int* count, CQorDatabase* db,
                  qor::UnitsComponent* units) const override;
  int TestToggleOrder(int bit, int* state, bool keepGiven, bool lockTest) override {
    return TestToggleOrder(bit, state, keepGiven, lockTest, false);
  }
  // Own first (0 when refused); then, unless `companyOnly`, each platoon
  // with the state taken; 0 at the first refusal.
  int TestToggleOrder(int bit, int* state, bool keepGiven, bool lockTest, bool companyOnly);
  void ClearAIOrders() override;
  // Own AI order started (when units component, database and map are
  // given), then each platoon's; 1.
  int StartAIOrder(const qor::OrderServices& services) override;

  // --- drawing and hit tests: platoons, then (or, for hits, before) own ---------
  void DrawSymbol(bool graphicMode, bool platoonFlag, bool companyFlag, float scale, int stateBit,
                  int drawFlags, CQorGameMap* map, const CPieceArray* pieces,
                  qor::UnitsComponent* units) override;
  void DrawMarkers(CQorGameMap* map, qor::UnitsComponent* units, bool platoonFlag, bool companyFlag) override;
  CHierarchyPlatoon* HitTest(int x, int y, bool platoonFlag, bool companyFlag, int side,
                             qor::UnitsComponent* units, bool inputFilter, bool setupFilter) override;
  void CollectHits(int x, int y, bool platoonFlag, bool companyFlag, std::vector<CHierarchyPlatoon*>* hits,
                   qor::UnitsComponent* units) override;
  // Own (with the company flag), then platoons (with the platoon flag).
  void DrawFunctionMarker(int functionFlags, int targetUnit, int targetArray, int targetSide,
                          bool platoonFlag, bool companyFlag, CQorGameMap* map, const CPieceArray* pieces,
                          qor::UnitsComponent* units) override;
  void DrawFunctionCircle(bool platoonFlag, bool companyFlag, CQorGameMap* map, const CPieceArray* pieces,
                          qor::UnitsComponent* units, int flags) override;

  // --- the step: platoons first, then own (events: own first) --------------------
  int OrdersTick(const qor::OrderServices& services) override;
  int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                  const qor::OrderServices& services) override;
  int PostTick(const qor::OrderServices& services) override;
  void ResumeUnits(const qor::OrderServices& services) override;
  // Own first (0 when it fails), then each platoon's.
  int StartOrders(const qor::OrderServices& services, bool skipped) override;
  void ResetOrdersAndPath() override;

  // --- the builder (hierarchy_builder*.cpp) -------------------------------------
  // Appends the platoon after its name and its elements' names were made
  // unique below this node; it takes the node's side. -99 when the user
  // gives up a rename.
  int AddPlatoon(std::unique_ptr<CHierarchyPlatoon> platoon);
  // The rename loops of a platoon joining this node: its own name, then each
  // element's; names of the newcomer count as used too.
  bool EnsureUniquePlatoonNames(CHierarchyPlatoon& platoon);
  bool IsNameUsedBelow(const std::string& name, const CObject* ignore, bool withPlatoons) const override;
  bool HasElementOfUnit(int unitIndex, int unitArrayIndex) const override;
  // Its name, its own elements (refused ones deleted), then each platoon; a
  // refused platoon refuses the company.
  bool PrepareForMerge(CHierarchyArray* target) override;
  void ListNames(std::vector<std::string>* names) const override;
  void SetUnitArrayList(bool withList, int count) override;
  bool HasDetachedElement() const override;

  // --- the company's additions (company_orders.cpp) -------------------------------
  // Deletes every platoon after taking out its elements, then empties the
  // company: the platoons' elements, then the company's own, go to
  // `released`, which owns them (formations rebuild the units from them).
  void DeleteAllPlatoons(qor::HierarchyChildren* released);
  // Platoons with engineers first by falling engineer count, then the
  // others by falling mean protection (ties keep child order), then the
  // elements. *count: the platoons without engineers. Nothing without
  // units component or database.
  void SortPlatoons(qor::UnitsComponent* units, CQorDatabase* db, int* count);
  // The first platoon's leader position (else that of its first usable
  // element; -99.0 when neither): 1. Otherwise the number of children,
  // with -99.0, -99.0.
  int GetChildLeaderPosition(float* x, float* y, qor::UnitsComponent* units) const;

  // --- orders, paths and detached elements: own and the platoons' ----------------
  // The company's orders reset keeping its path, then each platoon's; the
  // kept path is issued again from the leader.
  void ResetOrders(const qor::OrderServices& services, std::unique_ptr<CNodeArray>* pathCopy) override;
  float GetHeading(qor::UnitsComponent* units) const override;
  // The company's path rebuilt at its leader; outside a formation each
  // platoon takes it from its own leader. The rebuild's result.
  int CopyPathToPosition(const CNodeArray& nodes, const qor::OrderServices& services,
                         bool withStart) override;
  // The company takes the nodes (and, outside a formation, each platoon from
  // its leader) and its units march. 0 without units component, database
  // or map.
  int SetPath(const CNodeArray& nodes, const qor::OrderServices& services) override;
  int CanRecallDetached() const override;
  int RecallAllDetached(CHierarchyArray* array, const qor::OrderServices& services, int level) override;
  int RecallDetachedByName(const std::string& name, CHierarchyArray* array,
                           const qor::OrderServices& services, int level) override;
  int RefreshElements(const qor::OrderServices& services, CHierarchyArray* array) override;
  int RefreshCarriedUnits(const qor::OrderServices& services, int level, bool detach) override;
  void TickSuppressOrder(const qor::OrderServices& services) override;
  void SetSuppressPoint(qor::UnitsComponent* units, float x, float y, float value) override;
  // A running AI order of the same name restarts with the new data;
  // otherwise the platoons' AI orders end and the company runs a copy.
  int AssignAIOrder(CUOrdAIOrder* order, const qor::OrderServices& services) override;

  // --- counts and aggregates: own and the platoons' (company_queries.cpp) --------
  int CountUnitsMeeting(int test, bool stopAtFirstMet, bool stopAtFirstFailure,
                        const qor::UnitTestContext& context, int* examined) const override;
  int CountUnitsWithCapability(int categoryMask, qor::UnitsComponent* units, CQorDatabase* db,
                               bool includeDestroyed) const override;
  int CountUnitsMatching(qor::UnitsComponent* units, CQorDatabase* db, int obstacleKinds) const override;
  int GetBosFlags(qor::UnitsComponent* units, CQorDatabase* db) const override;
  float GetCombatStrength(qor::UnitsComponent* units, CQorDatabase* db) const override;
  float SumWeaponValue(int bosMask, int minPenetration, qor::UnitsComponent* units, CQorDatabase* db,
                       int* count) const override;
  std::unique_ptr<CUnitRefArray> CollectUnitRefs(qor::UnitsComponent* units, CQorDatabase* db, int bosMask,
                                                 int left, int top, int right, int bottom) const override;
  int CollectPassengers(qor::HierarchyChildren* list, qor::UnitsComponent* units, bool enable,
                        int flags) const override;
  // Own elements, then each platoon's, emptied and deleted; the count left.
  int MoveElementsTo(qor::HierarchyChildren* list) override;
  void RemoveElementsWithoutBos(int mask, qor::UnitsComponent* units, CQorDatabase* db) override;
  int RemoveFromTaskOrg(CTaskOrgArray* list) const override;
  void AddCallbackUnits(qor::ObArray<CConditionCallBackUnit>* list, int flag, qor::UnitsComponent* units,
                        CQorDatabase* db) const override;
  int ListWithCounts(std::vector<std::string>* names, std::vector<int>* counts, int position,
                     int* positionInOut, int* removedInOut, CTaskOrgArray* list) const override;
  void LoadGraphics(const CPieceArray* pieces, float scale, bool nato) override;
  // Own units and every platoon's must meet the condition.
  int AllUnitsSatisfy(qor::UnitsComponent* units, CQorDatabase* db, int code) const override;
  float SumUnitValue(qor::UnitsComponent* units, CQorDatabase* db, float x, float y) const override;
  int CollectCarriers(qor::HierarchyChildren* list, qor::UnitsComponent* units, CQorDatabase* db,
                      int* cargoKinds) const override;
  // Own elements' lines, then each platoon's list text.
  int ListElementDescriptions(qor::UnitsComponent* units, CQorDatabase* db,
                              std::vector<std::string>* lines) const override;
  // A new list of the company's side: the company's own collection (with
  // `companyFlag`) and each platoon's (with `platoonFlag`) merged.
  std::unique_ptr<CTaskOrgArray> CollectInRect(float x1, float y1, float x2, float y2, bool platoonFlag,
                                               bool companyFlag, qor::UnitsComponent* units);
  using CHierarchyPlatoon::DrawPath;
  // With `recursive` each platoon's path (with `platoonPaths`); else the
  // company's own (with `companyPath`).
  void DrawPath(CQorGameMap* map, qor::UnitsComponent* units, bool platoonPaths, bool companyPath,
                bool recursive);

  int GetUnitSize() const override { return qor::echelon::kCompany; }
  int GetNodeMenuId() const override { return 282; }
  int GetHierarchyMenuId() const override { return 280; }

 protected:
  // Ticks the node's own first suppress order once and removes that order
  // alone when it reports itself finished (a platoon drops every one).
  void TickOwnSuppressOrder(const qor::OrderServices& services);
  // The platoon children in child order, with their indices.
  template <class F>
  void ForEachPlatoon(F&& f) const {
    for (int i = 0; i < GetChildCount(); ++i) {
      if (CHierarchyPlatoon* p = GetPlatoon(i)) f(*p, i);
    }
  }
  // Appends copies of the source's elements and platoons in child order.
  void CopyChildrenOf(const CHierarchyPlatoon& src, bool structureOnly);
};
