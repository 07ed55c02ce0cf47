#include "model/units/ucap_radar.h"

#include "model/equipment/vcap_radar.h"
#include "model/orders/node_order.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CUCapRadar, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapDismountRadar, CUCapRadar, 1)
QOR_IMPLEMENT_SERIAL(CUCapWaterRadar, CUCapRadar, 1)
QOR_IMPLEMENT_SERIAL(CUCapCounterfireRadar, CUCapWaterRadar, 1)
QOR_IMPLEMENT_SERIAL(CUCapAirRadar, CUCapWaterRadar, 1)
QOR_IMPLEMENT_SERIAL(CUCapRadarDetector, CUCapRadar, 1)

CUCapRadar::CUCapRadar() = default;

CUCapRadar::CUCapRadar(const CVCapRadar* vcap) {
  if (!vcap) return;
  m_isRadiating = vcap->m_isAlwaysOn != 0 ? 1 : 0;
  // A detector only listens: it shows no radiating marker.
  if (vcap->GetTypeBit() != qor::vcap::kRadarDetector) {
    m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Radiate Red");
  }
}

CUCapRadar::~CUCapRadar() = default;

void CUCapRadar::Serialize(CArchive& ar) { ar.Flag(m_isRadiating); }

void CUCapRadar::AddMenuCommands(qor::UnitMenu* menu) {
  if (qor::UnitMenu* orders = menu ? menu->GetSubMenu(qor::unit_menu::kOrders) : nullptr) {
    orders->AppendItem("R&adiate", 33022);
  }
}

int CUCapRadar::CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                              std::string& report) {
  if (vcap && static_cast<CVCapRadar*>(vcap)->m_isAlwaysOn != 0) m_isRadiating = 1;
  return 0;
}
