/*
 * Carries a session over TCP with the host in the middle, and answers listing queries over UDP.
 * Create opens the acceptor and a SessionHub and admits the local player; Connect opens one socket
 * to a host and waits for its verdict. Each Impl has an I/O thread that does the work of its
 * connections, and other threads reach them by posting. Incoming packets go through Connection's
 * splitter to HostSide, which hands them to the hub, or to JoinSide, which feeds the
 * SessionService base. A packet that cannot be taken yet waits in m_held and pauses reading until
 * QueueDrained resumes it.
 */
#include "net/tcp_session.h"

#include <asio.hpp>
#include <atomic>
#include <deque>
#include <future>
#include <optional>
#include <thread>

#include "common/settings.h"
#include "net/hub_protocol.h"
#include "net/hub_reader.h"
#include "net/session_hub.h"

namespace qor::net {

namespace {

using asio::ip::tcp;
using asio::ip::udp;

// Bytes a connection may have waiting to be written before the peer counts
// as gone; each packet counts with what keeping it costs besides its bytes.
constexpr size_t kOutLimit = 1 << 20;
constexpr size_t kPacketOverhead = 64;
// Connections that have not introduced themselves yet, held at once: in
// all, and from one address.
constexpr size_t kMaxPending = 16;
constexpr size_t kMaxPendingPerAddress = 4;
// The pause after a failed accept (out of descriptors, say) before the
// next, doubling up to the longest.
constexpr Millis kFirstAcceptPause{50};
constexpr Millis kLongestAcceptPause{1000};

// Writes the packets of one socket in order, from the I/O thread.
class Outbox {
 public:
  // Reserves n bytes without a lock. When another thread changed the count meanwhile, the exchange
  // reloads now and the limit is tested again, so two posters cannot pass it together. Each
  // reservation is to be given back through Done with the same n.
  bool Accept(size_t n) {
    size_t now = m_pending.load();
    do {
      if (now + n > kOutLimit) return false;
    } while (!m_pending.compare_exchange_weak(now, now + n));
    return true;
  }
  void Done(size_t n) { m_pending.fetch_sub(n); }
  size_t Pending() const { return m_pending.load(); }

 private:
  std::atomic<size_t> m_pending{0};
};

}  // namespace

// Leading spaces are skipped and the number ends at the first other character, so " 6100x" gives
// 6100. Empty text, no digits, 0 and values above 65535 give the default port.
uint16_t DiscoveryPort(const Settings& settings) {
  const std::string text = settings.GetString("[session port]");
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return kDefaultDiscoveryPort;
  long port = 0;
  // The bound on port ends the loop before a long row of digits can overflow: "999999999" stops at
  // 99999, which the last line then turns down.
  for (size_t i = first; i < text.size() && text[i] >= '0' && text[i] <= '9' && port <= 65535; ++i)
    port = port * 10 + (text[i] - '0');
  return port > 0 && port <= 65535 ? uint16_t(port) : kDefaultDiscoveryPort;
}

// One socket with its reading and writing, on the I/O thread. The host has
// one per remote player; a joining player one to the host.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  explicit Connection(asio::io_context& io) : m_socket(io), m_timer(io), m_beat(io) {}
  virtual ~Connection() = default;

  tcp::socket& Socket() { return m_socket; }

  // Any thread: queues a packet unless too much is waiting already.
  bool Post(std::vector<uint8_t> packet) {
    // The bytes are reserved on the calling thread, so packets still on their way to the I/O
    // thread count towards the limit too. A 100-byte packet reserves 164.
    if (!m_outbox.Accept(packet.size() + kPacketOverhead)) return false;
    // The handler's self keeps the connection alive until it has run, and m_out is touched on the
    // I/O thread alone. This needs an object owned by a shared_ptr.
    asio::post(m_socket.get_executor(),
               [self = shared_from_this(), p = std::move(packet)]() mutable { self->Enqueue(std::move(p)); });
    return true;
  }
  void PostClose() {
    // Does not wait for packets that are still being written; CloseAfterWrites is the way to close
    // behind a last packet.
    asio::post(m_socket.get_executor(), [self = shared_from_this()] { self->Shut(); });
  }

