// Line of sight and the sight fans over the elevation grid and the terrain.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/sight_sample_log.h"
#include "model/battlefield/sight_target.h"

using qor::TruncToInt;

namespace {

constexpr float kCoverWeight = 0.8333333f;

// How much of a cover factor shows at an end of the line: half of it.
float HalfCover(float f) { return f + (1.0f - f) * 0.5f; }

// Whether the angle atan2(a, r) of a sample exceeds the target angle
// atan2(dh, d), both as their float values compare, for r > 0 and d > 0.
// The tangent of the difference of the angles, (a·d − dh·r) / (r·d + a·dh),
// settles it at once unless they lie within 1e-4 radians of each other,
// far above the rounding of the float angles; only then are the angles
// themselves worked out.
class AboveTargetAngle {
 public:
  AboveTargetAngle(int dh, float distance)
      : m_dh(dh), m_distance(distance), m_dhWide(dh), m_distanceWide(distance) {
    PrepareBelow();
  }

  bool operator()(float a, float r) const {
    const double s = static_cast<double>(a) * m_distanceWide - m_dhWide * r;
    const double c = static_cast<double>(r) * m_distanceWide + static_cast<double>(a) * m_dhWide;
    if (c <= 0.0 || std::fabs(s) > 1e-4 * c) return s > 0.0;
    return std::atan2(a, r) > TargetAngle();
  }

  // Whether the call above answers false for every whole a <= bound at r,
  // so that a sample known to lie no higher than the bound cannot matter.
  // With s(a) = a·d − dh·r and c(a) = r·d + a·dh, lowering a by t changes
  // −s − 1e-4·c by t·(d + 1e-4·dh), which is positive when 1e-4·|dh| is
  // below d. So once s(bound) + 1e-4·max(c(bound), 0) < 0, every lower a has
  // s < 0 and |s| > 1e-4·c (or c <= 0): the call answers s > 0, false, and
  // never reaches the angles. The margins stand far above the rounding of
  // either computation; the caller keeps |dh| and |a| small (Usable).
  bool ClearlyBelow(double bound, float r) const {
    const double s = bound * m_distanceWide - m_dhWide * r;
    const double c = static_cast<double>(r) * m_distanceWide + bound * m_dhWide;
    return s < -(2e-4 * std::fabs(c) + 1e-6 * (std::fabs(bound) * m_distanceWide + std::fabs(m_dhWide) * r) +
                 1e-6);
  }
  // Whether the call above answers true for every whole a >= bound at r,
  // so that a sample known to lie no lower than the bound blocks the line.
  // When s(bound) > 1e-4·|c(bound)| + a margin, raising a by t changes
  // s − 1e-4·c by t·(d − 1e-4·dh), which is positive when 1e-4·|dh| is
  // below d, and s by t·d: so every higher a has s > 0 and, where c > 0,
  // s > 1e-4·c. The call then answers s > 0, true, without the angles. The
  // margin stands far above the rounding of either computation; the caller
  // keeps |dh| and |a| small (Usable).
  bool ClearlyAbove(double bound, float r) const {
    const double s = bound * m_distanceWide - m_dhWide * r;
    const double c = static_cast<double>(r) * m_distanceWide + bound * m_dhWide;
    return s >
           2e-4 * std::fabs(c) + 1e-6 * (std::fabs(bound) * m_distanceWide + std::fabs(m_dhWide) * r) + 1e-6;
  }
  // ClearlyBelow at a line's samples, mostly without its arithmetic: a
  // bound under the line Below's threshold L(r) surely is, one over r·dh/d
  // surely is not; only between the two is ClearlyBelow asked. Only where
  // ClearlyBelow may be used (Usable).
  //
  // ClearlyBelow's inequality in exact arithmetic, for a whole bound h,
  //   E = h·d − dh·r + 2e-4·|r·d + h·dh| + 1e-6·(|h|·d + |dh|·r) + 1e-6 < 0,
  // is all its guarantee rests on (its margins stand far above the rounding
  // of its own and the angle test's arithmetic). With |r·d + h·dh| <=
  // r·d + |h|·|dh|, E <= h·P − Q(r), where Q(r) = r·q − 1e-6,
  // q = dh − 2e-4·d − 1e-6·|dh|, and P = P+ = d·(1 + 1e-6) + 2e-4·|dh| for
  // h >= 0, P = P− = d·(1 − 1e-6) − 2e-4·|dh| for h < 0; P− >= d/2 > 0 is
  // asked of the line. So h < Q(r)/P (for h's own P) suffices, and
  //   L(r) = r·q/P+ − 1e-6/P−  when q > 0,   L(r) = Q(r)/P−  when q <= 0
  // lies below both Q(r)/P+ and Q(r)/P− (P− <= P+: a positive part over P+
  // is the smaller, a negative part over P− the more negative), so h < L(r)
  // gives E < 0 whatever h's sign. L is worked out in doubles from float d
  // and r with relative errors near 1e-15; it is lowered by 1e-9·(|β|·r + 1)
  // (β its slope), far above them, so the computed value stays below L(r).
  bool Below(double bound, float r) const {
    const double rr = r;
    if (bound < m_lowSlope * rr + m_lowBase) return true;
    // E < 0 needs h·d < dh·r.
    if (bound >= m_highSlope * rr + 1e-6) return false;
    return ClearlyBelow(bound, r);
  }
  // Sets up Below for the line.
  void PrepareBelow() {
    const double d = m_distanceWide;
    const double dh = m_dhWide;
    const double pPlus = d * (1.0 + 1e-6) + 2e-4 * std::fabs(dh);
    const double pMinus = d * (1.0 - 1e-6) - 2e-4 * std::fabs(dh);
    m_highSlope = dh / d + 1e-9 * std::fabs(dh / d);
    if (!(pMinus >= 0.5 * d)) {
      // A line this steep asks ClearlyBelow itself.
      m_lowSlope = 0.0;
      m_lowBase = -HUGE_VAL;
      return;
    }
    const double q = dh - 2e-4 * d - 1e-6 * std::fabs(dh);
    const double slope = q > 0.0 ? q / pPlus : q / pMinus;
    m_lowSlope = slope - 1e-9 * std::fabs(slope);
    m_lowBase = -1e-6 / pMinus - 1e-9;
  }
  // Whether ClearlyBelow may be used on this line: ends within 1,000 km of
  // height keep every sample's a exact as a float, and 1e-4·|dh| at most
  // half the distance keeps d + 1e-4·dh positive.
  static bool Usable(int eye, int top, float distance) {
    return std::abs(eye) < 1000000 && std::abs(top) < 1000000 &&
           1e-4 * std::abs(static_cast<double>(top) - eye) <= 0.5 * distance;
  }

