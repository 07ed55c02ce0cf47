// The unit's state queries and heading that the holes ask for.
#include <cmath>

#include "common/app_services.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"

bool CUnit::IsHaltedAtNode() const {
  const CNode* first = m_path ? m_path->GetAt(0) : nullptr;
  return m_stopped == 1 && first != nullptr && first->HasStop();
}

bool CUnit::IsMountTransition() const {
  // As cargo: linked to a carrier but still on the way to it.
  if (const auto* team = static_cast<CUCapDismount*>(m_capabilities->FindCapability(qor::vcap::kDismount))) {
    if (team->m_carrierUnit != -99 && team->m_dismounted != 0) return true;
  } else if (m_carrierUnit != -99 && m_mountPending != 0) {
    return true;
  }
  // As carrier: a load or an unload is running.
  for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    if (const auto* carrier = static_cast<CUCapPersonnelCarrier*>(m_capabilities->FindCapability(bit))) {
      if (carrier->m_mounting != 0 || carrier->m_disembarking != 0) return true;
    }
  }
  return false;
}

void CUnit::UpdateHeading(int unitIndex, int arrayIndex, CQorDatabase* db) {
  if (db == nullptr) return;
  // Another side's units take their state from the peers.
  if (m_side != 0 && qor::HasApp() && qor::App().State().multiplayerSession) return;
  CVehicle* vehicle = GetVehicle(db);
  if (vehicle == nullptr) return;
  if (m_path && m_path->GetSize() >= 2) {
    // Nodes lying on node 0 give no direction; the next one that does leads.
    const CNode* from = m_path->GetAt(0);
    for (int i = 1; i < m_path->GetSize(); ++i) {
      const CNode* to = m_path->GetAt(i);
      if (from && to && (to->m_x != from->m_x || to->m_y != from->m_y)) {
        m_heading = std::atan2(to->m_x - from->m_x, to->m_y - from->m_y);
        break;
      }
    }
  } else if (m_fieldOfFireSet) {
    float mils = float(m_sectorLeft + m_sectorRight) * 0.5f;
    // A sector across north.
    if (m_sectorLeft > m_sectorRight) mils += 3200.0f;
    mils = std::fmod(mils, 6400.0f);
    if (mils < 0.0f) mils += 6400.0f;
    m_heading = mils * 0.0009817477f;
  } else {
    m_heading = 0.0f;
  }
  m_capabilities->SetHeadingAndSector(vehicle, m_heading, db, m_fieldOfFireSet ? m_sectorLeft : -99,
                                      m_fieldOfFireSet ? m_sectorRight : -99);
}

void CUnit::SetHeading(float heading, CQorDatabase* db) {
  m_heading = heading;
  if (CVehicle* vehicle = GetVehicle(db)) {
    m_capabilities->SetHeadingAndSector(vehicle, m_heading, db, m_fieldOfFireSet ? m_sectorLeft : -99,
                                        m_fieldOfFireSet ? m_sectorRight : -99);
  }
}
