#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "common/app_services.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/game_map.h"
#include "model/orders/order_services.h"
#include "tests/model/scenario/fake_document.h"
#include "tests/model/units/unit_fixtures.h"

class CUnit;
class CHierarchyPlatoon;

namespace qor::testing {
struct UnitDrawingScene;
}

namespace qor::mapgen {
struct ScenarioOptions;
}  // namespace qor::mapgen

namespace qor::fuzz {

// Writes the small scenario with those options into the base folder (its
// "Data" and "Savegame" made first); aborts when it cannot.
void WriteSmallScenarioBase(const std::filesystem::path& base, const mapgen::ScenarioOptions& options);

// The small world of play that the targets of play files go on into: the
// small map drawn into an offscreen 640 x 480 buffer, a database of seven
// vehicles with their pictures (the last a gun with two kinds of rounds),
// the units component, the document and a clock the target moves. Made
// once per program; it is the application only while a `Play` lasts.
class PlayWorld {
 public:
  PlayWorld();
  ~PlayWorld();
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  // The input under `name` in the world's data folder.
  void Place(const char* name, const uint8_t* data, size_t size) const;
  // A second small map, whose help map the help-map target replaces.
  CQorGameMap& HelpMapWorld();

  CScreen screen;  // outlives every picture
  testing::TwoVehicleDatabase fixture;
  std::unique_ptr<testing::UnitDrawingScene> drawing;  // the pictures
  CQorDatabase& db = fixture.db;
  CQorGameMap map;
  testing::FakeUnits units;
  testing::FakeDocument document;
  testing::FakeMilliClock* clock = nullptr;
  OrderServices services;
  int gunVehicle = -1;

 private:
  std::unique_ptr<CQorGameMap> m_helpMapWorld;
};

// Makes the world the application for its lifetime, with the state the
// previous input left cleared and the clock running from a fixed time.
class Play {
 public:
  Play();
  ~Play();
  Play(const Play&) = delete;
  Play& operator=(const Play&) = delete;

  PlayWorld& world;

  // Moves the clock on and runs every registered unit's tick.
  void TickUnits(CUnit* const* units, int count, uint32_t ms);
  // Draws with the map at one view pixel per map unit and at its smallest
  // zoom, the back buffer cleared before each; `draw` does the drawing.
  template <class F>
  void DrawAtTwoZooms(F&& draw) {
    for (int step : {-88, -99}) {
      world.map.Zoom(step, nullptr);
      if (step == -88) world.map.Zoom(1, nullptr);
      world.map.ScrollToMapPixel(0, 0);
      world.screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
      draw();
    }
  }

 private:
  AppServices* m_previous;
};

}  // namespace qor::fuzz
