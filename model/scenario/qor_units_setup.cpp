// Preparing the units for play: the check against the equipment database,
// display options, a battle plan picked as a side's only plan, the side
// colour swap, and the removal of a unit from its list.

#include "common/app_services.h"
#include "model/battlefield/global_map.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/scenario/qor_units.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"

namespace {

// Laying out every unit's markers asks the database's pieces and the
// program's marker pieces for the same few names over and over.
struct PieceLookups {
  // A null db or an absent application gives the memo a null list, so the lookups can be set up
  // without either.
  explicit PieceLookups(CQorDatabase* db)
      : unitPieces(db != nullptr ? db->GetPieceList() : nullptr),
        markers(qor::HasApp() ? qor::GetMarkerPieces() : nullptr) {}
  CPieceArray::LookupMemo unitPieces;
  CPieceArray::LookupMemo markers;
};

constexpr const char* kFriendlyHeader = "UNDEFINED VEHICLES FOUND IN FRIENDLY UNIT ARRAY!\r\n\r\n";
// The neutral report has the enemy's header too.
constexpr const char* kOtherHeader = "UNDEFINED VEHICLES FOUND IN ENEMY UNIT ARRAY!\r\n\r\n";

}  // namespace

// The order matters: lists are repaired side by side, then carrier links are checked across all
// sides, then the trees are filled from the result, and only then are the view refreshed and the
// report shown.
void CQorUnits::CheckUndefinedVehicles(CQorDatabase* db, CQorGameMap* map) {
  std::string report;
  for (int side : {0, 1, 2}) {
    const std::vector<CUnitArray*> lists = SideLists(side);
    if (lists.empty()) continue;
    std::string part = side == 0 ? kFriendlyHeader : kOtherHeader;
    bool rebuilt = false;
    for (size_t plan = 0; plan < lists.size(); ++plan) {
      // Each plan of a side gets the same text, so the header stands once however many plans have
      // units to report.
      if (lists[plan]->RebuildInvalidUnits(static_cast<int>(plan), db, &part)) rebuilt = true;
      lists[plan]->ReloadGraphicsAll(db);
      lists[plan]->ClampToMapAll(map);
    }
    // Text that is still only a header is dropped here. An empty report therefore means that no
    // list was rebuilt, and no window opens.
    if (rebuilt) report += part + "\r\n";
  }
  // This waits until every list has been gone through, because a carrier may be in another plan or
  // on another side than the unit it carries.
  RelinkCarriers();
  for (int side : {0, 1, 2}) {
    if (CHierarchyArray* hierarchy = PresentHierarchy(side)) hierarchy->FillTree(this);
  }
  if (qor::HasApp()) {
    qor::App().RefreshActiveView();
    if (!report.empty()) qor::App().ShowTextWindow(report);
  }
}

// Despite the name, no new link is made: a link is kept if its target exists and can carry, and
// cleared otherwise.
void CQorUnits::RelinkCarriers() {
  constexpr int kCarriers = qor::vcap::kPersonnelCarrier | qor::vcap::kVehicleCarrier;
  // A missing unit fails the test just as one without a carrier capability does. Either of the two
  // capability bits is enough.
  auto isCarrier = [&](int unitIndex, int arrayIndex, int side) {
    const CUnit* carrier = GetUnit(unitIndex, arrayIndex, side);
    return carrier && (carrier->GetCapabilityBits() & kCarriers);
  };
  for (int side : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(side)) {
      for (const auto& unit : *list) {
        if (!unit) continue;
        // A unit with the dismount capability has its carrier recorded in that capability, others
        // in the unit itself. Only the place that applies is tested, so for a team the unit's own
        // carrier fields are left alone.
        auto* team = dynamic_cast<CUCapDismount*>(unit->m_capabilities->FindCapability(qor::vcap::kDismount));
        if (team) {
          if (!isCarrier(team->m_carrierUnit, team->m_carrierArray, team->m_carrierSide))
            team->ClearCarrier();
        } else if (unit->m_carrierUnit < 0 ||
                   !isCarrier(unit->m_carrierUnit, unit->m_carrierArray, unit->m_carrierSide)) {
          // A negative index is treated like a broken link, and no unit is looked up for it.
          unit->ClearCarrierRef();
        }
      }
    }
  }
}

void CQorUnits::SetDatabaseName(const std::string& name) {
  for (int side : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(side)) list->m_auxName = name;
  }
}

void CQorUnits::SetDisplayOptions(CQorDatabase* db, float scale, bool nato) {
  // Never named again, but it has to live until the function returns so that the memos cover all
  // the loading below.
  const PieceLookups lookups(db);
  for (int side : {0, 1, 2}) {
    if (CHierarchyArray* hierarchy = PresentHierarchy(side))
      hierarchy->LoadGraphics(db ? db->GetPieceList() : nullptr, scale, nato);
  }
  for (int side : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(side)) list->ReloadGraphicsAll(db);
  }
  UpdateUnitLabels(nato, db);
  SetMarkerScale(scale);
}

