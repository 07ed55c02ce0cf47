// The builder's operations on weapons and their attributes: deep copies and
// the attribute commands of the Weapon Data dialog.
#include "common/app_services.h"
#include "model/equipment/attribute_commands.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_capability.h"

namespace {

// A copy of the attribute as its own kind, chosen by its type bit; an
// attribute of an unknown bit is copied as a plain one.
template <class T>
std::unique_ptr<CWeaponCapability> CopyAs(const CWeaponCapability& cap) {
  if (const T* kind = dynamic_cast<const T*>(&cap)) return std::make_unique<T>(*kind);
  return std::make_unique<CWeaponCapability>(cap);
}

std::unique_ptr<CWeaponCapability> CopyAttribute(const CWeaponCapability& cap) {
  switch (cap.GetTypeBit()) {
    case CWCapTimeOfFlight::kTypeBit: return CopyAs<CWCapTimeOfFlight>(cap);
    case CWCapMinRange::kTypeBit: return CopyAs<CWCapMinRange>(cap);
    case CWCapADA::kTypeBit: return CopyAs<CWCapADA>(cap);
    case CWCapBurstRadius::kTypeBit: return CopyAs<CWCapBurstRadius>(cap);
    default: return std::make_unique<CWeaponCapability>(cap);
  }
}

}  // namespace

CWeaponCapArray::CWeaponCapArray(const CWeaponCapArray& other) : CObject(other) {
  // An empty slot a file kept stays empty, so the copy stores as the source.
  for (const auto& cap : other.m_items) m_items.push_back(cap ? CopyAttribute(*cap) : nullptr);
}

CWeapon::CWeapon(const CWeapon& other)
    : CObject(other),
      m_range(other.m_range),
      m_penetration(other.m_penetration),
      m_timeToFire(other.m_timeToFire),
      m_roundsPerFire(other.m_roundsPerFire),
      m_name(other.m_name),
      m_magnification(other.m_magnification),
      m_timeToReload(other.m_timeToReload),
      m_roundsToReload(other.m_roundsToReload),
      m_firingSound(other.m_firingSound),
      m_capabilities(other.m_capabilities),
      m_flashGraphic(other.m_flashGraphic) {}

int CWeaponCapArray::FindAttribute(const std::string& name) const {
  return qor::FindAttributeIn(*this, name);
}

// The shown name is the key: "Discreet Time Of Flight" is read as written.
int CWeaponCapArray::GetAttributeType(const std::string& name) const {
  static constexpr int kBits[] = {CWCapTimeOfFlight::kTypeBit, CWCapMinRange::kTypeBit, CWCapADA::kTypeBit,
                                  CWCapBurstRadius::kTypeBit};
  const std::vector<std::string>& kinds = GetKindNames();
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == name) return kBits[i];
  }
  return 0;
}

void CWeaponCapArray::GetAttributeNames(std::vector<std::string>* names) const {
  qor::AttributeNamesOf(*this, names);
}

std::unique_ptr<CWeaponCapability> CWeaponCapArray::MakeAttribute(int typeBit) {
  switch (typeBit) {
    case CWCapTimeOfFlight::kTypeBit: return std::make_unique<CWCapTimeOfFlight>();
    case CWCapMinRange::kTypeBit: return std::make_unique<CWCapMinRange>();
    case CWCapADA::kTypeBit: return std::make_unique<CWCapADA>();
    case CWCapBurstRadius::kTypeBit: return std::make_unique<CWCapBurstRadius>();
    default: return nullptr;
  }
}

bool CWeaponCapArray::AddAttribute() {
  return qor::AddAttributeTo(*this, "Select an attribute to add to this weapon");
}

bool CWeaponCapArray::EditAttribute(const std::string& name) {
  const int bit = GetAttributeType(name);
  for (const auto& cap : m_items) {
    if (cap && cap->GetTypeBit() == bit) return cap->Edit();
  }
  return false;
}

bool CWeaponCapArray::DeleteAttribute(const std::string& name) {
  return qor::DeleteAttributeFrom(*this, name);
}
