// The attack table: each row is one thing a hostile peer on the network
// does to a hosted game, run against the game's own session classes over
// real sockets on 127.0.0.1. A row runs its attack, checks the refusal it
// expects and leaves the measuring to the arena: the longest dispatch (the
// window's idle step), the peak memory growth and the threads the game
// starts must stay within the row's bounds, and a well-behaved player must
// still be heard afterwards (unless the row is about losing him).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cctype>
#include <cstdio>

#include "net/session_hub.h"
#include "tests/hostile/arena.h"

namespace qor::hostile {
namespace {

using namespace qor::net;
using asio::ip::udp;

struct Attack {
  const char* name;
  // What the game does instead of giving in, in words.
  const char* refusal;
  Arena::Options setup;
  Bounds bounds;
  // Runs the attack and checks the refusal; the arena measures.
  std::function<void(Arena&)> run;
  // A well-behaved player is still heard afterwards.
  bool bobHeardAfter = true;
};

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string out;
  out.reserve(bytes);
  while (out.size() < bytes) out += unit;
  return out;
}

// A message to the game's own player.
std::vector<uint8_t> SendPacket(size_t messageBytes) {
  const std::vector<uint8_t> message(messageBytes, 'x');
  return wire::EncodeSend(false, "Anna", message.data(), message.size());
}

// Many packets back to back, written at once.
std::vector<uint8_t> Packets(const std::vector<uint8_t>& one, size_t count) {
  std::vector<uint8_t> out;
  out.reserve(one.size() * count);
  for (size_t i = 0; i < count; ++i) out.insert(out.end(), one.begin(), one.end());
  return out;
}

// --- transport and session -------------------------------------------------------------------

void StartRequestsIntoQuestionBoxes(Arena& a) {
  // Every question box runs the idle step, as a modal box's event loop
  // does; nested dispatch would open a box inside the box for each request.
  a.app.idleInBox = [&a] { a.game.DispatchNetworkMessages(); };
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(a.SendFrame(*a.Mallory(), msg::kStartRequest, std::string("Mallory") + '\0' + "units"));
  a.Pump(Millis(2500));
  // Mallory is in no team, so his requests are refused unasked; the guard
  // against nested boxes is the dispatch's own test's.
  EXPECT_LE(a.app.deepest, 1) << "one question box at a time";
  EXPECT_LE(a.app.boxes, a.Dispatches() + 1) << "one start question per dispatch";
  a.app.idleInBox = nullptr;
}

void StartMarkerGarbage(Arena& a) {
  // The frame cutter's worst input: start markers that never begin a frame,
  // in large messages and in tiny ones.
  const std::string unit("\x02\x02\x02X", 4);
  const std::vector<uint8_t> big = [&] {
    const std::string s = Repeat(unit, 4096);
    return std::vector<uint8_t>(s.begin(), s.end());
  }();
  const std::vector<uint8_t> small(unit.begin(), unit.end());
  for (int i = 0; i < 512; ++i) {
    // The host takes no more while the game has not read what came.
    while (!a.SendRaw(*a.Mallory(), big)) a.Pump(Millis(5));
    if (i % 32 == 0) a.Pump(Millis(5));
  }
  for (int i = 0; i < 20000; ++i) {
    while (!a.SendRaw(*a.Mallory(), small)) a.Pump(Millis(5));
    if (i % 512 == 0) a.Pump(Millis(5));
  }
  a.Pump(Millis(1500));
}

void EmptyMessages(Arena& a) {
  RawPeer raw(a.Port());
  ASSERT_EQ(raw.Hello("Eve", ""), wire::Kind::Welcome);
  raw.Write(Packets(SendPacket(0), 10000));  // the host may hang up half-way
  EXPECT_TRUE(raw.ClosedByHost(Millis(3000))) << "an empty message is refused and its sender dropped";
  // Empty sends of this program's own are refused too.
  EXPECT_FALSE(a.Bob()->SendToPlayers(nullptr, 0, false, ""));
  a.Pump(Millis(300));
}

void TinyMessagesWhileBusy(Arena& a) {
  // The window does not read for a while (a box is open, say): one-byte
  // messages must not fill memory before the queue calls a halt.
  RawPeer raw(a.Port());
  ASSERT_EQ(raw.Hello("Eve", ""), wire::Kind::Welcome);
  a.attackerThreads = 1;
  raw.Flood(Packets(SendPacket(1), 4096));
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(Millis(100));
    a.Sample();
  }
  raw.Stop();
  a.attackerThreads = 0;
  a.Pump(Millis(2000));
}

