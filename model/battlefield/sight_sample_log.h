// For measurement: the places whose ground the lines of sight look up, as
// they walk them. A benchmark sets a log around one detection stage and
// then times bare look-ups of exactly those places: the floor of the
// stage's sample reads, neither more nor fewer than the walk's own.
#pragma once

#include <vector>

namespace qor {

struct SightSamplePoint {
  float x;  // map units, as the walk looked the ground up there
  float y;
};

struct SightSampleLog {
  std::vector<SightSamplePoint> points;
  // Lines of sight walked while the log was set.
  long long lines = 0;
  // The lines that worked out their length, and of those the ones that
  // worked out their bearing (its sine and cosine with it), each as its
  // offset to the target in metres: a line settled from its direction alone
  // computes no bearing.
  std::vector<SightSamplePoint> lengths;
  std::vector<SightSamplePoint> bearings;
  // Of the places read, in their order, those where the line also found the
  // set of areas standing there to ask their cover (a place its bound shows
  // bare, or clear of any cover, is not asked).
  std::vector<SightSamplePoint> covers;
  // The ends a line took on the spot, where it read the ground and found
  // the set of areas (ends kept by the caller are not read again).
  std::vector<SightSamplePoint> ends;
};

// While a log is set, every line of sight notes in it each place whose
// ground it reads: the samples it walks and the ones its hint tries, one
// point each, and its length and bearing where it works them out; the
// places where it asks the cover, and the ends it takes on the spot. Set
// it only while lines are walked on one thread; null (the game's lines)
// notes nothing. Each line reads the setting once.
void SetSightSampleLog(SightSampleLog* log);

}  // namespace qor
