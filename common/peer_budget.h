#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace qor {

// Why a peer's record or handshake was not taken. Every check of what a
// peer sends answers with one of these, so that a refusal can be counted
// and a test can name the one it expects.
enum class PeerRefusal {
  kNone,              // taken
  kMalformed,         // does not decode, or a value that cannot be used
  kNotEntitled,       // the sender does not hold the standing the message needs
  kNotCommanded,      // names an object the sender does not command, or none
  kWeaponNotCarried,  // the shooter carries no such weapon
  kOutOfRange,        // beyond the weapon's reach
  kTooFast,           // more than the weapon's time to fire allows
  kTooLarge,          // a size beyond the game's own
  kTooMany,           // beyond the count the game keeps of such objects
  kRateLimited,       // the sender sends more of them than play makes
};
const char* PeerRefusalName(PeerRefusal refusal);

// A budget per key that fills at a steady rate up to a ceiling: what a
// peer may send in a burst, and how fast it may send on. Time is the
// program's millisecond clock (it wraps; differences are taken modulo
// 2^32). The number of keys is bounded: a new key beyond it is refused.
class PeerBudget {
 public:
  static constexpr size_t kMaxKeys = 4096;

  // `perSecond` units come back each second, up to `ceiling`; a new key
  // starts full.
  PeerBudget(double perSecond, double ceiling) : m_perSecond(perSecond), m_ceiling(ceiling) {}

  // Takes `cost` from the key's budget; false (and nothing taken) when it
  // does not hold that much.
  bool Take(uint64_t key, double cost, uint32_t nowMs) { return Take(key, cost, nowMs, m_perSecond); }
  // The same with a rate of its own for this key (a weapon's rate of fire).
  bool Take(uint64_t key, double cost, uint32_t nowMs, double perSecond);
  void Clear() { m_keys.clear(); }

 private:
  struct Account {
    double level = 0.0;
    uint32_t stamp = 0;
  };
  double m_perSecond;
  double m_ceiling;
  std::unordered_map<uint64_t, Account> m_keys;
};

}  // namespace qor
