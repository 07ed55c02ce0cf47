// The document's services for the battle plans of the enemy and neutral
// sides, the game map and the operations order's overlays.
#include "builder/app/builder_view.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic_array.h"
#include "model/equipment/qor_database.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"

namespace {

// Battle plans exist here only for sides 1 and 2. Side 0 is turned away by each method that takes
// a plan's side.
bool PlanSide(int side) { return side == 1 || side == 2; }

}  // namespace

// --- battle plans -----------------------------------------------------------------------

bool CQorsmithDoc::OpenBattlePlan(int side) {
  // Opens a plan the user chooses by loading its unit, hierarchy, obstacle and hole files in that
  // order. Each step runs only while ok holds, so the first failure skips the rest and leads to
  // the undo at the end.
  if (!PlanSide(side) || !GetDatabase()) return false;
  // A plan already open on the side is closed first without discarding, before the user is asked
  // about saving.
  if (IsPlanOpen(side)) CloseBattlePlan(side, false);
  // The user may save first; the plan opens whatever the answer.
  SaveModified();
  SetPlanOpen(side, true);
  // Each made flag records whether this call created the component, which decides what a failure
  // may drop.
  const bool madeMissions = MakeComponent(kMissions);
  bool madeUnits = false, madeObstacles = false, madeHoles = false;
  PlanFiles files;
  bool ok = true;
  // No plan chosen leaves the side's plan open and empty.
  if (ChooseMissionPlan(side, &files)) {
    madeUnits = MakeComponent(kUnits);
    // Only a newly made units component needs its defaults. One that was already there may hold
    // other sides' units and is kept as it is.
    if (madeUnits) ok = m_units->SetDefaults();
    if (ok) ok = m_units->PrepareSideForPlan(side, false);
    if (ok && !files.unitFile.empty()) {
      // The loader takes the name by pointer, so it gets a copy and the chosen file list stays as
      // it was.
      std::string name = files.unitFile;
      int index = 0;
      ok = m_units->OpenUnitArray(side, GetDatabase(), GetGameMap(), &name, &index);
    }
    if (ok && !files.hierarchyFile.empty()) ok = m_units->OpenHierarchy(side, files.hierarchyFile);
    if (ok && !files.obstacleFile.empty()) {
      madeObstacles = MakeComponent(kObstacles);
      // A new component is given an empty set before one side's file is loaded into it.
      if (madeObstacles) m_obstacles->CreateEmptySet();
      ok = m_obstacles->LoadSideFileByName(side, files.obstacleFile, GetGameMap(), true);
    }
    if (ok && !files.holeFile.empty()) {
      madeHoles = MakeComponent(kHoles);
      if (madeHoles) m_holes->CreateEmptySet();
      ok = m_holes->LoadSideFileByName(side, files.holeFile, GetGameMap(), true);
    }
  }
  if (!ok) {
    // Undoes a failed open. Components made here go first, then the side's plan is closed with
    // discard in those that remain. If units existed before but obstacles were made here, the
    // obstacles are dropped and the units stay.
    DropIfMade(kMissions, madeMissions);
    DropIfMade(kUnits, madeUnits);
    DropIfMade(kObstacles, madeObstacles);
    DropIfMade(kHoles, madeHoles);
    CloseBattlePlan(side, true);
    return false;
  }
  NameScenarioFileSets();
  SetModifiedFlag(true);
  return true;
}

// Starts a new plan for the side: the missions give it a name, and units, obstacles and holes are
// then set up under that name.
bool CQorsmithDoc::NewBattlePlan(int side) {
  if (!PlanSide(side) || !GetDatabase()) return false;
  if (IsPlanOpen(side)) CloseBattlePlan(side, false);
  SaveModified();
  SetPlanOpen(side, true);
  const bool madeMissions = MakeComponent(kMissions);
  bool madeUnits = false;
  bool ok = false;
  const std::string plan = m_missions->AddBattlePlan(side, ScenarioFileTitle());
  // An empty name means no plan was added, and since ok starts false the method goes straight to
  // the undo.
  if (!plan.empty()) {
    madeUnits = MakeComponent(kUnits);
    // An existing units component passes at once. Only one made here has to set its defaults
    // successfully.
    ok = !madeUnits || m_units->SetDefaults();
  }
  if (ok) {
    m_units->NewBattlePlan(side, plan);
    // Any answer but Yes starts the plan with an empty array of its own.
    if (qor::AfxMessageBox("Do you wish to start with a copy of the currently loaded obstacle array?",
                           "Question.", qor::MsgButtons::YesNoCancel,
                           qor::MsgIcon::Question) != qor::MsgResult::Yes)
      ok = NewObstacleArray(side, false);
    // Answering Yes creates nothing, so the component must already be there to take the plan's
    // name. Without one, the new plan fails.
    ok = ok && GetObstacles();
    if (ok) m_obstacles->SetPlanName(side, plan);
  }
  // The hole question is asked only when the obstacles were settled, so a failed plan does not
  // keep asking.
  if (ok) {
    if (qor::AfxMessageBox("Do you wish to start with a copy of the currently loaded hole array?",
                           "Question.", qor::MsgButtons::YesNoCancel,
                           qor::MsgIcon::Question) != qor::MsgResult::Yes)
      ok = NewHoleArray(side, false);
    ok = ok && GetHoles();
    if (ok) m_holes->SetPlanName(side, plan);
  }
  if (!ok) {
    DropIfMade(kMissions, madeMissions);
    DropIfMade(kUnits, madeUnits);
    CloseBattlePlan(side, true);
    return false;
  }
  NameScenarioFileSets();
  SetModifiedFlag(true);
  return true;
}