 private:
  // Worked out the first time a sample comes that near the target's
  // angle: most lines never need it.
  float TargetAngle() const {
    if (!m_haveAngle) {
      m_angle = std::atan2(static_cast<float>(m_dh), m_distance);
      m_haveAngle = true;
    }
    return m_angle;
  }

  int m_dh;
  float m_distance;
  // The same as doubles, as every test works them out: converted once
  // (exactly) instead of at each sample.
  double m_dhWide;
  double m_distanceWide;
  // Below's thresholds (PrepareBelow): L(r) = m_lowSlope·r + m_lowBase.
  double m_lowSlope = 0.0;
  double m_lowBase = -HUGE_VAL;
  double m_highSlope = 0.0;
  mutable float m_angle = 0.0f;
  mutable bool m_haveAngle = false;
};

// The least float not below v: a float s lies below v exactly when it lies
// below this.
float LeastFloatFrom(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, INFINITY);
  return f;
}

// A sample's map coordinate at r metres along a line from `start` (map
// units) with the bearing's sine or cosine: the walk and the runs below
// must work it out alike.
inline float SampleAt(float start, float direction, float r) {
  return (start * 10.0f + r * direction) * 0.1f;
}

// The runs of samples that surely fall in one block of the bound's coarse
// level, and inside the part of the grid where the bound holds.
//
// Let P(r) = (10·x1 + r·sinB)·0.1f, worked out exactly: it is linear in r.
// Each rounding of SampleAt (10·x1, r·sinB, the sum, the product) errs by at
// most 2^-24 of its result, so a sample lies within 0.1·3.001·2^-24·S of
// P(r), S = |10·x1| + r: below 2e-8·S. The margin, 1e-6·S + 1e-6 for the
// line's largest r, is 50 times that, and covers what rounds near zero.
// When the first and last sample of a run both lie at least the margin
// inside the block's box, P lies inside the box at both, so at every r
// between them (r grows with the sample, and P is linear); and every sample
// between lies within its rounding of P, so inside the box too: in the
// block, its cells among the block's cells.
class BlockRuns {
 public:
  BlockRuns(float x1, float y1, float sinB, float cosB, int n, double xLimit, double yLimit)
      : m_x1(x1),
        m_y1(y1),
        m_sinB(sinB),
        m_cosB(cosB),
        m_n(n),
        m_xLimit(xLimit),
        m_yLimit(yLimit),
        m_margin(
            1e-6 * (10.0 * std::max(std::fabs(static_cast<double>(x1)), std::fabs(static_cast<double>(y1))) +
                    100.0 * n) +
            1e-6),
        m_stepX(100.0 * sinB * static_cast<double>(0.1f)),
        m_stepY(100.0 * cosB * static_cast<double>(0.1f)),
        m_perStepX(m_stepX != 0.0 ? 1.0 / m_stepX : 0.0),
        m_perStepY(m_stepY != 0.0 ? 1.0 / m_stepY : 0.0) {}

  // The box of block (bi, bj) within the usable limits, drawn in by the
  // margin.
  struct Box {
    double xLo, xHi, yLo, yHi;
    bool Holds(float x, float y) const { return x >= xLo && x < xHi && y >= yLo && y < yHi; }
  };
  Box BoxOf(int bi, int bj) const {
    const double side = 10.0 * qor::ElevationBound::kBlockCells;
    return {side * bi + m_margin, std::min(side * (bi + 1), m_xLimit) - m_margin, side * bj + m_margin,
            std::min(side * (bj + 1), m_yLimit) - m_margin};
  }
  // A guess at the last sample from k on (at sx, sy) inside the box, as P
  // advances; k when k itself lies outside. Only a guess: Last checks it.
  int Guess(int k, float sx, float sy, const Box& box) const {
    if (!box.Holds(sx, sy)) return k;
    double steps = static_cast<double>(m_n - 1 - k);
    if (m_stepX != 0.0) steps = std::min(steps, ((m_stepX > 0.0 ? box.xHi : box.xLo) - sx) * m_perStepX);
    if (m_stepY != 0.0) steps = std::min(steps, ((m_stepY > 0.0 ? box.yHi : box.yLo) - sy) * m_perStepY);
    return k + static_cast<int>(steps);
  }
  // The last sample from k on (inside the box) up to the guess that surely
  // stays in the box: the guess, or one of the few before it; k when none.
  int Last(int k, int guess, const Box& box) const {
    for (int last = guess, tries = 0; last > k && tries < 3; --last, ++tries) {
      const float r = 100.0f * static_cast<float>(last);
      if (box.Holds(SampleAt(m_x1, m_sinB, r), SampleAt(m_y1, m_cosB, r))) return last;
    }
    return k;
  }

 private:
  float m_x1;
  float m_y1;
  float m_sinB;
  float m_cosB;
  int m_n;
  double m_xLimit;
  double m_yLimit;
  double m_margin;  // map units
  double m_stepX;   // map units a sample
  double m_stepY;
  double m_perStepX;
  double m_perStepY;
};

// What the two ends of a line take of the visibility its samples leave: a
// factor each, applied in turn; read the first time they are asked for.
// Inlined: a pass asks it for every line.
class EndCover {
 public:
  EndCover(const qor::TerrainProbe& probe, const qor::LineEnd& observer, bool observerLookedUp,
           const qor::LineEnd& target, bool targetLookedUp, const qor::SightTarget* sightTarget)
      : m_probe(probe),
        m_observer(observer),
        m_target(target),
        m_sightTarget(sightTarget),
        m_observerLookedUp(observerLookedUp),
        m_targetLookedUp(targetLookedUp) {}

  [[gnu::always_inline]] float Apply(float visibility) const {
    Read();
    if (m_hasTargetFactor) visibility *= m_targetFactor;
    if (m_hasObserverFactor) visibility *= m_observerFactor;
    return visibility;
  }
  // Whether the factors are finite and not negative: then a dimmer line
  // stays dimmer (or as dim) once the ends have had their share.
  [[gnu::always_inline]] bool OnlyScale() const {
    Read();
    auto scales = [](float f) { return std::isfinite(f) && f >= 0.0f; };
    return (!m_hasTargetFactor || scales(m_targetFactor)) &&
           (!m_hasObserverFactor || scales(m_observerFactor));
  }

