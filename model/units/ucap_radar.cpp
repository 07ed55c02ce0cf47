/*
 * Keeps whether a unit's radar is switched on, works out whether it is active at the moment, and
 * draws its red marker. The switch is m_isRadiating, while the vehicle's CVCapRadar record sets
 * the limits: an always-on record overrides the switch, and its movement rule decides when the
 * radar works. Activity and status text follow that same rule, for radars and detectors alike, but
 * a detector ignores the switch. DrawMarker notes in m_markerShown whether the marker got onto the
 * map, and HitTestMarker depends on that, so drawing has to come before hit testing.
 */
#include "model/units/ucap_radar.h"

#include "display/sprite.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vehicle.h"
#include "model/orders/node_order.h"
#include "model/units/unit.h"
#include "model/units/unit_drawing_support.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CUCapRadar, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapDismountRadar, CUCapRadar, 1)
QOR_IMPLEMENT_SERIAL(CUCapWaterRadar, CUCapRadar, 1)
QOR_IMPLEMENT_SERIAL(CUCapCounterfireRadar, CUCapWaterRadar, 1)
QOR_IMPLEMENT_SERIAL(CUCapAirRadar, CUCapWaterRadar, 1)
QOR_IMPLEMENT_SERIAL(CUCapRadarDetector, CUCapRadar, 1)

// Read from a file, a radar still has its marker.
CUCapRadar::CUCapRadar() { m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Radiate Red"); }

// Without a record the radar keeps its default state and gets no marker.
CUCapRadar::CUCapRadar(const CVCapRadar* vcap) {
  if (!vcap) return;
  m_isRadiating = vcap->m_isAlwaysOn != 0 ? 1 : 0;
  // A detector only listens: it shows no radiating marker.
  if (vcap->GetTypeBit() != qor::vcap::kRadarDetector) {
    m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Radiate Red");
  }
}

CUCapRadar::~CUCapRadar() = default;

// Only the switch is stored. Whatever depends on the vehicle is looked up again through RecordOf.
void CUCapRadar::Serialize(CArchive& ar) { ar.Flag(m_isRadiating); }

void CUCapRadar::AddMenuCommands(qor::UnitMenu* menu) {
  if (qor::UnitMenu* orders = menu ? menu->GetSubMenu(qor::unit_menu::kOrders) : nullptr) {
    orders->AppendItem("R&adiate", 33022);
  }
}

// Can only switch the radar on, for an always-on record. It reports no problem and returns 0 in
// every case.
int CUCapRadar::CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                              std::string& report) {
  if (vcap && static_cast<CVCapRadar*>(vcap)->m_isAlwaysOn != 0) m_isRadiating = 1;
  return 0;
}

const CVCapRadar* CUCapRadar::RecordOf(const CVehicle* vehicle) const {
  // The record is searched by the capability's own type bit, and the checked cast gives null for a
  // record of another class.
  return vehicle ? dynamic_cast<const CVCapRadar*>(vehicle->FindCapability(GetTypeBit())) : nullptr;
}

// Command 64 alone is restricted: an always-on radar refuses it. Without a record it is allowed.
bool CUCapRadar::CanExecute(int command, int vehicleIndex, CQorDatabase* db) {
  if (command != 64) return true;
  const CVCapRadar* vcap = RecordOf(db ? db->GetVehicle(vehicleIndex) : nullptr);
  return !(vcap && vcap->m_isAlwaysOn);
}

void CUCapRadar::SetRadiating(bool on, const CVCapRadar* vcap) {
  if (!vcap) return;
  // Switching off has no effect on an always-on radar: the flag stays 1.
  m_isRadiating = on || vcap->m_isAlwaysOn ? 1 : 0;
}

void CUCapRadar::EnsureAlwaysOn(const CVCapRadar* vcap) {
  if (!m_isRadiating && vcap && vcap->m_isAlwaysOn) m_isRadiating = 1;
}

namespace {

// A unit without an emplace capability counts as emplaced.
bool HaltedAndEmplaced(const CUnit& unit) { return unit.IsHaltedAtNode() && unit.CheckEmplaced(false); }

// There are two opposite rules: a radar that radiates only when moving works while the unit is not
// halted, any other needs it halted and emplaced.
bool ActiveBy(const CVCapRadar& vcap, const CUnit& unit) {
  if (vcap.m_radiateWhenMovingOnly) return !unit.IsHaltedAtNode();
  return HaltedAndEmplaced(unit);
}

// The status word by the radar's rule, for emitting and listening alike.
std::string StateText(const CVCapRadar& vcap, const CUnit& unit, const char* on, const char* off) {
  const std::string not_ = off;
  if (vcap.m_radiateWhenMovingOnly)
    return "    " + (unit.IsHaltedAtNode() ? not_ + ": Stopped" : std::string(on));
  // Movement is tested before emplacement, so a moving unit reads "Not radiating: Moving" even if
  // it is not emplaced either.
  if (!unit.IsHaltedAtNode()) return "    " + not_ + ": Moving";
  return "    " + (unit.CheckEmplaced(false) ? std::string(on) : not_ + ": Not emplaced");
}

}  // namespace

bool CUCapRadar::IsActive(const CVehicle* vehicle, const CUnit* unit) const {
  const CVCapRadar* vcap = RecordOf(vehicle);
  if (!vcap || !unit || !(m_isRadiating || vcap->m_isAlwaysOn)) return false;
  return ActiveBy(*vcap, *unit);
}

std::string CUCapRadar::GetStatusText(const CVCapRadar* vcap, const CUnit* unit) const {
  if (!vcap || !unit || !(m_isRadiating || vcap->m_isAlwaysOn)) return {};
  return StateText(*vcap, *unit, "Radiating", "Not radiating");
}

// No switch is asked for: a detector listens whenever its movement rule allows.
bool CUCapRadarDetector::IsDetectorActive(const CVehicle* vehicle, const CUnit* unit) const {
  const CVCapRadar* vcap = RecordOf(vehicle);
  return vcap && unit && ActiveBy(*vcap, *unit);
}

std::string CUCapRadarDetector::GetStatusText(const CVCapRadar* vcap, const CUnit* unit) const {
  if (!vcap || !unit) return {};
  return StateText(*vcap, *unit, "Detecting", "Not detecting");
}

// Only a radar others can sense shows that it radiates.
bool CUCapRadar::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                            float scale, bool visible, int display, float heading) {
  const CVCapRadar* vcap = RecordOf(db ? db->GetVehicle(vehicleIndex) : nullptr);
  // The shown flag is cleared when nothing is drawn, so that HitTestMarker does not answer for a
  // marker left from an earlier drawing.
  if (!m_isRadiating || !m_markerLoaded || !vcap ||
      !(vcap->m_isDetectible || vcap->m_signatureStrength > 0.0f)) {
    m_markerShown = false;
    return false;
  }
  m_markerShown = qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale) &&
                  qor::DrawPlacedSprite(*m_marker, map);
  return m_markerShown;
}

void CUCapRadar::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                             float scale, float heading) {
  if (m_isRadiating && m_markerLoaded)
    qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale);
}

bool CUCapRadar::HitTestMarker(int x, int y, bool skip) {
  // Being loaded is not enough here: the last drawing must have succeeded.
  return m_isRadiating && m_markerShown && m_marker && m_marker->HitTest(x, y);
}
