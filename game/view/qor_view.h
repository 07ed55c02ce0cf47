#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/screen.h"
#include "gui/command_table.h"
#include "gui/map_scroll_view.h"
#include "model/battlefield/map_picture.h"
#include "model/scenario/qor_doc.h"
// --- right button and context menus ---
#include "game/view/context_menus.h"

class CHierarchyPlatoon;
class CDataTipWnd;
class CNodeArray;
class COverviewMapDialog;
class CQorGameMap;
class CSpotReport;
class CTaskOrgArray;
class CFireOrderDialog;
class CQorUnits;
class CUnit;
class CViewProperties;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace qor {

// One order pick mode: priority order, command ids of the main, unit and
// hierarchy menus (0 none) and the order bit.
struct OrderPickMode {
  int priority;
  unsigned mainMenu, unitMenu, hierarchyMenu;
  int bit;
  const char* name;
};
inline constexpr OrderPickMode kOrderPickModes[16] = {
    {1, 33030, 33005, 33126, 0x1, "Stop"},
    {2, 33032, 33007, 33128, 0x2, "Hold Fire"},
    {3, 33033, 33008, 33129, 0x4, "Defilade"},
    {4, 33031, 33006, 33127, 0x8, "Sprint"},
    {5, 33034, 33023, 33340, 0x20, "Smoke"},
    {6, 33035, 33022, 33406, 0x40, "Radiate"},
    {7, 33037, 33009, 0, 0x80, "Max Range"},
    {8, 33038, 33010, 0, 0x100, "Field of Fire"},
    {9, 33042, 33014, 33130, 0x200, "March Speed"},
    {10, 33043, 33015, 33131, 0x400, "Hide On Contact"},
    {11, 33044, 33017, 33133, 0x800, "Engage On Contact"},
    {12, 33045, 33021, 33132, 0x1000, "Bypass Obstacles"},
    {13, 33046, 33020, 33134, 0x2000, "Dismount On Contact"},
    {14, 33222, 33221, 33219, 0x4000, "Do Not Emplace"},
    {15, 32875, 33018, 0, 0x8000, "Dismount"},
    {16, 33279, 33280, 33281, 0x10000, "Suppress"},
};
inline constexpr int kMaxRangeBit = 0x80, kFieldOfFireBit = 0x100, kMarchSpeedBit = 0x200,
                     kDismountBit = 0x8000, kSuppressBit = 0x10000;
// The order bit of a main, unit or hierarchy menu command id; 0.
int OrderBitForCommand(unsigned id);
// Key flags of the mouse handlers.
enum MouseFlags : unsigned { kMouseLeft = 0x1, kMouseRight = 0x2, kMouseShift = 0x4, kMouseControl = 0x8 };
unsigned KeyFlagsOf(const QMouseEvent* event);

// Command ids the view's command test knows.
enum ViewCommand : unsigned {
  kCmdZoomIn = 32781,
  kCmdZoomOut = 32782,
  kCmdFireMission = 32833,
  kCmdShowPath = 32862,
  kCmdFmLog = 33105,
  kCmdPaste = 57637,
  kCmdPasteInLine = 32863,
  kCmdDelete = 32864,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdStart = 32868,
  kCmdStop = 32869,
  kCmdOptions = 32934,
  kCmdOverviewMap = 33048,
  kCmdSpotReportLog = 33111,
  kCmdHierarchyTree = 33116,
  kCmdEsc = 33367,
};

// The interaction state the frame reads: tool modes, selection, rubber
// band, line-of-sight fans and path editing. The mouse and the commands
// change it; the frame only reads it.
struct ViewToolState {
  // Selection.
  bool unitsSelected = false;
  bool holesSelected = false;
  bool obstaclesSelected = false;
  std::unique_ptr<CTaskOrgArray> selection;
  // Rubber band, corners in map pixels.
  bool rubberBandOpen = false;
  int anchorX = 0, anchorY = 0, cornerX = 0, cornerY = 0;
  // LOS fan: a unit, or a map point.
  bool losFanMode = false;
  int losSide = 0, losPlan = 0, losUnit = -99;
  float losX = -99.0f, losY = -99.0f;
  bool groupLos = false;
  // Max-range and field-of-fire picks.
  bool maxRangePick = false;
  int maxRangeSide = 0, maxRangePlan = 0, maxRangeUnit = -99;
  bool fieldOfFirePick = false;
  int fieldOfFireSide = 0, fieldOfFirePlan = 0, fieldOfFireUnit = -99;
  // Fire mission mode.
  bool fireMissionMode = false;
  bool firingUnitChosen = false;
  int firingSide = 0, firingPlan = 0, firingUnit = -99;
  // Path edit.
  bool pathEdit = false;
  int pathPlan = 0, pathSide = 0, pathUnit = -99;
  std::string pathPlatoon;
  std::unique_ptr<CNodeArray> workingPath;
  bool hasPathClipboard = false;
  bool nodeDrag = false;
  bool nodeAppend = false;
  // Moves and drags under way.
  bool holeDrag = false, obstacleDrag = false, unitDrag = false;
  bool singleHoleMove = false, singleObstacleMove = false, singleUnitMove = false;
  // Mount, dismount, upload, deploy mines.
  bool mountMode = false, mountStage1 = false, mountStage2 = false;
  int mountSide = 0, mountPlan = 0, mountUnit = -99;
  int mountFit[2] = {0, -99};
  float mountFitValue = -99.0f;
  std::unique_ptr<CTaskOrgArray> mountingList;
  bool dismountMode = false;
  bool uploadMode = false, uploadStage1 = false, uploadStage2 = false;
  int carrierSide = 0, carrierPlan = 0, carrierUnit = -99;
  std::unique_ptr<CTaskOrgArray> carrierList;
  bool deployMinesMode = false, mineStage1 = false, mineStage2 = false;
  int mineSide = 0, minePlan = 0, mineUnit = -99;
  std::unique_ptr<CTaskOrgArray> mineLayerList;
  // The order pick bits of the active order pick mode (Smoke 0x20, Radiate 0x40).
  int orderPickBits = 0;
  // The tool-mode bit handed to the units' drawing.
  int toolModeBit = 0;
  // The unit information sheet's unit, whose detection lines are drawn.
  int infoSide = 0, infoPlan = 0, infoUnit = -99;