  void StartReading() { Read(); }
  // Sends a beat every `interval` and closes the connection once nothing
  // has been heard from the peer for `silence`: a peer that goes quiet
  // must not hold its place in the session for ever.
  void StartBeats(Millis interval, Millis silence) {
    // Without this the default time point would make the peer look silent from the start, and the
    // first Beat would close the connection.
    m_lastHeard = std::chrono::steady_clock::now();
    m_beatInterval = interval;
    m_silence = silence;
    Beat();
  }
  // Resumes reading after a message was held back.
  void Resume() {
    // QueueDrained calls this for connections that are not paused as well. They must leave here,
    // as going on would start a second read beside the pending one.
    if (m_held.empty() || m_closed) return;
    // Handle empties m_held first, and the handler fills it again if there is still no room; the
    // connection then stays paused.
    if (!Handle(m_held)) return;
    if (!m_held.empty()) return;
    Process();
  }

  void Shut() {
    // Several paths can lead here for the same connection, and OnClosed must run once.
    if (m_closed) return;
    m_closed = true;
    std::error_code ec;
    m_timer.cancel();
    m_beat.cancel();
    m_socket.shutdown(tcp::socket::shutdown_both, ec);
    m_socket.close(ec);
    OnClosed();
  }
  // Closes once what is queued has been written.
  void CloseAfterWrites() {
    m_stopReading = true;
    // Behind the packets posted so far.
    asio::post(m_socket.get_executor(), [self = shared_from_this()] {
      // Earlier packets are in m_out by now, because posted handlers run in order. With a write
      // under way the closing is left to WriteNext, which does it when m_out is empty.
      self->m_closeAfterWrites = true;
      if (!self->m_writing) self->Shut();
    });
  }

 protected:
  // Handles one packet; false drops the connection. A handler that cannot
  // take its packet yet keeps it in m_held and reading pauses.
  virtual bool OnPacket(const std::vector<uint8_t>& packet) = 0;
  virtual void OnClosed() = 0;

  asio::steady_timer& Timer() { return m_timer; }
  bool Closed() const { return m_closed; }
  std::vector<uint8_t> m_held;

 private:
  bool Handle(const std::vector<uint8_t>& packet) {
    // The argument may be m_held itself, which the next line clears, so the handler gets a copy.
    std::vector<uint8_t> copy = packet;
    m_held.clear();
    if (!OnPacket(copy)) {
      Shut();
      return false;
    }
    return true;
  }
  void Read() {
    if (m_closed) return;
    m_socket.async_read_some(asio::buffer(m_buffer),
                             [self = shared_from_this()](std::error_code ec, size_t n) {
                               if (ec) {
                                 self->Shut();
                                 return;
                               }
                               // Any bytes count as a sign of life, even part of a packet, so a
                               // slow sender of a large packet is not taken for silent.
                               self->m_lastHeard = std::chrono::steady_clock::now();
                               if (!self->m_splitter.Feed(self->m_buffer.data(), n)) {
                                 self->Shut();
                                 return;
                               }
                               self->Process();
                             });
  }
  // Uses up the whole packets received before reading on. The exits that skip Read leave no read
  // pending, which is what pauses a connection.
  void Process() {
    std::vector<uint8_t> packet;
    while (!m_closed && m_splitter.Next(packet)) {
      if (!Handle(packet)) return;
      // The packets behind the held one stay in the splitter, so their order is kept.
      if (!m_held.empty()) return;  // paused until Resume
      if (m_stopReading) return;
    }
    // Running out of whole packets is normal and leads to the next read; a stream the splitter
    // reports as bad ends the connection.
    if (m_splitter.Bad()) {
      Shut();
      return;
    }
    Read();
  }
  void Enqueue(std::vector<uint8_t> packet) {
    if (m_closed) {
      // The packet will not be written, so its reservation goes back here.
      m_outbox.Done(packet.size() + kPacketOverhead);
      return;
    }
    m_out.push_back(std::move(packet));
    if (!m_writing) WriteNext();
  }
  void WriteNext() {
    // One write runs at a time, as the bytes of two overlapping writes could mix. The buffer
    // refers to the front element, which stays in place while packets are added behind it and is
    // removed by the handler.
    m_writing = true;
    asio::async_write(m_socket, asio::buffer(m_out.front()),
                      [self = shared_from_this()](std::error_code ec, size_t) {
                        self->m_outbox.Done(self->m_out.front().size() + kPacketOverhead);
                        self->m_out.pop_front();
                        if (ec) {
                          self->m_writing = false;
                          self->Shut();
                          return;
                        }
                        if (!self->m_out.empty()) {
                          self->WriteNext();
                          return;
                        }
                        self->m_writing = false;
                        if (self->m_closeAfterWrites) self->Shut();
                      });
  }

