// The session layer's players, team groups and message routing, the same for
// the in-process sessions and for TCP (tcp_session_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "net/loopback_session.h"
#include "net/session_hub.h"

namespace {

using namespace qor::net;

std::string Text(const Received& r) { return std::string(r.bytes.begin(), r.bytes.end()); }

// By default the text goes to everybody else; toTeam narrows it to the sender's team and a name in
// to picks one player. The bytes go out without a terminating zero.
bool Send(SessionService& s, const std::string& text, bool toTeam = false, const std::string& to = "") {
  return s.SendToPlayers(reinterpret_cast<const uint8_t*>(text.data()), text.size(), toTeam, to);
}

// The next message within a bounded wait; "" when none came.
std::string Next(SessionService& s, uint32_t* sender = nullptr) {
  // A timeout and a lost session both end as "", so a failed wait shows up as a wrong text in the
  // caller's expectation. The sender is written only when a message came.
  Received r;
  if (s.ReceiveNextMessage(r, Millis(2000)) != ReceiveResult::Message) return "";
  if (sender) *sender = r.sender;
  return Text(r);
}

// With no wait, this sees only what is already queued. Any result but NoMessage fails it, Lost
// included, and a message it finds is taken off the queue.
bool Quiet(SessionService& s) {
  Received r;
  return s.ReceiveNextMessage(r, Millis(0)) == ReceiveResult::NoMessage;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The sessions of one test find each other through the one network they share. Each test gets a
// new network, so nothing hosted in another test is listed.
class LoopbackSessionTest : public ::testing::Test {
 protected:
  std::unique_ptr<LoopbackSession> Make() { return std::make_unique<LoopbackSession>(network); }
  std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
};

TEST_F(LoopbackSessionTest, TwoThenThreePlayersInTeams) {
  auto host = Make();
  ASSERT_TRUE(host->Create("Battle", 10, "", "Anna"));
  ASSERT_TRUE(host->CreateTeamGroup("friend"));
  ASSERT_TRUE(host->JoinTeamGroup("friend"));
  auto bob = Make();
  const std::vector<SessionInfo> listed = bob->Enumerate(Millis(0), false);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "Battle");
  EXPECT_EQ(listed[0].playerNames, std::vector<std::string>{"Anna"});
  ASSERT_EQ(bob->Join(listed[0], "", "Bob"), JoinResult::Joined);
  // Only "friend" was made with CreateTeamGroup; joining "enemy" has to work without that step.
  ASSERT_TRUE(bob->JoinTeamGroup("enemy"));
  int count = 0;
  ASSERT_TRUE(host->CountPlayers(count));
  EXPECT_EQ(count, 2);

  auto cleo = Make();
  ASSERT_EQ(cleo->JoinAddress(listed[0].address, "", "Cleo", Millis(0)), JoinResult::Joined);
  ASSERT_TRUE(cleo->JoinTeamGroup("friend"));
  std::vector<std::string> names;
  ASSERT_TRUE(host->ListAllPlayers(names));
  // The count includes the caller but the list does not: with three players present, Anna is given
  // two names. The order is not fixed, hence the sorting.
  EXPECT_EQ(Sorted(names), (std::vector<std::string>{"Bob", "Cleo"}));
  names.clear();
  ASSERT_TRUE(host->ListTeamPlayers(names));
  EXPECT_EQ(names, std::vector<std::string>{"Cleo"});
  names.clear();
  ASSERT_TRUE(bob->ListTeamPlayers(names));
  // Being alone in a team is a success with an empty list, while asking without a team fails, as a
  // later test checks.
  EXPECT_TRUE(names.empty());

  // To the team: Cleo only. To all: both others, never the sender.
  ASSERT_TRUE(Send(*host, "team", true));
  uint32_t sender = 0;
  EXPECT_EQ(Next(*cleo, &sender), "team");
  EXPECT_EQ(cleo->PlayerName(sender), "Anna");
  EXPECT_TRUE(Quiet(*bob));
  ASSERT_TRUE(Send(*bob, "all"));
  EXPECT_EQ(Next(*host, &sender), "all");
  EXPECT_EQ(host->PlayerName(sender), "Bob");
  EXPECT_EQ(Next(*cleo), "all");
  EXPECT_TRUE(Quiet(*bob));
  // By name; an unknown name falls back to the team, then to all.
  ASSERT_TRUE(Send(*cleo, "to bob", true, "Bob"));
  // Bob is in the other team and the team flag is set, so a name that matches takes precedence
  // over the flag.
  EXPECT_EQ(Next(*bob), "to bob");
  EXPECT_TRUE(Quiet(*host));
  // Nobody is called Zed, so the flag decides: Cleo's team holds only Anna besides her, and Bob
  // must hear nothing.
  ASSERT_TRUE(Send(*cleo, "nobody", true, "Zed"));
  EXPECT_EQ(Next(*host), "nobody");
  EXPECT_TRUE(Quiet(*bob));

  // Cleo leaves: the others see two players.
  cleo->Close();
  ASSERT_TRUE(host->CountPlayers(count));
  EXPECT_EQ(count, 2);
  // The host goes: the session is lost for Bob.
  host->Close();
  Received r;
  EXPECT_EQ(bob->ReceiveNextMessage(r, Millis(1000)), ReceiveResult::Lost);
  EXPECT_FALSE(bob->CountPlayers(count));
}

TEST_F(LoopbackSessionTest, RefusesWrongPasswordFullSessionAndTakenName) {
  auto host = Make();
  ASSERT_TRUE(host->Create("Locked", 2, "secret", "Anna"));
  // at(0) throws on an empty list, which fails the test instead of reading past the end.
  const SessionInfo info = host->Enumerate(Millis(0), true).at(0);
  EXPECT_TRUE(info.passwordProtected);
  auto other = Make();
  EXPECT_EQ(other->Join(info, "", "Bob"), JoinResult::WrongPassword);
  EXPECT_EQ(other->Join(info, "secreT", "Bob"), JoinResult::WrongPassword);
  // The right password is given so that the name is the only ground for refusal. The same session
  // object is used for all four tries, so a refused join must leave it able to join later.
  EXPECT_EQ(other->Join(info, "secret", "Anna"), JoinResult::NameTaken);
  EXPECT_EQ(other->Join(info, "secret", "Bob"), JoinResult::Joined);
  // Full sessions are listed only when all are asked for.
  auto third = Make();
  EXPECT_TRUE(third->Enumerate(Millis(0), false).empty());
  EXPECT_EQ(third->Enumerate(Millis(0), true).size(), 1u);
  EXPECT_EQ(third->Join(info, "secret", "Cleo"), JoinResult::Full);
  EXPECT_EQ(third->JoinAddress("loop-99", "", "Cleo", Millis(0)), JoinResult::NotFound);
}

TEST_F(LoopbackSessionTest, OnlyKnownTeamsAndBoundedMessages) {
  auto host = Make();
  ASSERT_TRUE(host->Create("S", 4, "", "Anna"));
  EXPECT_FALSE(host->CreateTeamGroup("neutral"));
  EXPECT_FALSE(host->JoinTeamGroup("Friend"));
  std::vector<std::string> team;
  EXPECT_FALSE(host->ListTeamPlayers(team)) << "in no team yet";
  auto bob = Make();
  ASSERT_EQ(bob->JoinAddress("loop-1", "", "Bob", Millis(0)), JoinResult::Joined);
  std::vector<uint8_t> big(kMaxMessage + 1, 1);
  EXPECT_FALSE(host->SendToPlayers(big.data(), big.size(), false, ""));
  // A reader that falls behind: sends are refused once its queue is full,
  // and taken again once it reads.
  big.resize(kMaxMessage);
  // The cap of 1000 ends the loop even if no send is ever refused.
  int sent = 0;
  while (sent < 1000 && host->SendToPlayers(big.data(), big.size(), false, "")) ++sent;
  EXPECT_LT(sent, 1000);
  EXPECT_GT(sent, 10);
  Received r;
  // Reading forty times without waiting needs at least forty queued messages, a stricter lower
  // bound than the check above.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(bob->ReceiveNextMessage(r, Millis(0)), ReceiveResult::Message);
  EXPECT_TRUE(host->SendToPlayers(big.data(), big.size(), false, ""));
}

TEST(SessionHub, ComparesPasswordsWhole) {
  EXPECT_TRUE(SamePassword("", ""));
  EXPECT_TRUE(SamePassword("abc", "abc"));
  // These pairs differ only in length or only in the last character, so comparing just the common
  // part, or stopping early, would be caught.
  EXPECT_FALSE(SamePassword("abc", "abcd"));
  EXPECT_FALSE(SamePassword("abc", "abd"));
  EXPECT_FALSE(SamePassword("", "a"));
  EXPECT_FALSE(SamePassword(std::string(20, 'a'), std::string(20, 'a'))) << "longer than any password";
}

}  // namespace
