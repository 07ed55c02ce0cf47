// What the mount, dismount and suppress orders show on the map.

#include "display/sprite.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_sprite.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/action_orders.h"
#include "model/orders/order_marker.h"
#include "model/orders/toggle_order.h"

// TypeMask is virtual, so a CUOrdDismount, which inherits this and Draw, gets the dismounting
// piece without overriding either.
std::string CUOrdMount::MarkerPieceName() const {
  // The dismount order shares the mount's drawing.
  return TypeMask() == qor::order_type::kMount ? "Carrier Mounting Grey" : "Carrier Dismounting Grey";
}

void CUOrdMount::UpdateMarker(float scale, CQorDatabase* db) {
  qor::UpdateOrderMarker(m_marker, MarkerPieceName(), db, scale);
}

void CUOrdMount::Draw(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float scale, int,
                      int skip, int, int) {
  qor::DrawOrderMarker(m_marker, MarkerPieceName(), platoon, services, scale, skip != 0);
}

void CUOrdSuppress::Draw(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float, int value1,
                         int skip, int value2, int value3) {
  if (ToggleBitToOrderType(value1) != qor::order_type::kSuppress) return;
  CQorGameMap* map = services.map;
  if (!platoon || !map || skip) return;
  const int size = platoon->GetUnitSize();
  // Each flag filters only its own size: a platoon needs value2, a company value3, and a node of
  // another size passes whatever they hold.
  if ((size == qor::echelon::kPlatoon && !value2) || (size == qor::echelon::kCompany && !value3)) return;
  // An order never given an area still holds -99 in all three fields and stops here.
  if (m_x <= 0.0f || m_y <= 0.0f || m_radius <= 0.0f) return;
  int left = 0, top = 0, right = 0, bottom = 0;
  // Larger map y is the top of the box: centre (500, 300) with radius 50 gives top left (450, 350)
  // and bottom right (550, 250).
  if (!qor::MapPointToView(map, m_x - m_radius, m_y + m_radius, &left, &top) ||
      !qor::MapPointToView(map, m_x + m_radius, m_y - m_radius, &right, &bottom))
    return;
  // Only a box that meets the view in a non-empty rectangle is drawn.
  if (right <= 0 || bottom <= 0 || left >= map->GetViewWidth() || top >= map->GetViewHeight() ||
      left >= right || top >= bottom)
    return;
  CDC* dc = map->GetBackBufferDC();
  if (!dc) return;
  qor::DrawEllipsePair(dc, map->GetOverlayPen(0), map->GetOverlayPen(1), left, top, right, bottom);
  // Pairs with GetBackBufferDC above; a return added between the two would skip it.
  map->ReleaseBackBufferDC(dc);
}
