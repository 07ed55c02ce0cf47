// The route builders: a stepping search toward the target in legs of at
// most 1 km, swinging 20 degrees at a time around what blocks a leg, joining
// routes that lead past an obstruction, walking around areas that keep
// blocking, and narrowing the formation where the corridor is tight.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "common/geometry.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/node_array.h"
#include "model/orders/route_tests.h"

namespace {

constexpr float kTwentyDegrees = 0.34906584f;
constexpr float kMostTurn = 2.0943949f;  // 120 degrees
constexpr int kAngleSteps = 8;           // 160 degrees each way
// The searches also stop after this many passes per node they may lay. Sound
// routes lay a node, or join a route, every pass or two; a path that keeps
// cutting back and walking around the same area never gets anywhere.
constexpr int kPassesPerNode = 10;
constexpr int kSparePasses = 100;

float TurnBetween(float from, float to) {
  float turn = std::fabs(from - to);
  if (turn > 3.14159f) turn = std::fabs(6.2831855f - turn);
  return qor::WrapAngle(turn, {-qor::kNoEnd, 6.2831855f, 6.2831855f});
}

enum class SearchResult { kAccepted, kPending, kEarlyFinish, kFailed };

// The state one stepping search carries between passes: the formation
// state and the route it is heading for.
class RouteSearch {
 public:
  RouteSearch(CNodeArray& path, const qor::RouteTests& tests, float width, float lookAhead,
              std::string wideName, std::string wideMarker)
      : m_path(path),
        m_tests(tests),
        m_width(width),
        m_lookAhead(lookAhead),
        m_wideName(std::move(wideName)),
        m_wideMarker(std::move(wideMarker)) {}

  void Widen(CNode* node) {
    if (m_narrow && node) node->SetFormationOrder(m_wideName, m_wideMarker);
    m_narrow = false;
  }
  void Narrow(CNode* node) {
    if (!m_narrow && node) node->SetFormationOrder("", "");
    m_narrow = true;
  }
  bool IsNarrow() const { return m_narrow; }

  bool HasEntry() const { return m_pending && m_pending->x >= 0 && m_pending->y >= 0; }
  bool IsEntry(float x, float y) const { return m_pending && x == m_pending->x && y == m_pending->y; }
  const qor::PathObstruction* Pending() const { return m_pending.get(); }
  void DropPending() { m_pending.reset(); }
  // Routes of obstacle crossings are walked from their first point.
  bool PendingReverse() const { return m_pending->crossingRoute ? false : m_pending->flag != 0; }

  // Asks the map for a route past the obstruction; it becomes the pending
  // route when it has an entry point on the map.
  bool AskBypass(float cx, float cy, float tx, float ty, float heading, const qor::CorridorHit& hit) {
    auto out = std::make_unique<qor::PathObstruction>();
    const int found = m_tests.map->FindPathObstruction(
        m_tests.obstacles, cx, cy, int(tx), int(ty), heading, m_tests.moverClass, m_tests.side,
        dynamic_cast<CAITerrainRegion*>(hit.area), hit.terrain, hit.other, out.get(), hit.t);
    if (!found || out->x < 0 || out->y < 0 || out->route == nullptr) return false;
    m_pending = std::move(out);
    return true;
  }

  // Swings left and right of the heading, 20 degrees more each time, for a
  // point `length` away whose corridor is free; narrows the formation and,
  // once, widens it again before giving up.
  SearchResult Search(float cx, float cy, CNode* curNode, float prevHeading, float length,
                      const qor::CorridorHit& blocked, float* heading, float* candX, float* candY) {
    float width = m_width, lookAhead = m_lookAhead;
    bool second = false;
    qor::CorridorHit last = blocked;
    for (int k = 1;;) {
      const float la = *heading - float(k) * kTwentyDegrees;
      const float ra = *heading + float(k) * kTwentyDegrees;
      const float lx = cx + length * std::sin(la), ly = cy + length * std::cos(la);
      const float rx = cx + length * std::sin(ra), ry = cy + length * std::cos(ra);
      bool taken = false;
      float tx = 0, ty = 0, ta = 0;
      if (!m_tests.Corridor(cx, cy, lx, ly, width, lookAhead, &last)) {
        taken = true;
        tx = lx, ty = ly, ta = la;
      } else if (!m_tests.Corridor(cx, cy, rx, ry, width, lookAhead, &last)) {
        taken = true;
        tx = rx, ty = ry, ta = ra;
      }
      if (taken && Acceptable(tx, ty, ta, prevHeading)) {
        *candX = tx;
        *candY = ty;
        *heading = ta;
        return SearchResult::kAccepted;
      }
      if (!second && !m_pending &&
          (AskBypass(cx, cy, lx, ly, *heading, last) || AskBypass(cx, cy, rx, ry, *heading, last))) {
        return SearchResult::kPending;
      }
      if (++k <= kAngleSteps) continue;
      if (!second && !m_pending) {
        if (AskBypass(cx, cy, *candX, *candY, *heading, last)) return SearchResult::kPending;
        if (last.t != 0) return SearchResult::kEarlyFinish;
      }
      if (m_narrow) {
        if (second) return SearchResult::kFailed;
        Widen(curNode);
        second = true;
        width = m_width;
        lookAhead = m_lookAhead;
      } else {
        Narrow(curNode);
        width = 0;
        lookAhead = 0;
      }
      k = 1;
    }
  }

