// Saving the builder's scenario: every component's files, then the scenario
// file; the map's own save procedure; and the questions asked before a
// scenario is left.
#include <filesystem>

#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "common/archive.h"
#include "common/data_file.h"
#include "common/safe_file.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

bool IsVantageSuite() {
  qor::BuilderHost* host = qor::Builder();
  return host && host->IsVantageSuiteMode();
}

std::filesystem::path ScenarioTarget(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return p;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  return folders.Target(path).value_or(std::filesystem::path());
}

// The units' movement state as opening the scenario leaves it before play:
// a unit not halted at its first node and with no time to move left takes
// its vehicle's speed (the start of play's rule), then every unit stands
// halted with its vehicle's time to move (the check against the database).
// The order tools leave another state (a unit whose Stop was taken off has
// no time to move and is not halted), which opening then changed; settled
// first, the unit files written are the ones a later open reads back, so a
// scenario opened and saved unchanged keeps its bytes. Nothing else of the
// open is repeated (units keep their holes and headings), and nothing while
// the clock test runs: its units are in play.
void SettleUnitsAsOpened(CQorUnits& units, CQorDatabase* db) {
  qor::AppServices& app = qor::App();
  if (!db || app.IsClockRunning() || !app.IsDeploymentPhase()) return;
  std::string unused;
  for (int side : {0, 1, 2}) {
    const int plans = side == 0 ? 1 : units.GetPlanCount(side);
    for (int plan = 0; plan < plans; ++plan) {
      CUnitArray* list = side == 0 ? units.GetFriendlyUnits() : units.GetPlan(side, plan);
      if (!list) continue;
      for (int i = 0; i < list->GetSize(); ++i) {
        CUnit* unit = list->GetAt(i);
        const CVehicle* vehicle = unit ? unit->GetVehicle(db) : nullptr;
        if (unit && !unit->m_destroyed) unit->TakeStartingSpeed(vehicle);
      }
      list->RebuildInvalidUnits(plan, db, &unused);
    }
  }
}

}  // namespace

bool CQorsmithDoc::SaveMap() {
  CQorGameMap* map = GetGameMap();
  if (!map) return true;
  qor::BuilderHost* host = qor::Builder();
  const std::string name = map->m_name;
  if (!qor::IsUnsetDataName(name) && !(host && host->IsProtectedGameMapName(name)) &&
      qor::CanWriteDataFile(name)) {
    if (CElevationMap* elevation = map->GetElevationMap()) {
      if (!elevation->SaveAs()) return false;
      map->m_elevationName = elevation->m_name;
    }
    if (CAITerrainArray* aiMap = map->GetAIHelpMap()) {
      if (!aiMap->SaveAs(aiMap->GetName())) return false;
      map->m_aiHelpMapName = aiMap->GetName();
    }
    // Should the manifest not be made now after all, the writer's own save
    // dialog asks for another name.
    std::string stored = name;
    if (!qor::SaveDataObject(stored, "gmp", *map, qor::RefuseProtected(qor::ProtectKind::GameMap)))
      return false;
    map->m_name = stored;
    return true;
  }
  return map->SaveAs(1);
}

