// The units component's part of a simulation pass: every side's units and
// hierarchies step, the results of the ticks are followed up (boarding and
// leaving carriers), the contact lists are rebuilt and filled by
// detection, the units fire one of each side in turn and the computer
// sides' guns pick their targets.
//
// A unit's tick and detection let one queued event through after each
// unit, so commands may run in the middle of a walk. The document refuses
// to restructure a unit list while a pass runs; the walks still re-read
// every list and its count after each unit and pass over what is missing.
#include <functional>
#include <vector>

#include "common/app_services.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/smoke.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"

namespace {

bool InSession() { return qor::HasApp() && qor::App().State().multiplayerSession; }

CUCapPersonnelCarrier* CarrierCapOf(CUnit* unit, int bit) {
  return unit && unit->m_capabilities
             ? static_cast<CUCapPersonnelCarrier*>(unit->m_capabilities->FindCapability(bit))
             : nullptr;
}

CUCapDismount* DismountCapOf(CUnit* unit) {
  return unit && unit->m_capabilities
             ? static_cast<CUCapDismount*>(unit->m_capabilities->FindCapability(qor::vcap::kDismount))
             : nullptr;
}

}  // namespace

void CQorUnits::StartUnits(uint32_t startTick, CQorGameMap* map, CQorDatabase* db) {
  for (int side : {0, 1, 2}) {
    const int count = side == 0 ? 1 : GetPlanCount(side);
    for (int plan = 0; plan < count; ++plan) {
      CUnitArray* list = side == 0 ? GetFriendlyUnits() : GetPlan(side, plan);
      if (list) list->StartGameAll(plan, startTick, 0, db, nullptr);
    }
  }
}

void CQorUnits::StartHierarchyOrders(const qor::OrderServices& services) {
  // In a multiplayer game the other sides' orders are their players'.
  const int sides = InSession() ? 1 : 3;
  for (int side = 0; side < sides; ++side) {
    CHierarchyArray* hierarchy = PresentHierarchy(side);
    if (!hierarchy) continue;
    // The array itself has no path: its companies and platoons start.
    for (int i = 0; i < hierarchy->GetChildCount(); ++i) {
      CHierarchyPlatoon* node = hierarchy->GetCompany(i);
      if (!node) node = hierarchy->GetPlatoon(i);
      if (node) node->StartOrders(services, false);
    }
  }
}

int CQorUnits::StepUnits(CQorGameMap* map, CQorDatabase* db, qor::MapObstacles* obstacles,
                         qor::HolesComponent* holes, int selectedIndex, int selectedPlan, int selectedSide,
                         CFireMissionArray* missions) {
  int changed = 0;
  qor::OrderServices services;
  services.units = this;
  services.obstacles = obstacles;
  services.holes = holes;
  services.db = db;
  services.map = map;
  // A side's hierarchy steps its platoons' orders, then its suppression.
  auto stepHierarchy = [&](int side) {
    if (CHierarchyArray* hierarchy = PresentHierarchy(side)) {
      hierarchy->OrdersTick(services);
      if ((hierarchy = PresentHierarchy(side)) != nullptr) hierarchy->TickSuppressOrder(services);
    }
  };
  if (GetFriendlyUnits()) {
    StepUnitArray(0, 0, map, obstacles, holes, db, selectedSide == 0 ? selectedIndex : -99, &changed,
                  missions);
    stepHierarchy(0);
  }
  // In a multiplayer game the other players' units take their states from
  // the peers; here only their shot markers age. This player's own states go
  // out first, then the states received since the last pass are set. (The
  // game's loop reads the peers' messages at the end of each pass.)
  const bool session = InSession();
  if (session) {
    SendUnitStateList();
    ApplyReceivedUnitStates(map);
  }
  for (int side : {1, 2}) {
    for (int plan = 0; plan < GetPlanCount(side); ++plan) {
      if (session) {
        if (CUnitArray* list = GetPlan(side, plan)) list->TickRemote();
        continue;
      }
      const int selected = selectedSide == side && selectedPlan == plan ? selectedIndex : -99;
      StepUnitArray(plan, side, map, obstacles, holes, db, selected, &changed, missions);
    }
    if (!session) stepHierarchy(side);
  }
  PostStepHierarchies(db, map, obstacles, holes);
  return changed;
}

