// Detection on several threads: the lines of a call walked on every thread,
// the rest applied on the caller's, in observer order.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/worker_pool.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/forces/unit_ref_index.h"
#include "model/units/combat_support.h"
#include "model/units/detection_counts.h"
#include "model/units/detection_looks.h"
#include "model/units/kept_picks.h"
#include "model/units/sight_memo.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

using namespace qor::detect;

namespace {

// The threads detection walks its lines on, kept from call to call.
qor::WorkerPool& DetectionPool(int threads) {
  static std::unique_ptr<qor::WorkerPool> pool;
  if (!pool || pool->Threads() != threads) pool = std::make_unique<qor::WorkerPool>(threads);
  return *pool;
}

// A call of fewer pairs than this (observers times targets) is walked on
// the caller's thread alone, in the same stages: waking the threads and
// handing them each turn costs more than its few lines (the demo's calls of
// a few hundred pairs took twice as long on eight threads as on one).
constexpr int64_t kPairsForThreads = 512;

// The stages of a small call, on the caller's thread: no thread to start.
qor::WorkerPool& CallerAlone() {
  static qor::WorkerPool pool(1);
  return pool;
}

// What one thread owns while it walks lines ahead of the turns.
struct AheadWorker {
  std::unique_ptr<qor::TerrainProbe> probe;
  BlockerHints blockers;
  std::vector<uint64_t> marks;
  // The index of the observer's list the thread builds, if any; its
  // tables' storage kept from turn to turn.
  qor::IndexedRefInserts listed{nullptr};
  std::vector<CUnitRef> refs;  // the turn's sightings, in order
  int64_t hinted = 0;
  int64_t recalled = 0;
};

// One observer's turn as it is prepared, and what the threads found of it:
// the targets it looks at, in order, and the answers of the eye's lines,
// walked or recalled, each with its place in that order.
struct TurnAhead {
  std::optional<ObserverLook> own;  // none: the observer looks at nobody
  float reach = INFINITY;
  bool skipFar = false;
  bool keptPick = false;  // the pick of the observer's last turn stands
  std::vector<int> pairs;
  // Each pair's apparent distance, a function of the positions alone.
  std::vector<float> apparent;
  std::vector<std::pair<size_t, qor::SightAnswer>> walked;
  // The memo's new row of the observer.
  qor::SightMemo::Stage::Row row;
  // What the eye made of the lines: the sightings, each with its place,
  // and the turn's counts as the looks count them.
  std::vector<std::pair<size_t, EyeVerdict>> seen;
  qor::DetectionCounts counts;
  // For an observer with radars: the whole lines they may ask for that the
  // eye's do not answer, each with its place and routine. Those of pairs
  // the eye does not look at are the memo's lines of those pairs, recalled
  // or walked and kept, as on one thread.
  struct Whole {
    size_t place;
    int routine;
    qor::SightAnswer answer;
  };
  std::vector<Whole> whole;
  // The thread put the sightings in the observer's list: its radars pass
  // over every pair, so nothing else enters it during the turn; or it made
  // the turn's looks, radars and all, as one thread makes them, holding
  // their reports.
  bool listed = false;
  std::vector<qor::HeldSightingReport> reports;  // of a listed turn
};

// The looks' counts of a turn, as the threads counted them, over `base`;
// the other counts stay as the tally has them.
void TallyTurn(qor::DetectionCounts& tally, const qor::DetectionCounts& base,
               const qor::DetectionCounts& turn) {
  tally.pairs = base.pairs + turn.pairs;
  tally.sightLines = base.sightLines + turn.sightLines;
  tally.sightLinesBelowBar = base.sightLinesBelowBar + turn.sightLinesBelowBar;
  tally.sightings = base.sightings + turn.sightings;
  tally.radarHandOffs = base.radarHandOffs + turn.radarHandOffs;
}

// Turns prepared, walked and applied at a time: enough to keep every thread
// busy, few enough that what they found stays small.
constexpr int kTurnsAtOnce = 64;

}  // namespace

