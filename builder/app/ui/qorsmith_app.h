#pragma once

#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_host.h"
#include "builder/app/builder_modes.h"
#include "builder/app/protect_list.h"
#include "gui/about_dialog.h"
#include "gui/dialog_view.h"
#include "model/orders/map_input.h"
#include "model/scenario/headless_app.h"

class CQorsmithDoc;

class CMainFrame;
class CMessageBoxDialog;
class QPrinter;
class QWidget;

namespace qor::http {
class Client;
}

// The scenario builder's application: the headless application (document,
// folders, settings, clock, display) with the builder's settings, its three
// modes, the protected names, the main window and the event loop. Runs on
// the main thread alone; it starts no thread and speaks to no network peer.
class CQorsmithApp : public qor::HeadlessApp, public qor::BuilderHost {
 public:
  struct Options {
    // Questions answered by the headless reply policy instead of message
    // boxes (tests).
    bool scriptedAnswers = false;
    // Where message boxes, file dialogs and dialogs go instead of windows
    // (tests driving the real program with a script); not owned.
    qor::AppServices* answers = nullptr;
  };

  // The base folder is the current folder at start; its "Data" folder the
  // data folder. The builder's "setup.txt" keys are read there.
  explicit CQorsmithApp(const std::filesystem::path& base = std::filesystem::current_path());
  CQorsmithApp(const std::filesystem::path& base, Options options);
  ~CQorsmithApp() override;

  // The data folder from the current folder; false (nothing set) when the
  // current folder cannot be read.
  bool FindDataDirectory();
  // The builder's settings over their built-in values; always true.
  bool ReadSetupFile();

  // Start-up once the Qt application exists: the main window with the
  // empty document (or the scenario named on the command line), the mode,
  // the window shown maximised, the display on the view, the link file,
  // the marker pictures, the protected names, the mode's menu, toolbar and
  // caption. False when the program must end (said in a box and on
  // standard error).
  bool InitInstance(const std::vector<std::string>& args);
  // The colour-depth warning, then the event loop until the program quits;
  // its exit code.
  int Run();

  // --- modes ---------------------------------------------------------------
  qor::BuilderMode Mode() const { return m_mode; }
  bool IsWizardMode() const override { return m_wizardMode; }
  bool IsVantageMode() const { return m_vantageMode; }
  bool IsVantageSuiteMode() const override { return m_vantageMode; }
  bool IsFirstNewPending() const { return m_firstNew.IsFirstNewPending(); }
  // " Vantage Suite" or " Scenario Builder".
  std::string ModeSuffix() const;
  // The main window's caption: the game title and the mode suffix, after
  // the scenario's title (not in the Vantage Suite).
  void SetCaption();

  // --- file commands -------------------------------------------------------
  // File New: the framework's path (the save question and the empty
  // document) outside wizard mode and for the very first New; the wizard's
  // New (OnWizardNew) otherwise. True when the framework's path made the
  // empty document.
  bool DoFileNew();
  // File Open: nothing in the Vantage Suite mode; the wizard's Open in
  // wizard mode; the file dialog, then the scenario, in full mode.
  bool DoFileOpen();
  // Opens a scenario file after the save question (the command line, a
  // recent file, a dropped file); one that does not open leaves the empty
  // document with the document's message. True when it opened.
  bool OpenDocumentFile(const std::string& path);
  // The recent-file list (4, newest first).
  std::vector<std::string> RecentFiles() const;
  // File > Print: the view's current frame on one page of the chosen printer.
  void OnFilePrint();
  // Prints into this PDF file without the print dialog (tests).
  void SetPrintToFile(const std::filesystem::path& pdf) { m_printFile = pdf; }
  // Help > About: dialog 100 with the caption's title.
  void OnAbout();
  // What the About box shows: the caption's title, the link file's About
  // links.
  CAboutDialog::Info AboutInfo();
  // The main window's close: false keeps it open (the save question).
  bool OnFrameClose();

  // --- the Scenario Wizard (qorsmith_app_wizard.cpp) ---------------------------
  // At start-up in wizard mode: the whole wizard; false when the author
  // left it with Exit (the program then ends).
  bool RunStartupWizard();
  // The wizard menu's File > New: File New's save question and the empty
  // document, then the wizard's new-scenario path, the whole wizard when
  // that is given up, and the program's end when the wizard is left.
  // Nothing when the author keeps the current scenario.
  void OnWizardNew();
  // The wizard menu's File > Open: the wizard's open path; given up with no
  // map loaded, the whole wizard, and the program's end when it is left.
  void OnWizardOpen();
  // Set once the wizard ended the program (the main window closed).
  bool IsExitRequested() const { return m_exitRequested; }
  // File > Print Setup: the desktop's printer set-up, kept for File > Print.
  void OnPrintSetup();
  // Help > Online Help: the link file's help address, opened only when it is
  // an http or https address.
  void OnOnlineHelp();
  // Web addresses and pages inside the base folder, through the desktop.
  bool OpenAddress(const std::string& address) override;
  // Addresses opened while answers are scripted (tests).
  const std::vector<std::string>& AddressesOpened() const { return m_addressesOpened; }

