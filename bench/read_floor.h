// The least a line of sight costs that reads the ground of `read` samples:
// its bearing, the sine and cosine of it and its length, then `perSample`
// at each of its first `read` 100 m samples (standing in for the ones the
// line reads: the same number of look-ups). Shared by the floor rows of the
// line-of-sight and detection benchmarks.
#pragma once

#include <cmath>

namespace qor::bench {

template <typename PerSample>
float WalkReadSamples(float x1, float y1, float x2, float y2, int read, PerSample&& perSample) {
  const float dx = (x2 - x1) * 10.0f, dy = (y2 - y1) * 10.0f;
  const float bearing = std::atan2(dx, dy);
  const float sinB = std::sin(bearing), cosB = std::cos(bearing);
  float sum = std::sqrt(dx * dx + dy * dy);
  for (int k = 1; k <= read; ++k) {
    const float r = 100.0f * static_cast<float>(k);
    sum += perSample((x1 * 10.0f + r * sinB) * 0.1f, (y1 * 10.0f + r * cosB) * 0.1f);
  }
  return sum;
}

}  // namespace qor::bench
