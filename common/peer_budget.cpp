/*
 * Meters spending per key: Take first refills the account for the time since its last call, then
 * deducts the cost if the level covers it.
 */
#include "common/peer_budget.h"

#include <algorithm>

namespace qor {

const char* PeerRefusalName(PeerRefusal refusal) {
  switch (refusal) {
    case PeerRefusal::kNone: return "taken";
    case PeerRefusal::kMalformed: return "malformed";
    case PeerRefusal::kNotEntitled: return "not entitled";
    case PeerRefusal::kNotCommanded: return "not commanded";
    case PeerRefusal::kWeaponNotCarried: return "weapon not carried";
    case PeerRefusal::kOutOfRange: return "out of range";
    case PeerRefusal::kTooFast: return "too fast";
    case PeerRefusal::kTooLarge: return "too large";
    case PeerRefusal::kTooMany: return "too many";
    case PeerRefusal::kRateLimited: return "rate limited";
  }
  return "?";
}

bool PeerBudget::Take(uint64_t key, double cost, uint32_t nowMs, double perSecond) {
  auto it = m_keys.find(key);
  if (it == m_keys.end()) {
    // Accounts go only with Clear, so a full table refuses new keys until then.
    if (m_keys.size() >= kMaxKeys) return false;
    it = m_keys.emplace(key, Account{m_ceiling, nowMs}).first;
  }
  Account& a = it->second;
  const uint32_t elapsed = nowMs - a.stamp;
  // Moved even when the cost is then refused: the refill is credited below either way and must not
  // count twice.
  a.stamp = nowMs;
  // At 2 per second, 500 ms give back 1 unit.
  a.level = std::min(m_ceiling, a.level + double(elapsed) * perSecond / 1000.0);
  if (a.level < cost) return false;
  a.level -= cost;
  return true;
}

}  // namespace qor