  void Beat() {
    if (m_closed) return;
    const auto now = std::chrono::steady_clock::now();
    // While reading waits for room in our own queue the peer is not silent.
    if (!m_held.empty()) m_lastHeard = now;
    // Silence is checked once per beat, so it may be noticed up to one interval after the limit.
    if (now - m_lastHeard > m_silence) {
      Shut();
      return;
    }
    // A refused beat is no error: a full outbox means that other packets are already waiting to go
    // out.
    Post(wire::EncodeBeat());
    m_beat.expires_after(m_beatInterval);
    m_beat.async_wait([self = shared_from_this()](std::error_code ec) {
      // Shut cancels the timer, which arrives here as an error and ends the chain, releasing its
      // hold on the connection.
      if (!ec) self->Beat();
    });
  }

  tcp::socket m_socket;
  asio::steady_timer m_timer;
  asio::steady_timer m_beat;
  std::chrono::steady_clock::time_point m_lastHeard{};
  Millis m_beatInterval{0};
  Millis m_silence{0};
  std::array<uint8_t, 8192> m_buffer{};
  wire::PacketSplitter m_splitter;
  std::deque<std::vector<uint8_t>> m_out;
  Outbox m_outbox;
  bool m_writing = false;
  bool m_closed = false;
  bool m_closeAfterWrites = false;
  bool m_stopReading = false;
};

struct TcpSession::Impl {
  // The work guard keeps run from returning while nothing is pending yet. The thread starts in the
  // body, when the members declared after it are built too.
  explicit Impl(TcpSession& owner) : owner(owner), work(io.get_executor()) {
    thread = std::thread([this] { io.run(); });
  }
  // The sockets are shut on the I/O thread, which owns them. With the guard gone, run returns once
  // the last handlers are done, and join waits for that. The I/O thread must therefore not destroy
  // its own Impl, or it would wait for itself.
  ~Impl() {
    asio::post(io, [this] { ShutAll(); });
    work.reset();
    thread.join();
  }
  void ShutAll();

  TcpSession& owner;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::thread thread;
  // Hosting.
  std::shared_ptr<SessionHub> hub;
  std::shared_ptr<LocalMember> local;
  std::optional<tcp::acceptor> acceptor;
  std::optional<udp::socket> discovery;
  // The pending receive of ServeQueries writes into asker and query, so they have to outlive that
  // function's call.
  udp::endpoint asker;
  std::array<uint8_t, 512> query{};
  // Weak pointers, so the list does not keep closed connections alive; Accept clears out the
  // expired ones.
  std::vector<std::weak_ptr<Connection>> connections;  // I/O thread only
  std::optional<asio::steady_timer> acceptPause;
  Millis nextAcceptPause = kFirstAcceptPause;
  PasswordGuard guesses;  // I/O thread only
  // Joining.
  std::shared_ptr<Connection> client;
  std::atomic<bool> shutting{false};
};

namespace {

// A remote player as the host sees it.
class HostSide : public Connection, public HubMember {
 public:
  HostSide(asio::io_context& io, TcpSession::Impl& impl, std::string address)
      : Connection(io), m_impl(impl), m_address(std::move(address)) {}

  const std::string& Address() const { return m_address; }
  // An id of 0 stands for a player not yet admitted; Admitted sets the real one.
  bool Introduced() const { return m_id != 0; }

  void Begin() {
    Timer().expires_after(m_impl.owner.Options().helloTimeout);
    Timer().async_wait([self = Self()](std::error_code ec) {
      // The id is tested too, because the timer may already have fired, with its handler queued,
      // when the admission cancels it.
      if (!ec && self->m_id == 0) self->Shut();
    });
    StartReading();
  }

