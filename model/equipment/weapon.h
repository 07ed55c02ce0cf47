#pragma once

#include <string>

#include "common/archive.h"
#include "model/equipment/weapon_capability.h"

class CWeaponArray;

namespace qor {
class RangeRingView;
}

// One weapon type. Vehicles name a weapon by its position in the weapon list.
class CWeapon : public CObject {
  QOR_DECLARE_SERIAL(CWeapon)
 public:
  CWeapon() = default;
  // A deep copy: the attributes are copied too.
  CWeapon(const CWeapon& other);
  void Serialize(CArchive& ar) override;

  // The builder's Weapon Data dialog over the weapon, at `index` of `list`
  // (-1 for one not yet in it): true when confirmed with a name no other
  // weapon of the list carries; the weapon is unchanged otherwise.
  bool Edit(CQorDatabase* database, CWeaponArray* list, int index);
  void SetName(const std::string& name) { m_name = name; }

  // True when one of the attributes is a burst radius.
  bool HasBurstRadius() const;

  // The weapon's label on the map: names longer than 10 characters are cut
  // to 8 and "...".
  std::string GetRangeLabel() const;
  // Draws the range ring around the map point (x, y) on the view.
  void DrawRange(float x, float y, qor::RangeRingView& view) const;

  // Writes the weapon's reference page; its line of the index page, empty
  // when the template does not load.
  std::string BuildPage(CQorDatabase* db) const;

  int m_range = 200;  // map units
  int m_penetration = 1;
  int m_timeToFire = 10;  // seconds per firing
  int m_roundsPerFire = 1;
  std::string m_name = "120mm smooth bore";
  int m_magnification = 11;
  int m_timeToReload = 5;  // seconds per reload
  int m_roundsToReload = 1;
  std::string m_firingSound;  // a weapon sound
  CWeaponCapArray m_capabilities;
  std::string m_flashGraphic;  // the muzzle-flash piece
};
