/*
 * Carries the changing state of several unit capabilities: a laser designation, ammunition on
 * hand, smoke left to release, and the stored flight data and rotor picture of aircraft. Fixed
 * figures such as full loads and release times stay in the vehicle's capability record, which is
 * passed in or looked up by type bit. The two ammunition carriers share their code and differ in
 * the name list their entries index. For smoke, SetSmoking starts the order, Update spends the
 * supply as time passes, and the marker shows while the order runs.
 */
#include "model/units/ucap_support.h"

#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/orders/node_order.h"
#include "model/scenario/document_services.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/unit.h"
#include "model/units/unit_drawing_support.h"
#include "model/units/unit_menu.h"

// The second name is the direct base class, so the IF carrier names the DF carrier and not
// CUnitCapability.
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
  // The order and widths of these calls are the stored format; moving one would make existing
  // saves load into the wrong fields.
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
  // -99 means no observed unit. The point is reset to 0, which is also a possible position, so
  // m_isDesignating tells whether a point is marked.
  m_observedUnit = m_observedArray = m_observedSide = -99;
  m_designatedX = m_designatedY = 0.0f;
  m_flag1 = m_flag2 = m_isDesignating = m_value = 0;
}

float CUCapObserver::DesignateTarget(CQorDatabase* db, int vehicleIndex, float targetX, float targetY,
                                     float unitX, float unitY) {
  // The point is marked before the vehicle is looked up, so the designation stands even when the
  // result is -99.0.
  m_designatedX = targetX;
  m_designatedY = targetY;
  m_isDesignating = 1;
  CVehicle* vehicle = db ? db->GetVehicle(vehicleIndex) : nullptr;
  const auto* vcap =
      vehicle ? dynamic_cast<const CVCapObserver*>(vehicle->FindCapability(qor::vcap::kObserver)) : nullptr;
  if (!vcap || !vcap->m_coaxial) return -99.0f;
  // Radians from the +y axis towards +x: a target 10 units along +x from the unit gives about
  // 1.57.
  return std::atan2(targetX - unitX, targetY - unitY);
}

bool CUCapObserver::SetSide(int side) {
  // An observation of a unit on the side now being set is dropped. m_flag1 counts as an
  // observation even without a unit index.
  if ((m_observedUnit != -99 || m_flag1) && m_observedSide == side) ClearObservation();
  return true;
}

void CUCapObserver::RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) {
  if (m_observedUnit == -99 && !m_flag1) return;
  // For side 0 the array index is not compared; other sides must match in both side and array.
  if (side != m_observedSide || (side != 0 && arrayIndex != m_observedArray)) return;
  // Keeps the index on the same unit after a removal. Observing 5, the removal of 3 makes it 4,
  // the removal of 5 or a -99 clears it, and the removal of 7 changes nothing.
  if (removedIndex == -99 || removedIndex == m_observedUnit) {
    ClearObservation();
  } else if (removedIndex < m_observedUnit) {
    --m_observedUnit;
  }
}

CUCapDFAmmoCarrier::CUCapDFAmmoCarrier(const CVCapDFAmmoCarrier* vcap) {
  if (vcap) m_entries = qor::CopyAmmoEntries(vcap->m_entries);
}

void CUCapDFAmmoCarrier::Serialize(CArchive& ar) { qor::SerializeAmmoEntries(ar, m_entries); }

void CUCapDFAmmoCarrier::AddMenuCommands(qor::UnitMenu* menu) {
  qor::UnitMenu* actions = menu ? menu->GetSubMenu(qor::unit_menu::kActions) : nullptr;
  // Both kinds of ammunition carrier run this code, so the check keeps a unit that has both from
  // showing the command twice.
  if (actions && !actions->HasCommand(33339)) actions->AppendItem("&Upload", 33339);
}

int CUCapDFAmmoCarrier::CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap,
                                                      CQorDatabase* db, std::string& report) {
  if (!vcap) return 0;
  // The cast is unchecked: the caller must pass the record of this capability's own kind.
  const auto& load = static_cast<CVCapDFAmmoCarrier*>(vcap)->m_entries;
  // Set-up takes the vehicle's full load; in play (a saved game loading) a
  // matching list keeps what was handed out, or every load would resupply.
  if (qor::App().IsDeploymentPhase() || load.size() != m_entries.size())
    m_entries = qor::CopyAmmoEntries(load);
  return 0;
}

