// Halting and resuming, the unit's heading, and the edits of its path.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"

namespace {

bool InDeployment() { return qor::App().IsDeploymentPhase(); }

}  // namespace

void CUnit::StartGame(int unitIndex, int arrayIndex, uint32_t clockStamp, int reserved, CQorDatabase* db,
                      std::vector<std::string>* soundNames) {
  CVehicle* vehicle = GetVehicle(db);
  // The capabilities' sounds too (an engineer's breach, a gun's shot).
  if (vehicle && soundNames) vehicle->CollectSoundNames(soundNames);
  // The sounds are gathered before this test, so a destroyed unit still contributes its names but
  // gets no clock or movement state.
  if (m_destroyed) return;
  m_clockStamp = m_fireClockStamp = clockStamp;
  m_carryMs = m_fireCarryMs = 0;
  // Comes before the halt or resume below, so it judges the unit by the m_stopped and m_timeToMove
  // it arrived with.
  TakeStartingSpeed(vehicle);
  if (!m_path->IsEmpty()) {
    if (m_path->GetAt(0)->HasStop()) {
      Halt(unitIndex, arrayIndex, db);
    } else {
      ResumeFromStop(unitIndex, arrayIndex, db, false);
    }
  }
  // The rest is a fresh start that belongs to deployment: weapons are rebuilt from the vehicle and
  // the dug-in state is dropped. A unit starting in play keeps what it has.
  if (!InDeployment()) return;
  UpdateHeading(unitIndex, arrayIndex, db);
  m_dugIn = 0;
  m_holeIndex = -99;
  m_mopp4 = 0;
  m_reservedSpan = CTimeSpan();
  m_moppDegradation = 0.0f;
  m_weapons->RebuildFromVehicle(m_vehicleIndex, db, 0);
  m_capabilities->OnClockStart(reserved, db, this);
}

// A halted unit, or one whose m_timeToMove is not zero, keeps its present m_speed.
void CUnit::TakeStartingSpeed(const CVehicle* vehicle) {
  if (vehicle && !IsHaltedAtNode() && m_timeToMove == 0)
    m_speed = m_sprint ? vehicle->m_sprintSpeed : vehicle->m_speed;
}

// Puts the stop on the first node, loads the vehicle's timers, tells the capabilities and
// refreshes the heading. A null database makes it do nothing.
void CUnit::Halt(int unitIndex, int arrayIndex, CQorDatabase* db) {
  if (!db) return;
  CVehicle* vehicle = GetVehicle(db);
  // An aircraft that cannot hover keeps flying toward its orbit point.
  if (!InDeployment()) {
    auto* wing = static_cast<CUCapFixedWing*>(m_capabilities->FindCapability(qor::vcap::kFixedWing));
    auto* vwing =
        vehicle ? dynamic_cast<CVCapFixedWing*>(vehicle->FindCapability(qor::vcap::kFixedWing)) : nullptr;
    // An orbit point counts as set when both coordinates are above zero, and as reached when it
    // equals the position exactly. IsFixedWingInFlight applies the same test, so the two must
    // change together.
    if (wing && (!vwing || !vwing->m_VTOL) && wing->m_orbitX > 0 && wing->m_orbitY > 0 &&
        (wing->m_orbitX != m_x || wing->m_orbitY != m_y)) {
      // The halt turns into a move: the stop order comes off again and the capabilities are told
      // of a start instead of a halt.
      if (CNode* first = m_path->GetAt(0)) first->RemoveNodeOrders(qor::node_order::kStop);
      m_defilade = m_timeToMove = m_stopped = 0;
      m_capabilities->OnMoveStart(db, m_vehicleIndex, unitIndex, arrayIndex, m_side);
      return;
    }
  }
  if (CNode* first = m_path->GetAt(0)) {
    first->AddNodeOrder(qor::node_order::kStop);
    if (m_side != 0) first->Orders().SetHold(true);
  }
  // In deployment a unit that is already stopped skips the timers and OnHalt, so repeated halts do
  // not reload them. In play every call reloads them, so FollowFirstNode and RunNodeOrders test
  // m_stopped first.
  if (!(m_stopped && InDeployment())) {
    if (!vehicle) return;
    m_timeToMove = vehicle->m_timeToMove;
    m_defiladeCountdown = vehicle->m_timeToEnterDefilade;
    m_capabilities->OnHalt(db, m_vehicleIndex, unitIndex, arrayIndex, m_side);
  }
  // Set before UpdateHeading, which can itself call Halt when it drops a node but does so only
  // while m_stopped is zero; otherwise the unit could be halted a second time.
  m_stopped = 1;
  UpdateHeading(unitIndex, arrayIndex, db);
}

