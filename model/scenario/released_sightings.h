#pragma once

class CQorUnits;

namespace qor {

// Takes every unit's sighting list out of `units`, about to be freed, and
// frees the lists on a thread of their own: a scenario of thousands of
// units in sight of each other holds millions of sighting records, and the
// next opening need not wait for them to be given back one by one. The
// units are left with no list, as they stand only to be freed.
void ReleaseSightingsAhead(CQorUnits& units);
// Returns when the lists handed off have been freed.
void WaitForReleasedSightings();

}  // namespace qor
