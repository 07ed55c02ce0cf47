// Two games of one team over a loopback network: the host passes units, an
// obstacle and a dug position to his team-mate through the Pass Units
// items. Both sides renumber alike, the team-mate is told who passed them,
// and nothing is lost on either side. A damaged or unentitled pass changes
// nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "common/archive.h"
#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/multiplayer/game_session.h"
#include "game/multiplayer/sync_receive.h"
#include "game/view/qor_view.h"
#include "gui/small_dialogs.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_messages.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "net/comm_link.h"
#include "net/loopback_session.h"
#include "net/multiplayer_session.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/multiplayer/two_games.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::gametest {
namespace {

using namespace std::chrono_literals;

// One side's objects: the units with their lists and the obstacles and
// holes of each side, by identity.
struct Sides {
  std::vector<CUnit*> friendly, neutral;
  std::vector<float> ownObstacles, alliedObstacles, ownHoles, alliedHoles;
  int units = 0, obstacles = 0, holes = 0;
};

Sides Look(CQorDoc& doc) {
  Sides s;
  CQorUnits* units = doc.GetUnits();
  if (CUnitArray* own = units->GetFriendlyUnits())
    for (int i = 0; i < own->GetSize(); ++i) s.friendly.push_back(own->GetUnit(i));
  if (CUnitArray* parked = units->GetPlan(2, 0))
    for (int i = 0; i < parked->GetSize(); ++i) s.neutral.push_back(parked->GetUnit(i));
  s.units = int(s.friendly.size() + s.neutral.size());
  for (int plan = 0; plan < units->GetPlanCount(1); ++plan) s.units += units->GetPlan(1, plan)->GetSize();
  for (int side : {0, 1, 2}) {
    if (const CObstacleArray* o = doc.GetObstacles()->GetPresentArray(side)) {
      s.obstacles += o->GetSize();
      if (side != 1)
        for (const auto& e : *o) (side == 0 ? s.ownObstacles : s.alliedObstacles).push_back(e->m_x);
    }
    if (const CHoleArray* h = doc.GetHoles()->GetPresentArray(side)) {
      s.holes += h->GetSize();
      if (side != 1)
        for (const auto& e : *h) (side == 0 ? s.ownHoles : s.alliedHoles).push_back(e->m_y);
    }
  }
  return s;
}

// Where the unit of that scenario numbering (the scenario's friendly list)
// sits now: "index/plan/side".
std::string PlaceOf(CQorDoc& doc, int index) {
  const CGlobalIndex* id = doc.GetUnits()->GetGlobalMap()->FindByLocal(index, 0, 0);
  if (!id) return "none";
  return std::to_string(id->m_globalIndex) + "/" + std::to_string(id->m_globalSub) + "/" +
         std::to_string(id->m_globalOwner);
}

class PassObjects : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    m_hostPath = StartGame();
    std::unique_ptr<QorApp> host = std::move(m_app);
    const std::filesystem::path hostBase = m_base;
    testing::FakeMilliClock* hostClock = m_clock;
    m_otherDir = std::make_unique<testing::TempDir>();
    m_base = m_otherDir->path();
    std::filesystem::create_directories(m_base / "Data");
    WriteInterfaceBitmaps(m_base / "Data");
    m_otherPath = StartGame();
    m_other = std::move(m_app);
    m_app = std::move(host);
    m_base = hostBase;
    m_clock = hostClock;
    SetApp(m_app.get());