void CQorUnits::StepUnitArray(int plan, int side, CQorGameMap* map, qor::MapObstacles* obstacles,
                              qor::HolesComponent* holes, CQorDatabase* db, int selectedIndex, int* changed,
                              CFireMissionArray* missions) {
  for (int i = 0;; ++i) {
    // Read again after every unit: its tick lets a queued event through.
    CUnitArray* list = side == 0 ? GetFriendlyUnits() : GetPlan(side, plan);
    if (!list || i >= list->GetSize()) break;
    CUnit* unit = list->GetUnit(i);
    if (!unit) continue;
    int arrived = 0;
    int flags = 0;
    const int bits =
        unit->Tick(map, db, obstacles, holes, i == selectedIndex, &arrived, &flags, this, i, plan);
    if (arrived && changed) *changed = 1;
    if (bits != 0) ApplyTickResults(bits, i, plan, side, map, obstacles, holes, db, missions);
    // Every event of the tick (arrived at a stop, blocked, met an obstacle,
    // breaching) goes to the unit's hierarchy, whose waits may end on it.
    if (flags != 0 && map && db) OrderHierarchyNode(flags, i, plan, side, map, db, obstacles, holes);
  }
}

void CQorUnits::ApplyTickResults(int bits, int unitIndex, int plan, int side, CQorGameMap* map,
                                 qor::MapObstacles* obstacles, qor::HolesComponent* holes, CQorDatabase* db,
                                 CFireMissionArray* missions) {
  CUnit* unit = GetUnit(unitIndex, plan, side);
  if (!unit) return;
  // A unit walking to a carrier that moves off gives up its boarding.
  if ((bits & 0x1) && unit->IsMountTransition() && !unit->CarriesUnits() && !unit->IsMounted()) {
    CUCapDismount* team = DismountCapOf(unit);
    const int carrierIndex = team ? team->m_carrierUnit : unit->m_carrierUnit;
    const int carrierArray = team ? team->m_carrierArray : unit->m_carrierArray;
    const int carrierSide = team ? team->m_carrierSide : unit->m_carrierSide;
    if (CUnit* carrier = GetUnit(carrierIndex, carrierArray, carrierSide)) {
      for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
        CUCapPersonnelCarrier* cap = CarrierCapOf(carrier, bit);
        if (cap && cap->m_mounting && cap->m_mountingUnit == unitIndex && cap->m_mountingUnitArray == plan &&
            cap->m_mountingSide == side)
          carrier->ResetCarrierLoading(db);
      }
    }
    if (team) team->ClearCarrier();
    unit->ClearCarrierRef();
  }
  // The carrier's dismount time ran out: the next passenger steps off.
  if (bits & 0x2) {
    qor::ObArray<CCarriedUnit> released;
    unit->UnloadCargo(db, &released, unitIndex, plan, true);
    for (int k = 0; k < released.GetSize(); ++k) {
      const CCarriedUnit* entry = released.GetAt(k);
      if (!entry) continue;
      CUnit* cargo = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, entry->m_side);
      unit = GetUnit(unitIndex, plan, side);
      if (!cargo || !unit) continue;
      if (cargo->PlaceDismounted(unit, db, map, entry->m_unitIndex, entry->m_unitArrayIndex)) {
        if (CHierarchyArray* h = PresentHierarchy(entry->m_side))
          h->MarkDismounted(this, entry->m_unitIndex, entry->m_unitArrayIndex, entry->m_side);
      } else {
        // No open ground: the passenger stays aboard for the next try.
        unit->AddCarriedUnit(*entry, this, db);
      }
    }
    unit = GetUnit(unitIndex, plan, side);
    if (!unit) return;
  }
  // The boarding unit is aboard.
  if (bits & 0x4) {
    int cargoIndex = -99, cargoArray = -99, cargoSide = -99;
    for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
      CUCapPersonnelCarrier* cap = CarrierCapOf(unit, bit);
      if (cap && cap->m_mounting && cap->m_mountingUnit != -99) {
        cargoIndex = cap->m_mountingUnit;
        cargoArray = cap->m_mountingUnitArray;
        cargoSide = cap->m_mountingSide;
        break;
      }
    }
    CUnit* cargo = GetUnit(cargoIndex, cargoArray, cargoSide);
    if (cargo && unit->LoadCargo(cargoIndex, cargoArray, cargoSide, unitIndex, plan, this, db, true)) {
      cargo->SetCarrierRef(unitIndex, plan, side, true);
      if (CHierarchyArray* h = PresentHierarchy(cargoSide)) {
        h->MarkMounted(this, cargoIndex, cargoArray, cargoSide);
        if (map && db) OrderHierarchyNode(4, cargoIndex, cargoArray, cargoSide, map, db, obstacles, holes);
      }
    }
    unit = GetUnit(unitIndex, plan, side);
    if (!unit) return;
  }
  // A computer side's passenger whose time came asks its carrier to unload.
  if ((bits & 0x8) && side != 0) {
    if (CUCapDismount* team = DismountCapOf(unit)) {
      if (team->m_carrierUnit != -99)
        DismountUnit(team->m_carrierUnit, team->m_carrierArray, team->m_carrierSide, db, map, false);
    }
    unit = GetUnit(unitIndex, plan, side);
    if (!unit) return;
  }
  // A carrier moving off lets the unit that was walking to it go.
  if ((bits & 0x10) && unit->m_pendingCarriedUnit != -99) {
    if (CUnit* cargo = GetUnit(unit->m_pendingCarriedUnit, plan, side)) {
      if (CUCapDismount* team = DismountCapOf(cargo)) {
        team->ClearCarrier();
      } else {
        cargo->ClearCarrierRef();
      }
    }
    unit->m_pendingCarriedUnit = -99;
  }
  if (bits & 0x80) UpdateFireMissionLog(map, missions);
}

