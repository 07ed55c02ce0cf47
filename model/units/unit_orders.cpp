// Standing orders: switching them, reading them, and the engagement limits.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"

namespace {

// Toggles a flag; keepOn only switches it on (or keeps it on), keepOff only
// off. True when the flag is set afterwards.
bool Switch(int& flag, bool keepOn, bool keepOff) {
  // With neither keep flag the value simply flips; with both it stays as it is.
  if (flag) {
    if (!keepOn) flag = 0;
  } else if (!keepOff) {
    flag = 1;
  }
  return flag != 0;
}

// The radar kinds a unit switches together, in the order they answer.
constexpr int kRadarKinds[] = {qor::vcap::kRadar, qor::vcap::kDismountRadar, qor::vcap::kWaterRadar,
                               qor::vcap::kCounterfireRadar, qor::vcap::kAirRadar};

}  // namespace

// The return value tells whether the bit has a case here and the unit a vehicle, not whether
// anything changed: an order that could not be switched on still returns true.
bool CUnit::ApplyCommand(int bit, CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units,
                         int unitIndex, int arrayIndex, bool keepOn, bool keepOff) {
  CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return false;
  // An unavailable order may be switched off but not on. With keepOn false and keepOff true, a
  // defilade toggle on a moving unit clears the flag if it is set and otherwise does nothing.
  // Locks are not honoured here, as the last argument is false.
  if (!IsToggleAvailable(bit, db, map, units, false)) {
    keepOn = false;
    keepOff = true;
  }
  switch (bit) {
    case 0x2: Switch(m_holdFire, keepOn, keepOff); return true;
    case 0x8: Switch(m_sprint, keepOn, keepOff); return true;
    case 0x400:
      // Hiding and engaging on contact exclude each other. Whichever ends up set clears the other;
      // switching one off leaves the other alone.
      if (Switch(m_hideOnContact, keepOn, keepOff)) m_engageOnContact = 0;
      return true;
    case 0x800:
      if (Switch(m_engageOnContact, keepOn, keepOff)) m_hideOnContact = 0;
      return true;
    case 0x1000: Switch(m_bypassObstacles, keepOn, keepOff); return true;
    case 0x80000: Switch(m_lockedCantMoveAtSetup, keepOn, keepOff); return true;
    case 0x100000: Switch(m_lockedNoPlayerInput, keepOn, keepOff); return true;
    case 0x200000: Switch(m_lockedFireMissionsOnly, keepOn, keepOff); return true;
    case 0x400000: Switch(m_lockedInvisible, keepOn, keepOff); return true;
    case 0x1:
      // The halt has no flag to flip here: its state is the first node's stop order together with
      // m_stopped, so it must change through Halt and ResumeFromStop.
      if (IsHaltedAtNode()) {
        if (!keepOn) ResumeFromStop(unitIndex, arrayIndex, db, false);
      } else if (!keepOff) {
        Halt(unitIndex, arrayIndex, db);
      }
      return true;
    case 0x4:
      if (m_defilade) {
        if (!keepOn) m_defilade = 0;
      } else if (!keepOff) {
        m_defilade = 1;
        // The order counts as on at once in either case; in play the vehicle's own time to enter
        // defilade is loaded as a countdown.
        m_defiladeCountdown = qor::App().IsDeploymentPhase() ? 0 : vehicle->m_timeToEnterDefilade;
      }
      return true;
    case 0x20:
      if (IsGeneratingSmoke()) {
        if (!keepOn) SetSmoke(false, db);
      } else if (!keepOff) {
        SetSmoke(true, db);
      }
      return true;
    case 0x40:
      if (IsRadiating()) {
        if (!keepOn) SetRadiating(false, db);
      } else if (!keepOff) {
        SetRadiating(true, db);
      }
      return true;
    case 0x2000: {
      // Each carrier kind follows the state read just before it switches.
      for (int kind : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
        auto* carrier = static_cast<CUCapPersonnelCarrier*>(m_capabilities->FindCapability(kind));
        if (!carrier) continue;
        if (IsDismountOnContact()) {
          if (!keepOn) carrier->m_dismountOnContact = 0;
        } else if (!keepOff) {
          carrier->m_dismountOnContact = 1;
        }
      }
      return true;
    }
    case 0x4000: {
      const auto* emplace = static_cast<CUCapEmplace*>(m_capabilities->FindCapability(qor::vcap::kEmplace));
      if (!emplace) return true;
      // The order reads as on when m_doNotEmplace is set. Switching it on therefore passes clear
      // as false, and switching it off passes clear as true, which can start an emplacement.
      if (!emplace->m_doNotEmplace) {
        if (!keepOff) SetEmplaced(db, unitIndex, arrayIndex, false);
      } else if (!keepOn) {
        SetEmplaced(db, unitIndex, arrayIndex, true);
      }
      return true;
    }
    default: return false;
  }
}

