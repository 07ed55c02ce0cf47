// Detection's pieces, shared by the pass on one thread and the pass on
// several: what an observer and a target show each other, the lines of
// sight of a pair, one observer looking at one target, and the targets
// of a pass by place.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "common/app_services.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/sight_target.h"
#include "model/battlefield/smoke.h"
#include "model/equipment/ground_mobility.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/unit_ref_index.h"
#include "model/scenario/event_array.h"
#include "model/units/combat_support.h"
#include "model/units/detection_counts.h"
#include "model/units/sight_distance.h"
#include "model/units/sight_memo.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_capability.h"

namespace qor::detect {

inline constexpr int kRadarBits = qor::vcap::kRadar | qor::vcap::kDismountRadar | qor::vcap::kWaterRadar |
                                  qor::vcap::kCounterfireRadar | qor::vcap::kAirRadar |
                                  qor::vcap::kRadarDetector;

// What the apparent distance takes of the observer.
struct ObserverTerms {
  ObserverTerms(const CUnit& observer, const CVehicle* vehicle)
      : halted(observer.IsHaltedAtNode()), sprint(observer.m_sprint != 0) {
    if (observer.m_mopp4 && vehicle && vehicle->m_chemicalEffect != 0) {
      masked = true;
      const float c = static_cast<float>(vehicle->m_chemicalEffect);
      maskDivisor = 100.0f / (c * (observer.m_moppDegradation * c * 0.01f));
    }
    sight = observer.GetSightFactor(vehicle);
  }
  bool halted;
  bool sprint;
  bool masked = false;  // in full protective dress, with a chemical effect
  float maskDivisor = 1.0f;
  float sight;
};

// What the apparent distance takes of the target.
struct TargetTerms {
  TargetTerms(const CUnit& target, CVehicle* vehicle, CQorDatabase* db, qor::UnitsComponent* units)
      : bits(target.GetCapabilityBits()), halted(target.IsHaltedAtNode()) {
    float size = 0.0f;
    if (db && vehicle) size = target.GetTargetVolume(vehicle, db, units) * 0.021551723f;
    if (bits & qor::vcap::kDismount) {
      size = size * size;
      if (halted) size = size * size;
    }
    sizeDivisor = (size - 1.0f) * 0.8333333f + 1.0f;
    defilade = target.m_defilade && target.m_defiladeCountdown == 0 && !(bits & qor::vcap::kAircraft);
    dugIn = target.m_dugIn != 0;
    fired = target.m_lastTargetUnit != -99;
  }
  int bits;
  bool halted;
  float sizeDivisor;
  bool defilade;  // completed, on the ground
  bool dugIn;
  bool fired;  // lately
};

// Every addition is a fraction of the true distance `d`; the sums run in
// one fixed order, so the rounding is the same for every caller.
// Inlined: a pass works it out for every pair it looks at.
[[gnu::always_inline]] inline float ApparentDistance(const ObserverTerms& o, const TargetTerms& t, float d,
                                                     float light) {
  float r = d;
  if (light < 1.0f) r = d + d * 0.15f / light;
  if (t.defilade) r += 0.25f * d;
  if (t.dugIn) r += 0.125f * d;
  if (!o.halted) r += 0.125f * d;
  if (o.sprint) r += 0.125f * d;
  if (o.masked) r += d / o.maskDivisor;
  r = r / t.sizeDivisor;
  if (!t.halted) r -= 0.25f * d;
  if (t.fired) r -= 0.25f * d;
  // A sight factor of 0 or less would divide by nothing: nothing is seen.
  if (o.sight <= 0.0f) return 999999.0f;
  // A target at no finite place (or beyond any integer distance) is never
  // seen; converting such a value would be undefined.
  const float rounded = r / o.sight + 0.5f;
  if (!(std::fabs(rounded) < 2.0e9f)) return 999999.0f;
  return static_cast<float>(static_cast<int>(rounded));
}

inline int AircraftAltitude(const CUnit& unit) {
  int height = 0;
  int altitude = -99;
  unit.GetAircraftAltitude(&height, &altitude);
  return altitude;
}

// The observer as it looks during its turn: nothing of it changes while
// it looks at the targets one after another.
struct ObserverLook {
  ObserverLook(const CUnit& observer, CVehicle* vehicle, const CElevationMap& ground,
               const qor::TerrainProbe* probe)
      : vehicle(vehicle),
        terms(observer, vehicle),
        bits(observer.GetCapabilityBits()),
        moverClass(vehicle->GetMoverClass()),
        eyeHeight(vehicle->GetTotalHeight()),
        nightVision(vehicle->GetNightSightPercent(false) * 0.01f),
        infrared(vehicle->GetNightSightPercent(true)),
        view(static_cast<float>(vehicle->m_viewRange)),
        altitude(AircraftAltitude(observer)),
        end(ground.LineEndAt(observer.m_x, observer.m_y, eyeHeight, moverClass, probe)),
        sightEnds{
            qor::SightEnd::Of(observer.m_x, observer.m_y, eyeHeight, moverClass, altitude, false, false),
            qor::SightEnd::Of(observer.m_x, observer.m_y, eyeHeight, moverClass, altitude, true, false)} {}
  CVehicle* vehicle;
  ObserverTerms terms;
  int bits;
  int moverClass;
  float eyeHeight;
  float nightVision;  // the best night-vision percentage, as a factor
  int infrared;       // the best infra-red percentage
  float view;
  int altitude;  // -99 unless an aircraft above the ground
  // What each of its lines reads of the ground at its end.
  qor::LineEnd end;
  // Its end as the memo keeps it, by whether it counts as an aircraft.
  qor::SightEnd sightEnds[2];
};

// A target as every observer of a pass sees it; built again whenever
// anything may have changed it. What every pair reads of it (its place,
// light, terms, unit and its end as the memo keeps it when it is no
// aircraft) fills its first cache line: a pair whose line the memo answers
// reads no other.
struct alignas(64) TargetLook {
  // Null vehicle when the target is out of play or has no vehicle record:
  // no observer looks at it then.
  static TargetLook Of(CUnit& target, CQorDatabase* db, qor::UnitsComponent* units, const CSmokeArray* smoke,
                       float light, const CElevationMap& ground, const qor::TerrainProbe* probe) {
    if (target.IsUnavailable(0)) return {};
    CVehicle* vehicle = target.GetVehicle(db);
    if (!vehicle) return {};
    if (smoke) {
      // A flare's value is a percentage; the light factor runs 0.1 .. 1.0.
      int value = -99;
      if (smoke->FindIllumAt(target.m_x, target.m_y, &value) != -99 && value * 0.01f > light) {
        light = value * 0.01f;
      }
    }
    TargetLook look;
    look.x = target.m_x;
    look.y = target.m_y;
    look.light = light;
    look.terms.emplace(target, vehicle, db, units);
    look.unit = &target;
    look.vehicle = vehicle;
    look.moverClass = vehicle->GetMoverClass();
    look.height = vehicle->GetTotalHeight();
    look.altitude = AircraftAltitude(target);
    look.vehicleIndex = target.m_vehicleIndex;
    look.end = ground.LineEndAt(target.m_x, target.m_y, look.height, look.moverClass, probe);
    for (const bool aircraft : {false, true}) {
      look.sightEnds[aircraft ? 1 : 0] = qor::SightEnd::Of(
          target.m_x, target.m_y, look.height, look.moverClass, look.altitude, aircraft, look.terms->halted);
    }
    return look;
  }
  // Its place, kept beside what the pairs read: an observer's turn reads
  // the looks in order, where the units lie apart in memory.
  float x = 0.0f;
  float y = 0.0f;
  float light = 0.0f;  // lifted by an illumination cloud over it
  std::optional<TargetTerms> terms;
  CUnit* unit = nullptr;
  // Its end as the memo keeps it, by whether it counts as an aircraft.
  qor::SightEnd sightEnds[2];
  CVehicle* vehicle = nullptr;
  int moverClass = 0;
  float height = 0.0f;
  int altitude = -99;
  // What its sightings name it by: a sighting then reads no unit.
  int vehicleIndex = 0;
  // What each of its lines reads of the ground at its end.
  qor::LineEnd end;
};
static_assert(3 * sizeof(float) + sizeof(std::optional<TargetTerms>) + sizeof(CUnit*) +
                  sizeof(qor::SightEnd) <=
              64);

// Asks for the whole of a look ahead of the pair that reads it: a pair reads
// its place and terms, the line its end, the memo its kept end, each on a
// cache line of its own.
inline void PrefetchLook(const TargetLook& look) {
  const char* first = reinterpret_cast<const char*>(&look);
  for (size_t at = 0; at < sizeof(TargetLook); at += 64) __builtin_prefetch(first + at);
  __builtin_prefetch(first + sizeof(TargetLook) - 1);
}

// Line of sight asks whether the target halts at a stop node; the look
// knows it already.
class KnownHalt : public qor::SightTarget {
 public:
  explicit KnownHalt(bool halted) : m_halted(halted) {}
  bool IsHaltedAtNode() const override { return m_halted; }

