// A unit taking the standing orders of an order list's toggle orders.
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"

// Null entries and orders without the toggle flag are skipped. The remaining bits go to
// ApplyCommand with keepOn set, so a standing order that is already on stays on instead of
// flipping off.
void CUnit::ApplyOrderToggles(const CUnitOrderArray* list, CQorDatabase* db, CQorGameMap* map,
                              qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  if (!list) return;
  for (const auto& order : *list) {
    if (!order) continue;
    int bits = order->TypeMask();
    if (!(bits & qor::order_type::kToggle)) continue;
    for (int bit = PopStandingOrderBit(&bits); bit >= 0; bit = PopStandingOrderBit(&bits)) {
      ApplyCommand(bit, db, map, units, unitIndex, arrayIndex, true, false);
    }
  }
}
