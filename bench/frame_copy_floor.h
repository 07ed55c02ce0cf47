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

// What a frame showing a kept picture shifted cannot go below: the picture's
// kept pixels moved once by the shift (one memmove of the rows, as a shift
// within one store), plus with range(0) == 1 the copy of the whole picture
// into the frame that a separate kept picture still needs. The shift is an
// onward scroll's step at zoom 2: 150 pixels across, 90 down.
inline void BM_ShiftedFrameFloor(benchmark::State& state) {
  const size_t words = size_t(kDemoViewWidth) * size_t(kDemoViewHeight);
  constexpr size_t kDx = 150, kDy = 90;
  std::vector<uint32_t> picture(words, 0xFF336699u), frame(words, 0);
  const size_t shift = kDy * size_t(kDemoViewWidth) + kDx;
  for (auto _ : state) {
    std::memmove(picture.data() + shift, picture.data(), (words - shift) * sizeof(uint32_t));
    benchmark::DoNotOptimize(picture.data());
    if (state.range(0) == 1) std::memcpy(frame.data(), picture.data(), words * sizeof(uint32_t));
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace qor::bench
