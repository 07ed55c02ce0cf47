// The application's side of the Scenario Wizard: the wizard at start-up,
// the wizard menu's File > New and Open, and what the wizard asks of the
// application (names, the document, Set Base, the order editor).
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/ui/qorsmith_view.h"
#include "builder/wizard/scenario_wizard.h"
#include "common/web/http_client.h"
#include "gui/command_table.h"
#include "gui/desktop_links.h"

namespace {

// Lets the Scenario Wizard act on the application and runs it at start-up and for File New and
// Open. The host object forwards names, document resets and commands to the application, and lives
// only as long as the method that made it. New and Open fall back to the whole wizard when their
// own path is given up, and go to ExitProgram when that returns false too. Print set-up and link
// opening are handled here as well.
class AppWizardHost : public qor::WizardHost {
 public:
  explicit AppWizardHost(CQorsmithApp& app) : m_app(app) {}

  CQorsmithDoc& WizardDocument() override { return m_app.BuilderDocument(); }
  const qor::ProtectLists& WizardProtectedNames() const override { return m_app.ProtectedNames(); }
  void SetScenarioFileTitle(const std::string& title) override { m_app.m_scenarioFileTitle = title; }
  void SetScenarioDisplayName(const std::string& name) override { m_app.m_scenarioDisplayName = name; }
  void ClearToNewDocument() override {
    // There is no save question in this sequence; OnWizardNew calls SaveModified before coming
    // here.
    m_app.BuilderDocument().OnNewDocument();
    m_app.State().gameYear.clear();
    m_app.ApplyDismountRadiusRule(nullptr);
    m_app.SetCaption();
  }
  bool HasOrderEditor() const override {
    return m_app.MainFrame() && m_app.MainFrame()->Commands().HasHandler(qor::bid::kOpordOrderEdit);
  }
  void RunOrderEdit() override {
    if (m_app.MainFrame()) m_app.MainFrame()->Commands().Run(qor::bid::kOpordOrderEdit);
  }
  void RunSetBase() override {
    if (m_app.MainFrame()) m_app.MainFrame()->Commands().Run(qor::bid::kTimeSetBase);
  }
  void UpdateViews() override {
    CMainFrame* frame = m_app.MainFrame();
    if (!frame) return;
    if (CQorsmithView* view = frame->MapView()) {
      view->OnUpdate();
      view->UpdateOverviewContents();
      view->RefreshView(false);
    }
    // Outside the view block, so the commands' states are updated even when the frame has no map
    // view.
    frame->Commands().UpdateAll();
  }

 private:
  CQorsmithApp& m_app;
};

}  // namespace

QPrinter& CQorsmithApp::SetUpPrinter() {
  // Made on the first call, which must come after the Qt application exists. Later calls return
  // the same object, so choices made in Print Setup last until the program ends.
  static QPrinter printer;
  return printer;
}

bool CQorsmithApp::RunStartupWizard() {
  AppWizardHost host(*this);
  // A false result is only passed on; unlike New and Open, this method does not call ExitProgram,
  // so the caller must end the program.
  const bool done = CScenarioWizard(host).Run();
  SetCaption();
  return done;
}

void CQorsmithApp::OnWizardNew() {
  CQorsmithDoc& doc = BuilderDocument();
  // The framework's File New: the save question, then the empty document.
  if (!doc.SaveModified()) return;
  AppWizardHost host(*this);
  host.ClearToNewDocument();
  if (!doc.GetGameMap() && !doc.IsModified()) {
    CScenarioWizard wizard(host);
    // Run() is reached only if NewScenario() returns false, and the program ends only if both do.
    if (!wizard.NewScenario() && !wizard.Run()) {
      ExitProgram();
      return;
    }
  }
  SetCaption();
}

void CQorsmithApp::OnWizardOpen() {
  AppWizardHost host(*this);
  CScenarioWizard wizard(host);
  // The tests run in order: a successful open ends them, and so does a map still loaded after
  // giving up, which keeps the current scenario. Only with no map does the whole wizard run.
  if (!wizard.OpenOrCopyScenario(false) && !BuilderDocument().GetGameMap() && !wizard.Run()) {
    ExitProgram();
    return;
  }
  SetCaption();
}

void CQorsmithApp::ExitProgram() {
  // Set before the window closes, so code run by the close already sees the exit request.
  m_exitRequested = true;
  // The document was emptied or named by the wizard: nothing to ask.
  BuilderDocument().SetModifiedFlag(false);
  if (m_frame) m_frame->close();
  PostQuit();
}

void CQorsmithApp::OnPrintSetup() {
  if (m_options.scriptedAnswers || m_options.answers) return;
  QPrintDialog dialog(&SetUpPrinter(), DialogParent());
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  dialog.exec();
}

void CQorsmithApp::OnOnlineHelp() {
  const std::string address = GetLinkValue("[help menu link]");
  // Only web addresses: the link file comes from the network.
  if (!qor::http::IsWebAddress(address) || !OpenAddress(address)) QApplication::beep();
}

bool CQorsmithApp::OpenAddress(const std::string& address) {
  if (m_options.scriptedAnswers || m_options.answers) {
    // Recorded instead of opened; returning true keeps OnOnlineHelp from beeping.
    m_addressesOpened.push_back(address);
    return true;
  }
  return qor::OpenLink(address, m_folders.Base());
}
