#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/sound_output.h"

namespace qor::testing {

// A sound output that records what it is asked: buffers made and sounds
// played, each sound named by its sample bytes. Tests make WAV files whose
// samples spell their name, so `played` reads as a list of names.
class RecordingSoundOutput : public SoundOutput {
 public:
  struct Log {
    int devicesCreated = 0;
    int buffersCreated = 0;
    std::vector<std::string> played;  // sample bytes of each sound played
    std::vector<bool> looping;
    std::vector<WaveFormat> formats;  // of each buffer made
    // Faults to act out.
    bool noDevice = false;  // CreateDevice gives nothing
    int writesLost = 0;     // the next writes report a lost buffer
    int playsLost = 0;      // the next plays report a lost buffer
    bool restoreFails = false;
  };

  RecordingSoundOutput() : m_log(std::make_shared<Log>()) {}
  std::unique_ptr<SoundDevice> CreateDevice() override;
  Log& log() { return *m_log; }

 private:
  // Shared with the devices and buffers, which may outlive the output.
  std::shared_ptr<Log> m_log;
};

}  // namespace qor::testing
