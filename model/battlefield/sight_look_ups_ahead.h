#pragma once

class CElevationMap;

namespace qor {

// The look-ups lines of sight use (the terrain areas' index and the ground
// and cover bound of each cell) built for `map` on a thread of their own
// while the opening goes on, so that neither the opening nor the first pass
// of play waits for them. They are the very look-ups a first use would
// build: both are built under their own locks, and a line of sight asking
// for one before it is done waits for it. The map's terrain must not change
// until the build is done (WaitForSightLookUps).
void BuildSightLookUpsAhead(const CElevationMap& map);
// Returns when a build started for `map` is done (at once when none is).
// Before the map is freed or its terrain changes.
void WaitForSightLookUps(const CElevationMap* map);

}  // namespace qor
