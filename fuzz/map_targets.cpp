// The map's parts: elevation and game map, environment, obstacles, holes,
// graphics, the help map (also in play on the small map), the tile map and
// pictures.
#include <limits>
#include <string>
#include <vector>

#include "common/archive.h"
#include "display/bitmap_image.h"
#include "display/dib.h"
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
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_order.h"
#include "model/scenario/event_array.h"
#include "model/units/unit.h"
#include "tests/model/forces/tree_fixtures.h"

namespace qor::fuzz {

namespace fs = std::filesystem;

int Elevation(const uint8_t* data, size_t size) {
  Place("fuzz.emp", data, size);
  CElevationMap map;
  try {
    // Bad data may be reported by a false return or by an ArchiveError; both count as an ordinary
    // refusal.
    if (!map.LoadFile("fuzz.emp")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(map);
  // The centre serves as the far end of the sight lines, so it follows whatever size was loaded.
  const float cx = map.m_width * 0.5f, cy = map.m_height * 0.5f;
  (void)map.ElevationAt(cx, cy);
  float bearing = 0, range = 0, visibility = 0;
  map.LineOfSight(0, 0, cx, cy, 2.0f, 2.0f, &bearing, &range, &visibility, nullptr, 1, 1);
  // Detection's lines: kept ends, samples tried first (some past the line's
  // end) and a bar the loaded cover may stop the walk at.
  if (map.GetTerrain()) {
    // The probe is built on a reference to the terrain, so it has to stay inside the null check.
    const TerrainProbe probe(*map.GetTerrain());
    const LineEnd from = map.LineEndAt(0, 0, 2.0f, 1, &probe);
    const LineEnd to = map.LineEndAt(cx, cy, 2.0f, 2, &probe);
    SightHint hint;
    // Each try is a single bit, three places above the last: 1, 8, 64 and so on.
    for (int t = 0; t < SightHint::kTries; ++t) hint.tries[t] = 1 << (3 * t);
    hint.fromTarget = 2;
    // On a 400 by 200 map, cx is 200 and cy is 100, so the two values are 150 and 180.
    const SightBar bar(0.5f * (cx + cy), 0.6f * (cx + cy));
    bool belowBar = false;
    map.LineOfSightBetween(from, to, &bearing, &range, &visibility, nullptr, &probe, &hint, &bar, &belowBar);
    // The same two ends are used in reverse, with the hint and belowBar passed on without a reset,
    // so whatever the first call wrote there is carried into this one.
    map.LineOfSightAtElevationBetween(to, -99, from, 100, &bearing, &range, &visibility, nullptr, &probe,
                                      &hint, &bar, &belowBar);
  }
  int blocked = 0;
  CTerrain* area = nullptr;
  // A short move of 10 along x from the centre, made only when there is terrain to cross.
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
  // An environment can load without events, so the weather questions are asked only when the list
  // exists.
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
  // The stored form is checked before the lookups, so the check sees the list just as it was
  // loaded.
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

namespace {

// The help map as the small map's own in play: the route-entry and
// support-by-fire searches at headings and bearings of every kind, a route
// across it for a unit, an area formation looking for its positions, and
// the builder drawing it at two zooms.
void PlayHelpMap(const uint8_t* data, size_t size) {
  Play play;
  PlayWorld& w = play.world;
  // The data is placed again through this world, since its own map loads the help map by name.
  w.Place("fuzz.aim", data, size);
  CQorGameMap& map = w.HelpMapWorld();
  // Only a return of exactly 1 counts as loaded; the pointer is still checked afterwards, as the
  // searches go through it.
  if (map.LoadAIHelpMap("fuzz.aim") != 1) return;
  const CAITerrainArray* help = map.GetAIHelpMap();
  if (!help) return;
  // Besides ordinary headings, the list has huge finite values and infinity. At 1e30 a float
  // cannot hold the added 1.0, so the sector search below gets equal start and end bearings.
  const float headings[] = {0.0f, 2.0f, -3.0f, 1e30f, -1e30f, std::numeric_limits<float>::infinity()};
  for (float heading : headings) {
    // Each heading is searched in both modes, twelve calls in all, with the outputs declared
    // afresh so that no call sees the route or index of the one before.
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
  // The path is reset to the unit's own position, so the route built next starts where the unit
  // stands.
  unit.m_path->ResetToPoint(50.0f, 50.0f, false);
  // The unit is entered under its key before the route, the ticks and the formation searches, as
  // the latter are handed this unit table.
  w.units.units[{0, 0, 0}] = &unit;
  unit.BuildRouteTo(900.0f, 400.0f, 0, 0, &w.db, &map, nullptr, -99.0f, true, false, false);
  CUnit* ticking[] = {&unit};
  // The route has to exist before these passes, which tick the one unit in the array four times.
  for (int pass = 0; pass < 4; ++pass) play.TickUnits(ticking, 1, 500);
  CHierarchyPlatoon platoon;
  platoon.m_spacing = 5;
  platoon.AddChild(testing::TreeElement("E", 0));
  platoon.m_path->ResetToPoint(300.0f, 300.0f, false);
  std::vector<CUnit*> combat = {&unit};
  const std::vector<CUnit*> none;
  // A platoon without children, passed beside the one that has an element, so the placement also
  // meets an empty tree.
  CHierarchyPlatoon noElements;
  // A new formation is made for each name, so nothing found for the first carries into the second.
  for (const char* name : {".SBF/Defense.", ".Position Area."}) {
    CUOrdPlatoonFormation area(name);
    area.BuildAreaPlaces(300.0f, 300.0f, 1.0f, &combat, &none, &platoon, &noElements, &platoon, nullptr,
                         &w.db, &w.units, &map);
  }
  // Set only after the route and formation work, so this function turns the builder state on for
  // the drawing alone.
  w.fixture.app.State().builder = true;
  for (int step : {-88, -99}) {
    map.Zoom(step, nullptr);
    // The scroll is repeated after each zoom, so both drawings start from map pixel 0, 0.
    map.ScrollToMapPixel(0, 0);
    map.Draw(w.screen.GetBackBuffer(), CQorGameMap::kDrawAIHelpMap);
  }
}

}  // namespace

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
  // Comparing the stored records tests the contents that get saved, so the two objects may differ
  // in memory addresses without aborting.
  if (testing::StoreRecord(copy) != testing::StoreRecord(map)) std::abort();
  CAITerrain* found = nullptr;
  (void)map.FindBlockingAt(100, 100, &found, 1);
  float hx = 0, hy = 0;
  int second = 0;
  (void)map.FindLineObstruction(0, 0, 300, 300, &hx, &hy, &found, &second, nullptr, nullptr, 1, 0, 0);
  // Data gets this far only if it loaded on its own and its copy matched. Both plays take the raw
  // bytes, not the map above, so the lookups made here cannot affect them.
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
  // A map that was read must also be writable, so a failed write aborts instead of counting as a
  // refusal.
  if (!map.WriteFile(out.c_str())) std::abort();
  CTileMap again(nullptr, nullptr);
  // The second map starts empty, so its cells can come only from the written file. They are
  // compared only if that read succeeded, and any difference aborts.
  if (!again.ReadFile(out.c_str()) || again.m_cells != map.m_cells) std::abort();
  return 0;
}

int Bitmap(const uint8_t* data, size_t size) {
  const fs::path path = Place("fuzz.bmp", data, size);
  CDib dib;
  // The two readers are independent: this one takes a copy of the bytes in memory, the image below
  // loads the placed file, and a refusal by one does not skip the other.
  if (dib.ReadBytes(std::vector<uint8_t>(data, data + size))) {
    CSize got;
    (void)dib.MakeBitmap(&got);
  }
  BitmapImage image;
  if (image.Load(path.string())) (void)image.Width();
  return 0;
}

}  // namespace qor::fuzz