// In play the stop order and defilade go, but m_stopped and what is left of m_timeToMove remain,
// and CanMoveOn stays false until that time is used up. Deployment or force clears both at once.
void CUnit::ResumeFromStop(int unitIndex, int arrayIndex, CQorDatabase* db, bool force) {
  if (CNode* first = m_path->GetAt(0)) {
    first->RemoveNodeOrders(qor::node_order::kStop);
    m_defilade = 0;
  }
  if (InDeployment() || force) {
    m_timeToMove = 0;
    m_stopped = 0;
  }
  m_capabilities->OnMoveStart(db, m_vehicleIndex, unitIndex, arrayIndex, m_side);
}

// Takes the heading from the first leg, else from the middle of the field of fire, else zero, and
// hands it to the capabilities with the sector, or with -99 twice when none is set. It can also
// shorten the path and halt the unit, so node pointers held by a caller may be stale afterwards.
void CUnit::UpdateHeading(int unitIndex, int arrayIndex, CQorDatabase* db) {
  if (!db) return;
  // A remote player's units take their state from the peers.
  if (m_side != 0 && qor::App().State().multiplayerSession) return;
  CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) return;
  // A reached node lying on the next one is passed at once.
  while (m_path->GetSize() >= 2) {
    const CNode* a = m_path->GetAt(0);
    const CNode* b = m_path->GetAt(1);
    if (a->m_x != b->m_x || a->m_y != b->m_y) break;
    m_path->RemoveFirstNode(false);
    // The node that moves to the front may carry a stop of its own. Halt calls back into
    // UpdateHeading, which is why the loop fetches size and nodes anew on each pass.
    if (m_path->GetAt(0)->HasStop() && !m_stopped) Halt(unitIndex, arrayIndex, db);
  }
  if (m_path->GetSize() >= 2) {
    m_heading = m_path->GetFirstLegHeading();
  } else if (m_fieldOfFireSet) {
    // For a sector from 6100 to 500 the mean is 3300, which points the opposite way; adding 3200
    // gives 6500, and the remainder after 6400 is 100, the true middle.
    float h = (m_sectorLeft + m_sectorRight) * 0.5f;
    if (m_sectorLeft > m_sectorRight) h += 3200.0f;  // a sector across north
    h = std::fmod(h, 6400.0f);
    if (h < 0.0f) h += 6400.0f;
    // The factor is two pi divided by 6400, from mils to radians: 1600 becomes about 1.5708.
    m_heading = h * 0.0009817477f;
  } else {
    m_heading = 0.0f;
  }
  m_capabilities->SetHeadingAndSector(vehicle, m_heading, db, m_fieldOfFireSet ? m_sectorLeft : -99,
                                      m_fieldOfFireSet ? m_sectorRight : -99);
}

// Sets the heading without asking the path or the sector, so the next UpdateHeading that runs
// through replaces it.
void CUnit::SetHeading(float heading, CQorDatabase* db) {
  m_heading = heading;
  if (CVehicle* vehicle = GetVehicle(db)) {
    m_capabilities->SetHeadingAndSector(vehicle, m_heading, db, m_fieldOfFireSet ? m_sectorLeft : -99,
                                        m_fieldOfFireSet ? m_sectorRight : -99);
  }
}

// The turn is relative, so the first update makes m_heading current before it is added. The second
// passes heading and sector to the capabilities again once the aim has changed.
void CUnit::SetFacing(float turn, CQorDatabase* db, int unitIndex, int arrayIndex) {
  UpdateHeading(unitIndex, arrayIndex, db);
  m_capabilities->AimAt(GetVehicle(db), m_heading, m_heading + turn, false);
  UpdateHeading(unitIndex, arrayIndex, db);
}

