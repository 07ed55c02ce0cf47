#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builder/view/builder_tool_state.h"

class CGraphic;
class CGraphicArray;
class CHierarchyPlatoon;
class CQorGameMap;
class CQorsmithDoc;
class CQorUnits;
class CTaskOrgArray;
class CUnit;

namespace qor {

class GraphicSelection;
class PopupMenu;

// A mouse event as the map view hands it over: the point in map pixels and
// map units, the same point in view pixels (the units' hit tests work in
// those), the client point (where a menu opens) and Shift at the moment of
// the event.
struct MapPoint {
  int px = 0, py = 0;
  float fx = 0.0f, fy = 0.0f;
  int vx = 0, vy = 0;
  int cx = 0, cy = 0;
  bool shift = false;
};

// The point of a map pixel; false without a map or elevation map.
bool MakeMapPoint(const CQorGameMap* map, int px, int py, MapPoint* out);
// The point of a map position in map units (tests and benchmarks).
bool MakeMapPointAt(const CQorGameMap* map, float fx, float fy, MapPoint* out);

// The keys of the view, free of any toolkit.
enum class ViewKey {
  kOther,
  kTab,
  kSpace,
  kPageUp,
  kPageDown,
  kEnd,
  kHome,
  kLeft,
  kRight,
  kUp,
  kDown,
  kDelete,
  kDigit,  // 0 to 9 of the main keys or the keypad
};

// What the map view's controller asks of its window.
class BuilderInputHost {
 public:
  virtual ~BuilderInputHost() = default;
  virtual void RefreshView() = 0;
  // The main frame's toolbar set (0 at rest, 8 while an overlay is edited).
  virtual void SetToolBarMode(int mode) = 0;
  // The first pane of the status bar.
  virtual void SetStatusText(const std::string& text) = 0;
  // Shows a popup at a client point and answers the command chosen; 0 when
  // it was dismissed.
  virtual int TrackMenu(const PopupMenu& menu, int cx, int cy) = 0;
  // A command chosen from a context menu goes to the main frame.
  virtual void RunCommand(int id) = 0;
  // The scroll keys, as the scroll bars' codes.
  virtual void Scroll(ViewKey key) = 0;
  virtual bool CenterOnMapPoint(float x, float y) = 0;
  // The per-level echelon options of the view.
  struct Echelons {
    bool vehicles = true, platoons = true, companies = true;
    bool showAIHelpMap = false;
  };
  virtual Echelons GetEchelons() const = 0;
  // After a unit or its vehicle was edited: the units take the view's
  // marker style and size again, or the view applies its properties anew.
  virtual void RestyleUnits() {}
  virtual void ApplyViewProperties() {}
};

// The builder map view's input: the tool modes as a state machine over the
// view's tool state, driven by mouse events in map coordinates and by keys,
// calling the builder document's services and telling the window what to
// show. It holds no window and so runs in tests as it runs in the view.
class BuilderInput {
 public:
  BuilderInput(BuilderToolState& tool, BuilderInputHost& host);
  ~BuilderInput();
  BuilderInput(const BuilderInput&) = delete;
  BuilderInput& operator=(const BuilderInput&) = delete;

  // The document the events act on; null leaves every handler inert.
  void SetDocument(CQorsmithDoc* doc) { m_doc = doc; }
  CQorsmithDoc* GetDocument() const { return m_doc; }
  BuilderToolState& Tool() { return m_tool; }
  const BuilderToolState& Tool() const { return m_tool; }
  BuilderInputHost& Host() { return m_host; }

  // --- the mouse (builder_input_left.cpp, builder_input_right.cpp) ----------------
  // Each answers false when the event passes to the default handling (no
  // map, no elevation map, no document).
  bool OnLButtonDown(const MapPoint& p);
  bool OnMouseMove(const MapPoint& p);
  bool OnLButtonUp(const MapPoint& p);
  bool OnLButtonDblClk(const MapPoint& p);
  bool OnRButtonDown(const MapPoint& p);
  bool OnRButtonUp(const MapPoint& p);
  void OnRButtonDblClk() { m_tool.suppressNextMenu = true; }
  // The status pane's text at a point: the unit tip, else the map position.
  std::string StatusTextAt(const MapPoint& p);

  // --- keys (builder_input_keys.cpp) ----------------------------------------------------
  // True when the key was the view's; `digit` for ViewKey::kDigit.
  bool OnKeyDown(ViewKey key, int digit, bool shift);

