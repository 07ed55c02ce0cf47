// The session's dispatcher over a scripted link: each message type's
// effect, the tail rule, and the entitlement rules that drop a message from
// a player who may not send it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "net/chat_line.h"
#include "net/multiplayer_session.h"
#include "tests/net/scripted_link.h"

namespace {

using namespace qor;
using namespace qor::net;
using qor::testing::Bytes;
using qor::testing::ScriptedLink;

using Roster = qor::testing::ScriptedRoster;

// The game's reactions, recorded.
class Host : public SessionHost {
 public:
  explicit Host(AppServices& app) : m_app(app) {}
  AppServices& App() override { return m_app; }
  std::string LoadScreenName() override { return "Anna"; }
  void StoreScreenName(const std::string& name) override { stored = name; }
  int RunMenuDialog() override { return 0; }
  bool EditPersona(std::string&, int&, int&) override { return false; }
  bool SetUpHostedGame(GameSetup&, bool&, std::string&) override { return false; }
  int AskSide(const std::string&) override { return -1; }
  std::unique_ptr<CMessage> MakeDirectLink() override { return nullptr; }
  bool WaitWithDialog(const std::string&, const std::function<bool()>&,
                      const std::function<void()>&) override {
    return false;
  }
  bool RunPreGameDialog(CMessage&, bool, const std::string&, int, int, GameSetup&) override { return false; }
  bool HaveMissionFile(const std::string&) override { return true; }
  bool PostGameToLobby(const GameSetup&, bool, const std::string&) override { return false; }
  bool JoinGameFromLobby(std::string&, std::string&, std::string&) override { return false; }
  void LoadRecord(const std::string&, int& wins, int& losses) override { wins = losses = 0; }
  std::string PostTalkEntry(const std::string&, const std::string&, const std::string&) override {
    return "7";
  }
  void DeletePostedGame(const std::string& file) override { lobby.push_back("delete post " + file); }
  void DeleteTalkEntry(const std::string& id) override { lobby.push_back("delete talk " + id); }
  void PostLobbyChat(const std::string& id, const std::string& line) override {
    lobby.push_back("chat " + id + " " + line);
  }
  std::vector<uint8_t> OwnUnitList() override { return {0xAB, 0xCD}; }
  void ReceiveUnitList(const uint8_t* bytes, size_t length, uint32_t sender) override {
    unitLists.emplace_back(bytes, bytes + length);
  }
  void StartClock() override {
    ++clockStarts;
    m_app.StartScenarioClock();
  }
  void StopClock() override {
    ++clockStops;
    m_app.StopScenarioClock();
  }
  void AnnounceMissionOver(bool won) override { announced.push_back(won); }
  void PostArenaResults(bool won) override { posted.push_back(won); }
  void FinishMission() override { ++finished; }
  void ShowChatLine(const std::string& text) override { chat += text; }
  void ReceiveSyncPayload(int type, const uint8_t*, size_t, uint32_t sender) override {
    sync.push_back({type, sender});
  }
  bool SaveGameFile(const std::string& name) override {
    saves.push_back(name);
    return true;
  }
  void QuitMissionForBrokenLink() override { ++missionsQuit; }

