/*
 * Runs sessions without sockets: a LoopbackSession calls the shared SessionHub directly, and the
 * LoopbackNetwork is only the list where others find it. Create and both joins first close any
 * earlier session, then go through Enter, which admits a LocalMember to the hub. In Close a host
 * closes the whole hub, where a guest only removes himself. The network's mutex guards its list,
 * and the sessions work on copies of it.
 */
#include "net/loopback_session.h"

#include <algorithm>

namespace qor::net {

std::string LoopbackNetwork::Add(std::shared_ptr<SessionHub> hub) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::string address = "loop-" + std::to_string(m_next++);
  m_sessions.push_back(Hosted{address, std::move(hub)});
  return address;
}

void LoopbackNetwork::RemoveClosed() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::erase_if(m_sessions, [](const Hosted& h) { return h.hub->IsClosed(); });
}

// Returns a copy so that callers walk the list without the lock; its shared pointers keep each hub
// alive even if it is removed meanwhile.
std::vector<LoopbackNetwork::Hosted> LoopbackNetwork::Sessions() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sessions;
}

LoopbackSession::LoopbackSession(std::shared_ptr<LoopbackNetwork> network) : m_network(std::move(network)) {}

LoopbackSession::~LoopbackSession() { Close(); }

bool LoopbackSession::Create(const std::string& sessionName, int maxPlayers, const std::string& password,
                             const std::string& playerName) {
  Close();
  auto hub = std::make_shared<SessionHub>(sessionName, maxPlayers, password, NewGuid());
  if (Enter(hub, hub->Instance(), password, playerName) != JoinResult::Joined) return false;
  m_host = true;
  // The hub is listed only once the host is in it, so nobody finds it earlier, and a failed Enter
  // leaves nothing on the network.
  m_address = m_network->Add(hub);
  return true;
}

std::vector<SessionInfo> LoopbackSession::Enumerate(Millis, bool all) {
  std::vector<SessionInfo> found;
  for (const LoopbackNetwork::Hosted& h : m_network->Sessions()) {
    if (h.hub->IsClosed()) continue;
    SessionInfo s = h.hub->Describe();
    if (!all && s.players >= s.maxPlayers) continue;
    s.address = h.address;
    // No socket stands behind this; the value is merely nonzero, as DecodeAnswer demands of a
    // port.
    s.port = 1;
    found.push_back(std::move(s));
  }
  return found;
}

JoinResult LoopbackSession::Join(const SessionInfo& session, const std::string& password,
                                 const std::string& playerName) {
  Close();
  for (const LoopbackNetwork::Hosted& h : m_network->Sessions()) {
    if (h.hub->Instance() == session.instance) return Enter(h.hub, session.instance, password, playerName);
  }
  return JoinResult::NotFound;
}

JoinResult LoopbackSession::JoinAddress(const std::string& address, const std::string& password,
                                        const std::string& playerName, Millis) {
  Close();
  for (const LoopbackNetwork::Hosted& h : m_network->Sessions()) {
    // The address has already picked the hub, so no particular instance is named.
    if (h.address == address) return Enter(h.hub, Guid{}, password, playerName);
  }
  return JoinResult::NotFound;
}

JoinResult LoopbackSession::Enter(std::shared_ptr<SessionHub> hub, const Guid& instance,
                                  const std::string& password, const std::string& playerName) {
  // The membership is in place before the hub sends the first roster.
  SetMembership(0, playerName);
  uint32_t id = 0;
  m_member = std::make_shared<LocalMember>(this);
  const JoinResult result = hub->Admit(m_member, instance, playerName, password, id);
  if (result != JoinResult::Joined) {
    // The hub may still share the member, so it is detached from this object before the pointer is
    // dropped.
    m_member->Detach();
    m_member.reset();
    ResetMembership();
    return result;
  }
  SetMembership(id, playerName);
  m_hub = std::move(hub);
  return result;
}

void LoopbackSession::Close() {
  if (m_hub) {
    if (m_host) {
      // CloseAll comes first because RemoveClosed erases only hubs that report themselves closed.
      m_hub->CloseAll();
      m_network->RemoveClosed();
      m_address.clear();
    } else {
      // Needs the id that ResetMembership clears below, so the order matters.
      m_hub->Remove(OwnId());
    }
  }
  if (m_member) m_member->Detach();
  m_member.reset();
  m_hub.reset();
  m_host = false;
  ResetMembership();
}

bool LoopbackSession::CreateTeamGroup(const std::string& team) {
  // Nothing is created: being in a session and naming a known team is enough.
  return m_hub && GroupOfTeam(team) != kNoGroup;
}

bool LoopbackSession::JoinTeamGroup(const std::string& team) {
  return m_hub && IsOpen() && m_hub->SetGroup(OwnId(), GroupOfTeam(team));
}

bool LoopbackSession::SendToPlayers(const uint8_t* bytes, size_t length, bool toTeam,
                                    const std::string& destination) {
  if (!m_hub || !IsOpen() || length > kMaxMessage) return false;
  // A Busy hub gives false as well; nothing is kept here for a later try.
  return m_hub->Route(OwnId(), bytes, length, toTeam, destination) == SessionHub::RouteResult::Sent;
}

}  // namespace qor::net