    // One session of two, both players in the friendly team.
    std::vector<CSessionLink*> transports;
    auto link = [&](const std::string& name, const std::string& address) {
      net::SessionOpener opener = net::DirectOpener([network = m_network] {
        return std::unique_ptr<net::SessionService>(std::make_unique<net::LoopbackSession>(network));
      });
      auto transport = std::make_unique<CSessionLink>(CMessage::kDirectKind, opener);
      transport->SetIdentity(name, "", address);
      transports.push_back(transport.get());
      return std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport));
    };
    auto hostLink = link("Anna", "");
    ASSERT_EQ(As(Host(), [&] { return hostLink->Host(""); }), 1);
    auto joinLink = link("Bert", "loop-1");
    ASSERT_EQ(As(Joiner(), [&] { return joinLink->Join(""); }), 1);
    ASSERT_TRUE(Eventually([&] { return hostLink->IsConnected() && joinLink->IsConnected(); }));
    for (CSessionLink* transport : transports) ASSERT_TRUE(transport->Session()->JoinTeamGroup("friend"));
    Enter(Host(), std::move(hostLink), "Anna", true, m_hostPath);
    Enter(Joiner(), std::move(joinLink), "Bert", false, m_otherPath);
    ASSERT_TRUE(Eventually([&] {
      std::vector<std::string> a, b;
      return Host().Session()->Session().Players()->ListTeamPlayers(a) && a.size() == 1 &&
             Joiner().Session()->Session().Players()->ListTeamPlayers(b) && b.size() == 1;
    }));
  }
  void TearDown() override {
    SetApp(m_app.get());
    m_app.reset();
    SetApp(m_other.get());
    m_other.reset();
    GameTest::TearDown();
    m_otherDir.reset();
  }

  // A started game with the small scenario (a friendly obstacle as well)
  // in its data folder; the scenario's path.
  std::string StartGame() {
    MakeApp();
    SetApp(m_app.get());
    mapgen::ScenarioOptions options;
    options.friendlyObstacle = true;
    std::string error;
    EXPECT_TRUE(mapgen::WriteSmallScenario(options, &error)) << error;
    EXPECT_TRUE(Start());
    return (m_app->GetFolders().Data() / mapgen::ScenarioFileName(options)).string();
  }

  // The player enters the session and opens the mission both agreed on.
  void Enter(QorApp& app, std::unique_ptr<CMessage> link, const std::string& name, bool hosting,
             const std::string& scenario) {
    As(app, [&] {
      auto game = std::make_unique<GameSession>(app);
      game->Session().AttachLink(std::move(link), 2);
      game->Session().m_screenName = name;
      game->Session().m_server = hosting;
      AppState& state = app.State();
      state.multiplayerSession = true;
      state.sessionServer = hosting;
      state.screenName = name;
      state.sessionPlayerNames = {hosting ? "Bert" : "Anna"};
      app.SetSession(std::move(game));
      app.OpenScenarioFile(scenario);
      app.RunHeldCommands();
    });
  }

  QorApp& Host() { return *m_app; }
  QorApp& Joiner() { return *m_other; }
  CQorView* ViewOf(QorApp& app) { return dynamic_cast<CQorView*>(app.View()->Widget()); }

  // The host's selection: entries of one kind, then the pass item of his
  // first team-mate; false when the item was off.
  bool PassFromHost(std::vector<int> indexes, int kind) {
    return As(Host(), [&] {
      CQorView* view = ViewOf(Host());
      auto selection = std::make_unique<CTaskOrgArray>();
      selection->m_side = 0;
      for (int i : indexes) selection->Add(std::make_unique<CTaskOrg>(i, 0));
      view->m_tool.selection = std::move(selection);
      view->m_tool.unitsSelected = kind == 1;
      view->m_tool.obstaclesSelected = kind == 2;
      view->m_tool.holesSelected = kind == 4;
      CommandTable& commands = Host().MainFrame()->Commands();
      commands.UpdateAll();
      return commands.Run(cmd::kPassUnitsFirst);
    });
  }
  // The team-mate's idle step reads the session until `done`.
  bool JoinerReads(const std::function<bool()>& done) {
    return Eventually([&] {
      As(Joiner(), [&] { Joiner().RunIdleStep(); });
      return done();
    });
  }
  std::string NoticeOf(QorApp& app) {
    CMessageBoxDialog* notice = app.MapNotice();
    return notice ? notice->m_caption + ": " + notice->m_message : "";
  }

  std::shared_ptr<net::LoopbackNetwork> m_network = std::make_shared<net::LoopbackNetwork>();
  std::unique_ptr<QorApp> m_other;
  std::unique_ptr<testing::TempDir> m_otherDir;
  std::string m_hostPath, m_otherPath;
};

