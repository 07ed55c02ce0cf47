// Sessions over real sockets on this machine, on ports chosen free.
#include "net/tcp_session.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/testing/fake_app.h"
#include "net/comm_link.h"
#include "net/hub_protocol.h"
#include "net/message.h"

namespace {

using namespace qor::net;
using asio::ip::tcp;
using asio::ip::udp;

// Binding to port 0 makes the system pick an unused port. The socket closes on return, which lets
// a session bind that number afterwards.
uint16_t FreeUdpPort() {
  asio::io_context io;
  udp::socket s(io, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return s.local_endpoint().port();
}

bool Send(SessionService& s, const std::string& text, bool toTeam = false, const std::string& to = "") {
  return s.SendToPlayers(reinterpret_cast<const uint8_t*>(text.data()), text.size(), toTeam, to);
}

// The wait is bounded, so a message that never arrives gives "" and a failed expectation, not a
// hung test.
std::string Next(SessionService& s, uint32_t* sender = nullptr) {
  Received r;
  if (s.ReceiveNextMessage(r, Millis(5000)) != ReceiveResult::Message) return "";
  if (sender) *sender = r.sender;
  return std::string(r.bytes.begin(), r.bytes.end());
}

// Roster changes reach each player over its own connection, at its own time, so the tests wait for
// the count instead of reading it once. The count includes the session asked: a host with three
// guests waits for 4.
bool HasPlayers(SessionService& s, size_t n) {
  return s.WaitForRoster([n](const std::vector<PlayerInfo>& p) { return p.size() == n; }, Millis(5000));
}

// True when the peer closes the socket within the wait.
bool ClosedByPeer(tcp::socket& socket, asio::io_context& io, Millis wait) {
  bool closed = false;
  std::array<uint8_t, 4096> buffer{};
  // The handler starts the next read itself, which is why it is held in a named function object.
  // It captures locals by reference, so no read may still be pending when this function returns.
  std::function<void()> read = [&] {
    socket.async_read_some(asio::buffer(buffer), [&](std::error_code ec, size_t) {
      if (ec) {
        // An aborted read comes from a close on this side and does not count. Other errors, such
        // as end of stream or a reset, mean the peer ended the connection.
        closed = ec != asio::error::operation_aborted;
        return;
      }
      // Whatever the peer sends before closing is discarded; only the end of the stream matters.
      read();
    });
  };
  read();
  // An io_context that has run out of work stays stopped, and run_for would return at once without
  // this restart.
  io.restart();
  io.run_for(wait);
  std::error_code ec;
  // Closing cancels a read still pending after the wait. The second run then lets its handler
  // finish while the captured locals still exist.
  socket.close(ec);
  io.restart();
  io.run_for(Millis(100));
  return closed;
}

class TcpSessionTest : public ::testing::Test {
 protected:
  // Every session made from these options uses the same discovery port, picked anew for each test,
  // and listing asks only this machine. That keeps sessions on other ports or machines out of the
  // lists the tests count.
  TcpSessionTest() {
    options.discoveryPort = FreeUdpPort();
    options.listenAddress = "127.0.0.1";
    options.listAddresses = {"127.0.0.1"};
  }
  std::unique_ptr<TcpSession> Make() { return std::make_unique<TcpSession>(options); }
  std::string Address(const TcpSession& host) { return "127.0.0.1:" + std::to_string(host.SessionPort()); }
  TcpOptions options;
};

TEST_F(TcpSessionTest, HostAndJoinByListingAndByAddress) {
  auto host = Make();
  ASSERT_TRUE(host->Create("Battle", 10, "", "Anna"));
  ASSERT_TRUE(host->JoinTeamGroup("friend"));
  ASSERT_NE(host->SessionPort(), 0);

  auto bob = Make();
  const std::vector<SessionInfo> listed = bob->Enumerate(kListTimeout, false);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "Battle");
  EXPECT_EQ(listed[0].address, "127.0.0.1");
  EXPECT_EQ(listed[0].port, host->SessionPort());
  EXPECT_EQ(listed[0].playerNames, std::vector<std::string>{"Anna"});
  ASSERT_EQ(bob->Join(listed[0], "", "Bob"), JoinResult::Joined);
  ASSERT_TRUE(bob->JoinTeamGroup("enemy"));

  // By address and port, and by the address alone (asking the host).
  auto cleo = Make();
  ASSERT_EQ(cleo->JoinAddress(Address(*host), "", "Cleo", kJoinTimeout), JoinResult::Joined);
  ASSERT_TRUE(cleo->JoinTeamGroup("friend"));
  auto dave = Make();
  ASSERT_EQ(dave->JoinAddress("127.0.0.1", "", "Dave", kJoinTimeout), JoinResult::Joined);
  // Joined only tells a guest about itself. The others learn of it by a roster update, so the test
  // waits for these before it sends by name or to all.
  ASSERT_TRUE(HasPlayers(*host, 4));
  ASSERT_TRUE(HasPlayers(*bob, 4));
  ASSERT_TRUE(HasPlayers(*dave, 4));

  std::vector<std::string> team;
  // Team membership also travels by roster. Listing the team before both Anna and Cleo show as
  // friends could miss one of them, so the wait is for exactly two.
  ASSERT_TRUE(cleo->WaitForRoster(
      [](const std::vector<PlayerInfo>& p) {
        return std::count_if(p.begin(), p.end(),
                             [](const PlayerInfo& i) { return i.group == kFriendGroup; }) == 2;
      },
      Millis(5000)));
  ASSERT_TRUE(cleo->ListTeamPlayers(team));
  // The caller is left out, so of the two friends Cleo sees only Anna.
  EXPECT_EQ(team, std::vector<std::string>{"Anna"});

  uint32_t sender = 0;
  ASSERT_TRUE(Send(*cleo, "team", true));
  EXPECT_EQ(Next(*host, &sender), "team");
  EXPECT_EQ(host->PlayerName(sender), "Cleo");
  ASSERT_TRUE(Send(*bob, "hello all"));
  EXPECT_EQ(Next(*host), "hello all");
  EXPECT_EQ(Next(*cleo, &sender), "hello all");
  EXPECT_EQ(cleo->PlayerName(sender), "Bob");
  // Dave is in no team. Had the team message reached him, it would be first in his queue and come
  // back here instead.
  EXPECT_EQ(Next(*dave), "hello all");
  ASSERT_TRUE(Send(*host, "just dave", false, "Dave"));
  EXPECT_EQ(Next(*dave, &sender), "just dave");
  EXPECT_EQ(dave->PlayerName(sender), "Anna");
  // Nothing else reached anyone.
  Received r;
  // Bob sent "hello all" himself and must not get it back; neither he nor Cleo may see the text
  // meant for Dave.
  EXPECT_EQ(bob->ReceiveNextMessage(r, Millis(0)), ReceiveResult::NoMessage);
  EXPECT_EQ(cleo->ReceiveNextMessage(r, Millis(0)), ReceiveResult::NoMessage);

  dave->Close();
  EXPECT_TRUE(HasPlayers(*bob, 3));
}

TEST_F(TcpSessionTest, WrongPasswordFullSessionAndHostGone) {
  auto host = Make();
  ASSERT_TRUE(host->Create("Locked", 2, "secret", "Anna"));
  auto bob = Make();
  // One session object makes three tries, so each refusal must leave it fit to connect again. The
  // second try gives the right password, which leaves the taken name as the only reason to refuse.
  EXPECT_EQ(bob->JoinAddress(Address(*host), "guess", "Bob", kJoinTimeout), JoinResult::WrongPassword);
  EXPECT_EQ(bob->JoinAddress(Address(*host), "secret", "Anna", kJoinTimeout), JoinResult::NameTaken);
  EXPECT_EQ(bob->JoinAddress(Address(*host), "secret", "Bob", kJoinTimeout), JoinResult::Joined);
  auto cleo = Make();
  // Anna and Bob fill both places, so the session is listed only when full ones are asked for, and
  // even the right password gets Cleo no further than Full.
  EXPECT_TRUE(cleo->Enumerate(kListTimeout, false).empty()) << "full";
  EXPECT_EQ(cleo->Enumerate(kListTimeout, true).size(), 1u);
  EXPECT_EQ(cleo->JoinAddress(Address(*host), "secret", "Cleo", kJoinTimeout), JoinResult::Full);

  // The port is read while the host is still open, because the address is needed again after
  // Close.
  const std::string address = Address(*host);
  host->Close();
  Received r;
  EXPECT_EQ(bob->ReceiveNextMessage(r, Millis(5000)), ReceiveResult::Lost);
  int count = 0;
  EXPECT_FALSE(bob->CountPlayers(count));
  // Which refusal comes back from a port nobody listens on is left open; only a successful join
  // would be wrong. The next call names no port, so it has to ask for a session first and ends as
  // NotFound.
  EXPECT_NE(cleo->JoinAddress(address, "secret", "Cleo", Millis(2000)), JoinResult::Joined);
  EXPECT_EQ(cleo->JoinAddress("127.0.0.1", "", "Cleo", Millis(300)), JoinResult::NotFound);
  EXPECT_TRUE(cleo->Enumerate(Millis(200), true).empty());
}

TEST_F(TcpSessionTest, PeersSendingGarbageAreDroppedWhileOthersPlayOn) {
  auto host = Make();
  ASSERT_TRUE(host->Create("Open", 10, "", "Anna"));
  auto bob = Make();
  ASSERT_EQ(bob->JoinAddress(Address(*host), "", "Bob", kJoinTimeout), JoinResult::Joined);
  const tcp::endpoint at(asio::ip::make_address("127.0.0.1"), host->SessionPort());

  struct Bad {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  wire::Hello hello;
  // With the right application id this hello is a valid one, so the flood built on it gets past
  // the greeting. The "hello of another program" below uses a default Hello, without that id.
  hello.application = ApplicationId();
  hello.name = "Mallory";
  std::vector<uint8_t> helloThenJunk = wire::EncodeHello(hello);
  for (int i = 0; i < 2000; ++i) {
    // Each junk packet is well framed: the length 5, low byte first, then five bytes beginning
    // with 99. The length passes, so it is the content that has to be refused. The loop adds 2000
    // of them, 18000 bytes in all.
    const uint8_t junk[] = {5, 0, 0, 0, 99, 1, 2, 3, 4};
    helloThenJunk.insert(helloThenJunk.end(), junk, junk + sizeof junk);
  }
  // The first entry announces 0x7FFFFFFF bytes, 2147483647, and sends one. The host must drop the
  // peer on the length alone, since the rest never comes.
  const Bad bad[] = {
      {"oversized length", {0xFF, 0xFF, 0xFF, 0x7F, 1}},
      {"zero length", {0, 0, 0, 0}},
      {"hello of another program", wire::EncodeHello(wire::Hello{})},
      {"a delivery posing as the host", wire::EncodeDeliver(1, reinterpret_cast<const uint8_t*>("x"), 1)},
      {"flood after a hello", helloThenJunk},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(at);
    asio::write(socket, asio::buffer(b.bytes));
    EXPECT_TRUE(ClosedByPeer(socket, io, Millis(5000)));
    // The others play on.
    ASSERT_TRUE(Send(*bob, b.what));
    EXPECT_EQ(Next(*host), b.what);
    // Anna and Bob are the two. Even the peer that sent a valid hello must be gone from the roster
    // again.
    EXPECT_TRUE(HasPlayers(*host, 2));
  }
  // Half a packet, then gone.
  {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(at);
    std::vector<uint8_t> half = wire::EncodeHello(hello);
    // The announced length now exceeds what is sent, so the host is left with an unfinished packet
    // when the socket closes at the end of this block.
    half.resize(half.size() / 2);
    asio::write(socket, asio::buffer(half));
  }
  ASSERT_TRUE(Send(*host, "still here"));
  EXPECT_EQ(Next(*bob), "still here");
  EXPECT_TRUE(HasPlayers(*bob, 2));
}

// Looks at least once, then again until the condition holds or ten seconds have passed. The
// condition may do work on each look, as the ReadMessage call below does, so it must bear being
// repeated.
bool Eventually(const std::function<bool()>& test) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!test()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// Direct links over sockets: the host goes, the other player is told.
TEST_F(TcpSessionTest, DirectLinkTellsOfAHostGoneAndOfNoHost) {
  qor::testing::FakeApp app;
  auto program = [this](const std::string& name, const std::string& address) {
    // The opener keeps its own copy of the options, as it is called after this lambda has
    // returned.
    TcpOptions o = options;
    auto link = std::make_unique<CSessionLink>(
        CMessage::kDirectKind,
        DirectOpener([o] { return std::unique_ptr<SessionService>(std::make_unique<TcpSession>(o)); }));
    // The identity is set before the link is moved into the CMessage, after which this pointer is
    // empty.
    link->SetIdentity(name, "", address);
    return std::make_unique<CMessage>(CMessage::kDirectKind, std::move(link));
  };
  std::unique_ptr<CMessage> host = program("Anna", "");
  ASSERT_EQ(host->Host(""), 1);
  // The cast relies on program having put a CSessionLink there, and the one below on its opener
  // making a TcpSession. The CMessage keeps ownership of its transport.
  auto* hosted = static_cast<CSessionLink*>(host->GetTransport());
  const std::string address =
      "127.0.0.1:" + std::to_string(static_cast<TcpSession*>(hosted->Session())->SessionPort());
  // Bob's program can be built only now: the port in his address is not known until Anna is
  // hosting.
  std::unique_ptr<CMessage> bob = program("Bob", address);
  ASSERT_EQ(bob->Join(""), 1);
  ASSERT_TRUE(Eventually([&] { return host->IsConnected() && bob->IsConnected(); }));
  const std::string hello = "hello";
  ASSERT_EQ(host->SendFramedMessage(reinterpret_cast<const uint8_t*>(hello.data()), 5, 256, 0, ""), 1);
  uint8_t buffer[64];
  int length = 0;
  // The 256 given to SendFramedMessage comes back as ReadMessage's result; other results mean
  // looking again. The length goes out through the last argument.
  ASSERT_TRUE(Eventually([&] { return bob->ReadMessage(buffer, sizeof buffer, &length) == 256; }));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size_t(length)), hello);

