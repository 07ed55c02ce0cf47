// The turret in play: fresh weapons at the clock's start, resupply, size,
// radar and the calls it only hands on to its nested capabilities.
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"

void CUCapTurret::OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) {
  // With either missing, the nested list is not started either.
  if (!db || !unit) return;
  m_weapons->RebuildFromVehicle(unit->m_vehicleIndex, db, 1);
  m_capabilities->OnClockStart(reserved, db, unit);
}

bool CUCapTurret::ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) {
  if (!supplier || !ownVehicle || !db) return false;
  // Kept in its own variable so that both supplies run: joining the two calls with || would skip
  // the turret's weapons once the nested list had taken something.
  const bool nested = m_capabilities->ResupplyFrom(supplier, ownVehicle, db);
  bool own = false;
  if (supplier->GetTypeBit() == qor::vcap::kDFAmmoCarrier) {
    const auto* turret = static_cast<CVCapTurret*>(ownVehicle->FindCapability(qor::vcap::kTurret));
    if (turret && turret->m_turretWeapons)
      own = m_weapons->ResupplyFrom(supplier, turret->m_turretWeapons.get(), 1);
  }
  return nested || own;
}

float CUCapTurret::GetVolumeAddition(CVehicle* vehicle, CQorDatabase* db, qor::UnitsComponent* units) {
  // With no vehicle, or one without a turret, the turret counts 0 and the nested addition is still
  // asked for.
  CVehicleCapability* turret = vehicle ? vehicle->FindCapability(qor::vcap::kTurret) : nullptr;
  return (turret ? turret->GetVolume() : 0.0f) + m_capabilities->GetVolumeAddition(vehicle, db, units);
}

void CUCapTurret::DetectByRadar(qor::RadarQuery& query) {
  // Both are set before the nested call, so that answers left by a member asked earlier are not
  // taken for this turret's.
  query.found = 0;
  query.keepSearching = 1;
  // Radars on the turret sweep from where it points; the hull's members
  // after it keep the heading they were given.
  const float sensorHeading = query.sensorHeading;
  query.sensorHeading = m_heading;
  m_capabilities->DetectByRadar(query);
  query.sensorHeading = sensorHeading;
}

bool CUCapTurret::OnIndirectFireHit(const qor::AreaHit& hit) {
  // The nested answer is the turret's answer; nothing of the turret itself is touched here.
  return m_capabilities->OnIndirectFireHit(hit);
}

int CUCapTurret::OnUnitDestroyed(qor::UnitsComponent* units, CQorDatabase* db, CVehicle* vehicle, int a,
                                 int b) {
  // The nested result is dropped and 0 returned, whatever the nested list answers.
  m_capabilities->OnUnitDestroyed(units, db, vehicle, a, b);
  return 0;
}

void CUCapTurret::OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) {
  // Halting leaves the turret's own heading, offset and aim reference as they are, and so does
  // OnMoveStart.
  m_capabilities->OnHalt(db, vehicleIndex, unitIndex, arrayIndex, side);
}

void CUCapTurret::OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) {
  m_capabilities->OnMoveStart(db, vehicleIndex, unitIndex, arrayIndex, side);
}

void CUCapTurret::RenumberObstacleRefs(int obstacleSide, int removedIndex) {
  // Only the nested list is told: the turret's own aim reference is renumbered in
  // RenumberUnitRefs, for units.
  m_capabilities->RenumberObstacleRefs(obstacleSide, removedIndex);
}

void CUCapTurret::ValidateObstacleRefs(qor::MapObstacles* obstacles) {
  m_capabilities->ValidateObstacleRefs(obstacles);
}
