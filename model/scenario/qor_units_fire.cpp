// Fire missions of the units component: the fire order over a selection
// (converged, linear and open sheaves), the Fire Mission Log, rounds and
// bursts offered to the units, the guidance of precision rounds, and the
// services that look at units against a point (ammunition transfer, mine
// laying).
#include <cmath>
#include <memory>
#include <vector>

#include "common/app_services.h"
#include "common/record_lines.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/combat_support.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// Without an application object this is false, so the callers below then treat all three sides as
// handled locally.
bool InSession() { return qor::HasApp() && qor::App().State().multiplayerSession; }

// Rounds that every taker fires at the one point, whatever the sheaf.
constexpr int kPointMunitions = qor::kMunitionChemical | qor::kMunitionFASCAM | qor::kMunitionPGM;

// Keeps a unit together with the index and plan it was found under, because LayMinesAt must pass
// those numbers on with the call.
struct Address {
  int unit;
  int plan;
  CUnit* u;
};

}  // namespace

// Gives the aim point of unit k out of n, with k counted from 1. Sheaf 0 puts every unit on the
// target and sheaf 2 spreads them round a circle. Any other value, and a circle asked for a single
// unit, uses the line. Both output pointers are written unconditionally, so they must not be null.
void CQorUnits::SheafPoint(int sheaf, int attitude, int length, int k, int n, float x, float y, float* ax,
                           float* ay) {
  // The length is cut to a tenth to match the coordinates: 1000 gives a diameter or line of 100.
  const float f = static_cast<float>(length) * 0.1f;
  // With f = 100 and n = 4 the angles are 0, 90, 180 and 270 degrees, so the points are (x, y-50),
  // (x-50, y), (x, y+50) and (x+50, y).
  if (sheaf == 2 && n >= 2) {
    // Evenly round a circle of diameter f, the first due south of the target.
    const float a = static_cast<float>(k - 1) * 6.2831855f / static_cast<float>(n);
    *ax = x - f / 2.0f * std::sin(a);
    *ay = y - f / 2.0f * std::cos(a);
    return;
  }
  if (sheaf == 0) {
    *ax = x;
    *ay = y;
    return;
  }
  // Along a line through the target at the attitude (mils from the y axis
  // towards x), the units spaced evenly and none at the ends.
  const float angle = static_cast<float>(attitude) * 0.000981747f;
  // Dividing by n + 1 keeps the ends free. With f = 100, n = 3 and attitude 0, c is 25 and the
  // points lie at y-25, y and y+25. A single unit gets c = 50 and so lands on the target itself.
  const float c = f / static_cast<float>(n + 1);
  // The start of the line lies half its length back from the target. An attitude of 1600 is a
  // quarter turn and lays the line along the x axis.
  const float sx = x - f / 2.0f * std::sin(angle);
  const float sy = y - f / 2.0f * std::cos(angle);
  *ax = sx + static_cast<float>(k) * c * std::sin(angle);
  *ay = sy + static_cast<float>(k) * c * std::cos(angle);
}

// Finds a friendly unit under the point that can take the current fire order, and returns its
// index or -99. The search is refused unless friendly units are included and side comes in as -1
// (not chosen) or 0. The plan and side outputs are written only on a hit.
int CQorUnits::FindFireUnitAt(int x, int y, CQorDatabase* db, int* plan, int* side, bool includeFriendly) {
  if (!includeFriendly || !side || (*side != -1 && *side != 0)) return -99;
  CUnitArray* friendly = GetFriendlyUnits();
  if (!friendly) return -99;
  // The ammunition the fire order names decides which units may take it.
  std::string ammoName;
  if (db && qor::HasApp()) {
    // The first ammunition that shares a bit with the ordered round type gives the name, so
    // database order decides between several matches. The list ends at the first null. With no
    // match the name stays empty.
    for (int i = 0; const CIFAmmo* ammo = db->GetIFAmmo(i); ++i) {
      if (ammo->m_munitionType & qor::App().State().fireOrder.roundType) {
        ammoName = ammo->m_name;
        break;
      }
    }
  }
  const int hit = friendly->HitTestFireMission(x, y, 0, ammoName, db, this);
  if (hit == -99) return -99;
  if (plan) *plan = 0;
  *side = 0;
  return hit;
}

