#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/peer_budget.h"

namespace qor {

class QorApp;

// The state records of play as the dispatcher hands them over: smoke,
// breach and fire-mission records first through each sender's budget of
// them, passes to the document's pass, every other record through
// qor::ApplyPeerRecord with the side the session puts the sender on. Why a
// record was refused (kNone when it was taken or is not checked further
// here).
PeerRefusal ReceiveSyncRecord(QorApp& app, int type, const uint8_t* bytes, size_t length, uint32_t sender);

// --- records whose payloads come with the state-synchronisation messages ---
// This player's unit states, sent with a start request or acceptance.
std::vector<uint8_t> PackOwnUnitList(QorApp& app);
void ReceivePassedObjects(QorApp& app, int type, const uint8_t* bytes, size_t length, uint32_t sender);
// Each player's smoke, breach and fire-mission records, per kind.
PeerBudget MakeEventBudget();

}  // namespace qor
