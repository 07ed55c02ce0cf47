/*
 * Keeps the rounds and timers of a unit's weapons beside the vehicle's own weapon lists, one array
 * for the hull or the turret. Entry i of an array stands for entry i of the matching vehicle list,
 * and look-up, resupply and display all rely on that shared order. Build sets the entries up from
 * the vehicle, and the match methods call it again when the sizes differ. For firing, entries are
 * stamped with their place and gathered into one list by penetration. That list borrows its
 * pointers, so a rebuild leaves them dangling.
 */
#include "model/units/unit_weapon.h"

#include <algorithm>

#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/units/ucap_support.h"

QOR_IMPLEMENT_SERIAL(CUnitWeapon, CObject, 1)
QOR_IMPLEMENT_SERIAL(CUnitWeaponArray, CObject, 1)

void CUnitWeapon::Serialize(CArchive& ar) {
  // Four short fields fill the 8 bytes, and their order is the stored layout. The turret flag,
  // list index and weapon index are not stored; CollectForFire sets them again.
  ar.FixedFields(8, [this](auto& fields) {
    fields.Short(m_rounds);
    fields.Short(m_fireCountdown);
    fields.Short(m_reloadCountdown);
    fields.Short(m_roundsInLoad);
  });
}

// Time goes to the reload first, and only what is left runs down the fire countdown. With a reload
// of 3, a fire countdown of 4 and 5 seconds, the reload ends, 2 seconds remain and the fire
// countdown drops to 2. The return value is the time the reload did not use.
int CUnitWeapon::CountDown(int seconds) {
  int left = seconds;
  if (m_reloadCountdown != 0) {
    m_reloadCountdown -= seconds;
    if (m_reloadCountdown >= 0) {
      left = 0;
    } else {
      // A negative countdown (a damaged file) used none of the time: never
      // give back more than was given.
      left = std::min(seconds, -m_reloadCountdown);
      m_reloadCountdown = 0;
    }
  }
  if (m_reloadCountdown == 0 && left > 0) m_fireCountdown = std::max(0, m_fireCountdown - left);
  return left;
}

CUnitWeaponArray::CUnitWeaponArray(const CVehicleWeaponArray* vehicleWeapons, const CWeaponArray* weapons) {
  Build(vehicleWeapons, weapons);
}

CUnitWeaponArray::~CUnitWeaponArray() = default;

// Drops all present entries and starts again with full ammunition, so rounds already fired are
// forgotten. A null vehicle list leaves the array empty.
void CUnitWeaponArray::Build(const CVehicleWeaponArray* vehicleWeapons, const CWeaponArray* weapons) {
  RemoveAll();
  if (!vehicleWeapons) return;
  for (const auto& vw : *vehicleWeapons) {
    auto w = std::make_unique<CUnitWeapon>();
    if (vw) {
      w->m_rounds = vw->m_ammunition;
      // A weapon index outside the weapon list gives no load.
      const CWeapon* record = weapons ? weapons->GetAt(vw->m_weaponIndex) : nullptr;
      w->m_roundsInLoad = record ? record->m_roundsToReload : 0;
    }
    // An entry is added even for an empty vehicle slot, otherwise the later indexes would no
    // longer match the vehicle's list.
    Add(std::move(w));
  }
}

// The list stays the vehicle's property. Null means no vehicle or, for the turret, no turret
// capability.
CVehicleWeaponArray* CUnitWeaponArray::VehicleWeaponsOf(const CVehicle* vehicle, int onTurret) {
  if (!vehicle) return nullptr;
  if (onTurret == 0) return vehicle->m_weapons.get();
  auto* turret = static_cast<CVCapTurret*>(vehicle->FindCapability(qor::vcap::kTurret));
  return turret ? turret->m_turretWeapons.get() : nullptr;
}

void CUnitWeaponArray::RebuildFromVehicle(int vehicleIndex, CQorDatabase* db, int onTurret) {
  const CVehicle* vehicle = db ? db->GetVehicle(vehicleIndex) : nullptr;
  // Without a vehicle or weapon list the present entries are kept. A vehicle that lacks a turret
  // does reach Build, which then empties a turret array.
  if (!vehicle || !db->GetWeaponList()) return;
  Build(VehicleWeaponsOf(vehicle, onTurret), db->GetWeaponList());
}

// Only the counts are compared: an equal count keeps the rounds on hand, a different one rebuilds
// with full ammunition. No hull list counts as zero and clears the array. The result is the hull's
// weapon count.
int CUnitWeaponArray::MatchVehicle(const CVehicle* vehicle, CQorDatabase* db) {
  if (!vehicle) return 0;
  const CVehicleWeaponArray* hull = vehicle->m_weapons.get();
  const int count = hull ? hull->GetSize() : 0;
  if (GetSize() != count) Build(hull, db ? db->GetWeaponList() : nullptr);
  return count;
}

void CUnitWeaponArray::MatchTurret(const CVehicle* vehicle, CQorDatabase* db) {
  const CVehicleWeaponArray* turret = VehicleWeaponsOf(vehicle, 1);
  // Unlike the hull case, a missing turret list leaves the array as it is.
  if (turret && GetSize() != turret->GetSize()) Build(turret, db ? db->GetWeaponList() : nullptr);
}