void CUnit::ClearTurretAim(int value, CQorDatabase* db, int unitIndex, int arrayIndex) {
  m_capabilities->ClearAimOffset(value);
  UpdateHeading(unitIndex, arrayIndex, db);
}

int CUnit::SetPosition(float x, float y, int unitIndex, int arrayIndex, CQorDatabase* db, CQorGameMap* map,
                       bool positionOnly, bool keepCarrier) {
  if (const CElevationMap* emp = map ? map->GetElevationMap() : nullptr) {
    x = std::clamp(x, 0.0f, static_cast<float>(emp->m_width));
    y = std::clamp(y, 0.0f, static_cast<float>(emp->m_height));
  }
  // The previous position moves along, so no distance is left between the two after the jump.
  m_x = m_previousX = x;
  m_y = m_previousY = y;
  // The path, suppression, heading and carrier link stay untouched in this mode.
  if (positionOnly) return 1;
  if (m_path->IsEmpty()) {
    m_path->ResetToPoint(x, y, m_side != 0);
  } else {
    // The path is both source and target here, so CopyTranslated must cope with being given its
    // own array.
    m_path->CopyTranslated(*m_path, x, y, map);
  }
  m_suppression = 0;
  UpdateHeading(unitIndex, arrayIndex, db);
  // This resets the link held on the unit itself. A dismount keeps its link in its capability, and
  // the capabilities receive keepCarrier in the next call.
  if (!keepCarrier) ClearCarrierRef();
  return m_capabilities->OnRelocated(x, y, db, map, keepCarrier) ? 1 : 0;
}

// Copies the source's nodes relative to the unit's present position. Without a database the path
// is taken over but not acted on, so heading and stop state stay as they were.
int CUnit::AdoptPath(int unitIndex, int arrayIndex, const CNodeArray* source, CQorDatabase* db,
                     CQorGameMap* map, bool keepFirstOrders) {
  if (!source) return 0;
  const int result = keepFirstOrders ? m_path->CopyWithStart(*source, m_x, m_y, map)
                                     : m_path->CopyTranslated(*source, m_x, m_y, map);
  if (db) RestartPath(unitIndex, arrayIndex, db);
  return result;
}

// Takes the nodes as they are, without fitting them to the unit's position. A null or empty source
// leaves the old path in place and returns -99, success returns 0.
int CUnit::ReplacePath(int unitIndex, int arrayIndex, const CNodeArray* source, CQorDatabase* db) {
  if (!source || source->IsEmpty()) return -99;
  if (source != m_path.get()) m_path = std::make_unique<CNodeArray>(*source);
  FollowFirstNode(unitIndex, arrayIndex, db);
  UpdateHeading(unitIndex, arrayIndex, db);
  return 0;
}

// Passes inLine on as keepFirstOrders and narrows the result to 0 or 1; a null or empty path
// changes nothing.
int CUnit::AppendPathPoint(int unitIndex, int arrayIndex, const CNodeArray* path, CQorDatabase* db,
                           CQorGameMap* map, bool inLine) {
  if (!path || path->IsEmpty()) return 0;
  return AdoptPath(unitIndex, arrayIndex, path, db, map, inLine) != 0 ? 1 : 0;
}

void CUnit::RestartPath(int unitIndex, int arrayIndex, CQorDatabase* db) {
  if (!db) return;
  // Goes first because it may drop nodes lying on one another, and the stop order must be read
  // from the node that is then in front.
  UpdateHeading(unitIndex, arrayIndex, db);
  FollowFirstNode(unitIndex, arrayIndex, db);
}

// Brings the unit's state in line with the first node's stop order. In play it acts on a mismatch
// alone, so timers are not reloaded needlessly; in deployment it applies the state again every
// time.
void CUnit::FollowFirstNode(int unitIndex, int arrayIndex, CQorDatabase* db) {
  if (m_path->IsEmpty()) return;
  const bool deployment = InDeployment();
  const bool stop = m_path->GetAt(0)->HasStop();
  if (stop && (!m_stopped || deployment)) {
    Halt(unitIndex, arrayIndex, db);
  } else if (!stop && (m_stopped || deployment)) {
    ResumeFromStop(unitIndex, arrayIndex, db, false);
  }
}

