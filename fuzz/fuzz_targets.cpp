#include "fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/archive.h"
#include "common/settings.h"
#include "common/testing/fake_app.h"
#include "common/testing/fake_sound_output.h"
#include "game/display/bitmap_image.h"
#include "game/display/dib.h"
#include "game/display/image_list.h"
#include "game/display/tile_map.h"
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
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/event_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/units/combat_fixtures.h"

namespace qor::fuzz {

namespace {

namespace fs = std::filesystem;

// One application for the whole run, with a base folder of its own. Nobody
// answers: dialogs are cancelled and message boxes say OK.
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

// Puts the input into the data folder under `name`; its full path.
fs::path Place(const char* name, const uint8_t* data, size_t size) {
  fs::path path = Application().GetFolders().Data() / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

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

int Units(const uint8_t* data, size_t size) {
  Place("fuzz.unt", data, size);
  CUnitArray list;
  if (!LoadUnitFile(&list, "fuzz.unt")) return 0;
  StoresWhatItHolds(list);
  return 0;
}

int OrderSOPs(const uint8_t* data, size_t size) {
  Place("fuzz.sop", data, size);
  CUnitOrderArray list;
  if (!LoadOrderSOPFile(&list, "fuzz.sop")) return 0;
  StoresWhatItHolds(list);
  return 0;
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
  for (auto [shared, side] : {std::pair{5, 1}, std::pair{6, 0}}) {
    auto e = std::make_unique<CGlobalIndex>();
    e->m_localIndex = 0;
    e->m_localSub = 0;
    e->m_localOwner = side;
    e->m_globalIndex = shared;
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
  if (data[0] & 1) {
    (void)ApplyUnitDestroyedRecord(data + 1, size - 1, services);
  } else {
    (void)ApplyEngagementRecord(data + 1, size - 1, services);
  }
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
    case 0: (void)obstacles.ApplyObstacleList(payload, length, &map); break;
    case 1: (void)holes.ApplyHoleList(payload, length, &map); break;
    case 2: (void)obstacles.ApplyBreachRecord(payload, length, &map); break;
    case 3: (void)obstacles.ApplySmokeRecord(payload, length, &smoke, &map); break;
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
  const fs::path path = Place("fuzz.txt", data, size);
  static const std::vector<std::string> keys = {"[data folder]", "[skill]", "[html font]", "[sound on]"};
  Settings settings;
  ReadKeyedFile(path, keys,
                [&settings](size_t key, const std::string& value) { settings.Set(keys[key], value); });
  for (const std::string& key : keys) {
    (void)settings.GetInt(key);
    (void)settings.GetBool(key);
    (void)settings.GetFloat(key);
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

}  // namespace

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"wep", Weapons},         {"veh", Vehicles},      {"pca", Pieces},      {"smg", Sounds},
      {"dbs", Database},        {"emp", Elevation},     {"gmp", GameMap},     {"env", Environment},
      {"aim", HelpMap},         {"map", TileMap},       {"bmp", Bitmap},      {"wav", Wave},
      {"keyed", KeyedFile},     {"html", HtmlTemplate}, {"fob", Obstacles},   {"hoa", Holes},
      {"gra", Graphics},        {"unt", Units},         {"sop", OrderSOPs},   {"frm", FormationTemplates},
      {"ord", OperationsOrder}, {"hra", Hierarchy},     {"syn", SyncRecords}, {"osy", ObstacleRecords},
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