 private:
  [[gnu::always_inline]] void Read() const {
    if (m_read) return;
    m_read = true;
    if (m_targetLookedUp) {
      if (m_target.structure == nullptr) {
        ReadHalfCover(m_target, &m_hasTargetFactor, &m_targetFactor);
      } else if (m_target.size > 0.0f) {
        ReadStructure();
      }
    }
    if (m_observerLookedUp && m_observer.structure == nullptr) {
      ReadHalfCover(m_observer, &m_hasObserverFactor, &m_observerFactor);
    }
  }
  // An end in cover as tall as its eye or top shows half of the cover.
  [[gnu::always_inline]] void ReadHalfCover(const qor::LineEnd& end, bool* has, float* factor) const {
    int cover = 0;
    float f = 1.0f;
    end.CoverAt(m_probe, &cover, &f);
    if (cover >= end.height) {
      *has = true;
      *factor = HalfCover(f);
    }
  }
  // A target inside a structure shows as its size there.
  [[gnu::noinline]] void ReadStructure() const {
    float z = m_target.size;
    if ((m_target.moverClass & qor::kMoverDismount) != 0) {
      z *= z;
      if (m_sightTarget != nullptr && m_sightTarget->IsHaltedAtNode()) z *= z;
    }
    m_hasTargetFactor = true;
    m_targetFactor = 1.0f + (z - 1.0f) * kCoverWeight;
  }

  const qor::TerrainProbe& m_probe;
  const qor::LineEnd& m_observer;
  const qor::LineEnd& m_target;
  const qor::SightTarget* m_sightTarget;
  bool m_observerLookedUp;
  bool m_targetLookedUp;
  mutable bool m_read = false;
  mutable bool m_hasTargetFactor = false;
  mutable bool m_hasObserverFactor = false;
  mutable float m_targetFactor = 1.0f;
  mutable float m_observerFactor = 1.0f;
};

// With a bar that a dimmer line surely fails, the line may stop once
// what is left of it fails; the ends are then read first.
[[gnu::always_inline]] inline bool BarStops(const qor::SightBar* bar, const qor::TerrainProbe& probe,
                                            const EndCover& ends) {
  return bar != nullptr && bar->Holds() && probe.SightOnlyDims() && ends.OnlyScale();
}

// The least ElevationAt reads at any point of the box [xLo, xHi] x
// [yLo, yHi] (not negative) inside cell (i, j), all four of its posts in the
// grid. ElevationAt blends the posts in whole tenths of a metre, every
// division truncating toward zero: along y into a (west) and b (east), then
// along x, then rounds to metres. Each step is monotone in what it takes
// (a + (b - a)·fx / 100 never falls when a rises by one, as the truncated
// term falls by at most one), so the least comes of the least a and b at
// the least or most fx; fx and fy are the walk's own tenths at the box's
// corners.
int LowestInBox(const CElevationMap& map, int i, int j, double xLo, double xHi, double yLo, double yHi) {
  const int e00 = 10 * map.PostAt(i, j);
  const int e01 = 10 * map.PostAt(i, j + 1);
  const int e10 = 10 * map.PostAt(i + 1, j);
  const int e11 = 10 * map.PostAt(i + 1, j + 1);
  // Not negative: the conversions truncate as the floor does.
  const int fx0 = static_cast<int>(10.0 * xLo + 0.5) - 100 * i;
  const int fx1 = static_cast<int>(10.0 * xHi + 0.5) - 100 * i;
  const int fy0 = static_cast<int>(10.0 * yLo + 0.5) - 100 * j;
  const int fy1 = static_cast<int>(10.0 * yHi + 0.5) - 100 * j;
  const int a = std::min(e00 + (e01 - e00) * fy0 / 100, e00 + (e01 - e00) * fy1 / 100);
  const int b = std::min(e10 + (e11 - e10) * fy0 / 100, e10 + (e11 - e10) * fy1 / 100);
  return (std::min(a + fx0 * (b - a) / 100, a + fx1 * (b - a) / 100) + 5) / 10;
}

// The sample a line of n samples tries t-th for its hint, 0 for none: the
// hint's tries in order, then the one counted back from the target; each
// only among the line's samples, and only the first time (a sample tried
// before answered the same then).
int HintTry(const qor::SightHint& hint, int t, int n) {
  int k = 0;
  if (t < qor::SightHint::kTries) {
    k = hint.tries[t];
  } else if (hint.fromTarget > 0) {
    k = n - hint.fromTarget;
  }
  if (k < 1 || k >= n) return 0;
  for (int u = 0; u < t; ++u) {
    if (hint.tries[u] == k) return 0;
  }
  return k;
}

// What the tries of a hint come to when settled from a line's direction.
enum class Tries { kBlock, kNoneBlocks, kUnsure };