  // --- tool modes, drags and path editing (qor_view_modes.cpp) ---
  // The suppress pick and its unit.
  bool suppressPick = false;
  int suppressSide = 0, suppressPlan = 0, suppressUnit = -99;
  // Path edit: delete-nodes flag, the dragged and the appended node (-99).
  bool deleteNodes = false;
  int dragNodeIndex = -99, appendNodeIndex = -99;
  // The path clipboard (hasPathClipboard says whether it holds a path).
  std::unique_ptr<CNodeArray> pathClipboard;
  // The last map point of a drag: x as it came, y truncated.
  float dragX = 0.0f, dragY = 0.0f;
  // Single moves: the unit; the obstacle and the hole (index -99, side -1).
  int moveSide = 0, movePlan = 0, moveUnit = -99;
  int moveObstacle = -99, moveObstacleSide = -1;
  int moveHole = -99, moveHoleSide = -1;
  // Mount mode's hierarchy nodes (the mounting list's and the carriers').
  CHierarchyPlatoon* mountingNode = nullptr;
  CHierarchyPlatoon* carrierNode = nullptr;
  // Fire-control clipboard: maximum range and field of fire of a unit.
  bool hasFireControl = false;
  bool fcRangeSet = false, fcSectorSet = false;
  int fcRange = 0, fcSectorLeft = 0, fcSectorRight = 0;
  // The toolbar's button set the modes chose (0 base, 1 path edit, 2 fire
  // mission, 4 orders).
  int toolbarSet = 0;

