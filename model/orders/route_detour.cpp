// The smaller route operations: detours around an area, AI help map routes
// copied into a path, cutting, appending and the facing node.
#include <cmath>

#include "common/geometry.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/orders/node_array.h"
#include "model/orders/route_tests.h"
#include "model/units/units_component.h"

namespace qor {

// Without a units component the marker is empty, so routes can still be built.
std::string FormationMarker(UnitsComponent* units, const std::string& name) {
  return units ? units->GetFormationName(name) : std::string();
}

// Each thread has its own count, so the returned reference shows only the work done on the calling
// thread.
RouteWorkCount& RouteWork() {
  thread_local RouteWorkCount count;
  return count;
}

}  // namespace qor

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707963f;

float NormalisePi(float a) { return qor::WrapAngle(a, {-kPi, kPi, 2.0f * kPi}); }

struct RoutePointNames {
  std::string wide, wideMarker, narrow, narrowMarker;
};

// On a help-map route the narrow formation is the list's last, not the
// empty one.
RoutePointNames RouteNames(const std::vector<std::string>& formations, qor::UnitsComponent* units) {
  // With a single formation in the list, wide and narrow are the same; with an empty list both
  // names stay empty.
  RoutePointNames n;
  if (!formations.empty()) {
    n.wide = formations.front();
    n.narrow = formations.back();
  }
  n.wideMarker = qor::FormationMarker(units, n.wide);
  n.narrowMarker = qor::FormationMarker(units, n.narrow);
  return n;
}

// The route's point indices in walking order.
std::vector<int> RouteWalk(const CAITerrainRoute* route, bool reverse, int startIndex) {
  std::vector<int> order;
  if (!route) return order;
  const int n = static_cast<int>(route->m_points.size());
  // A route of fewer than two points gives an empty walk. The callers then return without touching
  // the path or the current position.
  if (n < 2) return order;
  if (!reverse) {
    // With 5 points, a forward walk from index 2 gives 2, 3, 4 and a reverse walk from 2 gives 2,
    // 1, 0.
    const int from = (startIndex < 0 || startIndex > n) ? 0 : startIndex;
    for (int i = from; i < n; ++i) order.push_back(i);
  } else {
    int from = startIndex < 0 ? n - 1 : startIndex;
    if (from > n - 1) from = n - 1;  // an index past the end starts at the last point
    for (int i = from; i >= 0; --i) order.push_back(i);
  }
  return order;
}

// Lays the route's points through `place` (which adds a node and returns
// it), with the formation changes the route's widths call for.
template <typename Place>
void LayRoutePoints(const std::vector<int>& order, const CAITerrainRoute* route, const RoutePointNames& names,
                    float threshold, float* curX, float* curY, Place place) {
  // Orders are set only where the width class changes, and the walk is taken to begin wide. With a
  // threshold of 30 and point values 50, 20, 20, 40, the second point gets the narrow order and
  // the fourth the wide one. A threshold of 0 or less makes every point count as narrow.
  bool narrow = false;
  CNode* last = nullptr;
  for (int i : order) {
    const AIRoutePoint& p = route->m_points[static_cast<size_t>(i)];
    last = place(float(p.x), float(p.y));
    if (threshold > 0 && float(p.value) > threshold) {
      if (narrow) last->SetFormationOrder(names.wide, names.wideMarker);
      narrow = false;
    } else {
      if (!narrow) last->SetFormationOrder(names.narrow, names.narrowMarker);
      narrow = true;
    }
    *curX = float(p.x);
    *curY = float(p.y);
  }
  // A route that ends narrow goes back to wide at its last point, so the narrow formation does not
  // carry on into the path after it.
  if (narrow && last) last->SetFormationOrder(names.wide, names.wideMarker);
}

}  // namespace

