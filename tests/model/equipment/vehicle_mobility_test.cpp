#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "model/equipment/mobility_services.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"

namespace {

// A terrain type or area of the fake ground; the model only passes their
// pointers back to the ground services.
struct FakeType {
  float moveFactor = 1.0f;
  int height = 0;
  bool water = false;
  bool structureRefuses = false;
};
CTerrainType* AsType(FakeType* t) { return reinterpret_cast<CTerrainType*>(t); }
const FakeType* Of(const CTerrainType* t) { return reinterpret_cast<const FakeType*>(t); }
CTerrain* AsArea(FakeType* t) { return reinterpret_cast<CTerrain*>(t); }
FakeType* Of(CTerrain* a) { return reinterpret_cast<FakeType*>(a); }
CQorGameMap* const kMap = reinterpret_cast<CQorGameMap*>(0x1000);

// Ground and weather for one step: a terrain factor, the area it found, an
// elevation at each end and the weather factors.
class FakeGround : public qor::MobilityServices {
 public:
  FakeGround() { m_previous = qor::SetMobility(this); }
  ~FakeGround() override { qor::SetMobility(m_previous); }

  bool HasWeather() override { return weather; }
  float WeatherMoveFactor(int typeBits, float factor, CTerrain* area) override {
    return factor == -99.0f ? weatherBefore : weatherAfter;
  }
  float MoveFactorBetween(CQorGameMap* map, float x1, float y1, float x2, float y2, int moverClass,
                          int* blocked, CTerrain** area) override {
    *blocked = terrainBlocked;
    *area = stepArea ? AsArea(stepArea) : nullptr;
    lastMoverClass = moverClass;
    return terrain;
  }
  bool HasLoadedTerrain(CQorGameMap* map) override { return map != nullptr; }
  int ElevationAt(CQorGameMap* map, float x, float y) override {
    return y == 0.0f ? elevationFrom : elevationTo;
  }
  CTerrainType* TerrainTypeOf(CQorGameMap* map, CTerrain* area) override { return AsType(Of(area)); }
  bool IsWater(CTerrain* area, CQorGameMap* map, float* moveFactor) override {
    *moveFactor = area ? Of(area)->moveFactor : -99.0f;
    return area && Of(area)->water;
  }
  float TypeMoveFactor(const CTerrainType* type) override { return Of(type)->moveFactor; }
  int TypeHeight(const CTerrainType* type) override { return Of(type)->height; }
  bool TypeHasWater(const CTerrainType* type) override { return Of(type)->water; }
  bool TypeStructureRefuses(const CTerrainType* type, int moverClass) override {
    return Of(type)->structureRefuses;
  }

  bool weather = true;
  float weatherBefore = 0.9f;
  float weatherAfter = 0.5f;
  float terrain = 0.4f;
  int terrainBlocked = 0;
  FakeType* stepArea = nullptr;
  int elevationFrom = 100;
  int elevationTo = 100;
  int lastMoverClass = 0;