  ViewToolState();
  ~ViewToolState();
  // Every mode back to rest; the selection stays.
  void CancelModes();
  bool IsBusy() const;
  // Some tool mode is on (a mode a command started, not the selection).
  bool IsAnyModeActive() const;
};

}  // namespace qor

// The game's map view: a scroll area whose viewport shows the drawing
// layer's back buffer. Every frame is composed in the back buffer (map
// picture, battlefield, units, interaction graphics in a fixed order) and
// presented in one go; the map scrolls by the tile map's position, which the
// scroll bars follow.
class CQorView : public qor::MapScrollView, public qor::DocumentView {
 public:
  explicit CQorView(QWidget* parent = nullptr);
  ~CQorView() override;

  // --- zoom and scrolling (the shared part is the base's) ----------------------
  void ApplyDefaultZoom();
  void OnInitialUpdate() override;

  // --- services ---------------------------------------------------------------------
  bool IsCommandEnabled(unsigned id) const;
  void ShowSpotReport(const CSpotReport* report);
  void SetHierarchyTreeFlag(bool shown);
  void SetSpotReportLogFlag(bool shown);
  void SetFireMissionLogFlag();

  // --- view properties --------------------------------------------------------------
  bool LoadViewProperties();
  int StoreViewSettings(bool save) override;
  void ApplyViewProperties() override;
  CViewProperties* Properties() const { return m_properties.get(); }
  // View > Options: the dialog, then the properties applied.
  void EditViewOptions();

  // --- drawing ------------------------------------------------------------------------
  // Composes one whole frame in the back buffer and presents it.
  void OnDraw() override;
  void DrawRubberBand(int x1, int y1, int x2, int y2);
  void DrawLosFan(bool pickMode);
  void DrawToolMarkers();
  // Draws the map's picture for the view as it stands and keeps it, so that
  // the next frame copies it (opening does this before the first frame).
  // The units' labels left by a zoom are laid out first.
  void PrepareMapPicture();
  // A new scenario's picture is drawn once, for the view the first frame
  // shows: this asks for it, and the prepare follows once the events queued
  // now have run, unless a frame or PrepareMapPicture comes first. Zoom
  // steps and centring in between draw nothing.
  void RequestMapPicture();
  bool IsMapPicturePending() const { return m_picturePending; }
  // The units' labels for the zoom level the view shows, laid out now if a
  // change of zoom left them to the next frame (frames, prepares and mouse
  // handlers call this; a zoom step alone lays out nothing).
  void SettleUnitLabels();
  bool AreUnitLabelsPending() const { return m_labelsPending; }

  // --- the document's side ------------------------------------------------------
  void SetOpening(bool opening) override { m_opening = opening; }
  void CancelToolModes() override;
  bool CloseOverviewMap() override;
  void ReopenOverviewMap() override;
  void ResetInfoWindows() override;
  void TakeNewScenario() override;
  void GetUnitDisplayValues(float* scale, bool* nato) override;
  void StartScenario() override;
  void ScrollToOrigin() override;
  void Refresh() override { RefreshView(false); }

  // --- overview map and data tip ----------------------------------------------
  // Shows the overview map when the map has the pictures for it and it is
  // not shown; with `store` the view settings are stored (not saved).
  void ShowOverviewMap(bool store);
  void HideOverviewMap(bool store);
  // The overview map takes the document's map and units.
  void UpdateOverviewMap();
  // The overview map's frame follows the view; it is repainted when shown.
  void RefreshOverviewMap() override;
  // The user closed the overview map: the flag cleared, the settings stored.
  void OnOverviewMapClosed() override;
  // The map has its elevation and a colour or contour picture.
  bool HasOverviewPictures() const;
  COverviewMapDialog* OverviewMap() const { return m_overview.get(); }
  // The tip that names what lies under the cursor; the mouse move feeds it
  // (CDataTipWnd::OnViewMouseMove) and the "Unit Tool Tips" option enables it.
  CDataTipWnd* DataTip() const { return m_dataTip.get(); }

