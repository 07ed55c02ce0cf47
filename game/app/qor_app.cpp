#include "game/app/qor_app.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <iostream>
#include <system_error>

#include "common/byte_string.h"
#include "common/web/http_client.h"
#include "display/screen.h"
#include "game/app/box_clock_hold.h"
#include "game/app/game_view.h"
#include "game/app/map_input.h"
#include "game/app/screen_saver.h"
#include "game/app/start_menu.h"
#include "game/frame/main_frame.h"
#include "game/multiplayer/game_session.h"
#include "game/view/qor_view.h"
#include "gui/desktop_links.h"
#include "gui/marker_bitmaps.h"
#include "gui/qt_services.h"
#include "gui/qt_sound_output.h"
#include "gui/small_dialogs.h"
#include "model/battlefield/ui/fire_mission_log_dialog.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/ui/vehicle_specs_dialog.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "model/orders/ui/ai_order_sheet.h"

namespace qor {

namespace {

// Says why start-up ends on standard error as well as in the window.
void TellStandardError(const std::string& text) {
  std::string line = text;
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::cerr << "qor: " << line << "\n";
}

}  // namespace

QorApp::QorApp(const std::filesystem::path& base) : QorApp(base, Options{}) {}

QorApp::QorApp(const std::filesystem::path& base, Options options)
    : HeadlessApp(base), m_options(options), m_loop(*this) {
  m_screenSaver = std::make_unique<ScreenSaverInhibitor>();
  m_mapInputControl = MakeMapInputControl();
}

QorApp::~QorApp() {
  m_session.reset();
  m_retiredSessions.clear();
  // Requests still running are cancelled and waited for.
  m_http.reset();
  m_held.clear();
  // The viewer's window stands under the main window.
  m_specsViewer.reset();
  m_frame.reset();
  // The sound manager and the marker pieces go before the display.
  SoundManagerSlot().reset();
  MarkerPiecesSlot().reset();
}

GameView* QorApp::View() const { return m_frame ? m_frame->View() : nullptr; }

QWidget* QorApp::DialogParent() const { return m_frame.get(); }

std::unique_ptr<HierarchyTreeWindow> QorApp::CreateHierarchyTreeWindow(CHierarchyArray* hierarchy) {
  return CreateUnitHierarchyWindow(
      hierarchy, DialogParent(),
      [this]() -> QWidget* {
        GameView* view = View();
        QWidget* widget = view ? view->Widget() : nullptr;
        // The client area of a scrolling view is its viewport.
        if (auto* scrolling = qobject_cast<QAbstractScrollArea*>(widget)) return scrolling->viewport();
        return widget;
      },
      ModelWindowLink());
}

std::unique_ptr<LineListWindow> QorApp::CreateFireMissionLog() {
  FireMissionLogHooks hooks;
  // Keys typed in the log act on the map.
  // A double-clicked line selects and centres what it names on the map.
  hooks.showEntry = [](const RecordLineWindow::LineRecord& r) {
    if (CQorView* view = ActiveMapView()) view->ShowFireMissionLogEntry(r[0], r[1], r[2], r[3]);
  };
  hooks.forwardKey = [this](QKeyEvent* event) {
    if (GameView* view = View(); view && view->Widget()) QCoreApplication::sendEvent(view->Widget(), event);
  };
  return MakeFireMissionLog(DialogParent(), std::move(hooks));
}

void QorApp::PostMenuCommand(int commandId) {
  if (!m_frame) return;
  QTimer::singleShot(0, m_frame.get(), [this, commandId] {
    if (m_frame) m_frame->Commands().Run(commandId);
  });
}

void QorApp::ForwardKeyToView(int key, int modifiers) {
  GameView* view = View();
  if (!view || !view->Widget()) return;
  QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
  QCoreApplication::sendEvent(view->Widget(), &press);
}

bool QorApp::TranslateMainShortcut(int key, int modifiers) {
  if (!m_frame) return false;
  // The enabling as the menu would show it now: the main window is not the
  // active one, so its own refresh before a shortcut has not run.
  m_frame->Commands().UpdateAll();
  QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
  return TranslateMainAccelerators(m_frame.get(), &press);
}

MainWindowLink QorApp::ModelWindowLink() {
  MainWindowLink link;
  link.translateShortcut = [this](int key, int modifiers) { return TranslateMainShortcut(key, modifiers); };
  link.commandState = [this](int id) {
    if (!m_frame) return MenuCommandState{};
    const CommandTable::State state = m_frame->Commands().StateOf(id);
    return MenuCommandState{state.enabled, state.checked};
  };
  return link;
}

bool QorApp::ShowAIOrderSheet(CUOrdAIOrder* order, CHierarchyPlatoon* node, int x, int y, bool saveMode) {
  GameView* view = View();
  if (view) view->CancelToolModes();
  return OpenAIOrderSheet(DialogParent(), view ? view->Widget() : nullptr, order, node, x, y, saveMode) !=
         nullptr;
}

bool QorApp::InitInstance(const std::vector<std::string>& args) {
  std::error_code ec;
  if (!std::filesystem::is_directory(m_folders.Data(), ec)) {
    // The bitmap set (toolbar, status bar and markers) is read from there.
    TellStandardError("Invalid Directory: no \"Data\" folder in " + m_folders.Base().string() +
                      "; the toolbar, illumination and marker bitmaps are read from it.");
    MessageBox("Invalid Directory", "", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  m_frame = std::make_unique<CMainFrame>(*this);
  if (!m_frame->Create()) {
    const std::string text = "The main window cannot be made: the toolbar bitmap \"" +
                             GetSettings().GetString("[base toolbar bitmap]") +
                             "\" does not load from the data folder " + m_folders.Data().string() + ".";
    TellStandardError(text);
    MessageBox(text, "Error!", MsgButtons::Ok, MsgIcon::Error);
    m_frame.reset();
    return false;
  }
  RegisterCommands();
  m_frame->showMaximized();
  QApplication::processEvents();

  // The view has its window: the display on its client size.
  GameView* view = View();
  QWidget* viewWidget = view ? view->Widget() : nullptr;
  if (!viewWidget) {
    TellStandardError("stop1: the map view has no window.");
    MessageBox("stop1", "", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  m_state.fireOrder = FireOrderSettings{};
  if (!Display() || !Display()->Create(viewWidget->width(), viewWidget->height())) {
    TellStandardError("stop2: the display cannot be made on the view (" +
                      std::to_string(viewWidget->width()) + " x " + std::to_string(viewWidget->height()) +
                      ").");
    m_state.displayReady = false;
    MessageBox("stop2", "", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  SetScreen(Display());
  m_state.displayReady = true;
  RefreshLinkFile();
  if (!LoadBitmapSet()) {
    TellStandardError("the marker bitmap set does not load from " + m_folders.Data().string() + ".");
    return false;
  }
  if (m_options.desktopSound) SetSoundOutput(std::make_unique<QtSoundOutput>());
  SetSoundManager(std::make_unique<CSoundManager>());
  view->LoadViewProperties();
  // The scenario named on the command line, now that its map has a display
  // to load on. One that does not open leaves the game without a mission.
  if (args.size() > 1 && !args[1].empty()) OpenScenarioFile(args[1]);
  SetCaption();
  UpdateFrame();
  return true;
}

int QorApp::Run() {
  if (!m_frame) return 1;
  // The idle step runs whenever the event queue is drained.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   m_frame.get(), [this] {
                     RunIdleStep();
                     UpdateFrame();
                   });
  CheckColorDepth();
  if (!RunStartDialog(*this)) {
    m_frame->close();
    return 0;
  }
  return QApplication::exec();
}

void QorApp::SetCaption() {
  if (m_frame) m_frame->setWindowTitle(MessageText(GetSettings().GetString("[game title]")));
}

// --- AppServices -------------------------------------------------------------------------

MsgResult QorApp::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                             MsgIcon icon) {
  const PassBoxClockHold hold(*this);
  if (m_options.scriptedAnswers) return HeadlessApp::MessageBox(text, caption, buttons, icon);
  const std::string title = caption.empty() ? GetSettings().GetString("[game title]") : caption;
  return ShowMessageBox(DialogParent(), text, title, buttons, icon);
}

bool QorApp::FileDialog(const FileDialogRequest& request, std::string& path) {
  // Saved games are chosen in the game's own dialogs.
  if (request.defaultExt == "asg") return ChooseSavedGame(path, request.open);
  if (m_options.scriptedAnswers) return HeadlessApp::FileDialog(request, path);
  return RunFileDialog(DialogParent(), request, m_folders.Current(), path);
}

bool QorApp::PumpOneEvent() {
  bool ran = HeadlessApp::PumpOneEvent();
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    ran = dispatcher->processEvents(QEventLoop::AllEvents) || ran;
  }
  if (!ran) RunIdleStep();
  return ran;
}

void QorApp::RefreshActiveView() {
  if (GameView* view = View()) view->Refresh();
}

void QorApp::StoreViewSettings() {
  if (GameView* view = View()) view->StoreViewSettings();
}

bool QorApp::OpenAddress(const std::string& address) {
  // Web addresses and pages inside the base folder only, through the
  // desktop's handler.
  return OpenLink(address, m_folders.Base());
}

void QorApp::PostQuit() { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); }

// --- held commands -------------------------------------------------------------------------

void QorApp::RunWhenNoPass(std::function<void()> command) {
  if (m_loop.IsInPass() || Document().IsPassRunning()) {
    m_held.push_back(std::move(command));
    // The loop runs them after its pass; outside the loop the event loop
    // does once the pass that let this event through has returned.
    if (!m_loop.IsLooping() && m_frame) QTimer::singleShot(0, m_frame.get(), [this] { RunHeldCommands(); });
    return;
  }
  command();
  UpdateFrame();
}

void QorApp::RunHeldCommands() {
  while (!m_held.empty() && !m_loop.IsInPass() && !Document().IsPassRunning()) {
    std::function<void()> command = std::move(m_held.front());
    m_held.pop_front();
    command();
  }
  UpdateFrame();
}

// --- recent files ----------------------------------------------------------------------------

void QorApp::AddToRecentFiles(const std::string& path) { qor::AddToRecentFiles("Qor", path); }

std::vector<std::string> QorApp::RecentFiles() const { return qor::RecentFiles("Qor"); }

std::string QorApp::GetLinkValue(const std::string& key) const {
  auto it = m_links.find(key);
  return it == m_links.end() ? std::string() : it->second;
}

void QorApp::UpdateFrame() {
  if (!m_frame) return;
  m_frame->Commands().UpdateAll();
  m_frame->UpdateStatusPanes();
  m_frame->SyncClockWindow();
}

void QorApp::HoldScreenSaver(bool hold) {
  if (m_screenSaver) m_screenSaver->Hold(hold);
}

}  // namespace qor
