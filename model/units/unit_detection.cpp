// Detection: which units of the other sides each unit sees in one pass.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "common/app_services.h"
#include "common/worker_pool.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/vehicle.h"
#include "model/forces/unit_ref_index.h"
#include "model/scenario/event_array.h"
#include "model/units/detection_counts.h"
#include "model/units/detection_looks.h"
#include "model/units/kept_picks.h"
#include "model/units/sight_memo.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_capability.h"

using namespace qor::detect;

float CUnit::GetSightFactor(const CVehicle* vehicle) const {
  if (!m_capabilities) return 1.0f;
  float w = 1.0f;
  float irReduction = -99.0f;
  float nvReduction = -99.0f;
  if (const CEventArray* weather = qor::ScenarioWeather()) {
    w = weather->GetWeatherViewReduction(GetCapabilityBits(), &irReduction, &nvReduction);
  }
  if (w == -99.0f) w = 1.0f;
  float best = w;
  if (vehicle) {
    float ir = vehicle->GetNightSightPercent(true) * 0.01f;
    float nv = vehicle->GetNightSightPercent(false) * 0.01f;
    if (irReduction != -99.0f) ir *= irReduction;
    if (nvReduction != -99.0f) nv *= nvReduction;
    if (nv > best) best = nv;
    if (ir > best) best = ir;
  }
  return best;
}

qor::DetectionCounts& qor::DetectionTally() {
  static DetectionCounts counts;
  return counts;
}

float CUnit::GetApparentDistance(CUnit* target, CQorDatabase* db, qor::UnitsComponent* units,
                                 CVehicle* targetVehicle, CVehicle* observerVehicle, float distance,
                                 float light) const {
  if (!target) return 0.0f;
  return ApparentDistance(ObserverTerms(*this, observerVehicle),
                          TargetTerms(*target, targetVehicle, db, units), distance, light);
}

void CUnit::Observe(CUnit* target, CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                    const CSmokeArray* smoke, float light, int targetUnit, int targetArray, int targetSide) {
  if (IsUnavailable(0)) return;
  CVehicle* ownVehicle = GetVehicle(db);
  const CElevationMap* ground = map ? map->GetElevationMap() : nullptr;
  if (!ownVehicle || !target || !ground) return;
  const TargetLook look = TargetLook::Of(*target, db, units, smoke, light, *ground, nullptr);
  if (!look.vehicle) return;
  const ObserverLook own(*this, ownVehicle, *ground, nullptr);
  LookAt(Looker{*this, own, *ground, nullptr, map, smoke, targetArray, targetSide, nullptr, false}, *target,
         look, targetUnit);
}

void CUnitArray::ClearDetections() {
  for (int i = 0; i < GetSize(); ++i) {
    // Emptied in place: the next pass fills it again to about its size,
    // writing its entries where the last one's were.
    CUnit* unit = GetAt(i);
    if (!unit) continue;
    if (unit->m_detections) {
      unit->m_detections->ClearForRefill();
    } else {
      unit->m_detections = std::make_unique<CUnitRefArray>();
    }
  }
}

