#pragma once

#include <cstdint>

namespace qor {

// The work of every detection pass since the program started, for the
// benchmarks: observer-target pairs whose apparent distance was worked out,
// lines of sight asked for them, sightings listed and hand-offs to radars.
struct DetectionCounts {
  int64_t pairs = 0;
  int64_t sightLines = 0;
  // Of those, the ones answered by the last pass's walk of the same line
  // (nothing the walk reads having changed): not walked again.
  int64_t sightLinesRecalled = 0;
  // Of those, the ones found blocked by a sample tested first: not walked.
  int64_t sightLinesHinted = 0;
  // Of those, the ones whose walk stopped once cover had dimmed them too
  // far for a sighting (or that were recalled so).
  int64_t sightLinesBelowBar = 0;
  int64_t sightings = 0;
  int64_t radarHandOffs = 0;
};
DetectionCounts& DetectionTally();

}  // namespace qor