  // The backlog is judged in Deliver instead, where Post refuses a packet that no longer fits.
  bool CanAccept(size_t) override { return true; }
  bool Deliver(uint32_t sender, const uint8_t* bytes, size_t length) override {
    return Post(wire::EncodeDeliver(sender, bytes, length));
  }
  void Roster(const std::vector<PlayerInfo>& players) override {
    // A player who misses a roster would go on with a wrong list of players, so the connection is
    // closed. It is done by posting, because Shut would call the hub's Remove from within the
    // hub's own call.
    if (!Post(wire::EncodeRoster(players))) PostClose();
  }
  void Dropped() override {
    // Set before the close is posted, so that OnClosed does not remove a player the hub has
    // dropped itself.
    m_left = true;
    PostClose();
  }
  void Admitted(uint32_t id, const std::string& sessionName) override {
    // Called from the admission on the I/O thread: the welcome goes before the
    // roster and any message.
    m_id = id;
    Post(wire::EncodeWelcome(id, sessionName));
  }

 protected:
  bool OnPacket(const std::vector<uint8_t>& p) override {
    const HubReading r = ReadPlayerPacket(*m_impl.hub, m_impl.guesses, Self(), m_address, m_id, p,
                                          std::chrono::steady_clock::now());
    switch (r.verdict) {
      case HubReading::Verdict::Handled: return true;
      case HubReading::Verdict::Admitted:
        // From here on the beats watch the connection in place of the introduction's time limit.
        Timer().cancel();
        StartBeats(m_impl.owner.Options().beatInterval, m_impl.owner.Options().silenceLimit);
        return true;
      case HubReading::Verdict::Refused:
        Post(wire::EncodeRefused(r.refusal));
        // Returning false would close the socket at once and could lose the refusal, so the packet
        // counts as handled and the close waits behind it.
        CloseAfterWrites();
        return true;
      // Process sees the filled m_held and pauses; Resume brings the same packet here again.
      case HubReading::Verdict::Held: m_held = p; return true;
      case HubReading::Verdict::Drop: return false;
    }
    return false;
  }
  void OnClosed() override {
    if (m_id != 0 && !m_left) m_impl.hub->Remove(m_id);
  }

 private:
  std::shared_ptr<HostSide> Self() { return std::static_pointer_cast<HostSide>(shared_from_this()); }

  TcpSession::Impl& m_impl;
  const std::string m_address;
  uint32_t m_id = 0;
  std::atomic<bool> m_left{false};
};

// This program's connection to the host it joined.
class JoinSide : public Connection {
 public:
  JoinSide(asio::io_context& io, TcpSession& owner) : Connection(io), m_owner(owner) {}
  std::promise<JoinResult> answer;

 protected:
  // A joiner takes one verdict, Welcome or Refused, and a second one drops the connection.
  // Messages are accepted after the verdict only.
  bool OnPacket(const std::vector<uint8_t>& p) override {
    switch (wire::Kind(p[0])) {
      case wire::Kind::Welcome: {
        const auto welcome = wire::DecodeWelcome(p.data(), p.size());
        if (!welcome || m_answered) return false;
        // The membership is opened before the answer is given, since the answer wakes Connect,
        // whose caller may use the session at once.
        m_owner.SetMembership(welcome->first, m_name);
        Answer(JoinResult::Joined);
        return true;
      }
      case wire::Kind::Refused: {
        const std::optional<JoinResult> r = wire::DecodeRefused(p.data(), p.size());
        if (!r || m_answered) return false;
        Answer(*r);
        // The false closes the connection. OnClosed then calls MarkLost, which has no effect on a
        // session that was not opened.
        return false;
      }
      case wire::Kind::Roster: {
        auto players = wire::DecodeRoster(p.data(), p.size());
        if (!players) return false;
        m_owner.SetRoster(std::move(*players));
        return true;
      }
      case wire::Kind::Deliver: {
        const std::optional<wire::Delivery> d = wire::DecodeDeliver(p.data(), p.size());
        if (!d || !m_answered) return false;
        // The whole packet is kept and decoded again on Resume. Reading stops meanwhile, so TCP's
        // flow control slows the host down.
        if (!m_owner.Deliver(d->sender, d->message.data(), d->message.size())) m_held = p;
        return true;
      }
      // There is nothing to do for a beat, as Read has already noted the time its bytes came in.
      case wire::Kind::Beat: return p.size() == 1;
      default: return false;
    }
  }
  void OnClosed() override {
    // A connection that ends before a verdict must still fulfil the promise, or Connect would sit
    // out its whole wait.
    if (!m_answered)
      Answer(JoinResult::Failed);
    else
      m_owner.MarkLost();
  }

