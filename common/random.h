#pragma once

#include <cstdint>

namespace qor {

// The 15-bit linear congruential generator the simulation's rolls are made
// with; the same sequence as the platform's rand() the data were tuned on.
class Random {
 public:
  static constexpr int kRandMax = 32767;

  explicit Random(uint32_t seed = 1) : m_state(seed) {}
  void Seed(uint32_t seed) { m_state = seed; }
  // 0 .. 32767
  int Rand() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

 private:
  uint32_t m_state;
};

}  // namespace qor

// rand() divided by 32767.
float Random01();
// True when round(rand() * 100 / 32767) <= p.
bool PercentRoll(int p);
