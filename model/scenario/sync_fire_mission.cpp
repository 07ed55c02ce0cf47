/*
 * Carries one fired round between players as a flat byte payload. When sending, Fill copies the
 * round and this player's team flag, Pack lays them out, and the inherited Send passes the bytes
 * on. When receiving, Unpack checks and decodes the bytes, and Received turns the sender's flag
 * into a side as this player sees it. Pack and Unpack share one fixed field order, so a change in
 * one needs the same change in the other.
 */
#include "model/scenario/sync_fire_mission.h"

#include "common/app_services.h"
#include "model/battlefield/fire_mission.h"
#include "model/units/sync_bytes.h"

using namespace qor::sync;

void CSyncFireMissionMessage::Fill(const CFireMission& round, const std::string& soundName) {
  m_x = round.m_targetX;
  m_y = round.m_targetY;
  m_attitude = round.m_attitude;
  m_ammoIndex = round.m_ammoIndex;
  m_roundType = round.m_roundType;
  m_splashSeconds = static_cast<int32_t>(round.m_missionTime.GetTotalSeconds());
  m_enemyTeam = qor::HasApp() && qor::App().State().enemyTeam ? 1 : 0;
  // The name travels with its zero; one inside it would end it early.
  m_soundName = soundName.substr(0, soundName.find('\0'));
}

std::vector<uint8_t> CSyncFireMissionMessage::Pack() const {
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + m_soundName.size() + 1);
  Put32(out, kTag);
  PutFloat(out, m_x);
  PutFloat(out, m_y);
  Put16(out, m_attitude);
  Put16(out, m_ammoIndex);
  Put16(out, m_roundType);
  Put16(out, m_enemyTeam);
  Put32(out, static_cast<uint32_t>(m_splashSeconds));
  // The count includes the terminating zero, so a four-letter name is sent as 5 and an empty one
  // as 1; Unpack refuses 0.
  Put16(out, int(m_soundName.size() + 1));
  out.insert(out.end(), m_soundName.begin(), m_soundName.end());
  out.push_back(0);
  return out;
}

bool CSyncFireMissionMessage::Unpack(const uint8_t* bytes, size_t length) {
  if (!bytes || length < kHeaderSize) return false;
  const int n = Get16(bytes + 24);
  // The header length was checked first, so this subtraction cannot wrap around.
  if (n <= 0 || length - kHeaderSize < size_t(n)) return false;
  const uint8_t* text = bytes + kHeaderSize;
  // This zero also bounds the assign below, which reads up to the first zero it meets.
  if (text[n - 1] != 0) return false;
  CSyncFireMissionMessage m;
  m.m_x = GetFloat(bytes + 4);
  m.m_y = GetFloat(bytes + 8);
  m.m_attitude = Get16(bytes + 12);
  m.m_ammoIndex = Get16(bytes + 14);
  m.m_roundType = Get16(bytes + 16);
  m.m_enemyTeam = Get16(bytes + 18);
  m.m_splashSeconds = Get32(bytes + 20);
  m.m_soundName.assign(reinterpret_cast<const char*>(text));
  *this = std::move(m);
  return true;
}

qor::ReceivedRound CSyncFireMissionMessage::Received() const {
  qor::ReceivedRound r;
  r.x = m_x;
  r.y = m_y;
  r.attitude = m_attitude;
  r.ammoIndex = m_ammoIndex;
  r.roundType = m_roundType;
  r.splashTime = CTimeSpan(m_splashSeconds);
  r.side = qor::SideOfSenderTeam(m_enemyTeam);
  r.soundName = m_soundName;
  return r;
}

namespace qor {

void SyncFireMissionLink::SendRound(const CFireMission& round, const std::string& soundName) {
  CSyncFireMissionMessage message;
  message.Fill(round, soundName);
  message.Send();
}

bool SyncFireMissionLink::ReadRound(const uint8_t* bytes, size_t length, ReceivedRound* out) {
  CSyncFireMissionMessage message;
  if (!out || !message.Unpack(bytes, length)) return false;
  *out = message.Received();
  return true;
}

}  // namespace qor
