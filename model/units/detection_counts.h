#pragma once

#include <cstdint>

namespace qor {

// The work of every detection pass since the program started, for the
// benchmarks: observer-target pairs whose apparent distance was worked out,
// lines of sight walked for them, sightings listed and hand-offs to radars.
struct DetectionCounts {
  int64_t pairs = 0;
  int64_t sightLines = 0;
  int64_t sightings = 0;
  int64_t radarHandOffs = 0;
};
DetectionCounts& DetectionTally();

}  // namespace qor
