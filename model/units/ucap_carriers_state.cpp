// Carrier and dismount state: the door and transfer countdowns, room
// checks and the status lines.
#include <algorithm>

#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

int CUCapDismount::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                          CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                          qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  // The comparison is strict, so a team whose dismount time equals the game time still waits; -99
  // marks a team without a carrier, which has nothing to leave.
  return m_carrierUnit != -99 && gameTime > m_dismountTime ? 0x8 : 0;
}

bool CUCapDismount::OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) {
  if (!keepLinks) ClearCarrier();
  return true;
}

int CUCapPersonnelCarrier::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                                  CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                                  qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  // These returns count nothing down, so a transfer on a unit that moves off pauses with its
  // timers as they stood and goes on from there at the next halt.
  if (unit == nullptr || !unit->m_stopped || !unit->CheckEmplaced(false)) return 0;
  return StepTimers(seconds);
}

bool CUCapPersonnelCarrier::OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map,
                                        bool keepLinks) {
  // The carrier counts as closed at once, with no closing time. The timers and the mounting unit
  // keep their old values, which StepTimers does not look at while m_open is 0. The passenger list
  // is not touched.
  if (!keepLinks) m_mounting = m_disembarking = m_open = 0;
  return true;
}

// Spends one budget of seconds in a fixed order: door, then dismounting, then mounting. With 10
// seconds, a door timer of 4 and a dismount timer of 5, the door uses 4, the dismount uses 5 of
// the remaining 6, and 0x2 is returned.
int CUCapPersonnelCarrier::StepTimers(int seconds) {
  if (!m_open) return 0;
  int left = seconds;
  if (m_doorTimer != 0) {
    const int door = m_doorTimer;
    m_doorTimer = std::max(0, door - left);
    left = std::max(0, left - door);
    if (m_doorTimer > 0) return 0;
    // The same door timer serves opening and closing. When it runs out with no transfer flag set,
    // the door was closing, so the carrier is now shut.
    if (!m_disembarking && !m_mounting) {
      m_open = 0;
      return 0;
    }
  }
  // Without the test on `left`, a door that used up every second would let a transfer timer of 0
  // report in the same call.
  if (m_disembarking && left > 0) {
    const int timer = m_dismountTimer;
    m_dismountTimer = std::max(0, timer - left);
    left = std::max(0, left - timer);
    // The timer is not set again here. While m_disembarking stays set with the timer at 0, each
    // later call with seconds to spend returns 0x2 again, so the caller has to restart the timer
    // or clear the flag.
    if (m_dismountTimer == 0) return 0x2;
  }
  if (m_mounting && left > 0) {
    m_mountTimer = std::max(0, m_mountTimer - left);
    if (m_mountTimer == 0) return 0x4;
  }
  // Reached when the door timer was already 0 on entry: a carrier left open with nothing to
  // transfer closes without a countdown.
  if (m_doorTimer == 0 && !m_disembarking && !m_mounting) m_open = 0;
  return 0;
}

std::string CUCapPersonnelCarrier::GetStatusText(CVCapPersonnelCarrier* vcap,
                                                 qor::UnitsComponent* units) const {
  if (vcap == nullptr) return {};
  std::string text;
  // The empty test comes first, so an empty carrier with a capacity of 0 reads as empty and not as
  // full.
  if (m_carried.IsEmpty()) {
    text = "- Carrier empty\r\n";
  } else if (m_carried.GetSize() == vcap->m_numberOfDismounts) {
    text = "- Carrier full\r\n";
  } else {
    text = "- Carrier contains personnel\r\n";
  }
  if (!m_open) {
    text += "- Carrier is closed\r\n";
  } else if (m_doorTimer != 0) {
    // A running door timer with neither transfer flag set means closing, the state CancelTransfer
    // leaves behind.
    text += m_mounting       ? "- Carrier is opening to mount personnel\r\n"
            : m_disembarking ? "- Carrier is opening to allow personnel to disembark\r\n"
                             : "- Carrier is closing\r\n";
  } else if (m_mounting) {
    // If the pending unit cannot be found, the line is left out and the text ends with the load
    // line.
    if (const CUnit* u =
            units ? units->GetUnit(m_mountingUnit, m_mountingUnitArray, m_mountingSide) : nullptr) {
      text += "- " + u->m_name + " is mounting on this carrier\r\n";
    }
  } else if (m_disembarking) {
    text += "- All personnel are disembarking from this carrier\r\n";
  }
  return text;
}

