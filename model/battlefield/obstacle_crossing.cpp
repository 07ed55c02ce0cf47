// Crossings for the computer side's movers: through the breach lanes of an
// obstacle or terrain area, or around an obstacle, as a two-point route the
// path planner splices into a unit's path.
#include <cmath>
#include <memory>

#include "common/geometry.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPiD = 3.141592653589793;
// Lane ends and crossings farther than this from the unit are not tried.
constexpr float kCrossingRange = 200.0f;
// A crossing may turn a unit by at most 60 degrees.
constexpr double kMaxTurn = 1.0471976;

// Crossing routes are open to vehicles and dismounts (mover classes 1 and 2).
std::unique_ptr<CAITerrainRoute> MakeCrossingRoute(float ex, float ey, float qx, float qy) {
  auto route = std::make_unique<CAITerrainRoute>();
  route->m_flags = 3;
  route->m_points = {{qor::Round(ex), qor::Round(ey), 0, 0}, {qor::Round(qx), qor::Round(qy), 0, 0}};
  route->Recompute();
  return route;
}

// The bearing difference a - h brought into (-pi, pi].
double BearingDifference(double a, double h) {
  double d = std::fmod(a - h, kTwoPi);
  if (d > kPiD) {
    d -= kTwoPi;
  } else if (d <= -kPiD) {
    d += kTwoPi;
  }
  return d;
}

// A bearing brought to at most 2 pi.
double ReduceBearing(double b) { return b > kTwoPi ? std::fmod(b, kTwoPi) : b; }

void ResetOutputs(float* outX, float* outY, std::unique_ptr<CAITerrainRoute>& outRoute) {
  *outX = *outY = qor::kNotSetF;
  outRoute.reset();
}

bool Found(const float* outX, const float* outY, const std::unique_ptr<CAITerrainRoute>& outRoute) {
  return *outX >= 0.0f && *outY >= 0.0f && outRoute != nullptr;
}

}  // namespace

int CBreachArray::FindCrossing(float x, float y, int, int, float, int moverClass, int side, CQorGameMap* map,
                               qor::MapObstacles* obstacles, float* outX, float* outY,
                               std::unique_ptr<CAITerrainRoute>& outRoute) const {
  ResetOutputs(outX, outY, outRoute);
  if (map == nullptr) return 0;
  float best = 99999.0f;
  auto blocked = [&](float px, float py) {
    return map->IsPositionBlocked(px, py, obstacles, moverClass, side, qor::kNotSet) != 0;
  };
  for (const auto& lane : *this) {
    if (lane == nullptr) continue;
    const float ends[2][2] = {{lane->m_x1, lane->m_y1}, {lane->m_x2, lane->m_y2}};
    for (int e = 0; e < 2; ++e) {
      const float px = ends[e][0], py = ends[e][1];
      const float qx = ends[1 - e][0], qy = ends[1 - e][1];
      if (px < 0.0f || py < 0.0f) continue;
      const float d = qor::Distance(x, y, px, py);
      // The nearest end wins; among equally near ends the first found stays.
      if (!(d < best && d <= kCrossingRange)) continue;
      if (blocked(px, py) || blocked(qx, qy)) continue;
      *outX = px;
      *outY = py;
      best = d;
      outRoute = MakeCrossingRoute(px, py, qx, qy);
    }
  }
  if (Found(outX, outY, outRoute)) return 1;
  ResetOutputs(outX, outY, outRoute);
  return 0;
}

