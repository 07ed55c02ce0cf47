#pragma once

#include <memory>
#include <string>

#include "common/object.h"
#include "model/equipment/wave_buffer.h"

// A named sound: the WAV file name, which is also the name records use.
class CSound : public CObject {
  QOR_DECLARE_SERIAL(CSound)
 public:
  CSound();
  explicit CSound(std::string name);
  ~CSound() override;

  void Serialize(CArchive& ar) override;

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  // Made by the sound manager when it loads its sounds.
  CWaveBuffer* GetWaveBuffer() const { return m_waveBuffer.get(); }
  void SetWaveBuffer(std::unique_ptr<CWaveBuffer> buffer) { m_waveBuffer = std::move(buffer); }
  bool IsLoaded() const { return m_loaded; }
  void SetLoaded(bool loaded) { m_loaded = loaded; }

 private:
  std::string m_name;
  std::unique_ptr<CWaveBuffer> m_waveBuffer;
  bool m_loaded = false;
};
