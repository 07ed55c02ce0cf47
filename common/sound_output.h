#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qor {

// The format block of a PCM WAV file ("fmt " chunk, first 16 bytes).
struct WaveFormat {
  static constexpr uint16_t kPcm = 1;

  uint16_t formatTag = kPcm;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// Whether every output can play samples of this format: PCM, 1 to 8
// channels, 8, 16 or 32 bits, whole frames, a sample rate a device can run.
// All outputs take the same formats, so a sound that loads on a machine
// without a device loads on one with a device too.
bool IsPlayablePcm(const WaveFormat& format);

enum class SoundResult {
  Ok,
  Lost,  // the buffer's memory was taken back; restore and fill again
  Failed,
};

// One sound's samples held by the output device, played once or looping.
class SoundBuffer {
 public:
  virtual ~SoundBuffer();
  // Copies the samples in (at most the buffer's size).
  virtual SoundResult Write(const uint8_t* data, size_t size) = 0;
  // Gets a lost buffer's memory back; its samples must be written again.
  virtual bool Restore() = 0;
  // Starts playing from where it stands; a buffer already playing goes on.
  virtual SoundResult Play(bool looping) = 0;
  virtual void Stop() = 0;
};

// An open output device. Its buffers may outlive it.
class SoundDevice {
 public:
  virtual ~SoundDevice();
  // A buffer for `size` bytes of samples; null when the device cannot take
  // the format or the size.
  virtual std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, size_t size) = 0;
};

// The program's sound system.
class SoundOutput {
 public:
  virtual ~SoundOutput();
  // The default output device; null when it cannot be created.
  virtual std::unique_ptr<SoundDevice> CreateDevice() = 0;
};

// Sound for machines without an audio device (servers, CI): devices and
// buffers behave like real ones and play nothing.
class SilentSoundOutput : public SoundOutput {
 public:
  std::unique_ptr<SoundDevice> CreateDevice() override;
};

}  // namespace qor
