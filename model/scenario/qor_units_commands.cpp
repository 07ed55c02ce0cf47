// Commands and edits on units outside the simulation pass: a command bit on
// a selection, the test whether a command is already on, moving units,
// paths, preparing the units for the clock and pruning task organisations.

#include <algorithm>

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// Carries out commands and edits on units outside the simulation pass. A command comes as one bit
// and a selection: the state to set is settled once for the whole selection, then applied unit by
// unit, and the side's hierarchy display is brought up to date for the commands that change it.
// Units are looked up by index, plan and side, so a selection may hold entries that no longer lead
// to a unit; commands pass over them and the pruning methods take them out. The remaining methods
// move units, replace paths and start the unit lists for the clock.
constexpr int kMaxEngageRangeBit = 0x80;
constexpr int kFieldOfFireBit = 0x100;
constexpr int kMarchSpeedBit = 0x200;
constexpr int kDismountBit = 0x8000;
constexpr int kSuppressBit = 0x10000;
constexpr int kMountBit = 0x20000;
constexpr int kDeployMinesBit = 0x40000;
constexpr int kLockedSetup = 0x80000;
constexpr int kLockedNoInput = 0x100000;
constexpr int kLockedInvisible = 0x400000;
constexpr int kLockBits = 0x780000;
// The bits 0x100000, 0x200000 and 0x400000 together. The set-up lock 0x80000 is left out, so
// CanAllExecute still counts units held by that one alone.
constexpr int kInputLocks = 0x700000;
// GetSlowestSpeed's result is compared with this value exactly; an equal result means that there
// is no speed to set. 10000 has an exact float form, so the comparison is reliable.
constexpr float kNoUnitSpeed = 10000.0f;

// Compares with whole values, not with a mask: two locks combined, such as 0x180000, do not count
// as a lock bit.
bool IsLockBit(int bit) { return bit == 0x80000 || bit == 0x100000 || bit == 0x200000 || bit == 0x400000; }

}  // namespace

// Answers whether the command is on for one unit (anyMode) or for all of them, leaving at the
// first unit that settles it. Units for which the toggle is not available have no say. If all
// units are passed over, the answer is 0 in any mode and 1 in all mode; an empty list gives 0 in
// both.
int CQorUnits::CanAllExecute(CTaskOrgArray* list, CQorDatabase* db, int standingBit, bool anyMode,
                             bool skipLocked) {
  if (!list || list->IsEmpty()) return 0;
  for (CUnit* unit : ListedUnits(list)) {
    if (!unit->IsToggleAvailable(standingBit, db, nullptr, this, false)) continue;
    if (skipLocked && unit->IsLocked(kInputLocks)) continue;
    const bool on = unit->IsToggleOn(standingBit);
    if (anyMode && on) return 1;
    if (!anyMode && !on) return 0;
  }
  return anyMode ? 0 : 1;
}

