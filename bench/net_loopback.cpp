// The framed link between two programs over TCP on this machine: a unit
// list of 200 units (as each pass of the real-time loop sends) there and
// back, and frames per second one way, against the same bytes there and
// back over a bare pair of connected sockets.

#include <benchmark/benchmark.h>

#include <asio.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/testing/fake_app.h"
#include "net/comm_link.h"
#include "net/message.h"
#include "net/tcp_session.h"

namespace {

using namespace qor::net;

// An int16 count and 200 moving-unit records of 32 bytes.
std::vector<uint8_t> UnitList() {
  std::vector<uint8_t> payload(2 + 200 * 32);
  payload[0] = 200;
  for (size_t i = 2; i < payload.size(); ++i) payload[i] = uint8_t(i * 7);
  return payload;
}

struct Program {
  Program(const TcpOptions& options, const std::string& name, const std::string& address) {
    auto link = std::make_unique<CSessionLink>(
        CMessage::kDirectKind, DirectOpener([options] {
          return std::unique_ptr<SessionService>(std::make_unique<TcpSession>(options));
        }));
    link->SetIdentity(name, "", address);
    transport = link.get();
    message = std::make_unique<CMessage>(CMessage::kDirectKind, std::move(link));
  }
  bool WaitConnected() {
    for (int i = 0; i < 5000; ++i) {
      if (message->IsConnected()) return true;
      transport->Session()->WaitForPlayers(99, Millis(1));
    }
    return false;
  }
  // Busy-polls for the next message; false when none came in time.
  bool Receive(std::vector<uint8_t>& into) {
    int length = 0;
    for (long i = 0; i < 50000000; ++i) {
      if (message->ReadMessage(into.data(), into.size(), &length) != 0) return true;
    }
    return false;
  }
  CSessionLink* transport;
  std::unique_ptr<CMessage> message;
};

struct Pair {
  qor::testing::FakeApp app;
  TcpOptions options;
  std::unique_ptr<Program> host;
  std::unique_ptr<Program> guest;
  Pair() {
    options.listenAddress = "127.0.0.1";
    options.listAddresses = {"127.0.0.1"};
    options.discoveryPort = 0;
    host = std::make_unique<Program>(options, "Anna", "");
    if (!host->message->Host("")) return;
    auto* session = static_cast<TcpSession*>(host->transport->Session());
    guest = std::make_unique<Program>(options, "Bob", "127.0.0.1:" + std::to_string(session->SessionPort()));
    if (!guest->message->Join("")) guest.reset();
  }
  bool Ready() { return guest && host->WaitConnected() && guest->WaitConnected(); }
};

void BM_LinkRoundTrip(benchmark::State& state) {
  Pair pair;
  if (!pair.Ready()) {
    state.SkipWithError("no connection");
    return;
  }
  const std::vector<uint8_t> list = UnitList();
  std::vector<uint8_t> buffer(20000);
  for (auto _ : state) {
    pair.host->message->SendFramedMessage(list.data(), int(list.size()), 10, 0, "");
    if (!pair.guest->Receive(buffer)) state.SkipWithError("lost");
    pair.guest->message->SendFramedMessage(list.data(), int(list.size()), 10, 0, "");
    if (!pair.host->Receive(buffer)) state.SkipWithError("lost");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(list.size()) * 2);
}
BENCHMARK(BM_LinkRoundTrip)->UseRealTime();

void BM_LinkFramesOneWay(benchmark::State& state) {
  Pair pair;
  if (!pair.Ready()) {
    state.SkipWithError("no connection");
    return;
  }
  const std::vector<uint8_t> list = UnitList();
  std::vector<uint8_t> buffer(20000);
  constexpr int kBurst = 50;
  for (auto _ : state) {
    for (int i = 0; i < kBurst; ++i)
      pair.host->message->SendFramedMessage(list.data(), int(list.size()), 10, 0, "");
    for (int i = 0; i < kBurst; ++i) {
      if (!pair.guest->Receive(buffer)) state.SkipWithError("lost");
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBurst);
}
BENCHMARK(BM_LinkFramesOneWay)->UseRealTime();

// The same bytes there and back over two connected sockets, nothing else.
void BM_BareSocketRoundTrip(benchmark::State& state) {
  using asio::ip::tcp;
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  tcp::socket a(io), b(io);
  a.connect(acceptor.local_endpoint());
  acceptor.accept(b);
  a.set_option(tcp::no_delay(true));
  b.set_option(tcp::no_delay(true));
  std::vector<uint8_t> list = UnitList();
  list.resize(list.size() + kFrameOverhead);
  std::vector<uint8_t> in(list.size());
  for (auto _ : state) {
    asio::write(a, asio::buffer(list));
    asio::read(b, asio::buffer(in));
    asio::write(b, asio::buffer(list));
    asio::read(a, asio::buffer(in));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(list.size()) * 2);
}
BENCHMARK(BM_BareSocketRoundTrip)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& r) {
    const double link = r.NsPerIteration("BM_LinkRoundTrip");
    const double bare = r.NsPerIteration("BM_BareSocketRoundTrip");
    const double burst = r.NsPerIteration("BM_LinkFramesOneWay");
    if (link > 0 && bare > 0) {
      std::printf("unit list of 200 units there and back: %.1f us (bare sockets %.1f us), ratio %.2f\n",
                  link / 1e3, bare / 1e3, link / bare);
    }
    if (burst > 0) std::printf("unit-list frames one way: %.0f per second\n", 50 * 1e9 / burst);
  });
}
