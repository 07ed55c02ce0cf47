// The units component in a multiplayer game: the states of this player's
// units sent each pass, the other players' states kept and set on their
// units, and the peers' reports of destroyed units and engagements.
#include <cmath>

#include "common/app_services.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_unit_list.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

std::vector<std::vector<uint8_t>> CQorUnits::PackUnitStateList(size_t maxBytes) {
  if (!m_friendlyPresent || !m_friendlyUnits || !m_globalMap) return {};
  // The message keeps its records from pass to pass.
  if (!m_unitListMessage) m_unitListMessage = std::make_unique<CSyncUnitListMessage>();
  m_unitListMessage->Fill(m_friendlyUnits.get(), m_globalMap.get());
  return m_unitListMessage->PackFrames(maxBytes);
}

void CQorUnits::SendUnitStateList() {
  if (!qor::HasApp() || !qor::App().State().multiplayerSession) return;
  // The loop passes as fast as the machine allows; the peers set the last
  // states they hold on each pass of theirs, so a list every
  // kUnitListIntervalMs of real time keeps them in step (a unit at 30 m/s
  // is then 6 m behind at most) at a small part of the bytes.
  const uint32_t now = qor::App().GetMilliClock().Now();
  if (m_unitListSent && qor::MilliClock::Elapsed(m_unitListSentMs, now) < qor::kUnitListIntervalMs) return;
  SendUnitStateListNow();
}

void CQorUnits::SendUnitStateListNow() {
  if (!qor::HasApp() || !qor::App().State().multiplayerSession) return;
  m_unitListSent = true;
  m_unitListSentMs = qor::App().GetMilliClock().Now();
  for (const std::vector<uint8_t>& frame : PackUnitStateList(qor::kSyncPayloadLimit))
    qor::App().SendSyncPayload(CSyncUnitListMessage::kType, frame);
}

int CQorUnits::ReceiveUnitStateList(const uint8_t* bytes, size_t length, int senderSide, CQorGameMap* map,
                                    const std::string& senderName) {
  if (!bytes || !m_globalMap) return 0;
  CSyncUnitListMessage message;
  if (!message.Unpack(bytes, length)) return 0;
  // Whether a unit is on the map or not yet placed, the list that carries
  // it is its commander's.
  if (senderSide == 2 && !senderName.empty() && qor::HasApp()) {
    const uint32_t now = qor::App().GetMilliClock().Now();
    for (const CSyncUnitState& r : message.m_records) {
      auto place = qor::LocalIdOf(m_globalMap.get(), r.m_id);
      if (place && place->owner == 2 && GetUnit(place->index, place->sub, place->owner))
        NoteCommander(r.m_id, senderName, now);
    }
  }
  if (!m_receivedStates) m_receivedStates = std::make_unique<CSyncUnitStateArray>();
  const int kept = message.Apply(m_receivedStates.get(), this, map, senderSide);
  if (qor::HasApp() && qor::App().IsDeploymentPhase() && !qor::App().IsClockRunning())
    m_receivedStates->ApplyAll(this, map);
  return kept;
}

int CQorUnits::ApplyReceivedUnitStates(CQorGameMap* map) {
  if (!m_receivedStates || !m_globalMap) return 0;
  return m_receivedStates->ApplyAll(this, map);
}

qor::PeerRefusal CQorUnits::ReceiveUnitDestroyed(const uint8_t* bytes, size_t length, int senderSide,
                                                 CQorDatabase* db, CQorGameMap* map,
                                                 qor::MapObstacles* obstacles, qor::HolesComponent* holes) {
  if (!m_globalMap) return qor::PeerRefusal::kNotCommanded;
  qor::OrderServices c;
  c.units = this;
  c.db = db;
  c.map = map;
  c.obstacles = obstacles;
  c.holes = holes;
  return qor::ApplyUnitDestroyedRecord(bytes, length, c, senderSide);
}

qor::PeerRefusal CQorUnits::ReceiveEngagement(const uint8_t* bytes, size_t length, int senderSide,
                                              CQorDatabase* db, CQorGameMap* map,
                                              qor::MapObstacles* obstacles, qor::HolesComponent* holes) {
  if (!m_globalMap || !m_receivedStates) return qor::PeerRefusal::kNotCommanded;
  auto record = qor::DecodeEngagement(bytes, length);
  if (!record) return qor::PeerRefusal::kMalformed;
  auto places = qor::PlaceEngagement(*record, this, senderSide);
  if (!places) return qor::PeerRefusal::kNotCommanded;
  // The shooter fires from where its commander last said it stood.
  const CSyncUnitState* state =
      m_receivedStates->FindState(record->shooter.index, record->shooter.sub, record->shooter.owner);
  if (!state) return qor::PeerRefusal::kNotCommanded;
  CUnit* shooter = GetUnit(places->shooter.index, places->shooter.sub, places->shooter.owner);
  if (!shooter) return qor::PeerRefusal::kNotCommanded;
  const bool placed = shooter->m_x > 0.0f && shooter->m_y > 0.0f;
  if (state->m_length > CSyncUnitState::kMountedSize &&
      (!placed || shooter->m_x != state->m_x || shooter->m_y != state->m_y)) {
    state->ApplyTo(*shooter, map);
  }
  qor::OrderServices c;
  c.units = this;
  c.db = db;
  c.map = map;
  c.obstacles = obstacles;
  c.holes = holes;
  return qor::ApplyEngagementRecord(bytes, length, c, senderSide, m_peerFire);
}

std::string CQorUnits::CommanderOf(const qor::SharedId& shared) const {
  auto it = m_commanders.find({shared.index, shared.sub, shared.owner});
  return it == m_commanders.end() ? std::string() : it->second.name;
}

void CQorUnits::NoteCommander(const qor::SharedId& shared, const std::string& name, uint32_t nowMs) {
  auto [it, added] = m_commanders.try_emplace({shared.index, shared.sub, shared.owner});
  Commander& c = it->second;
  if (added || c.name == name || qor::MilliClock::Elapsed(c.heardMs, nowMs) >= kCommandHandOverMs)
    c.name = name;
  if (c.name == name) c.heardMs = nowMs;
}
