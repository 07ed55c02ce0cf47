#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/session_service.h"

// What the session host and its players say to each other over TCP, and the
// datagrams that find sessions on the local network. Every packet is a
// 32-bit little-endian length, a kind byte and the kind's body; every count,
// length and string of a received packet is checked against what is left
// and against the session's limits before anything is used.
namespace qor::net::wire {

constexpr uint16_t kProtocolVersion = 2;
constexpr size_t kLengthBytes = 4;
// The largest kind-and-body a packet may announce.
constexpr size_t kMaxPacket = kMaxMessage + 64;

enum class Kind : uint8_t {
  Hello = 1,      // player -> host: application, session instance, version, name, password
  Welcome = 2,    // host -> player: player id, session name
  Refused = 3,    // host -> player: the JoinResult
  Roster = 4,     // host -> player: every player with id, group, name
  JoinGroup = 5,  // player -> host: group
  Send = 6,       // player -> host: team flag, destination name, message
  Deliver = 7,    // host -> player: sender id, message
  Beat = 8,       // either way, no body: the sender is still there
};

// Bounds-checked reading: a read past the end or over a limit fails the
// reader, and every later read gives zeros.
class Reader {
 public:
  Reader(const uint8_t* bytes, size_t length) : m_p(bytes), m_left(length) {}
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  // A string of a length byte and that many bytes; fails when over `limit`.
  std::string Str(size_t limit);
  bool Bytes(uint8_t* out, size_t n);
  std::vector<uint8_t> Rest();
  bool Ok() const { return m_ok; }
  bool AtEnd() const { return m_ok && m_left == 0; }

 private:
  bool Take(size_t n);
  const uint8_t* m_p;
  size_t m_left;
  bool m_ok = true;
};

class Writer {
 public:
  explicit Writer(Kind kind);
  // A datagram has no length and no kind.
  Writer() = default;
  void U8(uint8_t v) { m_bytes.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void Str(const std::string& s);  // cut to 255 bytes
  void Bytes(const uint8_t* p, size_t n) { m_bytes.insert(m_bytes.end(), p, p + n); }
  // The packet with its length in front.
  std::vector<uint8_t> Finish();
  std::vector<uint8_t>& Raw() { return m_bytes; }

 private:
  bool m_packet = false;
  std::vector<uint8_t> m_bytes;
};

struct Hello {
  Guid application{};
  Guid instance{};  // all zero: whatever session the host holds
  uint16_t version = kProtocolVersion;
  std::string name;
  std::string password;
};
struct SendRequest {
  bool toTeam = false;
  std::string destination;
  std::vector<uint8_t> message;
};
struct Delivery {
  uint32_t sender = 0;
  std::vector<uint8_t> message;
};

std::vector<uint8_t> EncodeHello(const Hello& h);
std::vector<uint8_t> EncodeWelcome(uint32_t id, const std::string& sessionName);
std::vector<uint8_t> EncodeRefused(JoinResult reason);
std::vector<uint8_t> EncodeRoster(const std::vector<PlayerInfo>& players);
std::vector<uint8_t> EncodeJoinGroup(int group);
std::vector<uint8_t> EncodeSend(bool toTeam, const std::string& destination, const uint8_t* bytes, size_t n);
std::vector<uint8_t> EncodeDeliver(uint32_t sender, const uint8_t* bytes, size_t n);
std::vector<uint8_t> EncodeBeat();

// The length a packet's first four bytes announce; nullopt when it is zero
// or over kMaxPacket (the peer is then dropped).
std::optional<size_t> PacketLength(const uint8_t* four);

// Bodies, after the length: the kind byte first. Each fails (nullopt) on a
// packet of another kind, a short or overlong packet or a value out of range.
std::optional<Hello> DecodeHello(const uint8_t* p, size_t n);
std::optional<std::pair<uint32_t, std::string>> DecodeWelcome(const uint8_t* p, size_t n);
std::optional<JoinResult> DecodeRefused(const uint8_t* p, size_t n);
std::optional<std::vector<PlayerInfo>> DecodeRoster(const uint8_t* p, size_t n);
std::optional<int> DecodeJoinGroup(const uint8_t* p, size_t n);
std::optional<SendRequest> DecodeSend(const uint8_t* p, size_t n);
std::optional<Delivery> DecodeDeliver(const uint8_t* p, size_t n);

// Splits a byte stream into packets as a connection reads it; fails for good
// on the first length out of range.
class PacketSplitter {
 public:
  // Takes bytes; false once the stream is bad.
  bool Feed(const uint8_t* p, size_t n);
  // The next whole packet (kind and body), if any.
  bool Next(std::vector<uint8_t>& packet);
  bool Bad() const { return m_bad; }
  size_t Buffered() const { return m_buffer.size(); }

 private:
  std::vector<uint8_t> m_buffer;
  bool m_bad = false;
};

// Session discovery on the local network. A query is padded to the size of
// the largest answer, so that nobody can use a host to send a third party
// more bytes than he sent himself.
constexpr size_t kMaxAnswer =
    4 + 16 + 16 + 2 + 3 + 1 + kMaxSessionName + 1 + kMaxPlayers * (1 + kMaxPlayerName);
constexpr size_t kQuerySize = kMaxAnswer;
std::vector<uint8_t> EncodeQuery();
// Whether the datagram is a query of this application's own form.
bool IsQuery(const uint8_t* p, size_t n);
// At most kMaxAnswer bytes: names are cut to the session's limits.
std::vector<uint8_t> EncodeAnswer(const SessionInfo& s);
// The session an answer describes (its address left to the caller).
std::optional<SessionInfo> DecodeAnswer(const uint8_t* p, size_t n);

}  // namespace qor::net::wire
