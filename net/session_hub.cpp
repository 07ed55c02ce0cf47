/*
 * Keeps the host's list of players under one mutex, passes messages between them, and counts wrong
 * passwords by address. Admit, Remove and SetGroup change the list and then send the whole roster
 * to the members on it; CloseAll empties it without sending one. Route picks the recipients,
 * checks that they have room, delivers, and afterwards removes those that fell behind. LocalMember
 * has a mutex of its own and hands calls on to a session service until it is detached.
 * PasswordGuard works separately from the hub and takes the time from its caller.
 */
#include "net/session_hub.h"

#include <algorithm>

namespace qor::net {

bool SamePassword(const std::string& a, const std::string& b) {
  // Both are at most kMaxPassword bytes: compare the whole buffer each time.
  uint8_t diff = uint8_t(a.size() != b.size());
  // The shorter text reads as zeros past its end, so only the size flag above tells a text from
  // the same one with zero bytes appended.
  for (size_t i = 0; i < kMaxPassword + 1; ++i) {
    const uint8_t x = i < a.size() ? uint8_t(a[i]) : 0;
    const uint8_t y = i < b.size() ? uint8_t(b[i]) : 0;
    diff |= uint8_t(x ^ y);
  }
  // The loop reads at most kMaxPassword + 1 bytes, so longer texts are refused even when the
  // compared part is equal.
  return diff == 0 && a.size() <= kMaxPassword + 1;
}

bool PasswordGuard::Allowed(const std::string& address, Clock::time_point now) const {
  const auto it = m_entries.find(address);
  return it == m_entries.end() || now >= it->second.lockedUntil;
}

void PasswordGuard::Failed(const std::string& address, Clock::time_point now) {
  // Only a new address needs room. The entry pushed out loses its failure count and its lockout.
  if (m_entries.size() >= kMaxAddresses && m_entries.find(address) == m_entries.end()) {
    auto oldest = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
      return a.second.last < b.second.last;
    });
    m_entries.erase(oldest);
  }
  Entry& e = m_entries[address];
  e.last = now;
  e.failures = std::min(e.failures + 1, kFreeFailures + 16);
  if (e.failures < kFreeFailures) return;
  auto lockout = kFirstLockout;
  // The fifth failure locks for 2 s, the sixth for 4 s, the ninth for 32 s; the tenth doubles to
  // 64 s and is cut to 60 s below. The count outlives a lockout, so the next failure after it
  // locks for longer.
  for (int i = kFreeFailures; i < e.failures && lockout < kLongestLockout; ++i) lockout *= 2;
  e.lockedUntil = now + std::min(lockout, kLongestLockout);
}

void PasswordGuard::Succeeded(const std::string& address) { m_entries.erase(address); }

SessionHub::SessionHub(std::string name, int maxPlayers, std::string password, Guid instance)
    : m_name(name.substr(0, kMaxSessionName)),
      m_maxPlayers(std::clamp(maxPlayers, 1, kMaxPlayers)),
      m_password(std::move(password)),
      m_instance(instance) {}

JoinResult SessionHub::Admit(std::shared_ptr<HubMember> member, const Guid& instance, const std::string& name,
                             const std::string& password, uint32_t& id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_closed || (instance != Guid{} && instance != m_instance)) return JoinResult::NotFound;
  if (!SamePassword(password, m_password)) return JoinResult::WrongPassword;
  if (int(m_entries.size()) >= m_maxPlayers) return JoinResult::Full;
  if (name.empty() || name.size() > kMaxPlayerName) return JoinResult::Failed;
  for (const Entry& e : m_entries) {
    if (e.info.name == name) return JoinResult::NameTaken;
  }
  // Taken only after the checks have passed, so a refusal uses up no number and leaves the
  // caller's id untouched.
  id = m_nextId++;
  member->Admitted(id, m_name);
  m_entries.push_back(Entry{PlayerInfo{id, name, kNoGroup}, std::move(member)});
  BroadcastRoster();
  return JoinResult::Joined;
}

void SessionHub::Remove(uint32_t id) {
  std::shared_ptr<HubMember> removed;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.info.id == id; });
    if (it == m_entries.end()) return;
    // This reference keeps the member alive past the erase, so that Dropped can run once the lock
    // is released.
    removed = it->member;
    m_entries.erase(it);
    BroadcastRoster();
  }
  removed->Dropped();
}