bool CUCapPersonnelCarrier::HasRoom(qor::UnitsComponent* units, CQorDatabase* db,
                                    const CVCapPersonnelCarrier* vcap, bool onlyIfEmpty, int* bits) const {
  if (vcap == nullptr) return false;
  if (m_carried.GetSize() >= vcap->m_numberOfDismounts || (onlyIfEmpty && !m_carried.IsEmpty())) return false;
  // The kinds are added only on success, so a refusal leaves the caller's bits as they were.
  if (bits != nullptr) *bits |= vcap->GetCarryKinds();
  return true;
}

bool CUCapPersonnelCarrier::CanTake(const CVCapPersonnelCarrier* vcap, const CUnit* cargo,
                                    qor::UnitsComponent* units, CQorDatabase* db) const {
  if (vcap == nullptr || cargo == nullptr) return false;
  return (cargo->GetCapabilityBits() & qor::vcap::kDismount) != 0 &&
         m_carried.GetSize() < vcap->m_numberOfDismounts;
}

int CUCapPersonnelCarrier::GetFreeCapacity(const CVCapPersonnelCarrier* vcap) const {
  return vcap == nullptr ? -99 : vcap->m_numberOfDismounts - m_carried.GetSize();
}

int CUCapPersonnelCarrier::OnUnitDestroyed(qor::UnitsComponent* units, CQorDatabase* db, CVehicle* vehicle,
                                           int a, int b) {
  // The result counts list entries, not units destroyed: with four entries, one of them null and
  // one already destroyed, Destroy runs at most twice and 4 is returned.
  const int count = m_carried.GetSize();
  if (units == nullptr) return count;
  for (int i = 0; i < count; ++i) {
    const CCarriedUnit* entry = m_carried.GetAt(i);
    if (entry == nullptr) continue;
    // A damaged file may name the carrier itself or a unit already being
    // destroyed higher up the walk: neither is destroyed again.
    if (entry->m_unitIndex == a && entry->m_unitArrayIndex == b) continue;
    CUnit* cargo = units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, entry->m_side);
    if (cargo == nullptr || cargo->m_destroyed) continue;
    cargo->Destroy(entry->m_unitIndex, entry->m_unitArrayIndex, units, db, nullptr, nullptr, nullptr);
  }
  return count;
}

CVCapPersonnelCarrier* CUCapPersonnelCarrier::FindVehicleCap(CQorDatabase* db, int vehicleIndex) const {
  CVehicle* vehicle = db != nullptr ? db->GetVehicle(vehicleIndex) : nullptr;
  // GetTypeBit is virtual, so a vehicle carrier running this code looks up its own kind of record.
  // The cast gives null when the record found is not a personnel carrier type.
  return vehicle ? dynamic_cast<CVCapPersonnelCarrier*>(vehicle->FindCapability(GetTypeBit())) : nullptr;
}

int CUCapPersonnelCarrier::CancelTransfer(CQorDatabase* db, int vehicleIndex) {
  if (!m_mounting && !m_disembarking) return -99;
  const CVCapPersonnelCarrier* vcap = FindVehicleCap(db, vehicleIndex);
  // The closing time comes from the vehicle's record. Without it nothing is changed, and a running
  // transfer keeps its flags.
  if (vcap == nullptr) return -99;
  int released = -99;
  if (m_mounting) {
    released = m_mountingUnit;
    m_mountingUnit = -99;
    m_mounting = 0;
  }
  m_disembarking = 0;
  // m_open stays set on purpose of the countdown: StepTimers needs it to run the closing time
  // down, and clears it when the timer reaches 0 with both transfer flags off.
  m_doorTimer = vcap->m_timeToClose;
  return released;
}
