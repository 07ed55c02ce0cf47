// The obstacles component: look-ups, route tests, placements, the saved-game
// part and its multiplayer arrangement and passes.
#include "model/scenario/qor_obstacles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/mover_class.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/sync_messages.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace {

using qor::testing::FakeApp;

// An obstacle 40 long east-west and 10 wide around (x, y).
std::unique_ptr<CObstacle> Friendly(float x, float y, int type = CObstacle::kMineField) {
  return std::make_unique<CObstacle>(x, y, 1600, 10, 40, 50, type, CTimeSpan(), nullptr);
}
std::unique_ptr<CObstacle> Enemy(float x, float y, int type = CObstacle::kMineField) {
  return std::make_unique<CEnemyObstacle>(x, y, 1600, 10, 40, 50, type, CTimeSpan(), nullptr, nullptr);
}

std::vector<uint8_t> SavedPart(CQorObstacles& obstacles) {
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes);
  obstacles.SerializeObstacleArrays(ar);
  ar.Flush();
  return bytes;
}

class Obstacles : public ::testing::Test {
 protected:
  FakeApp app;
  CQorObstacles obstacles;
};

TEST_F(Obstacles, TheEnemyObstacleWinsAtAPointAndOnlyOwnObstaclesHaveATip) {
  obstacles.CreateSideArray(0)->Add(Friendly(100, 50, CObstacle::kWire));
  obstacles.CreateSideArray(1)->Add(Enemy(100, 50));
  obstacles.CreateSideArray(2)->Add(Enemy(300, 50));
  obstacles.GetSideArray(0)->Add(Friendly(500, 50, CObstacle::kWire));
  obstacles.GetSideArray(0)->GetAt(1)->GetBreaches()->Add(
      std::make_unique<CBreach>(500.0f, 40.0f, 500.0f, 60.0f, 4.0f, 0.0f, 0));
  obstacles.GetSideArray(0)->Add(std::make_unique<CChem>(700.0f, 50.0f, 20, 100, CTimeSpan(600)));

  int side = -1;
  EXPECT_EQ(obstacles.FindObstacleAt(100, 50, &side, nullptr, 0), 0);
  EXPECT_EQ(side, 1);
  side = 0;
  EXPECT_EQ(obstacles.FindObstacleAt(100, 50, &side, nullptr, 0), 0);
  EXPECT_EQ(side, 0);
  side = 2;
  EXPECT_EQ(obstacles.FindObstacleAt(100, 50, &side, nullptr, 0), -99);
  side = -1;
  EXPECT_EQ(obstacles.FindObstacleAt(700, 50, &side, nullptr, 0), -99);  // chemical areas are not obstacles
  EXPECT_EQ(obstacles.FindChemAreaAt(705, 50, &side, nullptr), 2);
  EXPECT_EQ(side, 0);
  EXPECT_EQ(obstacles.GetObstacle(2, 0), nullptr);
  EXPECT_NE(obstacles.GetChemArea(2, 0), nullptr);
  EXPECT_EQ(obstacles.GetChemArea(0, 0), nullptr);
  for (int bad : {-1, 3}) {
    EXPECT_EQ(obstacles.GetObstacle(0, bad), nullptr);
    EXPECT_EQ(obstacles.GetObstacle(bad, 0), nullptr);
  }

  EXPECT_EQ(obstacles.GetObstacleTipText(100, 50, nullptr), "");  // the enemy mine field on top
  EXPECT_EQ(obstacles.GetObstacleTipText(300, 50, nullptr), "");
  EXPECT_EQ(obstacles.GetObstacleTipText(510, 50, nullptr), "Wire");
  EXPECT_EQ(obstacles.GetObstacleTipText(500, 50, nullptr), "Wire Breach Lane");
  EXPECT_EQ(obstacles.GetObstacleTipText(700, 50, nullptr), "");
  EXPECT_EQ(obstacles.GetObstacleTipText(900, 50, nullptr), "");
}

