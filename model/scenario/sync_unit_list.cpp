/*
 * Turns this player's units into compact state records for the other players, and turns received
 * records back into changes on the units those players command. Going out, Fill copies each unit
 * into a record, and Pack or PackFrames writes the records behind a count. Coming in, Unpack only
 * decodes, Apply filters the records and merges them into the store, and no unit changes until
 * ApplyAll sets the stored states on them. A record's flags decide its length, so writer, reader,
 * merge and apply must agree on the same four sizes and on the order of the fields.
 */
#include "model/scenario/sync_unit_list.h"

#include <algorithm>
#include <cmath>

#include "common/date_time.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/scenario/qor_units.h"
#include "model/units/sync_bytes.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"

namespace {

using namespace qor::sync;
namespace vcap = qor::vcap;

// Null when the unit lacks the capability or it is of another type, so callers test the result.
// The unit's m_capabilities itself must not be null.
template <typename T>
T* Cap(const CUnit& unit, int bit) {
  return dynamic_cast<T*>(unit.m_capabilities->FindCapability(bit));
}

// The personnel carrier, else the vehicle carrier, of a unit.
CUCapPersonnelCarrier* CarrierCap(const CUnit& unit) {
  if (auto* c = Cap<CUCapPersonnelCarrier>(unit, vcap::kPersonnelCarrier)) return c;
  return Cap<CUCapPersonnelCarrier>(unit, vcap::kVehicleCarrier);
}

// An engineer is kept under its own bit but handled as a breacher; a unit with both gives the
// breacher.
CUCapBreacher* BreacherCap(const CUnit& unit) {
  if (auto* b = Cap<CUCapBreacher>(unit, vcap::kBreacher)) return b;
  return Cap<CUCapBreacher>(unit, vcap::kEngineer);
}

bool Finite(float f) { return std::isfinite(f); }

}  // namespace

// --- one unit's state ----------------------------------------------------------------------

void CSyncUnitState::Fill(const CUnit& u, const qor::SharedId& id) {
  *this = CSyncUnitState{};
  // The reset above leaves zero in every field not set below, so a unit without a turret or a
  // smoker sends 0 for it.
  m_id = id;
  m_invisible = u.m_lockedInvisible ? 1 : 0;
  m_mounted = u.IsMounted() ? 1 : 0;
  m_mountTransition = u.IsMountTransition() ? 1 : 0;
  m_x = u.m_x;
  m_y = u.m_y;
  m_heading = u.m_heading;
  m_destroyed = u.m_destroyed ? 1 : 0;
  m_suppression = u.m_suppression;
  m_sprint = u.m_sprint ? 1 : 0;
  m_defilade = u.m_defilade && u.m_defiladeCountdown != 0 ? 1 : 0;
  // Only the fact that an area is being suppressed travels, not where; ApplyTo makes up values
  // that pass this same test.
  m_suppressArea =
      u.m_suppressAreaSet && u.m_suppressRadius > 0.0f && u.m_suppressX > 0.0f && u.m_suppressY > 0.0f ? 1
                                                                                                       : 0;
  m_holdFire = u.m_holdFire ? 1 : 0;
  m_halted = u.IsHaltedAtNode() ? 1 : 0;
  m_dugIn = u.m_dugIn && u.m_holeIndex >= 0 ? 1 : 0;
  m_speed = u.m_speed;
  m_mopp4 = u.m_mopp4 ? 1 : 0;
  m_moppDegradation = u.m_mopp4 ? u.m_moppDegradation : 0.0f;
  if (auto* turret = Cap<CUCapTurret>(u, vcap::kTurret)) m_turretHeading = turret->m_heading;
  if (auto* smoker = Cap<CUCapSmoker>(u, vcap::kSmoker)) m_smokerOn = smoker->m_isSmoking ? 1 : 0;
  if (auto* plane = Cap<CUCapFixedWing>(u, vcap::kFixedWing)) {
    // Clamped because IsSound at the receiver drops a full record with a negative altitude.
    m_altitude = std::max(0, plane->m_heightAboveGround);
  } else if (auto* rotor = Cap<CUCapRotaryWing>(u, vcap::kRotaryWing)) {
    m_altitude = std::max(0, rotor->m_heightAboveGround);
  }
  if (auto* layer = Cap<CUCapMineLayer>(u, vcap::kMineLayer)) m_layingMines = layer->m_isDeploying ? 1 : 0;
  if (auto* breacher = BreacherCap(u)) m_breaching = breacher->m_isBreaching ? 1 : 0;
  if (auto* carrier = CarrierCap(u)) m_carrierOpen = carrier->m_open ? 1 : 0;
  // Last, because Length reads the flags set above.
  m_length = Length();
}

