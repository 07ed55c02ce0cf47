// The holes component in a multiplayer game: arranging the scenario's holes
// for this player, the hole list exchanged with the other players and holes
// passed between them.
#include <memory>

#include "common/app_services.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/sync_messages.h"

// Each hole is moved out of source and appended to the target, and its global map entry is then
// pointed at the new place. With 4 holes already in the target, hole 0 of the source becomes index
// 4 and its entry reads 4, 0, targetSide.
void CQorHoles::MoveToSide(int targetSide, CHoleArray* source, int sourceOwner, bool byGlobal) {
  if (!source || !SlotOf(targetSide)) return;
  CGlobalMap* ids = GetGlobalMap();
  for (int i = 0; i < source->GetSize(); ++i) {
    // Moving a hole out leaves a null element behind, so the size and the later indexes stay as
    // the global map knows them until RemoveAll.
    std::unique_ptr<CHole>& hole = source->Elements()[size_t(i)];
    if (!hole) continue;
    CGlobalIndex* id = !ids       ? nullptr
                       : byGlobal ? ids->FindByGlobal(i, 0, sourceOwner)
                                  : ids->FindByLocal(i, 0, sourceOwner);
    const int index = EnsureSideArray(targetSide)->Add(std::move(hole));
    if (id) {
      id->m_globalIndex = index;
      id->m_globalSub = 0;
      id->m_globalOwner = targetSide;
    }
  }
  source->RemoveAll();
}

void CQorHoles::PrepareForSession(CQorGameMap* map) {
  const bool enemyPlayer = qor::HasApp() && qor::App().State().playerCommandsEnemy;
  // The map is rebuilt before it is fetched, because ids is used below as soon as a side has an
  // array.
  RebuildGlobalMap();
  CGlobalMap* ids = GetGlobalMap();
  for (int side : {0, 1}) {
    const CHoleArray* array = GetPresentArray(side);
    if (!array) continue;
    // The number passed on is the slot the side will have after the swap: for an enemy player side
    // 1 gives 0 and side 0 gives 1, otherwise both keep their number.
    const bool own = (side == 1) == enemyPlayer;
    ids->RebindGlobal(array->GetSize(), 0, side, 0, own ? 0 : 1, 0);
  }
  // Side 0 becomes this player's own before the neutral holes join it, so
  // that their numbering names the slot they end in.
  if (enemyPlayer) SwapFriendlyEnemy();
  if (CHoleArray* neutral = GetPresentArray(2)) MoveToSide(0, neutral, 2, true);
  DropSide(2);
  const bool host =
      qor::HasApp() && (qor::App().State().sessionServer || qor::App().State().multiplayerSetup);
  // This follows the neutral merge, so the former neutral holes go along to slot 2. ReceiveHoles
  // takes a player's passed holes from that slot.
  if (!host) {
    if (CHoleArray* own = GetPresentArray(0)) {
      MoveToSide(2, own, 0, true);
      DropSide(0);
    }
  }
  // Markers are made for a side, so they wait until each hole is in its final slot.
  CreateAllMarkers(map);
}

void CQorHoles::SendHoleList() {
  CHoleArray* own = GetPresentArray(0);
  if (!own || !GetGlobalMap()) return;
  CSyncHoleListMessage message;
  message.Fill(own, GetGlobalMap());
  message.Send();
}

int CQorHoles::ApplyHoleList(const uint8_t* bytes, size_t length, CQorGameMap* map, int senderSide) {
  CSyncHoleListMessage message;
  if (!message.Unpack(bytes, length)) return 0;
  return message.Apply(this, map, senderSide);
}

