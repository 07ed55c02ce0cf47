// The view's tool modes: ending them, the selection, handing a new selection
// to the active mode, the busy and mode tests, live path edits and the
// commands that start and toggle the modes.
#include <algorithm>

#include "common/app_services.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace qor {

// Keeps the map view's tool state in m_tool, where -99 stands for no unit, node or position. A
// command that starts a mode first runs CancelToolModes, which drops the selection, hands over a
// pending path edit and resets the flags, and then sets its own flags. A new selection passes
// through ApplyPickModeToSelection, which either moves the active mode to its next stage or
// applies the mode's order to the selected units. Path edits work on a copy that reaches the
// document through CommitWorkingPath. The toggles read the old state before cancelling, because
// cancelling wipes it.
int OrderBitForCommand(unsigned id) {
  if (id == 0) return 0;
  for (const OrderPickMode& m : kOrderPickModes) {
    if (m.mainMenu == id || m.unitMenu == id || m.hierarchyMenu == id) return m.bit;
  }
  return 0;
}

namespace {

// The game's application when the program runs one (tests may run the view
// under another application).
QorApp* GameApp() { return HasApp() ? dynamic_cast<QorApp*>(&App()) : nullptr; }

// StartOrderPickMode relies on this test: its default branch ORs the bit into orderPickBits, so a
// bit outside the table would otherwise switch on a mode that GetToolModeBit cannot find.
bool IsKnownBit(int bit) {
  return std::any_of(std::begin(kOrderPickModes), std::end(kOrderPickModes),
                     [bit](const OrderPickMode& m) { return m.bit == bit; });
}

// Request bits of the document's selection test for the pick stages.
constexpr int kTestDismount = 0x1;
// These values are separate from the pick bits. Smoke is 0x20 in orderPickBits but 0x40 here, and
// 0x20 here means upload, so ApplyPickModeToSelection translates each mode instead of passing its
// bits on.
constexpr int kTestMount = 0x2;
constexpr int kTestCarry = 0x4;
constexpr int kTestFireMission = 0x8;
constexpr int kTestUpload = 0x20;
constexpr int kTestSmoke = 0x40;
constexpr int kTestMines = 0x80;
constexpr int kTestRadiate = 0x100;

}  // namespace

}  // namespace qor

// --- ending every mode -------------------------------------------------------------------------------

void CQorView::CancelToolModes() {
  // The selection goes first, while its flags still tell whether obstacles or holes must be
  // unmarked in the document.
  ClearSelection();
  SetToolbarSet(0);
  qor::ViewToolState& t = m_tool;
  t.rubberBandOpen = false;
  // The provisional mark comes off before the commit below, so the document receives the last node
  // as a settled one.
  if (t.workingPath) t.workingPath->m_lastNodeProvisional = 0;
  t.nodeDrag = t.nodeAppend = false;
  t.dragNodeIndex = t.appendNodeIndex = -99;
  // A path edited while the clock stood goes to its target now.
  if (t.pathEdit && (t.pathUnit != -99 || !t.pathPlatoon.empty())) CommitWorkingPath();
  // This follows the commit, which reads the path mode, its target and the working path.
  t.CancelModes();
  RefreshView(false);
}

// Hands the working path to its target: a unit when pathUnit is set, else the named platoon. The
// view keeps ownership of the path. The result is false without a document, a path or a target,
// and also when the document refuses the path.
bool CQorView::CommitWorkingPath() {
  qor::ViewToolState& t = m_tool;
  CQorDoc* doc = GetDocument();
  if (!doc || !t.workingPath) return false;
  if (t.pathUnit != -99)
    return doc->ApplyPathToUnit(t.pathUnit, t.pathPlan, t.pathSide, t.workingPath.get()) != 0;
  if (!t.pathPlatoon.empty()) return doc->ApplyPathToPlatoon(t.pathPlatoon, t.workingPath.get()) != 0;
  return false;
}

// Called after each node edit. With the clock standing it returns true at once and the edit waits
// in the working path until CancelToolModes or a double click commits it. With the clock running
// the edit is committed immediately. False means that the commit failed and the tool modes were
// cancelled, so a caller must not go on using node pointers from the working path.
bool CQorView::ApplyLivePathEdit() {
  if (!qor::HasApp() || !qor::App().IsClockRunning()) return true;
  if (CommitWorkingPath()) return true;
  CancelToolModes();
  return false;
}

