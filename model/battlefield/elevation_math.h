#pragma once

#include <cmath>
#include <limits>

namespace qor {

// Truncation toward zero that stays defined for values beyond an int (they
// are clamped) and for NaN (0).
inline int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace qor
