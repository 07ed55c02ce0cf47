#pragma once

// Scenario files (".kzn") as the builder writes them, for the document's
// tests and the scenario fuzz target's seeds.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/task_org_array.h"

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

}  // namespace qor::testing
