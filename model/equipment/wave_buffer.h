#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/sound_output.h"

namespace qor {

// Where the format and the samples lie in a WAV file image.
struct WaveLayout {
  WaveFormat format;
  size_t formatOffset = 0;  // 0: no format found
  size_t dataOffset = 0;    // 0: no data found
  uint32_t dataSize = 0;
};

// Finds the PCM format and the samples of a RIFF/WAVE image. The chunks may
// come in any order; odd-sized chunks are padded to an even length. Refuses
// an image that is not RIFF/WAVE, whose chunks run past the image, whose
// format block is shorter than 16 bytes or not PCM, or that lacks either.
bool ParseWaveImage(const uint8_t* image, size_t size, WaveLayout& layout);

}  // namespace qor

// One WAV file in one buffer of the sound device.
class CWaveBuffer {
 public:
  CWaveBuffer();
  ~CWaveBuffer();
  CWaveBuffer(const CWaveBuffer&) = delete;
  CWaveBuffer& operator=(const CWaveBuffer&) = delete;

  // Reads the file (resolved in the current folder) and makes its buffer on
  // the device; 1 when ready to play, else 0.
  int Create(const std::string& fileName, qor::SoundDevice* device);
  // Plays once or looping; 0 when the buffer is not ready or cannot play.
  int Play(bool looping);
  // Copies the samples into the buffer, restoring it first when lost.
  int Fill();
  int ReadFile();
  int ParseWave();

  bool IsCreated() const { return m_created; }
  const std::string& GetFileName() const { return m_fileName; }
  // The parsed format; meaningful once ParseWave succeeded.
  const qor::WaveFormat& GetFormat() const { return m_layout.format; }
  uint32_t GetDataSize() const { return m_layout.dataSize; }

 private:
  void Release();

  std::string m_fileName;
  std::unique_ptr<qor::SoundBuffer> m_buffer;
  std::vector<uint8_t> m_image;  // the whole file, kept to refill a lost buffer
  qor::WaveLayout m_layout;
  bool m_created = false;
};
