/*
 * Keeps a list of orders and runs it: orders are added, found, toggled and removed by type mask,
 * hear of unit events, are applied and ticked, and are loaded from or saved to an SOP file. The
 * list owns its orders, so a pointer it returns is good only until that order is removed. Removal
 * by type takes any order sharing a bit with the mask, while FindByMask wants the whole mask
 * equal. An order may change the list while it is applied or ticked, so ApplyAll and Tick look up
 * its place again afterwards.
 */
#include "model/orders/unit_order_array.h"

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/list_file.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/order_factory.h"
#include "model/orders/toggle_order.h"

QOR_IMPLEMENT_SERIAL(CUnitOrderArray, CObject, 1)

namespace {

namespace t = qor::order_type;

// Stands for "no conditional start found"; a start whose key is this high or higher is not found
// either.
constexpr int kNoKey = 99999;

// An empty entry counts as mask 0, so no bit test matches it.
int MaskOf(const CUnitOrder* order) { return order ? order->TypeMask() : 0; }

// Whether a failing order may stay: the deployment phase and the start
// passes keep every order.
bool KeepsFailedOrders() { return qor::App().IsDeploymentPhase() || qor::App().State().startPass; }

// Replaces "from" by "to" everywhere in the text.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched word
  // cannot loop forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

CUnitOrderArray::CUnitOrderArray() = default;

// Copies each order through CopyOrder and drops empty entries, so positions can differ from the
// source. The SOP file name is not taken over.
CUnitOrderArray::CUnitOrderArray(const CUnitOrderArray& src) : CObject(src) {
  for (const auto& order : src) {
    if (order) Add(qor::CopyOrder(*order));
  }
}

CUnitOrderArray::~CUnitOrderArray() = default;

const std::vector<std::string>& CUnitOrderArray::TypeNames() {
  // The names stand in the order of the order_type constants. The bit 0x40000 has no constant and
  // no name, so a position cannot be worked out from the bit alone.
  static const std::vector<std::string> names = {
      "Toggle Order",   "Platoon Formation",    "Company Formation",  "Conditional Start",   "AI Order",
      "AI Order Phase", "AI Order Phase Order", "AI Hierarchy Order", "Cancel Toggle Order", "Mount",
      "Dismount",       "Orient Direction",     "Detach Units",       "Recalculate Data",    "Assign Path",
      "Suppress"};
  return names;
}

int CUnitOrderArray::GetCombinedTypeMask() const {
  int mask = 0;
  for (const auto& order : m_items) mask |= MaskOf(order.get());
  return mask;
}

// Compares addresses and does not read the order, which lets ApplyAll and Tick ask for one that
// its own call may have deleted.
int CUnitOrderArray::IndexOf(const CUnitOrder* order) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) == order) return i;
  }
  return -1;
}

// Makes room for the order instead of refusing it: whatever shares a bit with it is removed first.
// Toggles share the toggle bit and so replace one another. A plain order has mask 0, removes
// nothing and is simply appended.
CUnitOrder* CUnitOrderArray::AddOrder(std::unique_ptr<CUnitOrder> order) {
  if (!order) return nullptr;
  const int mask = order->TypeMask();
  while (GetCombinedTypeMask() & mask) RemoveOrdersOfType(mask);
  Add(std::move(order));
  return GetAt(GetSize() - 1);
}

// Refuses with null where AddOrder would replace. With toggle 0x4001 present, asking for 0x4002
// tests only 0x0002 and is allowed. Asking for kSuppress tests 0x40004000, meets the toggle bit
// and is refused.
CUnitOrder* CUnitOrderArray::AddNewOrder(int typeMask) {
  // The toggle bit is flipped, not cleared: a toggle mask tests only its
  // standing value, any other mask also meets every toggle present.
  if ((typeMask ^ t::kToggle) & GetCombinedTypeMask()) return nullptr;
  std::unique_ptr<CUnitOrder> order;
  if (typeMask & t::kToggle) {
    // Flipping the toggle bit off leaves the bare standing value: 0x4002 becomes 2.
    order = std::make_unique<CUOrdToggleOrder>(typeMask ^ t::kToggle);
  } else if (typeMask & t::kCancelToggle) {
    order = std::make_unique<CUOrdCancelToggleOrder>(typeMask ^ t::kCancelToggle);
  } else if (typeMask & t::kCompanyFormation) {
    order = std::make_unique<CUOrdCompanyFormation>();
  } else if (typeMask & t::kConditionalStart) {
    order = std::make_unique<CUOrdConditionalStart>(-1, 0);
  } else if (typeMask & (t::kAIOrder | t::kPhase | t::kPhaseOrder | t::kHierarchyOrder)) {
    // The mask is cut down to the AI kinds, so the factory sees no stray bits.
    order = qor::NewOrderForMask(typeMask & (t::kAIOrder | t::kPhase | t::kPhaseOrder | t::kHierarchyOrder));
  } else if (typeMask & t::kPlatoonFormation) {
    order = std::make_unique<CUOrdPlatoonFormation>();
  } else if (typeMask & (t::kMount | t::kDismount)) {
    // Mounting and dismounting happen at once while units are set up.
    if (qor::App().IsDeploymentPhase()) return nullptr;
    if (typeMask & t::kMount) {
      order = std::make_unique<CUOrdMount>();
    } else {
      order = std::make_unique<CUOrdDismount>();
    }
  } else {
    order = qor::NewOrderForMask(typeMask & (t::kOrientDirection | t::kDetachUnits | t::kRecalculateData |
                                             t::kAssignPath | t::kSuppress));
  }
  Add(std::move(order));
  return GetAt(GetSize() - 1);
}

