/*
 * Keeps three lists of named sounds, opens the device they play on and plays them by name.
 * LoadFile reads the lists through Serialize and then, outside the builder, LoadSounds gives each
 * listed sound a buffer, opening the device first if it is not ready. The play calls depend on the
 * state this leaves: the manager's flags and each sound's loaded flag. Buffers are made with
 * m_device, which is declared before them and so is destroyed after them.
 */
#include "model/equipment/sound_manager.h"

#include <filesystem>
#include <system_error>

#include "common/app_services.h"
#include "model/equipment/list_file.h"

QOR_IMPLEMENT_SERIAL(CSoundManager, CObject, 1)

namespace {

constexpr const char* kCreateFailed = "DSound Create Failed.";
constexpr const char* kReportHeader = "FILES NAMED IN SOUND ARRAY NOT FOUND!\r\n\r\n";

// Makes the data folder current; false when there is none to go to.
bool EnterDataFolder() {
  qor::Folders& folders = qor::App().GetFolders();
  std::error_code ec;
  // With the error_code overload a missing folder gives false instead of an exception, so callers
  // can show their own message.
  if (!std::filesystem::is_directory(folders.Data(), ec)) return false;
  folders.SetCurrentToData();
  return true;
}

// A list of sounds that must not hold nulls: every look-up reads each element.
void SerializeSounds(CArchive& ar, qor::ObArray<CSound>& list) {
  list.SerializeItems(ar);
  if (ar.IsLoading()) {
    for (const auto& s : list) {
      if (!s) ar.Fail(qor::ArchiveError::Kind::BadValue, "Empty element in a sound list");
    }
  }
}

}  // namespace

// The builder edits sound lists and plays nothing: it opens no device.
CSoundManager::CSoundManager() {
  if (!qor::App().IsBuilder()) InitDirectSound();
}

// Only owned objects go here: the application may already be gone.
CSoundManager::~CSoundManager() = default;

int CSoundManager::InitDirectSound() {
  // This early exit leaves the flags as they were, while a failed CreateDevice below clears all
  // three.
  if (!EnterDataFolder()) {
    qor::AfxMessageBox(kCreateFailed);
    return 0;
  }
  m_device = qor::App().GetSoundOutput().CreateDevice();
  if (!m_device) {
    m_enabled = false;
    m_fixedSoundsMade = false;
    m_deviceReady = false;
    qor::AfxMessageBox(kCreateFailed);
    return 0;
  }
  m_enabled = true;
  m_deviceReady = true;
  m_fixedSoundsMade = false;

  std::string report = kReportHeader;
  bool missing = false;
  m_pickSound = std::make_unique<CWaveBuffer>();
  if (!m_pickSound->Create("pick.wav", m_device.get())) {
    report += "The administrative sound 'pick.wav' was not found.\r\n";
    missing = true;
  }
  m_notifySound = std::make_unique<CWaveBuffer>();
  if (!m_notifySound->Create("notify.wav", m_device.get())) {
    report += "The administrative sound 'notify.wav' was not found.\r\n";
    missing = true;
  }
  if (missing) qor::App().ShowTextWindow(report);
  // Set even when a WAV was missing: PlayFromList tests this flag, so a lost pick.wav does not
  // silence the listed sounds.
  m_fixedSoundsMade = true;
  return 1;
}

int CSoundManager::LoadFile(const std::string& name) {
  std::string opened;
  if (!qor::LoadListFile(
          name, "smg", [this](CArchive& ar) { Serialize(ar); }, opened))
    return 0;
  // Must follow the load: Serialize has just set m_fileName to the name stored inside the file,
  // and the name actually opened replaces it.
  m_fileName = opened;
  if (!qor::App().IsBuilder()) LoadSounds();
  return 1;
}

