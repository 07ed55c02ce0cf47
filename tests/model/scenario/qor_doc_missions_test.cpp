// The missions through the real document: a generated scenario with units,
// an environment carrying rules and a friendly mission with a battle plan.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_array.h"
#include "model/scenario/event_array.h"
#include "model/scenario/force_symbol_memo.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/scenario_rules.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/display/display_test_util.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/equipment_files.h"
#include "tools/runner/runner.h"

namespace {

using qor::MsgResult;

uint32_t SeedGiving(int value) {
  const uint32_t a = 214013u;
  uint32_t inverse = a;
  for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
  return ((static_cast<uint32_t>(value) << 16) - 2531011u) * inverse;
}

// In the data folder: the small map, a one-vehicle database, unit files
// friends.unt (2 units), e0.unt (1), e1.unt (3), hierarchies f.hra, e.hra,
// n.hra and plan.hra ("Plan force"), an environment with a dismount radius,
// game year and force colour rule, the mission friend.msn ("Ridge": one
// enemy plan e1.unt with plan.hra, a victory event without conditions),
// the bundled page templates and mission.kzn naming all of it.
class MissionScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    std::filesystem::create_directories(base.path() / "Data");
    std::vector<uint8_t> kzn;
    {
      qor::testing::FakeApp writer;
      writer.GetFolders().SetBase(base.path());
      data = writer.GetFolders().Data();
      qor::testing::SmallMapSet map(writer);
      CSoundManager sounds;
      qor::testing::WriteFile(data / "sounds.smg", sounds);
      CPieceArray pieces;
      qor::testing::WriteFile(data / "pieces.pca", pieces);
      qor::testing::WriteWeapons(data / "guns.wep", {10, 20});
      qor::testing::WriteVehicles(data / "tanks.veh", "guns.wep");
      CQorDatabase db;
      db.m_soundListName = "sounds.smg";
      db.m_pieceListName = "pieces.pca";
      db.m_weaponListName = "guns.wep";
      db.m_vehicleListName = "tanks.veh";
      ASSERT_TRUE(db.LoadLists());
      auto units = [&](const char* file, int count) {
        CUnitArray list;
        for (int i = 0; i < count; ++i) {
          auto unit = std::make_unique<CUnit>(&db, 0);
          unit->m_name = std::string(file) + std::to_string(i);
          unit->m_x = 20.0f + 10.0f * i, unit->m_y = 20.0f;
          list.Add(std::move(unit));
        }
        qor::testing::WriteFile(data / file, list);
      };
      units("friends.unt", 2);
      units("e0.unt", 1);
      units("e1.unt", 3);
      for (auto [file, name] : {std::pair{"f.hra", "Friendly force"}, std::pair{"e.hra", "Enemy force"},
                                std::pair{"n.hra", "Neutral force"}, std::pair{"plan.hra", "Plan force"}}) {
        CHierarchyArray h;
        h.m_name = name;
        qor::testing::WriteFile(data / file, h);
      }
      CQorEnvironment env;
      env.m_name = "rules.env";
      auto radius = std::make_unique<CRuleDismountRadius>();
      radius->m_radii[2] = 45.0f;
      env.GetEvents()->Add(std::move(radius));
      auto year = std::make_unique<CRuleGameYear>();
      year->m_year = "9X";
      env.GetEvents()->Add(std::move(year));
      auto colours = std::make_unique<CRuleForceColor>();
      colours->m_color[1] = 8, colours->m_echelon[1] = 1;
      env.GetEvents()->Add(std::move(colours));
      qor::testing::WriteFile(data / "rules.env", env);

      CMission mission;
      mission.m_name = "Ridge";
      mission.m_description = "Take it";
      mission.m_victoryMessage = "Won";
      mission.m_direction = 1600;
      mission.m_unitPlans[0] = {"e1.unt"};
      mission.m_holePlans[0] = {""};
      mission.m_obstaclePlans[0] = {""};
      mission.m_hierarchyPlans[0] = {"plan.hra"};
      qor::testing::WriteBytes(data / "friend.msn", qor::testing::StoreRecord(mission));
      missionBytes = qor::testing::StoreRecord(mission);

      const std::filesystem::path bundled = std::filesystem::path(QOR_SOURCE_DIR) / "data" / "templates";
      for (const char* name : {"results.htm", "counts.htm", "qor_logo.jpg"})
        std::filesystem::copy_file(bundled / name, data / name);

      CArchive ar(&kzn);
      for (int16_t f : {1, 1, 1, 0, 0, 0, 1, 1}) ar.WriteInt16(f);
      CTime t(2011, 4, 3, 12, 0, 0);
      ar.Time(t);
      CQorGameMap gmp;
      ASSERT_EQ(gmp.LoadFile("small.gmp"), 1);
      gmp.Serialize(ar);
      db.Serialize(ar);
      CQorUnits record;
      record.SetFriendlyUnitFile("friends.unt");
      record.SetPlanFiles(1, {"e0.unt"});
      record.SetHierarchyFile(0, "f.hra");
      record.SetHierarchyFile(1, "e.hra");
      record.SetHierarchyFile(2, "n.hra");
      record.Serialize(ar);
      env.Serialize(ar);
      CQorMissions missions;
      missions.m_friendlyFile = "friend.msn";
      missions.Serialize(ar);
      ar.Flush();
    }
    qor::testing::WriteBytes(data / "mission.kzn", kzn);
    app = std::make_unique<qor::HeadlessApp>(base.path());
  }

  CQorDoc& Doc() { return app->Document(); }
  bool Open() { return Doc().OnOpenDocument((data / "mission.kzn").string()); }

  qor::testing::TempDir base;
  std::filesystem::path data;
  std::vector<uint8_t> missionBytes;
  std::unique_ptr<qor::HeadlessApp> app;
};