TEST_F(PassObjects, UnitsAnObstacleAndAHoleChangeHandsWithTheirNumbering) {
  CQorDoc& anna = Host().Document();
  CQorDoc& bert = Joiner().Document();
  const Sides hostBefore = Look(anna);
  const Sides joinBefore = Look(bert);
  const int n = int(hostBefore.friendly.size());
  ASSERT_GE(n, 4);
  // The joined player's force waits on his neutral side.
  EXPECT_TRUE(joinBefore.friendly.empty());
  ASSERT_EQ(int(joinBefore.neutral.size()), n);
  ASSERT_EQ(hostBefore.ownObstacles.size(), 1u);
  ASSERT_EQ(joinBefore.alliedObstacles.size(), 1u);
  ASSERT_EQ(hostBefore.ownHoles.size(), 2u);
  ASSERT_EQ(joinBefore.alliedHoles.size(), 2u);
  CHierarchyArray* hostTree = anna.GetUnits()->GetHierarchy(0, nullptr);
  int level = 0;
  CHierarchyElement* first = hostTree->FindElementOfUnit(1, 0, 0, &level);
  CHierarchyElement* second = hostTree->FindElementOfUnit(3, 0, 0, &level);
  ASSERT_TRUE(first && second);

  // The Pass Units items name the team-mate; outside the deployment phase
  // or without a selection they are off.
  As(Host(), [&] {
    Host().MainFrame()->Commands().UpdateAll();
    EXPECT_FALSE(Host().MainFrame()->Commands().Action(cmd::kPassUnitsFirst)->isEnabled());
  });
  QStringList items;
  for (QAction* top : Host().MainFrame()->menuBar()->actions()) {
    if (top->text() != "&Multiplayer") continue;
    for (QAction* item : top->menu()->actions())
      if (item->menu())
        for (QAction* pass : item->menu()->actions()) items << pass->text();
  }
  EXPECT_EQ(items, QStringList{"Bert"});

  // Two units of the friendly list: the second is taken from one place
  // lower once the first has gone.
  auto without = [](const std::vector<CUnit*>& all) {
    std::vector<CUnit*> rest;
    for (size_t i = 0; i < all.size(); ++i)
      if (i != 1 && i != 3) rest.push_back(all[i]);
    return rest;
  };
  ASSERT_TRUE(PassFromHost({1, 3}, 1));
  EXPECT_TRUE(Host().Session()->Session().m_unitsPassed);
  Sides host = Look(anna);
  EXPECT_EQ(host.friendly, without(hostBefore.friendly));
  EXPECT_EQ(host.neutral, (std::vector<CUnit*>{hostBefore.friendly[1], hostBefore.friendly[3]}));
  EXPECT_EQ(PlaceOf(anna, 0), "0/0/0");
  EXPECT_EQ(PlaceOf(anna, 1), "0/0/2");
  EXPECT_EQ(PlaceOf(anna, 2), "1/0/0");
  EXPECT_EQ(PlaceOf(anna, 3), "1/0/2");
  EXPECT_EQ(PlaceOf(anna, n - 1), std::to_string(n - 3) + "/0/0");
  EXPECT_EQ(anna.GetUnits()->GetHierarchy(2, nullptr)->FindElementOfUnit(0, 0, 2, &level), first);
  EXPECT_EQ(anna.GetUnits()->GetHierarchy(2, nullptr)->FindElementOfUnit(1, 0, 2, &level), second);
  EXPECT_EQ(hostTree->FindElementOfUnit(n - 2, 0, 0, &level), nullptr) << "the elements followed";
  for (int i = 0; i < n - 2; ++i) EXPECT_NE(hostTree->FindElementOfUnit(i, 0, 0, &level), nullptr) << i;
  EXPECT_EQ(hostBefore.friendly[1]->m_side, 2);
  EXPECT_EQ(host.units, hostBefore.units);
  EXPECT_FALSE(ViewOf(Host())->m_tool.unitsSelected) << "the selection was cleared";

  ASSERT_TRUE(JoinerReads([&] { return Look(bert).friendly.size() == 2; }));
  Sides join = Look(bert);
  EXPECT_EQ(join.friendly, (std::vector<CUnit*>{joinBefore.neutral[1], joinBefore.neutral[3]}));
  EXPECT_EQ(join.neutral, without(joinBefore.neutral));
  EXPECT_EQ(join.friendly[0]->m_name, hostBefore.friendly[1]->m_name);
  EXPECT_EQ(join.friendly[1]->m_side, 0);
  EXPECT_EQ(PlaceOf(bert, 0), "0/0/2");
  EXPECT_EQ(PlaceOf(bert, 1), "0/0/0");
  EXPECT_EQ(PlaceOf(bert, 2), "1/0/2");
  EXPECT_EQ(PlaceOf(bert, 3), "1/0/0");
  EXPECT_EQ(PlaceOf(bert, n - 1), std::to_string(n - 3) + "/0/2");
  CHierarchyArray* joinTree = bert.GetUnits()->GetHierarchy(0, nullptr);
  ASSERT_NE(joinTree, nullptr);
  CHierarchyElement* taken = joinTree->FindElementOfUnit(0, 0, 0, &level);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_name, first->m_name);
  EXPECT_EQ(joinTree->FindElementOfUnit(1, 0, 0, &level)->m_name, second->m_name);
  CHierarchyArray* parkedTree = bert.GetUnits()->GetHierarchy(2, nullptr);
  for (int i = 0; i < n - 2; ++i) EXPECT_NE(parkedTree->FindElementOfUnit(i, 0, 2, &level), nullptr) << i;
  EXPECT_EQ(parkedTree->FindElementOfUnit(n - 2, 0, 2, &level), nullptr);
  EXPECT_EQ(join.units, joinBefore.units);
  EXPECT_EQ(
      NoticeOf(Joiner()),
      "Units Received: You have been passed units by the player, Anna.  They have been added to your main "
      "map and hierarchy tree and are now under your control.");

  // The obstacle.
  ASSERT_TRUE(PassFromHost({0}, 2));
  host = Look(anna);
  EXPECT_TRUE(host.ownObstacles.empty());
  EXPECT_EQ(host.alliedObstacles, hostBefore.ownObstacles);
  EXPECT_EQ(host.obstacles, hostBefore.obstacles);
  ASSERT_TRUE(JoinerReads([&] { return Look(bert).ownObstacles.size() == 1; }));
  join = Look(bert);
  EXPECT_EQ(join.ownObstacles, joinBefore.alliedObstacles);
  EXPECT_TRUE(join.alliedObstacles.empty());
  EXPECT_EQ(join.obstacles, joinBefore.obstacles);
  EXPECT_EQ(
      NoticeOf(Joiner()),
      "Obstacles Received: You have been passed obstacles by the player, Anna.  They have been added to "
      "your main map and are now under your control.");

  // The second dug position.
  ASSERT_TRUE(PassFromHost({1}, 4));
  host = Look(anna);
  EXPECT_EQ(host.ownHoles, std::vector<float>{hostBefore.ownHoles[0]});
  EXPECT_EQ(host.alliedHoles, std::vector<float>{hostBefore.ownHoles[1]});
  ASSERT_TRUE(JoinerReads([&] { return Look(bert).ownHoles.size() == 1; }));
  join = Look(bert);
  EXPECT_EQ(join.ownHoles, std::vector<float>{joinBefore.alliedHoles[1]});
  EXPECT_EQ(join.alliedHoles, std::vector<float>{joinBefore.alliedHoles[0]});
  EXPECT_EQ(join.holes, joinBefore.holes);
  EXPECT_EQ(NoticeOf(Joiner()),
            "Holes Received: You have been passed holes by the player, Anna.  They have been added to your "
            "main map and are now under your control.");

  // Having passed units, the host opens a saved game only while the
  // battle has not begun; his team-mate is not bound by it.
  As(Host(), [&] {
    Host().ShowClockWindow();
    EXPECT_TRUE(Host().CanOpenSavedGame());
    Host().GetScenarioClock().SetElapsed(CTimeSpan(60));
    EXPECT_FALSE(Host().CanOpenSavedGame());
  });
  As(Joiner(), [&] {
    Joiner().ShowClockWindow();
    Joiner().GetScenarioClock().SetElapsed(CTimeSpan(60));
    EXPECT_TRUE(Joiner().CanOpenSavedGame());
  });
}