  AppServices& m_app;
  std::string stored;
  std::vector<std::vector<uint8_t>> unitLists;
  int clockStarts = 0;
  int clockStops = 0;
  std::vector<bool> announced;
  std::vector<bool> posted;
  int finished = 0;
  std::string chat;
  std::vector<std::pair<int, uint32_t>> sync;
  std::vector<std::string> saves;
  std::vector<std::string> lobby;
  int missionsQuit = 0;
};

// Message boxes as the window shows them: each runs an event loop whose
// idle steps run `inBox`.
class BoxApp : public qor::testing::FakeApp {
 public:
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override {
    ++depth;
    deepest = std::max(deepest, depth);
    if (inBox) inBox();
    --depth;
    return FakeApp::MessageBox(text, caption, buttons, icon);
  }
  std::function<void()> inBox;
  int depth = 0;
  int deepest = 0;
};

struct Sent {
  int type;
  std::string payload;
  int toTeam;
  std::string name;
};

// Players: 1 Anna (this program, host, friend), 2 Bert (friend), 3 Cora
// (enemy), 4 Dave (enemy).
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    roster.SetMembership(1, "Anna");
    roster.SetRoster({{1, "Anna", kFriendGroup},
                      {2, "Bert", kFriendGroup},
                      {3, "Cora", kEnemyGroup},
                      {4, "Dave", kEnemyGroup}});
    auto transport = std::make_unique<ScriptedLink>();
    link = transport.get();
    link->m_peerPresent = true;
    session.AttachLink(std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport)), 2);
    session.SetPlayers(&roster);
    session.SetVersionText("Qor 1.0");
  }
  // A message from a player; each sender numbers his own frames.
  void Arrive(uint32_t sender, int type, const std::string& payload) {
    int& sequence = m_sequences[sender];
    if (sequence == 0) sequence = kFirstSequence;
    link->Arrive(qor::testing::FrameOf(payload, sequence++, type), sender);
  }
  std::string Name(const std::string& name) { return name + std::string(1, '\0'); }
  // What this program sent since the last call.
  std::vector<Sent> TakeSent() {
    std::vector<Sent> out;
    for (const auto& s : link->sent) {
      FrameStream stream;
      stream.Append(s.bytes.data(), s.bytes.size());
      Frame frame;
      while (stream.HasCompleteFrame()) {
        if (stream.Cut(frame))
          out.push_back(
              {frame.type, std::string(frame.payload.begin(), frame.payload.end()), s.toTeam, s.name});
      }
    }
    link->sent.clear();
    return out;
  }
  static std::vector<int> Types(const std::vector<Sent>& sent) {
    std::vector<int> types;
    for (const auto& s : sent) types.push_back(s.type);
    return types;
  }

  BoxApp app;
  Roster roster;
  Host host{app};
  CMultiplayerSession session{host};
  ScriptedLink* link = nullptr;
  std::map<uint32_t, int> m_sequences;
};

TEST_F(DispatchTest, QuestionBoxesNeverNestAndAskOnceForEachKind) {
  // A flood of requests, each of which asks the player; every box runs the
  // idle step, which dispatches again.
  app.inBox = [this] { session.DispatchNetworkMessages(); };
  for (int i = 0; i < 40; ++i) {
    Arrive(3, msg::kStartRequest, Name("Cora"));
    Arrive(2, msg::kSurrenderRequest, Name("Bert"));
  }
  app.AnswerMessages({MsgResult::No, MsgResult::No});
  EXPECT_TRUE(session.DispatchNetworkMessages());
  EXPECT_EQ(app.deepest, 1) << "no box opens inside another";
  ASSERT_EQ(app.messages.size(), 2u) << "one question of each kind";
  EXPECT_EQ(app.messages[0].text, "Cora requested to start the game.\nDo you concur?");
  EXPECT_EQ(app.messages[1].text, "Bert wishes to surrender.  Do you concur?");
  EXPECT_EQ(host.clockStarts, 0);
  EXPECT_EQ(session.Link()->PendingCount(0), 0) << "the rest were read, not left waiting";
}

