// A line of sight that first tests the samples likely to block it answers
// exactly what the plain walk answers, on the realistic map: lines with
// right, stale, foreign and impossible hints, and detection passes with
// units moving between them, hinted (with and without the kept answers)
// against passes that walk every line plainly.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "display/screen.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/sight_target.h"
#include "model/battlefield/terrain_index.h"
#include "model/battlefield/terrain_type.h"
#include "model/units/detection_counts.h"
#include "model/units/detection_looks.h"
#include "model/units/unit_array.h"
#include "tests/model/units/combat_fixtures.h"
#include "tests/model/units/detection_results.h"
#include "tests/model/units/realistic_ground.h"

namespace {

using qor::testing::CombatScene;

class SightHintTest : public qor::testing::RealisticDetectionTest {
 protected:
  SightHintTest() : RealisticDetectionTest("hint") {}
};

// One line's outputs, bits and all; range and visibility only count on a
// clear line (no one reads them otherwise).
struct Line {
  int clear = 0;
  uint32_t bearing = 0;
  uint32_t range = 0;
  uint32_t visibility = 0;
  bool operator==(const Line&) const = default;
};

struct Ends {
  qor::LineEnd observer;
  qor::LineEnd target;
  int observerElevation = qor::kNotSet;  // given elevations: the aircraft routine
  int targetElevation = qor::kNotSet;
};

Line Walk(const CElevationMap& ground, const Ends& e, const qor::TerrainProbe& probe, qor::SightHint* hint) {
  float bearing = -1.0f, range = -1.0f, visibility = -1.0f;
  Line line;
  if (e.observerElevation != qor::kNotSet || e.targetElevation != qor::kNotSet) {
    line.clear =
        ground.LineOfSightAtElevationBetween(e.observer, e.observerElevation, e.target, e.targetElevation,
                                             &bearing, &range, &visibility, nullptr, &probe, hint);
  } else {
    line.clear =
        ground.LineOfSightBetween(e.observer, e.target, &bearing, &range, &visibility, nullptr, &probe, hint);
  }
  line.bearing = std::bit_cast<uint32_t>(bearing);
  if (line.clear) {
    line.range = std::bit_cast<uint32_t>(range);
    line.visibility = std::bit_cast<uint32_t>(visibility);
  }
  return line;
}

TEST_F(SightHintTest, HintedLinesAnswerAsThePlainWalk) {
  const CElevationMap& ground = *map.GetElevationMap();
  const qor::TerrainProbe probe(*ground.GetTerrain());
  qor::Random random(11);
  // Lines of up to 4 km from observers spread over the map, a third of them
  // from a ridge-line height or to an aircraft's altitude.
  std::vector<Ends> lines;
  for (int i = 0; i < 6000; ++i) {
    const float x = Uniform(random, 1.0f, width - 1.0f);
    const float y = Uniform(random, 1.0f, height - 1.0f);
    const float angle = Uniform(random, 0.0f, 6.2831853f);
    const float reach = Uniform(random, 5.0f, 400.0f);
    const float height1 = i % 2 == 0 ? 2.5f : 1.8f;
    const float height2 = i % 3 == 0 ? 1.8f : 2.5f;
    Ends e;
    e.observer = ground.LineEndAt(x, y, height1, i % 5, &probe);
    e.target =
        ground.LineEndAt(x + reach * std::sin(angle), y + reach * std::cos(angle), height2, i % 4, &probe);
    if (i % 3 == 1) {
      e.observerElevation = e.observer.ground + static_cast<int>(random.Rand() % 60);
      e.targetElevation = random.Rand() % 2 == 0 ? qor::kNotSet : e.target.ground + 150;
    }
    lines.push_back(e);
  }
  // The plain answers, and the blocker each walk met.
  std::vector<Line> plain;
  std::vector<int> blockers;
  std::vector<int> samples;
  int blocked = 0;
  for (const Ends& e : lines) {
    plain.push_back(Walk(ground, e, probe, nullptr));
    qor::SightHint none;
    EXPECT_EQ(Walk(ground, e, probe, &none), plain.back());
    EXPECT_FALSE(none.answered);
    blockers.push_back(none.blocker);
    samples.push_back(none.samples);
    if (none.blocker > 0) ++blocked;
    EXPECT_TRUE(none.blocker == 0 || plain.back().clear == 0);
  }
  ASSERT_GT(blocked, static_cast<int>(lines.size()) / 4) << "the ground blocks many lines";
  int answered = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "line " << i);
    const int own = blockers[i];
    const int other = blockers[(i * 7 + 3) % lines.size()];
    const int any = static_cast<int>(random.Rand() % 50);
    const int back = samples[i] - own;  // its own blocker counted from the target
    // Tries: its own blocker, another line's, a random sample, samples the
    // line does not have, and mixtures in every place; with or without one
    // counted back from the target.
    struct Tries {
      int tries[qor::SightHint::kTries];
      int fromTarget;
    };
    const Tries cases[] = {
        {{own}, 0},
        {{other}, 0},
        {{0, 0, 0, 0, other}, 0},
        {{any, other, own}, 0},
        {{any, any + 1, any - 1, other, any + 2}, any},
        {{-1, 0, -100, -7, 1 << 30}, -3},
        {{1000000, 40, 41, 42, 1}, 1 << 30},
        {{own + 1, own - 1, 1, 2, 3}, back + 1},
        {{own, own, own, own, own}, 0},
        {{other, own, other, own, other}, other},
        {{}, back},
        {{other, 1}, back},
        {{samples[i], samples[i] + 1, samples[i] - 1}, 0},
        {{}, samples[i]},
        {{}, 1},
    };
    for (const Tries& t : cases) {
      qor::SightHint hint;
      std::copy(std::begin(t.tries), std::end(t.tries), hint.tries);
      hint.fromTarget = t.fromTarget;
      EXPECT_EQ(Walk(ground, lines[i], probe, &hint), plain[i]);
      EXPECT_TRUE(!hint.answered || hint.blocker > 0);
      if (hint.answered) ++answered;
    }
    // A line's own blocker, tried first or counted back from the target,
    // answers it.
    if (own > 0) {
      qor::SightHint first;
      first.tries[0] = own;
      qor::SightHint last;
      last.fromTarget = back;
      for (qor::SightHint* hint : {&first, &last}) {
        Walk(ground, lines[i], probe, hint);
        EXPECT_TRUE(hint->answered);
        EXPECT_EQ(hint->blocker, own);
      }
    }
  }
  EXPECT_GT(answered, blocked);
}

