// Units halted on holes are seated in them, dug in and turned the hole's way.
#include <gtest/gtest.h>

#include <memory>

#include "model/battlefield/hole_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit_array.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::TwoVehicleDatabase;

constexpr int kTank = 0;
constexpr int kTeam = 1;

class HoleOccupancy : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fx.loaded); }

  // A unit halted at a Stop at (x, y).
  CUnit* AddUnit(int vehicle, float x, float y) {
    auto unit = std::make_unique<CUnit>(&fx.db, vehicle);
    unit->m_x = x;
    unit->m_y = y;
    unit->m_path->ResetToPoint(x, y, false);
    unit->m_stopped = 1;
    CUnit* raw = unit.get();
    units.Add(std::move(unit));
    return raw;
  }
  void AddHole(float x, float y, int kind, float direction) {
    auto h = std::make_unique<CHole>();
    h->m_x = x;
    h->m_y = y;
    h->m_kind = kind;
    h->m_direction = direction;
    holes.Add(std::move(h));
  }
  void Assign() {
    holes.ClearOccupancy();
    holes.AssignUnits(&units, &fx.db, 3);
  }

  TwoVehicleDatabase fx;
  CUnitArray units;
  CHoleArray holes;
};

TEST_F(HoleOccupancy, AHaltedTankWithinEightUnitsTakesAVehicleHole) {
  AddHole(100, 50, CHole::kVehicle, 1.25f);
  CUnit* tank = AddUnit(kTank, 107.9f, 50);
  tank->m_defiladeCountdown = 9;
  Assign();
  const CHole& hole = *holes.GetAt(0);
  EXPECT_TRUE(hole.m_occupied);
  EXPECT_EQ(hole.m_occupantIndex, 0);
  EXPECT_EQ(hole.m_occupantArrayIndex, 3);
  EXPECT_EQ(tank->m_holeIndex, 0);
  EXPECT_EQ(tank->m_dugIn, 1);
  EXPECT_EQ(tank->m_defilade, 1);
  EXPECT_EQ(tank->m_defiladeCountdown, 0);
  EXPECT_FLOAT_EQ(tank->m_heading, 1.25f);

  // 8.0 units off is too far: the tank leaves the hole and turns back north.
  tank->m_x = 100;
  tank->m_y = 42;
  Assign();
  EXPECT_FALSE(hole.m_occupied);
  EXPECT_EQ(hole.m_occupantIndex, -99);
  EXPECT_EQ(tank->m_holeIndex, -99);
  EXPECT_EQ(tank->m_dugIn, 0);
  EXPECT_FLOAT_EQ(tank->m_heading, 0.0f);
}

TEST_F(HoleOccupancy, OnlyHaltedUnitsOfTheHolesKind) {
  AddHole(100, 50, CHole::kVehicle, 0);
  AddHole(200, 50, CHole::kDismount, 0);
  CUnit* team = AddUnit(kTeam, 100, 50);    // a team never takes a vehicle hole
  CUnit* moving = AddUnit(kTank, 101, 50);  // not stopped
  moving->m_stopped = 0;
  CUnit* noStop = AddUnit(kTank, 102, 50);  // stopped without a Stop order
  noStop->m_path->GetAt(0)->ClearStopAndStartTime();
  CUnit* tankOnTeamHole = AddUnit(kTank, 200, 50);
  Assign();
  EXPECT_FALSE(holes.GetAt(0)->m_occupied);
  for (CUnit* u : {team, moving, noStop}) EXPECT_EQ(u->m_holeIndex, -99);
  EXPECT_FALSE(holes.GetAt(1)->m_occupied);
  EXPECT_EQ(tankOnTeamHole->m_holeIndex, -99);

  // The team on its way to a carrier does not dig in; once free it does.
  team->m_x = 200;
  auto* link = static_cast<CUCapDismount*>(team->m_capabilities->FindCapability(qor::vcap::kDismount));
  ASSERT_NE(link, nullptr);
  link->m_carrierUnit = 1;
  link->m_dismounted = 1;
  Assign();
  EXPECT_FALSE(holes.GetAt(1)->m_occupied);
  link->m_carrierUnit = -99;
  Assign();
  EXPECT_EQ(holes.GetAt(1)->m_occupantIndex, 0);
  EXPECT_EQ(team->m_holeIndex, 1);
}

TEST_F(HoleOccupancy, ATankTakesOneHoleAndLeavesTheNextToAnother) {
  AddHole(100, 50, CHole::kVehicle, 1.0f);
  AddHole(105, 50, CHole::kVehicle, 2.0f);
  CUnit* first = AddUnit(kTank, 102.5f, 50);
  Assign();
  EXPECT_EQ(holes.GetAt(0)->m_occupantIndex, 0);
  EXPECT_FALSE(holes.GetAt(1)->m_occupied);
  EXPECT_EQ(first->m_holeIndex, 0);
  EXPECT_FLOAT_EQ(first->m_heading, 1.0f);

  CUnit* second = AddUnit(kTank, 103, 50);
  Assign();
  EXPECT_EQ(holes.GetAt(0)->m_occupantIndex, 0);
  EXPECT_EQ(holes.GetAt(1)->m_occupantIndex, 1);
  EXPECT_EQ(second->m_holeIndex, 1);
  EXPECT_FLOAT_EQ(second->m_heading, 2.0f);
}

TEST_F(HoleOccupancy, ADugInUnitTurnsToItsFieldOfFireBeforeLeaving) {
  AddHole(100, 50, CHole::kVehicle, 1.0f);
  CUnit* tank = AddUnit(kTank, 100, 50);
  Assign();
  ASSERT_EQ(tank->m_dugIn, 1);
  // Left 6000, right 1200 mils: a sector across north, centred on 400 mils.
  tank->m_fieldOfFireSet = 1;
  tank->m_sectorLeft = 6000;
  tank->m_sectorRight = 1200;
  tank->m_stopped = 0;
  Assign();
  EXPECT_EQ(tank->m_dugIn, 0);
  EXPECT_NEAR(tank->m_heading, 400 * 0.0009817477f, 1e-5);
  // Along the path's first leg when it has one.
  tank->m_path->Add(std::make_unique<CNode>(110.0f, 60.0f, nullptr));
  tank->m_stopped = 1;
  Assign();
  tank->m_stopped = 0;
  Assign();
  EXPECT_NEAR(tank->m_heading, 0.7853982f, 1e-5);
}

}  // namespace