// Queues the current fire order on the selection and returns 1 on success, 0 otherwise. Line and
// circle sheaves go through DistributeSheaf; everything else is offered to the units at the one
// point. The log is refreshed only after success, since a refusal adds nothing to show.
int CQorUnits::OrderFireMission(CTaskOrgArray* selection, float x, float y, CQorDatabase* db,
                                CQorGameMap* map, CFireMissionArray* missions) {
  if (!selection || !qor::HasApp()) return 0;
  const qor::FireOrderSettings& order = qor::App().State().fireOrder;
  const int side = selection->m_side;
  // Chemical, FASCAM and precision rounds skip the spreading even when a line or circle is set.
  if ((order.sheaf == 1 || order.sheaf == 2) && !(order.roundType & kPointMunitions)) {
    if (DistributeSheaf(selection, x, y, db) == 0) return 0;
    RefreshFireMissionLog(side, map, missions);
    return 1;
  }
  // One taker is enough for precision and illumination rounds. Illumination gets here only when
  // the sheaf is neither 1 nor 2, because it is not among the point munitions.
  const bool firstOnly = (order.roundType & (qor::kMunitionPGM | qor::kMunitionIllum)) != 0;
  int taken = 0;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    if (!entry || entry->IsHierarchyKind()) continue;
    CUnit* unit = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, side);
    if (!unit || !unit->CanFireMission(db)) continue;
    // Only a result of 1 counts as taken. A unit that refuses does not use up the single place: if
    // the first of three refuses and the second accepts, the third is not asked.
    if (unit->QueueFireMissionAt(x, y, db) != 1) continue;
    ++taken;
    if (firstOnly) break;
  }
  if (taken == 0) return 0;
  RefreshFireMissionLog(side, map, missions);
  return 1;
}

// Works in two passes, because the spacing depends on how many units will fire. The first pass
// collects them and the second gives each its own aim point, in selection order.
int CQorUnits::DistributeSheaf(CTaskOrgArray* selection, float x, float y, CQorDatabase* db) {
  if (!selection || !qor::HasApp()) return 0;
  const qor::FireOrderSettings& order = qor::App().State().fireOrder;
  std::vector<CUnit*> firing;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    if (!entry || entry->IsHierarchyKind()) continue;
    CUnit* unit = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side);
    if (!unit || !unit->CanFireMission(db)) continue;
    // Either indirect fire capability is enough, so units that fire on the move are spread along
    // with the others.
    if (!(unit->GetCapabilityBits() & (qor::vcap::kIndirectFire | qor::vcap::kMovingIndirectFire))) continue;
    firing.push_back(unit);
  }
  const int n = static_cast<int>(firing.size());
  if (n == 0) return 1;
  int taken = 0;
  // k runs from 1 because SheafPoint counts that way, hence the k - 1 into the vector.
  for (int k = 1; k <= n; ++k) {
    float ax = x, ay = y;
    // A lone unit is sent through the line case, which puts its aim point on the target whatever
    // length is set.
    SheafPoint(n == 1 ? 1 : order.sheaf, order.attitude, order.length, k, n, x, y, &ax, &ay);
    // The places were fixed by n beforehand, so a unit that refuses leaves its gap in the sheaf
    // and the others do not close up.
    if (firing[k - 1]->QueueFireMissionAt(ax, ay, db) == 1) ++taken;
  }
  return taken > 0 ? 1 : 0;
}

