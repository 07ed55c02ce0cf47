// The unit's state queries that the holes ask for.
#include "common/app_services.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"

bool CUnit::IsHaltedAtNode() const {
  const CNode* first = m_path ? m_path->GetAt(0) : nullptr;
  return m_stopped != 0 && first != nullptr && first->HasStop();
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
