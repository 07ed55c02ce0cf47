#include "tools/mapgen/small_scenario.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/random.h"
#include "display/bitmap_image.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/weather_event.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/event_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/map_generator.h"

namespace qor::mapgen {

bool WriteDataBytes(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error) {
  const auto path = App().GetFolders().Data() / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    if (f) std::fclose(f);
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  std::fclose(f);
  return true;
}

namespace {

bool WriteObject(CObject& object, const std::string& name, std::string* error) {
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    object.Serialize(ar);
    ar.Flush();
  }
  return WriteDataBytes(bytes, name, error);
}

enum Vehicle { kTank = 0, kGun = 1, kObserverVehicle = 2 };

// A gun, a tank's main gun and an observer with high-explosive rounds.
// The vehicles' picture icons (36 headings) and NATO symbols, each frame of
// one colour but its keyed top-left pixel, and the platoons' marker when
// asked for; the piece list names them.
bool WriteVehiclePictures(const std::string& base, bool platoonMarkers, CPieceArray& pieces,
                          std::string* error) {
  constexpr int kCell = 12;
  auto sheet = [&](const std::string& file, int columns, int rows, uint32_t colour) {
    auto image = std::make_unique<BitmapImage>(columns * kCell, rows * kCell);
    const uint32_t pixel =
        0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int y = 0; y < rows * kCell; ++y) {
      for (int x = 0; x < columns * kCell; ++x)
        image->Row(y)[x] = (x % kCell == 0 && y % kCell == 0) ? 0xFFFF00FFu : pixel;
    }
    App().GetFolders().SetCurrentToData();
    const auto path = App().GetFolders().Data() / file;
    if (WriteBitmapFile(std::move(image), path.string())) return true;
    if (error) *error = "cannot write " + path.string();
    return false;
  };
  if (!sheet(base + "_vehicles.bmp", 6, 6, kVehiclePictureColour)) return false;
  if (!sheet(base + "_symbols.bmp", 3, 1, kVehicleSymbolColour)) return false;
  auto picture = std::make_unique<CPiece>();
  picture->SetBitmapFile(base + "_vehicles.bmp");
  picture->SetPieceName("Vehicle Picture");
  picture->SetGrid(6, 6, 36);
  pieces.Add(std::move(picture));
  auto symbols = std::make_unique<CPieceList>();
  symbols->SetBitmapFile(base + "_symbols.bmp");
  symbols->SetPieceName("Vehicle Symbols");
  symbols->SetGrid(1, 3, 3);
  symbols->CellNames() = {"Tank Symbol", "Gun Symbol", "Observer Symbol"};
  pieces.Add(std::move(symbols));
  if (!platoonMarkers) return true;
  // The platoons' marker: one picture for the symbol and the graphic icon.
  if (!sheet(base + "_platoons.bmp", 1, 1, kPlatoonMarkerColour)) return false;
  auto platoons = std::make_unique<CPieceList>();
  platoons->SetBitmapFile(base + "_platoons.bmp");
  platoons->SetPieceName("Platoon Markers");
  platoons->SetGrid(1, 1, 1);
  platoons->CellNames() = {kPlatoonMarkerName};
  pieces.Add(std::move(platoons));
  return true;
}

