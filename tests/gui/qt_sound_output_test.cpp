/*
 * Checks that the Qt sound output hands out a usable device and buffers whether or not the machine
 * can play sound, and that it refuses the same formats as the silent output.
 */
#include "gui/qt_sound_output.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

namespace {

class QtSoundOutputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qor_gui_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so an existing one is reused. It keeps
    // referring to argc and argv, which is why they are static.
    if (QCoreApplication::instance() == nullptr) s_app = new QCoreApplication(argc, argv);
  }
  static QCoreApplication* s_app;
};
QCoreApplication* QtSoundOutputTest::s_app = nullptr;

qor::WaveFormat Mono16() {
  qor::WaveFormat f;
  f.channels = 1;
  f.samplesPerSec = 22050;
  // 22050 samples of 2 bytes each make 44100 bytes a second.
  f.avgBytesPerSec = 44100;
  f.blockAlign = 2;
  f.bitsPerSample = 16;
  return f;
}

// With or without an audio device (CI has none) the output behaves like the
// silent one: a device, buffers for the formats every output takes, plays
// that succeed.
TEST_F(QtSoundOutputTest, WorksWithoutAnAudioDevice) {
  qor::QtSoundOutput output;
  std::unique_ptr<qor::SoundDevice> device = output.CreateDevice();
  ASSERT_NE(device, nullptr);

  std::vector<uint8_t> samples(64, 0);
  std::unique_ptr<qor::SoundBuffer> buffer = device->CreateBuffer(Mono16(), samples.size());
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->Write(samples.data(), samples.size()), qor::SoundResult::Ok);
  // One byte more than the 64 the buffer was created with must fail.
  EXPECT_EQ(buffer->Write(samples.data(), samples.size() + 1), qor::SoundResult::Failed);
  EXPECT_EQ(buffer->Play(false), qor::SoundResult::Ok);
  QCoreApplication::processEvents();
  buffer->Stop();
}

TEST_F(QtSoundOutputTest, RefusesWhatTheSilentOutputRefuses) {
  qor::QtSoundOutput qt;
  qor::SilentSoundOutput silent;
  auto qtDevice = qt.CreateDevice();
  auto silentDevice = silent.CreateDevice();
  qor::WaveFormat bits24 = Mono16();
  bits24.bitsPerSample = 24;
  bits24.blockAlign = 3;
  qor::WaveFormat adpcm = Mono16();
  adpcm.formatTag = 2;
  // Both outputs get the same formats, so a difference between them shows up here.
  for (const qor::WaveFormat& f : {bits24, adpcm}) {
    EXPECT_EQ(qtDevice->CreateBuffer(f, 64), nullptr);
    EXPECT_EQ(silentDevice->CreateBuffer(f, 64), nullptr);
  }
  EXPECT_EQ(qtDevice->CreateBuffer(Mono16(), 0), nullptr);
}

}  // namespace
