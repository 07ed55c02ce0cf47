// A line walked against a bar may stop once cover has dimmed it below the
// bar. A stopped line must be one whose whole walk fails the bar, with no
// more visibility than the stop reported; every other line answers bit for
// bit as the whole walk; the ends alone stop just the lines they fail.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/sight_target.h"
#include "tests/model/battlefield/ground_fixtures.h"
#include "tests/model/lcg.h"
#include "tools/mapgen/realistic_map.h"

namespace {

using qor::testing::AddArea;
using qor::testing::AddType;
using qor::testing::Lcg;

struct Walk {
  int clear = 0;
  float bearing = 0.0f, range = 0.0f, visibility = 0.0f;
  bool below = false;
};

struct Halted : qor::SightTarget {
  explicit Halted(bool h) : halted(h) {}
  bool IsHaltedAtNode() const override { return halted; }
  bool halted;
};

// One line between two ends, with or without a bar; `elevations` picks the
// routine with given elevations (-99 looks them up).
Walk WalkLine(const CElevationMap& map, const qor::TerrainProbe& probe, const qor::LineEnd& from,
              const qor::LineEnd& to, int fromElevation, int toElevation, bool elevations,
              const qor::SightTarget& target, const qor::SightBar* bar) {
  Walk w;
  w.bearing = w.range = w.visibility = -7.0f;
  bool* below = bar != nullptr ? &w.below : nullptr;
  w.clear = elevations ? map.LineOfSightAtElevationBetween(from, fromElevation, to, toElevation, &w.bearing,
                                                           &w.range, &w.visibility, &target, &probe, nullptr,
                                                           bar, below)
                       : map.LineOfSightBetween(from, to, &w.bearing, &w.range, &w.visibility, &target,
                                                &probe, nullptr, bar, below);
  return w;
}

struct Tally {
  int lines = 0, stopped = 0, stoppedBeforeSamples = 0, met = 0;
};

// Checks one line against many bars, from the easiest to the hardest.
void ExpectBarsHold(const CElevationMap& map, const qor::TerrainProbe& probe, const qor::LineEnd& from,
                    const qor::LineEnd& to, int fromElevation, int toElevation, bool elevations,
                    const qor::SightTarget& target, float distance, Lcg& rng, Tally* tally) {
  const Walk whole = WalkLine(map, probe, from, to, fromElevation, toElevation, elevations, target, nullptr);
  const float reach = 300.0f * static_cast<float>(1 + rng.Below(4));
  const float apparents[] = {distance * rng.Range(0.2f, 1.0f),
                             distance * rng.Range(1.0f, 3.0f),
                             reach * rng.Range(0.5f, 1.0f),
                             reach * rng.Range(0.95f, 1.05f),
                             -distance,
                             0.0f,
                             NAN,
                             INFINITY};
  for (float apparent : apparents) {
    // Reaches past a line of no visibility never stop a line.
    for (float r : {reach, 2e6f}) {
      const qor::SightBar bar(apparent, r);
      const Walk barred =
          WalkLine(map, probe, from, to, fromElevation, toElevation, elevations, target, &bar);
      ++tally->lines;
      SCOPED_TRACE(testing::Message() << "apparent " << apparent << " reach " << r);
      // Asked ahead, the ends alone settle exactly the lines they stop.
      if (!elevations) {
        float left = -7.0f;
        const bool stops = map.LineStopsAtEnds(from, to, &target, probe, bar, &left);
        EXPECT_EQ(stops, barred.below && barred.bearing == -7.0f);
        if (stops) {
          EXPECT_EQ(std::bit_cast<uint32_t>(left), std::bit_cast<uint32_t>(barred.visibility));
        }
      }
      if (barred.below) {
        ++tally->stopped;
        if (barred.bearing == -7.0f) ++tally->stoppedBeforeSamples;
        EXPECT_TRUE(bar.Holds());
        EXPECT_EQ(barred.clear, 0);
        EXPECT_FALSE(bar.Meets(barred.visibility));
        EXPECT_FALSE(whole.clear != 0 && bar.Meets(whole.visibility));
        if (whole.clear != 0) {
          EXPECT_LE(whole.visibility, barred.visibility);
        }
      } else {
        if (whole.clear != 0 && bar.Meets(whole.visibility)) ++tally->met;
        EXPECT_EQ(barred.clear, whole.clear);
        EXPECT_EQ(std::bit_cast<uint32_t>(barred.bearing), std::bit_cast<uint32_t>(whole.bearing));
        EXPECT_EQ(std::bit_cast<uint32_t>(barred.range), std::bit_cast<uint32_t>(whole.range));
        EXPECT_EQ(std::bit_cast<uint32_t>(barred.visibility), std::bit_cast<uint32_t>(whole.visibility));
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(SightBar, StoppedLinesFailTheBarAndTheRestAnswerAsTheWholeWalk) {
  const std::unique_ptr<CElevationMap> map = qor::mapgen::BuildRealisticMap({1, 0});
  const qor::TerrainProbe probe(*map->GetTerrain());
  Lcg rng(17);
  Tally tally;
  const int classes[] = {qor::kMoverVehicle, qor::kMoverDismount, qor::kMoverShallowWater};
  for (int k = 0; k < 3000 && !::testing::Test::HasFailure(); ++k) {
    const float x1 = rng.Range(0, 2000), y1 = rng.Range(0, 2000);
    const float d = rng.Range(5, 600), b = rng.Range(0, 6.2831853f);
    const float x2 = x1 + d * std::sin(b), y2 = y1 + d * std::cos(b);
    const qor::LineEnd from = map->LineEndAt(x1, y1, rng.Range(0, 4), classes[rng.Below(3)], &probe);
    const qor::LineEnd to = map->LineEndAt(x2, y2, rng.Range(0, 4), classes[rng.Below(3)], &probe);
    const Halted target(rng.Below(2) == 0);
    // Now and then an aircraft's line, with an elevation given at one end.
    const bool elevations = rng.Below(5) == 0;
    const int fromElevation = elevations && rng.Below(2) == 0 ? 300 + rng.Below(300) : qor::kNotSet;
    const int toElevation = elevations && fromElevation == qor::kNotSet ? 300 + rng.Below(300) : qor::kNotSet;
    SCOPED_TRACE(testing::Message() << "line " << k);
    ExpectBarsHold(*map, probe, from, to, fromElevation, toElevation, elevations, target, d, rng, &tally);
  }
  // Lines stopped in the walk and before it, and lines that met the bar.
  EXPECT_GT(tally.stopped, tally.lines / 20);
  EXPECT_GT(tally.stoppedBeforeSamples, 0);
  EXPECT_GT(tally.stopped - tally.stoppedBeforeSamples, tally.lines / 50);
  EXPECT_GT(tally.met, tally.lines / 20);
}

// Cover that lets more through than open ground (a damaged type) could
// lift a dimmed line above the bar again: no line stops then.
TEST(SightBar, CoverThatBrightensKeepsEveryLineWhole) {
  for (float brightest : {0.9f, 1.5f, NAN}) {
    SCOPED_TRACE(brightest);
    CElevationMap map;
    map.CreateGrid(100, 100);
    AddType(map, "Wood", 0.5f, 1.0f, 15);
    AddType(map, "Odd", brightest, 1.0f, 15);
    // Woods across the line, then the odd cover.
    for (int x = 100; x < 500; x += 100) AddArea(map, 0, x, 0, x + 30, 1000);
    AddArea(map, 1, 600, 0, 700, 1000);
    const qor::TerrainProbe probe(*map.GetTerrain());
    const qor::LineEnd from = map.LineEndAt(5, 500, 2, qor::kMoverVehicle, &probe);
    const qor::LineEnd to = map.LineEndAt(900, 500, 2, qor::kMoverVehicle, &probe);
    const Halted target(false);
    const Walk whole = WalkLine(map, probe, from, to, qor::kNotSet, qor::kNotSet, false, target, nullptr);
    ASSERT_EQ(whole.clear, 1);
    // A bar the first woods fail.
    const qor::SightBar bar(500.0f, 600.0f);
    const Walk barred = WalkLine(map, probe, from, to, qor::kNotSet, qor::kNotSet, false, target, &bar);
    EXPECT_EQ(barred.below, brightest == 0.9f);
    if (!barred.below) {
      EXPECT_EQ(std::bit_cast<uint32_t>(barred.visibility), std::bit_cast<uint32_t>(whole.visibility));
    }
  }
}

}  // namespace
