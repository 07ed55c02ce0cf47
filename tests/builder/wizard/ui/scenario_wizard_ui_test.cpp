// The Scenario Wizard in the real program, offscreen: the welcome page's
// window and texts for each choice (kept as a picture), and the builder
// started in wizard mode on the demo with scripted answers: the new
// scenario's path to File > Save, leaving the wizard at start-up, and the
// wizard menu's File > New and Open given up.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "builder/app/builder_commands.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "gui/command_table.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_obstacles.h"
#include "tests/builder/widget_test_support.h"
#include "tests/builder/wizard/ui/program_windows.h"
#include "tests/builder/wizard/wizard_fixture.h"
#include "tools/runner/runner.h"

namespace {

namespace fs = std::filesystem;
using qor::MsgResult;
using qor::testing::Choose;
using qor::testing::Name;
using qor::testing::WizardApp;

void EnsureApp() { qor::testing::EnsureProgramApp(); }

TEST(WizardWelcomePage, ShowsTheWelcomeAndEachChoicesDescription) {
  EnsureApp();
  qor::testing::TempDir base;
  CQorsmithApp app(base.path(), {});
  CWizardWelcomeDialog controller(app.GetSettings().GetString("[game title]"));
  // The program's own view of the page.
  std::unique_ptr<qor::DialogView> view = app.DialogViews().Make(controller, nullptr);
  ASSERT_TRUE(view);
  view->Start();
  view->show();
  QApplication::processEvents();
  auto* welcome = view->findChild<QLabel*>("welcome");
  auto* description = view->findChild<QLabel*>("description");
  ASSERT_TRUE(welcome && description);
  EXPECT_EQ(welcome->text().toStdString(),
            "Welcome to Iron Meridian Scenario Builder.  Select one of the options below to begin using the "
            "Iron Meridian Scenario Wizard.");
  EXPECT_EQ(description->text().toStdString(), CWizardWelcomeDialog::DescriptionText(0));
  EXPECT_EQ(view->findChild<QPushButton*>("next")->text(), QStringLiteral("Next  -->"));
  EXPECT_EQ(view->findChild<QPushButton*>("exit")->text(), QStringLiteral("Exit"));
  const struct {
    int id;
    int choice;
    const char* starts;
  } choices[] = {
      {CWizardWelcomeDialog::kCopyScenario, 1,
       "Choose this selection to create a new scenario using an existing"},
      {CWizardWelcomeDialog::kOpenScenario, 2, "Choose this selection to open an existing scenario.  "},
      {CWizardWelcomeDialog::kNewScenario, 0, "Choose this selection to create an all new scenario.  "},
  };
  for (const auto& c : choices) {
    auto* radio = view->findChild<QRadioButton*>(QStringLiteral("choice%1").arg(c.id));
    ASSERT_TRUE(radio);
    radio->click();
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(description->text().toStdString(), CWizardWelcomeDialog::DescriptionText(c.choice));
    EXPECT_EQ(description->text().toStdString().rfind(c.starts, 0), 0u) << c.starts;
  }
  view->findChild<QRadioButton*>(QStringLiteral("choice%1").arg(CWizardWelcomeDialog::kOpenScenario))
      ->click();
  EXPECT_NE(description->text().toStdString().find("ships with Quorvast, a copy will be made"),
            std::string::npos);
  const QImage shot = view->grab().toImage();
  EXPECT_TRUE(
      shot.save(QString::fromStdString((qor::testing::ArtefactDir("wizard") / "welcome_page.png").string())));
  // Next closes the page with the choice confirmed; Exit leaves it unconfirmed.
  view->findChild<QPushButton*>("next")->click();
  EXPECT_TRUE(controller.IsOk());
  EXPECT_FALSE(controller.m_notConfirmed);
  EXPECT_EQ(controller.m_choice, 2);
}

// The builder as the program starts it with no word on the command line,
// in a copy of the demo's base folder; its questions go to the script.
class WizardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    fs::copy(qor::testing::BundledDemoBase(), m_base.path(), fs::copy_options::recursive);
    if (!m_link.empty()) qor::testing::WriteBytes(m_base.path() / "link.txt", {m_link.begin(), m_link.end()});
    CQorsmithApp::Options options;
    options.answers = &script;
    m_app = std::make_unique<CQorsmithApp>(m_base.path(), options);
    ASSERT_TRUE(m_app->InitInstance({"qorsmith"}));
    QApplication::processEvents();
    ASSERT_TRUE(m_app->IsWizardMode());
  }
  void TearDown() override {
    m_app.reset();
    QApplication::processEvents();
  }
  fs::path Data() const { return m_base.path() / "Data"; }
  void ScriptNewScenario() {
    script.AnswerDialogs(
        {Choose(CWizardWelcomeDialog::kNewScenario), Name("Ridge Run"), Name("The Ridge Run")});
    script.AnswerFileDialogs({(Data() / "Demo.gmp").string()});
    script.replies["OPORD..."] = {MsgResult::No};
  }
  int Welcomes() const {
    return static_cast<int>(
        std::count(script.dialogsRun.begin(), script.dialogsRun.end(), "Scenario Wizard"));
  }

  qor::testing::TempDir m_base;
  std::string m_link;
  WizardApp script;
  std::unique_ptr<CQorsmithApp> m_app;
};

