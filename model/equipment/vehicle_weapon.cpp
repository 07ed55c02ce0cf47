/*
 * Stores weapon mounts and links them to the database's weapon list. A mount holds only an index,
 * which is looked up again at each use, so drawing and sorting pass over mounts whose weapon is
 * not found. RemoveUndefined drops mounts whose index has run past the end of the list.
 */
#include "model/equipment/vehicle_weapon.h"

#include <algorithm>

#include "model/equipment/qor_database.h"
#include "model/equipment/weapon_array.h"

QOR_IMPLEMENT_SERIAL(CVehicleWeapon, CObject, 1)
QOR_IMPLEMENT_SERIAL(CVehicleWeaponArray, CObject, 1)

void CVehicleWeapon::Serialize(CArchive& ar) {
  // Stored in an order of its own, not the order of the fields.
  ar.Short(m_ammunition);
  // The order and width of these calls are the stored format; moving or dropping one shifts all
  // fields after it.
  ar.Flag(m_coaxial);
  ar.Short(m_leftLimit);
  ar.Short(m_percentIR);
  ar.Short(m_percentNightVision);
  ar.Short(m_rightLimit);
  ar.Short(m_weaponIndex);
  ar.Flag(m_shootMoving);
  ar.Short(m_flashOffsetX);
  ar.Short(m_flashOffsetY);
  ar.Short(m_suppressionRadius);
}

CWeapon* CVehicleWeapon::GetWeapon(CQorDatabase* db, int* index) const {
  CWeaponArray* weapons = db ? db->GetWeaponList() : nullptr;
  if (!weapons) return nullptr;
  // Set before the lookup, so the caller learns the index even when the result is null. Without a
  // weapon list it is left untouched.
  if (index) *index = m_weaponIndex;
  return weapons->GetAt(m_weaponIndex);
}

void CVehicleWeapon::DrawRange(float x, float y, CQorDatabase* db, qor::RangeRingView* view) const {
  CWeapon* weapon = GetWeapon(db);
  if (weapon && view) weapon->DrawRange(x, y, *view);
}

void CVehicleWeaponArray::DrawRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view) const {
  for (const auto& w : m_items) {
    if (w) w->DrawRange(x, y, db, view);
  }
}

int CVehicleWeaponArray::GetMaxSightPercent(bool infrared) const {
  int best = 0;
  for (const auto& w : m_items) {
    if (w) best = std::max(best, infrared ? w->m_percentIR : w->m_percentNightVision);
  }
  return best;
}

void CVehicleWeaponArray::AppendSortedByPenetration(qor::VehicleWeaponRefs* target, CQorDatabase* db) const {
  CWeaponArray* weapons = db ? db->GetWeaponList() : nullptr;
  if (!target || !weapons) return;
  for (const auto& w : m_items) {
    const CWeapon* weapon = w ? weapons->GetAt(w->m_weaponIndex) : nullptr;
    if (!weapon) continue;
    const int p = weapon->m_penetration;
    // Finds the first entry with a strictly smaller penetration. Adding 600 to 900, 600, 300 puts
    // it before the 300 and after the equal 600. Entries without a known weapon are passed over.
    auto pos = std::find_if(target->begin(), target->end(), [&](const CVehicleWeapon* t) {
      const CWeapon* other = t ? weapons->GetAt(t->m_weaponIndex) : nullptr;
      return other && other->m_penetration < p;
    });
    // The target only borrows the mount; this array still owns it.
    target->insert(pos, w.get());
  }
}

bool CVehicleWeaponArray::RemoveUndefined(const CWeaponArray* weapons, std::string& note) {
  // A missing list is not taken as an empty one, which would remove every mount with an index of 0
  // or more.
  if (!weapons) return false;
  const int count = weapons->GetSize();
  // A negative index stays: it is never followed, GetWeapon gives null for it.
  auto undefined = [count](const std::unique_ptr<CVehicleWeapon>& w) {
    // With 5 weapons the valid indexes are 0 to 4, so 5 is already removed.
    return !w || w->m_weaponIndex >= count;
  };
  const auto before = m_items.size();
  std::erase_if(m_items, undefined);
  if (m_items.size() == before) return false;
  note += "\to One or more weapons is not defined and was removed\r\n";
  return true;
}
