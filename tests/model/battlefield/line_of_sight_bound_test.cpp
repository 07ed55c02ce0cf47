// The line of sight passes over samples its per-cell bound shows to lie
// clearly below the line. Every answer must stay bit for bit that of the
// plain walk, which reads every sample; here is that walk, as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/sight_target.h"
#include "tests/model/battlefield/ground_fixtures.h"
#include "tests/model/lcg.h"
#include "tools/mapgen/realistic_map.h"

namespace {

using qor::TruncToInt;
using qor::testing::AddArea;
using qor::testing::AddType;
using qor::testing::StructureOf;

class PlainAboveTarget {
 public:
  PlainAboveTarget(int dh, float distance)
      : m_dh(dh), m_distance(distance), m_angle(std::atan2(static_cast<float>(dh), distance)) {}
  bool operator()(float a, float r) const {
    const double s = static_cast<double>(a) * m_distance - static_cast<double>(m_dh) * r;
    const double c = static_cast<double>(r) * m_distance + static_cast<double>(a) * m_dh;
    if (c <= 0.0 || std::fabs(s) > 1e-4 * c) return s > 0.0;
    return std::atan2(a, r) > m_angle;
  }

 private:
  int m_dh;
  float m_distance;
  float m_angle;
};

float HalfCover(float f) { return f + (1.0f - f) * 0.5f; }

// The walk that reads the ground and cover of every sample; `visited`
// counts them.
int PlainSightLine(const CElevationMap& map, float x1, float y1, int observerElevation, float x2, float y2,
                   int targetElevation, float observerHeight, float targetHeight, float* bearing,
                   float* range, float* visibility, const qor::SightTarget* target, int observerClass,
                   int targetClass, bool visibilityFirst, int* visited) {
  if (visibilityFirst) *visibility = 1.0f;
  const CTerrainArray* terrain = map.GetTerrain();
  if (terrain == nullptr) return 0;
  const qor::TerrainProbe probe(*terrain);
  float indirect = 0.0f, direct = 0.0f, observerSize = 0.0f, targetSize = 0.0f;
  int observerAltitude = 0, targetAltitude = 0;
  const CTerrain* observerStructure =
      probe.StructureAt(x1, y1, observerClass, &indirect, &direct, &observerSize, &observerAltitude);
  const CTerrain* targetStructure =
      probe.StructureAt(x2, y2, targetClass, &indirect, &direct, &targetSize, &targetAltitude);
  if (targetSize == 0.0f) return 0;
  *visibility = 1.0f;
  const bool observerLookedUp = observerElevation == qor::kNotSet;
  const bool targetLookedUp = targetElevation == qor::kNotSet;
  const int observerGround = observerLookedUp
                                 ? map.ElevationAt(x1, y1) + (observerAltitude >= 0 ? observerAltitude : 0)
                                 : observerElevation;
  const int targetGround =
      targetLookedUp ? map.ElevationAt(x2, y2) + (targetAltitude >= 0 ? targetAltitude : 0) : targetElevation;
  const int eye = observerGround + TruncToInt(observerHeight + 0.5);
  const int top = targetGround + TruncToInt(targetHeight + 0.5);
  const float dx = (x2 - x1) * 10.0f;
  const float dy = (y2 - y1) * 10.0f;
  *bearing = std::atan2(dx, dy);
  const float distance = std::sqrt(dx * dx + dy * dy);
  if (!std::isfinite(distance)) return 0;
  const int dh = top - eye;
  const PlainAboveTarget aboveTarget(dh, distance);
  const float sinB = std::sin(*bearing);
  const float cosB = std::cos(*bearing);
  const int n = TruncToInt(distance * 0.01);
  for (int k = 1; k < n; ++k) {
    const float r = 100.0f * k;
    const float sx = (x1 * 10.0f + r * sinB) * 0.1f;
    const float sy = (y1 * 10.0f + r * cosB) * 0.1f;
    ++*visited;
    const int ground = map.ElevationAt(sx, sy);
    if (aboveTarget(static_cast<float>(ground - eye - 1), r)) return 0;
    int cover = 0;
    float coverFactor = 1.0f;
    probe.CoverAt(sx, sy, observerStructure, &cover, &coverFactor);
    if (cover != 0) {
      if (aboveTarget(static_cast<float>(ground + 2 * cover - eye), r)) *visibility *= coverFactor;
      if (*visibility <= 0.0f) return 0;
    }
  }
  if (targetLookedUp) {
    if (targetStructure != nullptr && targetSize > 0.0f) {
      float z = targetSize;
      if ((targetClass & qor::kMoverDismount) != 0) {
        z *= z;
        if (target != nullptr && target->IsHaltedAtNode()) z *= z;
      }
      *visibility *= 1.0f + (z - 1.0f) * 0.8333333f;
    } else if (targetStructure == nullptr) {
      int cover = 0;
      float f = 1.0f;
      probe.CoverAt(x2, y2, nullptr, &cover, &f);
      if (cover >= targetHeight) *visibility *= HalfCover(f);
    }
  }
  if (observerLookedUp && observerStructure == nullptr) {
    int cover = 0;
    float f = 1.0f;
    probe.CoverAt(x1, y1, nullptr, &cover, &f);
    if (cover >= observerHeight) *visibility *= HalfCover(f);
  }
  *range = std::sqrt(distance * distance + static_cast<float>(dh) * static_cast<float>(dh));
  return 1;
}

struct Halted : qor::SightTarget {
  bool IsHaltedAtNode() const override { return true; }
};

using qor::testing::Lcg;

struct Line {
  float x1, y1, x2, y2;
  int observerElevation, targetElevation;  // -99: looked up
  float observerHeight, targetHeight;
  int observerClass, targetClass;
};

struct Tally {
  int lines = 0;
  int seen = 0;
  int dimmed = 0;
  int64_t samples = 0;  // of lines with looked-up ends, up to the answer
  int64_t read = 0;
};

// Both walks over the lines; every output must match bit for bit.
void ExpectSameAnswers(const CElevationMap& map, const std::vector<Line>& lines, Tally* tally) {
  const Halted halted;
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    const bool given = l.observerElevation != qor::kNotSet || l.targetElevation != qor::kNotSet;
    float got[3] = {-7.0f, -7.0f, -7.0f};
    float want[3] = {-7.0f, -7.0f, -7.0f};
    int seen = 0;
    if (given) {
      seen = map.LineOfSightAtElevation(l.x1, l.y1, l.observerElevation, l.x2, l.y2, l.targetElevation,
                                        l.observerHeight, l.targetHeight, &got[0], &got[1], &got[2], &halted,
                                        l.observerClass, l.targetClass);
    } else {
      seen = map.LineOfSight(l.x1, l.y1, l.x2, l.y2, l.observerHeight, l.targetHeight, &got[0], &got[1],
                             &got[2], &halted, l.observerClass, l.targetClass);
    }
    int visited = 0;
    const int plain = PlainSightLine(map, l.x1, l.y1, l.observerElevation, l.x2, l.y2, l.targetElevation,
                                     l.observerHeight, l.targetHeight, &want[0], &want[1], &want[2], &halted,
                                     l.observerClass, l.targetClass, given, &visited);
    ASSERT_EQ(seen, plain) << k;
    for (int o = 0; o < 3; ++o) {
      ASSERT_EQ(std::bit_cast<uint32_t>(got[o]), std::bit_cast<uint32_t>(want[o]))
          << "line " << k << " output " << o << ": " << got[o] << " vs " << want[o];
    }
    ++tally->lines;
    tally->seen += seen;
    tally->dimmed += seen == 1 && got[2] != 1.0f ? 1 : 0;
    if (!given) {
      tally->read += map.LineOfSightSamplesRead(l.x1, l.y1, l.x2, l.y2, l.observerHeight, l.targetHeight,
                                                l.observerClass, l.targetClass);
      tally->samples += visited;
    }
  }
}