// A caller that reads no bearing of a blocked line has the tries settled
// from the line's direction before the bearing is worked out: every line
// answers as the plain walk, the same try blocks it at the same sample, and
// only a line its tries settled so is left without a bearing. Lines run over
// the realistic map and over rough ground of posts at random heights (where
// the ground changes most within a cell), off the maps' edges, steeply up to
// aircraft and down from them, long and short, with right, wrong and
// impossible tries.
TEST_F(SightHintTest, TriesSettledWithoutTheBearingAnswerAsThePlainWalk) {
  CElevationMap rough;
  rough.CreateGrid(2000, 1500);
  rough.GetTerrain()->m_types.Add(std::make_unique<CTerrainType>());
  qor::Random posts(31);
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 150; ++j) rough.SetPost(i, j, static_cast<int16_t>(posts.Rand() % 120 - 20));
  }
  const CElevationMap* grounds[] = {map.GetElevationMap(), &rough};
  for (const CElevationMap* ground : grounds) {
    SCOPED_TRACE(ground == &rough ? "rough ground" : "realistic map");
    const qor::TerrainProbe probe(*ground->GetTerrain());
    const auto w = static_cast<float>(ground->m_width);
    const auto h = static_cast<float>(ground->m_height);
    qor::Random random(23);
    const uint32_t unset = std::bit_cast<uint32_t>(-1.0f);
    int blocked = 0;
    int settled = 0;
    int unsure = 0;
    for (int i = 0; i < 4000; ++i) {
      SCOPED_TRACE(testing::Message() << "line " << i);
      // Every seventh line has an end up to 20 map units beyond an edge.
      const float over = i % 7 == 0 ? 20.0f : -1.0f;
      const float x = Uniform(random, -over, w + over);
      const float y = Uniform(random, -over, h + over);
      const float angle = Uniform(random, 0.0f, 6.2831853f);
      const float reach = Uniform(random, 1.0f, i % 5 == 0 ? 1500.0f : 300.0f);
      Ends e;
      e.observer = ground->LineEndAt(x, y, i % 2 == 0 ? 2.5f : 1.8f, i % 5, &probe);
      e.target =
          ground->LineEndAt(x + reach * std::sin(angle), y + reach * std::cos(angle), 2.0f, i % 4, &probe);
      switch (i % 6) {
        case 1:  // from a tower
          e.observerElevation = e.observer.ground + static_cast<int>(random.Rand() % 60);
          break;
        case 3:  // up to an aircraft
          e.targetElevation = e.target.ground + 150 + static_cast<int>(random.Rand() % 3000);
          break;
        case 5:  // down from one
          e.observerElevation = e.observer.ground + 2000;
          break;
        default: break;
      }
      qor::SightHint none;
      const Line plain = Walk(*ground, e, probe, &none);
      const int own = none.blocker;
      const int n = none.samples;
      if (own > 0) ++blocked;
      const int any = static_cast<int>(random.Rand() % 60);
      struct Tries {
        int tries[qor::SightHint::kTries];
        int fromTarget;
      };
      const Tries cases[] = {
          {{own}, 0},
          {{any, own}, 0},
          {{own + 1, own - 1, any, any + 1, own}, 0},
          {{any, any + 1, any - 1, any + 2, any + 3}, any},
          {{}, n - own},
          {{-1, 0, 1 << 30, n, n + 1}, -2},
          {{n - 1, 1, own, own, own}, 1},
      };
      for (const Tries& t : cases) {
        qor::SightHint exact;
        std::copy(std::begin(t.tries), std::end(t.tries), exact.tries);
        exact.fromTarget = t.fromTarget;
        qor::SightHint unread = exact;
        unread.bearingUnread = true;
        const Line walked = Walk(*ground, e, probe, &exact);
        const Line line = Walk(*ground, e, probe, &unread);
        EXPECT_EQ(line.clear, plain.clear);
        EXPECT_EQ(unread.answered, exact.answered);
        EXPECT_EQ(unread.blocker, exact.blocker);
        EXPECT_EQ(unread.samples, exact.samples);
        if (line.bearing == unset && walked.bearing != unset) {
          EXPECT_TRUE(unread.answered) << "only a settled line lacks its bearing";
          EXPECT_EQ(line.clear, 0);
          ++settled;
        } else {
          EXPECT_EQ(line, walked);
          if (exact.answered) ++unsure;
        }
      }
    }
    ASSERT_GT(blocked, 800) << "the ground blocks many lines";
    // Most blocked lines a try answers are settled without their bearing.
    EXPECT_GT(settled, 2 * unsure);
  }
}

