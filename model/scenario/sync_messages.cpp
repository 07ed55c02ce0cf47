/*
 * Shares holes, obstacles, breach lanes, smoke and passed units between players as byte payloads.
 * A sender's fill or resolve step translates its own array places into shared ids through the
 * global map, and the packed bytes go out through the application. On the receiving side Unpack
 * replaces the message's contents only after the whole payload has been read, so a refused payload
 * leaves the message as it was. The Apply methods then check the decoded values before they change
 * this player's arrays, and rely on Unpack having run first.
 */
#include "model/scenario/sync_messages.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "common/app_services.h"
#include "common/archive.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/units/sync_bytes.h"
#include "model/units/ucap_carriers.h"

namespace {

using namespace qor::sync;

bool OnMap(float x, float y, const CQorGameMap* map) { return qor::SyncPointOnMap(x, y, map); }

// The count of a list payload whose entries take `entrySize` bytes each;
// -1 when the bytes do not hold it.
int ListCount(const uint8_t* bytes, size_t length, size_t entrySize) {
  if (!bytes || length < 2) return -1;
  const int count = Get16(bytes);
  // The count is widened before the multiplication. Two hole entries of 20 bytes need 2 + 2 * 20 =
  // 42 bytes; extra bytes at the end are ignored.
  if (count < 0 || length < 2 + size_t(count) * entrySize) return -1;
  return count;
}

using qor::SideOfSenderTeam;

// The mils a lane's angle is kept in: the bearing from its first end to its
// second, rounded, within 0..6400.
float LaneMils(float x1, float y1, float x2, float y2) {
  // The x difference goes first into atan2, so 0 points along +y and the angle grows towards +x.
  // Half a turn is 3200 mils, and adding 0.5 before the floor rounds to the nearest. A lane
  // towards +x gives 1600; one towards -x gives -1600, which the next step lifts to 4800.
  float mils = std::floor(std::atan2(x2 - x1, y2 - y1) * 3200.0f * 0.31831014f + 0.5f);
  if (mils < 0.0f) mils += 6400.0f;
  if (mils > 6400.0f) mils -= 6400.0f;
  return mils;
}

}  // namespace

namespace qor {

bool SyncPointOnMap(float x, float y, const CQorGameMap* map) {
  // NaN fails every comparison, so x < 0 would not catch it; without the finite test it would
  // count as on the map whenever no extent is known.
  if (!std::isfinite(x) || !std::isfinite(y) || x < 0.0f || y < 0.0f) return false;
  float w = 0.0f;
  float h = 0.0f;
  // Without a known extent, any finite point that is not negative is accepted. The far edges
  // belong to the map.
  return !GetMapExtent(map, &w, &h) || (x <= w && y <= h);
}

int SideOfSenderTeam(int senderEnemyTeam) {
  const bool ownEnemyTeam = HasApp() && App().State().enemyTeam;
  // Equal flags give side 2 and different flags give side 1: a sender flag of 1 against an unset
  // flag here gives 1. The result is never 0, so what a peer sends does not land on this player's
  // own side.
  return (senderEnemyTeam != 0) == ownEnemyTeam ? 2 : 1;
}

std::optional<SharedId> SharedIdOfPlace(const CGlobalMap* map, int index, int side) {
  // The global half of an index record holds the place in this player's arrays, and the local half
  // holds the id that travels between players. This is the sending direction; PlaceOfSharedId goes
  // the other way.
  const CGlobalIndex* e = map ? map->FindByGlobal(index, kNotSet, side) : nullptr;
  if (!e) return std::nullopt;
  return SharedId{e->m_localIndex, e->m_localSub, e->m_localOwner};
}

std::optional<SharedId> PlaceOfSharedId(const CGlobalMap* map, int index, int owner) {
  const CGlobalIndex* e = map ? map->FindByLocal(index, kNotSet, owner) : nullptr;
  if (!e) return std::nullopt;
  return SharedId{e->m_globalIndex, e->m_globalSub, e->m_globalOwner};
}

}  // namespace qor

void CSyncMessage::Send() const {
  // Outside a multiplayer session this returns before Pack runs, so callers need not test for a
  // session themselves.
  if (!qor::HasApp() || !qor::App().State().multiplayerSession) return;
  qor::App().SendSyncPayload(Type(), Pack());
}

