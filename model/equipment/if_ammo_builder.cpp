// The builder's operations on indirect-fire rounds: deep copies, the effect
// commands of the ammunition dialog and the commands of the round list.
#include "common/app_services.h"
#include "model/equipment/attribute_commands.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/if_ammo_capability.h"

namespace {

template <class T>
std::unique_ptr<CIFAmmoCapability> CopyAs(const CIFAmmoCapability& cap) {
  if (const T* kind = dynamic_cast<const T*>(&cap)) return std::make_unique<T>(*kind);
  return std::make_unique<CIFAmmoCapability>(cap);
}

// A copy of the effect as its own kind, chosen by its type id; an effect of
// an unknown id is copied as a plain one.
std::unique_ptr<CIFAmmoCapability> CopyEffect(const CIFAmmoCapability& cap) {
  switch (cap.GetTypeId()) {
    case CIFCapSmoke::kTypeId: return CopyAs<CIFCapSmoke>(cap);
    case CIFCapFASCAM::kTypeId: return CopyAs<CIFCapFASCAM>(cap);
    case CIFCapIllum::kTypeId: return CopyAs<CIFCapIllum>(cap);
    case CIFCapChem::kTypeId: return CopyAs<CIFCapChem>(cap);
    case CIFCapPGM::kTypeId: return CopyAs<CIFCapPGM>(cap);
    default: return std::make_unique<CIFAmmoCapability>(cap);
  }
}

// The list chooser over the display names in list order: the list index of
// the round chosen, -1 on Cancel.
int ChooseIndex(const CIFAmmoArray& list, const std::string& prompt) {
  std::vector<std::string> names;
  std::vector<int> indexes;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (const CIFAmmo* ammo = list.GetAt(i)) {
      names.push_back(ammo->GetDisplayName());
      indexes.push_back(i);
    }
  }
  const int row = qor::App().Choose(prompt, names, -1);
  return row >= 0 && row < static_cast<int>(indexes.size()) ? indexes[static_cast<size_t>(row)] : -1;
}

// The refusal of a display name in use: true when the user will try again.
bool AskAgainAfterClash() {
  return qor::AfxMessageBox("This ammo name has been used.  Select another", "Error!",
                            qor::MsgButtons::OkCancel, qor::MsgIcon::Error) == qor::MsgResult::Ok;
}

}  // namespace

CIFAmmoCapArray::CIFAmmoCapArray(const CIFAmmoCapArray& other) : CObject(other) {
  // An empty slot a file kept stays empty, so the copy stores as the source.
  for (const auto& cap : other.m_items) m_items.push_back(cap ? CopyEffect(*cap) : nullptr);
}

CIFAmmo::CIFAmmo(const CIFAmmo& other)
    : CObject(other),
      m_name(other.m_name),
      m_caliberName(other.m_caliberName),
      m_impactSound(other.m_impactSound),
      m_burstGraphic(other.m_burstGraphic),
      m_range(other.m_range),
      m_blastRadius(other.m_blastRadius),
      m_lethality(other.m_lethality),
      m_munitionType(other.m_munitionType),
      m_capabilities(other.m_capabilities) {}

CIFAmmoArray::CIFAmmoArray(const CIFAmmoArray& other) : CObject(other) {
  for (const auto& ammo : other.m_items) m_items.push_back(ammo ? std::make_unique<CIFAmmo>(*ammo) : nullptr);
}

// --- effects ------------------------------------------------------------------

int CIFAmmoCapArray::FindAttribute(const std::string& name) const {
  return qor::FindAttributeIn(*this, name);
}

int CIFAmmoCapArray::GetAttributeType(const std::string& name) const {
  static constexpr int kIds[] = {CIFCapSmoke::kTypeId, CIFCapFASCAM::kTypeId, CIFCapIllum::kTypeId,
                                 CIFCapChem::kTypeId, CIFCapPGM::kTypeId};
  const std::vector<std::string>& kinds = GetKindNames();
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == name) return kIds[i];
  }
  return 0;
}

