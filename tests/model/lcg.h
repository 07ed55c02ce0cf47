#pragma once

#include <cstdint>

namespace qor::testing {

// A small generator of our own, so that generated cases never change with
// the standard library.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : m_state(seed) {}
  float Next01() {
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
  int Below(int n) { return static_cast<int>(Next01() * static_cast<float>(n)) % n; }

 private:
  uint32_t m_state;
};

}  // namespace qor::testing