// --- hole list ---------------------------------------------------------------

void CSyncHoleListMessage::Fill(const CHoleArray* source, const CGlobalMap* map) {
  if (!source || !map) return;
  // One entry per array place, filled by position. A place with no hole or no shared id keeps its
  // empty entry, so the count still equals the array's size.
  m_entries.assign(size_t(source->GetSize()), Entry{});
  for (int i = 0; i < source->GetSize(); ++i) {
    const CHole* hole = source->GetAt(i);
    auto id = qor::SharedIdOfPlace(map, i, 0);
    if (!hole || !id) continue;
    m_entries[size_t(i)] = Entry{id->index, id->owner, hole->m_x, hole->m_y, hole->m_kind};
  }
}

std::vector<uint8_t> CSyncHoleListMessage::Pack() const {
  std::vector<uint8_t> out;
  out.reserve(2 + m_entries.size() * kEntrySize);
  Put16(out, int(m_entries.size()));
  for (const Entry& e : m_entries) {
    if (e.IsEmpty()) {
      // An empty entry still takes its full width, because Unpack finds entry i at 2 + i *
      // kEntrySize.
      out.insert(out.end(), kEntrySize, 0);
      continue;
    }
    Put32(out, kEntryTag);
    Put16(out, e.index);
    Put16(out, e.owner);
    PutFloat(out, e.x);
    PutFloat(out, e.y);
    Put32(out, static_cast<uint32_t>(e.kind));
  }
  return out;
}

bool CSyncHoleListMessage::Unpack(const uint8_t* bytes, size_t length) {
  const int count = ListCount(bytes, length, kEntrySize);
  if (count < 0) return false;
  std::vector<Entry> entries(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = bytes + 2 + size_t(i) * kEntrySize;
    // Offsets within an entry are tag 0, index 4, owner 6, x 8, y 12 and kind 16, matching the
    // order Pack writes.
    entries[size_t(i)] = Entry{Get16(p + 4), Get16(p + 6), GetFloat(p + 8), GetFloat(p + 12), Get32(p + 16)};
  }
  m_entries = std::move(entries);
  return true;
}

int CSyncHoleListMessage::Apply(CQorHoles* target, CQorGameMap* map, int senderSide) const {
  if (!target) return 0;
  int changed = 0;
  for (const Entry& e : m_entries) {
    // A bad entry is skipped on its own; the rest of the list is still applied.
    if (e.IsEmpty() || !OnMap(e.x, e.y, map)) continue;
    if (e.kind != CHole::kDismount && e.kind != CHole::kVehicle) continue;
    auto place = qor::PlaceOfSharedId(target->GetGlobalMap(), e.index, e.owner);
    // A peer moves only its own holes, never this player's.
    if (!place || place->owner == 0 || place->owner != senderSide) continue;
    CHoleArray* holes = target->GetPresentArray(place->owner);
    // The global map may name a place whose side has no array present, so both the array and the
    // hole are tested before use.
    CHole* hole = holes ? holes->GetAt(place->index) : nullptr;
    if (!hole) continue;
    hole->m_x = e.x;
    hole->m_y = e.y;
    hole->m_kind = e.kind;
    // The markers are made after the new position and kind are stored, so they can follow them.
    hole->CreateMarkers(place->owner, map, false);
    ++changed;
  }
  return changed;
}

// --- obstacle list -----------------------------------------------------------

void CSyncObstacleListMessage::Fill(const CObstacleArray* source, const CGlobalMap* map) {
  if (!source || !map) return;
  m_entries.assign(size_t(source->GetSize()), Entry{});
  for (int i = 0; i < source->GetSize(); ++i) {
    const CObstacle* o = source->GetAt(i);
    // An obstacle counts as chemical if either its stored type or its reported type says so. It is
    // not shared, and its place goes out as an empty entry.
    if (!o || o->m_type == CObstacle::kChemical || o->GetType() == CObstacle::kChemical) continue;
    auto id = qor::SharedIdOfPlace(map, i, 0);
    if (!id) continue;
    const int64_t seconds = o->m_time.GetTotalSeconds();
    m_entries[size_t(i)] = Entry{id->index, id->owner, o->m_x, o->m_y, o->m_attitude, int32_t(seconds)};
  }
}

