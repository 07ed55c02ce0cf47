#pragma once

#include <memory>
#include <string>

class QWidget;
class CUnitRefArray;

namespace qor {

class CommandTable;
class QorApp;

// What the application, its idle step and the real-time loop need of the map
// view. The map view implements it; until it exists the main window holds a
// plain widget of the right size whose answers say that there is nothing to
// select, scroll or store.
class GameView {
 public:
  virtual ~GameView() = default;
  virtual QWidget* Widget() = 0;

  // --- start-up ----------------------------------------------------------------
  // Loads "view.vpl" of the save folder (defaults when it does not read) and
  // applies the view properties to the view and the application.
  virtual void LoadViewProperties() = 0;

  // --- commands ------------------------------------------------------------------
  // Nothing is being dragged or moved (Time > Start needs it besides the
  // stopped clock and the clock display).
  virtual bool IsToolModeIdle() = 0;
  virtual void CancelToolModes() = 0;
  virtual void ClearGroupSelection() = 0;
  // Copies the view's options into its view properties at the current zoom
  // level, without saving them.
  virtual void StoreViewSettings() = 0;
  // Redraws without erasing.
  virtual void Refresh() = 0;
  // The status text of pane 0 (command prompts); empty for none.
  virtual std::string StatusText() = 0;

  // --- main-menu commands ---
  // The view's commands of the main menu join the table.
  virtual void RegisterCommands(CommandTable& commands) {}

  // --- the real-time loop's view state -------------------------------------------
  // The selected unit (index, plan, side); -99 each without one.
  virtual void GetSelectedUnit(int* index, int* plan, int* side) = 0;
  // The selected unit's path moved on: a selected node index of 1 clears
  // both selected node indexes.
  virtual void OnSelectedPathAdvanced() = 0;
  // The view's copy of the selected unit's or platoon's path taken anew, the
  // selected node indexes moved by the change in node count.
  virtual void RefreshSelectedPath() = 0;
  // The side lists of the pass for the overview map.
  virtual void TakeSideLists(CUnitRefArray* enemy, CUnitRefArray* neutral) = 0;
  // The selected unit became unavailable: its path copy is dropped and the
  // selection cleared.
  virtual void DropSelectedUnit() = 0;
  // The path of the platoon of that name changed in play (a conditional
  // start moved it on): a view showing it drops its node selection, takes
  // the path anew and redraws. A view that shows no paths has nothing to do.
  virtual void OnPlatoonPathChanged(const std::string& platoon) {}

  // --- the idle step's Auto Scroll ------------------------------------------------
  // Scroll position and ranges in pixels; false when the view cannot scroll.
  struct ScrollState {
    int x = 0, y = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
  };
  virtual bool GetScrollState(ScrollState* out) = 0;
  // One line left (-1) or right (1), up (-1) or down (1); 0 leaves an axis.
  virtual void ScrollLine(int dx, int dy) = 0;
};

// The Auto Scroll lines for a cursor at `cursor` (main window client
// coordinates) in a client area `right` x `bottom`: up when at most 35 pixels
// above it, down within 10 of its bottom, left within 10 of its left edge,
// right within 10 of its right edge, each only while the view can still move
// that way. -1, 0 or 1 per axis.
void AutoScrollLines(int cursorX, int cursorY, int right, int bottom, const GameView::ScrollState& s, int* dx,
                     int* dy);

// The main window's central view. The map view replaces this factory's body;
// until then it answers a plain widget (see map_view_factory.cpp).
std::unique_ptr<GameView> MakeMapView(QorApp& app, QWidget* parent);

}  // namespace qor
