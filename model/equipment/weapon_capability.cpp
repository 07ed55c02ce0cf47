/*
 * Stores the special attributes of weapons and answers questions about a weapon's whole set of
 * them. Each kind writes just its own values, in an order that is the file format, so reordering
 * the calls would make existing files unreadable. The array combines its attributes through their
 * virtual methods and passes over empty slots.
 */
#include "model/equipment/weapon_capability.h"

QOR_IMPLEMENT_SERIAL(CWeaponCapability, CObject, 1)
QOR_IMPLEMENT_SERIAL(CWCapTimeOfFlight, CWeaponCapability, 1)
QOR_IMPLEMENT_SERIAL(CWCapMinRange, CWeaponCapability, 1)
QOR_IMPLEMENT_SERIAL(CWCapADA, CWeaponCapability, 1)
QOR_IMPLEMENT_SERIAL(CWCapBurstRadius, CWeaponCapability, 1)
QOR_IMPLEMENT_SERIAL(CWeaponCapArray, CObject, 1)

// The seeking flag is stored last, after the colour.
void CWCapTimeOfFlight::Serialize(CArchive& ar) {
  ar.Short(m_speed);
  ar.Short(m_roundLength);
  ar.Short(m_red);
  ar.Short(m_green);
  ar.Short(m_blue);
  ar.Flag(m_seeking);
}

void CWCapMinRange::Serialize(CArchive& ar) { ar.Short(m_minRange); }

void CWCapADA::Serialize(CArchive& ar) {
  ar.Short(m_rotaryWingBonus);
  ar.Short(m_fixedWingBonus);
}

// The effects come first in the record.
void CWCapBurstRadius::Serialize(CArchive& ar) {
  m_ammoCaps.Serialize(ar);
  ar.String(m_impactSound);
  ar.String(m_burstGraphic);
  ar.Short(m_blastRadius);
  ar.Float(m_lethality);
  ar.Short(m_munitionType);
}

CWeaponCapArray::CWeaponCapArray() = default;

// One list for every array: a weapon list holds hundreds of them.
const std::vector<std::string>& CWeaponCapArray::GetKindNames() const {
  // GetAttributeType pairs these names by position with its table of type bits, so both must keep
  // the same order.
  static const std::vector<std::string> names = {"Discreet Time Of Flight", "Minimum Range", "ADA",
                                                 "Burst Radius"};
  return names;
}

bool CWeaponCapArray::ValidatePieces(std::string& report, const CPieceArray* pieces) const {
  bool found = false;
  for (const auto& cap : m_items) {
    // The call stands apart from `found`, so later attributes still add their lines after a hit.
    if (cap && cap->ValidatePieces(report, pieces)) found = true;
  }
  return found;
}

int CWeaponCapArray::GetTypeBits() const {
  int bits = 0;
  for (const auto& cap : m_items) {
    // Minimum Range (2) with Burst Radius (8) gives 10; a kind present twice still sets one bit.
    if (cap) bits |= cap->GetTypeBit();
  }
  return bits;
}
