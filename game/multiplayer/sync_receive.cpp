#include "game/multiplayer/sync_receive.h"

#include "game/app/qor_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/sync_messages.h"
#include "net/multiplayer_session.h"

namespace qor {

void ReceiveSyncRecord(QorApp& app, int type, const uint8_t* bytes, size_t length, uint32_t sender) {
  CQorDoc& doc = app.Document();
  switch (type) {
    case net::msg::kObstacleList: {
      CSyncObstacleListMessage message;
      if (message.Unpack(bytes, length)) message.Apply(doc.GetObstacles(), doc.GetGameMap());
      return;
    }
    case net::msg::kHoleList: {
      CSyncHoleListMessage message;
      if (message.Unpack(bytes, length)) message.Apply(doc.GetHoles(), doc.GetGameMap());
      return;
    }
    case net::msg::kSmoke: {
      CSyncSmokeMessage message;
      if (message.Unpack(bytes, length)) message.Apply(doc.GetSmoke(), doc.GetObstacles(), doc.GetGameMap());
      return;
    }
    case net::msg::kBreach: {
      CSyncBreachMessage message;
      if (message.Unpack(bytes, length)) message.Apply(doc.GetObstacles(), doc.GetGameMap());
      return;
    }
    case net::msg::kUnitList: ReceiveUnitList(app, bytes, length, sender); return;
    case net::msg::kPassUnits:
    case net::msg::kPassObstacles:
    case net::msg::kPassHoles: ReceivePassedObjects(app, type, bytes, length, sender); return;
    case net::msg::kUnitDestroyed: ReceiveUnitDestroyed(app, bytes, length, sender); return;
    case net::msg::kEngagement: ReceiveEngagement(app, bytes, length, sender); return;
    case net::msg::kFireMission: ReceiveFireMission(app, bytes, length, sender); return;
    default: return;
  }
}

}  // namespace qor
