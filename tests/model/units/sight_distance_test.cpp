/*
 * Holds qor::SightDistance to std::hypot by comparing the bit patterns of their float results. One
 * test crosses every pair from a table of edge values through a shared check, and the other runs
 * two million seeded random pairs and counts the mismatches itself.
 */
#include "model/units/sight_distance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Bit for bit what the library's hypot gives, or the detection pass's
// distances (and every apparent distance made from them) would move.
void ExpectSameAsHypot(float dx, float dy) {
  const float library = std::hypot(dx, dy);
  const float ours = qor::SightDistance(dx, dy);
  // A NaN has many bit patterns, so any NaN will do here. An infinity paired with a NaN still goes
  // to the bit comparison, since hypot gives infinity for it.
  if (std::isnan(library)) {
    EXPECT_TRUE(std::isnan(ours)) << dx << " " << dy;
  } else {
    EXPECT_EQ(std::bit_cast<uint32_t>(library), std::bit_cast<uint32_t>(ours)) << dx << " " << dy;
  }
}

TEST(SightDistance, EdgesGiveWhatHypotGives) {
  // Squaring FLT_MAX overflows a float, yet its hypot with 0 is FLT_MAX itself.
  const float edges[] = {0.0f,     -0.0f,     1.0f,          -1.0f,       3.0f,       4.0f,
                         0.5f,     FLT_MIN,   FLT_TRUE_MIN,  FLT_MAX,     -FLT_MAX,   1e19f,
                         1e-19f,   2000.0f,   1999.99988f,   0.1f,        150.0f,     301.0f,
                         INFINITY, -INFINITY, std::nanf(""), 16777216.0f, 16777217.0f};
  for (float dx : edges) {
    for (float dy : edges) ExpectSameAsHypot(dx, dy);
  }
}

TEST(SightDistance, RandomPairsGiveWhatHypotGives) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> map(-2500.0f, 2500.0f);
  int differing = 0;
  for (int k = 0; k < 2000000; ++k) {
    // Map distances, and any bit patterns at all.
    const float dx = k % 2 == 0 ? map(random) : std::bit_cast<float>(static_cast<uint32_t>(random()));
    const float dy = k % 2 == 0 ? map(random) : std::bit_cast<float>(static_cast<uint32_t>(random()));
    const float library = std::hypot(dx, dy);
    const float ours = qor::SightDistance(dx, dy);
    if (std::bit_cast<uint32_t>(library) != std::bit_cast<uint32_t>(ours) && !std::isnan(library)) {
      // Only the first four mismatches are printed, but all are counted for the final check.
      if (++differing < 5) ADD_FAILURE() << dx << " " << dy << ": " << library << " " << ours;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
