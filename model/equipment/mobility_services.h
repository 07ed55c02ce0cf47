#pragma once

class CQorGameMap;
class CTerrain;
class CTerrainType;

namespace qor {

// What the vehicle records ask of the ground, the terrain and the weather of
// the scenario shown in the main window. The program installs an
// implementation over its map and document; without one every vehicle moves
// everywhere at full speed and no terrain stops it.
class MobilityServices {
 public:
  virtual ~MobilityServices() = default;

  // --- weather of the document shown ------------------------------------
  // True when the shown document has an environment component that is
  // present and holds an event list.
  virtual bool HasWeather() { return false; }
  // The event list's weather movement factor: the first answer other than
  // -99.0 of its weather events, or 1.0.
  virtual float WeatherMoveFactor(int typeBits, float factor, CTerrain* area) { return 1.0f; }

  // --- the game map's elevation map --------------------------------------
  // The terrain-and-slope factor of a step; sets *blocked and *area.
  virtual float MoveFactorBetween(CQorGameMap* map, float x1, float y1, float x2, float y2, int moverClass,
                                  int* blocked, CTerrain** area) {
    return 1.0f;
  }
  // True when the map has an elevation map that is loaded and has terrain types.
  virtual bool HasLoadedTerrain(CQorGameMap* map) { return false; }
  // Ground elevation at a map position, whole metres.
  virtual int ElevationAt(CQorGameMap* map, float x, float y) { return 0; }
  // The terrain type at the area's type index; null when the index lies
  // outside the map's terrain types.
  virtual CTerrainType* TerrainTypeOf(CQorGameMap* map, CTerrain* area) { return nullptr; }
  // Whether the area is water; *moveFactor gets its type's move factor
  // (-99.0 without an area).
  virtual bool IsWater(CTerrain* area, CQorGameMap* map, float* moveFactor) {
    *moveFactor = -99.0f;
    return false;
  }
  // True when the position is blocked for the mover class (no obstacles).
  virtual bool IsPositionBlocked(CQorGameMap* map, float x, float y, int moverClass) { return false; }

  // --- terrain types -----------------------------------------------------
  virtual float TypeMoveFactor(const CTerrainType* type) { return 1.0f; }
  // Height of the type's cover, whole metres.
  virtual int TypeHeight(const CTerrainType* type) { return 0; }
  // True when some attribute of the type is a water attribute.
  virtual bool TypeHasWater(const CTerrainType* type) { return false; }
  // True when the type has a structure attribute and its first structure
  // attribute refuses the mover class.
  virtual bool TypeStructureRefuses(const CTerrainType* type, int moverClass) { return false; }
};

// The installed services; a do-nothing instance when none is installed.
MobilityServices& Mobility();
// Installs `services` (null restores the do-nothing instance); returns the previous one.
MobilityServices* SetMobility(MobilityServices* services);

}  // namespace qor