 private:
  // A point is refused for a turn of more than 120 degrees, for lying
  // exactly on a node of the path, or where the mover may not stand.
  bool Acceptable(float x, float y, float angle, float prevHeading) const {
    if (prevHeading != qor::kNotSetF && TurnBetween(prevHeading, angle) > kMostTurn) return false;
    for (const auto& node : m_path) {
      if (node->m_x == x && node->m_y == y) return false;
    }
    return !m_tests.Blocked(x, y);
  }

  CNodeArray& m_path;
  const qor::RouteTests& m_tests;
  float m_width;
  float m_lookAhead;
  std::string m_wideName;
  std::string m_wideMarker;
  bool m_narrow = false;
  std::unique_ptr<qor::PathObstruction> m_pending;
};

float LegHeading(const CNode* from, const CNode* to) {
  if (!from || !to) return qor::kNotSetF;
  return std::atan2(to->m_x - from->m_x, to->m_y - from->m_y);
}

}  // namespace

int CNodeArray::BuildRoute(int, float width, float lookAhead, float startX, float startY, float destX,
                           float destY, float faceX, float faceY, qor::UnitsComponent* units,
                           qor::MapObstacles* obstacles, CHierarchyPlatoon* platoon, int detourValue,
                           CQorGameMap* map, const std::vector<std::string>& formations,
                           const std::string& formationName, int moverClass) {
  if (!units || !platoon || !map) return 0;
  float w = qor::kNotSetF, h = qor::kNotSetF;
  if (!map->GetMapExtent(&w, &h)) w = h = qor::kNotSetF;
  // Without an extent there is no upper bound to clamp to (and the node
  // limit below fails the route).
  qor::ClampToMapExtent(map, &startX, &startY);
  qor::ClampToMapExtent(map, &destX, &destY);
  qor::ClampToMapExtent(map, &faceX, &faceY);

  const int side = platoon->m_side;
  const bool hold = side != 0;
  RemoveAll();
  Add(std::make_unique<CNode>(startX, startY, nullptr));
  if (qor::Distance(startX, startY, destX, destY) == 0) {
    GetAt(0)->SetStop(hold, CTimeSpan(999));
    Add(std::make_unique<CNode>(faceX, faceY, nullptr));
    return 1;
  }

  const std::string wideName = formations.empty() ? std::string() : formations.front();
  const std::string wideMarker = qor::FormationMarker(units, wideName);
  const std::string finalMarker = qor::FormationMarker(units, formationName);
  const qor::RouteTests tests{map, obstacles, moverClass, side, qor::kNotSet};

  // A destination on an obstruction: that obstruction is not to be avoided.
  bool destBlocked = false;
  qor::CorridorHit dest;
  if (tests.Blocked(destX, destY)) {
    const float fx = destX - 10 < 0 ? destX + 10 : destX - 10;
    const float fy = destY - 10 < 0 ? destY + 10 : destY - 10;
    destBlocked = tests.Corridor(fx, fy, destX, destY, 0, 0, &dest);
  }
  auto ownObstruction = [&](const qor::CorridorHit& hit) {
    return destBlocked && ((dest.terrain && dest.terrain == hit.terrain) ||
                           (dest.area && dest.area == hit.area) || (dest.other && dest.other == hit.other));
  };

  const float nodeLimit = w * 0.1f;
  if (float(GetSize()) > nodeLimit) return 0;
  const int passLimit = int(std::max(nodeLimit, 0.0f)) * kPassesPerNode + kSparePasses;

  RouteSearch search(*this, tests, width, lookAhead, wideName, wideMarker);
  float curX = startX, curY = startY, candX = 0, candY = 0;
  CAITerrain* prevArea = nullptr;
  CTerrain* prevTerrain = nullptr;
  int repeats = 0;
  for (int pass = 0;; ++pass) {
    if (pass >= passLimit) return 0;
    if (tests.Blocked(curX, curY)) return 0;
    const float prevHeading = LegHeading(GetAt(GetSize() - 2), GetAt(GetSize() - 1));
    const bool toEntry = search.HasEntry();
    const float targetX = toEntry ? search.Pending()->x : destX;
    const float targetY = toEntry ? search.Pending()->y : destY;
    float heading = std::atan2(targetX - curX, targetY - curY);
    const float dist = qor::Distance(curX, curY, targetX, targetY);
    const float step = dist < 100 ? dist : 100;
    const int repeatLimit = int(dist * 2 / 15 + 0.5f);
    // The last step lands on the target itself, so that it is recognised.
    candX = step == dist ? targetX : curX + step * std::sin(heading);
    candY = step == dist ? targetY : curY + step * std::cos(heading);
    CNode* lastNode = GetAt(GetSize() - 1);

    bool accept = false;
    bool joinRoute = false;  // a route past the obstruction was found
    if (step == dist) {
      if (!tests.Corridor(curX, curY, targetX, targetY, width, lookAhead)) {
        search.Widen(lastNode);
        accept = true;
      } else if (!tests.Corridor(curX, curY, targetX, targetY, 0, 0)) {
        search.Narrow(lastNode);
        accept = true;
      }
    }
    if (!accept) {
      qor::CorridorHit hit;
      if (!tests.Corridor(curX, curY, candX, candY, width, lookAhead, &hit)) {
        accept = true;
      } else {
        if (hit.area || hit.terrain) {
          const bool again =
              (hit.area && hit.area == prevArea) || (hit.terrain && hit.terrain == prevTerrain);
          repeats = again ? repeats + 1 : 0;
          prevArea = hit.area;
          prevTerrain = hit.terrain;
        }
        if (ownObstruction(hit)) {
          accept = true;
        } else {
          float reach = qor::Distance(curX, curY, hit.x, hit.y) - (search.IsNarrow() ? 0 : lookAhead);
          reach = std::max(reach, 15.0f);
          float length = reach;
          if (reach > step) {
            length = step;
            if (!tests.Corridor(curX, curY, candX, candY, width, lookAhead)) {
              search.Widen(lastNode);
              accept = true;
            } else if (!tests.Corridor(curX, curY, candX, candY, 0, 0)) {
              search.Narrow(lastNode);
              accept = true;
            }
          }
          if (!accept) {
            switch (search.Search(curX, curY, lastNode, prevHeading, length, hit, &heading, &candX, &candY)) {
              case SearchResult::kAccepted: accept = true; break;
              case SearchResult::kPending: joinRoute = true; break;
              case SearchResult::kEarlyFinish: return 1;
              case SearchResult::kFailed: return 0;
            }
          }
        }
      }
    }

    if (accept && !joinRoute) {
      const bool atEntry = search.IsEntry(candX, candY);
      if (!atEntry && !(candX == destX && candY == destY)) {
        search.Widen(GetAt(Add(std::make_unique<CNode>(candX, candY, nullptr))));
        curX = candX;
        curY = candY;
      } else if (!atEntry) {
        break;
      } else {
        const qor::PathObstruction* route = search.Pending();
        AppendRoutePoints(formations, units, width, search.PendingReverse(), route->index, route->route, map,
                          moverClass, &curX, &curY);
        search.DropPending();
      }
    }

    if (repeats > repeatLimit) {
      // Cut back and walk around what keeps blocking.
      ++repeats;
      for (int r = 0; r < repeats && GetSize() > 1; ++r) RemoveAt(GetSize() - 1);
      curX = GetAt(GetSize() - 1)->m_x;
      curY = GetAt(GetSize() - 1)->m_y;
      if (prevArea || prevTerrain) {
        CNodeArray detour;
        if (detour.BuildDetour(prevArea, prevArea ? nullptr : prevTerrain, width, lookAhead, curX, curY,
                               destX, destY, side, units, obstacles, platoon, detourValue, map, wideName,
                               wideMarker, moverClass, qor::kNotSet) == 1) {
          AppendFrom(&detour);
        }
      }
      repeats = 0;
      prevTerrain = nullptr;
      curX = GetAt(GetSize() - 1)->m_x;
      curY = GetAt(GetSize() - 1)->m_y;
    }
    if (float(GetSize()) > nodeLimit) return 0;
  }

  CNode* end = GetAt(Add(std::make_unique<CNode>(candX, candY, nullptr)));
  end->SetFormationOrder(formationName, finalMarker);
  end->SetStop(hold, CTimeSpan(999));
  if (candX != faceX || candY != faceY) Add(std::make_unique<CNode>(faceX, faceY, nullptr));
  return 1;
}