// The number is stored even when there is no game application or main frame, so the view's own
// state stays valid without a toolbar to switch.
void CQorView::SetToolbarSet(int set) {
  m_tool.toolbarSet = set;
  if (qor::QorApp* app = qor::GameApp()) {
    if (app->MainFrame()) app->MainFrame()->SetToolBarMode(set);
  }
}

void CQorView::PlayPickSound() {
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayPickSound();
}

// --- the selection -------------------------------------------------------------------------------------

void CQorView::ClearSelection() {
  // The three flags decide whether there is a selection, not the pointer. Code that fills the
  // selection must therefore set the matching flag, or this method returns early and leaves the
  // list in place.
  qor::ViewToolState& t = m_tool;
  if (!t.unitsSelected && !t.obstaclesSelected && !t.holesSelected) return;
  t.holeDrag = t.obstacleDrag = t.unitDrag = false;
  CQorDoc* doc = GetDocument();
  // Unmarking needs the list to know which obstacles or holes to release, so it comes before the
  // reset.
  if (doc && t.selection) {
    if (t.obstaclesSelected) doc->UnmarkObstacleSelection(t.selection.get());
    if (t.holesSelected) doc->UnmarkHoleSelection(t.selection.get());
  }
  t.unitsSelected = t.obstaclesSelected = t.holesSelected = false;
  t.selection.reset();
}

// Drops entries whose unit can no longer be found, so that later steps do not work on units that
// are gone. Obstacle and hole selections are left alone. Without a units object nothing can be
// checked and the list stays as it is.
void CQorView::PruneSelection() {
  qor::ViewToolState& t = m_tool;
  if (!t.unitsSelected || !t.selection) return;
  CQorDoc* doc = GetDocument();
  CQorUnits* units = doc ? doc->GetUnits() : nullptr;
  if (!units) return;
  auto& items = t.selection->Elements();
  items.erase(std::remove_if(items.begin(), items.end(),
                             [&](const std::unique_ptr<CTaskOrg>& e) {
                               if (!e) return true;
                               // Hierarchy entries do not stand for a single unit, so the unit
                               // lookup is skipped and they are kept. A list holding just such
                               // entries survives the pruning.
                               if (e->IsHierarchyKind()) return false;
                               return units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex,
                                                     t.selection->m_side) == nullptr;
                             }),
              items.end());
  // An empty list is not kept: the flag and the pointer are cleared together, and callers test
  // both after pruning.
  if (items.empty()) {
    t.unitsSelected = false;
    t.selection.reset();
  }
}

// Takes ownership of the list and makes it the unit selection. A null list returns 0 and leaves
// the old selection untouched. Otherwise the result is 1, even if the active mode takes the list
// over at once; callers that need the selection afterwards must test it again.
int CQorView::SelectTaskOrg(CHierarchyPlatoon* node, std::unique_ptr<CTaskOrgArray> list, int* modeBit,
                            bool centre, bool dontApply) {
  if (!list) return 0;
  ClearSelection();
  // The bit is reported before the mode sees the list, so the caller learns which order mode the
  // selection was handed to.
  if (modeBit) *modeBit = GetToolModeBit();
  CQorDoc* doc = GetDocument();
  CQorUnits* units = doc ? doc->GetUnits() : nullptr;
  // The centre is taken before the mode may take the list over.
  float x = -99.0f, y = -99.0f;
  if (centre && units) {
    if (node) {
      node->GetPosition(units, &x, &y, false);
    } else {
      for (const auto& e : *list) {
        if (!e || e->IsHierarchyKind()) continue;
        if (CUnit* u = units->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, list->m_side)) {
          x = u->m_x;
          y = u->m_y;
        }
        // The search stops at the first entry that is not of hierarchy kind, whether or not its
        // unit was found. If it was not, x and y stay at -99 and the view is not centred.
        break;
      }
    }
  }
  m_tool.selection = std::move(list);
  m_tool.unitsSelected = true;
  if (!dontApply) ApplyPickModeToSelection(node);
  CQorGameMap* map = GetMap();
  // The start value of -99 fails this test, so a missing position leaves the scroll position
  // alone. A coordinate of exactly 0 does not centre either.
  if (centre && x > 0.0f && y > 0.0f && map && map->GetElevationMap()) {
    int px = 0, py = 0;
    map->GetElevationMap()->MapToPixel(x, y, &px, &py);
    CenterOnMapPixel(px, py);
  }
  RefreshView(false);
  return 1;
}

