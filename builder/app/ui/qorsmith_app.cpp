#include "builder/app/ui/qorsmith_app.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <algorithm>
#include <iostream>
#include <system_error>

#include "builder/app/builder_commands.h"
#include "builder/app/builder_settings.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/toolbar_sets.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_doc_menu.h"
#include "builder/dialogs/ui/file_set_views.h"
#include "builder/equipedit/capability_editing.h"
#include "builder/equipedit/ui/capability_views.h"
#include "builder/equipedit/ui/equipment_dialog_views.h"
#include "builder/equipedit/ui/vehicle_views.h"
#include "builder/equipedit/vehicle_data_dialog.h"
#include "builder/equipedit/vehicle_weapon_dialog.h"
#include "builder/forceedit/edit_dialog_runner.h"
#include "builder/forceedit/ui/ai_order_data_dialog_views.h"
#include "builder/forceedit/ui/force_edit_views.h"
#include "builder/mapedit/ui/condition_form_view.h"
#include "builder/mapedit/ui/environment_dialog_views.h"
#include "builder/mapedit/ui/map_dialog_views.h"
#include "builder/mapedit/ui/obstacle_dialog_views.h"
#include "builder/view/ui/qorsmith_view.h"
#include "builder/wizard/ui/wizard_welcome_view.h"
#include "common/web/http_client.h"
#include "display/screen.h"
#include "gui/about_dialog.h"
#include "gui/link_refresh.h"
#include "gui/marker_bitmaps.h"
#include "gui/progress_window.h"
#include "gui/qt_services.h"
#include "gui/small_dialogs.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle_editors.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"

using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

namespace {

// The program's name in the settings store (recent files).
constexpr const char* kStoreName = "Qorsmith";

// Says why start-up ends on standard error as well as in the window.
void TellStandardError(const std::string& text) {
  std::string line = text;
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::cerr << "qorsmith: " << line << "\n";
}

}  // namespace

CQorsmithApp::CQorsmithApp(const std::filesystem::path& base) : CQorsmithApp(base, Options{}) {}

CQorsmithApp::CQorsmithApp(const std::filesystem::path& base, Options options)
    : HeadlessApp(base), m_options(options) {
  m_state.builder = true;
  qor::SetBuilder(this);
  // One builder document for the program's whole run.
  ReplaceDocument(std::make_unique<CQorsmithDoc>());
  m_mapInputControl = MakeMapInputControl();
  // The dismount radii start at their defaults.
  ApplyDismountRadiusRule(nullptr);
  m_folders.SetBase(base);
  ReadSetupFile();
  // The sound lists the builder edits load into the sound manager; the
  // builder plays nothing (the output stays the silent one).
  qor::SetSoundManager(std::make_unique<CSoundManager>());
  qor::RegisterEntryDialogViews(m_dialogViews);
  qor::RegisterFileSetDialogViews(m_dialogViews);
  qor::RegisterEquipmentDialogViews(m_dialogViews);
  qor::RegisterCapabilityDialogViews(m_dialogViews);
  qor::RegisterVehicleDialogViews(m_dialogViews);
  qor::InstalledVehicleEditors() = {qor::EditVehicleInDialog, qor::EditVehicleWeaponInDialog};
  qor::RegisterConditionDialogViews(m_dialogViews);
  qor::RegisterDataDialogViews(m_dialogViews);
  qor::RegisterForceEditViews(m_dialogViews);
  qor::RegisterMapDialogViews(m_dialogViews);
  qor::RegisterClockDialogViews(m_dialogViews);
  qor::RegisterEnvironmentDialogViews(m_dialogViews);
  qor::RegisterObstacleDialogViews(m_dialogViews);
  qor::RegisterWizardDialogViews(m_dialogViews);
}

CQorsmithApp::~CQorsmithApp() {
  if (qor::Builder() == this) qor::SetBuilder(nullptr);
  qor::InstalledVehicleEditors() = {};
  m_http.reset();
  m_frame.reset();
  // The marker pieces and the sound manager go before the display.
  MarkerPiecesSlot().reset();
  SoundManagerSlot().reset();
}

bool CQorsmithApp::FindDataDirectory() {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  if (ec) return false;
  m_folders.SetBase(current);
  return true;
}