TEST_F(WizardProgram, TheNewScenarioPathEndsInASavedScenarioTheRunnerOpens) {
  ScriptNewScenario();
  const auto before = qor::testing::FolderSnapshot::Take(Data());
  ASSERT_TRUE(m_app->RunStartupWizard());
  CQorsmithDoc& doc = m_app->BuilderDocument();
  EXPECT_TRUE(doc.GetGameMap() && doc.GetDatabase() && doc.GetUnits() && doc.GetObstacles() &&
              doc.GetHoles() && doc.GetOpord() && doc.GetEnvironmentComponent() && doc.GetMissions());
  const std::string path = (Data() / "Ridge Run.kzn").string();
  EXPECT_EQ(doc.GetPathName(), path);
  EXPECT_EQ(m_app->MainFrame()->windowTitle().toStdString(),
            "The Ridge Run - Iron Meridian Scenario Builder");
  ASSERT_FALSE(m_app->RecentFiles().empty());
  EXPECT_EQ(m_app->RecentFiles().front(), path);
  EXPECT_EQ(m_app->GetScenarioFileTitle(), "Ridge Run");
  EXPECT_EQ(m_app->GetScenarioDisplayName(), "The Ridge Run");
  // Set Base ran (its dialog went to the script) after its box.
  EXPECT_EQ(script.Asked("Base Time..."), 1);
  EXPECT_NE(std::find(script.dialogsRun.begin(), script.dialogsRun.end(), "Base Time"),
            script.dialogsRun.end());
  EXPECT_TRUE(before.WrittenSince(qor::testing::FolderSnapshot::Take(Data())).empty());
  qor::CommandTable& commands = m_app->MainFrame()->Commands();
  // An obstacle array of the demo imported takes the scenario's names.
  script.AnswerFileDialogs({(Data() / "Demo_friendly.fob").string()});
  ASSERT_TRUE(commands.Run(qor::bid::kImportObstacles));
  ASSERT_TRUE(doc.GetObstacles());
  EXPECT_EQ(*doc.GetObstacles()->SideFileName(0), "Ridge Run_friendly.fob");
  EXPECT_TRUE(before.WrittenSince(qor::testing::FolderSnapshot::Take(Data())).empty());

  ASSERT_TRUE(commands.Run(qor::bid::kFileSave));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(fs::exists(Data() / "Ridge Run_friendly.unt"));

  m_app.reset();
  qor::HeadlessApp game(m_base.path());
  qor::runner::Options options;
  options.minutes = 0;
  EXPECT_TRUE(qor::runner::Run(game, path, options).opened);
  EXPECT_TRUE(game.Questions().empty());
}

TEST_F(WizardProgram, TheMapsImportsWaitForANamedMap) {
  qor::CommandTable& commands = m_app->MainFrame()->Commands();
  for (int id : {qor::bid::kImportObstacles, qor::bid::kImportHoles, qor::bid::kImportManeuverGraphics,
                 qor::bid::kImportEnemySittemp})
    EXPECT_FALSE(commands.StateOf(id).enabled) << id;
  for (int id : {qor::bid::kImportEnvironment, qor::bid::kImportOrder, qor::bid::kImportMissionFriendly,
                 qor::bid::kImportMissionEnemy, qor::bid::kImportMissionNeutral})
    EXPECT_TRUE(commands.StateOf(id).enabled) << id;
  ScriptNewScenario();
  ASSERT_TRUE(m_app->RunStartupWizard());
  for (int id : {qor::bid::kImportObstacles, qor::bid::kImportHoles, qor::bid::kImportManeuverGraphics,
                 qor::bid::kImportEnemySittemp})
    EXPECT_TRUE(commands.StateOf(id).enabled) << id;
}

