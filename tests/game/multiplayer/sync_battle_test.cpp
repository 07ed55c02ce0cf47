// Two games over a loopback network play one scripted battle: after every
// pass, once the messages of the pass have arrived, both documents hold the
// same shared state (units, destructions, obstacles, holes, smoke and
// breach lanes), and a fire mission one player sends lands on the other's
// map with its sound.
#include <cmath>
#include <map>
#include <sstream>

#include "common/testing/fake_sound_output.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/fire_mission_link.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/equipment/sound.h"
#include "model/equipment/sound_manager.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/sync_messages.h"
#include "model/units/unit.h"
#include "tests/game/multiplayer/shared_state.h"
#include "tests/game/multiplayer/two_games.h"
#include "tests/model/equipment/equipment_fixtures.h"

namespace qor::gametest {
namespace {

class SyncBattle : public SessionGame {
 protected:
  // The messages of the pass arrive and the states received are set, in
  // each program.
  void Settle() {
    for (QorApp* app : {&Host(), &Joiner()}) {
      As(*app, [&] {
        if (GameSession* session = app->Session()) session->Session().DispatchNetworkMessages();
        if (CQorUnits* units = app->Document().GetUnits())
          units->ApplyReceivedUnitStates(app->Document().GetGameMap());
      });
    }
  }
  void Pass() {
    Advance(500);
    m_otherClock->now += 500;
    As(Host(), [&] { Host().Loop().Step(); });
    As(Joiner(), [&] { Joiner().Loop().Step(); });
  }
  bool Agree(std::string* host, std::string* joiner) {
    return Eventually(
        [&] {
          Settle();
          *host = As(Host(), [&] { return SharedState(Host()); });
          *joiner = As(Joiner(), [&] { return SharedState(Joiner()); });
          return *host == *joiner;
        },
        5s);
  }
  // The joiner hears artillery sounds: a sound list with "how.wav".
  testing::RecordingSoundOutput* HearArtillery(QorApp& app) {
    auto output = std::make_unique<testing::RecordingSoundOutput>();
    testing::RecordingSoundOutput* recording = output.get();
    app.SetSoundOutput(std::move(output));
    const std::filesystem::path data = app.GetFolders().Data();
    for (const char* name : {"pick.wav", "notify.wav", "how.wav"})
      testing::WriteBytes(data / name, testing::NamedWave(name));
    qor::ObArray<CSound> lists[3];
    lists[1].Add(std::make_unique<CSound>("how.wav"));
    std::vector<uint8_t> smg;
    {
      CArchive ar(&smg);
      for (auto& list : lists) list.SerializeItems(ar);
      std::string name = "battle.smg";
      ar.String(name);
      ar.Flush();
    }
    testing::WriteBytes(data / "battle.smg", smg);
    As(app, [&] {
      auto manager = std::make_unique<CSoundManager>();
      manager->LoadFile("battle.smg");
      SetSoundManager(std::move(manager));
    });
    return recording;
  }
};

TEST_F(SyncBattle, BothMapsAgreeAfterEveryPassAndAFireMissionArrivesWithItsSound) {
  ConnectAndStart();
  if (HasFatalFailure()) return;
  testing::RecordingSoundOutput* hearing = HearArtillery(Joiner());
  std::string host;
  std::string joiner;
  ASSERT_TRUE(Agree(&host, &joiner)) << "at the start\nhost:\n" << host << "joiner:\n" << joiner;
  const std::string atStart = host;

  CQorDoc& hostDoc = Host().Document();
  CQorDoc& joinDoc = Joiner().Document();
  // Events happen beside the host's second unit, on the map.
  const CUnit* beside = hostDoc.GetUnits()->GetUnit(1, 0, 0);
  ASSERT_NE(beside, nullptr);
  const float x = beside->m_x;
  const float y = beside->m_y;
  for (int pass = 1; pass <= 24; ++pass) {
    switch (pass) {
      case 3:  // the host lays smoke
        As(Host(), [&] { hostDoc.AddUnitSmoke(x, y, 30.0f, 600, 50); });
        break;
      case 5:  // the joiner's engineers lay a minefield
        As(Joiner(), [&] { joinDoc.AddUnitObstacle(20, 80, 40, 0, 0, x + 10.0f, y, 1600, 0); });
        break;
      case 7: {  // one of the host's units is destroyed
        As(Host(), [&] {
          CQorUnits* units = hostDoc.GetUnits();
          CUnit* unit = units->GetUnit(0, 0, 0);
          ASSERT_NE(unit, nullptr);
          unit->Destroy(0, 0, units, hostDoc.GetDatabase(), hostDoc.GetGameMap(), hostDoc.GetObstacles(),
                        hostDoc.GetHoles());
        });
        break;
      }
      case 9: {  // the host moves its first hole and first obstacle and says so
        As(Host(), [&] {
          if (CHoleArray* holes = hostDoc.GetHoles() ? hostDoc.GetHoles()->GetSideArray(0) : nullptr) {
            if (CHole* h = holes->GetAt(0)) h->m_x += 5.0f;
            hostDoc.GetHoles()->SendHoleList();
          }
          if (CObstacleArray* own =
                  hostDoc.GetObstacles() ? hostDoc.GetObstacles()->GetSideArray(0) : nullptr) {
            if (CObstacle* o = own->GetAt(0)) o->m_y += 5.0f;
            hostDoc.GetObstacles()->SendObstacleList();
          }
        });
        break;
      }
      case 11: {  // the host's breacher cuts a lane through the first obstacle it knows
        As(Host(), [&] {
          CQorObstacles* obstacles = hostDoc.GetObstacles();
          if (!obstacles) return;
          for (const auto& r : obstacles->GetGlobalMap()->Elements()) {
            CObstacle* o = r ? obstacles->GetObstacle(r->m_globalIndex, r->m_globalOwner) : nullptr;
            if (!o) continue;
            CSyncBreachMessage lane;
            lane.m_record = {true,          {r->m_localIndex, kNotSet, r->m_localOwner},
                             kNotSet,       o->m_x - 2.0f,
                             o->m_x + 2.0f, o->m_y - 2.0f,
                             o->m_y + 2.0f, 4.0f};
            lane.Apply(obstacles, hostDoc.GetGameMap());
            lane.Send();
            return;
          }
        });
        break;
      }
      default: break;
    }
    // Each commander drives his second unit east along the ground.
    for (QorApp* app : {&Host(), &Joiner()}) {
      if (CUnit* mover = app->Document().GetUnits()->GetUnit(1, 0, 0)) {
        mover->m_x += 1.0f;
        mover->m_heading = 1.5707964f;
      }
    }
    Pass();
    ASSERT_TRUE(Agree(&host, &joiner)) << "after pass " << pass << "\nhost:\n"
                                       << host << "joiner:\n"
                                       << joiner;
  }
  EXPECT_NE(host, atStart) << "the battle changed the shared state";
  // Each player's units moved on the other's map too.
  auto rowsOf = [](const std::string& digest, const std::string& prefix) {
    std::string rows;
    std::istringstream in(digest);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) rows += line + "\n";
    return rows;
  };
  for (const char* side : {"unit 0/", "unit 1/"}) {
    EXPECT_FALSE(rowsOf(host, side).empty()) << side;
    EXPECT_NE(rowsOf(host, side), rowsOf(atStart, side)) << side;
  }
  EXPECT_NE(host.find("destroyed"), std::string::npos);
  EXPECT_NE(host.find("smoke clouds 1"), std::string::npos);
  EXPECT_NE(host.find("lanes 1"), std::string::npos);

  // A round fired by the host lands near its aim point on the joiner's map,
  // and the joiner hears its sound.
  CFireMissionArray* landing = joinDoc.GetFireMissions();
  ASSERT_NE(landing, nullptr);
  const int before = landing->GetSize();
  As(Host(), [&] {
    FireMissionLink* link = Host().GetFireMissionLink();
    ASSERT_NE(link, nullptr);
    auto round =
        CFireMission::MakeInFlight(x, y, 1600, 0, 1, Host().GetElapsedGameTime() + CTimeSpan(60), 0, 1000.0f);
    link->SendRound(*round, "how.wav");
  });
  ASSERT_TRUE(Eventually([&] {
    Settle();
    return landing->GetSize() > before;
  }));
  const CFireMission* round = landing->GetAt(landing->GetSize() - 1);
  EXPECT_LE(std::fabs(round->m_targetX - x), 5.01f);
  EXPECT_LE(std::fabs(round->m_targetY - y), 5.01f);
  EXPECT_EQ(round->m_sheafOrSide, 1) << "the opponent's round";
  ASSERT_FALSE(hearing->log().played.empty());
  EXPECT_EQ(hearing->log().played.back(), "how.wav");
}

}  // namespace
}  // namespace qor::gametest
