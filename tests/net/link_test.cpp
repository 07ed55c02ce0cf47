// The framed link over a session: the transport's thread, its ring, and the
// frames of two and three players.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/testing/fake_app.h"
#include "net/comm_link.h"
#include "net/loopback_session.h"
#include "net/message.h"

namespace {

using namespace qor::net;

TEST(ReceiveRing, WrapsAndHandsOutMessagesInPieces) {
  ReceiveRing ring;
  std::vector<uint8_t> big(ReceiveRing::kCapacity / 2, 7);
  uint8_t out[ReceiveRing::kCapacity];
  uint32_t sender = 0;
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(ring.TryPush(3, big.data(), big.size()));
    EXPECT_FALSE(ring.TryPush(4, big.data(), big.size())) << "no room for a second";
    size_t got = 0;
    while (ring.HasData()) {
      const size_t n = ring.Read(out, 1000, &sender);
      ASSERT_GT(n, 0u);
      EXPECT_EQ(sender, 3u);
      got += n;
    }
    EXPECT_EQ(got, big.size());
  }
  EXPECT_FALSE(ring.TryPush(1, big.data(), 0));
  std::vector<uint8_t> over(ReceiveRing::MaxMessage() + 1);
  EXPECT_FALSE(ring.TryPush(1, over.data(), over.size()));
}

// Polls `test` until it holds, for at most a few seconds.
bool Eventually(const std::function<bool()>& test) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!test()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// One program of a test: its session link under a framed message.
struct Program {
  // A host of `maxPlayers` > 0 hosts a session of that size; else the link
  // opens as a direct link does.
  Program(std::shared_ptr<LoopbackNetwork> network, const std::string& name, const std::string& address = "",
          int maxPlayers = 0) {
    SessionOpener opener = DirectOpener(
        [network] { return std::unique_ptr<SessionService>(std::make_unique<LoopbackSession>(network)); });
    if (maxPlayers > 0) {
      opener = [network, maxPlayers](const OpenRequest& request) -> std::unique_ptr<SessionService> {
        auto session = std::make_unique<LoopbackSession>(network);
        if (!session->Create("Battle", maxPlayers, "", request.playerName)) return nullptr;
        return session;
      };
    }
    auto link = std::make_unique<CSessionLink>(CMessage::kDialogKind, opener);
    link->SetIdentity(name, "", address);
    transport = link.get();
    message = std::make_unique<CMessage>(CMessage::kDirectKind, std::move(link));
  }
  // The transport's thread sees the second player on its own time.
  bool Connected() {
    return Eventually([this] { return message->IsConnected() != 0; });
  }
  // The next message's payload as text, waiting a bounded time; "" if none.
  std::string Next(int* type = nullptr, uint32_t* sender = nullptr) {
    uint8_t buffer[20000];
    int length = 0;
    int t = 0;
    if (!Eventually([&] { return (t = message->ReadMessage(buffer, sizeof buffer, &length, sender)) != 0; }))
      return "";
    if (type) *type = t;
    return std::string(reinterpret_cast<char*>(buffer), size_t(length));
  }
  int Send(const std::string& text, int type = 256, int toTeam = 0, const std::string& to = "") {
    return message->SendFramedMessage(reinterpret_cast<const uint8_t*>(text.data()), int(text.size()), type,
                                      toTeam, to);
  }
  CSessionLink* transport;
  std::unique_ptr<CMessage> message;
};

class SessionLinkTest : public ::testing::Test {
 protected:
  qor::testing::FakeApp app;
  std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
};

