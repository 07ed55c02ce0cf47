#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/session_hub.h"

namespace qor::net {

// What the host makes of one packet a remote player sent (kind and body,
// as the packet splitter cuts them).
struct HubReading {
  enum class Verdict {
    Handled,   // taken; read on
    Admitted,  // the player's introduction was taken: he is in the session
    Refused,   // the introduction was refused for `refusal`: tell him, then close
    Held,      // a recipient cannot take the message yet: read it again later
    Drop,      // out of the protocol: close the connection
  };
  Verdict verdict = Verdict::Drop;
  JoinResult refusal = JoinResult::Failed;
};

// The host's reading of a remote player's packets: before his introduction
// only a hello of this program and version is taken (through the password
// guard of his address); then beats, team groups and messages to route.
// `id` is 0 until he is admitted and is set then.
HubReading ReadPlayerPacket(SessionHub& hub, PasswordGuard& guesses, const std::shared_ptr<HubMember>& member,
                            const std::string& address, uint32_t& id, const std::vector<uint8_t>& packet,
                            std::chrono::steady_clock::time_point now);

}  // namespace qor::net
