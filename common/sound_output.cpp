/*
 * Checks wave formats against one set of limits and supplies an output that plays nothing. The
 * output makes a device, the device makes buffers only for formats the check accepts, and a buffer
 * remembers its size but no samples.
 */
#include "common/sound_output.h"

namespace qor {

bool IsPlayablePcm(const WaveFormat& f) {
  if (f.formatTag != WaveFormat::kPcm) return false;
  if (f.channels < 1 || f.channels > 8) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16 && f.bitsPerSample != 32) return false;
  // A frame holds one sample per channel: 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes. The
  // checks above limit both factors, so the product stays small and divides evenly.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
  return f.samplesPerSec >= 100 && f.samplesPerSec <= 384000;
}

SoundBuffer::~SoundBuffer() = default;
SoundDevice::~SoundDevice() = default;
SoundOutput::~SoundOutput() = default;

namespace {

class SilentBuffer : public SoundBuffer {
 public:
  explicit SilentBuffer(size_t size) : m_size(size) {}
  SoundResult Write(const uint8_t* data, size_t size) override {
    return size <= m_size ? SoundResult::Ok : SoundResult::Failed;
  }
  bool Restore() override { return true; }
  SoundResult Play(bool looping) override { return SoundResult::Ok; }
  void Stop() override {}

 private:
  size_t m_size;
};

class SilentDevice : public SoundDevice {
 public:
  std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, size_t size) override {
    if (!IsPlayablePcm(format) || size == 0) return nullptr;
    return std::make_unique<SilentBuffer>(size);
  }
};

}  // namespace

std::unique_ptr<SoundDevice> SilentSoundOutput::CreateDevice() { return std::make_unique<SilentDevice>(); }

}  // namespace qor
