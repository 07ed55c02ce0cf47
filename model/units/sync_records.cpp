#include "model/units/sync_records.h"

#include <cstring>

#include "common/app_services.h"
#include "model/battlefield/global_map.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace qor {

namespace {

void Put16(std::vector<uint8_t>& out, int v) {
  const auto u = static_cast<uint16_t>(v);
  out.push_back(static_cast<uint8_t>(u & 0xFF));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  Put32(out, u);
}

int Get16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

int Get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

std::optional<SharedId> SharedIdOf(const CGlobalMap* map, int unitIndex, int arrayIndex, int side) {
  const CGlobalIndex* e = map ? map->FindByLocal(unitIndex, arrayIndex, side) : nullptr;
  if (!e) return std::nullopt;
  return SharedId{e->m_globalIndex, e->m_globalSub, e->m_globalOwner};
}

std::optional<SharedId> LocalIdOf(const CGlobalMap* map, const SharedId& shared) {
  const CGlobalIndex* e = map ? map->FindByGlobal(shared.index, shared.sub, shared.owner) : nullptr;
  if (!e) return std::nullopt;
  return SharedId{e->m_localIndex, e->m_localSub, e->m_localOwner};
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
  if (!bytes || length != kUnitDestroyedSize) return std::nullopt;
  return SharedId{Get16(bytes + 4), Get16(bytes + 6), Get32(bytes + 8)};
}

std::optional<EngagementRecord> DecodeEngagement(const uint8_t* bytes, size_t length) {
  if (!bytes || length != kEngagementSize) return std::nullopt;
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

bool ApplyUnitDestroyedRecord(const uint8_t* bytes, size_t length, const OrderServices& c) {
  auto shared = DecodeUnitDestroyed(bytes, length);
  if (!shared || !c.units) return false;
  auto local = LocalIdOf(c.units->GetGlobalMap(), *shared);
  // A peer reports only its own units: never one of ours, and a unit
  // already destroyed here is not destroyed (nor reported back) again.
  if (!local || local->owner == 0) return false;
  CUnit* unit = c.units->GetUnit(local->index, local->sub, local->owner);
  if (!unit || unit->m_destroyed) return false;
  // Its cargo and carrier links go first; they mean nothing to a unit that is
  // neither a carrier nor aboard one.
  unit->InitCarriedUnits();
  unit->Destroy(local->index, local->sub, c.units, c.db, c.map, c.obstacles, c.holes, false);
  return true;
}

bool ApplyEngagementRecord(const uint8_t* bytes, size_t length, const OrderServices& c) {
  auto r = DecodeEngagement(bytes, length);
  if (!r || !c.units) return false;
  const CGlobalMap* map = c.units->GetGlobalMap();
  auto shooterId = LocalIdOf(map, r->shooter);
  auto targetId = LocalIdOf(map, r->target);
  if (!shooterId || !targetId) return false;
  CUnit* shooter = c.units->GetUnit(shooterId->index, shooterId->sub, shooterId->owner);
  CUnit* target = c.units->GetUnit(targetId->index, targetId->sub, targetId->owner);
  if (!shooter || !target) return false;
  shooter->ApplyRemoteEngagement(shooterId->index, shooterId->sub, shooterId->owner, targetId->index,
                                 targetId->sub, targetId->owner, target, c.db, c.map, c.obstacles, c.holes,
                                 c.units, r->weaponIndex, r->kill, r->shots, r->hits);
  return true;
}

void SendUnitDestroyed(const CGlobalMap* map, int unitIndex, int arrayIndex, int side) {
  if (!HasApp() || !App().State().multiplayerSession) return;
  if (auto id = SharedIdOf(map, unitIndex, arrayIndex, side)) {
    App().SendSyncPayload(kUnitDestroyedType, EncodeUnitDestroyed(*id));
  }
}

}  // namespace qor
