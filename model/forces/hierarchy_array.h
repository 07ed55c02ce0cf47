#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_tree.h"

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
  // Clears every leader, has each platoon and company child elect, then sets
  // the fire-direction flags of the units their container directs.
  virtual void ElectAllLeaders(CQorDatabase* db, qor::UnitsComponent* units);

  // --- the step: companies, platoons, then own orders; post-step and events
  // over the children only -------------------------------------------------------
  int OrdersTick(const qor::OrderServices& services) override;
  int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                  const qor::OrderServices& services) override;
  int PostTick(const qor::OrderServices& services) override;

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

  int GetUnitSize() const override { return qor::echelon::kArray; }

  std::vector<std::string> m_symbolNames;  // one block of eight pictures each
  std::string m_fileName;                  // the builder's hierarchy file; not stored

 private:
  template <class F>
  void ForEachCompany(F&& f) const {
    for (int i = 0; i < GetChildCount(); ++i) {
      if (CHierarchyCompany* c = GetCompany(i)) f(*c, i);
    }
  }

  std::unique_ptr<qor::HierarchyTree> m_tree;
};