const int kClasses[] = {qor::kMoverVehicle, qor::kMoverDismount, qor::kMoverAny};

// Pairs 0.2 to 10 km apart from anywhere on (and just off) a map of the
// given side, with varied heights, classes and given elevations.
std::vector<Line> RandomLines(uint32_t seed, float side, int count) {
  Lcg rng(seed);
  std::vector<Line> lines;
  for (int k = 0; k < count; ++k) {
    Line l{};
    l.x1 = rng.Range(-3.0f, side + 3.0f);
    l.y1 = rng.Range(-3.0f, side + 3.0f);
    const float d = rng.Range(20.0f, std::min(1000.0f, side));
    const float b = rng.Range(0.0f, 6.2831853f);
    l.x2 = l.x1 + d * std::sin(b);
    l.y2 = l.y1 + d * std::cos(b);
    l.observerHeight = static_cast<float>(rng.Below(4) == 0 ? rng.Below(60) : rng.Below(4)) + rng.Range(0, 1);
    l.targetHeight = static_cast<float>(rng.Below(30)) + rng.Range(0, 1);
    l.observerClass = kClasses[rng.Below(3)];
    l.targetClass = kClasses[rng.Below(3)];
    l.observerElevation = l.targetElevation = qor::kNotSet;
    switch (rng.Below(8)) {
      case 0: l.observerElevation = rng.Below(800) - 200; break;
      case 1: l.targetElevation = rng.Below(800) - 200; break;
      case 2:  // ends far above or below anything, and past the bound's range
        l.observerElevation = rng.Below(2) == 0 ? 999990 + rng.Below(20) : -rng.Below(3000000);
        l.targetElevation = rng.Below(2) == 0 ? rng.Below(3000000) - 1500000 : qor::kNotSet;
        break;
      default: break;
    }
    lines.push_back(l);
  }
  return lines;
}