// The order of the tests is the precedence: a destroyed unit that is still mounted takes 14 bytes,
// and its destroyed flag is not sent.
size_t CSyncUnitState::Length() const {
  if (m_invisible) return kInvisibleSize;
  if (m_mounted) return kMountedSize;
  if (m_destroyed) return kDestroyedSize;
  return kFullSize;
}

// Appends one record, stopping where its length ends. UnpackFrom reads the same fields at fixed
// offsets, so a field added, moved or resized here must change there too.
void CSyncUnitState::PackInto(std::vector<uint8_t>& out) const {
  const size_t length = Length();
  const size_t start = out.size();
  // Four zero bytes open the record; the reader skips them and starts at offset 4.
  Put32(out, 0);
  Put16(out, m_id.index);
  Put16(out, m_id.sub);
  Put16(out, m_id.owner);
  Put16(out, m_invisible);
  if (length == kInvisibleSize) return;
  Put16(out, m_mounted);
  if (length == kMountedSize) return;
  Put16(out, m_mountTransition);
  PutFloat(out, m_x);
  PutFloat(out, m_y);
  PutFloat(out, m_heading);
  Put16(out, m_destroyed);
  Put16(out, m_suppression);
  if (length == kDestroyedSize) return;
  for (int v : {m_sprint, m_defilade, m_suppressArea, m_holdFire, m_halted, m_dugIn}) Put16(out, v);
  PutFloat(out, m_speed);
  Put16(out, m_mopp4);
  // Padding at offset 50, which puts the next float at 52.
  Put16(out, 0);
  PutFloat(out, m_moppDegradation);
  PutFloat(out, m_turretHeading);
  for (int v : {m_smokerOn, m_altitude, m_layingMines, m_breaching, m_carrierOpen}) Put16(out, v);
  // The fields end at byte 70; six zero bytes fill the record to 76. The size counts from `start`
  // because `out` may already hold earlier records.
  out.resize(start + kFullSize, 0);
}

// Each size is checked before the fields that need it are read: the flag at offset 10 decides
// whether 12 bytes are enough, the one at 12 whether 14 are, the one at 28 whether 32 are.
// Everything goes into a local record first, so a return of 0 leaves this one as it was.
size_t CSyncUnitState::UnpackFrom(const uint8_t* p, size_t left) {
  if (!p || left < kInvisibleSize) return 0;
  CSyncUnitState r;
  r.m_id = {Get16(p + 4), Get16(p + 6), Get16(p + 8)};
  r.m_invisible = Get16(p + 10) != 0;
  if (r.m_invisible) {
    r.m_length = kInvisibleSize;
    *this = r;
    return r.m_length;
  }
  if (left < kMountedSize) return 0;
  r.m_mounted = Get16(p + 12) != 0;
  if (r.m_mounted) {
    r.m_length = kMountedSize;
    *this = r;
    return r.m_length;
  }
  if (left < kDestroyedSize) return 0;
  r.m_mountTransition = Get16(p + 14) != 0;
  r.m_x = GetFloat(p + 16);
  r.m_y = GetFloat(p + 20);
  r.m_heading = GetFloat(p + 24);
  r.m_destroyed = Get16(p + 28) != 0;
  r.m_suppression = Get16(p + 30);
  if (r.m_destroyed) {
    r.m_length = kDestroyedSize;
    *this = r;
    return r.m_length;
  }
  if (left < kFullSize) return 0;
  r.m_sprint = Get16(p + 32) != 0;
  r.m_defilade = Get16(p + 34) != 0;
  r.m_suppressArea = Get16(p + 36) != 0;
  r.m_holdFire = Get16(p + 38) != 0;
  r.m_halted = Get16(p + 40) != 0;
  r.m_dugIn = Get16(p + 42) != 0;
  r.m_speed = GetFloat(p + 44);
  r.m_mopp4 = Get16(p + 48) != 0;
  r.m_moppDegradation = GetFloat(p + 52);
  r.m_turretHeading = GetFloat(p + 56);
  r.m_smokerOn = Get16(p + 60) != 0;
  r.m_altitude = Get16(p + 62);
  r.m_layingMines = Get16(p + 64) != 0;
  r.m_breaching = Get16(p + 66) != 0;
  r.m_carrierOpen = Get16(p + 68) != 0;
  r.m_length = kFullSize;
  *this = r;
  return r.m_length;
}