int CObstacle::FindCrossing(float x, float y, int, int, float heading, int moverClass, bool knownOnly,
                            int side, CQorGameMap* map, qor::MapObstacles* obstacles, float* outX,
                            float* outY, std::unique_ptr<CAITerrainRoute>& outRoute) const {
  ResetOutputs(outX, outY, outRoute);
  if (map == nullptr) return 0;

  // Lanes take precedence over going around.
  if (m_breaches->FindCrossing(x, y, 0, 0, heading, moverClass, side, map, obstacles, outX, outY, outRoute) &&
      Found(outX, outY, outRoute)) {
    return 1;
  }
  ResetOutputs(outX, outY, outRoute);

  if (!std::isfinite(heading) || !std::isfinite(x) || !std::isfinite(y)) return 0;
  // A negative extent (a damaged file) leads nowhere.
  if (!knownOnly && (m_width < 0 || m_length < 0)) return 0;

  const double h = heading;
  const double theta = qor::MilsToRadians(float(m_attitude));
  const double delta = std::fabs(BearingDifference(theta, h));
  double a1 = 0.0, a2 = 0.0, d1 = 0.0, d2 = 0.0;
  if (delta <= kPiD / 4.0 || delta >= 3.0 * kPiD / 4.0) {
    // Moving along the obstacle: past its long side.
    a1 = ReduceBearing(theta + kPiD / 2.0);
    a2 = theta;
    d1 = m_width / 2.0 + 2.5;
    d2 = m_length / 2.0 + 10.0;
  } else {
    // Moving across it: around its nearer end.
    a1 = theta;
    a2 = ReduceBearing(theta + kPiD / 2.0);
    d1 = m_length / 2.0 + 2.5;
    d2 = m_width / 2.0 + 10.0;
  }
  if (knownOnly) {
    // What the side knows is where it met the obstacle, not its size.
    d1 = 80.0 + 2.5;
    d2 = 20.0 + 10.0;
  }

  float mx = 0.0f, my = 0.0f;
  GetPosition(&mx, &my, knownOnly);
  if (!(mx >= 0.0f && my >= 0.0f)) return 0;

  auto blocked = [&](float px, float py) {
    return map->IsPositionBlocked(px, py, obstacles, moverClass, side, qor::kNotSet) != 0;
  };
  float best = 99999.0f;
  for (int s : {1, -1}) {
    const float p1x = float(mx + s * d1 * std::sin(a1));
    const float p1y = float(my + s * d1 * std::cos(a1));
    const float p2x = float(p1x + d2 * std::sin(a2));
    const float p2y = float(p1y + d2 * std::cos(a2));
    const float p3x = float(p1x - d2 * std::sin(a2));
    const float p3y = float(p1y - d2 * std::cos(a2));
    const float dist2 = qor::Distance(x, y, p2x, p2y);
    const float dist3 = qor::Distance(x, y, p3x, p3y);
    // Which end would serve, before the costlier tests that only decide
    // whether this side may be used at all.
    const bool fromP2 = dist2 < dist3 && dist2 < best && dist2 < kCrossingRange;
    const bool fromP3 = !fromP2 && dist3 < best && dist3 < kCrossingRange;
    if (!fromP2 && !fromP3) continue;
    if (blocked(p1x, p1y) || blocked(p2x, p2y) || blocked(p3x, p3y)) continue;
    float hx = 0.0f, hy = 0.0f;
    if (map->FindCorridorObstruction(obstacles, p2x, p2y, p3x, p3y, &hx, &hy, 0.0f, 0.0f, moverClass, side,
                                     nullptr, nullptr, nullptr, qor::kNotSet, nullptr, 0)) {
      continue;
    }
    float ex = p3x, ey = p3y, qx = p2x, qy = p2y;
    double bearing = a2;
    best = fromP2 ? dist2 : dist3;
    if (fromP2) {
      ex = p2x, ey = p2y, qx = p3x, qy = p3y;
      bearing = ReduceBearing(a2 + kPiD);
    }
    // A way that would turn the unit back is refused; the distance found
    // still counts against the other side.
    if (std::fabs(BearingDifference(bearing, h)) > kMaxTurn) continue;
    *outX = ex;
    *outY = ey;
    outRoute = MakeCrossingRoute(ex, ey, qx, qy);
  }
  if (Found(outX, outY, outRoute)) return 1;
  ResetOutputs(outX, outY, outRoute);
  return 0;
}

int CObstacleArray::FindCrossing(float x, float y, int, int, float heading, int moverClass, bool knownOnly,
                                 int side, CQorGameMap* map, qor::MapObstacles* obstacles, float* outX,
                                 float* outY, std::unique_ptr<CAITerrainRoute>& outRoute) const {
  ResetOutputs(outX, outY, outRoute);
  float best = 99999.0f;
  for (const auto& o : m_items) {
    if (o == nullptr) continue;
    float ex = 0.0f, ey = 0.0f;
    std::unique_ptr<CAITerrainRoute> route;
    if (!o->FindCrossing(x, y, 0, 0, heading, moverClass, knownOnly, side, map, obstacles, &ex, &ey, route) ||
        !route || ex < 0.0f) {
      continue;
    }
    const float d = qor::Distance(x, y, ex, ey);
    if (d < best) {
      // The earlier best route goes with the replaced pointer.
      best = d;
      *outX = ex;
      *outY = ey;
      outRoute = std::move(route);
    }
  }
  if (outRoute) return 1;
  ResetOutputs(outX, outY, outRoute);
  return 0;
}

namespace qor {

int FindCrossingOfSides(const std::array<const CObstacleArray*, 3>& arrays, float x, float y, float heading,
                        int moverClass, int side, CQorGameMap* map, MapObstacles* obstacles,
                        const CObstacle* given, float* ex, float* ey, CAITerrainRoute** route) {
  *ex = *ey = kNotSetF;
  *route = nullptr;
  std::unique_ptr<CAITerrainRoute> made;
  float fx = kNotSetF, fy = kNotSetF;
  bool found =
      given &&
      given->FindCrossing(x, y, 0, 0, heading, moverClass, false, side, map, obstacles, &fx, &fy, made) &&
      made;
  for (int s = 0; s < 3 && !found; ++s) {
    const CObstacleArray* array = arrays[size_t(s)];
    found = array &&
            array->FindCrossing(x, y, 0, 0, heading, moverClass, side >= 0 && side != s, side, map, obstacles,
                                &fx, &fy, made) &&
            made;
  }
  if (!found) return 0;
  *ex = fx;
  *ey = fy;
  *route = made.release();
  return 1;
}

}  // namespace qor