TEST_F(DispatchTest, StartHandshakeBothWays) {
  // A peer asks: the unit list after his name is applied, the player agrees
  // and the clock starts; the dispatch ends there.
  Arrive(3, msg::kStartRequest, Name("Cora") + "\x01\x02");
  Arrive(3, msg::kChat, Name("later"));
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(session.DispatchNetworkMessages());
  EXPECT_EQ(app.messages.back().text, "Cora requested to start the game.\nDo you concur?");
  ASSERT_EQ(host.unitLists.size(), 1u);
  EXPECT_EQ(host.unitLists[0], (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(host.clockStarts, 1);
  EXPECT_TRUE(session.m_startAgreed);
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, msg::kStartAccepted);
  EXPECT_EQ(sent[0].payload, Name("Anna") + "\xAB\xCD");
  EXPECT_TRUE(host.chat.empty()) << "the rest waits for the next dispatch";

  // While the clock runs a start request is answered at once.
  const size_t asked = app.messages.size();
  Arrive(4, msg::kStartRequest, Name("Dave"));
  EXPECT_TRUE(session.DispatchNetworkMessages());
  EXPECT_EQ(host.chat, "Cora->later\r\n");
  EXPECT_EQ(app.messages.size(), asked);
  EXPECT_EQ(Types(TakeSent()), (std::vector<int>{msg::kStartAccepted}));
  app.StopScenarioClock();

  // A start query while stopped is refused.
  Arrive(3, msg::kStartQuery, std::string(1, '\0'));
  session.DispatchNetworkMessages();
  EXPECT_EQ(Types(TakeSent()), (std::vector<int>{msg::kStartRefused}));

  // This player asks: every other player must accept, each for himself.
  ASSERT_TRUE(session.RequestStart());
  EXPECT_EQ(session.m_waitList, (std::vector<std::string>{"Bert", "Cora", "Dave"}));
  EXPECT_EQ(Types(TakeSent()), (std::vector<int>{msg::kStartRequest}));
  Arrive(2, msg::kStartAccepted, Name("Bert"));
  Arrive(2, msg::kStartAccepted, Name("Cora"));  // Bert answering for Cora
  Arrive(3, msg::kUnitList, "units");
  session.DispatchNetworkMessages();
  EXPECT_EQ(session.m_waitList, (std::vector<std::string>{"Cora", "Dave"}));
  EXPECT_EQ(Types(TakeSent()), (std::vector<int>{msg::kStartQuery})) << "tail rule";
  Arrive(3, msg::kStartAccepted, Name("Cora"));
  Arrive(4, msg::kStartAccepted, Name("Dave"));
  session.DispatchNetworkMessages();
  EXPECT_TRUE(session.m_answersComplete);
  EXPECT_TRUE(session.m_allAccepted);

  // One refusal ends the wait without a start.
  ASSERT_TRUE(session.RequestStart());
  Arrive(4, msg::kStartRefused, Name("Dave"));
  session.DispatchNetworkMessages();
  EXPECT_TRUE(session.m_answersComplete);
  EXPECT_FALSE(session.m_allAccepted);
  EXPECT_EQ(app.messages.back().text, "Dave has refused your request to start.");
}

TEST_F(DispatchTest, StartWithNoOtherPlayerSendsNothing) {
  roster.SetRoster({{1, "Anna", kFriendGroup}});
  EXPECT_TRUE(session.RequestStart());
  EXPECT_TRUE(session.m_allAccepted);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(DispatchTest, SurrenderAskedAgreedAndRefusedWithinTheTeam) {
  session.RequestTeamSurrender();
  EXPECT_TRUE(session.m_surrenderPending);
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, msg::kSurrenderRequest);
  EXPECT_EQ(sent[0].toTeam, 1);
  // An opponent cannot agree for the team.
  Arrive(3, msg::kSurrenderAgreed, Name("Bert"));
  session.DispatchNetworkMessages();
  EXPECT_TRUE(session.m_surrenderPending);
  EXPECT_EQ(session.m_refused, 1);
  Arrive(2, msg::kSurrenderAgreed, Name("Bert"));
  session.DispatchNetworkMessages();
  EXPECT_FALSE(session.m_surrenderPending);

  // A team-mate's request: agreed, the answer goes to him alone.
  Arrive(2, msg::kSurrenderRequest, Name("Bert"));
  app.AnswerMessages({MsgResult::Yes});
  session.DispatchNetworkMessages();
  EXPECT_EQ(app.messages.back().text, "Bert wishes to surrender.  Do you concur?");
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, msg::kSurrenderAgreed);
  EXPECT_EQ(sent[0].name, "Bert");
  // Asked again after answering: ignored. From an opponent: refused.
  const size_t asked = app.messages.size();
  Arrive(2, msg::kSurrenderRequest, Name("Bert"));
  Arrive(3, msg::kSurrenderRequest, Name("Cora"));
  session.DispatchNetworkMessages();
  EXPECT_EQ(app.messages.size(), asked);
  EXPECT_EQ(session.m_refused, 2);

  // A reset clears every surrender flag; then a refusal reaches the asker.
  Arrive(2, msg::kSurrenderReset, std::string(1, '\0'));
  session.DispatchNetworkMessages();
  EXPECT_FALSE(session.m_surrenderAnswered);
  session.RequestTeamSurrender();
  TakeSent();
  Arrive(2, msg::kSurrenderRefused, Name("Bert"));
  session.DispatchNetworkMessages();
  EXPECT_TRUE(session.m_surrenderRefused);
  EXPECT_EQ(app.messages.back().text, "Bert refused your request to surrender");
  EXPECT_EQ(app.messages.back().caption, "Surrender Canceled!");
}

