// Multiplayer: a peer's bytes as the framed link and the session protocol
// read them, and messages dispatched by the game's session.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "common/testing/fake_app.h"
#include "fuzz/fuzz_support.h"
#include "model/scenario/sync_messages.h"
#include "net/comm_link.h"
#include "net/hub_protocol.h"
#include "net/message.h"
#include "net/multiplayer_session.h"

namespace qor::fuzz {

namespace {

// Plays a flat byte buffer to the framed link as a series of reads of at most one chunk each. The
// buffer is borrowed, so it must outlive the link.
class FuzzLink : public CCommLink {
 public:
  FuzzLink(const uint8_t* data, size_t size, size_t chunk) : m_data(data), m_size(size), m_chunk(chunk) {}
  int HasData() override { return m_at < m_size ? 1 : 0; }
  int Read(uint8_t* destination, int capacity, uint32_t* sender) override {
    // The smallest of the chunk, the bytes left and the capacity wins, and a negative capacity
    // counts as zero. At the end of the data n is 0, so nothing is copied and the read returns 0.
    const size_t n = std::min({m_chunk, m_size - m_at, size_t(std::max(capacity, 0))});
    if (n > 0) std::memcpy(destination, m_data + m_at, n);
    // Two senders, so that the per-sender order is exercised too.
    *sender = (m_at / m_chunk) % 2;
    // The offset moves only after the sender has been taken from it. With a chunk of 4, full reads
    // start at 0, 4 and 8 and come from senders 0, 1 and 0; a read cut short by the capacity
    // leaves the sender unchanged until the offset crosses the next multiple of 4.
    m_at += n;
    return int(n);
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  // Must not be zero, since Read divides by it; NetworkMessages passes at least 1.
  size_t m_chunk;
  size_t m_at = 0;
};

}  // namespace

// Runs one input through two readers in turn: first as frames through CMessage, then from the
// start again as length-prefixed session packets. Decoded values are mostly dropped; what counts
// is that each reader returns and keeps its size limits, and a broken limit aborts.
int NetworkMessages(const uint8_t* data, size_t size) {
  Application();
  if (size == 0) return 0;
  // The first byte picks how the bytes arrive: in reads of 1 to 256 bytes.
  const size_t chunk = size_t(data[0]) + 1;
  CMessage link(CMessage::kDirectKind, std::make_unique<FuzzLink>(data + 1, size - 1, chunk));
  std::vector<uint8_t> payload(20000);
  int length = 0;
  uint32_t sender = 0;
  // The round limit ends the loop even if the link never reports that it is finished.
  for (int rounds = 0; rounds < 100000; ++rounds) {
    const int type = link.ReadMessage(payload.data(), payload.size(), &length, &sender);
    // A type of 0 alone does not end the loop, because bytes may still wait in the transport; both
    // conditions are needed.
    if (type == 0 && !link.GetTransport()->HasData()) break;
    if (length < 0 || size_t(length) > net::kMaxPayload) std::abort();
  }
  // The same bytes as session packets and as a listing answer.
  net::wire::PacketSplitter splitter;
  std::vector<uint8_t> packet;
  // Starts at 1 to skip the byte that chose the chunk. With 10 bytes and a chunk of 4, the feeds
  // are 4, 4 and 1 bytes. A splitter that has turned bad gets no more.
  for (size_t at = 1; at < size && !splitter.Bad(); at += chunk) {
    splitter.Feed(data + at, std::min(chunk, size - at));
    // One feed can complete several packets, so the splitter is drained before the next feed. Each
    // packet goes to every decoder below, whatever kind it claims to be.
    while (splitter.Next(packet)) {
      if (packet.size() > net::wire::kMaxPacket) std::abort();
      (void)net::wire::DecodeHello(packet.data(), packet.size());
      (void)net::wire::DecodeWelcome(packet.data(), packet.size());
      (void)net::wire::DecodeRefused(packet.data(), packet.size());
      if (auto roster = net::wire::DecodeRoster(packet.data(), packet.size())) {
        if (roster->size() > size_t(net::kMaxPlayers)) std::abort();
      }
      (void)net::wire::DecodeJoinGroup(packet.data(), packet.size());
      (void)net::wire::DecodeSend(packet.data(), packet.size());
      (void)net::wire::DecodeDeliver(packet.data(), packet.size());
    }
    // Checked after draining, when the remainder may be at most one length prefix, one largest
    // packet and one feed.
    if (splitter.Buffered() > net::wire::kMaxPacket + chunk + net::wire::kLengthBytes) std::abort();
  }
  (void)net::wire::DecodeAnswer(data + 1, size - 1);
  return 0;
}

namespace {

// --- the session's dispatcher ---

// A session layer that only keeps a roster of four players in two teams.
class FuzzRoster : public net::SessionService {
 public:
  bool Create(const std::string&, int, const std::string&, const std::string&) override { return true; }
  std::vector<net::SessionInfo> Enumerate(net::Millis, bool) override { return {}; }
  net::JoinResult Join(const net::SessionInfo&, const std::string&, const std::string&) override {
    return net::JoinResult::Failed;
  }
  net::JoinResult JoinAddress(const std::string&, const std::string&, const std::string&,
                              net::Millis) override {
    return net::JoinResult::Failed;
  }
  void Close() override {}
  bool CreateTeamGroup(const std::string&) override { return true; }
  bool JoinTeamGroup(const std::string&) override { return true; }
  // Reports success and drops the bytes, so what the session sends through this layer reaches
  // nobody.
  bool SendToPlayers(const uint8_t*, size_t, bool, const std::string&) override { return true; }
};

// The game around the session: every reaction checks what it is handed.
class FuzzSessionHost : public net::SessionHost {
 public:
  AppServices& App() override { return qor::App(); }
  std::string LoadScreenName() override { return "Anna"; }
  void StoreScreenName(const std::string&) override {}
  int RunMenuDialog() override { return 0; }
  bool EditPersona(std::string&, int&, int&) override { return false; }
  bool SetUpHostedGame(net::GameSetup&, bool&, std::string&) override { return false; }
  int AskSide(const std::string&) override { return -1; }
  std::unique_ptr<CMessage> MakeDirectLink() override { return nullptr; }
  bool WaitWithDialog(const std::string&, const std::function<bool()>&,
                      const std::function<void()>&) override {
    return false;
  }
  bool RunPreGameDialog(CMessage&, bool, const std::string&, int, int, net::GameSetup&) override {
    return false;
  }
  bool HaveMissionFile(const std::string&) override { return false; }
  bool PostGameToLobby(const net::GameSetup&, bool, const std::string&) override { return false; }
  bool JoinGameFromLobby(std::string&, std::string&, std::string&) override { return false; }
  // Both results are references, so they are set here for the caller to read.
  void LoadRecord(const std::string&, int& wins, int& losses) override { wins = losses = 0; }
  std::string PostTalkEntry(const std::string&, const std::string&, const std::string&) override {
    return "1";
  }
  void DeletePostedGame(const std::string&) override {}
  void DeleteTalkEntry(const std::string&) override {}
  void PostLobbyChat(const std::string&, const std::string&) override {}
  std::vector<uint8_t> OwnUnitList() override { return {1, 2, 3}; }
  void ReceiveUnitList(const uint8_t*, size_t length, uint32_t) override {
    if (length > net::kMaxPayload) std::abort();
  }
  // Acts on the application's clock, which is why SessionDispatch stops it before and after each
  // input.
  void StartClock() override { qor::App().StartScenarioClock(); }
  void StopClock() override { qor::App().StopScenarioClock(); }
  void AnnounceMissionOver(bool) override {}
  void PostArenaResults(bool) override {}
  void FinishMission() override {}
  void ShowChatLine(const std::string& text) override {
    if (text.size() > net::kMaxPayload) std::abort();
  }
  // The Unpack results are ignored, because a peer's payload may well be malformed; a decoder only
  // has to return.
  void ReceiveSyncPayload(int type, const uint8_t* bytes, size_t length, uint32_t) override {
    if (length > net::kMaxPayload) std::abort();
    // The decoders of the records that exist, as the game hands them over.
    switch (type) {
      case 64: {
        CSyncObstacleListMessage m;
        (void)m.Unpack(bytes, length);
        break;
      }
      case 128: {
        CSyncHoleListMessage m;
        (void)m.Unpack(bytes, length);
        break;
      }
      case 9: {
        CSyncSmokeMessage m;
        (void)m.Unpack(bytes, length);
        break;
      }
      case 4096: {
        CSyncBreachMessage m;
        (void)m.Unpack(bytes, length);
        break;
      }
      // These three types share one message class, whose kind is worked out from the type before
      // unpacking.
      case 11:
      case 21:
      case 22: {
        CSyncPassMessage m(CSyncPassMessage::KindOfType(type));
        (void)m.Unpack(bytes, length);
        break;
      }
      default: break;
    }
  }
  // The name must already have passed the validity check when it arrives here. Nothing is written,
  // and the session is told that the save failed.
  bool SaveGameFile(const std::string& name) override {
    if (!net::IsValidSaveName(name)) std::abort();
    return false;
  }
  void QuitMissionForBrokenLink() override {}
};

// Hands whole frames in, each with its sender.
class FrameFeed : public CCommLink {
 public:
  void Add(uint32_t sender, std::vector<uint8_t> bytes) { m_frames.emplace_back(sender, std::move(bytes)); }
  int HasData() override { return m_frames.empty() ? 0 : 1; }
  // A read never joins two frames, so each result has a single sender. A frame of 10 bytes read
  // with a capacity of 4 comes out as 4, 4 and 2 bytes, all from that frame's sender.
  int Read(uint8_t* destination, int capacity, uint32_t* sender) override {
    if (m_frames.empty() || capacity <= 0) return 0;
    auto& [from, bytes] = m_frames.front();
    const size_t n = std::min(bytes.size(), size_t(capacity));
    std::memcpy(destination, bytes.data(), n);
    *sender = from;
    bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    // The frame leaves the queue only once its last byte is read, and this comes last because the
    // names bound above refer into it.
    if (bytes.empty()) m_frames.pop_front();
    return int(n);
  }
  int Send(const uint8_t*, int length, int, const std::string&) override { return length > 0 ? 1 : 0; }

