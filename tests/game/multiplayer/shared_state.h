#pragma once

// What every player of a session shares, written out by the scenario's
// numbering of each object (the same on every machine, whoever commands
// it): two programs that agree write the same text.
#include <map>
#include <sstream>
#include <string>

#include "game/app/qor_app.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace qor::gametest {

// The state every player shares, by the scenario's numbering of each object
// (the same on both machines, whoever commands it).
inline std::string SharedState(QorApp& app) {
  CQorDoc& doc = app.Document();
  std::map<std::string, std::string> rows;
  auto key = [](const char* kind, const CGlobalIndex& r) {
    std::ostringstream k;
    k << kind << " " << r.m_localOwner << "/" << r.m_localSub << "/" << r.m_localIndex;
    return k.str();
  };
  if (CQorUnits* units = doc.GetUnits(); units && units->GetGlobalMap()) {
    for (const auto& r : units->GetGlobalMap()->Elements()) {
      const CUnit* u = r ? units->GetUnit(r->m_globalIndex, r->m_globalSub, r->m_globalOwner) : nullptr;
      if (!u) continue;
      std::ostringstream v;
      if (u->IsMounted())
        v << "aboard";
      else if (u->m_lockedInvisible)
        v << "hidden";
      else
        v << u->m_x << "," << u->m_y << (u->m_destroyed ? " destroyed" : "");
      rows[key("unit", *r)] = v.str();
    }
  }
  int obstacleCount = 0;
  if (CQorObstacles* obstacles = doc.GetObstacles()) {
    for (int side : {0, 1, 2})
      if (CObstacleArray* a = obstacles->GetSideArray(side)) obstacleCount += a->GetSize();
    for (const auto& r : obstacles->GetGlobalMap()->Elements()) {
      const CObstacle* o = r ? obstacles->GetObstacle(r->m_globalIndex, r->m_globalOwner) : nullptr;
      if (!o) continue;
      std::ostringstream v;
      v << o->m_x << "," << o->m_y << " lanes " << (o->GetBreaches() ? o->GetBreaches()->GetSize() : 0);
      rows[key("obstacle", *r)] = v.str();
    }
  }
  if (CQorHoles* holes = doc.GetHoles()) {
    for (const auto& r : holes->GetGlobalMap()->Elements()) {
      CHoleArray* a = r ? holes->GetSideArray(r->m_globalOwner) : nullptr;
      const CHole* h = a ? a->GetAt(r->m_globalIndex) : nullptr;
      if (!h) continue;
      std::ostringstream v;
      v << h->m_x << "," << h->m_y;
      rows[key("hole", *r)] = v.str();
    }
  }
  std::ostringstream out;
  for (const auto& [k, v] : rows) out << k << ": " << v << "\n";
  out << "obstacles " << obstacleCount << "\n";
  out << "smoke clouds " << (doc.GetSmoke() ? doc.GetSmoke()->GetSize() : 0) << "\n";
  return out.str();
}

}  // namespace qor::gametest
