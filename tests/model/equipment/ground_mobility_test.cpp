/*
 * Checks how terrain, weather and a vehicle's capabilities slow a step across the map, and which
 * structures stop a vehicle altogether. The fixture installs its own mobility service in place of
 * the current one, and the vehicles' answers depend on it once SetScene has named the map and
 * environment. Expected factors are the elevation data's own answer times the rain's 0.8.
 */
#include "model/equipment/ground_mobility.h"

#include <gtest/gtest.h>

#include "game/display/screen.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/weather_event.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vehicle.h"
#include "model/scenario/event_array.h"
#include "tests/model/battlefield/game_map_fixture.h"

namespace {

using qor::testing::FakeApp;

// The vehicle records on a real map and environment: a flat map with a
// forest at x 100..150, y 0..50 and a house refusing vehicles at x 160..180,
// y 60..80, under rain that slows everything to 0.8.
class GroundMobilityTest : public ::testing::Test {
 protected:
  GroundMobilityTest() : set(app) {
    screen.Create(400, 300);
    map.LoadFile("small.gmp");
    EXPECT_EQ(map.LoadParts(&screen), 1);
    auto rain = std::make_unique<CWeatherEvent>();
    rain->m_stop = CTimeSpan(3600);
    rain->m_moveReduction = 0.8f;
    environment.GetEvents()->Add(std::move(rain));
    // SetMobility hands back the service it displaces. The destructor restores that one while
    // ground still exists, since members die after the destructor body.
    previous = qor::SetMobility(&ground);
  }
  ~GroundMobilityTest() override { qor::SetMobility(previous); }

  // Takes ownership of cap, so callers may pass a bare new; null adds no capability.
  static std::unique_ptr<CVehicle> With(CVehicleCapability* cap) {
    auto v = std::make_unique<CVehicle>();
    if (cap) v->m_capabilities->Add(std::unique_ptr<CVehicleCapability>(cap));
    return v;
  }
  float Step(const CVehicle& v, float x, float y, CTerrain** area = nullptr) {
    float speed;
    int blocked;
    CTerrain* found;
    float f = v.GetMovementFactor(x, y, x, y + 10.0f, &map, &speed, &blocked, &found);
    if (area) *area = found;
    return f;
  }
  // The factor from terrain alone, asked with the same 10-unit move in y as Step, so that the two
  // can be compared.
  float Terrain(int moverClass, float x, float y) {
    int blocked = 0;
    CTerrain* area = nullptr;
    return map.GetElevation()->MoveFactorBetween(x, y, x, y + 10.0f, moverClass, &blocked, &area);
  }

  // Members are built in this order: the temporary base folder is in place before set is built
  // from app.
  FakeApp app;
  std::filesystem::path base = app.UseTempBase();
  qor::testing::SmallMapSet set;
  CScreen screen;
  CQorGameMap map;
  CQorEnvironment environment;
  qor::GroundMobility ground;
  qor::MobilityServices* previous = nullptr;
};

TEST_F(GroundMobilityTest, StepsCombineTerrainWeatherAndCapabilities) {
  auto tank = With(nullptr);
  auto team = With(new CVCapDismount);
  auto helicopter = With(new CVCapRotaryWing);
  // No scene yet: full speed everywhere.
  EXPECT_EQ(Step(*tank, 120, 20), 1.0f);

  ground.SetScene(&map, &environment);
  const float forest = Terrain(1, 120, 20);
  ASSERT_LT(forest, 1.0f);
  CTerrain* area = nullptr;
  EXPECT_FLOAT_EQ(Step(*tank, 120, 20, &area), forest * 0.8f);
  EXPECT_NE(area, nullptr);
  EXPECT_FLOAT_EQ(Step(*tank, 20, 20), Terrain(1, 20, 20) * 0.8f);
  // A dismounted team moves as class 2 with its terrain factor doubled, capped at 1 before the
  // rain applies: 0.7 would give min(1, 1.4) * 0.8 = 0.8.
  EXPECT_FLOAT_EQ(Step(*team, 120, 20), std::min(1.0f, 2.0f * Terrain(2, 120, 20)) * 0.8f);
  // The point lies in the house, yet the rotary wing is slowed by the rain alone.
  EXPECT_FLOAT_EQ(Step(*helicopter, 170, 70), 0.8f);
}

TEST_F(GroundMobilityTest, StructuresRefuseVehiclesButNotTeams) {
  ground.SetScene(&map, &environment);
  CTerrain* house = map.GetElevation()->GetTerrain()->m_areas.GetAt(1);
  CTerrain* forest = map.GetElevation()->GetTerrain()->m_areas.GetAt(0);
  ASSERT_NE(house, nullptr);
  EXPECT_TRUE(With(nullptr)->IsTerrainImpassable(house, &map));
  EXPECT_FALSE(With(new CVCapDismount)->IsTerrainImpassable(house, &map));
  EXPECT_FALSE(With(nullptr)->IsTerrainImpassable(forest, &map));
  EXPECT_FALSE(With(nullptr)->IsPositionOpen(170, 70, &map));
  EXPECT_TRUE(With(nullptr)->IsPositionOpen(20, 20, &map));
}

}  // namespace