TEST_F(Obstacles, RouteTestsCountOtherSidesObstaclesOnlyWhereKnown) {
  // Enemy kinds in every slot, none met yet: each blocks only a mover that
  // counts it as its own.
  for (int side : {0, 1, 2}) obstacles.CreateSideArray(side)->Add(Enemy(100.0f + 200.0f * float(side), 50));
  struct Case {
    int moverSide;
    bool blocks[3];  // at the obstacle of side 0, 1, 2
  };
  const Case cases[] = {
      {0, {true, false, false}},
      {1, {false, true, false}},
      {2, {false, false, true}},
      {-1, {true, true, true}},
  };
  for (const Case& c : cases) {
    for (int side : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "mover " << c.moverSide << ", obstacle of side " << side);
      CObstacle* found = nullptr;
      const float x = 100.0f + 200.0f * float(side);
      EXPECT_EQ(obstacles.TestRoute(x, 50, nullptr, qor::kMoverVehicle, &found, c.moverSide, 0),
                c.blocks[side] ? 1 : 0);
      EXPECT_EQ(found, c.blocks[side] ? obstacles.GetObstacle(0, side) : nullptr);
    }
  }
  // Excluded types and aircraft pass.
  CObstacle* found = nullptr;
  EXPECT_EQ(obstacles.TestRoute(100, 50, nullptr, qor::kMoverVehicle, &found, 0, CObstacle::kMineField), 0);
  EXPECT_EQ(obstacles.TestRoute(100, 50, nullptr, qor::kMoverRotaryWing, &found, 0, 0), 0);
  // A side whose flag is clear is not asked.
  obstacles.DropSide(0);
  EXPECT_EQ(obstacles.TestRoute(100, 50, nullptr, qor::kMoverVehicle, &found, 0, 0), 0);
}

