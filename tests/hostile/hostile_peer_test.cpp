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
#include <filesystem>
#include <map>

#include "model/battlefield/breach.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/smoke.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/peer_records.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_messages.h"
#include "model/scenario/sync_unit_list.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "net/session_hub.h"
#include "tests/hostile/arena.h"
#include "tests/model/scenario/unit_report.h"
#include "tools/mapgen/small_scenario.h"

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

// --- the records and handshakes of play -----------------------------------------------------

// How long what was sent may take to arrive, on a loaded machine; each
// wait ends as soon as it has.
constexpr Millis kArrivalWait{10000};

// Anna, the game, and Bob play on the friendly team; Mallory is in `team`
// ("" for none).
void Teams(Arena& a, const std::string& team) {
  ASSERT_TRUE(a.Hosted().JoinTeamGroup("friend"));
  ASSERT_TRUE(a.Bob()->JoinTeamGroup("friend"));
  if (!team.empty()) {
    ASSERT_TRUE(a.Mallory()->JoinTeamGroup(team));
  }
  a.Pump(Millis(200));
}

std::string Named(const std::string& name, const std::string& rest = "") { return name + '\0' + rest; }

void RecordsFromNoTeam(Arena& a) {
  Teams(a, "");
  // Records of play, a surrender and a unit list, each a sound payload for
  // its type, from a player who is on neither side.
  const std::string record(32, '\x01');
  const int kinds[] = {msg::kEngagement,  msg::kUnitDestroyed, msg::kSmoke,        msg::kBreach,
                       msg::kFireMission, msg::kUnitList,      msg::kObstacleList, msg::kPassUnits};
  int sent = 0;
  for (int round = 0; round < 50; ++round) {
    for (int type : kinds) sent += a.SendFrame(*a.Mallory(), type, record) ? 1 : 0;
    sent += a.SendFrame(*a.Mallory(), msg::kTeamSurrendered, Named("Mallory")) ? 1 : 0;
  }
  a.Pump(kArrivalWait, [&] { return a.game.RefusalCount(PeerRefusal::kNotEntitled) >= sent; });
  EXPECT_EQ(a.game.RefusalCount(PeerRefusal::kNotEntitled), sent) << "every one refused unread";
  EXPECT_EQ(a.host.records, 0);
  EXPECT_EQ(a.host.unitLists, 0);
  EXPECT_TRUE(a.host.announced.empty()) << "no mission won by a player of no side";
  // The same record from the team-mate reaches the game.
  ASSERT_TRUE(a.SendFrame(*a.Bob(), msg::kSmoke, record));
  a.Pump(kArrivalWait, [&] { return a.host.records > 0; });
  EXPECT_EQ(a.host.records, 1);
}

void SaveRequestsAndWrongVersionsFromAJoiner(Arena& a) {
  Teams(a, "enemy");
  // Mallory plays, but he is not the server, and this server never sent
  // him its version: neither is his to send.
  const std::string wrongVersion = std::string(2, '\0') + "Mallory";
  int sent = 0;
  for (int i = 0; i < 200; ++i) {
    sent += a.SendFrame(*a.Mallory(), msg::kSaveRequest, Named("Mallory", Named("battle"))) ? 1 : 0;
    sent += a.SendFrame(*a.Mallory(), msg::kWrongVersion, wrongVersion) ? 1 : 0;
  }
  a.Pump(kArrivalWait, [&] { return a.game.RefusalCount(PeerRefusal::kNotEntitled) >= sent; });
  EXPECT_EQ(a.game.RefusalCount(PeerRefusal::kNotEntitled), sent);
  EXPECT_EQ(a.app.boxes, 0) << "neither a save question nor a wrong-version box";
}

void ClockStopFromAPlayerOfASide(Arena& a) {
  Teams(a, "");
  a.app.StartScenarioClock();
  // From no side the stop is refused; from a side, any player's stops the
  // clock, and the notice names him as the session knows him.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(a.SendFrame(*a.Mallory(), msg::kClockStopped, Named("Bob")));
  a.Pump(kArrivalWait, [&] { return a.game.RefusalCount(PeerRefusal::kNotEntitled) >= 20; });
  EXPECT_TRUE(a.app.IsClockRunning());
  ASSERT_TRUE(a.SendFrame(*a.Bob(), msg::kClockStopped, Named("Mallory")));
  a.Pump(kArrivalWait, [&] { return !a.app.IsClockRunning(); });
  EXPECT_FALSE(a.app.IsClockRunning());
  ASSERT_EQ(a.app.notices.size(), 1u);
  EXPECT_EQ(a.app.notices[0].body, "Clock Stopped by Bob.");
}

