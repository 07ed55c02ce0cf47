// What every editing service of the builder's document shares: creating a
// component on first use and dropping it again after a failure, binding the
// holes to the units again, closing open battle plans, and the seams of the
// dialogs other parts of the builder provide.
#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "common/dialogs/file_set_dialogs.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"

// Returns true only when this call created the component. Callers keep that answer and pass it to
// DropIfMade after a failure, so that a component which was there before survives the failed edit.
// The environment is not created here: its case returns false before the presence flag is set, and
// CreateNewScenario makes it by hand.
bool CQorsmithDoc::MakeComponent(Component c) {
  if (m_present[c]) return false;
  switch (c) {
    case kGameMap: m_gameMap = std::make_unique<CQorGameMap>(); break;
    case kDatabase: m_database = std::make_unique<CQorDatabase>(); break;
    case kUnits: m_units = std::make_unique<CQorUnits>(); break;
    case kObstacles: m_obstacles = std::make_unique<CQorObstacles>(); break;
    case kHoles: m_holes = std::make_unique<CQorHoles>(); break;
    case kOpord: m_opord = std::make_unique<CQorOpord>(); break;
    case kMissions:
      m_missions = std::make_unique<CQorMissions>();
      // Missions get their empty set at once, while obstacles, holes and the opord leave that call
      // to whoever makes them, as CreateNewScenario does.
      m_missions->CreateEmptySet();
      break;
    case kEnvironment:
    case kCount: return false;
  }
  m_present[c] = 1;
  return true;
}

void CQorsmithDoc::DropIfMade(Component c, bool made) {
  if (made) DropComponent(c);
}

// Needs both holes and units and does nothing otherwise; the database is handed over even when it
// is null. Services that add, remove or replace units call it last, once the unit arrays have
// their final shape.
void CQorsmithDoc::Rebind() {
  if (GetHoles() && GetUnits()) m_holes->AssignUnitsToHoles(m_units.get(), GetDatabase());
}

void CQorsmithDoc::ClosePlans() {
  // One open plan is enough to close both sides.
  if (!IsPlanOpen(1) && !IsPlanOpen(2)) return;
  CloseBattlePlan(1, false);
  CloseBattlePlan(2, false);
}

bool CQorsmithDoc::IsPlanOpen(int side) const {
  qor::BuilderHost* host = qor::Builder();
  // Only sides 1 and 2 can have an open plan. Without a host the answer is false, which turns
  // ClosePlans into a no-op.
  return host && (side == 1 || side == 2) && host->IsBattlePlanOpen(side);
}

void CQorsmithDoc::SetPlanOpen(int side, bool open) {
  if (qor::BuilderHost* host = qor::Builder()) host->SetBattlePlanOpen(side, open);
}

std::string CQorsmithDoc::ScenarioFileTitle() const {
  qor::BuilderHost* host = qor::Builder();
  return host ? host->GetScenarioFileTitle() : std::string();
}

// Each step has its own needs: validation takes database and map, headings take the database
// alone, and pruning takes neither. With units but no database, only the pruning runs.
void CQorsmithDoc::RevalidateUnits() {
  if (!GetUnits()) return;
  if (GetDatabase() && GetGameMap()) ValidateUnits();
  if (GetDatabase()) UpdateUnitHeadings();
  if (m_taskOrg) m_units->PruneTaskOrganisation(m_taskOrg.get());
}

// --- seams ------------------------------------------------------------------------------

bool CQorsmithDoc::RunEditUnitListDialog(qor::UnitListNames* names) {
  CEditUnitListDialog dlg(names->friendlyFile, names->enemyFiles, names->neutralFiles, names->templateFile,
                          names->sopFile);
  dlg.m_friendlyHierarchy = names->hierarchyFiles[0];
  dlg.m_enemyHierarchy = names->hierarchyFiles[1];
  dlg.m_neutralHierarchy = names->hierarchyFiles[2];
  // The names are written back only after the dialog was accepted, so a cancelled dialog leaves
  // the caller's struct as it was.
  if (!qor::App().RunDialog(dlg)) return false;
  names->friendlyFile = dlg.m_friendly;
  names->enemyFiles = dlg.m_enemy;
  names->neutralFiles = dlg.m_neutral;
  names->templateFile = dlg.m_formations;
  names->sopFile = dlg.m_aiOrders;
  names->hierarchyFiles[0] = dlg.m_friendlyHierarchy;
  names->hierarchyFiles[1] = dlg.m_enemyHierarchy;
  names->hierarchyFiles[2] = dlg.m_neutralHierarchy;
  return true;
}

void CQorsmithDoc::NameScenarioFileSets() {
  qor::BuilderHost* host = qor::Builder();
  const std::string title = host ? host->GetScenarioFileTitle() : std::string();
  // A missing host also gives an empty title, so this return is what makes the unchecked use of
  // host below valid.
  if (title.empty()) return;
  const std::string display = host->GetScenarioDisplayName();
  if (GetUnits()) m_units->NameFileSet(title);
  if (GetObstacles()) m_obstacles->NameFileSet(title);
  if (GetHoles()) m_holes->NameFileSet(title);
  if (GetOpord()) m_opord->NameFileSet(title, display);
  if (GetMissions()) {
    m_missions->NameFileSet(title, display);
    // Here the plan files follow the new title too, a step that SaveScenarioAs leaves out.
    RenameMissionPlanFiles(title);
  }
}
