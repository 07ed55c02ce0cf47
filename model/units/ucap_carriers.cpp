/*
 * Keeps the links between carried units and their carriers, and saves them. A dismount holds one
 * reference to its carrier, while a carrier holds a list of passengers and the unit now mounting.
 * Each reference is a unit index, array index and side, so both ends must be renumbered when a
 * unit leaves a list, and a reference that cannot be kept is dropped.
 */
#include "model/units/ucap_carriers.h"

#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/orders/node_order.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CCarriedUnit, CObject, 1)
QOR_IMPLEMENT_SERIAL(CUCapDismount, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapPersonnelCarrier, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapVehicleCarrier, CUCapPersonnelCarrier, 1)

void CCarriedUnit::Serialize(CArchive& ar) {
  // Three shorts of two bytes make the 6; a new field has to change the size too.
  ar.FixedFields(6, [this](auto& fields) {
    fields.Short(m_unitIndex);
    fields.Short(m_unitArrayIndex);
    fields.Short(m_side);
  });
}

CUCapDismount::CUCapDismount() { m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Dismount Mounting Grey"); }

CUCapDismount::~CUCapDismount() = default;

void CUCapDismount::Serialize(CArchive& ar) {
  ar.Span(m_dismountTime);
  ar.Short(m_carrierUnit);
  ar.Short(m_carrierArray);
  ar.Short(m_carrierSide);
  ar.Flag(m_dismounted);
}

bool CUCapDismount::SetSide(int side) {
  // A dismount cannot stay linked to a carrier of another side.
  if (side != m_carrierSide) ClearCarrier();
  return true;
}

void CUCapDismount::ClearCarrierLinks() {
  m_dismountTime = CTimeSpan();
  ClearCarrier();
}

// -99 in all three marks no carrier.
void CUCapDismount::ClearCarrier() {
  m_dismounted = 0;
  m_carrierUnit = m_carrierArray = m_carrierSide = -99;
}

void CUCapDismount::RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) {
  if (!qor::RenumberUnitRef(side, arrayIndex, removedIndex, m_carrierUnit, m_carrierArray, m_carrierSide)) {
    ClearCarrier();
  }
}

CUCapPersonnelCarrier::CUCapPersonnelCarrier() { BuildMarker(); }

CUCapPersonnelCarrier::~CUCapPersonnelCarrier() = default;

void CUCapPersonnelCarrier::Serialize(CArchive& ar) {
  m_carried.SerializeItems(ar);
  // Four flags and six shorts of two bytes and two floats of four make 28. The order of the fields
  // is the stored format.
  ar.FixedFields(28, [this](auto& fields) {
    fields.Flag(m_disembarking);
    fields.Flag(m_mounting);
    fields.Flag(m_open);
    fields.Short(m_dismountTimer);
    fields.Short(m_mountTimer);
    fields.Short(m_doorTimer);
    fields.Short(m_mountingUnit);
    fields.Short(m_mountingUnitArray);
    fields.Short(m_mountingSide);
    fields.Float(m_placementAngle);
    fields.Float(m_placementStep);
    fields.Flag(m_dismountOnContact);
  });
}

void CUCapPersonnelCarrier::AddMenuCommands(qor::UnitMenu* menu) {
  qor::UnitMenu* actions = menu ? menu->GetSubMenu(qor::unit_menu::kActions) : nullptr;
  if (!actions) return;
  actions->AppendItem("&Mount", 33016);
  actions->AppendItem("&Dismount", 33018);
  // Without an SOP submenu the command goes under the actions.
  qor::UnitMenu* sop = menu->GetSubMenu(qor::unit_menu::kSop);
  (sop ? sop : actions)->AppendItem("&Dismount On Contact", 33020);
}

void CUCapPersonnelCarrier::ClearCarrierLinks() {
  m_carried.RemoveAll();
  m_disembarking = m_mounting = m_open = 0;
  m_dismountTimer = m_mountTimer = m_doorTimer = 0;
  // Zero would be a valid unit here; m_mounting decides whether these three mean anything.
  m_mountingUnit = m_mountingUnitArray = m_mountingSide = 0;
  m_placementAngle = m_placementStep = 0.0f;
  m_dismountOnContact = 0;
}

void CUCapPersonnelCarrier::RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) {
  if (m_mounting && !qor::RenumberUnitRef(side, arrayIndex, removedIndex, m_mountingUnit, m_mountingUnitArray,
                                          m_mountingSide)) {
    m_mounting = 0;
  }
  // The test also renumbers the entries it keeps, so it must run exactly once on each, as erase_if
  // does. Empty entries stay.
  std::erase_if(m_carried.Elements(), [&](const std::unique_ptr<CCarriedUnit>& e) {
    return e && !qor::RenumberUnitRef(side, arrayIndex, removedIndex, e->m_unitIndex, e->m_unitArrayIndex,
                                      e->m_side);
  });
}

// The picture depends on m_mounting, so a change of that flag shows only after another call. The
// scale is carried over because loading may replace the sprite; the first call uses 1.
bool CUCapPersonnelCarrier::BuildMarker() {
  const float scale = m_marker ? m_marker->m_scale : 1.0f;
  m_markerLoaded =
      qor::LoadMarkerSprite(m_marker, m_mounting ? "Carrier Mounting Grey" : "Carrier Dismounting Grey");
  if (m_marker) m_marker->m_scale = scale;
  return m_markerLoaded;
}