// On return curX and curY hold the last point laid, from which the caller's search goes on.
void CNodeArray::AppendRoutePoints(const std::vector<std::string>& formations, qor::UnitsComponent* units,
                                   float widthThreshold, bool reverse, int startIndex,
                                   const CAITerrainRoute* route, CQorGameMap*, int, float* curX,
                                   float* curY) {
  const std::vector<int> order = RouteWalk(route, reverse, startIndex);
  if (order.empty()) return;
  LayRoutePoints(order, route, RouteNames(formations, units), widthThreshold, curX, curY,
                 [&](float x, float y) { return GetAt(Add(std::make_unique<CNode>(x, y, nullptr))); });
}

void CNodeArray::InsertRoutePoints(const std::vector<std::string>& formations, qor::UnitsComponent* units,
                                   float widthThreshold, bool reverse, int startIndex,
                                   const CAITerrainRoute* route, CQorGameMap*, int, float* curX, float* curY,
                                   int* insertIndex, int* endIndex) {
  const std::vector<int> order = RouteWalk(route, reverse, startIndex);
  if (order.empty()) return;
  LayRoutePoints(order, route, RouteNames(formations, units), widthThreshold, curX, curY,
                 [&](float x, float y) {
                   // insertIndex is the node last laid and endIndex is one past the leg's end.
                   // Both grow with each point, so the points keep their walking order and
                   // endIndex - 1 still names the same end node.
                   const int at = std::min(*insertIndex + 1, GetSize());
                   InsertAt(at, std::make_unique<CNode>(x, y, nullptr));
                   ++*insertIndex;
                   ++*endIndex;
                   return GetAt(at);
                 });
  // Nodes between the route and the leg's end that lie farther from the end
  // than the route's last point are behind the route now.
  const CNode* last = GetAt(*insertIndex);
  const CNode* end = GetAt(*endIndex - 1);
  if (!last || !end) return;
  const float reach = qor::Distance(last->m_x, last->m_y, end->m_x, end->m_y);
  // j stays fixed because each removal moves the next node into its place. If the route's last
  // point is 80 from the end and the nodes after it are 120, 90 and 60 away, the first two go and
  // the third stops the loop. The bound keeps the end node itself.
  const int j = *insertIndex + 1;
  while (j < *endIndex - 1) {
    const CNode* n = GetAt(j);
    if (qor::Distance(n->m_x, n->m_y, end->m_x, end->m_y) <= reach) break;
    RemoveAt(j);
    --*endIndex;
    end = GetAt(*endIndex - 1);
  }
}

void CNodeArray::TruncateAtNearest(float x, float y, float* outX, float* outY) {
  // On equal distances the earlier node wins, which cuts the path shorter. Nodes 999999 or farther
  // away are not considered; if none is nearer, nothing is cut.
  int nearest = -1;
  float best = 999999.0f;
  for (int i = 0; i < GetSize(); ++i) {
    const float d = qor::Distance(x, y, GetAt(i)->m_x, GetAt(i)->m_y);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  while (nearest >= 0 && GetSize() > nearest + 1) RemoveAt(GetSize() - 1);
  if (const CNode* last = GetAt(GetSize() - 1)) {
    *outX = last->m_x;
    *outY = last->m_y;
  }
}

void CNodeArray::AppendFrom(const CNodeArray* other) {
  if (!other) return;
  // Node 0 is skipped because a detour begins with the point it was started from, which this path
  // already ends with. The nodes are made anew, and the other path keeps its own.
  for (int i = 1; i < other->GetSize(); ++i) {
    const CNode* n = other->GetAt(i);
    Add(std::make_unique<CNode>(n->m_x, n->m_y, &n->Orders()));
  }
}

int CNodeArray::InsertFacingNode(float heading, CQorGameMap* map, bool hold) {
  if (IsEmpty() || !map) return 0;
  // The facing node belongs after the first node with a stop; when none has one, the last node is
  // given the stop below.
  int stop = GetSize() - 1;
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i)->HasStop()) {
      stop = i;
      break;
    }
  }
  CNode* node = GetAt(stop);
  if (!node->HasStop()) node->SetStop(hold, CTimeSpan(999));
  if (const CNode* next = GetAt(stop + 1)) {
    // Headings are atan2(dx, dy), so 0 points along +y and a quarter turn along +x. When the next
    // leg already has exactly this heading, no node is needed.
    if (std::atan2(next->m_x - node->m_x, next->m_y - node->m_y) == heading) return 1;
  }
  // Only the direction matters, so a point 10 units away is enough: heading 0 from (100, 200)
  // gives (100, 210). The clamp can shift it at the map's edge.
  float x = node->m_x + 10.0f * std::sin(heading);
  float y = node->m_y + 10.0f * std::cos(heading);
  qor::ClampToMapExtent(map, &x, &y);
  InsertAt(stop + 1, std::make_unique<CNode>(x, y, nullptr));
  return 1;
}