// A selection holds units of one side, set by the first unit. With side 0 selected, a unit of side
// 1 returns 0 and changes nothing. A unit that is already in the list still returns 1.
int CQorView::AddUnitToSelection(int index, int plan, int side) {
  qor::ViewToolState& t = m_tool;
  // Obstacles or holes selected give way to units.
  if (!t.unitsSelected) ClearSelection();
  if (!t.selection) {
    t.selection = std::make_unique<CTaskOrgArray>();
    t.selection->m_side = side;
  }
  CQorDoc* doc = GetDocument();
  CQorUnits* units = doc ? doc->GetUnits() : nullptr;
  if (t.selection->m_side == side && units && units->GetUnit(index, plan, side)) {
    t.selection->AddUnique(std::make_unique<CTaskOrg>(index, plan));
    t.unitsSelected = true;
    return 1;
  }
  // This removes the list created above when its first unit was refused, so no empty selection is
  // left behind.
  if (t.selection->IsEmpty()) {
    t.selection.reset();
    t.unitsSelected = false;
  }
  return 0;
}

// Gathers the node's entries in a temporary list first, because the side is known only after
// AddToTaskOrg has filled it. The entries are merged when that side matches the selection or the
// selection is still empty; otherwise the result is 0 and the existing units stay selected.
int CQorView::AddNodeToSelection(CHierarchyPlatoon* node) {
  qor::ViewToolState& t = m_tool;
  if (!t.unitsSelected) ClearSelection();
  if (!node) return 0;
  CTaskOrgArray collected;
  node->AddToTaskOrg(&collected, true, false, false);
  if (!t.selection) {
    t.selection = std::make_unique<CTaskOrgArray>();
    t.selection->m_side = collected.m_side;
  }
  if (!t.selection->IsEmpty() && t.selection->m_side != collected.m_side) return 0;
  t.selection->m_side = collected.m_side;
  while (!collected.IsEmpty()) t.selection->AddUnique(collected.Detach(0));
  // A node that yields no entries must not leave an empty list with the flag set.
  if (t.selection->IsEmpty()) {
    t.selection.reset();
    t.unitsSelected = false;
    return 0;
  }
  t.unitsSelected = true;
  return 1;
}

// --- handing a selection to the mode -------------------------------------------------------------------

