#pragma once

#include <cstdint>

namespace qor {

// A 32-bit millisecond counter that wraps; take differences with Elapsed.
class MilliClock {
 public:
  virtual ~MilliClock() = default;
  virtual uint32_t Now() const;

  // Milliseconds from `earlier` to `later`, modulo 2^32.
  static uint32_t Elapsed(uint32_t earlier, uint32_t later) { return later - earlier; }
};

}  // namespace qor
