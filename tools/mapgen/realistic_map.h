#pragma once

#include <cstdint>
#include <memory>

class CElevationMap;

namespace qor::mapgen {

// A 20 x 20 km ground model like the maps players build: rolling hills,
// roads and rivers cut into pieces of a few kilometres, lakes, forests of
// 12 to 32 corners, small woods, and towns of building structures.
struct RealisticOptions {
  uint32_t seed = 1;
  // About how many terrain areas; 0 for the usual mix of several hundred.
  // Every kind scales with it, so small and large maps look alike.
  int areas = 0;
};

// Terrain type indexes of the realistic map, in list order.
enum RealisticType { kRealRoad, kRealRiver, kRealLake, kRealForest, kRealWood, kRealTown, kRealBuilding };

// The map in memory, with its terrain; nothing is written. Takes well under
// a second, so tests may build it.
std::unique_ptr<CElevationMap> BuildRealisticMap(const RealisticOptions& options = {});

}  // namespace qor::mapgen
