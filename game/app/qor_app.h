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

#include "game/app/real_time_loop.h"
#include "model/scenario/headless_app.h"

class QWidget;
class CMessageBoxDialog;

namespace qor {

namespace http {
class Client;
}

class CMainFrame;
class GameView;
class ScreenSaverInhibitor;

// The game's application: the headless application (document, folders,
// settings, clock, display) with the main window, the event loop and the
// real-time loop. Questions become message boxes, the event pump lets window
// events through during a pass, and commands that replace the document wait
// until a running pass has ended.
class QorApp : public HeadlessApp {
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
  // --- small dialogs, About box and web services ---
  // The text window, the map notices and the property dialogs (obstacles,
  // holes) under the main window.
  void ShowTextWindow(const std::string& text) override;
  void ShowMessageAtMapPoint(const std::string& title, const std::string& body, float x, float y) override;
  bool ShowMapNotice(const std::string& text, const std::string& caption, int x, int y, int mode) override;
  bool PropertyDialog(PropertyDialogRequest& request) override;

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

 private:
  void RegisterCommands();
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
  bool m_lobbyGame = false;
  bool m_missionOpen = false;
  bool m_autoScroll = true;
};

}  // namespace qor