// What one pass of both sides showed, bearings as bits.
using PassResult = qor::testing::DetectionPassResult;

TEST_F(SightHintTest, HintedPassesSeeWhatPlainPassesSee) {
  // Three copies of the same forces: hinted with the kept answers, hinted
  // without them, and plain.
  enum { kHintedKept, kHintedAlone, kPlain, kCopies };
  auto pass = [&](CUnitArray* sides, float light) {
    scene.document.reports.clear();
    const qor::DetectionCounts before = qor::DetectionTally();
    CUnitRefArray sightings[2];
    for (int side = 0; side < 2; ++side) {
      sides[side].ClearDetections();
      sides[side].DetectUnits(0, &sides[1 - side], &sightings[side], light, &map, scene.db, &scene.units,
                              nullptr, 1 - side);
    }
    return qor::testing::CollectDetectionPass(sides, sightings, scene.document.reports, before);
  };
  for (bool bands : {false, true}) {
    for (uint32_t seed : {5u, 6u, 7u}) {
      SCOPED_TRACE(testing::Message() << (bands ? "bands" : "spread") << " seed " << seed);
      qor::Random random(seed);
      CUnitArray copies[kCopies][2];
      const float middle = height * 0.5f;
      for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 120; ++i) {
          const int vehicle = random.Rand() % 2;
          const float x = Uniform(random, 1.0f, width - 1.0f);
          const float y = !bands      ? Uniform(random, 1.0f, height - 1.0f)
                          : side == 0 ? Uniform(random, middle - 150.0f, middle - 25.0f)
                                      : Uniform(random, middle + 25.0f, middle + 150.0f);
          const int stopped = random.Rand() % 3 != 0;
          for (auto& copy : copies) {
            auto u = std::make_unique<CUnit>(scene.db, vehicle);
            u->SetSide(side);
            u->m_x = x;
            u->m_y = y;
            u->m_path->ResetToPoint(x, y, false);
            u->m_stopped = stopped;
            copy[side].Add(std::move(u));
          }
        }
      }
      for (auto& side : copies[kHintedAlone]) side.RememberSightLines(false);
      for (auto& side : copies[kPlain]) {
        side.RememberSightLines(false);
        side.HintSightLines(false);
      }
      int64_t hinted = 0;
      for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(testing::Message() << "pass " << p);
        // Most units move a few metres, some far; a few halt or go on; in
        // one pass none moves (the kept answers serve).
        for (int side = 0; side < 2 && p != 4; ++side) {
          for (int i = 0; i < copies[0][side].GetSize(); ++i) {
            const int roll = random.Rand() % 10;
            const float span = roll == 0 ? 60.0f : 1.0f;
            const float dx = Uniform(random, -span, span);
            const float dy = Uniform(random, -span, span);
            for (auto& copy : copies) {
              CUnit& u = *copy[side].GetAt(i);
              if (roll < 8) {
                u.m_x = std::clamp(u.m_x + dx, 1.0f, width - 1.0f);
                u.m_y = std::clamp(u.m_y + dy, 1.0f, height - 1.0f);
              }
              if (roll == 9) u.m_stopped = !u.m_stopped;
            }
          }
        }
        const float light = p % 4 == 3 ? 0.4f : 1.0f;
        const int64_t before = qor::DetectionTally().sightLinesHinted;
        const PassResult plain = pass(copies[kPlain], light);
        EXPECT_EQ(qor::DetectionTally().sightLinesHinted, before) << "the plain passes take no hint";
        for (int c : {kHintedKept, kHintedAlone}) {
          const int64_t from = qor::DetectionTally().sightLinesHinted;
          const PassResult withHints = pass(copies[c], light);
          hinted += qor::DetectionTally().sightLinesHinted - from;
          EXPECT_EQ(withHints.lists, plain.lists) << "copy " << c;
          EXPECT_EQ(withHints.reports, plain.reports) << "copy " << c;
          EXPECT_EQ(withHints.sightings, plain.sightings) << "copy " << c;
          EXPECT_EQ(withHints.radarHandOffs, plain.radarHandOffs) << "copy " << c;
          EXPECT_EQ(withHints.sightLines, plain.sightLines) << "copy " << c;
        }
        EXPECT_GT(plain.sightings, 0);
      }
      EXPECT_GT(hinted, 0) << "hints answered lines";
    }
  }
}

}  // namespace