std::vector<std::string> CUCapDFAmmoCarrier::EntryNames(CQorDatabase* db) const {
  std::vector<std::string> names;
  const CWeaponArray* weapons = db ? db->GetWeaponList() : nullptr;
  for (int i = 0; weapons && i < weapons->GetSize(); ++i) {
    // A missing weapon still adds an empty name, because entries find their name by position and
    // skipping one would shift all that follow.
    names.push_back(weapons->GetAt(i) ? weapons->GetAt(i)->m_name : std::string());
  }
  return names;
}

std::vector<std::string> CUCapIFAmmoCarrier::EntryNames(CQorDatabase* db) const {
  std::vector<std::string> names;
  const CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  const CIFAmmoArray* ammo = vehicles ? vehicles->GetIFAmmo() : nullptr;
  for (int i = 0; ammo && i < ammo->GetSize(); ++i) {
    names.push_back(ammo->GetAt(i) ? ammo->GetAt(i)->m_name : std::string());
  }
  return names;
}

void CUCapDFAmmoCarrier::ListAmmunition(std::vector<std::string>* lines, CQorDatabase* db) {
  const std::vector<std::string> names = EntryNames(db);
  // Without names the caller's list is left as it was, not cleared.
  if (!lines || names.empty()) return;
  lines->clear();
  for (const auto& e : m_entries) {
    // An entry outside the list, or empty, offers nothing.
    if (!e || e->index < 0 || e->index >= static_cast<int>(names.size()) || e->number <= 0) continue;
    lines->push_back(names[static_cast<size_t>(e->index)] + "\t\t" + std::to_string(e->number));
  }
}

bool CUCapDFAmmoCarrier::ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) {
  // The type bits must be equal because the cast below would also accept an IF carrier as stock
  // for a DF one, whose entries index another list.
  if (!supplier || !ownVehicle || supplier->GetTypeBit() != GetTypeBit()) return false;
  auto* stock = dynamic_cast<CUCapDFAmmoCarrier*>(supplier);
  const auto* vcap = dynamic_cast<const CVCapDFAmmoCarrier*>(ownVehicle->FindCapability(GetTypeBit()));
  // The carrier must have as many entries as its vehicle's full load, or nothing is moved.
  if (!stock || !vcap || vcap->m_entries.size() != m_entries.size()) return false;
  return qor::TopUpAmmo(m_entries, vcap->m_entries, stock->m_entries);
}

bool CUCapDFAmmoCarrier::HasAmmunition() const {
  for (const auto& e : m_entries) {
    // There is no name list here to check against, so only the lower bound of the index is tested.
    if (e && e->index >= 0 && e->number > 0) return true;
  }
  return false;
}

CUCapSmoker::CUCapSmoker() { m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Smoke Grey"); }

// Delegates first so that the marker is loaded on this path too; without a record the supply stays
// 0.
CUCapSmoker::CUCapSmoker(const CVCapSmoker* vcap) : CUCapSmoker() {
  if (vcap) m_smokeRemaining = vcap->m_numberOfSmoke;
}

CUCapSmoker::~CUCapSmoker() = default;

void CUCapSmoker::Serialize(CArchive& ar) {
  // The marker is not stored, as the constructors load it.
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
  // The remaining smoke is left alone; only a running order is cancelled.
  m_releaseCountdown = 0;
  m_isSmoking = 0;
}

void CUCapSmoker::SetSmoking(bool on, const CVCapSmoker* vcap) {
  if (!vcap) return;
  m_isSmoking = on ? 1 : 0;
  // Paced smoke waits one full release time before its first cloud, and giving the order again
  // restarts that wait. A burst has no wait.
  m_releaseCountdown = on && !vcap->m_burstRelease ? vcap->m_timeToRelease : 0;
}

int CUCapSmoker::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
                        qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
                        int unitIndex, int arrayIndex) {
  if (!m_isSmoking) return 0;
  CVehicle* vehicle = db && unit ? unit->GetVehicle(db) : nullptr;
  const auto* vcap =
      vehicle ? dynamic_cast<const CVCapSmoker*>(vehicle->FindCapability(qor::vcap::kSmoker)) : nullptr;
  // A vehicle that has no smoker record ends the order, so later steps return at once.
  if (!vcap) {
    m_isSmoking = 0;
    return 0;
  }
  int releases = 1;
  if (vcap->m_burstRelease) {
    m_isSmoking = 0;  // one burst per order
  } else if (vcap->m_timeToRelease <= 0) {
    // Nothing paces the releases: one cloud per step.
    m_releaseCountdown = 0;
  } else {
    const int period = vcap->m_timeToRelease;
    // Counts the releases due in a long step. With a period of 30, a countdown of 10 and a step of
    // 75, c is -65; the loop takes it to -35 and then -5, making 3 releases (at 10, 40 and 70),
    // and the countdown becomes 25, for the next at 100.
    int c = m_releaseCountdown - seconds;
    if (c > 0) {
      m_releaseCountdown = c;
      return 0;
    }
    // What the step ran past the last release carries over to the next.
    while (c + period <= 0) {
      c += period;
      ++releases;
    }
    m_releaseCountdown = c + period;
  }
  qor::DocumentServices* document = qor::App().GetDocumentServices();
  // Stops at the supply, so a step with 3 releases due and 2 left makes 2 clouds.
  while (m_smokeRemaining > 0 && releases > 0) {
    if (document && !qor::App().IsBuilder()) {
      document->AddSmoke(unit->m_x, unit->m_y, vcap->m_radius, vcap->m_timeToLive, vcap->m_percentIR);
    }
    // Smoke is used up even when no cloud is added, as in the builder or without a document.
    --m_smokeRemaining;
    --releases;
  }
  // Running out ends the order, which also hides the marker.
  if (m_smokeRemaining <= 0) m_isSmoking = 0;
  return 0;
}

