// The units' records of play between the players of a session: the unit
// states each program sends of its own units, units destroyed, engagements
// and fire missions.
#include "game/app/qor_app.h"
#include "game/multiplayer/game_session.h"
#include "game/multiplayer/sync_receive.h"
#include "model/battlefield/fire_mission.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_unit_list.h"
#include "net/message.h"
#include "net/session_service.h"

namespace qor {

static_assert(kSyncPayloadLimit == net::kMaxPayload, "a unit list frame is one frame of the link");

namespace {

// The side the sender's units stand on here (-1 when the session cannot
// tell).
int SenderSide(QorApp& app, uint32_t sender) {
  GameSession* session = app.Session();
  return session ? session->Session().SideOfSender(sender) : -1;
}

}  // namespace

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

void ReceiveUnitList(QorApp& app, const uint8_t* bytes, size_t length, uint32_t sender) {
  CQorDoc& doc = app.Document();
  if (CQorUnits* units = doc.GetUnits())
    units->ReceiveUnitStateList(bytes, length, SenderSide(app, sender), doc.GetGameMap());
}

void ReceiveUnitDestroyed(QorApp& app, const uint8_t* bytes, size_t length, uint32_t sender) {
  CQorDoc& doc = app.Document();
  CQorUnits* units = doc.GetUnits();
  if (!units || !doc.GetDatabase() || !doc.GetGameMap()) return;
  units->ReceiveUnitDestroyed(bytes, length, SenderSide(app, sender), doc.GetDatabase(), doc.GetGameMap(),
                              doc.GetObstacles(), doc.GetHoles());
}

void ReceiveEngagement(QorApp& app, const uint8_t* bytes, size_t length, uint32_t sender) {
  CQorDoc& doc = app.Document();
  CQorUnits* units = doc.GetUnits();
  if (!units || !doc.GetDatabase() || !doc.GetGameMap()) return;
  units->ReceiveEngagement(bytes, length, SenderSide(app, sender), doc.GetDatabase(), doc.GetGameMap(),
                           doc.GetObstacles(), doc.GetHoles());
}

void ReceiveFireMission(QorApp& app, const uint8_t* bytes, size_t length, uint32_t) {
  CQorDoc& doc = app.Document();
  if (CFireMissionArray* missions = doc.GetFireMissions())
    missions->ReceiveMission(bytes, length, doc.GetDatabase(), doc.GetGameMap());
}

}  // namespace qor
