// A unit's own route to a point.
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/vehicle.h"
#include "model/orders/node_array.h"
#include "model/orders/route_tests.h"
#include "model/units/unit.h"

// Replaces the unit's path with a single leg from where it stands to the clamped point, has
// RefineRoute work that leg out, then restarts movement on the result. A missing database, map or
// path returns false before anything is changed. True only says the steps ran, since nothing
// RefineRoute reports is checked.
bool CUnit::BuildRouteTo(float x, float y, int unitIndex, int arrayIndex, CQorDatabase* db, CQorGameMap* map,
                         qor::MapObstacles* obstacles, float, bool moveNow, bool setBypass,
                         bool noFinalNode) {
  if (!db || !map || !m_path) return false;
  qor::ClampToMapExtent(map, &x, &y);
  const bool hold = m_side != 0;
  m_path->ResetToPoint(m_x, m_y, hold);
  auto target = std::make_unique<CNode>(x, y, nullptr);
  target->SetStop(hold, CTimeSpan(999));
  m_path->Add(std::move(target));

  const CVehicle* vehicle = GetVehicle(db);
  const int moverClass = vehicle ? vehicle->GetMoverClass() : 1;
  float endX = m_x, endY = m_y;
  m_path->RefineRoute(qor::kNotSet, 0, 0, &endX, &endY, qor::App().GetUnitsComponent(), obstacles, nullptr, 0,
                      map, {}, "", moverClass, GetVehicleCapParameter(db), false, qor::kNotSetF, false);

  if (!noFinalNode) {
    const float heading = qor::App().GetMissionHeading(m_side);
    // The last node is fetched after refining, because that call may change the path. Sine feeds x
    // and cosine feeds y, so heading 0 points along +y: a last node at (100, 200) gets a follower
    // at (100, 230).
    const CNode* last = m_path->GetAt(m_path->GetSize() - 1);
    m_path->Add(std::make_unique<CNode>(last->m_x + 30.0f * std::sin(heading),
                                        last->m_y + 30.0f * std::cos(heading), nullptr));
  }
  RestartPath(unitIndex, arrayIndex, db);
  if (moveNow) ResumeFromStop(unitIndex, arrayIndex, db, false);
  // This can only switch bypassing on; passing false leaves an earlier setting as it was.
  if (setBypass) m_bypassObstacles = 1;
  return true;
}
