#pragma once

namespace qor {

// The kinds of names "protect.txt" lists, in the order each line is searched
// for their keys. The save-side kinds name files the shipped data carries,
// which a saver refuses in the Vantage Suite mode.
enum class ProtectKind {
  FileName,      // "[File Name]": scenario file titles, compared exactly
  ScenarioName,  // "[Scenario Name]": scenario display names, compared exactly
  GameMap,       // "[Game Map Name]": + ".gmp"
  ElevationMap,  // "[Elevation Map Name]": + ".emp"
  AIMap,         // "[AI Map Name]": + ".aim"
  Database,      // "[Database Name]": + ".dbs"
  WeaponList,    // "[Weapon Name]": + ".wep"
  VehicleList,   // "[Vehicle Name]": + ".veh"
};
inline constexpr int kProtectKindCount = 8;

}  // namespace qor