void CQorView::ApplyPickModeToSelection(CHierarchyPlatoon* node) {
  // Pruning can remove the whole selection, so it runs before the checks. From here the method
  // works in three steps: collect what the active modes need, ask the document whether the
  // selection can do it, then advance a stage or apply an order.
  PruneSelection();
  qor::ViewToolState& t = m_tool;
  if (!t.unitsSelected || !t.selection || t.selection->IsEmpty()) return;
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  const int side = t.selection->m_side;
  const bool smoke = (t.orderPickBits & 0x20) != 0, radiate = (t.orderPickBits & 0x40) != 0;
  int test = 0;
  int targetUnit = -99, targetPlan = 0, targetSide = 0;
  if (t.dismountMode) test |= qor::kTestDismount;
  // In the second mount stage the selection is the carrier side, so the test also names the unit
  // that is to be carried. It is -99 when a group, held in mountingList, is to mount.
  if (t.mountMode && t.mountStage2) {
    test |= qor::kTestCarry;
    targetUnit = t.mountUnit, targetPlan = t.mountPlan, targetSide = t.mountSide;
  } else if (t.mountMode && t.mountStage1) {
    test |= qor::kTestMount;
  }
  if (t.fireMissionMode && !t.firingUnitChosen) test |= qor::kTestFireMission;
  if (t.uploadMode && t.uploadStage1 && !t.uploadStage2) test |= qor::kTestUpload;
  if (smoke) test |= qor::kTestSmoke;
  if (radiate) test |= qor::kTestRadiate;
  if (t.deployMinesMode && t.mineStage1 && !t.mineStage2) test |= qor::kTestMines;
  // Every unit may receive ammunition: the second upload stage needs no test.
  const bool uploadReceivers = t.uploadMode && t.uploadStage2;
  // True while a staged mode may still claim the selection. With no test bits and no upload
  // receivers it is false, and the code goes straight to the order at the end.
  bool pending = test != 0 || uploadReceivers;
  if (pending && !uploadReceivers)
    pending = doc->SelectionCanPerform(test, targetUnit, targetPlan, targetSide, t.selection.get()) != 0;
  // Smoke and radiate have no stages, so they skip this block and are applied as orders below.
  if (pending && !smoke && !radiate) {
    if (t.dismountMode) {
      if (doc->ApplyDefaultToolOrder(t.selection.get(), m_options.showVehicles, m_options.showPlatoons,
                                     m_options.showCompanies))
        RefreshView(false);
      return;
    }
    // The selection stays where it is instead of moving to a stage list, because the next press
    // reads it to give the target to the whole group.
    if (t.fireMissionMode && !t.firingUnitChosen) {
      t.firingUnitChosen = true;
      RefreshView(false);
      return;
    }
    if (t.mountMode && t.mountStage1 && !t.mountStage2) {
      // The list moves out of the selection, which frees it for the carriers picked next. The node
      // is kept beside it because MountUnits wants both nodes.
      t.mountingList = std::move(t.selection);
      t.mountingNode = node;
      t.unitsSelected = false;
      t.mountStage1 = false;
      t.mountStage2 = true;
      RefreshView(false);
      return;
    }
    if (t.mountMode && t.mountStage2) {
      // The -99 pair says that no single carrier was picked and that the selection supplies the
      // carriers. On success the mode returns to stage 1, ready for another mount. On failure
      // stage 2 and the waiting cargo remain.
      if (doc->MountUnits(t.mountUnit, t.mountPlan, t.mountingList.get(), -99, -99, side, t.selection.get(),
                          t.mountingNode, node)) {
        t.mountStage2 = false;
        t.mountStage1 = true;
        t.mountUnit = -99;
        t.mountingList.reset();
        t.mountingNode = nullptr;
        t.mountFit[0] = 0, t.mountFit[1] = -99, t.mountFitValue = -99.0f;
        RefreshView(false);
        return;
      }
    } else if (t.uploadMode && !t.uploadStage2) {
      t.carrierList = std::move(t.selection);
      t.unitsSelected = false;
      t.uploadStage1 = false;
      t.uploadStage2 = true;
      RefreshView(false);
      return;
    } else if (t.uploadMode && t.uploadStage2) {
      // A result of 0 or less means that nothing was transferred, and the mode then keeps its
      // carriers and waits for another receiver.
      if (doc->TransferAmmunition(-99, -99, t.selection.get(), t.carrierUnit, t.carrierPlan, side,
                                  t.carrierList.get()) > 0) {
        t.uploadStage2 = false;
        t.uploadStage1 = true;
        t.carrierUnit = -99;
        t.carrierList.reset();
        RefreshView(false);
        return;
      }
    } else if (t.deployMinesMode) {
      t.mineLayerList = std::move(t.selection);
      t.unitsSelected = false;
      // Both stages are on after a group is chosen, so a press may still pick a single mine layer,
      // or else lays the field with this group. With both on, the mine test above is not
      // requested, and a later selection does not replace the group.
      t.mineStage1 = t.mineStage2 = true;
      RefreshView(false);
      return;
    }
  }
  // Reached by modes without stages and by staged modes that did not take the selection. Mount,
  // upload, mines and fire mission have no order bit, so for them the value is 0 and no order is
  // given.
  const int bit = GetToolModeBit();
  if (bit != 0 && t.selection &&
      doc->ApplyOrderToSelection(t.selection.get(), bit, m_options.showVehicles, m_options.showPlatoons,
                                 m_options.showCompanies, 0, 0, -99.0f, -99.0f))
    RefreshView(false);
}

// --- tests -------------------------------------------------------------------------------------------------

int CQorView::GetToolModeBit() const {
  // Returns the first entry of the table that is on. Starting a pick mode cancels the previous
  // one, so the table's order does not normally matter.
  for (const qor::OrderPickMode& m : qor::kOrderPickModes) {
    if (IsOrderPickModeOn(m.bit)) return m.bit;
  }
  return 0;
}