// Rebuilds the whole log text and returns 1 once the window has it. A closed log, or one showing
// another side, gives 0 and costs no gathering.
int CQorUnits::RefreshFireMissionLog(int side, CQorGameMap* map, CFireMissionArray* missions) {
  // The lines are gathered only for a log that is open on this side.
  if (!m_fireLog || !m_fireLog->IsOpen() || m_fireLogSide != side) return 0;
  // Lines and points are filled by the same calls, first for the missions in the array and then
  // plan by plan. They must stay in step, as the window pairs them up by position.
  std::vector<std::string> lines;
  std::vector<qor::FireLogPoint> points;
  if (missions) missions->AppendLogLines(side, map, lines, points);
  const std::vector<CUnitArray*> lists = SideLists(side);
  if (lists.empty()) return 0;
  for (size_t plan = 0; plan < lists.size(); ++plan)
    lists[plan]->ListFireMissionsAll(map, lines, points, static_cast<int>(plan));
  // A window that centres the map on a line takes each line's record too.
  if (auto* withRecords = dynamic_cast<qor::RecordLineWindow*>(m_fireLog.get())) {
    std::vector<qor::RecordLineWindow::LineRecord> records;
    records.reserve(points.size());
    for (const qor::FireLogPoint& p : points) records.push_back({p.x, p.y, p.a, p.b});
    withRecords->SetRecordLines(lines, records, side);
  } else {
    m_fireLog->SetLines(lines);
  }
  return 1;
}

// Works as a switch: a first request opens the log, a second for the same side closes it, and a
// request for another side keeps the window and changes what it shows.
void CQorUnits::ShowFireMissionLog(int side, CQorGameMap* map, CFireMissionArray* missions) {
  // A window that is no longer open is dropped first. Otherwise the next request for its side
  // would be taken as a wish to close it, and nothing would appear.
  if (m_fireLog && !m_fireLog->IsOpen()) m_fireLog.reset();
  if (!m_fireLog) {
    if (!HasUnits(side) || !qor::HasApp()) return;
    m_fireLog = qor::App().CreateFireMissionLog();
    if (!m_fireLog) return;
  } else if (m_fireLogSide == side) {
    // Asked again for the side it shows: it closes.
    m_fireLog.reset();
    return;
  }
  // The side must be stored before the refresh, which does nothing when its side differs from
  // m_fireLogSide.
  m_fireLogSide = side;
  RefreshFireMissionLog(side, map, missions);
}

int CQorUnits::UpdateFireMissionLog(CQorGameMap* map, CFireMissionArray* missions) {
  if (!m_fireLog || !m_fireLog->IsOpen()) return 0;
  return RefreshFireMissionLog(m_fireLogSide, map, missions);
}

void CQorUnits::UpdateOpenFireMissionLog() {
  if (!m_fireLog || !qor::HasApp()) return;
  CQorDoc* doc = qor::App().GetDocument();
  // Only the open document's component has its map and rounds in the air.
  if (!doc || doc->GetUnits() != this) return;
  UpdateFireMissionLog(doc->GetGameMap(), doc->GetFireMissions());
}