// The hint's tries, in the walk's order, settled from the line's direction
// as its ends give it, (dx, dy) over the float distance, without the
// bearing: the walk places sample k at SampleAt(x1, sin B, 100 k) with
// B = atan2(dx, dy) in float. sin B and cos B (float, from the float B) lie
// within 2e-6 of dx / distance and dy / distance: atan2 errs by a few units
// in the last place of B (below 1e-6 radians), the sine and cosine by one
// of theirs, the float distance by a few parts in 2^24. The margin below
// allows 1e-4 there (1.1e-5 of r in map units), and 1e-5 of |x1| (and more
// of r) against SampleAt's own roundings, below 2.2e-8 of |10 x1| + r (see
// BlockRuns) with the float 0.1's: so the sample lies in the box of that
// margin around the point placed from the direction. Inside the grid's
// cells, where ElevationAt reads the four posts of the sample's own cell,
// the ground it reads is at most the bound of the cells the box touches,
// and at least the least blend of the box's corners in its cell
// (LowestInBox), or the lowest post of the cells it touches (a blend of
// whole tenths, truncated, never falls below it). A try whose lowest ground
// clearly blocks the line settles it as the walk would: every try before
// it was shown clearly below the line, so the walk would come to it too. A
// try that neither surely blocks nor surely clears leaves the rest to the
// walk.
template <typename ReadSample>
Tries SettleTriesByDirection(const CElevationMap& map, qor::SightHint* hint, float x1, float y1, float dx,
                             float dy, float distance, int n, int eye, int top,
                             const AboveTargetAngle& aboveTarget, ReadSample& readSample) {
  if (n <= 1 || !AboveTargetAngle::Usable(eye, top, distance)) return Tries::kUnsure;
  const double east = dx / static_cast<double>(distance);
  const double north = dy / static_cast<double>(distance);
  const qor::ElevationBound& bound = map.SightBound();
  // Inside the cells whose four posts lie in the grid, as the walk's own
  // bound asks.
  const double xLimit = std::min(10.0 * bound.Columns(), map.m_width - 0.5);
  const double yLimit = std::min(10.0 * bound.Rows(), map.m_height - 0.5);
  // The margin's part that does not grow along the line.
  const double base =
      1e-5 * std::max(std::fabs(static_cast<double>(x1)), std::fabs(static_cast<double>(y1))) + 0.01;
  for (int t = 0; t <= qor::SightHint::kTries; ++t) {
    // The walk's tries, in its order.
    const int k = HintTry(*hint, t, n);
    if (k == 0) continue;
    const float r = 100.0f * k;
    const double rr = r;
    const double qx = (10.0 * x1 + rr * east) * 0.1;
    const double qy = (10.0 * y1 + rr * north) * 0.1;
    const double margin = 1.1e-5 * rr + base;
    const double xLo = qx - margin;
    const double xHi = qx + margin;
    const double yLo = qy - margin;
    const double yHi = qy + margin;
    if (!(xLo >= 0.0 && xHi < xLimit && yLo >= 0.0 && yHi < yLimit)) return Tries::kUnsure;
    // The cells the box touches: the sample's own cell is one of them. Not
    // negative: the conversions truncate as the floor does.
    const int i0 = static_cast<int>(xLo) / 10;
    const int i1 = static_cast<int>(xHi) / 10;
    const int j0 = static_cast<int>(yLo) / 10;
    const int j1 = static_cast<int>(yHi) / 10;
    const bool oneCell = i0 == i1 && j0 == j1;
    // The highest its ground can be, by the bound's cells; with one metre
    // of allowance over the ground, as the walk's test.
    int highest = bound.Ground(bound.At(i0, j0));
    if (!oneCell) {
      for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) highest = std::max(highest, bound.Ground(bound.At(i, j)));
      }
    }
    if (aboveTarget.Below(static_cast<double>(int64_t{highest} - eye - 1), r)) continue;
    // The try's ground is read here, from the posts around it.
    readSample(static_cast<float>(qx), static_cast<float>(qy));
    int lowest = INT32_MAX;
    if (oneCell) {
      lowest = LowestInBox(map, i0, j0, xLo, xHi, yLo, yHi);
    } else {
      for (int i = i0; i <= i1 + 1; ++i) {
        for (int j = j0; j <= j1 + 1; ++j) lowest = std::min(lowest, static_cast<int>(map.PostAt(i, j)));
      }
    }
    if (!aboveTarget.ClearlyAbove(static_cast<double>(int64_t{lowest} - eye - 1), r)) return Tries::kUnsure;
    hint->blocker = k;
    hint->answered = true;
    return Tries::kBlock;
  }
  return Tries::kNoneBlocks;
}

// Counts nothing: the game's lines.
struct NoCount {
  void operator()(float, float) {}
};

// Notes each place read in the log (see SetSightSampleLog), and each
// length and bearing worked out.
struct NotePoint {
  qor::SightSampleLog* log;
  void operator()(float x, float y) { log->points.push_back({x, y}); }
  void Length(float dx, float dy) { log->lengths.push_back({dx, dy}); }
  void Bearing(float dx, float dy) { log->bearings.push_back({dx, dy}); }
  void Cover(float x, float y) { log->covers.push_back({x, y}); }
  void End(float x, float y) { log->ends.push_back({x, y}); }
};

// Only the log's reader notes lengths, bearings, covers and ends; for the
// others nothing is compiled in.
template <typename ReadSample>
[[gnu::always_inline]] inline void NoteLength(ReadSample& readSample, float dx, float dy) {
  if constexpr (requires { readSample.Length(dx, dy); }) readSample.Length(dx, dy);
}
template <typename ReadSample>
[[gnu::always_inline]] inline void NoteBearing(ReadSample& readSample, float dx, float dy) {
  if constexpr (requires { readSample.Bearing(dx, dy); }) readSample.Bearing(dx, dy);
}
template <typename ReadSample>
[[gnu::always_inline]] inline void NoteCover(ReadSample& readSample, float x, float y) {
  if constexpr (requires { readSample.Cover(x, y); }) readSample.Cover(x, y);
}
template <typename ReadSample>
[[gnu::always_inline]] inline void NoteEnd(ReadSample& readSample, float x, float y) {
  if constexpr (requires { readSample.End(x, y); }) readSample.End(x, y);
}

std::atomic<qor::SightSampleLog*> sampleLog{nullptr};

// The log a line notes its reads in, read once a line; null for the game.
qor::SightSampleLog* LineLog() {
  qor::SightSampleLog* log = sampleLog.load(std::memory_order_relaxed);
  if (log != nullptr) ++log->lines;
  return log;
}