  bool IsOpening() const { return m_opening; }

  // The display options of the current zoom level (from the view properties).
  struct DisplayOptions {
    int iconStyle = 1;
    float iconSize = 0.5f;
    float defaultZoom = 1.0f;
    bool destroyedVehicles = true, directionArrows = true, enemySittemp = false, fcExclude = false,
         gridLines = true, maneuverGraphics = true, rangeArcs = true, showFireControls = true,
         spotReportLog = false, unitToolTips = true, turretArrows = true, showAllPaths = false;
    bool showVehicles = true, showPlatoons = true, showCompanies = true;
  };
  DisplayOptions m_options;
  // Where a text for the status bar's first pane goes (the main window sets
  // it); the last text is kept.
  std::function<void(const std::string&)> m_statusSink;
  const std::string& StatusText() const { return m_statusText; }
  qor::ViewToolState m_tool;
  bool m_overviewShown = false;

  // --- tool modes and the selection (qor_view_modes.cpp) ---
  // Ends every tool mode and the selection: a pending path edit is applied
  // to its target first; the clipboards survive.
  // (CancelToolModes itself is declared with the document's side above.)
  // Unmarks the selected obstacles or holes and drops the selection.
  void ClearSelection();
  // Drops the selection's units that no longer exist (an empty selection
  // goes).
  void PruneSelection();
  // Makes `list` the units selection (the view owns it); *modeBit gets the
  // active order pick mode's bit; unless `dontApply` the mode takes the new
  // selection; `centre` centres the view on the node (else the first unit).
  // 0 for a null list, which leaves the selection alone.
  int SelectTaskOrg(CHierarchyPlatoon* node, std::unique_ptr<CTaskOrgArray> list, int* modeBit, bool centre,
                    bool dontApply);
  // Adds one unit, or every unit of a node, to the units selection (a new
  // one of that side when there is none); 0 for another side or no unit.
  int AddUnitToSelection(int index, int plan, int side);
  int AddNodeToSelection(CHierarchyPlatoon* node);
  // Hands a new units selection to the active mode (pick stages, else the
  // order of the order pick mode).
  void ApplyPickModeToSelection(CHierarchyPlatoon* node);
  // The order bit of the first active order pick mode by priority; 0.
  int GetToolModeBit() const;
  // A drag, move, node drag or rubber band is under way (map input too).
  bool IsDragInProgress() const;
  // A tool mode waits for clicks (map input awaiting a click too).
  bool IsToolModeActive() const;
  // The busy test of the command update handlers.
  bool IsBusy() const { return m_tool.IsBusy(); }
  // Live path edit: while the clock runs the working path goes to its
  // target at once; a refusal ends every mode. False when refused.
  bool ApplyLivePathEdit();
  // The working path to its target (unit or platoon); true when taken.
  bool CommitWorkingPath();
  // The toolbar's button set (through the main window when there is one).
  void SetToolbarSet(int set);
  void PlayPickSound();