// One shared bit is enough. The index moves on only when nothing was removed, as the next order
// slides into the freed place.
void CUnitOrderArray::RemoveOrdersOfType(int mask) {
  for (int i = 0; i < GetSize();) {
    if (MaskOf(GetAt(i)) & mask) {
      RemoveAt(i);
    } else {
      ++i;
    }
  }
}

// Finds the order that stands for the bit and removes it when it is not wanted; it never adds one.
// Without `given`, *want is an output: 1 when there was none, 0 when one was found and removed.
// With `given`, *want is the player's wish and a found order goes only if that is 0. The result
// tells whether one was found, so on false with *want at 1 the adding is left to the caller.
bool CUnitOrderArray::ToggleStandingOrder(int standingBit, int* want, bool given) {
  const int type = ToggleBitToOrderType(standingBit);
  int found = -1;
  for (int i = 0; i < GetSize() && found < 0; ++i) {
    const CUnitOrder* order = GetAt(i);
    if (!order) continue;
    const int mask = order->TypeMask();
    const auto* toggle = dynamic_cast<const CUOrdToggleOrder*>(order);
    if ((mask & t::kToggle) && toggle) {
      // A toggle is compared by its standing value with the toggle bit put back; other orders need
      // the whole mask equal.
      if ((toggle->m_standingValue | t::kToggle) == type) found = i;
    } else if (mask == type) {
      found = i;
    }
  }
  if (found < 0) {
    if (!given) *want = 1;
    return false;
  }
  if (!given) {
    *want = 0;
    RemoveAt(found);
  } else if (*want == 0) {
    RemoveAt(found);
  }
  return true;
}

CUnitOrder* CUnitOrderArray::FindByMask(int mask) const {
  // Plain orders and empty entries both have mask 0, so a search for 0 could not tell them apart.
  if (mask == 0) return nullptr;
  for (const auto& order : m_items) {
    if (MaskOf(order.get()) == mask) return order.get();
  }
  return nullptr;
}

CUOrdPlatoonFormation* CUnitOrderArray::FindFormationOrder() const {
  // A platoon formation wins over a company formation, wherever the two stand in the list.
  CUnitOrder* order = FindByMask(t::kPlatoonFormation);
  if (!order) order = FindByMask(t::kCompanyFormation);
  return dynamic_cast<CUOrdPlatoonFormation*>(order);
}

// Conditional starts go along with the formations, whatever their key. The result tells only
// whether a start was removed.
bool CUnitOrderArray::RemoveFormationOrders() {
  RemoveOrdersOfType(t::kPlatoonFormation | t::kCompanyFormation);
  return RemoveConditionalStarts(-99);
}

bool CUnitOrderArray::HasFormationNamed(const std::string& name) const {
  for (const auto& order : m_items) {
    if (!(MaskOf(order.get()) & (t::kPlatoonFormation | t::kCompanyFormation))) continue;
    auto* formation = dynamic_cast<const CUOrdPlatoonFormation*>(order.get());
    if (formation && formation->m_formationName == name) return true;
  }
  return false;
}

CUOrdPlatoonFormation* CUnitOrderArray::SetAreaFormation(const std::string& name) {
  // The old formation goes before the name is checked, so a name that is no area formation clears
  // the formation and returns null.
  if (FindFormationOrder()) RemoveFormationOrders();
  if (!qor::area_formation::IsAreaName(name)) return nullptr;
  Add(std::make_unique<CUOrdPlatoonFormation>(name));
  return static_cast<CUOrdPlatoonFormation*>(GetAt(GetSize() - 1));
}