// A missing platoon hands BuildFromPlatoonPath a null path, which that method must accept. Heading
// and stop state are refreshed whatever the result.
int CUnit::AssignPlatoonPath(CHierarchyPlatoon* platoon, CHierarchyPlatoon*, CQorDatabase* db,
                             CQorGameMap* map, qor::UnitsComponent* units, int unitIndex, int arrayIndex,
                             int option) {
  const CNodeArray* path = platoon ? platoon->m_path.get() : nullptr;
  const int result =
      m_path->BuildFromPlatoonPath(path, this, db, units, unitIndex, arrayIndex, map, option != 0);
  RestartPath(unitIndex, arrayIndex, db);
  return result;
}

// Jumps to the second node, runs that node's orders and then drops the node left behind. A path of
// fewer than two nodes has nowhere to go and returns false.
bool CUnit::AdvanceToNextNode(CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units, int unitIndex,
                              int arrayIndex) {
  if (m_path->GetSize() < 2) return false;
  CNode* next = m_path->GetAt(1);
  m_x = next->m_x;
  m_y = next->m_y;
  RunNodeOrders(next, db, map, units, unitIndex, arrayIndex);
  // The reached node moves to the front with its stop order still in its list, so a halt made by
  // its orders remains visible to IsHaltedAtNode.
  const int removed = m_path->RemoveFirstNode(false);
  // With one node left there is no leg to head along, so UpdateHeading is not called and cannot
  // turn the unit to its sector or to zero.
  if (m_path->GetSize() <= 1) return removed != 0;
  UpdateHeading(unitIndex, arrayIndex, db);
  const CNode* first = m_path->GetAt(0);
  return (first && first->HasStop()) || removed != 0;
}

// Runs a node's orders from front to back. A stop stays in the list, while toggles are taken out
// as they act. The node need not belong to the unit's path, as ApplyNodeOrder passes a copy.
void CUnit::RunNodeOrders(CNode* node, CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units,
                          int unitIndex, int arrayIndex) {
  if (!node || !db) return;
  const bool deployment = InDeployment();
  if (!node->HasStop() && (m_stopped || deployment)) ResumeFromStop(unitIndex, arrayIndex, db, false);
  CNodeOrderArray& orders = node->Orders();
  int i = 0;
  while (i < orders.GetSize()) {
    CNodeOrder* order = orders.GetAt(i);
    const int type = order ? order->GetTypeId() : 0;
    if (type == qor::node_order::kStop) {
      if (!m_stopped || deployment) Halt(unitIndex, arrayIndex, db);
      const CNOrdStartTime* wait = orders.FirstStartTime();
      CNode* first = m_path->GetAt(0);
      // Halt puts its stop on the path's first node, which may not be the node being run, so for
      // sides other than 0 the start time is carried over to it.
      if (m_side != 0 && wait && first && first != node) first->SetStartTime(wait->m_startTime);
    } else if (type == qor::node_order::kToggle) {
      auto* toggle = static_cast<CNOrdToggleOrder*>(order);
      // The three values are read out now because the order must not be used once it has been
      // removed from the list.
      const int bit = toggle->m_toggleType;
      const bool on = toggle->m_switchOn != 0;
      const bool off = toggle->m_switchOff != 0;
      // A toggle acts once: it is gone before the command can change the node.
      orders.RemoveAt(i);
      ApplyCommand(bit, db, map, units, unitIndex, arrayIndex, on, off);
      // The following order has moved into this slot, so the index must not advance or that order
      // would be skipped.
      continue;
    }
    ++i;
  }
}

// With runNow the node itself is left alone and the source's orders act at once; otherwise copies
// join the node's own orders. All the pointers must be set in both cases.
void CUnit::ApplyNodeOrder(CNode* node, const CNode* source, CQorDatabase* db, qor::UnitsComponent* units,
                           CQorGameMap* map, bool runNow, int unitIndex, int arrayIndex) {
  if (!node || !source || !db || !units || !map) return;
  if (runNow) {
    // The source's toggles act on this unit without being used up.
    CNode copy(*source);
    RunNodeOrders(&copy, db, map, units, unitIndex, arrayIndex);
  } else {
    node->Orders().AppendCopiesOf(&source->Orders());
  }
}