  // Mode commands (main menu, unit menu, hierarchy menus). The toggles
  // remember whether the mode was on, end every mode and turn it on when it
  // was off; they answer whether the mode is on afterwards.
  // Order pick modes by order bit (0x1 Stop ... 0x10000 Suppress, see
  // qor::kOrderPickModes); the picks start with no picked unit.
  bool ToggleOrderPickMode(int bit);
  // Turns the mode on (no toggle) after ending the others; false for an
  // unknown bit.
  bool StartOrderPickMode(int bit);
  bool IsOrderPickModeOn(int bit) const;
  // The pick modes with a unit already picked (unit menu).
  bool StartPickWithUnit(int bit, int index, int plan, int side);
  bool TogglePathEditMode();
  // Path edit on with a unit's or a named platoon's path as the target.
  bool StartPathEditForUnit(int index, int plan, int side);
  bool StartPathEditForPlatoon(const std::string& name, int side);
  // Fire mission (main menu): a units selection becomes the firing units.
  bool ToggleFireMissionMode();
  bool StartFireMissionWithUnit(int index, int plan, int side);
  bool ToggleMountMode();
  bool ToggleDismountMode();
  bool ToggleUploadMode();
  bool ToggleDeployMinesMode();
  bool ToggleLosFanMode();
  // LOS fan from a unit (unit menu) or a map point.
  bool StartLosFanFromUnit(int index, int plan, int side);
  bool StartLosFanFromPoint(float x, float y);
  // The Delete command of path editing: toggles delete-nodes.
  bool ToggleDeleteNodes();
  // The Fire Mission Log's double click: {unit, plan, mission, side} of a
  // planned mission (its firing unit selected in fire mission mode), or
  // {x, y, ...} of a round with a negative side or mission; centres on the
  // point. False for another side's entry or a gone unit or mission.
  bool ShowFireMissionLogEntry(int a, int b, int mission, int side);

  // --- left button and mouse move (qor_view_mouse.cpp) ---
  // A map point under the cursor: client point converted to a map pixel,
  // a view pixel (the hit tests') and map units.
  struct MousePoint {
    int px = 0, py = 0;
    int vx = 0, vy = 0;
    float x = 0.0f, y = 0.0f;
  };
  // False outside the map (no map, no elevation file, or outside the
  // window unless `clamp`, which keeps a drag at the window's edge).
  bool ConvertMousePoint(int cx, int cy, bool clamp, MousePoint* out) const;
  // The message handlers: client point and key flags (qor::kMouse...).
  void OnLButtonDown(unsigned flags, int cx, int cy);
  void OnLButtonUp(unsigned flags, int cx, int cy);
  void OnLButtonDblClk(unsigned flags, int cx, int cy);
  void OnMouseMove(unsigned flags, int cx, int cy);
  // The unit under the point, searched on `wantedSide` (-1 any); -99.
  int UnitAt(const MousePoint& p, int wantedSide, int* plan, int* side) const;
  CUnit* ResolveUnit(int index, int plan, int side) const;
  // The hierarchy marker under the point among the markers shown; null.
  CHierarchyPlatoon* MarkerAt(const MousePoint& p, int* side, bool platoons, bool companies,
                              bool inputFilter) const;
  // A press may start a drag: deployment phase, no AI order being placed,
  // no drag or tool mode under way.
  bool MayStartDrag() const;
  void StartSelectionDrag(const MousePoint& p);
  void ShowDataTip(const std::string& text, uint32_t colour, int vx, int vy);
  // The Auto Scroll option: the idle step scrolls the map at the window's
  // edges while it is set.
  bool m_autoScroll = true;

