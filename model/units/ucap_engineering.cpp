/*
 * Runs the timed work of digging in and out and of laying mines, and keeps the target and stock of
 * breaching units. An order such as OnHalt, OnMoveStart or StartDeploy sets a flag and a
 * countdown; Update then takes off the elapsed seconds and applies the result at zero. Base times
 * and limits come from the vehicle's capability record, while the changing state lives in the
 * unit's own. Training shortens or stretches the times. The deployment phase skips the digging
 * countdowns, and the builder's test clock digs at once and lays no real minefields.
 */
#include "model/units/ucap_engineering.h"

#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/orders/node_order.h"
#include "model/scenario/document_services.h"
#include "model/units/unit.h"
#include "model/units/unit_drawing_support.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CUCapEmplace, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapBreacher, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapEngineer, CUCapBreacher, 1)
QOR_IMPLEMENT_SERIAL(CUCapMineLayer, CUnitCapability, 1)

void CUCapEmplace::Serialize(CArchive& ar) {
  // The order and width of these calls are the layout of the stored record; moving or changing one
  // makes existing records read wrongly.
  ar.Flag(m_isEmplaced);
  ar.Short(m_emplaceCountdown);
  ar.Flag(m_isEmplacing);
  ar.Short(m_displaceCountdown);
  ar.Flag(m_isDisplacing);
  ar.Flag(m_doNotEmplace);
}

void CUCapEmplace::AddMenuCommands(qor::UnitMenu* menu) {
  if (!menu) return;
  qor::UnitMenu* sop = menu->GetSubMenu(qor::unit_menu::kSop);
  // A menu without the first submenu gets the command under the second; with neither, nothing is
  // added.
  if (!sop) sop = menu->GetSubMenu(qor::unit_menu::kActions);
  if (sop) sop->AppendItem("D&o Not Emplace", 33221);
}

void CUCapEmplace::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  // The starting state is dug in, with no transition running and any do-not-emplace wish cleared.
  // OnClockStart settles it by whether the unit is halted at a node.
  m_isEmplaced = 1;
  m_emplaceCountdown = m_isEmplacing = m_displaceCountdown = m_isDisplacing = 0;
  m_doNotEmplace = 0;
}

namespace {

// A skill-dependent time: the base divided by the training factor, rounded
// half up.
int SkillSeconds(int base, float factor) {
  // A factor of zero or less would divide by zero or give a negative time, so the base time is
  // used unchanged.
  if (factor <= 0.0f) return base;
  // A higher factor means a shorter time: base 60 with factor 0.8 gives 75 seconds, and base 100
  // with factor 1.5 gives 66.67, rounded to 67. The cast cuts off the fraction, hence the added
  // half.
  return static_cast<int>(static_cast<float>(base) / factor + 0.5f);
}

// Null stands for a missing database, vehicle or capability alike; the callers then leave the
// unit's state alone.
const CVCapEmplace* EmplaceOf(CQorDatabase* db, int vehicleIndex) {
  CVehicle* vehicle = db ? db->GetVehicle(vehicleIndex) : nullptr;
  return vehicle ? dynamic_cast<const CVCapEmplace*>(vehicle->FindCapability(qor::vcap::kEmplace)) : nullptr;
}

}  // namespace

void CUCapEmplace::OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) {
  if (!unit || !qor::App().IsDeploymentPhase()) return;
  // This works both ways: a unit that is not halted at a node loses its emplaced state here.
  SetEmplacedNow(unit->IsHaltedAtNode() && m_doNotEmplace == 0);
}

void CUCapEmplace::OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) {
  const CVCapEmplace* vcap = EmplaceOf(db, vehicleIndex);
  if (!vcap) return;
  // No digging time is due in these cases. SetEmplacedNow also clears leftover countdowns; with
  // do-not-emplace set, the state is left as it is.
  if (m_isEmplaced || qor::App().IsDeploymentPhase()) {
    if (!m_doNotEmplace) SetEmplacedNow(true);
    return;
  }
  // A halt while digging out also comes here. It drops the displacing and starts a full emplacing
  // time, with no credit for the part not yet dug out.
  StartTransition(vcap, true, unitIndex, arrayIndex, side);
}

void CUCapEmplace::OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) {
  // A displacing under way goes on: the unit is asked to move on every
  // second until it has dug out.
  if ((!m_isEmplaced && !m_isDisplacing) || qor::App().IsDeploymentPhase()) {
    // An emplacing under way is simply dropped.
    m_isEmplaced = m_emplaceCountdown = m_isEmplacing = m_displaceCountdown = m_isDisplacing = 0;
    return;
  }
  StartTransition(EmplaceOf(db, vehicleIndex), false, unitIndex, arrayIndex, side);
}

