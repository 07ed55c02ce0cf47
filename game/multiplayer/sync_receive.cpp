#include "game/multiplayer/sync_receive.h"

#include "game/app/qor_app.h"
#include "game/multiplayer/game_session.h"
#include "model/scenario/peer_records.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/sync_messages.h"
#include "net/multiplayer_session.h"
#include "net/session_service.h"

namespace qor {

namespace {

// The event records each player may send in a burst and after it each
// second, per kind: more than the busiest battle makes (a battery's rounds,
// every breacher's lane each pass), far less than a flood.
constexpr double kEventsPerSecond = 50.0;
constexpr double kEventBurst = 200.0;

bool IsEventRecord(int type) {
  return type == net::msg::kSmoke || type == net::msg::kBreach || type == net::msg::kFireMission;
}

}  // namespace

PeerBudget MakeEventBudget() { return PeerBudget(kEventsPerSecond, kEventBurst); }

PeerRefusal ReceiveSyncRecord(QorApp& app, int type, const uint8_t* bytes, size_t length, uint32_t sender) {
  CQorDoc& doc = app.Document();
  GameSession* session = app.Session();
  if (IsEventRecord(type)) {
    if (!session) return PeerRefusal::kNotEntitled;
    const uint64_t key = uint64_t(sender) << 16 | uint64_t(uint16_t(type));
    if (!session->EventBudget().Take(key, 1.0, app.GetMilliClock().Now())) return PeerRefusal::kRateLimited;
  }
  switch (type) {
    case net::msg::kPassUnits:
    case net::msg::kPassObstacles:
    case net::msg::kPassHoles:
      ReceivePassedObjects(app, type, bytes, length, sender);
      return PeerRefusal::kNone;
    default: {
      const int senderSide = session ? session->Session().SideOfSender(sender) : -1;
      net::SessionService* players = session ? session->Session().Players() : nullptr;
      const std::string name = players ? players->PlayerName(sender) : std::string();
      return ApplyPeerRecord(doc, type, bytes, length, senderSide, name);
    }
  }
}

}  // namespace qor
