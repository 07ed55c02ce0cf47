#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/peer_budget.h"

class CQorDoc;

namespace qor {

// The state records of play another player sends, applied to the document
// as the game applies them: each decoded through its own checks and applied
// only to what its sender commands. `senderSide` is the side the sender's
// objects stand on here: 1 the other team's, 2 a team-mate's; any other
// value (a sender in no team) commands nothing. The types: 9 smoke, clouds
// and laid obstacles; 10 unit states; 64 obstacle list; 128 hole list;
// 1024 unit destroyed; 2048 engagement; 4096 breach lane; 8192 fire
// mission. Why the record was refused, or kNone when it was taken; a type
// not listed is kMalformed. Every refusal of a record goes through here (or
// through the session's standing table before it), so that a test can name
// it. `senderName`, the sender as the session knows him, tells whose units
// a team-mate's unit list carries (who may pass them on).
PeerRefusal ApplyPeerRecord(CQorDoc& doc, int type, const uint8_t* bytes, size_t length, int senderSide,
                            const std::string& senderName = {});

}  // namespace qor
