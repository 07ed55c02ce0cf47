/*
 * Tests how a unit's turret turns and what it passes to the capabilities mounted on it. The turret
 * keeps a heading on the map and an offset from the hull, where -99 means no offset, and the
 * traverse limits come from the vehicle's turret record. AimAt and SetHeadingAndSector change the
 * two values, and OnRelocated and ClearAimOffset undo an aim. Further cases cover aim references
 * after units are removed, radar searches through nested capabilities, and the volume the turret
 * adds.
 */
#include "model/units/ucap_turret.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"

namespace qor::testing {
namespace {

// A vehicle whose turret has the given traverse limits (mils, -99 none).
std::unique_ptr<CVehicle> TurretVehicle(int left, int right) {
  auto vehicle = std::make_unique<CVehicle>();
  auto turret = std::make_unique<CVCapTurret>();
  turret->m_leftLimit = left;
  turret->m_rightLimit = right;
  vehicle->m_capabilities->Add(std::move(turret));
  return vehicle;
}

TEST(TurretAiming, TraverseLimitsClampTheOffset) {
  struct Case {
    int left;
    int right;
    float desired;
    float offset;
    float heading;
  } cases[] = {
      {-99, 800, 1.0f, 0.78536f, 0.78536f},  // clamped at the right limit
      {-800, -99, -1.0f, -0.78536f, -0.78536f},
      {-99, -99, 2.0f, 2.0f, 2.0f},  // no limit never clamps
      {-99, 0, 0.5f, 0.0f, 0.0f},    // a limit of 0 allows no traverse
      {-800, 800, 0.5f, 0.5f, 0.5f},
  };
  // A limit of 800 mils is an eighth of the 6400-mil circle, about 0.785 radians, so a wish for
  // 1.0 stops there. The hull heading is 0, which makes offset and heading equal.
  for (const Case& c : cases) {
    auto vehicle = TurretVehicle(c.left, c.right);
    CUCapTurret turret;
    turret.AimAt(vehicle.get(), 0.0f, c.desired, false);
    EXPECT_NEAR(turret.m_offset, c.offset, 1e-6f) << c.desired;
    EXPECT_NEAR(turret.m_heading, c.heading, 1e-6f) << c.desired;
  }

  // Without a turret on the vehicle nothing moves.
  CVehicle bare;
  CUCapTurret turret;
  turret.m_heading = 0.3f;
  turret.AimAt(&bare, 0.0f, 1.0f, false);
  EXPECT_EQ(turret.m_heading, 0.3f);
  EXPECT_EQ(turret.m_offset, -99.0f);
}

TEST(TurretAiming, TheHullHeadingAlignsNestedTurretsToo) {
  auto vehicle = TurretVehicle(-99, -99);
  CUCapTurret turret;
  turret.m_offset = 0.4f;
  turret.m_heading = 0.4f;
  auto inner = std::make_unique<CUCapTurret>();
  inner->m_offset = 0.2f;
  CUCapTurret* nested = inner.get();
  turret.m_capabilities->Add(std::move(inner));
  // The wanted heading equals the hull's, so the offset is cleared to -99 instead of being set to
  // 0, and nested turrets follow.
  turret.AimAt(vehicle.get(), 1.0f, 1.0f, false);
  EXPECT_EQ(turret.m_offset, -99.0f);
  EXPECT_EQ(turret.m_heading, 1.0f);
  EXPECT_EQ(nested->m_offset, -99.0f);
  EXPECT_EQ(nested->m_heading, 1.0f);
}

TEST(TurretAiming, FieldOfFireAimsAtItsMiddleUnlessFacingAGunsTarget) {
  auto vehicle = TurretVehicle(-99, -99);
  struct Case {
    int left;
    // Sectors run clockwise from left to right and may cross 0. From 2000 to 1000 is 5400 mils
    // wide, so the middle is 2000 + 2700 = 4700, or -1700 mils, which is -1.669 radians. From 1000
    // to 2000 the middle is 1500 mils, 1.473 radians.
    int right;
    float heading;
  } cases[] = {{2000, 1000, -1.6689712f}, {1000, 2000, 1.4726216f}};
  for (const Case& c : cases) {
    CUCapTurret turret;
    turret.SetHeadingAndSector(vehicle.get(), 0.0f, nullptr, c.left, c.right);
    EXPECT_NEAR(turret.m_heading, c.heading, 1e-5f) << c.left;
  }

  CUCapTurret turret;
  turret.m_offset = 0.25f;
  turret.SetHeadingAndSector(vehicle.get(), 1.0f, nullptr, -99, -99);
  EXPECT_NEAR(turret.m_heading, 1.25f, 1e-6f);  // the hull plus the kept offset

  // With this value in the aim index the sector is ignored and the heading stays. Relocating
  // resets the index to -99, and with no offset left the turret then follows the hull to 0.5.
  turret.m_aimUnitIndex = -88;
  turret.m_heading = 2.5f;
  turret.SetHeadingAndSector(vehicle.get(), 0.0f, nullptr, 1000, 2000);
  EXPECT_EQ(turret.m_heading, 2.5f);
  turret.OnRelocated(10.0f, 10.0f, nullptr, nullptr, false);
  EXPECT_EQ(turret.m_aimUnitIndex, -99);
  turret.ClearAimOffset(0);
  turret.SetHeadingAndSector(vehicle.get(), 0.5f, nullptr, -99, -99);
  EXPECT_EQ(turret.m_heading, 0.5f);
}

TEST(TurretAiming, AimReferencesFollowRemovedUnits) {
  struct Case {
    int arrayIndex;
    int side;
    int removed;
    int index;
  } cases[] = {{2, 1, -99, -99}, {2, 1, 5, -99}, {2, 1, 3, 4}, {2, 1, 7, 5}, {3, 1, 3, 5}, {2, 0, 3, 5}};
  for (const Case& c : cases) {
    CUCapTurret turret;
    turret.m_aimUnitIndex = 5;
    turret.m_aimUnitArrayIndex = 2;
    turret.m_aimSide = 1;
    turret.RenumberUnitRefs(0, c.side, c.arrayIndex, c.removed);
    EXPECT_EQ(turret.m_aimUnitIndex, c.index) << c.arrayIndex << " " << c.removed;
  }
}

// Records the sensor heading a radar search hands it, and finds.
class RadarProbe : public CUnitCapability {
 public:
  // Changes nothing but found, so the other changes seen in the query are the turret's work.
  void DetectByRadar(RadarQuery& query) override {
    heading = query.sensorHeading;
    query.found = 1;
  }
  float heading = 0.0f;
};

TEST(TurretInPlay, NestedRadarsSweepFromTheTurretAndTheTurretAddsItsVolume) {
  CUCapTurret turret;
  turret.m_heading = 1.25f;
  auto probe = std::make_unique<RadarProbe>();
  RadarProbe* radar = probe.get();
  turret.m_capabilities->Add(std::move(probe));
  RadarQuery query;
  // Starts at 0 so that the 1 expected below must have been set during the search.
  query.keepSearching = 0;
  turret.DetectByRadar(query);
  EXPECT_EQ(radar->heading, 1.25f);
  EXPECT_EQ(query.sensorHeading, -99.0f);  // the hull's members keep their own
  EXPECT_EQ(query.found, 1);
  EXPECT_EQ(query.keepSearching, 1);

  auto vehicle = TurretVehicle(-99, -99);
  auto* record = static_cast<CVCapTurret*>(vehicle->FindCapability(vcap::kTurret));
  record->m_height = 2.0f;
  record->m_width = 3.0f;
  record->m_length = 4.0f;
  // 2 x 3 x 4 = 24, taken from the vehicle's record; a vehicle without a turret adds 0.
  EXPECT_FLOAT_EQ(turret.GetVolumeAddition(vehicle.get(), nullptr, nullptr), 24.0f);
  CVehicle bare;
  EXPECT_FLOAT_EQ(turret.GetVolumeAddition(&bare, nullptr, nullptr), 0.0f);
  EXPECT_FALSE(turret.ResupplyFrom(nullptr, vehicle.get(), nullptr));
}

}  // namespace
}  // namespace qor::testing
