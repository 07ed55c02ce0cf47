#pragma once

#include <functional>
#include <memory>
#include <string>

#include "builder/app/builder_view.h"
#include "builder/view/builder_tool_state.h"
#include "gui/map_scroll_view.h"
#include "model/battlefield/map_picture.h"
#include "model/forces/ui/command_menu.h"

class CFireOrderDialog;
class COverviewMapDialog;
namespace qor {
class CommandTable;
}
class CQorsmithDoc;
class CQorUnits;
class CViewProperties;

namespace qor {
class BuilderInput;
class BuilderInputHost;
class BuilderOrderCommands;
struct MapPoint;
class UnitMenu;
class UnitMenuHost;
}  // namespace qor

// The scenario builder's only view: the document's map at six zoom levels
// with everything the author edits drawn over it in a fixed order, the
// per-level display options of "default.vpl" and the overview map. The
// tool-mode state lives in a window-free controller (m_tool) that the
// commands and the mouse set and the frame reads.
class CQorsmithView : public qor::MapScrollView, public qor::BuilderView {
 public:
  explicit CQorsmithView(QWidget* parent = nullptr);
  ~CQorsmithView() override;

  // The builder's document; null while the application holds another.
  CQorsmithDoc* GetBuilderDocument() const;

  // --- scrolling, zoom and coordinates -----------------------------------------
  // Before a map: total 2500 x 2500, page 625 x 312, line 5 x 5.
  void OnInitialUpdate() override;
  // Client pixels to map pixels (-99 both without a map), and back to a
  // scroll position (left alone without a map).
  void ClientToMapPixel(int x, int y, int* px, int* py) const { LogicalToMapPixel(x, y, px, py); }
  void MapPixelToScroll(int px, int py, int* x, int* y) const { MapPixelToLogical(px, py, x, y); }
  // Map units through the elevation map; false without a map or elevation.
  bool CenterOnMapPoint(float x, float y);
  // The zoom of the properties' default level, at most five steps each way.
  void RestoreZoomLevel();

  // --- drawing ------------------------------------------------------------------------
  // One whole frame into the back buffer, then presented.
  void OnDraw() override;
  // The line-of-sight fan of the LOS fan tool, or (toolFan) of the Max
  // Range or Field of Fire tool's unit.
  void DrawFireControlFan(bool toolFan);
  // The stored condition box and ellipse while their display is on.
  void DrawConditionArea();
  // Corners in map pixels: overlay pens as a rectangle, or the condition
  // pens as a box or an ellipse.
  void DrawRubberBand(int startX, int startY, int x, int y, bool box, bool ellipse);
  // The candidates of the active tool; drawn at step 9 of the frame.
  void DrawToolMarkers();

  // --- commands -------------------------------------------------------------------------
  bool IsCommandEnabled(unsigned id) const;
  // How every menu command of the view runs (qorsmith_view_commands.cpp):
  // refused unless enabled; with `endTools` the tools end (a toggle reads
  // its own flag first and is handed it) and the selection is cleared; the
  // action; then the view drawn again. Enabled by `enabled`, and also
  // refused while a tool mode is active with `notInToolMode`, or by
  // IsCommandEnabled with `byCommandRule`.
  struct ViewCommand {
    bool endTools = false;
    bool notInToolMode = false;
    bool byCommandRule = false;
    std::function<bool()> flag;  // a toggle's own flag, read before the tools end
    std::function<void(bool wasOn)> action;
    std::function<bool()> enabled;
    std::function<bool()> checked;
  };
  void SetViewCommand(qor::CommandTable& commands, int id, ViewCommand command);
  // The View menu: echelons, overview map, line-of-sight fan, options, map
  // pictures and zoom.
  void RegisterViewCommands(qor::CommandTable& commands);
  // The Edit menu's paths, the Actions, Orders, SOP and Event tools, the
  // locks, the clock test and the status bar's clock panes
  // (qorsmith_view_path_commands.cpp).
  void RegisterPathCommands(qor::CommandTable& commands);
  qor::BuilderOrderCommands& OrderCommands();
  // The Fire Order window's object, made with the first Fire Order...
  CFireOrderDialog* FireOrderDialog() const { return m_fireOrderDialog.get(); }
  // The Obstacle and Hole menus and Mission > Battle Plan
  // (qorsmith_view_obstacle_commands.cpp); the OPORD menu
  // (qorsmith_view_overlay_commands.cpp).
  void RegisterObstacleCommands(qor::CommandTable& commands);
  // The wizard menu's File > Import of obstacles, holes and the two overlays
  // (qorsmith_view_import_commands.cpp).
  void RegisterImportCommands(qor::CommandTable& commands);
  void RegisterOverlayCommands(qor::CommandTable& commands);
  // The open commands the wizard's imports run: one side's obstacle or hole
  // array, an overlay of slot 0 (manoeuvre graphics) or 1 (enemy
  // situation); true when one was loaded.
  bool OnObstacleArrayOpen();
  bool OnHoleArrayOpen();
  bool OnOverlayGraphicsOpen(int slot);
  // A battle-plan service, then the units' markers, the overview and the
  // view's properties brought up to date.
  void RunBattlePlanCommand(const std::function<void(CQorsmithDoc&)>& service, bool markModified);
  // The Unit menu (qorsmith_view_unit_commands.cpp): units added, copied,
  // cut, pasted and deleted, unit lists, arrays and hierarchies opened;
  // the window-free part holds the clipboards.
  void RegisterUnitMenuCommands(qor::CommandTable& commands);
  qor::UnitMenu& UnitMenuCommands();
  // The unit menu's, the hierarchy tree's and the map's platoon and
  // company menus' commands (qorsmith_view_context_commands.cpp).
  void RegisterContextMenuCommands(qor::CommandTable& commands);
  // The tree menus' Cut, Delete and Paste over the view's cut buffer, the
  // element's Detach and the map menus' Create Package....
  void RegisterTreeClipboardCommands(qor::CommandTable& commands);
  // The map picture of a mode (0 colour, 1 contour, 2 contour over colour)
  // and whether the map names what it needs.
  void SetMapPicture(int mode);
  bool CanShowMapPicture(int mode) const;
  // Notices on the map for the application's map input; the first returns
  // the notice's answer.
  int ShowMapNotice(const std::string& text, const std::string& caption, float x, float y);
  void BeginMapNotice(const std::string& text, const std::string& caption, float x, float y);