// Four modes have a flag of their own because their bits are not kept in orderPickBits; the others
// share that field. Bit 0 counts as off.
bool CQorView::IsOrderPickModeOn(int bit) const {
  const qor::ViewToolState& t = m_tool;
  switch (bit) {
    case qor::kMaxRangeBit: return t.maxRangePick;
    case qor::kFieldOfFireBit: return t.fieldOfFirePick;
    case qor::kDismountBit: return t.dismountMode;
    case qor::kSuppressBit: return t.suppressPick;
    default: return bit != 0 && (t.orderPickBits & bit) != 0;
  }
}

// A flag alone is not enough: a node drag needs a path target, a single move needs its index, and
// a group drag needs a selection. A leftover flag without its object therefore does not block new
// drags.
bool CQorView::IsDragInProgress() const {
  const qor::ViewToolState& t = m_tool;
  const bool target = t.pathUnit != -99 || !t.pathPlatoon.empty();
  if (t.rubberBandOpen) return true;
  if (t.pathEdit && target && (t.nodeDrag || t.nodeAppend)) return true;
  if (t.singleUnitMove && t.moveUnit != -99) return true;
  if (t.singleObstacleMove && t.moveObstacle != -99) return true;
  if (t.singleHoleMove && t.moveHole != -99) return true;
  if ((t.unitDrag || t.obstacleDrag || t.holeDrag) && t.selection) return true;
  if (qor::QorApp* app = qor::GameApp()) return app->IsMapInputDragging();
  return false;
}

// Covers modes waiting for a press, whereas IsDragInProgress covers a button being held.
// MayStartDrag requires both to be false.
bool CQorView::IsToolModeActive() const {
  const qor::ViewToolState& t = m_tool;
  if (t.pathEdit || t.mountMode || t.uploadMode || t.deployMinesMode || t.fireMissionMode || t.losFanMode)
    return true;
  if (GetToolModeBit() != 0) return true;
  if (qor::QorApp* app = qor::GameApp()) return app->IsMapInputAwaitingClick();
  return false;
}

// --- commands that start and toggle modes ------------------------------------------------------------

bool CQorView::StartOrderPickMode(int bit) {
  // An unknown bit is refused before anything is cancelled, so the current mode survives it.
  if (!qor::IsKnownBit(bit)) return false;
  CancelToolModes();
  qor::ViewToolState& t = m_tool;
  switch (bit) {
    case qor::kMaxRangeBit:
      t.maxRangePick = true;
      // With no unit set, the first press picks the unit and a later one its point. The field of
      // fire and suppress modes start in the same way.
      t.maxRangeUnit = -99;
      break;
    case qor::kFieldOfFireBit:
      t.fieldOfFirePick = true;
      t.fieldOfFireUnit = -99;
      break;
    case qor::kDismountBit: t.dismountMode = true; break;
    case qor::kSuppressBit:
      t.suppressPick = true;
      t.suppressUnit = -99;
      break;
    default: t.orderPickBits |= bit; break;
  }
  t.toolModeBit = GetToolModeBit();
  ClearSelection();
  // This must follow CancelToolModes, which sets the toolbar back to 0.
  SetToolbarSet(qor::CMainFrame::kOrders);
  RefreshView(false);
  return true;
}

// Returns whether the mode is on afterwards, so switching it off and being given an unknown bit
// both return false.
bool CQorView::ToggleOrderPickMode(int bit) {
  if (!qor::IsKnownBit(bit)) return false;
  const bool wasOn = IsOrderPickModeOn(bit);
  if (wasOn) {
    CancelToolModes();
    return false;
  }
  return StartOrderPickMode(bit);
}

// Starts one of the three modes that need a unit and a point with the unit already chosen. The
// unit is stored after StartOrderPickMode, which resets it to -99, and the next press then sets
// the point directly.
bool CQorView::StartPickWithUnit(int bit, int index, int plan, int side) {
  if (bit != qor::kMaxRangeBit && bit != qor::kFieldOfFireBit && bit != qor::kSuppressBit) return false;
  if (!StartOrderPickMode(bit)) return false;
  qor::ViewToolState& t = m_tool;
  if (bit == qor::kMaxRangeBit) {
    t.maxRangeUnit = index, t.maxRangePlan = plan, t.maxRangeSide = side;
  } else if (bit == qor::kFieldOfFireBit) {
    t.fieldOfFireUnit = index, t.fieldOfFirePlan = plan, t.fieldOfFireSide = side;
  } else {
    t.suppressUnit = index, t.suppressPlan = plan, t.suppressSide = side;
  }
  RefreshView(false);
  return true;
}