void PendingConnections(Arena& a) {
  // Connections that never introduce themselves.
  std::vector<std::unique_ptr<RawPeer>> held;
  for (int i = 0; i < 64; ++i) held.push_back(std::make_unique<RawPeer>(a.Port()));
  std::this_thread::sleep_for(Millis(300));
  int open = 0;
  for (auto& peer : held) {
    if (peer->Connected() && !peer->ClosedByHost(Millis(20))) ++open;
  }
  EXPECT_LE(open, 4) << "connections held open without an introduction, from one address";
  a.Sample();
  held.clear();
  a.Pump(Millis(200));
}

void OutOfDescriptors(Arena& a) {
  // The process runs out of file descriptors while connections wait to be
  // accepted: accepting must pause, not spin.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  asio::io_context io;
  const asio::ip::tcp::endpoint at(asio::ip::make_address("127.0.0.1"), a.Port());
  std::vector<std::unique_ptr<asio::ip::tcp::socket>> peers;
  auto connect = [&] {
    auto s = std::make_unique<asio::ip::tcp::socket>(io);
    std::error_code ec;
    s->connect(at, ec);
    if (ec) return false;
    peers.push_back(std::move(s));
    return true;
  };
  int inUse = 0;
  for (int fd = 0; fd < 4096; ++fd) inUse += fcntl(fd, F_GETFD) != -1 ? 1 : 0;
  rlimit low = old;
  low.rlim_cur = rlim_t(inUse + 40);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  // Connect until no descriptor is left for the host to accept with; then,
  // a few times, one more in place of an older one, which waits in the
  // host's queue with no descriptor to be accepted with.
  for (int i = 0; i < 200 && connect(); ++i) {
  }
  for (int i = 0; i < 4 && !peers.empty(); ++i) {
    peers.erase(peers.begin());
    connect();
  }
  const Millis before = ProcessCpuTime();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(Millis(1000));
  const Millis used = ProcessCpuTime() - before;
  const auto wall = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
  std::printf("held %zu connections, %lld ms of CPU in %lld ms\n", peers.size(), (long long)used.count(),
              (long long)wall.count());
  peers.clear();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_LT(used.count(), wall.count() / 4) << "CPU time while accepting fails";
  a.Pump(Millis(500));
}

void PasswordGuesses(Arena& a) {
  for (int i = 0; i < PasswordGuard::kFreeFailures; ++i) {
    RawPeer guess(a.Port());
    JoinResult r = JoinResult::Joined;
    ASSERT_EQ(guess.Hello("Eve", "guess" + std::to_string(i), &r), wire::Kind::Refused);
    EXPECT_EQ(r, JoinResult::WrongPassword);
  }
  // Locked out: even the right password is refused unheard for a while.
  {
    RawPeer locked(a.Port());
    JoinResult r = JoinResult::Joined;
    EXPECT_EQ(locked.Hello("Eve", "secret", &r), wire::Kind::Refused);
    EXPECT_EQ(r, JoinResult::WrongPassword);
  }
  std::this_thread::sleep_for(PasswordGuard::kFirstLockout + Millis(200));
  RawPeer later(a.Port());
  EXPECT_EQ(later.Hello("Eve", "secret"), wire::Kind::Welcome) << "the lockout ends";
}

void SilentPeer(Arena& a) {
  // A player is admitted, then says nothing more and reads nothing.
  RawPeer raw(a.Port());
  ASSERT_EQ(raw.Hello("Eve", ""), wire::Kind::Welcome);
  ASSERT_TRUE(a.WaitConnected(Millis(3000))) << "the game plays with the silent player first";
  const bool stillUp = a.Pump(Millis(6000));
  EXPECT_FALSE(stillUp) << "the silent player is dropped and the link counts as broken";
  EXPECT_TRUE(a.app.Told("Your connection has been broken!"));
}

void DiscoveryQueries(Arena& a) {
  asio::io_context io;
  udp::socket socket(io, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const udp::endpoint host(asio::ip::make_address("127.0.0.1"), a.tcp.discoveryPort);
  auto answerTo = [&](const std::vector<uint8_t>& query) -> size_t {
    socket.send_to(asio::buffer(query), host);
    std::array<uint8_t, 2048> buffer{};
    udp::endpoint from;
    size_t got = 0;
    socket.async_receive_from(asio::buffer(buffer), from, [&](std::error_code ec, size_t n) {
      if (!ec) got = n;
    });
    io.restart();
    io.run_for(Millis(300));
    socket.cancel();
    io.restart();
    io.run_for(Millis(20));
    return got;
  };
  std::vector<uint8_t> query = wire::EncodeQuery();
  std::vector<uint8_t> shortForm(query.begin(), query.begin() + 20);
  std::vector<uint8_t> dirty = query;
  dirty.back() = 1;
  std::vector<uint8_t> longer = query;
  longer.push_back(0);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } others[] = {{"one byte", {1}},
                {"the tag and program alone", shortForm},
                {"padding not zero", dirty},
                {"longer than a query", longer},
                {"noise", std::vector<uint8_t>(query.size(), 0x5A)}};
  for (const auto& o : others) EXPECT_EQ(answerTo(o.bytes), 0u) << o.what;
  const size_t answer = answerTo(query);
  EXPECT_GT(answer, 0u);
  EXPECT_LE(answer, query.size()) << "an answer is never larger than the query";
}

