// The obstacles component in a multiplayer game: arranging the scenario's
// obstacles for this player, the records exchanged with the other players
// and obstacles passed between them.
#include <memory>

#include "common/app_services.h"
#include "model/battlefield/contact.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/sync_messages.h"

namespace {

bool InSession() { return qor::HasApp() && qor::App().State().multiplayerSession; }

}  // namespace

void CQorObstacles::MoveToSide(int targetSide, CObstacleArray* source, int sourceOwner, bool byGlobal) {
  if (!source || !SlotOf(targetSide)) return;
  CGlobalMap* ids = GetGlobalMap();
  for (int i = 0; i < source->GetSize(); ++i) {
    std::unique_ptr<CObstacle>& o = source->Elements()[size_t(i)];
    if (!o) continue;
    CGlobalIndex* id = !ids       ? nullptr
                       : byGlobal ? ids->FindByGlobal(i, 0, sourceOwner)
                                  : ids->FindByLocal(i, 0, sourceOwner);
    if (o->GetType() == CObstacle::kChemical) {
      // A chemical area is dropped; its numbering places it nowhere.
      if (id) id->m_globalIndex = id->m_globalSub = id->m_globalOwner = qor::kNotSet;
      continue;
    }
    const int index = EnsureSideArray(targetSide)->Add(std::move(o));
    if (id) {
      id->m_globalIndex = index;
      id->m_globalSub = 0;
      id->m_globalOwner = targetSide;
    }
  }
  source->RemoveAll();
}

void CQorObstacles::PrepareForSession(CQorGameMap* map) {
  const bool enemyPlayer = qor::HasApp() && qor::App().State().playerCommandsEnemy;
  RebuildGlobalMap();
  CGlobalMap* ids = GetGlobalMap();
  // Whichever side is this player's own keeps the friendly kinds; the
  // other the enemy kinds, which others' units know only by contact.
  for (int side : {0, 1}) {
    Slot* slot = SlotOf(side);
    if (!GetPresentArray(side)) continue;
    const bool own = (side == 1) == enemyPlayer;
    if (enemyPlayer) slot->array = slot->array->CloneForSide(!own, map);
    ids->RebindGlobal(slot->array->GetSize(), 0, side, 0, own ? 0 : 1, 0);
  }
  // Side 0 becomes this player's own before the neutral obstacles join it,
  // so that their numbering names the slot they end in.
  if (enemyPlayer) SwapFriendlyEnemy();
  if (CObstacleArray* neutral = GetPresentArray(2)) {
    // Neutral obstacles join this player's side, of his own kinds.
    std::unique_ptr<CObstacleArray> copy = neutral->CloneForSide(false, map);
    MoveToSide(0, copy.get(), 2, false);
  }
  DropSide(2);
  const bool host =
      qor::HasApp() && (qor::App().State().sessionServer || qor::App().State().multiplayerSetup);
  if (!host) {
    // A player who joined commands no obstacles until some are passed to
    // him: his side's start in the allied slot.
    if (CObstacleArray* own = GetPresentArray(0)) {
      std::unique_ptr<CObstacleArray> copy = own->CloneForSide(true, map);
      MoveToSide(2, copy.get(), 0, true);
      own->RemoveAll();
    }
  }
  CreateAllMarkers(map);
}

void CQorObstacles::SendObstacleList() {
  CObstacleArray* own = GetPresentArray(0);
  if (!own || !GetGlobalMap()) return;
  CSyncObstacleListMessage message;
  message.Fill(own, GetGlobalMap());
  message.Send();
}

int CQorObstacles::ApplyObstacleList(const uint8_t* bytes, size_t length, CQorGameMap* map, int senderSide) {
  CSyncObstacleListMessage message;
  if (!message.Unpack(bytes, length)) return 0;
  return message.Apply(this, map, senderSide);
}

qor::PeerRefusal CQorObstacles::ApplyBreachRecord(const uint8_t* bytes, size_t length, CQorGameMap* map) {
  CSyncBreachMessage message;
  if (!message.Unpack(bytes, length)) return qor::PeerRefusal::kMalformed;
  return message.Apply(this, map);
}

qor::PeerRefusal CQorObstacles::ApplySmokeRecord(const uint8_t* bytes, size_t length, CSmokeArray* smoke,
                                                 CQorGameMap* map, int senderSide) {
  CSyncSmokeMessage message;
  if (!message.Unpack(bytes, length)) return qor::PeerRefusal::kMalformed;
  return message.Apply(smoke, this, map, senderSide);
}