bool CQorsmithApp::ReadSetupFile() {
  const std::optional<std::filesystem::path> setup = qor::Folders::ResolveIn(m_folders.Base(), "setup.txt");
  qor::ReadBuilderSettings(m_settings, setup ? *setup : std::filesystem::path());
  m_folders.SetCurrentToData();
  return true;
}

std::string CQorsmithApp::ModeSuffix() const { return qor::ModeSuffix(m_mode); }

void CQorsmithApp::SetCaption() {
  if (!m_frame) return;
  std::string caption = qor::BuilderCaption(GetSettings().GetString("[game title]"), m_mode);
  // Outside the Vantage Suite the scenario's title goes before it, as a
  // document window's caption does.
  const std::string& title = BuilderDocument().GetTitle();
  if (!m_vantageMode && !title.empty()) caption = title + " - " + caption;
  m_frame->setWindowTitle(qor::MessageText(caption));
}

CQorsmithDoc& CQorsmithApp::BuilderDocument() { return static_cast<CQorsmithDoc&>(Document()); }

// The flags live in the shared state, where the components' file sets
// read them too.
void CQorsmithApp::SetBattlePlanOpen(int side, bool open) {
  if (side == 1) m_state.enemyPlanOpen = open;
  if (side == 2) m_state.neutralPlanOpen = open;
}

bool CQorsmithApp::IsBattlePlanOpen(int side) const {
  return side == 1 ? m_state.enemyPlanOpen : side == 2 ? m_state.neutralPlanOpen : false;
}

void CQorsmithApp::AddToRecentFileList(const std::string& path) {
  qor::AddToRecentFiles(kStoreName, path);
  RefreshRecentFileMenu();
}

QWidget* CQorsmithApp::ViewWidget() const { return m_frame ? m_frame->View() : nullptr; }

QWidget* CQorsmithApp::DialogParent() const { return m_frame.get(); }

bool CQorsmithApp::InitInstance(const std::vector<std::string>& args) {
  // The framework's processing of the command line: the main window, then
  // File New (the empty document), or the scenario named.
  m_frame = std::make_unique<CMainFrame>(*this);
  m_frame->Create();
  RegisterCommands();
  // The scenario named, the first argument that is not a switch ("/word",
  // with no folder in it: a path begins with '/' too).
  std::string named;
  for (size_t i = 1; i < args.size() && named.empty(); ++i) {
    const std::string& a = args[i];
    const bool isSwitch = !a.empty() && a[0] == '/' && a.find('/', 1) == std::string::npos;
    if (!a.empty() && !isSwitch) named = a;
  }
  // Without a file named this is the first File New, which takes the
  // framework's path in every mode.
  if (named.empty()) DoFileNew();
  // The mode, fixed from here on ("/rozorer" first).
  m_mode = qor::ChooseBuilderMode(args);
  m_wizardMode = m_mode == qor::BuilderMode::Wizard;
  m_vantageMode = m_mode == qor::BuilderMode::Vantage;
  // The model's builder-side steps read the mode from the shared state.
  m_state.builderWizardMode = m_wizardMode;
  m_state.builderVantageMode = m_vantageMode;
  m_frame->showMaximized();
  QApplication::processEvents();

  // The application's copy of the view's global display values.
  m_autoScroll = true;
  m_viewGlobals = {1600, 0, 100, 4, 40, 0, 0, 1, 10, 1, 0, 1, 0, 1600, 1000, 0, 0};
  m_viewGlobalText = "AA0000";
  if (!CreateDisplay() || !RefreshLinkFile() || !LoadBitmapSet()) return false;
  ReadProtectList();
  if (m_wizardMode) {
    m_frame->InstallModeMenu(static_cast<int>(qor::BuilderMenuId::Wizard));
  } else if (m_vantageMode) {
    m_frame->InstallModeMenu(static_cast<int>(qor::BuilderMenuId::Vantage));
    m_frame->setWindowIcon(qor::VantageSuiteIcon());
    m_frame->SetToolBarMode(qor::kBuilderToolBarBase);
  }
  // The author's display options of "default.vpl"; a missing or damaged
  // file leaves the defaults, written again on close.
  if (CQorsmithView* view = m_frame->MapView()) {
    view->LoadViewProperties();
    view->ApplyViewProperties();
    SetViewMarkerOptions([view](float* scale, bool* nato) {
      if (scale) *scale = view->m_options.markerSize;
      if (nato) *nato = view->m_options.markerStyle != 0;
    });
  }
  // The scenario named on the command line, now that its map has a display
  // to load on; one that does not open leaves the empty document and the
  // document's message.
  if (!named.empty()) OpenDocumentFile(named);
  SetCaption();
  m_frame->Commands().UpdateAll();
  return true;
}

