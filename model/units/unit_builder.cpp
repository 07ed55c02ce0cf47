// The builder's unit-level operations used while units are placed and
// given elements: path resets, weapons from the vehicle, the element, a
// team's dismount time and the fire missions planned on the map.

#include <cstdint>
#include <memory>

#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/fire_mission.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/unit.h"
#include "model/units/unit_weapon.h"

namespace {
// 999 days: a team put on a carrier while the clock runs waits for orders.
constexpr int64_t kWaitIndefinitely = 86313600;
}  // namespace

void CUnit::ResetPathToPosition() { m_path->ResetToPoint(m_x, m_y, m_side != 0); }

bool CUnit::SetPathFrom(const CNodeArray& path, CQorDatabase* db, CQorGameMap* map, bool keepStart) {
  if (path.IsEmpty()) return false;
  // The unit's own path given back to it is copied first.
  const CNodeArray source(path);
  const int made = keepStart ? m_path->CopyWithStart(source, m_x, m_y, map)
                             : m_path->CopyTranslated(source, m_x, m_y, map);
  if (!made) return false;
  const float heading = m_path->GetFirstLegHeading();
  if (heading != -99.0f) SetHeading(heading, db);
  const CNode* first = m_path->GetAt(0);
  m_stopped = first && first->HasStop() ? 1 : 0;
  return true;
}

void CUnit::RebuildWeapons(CQorDatabase* db) {
  CVehicle* vehicle = GetVehicle(db);
  if (!vehicle || !db->GetWeaponList()) {
    m_weapons = std::make_unique<CUnitWeaponArray>();
    return;
  }
  m_weapons = std::make_unique<CUnitWeaponArray>(vehicle->m_weapons.get(), db->GetWeaponList());
}

int CUnit::AddElementTo(CHierarchyPlatoon* node, CQorDatabase* db, int unitIndex, int unitArrayIndex) const {
  CVehicle* vehicle = node ? GetVehicle(db) : nullptr;
  if (!vehicle) return qor::kNotSet;
  const CTaskOrg entry(unitIndex, unitArrayIndex);
  return node->AddChild(std::make_unique<CHierarchyElement>(entry, *this, *vehicle), true);
}

void CUCapDismount::EditDismountTime() {
  if (!qor::HasApp()) return;
  qor::AppServices& app = qor::App();
  if (app.IsClockRunning()) {
    m_dismountTime = CTimeSpan(kWaitIndefinitely);
    return;
  }
  CTimeEntryDialog dlg;
  dlg.m_total = static_cast<int>(m_dismountTime.GetTotalSeconds());
  // The dialog has no Cancel: Escape leaves its total as it was given.
  app.RunDialog(dlg);
  m_dismountTime = CTimeSpan(dlg.m_total);
}

int CUCapIndirectFire::PlanFireMission(float x, float y, CQorDatabase* db) {
  if (!qor::HasApp()) return 0;
  const qor::FireOrderSettings& order = qor::App().State().fireOrder;
  const int at = FindAmmoForMission(order.roundType, db);
  if (at < 0 || at >= static_cast<int>(m_ammunition.size()) || !m_ammunition[static_cast<size_t>(at)])
    return 0;
  const int ammoIndex = m_ammunition[static_cast<size_t>(at)]->index;
  const CTimeSpan start =
      order.methodOfControl == qor::kMethodTimeOnTarget ? order.timeOnTarget : CTimeSpan();
  auto mission = std::make_unique<CFireMission>(x, y, order.roundType, ammoIndex, CTimeSpan(), start,
                                                order.volleys, order.sheaf, order.attitude,
                                                order.methodOfControl, order.orderCode, order.label);
  return m_missions->AddMission(std::move(mission)) < 0 ? 0 : 1;
}