 private:
  qor::MobilityServices* m_previous;
};

struct Step {
  float factor;
  float speed;
  int blocked;
  CTerrain* area;
};

Step Move(const CVehicle& vehicle) {
  Step s{};
  s.factor = vehicle.GetMovementFactor(0.0f, 0.0f, 0.0f, 10.0f, kMap, &s.speed, &s.blocked, &s.area);
  return s;
}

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

TEST(VehicleMobility, MoverClasses) {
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

TEST(VehicleMobility, WithoutWeatherEveryStepIsFullSpeed) {
  FakeGround ground;
  ground.weather = false;
  FakeType swamp{0.0f};
  ground.stepArea = &swamp;
  Step s = Move(*With({new CVCapDismount}));
  EXPECT_EQ(s.factor, 1.0f);
  EXPECT_EQ(s.speed, -99.0f);
  EXPECT_EQ(s.blocked, 0);
  EXPECT_EQ(s.area, nullptr);
}

TEST(VehicleMobility, MovementFactorChain) {
  FakeType land{0.6f};
  FakeType shallow{0.2f, 0, true};
  FakeType deep{-1.0f, 0, true};
  FakeType tallForest{0.5f, 12};
  const struct {
    const char* what;
    std::unique_ptr<CVehicle> vehicle;
    float terrain;
    FakeType* area;
    int elevationTo;
    float factor;  // before the weather factor after the step (0.5)
    float speed;
    int blocked;
    bool weatherApplies = true;
  } cases[] = {
      {"plain vehicle: terrain times weather", With({}), 0.4f, nullptr, 100, 0.4f, -99.0f, 0},
      {"dismount doubles a slow factor", With({new CVCapDismount}), 0.4f, nullptr, 100, 0.8f, -99.0f, 0},
      {"dismount is capped at 1.0", With({new CVCapDismount}), 0.6f, nullptr, 100, 1.0f, -99.0f, 0},
      {"dismount on 0.0 moves at 0.3", With({new CVCapDismount}), 0.0f, nullptr, 100, 0.3f, -99.0f, 0},
      {"dismount doubles a negative factor", With({new CVCapDismount}), -0.2f, nullptr, 100, -0.4f, -99.0f,
       0},
      {"a later capability gets the earlier one's factor", With({new CVCapDismount, new CVCapDismount}), 0.2f,
       nullptr, 100, 0.8f, -99.0f, 0},
      {"rotary wing: weather alone", With({new CVCapRotaryWing}), 0.0f, &land, 100, 0.9f / 0.5f, -99.0f, 0},
      {"water only on land is blocked", With({Amphibious(1, 0, 0)}), 0.6f, &land, 100, -1.0f, -99.0f, 1},
      {"amphibious on land leaves the terrain factor", With({Amphibious(0, 0, 0)}), 0.6f, &land, 100, 0.6f,
       -99.0f, 0},
      {"deep water only on shallow water is blocked", With({Amphibious(0, 0, 1)}), 0.2f, &shallow, 100, -1.0f,
       -99.0f, 1},
      {"deep water, no restriction", With({Amphibious(0, 0, 0)}), 0.0f, &deep, 100, 1.0f, 3.0f, 0},
      {"shallow water, no restriction", With({Amphibious(0, 0, 0)}), 0.2f, &shallow, 100, 1.0f, 2.0f, 0},
      {"slope limit 20 degrees, rise of 40 m", With({[] {
         auto* l = Limited();
         l->m_slopeRestriction = 1;
         l->m_maxSlope = 20.0f;
         return l;
       }()}),
       0.7f, nullptr, 140, -1.0f, -99.0f, 0},
      {"slope limit 20 degrees, descent passes", With({[] {
         auto* l = Limited();
         l->m_slopeRestriction = 1;
         l->m_maxSlope = 20.0f;
         return l;
       }()}),
       0.7f, nullptr, 0, 0.7f, -99.0f, 0},
      {"slope restriction without limits stops nothing", With({[] {
         auto* l = Limited();
         l->m_slopeRestriction = 1;
         return l;
       }()}),
       0.7f, nullptr, 300, 0.7f, -99.0f, 0},
      {"terrain too tall", With({[] {
         auto* l = Limited();
         l->m_heightRestriction = 1;
         l->m_maxTerrainHeight = 10.0f;
         return l;
       }()}),
       0.5f, &tallForest, 100, -1.0f, -99.0f, 1},
      {"height limit left at -99 refuses nothing", With({[] {
         auto* l = Limited();
         l->m_heightRestriction = 1;
         return l;
       }()}),
       0.5f, &tallForest, 100, 0.5f, -99.0f, 0},
      {"both required: slow but not tall passes", With({[] {
         auto* l = Limited();
         l->m_moveReductionRestriction = 1;
         l->m_heightRestriction = 1;
         l->m_bothRequired = 1;
         l->m_minMoveReduction = 0.6f;
         l->m_maxTerrainHeight = 20.0f;
         return l;
       }()}),
       0.5f, &tallForest, 100, 0.5f, -99.0f, 0},
  };
  for (const auto& c : cases) {
    FakeGround ground;
    ground.terrain = c.terrain;
    ground.stepArea = c.area;
    ground.elevationTo = c.elevationTo;
    Step s = Move(*c.vehicle);
    EXPECT_FLOAT_EQ(s.factor, c.factor * 0.5f) << c.what;
    EXPECT_EQ(s.speed, c.speed) << c.what;
    EXPECT_EQ(s.blocked, c.blocked) << c.what;
  }
}

TEST(VehicleMobility, StepPassesTheVehiclesMoverClass) {
  FakeGround ground;
  Move(*With({Amphibious(1, 1, 0)}));
  EXPECT_EQ(ground.lastMoverClass, 80);
}

TEST(VehicleMobility, TerrainImpassability) {
  FakeGround ground;
  FakeType open{0.7f};
  FakeType marsh{0.0f};
  FakeType lake{-1.0f, 0, true};
  FakeType pond{0.3f, 0, true};
  FakeType town{0.8f, 0, false, true};
  FakeType cliff{0.8f, 30};
  auto heightLimited = [] {
    auto* l = Limited();
    l->m_heightRestriction = 1;
    l->m_maxTerrainHeight = 10.0f;
    return l;
  };
  const struct {
    const char* what;
    std::unique_ptr<CVehicle> vehicle;
    FakeType* type;
    bool impassable;
  } cases[] = {
      {"plain on open ground", With({}), &open, false},
      {"plain on a zero factor", With({}), &marsh, true},
      {"a structure refusing the class", With({}), &town, true},
      {"a team crosses a zero factor", With({new CVCapDismount}), &marsh, false},
      {"a team stops at a negative factor", With({new CVCapDismount}), &lake, true},
      {"aircraft are never stopped", With({new CVCapFixedWing}), &lake, false},
      {"water only on land", With({Amphibious(1, 0, 0)}), &open, true},
      {"amphibious on deep water", With({Amphibious(0, 0, 0)}), &lake, false},
      {"shallow only on deep water", With({Amphibious(0, 1, 0)}), &lake, true},
      {"deep only on shallow water", With({Amphibious(0, 0, 1)}), &pond, true},
      {"terrain too tall", With({heightLimited()}), &cliff, true},
      {"terrain low enough", With({heightLimited()}), &open, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.vehicle->IsTerrainImpassable(AsArea(c.type), kMap), c.impassable) << c.what;
  }
  // Without an area or a map nothing is impassable.
  EXPECT_FALSE(With({})->IsTerrainImpassable(nullptr, kMap));
  EXPECT_FALSE(With({})->IsTerrainImpassable(AsArea(&marsh), nullptr));
}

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
  for (const auto& r : ranks) EXPECT_EQ(VehicleSortRank(r.flags), r.rank) << r.flags;

  CVehicle v;
  v.m_heEffect = 10;
  v.m_dpicmEffect = 20;
  v.m_chemicalEffect = 30;
  v.m_nuclearEffect = 40;
  v.m_pgmEffect = 50;
  const int vulnerability[][2] = {{0x1, 10},  {0x2, 10},  {0x4, 20},   {0x8, 20},    {0x10, -99},
                                  {0x20, 30}, {0x40, 40}, {0x80, -99}, {0x100, -99}, {0x200, 50}};
  for (const auto& m : vulnerability) EXPECT_EQ(v.GetMunitionVulnerability(m[0]), m[1]) << m[0];

  EXPECT_EQ(v.HasBosFlags(0), 1);
  EXPECT_EQ(v.HasBosFlags(0x20), 0);
  v.m_bosFlags = 0x21;
  EXPECT_NE(v.HasBosFlags(0x20), 0);
  auto boat = With({Amphibious(1, 0, 1)});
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
  static_cast<CVCapTurret*>(tank->m_capabilities->GetAt(0))->m_height = 0.75f;
  EXPECT_FLOAT_EQ(tank->GetTotalHeight(), 2.75f);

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