void CUnitArray::DetectUnits(int targetArrayIndex, CUnitArray* targets, CUnitRefArray* sideSightings,
                             float light, CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                             const CSmokeArray* smoke, int targetSide, bool cull) {
  if (!targets) return;
  const int threads = std::min(m_detectThreads, qor::WorkerPool::MachineCores());
  if (threads > 1) {
    DetectUnitsStaged(threads, targetArrayIndex, targets, sideSightings, light, map, db, units, smoke,
                      targetSide, cull);
    return;
  }
  const int observers = GetSize();
  const CElevationMap* ground = map ? map->GetElevationMap() : nullptr;
  // Both built again whenever commands may have run between observers:
  // what each target shows every observer, and the targets by place.
  std::vector<TargetLook> looks;
  TargetGrid grid;
  // What the lines of the turns up to the next event learn of the terrain's
  // types, built again with the looks.
  std::unique_ptr<qor::TerrainProbe> probe;
  std::vector<int> pairs;       // the targets of one observer's turn
  std::vector<float> apparent;  // and their apparent distances
  std::optional<KeptPicks::Call> picks;
  std::vector<uint64_t> marks;
  BlockerHints blockers;
  bool stale = true;
  bool gridStale = true;
  // Every observer's sightings merge into the side's list, mostly naming
  // units listed already.
  std::optional<qor::IndexedRefInserts> sightings;
  if (sideSightings) sightings.emplace(sideSightings);
  // Each observer's own list, indexed during its turn; put in its order
  // when the turn ends (nothing reads it before).
  qor::IndexedRefInserts mine(nullptr);
  for (int i = 0; i < observers; ++i) {
    // Commands handled between observers may have removed units.
    CUnit* observer = GetAt(i);
    if (!observer) continue;
    const int count = targets->GetSize();
    // Observing leaves no trace unless both units are in play with their
    // vehicle records, on a map with elevations; nothing changes that
    // during one observer's turn.
    CVehicle* ownVehicle = observer->IsUnavailable(0) ? nullptr : observer->GetVehicle(db);
    if (ownVehicle && ground) {
      if (stale || looks.size() != static_cast<size_t>(count)) {
        probe.reset();
        if (const CTerrainArray* terrain = ground->GetTerrain())
          probe = std::make_unique<qor::TerrainProbe>(*terrain);
        looks.clear();
        looks.reserve(static_cast<size_t>(count));
        for (int j = 0; j < count; ++j) {
          CUnit* target = targets->GetAt(j);
          looks.push_back(target ? TargetLook::Of(*target, db, units, smoke, light, *ground, probe.get())
                                 : TargetLook{});
        }
        stale = false;
        gridStale = true;
        if (!m_keptPicks) m_keptPicks = std::make_unique<KeptPicks>();
        picks.emplace(m_keptPicks->Begin(*targets, targetArrayIndex, observers, looks));
        // The ground as it stands for the turns up to the next event.
        if (m_rememberSight) {
          if (!m_sightMemo) m_sightMemo = std::make_unique<qor::SightMemo>();
          m_sightMemo->Survey(*ground);
        }
      }
      const ObserverLook own(*observer, ownVehicle, *ground, probe.get());
      const float reach = cull ? ObserverReach(*observer, db, light) : INFINITY;
      const bool skipFar = reach != INFINITY && std::isfinite(observer->m_x) && std::isfinite(observer->m_y);
      const bool keptPick = picks->Kept(i, *observer, reach, skipFar);
      if (skipFar && !keptPick && gridStale) {
        grid.Build(*targets, count, looks);
        gridStale = false;
      }
      // What its lines of sight answered in its last turn.
      std::optional<qor::SightMemo::Turn> memo;
      if (m_rememberSight && m_sightMemo)
        memo.emplace(*m_sightMemo, targets, targetArrayIndex, observers, count, i);
      if (keptPick) {
        picks->Recall(i, &pairs);
      } else {
        PickTargets(grid, reach, skipFar, *observer, count, looks, marks, pairs);
        picks->Keep(i, pairs);
      }
      // Only the observer's sightings change its list during its turn.
      mine.Index(observer->m_detections.get(), true);
      blockers.Targets(count);
      blockers.Turn();
      // Nothing of the observer's capabilities changes during its turn.
      bool radarPassedOver = false;
      const Looker looker{*observer,
                          own,
                          *ground,
                          probe.get(),
                          map,
                          smoke,
                          targetArrayIndex,
                          targetSide,
                          memo ? &*memo : nullptr,
                          true,
                          m_hintSight ? &blockers : nullptr,
                          &radarPassedOver,
                          &mine};
      TurnApparents(own, *observer, looks, pairs, &apparent);
      for (size_t k = 0; k < pairs.size(); ++k) {
        if (k + 1 < pairs.size()) PrefetchLook(looks[static_cast<size_t>(pairs[k + 1])]);
        const int j = pairs[k];
        const TargetLook& t = looks[static_cast<size_t>(j)];
        LookAt(looker, *t.unit, t, j, nullptr, &apparent[k]);
      }
      mine.Index(nullptr);
    }
    if (sideSightings && observer->m_detections) {
      for (const auto& ref : *observer->m_detections) {
        if (ref && ref->m_side == targetSide) sightings->Insert(*ref);
      }
    }
    if (qor::App().IsClockRunning() && qor::App().PumpOneEvent()) {
      stale = true;
      if (sightings) sightings->Rebuild();
    }
  }
}