TEST_F(Obstacles, MinesGoOntoAnObstacleAtThePointOrIntoANewMineField) {
  obstacles.CreateSideArray(1)->Add(Enemy(100, 50, CObstacle::kWire));
  int index = 7;
  int side = 7;
  EXPECT_EQ(obstacles.PlaceObstacleAt(20, 60, 30, 0, 0, 105, 50, 800, 0, nullptr, &index, &side), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(side, 1);
  const CObstacle* wire = obstacles.GetObstacle(0, 1);
  EXPECT_EQ(wire->m_type, CObstacle::kMineField);
  EXPECT_EQ(wire->m_density, 80);
  EXPECT_FALSE(obstacles.IsPresent(0));

  // Open ground: a new mine field in the side's array, made when missing,
  // of the enemy kind for sides 1 and 2.
  for (int s : {2, 0}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(obstacles.PlaceObstacleAt(20, 60, 30, 0, 0, 400.0f + 100.0f * float(s), 50, 800, s, nullptr,
                                        &index, &side),
              0);
    EXPECT_EQ(index, -99);
    EXPECT_EQ(side, -99);
    ASSERT_TRUE(obstacles.IsPresent(s));
    ASSERT_EQ(obstacles.GetSideArray(s)->GetSize(), 1);
    const CObstacle* laid = obstacles.GetObstacle(0, s);
    EXPECT_EQ(laid->IsEnemy(), s != 0);
    EXPECT_EQ(laid->m_type, CObstacle::kMineField);
    EXPECT_EQ(laid->m_attitude, 800);
    EXPECT_EQ(laid->m_width, 20);
    EXPECT_EQ(laid->m_length, 60);
    EXPECT_EQ(laid->m_density, 30);
  }

  // Chemical areas: an active one at the point grows; elsewhere a new one.
  obstacles.PlaceChemAreaAt(50, 200, 600, 800, 50, 1, nullptr);
  ASSERT_EQ(obstacles.GetSideArray(1)->GetSize(), 2);
  const CChem* chem = obstacles.GetChemArea(1, 1);
  ASSERT_NE(chem, nullptr);
  EXPECT_EQ(chem->GetRuntimeClass(), &CEnemyChem::kClass);
  obstacles.PlaceChemAreaAt(50, 300, 600, 820, 50, 0, nullptr);
  EXPECT_EQ(chem->m_density, 500);
  EXPECT_EQ(obstacles.GetSideArray(0)->GetSize(), 1);
}

TEST_F(Obstacles, EditsGoThroughTheDialogAndSelectionsHoldOwnObstacles) {
  obstacles.CreateSideArray(0)->Add(Friendly(100, 50));
  obstacles.GetSideArray(0)->Add(std::make_unique<CChem>(120.0f, 50.0f, 20, 100, CTimeSpan(600)));
  obstacles.GetSideArray(0)->Add(Friendly(300, 50));
  obstacles.CreateSideArray(1)->Add(Enemy(110, 60));

  app.AnswerPropertyDialogs({std::map<std::string, std::string>{{"Attitude", "800"}}, std::nullopt});
  EXPECT_EQ(obstacles.EditObstacle(0, 0, nullptr), 1);
  EXPECT_EQ(obstacles.GetObstacle(0, 0)->m_attitude, 800);
  EXPECT_EQ(obstacles.EditObstacle(0, 0, nullptr), 0);
  EXPECT_EQ(obstacles.EditObstacle(1, 0, nullptr), 0);  // a chemical area: no dialog
  EXPECT_EQ(app.propertyDialogs.size(), 2u);

  auto selection = obstacles.SelectObstaclesInRect(0, 0, 200, 100);
  ASSERT_EQ(selection->GetSize(), 1);  // not the chemical area, not the enemy's
  EXPECT_EQ(selection->m_side, 0);
  EXPECT_EQ(selection->GetAt(0)->m_unitIndex, 0);
  EXPECT_EQ(obstacles.MoveSelection(selection.get(), 0, 0, 10, 5, nullptr), 1);
  EXPECT_EQ(obstacles.GetObstacle(0, 0)->m_x, 110.0f);
  EXPECT_EQ(obstacles.MoveObstacle(2, 0, 320, 40, nullptr), 1);
  EXPECT_EQ(obstacles.GetObstacle(2, 0)->m_x, 320.0f);
  EXPECT_EQ(obstacles.MoveObstacle(1, 0, 320, 40, nullptr), 0);
  selection->m_side = 2;
  EXPECT_EQ(obstacles.MoveSelection(selection.get(), 0, 0, 10, 5, nullptr), 0);
  CQorObstacles none;
  EXPECT_EQ(none.SelectObstaclesInRect(0, 0, 200, 100)->GetSize(), 0);

  // Removal in a session closes the numbering's gap.
  app.State().multiplayerSession = true;
  obstacles.RebuildGlobalMap();
  std::unique_ptr<CObstacle> kept;
  EXPECT_EQ(obstacles.RemoveObstacle(1, 0, &kept), 0);  // the chemical area stays
  EXPECT_EQ(obstacles.RemoveObstacle(0, 0, &kept), 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->m_x, 110.0f);
  EXPECT_EQ(obstacles.GetSideArray(0)->GetSize(), 2);
  EXPECT_EQ(obstacles.GetGlobalMap()->FindByLocal(2, 0, 0)->m_globalIndex, 1);
  EXPECT_EQ(obstacles.GetGlobalMap()->FindByLocal(0, 0, 1)->m_globalIndex, 0);
}

TEST(ObstacleCrossings, AnotherSidesObstacleIsPassedOnlyWhereItIsKnown) {
  FakeApp app;
  app.UseTempBase();
  qor::testing::FlatMap flat(app);
  ASSERT_TRUE(flat.loaded);
  // A wire 40 long north to south at (60, 20), in the way of a unit at
  // (30, 20) heading east; the way round its north end starts at (45, 42.5).
  auto wire = [](bool enemy) {
    auto o = enemy ? Enemy(60, 20, CObstacle::kWire) : Friendly(60, 20, CObstacle::kWire);
    o->m_attitude = 0;
    return o;
  };
  CQorObstacles obstacles;
  obstacles.CreateSideArray(1)->Add(wire(true));
  const float east = 1.5707964f;
  float ex = 0.0f;
  float ey = 0.0f;
  CAITerrainRoute* route = nullptr;
  auto find = [&](int moverSide, const CObstacle* given) {
    const int found = obstacles.FindRouteObstruction(30, 20, east, qor::kMoverVehicle, moverSide, &flat.map,
                                                     given, &ex, &ey, &route);
    std::unique_ptr<CAITerrainRoute> owned(route);
    return found;
  };
  // Side 0 has not met the enemy's wire: it knows no way round it.
  EXPECT_EQ(find(0, nullptr), 0);
  EXPECT_EQ(ex, -99.0f);
  EXPECT_EQ(ey, -99.0f);
  EXPECT_EQ(route, nullptr);
  // The enemy's own units do; a given obstacle with no way past is passed over.
  auto broken = Friendly(60, 20);
  broken->m_width = -1;
  EXPECT_EQ(find(1, broken.get()), 1);
  EXPECT_FLOAT_EQ(ex, 45.0f);
  EXPECT_FLOAT_EQ(ey, 42.5f);
  EXPECT_NE(route, nullptr);
  // With a wire of its own there, side 0 goes on from the enemy's array to
  // its own.
  obstacles.CreateSideArray(0)->Add(wire(false));
  EXPECT_EQ(find(0, nullptr), 1);
  EXPECT_FLOAT_EQ(ex, 45.0f);
  // The interface's crossing search is this one.
  CAITerrainRoute* made = nullptr;
  EXPECT_EQ(obstacles.FindCrossing(30, 20, east, qor::kMoverVehicle, 0, &flat.map, nullptr, &ex, &ey, &made),
            1);
  delete made;
}

TEST_F(Obstacles, TheSavedGamePartRoundTripsByteForByte) {
  obstacles.m_ownFileName = "Scen.obs";
  *obstacles.SideFileName(0) = "f.fob";
  obstacles.CreateSideArray(0)->Add(Friendly(100, 50));
  obstacles.GetSideArray(0)->Add(std::make_unique<CChem>(700.0f, 50.0f, 20, 100, CTimeSpan(600)));
  obstacles.CreateSideArray(2)->Add(Enemy(300, 50, CObstacle::kTankDitch));
  *obstacles.SideFileName(1) = "e.eob";  // named, not loaded
  const std::vector<uint8_t> bytes = SavedPart(obstacles);

  // The names (neutral, enemy, friendly after the own), then flags 1, 0, 1.
  std::vector<uint8_t> head;
  for (const char* s : {"Scen.obs", "", "e.eob", ""}) qor::testing::PutStr(head, s);
  head.insert(head.end(), {1, 0, 0, 0, 1, 0});
  ASSERT_GT(bytes.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.size())), head);

  CQorObstacles back;
  {
    CArchive ar(bytes.data(), bytes.size());
    back.SerializeObstacleArrays(ar);
  }
  EXPECT_TRUE(back.IsPresent(0));
  EXPECT_FALSE(back.IsPresent(1));
  ASSERT_TRUE(back.IsPresent(2));
  EXPECT_EQ(back.GetObstacle(0, 2)->GetRuntimeClass(), &CEnemyObstacle::kClass);
  EXPECT_EQ(SavedPart(back), bytes);

  // A cut part leaves the component as it was.
  for (size_t n = 0; n < bytes.size(); n += 7) {
    CQorObstacles cut;
    cut.CreateSideArray(1);
    CArchive ar(bytes.data(), n);
    EXPECT_THROW(cut.SerializeObstacleArrays(ar), qor::ArchiveError) << n;
    EXPECT_TRUE(cut.IsPresent(1)) << n;
    EXPECT_FALSE(cut.IsPresent(0)) << n;
  }
}

