// A hostile player's records against a game with the small scenario open:
// the session reads scripted frames from players of both teams and of none,
// and the game applies what they carry to its real document. A record may
// be refused; it never changes what its sender does not command, and a
// shot keeps to what its shooter could have fired.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/qor_app.h"
#include "game/multiplayer/game_session.h"
#include "gui/small_dialogs.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/equipment/if_ammo.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_fire_mission.h"
#include "model/scenario/sync_messages.h"
#include "model/scenario/sync_unit_list.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "net/multiplayer_session.h"
#include "tests/game/app/game_fixture.h"
#include "tests/model/scenario/unit_report.h"
#include "tests/net/scripted_link.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::gametest {
namespace {

using net::msg::kEngagement;
using net::msg::kUnitList;

// This program: Anna, the host, on the friendly team. Bert is her
// team-mate, as is Carl; Cora is their opponent, Eve is in the session but
// in no team.
constexpr uint32_t kBert = 2;
constexpr uint32_t kCora = 3;
constexpr uint32_t kCarl = 4;
constexpr uint32_t kEve = 5;

class HostileRecords : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeApp();
    SetApp(m_app.get());
    mapgen::ScenarioOptions options;
    options.friendlyObstacle = true;
    std::string error;
    ASSERT_TRUE(mapgen::WriteSmallScenario(options, &error)) << error;
    ASSERT_TRUE(Start());
    const std::string scenario = (m_app->GetFolders().Data() / mapgen::ScenarioFileName(options)).string();
    m_roster.SetMembership(1, "Anna");
    m_roster.SetRoster({{1, "Anna", net::kFriendGroup},
                        {kBert, "Bert", net::kFriendGroup},
                        {kCora, "Cora", net::kEnemyGroup},
                        {kCarl, "Carl", net::kFriendGroup},
                        {kEve, "Eve", net::kNoGroup}});
    auto transport = std::make_unique<testing::ScriptedLink>();
    m_link = transport.get();
    m_link->m_peerPresent = true;
    auto game = std::make_unique<GameSession>(*m_app);
    game->Session().AttachLink(std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport)), 2);
    game->Session().SetPlayers(&m_roster);
    game->Session().m_screenName = "Anna";
    game->Session().m_server = true;
    AppState& state = m_app->State();
    state.multiplayerSession = true;
    state.sessionServer = true;
    state.screenName = "Anna";
    state.sessionPlayerNames = {"Bert", "Cora", "Carl", "Eve"};
    m_app->SetSession(std::move(game));
    m_app->OpenScenarioFile(scenario);
    m_app->RunHeldCommands();
    ASSERT_NE(Units().GetGlobalMap(), nullptr);
    ASSERT_NE(Units().GetPlan(1, 0), nullptr);
  }
  void TearDown() override {
    SetApp(m_app.get());
    m_app.reset();
    GameTest::TearDown();
  }

  CQorUnits& Units() { return *m_app->Document().GetUnits(); }
  CMultiplayerSession& Session() { return m_app->Session()->Session(); }
  // The scenario's numbering of the unit at this place here.
  SharedId Shared(int index, int side) {
    const CGlobalIndex* e = Units().GetGlobalMap()->FindByGlobal(index, 0, side);
    EXPECT_NE(e, nullptr);
    return e ? SharedId{e->m_localIndex, e->m_localSub, e->m_localOwner} : SharedId{};
  }
  // The first enemy unit with (or without) a direct-fire weapon.
  int EnemyIndex(bool armed) {
    CUnitArray* enemies = Units().GetPlan(1, 0);
    for (int i = 0; i < enemies->GetSize(); ++i) {
      CUnit* u = enemies->GetUnit(i);
      if (u && !u->CollectFireWeapons(m_app->Document().GetDatabase()).empty() == armed) return i;
    }
    ADD_FAILURE() << "no such enemy";
    return 0;
  }
  // A frame from a player; each numbers his own frames.
  void Arrive(uint32_t sender, int type, const std::vector<uint8_t>& payload) {
    int& sequence = m_sequences[sender];
    if (sequence == 0) sequence = net::kFirstSequence;
    m_link->Arrive(net::EncodeFrame(payload.data(), payload.size(), sequence++, type), sender);
  }
  // The opponent reports his unit at (x, y).
  void Report(uint32_t sender, int enemyIndex, float x, float y) {
    Arrive(sender, kUnitList,
           testing::UnitReport(*Units().GetPlan(1, 0)->GetUnit(enemyIndex), Shared(enemyIndex, 1), x, y));
  }
  std::vector<uint8_t> Shot(int enemyIndex, int ourIndex, int hits, int shots, int kill) {
    return EncodeEngagement({Shared(enemyIndex, 1), Shared(ourIndex, 0), 0, hits, shots, kill});
  }
  void Dispatch() { Session().DispatchNetworkMessages(); }

  testing::ScriptedRoster m_roster;
  testing::ScriptedLink* m_link = nullptr;
  std::map<uint32_t, int> m_sequences;
};