std::vector<uint8_t> CSyncObstacleListMessage::Pack() const {
  std::vector<uint8_t> out;
  out.reserve(2 + m_entries.size() * kEntrySize);
  Put16(out, int(m_entries.size()));
  for (const Entry& e : m_entries) {
    if (e.IsEmpty()) {
      out.insert(out.end(), kEntrySize, 0);
      continue;
    }
    Put32(out, kEntryTag);
    Put16(out, e.index);
    Put16(out, e.owner);
    PutFloat(out, e.x);
    PutFloat(out, e.y);
    // The entry matches a hole's up to offset 16, where the attitude stands in place of the kind;
    // the seconds follow at 20, making 24 bytes.
    Put32(out, static_cast<uint32_t>(e.attitude));
    Put32(out, static_cast<uint32_t>(e.seconds));
  }
  return out;
}

bool CSyncObstacleListMessage::Unpack(const uint8_t* bytes, size_t length) {
  const int count = ListCount(bytes, length, kEntrySize);
  if (count < 0) return false;
  std::vector<Entry> entries(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = bytes + 2 + size_t(i) * kEntrySize;
    entries[size_t(i)] =
        Entry{Get16(p + 4), Get16(p + 6), GetFloat(p + 8), GetFloat(p + 12), Get32(p + 16), Get32(p + 20)};
  }
  m_entries = std::move(entries);
  return true;
}

int CSyncObstacleListMessage::Apply(CQorObstacles* target, CQorGameMap* map, int senderSide) const {
  if (!target) return 0;
  int changed = 0;
  for (const Entry& e : m_entries) {
    if (e.IsEmpty() || !OnMap(e.x, e.y, map)) continue;
    // Attitudes are in mils, and both 0 and 6400 are accepted as ends of the full circle.
    if (e.attitude < 0 || e.attitude > 6400 || e.seconds < 0) continue;
    auto place = qor::PlaceOfSharedId(target->GetGlobalMap(), e.index, e.owner);
    // A peer moves only its own obstacles.
    if (!place || place->owner == 0 || place->owner != senderSide) continue;
    CObstacle* o = target->GetObstacle(place->index, place->owner);
    if (!o) continue;
    o->m_x = e.x;
    o->m_y = e.y;
    o->m_attitude = e.attitude;
    o->m_time = CTimeSpan(e.seconds);
    o->CreateMarkers(map, 0);
    ++changed;
  }
  return changed;
}

// --- breach ------------------------------------------------------------------

bool CSyncBreachMessage::Unpack(const uint8_t* bytes, size_t length) {
  if (!bytes || length < kSize) return false;
  qor::BreachRecord r;
  r.onObstacle = Get32(bytes + 4) != 0;
  // The payload has no sub-index, so it is set to kNotSet; only the index and owner take part in
  // the lookup.
  r.object = {Get16(bytes + 8), qor::kNotSet, Get16(bytes + 10)};
  r.laneIndex = Get16(bytes + 12);
  // Both x values come before both y values, so offset 20 is the second end's x and not the first
  // end's y. The lane index takes two bytes at 12, and the two bytes at 14 are not read.
  r.x1 = GetFloat(bytes + 16);
  r.x2 = GetFloat(bytes + 20);
  r.y1 = GetFloat(bytes + 24);
  r.y2 = GetFloat(bytes + 28);
  r.width = GetFloat(bytes + 32);
  m_record = r;
  return true;
}