bool CQorsmithDoc::OnSaveDocument(const std::string& path) {
  qor::App().GetFolders().SetCurrentToData();
  if (GetGameMap() && !SaveMap()) return false;
  if (CQorDatabase* db = GetDatabase()) {
    if (!db->SaveAs(db->m_fileName)) return false;
  }
  if (GetUnits()) {
    if (!GetUnitsSnapshot()) SettleUnitsAsOpened(*m_units, GetDatabase());
    StoreTaskOrganisation();
    if (!SaveUnitsFileSet()) return false;
  }
  if (GetObstacles() && !SaveObstaclesFileSet()) return false;
  if (GetHoles() && !SaveHolesFileSet()) return false;
  if (GetOpord() && !SaveOpordFileSet()) return false;
  if (CQorEnvironment* env = GetEnvironmentComponent()) {
    if (!env->SaveAs(env->m_name)) return false;
  }
  if (GetMissions() && !SaveMissionsFileSet()) return false;
  if (!WriteScenario(path)) {
    qor::AfxMessageBox("The scenario file " + path + " could not be written.", "Error!", qor::MsgButtons::Ok,
                       qor::MsgIcon::Error);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool CQorsmithDoc::WriteScenario(const std::string& path) {
  const std::filesystem::path target = ScenarioTarget(path);
  if (target.empty()) return false;
  qor::App().GetFolders().SetCurrentToData();
  return qor::WriteFileReplacing(target, [&](std::FILE* file) {
    CArchive ar(file, CArchive::store, target.filename().string());
    WriteScenarioFile(ar);
    ar.Flush();
    return true;
  });
}

bool CQorsmithDoc::DoFileSave() {
  if (m_pathName.empty()) return DoSaveAs();
  if (!OnSaveDocument(m_pathName)) return false;
  if (qor::BuilderHost* host = qor::Builder()) host->AddToRecentFileList(m_pathName);
  return true;
}

bool CQorsmithDoc::DoSaveAs() {
  qor::AppServices& app = qor::App();
  qor::FileDialogRequest request;
  request.open = false;
  request.defaultExt = "kzn";
  request.filter = "*.kzn";
  request.initialName = (app.GetFolders().Data() / (m_title.empty() ? "*.kzn" : m_title + ".kzn")).string();
  std::string chosen;
  if (!app.FileDialog(request, chosen) || chosen.empty()) return false;
  if (!OnSaveDocument(chosen)) return false;
  m_pathName = ScenarioTarget(chosen).string();
  if (qor::BuilderHost* host = qor::Builder()) host->AddToRecentFileList(m_pathName);
  return true;
}

// --- leaving a scenario ---------------------------------------------------------------------

bool CQorsmithDoc::SaveModified() {
  if (IsVantageSuite()) return SaveModifiedVantageSuite();
  if (!IsModified()) return true;
  std::string name = m_title;
  if (name.empty())
    name = m_pathName.empty() ? "Untitled" : std::filesystem::path(m_pathName).filename().string();
  switch (qor::AfxMessageBox("Save changes to " + name + "?", "Qorsmith", qor::MsgButtons::YesNoCancel,
                             qor::MsgIcon::Warning)) {
    case qor::MsgResult::Yes: return DoFileSave();
    case qor::MsgResult::No: return true;
    default: return false;
  }
}

bool CQorsmithDoc::SaveModifiedVantageSuite() {
  // Asked whether or not anything changed: the suite keeps no modified flag
  // of its own for maps and databases.
  if (GetGameMap()) {
    switch (qor::AfxMessageBox("Do you wish to save the currently loaded Game Map?", "Save Game Map",
                               qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question)) {
      case qor::MsgResult::Yes:
        if (!SaveMap()) return false;
        break;
      case qor::MsgResult::No: break;
      default: return false;
    }
  }
  if (CQorDatabase* db = GetDatabase()) {
    switch (qor::AfxMessageBox("Do you wish to save the currently loaded Database?", "Save Database",
                               qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question)) {
      case qor::MsgResult::Yes: return db->SaveAs(db->m_fileName);
      case qor::MsgResult::No: return true;
      default: return false;
    }
  }
  return true;
}

// --- the units and list components ------------------------------------------------------------

// Each writes its pieces under their own names, then its list record under
// the name the scenario's record holds for it (asking when it has none).
bool CQorsmithDoc::SaveUnitsFileSet() { return m_units->SaveFileSet(m_units->GetOwnFileName()); }
bool CQorsmithDoc::SaveObstaclesFileSet() { return m_obstacles->SaveAll(m_obstacles->m_ownFileName); }
bool CQorsmithDoc::SaveHolesFileSet() { return m_holes->SaveAll(m_holes->m_ownFileName); }
bool CQorsmithDoc::SaveOpordFileSet() { return m_opord->SaveAll(m_opord->m_fileName); }
bool CQorsmithDoc::SaveMissionsFileSet() { return m_missions->SaveAll(m_missions->m_fileName); }
