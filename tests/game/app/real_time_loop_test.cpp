// The battle in real time on the generated scenario: the deployment warning,
// passes until Stop, the end of a mission with its questions, Quit Mission
// and the commands that wait for a running pass to end.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "model/scenario/qor_units.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

const char* const kWarning =
    "Starting the clock will end\r\nthe deployment phase.\r\nYou will not be able to drag move\r\nunits, "
    "obstacles, or dug positions.\r\nDo you wish to continue?";

class RealTime : public GameTest {
 protected:
  void StartOn(const std::string& scenario) {
    ASSERT_TRUE(Start({scenario}));
    ASSERT_TRUE(m_app->IsMissionOpen());
    m_app->Loop().SetManualPasses(true);
  }
  bool Command(int id) { return m_app->MainFrame()->Commands().Run(id); }
  // Passes of `ms` real milliseconds each while the loop runs, at most `n`.
  int Passes(int n, uint32_t ms) {
    int done = 0;
    while (done < n && m_app->Loop().IsLooping()) {
      Advance(ms);
      m_app->Loop().Step();
      ++done;
    }
    return done;
  }
  std::vector<std::string> TextsUnder(const std::string& caption) const {
    std::vector<std::string> out;
    for (const auto& q : m_app->Questions())
      if (q.caption == caption) out.push_back(q.text);
    return out;
  }
};

TEST_F(RealTime, StartInDeploymentAsksAndNoKeepsTheClockStopped) {
  StartOn(WriteScenario());
  m_app->SetReply("Warning!", MsgResult::No);
  EXPECT_TRUE(Command(cmd::kStartTime));
  ASSERT_EQ(TextsUnder("Warning!"), std::vector<std::string>{kWarning});
  EXPECT_FALSE(m_app->IsClockRunning());
  EXPECT_TRUE(m_app->IsDeploymentPhase());
  EXPECT_FALSE(m_app->Loop().IsLooping());
  EXPECT_EQ(m_app->State().firstPasses, 0);
}

TEST_F(RealTime, YesRunsPassesUntilStopAndAShortRunStillEndsDeployment) {
  StartOn(WriteScenario());
  m_app->SetReply("Warning!", MsgResult::Yes);
  EXPECT_TRUE(Command(cmd::kStartTime));
  EXPECT_TRUE(m_app->IsClockRunning());
  EXPECT_TRUE(m_app->Loop().IsLooping());
  EXPECT_EQ(m_app->State().firstPasses, 1);
  // Start is not offered again while the loop runs; Quit Mission is refused.
  EXPECT_FALSE(m_app->MainFrame()->Commands().Action(cmd::kStartTime)->isEnabled());
  EXPECT_TRUE(m_app->MainFrame()->Commands().Action(cmd::kStopTime)->isEnabled());
  EXPECT_EQ(Passes(5, 100), 5);
  EXPECT_EQ(m_app->State().firstPasses, 0);
  EXPECT_EQ(m_app->GetElapsedGameTime().GetTotalSeconds(), 0);
  EXPECT_TRUE(Command(cmd::kStopTime));
  EXPECT_FALSE(m_app->Loop().Step());
  EXPECT_EQ(m_app->Loop().PassCount(), 5);
  EXPECT_EQ(m_app->GetElapsedGameTime().GetTotalSeconds(), 1);
  EXPECT_FALSE(m_app->IsDeploymentPhase());
  // A second start asks nothing.
  EXPECT_TRUE(Command(cmd::kStartTime));
  EXPECT_EQ(TextsUnder("Warning!").size(), 1u);
  EXPECT_EQ(Passes(3, 1000), 3);
  EXPECT_EQ(m_app->GetElapsedGameTime().GetTotalSeconds(), 4);
  m_app->Loop().OnTimeStop();
  m_app->Loop().Step();
}

TEST_F(RealTime, PassesRunFromTheEventLoopUntilTheClockStops) {
  StartOn(WriteScenario());
  m_app->Loop().SetManualPasses(false);
  m_app->SetReply("Warning!", MsgResult::Yes);
  m_app->Loop().SetAfterPass([this] {
    Advance(250);
    if (m_app->Loop().PassCount() == 4) m_app->Loop().OnTimeStop();
  });
  ASSERT_TRUE(Command(cmd::kStartTime));
  while (m_app->Loop().IsLooping())
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
  EXPECT_EQ(m_app->Loop().PassCount(), 4);
  EXPECT_FALSE(m_app->IsClockRunning());
}