int CUCapEmplace::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                         CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                         qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  // Do-not-emplace holds the emplacing countdown where it is without clearing it. Otherwise 75
  // seconds with steps of 30 go to 45, 15 and 0, and the third call digs the unit in.
  if (!m_doNotEmplace && m_isEmplacing) {
    m_emplaceCountdown = std::max(m_emplaceCountdown - seconds, 0);
    if (m_emplaceCountdown == 0) SetEmplacedNow(true);
  }
  if (m_isDisplacing) {
    // A unit digging out does not count as emplaced, whatever the flag held before.
    m_isEmplaced = 0;
    m_displaceCountdown = std::max(m_displaceCountdown - seconds, 0);
    if (m_displaceCountdown == 0) SetEmplacedNow(false);
  }
  return 0;
}

// Starts one transition and clears the other, so emplacing and displacing are not both under way
// after it. The full time is set each time a transition starts.
void CUCapEmplace::StartTransition(const CVCapEmplace* vcap, bool emplace, int unitIndex, int arrayIndex,
                                   int side) {
  if (!vcap) return;
  const float factor = qor::UnitTrainingFactor(unitIndex, arrayIndex, side, 0x2);
  if (emplace) {
    // A repeated halt must not set the countdown back to its full time.
    if (m_isEmplacing || m_doNotEmplace) return;
    // The builder's test clock digs in at once.
    if (m_isEmplaced || qor::App().IsBuilder()) {
      SetEmplacedNow(true);
      return;
    }
    m_emplaceCountdown = SkillSeconds(vcap->m_timeToEmplace, factor);
    m_isEmplacing = 1;
    m_isEmplaced = m_displaceCountdown = m_isDisplacing = 0;
    return;
  }
  // OnMoveStart may come every second while the unit digs out. Without this return each call would
  // restart the countdown and it would not reach zero.
  if (m_isDisplacing) return;
  if (!m_isEmplaced || qor::App().IsBuilder()) {
    SetEmplacedNow(false);
    return;
  }
  m_displaceCountdown = SkillSeconds(vcap->m_timeToDisplace, factor);
  m_isDisplacing = 1;
  // The emplaced state is lost when the displacing starts, not when its countdown ends.
  m_isEmplaced = m_emplaceCountdown = m_isEmplacing = 0;
}

void CUCapEmplace::SetEmplacedNow(bool on) {
  m_emplaceCountdown = m_isEmplacing = m_displaceCountdown = m_isDisplacing = 0;
  // Do-not-emplace wins over a request to dig in; a request to leave the position is carried out
  // either way.
  m_isEmplaced = on && !m_doNotEmplace ? 1 : 0;
}

CUCapBreacher::CUCapBreacher() { m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Breaching Grey"); }

CUCapBreacher::~CUCapBreacher() = default;

void CUCapBreacher::Serialize(CArchive& ar) {
  ar.Short(m_breachIndex);
  ar.Short(m_obstacleIndex);
  ar.Short(m_obstacleSide);
  ar.Float(m_breachAngle);
  ar.Flag(m_isBreaching);
}

void CUCapBreacher::ResetBreachTarget() {
  // The value -99 means that no breach or obstacle is chosen; 0 would be a usable index.
  m_breachIndex = m_obstacleIndex = m_obstacleSide = -99;
  m_breachAngle = 0.0f;
  m_isBreaching = 0;
}

CUCapEngineer::CUCapEngineer(const CVCapEngineer* vcap) {
  // Without a vehicle record the stock keeps the member's default.
  if (vcap) m_breachesRemaining = vcap->m_numberBreaches;
}

void CUCapEngineer::Serialize(CArchive& ar) {
  // The breacher's part comes first in the record, and the remaining breaches are stored before
  // the countdown. Keep this order.
  CUCapBreacher::Serialize(ar);
  ar.Flag(m_newLaneNeeded);
  ar.Short(m_breachesRemaining);
  ar.Short(m_breachCountdown);
}

// The remaining breaches are left alone: giving up a target does not refill the stock.
void CUCapEngineer::ResetBreachTarget() {
  CUCapBreacher::ResetBreachTarget();
  m_newLaneNeeded = 0;
  m_breachCountdown = 0;
}

int CUCapEngineer::CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap,
                                                 CQorDatabase* db, std::string& report) {
  // The stock is matched to the vehicle only during deployment. Later a lower number can simply
  // mean breaches already used, and matching would give them back.
  if (!vcap || !qor::App().IsDeploymentPhase()) return 0;
  const int breaches = static_cast<CVCapEngineer*>(vcap)->m_numberBreaches;
  if (m_breachesRemaining == breaches) return 0;
  // With 2 breaches left and 4 in the vehicle's record, the stock becomes 4 and 1 reports the
  // change; a second call finds them equal and returns 0. The caller must pass an engineer record,
  // as the cast is not checked.
  m_breachesRemaining = breaches;
  return 1;
}

