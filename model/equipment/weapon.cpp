#include "model/equipment/weapon.h"

QOR_IMPLEMENT_SERIAL(CWeapon, CObject, 1)

// The flash graphic is stored before the attributes, though declared after.
void CWeapon::Serialize(CArchive& ar) {
  ar.Short(m_range);
  ar.Short(m_penetration);
  ar.Short(m_timeToFire);
  ar.Short(m_roundsPerFire);
  ar.String(m_name);
  ar.Short(m_magnification);
  ar.Short(m_timeToReload);
  ar.Short(m_roundsToReload);
  ar.String(m_firingSound);
  ar.String(m_flashGraphic);
  m_capabilities.Serialize(ar);
}

bool CWeapon::HasBurstRadius() const {
  return (m_capabilities.GetTypeBits() & CWCapBurstRadius::kTypeBit) != 0;
}

std::string CWeapon::GetRangeLabel() const {
  if (m_name.size() > 10) return m_name.substr(0, 8) + "...";
  return m_name;
}