  // --- display, pictures and the view --------------------------------------
  // The display on the view's window at its client size; "stop1" without a
  // view window, "stop2" when the display cannot be made (also on standard
  // error). False then.
  bool CreateDisplay();
  bool IsDisplayCreated() const { return m_displayCreated; }
  // The builder's marker pictures: the first three sheets and eight pieces
  // of the game's set; missing and damaged pictures, and missing toolbar
  // strips, are reported once and start-up goes on. Always true.
  bool LoadBitmapSet();
  // The units redrawn with the view's marker options, the overview map
  // shown again, the view refreshed (after the environment changes).
  void RefreshUnitDisplay();
  // Where the view's two unit-marker options (marker scale, NATO symbols)
  // are read; the map view sets it. Without it the units keep theirs.
  void SetViewMarkerOptions(std::function<void(float* scale, bool* nato)> source) {
    m_viewMarkerOptions = std::move(source);
  }
  // The link file "link.txt" refreshed and read; always true.
  bool RefreshLinkFile();
  std::string GetLinkValue(const std::string& key) const;
  // The warning of a display deeper than 24 bits, unless "[disable contour
  // over color]" is on; the depth from the screen source when negative.
  void CheckColorDepth(int depth = -1);
  // Where the screen's depth is read (tests set it); the main window's
  // screen by default.
  void SetScreenDepthSource(std::function<int()> source) { m_depthSource = std::move(source); }

  // --- clock -----------------------------------------------------------------
  void StartClock();
  void StopClock();
  bool IsClockWindowOpen() const;
  void SetClockTime(int seconds);

  // --- protected names -------------------------------------------------------
  // Reads "protect.txt" of the base folder into the lists.
  void ReadProtectList();
  const qor::ProtectLists& ProtectedNames() const { return m_protected; }
  bool IsProtectedGameMapName(const std::string& name) override;
  bool IsProtectedElevationMapName(const std::string& name);
  bool IsProtectedAIMapName(const std::string& name);
  bool IsProtectedDatabaseName(const std::string& name);
  bool IsProtectedWeaponListName(const std::string& name);
  bool IsProtectedVehicleListName(const std::string& name);

  // --- main loop -------------------------------------------------------------
  // The idle step: scrolls at the window edges once the map view exists;
  // always true.
  bool RunIdleStep();
  // The fire-mission log's request to show a logged unit: nothing to show
  // in the builder.
  bool ShowLoggedUnit() { return true; }

  CMainFrame* MainFrame() const { return m_frame.get(); }
  QWidget* ViewWidget() const;
  // The builder's document, which the commands act on.
  CQorsmithDoc& BuilderDocument();

  // --- what the builder's document asks of the application -----------------
  void RefreshCaption(const std::string& documentTitle) override { SetCaption(); }
  // The document's own changes (orders given, units set up, moves) redraw
  // the map view.
  void RefreshActiveView() override { RefreshMapView(); }
  std::string GetScenarioFileTitle() const override { return m_scenarioFileTitle; }
  std::string GetScenarioDisplayName() const override { return m_scenarioDisplayName; }
  void SetBattlePlanOpen(int side, bool open) override;
  bool IsBattlePlanOpen(int side) const override;
  void AddToRecentFileList(const std::string& path) override;

  // --- AppServices -----------------------------------------------------------
  qor::MsgResult MessageBox(const std::string& text, const std::string& caption, qor::MsgButtons buttons,
                            qor::MsgIcon icon) override;
  bool FileDialog(const qor::FileDialogRequest& request, std::string& path) override;
  // The builder's dialogs run through the views registered for them.
  bool RunDialog(qor::DialogController& dialog) override;
  // The condition and AI order data dialogs, through RunDialog.
  bool RunMembersDialog(qor::DialogMembers& members) override;
  bool ChooseColor(uint32_t& colour) override;
  bool IsProtectedSaveName(qor::ProtectKind kind, const std::string& name) override {
    return IsProtected(kind, name);
  }
  std::unique_ptr<qor::ProgressWindow> CreateProgressWindow(const std::string& reason) override;
  // The equipment editor's dialogs of the vehicle capabilities.
  bool EditVehicleCapability(CVehicleCapability& capability, const std::vector<std::string>* weaponNames,
                             CQorDatabase* db) override;
  bool HasVehicleCapabilityEditor(int typeBit) override;
  // Where each dialog controller finds its view; the editors register theirs.
  qor::DialogViews& DialogViews() { return m_dialogViews; }
  void ShowTextWindow(const std::string& text) override;
  // A side's hierarchy tree window (qorsmith_app_tree.cpp): the Unit
  // Hierarchy window with the builder's menus, whose commands run on the
  // main frame's command table; the units it selects become the view's
  // selection.
  std::unique_ptr<qor::HierarchyTreeWindow> CreateHierarchyTreeWindow(CHierarchyArray* hierarchy) override;
  void PostMenuCommand(int commandId) override;
  int SelectTaskOrgInView(CHierarchyPlatoon* node, std::unique_ptr<CObject> group, bool centre) override;
  bool PumpOneEvent() override;
  void PostQuit() override;
  // Texts the builder's text windows showed (kept for tests).
  const std::vector<std::string>& TextWindowsShown() const { return m_textWindows; }