std::string CUCapSmoker::GetSmokeText(const CVCapSmoker* vcap) const {
  if (!vcap) return {};
  if (vcap->m_burstRelease) return "Smoke bursts remaining: " + std::to_string(m_smokeRemaining);
  // The release time is in seconds, and the factor is 1/60: 40 seconds with 5 clouds left is 200
  // seconds, or 3.33, shown as 3 min.
  const float minutes = static_cast<float>(vcap->m_timeToRelease * m_smokeRemaining) * 0.016666668f;
  return "Smoke remaining: " + std::to_string(static_cast<int>(minutes + 0.5f)) + " min";
}

void CUCapSmoker::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                              float scale, float heading) {
  if (m_isSmoking && m_markerLoaded)
    qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale);
}

bool CUCapSmoker::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                             float scale, bool visible, int display, float heading) {
  // The order matters: the sprite is placed first and drawn only if that succeeded.
  return m_isSmoking && m_markerLoaded &&
         qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale) &&
         qor::DrawPlacedSprite(*m_marker, map);
}

bool CUCapSmoker::HitTestMarker(int x, int y, bool skip) {
  // The loaded flag is tested before the sprite is used, so a marker that failed to load is never
  // hit.
  return m_isSmoking && m_markerLoaded && m_marker->HitTest(x, y);
}

void CUCapFixedWing::Serialize(CArchive& ar) {
  // The orbit point is stored along with the height, so a loaded aircraft still knows where to
  // return.
  ar.Short(m_altitude);
  ar.Short(m_heightAboveGround);
  ar.Float(m_orbitX);
  ar.Float(m_orbitY);
}

void CUCapFixedWing::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  // -99.0 means no orbit point, so one from before the start is not carried into the game.
  m_orbitX = m_orbitY = -99.0f;
}

CUCapRotaryWing::CUCapRotaryWing() = default;

CUCapRotaryWing::~CUCapRotaryWing() = default;

void CUCapRotaryWing::Serialize(CArchive& ar) {
  ar.Short(m_altitude);
  ar.Short(m_heightAboveGround);
  // Only the frame is stored; the rotor picture is made again by LoadPieceGraphics.
  ar.Short(m_rotorFrame);
}

bool CUCapRotaryWing::LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) {
  // The old rotor's scale must be read before the reset, so that a reload at a scale of 0.5 stays
  // at 0.5; a first load uses 1.0.
  const float scale = m_rotor ? m_rotor->m_scale : 1.0f;
  m_rotor.reset();
  // Cleared before the checks, so a failed load leaves no rotor and a false flag instead of the
  // old picture.
  m_rotorLoaded = false;
  if (!vcap || !db || !db->ArePiecesLoaded()) return false;
  m_rotor = qor::MakeNamedPieceSprite(*db->GetPieceList(),
                                      static_cast<CVCapRotaryWing*>(vcap)->m_propellerPieceName);
  if (!m_rotor) return false;
  m_rotor->m_scale = scale;
  m_rotorLoaded = true;
  return true;
}
