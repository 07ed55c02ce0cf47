// The look-ups lines of sight use, built on a thread while the opening goes
// on, are the ones built where they are first used: the bound cell for cell
// and block for block, the areas found at each place, and every line's
// answer, with lines asked while the build still runs.
#include "model/battlefield/sight_look_ups_ahead.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/battlefield/elevation_bound.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "tests/model/lcg.h"
#include "tools/mapgen/realistic_map.h"

namespace {

using qor::testing::Lcg;

struct Answer {
  int seen;
  float bearing, range, visibility;
  bool operator==(const Answer&) const = default;
};

std::vector<Answer> Lines(const CElevationMap& map) {
  Lcg rng(11);
  std::vector<Answer> out;
  const auto w = static_cast<float>(map.m_width);
  const auto h = static_cast<float>(map.m_height);
  for (int k = 0; k < 4000; ++k) {
    const float x1 = rng.Range(0.0f, w), y1 = rng.Range(0.0f, h);
    const float x2 = rng.Range(0.0f, w), y2 = rng.Range(0.0f, h);
    Answer a{};
    a.seen = map.LineOfSight(x1, y1, x2, y2, 2.0f, 2.0f, &a.bearing, &a.range, &a.visibility, nullptr, 0, 0);
    out.push_back(a);
  }
  return out;
}

std::vector<const CTerrain*> AreasFound(const CElevationMap& map) {
  std::vector<const CTerrain*> out;
  for (int i = 0; i < map.m_width; i += 7) {
    for (int j = 0; j < map.m_height; j += 7)
      out.push_back(map.GetTerrain()->GetTerrainAt(float(i), float(j)));
  }
  return out;
}

// The area's place in its map's list; -1 for none.
int IndexOf(const CElevationMap& map, const CTerrain* area) {
  const auto& areas = map.GetTerrain()->m_areas;
  for (int i = 0; i < areas.GetSize(); ++i) {
    if (areas.GetAt(i) == area) return i;
  }
  return -1;
}

void ExpectSameBound(const qor::ElevationBound& a, const qor::ElevationBound& b) {
  ASSERT_EQ(a.Columns(), b.Columns());
  ASSERT_EQ(a.Rows(), b.Rows());
  ASSERT_EQ(a.BlockColumns(), b.BlockColumns());
  ASSERT_EQ(a.BlockRows(), b.BlockRows());
  int differ = 0;
  for (int i = 0; i < a.Columns(); ++i) {
    for (int j = 0; j < a.Rows(); ++j)
      differ += a.At(i, j) != b.At(i, j) || a.Ground(a.At(i, j)) != b.Ground(b.At(i, j));
  }
  for (int i = 0; i < a.BlockColumns(); ++i) {
    for (int j = 0; j < a.BlockRows(); ++j) {
      const auto x = a.BlockAt(i, j), y = b.BlockAt(i, j);
      differ += x.ground != y.ground || x.cover != y.cover;
    }
  }
  EXPECT_EQ(differ, 0);
}

TEST(SightLookUpsAhead, BuiltOnAThreadTheyAreTheLookUpsBuiltInline) {
  // Both maps made first: making a map marks every area index out of date.
  const std::unique_ptr<CElevationMap> ahead = qor::mapgen::BuildRealisticMap({3, 0});
  const std::unique_ptr<CElevationMap> inline_ = qor::mapgen::BuildRealisticMap({3, 0});
  qor::BuildSightLookUpsAhead(*ahead);
  // Asked while the build may still run: the lines wait for it.
  const std::vector<Answer> early = Lines(*ahead);
  qor::WaitForSightLookUps(ahead.get());
  inline_->GetTerrain()->GetIndex();
  const std::vector<Answer> expected = Lines(*inline_);
  EXPECT_TRUE(early == expected);
  EXPECT_TRUE(Lines(*ahead) == expected);
  ExpectSameBound(ahead->SightBound(), inline_->SightBound());
  const std::vector<const CTerrain*> a = AreasFound(*ahead), b = AreasFound(*inline_);
  ASSERT_EQ(a.size(), b.size());
  int differ = 0;
  for (size_t k = 0; k < a.size(); ++k) differ += IndexOf(*ahead, a[k]) != IndexOf(*inline_, b[k]);
  EXPECT_EQ(differ, 0);
}

}  // namespace