// Returns 1 once the loop has run through, even if entries were skipped. A 0 from inside the loop
// stops at the refusing unit, and the units before it keep their new state.
int CQorUnits::ApplyCommandToUnits(CTaskOrgArray* selection, int bit, CQorDatabase* db, CQorGameMap* map,
                                   bool explicitState, int state, float x, float y, float range,
                                   bool respectLocks) {
  if (!selection || selection->IsEmpty() || !db || !db->GetVehicleList()) return 0;
  // Setting a range or a sector needs a map point and goes elsewhere.
  if ((bit == kMaxEngageRangeBit || bit == kFieldOfFireBit) && !(explicitState && state == 0)) return 0;
  const int lockMask = respectLocks ? kLockedNoInput : 0;
  // Without an explicit state the command toggles. With two of three units on, CanAllExecute gives
  // 0 and all are switched on; with three of three on it gives 1 and all are switched off.
  const bool on = explicitState ? state != 0 : CanAllExecute(selection, db, bit, false, false) == 0;
  float marchSpeed = kNoUnitSpeed;
  if (bit == kMarchSpeedBit && on) {
    // Found before any unit changes, so that the whole selection gets one common speed.
    marchSpeed = GetSlowestSpeed(selection, db, respectLocks);
    if (marchSpeed == kNoUnitSpeed) return 0;
  }
  const int side = selection->m_side;
  CHierarchyArray* hierarchy = PresentHierarchy(side);
  bool rebuildFriendlyTree = false;
  for (const auto& entry : *selection) {
    // Hierarchy entries refer to a node by name and not to a unit, so they are passed over.
    if (!entry || entry->IsHierarchyKind()) continue;
    const int index = entry->m_unitIndex;
    const int plan = entry->m_unitArrayIndex;
    CUnit* unit = GetUnit(index, plan, side);
    if (!unit) continue;
    const bool lock = IsLockBit(bit);
    // Lock bits go through even for an unavailable unit, so that its locks can still be set and
    // cleared.
    if (unit->IsUnavailable(lockMask) && !lock) continue;
    switch (bit) {
      case kMarchSpeedBit:
        if (on) {
          if (!unit->SetMarchSpeed(marchSpeed, db)) return 0;
        } else {
          unit->ClearMarchSpeed();
        }
        break;
      // Setting was turned away at the top, so this case and the next one just clear; the flag
      // chooses the range (true) or the sector (false).
      case kFieldOfFireBit: unit->ClearSectorOrRange(false, db, index, plan); break;
      case kMaxEngageRangeBit: unit->ClearSectorOrRange(true, db, index, plan); break;
      case kDismountBit:
        if (on) {
          DismountUnit(index, plan, side, db, map, false);
        } else {
          unit->ResetCarrierLoading(db);
        }
        break;
      case kSuppressBit:
        if (on) {
          unit->SetSuppressArea(db, x, y, range);
        } else {
          unit->ClearSuppressArea();
        }
        break;
      case kMountBit:
        if (!on) {
          int next = qor::kNotSet;
          int nextPlan = qor::kNotSet;
          int nextSide = qor::kNotSet;
          unit->ReleaseCarrierLinks(this, db, &next, &nextPlan, &nextSide);
          // The links are released first. The chain is then joined again from the unit reported
          // back, if there is one.
          if (next >= 0 && nextSide >= 0) LinkCarrierChain(db, next, nextPlan, nextSide);
        }
        break;
      case kDeployMinesBit:
        if (!on) unit->ResetMineLayer();
        break;
      default:
        // Lock bits have no case of their own and are applied here too.
        if (!unit->ApplyCommand(bit, db, map, this, index, plan, on, !on)) return 0;
        break;
    }
    if (!lock) continue;
    // Noted here and acted on after the loop, so several units made visible cause a single
    // rebuild.
    if (bit == kLockedInvisible && !on && side == 0) {
      // An element made visible again has no item: the tree is built anew.
      rebuildFriendlyTree = true;
    } else if (hierarchy) {
      int level = 0;
      if (CHierarchyElement* element = hierarchy->FindElementOfUnit(index, plan, side, &level))
        hierarchy->UpdateElementItem(this, element, level, "");
    }
  }
  // The tree shows the units' new states.
  if ((bit == kSuppressBit || bit == kDismountBit) && hierarchy) hierarchy->RefreshUnits(this);
  if (rebuildFriendlyTree && m_hierarchies[0] && db->GetPieceList()) {
    CHierarchyArray* friendly = m_hierarchies[0].get();
    const bool open = (friendly->GetTree() && friendly->GetTree()->IsShown()) || m_treeShown;
    if (open) {
      ShowHierarchyTree(0, db->GetPieceList());
      ShowHierarchyTree(0, db->GetPieceList());
    }
  }
  return 1;
}

// --- moving units and paths --------------------------------------------------------------

