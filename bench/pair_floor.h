// The work the rules ask of every pair a detection pass looks at, beyond
// its line of sight: the pair's distance and apparent distance (the pass's
// own routine, over what each unit shows the other side worked out once a
// pass), and whether that leaves the target a candidate for a line. The
// pairs are exactly those the pass's own pick finds. Nothing else: no pick,
// no line, no list. Shared by the detection benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/battlefield/elevation_map.h"
#include "model/units/detection_looks.h"
#include "model/units/unit_array.h"

namespace qor::bench {

struct PairWork {
  std::vector<qor::detect::ObserverLook> observers;
  std::vector<const CUnit*> observerUnits;
  std::vector<qor::detect::TargetLook> targets;
  // Per pair: the observer's and the target's slot above, by observer.
  std::vector<std::pair<int, int>> pairs;
};

// Adds the pairs of `observers` looking at `targets` in one pass with the
// pairs too far apart skipped, as the pass takes them (the units must stay
// where they are while the work is used).
inline void AddPassPairs(PairWork* work, CUnitArray& observers, CUnitArray& targets, CQorDatabase* db,
                         qor::UnitsComponent* units, const CSmokeArray* smoke, float light,
                         const CElevationMap& ground) {
  const qor::TerrainProbe* probe = nullptr;
  std::unique_ptr<qor::TerrainProbe> own;
  if (const CTerrainArray* terrain = ground.GetTerrain())
    probe = (own = std::make_unique<qor::TerrainProbe>(*terrain)).get();
  const int count = targets.GetSize();
  std::vector<qor::detect::TargetLook> looks;
  for (int j = 0; j < count; ++j) {
    CUnit* t = targets.GetAt(j);
    looks.push_back(t ? qor::detect::TargetLook::Of(*t, db, units, smoke, light, ground, probe)
                      : qor::detect::TargetLook{});
  }
  const int base = static_cast<int>(work->targets.size());
  work->targets.insert(work->targets.end(), looks.begin(), looks.end());
  qor::detect::TargetGrid grid;
  grid.Build(targets, count, looks);
  std::vector<uint64_t> marks;
  std::vector<int> picked;
  for (int i = 0; i < observers.GetSize(); ++i) {
    CUnit* o = observers.GetAt(i);
    CVehicle* v = o && !o->IsUnavailable(0) ? o->GetVehicle(db) : nullptr;
    if (!v) continue;
    const float reach = qor::detect::ObserverReach(*o, db, light);
    const bool skipFar = reach != INFINITY && std::isfinite(o->m_x) && std::isfinite(o->m_y);
    qor::detect::PickTargets(grid, reach, skipFar, *o, count, looks, marks, picked);
    const int slot = static_cast<int>(work->observers.size());
    work->observers.emplace_back(*o, v, ground, probe);
    work->observerUnits.push_back(o);
    for (int j : picked) work->pairs.emplace_back(slot, base + j);
  }
}

// The work itself, once over every pair: how many are candidates for a
// line.
inline int ApparentDistances(const PairWork& work) {
  int within = 0;
  for (const auto& [o, t] : work.pairs) {
    const qor::detect::ObserverLook& own = work.observers[static_cast<size_t>(o)];
    const float apparent = qor::detect::PairApparent(own, *work.observerUnits[static_cast<size_t>(o)],
                                                     work.targets[static_cast<size_t>(t)]);
    within += !(2.0f * own.view < apparent) ? 1 : 0;
  }
  return within;
}

// Times the work above as a benchmark's loop, with its counts.
inline void TimeApparentDistances(benchmark::State& state, const PairWork& work) {
  int within = 0;
  for (auto _ : state) {
    within = ApparentDistances(work);
    benchmark::DoNotOptimize(within);
  }
  state.counters["pairs"] = static_cast<double>(work.pairs.size());
  state.counters["lines"] = within;
}

}  // namespace qor::bench