bool CQorView::TogglePathEditMode() {
  const bool wasOn = m_tool.pathEdit;
  CancelToolModes();
  ClearSelection();
  if (!wasOn) {
    m_tool.pathEdit = true;
    // The mode starts without a target, and a double click on a unit or marker supplies one.
    m_tool.pathUnit = -99;
    m_tool.pathPlan = m_tool.pathSide = 0;
    m_tool.pathPlatoon.clear();
    SetToolbarSet(qor::CMainFrame::kPathEdit);
  }
  RefreshView(false);
  return m_tool.pathEdit;
}

bool CQorView::StartPathEditForUnit(int index, int plan, int side) {
  CQorDoc* doc = GetDocument();
  CNodeArray* path = doc ? doc->GetUnitPath(index, plan, side) : nullptr;
  CancelToolModes();
  // A unit without a path still ends the previous mode, since the cancel has already run.
  if (!path) return false;
  qor::ViewToolState& t = m_tool;
  t.pathEdit = true;
  t.pathUnit = index, t.pathPlan = plan, t.pathSide = side;
  // Editing a copy keeps the unit's own path unchanged until a commit, so the document is not
  // altered node by node while the clock stands.
  t.workingPath = std::make_unique<CNodeArray>(*path);
  SetToolbarSet(qor::CMainFrame::kPathEdit);
  RefreshView(false);
  return true;
}

bool CQorView::StartPathEditForPlatoon(const std::string& name, int side) {
  CQorDoc* doc = GetDocument();
  // An empty name is not looked up, because an empty pathPlatoon means that there is no platoon
  // target.
  CNodeArray* path = doc && !name.empty() ? doc->FindNodePlatoon(name) : nullptr;
  CancelToolModes();
  if (!path) return false;
  qor::ViewToolState& t = m_tool;
  t.pathEdit = true;
  t.pathPlatoon = name;
  t.pathSide = side;
  t.workingPath = std::make_unique<CNodeArray>(*path);
  SetToolbarSet(qor::CMainFrame::kPathEdit);
  RefreshView(false);
  return true;
}

bool CQorView::ToggleFireMissionMode() {
  qor::ViewToolState& t = m_tool;
  const bool wasOn = t.fireMissionMode;
  std::unique_ptr<CTaskOrgArray> kept;
  // The copy is needed because CancelToolModes destroys the selection. It is put back when the
  // mode starts, so units that were already selected can become the firing group without being
  // picked again.
  if (t.unitsSelected && t.selection) kept = std::make_unique<CTaskOrgArray>(*t.selection);
  CancelToolModes();
  if (!wasOn) {
    if (CQorDoc* doc = GetDocument()) doc->FireMissionHelper();
    t.fireMissionMode = true;
    SetToolbarSet(qor::CMainFrame::kFireMission);
    if (kept) {
      t.selection = std::move(kept);
      t.unitsSelected = true;
      ApplyPickModeToSelection(nullptr);
    }
  }
  RefreshView(false);
  return t.fireMissionMode;
}

bool CQorView::StartFireMissionWithUnit(int index, int plan, int side) {
  CancelToolModes();
  if (CQorDoc* doc = GetDocument()) doc->FireMissionHelper();
  qor::ViewToolState& t = m_tool;
  t.fireMissionMode = true;
  t.firingUnitChosen = true;
  // The choice of the firing unit is skipped, so the next press on the map is taken as a target.
  t.firingUnit = index, t.firingPlan = plan, t.firingSide = side;
  SetToolbarSet(qor::CMainFrame::kFireMission);
  RefreshView(false);
  return true;
}

bool CQorView::ToggleMountMode() {
  const bool wasOn = m_tool.mountMode;
  CancelToolModes();
  if (!wasOn) {
    m_tool.mountMode = m_tool.mountStage1 = true;
    // The stages start at 1 so that the first pick names the cargo and the second the carrier.
    // Upload uses the same pattern for supplier and receiver.
    m_tool.mountStage2 = false;
  }
  RefreshView(false);
  return m_tool.mountMode;
}

