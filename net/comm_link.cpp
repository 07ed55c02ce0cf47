/*
 * Carries messages between two players' programs over a session. A receive thread waits for the
 * second player, then copies each arriving message into a byte ring, which the main thread empties
 * in pieces. The ring's indexes are atomics; the mutex and two condition variables serve only for
 * sleeping and waking when the ring is full or empty. Join or Host opens the session and starts
 * the thread. PollConnected must then succeed before Send or Read does anything, and Disconnect
 * joins the thread before it lets go of the session.
 */
#include "net/comm_link.h"

#include <algorithm>
#include <cstring>

#include "common/app_services.h"

namespace qor::net {

namespace {
// Works as a mask because the capacity is a power of two: the indexes run on freely, and masking
// gives the place in the buffer.
constexpr uint32_t kMask = ReceiveRing::kCapacity - 1;
// How long the receive thread waits in one go before it looks at its stop
// flag again.
constexpr Millis kSlice{50};
}  // namespace

// Splits the copy where the buffer ends: 8 bytes at index 32766 put 2 at the end and 6 at the
// front. The caller has already checked the room.
void ReceiveRing::CopyIn(uint32_t at, const uint8_t* p, size_t n) {
  const size_t start = at & kMask;
  const size_t first = std::min(n, kCapacity - start);
  std::memcpy(m_bytes.data() + start, p, first);
  if (n > first) std::memcpy(m_bytes.data(), p + first, n - first);
}

void ReceiveRing::CopyOut(uint32_t at, uint8_t* p, size_t n) const {
  const size_t start = at & kMask;
  const size_t first = std::min(n, kCapacity - start);
  std::memcpy(p, m_bytes.data() + start, first);
  if (n > first) std::memcpy(p + first, m_bytes.data(), n - first);
}

bool ReceiveRing::TryPush(uint32_t sender, const uint8_t* bytes, size_t length) {
  if (length == 0 || length > MaxMessage()) return false;
  // Only the writer changes m_write, so a relaxed load is enough. The acquire on m_read pairs with
  // the release in Read: bytes counted as free have really been copied out.
  const uint32_t write = m_write.load(std::memory_order_relaxed);
  const uint32_t read = m_read.load(std::memory_order_acquire);
  // The unsigned difference stays right when the indexes wrap past 32 bits. With write 40000 and
  // read 10000, 30000 bytes are in use and 2768 free, so a message of 2760 bytes plus its header
  // just fits.
  if (kCapacity - (write - read) < kHeader + length) return false;
  uint8_t header[kHeader];
  for (int i = 0; i < 4; ++i) {
    // Lowest byte first, the order in which Read puts the two numbers together again: length 300
    // is stored as 44, 1, 0, 0.
    header[i] = uint8_t(sender >> (8 * i));
    header[4 + i] = uint8_t(uint32_t(length) >> (8 * i));
  }
  CopyIn(write, header, kHeader);
  CopyIn(write + kHeader, bytes, length);
  // The bytes are in place before the reader can see them.
  m_write.store(write + uint32_t(kHeader + length), std::memory_order_release);
  return true;
}

bool ReceiveRing::HasData() const {
  return m_left > 0 || m_read.load(std::memory_order_relaxed) != m_write.load(std::memory_order_acquire);
}

size_t ReceiveRing::Read(uint8_t* out, size_t capacity, uint32_t* sender) {
  uint32_t read = m_read.load(std::memory_order_relaxed);
  const uint32_t write = m_write.load(std::memory_order_acquire);
  // A header is read only when the message before it is used up. A 100-byte message read with
  // capacity 60 gives 60 bytes, then 40, both under the same m_sender.
  if (m_left == 0) {
    if (read == write) return 0;
    uint8_t header[kHeader];
    CopyOut(read, header, kHeader);
    m_sender = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 |
               uint32_t(header[3]) << 24;
    m_left = uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 |
             uint32_t(header[7]) << 24;
    read += kHeader;
  }
  const size_t n = std::min<size_t>(capacity, m_left);
  CopyOut(read, out, n);
  m_left -= uint32_t(n);
  if (sender) *sender = m_sender;
  // The room is free for the writer only once copied out.
  m_read.store(read + uint32_t(n), std::memory_order_release);
  return n;
}

void ReceiveRing::Clear() {
  m_read.store(m_write.load(std::memory_order_acquire), std::memory_order_release);
  // Without this, the next Read would take a new message's header for the rest of the old one.
  m_left = 0;
}

SessionOpener DirectOpener(std::function<std::unique_ptr<SessionService>()> make) {
  return [make = std::move(make)](const OpenRequest& request) -> std::unique_ptr<SessionService> {
    std::unique_ptr<SessionService> session = make ? make() : nullptr;
    auto tell = [](const char* text) { AfxMessageBox(text, "Error", MsgButtons::Ok, MsgIcon::Error); };
    if (!session) {
      tell("Error initializing DirectPlay object.");
      return nullptr;
    }
    if (!request.joining) {
      if (session->Create("Harrow", 2, request.password, request.playerName)) return session;
      tell("Could not create session.");
      return nullptr;
    }
    switch (session->JoinAddress(request.address, request.password, request.playerName, kJoinTimeout)) {
      case JoinResult::Joined: return session;
      case JoinResult::WrongPassword: tell("The password you entered was incorrect."); break;
      case JoinResult::NameTaken: tell("Could not create player."); break;
      default: tell("Could not join session."); break;
    }
    return nullptr;
  };
}

}  // namespace qor::net