void SessionHub::CloseAll() {
  std::vector<Entry> entries;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the same lock that Admit takes, so nobody can join after the list is emptied.
    m_closed = true;
    entries.swap(m_entries);
  }
  for (Entry& e : entries) e.member->Dropped();
}

bool SessionHub::SetGroup(uint32_t id, int group) {
  if (group != kFriendGroup && group != kEnemyGroup) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  for (Entry& e : m_entries) {
    if (e.info.id == id) {
      e.info.group = group;
      BroadcastRoster();
      return true;
    }
  }
  return false;
}

SessionHub::RouteResult SessionHub::Route(uint32_t sender, const uint8_t* bytes, size_t length, bool toTeam,
                                          const std::string& destination) {
  std::vector<std::shared_ptr<HubMember>> slow;
  RouteResult result = RouteResult::Sent;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Entry* from = nullptr;
    for (const Entry& e : m_entries) {
      if (e.info.id == sender) from = &e;
    }
    // An empty message carries no frame; it would only cost the receivers
    // memory and time.
    if (from == nullptr || length == 0 || length > kMaxMessage) return RouteResult::Unknown;
    std::vector<const Entry*> to;
    if (!destination.empty()) {
      for (const Entry& e : m_entries) {
        if (e.info.name == destination) {
          to.push_back(&e);
          break;
        }
      }
    }
    // Also reached when no player has the destination name: the message then goes to the team or
    // to all others. A team message from a sender in no group finds no recipient and still counts
    // as Sent.
    if (to.empty()) {
      for (const Entry& e : m_entries) {
        if (e.info.id == sender) continue;
        if (toTeam && (from->info.group == kNoGroup || e.info.group != from->info.group)) continue;
        to.push_back(&e);
      }
    }
    // Everyone is asked before anyone is served, so after Busy the caller can send again without
    // some players getting the message twice.
    for (const Entry* e : to) {
      if (!e->member->CanAccept(length)) return RouteResult::Busy;
    }
    for (const Entry* e : to) {
      if (!e->member->Deliver(sender, bytes, length)) slow.push_back(e->member);
    }
  }
  // A member that fell too far behind leaves the session.
  for (const std::shared_ptr<HubMember>& m : slow) {
    uint32_t id = 0;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (const Entry& e : m_entries) {
        if (e.member == m) id = e.info.id;
      }
    }
    // Ids start at 1, so 0 means the member had already left by the time of this lookup.
    if (id != 0) Remove(id);
  }
  return result;
}

SessionInfo SessionHub::Describe() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  SessionInfo s;
  s.instance = m_instance;
  s.name = m_name;
  s.players = int(m_entries.size());
  s.maxPlayers = m_maxPlayers;
  s.passwordProtected = !m_password.empty();
  for (const Entry& e : m_entries) s.playerNames.push_back(e.info.name);
  return s;
}

std::vector<PlayerInfo> SessionHub::Players() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return RosterLocked();
}

bool SessionHub::IsClosed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_closed;
}

std::vector<PlayerInfo> SessionHub::RosterLocked() const {
  // The caller must already hold the mutex; locking it again here would deadlock.
  std::vector<PlayerInfo> players;
  for (const Entry& e : m_entries) players.push_back(e.info);
  return players;
}

void SessionHub::BroadcastRoster() {
  const std::vector<PlayerInfo> players = RosterLocked();
  for (Entry& e : m_entries) e.member->Roster(players);
}

void LocalMember::Detach() {
  // Waits for a call in progress to finish, so once Detach returns this member no longer touches
  // the service.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_service = nullptr;
}

bool LocalMember::CanAccept(size_t) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A detached member reports room, otherwise it would hold up Route with Busy for the other
  // recipients.
  return m_service == nullptr || m_service->QueueHasRoom();
}

bool LocalMember::Deliver(uint32_t sender, const uint8_t* bytes, size_t length) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_service) m_service->Deliver(sender, bytes, length);
  return true;
}

void LocalMember::Roster(const std::vector<PlayerInfo>& players) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_service) m_service->SetRoster(players);
}

void LocalMember::Dropped() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_service) m_service->MarkLost();
}

}  // namespace qor::net