// Clears the timers and the load but leaves m_rounds alone, so the ammunition on hand carries into
// the game.
void CUnitWeaponArray::ResetForGame() {
  for (const auto& w : m_items) {
    if (!w) continue;
    w->m_fireCountdown = 0;
    w->m_reloadCountdown = 0;
    w->m_roundsInLoad = 0;
  }
}

void CUnitWeaponArray::CountDown(int seconds) {
  for (const auto& w : m_items) {
    if (w) w->CountDown(seconds);
  }
}

// Adds to the list without clearing it, so hull and turret weapons can be merged by calling this
// on each array with the same list. Weapons with no vehicle entry or weapon record are left out.
void CUnitWeaponArray::CollectForFire(int vehicleIndex, qor::UnitWeaponRefs* collected, CQorDatabase* db,
                                      int onTurret) {
  if (!collected) return;
  for (int i = 0; i < GetSize(); ++i) {
    CUnitWeapon* w = GetAt(i);
    if (!w) continue;
    w->m_onTurret = onTurret;
    w->m_listIndex = i;
    if (!db || !db->GetVehicleList()) continue;
    const CVehicleWeapon* vw = FindVehicleWeapon(vehicleIndex, i, onTurret, db);
    if (!vw) continue;
    const CWeaponArray* weapons = db->GetWeaponList();
    if (!weapons) continue;
    // This must be set before the entry goes into the list, because later searches read it to
    // compare penetration.
    w->m_weaponIndex = vw->m_weaponIndex;
    const CWeapon* record = weapons->GetAt(vw->m_weaponIndex);
    if (!record) continue;
    // Before the first of greater penetration: equal ones keep their order.
    auto at = std::find_if(collected->begin(), collected->end(), [&](const CUnitWeapon* other) {
      const CWeapon* r = weapons->GetAt(other->m_weaponIndex);
      return r && r->m_penetration > record->m_penetration;
    });
    // The list runs from low to high: a weapon of 300 joining 100, 300 and 500 lands just before
    // the 500.
    collected->insert(at, w);
  }
}

CVehicleWeapon* CUnitWeaponArray::FindVehicleWeapon(int vehicleIndex, int listIndex, int onTurret,
                                                    CQorDatabase* db) {
  if (!db || !db->GetVehicleList()) return nullptr;
  const CVehicleWeaponArray* list = VehicleWeaponsOf(db->GetVehicle(vehicleIndex), onTurret);
  return list ? list->GetAt(listIndex) : nullptr;
}

// Fills the weapons from a direct-fire ammunition carrier, entry by entry and in list order, so
// earlier weapons are served first. True means a weapon of a carried type was found, even if it
// was full and took nothing.
bool CUnitWeaponArray::ResupplyFrom(CUnitCapability* carrier, const CVehicleWeaponArray* vehicleWeapons,
                                    int enabled) {
  if (!carrier || !vehicleWeapons || enabled == 0) return false;
  // The type is checked before the cast below, which would be invalid for another capability.
  if (carrier->GetTypeBit() != qor::vcap::kDFAmmoCarrier) return false;
  auto& entries = static_cast<CUCapDFAmmoCarrier*>(carrier)->m_entries;
  bool matched = false;
  for (const auto& entry : entries) {
    if (!entry || entry->index < 0 || entry->number <= 0) continue;
    for (int j = 0; j < GetSize(); ++j) {
      CUnitWeapon* w = GetAt(j);
      const CVehicleWeapon* vw = vehicleWeapons->GetAt(j);
      if (!w || !vw || vw->m_weaponIndex != entry->index) continue;
      const int need = vw->m_ammunition - w->m_rounds;
      // A weapon holding more than its full load is passed over, as a negative need would move
      // rounds back to the carrier.
      if (need < 0) continue;
      // With 25 of 40 rounds and 10 carried, the need is 15 but 10 are given: the weapon ends at
      // 35 and the entry at 0.
      const int give = std::min(need, entry->number);
      w->m_rounds += give;
      entry->number -= give;
      matched = true;
    }
  }
  return matched;
}

void CUnitWeaponArray::AppendWeaponLines(std::vector<std::string>* lines, const CVehicle* vehicle,
                                         CQorDatabase* db, int onTurret) const {
  if (!lines || !vehicle || !db) return;
  const CVehicleWeaponArray* list = VehicleWeaponsOf(vehicle, onTurret);
  const CWeaponArray* weapons = db->GetWeaponList();
  for (int i = 0; i < GetSize(); ++i) {
    const CUnitWeapon* w = GetAt(i);
    const CVehicleWeapon* vw = list ? list->GetAt(i) : nullptr;
    if (!w || !vw) continue;
    const CWeapon* record = weapons ? weapons->GetAt(vw->m_weaponIndex) : nullptr;
    std::string text = record ? record->m_name : std::string();
    // Ten letters and three dots make 13, the longest name shown.
    if (text.size() > 13) text = text.substr(0, 10) + "...";
    // Names under 8 letters get a second tab, so with tab stops every 8 characters the round
    // counts line up at column 16.
    if (text.size() < 8) text += '\t';
    text += '\t';
    text += std::to_string(w->m_rounds);
    lines->push_back(text);
  }
}
