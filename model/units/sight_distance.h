#pragma once

#include <cmath>

namespace qor {

// The distance between two map points `dx` and `dy` apart, exactly as
// std::hypot gives it for floats, without the library call a detection
// pass would make for every pair: the squares of floats are exact in
// double, and the square root of their sum rounded to float is the answer
// the library gives (a test holds the two together). Values that are not
// finite go to std::hypot.
inline float SightDistance(float dx, float dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return std::hypot(dx, dy);
  return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

}  // namespace qor