TEST_F(RealTime, WonMissionAsksToContinueAndYesSuspendsTheTest) {
  StartOn(WriteMissionScenario(true, 2));
  m_app->SetReply("Warning!", MsgResult::Yes);
  m_app->SetReply("Attention", MsgResult::Yes);
  ASSERT_TRUE(Command(cmd::kStartTime));
  Passes(3, 1000);
  const std::string won =
      "The mission is over.\r\nAll mission objectives successfully completed.\r\nDo you wish to continue?";
  ASSERT_EQ(TextsUnder("Attention"), std::vector<std::string>{won});
  EXPECT_EQ(m_app->Loop().GetEndTestSuspension(), 300);
  EXPECT_TRUE(m_app->IsClockRunning());
  // At 8/1 the 300 game seconds pass in 37.5 real seconds; no question
  // before.
  m_app->SetCompression(8.0f);
  Passes(37, 1000);
  EXPECT_EQ(TextsUnder("Attention").size(), 1u);
  // No now: the clock stops, the loop ends, the results follow and the
  // mission is quit.
  m_app->SetReply("Attention", MsgResult::No);
  Passes(2, 1000);
  EXPECT_EQ(TextsUnder("Attention").size(), 2u);
  EXPECT_FALSE(m_app->Loop().IsLooping());
  EXPECT_FALSE(m_app->IsClockRunning());
  ASSERT_EQ(m_app->ResultsPagesShown().size(), 1u);
  EXPECT_NE(m_app->ResultsPagesShown()[0].find("Ridge"), std::string::npos);
  EXPECT_FALSE(m_app->IsMissionOpen());
  EXPECT_EQ(m_app->Document().GetUnits(), nullptr);
}

// The end-of-mission question is a box raised inside a pass: the minute the
// player takes to answer it is not game time, so the next pass moves the
// clock by its own second only.
TEST_F(RealTime, TheClockStandsWhileABoxRaisedByAPassIsUp) {
  // The questions in real message boxes, on the fixture's scripted clock.
  QorApp::Options options;
  options.desktopSound = false;
  m_app = std::make_unique<QorApp>(m_base, options);
  auto clock = std::make_unique<testing::FakeMilliClock>();
  clock->now = 1000;
  m_clock = clock.get();
  m_app->SetMilliClock(std::move(clock));
  StartOn(WriteMissionScenario(true, 2));
  std::vector<std::string> captions;
  // The player: a minute of thought over each box, then Yes.
  QTimer player;
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    captions.push_back(box->windowTitle().toStdString());
    Advance(60000);
    QTest::mouseClick(static_cast<QWidget*>(box->button(QMessageBox::Yes)), Qt::LeftButton);
  });
  player.start(5);
  ASSERT_TRUE(Command(cmd::kStartTime));
  ASSERT_TRUE(m_app->IsClockRunning());
  while (m_app->Loop().IsLooping() && captions.size() < 2 && Passes(1, 1000) == 1) {
  }
  ASSERT_EQ(captions, (std::vector<std::string>{"Warning!", "Attention"}));
  const int64_t atQuestion = m_app->GetElapsedGameTime().GetTotalSeconds();
  EXPECT_LE(atQuestion, 3);
  EXPECT_TRUE(m_app->IsClockRunning()) << "running on after the answer";
  Passes(1, 1000);
  EXPECT_EQ(m_app->GetElapsedGameTime().GetTotalSeconds(), atQuestion + 1);
  player.stop();
  m_app->Loop().OnTimeStop();
  m_app->Loop().Step();
}

TEST_F(RealTime, LostMissionTellsItsText) {
  StartOn(WriteMissionScenario(false, 1));
  m_app->SetReply("Warning!", MsgResult::Yes);
  m_app->SetReply("Attention", MsgResult::No);
  ASSERT_TRUE(Command(cmd::kStartTime));
  Passes(4, 1000);
  ASSERT_FALSE(TextsUnder("Attention").empty());
  EXPECT_EQ(TextsUnder("Attention")[0],
            "The mission is over.\r\nMission objectives not met.\r\nDo you wish to continue?");
  EXPECT_FALSE(m_app->Loop().IsLooping());
}

