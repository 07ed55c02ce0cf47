#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qor::net {

using Millis = std::chrono::milliseconds;

// Identifies a session (and the program a session belongs to) on the wire.
using Guid = std::array<uint8_t, 16>;
Guid NewGuid();
// The game's own identity: sessions of other programs are never listed.
const Guid& ApplicationId();

// Limits of the names a session keeps: what the dialogs let through.
constexpr size_t kMaxSessionName = 29;
constexpr size_t kMaxPlayerName = 31;
constexpr size_t kMaxPassword = 14;
constexpr int kMaxPlayers = 10;
// A peer message no frame can exceed (a frame and some room).
constexpr size_t kMaxMessage = 16384;
constexpr int kNoGroup = 0;
constexpr int kFriendGroup = 1;
constexpr int kEnemyGroup = 2;
// "friend" and "enemy": 1 and 2; 0 for any other name.
int GroupOfTeam(const std::string& team);
const char* TeamOfGroup(int group);

// How long a join, a session listing and the wait for a host answer may take.
constexpr Millis kJoinTimeout{5000};
constexpr Millis kListTimeout{600};

struct PlayerInfo {
  uint32_t id = 0;
  std::string name;
  int group = kNoGroup;
};

// A session as a listing shows it.
struct SessionInfo {
  Guid instance{};
  std::string name;
  std::string address;  // dotted host address
  uint16_t port = 0;    // its session port
  int players = 0;
  int maxPlayers = 0;
  bool passwordProtected = false;
  std::vector<std::string> playerNames;
};

enum class JoinResult { Joined, WrongPassword, Full, NameTaken, NotFound, Failed };

struct Received {
  uint32_t sender = 0;
  std::vector<uint8_t> bytes;
};
enum class ReceiveResult { Message, NoMessage, Lost };

// A program's membership of one multiplayer session: the session layer the
// link transports stand on. One host holds the session; every player, the
// host's own included, has a player of its name in it, optionally in one of
// the team groups "friend" and "enemy". Messages go to one player by name,
// to the sender's team, or to every other player, and arrive with the real
// sender's player id.
class SessionService {
 public:
  virtual ~SessionService();

  // Hosts a new session with this program's player in it; false when it
  // cannot be created.
  virtual bool Create(const std::string& sessionName, int maxPlayers, const std::string& password,
                      const std::string& playerName) = 0;
  // The sessions of this application that answer within `wait`; `all`
  // lists full sessions too.
  virtual std::vector<SessionInfo> Enumerate(Millis wait, bool all) = 0;
  // Joins a listed session as the named player.
  virtual JoinResult Join(const SessionInfo& session, const std::string& password,
                          const std::string& playerName) = 0;
  // Joins the first session found at the address ("host" or "host:port").
  virtual JoinResult JoinAddress(const std::string& address, const std::string& password,
                                 const std::string& playerName, Millis wait) = 0;
  virtual void Close() = 0;
  // The host address others reach this program at; empty when unknown.
  virtual std::string LocalAddress() const { return ""; }

  // The session's team groups. Creating one that exists does nothing.
  virtual bool CreateTeamGroup(const std::string& team) = 0;
  virtual bool JoinTeamGroup(const std::string& team) = 0;
  // Sends to the first player of the name, else to the own team when
  // `toTeam`, else to every other player. False when the session is gone or
  // the message is over the limit or cannot be queued.
  virtual bool SendToPlayers(const uint8_t* bytes, size_t length, bool toTeam,
                             const std::string& destination) = 0;

  // Waits at most `wait` for the next message of another player.
  ReceiveResult ReceiveNextMessage(Received& message, Millis wait);
  bool CountPlayers(int& count) const;
  // Waits at most `wait` until the session holds `count` players or ends.
  bool WaitForPlayers(int count, Millis wait) const;
  // Waits at most `wait` until the players satisfy `test`; false when they
  // do not by then or the session ends.
  bool WaitForRoster(const std::function<bool(const std::vector<PlayerInfo>&)>& test, Millis wait) const;
  bool ListAllPlayers(std::vector<std::string>& names) const;
  bool ListTeamPlayers(std::vector<std::string>& names) const;
  std::vector<PlayerInfo> Players() const;
  std::string PlayerName(uint32_t id) const;
  uint32_t OwnId() const;
  std::string OwnName() const;
  int OwnGroup() const;
  bool IsOpen() const;
  bool IsLost() const;

  // Called by the implementations (any thread).
  void SetMembership(uint32_t ownId, const std::string& ownName);
  void SetRoster(std::vector<PlayerInfo> players);
  // False when the queue is over its limit: the caller holds the message back.
  bool Deliver(uint32_t sender, const uint8_t* bytes, size_t length);
  bool QueueHasRoom() const;
  void MarkLost();
  void ResetMembership();

 protected:
  // Messages waiting to be read may take at most this many bytes, each
  // counted with what keeping it costs besides its bytes, so that a flood
  // of tiny messages is held to the same memory as a few large ones.
  static constexpr size_t kQueueLimit = 1 << 20;
  static constexpr size_t kMessageOverhead = 64;
  // Called when the queue had been full and has room again.
  virtual void QueueDrained() {}

 private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  bool m_open = false;
  bool m_lost = false;
  uint32_t m_ownId = 0;
  std::string m_ownName;
  std::vector<PlayerInfo> m_players;
  std::deque<Received> m_queue;
  size_t m_queued = 0;
  bool m_full = false;
};

}  // namespace qor::net
