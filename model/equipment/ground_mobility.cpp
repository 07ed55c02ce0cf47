/*
 * Walks from the game map to its terrain, and from the application to the open document's weather
 * events, giving null or false as soon as a link is missing.
 */
#include "model/equipment/ground_mobility.h"

#include "common/app_services.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_type.h"
#include "model/scenario/document_services.h"
#include "model/scenario/event_array.h"

namespace qor {

const CElevationMap* GroundOf(const CQorGameMap* map) { return map ? map->GetElevationMap() : nullptr; }

bool HasLoadedTerrain(const CQorGameMap* map) {
  const CElevationMap* ground = GroundOf(map);
  return ground && ground->GetTerrain() && !ground->GetTerrain()->m_types.IsEmpty();
}

CTerrainType* TerrainTypeOf(const CQorGameMap* map, const CTerrain* area) {
  const CElevationMap* ground = GroundOf(map);
  if (!ground || !ground->GetTerrain() || !area) return nullptr;
  // The cast drops const from what TypeOf returns, so a write through the pointer reaches that
  // same object, not a copy.
  return const_cast<CTerrainType*>(ground->GetTerrain()->TypeOf(*area));
}

const CEventArray* ScenarioWeather() {
  // HasApp() is asked before App(), so without an application the answer is simply null.
  DocumentServices* document = HasApp() ? App().GetDocumentServices() : nullptr;
  const CQorEnvironment* environment = document ? document->GetEnvironment() : nullptr;
  return environment ? environment->GetEvents() : nullptr;
}

}  // namespace qor