bool WriteDatabase(const std::string& base, const ScenarioOptions& options, std::string* error) {
  const bool pictures = options.vehiclePictures || options.platoonMarkers;
  CWeaponArray weapons;
  auto cannon = std::make_unique<CWeapon>();
  cannon->m_name = "Cannon";
  cannon->m_range = 200;
  cannon->m_penetration = 50;
  weapons.Add(std::move(cannon));
  if (!WriteObject(weapons, base + ".wep", error)) return false;

  CVehicleArray vehicles;
  vehicles.SetWeaponListName(base + ".wep");
  auto he = std::make_unique<CIFAmmo>();
  he->m_name = "HE";
  he->m_munitionType = kMunitionHE;
  he->m_range = 1500;
  he->m_blastRadius = 5;
  he->m_lethality = 1.0f;
  vehicles.GetIFAmmo()->Add(std::move(he));

  auto tank = std::make_unique<CVehicle>();
  tank->m_name = "Tank";
  tank->m_speed = 8.0f;
  tank->m_timeToMove = 5;
  tank->m_viewRange = 150;
  tank->m_length = 7.0f;
  tank->m_width = 3.5f;
  tank->m_height = 2.5f;
  tank->m_targetValue = 50;
  tank->m_threatValue = 50;
  tank->m_protectionValue = 100;
  tank->m_heEffect = 20;
  tank->m_pgmEffect = 50;
  auto mount = std::make_unique<CVehicleWeapon>();
  mount->m_weaponIndex = 0;
  mount->m_ammunition = 40;
  tank->m_weapons->Add(std::move(mount));
  tank->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(0, 60, 40, 30, 20));
  vehicles.Add(std::move(tank));

  auto gun = std::make_unique<CVehicle>();
  gun->m_name = "Gun";
  gun->m_viewRange = 40;
  gun->m_timeToMove = 30;
  gun->m_targetValue = 30;
  gun->m_threatValue = 20;
  auto fire = std::make_unique<CVCapIndirectFire>();
  fire->m_traverseTime = 1;
  fire->m_computeTime = 1;
  fire->m_shotTime = 1;
  fire->m_timeOfFlight = 2;
  auto rounds = std::make_unique<AmmoEntry>();
  rounds->index = 0;
  rounds->number = 30;
  fire->m_ifAmmo.push_back(std::move(rounds));
  gun->m_capabilities->Add(std::move(fire));
  gun->m_capabilities->Add(std::make_unique<CVCapFDC>());
  vehicles.Add(std::move(gun));

  auto observer = std::make_unique<CVehicle>();
  observer->m_name = "Observer";
  observer->m_speed = 4.0f;
  observer->m_viewRange = 200;
  auto eye = std::make_unique<CVCapObserver>();
  eye->m_range = 200;
  eye->m_movingRange = 100;
  observer->m_capabilities->Add(std::move(eye));
  vehicles.Add(std::move(observer));
  CPieceArray pieces;
  if (pictures) {
    if (!WriteVehiclePictures(base, options.platoonMarkers, pieces, error)) return false;
    const char* symbols[] = {"Tank Symbol", "Gun Symbol", "Observer Symbol"};
    for (int i = 0; i < vehicles.GetSize(); ++i) {
      vehicles.GetAt(i)->m_pieceGraphic = "Vehicle Picture";
      vehicles.GetAt(i)->m_natoPiece = symbols[i];
    }
  }
  if (!WriteObject(vehicles, base + ".veh", error)) return false;

  CSoundManager sounds;
  if (!WriteObject(sounds, base + ".smg", error)) return false;
  return WriteObject(pieces, base + ".pca", error);
}