// Knows more bits than ApplyCommand: 0x80, 0x100, 0x200 and 0x10000 need a value besides the flag,
// so they are set through methods of their own and ApplyCommand returns false for them.
bool CUnit::IsToggleOn(int bit) const {
  switch (bit) {
    // Looks at the node alone, not at m_stopped, so it can be true where IsHaltedAtNode is still
    // false.
    case 0x1: return !m_path->IsEmpty() && m_path->GetAt(0)->HasStop();
    case 0x2: return m_holdFire != 0;
    case 0x4: return m_defilade != 0;
    case 0x8: return m_sprint != 0;
    case 0x20: return IsGeneratingSmoke();
    case 0x40: return IsRadiating();
    case 0x80: return m_maxEngageRangeSet != 0;
    case 0x100: return m_fieldOfFireSet != 0;
    case 0x200: return m_marchSpeedSet != 0;
    case 0x400: return m_hideOnContact != 0;
    case 0x800: return m_engageOnContact != 0;
    case 0x1000: return m_bypassObstacles != 0;
    case 0x2000: return IsDismountOnContact();
    case 0x4000: return IsDoNotEmplace();
    case 0x10000: return m_suppressAreaSet != 0;
    case 0x80000: return m_lockedCantMoveAtSetup != 0;
    case 0x100000: return m_lockedNoPlayerInput != 0;
    case 0x200000: return m_lockedFireMissionsOnly != 0;
    case 0x400000: return m_lockedInvisible != 0;
    default: return false;
  }
}

// A speed above the vehicle's m_speed is refused rather than capped, and the earlier setting then
// stays in force.
bool CUnit::SetMarchSpeed(float speed, CQorDatabase* db) {
  if (!db || !db->GetVehicleList()) return false;
  const CVehicle* vehicle = GetVehicle(db);
  if (!vehicle || speed > vehicle->m_speed) return false;
  m_marchSpeedSet = 1;
  m_marchSpeed = speed;
  return true;
}

// Switching a limit off drops its flag but keeps the old numbers, so readers must test the flag
// before using them. The heading is not refreshed here.
void CUnit::SetEngagementLimits(bool rangeSet, int range, bool sectorSet, int sectorLeft, int sectorRight) {
  m_maxEngageRangeSet = rangeSet ? 1 : 0;
  if (rangeSet) m_maxEngageRange = range;
  m_fieldOfFireSet = sectorSet ? 1 : 0;
  if (sectorSet) {
    m_sectorLeft = sectorLeft;
    m_sectorRight = sectorRight;
  }
}

