// Lines of sight between ends taken once and kept for many lines answer
// exactly as the lines that read both ends themselves.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "common/random.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/sight_target.h"
#include "model/battlefield/terrain_capability.h"
#include "tests/model/battlefield/ground_fixtures.h"
#include "tools/mapgen/realistic_map.h"

namespace {

// Stands in for a sighted object with a fixed halted flag, so each line can set that state from
// its Place without a real unit.
struct Halted : qor::SightTarget {
  explicit Halted(bool h) : halted(h) {}
  bool halted;
  bool IsHaltedAtNode() const override { return halted; }
};

// An answer with every output, the untouched ones left at their marks.
struct Answer {
  // If only one of the two routines writes an output, the other still holds the mark and the
  // comparison fails.
  int clear = -1;
  float bearing = -7.0f;
  float range = -7.0f;
  float visibility = -7.0f;
  bool operator==(const Answer& o) const {
    // Floats are compared by their bits. A NaN, which never equals itself under ==, then matches
    // an identical NaN, and 0.0 differs from -0.0, so agreement is exact and needs no tolerance.
    return clear == o.clear && std::bit_cast<uint32_t>(bearing) == std::bit_cast<uint32_t>(o.bearing) &&
           std::bit_cast<uint32_t>(range) == std::bit_cast<uint32_t>(o.range) &&
           std::bit_cast<uint32_t>(visibility) == std::bit_cast<uint32_t>(o.visibility);
  }
};

// GoogleTest prints both answers through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Answer& a) {
  return os << a.clear << " " << a.bearing << " " << a.range << " " << a.visibility;
}

struct Place {
  float x, y, height;
  int moverClass;
  bool halted;
};