TEST(LineOfSightBound, RealisticMapAnswersAsThePlainWalk) {
  const std::unique_ptr<CElevationMap> map = qor::mapgen::BuildRealisticMap({1, 0});
  Tally tally;
  ExpectSameAnswers(*map, RandomLines(21, 2000.0f, 20000), &tally);
  // Every kind of answer, and most samples passed over.
  EXPECT_GT(tally.seen, 2000);
  EXPECT_LT(tally.seen, 18000);
  EXPECT_GT(tally.dimmed, 300);
  EXPECT_LT(tally.read * 2, tally.samples);
}

// The lines after each edit in turn, answers compared as above.
void ExpectSameAnswersAcrossEdits(const CElevationMap& map, const std::vector<Line>& lines,
                                  const std::vector<std::function<void()>>& edits, Tally* tally) {
  for (size_t e = 0; e < edits.size(); ++e) {
    SCOPED_TRACE(e);
    edits[e]();
    ExpectSameAnswers(map, lines, tally);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Helps the edge cases: lines along and across the edges, from (-1.5, 0),
// to the last row and column, where ElevationAt holds or extrapolates.
std::vector<Line> EdgeLines(float side) {
  std::vector<Line> lines;
  const float offsets[] = {-1.49f, -1.0f, -0.5f, -0.01f, 0.0f, 0.3f, 5.0f, 9.99f, 10.0f};
  for (float o : offsets) {
    for (int t = 0; t < 4; ++t) {
      const float a = o, b = side - 10.0f - o, c = side - o, mid = side / 2 + 7.3f * t;
      const int cls = kClasses[t % 3];
      lines.push_back({a, mid, c, mid + 3.1f * t, qor::kNotSet, qor::kNotSet, 2.0f, 1.0f + t, cls, cls});
      lines.push_back({mid, a, mid - 2.7f * t, c, qor::kNotSet, qor::kNotSet, 2.5f, 3.0f, cls, cls});
      lines.push_back({a, a, c, c, qor::kNotSet, qor::kNotSet, 1.0f * t, 2.0f, cls, cls});
      lines.push_back({b, a, b + 0.5f * t, c, qor::kNotSet, qor::kNotSet, 2.0f, 0.0f, cls, cls});
      lines.push_back({a, b, c, b - 0.25f * t, qor::kNotSet, -60, 2.0f, 2.0f, cls, cls});
      lines.push_back({c, c, a, mid, -30 * t, qor::kNotSet, 2.0f, 2.0f, cls, cls});
    }
  }
  return lines;
}

// A 6 x 6 km map reaching below sea level, with tall cover, a tower, a
// type the areas point past, and changes between rounds: posts, a type's
// height and an area's type in place, areas added and removed.
TEST(LineOfSightBound, EditedGroundAnswersAsThePlainWalk) {
  CElevationMap map;
  map.CreateGrid(600, 600);
  Lcg rng(7);
  for (int i = 0; i < 60; ++i) {
    for (int j = 0; j < 60; ++j) {
      // A basin well below 0 m in one corner, hills elsewhere.
      const int base = (i < 30 && j < 30) ? -300 : 0;
      map.SetPost(i, j, static_cast<int16_t>(base + rng.Below(40) + ((i / 7 + j / 5) % 3) * 15));
    }
  }
  AddType(map, "Forest", 0.5f, 1.0f, 12);
  AddType(map, "Brush", 0.8f, 1.0f, 3);
  CTTCapStructure* tower = StructureOf(AddType(map, "Tower", 1.0f, 1.0f, 25, /*structure=*/true));
  for (int c : {CTTCapStructure::kDismount, CTTCapStructure::kVehicle}) {
    tower->m_accept[c] = true;
    tower->m_size[c] = 0.7f;
    tower->m_altitude[c] = 30;
  }
  CTerrainType* mast = AddType(map, "Mast", 0.9f, 1.0f, 400);
  AddType(map, "Field", 1.0f, 1.0f, 0);
  std::vector<CTerrain*> areas;
  for (int k = 0; k < 150; ++k) {
    const int x = rng.Below(640) - 20, y = rng.Below(640) - 20;
    const int w = 1 + rng.Below(k % 10 == 0 ? 200 : 30), h = 1 + rng.Below(30);
    // Towers and masts now and then; type 5 lies past the list.
    const int type = k % 25 == 0 ? 2 : k % 25 == 12 ? 3 : rng.Below(6);
    CTerrain* area = AddArea(map, type, x, y, x + w, y + h);
    if (k % 3 == 0) area->SetPoints({{x, y}, {x + w, y + h / 2}, {x + w / 3, y + h}});
    areas.push_back(area);
  }
  std::vector<Line> lines = RandomLines(5, 600.0f, 2500);
  const std::vector<Line> edges = EdgeLines(600.0f);
  lines.insert(lines.end(), edges.begin(), edges.end());
  // Lines from inside the towers.
  for (int k = 0; k < 200; ++k) {
    const CTerrain* a = areas[static_cast<size_t>(25 * (k % 6))];
    const float x = static_cast<float>(a->m_minX) + 0.5f, y = static_cast<float>(a->m_minY) + 0.5f;
    lines.push_back({x, y, x + rng.Range(-300, 300), y + rng.Range(-300, 300), qor::kNotSet, qor::kNotSet,
                     2.0f, 2.0f, kClasses[k % 3], kClasses[(k / 3) % 3]});
  }

  const std::vector<std::function<void()>> edits = {
      [] {},
      // Cover of a type grows tall in place, then flat and negative.
      [&] { mast->m_height = 3000; },
      [&] { mast->m_height = -5; },
      // An area changes its type in place: into the list, and past it.
      [&] { areas[10]->m_typeIndex = 3; },
      [&] {
        for (size_t k = 0; k < areas.size(); k += 4) areas[k]->m_typeIndex = 9;
      },
      // Posts rise and fall, into deep negative ground.
      [&] {
        for (int k = 0; k < 400; ++k) {
          map.SetPost(rng.Below(60), rng.Below(60), static_cast<int16_t>(rng.Below(2000) - 1500));
        }
      },
      // Areas added, then removed.
      [&] {
        for (int k = 0; k < 20; ++k) {
          const int x = rng.Below(560), y = rng.Below(560);
          areas.push_back(AddArea(map, k % 2 == 0 ? 0 : 3, x, y, x + 40, y + 5));
        }
      },
      [&] {
        CTerrainArray& terrain = *map.GetTerrain();
        for (int k = 0; k < 40; ++k) terrain.m_areas.RemoveAt(terrain.m_areas.GetSize() - 1 - k);
        areas.clear();
        for (const auto& area : terrain.m_areas) areas.push_back(area.get());
      },
      [&] { mast->m_height = 20000; },
  };
  Tally tally;
  ExpectSameAnswersAcrossEdits(map, lines, edits, &tally);
  if (HasFatalFailure()) return;
  EXPECT_GT(tally.seen, tally.lines / 10);
  EXPECT_LT(tally.seen, tally.lines * 9 / 10);
  EXPECT_GT(tally.dimmed, 300);
  EXPECT_LT(tally.read * 10, tally.samples * 9);
}

// The bound itself: a post below 0 m lets the bilinear value rise one
// metre over it, and a sample's cover, found at its rounded point, may come
// from the next cell's edge.
TEST(LineOfSightBound, BoundCoversTheRoundingAtCellEdges) {
  CElevationMap map;
  map.CreateGrid(100, 100, -7);
  map.SetPost(3, 3, -3);
  const qor::ElevationBound& bound = map.SightBound();
  ASSERT_EQ(bound.Columns(), 9);
  ASSERT_EQ(bound.Rows(), 9);
  EXPECT_EQ(bound.Ground(bound.At(0, 0)), -6);
  EXPECT_EQ(bound.Ground(bound.At(2, 2)), -2);
  EXPECT_EQ(bound.Ground(bound.At(3, 3)), -2);
  EXPECT_EQ(bound.Ground(bound.At(4, 4)), -6);
  // The bilinear value does rise above the highest post below 0 m.
  int highest = -100;
  for (float x = 0.0f; x < 10.0f; x += 0.05f) highest = std::max<int>(highest, map.ElevationAt(x, 0.0f));
  EXPECT_EQ(highest, -6);
  // Small areas on and about the cells' edges: every point with cover lies
  // in a cell that may have it, and cells far off have none.
  AddType(map, "Mast", 1.0f, 1.0f, 5);
  AddArea(map, 0, 40, 40, 41, 41);
  AddArea(map, 0, 58, 61, 60, 62);
  int covered = 0;
  for (float x = 0.0f; x < 90.0f; x += 0.25f) {
    for (float y = 0.0f; y < 90.0f; y += 0.25f) {
      if (map.GetTerrain()->GetHeightAt(x, y) == 0) continue;
      ++covered;
      const uint8_t cell = map.SightBound().At(static_cast<int>(x) / 10, static_cast<int>(y) / 10);
      ASSERT_TRUE(qor::ElevationBound::MayHaveCover(cell)) << x << " " << y;
    }
  }
  EXPECT_GT(covered, 0);
  EXPECT_FALSE(qor::ElevationBound::MayHaveCover(map.SightBound().At(0, 0)));
  EXPECT_FALSE(qor::ElevationBound::MayHaveCover(map.SightBound().At(8, 8)));
  EXPECT_FALSE(qor::ElevationBound::MayHaveCover(map.SightBound().At(2, 2)));
}

}  // namespace

// The coarse level: each block holds the highest bound of its cells and of
// its cells that may have cover, the last column and row of blocks holding
// only the cells there are.
TEST(LineOfSightBound, BlocksHoldTheHighestOfTheirCells) {
  struct Size {
    int width, height;
  };
  // Cells 9 x 9 (one whole block and one of a single cell), 64 x 64 (whole
  // blocks only), 118 x 102 (last blocks of 6 cells).
  const Size sizes[] = {{100, 100}, {650, 650}, {1190, 1030}};
  for (const Size size : sizes) {
    SCOPED_TRACE(size.width);
    CElevationMap map;
    map.CreateGrid(size.width, size.height);
    Lcg rng(static_cast<uint32_t>(size.width));
    const int columns = size.width / 10, rows = size.height / 10;
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) map.SetPost(i, j, static_cast<int16_t>(rng.Below(300) - 100));
    }
    // A peak at the grid's far corner, which only the last block holds.
    map.SetPost(columns - 1, rows - 1, 2000);
    AddType(map, "Forest", 0.5f, 1.0f, 12);
    for (int k = 0; k < 12; ++k) {
      const int x = rng.Below(size.width), y = rng.Below(size.height);
      AddArea(map, 0, x, y, x + 3, y + 3);
    }
    const qor::ElevationBound& bound = map.SightBound();
    constexpr int kCells = qor::ElevationBound::kBlockCells;
    ASSERT_EQ(bound.BlockColumns(), (bound.Columns() + kCells - 1) / kCells);
    ASSERT_EQ(bound.BlockRows(), (bound.Rows() + kCells - 1) / kCells);
    for (int bi = 0; bi < bound.BlockColumns(); ++bi) {
      for (int bj = 0; bj < bound.BlockRows(); ++bj) {
        int ground = INT32_MIN, cover = INT32_MIN;
        for (int i = bi * kCells; i < std::min(bound.Columns(), (bi + 1) * kCells); ++i) {
          for (int j = bj * kCells; j < std::min(bound.Rows(), (bj + 1) * kCells); ++j) {
            const uint8_t cell = bound.At(i, j);
            ground = std::max(ground, bound.Ground(cell));
            if (qor::ElevationBound::MayHaveCover(cell)) cover = std::max(cover, bound.Ground(cell));
          }
        }
        const qor::ElevationBound::Block block = bound.BlockAt(bi, bj);
        ASSERT_EQ(bound.BlockGround(block), ground) << bi << " " << bj;
        ASSERT_EQ(qor::ElevationBound::BlockMayHaveCover(block), cover != INT32_MIN) << bi << " " << bj;
        if (cover != INT32_MIN) {
          ASSERT_EQ(bound.BlockCoverGround(block), cover) << bi << " " << bj;
        }
      }
    }
    EXPECT_GE(bound.BlockGround(bound.BlockAt(bound.BlockColumns() - 1, bound.BlockRows() - 1)), 2000);
  }
}

