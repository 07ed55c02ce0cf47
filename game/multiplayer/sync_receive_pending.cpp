// The objects passed between players come with the pass messages, which
// replace this file; until then they are dropped on arrival.
#include "game/multiplayer/sync_receive.h"

namespace qor {

void ReceivePassedObjects(QorApp&, int, const uint8_t*, size_t, uint32_t) {}

}  // namespace qor