// Applies one landed round to the units. A precision round goes to GuidePrecisionMunition and
// touches no one else; other rounds are offered to every unit, which decides for itself through
// ApplyImpact. Without a database nothing happens, and without a document the obstacles and holes
// are passed as null.
void CQorUnits::ApplyRoundEffect(const CFireMission& round, CQorDatabase* db, CQorGameMap* map,
                                 CTimeSpan now) {
  if (!db) return;
  CQorDoc* doc = qor::HasApp() ? qor::App().GetDocument() : nullptr;
  qor::MapObstacles* obstacles = doc ? doc->GetObstacles() : nullptr;
  qor::HolesComponent* holes = doc ? doc->GetHoles() : nullptr;
  const CIFAmmo* ammo = db->GetIFAmmo(round.m_ammoIndex);
  if (ammo && (ammo->m_munitionType & qor::kMunitionPGM)) {
    // The guided round works on a copy: its aim point follows the target.
    CFireMission guided(round);
    GuidePrecisionMunition(&guided, db);
    return;
  }
  bool taken = false;
  for (int i = 0;; ++i) {
    // The list is fetched and measured again on every pass, so a change made during an impact is
    // seen before the next index is used.
    CUnitArray* friendly = GetFriendlyUnits();
    if (!friendly || i >= friendly->GetSize()) break;
    // The call stands to the left of the || so that it runs for each unit. The other way round,
    // the first hit would keep the rest from being offered the round.
    if (CUnit* unit = friendly->GetUnit(i))
      taken = unit->ApplyImpact(i, 0, &round, db, map, obstacles, holes, this, now) || taken;
  }
  // The player's report of an impact is posted here only when no friendly unit answered that the
  // round took effect on it.
  if (GetFriendlyUnits() && !taken) qor::PostSpotReport(qor::MakeArtilleryImpactReport(&round, db, now));
  // In a multiplayer session the round is applied to the friendly list alone.
  if (InSession()) return;
  for (int side : {2, 1}) {
    for (int plan = 0; plan < GetPlanCount(side); ++plan) {
      for (int i = 0;; ++i) {
        CUnitArray* list = GetPlan(side, plan);
        if (!list || i >= list->GetSize()) break;
        if (CUnit* unit = list->GetUnit(i))
          unit->ApplyImpact(i, plan, &round, db, map, obstacles, holes, this, now);
      }
    }
  }
}

// Offers a weapon's burst at a point to whole lists, friendly first and then every neutral and
// enemy plan. Returns 1 when all sides were offered it and 0 when a multiplayer session stopped it
// after the friendly list.
int CQorUnits::AnnounceFireMission(float x, float y, const CWeapon* weapon, CTimeSpan now, CQorGameMap* map,
                                   CQorDatabase* db, qor::MapObstacles* obstacles,
                                   qor::HolesComponent* holes) {
  if (CUnitArray* friendly = GetFriendlyUnits())
    friendly->ApplyBurstImpactAll(0, x, y, weapon, now, map, db, this, obstacles, holes);
  if (InSession()) return 0;
  for (int side : {2, 1}) {
    for (int plan = 0; plan < GetPlanCount(side); ++plan) {
      if (CUnitArray* list = GetPlan(side, plan))
        list->ApplyBurstImpactAll(plan, x, y, weapon, now, map, db, this, obstacles, holes);
    }
  }
  return 1;
}

// Looks for a target inside the footprint round the aim point, among the contacts of the firing
// side. The mission passed in is changed when a target is found, which is why ApplyRoundEffect
// hands over a copy.
void CQorUnits::GuidePrecisionMunition(CFireMission* mission, CQorDatabase* db) {
  if (!mission || !db) return;
  const CIFAmmo* ammo = db->GetIFAmmo(mission->m_ammoIndex);
  int radius = -1;
  // The radius starts at -1, so a footprint that was never filled in is refused along with a
  // negative one.
  if (!ammo || !ammo->GetPGMFootprint(radius) || radius < 0) return;
  // For a round in flight this field is read as the firing side, and must be 0 to 2 to choose the
  // contact lists.
  const int side = mission->m_sheafOrSide;
  if (side < 0 || side > 2) return;
  CUnitRefArray targets;
  for (const CUnitRefArray* list : SideContactLists(side)) {
    if (list) list->CollectWithinRadius(&targets, mission->m_targetX, mission->m_targetY, radius, this, true);
  }
  // Sorting comes first because the search takes the first target that an observer can designate.
  // It also removes the entries no round should be guided to.
  SortTargetsByValue(&targets, db);
  // With no designation the aim point is still the one ordered, so the report gives that place.
  if (!FindDesignatedTarget(mission, &targets, db)) {
    const CTimeSpan now = qor::HasApp() ? qor::App().GetElapsedGameTime() : CTimeSpan();
    qor::PostSpotReport(qor::MakeArtilleryImpactReport(mission, db, now));
  }
}