  // --- view properties --------------------------------------------------------------
  // "default.vpl" of the data folder; false (and the defaults) when it is
  // missing or damaged.
  bool LoadViewProperties();
  void ApplyViewProperties() override;
  int StoreViewSettings(bool save) override;
  void ShowAIHelpMapAtZoom();
  void ApplyIconStyleToUnits();
  void ApplyIconSizeToUnits();
  CViewProperties* Properties() const { return m_properties.get(); }

  // --- overview map ---------------------------------------------------------------------
  bool HasOverviewBitmaps() const;
  void UpdateOverviewContents();
  void ShowOverviewMap();
  void HideOverviewMap(bool store);
  void RefreshOverviewMap() override;
  void OnOverviewClosed();
  void OnOverviewMapClosed() override { OnOverviewClosed(); }
  COverviewMapDialog* OverviewMap() const { return m_overview.get(); }
  bool IsOverviewShown() const { return m_overviewShown; }

  // --- the document's side (qor::BuilderView) ---------------------------------
  // The document's call, while a scenario is replaced or its map changes:
  // what names the old scenario's objects is dropped, not applied.
  void CancelToolModes() override;
  void CancelToolModes(bool finishOverlayStep);
  void ClearSelection() override;
  bool IsOverviewMapShown() const override { return m_overviewShown; }
  void HideOverviewMap() override { HideOverviewMap(false); }
  void UpdateOverviewMap() override { UpdateOverviewContents(); }
  void RedrawOverviewMap() override { RefreshOverviewMap(); }
  void RestoreZoomFromViewProperties() override { RestoreZoomLevel(); }
  bool IsVisible() const override { return isVisible(); }
  void ScrollToOrigin() override;

  // The per-level options the view copies from its properties.
  struct Options {
    bool destroyedVehicles = true, directionArrows = true, enemySittemp = false, fcExclude = false,
         gridLines = true, maneuverGraphics = true, rangeArcs = true, showFireControls = true,
         spotReportLog = false, unitToolTips = true, turretArrows = true;
    bool showVehicles = true, showPlatoons = true, showCompanies = true;
    bool showAllPaths = false, showAIHelpMap = false;
    int markerStyle = 1;
    float markerSize = 0.5f;
  };
  Options m_options;
  qor::BuilderToolState m_tool;

  // --- editing on the map (qorsmith_view_input.cpp) --------------------------------
  // The window-free controller the mouse and the keys drive.
  qor::BuilderInput& Input();
  bool IsToolModeActive() const { return m_tool.IsToolModeActive(); }
  bool IsViewBusy() const;
  // Unit1-Unit8, H1-H8 and Escape; false when the command did nothing.
  bool RunPickOrEscape(int id);
  // A client point (viewport pixels) as the controller takes it; false
  // outside the client area, without a map or without an elevation map.
  bool ClientToMapPoint(int cx, int cy, bool shift, qor::MapPoint* out) const;
  // Context menus are shown through it (tests choose without a screen).
  void SetMenuRunner(qor::MenuRunner runner) { m_menuRunner = std::move(runner); }

 protected:
  void OnZoomed() override;
  // A step past the outermost or the innermost level is refused.
  bool MayStepZoom(int step) const override;
  void PaintWithoutMap(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CreateInput();
  // The overlay flags of the current level for the map's drawing.
  int MapDrawFlags() const;
  // The units component when the document holds one.
  CQorUnits* PresentUnits() const;

  std::unique_ptr<CViewProperties> m_properties;
  std::unique_ptr<COverviewMapDialog> m_overview;
  bool m_overviewShown = false;
  bool m_titleLoaded = false;
  qor::MapPictureCache m_mapPicture;
  std::unique_ptr<qor::BuilderInputHost> m_inputHost;
  std::unique_ptr<qor::BuilderInput> m_input;
  qor::MenuRunner m_menuRunner;
  // Shared owners: the view's own file needs neither type complete.
  std::shared_ptr<qor::UnitMenuHost> m_unitMenuHost;
  std::shared_ptr<qor::UnitMenu> m_unitMenu;
  std::shared_ptr<qor::BuilderOrderCommands> m_orderCommands;
  std::shared_ptr<CFireOrderDialog> m_fireOrderDialog;
};