int CNodeArray::RefineRoute(int, float width, float lookAhead, float* endX, float* endY,
                            qor::UnitsComponent* units, qor::MapObstacles* obstacles,
                            CHierarchyPlatoon* platoon, int detourValue, CQorGameMap* map,
                            const std::vector<std::string>& formations, const std::string&, int moverClass,
                            int extra, bool clearOrders, float maxStep, bool skipLastLeg) {
  *endX = *endY = 0;
  if (maxStep < 0) maxStep = 100;
  if (IsEmpty()) Add(std::make_unique<CNode>(0.0f, 0.0f, nullptr));
  auto finish = [&]() {
    *endX = GetAt(GetSize() - 1)->m_x;
    *endY = GetAt(GetSize() - 1)->m_y;
    return 1;
  };
  finish();
  const int side = platoon ? platoon->m_side : -1;
  if (GetSize() == 1) {
    GetAt(0)->SetStop(side != 0, CTimeSpan(999));
    return 1;
  }
  if (!map) return 1;
  const qor::RouteTests tests{map, obstacles, moverClass, side, extra};
  if (tests.Blocked(GetAt(0)->m_x, GetAt(0)->m_y)) return 1;

  const std::string wideName = formations.empty() ? std::string() : formations.front();
  const std::string wideMarker = qor::FormationMarker(units, wideName);
  RouteSearch search(*this, tests, width, lookAhead, wideName, wideMarker);
  // Legs that fail are walked around, and the detour's legs are refined in
  // turn: the whole call is bounded too.
  int budget = (GetSize() + 1) * 1000;
  // Each area is walked around at most once for every leg the path came
  // with. A detour whose own legs meet that area again gets no further by
  // walking around it once more (a damaged help map can make every detour
  // fail that way), so the detours laid stay within the legs given times
  // the areas of the map.
  const int legsGiven = GetSize() - 1;
  std::map<const void*, int> walkedAround;

  for (int i = 0; i < GetSize() - (skipLastLeg ? 1 : 0) - 1 && budget > 0; ++i) {
    if (clearOrders) {
      if (i >= 1) GetAt(i)->ClearStopAndStartTime();
      GetAt(i + 1)->ClearStopAndStartTime();
    }
    CNode* from = GetAt(i);
    CNode* to = GetAt(i + 1);
    if (tests.Blocked(to->m_x, to->m_y)) {
      // The end moves sideways to the nearest free point, right before left.
      const float across =
          qor::WrapAngle(LegHeading(from, to) + 1.5707963f, {-qor::kNoEnd, 3.14159265f, 6.2831853f});
      const float sx = std::sin(across), sy = std::cos(across);
      const float ex = to->m_x, ey = to->m_y;
      for (int k = 1; k < qor::TruncToInt(maxStep * 0.1f); ++k) {
        const float d = 10.0f * float(k);
        if (!tests.Blocked(ex + d * sx, ey + d * sy)) {
          to->m_x = ex + d * sx;
          to->m_y = ey + d * sy;
          break;
        }
        if (!tests.Blocked(ex - d * sx, ey - d * sy)) {
          to->m_x = ex - d * sx;
          to->m_y = ey - d * sy;
          break;
        }
      }
    }
    if (!tests.Corridor(from->m_x, from->m_y, to->m_x, to->m_y, width, lookAhead)) {
      search.Widen(from);
      continue;
    }
    if (!tests.Corridor(from->m_x, from->m_y, to->m_x, to->m_y, 0, 0)) {
      search.Narrow(from);
      continue;
    }

    // The stepping search, inserting after the current node.
    const float goalX = to->m_x, goalY = to->m_y;
    // Legs far beyond any map (from damaged positions) count as the longest.
    constexpr float kLongestLegSteps = 1.0e6f;
    const int repeatLimit = qor::TruncToInt(
        std::min(qor::Distance(from->m_x, from->m_y, goalX, goalY) * 0.1f + 0.5f, kLongestLegSteps));
    const int passLimit = (repeatLimit + 1) * kPassesPerNode + kSparePasses;
    int cur = i, target = i + 1, inserted = 0;
    float curX = from->m_x, curY = from->m_y;
    bool failed = false;
    for (int pass = 0; !tests.Blocked(curX, curY); ++pass) {
      if (pass >= passLimit || --budget <= 0) {
        failed = true;
        break;
      }
      const float prevHeading = cur >= 1 ? LegHeading(GetAt(cur - 1), GetAt(cur)) : qor::kNotSetF;
      const bool toEntry = search.HasEntry();
      const float targetX = toEntry ? search.Pending()->x : goalX;
      const float targetY = toEntry ? search.Pending()->y : goalY;
      float heading = std::atan2(targetX - curX, targetY - curY);
      const float dist = qor::Distance(curX, curY, targetX, targetY);
      const float step = std::min(std::max(std::min(dist * 0.5f, 100.0f), 20.0f), dist);
      float candX = step == dist ? targetX : curX + step * std::sin(heading);
      float candY = step == dist ? targetY : curY + step * std::cos(heading);
      CNode* curNode = GetAt(cur);

      bool accept = false;
      qor::CorridorHit hit;
      if (!tests.Corridor(curX, curY, candX, candY, width, lookAhead, &hit)) {
        accept = true;
      } else {
        float reach = qor::Distance(curX, curY, hit.x, hit.y) - (search.IsNarrow() ? 0 : lookAhead);
        reach = std::max(reach, 20.0f);
        float length = reach;
        if (reach > step) {
          length = step;
          if (!tests.Corridor(curX, curY, candX, candY, width, lookAhead)) {
            search.Widen(curNode);
            accept = true;
          } else if (!tests.Corridor(curX, curY, candX, candY, 0, 0)) {
            search.Narrow(curNode);
            accept = true;
          }
        }
        if (!accept) {
          const SearchResult r =
              search.Search(curX, curY, curNode, prevHeading, length, hit, &heading, &candX, &candY);
          if (r == SearchResult::kPending) continue;
          if (r != SearchResult::kAccepted) {
            failed = true;
            break;
          }
          accept = true;
        }
      }

      if (search.IsEntry(candX, candY)) {
        const qor::PathObstruction* route = search.Pending();
        int at = cur, endIndex = target + 1;
        InsertRoutePoints(formations, units, width, search.PendingReverse(), route->index, route->route, map,
                          moverClass, &curX, &curY, &at, &endIndex);
        search.DropPending();
        inserted += at - cur;
        cur = at;
        target = endIndex - 1;
      } else {
        InsertAt(cur + 1, std::make_unique<CNode>(candX, candY, nullptr));
        search.Widen(GetAt(cur + 1));
        ++cur;
        ++target;
        ++inserted;
        curX = candX;
        curY = candY;
        if (!toEntry && candX == goalX && candY == goalY) break;  // the leg's end is reached
      }
      if (inserted > repeatLimit) {
        failed = true;
        break;
      }
    }
    search.DropPending();

    if (failed) {
      // What this leg laid goes; a detour around what blocks it comes instead.
      while (target > i + 1) {
        RemoveAt(i + 1);
        --target;
      }
      from = GetAt(i);
      qor::CorridorHit hit;
      const bool blocked = tests.Corridor(from->m_x, from->m_y, goalX, goalY, width, lookAhead, &hit) &&
                           (hit.area || hit.terrain);
      const void* area =
          hit.area ? static_cast<const void*>(hit.area) : static_cast<const void*>(hit.terrain);
      if (blocked && walkedAround[area]++ < legsGiven) {
        CNodeArray detour;
        detour.BuildDetour(hit.area, hit.area ? nullptr : hit.terrain, width, lookAhead, from->m_x, from->m_y,
                           goalX, goalY, side, units, obstacles, platoon, detourValue, map, wideName,
                           wideMarker, moverClass, extra);
        for (int d = detour.GetSize() - 1; d >= 1; --d) {
          const CNode* n = detour.GetAt(d);
          InsertAt(i + 1, std::make_unique<CNode>(n->m_x, n->m_y, &n->Orders()));
        }
      }
    }
  }
  return finish();
}
