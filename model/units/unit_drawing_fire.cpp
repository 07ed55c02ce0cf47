// What an indirect-fire unit draws on the map: its function marker, the
// reach of a round and its planned fire missions.
#include <memory>
#include <string>

#include "common/app_services.h"
#include "display/sprite.h"
#include "model/battlefield/fire_mission.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/unit.h"
#include "model/units/unit_drawing_support.h"

namespace {

// The unit's indirect-fire capability, else its moving one.
CUCapIndirectFire* GunOf(const CUnitCapArray& caps) {
  CUnitCapability* found = caps.FindCapability(qor::vcap::kIndirectFire);
  if (found == nullptr) found = caps.FindCapability(qor::vcap::kMovingIndirectFire);
  return static_cast<CUCapIndirectFire*>(found);
}

// The name of the ammunition the fire order asks for, as the gun carries it;
// empty when it carries none.
std::string CurrentAmmoName(CUCapIndirectFire& gun, CQorDatabase* db) {
  if (!qor::HasApp()) return {};
  const CIFAmmo* ammo = db->GetIFAmmo(gun.FindAmmoIndexOfType(qor::App().State().fireOrder.roundType, db));
  return ammo ? ammo->m_name : std::string();
}

}  // namespace

void CUnit::DrawIndirectFireRange(int flags, CQorGameMap* map, CQorDatabase* db) {
  if (db == nullptr || IsUnavailable(0)) return;
  CUCapIndirectFire* gun = GunOf(*m_capabilities);
  if (gun == nullptr) return;
  const std::string ammoName = GetCurrentIFAmmoName(db);
  if (ammoName.empty() || !gun->CanFireNow(IsHaltedAtNode(), GetVehicle(db))) return;
  if (std::unique_ptr<CSprite> circle = qor::unit_drawing::MarkerCellSprite("Function Circle Blue")) {
    DrawFunctionMarker(db, map, circle.get());
  }
  if (flags & 0x10) DrawIndirectFireAmmoRange(ammoName, db, map);
}

std::string CUnit::GetCurrentIFAmmoName(CQorDatabase* db) const {
  CUCapIndirectFire* gun = db ? GunOf(*m_capabilities) : nullptr;
  return gun ? CurrentAmmoName(*gun, db) : std::string();
}

void CUnit::DrawIndirectFireAmmoRange(const std::string& ammoName, CQorDatabase* db, CQorGameMap* map) {
  if (db == nullptr || IsUnavailable(0)) return;
  const CUCapIndirectFire* gun = GunOf(*m_capabilities);
  if (gun == nullptr) return;
  for (const auto& e : gun->m_ammunition) {
    const CIFAmmo* ammo = e ? db->GetIFAmmo(e->index) : nullptr;
    if (ammo != nullptr && ammo->m_name == ammoName) {
      DrawRangeRing(0, map, db, float(ammo->m_range));
      return;
    }
  }
}

void CUnit::DrawFireMissions(CQorDatabase* db, CQorGameMap* map) {
  if (IsUnavailable(0)) return;
  if (CUCapIndirectFire* gun = GunOf(*m_capabilities)) gun->m_missions->DrawPlanned(m_x, m_y, map, db);
}
