/*
 * Turns the session's packets and discovery datagrams into bytes and back. Each encoder fills a
 * Writer and takes the result from Finish, which sets the length in front of a packet but leaves a
 * datagram as it is. On the receiving side PacketSplitter gathers stream bytes, cuts them at the
 * announced lengths and hands out kind and body for the matching decoder. Decoders read several
 * fields in a row without testing each, because a failed Reader stays failed and a later check on
 * AtEnd or Ok catches it. Nothing in the bytes names a field, so encoder and decoder must keep the
 * same order.
 */
#include "net/hub_protocol.h"

#include <algorithm>
#include <cstring>

namespace qor::net::wire {

namespace {

constexpr uint8_t kQueryTag[4] = {'Q', 'O', 'R', 'Q'};
constexpr uint8_t kAnswerTag[4] = {'Q', 'O', 'R', 'A'};

// A body's kind byte; the reader moves past it.
bool OfKind(Reader& r, Kind kind) { return r.U8() == uint8_t(kind) && r.Ok(); }

// A std::string can carry a zero byte, where C-style code would see the name end early, so such
// names are rejected.
bool ValidName(const std::string& s) { return !s.empty() && s.find('\0') == std::string::npos; }

}  // namespace

// Nothing is consumed until all n bytes are known to be there. A failure also clears m_left, which
// makes it final: with 3 bytes left, a U32 fails and a U8 after it gives 0, not the first of the
// three.
bool Reader::Take(size_t n) {
  if (!m_ok || n > m_left) {
    m_ok = false;
    m_left = 0;
    return false;
  }
  return true;
}

uint8_t Reader::U8() {
  if (!Take(1)) return 0;
  const uint8_t v = m_p[0];
  m_p += 1;
  m_left -= 1;
  return v;
}

uint16_t Reader::U16() {
  if (!Take(2)) return 0;
  // Low byte first: 0x34 0x12 gives 0x1234.
  const uint16_t v = uint16_t(m_p[0] | (m_p[1] << 8));
  m_p += 2;
  m_left -= 2;
  return v;
}

uint32_t Reader::U32() {
  if (!Take(4)) return 0;
  // Each byte is widened before its shift; promoted to int instead, a high byte shifted by 24
  // could run into the sign bit.
  const uint32_t v =
      uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16 | uint32_t(m_p[3]) << 24;
  m_p += 4;
  m_left -= 4;
  return v;
}

std::string Reader::Str(size_t limit) {
  const size_t n = U8();
  // Failing the reader here makes Take refuse even when the n bytes are present, so an overlong
  // string is rejected, not cut. If the length byte itself was missing, n is 0 and Take still
  // returns false.
  if (n > limit) m_ok = false;
  if (!Take(n)) return {};
  std::string s(reinterpret_cast<const char*>(m_p), n);
  m_p += n;
  m_left -= n;
  return s;
}

bool Reader::Bytes(uint8_t* out, size_t n) {
  if (!Take(n)) return false;
  if (n > 0) std::memcpy(out, m_p, n);
  m_p += n;
  m_left -= n;
  return true;
}

// Takes what is left as the last field, which therefore needs no length of its own. An empty
// result can mean a failed reader or an empty message, so callers also test Ok.
std::vector<uint8_t> Reader::Rest() {
  if (!m_ok) return {};
  std::vector<uint8_t> v(m_p, m_p + m_left);
  m_p += m_left;
  m_left = 0;
  return v;
}

Writer::Writer(Kind kind) : m_packet(true) {
  // Four placeholder bytes that Finish overwrites once the size is known.
  m_bytes.assign(kLengthBytes, 0);
  m_bytes.push_back(uint8_t(kind));
}

void Writer::U16(uint16_t v) {
  m_bytes.push_back(uint8_t(v));
  m_bytes.push_back(uint8_t(v >> 8));
}

void Writer::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(v >> (8 * i)));
}

void Writer::Str(const std::string& s) {
  // The cap keeps the length byte true: a 300-byte string goes out as 255 and its first 255 bytes.
  const size_t n = std::min<size_t>(s.size(), 255);
  m_bytes.push_back(uint8_t(n));
  m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
}

std::vector<uint8_t> Writer::Finish() {
  if (m_packet) {
    // The announced length leaves out its own four bytes: a beat is 5 bytes long and announces 1,
    // giving 01 00 00 00 08.
    const uint32_t n = uint32_t(m_bytes.size() - kLengthBytes);
    for (int i = 0; i < 4; ++i) m_bytes[size_t(i)] = uint8_t(n >> (8 * i));
  }
  // The buffer is moved out, so a Writer serves for one packet only.
  return std::move(m_bytes);
}

std::vector<uint8_t> EncodeHello(const Hello& h) {
  Writer w(Kind::Hello);
  w.Bytes(h.application.data(), h.application.size());
  w.Bytes(h.instance.data(), h.instance.size());
  w.U16(h.version);
  w.Str(h.name);
  w.Str(h.password);
  return w.Finish();
}

std::vector<uint8_t> EncodeWelcome(uint32_t id, const std::string& sessionName) {
  Writer w(Kind::Welcome);
  w.U32(id);
  w.Str(sessionName);
  return w.Finish();
}