int CQorUnits::MoveUnit(int unitIndex, int plan, int side, float x, float y, CQorDatabase* db,
                        CQorGameMap* map, bool keepPath) {
  CUnit* unit = GetUnit(unitIndex, plan, side);
  if (!unit || unit->IsUnavailable(kLockedSetup)) return 0;
  // A refused move returns before the carrier links are touched, so a pending boarding survives
  // it.
  if (!unit->SetPosition(x, y, unitIndex, plan, db, map, keepPath, false)) return 0;
  // A carrier moved away no longer waits for the cargo that was to board.
  for (int kind : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    // The cast gives null for a missing capability as well as for one of another class; both are
    // skipped below.
    auto* carrier = dynamic_cast<CUCapPersonnelCarrier*>(unit->m_capabilities->FindCapability(kind));
    if (!carrier || carrier->m_mountingUnit < 0) continue;
    if (CUnit* cargo =
            GetUnit(carrier->m_mountingUnit, carrier->m_mountingUnitArray, carrier->m_mountingSide))
      cargo->m_mountPending = 0;
    // Cleared last, because the cargo is looked up through this index. The array and side fields
    // keep their old values, so test this index before using them.
    carrier->m_mountingUnit = qor::kNotSet;
  }
  return 1;
}

// The friendly side has a single list, so the plan passed in does not matter for finding it. The
// group is updated after the path has been accepted.
int CQorUnits::ReplaceUnitPath(int unitIndex, int plan, int side, const CNodeArray& path,
                               const qor::OrderServices& services) {
  CUnitArray* list = side == 0 ? GetFriendlyUnits() : GetPlan(side, plan);
  if (!list || !list->ReplacePathAt(unitIndex, side == 0 ? kFriendlyPlan : plan, &path, services.db))
    return 0;
  UpdateUnitGroup(unitIndex, plan, side, services, false);
  return 1;
}

void CQorUnits::StartUnits(uint32_t start, CQorGameMap*, CQorDatabase* db,
                           std::vector<std::string>* pieceNames) {
  // Friendly, then every enemy plan, then every neutral plan.
  for (int side = 0; side < 3; ++side) {
    const std::vector<CUnitArray*> lists = SideLists(side);
    // The position in the side's lists serves as the plan number, so their order matters.
    for (size_t plan = 0; plan < lists.size(); ++plan) {
      CUnitArray* list = lists[plan];
      CollectPieceNames(list, db, pieceNames);
      list->StartGameAll(static_cast<int>(plan), start, 0, db, nullptr);
    }
  }
}

void CQorUnits::CollectPieceNames(CQorDatabase* db, std::vector<std::string>* pieceNames) {
  for (int side = 0; side < 3; ++side) {
    for (CUnitArray* list : SideLists(side)) CollectPieceNames(list, db, pieceNames);
  }
}

void CQorUnits::CollectPieceNames(const CUnitArray* list, CQorDatabase* db,
                                  std::vector<std::string>* pieceNames) {
  if (!list || !db || !pieceNames) return;
  for (int i = 0; i < list->GetSize(); ++i) {
    const CUnit* unit = list->GetAt(i);
    if (const CVehicle* vehicle = unit ? unit->GetVehicle(db) : nullptr)
      vehicle->CollectPieceNames(pieceNames);
  }
}

// --- task organisations -------------------------------------------------------------------

void CQorUnits::PruneTaskOrgList(CTaskOrgArray* list) {
  if (!list) return;
  // The index moves on only when the entry stays; after a removal the next entry has slid into the
  // same place.
  for (int i = 0; i < list->GetSize();) {
    const CTaskOrg* entry = list->GetAt(i);
    bool dead = false;
    if (!entry) {
      dead = true;
    } else if (entry->IsHierarchyKind()) {
      dead = FindPlatoonByName(static_cast<const CHierarchyTaskOrg*>(entry)->m_name) == nullptr;
    } else if (entry->GetRuntimeClass() == &CTaskOrg::kClass) {
      // Tests for exactly this class, so entries of other classes, apart from hierarchy ones, are
      // kept unchecked.
      dead = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, list->m_side) == nullptr;
    }
    if (dead) {
      list->RemoveAt(i);
    } else {
      ++i;
    }
  }
}

// Works on the caller's lists in place. Entries are pruned before the test for emptiness, so a
// list whose last entry goes is removed in the same pass.
void CQorUnits::PruneTaskOrganisation(CTaskOrgArrayArray* lists) {
  if (!lists) return;
  for (int i = 0; i < lists->GetSize();) {
    CTaskOrgArray* list = lists->GetAt(i);
    PruneTaskOrgList(list);
    if (!list || list->IsEmpty()) {
      lists->RemoveAt(i);
    } else {
      ++i;
    }
  }
}