TEST_F(HostileRecords, AShotKeepsToTheWeaponItsShooterCarriesItsRangeAndItsRate) {
  CUnit& ours = *Units().GetFriendlyUnits()->GetUnit(0);
  const float x = ours.m_x;
  const float y = ours.m_y;
  const int tank = EnemyIndex(true);
  const int gun = EnemyIndex(false);
  // Cannon range 200 map units: one tank stands at 50, the gun beside it.
  Report(kCora, tank, x + 50.0f, y);
  Report(kCora, gun, x + 50.0f, y + 5.0f);
  Dispatch();

  // The gun carries no cannon: twenty sure kills from it change nothing.
  for (int i = 0; i < 20; ++i) Arrive(kCora, kEngagement, Shot(gun, 0, 10, 10, 60));
  Dispatch();
  EXPECT_FALSE(ours.m_destroyed);
  EXPECT_EQ(ours.m_suppression, 0);
  EXPECT_EQ(Session().RefusalCount(PeerRefusal::kWeaponNotCarried), 20);

  // Beyond the cannon's range: the far corner of the 600 x 400 map.
  Report(kCora, tank, x < 300.0f ? 590.0f : 10.0f, y < 200.0f ? 390.0f : 10.0f);
  for (int i = 0; i < 20; ++i) Arrive(kCora, kEngagement, Shot(tank, 0, 10, 10, 60));
  Dispatch();
  EXPECT_FALSE(ours.m_destroyed);
  EXPECT_EQ(Session().RefusalCount(PeerRefusal::kOutOfRange), 20);
  // The tolerance: 10 % of the range and 10 map units more (230 here).
  CUnit& shooter = *Units().GetPlan(1, 0)->GetUnit(tank);
  for (auto [at, expected] :
       {std::pair{225.0f, PeerRefusal::kNone}, std::pair{235.0f, PeerRefusal::kOutOfRange}}) {
    PeerBudget budget = MakeEngagementBudget();
    shooter.m_x = x + at;
    shooter.m_y = y;
    EXPECT_EQ(CheckEngagement({Shared(tank, 1), Shared(0, 0), 0, 0, 1, 0}, shooter, ours,
                              m_app->Document().GetDatabase(), budget, 0),
              expected)
        << at;
  }

  // In range, one shot a record: the cannon fires every 10 s (6.7 s for the
  // best crew), ten shots at once at most.
  Report(kCora, tank, x + 50.0f, y);
  Dispatch();
  for (int i = 0; i < 100; ++i) Arrive(kCora, kEngagement, Shot(tank, 0, 0, 1, 0));
  Dispatch();
  EXPECT_EQ(Session().RefusalCount(PeerRefusal::kTooFast), 90);
  Advance(21000);
  for (int i = 0; i < 10; ++i) Arrive(kCora, kEngagement, Shot(tank, 0, 0, 1, 0));
  Dispatch();
  EXPECT_EQ(Session().RefusalCount(PeerRefusal::kTooFast), 97) << "three more shots in 21 s";

  // The firing side still resolves its shots: ten hits at 60 % a minute
  // later, and again should all ten miss.
  for (int i = 0; i < 3 && !ours.m_destroyed; ++i) {
    Advance(60000);
    Arrive(kCora, kEngagement, Shot(tank, 0, 10, 10, 60));
    Dispatch();
  }
  EXPECT_TRUE(ours.m_destroyed);
}

