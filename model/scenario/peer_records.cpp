/*
 * Routes one record from another player to the part of the document that it changes, chosen by the
 * record's type number. The sender's side is tested first, then the raw bytes go to the component
 * or message that decodes and applies them. The three list types answer kNone whatever their
 * entries held; the other known types pass back the receiver's own answer.
 */
#include "model/scenario/peer_records.h"

#include "model/battlefield/fire_mission.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_fire_mission.h"
#include "model/scenario/sync_messages.h"
#include "model/scenario/sync_unit_list.h"

namespace qor {

PeerRefusal ApplyPeerRecord(CQorDoc& doc, int type, const uint8_t* bytes, size_t length, int senderSide,
                            const std::string& senderName) {
  if (senderSide != 1 && senderSide != 2) return PeerRefusal::kNotCommanded;
  // Each of these is null when the document lacks the component. The list cases then drop the
  // record and still answer kNone, while the breach, destroyed and engagement cases answer
  // kNotCommanded.
  CQorGameMap* map = doc.GetGameMap();
  CQorObstacles* obstacles = doc.GetObstacles();
  CQorUnits* units = doc.GetUnits();
  switch (type) {
    // A list's entries that name nothing of the sender's are passed over
    // one by one; the list itself is taken.
    case CSyncObstacleListMessage::kType:
      if (obstacles) obstacles->ApplyObstacleList(bytes, length, map, senderSide);
      return PeerRefusal::kNone;
    case CSyncHoleListMessage::kType:
      if (doc.GetHoles()) doc.GetHoles()->ApplyHoleList(bytes, length, map, senderSide);
      return PeerRefusal::kNone;
    // The message is decoded in full before Apply runs, so a malformed record changes nothing in
    // the smoke or the obstacles.
    case CSyncSmokeMessage::kType: {
      CSyncSmokeMessage message;
      if (!message.Unpack(bytes, length)) return PeerRefusal::kMalformed;
      return message.Apply(doc.GetSmoke(), obstacles, map, senderSide);
    }
    case CSyncBreachMessage::kType:
      if (!obstacles) return PeerRefusal::kNotCommanded;
      return obstacles->ApplyBreachRecord(bytes, length, map);
    case CSyncUnitListMessage::kType:
      if (units) units->ReceiveUnitStateList(bytes, length, senderSide, map, senderName);
      return PeerRefusal::kNone;
    case kUnitDestroyedType:
      if (!units) return PeerRefusal::kNotCommanded;
      return units->ReceiveUnitDestroyed(bytes, length, senderSide, doc.GetDatabase(), map, obstacles,
                                         doc.GetHoles());
    case kEngagementType:
      if (!units) return PeerRefusal::kNotCommanded;
      return units->ReceiveEngagement(bytes, length, senderSide, doc.GetDatabase(), map, obstacles,
                                      doc.GetHoles());
    case CSyncFireMissionMessage::kType:
      if (!doc.GetFireMissions()) return PeerRefusal::kNotCommanded;
      return doc.GetFireMissions()->ReceiveMission(bytes, length, doc.GetDatabase(), map, senderSide);
    default: return PeerRefusal::kMalformed;
  }
}

}  // namespace qor
