#pragma once

class CElevationMap;
class CEventArray;
class CQorGameMap;
class CTerrain;
class CTerrainType;

namespace qor {

// What the vehicle records read of the ground and the weather: the game
// map's loaded elevation map and terrain, and the event list of the open
// document's environment. Callers pass the map; the weather comes from the
// document's services. Each answer for a missing part is stated here.

// The map's elevation map, null without a map or one not loaded.
const CElevationMap* GroundOf(const CQorGameMap* map);
// True when the map has a loaded elevation map with terrain types.
bool HasLoadedTerrain(const CQorGameMap* map);
// The terrain type of the area on the map; null without a map, terrain or
// area, or for a type index outside the map's types.
CTerrainType* TerrainTypeOf(const CQorGameMap* map, const CTerrain* area);
// The weather events of the open document: null while no scenario is open,
// it has no environment or the environment holds no event list.
const CEventArray* ScenarioWeather();

}  // namespace qor
