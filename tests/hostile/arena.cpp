/*
 * Runs a hosted game and its remote players inside one process and measures what the traffic costs
 * the game. The constructor hosts a session, lets the players join over loopback and only then
 * takes the baselines. After that, Pump alternates the game's dispatch with Sample, which empties
 * the players' queues and updates the peaks. RawPeer stands outside the session classes: it drives
 * its own socket with blocking writes and short runs of its own io_context, so a test decides
 * exactly which bytes reach the port.
 */
#include "tests/hostile/arena.h"

#include <sys/resource.h>
#include <time.h>

#include <fstream>
#include <sstream>

namespace qor::hostile {

using asio::ip::tcp;
using namespace qor::net;

namespace {

// Looks for the line that starts with the name and a colon and reads the number after it; the
// padding is skipped and a unit such as kB is ignored. Returns 0 when the field is not found.
long StatusField(const char* name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(name) + ":";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) == 0) {
      std::istringstream rest(line.substr(key.size()));
      long v = 0;
      rest >> v;
      return v;
    }
  }
  return 0;
}

}  // namespace

// The kernel gives VmRSS in units of 1024 bytes.
size_t ResidentBytes() { return size_t(StatusField("VmRSS")) * 1024; }
int ThreadCount() { return int(StatusField("Threads")); }

Millis ProcessCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto us = [](const timeval& t) { return int64_t(t.tv_sec) * 1000000 + t.tv_usec; };
  // User and system time are added in microseconds before dividing, so the remainder is lost only
  // once.
  return Millis((us(usage.ru_utime) + us(usage.ru_stime)) / 1000);
}

// --- the application --------------------------------------------------------------------

MsgResult ArenaApp::MessageBox(const std::string& text, const std::string&, MsgButtons buttons, MsgIcon) {
  ++boxes;
  // Only 64 texts are kept, so a stream of boxes cannot itself inflate the measured memory;
  // `boxes` goes on counting.
  if (texts.size() < 64) texts.push_back(text);
  ++depth;
  deepest = std::max(deepest, depth);
  // The idle step may open another box and come back into this method. A box opened inside a box
  // makes `depth` 2, and `deepest` remembers that after both have closed.
  if (idleInBox) idleInBox();
  --depth;
  if (buttons == MsgButtons::Ok) return MsgResult::Ok;
  return answer;
}

bool ArenaApp::Told(const std::string& part) const {
  for (const std::string& t : texts) {
    if (t.find(part) != std::string::npos) return true;
  }
  return false;
}

// --- the attacker's raw connection ------------------------------------------------------------

RawPeer::RawPeer(uint16_t port) : m_socket(m_io) {
  std::error_code ec;
  m_socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
  m_connected = !ec;
}

RawPeer::~RawPeer() {
  Stop();
  std::error_code ec;
  m_socket.close(ec);
}

bool RawPeer::Write(const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  asio::write(m_socket, asio::buffer(bytes), ec);
  return !ec;
}

// Sends the introduction and reads until one whole packet has been put together, however the
// stream splits it. The result is nullopt if the write fails, the connection ends, the splitter
// rejects the bytes or five seconds pass. `refusal` is filled only by a Refused packet that
// decodes.
std::optional<wire::Kind> RawPeer::Hello(const std::string& name, const std::string& password,
                                         JoinResult* refusal) {
  wire::Hello hello;
  hello.application = ApplicationId();
  hello.name = name;
  hello.password = password;
  if (!Write(wire::EncodeHello(hello))) return std::nullopt;
  // The answer: one packet, read within a few seconds.
  wire::PacketSplitter splitter;
  std::vector<uint8_t> packet;
  std::array<uint8_t, 1024> buffer{};
  std::optional<wire::Kind> kind;
  std::function<void()> read = [&] {
    m_socket.async_read_some(asio::buffer(buffer), [&](std::error_code ec, size_t n) {
      if (ec || !splitter.Feed(buffer.data(), n)) return;
      if (splitter.Next(packet)) {
        kind = wire::Kind(packet[0]);
        if (refusal && *kind == wire::Kind::Refused) {
          if (auto r = wire::DecodeRefused(packet.data(), packet.size())) *refusal = *r;
        }
        return;
      }
      read();
    });
  };
  read();
  // An io_context that ran out of work stays stopped, so it must be restarted before each new run.
  m_io.restart();
  m_io.run_for(Millis(5000));
  return kind;
}

