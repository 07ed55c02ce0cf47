/*
 * Builds small weapons, vehicles and rounds in memory and writes them as list files, so that tests
 * can load them through the real reading code. WriteWeapons and WriteVehicles both end in
 * WriteFile, which stores a list through its own Serialize. A vehicle file carries the name of its
 * weapon list but not the weapons, so the two files have to be written separately and under
 * matching names.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace qor::testing {

// Writes an object through its own Serialize as a whole file.
template <class T>
void WriteFile(const std::filesystem::path& path, T& obj) {
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    obj.Serialize(ar);
    // Flushed, and the archive closed, before bytes is read below, so that no stored data is left
    // behind in a buffer.
    ar.Flush();
  }
  WriteBytes(path, bytes);
}

inline std::unique_ptr<CVehicleWeapon> MountOf(int weaponIndex) {
  auto w = std::make_unique<CVehicleWeapon>();
  w->m_weaponIndex = weaponIndex;
  return w;
}

// A weapon list of `count` weapons named "W0", "W1", ... with penetrations given.
inline void WriteWeapons(const std::filesystem::path& path, const std::vector<int>& penetrations) {
  CWeaponArray list;
  for (size_t i = 0; i < penetrations.size(); ++i) {
    auto w = std::make_unique<CWeapon>();
    w->m_name = "W" + std::to_string(i);
    w->m_penetration = penetrations[i];
    list.Add(std::move(w));
  }
  WriteFile(path, list);
}

// A tank whose chassis mounts weapons 0 and 2 and whose turret mounts weapon
// 1 and holds a turret with indirect fire, kill entries for three weapons.
inline std::unique_ptr<CVehicle> MakeTank(const std::string& name) {
  auto v = std::make_unique<CVehicle>();
  v->m_name = name;
  v->m_weapons->Add(MountOf(0));
  v->m_weapons->Add(MountOf(2));
  // The entries are (0, 1, 2, 3, 4), (1, 1, 2, 3, 4) and (2, 1, 2, 3, 4), so the first number
  // tells them apart and shows their order.
  for (int i = 0; i < 3; ++i) v->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(i, 1, 2, 3, 4));
  auto turret = std::make_unique<CVCapTurret>();
  turret->m_turretWeapons->Add(MountOf(1));
  turret->m_killTable->Add(std::make_unique<CWeaponPercentages>(5, 5, 5, 5, 5));
  turret->m_killTable->Add(std::make_unique<CWeaponPercentages>(6, 6, 6, 6, 6));
  auto inner = std::make_unique<CVCapTurret>();
  auto fire = std::make_unique<CVCapIndirectFire>();
  fire->m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 40}));
  inner->m_capabilities->Add(std::move(fire));
  // Each part is filled before it is moved into its owner, because the local pointer is null
  // afterwards.
  turret->m_capabilities->Add(std::move(inner));
  v->m_capabilities->Add(std::move(turret));
  return v;
}

inline void WriteVehicles(const std::filesystem::path& path, const std::string& weaponList,
                          const std::string& vehicleName = "T-80") {
  CVehicleArray list;
  list.Add(MakeTank(vehicleName));
  auto round = std::make_unique<CIFAmmo>();
  round->m_name = "HE";
  list.GetIFAmmo()->Add(std::move(round));
  list.SetWeaponListName(weaponList);
  WriteFile(path, list);
}

}  // namespace qor::testing