TEST_F(MissionScenario, OpeningAppliesTheRulesAndCountsTheStartingForces) {
  app->State().personnelDismountRadius = 1.0f;
  ASSERT_TRUE(Open());
  EXPECT_TRUE(app->Questions().empty());
  ASSERT_NE(Doc().GetMissions(), nullptr);
  EXPECT_EQ(Doc().GetMissions()->GetMissionName(), "Ridge");
  EXPECT_EQ(Doc().GetScenarioTitle(), "Ridge");  // the mission's name before the order's
  EXPECT_DOUBLE_EQ(app->GetMissionHeading(0), 1600 * 0.0009817478);
  EXPECT_EQ(app->State().personnelDismountRadius, 30.0f);
  EXPECT_EQ(app->State().mountRadius, 45.0f);
  EXPECT_EQ(app->State().gameYear, "9X");
  // The application's force colours come from the scenario's rule.
  EXPECT_EQ(app->GetForceSymbolName(1, 2), "Purple Company");
  EXPECT_EQ(app->GetForceSymbolName(0, 2), "");
  EXPECT_EQ(app->GetForceEchelonSetting(1), 1);
  EXPECT_EQ(app->GetForceColorCode(1), 8);
  int entry[2] = {0, 0};
  EXPECT_TRUE(app->GetForceColorEntry(1, entry));
  EXPECT_EQ(entry[1], 1);
  uint32_t rgb = 0;
  EXPECT_EQ(Doc().GetForceColorRGB(1, &rgb), 1);
  EXPECT_EQ(rgb, 0x00C480C4u);
  // Starting forces: the friendly two, and the enemy's one or three as
  // the plan fell.
  EXPECT_EQ(Doc().m_ownStart[0], 2);
  const int enemy = Doc().GetUnits()->GetUnit(0, 0, 1) && Doc().GetUnits()->GetPlanCount(1) == 1
                        ? Doc().GetUnits()->GetPlan(1, 0)->GetSize()
                        : -1;
  EXPECT_EQ(Doc().m_opponentStart[0], enemy);
  EXPECT_EQ(Doc().m_ownTypes, std::vector<int>{2});
}