  // --- map input of AI order data (qorsmith_app_map_input.cpp) -----------------
  // The shared controller over the builder's map view, document and map
  // notice: the notice prompts for the datum, the view hands over its left
  // button and draws the datum, the notice's OK gives the datum to the
  // document's pending AI order.
  bool BeginMapInput(const std::string& dataName, const std::string& prompt, int kind, float limitX,
                     float limitY, float noticeX, float noticeY) override;
  bool IsInMapInputState() const override;
  void HandleMapInputMouse(int kind, float x, float y) override;
  void EnableMapInputOK(bool enable) override;
  void EndMapInput() override;
  void DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size, float direction,
                           const std::string& text) override;
  // The order's data sheet beside the view's point, after the view's tools end.
  bool ShowAIOrderSheet(CUOrdAIOrder* order, CHierarchyPlatoon* node, int x, int y, bool saveMode) override;
  // The modeless notice over the map view at its client pixels (mode 1: the
  // map-input prompt).
  bool ShowMapNotice(const std::string& text, const std::string& caption, int x, int y, int mode) override;
  // A report at a map point of the view; without a point (-99) centred on it.
  void ShowMessageAtMapPoint(const std::string& title, const std::string& body, float x, float y) override;
  bool IsMapInputDragging() const override;
  bool IsMapInputPending() const override;
  const qor::MapInputEntry& MapInputStatus() const;
  // The datum being entered, then the pending order's data, over the view's
  // frame.
  void DrawMapInput();
  // The open notices: the map-input prompt and the last notice shown.
  CMessageBoxDialog* MapInputWindow() const;
  CMessageBoxDialog* MapNotice() const;

  // The names the Scenario Wizard chose for the scenario being built.
  std::string m_scenarioFileTitle;
  std::string m_scenarioDisplayName;
  // Working values later dialogs keep here between runs.
  std::array<std::string, 9> m_workingTexts;
  std::array<std::string, 4> m_workingNames;
  // The application's copy of the view properties' seventeen global values
  // and their text, written by the view as it applies its properties.
  bool m_autoScroll = false;
  std::array<int, 17> m_viewGlobals{};
  std::string m_viewGlobalText;

 private:
  void RegisterCommands();
  // The main window closed as the wizard ends the program.
  void ExitProgram();
  // The printer of Print Setup, which File > Print starts from.
  static QPrinter& SetUpPrinter();
  // The File menu's recent-file entries from the settings store.
  void RefreshRecentFileMenu();
  bool IsProtected(qor::ProtectKind kind, const std::string& name);
  QWidget* DialogParent() const;

  Options m_options;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<qor::http::Client> m_http;
  qor::BuilderMode m_mode = qor::BuilderMode::Full;
  bool m_wizardMode = false;
  bool m_vantageMode = false;
  qor::FirstNewRule m_firstNew;
  bool m_displayCreated = false;
  qor::ProtectLists m_protected;
  qor::DialogViews m_dialogViews;
  std::map<std::string, std::string> m_links;
  std::function<int()> m_depthSource;
  std::filesystem::path m_printFile;
  std::function<void(float*, bool*)> m_viewMarkerOptions;
  std::vector<std::string> m_textWindows;
  std::vector<std::string> m_addressesOpened;
  bool m_exitRequested = false;
  // While the marker pictures load: the missing toolbar strips, added to
  // their missing-files report so that one window names them all.
  bool m_reportPending = false;
  std::string m_reportAppendix;
  // --- map input of AI order data ---
  std::unique_ptr<qor::MapInputController> MakeMapInputControl();
  void CloseMapInputNotice();
  void RefreshMapView();
  std::unique_ptr<qor::MapInputController> m_mapInputControl;
  QPointer<QObject> m_notice;
  QPointer<QObject> m_mapInputNotice;
};