void CUnitArray::DetectUnitsStaged(int threads, int targetArrayIndex, CUnitArray* targets,
                                   CUnitRefArray* sideSightings, float light, CQorGameMap* map,
                                   CQorDatabase* db, qor::UnitsComponent* units, const CSmokeArray* smoke,
                                   int targetSide, bool cull) {
  const int observers = GetSize();
  const int count = targets->GetSize();
  const CElevationMap* ground = map ? map->GetElevationMap() : nullptr;
  // No event runs between observers: what each target shows, the targets by
  // place and the memo's ground are taken once, where the units stand as
  // the call begins.
  std::vector<TargetLook> looks;
  TargetGrid grid;
  bool gridBuilt = false;
  std::unique_ptr<qor::TerrainProbe> probe;
  std::optional<qor::SightMemo::Stage> memo;
  std::optional<KeptPicks::Call> picks;
  qor::WorkerPool& pool =
      int64_t{observers} * count < kPairsForThreads ? CallerAlone() : DetectionPool(threads);
  std::vector<AheadWorker> workers(static_cast<size_t>(pool.Threads()));
  bool prepared = false;
  BlockerHints blockers;
  std::optional<qor::IndexedRefInserts> sightings;
  if (sideSightings) sightings.emplace(sideSightings);
  qor::IndexedRefInserts mine(nullptr);
  // An end reads its cover the first time a line comes through to it; read
  // here, before the threads share the ends.
  auto readCover = [&](const qor::LineEnd& end) {
    int cover = 0;
    float factor = 1.0f;
    if (probe) end.CoverAt(*probe, &cover, &factor);
  };
  // On this thread: all that reads the application (the weather of the
  // sight factor) or builds what the threads share.
  auto prepare = [&](int first, int last, std::vector<TurnAhead>& turns, std::vector<int>& order) {
    for (int i = first; i < last; ++i) {
      TurnAhead& turn = turns[static_cast<size_t>(i - first)];
      turn.own.reset();
      turn.walked.clear();
      turn.row.Clear();
      turn.seen.clear();
      turn.whole.clear();
      turn.counts = {};
      turn.listed = false;
      turn.reports.clear();
      CUnit* observer = GetAt(i);
      if (!observer || !ground) continue;
      CVehicle* ownVehicle = observer->IsUnavailable(0) ? nullptr : observer->GetVehicle(db);
      if (!ownVehicle) continue;
      if (!prepared) {
        const CTerrainArray* terrain = ground->GetTerrain();
        if (terrain) probe = std::make_unique<qor::TerrainProbe>(*terrain);
        looks.reserve(static_cast<size_t>(count));
        for (int j = 0; j < count; ++j) {
          CUnit* target = targets->GetAt(j);
          looks.push_back(target ? TargetLook::Of(*target, db, units, smoke, light, *ground, probe.get())
                                 : TargetLook{});
          if (looks.back().vehicle) readCover(looks.back().end);
        }
        if (!m_keptPicks) m_keptPicks = std::make_unique<KeptPicks>();
        picks.emplace(m_keptPicks->Begin(*targets, targetArrayIndex, observers, looks));
        if (m_rememberSight) {
          if (!m_sightMemo) m_sightMemo = std::make_unique<qor::SightMemo>();
          m_sightMemo->Survey(*ground);
          memo.emplace(*m_sightMemo, targets, targetArrayIndex, observers, count);
          for (int j = 0; j < count; ++j) {
            const TargetLook& t = looks[static_cast<size_t>(j)];
            if (t.vehicle) memo->Target(j, t.sightEnds[(t.terms->bits & qor::vcap::kAircraft) != 0 ? 1 : 0]);
          }
        }
        for (AheadWorker& w : workers) {
          if (terrain) w.probe = std::make_unique<qor::TerrainProbe>(*terrain);
          w.blockers.Targets(count);
        }
        prepared = true;
      }
      turn.own.emplace(*observer, ownVehicle, *ground, probe.get());
      readCover(turn.own->end);
      if (memo) memo->Observer(i, turn.own->sightEnds[(turn.own->bits & qor::vcap::kAircraft) != 0 ? 1 : 0]);
      turn.reach = cull ? ObserverReach(*observer, db, light) : INFINITY;
      turn.skipFar = turn.reach != INFINITY && std::isfinite(observer->m_x) && std::isfinite(observer->m_y);
      turn.keptPick = picks->Kept(i, *observer, turn.reach, turn.skipFar);
      if (turn.skipFar && !turn.keptPick && !gridBuilt) {
        grid.Build(*targets, count, looks);
        gridBuilt = true;
      }
    }
    // The threads take the turns with radars first: each looks at every
    // target, and one taken last would keep the others waiting.
    order.clear();
    for (int pass = 0; pass < 2; ++pass) {
      for (int k = 0; k < last - first; ++k) {
        const TurnAhead& turn = turns[static_cast<size_t>(k)];
        const bool radars = turn.own && (turn.own->bits & kRadarBits) != 0;
        if (radars == (pass == 0)) order.push_back(k);
      }
    }
  };
  // The looks of a turn whose lines were walked ahead, pair by pair in
  // order, as one thread makes them.
  auto lookAll = [&](const Looker& looker, TurnAhead& turn, const bool& radarPassedOver) {
    size_t next = 0;
    size_t nextWhole = 0;
    size_t k = 0;
    // Pair by pair while the radars may take a query.
    for (; k < turn.pairs.size() && !radarPassedOver; ++k) {
      const int j = turn.pairs[k];
      const TargetLook& t = looks[static_cast<size_t>(j)];
      const qor::SightAnswer* walked = nullptr;
      if (next < turn.walked.size() && turn.walked[next].first == k) walked = &turn.walked[next++].second;
      const TurnAhead::Whole* whole = nullptr;
      if (nextWhole < turn.whole.size() && turn.whole[nextWhole].place == k) whole = &turn.whole[nextWhole++];
      LookAt(looker, *t.unit, t, j, walked, &turn.apparent[k], whole ? &whole->answer : nullptr,
             whole ? whole->routine : -1);
    }
    // Once they pass over one, only the eye's sightings are left.
    if (k < turn.pairs.size()) {
      for (const auto& [place, verdict] : turn.seen) {
        if (place < k) continue;
        const int j = turn.pairs[place];
        const TargetLook& t = looks[static_cast<size_t>(j)];
        ListSighting(looker, *t.unit, t, j, verdict);
      }
    }
  };
  // On the other threads: the targets each observer looks at and the lines
  // its eye asks for, recalled or walked and kept, read from what was
  // prepared and written only into the turn's own record and the thread's
  // own probe and hints.
  auto walk = [&](int first, std::vector<TurnAhead>& turns, const std::vector<int>& order) {
    std::vector<TurnAhead>* slots = &turns;
    const std::vector<int>* parts = &order;
    return [&, first, slots, parts](int taken, int worker) {
      const int part = (*parts)[static_cast<size_t>(taken)];
      TurnAhead& turn = (*slots)[static_cast<size_t>(part)];
      if (!turn.own) return;
      const int i = first + part;
      CUnit& observer = *GetAt(i);
      const ObserverLook& o = *turn.own;
      AheadWorker& w = workers[static_cast<size_t>(worker)];
      if (turn.keptPick) {
        picks->Recall(i, &turn.pairs);
      } else {
        PickTargets(grid, turn.reach, turn.skipFar, observer, count, looks, w.marks, turn.pairs);
        picks->Keep(i, turn.pairs);
      }
      w.blockers.Turn();
      const bool observerAircraft = (o.bits & qor::vcap::kAircraft) != 0;
      // The radars may ask every pair for the whole line of their own
      // routine; the threads walk those the eye's lines do not answer.
      const bool radars = (o.bits & kRadarBits) != 0;
      const bool observerRadarAircraft = RadarTakesForAircraft(o.moverClass);
      // A turn this thread lists (below) leaves the caller only its
      // reports: the pairs' distances and lines are not handed over.
      const bool listing = !radars && observer.m_detections;
      turn.apparent.resize(listing ? 0 : turn.pairs.size());
      size_t cursor = 0;
      qor::DetectionCounts& counts = turn.counts;
      counts.pairs = static_cast<int64_t>(turn.pairs.size());
      counts.radarHandOffs = counts.pairs;
      for (size_t k = 0; k < turn.pairs.size(); ++k) {
        const int j = turn.pairs[k];
        const TargetLook& t = looks[static_cast<size_t>(j)];
        const float apparent = PairApparent(o, observer, t);
        if (!listing) turn.apparent[k] = apparent;
        const bool targetAircraft = (t.terms->bits & qor::vcap::kAircraft) != 0;
        const int routine = observerRadarAircraft || RadarTakesForAircraft(t.moverClass) ? 1 : 0;
        if (2.0f * o.view < apparent) {
          if (!radars) continue;
          // The eye asks nothing of the pair: the radars' line is the one
          // the memo keeps for it, as on one thread, when its ends are
          // those the memo was given for the pair this stage.
          const bool kept = memo && observerRadarAircraft == observerAircraft &&
                            RadarTakesForAircraft(t.moverClass) == targetAircraft;
          qor::SightAnswer answer;
          int blocker = 0;
          const bool recalled = kept && memo->Recall(i, j, &cursor, &answer, &blocker);
          if (recalled && answer.belowBar) blocker = answer.blocker;
          if (!recalled || answer.belowBar) {
            answer = WalkLine(o, t, *ground, w.probe.get(), j, blocker, m_hintSight ? &w.blockers : nullptr,
                              routine != 0, nullptr, &w.hinted);
            if (kept) memo->Keep(i, j, answer, &turn.row);
          } else {
            memo->KeepRecalled(i, cursor, &turn.row);
          }
          turn.whole.push_back({k, routine, answer});
          continue;
        }
        const qor::SightBar bar(apparent, 2.0f * o.view);
        qor::SightAnswer answer;
        int kept = 0;
        // A line stopped below another bar serves only when it fails this one.
        const bool recalled = memo && memo->Recall(i, j, &cursor, &answer, &kept) &&
                              (!answer.belowBar || !bar.Meets(answer.visibility));
        if (recalled) {
          ++w.recalled;
        } else {
          answer = WalkLine(o, t, *ground, w.probe.get(), j, kept, m_hintSight ? &w.blockers : nullptr,
                            observerAircraft || targetAircraft, &bar, &w.hinted);
        }
        if (!listing) turn.walked.emplace_back(k, answer);
        ++counts.sightLines;
        if (answer.belowBar) ++counts.sightLinesBelowBar;
        const EyeVerdict v = JudgeLine(o, observer, smoke, bar, answer);
        if (v.sighted) {
          turn.seen.emplace_back(k, v);
          ++counts.sightings;
          if (!v.unidentified) --counts.radarHandOffs;
        }
        // A target identified is not handed to the radars. Otherwise the
        // eye's line answers them when it is the whole line of their
        // routine; else theirs is walked, as on one thread, beside the
        // memo's line of the pair.
        const int eyeRoutine = observerAircraft || targetAircraft ? 1 : 0;
        if (radars && !(v.sighted && !v.unidentified) && (eyeRoutine != routine || answer.belowBar)) {
          turn.whole.push_back(
              {k, routine,
               WalkLine(o, t, *ground, w.probe.get(), j, answer.blocker, m_hintSight ? &w.blockers : nullptr,
                        routine != 0, nullptr, &w.hinted)});
          // Of the same ends, the whole line takes the place of the eye's
          // stopped below its bar in the memo, as on one thread.
          if (answer.belowBar && observerRadarAircraft == observerAircraft &&
              RadarTakesForAircraft(t.moverClass) == targetAircraft) {
            if (memo) memo->Keep(i, j, turn.whole.back().answer, &turn.row);
            continue;
          }
        }
        if (recalled) {
          memo->KeepRecalled(i, cursor, &turn.row);
        } else if (memo) {
          memo->Keep(i, j, answer, &turn.row);
        }
      }
      if (memo) qor::SightMemo::Stage::Fit(&turn.row);
      // An observer without radars hands them nothing: no other thread
      // reads or changes its list before its turn is applied, and the
      // sightings enter it in the order the turn would list them.
      if (listing) {
        CUnitRefArray& list = *observer.m_detections;
        w.refs.clear();
        for (const auto& [place, verdict] : turn.seen) {
          const int j = turn.pairs[place];
          const TargetLook& t = looks[static_cast<size_t>(j)];
          w.refs.push_back(SightingRef(t, j, targetArrayIndex, targetSide, verdict));
          if (observer.m_side == 0)
            qor::PostSightingReport(verdict.unidentified, &observer, t.unit, t.vehicle, &turn.reports);
        }
        if (list.IsEmpty()) {
          // A turn sees each target once: every sighting is a newcomer.
          list.FillInOrder(w.refs);
        } else {
          w.listed.Index(&list, true);
          for (const CUnitRef& ref : w.refs) w.listed.Insert(ref);
          w.listed.Index(nullptr);
        }
        turn.listed = true;
      } else if (radars && observer.m_detections && observer.m_capabilities->DetectsByRadarOnAnyThread()) {
        // The radars read only the units and the ground, and only this turn
        // changes the observer's list: the turn's looks are made here, the
        // reports held for the caller, in order. Other radars' turns stay
        // on the caller's thread.
        w.listed.Index(observer.m_detections.get(), true);
        bool radarPassedOver = false;
        qor::DetectionCounts looked;
        const Looker looker{observer,
                            o,
                            *ground,
                            w.probe.get(),
                            map,
                            smoke,
                            targetArrayIndex,
                            targetSide,
                            nullptr,
                            true,
                            m_hintSight ? &w.blockers : nullptr,
                            &radarPassedOver,
                            &w.listed,
                            &looked,
                            &turn.reports};
        lookAll(looker, turn, radarPassedOver);
        w.listed.Index(nullptr);
        w.hinted += looked.sightLinesHinted;
        turn.listed = true;
      }
    };
  };
  // On this thread, in observer order: the rest of each turn, as one thread
  // alone does it.
  auto apply = [&](int first, int last, std::vector<TurnAhead>& turns) {
    for (int i = first; i < last; ++i) {
      CUnit* observer = GetAt(i);
      if (!observer) continue;
      TurnAhead& turn = turns[static_cast<size_t>(i - first)];
      if (turn.own && turn.listed) {
        // Listed already: the reports are left, in the order of the list's
        // sightings, and the turn's counts.
        qor::PostSightingReports(turn.reports);
        qor::DetectionCounts& tally = qor::DetectionTally();
        TallyTurn(tally, tally, turn.counts);
        if (memo) memo->Finish(i, &turn.row);
      } else if (turn.own) {
        mine.Index(observer->m_detections.get(), true);
        blockers.Targets(count);
        blockers.Turn();
        bool radarPassedOver = false;
        const Looker looker{*observer, *turn.own, *ground, probe.get(), map, smoke, targetArrayIndex,
                            targetSide,
                            // The threads recalled and kept the eye's lines;
                            // the radars' other lines are walked.
                            nullptr, true, m_hintSight ? &blockers : nullptr, &radarPassedOver, &mine};
        qor::DetectionCounts& tally = qor::DetectionTally();
        const qor::DetectionCounts before = tally;
        lookAll(looker, turn, radarPassedOver);
        // The looks' counts, as the threads counted them for the whole turn.
        TallyTurn(tally, before, turn.counts);
        mine.Index(nullptr);
        if (memo) memo->Finish(i, &turn.row);
      }
    }
  };
  // The lists of observers whose turns are applied, in observer order, into
  // the side's: on any one thread at a time, while no turn of theirs is
  // applied and nothing else reads the side's list.
  int merged = 0;
  auto merge = [&](int last) {
    for (; merged < last; ++merged) {
      const CUnit* observer = GetAt(merged);
      if (!sideSightings || !observer || !observer->m_detections) continue;
      for (const auto& ref : *observer->m_detections) {
        if (ref && ref->m_side == targetSide) sightings->Insert(*ref);
      }
    }
  };
  // The first turns' lines are walked on every thread; after that the next
  // turns' lines are walked while this thread applies the turns before,
  // prepares the turns after them in the room the applied ones leave, and
  // then walks with them.
  std::vector<TurnAhead> turns[2] = {std::vector<TurnAhead>(kTurnsAtOnce),
                                     std::vector<TurnAhead>(kTurnsAtOnce)};
  std::vector<int> orders[2];
  auto lastOf = [&](int first) { return std::min(observers, first + kTurnsAtOnce); };
  if (observers > 0) {
    prepare(0, lastOf(0), turns[0], orders[0]);
    if (lastOf(0) < observers) prepare(lastOf(0), lastOf(lastOf(0)), turns[1], orders[1]);
    pool.Run(lastOf(0), walk(0, turns[0], orders[0]));
  }
  for (int first = 0, k = 0; first < observers; first += kTurnsAtOnce, ++k) {
    const int last = lastOf(first);
    std::vector<TurnAhead>& now = turns[k % 2];
    std::vector<TurnAhead>& next = turns[(k + 1) % 2];
    std::vector<int>& nowOrder = orders[k % 2];
    const bool more = last < observers;
    if (more) {
      // The first part merges the lists of the turns applied before.
      pool.Start(lastOf(last) - last + 1,
                 [&, walked = walk(last, next, orders[(k + 1) % 2]), upTo = first](int part, int worker) {
                   if (part == 0) {
                     merge(upTo);
                   } else {
                     walked(part - 1, worker);
                   }
                 });
    }
    apply(first, last, now);
    // The turns after the next ones read nothing the threads write, and
    // the threads read nothing of theirs.
    if (more && lastOf(last) < observers) prepare(lastOf(last), lastOf(lastOf(last)), now, nowOrder);
    // Done with its turns, this thread walks what is left of the next ones.
    if (more) pool.HelpAndWait();
  }
  merge(observers);
  for (const AheadWorker& w : workers) {
    qor::DetectionTally().sightLinesHinted += w.hinted;
    qor::DetectionTally().sightLinesRecalled += w.recalled;
  }
}
