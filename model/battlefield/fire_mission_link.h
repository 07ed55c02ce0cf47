#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/date_time.h"

class CFireMission;

namespace qor {

// A round in the air as a peer announced it.
struct ReceivedRound {
  float x = 0.0f;
  float y = 0.0f;
  int attitude = 0;
  int ammoIndex = 0;
  int roundType = 0;
  CTimeSpan splashTime;
  int side = 0;  // derived from the sender's team
  std::string soundName;
};

// The fire-mission message of a multiplayer session: the session layer
// encodes and decodes it. Reached through App().GetFireMissionLink(); null
// outside a session.
class FireMissionLink {
 public:
  virtual ~FireMissionLink() = default;
  // Announces a round that just left a gun, with the gun's firing sound.
  virtual void SendRound(const CFireMission& round, const std::string& soundName) = 0;
  // Decodes a received message; false when the bytes hold none.
  virtual bool ReadRound(const uint8_t* bytes, size_t length, ReceivedRound* out) = 0;
};

}  // namespace qor