void BrokenLinkWithTheClockStopped(Arena& a) {
  // The only other player's connection breaks while the clock stands.
  {
    RawPeer raw(a.Port());
    ASSERT_EQ(raw.Hello("Eve", ""), wire::Kind::Welcome);
    ASSERT_TRUE(a.WaitConnected(Millis(3000)));
  }
  EXPECT_FALSE(a.Pump(kArrivalWait)) << "the session ends";
  EXPECT_TRUE(a.app.Told("The game will be terminated."));
  EXPECT_EQ(a.host.brokenLinkQuits, 1) << "and the mission is quit, not played on alone";
}

// --- records of play applied to a real document --------------------------------------------

// The hosting player's document over the small scenario, as the game holds
// it during deployment; the arena hands it every record of play, with the
// side the session puts the sender on, as the game's receive step does.
class PlayedGame {
 public:
  explicit PlayedGame(Arena& a) {
    mapgen::ScenarioOptions options;
    options.friendlyObstacle = true;
    std::filesystem::create_directories(m_base.path() / "Data");
    std::filesystem::create_directories(m_base.path() / "Savegame");
    m_app = std::make_unique<HeadlessApp>(m_base.path(), 64, 48);
    m_app->SetDefaultReply(MsgResult::No);
    // Writing and opening the scenario is the game's own work.
    const int threads = ThreadCount();
    m_app->State().multiplayerSession = true;
    m_app->State().sessionServer = true;
    m_app->GetFolders().SetCurrentToData();
    std::string error;
    EXPECT_TRUE(mapgen::WriteSmallScenario(options, &error)) << error;
    const std::string path = (m_app->GetFolders().Data() / mapgen::ScenarioFileName(options)).string();
    EXPECT_TRUE(m_app->Document().OnOpenDocument(path));
    a.NoteGameThreads(ThreadCount() - threads);
    SetApp(&a.app);
    a.host.onSync = [this, &a](int type, const uint8_t* bytes, size_t length, uint32_t sender) {
      const int side = a.game.SideOfSender(sender);
      SetApp(m_app.get());
      ++refusals[ApplyPeerRecord(m_app->Document(), type, bytes, length, side)];
      SetApp(&a.app);
    };
  }
  CQorDoc& Doc() { return m_app->Document(); }
  CQorUnits& Units() { return *Doc().GetUnits(); }
  // The scenario's numbering of the unit at this place here.
  SharedId Shared(int index, int side) {
    const CGlobalIndex* e = Units().GetGlobalMap()->FindByGlobal(index, 0, side);
    return e ? SharedId{e->m_localIndex, e->m_localSub, e->m_localOwner} : SharedId{};
  }
  // The first enemy unit with (or without) a weapon to fire.
  int EnemyIndex(bool armed) {
    CUnitArray* enemies = Units().GetPlan(1, 0);
    AppServices& arena = App();
    SetApp(m_app.get());
    int found = -1;
    for (int i = 0; i < enemies->GetSize() && found < 0; ++i) {
      CUnit* u = enemies->GetUnit(i);
      if (u && !u->CollectFireWeapons(Doc().GetDatabase()).empty() == armed) found = i;
    }
    SetApp(&arena);
    return found;
  }
  // The opponent's report of his unit at (x, y).
  std::string Report(int enemyIndex, float x, float y) {
    return Text(
        testing::UnitReport(*Units().GetPlan(1, 0)->GetUnit(enemyIndex), Shared(enemyIndex, 1), x, y));
  }
  static std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }
  int Refused(PeerRefusal why) const {
    auto it = refusals.find(why);
    return it == refusals.end() ? 0 : it->second;
  }

  std::map<PeerRefusal, int> refusals;

 private:
  testing::TempDir m_base;
  std::unique_ptr<HeadlessApp> m_app;
};