int CQorUnits::DismountUnit(int carrierIndex, int plan, int side, CQorDatabase* db, CQorGameMap* map,
                            bool force) {
  CUnit* carrier = GetUnit(carrierIndex, plan, side);
  if (!carrier) return 0;
  const bool deployment = qor::App().IsDeploymentPhase();
  if (!deployment && !carrier->CarrierCanDismountAt(this, db, map) && !force) return 0;
  if (!carrier->CarriesUnits()) return 1;
  // In the deployment phase every passenger comes off at once; in battle
  // the unload starts and the passengers leave one by one as the carrier's
  // ticks report it.
  qor::ObArray<CCarriedUnit> released;
  carrier->UnloadCargo(db, &released, carrierIndex, plan, false);
  int result = 1;
  for (int k = 0; k < released.GetSize(); ++k) {
    const CCarriedUnit* entry = released.GetAt(k);
    CUnit* cargo = entry ? GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, entry->m_side) : nullptr;
    if (!cargo) {
      result = 0;
      break;
    }
    if (!cargo->PlaceDismounted(carrier, db, map, entry->m_unitIndex, entry->m_unitArrayIndex)) {
      // This one and every one after it stay aboard.
      for (int rest = released.GetSize() - 1; rest >= k; --rest) {
        if (const CCarriedUnit* back = released.GetAt(rest)) carrier->AddCarriedUnit(*back, this, db);
      }
      result = 0;
      break;
    }
    if (CHierarchyArray* h = PresentHierarchy(entry->m_side))
      h->MarkDismounted(this, entry->m_unitIndex, entry->m_unitArrayIndex, entry->m_side);
  }
  return result;
}

CUnitRefArray* CQorUnits::RebuildContactLists(CUnitRefArray** enemySeen, CUnitRefArray** neutralSeen) {
  for (auto& list : m_contacts) list = std::make_unique<CUnitRefArray>();
  if (enemySeen) *enemySeen = m_contacts[kEnemySeenByFriendly].get();
  if (neutralSeen) *neutralSeen = m_contacts[kNeutralSeenByFriendly].get();
  return m_contacts[kNeutralSeenByFriendly].get();
}

void CQorUnits::StepDetection(CQorGameMap* map, CQorDatabase* db, const CSmokeArray* smoke, float light) {
  // Observers of one list look at every plan of a target side; lists are
  // read again after each, as detection lets events through.
  const int threads = qor::HasApp() ? qor::App().GetSettings().GetInt("[detection threads]", 1) : 1;
  auto observe = [&](CUnitArray* observers, int targetSide, int contactList) {
    for (int plan = 0; plan < GetPlanCount(targetSide); ++plan) {
      CUnitArray* targets = GetPlan(targetSide, plan);
      if (observers) observers->DetectWithThreads(threads);
      if (observers && targets)
        observers->DetectUnits(plan, targets, m_contacts[contactList].get(), light, map, db, this, smoke,
                               targetSide);
    }
  };
  if (CUnitArray* friendly = GetFriendlyUnits()) {
    friendly->ClearDetections();
    observe(friendly, 1, kEnemySeenByFriendly);
    observe(GetFriendlyUnits(), 2, kNeutralSeenByFriendly);
  }
  if (InSession()) return;
  for (int plan = 0; plan < GetPlanCount(2); ++plan) {
    if (CUnitArray* neutral = GetPlan(2, plan)) {
      neutral->ClearDetections();
      observe(neutral, 1, kEnemySeenByNeutral);
    }
  }
  for (int plan = 0; plan < GetPlanCount(1); ++plan) {
    CUnitArray* enemy = GetPlan(1, plan);
    if (!enemy) continue;
    enemy->ClearDetections();
    observe(enemy, 2, kNeutralSeenByEnemy);
    enemy = GetPlan(1, plan);
    CUnitArray* friendly = GetFriendlyUnits();
    if (enemy) enemy->DetectWithThreads(threads);
    if (enemy && friendly)
      enemy->DetectUnits(0, friendly, m_contacts[kFriendlySeenByEnemy].get(), light, map, db, this, smoke, 0);
  }
}