TEST_F(HostileRecords, NoSideAndNoCommandNoRecord) {
  CUnit& ours = *Units().GetFriendlyUnits()->GetUnit(0);
  const int tank = EnemyIndex(true);
  Report(kCora, tank, ours.m_x + 50.0f, ours.m_y);
  Dispatch();
  CUnit& theirs = *Units().GetPlan(1, 0)->GetUnit(tank);
  const float reportedX = theirs.m_x;
  // Eve, in no team, speaks for nobody: not for the opponent's units, not
  // for ours. Bert, a team-mate, does not command the opponent's tank.
  for (uint32_t sender : {kEve, kBert}) {
    for (int i = 0; i < 20; ++i) Arrive(sender, kEngagement, Shot(tank, 0, 10, 10, 60));
    Arrive(sender, net::msg::kUnitDestroyed, EncodeUnitDestroyed(Shared(tank, 1)));
    Arrive(sender, net::msg::kUnitDestroyed, EncodeUnitDestroyed(Shared(0, 0)));
    Report(sender, tank, reportedX + 30.0f, ours.m_y);
  }
  Dispatch();
  EXPECT_FALSE(ours.m_destroyed);
  EXPECT_FALSE(theirs.m_destroyed);
  EXPECT_EQ(theirs.m_x, reportedX);
  EXPECT_EQ(Session().RefusalCount(PeerRefusal::kNotEntitled), 23) << "Eve's";
  EXPECT_EQ(Session().RefusalCount(PeerRefusal::kNotCommanded), 22) << "Bert's";
  // The commander himself destroys his own unit.
  Arrive(kCora, net::msg::kUnitDestroyed, EncodeUnitDestroyed(Shared(tank, 1)));
  Dispatch();
  EXPECT_TRUE(theirs.m_destroyed);
}

// Smoke, laid obstacles, breach lanes and rounds: the sender's own side,
// the game's sizes and counts, and no more records a second than a battle
// makes.
TEST_F(HostileRecords, SmokeLanesAndRoundsKeepToTheGamesSizesCountsAndRates) {
  CQorDoc& doc = m_app->Document();
  ASSERT_NE(doc.GetSmoke(), nullptr);
  ASSERT_NE(doc.GetFireMissions(), nullptr);
  const CUnit& ours = *Units().GetFriendlyUnits()->GetUnit(0);
  const float x = ours.m_x;
  const float y = ours.m_y;
  auto cloud = [&](int radius) {
    CSyncSmokeMessage m;
    m.FillCloud(x, y, radius, 600, 50, 1);
    return m.Pack();
  };
  // A cloud of radius 2^31 - 1, and a minefield laid on this player's
  // team's side by the other team.
  Arrive(kCora, net::msg::kSmoke, cloud(2147483647));
  CSyncSmokeMessage laid;
  laid.FillObstacle(x + 30.0f, y, 20, 80, 40, 1600);  // this player's (friendly) team flag
  Arrive(kCora, net::msg::kSmoke, laid.Pack());
  Dispatch();
  EXPECT_EQ(doc.GetSmoke()->GetSize(), 0);
  EXPECT_EQ(Session().RefusalCount(PeerRefusal::kTooLarge), 1);
  EXPECT_EQ(Session().RefusalCount(PeerRefusal::kNotCommanded), 1);
  // A flood of ordinary clouds: 200 at once, fifty a second after, and never
  // more than the game keeps.
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 400; ++i) Arrive(kCora, net::msg::kSmoke, cloud(30));
    Dispatch();
    if (round == 0) {
      EXPECT_EQ(doc.GetSmoke()->GetSize(), 198);
    }
    Advance(10000);
  }
  EXPECT_EQ(doc.GetSmoke()->GetSize(), kMaxClouds);
  EXPECT_GT(Session().RefusalCount(PeerRefusal::kRateLimited), 0);
  EXPECT_GT(Session().RefusalCount(PeerRefusal::kTooMany), 0);

  // Lanes through this player's own wire: any breacher may cut them, but
  // not a kilometre wide, and not thirty thousand.
  CQorObstacles* obstacles = doc.GetObstacles();
  ASSERT_NE(obstacles, nullptr);
  const CGlobalIndex* wire = obstacles->GetGlobalMap()->FindByGlobal(0, kNotSet, 0);
  ASSERT_NE(wire, nullptr);
  CObstacle* own = obstacles->GetObstacle(0, 0);
  ASSERT_NE(own, nullptr);
  auto lane = [&](float width) {
    return EncodeBreach({true,
                         {wire->m_localIndex, kNotSet, wire->m_localOwner},
                         kNotSet,
                         own->m_x - 2.0f,
                         own->m_x + 2.0f,
                         own->m_y - 2.0f,
                         own->m_y + 2.0f,
                         width});
  };
  Arrive(kCora, net::msg::kBreach, lane(1e30f));
  for (int i = 0; i < 40; ++i) Arrive(kCora, net::msg::kBreach, lane(4.0f));
  Dispatch();
  ASSERT_NE(own->GetBreaches(), nullptr);
  EXPECT_EQ(own->GetBreaches()->GetSize(), kMaxLanes);
  for (int i = 0; i < own->GetBreaches()->GetSize(); ++i)
    EXPECT_EQ(own->GetBreaches()->GetAt(i)->m_width, 4.0f);

  // Rounds: only on the sender's own side, and no more in the air than the
  // game keeps.
  auto round = [&](int enemyTeam) {
    CSyncFireMissionMessage m;
    m.m_x = x;
    m.m_y = y;
    m.m_ammoIndex = 0;
    m.m_roundType = kMunitionHE;
    m.m_enemyTeam = enemyTeam;
    m.m_splashSeconds = 600;
    m.m_soundName = "how.wav";
    return m.Pack();
  };
  const int before = doc.GetFireMissions()->GetSize();
  Arrive(kCora, net::msg::kFireMission, round(0));
  Dispatch();
  EXPECT_EQ(doc.GetFireMissions()->GetSize(), before);
  for (int burst = 0; burst < 4; ++burst) {
    for (int i = 0; i < 200; ++i) Arrive(kCora, net::msg::kFireMission, round(1));
    Dispatch();
    Advance(10000);
  }
  EXPECT_EQ(doc.GetFireMissions()->GetSize(), CFireMissionArray::kMaxRoundsInFlight);
}

