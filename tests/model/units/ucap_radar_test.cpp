/*
 * These tests check which targets a unit's radars and radar detector find, and by which rule. The
 * fixture puts a radar record on a vehicle, makes an observer and a target from that vehicle, and
 * sends a query through the observer's capabilities. Settings shared by units of a vehicle sit in
 * its record, while the radiating switch belongs to the unit, so a test may change a record after
 * the units exist. A capability added to the vehicle later needs newly made units. The last test
 * runs water, counterfire and air radars through one table of targets.
 */
#include "model/units/ucap_radar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_type.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/forces/unit_ref_array.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "tests/model/battlefield/ground_fixtures.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {
namespace {

// A radar on the play database's "Mover", emplaced and halted at (20, 20)
// facing north, looking at a unit of the same vehicle.
class Radars : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    ASSERT_TRUE(flat.loaded);
    fixture.app.SetClockRunning(true);
    fixture.app.SetElapsed(CTimeSpan(60));
    auto radar = std::make_unique<CVCapRadar>();
    radar->m_range = 50.0f;
    // With line of sight ignored, the ground between the units cannot decide a result, which
    // leaves range, sector and state.
    radar->m_ignoreLOS = 1;
    // The vehicle owns the record after the move below. This pointer lets the tests change its
    // settings later.
    record = radar.get();
    fixture.Vehicle(0)->m_capabilities->Add(std::move(radar));
    observer = Halted(20.0f, 20.0f);
    // The target stands 40 north of the observer, inside the radar's range of 50. It shares the
    // vehicle, so it carries a radar too, but only the observer's is switched on here.
    target = Halted(20.0f, 60.0f);
    radarCap = dynamic_cast<CUCapRadar*>(observer->m_capabilities->FindCapability(vcap::kRadar));
    ASSERT_NE(radarCap, nullptr);
    radarCap->m_isRadiating = 1;
  }
  std::unique_ptr<CUnit> Halted(float x, float y) {
    auto u = std::make_unique<CUnit>(db, 0);
    u->m_side = 1;
    u->m_x = x;
    u->m_y = y;
    // The path is cut down to a single node at the unit's own position with a stop order, which
    // agrees with m_stopped.
    u->m_path->RemoveAll();
    u->m_path->Add(std::make_unique<CNode>(x, y, nullptr));
    u->m_path->GetAt(0)->AddNodeOrder(node_order::kStop);
    u->m_stopped = 1;
    return u;
  }
  // Whether the observer's capabilities find the target; `identified`
  // tells how.
  bool Finds(bool* identified = nullptr, int targetClass = 1) {
    // A fresh list for every call means its size counts the detections of this query alone.
    observer->m_detections = std::make_unique<CUnitRefArray>();
    RadarQuery q;
    q.observer = observer.get();
    q.target = target.get();
    q.observerVehicle = fixture.Vehicle(0);
    // The vehicle is looked up through the target's own index, because the last test uses targets
    // of vehicle 1.
    q.targetVehicle = fixture.Vehicle(target->m_vehicleIndex);
    q.observerClass = 1;
    q.targetClass = targetClass;
    q.map = &flat.map;
    q.targetUnit = 3;
    q.targetArray = 0;
    q.targetSide = 0;
    observer->m_capabilities->DetectByRadar(q);
    // A target is identified when it is found and the search is told to stop. Found with
    // keepSearching still set means detected only.
    if (identified) *identified = q.found && !q.keepSearching;
    return q.found != 0;
  }

  // The database and the ground are declared before the units, so they are built first and
  // destroyed last.
  PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
  FlatMap flat{fixture.app};
  ScriptedGround ground{fixture.app};
  CVCapRadar* record = nullptr;
  std::unique_ptr<CUnit> observer;
  std::unique_ptr<CUnit> target;
  CUCapRadar* radarCap = nullptr;
};