qor::PeerRefusal CSyncBreachMessage::Apply(CQorObstacles* obstacles, CQorGameMap* map) const {
  using qor::PeerRefusal;
  const qor::BreachRecord& r = m_record;
  if (!OnMap(r.x1, r.y1, map) || !OnMap(r.x2, r.y2, map)) return PeerRefusal::kMalformed;
  // The finite test has to come before the size limit below, since a NaN width would not compare
  // greater than the maximum.
  if (!std::isfinite(r.width) || r.width < 0.0f) return PeerRefusal::kMalformed;
  if (r.width > qor::kMaxLaneWidth || std::hypot(r.x2 - r.x1, r.y2 - r.y1) > qor::kMaxLaneLength)
    return PeerRefusal::kTooLarge;
  CBreachArray* lanes = nullptr;
  CObstacle* obstacle = nullptr;
  if (r.onObstacle) {
    // An obstacle is found through its shared id, while a terrain area further down is taken by
    // its plain index with no translation.
    auto place = obstacles ? qor::PlaceOfSharedId(obstacles->GetGlobalMap(), r.object.index, r.object.owner)
                           : std::nullopt;
    obstacle = place ? obstacles->GetObstacle(place->index, place->owner) : nullptr;
    if (!obstacle) return PeerRefusal::kNotCommanded;
    lanes = obstacle->GetBreaches();
  } else {
    const CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
    CTerrainArray* terrain = emp ? emp->GetTerrain() : nullptr;
    CTerrain* area = terrain ? terrain->m_areas.GetAt(r.object.index) : nullptr;
    if (!area) return PeerRefusal::kNotCommanded;
    lanes = &area->m_breaches;
  }
  if (!lanes) return PeerRefusal::kNotCommanded;
  // An existing lane is overwritten in place. A missing one is appended at the end: index 9
  // against two lanes creates lane 2, if the limit allows another.
  CBreach* lane = lanes->GetAt(r.laneIndex);
  if (!lane) {
    // One lane at most is added, whatever index the record names.
    if (lanes->GetSize() >= qor::kMaxLanes) return PeerRefusal::kTooMany;
    lanes->Add(std::make_unique<CBreach>());
    lane = lanes->GetAt(lanes->GetSize() - 1);
  }
  lane->m_x1 = r.x1;
  lane->m_x2 = r.x2;
  lane->m_y1 = r.y1;
  lane->m_y2 = r.y2;
  lane->m_width = r.width;
  // The angle is not part of the payload; it is worked out here from the two ends, so it agrees
  // with them.
  lane->m_angle = LaneMils(r.x1, r.y1, r.x2, r.y2);
  // Passing the current highlight back in keeps the obstacle's highlight state when its markers
  // are made again.
  if (obstacle) obstacle->CreateMarkers(map, obstacle->GetHighlight());
  return PeerRefusal::kNone;
}

// --- smoke, illumination and laid obstacles ----------------------------------

void CSyncSmokeMessage::FillCloud(float x, float y, int radius, int timeToLive, int value, int cloudKind) {
  m_obstacle = false;
  m_x = x;
  m_y = y;
  // The three numbered fields are shared by both forms of the message. For a cloud they are
  // radius, time to live and value; for an obstacle they are the three numbers handed to
  // PlaceObstacleAt.
  m_first = radius;
  m_second = timeToLive;
  m_third = value;
  m_attitude = 0;
  m_cloudKind = cloudKind;
  m_enemyTeam = 0;
}

void CSyncSmokeMessage::FillObstacle(float x, float y, int first, int second, int third, int attitude) {
  m_obstacle = true;
  m_x = x;
  m_y = y;
  m_first = first;
  m_second = second;
  m_third = third;
  m_attitude = attitude;
  m_cloudKind = 0;
  // Only the obstacle form needs the team, because Apply derives the side it is laid on from this
  // flag. A cloud sends 0.
  m_enemyTeam = qor::HasApp() && qor::App().State().enemyTeam ? 1 : 0;
}

std::vector<uint8_t> CSyncSmokeMessage::Pack() const {
  std::vector<uint8_t> out;
  out.reserve(kSize);
  Put32(out, kTag);
  Put32(out, m_obstacle ? 1u : 0u);
  PutFloat(out, m_x);
  PutFloat(out, m_y);
  if (m_obstacle) {
    // Both forms write six int16 values, one int32 and two more int16 values after the 16-byte
    // start, 36 bytes in all. Unused places are zero, so the team flag sits at offset 32.
    for (int v : {m_first, m_second, m_third, m_attitude, 0, 0}) Put16(out, v);
    Put32(out, 0);
    Put16(out, m_enemyTeam);
  } else {
    for (int v : {m_second, m_third, 0, 0, m_cloudKind, 0}) Put16(out, v);
    // A cloud's radius travels in the 32-bit field at offset 28; its other numbers have 16 bits
    // each.
    Put32(out, static_cast<uint32_t>(m_first));
    Put16(out, 0);
  }
  Put16(out, 0);
  return out;
}

