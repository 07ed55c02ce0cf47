/*
 * Moves the sighting lists out of the friendly units and the units of each plan of sides 1 and 2
 * into one batch, which a single background job frees; waiting on that same job tells when they
 * are gone.
 */
#include "model/scenario/released_sightings.h"

#include <memory>
#include <vector>

#include "common/background_job.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace qor {

namespace {

BackgroundJob& Releaser() {
  static BackgroundJob job;
  return job;
}

}  // namespace

void ReleaseSightingsAhead(CQorUnits& units) {
  // The job's lambda holds its own copy of this pointer, so the batch outlives the call.
  auto lists = std::make_shared<std::vector<std::unique_ptr<CUnitRefArray>>>();
  auto take = [&](CUnitArray* list) {
    for (int i = 0; list && i < list->GetSize(); ++i) {
      CUnit* unit = list->GetAt(i);
      if (unit && unit->m_detections) lists->push_back(std::move(unit->m_detections));
    }
  };
  take(units.GetFriendlyUnits());
  for (int side : {1, 2}) {
    for (int plan = 0; plan < units.GetPlanCount(side); ++plan) take(units.GetPlan(side, plan));
  }
  if (lists->empty()) return;
  // The records come from the small-object pool, which takes blocks back
  // from any thread.
  Releaser().Start([lists] { lists->clear(); });
}

void WaitForReleasedSightings() { Releaser().Wait(); }

}  // namespace qor
