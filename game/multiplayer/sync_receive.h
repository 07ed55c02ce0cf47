#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

class QorApp;

// The state records of play as the dispatcher hands them over: one entry
// per message type, each decoding its payload through its own checks and
// applying only what the sender may change. Unknown types are dropped.
void ReceiveSyncRecord(QorApp& app, int type, const uint8_t* bytes, size_t length, uint32_t sender);

// --- records whose payloads come with the state-synchronisation messages ---
// This player's unit states, sent with a start request or acceptance.
std::vector<uint8_t> PackOwnUnitList(QorApp& app);
void ReceiveUnitList(QorApp& app, const uint8_t* bytes, size_t length, uint32_t sender);
void ReceivePassedObjects(QorApp& app, int type, const uint8_t* bytes, size_t length, uint32_t sender);
void ReceiveUnitDestroyed(QorApp& app, const uint8_t* bytes, size_t length, uint32_t sender);
void ReceiveEngagement(QorApp& app, const uint8_t* bytes, size_t length, uint32_t sender);
void ReceiveFireMission(QorApp& app, const uint8_t* bytes, size_t length, uint32_t sender);

}  // namespace qor