// Both line-of-sight operations between two ends taken with the probe (see
// the routines below for what comes first), on a map with terrain.
// readSample(x, y) is called for each place whose ground is read: the
// samples walked and the hint's tries.
template <typename ReadSample>
int SightLine(const CElevationMap& map, const qor::TerrainProbe& probe, const qor::LineEnd& observerEnd,
              int observerElevation, const qor::LineEnd& targetEnd, int targetElevation, float* bearing,
              float* range, float* visibility, const qor::SightTarget* target, ReadSample&& readSample,
              qor::SightHint* hint = nullptr, const qor::SightBar* bar = nullptr, bool* belowBar = nullptr) {
  const float x1 = observerEnd.x;
  const float y1 = observerEnd.y;
  const CTerrain* observerStructure = observerEnd.structure;
  // The structure hides the target completely.
  if (targetEnd.size == 0.0f) return 0;
  *visibility = 1.0f;

  const bool observerLookedUp = observerElevation == qor::kNotSet;
  const bool targetLookedUp = targetElevation == qor::kNotSet;
  // What the ends take of the visibility the samples leave.
  const EndCover ends(probe, observerEnd, observerLookedUp, targetEnd, targetLookedUp, target);
  const bool barStops = belowBar != nullptr && BarStops(bar, probe, ends);
  // Inlined: every line with a bar asks it once before its samples.
  auto fallsBelowBar = [&]() __attribute__((always_inline)) {
    const float left = ends.Apply(*visibility);
    if (bar->Meets(left)) return false;
    *visibility = left;
    *belowBar = true;
    return true;
  };
  if (barStops && fallsBelowBar()) return 0;
  const int observerGround = observerLookedUp
                                 ? observerEnd.ground + (observerEnd.altitude >= 0 ? observerEnd.altitude : 0)
                                 : observerElevation;
  const int targetGround = targetLookedUp
                               ? targetEnd.ground + (targetEnd.altitude >= 0 ? targetEnd.altitude : 0)
                               : targetElevation;
  const int eye = observerGround + TruncToInt(observerEnd.height + 0.5);
  const int top = targetGround + TruncToInt(targetEnd.height + 0.5);

  // Metres from here on.
  const float dx = (targetEnd.x - x1) * 10.0f;
  const float dy = (targetEnd.y - y1) * 10.0f;
  const float distance = std::sqrt(dx * dx + dy * dy);
  NoteLength(readSample, dx, dy);
  // An end at no real place (a position that is not a finite number) has no
  // line to walk: its samples would never end.
  if (!std::isfinite(distance)) {
    *bearing = std::atan2(dx, dy);
    return 0;
  }
  const int dh = top - eye;
  const AboveTargetAngle aboveTarget(dh, distance);
  const int n = TruncToInt(distance * 0.01);
  bool tryHint = hint != nullptr;
  if (tryHint) hint->samples = n;
  // A caller that reads no bearing of a blocked line may have the hint's
  // tries settled without it; only those left unsure are tried below.
  if (tryHint && hint->bearingUnread) {
    const Tries settled =
        SettleTriesByDirection(map, hint, x1, y1, dx, dy, distance, n, eye, top, aboveTarget, readSample);
    if (settled == Tries::kBlock) return 0;
    tryHint = settled == Tries::kUnsure;
  }
  *bearing = std::atan2(dx, dy);
  NoteBearing(readSample, dx, dy);
  const float sinB = std::sin(*bearing);
  const float cosB = std::cos(*bearing);

  // The hint's samples first, each exactly as the walk works it out: one
  // that blocks settles the line (see SightHint).
  if (tryHint) {
    for (int t = 0; t <= qor::SightHint::kTries; ++t) {
      const int k = HintTry(*hint, t, n);
      if (k == 0) continue;
      const float r = 100.0f * k;
      const float px = SampleAt(x1, sinB, r);
      const float py = SampleAt(y1, cosB, r);
      readSample(px, py);
      const int ground = map.ElevationAt(px, py);
      if (aboveTarget(static_cast<float>(ground - eye - 1), r)) {
        hint->blocker = k;
        hint->answered = true;
        return 0;
      }
    }
  }
  // A sample whose cell's bound lies clearly below the line can neither
  // block nor dim it, and is passed over unread. Only samples inside the
  // grid qualify, where ElevationAt interpolates between the cell's own four
  // posts: not beyond the last post (its indices are held there), and not
  // at -1.5 < x < 0 (it extrapolates).
  const qor::ElevationBound* bound = nullptr;
  double xLimit = 0.0;
  double yLimit = 0.0;
  if (n > 1 && AboveTargetAngle::Usable(eye, top, distance)) {
    bound = &map.SightBound();
    xLimit = std::min(10.0 * bound->Columns(), map.m_width - 0.5);
    yLimit = std::min(10.0 * bound->Rows(), map.m_height - 0.5);
  }
  // The same limits for the float samples, met exactly as the doubles are
  // (none when there is no bound: no sample lies below 0 and at 0 or above).
  const float xLimitF = LeastFloatFrom(xLimit);
  const float yLimitF = LeastFloatFrom(yLimit);
  // How far cover may rise above the ground: twice the tallest type, or
  // nothing (then the -1 of the ground test bounds both). Only the bound's
  // tests ask it, and nearly every line that has the bound comes to one.
  const int64_t coverRise = bound != nullptr ? std::max<int64_t>(-1, 2 * int64_t{probe.TallestType()}) : -1;
  // The cover of the set of areas the last sample read stood in.
  qor::TerrainProbe::CoverMemo coverMemo;
  // Set up when a block first lies clearly below.
  std::optional<BlockRuns> runs;
  // Samples up to here lie in a block whose bound did not clear the line:
  // each is tested against its own cell.
  int unclearUntil = 0;
  for (int k = 1; k < n; ++k) {
    const float r = 100.0f * k;
    const float sx = SampleAt(x1, sinB, r);
    const float sy = SampleAt(y1, cosB, r);
    // Whether the sample surely has no cover.
    bool bare = false;
    // Whether it lies in the bound's cell (i, j), where the grid's cells
    // hold it too (see ElevationInCell).
    bool inCell = false;
    int i = 0;
    int j = 0;
    if (sx >= 0.0f && sy >= 0.0f && sx < xLimitF && sy < yLimitF) {
      // Neither is negative here: the division need not round toward zero.
      i = static_cast<int>(static_cast<unsigned>(static_cast<int>(sx)) / 10u);
      j = static_cast<int>(static_cast<unsigned>(static_cast<int>(sy)) / 10u);
      inCell = true;
      const uint8_t cell = bound->At(i, j);
      const bool mayHaveCover = qor::ElevationBound::MayHaveCover(cell);
      const int64_t ground = int64_t{bound->Ground(cell)} - eye;
      if (aboveTarget.Below(static_cast<double>(ground + (mayHaveCover ? coverRise : -1)), r)) {
        // Where the cell lies clearly below, its block may too: then the
        // samples that follow in the block are passed over at once.
        if (k > unclearUntil) {
          const int bi = i >> qor::ElevationBound::kBlockShift;
          const int bj = j >> qor::ElevationBound::kBlockShift;
          const qor::ElevationBound::Block block = bound->BlockAt(bi, bj);
          // The highest any of the block's cells' bounds can be.
          int64_t highest = int64_t{bound->BlockGround(block)} - 1;
          if (qor::ElevationBound::BlockMayHaveCover(block)) {
            highest = std::max(highest, bound->BlockCoverGround(block) + coverRise);
          }
          highest -= eye;
          if (aboveTarget.Below(static_cast<double>(highest), r)) {
            if (!runs) runs.emplace(x1, y1, sinB, cosB, n, xLimit, yLimit);
            const BlockRuns::Box box = runs->BoxOf(bi, bj);
            const int guess = runs->Guess(k, sx, sy, box);
            // Below(h, r) answers true only where E(h, r) < 0 (see Below),
            // E = s(r) + 2e-4·|c(r)| + 1e-6·(|h|·d + |dh|·r) + 1e-6 with s
            // and c linear in r: E is convex in r, so below 0 at the run's
            // first and last r it is below 0 at every r between (within the
            // rounding of the two ends, which its margins stand far above).
            const int last = guess > k + 1 ? runs->Last(k, guess, box) : k;
            if (last > k &&
                aboveTarget.Below(static_cast<double>(highest), 100.0f * static_cast<float>(last))) {
              k = last;
              continue;
            }
            // Not again in this block: its own cells decide.
            unclearUntil = guess;
          } else {
            // The block stands near the line here: its own cells decide
            // for the next few samples.
            unclearUntil = k + std::min(n - 1 - k, qor::ElevationBound::kBlockCells / 2);
          }
        }
        continue;
      }
      // No area holds any point of the cell: it has no cover to ask for.
      bare = !mayHaveCover;
    }
    readSample(sx, sy);
    const int ground = inCell ? map.ElevationInCell(sx, sy, i, j) : map.ElevationAt(sx, sy);
    // One metre of allowance over the ground.
    if (aboveTarget(static_cast<float>(ground - eye - 1), r)) {
      if (hint != nullptr) hint->blocker = k;
      return 0;
    }
    if (bare) continue;
    // Cover stands at most the tallest type high: where that lies clearly
    // below the line here, no cover can dim it, and the terrain is not asked.
    if (bound != nullptr && aboveTarget.Below(static_cast<double>(ground + coverRise - eye), r)) continue;
    int cover = 0;
    float coverFactor = 1.0f;
    NoteCover(readSample, sx, sy);
    if (inCell) {
      probe.CoverAtInside(sx, sy, observerStructure, &cover, &coverFactor, &coverMemo);
    } else {
      probe.CoverAt(sx, sy, observerStructure, &cover, &coverFactor);
    }
    if (cover != 0) {
      // Cover counts as twice its height above the ground it stands on.
      if (aboveTarget(static_cast<float>(ground + 2 * cover - eye), r)) {
        *visibility *= coverFactor;
        if (*visibility <= 0.0f) return 0;
        if (barStops && fallsBelowBar()) return 0;
      }
    }
  }

  *visibility = ends.Apply(*visibility);
  *range = std::sqrt(distance * distance + static_cast<float>(dh) * static_cast<float>(dh));
  return 1;
}

