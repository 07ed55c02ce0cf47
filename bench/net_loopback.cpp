// The framed link between two programs over TCP on this machine: a unit
// list of 200 units (as each pass of the real-time loop sends) and of 2,000
// units there and back, and frames per second one way, against the same
// bytes there and back over a bare pair of connected sockets. A reader
// waits on its link for the reply, as a program with nothing else to do
// would; a reader spinning on the link would take a core from the link's
// own receive thread.

#include <benchmark/benchmark.h>

#include <asio.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/testing/fake_app.h"
#include "model/scenario/sync_unit_list.h"
#include "net/comm_link.h"
#include "net/message.h"
#include "net/tcp_session.h"

namespace {

using namespace qor::net;

// The payloads of a list of `units` moving units (full records), cut as the
// game cuts its list: whole lists of their own, each within one frame.
std::vector<std::vector<uint8_t>> UnitList(int units) {
  CSyncUnitListMessage list;
  list.m_records.resize(size_t(units));
  for (int i = 0; i < units; ++i) {
    CSyncUnitState& r = list.m_records[size_t(i)];
    r.m_id = {i, -99, 1};
    r.m_x = 100.0f + float(i);
    r.m_y = 2000.0f - float(i);
    r.m_heading = float(i % 360);
    r.m_speed = 7.5f;
  }
  return list.PackFrames(qor::kSyncPayloadLimit);
}

size_t ListBytes(const std::vector<std::vector<uint8_t>>& frames) {
  size_t n = 0;
  for (const auto& f : frames) n += f.size();
  return n;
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
  void Send(const std::vector<std::vector<uint8_t>>& frames) {
    for (const auto& f : frames) message->SendFramedMessage(f.data(), int(f.size()), 10, 0, "");
  }
  // Waits for the next message; false when none came in a few seconds or
  // the link was lost.
  bool Receive(std::vector<uint8_t>& into) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int length = 0;
    while (message->ReadMessage(into.data(), into.size(), &length) == 0) {
      if (transport->SessionLost() || std::chrono::steady_clock::now() > limit) return false;
      transport->WaitForData(Millis(100));
    }
    return true;
  }
  bool ReceiveAll(size_t count, std::vector<uint8_t>& into) {
    for (size_t i = 0; i < count; ++i) {
      if (!Receive(into)) return false;
    }
    return true;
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
  const auto list = UnitList(int(state.range(0)));
  std::vector<uint8_t> buffer(kReceiveBufferSize);
  for (auto _ : state) {
    pair.host->Send(list);
    if (!pair.guest->ReceiveAll(list.size(), buffer)) state.SkipWithError("lost");
    pair.guest->Send(list);
    if (!pair.host->ReceiveAll(list.size(), buffer)) state.SkipWithError("lost");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ListBytes(list)) * 2);
  state.counters["frames"] = double(list.size());
}
BENCHMARK(BM_LinkRoundTrip)->Arg(200)->Arg(2000)->UseRealTime()->MeasureProcessCPUTime();

void BM_LinkFramesOneWay(benchmark::State& state) {
  Pair pair;
  if (!pair.Ready()) {
    state.SkipWithError("no connection");
    return;
  }
  const auto list = UnitList(200);
  std::vector<uint8_t> buffer(kReceiveBufferSize);
  constexpr int kBurst = 50;
  for (auto _ : state) {
    for (int i = 0; i < kBurst; ++i) pair.host->Send(list);
    if (!pair.guest->ReceiveAll(kBurst * list.size(), buffer)) state.SkipWithError("lost");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBurst * int64_t(list.size()));
}
BENCHMARK(BM_LinkFramesOneWay)->UseRealTime();

// The floor: the same bytes (every frame of the list, with its framing)
// there and back over two connected sockets, each frame written once and
// read once, nothing else.
void BM_BareSocketRoundTrip(benchmark::State& state) {
  using asio::ip::tcp;
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  tcp::socket a(io), b(io);
  a.connect(acceptor.local_endpoint());
  acceptor.accept(b);
  a.set_option(tcp::no_delay(true));
  b.set_option(tcp::no_delay(true));
  std::vector<std::vector<uint8_t>> frames = UnitList(int(state.range(0)));
  for (auto& f : frames) f.resize(f.size() + kFrameOverhead);
  std::vector<uint8_t> in(kReceiveBufferSize);
  auto pass = [&](tcp::socket& from, tcp::socket& to) {
    for (const auto& f : frames) {
      asio::write(from, asio::buffer(f));
      asio::read(to, asio::buffer(in.data(), f.size()));
    }
  };
  for (auto _ : state) {
    pass(a, b);
    pass(b, a);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ListBytes(frames)) * 2);
}
BENCHMARK(BM_BareSocketRoundTrip)->Arg(200)->Arg(2000)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& r) {
    for (const char* units : {"200", "2000"}) {
      const double link = r.NsPerIteration(std::string("BM_LinkRoundTrip/") + units);
      const double bare = r.NsPerIteration(std::string("BM_BareSocketRoundTrip/") + units);
      if (link > 0 && bare > 0) {
        std::printf("unit list of %s units there and back: %.1f us (bare sockets %.1f us), ratio %.2f%s\n",
                    units, link / 1e3, bare / 1e3, link / bare,
                    std::string(units) == "2000"
                        ? (link <= 2e6 ? "; goal <= 2 ms met" : "; goal <= 2 ms NOT met")
                        : "");
        // The processor time of every thread of the program, the links'
        // own receive threads with it: what the machine's load cannot add to.
        std::printf("  processor time of all threads: %.1f us (bare sockets %.1f us)\n",
                    r.CpuNsPerIteration(std::string("BM_LinkRoundTrip/") + units) / 1e3,
                    r.CpuNsPerIteration(std::string("BM_BareSocketRoundTrip/") + units) / 1e3);
      }
    }
    const double burst = r.NsPerIteration("BM_LinkFramesOneWay");
    const double frames = double(UnitList(200).size());
    if (burst > 0)
      std::printf("frames of 200-unit lists one way: %.0f per second\n", 50 * frames * 1e9 / burst);
  });
}
