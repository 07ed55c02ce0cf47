#include "net/message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/app_services.h"
#include "net/comm_link.h"

namespace qor::net {

namespace {

constexpr uint8_t kStart = 0x02;
constexpr uint8_t kEnd = 0x03;
constexpr size_t kHeaderText = 30;  // the five fields after the start marker
// Senders a link keeps apart; more than a session can hold.
constexpr size_t kMaxSenders = 32;

// The first three-byte marker of `b` in [from, to); `to` when none. The
// library's byte search jumps to each candidate: most bytes of a frame are
// payload, and a byte-by-byte loop over them was most of what cutting cost.
size_t FindMarker(const uint8_t* p, size_t from, size_t to, uint8_t b) {
  if (to < 3) return to;
  const size_t last = to - 3;  // the last place a marker may begin
  for (size_t i = from; i <= last; ++i) {
    // Markers often stand side by side (a hostile sender's runs of them):
    // the next byte is looked at before the search is asked.
    if (p[i] != b) {
      const auto* hit = static_cast<const uint8_t*>(std::memchr(p + i, b, last + 1 - i));
      if (hit == nullptr) return to;
      i = static_cast<size_t>(hit - p);
    }
    if (p[i + 1] == b && p[i + 2] == b) return i;
  }
  return to;
}

// A five-digit field; -1 when any byte is not a digit.
int Field(const uint8_t* p) {
  int v = 0;
  for (int i = 0; i < 5; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

void PutField(uint8_t* p, unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%05u", v);
  std::memcpy(p, text, 5);
  p[5] = ' ';
}

// Where a sequence number stands after the read mark, counting around the
// wrap: 0 is the mark itself.
int Ahead(int sequence, int mark) {
  return ((sequence - mark) % kSequenceCount + kSequenceCount) % kSequenceCount;
}

}  // namespace

uint16_t PayloadChecksum(const uint8_t* payload, size_t length) {
  // The sum of the bytes modulo 65536, 32 bytes at a time: each word's
  // bytes are added pairwise into four 16-bit lanes of one of two sums,
  // which are gathered before any lane could overflow (at most 2 * 255 a
  // word, 128 words a sum).
  constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
  auto gather = [](uint64_t lanes) {
    return (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
  };
  uint64_t total = 0;
  size_t i = 0;
  while (length - i >= 32) {
    uint64_t a = 0, b = 0;
    for (int round = 0; round < 64 && length - i >= 32; ++round, i += 32) {
      uint64_t w[4];
      std::memcpy(w, payload + i, 32);
      a += (w[0] & kLow) + ((w[0] >> 8) & kLow) + (w[1] & kLow) + ((w[1] >> 8) & kLow);
      b += (w[2] & kLow) + ((w[2] >> 8) & kLow) + (w[3] & kLow) + ((w[3] >> 8) & kLow);
    }
    total += gather(a) + gather(b);
  }
  for (; i < length; ++i) total += payload[i];
  return uint16_t(total);
}

std::vector<uint8_t> EncodeFrame(const uint8_t* payload, size_t length, int sequence, int type) {
  if (length > kMaxPayload || sequence < 0 || sequence > 99999 || type < 0 || type > 99999) return {};
  std::vector<uint8_t> frame(length + kFrameOverhead);
  uint8_t* p = frame.data();
  p[0] = p[1] = p[2] = kStart;
  PutField(p + 3, unsigned(length));
  PutField(p + 9, PayloadChecksum(payload, length));
  PutField(p + 15, unsigned(sequence));
  PutField(p + 21, unsigned(type));
  std::memcpy(p + 27, "00000 ", 6);
  if (length > 0) std::memcpy(p + 33, payload, length);
  p[33 + length] = p[34 + length] = p[35 + length] = kEnd;
  return frame;
}

size_t FrameStream::Append(const uint8_t* bytes, size_t n) {
  const size_t take = std::min(n, Room());
  if (take == 0) return 0;
  // Moved to the front only when the tail has no room: each byte is moved
  // a bounded number of times.
  if (kReceiveBufferSize - m_end < take) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_head, m_end - m_head);
    m_end -= m_head;
    m_head = 0;
  }
  const size_t before = m_end;
  std::memcpy(m_buffer.data() + m_end, bytes, take);
  m_end += take;
  // The text may straddle what was there and what came.
  static const char kText[] = "NO CARRIER";
  const size_t from = std::max(m_head, before >= sizeof kText - 2 ? before - (sizeof kText - 2) : 0);
  const uint8_t* b = m_buffer.data();
  for (size_t at = from; !m_noCarrier && at + (sizeof kText - 1) <= m_end;) {
    const auto* hit = static_cast<const uint8_t*>(std::memchr(b + at, kText[0], m_end - at));
    if (hit == nullptr) break;
    at = static_cast<size_t>(hit - b);
    m_noCarrier = at + (sizeof kText - 1) <= m_end && std::memcmp(b + at, kText, sizeof kText - 1) == 0;
    ++at;
  }
  return take;
}

size_t FrameStream::FirstStart() const {
  const size_t fill = Fill();
  if (m_start == kNone) {
    const size_t s = FindMarker(Data(), m_startFrom, fill, kStart);
    if (s == fill) {
      m_startFrom = fill >= 2 ? fill - 2 : 0;
      return fill;
    }
    m_start = s;
    m_endFrom = s + 3;
  }
  return m_start;
}

bool FrameStream::HasCompleteFrame() const {
  const size_t fill = Fill();
  const size_t start = FirstStart();
  if (start == fill) return false;
  const size_t end = FindMarker(Data(), std::max(m_endFrom, start + 3), fill, kEnd);
  if (end == fill) {
    m_endFrom = std::max(start + 3, fill >= 2 ? fill - 2 : 0);
    return false;
  }
  // No end marker begins before this one: the cut that follows, and the
  // next ask, need not search the payload again.
  m_endFrom = end;
  return true;
}

void FrameStream::RemoveFront(size_t n) {
  n = std::min(n, Fill());
  m_head += n;
  if (m_head == m_end) m_head = m_end = 0;
  // What the searches found moves with the front.
  if (m_start != kNone && m_start >= n) {
    m_start -= n;
    m_endFrom -= std::min(m_endFrom, n);
  } else {
    m_start = kNone;
    m_startFrom = 0;
  }
}

bool FrameStream::Cut(Frame& frame) {
  if (!HasCompleteFrame()) return false;
  const uint8_t* p = Data();
  const size_t fill = Fill();
  const size_t start = FirstStart();
  const size_t end = FindMarker(p, std::max(m_endFrom, start + 3), fill, kEnd);
  size_t text = start;
  while (text < end && p[text] == kStart) ++text;
  // Everything up to the first byte after the end marker's run goes.
  size_t next = end;
  while (next < fill && p[next] == kEnd) ++next;

  bool good = end - text >= kHeaderText;
  int length = -1, checksum = -1, sequence = -1, type = -1;
  if (good) {
    length = Field(p + text);
    checksum = Field(p + text + 6);
    sequence = Field(p + text + 12);
    type = Field(p + text + 18);
    good = length >= 0 && checksum >= 0 && sequence >= 0 && type >= 0 && size_t(length) <= kMaxPayload &&
           end - text >= kHeaderText + size_t(length) &&
           PayloadChecksum(p + text + kHeaderText, size_t(length)) == uint16_t(checksum % 65536);
  }
  if (good) {
    frame.sequence = sequence;
    frame.type = type;
    frame.payload.assign(p + text + kHeaderText, p + text + kHeaderText + length);
    RemoveFront(next);
    return true;
  }
  ++m_dropped;
  // A start marker inside what failed begins a frame of its own: only the
  // bytes before it go, so a frame behind a broken one is not lost with it.
  const size_t inner = FindMarker(p, text, end, kStart);
  if (inner < end) {
    RemoveFront(inner);
    // No end marker lies before `end`: the search for the inner frame's
    // goes on from there, not from its start again.
    m_start = 0;
    m_endFrom = end - inner;
  } else {
    RemoveFront(next);
  }
  return false;
}

namespace {

// Whether a frame whose start-marker run begins at `at` and ends at `text`
// may still complete in a full buffer of `fill` bytes that holds no end
// marker after it: the fields there so far are digits, the length fits a
// frame, the end marker the length puts has not arrived yet, and the frame
// fits the buffer once everything before it is gone.
bool MayStillComplete(const uint8_t* p, size_t at, size_t text, size_t fill) {
  const size_t limit = at + kReceiveBufferSize;
  if (text + kHeaderText + 3 > limit) return false;
  for (size_t field = 0; field < 4; ++field) {
    for (size_t i = 0; i < 5; ++i) {
      const size_t where = text + field * 6 + i;
      if (where >= fill) return true;
      if (p[where] < '0' || p[where] > '9') return false;
    }
  }
  const size_t length = size_t(Field(p + text));
  const size_t end = text + kHeaderText + length + 3;
  return length <= kMaxPayload && end > fill && end <= limit;
}

}  // namespace

void FrameStream::DropStalledPartial() {
  if (Fill() < kReceiveBufferSize || HasCompleteFrame()) return;
  // No frame completes in what is held. Everything before the last start
  // marker that may still begin one can never be part of a frame: it all
  // goes in one step, so a sender of endless partial frames costs no more
  // than a few scans of the bytes he sends.
  const uint8_t* p = Data();
  const size_t fill = Fill();
  size_t keep = 0;
  for (size_t at = FirstStart(); at < fill;) {
    size_t text = at;
    while (text < fill && p[text] == kStart) ++text;
    if (text == fill || MayStillComplete(p, at, text, fill)) keep = at;
    if (text == fill) break;
    at = FindMarker(p, text, fill, kStart);
  }
  // Nothing may still begin a frame: only the last two bytes can still
  // begin a marker.
  if (keep == 0) keep = fill - 2;
  RemoveFront(keep);
  ++m_dropped;
}

}  // namespace qor::net

using namespace qor::net;

CMessage::CMessage(int kind, std::unique_ptr<CCommLink> transport)
    : m_kind(kind), m_transport(std::move(transport)) {}

CMessage::~CMessage() = default;

void CMessage::Reset() {
  m_senders.clear();
  for (Slot& s : m_slots) s = Slot{};
  m_sendSequence = kFirstSequence;
  m_arrivals = 0;
  m_carry.clear();
}

int CMessage::Open(int joining) {
  Reset();
  return m_transport ? m_transport->Open(joining) : 0;
}

int CMessage::Close() { return m_transport ? m_transport->Close() : 0; }
int CMessage::Join(const std::string& text) { return m_transport ? m_transport->Join(text) : 0; }
int CMessage::Host(const std::string& text) { return m_transport ? m_transport->Host(text) : 0; }
int CMessage::Disconnect() { return m_transport ? m_transport->Disconnect() : 0; }
int CMessage::IsConnected() { return m_transport ? m_transport->PollConnected() : 0; }

int CMessage::SendFramedMessage(const uint8_t* payload, int length, int type, int toTeam,
                                const std::string& destination) {
  if (length < 0 || size_t(length) > kMaxPayload || (length > 0 && payload == nullptr)) {
    qor::AfxMessageBox("The message is too long to send.", "Error!", qor::MsgButtons::Ok,
                       qor::MsgIcon::Error);
    return 0;
  }
  std::vector<uint8_t> frame = EncodeFrame(payload, size_t(length), m_sendSequence, type);
  if (frame.empty()) return 0;
  if (++m_sendSequence >= kSequenceLimit) m_sendSequence = kFirstSequence;
  if (!m_transport || !m_transport->Send(frame.data(), int(frame.size()), toTeam, destination)) {
    qor::AfxMessageBox("You are not connected!", "", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return 0;
  }
  return 1;
}

CMessage::Sender* CMessage::StreamOf(uint32_t sender) {
  auto it = m_senders.find(sender);
  if (it != m_senders.end()) return it->second.get();
  if (m_senders.size() >= kMaxSenders) return nullptr;
  return m_senders.emplace(sender, std::make_unique<Sender>()).first->second.get();
}

int CMessage::FreeSlot() const {
  for (int i = 0; i < kSlotCount; ++i) {
    if (!m_slots[size_t(i)].waiting) return i;
  }
  return -1;
}

bool CMessage::IsStale(const Sender& from, uint32_t sender, int sequence) const {
  for (const Slot& s : m_slots) {
    if (s.waiting && s.sender == sender && s.sequence == sequence) return true;
  }
  if (from.readMark == 0) return false;
  // Behind the read mark (counting around the wrap): already delivered, or
  // passed over when a later one went first.
  return Ahead(sequence, from.readMark) >= kSequenceCount / 2;
}

void CMessage::CutFrames(uint32_t sender, Sender& from) {
  Frame frame;
  while (from.stream.HasCompleteFrame()) {
    const int slot = FreeSlot();
    if (slot < 0) return;  // the rest waits for a message to be read
    if (!from.stream.Cut(frame)) continue;
    if (frame.sequence < kFirstSequence || frame.sequence >= kSequenceLimit ||
        IsStale(from, sender, frame.sequence)) {
      ++m_droppedHere;
      continue;
    }
    Slot& s = m_slots[size_t(slot)];
    s.waiting = true;
    s.sender = sender;
    s.sequence = frame.sequence;
    s.type = frame.type;
    s.arrival = ++m_arrivals;
    s.payload = std::move(frame.payload);
  }
  from.stream.DropStalledPartial();
}

bool CMessage::Feed(uint32_t sender, const uint8_t* bytes, size_t n) {
  Sender* from = StreamOf(sender);
  if (from == nullptr) return true;  // a sender past any session's size
  size_t done = 0;
  for (;;) {
    done += from->stream.Append(bytes + done, n - done);
    CutFrames(sender, *from);
    if (from->stream.SawNoCarrier()) m_transport->SetCarrierLost();
    if (done == n) return true;
    if (from->stream.Room() == 0) break;
  }
  // The stream is full of whole frames waiting for slots: the rest waits.
  m_carrySender = sender;
  m_carry.assign(bytes + done, bytes + n);
  return false;
}

void CMessage::Poll() {
  if (!m_transport) return;
  for (auto& [sender, from] : m_senders) CutFrames(sender, *from);
  if (!m_carry.empty()) {
    std::vector<uint8_t> carry;
    carry.swap(m_carry);
    if (!Feed(m_carrySender, carry.data(), carry.size())) return;
  }
  // Reads while there is room; what cannot be kept yet stays in the carry,
  // so no whole frame is ever dropped for want of room.
  // Bounded by bytes and by reads: a flood of tiny messages is read as fast
  // as a few large ones, and no poll takes long.
  uint8_t chunk[4096];
  size_t taken = 0;
  for (int rounds = 0; rounds < 4096 && taken < 64 * sizeof chunk && m_transport->HasData(); ++rounds) {
    uint32_t sender = 0;
    const int n = m_transport->Read(chunk, int(sizeof chunk), &sender);
    if (n <= 0) break;
    taken += size_t(n);
    if (!Feed(sender, chunk, size_t(n))) break;
  }
}

int CMessage::PendingCount(int skipPoll) {
  if (!skipPoll) Poll();
  return int(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.waiting; }));
}

