// The sector test of the builder's support-by-fire search.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/mover_class.h"
#include "model/battlefield/terrain_array.h"

namespace {

// Tells whether a place overlooks enough of a sector, by walking six rays over the elevation grid
// in steps of 100 metres. Each ray keeps its highest ground angle so far and the cover it has
// passed, and these decide whether the next sample counts as seen. The seen samples of all rays
// together are weighed against the number the minimum range calls for, and the farthest of them
// gives the visible range.
constexpr float kPi = 3.14159265f;
constexpr int kRays = 6;               // 1200 mils in 10-degree steps
constexpr float kRayStep = 0.174533f;  // 10 degrees
constexpr double kRadiansPerMil = 0.0009817478;

struct Sample {
  bool hasCover = false;
  float topAngle = 0.0f;
  float sightFactor = 1.0f;
};

}  // namespace

bool CElevationMap::SectorVisibility(float x, float y, int directionMils, float minRange, float maxRange,
                                     float* visibleRange) const {
  float farthest = 0.0f;
  if (visibleRange != nullptr) *visibleRange = 0.0f;
  if (IsStructureBlocking(x, y, qor::kMoverVehicle)) return false;
  const CTerrainArray* terrain = GetTerrain();
  if (terrain == nullptr) return false;
  const qor::TerrainProbe probe(*terrain);

  float observer = float(ElevationAt(x, y));
  float indirect = 0, direct = 0, size = 0;
  int altitude = 0;
  const CTerrain* own = probe.StructureAt(x, y, qor::kMoverAny, &indirect, &direct, &size, &altitude);
  float range = float(static_cast<int>(maxRange + 0.5f));
  if (own != nullptr) {
    observer += float(altitude);
  } else {
    int height = 0;
    float sight = 1.0f;
    probe.CoverAt(x, y, nullptr, &height, &sight);
    // Standing in cover shortens the view by half of what the cover hides.
    if (height >= 3) range *= (1.0f + sight) / 2.0f;
    if (range < minRange) return false;
  }

  const int samples = static_cast<int>(range * 0.1f);
  // A quota, not a test of each distance: samples seen beyond the minimum range make up for hidden
  // ones nearer. A minRange of 100 asks for 6 * 10 = 60, so 57 must be seen; one that rounds to 0
  // can never pass.
  const int expected = kRays * static_cast<int>(minRange * 0.1f + 0.5f);
  // The first ray lies 600 mils clockwise of the direction, as an angle counter-clockwise from
  // east, and the others follow counter-clockwise: direction 0 starts at 1000 mils, or 0.98
  // radians.
  int mils = 1000 - directionMils;
  while (mils > 3200) mils -= 6400;
  while (mils < -3200) mils += 6400;
  float angle = float(mils * kRadiansPerMil);
  const float seenLimit = 20.0f * maxRange;

  std::vector<Sample> ray(size_t(std::max(samples, 1)));
  int seen = 0;
  for (int r = 0; r < kRays; ++r) {
    if (r > 0) {
      angle += kRayStep;
      if (angle > kPi) angle -= 2.0f * kPi;
    }
    const float dx = std::cos(angle) * 10.0f, dy = std::sin(angle) * 10.0f;
    float highest = 0.0f;
    for (int k = 1; k < samples; ++k) {
      const float sx = x + float(k) * dx, sy = y + float(k) * dy;
      if (sx < 0.0f || sy < 0.0f || sx > float(m_width) || sy > float(m_height)) break;
      const float metres = float(k) * 100.0f;
      const float h = float(ElevationAt(sx, sy)) - observer - 1.0f;
      const float ground = std::atan2(h, metres);
      // The first sample sets the horizon whatever its angle, so a view downhill works though
      // highest starts at 0.
      const bool visible = k == 1 || ground >= highest;
      if (k == 1 || ground > highest) highest = ground;
      int height = 0;
      float sight = 1.0f;
      probe.CoverAt(sx, sy, own, &height, &sight);
      Sample& s = ray[size_t(k)];
      s.hasCover = height > 0;
      s.topAngle = s.hasCover ? std::atan2(float(height) + h, metres) : 0.0f;
      s.sightFactor = s.hasCover ? sight : 1.0f;
      // A hidden sample may be dropped only now: its cover is recorded and can still dim those
      // behind it.
      if (!visible) continue;
      float through = 1.0f;
      for (int e = 1; e < k; ++e) {
        const Sample& earlier = ray[size_t(e)];
        if (earlier.hasCover && earlier.topAngle > ground) through *= earlier.sightFactor;
      }
      float divisor = through;
      if (height >= 3) divisor *= s.sightFactor + (1.0f - s.sightFactor) / 2.0f;
      // A structure's factor of 0 hides the ground behind it altogether.
      if (divisor <= 0.0f || metres / divisor > seenLimit) continue;
      ++seen;
      farthest = std::max(farthest, float(10 * k));
    }
  }
  if (visibleRange != nullptr) *visibleRange = farthest;
  return expected > 0 && float(seen) / float(expected) >= 0.95f;
}
