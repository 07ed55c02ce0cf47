#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "common/small_object_pool.h"

class CQorDatabase;
class CUnitCapability;
class CUnitWeapon;
class CVehicle;
class CVehicleWeapon;
class CVehicleWeaponArray;
class CWeaponArray;

namespace qor {
// The weapons of one firing step, by rising penetration: references to
// weapons their unit or turret owns.
using UnitWeaponRefs = std::vector<CUnitWeapon*>;
}  // namespace qor

// What one unit has left of one weapon: rounds, the wait for the next round,
// a running reload and the rounds left in the load. The weapon's fixed values
// stay in the database's weapon record.
// Unit files load thousands of these: their blocks come from the small-object pool.
class CUnitWeapon : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CUnitWeapon)
 public:
  CUnitWeapon() = default;
  // The four stored counts; the firing step's marks start unset.
  CUnitWeapon(const CUnitWeapon& src);
  CUnitWeapon& operator=(const CUnitWeapon&) = delete;
  // The four counts, each as 16 bits.
  void Serialize(CArchive& ar) override;

  // Runs the reload first, then the wait for the next round; the seconds the
  // reload did not use.
  int CountDown(int seconds);

  int m_rounds = 0;
  int m_fireCountdown = 0;
  int m_reloadCountdown = 0;
  int m_roundsInLoad = 0;
  // Set when collected for a firing step; never stored.
  int m_weaponIndex = -99;
  int m_listIndex = -99;
  int m_onTurret = -99;
};

// The weapons of a hull or a turret, parallel to its vehicle weapon list.
// Every unit and turret holds one: their blocks come from the small-object pool.
class CUnitWeaponArray : public CObject,
                         public qor::ObArray<CUnitWeapon, qor::PooledElements<CUnitWeapon>>,
                         public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CUnitWeaponArray)
 public:
  CUnitWeaponArray() = default;
  // One weapon per vehicle weapon at its basic load and a full load.
  CUnitWeaponArray(const CVehicleWeaponArray* vehicleWeapons, const CWeaponArray* weapons);
  // A copy of every weapon state, in order.
  CUnitWeaponArray(const CUnitWeaponArray& src);
  CUnitWeaponArray& operator=(const CUnitWeaponArray&) = delete;
  ~CUnitWeaponArray() override;

  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // The hull's weapon list of the vehicle (onTurret 0) or its turret's;
  // null when the vehicle or the turret is missing.
  static CVehicleWeaponArray* VehicleWeaponsOf(const CVehicle* vehicle, int onTurret);

  // Built anew from the vehicle at its basic load; nothing without the
  // vehicle or the database's weapon list.
  void RebuildFromVehicle(int vehicleIndex, CQorDatabase* db, int onTurret);
  // Rebuilds from the vehicle's hull weapons when the counts differ; the
  // vehicle's weapon count (0 without a vehicle).
  int MatchVehicle(const CVehicle* vehicle, CQorDatabase* db);
  // Rebuilds from the vehicle's turret weapons when the counts differ.
  void MatchTurret(const CVehicle* vehicle, CQorDatabase* db);
  // Countdowns and loads to 0; rounds stay.
  void ResetForGame();
  void CountDown(int seconds);
  // Adds the weapons to `collected` by rising penetration of their records.
  void CollectForFire(int vehicleIndex, qor::UnitWeaponRefs* collected, CQorDatabase* db, int onTurret);
  static CVehicleWeapon* FindVehicleWeapon(int vehicleIndex, int listIndex, int onTurret, CQorDatabase* db);
  // Takes rounds from a direct-fire ammunition carrier up to the basic loads;
  // true when a weapon matched an entry.
  bool ResupplyFrom(CUnitCapability* carrier, const CVehicleWeaponArray* vehicleWeapons, int enabled);
  // One line per weapon: its name (long names cut), tabs, its rounds.
  void AppendWeaponLines(std::vector<std::string>* lines, const CVehicle* vehicle, CQorDatabase* db,
                         int onTurret) const;

 private:
  void Build(const CVehicleWeaponArray* vehicleWeapons, const CWeaponArray* weapons);
};