float CNodeArray::GetFirstLegLength() const {
  if (GetSize() < 2) return 0.0f;
  return qor::Distance(GetAt(0)->m_x, GetAt(0)->m_y, GetAt(1)->m_x, GetAt(1)->m_y);
}

// Walks the outline from the corner nearest the start to the one nearest the target, laying nodes
// outside it, and stops as soon as the target can be reached. Returns 0 with the path unchanged
// when there is no outline to walk. A return of 1 means a path was laid, not that its last node
// reaches the target.
int CNodeArray::BuildDetour(CAITerrain* area, CTerrain* terrain, float width, float lookAhead, float fromX,
                            float fromY, float toX, float toY, int side, qor::UnitsComponent*,
                            qor::MapObstacles* obstacles, CHierarchyPlatoon*, int, CQorGameMap* map,
                            const std::string& wideName, const std::string& wideMarker, int moverClass,
                            int extra) {
  if ((!area && !terrain) || !map) return 0;
  // Counted before the outline is looked at, so a detour refused below counts too.
  ++qor::RouteWork().detours;
  // Only a help-map region has an outline to walk.
  std::vector<CPoint> points;
  if (area) {
    if (const auto* region = dynamic_cast<const CAITerrainRegion*>(area)) points = region->m_points;
  } else {
    points = terrain->GetPoints();
  }
  const int n = static_cast<int>(points.size());
  float cx = 0, cy = 0;
  int start = -1, end = -1;
  float bestFrom = 99999.0f, bestTo = 99999.0f;
  for (int i = 0; i < n; ++i) {
    const float px = float(points[size_t(i)].x), py = float(points[size_t(i)].y);
    cx += px / float(n);
    cy += py / float(n);
    if (const float d = qor::Distance(px, py, fromX, fromY); d < bestFrom) {
      bestFrom = d;
      start = i;
    }
    if (const float d = qor::Distance(px, py, toX, toY); d < bestTo) {
      bestTo = d;
      end = i;
    }
  }
  // An empty outline also ends here, before n is used as a divisor in the index arithmetic. When
  // start and end are the same corner there is no stretch of outline to follow.
  if (!(cx > 0 && cy > 0) || start < 0 || end < 0 || start == end) return 0;

  int steps = end - start;
  if (end < start) steps += n - 1;
  // Takes the way round with fewer corners: with 10 corners, from 2 to 5 is 3 steps against 7, so
  // it goes up; from 1 to 8 is 7 against 3, so it goes down.
  const int firstDirection = steps < n - steps ? 1 : -1;
  const qor::RouteTests tests{map, obstacles, moverClass, side, extra};
  // Adding n before the second remainder keeps negative indices in range: with 5 corners, -1 gives
  // 4 and 5 gives 0.
  auto vertex = [&](int i) {
    i = ((i % n) + n) % n;
    return std::pair<float, float>(float(points[size_t(i)].x), float(points[size_t(i)].y));
  };
  auto inside = [&](float x, float y) { return area ? area->HitTest(x, y) : terrain->ContainsPoint(x, y); };

  // The first attempt goes the shorter way, the second the other way, and the third the first way
  // again, laying a node at every corner even where the way is blocked. Each attempt starts from
  // an empty path.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    const int direction = attempt == 2 ? -firstDirection : firstDirection;
    RemoveAll();
    Add(std::make_unique<CNode>(fromX, fromY, nullptr));
    float lastX = fromX, lastY = fromY;
    bool narrow = false;
    for (int v = start;; v = ((v + direction) % n + n) % n) {
      const auto [vx, vy] = vertex(v);
      const auto [ax, ay] = vertex(v - 1);
      const auto [bx, by] = vertex(v + 1);
      const float e = std::atan2(bx - ax, by - ay);
      const float left = NormalisePi(e + kHalfPi);
      const float right = NormalisePi(e - kHalfPi);
      // The line between the two neighbouring corners stands for the outline's direction here, and
      // the normals to it are the two ways off the corner. A probe 5 units to one side tells which
      // is outward: if it lies inside the area, the other is taken.
      const float out = inside(vx + 5.0f * std::sin(left), vy + 5.0f * std::cos(left)) ? right : left;
      const float ox = std::sin(out), oy = std::cos(out);
      const float candX = vx + (width + 50.0f) * ox, candY = vy + (width + 50.0f) * oy;
      const float nearX = vx + 10.0f * ox, nearY = vy + 10.0f * oy;
      const float ex = std::sin(e), ey = std::cos(e);

      CNode* added = nullptr;
      qor::CorridorHit hit;
      // The wide position needs three free corridors: the way to it, a strip outward from the
      // corner, and a stretch along the outline through it. With a width of 40 it lies 90 units
      // out, and the strip runs from 10 to 130.
      if (!tests.Corridor(lastX, lastY, candX, candY, 0, 0) &&
          !tests.Corridor(nearX, nearY, vx + (2.0f * width + 50.0f) * ox, vy + (2.0f * width + 50.0f) * oy,
                          lookAhead, 0) &&
          !tests.Corridor(candX - lookAhead * ex, candY - lookAhead * ey, candX + lookAhead * ex,
                          candY + lookAhead * ey, width, 0)) {
        added = GetAt(Add(std::make_unique<CNode>(candX, candY, nullptr)));
        if (narrow) added->SetFormationOrder(wideName, wideMarker);
        narrow = false;
        lastX = candX;
        lastY = candY;
      } else if (!tests.Corridor(lastX, lastY, nearX, nearY, 0, 0, &hit) || attempt == 3) {
        float px = nearX, py = nearY;
        if (hit.x >= 0 && hit.y >= 0) {
          // The third attempt stops where the way to the outline is cut.
          px = hit.x;
          py = hit.y;
        }
        added = GetAt(Add(std::make_unique<CNode>(px, py, nullptr)));
        if (!narrow) added->SetFormationOrder("", "");
        narrow = true;
        lastX = px;
        lastY = py;
      }
      if (added) {
        // Once the target is in reach at full width the remaining corners are not needed. The last
        // node gets the wide order if the formation was narrow.
        if (!tests.Corridor(lastX, lastY, toX, toY, width, lookAhead)) {
          if (narrow) added->SetFormationOrder(wideName, wideMarker);
          return 1;
        }
        if (!tests.Corridor(lastX, lastY, toX, toY, 0, 0)) {
          if (!narrow) added->SetFormationOrder("", "");
          return 1;
        }
      }
      // Tested after the corner is handled, so the end corner gets its node too.
      if (v == end) break;
    }
    const CNode* last = GetAt(GetSize() - 1);
    // When the corners are used up, a free narrow way from the last node is enough; otherwise the
    // next attempt starts over.
    if (!last || !tests.Corridor(last->m_x, last->m_y, toX, toY, 0, 0) || attempt == 3) return 1;
  }
  return 1;
}
