// What a frame showing a map picture it did not show before cannot go below:
// the picture copied whole into the frame, 1920 x 1080 words. Shared by the
// demo's frame and pass benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/demo_scene.h"

namespace qor::bench {

inline void BM_WholeFrameCopyFloor(benchmark::State& state) {
  const size_t words = size_t(kDemoViewWidth) * size_t(kDemoViewHeight);
  std::vector<uint32_t> picture(words, 0xFF336699u), frame(words, 0);
  for (auto _ : state) {
    std::memcpy(frame.data(), picture.data(), words * sizeof(uint32_t));
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace qor::bench
