#include "model/units/sync_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/app_services.h"
#include "model/battlefield/global_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/units/sync_bytes.h"
#include "model/units/unit.h"
#include "model/units/unit_weapon.h"
#include "model/units/units_component.h"

namespace qor {

namespace {

using namespace qor::sync;

}  // namespace

// A record's local numbering is the scenario's, which every player shares;
// its global numbering is the unit's place in this program's lists.
std::optional<SharedId> SharedIdOf(const CGlobalMap* map, int unitIndex, int arrayIndex, int side) {
  const CGlobalIndex* e = map ? map->FindByGlobal(unitIndex, arrayIndex, side) : nullptr;
  if (!e) return std::nullopt;
  return SharedId{e->m_localIndex, e->m_localSub, e->m_localOwner};
}

std::optional<SharedId> LocalIdOf(const CGlobalMap* map, const SharedId& shared) {
  const CGlobalIndex* e = map ? map->FindByLocal(shared.index, shared.sub, shared.owner) : nullptr;
  if (!e) return std::nullopt;
  return SharedId{e->m_globalIndex, e->m_globalSub, e->m_globalOwner};
}

std::vector<uint8_t> EncodeUnitDestroyed(const SharedId& unit) {
  std::vector<uint8_t> out;
  Put32(out, kUnitDestroyedTag);
  Put16(out, unit.index);
  Put16(out, unit.sub);
  Put32(out, static_cast<uint32_t>(unit.owner));
  return out;
}

std::vector<uint8_t> EncodeEngagement(const EngagementRecord& r) {
  std::vector<uint8_t> out;
  Put32(out, kEngagementTag);
  for (int v : {r.shooter.index, r.shooter.sub, r.shooter.owner, r.target.index, r.target.sub, r.target.owner,
                r.weaponIndex, r.hits, r.shots, r.kill}) {
    Put16(out, v);
  }
  return out;
}

std::vector<uint8_t> EncodeBreach(const BreachRecord& r) {
  std::vector<uint8_t> out;
  Put32(out, kBreachTag);
  Put32(out, r.onObstacle ? 1u : 0u);
  Put16(out, r.object.index);
  Put16(out, r.object.owner);
  Put16(out, r.laneIndex);
  Put16(out, 0);
  for (float f : {r.x1, r.x2, r.y1, r.y2, r.width}) PutFloat(out, f);
  return out;
}

std::optional<SharedId> DecodeUnitDestroyed(const uint8_t* bytes, size_t length) {
  if (!bytes || length < kUnitDestroyedSize) return std::nullopt;
  return SharedId{Get16(bytes + 4), Get16(bytes + 6), Get32(bytes + 8)};
}

std::optional<EngagementRecord> DecodeEngagement(const uint8_t* bytes, size_t length) {
  if (!bytes || length < kEngagementSize) return std::nullopt;
  int v[10];
  for (int i = 0; i < 10; ++i) v[i] = Get16(bytes + 4 + 2 * i);
  EngagementRecord r;
  r.shooter = {v[0], v[1], v[2]};
  r.target = {v[3], v[4], v[5]};
  r.weaponIndex = v[6];
  r.hits = v[7];
  r.shots = v[8];
  r.kill = v[9];
  return r;
}

namespace {

// Whether a peer whose units stand on `senderSide` here (1 an opponent, 2 a
// team-mate) may speak for a unit on `side`. A sender in no team is no
// side at all, and our own side 0 is nobody's but ours.
bool SenderCommands(int side, int senderSide) { return (side == 1 || side == 2) && side == senderSide; }

uint64_t KeyOf(const SharedId& id) {
  return uint64_t(uint16_t(id.index)) | uint64_t(uint16_t(id.sub)) << 16 | uint64_t(uint32_t(id.owner)) << 32;
}

uint32_t NowMs() { return HasApp() ? App().GetMilliClock().Now() : 0; }

}  // namespace

PeerRefusal ApplyUnitDestroyedRecord(const uint8_t* bytes, size_t length, const OrderServices& c,
                                     int senderSide) {
  auto shared = DecodeUnitDestroyed(bytes, length);
  if (!shared || !c.units) return PeerRefusal::kMalformed;
  auto place = LocalIdOf(c.units->GetGlobalMap(), *shared);
  // A peer reports only its own units: never one of ours, and a unit
  // already destroyed here is not destroyed (nor reported back) again.
  if (!place || !SenderCommands(place->owner, senderSide)) return PeerRefusal::kNotCommanded;
  CUnit* unit = c.units->GetUnit(place->index, place->sub, place->owner);
  if (!unit) return PeerRefusal::kNotCommanded;
  if (unit->m_destroyed) return PeerRefusal::kMalformed;
  // Its cargo and carrier links go first; they mean nothing to a unit that is
  // neither a carrier nor aboard one.
  unit->InitCarriedUnits();
  unit->Destroy(place->index, place->sub, c.units, c.db, c.map, c.obstacles, c.holes, false);
  return PeerRefusal::kNone;
}

std::optional<EngagementPlaces> PlaceEngagement(const EngagementRecord& r, UnitsComponent* units,
                                                int senderSide) {
  const CGlobalMap* map = units ? units->GetGlobalMap() : nullptr;
  auto shooter = LocalIdOf(map, r.shooter);
  auto target = LocalIdOf(map, r.target);
  // Only a unit the sender commands fires in its records.
  if (!shooter || !target || !SenderCommands(shooter->owner, senderSide)) return std::nullopt;
  if (!units->GetUnit(shooter->index, shooter->sub, shooter->owner) ||
      !units->GetUnit(target->index, target->sub, target->owner)) {
    return std::nullopt;
  }
  return EngagementPlaces{*shooter, *target};
}

PeerBudget MakeEngagementBudget() { return PeerBudget(1.0, double(kMostShotsAtOnce)); }

PeerRefusal CheckEngagement(const EngagementRecord& r, CUnit& shooter, const CUnit& target, CQorDatabase* db,
                            PeerBudget& fire, uint32_t nowMs) {
  CWeaponArray* weapons = db ? db->GetWeaponList() : nullptr;
  const bool listed = weapons && r.weaponIndex >= 0 && r.weaponIndex < weapons->GetSize();
  const CWeapon* weapon = listed ? weapons->GetAt(r.weaponIndex) : nullptr;
  if (!weapon) return PeerRefusal::kWeaponNotCarried;
  const qor::UnitWeaponRefs carried = shooter.CollectFireWeapons(db);
  if (std::none_of(carried.begin(), carried.end(),
                   [&](const CUnitWeapon* w) { return w && w->m_weaponIndex == r.weaponIndex; })) {
    return PeerRefusal::kWeaponNotCarried;
  }
  const float reach = float(weapon->m_range) * kEngagementRangeFactor + kEngagementRangeSlack;
  const float range = std::hypot(target.m_x - shooter.m_x, target.m_y - shooter.m_y);
  if (!(weapon->m_range > 0) || !(range <= reach)) return PeerRefusal::kOutOfRange;
  // The step that fired sends one record for all its shots.
  const int shots = std::clamp(r.shots, 1, kMostShotsAtOnce);
  const double secondsPerShot = std::max(1.0, double(weapon->m_timeToFire) / double(kFastestCrew));
  if (!fire.Take(KeyOf(r.shooter), double(shots), nowMs, 1.0 / secondsPerShot)) return PeerRefusal::kTooFast;
  return PeerRefusal::kNone;
}

PeerRefusal ApplyEngagementRecord(const uint8_t* bytes, size_t length, const OrderServices& c, int senderSide,
                                  PeerBudget& fire) {
  auto r = DecodeEngagement(bytes, length);
  if (!r || !c.units) return PeerRefusal::kMalformed;
  auto places = PlaceEngagement(*r, c.units, senderSide);
  if (!places) return PeerRefusal::kNotCommanded;
  const SharedId& s = places->shooter;
  const SharedId& t = places->target;
  CUnit* shooter = c.units->GetUnit(s.index, s.sub, s.owner);
  CUnit* target = c.units->GetUnit(t.index, t.sub, t.owner);
  // A shooter that has not been placed yet fires from nowhere.
  if (!(shooter->m_x > 0.0f) || !(shooter->m_y > 0.0f)) return PeerRefusal::kMalformed;
  if (const PeerRefusal refused = CheckEngagement(*r, *shooter, *target, c.db, fire, NowMs());
      refused != PeerRefusal::kNone) {
    return refused;
  }
  shooter->ApplyRemoteEngagement(s.index, s.sub, s.owner, t.index, t.sub, t.owner, target, c.db, c.map,
                                 c.obstacles, c.holes, c.units, r->weaponIndex, r->kill, r->shots, r->hits);
  return PeerRefusal::kNone;
}

void SendUnitDestroyed(const CGlobalMap* map, int unitIndex, int arrayIndex, int side) {
  if (!HasApp() || !App().State().multiplayerSession) return;
  if (auto id = SharedIdOf(map, unitIndex, arrayIndex, side)) {
    App().SendSyncPayload(kUnitDestroyedType, EncodeUnitDestroyed(*id));
  }
}

}  // namespace qor
