// Bringing vehicles of another list into this one: single vehicles by name,
// and an incoming list moved onto the current weapon and ammunition lists
// with every reference inside its vehicles renumbered.
#include <optional>

#include "common/app_services.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace {

constexpr int kNone = -99;
constexpr int kDropped = -1;  // an incoming entry that names nothing any more

bool AskNewName(std::string& name) {
  std::string entered = name;
  if (!qor::App().AskText("Enter a new name", "New Name", entered)) return false;
  name = entered;
  return true;
}

// A list of mounts renumbered through the map; mounts of a dropped weapon
// leave. Indexes the map does not cover were undefined before and stay so.
void RemapMounts(CVehicleWeaponArray* mounts, const std::vector<int>& map) {
  if (!mounts) return;
  auto& items = mounts->Elements();
  for (size_t i = 0; i < items.size();) {
    CVehicleWeapon* w = items[i].get();
    if (w && w->m_weaponIndex >= 0 && w->m_weaponIndex < static_cast<int>(map.size())) {
      const int to = map[static_cast<size_t>(w->m_weaponIndex)];
      if (to == kDropped) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      w->m_weaponIndex = to;
    }
    ++i;
  }
}

void RemapEntries(qor::AmmoEntryList& entries, const std::vector<int>& map) {
  for (size_t i = 0; i < entries.size();) {
    AmmoEntry* e = entries[i].get();
    if (e && e->index >= 0 && e->index < static_cast<int>(map.size())) {
      const int to = map[static_cast<size_t>(e->index)];
      if (to == kDropped) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      e->index = to;
    }
    ++i;
  }
}

// The incoming kill list laid out on the merged weapon list: blank entries
// for the W existing weapons, an ignored weapon's entry at the weapon it
// maps to, and the appended weapons' entries after them in append order.
std::unique_ptr<CKillPercentageArray> RemapKills(const CKillPercentageArray* list, int existing,
                                                 const std::vector<int>& map,
                                                 const std::vector<bool>& appended) {
  std::vector<std::optional<CWeaponPercentages>> laid(static_cast<size_t>(existing), CWeaponPercentages());
  for (size_t i = 0; i < map.size(); ++i) {
    std::optional<CWeaponPercentages> entry;
    CWeaponPercentages values;
    if (list == nullptr || i >= static_cast<size_t>(list->GetSize())) {
      entry = CWeaponPercentages();
    } else if (list->GetValues(static_cast<int>(i), values)) {
      entry = values;
    }
    const int to = map[i];
    if (appended[i]) {
      laid.push_back(entry);
    } else if (to >= 0 && static_cast<size_t>(to) < laid.size()) {
      laid[static_cast<size_t>(to)] = entry;
    }
  }
  auto out = std::make_unique<CKillPercentageArray>();
  for (const auto& entry : laid) out->Add(entry ? std::make_unique<CWeaponPercentages>(*entry) : nullptr);
  return out;
}

struct WeaponRemap {
  int existing;
  const std::vector<int>& map;
  const std::vector<bool>& appended;
};

// Turrets (with their own kill lists and nested capabilities) and
// direct-fire carriers name weapons too.
void RemapCapabilityWeapons(CVehicleCapArray* caps, const WeaponRemap& remap) {
  if (!caps) return;
  for (const auto& cap : *caps) {
    if (!cap) continue;
    if (cap->GetTypeBit() == qor::vcap::kTurret) {
      auto& turret = static_cast<CVCapTurret&>(*cap);
      RemapMounts(turret.m_turretWeapons.get(), remap.map);
      if (turret.m_killTable)
        turret.m_killTable = RemapKills(turret.m_killTable.get(), remap.existing, remap.map, remap.appended);
      RemapCapabilityWeapons(turret.m_capabilities.get(), remap);
    } else if (cap->GetTypeBit() == qor::vcap::kDFAmmoCarrier) {
      RemapEntries(static_cast<CVCapDFAmmoCarrier&>(*cap).m_entries, remap.map);
    }
  }
}

void RemapCapabilityAmmo(CVehicleCapArray* caps, const std::vector<int>& map) {
  if (!caps) return;
  for (const auto& cap : *caps) {
    if (!cap) continue;
    const int bit = cap->GetTypeBit();
    if (bit == qor::vcap::kIndirectFire || bit == qor::vcap::kMovingIndirectFire) {
      RemapEntries(static_cast<CVCapIndirectFire&>(*cap).m_ifAmmo, map);
    } else if (bit == qor::vcap::kIFAmmoCarrier) {
      RemapEntries(static_cast<CVCapIFAmmoCarrier&>(*cap).m_entries, map);
    } else if (bit == qor::vcap::kTurret) {
      RemapCapabilityAmmo(static_cast<CVCapTurret&>(*cap).m_capabilities.get(), map);
    }
  }
}

}  // namespace