void RawPeer::Flood(std::vector<uint8_t> bytes) {
  m_stop = false;
  // The thread owns its copy of the bytes. Call Stop before another Flood, since assigning to a
  // thread that is still joinable ends the program.
  m_flood = std::thread([this, bytes = std::move(bytes)] {
    while (!m_stop) {
      std::error_code ec;
      asio::write(m_socket, asio::buffer(bytes), ec);
      if (ec) return;
    }
  });
}

void RawPeer::Stop() {
  m_stop = true;
  if (m_flood.joinable()) {
    // A write blocked on a full socket ends with the socket.
    std::error_code ec;
    m_socket.shutdown(tcp::socket::shutdown_both, ec);
    m_flood.join();
  }
}

bool RawPeer::ClosedByHost(Millis wait) {
  bool closed = false;
  std::array<uint8_t, 4096> buffer{};
  std::function<void()> read = [&] {
    m_socket.async_read_some(asio::buffer(buffer), [&](std::error_code ec, size_t) {
      if (ec) {
        // Data is read and dropped; any error except our own cancel counts as closed, be it an
        // orderly end or a reset.
        closed = ec != asio::error::operation_aborted;
        return;
      }
      read();
    });
  };
  read();
  m_io.restart();
  m_io.run_for(wait);
  std::error_code ec;
  // The pending read refers to locals of this method, so it is cancelled and its handler run
  // before they go away.
  m_socket.cancel(ec);
  m_io.restart();
  m_io.run_for(Millis(50));
  return closed;
}

// --- the arena ------------------------------------------------------------------------------

Arena::Arena(Options options) : m_password(options.password) {
  tcp.listenAddress = "127.0.0.1";
  tcp.listAddresses = {"127.0.0.1"};
  tcp.discoveryPort = 0;  // set below: a free one
  {
    // Binding to port 0 lets the system pick a free one. The socket closes with this block, which
    // frees the port for the session.
    asio::io_context io;
    asio::ip::udp::socket s(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    tcp.discoveryPort = s.local_endpoint().port();
  }
  tcp.helloTimeout = options.helloTimeout;
  tcp.beatInterval = Millis(100);
  tcp.silenceLimit = Millis(1500);
  // Copied so that the lambda holds its own values and does not depend on the arena.
  const TcpOptions hostOptions = tcp;
  const int maxPlayers = options.maxPlayers;
  auto transport = std::make_unique<CSessionLink>(
      CMessage::kDirectKind,
      [hostOptions, maxPlayers](const OpenRequest& r) -> std::unique_ptr<SessionService> {
        auto s = std::make_unique<TcpSession>(hostOptions);
        if (!s->Create("Arena", maxPlayers, r.password, r.playerName)) return nullptr;
        return s;
      });
  transport->SetIdentity("Anna", options.password);
  // Ownership moves into the link below; this pointer stays valid for reading the session's port
  // once hosting has begun.
  CSessionLink* raw = transport.get();
  auto link = std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport));
  link->Open(0);
  link->Host("");
  game.AttachLink(std::move(link), 2);
  if (auto* session = dynamic_cast<TcpSession*>(raw->Session())) m_port = session->SessionPort();
  if (options.withBob) m_bob = Join("Bob");
  if (options.withMallory) m_mallory = Join("Mallory");
  if (m_bob || m_mallory) WaitConnected(Millis(3000));
  // Taken after the joins, so the memory and threads of the host and its players belong to the
  // baseline.
  m_baseMemory = m_peak = ResidentBytes();
  m_baseThreads = m_maxThreads = ThreadCount();
  m_longest = Millis(0);
  m_dispatches = 0;
}

