// Peers' records applied to a multiplayer game: unit-destroyed and
// engagement records, unit-state lists, fire missions, and the obstacle and
// hole records.
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "fuzz/fuzz_support.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_fire_mission.h"
#include "model/scenario/sync_unit_list.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/units/combat_fixtures.h"

namespace qor::fuzz {

// A peer's unit-destroyed or engagement record (the first byte chooses,
// the rest is the record) applied to a fresh two-unit multiplayer game: an
// enemy shooter known to both players and our own unit.
int SyncRecords(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  testing::CombatScene scene;
  scene.fixture.app.State().multiplayerSession = true;
  CGlobalMap global;
  // The scenario's numbering (shared 5 and 6) to each unit's place here.
  for (auto [shared, side] : {std::pair{5, 1}, std::pair{6, 0}}) {
    auto e = std::make_unique<CGlobalIndex>();
    e->m_localIndex = shared;
    e->m_localSub = 0;
    e->m_localOwner = side;
    e->m_globalIndex = 0;
    e->m_globalSub = 0;
    e->m_globalOwner = side;
    global.Add(std::move(e));
  }
  scene.units.globalMap = &global;
  scene.Place(0, 1, 60, 80);
  scene.Place(0, 0, 20, 80);
  OrderServices services;
  services.units = &scene.units;
  services.db = scene.db;
  services.map = &scene.flat.map;
  // The second bit picks the sender: the opponent who commands the
  // shooter, or a team-mate who does not.
  const int senderSide = (data[0] & 2) ? 2 : 1;
  PeerBudget fire = MakeEngagementBudget();
  if (data[0] & 1) {
    (void)ApplyUnitDestroyedRecord(data + 1, size - 1, services, senderSide);
  } else {
    (void)ApplyEngagementRecord(data + 1, size - 1, services, senderSide, fire);
  }
  return 0;
}

// A peer's unit-state list applied to a session's units: this player's two
// friendly units and a peer's two on the flat map; in the deployment phase
// (first byte even) at once, else on the next pass. Our units never change,
// and the kept states pack back into a list that reads again.
int UnitStateList(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  testing::CombatScene scene;
  testing::FakeApp& app = scene.fixture.app;
  app.State().multiplayerSession = true;
  app.SetElapsed(CTimeSpan(data[0] & 1 ? 60 : 0));
  CQorUnits units;
  auto own = std::make_unique<CUnitArray>();
  auto theirs = std::make_unique<CUnitArray>();
  for (int i = 0; i < 2; ++i) {
    own->Add(std::make_unique<CUnit>(scene.db, i));
    theirs->Add(std::make_unique<CUnit>(scene.db, i));
    own->GetUnit(i)->m_x = theirs->GetUnit(i)->m_x = 20.0f + 10.0f * float(i);
    own->GetUnit(i)->m_y = theirs->GetUnit(i)->m_y = 60.0f;
  }
  theirs->SetSideAll(1);
  units.SetFriendlyUnits(std::move(own));
  units.AddPlan(1, std::move(theirs), "e.unt");
  units.RebuildGlobalMap();
  (void)units.ReceiveUnitStateList(data + 1, size - 1, (data[0] & 2) ? 2 : 1, &scene.flat.map);
  (void)units.ApplyReceivedUnitStates(&scene.flat.map);
  for (int i = 0; i < 2; ++i) {
    const CUnit* u = units.GetUnit(i, 0, 0);
    if (!u || u->m_x != 20.0f + 10.0f * float(i) || u->m_destroyed) std::abort();
  }
  if (const CSyncUnitStateArray* kept = units.GetReceivedStates()) {
    CSyncUnitListMessage again;
    for (int i = 0; i < kept->GetSize(); ++i) again.m_records.push_back(*kept->GetAt(i));
    const std::vector<uint8_t> packed = again.Pack();
    CSyncUnitListMessage back;
    if (!back.Unpack(packed.data(), packed.size()) || back.m_records.size() != again.m_records.size())
      std::abort();
  }
  return 0;
}

// A peer's fire mission read and, in a session with the fire-mission link,
// added to the rounds in the air of a scene on the flat map; a message that
// reads packs back to the same name.
int FireMissionRecord(const uint8_t* data, size_t size) {
  CSyncFireMissionMessage message;
  if (message.Unpack(data, size)) {
    const std::vector<uint8_t> packed = message.Pack();
    CSyncFireMissionMessage back;
    if (!back.Unpack(packed.data(), packed.size()) || back.m_soundName != message.m_soundName) std::abort();
  }
  testing::CombatScene scene;
  scene.fixture.app.State().multiplayerSession = true;
  SyncFireMissionLink link;
  scene.fixture.app.fireMissionLink = &link;
  CFireMissionArray rounds;
  (void)rounds.ReceiveMission(data, size, scene.db, &scene.flat.map, 1);
  if (rounds.GetSize() > 1) std::abort();
  scene.fixture.app.fireMissionLink = nullptr;
  return 0;
}

// A peer's obstacle list, hole list, breach, smoke or laid-obstacle record,
// or a pass of obstacles or holes (the first byte chooses, the rest is the
// payload), applied to the obstacles and holes of a fresh multiplayer game
// with one of each in every side, numbered as the scenario numbers them.
// Whatever it changed must store and read back whole.
int ObstacleRecords(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  testing::FakeApp app;
  app.State().multiplayerSession = true;
  CQorGameMap map;
  CQorObstacles obstacles;
  CQorHoles holes;
  CSmokeArray smoke;
  for (int side : {0, 1, 2}) {
    const float x = 100.0f + 100.0f * float(side);
    if (side == 0) {
      obstacles.CreateSideArray(side)->Add(
          std::make_unique<CObstacle>(x, 50.0f, 1600, 10, 40, 50, CObstacle::kWire, CTimeSpan(), nullptr));
    } else {
      obstacles.CreateSideArray(side)->Add(std::make_unique<CEnemyObstacle>(
          x, 50.0f, 1600, 10, 40, 50, CObstacle::kMineField, CTimeSpan(), nullptr, nullptr));
    }
    auto hole = std::make_unique<CHole>();
    hole->m_x = x;
    hole->m_y = 50.0f;
    holes.CreateSideArray(side)->Add(std::move(hole));
  }
  obstacles.RebuildGlobalMap();
  holes.RebuildGlobalMap();
  const uint8_t* payload = data + 1;
  const size_t length = size - 1;
  switch (data[0] % 6) {
    case 0: (void)obstacles.ApplyObstacleList(payload, length, &map, (data[0] & 8) ? 2 : 1); break;
    case 1: (void)holes.ApplyHoleList(payload, length, &map, (data[0] & 8) ? 2 : 1); break;
    case 2: (void)obstacles.ApplyBreachRecord(payload, length, &map); break;
    case 3: (void)obstacles.ApplySmokeRecord(payload, length, &smoke, &map, (data[0] & 8) ? 2 : 1); break;
    case 4: (void)obstacles.ApplyPassRecord(payload, length, &map); break;
    default: (void)holes.ApplyPassRecord(payload, length, &map); break;
  }
  auto store = [](CQorObstacles& o, CQorHoles& h) {
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    o.SerializeObstacleArrays(ar);
    h.SerializeHoleArrays(ar);
    ar.Flush();
    return bytes;
  };
  const std::vector<uint8_t> first = store(obstacles, holes);
  CQorObstacles obstaclesAgain;
  CQorHoles holesAgain;
  {
    CArchive ar(first.data(), first.size());
    obstaclesAgain.SerializeObstacleArrays(ar);
    holesAgain.SerializeHoleArrays(ar);
  }
  if (store(obstaclesAgain, holesAgain) != first) std::abort();
  return 0;
}

}  // namespace qor::fuzz
