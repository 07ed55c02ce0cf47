/*
 * Keeps an order's marker sprite up to date and draws it where the order's node stands.
 * DrawOrderMarker first has UpdateOrderMarker make or scale the sprite, then takes the node's
 * position, converts it to pixels and places the sprite there. The caller holds the sprite between
 * draws, so it is made once and reused.
 */
#include "model/orders/order_marker.h"

#include "common/app_services.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_platoon.h"

namespace qor {

bool OrderNodePosition(CHierarchyPlatoon* node, UnitsComponent* units, float* x, float* y, bool strict) {
  *x = -99.0f;
  *y = -99.0f;
  return node && node->GetPosition(units, x, y, strict);
}

void UpdateOrderMarker(std::unique_ptr<CSprite>& marker, const std::string& pieceName, CQorDatabase* db,
                       float scale) {
  if (!db || !db->GetPieceList()) return;
  if (!marker) {
    marker = MakeCellSprite(*db->GetPieceList(), pieceName);
  } else {
    marker->m_scale = scale;
  }
}

void DrawOrderMarker(std::unique_ptr<CSprite>& marker, const std::string& pieceName, CHierarchyPlatoon* node,
                     const OrderServices& services, float scale, bool skip) {
  CQorDatabase* db = services.db;
  CQorGameMap* map = services.map;
  if (skip || !db || !map || !db->GetPieceList() || !map->GetElevationMap()) return;
  UpdateOrderMarker(marker, pieceName, db, scale);
  // The marker was made or scaled before this test, so that happens even without a node. If it is
  // still null, the next draw tries again.
  if (!marker || !services.units || !node) return;
  float x = 0.0f, y = 0.0f;
  if (!OrderNodePosition(node, services.units, &x, &y, true)) return;
  int px = 0, py = 0;
  MapPositionToPixel(map, x, y, &px, &py);
  marker->PlaceAtMapPoint(&px, &py, map->GetTileMap());
  // The sums are 64-bit so that a position near the int limit cannot overflow.
  const int64_t right = int64_t{marker->m_x} + marker->GetScaledWidth();
  const int64_t bottom = int64_t{marker->m_y} + marker->GetScaledHeight();
  if (right <= 0 || bottom <= 0 || marker->m_x >= map->GetViewWidth() || marker->m_y >= map->GetViewHeight())
    return;
  CScreen* screen = App().GetScreen();
  if (screen && screen->GetBackBuffer()) marker->Draw(screen->GetBackBuffer());
}

}  // namespace qor
