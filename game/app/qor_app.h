#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/map_input.h"
#include "game/app/real_time_loop.h"
#include "gui/modal_dialog.h"
#include "model/battlefield/fire_mission_link.h"
#include "model/forces/ui/main_shortcuts.h"
#include "model/scenario/headless_app.h"

class QDialog;
class QWidget;
class CMessageBoxDialog;
class CVehicleSpecsDialog;

namespace qor {

namespace http {
class Client;
}

class CMainFrame;
class PassBoxClockHold;
struct DialogHooks;
class GameSession;
class GameView;
class ScreenSaverInhibitor;

// The game's application: the headless application (document, folders,
// settings, clock, display) with the main window, the event loop and the
// real-time loop. Questions become message boxes, the event pump lets window
// events through during a pass, and commands that replace the document wait
// until a running pass has ended.
class QorApp : public HeadlessApp, public ModalDialogHost {
 public:
  struct Options {
    // Sound through the desktop's audio output; tests keep the silent one.
    bool desktopSound = true;
    // Questions answered by the headless reply policy instead of message
    // boxes (tests).
    bool scriptedAnswers = false;
  };

  explicit QorApp(const std::filesystem::path& base = std::filesystem::current_path());
  QorApp(const std::filesystem::path& base, Options options);
  ~QorApp() override;

  // Start-up once the Qt application exists: the main window shown maximised,
  // the display made on the view, the bitmap set, the sound manager, the view
  // properties, the scenario named on the command line (if any) and the
  // caption. False when the program must end (the reason was shown and is
  // also on standard error).
  bool InitInstance(const std::vector<std::string>& args);
  // The start menu, then the event loop until the program quits; its exit code.
  int Run();

  CMainFrame* MainFrame() const { return m_frame.get(); }
  GameView* View() const;
  RealTimeLoop& Loop() { return m_loop; }
  bool IsMissionOpen() const { return m_missionOpen; }

  // --- AppServices --------------------------------------------------------------
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  bool FileDialog(const FileDialogRequest& request, std::string& path) override;
  // Lets the queued window events through (at most what is queued now).
  bool PumpOneEvent() override;
  void RefreshActiveView() override;
  void StoreViewSettings() override;
  bool OpenAddress(const std::string& address) override;
  void PostQuit() override;
  // The model's windows, made under the main window.
  std::unique_ptr<HierarchyTreeWindow> CreateHierarchyTreeWindow(CHierarchyArray* hierarchy) override;
  std::unique_ptr<LineListWindow> CreateFireMissionLog() override;
  bool ShowAIOrderSheet(CUOrdAIOrder* order, CHierarchyPlatoon* node, int x, int y, bool saveMode) override;
  // A model window's menu command runs once its menu has closed; its keys go
  // to the map view.
  void PostMenuCommand(int commandId) override;
  void ForwardKeyToView(int key, int modifiers) override;
  // A key typed in a model window through the main window's keyboard
  // shortcuts, their enabling worked out first: true when an enabled
  // command took it (and ran).
  bool TranslateMainShortcut(int key, int modifiers);
  // The main window as the model's windows reach it: its shortcuts and the
  // update handlers of its commands.
  MainWindowLink ModelWindowLink();
  // --- spot reports and the operations order's viewer ---
  std::unique_ptr<LineListWindow> CreateSpotReportLog(
      std::function<void(const std::string&)> choose) override;
  void ShowSpotReport(const CSpotReport& report) override;
  std::unique_ptr<DocumentViewer> CreateOrderViewer() override;
  // --- small dialogs, About box and web services ---
  // The text window, the map notices and the property dialogs (obstacles,
  // holes) under the main window.
  void ShowTextWindow(const std::string& text) override;
  void ShowMessageAtMapPoint(const std::string& title, const std::string& body, float x, float y) override;
  bool ShowMapNotice(const std::string& text, const std::string& caption, int x, int y, int mode) override;
  bool PropertyDialog(PropertyDialogRequest& request) override;
  // The Vehicle Specs viewer under the main window (made on its first page).
  bool HasSpecsViewer() override { return true; }
  void ShowSpecsPage(const std::string& page) override;
  // The viewer once a page was shown; null before.
  CVehicleSpecsDialog* SpecsViewer() const { return m_specsViewer.get(); }
  // What the game's dialogs need of the application: the main window's
  // shortcuts, the open-window counter, validation messages.
  DialogHooks GameDialogHooks();

  // --- commands -------------------------------------------------------------------
  // Runs `command` now, or once the running pass has ended when one runs:
  // commands that replace or empty the document never run under a pass.
  void RunWhenNoPass(std::function<void()> command);
  // The commands held back by a pass, in order.
  void RunHeldCommands();
  size_t HeldCommandCount() const { return m_held.size(); }