// --- multiplayer -------------------------------------------------------------

// The scenario of a two-player session: friendly obstacles F0, F1 (x 100,
// 200), enemy E0 (x 300), neutral N0 (x 400) and a neutral chemical area.
class SessionObstacles : public Obstacles {
 protected:
  SessionObstacles() {
    app.State().multiplayerSession = true;
    app.State().sessionServer = true;
    app.State().screenName = "Ann";
    app.State().sessionPlayerNames = {"Ann", "Bob"};
    obstacles.CreateSideArray(0)->Add(Friendly(100, 50));
    obstacles.GetSideArray(0)->Add(Friendly(200, 50, CObstacle::kWire));
    obstacles.CreateSideArray(1)->Add(Enemy(300, 50, CObstacle::kTankDitch));
    obstacles.CreateSideArray(2)->Add(Enemy(400, 50));
    obstacles.GetSideArray(2)->Add(
        std::make_unique<CEnemyChem>(500.0f, 50.0f, 20, 100, CTimeSpan(600), nullptr));
  }
  // Where the obstacle of that scenario numbering sits now.
  std::string PlaceOf(int index, int owner) {
    const CGlobalIndex* id = obstacles.GetGlobalMap()->FindByLocal(index, 0, owner);
    if (!id) return "none";
    return std::to_string(id->m_globalIndex) + "/" + std::to_string(id->m_globalOwner);
  }
  CQorGameMap map;
};

