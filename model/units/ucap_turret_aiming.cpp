// Aiming the turret: the hull, the field of fire, a nested gun's firing
// direction, within the traverse limits.
#include <cmath>

#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"

namespace {

// The turret's own constants: recorded headings depend on these exact values.
constexpr float kHalfTurn = 3.14159f;
// Not exactly twice kHalfTurn, which would be 6.28318, so neither constant can be derived from the
// other without changing results.
constexpr float kTurn = 6.283185f;
// Slightly smaller than the factor in SetHeadingAndSector: at 3200 mils the two differ by about
// 0.00015 radians.
constexpr float kRadiansPerMil = 0.0009817f;

float Wrap(float a) { return qor::WrapAngle(a, {-kHalfTurn, kHalfTurn, kTurn}); }

}  // namespace

void CUCapTurret::AimAt(CVehicle* vehicle, float baseHeading, float desiredHeading, bool align) {
  // Already in line with the base: the nested capabilities are told to align too.
  if (desiredHeading == baseHeading) {
    m_offset = -99.0f;
    m_heading = baseHeading;
    align = true;
  } else if (align) {
    m_offset = -99.0f;
    m_heading = baseHeading;
  } else if (vehicle != nullptr) {
    // Without a vehicle or its turret data the heading and offset stay, and the nested list aims
    // from the old heading.
    if (auto* turret = static_cast<CVCapTurret*>(vehicle->FindCapability(qor::vcap::kTurret))) {
      desiredHeading = Wrap(desiredHeading);
      // Wrapping picks the shorter way round: from 3.0 to -3.0 the raw -6.0 becomes about 0.283, a
      // turn to the right.
      const float diff = Wrap(desiredHeading - baseHeading);
      const int limitMils = diff < 0.0f ? turret->m_leftLimit : turret->m_rightLimit;
      const float limit = static_cast<float>(limitMils) * kRadiansPerMil;
      // A limit of -99 leaves that side free. The sign of the limit does not matter, as only its
      // size is compared.
      if (limitMils == -99 || std::fabs(diff) <= std::fabs(limit)) {
        m_offset = diff;
        m_heading = desiredHeading;
      } else {
        m_offset = diff < 0.0f ? -std::fabs(limit) : std::fabs(limit);
        // Stops at base plus limit: base 0.5, desired 2.5 and a limit of 1000 mils give offset
        // 0.9817 and heading 1.4817.
        m_heading = desiredHeading - (diff - m_offset);
      }
    }
  }
  // The nested list gets the desired heading, not the limited one, with the turret's new heading
  // as its base.
  m_capabilities->AimAt(vehicle, m_heading, desiredHeading, align);
}

void CUCapTurret::SetHeadingAndSector(CVehicle* vehicle, float heading, CQorDatabase* db, int sectorLeft,
                                      int sectorRight) {
  if (m_aimUnitIndex == -99) {
    float aim = m_offset != -99.0f ? heading + m_offset : heading;
    if (sectorLeft != -99 && sectorRight != -99) {
      int middle = (sectorRight + sectorLeft) / 2;
      // A sector across the rear has its right edge below its left: 2800 to -3000 averages to
      // -100, and the added 3200 gives 3100.
      if (sectorRight < sectorLeft) middle += 3200;
      while (middle > 3200) middle -= 6400;
      while (middle < -3200) middle += 6400;
      // The middle of the sector is an absolute heading; the hull's heading is not added.
      aim = static_cast<float>(middle) * 0.0009817478f;
    }
    AimAt(vehicle, heading, aim, false);
  }
  m_capabilities->SetHeadingAndSector(vehicle, m_heading, db, sectorLeft, sectorRight);
}

void CUCapTurret::ClearAimOffset(int reserved) {
  // m_heading stays until the turret is next aimed.
  m_offset = -99.0f;
  m_capabilities->ClearAimOffset(reserved);
}

float CUCapTurret::DesignateTarget(CQorDatabase* db, int vehicleIndex, float targetX, float targetY,
                                   float unitX, float unitY) {
  const float direction = m_capabilities->DesignateTarget(db, vehicleIndex, targetX, targetY, unitX, unitY);
  // A nested direction turns the turret itself; the caller gets -99.0, meaning no direction,
  // either way.
  if (direction != -99.0f) m_heading = direction;
  return -99.0f;
}

int CUCapTurret::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
                        qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
                        int unitIndex, int arrayIndex) {
  if (unit == nullptr || db == nullptr) return 0;
  CVehicle* vehicle = db->GetVehicle(unit->m_vehicleIndex);
  if (vehicle == nullptr) return 0;
  m_weapons->CountDown(seconds);
  int bits = m_capabilities->UpdateAll(vehicleIndex, seconds, gameTime, map, db, obstacles, m_heading, unit,
                                       units, unitIndex, arrayIndex);
  // The -88 set here keeps SetHeadingAndSector from turning the turret back to the hull while the
  // gun needs its direction.
  if (bits & 0x100) {
    CUnitCapability* found = m_capabilities->FindCapability(qor::vcap::kIndirectFire);
    if (found == nullptr) found = m_capabilities->FindCapability(qor::vcap::kMovingIndirectFire);
    if (auto* gun = static_cast<CUCapIndirectFire*>(found)) {
      m_heading = gun->m_fireDirection;
      m_aimUnitIndex = -88;
    }
  }
  if (bits & 0x200) {
    // Must be cleared before the call below, which otherwise would not move the turret. Coming
    // second, this release wins when both bits are set.
    m_aimUnitIndex = -99;
    SetHeadingAndSector(vehicle, unit->m_heading, db, -99, -99);
  }
  return bits & ~(0x100 | 0x200);
}

bool CUCapTurret::OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) {
  // Ends the hold for a nested gun; the heading itself changes only when the turret is next aimed.
  m_aimUnitIndex = -99;
  return m_capabilities->OnRelocated(x, y, db, map, keepLinks);
}
