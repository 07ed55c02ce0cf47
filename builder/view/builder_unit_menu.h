#pragma once

#include <functional>
#include <memory>

class CHierarchyArray;
class CQorsmithDoc;
class CUnitArray;

namespace qor {

struct BuilderToolState;

// What the map view does around the Unit menu's commands.
class UnitMenuHost {
 public:
  virtual ~UnitMenuHost() = default;
  virtual void CancelToolModes() = 0;
  virtual void ClearSelection() = 0;
  virtual void ApplyIconStyleAndSize() = 0;
  virtual void UpdateOverviewContents() = 0;
  virtual void RefreshView() = 0;
  virtual void ApplyViewProperties() = 0;
  virtual bool IsOverviewShown() const = 0;
  virtual void HideOverviewMap() = 0;
  // The clock runs, a drag is under way, a tool waits for its click, a
  // unit tool is active or the units component is busy.
  virtual bool IsViewBusy() const = 0;
  // The armed action tool, if any, applied to the new selection.
  virtual void ApplySelectionToTool() = 0;
  virtual bool IsClockWindowOpen() const = 0;
};

// The Unit menu of the map view without its window: the unit and
// hierarchy clipboards (filled together by Copy and Cut, kept by Paste),
// the placement and move that follow an Add, the delete-units mode, and
// each command's enabling rule. Sides are 0 friendly, 1 enemy, 2 neutral.
class UnitMenu {
 public:
  UnitMenu(std::function<CQorsmithDoc*()> doc, BuilderToolState& tool, UnitMenuHost& host);
  ~UnitMenu();
  UnitMenu(const UnitMenu&) = delete;
  UnitMenu& operator=(const UnitMenu&) = delete;

  // --- the commands -------------------------------------------------------------------------
  void AddPackage(int side);
  void AddUnit(int side);
  void Copy() { CopyOrCut(false); }
  void Cut() { CopyOrCut(true); }
  void Paste(int side);
  void Delete();
  void NewUnits();
  void OpenUnits();
  void EditUnitList();
  void NewFriendlyList();
  void OpenArray(int side);
  void Remove(int side);
  void OpenHierarchy(int side);
  void EditSide(int side);

  // --- the enabling rules (each also needs no active tool mode) ------------------
  bool CanAddUnitOrPackage() const;  // Add..., Add Package..., and New List (friendly)
  bool CanOpenHierarchy(int side) const;
  bool CanCopy() const;
  bool CanCut() const { return CanCopy() && !ClockOpen(); }
  bool CanPaste() const;
  bool CanEditSide(int side) const;
  bool CanDelete() const;
  bool CanNew() const { return CanAddUnitOrPackage() && !ClockOpen(); }
  bool CanOpen() const;
  bool CanEditUnitList() const;
  bool CanRemove(int side) const;
  bool IsDeleteArmed() const;

  bool HasClipboard() const { return m_unitsFilled && m_hierarchyFilled; }
  const CUnitArray* ClipboardUnits() const { return m_units.get(); }
  const CHierarchyArray* ClipboardHierarchy() const { return m_hierarchy.get(); }

 private:
  void CopyOrCut(bool cut);
  bool ClockOpen() const { return m_host.IsClockWindowOpen(); }
  bool MapNamed() const;
  bool ToolActive() const;
  // Arrays loaded and their units, by side.
  bool SideArraysLoaded(int side) const;
  bool SideHasUnit(int side) const;

  std::function<CQorsmithDoc*()> m_doc;
  BuilderToolState& m_tool;
  UnitMenuHost& m_host;
  std::unique_ptr<CUnitArray> m_units;
  bool m_unitsFilled = false;
  std::unique_ptr<CHierarchyArray> m_hierarchy;
  bool m_hierarchyFilled = false;
};

}  // namespace qor
