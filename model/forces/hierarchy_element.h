#pragma once

#include <set>
#include <string>
#include <vector>

#include "common/archive.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org.h"

class CHierarchyArray;
class CPieceArray;
class CQorDatabase;
class CVehicle;
class CTaskOrgArray;
class CUnit;

namespace qor {
class UnitsComponent;
struct OrderServices;
}  // namespace qor

// One slot of a side's force tree: a single unit (vehicle or team) named by
// unit index and unit-array index, with its name, symbol pieces, command
// role and the states kept in step with the unit. The unit is always found
// through the units component with the side of the tree that holds it.
class CHierarchyElement : public CTaskOrg {
  QOR_DECLARE_SERIAL(CHierarchyElement)

 public:
  CHierarchyElement() = default;
  // Copies the indices, pieces, name, roles, key, rank and the stored
  // states; the fire-direction flag and the tree item start empty. The
  // structure-only flag makes no difference for an element.
  CHierarchyElement(const CHierarchyElement& src, bool structureOnly = false);
  CHierarchyElement& operator=(const CHierarchyElement&) = delete;
  // The builder's element for a unit: the entry's indices, the vehicle's
  // NATO and graphic pieces, the unit's name, destroyed and mounted states;
  // no role, rank or lock, and both reserved words cleared.
  CHierarchyElement(const CTaskOrg& entry, const CUnit& unit, const CVehicle& vehicle);
  ~CHierarchyElement() override;

  // --- the builder (hierarchy_builder*.cpp) -------------------------------------
  // Fits the element for the target side before it is appended there:
  // refused (false, with the message) when the side already has an element
  // of its unit, or when the user gives up renaming a used name.
  bool PrepareForMerge(CHierarchyArray* target);
  // The Locked flag, or any lock of its unit (looked up on `side`).
  bool IsLocked(qor::UnitsComponent* units, int side) const;
  // An index >= count becomes count - 1; with a list, a negative one 0.
  void ClampUnitArrayIndex(int count, bool withList);
  // Dialog 289 on a copy of the fields, written back on OK; the name is
  // checked against the side. Defined with the builder's dialogs.
  bool Edit(CHierarchyArray* side, const CPieceArray* pieces);

  void Serialize(CArchive& ar) override;

  // Adds the element's unit to the list (once); 0 without a list.
  virtual int AddToTaskOrg(CTaskOrgArray* list);
  // Inserts the element's item under `parent`, sorted; an element whose
  // unit is locked invisible gets none. `level` is the unit size of the
  // node that inserts it (2 platoon, 4 company).
  virtual void AddTreeItem(qor::UnitsComponent* units, qor::HierarchyTree* tree,
                           const std::vector<std::string>& symbolNames, qor::TreeItem parent, int level,
                           int side);
  // "unit name\t\t(vehicle name, mounted, detached)"; empty when anything is
  // missing or the element is destroyed.
  virtual std::string DescribeState(CQorDatabase* db, qor::UnitsComponent* units, int side) const;
  // Back under its higher unit's orders: the detached flag cleared, the
  // unit's mounted and destroyed states taken over and the item rewritten
  // at `level`. 1 when attached afterwards (at once when not detached), 0
  // for a destroyed element or one whose unit is not found.
  virtual int Rejoin(CHierarchyArray* array, qor::UnitsComponent* units, int level);
  virtual int IsDetachedAlive() const { return m_detached && !m_destroyed; }
  virtual int GetKey() const { return m_key; }

  // Detaches the element and brings its states in line with its unit, and
  // those of the units it carries; when anything changed, the unit event
  // (bit 8 detached, 4 mounted, 2 destroyed) goes to the side's hierarchy
  // and its answer is returned. 0 when nothing changed or without array.
  int RefreshState(CHierarchyArray* array, const qor::OrderServices& services, int level);

  // The BOS flags of the unit's vehicle; 0 when anything is missing.
  int GetVehicleFlags(qor::UnitsComponent* units, CQorDatabase* db, int side) const;
  // Adds the ranges (m/10) of the unit's vehicle weapons with at least the
  // minimum penetration to *sum and their number to *count, when the
  // vehicle's BOS flags meet a positive mask. 0 without units or database
  // lists, else 1.
  int SumWeaponRanges(int bosMask, int minPenetration, int side, qor::UnitsComponent* units, CQorDatabase* db,
                      float* sum, int* count) const;

  // The tree image of the element held at `level`: `unit` (may be null)
  // gives the unit's locks. False, with *image untouched, when its symbol is
  // not among the names (destroyed and mounted images need no name).
  bool ComputeTreeImage(const CUnit* unit, const std::vector<std::string>& symbolNames, int level,
                        int* image) const;
  // The symbol name of the element in the tree's image list.
  std::string GetSymbolName() const { return m_natoPiece + " vehicle"; }

  std::string m_natoPiece;
  std::string m_graphicPiece;           // kept for the builder
  std::string m_destroyedNatoPiece;     // kept for the builder
  std::string m_destroyedGraphicPiece;  // kept for the builder
  std::string m_name;
  int m_isLeader = 0;
  int m_platoonLeaderCapable = 0;
  int m_companyCommandCapable = 0;
  int m_key = 0;  // stored and copied; no rule reads it
  int m_destroyed = 0;
  int m_mounted = 0;
  int m_locked = 0;         // the builder's mark, shown on the tree image
  int m_fireDirection = 0;  // not stored
  int m_detached = 0;
  qor::TreeItem m_treeItem = qor::kNoTreeItem;  // not stored
  int m_rank = -99;                             // lower ranks lead first; -99 none

 private:
  // Carriers that carry each other in a damaged file would refresh each
  // other for ever: each element is refreshed once per call.
  int RefreshStateOnce(CHierarchyArray* array, const qor::OrderServices& services, int level,
                       std::set<const CHierarchyElement*>* visited);
};

namespace qor {
// Index of the name in the symbol-name list; -1 when absent.
int FindSymbolName(const std::vector<std::string>& names, const std::string& name);
}  // namespace qor
