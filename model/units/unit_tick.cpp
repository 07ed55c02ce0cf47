// The unit's step in each pass of the real-time loop: its own share of game
// time, the whole-second step, movement and chemical areas, then one queued
// event let through.
#include <algorithm>

#include "common/app_services.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

int CUnit::Tick(CQorGameMap* map, CQorDatabase* db, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                bool isNamedUnit, int* arrivedOut, int* flagsOut, qor::UnitsComponent* units, int unitIndex,
                int arrayIndex) {
  // Each unit keeps its own stamps, so its share covers the real time since
  // its own last tick, events handled in between included.
  CTimeSpan gameTime;
  uint32_t ms = 0;
  uint32_t carry = static_cast<uint32_t>(std::max(m_carryMs, 0));
  uint32_t stamp = m_clockStamp;
  int seconds = 0;
  qor::App().ReadClock(&gameTime, &ms, &carry, &stamp, &seconds);
  m_carryMs = static_cast<int>(carry);
  m_clockStamp = stamp;
  int flags = 0;
  int arrived = 0;
  int result = 0;

  if (!m_destroyed && !m_lockedInvisible) {
    if (m_lockedCantMoveAtSetup) {
      m_lockedCantMoveAtSetup = 0;
      if (units) units->RefreshUnitTreeItem(unitIndex, arrayIndex, m_side);
    }
    if (seconds > 0)
      result = StepSeconds(seconds, gameTime, map, db, obstacles, units, unitIndex, arrayIndex);
    if (!IsRidingCarrier(units)) {
      const CNode* first = m_path->GetAt(0);
      if (first && first->HasStop() && !m_stopped) Halt(unitIndex, arrayIndex, db);
      if (m_path->GetSize() == 1) {
        // The end of the path: a non-friendly unit waits there until released.
        m_path->HoldFirstNode(m_side != 0);
        if (!m_stopped) {
          Halt(unitIndex, arrayIndex, db);
        } else {
          UpdateHeading(unitIndex, arrayIndex, db);
        }
      }
      CVehicle* vehicle = GetVehicle(db);
      if (m_stopped) {
        m_speed = 0.0f;
      } else if (vehicle && map) {
        MoveOneTick(gameTime, ms, vehicle, map, db, obstacles, isNamedUnit, &arrived, &flags, units,
                    unitIndex, arrayIndex);
      }
      ChemicalStep(seconds, vehicle, map, db, obstacles, holes, units, unitIndex, arrayIndex);
    }
  }
  if (arrivedOut) *arrivedOut = arrived;
  if (flagsOut) *flagsOut = flags;
  // Input, painting and the Stop command are served between two units.
  qor::App().PumpOneEvent();
  return result;
}
