#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "display/screen.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/node_array.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/units/unit_fixtures.h"

namespace qor::testing {

// A flat 4 x 2 km map (400 x 200 map units, so routes may lay 40 nodes)
// whose houses refuse vehicles: each test names the houses it needs, as
// rectangles x0, y0, x1, y1 in map units. The two-vehicle database is at
// hand for units on it.
class RouteMapTest : public ::testing::Test {
 protected:
  using Box = std::array<int, 4>;

  RouteMapTest() : set(app) { screen.Create(400, 300); }

  // Loads a map holding the houses (and, when given, the AI help map).
  void UseMap(const std::vector<Box>& houses, const std::string& aim = "empty.aim") {
    CElevationMap emp;
    emp.m_name = "route.emp";
    emp.CreateGrid(400, 200, 100);
    emp.ComputeGridLineOffsets();
    AddType(emp, "Forest", 0.5f, 0.5f, 15);
    AddType(emp, "House", 1.0f, 1.0f, 8, true);
    for (const Box& b : houses) AddArea(emp, 1, b[0], b[1], b[2], b[3]);
    ASSERT_EQ(emp.SaveFile("route.emp"), 1);
    set.WriteManifest("route.gmp", "route.emp", aim);
    map = std::make_unique<CQorGameMap>();
    ASSERT_EQ(map->LoadFile("route.gmp"), 1);
    ASSERT_EQ(map->LoadParts(&screen), 1);
  }

  // BuildRoute for a platoon of `side` with the wide "Line" and the narrow
  // "Column" formations, ending in "Wedge".
  int Build(float sx, float sy, float dx, float dy, float fx, float fy, float width, float lookAhead,
            int side = 0) {
    platoon.m_side = side;
    return path.BuildRoute(2, width, lookAhead, sx, sy, dx, dy, fx, fy, &units, nullptr, &platoon, 0,
                           map.get(), formations, "Wedge", 1);
  }

  static std::string FormationAt(const CNode* node) {
    const auto* f = node ? dynamic_cast<const CNOrdFormationOrder*>(
                               node->Orders().FindOrderOfType(qor::node_order::kFormation))
                         : nullptr;
    return f ? "[" + f->m_formationName + "|" + f->m_markerName + "]" : "none";
  }

  // The two-vehicle database's application is the one every route test
  // runs under (one application, one temporary base), so that a test may
  // also stand units of those vehicles on the map.
  TwoVehicleDatabase vehicles;
  FakeApp& app = vehicles.app;
  std::filesystem::path base = app.GetFolders().Base();
  SmallMapSet set;
  CScreen screen;
  std::unique_ptr<CQorGameMap> map;
  FakeUnits units;
  CHierarchyPlatoon platoon;
  std::vector<std::string> formations = {"Line", "Column"};
  CNodeArray path;
};

}  // namespace qor::testing