int CQorsmithApp::Run() {
  if (!m_frame) return 1;
  CheckColorDepth();
  // In wizard mode the author starts in the Scenario Wizard; leaving it
  // ends the program.
  if (m_wizardMode && !RunStartupWizard()) return 0;
  // The idle step runs whenever the event queue is drained.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   m_frame.get(), [this] {
                     RunIdleStep();
                     if (m_frame) m_frame->Commands().UpdateAll();
                   });
  return QApplication::exec();
}

bool CQorsmithApp::RunIdleStep() {
  if (m_state.openWindowCount < 0) m_state.openWindowCount = 0;
  // Edge scrolling needs the map view; the builder never reads network
  // messages here.
  return true;
}

// --- file commands ----------------------------------------------------------------------

bool CQorsmithApp::DoFileNew() {
  if (!m_firstNew.TakeFrameworkPath(m_wizardMode)) {
    OnWizardNew();
    return false;
  }
  CQorsmithDoc& doc = BuilderDocument();
  if (!doc.SaveModified()) return false;
  doc.OnNewDocument();
  m_state.gameYear.clear();
  ApplyDismountRadiusRule(nullptr);
  SetCaption();
  return true;
}

bool CQorsmithApp::DoFileOpen() {
  if (m_vantageMode) return false;
  if (m_wizardMode) {
    OnWizardOpen();
    return false;
  }
  qor::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "kzn";
  request.initialName = (m_folders.Data() / "*.kzn").string();
  std::string path;
  if (!FileDialog(request, path)) return false;
  const bool opened = OpenDocumentFile(path);
  SetCaption();
  return opened;
}

bool CQorsmithApp::OpenDocumentFile(const std::string& path) {
  CQorsmithDoc& doc = BuilderDocument();
  if (!doc.SaveModified()) return false;
  // The document adds a scenario it opened whole to the recent files.
  ApplyDismountRadiusRule(nullptr);
  const bool opened = doc.OnOpenDocument(path);
  if (!opened) doc.OnNewDocument();
  SetCaption();
  if (m_frame) m_frame->Commands().UpdateAll();
  return opened;
}

std::vector<std::string> CQorsmithApp::RecentFiles() const { return qor::RecentFiles(kStoreName); }

bool CQorsmithApp::OnFrameClose() {
  if (!BuilderDocument().SaveModified()) return false;
  // A clock test under way ends with the window, or its loop would hold the
  // program after the window went.
  StopClock();
  return true;
}

void CQorsmithApp::OnAbout() {
  CAboutDialog dialog(DialogParent(), AboutInfo());
  if (m_options.scriptedAnswers) return;
  dialog.exec();
}

CAboutDialog::Info CQorsmithApp::AboutInfo() {
  CAboutDialog::Info info;
  info.iconLink = GetLinkValue("[about icon link]");
  info.textLink = GetLinkValue("[about text link]");
  info.title = qor::BuilderCaption(GetSettings().GetString("[game title]"), m_mode);
  info.dataFolder = m_folders.Data();
  info.icon = QApplication::windowIcon().pixmap(32, 32);
  info.open = [this](const std::string& target) { return OpenAddress(target); };
  return info;
}

// --- display, pictures and the view ----------------------------------------------------

