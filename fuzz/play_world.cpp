/*
 * Builds one offscreen world of play and lends it to successive plays, so its map, database and
 * pictures are loaded once. World() makes it on first use, and the Play constructor then makes its
 * application current and clears what the previous input left in the shared fakes. While a play
 * lasts, the target works on that shared world and moves its clock through TickUnits; the
 * destructor then puts back the application that was current before. A change made to the map or
 * the database is not undone between plays. WriteSmallScenarioBase stands apart and only writes
 * files, through an application of its own.
 */
#include "fuzz/play_world.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_drawing_fixtures.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::fuzz {

namespace {

PlayWorld& World() {
  static PlayWorld* made = nullptr;
  if (made == nullptr) {
    // The world's application stands in only while a play lasts.
    AppServices* previous = HasApp() ? &App() : nullptr;
    static PlayWorld world;
    made = &world;
    SetApp(previous);
  }
  return *made;
}

}  // namespace

PlayWorld::PlayWorld() : drawing(std::make_unique<testing::UnitDrawingScene>(fixture)) {
  if (!fixture.loaded || !drawing->loaded || !screen.Create(640, 480)) std::abort();
  fixture.app.SetScreen(&screen);
  if (map.LoadFile("small.gmp") != 1 || map.LoadParts(&screen) != 1) std::abort();

  // A gun that directs its own fire, with high explosive and smoke rounds.
  CVehicleArray* vehicles = db.GetVehicleList();
  const struct {
    const char* name;
    int type;
  } rounds[] = {{"HE", 0x1}, {"Smoke", 0x10}};
  for (const auto& r : rounds) {
    auto ammo = std::make_unique<CIFAmmo>();
    ammo->m_name = r.name;
    ammo->m_munitionType = r.type;
    ammo->m_range = 1000;
    ammo->m_blastRadius = 5;
    ammo->m_lethality = 1.0f;
    vehicles->GetIFAmmo()->Add(std::move(ammo));
  }
  auto gun = std::make_unique<CVehicle>();
  gun->m_name = "Gun";
  gun->m_pieceGraphic = "TankPic";
  gun->m_natoPiece = "Tank Symbol";
  gun->m_viewRange = 40;
  auto record = std::make_unique<CVCapIndirectFire>();
  record->m_traverseTime = 1;
  record->m_computeTime = 1;
  record->m_shotTime = 1;
  record->m_timeOfFlight = 2;
  // The indexes 0 and 1 follow the order in which the rounds were added above, HE first, then
  // Smoke, so the two loops must stay in step.
  for (int i = 0; i < 2; ++i) {
    auto entry = std::make_unique<AmmoEntry>();
    entry->index = i;
    entry->number = 6;
    record->m_ifAmmo.push_back(std::move(entry));
  }
  gun->m_capabilities->Add(std::move(record));
  gun->m_capabilities->Add(std::make_unique<CVCapFDC>());
  vehicles->Add(std::move(gun));
  // Read after the add, when the gun is the last entry: with seven vehicles this gives 6.
  gunVehicle = vehicles->GetSize() - 1;

  auto ticking = std::make_unique<testing::FakeMilliClock>();
  // The raw pointer is taken before the move, because the application owns the clock from then on
  // and this is the only way left to set its time.
  clock = ticking.get();
  fixture.app.SetMilliClock(std::move(ticking));
  fixture.app.unitsComponent = &units;
  fixture.app.documentServices = &document;
  services.units = &units;
  services.db = &db;
  services.map = &map;
}

// An existing file of that name is overwritten. With size 0 the data is never read and an empty
// file is left.
void PlayWorld::Place(const char* name, const uint8_t* data, size_t size) const {
  const std::filesystem::path path = fixture.data / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

PlayWorld::~PlayWorld() = default;

CQorGameMap& PlayWorld::HelpMapWorld() {
  if (!m_helpMapWorld) {
    m_helpMapWorld = std::make_unique<CQorGameMap>();
    if (m_helpMapWorld->LoadFile("small.gmp") != 1 || m_helpMapWorld->LoadParts(&screen) != 1) std::abort();
  }
  return *m_helpMapWorld;
}

// World() runs before m_previous is read, since the members are declared in that order. The first
// call therefore has already put the earlier application back, and that one is remembered, not the
// world's own.
Play::Play() : world(World()), m_previous(HasApp() ? &App() : nullptr) {
  SetApp(&world.fixture.app);
  testing::FakeApp& app = world.fixture.app;
  app.messages.clear();
  app.fileDialogs.clear();
  app.textWindows.clear();
  app.State().builder = false;
  app.GetFolders().SetCurrentToData();
  testing::FakeUnits& units = world.units;
  units.units.clear();
  units.platoons.clear();
  units.effects.clear();
  units.ordersToPlatoons.clear();
  units.calls.clear();
  // The loop variable is a reference to the pointer, so the entries themselves are emptied and not
  // copies of them.
  for (CHierarchyArray*& h : units.hierarchies) h = nullptr;
  units.sopList = nullptr;
  units.templates = nullptr;
  world.document.calls.clear();
  world.clock->now = 5000;
  app.SetClockRunning(true);
}

// The world outlives the play, so pointers to a target's own objects must not stay in it. Effects,
// orders and recorded calls remain until the next play's constructor clears them.
Play::~Play() {
  testing::FakeUnits& units = world.units;
  units.units.clear();
  units.platoons.clear();
  for (CHierarchyArray*& h : units.hierarchies) h = nullptr;
  units.sopList = nullptr;
  units.templates = nullptr;
  world.fixture.app.SetClockRunning(false);
  SetApp(m_previous);
}

// The clock moves once for the whole list, not once per unit. A null entry is skipped but keeps
// its place: in {null, u}, u ticks with index 1, and no unit gets the true that goes with index 0.
void Play::TickUnits(CUnit* const* list, int count, uint32_t ms) {
  world.clock->now += ms;
  for (int i = 0; i < count; ++i) {
    if (list[i] == nullptr) continue;
    int arrived = 0;
    int flags = 0;
    list[i]->Tick(&world.map, &world.db, nullptr, nullptr, i == 0, &arrived, &flags, &world.units, i, 0);
  }
}

void WriteSmallScenarioBase(const std::filesystem::path& base, const mapgen::ScenarioOptions& options) {
  std::filesystem::create_directories(base / "Data");
  std::filesystem::create_directories(base / "Savegame");
  testing::FakeApp writer;
  writer.GetFolders().SetBase(base);
  writer.GetFolders().SetCurrentToData();
  std::string error;
  if (!mapgen::WriteSmallScenario(options, &error)) std::abort();
}

}  // namespace qor::fuzz