// The sector a blocked line is noted under runs once round from east
// through north, west and south, each quarter 16 sectors; a line of no
// length or to no real place falls in the first.
TEST(BlockerSectors, RunRoundFromEastThroughNorth) {
  using qor::detect::BlockerHints;
  struct Case {
    float dx, dy;
    int sector;
  };
  const Case cases[] = {{1, 0, 0},    {1, 1, 8},        {0, 1, 16},     {-1, 1, 24},      {-1, 0, 32},
                        {-1, -1, 40}, {0, -1, 48},      {1, -1, 56},    {1, -1e-7f, 63},  {0, 0, 0},
                        {NAN, 1, 0},  {INFINITY, 1, 0}, {-0.0f, 1, 16}, {-0.0f, -0.0f, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(BlockerHints::SectorOf(0.0f, 0.0f, c.dx, c.dy), c.sector) << c.dx << ", " << c.dy;
    EXPECT_EQ(BlockerHints::SectorOf(-c.dx, -c.dy, 0.0f, 0.0f), c.sector) << c.dx << ", " << c.dy;
  }
  // Never back, all the way round.
  int last = 0;
  for (int step = 0; step < 720; ++step) {
    const double angle = step * (2.0 * M_PI / 720.0);
    const int sector = BlockerHints::SectorOf(0.0f, 0.0f, static_cast<float>(std::cos(angle)),
                                              static_cast<float>(std::sin(angle)));
    EXPECT_GE(sector, last) << step;
    EXPECT_LT(sector, BlockerHints::kSectors);
    last = sector;
  }
  EXPECT_EQ(last, BlockerHints::kSectors - 1);
}