 public:
  // Connect sets this before it posts anything to the I/O thread, so it needs no lock.
  std::string m_name;

 private:
  void Answer(JoinResult r) {
    // A promise can be fulfilled once; a second set_value would throw.
    if (m_answered) return;
    m_answered = true;
    answer.set_value(r);
  }
  TcpSession& m_owner;
  bool m_answered = false;
};

void ServeQueries(TcpSession::Impl& impl) {
  impl.discovery->async_receive_from(
      asio::buffer(impl.query), impl.asker, [&impl](std::error_code ec, size_t n) {
        // A closed socket ends the chain of receives. Other errors skip just this datagram, and
        // the next receive is started below.
        if (ec == asio::error::operation_aborted || !impl.discovery || !impl.discovery->is_open()) return;
        if (!ec && impl.hub && wire::IsQuery(impl.query.data(), n)) {
          SessionInfo s = impl.hub->Describe();
          // The port comes from the acceptor and not from the options, because Create may have had
          // to take a free one.
          s.port = impl.acceptor->local_endpoint().port();
          std::error_code sent;
          // A failed send is ignored: the asker then does not see the session in that listing.
          impl.discovery->send_to(asio::buffer(wire::EncodeAnswer(s)), impl.asker, 0, sent);
        }
        ServeQueries(impl);
      });
}

// Whether one more connection from `address` may wait for its
// introduction: connections that never introduce themselves must not use up
// the descriptors and the room of those that will.
bool RoomForPending(TcpSession::Impl& impl, const std::string& address) {
  size_t all = 0;
  size_t fromAddress = 0;
  for (const std::weak_ptr<Connection>& c : impl.connections) {
    // The cast holds because Accept is the one place that adds to this list, and it adds HostSide
    // objects.
    auto live = std::static_pointer_cast<HostSide>(c.lock());
    if (!live || live->Introduced()) continue;
    ++all;
    if (live->Address() == address) ++fromAddress;
  }
  // With 4 connections waiting from one address its fifth is refused, while the other 12 places
  // stay open to other addresses.
  return all < kMaxPending && fromAddress < kMaxPendingPerAddress;
}

void Accept(TcpSession::Impl& impl) {
  impl.acceptor->async_accept([&impl](std::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !impl.acceptor->is_open()) return;
    if (ec) {
      // Out of descriptors or memory: accepting again at once would only
      // spin. Pause, longer each time, and try again.
      impl.acceptPause.emplace(impl.io);
      impl.acceptPause->expires_after(impl.nextAcceptPause);
      // A run of failures waits 50, 100, 200, 400 and 800 ms, then 1000 each time, as 1600 is cut
      // to the longest pause. A successful accept starts again at 50.
      impl.nextAcceptPause = std::min(impl.nextAcceptPause * 2, kLongestAcceptPause);
      impl.acceptPause->async_wait([&impl](std::error_code e) {
        if (!e && impl.acceptor && impl.acceptor->is_open()) Accept(impl);
      });
      return;
    }
    impl.nextAcceptPause = kFirstAcceptPause;
    std::error_code option;
    // This fails when the peer has already gone; the socket is then closed below without taking a
    // place.
    const tcp::endpoint remote = socket.remote_endpoint(option);
    const std::string address = option ? std::string() : remote.address().to_string();
    std::erase_if(impl.connections, [](const std::weak_ptr<Connection>& c) { return c.expired(); });
    if (option || !RoomForPending(impl, address)) {
      socket.close(option);
    } else {
      auto side = std::make_shared<HostSide>(impl.io, impl, address);
      // Messages are small and must go at once.
      socket.set_option(tcp::no_delay(true), option);
      side->Socket() = std::move(socket);
      // Listed before Begin, so that the next accept already counts this connection as pending.
      impl.connections.push_back(side);
      side->Begin();
    }
    Accept(impl);
  });
}

}  // namespace