TEST_F(Radars, SectorRangeAndIdentification) {
  struct Case {
    const char* what;
    int left, right;
    float bearingMils;  // of the target from north
    float distance;
    float identification;
    bool found, identified;
  };
  // A limit of -99 on either side opens the whole circle, so 900 mils is found despite a right
  // limit of 800. An identification range of -99 never identifies in these cases. Identification
  // needs a distance below the limit: 29 of 30 identifies, 30 does not.
  const Case cases[] = {
      {"inside the sector", -800, 800, 700, 40, -99, true, false},
      {"900 mils off", -800, 800, 900, 40, -99, false, false},
      {"900 mils off, all round", -99, 800, 900, 40, -99, true, false},
      {"all round, the other limit", -800, -99, -2000, 40, -99, true, false},
      {"49.9 of 50", -99, -99, 0, 49.9f, -99, true, false},
      {"50.1 of 50", -99, -99, 0, 50.1f, -99, false, false},
      {"identified at 29 of 30", -99, -99, 0, 29, 30, true, true},
      {"not at 30", -99, -99, 0, 30, 30, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record->m_leftLimit = c.left;
    record->m_rightLimit = c.right;
    record->m_possitiveIdentificationRange = c.identification;
    // A circle has 6400 mils, so one mil is 2 pi / 6400 radians. For 700 mils this gives about
    // 0.687, or 39.4 degrees.
    const float b = c.bearingMils * 0.0009817477f;
    // The bearing runs from north, so sine goes with x and cosine with y. At 700 mils and 40 away
    // the target stands near (45.4, 50.9).
    target->m_x = 20.0f + c.distance * std::sin(b);
    target->m_y = 20.0f + c.distance * std::cos(b);
    bool identified = false;
    EXPECT_EQ(Finds(&identified), c.found);
    EXPECT_EQ(identified, c.identified);
    EXPECT_EQ(observer->m_detections->GetSize(), c.found ? 1 : 0);
  }
}

TEST_F(Radars, ActivityStatusAndTheRadiateOrder) {
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "    Radiating");
  observer->m_stopped = 0;
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "    Not radiating: Moving");
  EXPECT_FALSE(Finds());
  observer->m_stopped = 1;
  record->m_radiateWhenMovingOnly = 1;
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "    Not radiating: Stopped");
  EXPECT_FALSE(Finds()) << "a moving-only radar halted finds nothing";
  // The moving-only setting is taken back so that the missing emplacement is the one reason left.
  record->m_radiateWhenMovingOnly = 0;
  dynamic_cast<CUCapEmplace*>(observer->m_capabilities->FindCapability(vcap::kEmplace))
      ->SetEmplacedNow(false);
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "    Not radiating: Not emplaced");

  std::vector<std::string> lines;
  observer->m_side = 0;
  observer->ListRadarStatus(&lines, db);
  // The list holds a heading and then the same line that GetStatusText gives.
  EXPECT_EQ(lines, (std::vector<std::string>{"Radar-", "    Not radiating: Not emplaced"}));

  observer->SetRadiating(false, db);
  EXPECT_EQ(radarCap->m_isRadiating, 0);
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "");
  // Order 64 is Radiate. It is open to an ordinary radar and closed once the record says always
  // on, while order 32 stays allowed.
  EXPECT_TRUE(radarCap->CanExecute(64, 0, db));
  record->m_isAlwaysOn = 1;
  EXPECT_FALSE(radarCap->CanExecute(64, 0, db)) << "Radiate refused for an always-on radar";
  EXPECT_TRUE(radarCap->CanExecute(32, 0, db));
  radarCap->m_isRadiating = 1;
  observer->SetRadiating(false, db);
  EXPECT_EQ(radarCap->m_isRadiating, 1) << "it cannot be switched off";
}

TEST_F(Radars, DetectorHearsRadiatingRadarsByTheirSignature) {
  auto detector = std::make_unique<CVCapRadarDetector>();
  detector->m_range = 50.0f;
  detector->m_ignoreLOS = 1;
  detector->m_detectedKinds = vcap::kRadar;
  fixture.Vehicle(0)->m_capabilities->Add(std::move(detector));
  // Both units are made again so that they carry the detector just added. This destroys the first
  // observer, so radarCap must not be used from here on.
  observer = Halted(20.0f, 20.0f);
  target = Halted(20.0f, 110.0f);  // 90 away
  record->m_signatureStrength = 2.0f;
  auto* emitter = dynamic_cast<CUCapRadar*>(target->m_capabilities->FindCapability(vcap::kRadar));
  ASSERT_NE(emitter, nullptr);
  emitter->m_isRadiating = 0;
  EXPECT_FALSE(Finds()) << "a silent radar is not heard, and the observer's own radar is off";
  emitter->m_isRadiating = 1;
  ASSERT_TRUE(Finds()) << "90 over a signature of 2 is 45, within 50";
  // The stored range is the distance divided by the signature, 90 / 2 = 45, not the true distance.
  EXPECT_EQ(observer->m_detections->GetAt(0)->m_range, 45);
  // Now 90 / 1.5 = 60 lies beyond the detector's 50. The target reads the same record, so it need
  // not be made again.
  record->m_signatureStrength = 1.5f;
  EXPECT_FALSE(Finds()) << "60";
}

