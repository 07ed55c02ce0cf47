#include "fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "common/archive.h"
#include "common/settings.h"
#include "common/testing/fake_app.h"
#include "common/testing/fake_sound_output.h"
#include "common/web/http_client.h"
#include "common/web/link_file.h"
#include "common/web/lobby.h"
#include "display/bitmap_image.h"
#include "display/dib.h"
#include "display/image_list.h"
#include "display/tile_map.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/play_world.h"
#include "fuzz/scenario_play.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/html_document.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/wave_buffer.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/condition.h"
#include "model/scenario/event_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_fire_mission.h"
#include "model/scenario/sync_messages.h"
#include "model/scenario/sync_unit_list.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "net/comm_link.h"
#include "net/hub_protocol.h"
#include "net/message.h"
#include "net/multiplayer_session.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/forces/tree_fixtures.h"
#include "tests/model/units/combat_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace qor::fuzz {

namespace fs = std::filesystem;

testing::FakeApp& Application() {
  // Removed with its folder when the program ends.
  static testing::FakeApp app;
  static const bool ready = (app.UseTempBase(), true);
  (void)ready;
  // What the previous input left behind must not pile up.
  app.messages.clear();
  app.fileDialogs.clear();
  app.textWindows.clear();
  app.State().builder = false;
  app.GetFolders().SetCurrentToData();
  return app;
}

