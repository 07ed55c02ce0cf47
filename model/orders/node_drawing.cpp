// Paths on the map view: legs, node markers, blocked points and the node
// orders' markers, and the node under a point.
#include <cstdlib>
#include <memory>
#include <string>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/dc.h"
#include "display/sprite.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_canvas.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"

namespace {

enum class PathKind { kUnit, kPlatoon, kCompany };

// unitSize counts only when hierarchy is set: 2 gives the platoon and any other size the company,
// so KindOf(false, 2) is still kUnit.
PathKind KindOf(bool hierarchy, int unitSize) {
  if (!hierarchy) return PathKind::kUnit;
  return unitSize == 2 ? PathKind::kPlatoon : PathKind::kCompany;
}

// The heavy and light pens of a path's legs.
void LegPens(const CQorGameMap* map, PathKind kind, bool edited, CPen** a, CPen** b) {
  using P = CQorGameMap;
  // These two stand only for a unit path that is not being edited. The platoon and company cases
  // overwrite both.
  int first = P::kPenHeavyBlack, second = P::kPenLightGrey;
  switch (kind) {
    case PathKind::kUnit:
      if (edited) first = P::kPenHeavyRed, second = P::kPenLightRed;
      break;
    case PathKind::kPlatoon:
      first = edited ? P::kPenYellow2 : P::kPenPaleYellow2;
      second = P::kPenWhite1;
      break;
    case PathKind::kCompany:
      if (edited) {
        first = P::kPenHeavyNavy, second = P::kPenLightBlue;
      } else {
        first = P::kPenLightBlue2, second = P::kPenWhite1;
      }
      break;
  }
  *a = map->GetPen(first);
  *b = map->GetPen(second);
}

// Draw looks the answer up in the marker pieces, so these strings are keys and not display text.
// The company case breaks out to the returns after the switch, which leaves every path with a
// name.
const char* NodePieceName(PathKind kind, bool edited, bool stop) {
  switch (kind) {
    case PathKind::kUnit:
      if (edited) return stop ? "Stop Node Red" : "Go Node Red";
      return stop ? "Stop Node Grey" : "Go Node Grey";
    case PathKind::kPlatoon:
      if (edited) return stop ? "Stop Node Yellow" : "Go Node Yellow";
      return stop ? "Stop Node Light Yellow" : "Go Node Light Yellow";
    case PathKind::kCompany: break;
  }
  if (edited) return stop ? "Stop Node Blue" : "Go Node Blue";
  return stop ? "Stop Node Light Blue" : "Go Node Light Blue";
}

// The 0 or 1 matters to callers that count orders which drew something, so a missing marker counts
// as not drawn.
int DrawOrderMarker(CSprite* marker, float x, float y, CQorGameMap* map) {
  if (marker == nullptr) return 0;
  return qor::DrawSpriteAtMapPoint(*marker, map, x, y) ? 1 : 0;
}

}  // namespace

int CNOrdStartTime::Draw(float x, float y, CQorGameMap* map, bool show) {
  if (!m_markerLoaded || !show) return 0;
  return DrawOrderMarker(m_marker.get(), x, y, map);
}

// Draws the main marker first and the turn-off marker after it at the same point. The main
// marker's result is returned only when no turn-off marker is loaded; otherwise the on and off
// flags decide the answer, and m_switchOn is tested first.
int CNOrdToggleOrder::Draw(float x, float y, CQorGameMap* map, bool show) {
  int result = 0;
  // The builder shows the order's own marker only when asked to.
  if (m_markerLoaded && (show || !qor::HasApp() || !qor::App().IsBuilder())) {
    result = DrawOrderMarker(m_marker.get(), x, y, map);
  }
  if (!m_offMarkerLoaded) return result;
  if (m_switchOn) return 1;
  if (m_switchOff) return DrawOrderMarker(m_offMarker.get(), x, y, map);
  return 0;
}

int CNOrdFormationOrder::Draw(float x, float y, CQorGameMap* map, bool show) {
  if (!m_markerLoaded) return 0;
  return DrawOrderMarker(m_marker.get(), x, y, map);
}

int CNode::Draw(CQorGameMap* map, bool edited, bool hierarchy, int unitSize) {
  if (!m_marker || !m_markerShown || !qor::HasApp()) return 0;
  const CPieceArray* pieces = qor::GetMarkerPieces();
  if (pieces == nullptr) return 0;
  // Every node picture sits in the list of "Go Node Red": its position there
  // is the frame.
  int cell = 0;
  const char* name = NodePieceName(KindOf(hierarchy, unitSize), edited, HasStop());
  // A name that is not found leaves the frame and m_markerPlaced as the last drawing set them.
  if (pieces->FindPieceInLists(name, &cell) < 0) return 0;
  m_marker->m_frame = cell;
  // Placing must come before DrawPlacedSprite, which takes no map point of its own. The flag is
  // kept because CNodeArray::HitTest asks a marker only after it has been placed.
  m_markerPlaced = qor::PlaceSpriteAtMapPoint(*m_marker, map, m_x, m_y);
  return qor::DrawPlacedSprite(*m_marker, map) ? 1 : 0;
}

