/*
 * Holds the orders of one node and keeps them from doubling. AddNodeOrder, the copying and SetHold
 * all add through AddOrder, which removes what the new order replaces before appending it. Holding
 * works on a pair: SetHold puts a Start Time beside a Stop, and ReleaseIfDue takes both away once
 * the time has come.
 */
#include "model/orders/node_order_array.h"

#include <utility>

QOR_IMPLEMENT_SERIAL(CNodeOrderArray, CObject, 1)

CNodeOrderArray::CNodeOrderArray() = default;

const std::vector<std::string>& CNodeOrderArray::TypeNames() {
  static const std::vector<std::string> names = {"Stop", "Start Time", "Toggle Order", "Formation Order"};
  return names;
}

// Copying goes through AddOrder, so if src held two orders of one kind, only the later would
// remain.
CNodeOrderArray::CNodeOrderArray(const CNodeOrderArray& src) : CNodeOrderArray() { AppendCopiesOf(&src); }

CNodeOrderArray::~CNodeOrderArray() = default;

// The order must not be null, as its type is read at once. An order without a kind has type 0,
// matches nothing and is simply added. A toggle replaces only one of the same m_toggleType: 0x4
// replaces 0x4 but stands beside 0x8.
int CNodeOrderArray::AddOrder(std::unique_ptr<CNodeOrder> order) {
  const int type = order->GetTypeId();
  if ((GetTypeBits() & type) != 0) {
    if (type == qor::node_order::kToggle) {
      const int toggle = static_cast<CNOrdToggleOrder&>(*order).m_toggleType;
      std::erase_if(m_items, [toggle](const std::unique_ptr<CNodeOrder>& o) {
        return o && o->GetTypeId() == qor::node_order::kToggle &&
               static_cast<CNOrdToggleOrder&>(*o).m_toggleType == toggle;
      });
    } else {
      RemoveOrdersOfType(type);
    }
  }
  return Add(std::move(order));
}

int CNodeOrderArray::AddNodeOrder(int type) {
  // The answer is the type when one is present but the new index when one is added: a Stop asked
  // for on an empty list gives 0, and asked for again gives 1.
  if (FindOrderOfType(type)) return type;
  switch (type) {
    case qor::node_order::kStop: return AddOrder(std::make_unique<CNOrdStop>());
    case qor::node_order::kStartTime: return AddOrder(std::make_unique<CNOrdStartTime>());
    case qor::node_order::kFormation: return AddOrder(std::make_unique<CNOrdFormationOrder>());
    default: return -1;
  }
}

// Destroys the orders, so pointers to them from FindOrderOfType or FirstStartTime must not be used
// afterwards.
void CNodeOrderArray::RemoveOrdersOfType(int type) {
  std::erase_if(m_items,
                [type](const std::unique_ptr<CNodeOrder>& o) { return o && o->GetTypeId() == type; });
}

CNodeOrder* CNodeOrderArray::FindOrderOfType(int type) const {
  for (const auto& o : m_items) {
    if (o && o->GetTypeId() == type) return o.get();
  }
  return nullptr;
}

int CNodeOrderArray::FindToggleIndex(int bits) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CNodeOrder* o = GetAt(i);
    if (o && o->GetTypeId() == qor::node_order::kToggle &&
        (static_cast<const CNOrdToggleOrder*>(o)->m_toggleType & bits) != 0) {
      return i;
    }
  }
  return -99;
}

int CNodeOrderArray::GetTypeBits() const {
  int bits = 0;
  for (const auto& o : m_items) {
    if (o) bits |= o->GetTypeId();
  }
  return bits;
}

void CNodeOrderArray::AppendCopiesOf(const CNodeOrderArray* src) {
  // Copying the list onto itself would change m_items while the loop walks it.
  if (!src || src == this) return;
  for (const auto& o : *src) {
    if (o) AddOrder(o->Copy());
  }
}

void CNodeOrderArray::SetHold(bool hold) {
  for (const auto& o : m_items) {
    if (o) o->HoldChanged(hold);
  }
  // Each order has already been told of the change by now, even on a node without a Stop.
  if (!FindOrderOfType(qor::node_order::kStop)) return;
  if (hold) {
    if (!FindOrderOfType(qor::node_order::kStartTime)) {
      auto wait = std::make_unique<CNOrdStartTime>();
      wait->m_startTime = CTimeSpan(qor::kHoldStartTime);
      AddOrder(std::move(wait));
    }
  } else {
    RemoveOrdersOfType(qor::node_order::kStartTime);
  }
}

void CNodeOrderArray::ReleaseIfDue(CTimeSpan now, int extra) {
  bool released = false;
  int i = 0;
  // With Stop, Start Time 60 s and a toggle at now = 60, the Start Time at index 1 goes, the
  // toggle moves into its place, and the Stop goes after the loop. The loop relies on a due order
  // having the Start Time id: one with another id would stay at i and be found due again.
  while (i < GetSize()) {
    CNodeOrder* o = GetAt(i);
    if (o && (o->IsDue(now, extra) & 2) != 0) {
      RemoveOrdersOfType(qor::node_order::kStartTime);
      released = true;
      continue;  // the same position holds the next order now
    }
    ++i;
  }
  if (released) RemoveOrdersOfType(qor::node_order::kStop);
}

CNOrdStartTime* CNodeOrderArray::FirstStartTime() const {
  // Toggle and formation orders derive from this class but have their own ids, so they are not
  // found here.
  return static_cast<CNOrdStartTime*>(FindOrderOfType(qor::node_order::kStartTime));
}
