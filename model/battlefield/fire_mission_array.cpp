// The two lists of fire missions: a gun's planned queue and the document's
// rounds in the air.
#include <cmath>
#include <cstdlib>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/sprite.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/fire_mission_link.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"

// Returns the index the mission ends up at, 0 for an immediate one. Two immediate missions given
// in turn therefore run in reverse, the later one first.
int CFireMissionArray::AddMission(std::unique_ptr<CFireMission> mission) {
  if (mission && mission->m_methodOfControl == qor::kMethodImmediate) {
    InsertAt(0, std::move(mission));
    return 0;
  }
  return Add(std::move(mission));
}

int CFireMissionArray::StepFirstMission(CTimeSpan now, float heading, float unitX, float unitY,
                                        qor::IndirectFireGun* gun, CVCapIndirectFire* record,
                                        CQorDatabase* db, bool mayFire, float* newHeading, int side) {
  // An empty queue answers with the queue-empty bit alone, so it does not look like a finished
  // mission, which is 0 inside this method.
  if (IsEmpty()) return qor::kCycleQueueEmpty;
  float turned = heading;
  int result = 0;
  if (CFireMission* first = GetAt(0)) {
    result = first->StepPlanned(now, heading, unitX, unitY, gun, record, db, mayFire, &turned, side);
  }
  // 0 from StepPlanned means finished or dropped, and a null first entry leaves 0 as well, so both
  // are removed here. The caller then sees busy and started (1 + 4 = 5), or 21 when the queue is
  // now empty.
  if (result == 0) {
    RemoveAt(0);
    result = qor::kCycleBusy | qor::kCycleStarted;
  } else if ((result & qor::kCycleNewHeading) && newHeading != nullptr) {
    *newHeading = turned;
  }
  if (IsEmpty()) result |= qor::kCycleQueueEmpty;
  return result;
}

bool CFireMissionArray::IsFirstOutOfRange(float unitX, float unitY, CQorDatabase* db) const {
  const CFireMission* first = GetAt(0);
  if (first == nullptr || db == nullptr) return false;
  const CIFAmmo* ammo = db->GetIFAmmo(first->m_ammoIndex);
  return ammo != nullptr && first->IsBeyondRange(unitX, unitY, *ammo);
}

// Searches from the end, so of two missions on one spot the later is found. Without an elevation
// map the point cannot be turned into pixels and the answer is -99.
int CFireMissionArray::FindMissionAt(float x, float y, CQorGameMap* map) const {
  const CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  if (emp == nullptr) return -99;
  int px = 0;
  int py = 0;
  // The point goes from map units to picture pixels and then to view pixels, the units in which
  // the marker's hit test is made.
  emp->MapToPixel(x, y, &px, &py);
  int vx = 0;
  int vy = 0;
  map->MapPixelToView(px, py, &vx, &vy);
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CFireMission* m = GetAt(i);
    if (m == nullptr) continue;
    // The bounds are strict: a target at x = 100 answers to 94.5 but not to 94.
    if (std::fabs(m->m_targetX - x) < 6.0f && std::fabs(m->m_targetY - y) < 6.0f) return i;
    if (m->HasValidMarker() && m->GetMarker()->HitTest(vx, vy)) return i;
  }
  return -99;
}

int CFireMissionArray::RemoveMissionAt(float x, float y, CQorGameMap* map) {
  const int i = FindMissionAt(x, y, map);
  if (i != -99) RemoveAt(i);
  return i;
}

int CFireMissionArray::AddInFlight(std::unique_ptr<CFireMission> round, CQorDatabase* db) {
  // The plain pointer is taken first because `round` is null once it has been moved into the list.
  CFireMission* added = round.get();
  const int i = Add(std::move(round));
  if (added != nullptr) added->CreateMarker(db, qor::kMarkerSplash);
  return i;
}

