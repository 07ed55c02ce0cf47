#pragma once

// The generated 6 x 4 km map the movement and combat benchmarks run on,
// written into the application's base folder and loaded with its parts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/random.h"
#include "display/screen.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/obstacle_array.h"
#include "tools/mapgen/map_generator.h"

namespace qor::bench {

// Ends the program when the map cannot be made: no figure would mean anything.
inline void LoadGeneratedMap(mapgen::Layout* layout, CScreen* screen, CQorGameMap* map) {
  std::string error;
  if (!mapgen::WriteMapSet({3, "bench"}, layout, &error) || !screen->Create(640, 480) ||
      !map->LoadFile("bench.gmp") || !map->LoadParts(screen)) {
    std::fprintf(stderr, "the generated map did not load: %s\n", error.c_str());
    std::exit(1);
  }
}

// `count` obstacles of assorted sizes and attitudes scattered over the map.
inline void ScatterObstacles(CObstacleArray* obstacles, const mapgen::Layout& layout, Random& random,
                             int count) {
  auto coord = [&](int extent) { return float(random.Rand()) / 32767.0f * float(extent); };
  for (int i = 0; i < count; ++i) {
    obstacles->AddObstacle(coord(layout.width), coord(layout.height), random.Rand() % 6400, 10 + i % 20,
                           40 + i % 60, 100, 0, 0, 0, nullptr);
  }
}

}  // namespace qor::bench
