// Units handed between the players of a session. The sender's units go to
// its neutral side (where team-mates' units live) once the pass went out;
// the receiver takes them from its neutral side into its friendly side.
// Both sides renumber alike: each unit is appended to its new list, then
// leaves its old one, the later units of that list moving down by one.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/battlefield/global_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_messages.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

bool InSession() { return qor::HasApp() && qor::App().State().multiplayerSession; }

}  // namespace

int CQorUnits::PassUnitsToPlayer(int playerNumber, const CTaskOrgArray* selection) {
  if (!InSession() || !selection || selection->m_side != 0 || playerNumber < 0 || m_passRunning) return 0;
  CSyncPassMessage pass(CSyncPassMessage::kUnits);
  pass.m_sender = qor::App().State().screenName;
  pass.ResolveUnits(selection, PresentHierarchy(0), m_globalMap.get());
  if (pass.m_objects.empty()) return 0;
  // The own states go first: the receiver takes only units whose
  // commander it knows to be the sender.
  SendUnitStateListNow();
  // The units leave this player only when the pass went out.
  if (!pass.SendTo(playerNumber)) return 0;
  RemovePassedUnits(selection);
  const std::string& receiver = qor::App().State().sessionPlayerNames[size_t(playerNumber)];
  const uint32_t now = qor::App().GetMilliClock().Now();
  for (const qor::SharedId& id : pass.m_objects) NoteCommander(id, receiver, now);
  return 1;
}

void CQorUnits::RemovePassedUnits(const CTaskOrgArray* selection) {
  if (!selection || selection->m_side != 0) return;
  CSyncPassMessage pass(CSyncPassMessage::kUnits);
  pass.ResolveUnits(selection, PresentHierarchy(0), m_globalMap.get());
  TakePassedUnits("", pass.m_names, pass.m_values, pass.m_objects, true);
}

int CQorUnits::TakePassedUnits(const std::string& playerName, const std::vector<std::string>& names,
                               const std::vector<uint16_t>& values, std::vector<qor::SharedId>& entries,
                               bool passedAway) {
  CGlobalMap* ids = m_globalMap.get();
  // Lists keep their shape while a pass walks them.
  if (entries.empty() || !ids || m_passRunning || !qor::HasApp()) return 0;
  const int sourceSide = passedAway ? 0 : 2;
  const int targetSide = passedAway ? 2 : 0;
  CHierarchyArray* sourceHierarchy = PresentHierarchy(sourceSide);

  // Every entry is resolved, and its element found, before anything moves:
  // a re-pointed element is never taken for a later unit of that number.
  struct Move {
    CGlobalIndex* record;
    CHierarchyElement* element;
  };
  std::vector<Move> moves;
  for (size_t k = 0; k < entries.size();) {
    const qor::SharedId e = entries[k];
    CGlobalIndex* record = ids->FindByLocal(e.index, e.sub, e.owner);
    // Only units of the source side move: a peer's pass never reaches this
    // player's own units or the opponent's, and names each unit once.
    bool usable = record && record->m_globalOwner == sourceSide &&
                  GetUnit(record->m_globalIndex, record->m_globalSub, sourceSide) != nullptr;
    // A team-mate hands over only what he commands, never another's units.
    usable = usable && (passedAway || CommanderOf(e) == playerName);
    for (const Move& m : moves) usable = usable && m.record != record;
    if (!usable) {
      entries.erase(entries.begin() + long(k));
      continue;
    }
    const int plan = sourceSide == 0 ? kFriendlyPlan : record->m_globalSub;
    int level = 0;
    CHierarchyElement* element =
        sourceHierarchy ? sourceHierarchy->FindElementOfUnit(record->m_globalIndex, plan, sourceSide, &level)
                        : nullptr;
    entries[k] = {record->m_globalIndex, plan, sourceSide};
    moves.push_back({record, element});
    ++k;
  }
  if (moves.empty()) return 0;

  // The sides that take part, made empty where missing.
  for (int side : {2, 0}) {
    if (!m_hierarchies[side]) {
      m_hierarchies[side] = std::make_unique<CHierarchyArray>();
      m_hierarchies[side]->SetSide(side);
    }
    m_hierarchyPresent[side] = 1;
  }
  if (!m_friendlyUnits) m_friendlyUnits = std::make_unique<CUnitArray>();
  m_friendlyPresent = 1;
  if (m_neutralPlans.empty()) m_neutralPlans.push_back(std::make_unique<CUnitArray>());
  if (!m_neutralPlans.front()) m_neutralPlans.front() = std::make_unique<CUnitArray>();
  m_neutralPlansPresent = 1;
  sourceHierarchy = m_hierarchies[sourceSide].get();
  CHierarchyArray* targetHierarchy = m_hierarchies[targetSide].get();
  CUnitArray* targetList = passedAway ? m_neutralPlans.front().get() : m_friendlyUnits.get();

  // Each unit joins the target list; its element follows it unless a named
  // platoon or company takes it along below.
  const bool namedNodes = !names.empty() && !values.empty();
  std::vector<CHierarchyElement*> waiting;
  for (size_t k = 0; k < moves.size(); ++k) {
    const qor::SharedId& from = entries[k];
    CUnitArray* list = sourceSide == 0 ? m_friendlyUnits.get() : GetPlan(sourceSide, from.sub);
    std::unique_ptr<CUnit> unit = std::move(list->Elements()[size_t(from.index)]);
    unit->SetSide(targetSide);
    const int index = targetList->Add(std::move(unit));
    if (CHierarchyElement* element = moves[k].element) {
      element->m_unitIndex = index;
      element->m_unitArrayIndex = 0;
      if (namedNodes && std::find(names.begin(), names.end(), element->m_name) != names.end()) {
        waiting.push_back(element);
      } else {
        targetHierarchy->TransferElement(sourceHierarchy, element);
      }
    }
    moves[k].record->m_globalIndex = index;
    moves[k].record->m_globalSub = 0;
    moves[k].record->m_globalOwner = targetSide;
  }

  // The named platoons and companies with their elements; an element the
  // names did not carry along (a list that does not describe a tree) still
  // follows its unit.
  if (namedNodes) {
    std::vector<int> counts(values.begin(), values.end());
    counts.resize(names.size(), 0);
    targetHierarchy->RebuildPassedUnits(targetSide, sourceHierarchy, &names, &counts);
  }
  for (CHierarchyElement* element : waiting) targetHierarchy->TransferElement(sourceHierarchy, element);

  // The emptied places leave the old lists; the later units move down.
  for (size_t k = 0; k < entries.size(); ++k) {
    const qor::SharedId removed = entries[k];
    DeleteUnit(removed.index, removed.sub, removed.owner, false, true);
    for (size_t later = k + 1; later < entries.size(); ++later) {
      qor::SharedId& e = entries[later];
      if (e.owner == removed.owner && (e.sub == removed.sub || e.owner == 0) && e.index >= removed.index)
        --e.index;
    }
  }

  qor::AppServices& app = qor::App();
  if (CQorDatabase* db = app.GetDatabase()) {
    app.State().enemyEquipped = ShouldSwapSideColours(db, InSession() && !app.IsSessionServer());
    RefreshHierarchyTrees(db);
  }
  if (!passedAway) {
    app.ShowMessageAtMapPoint("Units Received",
                              "You have been passed units by the player, " + playerName +
                                  ".  They have been added to your main map and hierarchy tree and are now "
                                  "under your control.",
                              qor::kNotSetF, qor::kNotSetF);
  }
  return int(moves.size());
}
