#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/session_service.h"

namespace qor::net {

// A player's connection as the session host sees it.
class HubMember {
 public:
  virtual ~HubMember() = default;
  // Whether a message of `length` bytes can be taken now; a member that
  // reads in this program says no while its queue is full.
  virtual bool CanAccept(size_t length) = 0;
  // Takes a message; false when the member has fallen too far behind (it is
  // then dropped from the session).
  virtual bool Deliver(uint32_t sender, const uint8_t* bytes, size_t length) = 0;
  virtual void Roster(const std::vector<PlayerInfo>& players) = 0;
  // The member was admitted as player `id`: called before anything else
  // reaches it, the first roster included.
  virtual void Admitted(uint32_t id, const std::string& sessionName) {}
  // The member was removed from the session (session closed or dropped).
  virtual void Dropped() = 0;
};

// The session as its host keeps it: name, limit, password, the players with
// their team groups, and the routing of messages. Thread-safe; members are
// called with the hub's lock held and must not call back into the hub.
class SessionHub {
 public:
  SessionHub(std::string name, int maxPlayers, std::string password, Guid instance);

  // Admits a player: the session instance asked for (all zero for any), the
  // password (compared in constant time), the room left and a free name.
  JoinResult Admit(std::shared_ptr<HubMember> member, const Guid& instance, const std::string& name,
                   const std::string& password, uint32_t& id);
  void Remove(uint32_t id);
  // Removes every member; the session is over.
  void CloseAll();
  bool SetGroup(uint32_t id, int group);
  enum class RouteResult { Sent, Busy, Unknown };
  // Routes a message from a member: to the first player of the destination
  // name, else the sender's team when `toTeam`, else every other player.
  // Busy (nothing sent) when a recipient cannot take it yet; Unknown for a
  // sender not in the session and for an empty or overlong message.
  RouteResult Route(uint32_t sender, const uint8_t* bytes, size_t length, bool toTeam,
                    const std::string& destination);

  SessionInfo Describe() const;
  std::vector<PlayerInfo> Players() const;
  const Guid& Instance() const { return m_instance; }
  bool IsClosed() const;

 private:
  struct Entry {
    PlayerInfo info;
    std::shared_ptr<HubMember> member;
  };
  void BroadcastRoster();  // lock held
  std::vector<PlayerInfo> RosterLocked() const;

  mutable std::mutex m_mutex;
  const std::string m_name;
  const int m_maxPlayers;
  const std::string m_password;
  const Guid m_instance;
  std::vector<Entry> m_entries;
  uint32_t m_nextId = 1;
  bool m_closed = false;
};

// The member of a player that reads in this program: its session service.
// Detached when the service leaves, so that a late call does nothing.
class LocalMember : public HubMember {
 public:
  explicit LocalMember(SessionService* service) : m_service(service) {}
  void Detach();
  bool CanAccept(size_t length) override;
  bool Deliver(uint32_t sender, const uint8_t* bytes, size_t length) override;
  void Roster(const std::vector<PlayerInfo>& players) override;
  void Dropped() override;

 private:
  std::mutex m_mutex;
  SessionService* m_service;
};

// Compares two texts in time that does not depend on where they differ.
bool SamePassword(const std::string& a, const std::string& b);

// Wrong passwords per address: after a few, the address is locked out for
// a while, twice as long after each further failure, so that guessing goes
// at a few tries a minute however fast the guesser connects. Not
// thread-safe: one thread (the host's I/O thread) keeps it.
class PasswordGuard {
 public:
  using Clock = std::chrono::steady_clock;
  // Failures an address may make before it is locked out.
  static constexpr int kFreeFailures = 5;
  static constexpr std::chrono::milliseconds kFirstLockout{2000};
  static constexpr std::chrono::milliseconds kLongestLockout{60000};
  // Addresses remembered at once; the one idle longest makes room.
  static constexpr size_t kMaxAddresses = 1024;

  bool Allowed(const std::string& address, Clock::time_point now) const;
  void Failed(const std::string& address, Clock::time_point now);
  void Succeeded(const std::string& address);
  size_t Remembered() const { return m_entries.size(); }

 private:
  struct Entry {
    int failures = 0;
    Clock::time_point lockedUntil{};
    Clock::time_point last{};
  };
  std::map<std::string, Entry> m_entries;
};

}  // namespace qor::net
