#pragma once

#include <functional>
#include <string>
#include <utility>

#include "builder/view/builder_input.h"

struct CClockWnd;

namespace qor {

// The map view's Edit, Actions, Orders, SOP, Event, Unit > Locked and Time
// commands over the view's input and tool state, without a window: the
// view's menu handlers call these, tests call them directly. Each does what
// its command does once enabled; the enable rules are beside them.
class BuilderOrderCommands {
 public:
  explicit BuilderOrderCommands(BuilderInput& input) : m_input(input), m_tool(input.Tool()) {}

  // --- Edit menu: the path being edited (builder_path_commands.cpp) ----------------
  // Copy: the clipboard becomes a copy of the working path.
  void CopyPath();
  // Cut: copied, then the working path is one node at the target (a Stop,
  // held indefinitely on the enemy and neutral sides).
  void CutPath();
  // Delete: the node-deleting click mode on or off; the drags end.
  void ToggleNodeDelete();
  // Paste and Paste In Line: into the selection, else into the target.
  void PastePath(bool inLine);
  // Show Path: path editing on (toolbar set 1) or off.
  void ShowPath();
  // Undo: the working path read again from the target.
  void UndoPath();
  bool CanUndoPath() const;

  // --- Time menu: the clock test (builder_path_commands.cpp) -------------------------
  // Time > Start: the units run pass after pass until the clock stops; the
  // path being edited is read again after every pass. False when refused
  // (a run under way, no units).
  bool RunClockTest();
  // Time > Stop: the loop ends after the pass under way.
  static void StopClockTest();
  // Time > Reset, the document's part: the units back to the snapshot and a
  // new snapshot taken, the clock at 0, the holes bound again.
  void ResetClockTest();
  bool IsClockTestRunning() const { return m_running; }
  // One pass of the loop: the units' step, the fire missions, the path
  // being edited read again, a repaint asked for.
  void ClockPass();
  // Called once the clock runs, before the first pass: the window brings
  // its commands' states up to date (Stop on, Start off).
  void SetClockStartedHook(std::function<void()> hook) { m_clockStarted = std::move(hook); }

  // --- Actions, Orders, SOP, Event (builder_tool_commands.cpp) -------------------------
  // Orders and SOP toggles and the Unit > Locked tools: one bit on (toolbar
  // set 4) or off; any other tool ends.
  void ToggleOrderTool(int bit);
  bool IsOrderToolOn(int bit) const { return (m_tool.orderTools & bit) != 0; }
  // Suppress, Field of Fire and Max Range: as a toggle, their picked unit
  // forgotten, and a unit selection dropped when they arm.
  enum class PickTool { kSuppress, kFieldOfFire, kMaxRange };
  void TogglePickTool(PickTool which);
  bool IsPickToolOn(PickTool which) const;
  void ToggleDismount();
  void ToggleMount();
  void ToggleDeployMines();
  // Fire Mission: armed or disarmed, the selection kept either way.
  void ToggleFireMission();
  // The fire-control clipboard.
  void CopyFireControls();
  void DeleteFireControls();
  void PasteFireControls();
  bool CanCopyFireControls() const;
  bool CanDeleteFireControls() const;
  bool CanPasteFireControls() const;
  // Event > Box and Ellipse: the next band becomes the condition area.
  void ToggleConditionBox(bool ellipse);
  // The Actions, Orders and SOP tools' rule: units present, no tool mode.
  bool UnitsPresentAndIdle() const;

  // --- locks from the context menus (builder_tool_commands.cpp) ----------------------
  // The unit menu's: the lock switched on the menu's unit, its Unit > Locked
  // tool armed for further clicks.
  void LockContextUnit(int bit);
  bool CanLockContextUnit(int bit, bool* checked) const;
  // The tree menus' (the tree's selected node) and the platoon and company
  // map menus' (the menu's node): the lock switched on the node, its units
  // selected, the Unit > Locked tool armed.
  void LockTreeNode(int bit);
  bool CanLockTreeNode(int bit, bool* checked) const;
  void LockMenuNode(int bit);
  bool CanLockMenuNode(int bit, bool* checked) const;

 private:
  CQorsmithDoc* Doc() const { return m_input.GetDocument(); }
  // The echelons the view shows now.
  BuilderInputHost::Echelons Echelons() const { return m_input.Host().GetEchelons(); }
  void Refresh() { m_input.Host().RefreshView(); }
  // The target's path in the scenario now (null when gone).
  const CNodeArray* TargetPath() const;
  // The unit the Max Range or Field of Fire tool picked, else unset.
  UnitTriple FireControlTarget() const;
  // The node's lock switched and its units made the selection.
  void AfterNodeLock(int bit, CHierarchyPlatoon* node, std::unique_ptr<CTaskOrgArray> list);

  BuilderInput& m_input;
  BuilderToolState& m_tool;
  bool m_running = false;
  std::function<void()> m_clockStarted;
};

// What the four clock panes of the status bar show: enabled and text each,
// and whether the illumination picture is to be drawn again.
struct ClockPaneState {
  bool enabled = false;
  std::string text;
};
struct ClockPanes {
  ClockPaneState light, elapsed, gameTime, weather;
  bool redrawLight = false;
};
// The panes for the "[no clock dialog]" setting, the clock window's state
// and texts, the weather in force and the day-and-night text the frame
// last drew.
ClockPanes MakeClockPanes(bool noClockDialog, const CClockWnd& clock, const std::string& weather,
                          const std::string& lastDrawnPhase);

}  // namespace qor