bool CSyncSmokeMessage::Unpack(const uint8_t* bytes, size_t length) {
  if (!bytes || length < kSize) return false;
  const int32_t what = Get32(bytes + 4);
  // This flag decides how the bytes from 16 on are read, so a value other than 0 or 1 is refused.
  if (what != 0 && what != 1) return false;
  CSyncSmokeMessage m;
  m.m_obstacle = what == 1;
  m.m_x = GetFloat(bytes + 8);
  m.m_y = GetFloat(bytes + 12);
  if (m.m_obstacle) {
    m.m_first = Get16(bytes + 16);
    m.m_second = Get16(bytes + 18);
    m.m_third = Get16(bytes + 20);
    m.m_attitude = Get16(bytes + 22);
    m.m_cloudKind = 0;
    m.m_enemyTeam = Get16(bytes + 32);
  } else {
    m.m_first = Get32(bytes + 28);
    m.m_second = Get16(bytes + 16);
    m.m_third = Get16(bytes + 18);
    m.m_cloudKind = Get16(bytes + 24);
  }
  *this = m;
  return true;
}

qor::PeerRefusal CSyncSmokeMessage::Apply(CSmokeArray* smoke, CQorObstacles* obstacles, CQorGameMap* map,
                                          int senderSide) const {
  using qor::PeerRefusal;
  if (!OnMap(m_x, m_y, map)) return PeerRefusal::kMalformed;
  if (m_obstacle) {
    if (!obstacles || !map) return PeerRefusal::kMalformed;
    // The sender lays on his own side only.
    const int side = SideOfSenderTeam(m_enemyTeam);
    // The side worked out from the payload's team flag must agree with the side the caller gives
    // for the sender.
    if (side != senderSide) return PeerRefusal::kNotCommanded;
    if (m_first < 0 || m_second < 0 || m_third < 0 || m_first > qor::kMaxLaidObstacleSize ||
        m_second > qor::kMaxLaidObstacleSize) {
      return PeerRefusal::kTooLarge;
    }
    // The limit is tested before placing, so a full side is left unchanged. A side without an
    // array passes this test.
    if (const CObstacleArray* laid = obstacles->GetSideArray(side);
        laid && laid->GetSize() >= qor::kMaxObstaclesPerSide) {
      return PeerRefusal::kTooMany;
    }
    // PlaceObstacleAt reports through these two; the result is not needed here, and kNone is
    // returned after the call.
    int index = qor::kNotSet;
    int placed = qor::kNotSet;
    obstacles->PlaceObstacleAt(m_first, m_second, m_third, 0, 0, m_x, m_y, m_attitude, side, map, &index,
                               &placed);
    return PeerRefusal::kNone;
  }
  // A cloud needs a radius of at least 1; zero is treated as malformed, not as an empty cloud.
  if (!smoke || m_first <= 0) return PeerRefusal::kMalformed;
  if (m_first > qor::kMaxCloudRadius) return PeerRefusal::kTooLarge;
  if (smoke->GetSize() >= qor::kMaxClouds) return PeerRefusal::kTooMany;
  // Kind 1 makes a smoke cloud, and every other value makes an illumination cloud.
  if (m_cloudKind == 1) {
    smoke->AddCloud(m_x, m_y, float(m_first), m_second, m_third, map);
  } else {
    smoke->AddIllumCloud(m_x, m_y, float(m_first), m_second, m_third, map);
  }
  return PeerRefusal::kNone;
}

// --- pass --------------------------------------------------------------------

int CSyncPassMessage::KindOfType(int type) {
  if (type == 21) return kObstacles;
  if (type == 22) return kHoles;
  // Any type other than 21 and 22 is read as units, so callers should pass only the pass message
  // types. Type() is the reverse mapping, with 11 for units.
  return kUnits;
}

int CSyncPassMessage::Type() const {
  if (m_kind == kObstacles) return 21;
  if (m_kind == kHoles) return 22;
  return 11;
}

void CSyncPassMessage::ResolveObjects(const CTaskOrgArray* selection, const CGlobalMap* map) {
  m_objects.clear();
  if (!selection) return;
  for (const auto& entry : *selection) {
    if (!entry || entry->IsHierarchyKind()) continue;
    // Hierarchy entries and units without a shared id are left out, so the object list can be
    // shorter than the selection. A null map leaves it empty.
    if (auto id = qor::SharedIdOfPlace(map, entry->m_unitIndex, 0)) m_objects.push_back(*id);
  }
}