void CSyncUnitState::MergeFrom(const CSyncUnitState& r) {
  // The fields a short record leaves out keep what the last full one said.
  m_invisible = r.m_invisible;
  // The length only grows: a state once received in full stays at 76 when a 12-byte Invisible
  // record follows, so its position still counts as known. After a merge m_length can therefore
  // differ from what Length gives.
  m_length = std::max(m_length, r.m_length);
  if (r.m_length <= kInvisibleSize) return;
  m_mounted = r.m_mounted;
  if (r.m_length <= kMountedSize) return;
  m_mountTransition = r.m_mountTransition;
  m_x = r.m_x;
  m_y = r.m_y;
  m_heading = r.m_heading;
  m_destroyed = r.m_destroyed;
  if (r.m_length <= kDestroyedSize) return;
  // The stored identity survives the full copy, since FindState may have matched a record whose
  // sub-index differs from it.
  const qor::SharedId id = m_id;
  *this = r;
  m_id = id;
}

// Judges only the fields m_length says were received; a record of 12 or 14 bytes holds nothing but
// identity and flags.
bool CSyncUnitState::IsSound(const CQorGameMap* map) const {
  if (m_length <= kMountedSize) return true;
  if (!qor::SyncPointOnMap(m_x, m_y, map) || !Finite(m_heading)) return false;
  if (m_length <= kDestroyedSize) return true;
  if (!Finite(m_speed) || !Finite(m_moppDegradation) || !Finite(m_turretHeading)) return false;
  // Percent, metres per second and a fraction: a peer's value outside what
  // this game ever produces is not a state.
  return m_suppression >= 0 && m_suppression <= 100 && m_speed >= 0.0f && m_speed < 1000.0f &&
         m_moppDegradation >= 0.0f && m_moppDegradation <= 1.0f && m_altitude >= 0;
}

