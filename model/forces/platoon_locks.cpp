// A platoon's locks and standing orders: the lock words of its lock text,
// the standing-order switches of the menus, and its AI order's start.
#include "common/app_services.h"
#include "common/byte_string.h"
#include "common/date_time.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"

namespace {

constexpr int kFirstLockBit = 0x80000;
constexpr int kLastLockBit = 0x400000;
constexpr int kStopBit = 0x1;
// "Until released": the Start Time a held node of the enemy or neutral side waits for.
constexpr int64_t kWaitIndefinitely = 999;

bool IsLockBit(int bit) { return bit >= kFirstLockBit && bit <= kLastLockBit && (bit & (bit - 1)) == 0; }

// Standing orders whose orders carry data (range, sector, target, carrier):
// the units component makes them, not the list.
bool NeedsData(int bit) {
  return bit == 0x80 || bit == 0x100 || bit == 0x10000 || bit == 0x20000 || bit == 0x40000;
}

}  // namespace

void CHierarchyPlatoon::SetLock(int kindMask, bool on) {
  for (int k = 0; k < 4; ++k) {
    if (!(kindMask & (1 << k))) continue;
    qor::ReplaceAll(m_lockText, kLockWords[k], "");
    if (on) m_lockText += kLockWords[k];
  }
}

int CHierarchyPlatoon::TestToggleOrder(int bit, int* state, bool keepGiven, bool lockTest) {
  int local = 0;
  int& s = state ? *state : local;
  if (IsLockBit(bit)) {
    const int kind = bit >> 19;
    if (!keepGiven) s = IsLocked(kind) ? 0 : 1;
    SetLock(kind, s != 0);
    return 1;
  }
  // The builder edits locked platoons like any other.
  const bool builder = qor::HasApp() && qor::App().IsBuilder();
  if (lockTest && IsInputLocked() && !builder) return 0;
  if (!m_orders) return 0;
  if (!keepGiven) s = 1;
  m_orders->ToggleStandingOrder(bit, &s, keepGiven);
  const int type = ToggleBitToOrderType(bit);
  if (s == 1 && type != 0 && !NeedsData(bit)) m_orders->AddNewOrder(type);
  if (bit == kStopBit && !m_path->IsEmpty()) {
    CNode* first = m_path->GetAt(0);
    if (first && s == 1) {
      // The enemy and neutral sides wait at a Stop until they are released.
      first->SetStop(m_side != 0, CTimeSpan(kWaitIndefinitely));
    } else if (first) {
      first->ClearStopAndStartTime();
    }
  }
  return 1;
}

int CHierarchyPlatoon::IsOrderAllowed(int bit, bool lockTest, int* inputAllowed) const {
  const bool locked = IsInputLocked();
  if (inputAllowed) *inputAllowed = locked ? 0 : 1;
  if (lockTest && locked) return 1;
  if (IsLockBit(bit)) return IsLocked(bit >> 19) ? 1 : 0;
  if (!m_orders) return 0;
  return m_orders->FindByMask(ToggleBitToOrderType(bit)) ? 1 : 0;
}

int CHierarchyPlatoon::HasFormationNamed(const std::string& name, int* inputAllowed) const {
  if (inputAllowed) *inputAllowed = IsInputLocked() ? 0 : 1;
  return m_orders->HasFormationNamed(name) ? 1 : 0;
}

int CHierarchyPlatoon::HasAIOrderNamed(const std::string& name, int* inputAllowed) const {
  if (inputAllowed) *inputAllowed = IsInputLocked() ? 0 : 1;
  return m_orders->HasAIOrderNamed(name) ? 1 : 0;
}

int CHierarchyPlatoon::IsGroundVehicleForce() const {
  constexpr int kDismount = 0x8;
  constexpr int kFixedWing = 0x80;
  constexpr int kRotaryWing = 0x100;
  return (m_bosFlags & (kDismount | kFixedWing | kRotaryWing)) ? 0 : 1;
}

void CHierarchyPlatoon::ClearAIOrders() {
  if (m_orders && !m_orders->IsEmpty()) m_orders->RemoveAIOrders();
}

int CHierarchyPlatoon::StartAIOrder(const qor::OrderServices& services) {
  if (!services.units || !services.db || !services.map || !m_orders) return 0;
  CUOrdAIOrder* order = m_orders->FindAIOrder();
  if (!order) return 0;
  order->m_startedAtStart = 1;
  return order->Start(this, services) ? 1 : 0;
}

// --- company ------------------------------------------------------------------------

int CHierarchyCompany::TestToggleOrder(int bit, int* state, bool keepGiven, bool lockTest, bool companyOnly) {
  int local = 0;
  int& s = state ? *state : local;
  if (!CHierarchyPlatoon::TestToggleOrder(bit, &s, keepGiven, lockTest)) return 0;
  if (companyOnly || GetChildCount() == 0) return 1;
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    if (!p) continue;
    // Each platoon takes the company's new state, not a toggle of its own.
    int platoonState = s;
    if (!p->TestToggleOrder(bit, &platoonState, true, lockTest)) return 0;
  }
  return 1;
}

void CHierarchyCompany::ClearAIOrders() {
  CHierarchyPlatoon::ClearAIOrders();
  ForEachPlatoon([](CHierarchyPlatoon& p, int) { p.ClearAIOrders(); });
}

int CHierarchyCompany::StartAIOrder(const qor::OrderServices& services) {
  if (services.units && services.db && services.map) {
    if (CUOrdAIOrder* order = m_orders->FindAIOrder()) {
      order->m_startedAtStart = 1;
      order->Start(this, services);
    }
  }
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.StartAIOrder(services); });
  return 1;
}
