// The sample log notes exactly the places whose ground lines of sight read:
// as many as the walk reads, each one of the line's samples, the hint's
// tries among them, and nothing once it is taken away; and the lengths and
// bearings the lines work out, none for a line settled by its direction;
// the places where they ask the cover, among those read, and the ends they
// take on the spot.
#include "model/battlefield/sight_sample_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"
#include "tests/model/lcg.h"
#include "tools/mapgen/realistic_map.h"

namespace {

using qor::testing::Lcg;

struct Drawn {
  float x1, y1, x2, y2;
};

// Lines of 0.2 to 5 km over the map, a few reaching past its edges.
std::vector<Drawn> Lines(const CElevationMap& map, int count) {
  Lcg rng(5);
  std::vector<Drawn> lines;
  const auto w = static_cast<float>(map.m_width);
  const auto h = static_cast<float>(map.m_height);
  for (int k = 0; k < count; ++k) {
    const float x = rng.Range(-2.0f, w + 2.0f);
    const float y = rng.Range(-2.0f, h + 2.0f);
    const float d = rng.Range(20.0f, 500.0f);
    const float b = rng.Range(0.0f, 6.2831853f);
    lines.push_back({x, y, x + d * std::sin(b), y + d * std::cos(b)});
  }
  return lines;
}

// Whether a noted place is sample k of the line, for some k >= 1 short of
// its end, within the float rounding of the walk.
bool OnLine(const Drawn& l, const qor::SightSamplePoint& p) {
  const double dx = l.x2 - l.x1;
  const double dy = l.y2 - l.y1;
  const double length = std::hypot(dx, dy);
  const double along = ((p.x - l.x1) * dx + (p.y - l.y1) * dy) / length;
  const double across = ((p.x - l.x1) * dy - (p.y - l.y1) * dx) / length;
  const double k = along / 10.0;  // samples every 100 m, 10 map units
  return std::fabs(across) < 1e-2 && std::fabs(k - std::round(k)) < 1e-3 && std::round(k) >= 1.0 &&
         std::round(k) * 10.0 < length;
}

TEST(SightSampleLog, NotesTheSamplesTheWalkReads) {
  const std::unique_ptr<CElevationMap> map = qor::mapgen::BuildRealisticMap({1, 0});
  qor::SightSampleLog log;
  int64_t read = 0;
  int64_t covered = 0;
  for (const Drawn& l : Lines(*map, 3000)) {
    const size_t before = log.points.size();
    const size_t lengthsBefore = log.lengths.size();
    const size_t bearingsBefore = log.bearings.size();
    const size_t coversBefore = log.covers.size();
    const size_t endsBefore = log.ends.size();
    float bearing = 0.0f, range = 0.0f, visibility = 0.0f;
    qor::SetSightSampleLog(&log);
    map->LineOfSight(l.x1, l.y1, l.x2, l.y2, 2.0f, 2.5f, &bearing, &range, &visibility, nullptr,
                     qor::kMoverVehicle, qor::kMoverVehicle);
    qor::SetSightSampleLog(nullptr);
    const int count = map->LineOfSightSamplesRead(l.x1, l.y1, l.x2, l.y2, 2.0f, 2.5f, qor::kMoverVehicle,
                                                  qor::kMoverVehicle);
    ASSERT_EQ(log.points.size() - before, static_cast<size_t>(count));
    for (size_t p = before; p < log.points.size(); ++p) ASSERT_TRUE(OnLine(l, log.points[p])) << p;
    // A plain walk that works out its length works out its bearing too.
    ASSERT_LE(log.lengths.size() - lengthsBefore, 1u);
    ASSERT_EQ(log.bearings.size() - bearingsBefore, log.lengths.size() - lengthsBefore);
    if (log.lengths.size() > lengthsBefore) {
      EXPECT_NEAR(log.lengths.back().x, (l.x2 - l.x1) * 10.0f, 1e-2);
      EXPECT_NEAR(log.lengths.back().y, (l.y2 - l.y1) * 10.0f, 1e-2);
    }
    // Both ends taken on the spot, in order.
    ASSERT_EQ(log.ends.size() - endsBefore, 2u);
    EXPECT_EQ(log.ends[endsBefore].x, l.x1);
    EXPECT_EQ(log.ends[endsBefore].y, l.y1);
    EXPECT_EQ(log.ends[endsBefore + 1].x, l.x2);
    EXPECT_EQ(log.ends[endsBefore + 1].y, l.y2);
    // The places whose cover is asked are places read, in their order.
    size_t at = before;
    for (size_t c = coversBefore; c < log.covers.size(); ++c) {
      while (at < log.points.size() &&
             (log.points[at].x != log.covers[c].x || log.points[at].y != log.covers[c].y)) {
        ++at;
      }
      ASSERT_LT(at, log.points.size()) << "cover " << c << " asked at a place not read";
      ++at;
    }
    covered += static_cast<int64_t>(log.covers.size() - coversBefore);
    read += count;
  }
  EXPECT_EQ(log.lines, 3000);
  EXPECT_GT(covered, 300) << "lines ask the cover";
  EXPECT_LT(covered, read) << "the bound leaves some places read bare";
  EXPECT_GT(read, 3000) << "lines read samples";
  EXPECT_GT(log.lengths.size(), 2000u) << "most lines work out their length";
}

// A line whose first try blocks it reads that try's ground and nothing
// else. With the bearing unread the try is first settled from the line's
// direction, reading the posts around it; when that leaves it unsure, the
// try is read again at its sample. A line walked without the log notes
// nothing.
TEST(SightSampleLog, NotesTheHintsTries) {
  const std::unique_ptr<CElevationMap> map = qor::mapgen::BuildRealisticMap({1, 0});
  const qor::TerrainProbe probe(*map->GetTerrain());
  qor::SightSampleLog log;
  int tried = 0;
  int settled = 0;
  int bearingless = 0;
  for (const Drawn& l : Lines(*map, 3000)) {
    const qor::LineEnd observer = map->LineEndAt(l.x1, l.y1, 2.0f, qor::kMoverVehicle, &probe);
    const qor::LineEnd target = map->LineEndAt(l.x2, l.y2, 2.5f, qor::kMoverVehicle, &probe);
    float bearing = 0.0f, range = 0.0f, visibility = 0.0f;
    qor::SightHint plain;
    map->LineOfSightBetween(observer, target, &bearing, &range, &visibility, nullptr, &probe, &plain);
    if (plain.blocker <= 0) continue;
    for (const bool bearingUnread : {false, true}) {
      qor::SightHint hint;
      hint.tries[0] = plain.blocker;
      hint.bearingUnread = bearingUnread;
      log.points.clear();
      log.lengths.clear();
      log.bearings.clear();
      qor::SetSightSampleLog(&log);
      map->LineOfSightBetween(observer, target, &bearing, &range, &visibility, nullptr, &probe, &hint);
      qor::SetSightSampleLog(nullptr);
      ASSERT_TRUE(hint.answered);
      // Blocked at its try, the line asks no cover; its ends were kept.
      EXPECT_TRUE(log.covers.empty());
      EXPECT_TRUE(log.ends.empty());
      ASSERT_GE(log.points.size(), 1u);
      ASSERT_LE(log.points.size(), bearingUnread ? 2u : 1u);
      for (const qor::SightSamplePoint& p : log.points) {
        ASSERT_TRUE(OnLine(l, p));
        EXPECT_NEAR(std::hypot(p.x - l.x1, p.y - l.y1), 10.0 * plain.blocker, 1e-2);
      }
      // Settled from the direction, the line works out no bearing; one
      // that reads its try at its sample does.
      ASSERT_EQ(log.lengths.size(), 1u);
      ASSERT_LE(log.bearings.size(), 1u);
      if (log.bearings.empty()) {
        ASSERT_TRUE(bearingUnread);
        ASSERT_EQ(log.points.size(), 1u);
        ++bearingless;
      }
      if (bearingUnread && log.points.size() == 1) ++settled;
      ++tried;
    }
  }
  EXPECT_GT(tried, 200);
  EXPECT_GT(settled, tried / 4) << "most tries are settled from the direction alone";
  EXPECT_GT(bearingless, tried / 4) << "lines settled from their direction work out no bearing";
  const long long lines = log.lines;
  const size_t points = log.points.size();
  const qor::SightSamplePoint noted = log.points.back();
  const Drawn l = Lines(*map, 1)[0];
  float bearing = 0.0f, range = 0.0f, visibility = 0.0f;
  map->LineOfSight(l.x1, l.y1, l.x2, l.y2, 2.0f, 2.5f, &bearing, &range, &visibility, nullptr,
                   qor::kMoverVehicle, qor::kMoverVehicle);
  EXPECT_EQ(log.lines, lines);
  EXPECT_EQ(log.points.size(), points);
  ASSERT_FALSE(log.points.empty());
  EXPECT_EQ(log.points.back().x, noted.x);
  EXPECT_EQ(log.points.back().y, noted.y);
}

}  // namespace