// Key -99 matches every conditional start; any other value removes only the starts with exactly
// that key.
bool CUnitOrderArray::RemoveConditionalStarts(int key) {
  bool removed = false;
  for (int i = 0; i < GetSize();) {
    auto* start = dynamic_cast<CUOrdConditionalStart*>(GetAt(i));
    if ((MaskOf(GetAt(i)) & t::kConditionalStart) && start && (key == -99 || start->m_key == key)) {
      RemoveAt(i);
      removed = true;
    } else {
      ++i;
    }
  }
  return removed;
}

// The lowest key wins, and of equal keys the first in the list, because the comparison is strict.
// Keys 5, 2, 2 give the second entry. With no start found, *key becomes kNoKey.
CUOrdConditionalStart* CUnitOrderArray::FindEarliestConditionalStart(int* key) const {
  CUOrdConditionalStart* earliest = nullptr;
  int best = kNoKey;
  for (const auto& order : m_items) {
    if (!(MaskOf(order.get()) & t::kConditionalStart)) continue;
    auto* start = dynamic_cast<CUOrdConditionalStart*>(order.get());
    if (start && start->m_key < best) {
      best = start->m_key;
      earliest = start;
    }
  }
  if (key) *key = best;
  return earliest;
}

CUOrdConditionalStart* CUnitOrderArray::NotifyConditions(int eventBits, int unitIndex, int unitArrayIndex,
                                                         int side, qor::UnitsComponent* units, int value1,
                                                         int value2) {
  // Without bit 0 the event goes to the conditions of all orders, and their answers are dropped.
  if (!(eventBits & 1)) {
    for (int i = 0; i < GetSize(); ++i) {
      if (CUnitOrder* order = GetAt(i))
        order->NotifyConditions(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2);
    }
    return nullptr;
  }
  // With bit 0 only the start with the lowest key is asked. Later starts have to wait until it is
  // gone, even if their own conditions would fire.
  int key = kNoKey;
  CUOrdConditionalStart* start = FindEarliestConditionalStart(&key);
  if (start &&
      start->Conditions().OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2))
    return start;
  return nullptr;
}

// Appends the names of the AI orders that pass four filters, without clearing the list first. A
// negative echelon or bosFlags switches its filter off, and an order's own BOS mask of 0 or less
// does not restrict it. For c2Mask, 0 or less matches only orders whose own mask is 0 or less as
// well.
bool CUnitOrderArray::ListAIOrderNames(std::vector<std::string>* out, int c2Mask, int echelon,
                                       int bosFlags) const {
  if (!out) return true;
  for (const auto& order : m_items) {
    const auto* found = dynamic_cast<const CUOrdAIOrder*>(order.get());
    // The mask must equal kAIOrder exactly, which leaves out classes derived from CUOrdAIOrder
    // that have another mask.
    if (!found || found->TypeMask() != t::kAIOrder) continue;
    const CUOrdAIOrder& ai = *found;
    const bool c2 = (c2Mask <= 0 && ai.m_c2Mask <= 0) || (c2Mask & ai.m_c2Mask) != 0;
    const bool level = echelon < 0 || (echelon & ai.m_echelonMask) != 0;
    const bool bos = ai.m_bosMask <= 0 || bosFlags < 0 || (bosFlags & ai.m_bosMask) != 0;
    // Exclusion beats a match: with bosFlags 6, an order with BOS mask 2 and exclude mask 4 passes
    // the first test (6 & 2) but is left out by the second (6 & 4).
    const bool excluded =
        !(ai.m_excludeBosMask <= 0 || bosFlags < 0 || (bosFlags & ai.m_excludeBosMask) == 0);
    if (c2 && level && bos && !excluded) out->push_back(ai.m_orderName);
  }
  return true;
}

bool CUnitOrderArray::HasAIOrderNamed(const std::string& name) const {
  return FindNamedAIOrder(name) != nullptr;
}

CUOrdAIOrder* CUnitOrderArray::FindAIOrder() const {
  return dynamic_cast<CUOrdAIOrder*>(FindByMask(t::kAIOrder));
}

CUOrdAIOrder* CUnitOrderArray::FindNamedAIOrder(const std::string& name) const {
  for (const auto& order : m_items) {
    if (MaskOf(order.get()) != t::kAIOrder) continue;
    auto* ai = dynamic_cast<CUOrdAIOrder*>(order.get());
    if (ai && ai->m_orderName == name) return ai;
  }
  return nullptr;
}

void CUnitOrderArray::RemoveAIOrders() { RemoveOrdersOfType(t::kAIOrder); }

