#pragma once

#include <gtest/gtest.h>

#include <string>

#include "display/screen.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/realistic_map.h"

namespace qor::testing {

// Writes a generated map set named `name` whose ground is the realistic
// 20 x 20 km map, and loads it into `map` drawn on `screen`.
inline void LoadRealisticGameMap(const std::string& name, CScreen& screen, CQorGameMap& map) {
  std::string error;
  const mapgen::Options options{3, name};
  ASSERT_TRUE(mapgen::WriteMapSet(options, nullptr, &error)) << error;
  ASSERT_TRUE(mapgen::BuildRealisticMap({1, 0})->SaveFile(mapgen::FileNames(options).elevation));
  ASSERT_TRUE(screen.Create(320, 240));
  ASSERT_EQ(map.LoadFile(name + ".gmp"), 1);
  ASSERT_EQ(map.LoadParts(&screen), 1);
  ASSERT_NE(map.GetElevationMap(), nullptr);
  ASSERT_NE(map.GetElevationMap()->GetTerrain(), nullptr);
}

}  // namespace qor::testing