// Anna hands a unit to Bert; Carl, on the same team, cannot pass it back to
// her: only its commander does. Commanding is what the lists say: a unit
// another team-mate still reports cannot be claimed by listing it too.
TEST_F(HostileRecords, OnlyTheTeamMateWhoCommandsAUnitPassesIt) {
  const SharedId first = Shared(0, 0);
  const SharedId second = Shared(1, 0);
  auto sideOf = [&](const SharedId& id) {
    const CGlobalIndex* e = Units().GetGlobalMap()->FindByLocal(id.index, id.sub, id.owner);
    return e ? e->m_globalOwner : -1;
  };
  auto handToBert = [&](int index) {
    CTaskOrgArray selection;
    selection.m_side = 0;
    selection.Add(std::make_unique<CTaskOrg>(index, 0));
    return m_app->Document().PassObjectsToPlayer(0, true, false, false, &selection);
  };
  auto list = [&](uint32_t sender, const SharedId& id) {
    const CGlobalIndex* e = Units().GetGlobalMap()->FindByLocal(id.index, id.sub, id.owner);
    const CUnit& unit = *Units().GetUnit(e->m_globalIndex, e->m_globalSub, e->m_globalOwner);
    Arrive(sender, kUnitList, testing::UnitReport(unit, id, unit.m_x, unit.m_y));
  };
  auto pass = [&](uint32_t sender, const std::string& name, const SharedId& id) {
    CSyncPassMessage message(CSyncPassMessage::kUnits);
    message.m_sender = name;
    message.m_objects = {id};
    Arrive(sender, net::msg::kPassUnits, message.Pack());
  };

  ASSERT_EQ(handToBert(1), 1);
  EXPECT_EQ(sideOf(second), 2);
  EXPECT_EQ(Units().CommanderOf(second), "Bert");
  // Carl passes Bert's unit, with and without listing it as his own first.
  pass(kCarl, "Bert", second);
  list(kBert, second);
  list(kCarl, second);
  pass(kCarl, "Carl", second);
  Dispatch();
  EXPECT_EQ(sideOf(second), 2);
  EXPECT_EQ(Units().CommanderOf(second), "Bert");
  // Bert's own pass is taken, and named as his.
  pass(kBert, "Bert", second);
  Dispatch();
  EXPECT_EQ(sideOf(second), 0);
  CMessageBoxDialog* notice = m_app->MapNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->m_message.find("the player, Bert."), std::string::npos);

  // Once Bert has passed a unit on, his lists leave it out and the lists
  // of the team-mate who has it now make it his.
  ASSERT_EQ(handToBert(0), 1);
  list(kBert, first);
  Dispatch();
  Advance(CQorUnits::kCommandHandOverMs);
  list(kCarl, first);
  Dispatch();
  EXPECT_EQ(Units().CommanderOf(first), "Carl");
  pass(kCarl, "Carl", first);
  Dispatch();
  EXPECT_EQ(sideOf(first), 0);
}

// The link breaks while the clock stands: after the box the game quits the
// mission and the session with it, rather than going on alone.
TEST_F(HostileRecords, ABrokenLinkWithTheClockStoppedQuitsTheMission) {
  ASSERT_TRUE(m_app->IsMissionOpen());
  ASSERT_FALSE(m_app->IsClockRunning());
  m_link->m_peerPresent = false;
  Dispatch();
  bool told = false;
  for (const auto& q : m_app->Questions())
    told = told || q.text == "Your connection has been broken!\r\nThe game will be terminated.";
  EXPECT_TRUE(told);
  EXPECT_FALSE(m_app->IsMissionOpen());
  EXPECT_EQ(m_app->Session(), nullptr);
  EXPECT_FALSE(m_app->State().multiplayerSession);
}

}  // namespace
}  // namespace qor::gametest