bool CQorView::ToggleDismountMode() { return ToggleOrderPickMode(qor::kDismountBit); }

bool CQorView::ToggleUploadMode() {
  const bool wasOn = m_tool.uploadMode;
  CancelToolModes();
  if (!wasOn) {
    m_tool.uploadMode = m_tool.uploadStage1 = true;
    m_tool.uploadStage2 = false;
  }
  RefreshView(false);
  return m_tool.uploadMode;
}

bool CQorView::ToggleDeployMinesMode() {
  const bool wasOn = m_tool.deployMinesMode;
  CancelToolModes();
  if (!wasOn) {
    m_tool.deployMinesMode = m_tool.mineStage1 = true;
    m_tool.mineStage2 = false;
  }
  RefreshView(false);
  return m_tool.deployMinesMode;
}

bool CQorView::ToggleLosFanMode() {
  const bool wasOn = m_tool.losFanMode;
  CancelToolModes();
  ClearSelection();
  if (!wasOn) m_tool.losFanMode = true;
  RefreshView(false);
  return m_tool.losFanMode;
}

bool CQorView::StartLosFanFromUnit(int index, int plan, int side) {
  CancelToolModes();
  qor::ViewToolState& t = m_tool;
  t.losFanMode = true;
  t.losUnit = index, t.losPlan = plan, t.losSide = side;
  // The fan starts from either a unit or a point. Each starter sets the other origin to -99, so an
  // old one cannot linger.
  t.losX = t.losY = -99.0f;
  RefreshView(false);
  return true;
}

bool CQorView::StartLosFanFromPoint(float x, float y) {
  CancelToolModes();
  qor::ViewToolState& t = m_tool;
  t.losFanMode = true;
  t.losUnit = -99;
  t.losX = x, t.losY = y;
  RefreshView(false);
  return true;
}

// A switch inside path editing, so it does not cancel the mode: the target and working path stay.
// It ends a node drag and the LOS fan, because a press in this state must hit a node to delete.
bool CQorView::ToggleDeleteNodes() {
  qor::ViewToolState& t = m_tool;
  if (!t.pathEdit) return false;
  if (t.workingPath) t.workingPath->m_lastNodeProvisional = 0;
  t.nodeDrag = t.nodeAppend = false;
  t.dragNodeIndex = t.appendNodeIndex = -99;
  t.losFanMode = false;
  t.losUnit = -99;
  t.losX = t.losY = -99.0f;
  t.deleteNodes = !t.deleteNodes;
  RefreshView(false);
  return t.deleteNodes;
}

// --- the Fire Mission Log's entries ---------------------------------------------------------------------

bool CQorView::ShowFireMissionLogEntry(int a, int b, int mission, int side) {
  // Entries of a side above 0 are refused before any mode is touched.
  if (side > 0) return false;
  CQorDoc* doc = GetDocument();
  if (!doc) return false;
  CancelToolModes();
  ClearSelection();
  // When side or mission is negative, a and b are the map position itself. Otherwise they are a
  // unit's index and plan, and GetFireMissionTarget overwrites x and y with the mission's target.
  float x = float(a), y = float(b);
  if (side >= 0 && mission >= 0) {
    CQorUnits* units = doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
    CUnit* unit = units ? units->GetUnit(a, b, side) : nullptr;
    if (!unit || unit->IsUnavailable(0) || !unit->GetFireMissionTarget(mission, &x, &y)) return false;
    auto selection = std::make_unique<CTaskOrgArray>();
    selection->m_side = side;
    selection->Add(std::make_unique<CTaskOrg>(a, b));
    m_tool.selection = std::move(selection);
    // The unit becomes both the selection and the firing unit, so the next press adds a target
    // through the selection branch of OnLButtonDown.
    m_tool.unitsSelected = true;
    m_tool.fireMissionMode = true;
    m_tool.firingUnitChosen = true;
    m_tool.firingUnit = a, m_tool.firingPlan = b, m_tool.firingSide = side;
  }
  CQorGameMap* map = GetMap();
  if (map && map->GetElevationMap()) {
    int px = 0, py = 0;
    map->GetElevationMap()->MapToPixel(x, y, &px, &py);
    CenterOnMapPixel(px, py);
  }
  RefreshView(false);
  return true;
}
