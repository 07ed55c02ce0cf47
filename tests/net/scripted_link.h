/*
 * Replaces the network under a session in tests. Chunks queued by a test come back through the
 * link's reads in arrival order, and what is sent over the link is recorded for the test to
 * inspect. The roster gives fixed answers to session calls and moves no bytes.
 */
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "net/comm_link.h"
#include "net/message.h"
#include "net/session_service.h"

namespace qor::testing {

// A transport whose received bytes a test hands in, chunk by chunk, each
// with its sender; what is sent is kept.
class ScriptedLink : public CCommLink {
 public:
  struct Sent {
    std::vector<uint8_t> bytes;
    int toTeam;
    std::string name;
  };
  // An empty chunk still counts as data: HasData gives 1, and the next Read returns 0 and drops
  // it.
  void Arrive(std::vector<uint8_t> bytes, uint32_t sender = 1) {
    m_chunks.emplace_back(sender, std::move(bytes));
  }
  int HasData() override { return m_chunks.empty() ? 0 : 1; }
  // One call never crosses into the next chunk, so the sender holds for all bytes returned. With
  // capacity 4, a 10-byte chunk comes out as 4, 4 and 2.
  int Read(uint8_t* destination, int capacity, uint32_t* sender) override {
    if (m_chunks.empty() || capacity <= 0) return 0;
    auto& [from, bytes] = m_chunks.front();
    const size_t n = std::min(bytes.size(), size_t(capacity));
    std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(n), destination);
    *sender = from;
    bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    if (bytes.empty()) m_chunks.pop_front();
    return int(n);
  }
  int Send(const uint8_t* bytes, int length, int toTeam, const std::string& name) override {
    if (!connected) return 0;
    sent.push_back(Sent{std::vector<uint8_t>(bytes, bytes + length), toTeam, name});
    return 1;
  }
  // Gates Send only; queued chunks can still be read once this is false.
  bool connected = true;
  std::vector<Sent> sent;

 private:
  std::deque<std::pair<uint32_t, std::vector<uint8_t>>> m_chunks;
};

// A session layer that only keeps a roster: who is who, and in which team.
class ScriptedRoster : public qor::net::SessionService {
 public:
  bool Create(const std::string&, int, const std::string&, const std::string&) override { return true; }
  std::vector<qor::net::SessionInfo> Enumerate(qor::net::Millis, bool) override { return {}; }
  qor::net::JoinResult Join(const qor::net::SessionInfo&, const std::string&, const std::string&) override {
    return qor::net::JoinResult::Failed;
  }
  qor::net::JoinResult JoinAddress(const std::string&, const std::string&, const std::string&,
                                   qor::net::Millis) override {
    return qor::net::JoinResult::Failed;
  }
  void Close() override {}
  bool CreateTeamGroup(const std::string&) override { return true; }
  bool JoinTeamGroup(const std::string&) override { return true; }
  // Reports success but drops the bytes, so they never show up in the link's sent list.
  bool SendToPlayers(const uint8_t*, size_t, bool, const std::string&) override { return true; }
};

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The length comes from the string's size, so null bytes inside the payload are kept.
inline std::vector<uint8_t> FrameOf(const std::string& payload, int sequence, int type = 256) {
  return qor::net::EncodeFrame(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), sequence,
                               type);
}

}  // namespace qor::testing
