// What a peer can make the session layer hold and do: the queue's limit on
// tiny messages, empty messages at the hub, password guesses per address and
// the size of discovery answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/hub_protocol.h"
#include "net/session_hub.h"

namespace {

using namespace qor::net;

// A session layer that only keeps its queue.
class QueueOnly : public SessionService {
 public:
  bool Create(const std::string&, int, const std::string&, const std::string&) override { return true; }
  std::vector<SessionInfo> Enumerate(Millis, bool) override { return {}; }
  JoinResult Join(const SessionInfo&, const std::string&, const std::string&) override {
    return JoinResult::Failed;
  }
  JoinResult JoinAddress(const std::string&, const std::string&, const std::string&, Millis) override {
    return JoinResult::Failed;
  }
  void Close() override {}
  bool CreateTeamGroup(const std::string&) override { return true; }
  bool JoinTeamGroup(const std::string&) override { return true; }
  bool SendToPlayers(const uint8_t*, size_t, bool, const std::string&) override { return true; }
};

TEST(SessionQueue, TinyAndEmptyMessagesCountWhatKeepingThemCosts) {
  // However small the messages, the queue calls a halt at about the number
  // its byte budget would hold of messages of a few dozen bytes.
  for (const size_t length : {size_t(0), size_t(1), size_t(100)}) {
    SCOPED_TRACE(length);
    QueueOnly queue;
    queue.SetMembership(1, "Anna");
    const std::vector<uint8_t> bytes(length + 1, 'x');
    size_t taken = 0;
    while (taken < 10'000'000 && queue.Deliver(2, bytes.data(), length)) ++taken;
    EXPECT_LE(taken, size_t(1 << 20) / 64);
    EXPECT_GT(taken, size_t(1 << 20) / (length + 64) / 2);
    EXPECT_FALSE(queue.QueueHasRoom());
    // Read back down, there is room again.
    Received r;
    while (queue.ReceiveNextMessage(r, Millis(0)) == ReceiveResult::Message) {
    }
    EXPECT_TRUE(queue.QueueHasRoom());
  }
}

// A member that records what reaches it.
class Recorder : public HubMember {
 public:
  bool CanAccept(size_t) override { return true; }
  bool Deliver(uint32_t, const uint8_t*, size_t) override {
    ++delivered;
    return true;
  }
  void Roster(const std::vector<PlayerInfo>&) override {}
  void Dropped() override {}
  int delivered = 0;
};

TEST(SessionHubRouting, RefusesEmptyAndOverlongMessages) {
  SessionHub hub("Arena", 4, "", NewGuid());
  auto anna = std::make_shared<Recorder>();
  auto bob = std::make_shared<Recorder>();
  uint32_t annaId = 0, bobId = 0;
  ASSERT_EQ(hub.Admit(anna, Guid{}, "Anna", "", annaId), JoinResult::Joined);
  ASSERT_EQ(hub.Admit(bob, Guid{}, "Bob", "", bobId), JoinResult::Joined);
  const std::vector<uint8_t> big(kMaxMessage + 1, 'x');
  EXPECT_EQ(hub.Route(bobId, big.data(), 0, false, ""), SessionHub::RouteResult::Unknown);
  EXPECT_EQ(hub.Route(bobId, nullptr, 0, false, "Anna"), SessionHub::RouteResult::Unknown);
  EXPECT_EQ(hub.Route(bobId, big.data(), big.size(), false, ""), SessionHub::RouteResult::Unknown);
  EXPECT_EQ(anna->delivered, 0);
  EXPECT_EQ(hub.Route(bobId, big.data(), 1, false, ""), SessionHub::RouteResult::Sent);
  EXPECT_EQ(anna->delivered, 1);
}

TEST(PasswordGuard, LocksAnAddressOutAfterAFewFailuresForLongerEachTime) {
  using namespace std::chrono;
  PasswordGuard guard;
  const auto t0 = PasswordGuard::Clock::time_point{} + hours(1);
  for (int i = 0; i < PasswordGuard::kFreeFailures - 1; ++i) {
    EXPECT_TRUE(guard.Allowed("10.0.0.1", t0));
    guard.Failed("10.0.0.1", t0);
  }
  EXPECT_TRUE(guard.Allowed("10.0.0.1", t0));
  guard.Failed("10.0.0.1", t0);
  // Locked for the first lockout; another failure then doubles it.
  EXPECT_FALSE(guard.Allowed("10.0.0.1", t0 + PasswordGuard::kFirstLockout - milliseconds(1)));
  EXPECT_TRUE(guard.Allowed("10.0.0.2", t0)) << "other addresses are not locked";
  const auto t1 = t0 + PasswordGuard::kFirstLockout;
  EXPECT_TRUE(guard.Allowed("10.0.0.1", t1));
  guard.Failed("10.0.0.1", t1);
  EXPECT_FALSE(guard.Allowed("10.0.0.1", t1 + 2 * PasswordGuard::kFirstLockout - milliseconds(1)));
  EXPECT_TRUE(guard.Allowed("10.0.0.1", t1 + 2 * PasswordGuard::kFirstLockout));
  // Never longer than the longest lockout.
  auto t = t1;
  for (int i = 0; i < 40; ++i) guard.Failed("10.0.0.1", t);
  EXPECT_FALSE(guard.Allowed("10.0.0.1", t + PasswordGuard::kLongestLockout - milliseconds(1)));
  EXPECT_TRUE(guard.Allowed("10.0.0.1", t + PasswordGuard::kLongestLockout));
  // A success forgets the failures.
  guard.Succeeded("10.0.0.1");
  EXPECT_TRUE(guard.Allowed("10.0.0.1", t));
  // The addresses kept are bounded.
  for (int i = 0; i < 5000; ++i) guard.Failed("a" + std::to_string(i), t0 + milliseconds(i));
  EXPECT_LE(guard.Remembered(), PasswordGuard::kMaxAddresses);
}

TEST(Discovery, AnswersOnlyQueriesOfItsOwnFormAndNoLargerThanThem) {
  const std::vector<uint8_t> query = wire::EncodeQuery();
  EXPECT_TRUE(wire::IsQuery(query.data(), query.size()));
  EXPECT_FALSE(wire::IsQuery(query.data(), 20)) << "the tag and program alone";
  std::vector<uint8_t> dirty = query;
  dirty[100] = 7;
  EXPECT_FALSE(wire::IsQuery(dirty.data(), dirty.size()));
  // The largest session there can be: every name at its longest.
  SessionInfo s;
  s.instance = NewGuid();
  s.port = 4000;
  s.players = kMaxPlayers;
  s.maxPlayers = kMaxPlayers;
  s.name = std::string(200, 'S');
  for (int i = 0; i < kMaxPlayers + 5; ++i) s.playerNames.push_back(std::string(200, char('a' + i)));
  const std::vector<uint8_t> answer = wire::EncodeAnswer(s);
  EXPECT_LE(answer.size(), query.size());
  const std::optional<SessionInfo> back = wire::DecodeAnswer(answer.data(), answer.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, std::string(kMaxSessionName, 'S'));
  EXPECT_EQ(back->playerNames.size(), size_t(kMaxPlayers));
}

}  // namespace