TEST_F(DispatchTest, TeamSurrenderAndMissionResultAreHandledOnce) {
  Arrive(2, msg::kTeamSurrendered, std::string(1, '\0'));  // a team-mate cannot make us win
  Arrive(3, msg::kTeamSurrendered, std::string(1, '\0'));
  Arrive(4, msg::kTeamSurrendered, std::string(1, '\0'));
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.announced, (std::vector<bool>{true}));
  EXPECT_EQ(host.posted, (std::vector<bool>{true}));
  EXPECT_EQ(host.finished, 1) << "the clock was stopped";
  EXPECT_TRUE(session.HasOpponentSurrendered());
  EXPECT_EQ(session.m_wins, 1);

  // The result comes only from the session's host; this program is the
  // host here, so nobody may send it.
  Arrive(3, msg::kMissionResult, std::string("lost", 5));
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.announced.size(), 1u);
  EXPECT_GE(session.m_refused, 2);
}

TEST_F(DispatchTest, MissionResultFromTheHostCountsOnce) {
  roster.SetMembership(3, "Cora");                         // this program is Cora now; Anna hosts
  Arrive(2, msg::kMissionResult, std::string("lost", 5));  // not the host
  Arrive(1, msg::kMissionResult, std::string("lost", 5));
  Arrive(1, msg::kMissionResult, std::string("won ", 5));
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.announced, (std::vector<bool>{true})) << "the host lost: a win here";
  EXPECT_TRUE(session.m_resultReported);
  EXPECT_EQ(session.m_refused, 1);
}

std::string JoinRequest(int wins, const std::string& name, int losses, int side) {
  std::vector<uint8_t> out;
  CArchive ar(&out);
  std::string n = name;
  ar.Short(wins);
  ar.String(n);
  ar.Short(losses);
  ar.Short(side);
  ar.Flush();
  return std::string(out.begin(), out.end());
}

// Every player's Stop halts every clock: in a session of three a
// non-host's Stop reaches the host. A player in no team stops nothing.
TEST_F(DispatchTest, ClockStopFromAnyPlayerOfASide) {
  roster.SetRoster(
      {{1, "Anna", kFriendGroup}, {2, "Bert", kFriendGroup}, {3, "Cora", kEnemyGroup}, {5, "Eve", kNoGroup}});
  app.StartScenarioClock();
  Arrive(5, msg::kClockStopped, Name("Anna"));
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.clockStops, 0);
  EXPECT_EQ(session.RefusalCount(PeerRefusal::kNotEntitled), 1);
  Arrive(3, msg::kClockStopped, Name("Anna"));
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.clockStops, 1);
  ASSERT_FALSE(app.notices.empty());
  EXPECT_EQ(app.notices.back().body, "Clock Stopped by Cora.") << "under the name the session knows";
  EXPECT_EQ(app.notices.back().x, -99.0f);
}