// One end of a line as it reads the ground there, its ground and (when a
// probe is given) the set of areas at the place found already.
[[gnu::always_inline]] inline qor::LineEnd TakeEndIn(const qor::TerrainProbe* probe, uint32_t set, int ground,
                                                     float x, float y, float height, int moverClass) {
  qor::LineEnd end;
  end.x = x;
  end.y = y;
  end.height = height;
  end.moverClass = moverClass;
  end.ground = ground;
  if (probe != nullptr) {
    float indirect = 0.0f;
    float direct = 0.0f;
    end.structure = probe->StructureIn(set, x, y, moverClass, &indirect, &direct, &end.size, &end.altitude);
    end.NoteAreaSet(set);
  }
  return end;
}

[[gnu::always_inline]] inline qor::LineEnd TakeEnd(const CElevationMap& map, const qor::TerrainProbe* probe,
                                                   float x, float y, float height, int moverClass) {
  const uint32_t set = probe != nullptr ? probe->SetAt(x, y) : 0;
  return TakeEndIn(probe, set, map.ElevationAtViaCell(x, y), x, y, height, moverClass);
}

// The routines: the one with given elevations sets the visibility before
// anything else, the other only once the structures allow a look; on a map
// without terrain neither looks. Here with both ends taken on the spot.
template <typename ReadSample>
int SightLineAt(const CElevationMap& map, float x1, float y1, int observerElevation, float x2, float y2,
                int targetElevation, float observerHeight, float targetHeight, float* bearing, float* range,
                float* visibility, const qor::SightTarget* target, int observerClass, int targetClass,
                bool visibilityFirst, ReadSample&& readSample) {
  if (visibilityFirst) *visibility = 1.0f;
  const CTerrainArray* terrain = map.GetTerrain();
  if (terrain == nullptr) return 0;
  // Each sample asks only the areas of its own cell of the terrain's index.
  const qor::TerrainProbe probe(*terrain);
  // Both ends' sets and grounds first: the look-ups of the two places then
  // overlap instead of one waiting for the other, and the grid's bounds
  // are read once for both.
  const uint32_t observerSet = probe.SetAt(x1, y1);
  const uint32_t targetSet = probe.SetAt(x2, y2);
  const int observerGround = map.ElevationAtViaCell(x1, y1);
  const int targetGround = map.ElevationAtViaCell(x2, y2);
  NoteEnd(readSample, x1, y1);
  NoteEnd(readSample, x2, y2);
  const qor::LineEnd observerEnd =
      TakeEndIn(&probe, observerSet, observerGround, x1, y1, observerHeight, observerClass);
  const qor::LineEnd targetEnd =
      TakeEndIn(&probe, targetSet, targetGround, x2, y2, targetHeight, targetClass);
  return SightLine(map, probe, observerEnd, observerElevation, targetEnd, targetElevation, bearing, range,
                   visibility, target, readSample);
}