 private:
  bool m_halted;
};

// The samples that blocked the lines of a pass, as hints for the lines to
// come: by the lines' bearing in the observer's turn (a ridge that hides
// one target mostly hides the others near it in bearing, at the same
// distance from the observer), and per target, counted back from it (a
// target in a hollow is hidden from most observers by the ground around
// it).
class BlockerHints {
 public:
  // A pass over `targets` targets.
  void Targets(int targets) {
    if (m_fromTarget.size() != static_cast<size_t>(targets))
      m_fromTarget.assign(static_cast<size_t>(targets), 0);
  }
  // An observer's turn.
  void Turn() {
    std::fill(std::begin(m_blockers), std::end(m_blockers), 0);
    m_last = 0;
  }
  // The sector of the bearing from (x1, y1) to (x2, y2), without the
  // trigonometry: the point's angle measured on a diamond.
  static int SectorOf(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float sum = std::fabs(dx) + std::fabs(dy);
    if (!(sum > 0.0f) || !std::isfinite(sum)) return 0;
    // 0 .. 4 around the diamond: the quarter, plus or minus one of the
    // coordinates over the sum. Chosen by selects, not branches: the
    // quarter of a pass's lines is unforeseeable, and the one division and
    // sum are those each quarter works out.
    const bool north = dy >= 0.0f;
    const bool east = dx >= 0.0f;
    const bool useDy = north == east;  // the first and third quarters
    const float part = (useDy ? dy : dx) / sum;
    const float quarter = north ? (east ? 0.0f : 1.0f) : (east ? 3.0f : 2.0f);
    const float turn = (north != east) == north ? quarter - part : quarter + part;
    return std::clamp(static_cast<int>(turn * (kSectors / 4)), 0, kSectors - 1);
  }
  static constexpr int kSectors = 64;
  int At(int sector) const { return m_blockers[sector]; }
  int Last() const { return m_last; }
  int FromTarget(int target) const {
    return static_cast<size_t>(target) < m_fromTarget.size() ? m_fromTarget[static_cast<size_t>(target)] : 0;
  }
  // The line to `target` in `sector`, of `samples` samples, was blocked at
  // sample `blocker` (0: it was not).
  void Note(int sector, int target, int blocker, int samples) {
    if (blocker <= 0) return;
    m_blockers[sector] = blocker;
    m_last = blocker;
    if (static_cast<size_t>(target) < m_fromTarget.size())
      m_fromTarget[static_cast<size_t>(target)] = samples - blocker;
  }