// Laying out the units' labels holds the force symbol names for its length:
// the names answered then are those the rules give, and none is held after.
TEST_F(MissionScenario, ForceSymbolNamesHeldForALayoutAreTheRulesOwn) {
  ASSERT_TRUE(Open());
  std::vector<std::string> plain;
  for (int side : {0, 1, 2}) {
    for (int kind : {1, 2, 3}) plain.push_back(app->GetForceSymbolName(side, kind));
  }
  EXPECT_EQ(qor::ScopedForceSymbolMemo::Held(), nullptr);
  {
    const qor::ScopedForceSymbolMemo memo;
    ASSERT_NE(qor::ScopedForceSymbolMemo::Held(), nullptr);
    for (int round = 0; round < 2; ++round) {
      size_t i = 0;
      for (int side : {0, 1, 2}) {
        for (int kind : {1, 2, 3}) EXPECT_EQ(app->GetForceSymbolName(side, kind), plain[i++]) << side << kind;
      }
    }
    EXPECT_EQ(qor::ScopedForceSymbolMemo::Held()->size(), plain.size());
    {
      // One nested holds its own, and gives the outer one back.
      const qor::ScopedForceSymbolMemo inner;
      EXPECT_TRUE(qor::ScopedForceSymbolMemo::Held()->empty());
    }
    EXPECT_EQ(qor::ScopedForceSymbolMemo::Held()->size(), plain.size());
  }
  EXPECT_EQ(qor::ScopedForceSymbolMemo::Held(), nullptr);
  EXPECT_EQ(app->GetForceSymbolName(1, 2), "Purple Company");
  // The layout itself runs under one, and leaves none behind.
  Doc().UpdateUnitLabels(true);
  Doc().UpdateUnitLabels(false);
  EXPECT_EQ(qor::ScopedForceSymbolMemo::Held(), nullptr);
}

TEST_F(MissionScenario, BattlePlanReplacesTheSidesFilesOrNoneIsChosen) {
  ASSERT_TRUE(Open());
  CQorUnits* units = Doc().GetUnits();
  // No plan: the side keeps what it has.
  units->LoadOnlyPlan(1, "e0.unt");
  app->GetRandom().Seed(SeedGiving(16383));
  Doc().PickBattlePlan(1);
  EXPECT_EQ(units->GetPlan(1, 0)->GetSize(), 1);
  EXPECT_EQ(Doc().m_planUnitFile[0], "");
  // Plan 0: its unit file and hierarchy replace the side's.
  app->GetRandom().Seed(SeedGiving(16384));
  Doc().PickBattlePlan(1);
  ASSERT_EQ(units->GetPlanCount(1), 1);
  EXPECT_EQ(units->GetPlan(1, 0)->GetSize(), 3);
  EXPECT_EQ(Doc().m_planUnitFile[0], "e1.unt");
  EXPECT_EQ(units->GetHierarchy(1)->m_name, "Plan force");
  Doc().ComputeStartingForces(0);
  EXPECT_EQ(Doc().m_opponentStart[0], 3);
  EXPECT_EQ(Doc().m_opponentTypes, std::vector<int>{3});

  // A hierarchy file that does not load keeps the side's hierarchy.
  Doc().GetMissions()->GetMission(0)->m_hierarchyPlans[0] = {"missing.hra"};
  units->SetHierarchy(1, std::make_unique<CHierarchyArray>());
  units->GetHierarchy(1)->m_name = "Kept";
  app->GetRandom().Seed(SeedGiving(32767));
  Doc().PickBattlePlan(1);
  EXPECT_EQ(units->GetHierarchy(1)->m_name, "Kept");

  // None is chosen in a multiplayer game.
  units->LoadOnlyPlan(1, "e0.unt");
  app->State().multiplayerSession = true;
  app->GetRandom().Seed(SeedGiving(32767));
  Doc().PickBattlePlan(1);
  EXPECT_EQ(units->GetPlan(1, 0)->GetSize(), 1);
  app->State().multiplayerSession = false;
}