// A line between kept ends with a probe made for it alone.
[[gnu::noinline]] int SightLineOwnProbe(const CElevationMap& map, const CTerrainArray& terrain,
                                        const qor::LineEnd& observerEnd, int observerElevation,
                                        const qor::LineEnd& targetEnd, int targetElevation, float* bearing,
                                        float* range, float* visibility, const qor::SightTarget* target,
                                        qor::SightHint* hint, const qor::SightBar* bar, bool* belowBar) {
  const qor::TerrainProbe probe(terrain);
  if (qor::SightSampleLog* log = LineLog()) {
    return SightLine(map, probe, observerEnd, observerElevation, targetEnd, targetElevation, bearing, range,
                     visibility, target, NotePoint{log}, hint, bar, belowBar);
  }
  return SightLine(map, probe, observerEnd, observerElevation, targetEnd, targetElevation, bearing, range,
                   visibility, target, NoCount{}, hint, bar, belowBar);
}

// The same with the ends kept, and perhaps a probe kept with them. Inlined
// into the two entries: a pass calls them for every line.
[[gnu::always_inline]] inline int SightLineBetween(const CElevationMap& map, const qor::LineEnd& observerEnd,
                                                   int observerElevation, const qor::LineEnd& targetEnd,
                                                   int targetElevation, float* bearing, float* range,
                                                   float* visibility, const qor::SightTarget* target,
                                                   const qor::TerrainProbe* givenProbe, bool visibilityFirst,
                                                   qor::SightHint* hint, const qor::SightBar* bar,
                                                   bool* belowBar) {
  if (belowBar != nullptr) *belowBar = false;
  if (visibilityFirst) *visibility = 1.0f;
  const CTerrainArray* terrain = map.GetTerrain();
  if (terrain == nullptr) return 0;
  // A probe of its own only when none is given: it is large, and a pass
  // gives one to every line (clearing its room a line cost more than the
  // line's own set-up).
  if (givenProbe == nullptr) {
    return SightLineOwnProbe(map, *terrain, observerEnd, observerElevation, targetEnd, targetElevation,
                             bearing, range, visibility, target, hint, bar, belowBar);
  }
  if (qor::SightSampleLog* log = LineLog()) {
    return SightLine(map, *givenProbe, observerEnd, observerElevation, targetEnd, targetElevation, bearing,
                     range, visibility, target, NotePoint{log}, hint, bar, belowBar);
  }
  return SightLine(map, *givenProbe, observerEnd, observerElevation, targetEnd, targetElevation, bearing,
                   range, visibility, target, NoCount{}, hint, bar, belowBar);
}

}  // namespace

qor::LineEnd CElevationMap::LineEndAt(float x, float y, float height, int moverClass,
                                      const qor::TerrainProbe* probe) const {
  if (probe != nullptr || m_terrain == nullptr) return TakeEnd(*this, probe, x, y, height, moverClass);
  const qor::TerrainProbe own(*m_terrain);
  return TakeEnd(*this, &own, x, y, height, moverClass);
}

int CElevationMap::LineOfSight(float x1, float y1, float x2, float y2, float observerHeight,
                               float targetHeight, float* bearing, float* range, float* visibility,
                               const qor::SightTarget* target, int observerClass, int targetClass) const {
  if (qor::SightSampleLog* log = LineLog()) {
    return SightLineAt(*this, x1, y1, qor::kNotSet, x2, y2, qor::kNotSet, observerHeight, targetHeight,
                       bearing, range, visibility, target, observerClass, targetClass, false, NotePoint{log});
  }
  return SightLineAt(*this, x1, y1, qor::kNotSet, x2, y2, qor::kNotSet, observerHeight, targetHeight, bearing,
                     range, visibility, target, observerClass, targetClass, false, NoCount{});
}

int CElevationMap::LineOfSightSamplesRead(float x1, float y1, float x2, float y2, float observerHeight,
                                          float targetHeight, int observerClass, int targetClass) const {
  int read = 0;
  float bearing = 0.0f;
  float range = 0.0f;
  float visibility = 0.0f;
  SightLineAt(*this, x1, y1, qor::kNotSet, x2, y2, qor::kNotSet, observerHeight, targetHeight, &bearing,
              &range, &visibility, nullptr, observerClass, targetClass, false,
              [&read](float, float) { ++read; });
  return read;
}

int CElevationMap::LineOfSightAtElevation(float x1, float y1, int observerElevation, float x2, float y2,
                                          int targetElevation, float observerHeight, float targetHeight,
                                          float* bearing, float* range, float* visibility,
                                          const qor::SightTarget* target, int observerClass,
                                          int targetClass) const {
  if (qor::SightSampleLog* log = LineLog()) {
    return SightLineAt(*this, x1, y1, observerElevation, x2, y2, targetElevation, observerHeight,
                       targetHeight, bearing, range, visibility, target, observerClass, targetClass, true,
                       NotePoint{log});
  }
  return SightLineAt(*this, x1, y1, observerElevation, x2, y2, targetElevation, observerHeight, targetHeight,
                     bearing, range, visibility, target, observerClass, targetClass, true, NoCount{});
}

int CElevationMap::LineOfSightBetween(const qor::LineEnd& observer, const qor::LineEnd& target,
                                      float* bearing, float* range, float* visibility,
                                      const qor::SightTarget* sightTarget, const qor::TerrainProbe* probe,
                                      qor::SightHint* hint, const qor::SightBar* bar, bool* belowBar) const {
  return SightLineBetween(*this, observer, qor::kNotSet, target, qor::kNotSet, bearing, range, visibility,
                          sightTarget, probe, false, hint, bar, belowBar);
}

bool CElevationMap::LineStopsAtEnds(const qor::LineEnd& observer, const qor::LineEnd& target,
                                    const qor::SightTarget* sightTarget, const qor::TerrainProbe& probe,
                                    const qor::SightBar& bar, float* visibility) const {
  // As SightLine starts, both ends looked up: not even the whole of the
  // visibility the samples could leave is enough.
  if (m_terrain == nullptr || target.size == 0.0f) return false;
  const EndCover ends(probe, observer, true, target, true, sightTarget);
  if (!BarStops(&bar, probe, ends)) return false;
  const float left = ends.Apply(1.0f);
  if (bar.Meets(left)) return false;
  *visibility = left;
  if (qor::SightSampleLog* log = sampleLog.load(std::memory_order_relaxed)) ++log->lines;
  return true;
}

int CElevationMap::LineOfSightAtElevationBetween(const qor::LineEnd& observer, int observerElevation,
                                                 const qor::LineEnd& target, int targetElevation,
                                                 float* bearing, float* range, float* visibility,
                                                 const qor::SightTarget* sightTarget,
                                                 const qor::TerrainProbe* probe, qor::SightHint* hint,
                                                 const qor::SightBar* bar, bool* belowBar) const {
  return SightLineBetween(*this, observer, observerElevation, target, targetElevation, bearing, range,
                          visibility, sightTarget, probe, true, hint, bar, belowBar);
}

