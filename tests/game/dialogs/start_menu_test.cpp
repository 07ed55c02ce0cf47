// The start menu: each choice and where the menu shows again, the skill
// levels, the HTML layout's imported missions and the scenario builder.
#include "game/app/start_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <fstream>

#include "game/dialogs/scenario_builder.h"
#include "game/dialogs/skill_level_dialog.h"
#include "game/dialogs/start_menu_dialog.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/dialogs/dialog_script.h"
#include "tests/game/dialogs/scenario_files.h"

namespace qor::gametest {
namespace {

// Each test scripts the player as a queue of steps, one for each dialog expected, then runs
// RunStartDialog, which in these tests answers true when a mission is open at the end and false
// when the player leaves.
class StartMenu : public GameTest {
 protected:
  // The game started without a scenario; one scenario "Ridge Line" in the
  // data folder and a saved game "early" of it in the save folder.
  void StartGame(const std::string& setup = std::string()) {
    MakeApp(setup);
    // The plain file only serves as the source of the named copy and is removed, so that "Ridge
    // Line" is the one scenario left to pick.
    const std::filesystem::path plain = WriteScenario();
    WriteNamedScenario(plain, "ridge.kzn", "Ridge Line");
    std::filesystem::remove(plain);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(Start());
    // The saved game is made the way a player makes it, by opening the scenario and saving it.
    ASSERT_TRUE(m_app->Document().OnOpenDocument((m_app->GetFolders().Data() / "ridge.kzn").string()));
    ASSERT_TRUE(m_app->Document().OnSaveDocument("early.asg"));
    // Closes the mission again. Without this the menu would start with units loaded, and the rows
    // expecting no open mission would fail.
    m_app->Document().OnNewDocument();
    // Nothing creates this folder, so the scenario builder counts as not installed until a test
    // names another one.
    m_app->SetProgramFolder(m_base / "no-programs-here");
  }
};

struct MenuCase {
  const char* what;
  // One step for each dialog shown, so every row has as many steps as template ids.
  std::vector<DialogScript::Step> steps;
  std::vector<std::string> shown;  // template ids of the dialogs shown
  bool result;                     // RunStartDialog's answer
  bool missionOpen;
};

// A row that answers false ends by pressing 1147, because the menu comes back until it is left. In
// "begin, Cancel", 1249 opens the chooser 256, its button 2 cancels, 254 shows again and 1147
// leaves, which gives the ids 254, 256, 254.
TEST_F(StartMenu, EachChoiceLeadsOnOrShowsTheMenuAgain) {
  const MenuCase cases[] = {
      {"begin, OK in the chooser",
       {Press("254", 1249), Pick("256", "Ridge Line")},
       {"254", "256"},
       true,
       true},
      {"begin, Cancel in the chooser",
       {Press("254", 1249), Press("256", 2), Press("254", 1147)},
       {"254", "256", "254"},
       false,
       false},
      {"load, OK", {Press("254", 1250), Pick("257", "early")}, {"254", "257"}, true, true},
      {"load, Cancel",
       {Press("254", 1250), Press("257", 2), Press("254", 1147)},
       {"254", "257", "254"},
       false,
       false},
      {"multiplayer, its menu closed without a choice",
       {Press("254", 1146), [](QDialog& d) { d.reject(); }, Press("254", 1147)},
       {"254", "", "254"},
       false,
       false},
      {"Escape",
       {[](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, Press("254", 1147)},
       {"254", "254"},
       false,
       false},
      {"exit", {Press("254", 1147)}, {"254"}, false, false},
  };
  for (const MenuCase& c : cases) {
    // Every row starts the game over, so a mission opened by one row is not there for the next.
    StartGame();
    // The script is bound to the app just made, so it has to come after StartGame.
    DialogScript script(*m_app);
    for (const auto& step : c.steps) script.Then(step);
    EXPECT_EQ(RunStartDialog(*m_app), c.result) << c.what;
    EXPECT_EQ(script.Shown(), c.shown) << c.what;
    EXPECT_TRUE(script.Done()) << c.what;
    EXPECT_EQ(m_app->IsMissionOpen(), c.missionOpen) << c.what;
    EXPECT_EQ(m_app->Document().GetUnits() != nullptr, c.missionOpen) << c.what;
    if (c.missionOpen) {
      // Holds for the loaded game too: after loading "early" the document carries the path of its
      // scenario, not that of early.asg.
      EXPECT_EQ(m_app->Document().GetPathName(), (m_app->GetFolders().Data() / "ridge.kzn").string());
    }
  }
}

TEST_F(StartMenu, ADamagedSavedGameReportsItselfAndTheMenuShowsAgain) {
  StartGame();
  // Five bytes are too short to be a saved game, yet the chooser still lists the file by its name.
  testing::WriteBytes(m_app->GetFolders().Save() / "broken.asg", {1, 2, 3, 4, 5});
  DialogScript script(*m_app);
  script.Then(Press("254", 1250)).Then(Pick("257", "broken")).Then(Press("254", 1147));
  EXPECT_FALSE(RunStartDialog(*m_app));
  EXPECT_EQ(script.Shown(), (std::vector<std::string>{"254", "257", "254"}));
  EXPECT_EQ(Asked("Error!"), 1);
  EXPECT_FALSE(m_app->IsMissionOpen());
}

// The levels run from 0 Green through 1 Veteran to 2 Elite. Index 0 of the skill array is the
// friendly side, 1 the enemy and 2 the allied one, which nobody changes here and which so stays at
// 1.
TEST_F(StartMenu, SkillLevelsAreAskedAfterTheMissionWhenTheSettingIsOn) {
  StartGame("[global skill level] TRUE\r\n");
  // OK keeps the levels chosen.
  {
    DialogScript script(*m_app);
    script.Then(Press("254", 1249)).Then(Pick("256", "Ridge Line")).Then([](QDialog& d) {
      EXPECT_EQ(d.objectName(), "30740");
      EXPECT_EQ(d.windowTitle(), "Skill Level");
      // Veteran at first.
      EXPECT_TRUE(d.findChild<QRadioButton*>("1087")->isChecked());
      d.findChild<QRadioButton*>("1183")->click();  // friendly Elite
      d.findChild<QRadioButton*>("1184")->click();  // enemy Green
      d.accept();
    });
    EXPECT_TRUE(RunStartDialog(*m_app));
    EXPECT_TRUE(m_app->IsMissionOpen());
    EXPECT_EQ(m_app->State().skill[0], 2);
    EXPECT_EQ(m_app->State().skill[1], 0);
    EXPECT_EQ(m_app->State().skill[2], 1);
  }
  // Cancel drops the mission and shows the menu again.
  {
    // The mission opened above has to go first, or the checks at the end could not tell that
    // Cancel dropped the new one.
    m_app->Document().OnNewDocument();
    DialogScript script(*m_app);
    script.Then(Press("254", 1249))
        .Then(Pick("256", "Ridge Line"))
        .Then([](QDialog& d) { d.reject(); })
        .Then(Press("254", 1147));
    EXPECT_FALSE(RunStartDialog(*m_app));
    EXPECT_EQ(script.Shown(), (std::vector<std::string>{"254", "256", "30740", "254"}));
    EXPECT_FALSE(m_app->IsMissionOpen());
    EXPECT_EQ(m_app->Document().GetUnits(), nullptr);
  }
}

TEST_F(StartMenu, TheSkillLevelDialogKeepsAlliedAtVeteranWhenItsGroupIsOff) {
  CSkillLevelDialog dialog;
  dialog.SetAlliedEnabled(false);
  EXPECT_FALSE(dialog.Group(2)->isEnabled());
  // Button takes the group and then the level, so this choice is what GetLevel(0) reports as 2.
  dialog.Button(0, 2)->setChecked(true);
  dialog.Button(1, 0)->setChecked(true);
  EXPECT_EQ(dialog.GetLevel(0), 2);
  EXPECT_EQ(dialog.GetLevel(1), 0);
  EXPECT_EQ(dialog.GetLevel(2), 1) << "the allied level stays Veteran";
  dialog.SetAlliedEnabled(true);
  EXPECT_TRUE(dialog.Group(2)->isEnabled());
}

TEST_F(StartMenu, TheHtmlLayoutBeginsThroughTheWizardAndImportedMissionsThroughTheChooser) {
  StartGame("[html start page]start.htm\r\n");
  // The link says Ridge.KZN while the file is ridge.kzn, so on a file system that tells case apart
  // the mission opens only if the name is matched without regard to case. The temporary stream
  // closes at the end of the statement, which puts the page on disk before the menu runs.
  std::ofstream(m_app->GetFolders().Data() / "start.htm")
      << "<html><body><a href=\"Ridge.KZN\">Ridge</a></body></html>";
  // The answer has to be in place beforehand, since the question comes up while RunStartDialog is
  // running.
  m_app->SetReply("Question", MsgResult::Yes);
  {
    DialogScript script(*m_app);
    script.Then([](QDialog& d) {
      EXPECT_EQ(d.objectName(), "30749");
      EXPECT_EQ(d.findChild<QPushButton*>("1249")->text(), "Begin a Campaign Mission");
      EXPECT_TRUE(d.findChild<QPushButton*>("1251")->isVisible());
      Click(d, 1249);
    });
    script.Then([](QDialog& d) {
      ASSERT_EQ(d.objectName(), "30748");
      // The page's link to the scenario, activated from the keyboard.
      auto* browser = d.findChild<QTextBrowser*>("1255");
      ASSERT_NE(browser, nullptr);
      // With the focus in the browser, Tab moves to the page's first link and Return follows it.
      browser->setFocus();
      QTest::keyClick(browser, Qt::Key_Tab);
      QTest::keyClick(browser, Qt::Key_Return);
    });
    EXPECT_TRUE(RunStartDialog(*m_app));
    EXPECT_EQ(script.Shown(), (std::vector<std::string>{"30749", "30748"}));
    EXPECT_TRUE(m_app->IsMissionOpen());
    EXPECT_EQ(Asked("Question"), 1);
  }
  {
    m_app->Document().OnNewDocument();
    DialogScript script(*m_app);
    script.Then(Press("30749", 1251)).Then(Pick("256", "Ridge Line"));
    EXPECT_TRUE(RunStartDialog(*m_app));
    EXPECT_EQ(script.Shown(), (std::vector<std::string>{"30749", "256"}));
    // Coming in by the imported missions button does not by itself mark a mission as imported.
    EXPECT_FALSE(m_app->IsImportedMission());
  }
}

TEST_F(StartMenu, ThePlainLayoutHasNoImportedMissions) {
  StartGame();
  CStartMenuDialog menu(*m_app, false);
  // The menu is never shown here, so isVisible would be false for every child. isVisibleTo tells
  // whether the button would appear along with its parent.
  EXPECT_FALSE(menu.Button(1251)->isVisibleTo(&menu));
  EXPECT_FALSE(menu.Button(1251)->isEnabled());
  EXPECT_EQ(menu.Button(1249)->text(), "Begin a New Mission");
  EXPECT_TRUE((menu.windowFlags() & Qt::FramelessWindowHint) != 0);
}

// Waits (a few seconds at most) for a file a started program writes.
bool AppearsSoon(const std::filesystem::path& file) {
  for (int i = 0; i < 100; ++i) {
    // The shell creates the file before pwd writes to it, so a file that exists may still be
    // empty. 100 tries of 50 ms make about five seconds.
    if (std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) return true;
    QThread::msleep(50);
  }
  return false;
}

TEST_F(StartMenu, ScenarioBuilderStartsTheBuilderInTheBaseFolderAndTheMenuStays) {
  StartGame();
  // Not installed: the player is told, the menu stays.
  {
    DialogScript script(*m_app);
    // A single step presses both buttons, because 1145 leaves the same dialog open and only 1147
    // ends it.
    script.Then([](QDialog& d) {
      Click(d, 1145);
      EXPECT_TRUE(d.isVisible());
      Click(d, 1147);
    });
    EXPECT_FALSE(RunStartDialog(*m_app));
    ASSERT_EQ(Asked("Scenario Builder"), 1);
    EXPECT_NE(m_app->Questions().back().text.find("not installed"), std::string::npos);
  }
  // Installed: started from the program's folder, in the base folder.
  const std::filesystem::path programs = m_base / "bin";
  std::filesystem::create_directories(programs);
  const std::filesystem::path marker = m_base / "started.txt";
  {
    // The block closes the stream, so the program file is complete before it is run.
    std::ofstream script(programs / "qorsmith");
    script << "#!/bin/sh\npwd > '" << marker.string() << "'\n";
  }
  // Without the execute permission the file could not be started.
  std::filesystem::permissions(programs / "qorsmith", std::filesystem::perms::owner_all);
  m_app->SetProgramFolder(programs);
  EXPECT_TRUE(StartScenarioBuilder(*m_app));
  // The builder runs beside the game, so its output has to be waited for.
  ASSERT_TRUE(AppearsSoon(marker));
  std::string folder;
  std::getline(std::ifstream(marker), folder);
  // Both paths are resolved first, as pwd may spell the folder differently when a symbolic link
  // leads to it.
  EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(m_base));
  // Still the one message from the first part: a successful start tells the player nothing.
  EXPECT_EQ(Asked("Scenario Builder"), 1);
  EXPECT_EQ(m_app->GetFolders().Current(), m_app->GetFolders().Data());
}

TEST_F(StartMenu, TheStartPageOpensTheFirstTimeOnly) {
  StartGame("[start game page]intro.htm\r\n");
  EXPECT_FALSE(m_app->IsStartPageOpened());
  // The menu runs twice, and the flag has to be set still after the second run.
  for (int i = 0; i < 2; ++i) {
    DialogScript script(*m_app);
    script.Then(Press("254", 1147));
    RunStartDialog(*m_app);
  }
  EXPECT_TRUE(m_app->IsStartPageOpened());
}

// In the program the dialogs run modally: the player's clicks come through
// the event loop.
TEST_F(StartMenu, InTheProgramTheMenuAndTheChooserRunModally) {
  StartGame();
  QorApp::Options options;
  options.desktopSound = false;
  // Replaces the fixture's app with one that runs its dialogs modally, so a timer has to play the
  // part of the script.
  m_app = std::make_unique<QorApp>(m_base, options);
  ASSERT_TRUE(Start());
  std::vector<std::pair<QString, int>> clicks = {{"254", 1249}, {"256", 2}, {"254", 1147}};
  std::vector<std::string> shown;
  QTimer player;
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // When the expected dialog is not up yet, the entry stays in place and the next tick, 10 ms
    // later, tries again.
    if (!dialog || clicks.empty() || dialog->objectName() != clicks.front().first) return;
    shown.push_back(dialog->objectName().toStdString());
    auto* button = dialog->findChild<QAbstractButton*>(QString::number(clicks.front().second));
    // The entry goes before the click, so whatever the click sets off already finds the next one
    // in front. The button is looked up earlier because that lookup still needs this entry.
    clicks.erase(clicks.begin());
    if (button) button->click();
  });
  player.start(10);
  EXPECT_FALSE(RunStartDialog(*m_app));
  EXPECT_EQ(shown, (std::vector<std::string>{"254", "256", "254"}));
}

// With no script to answer it, the menu must return as if left rather than wait for a click that
// cannot come.
TEST_F(StartMenu, ScriptedWithoutADriverTheMenuLeavesAsExit) {
  StartGame();
  EXPECT_FALSE(RunStartDialog(*m_app));
}

}  // namespace
}  // namespace qor::gametest