void CQorUnits::UpdateUnitLabels(bool symbols, CQorDatabase* db) {
  const PieceLookups lookups(db);
  for (int side : {0, 1, 2}) {
    const std::vector<CUnitArray*> lists = SideLists(side);
    for (size_t plan = 0; plan < lists.size(); ++plan) {
      lists[plan]->SetSymbolModeAll(symbols, db, static_cast<int>(plan), side, PresentHierarchy(side));
    }
  }
}

void CQorUnits::SetMarkerScale(float scale) {
  for (int side : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(side)) list->SetMarkerScaleAll(scale);
  }
}

// Answers 1 when the side's plans were replaced and 0 when nothing was changed.
int CQorUnits::LoadOnlyPlan(int side, const std::string& fileName) {
  // Lists keep their shape while a pass walks them.
  if ((side != 1 && side != 2) || m_passRunning) return 0;
  // The file is read into a separate list first. The old plans are cleared only after the read
  // succeeds, so a failed read leaves the side as it was.
  auto list = std::make_unique<CUnitArray>();
  if (!LoadUnitFile(list.get(), fileName)) return 0;
  list->SetSideAll(side);
  // Copied before the list is moved into AddPlan, since the list can no longer be read through
  // this pointer afterwards.
  const std::string opened = list->m_fileName;
  ClearPlans(side);
  AddPlan(side, std::move(list), opened);
  return 1;
}

bool CQorUnits::ShouldSwapSideColours(CQorDatabase* db, bool joinedSession) const {
  if (!db) return false;
  // A player who joined another's game keeps its own units parked in the
  // first neutral plan.
  const CUnitArray* own = joinedSession ? GetPlan(2, 0) : GetFriendlyUnits();
  return own && own->MajorityPieceFlag(db);
}

// plan works both ways. For the friendly side it is overwritten with kNotSet; for sides 1 and 2 it
// is read to pick the list, and a null plan gives no list although flag is still filled in.
CUnitArray* CQorUnits::GetSideUnitList(int side, int* plan, int** flag) {
  if (flag) *flag = nullptr;
  switch (side) {
    case 0:
      if (plan) *plan = qor::kNotSet;
      if (flag) *flag = &m_friendlyPresent;
      return GetFriendlyUnits();
    case 1:
    case 2:
      if (flag) *flag = PlansFlag(side);
      return plan ? GetPlan(side, *plan) : nullptr;
    default: return nullptr;
  }
}

// Answers 1 once the unit is out of its list, and 0 if the call was refused, declined or named no
// unit. Carrier links, the hierarchy and, in a session, the global map refer to units by index, so
// they are updated in the same call.
int CQorUnits::DeleteUnit(int unitIndex, int plan, int side, bool confirm, bool keepUnit,
                          std::unique_ptr<CUnit>* kept, std::unique_ptr<CHierarchyElement>* keptElement) {
  // Refused while a pass walks the lists; the game's loop deletes after it.
  if (m_passRunning) return 0;
  // Without an application nobody can be asked, and that counts as a no.
  if (confirm &&
      (!qor::HasApp() || qor::App().MessageBox("This will permanently delete this unit.\nDo you wish to "
                                               "continue?.",
                                               "Warning!", qor::MsgButtons::YesNo,
                                               qor::MsgIcon::Warning) != qor::MsgResult::Yes)) {
    return 0;
  }
  // The friendly side has one list: its plan index is 0 wherever it is named.
  const int listPlan = side == 0 ? 0 : plan;
  // A copy is handed over because GetSideUnitList writes kNotSet into it for the friendly side.
  int asked = plan;
  CUnitArray* list = GetSideUnitList(side, &asked, nullptr);
  // An index outside the list removes nothing.
  if (!list || unitIndex < 0 || unitIndex >= list->GetSize()) return 0;
  std::unique_ptr<CUnit> removed = list->Detach(unitIndex);
  // If the caller gives no place for it, the unit is destroyed on return even when keepUnit is
  // set.
  if (keepUnit && kept) *kept = std::move(removed);
  RenumberUnitRefs(side, listPlan, unitIndex);
  if (CHierarchyArray* hierarchy = PresentHierarchy(side)) {
    // The element follows the same rule as the unit: unless it is handed to the caller, it is
    // destroyed at the end of this block.
    std::unique_ptr<CHierarchyElement> element = hierarchy->RemoveUnit(unitIndex, listPlan, side, keepUnit);
    if (keepUnit && keptElement) *keptElement = std::move(element);
    if (qor::HasApp() && qor::App().State().multiplayerSession)
      m_globalMap->CloseGlobalGap(unitIndex, listPlan, side);
  }
  return 1;
}

// The arguments name the list that lost the unit, not the lists walked here. All sides are walked
// because a carrier link holds its own side and plan and may point into any list.
void CQorUnits::RenumberUnitRefs(int side, int plan, int removedIndex) {
  for (int s : {0, 1, 2}) {
    for (CUnitArray* list : SideLists(s)) list->RenumberCarrierRefsAll(side, plan, removedIndex);
  }
}
