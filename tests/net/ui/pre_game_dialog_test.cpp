// Two players in the "Multiplayer Setup" window over a loopback session:
// introductions, the version gate, chat and the start handshake.
#include "net/ui/pre_game_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "net/comm_link.h"
#include "net/loopback_session.h"
#include "net/message.h"

namespace {

using namespace qor;
using namespace qor::net;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "qor_net_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Polls `test` for up to ten seconds, running Qt's events between tries, and gives false when the
// time is up so that the caller's ASSERT reports it. A condition that already holds returns at
// once with no events run.
bool Eventually(const std::function<bool()>& test) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!test()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    QApplication::processEvents();
    std::this_thread::yield();
  }
  return true;
}

// Opens one end of a session and returns its link, or null when Open fails. The host's opener
// creates the session itself; the joiner's gets a bare LoopbackSession through DirectOpener and
// finds the host by `address`, so the host has to be open first.
std::unique_ptr<CMessage> MakeLink(std::shared_ptr<LoopbackNetwork> network, const std::string& name,
                                   bool hosting, const std::string& address = "", int players = 2) {
  SessionOpener opener;
  if (hosting) {
    // The return type is spelled out because the two returns, nullptr and a LoopbackSession
    // pointer, have different types.
    opener = [network, players](const OpenRequest& request) -> std::unique_ptr<SessionService> {
      auto session = std::make_unique<LoopbackSession>(network);
      if (!session->Create("Harrow", players, "", request.playerName)) return nullptr;
      return session;
    };
  } else {
    opener = DirectOpener(
        [network] { return std::unique_ptr<SessionService>(std::make_unique<LoopbackSession>(network)); });
  }
  auto transport = std::make_unique<CSessionLink>(CMessage::kDirectKind, opener);
  // The identity is set while `transport` still owns the link; the move in the next statement
  // leaves it null.
  transport->SetIdentity(name, "", address);
  auto link = std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport));
  if (!link->Open(hosting ? 0 : 1)) return nullptr;
  if (hosting)
    link->Host("");
  else
    link->Join("");
  return link;
}

class PreGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    // Three places for two players: the free one lets a test bring in a third member.
    hostLink = MakeLink(network, "Anna", true, "", 3);
    ASSERT_TRUE(hostLink);
    joinLink = MakeLink(network, "Bert", false, network->Sessions().front().address);
    ASSERT_TRUE(joinLink);
    ASSERT_TRUE(Eventually([&] { return hostLink->IsConnected() && joinLink->IsConnected(); }));
  }
  // The host plays with 3 wins and 1 loss, the joiner with 0 wins and 2 losses, so each side's
  // figures can be recognised in the other's window. Only the host is given a game; the joiner has
  // to learn it over the link.
  void Make(const std::string& hostName, const std::string& joinName, const std::string& hostVersion = "1.0",
            const std::string& joinVersion = "1.0") {
    host = std::make_unique<CPreGameDlg>(app, *hostLink, true, hostName, 3, 1, hostVersion);
    host->SetGame("ridge.kzn", "Ridge", 1, 1, 1);
    joiner = std::make_unique<CPreGameDlg>(app, *joinLink, false, joinName, 0, 2, joinVersion);
    ASSERT_TRUE(host->Begin());
    ASSERT_TRUE(joiner->Begin());
  }
  // Steps both windows until `test` holds.
  bool Until(const std::function<bool()>& test) {
    return Eventually([&] {
      host->Step();
      joiner->Step();
      return test();
    });
  }

  qor::testing::FakeApp app;
  std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
  std::unique_ptr<CMessage> hostLink, joinLink;
  std::unique_ptr<CPreGameDlg> host, joiner;
};

TEST_F(PreGameTest, IntroductionsChatAndStart) {
  Make("Anna", "Bert");
  ASSERT_TRUE(Until([&] { return host->m_versionVerified && joiner->m_versionVerified; }));
  EXPECT_EQ(joiner->m_missionFile, "ridge.kzn");
  EXPECT_EQ(joiner->m_missionName, "Ridge");
  EXPECT_EQ(joiner->m_team, 0) << "the host plays the enemy";
  EXPECT_EQ(joiner->OwnSide()->text(), "Friendly");
  EXPECT_EQ(joiner->OpponentSide()->text(), "Enemy");
  EXPECT_EQ(joiner->m_opponentWins, 3);
  EXPECT_EQ(host->OpponentName()->text(), "Bert");
  EXPECT_EQ(host->m_opponentLosses, 2);
  EXPECT_TRUE(host->StartButton()->isEnabled());

  // Return in the entry sends the line.
  joiner->Entry()->setText("ready?");
  QTest::keyClick(joiner->Entry(), Qt::Key_Return);
  // The sender's own log has two spaces after the arrow; the line that arrives at the host has
  // none.
  EXPECT_EQ(joiner->m_chatLog, "Bert->  ready?\r\n");
  EXPECT_TRUE(joiner->Entry()->text().isEmpty());
  ASSERT_TRUE(Until([&] { return host->m_chatLog == "Bert->ready?\r\n"; }));

  // The start: the joiner refuses once, then agrees.
  app.AnswerMessages({MsgResult::No});
  // One FakeApp serves both windows: the answer set above goes to the joiner's question, and the
  // host's notice of the refusal lands in the same message list.
  host->OnStartGame();
  ASSERT_TRUE(Until([&] { return !host->m_waiting; }));
  EXPECT_FALSE(host->IsDone());
  EXPECT_EQ(app.messages.back().text, "Bert has refused your request to start.");
  app.AnswerMessages({MsgResult::Yes});
  host->OnStartGame();
  ASSERT_TRUE(Until([&] { return host->IsDone() && joiner->IsDone(); }));
  EXPECT_FALSE(host->Failed());
  EXPECT_FALSE(joiner->Failed());
}

