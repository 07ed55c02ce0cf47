#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/map_obstacles.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/node_array.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"

namespace qor::testing {

// Obstacles that stop every ground unit west of x = 15.
class WestBarrier : public MapObstacles {
 public:
  int TestRoute(float x, float y, CQorGameMap*, int moverClass, CObstacle**, int side, int param) override {
    asked.push_back(param);
    return x < 15.0f ? 1 : 0;
  }
  // No way through the barrier.
  int FindCrossing(float, float, float, int, int, CQorGameMap*, CObstacle*, float* ex, float* ey,
                   CAITerrainRoute** route) override {
    *ex = *ey = -99.0f;
    *route = nullptr;
    return 0;
  }
  // The platoon's queries look nothing up.
  int FindObstacleAt(float, float, int*, CQorGameMap*, int) override { return -99; }
  CObstacle* GetObstacle(int, int) override { return nullptr; }
  int FindChemicalAreaAt(float, float, int*, CQorGameMap*) override { return -99; }
  CChem* GetChemicalArea(int, int) override { return nullptr; }
  std::vector<int> asked;
};

// A friendly platoon "1 Plt" of four units: 0 a tank at (10, 10), 1 a tank
// at (24, 24), 2 a dismount team at (50, 50), 3 a tank at (80, 80). Tanks
// carry personnel; the team is a dismount. Vehicles: tanks attack (BOS 1),
// the team dismount (BOS 8).
class PlatoonUnits {
 public:
  PlatoonUnits() {
    platoon.m_name = "1 Plt";
    const int kinds[] = {0, 0, 1, 0};
    const float places[][2] = {{10, 10}, {24, 24}, {50, 50}, {80, 80}};
    for (int i = 0; i < 4; ++i) {
      units.push_back(std::make_unique<CUnit>(&base.db, kinds[i]));
      units.back()->m_x = places[i][0];
      units.back()->m_y = places[i][1];
      units.back()->m_stopped = 0;  // built halted; the tests halt whom they need
      fake.units[{i, 0, 0}] = units.back().get();
      auto e = std::make_unique<CHierarchyElement>();
      e->m_name = "E" + std::to_string(i);
      e->m_unitIndex = i;
      e->m_unitArrayIndex = 0;
      platoon.AddChild(std::move(e));
    }
    base.Vehicle(0)->m_bosFlags = qor::bos::kAttack;
    base.Vehicle(1)->m_bosFlags = qor::bos::kDismount;
  }
  CUnit& Unit(int i) { return *units[static_cast<size_t>(i)]; }
  CHierarchyElement& Element(int i) { return *platoon.GetChild(i); }
  void Halt(int i) {
    Unit(i).m_stopped = 1;
    Unit(i).m_path->ResetToPoint(Unit(i).m_x, Unit(i).m_y, false);
  }
  qor::UnitTestContext Context() {
    qor::UnitTestContext c;
    c.units = &fake;
    c.db = &base.db;
    c.obstacles = &obstacles;
    return c;
  }

  qor::testing::TwoVehicleDatabase base;
  qor::testing::FakeUnits fake;
  WestBarrier obstacles;
  std::vector<std::unique_ptr<CUnit>> units;
  CHierarchyPlatoon platoon;
};

}  // namespace qor::testing