// Places on the map: in buildings, in the open and in woods, on and beyond
// the edges, and at no real place; each with a class and a height.
std::vector<Place> Places(const CElevationMap& map, qor::Random& random) {
  const float w = static_cast<float>(map.m_width);
  const float h = static_cast<float>(map.m_height);
  // A draw of 0 gives lo and 32767 gives hi; with -150 and 150, a draw of 16384 lands just above
  // 0.
  auto uniform = [&](float lo, float hi) {
    return lo + static_cast<float>(random.Rand()) / 32767.0f * (hi - lo);
  };
  // The last entry joins two class bits, so ends are also taken for a mixed class.
  const int classes[] = {qor::kMoverVehicle, qor::kMoverDismount, qor::kMoverRotaryWing, qor::kMoverAny,
                         qor::kMoverDismount | qor::kMoverVehicle};
  const float heights[] = {0.0f, 1.8f, 2.5f, 3.0f, 8.0f, 15.5f, 40.0f};
  std::vector<std::pair<float, float>> spots;
  // Clusters of places a few kilometres across, about a town or not.
  std::vector<std::pair<float, float>> buildings;
  for (const auto& area : map.GetTerrain()->m_areas) {
    if (area->m_typeIndex == qor::mapgen::kRealBuilding)
      buildings.emplace_back((area->m_minX + area->m_maxX) * 0.5f, (area->m_minY + area->m_maxY) * 0.5f);
  }
  // Forty clusters of twelve fill indices 0 to 479 in order. The test finds a cluster by dividing
  // the index by 12, so this size and the 12 used there must change together.
  for (int c = 0; c < 40; ++c) {
    // Even clusters centre on a building and odd ones on a random point. The empty check also
    // keeps the modulo from dividing by zero.
    const auto [cx, cy] = c % 2 == 0 && !buildings.empty()
                              ? buildings[static_cast<size_t>(random.Rand()) % buildings.size()]
                              : std::pair<float, float>(uniform(0.0f, w), uniform(0.0f, h));
    for (int k = 0; k < 12; ++k) {
      // The first four places of a cluster are building centres drawn from the whole map, not from
      // near cx and cy, so lines within a cluster can still be long.
      if (k < 4 && !buildings.empty()) {
        spots.push_back(buildings[static_cast<size_t>(random.Rand()) % buildings.size()]);
      } else {
        spots.emplace_back(cx + uniform(-150.0f, 150.0f), cy + uniform(-150.0f, 150.0f));
      }
    }
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each value serves once as x and once as y, adding sixteen places around and beyond the
  // borders.
  for (float edge : {-1.5f, -0.5f, 0.0f, 0.49f, w - 0.5f, w, w + 3.0f, -40.0f}) {
    spots.emplace_back(edge, uniform(0.0f, h));
    spots.emplace_back(uniform(0.0f, w), edge);
  }
  spots.emplace_back(nan, 100.0f);
  spots.emplace_back(100.0f, inf);
  spots.emplace_back(-inf, nan);
  // Finite, but far too large for an int, unlike the NaN and infinite places above.
  spots.emplace_back(1e30f, -1e30f);
  std::vector<Place> places;
  for (const auto& [x, y] : spots) {
    // The moduli 7 and 5 are the lengths of heights and classes and must follow them. Braces
    // evaluate left to right, so the draws are height, class, then halted.
    places.push_back({x, y, heights[random.Rand() % 7], classes[random.Rand() % 5], random.Rand() % 2 == 0});
  }
  return places;
}

// Buildings hide vehicles completely, take dismounts in at half their size
// and lift helicopters on their roofs.
void MakeBuildingsTell(CElevationMap& map) {
  CTTCapStructure* building =
      qor::testing::StructureOf(map.GetTerrain()->m_types[qor::mapgen::kRealBuilding]);
  // A fatal assertion only returns from this function, so the caller wraps the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_NE(building, nullptr);
  building->m_accept[CTTCapStructure::kVehicle] = true;
  building->m_size[CTTCapStructure::kVehicle] = 0.0f;
  building->m_accept[CTTCapStructure::kRotaryWing] = true;
  building->m_size[CTTCapStructure::kRotaryWing] = 1.5f;
  building->m_altitude[CTTCapStructure::kRotaryWing] = 40;
}

TEST(LineOfSightBetweenEnds, AnswersAsTheLinesThatReadTheirEnds) {
  const std::unique_ptr<CElevationMap> map = qor::mapgen::BuildRealisticMap({1, 0});
  // Must come before any end is taken, since each LineEnd carries a structure and size that the
  // lines use later.
  ASSERT_NO_FATAL_FAILURE(MakeBuildingsTell(*map));
  qor::Random random(5);
  const std::vector<Place> places = Places(*map, random);
  // One probe shared by half the lines, as a detection pass shares one.
  const qor::TerrainProbe probe(*map->GetTerrain());
  std::vector<qor::LineEnd> ends;
  for (size_t k = 0; k < places.size(); ++k) {
    const Place& p = places[k];
    // Ends keep the order of places, so one index names both. Even ones are taken through the
    // shared probe and odd ones without it; both must give the same answers.
    ends.push_back(map->LineEndAt(p.x, p.y, p.height, p.moverClass, k % 2 == 0 ? &probe : nullptr));
  }
  int seen = 0, hidden = 0, inStructure = 0, dimmed = 0;
  const size_t n = places.size();
  for (int line = 0; line < 40000; ++line) {
    // Mostly within a cluster; now and then across the map.
    const size_t i = static_cast<size_t>(random.Rand()) % n;
    // For i = 30 the cluster starts at 30 / 12 * 12 = 24, so j falls in 24 to 35. The min keeps j
    // inside the list when the last group has fewer than twelve places. j may equal i.
    const size_t j = line % 5 == 0 ? static_cast<size_t>(random.Rand()) % n
                                   : std::min(n - 1, i / 12 * 12 + static_cast<size_t>(random.Rand()) % 12);
    const Place& o = places[i];
    const Place& t = places[j];
    const Halted halted(t.halted);
    // The periods 3, 4 and 5 share no factor, so every mix of shared probe, routine and long line
    // comes up within 60 lines.
    const qor::TerrainProbe* shared = line % 3 == 0 ? &probe : nullptr;
    Answer plain, kept;
    if (line % 4 == 0) {
      // Each end draws its own elevation, so one may be given while the other is kNotSet.
      const int given[] = {qor::kNotSet, 0, 120, -30, 400};
      const int oe = given[random.Rand() % 5];
      const int te = given[random.Rand() % 5];
      plain.clear =
          map->LineOfSightAtElevation(o.x, o.y, oe, t.x, t.y, te, o.height, t.height, &plain.bearing,
                                      &plain.range, &plain.visibility, &halted, o.moverClass, t.moverClass);
      // Height and mover class are not passed here, because LineEndAt already received them; the
      // plain call needs them every time.
      kept.clear = map->LineOfSightAtElevationBetween(ends[i], oe, ends[j], te, &kept.bearing, &kept.range,
                                                      &kept.visibility, &halted, shared);
    } else {
      plain.clear = map->LineOfSight(o.x, o.y, t.x, t.y, o.height, t.height, &plain.bearing, &plain.range,
                                     &plain.visibility, &halted, o.moverClass, t.moverClass);
      kept.clear = map->LineOfSightBetween(ends[i], ends[j], &kept.bearing, &kept.range, &kept.visibility,
                                           &halted, shared);
    }
    ASSERT_EQ(plain, kept) << "line " << line << " from " << i << " to " << j;
    seen += plain.clear;
    // Only the target's end is counted. hidden grows whatever the answer was, while inStructure
    // needs a clear line.
    if (ends[j].structure != nullptr) {
      if (ends[j].size == 0.0f) hidden += 1;
      if (plain.clear == 1) inStructure += 1;
    }
    if (plain.clear == 1 && plain.visibility < 1.0f) dimmed += 1;
  }
  // Every kind of answer: blocked, seen, hidden by a structure, seen in one
  // and through cover.
  EXPECT_GT(seen, 4000);
  // These bounds keep the comparison from passing on one-sided data: between a tenth and nine
  // tenths of the 40000 lines must be clear.
  EXPECT_LT(seen, 36000);
  EXPECT_GT(hidden, 200);
  EXPECT_GT(inStructure, 200);
  EXPECT_GT(dimmed, 1000);
}

// Without posts or areas an end still answers as the plain line.
TEST(LineOfSightBetweenEnds, EmptyMap) {
  CElevationMap map;
  const qor::LineEnd a = map.LineEndAt(5.0f, 5.0f, 2.0f, qor::kMoverVehicle);
  const qor::LineEnd b = map.LineEndAt(250.0f, 5.0f, 2.0f, qor::kMoverDismount);
  // Pass 0 compares the plain routines and pass 1 those with elevations, where only the first end
  // is given one.
  for (int routine = 0; routine < 2; ++routine) {
    Answer plain, kept;
    if (routine == 0) {
      plain.clear = map.LineOfSight(5.0f, 5.0f, 250.0f, 5.0f, 2.0f, 2.0f, &plain.bearing, &plain.range,
                                    &plain.visibility, nullptr, qor::kMoverVehicle, qor::kMoverDismount);
      kept.clear = map.LineOfSightBetween(a, b, &kept.bearing, &kept.range, &kept.visibility, nullptr);
    } else {
      plain.clear = map.LineOfSightAtElevation(5.0f, 5.0f, 10, 250.0f, 5.0f, qor::kNotSet, 2.0f, 2.0f,
                                               &plain.bearing, &plain.range, &plain.visibility, nullptr,
                                               qor::kMoverVehicle, qor::kMoverDismount);
      kept.clear = map.LineOfSightAtElevationBetween(a, 10, b, qor::kNotSet, &kept.bearing, &kept.range,
                                                     &kept.visibility, nullptr);
    }
    // Not fatal, so a mismatch in the first routine still lets the second be checked.
    EXPECT_EQ(plain, kept) << routine;
  }
}

}  // namespace