TEST_F(PassObjects, APassThatCannotGoOutIsRefusedAndKeepsEverything) {
  CQorDoc& anna = Host().Document();
  const Sides before = Look(anna);
  // The archive would not fit one message.
  As(Host(), [&] {
    CSyncPassMessage big(CSyncPassMessage::kUnits);
    big.m_sender = std::string(40000, 'x');
    big.m_objects = {{1, 0, 0}};
    EXPECT_FALSE(big.SendTo(0));
  });
  bool told = false;
  for (const auto& q : Host().Questions()) told = told || q.caption == "Pass Refused";
  EXPECT_TRUE(told);
  // The link is gone: nothing leaves the host.
  Host().Session()->Session().Link()->Disconnect();
  PassFromHost({1, 3}, 1);
  const Sides after = Look(anna);
  EXPECT_EQ(after.friendly, before.friendly);
  EXPECT_TRUE(after.neutral.empty());
}

// Payloads a team-mate could send that change nothing.
std::vector<uint8_t> Archive(const std::function<void(CArchive&)>& write) {
  std::vector<uint8_t> out;
  CArchive ar(&out);
  write(ar);
  ar.Flush();
  return out;
}

TEST_F(PassObjects, ADamagedOrUnentitledPassChangesNothing) {
  CQorDoc& bert = Joiner().Document();
  auto pass = [](int kind, std::vector<SharedId> objects, std::vector<std::string> names = {},
                 std::vector<uint16_t> values = {}) {
    CSyncPassMessage m(kind);
    m.m_sender = "Anna";
    m.m_objects = std::move(objects);
    m.m_names = std::move(names);
    m.m_values = std::move(values);
    return m.Pack();
  };
  const std::vector<uint8_t> good = pass(1, {{1, 0, 0}});
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
  const std::vector<uint8_t> bigCount = Archive([](CArchive& ar) {
    std::string sender = "Anna";
    ar.String(sender);
    ar.WriteCount(5000);  // names, and no bytes for them
  });
  const std::vector<uint8_t> wrongClass = Archive([](CArchive& ar) {
    std::string sender = "Anna";
    ar.String(sender);
    std::vector<std::string> names;
    ar.StringArray(names);
    std::vector<uint16_t> values;
    ar.WordArray(values);
    ObArray<CTaskOrg> others;
    others.Add(std::make_unique<CTaskOrg>(1, 0));
    others.SerializeItems(ar);
  });
  struct Row {
    const char* what;
    int type;
    std::vector<uint8_t> bytes;
  };
  const Row rows[] = {
      {"empty", 11, {}},
      {"short", 11, truncated},
      {"count beyond the bytes", 11, bigCount},
      {"not a carried unit", 11, wrongClass},
      {"a value missing", 11, pass(1, {{1, 0, 0}}, {"A"}, {})},
      {"no map record", 11, pass(1, {{40, 0, 0}})},
      {"index out of range", 11, pass(1, {{-3, 0, 0}, {32767, 0, 0}})},
      {"the opponent's unit", 11, pass(1, {{0, 0, 1}})},
      {"no such obstacle", 21, pass(2, {{9, 0, 0}})},
      {"the opponent's obstacle", 21, pass(2, {{0, 0, 1}})},
      {"no such hole", 22, pass(4, {{7, 0, 0}})},
      {"the opponent's hole", 22, pass(4, {{0, 0, 1}})},
  };
  const Sides before = Look(bert);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(As(Joiner(), [&] {
      return bert.ReceivePassedObjects(row.type, row.bytes.data(), row.bytes.size(), "Anna");
    }));
    const Sides after = Look(bert);
    EXPECT_EQ(after.friendly, before.friendly);
    EXPECT_EQ(after.neutral, before.neutral);
    EXPECT_EQ(after.ownObstacles, before.ownObstacles);
    EXPECT_EQ(after.ownHoles, before.ownHoles);
    EXPECT_EQ(NoticeOf(Joiner()), "");
  }
  // A sound pass from someone who is not on the team is dropped unread.
  As(Joiner(), [&] { ReceivePassedObjects(Joiner(), 11, good.data(), good.size(), 0xBADu); });
  EXPECT_TRUE(Look(bert).friendly.empty());
  // From the team-mate it waits for his states: he passes only what his
  // lists say he commands (they go out before each of his passes).
  EXPECT_FALSE(As(Joiner(), [&] { return bert.ReceivePassedObjects(11, good.data(), good.size(), "Anna"); }));
  As(Host(), [&] { Host().Document().GetUnits()->SendUnitStateListNow(); });
  ASSERT_TRUE(JoinerReads([&] { return bert.GetUnits()->CommanderOf({1, 0, 0}) == "Anna"; }));
  EXPECT_TRUE(As(Joiner(), [&] { return bert.ReceivePassedObjects(11, good.data(), good.size(), "Anna"); }));
  EXPECT_EQ(Look(bert).friendly.size(), 1u);
}

}  // namespace
}  // namespace qor::gametest
