#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/archive.h"

namespace qor::mapgen {

struct DemoOptions {
  uint32_t seed = 1;
  std::string baseName = "Demo";  // the scenario is `<baseName>.kzn`
};

// Where the demo battle stands, in map units (x east, y north) on the
// 2000 x 2000 map: the enemy attacks from the west over the friendly
// minefield onto the objective the friendly side holds.
struct DemoLayout {
  static constexpr int kSide = 2000;
  CRect battleBox{550, 1250, 1500, 750};   // left, top (north), right, bottom: cleared ground
  CRect objective{1060, 1060, 1160, 940};  // the enemy's objective, the friendly side's position
  // The ground both missions judge: the objective with the mechanised
  // company's dug-in line south of it, so that holding the position counts
  // however its tanks fare.
  CRect position{1040, 1210, 1200, 900};
  // The defender wins by holding the position this long.
  int holdMinutes = 40;
  CPoint minefield{1010, 1000};  // centre; long north to south
  int minefieldLength = 160;
  int minefieldWidth = 12;
  CPoint lane{1010, 1060};  // a lane left open for the defenders' own use
  CPoint orp{860, 1000};    // the attacker's objective rally point
  CPoint sbf{940, 1120};    // the attacker's support-by-fire position
  int enemyStartX = 700;
  int friendlyArtilleryX = 1420;
  int enemyArtilleryX = 600;
};

// What the generator wrote, one data-folder file name each, in writing
// order (the scenario file last).
struct DemoFiles {
  std::vector<std::string> written;
  void Add(const std::string& name) { written.push_back(name); }
};

// Writes the demo scenario and everything the game loads with it into the
// application's data folder through the project's own classes: the
// 20 x 20 km map set, the equipment database with its pictures and
// sounds, the game's marker and interface pictures, both forces with their
// orders, obstacles and holes, the environment, the missions, the
// operations order and the scenario file. The same seed gives the same
// bytes. False with `error` set when something cannot be written.
bool WriteDemoScenario(const DemoOptions& options, DemoFiles* files, std::string* error);

std::string DemoScenarioFileName(const DemoOptions& options);

// The text of the base folder's "protect.txt" that keeps the builder from
// overwriting what ships with the demo: the scenario's file title and
// display name, its game map, elevation map, AI help map, database, weapon
// and vehicle lists.
std::string DemoProtectListText(const DemoOptions& options);

// --- parts, each writing into the data folder -----------------------------------

// The map set (elevation with terrain, colour and contour tiles, tile map,
// AI help map, ".gmp"); the battle box cleared of water, woods and towns.
bool WriteDemoMap(const DemoOptions& options, const DemoLayout& layout, DemoFiles* files, std::string* error);

// The game's own marker sheets and pieces, the interface pictures the
// settings name by default and the administrative sounds.
bool WriteGamePictures(DemoFiles* files, std::string* error);

// The pictures of the equipment database: vehicle silhouettes by heading,
// unit symbols, flashes and bursts; and its sounds.
bool WriteEquipmentPictures(const std::string& base, DemoFiles* files, std::string* error);

// A short mono 16-bit wave file: `kind` 0 a shot (noise burst), 1 an
// impact (low rumble), 2 an engine (hum), 3 a click, 4 a two-tone notice.
bool WriteSound(const std::string& name, int kind, uint32_t seed, DemoFiles* files, std::string* error);

// The names the equipment pictures carry.
struct EquipmentPictureNames {
  static constexpr const char* kSymbolList = "Demo Symbols";
  static constexpr const char* kSymbolSheet = "_symbols.bmp";
};

// Vehicle kinds of the demo database, in list order.
enum DemoVehicle {
  kDemoTank,
  kDemoCarrier,
  kDemoRifleTeam,
  kDemoScout,
  kDemoHowitzer,
  kDemoTowedGun,
  kDemoMortar,
  kDemoPlough,
  kDemoEngineer,
  kDemoMineLayer,
  kDemoAirDefence,
  kDemoRadar,
  kDemoHelicopter,
  kDemoObserver,
  kDemoVehicleCount
};

// Picture and symbol names of a demo vehicle kind.
const char* DemoVehicleName(int kind);
const char* DemoSymbolName(int kind);

}  // namespace qor::mapgen