// One side: platoons of tanks starting at `startX` driving to the meeting
// column, an artillery piece and an observer behind them. The units are
// written to `unitFile`, the hierarchy to `hierarchyFile`.
bool WriteSide(int side, const ScenarioOptions& options, const Layout& layout, CQorDatabase* db,
               const std::string& unitFile, const std::string& hierarchyFile, std::string* error) {
  Random random(options.seed * 7u + static_cast<uint32_t>(side) + 1u);
  const float w = static_cast<float>(layout.width);
  const float h = static_cast<float>(layout.height);
  const float startX = side == 0 ? w * 0.15f : w * 0.85f;
  const float meetX = w * 0.5f;
  const float backX = side == 0 ? w * 0.05f : w * 0.95f;
  CUnitArray list;
  list.m_fileName = unitFile;
  CHierarchyArray hierarchy;
  hierarchy.m_name = side == 0 ? "Blue force" : "Red force";
  hierarchy.m_side = side;
  const int n = options.unitsPerSide;
  const int size = options.platoonSize > 0 ? options.platoonSize : 1;
  std::unique_ptr<CHierarchyPlatoon> platoon;
  auto addUnit = [&](int vehicle, float x, float y, const std::vector<CPoint>& nodes,
                     const std::string& name) {
    auto unit = std::make_unique<CUnit>(db, vehicle);
    unit->m_name = name;
    unit->m_side = side;
    unit->m_x = x;
    unit->m_y = y;
    CNodeArray path;
    path.Add(std::make_unique<CNode>(x, y, nullptr));
    for (const CPoint& p : nodes) path.Add(std::make_unique<CNode>(float(p.x), float(p.y), nullptr));
    if (path.GetSize() > 1) path.GetAt(path.GetSize() - 1)->SetStop(false, CTimeSpan());
    const int index = list.Add(std::move(unit));
    list.GetUnit(index)->ReplacePath(index, 0, &path, db);
    return index;
  };
  for (int i = 0; i < n; ++i) {
    if (i % size == 0) {
      if (platoon) hierarchy.AddChild(std::move(platoon));
      platoon = std::make_unique<CHierarchyPlatoon>();
      platoon->m_name = (side == 0 ? "Blue " : "Red ") + std::to_string(i / size + 1);
      platoon->m_side = side;
      if (options.platoonMarkers) platoon->m_natoPiece = platoon->m_graphicPiece = kPlatoonMarkerName;
    }
    // Rows spread over the middle of the map, a little jitter each.
    const float row = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    const float y = h * (0.2f + 0.6f * row) + float(random.Rand() % 9) - 4.0f;
    const float x = startX + float(random.Rand() % 21) - 10.0f;
    const int meetY = static_cast<int>(h * 0.5f + (y - h * 0.5f) * 0.3f);
    const int index = addUnit(kTank, x, y, {{int(meetX), meetY}}, "Tank " + std::to_string(i + 1));
    auto element = std::make_unique<CHierarchyElement>();
    element->m_name = list.GetUnit(index)->m_name;
    element->m_unitIndex = index;
    element->m_unitArrayIndex = 0;
    element->m_isLeader = i % size == 0;
    // A marker stands at its platoon's leader, whom the opening elects.
    if (options.platoonMarkers && element->m_isLeader) {
      element->m_platoonLeaderCapable = 1;
      element->m_rank = 1;
    }
    platoon->AddChild(std::move(element));
  }
  if (platoon) hierarchy.AddChild(std::move(platoon));
  // The artillery and its observer stay back.
  const int gun = addUnit(kGun, backX, h * 0.5f, {}, side == 0 ? "Blue gun" : "Red gun");
  const int eye =
      addUnit(kObserverVehicle, startX, h * 0.55f, {{int(meetX - (side == 0 ? 60 : -60)), int(h * 0.5f)}},
              side == 0 ? "Blue observer" : "Red observer");
  auto support = std::make_unique<CHierarchyPlatoon>();
  support->m_name = side == 0 ? "Blue support" : "Red support";
  support->m_side = side;
  if (options.platoonMarkers) support->m_natoPiece = support->m_graphicPiece = kPlatoonMarkerName;
  for (int index : {gun, eye}) {
    auto element = std::make_unique<CHierarchyElement>();
    element->m_name = list.GetUnit(index)->m_name;
    element->m_unitIndex = index;
    element->m_unitArrayIndex = 0;
    element->m_isLeader = index == gun;
    if (options.platoonMarkers && element->m_isLeader) {
      element->m_platoonLeaderCapable = 1;
      element->m_rank = 1;
    }
    support->AddChild(std::move(element));
  }
  hierarchy.AddChild(std::move(support));
  list.SetSideAll(side);
  return WriteObject(list, unitFile, error) && WriteObject(hierarchy, hierarchyFile, error);
}

void WriteNames(CArchive& ar, std::initializer_list<std::string> names) {
  for (std::string n : names) ar.String(n);
}

}  // namespace

std::string ScenarioFileName(const ScenarioOptions& options) { return options.baseName + ".kzn"; }

