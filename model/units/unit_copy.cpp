// The builder's deep copies of units, their weapon and capability lists and
// unit arrays: for paste, packages and the clock test's snapshot. Nothing
// owned is shared with the source; what only play sets up starts afresh.

#include "model/units/unit_copy.h"

#include <memory>

#include "display/sprite.h"
#include "model/equipment/damage_array.h"
#include "model/equipment/list_file.h"
#include "model/units/kept_picks.h"
#include "model/units/sight_memo.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "model/units/unit_weapon.h"

namespace qor {

std::unique_ptr<CSprite> CloneSprite(const CSprite* source) {
  if (!source) return nullptr;
  // Handing over an owned sheet would leave the copy pointing at something that goes with the
  // source. The copy is still a sprite in that case, not null.
  auto copy = std::make_unique<CSprite>(source->OwnsSheet() ? nullptr : source->GetSheet());
  copy->m_scale = source->m_scale;
  copy->m_frame = source->m_frame;
  copy->m_x = source->m_x;
  copy->m_y = source->m_y;
  return copy;
}

// The target is emptied before the source is read, so the two must be different lists.
void CopyDamageList(const CDamageArray& source, CDamageArray& target) {
  target.RemoveAll();
  // A null record is added as null, which keeps the later records at their positions.
  for (const auto& record : source) {
    target.Add(record ? CopyByRecord(*record) : nullptr);
  }
  target.m_names = source.m_names;
}

}  // namespace qor

namespace {

// The copy of a capability of class T; null when it is not one.
template <class T>
std::unique_ptr<CUnitCapability> CopyAs(const CUnitCapability& cap) {
  // The type bit chose T, and this checks that the object really is one. On a mismatch the result
  // is null and the capability is left out of the copy.
  const T* typed = dynamic_cast<const T*>(&cap);
  return typed ? std::make_unique<T>(*typed) : nullptr;
}

// The cases mirror those of CreateUnitCapability, and a new kind needs a line in both; otherwise
// its capability is built for a unit but missing from the unit's copies. Each bit must name the
// exact class, because copying through a base class would drop the derived part.
std::unique_ptr<CUnitCapability> CopyCapability(const CUnitCapability& cap) {
  namespace vcap = qor::vcap;
  switch (cap.GetTypeBit()) {
    case vcap::kTurret: return CopyAs<CUCapTurret>(cap);
    case vcap::kDismount: return CopyAs<CUCapDismount>(cap);
    case vcap::kPersonnelCarrier: return CopyAs<CUCapPersonnelCarrier>(cap);
    case vcap::kIndirectFire: return CopyAs<CUCapIndirectFire>(cap);
    case vcap::kEmplace: return CopyAs<CUCapEmplace>(cap);
    case vcap::kBreacher: return CopyAs<CUCapBreacher>(cap);
    case vcap::kEngineer: return CopyAs<CUCapEngineer>(cap);
    case vcap::kObserver: return CopyAs<CUCapObserver>(cap);
    case vcap::kFDC: return CopyAs<CUCapFDC>(cap);
    case vcap::kDFAmmoCarrier: return CopyAs<CUCapDFAmmoCarrier>(cap);
    case vcap::kIFAmmoCarrier: return CopyAs<CUCapIFAmmoCarrier>(cap);
    case vcap::kSmoker: return CopyAs<CUCapSmoker>(cap);
    case vcap::kFixedWing: return CopyAs<CUCapFixedWing>(cap);
    case vcap::kRotaryWing: return CopyAs<CUCapRotaryWing>(cap);
    case vcap::kMineLayer: return CopyAs<CUCapMineLayer>(cap);
    case vcap::kAmphibious: return CopyAs<CUCapAmphibious>(cap);
    case vcap::kVehicleCarrier: return CopyAs<CUCapVehicleCarrier>(cap);
    case vcap::kLimitedMobility: return CopyAs<CUCapLimitedMobility>(cap);
    case vcap::kMovingIndirectFire: return CopyAs<CUCapMovingIndirectFire>(cap);
    case vcap::kRadar: return CopyAs<CUCapRadar>(cap);
    case vcap::kDismountRadar: return CopyAs<CUCapDismountRadar>(cap);
    case vcap::kWaterRadar: return CopyAs<CUCapWaterRadar>(cap);
    case vcap::kCounterfireRadar: return CopyAs<CUCapCounterfireRadar>(cap);
    case vcap::kAirRadar: return CopyAs<CUCapAirRadar>(cap);
    case vcap::kRadarDetector: return CopyAs<CUCapRadarDetector>(cap);
    // Every capability would pass a cast to the base class, so the run-time class is compared
    // instead. A derived object that answers 0 gives null rather than being cut down to a plain
    // one.
    case 0:
      // The placeholder of a vehicle capability no class serves keeps the
      // list parallel to the vehicle's: without it every later capability
      // would stand against the wrong vehicle capability.
      return cap.GetRuntimeClass() == &CUnitCapability::kClass ? std::make_unique<CUnitCapability>(cap)
                                                               : nullptr;
    default: return nullptr;
  }
}

}  // namespace

// --- weapons ----------------------------------------------------------------------

CUnitWeapon::CUnitWeapon(const CUnitWeapon& src)
    : CObject(src),
      qor::FromSmallObjectPool(),
      m_rounds(src.m_rounds),
      m_fireCountdown(src.m_fireCountdown),
      m_reloadCountdown(src.m_reloadCountdown),
      m_roundsInLoad(src.m_roundsInLoad) {}

// Each weapon is copied into an object of its own, so firing or reloading in the copy leaves the
// source's counts alone. Null entries are skipped, which makes the copy shorter than a source that
// has them.
CUnitWeaponArray::CUnitWeaponArray(const CUnitWeaponArray& src) : CObject(src), qor::FromSmallObjectPool() {
  for (const auto& weapon : src) {
    if (weapon) Add(std::make_unique<CUnitWeapon>(*weapon));
  }
}

