#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/equipment/vehicle_capability.h"

class CWeapon;

// One weapon on a chassis or in a turret: a position in the weapon list with
// the mount's own sight, ammunition and traverse.
class CVehicleWeapon : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CVehicleWeapon)
 public:
  void Serialize(CArchive& ar) override;

  // The builder's Vehicle Weapon dialog over the mount: true after OK with
  // every field written back.
  bool Edit(const std::vector<std::string>& weaponNames);

  // The weapon at the weapon index; null without a database or weapon list,
  // or for an index outside the list (the index is still written out).
  CWeapon* GetWeapon(CQorDatabase* db, int* index = nullptr) const;
  void DrawRange(float x, float y, CQorDatabase* db, qor::RangeRingView* view) const;
  // The mount's row of a page's weapon table.
  std::string BuildRow(const CWeapon& weapon) const;

  int m_percentIR = 0;
  int m_percentNightVision = 0;
  int m_shootMoving = 0;
  int m_ammunition = 0;   // rounds carried
  int m_weaponIndex = 0;  // position in the weapon list
  int m_coaxial = 0;
  int m_leftLimit = -99;  // mils, negative left of forward; -99 none
  int m_rightLimit = -99;
  int m_suppressionRadius = 20;  // m
  int m_flashOffsetY = 0;        // pixels
  int m_flashOffsetX = 0;
};

// The weapons of a chassis or a turret, owned. A list file makes them by the
// thousand: they and their lists come from the small-object pool.
class CVehicleWeaponArray : public CObject,
                            public qor::ObArray<CVehicleWeapon, qor::PooledElements<CVehicleWeapon>>,
                            public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CVehicleWeaponArray)
 public:
  CVehicleWeaponArray() = default;
  // A deep copy of every mount, in order.
  CVehicleWeaponArray(const CVehicleWeaponArray& other);
  // The weapon at that index left the weapon list: its mounts are deleted,
  // those of later weapons name one index lower.
  void OnWeaponDeleted(int weaponIndex);
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // --- the builder's weapon list of a chassis or turret: true when the list
  // changed; an index outside the list changes nothing.
  // A new mount with the defaults, appended after OK in its dialog.
  bool AddVehicleWeapon(const std::vector<std::string>& weaponNames);
  bool EditVehicleWeapon(int index, const std::vector<std::string>& weaponNames);
  // Asks first.
  bool DeleteVehicleWeapon(int index);

  void DrawRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view) const;
  // The largest infra-red (or night-vision) percent of the weapons; 0 when empty.
  int GetMaxSightPercent(bool infrared) const;
  // Inserts this list's weapons into `target`, kept in falling penetration;
  // equal penetrations keep their order of arrival.
  void AppendSortedByPenetration(qor::VehicleWeaponRefs* target, CQorDatabase* db) const;
  // Removes (and deletes) missing weapons and those at or beyond the weapon
  // list's count, noting it once; true when anything was removed.
  bool RemoveUndefined(const CWeaponArray* weapons, std::string& note);
  // The weapon table of a page, or the None block.
  std::string BuildTable(CQorDatabase* db) const;
};

namespace qor {
// The weapon table of a page over any list of mounts, in its order.
std::string BuildVehicleWeaponTable(const VehicleWeaponRefs& mounts, CQorDatabase* db);
}  // namespace qor