int CQorHoles::PassHolesToPlayer(int playerNumber, const CTaskOrgArray* selection, CQorGameMap* map) {
  if (!qor::HasApp() || !qor::App().State().multiplayerSession || !selection || playerNumber < 0) return 0;
  if (GetPresentArray(0) && GetGlobalMap()) SendHoleList();
  CSyncPassMessage pass(CSyncPassMessage::kHoles);
  pass.m_sender = qor::App().State().screenName;
  pass.ResolveObjects(selection, GetGlobalMap());
  // Holes leave this player only when the pass went out.
  if (!pass.SendTo(playerNumber)) return 0;
  HolesPassedAway(selection, map);
  return 1;
}

// Resolves the selection afresh and runs ReceiveHoles in the other direction, from side 0 to side
// 2. The player name can stay empty because the notice that uses it is not shown with toNeutral.
void CQorHoles::HolesPassedAway(const CTaskOrgArray* selection, CQorGameMap* map) {
  CSyncPassMessage pass(CSyncPassMessage::kHoles);
  pass.ResolveObjects(selection, GetGlobalMap());
  ReceiveHoles("", pass.m_objects, true, map);
}

bool CQorHoles::ApplyPassRecord(const uint8_t* bytes, size_t length, CQorGameMap* map) {
  CSyncPassMessage pass(CSyncPassMessage::kHoles);
  if (!pass.Unpack(bytes, length)) return false;
  ReceiveHoles(pass.m_sender, pass.m_objects, false, map);
  // True means that the record could be read, not that a hole was taken over.
  return true;
}

void CQorHoles::ReceiveHoles(const std::string& playerName, std::vector<qor::SharedId>& entries,
                             bool toNeutral, CQorGameMap* map) {
  CGlobalMap* ids = GetGlobalMap();
  if (entries.empty() || !ids || !map) return;
  EnsureSideArray(0);
  EnsureSideArray(2);
  const int target = toNeutral ? 2 : 0;
  // Only the source side's objects move: a peer's pass never reaches this
  // player's own objects or the opponent's.
  const int source = toNeutral ? 0 : 2;
  CHoleArray* to = GetPresentArray(target);
  // k moves on only past an entry that is kept, since erasing one brings the next entry to the
  // same position.
  for (size_t k = 0; k < entries.size();) {
    qor::SharedId& e = entries[k];
    CGlobalIndex* id = ids->FindByLocal(e.index, e.sub, e.owner);
    // An entry counts only while its hole lies in the source side. A hole named twice is dropped
    // the second time, because the first pass has already set its owner to the target.
    const CHole* found =
        id && id->m_globalOwner == source ? GetHoleArrayItem(id->m_globalIndex, id->m_globalOwner) : nullptr;
    if (!found) {
      entries.erase(entries.begin() + long(k));
      continue;
    }
    // The entry now holds the hole's old place, which the removal loop needs after the map entry
    // has been changed to the new one.
    e = {id->m_globalIndex, id->m_globalSub, id->m_globalOwner};
    // A copy is added and the original stays for now, so the source indexes do not shift while
    // entries are still being looked up.
    auto copy = std::make_unique<CHole>(*found);
    // Drawn as an own hole wherever it joins.
    copy->CreateMarkers(0, map, false);
    const int index = to->Add(std::move(copy));
    id->m_globalIndex = index;
    id->m_globalSub = 0;
    id->m_globalOwner = target;
    ++k;
  }
  // Told once something was taken.
  if (!toNeutral && !entries.empty() && qor::HasApp()) {
    qor::App().ShowMessageAtMapPoint(
        "Holes Received",
        "You have been passed holes by the player, " + playerName +
            ".  They have been added to your main map and are now under your control.",
        qor::kNotSetF, qor::kNotSetF);
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    const qor::SharedId removed = entries[k];
    RemoveHole(removed.index, removed.owner);
    // Each removal lowers the later indexes on that side: with entries 2 and 5, removing 2 turns
    // the 5 into 4.
    for (size_t later = k + 1; later < entries.size(); ++later) {
      if (entries[later].owner == removed.owner && entries[later].index >= removed.index)
        --entries[later].index;
    }
  }
}
