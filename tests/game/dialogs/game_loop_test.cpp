// The single-player loop once through the windows: start menu, mission
// chooser, the battle, Stop, Save Game, Quit Mission with its results page,
// and the start menu's Load Saved Game back to the state that was saved.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBrowser>

#include "game/app/game_view.h"
#include "game/app/start_menu.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "gui/game_status_bar.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/dialogs/dialog_script.h"
#include "tools/runner/runner.h"

namespace qor::gametest {
namespace {

class GameLoop : public GameTest {
 protected:
  bool Command(int id) { return m_app->MainFrame()->Commands().Run(id); }
  bool Enabled(int id) { return m_app->MainFrame()->Commands().StateOf(id).enabled; }
  // The state digest with the generator set to a known state first.
  std::string Digest() {
    m_app->GetRandom().Seed(99);
    return runner::DigestText(runner::StateDigest(m_app->Document()));
  }
};

TEST_F(GameLoop, StartMenuToBattleToSaveToQuitToLoadGivesBackTheSavedState) {
  MakeApp();
  WriteMissionScenario(true, 3600);
  ASSERT_TRUE(Start());
  m_app->Loop().SetManualPasses(true);
  m_app->SetReply("Warning!", MsgResult::Yes);
  DialogScript script(*m_app);

  // Begin: the chooser lists the scenario by its mission.
  script.Then(Press("254", 1249)).Then(Pick("256", "Ridge"));
  ASSERT_TRUE(RunStartDialog(*m_app));
  ASSERT_TRUE(m_app->IsMissionOpen());
  m_app->UpdateFrame();
  EXPECT_FALSE(Enabled(cmd::kSaveAs));

  // The battle, then Stop.
  m_app->GetScenarioClock().SetRate(8.0f);
  ASSERT_TRUE(Command(cmd::kStartTime));
  for (int i = 0; i < 20 && m_app->Loop().IsLooping(); ++i) {
    Advance(500);
    m_app->Loop().Step();
  }
  ASSERT_TRUE(Command(cmd::kStopTime));
  m_app->Loop().Step();
  ASSERT_FALSE(m_app->Loop().IsLooping());
  const int64_t elapsed = m_app->GetElapsedGameTime().GetTotalSeconds();
  ASSERT_GT(elapsed, 0);

  // Save Game under a new name.
  EXPECT_TRUE(m_app->Document().IsModified());
  m_app->UpdateFrame();
  ASSERT_TRUE(Enabled(cmd::kSaveAs));
  script.Then([](QDialog& d) {
    ASSERT_EQ(d.objectName(), "258");
    d.findChild<QLineEdit*>("1040")->setText("battle");
    Click(d, 1);
  });
  ASSERT_TRUE(Command(cmd::kSaveAs));
  ASSERT_TRUE(std::filesystem::exists(m_app->GetFolders().Save() / "battle.asg"));
  EXPECT_FALSE(m_app->Document().IsModified());
  const std::string saved = Digest();

  // Quit Mission: the results page is asked for and shown, then the menu
  // loads the saved game.
  m_app->SetReply("Question", MsgResult::Yes);
  script.Then([this](QDialog& d) {
    ASSERT_EQ(d.objectName(), "283");
    EXPECT_EQ(d.windowTitle(), "Mission Results");
    EXPECT_TRUE(d.findChild<QTextBrowser*>("1255")->toPlainText().contains("MISSION NOT COMPLETE"));
    EXPECT_TRUE(std::filesystem::exists(m_app->GetFolders().Save() / "results.htm"));
    Click(d, 1);
  });
  script.Then(Press("254", 1250)).Then(Pick("257", "battle"));
  m_app->OnQuitMission();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(script.Shown(), (std::vector<std::string>{"254", "256", "258", "283", "254", "257"}));
  EXPECT_FALSE(std::filesystem::exists(m_app->GetFolders().Save() / "results.htm"));
  ASSERT_TRUE(m_app->IsMissionOpen());
  EXPECT_EQ(m_app->Document().m_loadedFromSave, 1);
  EXPECT_EQ(m_app->GetElapsedGameTime().GetTotalSeconds(), elapsed);
  EXPECT_EQ(Digest(), saved);
}

// The status pane tells the map position under the mouse; once Quit Mission
// has emptied the game it says nothing over the title picture.
TEST_F(GameLoop, QuitMissionLeavesNoMapPositionInTheStatusPane) {
  MakeApp();
  ASSERT_TRUE(Start({WriteScenario()}));
  auto* view = dynamic_cast<CQorView*>(m_app->View()->Widget());
  ASSERT_NE(view, nullptr);
  QWidget* port = view->viewport();
  const QPoint at(100, 100);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(port, &move);
  m_app->UpdateFrame();
  CGameStatusBar* status = m_app->MainFrame()->StatusBar();
  ASSERT_NE(status, nullptr);
  ASSERT_FALSE(status->PaneText(cmd::kPaneMessage).isEmpty()) << "the map position under the mouse";
  m_app->SetReply("Question", MsgResult::No);
  DialogScript script(*m_app);
  script.Then([&](QDialog& d) {
    ASSERT_EQ(d.objectName(), "254");
    m_app->UpdateFrame();
    EXPECT_EQ(status->PaneText(cmd::kPaneMessage), "") << "behind the start menu";
    Click(d, 1147);
  });
  m_app->OnQuitMission();
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(m_app->IsMissionOpen());
  m_app->UpdateFrame();
  EXPECT_EQ(status->PaneText(cmd::kPaneMessage), "");
}

TEST_F(GameLoop, OpenAndSaveFollowTheClockTheChangesAndTheSession) {
  MakeApp();
  ASSERT_TRUE(Start({WriteScenario()}));
  ASSERT_TRUE(m_app->IsMissionOpen());
  m_app->Loop().SetManualPasses(true);
  struct Case {
    const char* what;
    bool modified;
    bool session;
    bool running;
    bool open;
    bool save;
  };
  const Case cases[] = {
      {"stopped, unchanged", false, false, false, true, false},
      {"stopped, changed", true, false, false, true, true},
      {"in a session", true, true, false, true, false},
      {"clock running", true, false, true, false, false},
  };
  for (const Case& c : cases) {
    m_app->Document().SetModifiedFlag(c.modified);
    m_app->State().multiplayerSession = c.session;
    if (c.running) m_app->StartScenarioClock();
    m_app->UpdateFrame();
    EXPECT_EQ(Enabled(cmd::kOpenSavedGame), c.open) << c.what;
    EXPECT_EQ(Enabled(cmd::kSaveAs), c.save) << c.what;
    m_app->StopScenarioClock();
    m_app->State().multiplayerSession = false;
  }
  // Open Saved Game from the menu bar: Cancel leaves the mission as it was.
  m_app->UpdateFrame();
  DialogScript script(*m_app);
  script.Then(Press("257", 2));
  ASSERT_TRUE(Command(cmd::kOpenSavedGame));
  EXPECT_EQ(script.Shown(), std::vector<std::string>{"257"});
  EXPECT_TRUE(m_app->IsMissionOpen());
  EXPECT_NE(m_app->Document().GetUnits(), nullptr);
}

}  // namespace
}  // namespace qor::gametest