// Afterwards the copy is the list's only order of the AI type. The source must not belong to this
// list, since the old AI orders are deleted before the copy is made.
CUOrdAIOrder* CUnitOrderArray::ReplaceAIOrder(const CUOrdAIOrder* src) {
  if (!src) return nullptr;
  if (FindAIOrder()) RemoveAIOrders();
  Add(std::make_unique<CUOrdAIOrder>(*src));
  return static_cast<CUOrdAIOrder*>(GetAt(GetSize() - 1));
}

void CUnitOrderArray::MergeAIOrder(const CUOrdAIOrder* src) {
  if (!src) return;
  CUOrdAIOrder* same = FindNamedAIOrder(src->m_orderName);
  // When the values can be taken over, the existing order stays in place and pointers to it remain
  // good. Otherwise a copy is appended, even beside one of the same name.
  if (same && same->Data() && same->CopyDataValuesFrom(src)) return;
  Add(std::make_unique<CUOrdAIOrder>(*src));
}

// Applies the orders from first to last. With removeFailed a failed order is dropped and the rest
// still run, so the result is 1; without it the first failure ends the pass with 0 and later
// orders are not applied.
int CUnitOrderArray::ApplyAll(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                              CHierarchyPlatoon* issuer, const qor::OrderServices& services,
                              bool removeFailed) {
  for (int i = 0; i < GetSize();) {
    CUnitOrder* order = GetAt(i);
    // KeepsFailedOrders is asked only after Apply has failed, so the order is carried out in those
    // phases too.
    if (!order || order->Apply(data, platoon, issuer, services) || KeepsFailedOrders()) {
      ++i;
      continue;
    }
    if (!removeFailed) return 0;
    // Applying may have changed the list: the failed order is looked for again.
    const int at = IndexOf(order);
    if (at >= 0) {
      RemoveAt(at);
      // The next order has moved into the freed place: in A, B, C a failing B is removed at 1 and
      // C is applied at 1.
      i = at;
    } else {
      ++i;
    }
  }
  return 1;
}

int CUnitOrderArray::Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  // A platoon for which this count is 0 loses its whole list before any order is ticked. A null
  // platoon skips the test.
  if (platoon && platoon->CountUnitsWithCapability(0, services.units, services.db, false) == 0) {
    RemoveAll();
    return 1;
  }
  for (int i = 0; i < GetSize();) {
    CUnitOrder* order = GetAt(i);
    if (!order) {
      ++i;
      continue;
    }
    const int result = order->Tick(platoon, services);
    // A tick may add or remove orders: the order is looked for again.
    const int at = IndexOf(order);
    // The order removed itself and its successor took its place, so the index stays.
    if (at < 0) continue;
    // If the order at 2 removed the one at 0 it now stands at 1, and going on from there neither
    // skips nor repeats an order.
    i = at;
    if (result == 0) {
      RemoveAt(i);
    } else {
      ++i;
    }
  }
  return 1;
}

void CUnitOrderArray::DrawAll(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float scale,
                              int value1, int skip, int value2, int value3) {
  for (int i = 0; i < GetSize(); ++i) {
    if (CUnitOrder* order = GetAt(i)) order->Draw(platoon, services, scale, value1, skip, value2, value3);
  }
}

// Appends to the caller's list; orders with an empty status text add no line.
void CUnitOrderArray::ListStatusTexts(std::vector<std::string>* out, int value1, int value2,
                                      bool renameEchelons) const {
  if (!out) return;
  for (const auto& order : m_items) {
    if (!order) continue;
    std::string text = order->StatusText(value1, value2);
    if (text.empty()) continue;
    if (renameEchelons) {
      // Companies first, so that no platoon becomes a battalion.
      ReplaceAll(text, "Company", "Battalion");
      ReplaceAll(text, "Platoon", "Company");
    }
    out->push_back(text);
  }
}

bool LoadOrderSOPFile(CUnitOrderArray* list, const std::string& fileName) {
  if (!list) return false;
  // Read into a separate list first, so a failed load leaves the caller's orders and file name as
  // they were.
  auto read = std::make_unique<CUnitOrderArray>();
  std::string opened;
  if (!qor::LoadListFile(
          fileName, "sop", [&](CArchive& ar) { read->Serialize(ar); }, opened))
    return false;
  list->Elements() = std::move(read->Elements());
  list->m_sopFileName = opened;
  return true;
}

// The same search as FindNamedAIOrder, for callers whose list may be null.
CUOrdAIOrder* FindNamedOrder0x80000(const CUnitOrderArray* list, const std::string& name) {
  return list ? list->FindNamedAIOrder(name) : nullptr;
}

bool CUnitOrderArray::SaveAs(const std::string& name) {
  std::string written = name;
  if (!qor::SaveDataObject(written, "sop", *this)) return false;
  // The list takes the new file name only once the saving has succeeded.
  m_sopFileName = written;
  return true;
}