std::vector<uint8_t> EncodeRefused(JoinResult reason) {
  Writer w(Kind::Refused);
  w.U8(uint8_t(reason));
  return w.Finish();
}

std::vector<uint8_t> EncodeRoster(const std::vector<PlayerInfo>& players) {
  Writer w(Kind::Roster);
  w.U8(uint8_t(players.size()));
  for (const PlayerInfo& p : players) {
    w.U32(p.id);
    w.U8(uint8_t(p.group));
    w.Str(p.name);
  }
  return w.Finish();
}

std::vector<uint8_t> EncodeJoinGroup(int group) {
  Writer w(Kind::JoinGroup);
  w.U8(uint8_t(group));
  return w.Finish();
}

std::vector<uint8_t> EncodeSend(bool toTeam, const std::string& destination, const uint8_t* bytes, size_t n) {
  Writer w(Kind::Send);
  w.U8(toTeam ? 1 : 0);
  w.Str(destination);
  w.Bytes(bytes, n);
  return w.Finish();
}

std::vector<uint8_t> EncodeDeliver(uint32_t sender, const uint8_t* bytes, size_t n) {
  Writer w(Kind::Deliver);
  w.U32(sender);
  w.Bytes(bytes, n);
  return w.Finish();
}

std::vector<uint8_t> EncodeBeat() { return Writer(Kind::Beat).Finish(); }

std::optional<size_t> PacketLength(const uint8_t* four) {
  const uint32_t n =
      uint32_t(four[0]) | uint32_t(four[1]) << 8 | uint32_t(four[2]) << 16 | uint32_t(four[3]) << 24;
  // A packet has at least its kind byte, so a length of zero is out of range too.
  if (n == 0 || n > kMaxPacket) return std::nullopt;
  return size_t(n);
}

std::optional<Hello> DecodeHello(const uint8_t* p, size_t n) {
  Reader r(p, n);
  if (!OfKind(r, Kind::Hello)) return std::nullopt;
  Hello h;
  r.Bytes(h.application.data(), h.application.size());
  r.Bytes(h.instance.data(), h.instance.size());
  h.version = r.U16();
  h.name = r.Str(kMaxPlayerName);
  h.password = r.Str(kMaxPassword);
  // AtEnd covers all the reads above and refuses leftover bytes as well. Application and version
  // are only read here; ReadPlayerPacket compares them.
  if (!r.AtEnd() || !ValidName(h.name)) return std::nullopt;
  return h;
}

std::optional<std::pair<uint32_t, std::string>> DecodeWelcome(const uint8_t* p, size_t n) {
  Reader r(p, n);
  if (!OfKind(r, Kind::Welcome)) return std::nullopt;
  const uint32_t id = r.U32();
  std::string name = r.Str(kMaxSessionName);
  // On the host's side id 0 means not yet admitted, so no welcome may carry it.
  if (!r.AtEnd() || id == 0) return std::nullopt;
  return std::make_pair(id, std::move(name));
}

std::optional<JoinResult> DecodeRefused(const uint8_t* p, size_t n) {
  Reader r(p, n);
  if (!OfKind(r, Kind::Refused)) return std::nullopt;
  const uint8_t v = r.U8();
  // The range is tested before the cast, and Joined is excluded because it is no refusal.
  if (!r.AtEnd() || v == uint8_t(JoinResult::Joined) || v > uint8_t(JoinResult::Failed)) return std::nullopt;
  return JoinResult(v);
}

std::optional<std::vector<PlayerInfo>> DecodeRoster(const uint8_t* p, size_t n) {
  Reader r(p, n);
  if (!OfKind(r, Kind::Roster)) return std::nullopt;
  const size_t count = r.U8();
  if (count > size_t(kMaxPlayers)) return std::nullopt;
  std::vector<PlayerInfo> players;
  for (size_t i = 0; i < count && r.Ok(); ++i) {
    PlayerInfo info;
    info.id = r.U32();
    info.group = r.U8();
    info.name = r.Str(kMaxPlayerName);
    // A read that ran short leaves id 0 or an empty name, so a cut-off entry is rejected before it
    // is stored. The group comes from a byte and cannot be negative, so only its upper end is
    // tested.
    if (info.id == 0 || info.group > kEnemyGroup || !ValidName(info.name)) return std::nullopt;
    players.push_back(std::move(info));
  }
  if (!r.AtEnd()) return std::nullopt;
  return players;
}

std::optional<int> DecodeJoinGroup(const uint8_t* p, size_t n) {
  Reader r(p, n);
  if (!OfKind(r, Kind::JoinGroup)) return std::nullopt;
  const int group = r.U8();
  if (!r.AtEnd() || group < kFriendGroup || group > kEnemyGroup) return std::nullopt;
  return group;
}

