/*
 * Checks how a vehicle's capabilities decide where and how fast it can move, and also the texts,
 * ranks, vulnerabilities and heights worked out from its flags and fields. With builds a vehicle
 * from a list of capabilities, and the fixture supplies a loaded map with an area for each terrain
 * kind and rain over it. On and Move take one step of ten map units and return what
 * GetMovementFactor reports. Where the rain applies it halves the step, so an expected factor is
 * the ground's or capability's value times 0.5.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "display/screen.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/weather_event.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/scenario/document_services.h"
#include "model/scenario/event_array.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/scenario/fake_document.h"

namespace {

using qor::testing::AddArea;
using qor::testing::AddType;
using qor::testing::FakeApp;

using qor::testing::FakeDocument;

// The terrain kinds of the ground, each an area 20 map units wide along the
// south edge: kind k covers x 20k+2 .. 20k+18, y 2 .. 48.
enum Kind { kLand, kShallow, kDeep, kTallForest, kMarsh, kTown, kCliff, kOpen, kSlow, kBog };

// Vehicles on a real map and environment: the kinds above on flat ground at
// 100 m, a 15 m ridge along y 80 at x 100 .. 120, and rain slowing every
// step to 0.5.
class VehicleGround : public ::testing::Test {
 protected:
  // Builds the map in memory, saves it and loads it back through a manifest, so the vehicles move
  // on ground that has been through the map files.
  VehicleGround() : set(app) {
    CElevationMap emp;
    emp.CreateGrid(qor::testing::SmallMapSet::kW, qor::testing::SmallMapSet::kH, 100);
    emp.ComputeGridLineOffsets();
    // Types and areas are both added in the order of Kind, so a Kind doubles as the index of
    // either; a new kind must take the same place in the enum and here. The second number is the
    // movement factor the tests count on and the third is the height: Tall forest moves at 0.5 and
    // stands 12 high.
    AddType(emp, "Land", 1.0f, 0.6f, 0);
    AddType(emp, "Shallow", 1.0f, 0.2f, 0, false, true);
    AddType(emp, "Deep", 1.0f, -1.0f, 0, false, true);
    AddType(emp, "Tall forest", 0.5f, 0.5f, 12);
    AddType(emp, "Marsh", 1.0f, 0.0f, 0);
    AddType(emp, "Town", 1.0f, 0.8f, 8, true);  // a structure refusing every class
    AddType(emp, "Cliff", 1.0f, 0.8f, 30);
    AddType(emp, "Open", 1.0f, 0.7f, 0);
    AddType(emp, "Slow", 1.0f, 0.4f, 0);
    AddType(emp, "Bog", 1.0f, -0.2f, 0);
    // For kMarsh, k is 4 and the area spans x 82 to 98. On then steps from (90, 20) to (90, 30),
    // which stays inside it.
    for (int k = kLand; k <= kBog; ++k) AddArea(emp, k, 20 * k + 2, 2, 20 * k + 18, 48);
    // Posts stand 10 map units apart, so column 10 to 12 of row 8 is the ridge, 15 m above the
    // flat 100 m.
    for (int i = 10; i <= 12; ++i) emp.SetPost(i, 8, 115);
    emp.SaveFile("kinds.emp");
    set.WriteManifest("kinds.gmp", "kinds.emp", "");
    screen.Create(400, 300);
    // A fatal assertion cannot be used in a constructor, so a failed load is recorded and the test
    // body still runs.
    EXPECT_EQ(map.LoadFile("kinds.gmp"), 1);
    EXPECT_EQ(map.LoadParts(&screen), 1);

    auto rain = std::make_unique<CWeatherEvent>();
    rain->m_stop = CTimeSpan(3600);
    rain->m_moveReduction = 0.5f;
    environment.GetEvents()->Add(std::move(rain));
    // GetMovementFactor is given no environment; it reaches the weather through the app's document
    // services, so both links must be set before a step is taken.
    document.environment = &environment;
    app.documentServices = &document;
  }

  // What one step reports. A speed of -99 means that no capability put forward a speed of its own.
  struct Step {
    float factor;
    float speed;
    int blocked;
    CTerrain* area;
  };
  // A step 10 map units north from (x, y).
  Step Move(const CVehicle& vehicle, float x, float y) {
    // Everything starts at zero, so the -99 that tests expect for the speed has to be written by
    // GetMovementFactor itself.
    Step s{};
    s.factor = vehicle.GetMovementFactor(x, y, x, y + 10.0f, &map, &s.speed, &s.blocked, &s.area);
    return s;
  }
  // A step in the middle of a kind's area.
  Step On(const CVehicle& vehicle, Kind k) { return Move(vehicle, 20.0f * float(k) + 10.0f, 20.0f); }
  CTerrain* AreaOf(Kind k) { return map.GetElevationMap()->GetTerrain()->m_areas.GetAt(k); }

  FakeApp app;
  // Members are built in the order they are declared: the temporary base folder must be chosen
  // before the map set below is constructed from app.
  std::filesystem::path base = app.UseTempBase();
  qor::testing::SmallMapSet set;
  CScreen screen;
  CQorGameMap map;
  CQorEnvironment environment;
  FakeDocument document;
};

// Takes ownership of the raw pointers. They are raw because the elements of an initializer list
// are const and a unique_ptr could not be moved out of it. The list order is kept, which matters
// as capabilities act one after another on the factor.
std::unique_ptr<CVehicle> With(std::initializer_list<CVehicleCapability*> caps) {
  auto v = std::make_unique<CVehicle>();
  for (CVehicleCapability* c : caps) v->m_capabilities->Add(std::unique_ptr<CVehicleCapability>(c));
  return v;
}

CVCapAmphibious* Amphibious(int waterOnly, int shallowOnly, int deepOnly) {
  auto* a = new CVCapAmphibious;
  a->m_waterOnly = waterOnly;
  a->m_shallowWaterOnly = shallowOnly;
  a->m_deepWaterOnly = deepOnly;
  a->m_shallowWaterSpeed = 2.0f;
  a->m_deepWaterSpeed = 3.0f;
  return a;
}

CVCapLimitedMobility* Limited() { return new CVCapLimitedMobility; }

// The amphibious results are sums: 16 for shallow water, 32 for deep water and 64 for water only.
// No restriction gives 16 + 32 = 48, water only with deep only gives 64 + 32 = 96, and water only
// inside a turret gives 112, which shows that nested capabilities count. A vehicle with both wings
// gets 8, not the 4 of a rotary wing alone and not a sum.
TEST(VehicleMobility, MoverClasses) {
  // A plain array is filled in place; a vector's initializer list would have to copy the
  // unique_ptr.
  const struct {
    const char* what;
    std::unique_ptr<CVehicle> vehicle;
    int mover;
  } cases[] = {
      {"no capabilities", With({}), 1},
      {"fixed and rotary wing", With({new CVCapRotaryWing, new CVCapFixedWing}), 8},
      {"rotary wing", With({new CVCapRotaryWing}), 4},
      {"dismount", With({new CVCapDismount}), 2},
      {"amphibious", With({Amphibious(0, 0, 0)}), 48},
      {"water only, shallow", With({Amphibious(1, 1, 0)}), 80},
      {"water only, deep", With({Amphibious(1, 0, 1)}), 96},
      {"both restrictions count as shallow", With({Amphibious(0, 1, 1)}), 16},
      {"amphibious inside a turret", With({[] {
         auto* t = new CVCapTurret;
         t->m_capabilities->Add(std::unique_ptr<CVehicleCapability>(Amphibious(1, 0, 0)));
         return t;
       }()}),
       112},
  };
  for (const auto& c : cases) EXPECT_EQ(c.vehicle->GetMoverClass(), c.mover) << c.what;
}

TEST_F(VehicleGround, WithoutWeatherEveryStepIsFullSpeed) {
  const auto team = With({new CVCapDismount});
  // The loop variable hides the fixture's environment member within the loop.
  for (bool environment : {false, true}) {
    // No scenario open, then a scenario without an environment.
    app.documentServices = environment ? &document : nullptr;
    document.environment = nullptr;
    // Marsh has factor 0.0, and in the rain the team would get 0.3 * 0.5 there. A full 1.0 and a
    // null area show that the ground is not consulted without weather.
    Step s = On(*team, kMarsh);
    EXPECT_EQ(s.factor, 1.0f);
    EXPECT_EQ(s.speed, -99.0f);
    EXPECT_EQ(s.blocked, 0);
    EXPECT_EQ(s.area, nullptr);
  }
}

TEST_F(VehicleGround, WaterForestAndAStructure) {
  const auto tank = With({});
  const auto boat = With({Amphibious(0, 0, 0)});
  const auto team = With({new CVCapDismount});
  // Forest slows by its type's factor, then the rain.
  Step s = On(*tank, kTallForest);
  EXPECT_FLOAT_EQ(s.factor, 0.5f * 0.5f);
  EXPECT_EQ(s.area, AreaOf(kTallForest));
  // Deep water stops a tank; a boat swims it at its deep-water speed.
  s = On(*tank, kDeep);
  EXPECT_LE(s.factor, 0.0f);
  EXPECT_EQ(s.blocked, 1);
  EXPECT_EQ(s.area, AreaOf(kDeep));
  s = On(*boat, kDeep);
  // The boat's capability replaces the deep water's -1.0 with 1.0, which leaves the rain's 0.5.
  EXPECT_FLOAT_EQ(s.factor, 0.5f);
  EXPECT_EQ(s.speed, 3.0f);
  // The step's weather is asked without the map: a water reduction of the
  // weather does not apply on the water.
  static_cast<CWeatherEvent*>(environment.GetEvents()->GetAt(0))->m_waterMoveReduction = 0.25f;
  EXPECT_FLOAT_EQ(On(*boat, kDeep).factor, 0.5f);
  // The town's structure refuses the tank's class; the team crosses.
  qor::testing::StructureOf(map.GetElevationMap()->GetTerrain()->m_types.GetAt(kTown))
      ->m_accept[CTTCapStructure::kDismount] = true;
  // The acceptance was changed in this test's own loaded map. Each test gets a new fixture, so
  // elsewhere the town still refuses the team.
  s = On(*tank, kTown);
  EXPECT_LE(s.factor, 0.0f);
  EXPECT_EQ(s.blocked, 1);
  EXPECT_GT(On(*team, kTown).factor, 0.0f);
  // The two yes-or-no queries have to agree with the steps above: impassable means not open, and
  // the answer depends on the vehicle's class.
  EXPECT_TRUE(tank->IsTerrainImpassable(AreaOf(kTown), &map));
  EXPECT_FALSE(team->IsTerrainImpassable(AreaOf(kTown), &map));
  EXPECT_FALSE(tank->IsPositionOpen(20.0f * float(kTown) + 10.0f, 20.0f, &map));
  EXPECT_TRUE(team->IsPositionOpen(20.0f * float(kTown) + 10.0f, 20.0f, &map));
  EXPECT_TRUE(tank->IsPositionOpen(20.0f * float(kOpen) + 10.0f, 20.0f, &map));
}

// Follows the factor from the terrain through each capability in list order. A dismount doubles it
// and caps it at 1.0, so 0.6 on land becomes 1.0, not 1.2; two dismounts on shallow water go from
// 0.2 to 0.4 to 0.8.
TEST_F(VehicleGround, MovementFactorChain) {
  const struct {
    const char* what;
    std::unique_ptr<CVehicle> vehicle;
    Kind kind;
    float factor;  // before the rain's 0.5
    float speed;
    int blocked;
  } cases[] = {
      {"plain vehicle: terrain times weather", With({}), kSlow, 0.4f, -99.0f, 0},
      {"dismount doubles a slow factor", With({new CVCapDismount}), kSlow, 0.8f, -99.0f, 0},
      {"dismount is capped at 1.0", With({new CVCapDismount}), kLand, 1.0f, -99.0f, 0},
      {"dismount on 0.0 moves at 0.3", With({new CVCapDismount}), kMarsh, 0.3f, -99.0f, 0},
      {"dismount doubles a negative factor", With({new CVCapDismount}), kBog, -0.4f, -99.0f, 1},
      {"a later capability gets the earlier one's factor", With({new CVCapDismount, new CVCapDismount}),
       kShallow, 0.8f, -99.0f, 0},
      {"rotary wing: weather alone", With({new CVCapRotaryWing}), kDeep, 1.0f, -99.0f, 0},
      {"water only on land is blocked", With({Amphibious(1, 0, 0)}), kLand, -1.0f, -99.0f, 1},
      {"amphibious on land leaves the terrain factor", With({Amphibious(0, 0, 0)}), kLand, 0.6f, -99.0f, 0},
      {"deep water only on shallow water is blocked", With({Amphibious(0, 0, 1)}), kShallow, -1.0f, -99.0f,
       1},
      {"deep water, no restriction", With({Amphibious(0, 0, 0)}), kDeep, 1.0f, 3.0f, 0},
      {"shallow water, no restriction", With({Amphibious(0, 0, 0)}), kShallow, 1.0f, 2.0f, 0},
      {"terrain too tall", With({[] {
         auto* l = Limited();
         // The forest is 12 high, over the limit of 10. Its own factor of 0.5 would have let the
         // vehicle through, so the refusal comes from the height.
         l->m_heightRestriction = 1;
         l->m_maxTerrainHeight = 10.0f;
         return l;
       }()}),
       kTallForest, -1.0f, -99.0f, 1},
      {"height limit left at -99 refuses nothing", With({[] {
         auto* l = Limited();
         l->m_heightRestriction = 1;
         return l;
       }()}),
       kTallForest, 0.5f, -99.0f, 0},
      {"both required: slow but not tall passes", With({[] {
         auto* l = Limited();
         // The forest's 0.5 is below the minimum of 0.6, but its height of 12 is within 20. With
         // m_bothRequired set, one broken limit is not enough to refuse.
         l->m_moveReductionRestriction = 1;
         l->m_heightRestriction = 1;
         l->m_bothRequired = 1;
         l->m_minMoveReduction = 0.6f;
         l->m_maxTerrainHeight = 20.0f;
         return l;
       }()}),
       kTallForest, 0.5f, -99.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Step s = On(*c.vehicle, c.kind);
    // Refusals go through the rain as well, so -1.0 comes out as -0.5. Callers have to test the
    // sign, not compare with -1.0.
    EXPECT_FLOAT_EQ(s.factor, c.factor * 0.5f);
    EXPECT_EQ(s.speed, c.speed);
    EXPECT_EQ(s.blocked, c.blocked);
  }
}

TEST_F(VehicleGround, SlopeLimits) {
  // Only the upper slope limit is set; m_minSlope keeps its default, so a descent is not
  // restricted.
  auto limited = [](float maxSlope) {
    auto* l = Limited();
    l->m_slopeRestriction = 1;
    l->m_maxSlope = maxSlope;
    return With({l});
  };
  const auto steep = limited(5.0f);
  // 15 m up over one step is 8.5 degrees.
  Step s = Move(*steep, 110.0f, 70.0f);
  // This is a refusal of -1.0 times the rain. Unlike terrain that refuses the vehicle, a slope
  // that is too steep leaves the blocked flag at 0.
  EXPECT_EQ(s.factor, -0.5f);
  EXPECT_EQ(s.blocked, 0);
  // The same step down passes with the ground's own factor.
  const auto plain = With({});
  EXPECT_FLOAT_EQ(Move(*steep, 110.0f, 80.0f).factor, Move(*plain, 110.0f, 80.0f).factor);
  EXPECT_GT(Move(*steep, 110.0f, 80.0f).factor, 0.0f);
  // A slope restriction without limits stops nothing.
  EXPECT_FLOAT_EQ(Move(*limited(-99.0f), 110.0f, 70.0f).factor, Move(*plain, 110.0f, 70.0f).factor);
}

TEST_F(VehicleGround, TerrainImpassability) {
  // Makes a new capability on each call, as each vehicle owns its own. The cliff is 30 high with a
  // factor of 0.8, so only the height limit of 10 can stop a vehicle there.
  auto heightLimited = [] {
    auto* l = Limited();
    l->m_heightRestriction = 1;
    l->m_maxTerrainHeight = 10.0f;
    return l;
  };
  const struct {
    const char* what;
    std::unique_ptr<CVehicle> vehicle;
    Kind kind;
    bool impassable;
  } cases[] = {
      {"plain on open ground", With({}), kOpen, false},
      {"plain on a zero factor", With({}), kMarsh, true},
      {"a structure refusing the class", With({}), kTown, true},
      {"a team crosses a zero factor", With({new CVCapDismount}), kMarsh, false},
      {"a team stops at a negative factor", With({new CVCapDismount}), kDeep, true},
      {"aircraft are never stopped", With({new CVCapFixedWing}), kDeep, false},
      {"water only on land", With({Amphibious(1, 0, 0)}), kOpen, true},
      {"amphibious on deep water", With({Amphibious(0, 0, 0)}), kDeep, false},
      {"shallow only on deep water", With({Amphibious(0, 1, 0)}), kDeep, true},
      {"deep only on shallow water", With({Amphibious(0, 0, 1)}), kShallow, true},
      {"terrain too tall", With({heightLimited()}), kCliff, true},
      {"terrain low enough", With({heightLimited()}), kOpen, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.vehicle->IsTerrainImpassable(AreaOf(c.kind), &map), c.impassable) << c.what;
  }
  // Without an area or a map nothing is impassable.
  EXPECT_FALSE(With({})->IsTerrainImpassable(nullptr, &map));
  // Marsh stops this vehicle when a map is given, so the false here comes from the null map.
  EXPECT_FALSE(With({})->IsTerrainImpassable(AreaOf(kMarsh), nullptr));
}

// Words appear in bit order, lowest first: 0x1 is attack, 0x20 recon and 0x2000 observer, and
// 0x3FFF gives all fourteen. Two words are joined by "and" alone, longer lists also by commas.
TEST(VehicleMobility, BosFlagsAndVulnerabilities) {
  const struct {
    int flags;
    const char* text;
  } words[] = {
      {0x21, "attack and recon"},
      {0x23, "attack, artillery,and recon"},
      {0x2000, "observer"},
      {0, ""},
      {0x800 | 0x1000, "Service Support and C2"},
      {0x3FFF,
       "attack, artillery, anti-tank, dismount, intel collection, recon, air defense, fixed wing aircraft, "
       "rotary wing aircraft, troop carriers, engineer, Service Support, C2,and observer"},
  };
  for (const auto& w : words) EXPECT_EQ(DescribeBosFlags(w.flags), w.text) << w.flags;

  const struct {
    int flags;
    int rank;
  } ranks[] = {{0x20 | 0x4, 4}, {0x4 | 0x1, 2}, {0x1, 3}, {0x8, 1}, {0x8 | 0x200, 0}, {0, 0}};
  // Ranks follow precedence, not the size of the flags: 0x4 with 0x1 gives 2 although 0x1 alone
  // gives 3, and adding 0x200 to 0x8 takes the rank from 1 to 0.
  for (const auto& r : ranks) EXPECT_EQ(VehicleSortRank(r.flags), r.rank) << r.flags;

  CVehicle v;
  // Five different effects show which field each munition bit reads: 0x1 and 0x2 share the 10 and
  // 0x4 and 0x8 share the 20. Bits without an effect field give -99.
  v.m_heEffect = 10;
  v.m_dpicmEffect = 20;
  v.m_chemicalEffect = 30;
  v.m_nuclearEffect = 40;
  v.m_pgmEffect = 50;
  const int vulnerability[][2] = {{0x1, 10},  {0x2, 10},  {0x4, 20},   {0x8, 20},    {0x10, -99},
                                  {0x20, 30}, {0x40, 40}, {0x80, -99}, {0x100, -99}, {0x200, 50}};
  for (const auto& m : vulnerability) EXPECT_EQ(v.GetMunitionVulnerability(m[0]), m[1]) << m[0];

  // Asking for no flags succeeds even on a vehicle that has none.
  EXPECT_EQ(v.HasBosFlags(0), 1);
  EXPECT_EQ(v.HasBosFlags(0x20), 0);
  v.m_bosFlags = 0x21;
  EXPECT_NE(v.HasBosFlags(0x20), 0);
  auto boat = With({Amphibious(1, 0, 1)});
  // With leaves m_bosFlags alone, so these answers come from the amphibious capability. The value
  // 0x10000 would not even fit the 16 bits in which the vehicle record stores its flags.
  EXPECT_EQ(boat->HasBosFlags(0x10000), 1);
  EXPECT_EQ(boat->HasBosFlags(0x8000), 1);
  EXPECT_EQ(boat->HasBosFlags(0x4000), 0);
}

TEST(VehicleMobility, HeightLabelsAndCarriers) {
  CVehicle plain;
  plain.m_height = 2.0f;
  EXPECT_FLOAT_EQ(plain.GetTotalHeight(), 2.0f);
  EXPECT_EQ(plain.GetUnidentifiedName(), "Unidentified vehicle");
  EXPECT_FALSE(plain.CarriedUnitsCanFire());

  auto tank = With({new CVCapTurret});
  tank->m_height = 2.0f;
  // The turret's height is added to the hull's: 2.0 + 0.75 = 2.75.
  static_cast<CVCapTurret*>(tank->m_capabilities->GetAt(0))->m_height = 0.75f;
  EXPECT_FLOAT_EQ(tank->GetTotalHeight(), 2.75f);

  // The raw pointer stays valid after With, as the ferry's list owns the object. Changing the
  // flags through it is therefore seen by the next call, which must not rely on an earlier answer.
  auto* carrier = new CVCapVehicleCarrier;
  carrier->m_carrierFlags = 0x8;
  auto ferry = With({carrier});
  EXPECT_TRUE(ferry->CarriedUnitsCanFire());
  carrier->m_carrierFlags = 0x4;
  EXPECT_FALSE(ferry->CarriedUnitsCanFire());

  auto gun = With({new CVCapIndirectFire});
  EXPECT_EQ(gun->GetUnidentifiedName(), "Unidentified indirect fire vehicle");
}

}  // namespace