bool CFireMissionArray::Update(CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units) {
  CTimeSpan now;
  uint32_t scaled = 0;
  int seconds = 0;
  qor::App().ReadClock(&now, &scaled, &m_carry, &m_lastTick, &seconds);
  // Under a whole second nothing is stepped. A read that covers several seconds still steps each
  // round only once.
  if (seconds < 1 || IsEmpty()) return false;
  bool changed = false;
  for (int i = 0; i < GetSize();) {
    CFireMission* round = GetAt(i);
    bool roundChanged = false;
    if (round != nullptr && round->UpdateInFlight(now, map, db, units, &roundChanged)) {
      ++i;
    } else {
      // The next round slides into index i, so i stays put after a removal. Null entries go the
      // same way.
      RemoveAt(i);
    }
    // Collected for removed rounds too, since their going can change the log.
    changed = changed || roundChanged;
  }
  return changed;
}

void CFireMissionArray::Draw(CQorGameMap* map, CQorDatabase* db) {
  for (const auto& round : *this) {
    if (round) round->DrawInFlight(map, db);
  }
}

void CFireMissionArray::DrawPlanned(float unitX, float unitY, CQorGameMap* map, CQorDatabase* db) {
  for (int i = 0; i < GetSize(); ++i) {
    if (CFireMission* m = GetAt(i)) m->DrawPlanned(unitX, unitY, map, db, i == 0);
  }
}

void CFireMissionArray::AppendLogLines(int side, CQorGameMap* map, std::vector<std::string>& lines,
                                       std::vector<qor::FireLogPoint>& points) const {
  for (const auto& round : *this) {
    // The field holds the firing side only for rounds in the air; in a planned queue it is the
    // sheaf.
    if (round && round->m_sheafOrSide == side) round->AppendLogLine(map, lines, points);
  }
}

namespace {

// A single bit shares nothing with the number below it: 4 & 3 is 0, while 6 & 5 is 4 and fails.
// Zero would pass that test, hence the check for a positive value.
bool IsSingleRoundBit(int type) { return type > 0 && type <= qor::kMunitionPGM && (type & (type - 1)) == 0; }

}  // namespace

qor::PeerRefusal CFireMissionArray::ReceiveMission(const uint8_t* bytes, size_t length, CQorDatabase* db,
                                                   CQorGameMap* map, int senderSide) {
  using qor::PeerRefusal;
  if (bytes == nullptr || !qor::HasApp()) return PeerRefusal::kMalformed;
  qor::FireMissionLink* link = qor::App().GetFireMissionLink();
  if (link == nullptr) return PeerRefusal::kMalformed;
  qor::ReceivedRound r;
  if (!link->ReadRound(bytes, length, &r)) return PeerRefusal::kMalformed;
  // A peer may only add a sound round of this database on this map, on
  // his own side.
  if (r.side < 0 || r.side > 2 || !IsSingleRoundBit(r.roundType)) return PeerRefusal::kMalformed;
  if (db == nullptr || db->GetIFAmmo(r.ammoIndex) == nullptr) return PeerRefusal::kMalformed;
  const CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  // The finite test is needed because a NaN compares false with both bounds and would pass them.
  if (emp == nullptr || !std::isfinite(r.x) || !std::isfinite(r.y) || r.x < 0.0f || r.y < 0.0f ||
      r.x > static_cast<float>(emp->m_width) || r.y > static_cast<float>(emp->m_height)) {
    return PeerRefusal::kMalformed;
  }
  if (r.side != senderSide) return PeerRefusal::kNotCommanded;
  // With 511 rounds in the air one more is taken; at 512 it is refused.
  if (GetSize() >= kMaxRoundsInFlight) return PeerRefusal::kTooMany;
  AddInFlight(
      CFireMission::MakeInFlight(r.x, r.y, r.attitude, r.ammoIndex, r.roundType, r.splashTime, r.side, 1.0f),
      db);
  // Reached only once the round is added, so a refused message makes no sound.
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayArtillerySound(r.soundName);
  return PeerRefusal::kNone;
}