void CSyncPassMessage::ResolveUnits(const CTaskOrgArray* selection, const CHierarchyArray* friendly,
                                    const CGlobalMap* map) {
  // Names and counts are cleared before the early return, so nothing from an earlier selection is
  // sent. The objects are resolved even when there is no friendly hierarchy.
  m_names.clear();
  m_values.clear();
  ResolveObjects(selection, map);
  if (!selection || !friendly) return;
  // The listing takes the named entries out of the list it walks: a copy.
  CTaskOrgArray walked(*selection);
  std::vector<int> counts;
  friendly->CollectPassedUnits(&walked, &m_names, &counts);
  // Each count belongs to the name at the same position, and is cut to 16 bits because it is
  // archived as a word array.
  for (int count : counts) m_values.push_back(static_cast<uint16_t>(count));
}

std::vector<uint8_t> CSyncPassMessage::Pack() const {
  std::vector<uint8_t> out;
  CArchive ar(&out);
  // The archive calls take modifiable variables, as the same calls also read in Unpack, so this
  // const method hands them copies.
  std::string sender = m_sender;
  ar.String(sender);
  std::vector<std::string> names = m_names;
  ar.StringArray(names);
  std::vector<uint16_t> values = m_values;
  ar.WordArray(values);
  qor::ObArray<CCarriedUnit> carried;
  for (const qor::SharedId& id : m_objects)
    carried.Add(std::make_unique<CCarriedUnit>(id.index, id.sub, id.owner));
  carried.SerializeItems(ar);
  // The archive must write out whatever it still holds before the buffer is returned.
  ar.Flush();
  return out;
}

bool CSyncPassMessage::Unpack(const uint8_t* bytes, size_t length) {
  // The size limit comes before any parsing, and is the same one SendTo applies before sending.
  if (!bytes || length == 0 || length > kMaxSize) return false;
  std::string sender;
  std::vector<std::string> names;
  std::vector<uint16_t> values;
  qor::ObArray<CCarriedUnit> carried;
  try {
    CArchive ar(bytes, length, "pass");
    ar.String(sender);
    ar.StringArray(names);
    ar.WordArray(values);
    carried.SerializeItems(ar);
  } catch (const qor::ArchiveError&) {
    // A payload that ends early or cannot be read makes the archive throw. Only locals have been
    // filled by then, so the message is unchanged.
    return false;
  }
  // Names and values are paired by position, so lists of different lengths cannot be matched up.
  if (names.size() != values.size()) return false;
  m_sender = std::move(sender);
  m_names = std::move(names);
  m_values = std::move(values);
  m_objects.clear();
  for (const auto& c : carried) {
    if (c) m_objects.push_back({c->m_unitIndex, c->m_unitArrayIndex, c->m_side});
  }
  return true;
}

bool CSyncPassMessage::SendTo(int playerNumber) const {
  if (!qor::HasApp() || !qor::App().State().multiplayerSession) return false;
  const std::vector<std::string>& players = qor::App().State().sessionPlayerNames;
  // The player number is a zero-based index into the session's names. An empty name counts as no
  // player, and this refusal shows no message box.
  if (playerNumber < 0 || size_t(playerNumber) >= players.size() || players[size_t(playerNumber)].empty())
    return false;
  // Nothing is handed over unless the pass went out whole; the player is
  // told why it did not.
  std::vector<uint8_t> payload = Pack();
  const std::string& player = players[size_t(playerNumber)];
  // A larger payload would be refused by the receiver's Unpack, so it is stopped here, where the
  // user can still split the selection.
  if (payload.size() > kMaxSize) {
    qor::App().MessageBox(
        "The selection is too large to pass in one message.  Pass it to " + player + " in smaller parts.",
        "Pass Refused", qor::MsgButtons::Ok, qor::MsgIcon::Warning);
    return false;
  }
  if (!qor::App().SendSyncPayloadTo(Type(), payload, player)) {
    qor::App().MessageBox("The pass could not be sent to " + player + ".  Nothing was handed over.",
                          "Pass Refused", qor::MsgButtons::Ok, qor::MsgIcon::Warning);
    return false;
  }
  // Only this return means the payload was accepted for sending; a caller must keep its units on
  // false.
  return true;
}
