#include "model/units/ucap_engineering.h"

#include "common/app_services.h"
#include "model/equipment/vcap_engineering.h"
#include "model/orders/node_order.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CUCapEmplace, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapBreacher, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapEngineer, CUCapBreacher, 1)
QOR_IMPLEMENT_SERIAL(CUCapMineLayer, CUnitCapability, 1)

void CUCapEmplace::Serialize(CArchive& ar) {
  ar.Flag(m_isEmplaced);
  ar.Short(m_emplaceCountdown);
  ar.Flag(m_isEmplacing);
  ar.Short(m_displaceCountdown);
  ar.Flag(m_isDisplacing);
  ar.Flag(m_doNotEmplace);
}

void CUCapEmplace::AddMenuCommands(qor::UnitMenu* menu) {
  if (!menu) return;
  qor::UnitMenu* sop = menu->GetSubMenu(qor::unit_menu::kSop);
  if (!sop) sop = menu->GetSubMenu(qor::unit_menu::kActions);
  if (sop) sop->AppendItem("D&o Not Emplace", 33221);
}

void CUCapEmplace::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  m_isEmplaced = 1;
  m_emplaceCountdown = m_isEmplacing = m_displaceCountdown = m_isDisplacing = 0;
  m_doNotEmplace = 0;
}

CUCapBreacher::CUCapBreacher() { m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Breaching Grey"); }

CUCapBreacher::~CUCapBreacher() = default;

void CUCapBreacher::Serialize(CArchive& ar) {
  ar.Short(m_breachIndex);
  ar.Short(m_obstacleIndex);
  ar.Short(m_obstacleSide);
  ar.Float(m_breachAngle);
  ar.Flag(m_isBreaching);
}

void CUCapBreacher::ResetBreachTarget() {
  m_breachIndex = m_obstacleIndex = m_obstacleSide = -99;
  m_breachAngle = 0.0f;
  m_isBreaching = 0;
}

CUCapEngineer::CUCapEngineer(const CVCapEngineer* vcap) {
  if (vcap) m_breachesRemaining = vcap->m_numberBreaches;
}

void CUCapEngineer::Serialize(CArchive& ar) {
  CUCapBreacher::Serialize(ar);
  ar.Flag(m_newLaneNeeded);
  ar.Short(m_breachesRemaining);
  ar.Short(m_breachCountdown);
}

void CUCapEngineer::ResetBreachTarget() {
  CUCapBreacher::ResetBreachTarget();
  m_newLaneNeeded = 0;
  m_breachCountdown = 0;
}

int CUCapEngineer::CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap,
                                                 CQorDatabase* db, std::string& report) {
  if (!vcap || !qor::App().IsDeploymentPhase()) return 0;
  const int breaches = static_cast<CVCapEngineer*>(vcap)->m_numberBreaches;
  if (m_breachesRemaining == breaches) return 0;
  m_breachesRemaining = breaches;
  return 1;
}

CUCapMineLayer::CUCapMineLayer() { m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Deploy Mines Green"); }

CUCapMineLayer::CUCapMineLayer(const CVCapMineLayer* vcap) : CUCapMineLayer() {
  if (vcap) m_minefieldsRemaining = vcap->m_numberOfMines;
}

CUCapMineLayer::~CUCapMineLayer() = default;

void CUCapMineLayer::Serialize(CArchive& ar) {
  ar.Short(m_deployCountdown);
  ar.Short(m_minefieldsRemaining);
  ar.Float(m_targetX);
  ar.Float(m_targetY);
  ar.Flag(m_isDeploying);
  ar.Span(m_deployTime);
}

void CUCapMineLayer::AddMenuCommands(qor::UnitMenu* menu) {
  if (qor::UnitMenu* actions = menu ? menu->GetSubMenu(qor::unit_menu::kActions) : nullptr) {
    actions->AppendItem("D&eploy Mines", 33342);
  }
}

void CUCapMineLayer::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  m_deployCountdown = 0;
  m_targetX = m_targetY = 0.0f;
  m_isDeploying = 0;
  m_deployTime = CTimeSpan();
}
