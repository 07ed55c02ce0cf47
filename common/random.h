#pragma once

#include <cstdint>

namespace qor {

// The 15-bit linear congruential generator the simulation's rolls are made
// with; the same sequence as the platform's rand() the data were tuned on.
class Random {
 public:
  static constexpr int kRandMax = 32767;

  explicit Random(uint32_t seed = 1) : m_state(seed) {}
  // The seed a program starts with: the low 16 bits of the calendar time in
  // seconds, in both halves.
  static uint32_t SeedFromTime(int64_t seconds) {
    const uint32_t low = static_cast<uint32_t>(seconds) & 0xFFFFu;
    return (low << 16) | low;
  }
  void Seed(uint32_t seed) { m_state = seed; }
  // The whole state, for digests of a run.
  uint32_t GetState() const { return m_state; }
  // 0 .. 32767
  int Rand() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

 private:
  uint32_t m_state;
};

}  // namespace qor

// A uniform number from 0 to just below 1: rand() * 32769 / 2^30.
double Random01();
// A percentage roll: true when trunc(rand() / 32767 * 100 + 0.5) <= p.
bool PercentRoll(double p);