TEST_F(MissionScenario, EndOfMissionAndTheResultsPage) {
  ASSERT_TRUE(Open());
  int won = -1;
  ASSERT_TRUE(Doc().CheckMissionEnd(&won, CTimeSpan(0)));
  EXPECT_EQ(won, 1);
  // Deployment: no page.
  EXPECT_FALSE(Doc().ShowMissionResults(CTimeSpan(0), true));
  app->GetScenarioClock().SetElapsed(CTimeSpan(90));
  // Quitting early asks; No shows nothing.
  app->SetReply("Question", MsgResult::No);
  EXPECT_FALSE(Doc().ShowMissionResults(CTimeSpan(90), false));
  ASSERT_EQ(app->Questions().size(), 1u);
  EXPECT_EQ(app->Questions()[0].text, "This mission is not complete\nDo you want to view the results?");
  EXPECT_TRUE(app->ResultsPagesShown().empty());
  app->SetReply("Question", MsgResult::Yes);
  EXPECT_TRUE(Doc().ShowMissionResults(CTimeSpan(90), false));
  ASSERT_EQ(app->ResultsPagesShown().size(), 1u);
  const std::string& page = app->ResultsPagesShown()[0];
  EXPECT_NE(page.find("MISSION COMPLETE"), std::string::npos);
  EXPECT_NE(page.find(">Ridge<"), std::string::npos);
  EXPECT_NE(page.find("Won"), std::string::npos);
  EXPECT_NE(page.find("../Data/qor_logo.jpg"), std::string::npos);
  EXPECT_NE(page.find(">T-80<"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(base.path() / "Savegame" / "results.htm"));
}

TEST_F(MissionScenario, SummaryOfAScenarioFileWithoutOpeningIt) {
  std::string name, description;
  ASSERT_TRUE(ReadScenarioMissionInfo("MISSION.kzn", &name, &description));
  EXPECT_EQ(name, "Ridge");
  EXPECT_EQ(description, "Take it");
  EXPECT_EQ(app->GetScenarioMissionName("mission.kzn"), "Ridge");
  EXPECT_EQ(app->GetScenarioMissionName("none.kzn"), "none.kzn");
  EXPECT_EQ(Doc().GetMissions(), nullptr);  // the document stays as it was
  EXPECT_EQ(app->State().missionDirection[0], 0);

  // A damaged mission file: no summary and nothing asked.
  auto cut = missionBytes;
  cut.resize(cut.size() / 2);
  qor::testing::WriteBytes(data / "friend.msn", cut);
  EXPECT_FALSE(ReadScenarioMissionInfo("mission.kzn", &name, &description));
  EXPECT_EQ(app->GetScenarioMissionName("mission.kzn"), "mission.kzn");
  EXPECT_TRUE(app->Questions().empty());
  EXPECT_TRUE(app->FileDialogsAsked().empty());
  // Opening the scenario reports it and fails.
  EXPECT_FALSE(Open());
  ASSERT_EQ(app->Questions().size(), 1u);
  EXPECT_EQ(app->Questions()[0].caption, "Error!");
}

}  // namespace

namespace {

// The headless runner's end-of-mission step: the mission is won at the
// first test; No ends the run with the results page, Yes plays on.
TEST_F(MissionScenario, RunnerEndsTheRunWhenTheMissionIsDecided) {
  qor::runner::Options options;
  options.minutes = 1;
  const qor::runner::Result ended = qor::runner::Run(*app, (data / "mission.kzn").string(), options);
  ASSERT_TRUE(ended.opened);
  EXPECT_TRUE(ended.missionOver);
  EXPECT_EQ(ended.won, 1);
  EXPECT_EQ(ended.passes, 1);
  ASSERT_EQ(app->Questions().size(), 1u);
  EXPECT_EQ(app->Questions()[0].caption, "Attention");
  EXPECT_EQ(
      app->Questions()[0].text,
      "The mission is over.\r\nAll mission objectives successfully completed.\r\nDo you wish to continue?");
  EXPECT_FALSE(app->IsClockRunning());
  ASSERT_EQ(app->ResultsPagesShown().size(), 1u);
  EXPECT_NE(app->ResultsPagesShown()[0].find("MISSION COMPLETE"), std::string::npos);

  app->SetReply("Attention", MsgResult::Yes);
  const qor::runner::Result goesOn = qor::runner::Run(*app, (data / "mission.kzn").string(), options);
  EXPECT_FALSE(goesOn.missionOver);
  EXPECT_GT(goesOn.passes, 1);
  EXPECT_EQ(app->Questions().size(), 2u);  // suspended for the rest of the minute
}

}  // namespace

