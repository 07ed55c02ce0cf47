/*
 * Keeps sessions and their players in one process, with direct calls where a network would be. A
 * LoopbackNetwork lists the hosted hubs by address, and each LoopbackSession sharing it hosts one
 * hub or joins one from the list. Host and guests hold the same hub, so it lives at least as long
 * as one of them or the list refers to it.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/session_hub.h"
#include "net/session_service.h"

namespace qor::net {

// Sessions inside one process, for tests: the programs of a test share one
// network; each session hosted on it has an address "loop-N".
class LoopbackNetwork {
 public:
  struct Hosted {
    std::string address;
    std::shared_ptr<SessionHub> hub;
  };
  std::string Add(std::shared_ptr<SessionHub> hub);
  void RemoveClosed();
  std::vector<Hosted> Sessions();

 private:
  std::mutex m_mutex;
  std::vector<Hosted> m_sessions;
  // Only counts up, so the address of a removed session is not given to a later one.
  int m_next = 1;
};

class LoopbackSession : public SessionService {
 public:
  explicit LoopbackSession(std::shared_ptr<LoopbackNetwork> network);
  ~LoopbackSession() override;

  bool Create(const std::string& sessionName, int maxPlayers, const std::string& password,
              const std::string& playerName) override;
  std::vector<SessionInfo> Enumerate(Millis wait, bool all) override;
  JoinResult Join(const SessionInfo& session, const std::string& password,
                  const std::string& playerName) override;
  JoinResult JoinAddress(const std::string& address, const std::string& password,
                         const std::string& playerName, Millis wait) override;
  void Close() override;
  // A hosted session's address on the network ("" before one is hosted).
  std::string LocalAddress() const override { return m_address; }
  bool CreateTeamGroup(const std::string& team) override;
  bool JoinTeamGroup(const std::string& team) override;
  bool SendToPlayers(const uint8_t* bytes, size_t length, bool toTeam,
                     const std::string& destination) override;

 private:
  JoinResult Enter(std::shared_ptr<SessionHub> hub, const Guid& instance, const std::string& password,
                   const std::string& playerName);

  std::shared_ptr<LoopbackNetwork> m_network;
  // Set by Enter after a successful admission and cleared by Close; while it is null the team and
  // send calls return false.
  std::shared_ptr<SessionHub> m_hub;
  std::shared_ptr<LocalMember> m_member;
  // Decides whether Close ends the hub or only leaves it.
  bool m_host = false;
  std::string m_address;
};

}  // namespace qor::net