// Long lines over low ground, most of whose samples are passed over a block
// at a time, grazing lone peaks and tall cover; lines through the blocks'
// corners and along their edges, at and just off them, and over the last
// blocks, which hold fewer cells; edits of posts, areas and types between
// rounds.
TEST(LineOfSightBound, BlockRunsAnswerAsThePlainWalk) {
  constexpr int kWidth = 1190, kHeight = 1030;  // cells 118 x 102: the last blocks hold 6 x 6
  constexpr float kSide = 10.0f * qor::ElevationBound::kBlockCells;
  CElevationMap map;
  map.CreateGrid(kWidth, kHeight);
  Lcg rng(17);
  for (int i = 0; i < kWidth / 10; ++i) {
    for (int j = 0; j < kHeight / 10; ++j) map.SetPost(i, j, static_cast<int16_t>(rng.Below(15) + i / 20));
  }
  // Lone peaks: on the blocks' edge posts, inside blocks, and on the last
  // column and row.
  for (int k = 0; k < 40; ++k) {
    const int i = k % 3 == 0 ? 8 * (1 + rng.Below(14)) : rng.Below(kWidth / 10);
    const int j = k % 3 == 1 ? 8 * (1 + rng.Below(12)) : rng.Below(kHeight / 10);
    map.SetPost(k % 7 == 0 ? kWidth / 10 - 1 : i, k % 5 == 0 ? kHeight / 10 - 1 : j,
                static_cast<int16_t>(40 + rng.Below(160)));
  }
  CTerrainType* forest = AddType(map, "Forest", 0.5f, 1.0f, 12);
  AddType(map, "Mast", 0.9f, 1.0f, 60);
  // Cover in a few blocks only, some of it a unit wide on a block's edge
  // or at the grid's end.
  for (int k = 0; k < 30; ++k) {
    const int x = rng.Below(kWidth), y = rng.Below(kHeight);
    AddArea(map, k % 4 == 0 ? 1 : 0, x, y, x + 1 + rng.Below(40), y + 1 + rng.Below(40));
  }
  for (int b = 1; b < 15; b += 3) AddArea(map, 1, 80 * b - 1, 100, 80 * b, 900);
  AddArea(map, 0, 1175, 10, 1185, 1000);

  std::vector<Line> lines;
  // Long lines from eyes well above the ground to targets on it or above.
  for (int k = 0; k < 1500; ++k) {
    Line l{};
    l.x1 = rng.Range(0.0f, kWidth);
    l.y1 = rng.Range(0.0f, kHeight);
    const float d = rng.Range(300.0f, 1500.0f), b = rng.Range(0.0f, 6.2831853f);
    l.x2 = l.x1 + d * std::sin(b);
    l.y2 = l.y1 + d * std::cos(b);
    l.observerElevation = k % 3 == 0 ? qor::kNotSet : rng.Below(250);
    l.targetElevation = k % 4 == 0 ? qor::kNotSet : rng.Below(120);
    l.observerHeight = static_cast<float>(rng.Below(40)) + 0.5f;
    l.targetHeight = static_cast<float>(rng.Below(5));
    l.observerClass = l.targetClass = kClasses[k % 3];
    lines.push_back(l);
  }
  // Through the corners of the blocks, at them and just off them: along
  // the axes, the diagonals and a 3:4 slope, whose samples come back to a
  // corner every 40.
  const float offsets[] = {0.0f, 1e-5f, -1e-5f, 0.01f, -0.04f, 0.06f, 0.3f};
  const float slopes[][2] = {{0, 1}, {1, 0}, {1, 1}, {-1, 1}, {3, 4}, {4, -3}, {-3, -4}};
  for (int c = 0; c < 12; ++c) {
    const float cx = kSide * static_cast<float>(1 + c), cy = kSide * static_cast<float>(1 + (5 * c) % 12);
    for (float o : offsets) {
      for (const auto& s : slopes) {
        const float len = 1000.0f / std::hypot(s[0], s[1]);
        lines.push_back({cx + o, cy - o, cx + o + s[0] * len, cy - o + s[1] * len, 200, qor::kNotSet, 2.0f,
                         1.0f, kClasses[c % 3], qor::kMoverVehicle});
        lines.push_back({cx + o + s[0] * len, cy + o + s[1] * len, cx + o, cy + o, qor::kNotSet, 30, 25.0f,
                         2.0f, qor::kMoverVehicle, kClasses[c % 3]});
      }
    }
  }
  // Along the blocks' edges and the usable grid's end (the last post's
  // line, 1180 and 1020), on them and either side.
  for (float o : offsets) {
    for (int b = 1; b <= 15; ++b) {
      const float x = b == 15 ? 1180.0f : kSide * static_cast<float>(b);
      lines.push_back({x + o, 2.0f, x + o, 1028.0f, 150, qor::kNotSet, 2.0f, 2.0f, qor::kMoverDismount,
                       qor::kMoverVehicle});
      lines.push_back(
          {x - o, 1025.0f, x - o, 5.0f, qor::kNotSet, 90, 30.0f, 2.0f, qor::kMoverVehicle, qor::kMoverAny});
    }
    for (int b = 1; b <= 13; ++b) {
      const float y = b == 13 ? 1020.0f : kSide * static_cast<float>(b);
      lines.push_back({3.0f, y + o, 1188.0f, y + o, 180, qor::kNotSet, 2.0f, 2.0f, qor::kMoverVehicle,
                       qor::kMoverVehicle});
      lines.push_back({1187.0f, y - o, 1.0f, y - o, qor::kNotSet, qor::kNotSet, 45.0f, 3.0f, qor::kMoverAny,
                       qor::kMoverDismount});
    }
  }

  const int middle = 4 * 8 + 3;  // a post inside a block, away from its edges
  const std::vector<std::function<void()>> edits = {
      [] {},
      // A peak rises in the middle of blocks that were clear, then sinks.
      [&] {
        for (int j = 3; j < kHeight / 10; j += 8) map.SetPost(middle, j, 400);
      },
      [&] {
        for (int j = 3; j < kHeight / 10; j += 8) map.SetPost(middle, j, -40);
      },
      // Tall cover appears in blocks that had none, and grows in place.
      [&] {
        for (int k = 0; k < 8; ++k)
          AddArea(map, 1, 300 + 80 * k + 37, 40 + 120 * k, 300 + 80 * k + 39, 60 + 120 * k);
      },
      [&] { forest->m_height = 150; },
      // The last column and row of posts rise.
      [&] {
        for (int j = 0; j < kHeight / 10; ++j) map.SetPost(kWidth / 10 - 1, j, 250);
        for (int i = 0; i < kWidth / 10; ++i) map.SetPost(i, kHeight / 10 - 1, 250);
      },
  };
  Tally tally;
  ExpectSameAnswersAcrossEdits(map, lines, edits, &tally);
  if (HasFatalFailure()) return;
  EXPECT_GT(tally.seen, tally.lines / 10);
  EXPECT_LT(tally.seen, tally.lines * 9 / 10);
  EXPECT_GT(tally.dimmed, 100);
  // Most samples of these lines lie far below them.
  EXPECT_LT(tally.read * 3, tally.samples);
}