fs::path Place(const char* name, const uint8_t* data, size_t size) {
  fs::path path = Application().GetFolders().Data() / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

namespace {

using testing::StoreRecord;

// What was loaded stores bytes that load again into the same: a loaded
// object that cannot store what it holds is a fault.
template <class T>
void StoresWhatItHolds(T& loaded) {
  const std::vector<uint8_t> first = StoreRecord(loaded);
  T again;
  // Throws (and so stops the run) when the stored bytes do not load whole.
  testing::LoadRecord(again, first);
  if (StoreRecord(again) != first) std::abort();
}

int Weapons(const uint8_t* data, size_t size) {
  Place("fuzz.wep", data, size);
  CWeaponArray list;
  if (!list.LoadFile("fuzz.wep")) return 0;
  StoresWhatItHolds(list);
  int largest = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (list.GetAt(i)) largest = std::max(largest, list.GetAt(i)->m_penetration);
  }
  (void)largest;
  return 0;
}

int Vehicles(const uint8_t* data, size_t size) {
  Place("fuzz.veh", data, size);
  CVehicleArray list;
  std::string name = "fuzz.veh";
  if (!list.LoadFile(name)) return 0;
  StoresWhatItHolds(list);
  for (int i = 0; i < list.GetSize(); ++i) {
    const CVehicle* v = list.GetAt(i);
    if (!v) continue;
    (void)v->GetMoverClass();
    (void)v->GetUnidentifiedName();
    (void)v->GetTotalHeight();
  }
  list.RemoveUndefinedWeapons(nullptr);
  return 0;
}

int Pieces(const uint8_t* data, size_t size) {
  Place("fuzz.pca", data, size);
  CPieceArray list;
  if (!list.LoadFile("fuzz.pca")) return 0;
  StoresWhatItHolds(list);
  (void)list.FindPiece("Tank");
  return 0;
}

int Sounds(const uint8_t* data, size_t size) {
  Place("fuzz.smg", data, size);
  // The builder keeps the list without opening its wave files.
  Application().State().builder = true;
  CSoundManager sounds;
  if (!sounds.LoadFile("fuzz.smg")) return 0;
  StoresWhatItHolds(sounds);
  return 0;
}

int Database(const uint8_t* data, size_t size) {
  Application();
  CQorDatabase db;
  try {
    CArchive ar(data, size, "fuzz.dbs");
    db.Serialize(ar);
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(db);
  return 0;
}

int Elevation(const uint8_t* data, size_t size) {
  Place("fuzz.emp", data, size);
  CElevationMap map;
  try {
    if (!map.LoadFile("fuzz.emp")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(map);
  const float cx = map.m_width * 0.5f, cy = map.m_height * 0.5f;
  (void)map.ElevationAt(cx, cy);
  float bearing = 0, range = 0, visibility = 0;
  map.LineOfSight(0, 0, cx, cy, 2.0f, 2.0f, &bearing, &range, &visibility, nullptr, 1, 1);
  // Detection's lines: kept ends, samples tried first (some past the line's
  // end) and a bar the loaded cover may stop the walk at.
  if (map.GetTerrain()) {
    const TerrainProbe probe(*map.GetTerrain());
    const LineEnd from = map.LineEndAt(0, 0, 2.0f, 1, &probe);
    const LineEnd to = map.LineEndAt(cx, cy, 2.0f, 2, &probe);
    SightHint hint;
    for (int t = 0; t < SightHint::kTries; ++t) hint.tries[t] = 1 << (3 * t);
    hint.fromTarget = 2;
    const SightBar bar(0.5f * (cx + cy), 0.6f * (cx + cy));
    bool belowBar = false;
    map.LineOfSightBetween(from, to, &bearing, &range, &visibility, nullptr, &probe, &hint, &bar, &belowBar);
    map.LineOfSightAtElevationBetween(to, -99, from, 100, &bearing, &range, &visibility, nullptr, &probe,
                                      &hint, &bar, &belowBar);
  }
  int blocked = 0;
  CTerrain* area = nullptr;
  if (map.GetTerrain()) map.MoveFactorBetween(cx, cy, cx + 10, cy, 1, &blocked, &area);
  (void)map.ComputeSightFan(cx, cy, 400, -99);
  (void)map.ComputeSectorSightFan(cx, cy, 400, -99, 800, -800, -99);
  return 0;
}

int GameMap(const uint8_t* data, size_t size) {
  Place("fuzz.gmp", data, size);
  CQorGameMap map;
  if (!map.LoadFile("fuzz.gmp")) return 0;
  StoresWhatItHolds(map);
  return 0;
}

int Environment(const uint8_t* data, size_t size) {
  Place("fuzz.env", data, size);
  CQorEnvironment env;
  if (!env.LoadFile("fuzz.env")) return 0;
  StoresWhatItHolds(env);
  env.DayPhase();
  if (env.GetEvents()) {
    (void)env.GetEvents()->GetWeatherMoveReduction(0x2, -99.0f, true);
    (void)env.GetEvents()->GetActiveWeatherName();
  }
  return 0;
}

// A mission file, then what the game asks of it: the end-of-mission test,
// the results texts and a battle plan for each computer side.
int Mission(const uint8_t* data, size_t size) {
  Place("fuzz.msn", data, size);
  CMission mission;
  if (!ReadMissionFile(mission, "fuzz.msn", true)) return 0;
  StoresWhatItHolds(mission);
  qor::VictoryContext context;
  int won = 0;
  (void)mission.CheckGameEnd(&won, context);
  if (CEventArray* events = mission.GetEvents()) {
    (void)events->GetObjectivesText(CTime());
    (void)events->GetResultsText(context, CTime());
  }
  for (int side : {1, 2}) {
    std::string unit, hole, obstacle, hierarchy;
    mission.PickBattlePlan(side, &unit, &hole, &obstacle, &hierarchy);
  }
  return 0;
}

int Obstacles(const uint8_t* data, size_t size) {
  Place("fuzz.fob", data, size);
  CObstacleArray list;
  int side = 0;
  std::string name = "fuzz.fob";
  try {
    if (!list.LoadFile(&side, nullptr, name)) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(list);
  (void)list.FindObstacleAt(10.0f, 10.0f, nullptr, true);
  (void)list.FindChemAt(10.0f, 10.0f, nullptr);
  return 0;
}

int Holes(const uint8_t* data, size_t size) {
  Place("fuzz.hoa", data, size);
  CHoleArray list;
  std::string name = "fuzz.hoa";
  try {
    if (!list.LoadFile(nullptr, nullptr, name)) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(list);
  return 0;
}

int Graphics(const uint8_t* data, size_t size) {
  Place("fuzz.gra", data, size);
  CGraphicArray list;
  try {
    if (!list.LoadFile("fuzz.gra")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(list);
  return 0;
}

// A company of two platoons of two units each in the world, the units
// halted at stops on open ground: what the order and formation files are
// played on.
struct PlayForce {
  explicit PlayForce(Play& play) : world(play.world) {
    force = std::make_unique<CHierarchyArray>();
    force->m_name = "Force";
    auto company = testing::TreeNode<CHierarchyCompany>("A Co");
    company->m_spacing = 5;
    for (int p = 0; p < 2; ++p) {
      const std::string name = std::to_string(p + 1) + " Plt";
      auto platoon =
          testing::TreeNode<CHierarchyPlatoon>(name, {{name + " a", 2 * p}, {name + " b", 2 * p + 1}});
      platoon->m_spacing = 5;
      platoon->m_path->ResetToPoint(100.0f + 40.0f * float(p), 100.0f, false);
      platoon->m_path->Add(std::make_unique<CNode>(400.0f, 300.0f + 40.0f * float(p), nullptr));
      company->AdoptChild(std::move(platoon));
    }
    force->AdoptCompany(std::move(company));
    force->SetSide(0);
    this->company = force->GetCompany(0);
    for (int p = 0; p < 2; ++p) platoons.push_back(this->company->GetPlatoon(p));
    for (int i = 0; i < 4; ++i) {
      auto u = std::make_unique<CUnit>(&world.db, i == 3 ? world.gunVehicle : i % 2);
      u->m_x = 100.0f + 15.0f * float(i);
      u->m_y = 100.0f;
      u->m_stopped = 1;
      u->m_path->ResetToPoint(u->m_x, u->m_y, false);
      world.units.units[{i, 0, 0}] = u.get();
      units.push_back(u.get());
      owned.push_back(std::move(u));
    }
    world.units.hierarchies[0] = force.get();
    world.units.platoons["A Co"] = this->company;
    for (CHierarchyPlatoon* p : platoons) world.units.platoons[p->m_name] = p;
  }
  std::vector<CUnit*> UnitsOf(int platoon) const {
    return {units[size_t(2 * platoon)], units[size_t(2 * platoon + 1)]};
  }

  PlayWorld& world;
  std::unique_ptr<CHierarchyArray> force;
  CHierarchyCompany* company = nullptr;
  std::vector<CHierarchyPlatoon*> platoons;
  std::vector<CUnit*> units;
  std::vector<std::unique_ptr<CUnit>> owned;
};

// A few seconds of the force's play: its orders' ticks and its units'.
void TickForce(Play& play, PlayForce& f, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    f.force->OrdersTick(play.world.services);
    play.TickUnits(f.units.data(), static_cast<int>(f.units.size()), 500);
    f.force->PostTick(play.world.services);
  }
}

void DrawForce(Play& play, PlayForce& f) {
  PlayWorld& w = play.world;
  play.DrawAtTwoZooms([&] {
    f.force->DrawPath(&w.map, &w.units, true, true);
    f.force->DrawMarkers(&w.map, &w.units, true, true);
    f.force->DrawSymbol(false, true, true, 1.0f, 0, 0, &w.map, w.db.GetPieceList(), &w.units);
    for (CUnit* u : f.units) u->Draw(&w.db, &w.map, 0, 0, "", false);
  });
}

// The first units of a list in play: a few seconds of their ticks and fire
// steps (the guns firing at the map's middle), a route across the map for
// the first, then their markers, paths and rings drawn at two zooms.
constexpr int kUnitsInPlay = 8;

void PlayUnits(Play& play, CUnitArray& list) {
  PlayWorld& w = play.world;
  std::string report;
  list.RebuildInvalidUnits(0, &w.db, &report);
  std::vector<CUnit*> units;
  for (int i = 0; i < list.GetSize() && i < kUnitsInPlay; ++i) units.push_back(list.GetAt(i));
  const int n = static_cast<int>(units.size());
  for (int i = 0; i < n; ++i) {
    if (units[i]) w.units.units[{i, 0, units[i]->m_side}] = units[i];
  }
  list.ResetAllForGame(&w.db, &w.map);
  for (int i = 0; i < n; ++i) {
    if (!units[i]) continue;
    units[i]->StartGame(i, 0, w.clock->now, 0, &w.db, nullptr);
    if (units[i]->CanFireMission(&w.db)) units[i]->QueueFireMissionAt(500.0f, 400.0f, &w.db);
  }
  for (int pass = 0; pass < 8; ++pass) {
    play.TickUnits(units.data(), n, 500);
    for (int i = 0; i < n; ++i) {
      if (units[i])
        units[i]->FireStep(i, 0, &w.units, &w.db, &w.map, nullptr, nullptr, false, false, -99, -99);
    }
  }
  if (n > 0 && units[0]) {
    units[0]->BuildRouteTo(900.0f, 300.0f, 0, 0, &w.db, &w.map, nullptr, -99.0f, true, false, false);
    play.TickUnits(units.data(), n, 1000);
  }
  play.DrawAtTwoZooms([&] {
    for (CUnit* u : units) {
      if (!u) continue;
      u->PlaceMarker(&w.map);
      u->Draw(&w.db, &w.map, 0x2, CUnit::kDrawHullArrow | CUnit::kDrawDirectionMarkers, "", false);
      u->DrawPath(&w.map);
      u->DrawRangeRing(0, &w.map, &w.db, -99.0f);
      u->DrawEngagementLimits(&w.map, 40);
      u->DrawFireMissions(&w.db, &w.map);
    }
  });
}

int Units(const uint8_t* data, size_t size) {
  Play play;
  play.world.Place("fuzz.unt", data, size);
  CUnitArray list;
  if (!LoadUnitFile(&list, "fuzz.unt")) return 0;
  StoresWhatItHolds(list);
  PlayUnits(play, list);
  PlayInScenario(ScenarioPart::EnemyUnits, data, size);
  return 0;
}

// The SOP list, copied as the game copies order lists, is the side's
// standing procedures: applied to a platoon and run with its ticks, its
// conditions told of unit events, its markers drawn.
int OrderSOPs(const uint8_t* data, size_t size) {
  Play play;
  PlayWorld& w = play.world;
  w.Place("fuzz.sop", data, size);
  CUnitOrderArray list;
  if (!LoadOrderSOPFile(&list, "fuzz.sop")) return 0;
  StoresWhatItHolds(list);
  // A copy (which leaves out null entries) holds orders of the same kinds,
  // the order a hierarchy order hands down included.
  CUnitOrderArray copy(list);
  auto kinds = [](const CUnitOrderArray& orders) {
    std::vector<std::pair<const CRuntimeClass*, int>> out;
    for (const auto& order : orders) {
      if (!order) continue;
      out.emplace_back(order->GetRuntimeClass(), order->TypeMask());
      if (const auto* handed = dynamic_cast<const CUOrdAIHierarchyOrder*>(order.get())) {
        if (const CUnitOrder* inner = handed->GetOrder())
          out.emplace_back(inner->GetRuntimeClass(), inner->TypeMask());
      }
    }
    return out;
  };
  if (kinds(copy) != kinds(list)) std::abort();

  PlayForce f(play);
  w.units.sopList = &list;
  CHierarchyPlatoon* platoon = f.platoons[0];
  copy.ApplyAll(nullptr, platoon, f.company, w.services, true);
  for (int pass = 0; pass < 6; ++pass) {
    copy.Tick(platoon, w.services);
    (void)copy.NotifyConditions(pass % 2 == 0 ? 0x1 : 0x3, 0, 0, 0, &w.units, 0, 0);
    play.TickUnits(f.units.data(), static_cast<int>(f.units.size()), 500);
  }
  std::vector<std::string> texts;
  copy.ListStatusTexts(&texts, 0, 0, false);
  play.DrawAtTwoZooms([&] { copy.DrawAll(platoon, w.services, 1.0f, 0, 0, 0, 0); });
  PlayInScenario(ScenarioPart::OrderSOPs, data, size);
  return 0;
}

// The side's tree in play over six units of the world: leaders elected,
// a few seconds of its orders' ticks with its units', its paths, markers
// and symbols drawn at two zooms.
void PlayHierarchy(const CHierarchyArray& loaded) {
  Play play;
  PlayWorld& w = play.world;
  CHierarchyArray force(loaded, false);
  force.SetSide(0);
  std::vector<std::unique_ptr<CUnit>> owned;
  std::vector<CUnit*> units;
  for (int i = 0; i < 6; ++i) {
    owned.push_back(std::make_unique<CUnit>(&w.db, i % 3));
    CUnit* u = owned.back().get();
    u->m_x = 100.0f + 20.0f * float(i);
    u->m_y = 120.0f;
    u->m_path->ResetToPoint(u->m_x, u->m_y, false);
    w.units.units[{i, 0, 0}] = u;
    units.push_back(u);
  }
  w.units.hierarchies[0] = &force;
  force.ElectAllLeaders(&w.db, &w.units);
  for (int pass = 0; pass < 6; ++pass) {
    force.OrdersTick(w.services);
    play.TickUnits(units.data(), static_cast<int>(units.size()), 500);
    force.PostTick(w.services);
  }
  play.DrawAtTwoZooms([&] {
    force.DrawPath(&w.map, &w.units, true, true);
    force.DrawMarkers(&w.map, &w.units, true, true);
    force.DrawSymbol(false, true, true, 1.0f, 0, 0, &w.map, w.db.GetPieceList(), &w.units);
    force.DrawSymbol(true, true, true, 0.5f, 0, 0, &w.map, w.db.GetPieceList(), &w.units);
  });
}

int Hierarchy(const uint8_t* data, size_t size) {
  Place("fuzz.hra", data, size);
  std::unique_ptr<CHierarchyArray> force;
  try {
    if (!LoadHierarchyPackage(force, "fuzz.hra")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(*force);
  // The copies, look-ups and walks the game makes of a side's tree.
  CHierarchyArray copy(*force, true);
  (void)copy.FindElementOfUnit(0, 0, copy.m_side, nullptr);
  (void)force->IsNameTaken("", nullptr);
  force->ElectAllLeaders(nullptr, nullptr);
  force->SetSide(1);
  (void)force->BuildSymbolImageList(nullptr, nullptr);
  PlayHierarchy(*force);
  PlayInScenario(ScenarioPart::EnemyHierarchy, data, size);
  return 0;
}

// The units component's part of a saved game (its record, the presence
// flags, the unit lists and hierarchies), then the look-ups, counts and
// set-up steps a loaded game makes of it.
int UnitsPart(const uint8_t* data, size_t size) {
  Application();
  CQorUnits units;
  try {
    CArchive ar(data, size, "fuzz.asg");
    units.SerializeUnitArrays(ar);
  } catch (const ArchiveError&) {
    return 0;
  }
  std::vector<uint8_t> first;
  {
    CArchive ar(&first);
    units.SerializeUnitArrays(ar);
    ar.Flush();
  }
  CQorUnits again;
  {
    CArchive ar(first.data(), first.size(), "stored");
    again.SerializeUnitArrays(ar);
  }
  std::vector<uint8_t> second;
  {
    CArchive ar(&second);
    again.SerializeUnitArrays(ar);
    ar.Flush();
  }
  if (second != first) std::abort();
  for (int side = -1; side <= 3; ++side) {
    for (int plan = -1; plan <= 2; ++plan) (void)units.GetUnit(0, plan, side);
    (void)units.HasUnits(side);
    (void)units.CountLiveUnits(side);
    (void)units.CountUnitsInRegion(side, UnitRegion{CRect{0, 0, 1000, 1000}, true});
    (void)units.CountContactsInArea(0, 0, 1000, 1000, false, 0, 0, nullptr, side);
    (void)units.CollectUnitsWithCapability(nullptr, side, 0, 0);
    (void)units.FindHierarchyEntry(0, 0, side);
  }
  (void)units.FindPlatoonByName("");
  units.RelinkCarriers();
  units.ElectAllLeaders(nullptr);
  for (int side = 0; side < 3; ++side) (void)units.DeleteUnit(0, 0, side, false, false);
  return 0;
}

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

// Every template (the first few) placed in the world as play places it:
// a platoon template on a platoon, a company template on the company with
// its sub-platoons taking their slots' templates, the units sent to their
// places and a few seconds played; the formations drawn at two zooms.
void PlaceFormations(CFormationTemplateArray& list) {
  Play play;
  PlayWorld& w = play.world;
  w.units.templates = &list;
  int placed = 0;
  for (const auto& t : list) {
    if (!t || ++placed > 4) continue;
    PlayForce f(play);
    const std::vector<CUnit*> none;
    CHierarchyPlatoon noElements;
    if (const auto* company = dynamic_cast<const CFormationCompanyTemplate*>(t.get())) {
      CUOrdCompanyFormation order(t->m_name);
      const std::vector<CHierarchyPlatoon*> noPlatoons;
      float r = 0, hw = 0, d = 0;
      order.MeasureCompanyTemplate(&none, &none, &noElements, &noElements, &noPlatoons, &f.platoons,
                                   f.company, &w.units, company, &w.db, &r, &hw, &d);
      order.PlaceCompanyFromTemplate(&none, &none, &noElements, &noElements, &noPlatoons, &f.platoons, 0.0f,
                                     0.0f, f.company, company, w.services, true, 0, -99.0f, -99.0f, 0.7f);
    } else {
      CHierarchyPlatoon* platoon = f.platoons[0];
      const std::vector<CUnit*> combat = f.UnitsOf(0);
      CUOrdPlatoonFormation order(t->m_name);
      float r = 0, hw = 0, d = 0;
      order.MeasureTemplate(&none, &combat, &noElements, platoon, platoon, &w.units, t.get(), &w.db, &r, &hw,
                            &d);
      order.PlaceFromTemplate(&none, &combat, &noElements, platoon, 0.0f, 0.0f, platoon, t.get(), w.services,
                              true, -99.0f, -99.0f, 2.5f);
      platoon->m_orders->SetFormationFromTemplate(t.get());
    }
    TickForce(play, f, 4);
    DrawForce(play, f);
  }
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

// A saved game read into a new document, with the play state after its
// records: what was read is written, read again and written again to the
// same bytes.
int SavedGame(const uint8_t* data, size_t size) {
  Application();
  auto store = [](CQorDoc& doc) {
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    SerializeSaveGame(doc, ar);
    SerializePlayState(doc, ar);
    ar.Flush();
    return bytes;
  };
  CQorDoc doc;
  doc.OnNewDocument();
  try {
    CArchive ar(data, size, "fuzz.asg");
    SerializeSaveGame(doc, ar);
    SerializePlayState(doc, ar);
  } catch (const ArchiveError&) {
    return 0;
  }
  const std::vector<uint8_t> first = store(doc);
  CQorDoc again;
  again.OnNewDocument();
  {
    CArchive ar(first.data(), first.size(), "stored");
    SerializeSaveGame(again, ar);
    SerializePlayState(again, ar);
  }
  if (store(again) != first) std::abort();
  return 0;
}

int FormationTemplates(const uint8_t* data, size_t size) {
  Place("fuzz.frm", data, size);
  CFormationTemplateArray list;
  try {
    if (!LoadFormationTemplateFile(&list, "fuzz.frm")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(list);
  for (int kind : {2, 4}) {
    for (int filter : {0, 2, -1}) {
      std::vector<std::string> names;
      list.ListNames(kind, &names, filter, true);
      for (const std::string& name : names) (void)list.GetListIndex(name, kind, filter);
    }
  }
  // Every template lays out a platoon of three.
  CHierarchyPlatoon platoon, elements, none;
  platoon.m_spacing = 5;
  std::vector<std::unique_ptr<CUnit>> owned;
  std::vector<CUnit*> units, noUnits;
  for (int k = 0; k < 3; ++k) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_name = "E" + std::to_string(k);
    elements.AddChild(std::move(e));
    owned.push_back(std::make_unique<CUnit>());
    units.push_back(owned.back().get());
  }
  for (const auto& t : list) {
    if (!t) continue;  // a stored null entry
    CUOrdPlatoonFormation order(t->m_name);
    order.BuildPlaces(t.get(), &units, &units, &elements, &elements, &platoon);
    float r = 0, w = 0, d = 0;
    (void)order.GetExtent(&r, &w, &d, true);
    order.TurnPlaces(0.5f, order.GetWeightedCentreY(&platoon, nullptr, nullptr));
  }
  PlaceFormations(list);
  PlayInScenario(ScenarioPart::FormationTemplates, data, size);
  return 0;
}

int OperationsOrder(const uint8_t* data, size_t size) {
  Place("fuzz.ord", data, size);
  COrder order;
  try {
    if (!LoadOperationsOrderFile(&order, "fuzz.ord")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(order);
  // Whatever document it names, only a page inside the data folder opens.
  order.Show();
  return 0;
}

// The help map as the small map's own in play: the route-entry and
// support-by-fire searches at headings and bearings of every kind, a route
// across it for a unit, an area formation looking for its positions, and
// the builder drawing it at two zooms.
void PlayHelpMap(const uint8_t* data, size_t size) {
  Play play;
  PlayWorld& w = play.world;
  w.Place("fuzz.aim", data, size);
  CQorGameMap& map = w.HelpMapWorld();
  if (map.LoadAIHelpMap("fuzz.aim") != 1) return;
  const CAITerrainArray* help = map.GetAIHelpMap();
  if (!help) return;
  const float headings[] = {0.0f, 2.0f, -3.0f, 1e30f, -1e30f, std::numeric_limits<float>::infinity()};
  for (float heading : headings) {
    for (int longSearch : {0, 1}) {
      float ex = 0, ey = 0;
      CAITerrainRoute* route = nullptr;
      int index = 0, reverse = 0;
      (void)help->FindRouteEntry(200.0f, 200.0f, heading, 1, nullptr, -99, &map, &ex, &ey, &route, &index,
                                 &reverse, longSearch);
    }
    (void)map.SelectSBFPositionsInSector(300.0f, 300.0f, heading, heading + 1.0f, 0.0f, 500.0f);
    (void)map.SelectSBFPositionsFacingDirection(300.0f, 300.0f, 400.0f, heading, 0xFF);
  }
  (void)map.SelectSBFPositionsFacingTarget(300.0f, 300.0f, 400.0f, 600.0f, 300.0f);
  CUnit unit(&w.db, 0);
  unit.m_x = 50.0f;
  unit.m_y = 50.0f;
  unit.m_path->ResetToPoint(50.0f, 50.0f, false);
  w.units.units[{0, 0, 0}] = &unit;
  unit.BuildRouteTo(900.0f, 400.0f, 0, 0, &w.db, &map, nullptr, -99.0f, true, false, false);
  CUnit* ticking[] = {&unit};
  for (int pass = 0; pass < 4; ++pass) play.TickUnits(ticking, 1, 500);
  CHierarchyPlatoon platoon;
  platoon.m_spacing = 5;
  platoon.AddChild(testing::TreeElement("E", 0));
  platoon.m_path->ResetToPoint(300.0f, 300.0f, false);
  std::vector<CUnit*> combat = {&unit};
  const std::vector<CUnit*> none;
  CHierarchyPlatoon noElements;
  for (const char* name : {".SBF/Defense.", ".Position Area."}) {
    CUOrdPlatoonFormation area(name);
    area.BuildAreaPlaces(300.0f, 300.0f, 1.0f, &combat, &none, &platoon, &noElements, &platoon, nullptr,
                         &w.db, &w.units, &map);
  }
  w.fixture.app.State().builder = true;
  for (int step : {-88, -99}) {
    map.Zoom(step, nullptr);
    map.ScrollToMapPixel(0, 0);
    map.Draw(w.screen.GetBackBuffer(), CQorGameMap::kDrawAIHelpMap);
  }
}

int HelpMap(const uint8_t* data, size_t size) {
  Place("fuzz.aim", data, size);
  CAITerrainArray map;
  try {
    if (!map.LoadFile("fuzz.aim")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(map);
  // The builder's undo copies the help map: the copy stores the same.
  CAITerrainArray copy(map);
  if (StoreRecord(copy) != StoreRecord(map)) std::abort();
  CAITerrain* found = nullptr;
  (void)map.FindBlockingAt(100, 100, &found, 1);
  float hx = 0, hy = 0;
  int second = 0;
  (void)map.FindLineObstruction(0, 0, 300, 300, &hx, &hy, &found, &second, nullptr, nullptr, 1, 0, 0);
  PlayHelpMap(data, size);
  PlayInScenario(ScenarioPart::HelpMap, data, size);
  return 0;
}

int TileMap(const uint8_t* data, size_t size) {
  const fs::path path = Place("fuzz.map", data, size);
  CTileMap map(nullptr, nullptr);
  if (!map.ReadFile(path.c_str())) return 0;
  (void)map.GetCell(0, 0);
  const fs::path out = Application().GetFolders().Save() / "fuzz.map";
  if (!map.WriteFile(out.c_str())) std::abort();
  CTileMap again(nullptr, nullptr);
  if (!again.ReadFile(out.c_str()) || again.m_cells != map.m_cells) std::abort();
  return 0;
}

int Bitmap(const uint8_t* data, size_t size) {
  const fs::path path = Place("fuzz.bmp", data, size);
  CDib dib;
  if (dib.ReadBytes(std::vector<uint8_t>(data, data + size))) {
    CSize got;
    (void)dib.MakeBitmap(&got);
  }
  BitmapImage image;
  if (image.Load(path.string())) (void)image.Width();
  return 0;
}

int Wave(const uint8_t* data, size_t size) {
  Place("fuzz.wav", data, size);
  static testing::RecordingSoundOutput output;
  static std::unique_ptr<SoundDevice> device = output.CreateDevice();
  CWaveBuffer buffer;
  if (buffer.Create("fuzz.wav", device.get())) buffer.Play(false);
  return 0;
}

int KeyedFile(const uint8_t* data, size_t size) {
  const fs::path path = Place("setup.txt", data, size);
  Settings settings;
  settings.SetDefaults();
  settings.ReadSetupFile(path);
  for (const std::string& key : Settings::SetupKeys()) {
    (void)settings.GetInt(key);
    (void)settings.GetBool(key);
    (void)settings.GetFloat(key);
    (void)settings.GetString(key);
  }
  return 0;
}

// The link file: read in its two passes as the local file, and offered as a
// download. A download that passes the check must replace the file and read
// back the same values; one that does not must leave the file as it was.
// Every value then goes into a query, which must hold no byte a value could
// use to add a field or change the address.
// The lobby's answers: a post or talk answer's id and the list of games,
// as the session and the server list read them. A listed game always has a
// game file and an address fit for use.
int LobbyAnswer(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const lobby::AnswerError error = lobby::CheckAnswer(body);
  (void)lobby::AnswerErrorText(error);
  const lobby::IdAnswer id = lobby::ParseIdAnswer(body);
  if (id.error == lobby::AnswerError::None) (void)lobby::IsValidId(id.id);
  const lobby::ListAnswer list = lobby::ParseListAnswer(body);
  for (const std::string& line : list.lines) {
    const lobby::ListedGame game = lobby::ParseListedGame(line);
    if (!lobby::IsValidGameFile(game.gameFile) || !lobby::IsValidAddress(game.address)) std::abort();
  }
  return 0;
}

int LinkFile(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path folder = Application().GetFolders().Data();
  const std::string before = "[text download link]http://fuzz.invalid\r\n[help menu link]old\r\n";
  {
    std::FILE* f = std::fopen((folder / "link.txt").c_str(), "wb");
    if (f == nullptr || std::fwrite(before.data(), 1, before.size(), f) != before.size()) std::abort();
    std::fclose(f);
  }
  bool downloaded = false;
  const std::map<std::string, std::string> values = RefreshLinkFile(
      folder, "link.txt", "", [&bytes](const std::string&) { return std::optional<std::string>(bytes); },
      &downloaded);
  if (downloaded != IsAcceptableLinkFile(bytes)) std::abort();
  if (values != ReadLinkValues(downloaded ? bytes : before)) std::abort();
  (void)ReadDownloadAddress(bytes);
  for (const auto& [key, value] : ReadLinkValues(bytes)) {
    const std::string query = http::WithQuery("http://fuzz.invalid/post", {{key, value}});
    for (size_t i = std::string("http://fuzz.invalid/post?").size(); i < query.size(); ++i) {
      const char c = query[i];
      if (c == '&' || c == '?' || c == '#' || c == '+' || c == '/' || c == ' ' ||
          static_cast<unsigned char>(c) >= 0x80)
        std::abort();
    }
  }
  return 0;
}

int HtmlTemplate(const uint8_t* data, size_t size) {
  Place("fuzz.htm", data, size);
  CHtmlDocument page;
  if (!page.Load("fuzz.htm")) return 0;
  page.ReplaceEscaped("[NAME]", "<T-80 & \"friends\">");
  page.ReplaceInt("[RANGE]", -32768);
  page.ReplaceFloat("[SPEED]", 1e30f);
  page.CutToBody();
  Application().GetFolders().SetCurrentToSave();
  if (!page.Save("fuzz.htm")) std::abort();
  return 0;
}

// The scenario file opened by the document in the headless application, as
// the scenario runner opens one: the records read into fresh components and
// their files resolved in the data folder, which holds the generated map set
// "seed" (the seeds name it). Whatever the open left in the document, a
// damaged file's empty document included, stores bytes that read back into
// the same.
int Scenario(const uint8_t* data, size_t size) {
  const fs::path path = Place("fuzz.kzn", data, size);
  static const bool mapSet = [] {
    mapgen::Options options;
    options.baseName = "seed";
    std::string error;
    return mapgen::WriteMapSet(options, nullptr, &error);
  }();
  if (!mapSet) std::abort();
  HeadlessApp app(Application().GetFolders().Base(), 64, 48);
  app.SetDefaultReply(MsgResult::No);
  CQorDoc& doc = app.Document();
  (void)doc.OnOpenDocument(path.string());
  std::vector<uint8_t> first;
  {
    CArchive ar(&first);
    doc.Serialize(ar);
    ar.Flush();
  }
  CQorDoc again;
  {
    // Throws (and so stops the run) when the stored bytes do not read whole.
    CArchive ar(first.data(), first.size(), "again.kzn");
    again.Serialize(ar);
  }
  std::vector<uint8_t> second;
  {
    CArchive ar(&second);
    again.Serialize(ar);
    ar.Flush();
  }
  if (second != first) std::abort();
  return 0;
}

// Multiplayer: a peer's bytes as the framed link and the session protocol
// read them.
class FuzzLink : public CCommLink {
 public:
  FuzzLink(const uint8_t* data, size_t size, size_t chunk) : m_data(data), m_size(size), m_chunk(chunk) {}
  int HasData() override { return m_at < m_size ? 1 : 0; }
  int Read(uint8_t* destination, int capacity, uint32_t* sender) override {
    const size_t n = std::min({m_chunk, m_size - m_at, size_t(std::max(capacity, 0))});
    if (n > 0) std::memcpy(destination, m_data + m_at, n);
    // Two senders, so that the per-sender order is exercised too.
    *sender = (m_at / m_chunk) % 2;
    m_at += n;
    return int(n);
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_chunk;
  size_t m_at = 0;
};

int NetworkMessages(const uint8_t* data, size_t size) {
  Application();
  if (size == 0) return 0;
  // The first byte picks how the bytes arrive: in reads of 1 to 256 bytes.
  const size_t chunk = size_t(data[0]) + 1;
  CMessage link(CMessage::kDirectKind, std::make_unique<FuzzLink>(data + 1, size - 1, chunk));
  std::vector<uint8_t> payload(20000);
  int length = 0;
  uint32_t sender = 0;
  for (int rounds = 0; rounds < 100000; ++rounds) {
    const int type = link.ReadMessage(payload.data(), payload.size(), &length, &sender);
    if (type == 0 && !link.GetTransport()->HasData()) break;
    if (length < 0 || size_t(length) > net::kMaxPayload) std::abort();
  }
  // The same bytes as session packets and as a listing answer.
  net::wire::PacketSplitter splitter;
  std::vector<uint8_t> packet;
  for (size_t at = 1; at < size && !splitter.Bad(); at += chunk) {
    splitter.Feed(data + at, std::min(chunk, size - at));
    while (splitter.Next(packet)) {
      if (packet.size() > net::wire::kMaxPacket) std::abort();
      (void)net::wire::DecodeHello(packet.data(), packet.size());
      (void)net::wire::DecodeWelcome(packet.data(), packet.size());
      (void)net::wire::DecodeRefused(packet.data(), packet.size());
      if (auto roster = net::wire::DecodeRoster(packet.data(), packet.size())) {
        if (roster->size() > size_t(net::kMaxPlayers)) std::abort();
      }
      (void)net::wire::DecodeJoinGroup(packet.data(), packet.size());
      (void)net::wire::DecodeSend(packet.data(), packet.size());
      (void)net::wire::DecodeDeliver(packet.data(), packet.size());
    }
    if (splitter.Buffered() > net::wire::kMaxPacket + chunk + net::wire::kLengthBytes) std::abort();
  }
  (void)net::wire::DecodeAnswer(data + 1, size - 1);
  return 0;
}

// --- the session's dispatcher ---

// A session layer that only keeps a roster of four players in two teams.
class FuzzRoster : public net::SessionService {
 public:
  bool Create(const std::string&, int, const std::string&, const std::string&) override { return true; }
  std::vector<net::SessionInfo> Enumerate(net::Millis, bool) override { return {}; }
  net::JoinResult Join(const net::SessionInfo&, const std::string&, const std::string&) override {
    return net::JoinResult::Failed;
  }
  net::JoinResult JoinAddress(const std::string&, const std::string&, const std::string&,
                              net::Millis) override {
    return net::JoinResult::Failed;
  }
  void Close() override {}
  bool CreateTeamGroup(const std::string&) override { return true; }
  bool JoinTeamGroup(const std::string&) override { return true; }
  bool SendToPlayers(const uint8_t*, size_t, bool, const std::string&) override { return true; }
};

// The game around the session: every reaction checks what it is handed.
class FuzzSessionHost : public net::SessionHost {
 public:
  AppServices& App() override { return qor::App(); }
  std::string LoadScreenName() override { return "Anna"; }
  void StoreScreenName(const std::string&) override {}
  int RunMenuDialog() override { return 0; }
  bool EditPersona(std::string&, int&, int&) override { return false; }
  bool SetUpHostedGame(net::GameSetup&, bool&, std::string&) override { return false; }
  int AskSide(const std::string&) override { return -1; }
  std::unique_ptr<CMessage> MakeDirectLink() override { return nullptr; }
  bool WaitWithDialog(const std::string&, const std::function<bool()>&,
                      const std::function<void()>&) override {
    return false;
  }
  bool RunPreGameDialog(CMessage&, bool, const std::string&, int, int, net::GameSetup&) override {
    return false;
  }
  bool HaveMissionFile(const std::string&) override { return false; }
  bool PostGameToLobby(const net::GameSetup&, bool, const std::string&) override { return false; }
  bool JoinGameFromLobby(std::string&, std::string&, std::string&) override { return false; }
  void LoadRecord(const std::string&, int& wins, int& losses) override { wins = losses = 0; }
  std::string PostTalkEntry(const std::string&, const std::string&, const std::string&) override {
    return "1";
  }
  void DeletePostedGame(const std::string&) override {}
  void DeleteTalkEntry(const std::string&) override {}
  void PostLobbyChat(const std::string&, const std::string&) override {}
  std::vector<uint8_t> OwnUnitList() override { return {1, 2, 3}; }
  void ReceiveUnitList(const uint8_t*, size_t length, uint32_t) override {
    if (length > net::kMaxPayload) std::abort();
  }
  void StartClock() override { qor::App().StartScenarioClock(); }
  void StopClock() override { qor::App().StopScenarioClock(); }
  void AnnounceMissionOver(bool) override {}
  void PostArenaResults(bool) override {}
  void FinishMission() override {}
  void ShowChatLine(const std::string& text) override {
    if (text.size() > net::kMaxPayload) std::abort();
  }
  void ReceiveSyncPayload(int type, const uint8_t* bytes, size_t length, uint32_t) override {
    if (length > net::kMaxPayload) std::abort();
    // The decoders of the records that exist, as the game hands them over.
    switch (type) {
      case 64: {
        CSyncObstacleListMessage m;
        (void)m.Unpack(bytes, length);
        break;
      }
      case 128: {
        CSyncHoleListMessage m;
        (void)m.Unpack(bytes, length);
        break;
      }
      case 9: {
        CSyncSmokeMessage m;
        (void)m.Unpack(bytes, length);
        break;
      }
      case 4096: {
        CSyncBreachMessage m;
        (void)m.Unpack(bytes, length);
        break;
      }
      case 11:
      case 21:
      case 22: {
        CSyncPassMessage m(CSyncPassMessage::KindOfType(type));
        (void)m.Unpack(bytes, length);
        break;
      }
      default: break;
    }
  }
  bool SaveGameFile(const std::string& name) override {
    if (!net::IsValidSaveName(name)) std::abort();
    return false;
  }
  void QuitMissionForBrokenLink() override {}
};

// Hands whole frames in, each with its sender.
class FrameFeed : public CCommLink {
 public:
  void Add(uint32_t sender, std::vector<uint8_t> bytes) { m_frames.emplace_back(sender, std::move(bytes)); }
  int HasData() override { return m_frames.empty() ? 0 : 1; }
  int Read(uint8_t* destination, int capacity, uint32_t* sender) override {
    if (m_frames.empty() || capacity <= 0) return 0;
    auto& [from, bytes] = m_frames.front();
    const size_t n = std::min(bytes.size(), size_t(capacity));
    std::memcpy(destination, bytes.data(), n);
    *sender = from;
    bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    if (bytes.empty()) m_frames.pop_front();
    return int(n);
  }
  int Send(const uint8_t*, int length, int, const std::string&) override { return length > 0 ? 1 : 0; }

 private:
  std::deque<std::pair<uint32_t, std::vector<uint8_t>>> m_frames;
};

// The first byte sets this program's part (server, pending join, version
// check, start and surrender waits, its player); then messages follow, each
// a sender byte, a 16-bit type, a 16-bit length and its payload.
int SessionDispatch(const uint8_t* data, size_t size) {
  testing::FakeApp& app = Application();
  app.StopScenarioClock();
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  FuzzRoster roster;
  roster.SetMembership(uint32_t(1 + ((flags >> 5) & 3)), "Anna");
  roster.SetRoster({{1, "Anna", net::kFriendGroup},
                    {2, "Bert", net::kFriendGroup},
                    {3, "Cora", net::kEnemyGroup},
                    {4, "Dave", net::kEnemyGroup}});
  auto feed = std::make_unique<FrameFeed>();
  feed->m_peerPresent = true;
  FrameFeed* raw = feed.get();
  FuzzSessionHost host;
  CMultiplayerSession session(host);
  session.AttachLink(std::make_unique<CMessage>(CMessage::kDirectKind, std::move(feed)), 2);
  session.SetPlayers(&roster);
  session.m_server = flags & 1;
  session.m_joinPending = flags & 2;
  session.m_versionPending = flags & 4;
  if (flags & 8) session.RequestStart();
  if (flags & 16) session.RequestTeamSurrender();
  int sequences[5] = {2, 2, 2, 2, 2};
  size_t at = 1;
  while (at + 5 <= size) {
    const uint32_t sender = data[at] % 5;
    const int type = data[at + 1] | (data[at + 2] << 8);
    size_t length = size_t(data[at + 3] | (data[at + 4] << 8));
    at += 5;
    length = std::min(length, size - at);
    std::vector<uint8_t> frame = net::EncodeFrame(data + at, length, sequences[sender]++, type);
    at += length;
    if (!frame.empty()) raw->Add(sender, std::move(frame));
  }
  for (int rounds = 0; rounds < 64 && raw->HasData(); ++rounds) session.DispatchNetworkMessages();
  session.DispatchNetworkMessages();
  app.StopScenarioClock();
  return 0;
}

}  // namespace

// Objects a team-mate passes (fuzz/pass_target.cpp).
int PassedObjects(const uint8_t* data, size_t size);
// The transport's readers (fuzz/transport_targets.cpp).
int HubPackets(const uint8_t* data, size_t size);
int FrameCutter(const uint8_t* data, size_t size);
// Peers' records of play in sequence, through the hosting player's document
// (fuzz/record_target.cpp).
int PeerRecords(const uint8_t* data, size_t size);

// The builder's list files, read by name with everything they name
// (fuzz/builder_list_targets.cpp).
int BuilderUnitList(const uint8_t* data, size_t size);
int BuilderHoleList(const uint8_t* data, size_t size);
int BuilderObstacleList(const uint8_t* data, size_t size);
int BuilderMissionList(const uint8_t* data, size_t size);
int BuilderOpordList(const uint8_t* data, size_t size);

#ifdef QOR_FUZZ_VIEW
// The map view's settings file (fuzz/view_properties_target.cpp).
int ViewPropertiesFile(const uint8_t* data, size_t size);
#endif

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"wep", Weapons},
      {"veh", Vehicles},
      {"pca", Pieces},
      {"smg", Sounds},
      {"dbs", Database},
      {"emp", Elevation},
      {"gmp", GameMap},
      {"env", Environment},
      {"aim", HelpMap},
      {"map", TileMap},
      {"bmp", Bitmap},
      {"wav", Wave},
      {"keyed", KeyedFile},
      {"html", HtmlTemplate},
      {"lnk", LinkFile},
      {"lob", LobbyAnswer},
      {"fob", Obstacles},
      {"hoa", Holes},
      {"gra", Graphics},
      {"unt", Units},
      {"sop", OrderSOPs},
      {"frm", FormationTemplates},
      {"ord", OperationsOrder},
      {"hra", Hierarchy},
      {"syn", SyncRecords},
      {"usy", UnitStateList},
      {"fms", FireMissionRecord},
      {"unl", UnitsPart},
      {"osy", ObstacleRecords},
      {"kzn", Scenario},
      {"asg", SavedGame},
      {"msn", Mission},
      // The builder's list files.
      {"bunl", BuilderUnitList},
      {"hol", BuilderHoleList},
      {"obs", BuilderObstacleList},
      {"ams", BuilderMissionList},
      {"opd", BuilderOpordList},
#ifdef QOR_FUZZ_VIEW
      {"vpl", ViewPropertiesFile},
#endif
      // Multiplayer
      {"net", NetworkMessages},
      {"dsp", SessionDispatch},
      {"pas", PassedObjects},
      {"hub", HubPackets},
      {"cut", FrameCutter},
      // Whole scenarios and saved games in play (fuzz/scenario_targets.cpp).
      {"scn", DamagedScenario},
      {"lsg", SavedGameInPlay},
      {"rec", PlayerRecord},
#ifdef QOR_FUZZ_VIEW
      {"mst", SessionSaveTail},
#endif
      {"seq", PeerRecords},
  };
  return targets;
}

const Target* FindTarget(const std::string& name) {
  for (const Target& t : Targets()) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

}  // namespace qor::fuzz
