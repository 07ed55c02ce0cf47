#pragma once

class CFireMission;
class CQorDatabase;
class CQorGameMap;
class CUnit;
class CUnitRef;
class CVehicle;
class CWeapon;

namespace qor {
class HolesComponent;
class MapObstacles;
class UnitsComponent;

// A direct-fire hit that did not kill, handed to the target's capabilities.
struct DirectHit {
  int aspect = 0;
  const CUnitRef* entry = nullptr;
  CVehicle* targetVehicle = nullptr;
  UnitsComponent* units = nullptr;
  CQorDatabase* db = nullptr;
  CQorGameMap* map = nullptr;
  MapObstacles* obstacles = nullptr;
  HolesComponent* holes = nullptr;
  CUnit* target = nullptr;
  CUnit* shooter = nullptr;
  CVehicle* shooterVehicle = nullptr;
  int shooterUnit = -99;
  int shooterArray = -99;
  // The firing weapon's index in the weapon list; -99 when not known.
  int weaponIndex = -99;
};

// A round or burst that a unit survived, handed to its capabilities: the
// impact of a fire mission, or a direct-fire weapon's burst.
struct AreaHit {
  CUnit* unit = nullptr;
  const CFireMission* impact = nullptr;
  const CWeapon* burstWeapon = nullptr;
  CQorDatabase* db = nullptr;
  CQorGameMap* map = nullptr;
  MapObstacles* obstacles = nullptr;
  HolesComponent* holes = nullptr;
  UnitsComponent* units = nullptr;
  int unitIndex = -99;
  int arrayIndex = -99;
  long long elapsedSeconds = 0;
  float structureModifier = -99.0f;
};

// The fire step a unit's capabilities run after its own (carriers fire for
// the units they carry).
struct CarriedFireStep {
  CUnit* unit = nullptr;
  UnitsComponent* units = nullptr;
  CQorDatabase* db = nullptr;
  CQorGameMap* map = nullptr;
  MapObstacles* obstacles = nullptr;
  HolesComponent* holes = nullptr;
};

}  // namespace qor