TEST_F(PreGameTest, SameNamesAndAMismatchedVersion) {
  Make("Anna", "Anna", "1.0", "0.9");
  // Each log holds the other side's version with no line end after it, which is why the chat line
  // further down is expected as "0.9Bert->hi".
  ASSERT_TRUE(Until([&] { return host->m_chatLog == "0.9" && joiner->m_chatLog == "1.0"; }));
  EXPECT_FALSE(host->m_versionVerified);
  EXPECT_FALSE(host->StartButton()->isEnabled());
  // Called directly, past the disabled button, so this checks the gate inside OnStartGame: it
  // tells the player and leaves m_waiting false.
  host->OnStartGame();
  EXPECT_EQ(app.messages.back().text,
            "Qor can not verify that you have the same version as your opponent.\nStart aborted.");
  EXPECT_FALSE(host->m_waiting);
  // The line shows under the name the session knows the sender by (the
  // mark " [HIM]" only where that is this player's own name).
  joiner->Entry()->setText("hi");
  joiner->OnSend();
  ASSERT_TRUE(Until([&] { return host->m_chatLog == "0.9Bert->hi\r\n"; }));
}

// A third member of the session neither overwrites the host's introduction,
// nor cancels, nor answers a start request, nor chats under any name; the
// meeting goes on between its two players.
TEST_F(PreGameTest, OnlyTheOpponentSpeaksInTheMeeting) {
  Make("Anna", "Bert");
  ASSERT_TRUE(Until([&] { return host->m_versionVerified && joiner->m_versionVerified; }));
  auto eve = MakeLink(network, "Eve", false, network->Sessions().front().address);
  ASSERT_TRUE(eve);
  ASSERT_TRUE(Eventually([&] { return eve->IsConnected() != 0; }));
  auto send = [&](int type, const std::vector<uint8_t>& payload) {
    eve->SendFramedMessage(payload.data(), int(payload.size()), type, 0, "");
  };
  std::vector<uint8_t> intro;
  {
    // This introduction differs from the host's real one in what is checked below: 99 wins against
    // 3, trap.kzn against ridge.kzn. The scope ends the archive after Flush, before `intro` is
    // sent.
    CArchive ar(&intro);
    int zero = 0, wins = 99, losses = 0, team = 0;
    std::string name = "Anna", mission = "Trap", file = "trap.kzn";
    ar.Short(zero);
    ar.Short(wins);
    ar.Short(losses);
    ar.String(name);
    ar.String(mission);
    ar.Short(zero);
    ar.Short(team);
    ar.String(file);
    ar.Flush();
  }
  send(pregame::kHostIntro, intro);
  send(pregame::kJoinerIntro, intro);
  const std::string line = "Anna->let us cancel\r\n";
  // The extra byte is the string's terminating zero, sent as part of the line.
  send(pregame::kChat, std::vector<uint8_t>(line.c_str(), line.c_str() + line.size() + 1));
  send(pregame::kStartAccepted, {0});
  send(pregame::kCancel, {0});
  // The wait is on the refusal count because the checks below expect nothing else to change, and
  // would pass just as well before anything had arrived. Five messages are sent; four refusals at
  // each window end the wait.
  ASSERT_TRUE(Until([&] { return host->m_refused >= 4 && joiner->m_refused >= 4; }));
  EXPECT_EQ(joiner->m_missionFile, "ridge.kzn");
  EXPECT_EQ(joiner->m_opponentWins, 3);
  EXPECT_EQ(host->OpponentName()->text(), "Bert");
  EXPECT_FALSE(host->IsDone());
  EXPECT_FALSE(joiner->IsDone());
  EXPECT_EQ(host->m_chatLog, "");
  // The real opponent still cancels.
  joiner->OnCancelGame();
  ASSERT_TRUE(Until([&] { return host->IsDone(); }));
  EXPECT_EQ(app.messages.back().text, "Bert has canceled.");
}

TEST_F(PreGameTest, CancelEndsBothAndClosingAfterwardsSendsNothing) {
  Make("Anna", "Bert");
  joiner->OnCancelGame();
  EXPECT_TRUE(joiner->Failed());
  ASSERT_TRUE(Until([&] { return host->IsDone(); }));
  EXPECT_TRUE(host->Failed());
  EXPECT_EQ(app.messages.back().text, "Bert has canceled.");
  // The number is taken after the cancel, so an equal value after close() means that closing sent
  // nothing more.
  const int sent = joinLink->SendSequence();
  joiner->close();
  EXPECT_EQ(joinLink->SendSequence(), sent);
}

TEST_F(PreGameTest, LostLinkFailsTheDialog) {
  Make("Anna", "Bert");
  // The link is cut beneath the joiner's window with no cancel sent, so the host has to notice the
  // loss by itself while it is stepped.
  joinLink->Disconnect();
  ASSERT_TRUE(Until([&] { return host->IsDone(); }));
  EXPECT_TRUE(host->Failed());
  EXPECT_EQ(app.messages.back().text, "Connection Lost");
}

}  // namespace