TEST_F(WizardProgram, ExitOnTheWelcomePageAtStartUpEndsTheProgram) {
  // Unscripted, the welcome page is left with Exit: Run ends before the
  // event loop.
  EXPECT_EQ(m_app->Run(), 0);
  EXPECT_EQ(Welcomes(), 1);
}

TEST_F(WizardProgram, FileNewAndOpenGivenUp) {
  ScriptNewScenario();
  ASSERT_TRUE(m_app->RunStartupWizard());
  qor::CommandTable& commands = m_app->MainFrame()->Commands();
  const int welcomes = Welcomes();
  // File > New: Cancel at the save question keeps the scenario, no wizard.
  script.replies["Qorsmith"] = {MsgResult::Cancel};
  ASSERT_TRUE(commands.Run(qor::bid::kWizardFileNew));
  EXPECT_EQ(Welcomes(), welcomes);
  EXPECT_TRUE(m_app->BuilderDocument().GetGameMap());
  EXPECT_FALSE(m_app->IsExitRequested());
  // File > Open cancelled in its file dialog with a map loaded: editing goes on.
  script.replies["Qorsmith"] = {MsgResult::No};
  script.AnswerFileDialogs({std::nullopt});
  ASSERT_TRUE(commands.Run(qor::bid::kWizardFileOpen));
  EXPECT_EQ(Welcomes(), welcomes);
  EXPECT_FALSE(m_app->IsExitRequested());
  // Ctrl+N (File New) in wizard mode is the wizard's New: answered No at the
  // save question, then Cancel at the title, the welcome page, and Exit.
  script.replies["Qorsmith"] = {MsgResult::No};
  script.AnswerDialogs({qor::testing::Cancel()});
  ASSERT_TRUE(commands.Run(qor::bid::kFileNew));
  EXPECT_EQ(Welcomes(), welcomes + 1);
  EXPECT_TRUE(m_app->IsExitRequested());
  EXPECT_FALSE(m_app->BuilderDocument().GetGameMap());
}

TEST_F(WizardProgram, FileOpenCancelledWithoutAMapShowsTheWelcomePage) {
  script.AnswerFileDialogs({std::nullopt});
  ASSERT_TRUE(m_app->MainFrame()->Commands().Run(qor::bid::kWizardFileOpen));
  EXPECT_EQ(Welcomes(), 1);
  EXPECT_TRUE(m_app->IsExitRequested());
}

// Help > Online Help opens the link file's help address only when it is a
// web address; View > Auto Scroll toggles the application's flag.
class WizardProgramLinks : public WizardProgram,
                           public ::testing::WithParamInterface<std::pair<const char*, bool>> {
 protected:
  void SetUp() override {
    m_link = std::string("[help menu link]") + GetParam().first + "\r\n";
    WizardProgram::SetUp();
  }
};

TEST_P(WizardProgramLinks, OnlineHelpOpensOnlyWebAddresses) {
  qor::CommandTable& commands = m_app->MainFrame()->Commands();
  ASSERT_TRUE(commands.Run(qor::bid::kHelpOnlineHelp));
  const std::vector<std::string> expected =
      GetParam().second ? std::vector<std::string>{GetParam().first} : std::vector<std::string>{};
  EXPECT_EQ(m_app->AddressesOpened(), expected);

  EXPECT_TRUE(commands.StateOf(qor::bid::kViewAutoScroll).checked);
  ASSERT_TRUE(commands.Run(qor::bid::kViewAutoScroll));
  EXPECT_FALSE(m_app->m_autoScroll);
  EXPECT_FALSE(commands.StateOf(qor::bid::kViewAutoScroll).checked);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WizardProgramLinks,
                         ::testing::Values(std::pair{"https://help.invalid/builder", true},
                                           std::pair{"http://help.invalid/", true},
                                           std::pair{"file:///etc/passwd", false},
                                           std::pair{"/bin/sh -c reboot", false}));

}  // namespace