 private:
  std::deque<std::pair<uint32_t, std::vector<uint8_t>>> m_frames;
};

}  // namespace

// The first byte sets this program's part (server, pending join, version
// check, start and surrender waits, its player); then messages follow, each
// a sender byte, a 16-bit type, a 16-bit length and its payload.
int SessionDispatch(const uint8_t* data, size_t size) {
  // The application is held by reference and is not rebuilt here, so clock state has to be reset
  // by hand.
  testing::FakeApp& app = Application();
  app.StopScenarioClock();
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  // The roster and the host are declared before the session, so they are destroyed after it.
  FuzzRoster roster;
  // Bits 5 and 6 give a player id from 1 to 4: flags of 0x40 give 3, which the roster below puts
  // in the enemy group.
  roster.SetMembership(uint32_t(1 + ((flags >> 5) & 3)), "Anna");
  roster.SetRoster({{1, "Anna", net::kFriendGroup},
                    {2, "Bert", net::kFriendGroup},
                    {3, "Cora", net::kEnemyGroup},
                    {4, "Dave", net::kEnemyGroup}});
  auto feed = std::make_unique<FrameFeed>();
  feed->m_peerPresent = true;
  // Ownership of the feed moves into the session's link below. This plain pointer is kept for
  // queueing frames and holds only as long as the session keeps that link.
  FrameFeed* raw = feed.get();
  FuzzSessionHost host;
  CMultiplayerSession session(host);
  session.AttachLink(std::make_unique<CMessage>(CMessage::kDirectKind, std::move(feed)), 2);
  session.SetPlayers(&roster);
  session.m_server = flags & 1;
  session.m_joinPending = flags & 2;
  session.m_versionPending = flags & 4;
  // The requests come after the link, the roster and the role flags are in place, so they act on a
  // session that is already set up.
  if (flags & 8) session.RequestStart();
  if (flags & 16) session.RequestTeamSurrender();
  // One running frame number for each sender value 0 to 4, so every sender's frames are numbered
  // in order however the senders interleave.
  int sequences[5] = {2, 2, 2, 2, 2};
  size_t at = 1;
  // A header takes 5 bytes; a shorter tail is ignored. The bytes 07 40 00 02 00 AA BB read as
  // sender 2 (7 % 5), type 64 and length 2, with AA BB as the payload.
  while (at + 5 <= size) {
    // Sender 0 is possible too, though the roster has only ids 1 to 4.
    const uint32_t sender = data[at] % 5;
    const int type = data[at + 1] | (data[at + 2] << 8);
    size_t length = size_t(data[at + 3] | (data[at + 4] << 8));
    at += 5;
    // A length beyond the input is cut to what is left: 300 claimed with 12 bytes remaining
    // becomes 12. This keeps the payload inside the buffer and the offset from passing the end.
    length = std::min(length, size - at);
    std::vector<uint8_t> frame = net::EncodeFrame(data + at, length, sequences[sender]++, type);
    at += length;
    // An empty result from the encoder means there is no frame to queue.
    if (!frame.empty()) raw->Add(sender, std::move(frame));
  }
  // Dispatches until the feed is empty, or for 64 rounds at most.
  for (int rounds = 0; rounds < 64 && raw->HasData(); ++rounds) session.DispatchNetworkMessages();
  // This extra pass means the session dispatches at least once even when no frame was queued, so
  // the waits set by the flags are also met without traffic.
  session.DispatchNetworkMessages();
  app.StopScenarioClock();
  return 0;
}

}  // namespace qor::fuzz
