#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCommLink;

namespace qor::net {

// The frame every multiplayer message travels in: a start marker, five
// five-digit fields (length, checksum, sequence, type, status), the payload
// and an end marker. Sequence numbers run 2 to 14999 and wrap to 2.
constexpr size_t kFrameOverhead = 36;
constexpr size_t kReceiveBufferSize = 15000;
constexpr size_t kMaxFrame = kReceiveBufferSize - 1;
constexpr size_t kMaxPayload = kMaxFrame - kFrameOverhead;  // 14963
constexpr int kFirstSequence = 2;
constexpr int kSequenceLimit = 15000;  // one past the last number sent
constexpr int kSequenceCount = kSequenceLimit - kFirstSequence;

// The frame of a payload; empty when the payload cannot fit a frame or the
// type or sequence does not fit its field.
std::vector<uint8_t> EncodeFrame(const uint8_t* payload, size_t length, int sequence, int type);
uint16_t PayloadChecksum(const uint8_t* payload, size_t length);

// One complete frame cut from a byte stream, checked.
struct Frame {
  int sequence = 0;
  int type = 0;
  std::vector<uint8_t> payload;
};

// Gathers the bytes of one sender and cuts them into frames. Bytes before a
// start marker are dropped with the frame that follows them; a frame whose
// fields are not digits, whose length runs past its end marker or whose
// checksum differs is dropped alone. The buffer never grows past its
// capacity: when it is full and holds no complete frame, everything before
// the last place a frame may still begin goes at once. Each byte is searched
// for markers a bounded number of times, however the bytes arrive, so that
// no stream of bytes makes cutting cost more than a plain scan of them.
class FrameStream {
 public:
  // Room left for new bytes.
  size_t Room() const { return kReceiveBufferSize - Fill(); }
  // Copies bytes in, as many as there is room for; the number taken.
  size_t Append(const uint8_t* bytes, size_t n);
  // True when a complete frame (both markers) lies in the buffer.
  bool HasCompleteFrame() const;
  // Cuts the first complete frame; true with `frame` set when it passed its
  // checks, false when it was dropped (or there was none).
  bool Cut(Frame& frame);
  // Frees room when the buffer is full and holds no complete frame.
  void DropStalledPartial();
  size_t Fill() const { return m_end - m_head; }
  int Dropped() const { return m_dropped; }
  bool SawNoCarrier() const { return m_noCarrier; }

 private:
  static constexpr size_t kNone = size_t(-1);
  const uint8_t* Data() const { return m_buffer.data() + m_head; }
  void RemoveFront(size_t n);
  // The first start marker (Fill() when none), searching only bytes not
  // searched before.
  size_t FirstStart() const;
  std::array<uint8_t, kReceiveBufferSize> m_buffer{};
  // The bytes held are [m_head, m_end) of the buffer.
  size_t m_head = 0;
  size_t m_end = 0;
  int m_dropped = 0;
  bool m_noCarrier = false;
  // What earlier searches found, relative to m_head: no start marker begins
  // before m_startFrom while m_start is kNone; else the first is at m_start
  // and no end marker begins in [m_start + 3, m_endFrom).
  mutable size_t m_startFrom = 0;
  mutable size_t m_start = kNone;
  mutable size_t m_endFrom = 0;
};

}  // namespace qor::net

// The framed message link over one transport: numbered, checksummed, typed
// messages, delivered per sender in sequence order.
class CMessage {
 public:
  // Kinds of transport: dialog sessions and sessions at a given address.
  static constexpr int kDialogKind = 2;
  static constexpr int kDirectKind = 3;
  static constexpr int kSlotCount = 20;

  CMessage(int kind, std::unique_ptr<CCommLink> transport);
  ~CMessage();
  CMessage(const CMessage&) = delete;
  CMessage& operator=(const CMessage&) = delete;

  int GetKind() const { return m_kind; }
  CCommLink* GetTransport() const { return m_transport.get(); }

  int Open(int joining);
  int Close();
  int Join(const std::string& text);
  int Host(const std::string& text);
  int Disconnect();
  int IsConnected();

  // 1 when the transport took the frame; 0 when the payload cannot fit a
  // frame (the caller is told) or the transport is not connected.
  int SendFramedMessage(const uint8_t* payload, int length, int type, int toTeam,
                        const std::string& destination);
  void Poll();
  int PendingCount(int skipPoll);
  // The type of the next message (its payload copied into `destination`, of
  // `capacity` bytes, its length in `length`), or 0 when none waits. The
  // sender's player id goes to `sender` when asked for.
  int ReadMessage(uint8_t* destination, size_t capacity, int* length, uint32_t* sender = nullptr);

  int SendSequence() const { return m_sendSequence; }
  // Frames dropped so far (bad checks, duplicates, no free slot).
  int DroppedFrames() const;

 private:
  struct Slot {
    bool waiting = false;
    uint32_t sender = 0;
    int sequence = 0;
    int type = 0;
    uint64_t arrival = 0;
    std::vector<uint8_t> payload;
  };
  struct Sender {
    qor::net::FrameStream stream;
    int readMark = 0;  // one past the last sequence delivered; 0 before the first
  };
  void Reset();
  Sender* StreamOf(uint32_t sender);
  void CutFrames(uint32_t sender, Sender& from);
  // Hands received bytes to their sender's stream; false when some had to
  // be kept back in the carry.
  bool Feed(uint32_t sender, const uint8_t* bytes, size_t n);
  bool IsStale(const Sender& from, uint32_t sender, int sequence) const;
  int FreeSlot() const;

  int m_kind;
  std::unique_ptr<CCommLink> m_transport;
  std::map<uint32_t, std::unique_ptr<Sender>> m_senders;
  std::array<Slot, kSlotCount> m_slots;
  int m_sendSequence = qor::net::kFirstSequence;
  uint64_t m_arrivals = 0;
  std::vector<uint8_t> m_carry;
  uint32_t m_carrySender = 0;
  int m_droppedHere = 0;
};