using namespace qor::net;

CCommLink::CCommLink() = default;
CCommLink::~CCommLink() = default;

int CCommLink::Read(uint8_t* destination, int capacity, uint32_t* sender) {
  // A negative capacity would turn into a huge size_t in the cast below.
  if (capacity <= 0) return 0;
  return int(m_ring.Read(destination, size_t(capacity), sender));
}

int CCommLink::PollConnected() {
  if (!m_peerPresent) return 0;
  m_connected = true;
  return 1;
}

// Open copies these texts into its request, so they must be set before Join or Host.
void CCommLink::SetIdentity(const std::string& playerName, const std::string& password) {
  m_playerName = playerName;
  m_password = password;
}

void CCommLink::SetIdentity(const std::string& playerName, const std::string& password,
                            const std::string& address) {
  SetIdentity(playerName, password);
  m_address = address;
}

CSessionLink::CSessionLink(int kind, SessionOpener opener) : m_kind(kind), m_opener(std::move(opener)) {}

CSessionLink::~CSessionLink() { Disconnect(); }

// An open link answers 1 whichever way it was opened. After a failure m_opened stays false, so a
// later call runs the opener again.
int CSessionLink::Open(int joining) {
  if (m_opened) return 1;
  OpenRequest request;
  request.joining = joining != 0;
  request.playerName = m_playerName;
  request.password = m_password;
  request.address = m_address;
  m_session = m_opener ? m_opener(request) : nullptr;
  m_opened = m_session != nullptr;
  return m_opened ? 1 : 0;
}

int CSessionLink::Join(const std::string&) {
  if (m_joiningStarted) return 1;
  if (!Open(1)) return 0;
  StartWaiter();
  m_joiningStarted = true;
  return 1;
}

int CSessionLink::Host(const std::string&) {
  if (m_hostingStarted) return 1;
  if (!Open(0)) return 0;
  StartWaiter();
  m_hostingStarted = true;
  return 1;
}

void CSessionLink::StartWaiter() {
  // A thread that ended on a loss stays joinable until StopThreads joins it, and assigning over a
  // joinable std::thread ends the program.
  if (m_thread.joinable()) return;
  m_stop = false;
  m_lost = false;
  m_lossTold = false;
  m_thread = std::thread([this] { Run(); });
}

