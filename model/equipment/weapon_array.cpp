/*
 * Reads, stores and checks the weapon list of a database. Serialize is the one description of the
 * file for both directions, and LoadFile runs it on a temporary list whose contents are taken over
 * after success. The two report methods share a pattern: heading first, then a line per finding,
 * and the text emptied again when nothing was found.
 */
#include "model/equipment/weapon_array.h"

#include <algorithm>

#include "model/equipment/equipment_refs.h"
#include "model/equipment/list_file.h"
#include "model/equipment/sound_manager.h"

QOR_IMPLEMENT_SERIAL(CWeaponArray, CObject, 1)

void CWeaponArray::Serialize(CArchive& ar) {
  // Computed before the fields go out; when reading, the file's own figure is kept unchecked.
  if (ar.IsStoring()) m_largestPenetration = ComputeLargestPenetration();
  SerializeItems(ar);
  ar.String(m_fileName);
  ar.Short(m_largestPenetration);
}

int CWeaponArray::ComputeLargestPenetration() const {
  // Starting at 0 means a negative penetration never becomes the maximum.
  int largest = 0;
  for (const auto& weapon : m_items) {
    if (weapon) largest = std::max(largest, weapon->m_penetration);
  }
  return largest;
}

bool CWeaponArray::LoadFile(const std::string& fileName) {
  // Read into a fresh list so that a damaged file changes nothing here.
  CWeaponArray loaded;
  std::string opened;
  if (!qor::LoadListFile(
          fileName, "wep", [&](CArchive& ar) { loaded.Serialize(ar); }, opened))
    return false;
  m_items = std::move(loaded.m_items);
  m_largestPenetration = loaded.m_largestPenetration;
  // The name of the file really opened replaces the one stored inside it, since the user may have
  // picked another.
  m_fileName = opened;
  return true;
}

bool CWeaponArray::ReportUndefinedSounds(std::string& report) const {
  report = "UNDEFINED SOUNDS FOUND IN WEAPON ARRAY!\r\n\r\n";
  bool found = false;
  for (const auto& weapon : m_items) {
    if (weapon && qor::ReportSound(report, CSoundManager::kWeaponList, "The Weapon Sound for the weapon, ",
                                   weapon->m_firingSound, &weapon->m_name)) {
      found = true;
    }
  }
  report += "\r\n";
  if (!found) report.clear();
  return found;
}

bool CWeaponArray::ReportUndefinedPieces(std::string& report, const CPieceArray* pieces) const {
  report = "UNDEFINED PIECES FOUND IN WEAPON ARRAY!\r\n\r\n";
  bool found = false;
  for (const auto& weapon : m_items) {
    // No early exit, so one report covers every weapon.
    if (weapon && weapon->m_capabilities.ValidatePieces(report, pieces)) found = true;
  }
  report += "\r\n";
  if (!found) report.clear();
  return found;
}