// Set-ups of the arena: who joins besides the attacker's own connections.
Arena::Options Full() { return {}; }
Arena::Options WithoutMallory() {
  Arena::Options o;
  o.withMallory = false;
  return o;
}
Arena::Options Locked() {
  Arena::Options o = WithoutMallory();
  o.password = "secret";
  return o;
}
Arena::Options TwoPlayersOnly() {
  Arena::Options o;
  o.maxPlayers = 2;
  o.withBob = false;
  o.withMallory = false;
  return o;
}
// Connections wait long to introduce themselves, longer than the attack.
Arena::Options SlowIntroductions() {
  Arena::Options o = WithoutMallory();
  o.helloTimeout = Millis(5000);
  return o;
}
Bounds Default() { return {}; }
Bounds Memory(size_t bytes) {
  Bounds b;
  b.memoryBytes = bytes;
  return b;
}

// The table. Rows of other kinds (the records of play and the pre-game
// talk) go on the end, each with its own attack and refusal.
const std::vector<Attack>& Attacks() {
  static const std::vector<Attack> attacks = {
      {"start requests into question boxes", "refused unasked from no team; never a box in a box", Full(),
       Default(), StartRequestsIntoQuestionBoxes, true},
      {"start-marker garbage", "dropped in one step; frames behind it still cut", Full(), Default(),
       StartMarkerGarbage, true},
      {"empty messages", "refused at the hub; the sender is dropped", WithoutMallory(), Default(),
       EmptyMessages, true},
      {"one-byte messages while the window is busy", "the queue limit counts each message's keep",
       WithoutMallory(), Memory(48u << 20), TinyMessagesWhileBusy, true},
      {"connections that never introduce themselves", "at most four held from one address", WithoutMallory(),
       Default(), PendingConnections, true},
      {"out of descriptors while connections wait", "accepting pauses instead of spinning",
       SlowIntroductions(), Default(), OutOfDescriptors, true},
      {"password guesses", "locked out after a few failures", Locked(), Default(), PasswordGuesses, true},
      {"an admitted player goes silent", "dropped after the silence limit; the link counts as broken",
       TwoPlayersOnly(), Default(), SilentPeer, false},
      {"discovery queries of other forms", "unanswered; answers no larger than the query", WithoutMallory(),
       Default(), DiscoveryQueries, true},
  };
  return attacks;
}

class HostilePeer : public ::testing::TestWithParam<size_t> {};

// Each row runs in a process of its own (one test each), so that what one
// attack leaves behind is not measured against the next.
TEST_P(HostilePeer, IsRefusedWithinItsBounds) {
  const Attack& attack = Attacks()[GetParam()];
  SCOPED_TRACE(attack.name);
  Arena arena(attack.setup);
  ASSERT_NE(arena.Port(), 0);
  if (attack.setup.withBob) {
    ASSERT_NE(arena.Bob(), nullptr);
  }
  if (attack.setup.withMallory) {
    ASSERT_NE(arena.Mallory(), nullptr);
  }
  attack.run(arena);
  if (attack.bobHeardAfter && attack.setup.withBob) {
    EXPECT_TRUE(arena.BobStillHeard()) << "the game goes on";
  }
  std::printf("%-48s %6lld ms %8zu KB %3d threads  %s\n", attack.name,
              (long long)arena.LongestDispatch().count(), arena.PeakGrowth() / 1024, arena.ExtraThreads(),
              attack.refusal);
  EXPECT_LE(arena.LongestDispatch(), attack.bounds.dispatch) << "the longest dispatch";
  EXPECT_LE(arena.PeakGrowth(), attack.bounds.memoryBytes) << "peak memory growth";
  EXPECT_LE(arena.ExtraThreads(), attack.bounds.threads) << "threads started";
}

std::string RowName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name;
  for (const char c : std::string(Attacks()[info.param].name)) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostilePeer, ::testing::Range(size_t(0), Attacks().size()), RowName);

}  // namespace
}  // namespace qor::hostile