namespace {

// A game saved during deployment is set up again on loading: the computer
// side's battle plan is drawn anew from the generator. One saved in play
// keeps the plan it was saved with. Either way the database's index page is
// written again for the loaded game.
TEST_F(MissionScenario, LoadingRedrawsTheBattlePlanOnlyForAGameSavedDuringDeployment) {
  const std::filesystem::path bundled = std::filesystem::path(QOR_SOURCE_DIR) / "data" / "templates";
  std::filesystem::copy_file(bundled / "index.htm", data / "index.htm");
  const auto index = base.path() / "Savegame" / "index.htm";
  struct Case {
    const char* what;
    int savedAt;     // elapsed game seconds at the save
    int enemyUnits;  // units of the enemy's plan after the load
    const char* planFile;
    const char* hierarchy;  // the enemy's hierarchy after the load
  };
  const Case cases[] = {
      {"saved during deployment", 0, 3, "e1.unt", "Plan force"},
      {"saved in play", 300, 1, "", "Enemy force"},
  };
  for (const Case& c : cases) {
    {
      qor::HeadlessApp saver(base.path());
      ASSERT_TRUE(saver.Document().OnOpenDocument((data / "mission.kzn").string())) << c.what;
      // Whatever the open drew, the enemy plays e0.unt under its own
      // hierarchy: the generator's next value falls on "no plan".
      CQorUnits* units = saver.Document().GetUnits();
      units->LoadOnlyPlan(1, "e0.unt");
      auto own = std::make_unique<CHierarchyArray>();
      own->m_name = "Enemy force";
      units->SetHierarchy(1, std::move(own));
      saver.GetRandom().Seed(SeedGiving(16383));
      saver.Document().ComputeStartingForces(0);
      ASSERT_EQ(units->GetPlan(1, 0)->GetSize(), 1) << c.what;
      ASSERT_EQ(saver.Document().m_opponentStart[0], 1) << c.what;
      ASSERT_EQ(saver.Document().m_planUnitFile[0], "") << c.what;
      saver.GetScenarioClock().SetElapsed(CTimeSpan(c.savedAt));
      ASSERT_TRUE(saver.Document().OnSaveDocument("plan.asg")) << c.what;
    }
    std::filesystem::remove(index);
    qor::HeadlessApp loader(base.path());
    // The next value falls on the mission's first plan.
    loader.GetRandom().Seed(SeedGiving(16384));
    CQorDoc& doc = loader.Document();
    ASSERT_TRUE(LoadSavedGame(doc, "plan.asg")) << c.what;
    CQorUnits* units = doc.GetUnits();
    ASSERT_NE(units, nullptr) << c.what;
    ASSERT_EQ(units->GetPlanCount(1), 1) << c.what;
    EXPECT_EQ(units->GetPlan(1, 0)->GetSize(), c.enemyUnits) << c.what;
    EXPECT_EQ(doc.m_planUnitFile[0], c.planFile) << c.what;
    ASSERT_NE(units->GetHierarchy(1), nullptr) << c.what;
    EXPECT_EQ(units->GetHierarchy(1)->m_name, c.hierarchy) << c.what;
    EXPECT_EQ(doc.m_opponentStart[0], c.enemyUnits) << c.what;
    EXPECT_FALSE(doc.IsModified()) << c.what;
    EXPECT_EQ(doc.m_setUp, 1) << c.what;
    ASSERT_NE(doc.GetDatabase(), nullptr);
    EXPECT_TRUE(doc.GetDatabase()->IsIndexPageWritten()) << c.what;
    EXPECT_TRUE(std::filesystem::exists(index)) << c.what;
  }
}

}  // namespace
