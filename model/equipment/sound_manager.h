#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "common/sound_output.h"
#include "model/equipment/sound.h"
#include "model/equipment/wave_buffer.h"

// The sound list (".smg") with the sound device and the two fixed sounds,
// "pick.wav" and "notify.wav". The application owns exactly one; loading a
// sound list builds a new manager that replaces it.
class CSoundManager : public CObject {
  QOR_DECLARE_SERIAL(CSoundManager)
 public:
  // List codes of FindSound.
  enum ListCode { kWeaponList = 1, kArtilleryList = 2, kVehicleList = 4 };

  // Opens the sound device and makes the fixed sounds at once (not in the
  // builder, which plays no sounds).
  CSoundManager();
  ~CSoundManager() override;

  // 1 when the device exists; else 0 after "DSound Create Failed.".
  int InitDirectSound();
  // 1 when a list was read and (in the game) its sounds loaded, 0 when the user gave up
  // (or the file could not be read as a sound list).
  int LoadFile(const std::string& name);
  // Makes the buffer of every listed sound and reports the missing ones.
  int LoadSounds();

  // Play the first sound of that name in the list, once, when sound is on
  // and that sound loaded.
  void PlayWeaponSound(const std::string& name);
  void PlayArtillerySound(const std::string& name);
  void PlayVehicleSound(const std::string& name);
  // The fixed sounds, once, when sound is on.
  void PlayPickSound();
  void PlayNotifySound();

  // Index of the first sound of that name in the list of `code`; -1 when
  // none or for an unknown code.
  int FindSound(int code, const std::string& name) const;

  void Serialize(CArchive& ar) override;

  // --- the builder's sound-list commands (kinds: the list codes) ------------
  // Asks the kind (Select Sound Type), then AddSoundOfKind.
  bool AddSound();
  // A WAV file of the data folder appended to the list of that kind (the
  // same file may be listed twice); false on Cancel.
  bool AddSoundOfKind(int kind);
  // Asks the kind, then DeleteSoundOfKind; `kind` and `name` say what went.
  bool DeleteSound(int& kind, std::string& name);
  // Asks, then removes the chosen sound of that kind; `name` is its name.
  bool DeleteSoundOfKind(int kind, std::string& name);
  // The chooser over the sounds of that kind; `name` is the one chosen.
  bool ChooseSound(int kind, std::string& name) const;
  // Appends the names of that kind's sounds in order; false for another
  // kind or an empty list.
  bool GetSoundNames(int kind, std::vector<std::string>* names) const;
  // The sound at `index` of that kind's list; null outside it.
  CSound* GetSound(int kind, int index) const;
  // True when all three lists are empty.
  bool IsEmpty() const;
  // A sound list chosen in the open dialog; false on Cancel, or for a file
  // that is no sound list (the user is told, the lists stay).
  bool OpenWithDialog();
  // The named sound list, asking for another while it does not open.
  bool LoadByName(const std::string& name);
  // Writes the list under `name` (empty: the save dialog asks); the list is
  // then named after the file.
  bool SaveAs(const std::string& name);

  // The player's sound option.
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool on) { m_enabled = on; }
  bool IsDeviceReady() const { return m_deviceReady; }
  bool AreFixedSoundsMade() const { return m_fixedSoundsMade; }
  const std::string& GetFileName() const { return m_fileName; }
  void SetFileName(const std::string& name) { m_fileName = name; }

  qor::ObArray<CSound>& GetWeaponSounds() { return m_weaponSounds; }
  qor::ObArray<CSound>& GetArtillerySounds() { return m_artillerySounds; }
  qor::ObArray<CSound>& GetVehicleSounds() { return m_vehicleSounds; }
  const qor::ObArray<CSound>& GetWeaponSounds() const { return m_weaponSounds; }
  const qor::ObArray<CSound>& GetArtillerySounds() const { return m_artillerySounds; }
  const qor::ObArray<CSound>& GetVehicleSounds() const { return m_vehicleSounds; }

 private:
  const qor::ObArray<CSound>* ListOf(int code) const;
  qor::ObArray<CSound>* ListOf(int code);
  void PlayFromList(const qor::ObArray<CSound>& list, const std::string& name);

  std::string m_fileName = "*.smg";
  std::unique_ptr<qor::SoundDevice> m_device;
  bool m_enabled = false;
  std::unique_ptr<CWaveBuffer> m_pickSound;
  std::unique_ptr<CWaveBuffer> m_notifySound;
  qor::ObArray<CSound> m_weaponSounds;
  qor::ObArray<CSound> m_artillerySounds;
  qor::ObArray<CSound> m_vehicleSounds;
  bool m_fixedSoundsMade = false;
  bool m_deviceReady = false;
};

namespace qor {

// The application's sound manager; null before the program made one.
CSoundManager* GetSoundManager();
// Hands the application a new sound manager; the previous one is deleted.
void SetSoundManager(std::unique_ptr<CSoundManager> manager);

}  // namespace qor