TEST_F(SessionObstacles, TheHostKeepsHisSidesAndTakesTheNeutralObstacles) {
  obstacles.PrepareForSession(&map);
  ASSERT_EQ(obstacles.GetSideArray(0)->GetSize(), 3);
  EXPECT_EQ(obstacles.GetObstacle(2, 0)->m_x, 400.0f);
  EXPECT_EQ(obstacles.GetObstacle(2, 0)->IsEnemy(), 0);
  EXPECT_FALSE(obstacles.IsPresent(2));
  EXPECT_EQ(PlaceOf(1, 0), "1/0");
  EXPECT_EQ(PlaceOf(0, 1), "0/1");
  EXPECT_EQ(PlaceOf(0, 2), "2/0");
  EXPECT_EQ(PlaceOf(1, 2), "-99/-99");  // the chemical area is gone; its entry places it nowhere
}

TEST_F(SessionObstacles, AnEnemyPlayerCommandsTheScenariosEnemyObstacles) {
  app.State().playerCommandsEnemy = true;
  obstacles.PrepareForSession(&map);
  ASSERT_TRUE(obstacles.IsPresent(0) && obstacles.IsPresent(1));
  EXPECT_FALSE(obstacles.IsPresent(2));
  const CObstacleArray* own = obstacles.GetSideArray(0);
  ASSERT_EQ(own->GetSize(), 2);
  EXPECT_EQ(own->GetAt(0)->GetRuntimeClass(), &CObstacle::kClass);
  EXPECT_EQ(own->GetAt(0)->m_type, CObstacle::kTankDitch);
  EXPECT_EQ(own->GetAt(1)->m_x, 400.0f);  // the neutral mine field joined his side
  const CObstacleArray* other = obstacles.GetSideArray(1);
  ASSERT_EQ(other->GetSize(), 2);
  for (const auto& o : *other) EXPECT_EQ(o->GetRuntimeClass(), &CEnemyObstacle::kClass);
  EXPECT_EQ(other->GetAt(1)->m_type, CObstacle::kWire);
  EXPECT_EQ(PlaceOf(0, 1), "0/0");
  EXPECT_EQ(PlaceOf(1, 0), "1/1");
  EXPECT_EQ(PlaceOf(0, 2), "1/0");
  // Side 0 is his own everywhere: the list he sends names the scenario's
  // enemy obstacle by its scenario numbering.
  obstacles.SendObstacleList();
  ASSERT_EQ(app.syncSent.size(), 1u);
  CSyncObstacleListMessage sent;
  ASSERT_TRUE(sent.Unpack(app.syncSent[0].second.data(), app.syncSent[0].second.size()));
  ASSERT_EQ(sent.m_entries.size(), 2u);
  EXPECT_EQ(sent.m_entries[0].index, 0);
  EXPECT_EQ(sent.m_entries[0].owner, 1);
  EXPECT_EQ(sent.m_entries[1].index, 0);
  EXPECT_EQ(sent.m_entries[1].owner, 2);
}