// --- capabilities -----------------------------------------------------------------

CUnitCapArray::CUnitCapArray(const CUnitCapArray& src) : CUnitCapArray() {
  // Starts from an empty list and adds deep copies in the source's order. Null entries and
  // capabilities that CopyCapability cannot copy are left out, and those after them move up.
  for (const auto& cap : src) {
    if (!cap) continue;
    if (auto copy = CopyCapability(*cap)) Add(std::move(copy));
  }
}

// --- the unit -----------------------------------------------------------------------

CUnit::CUnit(const CUnit& src)
    : CObject(src),
      qor::FromSmallObjectPool(),
      m_weapons(std::make_unique<CUnitWeaponArray>(*src.m_weapons)),
      m_capabilities(std::make_unique<CUnitCapArray>(*src.m_capabilities)),
      m_orders(src.m_orders),
      m_standingOrders(src.m_standingOrders),
      m_path(std::make_unique<CNodeArray>(*src.m_path)),
      m_detections(std::make_unique<CUnitRefArray>(*src.m_detections)),
      m_marker(qor::CloneSprite(src.m_marker.get())) {
  // The weapon, capability, path and detection lists were copied through their pointers above, so
  // the source must have all four. The damage list is a plain member that already exists by now,
  // so it is filled in place.
  qor::CopyDamageList(src.m_damageList, m_damageList);

  // From here the fields are copied one by one. A member added to the class stays at its initial
  // value in every copy until it gets a line here, which is right only for state that play sets
  // up.
  m_speed = src.m_speed;
  m_sprint = src.m_sprint;
  m_mountPending = src.m_mountPending;
  // The carrier reference is made up of m_carrierUnit, m_carrierArray and m_carrierSide. All three
  // are copied unchanged, so the copy names the same carrier as the source, even if the copy
  // itself is put in another array.
  m_carrierUnit = src.m_carrierUnit;
  m_name = src.m_name;
  m_timeToMove = src.m_timeToMove;
  m_defilade = src.m_defilade;
  m_carrierArray = src.m_carrierArray;
  m_carrierSide = src.m_carrierSide;
  m_defiladeCountdown = src.m_defiladeCountdown;
  m_reservedFlag = src.m_reservedFlag;
  m_suppression = src.m_suppression;
  // A set flag has to travel with the values it belongs to, here the two sector bounds. The march
  // speed, the engagement range and the suppression area follow the same pattern; a flag copied
  // alone would vouch for initial values.
  m_fieldOfFireSet = src.m_fieldOfFireSet;
  m_sectorRight = src.m_sectorRight;
  m_sectorLeft = src.m_sectorLeft;
  m_marchSpeedSet = src.m_marchSpeedSet;
  m_maxEngageRange = src.m_maxEngageRange;
  m_maxEngageRangeSet = src.m_maxEngageRangeSet;
  m_hideOnContact = src.m_hideOnContact;
  m_marchSpeed = src.m_marchSpeed;
  m_bypassObstacles = src.m_bypassObstacles;
  m_engageOnContact = src.m_engageOnContact;
  m_dugIn = src.m_dugIn;
  m_holeIndex = src.m_holeIndex;
  m_destroyed = src.m_destroyed;
  m_side = src.m_side;
  m_vehicleIndex = src.m_vehicleIndex;
  m_x = src.m_x;
  m_y = src.m_y;
  m_holdFire = src.m_holdFire;
  m_stopped = src.m_stopped;
  m_heading = src.m_heading;
  m_reservedValue = src.m_reservedValue;
  m_lockedCantMoveAtSetup = src.m_lockedCantMoveAtSetup;
  m_lockedNoPlayerInput = src.m_lockedNoPlayerInput;
  m_lockedFireMissionsOnly = src.m_lockedFireMissionsOnly;
  m_lockedInvisible = src.m_lockedInvisible;
  m_suppressX = src.m_suppressX;
  m_suppressY = src.m_suppressY;
  m_suppressRadius = src.m_suppressRadius;
  m_suppressAreaSet = src.m_suppressAreaSet;
  m_reservedIndex = src.m_reservedIndex;
  m_mopp4 = src.m_mopp4;
  m_reservedSpan = src.m_reservedSpan;
  m_moppDegradation = src.m_moppDegradation;

  // The run-time fields keep their initial values: time stamps, carries,
  // the last target and every shown-marker flag. The vehicle marker and the
  // symbol marker are made anew on their sheets; the state markers are
  // built again when they are next shown.
  m_markerValid = m_marker != nullptr && src.m_markerValid;
  m_symbolMode = src.m_symbolMode;
  // The clone is a separate sprite, so moving or rescaling the copy's symbol leaves the source's
  // where it is. A source without one gives null.
  m_symbolSprite = qor::CloneSprite(src.m_symbolSprite.get());
  // The flag is taken over only if there is a sprite to go with it: a source flag of true with a
  // null sprite becomes false here. This must come after the clone, since it tests the new
  // pointer.
  m_symbolSpriteValid = m_symbolSprite != nullptr && src.m_symbolSpriteValid;
}

// --- the unit array -------------------------------------------------------------------

CUnitArray::CUnitArray(const CUnitArray& src)
    : CObject(src),
      m_fileName(src.m_fileName),
      m_auxName(src.m_auxName),
      m_arrayName(src.m_arrayName),
      m_arrayValue(src.m_arrayValue),
      m_auxValue(src.m_auxValue) {
  // A null entry stays one, so every later unit keeps its unit index.
  for (const auto& unit : src) Add(unit ? std::make_unique<CUnit>(*unit) : nullptr);
}
