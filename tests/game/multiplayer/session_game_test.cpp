// Two games in one process play a session over a loopback network: the
// menu, the direct connection, the pre-game dialog, the start handshake,
// passes, the clock stop, a save at the peer's request, a surrender and the
// results on both sides.
#include "tests/game/multiplayer/two_games.h"

namespace qor::gametest {
namespace {

TEST_F(SessionGame, FromTheMenuToTheResultsOnBothSides) {
  // Menu, connection and pre-game meeting.
  ASSERT_TRUE(As(Host(), [&] { return StartMultiplayer(Host()); }));
  ASSERT_TRUE(m_joinerResult);
  As(Host(), [&] { Host().RunHeldCommands(); });
  As(Joiner(), [&] { Joiner().RunHeldCommands(); });
  ASSERT_NE(Host().Session(), nullptr);
  ASSERT_NE(Joiner().Session(), nullptr);
  CMultiplayerSession& anna = Host().Session()->Session();
  CMultiplayerSession& bert = Joiner().Session()->Session();
  EXPECT_EQ(m_waits.front(), "Connecting...");
  EXPECT_TRUE(Host().State().multiplayerSession);
  EXPECT_TRUE(Host().IsSessionServer());
  EXPECT_FALSE(Host().IsPlayingEnemy());
  EXPECT_TRUE(Joiner().IsPlayingEnemy()) << "the joiner takes the other side";
  EXPECT_EQ(bert.m_missionFile, Folders::FileNameOf(m_hostMission));
  EXPECT_TRUE(Host().IsMissionOpen());
  EXPECT_TRUE(Joiner().IsMissionOpen());
  // Each program commands its own force as the friendly side.
  CQorUnits* hostUnits = Host().Document().GetUnits();
  CQorUnits* joinUnits = Joiner().Document().GetUnits();
  ASSERT_TRUE(hostUnits && joinUnits);
  ASSERT_TRUE(hostUnits->GetFriendlyUnits() && joinUnits->GetFriendlyUnits());
  EXPECT_GT(joinUnits->GetFriendlyUnits()->GetSize(), 0);

  // The start: the host asks, the joiner agrees and both clocks run.
  m_pump.setInterval(1);
  QObject::connect(&m_pump, &QTimer::timeout, [this] {
    As(Joiner(), [&] {
      if (!Joiner().Loop().IsLooping()) Joiner().RunIdleStep();
    });
  });
  m_pump.start();
  ASSERT_TRUE(As(Host(), [&] { return Host().Loop().OnTimeStart(); }));
  m_pump.stop();
  EXPECT_TRUE(Host().IsClockRunning());
  EXPECT_TRUE(Joiner().IsClockRunning());
  EXPECT_EQ(Host().GetScenarioClock().GetRate(), 1.0f);
  for (int i = 0; i < 5; ++i) {
    Advance(300);
    m_otherClock->now += 300;
    PumpBoth();
  }
  EXPECT_GT(Host().Loop().PassCount(), 0);
  EXPECT_GT(Joiner().Loop().PassCount(), 0);

  // The host stops the clock: the joiner's stops too.
  As(Host(), [&] { Host().Loop().OnTimeStop(); });
  ASSERT_TRUE(Eventually([&] {
    PumpBoth();
    return !Joiner().IsClockRunning() && !Joiner().Loop().IsLooping() && !Host().Loop().IsLooping();
  }));

  // A save at the host's request: the joiner's save keeps his side.
  ASSERT_TRUE(anna.RequestSave("Ridge break"));
  ASSERT_TRUE(Eventually([&] {
    PumpBoth();
    return !bert.m_saveName.empty();
  }));
  const std::filesystem::path save = Joiner().GetFolders().Save() / "Ridge break.asg";
  ASSERT_TRUE(std::filesystem::exists(save));
  int peersGone = -1;
  int enemy = -1;
  ASSERT_TRUE(ReadSessionSaveTail(save.string(), &peersGone, &enemy));
  EXPECT_EQ(peersGone, 0);
  EXPECT_EQ(enemy, 1);

  // The joiner surrenders; the host wins.
  As(Joiner(), [&] { Joiner().OnSurrender(); });
  As(Joiner(), [&] { Joiner().RunHeldCommands(); });
  // The surrender ended the mission, and the mission's flags went with it:
  // the next mission starts without them.
  EXPECT_FALSE(Joiner().State().teamSurrendered);
  EXPECT_EQ(Joiner().m_missionResult, 0);
  EXPECT_EQ(bert.m_losses, 1);
  ASSERT_TRUE(Eventually([&] {
    PumpBoth();
    return anna.m_teamSurrendered;
  })) <<
      [&] {
        std::string asked;
        for (const auto& q : Host().Questions()) asked += q.caption + ": " + q.text + "\n";
        return asked + " role " + std::to_string(anna.m_role) + " session " +
               (Host().Session() ? "yes" : "no");
      }();
  As(Host(), [&] { Host().RunHeldCommands(); });
  EXPECT_EQ(Host().m_missionResult, 1);
  EXPECT_EQ(anna.m_wins, 1);
  EXPECT_FALSE(Host().State().opponentSurrendered);
  bool announced = false;
  for (const auto& q : Host().Questions())
    announced = announced ||
                q.text == "The mission is over.\r\nOpponent surrendered prior to mission completion.\r\n\r\n";
  EXPECT_TRUE(announced);
  EXPECT_EQ(Host().Session(), nullptr) << "the mission was quit";
  EXPECT_EQ(Joiner().Session(), nullptr);

  // The joiner's save opens again with his side.
  Joiner().State().playerCommandsEnemy = false;
  Joiner().State().multiplayerSession = true;
  EXPECT_TRUE(As(Joiner(), [&] { return LoadSessionSave(Joiner(), save.string()); }));
  EXPECT_TRUE(Joiner().State().playerCommandsEnemy);
}

}  // namespace
}  // namespace qor::gametest