 private:
  int m_blockers[kSectors] = {};
  int m_last = 0;  // the blocker of the turn's last blocked line
  std::vector<int> m_fromTarget;
};

// Walks the line of one pair. With `blockers`, the samples likely to block
// it are tried first: the one that blocked this pair's line last time (what
// the memo kept, `keptBlocker`), those of the observer's blocked lines near
// in bearing and of its last blocked line, and the target's last blocker.
// The tries change how much is walked, never what the eye or the radars
// read of the answer. `hinted` counts the lines a try settled.
inline qor::SightAnswer WalkLine(const ObserverLook& o, const TargetLook& t, const CElevationMap& ground,
                                 const qor::TerrainProbe* probe, int targetUnit, int keptBlocker,
                                 BlockerHints* blockers, bool aircraft, const qor::SightBar* bar,
                                 int64_t* hinted) {
  const KnownHalt sight(t.terms->halted);
  qor::SightAnswer w;
  // A third of a pass's lines fail their bar at their ends already: no
  // hint is made for them.
  if (!aircraft && bar && probe &&
      ground.LineStopsAtEnds(o.end, t.end, &sight, *probe, *bar, &w.visibility)) {
    w.belowBar = true;
    return w;
  }
  qor::SightHint hint;
  qor::SightHint* given = nullptr;
  int sector = 0;
  if (blockers) {
    sector = BlockerHints::SectorOf(o.end.x, o.end.y, t.end.x, t.end.y);
    hint.tries[0] = keptBlocker;
    hint.tries[1] = blockers->At(sector);
    hint.tries[2] = blockers->At((sector + 1) % BlockerHints::kSectors);
    hint.tries[3] = blockers->At((sector + BlockerHints::kSectors - 1) % BlockerHints::kSectors);
    hint.tries[4] = blockers->Last();
    hint.fromTarget = blockers->FromTarget(targetUnit);
    // Of a line that is not clear the eye, the radars and the memo read
    // nothing but that.
    hint.bearingUnread = true;
    given = &hint;
  }
  // The ends were taken where the units stand in this turn.
  if (aircraft) {
    w.clear = ground.LineOfSightAtElevationBetween(o.end, o.altitude, t.end, t.altitude, &w.bearing, &w.range,
                                                   &w.visibility, &sight, probe, given, bar, &w.belowBar);
  } else {
    w.clear = ground.LineOfSightBetween(o.end, t.end, &w.bearing, &w.range, &w.visibility, &sight, probe,
                                        given, bar, &w.belowBar);
  }
  if (given) {
    w.blocker = hint.blocker;
    if (hint.answered) ++*hinted;
    blockers->Note(sector, targetUnit, hint.blocker, hint.samples);
  }
  return w;
}

// The lines of sight of one pair, as the eye and the radars ask for them:
// each walked at most once, and kept from one pass to the next. With
// `blockers`, a line first tests the samples likely to block it.
class PairLines : public qor::SightLines {
 public:
  PairLines(const ObserverLook& o, const TargetLook& t, const CElevationMap& ground,
            const qor::TerrainProbe* probe, int targetUnit, qor::SightMemo::Turn* memo,
            BlockerHints* blockers, qor::DetectionCounts& tally)
      : m_o(o),
        m_t(t),
        m_ground(ground),
        m_probe(probe),
        m_targetUnit(targetUnit),
        m_memo(memo),
        m_blockers(blockers),
        m_tally(tally) {}

