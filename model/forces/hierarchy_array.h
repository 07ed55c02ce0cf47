#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_name_index.h"
#include "model/forces/hierarchy_tree.h"

class CPieceArray;

namespace qor {
class HierarchyNameIndex;
class HolesComponent;
class ImageList;
}  // namespace qor

// A side's whole force: the root of a tree of companies, platoons and
// single elements, itself a node with its own name, orders and path. The
// units component holds one per side. Stores the platoon record; its tree
// items live in a tree model it owns (none in structural copies).
class CHierarchyArray : public CHierarchyCompany {
  QOR_DECLARE_SERIAL(CHierarchyArray)

 public:
  static constexpr int kDefaultArrayKey = -99;

  // Key -99, side 0, an empty tree model and symbol-name list.
  CHierarchyArray();
  // The company copy's fields and the file name; element, platoon and
  // company children by the source's accessors. A structural copy has no
  // tree model.
  CHierarchyArray(const CHierarchyArray& src, bool structureOnly);
  CHierarchyArray(const CHierarchyArray&) = delete;
  CHierarchyArray& operator=(const CHierarchyArray&) = delete;
  ~CHierarchyArray() override;
  // Writes the ".hra" file under `name` in the data folder, a save dialog
  // asking when it is empty or cannot be written (Cancel: false); the file
  // name then is the name written.
  bool SaveAs(const std::string& name);

  // --- the builder (hierarchy_builder*.cpp) -------------------------------------
  // Whether an element, platoon or company other than `ignore` bears the
  // name; an empty name counts as used. Answered from the side's name index
  // (the answers of IsNameTaken).
  bool IsNameUsed(const std::string& name, const CObject* ignore) const;
  // Appends the company after its name and everything's below it were made
  // unique in the side; it takes the side. -99 when a rename is given up.
  int AddCompany(std::unique_ptr<CHierarchyCompany> company);
  bool EnsureUniqueCompanyNames(CHierarchyCompany& company);
  bool IsNameUsedBelow(const std::string& name, const CObject* ignore, bool withPlatoons) const override;
  bool HasElementOfUnit(int unitIndex, int unitArrayIndex) const override;
  void ListNames(std::vector<std::string>* names) const override;
  void SetUnitArrayList(bool withList, int count) override;
  // Cuts (into the cut buffer, a company refused) or deletes the node
  // selected in the tree window, rebuilds the tree and opens the window
  // again; false when nothing removable is selected.
  bool RemoveSelected(qor::UnitsComponent* units, bool deleteNode);
  // Edits the selected node in its dialog; on OK the tree is rebuilt and the
  // window opened again. Defined with the builder's dialogs.
  bool EditSelected(const CPieceArray* pieces, qor::UnitsComponent* units);
  // Closes the tree window when open and opens it again on fresh items.
  void ReopenTree(qor::UnitsComponent* units);

  // --- children by kind ------------------------------------------------------------
  virtual CHierarchyCompany* GetCompany(int index) const;
  // Gives the company the array's side and appends it; its index.
  virtual int AdoptCompany(std::unique_ptr<CHierarchyCompany> company);