// The load result is kept because the marker methods below test it before they use m_marker.
CUCapMineLayer::CUCapMineLayer() { m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Deploy Mines Green"); }

CUCapMineLayer::CUCapMineLayer(const CVCapMineLayer* vcap) : CUCapMineLayer() {
  if (vcap) m_minefieldsRemaining = vcap->m_numberOfMines;
}

CUCapMineLayer::~CUCapMineLayer() = default;

void CUCapMineLayer::Serialize(CArchive& ar) {
  ar.Short(m_deployCountdown);
  ar.Short(m_minefieldsRemaining);
  ar.Float(m_targetX);
  ar.Float(m_targetY);
  ar.Flag(m_isDeploying);
  ar.Span(m_deployTime);
}

void CUCapMineLayer::AddMenuCommands(qor::UnitMenu* menu) {
  if (qor::UnitMenu* actions = menu ? menu->GetSubMenu(qor::unit_menu::kActions) : nullptr) {
    actions->AppendItem("D&eploy Mines", 33342);
  }
}

void CUCapMineLayer::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  // The number of minefields is not reset here. A zero m_deployTime lets a layer of a side other
  // than 0 try to start from the first update.
  m_deployCountdown = 0;
  m_targetX = m_targetY = 0.0f;
  m_isDeploying = 0;
  m_deployTime = CTimeSpan();
}

namespace {

// Never again: the time a computer side's layer that failed waits for.
const CTimeSpan kNever(86313600);

const CVCapMineLayer* MineLayerOf(CQorDatabase* db, const CUnit* unit) {
  CVehicle* vehicle = db && unit ? unit->GetVehicle(db) : nullptr;
  return vehicle ? dynamic_cast<const CVCapMineLayer*>(vehicle->FindCapability(qor::vcap::kMineLayer))
                 : nullptr;
}

// Within the layer's reach: not beyond its range and, with a minimum range,
// beyond one mine width.
bool InLayingRange(const CVCapMineLayer& vcap, float dx, float dy) {
  // The distance is a straight line. With a range of 500, a width of 100 and the minimum in use,
  // 100 is refused, 101 and 500 are accepted, and 501 is refused.
  const float distance = std::hypot(dx, dy);
  if (distance > static_cast<float>(vcap.m_maxRange)) return false;
  return !(vcap.m_useMinRange && distance <= static_cast<float>(vcap.m_width));
}

}  // namespace

// Command 0 stops the laying and may store a new target; any other command starts the countdown.
// Returns 1 only when a countdown was started.
int CUCapMineLayer::StartDeploy(CQorDatabase* db, CUnit* unit, int unitIndex, int arrayIndex, int command,
                                float x, float y) {
  // Done before the null checks, so a stop order works even without a database or unit.
  if (command == 0) m_isDeploying = 0;
  if (!db || !unit) return 0;
  // The builder's test clock takes the plain time, whatever the crew's skill.
  const float factor =
      qor::App().IsBuilder() ? 1.0f : qor::UnitTrainingFactor(unitIndex, arrayIndex, unit->m_side, 0x80);
  const CVCapMineLayer* vcap = MineLayerOf(db, unit);
  if (!vcap) return 0;
  // Coordinates that are not both positive mean that no new target is given, which is how Update
  // asks for the stored one with -99.
  if (x > 0.0f && y > 0.0f && (x != m_targetX || y != m_targetY)) {
    // A target out of reach is refused before anything is stored, so the earlier target stays.
    if (!InLayingRange(*vcap, x - unit->m_x, y - unit->m_y)) return 0;
    m_targetX = x;
    m_targetY = y;
    if (command == 0) return 0;
  } else if (command == 0 || m_isDeploying) {
    // Repeating the order with the same target does not restart a running countdown; a new target
    // in reach does restart it.
    return 0;
  }
  // A target is set only when both coordinates are above zero, and InitForGame leaves them at 0.
  if (!(m_targetX > 0.0f && m_targetY > 0.0f)) {
    m_isDeploying = 0;
    return 0;
  }
  m_isDeploying = 1;
  m_deployCountdown = SkillSeconds(vcap->m_timeToDeploy, factor);
  return 1;
}