void qor::SetSightSampleLog(SightSampleLog* log) { sampleLog.store(log, std::memory_order_relaxed); }

void qor::LineEnd::ReadCover(const TerrainProbe& probe) const {
  if (m_areaSet != TerrainIndex::kAskEntries && probe.HasSet(m_areaSet)) {
    probe.CoverIn(m_areaSet, x, y, nullptr, &m_cover, &m_coverFactor);
  } else {
    probe.CoverAt(x, y, nullptr, &m_cover, &m_coverFactor);
  }
  m_coverKnown = true;
}

qor::SightFan CElevationMap::ComputeSightFan(float x, float y, int range, int observerElevation) const {
  return ComputeFan(x, y, range, observerElevation, false, qor::kNotSet, qor::kNotSet, qor::kNotSet);
}

qor::SightFan CElevationMap::ComputeSectorSightFan(float x, float y, int range, int observerElevation,
                                                   int rightLimit, int leftLimit, int rayLength) const {
  return ComputeFan(x, y, range, observerElevation, true, rightLimit, leftLimit, rayLength);
}

qor::SightFan CElevationMap::ComputeFan(float x, float y, int range, int observerElevation, bool sector,
                                        int rightLimit, int leftLimit, int rayLength) const {
  qor::SightFan fan;
  fan.x = x;
  fan.y = y;
  fan.range = range;
  const CTerrainArray* terrain = m_terrain.get();
  if (terrain == nullptr) return fan;

  float indirect = 0.0f;
  float direct = 0.0f;
  float size = 0.0f;
  int altitude = 0;
  const CTerrain* observerStructure =
      terrain->GetStructureAt(x, y, qor::kMoverAny, &indirect, &direct, &size, &altitude);
  bool lookedUp = false;
  int eye = 0;
  if (observerStructure != nullptr) {
    eye = ElevationAt(x, y) + altitude;
  } else if (observerElevation != qor::kNotSet) {
    eye = observerElevation;
  } else {
    eye = ElevationAt(x, y);
    lookedUp = true;
  }
  fan.eyeElevation = eye;

  const float limit = range * 20.0f;  // metres a ray can see
  float length = (sector && rayLength != qor::kNotSet) ? rayLength * 10.0f : limit;
  if (lookedUp && terrain->GetHeightAt(x, y) > 2) length *= HalfCover(terrain->GetSightFactor(x, y, nullptr));
  // A sight factor is taken as stored: however large it is, a ray never
  // runs past the map's diagonal (in metres), which bounds its samples.
  const double diagonal = std::sqrt(double(m_width) * m_width + double(m_height) * m_height) * 10.0;
  if (!(length >= 0.0f)) length = 0.0f;
  if (length > diagonal) length = static_cast<float>(diagonal);
  const int n = TruncToInt(length * 0.01);
  fan.samplesPerRay = n > 1 ? n - 1 : 0;

  // Ray directions as (east, north) components.
  int rays = 36;
  float angle = 0.0f;  // full fan: bearing from north; sector fan: counter-clockwise from east
  if (sector && rightLimit != qor::kNotSet) {
    const int width =
        std::clamp(leftLimit < rightLimit ? rightLimit - leftLimit : 6400 - leftLimit + rightLimit, 0, 6400);
    rays = TruncToInt(width * 0.05625 * 0.1);
    int start = 1600 - rightLimit;
    while (start > 3200) start -= 6400;
    while (start < -3200) start += 6400;
    angle = start * qor::kRadiansPerMil;
  }

  const qor::TerrainProbe probe(*terrain);
  // Per sample: the angle of the cover top (when there is cover) and its factor.
  std::vector<float> coverAngle(static_cast<size_t>(fan.samplesPerRay) + 1);
  std::vector<float> coverFactor(static_cast<size_t>(fan.samplesPerRay) + 1);
  std::vector<bool> hasCover(static_cast<size_t>(fan.samplesPerRay) + 1);
  fan.rays.resize(static_cast<size_t>(std::max(rays, 0)));
  for (int k = 0; k < rays; ++k) {
    float east = 0.0f;
    float north = 0.0f;
    if (sector) {
      east = std::cos(angle);
      north = std::sin(angle);
    } else {
      float bearing = k * 0.174533f;
      if (bearing > 3.14159f) bearing -= 6.283185f;
      east = std::sin(bearing);
      north = std::cos(bearing);
    }
    qor::SightFanRay& ray = fan.rays[static_cast<size_t>(k)];
    bool anySeen = false;
    float highest = 0.0f;
    for (int s = 1; s < n; ++s) {
      const float r = 100.0f * s;
      const float sx = (x * 10.0f + r * east) * 0.1f;
      const float sy = (y * 10.0f + r * north) * 0.1f;
      if (sx < 0.0f || sy < 0.0f || sx > m_width || sy > m_height) break;
      const int ground = ElevationAt(sx, sy);
      const float a = std::atan2(static_cast<float>(ground - eye - 1), r);
      bool visible = !anySeen || a >= highest;
      if (visible) {
        highest = a;
        anySeen = true;
      }
      int cover = 0;
      float factor = 1.0f;
      probe.CoverAt(sx, sy, observerStructure, &cover, &factor);
      const size_t si = static_cast<size_t>(s);
      hasCover[si] = cover != 0;
      coverAngle[si] = cover != 0 ? std::atan2(static_cast<float>(ground - eye - 1 + cover), r) : 0.0f;
      coverFactor[si] = cover != 0 ? factor : 1.0f;
      if (visible) {
        float v = 1.0f;
        for (size_t e = 1; e < si; ++e) {
          if (hasCover[e] && coverAngle[e] > a) v *= coverFactor[e];
        }
        if (cover > 2) {
          const float f = coverFactor[si];
          if (f > 0.0f) {
            v *= HalfCover(f);
          } else {
            visible = false;
          }
        }
        if (v <= 0.0f || r / v > limit) visible = false;
      }
      ray.samples.push_back({sx, sy, visible});
    }
    if (sector) {
      angle += 0.174533f;
      if (angle > 3.14159f) angle -= 6.283185f;
    }
  }
  return fan;
}
