// The unit's status lines shown in its information sheet.
#include <algorithm>
#include <string>

#include "common/app_services.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"

namespace {

// Adds a half and cuts the fraction, so 25.5 gives 26. The cut goes towards zero, so this rounds
// properly only from zero upwards.
int RoundHalfUp(float v) { return static_cast<int>(v + 0.5f); }

}  // namespace

// Appends to the caller's list without clearing it, in the order the lines are to be read. Side 0
// sees everything; for other sides the percentages, the times left, the radar and emplacement
// lines and the orders at the end are held back. A destroyed unit gets one line and nothing else.
void CUnit::GetStatusText(std::vector<std::string>* lines, CQorDatabase* db) const {
  if (!lines || !db) return;
  if (m_destroyed) {
    lines->push_back("DESTROYED!");
    return;
  }
  const bool friendly = m_side == 0;
  auto add = [lines](std::string line) { lines->push_back(std::move(line)); };
  if (IsHaltedAtNode()) add("Stopped");
  if (m_dugIn) add("Dug In");
  if (m_suppression != 0) {
    add("Suppressed");
    // Suppression may stand above 100, so it is capped for display only: 130 shows as 100%.
    if (friendly) add("Suppression Level: " + std::to_string(std::min(m_suppression, 100)) + "%");
  }
  if (m_mopp4) {
    add("MOPP 4");
    // Worked in single precision, so 0.255 shows as 26%.
    if (friendly) add("MOPP Degradation: " + std::to_string(RoundHalfUp(m_moppDegradation * 100.0f)) + "%");
  }

  const auto* breacher = static_cast<CUCapBreacher*>(m_capabilities->FindCapability(qor::vcap::kBreacher));
  const auto* engineer = static_cast<CUCapEngineer*>(m_capabilities->FindCapability(qor::vcap::kEngineer));
  // When a breacher capability exists its flag alone decides; the engineer's flag counts only
  // without one.
  const bool breaching = breacher ? breacher->m_isBreaching != 0 : engineer && engineer->m_isBreaching;
  if (breaching) {
    add("Breaching");
    // The time is read from the engineer capability, so a unit with just a breacher shows no time.
    if (friendly && engineer && engineer->m_breachCountdown > 0) {
      add("Time to breach: " + std::to_string(engineer->m_breachCountdown) + " s");
    }
  }

  const auto* layer = static_cast<CUCapMineLayer*>(m_capabilities->FindCapability(qor::vcap::kMineLayer));
  if (layer && layer->m_isDeploying) {
    add("Deploying Mines");
    if (friendly) {
      const float f = qor::UnitTrainingFactor(-99, -99, m_side, 0x80);
      // The countdown is divided by the training factor, so 60 seconds at a factor of 0.5 show as
      // 120. A factor of zero or less gives 0, which avoids the division and drops the line.
      const int left = f > 0 ? RoundHalfUp(static_cast<float>(layer->m_deployCountdown) / f) : 0;
      if (left > 0) add("Time to deploy: " + std::to_string(left) + " s");
    }
  }

  const auto* wing = static_cast<CUCapFixedWing*>(m_capabilities->FindCapability(qor::vcap::kFixedWing));
  const auto* rotor = static_cast<CUCapRotaryWing*>(m_capabilities->FindCapability(qor::vcap::kRotaryWing));
  if (wing || rotor) {
    // The fixed-wing values win if both capabilities are present. One of the two pointers is set
    // here, so the other branch is never read through null.
    const int height = wing ? wing->m_heightAboveGround : rotor->m_heightAboveGround;
    const int altitude = wing ? wing->m_altitude : rotor->m_altitude;
    // An altitude of -99 means none is set, and then even a positive height reads as on the
    // ground.
    if (height > 0 && altitude != -99) {
      add("AGL altitude: " + std::to_string(height) + " m");
    } else {
      add("On the ground");
    }
  }

  if (const auto* smoker = static_cast<CUCapSmoker*>(m_capabilities->FindCapability(qor::vcap::kSmoker))) {
    if (smoker->m_isSmoking) add("Generating smoke");
    // The vehicle is looked up only for a friendly unit, so for other sides GetSmokeText is handed
    // null.
    const CVehicle* vehicle = friendly ? GetVehicle(db) : nullptr;
    const std::string text = smoker->GetSmokeText(
        vehicle ? dynamic_cast<const CVCapSmoker*>(vehicle->FindCapability(qor::vcap::kSmoker)) : nullptr);
    if (!text.empty()) add(text);
  }

  if (friendly) ListRadarStatus(lines, db);

  const auto* emplace = static_cast<CUCapEmplace*>(m_capabilities->FindCapability(qor::vcap::kEmplace));
  if (friendly && emplace) {
    // A unit that is already emplaced reads as such even while the emplacing flag is still up.
    if (emplace->m_isEmplacing && !emplace->m_isEmplaced) {
      add("Emplacing");
    } else {
      add(emplace->m_isEmplaced ? "Emplaced" : "Not emplaced");
    }
    if (emplace->m_doNotEmplace) add("Do not emplace");
  }

  // The flag can be set while its countdown is still running, so both are tested before the cover
  // is shown.
  if (m_defilade && m_defiladeCountdown == 0) add("Defilade");
  if (m_holdFire) add("Hold Fire");
  if (m_sprint) add("Sprint");
  // What follows are the unit's orders, which other sides must not see.
  if (!friendly) return;
  // The flag alone is not enough: a zero coordinate or radius also keeps the line out.
  if (m_suppressAreaSet && m_suppressX > 0 && m_suppressY > 0 && m_suppressRadius > 0) add("Suppress Area");
  if (m_marchSpeedSet) add("March Speed: " + std::to_string(RoundHalfUp(m_marchSpeed)) + " m/s");
  if (m_bypassObstacles) add("Bypass Obstacles");
  if (m_engageOnContact) add("Engage On Contact");
  if (m_hideOnContact) add("Hide On Contact");
  // The range is held in tens of metres, so 250 shows as 2500 m.
  if (m_maxEngageRangeSet) add("Max Engage Range: " + std::to_string(m_maxEngageRange * 10) + " m");
  if (m_fieldOfFireSet) add("Field Of Fire");
}