void ShotsBeyondTheWeapon(Arena& a) {
  Teams(a, "enemy");
  PlayedGame played(a);
  CUnit& ours = *played.Units().GetFriendlyUnits()->GetUnit(0);
  const int tank = played.EnemyIndex(true);
  const int gun = played.EnemyIndex(false);
  ASSERT_GE(tank, 0);
  ASSERT_GE(gun, 0);
  // The tank in the far corner of the map, beyond its cannon's reach; the
  // gun, which carries no cannon, beside our unit.
  const float farX = ours.m_x < 300.0f ? 590.0f : 10.0f;
  const float farY = ours.m_y < 200.0f ? 390.0f : 10.0f;
  ASSERT_TRUE(a.SendFrame(*a.Mallory(), msg::kUnitList, played.Report(tank, farX, farY)));
  ASSERT_TRUE(a.SendFrame(*a.Mallory(), msg::kUnitList, played.Report(gun, ours.m_x + 20.0f, ours.m_y)));
  constexpr int kShots = 200;
  for (int i = 0; i < kShots; ++i) {
    for (int shooter : {tank, gun}) {
      const std::vector<uint8_t> shot =
          EncodeEngagement({played.Shared(shooter, 1), played.Shared(0, 0), 0, 10, 10, 60});
      ASSERT_TRUE(a.SendFrame(*a.Mallory(), msg::kEngagement, PlayedGame::Text(shot)));
    }
  }
  a.Pump(kArrivalWait, [&] { return a.host.records >= 2 + 2 * kShots; });
  EXPECT_EQ(played.Refused(PeerRefusal::kOutOfRange), kShots);
  EXPECT_EQ(played.Refused(PeerRefusal::kWeaponNotCarried), kShots);
  EXPECT_FALSE(ours.m_destroyed) << "a sure kill each, and nothing destroyed";
}

void CloudsAndLanesBeyondTheCaps(Arena& a) {
  Teams(a, "enemy");
  PlayedGame played(a);
  CUnit& ours = *played.Units().GetFriendlyUnits()->GetUnit(0);
  // Clouds of a radius beyond any round's, and more clouds than the game
  // keeps; lanes wider than any breacher cuts, and more of them through our
  // minefield than it holds (one longer than any is off this small map).
  int sent = 0;
  auto cloud = [&](int radius) {
    CSyncSmokeMessage m;
    m.FillCloud(ours.m_x, ours.m_y, radius, 600, 50, 1);
    sent += a.SendFrame(*a.Mallory(), msg::kSmoke, PlayedGame::Text(m.Pack())) ? 1 : 0;
  };
  cloud(1 << 30);
  for (int i = 0; i < kMaxClouds + 100; ++i) cloud(30);
  const CGlobalIndex* field = nullptr;
  for (const auto& r : played.Doc().GetObstacles()->GetGlobalMap()->Elements())
    if (r && r->m_globalOwner == 0) field = r.get();
  ASSERT_NE(field, nullptr) << "our minefield";
  CObstacle* minefield = played.Doc().GetObstacles()->GetObstacle(field->m_globalIndex, 0);
  ASSERT_NE(minefield, nullptr);
  auto lane = [&](float width, float length) {
    BreachRecord r{true,
                   {field->m_localIndex, kNotSet, field->m_localOwner},
                   kNotSet,
                   minefield->m_x,
                   minefield->m_x + length,
                   minefield->m_y,
                   minefield->m_y,
                   width};
    sent += a.SendFrame(*a.Mallory(), msg::kBreach, PlayedGame::Text(EncodeBreach(r))) ? 1 : 0;
  };
  lane(1e30f, 5.0f);
  for (int i = 0; i < 100; ++i) lane(4.0f, 5.0f);
  a.Pump(kArrivalWait, [&] { return a.host.records >= sent; });
  EXPECT_EQ(played.Refused(PeerRefusal::kTooLarge), 2);
  EXPECT_GE(played.Refused(PeerRefusal::kTooMany), 100 + 100 - 32);
  EXPECT_LE(played.Doc().GetSmoke()->GetSize(), kMaxClouds);
  const CBreachArray* lanes = minefield->GetBreaches();
  EXPECT_LE(lanes ? lanes->GetSize() : 0, 32);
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
      {"records and a surrender from a player of no team", "refused unread by the standing table", Full(),
       Default(), RecordsFromNoTeam, true},
      {"save requests and wrong-version boxes from a joiner", "only the server saves; no version was asked",
       Full(), Default(), SaveRequestsAndWrongVersionsFromAJoiner, true},
      {"clock stops from players of a side and of none", "a side's stop stops the clock, named as known",
       Full(), Default(), ClockStopFromAPlayerOfASide, true},
      {"shots beyond the weapon's reach and from no weapon", "refused by the shot's rule; nothing destroyed",
       Full(), Default(), ShotsBeyondTheWeapon, true},
      {"clouds and lanes beyond the game's sizes and counts", "refused; the game keeps its caps", Full(),
       Default(), CloudsAndLanesBeyondTheCaps, true},
      {"the link breaks while the clock is stopped", "the mission is quit with the session", TwoPlayersOnly(),
       Default(), BrokenLinkWithTheClockStopped, false},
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