void CQorUnits::ForEachFireTurn(const std::function<void(int unitIndex, int plan, int side)>& turn) {
  const bool session = InSession();
  struct Cursor {
    int side;
    int plan = 0;
    int unit = 0;
    bool done = false;
  };
  Cursor cursors[3] = {{0}, {2}, {1}};  // friendly, neutral, enemy
  cursors[0].done = GetFriendlyUnits() == nullptr;
  cursors[1].done = session || GetPlanCount(2) == 0;
  cursors[2].done = session || GetPlanCount(1) == 0;
  // The list of a cursor, moving on past plans with no unit left; null
  // when the side has none left. Lists are read again at every turn.
  auto listOf = [&](Cursor& c) -> CUnitArray* {
    for (;;) {
      if (c.side == 0) {
        CUnitArray* list = GetFriendlyUnits();
        return list && c.unit < list->GetSize() ? list : nullptr;
      }
      if (c.plan >= GetPlanCount(c.side)) return nullptr;
      CUnitArray* list = GetPlan(c.side, c.plan);
      if (list && c.unit < list->GetSize()) return list;
      ++c.plan;
      c.unit = 0;
    }
  };
  while (!cursors[0].done || !cursors[1].done || !cursors[2].done) {
    for (Cursor& c : cursors) {
      if (c.done) continue;
      if (!listOf(c)) {
        c.done = true;
        continue;
      }
      turn(c.unit++, c.plan, c.side);
    }
  }
}

void CQorUnits::StepDirectFire(CQorDatabase* db, CQorGameMap* map, qor::MapObstacles* obstacles,
                               qor::HolesComponent* holes) {
  ForEachFireTurn([&](int unitIndex, int plan, int side) {
    // An address that no longer resolves is passed over.
    if (CUnit* unit = GetUnit(unitIndex, plan, side))
      unit->FireStep(unitIndex, plan, this, db, map, obstacles, holes, false, false, -99, -99);
  });
}

int CQorUnits::StepAIIndirectFire(CQorDatabase* db, const int neutralRule[3], const int enemyRule[3]) {
  for (int side : {2, 1}) {
    const int* rule = side == 2 ? neutralRule : enemyRule;
    for (int plan = 0; plan < GetPlanCount(side); ++plan) {
      for (int i = 0;; ++i) {
        CUnitArray* list = GetPlan(side, plan);
        if (!list || i >= list->GetSize()) break;
        StepAIIndirectFireUnit(i, plan, side, db, rule);
      }
    }
  }
  return 1;
}

void CQorUnits::StepAIIndirectFireUnit(int unitIndex, int plan, int side, CQorDatabase* db,
                                       const int rule[3]) {
  CUnit* unit = GetUnit(unitIndex, plan, side);
  if (!unit || unit->IsUnavailable(0) || !unit->IsReadyToFire(db)) return;
  // A negative first or second value stands for the defaults the unit's
  // target test takes (a value of 55, 30 map units).
  const int minimumValue = rule ? rule[0] : -99;
  const int rangeLimit = rule ? rule[1] : -99;
  const std::vector<int> lists = side == 1 ? std::vector<int>{kFriendlySeenByEnemy, kNeutralSeenByEnemy}
                                           : std::vector<int>{kEnemySeenByNeutral};
  for (int which : lists) {
    const CUnitRefArray* contacts = m_contacts[which].get();
    if (!contacts) continue;
    for (int k = 0; k < contacts->GetSize(); ++k) {
      const CUnitRef* contact = contacts->GetAt(k);
      CUnit* target =
          contact ? GetUnit(contact->m_unitIndex, contact->m_arrayIndex, contact->m_side) : nullptr;
      if (!target) continue;
      if (!unit->IsIndirectFireTarget(contact, target, this, side, db, minimumValue, rangeLimit,
                                      contact->m_side))
        continue;
      // The first worthwhile contact takes the gun; the scan of this list ends.
      unit->QueueFireMissionAt(target->m_x, target->m_y, db);
      break;
    }
  }
}
