// The AI help map's route-entry search and support-by-fire selections.
#include <cmath>

#include "common/geometry.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/game_map.h"

namespace {

// Half a turn in radians; the alignment limits in FindRouteEntry are fractions of it.
constexpr float kPiF = 3.14159265f;

// Into (-pi, pi].
float Normalise(float a) { return qor::WrapAngle(a, {-3.14159f, 3.14159f, 6.283185f, true}); }

}  // namespace

// Walks each route from its front, its back or both, and keeps the nearest usable entry so far in
// the out parameters. A route counts only if it runs roughly along the heading, one way or the
// other.
bool CAITerrainArray::FindRouteEntry(float x, float y, float heading, int moverClass,
                                     qor::MapObstacles* obstacles, int obstacleArg, CQorGameMap* map,
                                     float* ex, float* ey, CAITerrainRoute** route, int* index, int* reverse,
                                     int longSearch) const {
  *ex = qor::kNotSetF;
  *ey = qor::kNotSetF;
  *index = -1;
  *route = nullptr;
  *reverse = 0;
  // Starts above both search limits, so the first point that passes the tests is taken.
  float best = 99999.0f;
  const float largest = longSearch ? 1200.0f : 200.0f;
  // Without a map, every point counts as free to stand on.
  auto standable = [&](const AIRoutePoint& p) {
    return map == nullptr ||
           !map->IsPositionBlocked(float(p.x), float(p.y), obstacles, moverClass, obstacleArg, qor::kNotSet);
  };
  for (const auto& item : m_items) {
    if (!item || item->GetTypeId() != CAITerrain::kRoute) continue;
    auto* r = static_cast<CAITerrainRoute*>(item.get());
    const auto& pts = r->m_points;
    if (pts.size() < 2) continue;
    // Bearing of the straight line from first to last point, measured from the +y axis because x
    // goes first into atan2. Bends in between play no part.
    float alpha = std::atan2(float(pts.back().x - pts.front().x), float(pts.back().y - pts.front().y));
    const float d = qor::WrapAngle(heading - alpha, {-kPiF, kPiF, 6.2831855f, true});
    float ad = std::fabs(d);
    // For a route with alpha 0, a heading of 0.7 is forwards (limit about 0.785), but 0.9 is so
    // only with m_wideAlignment, which widens the limit to about 1.047.
    bool forwards = ad <= kPiF / 4 || (r->m_wideAlignment && ad <= kPiF / 3);
    bool backwards = ad >= 3 * kPiF / 4 || (r->m_wideAlignment && ad > 2 * kPiF / 3);
    if (!forwards && !backwards) continue;
    bool passes[2] = {forwards, backwards};
    // The long search tries both ends, but only of routes that got past the alignment test above.
    if (longSearch) passes[0] = passes[1] = true;
    for (int pass = 0; pass < 2; ++pass) {
      if (!passes[pass]) continue;
      bool fwd = pass == 0;
      int count = static_cast<int>(pts.size());
      // Stops one short so that the far end is not offered as an entry: with three points the
      // first pass tries indices 0 and 1, the second 2 and 1.
      for (int k = 0; k <= count - 2; ++k) {
        const AIRoutePoint& cand = fwd ? pts[size_t(k)] : pts[size_t(count - 1 - k)];
        const AIRoutePoint& far = fwd ? pts.back() : pts.front();
        if (cand.x < 0 || cand.y < 0) continue;
        float dist = qor::Distance(x, y, float(cand.x), float(cand.y));
        // Ties keep the earlier find. With the distance tested first, the map is asked only about
        // points that would beat it.
        if (dist >= best || dist > largest) continue;
        if (!standable(cand) || !standable(far)) continue;
        best = dist;
        *ex = float(cand.x);
        *ey = float(cand.y);
        *route = r;
        *index = fwd ? k : count - 1 - k;
        *reverse = (!fwd || backwards) ? 1 : 0;
      }
    }
  }
  if (*route && *ex >= 0 && *ey >= 0) return true;
  *ex = qor::kNotSetF;
  *ey = qor::kNotSetF;
  *route = nullptr;
  *index = 0;
  *reverse = 0;
  return false;
}

std::vector<CAITerrainSBF*> CAITerrainArray::SelectSBFFacingTarget(float x, float y, float radius,
                                                                   float targetX, float targetY) const {
  std::vector<CAITerrainSBF*> out;
  for (const auto& item : m_items) {
    if (!item || item->GetTypeId() != CAITerrain::kSBF) continue;
    auto* sbf = static_cast<CAITerrainSBF*>(item.get());
    if (qor::Distance(x, y, sbf->m_centreX, sbf->m_centreY) > radius) continue;
    float toTarget = std::atan2(targetX - sbf->m_centreX, targetY - sbf->m_centreY);
    // The difference must be wrapped before it is compared: a facing of 3.0 and a bearing of -3.0
    // differ by 6.0, which wraps to about -0.28 and passes. The limit is 23 degrees to either
    // side.
    if (std::fabs(Normalise(sbf->m_facing - toTarget)) <= 0.40142572f) out.push_back(sbf);
  }
  return out;
}

std::vector<CAITerrainSBF*> CAITerrainArray::SelectSBFInSector(float x, float y, float fromBearing,
                                                               float toBearing, float minDistance,
                                                               float maxDistance) const {
  std::vector<CAITerrainSBF*> out;
  float from = Normalise(fromBearing), to = Normalise(toBearing);
  for (const auto& item : m_items) {
    if (!item || item->GetTypeId() != CAITerrain::kSBF) continue;
    auto* sbf = static_cast<CAITerrainSBF*>(item.get());
    if (!(sbf->GetBosFlags() & 2)) continue;
    float dist = qor::Distance(x, y, sbf->m_centreX, sbf->m_centreY);
    if (dist < minDistance || dist > maxDistance) continue;
    float b = std::atan2(sbf->m_centreX - x, sbf->m_centreY - y);
    // A sector across the half-turn has from greater than to, and the test becomes an "or": from
    // 3.0 to -3.0 takes in bearings 3.1 and -3.1 but not 0.
    bool inside = from <= to ? (b >= from && b <= to) : (b >= from || b <= to);
    if (inside) out.push_back(sbf);
  }
  return out;
}

std::vector<CAITerrainSBF*> CAITerrainArray::SelectSBFFacingDirection(float x, float y, float radius,
                                                                      float heading, int bosMask) const {
  std::vector<CAITerrainSBF*> out;
  std::vector<float> distances;
  for (const auto& item : m_items) {
    if (!item || item->GetTypeId() != CAITerrain::kSBF) continue;
    auto* sbf = static_cast<CAITerrainSBF*>(item.get());
    float dist = qor::Distance(x, y, sbf->m_centreX, sbf->m_centreY);
    if (dist > radius) continue;
    if (std::fabs(Normalise(sbf->m_facing - heading)) > 0.40142572f) continue;
    int flags = sbf->GetBosFlags();
    // Flags decide only when both sides have some: flags 2 against mask 4 is dropped, flags 6
    // against mask 4 stays, and a zero on either side lets the position through.
    if (flags > 0 && bosMask > 0 && (flags & bosMask) == 0) continue;
    size_t at = 0;
    while (at < distances.size() && distances[at] < dist) ++at;
    // Both vectors take the insertion at the same index, so they stay in step and the result runs
    // from nearest to farthest.
    out.insert(out.begin() + long(at), sbf);
    distances.insert(distances.begin() + long(at), dist);
  }
  return out;
}