  // File New: the save question, then a new empty document.
  bool OnFileNew();
  // File Open, a dropped file and the command line: opens the scenario (held
  // while a pass runs; refused while the clock runs).
  void OpenScenarioFile(const std::string& path);
  // Open Saved Game once a saved game was chosen (held while a pass runs).
  void OpenSavedGame(const std::string& path);
  void OnOpenSavedGame();
  void OnRestartMission();
  bool CanRestartMission() const;
  void OnQuitMission();
  void OnSurrender();
  // The Multiplayer menu's Pass Units items follow the session's team-mates
  // (run as the menu's enabling is worked out); true when they changed.
  bool RebuildPassUnitsMenu();
  // File > Open Saved Game: the clock stopped and its display on; once the
  // hosting player of a session passed units, only in the deployment phase
  // with the scenario's units and map.
  bool CanOpenSavedGame();
  void OnAutoScroll();
  void OnSound();
  void OnOnlineHelp();
  void OnTutorial();
  void SetCompression(float rate);
  // The main window's close: false keeps it open.
  bool OnFrameClose();

  // --- main loop --------------------------------------------------------------------
  // The idle step; false only when the multiplayer dispatch failed.
  bool RunIdleStep();
  bool IsAutoScroll() const { return m_autoScroll; }
  // The view properties' Auto Scroll option.
  void SetAutoScroll(bool on) { m_autoScroll = on; }
  // A drag from the Unit Hierarchy window's tree: the window's scroll
  // toward the cursor (screen coordinates) while the drag runs; null ends it.
  void SetImageDrag(std::function<void(int x, int y)> dragScroll) { m_dragScroll = std::move(dragScroll); }
  // Game windows that take the mouse; Auto Scroll waits while any is open.
  void OnGameWindowOpened() { ++m_state.openWindowCount; }
  void OnGameWindowClosed() { m_state.openWindowCount = std::max(0, m_state.openWindowCount - 1); }

  // Where the idle step reads the cursor (screen coordinates); tests set it.
  void SetCursorSource(std::function<QPoint()> source) { m_cursorSource = std::move(source); }

  // The link file's values by key ("[help menu link]"); empty until the link
  // file is read.
  std::string GetLinkValue(const std::string& key) const;
  void SetLinkValue(const std::string& key, const std::string& value) { m_links[key] = value; }

  // --- small dialogs, About box and web services ---
  // Help > About: the About box, run modally (enabled while the clock stands).
  void OnAbout();
  // The link file refreshed from the web (when it or the settings name an
  // address) and its values read; always true.
  bool RefreshLinkFile();
  // The warning of a display of more than 24 bits per pixel, unless
  // "[disable contour over color]" is on; `depth` is read from the main
  // window's screen when negative.
  void CheckColorDepth(int depth = -1);
  // A finished multiplayer mission goes into the player record and, in a
  // lobby game, the record's counts to the lobby's results page.
  void PostArenaResults(bool won);
  // The background web requests (link file, lobby, results).
  http::Client& WebClient();
  // The map notice opened last while it is open (the map input's prompt).
  CMessageBoxDialog* MapNotice() const;
  // The session was arranged through the web lobby, where its results are
  // posted; set by the session.
  void SetLobbyGame(bool lobby) { m_lobbyGame = lobby; }
  bool IsLobbyGame() const { return m_lobbyGame; }

  // Recent files (4, newest first) through QSettings.
  void AddToRecentFiles(const std::string& path);
  std::vector<std::string> RecentFiles() const;

  // Enabling and check marks, status panes and the clock window brought up
  // to date (after commands, passes and idle steps).
  void UpdateFrame();
  // The screen saver is held off while the clock runs.
  void HoldScreenSaver(bool hold);