// Runs on the I/O thread, posted by the destructor of Impl. The listeners are closed first so that
// no new connection joins the list while it is being shut.
void TcpSession::Impl::ShutAll() {
  std::error_code ec;
  if (acceptPause) acceptPause->cancel();
  if (acceptor) acceptor->close(ec);
  if (discovery) discovery->close(ec);
  for (const std::weak_ptr<Connection>& c : connections) {
    if (auto live = c.lock()) live->Shut();
  }
  connections.clear();
  if (client) client->Shut();
}

TcpSession::TcpSession(TcpOptions options) : m_options(std::move(options)) {}

// The I/O thread calls into this object until it is joined, so it has to be stopped before the
// members go.
TcpSession::~TcpSession() { Close(); }

// An earlier session is closed in any case, even when the new one then fails. On the failing
// returns the local impl stops its thread and closes its sockets as it goes out of scope.
bool TcpSession::Create(const std::string& sessionName, int maxPlayers, const std::string& password,
                        const std::string& playerName) {
  Close();
  if (playerName.empty() || playerName.size() > kMaxPlayerName || password.size() > kMaxPassword)
    return false;
  auto impl = std::make_unique<Impl>(*this);
  std::error_code ec;
  const asio::ip::address listen = asio::ip::make_address(m_options.listenAddress, ec);
  if (ec) return false;
  impl->acceptor.emplace(impl->io);
  impl->acceptor->open(listen.is_v6() ? tcp::v6() : tcp::v4(), ec);
  // Each step runs if the one before it succeeded, so ec still holds the first failure at the end
  // of the chain.
  if (!ec) impl->acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) impl->acceptor->bind(tcp::endpoint(listen, m_options.sessionPort), ec);
  // Another program on this machine holds the port: any free one serves,
  // found by listing.
  if (ec && m_options.sessionPort != 0) impl->acceptor->bind(tcp::endpoint(listen, 0), ec);
  if (!ec) impl->acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return false;
  // Without the discovery port (another program holds it) the session can
  // still be joined by its address and port.
  impl->discovery.emplace(impl->io);
  impl->discovery->open(udp::v4(), ec);
  if (!ec) impl->discovery->set_option(udp::socket::reuse_address(true), ec);
  if (!ec) impl->discovery->bind(udp::endpoint(udp::v4(), m_options.discoveryPort), ec);
  if (ec) impl->discovery.reset();

  impl->hub = std::make_shared<SessionHub>(sessionName, maxPlayers, password, NewGuid());
  impl->local = std::make_shared<LocalMember>(this);
  // Opened ahead of the admission so that a message delivered during it is not discarded. The id
  // is unknown until Admit returns, hence the 0 and the second call below.
  SetMembership(0, playerName);
  uint32_t id = 0;
  if (impl->hub->Admit(impl->local, impl->hub->Instance(), playerName, password, id) != JoinResult::Joined) {
    impl->local->Detach();
    ResetMembership();
    return false;
  }
  SetMembership(id, playerName);
  Impl* raw = impl.get();
  // Remote players are let in after the host's own player is in the hub. The plain pointer is good
  // for the handler because the destructor of Impl joins the thread.
  asio::post(impl->io, [raw] {
    Accept(*raw);
    if (raw->discovery) ServeQueries(*raw);
  });
  m_impl = std::move(impl);
  return true;
}

// Works on its own socket and context, run by the calling thread, so an open session is not
// disturbed. The call takes the whole wait, because a new receive is started after each datagram.
std::vector<SessionInfo> TcpSession::Enumerate(Millis wait, bool all) {
  std::vector<SessionInfo> found;
  asio::io_context io;
  udp::socket socket(io);
  std::error_code ec;
  socket.open(udp::v4(), ec);
  if (ec) return found;
  socket.set_option(asio::socket_base::broadcast(true), ec);
  const std::vector<uint8_t> query = wire::EncodeQuery();
  for (const std::string& address : m_options.listAddresses) {
    const asio::ip::address to = asio::ip::make_address(address, ec);
    // The socket is an IPv4 one, so addresses that are malformed or of another kind are passed
    // over and the rest are still asked.
    if (ec || !to.is_v4()) continue;
    socket.send_to(asio::buffer(query), udp::endpoint(to, m_options.discoveryPort), 0, ec);
  }
  std::array<uint8_t, 1024> answer{};
  udp::endpoint from;
  std::function<void()> receive = [&] {
    socket.async_receive_from(asio::buffer(answer), from, [&](std::error_code e, size_t n) {
      if (e == asio::error::operation_aborted) return;
      if (!e) {
        std::optional<SessionInfo> s = wire::DecodeAnswer(answer.data(), n);
        // A host reached through two of the listed addresses answers twice; its instance shows
        // that it is the same session.
        const bool known = s && std::any_of(found.begin(), found.end(),
                                            [&](const SessionInfo& f) { return f.instance == s->instance; });
        if (s && !known && (all || s->players < s->maxPlayers)) {
          // The address the answer came from is the one that reaches the host from here.
          s->address = from.address().to_string();
          found.push_back(std::move(*s));
        }
      }
      receive();
    });
  };
  receive();
  io.run_for(wait);
  socket.close(ec);
  io.restart();
  io.run_for(Millis(50));  // lets the aborted receive finish
  return found;
}