// Applying a state, in order: an Invisible unit only becomes Invisible; a
// passenger aboard only shows mounted; then position and heading (a
// destroyed unit stops there); then the state of the unit and of each
// capability it has.
void CSyncUnitState::ApplyTo(CUnit& u, CQorGameMap* map) const {
  if (m_invisible) {
    u.m_lockedInvisible = 1;
    return;
  }
  // A unit seen again after an Invisible record is visible again.
  u.m_lockedInvisible = 0;
  // A unit with the dismount capability keeps its carrier reference there, any other in the unit
  // itself, so each branch sets and clears its own.
  if (auto* team = Cap<CUCapDismount>(u, vcap::kDismount)) {
    if (m_mounted) {
      team->m_dismounted = 0;
      team->m_carrierUnit = kRemoteCarrier;
      team->m_carrierArray = 1;
      team->m_carrierSide = 1;
      return;
    }
    // No carrier reference once off: a reference would still count as aboard.
    team->m_carrierUnit = qor::kNotSet;
    team->m_carrierArray = qor::kNotSet;
    team->m_carrierSide = qor::kNotSet;
  } else {
    u.m_carrierUnit = m_mounted ? kRemoteCarrier : qor::kNotSet;
    u.m_carrierArray = m_mounted ? 1 : qor::kNotSet;
    u.m_carrierSide = m_mounted ? 1 : qor::kNotSet;
    u.m_mountPending = 0;
    if (m_mounted) return;
  }
  // No position has arrived yet; going on would move the unit to the default 0, 0.
  if (m_length <= kMountedSize) return;
  u.m_x = m_x;
  u.m_y = m_y;
  u.m_heading = m_heading;
  if (m_destroyed) {
    u.m_destroyed = 1;
    return;
  }
  if (m_length < kFullSize) return;
  u.m_suppression = m_suppression;
  u.m_sprint = m_sprint;
  u.m_defilade = m_defilade;
  u.m_defiladeCountdown = 0;
  u.m_holdFire = m_holdFire;
  u.m_mopp4 = m_mopp4;
  u.m_moppDegradation = m_moppDegradation;
  u.m_speed = m_speed;
  // The record holds no area, so 1.0 stands in for radius and point, just enough to pass the
  // "greater than 0" tests in Fill; -99 fails them.
  if (m_suppressArea) {
    u.m_suppressAreaSet = 1;
    u.m_suppressRadius = 1.0f;
    u.m_suppressX = 1.0f;
    u.m_suppressY = 1.0f;
  } else {
    u.m_suppressAreaSet = 0;
    u.m_suppressRadius = -99.0f;
    u.m_suppressX = -99.0f;
    u.m_suppressY = -99.0f;
  }
  u.m_dugIn = m_dugIn;
  // Index 1 only marks the unit as being in some hole; the record does not say which.
  u.m_holeIndex = m_dugIn ? 1 : qor::kNotSet;
  // Acts only on a difference, so a state applied again to a unit already halted does not add
  // another stop order to its first node.
  if ((m_halted != 0) != u.IsHaltedAtNode()) {
    u.m_stopped = m_halted;
    u.m_timeToMove = m_halted ? 999 : 0;
    if (CNode* first = u.m_path ? u.m_path->GetAt(0) : nullptr) {
      if (m_halted)
        first->AddNodeOrder(qor::node_order::kStop);
      else
        first->ClearStopAndStartTime();
    }
  }
  if (auto* turret = Cap<CUCapTurret>(u, vcap::kTurret)) {
    turret->m_heading = m_turretHeading;
    // The record gives a heading but no target, so any aim held here is dropped.
    turret->m_aimUnitIndex = qor::kNotSet;
    turret->m_aimUnitArrayIndex = qor::kNotSet;
    turret->m_aimSide = qor::kNotSet;
  }
  if (auto* smoker = Cap<CUCapSmoker>(u, vcap::kSmoker)) smoker->m_isSmoking = m_smokerOn;
  const CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  // Ground height is cut to whole units and never below 0; without an elevation map it is 0. With
  // ground at 35.8 and a sent height of 120, the aircraft's altitude becomes 155.
  const int ground = emp ? std::max(0, int(emp->ElevationAt(m_x, m_y))) : 0;
  if (auto* plane = Cap<CUCapFixedWing>(u, vcap::kFixedWing)) {
    plane->m_heightAboveGround = m_altitude;
    plane->m_altitude = m_altitude + ground;
  } else if (auto* rotor = Cap<CUCapRotaryWing>(u, vcap::kRotaryWing)) {
    rotor->m_heightAboveGround = m_altitude;
    rotor->m_altitude = m_altitude + ground;
  }
  if (auto* layer = Cap<CUCapMineLayer>(u, vcap::kMineLayer)) {
    if (m_layingMines) {
      layer->m_isDeploying = 1;
      layer->m_targetX = 1.0f;
      layer->m_targetY = 1.0f;
      layer->m_deployCountdown = 999;
    } else {
      layer->StopDeploy();
    }
  }
  if (auto* breacher = BreacherCap(u)) {
    const int busy = m_breaching ? 1 : qor::kNotSet;
    breacher->m_isBreaching = m_breaching ? 1 : 0;
    breacher->m_breachIndex = busy;
    breacher->m_obstacleIndex = busy;
    breacher->m_obstacleSide = busy;
    breacher->m_breachAngle = m_breaching ? 1.0f : -99.0f;
    // Only the engineer type has the countdown; for a plain breacher the cast gives null and this
    // is skipped.
    if (auto* engineer = dynamic_cast<CUCapEngineer*>(breacher))
      engineer->m_breachCountdown = m_breaching ? 999 : 0;
  }
  if (auto* carrier = CarrierCap(u)) {
    carrier->m_mounting = m_mountTransition ? 1 : 0;
    carrier->m_open = m_carrierOpen ? 1 : 0;
  }
}

// --- the store of received states ----------------------------------------------------------

CSyncUnitState* CSyncUnitStateArray::FindState(int index, int sub, int owner) {
  // First match in order of arrival. For owner 1, a stored (5, 2) is found by sub-index 2 or -99
  // but not by 3.
  for (auto& s : m_states) {
    if (s->m_id.index != index || s->m_id.owner != owner) continue;
    if (owner == 0 || sub == qor::kNotSet || s->m_id.sub == qor::kNotSet || s->m_id.sub == sub)
      return s.get();
  }
  return nullptr;
}

void CSyncUnitStateArray::Merge(const CSyncUnitState& received) {
  if (CSyncUnitState* stored = FindState(received.m_id.index, received.m_id.sub, received.m_id.owner)) {
    stored->MergeFrom(received);
    return;
  }
  // The first record of a unit is kept whole, with its own length. Each state is allocated
  // separately, so pointers from FindState stay valid when the list grows.
  m_states.push_back(std::make_unique<CSyncUnitState>(received));
}

// The shared identity is looked up afresh on each call, and side 0 in the resulting place is this
// player's own.
CUnit* CSyncUnitStateArray::RemoteUnitOf(const CSyncUnitState& state, CQorUnits* units) {
  auto place = units ? qor::LocalIdOf(units->GetGlobalMap(), state.m_id) : std::nullopt;
  if (!place || place->owner == 0) return nullptr;
  return units->GetUnit(place->index, place->sub, place->owner);
}