void CSessionLink::Run() {
  // The reference holds for the thread's whole life, since Disconnect joins before it resets
  // m_session.
  SessionService& session = *m_session;
  while (!m_stop && !session.WaitForPlayers(2, kSlice)) {
    if (session.IsLost() || !session.IsOpen()) {
      MarkLost();
      return;
    }
  }
  if (m_stop) return;
  m_peerPresent = true;
  Received message;
  while (!m_stop) {
    const ReceiveResult r = session.ReceiveNextMessage(message, kSlice);
    if (r == ReceiveResult::Lost) {
      MarkLost();
      return;
    }
    if (r != ReceiveResult::Message) continue;
    // A message no frame can fill is not a frame: dropped alone.
    if (message.bytes.empty() || message.bytes.size() > ReceiveRing::MaxMessage()) continue;
    std::unique_lock<std::mutex> lock(m_roomMutex);
    // While the ring is full nothing more is taken from the session. The wait gives up the mutex,
    // so the reader can get in to signal room.
    while (!m_stop && !m_ring.TryPush(message.sender, message.bytes.data(), message.bytes.size()))
      m_room.wait_for(lock, kSlice);
    m_arrived.notify_all();
  }
}

void CSessionLink::MarkLost() {
  {
    // Set under the mutex so that WaitForData cannot miss the loss between its test and its sleep.
    const std::lock_guard<std::mutex> lock(m_roomMutex);
    m_lost = true;
  }
  m_arrived.notify_all();
}

void CSessionLink::StopThreads() {
  m_stop = true;
  // Should this wake-up come just before the thread starts waiting, the thread still sees m_stop
  // after one slice at most.
  m_room.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

int CSessionLink::Disconnect() {
  // Must come first: the thread uses the session, and the ring may be cleared only with no writer
  // running. A second call finds nothing left to close and does no harm.
  StopThreads();
  if (m_opened && m_session) m_session->Close();
  m_session.reset();
  m_ring.Clear();
  m_peerPresent = false;
  m_connected = false;
  m_opened = false;
  m_joiningStarted = false;
  m_hostingStarted = false;
  return 1;
}

std::string CSessionLink::GetLocalAddress() {
  if (m_kind != 3 || !m_session) return "";
  return m_session->LocalAddress();
}

int CSessionLink::Send(const uint8_t* bytes, int length, int toTeam, const std::string& playerName) {
  if (!m_connected || !m_session || length < 0) return 0;
  return m_session->SendToPlayers(bytes, size_t(length), toTeam != 0, playerName) ? 1 : 0;
}

int CSessionLink::Read(uint8_t* destination, int capacity, uint32_t* sender) {
  if (!m_connected) return 0;
  const int n = CCommLink::Read(destination, capacity, sender);
  if (n > 0) {
    // Through the lock, so that the receive thread, between finding the ring
    // full and waiting, cannot miss the room made.
    { std::lock_guard<std::mutex> lock(m_roomMutex); }
    m_room.notify_one();
  }
  return n;
}

bool CSessionLink::WaitForData(qor::net::Millis wait) {
  // Messages that arrived before a loss still count as data, so the result is true until they are
  // read.
  std::unique_lock<std::mutex> lock(m_roomMutex);
  // The receive thread pushes under the lock, so no message slips in
  // between the look at the ring and the wait.
  return m_arrived.wait_for(lock, wait, [this] { return m_ring.HasData() || m_lost || m_stop; }) &&
         m_ring.HasData();
}

void CSessionLink::TellLoss() {
  if (m_lossTold) return;
  // Set before the box opens, so a call made while it is showing returns at once.
  m_lossTold = true;
  qor::AfxMessageBox("Opponent disconnected", "DirectPlay Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
}

int CSessionLink::PollConnected() {
  if (m_lost) {
    TellLoss();
    m_connected = false;
    return 0;
  }
  int count = 0;
  // m_peerPresent stays set once the second player has come; the player count is what shows that
  // one has left.
  if (!m_session || !m_session->CountPlayers(count) || count < 2 || !m_peerPresent) {
    m_connected = false;
    return 0;
  }
  m_connected = true;
  return 1;
}