  // --- keys, wheel, scroll bars and main-menu commands ---
  // A key (Qt key code; the keypad's digits as digits): scrolling and the
  // group keys 0 to 9. False when the key is not the view's.
  bool OnKeyDown(int key, bool shift);
  // Shift stores the selection as group n; without Shift group n becomes
  // the selection. False when nothing was stored or recalled.
  bool OnGroupKey(int n, bool shift);
  // A key pressed in another window (Qt key and modifiers).
  void ForwardKeyDown(int key, int modifiers);
  // The main menu's view commands join the command table.
  void RegisterMainMenuCommands(qor::CommandTable& commands);
  // --- right button and context menus (qor_view_context.cpp, hierarchy_commands.cpp) ---
  // The right button: the press offers itself to the active tool mode; the
  // release opens the menu of the unit or marker under the cursor, or a pick
  // list when several lie there. Points are viewport positions.
  void OnRButtonDown(const QPoint& point);
  void OnRButtonUp(const QPoint& point);
  void OnRButtonDblClk();
  // A tool mode holds the right button: no context menu opens.
  bool IsContextMenuBlocked() const;
  void ShowUnitMenu(int unit, int plan, int side, const QPoint& point);
  void ShowNodeMenu(CHierarchyPlatoon* node, const QPoint& point);
  // Each answers whether it handled the click.
  bool ShowUnitPickList(std::unique_ptr<CTaskOrgArray> list, const QPoint& point);
  bool ShowNodePickList(const std::vector<CHierarchyPlatoon*>& nodes, const QPoint& point);
  // The commands of the unit, marker and tree menus and of the pick lists:
  // false for an id that is none of them.
  bool RunContextCommand(int id);
  // Enabled and checked; disabled for an id that is none of them.
  qor::CommandTable::State ContextCommandState(int id);
  // Every context command into the main window's table.
  void RegisterContextCommands(qor::CommandTable& commands);
  // The platoon or company whose marker menu opened last, looked up afresh;
  // null when it is gone.
  CHierarchyPlatoon* ContextNode() const;
  // The unit information windows (unit sheet, unit dialog, hierarchy sheet).
  qor::InfoWindows& InfoWindows();
  // Right-button events are taken before the other buttons' handling.
  bool viewportEvent(QEvent* event) override;
  // Shows a context menu; tests replace it.
  qor::MenuRunner m_menuRunner;
  qor::ViewContextState m_context;

 protected:
  void OnCentring() override;
  void OnZoomed() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // The fire mission log, hierarchy tree, spot report log and overview map
  // opened or closed as the level's options say.
  void ApplyWindowOptions(int level);
  // --- keys, wheel, scroll bars and main-menu commands ---
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  CQorUnits* PresentUnits() const;
  // The units component holds units of some side.
  bool UnitsHeld() const;
  // The map has its elevation map and a colour or contour picture.
  bool IsMapShown() const;
  // Path edit is on with a unit or platoon target.
  bool HasPathTarget() const;
  void SetMapPicture(int mode);
  qor::CommandTable::State MapPictureState(int mode) const;
  void OnContourOverColor();
  void OnGroupLos();
  void OnOverviewMapCommand();
  void OnEchelonOption(int id);
  qor::CommandTable::State EchelonOptionState(int id) const;
  void OnPathUndo();
  void OnPathCut();
  void OnPathCopy();
  void OnPathDelete();
  void OnPathPaste(bool inLine);
  // The unit of the field-of-fire pick, else of the max-range pick; null.
  CUnit* FireControlSource(int* index, int* plan, int* side) const;
  void OnFcCopy();
  void OnFcDelete();
  void OnFcPaste();
  qor::CommandTable::State FcCopyState() const;
  qor::CommandTable::State FcDeleteState() const;
  void OnFireOrder();
  bool IsFireOrderOpen() const;
  void RegisterModeCommands(qor::CommandTable& commands);
  // The modeless Fire Order window (shared: its type stays out of this
  // header).
  std::shared_ptr<CFireOrderDialog> m_fireOrderDialog;

  std::unique_ptr<CViewProperties> m_properties;
  // --- overview map and data tip ---
  std::unique_ptr<COverviewMapDialog> m_overview;
  std::unique_ptr<CDataTipWnd> m_dataTip;
  bool m_opening = false;
  bool m_initialised = false;
  // --- frame composition: the map's picture kept between frames ---
  int MapPictureFlags() const;
  qor::MapPictureCache m_mapPicture;
  bool m_picturePending = false;
  // Labels as symbols (true) or pictures, for the zoom shown, not laid out yet.
  bool m_labelsPending = false;
  bool m_labelsAsSymbols = false;
  std::string m_statusText;
};

namespace qor {

// The active map view; null before one exists.
CQorView* ActiveMapView();

}  // namespace qor