int CMessage::ReadMessage(uint8_t* destination, size_t capacity, int* length, uint32_t* sender) {
  Poll();
  // Each sender's next message in its own order; of those, the one that
  // arrived first.
  int best = -1;
  for (int i = 0; i < kSlotCount; ++i) {
    const Slot& s = m_slots[size_t(i)];
    if (!s.waiting) continue;
    const auto it = m_senders.find(s.sender);
    const int mark =
        it == m_senders.end() || it->second->readMark == 0 ? kFirstSequence : it->second->readMark;
    bool first = true;
    for (int k = 0; k < kSlotCount; ++k) {
      const Slot& o = m_slots[size_t(k)];
      if (k != i && o.waiting && o.sender == s.sender && Ahead(o.sequence, mark) < Ahead(s.sequence, mark)) {
        first = false;
        break;
      }
    }
    if (first && (best < 0 || s.arrival < m_slots[size_t(best)].arrival)) best = i;
  }
  if (best < 0) return 0;
  Slot& s = m_slots[size_t(best)];
  const size_t n = std::min(capacity, s.payload.size());
  if (n > 0) std::memcpy(destination, s.payload.data(), n);
  if (length) *length = int(n);
  if (sender) *sender = s.sender;
  if (Sender* from = StreamOf(s.sender)) {
    from->readMark = s.sequence + 1;
    if (from->readMark >= kSequenceLimit) from->readMark = kFirstSequence;
  }
  s.waiting = false;
  s.payload.clear();
  s.payload.shrink_to_fit();
  const int type = s.type;
  // Frames held back for want of a slot can come in now.
  if (Sender* from = StreamOf(s.sender)) CutFrames(s.sender, *from);
  return type;
}

int CMessage::DroppedFrames() const {
  int n = m_droppedHere;
  for (const auto& [sender, from] : m_senders) n += from->stream.Dropped();
  return n;
}
