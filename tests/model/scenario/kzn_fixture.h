#pragma once

// Scenario files (".kzn") as the builder writes them, for the document's
// tests and the scenario fuzz target's seeds.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace qor::testing {

// A scenario file: the flags, the base time and the records of the
// components flagged, all through one archive.
struct KznWriter {
  std::vector<uint8_t> bytes;
  CArchive ar{&bytes};
  explicit KznWriter(const std::vector<int16_t>& flags, CTime base) {
    for (int16_t f : flags) ar.WriteInt16(f);
    ar.Time(base);
  }
  void Strings(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      std::string s(n);
      ar.String(s);
    }
  }
  std::vector<uint8_t> Done() {
    ar.Flush();
    return bytes;
  }
};

inline const CTime kKznBase(2011, 4, 3, 7, 5, 0);

// Every component: the game map, database and environment records as
// their classes write them, the others as their record layouts say.
inline std::vector<uint8_t> FullScenario(const std::vector<int16_t>& flags = {1, 1, 1, 1, 1, 1, 1, 1}) {
  KznWriter w(flags, kKznBase);
  CQorGameMap map;
  map.m_name = "hills.gmp";
  map.Serialize(w.ar);
  CQorDatabase db;
  db.m_weaponListName = "guns.wep";
  db.m_vehicleListName = "tanks.veh";
  db.Serialize(w.ar);
  // Units: neutral plans, enemy plans, task organisation, friendly units,
  // templates, SOPs, own name, three hierarchies.
  std::vector<std::string> neutral{"n1.unt"}, enemy{"e1.unt", "e2.unt"};
  w.ar.StringArray(neutral);
  w.ar.StringArray(enemy);
  CTaskOrgArrayArray taskOrg;
  taskOrg.Serialize(w.ar);
  w.Strings({"friend.unt", "forms.frm", "orders.sop", "scen.unl", "f.hra", "e.hra", "n.hra"});
  w.Strings({"scen.obs", "neutral.eob", "enemy.eob", "friend.fob"});  // obstacles
  w.Strings({"scen.hol", "neutral.hoa", "enemy.hoa", "friend.hoa"});  // holes
  w.Strings({"scen.opd", "plan.ord", "maneuver.gra", "sittemp.gra"});
  CQorEnvironment env;
  env.m_name = "desert.env";
  env.Serialize(w.ar);
  w.Strings({"scen.ams", "friend.msn", "neutral.msn", "enemy.msn"});
  return w.Done();
}

// Support units for the document's fire, mine and supply operations, added
// to an opened scenario's database and friendly list, each halted on a Stop
// at its point, 40 map units apart from (x, y) eastwards: a mortar of the
// database's first vehicle with an indirect-fire capability, an engineer
// mine layer (three 10 x 30 fields within 50 map units) and a supply truck
// carrying 200 rounds of weapon 0. An index is -99 when it could not be made
// (no such gun in the database, no friendly list).
struct SupportUnits {
  int mortar = -99;
  int mineLayer = -99;
  int supply = -99;
};

inline int AddHaltedUnit(CQorDatabase* db, CUnitArray* friendly, int vehicle, float x, float y) {
  const int index = friendly->Add(std::make_unique<CUnit>(db, vehicle));
  CUnit* unit = friendly->GetUnit(index);
  unit->m_side = 0;
  unit->m_x = x;
  unit->m_y = y;
  CNodeArray halt;
  halt.Add(std::make_unique<CNode>(x, y, nullptr));
  halt.GetAt(0)->SetStop(false, CTimeSpan());
  unit->ReplacePath(index, 0, &halt, db);
  unit->m_stopped = 1;
  return index;
}

inline SupportUnits AddSupportUnits(CQorDatabase* db, CUnitArray* friendly, float x, float y) {
  SupportUnits made;
  CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  if (!vehicles || !friendly) return made;
  for (int v = 0; v < vehicles->GetSize(); ++v) {
    const CVehicle* vehicle = vehicles->GetAt(v);
    if (vehicle && vehicle->FindCapability(qor::vcap::kIndirectFire)) {
      made.mortar = AddHaltedUnit(db, friendly, v, x, y);
      break;
    }
  }
  auto engineer = std::make_unique<CVehicle>();
  engineer->m_name = "Mine Layer";
  auto layer = std::make_unique<CVCapMineLayer>();
  layer->m_timeToDeploy = 20;
  layer->m_maxRange = 50;
  layer->m_width = 10;
  layer->m_length = 30;
  layer->m_density = 60;
  layer->m_numberOfMines = 3;
  engineer->m_capabilities->Add(std::move(layer));
  made.mineLayer = AddHaltedUnit(db, friendly, vehicles->Add(std::move(engineer)), x + 40.0f, y);
  auto truck = std::make_unique<CVehicle>();
  truck->m_name = "Supply";
  auto load = std::make_unique<CVCapDFAmmoCarrier>();
  auto rounds = std::make_unique<AmmoEntry>();
  rounds->index = 0;
  rounds->number = 200;
  load->m_entries.push_back(std::move(rounds));
  truck->m_capabilities->Add(std::move(load));
  made.supply = AddHaltedUnit(db, friendly, vehicles->Add(std::move(truck)), x + 80.0f, y);
  return made;
}

}  // namespace qor::testing