TEST_F(RealTime, QuitMissionIsRefusedWhileTheClockRuns) {
  StartOn(WriteScenario());
  m_app->SetReply("Warning!", MsgResult::Yes);
  ASSERT_TRUE(Command(cmd::kStartTime));
  Passes(1, 100);
  m_app->OnQuitMission();
  ASSERT_EQ(TextsUnder("Error!").size(), 1u);
  EXPECT_EQ(TextsUnder("Error!")[0],
            "You must turn off the clock\r\n(with Stop from the Time Menu)\r\nbefore you can quit Qor.");
  EXPECT_TRUE(m_app->IsMissionOpen());
  // Closing the window is refused the same way.
  EXPECT_FALSE(m_app->OnFrameClose());
  EXPECT_EQ(TextsUnder("Error!").size(), 2u);
  m_app->Loop().OnTimeStop();
  m_app->Loop().Step();
  // Stopped: the save question comes first; Cancel keeps the mission.
  m_app->SetReply("Save Game?", MsgResult::Cancel);
  m_app->OnQuitMission();
  EXPECT_TRUE(m_app->IsMissionOpen());
  EXPECT_EQ(TextsUnder("Save Game?").size(), 1u);
}

TEST_F(RealTime, SurrenderAsksAndEndsTheMissionAsLost) {
  StartOn(WriteMissionScenario(true, 600));
  // Single play has no surrender.
  EXPECT_FALSE(m_app->MainFrame()->Commands().Action(cmd::kSurrender)->isEnabled());
  m_app->OnSurrender();
  EXPECT_TRUE(m_app->Questions().empty());

  m_app->State().multiplayerSession = true;
  m_app->UpdateFrame();
  EXPECT_TRUE(m_app->MainFrame()->Commands().Action(cmd::kSurrender)->isEnabled());
  const std::string question =
      "Are you sure you want to surrender?\r\nThis mission will be recorded as a loss.";
  m_app->SetReply("Warning!", MsgResult::No);
  m_app->OnSurrender();
  EXPECT_EQ(TextsUnder("Warning!"), std::vector<std::string>{question});
  EXPECT_FALSE(m_app->Loop().IsMissionOver());

  // Yes while the clock runs: the loop ends after its pass with the results.
  m_app->SetReply("Warning!", MsgResult::Yes);
  ASSERT_TRUE(Command(cmd::kStartTime));
  Passes(2, 1000);
  m_app->OnSurrender();
  EXPECT_EQ(TextsUnder("Attention"),
            std::vector<std::string>{"The mission is over.\r\nYour team has surrendered.\r\n"});
  EXPECT_TRUE(m_app->Loop().IsMissionOver());
  EXPECT_FALSE(m_app->IsClockRunning());
  m_app->Loop().Step();
  EXPECT_FALSE(m_app->Loop().IsLooping());
  EXPECT_EQ(m_app->ResultsPagesShown().size(), 1u);
  EXPECT_FALSE(m_app->IsMissionOpen());
  m_app->State().multiplayerSession = false;
}

TEST_F(RealTime, DocumentCommandsSentDuringAPassRunAfterIt) {
  const std::string scenario = WriteScenario();
  StartOn(scenario);
  // A saved game to open later.
  ASSERT_TRUE(m_app->Document().OnSaveDocument("early.asg"));
  m_app->SetReply("Warning!", MsgResult::Yes);
  m_app->SetReply("Save Game?", MsgResult::No);
  ASSERT_TRUE(Command(cmd::kStartTime));
  Passes(2, 500);
  // Stop and Restart Mission arrive while the units are being stepped.
  bool inPass = false;
  m_app->QueueEvent([&] {
    inPass = m_app->Document().IsPassRunning();
    m_app->Loop().OnTimeStop();
    m_app->OnRestartMission();
    m_app->OpenSavedGame("early.asg");
  });
  Passes(1, 500);
  EXPECT_TRUE(inPass);
  EXPECT_EQ(m_app->HeldCommandCount(), 0u);
  EXPECT_FALSE(m_app->Loop().IsLooping());
  // Both ran once the pass was over, in order: the restart asked its save
  // question, then the saved game became the document.
  EXPECT_EQ(Asked("Save Game?"), 1);
  EXPECT_NE(m_app->Document().GetUnits(), nullptr);
  EXPECT_TRUE(m_app->IsMissionOpen());
  EXPECT_TRUE(m_app->IsDeploymentPhase());
  EXPECT_EQ(m_app->Document().m_loadedFromSave, 1);
}

}  // namespace
}  // namespace qor::gametest