JoinResult TcpSession::Join(const SessionInfo& session, const std::string& password,
                            const std::string& playerName) {
  return Connect(session.address, session.port, session.instance, password, playerName, kJoinTimeout);
}

JoinResult TcpSession::JoinAddress(const std::string& address, const std::string& password,
                                   const std::string& playerName, Millis wait) {
  std::string host = address;
  uint16_t port = 0;
  const size_t colon = address.rfind(':');
  if (colon != std::string::npos) {
    host = address.substr(0, colon);
    const std::string digits = address.substr(colon + 1);
    // At most five digits get through, so stoi cannot overflow. "host:70000" passes this test and
    // is turned down by the range check on 65535.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return JoinResult::NotFound;
    const int value = std::stoi(digits);
    if (value <= 0 || value > 65535) return JoinResult::NotFound;
    port = uint16_t(value);
  }
  std::error_code ec;
  asio::io_context io;
  tcp::resolver resolver(io);
  const auto results = resolver.resolve(tcp::v4(), host, "", ec);
  if (ec || results.empty()) return JoinResult::NotFound;
  const std::string dotted = results.begin()->endpoint().address().to_string();
  if (port != 0) return Connect(dotted, port, Guid{}, password, playerName, wait);
  // Without a port: ask the host for its session.
  TcpSession asker(m_options);
  // The asker has its own copy of the options, so this session's list of addresses is not changed.
  asker.m_options.listAddresses = {dotted};
  // The listing gets at most 600 ms, even with a wait of 5000. Full sessions are asked for too, so
  // that the player can hear from the host that there is no room.
  const std::vector<SessionInfo> found = asker.Enumerate(std::min(wait, kListTimeout), true);
  // Where listings do not get through, a host accepts players on the
  // session port's number too.
  if (found.empty()) {
    const JoinResult r = Connect(dotted, m_options.discoveryPort, Guid{}, password, playerName, wait);
    // The port was a guess, so a failure there means no session was found; a real verdict such as
    // a wrong password is passed on.
    return r == JoinResult::Failed ? JoinResult::NotFound : r;
  }
  return Connect(dotted, found.front().port, found.front().instance, password, playerName, wait);
}

JoinResult TcpSession::Connect(const std::string& host, uint16_t port, const Guid& instance,
                               const std::string& password, const std::string& playerName, Millis wait) {
  Close();
  if (playerName.empty() || playerName.size() > kMaxPlayerName || password.size() > kMaxPassword)
    return JoinResult::Failed;
  std::error_code ec;
  const asio::ip::address address = asio::ip::make_address(host, ec);
  if (ec) return JoinResult::NotFound;
  auto impl = std::make_unique<Impl>(*this);
  auto side = std::make_shared<JoinSide>(impl->io, *this);
  side->m_name = playerName;
  // The result lives in state shared with the promise, so it can still be read after the
  // connection is gone.
  std::future<JoinResult> answer = side->answer.get_future();
  impl->client = side;
  wire::Hello hello;
  hello.application = ApplicationId();
  hello.instance = instance;
  hello.name = playerName;
  hello.password = password;
  const Millis beat = m_options.beatInterval;
  const Millis silence = m_options.silenceLimit;
  asio::post(impl->io, [side, hello, endpoint = tcp::endpoint(address, port), beat, silence] {
    side->Socket().async_connect(endpoint, [side, hello, beat, silence](std::error_code e) {
      if (e) {
        // Shut leads to OnClosed, which answers Failed and wakes the waiting thread.
        side->Shut();
        return;
      }
      std::error_code option;
      side->Socket().set_option(tcp::no_delay(true), option);
      // The introduction is posted ahead of the first beat, so it is the first packet the host
      // gets.
      side->Post(wire::EncodeHello(hello));
      side->StartReading();
      side->StartBeats(beat, silence);
    });
  });
  // The connection lives in the session's I/O context: nothing here may
  // hold it past that context.
  side.reset();
  // Stored before the wait, so that Close can take the connection down when no answer comes in
  // time.
  m_impl = std::move(impl);
  if (answer.wait_for(wait) != std::future_status::ready) {
    // Also undoes a welcome that arrives just after the wait has run out: Close joins the I/O
    // thread and then resets the membership.
    Close();
    return JoinResult::NotFound;
  }
  const JoinResult result = answer.get();
  if (result != JoinResult::Joined) Close();
  return result;
}