  // The answer of the line, and whether it was had without a walk. With a
  // bar, an answer that stopped below it will do when it fails the bar;
  // without one only the whole line will.
  bool Answer(bool observerAircraft, bool targetAircraft, const qor::SightBar* bar,
              qor::SightAnswer* answer) {
    bool recalled = false;
    *answer = Answered(observerAircraft, targetAircraft, bar, &recalled);
    return recalled;
  }

  // Answer's answer where the lines keep it, for as long as they last: the
  // memo writes a recalled answer there field by field, and a copy of the
  // whole right after would wait for those writes to land.
  const qor::SightAnswer& Answered(bool observerAircraft, bool targetAircraft, const qor::SightBar* bar,
                                   bool* recalled) {
    // Only the routine depends on the ends being aircraft: either one.
    const int routine = observerAircraft || targetAircraft ? 1 : 0;
    qor::SightAnswer& answer = m_answers[routine];
    if (m_known[routine] && Serves(answer, bar)) {
      *recalled = true;
      return answer;
    }
    *recalled = false;
    // The memo takes one line a pair each turn; a second routine is walked.
    const bool remember = m_memo && !m_memoAsked;
    if (remember) {
      m_memoAsked = true;
      m_memoEnds[0] = observerAircraft;
      m_memoEnds[1] = targetAircraft;
      // The ends were taken where the units stand in this turn.
      *recalled = m_memo->Recall(m_o.sightEnds[observerAircraft ? 1 : 0], m_targetUnit,
                                 m_t.sightEnds[targetAircraft ? 1 : 0], &answer, &m_keptBlocker) &&
                  Serves(answer, bar);
    }
    if (!*recalled) {
      // A line walked ahead of the turn was walked with this bar.
      if (m_ahead) {
        answer = *m_ahead;
      } else if (!bar && m_whole && routine == m_wholeRoutine) {
        answer = *m_whole;
      } else {
        answer = Walk(routine != 0, bar);
      }
      if (remember) {
        m_memo->Keep(m_targetUnit, answer);
      } else if (m_memoKeptBelowBar && !answer.belowBar && m_memoEnds[0] == observerAircraft &&
                 m_memoEnds[1] == targetAircraft) {
        // The memo keeps one line a pair: the whole line of the same ends
        // takes the place of one stopped below its bar, as it serves every
        // caller.
        m_memo->Keep(m_targetUnit, answer);
        m_memoKeptBelowBar = false;
      }
    }
    if (remember) m_memoKeptBelowBar = answer.belowBar;
    m_ahead = nullptr;
    m_known[routine] = true;
    return answer;
  }

  void Line(bool observerAircraft, bool targetAircraft, qor::SightAnswer* answer) override {
    Answer(observerAircraft, targetAircraft, nullptr, answer);
  }

  // The eye's line, walked ahead of the turn by another thread: its first
  // Answer takes it where it would walk.
  void WalkedAhead(const qor::SightAnswer* answer) { m_ahead = answer; }
  // The whole line of one routine (0: neither end an aircraft), walked
  // ahead of the turn by another thread for the radars: taken where a
  // walk of it without a bar would be.
  void WholeLineAhead(const qor::SightAnswer* answer, int routine) {
    m_whole = answer;
    m_wholeRoutine = routine;
  }

 private:
  // Whether an answer tells what the caller with this bar needs: a line
  // stopped below a bar bounds its visibility, which must fail this one.
  static bool Serves(const qor::SightAnswer& answer, const qor::SightBar* bar) {
    return !answer.belowBar || (bar != nullptr && !bar->Meets(answer.visibility));
  }

  qor::SightAnswer Walk(bool aircraft, const qor::SightBar* bar) {
    int64_t hinted = 0;
    const qor::SightAnswer w = WalkLine(m_o, m_t, m_ground, m_probe, m_targetUnit, m_keptBlocker, m_blockers,
                                        aircraft, bar, &hinted);
    m_tally.sightLinesHinted += hinted;
    return w;
  }