// Lines that graze the ground or the top of cover within a few metres at
// one of their samples, so that the bound there lies at the test's
// threshold or just either side of it: flat and bumpy ground, cover of
// several heights, ends at given elevations, up and down slopes.
TEST(LineOfSightBound, GrazingLinesAnswerAsThePlainWalk) {
  CElevationMap map;
  map.CreateGrid(1200, 1200);
  Lcg rng(29);
  for (int i = 0; i < 120; ++i) {
    for (int j = 0; j < 120; ++j) {
      // Flat in the west half; bumps of a few metres in the east half.
      map.SetPost(i, j, static_cast<int16_t>(i < 60 ? 20 : 20 + rng.Below(6)));
    }
  }
  AddType(map, "Forest", 0.5f, 1.0f, 12);
  AddType(map, "Brush", 0.8f, 1.0f, 3);
  for (int k = 0; k < 60; ++k) {
    const int x = rng.Below(1200), y = rng.Below(1200);
    AddArea(map, k % 3 == 0 ? 1 : 0, x, y, x + 1 + rng.Below(60), y + 1 + rng.Below(60));
  }
  std::vector<Line> lines;
  for (int k = 0; k < 6000; ++k) {
    Line l{};
    l.x1 = rng.Range(50.0f, 1150.0f);
    l.y1 = rng.Range(50.0f, 1150.0f);
    const float d = rng.Range(30.0f, 1000.0f), b = rng.Range(0.0f, 6.2831853f);
    l.x2 = std::clamp(l.x1 + d * std::sin(b), 0.0f, 1199.0f);
    l.y2 = std::clamp(l.y1 + d * std::cos(b), 0.0f, 1199.0f);
    const float metres = 10.0f * std::hypot(l.x2 - l.x1, l.y2 - l.y1);
    const int samples = static_cast<int>(metres * 0.01f);
    if (samples < 2) continue;
    // The line's height at sample s meets `at`, a few metres about the
    // ground (20 to 25 m) or the top of cover (twice its height above),
    // give or take a little.
    const int s = 1 + rng.Below(samples - 1);
    const int at = (k % 3 == 0 ? 20 : k % 3 == 1 ? 44 : 26) + rng.Below(7) - 3;
    l.observerElevation = 21 + rng.Below(k % 2 == 0 ? 8 : 300);
    l.observerHeight = static_cast<float>(rng.Below(3));
    const int eye = l.observerElevation + static_cast<int>(l.observerHeight + 0.5f);
    const double slope = (at - eye) / (100.0 * s) + rng.Range(-2e-4f, 2e-4f);
    l.targetHeight = 0.0f;
    l.targetElevation = eye + static_cast<int>(std::lround(slope * metres));
    l.observerClass = l.targetClass = kClasses[k % 3];
    lines.push_back(l);
  }
  Tally tally;
  ExpectSameAnswers(map, lines, &tally);
  if (HasFatalFailure()) return;
  EXPECT_GT(tally.seen, tally.lines / 10);
  EXPECT_LT(tally.seen, tally.lines * 9 / 10);
  EXPECT_GT(tally.dimmed, 100);
}