bool CQorsmithApp::CreateDisplay() {
  QWidget* view = ViewWidget();
  if (!view) {
    TellStandardError("stop1: the view has no window.");
    MessageBox("stop1", "", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  if (!Display() || !Display()->Create(std::max(1, view->width()), std::max(1, view->height()))) {
    TellStandardError("stop2: the display cannot be made on the view (" + std::to_string(view->width()) +
                      " x " + std::to_string(view->height()) + ").");
    m_state.displayReady = false;
    MessageBox("stop2", "", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  SetScreen(Display());
  m_state.displayReady = true;
  m_displayCreated = true;
  return true;
}

bool CQorsmithApp::LoadBitmapSet() {
  qor::MarkerSetChoice choice;
  choice.sheets = 3;
  choice.pieces = 8;
  choice.damagedEndsStartUp = false;
  std::string strips;
  auto check = [&](const char* key) {
    const std::string file = GetSettings().GetString(key);
    if (!qor::Folders::ResolveIn(m_folders.Data(), file))
      strips += "The file, '" + file + "', named in the setting, '" + key + "', was not found.\r\n";
  };
  check(qor::BuilderToolBarSetting(qor::kBuilderToolBarBase, true));
  for (int mode : qor::BuilderToolBarModes()) check(qor::BuilderToolBarSetting(mode, false));
  m_reportAppendix = strips;
  m_reportPending = !strips.empty();
  qor::LoadBitmapSet(choice);
  // No marker picture was missing: the strips have a report of their own.
  if (m_reportPending) ShowTextWindow("FILES NAMED IN SETUP.TXT NOT FOUND!\r\n\r\n");
  m_reportPending = false;
  m_reportAppendix.clear();
  return true;
}

void CQorsmithApp::RefreshUnitDisplay() {
  CQorsmithDoc& doc = BuilderDocument();
  CQorUnits* units = doc.GetUnits();
  CQorDatabase* database = doc.GetDatabase();
  if (units && database && m_viewMarkerOptions) {
    float scale = 1.0f;
    bool nato = false;
    m_viewMarkerOptions(&scale, &nato);
    units->SetDisplayOptions(database, scale, nato);
  }
  // The overview map is redrawn by its own window once the view has one.
  RefreshActiveView();
  if (QWidget* view = ViewWidget()) view->update();
}

bool CQorsmithApp::RefreshLinkFile() {
  if (!m_http) m_http = std::make_unique<qor::http::Client>();
  m_links = qor::RefreshLinkFileKeepingWindows(*m_http, m_folders.Base(), qor::kBuilderLinkFile,
                                               GetSettings().GetString("[default text download link]"));
  m_folders.SetCurrentToData();
  return true;
}

std::string CQorsmithApp::GetLinkValue(const std::string& key) const {
  auto it = m_links.find(key);
  return it == m_links.end() ? std::string() : it->second;
}

void CQorsmithApp::CheckColorDepth(int depth) {
  if (GetSettings().GetBool("[disable contour over color]")) return;
  if (depth < 0) {
    if (m_depthSource) {
      depth = m_depthSource();
    } else {
      QScreen* screen = m_frame && m_frame->screen() ? m_frame->screen() : QGuiApplication::primaryScreen();
      if (screen == nullptr) return;
      depth = screen->depth();
    }
  }
  if (depth <= 24) return;
  MessageBox(
      std::string("Qor Scenario Builder is designed for use with displays set to 24-bit color\r\nor "
                  "below.  Your display is currently set to ") +
          std::to_string(depth) +
          "-bit color.  For best\r\nperformance, reduce your color depth before using Qor Scenario "
          "Builder.\r\n" +
          "To do so, exit Qor Scenario Builder, right-click on the Desktop, select\r\n'Properties' and "
          "the 'Settings' tab, and change the setting in 'Color\r\n" +
          "Quality' to 24-bit or less.",
      "Warning!", MsgButtons::Ok, MsgIcon::Warning);
}

// --- clock ----------------------------------------------------------------------------------

void CQorsmithApp::StartClock() { StartScenarioClock(); }

void CQorsmithApp::StopClock() { StopScenarioClock(); }

bool CQorsmithApp::IsClockWindowOpen() const { return IsClockDisplayOn(); }

void CQorsmithApp::SetClockTime(int seconds) { GetScenarioClock().SetElapsed(CTimeSpan(seconds)); }

// --- protected names ----------------------------------------------------------------------

void CQorsmithApp::ReadProtectList() {
  if (auto path = qor::Folders::ResolveIn(m_folders.Base(), "protect.txt")) m_protected.Read(*path);
  m_folders.SetCurrentToData();
}

bool CQorsmithApp::IsProtected(qor::ProtectKind kind, const std::string& name) {
  return qor::IsProtectedSaveName(m_protected, m_vantageMode, kind, name);
}

bool CQorsmithApp::IsProtectedGameMapName(const std::string& name) {
  return IsProtected(qor::ProtectKind::GameMap, name);
}
bool CQorsmithApp::IsProtectedElevationMapName(const std::string& name) {
  return IsProtected(qor::ProtectKind::ElevationMap, name);
}
bool CQorsmithApp::IsProtectedAIMapName(const std::string& name) {
  return IsProtected(qor::ProtectKind::AIMap, name);
}
bool CQorsmithApp::IsProtectedDatabaseName(const std::string& name) {
  return IsProtected(qor::ProtectKind::Database, name);
}
bool CQorsmithApp::IsProtectedWeaponListName(const std::string& name) {
  return IsProtected(qor::ProtectKind::WeaponList, name);
}
bool CQorsmithApp::IsProtectedVehicleListName(const std::string& name) {
  return IsProtected(qor::ProtectKind::VehicleList, name);
}

// --- AppServices -----------------------------------------------------------------------------

MsgResult CQorsmithApp::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                   MsgIcon icon) {
  if (m_options.answers) return m_options.answers->MessageBox(text, caption, buttons, icon);
  if (m_options.scriptedAnswers) return HeadlessApp::MessageBox(text, caption, buttons, icon);
  const std::string title =
      caption.empty() ? qor::BuilderCaption(GetSettings().GetString("[game title]"), m_mode) : caption;
  return qor::ShowMessageBox(DialogParent(), text, title, buttons, icon);
}

bool CQorsmithApp::FileDialog(const qor::FileDialogRequest& request, std::string& path) {
  if (m_options.answers) return m_options.answers->FileDialog(request, path);
  if (m_options.scriptedAnswers) return HeadlessApp::FileDialog(request, path);
  return qor::RunFileDialog(DialogParent(), request, m_folders.Current(), path);
}

bool CQorsmithApp::RunMembersDialog(qor::DialogMembers& members) {
  return qor::RunEditMembersDialog(members);
}

bool CQorsmithApp::RunDialog(qor::DialogController& dialog) {
  if (m_options.answers) return m_options.answers->RunDialog(dialog);
  if (m_options.scriptedAnswers) return HeadlessApp::RunDialog(dialog);
  return qor::RunDialogView(m_dialogViews, DialogParent(), dialog);
}

bool CQorsmithApp::EditVehicleCapability(CVehicleCapability& capability,
                                         const std::vector<std::string>* weaponNames, CQorDatabase* db) {
  return qor::EditCapabilityInDialog(capability, weaponNames, db);
}

bool CQorsmithApp::HasVehicleCapabilityEditor(int typeBit) { return qor::HasCapabilityDialog(typeBit); }

bool CQorsmithApp::ChooseColor(uint32_t& colour) {
  if (m_options.scriptedAnswers) return HeadlessApp::ChooseColor(colour);
  return qor::RunColorDialog(DialogParent(), colour);
}

std::unique_ptr<qor::ProgressWindow> CQorsmithApp::CreateProgressWindow(const std::string& reason) {
  if (m_options.scriptedAnswers) return nullptr;
  return qor::MakeProgressWindow(DialogParent(), reason);
}

void CQorsmithApp::ShowTextWindow(const std::string& shown) {
  std::string text = shown;
  if (m_reportPending) {
    text += m_reportAppendix;
    m_reportPending = false;
  }
  m_textWindows.push_back(text);
  if (!m_frame || m_options.scriptedAnswers) return;
  // The window deletes itself once closed.
  new CTextWindowDlg(text, m_frame.get());
}

bool CQorsmithApp::PumpOneEvent() {
  bool ran = HeadlessApp::PumpOneEvent();
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    ran = dispatcher->processEvents(QEventLoop::AllEvents) || ran;
  }
  if (!ran) RunIdleStep();
  return ran;
}

void CQorsmithApp::PostQuit() {
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