  // --- look-ups by name ---------------------------------------------------------------
  // Elements directly under the array, then in its platoons, then in each
  // company (its own, then its platoons').
  CHierarchyElement* FindElementByLabel(const std::string& name) const override;
  std::unique_ptr<CHierarchyElement> RemoveElementByLabel(const std::string& name) override;
  // The first platoon of that name among the array's platoons, then within
  // each company; companies are not matched.
  CHierarchyPlatoon* FindPlatoon(const std::string& name) const;
  std::unique_ptr<CHierarchyPlatoon> RemovePlatoon(const std::string& name);
  CHierarchyPlatoon* FindChildPlatoon(const std::string& name) const override { return FindPlatoon(name); }
  std::unique_ptr<CHierarchyPlatoon> RemoveChildPlatoon(const std::string& name) override {
    return RemovePlatoon(name);
  }
  virtual CHierarchyCompany* FindCompany(const std::string& name) const;
  virtual std::unique_ptr<CHierarchyCompany> RemoveCompany(const std::string& name);
  // A platoon or company child of that name, or a platoon of a company.
  CHierarchyPlatoon* FindUnitNamed(const std::string& name) const;
  CHierarchyPlatoon* FindPlatoonNamed(const std::string& name) const override { return FindUnitNamed(name); }
  // A platoon child of that name (*company null), else the first company
  // holding a platoon of that name (*company names it); null.
  virtual CHierarchyPlatoon* FindPlatoonAndCompany(const std::string& name,
                                                   CHierarchyCompany** company) const;
  // The element of that name with the platoon and company that hold it
  // (null where it sits higher); null, also when a platoon or company bears
  // the name itself (the outs then say which).
  CHierarchyElement* FindElementByName(const std::string& name, CHierarchyPlatoon** platoon,
                                       CHierarchyCompany** company) const;
  int FindChildByLabel(const std::string& name) const override;
  // Whether any element, platoon or company other than `ignore` bears the name.
  virtual bool IsNameTaken(const std::string& name, const CObject* ignore) const;
  CHierarchyPlatoon* FindParentOf(const std::string& name, int* index) override;

  // --- look-ups by unit --------------------------------------------------------------------
  // Index of the element naming the unit within its parent, with the
  // indices of the platoon and company that hold it (-99 where none); -99.
  virtual int LocateUnit(int unitIndex, int unitArrayIndex, int* platoonIndex, int* companyIndex) const;
  // The element of the unit on this side (the friendly side has one unit
  // list, index 0), with *level 8 directly under the array, 4 directly in a
  // company, 2 in a platoon; null.
  CHierarchyElement* FindElementOfUnit(int unitIndex, int unitArrayIndex, int side, int* level) const;
  // The platoon holding the unit's element, else the company holding it
  // directly; null under the array or when not found.
  CHierarchyPlatoon* GetContainerOfUnit(int unitIndex, int unitArrayIndex) const;

  // --- leaders ----------------------------------------------------------------------
  // Own flag, then every child in one walk (elements cleared, nodes recursing).
  int ClearLeaders(qor::UnitsComponent* units, CHierarchyArray* array) override;
  // The company's election; as the clearing reaches the company children too,
  // they elect again as well.
  void ElectLeaders(CHierarchyArray* array, qor::UnitsComponent* units) override;
  // Clears every leader, has each platoon and company child elect, then sets
  // the fire-direction flags of the units their container directs.
  virtual void ElectAllLeaders(CQorDatabase* db, qor::UnitsComponent* units);

