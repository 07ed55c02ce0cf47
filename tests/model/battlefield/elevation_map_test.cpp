#include "model/battlefield/elevation_map.h"

#include <gtest/gtest.h>

#include "tests/model/battlefield/ground_fixtures.h"

namespace {

TEST(ElevationMap, Compiles) {
  CElevationMap map;
  map.CreateGrid(100, 100, 5);
  EXPECT_EQ(map.ElevationAt(50, 50), 5);
}

}  // namespace
