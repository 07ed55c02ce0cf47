// The builder's commands on a whole weapon list: add, edit, copy, delete,
// append another list, save, and the small services other editors use.
#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/list_file.h"
#include "model/equipment/weapon_array.h"

namespace {

// The list chooser over the weapons' names in list order: the list index of
// the weapon chosen, -1 on Cancel. An empty list still shows the chooser,
// where OK does nothing.
int ChooseIndex(const CWeaponArray& list, const std::string& prompt) {
  std::vector<std::string> names;
  std::vector<int> indexes;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (const CWeapon* weapon = list.GetAt(i)) {
      names.push_back(weapon->m_name);
      indexes.push_back(i);
    }
  }
  const int row = qor::App().Choose(prompt, names, -1);
  return row >= 0 && row < static_cast<int>(indexes.size()) ? indexes[static_cast<size_t>(row)] : -1;
}

}  // namespace

CWeaponArray::CWeaponArray(const CWeaponArray& other)
    : CObject(other), m_fileName(other.m_fileName), m_largestPenetration(other.m_largestPenetration) {
  for (const auto& weapon : other.m_items) {
    if (weapon) m_items.push_back(std::make_unique<CWeapon>(*weapon));
  }
}

int CWeaponArray::FindWeaponByName(const std::string& name) const {
  if (name.empty()) return -99;
  for (int i = 0; i < GetSize(); ++i) {
    const CWeapon* weapon = GetAt(i);
    if (weapon && weapon->m_name == name) return i;
  }
  return -1;
}

void CWeaponArray::GetNameList(std::vector<std::string>* names) const {
  if (names == nullptr) return;
  names->clear();
  for (const auto& weapon : m_items) {
    if (weapon) names->push_back(weapon->m_name);
  }
}

bool CWeaponArray::AddWeapon(CQorDatabase* database) {
  auto weapon = std::make_unique<CWeapon>();
  if (!weapon->Edit(database, this, -1)) return false;
  Add(std::make_unique<CWeapon>(*weapon));
  return true;
}

bool CWeaponArray::EditWeapon(CQorDatabase* database) {
  const int chosen = ChooseIndex(*this, "Choose the weapon to edit from list");
  if (chosen < 0) return false;
  return GetAt(chosen)->Edit(database, this, chosen);
}

bool CWeaponArray::CopyWeapon(int& chosen) {
  const int index = ChooseIndex(*this, "Choose the weapon to copy from list");
  if (index < 0) return false;
  chosen = index;
  return MergeWeapon(*this, index);
}

int CWeaponArray::DeleteWeapon() {
  // An empty entry met while the names are collected goes at once.
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) == nullptr) {
      RemoveAt(i);
      return i;
    }
  }
  const int index = ChooseIndex(*this, "Choose the weapon to delete from list");
  if (index < 0) return -1;
  const std::string text =
      "Are you sure you want to delete\r\n" + GetAt(index)->m_name + " from the weapon list?";
  if (qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Question) !=
      qor::MsgResult::Yes) {
    return -1;
  }
  RemoveAt(index);
  return index;
}

bool CWeaponArray::MergeWeapon(const CWeaponArray& source, int index) {
  const CWeapon* weapon = source.GetAt(index);
  if (weapon == nullptr) return false;
  std::string name = weapon->m_name;
  while (FindWeaponByName(name) != -1) {
    const std::string text = "The weapon " + name + " already exists.  Do you want to ignore this weapon?";
    if (qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Question) ==
        qor::MsgResult::Yes) {
      return false;
    }
    std::string entered;
    if (!qor::App().AskText("Enter a new name", "New Name", entered)) return false;
    name = entered;
  }
  // Copied before it is appended: the source may be this list.
  auto copy = std::make_unique<CWeapon>(*weapon);
  copy->SetName(name);
  Add(std::move(copy));
  return true;
}

void CWeaponArray::MergeWeaponList(const CWeaponArray& source) {
  // Counted once: merging a list into itself appends only its own weapons.
  const int count = source.GetSize();
  for (int i = 0; i < count; ++i) MergeWeapon(source, i);
}

bool CWeaponArray::ImportWeaponList() {
  // Read into a list of its own: a file that is no weapon list is reported
  // and changes nothing here.
  CWeaponArray appended;
  std::string opened;
  if (!qor::LoadListFile(
          std::string(), "wep", [&](CArchive& ar) { appended.Serialize(ar); }, opened)) {
    return false;
  }
  MergeWeaponList(appended);
  return true;
}

bool CWeaponArray::SaveAs(const std::string& fileName) {
  // A protected name is never written: the save dialog asks instead.
  const std::string asked = qor::IsUnsetDataName(fileName) ? std::string() : fileName;
  return qor::SaveOwnRecord(
      m_fileName, asked, "wep", [this](CArchive& ar) { Serialize(ar); },
      qor::RefuseProtected(qor::ProtectKind::WeaponList));
}

void CWeaponArray::ClearSound(const std::string& name) {
  for (const auto& weapon : m_items) {
    if (weapon && weapon->m_firingSound == name) weapon->m_firingSound.clear();
  }
}

int CWeaponArray::ChooseWeapon() const {
  const int index = ChooseIndex(*this, "Select a weapon");
  return index < 0 ? -99 : index;
}

std::string CWeaponArray::GetCsvHeader() const {
  std::string row;
  for (const auto& weapon : m_items) {
    if (weapon) row += weapon->m_name;
    row += ",";
  }
  if (!row.empty()) row = "," + row + "\r\n";
  return row;
}