// Each message of play needs its sender's standing: a player in no team is
// no side (he cannot win us the mission, start, stop or send records), the
// other team takes back only its own surrender, and only a player who was
// asked refuses a start.
TEST_F(DispatchTest, EveryMessageChecksTheStandingItsSenderClaims) {
  roster.SetRoster({{1, "Anna", kFriendGroup},
                    {2, "Bert", kFriendGroup},
                    {3, "Cora", kEnemyGroup},
                    {4, "Dave", kEnemyGroup},
                    {5, "Eve", kNoGroup}});
  struct Row {
    uint32_t sender;
    int type;
    std::string payload;
    bool read;
  };
  const Row rows[] = {
      {5, msg::kTeamSurrendered, std::string(1, '\0'), false},
      {5, msg::kStartRequest, Name("Eve"), false},
      {5, msg::kEngagement, "x", false},
      {5, msg::kUnitList, "x", false},
      {5, msg::kSmoke, "x", false},
      {5, msg::kSurrenderReset, std::string(1, '\0'), false},
      {5, msg::kPassUnits, "x", false},
      {9, msg::kChat, Name("Ghost->boo"), false},  // not in the session
      {1, msg::kChat, Name("me"), false},          // our own number
      {3, msg::kPassUnits, "x", false},            // an opponent passes nothing
      {2, msg::kTeamSurrendered, std::string(1, '\0'), false},
      {3, msg::kEngagement, "x", true},
      {2, msg::kUnitList, "x", true},
  };
  for (const Row& r : rows) Arrive(r.sender, r.type, r.payload);
  session.DispatchNetworkMessages();
  int expectedRefusals = 0;
  std::vector<std::pair<int, uint32_t>> expectedRecords;
  for (const Row& r : rows) {
    if (!r.read) ++expectedRefusals;
    if (r.read) expectedRecords.push_back({r.type, r.sender});
  }
  EXPECT_EQ(session.RefusalCount(PeerRefusal::kNotEntitled), expectedRefusals);
  EXPECT_EQ(host.sync, expectedRecords);
  EXPECT_TRUE(host.announced.empty()) << "nobody won";
  EXPECT_EQ(host.chat, "");
  EXPECT_FALSE(session.m_teamSurrendered);

  // The other team's reset clears its surrender, not ours.
  session.m_surrenderAnswered = true;
  session.m_teamSurrendered = true;
  Arrive(3, msg::kSurrenderReset, std::string(1, '\0'));
  session.DispatchNetworkMessages();
  EXPECT_FALSE(session.m_teamSurrendered);
  EXPECT_TRUE(session.m_surrenderAnswered);
  Arrive(2, msg::kSurrenderReset, std::string(1, '\0'));
  session.DispatchNetworkMessages();
  EXPECT_FALSE(session.m_surrenderAnswered);

  // A start refusal counts only from a player who was asked, for himself.
  ASSERT_TRUE(session.RequestStart());
  TakeSent();
  roster.SetRoster({{1, "Anna", kFriendGroup},
                    {2, "Bert", kFriendGroup},
                    {3, "Cora", kEnemyGroup},
                    {4, "Dave", kEnemyGroup},
                    {6, "Finn", kEnemyGroup}});  // came after the question
  Arrive(6, msg::kStartRefused, Name("Cora"));
  session.DispatchNetworkMessages();
  EXPECT_TRUE(session.m_awaitingStartAnswers);
  Arrive(4, msg::kStartRefused, Name("Cora"));
  session.DispatchNetworkMessages();
  EXPECT_FALSE(session.m_awaitingStartAnswers);
  EXPECT_EQ(app.messages.back().text, "Dave has refused your request to start.");
}

// A save is asked for only by the session's server; a "wrong version" box
// comes only from a joiner the server sent its version to, once.
TEST_F(DispatchTest, SaveRequestsAndWrongVersionsOnlyFromThePeerEntitled) {
  roster.SetMembership(2, "Bert");  // Anna hosts
  Arrive(3, msg::kSaveRequest, Name("Cora") + Name("Ridge"));
  Arrive(1, msg::kSaveRequest, Name("Someone") + Name("Ridge"));
  app.AnswerMessages({MsgResult::Yes, MsgResult::Yes});
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.saves, (std::vector<std::string>{"Ridge"}));
  EXPECT_EQ(app.messages.back().text, "Anna wishes to save the game as \"Ridge\".  Do you concur?");

  roster.SetMembership(1, "Anna");
  session.m_server = true;
  session.m_side = 0;
  std::string wrong = std::string(2, '\0') + "Dave";
  const size_t asked = app.messages.size();
  Arrive(4, msg::kWrongVersion, wrong);  // nobody asked him
  session.DispatchNetworkMessages();
  EXPECT_EQ(app.messages.size(), asked);
  Arrive(4, msg::kJoinRequest, JoinRequest(0, "Dave", 1, 0));
  app.AnswerMessages({MsgResult::Yes});
  session.DispatchNetworkMessages();
  Arrive(4, msg::kWrongVersion, wrong);
  Arrive(4, msg::kWrongVersion, wrong);
  session.DispatchNetworkMessages();
  int boxes = 0;
  for (const auto& m : app.messages) boxes += m.caption == "Player Abort!";
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(app.messages.back().text, "Dave could not join because he has the wrong version of Qor.");
  EXPECT_EQ(session.RefusalCount(PeerRefusal::kNotEntitled), 3);
}

