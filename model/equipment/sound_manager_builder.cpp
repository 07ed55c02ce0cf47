// The builder's sound-list commands: adding and deleting sounds by kind, the
// sound chooser of the equipment dialogs, and opening and saving ".smg".
#include <filesystem>
#include <system_error>

#include "common/app_services.h"
#include "common/data_file.h"
#include "common/folders.h"
#include "model/equipment/list_file.h"
#include "model/equipment/select_sound_type_dialog.h"
#include "model/equipment/sound_manager.h"

namespace {

// The word a chooser's prompt names the kind's list by.
const char* KindWord(int kind) {
  switch (kind) {
    case CSoundManager::kWeaponList: return "Weapon";
    case CSoundManager::kArtilleryList: return "Artillery";
    default: return "Vehicle";
  }
}

// The chooser over the kind's sounds: the index chosen, -1 on Cancel.
int ChooseIndex(const CSoundManager& sounds, int kind, const std::string& prompt) {
  std::vector<std::string> names;
  sounds.GetSoundNames(kind, &names);
  const int row = qor::App().Choose(prompt, names, -1);
  return row >= 0 && row < static_cast<int>(names.size()) ? row : -1;
}

// The kind asked in Select Sound Type under `prompt`; false on Cancel.
bool AskKind(const std::string& prompt, int& kind) {
  CSelectSoundTypeDialog dialog;
  if (!prompt.empty()) dialog.m_prompt = prompt;
  if (!qor::App().RunDialog(dialog)) return false;
  kind = dialog.m_soundType;
  return true;
}

}  // namespace

qor::ObArray<CSound>* CSoundManager::ListOf(int code) {
  return const_cast<qor::ObArray<CSound>*>(static_cast<const CSoundManager*>(this)->ListOf(code));
}

bool CSoundManager::AddSound() {
  int kind = kVehicleList;
  if (!AskKind(std::string(), kind)) return false;
  return AddSoundOfKind(kind);
}

bool CSoundManager::AddSoundOfKind(int kind) {
  qor::ObArray<CSound>* list = ListOf(kind);
  if (list == nullptr) return false;
  // The sound is named by its place in the data folder, so it opens again.
  std::string name;
  auto exists = [](const std::string& stored) {
    std::optional<std::filesystem::path> found = qor::App().GetFolders().Resolve(stored);
    std::error_code ec;
    return found && std::filesystem::is_regular_file(*found, ec);
  };
  if (!qor::ChooseDataFile(name, "wav", exists)) return false;
  list->Add(std::make_unique<CSound>(name));
  return true;
}

bool CSoundManager::DeleteSound(int& kind, std::string& name) {
  int chosenKind = kVehicleList;
  if (!AskKind("Select the type of sound which you wish to delete.", chosenKind)) return false;
  if (!DeleteSoundOfKind(chosenKind, name)) return false;
  kind = chosenKind;
  return true;
}

bool CSoundManager::DeleteSoundOfKind(int kind, std::string& name) {
  qor::ObArray<CSound>* list = ListOf(kind);
  if (list == nullptr) return false;
  const int index = ChooseIndex(
      *this, kind, std::string("Choose a sound to delete from the ") + KindWord(kind) + " Sound Array");
  if (index < 0) return false;
  if (qor::AfxMessageBox("Are you sure you want to delete this sound?", "Question", qor::MsgButtons::OkCancel,
                         qor::MsgIcon::Question) != qor::MsgResult::Ok) {
    return false;
  }
  name = list->GetAt(index)->GetName();
  list->RemoveAt(index);
  return true;
}

bool CSoundManager::ChooseSound(int kind, std::string& name) const {
  const int index =
      ChooseIndex(*this, kind, std::string("Choose a sound from the ") + KindWord(kind) + " Sound Array");
  if (index < 0) return false;
  name = GetSound(kind, index)->GetName();
  return true;
}

bool CSoundManager::GetSoundNames(int kind, std::vector<std::string>* names) const {
  const qor::ObArray<CSound>* list = ListOf(kind);
  if (list == nullptr || list->IsEmpty()) return false;
  for (const auto& sound : *list) {
    if (sound && names != nullptr) names->push_back(sound->GetName());
  }
  return true;
}

CSound* CSoundManager::GetSound(int kind, int index) const {
  const qor::ObArray<CSound>* list = ListOf(kind);
  return list == nullptr ? nullptr : list->GetAt(index);
}

bool CSoundManager::IsEmpty() const {
  return m_weaponSounds.IsEmpty() && m_artillerySounds.IsEmpty() && m_vehicleSounds.IsEmpty();
}

bool CSoundManager::OpenWithDialog() { return LoadByName(std::string()); }

bool CSoundManager::LoadByName(const std::string& name) {
  // The lists are read fresh and replace these only once the whole file
  // was read (Serialize); a damaged file is reported by the loader.
  return LoadFile(name) != 0;
}

bool CSoundManager::SaveAs(const std::string& name) {
  const std::string asked = qor::IsUnsetDataName(name) ? std::string() : name;
  return qor::SaveOwnRecord(m_fileName, asked, "smg", [this](CArchive& ar) { Serialize(ar); });
}