int CNodeArray::Draw(CQorGameMap* map, bool showBlocked, bool edited, bool hierarchy, int unitSize) {
  // The empty test must precede the leg drawing, which reads GetAt(0) to get its starting point.
  if (!qor::CanPlaceOnMap(map) || IsEmpty()) return 0;
  const int width = map->GetViewWidth();
  const int height = map->GetViewHeight();
  {
    qor::CanvasDC dc(map);
    if (dc.get() != nullptr) {
      CPen *a = nullptr, *b = nullptr;
      LegPens(map, KindOf(hierarchy, unitSize), edited, &a, &b);
      int px = 0, py = 0;
      // The pen starts at node 0, so the first pass of the loop joins that node to itself and real
      // legs begin with node 1.
      qor::MapPointToView(map, GetAt(0)->m_x, GetAt(0)->m_y, &px, &py);
      for (const auto& node : *this) {
        int vx = 0, vy = 0;
        qor::MapPointToView(map, node->m_x, node->m_y, &vx, &vy);
        // A leg is skipped only when both ends lie off the same side. With a width of 800, ends at
        // -50 and -10 are dropped, while -50 and 900 are drawn because the leg may cross the view.
        const bool xMeets = (px >= 0 || vx >= 0) && (px < width || vx < width);
        const bool yMeets = (py >= 0 || vy >= 0) && (py < height || vy < height);
        if (xMeets && yMeets) qor::DrawLinePair(dc.get(), a, b, px, py, vx, vy);
        px = vx;
        py = vy;
      }
    }
  }
  // Sprites go on the back buffer once its context is given back.
  const int count = GetSize() - (m_lastNodeProvisional ? 1 : 0);
  const CElevationMap* elevation = map->GetElevationMap();
  CPieceArray* pieces = qor::HasApp() ? qor::GetMarkerPieces() : nullptr;
  std::unique_ptr<CSprite> blocked;
  // A provisional last node has its leg drawn above but gets no marker and no blocked-path test:
  // with 4 nodes and the flag set, i runs from 0 to 2.
  for (int i = 0; i < count; ++i) {
    CNode* node = GetAt(i);
    // Node 0 has no leg leading to it, so the test of the leg from the previous node starts at 1.
    if (showBlocked && i > 0 && pieces != nullptr) {
      const CNode* from = GetAt(i - 1);
      int bx = 0, by = 0;
      if (elevation->FirstBlockedPoint(qor::Round(from->m_x), qor::Round(from->m_y), qor::Round(node->m_x),
                                       qor::Round(node->m_y), &bx, &by)) {
        // Made at the first blocked leg and reused for later ones, so a path without blocked legs
        // never builds it.
        if (!blocked) blocked = qor::MakeCellSprite(*pieces, "Blocked Path Green");
        if (blocked) qor::DrawSpriteAtMapPoint(*blocked, map, float(bx), float(by));
      }
    }
    node->Draw(map, edited, hierarchy, unitSize);
  }
  // Tells that the map was usable and the path had nodes; the results of the single node drawings
  // are not counted.
  return 1;
}

int CNodeArray::HitTest(float x, float y, CQorGameMap* map) const {
  if (!qor::CanPlaceOnMap(map)) return -99;
  const float scale = map->GetZoomFactor();
  // Ten units of the view turned into map units, so the reach on screen stays about the same at
  // each zoom: zoom 2 gives 5 and zoom 0.5 gives 20. Above zoom 20 it becomes 0, and then only a
  // placed marker can be hit.
  const int tolerance = scale <= 0.0f ? 10 : int(10.0f / scale + 0.5f);
  int vx = 0, vy = 0;
  qor::MapPointToView(map, x, y, &vx, &vy);
  // Runs backwards so that where nodes overlap the later one, which Draw puts on top, is found
  // first.
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CNode* node = GetAt(i);
    // A marker never placed on the view is hit nowhere.
    if (node->m_marker && node->m_markerPlaced && node->m_marker->HitTest(vx, vy)) return i;
    // Works in map coordinates, unlike the marker test above, and covers a square around the node.
    // The difference is cut to a whole number first: with a tolerance of 5, 4.9 hits and 5.0
    // misses.
    if (std::abs(int(node->m_x - x)) < tolerance && std::abs(int(node->m_y - y)) < tolerance) return i;
  }
  return -99;
}