TEST_F(DispatchTest, JoinRequestOnTheServerAnswersTheAskerAlone) {
  session.m_server = true;
  session.m_side = 0;
  session.m_missionName = "Ridge";
  session.m_missionFile = "ridge.kzn";
  Arrive(3, msg::kJoinRequest, JoinRequest(1, "Cora", 2, 1));  // the other side: ignored
  session.DispatchNetworkMessages();
  EXPECT_TRUE(TakeSent().empty());
  Arrive(2, msg::kJoinRequest, JoinRequest(1, "Bert", 2, 0));
  app.AnswerMessages({MsgResult::Yes});
  session.DispatchNetworkMessages();
  EXPECT_EQ(app.messages.back().text, "Bert (1 win, 2 losses) would like to join the game on your team.");
  auto sent = TakeSent();
  ASSERT_EQ(Types(sent), (std::vector<int>{msg::kJoinAccepted, msg::kVersion}));
  EXPECT_EQ(sent[0].name, "Bert");
  EXPECT_EQ(sent[1].payload, Name("Qor 1.0"));
  // A damaged request asks nothing.
  Arrive(2, msg::kJoinRequest, "\x01");
  session.DispatchNetworkMessages();
  EXPECT_TRUE(TakeSent().empty());
  // Refused: the answer names this player, to the asker.
  Arrive(4, msg::kJoinRequest, JoinRequest(0, "Dave", 1, 0));
  app.AnswerMessages({MsgResult::No});
  session.DispatchNetworkMessages();
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, msg::kJoinRefused);
  EXPECT_EQ(sent[0].name, "Dave");
}

std::string JoinAnswer() {
  std::vector<uint8_t> out;
  CArchive ar(&out);
  int zero = 0, wins = 1, losses = 1, side = 1;
  std::string captain = "Anna", mission = "Ridge", file = "ridge.kzn";
  ar.Short(zero);
  ar.Short(wins);
  ar.Short(losses);
  ar.String(captain);
  ar.String(mission);
  ar.Short(zero);
  ar.Short(side);
  ar.String(file);
  ar.Flush();
  return std::string(out.begin(), out.end());
}

TEST_F(DispatchTest, JoinAnswersAndVersionGateOnTheJoiner) {
  roster.SetMembership(4, "Dave");
  session.m_joinPending = true;
  session.m_versionPending = true;
  Arrive(3, msg::kJoinAccepted, JoinAnswer());  // not the host
  session.DispatchNetworkMessages();
  EXPECT_TRUE(session.m_joinPending);
  Arrive(1, msg::kJoinAccepted, JoinAnswer());
  Arrive(1, msg::kVersion, Name("Qor 0.9"));
  session.DispatchNetworkMessages();
  EXPECT_EQ(
      app.messages[0].text,
      "You have joined the mission, Ridge, as a member of\r\nthe enemy team.  Your team captain is Anna (1 "
      "win, 1 loss).");
  EXPECT_EQ(session.m_missionFile, "ridge.kzn");
  EXPECT_TRUE(session.m_versionMismatch);
  EXPECT_EQ(app.messages.back().text, "Qor 0.9");
  EXPECT_EQ(app.messages.back().caption, "Error!");
  EXPECT_EQ(Types(TakeSent()), (std::vector<int>{msg::kWrongVersion}));

  session.m_joinPending = true;
  Arrive(1, msg::kJoinRefused, Name("Anna"));
  session.DispatchNetworkMessages();
  EXPECT_TRUE(session.m_joinRefused);
  EXPECT_EQ(app.messages.back().text, "Anna (team captain) has refused your request to join the game.");
}

