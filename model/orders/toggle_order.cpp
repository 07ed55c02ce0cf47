/*
 * Standing orders are numbered in two ways here: as values inside an order's mask, and as the
 * standing-order bits the units component works with. One function maps a bit to a mask and
 * another takes bits out of a mask one by one. Apply and Tick loop over that second function, so
 * an order carrying several values is handled one standing order at a time.
 */
#include "model/orders/toggle_order.h"

#include <iterator>

#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/toggle_bits.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CUOrdToggleOrder, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdCancelToggleOrder, CUOrdToggleOrder, 1)

namespace {

// The standing values in the order they are taken out of a mask, with the
// standing-order bit each stands for.
struct ValueBit {
  int value;
  int bit;
};
// Value and bit differ only for 0x40000, which gives 0x4000, and 0x40000000, which gives 0x10000.
// Row order decides which value is taken first.
constexpr ValueBit kValueBits[] = {
    {0x1, 0x1},         {0x2, 0x2},           {0x4, 0x4},           {0x8, 0x8},
    {0x10, 0x10},       {0x20, 0x20},         {0x40, 0x40},         {0x80, 0x80},
    {0x100, 0x100},     {0x200, 0x200},       {0x400, 0x400},       {0x800, 0x800},
    {0x1000, 0x1000},   {0x2000, 0x2000},     {0x40000, 0x4000},    {0x40000000, 0x10000},
    {0x80000, 0x80000}, {0x100000, 0x100000}, {0x200000, 0x200000}, {0x400000, 0x400000},
};

}  // namespace

int ToggleBitToOrderType(int standingBit) {
  // The ranges also admit combined values, so 0x3 gets in here and is turned down by the
  // single-bit test, since 0x3 & 0x2 is not 0.
  if ((standingBit >= 0x1 && standingBit <= 0x2000) || (standingBit >= 0x80000 && standingBit <= 0x400000)) {
    // Only single bits are standing orders.
    if ((standingBit & (standingBit - 1)) == 0) return standingBit | qor::order_type::kToggle;
    return 0;
  }
  switch (standingBit) {
    case 0x4000: return 0x40000 | qor::order_type::kToggle;
    case 0x8000: return qor::order_type::kDismount;
    case 0x10000: return qor::order_type::kSuppress;
    case 0x20000: return qor::order_type::kMount;
    default: return 0;
  }
}

// Call it until it gives -1. A mask of 0x44002 first loses 0x4000, then yields 0x2, then 0x4000
// for the value 0x40000, then -1. Bits without a table row stay in the mask and do not stop the
// loop from ending.
int PopStandingOrderBit(int* bits) {
  if (!bits) return -1;
  *bits &= ~qor::order_type::kToggle;
  for (const ValueBit& vb : kValueBits) {
    if (*bits & vb.value) {
      *bits &= ~vb.value;
      return vb.bit;
    }
  }
  return -1;
}

CUOrdToggleOrder::~CUOrdToggleOrder() = default;
CUOrdCancelToggleOrder::~CUOrdCancelToggleOrder() = default;

void CUOrdToggleOrder::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.Long(m_standingValue);
}

int CUOrdToggleOrder::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                            const qor::OrderServices& services) {
  if (!target || !services.units) return 0;
  // An order without a value has nothing to switch and still counts as applied.
  if (m_standingValue == 0) return 1;
  // TypeMask is virtual, so the cancel order runs this same code with on false.
  const bool on = (TypeMask() & qor::order_type::kCancelToggle) == 0;
  // Each standing value of the order's own value, taken one at a time; any
  // other bit is ignored.
  int bits = m_standingValue & ~qor::order_type::kToggle;
  for (int bit = PopStandingOrderBit(&bits); bit >= 0; bit = PopStandingOrderBit(&bits)) {
    CTaskOrgArray list;
    services.units->ApplyOrderToPlatoon(bit, &list, target, services, true, on, -99.0f, -99.0f, -99.0f, 0, 0);
  }
  return 1;
}

int CUOrdToggleOrder::Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon || !services.units || !services.map || !services.db) return 0;
  int result = 0;
  int bits = TypeMask();
  for (int bit = PopStandingOrderBit(&bits); bit >= 0; bit = PopStandingOrderBit(&bits)) {
    CTaskOrgArray list;
    if (platoon->AddToTaskOrg(&list, false, false, false) &&
        services.units->CanAllExecute(&list, services.db, bit, true, false)) {
      // One standing order that passes is enough for the whole value.
      result = 1;
    }
  }
  return result;
}

std::string CUOrdToggleOrder::StatusText(int, int) const {
  for (int i = 0; i < qor::kStandingStatusCount; ++i) {
    // The whole value must match one name, so a combined value such as 0x3 gives an empty text, as
    // do Suppress and the locks, which lie past the first 15 names.
    if (qor::kToggleBitNames[i].bit == m_standingValue) return qor::kToggleBitNames[i].name;
  }
  return {};
}
