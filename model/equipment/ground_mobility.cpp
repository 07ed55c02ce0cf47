#include "model/equipment/ground_mobility.h"

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_type.h"
#include "model/scenario/event_array.h"

namespace qor {

bool GroundMobility::HasWeather() { return m_environment && m_environment->GetEvents(); }

float GroundMobility::WeatherMoveFactor(int typeBits, float factor, CTerrain* area) {
  if (!HasWeather()) return 1.0f;
  float mf;
  const bool onWater = area && IsWater(area, m_map, &mf);
  return m_environment->GetEvents()->GetWeatherMoveReduction(typeBits, factor, onWater);
}

float GroundMobility::MoveFactorBetween(CQorGameMap* map, float x1, float y1, float x2, float y2,
                                        int moverClass, int* blocked, CTerrain** area) {
  const CElevationMap* ground = map ? map->GetElevation() : nullptr;
  if (!ground) return 1.0f;
  return ground->MoveFactorBetween(x1, y1, x2, y2, moverClass, blocked, area);
}

bool GroundMobility::HasLoadedTerrain(CQorGameMap* map) {
  const CElevationMap* ground = map ? map->GetElevation() : nullptr;
  return ground && ground->GetTerrain() && !ground->GetTerrain()->m_types.IsEmpty();
}

int GroundMobility::ElevationAt(CQorGameMap* map, float x, float y) {
  const CElevationMap* ground = map ? map->GetElevation() : nullptr;
  return ground ? ground->ElevationAt(x, y) : 0;
}

CTerrainType* GroundMobility::TerrainTypeOf(CQorGameMap* map, CTerrain* area) {
  const CElevationMap* ground = map ? map->GetElevation() : nullptr;
  if (!ground || !ground->GetTerrain() || !area) return nullptr;
  return const_cast<CTerrainType*>(ground->GetTerrain()->TypeOf(*area));
}

bool GroundMobility::IsWater(CTerrain* area, CQorGameMap* map, float* moveFactor) {
  *moveFactor = -99.0f;
  const CTerrainType* type = TerrainTypeOf(map, area);
  if (!type) return false;
  *moveFactor = type->m_moveFactor;
  return type->GetWater() != nullptr;
}

bool GroundMobility::IsPositionBlocked(CQorGameMap* map, float x, float y, int moverClass) {
  return map && map->IsPositionBlocked(x, y, nullptr, moverClass, 0, -99) != 0;
}

float GroundMobility::TypeMoveFactor(const CTerrainType* type) { return type->m_moveFactor; }
int GroundMobility::TypeHeight(const CTerrainType* type) { return type->m_height; }
bool GroundMobility::TypeHasWater(const CTerrainType* type) { return type->GetWater() != nullptr; }

bool GroundMobility::TypeStructureRefuses(const CTerrainType* type, int moverClass) {
  return type->HasStructure() && type->StructureRefusesClass(moverClass);
}

}  // namespace qor