void CQorUnits::SortTargetsByValue(CUnitRefArray* targets, CQorDatabase* db) {
  if (!targets) return;
  // The list is emptied and rebuilt in place, so the entries are read from a copy.
  const CUnitRefArray copy(*targets);
  targets->RemoveAll();
  for (int k = 0; k < copy.GetSize(); ++k) {
    const CUnitRef* ref = copy.GetAt(k);
    CUnit* unit = ref ? GetUnit(ref->m_unitIndex, ref->m_arrayIndex, ref->m_side) : nullptr;
    // Units that no longer resolve or are unavailable drop out, as do vehicles with a zero
    // m_pgmEffect.
    if (!unit || unit->IsUnavailable(0)) continue;
    const CVehicle* vehicle = unit->GetVehicle(db);
    if (!vehicle || vehicle->m_pgmEffect == 0) continue;
    if (targets->Find(ref->m_unitIndex, ref->m_arrayIndex, ref->m_side)) continue;
    // The newcomer's target value against the listed entries' threat value.
    const int key = vehicle->m_targetValue;
    int at = targets->GetSize();
    for (int j = 0; j < targets->GetSize(); ++j) {
      const CUnitRef* listed = targets->GetAt(j);
      CUnit* other = listed ? GetUnit(listed->m_unitIndex, listed->m_arrayIndex, listed->m_side) : nullptr;
      const CVehicle* otherVehicle = other ? other->GetVehicle(db) : nullptr;
      if (otherVehicle && otherVehicle->m_threatValue < key) {
        at = j;
        break;
      }
    }
    targets->InsertAt(at, std::make_unique<CUnitRef>(*ref));
  }
}

// Tries the targets in list order and, for each, every observer of the firing side. The first pair
// that passes all tests gets the round, so an earlier target wins even if a later one has a nearer
// observer. Returns 1 when the round was applied.
int CQorUnits::FindDesignatedTarget(CFireMission* mission, CUnitRefArray* targets, CQorDatabase* db) {
  if (!mission || !targets || !db) return 0;
  const int side = mission->m_sheafOrSide;
  const std::unique_ptr<CTaskOrgArray> observers =
      CollectUnitsWithCapability(db, side, 0, qor::vcap::kObserver);
  if (!observers || observers->GetSize() == 0) return 0;
  for (int t = 0; t < targets->GetSize(); ++t) {
    const CUnitRef* ref = targets->GetAt(t);
    CUnit* target = ref ? GetUnit(ref->m_unitIndex, ref->m_arrayIndex, ref->m_side) : nullptr;
    if (!target) continue;
    for (int o = 0; o < observers->GetSize(); ++o) {
      const CTaskOrg* entry = observers->GetAt(o);
      CUnit* observer = entry ? GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, side) : nullptr;
      if (!observer || !observer->m_detections || !observer->IsObserverReady()) continue;
      // The observer must hold this target in its own detections, and as identified; a contact
      // known only to the side's list does not do.
      int unidentified = 0;
      if (!observer->m_detections->FindFlag(ref->m_unitIndex, ref->m_arrayIndex, ref->m_side,
                                            &unidentified) ||
          unidentified != 0)
        continue;
      if (observer->IsUnavailable(0)) continue;
      const CVehicle* vehicle = observer->GetVehicle(db);
      const auto* eye =
          vehicle ? dynamic_cast<const CVCapObserver*>(vehicle->FindCapability(qor::vcap::kObserver))
                  : nullptr;
      if (!eye) continue;
      // A moving target is held to the observer's moving range, a halted one to its ordinary
      // range.
      const bool moving = !target->m_stopped && target->m_speed > 0.0f;
      const int range = moving ? eye->m_movingRange : eye->m_range;
      const float dx = target->m_x - observer->m_x;
      const float dy = target->m_y - observer->m_y;
      // Adding 0.5 rounds to the nearest whole unit: 50.4 becomes 50 and is still within a range
      // of 50, while 50.6 becomes 51 and is not.
      const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy) + 0.5f);
      if (range < distance) continue;
      // The first designation guides the round onto the target.
      mission->m_targetX = target->m_x;
      // The aim point is moved before ApplyImpact and DesignateTarget, since both work from the
      // mission's new coordinates.
      mission->m_targetY = target->m_y;
      CQorDoc* doc = qor::HasApp() ? qor::App().GetDocument() : nullptr;
      const CTimeSpan now = qor::HasApp() ? qor::App().GetElapsedGameTime() : CTimeSpan();
      target->ApplyImpact(ref->m_unitIndex, ref->m_arrayIndex, mission, db, doc ? doc->GetGameMap() : nullptr,
                          doc ? doc->GetObstacles() : nullptr, doc ? doc->GetHoles() : nullptr, this, now);
      observer->DesignateTarget(db, mission->m_targetX, mission->m_targetY);
      return 1;
    }
  }
  return 0;
}

