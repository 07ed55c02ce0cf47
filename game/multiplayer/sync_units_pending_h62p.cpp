// The unit, engagement and fire-mission records of play come with the
// state-synchronisation messages, which replace this file; until then they
// are sent empty and dropped on arrival.
#include "game/multiplayer/sync_receive.h"

namespace qor {

std::vector<uint8_t> PackOwnUnitList(QorApp&) { return {}; }
void ReceiveUnitList(QorApp&, const uint8_t*, size_t, uint32_t) {}
void ReceiveUnitDestroyed(QorApp&, const uint8_t*, size_t, uint32_t) {}
void ReceiveEngagement(QorApp&, const uint8_t*, size_t, uint32_t) {}
void ReceiveFireMission(QorApp&, const uint8_t*, size_t, uint32_t) {}

}  // namespace qor