TEST_F(SessionObstacles, APlayerWhoJoinedStartsWithoutOwnObstacles) {
  app.State().sessionServer = false;
  obstacles.PrepareForSession(&map);
  EXPECT_TRUE(obstacles.IsPresent(0));
  EXPECT_EQ(obstacles.GetSideArray(0)->GetSize(), 0);
  ASSERT_TRUE(obstacles.IsPresent(2));
  ASSERT_EQ(obstacles.GetSideArray(2)->GetSize(), 3);
  for (const auto& o : *obstacles.GetSideArray(2)) EXPECT_EQ(o->IsEnemy(), 1);
  EXPECT_EQ(PlaceOf(0, 0), "0/2");
  EXPECT_EQ(PlaceOf(0, 2), "2/2");
  EXPECT_EQ(PlaceOf(0, 1), "0/1");
}

TEST_F(SessionObstacles, ReceivedObstaclesOfOneOwnerLeaveTheirArrayInTurn) {
  // Seven allied obstacles at x 0, 10, .. 60 in side 2.
  CObstacleArray* allied = obstacles.GetSideArray(2);
  allied->RemoveAll();
  for (int i = 0; i < 7; ++i) allied->Add(Enemy(float(10 * i), 50));
  obstacles.RebuildGlobalMap();
  std::vector<qor::SharedId> entries = {{2, 0, 2}, {5, 0, 2}, {3, 0, 2}, {9, 0, 2}};
  obstacles.ReceiveObstacles("Bob", entries, false, &map);

  ASSERT_EQ(app.notices.size(), 1u);
  EXPECT_EQ(app.notices[0].title, "Obstacles Received");
  EXPECT_EQ(
      app.notices[0].body,
      "You have been passed obstacles by the player, Bob.  They have been added to your main map and are "
      "now under your control.");
  EXPECT_EQ(app.notices[0].x, -99.0f);
  // The originals went from positions 2, then 4, then 2 of the shrinking
  // array; the unknown entry was dropped.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].index, 2);
  EXPECT_EQ(entries[1].index, 4);
  EXPECT_EQ(entries[2].index, 2);
  std::vector<float> left;
  for (const auto& o : *allied) left.push_back(o->m_x);
  EXPECT_EQ(left, (std::vector<float>{0, 10, 40, 60}));
  const CObstacleArray* own = obstacles.GetSideArray(0);
  ASSERT_EQ(own->GetSize(), 5);
  EXPECT_EQ(own->GetAt(2)->m_x, 20.0f);
  EXPECT_EQ(own->GetAt(3)->m_x, 50.0f);
  EXPECT_EQ(own->GetAt(4)->m_x, 30.0f);
  EXPECT_EQ(own->GetAt(4)->IsEnemy(), 0);
  // The numbering follows: passed ones in side 0, the rest closed up.
  EXPECT_EQ(PlaceOf(3, 2), "4/0");
  EXPECT_EQ(PlaceOf(4, 2), "2/2");
  EXPECT_EQ(PlaceOf(6, 2), "3/2");
}