  // --- start menu and game-file dialogs ---
  // File Open: the mission chooser (or the "Begin a New Game" wizard), then
  // the scenario opened; true when a mission is open.
  bool OnFileOpen();
  // The scenario file to begin; false on Cancel.
  bool ChooseScenario(std::string* path);
  // The Load Saved Game (`load`) or Save Game dialog; the chosen file, inside
  // the save folder. The data folder is current again afterwards. A file
  // dialog for saved games (the document's save) is this dialog.
  bool ChooseSavedGame(std::string& path, bool load);
  void SetMissionOpen(bool open) { m_missionOpen = open; }
  bool IsImportedMission() const { return m_importedMission; }
  void SetImportedMission(bool imported) { m_importedMission = imported; }
  // The start page of "[start game page]" opens once a run.
  bool IsStartPageOpened() const { return m_startPageOpened; }
  void SetStartPageOpened() { m_startPageOpened = true; }
  // Where the builder program is looked for: the game program's folder.
  std::filesystem::path ProgramFolder() const;
  void SetProgramFolder(const std::filesystem::path& folder) { m_programFolder = folder; }
  // Questions answered by script (tests): the game's modal dialogs are then
  // handed to the dialog driver once shown, which acts on them as a player
  // would; without a driver they are cancelled unseen.
  bool IsScripted() const override { return m_options.scriptedAnswers; }
  void SetDialogDriver(DialogDriver driver) { m_dialogDriver = std::move(driver); }
  const DialogDriver& GetDialogDriver() const override { return m_dialogDriver; }
  void ModalBoxOpened() override;
  void ModalBoxClosed() override;
  QWidget* DialogParentWidget() const { return DialogParent(); }
  // The results page in the Mission Results window.
  void ShowMissionResultsWindow(const std::filesystem::path& page) override;
  // --- map input of AI order data (map_input.cpp) ---
  // Starts the entry of a datum of `kind` (limits `limitX`, `limitY`) with
  // the instruction box at the map point; false for a negative kind or
  // without a game map. Every tool mode of the view ends first.
  bool BeginMapInput(const std::string& dataName, const std::string& prompt, int kind, float limitX,
                     float limitY, float noticeX, float noticeY) override;
  // Records the OK state and enables the box's OK (without waiting for the
  // box to show).
  void EnableMapInputOK(bool enable) override;
  // Every field back to rest, the box closed and the AI order being placed
  // dropped (the data sheet's Cancel and the box's Cancel or close).
  void EndMapInput() override;
  // The box's Cancel or close: the input ends and the AI order being placed
  // is dropped.
  void CancelMapInput();
  // The box's OK: the entered datum goes to the AI order being placed.
  void AcceptMapInput(const std::string& text);
  // A mouse event of the map view (1 press, 2 move, 4 release) at a map
  // point; true when the input used it.
  bool OnMapInputMouse(int event, float x, float y);
  bool IsInMapInputState() const override { return IsMapInputActive(); }
  void HandleMapInputMouse(int kind, float x, float y) override { OnMapInputMouse(kind, x, y); }
  bool IsMapInputActive() const;
  bool IsMapInputOKEnabled() const;
  bool IsMapInputDragging() const;
  bool IsMapInputAwaitingClick() const;
  const MapInputEntry& MapInputStatus() const;
  // The map notice that prompts for the datum while the input runs.
  CMessageBoxDialog* MapInputWindow() const;
  // The datum being entered, then the order data's own graphics, over the
  // frame being drawn.
  void DrawMapInput();
  void DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size, float direction,
                           const std::string& text) override;
  void DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size, float angle,
                           const std::string& name, bool highlight);

  // --- the view's selection for the model's windows (map_input.cpp) ---
  int SelectTaskOrgInView(CHierarchyPlatoon* node, std::unique_ptr<CObject> group, bool centre) override;
  int ApplyOrderToGroup(int order, CObject* group) override;
  void OnPlatoonPathChanged(const CHierarchyPlatoon* platoon) override;
  // --- multiplayer session ---
  // The session of a multiplayer game; null outside one.
  GameSession* Session() const { return m_session.get(); }
  void SetSession(std::unique_ptr<GameSession> session);
  void SendSyncPayload(int type, const std::vector<uint8_t>& payload) override;
  bool SendSyncPayloadTo(int type, const std::vector<uint8_t>& payload, const std::string& player) override;
  // The fire-mission messages of the session; null outside one.
  FireMissionLink* GetFireMissionLink() override;
  // The mission's result (1 won) once a multiplayer mission has ended.
  int m_missionResult = 0;
  bool m_opponentsExited = false;

 private:
  void RegisterCommands();
  // Last Spot Report and Spot Report Log.
  void RegisterSpotReportCommands();
  void SetCaption();
  QWidget* DialogParent() const;

  Options m_options;
  std::unique_ptr<CMainFrame> m_frame;
  RealTimeLoop m_loop;
  std::unique_ptr<ScreenSaverInhibitor> m_screenSaver;
  std::deque<std::function<void()>> m_held;
  std::function<void(int, int)> m_dragScroll;
  std::function<QPoint()> m_cursorSource;
  std::map<std::string, std::string> m_links;
  // --- small dialogs, About box and web services ---
  std::unique_ptr<http::Client> m_http;
  QPointer<QObject> m_notice;  // the open map notice
  std::unique_ptr<CVehicleSpecsDialog> m_specsViewer;
  bool m_lobbyGame = false;
  bool m_missionOpen = false;
  bool m_autoScroll = true;
  // --- start menu and game-file dialogs ---
  void RegisterGameFileCommands();
  bool m_importedMission = false;
  bool m_startPageOpened = false;
  std::filesystem::path m_programFolder;
  DialogDriver m_dialogDriver;
  // One hold for each modal box standing, the innermost last.
  std::vector<std::unique_ptr<PassBoxClockHold>> m_boxHolds;
  // --- map input of AI order data ---
  // The shared controller holds the datum's state; the game's view, document
  // and notice answer its hooks.
  std::unique_ptr<MapInputController> MakeMapInputControl();
  std::unique_ptr<MapInputController> m_mapInputControl;
  QPointer<QObject> m_mapInputNotice;
  void CloseMapInputNotice();
  // --- multiplayer session ---
  std::unique_ptr<GameSession> m_session;
  std::vector<std::unique_ptr<GameSession>> m_retiredSessions;
  std::unique_ptr<FireMissionLink> m_fireMissionLink;
};

}  // namespace qor
