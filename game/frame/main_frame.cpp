/*
 * Builds the main window and keeps its toolbar, menus, status panes and clock window in step with
 * the game. Toolbar buttons, menu items and keys share the actions of one command table, which the
 * constructor names before Create uses it. Create loads and measures the base picture strip first,
 * then makes the toolbar, status bar, menus, map view and clock window. A later change of tool
 * mode repeats the load, measure and fill steps with another button set. Clock and weather texts
 * are read from the application services at each update, while close requests and dropped files go
 * on to the application object.
 */
#include "game/frame/main_frame.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_menu.h"
#include "gui/clock_window.h"
#include "gui/frame_bitmaps.h"
#include "gui/game_status_bar.h"

namespace qor {

namespace {

// Button sets: the common head, the mode's middle part and the common tail.
std::vector<int> MakeSet(std::initializer_list<int> middle) {
  // A 0 is a separator and takes no picture. The order matters because the pictures in the strip
  // are matched to buttons by position: adding, removing or moving a command here changes all four
  // sets and needs new strips.
  std::vector<int> set = {cmd::kRestartMission, cmd::kOpenSavedGame,  cmd::kSaveAs,        0,
                          cmd::kZoomIn,         cmd::kNoZoom,         cmd::kZoomOut,       cmd::kOverviewMap,
                          cmd::kShowVehicles,   cmd::kShowPlatoons,   cmd::kShowCompanies, 0,
                          cmd::kLosFan,         cmd::kLastSpotReport, cmd::kSpotReportLog, 0,
                          cmd::kShowPath};
  // The middle part brings its own separators. The path set starts without one, so Cut stands in
  // the same group as Show Path; the others start with 0.
  set.insert(set.end(), middle);
  for (int id : {cmd::kStartTime, cmd::kStopTime, 0, cmd::kChatLog, 0, cmd::kHelpTopics, cmd::kHelp})
    set.push_back(id);
  return set;
}

// Tool tips of the toolbar's commands (the menus give the others their texts).
const std::map<int, const char*>& ButtonTexts() {
  // These are first texts. BuildMenus later puts the menu's wording on the same actions, so "Zoom
  // In" becomes "Zoom &In"; of the commands listed here, just kHelpTopics and kHelp are not in the
  // menu and keep theirs.
  static const std::map<int, const char*> texts = {
      {cmd::kRestartMission, "&Restart Mission"},
      {cmd::kOpenSavedGame, "O&pen Saved Game..."},
      {cmd::kSaveAs, "&Save Game..."},
      {cmd::kZoomIn, "Zoom In"},
      {cmd::kNoZoom, "No Zoom"},
      {cmd::kZoomOut, "Zoom Out"},
      {cmd::kOverviewMap, "Overview Map"},
      {cmd::kShowVehicles, "Show Vehicles"},
      {cmd::kShowPlatoons, "Show Platoons"},
      {cmd::kShowCompanies, "Show Companies"},
      {cmd::kLosFan, "LOS Fan"},
      {cmd::kLastSpotReport, "&Last Spot Report"},
      {cmd::kSpotReportLog, "&Spot Report Log\t    R"},
      {cmd::kShowPath, "Show Path"},
      {cmd::kStartTime, "&Start\tG"},
      {cmd::kStopTime, "S&top\tS"},
      {cmd::kChatLog, "&Chat Log"},
      {cmd::kHelpTopics, "Help Topics"},
      {cmd::kHelp, "Help"},
      {cmd::kCut, "Cut"},
      {cmd::kCopy, "Copy"},
      {cmd::kPaste, "Paste"},
      {cmd::kPasteInLine, "Paste In Line"},
      {cmd::kDelete, "Delete"},
      {cmd::kFireMission, "Fire Mission"},
      {cmd::kFireOrder, "Fire Order"},
      {cmd::kFireMissionLog, "FM &Log...\t    L"},
      {cmd::kMount, "Mount"},
      {cmd::kDismount, "Dismount"},
      {cmd::kUpload, "Upload"},
      {cmd::kStop, "Stop"},
      {cmd::kSprint, "Sprint"},
      {cmd::kHoldFire, "Hold Fire"},
      {cmd::kDefilade, "Defilade"},
      {cmd::kMaxRange, "Max Range"},
      {cmd::kFieldFire, "Field Fire"},
      {cmd::kSuppress, "Suppress"},
      {cmd::kMarchSpeed, "March Speed"},
      {cmd::kHideOnContact, "Hide on Contact"},
      {cmd::kEngageOnContact, "Engage on Contact"},
      {cmd::kBypassObstacles, "Bypass Obstacles"},
  };
  return texts;
}

// Gives the setting that names a mode's picture strip. Modes are 0, 1, 2 and 4, so 3 or any other
// value falls to the base strip, matching the fallback in ButtonSet.
const char* BitmapSettingOf(int mode) {
  switch (mode) {
    case CMainFrame::kPathEdit: return "[path toolbar bitmap]";
    case CMainFrame::kFireMission: return "[fm toolbar bitmap]";
    case CMainFrame::kOrders: return "[orders toolbar bitmap]";
    default: return "[base toolbar bitmap]";
  }
}

}  // namespace

// The sets are built on the first call and live until the program ends, so the returned reference
// can be kept. The base set has 14 buttons in the head, 7 in the middle and 5 in the tail, 26 in
// all, and its strip needs as many pictures.
const std::vector<int>& CMainFrame::ButtonSet(int mode) {
  static const std::vector<int> base =
      MakeSet({0, cmd::kFireMission, 0, cmd::kMount, cmd::kDismount, cmd::kUpload, 0, cmd::kStop,
               cmd::kHoldFire, cmd::kDefilade, 0});
  static const std::vector<int> path =
      MakeSet({cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kPasteInLine, cmd::kDelete, 0, cmd::kFireMission, 0,
               cmd::kMount, cmd::kDismount, cmd::kUpload, 0, cmd::kStop, cmd::kHoldFire, cmd::kDefilade, 0});
  static const std::vector<int> fire =
      MakeSet({0, cmd::kFireMission, cmd::kFireOrder, cmd::kFireMissionLog, 0, cmd::kMount, cmd::kDismount,
               cmd::kUpload, 0, cmd::kStop, cmd::kHoldFire, cmd::kDefilade, 0});
  static const std::vector<int> orders =
      MakeSet({0, cmd::kFireMission, 0, cmd::kMount, cmd::kDismount, cmd::kUpload, 0, cmd::kStop,
               cmd::kSprint, cmd::kHoldFire, cmd::kDefilade, cmd::kMaxRange, cmd::kFieldFire, cmd::kSuppress,
               cmd::kMarchSpeed, cmd::kHideOnContact, cmd::kEngageOnContact, cmd::kBypassObstacles, 0});
  switch (mode) {
    case kPathEdit: return path;
    case kFireMission: return fire;
    case kOrders: return orders;
    default: return base;
  }
}

void CMainFrame::NameCommands(CommandTable& commands) {
  for (const auto& [id, text] : ButtonTexts()) commands.Action(id, QString::fromLatin1(text));
}

CMainFrame::CMainFrame(QorApp& app) : m_app(app) {
  // Qt delivers drops only to widgets that accept them; without this OnFileDropped would not be
  // reached.
  setAcceptDrops(true);
  NameCommands(m_commands);
}

CMainFrame::~CMainFrame() {
  // The view and the clock window go before the children Qt deletes.
  m_clock.reset();
  // Being written out, this order holds even if the members are rearranged in the header.
  m_view.reset();
}

// The two checks come before anything is built, so a false result leaves the window without
// toolbar, menus, view or clock. A missing map view is not a failure: the result is still true,
// and users of View() must allow for null.
bool CMainFrame::Create() {
  QSize button;
  QSize image;
  // Loading comes first because the sizes are worked out from the picture loaded last.
  if (!LoadToolbarBitmap(kBase)) return false;
  if (!ComputeToolbarSizes(kBase, &button, &image)) return false;
  MakeToolBar();
  FillToolBar(ButtonSet(kBase), kBase, button, image, true);

  StatusPaneIds panes;
  panes.message = cmd::kPaneMessage;
  panes.caps = cmd::kPaneCaps;
  panes.num = cmd::kPaneNum;
  panes.scroll = cmd::kPaneScroll;
  panes.elapsed = cmd::kPaneElapsed;
  panes.gameTime = cmd::kPaneGameTime;
  panes.weather = cmd::kPaneWeather;
  panes.light = cmd::kPaneLight;
  MakeStatusBar(App().GetSettings().GetBool("[no clock dialog]"), panes);
  BuildMenus();
  // Prompts of the pane 0 while the mouse rests on a button (the fly-by).
  for (int mode : {kBase, kPathEdit, kFireMission, kOrders}) SetStatusTips(ButtonSet(mode));
  m_view = MakeMapView(m_app, this);
  if (m_view) setCentralWidget(m_view->Widget());
  m_clock = std::make_unique<ClockWindow>(this);
  return true;
}

bool CMainFrame::LoadToolbarBitmap(int mode) { return LoadToolbarPicture(BitmapSettingOf(mode)); }

// A 416 x 15 strip for the 26 base buttons gives images of 16 x 15 and buttons of 23 x 21. Unknown
// modes are refused here, whereas ButtonSet would quietly give the base set.
bool CMainFrame::ComputeToolbarSizes(int mode, QSize* button, QSize* image) const {
  if (mode != kBase && mode != kPathEdit && mode != kFireMission && mode != kOrders) return false;
  return ToolbarSizes(PictureSize(), ButtonSet(mode), button, image);
}

bool CMainFrame::SetToolBarMode(int mode) {
  // There is no toolbar until Create has got past its checks.
  if (!ToolBar()) return false;
  // Unknown modes become the base mode before the size check, which would refuse them.
  if (mode != kPathEdit && mode != kFireMission && mode != kOrders) mode = kBase;
  QSize button;
  QSize image;
  if (!LoadToolbarBitmap(mode) || !ComputeToolbarSizes(mode, &button, &image)) {
    // The old buttons stay usable, but their pictures go, since the strip for the new mode could
    // not be used.
    DropToolBarImages();
    return false;
  }
  FillToolBar(ButtonSet(mode), mode, button, image, true);
  return true;
}

QMenu* CMainFrame::Menu(const QString& title) {
  for (QAction* a : menuBar()->actions()) {
    // The title is compared as stored, mnemonic included: "&File" finds the File menu, while
    // "File" matches nothing and adds a second menu at the end.
    if (a->menu() && a->text() == title) return a->menu();
  }
  return menuBar()->addMenu(title);
}

void CMainFrame::BuildMenus() {
  // This clears the menu bar first, so a menu added earlier through Menu() would be dropped.
  BuildMainMenu(menuBar(), m_commands);
  InstallAccelerators(this, m_commands);
}

void CMainFrame::UpdateStatusPanes() {
  CGameStatusBar* bar = StatusBar();
  if (!bar) return;
  if (m_view) bar->SetPaneText(cmd::kPaneMessage, QString::fromStdString(m_view->StatusText()));
  // The message pane above is updated in any case; the rest needs a bar made with clock panes.
  if (!bar->HasClockPanes()) return;
  AppServices& app = App();
  const bool on = app.IsClockDisplayOn();
  const CClockWnd& clock = app.GetScenarioClock().Window();
  QString elapsed;
  QString gameTime;
  if (on) {
    elapsed = QString::fromStdString(clock.elapsedText);
    // An elapsed text "1:30" with the speed text "4/1" shows as "1:30 (4/1)"; without a speed text
    // the brackets are left out.
    if (!clock.speedText.empty()) elapsed += " (" + QString::fromStdString(clock.speedText) + ")";
    gameTime = QString::fromStdString(clock.gameTimeText);
  }
  // With the clock display off, the panes are still written, with empty text, so that old times do
  // not stay visible.
  bar->SetPaneText(cmd::kPaneElapsed, elapsed, on);
  bar->SetPaneText(cmd::kPaneGameTime, gameTime, on);
  const QString weather = QString::fromStdString(app.GetActiveWeatherName());
  // Like the clock panes, the weather waits for the clock display.
  bar->SetPaneText(cmd::kPaneWeather, weather, on && !weather.isEmpty());
  // The update runs first, even when there is no light pane; its result then limits repainting to
  // the times it reports a change.
  if (bar->UpdateIllumination() && bar->LightPane()) bar->LightPane()->update();
}

void CMainFrame::SyncClockWindow() {
  // The clock window is made in the last step of Create, so it is null before that.
  if (m_clock) m_clock->Sync(App().GetScenarioClock().Window());
}

bool CMainFrame::OnCloseRequested() { return m_app.OnFrameClose(); }

void CMainFrame::OnFileDropped(const std::string& path) { m_app.OpenScenarioFile(path); }

}  // namespace qor