  // --- the helpers every command uses -------------------------------------------------
  void CancelToolModes(bool finishOverlayStep);
  void ClearSelection();
  // Before a scenario is replaced: the edited path, the selection, the pick
  // lists and the menus' targets are forgotten without touching the
  // scenario (their indexes may name other objects once it changed).
  void ForgetScenarioObjects();
  // False without an overlay being edited.
  bool EndOverlayEditStep();
  bool DeleteGraphicAt(int index, int slot);
  // Makes `list` the selection (false when null); `mode` gets the order
  // tool's bit.
  bool SelectTaskOrg(CHierarchyPlatoon* platoon, std::unique_ptr<CTaskOrgArray> list, int* mode, bool centre,
                     bool skipApply);
  void ApplySelectionToTool(CHierarchyPlatoon* platoon);
  // False when the entry's side differs from the selection's.
  bool AddUnitToSelection(int unit, int array, int side);
  bool AddPlatoonToSelection(CHierarchyPlatoon* platoon);
  void CancelNodeDragForHierarchy(const std::string& name);
  int GetOrderToolMode() const { return m_tool.GetOrderToolMode(); }

  // --- the Map menu's AI help-map and terrain tools (builder_input_map_tools.cpp) ---
  // Runs Map > AI Help Map > New, Copy, Paste, Delete, Map > Terrain >
  // New, Copy, Paste, Delete or Map > Terrain Types > Add, Edit, Copy,
  // Delete; false for any other id.
  bool StartMapTool(int id);
  // The terrain-type editors (the other tools end first); true when the
  // type list changed.
  bool RunTerrainTypeCommand(int id);
  // The commands' rules: a tool that is on can always be switched off.
  bool IsMapToolEnabled(int id) const;
  bool IsMapToolChecked(int id) const;
  // The polygon and AI object being drawn and the clipboard being pasted,
  // on the map's back buffer.
  void DrawMapToolObjects() const;

  // --- the OPORD menu and the overlay being edited (builder_input_overlay.cpp) ---------
  // The slot being edited (0 manoeuvre graphics, 1 enemy situation), -1
  // none; its graphics, null while the document lacks them.
  int EditedSlot() const;
  CGraphicArray* EditedOverlay() const;
  // Edit of a slot switches its editing on or off; the other slot's ends,
  // the clipboard is emptied and the undo copy dropped.
  bool ToggleOverlayEdit(int slot);
  // Circle, Line, Pen or Rectangle on or off.
  bool ToggleOverlayTool(int id);
  // Text: a text asked for follows the mouse until a click places it.
  bool StartOverlayText();
  // Copy or Cut of the selected graphic or group; Paste of the clipboard
  // (a second Paste before the click takes the first one back); Undo of
  // the last change.
  bool CopyOverlaySelection(bool cut);
  bool PasteOverlayClipboard();
  bool UndoOverlay();
  // Pen Width...: 1 to 4 pixels in the Enter Number dialog.
  bool EditPenWidth();
  // OPORD > Open..., OPORD > Edit... and an overlay's Open.
  bool OpenOpordCommand();
  bool EditOpordCommand();
  bool OpenOverlayGraphicsCommand(int slot);
  // The OPORD menu's rules, for every id above.
  bool IsOverlayCommandEnabled(int id) const;
  bool IsOverlayCommandChecked(int id) const;
  // The selected graphics' (or the current graphic's) handles.
  void DrawOverlaySelection() const;

  // --- the Obstacle and Hole menus and the battle plans (builder_input_obstacles.cpp) ----
  // Add: the new object follows the mouse until a click puts it down.
  bool AddObstacleCommand(int side);
  bool AddHoleCommand(int side);
  // Block Add: the laid-out block becomes the selection and follows the
  // mouse from the map's northern edge until a click.
  bool BlockAddObstaclesCommand(int side);
  bool BlockAddHolesCommand(int side);
  // Delete: the selection goes, then the delete mode is armed or disarmed.
  bool DeleteObstaclesCommand();
  bool DeleteHolesCommand();
  // New List, Open... of the lists, Edit... and Open... of one side's array;
  // true when the document changed.
  bool NewObstacleArrayCommand(int side);
  bool NewHoleArrayCommand(int side);
  bool OpenObstacleListCommand();
  bool OpenHoleListCommand();
  bool EditObstacleListCommand();
  bool EditHoleListCommand();
  bool OpenObstacleArrayCommand();
  bool OpenHoleArrayCommand();
  // The rules of the Obstacle and Hole commands and of Battle Plan.
  bool IsObstacleCommandEnabled(int id) const;
  bool IsObstacleCommandChecked(int id) const;
  // Where a block's move starts: y at the map's northern edge (map units),
  // -99 when the map names neither an elevation map nor a tile map.
  static int BlockStartY(const CQorGameMap* map);

  // --- busy tests ------------------------------------------------------------------------------
  bool IsToolModeActive() const { return m_tool.IsToolModeActive(); }
  bool IsViewBusy() const;
  bool IsDragInProgress() const;
  bool HasPendingToolTarget() const;
  bool IsUnitToolActive() const;
  bool IsContextMenuBlocked() const;
  bool IsRightClickBlocked() const;