  const ObserverLook& m_o;
  const TargetLook& m_t;
  const CElevationMap& m_ground;
  const qor::TerrainProbe* m_probe;
  int m_targetUnit;
  qor::SightMemo::Turn* m_memo;
  BlockerHints* m_blockers;
  qor::DetectionCounts& m_tally;
  int m_keptBlocker = 0;  // what the memo kept of the pair's blocker
  const qor::SightAnswer* m_ahead = nullptr;
  const qor::SightAnswer* m_whole = nullptr;
  int m_wholeRoutine = -1;
  bool m_memoAsked = false;
  // The ends the memo was asked with (whether each counts as an aircraft),
  // and whether the line it keeps for the pair stopped below its bar.
  bool m_memoEnds[2] = {false, false};
  bool m_memoKeptBelowBar = false;
  bool m_known[2] = {false, false};
  qor::SightAnswer m_answers[2];
};

// The distance at which the observer, standing at (ox, oy), perceives the
// target.
[[gnu::always_inline]] inline float PairApparent(const ObserverLook& o, float ox, float oy,
                                                 const TargetLook& t) {
  float light = t.light;
  if (light < 1.0f && o.nightVision > light) light = o.nightVision;
  const float d = qor::SightDistance(t.x - ox, t.y - oy);
  return ApparentDistance(o.terms, *t.terms, d, light);
}

[[gnu::always_inline]] inline float PairApparent(const ObserverLook& o, const CUnit& observer,
                                                 const TargetLook& t) {
  return PairApparent(o, observer.m_x, observer.m_y, t);
}

// The apparent distance of each of an observer's pairs, in one sweep ahead
// of its looks: each is a square root and divisions in a row, which a look
// would wait for, where the sweep's pairs do not wait on each other.
inline void TurnApparents(const ObserverLook& o, const CUnit& observer, const std::vector<TargetLook>& looks,
                          const std::vector<int>& pairs, std::vector<float>* apparent) {
  apparent->resize(pairs.size());
  const float ox = observer.m_x;
  const float oy = observer.m_y;
  float* out = apparent->data();
  // The looks' first lines are asked for a few pairs ahead: the sweep is
  // the first of the turn to read them.
  constexpr size_t kAhead = 8;
  const size_t n = pairs.size();
  for (size_t k = 0; k < n; ++k) {
    if (k + kAhead < n) __builtin_prefetch(&looks[static_cast<size_t>(pairs[k + kAhead])]);
    out[k] = PairApparent(o, ox, oy, looks[static_cast<size_t>(pairs[k])]);
  }
}

// What stays the same while an observer looks at one target after another,
// handed over whole: a pass looks at a million pairs.
struct Looker {
  CUnit& observer;
  const ObserverLook& o;
  const CElevationMap& ground;
  const qor::TerrainProbe* probe;
  CQorGameMap* map;
  const CSmokeArray* smoke;
  int targetArray;
  int targetSide;
  qor::SightMemo::Turn* memo;
  // Its radars take the lines of sight the eye walked (or the memo kept)
  // instead of walking them again.
  bool shareLines;
  BlockerHints* blockers = nullptr;
  // Kept through the observer's turn: a turn whose capabilities passed over
  // one radar query hands them no more, they pass over every one.
  bool* radarPassedOver = nullptr;
  // The index of the observer's list, if any.
  qor::IndexedRefInserts* listed = nullptr;
  // Given on a thread other than the caller's: the turn's counts are kept
  // here, not in the tally, and its reports held, not posted.
  qor::DetectionCounts* counts = nullptr;
  std::vector<qor::HeldSightingReport>* heldReports = nullptr;
  qor::DetectionCounts& Tally() const { return counts ? *counts : qor::DetectionTally(); }
};

// What the eye makes of a pair's line: whether the target is taken for a
// sighting, with its bearing, range and identification. Reads nothing but
// its arguments and the smoke, so the threads work it out ahead.
struct EyeVerdict {
  bool sighted = false;
  bool unidentified = false;
  float bearing = 0.0f;
  int range = 0;
};

inline EyeVerdict JudgeLine(const ObserverLook& o, const CUnit& observer, const CSmokeArray* smoke,
                            const qor::SightBar& bar, const qor::SightAnswer& walked) {
  // A line stopped below the bar is not clear: no sighting.
  const int clear = walked.clear;
  const float bearing = walked.bearing;
  float range = walked.range;
  const float visibility = walked.visibility;
  range *= 0.1f;
  const float d2 = bar.Distance(visibility);
  const bool candidate = bar.Meets(visibility);
  EyeVerdict v;
  v.unidentified = o.view < d2;
  // Smoke matters only on a clear line (the look-up changes nothing).
  const int obscuration =
      smoke && clear ? smoke->SmokeOnBearing(observer.m_x, observer.m_y, bearing, static_cast<int>(range))
                     : 0;
  v.sighted = clear && o.infrared >= obscuration && candidate;
  v.bearing = bearing;
  v.range = static_cast<int>(range + 0.5f);
  return v;
}

// The entry a sighting makes in the observer's list.
inline CUnitRef SightingRef(const TargetLook& t, int targetUnit, int targetArray, int targetSide,
                            const EyeVerdict& v) {
  CUnitRef ref(targetUnit, targetArray, targetSide);
  ref.m_vehicleIndex = t.vehicleIndex;
  ref.m_targetValue = v.unidentified ? 0 : t.vehicle->m_targetValue;
  ref.m_threatValue = v.unidentified ? 0 : t.vehicle->m_threatValue;
  ref.m_bearing = v.bearing;
  ref.m_range = v.range;
  ref.m_unidentified = v.unidentified ? 1 : 0;
  return ref;
}

// What the observer, looking at the target, has of a sighting: it enters
// its list, and the player's side reports it.
inline void ListSighting(const Looker& looker, CUnit& target, const TargetLook& t, int targetUnit,
                         const EyeVerdict& v) {
  CUnit& observer = looker.observer;
  ++looker.Tally().sightings;
  const CUnitRef ref = SightingRef(t, targetUnit, looker.targetArray, looker.targetSide, v);
  if (looker.listed) {
    looker.listed->Insert(ref);
  } else {
    observer.m_detections->InsertByRange(ref);
  }
  if (observer.m_side == 0)
    qor::PostSightingReport(v.unidentified, &observer, &target, t.vehicle, looker.heldReports);
}

// Whether the radars take a mover class for an aircraft's, choosing the
// routine of the lines they ask for.
inline bool RadarTakesForAircraft(int moverClass) { return moverClass == 4 || moverClass == 8; }

// One observer looks at one target, both in play with their records.
// `apparent`, when given, is the pair's PairApparent, worked out already;
// `whole`, when given, the whole line of routine `wholeRoutine` walked
// ahead for the radars.
inline void LookAt(const Looker& looker, CUnit& target, const TargetLook& t, int targetUnit,
                   const qor::SightAnswer* ahead = nullptr, const float* apparentKnown = nullptr,
                   const qor::SightAnswer* whole = nullptr, int wholeRoutine = -1) {
  CUnit& observer = looker.observer;
  const ObserverLook& o = looker.o;
  qor::DetectionCounts& tally = looker.Tally();
  ++tally.pairs;
  const TargetTerms& terms = *t.terms;
  const float apparent = apparentKnown ? *apparentKnown : PairApparent(o, observer, t);
  PairLines lines(o, t, looker.ground, looker.probe, targetUnit, looker.memo, looker.blockers, tally);
  lines.WholeLineAhead(whole, wholeRoutine);

  if (!(2.0f * o.view < apparent)) {
    lines.WalkedAhead(ahead);
    ++tally.sightLines;
    // A target is a candidate while the line leaves enough visibility.
    const qor::SightBar bar(apparent, 2.0f * o.view);
    bool recalled = false;
    const qor::SightAnswer& walked = lines.Answered(
        (o.bits & qor::vcap::kAircraft) != 0, (terms.bits & qor::vcap::kAircraft) != 0, &bar, &recalled);
    if (recalled) ++tally.sightLinesRecalled;
    if (walked.belowBar) ++tally.sightLinesBelowBar;
    const EyeVerdict v = JudgeLine(o, observer, looker.smoke, bar, walked);
    if (v.sighted) {
      ListSighting(looker, target, t, targetUnit, v);
      if (!v.unidentified) return;
    }
  }

  ++tally.radarHandOffs;
  if (looker.radarPassedOver && *looker.radarPassedOver) return;
  qor::RadarQuery query;
  query.observer = &observer;
  query.target = &target;
  query.observerVehicle = o.vehicle;
  query.targetVehicle = t.vehicle;
  query.observerClass = o.moverClass;
  query.targetClass = t.moverClass;
  query.map = looker.map;
  query.targetUnit = targetUnit;
  query.targetArray = looker.targetArray;
  query.targetSide = looker.targetSide;
  query.heldReports = looker.heldReports;
  if (looker.shareLines) query.lines = &lines;
  observer.m_capabilities->DetectByRadar(query);
  if (looker.radarPassedOver) *looker.radarPassedOver = query.passedOver;
}

// The least apparent distance per unit of true distance a target can show
// any observer: the apparent distance is at least D / (the size term)
// less a quarter D for moving and a quarter D for having fired, before the
// observer's sight factor. 0 when nothing bounds it (never skipped).
inline float LeastApparentPerDistance(const TargetLook& look) {
  if (!look.vehicle) return 0.0f;
  const TargetTerms& terms = *look.terms;
  const float divisor = terms.sizeDivisor;
  if (!(divisor > 0.0f)) return 0.0f;
  float least = 1.0f / divisor;
  if (!terms.halted) least -= 0.25f;
  if (terms.fired) least -= 0.25f;
  return least > 0.0f ? least : 0.0f;
}

// With a target's least apparent distance per unit of distance, the true
// distance beyond which the observer cannot take it for a candidate is this
// reach over it: its apparent distance then exceeds twice the view range,
// and an observer without radars does nothing more with it. Infinity when
// every pair must be looked at.
inline float ObserverReach(CUnit& observer, CQorDatabase* db, float light) {
  if (!(light > 0.0f)) return INFINITY;
  // Masks can lower the apparent distance through a negative degradation.
  if (observer.m_mopp4 || (observer.GetCapabilityBits() & kRadarBits)) return INFINITY;
  CVehicle* vehicle = observer.GetVehicle(db);
  if (!vehicle) return 0.0f;  // such an observer sees nothing at all
  const float sight = observer.GetSightFactor(vehicle);
  if (sight <= 0.0f) return 0.0f;
  return (2.0f * vehicle->m_viewRange + 1.0f) * sight;
}

inline float SkipBeyond(float reach, float leastPerDistance) {
  if (leastPerDistance <= 0.0f || reach == INFINITY) return INFINITY;
  // A margin well beyond the float rounding of the exact computation.
  return reach / leastPerDistance * 1.001f + 1.0f;
}

// The targets of one pass by square cells of the map, so that an observer
// visits only the cells its reach touches. Targets that no distance lets
// be skipped (nothing bounds their apparent distance, or their position is
// not a number) are kept apart and visited by every observer.
class TargetGrid {
 public:
  void Build(CUnitArray& targets, int count, const std::vector<TargetLook>& looks) {
    m_least.assign(static_cast<size_t>(count), 0.0f);
    m_near.assign(static_cast<size_t>(count), Near{});
    m_always.clear();
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int j = 0; j < count; ++j) {
      CUnit* target = targets.GetAt(j);
      if (!target) continue;
      const float least = LeastApparentPerDistance(looks[static_cast<size_t>(j)]);
      m_least[static_cast<size_t>(j)] = least;
      // The same margin as SkipBeyond's, worked out once per target.
      m_near[static_cast<size_t>(j)] = {target->m_x, target->m_y, least > 0.0f ? 1.001 / least : INFINITY,
                                        looks[static_cast<size_t>(j)].vehicle != nullptr};
      if (!(least > 0.0f) || !std::isfinite(target->m_x) || !std::isfinite(target->m_y)) continue;
      if (!any) {
        minX = maxX = target->m_x;
        minY = maxY = target->m_y;
        any = true;
      }
      minX = std::min(minX, target->m_x);
      maxX = std::max(maxX, target->m_x);
      minY = std::min(minY, target->m_y);
      maxY = std::max(maxY, target->m_y);
    }
    // About two targets a cell, at most 64 cells a side.
    const double cellsWanted = std::max(1.0, static_cast<double>(count) / 2.0);
    const double extentX = std::max(1.0, static_cast<double>(maxX) - minX);
    const double extentY = std::max(1.0, static_cast<double>(maxY) - minY);
    m_cell = std::max(std::sqrt(extentX * extentY / cellsWanted), std::max(extentX, extentY) / 64.0);
    m_originX = minX;
    m_originY = minY;
    m_columns = any ? static_cast<int>(extentX / m_cell) + 1 : 0;
    m_rows = any ? static_cast<int>(extentY / m_cell) + 1 : 0;
    // The targets fall into a few groups by how near they must stand to be
    // seen (a large vehicle is seen from farther than a team): each group's
    // cells are visited as far as its own least bound asks.
    std::vector<float> values;
    for (int j = 0; j < count; ++j) {
      CUnit* target = targets.GetAt(j);
      const float least = m_least[static_cast<size_t>(j)];
      if (target && least > 0.0f && std::isfinite(target->m_x) && std::isfinite(target->m_y))
        values.push_back(least);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    // The least value of each group, rising; as many values a group as fit.
    std::vector<float> firsts;
    const size_t groups = std::min(values.size(), kGroups);
    for (size_t g = 0; g < groups; ++g) firsts.push_back(values[g * values.size() / groups]);
    m_groups.assign(std::max<size_t>(groups, 1), Group{});
    for (size_t g = 0; g < groups; ++g) m_groups[g].leastBound = firsts[g];
    // Counting sort of each group's targets by cell, each cell in index order.
    std::vector<int> cellOf(static_cast<size_t>(count), -1);
    std::vector<int> groupOf(static_cast<size_t>(count), 0);
    for (Group& group : m_groups) group.start.assign(static_cast<size_t>(m_columns) * m_rows + 1, 0);
    for (int j = 0; j < count; ++j) {
      CUnit* target = targets.GetAt(j);
      // A unit out of play is seen by no one: no observer need visit it.
      if (!target || target->IsUnavailable(0)) continue;
      const float least = m_least[static_cast<size_t>(j)];
      if (!(least > 0.0f) || !std::isfinite(target->m_x) || !std::isfinite(target->m_y)) {
        m_always.push_back(j);
        continue;
      }
      const int cell = Row(target->m_y) * m_columns + Column(target->m_x);
      const auto group =
          static_cast<int>(std::upper_bound(firsts.begin(), firsts.end(), least) - firsts.begin()) - 1;
      cellOf[static_cast<size_t>(j)] = cell;
      groupOf[static_cast<size_t>(j)] = group;
      ++m_groups[static_cast<size_t>(group)].start[static_cast<size_t>(cell) + 1];
    }
    std::vector<std::vector<int>> fill;
    for (Group& group : m_groups) {
      for (size_t c = 1; c < group.start.size(); ++c) group.start[c] += group.start[c - 1];
      group.members.assign(static_cast<size_t>(group.start.back()), 0);
      fill.emplace_back(group.start.begin(), group.start.end() - 1);
    }
    for (int j = 0; j < count; ++j) {
      const int cell = cellOf[static_cast<size_t>(j)];
      if (cell < 0) continue;
      const auto group = static_cast<size_t>(groupOf[static_cast<size_t>(j)]);
      m_groups[group].members[static_cast<size_t>(fill[group][static_cast<size_t>(cell)]++)] = j;
    }
  }