// The order matters. The local member is detached before the hub closes, and the membership is
// reset after Impl is gone, since until then the I/O thread could still set a roster or mark the
// session lost. Without an open session it just resets the state.
void TcpSession::Close() {
  if (m_impl && m_impl->hub) {
    m_impl->local->Detach();
    m_impl->hub->CloseAll();
  }
  m_impl.reset();
  ResetMembership();
}

std::string TcpSession::LocalAddress() const {
  std::error_code ec;
  asio::io_context io;
  tcp::resolver resolver(io);
  const auto results = resolver.resolve(tcp::v4(), asio::ip::host_name(ec), "", ec);
  std::string last;
  if (ec) return last;
  // A machine with several IPv4 addresses gives the last one its own host name resolves to.
  for (const auto& entry : results) last = entry.endpoint().address().to_string();
  return last;
}

// The two groups are fixed numbers, so nothing is created; the call just checks the name and that
// there is a session.
bool TcpSession::CreateTeamGroup(const std::string& team) { return m_impl && GroupOfTeam(team) != kNoGroup; }

bool TcpSession::JoinTeamGroup(const std::string& team) {
  const int group = GroupOfTeam(team);
  if (!m_impl || group == kNoGroup || !IsOpen()) return false;
  // Read here because the test below runs with the service's mutex held, where OwnId would block.
  const uint32_t own = OwnId();
  if (m_impl->hub) return m_impl->hub->SetGroup(own, group);
  // The host answers a joiner's request with a new roster, so success means that the roster shows
  // this player in the group within 5 seconds. The wait must not run on the I/O thread, which has
  // to receive that roster.
  if (!m_impl->client->Post(wire::EncodeJoinGroup(group))) return false;
  return WaitForRoster(
      [&](const std::vector<PlayerInfo>& players) {
        return std::any_of(players.begin(), players.end(),
                           [&](const PlayerInfo& p) { return p.id == own && p.group == group; });
      },
      kJoinTimeout);
}

bool TcpSession::SendToPlayers(const uint8_t* bytes, size_t length, bool toTeam,
                               const std::string& destination) {
  if (!m_impl || !IsOpen() || length == 0 || length > kMaxMessage) return false;
  if (m_impl->hub)
    return m_impl->hub->Route(OwnId(), bytes, length, toTeam, destination) == SessionHub::RouteResult::Sent;
  // For a joiner true means that the packet was queued for the host, not that a player has
  // received it.
  return m_impl->client->Post(wire::EncodeSend(toTeam, destination, bytes, length));
}

// The port really in use, which may differ from the one in the options; 0 when this program is not
// hosting.
uint16_t TcpSession::SessionPort() const {
  if (!m_impl || !m_impl->acceptor) return 0;
  std::error_code ec;
  const tcp::endpoint e = m_impl->acceptor->local_endpoint(ec);
  return ec ? 0 : e.port();
}

void TcpSession::QueueDrained() {
  if (!m_impl) return;
  Impl* impl = m_impl.get();
  // The reader's thread calls this, but m_held and the splitter belong to the I/O thread, so the
  // resuming is posted there. A joiner has just the client, a host the list.
  asio::post(impl->io, [impl] {
    if (impl->client) impl->client->Resume();
    for (const std::weak_ptr<Connection>& c : impl->connections) {
      if (auto live = c.lock()) live->Resume();
    }
  });
}

}  // namespace qor::net