std::optional<SendRequest> DecodeSend(const uint8_t* p, size_t n) {
  Reader r(p, n);
  if (!OfKind(r, Kind::Send)) return std::nullopt;
  SendRequest s;
  const uint8_t team = r.U8();
  s.destination = r.Str(kMaxPlayerName);
  s.message = r.Rest();
  // The packet limit alone does not bound the message: with an empty destination, kind, flag and
  // length byte take 3 of the 64 spare bytes, which would leave room for kMaxMessage + 61.
  if (!r.Ok() || team > 1 || s.message.size() > kMaxMessage) return std::nullopt;
  s.toTeam = team == 1;
  return s;
}

std::optional<Delivery> DecodeDeliver(const uint8_t* p, size_t n) {
  Reader r(p, n);
  if (!OfKind(r, Kind::Deliver)) return std::nullopt;
  Delivery d;
  d.sender = r.U32();
  d.message = r.Rest();
  if (!r.Ok() || d.sender == 0 || d.message.size() > kMaxMessage) return std::nullopt;
  return d;
}

bool PacketSplitter::Feed(const uint8_t* p, size_t n) {
  if (m_bad) return false;
  m_buffer.insert(m_buffer.end(), p, p + n);
  // A peer cannot make us hold more than one packet and its next length.
  if (m_buffer.size() >= kLengthBytes && !PacketLength(m_buffer.data())) m_bad = true;
  return !m_bad;
}

// Cuts one packet per call, so it is called until it returns false; Bad then tells a broken stream
// from one that needs more bytes. With 01 00 00 00 08 02 buffered, the first call hands out 08 and
// leaves 02 as the start of the next length.
bool PacketSplitter::Next(std::vector<uint8_t>& packet) {
  if (m_bad || m_buffer.size() < kLengthBytes) return false;
  const std::optional<size_t> n = PacketLength(m_buffer.data());
  if (!n) {
    m_bad = true;
    return false;
  }
  // At least kLengthBytes are buffered here, so the subtraction cannot wrap.
  if (m_buffer.size() - kLengthBytes < *n) return false;
  packet.assign(m_buffer.begin() + kLengthBytes, m_buffer.begin() + std::ptrdiff_t(kLengthBytes + *n));
  m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(kLengthBytes + *n));
  // The next length is judged at once, so Bad may turn true while this call still returns a good
  // packet.
  if (m_buffer.size() >= kLengthBytes && !PacketLength(m_buffer.data())) m_bad = true;
  return true;
}

std::vector<uint8_t> EncodeQuery() {
  Writer w;
  w.Bytes(kQueryTag, 4);
  w.Bytes(ApplicationId().data(), ApplicationId().size());
  // Tag and application id fill the first 20 bytes and zeros the rest; IsQuery insists on the
  // exact size and on the zeros.
  w.Raw().resize(kQuerySize, 0);
  return w.Finish();
}

bool IsQuery(const uint8_t* p, size_t n) {
  // The size is tested first, which keeps both compares inside the datagram.
  if (n != kQuerySize || std::memcmp(p, kQueryTag, 4) != 0 ||
      std::memcmp(p + 4, ApplicationId().data(), 16) != 0)
    return false;
  return std::all_of(p + 20, p + n, [](uint8_t b) { return b == 0; });
}

std::vector<uint8_t> EncodeAnswer(const SessionInfo& s) {
  Writer w;
  w.Bytes(kAnswerTag, 4);
  w.Bytes(ApplicationId().data(), ApplicationId().size());
  w.Bytes(s.instance.data(), s.instance.size());
  w.U16(s.port);
  w.U8(uint8_t(s.players));
  w.U8(uint8_t(s.maxPlayers));
  w.U8(s.passwordProtected ? 1 : 0);
  // Str alone would let 255 bytes through, so the names are cut to the limits DecodeAnswer
  // enforces.
  w.Str(s.name.substr(0, kMaxSessionName));
  const size_t count = std::min(s.playerNames.size(), size_t(kMaxPlayers));
  w.U8(uint8_t(count));
  for (size_t i = 0; i < count; ++i) w.Str(s.playerNames[i].substr(0, kMaxPlayerName));
  return w.Finish();
}

std::optional<SessionInfo> DecodeAnswer(const uint8_t* p, size_t n) {
  Reader r(p, n);
  uint8_t tag[4] = {};
  Guid app{};
  r.Bytes(tag, 4);
  r.Bytes(app.data(), app.size());
  // A datagram has no kind byte: the tag tells an answer from a query, and the application id
  // sorts out other programs.
  if (!r.Ok() || std::memcmp(tag, kAnswerTag, 4) != 0 || app != ApplicationId()) return std::nullopt;
  SessionInfo s;
  r.Bytes(s.instance.data(), s.instance.size());
  s.port = r.U16();
  s.players = r.U8();
  s.maxPlayers = r.U8();
  const uint8_t flags = r.U8();
  s.name = r.Str(kMaxSessionName);
  const size_t count = r.U8();
  if (count > size_t(kMaxPlayers) || s.maxPlayers > kMaxPlayers || s.players > s.maxPlayers || flags > 1 ||
      s.port == 0)
    return std::nullopt;
  s.passwordProtected = flags == 1;
  for (size_t i = 0; i < count && r.Ok(); ++i) s.playerNames.push_back(r.Str(kMaxPlayerName));
  if (!r.AtEnd()) return std::nullopt;
  return s;
}

}  // namespace qor::net::wire