TEST_F(SessionLinkTest, TwoThenThreePlayersExchangeFramesInOrder) {
  Program host(network, "Anna", "", 3);
  ASSERT_EQ(host.message->Open(0), 1);
  ASSERT_EQ(host.message->Host(""), 1);
  EXPECT_EQ(host.message->IsConnected(), 0) << "alone";
  EXPECT_EQ(host.Send("early"), 0) << "not connected yet";
  EXPECT_EQ(app.messages.back().text, "You are not connected!");

  Program bob(network, "Bob", "loop-1");
  ASSERT_EQ(bob.message->Open(1), 1);
  ASSERT_EQ(bob.message->Join(""), 1);
  ASSERT_TRUE(host.Connected());
  ASSERT_TRUE(bob.Connected());
  ASSERT_TRUE(host.transport->Session()->JoinTeamGroup("friend"));
  ASSERT_TRUE(bob.transport->Session()->JoinTeamGroup("enemy"));

  // Past a wrap of the sequence numbers, in order and none lost.
  const int count = kSequenceCount + 50;
  int type = 0;
  uint32_t sender = 0;
  for (int batch = 0; batch < count; batch += 1000) {
    const int end = std::min(count, batch + 1000);
    for (int i = batch; i < end; ++i) ASSERT_EQ(host.Send(std::to_string(i), 1024), 1);
    for (int i = batch; i < end; ++i) ASSERT_EQ(bob.Next(&type, &sender), std::to_string(i));
  }
  EXPECT_EQ(type, 1024);
  EXPECT_EQ(bob.transport->Session()->PlayerName(sender), "Anna");

  Program cleo(network, "Cleo", "loop-1");
  ASSERT_EQ(cleo.message->Join(""), 1);
  ASSERT_TRUE(cleo.Connected());
  ASSERT_TRUE(cleo.transport->Session()->JoinTeamGroup("friend"));
  std::vector<std::string> team;
  ASSERT_TRUE(host.transport->Session()->ListTeamPlayers(team));
  EXPECT_EQ(team, std::vector<std::string>{"Cleo"});

  // Cleo's numbers start at 2 again; the host keeps Bob's and hers apart.
  ASSERT_EQ(bob.Send("from bob"), 1);
  ASSERT_EQ(cleo.Send("from cleo", 256, 1), 1);
  std::string a = host.Next(), b = host.Next();
  EXPECT_TRUE((a == "from bob" && b == "from cleo") || (a == "from cleo" && b == "from bob"))
      << a << "," << b;
  EXPECT_EQ(cleo.Next(), "from bob");
  // Cleo's went to her team only; by now it would have reached Bob too.
  EXPECT_EQ(bob.message->PendingCount(0), 0);
}

TEST_F(SessionLinkTest, HostGoneIsToldOnce) {
  // A direct host: a session of two.
  Program host(network, "Anna");
  ASSERT_EQ(host.message->Host(""), 1);
  Program bob(network, "Bob", "loop-1");
  ASSERT_EQ(bob.message->Join(""), 1);
  ASSERT_TRUE(bob.Connected());
  Program cleo(network, "Cleo", "loop-1");
  EXPECT_EQ(cleo.message->Join(""), 0) << "a direct session holds two";
  EXPECT_EQ(app.messages.back().text, "Could not join session.");
  host.message->Disconnect();
  ASSERT_TRUE(Eventually([&] { return bob.transport->SessionLost(); }));
  EXPECT_EQ(bob.message->IsConnected(), 0);
  EXPECT_EQ(bob.message->IsConnected(), 0);
  int told = 0;
  for (const auto& m : app.messages)
    told += m.text == "Opponent disconnected" && m.caption == "DirectPlay Error";
  EXPECT_EQ(told, 1);
}

TEST_F(SessionLinkTest, AReaderWaitsForTheNextMessageAndWakesWhenTheHostGoes) {
  Program host(network, "Anna");
  ASSERT_EQ(host.message->Host(""), 1);
  Program bob(network, "Bob", "loop-1");
  ASSERT_EQ(bob.message->Join(""), 1);
  ASSERT_TRUE(host.Connected());
  ASSERT_TRUE(bob.Connected());
  EXPECT_FALSE(bob.transport->WaitForData(Millis(20))) << "nothing sent";

  // Sent while the reader waits: the wait ends with the message readable.
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    host.Send("reply");
  });
  const bool arrived = bob.transport->WaitForData(Millis(30000));
  sender.join();
  ASSERT_TRUE(arrived);
  uint8_t buffer[100];
  int length = 0;
  ASSERT_NE(bob.message->ReadMessage(buffer, sizeof buffer, &length), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size_t(length)), "reply");

  // The host leaving ends a long wait at once, with nothing to read.
  std::thread leaver([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    host.message->Disconnect();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(bob.transport->WaitForData(Millis(30000)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  leaver.join();
  EXPECT_TRUE(bob.transport->SessionLost());
}

TEST_F(SessionLinkTest, JoinWithoutHostFailsWithItsMessage) {
  Program bob(network, "Bob", "loop-7");
  EXPECT_EQ(bob.message->Join(""), 0);
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text, "Could not join session.");
}

}  // namespace
