/*
 * Stores the special effects of a round, each kind with its own fields, and finds an effect by its
 * type id.
 */
#include "model/equipment/if_ammo_capability.h"

QOR_IMPLEMENT_SERIAL(CIFAmmoCapability, CObject, 1)
QOR_IMPLEMENT_SERIAL(CIFCapSmoke, CIFAmmoCapability, 1)
QOR_IMPLEMENT_SERIAL(CIFCapFASCAM, CIFAmmoCapability, 1)
QOR_IMPLEMENT_SERIAL(CIFCapIllum, CIFCapSmoke, 1)
QOR_IMPLEMENT_SERIAL(CIFCapChem, CIFAmmoCapability, 1)
QOR_IMPLEMENT_SERIAL(CIFCapPGM, CIFAmmoCapability, 1)
QOR_IMPLEMENT_SERIAL(CIFAmmoCapArray, CObject, 1)

void CIFCapSmoke::Serialize(CArchive& ar) {
  // CIFCapIllum has no Serialize of its own and stores these same three values.
  ar.Float(m_radius);
  ar.Short(m_duration);
  ar.Short(m_percentIR);
}

// Stored in another order than the fields are declared.
void CIFCapFASCAM::Serialize(CArchive& ar) {
  ar.Short(m_density);
  ar.Short(m_duration);
  ar.Short(m_length);
  ar.Short(m_width);
  ar.Flag(m_limitedDuration);
}

void CIFCapChem::Serialize(CArchive& ar) {
  ar.Short(m_radius);
  ar.Short(m_density);
  ar.Short(m_duration);
}

void CIFCapPGM::Serialize(CArchive& ar) {
  ar.Short(m_footprint);
  ar.Short(m_laserTime);
  ar.Short(m_maxAngle);
}

CIFAmmoCapArray::CIFAmmoCapArray() = default;

// One list for every array.
const std::vector<std::string>& CIFAmmoCapArray::GetKindNames() const {
  // GetAttributeType pairs this list with its type ids by position, so the order must match there:
  // "Illum" at index 2 gives 4.
  static const std::vector<std::string> names = {"Smoke", "FASCAM", "Illum", "Chem",
                                                 "Precision Guided Munition"};
  return names;
}

CIFAmmoCapability* CIFAmmoCapArray::FindByType(int typeId) const {
  for (const auto& cap : m_items) {
    // Empty slots are skipped; the pointer returned stays owned by the array.
    if (cap && cap->GetTypeId() == typeId) return cap.get();
  }
  return nullptr;
}