  // --- the step: companies, platoons, then own orders; post-step and events
  // over the children only -------------------------------------------------------
  int OrdersTick(const qor::OrderServices& services) override;
  int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                  const qor::OrderServices& services) override;
  int PostTick(const qor::OrderServices& services) override;

  // --- walks over the children (hierarchy_walks.cpp): the company's version,
  // then each company; the list takes the array's side -----------------------------
  int AddToTaskOrg(CTaskOrgArray* list, bool addName, bool includeDetached, bool includeMounted) override;
  float SumWeaponValue(int bosMask, int minPenetration, qor::UnitsComponent* units, CQorDatabase* db,
                       int* count) const override;
  void RemoveElementsWithoutBos(int mask, qor::UnitsComponent* units, CQorDatabase* db) override;
  // Every element moves out; the platoons and companies go. The count left (0).
  int MoveElementsTo(qor::HierarchyChildren* list) override;
  int CountUnitsWithCapability(int categoryMask, qor::UnitsComponent* units, CQorDatabase* db,
                               bool includeDestroyed) const override;
  int CountUnitsMatching(qor::UnitsComponent* units, CQorDatabase* db, int obstacleKinds) const override;
  int CountUnitsMeeting(int test, bool stopAtFirstMet, bool stopAtFirstFailure,
                        const qor::UnitTestContext& context, int* examined) const override;
  int CollectPassengers(qor::HierarchyChildren* list, qor::UnitsComponent* units, bool enable,
                        int flags) const override;
  std::unique_ptr<CUnitRefArray> CollectUnitRefs(qor::UnitsComponent* units, CQorDatabase* db, int bosMask,
                                                 int left, int top, int right, int bottom) const override;
  int GetBosFlags(qor::UnitsComponent* units, CQorDatabase* db) const override;
  int RefreshCarriedUnits(const qor::OrderServices& services, int level, bool detach) override;
  void ResetOrdersAndPath() override;
  // Also fills the tree afresh while its window is shown.
  void LoadGraphics(const CPieceArray* pieces, float scale, bool nato) override;
  int AllUnitsSatisfy(qor::UnitsComponent* units, CQorDatabase* db, int code) const override;
  int CollectCarriers(qor::HierarchyChildren* list, qor::UnitsComponent* units, CQorDatabase* db,
                      int* cargoKinds) const override;
  // A new list of the array's side: its platoons (with `platoonFlag`) and
  // companies (with either flag) found in the rectangle.
  std::unique_ptr<CTaskOrgArray> CollectInRect(float x1, float y1, float x2, float y2, bool platoonFlag,
                                               bool companyFlag, qor::UnitsComponent* units);
  using CHierarchyCompany::DrawPath;
  // The platoons' paths (those of the companies' platoons too) and the
  // companies' own; the array's own is not drawn. The child count.
  int DrawPath(CQorGameMap* map, qor::UnitsComponent* units, bool platoonPaths, bool companyPath);
  // Companies, then platoons, then the array's own first suppress order.
  void TickSuppressOrder(const qor::OrderServices& services) override;
  // The "Recall Detached" command: with a remembered context item, the
  // selected node recalls its detached elements (a selected element is
  // recalled by its holder, else rejoins by itself); without, every child
  // recalls. Needs the shown window. The array and level given are not used.
  int RecallAllDetached(CHierarchyArray* array, const qor::OrderServices& services, int level) override;
  // For the selected node; 0 without a selection.
  int CanRecallDetached() const override;

  // --- drawing: platoons (platoon flag), then companies (either flag); the
  // array's own symbol is not drawn. Hits: companies, then platoons, last
  // first, with the array's side. --------------------------------------------------
  void DrawSymbol(bool graphicMode, bool platoonFlag, bool companyFlag, float scale, int stateBit,
                  int drawFlags, CQorGameMap* map, const CPieceArray* pieces,
                  qor::UnitsComponent* units) override;
  CHierarchyPlatoon* HitTest(int x, int y, bool platoonFlag, bool companyFlag, int side,
                             qor::UnitsComponent* units, bool inputFilter, bool setupFilter) override;
  // Each child: platoons with the platoon flag, companies with the company
  // flag; nothing of the array's own.
  void DrawFunctionMarker(int functionFlags, int targetUnit, int targetArray, int targetSide,
                          bool platoonFlag, bool companyFlag, CQorGameMap* map, const CPieceArray* pieces,
                          qor::UnitsComponent* units) override;

  // --- tree, side ----------------------------------------------------------------------------
  int ReplaceTreeItem(qor::TreeItem oldItem, qor::TreeItem newItem) override;
  void RenumberAfterUnitRemoved(int removedIndex, int unitArrayIndex, int side) override;
  void SetSide(int side) override;
  // Rewrites the element's item for its state; `level` is the unit size of
  // the node that holds it. A non-empty `newText` also rewrites the text
  // from the element's name. An element whose unit is invisible loses it.
  void UpdateElementItem(qor::UnitsComponent* units, CHierarchyElement* element, int level,
                         const std::string& newText);
  // The same for a platoon's or company's item.
  void UpdatePlatoonItem(CHierarchyPlatoon* node, const std::string& newText);
  qor::HierarchyTree* GetTree() const { return m_tree.get(); }
  // The Unit Hierarchy window, made through the application the first time
  // the tree is shown; null before that or when the program has none. It
  // opens and closes as the tree is shown and hidden.
  qor::HierarchyTreeWindow* GetTreeWindow() const { return m_treeWindow.get(); }

  // --- building (hierarchy_building.cpp) ---------------------------------------------------
  // Structure-only copies of the selection's named companies, then of its
  // named platoons that no company covers, then of the elements of its
  // units that neither covers; the array takes the list's side. Empty
  // without a list or a units component.
  CHierarchyArray(const CTaskOrgArray* selection, qor::UnitsComponent* units);
  // Appends full copies of the other array's children in child order.
  void AppendCopiesOf(const CHierarchyArray& other);
  // Gives the standing-order bit to the real node each platoon or company
  // child names (not to one locked against input or to fire missions only,
  // but in the builder) and takes those children out; the rest stay for the
  // caller. Unless `skipCheck`, *blocked tells whether a node's locks or a
  // unit refuse the order. `given` and `on` are the order's state as the
  // nodes' order handling takes it, (x, y) its map point (-99.0 for none).
  // 0 without units component or database.
  int ApplyOrderToHierarchies(int bit, const qor::OrderServices& services, int* blocked, bool skipCheck,
                              bool given, bool on, float x, float y);
  // Gives the path to the real node each platoon or company child names,
  // unless it is locked against input, to fire missions only or invisible;
  // the child leaves either way; children naming nothing stay. 0 without
  // units component, database or map.
  int ApplyPathToHierarchies(const CNodeArray& path, bool withStart, const qor::OrderServices& services);

  // --- units passed between players (hierarchy_passing.cpp) ---------------------------------
  // Lists the named platoon or company with its counts (its name entries
  // leave the list, counted in *removedBefore at or before `position` and in
  // *removedAll), or an element's name with count 0; 0 when nothing bears
  // the name.
  int ListPassedUnit(const std::string& name, std::vector<std::string>* names, std::vector<int>* counts,
                     int position, int* removedBefore, int* removedAll, CTaskOrgArray* list) const;
  void CollectPassedUnits(CTaskOrgArray* list, std::vector<std::string>* names,
                          std::vector<int>* counts) const;
  // Takes the listed nodes out of `source` into this array, nested by the
  // counts; a list that does not describe a tree moves nothing.
  void RebuildPassedUnits(int side, CHierarchyArray* source, const std::vector<std::string>* names,
                          const std::vector<int>* counts);
  // Moves this very element out of the source's tree to this node; its index.
  int TransferElement(CHierarchyArray* source, CHierarchyElement* element);
  // Fills this array with one group per usable carrier of the carrier node
  // (a company led by the carrier, its load a platoon) and gives each
  // passenger of the passenger node to a group; a passenger no group takes
  // sets the carrier node's scripts to travel dismounted. 0 when anything
  // is missing.
  int PlanMountGroups(CHierarchyPlatoon* carrierNode, CHierarchyPlatoon* passengerNode,
                      qor::UnitsComponent* units, CQorDatabase* db);
  // Puts the passenger into the load of the first carrier group that can
  // take it, those of its own platoon first; 1, or 0 (the element kept).
  int AssignPassenger(std::unique_ptr<CHierarchyElement>& element, CHierarchyPlatoon* passengerNode,
                      qor::UnitsComponent* units, CQorDatabase* db);

  // --- unit events (hierarchy_moves.cpp); each ignores another side ---------------------
  // Sets or clears the element's mounted flag and rewrites its item; 0 when
  // no element names the unit.
  int MarkMounted(qor::UnitsComponent* units, int unitIndex, int unitArrayIndex, int side,
                  bool mounted = true);
  int MarkDismounted(qor::UnitsComponent* units, int unitIndex, int unitArrayIndex, int side) {
    return MarkMounted(units, unitIndex, unitArrayIndex, side, false);
  }
  // Marks the element destroyed; a leader's loss elects every leader afresh.
  int MarkDestroyed(int unitIndex, int unitArrayIndex, int side, CQorDatabase* db,
                    qor::UnitsComponent* units);
  // Takes the unit's element out of the tree (handed back with `keep`,
  // else deleted), then renumbers the elements of the units after it.
  std::unique_ptr<CHierarchyElement> RemoveUnit(int unitIndex, int unitArrayIndex, int side, bool keep);
  // The element's fire-direction flag while it is in play; else 0.
  int HasFireDirection(int unitIndex, int unitArrayIndex, int side) const;
  // The weighted mean position of the companies, platoons and usable
  // elements under the array; the total weight (0 leaves -99.0 in both).
  int GetForceCentroid(float* x, float* y, qor::UnitsComponent* units, CQorDatabase* db) const;
  // The platoons (with the platoon flag) and companies whose symbols are
  // hit, asked from the last child to the first. The nodes stay the tree's.
  std::vector<CHierarchyPlatoon*> CollectHitNodes(int x, int y, bool platoonFlag, bool companyFlag,
                                                  qor::UnitsComponent* units);

  // --- reorganising (hierarchy_moves.cpp) --------------------------------------------------
  // Moves the dragged element or platoon under the target (see the source);
  // *movedToTop set when it went to the top level. 1 when the tree changed;
  // every failure leaves it unchanged.
  int MoveNode(const std::string& dragged, const std::string& target, int* movedToTop, CQorDatabase* db,
               qor::MapObstacles* obstacles, qor::HolesComponent* holes, qor::UnitsComponent* units);
  // The builder's tree drop: the same move and rules; *rootReceived set
  // when the side's root took the node.
  bool MoveByName(const std::string& dragged, const std::string& target, int* rootReceived,
                  qor::UnitsComponent* units, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                  CQorDatabase* db) {
    return MoveNode(dragged, target, rootReceived, db, obstacles, holes, units) != 0;
  }
  // A node (kind 1 element, 2 platoon, 4 company) waiting to be pasted; the
  // array owns it until then.
  void SetPendingNode(std::unique_ptr<CObject> node, int kind);
  const CObject* GetPendingNode() const { return m_pendingNode.get(); }
  int GetPendingKind() const { return m_pendingKind; }
  // Pastes the pending node into the array, or with `toSelection` into the
  // selected platoon or company (or the holders of the selected element)
  // that can take it; 0, the node kept, when none can.
  int PastePendingNode(CQorDatabase* db, qor::UnitsComponent* units, bool toSelection);
  // The tree's items made afresh from the array's children.
  void FillTree(qor::UnitsComponent* units);
  // After the units' states changed (a suppress area, a mount): a shown
  // tree shows them, its items made afresh.
  void RefreshUnits(qor::UnitsComponent* units);

  // --- the tree window's selection (hierarchy_selection.cpp) -----------------------------
  // Each finds nothing while the window is hidden or nothing is selected.
  // The node the selected item's text names (an element, else a platoon,
  // else a company) and its kind 1, 2 or 4; false when it names nothing.
  bool GetSelectedItem(CObject** node, int* kind) const;
  // The selected item's text; with `platoonsOnly` only a platoon's or company's.
  std::string GetSelectedName(bool platoonsOnly) const;
  // The selected element with the platoon and company holding it; null for
  // a platoon or company, which the outs then report.
  CHierarchyElement* GetSelectedElement(CHierarchyPlatoon** platoon, CHierarchyCompany** company) const;
  CUnit* GetSelectedUnit(qor::UnitsComponent* units, int* unitIndex, int* unitArrayIndex) const;
  // Commands on a selected platoon or company: on success *out is the node,
  // its units (none detached or mounted) are added to `list` and the answer
  // is 1; an element selection does nothing.
  int ApplyFormationToSelection(int index, const qor::OrderServices& services, CTaskOrgArray* list,
                                CHierarchyPlatoon** out);
  int IssueMissionToSelection(int index, const qor::OrderServices& services, CTaskOrgArray* list,
                              CHierarchyPlatoon** out);
  int ApplyTacSopToSelection(int index, const qor::OrderServices& services, CTaskOrgArray* list,
                             CHierarchyPlatoon** out);
  int ToggleOrderOnSelection(int bit, int* state, CTaskOrgArray* list, CHierarchyPlatoon** out);
  // The selected node's name entry and units, or with `elements` a selected
  // element's unit; the list takes the array's side.
  int AddSelectedToTaskOrg(CTaskOrgArray* list, CHierarchyPlatoon** out, bool elements);
  // Check marks of the hierarchy menus; *enabled 0 while the selected node is
  // locked against input. An element selection answers 0, enabled.
  int IsSelectedOrderActive(int bit, int* enabled) const;
  int IsSelectedFormation(int index, qor::UnitsComponent* units, int* enabled) const;
  // -99 SBF/Defense, -88 Position Area, -1 no formation.
  int IsSelectedSpecialFormation(int key, qor::UnitsComponent* units, int* enabled) const;
  int IsSelectedMission(int index, qor::UnitsComponent* units, int* locked, int* enabled) const;

  // --- unit symbols (hierarchy_symbols.cpp) ------------------------------------------
  // The tree's pictures: the symbol names of the tree (appended to `names`,
  // and kept as the array's own list), eight pictures each from the
  // database's pieces with the side's echelon frames, then eight of
  // "Mounted Grey" and one of "Destroyed Grey". Null when the tree yields no
  // name.
  std::unique_ptr<qor::ImageList> BuildSymbolImageList(const CPieceArray* pieces,
                                                       std::vector<std::string>* names);
  // The piece name of a symbol name and its kind (1 " vehicle", 2 " platoon",
  // 4 " company"); empty, the kind untouched, for any other ending.
  static std::string SplitSymbolName(const std::string& name, int* kind);
  // The echelon frame of a kind for the array's side: the scenario's force
  // colour rule, else the sides' default frames.
  std::string GetEchelonSymbolName(int kind) const;

  int GetUnitSize() const override { return qor::echelon::kArray; }

  std::vector<std::string> m_symbolNames;  // one block of eight pictures each
  std::string m_fileName;                  // the builder's hierarchy file; not stored

 private:
  // What a passed name is in the source: 1, 2, 4, or 0 when not held.
  static int PassedKindIn(const CHierarchyArray& source, const std::string& name);
  static bool IsPassedListSound(const CHierarchyArray& source, const std::vector<std::string>& names,
                                const std::vector<int>& counts);
  // The node directly holding this very child, with its index; null.
  CHierarchyPlatoon* HolderOf(const CObject* node, int* index);
  bool GetSelectedText(std::string* text) const;
  // The element, platoon or company the text names, with its kind.
  CObject* FindNodeByText(const std::string& text, int* kind) const;
  CHierarchyPlatoon* GetSelectedNode() const;
  CHierarchyPlatoon* SelectedForCheck(int* enabled) const;
  int ActOnSelection(CTaskOrgArray* list, CHierarchyPlatoon** out,
                     const std::function<int(CHierarchyPlatoon&)>& act);

  template <class F>
  void ForEachCompany(F&& f) const {
    for (int i = 0; i < GetChildCount(); ++i) {
      if (CHierarchyCompany* c = GetCompany(i)) f(*c, i);
    }
  }

  std::unique_ptr<qor::HierarchyTree> m_tree;
  mutable std::unique_ptr<qor::HierarchyNameIndex> m_nameIndex;
  int m_pendingKind = 0;
  std::unique_ptr<CObject> m_pendingNode;
  // Declared last, so that it goes before everything it shows.
  std::unique_ptr<qor::HierarchyTreeWindow> m_treeWindow;

  void HookTree();
  void OnTreeShown(bool shown);
};

// Reads a hierarchy file (found in the data folder, else by the file
// dialog) into a fresh array that replaces `target`, with the name opened
// as its file name; 0 when the user gives up. A damaged file throws
// qor::ArchiveError and leaves `target` as it was.
int LoadHierarchyPackage(std::unique_ptr<CHierarchyArray>& target, const std::string& fileName);
