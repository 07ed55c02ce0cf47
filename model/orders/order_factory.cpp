/*
 * Turns a type mask into an order object of the matching class. Both public functions go through
 * MakeForMask, which walks a table of bits and maker functions: a null source asks for a default
 * object, a given source for a copy. The caller owns the result.
 */
#include "model/orders/order_factory.h"

#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/toggle_order.h"

namespace qor {

namespace {

namespace t = order_type;

// The order kinds by the bit that names them, in the order masks are tested.
using Maker = std::unique_ptr<CUnitOrder> (*)(const CUnitOrder* src);

template <class T>
std::unique_ptr<CUnitOrder> Make(const CUnitOrder* src) {
  if (!src) return std::make_unique<T>();
  // The mask and the real class can disagree, and the static_cast below is only valid on a T, so
  // the class is checked first.
  if (!src->IsKindOf(&T::kClass)) return std::make_unique<CUnitOrder>(*src);
  return std::make_unique<T>(static_cast<const T&>(*src));
}

struct Kind {
  int bit;
  Maker make;
};
// The first matching row wins, so the row order matters: a mask with both kToggle and kMount gives
// a CUOrdToggleOrder. A new kind needs its row placed with that in mind.
constexpr Kind kKinds[] = {
    {t::kToggle, &Make<CUOrdToggleOrder>},
    {t::kCancelToggle, &Make<CUOrdCancelToggleOrder>},
    {t::kCompanyFormation, &Make<CUOrdCompanyFormation>},
    {t::kConditionalStart, &Make<CUOrdConditionalStart>},
    {t::kAIOrder, &Make<CUOrdAIOrder>},
    {t::kPhase, &Make<CUOrdAIOrderPhase>},
    {t::kPhaseOrder, &Make<CUOrdAIOrderPhaseOrder>},
    {t::kHierarchyOrder, &Make<CUOrdAIHierarchyOrder>},
    {t::kPlatoonFormation, &Make<CUOrdPlatoonFormation>},
    {t::kMount, &Make<CUOrdMount>},
    {t::kDismount, &Make<CUOrdDismount>},
    {t::kOrientDirection, &Make<CUOrdOrientDirection>},
    {t::kDetachUnits, &Make<CUOrdDetachUnits>},
    {t::kRecalculateData, &Make<CUOrdRecalculateData>},
    {t::kAssignPath, &Make<CUOrdAssignPath>},
    {t::kSuppress, &Make<CUOrdSuppress>},
};

std::unique_ptr<CUnitOrder> MakeForMask(int mask, const CUnitOrder* src) {
  for (const Kind& k : kKinds) {
    if (mask & k.bit) return k.make(src);
  }
  return src ? std::make_unique<CUnitOrder>(*src) : std::make_unique<CUnitOrder>();
}

}  // namespace

std::unique_ptr<CUnitOrder> NewOrderForMask(int mask) { return MakeForMask(mask, nullptr); }

std::unique_ptr<CUnitOrder> CopyOrder(const CUnitOrder& src) { return MakeForMask(src.TypeMask(), &src); }

}  // namespace qor
