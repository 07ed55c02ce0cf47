// The builder's upkeep of the lists inside capabilities: the turret's
// weapons, kill table and nested capabilities, and the ammunition entries of
// the indirect-fire capabilities and the carriers.
#include <istream>

#include "model/equipment/kill_csv.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon_array.h"

namespace qor {

// Drops the entries for the deleted ammunition and closes the gap in the rest. With entries for 1,
// 2 and 4, deleting 2 leaves 1 and 3.
void RenumberAmmoEntries(AmmoEntryList& entries, int deleted) {
  for (size_t i = 0; i < entries.size();) {
    AmmoEntry* e = entries[i].get();
    // Null entries are dropped too, so later code need not expect them after a deletion.
    if (!e || e->index == deleted) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      // The next entry has moved into position i, so i must not advance or that entry would be
      // skipped.
      continue;
    }
    if (e->index > deleted) --e->index;
    ++i;
  }
}

}  // namespace qor

// Every field is listed by hand because the ammunition entries are held by pointer and need
// CopyAmmoEntries. A field added to the class must be added here as well, or copies silently get
// its default.
CVCapIndirectFire::CVCapIndirectFire(const CVCapIndirectFire& other)
    : CVehicleCapability(other),
      m_leftLimit(other.m_leftLimit),
      m_rightLimit(other.m_rightLimit),
      m_traverseTime(other.m_traverseTime),
      m_computeTime(other.m_computeTime),
      m_shotTime(other.m_shotTime),
      m_timeOfFlight(other.m_timeOfFlight),
      m_ifAmmo(qor::CopyAmmoEntries(other.m_ifAmmo)),
      m_muzzleFlashPieceNames{other.m_muzzleFlashPieceNames[0], other.m_muzzleFlashPieceNames[1],
                              other.m_muzzleFlashPieceNames[2]},
      m_fireSoundName(other.m_fireSoundName),
      m_smokeRadius(other.m_smokeRadius),
      m_smokeDuration(other.m_smokeDuration),
      m_accuracy(other.m_accuracy),
      m_graphicRadius(other.m_graphicRadius),
      m_minRange(other.m_minRange),
      m_highAngle(other.m_highAngle),
      m_noGraphicTraverse(other.m_noGraphicTraverse) {}

CVehicleWeaponArray::CVehicleWeaponArray(const CVehicleWeaponArray& other)
    : CObject(other), ObArray(), FromSmallObjectPool(other) {
  m_items.reserve(other.m_items.size());
  // A null mount is copied as null, which keeps every later mount at its index.
  for (const auto& w : other.m_items) m_items.push_back(w ? std::make_unique<CVehicleWeapon>(*w) : nullptr);
}

// Several mounts may carry the same weapon, and all of them go. With mounts of weapons 3, 5, 3 and
// 1, deleting weapon 3 leaves 4 and 1. Null mounts stay in place, unlike in RenumberAmmoEntries.
void CVehicleWeaponArray::OnWeaponDeleted(int weaponIndex) {
  for (size_t i = 0; i < m_items.size();) {
    CVehicleWeapon* w = m_items[i].get();
    if (w && w->m_weaponIndex == weaponIndex) {
      m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (w && w->m_weaponIndex > weaponIndex) --w->m_weaponIndex;
    ++i;
  }
}

// The mounts and the nested list are dereferenced without a check, so a turret must have both;
// only the kill table may be absent. Copying the nested list recurses, so a turret within a turret
// is copied as well.
CVCapTurret::CVCapTurret(const CVCapTurret& other)
    : CVehicleCapability(other),
      m_turnSpeed(other.m_turnSpeed),
      m_rightLimit(other.m_rightLimit),
      m_leftLimit(other.m_leftLimit),
      m_height(other.m_height),
      m_width(other.m_width),
      m_length(other.m_length),
      m_pieceName(other.m_pieceName),
      m_viewDirection(other.m_viewDirection),
      m_turretWeapons(std::make_unique<CVehicleWeaponArray>(*other.m_turretWeapons)),
      m_killTable(other.m_killTable ? std::make_unique<CKillPercentageArray>(*other.m_killTable) : nullptr),
      m_capabilities(std::make_unique<CVehicleCapArray>(*other.m_capabilities)) {}

// The weapon index is used in three places, the mounts, the kill table's entries and the nested
// capabilities. All must follow the deletion together, or they would refer to different weapons.
void CVCapTurret::OnWeaponDeleted(int weaponIndex) {
  m_turretWeapons->OnWeaponDeleted(weaponIndex);
  if (m_killTable) m_killTable->RemoveEntry(weaponIndex);
  m_capabilities->OnWeaponDeleted(weaponIndex);
}

void CVCapTurret::OnIFAmmoDeleted(int ammoIndex) { m_capabilities->OnIFAmmoDeleted(ammoIndex); }

void CVCapTurret::OnWeaponsAdded(const CWeaponArray* weapons) {
  // The nested list is not told: only the turret's own table follows the
  // weapon list.
  if (weapons && m_killTable) weapons->PadKillPercentages(m_killTable.get());
}

std::string CVCapTurret::DescribeKillPercentages(int aspect) {
  if (!m_killTable) return {};
  // The label is what ImportKillPercentages looks for, so the two must be changed together. The
  // turret's row comes before its nested rows because the import reads them in that order.
  return "    o> Turret," + m_killTable->GetCsvRow(aspect) + "\r\n" +
         m_capabilities->DescribeKillPercentages(aspect);
}

// Reads one line for the turret, then lets the nested capabilities read on from the same stream.
bool CVCapTurret::ImportKillPercentages(std::istream& in, int aspect) {
  if (!m_killTable) return false;
  std::string line;
  if (!qor::kill_csv::ReadLine(in, line)) return false;
  const std::vector<std::string> fields = qor::kill_csv::SplitFields(line);
  // The row must be a turret's: a vehicle's row in its place means the
  // turret's row is missing, and reading on would shift every later row.
  const std::string& label = fields.front();
  const size_t start = label.find_first_not_of(' ');
  // Leading spaces are ignored, but the rest must match to its end: "    o> Turret" passes, "o>
  // Turret 2" does not.
  if (start == std::string::npos || label.compare(start, std::string::npos, "o> Turret") != 0) return false;
  // Field 0 is the label, so the percentages start at field 1.
  if (!m_killTable->ImportCsvFields(fields, 1, aspect)) return false;
  return m_capabilities->ImportKillPercentages(in, aspect);
}
