/*
 * Imitates a sound output whose failures a test scripts and whose plays it reads back. Output,
 * devices and buffers share one log, which lives as long as any of them holds it, so they may be
 * destroyed in any order.
 */
#include "common/testing/fake_sound_output.h"

namespace qor::testing {

namespace {

using Log = RecordingSoundOutput::Log;

class RecordingBuffer : public SoundBuffer {
 public:
  RecordingBuffer(std::shared_ptr<Log> log, size_t size) : m_log(std::move(log)), m_size(size) {}

  SoundResult Write(const uint8_t* data, size_t size) override {
    // A scripted loss comes before the size check and leaves the samples unchanged: with
    // writesLost at 2, two writes report Lost and the third is handled normally. Buffers sharing
    // the log draw on the same count.
    if (m_log->writesLost > 0) {
      --m_log->writesLost;
      return SoundResult::Lost;
    }
    if (size > m_size) return SoundResult::Failed;
    m_samples.assign(reinterpret_cast<const char*>(data), size);
    return SoundResult::Ok;
  }
  bool Restore() override { return !m_log->restoreFails; }
  SoundResult Play(bool looping) override {
    if (m_log->playsLost > 0) {
      --m_log->playsLost;
      return SoundResult::Lost;
    }
    // Samples are copied, so a later Write leaves this entry alone; `looping` has its flag at the
    // same index.
    m_log->played.push_back(m_samples);
    m_log->looping.push_back(looping);
    return SoundResult::Ok;
  }
  void Stop() override {}

 private:
  std::shared_ptr<Log> m_log;
  size_t m_size;
  std::string m_samples;
};

class RecordingDevice : public SoundDevice {
 public:
  explicit RecordingDevice(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
  std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, size_t size) override {
    if (!IsPlayablePcm(format) || size == 0) return nullptr;
    ++m_log->buffersCreated;
    m_log->formats.push_back(format);
    return std::make_unique<RecordingBuffer>(m_log, size);
  }

 private:
  std::shared_ptr<Log> m_log;
};

}  // namespace

std::unique_ptr<SoundDevice> RecordingSoundOutput::CreateDevice() {
  if (m_log->noDevice) return nullptr;
  ++m_log->devicesCreated;
  return std::make_unique<RecordingDevice>(m_log);
}

}  // namespace qor::testing