  // --- context menus and pick lists --------------------------------------------------
  void ShowUnitMenu(int unit, int array, int side, int cx, int cy);
  void ShowUnitPickList(std::unique_ptr<CTaskOrgArray> list, int cx, int cy);
  void ShowHierarchyMenu(CHierarchyPlatoon* node, int cx, int cy);
  void ShowHierarchyPickList(const std::vector<CHierarchyPlatoon*>& nodes, int cx, int cy);
  // Unit1-Unit8, H1-H8 and Escape; false for any other id, or when the
  // command found nothing to act on.
  bool RunPickOrEscape(int id);
  // Enabled: Escape with a units component that is not busy and no name
  // being edited; the pick-list commands always (they check their lists).
  bool IsCommandEnabled(int id) const;
  // The unit and node of the last menus, found again; null once gone.
  CUnit* ContextUnit() const;
  CHierarchyPlatoon* ContextNode() const;
  // The menus as built for a unit and a node (menu 274, 281, 282).
  std::unique_ptr<PopupMenu> BuildUnitMenu(const CUnit& unit) const;

 private:
  // --- shared lookups -------------------------------------------------------------------------
  CQorGameMap* Map() const;
  CQorUnits* Units() const;
  bool ClockRunning() const;
  // The document's busy report, or the units component's own.
  bool UnitsBusy() const;
  // The unit under the view point (any side); -99.
  int UnitAt(const MapPoint& p, int* array, int* side) const;
  CUnit* ResolveUnit(int unit, int array, int side) const;
  CUnit* ResolveUnit(const UnitTriple& t) const { return ResolveUnit(t.unit, t.array, t.side); }
  CHierarchyPlatoon* MarkerAt(const MapPoint& p, int* side) const;
  CHierarchyPlatoon* FindNode(const std::string& name, int side) const;
  bool SelectionHasUnit(int unit, int array, int side) const;
  // Whether the waiting tool (Dismount, Fire Mission, Mount, Deploy Mines)
  // can take the unit, or some unit of the selection.
  bool UnitFitsTool(const CUnit& u) const;
  bool SelectionFitsTool() const;
  bool SelectionHasIndex(int index, int side) const;
  // The units of a node become the selection (no centring, no apply).
  void SelectNodeUnits(CHierarchyPlatoon* node);
  void Refresh() { m_host.RefreshView(); }
  // The edited path applied to its unit or hierarchy now; false when it was
  // refused.
  bool ApplyEditedPath();
  void ApplyLivePathEdit();
  void EndPathEdit();
  void FinishGroupMoves(const MapPoint* at);
  void ResetMount();
  bool HasMapAndElevation() const;

  // --- left-button steps (builder_input_left.cpp) --------------------------------------
  // The application's map input of an AI order datum takes the event (kind
  // 1 press, 2 move, 4 release) while it is in map-input state.
  bool PassToMapInput(int kind, const MapPoint& p);
  bool ShiftAdd(const MapPoint& p);
  bool PathEditStep(const MapPoint& p);
  bool PlatoonMarkerStep(const MapPoint& p);
  bool MountStep(const MapPoint& p);
  bool DeployMinesStep(const MapPoint& p);
  // An enemy or neutral layer's laying time in the time entry; false when
  // cancelled (nothing is laid).
  bool AskLayingTime();
  bool PickToolSteps(const MapPoint& p, bool* ended);
  bool DragStartStep(const MapPoint& p);
  void ReleaseBand(const MapPoint& p);

  // --- the map tools' steps (builder_input_map_tools.cpp) -----------------------------
  // True when a terrain or AI tool took the event.
  bool MapToolLeftStep(const MapPoint& p);
  bool MapToolMove(const MapPoint& p);
  bool MapToolKey(ViewKey key);
  // Right click: the polygon being drawn is closed (or dropped).
  void ClosePolygon();
  // Right click at rest: the terrain type or AI object at the point is
  // edited; false when neither is there.
  bool EditMapObjectAt(const MapPoint& p);

  // --- the overlay's steps (builder_input_overlay.cpp) --------------------------------
  // True when the overlay took the event.
  bool OverlayShiftAdd(const MapPoint& p);
  bool OverlayLeftStep(const MapPoint& p);
  bool OverlayMove(const MapPoint& p);
  bool OverlayRelease(const MapPoint& p);
  void OverlayBandSelection();
  bool OverlayDeleteKey();
  // A list or array command: the tools and the selection end first.
  bool RunArrayCommand(const std::function<bool()>& call);
  // The undo copy replaced by a copy of the edited overlay.
  void TakeOverlayUndo();
  // The selection dropped when it names a graphic no longer in the overlay.
  GraphicSelection* ValidGraphicSelection();
  CGraphic* CurrentGraphic() const;
  void ModifiedAndRefresh();

  // --- right-button steps (builder_input_right.cpp) ------------------------------------
  bool PickToolRightSteps(const MapPoint& p);
  bool PropertiesStep(const MapPoint& p);

  BuilderToolState& m_tool;
  BuilderInputHost& m_host;
  CQorsmithDoc* m_doc = nullptr;
};

}  // namespace qor
