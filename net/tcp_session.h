#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/session_service.h"

namespace qor {
class Settings;
}

namespace qor::net {

// The port sessions are found on when "[session port]" is not set.
constexpr uint16_t kDefaultDiscoveryPort = 23460;
// "[session port]" of the settings, or the default.
uint16_t DiscoveryPort(const Settings& settings);

struct TcpOptions {
  // The UDP port a host answers listings on and a listing asks.
  uint16_t discoveryPort = kDefaultDiscoveryPort;
  // The TCP port a host accepts players on; 0 takes any free port, as does
  // a port another program holds.
  uint16_t sessionPort = 0;
  // The address a host listens on.
  std::string listenAddress = "0.0.0.0";
  // Where a listing asks: the local network's broadcast and this machine.
  std::vector<std::string> listAddresses = {"255.255.255.255", "127.0.0.1"};
  // A connection must introduce itself this soon.
  Millis helloTimeout{5000};
  // Both ends of a connection send a beat this often, and drop the peer
  // they have heard nothing from for the silence limit.
  Millis beatInterval{2000};
  Millis silenceLimit{15000};
};

// Sessions over TCP: a host accepts up to the session's limit of players on
// its session port and answers listings on the discovery port; every other
// player holds one connection to the host, which relays messages with the
// real sender's id. A peer that sends a packet out of the protocol's bounds,
// never introduces itself or falls too far behind is disconnected.
class TcpSession : public SessionService {
 public:
  explicit TcpSession(TcpOptions options = {});
  ~TcpSession() override;

  bool Create(const std::string& sessionName, int maxPlayers, const std::string& password,
              const std::string& playerName) override;
  std::vector<SessionInfo> Enumerate(Millis wait, bool all) override;
  JoinResult Join(const SessionInfo& session, const std::string& password,
                  const std::string& playerName) override;
  JoinResult JoinAddress(const std::string& address, const std::string& password,
                         const std::string& playerName, Millis wait) override;
  void Close() override;
  std::string LocalAddress() const override;
  bool CreateTeamGroup(const std::string& team) override;
  bool JoinTeamGroup(const std::string& team) override;
  bool SendToPlayers(const uint8_t* bytes, size_t length, bool toTeam,
                     const std::string& destination) override;

  const TcpOptions& Options() const { return m_options; }
  // The TCP port a hosted session accepts players on (0 when not hosting).
  uint16_t SessionPort() const;

  struct Impl;

 protected:
  void QueueDrained() override;

 private:
  JoinResult Connect(const std::string& host, uint16_t port, const Guid& instance,
                     const std::string& password, const std::string& playerName, Millis wait);
  TcpOptions m_options;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace qor::net
