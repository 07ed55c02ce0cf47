#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "model/battlefield/map_picture.h"
#include "model/scenario/qor_doc.h"

class CNodeArray;
class CQorGameMap;
class CSpotReport;
class CTaskOrgArray;
class CViewProperties;
class QWidget;

namespace qor {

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
class CQorView : public QAbstractScrollArea, public qor::DocumentView {
 public:
  explicit CQorView(QWidget* parent = nullptr);
  ~CQorView() override;

  // The active document and its map; null while none is open.
  CQorDoc* GetDocument() const;
  CQorGameMap* GetMap() const;

  // --- coordinates, zoom and scrolling -----------------------------------------
  void MapPixelToLogical(int px, int py, int* x, int* y) const;
  void LogicalToMapPixel(int x, int y, int* px, int* py) const;
  bool CenterOnMapPixel(int px, int py);
  bool StepZoom(int step, bool keepSettings);
  void ApplyDefaultZoom();
  virtual void ScrollToClamped(int x, int y);
  // Invalidates the view; the frame is composed at the next paint.
  virtual void RefreshView(bool erase);
  // Scroll sizes from the map at the current zoom.
  void OnUpdate();
  void OnInitialUpdate();
  // The scroll view's position and total size, in logical coordinates.
  int GetScrollX() const;
  int GetScrollY() const;
  int GetTotalWidth() const { return m_totalWidth; }
  int GetTotalHeight() const { return m_totalHeight; }
  int GetLineWidth() const { return m_lineWidth; }
  int GetPageWidth() const { return m_pageWidth; }

  // --- services ---------------------------------------------------------------------
  bool IsCommandEnabled(unsigned id) const;
  void ShowSpotReport(const CSpotReport* report);
  void SetHierarchyTreeFlag(bool shown);
  void SetSpotReportLogFlag(bool shown);
  void SetFireMissionLogFlag();

  // --- view properties --------------------------------------------------------------
  bool LoadViewProperties();
  int StoreViewSettings(bool save);
  void ApplyViewProperties();
  CViewProperties* Properties() const { return m_properties.get(); }
  // View > Options: the dialog, then the properties applied.
  void EditViewOptions();

  // --- drawing ------------------------------------------------------------------------
  // Composes one whole frame in the back buffer and presents it.
  void OnDraw();
  void DrawRubberBand(int x1, int y1, int x2, int y2);
  void DrawLosFan(bool pickMode);
  void DrawToolMarkers();
  // The last frame presented (the back buffer's picture).
  const QImage& LastFrame() const { return m_frame; }
  // Composes a frame now, as a repaint would.
  void RenderNow();

  // --- the document's side ------------------------------------------------------
  void SetOpening(bool opening) override { m_opening = opening; }
  void CancelToolModes() override;
  bool CloseOverviewMap() override;
  void ReopenOverviewMap() override;
  void ResetInfoWindows() override {}
  void TakeNewScenario() override;
  void GetUnitDisplayValues(float* scale, bool* nato) override;
  void StartScenario() override;
  void ScrollToOrigin() override;
  void Refresh() override { RefreshView(false); }

  bool IsOpening() const { return m_opening; }
  bool AtMaxZoomIn() const { return m_atMaxZoomIn; }
  bool AtMaxZoomOut() const { return m_atMaxZoomOut; }
  bool IsRefreshPending() const { return m_refreshPending; }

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
  // The Auto Scroll option: the idle step scrolls the map at the window's
  // edges while it is set.
  bool m_autoScroll = true;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Client size over display size, per axis (1 while they agree).
  double StretchX() const;
  double StretchY() const;
  // Makes the display the viewport's size and tells the map.
  void MatchDisplayToViewport();
  void SetScrollPosition(int x, int y);
  void LoadTitleBitmap();
  void OnFramePresented(const qor::PixelView& frame);

  std::unique_ptr<CViewProperties> m_properties;
  bool m_opening = false;
  bool m_atMaxZoomIn = false;
  bool m_atMaxZoomOut = false;
  bool m_refreshPending = false;
  bool m_settingScroll = false;
  bool m_initialised = false;
  int m_totalWidth = 2500, m_totalHeight = 2500;
  int m_lineWidth = 25, m_lineHeight = 25, m_pageWidth = 625, m_pageHeight = 312;
  QImage m_title;
  QImage m_frame;
  bool m_painting = false;
  // --- frame composition: the map's picture kept between frames ---
  qor::MapPictureCache m_mapPicture;
  std::string m_statusText;
};

namespace qor {

// The active map view; null before one exists.
CQorView* ActiveMapView();

}  // namespace qor