// Closes the side's plan in whichever components are present and hands discard on to each.
// Replacing a plan passes false, while undoing a failed one or deleting it passes true.
void CQorsmithDoc::CloseBattlePlan(int side, bool discard) {
  if (!PlanSide(side)) return;
  if (GetGameMap() && GetDatabase() && IsPlanOpen(side)) {
    if (GetUnits()) m_units->CloseBattlePlan(side, GetDatabase(), GetGameMap(), discard);
    if (GetObstacles()) m_obstacles->ClosePlan(side, GetGameMap(), discard);
    if (GetHoles()) m_holes->ClosePlan(side, GetGameMap(), discard);
  }
  // Cleared even when the map or database is absent and the components were left alone.
  SetPlanOpen(side, false);
}

// Removes a plan from the missions and closes it if it is the one now open. Deleting another plan
// leaves the open one alone.
bool CQorsmithDoc::DeleteBattlePlan(int side) {
  if (!PlanSide(side) || !GetMissions()) return false;
  std::string plan;
  if (!RemoveMissionPlan(side, &plan)) return false;
  // The open plan is recognised by its unit file, so a plan named "north" is compared as
  // "north.unt".
  if (IsPlanOpen(side) && GetUnits() && m_units->IsOpenPlanFile(side, plan + ".unt"))
    CloseBattlePlan(side, true);
  SetModifiedFlag(true);
  return true;
}

// --- the map --------------------------------------------------------------------------------

void CQorsmithDoc::ResetViewTools() {
  // The document can be without a view, and then there are no tools to reset.
  if (!m_builderView) return;
  m_builderView->CancelToolModes();
  m_builderView->ClearSelection();
}

// Loads the current map's parts again for the screen, which needs a map, a ready display and a
// screen. The view's tools and selection are reset before the parts change.
bool CQorsmithDoc::ResolveMap() {
  qor::AppServices& app = qor::App();
  if (!GetGameMap() || !app.State().displayReady || !app.GetScreen()) return false;
  ResetViewTools();
  if (!m_gameMap->LoadParts(app.GetScreen())) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::OpenMap(const std::string& fileName) {
  ResetViewTools();
  // The new map loads before the question, so that Cancel keeps the old one
  // untouched.
  auto map = std::make_unique<CQorGameMap>();
  // A file that fails to load ends here, before any question is asked and with the current map
  // still in place.
  if (!map->LoadFromFile(fileName, qor::App().GetScreen())) return false;
  if (GetGameMap()) {
    if (qor::AfxMessageBox("You are about to destroy the current\r\ngame map.  Do you wish to continue?",
                           "Warning", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
      return false;
    // The overview is hidden while the old map still exists, because the assignment below destroys
    // that map.
    if (m_builderView && m_builderView->IsOverviewMapShown()) m_builderView->HideOverviewMap();
  }
  // Destroys the old map, so pointers taken from GetGameMap before this line must not be used
  // after it.
  m_gameMap = std::move(map);
  m_present[kGameMap] = 1;
  // The view is refreshed only after the swap, so that it draws and zooms by the new map.
  if (m_builderView) {
    m_builderView->UpdateOverviewMap();
    m_builderView->RedrawOverviewMap();
    m_builderView->ApplyViewProperties();
    m_builderView->RestoreZoomFromViewProperties();
  }
  SetModifiedFlag(true);
  return true;
}

// --- the operations order ----------------------------------------------------------------------

bool CQorsmithDoc::OpenOpord() {
  if (GetOpord() &&
      qor::AfxMessageBox("You are about to destroy the currently loaded OPORD.\nDo you want to continue?",
                         "Warning", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  // The list is read into a separate object, so the loaded order is replaced only when the read
  // succeeds.
  auto fresh = std::make_unique<CQorOpord>();
  if (fresh->OpenList()) {
    m_opord = std::move(fresh);
    m_present[kOpord] = 1;
    SetModifiedFlag(true);
  }
  return true;
}

bool CQorsmithDoc::OpenOverlayGraphics(int slot) {
  if (slot != 0 && slot != 1) return false;
  const bool made = MakeComponent(kOpord);
  // If no graphics are opened, an order component made just for them is dropped again, while an
  // earlier one is kept.
  if (!m_opord->OpenGraphics(slot)) {
    DropIfMade(kOpord, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

// Makes sure the slot has an overlay to edit, creating the order component and an empty overlay
// where needed. An overlay already there is left untouched.
bool CQorsmithDoc::EditOverlayGraphics(int slot) {
  if ((slot != 0 && slot != 1) || !IsScenarioMapNamed()) return false;
  MakeComponent(kOpord);
  if (!m_opord->GetOverlay(slot)) m_opord->SetOverlay(slot, std::make_unique<CGraphicArray>());
  return true;
}

CGraphicArray* CQorsmithDoc::GetOverlayGraphics(int slot) const {
  // Null both when there is no operations order and when its slot is still empty, so callers need
  // only one test.
  return GetOpord() ? m_opord->GetOverlay(slot) : nullptr;
}
