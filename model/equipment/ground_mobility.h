#pragma once

#include "model/equipment/mobility_services.h"

class CQorEnvironment;

namespace qor {

// The vehicle records' ground and weather on the loaded scenario: terrain and
// slope from the game map's elevation map and terrain types, weather from the
// environment's event list. The document shown in the main window sets the
// environment when its environment component is present, and clears it when
// it closes; without one every step is at full speed.
class GroundMobility : public MobilityServices {
 public:
  // The environment of the document shown, and the game map its weather
  // looks up water on; null for none.
  void SetScene(CQorGameMap* map, const CQorEnvironment* environment) {
    m_map = map;
    m_environment = environment;
  }

  bool HasWeather() override;
  float WeatherMoveFactor(int typeBits, float factor, CTerrain* area) override;
  float MoveFactorBetween(CQorGameMap* map, float x1, float y1, float x2, float y2, int moverClass,
                          int* blocked, CTerrain** area) override;
  bool HasLoadedTerrain(CQorGameMap* map) override;
  int ElevationAt(CQorGameMap* map, float x, float y) override;
  CTerrainType* TerrainTypeOf(CQorGameMap* map, CTerrain* area) override;
  bool IsWater(CTerrain* area, CQorGameMap* map, float* moveFactor) override;
  bool IsPositionBlocked(CQorGameMap* map, float x, float y, int moverClass) override;
  float TypeMoveFactor(const CTerrainType* type) override;
  int TypeHeight(const CTerrainType* type) override;
  bool TypeHasWater(const CTerrainType* type) override;
  bool TypeStructureRefuses(const CTerrainType* type, int moverClass) override;

 private:
  CQorGameMap* m_map = nullptr;
  const CQorEnvironment* m_environment = nullptr;
};

}  // namespace qor
