// Services that look at several units against an area: the contacts a side
// holds inside it (area conditions) and the units of a side with a
// capability (observers for guided rounds, condition selections).

#include <algorithm>
#include <tuple>
#include <vector>

#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// A mask of zero or less means no filter, so every value passes. Otherwise one common bit is
// enough: value 6 passes mask 4, value 2 does not.
bool SharesBit(int value, int mask) { return mask <= 0 || (value & mask) != 0; }

}  // namespace

// Here side is the side that holds the contacts, not the side of the units counted; a value
// outside 0 to 2 gives 0. Each contact is resolved to its unit, and the unit's own current
// position is tested against the area.
int CQorUnits::CountContactsInArea(int left, int top, int right, int bottom, bool elliptic, int flags,
                                   int flag2, CQorDatabase* db, int side) {
  std::vector<const CUnitRefArray*> lists;
  switch (side) {
    case 0: lists = {m_contacts[kEnemySeenByFriendly].get()}; break;
    case 1: lists = {m_contacts[kFriendlySeenByEnemy].get(), m_contacts[kNeutralSeenByEnemy].get()}; break;
    case 2: lists = {m_contacts[kEnemySeenByNeutral].get()}; break;
    default: return 0;
  }
  const qor::UnitRegion region{CRect{left, top, right, bottom}, elliptic};
  // A unit held in two lists counts once.
  std::vector<std::tuple<int, int, int>> counted;
  for (const CUnitRefArray* list : lists) {
    for (const auto& contact : *list) {
      if (!contact) continue;
      // A nonzero flag2 leaves out contacts still marked unidentified; zero counts them too.
      if (flag2 != 0 && contact->m_unidentified) continue;
      const CUnit* unit = GetUnit(contact->m_unitIndex, contact->m_arrayIndex, contact->m_side);
      if (!unit || unit->IsUnavailable(0)) continue;
      if (!region.Contains(qor::Round(unit->m_x), qor::Round(unit->m_y))) continue;
      if (flags > 0) {
        // With a filter set, a missing database or vehicle rules the unit out, so a null db then
        // makes the whole count 0.
        const CVehicle* vehicle = db ? db->GetVehicle(unit->m_vehicleIndex) : nullptr;
        if (!vehicle || !SharesBit(vehicle->m_bosFlags, flags)) continue;
      }
      // The array index is ignored for side 0, so contacts (5, 0) and (5, 2) of that side are one
      // unit. For the other sides they stay two different units.
      const auto key = std::make_tuple(contact->m_unitIndex, contact->m_side == 0 ? 0 : contact->m_arrayIndex,
                                       contact->m_side);
      if (std::find(counted.begin(), counted.end(), key) == counted.end()) counted.push_back(key);
    }
  }
  return static_cast<int>(counted.size());
}

int CQorUnits::CountContactsInArea(const CRect& box, bool elliptic, int bosFilter, int markedFilter,
                                   CQorDatabase* db, CQorGameMap*, int side) {
  return CountContactsInArea(box.left, box.top, box.right, box.bottom, elliptic, bosFilter, markedFilter, db,
                             side);
}

// The caller owns the returned list, which may be empty but is never null. A negative side leaves
// the list's own m_side as constructed.
std::unique_ptr<CTaskOrgArray> CQorUnits::CollectUnitsWithCapability(CQorDatabase* db, int side,
                                                                     int vehicleFlags, int capabilityBits) {
  auto list = std::make_unique<CTaskOrgArray>();
  if (side >= 0) list->m_side = side;
  const std::vector<CUnitArray*> lists = SideLists(side);
  for (size_t plan = 0; plan < lists.size(); ++plan) {
    for (int i = 0; i < lists[plan]->GetSize(); ++i) {
      const CUnit* unit = lists[plan]->GetUnit(i);
      if (!unit || unit->IsUnavailable(0) || !unit->m_capabilities || unit->m_capabilities->IsEmpty())
        continue;
      // Units without capabilities are already gone here, so a capabilityBits of 0 means any
      // capability, not any unit.
      if (!SharesBit(unit->GetCapabilityBits(), capabilityBits)) continue;
      if (vehicleFlags > 0) {
        const CVehicle* vehicle = db ? db->GetVehicle(unit->m_vehicleIndex) : nullptr;
        if (!vehicle || !SharesBit(vehicle->m_bosFlags, vehicleFlags)) continue;
      }
      // An entry names its unit by index within its array first, then by that array's position in
      // SideLists.
      list->AddUnique(std::make_unique<CTaskOrg>(i, static_cast<int>(plan)));
    }
  }
  return list;
}