int CQorObstacles::PassObstaclesToPlayer(int playerNumber, const CTaskOrgArray* selection, CQorGameMap* map) {
  if (!InSession() || !selection || playerNumber < 0) return 0;
  if (GetPresentArray(0) && GetGlobalMap()) SendObstacleList();
  CSyncPassMessage pass(CSyncPassMessage::kObstacles);
  pass.m_sender = qor::App().State().screenName;
  pass.ResolveObjects(selection, GetGlobalMap());
  // Obstacles leave this player only when the pass went out.
  if (!pass.SendTo(playerNumber)) return 0;
  ObstaclesPassedAway(selection, map);
  return 1;
}

void CQorObstacles::ObstaclesPassedAway(const CTaskOrgArray* selection, CQorGameMap* map) {
  CSyncPassMessage pass(CSyncPassMessage::kObstacles);
  pass.ResolveObjects(selection, GetGlobalMap());
  ReceiveObstacles("", pass.m_objects, true, map);
}

bool CQorObstacles::ApplyPassRecord(const uint8_t* bytes, size_t length, CQorGameMap* map) {
  CSyncPassMessage pass(CSyncPassMessage::kObstacles);
  if (!pass.Unpack(bytes, length)) return false;
  ReceiveObstacles(pass.m_sender, pass.m_objects, false, map);
  return true;
}

void CQorObstacles::ReceiveObstacles(const std::string& playerName, std::vector<qor::SharedId>& entries,
                                     bool toNeutral, CQorGameMap* map) {
  CGlobalMap* ids = GetGlobalMap();
  if (entries.empty() || !ids || !map) return;
  EnsureSideArray(0);
  EnsureSideArray(2);
  const int target = toNeutral ? 2 : 0;
  // Only the source side's objects move: a peer's pass never reaches this
  // player's own objects or the opponent's.
  const int source = toNeutral ? 0 : 2;
  CObstacleArray* to = GetPresentArray(target);
  // Copies first: the places the entries name stay valid while they are made.
  for (size_t k = 0; k < entries.size();) {
    qor::SharedId& e = entries[k];
    CGlobalIndex* id = ids->FindByLocal(e.index, e.sub, e.owner);
    const CObstacle* found =
        id && id->m_globalOwner == source ? GetObstacle(id->m_globalIndex, id->m_globalOwner) : nullptr;
    if (!found) {
      entries.erase(entries.begin() + long(k));
      continue;
    }
    e = {id->m_globalIndex, id->m_globalSub, id->m_globalOwner};
    std::unique_ptr<CObstacle> copy;
    if (toNeutral) {
      copy = std::make_unique<CEnemyObstacle>(found->m_x, found->m_y, found->m_attitude, found->m_width,
                                              found->m_length, found->m_density, found->m_type, found->m_time,
                                              nullptr, map);
    } else {
      copy =
          std::make_unique<CObstacle>(found->m_x, found->m_y, found->m_attitude, found->m_width,
                                      found->m_length, found->m_density, found->m_type, found->m_time, map);
    }
    copy->CreateMarkers(map, 0);
    const int index = to->Add(std::move(copy));
    id->m_globalIndex = index;
    id->m_globalSub = 0;
    id->m_globalOwner = target;
    ++k;
  }
  // Told once something was taken.
  if (!toNeutral && !entries.empty() && qor::HasApp()) {
    qor::App().ShowMessageAtMapPoint(
        "Obstacles Received",
        "You have been passed obstacles by the player, " + playerName +
            ".  They have been added to your main map and are now under your control.",
        qor::kNotSetF, qor::kNotSetF);
  }
  // Then the originals go, each removal moving the later ones of its array
  // down by one.
  for (size_t k = 0; k < entries.size(); ++k) {
    const qor::SharedId removed = entries[k];
    RemoveObstacle(removed.index, removed.owner);
    // Units working on obstacles of that array follow the renumbering.
    RenumberObstacleRefs(qor::HasApp() ? qor::App().GetUnitsComponent() : nullptr, removed.owner,
                         removed.index);
    for (size_t later = k + 1; later < entries.size(); ++later) {
      if (entries[later].owner == removed.owner && entries[later].index >= removed.index)
        --entries[later].index;
    }
  }
}