  // Whether the target stands beyond where an observer at (x, y) with this
  // reach could take it for a candidate: SkipBeyond's test on squared
  // distances, in double. Never true for a target that no distance lets be
  // skipped, nor when a position is not a number.
  bool Beyond(int j, double x, double y, double reach) const {
    const Near& n = m_near[static_cast<size_t>(j)];
    const double dx = n.x - x;
    const double dy = n.y - y;
    const double beyond = reach * n.perReach + 1.0;
    return dx * dx + dy * dy > beyond * beyond;
  }
  // Whether the target's look has its vehicle record (else no observer
  // looks at it), kept beside its place: the pick then reads no look.
  bool Looked(int j) const { return m_near[static_cast<size_t>(j)].looked; }
  // How many targets it was built over: ForNear visits only those.
  size_t Targets() const { return m_near.size(); }

  // Calls `visit` in index order with every target an observer at (x, y)
  // with this reach may take for a candidate, and perhaps a few more.
  // `marks` is the caller's room for the visit; threads share the grid.
  template <class Visit>
  void ForNear(float x, float y, float reach, std::vector<uint64_t>& marks, Visit&& visit) const {
    marks.assign((m_least.size() + 63) / 64, 0);
    auto mark = [&](int j) { marks[static_cast<size_t>(j) / 64] |= uint64_t{1} << (j % 64); };
    for (int j : m_always) mark(j);
    for (const Group& group : m_groups) {
      if (m_columns == 0 || group.members.empty()) continue;
      // Beyond this no target of the group can be a candidate; the grid's
      // own margin covers the rounding of the distances.
      const double radius = static_cast<double>(SkipBeyond(reach, group.leastBound)) * 1.01 + 2.0;
      const int c0 = Column(x - radius), c1 = Column(x + radius);
      const int r0 = Row(y - radius), r1 = Row(y + radius);
      for (int r = r0; r <= r1; ++r) {
        const size_t first = static_cast<size_t>(r) * m_columns;
        for (int k = group.start[first + c0]; k < group.start[first + c1 + 1]; ++k)
          mark(group.members[static_cast<size_t>(k)]);
      }
    }
    for (size_t w = 0; w < marks.size(); ++w) {
      for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
        visit(static_cast<int>(w * 64) + std::countr_zero(bits));
      }
    }
  }