Arena::~Arena() {
  // The players leave before the host ends its session.
  m_mallory.reset();
  m_bob.reset();
  game.QuitSession();
}

std::unique_ptr<TcpSession> Arena::Join(const std::string& name) {
  auto s = std::make_unique<TcpSession>(tcp);
  if (s->JoinAddress(Address(), m_password, name, Millis(5000)) != JoinResult::Joined) return nullptr;
  return s;
}

SessionService& Arena::Hosted() {
  return *dynamic_cast<CSessionLink*>(game.Link()->GetTransport())->Session();
}

bool Arena::SendRaw(TcpSession& from, const std::vector<uint8_t>& bytes, const std::string& to) {
  return from.SendToPlayers(bytes.data(), bytes.size(), false, to);
}

bool Arena::SendFrame(TcpSession& from, int type, const std::string& payload, const std::string& to) {
  int& sequence = m_sequences[&from];
  // A new map entry is 0, which stands for a sender that has sent nothing yet. Each sender has its
  // own count, which runs up to kSequenceLimit - 1 and then starts again at kFirstSequence.
  if (sequence == 0) sequence = kFirstSequence;
  const std::vector<uint8_t> frame =
      EncodeFrame(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), sequence, type);
  if (++sequence >= kSequenceLimit) sequence = kFirstSequence;
  return SendRaw(from, frame, to);
}

void Arena::Sample() {
  // The well-behaved players read what reaches them, as their games would.
  for (TcpSession* peer : {m_bob.get(), m_mallory.get()}) {
    Received r;
    // The cap ends the loop even if messages arrive as fast as they are read.
    for (int i = 0; peer && i < 100000 && peer->ReceiveNextMessage(r, Millis(0)) == ReceiveResult::Message;
         ++i) {
    }
  }
  m_peak = std::max(m_peak, ResidentBytes());
  m_maxThreads = std::max(m_maxThreads, ThreadCount() - attackerThreads);
}

Millis Arena::ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::duration_cast<Millis>(std::chrono::seconds(t.tv_sec) +
                                            std::chrono::nanoseconds(t.tv_nsec));
}

// `until` is tested before each dispatch, so a condition that already holds costs none and gives
// true. A dispatch that returns false ends the run at once.
bool Arena::Pump(Millis time, const std::function<bool()>& until) {
  const auto end = std::chrono::steady_clock::now() + time;
  bool result = true;
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    if (until && until()) break;
    // The processor time of the window's thread: what an attack costs the
    // window, whatever else the machine runs beside the test.
    const Millis start = ThreadCpuTime();
    result = game.DispatchNetworkMessages();
    m_longest = std::max(m_longest, ThreadCpuTime() - start);
    ++m_dispatches;
    Sample();
    if (!result) break;
    std::this_thread::sleep_for(Millis(2));
  }
  Sample();
  return result;
}

bool Arena::WaitConnected(Millis time) {
  // Only once connected does the game dispatch: before, a dispatch would
  // find the link broken.
  const auto end = std::chrono::steady_clock::now() + time;
  while (!game.Link()->IsConnected()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(Millis(5));
  }
  return true;
}

bool Arena::BobStillHeard() {
  if (!m_bob) return false;
  // Clearing keeps an earlier line from passing for this one, and makes room, because the host
  // stops adding chat once it holds 65536 characters.
  host.chat.clear();
  if (!SendFrame(*m_bob, msg::kChat, "Bob->still here\r\n")) return false;
  Pump(Millis(5000), [this] { return host.chat.find("still here") != std::string::npos; });
  if (host.chat.find("still here") == std::string::npos) {
    std::printf("Bob not heard: roster %zu, bob open %d, link %d, boxes %d\n", Hosted().Players().size(),
                int(m_bob->IsOpen()), game.Link() ? game.Link()->IsConnected() : -1, app.boxes);
    for (const std::string& t : app.texts) std::printf("  told: %s\n", t.c_str());
  }
  return host.chat.find("still here") != std::string::npos;
}

}  // namespace qor::hostile
