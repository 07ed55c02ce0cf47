// The unit states this player sends with a start request or acceptance.
#include "game/app/qor_app.h"
#include "game/multiplayer/sync_receive.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_unit_list.h"
#include "net/message.h"
#include "net/session_service.h"

namespace qor {

static_assert(kSyncPayloadLimit == net::kMaxPayload, "a unit list frame is one frame of the link");

std::vector<uint8_t> PackOwnUnitList(QorApp& app) {
  CQorUnits* units = app.Document().GetUnits();
  if (!units) return {};
  // The list follows the sender's name in one frame. What does not fit goes
  // ahead as plain unit lists, which the peers apply in the same way.
  std::vector<std::vector<uint8_t>> frames =
      units->PackUnitStateList(kSyncPayloadLimit - (net::kMaxPlayerName + 1));
  if (frames.empty()) return {};
  for (size_t i = 1; i < frames.size(); ++i) app.SendSyncPayload(CSyncUnitListMessage::kType, frames[i]);
  return std::move(frames.front());
}

}  // namespace qor
