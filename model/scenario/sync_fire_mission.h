#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/battlefield/fire_mission_link.h"
#include "model/scenario/sync_messages.h"

class CFireMission;

// A round fired by one of this player's guns, sent so that the other
// players see it land (type 8192): tag, f32 target x and y, int16 attitude
// (mils), ammunition index and round type, int16 the sender's enemy-team
// flag, int32 splash time (game seconds), int16 n, then the n bytes of the
// firing sound's name with its terminating zero. The payload is 26 + n
// bytes; n comes from its own field.
class CSyncFireMissionMessage : public CSyncMessage {
 public:
  static constexpr int kType = 8192;
  static constexpr size_t kHeaderSize = 26;
  static constexpr uint32_t kTag = 0x51524946;  // "FIRQ"

  // The round as created here, with this player's team.
  void Fill(const CFireMission& round, const std::string& soundName);
  int Type() const override { return kType; }
  std::vector<uint8_t> Pack() const override;
  // False for a payload shorter than 26 + n, an n of 0, or a name that does
  // not end at its terminating zero.
  bool Unpack(const uint8_t* bytes, size_t length) override;
  // The round as this player takes it: on the side the sender's team gives.
  qor::ReceivedRound Received() const;

  float m_x = 0.0f;
  float m_y = 0.0f;
  int m_attitude = 0;
  int m_ammoIndex = 0;
  int m_roundType = 0;
  int m_enemyTeam = 0;
  int32_t m_splashSeconds = 0;
  std::string m_soundName;
};

namespace qor {

// The fire-mission messages of a multiplayer session, through the
// application's sync payloads.
class SyncFireMissionLink : public FireMissionLink {
 public:
  void SendRound(const CFireMission& round, const std::string& soundName) override;
  bool ReadRound(const uint8_t* bytes, size_t length, ReceivedRound* out) override;
};

}  // namespace qor
