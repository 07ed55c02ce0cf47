/*
 * Reads the steady clock, so changing the system time does not disturb measured intervals.
 */
#include "common/milli_clock.h"

#include <chrono>

namespace qor {

uint32_t MilliClock::Now() const {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(ms.count());
}

}  // namespace qor