int CSyncUnitStateArray::ApplyAll(CQorUnits* units, CQorGameMap* map) const {
  int changed = 0;
  for (const auto& s : m_states) {
    // A unit passed to this player since is his own now.
    if (CUnit* unit = RemoteUnitOf(*s, units)) {
      s->ApplyTo(*unit, map);
      ++changed;
    }
  }
  return changed;
}

// --- the list message ----------------------------------------------------------------------

void CSyncUnitListMessage::Fill(const CUnitArray* source, const CGlobalMap* map) {
  // Without an array or a map the records stay as they were.
  if (!source || !map) return;
  m_records.assign(size_t(source->GetSize()), CSyncUnitState{});
  for (int i = 0; i < source->GetSize(); ++i) {
    CSyncUnitState& r = m_records[size_t(i)];
    const CUnit* unit = source->GetUnit(i);
    auto id = qor::SharedIdOf(map, i, qor::kNotSet, 0);
    if (!unit || !id) {
      // The slot still takes a record, so the count always equals the size of the array.
      r.m_id = {};
      r.m_invisible = 1;
      r.m_length = CSyncUnitState::kInvisibleSize;
      continue;
    }
    r.Fill(*unit, *id);
  }
}

std::vector<uint8_t> CSyncUnitListMessage::Pack() const {
  std::vector<uint8_t> out;
  out.reserve(2 + m_records.size() * CSyncUnitState::kFullSize);
  Put16(out, int(m_records.size()));
  for (const CSyncUnitState& r : m_records) r.PackInto(out);
  return out;
}

// Cuts only between records. At a limit of 14963 bytes, 196 full records make 14898; a 197th would
// make 14974, so it opens the next payload.
std::vector<std::vector<uint8_t>> CSyncUnitListMessage::PackFrames(size_t maxBytes) const {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> records;
  int count = 0;
  auto close = [&] {
    std::vector<uint8_t> frame;
    frame.reserve(2 + records.size());
    Put16(frame, count);
    frame.insert(frame.end(), records.begin(), records.end());
    frames.push_back(std::move(frame));
    records.clear();
    count = 0;
  };
  std::vector<uint8_t> one;
  for (const CSyncUnitState& r : m_records) {
    one.clear();
    r.PackInto(one);
    // The count must fit an int16. Testing for a non-empty payload first means a single record
    // larger than `maxBytes` goes out alone, over the limit, instead of closing empty payloads.
    if (count > 0 && (2 + records.size() + one.size() > maxBytes || count == INT16_MAX)) close();
    records.insert(records.end(), one.begin(), one.end());
    ++count;
  }
  if (count > 0 || frames.empty()) close();
  return frames;
}

bool CSyncUnitListMessage::Unpack(const uint8_t* bytes, size_t length) {
  if (!bytes || length < 2) return false;
  const int count = Get16(bytes);
  // Every record takes at least 12 bytes.
  if (count < 0 || size_t(count) * CSyncUnitState::kInvisibleSize > length - 2) return false;
  // The check above bounds this allocation by the bytes really received: a count of 100 needs at
  // least 1200 after the first two.
  std::vector<CSyncUnitState> records(static_cast<size_t>(count));
  size_t at = 2;
  for (CSyncUnitState& r : records) {
    const size_t used = r.UnpackFrom(bytes + at, length - at);
    if (used == 0) return false;
    at += used;
  }
  // Replaced only once every record has been read, so a failure midway keeps the old list. Bytes
  // after the last record are ignored.
  m_records = std::move(records);
  return true;
}

int CSyncUnitListMessage::Apply(CSyncUnitStateArray* states, CQorUnits* units, CQorGameMap* map,
                                int senderSide) const {
  if (!states || !units) return 0;
  int kept = 0;
  for (const CSyncUnitState& r : m_records) {
    auto place = qor::LocalIdOf(units->GetGlobalMap(), r.m_id);
    // Only units the sender commands: never this player's own.
    if (!place || (place->owner != 1 && place->owner != 2)) continue;
    // A `senderSide` of -1 skips this test and lets both remote sides through.
    if (senderSide > 0 && place->owner != senderSide) continue;
    // Soundness is tested before the merge, as nothing checks the values again when ApplyAll sets
    // them on units.
    if (!units->GetUnit(place->index, place->sub, place->owner) || !r.IsSound(map)) continue;
    states->Merge(r);
    ++kept;
  }
  return kept;
}