void CIFAmmoCapArray::GetAttributeNames(std::vector<std::string>* names) const {
  qor::AttributeNamesOf(*this, names);
}

std::unique_ptr<CIFAmmoCapability> CIFAmmoCapArray::MakeAttribute(int typeId) {
  switch (typeId) {
    case CIFCapSmoke::kTypeId: return std::make_unique<CIFCapSmoke>();
    case CIFCapFASCAM::kTypeId: return std::make_unique<CIFCapFASCAM>();
    case CIFCapIllum::kTypeId: return std::make_unique<CIFCapIllum>();
    case CIFCapChem::kTypeId: return std::make_unique<CIFCapChem>();
    case CIFCapPGM::kTypeId: return std::make_unique<CIFCapPGM>();
    default: return nullptr;
  }
}

bool CIFAmmoCapArray::AddAttribute() {
  return qor::AddAttributeTo(*this, "Select an attribute to add to this ammo");
}

bool CIFAmmoCapArray::EditAttribute(const std::string& name) {
  const int id = GetAttributeType(name);
  for (const auto& cap : m_items) {
    if (cap && cap->GetTypeId() == id) return cap->Edit();
  }
  return false;
}

bool CIFAmmoCapArray::DeleteAttribute(const std::string& name) {
  return qor::DeleteAttributeFrom(*this, name);
}

// --- the round list -------------------------------------------------------------

int CIFAmmoArray::FindIFAmmo(const CIFAmmo* ammo, int exclude) const {
  if (ammo == nullptr) return -1;
  const std::string name = ammo->GetDisplayName();
  for (int i = 0; i < GetSize(); ++i) {
    if (i != exclude && GetAt(i) && GetAt(i)->GetDisplayName() == name) return i;
  }
  return -1;
}

int CIFAmmoArray::FindIFAmmoByName(const std::string& displayName) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) && GetAt(i)->GetDisplayName() == displayName) return i;
  }
  return -99;
}

void CIFAmmoArray::GetIFAmmoNames(std::vector<std::string>* names, int mask) const {
  if (names == nullptr) return;
  for (const auto& ammo : m_items) {
    if (ammo && (ammo->m_munitionType & mask) == 0) names->push_back(ammo->GetDisplayName());
  }
}

bool CIFAmmoArray::AddIFAmmo(CQorDatabase* database) {
  auto ammo = std::make_unique<CIFAmmo>();
  // The dialog comes back with the values as entered until the display
  // name is one no other round has.
  while (ammo->Edit(database)) {
    if (FindIFAmmo(ammo.get(), -1) == -1) {
      Add(std::move(ammo));
      return true;
    }
    if (!AskAgainAfterClash()) return false;
  }
  return false;
}

bool CIFAmmoArray::EditIFAmmo(CQorDatabase* database) {
  const int chosen = ChooseIndex(*this, "Choose the ammo to edit from list");
  if (chosen < 0) return false;
  // Edited on a copy: the round stays as it was until a name is accepted.
  auto copy = std::make_unique<CIFAmmo>(*GetAt(chosen));
  while (copy->Edit(database)) {
    if (FindIFAmmo(copy.get(), chosen) == -1) {
      Elements()[static_cast<size_t>(chosen)] = std::move(copy);
      return true;
    }
    if (!AskAgainAfterClash()) return false;
  }
  return false;
}

int CIFAmmoArray::DeleteIFAmmo() {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) == nullptr) {
      RemoveAt(i);
      return i;
    }
  }
  const int index = ChooseIndex(*this, "Choose the IF ammo to delete from list");
  if (index < 0) return -1;
  const std::string text =
      "Are you sure you want to delete\r\n" + GetAt(index)->GetDisplayName() + " from the IF ammo list?";
  if (qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Question) !=
      qor::MsgResult::Yes) {
    return -1;
  }
  RemoveAt(index);
  return index;
}