// Tries every supplier against every receiver of the same side and returns how many pairs agreed,
// so two suppliers and three receivers give at most 6.
int CQorUnits::TransferAmmunition(int receiverIndex, int receiverPlan, CTaskOrgArray* receivers,
                                  int supplierIndex, int supplierPlan, int side, CTaskOrgArray* suppliers,
                                  CQorDatabase* db) {
  // A null list means the single unit given by index and plan. A list that is present but empty
  // yields no units and does not fall back to that one.
  auto collect = [&](CTaskOrgArray* list, int index, int plan) {
    std::vector<CUnit*> out;
    if (!list) {
      if (CUnit* u = GetUnit(index, plan, side)) out.push_back(u);
      return out;
    }
    for (int i = 0; i < list->GetSize(); ++i) {
      const CTaskOrg* entry = list->GetAt(i);
      if (!entry || entry->IsHierarchyKind()) continue;
      if (CUnit* u = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, side)) out.push_back(u);
    }
    return out;
  };
  int pairs = 0;
  for (CUnit* supplier : collect(suppliers, supplierIndex, supplierPlan)) {
    if (!supplier->CanUploadAmmo()) continue;
    for (CUnit* receiver : collect(receivers, receiverIndex, receiverPlan)) {
      if (receiver == supplier || receiver->IsLocked(0x500000)) continue;
      const float dx = receiver->m_x - supplier->m_x;
      const float dy = receiver->m_y - supplier->m_y;
      // Exactly 60 is still near enough: offsets of 36 and 48 give 60 and pass.
      if (std::sqrt(dx * dx + dy * dy) > 60.0f) continue;
      if (supplier->CanTransferAmmo(receiver, db)) ++pairs;
    }
  }
  return pairs;
}

// Has one unit lay mines at the point. The candidates are tried in order and the first that
// succeeds ends the search, so a selection does not lay several fields on one spot.
bool CQorUnits::LayMinesAt(int unitIndex, int plan, int side, CTaskOrgArray* selection, float x, float y,
                           CQorDatabase* db, qor::MapObstacles* obstacles, qor::HolesComponent* holes) {
  std::vector<Address> layers;
  if (!selection) {
    if (CUnit* u = GetUnit(unitIndex, plan, side)) layers.push_back({unitIndex, plan, u});
  } else {
    for (int i = 0; i < selection->GetSize(); ++i) {
      const CTaskOrg* entry = selection->GetAt(i);
      if (!entry || entry->IsHierarchyKind()) continue;
      if (CUnit* u = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, side))
        layers.push_back({entry->m_unitIndex, entry->m_unitArrayIndex, u});
    }
  }
  for (const Address& a : layers) {
    if (a.u->CanDeployMines(true) && a.u->DeployMinesAt(x, y, obstacles, holes, db, a.unit, a.plan))
      return true;
  }
  return false;
}