// Turns a map point into a limit. In range mode the distance becomes the maximum range; otherwise
// the bearing becomes the middle of a sector that widens with distance.
bool CUnit::SetEngagementLimitToward(float x, float y, int unitIndex, int arrayIndex, bool rangeMode,
                                     CQorDatabase* db) {
  const float dx = x - m_x;
  const float dy = y - m_y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // A point on the unit itself has no bearing, so nothing is changed.
  if (d == 0.0f) return false;
  if (rangeMode) {
    // Rounds to the nearest whole number before the test: 1000.4 becomes 1000 and is accepted,
    // 1000.6 becomes 1001 and is refused.
    const int r = static_cast<int>(d + 0.5f);
    if (r > 1000) return false;
    m_maxEngageRangeSet = 1;
    m_maxEngageRange = r;
    return true;
  }
  // 1018 mils to the radian, as the sector has always been drawn.
  float centre = static_cast<float>(std::atan2(dx, dy)) * 1018.0f;
  // With dx given first, zero lies along +y and angles grow toward +x. Negative results move up by
  // a full circle of 6400: a point straight along -x gives about -1599 and becomes about 4801.
  if (centre < 0.0f) centre += 6400.0f;
  // Roughly 4 mils to either side per unit of distance: 400 away gives 1599.5, and from 800 on the
  // half width stays at 3199. The floor of 1 keeps a very near point from making a sector without
  // width.
  const float half = std::clamp(d * 0.00125f * 3199.0f, 1.0f, 3199.0f);
  float left = centre - half;
  // With the centre at 100 and a half width of 400, left goes from -300 to 6100 and right is 500.
  // Left being greater than right is how a sector across north is recognised in UpdateHeading.
  if (left < 0.0f) left += 6400.0f;
  float right = centre + half;
  if (right > 6400.0f) right -= 6400.0f;
  m_fieldOfFireSet = 1;
  m_sectorLeft = static_cast<int>(left + 0.5f);
  m_sectorRight = static_cast<int>(right + 0.5f);
  // Must follow the sector fields, because a unit without a leg to follow takes its heading from
  // the middle of the sector.
  UpdateHeading(unitIndex, arrayIndex, db);
  return true;
}

// False means there was nothing to clear. Dropping the sector refreshes the heading, which may
// have come from it; the range has no influence on the heading.
bool CUnit::ClearSectorOrRange(bool rangeMode, CQorDatabase* db, int unitIndex, int arrayIndex) {
  if (rangeMode) {
    if (!m_maxEngageRangeSet) return false;
    m_maxEngageRangeSet = 0;
    return true;
  }
  if (!m_fieldOfFireSet) return false;
  m_fieldOfFireSet = 0;
  UpdateHeading(unitIndex, arrayIndex, db);
  return true;
}

// Either carrier kind is enough. Both are read through an unchecked cast, so whatever is stored
// under kVehicleCarrier must be a CUCapPersonnelCarrier too.
bool CUnit::IsDismountOnContact() const {
  const auto* pc =
      static_cast<CUCapPersonnelCarrier*>(m_capabilities->FindCapability(qor::vcap::kPersonnelCarrier));
  if (pc && pc->m_dismountOnContact) return true;
  const auto* vc =
      static_cast<CUCapPersonnelCarrier*>(m_capabilities->FindCapability(qor::vcap::kVehicleCarrier));
  return vc && vc->m_dismountOnContact;
}

// Answers two questions. With anyState it tells whether the unit is emplaced or changing over,
// which is false without the capability. Otherwise it tells whether emplacement stands in the way
// of acting, and a unit without the capability passes.
bool CUnit::CheckEmplaced(bool anyState) const {
  const auto* e = static_cast<CUCapEmplace*>(m_capabilities->FindCapability(qor::vcap::kEmplace));
  if (anyState) return e && (e->m_isEmplaced || e->m_isEmplacing || e->m_isDisplacing);
  return !e || e->m_isEmplaced;
}

void CUnit::ForwardToCapabilities(qor::UnitMenu* menu) const {
  if (m_capabilities) m_capabilities->BuildMenu(menu);
}

bool CUnit::IsGeneratingSmoke() const {
  const auto* smoker = static_cast<CUCapSmoker*>(m_capabilities->FindCapability(qor::vcap::kSmoker));
  return smoker && smoker->m_isSmoking;
}

// The first radar found in kRadarKinds order answers for the whole unit; later kinds are not asked
// even when that one is silent.
bool CUnit::IsRadiating() const {
  for (int kind : kRadarKinds) {
    if (const auto* radar = static_cast<CUCapRadar*>(m_capabilities->FindCapability(kind))) {
      return radar->m_isRadiating != 0;
    }
  }
  return false;
}