// The realistic map with many areas, whose cells mostly may have cover:
// answers as the plain walk while areas change their types in place, types
// grow and shrink, and the type list gains a taller type.
TEST(LineOfSightBound, ManyAreasAnswerAsThePlainWalkAcrossTypeChanges) {
  const std::unique_ptr<CElevationMap> map = qor::mapgen::BuildRealisticMap({3, 1500});
  CTerrainArray& terrain = *map->GetTerrain();
  std::vector<Line> lines = RandomLines(43, 2000.0f, 3000);
  const int types = terrain.m_types.GetSize();
  const std::vector<std::function<void()>> edits = {
      [] {},
      // Areas of types without height take the tallest type, and others
      // one without height or one past the list.
      [&] {
        for (int k = 0; k < terrain.m_areas.GetSize(); k += 3) terrain.m_areas[k]->m_typeIndex = k % types;
        for (int k = 1; k < terrain.m_areas.GetSize(); k += 7) terrain.m_areas[k]->m_typeIndex = types + 2;
      },
      // Every type grows, then a new, taller type joins the list and
      // areas take it.
      [&] {
        for (const auto& type : terrain.m_types) type->m_height += 20;
      },
      [&] {
        AddType(*map, "Mast", 0.9f, 1.0f, 90);
        for (int k = 0; k < terrain.m_areas.GetSize(); k += 5) terrain.m_areas[k]->m_typeIndex = types;
      },
      [&] {
        for (const auto& type : terrain.m_types) type->m_height = 0;
      },
  };
  Tally tally;
  ExpectSameAnswersAcrossEdits(*map, lines, edits, &tally);
  if (HasFatalFailure()) return;
  EXPECT_GT(tally.seen, tally.lines / 10);
  EXPECT_GT(tally.dimmed, 300);
}
