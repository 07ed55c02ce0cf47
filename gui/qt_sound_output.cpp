/*
 * Plays sounds through Qt Multimedia behind the program's sound interfaces. Creating a device
 * picks the default audio output, or a silent device when there is none; the device then makes
 * buffers for the formats its output supports. A buffer owns its samples and builds a fresh sink
 * for each start, which pulls the samples through a QBuffer. Sink, QBuffer and samples depend on
 * each other in that order, so they are taken down in the same order.
 */
#include "gui/qt_sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>

namespace qor {

namespace {

QAudioFormat ToQt(const WaveFormat& f) {
  QAudioFormat q;
  q.setSampleRate(static_cast<int>(f.samplesPerSec));
  q.setChannelCount(f.channels);
  switch (f.bitsPerSample) {
    case 8: q.setSampleFormat(QAudioFormat::UInt8); break;
    case 16: q.setSampleFormat(QAudioFormat::Int16); break;
    case 32: q.setSampleFormat(QAudioFormat::Int32); break;
    default: q.setSampleFormat(QAudioFormat::Unknown); break;
  }
  return q;
}

// One sound's samples and, while it plays, the sink that pulls them.
class QtSoundBuffer : public SoundBuffer {
 public:
  QtSoundBuffer(const QAudioDevice& device, const QAudioFormat& format, size_t size)
      : m_device(device), m_format(format), m_size(size) {}
  ~QtSoundBuffer() override { Stop(); }

  // Replaces all the samples and stops playback first, because a running sink reads m_samples
  // through m_io. Shorter data than the buffer's size is fine: only what was written is played.
  SoundResult Write(const uint8_t* data, size_t size) override {
    if (size > m_size) return SoundResult::Failed;
    Stop();
    m_samples = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    return SoundResult::Ok;
  }
  bool Restore() override { return true; }

  SoundResult Play(bool looping) override {
    m_looping = looping;
    // Like a device buffer: playing one that plays already just goes on.
    if (m_sink && m_sink->state() == QAudio::ActiveState) return SoundResult::Ok;
    // Clears away a sink that has finished or been halted, so that the new one starts at the first
    // sample.
    Stop();
    m_io = std::make_unique<QBuffer>(&m_samples);
    m_io->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(m_device, m_format);
    // Queued: the sink must not be restarted or stopped inside its own signal.
    QObject::connect(
        m_sink.get(), &QAudioSink::stateChanged, m_sink.get(),
        [this](QAudio::State state) {
          // A sink goes idle when it has run out of data, which here means the end of the sound. A
          // looping sound rewinds and starts again on the same sink.
          if (state != QAudio::IdleState || !m_sink) return;
          m_sink->stop();
          if (m_looping) {
            m_io->seek(0);
            m_sink->start(m_io.get());
          }
        },
        Qt::QueuedConnection);
    m_sink->start(m_io.get());
    return m_sink->error() == QAudio::NoError || m_sink->error() == QAudio::UnderrunError
               ? SoundResult::Ok
               : SoundResult::Failed;
  }

  void Stop() override {
    // The sink goes before the QBuffer it pulls from. Destroying it also drops a state change
    // still queued for it, as it is that connection's context object.
    if (m_sink) m_sink->stop();
    m_sink.reset();
    m_io.reset();
  }

 private:
  QAudioDevice m_device;
  QAudioFormat m_format;
  size_t m_size;
  QByteArray m_samples;
  std::unique_ptr<QBuffer> m_io;
  std::unique_ptr<QAudioSink> m_sink;
  bool m_looping = false;
};

class QtSoundDevice : public SoundDevice {
 public:
  explicit QtSoundDevice(const QAudioDevice& device) : m_device(device) {}

  std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, size_t size) override {
    if (!IsPlayablePcm(format) || size == 0) return nullptr;
    QAudioFormat q = ToQt(format);
    // A format this device cannot take stays silent rather than missing, so a
    // sound list loads alike on every machine.
    if (!m_device.isFormatSupported(q)) return m_silent->CreateBuffer(format, size);
    return std::make_unique<QtSoundBuffer>(m_device, q, size);
  }

 private:
  QAudioDevice m_device;
  std::unique_ptr<SoundDevice> m_silent = SilentSoundOutput().CreateDevice();
};

}  // namespace

std::unique_ptr<SoundDevice> QtSoundOutput::CreateDevice() {
  // The default output is looked up on each call, so a device made earlier keeps the output it was
  // made with.
  QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return SilentSoundOutput().CreateDevice();
  return std::make_unique<QtSoundDevice>(device);
}

}  // namespace qor
