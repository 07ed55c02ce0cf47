/*
 * Holds what a program knows of its session (own id and name, roster, received messages) and
 * passes it between threads. The implementation fills it through SetMembership, SetRoster and
 * Deliver, and the game reads it through ReceiveNextMessage and the queries. One mutex guards this
 * state, and a change that a waiter may be waiting for is announced on m_changed. SetMembership
 * has to come before Deliver, which discards messages while the session is not open. A Deliver
 * that finds the queue full returns false, and QueueDrained later tells the implementation to try
 * again.
 */
#include "net/session_service.h"

#include <algorithm>
#include <random>

namespace qor::net {

// Four random 32-bit values are spread over the 16 bytes, low byte first. The mutex is there
// because the one random_device is shared by all callers and may not be used by two threads at
// once.
Guid NewGuid() {
  static std::mutex mutex;
  static std::random_device device;
  std::lock_guard<std::mutex> lock(mutex);
  Guid g{};
  for (size_t i = 0; i < g.size(); i += 4) {
    const uint32_t v = device();
    for (size_t k = 0; k < 4; ++k) g[i + k] = uint8_t(v >> (8 * k));
  }
  return g;
}

const Guid& ApplicationId() {
  // {949A21E1-6179-11CF-954F-00AA006C2657}
  static const Guid id = {0x94, 0x9A, 0x21, 0xE1, 0x61, 0x79, 0x11, 0xCF,
                          0x95, 0x4F, 0x00, 0xAA, 0x00, 0x6C, 0x26, 0x57};
  return id;
}

int GroupOfTeam(const std::string& team) {
  if (team == "friend") return kFriendGroup;
  if (team == "enemy") return kEnemyGroup;
  return kNoGroup;
}

const char* TeamOfGroup(int group) {
  return group == kFriendGroup ? "friend" : group == kEnemyGroup ? "enemy" : "";
}

SessionService::~SessionService() = default;

// Queued messages are handed out before a loss is reported, so what arrived ahead of the end can
// still be read.
ReceiveResult SessionService::ReceiveNextMessage(Received& message, Millis wait) {
  bool drained = false;
  ReceiveResult result = ReceiveResult::NoMessage;
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, wait, [this] { return !m_queue.empty() || m_lost || !m_open; });
    if (!m_queue.empty()) {
      message = std::move(m_queue.front());
      m_queue.pop_front();
      // This must match what Deliver added for the same message, or the count would drift and the
      // limit with it.
      m_queued -= message.bytes.size() + kMessageOverhead;
      // Delivery resumes below half the limit, 524288 bytes, and not at the first free byte;
      // otherwise a full queue would stop and start the connections with nearly every message.
      if (m_full && m_queued < kQueueLimit / 2) {
        m_full = false;
        drained = true;
      }
      result = ReceiveResult::Message;
    } else if (m_lost || !m_open) {
      result = ReceiveResult::Lost;
    }
  }
  // Called after the lock is released: the mutex is not recursive, so an override that used this
  // class again would block itself.
  if (drained) QueueDrained();
  return result;
}

bool SessionService::CountPlayers(int& count) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_open || m_lost) return false;
  count = int(m_players.size());
  return true;
}

bool SessionService::WaitForPlayers(int count, Millis wait) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  // The test also passes when the session ends, so the state is checked once more to tell the two
  // outcomes apart.
  return m_changed.wait_for(lock, wait,
                            [&] { return !m_open || m_lost || int(m_players.size()) >= count; }) &&
         m_open && !m_lost;
}

// The test runs with the mutex held and must not call this object's locking methods. A caller who
// needs the own id has to fetch it beforehand, as TcpSession::JoinTeamGroup does.
bool SessionService::WaitForRoster(const std::function<bool(const std::vector<PlayerInfo>&)>& test,
                                   Millis wait) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_changed.wait_for(lock, wait, [&] { return !m_open || m_lost || test(m_players); }) && m_open &&
         !m_lost;
}

bool SessionService::ListAllPlayers(std::vector<std::string>& names) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_open || m_lost) return false;
  for (const PlayerInfo& p : m_players) {
    // Names are added to what the caller's list already holds, and one that is there is not added
    // twice.
    if (p.id == m_ownId || p.name == m_ownName) continue;
    if (std::find(names.begin(), names.end(), p.name) == names.end()) names.push_back(p.name);
  }
  return true;
}

bool SessionService::ListTeamPlayers(std::vector<std::string>& names) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_open || m_lost) return false;
  int own = kNoGroup;
  for (const PlayerInfo& p : m_players) {
    if (p.id == m_ownId) own = p.group;
  }
  // A player in no team gets false and not an empty list.
  if (own == kNoGroup) return false;
  for (const PlayerInfo& p : m_players) {
    if (p.group != own || p.id == m_ownId || p.name == m_ownName) continue;
    if (std::find(names.begin(), names.end(), p.name) == names.end()) names.push_back(p.name);
  }
  return true;
}

std::vector<PlayerInfo> SessionService::Players() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_players;
}

std::string SessionService::PlayerName(uint32_t id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const PlayerInfo& p : m_players) {
    if (p.id == id) return p.name;
  }
  return "";
}

uint32_t SessionService::OwnId() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_ownId;
}

std::string SessionService::OwnName() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_ownName;
}

int SessionService::OwnGroup() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const PlayerInfo& p : m_players) {
    if (p.id == m_ownId) return p.group;
  }
  return kNoGroup;
}

bool SessionService::IsOpen() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_open && !m_lost;
}

bool SessionService::IsLost() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lost;
}

// Roster and queue are left alone, so TcpSession::Create can call this twice, first with id 0 and
// then with the real one, without losing the roster that came in between.
void SessionService::SetMembership(uint32_t ownId, const std::string& ownName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_open = true;
  m_lost = false;
  m_ownId = ownId;
  m_ownName = ownName;
  m_changed.notify_all();
}

void SessionService::SetRoster(std::vector<PlayerInfo> players) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_players = std::move(players);
  m_changed.notify_all();
}

bool SessionService::Deliver(uint32_t sender, const uint8_t* bytes, size_t length) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_open || m_lost) return true;  // nobody reads it any more
  // A one-byte message counts as 65 bytes, so an empty queue takes 16131 of them before it
  // refuses.
  if (m_queued + length + kMessageOverhead > kQueueLimit) {
    m_full = true;
    return false;
  }
  m_queue.push_back(Received{sender, std::vector<uint8_t>(bytes, bytes + length)});
  m_queued += length + kMessageOverhead;
  m_changed.notify_all();
  return true;
}

bool SessionService::QueueHasRoom() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Asks for the largest message's share, 16384 + 64 = 16448 bytes, as the size of the next one is
  // not known yet.
  return m_queued + kMaxMessage + kMessageOverhead <= kQueueLimit;
}

void SessionService::MarkLost() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A connection that closes after ResetMembership, or before the session was opened, does not
  // count as a loss.
  if (m_open) m_lost = true;
  m_changed.notify_all();
}

void SessionService::ResetMembership() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_open = false;
  m_lost = false;
  m_ownId = 0;
  m_ownName.clear();
  m_players.clear();
  m_queue.clear();
  m_queued = 0;
  m_full = false;
  m_changed.notify_all();
}

}  // namespace qor::net
