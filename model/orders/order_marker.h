#pragma once

#include <memory>
#include <string>

#include "model/orders/order_services.h"

class CHierarchyPlatoon;
class CQorDatabase;
class CSprite;

namespace qor {

// Where a node stands, for its orders' markers and messages; false with
// -99.0, -99.0 while it has none. `strict` refuses a stand-in position.
bool OrderNodePosition(CHierarchyPlatoon* node, UnitsComponent* units, float* x, float* y, bool strict);

// Makes the order's marker from the named picture of the database's piece
// lists when missing; an existing marker only takes `scale`.
void UpdateOrderMarker(std::unique_ptr<CSprite>& marker, const std::string& pieceName, CQorDatabase* db,
                       float scale);

// An order's map marker: made from the named picture of the database's
// piece lists when missing (else it takes `scale`), placed at the node and
// drawn on the back buffer when it meets the view. Nothing when `skip` is
// set or the database, its pieces, the map or its elevation map is missing.
void DrawOrderMarker(std::unique_ptr<CSprite>& marker, const std::string& pieceName, CHierarchyPlatoon* node,
                     const OrderServices& services, float scale, bool skip);

}  // namespace qor
