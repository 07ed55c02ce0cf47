// The frame cutter on a hostile sender's garbage (start markers that never
// begin a frame, "\x02\x02\x02X" over and over, as 4-byte messages and as
// 4 KB ones) and on a peer's real frames (unit lists of 200 units), against
// one plain scan of the same bytes for the markers, a byte at a time: what
// the cutter's own search once was. Real frames are also set against one
// copy of their bytes: the least any cutter does, as it copies each payload
// out once.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "net/message.h"

namespace {

using namespace qor::net;

constexpr size_t kBytes = 1 << 20;

const std::vector<uint8_t>& Garbage() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b;
    const uint8_t unit[] = {0x02, 0x02, 0x02, 'X'};
    while (b.size() < kBytes) b.insert(b.end(), unit, unit + 4);
    return b;
  }();
  return bytes;
}

// Unit-list frames as a peer sends them every pass.
const std::vector<uint8_t>& Frames() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> payload(2 + 200 * 32);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 7);
    std::vector<uint8_t> b;
    for (int sequence = 2; b.size() < kBytes; ++sequence) {
      const std::vector<uint8_t> f = EncodeFrame(payload.data(), payload.size(), sequence, 10);
      b.insert(b.end(), f.begin(), f.end());
    }
    return b;
  }();
  return bytes;
}

// Feeds the bytes in pieces as the link does: each piece appended, every
// complete frame cut, a full buffer freed.
size_t Cut(const std::vector<uint8_t>& bytes, size_t piece) {
  FrameStream stream;
  Frame frame;
  size_t cut = 0;
  for (size_t at = 0; at < bytes.size();) {
    at += stream.Append(bytes.data() + at, std::min(piece, bytes.size() - at));
    while (stream.HasCompleteFrame()) cut += stream.Cut(frame) ? 1 : 0;
    stream.DropStalledPartial();
  }
  return cut;
}

void BM_CutGarbage(benchmark::State& state) {
  const size_t piece = size_t(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Cut(Garbage(), piece));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_CutGarbage)->Arg(4)->Arg(4096);

void BM_CutFrames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Cut(Frames(), 4096));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_CutFrames);

// The floor: one look at every byte for a start or end marker.
void BM_PlainScan(benchmark::State& state) {
  const std::vector<uint8_t>& b = Garbage();
  for (auto _ : state) {
    size_t markers = 0;
    for (size_t i = 0; i + 3 <= b.size(); ++i)
      markers += (b[i] == 0x02 && b[i + 1] == 0x02 && b[i + 2] == 0x02) ||
                 (b[i] == 0x03 && b[i + 1] == 0x03 && b[i + 2] == 0x03);
    benchmark::DoNotOptimize(markers);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_PlainScan);

// The floor under cutting real frames: one copy of their bytes, as each
// payload is copied out of the stream at least once.
void BM_CopyFrames(benchmark::State& state) {
  const std::vector<uint8_t>& b = Frames();
  std::vector<uint8_t> to(b.size());
  for (auto _ : state) {
    std::memcpy(to.data(), b.data(), b.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_CopyFrames);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& r) {
    const double scan = r.NsPerIteration("BM_PlainScan");
    if (scan <= 0) return;
    std::printf("plain scan of 1 MiB, a byte at a time: %.2f ms (the floor under garbage of markers)\n",
                scan / 1e6);
    for (const char* name : {"BM_CutGarbage/4", "BM_CutGarbage/4096", "BM_CutFrames"}) {
      const double t = r.NsPerIteration(name);
      if (t > 0) std::printf("%-20s %.2f ms, %.1f x the plain scan\n", name, t / 1e6, t / scan);
    }
    const double copy = r.NsPerIteration("BM_CopyFrames");
    const double frames = r.NsPerIteration("BM_CutFrames");
    if (copy > 0 && frames > 0) {
      std::printf("one copy of the frames' 1 MiB: %.3f ms; cutting them %.1f x that\n", copy / 1e6,
                  frames / copy);
    }
  });
}
