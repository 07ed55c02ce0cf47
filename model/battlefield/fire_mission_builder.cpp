// The builder's clock-test step of fire missions and its range test of a
// unit's first planned mission.
#include "common/geometry.h"
#include "model/battlefield/fire_mission.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"

namespace {
// Steps a mission stays from its time on.
constexpr int kClockTestSteps = 3;
}  // namespace

bool CFireMission::StepClockTest(CTimeSpan elapsed) {
  if (elapsed.GetTotalSeconds() < m_missionTime.GetTotalSeconds()) return true;
  ++m_count;
  return m_count <= kClockTestSteps;
}

int CFireMissionArray::StepClockTest(CTimeSpan elapsed) {
  int removed = 0;
  for (int i = 0; i < GetSize();) {
    CFireMission* mission = GetAt(i);
    if (mission == nullptr || mission->StepClockTest(elapsed)) {
      ++i;
      continue;
    }
    RemoveAt(i);
    ++removed;
  }
  return removed;
}

bool CFireMissionArray::IsFirstBeyondRange(float x, float y, const CIFAmmoArray* ammo) const {
  const CFireMission* first = GetAt(0);
  if (first == nullptr || ammo == nullptr) return false;
  const CIFAmmo* entry = ammo->GetAt(first->m_ammoIndex);
  if (entry == nullptr) return false;
  return float(entry->m_range) <= qor::Distance(x, y, first->m_targetX, first->m_targetY);
}