 private:
  int Column(double x) const { return Clamp((x - m_originX) / m_cell, m_columns); }
  int Row(double y) const { return Clamp((y - m_originY) / m_cell, m_rows); }
  static int Clamp(double v, int n) {
    if (!(v > 0.0)) return 0;
    if (v >= n - 1) return n - 1;
    return static_cast<int>(v);
  }

  // Per target index: its place and the distance per unit of reach
  // beyond which it is skipped (infinite: never).
  struct Near {
    double x = 0.0;
    double y = 0.0;
    double perReach = INFINITY;
    bool looked = false;
  };
  std::vector<float> m_least;  // per target index
  std::vector<Near> m_near;
  std::vector<int> m_always;
  // The targets of one group by cell.
  struct Group {
    float leastBound = INFINITY;  // the least of its members' least values
    std::vector<int> start;       // per cell, row by row, where its members start
    std::vector<int> members;     // target indexes, cell by cell
  };
  static constexpr size_t kGroups = 4;
  std::vector<Group> m_groups;
  double m_cell = 1.0;
  double m_originX = 0.0;
  double m_originY = 0.0;
  int m_columns = 0;
  int m_rows = 0;
};

// The same pick in both passes: the targets near enough, with their records.
// The targets are picked first in one sweep: the sweep reads the grid and
// the looks while they are at hand, not between lines of sight that read
// the whole ground.
inline void PickTargets(const TargetGrid& grid, float reach, bool skipFar, const CUnit& observer, int count,
                        const std::vector<TargetLook>& looks, std::vector<uint64_t>& marks,
                        std::vector<int>& pairs) {
  if (!skipFar) {
    pairs.clear();
    for (int j = 0; j < count; ++j) {
      if (looks[static_cast<size_t>(j)].vehicle) pairs.push_back(j);
    }
    return;
  }
  const double ox = observer.m_x;
  const double oy = observer.m_y;
  // Each target is visited at most once: room for all of them, filled
  // without a branch on the unforeseeable distance test.
  if (pairs.size() < grid.Targets()) pairs.resize(grid.Targets());
  size_t picked = 0;
  grid.ForNear(observer.m_x, observer.m_y, reach, marks, [&](int j) {
    pairs[picked] = j;
    picked += static_cast<size_t>(grid.Looked(j)) & static_cast<size_t>(!grid.Beyond(j, ox, oy, reach));
  });
  pairs.resize(picked);
}

}  // namespace qor::detect