TEST_F(SessionObstacles, PassingTwoObstaclesMovesThemToThePlayerWhoGetsThem) {
  obstacles.PrepareForSession(&map);
  CTaskOrgArray selection;
  selection.Add(std::make_unique<CTaskOrg>(0, 0));
  selection.Add(std::make_unique<CTaskOrg>(2, 0));  // the neutral mine field the host took
  EXPECT_EQ(obstacles.PassObstaclesToPlayer(1, nullptr, &map), 0);
  EXPECT_EQ(obstacles.PassObstaclesToPlayer(-1, &selection, &map), 0);
  app.State().multiplayerSession = false;
  EXPECT_EQ(obstacles.PassObstaclesToPlayer(1, &selection, &map), 0);
  app.State().multiplayerSession = true;
  EXPECT_EQ(obstacles.PassObstaclesToPlayer(2, &selection, &map), 0);  // no third player
  EXPECT_TRUE(app.syncSentTo.empty());
  EXPECT_EQ(obstacles.GetSideArray(0)->GetSize(), 3);
  ASSERT_EQ(obstacles.PassObstaclesToPlayer(1, &selection, &map), 1);

  // The list went first to everyone, then the pass to Bob.
  ASSERT_GE(app.syncSent.size(), 1u);
  EXPECT_EQ(app.syncSent.back().first, CSyncObstacleListMessage::kType);
  ASSERT_EQ(app.syncSentTo.size(), 1u);
  EXPECT_EQ(app.syncSentTo[0].type, 21);
  EXPECT_EQ(app.syncSentTo[0].player, "Bob");
  // Ann's own side keeps the wire; the two are hers no more.
  ASSERT_EQ(obstacles.GetSideArray(0)->GetSize(), 1);
  EXPECT_EQ(obstacles.GetSideArray(0)->GetAt(0)->m_x, 200.0f);
  ASSERT_EQ(obstacles.GetSideArray(2)->GetSize(), 2);
  EXPECT_EQ(obstacles.GetSideArray(2)->GetAt(0)->IsEnemy(), 1);
  EXPECT_EQ(PlaceOf(1, 0), "0/0");
  EXPECT_EQ(PlaceOf(0, 0), "0/2");
  EXPECT_TRUE(app.notices.empty());
  const std::vector<uint8_t> pass = app.syncSentTo[0].payload;

  // Bob, who joined, holds Ann's obstacles in his allied slot; the pass
  // brings the two into his side 0.
  FakeApp bobApp;
  bobApp.State().multiplayerSession = true;
  CQorObstacles bob;
  bob.CreateSideArray(0)->Add(Friendly(100, 50));
  bob.GetSideArray(0)->Add(Friendly(200, 50, CObstacle::kWire));
  bob.CreateSideArray(1)->Add(Enemy(300, 50, CObstacle::kTankDitch));
  bob.CreateSideArray(2)->Add(Enemy(400, 50));
  bob.PrepareForSession(&map);
  ASSERT_EQ(bob.GetSideArray(2)->GetSize(), 3);
  ASSERT_TRUE(bob.ApplyPassRecord(pass.data(), pass.size(), &map));
  ASSERT_EQ(bobApp.notices.size(), 1u);
  EXPECT_EQ(
      bobApp.notices[0].body,
      "You have been passed obstacles by the player, Ann.  They have been added to your main map and are "
      "now under your control.");
  ASSERT_EQ(bob.GetSideArray(0)->GetSize(), 2);
  EXPECT_EQ(bob.GetSideArray(0)->GetAt(0)->m_x, 100.0f);
  EXPECT_EQ(bob.GetSideArray(0)->GetAt(1)->m_x, 400.0f);
  EXPECT_EQ(bob.GetSideArray(0)->GetAt(1)->IsEnemy(), 0);
  ASSERT_EQ(bob.GetSideArray(2)->GetSize(), 1);
  EXPECT_EQ(bob.GetSideArray(2)->GetAt(0)->m_x, 200.0f);
  // The same pass again finds them in place already: nothing changes.
  ASSERT_TRUE(bob.ApplyPassRecord(pass.data(), pass.size(), &map));
  EXPECT_EQ(bob.GetSideArray(0)->GetSize(), 2);
  EXPECT_EQ(bob.GetSideArray(2)->GetSize(), 1);
}

}  // namespace
