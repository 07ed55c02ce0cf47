#include "model/units/ucap_support.h"

#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_mobility.h"
#include "model/orders/node_order.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CUCapObserver, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapFDC, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapDFAmmoCarrier, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapIFAmmoCarrier, CUCapDFAmmoCarrier, 1)
QOR_IMPLEMENT_SERIAL(CUCapSmoker, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapFixedWing, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapRotaryWing, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapAmphibious, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapLimitedMobility, CUnitCapability, 1)

void CUCapObserver::Serialize(CArchive& ar) {
  ar.Short(m_observedUnit);
  ar.Short(m_observedArray);
  ar.Short(m_observedSide);
  ar.Float(m_designatedX);
  ar.Float(m_designatedY);
  ar.Flag(m_flag1);
  ar.Flag(m_flag2);
  ar.Flag(m_isDesignating);
  ar.Short(m_value);
}

void CUCapObserver::ClearObservation() {
  m_observedUnit = m_observedArray = m_observedSide = -99;
  m_designatedX = m_designatedY = 0.0f;
  m_flag1 = m_flag2 = m_isDesignating = m_value = 0;
}

CUCapDFAmmoCarrier::CUCapDFAmmoCarrier(const CVCapDFAmmoCarrier* vcap) {
  if (vcap) m_entries = qor::CopyAmmoEntries(vcap->m_entries);
}

void CUCapDFAmmoCarrier::Serialize(CArchive& ar) { qor::SerializeAmmoEntries(ar, m_entries); }

void CUCapDFAmmoCarrier::AddMenuCommands(qor::UnitMenu* menu) {
  qor::UnitMenu* actions = menu ? menu->GetSubMenu(qor::unit_menu::kActions) : nullptr;
  if (actions && !actions->HasCommand(33339)) actions->AppendItem("&Upload", 33339);
}

int CUCapDFAmmoCarrier::CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap,
                                                      CQorDatabase* db, std::string& report) {
  // A carrier checked against its vehicle starts from a full load.
  if (vcap) m_entries = qor::CopyAmmoEntries(static_cast<CVCapDFAmmoCarrier*>(vcap)->m_entries);
  return 0;
}

bool CUCapDFAmmoCarrier::HasAmmunition() const {
  for (const auto& e : m_entries) {
    if (e && e->index >= 0 && e->number > 0) return true;
  }
  return false;
}

CUCapSmoker::CUCapSmoker() { m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Smoke Grey"); }

CUCapSmoker::CUCapSmoker(const CVCapSmoker* vcap) : CUCapSmoker() {
  if (vcap) m_smokeRemaining = vcap->m_numberOfSmoke;
}

CUCapSmoker::~CUCapSmoker() = default;

void CUCapSmoker::Serialize(CArchive& ar) {
  ar.Short(m_releaseCountdown);
  ar.Short(m_smokeRemaining);
  ar.Flag(m_isSmoking);
}

void CUCapSmoker::AddMenuCommands(qor::UnitMenu* menu) {
  if (qor::UnitMenu* orders = menu ? menu->GetSubMenu(qor::unit_menu::kOrders) : nullptr) {
    orders->AppendItem("S&moke", 33023);
  }
}

void CUCapSmoker::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  m_releaseCountdown = 0;
  m_isSmoking = 0;
}

void CUCapFixedWing::Serialize(CArchive& ar) {
  ar.Short(m_altitude);
  ar.Short(m_heightAboveGround);
  ar.Float(m_orbitX);
  ar.Float(m_orbitY);
}

void CUCapFixedWing::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  m_orbitX = m_orbitY = -99.0f;
}

CUCapRotaryWing::CUCapRotaryWing() = default;

CUCapRotaryWing::~CUCapRotaryWing() = default;

void CUCapRotaryWing::Serialize(CArchive& ar) {
  ar.Short(m_altitude);
  ar.Short(m_heightAboveGround);
  ar.Short(m_rotorFrame);
}

bool CUCapRotaryWing::LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) {
  const float scale = m_rotor ? m_rotor->m_scale : 1.0f;
  m_rotor.reset();
  m_rotorLoaded = false;
  if (!vcap || !db || !db->ArePiecesLoaded()) return false;
  m_rotor = qor::MakeNamedPieceSprite(*db->GetPieceList(),
                                      static_cast<CVCapRotaryWing*>(vcap)->m_propellerPieceName);
  if (!m_rotor) return false;
  m_rotor->m_scale = scale;
  m_rotorLoaded = true;
  return true;
}
