#include "model/units/sync_records.h"

#include <cstring>

#include "common/app_services.h"
#include "model/battlefield/global_map.h"
#include "model/units/sync_bytes.h"
#include "model/units/unit.h"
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
// team-mate, -1 not known: any side but our own) may speak for a unit on
// `side`.
bool SenderCommands(int side, int senderSide) {
  if (side != 1 && side != 2) return false;
  return senderSide < 0 || side == senderSide;
}

}  // namespace

bool ApplyUnitDestroyedRecord(const uint8_t* bytes, size_t length, const OrderServices& c, int senderSide) {
  auto shared = DecodeUnitDestroyed(bytes, length);
  if (!shared || !c.units) return false;
  auto place = LocalIdOf(c.units->GetGlobalMap(), *shared);
  // A peer reports only its own units: never one of ours, and a unit
  // already destroyed here is not destroyed (nor reported back) again.
  if (!place || !SenderCommands(place->owner, senderSide)) return false;
  CUnit* unit = c.units->GetUnit(place->index, place->sub, place->owner);
  if (!unit || unit->m_destroyed) return false;
  // Its cargo and carrier links go first; they mean nothing to a unit that is
  // neither a carrier nor aboard one.
  unit->InitCarriedUnits();
  unit->Destroy(place->index, place->sub, c.units, c.db, c.map, c.obstacles, c.holes, false);
  return true;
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

bool ApplyEngagementRecord(const uint8_t* bytes, size_t length, const OrderServices& c, int senderSide) {
  auto r = DecodeEngagement(bytes, length);
  if (!r || !c.units) return false;
  auto places = PlaceEngagement(*r, c.units, senderSide);
  if (!places) return false;
  const SharedId& s = places->shooter;
  const SharedId& t = places->target;
  CUnit* shooter = c.units->GetUnit(s.index, s.sub, s.owner);
  CUnit* target = c.units->GetUnit(t.index, t.sub, t.owner);
  // A shooter that has not been placed yet fires from nowhere.
  if (!(shooter->m_x > 0.0f) || !(shooter->m_y > 0.0f)) return false;
  shooter->ApplyRemoteEngagement(s.index, s.sub, s.owner, t.index, t.sub, t.owner, target, c.db, c.map,
                                 c.obstacles, c.holes, c.units, r->weaponIndex, r->kill, r->shots, r->hits);
  return true;
}

void SendUnitDestroyed(const CGlobalMap* map, int unitIndex, int arrayIndex, int side) {
  if (!HasApp() || !App().State().multiplayerSession) return;
  if (auto id = SharedIdOf(map, unitIndex, arrayIndex, side)) {
    App().SendSyncPayload(kUnitDestroyedType, EncodeUnitDestroyed(*id));
  }
}

}  // namespace qor