// The water, counterfire and air radars each pick their targets and one of
// their two parameter sets: set 1 reaches 50, set 2 only 30, so a target 40
// away is found through set 1 alone and one 20 away through either. The
// target is a unit of the play database's second vehicle, given what the
// case needs; the observer's ground radar stays off. The far point's water
// lies under a marsh listed before it.
TEST_F(Radars, WaterCounterfireAndAirRadarsPickTheirTargetsAndSets) {
  CElevationMap& ground = *flat.map.GetElevationMap();
  AddType(ground, "Marsh", 1.0f, 0.7f, 0);
  // The last index is the type just added. The marsh covers the far point (60, 20) but not the
  // near one (40, 20), while the water below covers both.
  AddArea(ground, ground.GetTerrain()->m_types.GetSize() - 1, 55, 10, 70, 30);  // over the far point
  CTerrainType* water = AddType(ground, "Water", 1.0f, 0.5f, 0, false, true);
  AddArea(ground, ground.GetTerrain()->m_types.GetSize() - 1, 35, 10, 70, 30);  // under both points

  enum Radar { kWater, kCounterfire, kAir };
  enum Expect { kNone, kSet1, kSet2 };
  struct Case {
    const char* what;
    Radar radar;
    int targetClass;
    std::function<void(CVehicleCapArray&)> give;  // the target vehicle's capabilities
    std::function<void(CUnit&)> state;            // then the target unit's
    Expect expect;
  };
  auto nothing = [](CVehicleCapArray&) {};
  auto asIs = [](CUnit&) {};
  // The move factor belongs to the shared water type, so a value set for one case stays until
  // another case sets it.
  auto waterOf = [water](float moveFactor) {
    return [water, moveFactor](CUnit&) { water->m_moveFactor = moveFactor; };
  };
  auto gun = [](bool moving, int highAngle) {
    return [moving, highAngle](CVehicleCapArray& caps) {
      std::unique_ptr<CVCapIndirectFire> record =
          moving ? std::make_unique<CVCapMovingIndirectFire>() : std::make_unique<CVCapIndirectFire>();
      record->m_highAngle = highAngle;
      caps.Add(std::move(record));
    };
  };
  auto cycle = [](bool loading, bool shot) {
    return [loading, shot](CUnit& u) {
      // A gun that fires on the move is kept under a different capability bit, so both are tried.
      // A failed assertion leaves this lambda only, not the test.
      auto* fire = dynamic_cast<CUCapIndirectFire*>(u.m_capabilities->FindCapability(vcap::kIndirectFire));
      if (!fire)
        fire = dynamic_cast<CUCapIndirectFire*>(u.m_capabilities->FindCapability(vcap::kMovingIndirectFire));
      ASSERT_NE(fire, nullptr);
      fire->m_cycle.firing = loading;
      fire->m_cycle.ready = shot;
    };
  };
  auto wing = [](bool fixed) {
    return [fixed](CVehicleCapArray& caps) {
      if (fixed) {
        caps.Add(std::make_unique<CVCapFixedWing>());
      } else {
        caps.Add(std::make_unique<CVCapRotaryWing>());
      }
    };
  };
  auto flying = [](int height) {
    return [height](CUnit& u) {
      // The target has at most one kind of wing, and the cast for the other gives null and is
      // skipped. Height and altitude are set alike, so the result does not depend on which one the
      // radar reads.
      if (auto* f = dynamic_cast<CUCapFixedWing*>(u.m_capabilities->FindCapability(vcap::kFixedWing))) {
        f->m_heightAboveGround = height;
        f->m_altitude = height;
      }
      if (auto* r = dynamic_cast<CUCapRotaryWing*>(u.m_capabilities->FindCapability(vcap::kRotaryWing))) {
        r->m_heightAboveGround = height;
        r->m_altitude = height;
      }
    };
  };
  // On land, y = 45 leaves both areas, yet the targets are about 47.2 and 32.0 away, still within
  // set 1's reach of 50, so the ground is what rules them out. For aircraft, set 1 takes rotary
  // wings from 10 to 100 and set 2 takes fixed wings from 50 up with no ceiling.
  const Case cases[] = {
      {"amphibious on shallow water", kWater, 0x10, nothing, waterOf(0.5f), kSet1},
      {"deep-water boat on deep water", kWater, 0x20, nothing, waterOf(-1.0f), kSet2},
      {"a ground vehicle on water", kWater, 0x1, nothing, waterOf(0.5f), kNone},
      {"amphibious on land", kWater, 0x10, nothing, [](CUnit& u) { u.m_y = 45.0f; }, kNone},
      {"high-angle gun shooting", kCounterfire, 0x1, gun(false, 1), cycle(false, true), kSet1},
      {"low-angle gun shooting", kCounterfire, 0x1, gun(false, 0), cycle(false, true), kSet2},
      {"a gun loading, not shooting", kCounterfire, 0x1, gun(false, 1), cycle(true, false), kNone},
      {"an idle gun", kCounterfire, 0x1, gun(false, 1), cycle(false, false), kNone},
      {"a gun shooting on the move", kCounterfire, 0x1, gun(true, 1), cycle(false, true), kSet1},
      {"no gun", kCounterfire, 0x1, nothing, asIs, kNone},
      {"rotary wing in its band", kAir, 0x4, wing(false), flying(60), kSet1},
      {"rotary wing below its band", kAir, 0x4, wing(false), flying(5), kNone},
      {"rotary wing above its band", kAir, 0x4, wing(false), flying(101), kNone},
      {"fixed wing in its band", kAir, 0x8, wing(true), flying(60), kSet2},
      {"fixed wing below its band", kAir, 0x8, wing(true), flying(40), kNone},
      {"fixed wing, no ceiling", kAir, 0x8, wing(true), flying(5000), kSet2},
      {"a ground vehicle", kAir, 0x1, nothing, asIs, kNone},
  };
  CVehicle& sensorVehicle = *fixture.Vehicle(0);
  CVehicle& targetVehicle = *fixture.Vehicle(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CVCapWaterRadar> sensor;
    switch (c.radar) {
      case kWater: sensor = std::make_unique<CVCapWaterRadar>(); break;
      case kCounterfire: sensor = std::make_unique<CVCapCounterfireRadar>(); break;
      case kAir: {
        // The altitude limits are set while the pointer still has the air radar's type, before it
        // moves into the more general one.
        auto air = std::make_unique<CVCapAirRadar>();
        air->m_minDetectAltitude = 10;
        air->m_maxDetectAltitude = 100;
        air->m_minDetectAltitude2 = 50;
        sensor = std::move(air);
        break;
      }
    }
    sensor->m_range = 50.0f;
    sensor->m_ignoreLOS = 1;
    sensor->m_range2 = 30.0f;
    sensor->m_ignoreLOS2 = 1;
    // The type bit must be read before the move, which leaves sensor empty.
    const int kind = sensor->GetTypeBit();
    sensorVehicle.m_capabilities->Add(std::move(sensor));
    // The gun or wing of the previous case is removed first, so the target has just what this case
    // gives it.
    targetVehicle.m_capabilities->RemoveAll();
    c.give(*targetVehicle.m_capabilities);

    observer = Halted(20.0f, 20.0f);
    auto* radar = dynamic_cast<CUCapRadar*>(observer->m_capabilities->FindCapability(kind));
    ASSERT_NE(radar, nullptr);
    radar->m_isRadiating = 1;
    bool found[2] = {};
    for (int i = 0; i < 2; ++i) {
      target = std::make_unique<CUnit>(db, 1);
      // The observer stands at x = 20, so 60 is 40 away and 40 is 20 away.
      target->m_x = i == 0 ? 60.0f : 40.0f;
      target->m_y = 20.0f;
      c.state(*target);
      found[i] = Finds(nullptr, c.targetClass);
    }
    // A set 1 target is found at both distances, a set 2 target at 20 alone, and a kNone target at
    // neither.
    EXPECT_EQ(found[0], c.expect == kSet1) << "40 away";
    EXPECT_EQ(found[1], c.expect != kNone) << "20 away";
    // The sensor was added last, so removing the last entry leaves the vehicle as it was for the
    // next case.
    sensorVehicle.m_capabilities->RemoveAt(sensorVehicle.m_capabilities->GetSize() - 1);
  }
}

}  // namespace
}  // namespace qor::testing