int CUCapMineLayer::Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                           CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                           qor::UnitsComponent* units, int unitIndex, int arrayIndex) {
  // Moving off cancels the laying instead of pausing it; the next start begins with the full time.
  if (!db || !unit || !unit->IsHaltedAtNode()) {
    m_isDeploying = 0;
    return 0;
  }
  const CVCapMineLayer* vcap = MineLayerOf(db, unit);
  if (!vcap) {
    m_isDeploying = 0;
    return 0;
  }
  if (!m_isDeploying) {
    // Side 0 lays mines only when ordered. The other sides start by themselves once the game time
    // reaches m_deployTime.
    if (unit->m_side == 0) return 0;
    if (qor::App().GetElapsedGameTime() < m_deployTime) return 0;
    if (!StartDeploy(db, unit, unitIndex, arrayIndex, 1, -99.0f, -99.0f)) {
      // A failed start is not tried again every second: the wait becomes 86313600 seconds, which
      // is 999 days.
      m_deployTime = kNever;
      return 0;
    }
  }
  // The range is checked on each update because a stored target may have been chosen from another
  // position.
  if (!InLayingRange(*vcap, m_targetX - unit->m_x, m_targetY - unit->m_y)) {
    m_isDeploying = 0;
    m_deployTime = kNever;
    return 0;
  }
  if (m_deployCountdown != 0) {
    // Reaching zero does not lay the mines yet; that happens in the next update. A countdown of 30
    // with steps of 20 goes to 10, then 0, and the third call lays the fields.
    m_deployCountdown = std::max(m_deployCountdown - seconds, 0);
    return 0;
  }
  m_isDeploying = 0;
  // Every remaining field goes down at once, at the one point, across the
  // line from the layer to the target.
  const float across = qor::WrapAngle(std::atan2(m_targetX - unit->m_x, m_targetY - unit->m_y) + 1.570796f,
                                      {0.0f, 6.2831855f, 6.2831855f, false, true, true});
  // Turns radians into units of 6400 to the full circle. For a target straight along positive y,
  // atan2 gives 0, the quarter turn makes it 1.5708, and the result is 1600.
  const int orientation = static_cast<int>(across * 1018.5916f + 0.5f);
  // The builder's test clock uses the fields up without laying any.
  qor::DocumentServices* document = qor::App().IsBuilder() ? nullptr : qor::App().GetDocumentServices();
  // The count drops on each pass whether or not a field was laid, so the loop ends and the stock
  // is then used up.
  while (m_minefieldsRemaining > 0) {
    if (m_targetX > 0.0f && m_targetY > 0.0f && document) {
      document->LayMinefield(vcap->m_width, vcap->m_length, vcap->m_density, vcap->m_reservedFlag,
                             vcap->m_reservedValue, m_targetX, m_targetY, orientation, unit->m_side);
    }
    m_deployTime = kNever;
    --m_minefieldsRemaining;
  }
  return 0;
}

std::string CUCapMineLayer::GetStatusText() const {
  if (m_isDeploying) {
    std::string text = "- Deploying mines\r\n";
    // The time line is left out at zero, the state between the end of the countdown and the update
    // that lays the fields.
    if (m_deployCountdown > 0) text += "- Time to deploy: " + std::to_string(m_deployCountdown) + " s\r\n";
    return text;
  }
  // An idle layer with fields left has nothing to report and returns an empty text.
  if (m_minefieldsRemaining <= 0) return "- Cannot deploy.  No minefields remaining\r\n";
  return {};
}

void CUCapMineLayer::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                 float scale, float heading) {
  if (m_isDeploying && m_markerLoaded)
    qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale);
}

bool CUCapMineLayer::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                float scale, bool visible, int display, float heading) {
  // The order matters: the marker is drawn only after it was placed for the current position and
  // scale, and a failed placement skips the drawing.
  return m_isDeploying && m_markerLoaded &&
         qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale) &&
         qor::DrawPlacedSprite(*m_marker, map);
}

bool CUCapMineLayer::HitTestMarker(int x, int y, bool skip) {
  // The marker can be hit only while laying is under way, the same condition under which it is
  // drawn.
  return m_isDeploying && m_markerLoaded && m_marker->HitTest(x, y);
}