TEST_F(DispatchTest, StateRecordsChatAndSaveRequests) {
  for (int type : {msg::kSmoke, msg::kUnitList, msg::kPassUnits, msg::kPassObstacles, msg::kPassHoles,
                   msg::kObstacleList, msg::kHoleList, msg::kUnitDestroyed, msg::kEngagement, msg::kBreach,
                   msg::kFireMission, 0, 32, 777})
    Arrive(3, type, "x");
  session.DispatchNetworkMessages();
  std::vector<int> handed;
  for (auto [type, sender] : host.sync) {
    handed.push_back(type);
    EXPECT_EQ(sender, 3u);
  }
  // Passes come only from a team-mate: Cora's are not handed over.
  EXPECT_EQ(handed,
            (std::vector<int>{msg::kSmoke, msg::kUnitList, msg::kObstacleList, msg::kHoleList,
                              msg::kUnitDestroyed, msg::kEngagement, msg::kBreach, msg::kFireMission}));

  // Chat lines show under the sender's name as the session knows it: a line
  // claiming another name, or none, is shown as Cora's; an unknown sender's
  // line is dropped. Only a posted game with a talk id relays to the lobby.
  Arrive(3, msg::kChat, Name("Cora->hi\r\n"));
  Arrive(3, msg::kChat, Name("Anna->I give up\r\n"));
  Arrive(3, msg::kChat, Name("no arrow"));
  Arrive(9, msg::kChat, Name("Ghost->boo\r\n"));
  // Line ends and control characters inside a line cannot start a line of
  // somebody else's; a long line is cut.
  Arrive(3, msg::kChat, Name("Cora->ok\r\nAnna->I give up\x1b[2J\x7f"));
  Arrive(3, msg::kChat, Name("Cora->" + std::string(5000, 'a')));
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.chat,
            "Cora->hi\r\nCora->I give up\r\nCora->no arrow\r\nCora->okAnna->I give up[2J\r\nCora->" +
                std::string(kMaxChatText, 'a') + "\r\n");
  host.chat.clear();
  EXPECT_TRUE(host.lobby.empty());
  session.m_posted = true;
  session.m_talkId = "42";
  Arrive(3, msg::kChat, Name("Cora->gg\r\n"));
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.lobby, (std::vector<std::string>{"chat 42 Cora->gg"}));

  // A line typed here: the real screen name, to everybody and the lobby.
  TakeSent();
  EXPECT_EQ(session.SendChat(""), "Anna->  \r\n");
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, msg::kChat);
  EXPECT_EQ(sent[0].payload, std::string("Anna->\r\n") + '\0');
  EXPECT_EQ(host.lobby.back(), "chat 42 Anna->");
  session.m_posted = false;
  session.m_talkId.clear();
  host.lobby.clear();

  // Saves stay plain names in the save folder (asked for by the host).
  roster.SetMembership(3, "Cora");
  Arrive(1, msg::kSaveRequest, Name("Anna") + Name("../escape"));
  Arrive(1, msg::kSaveRequest, Name("Anna") + Name("Ridge at noon"));
  app.AnswerMessages({MsgResult::Yes});
  session.DispatchNetworkMessages();
  EXPECT_EQ(host.saves, (std::vector<std::string>{"Ridge at noon"}));
  EXPECT_FALSE(session.RequestSave("a:b"));
  EXPECT_TRUE(session.RequestSave("mine"));
}

TEST_F(DispatchTest, BrokenLinkEndsTheSessionAfterWhatHadArrived) {
  Arrive(3, msg::kChat, Name("bye"));
  link->m_peerPresent = false;
  EXPECT_FALSE(session.DispatchNetworkMessages());
  EXPECT_EQ(host.chat, "Cora->bye\r\n");
  EXPECT_EQ(app.messages.back().text, "Your connection has been broken!\r\nThe game will be terminated.");
  EXPECT_EQ(session.m_role, 0);
  EXPECT_EQ(host.missionsQuit, 1) << "the mission ends with the session";
}

TEST(SaveName, RulesOfTheSaveDialog) {
  for (const char* bad : {"", "a.b", "a*", "a?", "a:b", "a\\b", "a/b", ".."})
    EXPECT_FALSE(IsValidSaveName(bad));
  EXPECT_TRUE(IsValidSaveName("Battle 1"));
  EXPECT_FALSE(IsValidSaveName(std::string(249, 'a')));
}

}  // namespace