bool WriteSmallScenario(const ScenarioOptions& options, std::string* error) {
  const std::string& base = options.baseName;
  Options mapOptions;
  mapOptions.seed = options.seed;
  mapOptions.baseName = base;
  Layout layout;
  if (!WriteMapSet(mapOptions, &layout, error)) return false;
  if (!WriteDatabase(base, options, error)) return false;

  CQorDatabase db;
  db.m_weaponListName = base + ".wep";
  db.m_vehicleListName = base + ".veh";
  db.m_soundListName = base + ".smg";
  db.m_pieceListName = base + ".pca";
  if (!db.LoadLists()) {
    if (error) *error = "the generated database did not load";
    return false;
  }
  if (!WriteSide(0, options, layout, &db, base + "_friendly.unt", base + "_friendly.hra", error) ||
      !WriteSide(1, options, layout, &db, base + "_enemy.unt", base + "_enemy.hra", error)) {
    return false;
  }

  // A minefield across the enemy's side of the meeting point.
  CObstacleArray enemyObstacles;
  enemyObstacles.m_name = base + "_enemy.eob";
  auto mines = std::make_unique<CObstacle>();
  mines->m_x = static_cast<float>(layout.width) * 0.6f;
  mines->m_y = static_cast<float>(layout.height) * 0.5f;
  mines->m_width = 10;
  mines->m_length = 40;
  mines->m_density = 50;
  mines->m_attitude = 0;
  enemyObstacles.Add(std::move(mines));
  if (!WriteObject(enemyObstacles, base + "_enemy.eob", error)) return false;
  if (options.friendlyObstacle) {
    CObstacleArray friendlyObstacles;
    friendlyObstacles.m_name = base + "_friendly.fob";
    auto wire = std::make_unique<CObstacle>();
    wire->m_x = static_cast<float>(layout.width) * 0.3f;
    wire->m_y = static_cast<float>(layout.height) * 0.5f;
    wire->m_width = 10;
    wire->m_length = 30;
    wire->m_density = 50;
    wire->m_type = CObstacle::kWire;
    friendlyObstacles.Add(std::move(wire));
    if (!WriteObject(friendlyObstacles, friendlyObstacles.m_name, error)) return false;
  }

  // Dug positions for each side near its start.
  for (int side : {0, 1}) {
    CHoleArray holes;
    holes.m_name = base + (side == 0 ? "_friendly.hoa" : "_enemy.hoa");
    for (int k = 0; k < 2; ++k) {
      auto hole = std::make_unique<CHole>();
      hole->m_x = static_cast<float>(layout.width) * (side == 0 ? 0.2f : 0.8f);
      hole->m_y = static_cast<float>(layout.height) * (0.45f + 0.1f * float(k));
      holes.Add(std::move(hole));
    }
    if (!WriteObject(holes, holes.m_name, error)) return false;
  }

  // Weather: a shower an hour into the battle.
  CQorEnvironment env;
  env.m_name = base + ".env";
  env.m_windSpeed = 3.0f;
  env.m_windDirection = 1.0f;
  if (CEventArray* events = env.GetEvents()) {
    auto rain = std::make_unique<CWeatherEvent>();
    rain->m_name = "Rain";
    rain->m_start = CTimeSpan(0, 1, 0, 0);
    rain->m_stop = CTimeSpan(0, 2, 0, 0);
    rain->m_viewReduction = 0.8f;
    events->Add(std::move(rain));
  }
  if (!WriteObject(env, env.m_name, error)) return false;

  // The scenario file: map, database, units, obstacles, holes and
  // environment, in the order of their presence flags.
  std::vector<uint8_t> kzn;
  {
    CArchive ar(&kzn);
    for (int16_t f : {1, 1, 1, options.obstacles ? 1 : 0, 1, 0, options.environment ? 1 : 0, 0})
      ar.WriteInt16(f);
    CTime start(2011, 4, 3, 10, 0, 0);
    ar.Time(start);
    CQorGameMap gmp;
    if (gmp.LoadFile(FileNames(mapOptions).gameMap) != 1) {
      if (error) *error = "the generated map did not load";
      return false;
    }
    gmp.Serialize(ar);
    db.Serialize(ar);
    CQorUnits units;
    units.SetFriendlyUnitFile(base + "_friendly.unt");
    units.SetPlanFiles(1, {base + "_enemy.unt"});
    units.SetHierarchyFile(0, base + "_friendly.hra");
    units.SetHierarchyFile(1, base + "_enemy.hra");
    units.SetOwnFileName(base + ".unl");
    units.SetFormationTemplateFile(options.formationTemplateFile);
    units.SetOrderSOPFile(options.orderSOPFile);
    units.Serialize(ar);
    if (options.obstacles)
      WriteNames(ar, {base + ".obs", "", base + "_enemy.eob",
                      options.friendlyObstacle ? base + "_friendly.fob" : ""});
    WriteNames(ar, {base + ".hol", "", base + "_enemy.hoa", base + "_friendly.hoa"});
    if (options.environment) env.Serialize(ar);
    ar.Flush();
  }
  const auto path = App().GetFolders().Data() / ScenarioFileName(options);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(kzn.data(), 1, kzn.size(), f) != kzn.size()) {
    if (f) std::fclose(f);
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  std::fclose(f);
  return true;
}

}  // namespace qor::mapgen