  host->Disconnect();
  auto* joined = static_cast<CSessionLink*>(bob->GetTransport());
  ASSERT_TRUE(Eventually([&] { return joined->SessionLost(); }));
  EXPECT_EQ(bob->IsConnected(), 0);
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text, "Opponent disconnected");

  std::unique_ptr<CMessage> late = program("Cleo", address);
  EXPECT_EQ(late->Join(""), 0);
  EXPECT_EQ(app.messages.back().text, "Could not join session.");
}

TEST(HubProtocol, RefusesCountsAndLengthsBeyondWhatIsLeft) {
  const std::vector<PlayerInfo> players = {{1, "Anna", kFriendGroup}, {2, "Bob", kEnemyGroup}};
  std::vector<uint8_t> roster = wire::EncodeRoster(players);
  ASSERT_TRUE(wire::DecodeRoster(roster.data() + 4, roster.size() - 4));
  // The first four bytes are the packet's length, which the decoder is not given. Every shorter
  // body, from one byte up to one short of whole, must be refused.
  for (size_t cut = 5; cut < roster.size(); ++cut)
    EXPECT_FALSE(wire::DecodeRoster(roster.data() + 4, cut - 4)) << cut;
  roster[5] = 200;  // more players than any session holds
  EXPECT_FALSE(wire::DecodeRoster(roster.data() + 4, roster.size() - 4));
  const uint8_t tooLong[] = {0x00, 0x00, 0x01, 0x00};  // 65536 bytes announced
  EXPECT_FALSE(wire::PacketLength(tooLong));
  SessionInfo s;
  s.name = "x";
  s.port = 9;
  s.maxPlayers = 2;
  s.players = 1;
  s.playerNames = {"a"};
  std::vector<uint8_t> answer = wire::EncodeAnswer(s);
  ASSERT_TRUE(wire::DecodeAnswer(answer.data(), answer.size()));
  answer.back() = 'b';
  // One byte more than the fields account for is enough to refuse an answer that decoded before.
  answer.push_back('c');
  EXPECT_FALSE(wire::DecodeAnswer(answer.data(), answer.size())) << "trailing bytes";
}

}  // namespace