bool CVehicleArray::MergeVehicle(const CVehicleArray& source, int index) {
  const CVehicle* vehicle = source.GetAt(index);
  if (vehicle == nullptr) return false;
  std::string name = vehicle->m_name;
  while (FindVehicleByName(name) != -1) {
    const std::string text = "The vehicle " + name + " already exists.  Do you wish to ignore this vehicle?";
    if (qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Question) ==
        qor::MsgResult::Yes) {
      return false;
    }
    if (!AskNewName(name)) return false;
  }
  // Copied before it is appended: the source may be this list.
  auto copy = std::make_unique<CVehicle>(*vehicle);
  copy->m_name = name;
  Add(std::move(copy));
  return true;
}

void CVehicleArray::MergeVehicleList(const CVehicleArray& source) {
  // Counted once: merging a list into itself appends only its own vehicles.
  const int count = source.GetSize();
  for (int i = 0; i < count; ++i) MergeVehicle(source, i);
}

void CVehicleArray::MergeWeaponLists(CWeaponArray& current, const CWeaponArray& incoming) {
  const int existing = current.GetSize();
  const int count = incoming.GetSize();
  std::vector<int> map(static_cast<size_t>(count), kDropped);
  std::vector<bool> appended(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    const CWeapon* weapon = incoming.GetAt(i);
    if (weapon == nullptr) continue;
    std::string name = weapon->m_name;
    int found = current.FindWeaponByName(name);
    bool ignored = false;
    bool dropped = false;
    while (found != -1) {
      if (found == kNone) {
        // An empty name matches no weapon to fall back on: it needs a name
        // of its own, and without one its references go.
        if (!AskNewName(name)) {
          dropped = true;
          break;
        }
        found = current.FindWeaponByName(name);
        continue;
      }
      const std::string text = "The weapon " + name + " already exists.  Do you want to ignore this weapon?";
      if (qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Question) ==
              qor::MsgResult::Yes ||
          !AskNewName(name)) {
        ignored = true;
        break;
      }
      found = current.FindWeaponByName(name);
    }
    if (dropped) continue;
    if (ignored) {
      map[static_cast<size_t>(i)] = found;
      continue;
    }
    auto copy = std::make_unique<CWeapon>(*weapon);
    copy->SetName(name);
    map[static_cast<size_t>(i)] = current.Add(std::move(copy));
    appended[static_cast<size_t>(i)] = true;
  }
  const WeaponRemap remap{existing, map, appended};
  for (const auto& vehicle : m_items) {
    if (!vehicle) continue;
    RemapMounts(vehicle->m_weapons.get(), map);
    vehicle->m_killPercentages = RemapKills(vehicle->m_killPercentages.get(), existing, map, appended);
    RemapCapabilityWeapons(vehicle->m_capabilities.get(), remap);
  }
}

void CVehicleArray::MergeIFAmmoList(CIFAmmoArray& current) {
  if (!m_ifAmmo) return;
  std::vector<int> map(static_cast<size_t>(m_ifAmmo->GetSize()), kDropped);
  for (int i = 0; i < m_ifAmmo->GetSize(); ++i) {
    const CIFAmmo* ammo = m_ifAmmo->GetAt(i);
    if (ammo == nullptr) continue;
    const int found = current.FindIFAmmoByName(ammo->GetDisplayName());
    map[static_cast<size_t>(i)] = found >= 0 ? found : current.Add(std::make_unique<CIFAmmo>(*ammo));
  }
  for (const auto& vehicle : m_items) {
    if (vehicle) RemapCapabilityAmmo(vehicle->m_capabilities.get(), map);
  }
}

void CVehicleArray::AppendVehicleList(CVehicleArray& incoming, CWeaponArray* current,
                                      const CWeaponArray* incomingWeapons, bool mergeWeapons) {
  if (mergeWeapons && current && incomingWeapons) incoming.MergeWeaponLists(*current, *incomingWeapons);
  if (m_ifAmmo) incoming.MergeIFAmmoList(*m_ifAmmo);
  MergeVehicleList(incoming);
  SyncKillPercentages(current);
}
