/*
 * Builds one map's sight look-ups on a single shared background job and remembers which map it
 * serves, so that a wait for another map returns at once.
 */
#include "model/battlefield/sight_look_ups_ahead.h"

#include "common/background_job.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"

namespace qor {

namespace {

struct Ahead {
  BackgroundJob job;
  const CElevationMap* map = nullptr;  // whose look-ups the job builds
};

Ahead& TheAhead() {
  static Ahead ahead;
  return ahead;
}

}  // namespace

void BuildSightLookUpsAhead(const CElevationMap& map) {
  Ahead& ahead = TheAhead();
  // There is one job and one map slot, so an earlier build has to finish before either is reused.
  ahead.job.Wait();
  ahead.map = &map;
  const CElevationMap* m = &map;
  ahead.job.Start([m] {
    m->GetTerrain()->GetIndex();
    m->SightBound();
  });
}

void WaitForSightLookUps(const CElevationMap* map) {
  Ahead& ahead = TheAhead();
  if (map == nullptr || ahead.map != map) return;
  ahead.job.Wait();
  ahead.map = nullptr;
}

}  // namespace qor
