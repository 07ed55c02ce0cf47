#pragma once

#include <memory>

#include "common/sound_output.h"

namespace qor {

// Sound through Qt Multimedia on the default audio output. Without an audio
// device (a server, CI) it hands out silent devices instead, so sounds load
// and "play" the same everywhere.
class QtSoundOutput : public SoundOutput {
 public:
  std::unique_ptr<SoundDevice> CreateDevice() override;
};

}  // namespace qor