int CSoundManager::LoadSounds() {
  if (!EnterDataFolder()) {
    qor::AfxMessageBox(kCreateFailed);
    return 0;
  }
  std::string report = kReportHeader;
  // A device that could not be opened earlier gets another try here; if that fails too, no listed
  // sound is touched.
  if (!m_deviceReady && !InitDirectSound()) return 0;
  bool missing = false;
  struct Kind {
    qor::ObArray<CSound>* list;
    const char* label;
  };
  const Kind kinds[] = {{&m_weaponSounds, "The weapon sound '"},
                        {&m_artillerySounds, "The artillery sound '"},
                        {&m_vehicleSounds, "The vehicle sound '"}};
  for (const Kind& kind : kinds) {
    for (const auto& sound : *kind.list) {
      auto buffer = std::make_unique<CWaveBuffer>();
      bool made = buffer->Create(sound->GetName(), m_device.get()) != 0;
      // The buffer is attached even when Create failed, so a non-null buffer does not mean a
      // playable sound; the loaded flag tells.
      sound->SetWaveBuffer(std::move(buffer));
      sound->SetLoaded(made);
      if (!made) {
        report += kind.label + sound->GetName() + "' was not found.\r\n";
        missing = true;
      }
    }
  }
  if (missing) qor::App().ShowTextWindow(report);
  // Missing WAVs are reported but still count as success; 0 means no data folder or no device.
  return 1;
}

// Codes are compared whole, not tested as bits: 4 gives the vehicle list, but 3 gives null.
const qor::ObArray<CSound>* CSoundManager::ListOf(int code) const {
  switch (code) {
    case kWeaponList: return &m_weaponSounds;
    case kArtilleryList: return &m_artillerySounds;
    case kVehicleList: return &m_vehicleSounds;
    default: return nullptr;
  }
}

// In a list of a.wav, b.wav, a.wav the name a.wav gives 0 and c.wav gives -1. Letter case must
// match.
int CSoundManager::FindSound(int code, const std::string& name) const {
  const qor::ObArray<CSound>* list = ListOf(code);
  if (list == nullptr) return -1;
  for (int i = 0; i < list->GetSize(); ++i) {
    if (list->GetAt(i)->GetName() == name) return i;
  }
  return -1;
}

void CSoundManager::PlayFromList(const qor::ObArray<CSound>& list, const std::string& name) {
  // SetEnabled can turn m_enabled on without a device, so the device is tested separately.
  if (name.empty() || !m_enabled || !m_deviceReady || !m_fixedSoundsMade) return;
  for (const auto& sound : list) {
    if (sound->GetName() != name) continue;
    // Only the first of that name counts, loaded or not.
    if (sound->IsLoaded() && sound->GetWaveBuffer() != nullptr) sound->GetWaveBuffer()->Play(false);
    return;
  }
}

void CSoundManager::PlayWeaponSound(const std::string& name) { PlayFromList(m_weaponSounds, name); }

void CSoundManager::PlayArtillerySound(const std::string& name) { PlayFromList(m_artillerySounds, name); }

void CSoundManager::PlayVehicleSound(const std::string& name) { PlayFromList(m_vehicleSounds, name); }

void CSoundManager::PlayPickSound() {
  if (m_enabled && m_pickSound) m_pickSound->Play(false);
}

void CSoundManager::PlayNotifySound() {
  if (m_enabled && m_notifySound) m_notifySound->Play(false);
}

void CSoundManager::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  // Both branches must keep one order: vehicles, artillery, weapons, file name. The lists share a
  // type, so swapped calls would compile and load sounds under the wrong kind.
  if (ar.IsStoring()) {
    SerializeSounds(ar, m_vehicleSounds);
    SerializeSounds(ar, m_artillerySounds);
    SerializeSounds(ar, m_weaponSounds);
    ar.String(m_fileName);
    return;
  }
  // Read into fresh lists: a damaged file leaves the manager as it was.
  qor::ObArray<CSound> vehicles, artillery, weapons;
  std::string name;
  SerializeSounds(ar, vehicles);
  SerializeSounds(ar, artillery);
  SerializeSounds(ar, weapons);
  ar.String(name);
  m_vehicleSounds = std::move(vehicles);
  m_artillerySounds = std::move(artillery);
  m_weaponSounds = std::move(weapons);
  m_fileName = name;
}

namespace qor {

// The cast is unchecked, so the slot must hold nothing but a CSoundManager; an empty slot gives
// null.
CSoundManager* GetSoundManager() { return static_cast<CSoundManager*>(App().SoundManagerSlot().get()); }

// The old manager dies in this assignment, so pointers got earlier from GetSoundManager must not
// be used afterwards.
void SetSoundManager(std::unique_ptr<CSoundManager> manager) {
  App().SoundManagerSlot() = std::move(manager);
}

}  // namespace qor
