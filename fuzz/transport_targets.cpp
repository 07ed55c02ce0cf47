// The transport's readers: the host's reading of a remote player's packets
// (`hub`) and the frame cutter (`cut`).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "net/hub_protocol.h"
#include "net/hub_reader.h"
#include "net/message.h"
#include "net/session_hub.h"

namespace qor::fuzz {

namespace {

using namespace qor::net;

// A member of the session that checks what the hub hands it.
class CheckingMember : public HubMember {
 public:
  bool CanAccept(size_t length) override { return length == 0 || (m_room -= std::min(m_room, length)) > 0; }
  bool Deliver(uint32_t sender, const uint8_t*, size_t length) override {
    if (length == 0 || length > kMaxMessage || sender == 0) std::abort();
    return true;
  }
  void Roster(const std::vector<PlayerInfo>& players) override {
    if (players.size() > size_t(kMaxPlayers)) std::abort();
  }
  void Dropped() override {}

 private:
  size_t m_room = 1 << 20;
};

}  // namespace

// The first byte picks the size of the reads (1 to 64 bytes) and whether
// the session has a password; the rest is what a remote player sends, read
// as the host reads it, packet by packet, until the host would close the
// connection.
int HubPackets(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = size_t(data[0] & 63) + 1;
  const bool locked = data[0] & 64;
  auto hub = std::make_shared<SessionHub>("Arena", 3, locked ? "secret" : "", NewGuid());
  auto anna = std::make_shared<CheckingMember>();
  uint32_t annaId = 0;
  if (hub->Admit(anna, hub->Instance(), "Anna", locked ? "secret" : "", annaId) != JoinResult::Joined)
    std::abort();
  PasswordGuard guesses;
  auto player = std::make_shared<CheckingMember>();
  uint32_t id = 0;
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  wire::PacketSplitter splitter;
  std::vector<uint8_t> packet;
  for (size_t at = 1; at < size; at += chunk) {
    if (!splitter.Feed(data + at, std::min(chunk, size - at))) return 0;
    if (splitter.Buffered() > wire::kMaxPacket + wire::kLengthBytes + chunk) std::abort();
    while (splitter.Next(packet)) {
      now += std::chrono::milliseconds(100);
      const HubReading r = ReadPlayerPacket(*hub, guesses, player, "10.0.0.9", id, packet, now);
      if (r.verdict == HubReading::Verdict::Drop || r.verdict == HubReading::Verdict::Refused) return 0;
      if (r.verdict == HubReading::Verdict::Admitted && (id == 0 || hub->Players().size() != 2)) std::abort();
      if (hub->Players().size() > 3) std::abort();
    }
  }
  return 0;
}

// The first byte picks the size of the appends (1 to 256 bytes); the rest
// is one sender's byte stream. Every frame cut must be a frame its fields
// describe, and the buffer never holds more than it can.
int FrameCutter(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = size_t(data[0]) + 1;
  FrameStream stream;
  Frame frame;
  for (size_t at = 1; at < size;) {
    const size_t taken = stream.Append(data + at, std::min(chunk, size - at));
    at += taken;
    if (stream.Fill() > kReceiveBufferSize) std::abort();
    while (stream.HasCompleteFrame()) {
      const size_t before = stream.Fill();
      if (stream.Cut(frame)) {
        if (frame.payload.size() > kMaxPayload) std::abort();
        // What was cut is what its own frame encodes.
        FrameStream again;
        const std::vector<uint8_t> encoded =
            EncodeFrame(frame.payload.data(), frame.payload.size(), frame.sequence, frame.type);
        if (encoded.empty() || again.Append(encoded.data(), encoded.size()) != encoded.size()) std::abort();
        Frame back;
        if (!again.Cut(back) || back.payload != frame.payload || back.type != frame.type) std::abort();
      }
      // Every cut, good or not, takes something away.
      if (stream.Fill() >= before) std::abort();
    }
    stream.DropStalledPartial();
    // A full buffer always makes room.
    if (taken == 0 && stream.Room() == 0) std::abort();
  }
  return 0;
}

}  // namespace qor::fuzz
